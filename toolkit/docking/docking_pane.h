// The leaf the user sees as a pane: a caller's window with a title, a tab
// caption, options and size limits. The pane does not create its window;
// it shows, hides and places the one attached to it. A pane without a
// parent is closed and keeps its record in the layout.
#pragma once

#include "toolkit/docking/docking_pane_base.h"
#include "toolkit/foundation/accessible.h"

class CKTDockingPaneTabbedContainer;
class CKTImageManagerIcon;

class CKTDockingPane : public CCmdTarget, public CKTDockingPaneBase, public CKTAccessible {
 public:
  explicit CKTDockingPane(CKTDockingPaneLayout* pLayout);

  virtual void SetFocus();
  virtual CString GetTitle() const { return m_strTitle; }
  virtual CString GetTabCaption() const { return m_strTabCaption.IsEmpty() ? m_strTitle : m_strTabCaption; }
  virtual CString GetTitleToolTip() const { return m_strTitleToolTip; }
  virtual CKTImageManagerIcon* GetIcon(int nWidth) const;
  virtual COLORREF GetItemColor() const;
  virtual void CopyValues(const CKTDockingPane* pSource);

  void SetId(int nId);
  int GetId() const { return m_nId; }
  // "Title\nTab caption": the part before the first line break is the
  // title, the next part the tab caption.
  void SetTitle(LPCSTR lpszText);
  void SetTabCaption(LPCSTR lpszText);
  void SetTitleToolTip(LPCSTR lpszText) { m_strTitleToolTip = lpszText; }
  int GetIconId() const { return m_nIconId == -1 ? m_nId : m_nIconId; }
  void SetIconId(int nIconId) { m_nIconId = nIconId; }
  void SetItemColor(COLORREF clr);
  void SetEnabled(int nState);
  // 7 (fully enabled) reads as 3.
  int GetEnabled() const { return m_nEnabled == kPaneEnabledFull ? (kPaneEnabledWindow | kPaneEnabledActions) : m_nEnabled; }
  DWORD GetOptions() const;
  void SetOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
  void SetWindowRect(const CRect& rc);

  void Attach(CWnd* pWnd);
  void Detach();
  CWnd* GetChild() const { return m_pWnd; }
  void ShowWindow(BOOL bShow);
  BOOL IsFocus() const;
  void Select();
  void Close();
  void Hide();

  BOOL IsValid() const { return m_pWnd != nullptr; }
  BOOL IsClosed() const { return m_pParent == nullptr; }
  BOOL IsFloating() const;
  BOOL IsSelected() const;
  CKTDockingPaneTabbedContainer* GetTabbedContainer() const;

  // Node overrides.
  CWnd* GetDockingSite() const override;
  BOOL IsHidden() const override;
  void GetMinMaxInfo(KTDockingMinMax* pInfo) const override;
  void SetParentContainer(CKTDockingPaneBaseContainer* pContainer) override;
  void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }

  // Accessibility: a page tab whose one child is the pane's window.
  CCmdTarget* GetCmdTarget() override { return this; }
  HRESULT get_accParent(IDispatch** ppdispParent) override;
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT accDoDefaultAction(VARIANT varChild) override;
  HRESULT accSelect(LONG flagsSelect, VARIANT varChild) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;

  DWORD m_dwData = 0;  // the caller's tag
  int m_nHelpId = 0;
  CPoint m_ptMinTrackSize{0, 0};
  CPoint m_ptMaxTrackSize{kDockingMaxTrackSize, kDockingMaxTrackSize};

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  CWnd* m_pWnd = nullptr;
  int m_nId = 0;
  int m_nIconId = -1;
  CString m_strTitle;
  CString m_strTabCaption;
  CString m_strTitleToolTip;
  DWORD m_dwOptions = 0;
  COLORREF m_clrItemTab = static_cast<COLORREF>(-1);
  int m_nEnabled = kPaneEnabledFull;
};
