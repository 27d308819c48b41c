// The floating frame's window: a popup owned by the site frame, drawn by
// the theme (three-line border, caption band with a close button) and
// laying out its tree in the rest. A double click on the caption docks the
// frame's groups again; a press on it drags the frame.
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

// The three nested one-pixel frames.
constexpr int kFloatingBorder = 3;
// The program's text for the system menu's close item.
constexpr UINT kFloatingCloseTextId = 61457;
// The system's border and caption of a frame without the themed look.
constexpr DWORD kSystemFrameStyles = WS_CAPTION | WS_THICKFRAME;

BOOL CKTDockingPaneMiniWnd::IsThemed() const { return GetDockingPaneManager()->m_bThemedFloatingFrames; }

void CKTDockingPaneMiniWnd::UpdateThemedStyle() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  const BOOL bThemed = IsThemed();
  CRect rcWindow;
  m_pWnd->GetWindowRect(&rcWindow);
  if (bThemed)
    m_pWnd->ModifyStyle(kSystemFrameStyles, 0, SWP_FRAMECHANGED);
  else
    m_pWnd->ModifyStyle(0, kSystemFrameStyles, SWP_FRAMECHANGED);
  if (!bThemed) {
    // The system caption has no pin: roll-up ends with the full height back.
    if (m_bCollapsed) {
      m_pWnd->KillTimer(1);
      m_pWnd->KillTimer(3);
      if (m_nExpandedHeight > 0) rcWindow.bottom = rcWindow.top + m_nExpandedHeight;
      m_bCollapsed = m_bOpen = m_bRolling = FALSE;
    }
    for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons) p->SetRect(CRect(0, 0, 0, 0));
  }
  m_pWnd->SetWindowPos(nullptr, rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (bThemed && m_bCollapsed && !m_bOpen) SetFrameHeight(FALSE);
  OnWindowSize();
  m_pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

CKTDockingPaneMiniWnd::~CKTDockingPaneMiniWnd() {
  if (!m_pWnd) return;
  // The groups' windows go back to the site before the frame's window goes;
  // each group takes its own down.
  if (HWND hWnd = m_pWnd->GetSafeHwnd()) {
    CWnd* pSite = GetDockingPaneManager()->GetSite();
    HWND hChild = ::GetWindow(hWnd, GW_CHILD);
    while (hChild) {
      HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
      ::ShowWindow(hChild, SW_HIDE);
      if (pSite && pSite->GetSafeHwnd()) ::SetParent(hChild, pSite->GetSafeHwnd());
      hChild = hNext;
    }
  }
  DestroyNodeWindow(m_pWnd);
}

void CKTDockingPaneMiniWnd::CreateFrameWindow() {
  if (m_pWnd || GetLayout()->IsSnapshot()) return;
  CWnd* pSite = GetDockingPaneManager()->GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  // A stored rectangle is untrusted: no frame is made larger than the
  // virtual screen or turned inside out, and it stays reachable.
  constexpr LONG kFar = 1 << 20;
  for (LONG* p : {&m_rcFrame.left, &m_rcFrame.top, &m_rcFrame.right, &m_rcFrame.bottom})
    *p = std::max(-kFar, std::min(*p, kFar));
  m_rcFrame.NormalizeRect();
  int cxMax = std::max(1, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
  int cyMax = std::max(1, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
  m_rcFrame.right = m_rcFrame.left + std::min(m_rcFrame.Width(), cxMax);
  m_rcFrame.bottom = m_rcFrame.top + std::min(m_rcFrame.Height(), cyMax);
  KeepRectOnScreen(&m_rcFrame);
  m_pWnd = new CKTDockingPaneNodeWnd(this);
  // Without the themed look the system draws the border and the caption.
  const DWORD dwFrame = IsThemed() ? 0 : kSystemFrameStyles;
  if (!m_pWnd->CreateFor("KTDockingPaneMiniWnd", pSite,
                         WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | dwFrame, WS_EX_TOOLWINDOW,
                         m_rcFrame)) {
    DestroyNodeWindow(m_pWnd);
    return;
  }
  // The system menu: no minimize, maximize or restore, and the close item
  // under the program's own text when it has one.
  if (CMenu* pMenu = m_pWnd->GetSystemMenu(FALSE)) {
    for (UINT nCommand : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) pMenu->DeleteMenu(nCommand, MF_BYCOMMAND);
    CString strClose;
    if (strClose.LoadString(kFloatingCloseTextId)) pMenu->ModifyMenu(SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, strClose);
  }
  // Owned by the site, not a child of it.
  ::SetWindowLongPtrA(m_pWnd->GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->GetSafeHwnd()));
  m_pWnd->SetWindowPos(nullptr, m_rcFrame.left, m_rcFrame.top, m_rcFrame.Width(), m_rcFrame.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateAlpha();
}

CWnd* CKTDockingPaneMiniWnd::GetWnd() const { return m_pWnd; }

CWnd* CKTDockingPaneMiniWnd::GetDockingSite() const {
  return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd : m_pDockingSite;
}

HWND CKTDockingPaneMiniWnd::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

CString CKTDockingPaneMiniWnd::GetTitle() const {
  std::vector<CKTDockingPaneBase*> groups;
  const_cast<CKTDockingPaneMiniWnd*>(this)->FindNodes(KTNodeTabbedContainer, groups);
  if (groups.size() == 1) return static_cast<CKTDockingPaneTabbedContainer*>(groups.front())->GetCaptionText();
  return GetDockingPaneManager()->m_strDefaultFrameTitle;
}

CRect CKTDockingPaneMiniWnd::GetTreeRect(CRect rc) const {
  if (!IsThemed()) return rc;  // the system's border and caption are outside
  rc.DeflateRect(kFloatingBorder, kFloatingBorder);
  rc.top = std::min(rc.bottom, rc.top + GetPaintManager()->GetFloatingCaptionHeight());
  return rc;
}

void CKTDockingPaneMiniWnd::OnWindowSize() {
  CKTDockingPaneSplitterContainer* pTop = GetTopPane();
  if (!pTop || !m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // One group: the frame's caption is its caption. Several: each its own.
  std::vector<CKTDockingPaneBase*> groups;
  FindNodes(KTNodeTabbedContainer, groups);
  for (CKTDockingPaneBase* p : groups) static_cast<CKTDockingPaneTabbedContainer*>(p)->m_bShowCaption = groups.size() > 1;
  // A frame whose groups all left stays (they are the panes' floating
  // holders) but shows nothing.
  BOOL bShow = !IsEmpty();
  if (!groups.empty()) {
    // The close item is greyed while no pane may be closed.
    BOOL bCloseAllowed = FindCaptionButton(KTCaptionButtonClose)->IsVisible();
    if (CMenu* pMenu = m_pWnd->GetSystemMenu(FALSE))
      pMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (bCloseAllowed ? MF_ENABLED : MF_GRAYED));
  }
  // The system caption shows the title.
  CString strTitle = GetTitle(), strShown;
  m_pWnd->GetWindowText(strShown);
  if (strShown != strTitle) m_pWnd->SetWindowText(strTitle);
  if (bShow != ((m_pWnd->GetStyle() & WS_VISIBLE) != 0)) m_pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  pTop->OnSizeParent(m_pWnd, GetTreeRect(rc), nullptr);
  m_pWnd->Invalidate(FALSE);
}

void CKTDockingPaneMiniWnd::PaintWindow(CWnd*, CDC* pDC, CRect rcClient) {
  if (!IsThemed()) {
    pDC->FillSolidRect(rcClient, GetPaintManager()->GetColor(COLOR_BTNFACE));
    return;
  }
  // The pin looks pressed while roll-up mode is on.
  CKTDockingPaneCaptionButton* pPin = FindCaptionButton(KTCaptionButtonPin);
  BOOL bPressed = pPin->m_bPressed;
  pPin->m_bPressed = bPressed || m_bCollapsed;
  GetPaintManager()->DrawFloatingFrame(pDC, this, rcClient);
  pPin->m_bPressed = bPressed;
}

BOOL CKTDockingPaneMiniWnd::IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const {
  switch (pButton->GetId()) {
    case KTCaptionButtonClose:
      // Hidden when every pane refuses closing.
      for (CKTDockingPane* p : const_cast<CKTDockingPaneMiniWnd*>(this)->GetPanes())
        if (!(p->GetOptions() & KTPaneNoCloseable)) return TRUE;
      return FALSE;
    case KTCaptionButtonPin:
      return m_bShowRollUpButton;
    case KTCaptionButtonMenu: {
      CKTDockingPane* pPane = DockingCaptionPane(this);
      return pPane && (pPane->GetOptions() & KTPaneHasMenuButton);
    }
  }
  return TRUE;
}

BOOL CKTDockingPaneMiniWnd::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  BOOL bOnCaption = pt.y < GetTreeRect(rc).top && pt.y >= 0;
  CKTDockingPaneCaptionButton* pButton = nullptr;
  if (IsThemed())
    for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
      if (p->IsVisible() && p->GetRect().PtInRect(pt)) pButton = p;
  switch (message) {
    case WM_LBUTTONDOWN:
      if (pButton) {
        if (!pButton->IsEnabled()) return TRUE;
        if (pButton->GetId() == KTCaptionButtonMenu) {
          CKTDockingPane* pPane = DockingCaptionPane(this);
          if (!pPane) return TRUE;
          CRect rcButton = pButton->GetRect();
          m_pWnd->ClientToScreen(&rcButton);
          DockingPaneMenuRequest request{};
          request.pPane = pPane;
          request.pContainer = this;
          request.pt = CPoint(rcButton.left, rcButton.bottom);
          request.rcExclude = rcButton;
          GetDockingPaneManager()->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
          return TRUE;
        }
        if (pButton->Click(m_pWnd, pt)) OnCaptionButtonClick(pButton);
        return TRUE;
      }
      if (!bOnCaption) return FALSE;
      {
        CPoint ptScreen = pt;
        m_pWnd->ClientToScreen(&ptScreen);
        OnCaptionPress(ptScreen);
      }
      return TRUE;
    case WM_LBUTTONDBLCLK:
      if (!bOnCaption || pButton) return FALSE;
      OnCaptionDoubleClick();
      return TRUE;
    case WM_MOUSEMOVE:
      if (m_pCaptionButtons->CheckForMouseOver(pt)) m_pWnd->Invalidate(FALSE);
      if (bOnCaption) ExpandFrame();
      return FALSE;
    case WM_RBUTTONUP: {
      if (!bOnCaption) return FALSE;
      CPoint ptScreen = pt;
      m_pWnd->ClientToScreen(&ptScreen);
      OnCaptionMenu(ptScreen);
      return TRUE;
    }
  }
  return FALSE;
}

void CKTDockingPaneMiniWnd::OnCaptionPress(CPoint ptScreen) {
  // Activates the owner, raises the frame and drags its tree.
  if (CWnd* pTopLevel = GetDockingPaneManager()->GetSite()) {
    if (CWnd* pOwner = pTopLevel->GetTopLevelParent()) pOwner->SetActiveWindow();
  }
  m_pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CKTDockingPaneContext* pContext = GetDockingPaneManager()->GetDockingContext();
  if (pContext && GetTopPane()) pContext->Drag(GetTopPane(), ptScreen.x, ptScreen.y);
}

void CKTDockingPaneMiniWnd::OnCaptionDoubleClick() {
  // In roll-up mode a double click only turns roll-up off.
  if (m_bCollapsed)
    ToggleRollUp();
  else if (GetTopPane())
    GetDockingPaneManager()->ToggleDocking(GetTopPane());
}

void CKTDockingPaneMiniWnd::OnCaptionMenu(CPoint ptScreen) {
  // The pane menu of the single group's selected pane, or of the first
  // active group's.
  CKTDockingPane* pPane = DockingCaptionPane(this);
  if (!pPane) {
    std::vector<CKTDockingPaneBase*> groups;
    FindNodes(KTNodeTabbedContainer, groups);
    for (CKTDockingPaneBase* g : groups) {
      auto* pGroup = static_cast<CKTDockingPaneTabbedContainer*>(g);
      if (!pGroup->IsActive()) continue;
      pPane = pGroup->GetSelected();
      break;
    }
  }
  DockingPaneMenuRequest request{};
  request.pPane = pPane;
  request.pContainer = this;
  request.pt = ptScreen;
  GetDockingPaneManager()->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
}

void CKTDockingPaneMiniWnd::OnWindowDestroyed(CWnd*) {
  // The tree is placed on the site again, not on a window that is gone.
  m_pWnd = nullptr;
  if (CKTDockingPaneSplitterContainer* pTop = GetTopPane()) pTop->OnParentContainerChanged(this);
}

void CKTDockingPaneMiniWnd::OnFocusChanged() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  HWND hWnd = m_pWnd->GetSafeHwnd();
  HWND hFocus = ::GetFocus();
  HWND hOwner = hFocus ? ::GetWindow(hFocus, GW_OWNER) : nullptr;
  BOOL bActive = hFocus && (hFocus == hWnd || ::IsChild(hWnd, hFocus) || (hOwner && ::IsChild(hWnd, hOwner)));
  if (bActive == m_bActive) return;
  m_bActive = bActive;
  m_pWnd->Invalidate(FALSE);
  UpdateAlpha();
}

void CKTDockingPaneMiniWnd::UpdateAlpha() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  int nOpacity = GetDockingPaneManager()->m_nFloatingFramesOpacity;
  if (nOpacity >= 255) {
    m_pWnd->ModifyStyleEx(WS_EX_LAYERED, 0);
    return;
  }
  m_pWnd->ModifyStyleEx(0, WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(m_pWnd->GetSafeHwnd(), 0, static_cast<BYTE>(m_bActive ? 255 : nOpacity), LWA_ALPHA);
}

INT_PTR CKTDockingPaneMiniWnd::OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) {
  for (CKTDockingPaneCaptionButton* pButton : *m_pCaptionButtons) {
    if (!pButton->IsVisible() || !pButton->GetRect().PtInRect(pt)) continue;
    CString strTip = DockingResourceString(static_cast<UINT>(pButton->GetId()));
    if (strTip.IsEmpty()) return -1;
    CKTToolTipContext::FillInToolInfo(pTI, pWnd->GetSafeHwnd(), pButton->GetRect(), pButton->GetId(), strTip);
    return pButton->GetId();
  }
  return -1;
}
