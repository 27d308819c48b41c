// Page navigators: the control with which the user of a property sheet
// picks a page, which also decides the geometry around the page and the
// brush pages paint their background with. The tab navigator (the default)
// puts the page in the body of a tab control; the list and tree navigators
// stand 150 pixels wide left of a framed page.
//
// Tab navigator: page_navigator_tab.cpp; list and the shared control
// geometry: page_navigator_list.cpp; tree: page_navigator_tree.cpp.
#pragma once

#include "platform/afx/afx_ctrl_common.h"
#include "toolkit/tabs/list_box.h"
#include "toolkit/tabs/tab_control.h"

class CKTPropertySheet;
class CKTPropertyPage;

// Child id of every navigator window.
constexpr UINT kNavigatorId = 1000;

class CKTPropertyPageNavigator {
 public:
  CKTPropertyPageNavigator();
  virtual ~CKTPropertyPageNavigator() = default;

  virtual BOOL Create() = 0;
  // After pages were added or removed.
  virtual void OnPageChanged() {}
  // Places the navigator around a page of cx x cy; gives the page's
  // rectangle and the whole client size.
  virtual void PageToSize(HDWP& hdwp, int cx, int cy, CRect& rcPage, CSize& szTotal) = 0;
  // Fits the navigator to a client area of cx x cy; gives the page's rectangle.
  virtual void SizeToPage(HDWP& hdwp, int cx, int cy, CRect& rcPage) = 0;
  virtual void SetActivePage(CKTPropertyPage* pPage) = 0;
  virtual HWND GetSafeHwnd() const = 0;
  // What pages fill their background with; NULL keeps the dialog colour.
  virtual HBRUSH GetPageBrush(CDC* pDC, CKTPropertyPage* pPage) = 0;
  virtual void SetPropertySheet(CKTPropertySheet* pSheet) { m_pSheet = pSheet; }

  CKTPropertySheet* GetPropertySheet() const { return m_pSheet; }
  const CRect& GetMargins() const { return m_rcMargins; }
  // left: spacing between buttons, top: gap above the row, right: the row's
  // right margin, bottom: gap below it.
  const CRect& GetButtonMargins() const { return m_rcButtonMargins; }
  const CRect& GetPageMargins() const { return m_rcPageMargins; }

 protected:
  // Moves a window through the sheet's batch (or at once without one).
  static void Move(HDWP& hdwp, HWND hWnd, const CRect& rc);

  CRect m_rcMargins;
  CRect m_rcButtonMargins;
  CRect m_rcPageMargins{2, 2, 2, 2};
  CKTPropertySheet* m_pSheet = nullptr;
};

class CKTPropertyPageTabNavigator : public CKTTabControl, public CKTPropertyPageNavigator {
 public:
  CKTPropertyPageTabNavigator();
  ~CKTPropertyPageTabNavigator() override;

  BOOL Create() override;
  void OnPageChanged() override;
  void PageToSize(HDWP& hdwp, int cx, int cy, CRect& rcPage, CSize& szTotal) override;
  void SizeToPage(HDWP& hdwp, int cx, int cy, CRect& rcPage) override;
  void SetActivePage(CKTPropertyPage* pPage) override;
  HWND GetSafeHwnd() const override { return m_hWnd; }
  HBRUSH GetPageBrush(CDC* pDC, CKTPropertyPage* pPage) override;
  using CKTTabControl::Create;

  // A tab the user picks asks the sheet first.
  void SetSelectedItem(CKTTabManagerItem* pItem) override;

  // Stands for the themed tab body in the brush colour.
  static constexpr COLORREF kThemedBody = 0xFF000001;

 protected:
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 protected:
  CBrush m_brushPage;
  COLORREF m_clrBrush = 0;

 private:
  HBRUSH MakeThemedBrush(CDC* pDC, CKTPropertyPage* pPage);
};

// The geometry and brush of the list and tree navigators.
class CKTPropertyPageControlNavigator : public CKTPropertyPageNavigator {
 public:
  static constexpr int kWidth = 150;
  static constexpr int kMinHeight = 50;

  void PageToSize(HDWP& hdwp, int cx, int cy, CRect& rcPage, CSize& szTotal) override;
  void SizeToPage(HDWP& hdwp, int cx, int cy, CRect& rcPage) override;
  HBRUSH GetPageBrush(CDC* pDC, CKTPropertyPage* pPage) override;
  // Also gives the sheet the frame border.
  void SetPropertySheet(CKTPropertySheet* pSheet) override;

  // A page caption as a list or tree item shows it: these controls have
  // no access keys, so a trailing "(&X)" goes whole and any other '&'
  // marker is dropped ("&&" stays one '&').
  static CString GetPageItemText(const CString& strCaption);

 protected:
  CSize m_szControl{kWidth, kMinHeight};
  CBrush m_brushPage;
  COLORREF m_clrBrush = (COLORREF)-1;
  int m_nSetting = 0;  // the list's item padding, the tree's extra styles
};

class CKTPropertyPageListNavigator : public CKTListBox, public CKTPropertyPageControlNavigator {
 public:
  CKTPropertyPageListNavigator();

  BOOL Create() override;
  void OnPageChanged() override;
  void SetActivePage(CKTPropertyPage* pPage) override;
  HWND GetSafeHwnd() const override { return m_hWnd; }
  using CKTListBox::Create;

 protected:
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()
};

class CKTPropertyPageTreeNavigator : public CTreeCtrl, public CKTPropertyPageControlNavigator {
 public:
  explicit CKTPropertyPageTreeNavigator(DWORD dwExtraStyle = 0);

  BOOL Create() override;
  void OnPageChanged() override;
  void SetActivePage(CKTPropertyPage* pPage) override;
  HWND GetSafeHwnd() const override { return m_hWnd; }
  // One item per page under the root; override for page groups.
  virtual BOOL CreateTree();
  using CTreeCtrl::Create;

 protected:
  afx_msg void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
