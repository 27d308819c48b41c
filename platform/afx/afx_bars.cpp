/*
 * Handles what strips along a frame's edges share: their place in the layout, delayed showing,
 * borders and messages. A layout passes one AFX_SIZEPARENTPARAMS from bar to bar; OnSizeParent
 * asks CalcDynamicLayout for a size, cuts that strip off the shared rectangle and queues the move,
 * so bars that answer earlier lie further out. The CBRS_ bits in m_dwStyle steer layout, insets
 * and drawing, and PreCreateWindow already needs them. m_nStateFlags holds a requested show or
 * hide until a layout that moves windows, or the next idle pass, carries it out. m_pDockSite ties
 * the bar to its frame from OnCreate until OnDestroy.
 */
#include "platform/afx/afx_bars.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

// OnDestroy normally clears m_pDockSite first; a link still set here is undone so that the frame
// keeps no pointer to a dead bar.
CControlBar::~CControlBar() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
}

// ---- Layout ----

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // 32767 means "as long as the side allows"; OnSizeParent cuts it to the space available. The
  // other dimension is 0, so a derived bar can take the larger of this and its own size.
  return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// Moves the edges inwards by borders, gaps and gripper. Started from an empty rectangle it yields
// signed insets: horizontal, default gaps, a gripper and no borders give left 6 + 7 = 13, top 1,
// right -6, bottom -1.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  const int cxBorder2 = 2 * ::GetSystemMetrics(SM_CXBORDER), cyBorder2 = 2 * ::GetSystemMetrics(SM_CYBORDER);
  DWORD dwStyle = m_dwStyle;
  if (dwStyle & CBRS_BORDER_LEFT) rect.left += cxBorder2;
  if (dwStyle & CBRS_BORDER_TOP) rect.top += cyBorder2;
  if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= cxBorder2;
  if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= cyBorder2;
  // True only with the gripper bit set and the floating bit clear; a floating bar reserves no
  // gripper space.
  bool bGripper = (m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if (bGripper) rect.left += AFX_CX_BORDER_GRIPPER + AFX_CX_GRIPPER + AFX_CX_BORDER_GRIPPER;
  } else {
    // The gaps turn with the bar: on a vertical bar the top and bottom gaps apply to left and
    // right, and the left and right gaps to top and bottom.
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
    if (bGripper) rect.top += AFX_CY_BORDER_GRIPPER + AFX_CY_GRIPPER + AFX_CY_BORDER_GRIPPER;
  }
}

// Returns the alignment and border bits plus the visibility the layout must assume, which during a
// pending show or hide is the opposite of the window's current one.
DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  DWORD dwStyle = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
  if (m_nStateFlags & (delayHide | delayShow)) {
    UINT swpFlags = 0;
    if (m_nStateFlags & delayHide) {
      if (dwStyle & WS_VISIBLE) swpFlags = SWP_HIDEWINDOW;
    } else if ((dwStyle & WS_VISIBLE) == 0) {
      swpFlags = SWP_SHOWWINDOW;
    }
    if (swpFlags) {
      // Laid out as it will be; shown or hidden with the layout's moves.
      dwStyle ^= WS_VISIBLE;
      // Without hDWP the layout only measures. The flags then stay set, so that the later pass
      // that moves windows still carries out the change.
      if (lpLayout->hDWP) {
        m_nStateFlags &= ~(delayShow | delayHide);
        // DeferWindowPos may return a different handle, so the shared one is replaced for the bars
        // that follow.
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                          swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    } else {
      // The window is already in the requested state, so the request is dropped.
      m_nStateFlags &= ~(delayShow | delayHide);
    }
  }
  return dwStyle;
}

