// The customise sheet's first page: the command bars' toolbars as a check
// list (checked = visible) with New, Rename, Delete and Reset. Toolbars the
// user made can be renamed and deleted; built-in ones can be reset.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/tabs/property_page.h"

class CKTCustomizeSheet;
class CKTToolBar;

#define KT_IDD_CUSTOMIZE_TOOLBARS 9117
#define KT_IDC_TOOLBARS_LIST 100
#define KT_IDC_TOOLBARS_NEW 101
#define KT_IDC_TOOLBARS_RENAME 102
#define KT_IDC_TOOLBARS_DELETE 103
#define KT_IDC_TOOLBARS_RESET 104
#define KT_IDS_DELETE_TOOLBAR 9168  // takes the title
#define KT_IDS_RESET_TOOLBAR 9173   // takes the title
// Sent to the site: a toolbar was made (after), or is about to go.
#define WM_KT_TOOLBARCREATED 0x2865
#define WM_KT_TOOLBARDELETED 0x2866

// The check list: check boxes drawn by the theme when one is active, else
// classic 13 x 13 ones; rows at least the box's height + 3.
class CKTCustomizeToolbarsPageCheckListBox : public CCheckListBox {
 public:
  CKTCustomizeToolbarsPageCheckListBox();
  ~CKTCustomizeToolbarsPageCheckListBox() override;
  CSize GetCheckSize() const { return m_szCheck; }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  void UpdateItemHeight();
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CKTWinThemeWrapper m_theme;
  CSize m_szCheck{13, 13};
};

class CKTCustomizeToolbarsPage : public CKTPropertyPage {
  DECLARE_DYNCREATE(CKTCustomizeToolbarsPage)

 public:
  explicit CKTCustomizeToolbarsPage(CKTCustomizeSheet* pSheet = nullptr);

  void RefreshToolbarsList();
  CKTCustomizeToolbarsPageCheckListBox& GetList() { return m_wndList; }
  void EnableNew(BOOL bAllow) { m_bAllowNew = bAllow; }

  // The buttons' handlers; each acts only on the kind of toolbar it is for.
  void OnNewToolbar();
  void OnRenameToolbar();
  void OnDeleteToolbar();
  void OnResetToolbar();
  void OnSelChange();
  void OnCheckChange();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The new-toolbar dialog's answer; overridden by tests.
  virtual INT_PTR RunNewToolbarDialog(class CKTNewToolbarDlg& dlg);
  DECLARE_MESSAGE_MAP()

 private:
  // The toolbar of the selected row when its index is valid, else null.
  CKTToolBar* GetSelectedToolbar() const;
  void SendToSite(UINT nMessage, CKTToolBar* pToolBar);

  CKTCustomizeSheet* m_pCustomizeSheet;
  CKTCustomizeToolbarsPageCheckListBox m_wndList;
  CButton m_btnReset;
  CButton m_btnRename;
  CButton m_btnDelete;
  CButton m_btnNew;
  BOOL m_bAllowNew = TRUE;
};
