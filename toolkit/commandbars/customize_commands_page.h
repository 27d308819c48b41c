// The customise sheet's second page: categories of commands on the left,
// the commands of the selected one on the right, drawn as command-bar
// controls. A press on a command drags a copy of it onto a bar. The
// application fills the categories before the sheet is shown; each owns a
// collection of template controls.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "toolkit/tabs/property_page.h"

class CKTCommandBar;
class CKTCommandBars;
class CKTControls;
class CKTCustomizeSheet;

#define KT_IDD_CUSTOMIZE_COMMANDS 9119
#define KT_IDC_COMMANDS_CATEGORIES 100
#define KT_IDC_COMMANDS_LIST 101

// A category: its name and its own controls.
struct CustomizeCategory {
  CString strName;
  CKTControls* pControls = nullptr;  // owned
};

// The owner-drawn list of a category's commands; each item's data is a
// control.
class CKTCustomizeCommandsListBox : public CListBox {
 public:
  ~CKTCustomizeCommandsListBox() override;
  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  void EnableDrag(BOOL bEnable) { m_bDragEnabled = bEnable; }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void PaintBackground(CDC* pDC, const CRect& rc);

  CKTCommandBars* m_pCommandBars = nullptr;
  BOOL m_bDragEnabled = FALSE;
};

class CKTCustomizeCommandsPage : public CKTPropertyPage {
  DECLARE_DYNCREATE(CKTCustomizeCommandsPage)

 public:
  explicit CKTCustomizeCommandsPage(CKTCustomizeSheet* pSheet = nullptr);
  ~CKTCustomizeCommandsPage() override;

  // ---- Categories (index -1: at the end)
  CustomizeCategory* FindCategory(LPCTSTR lpszName) const;
  CustomizeCategory* GetCategory(int nIndex) const;
  int GetCategoryCount() const { return static_cast<int>(m_arrCategories.GetSize()); }
  CKTControls* GetControls(LPCTSTR lpszName) const;
  CKTControls* AddCategory(LPCTSTR lpszName, int nIndex = -1);
  BOOL InsertCategoryFromMenu(UINT nIDMenu, UINT nIDName, int nIndex = -1);
  void InsertNewMenuCategory(UINT nIDName, int nIndex = -1);
  void InsertAllCommandsCategory(UINT nIDName, int nIndex = -1, BOOL bSort = FALSE);
  BOOL AddCategoryFromMenu(LPCTSTR lpszName, CMenu* pMenu, BOOL bListSubItems = FALSE);
  BOOL AddToolbarCategory(LPCTSTR lpszName, UINT nIDToolBar);
  BOOL AddCategories(UINT nIDMenu, BOOL bListSubItems = FALSE);
  BOOL AddCategories(CKTControls* pControls);
  // The buttons of a toolbar resource on a bar; FALSE for an id with a
  // zero low word, a missing or short resource.
  static BOOL LoadToolBar(CKTCommandBar* pBar, UINT nIDResource);

  CKTCustomizeCommandsListBox& GetCommandList() { return m_wndCommands; }
  CListBox& GetCategoryList() { return m_wndCategories; }
  void OnCategorySelChange();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CustomizeCategory* NewCategory(LPCTSTR lpszName);
  void InsertCategory(CustomizeCategory* pCategory, int nIndex);
  CKTCommandBars* GetCommandBars() const;

  CKTCustomizeCommandsListBox m_wndCommands;
  CListBox m_wndCategories;
  CKTCustomizeSheet* m_pCustomizeSheet;
  CArray<CustomizeCategory*, CustomizeCategory*> m_arrCategories;
};