// Example: with 800 x 600 left, a stretched top bar wanting 32767 x 28 is cut to 800 x 28, placed
// at the top left, and leaves the next bar a rectangle starting at y = 28. Hidden or unaligned
// bars take nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD dwStyle = RecalcDelayShow(lpLayout);
  if ((dwStyle & WS_VISIBLE) && (dwStyle & CBRS_ALIGN_ANY) != 0) {
    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
      dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (dwStyle & CBRS_ORIENT_HORZ)
      dwMode |= LM_HORZ | LM_HORZDOCK;
    else
      dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);
    // The inner max keeps a negative remainder, left when earlier bars used up the space, from
    // producing a negative size.
    size.cx = std::min<LONG>(size.cx, std::max<LONG>(sizeAvail.cx, 0));
    size.cy = std::min<LONG>(size.cy, std::max<LONG>(sizeAvail.cy, 0));
    if (dwStyle & CBRS_ORIENT_HORZ) {
      lpLayout->sizeTotal.cy += size.cy;
      lpLayout->sizeTotal.cx = std::max<LONG>(lpLayout->sizeTotal.cx, size.cx);
      if (dwStyle & CBRS_ALIGN_TOP) {
        lpLayout->rect.top += size.cy;
      } else if (dwStyle & CBRS_ALIGN_BOTTOM) {
        // A bottom bar hangs from the lower edge, so its own top moves down while the shared
        // rectangle loses the same height from below. Right bars do likewise sideways.
        rect.top = rect.bottom - size.cy;
        lpLayout->rect.bottom -= size.cy;
      }
    } else {
      lpLayout->sizeTotal.cx += size.cx;
      lpLayout->sizeTotal.cy = std::max<LONG>(lpLayout->sizeTotal.cy, size.cy);
      if (dwStyle & CBRS_ALIGN_LEFT) {
        lpLayout->rect.left += size.cx;
      } else if (dwStyle & CBRS_ALIGN_RIGHT) {
        rect.left = rect.right - size.cx;
        lpLayout->rect.right -= size.cx;
      }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // A measuring pass still shrinks the shared rectangle and adds to sizeTotal, but moves no
    // window.
    if (lpLayout->hDWP) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
  }
  return 0;
}

// ---- Styles and docking ----

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle != dwStyle) {
    DWORD dwOldStyle = m_dwStyle;
    // Stored before the hook runs, because overrides recalculate the frame from m_dwStyle.
    m_dwStyle = dwStyle;
    OnBarStyleChange(dwOldStyle, dwStyle);
  }
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cxRightBorder = cxRight;
  m_cyTopBorder = cyTop;
  m_cyBottomBorder = cyBottom;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* pFrameWnd = GetParentFrame();
  if (!pFrameWnd) pFrameWnd = m_pDockSite;
  // A floating bar's mini frame docks into the frame that owns it.
  if (pFrameWnd && pFrameWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
    if (CFrameWnd* pOwner = pFrameWnd->GetParentFrame()) pFrameWnd = pOwner;
    else if (m_pDockSite) pFrameWnd = m_pDockSite;
  }
  return pFrameWnd;
}

// A pending request outranks the window's real style, so callers see the state that was asked for
// last.
BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

// A flag is set only if the window has to change. Asking to show a hidden bar and then to hide it
// again clears both flags, and nothing happens.
void CControlBar::DelayShow(BOOL bShow) {
  if (bShow && (GetStyle() & WS_VISIBLE) == 0)
    m_nStateFlags = (m_nStateFlags & ~delayHide) | delayShow;
  else if (!bShow && (GetStyle() & WS_VISIBLE) != 0)
    m_nStateFlags = (m_nStateFlags & ~delayShow) | delayHide;
  else
    m_nStateFlags &= ~(delayShow | delayHide);
}

// ---- Creation and messages ----

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPSIBLINGS;  // neighbours must not paint over each other
  // The classic look: a bar along one side gets the border facing the
  // client area.
  if ((m_dwStyle & CBRS_BORDER_3D) == 0) {
    DWORD dwNewStyle = 0;
    // The match is exact, so other border combinations stay as they are. After a match
    // CBRS_BORDER_3D is set, which makes a second call skip this block.
    switch (m_dwStyle & (CBRS_BORDER_ANY | CBRS_ALIGN_ANY)) {
      case CBRS_LEFT: dwNewStyle = CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM; break;
      case CBRS_TOP: dwNewStyle = CBRS_BORDER_TOP; break;
      case CBRS_RIGHT: dwNewStyle = CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM; break;
      case CBRS_BOTTOM: dwNewStyle = CBRS_BORDER_BOTTOM; break;
      default: break;
    }
    if (dwNewStyle) {
      m_dwStyle &= ~CBRS_BORDER_ANY;
      m_dwStyle |= dwNewStyle | CBRS_BORDER_3D;
    }
  }
  return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips();
  CWnd* pParent = GetParent();
  if (pParent && pParent->IsFrameWnd()) {
    // The cast relies on IsFrameWnd. From here the frame lists the bar, and OnDestroy or the
    // destructor must take it off again.
    m_pDockSite = static_cast<CFrameWnd*>(pParent);
    m_pDockSite->AddControlBar(this);
  }
  return 0;
}

void CControlBar::OnDestroy() {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  (void)pThreadState;
  CAfxModuleThreadState* pModuleThreadState = AfxGetCurrentModuleThreadState();
  // The thread state must not keep pointing at a status bar whose window is gone.
  if (pModuleThreadState->m_pLastStatusBar == this) pModuleThreadState->m_pLastStatusBar = nullptr;
  if (m_pDockSite) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  // With m_bAutoDelete set the object ends here, so nothing may touch it after this call.
  if (m_bAutoDelete) delete this;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // What the bar's own controls send goes on to its owner (the frame)
      // when the bar does not handle it.
      LRESULT lResult = 0;
      if (OnWndMsg(nMsg, wParam, lParam, &lResult)) return lResult;
      CWnd* pOwner = GetOwner();
      // The test against this prevents the bar from sending the message to itself without end.
      if (pOwner && pOwner != this && pOwner->m_hWnd) return pOwner->SendMessage(nMsg, wParam, lParam);
      return DefWindowProc(nMsg, wParam, lParam);
    }
    default:
      return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // The delayed show or hide first.
  BOOL bVis = (GetStyle() & WS_VISIBLE) != 0;
  UINT swpFlags = 0;
  if ((m_nStateFlags & delayHide) && bVis)
    swpFlags = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !bVis)
    swpFlags = SWP_SHOWWINDOW;
  // Cleared even if the window already has the wanted state, so no old request can act at a later
  // layout.
  m_nStateFlags &= ~(delayShow | delayHide);
  if (swpFlags)
    SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Then the items, while the bar (and its dock bar) can be seen.
  if ((GetStyle() & WS_VISIBLE) && (!m_pDockBar || (m_pDockBar->GetStyle() & WS_VISIBLE))) {
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = (pOwner && pOwner->IsFrameWnd()) ? static_cast<CFrameWnd*>(pOwner) : GetParentFrame();
    if (pTarget) OnUpdateCmdUI(pTarget, (BOOL)wParam);
  }
  return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM) { return 0; }

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg) {
  // Clicking a bar never takes the activation from the frame's view.
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, nMsg);
  // Only a plain MA_ACTIVATE is changed; results that also discard the click pass through, and a
  // floating bar may be activated.
  if (nResult == MA_ACTIVATE && (m_dwStyle & CBRS_FLOATING) == 0) return MA_NOACTIVATE;
  return nResult;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) { CWnd::OnLButtonDown(nFlags, point); }
void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) { CWnd::OnLButtonDblClk(nFlags, point); }

// ---- Drawing ----

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // The borders and the gripper live in the non-client area.
  CRect rect;
  rect.SetRectEmpty();
  CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  // Only the outer borders: the inside gaps stay client area.
  CRect inner;
  // Starting from zero, left and top become positive and right and bottom negative, so all four
  // can simply be added to the window rectangle.
  inner.SetRectEmpty();
  DWORD dwStyle = m_dwStyle;
  const int cxBorder2 = 2 * ::GetSystemMetrics(SM_CXBORDER), cyBorder2 = 2 * ::GetSystemMetrics(SM_CYBORDER);
  if (dwStyle & CBRS_BORDER_LEFT) inner.left += cxBorder2;
  if (dwStyle & CBRS_BORDER_TOP) inner.top += cyBorder2;
  if (dwStyle & CBRS_BORDER_RIGHT) inner.right -= cxBorder2;
  if (dwStyle & CBRS_BORDER_BOTTOM) inner.bottom -= cyBorder2;
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER) {
    if (m_dwStyle & CBRS_ORIENT_HORZ)
      inner.left += AFX_CX_BORDER_GRIPPER + AFX_CX_GRIPPER + AFX_CX_BORDER_GRIPPER;
    else
      inner.top += AFX_CY_BORDER_GRIPPER + AFX_CY_GRIPPER + AFX_CY_BORDER_GRIPPER;
  }
  lpncsp->rgrc[0].left += inner.left;
  lpncsp->rgrc[0].top += inner.top;
  lpncsp->rgrc[0].right += inner.right;
  lpncsp->rgrc[0].bottom += inner.bottom;
  // A window smaller than its borders gets an empty client area, not an inverted one.
  if (lpncsp->rgrc[0].right < lpncsp->rgrc[0].left) lpncsp->rgrc[0].right = lpncsp->rgrc[0].left;
  if (lpncsp->rgrc[0].bottom < lpncsp->rgrc[0].top) lpncsp->rgrc[0].bottom = lpncsp->rgrc[0].top;
}

void CControlBar::OnNcPaint() { EraseNonClient(); }

void CControlBar::EraseNonClient() {
  CWindowDC dc(this);
  CRect rectClient;
  GetClientRect(rectClient);
  CRect rectWindow;
  GetWindowRect(rectWindow);
  ScreenToClient(rectWindow);
  // Window DC coordinates start at the window's corner. With insets of 13 and 3, rectWindow begins
  // at (-13, -3) in client coordinates, and the client rectangle moves to (13, 3).
  rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
  // Keeps the fills below off the client area.
  dc.ExcludeClipRect(rectClient);
  rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
  CRect rectBorders = rectWindow;
  DrawBorders(&dc, rectBorders);
  // What the borders leave is the bar's background.
  dc.IntersectClipRect(rectBorders);
  dc.FillSolidRect(rectBorders, ::GetSysColor(COLOR_BTNFACE));
  // Drawn after the background fill, which would otherwise cover it.
  DrawGripper(&dc, rectWindow);
}

void CControlBar::OnPaint() {
  // Constructed even for a bar that paints nothing, since it validates the update region; without
  // it WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (IsVisible()) DoPaint(&dc);
}

void CControlBar::DoPaint(CDC*) {}

// Draws the lines and shrinks rect by two border widths per bordered side, matching
// CalcInsideRect. The fills start at 0, so rect must have its corner at the origin. With one-pixel
// borders a 3D bottom edge of a 20-pixel bar is dark in row 18 and light in row 19.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD dwStyle = m_dwStyle;
  if (!(dwStyle & CBRS_BORDER_ANY)) return;
  const int cx = ::GetSystemMetrics(SM_CXBORDER), cy = ::GetSystemMetrics(SM_CYBORDER);
  CRect rect1 = rect, rect2 = rect;
  COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW), clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  // The dark line, one pixel in when a light one follows it.
  if (dwStyle & CBRS_BORDER_3D) {
    rect1.right -= cx;
    rect1.bottom -= cy;
  }
  // The side lines stop short of the top and bottom ones, so the corners belong to the horizontal
  // lines.
  if (dwStyle & CBRS_BORDER_TOP) rect2.top += 2 * cy;
  if (dwStyle & CBRS_BORDER_BOTTOM) rect2.bottom -= 2 * cy;
  if (dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(0, rect2.top, cx, rect2.Height(), clrShadow);
  if (dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(0, 0, rect.right, cy, clrShadow);
  if (dwStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect1.right - cx, rect2.top, cx, rect2.Height(), clrShadow);
  if (dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(0, rect1.bottom - cy, rect.right, cy, clrShadow);
  if (dwStyle & CBRS_BORDER_3D) {
    if (dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(cx, rect2.top, cx, rect2.Height(), clrHilite);
    if (dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(0, cy, rect.right, cy, clrHilite);
    if (dwStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - cx, rect2.top, cx, rect2.Height(), clrHilite);
    if (dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(0, rect.bottom - cy, rect.right, cy, clrHilite);
  }
  if (dwStyle & CBRS_BORDER_LEFT) rect.left += 2 * cx;
  if (dwStyle & CBRS_BORDER_TOP) rect.top += 2 * cy;
  if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= 2 * cx;
  if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 2 * cy;
}

// Draws a raised 3-pixel strip 2 pixels in from the leading edge, inside the 7 pixels
// CalcInsideRect reserves. The top and bottom gaps shorten it in both orientations.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
  COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW), clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  if (m_dwStyle & CBRS_ORIENT_HORZ)
    pDC->Draw3dRect(rect.left + AFX_CX_BORDER_GRIPPER, rect.top + m_cyTopBorder, AFX_CX_GRIPPER,
                    rect.Height() - m_cyTopBorder - m_cyBottomBorder, clrHilite, clrShadow);
  else
    pDC->Draw3dRect(rect.left + m_cyTopBorder, rect.top + AFX_CY_BORDER_GRIPPER,
                    rect.Width() - m_cyTopBorder - m_cyBottomBorder, AFX_CY_GRIPPER, clrHilite, clrShadow);
}
