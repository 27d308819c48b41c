// The auto-hide strip's window and the sliding out of its groups. A click
// on a tab slides that pane's group out beside the strip, a second click
// slides it in. The slide runs in steps on timer 2; timer 1 watches for
// the mouse leaving and timer 3 slides the group back in.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/splitter_tracker.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// All three timers run on the strip's window, so without that window nothing slides in steps and
// nothing watches the mouse.
constexpr UINT_PTR kLeaveTimer = 1;
constexpr UINT_PTR kSlideOutTimer = 2;
constexpr UINT_PTR kSlideInTimer = 3;
// In milliseconds. With the six leave ticks below, the mouse has to stay away for about 600 ms.
constexpr UINT kLeaveInterval = 100;
// The slid-out group's sizing edge and its cursors.
constexpr int kSizingEdge = 4;
constexpr UINT kCursorSizeAcross = 9970;
constexpr UINT kCursorSizeAlong = 9971;
// Ticks outside the group and the strip before it slides in.
constexpr int kLeaveTicks = 6;
// A positive animation delay scales the steps by the extent.
constexpr double kDelayStepFactor = 50.0;

// The scroll buttons' length along a scrolling strip.
constexpr int kScrollButtonLength = 16;
// The theme's colour of the slid-out window and of its edge lines.
constexpr int kColorAutoHideWnd = 51;
constexpr int kColorEdgeDark = 18;
constexpr int kColorEdgeShadow = 16;
constexpr int kColorEdgeLight = 20;

// The panel whose group stays out until a click lands elsewhere.
thread_local CKTDockingPaneAutoHidePanel* t_pClickAwayPanel = nullptr;
thread_local HHOOK t_hClickAwayHook = nullptr;

// Runs for mouse messages of this thread and reports presses only, client and non-client, with
// their screen position. The message is passed on in each case, so the click that closes a group
// still reaches the window it was meant for.
LRESULT CALLBACK ClickAwayHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && t_pClickAwayPanel) {
    switch (wParam) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        t_pClickAwayPanel->OnClickAway(reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt);
        break;
    }
  }
  return ::CallNextHookEx(t_hClickAwayHook, nCode, wParam, lParam);
}

// The panel whose group is being resized live on this thread; Escape
// reaches it through a keyboard hook while the edge holds the capture.
thread_local CKTDockingPaneAutoHidePanel* t_pLiveResizePanel = nullptr;
thread_local HHOOK t_hLiveResizeHook = nullptr;

LRESULT CALLBACK LiveResizeKeyHook(int nCode, WPARAM wParam, LPARAM lParam) {
  // Bit 31 of a keyboard hook's lParam is 0 for a press and 1 for a release.
  const BOOL bKeyDown = (lParam & (static_cast<LPARAM>(1) << 31)) == 0;
  if (nCode == HC_ACTION && wParam == VK_ESCAPE && bKeyDown && t_pLiveResizePanel) {
    // CancelResize also removes this hook and clears the panel pointer, so both are gone by the
    // time it returns.
    t_pLiveResizePanel->CancelResize();
    return 1;  // swallowed
  }
  return ::CallNextHookEx(t_hLiveResizeHook, nCode, wParam, lParam);
}

void EndLiveResizeHook() {
  if (t_hLiveResizeHook) ::UnhookWindowsHookEx(t_hLiveResizeHook);
  t_hLiveResizeHook = nullptr;
  t_pLiveResizePanel = nullptr;
}

// At least 1, so a zero or negative interval still gives SetTimer a usable period.
UINT SlideInterval() {
  int nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(nullptr, &nInterval);
  return static_cast<UINT>(std::max(1, nInterval));
}

}  // namespace

BOOL CKTDockingPaneAutoHidePanel::m_bSlideInAutomatically = TRUE;

CKTDockingPaneAutoHideWnd::CKTDockingPaneAutoHideWnd(CKTDockingPaneAutoHidePanel* pPanel)
    : CKTDockingPaneNodeWnd(pPanel), m_pPanel(pPanel) {}

CKTDockingPaneTabbedContainer* CKTDockingPaneAutoHideWnd::GetContainer() const { return m_pPanel->GetSlidOut(); }

int CKTDockingPaneAutoHideWnd::GetSide() const { return m_pPanel->GetDirection(); }

void CKTDockingPaneAutoHideWnd::Paint(CDC* pDC, CRect rc) {
  CKTDockingPanePaintManager* pTheme = m_pPanel->GetPaintManager();
  // The fill comes first and the lines go over it. In a 4-pixel edge on the left side, the dark
  // line is at x = 3 and the shadow line at x = 2; on the right side the light line is at x = 1.
  pDC->FillSolidRect(rc, pTheme->GetColor(kColorAutoHideWnd));
  // The lines along the side that faces the docking area.
  switch (GetSide()) {
    case KTDockLeft:
      pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pTheme->GetColor(kColorEdgeDark));
      pDC->FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), pTheme->GetColor(kColorEdgeShadow));
      break;
    case KTDockTop:
      pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pTheme->GetColor(kColorEdgeDark));
      pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, pTheme->GetColor(kColorEdgeShadow));
      break;
    case KTDockRight:
      pDC->FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), pTheme->GetColor(kColorEdgeLight));
      break;
    default:
      pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, pTheme->GetColor(kColorEdgeLight));
      break;
  }
}

CKTDockingPaneAutoHideWnd* CKTDockingPaneAutoHidePanel::GetActiveWnd() const {
  // The edge window is only hidden after a slide-in and used again later, so its existence alone
  // does not mean that a group is out. The cast holds because PlaceForStep creates the edge as
  // this class.
  return m_pSlidOut && m_pEdgeWnd ? static_cast<CKTDockingPaneAutoHideWnd*>(m_pEdgeWnd) : nullptr;
}

// A positive delay scales with the extent: delay 0.1, extent 400 and interval 50 give 0.1 * 400 *
// 50 / 50 = 40 steps. A negative delay uses the duration instead: 200 / 50 = 4 steps. A zero
// delay, or an interval that is not positive, gives one step, which means no animation.
int CKTDockingPaneAutoHidePanel::SlideStepCount(int nExtent) {
  int nDuration = 0, nInterval = 0;
  double dDelay = CKTDockingPaneManager::GetAnimationDelay(&nDuration, &nInterval);
  if (dDelay == 0.0 || nInterval <= 0) return 1;
  int nSteps = dDelay > 0 ? static_cast<int>(dDelay * nExtent * kDelayStepFactor / nInterval) : nDuration / nInterval;
  return std::max(1, nSteps);
}

CKTDockingPaneAutoHidePanel::~CKTDockingPaneAutoHidePanel() {
  // The hooks reach the panel through thread-wide raw pointers, so both have to be let go before
  // the object is gone.
  if (t_pLiveResizePanel == this) EndLiveResizeHook();
  WatchClicksAway(FALSE);
  m_dropTarget.Revoke();
  DestroyNodeWindow(m_pEdgeWnd);
  DestroyNodeWindow(m_pWnd);
}

void CKTDockingPaneAutoHidePanel::OnWindowDestroyed(CWnd* pWnd) {
  // Two windows report here; whichever is not the edge is taken to be the strip's window, which
  // also carries the drop target.
  if (pWnd == m_pEdgeWnd) {
    m_pEdgeWnd = nullptr;
  } else {
    m_dropTarget.Revoke();
    m_pWnd = nullptr;
  }
}

CWnd* CKTDockingPaneAutoHidePanel::GetEdgeWnd() const { return m_pEdgeWnd; }

// The edge window is kept for the next slide, and PlaceForStep shows it again. Watching for clicks
// ends here too, since this runs on each path that puts a group away.
void CKTDockingPaneAutoHidePanel::HideEdge() {
  WatchClicksAway(FALSE);
  if (m_pEdgeWnd && m_pEdgeWnd->GetSafeHwnd()) m_pEdgeWnd->ShowWindow(SW_HIDE);
}

// One panel per thread can watch, because the hook and its panel are single thread-local values.
// Turning it on takes the watch over from another panel; turning it off does nothing unless this
// panel holds it, so HideEdge and the destructor may call it at any time.
void CKTDockingPaneAutoHidePanel::WatchClicksAway(BOOL bWatch) {
  if (bWatch) {
    if (t_pClickAwayPanel == this) return;
    WatchClicksAway(FALSE);
    if (t_pClickAwayPanel) t_pClickAwayPanel->WatchClicksAway(FALSE);
    t_pClickAwayPanel = this;
    t_hClickAwayHook = ::SetWindowsHookExA(WH_MOUSE, ClickAwayHook, nullptr, ::GetCurrentThreadId());
    return;
  }
  if (t_pClickAwayPanel != this) return;
  if (t_hClickAwayHook) ::UnhookWindowsHookEx(t_hClickAwayHook);
  t_hClickAwayHook = nullptr;
  t_pClickAwayPanel = nullptr;
}

// Tests the group, its edge and the strip in turn, in screen coordinates; a window that is missing
// or hidden does not count.
BOOL CKTDockingPaneAutoHidePanel::IsOverGroupOrStrip(CPoint ptScreen) const {
  for (HWND hWnd : {m_pSlidOut ? m_pSlidOut->GetPaneHwnd() : nullptr, m_pEdgeWnd ? m_pEdgeWnd->GetSafeHwnd() : nullptr,
                    m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr}) {
    CRect rc;
    if (hWnd && ::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rc) && rc.PtInRect(ptScreen)) return TRUE;
  }
  return FALSE;
}

void CKTDockingPaneAutoHidePanel::OnClickAway(CPoint ptScreen) {
  // A press during a resize must not close the group that is being sized.
  if (!m_pSlidOut || m_bResizing || IsOverGroupOrStrip(ptScreen)) return;
  SlideIn();
}

HWND CKTDockingPaneAutoHidePanel::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

void CKTDockingPaneAutoHidePanel::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_pDockingSite = pSite;
  // TakeStrip shrinks m_rcArea in place: it returns the strip and leaves in m_rcArea the space
  // that groups slide out over.
  m_rcArea = rect;
  m_rcWindow = TakeStrip(m_rcArea);
  // Parameters without a deferred-position handle mean that the pass only measures. The rectangles
  // above are already updated, but no window may be created or moved.
  if (pParams && !pParams->hDWP) return;
  if (GetLayout()->IsSnapshot() || !pSite || !pSite->GetSafeHwnd()) return;
  // TakeStrip returns an empty rectangle when the panel has no groups, so the window goes with the
  // last one.
  if (m_rcWindow.IsRectEmpty()) {
    DestroyNodeWindow(m_pWnd);
    return;
  }
  if (!m_pWnd) {
    m_pWnd = new CKTDockingPaneNodeWnd(this);
    if (!m_pWnd->CreateFor("KTDockingPaneAutoHidePanel", pSite, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                           m_rcWindow)) {
      DestroyNodeWindow(m_pWnd);
      return;
    }
    // Something dragged over a tab slides its pane out.
    m_dropTarget.Register(m_pWnd);
  }
  m_pWnd->SetWindowPos(nullptr, m_rcWindow.left, m_rcWindow.top, m_rcWindow.Width(), m_rcWindow.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
  // The tabs are laid out in client coordinates, hence the rectangle from 0, 0. A new strip length
  // can turn the scroll buttons on or off.
  RepositionTabs(CRect(0, 0, m_rcWindow.Width(), m_rcWindow.Height()));
  m_pWnd->Invalidate(FALSE);
  // A group that is out follows the new area at its current step, even in the middle of a slide.
  if (m_pSlidOut) PlaceForStep();
}

// Lays out the group and its edge for the current step. The side at the strip stays put and the
// inner side moves, so the group grows out of the strip rather than travelling as a whole.
void CKTDockingPaneAutoHidePanel::PlaceForStep() {
  if (!m_pSlidOut) return;
  CRect rc = GetSlideRect(m_pSlidOut);
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  int nFull = bAcross ? rc.Width() : rc.Height();
  // The step counts from 0, hence the + 1. With a full depth of 200 and 4 steps, steps 0 to 3 show
  // 50, 100, 150 and 200 pixels.
  int nShown = (m_nSlideStep + 1) * nFull / std::max(1, m_nSlideSteps);
  switch (m_nDirection) {
    case KTDockLeft:
      rc.right = rc.left + nShown;
      break;
    case KTDockRight:
      rc.left = rc.right - nShown;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nShown;
      break;
    default:
      rc.top = rc.bottom - nShown;
      break;
  }
  // The inner 4 pixels are the sizing edge.
  CRect rcEdge = rc;
  switch (m_nDirection) {
    case KTDockLeft:
      rcEdge.left = rc.right = std::max(rc.left, rc.right - kSizingEdge);
      break;
    case KTDockRight:
      rcEdge.right = rc.left = std::min(rc.right, rc.left + kSizingEdge);
      break;
    case KTDockTop:
      rcEdge.top = rc.bottom = std::max(rc.top, rc.bottom - kSizingEdge);
      break;
    default:
      rcEdge.bottom = rc.top = std::min(rc.bottom, rc.top + kSizingEdge);
      break;
  }
  m_pSlidOut->OnSizeParent(m_pDockingSite, rc, nullptr);
  m_pSlidOut->ShowContainerWindow(TRUE);
  // The group goes above the docked panes it covers, and the edge is raised after it so that it
  // ends up on top.
  if (CWnd* pWnd = m_pSlidOut->GetWnd())
    pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Created on first use and without WS_VISIBLE; the SetWindowPos below shows it once it has its
  // place. A snapshot layout gets no window.
  if (!m_pEdgeWnd && m_pDockingSite && m_pDockingSite->GetSafeHwnd() && !GetLayout()->IsSnapshot()) {
    m_pEdgeWnd = new CKTDockingPaneAutoHideWnd(this);
    if (!m_pEdgeWnd->CreateFor("KTDockingPaneAutoHidePanel", m_pDockingSite, WS_CHILD | WS_CLIPSIBLINGS, 0, rcEdge))
      DestroyNodeWindow(m_pEdgeWnd);
  }
  if (m_pEdgeWnd)
    m_pEdgeWnd->SetWindowPos(&CWnd::wndTop, rcEdge.left, rcEdge.top, rcEdge.Width(), rcEdge.Height(),
                             SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Limits are for the left or top of the edge, in site coordinates. Take an area from 20 to 820, a
// minimum pane size of 20 (so m is 24) and a group limited to 50 to 400. On the left the range is
// 20 + 50 = 70 to 20 + 400 = 420; on the right it is 820 - 404 = 416 to 820 - 54 = 766.
BOOL CKTDockingPaneAutoHidePanel::GetResizeLimits(int& nMin, int& nMax) const {
  if (!m_pSlidOut) return FALSE;
  const CRect a = m_rcArea;
  const int m = GetDockingPaneManager()->m_nMinimumPaneSize + kSizingEdge;
  KTDockingMinMax mm;
  m_pSlidOut->GetMinMaxInfo(&mm);
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  int nMinSize = bAcross ? mm.ptMinTrackSize.x : mm.ptMinTrackSize.y;
  int nMaxSize = bAcross ? mm.ptMaxTrackSize.x : mm.ptMaxTrackSize.y;
  // On the right and bottom, the distance from the edge's near side to the strip includes the edge
  // itself. On the left and top the group ends where the edge begins, so nothing is added.
  if (m_nDirection == KTDockRight || m_nDirection == KTDockBottom) {
    nMinSize += kSizingEdge;
    nMaxSize += kSizingEdge;
  }
  int nStart = bAcross ? a.left : a.top, nEnd = bAcross ? a.right : a.bottom;
  if (m_nDirection == KTDockLeft || m_nDirection == KTDockTop) {
    nMin = nStart + std::max(m, nMinSize);
    nMax = std::min(nEnd - m, nStart + nMaxSize);
  } else {
    nMin = std::max(nStart + m, nEnd - nMaxSize);
    nMax = nEnd - std::max(m, nMinSize);
  }
  return nMin <= nMax;
}

// Turns an edge position back into a depth that includes the edge. On the left, with the area
// starting at 20, an edge at 216 gives 216 + 4 - 20 = 200. Callers pass positions already kept
// within GetResizeLimits.
void CKTDockingPaneAutoHidePanel::ApplyResize(int nEdge) {
  if (!m_pSlidOut) return;
  const CRect a = m_rcArea;
  int nExtent = 0;
  switch (m_nDirection) {
    case KTDockLeft:
      nExtent = nEdge + kSizingEdge - a.left;
      break;
    case KTDockRight:
      nExtent = a.right - nEdge;
      break;
    case KTDockTop:
      nExtent = nEdge + kSizingEdge - a.top;
      break;
    default:
      nExtent = a.bottom - nEdge;
      break;
  }
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  // GetSlideRect reads the group's size; the selected pane gets the same depth. Only the slide
  // axis changes, and there may be no selected pane.
  for (CKTDockingPaneBase* pNode : {static_cast<CKTDockingPaneBase*>(m_pSlidOut),
                                    static_cast<CKTDockingPaneBase*>(m_pSlidOut->GetSelected())}) {
    if (!pNode) continue;
    if (bAcross)
      pNode->m_szDocking.cx = nExtent;
    else
      pNode->m_szDocking.cy = nExtent;
  }
  PlaceForStep();
}

BOOL CKTDockingPaneAutoHidePanel::OnEdgeMouse(UINT message, CPoint pt) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  // The edge window moves while it is dragged, so its own client coordinates shift with it. The
  // site's coordinates stay fixed and are the ones the limits use.
  CPoint ptSite = pt;
  m_pEdgeWnd->ClientToScreen(&ptSite);
  m_pDockingSite->ScreenToClient(&ptSite);
  int nAlong = bAcross ? ptSite.x : ptSite.y;
  CRect rcEdge;
  m_pEdgeWnd->GetWindowRect(&rcEdge);
  switch (message) {
    case WM_LBUTTONDOWN: {
      int nMin = 0, nMax = 0;
      if (pManager->IsLockSplitters() || !m_pSlidOut || !GetResizeLimits(nMin, nMax)) return TRUE;
      // A nonzero answer from the panes refuses the resize; the press is still used up.
      if (m_pSlidOut->NotifyPanes(KTActionSplitterResizing)) return TRUE;
      if (pManager->m_bSplitterTracker) {
        // Keeps OnLeaveTimer from sliding the group in while the tracker runs.
        m_bResizing = TRUE;
        CPoint ptOrigin(0, 0);
        m_pDockingSite->ClientToScreen(&ptOrigin);
        // The tracker works in screen coordinates, so the limits are shifted by the site's origin
        // on the way in and the result is shifted back on the way out. The size is applied once,
        // after the drag.
        CRect rcAvail = rcEdge;
        if (bAcross) {
          rcAvail.left = nMin + ptOrigin.x;
          rcAvail.right = nMax + ptOrigin.x;
        } else {
          rcAvail.top = nMin + ptOrigin.y;
          rcAvail.bottom = nMax + ptOrigin.y;
        }
        CPoint ptScreen = pt;
        m_pEdgeWnd->ClientToScreen(&ptScreen);
        CKTSplitterDragTracker tracker;
        if (tracker.Track(m_pEdgeWnd, rcAvail, rcEdge, ptScreen, bAcross))
          ApplyResize(bAcross ? rcEdge.left - ptOrigin.x : rcEdge.top - ptOrigin.y);
        m_bResizing = FALSE;
        m_pSlidOut->NotifyPanes(KTActionSplitterResized);
        return TRUE;
      }
      m_pDockingSite->ScreenToClient(&rcEdge);
      // Keeps the grab point under the mouse: with the edge at 216 and a press at 218 the offset
      // is -2, so moving to 300 puts the edge at 298.
      m_nResizeOffset = (bAcross ? rcEdge.left : rcEdge.top) - nAlong;
      // Taken before the first move changes them; EndResize puts them back after Escape.
      m_szResizeBefore[0] = m_pSlidOut->m_szDocking;
      m_szResizeBefore[1] = m_pSlidOut->GetSelected() ? m_pSlidOut->GetSelected()->m_szDocking : CSize(0, 0);
      m_bResizing = TRUE;
      m_pEdgeWnd->SetCapture();
      // Escape goes to the window with the focus; the hook catches it.
      EndLiveResizeHook();
      t_pLiveResizePanel = this;
      t_hLiveResizeHook = ::SetWindowsHookExA(WH_KEYBOARD, LiveResizeKeyHook, nullptr, ::GetCurrentThreadId());
      return TRUE;
    }
    case WM_MOUSEMOVE: {
      int nMin = 0, nMax = 0;
      if (!m_bResizing || !GetResizeLimits(nMin, nMax)) return TRUE;
      // The mouse may go past the limits while it is captured; the edge stops at them.
      ApplyResize(std::max(nMin, std::min(nAlong + m_nResizeOffset, nMax)));
      return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndResize(FALSE);
      return TRUE;
  }
  return FALSE;
}

// Ends a live resize on button up, lost capture or Escape, and does nothing more when none is
// running. Escape restores the old size; the other two keep the size reached.
void CKTDockingPaneAutoHidePanel::EndResize(BOOL bRestore) {
  if (t_pLiveResizePanel == this) EndLiveResizeHook();
  if (!m_bResizing) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED, which
  // leads back here. The second call then stops at the test above, and the panes are told only
  // once.
  m_bResizing = FALSE;
  if (bRestore && m_pSlidOut) {
    // The size from before the press comes back.
    m_pSlidOut->m_szDocking = m_szResizeBefore[0];
    if (CKTDockingPaneBase* pSelected = m_pSlidOut->GetSelected()) pSelected->m_szDocking = m_szResizeBefore[1];
    PlaceForStep();
  }
  if (m_pEdgeWnd && ::GetCapture() == m_pEdgeWnd->GetSafeHwnd()) ::ReleaseCapture();
  if (m_pSlidOut) m_pSlidOut->NotifyPanes(KTActionSplitterResized);
}

void CKTDockingPaneAutoHidePanel::CancelResize() { EndResize(TRUE); }

void CKTDockingPaneAutoHidePanel::PaintEdge(CDC* pDC, CRect rc) {
  static_cast<CKTDockingPaneAutoHideWnd*>(m_pEdgeWnd)->Paint(pDC, rc);
}

// Stops the timers only. The step, the direction and the slid-out group stay as they are, so
// callers reset what they need.
void CKTDockingPaneAutoHidePanel::StopSlideTimers() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  m_pWnd->KillTimer(kLeaveTimer);
  m_pWnd->KillTimer(kSlideOutTimer);
  m_pWnd->KillTimer(kSlideInTimer);
}

// Runs every 100 ms while a group is out. The countdown falls only while the mouse is off the
// group, edge and strip, the focus is outside the group and the frame is the active window. One
// tick that fails any of these starts it again from six, so the ticks have to follow one another.
void CKTDockingPaneAutoHidePanel::OnLeaveTimer() {
  CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
  if (!pGroup || m_bResizing) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rcGroup(0, 0, 0, 0), rcStrip(0, 0, 0, 0);
  if (CWnd* pWnd = pGroup->GetWnd()) pWnd->GetWindowRect(&rcGroup);
  if (m_pEdgeWnd && m_pEdgeWnd->GetSafeHwnd()) {
    CRect rcEdge;
    m_pEdgeWnd->GetWindowRect(&rcEdge);
    // The edge counts as part of the group, so moving onto it to resize does not start the
    // countdown.
    rcGroup.UnionRect(rcGroup, rcEdge);
  }
  m_pWnd->GetWindowRect(&rcStrip);
  CWnd* pSite = GetDockingPaneManager()->GetSite();
  HWND hTop = pSite && pSite->GetSafeHwnd() ? ::GetAncestor(pSite->GetSafeHwnd(), GA_ROOT) : nullptr;
  BOOL bAppActive = hTop && ::GetActiveWindow() == hTop;
  HWND hGroup = pGroup->GetPaneHwnd();
  HWND hFocus = ::GetFocus();
  BOOL bFocusInside = hFocus && hGroup && (hFocus == hGroup || ::IsChild(hGroup, hFocus));
  if (!bFocusInside && !rcGroup.PtInRect(pt) && !rcStrip.PtInRect(pt) && !m_bSlidingIn && bAppActive) {
    if (--m_nLeaveCountdown > 0) return;
    // With automatic sliding off, the owner is not even asked. If the owner refuses, the countdown
    // starts afresh and the question comes again after another six ticks.
    if (!m_bSlideInAutomatically ||
        GetDockingPaneManager()->NotifyAction(KTActionCollapsing, pGroup->GetSelected(), pGroup)) {
      m_nLeaveCountdown = kLeaveTicks;
      return;
    }
    // The leave timer keeps running during the slide-in; that is how a returning mouse or focus is
    // noticed below.
    m_bSlidingIn = TRUE;
    m_pWnd->SetTimer(kSlideInTimer, SlideInterval(), nullptr);
    return;
  }
  m_nLeaveCountdown = kLeaveTicks;
  // The step is left alone, so the group grows again from the depth it had shrunk to.
  if (m_bSlidingIn && (rcGroup.PtInRect(pt) || rcStrip.PtInRect(pt) || bFocusInside)) {
    // Coming back reverses the slide.
    m_bSlidingIn = FALSE;
    m_pWnd->KillTimer(kSlideInTimer);
    m_pWnd->SetTimer(kSlideOutTimer, SlideInterval(), nullptr);
  }
}

BOOL CKTDockingPaneAutoHidePanel::OnWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM,
                                                  LRESULT* pResult) {
  if (message == WM_SETCURSOR && pWnd == m_pEdgeWnd) {
    int nMin = 0, nMax = 0;
    // Returning FALSE leaves the cursor to the default handling, so the sizing cursor appears only
    // where a press could start a resize.
    if (GetDockingPaneManager()->IsLockSplitters() || !GetResizeLimits(nMin, nMax)) return FALSE;
    BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
    HCURSOR hCursor = GetResourceManager()->LoadCursor(bAcross ? kCursorSizeAcross : kCursorSizeAlong);
    if (!hCursor) return FALSE;
    ::SetCursor(hCursor);
    *pResult = TRUE;
    return TRUE;
  }
  if (message != WM_TIMER) return FALSE;
  *pResult = 0;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  switch (wParam) {
    case kLeaveTimer:
      OnLeaveTimer();
      return TRUE;
    case kSlideOutTimer:
      // This timer may still be running when a slide-in begins; its ticks must not push the group
      // out again.
      if (m_bSlidingIn || !m_pSlidOut) return TRUE;
      // With 4 steps, the ticks place steps 1, 2 and 3. The next one reaches 4, goes back to 3,
      // stops the timer and reports the expansion; the group already has its full depth by then.
      if (++m_nSlideStep >= m_nSlideSteps) {
        m_nSlideStep = m_nSlideSteps - 1;
        m_pWnd->KillTimer(kSlideOutTimer);
        pManager->NotifyAction(KTActionExpanded, m_pSlidOut->GetSelected(), m_pSlidOut);
        return TRUE;
      }
      PlaceForStep();
      return TRUE;
    case kSlideInTimer: {
      CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
      if (!pGroup) return TRUE;
      // From step 3 the ticks show steps 2, 1 and 0; the one after that ends the slide.
      if (--m_nSlideStep >= 0) {
        PlaceForStep();
        return TRUE;
      }
      StopSlideTimers();
      m_bSlidingIn = FALSE;
      m_nSlideStep = 0;
      // Cleared before the owner is told, so a handler finds nothing out and may slide out another
      // group. The collapsing question was already asked in OnLeaveTimer, so only the result is
      // reported here.
      m_pSlidOut = nullptr;
      HideEdge();
      pGroup->ShowContainerWindow(FALSE);
      pManager->NotifyAction(KTActionCollapsed, pGroup->GetSelected(), pGroup);
      return TRUE;
    }
  }
  return FALSE;
}

CRect CKTDockingPaneAutoHidePanel::GetSlideRect(const CKTDockingPaneTabbedContainer* pGroup) const {
  CRect rc = m_rcArea;
  int nMin = GetDockingPaneManager()->m_nMinimumPaneSize;
  BOOL bVertical = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  int nExtent = bVertical ? rc.Width() : rc.Height();
  int nDepth = bVertical ? pGroup->m_szDocking.cx : pGroup->m_szDocking.cy;
  // At least the minimum pane size, and the minimum left uncovered.
  nDepth = std::max(nMin + 4, std::min(nDepth, nExtent - nMin));
  switch (m_nDirection) {
    case KTDockLeft:
      rc.right = rc.left + nDepth;
      break;
    case KTDockRight:
      rc.left = rc.right - nDepth;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nDepth;
      break;
    default:
      rc.top = rc.bottom - nDepth;
      break;
  }
  return rc;
}

// Clears away other groups, asks the owner, selects the pane, then places the first step and
// starts the timers. A refusal at either question returns early and leaves the pane where it was,
// so callers must check the result, as ShowAutoHideWindow does.
void CKTDockingPaneAutoHidePanel::SlideOut(CKTDockingPane* pPane) {
  CKTDockingPaneTabbedContainer* pGroup = pPane ? pPane->GetTabbedContainer() : nullptr;
  if (!pGroup || pGroup->GetContainer() != this) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (m_pSlidOut == pGroup && pGroup->GetSelected() == pPane) {
    // Already out: a slide back in turns round.
    if (m_bSlidingIn && m_pWnd && m_pWnd->GetSafeHwnd()) {
      m_bSlidingIn = FALSE;
      m_nLeaveCountdown = kLeaveTicks;
      m_pWnd->KillTimer(kSlideInTimer);
      m_pWnd->SetTimer(kSlideOutTimer, SlideInterval(), nullptr);
    }
    return;
  }
  // At most one group is out in a layout.
  for (int nSide = 0; nSide < kDockingSideCount; ++nSide) {
    CKTDockingPaneAutoHidePanel* pPanel = GetLayout()->GetAutoHidePanel(nSide);
    if (pPanel && pPanel != this) pPanel->SlideIn();
  }
  if (m_pSlidOut && m_pSlidOut != pGroup) SlideIn();
  if (m_pSlidOut && m_pSlidOut != pGroup) return;  // the owner keeps the other one out
  // Asked only when nothing is out here. Switching to another pane of the group that is already
  // out needs no permission.
  if (!m_pSlidOut && pManager->NotifyAction(KTActionExpanding, pPane, pGroup)) return;
  pGroup->SelectPane(pPane, FALSE, FALSE);
  BOOL bAlreadyOut = m_pSlidOut == pGroup;
  m_pSlidOut = pGroup;
  pGroup->m_bShowCaption = TRUE;
  // Only the selected pane has changed: the step and the running timers carry on, and the owner
  // gets no second expansion notice.
  if (bAlreadyOut) {
    PlaceForStep();
    return;
  }
  CRect rcFull = GetSlideRect(pGroup);
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  // The step count scales by the extent across the slide.
  m_nSlideSteps = m_pWnd && m_pWnd->GetSafeHwnd() ? SlideStepCount(bAcross ? rcFull.Height() : rcFull.Width()) : 1;
  m_nSlideStep = 0;
  m_bSlidingIn = FALSE;
  // Shows step 0 at once, before any timer tick; with one step that is already the full depth.
  PlaceForStep();
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) {
    pManager->NotifyAction(KTActionExpanded, pPane, pGroup);
    return;
  }
  // Clears leftovers of an earlier slide before new timers start.
  StopSlideTimers();
  if (!m_bSlideInAutomatically) WatchClicksAway(TRUE);
  if (m_nSlideSteps > 1)
    m_pWnd->SetTimer(kSlideOutTimer, SlideInterval(), nullptr);
  else
    pManager->NotifyAction(KTActionExpanded, pPane, pGroup);
  m_nLeaveCountdown = kLeaveTicks;
  // Started even when groups do not slide in by themselves; OnLeaveTimer then turns each finished
  // countdown down.
  m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
}

// Puts the group away in one go, without steps. The owner may refuse, and then m_pSlidOut stays
// set, which SlideOut checks afterwards. The state is cleared before the final notice, so a
// handler sees the panel with nothing out.
void CKTDockingPaneAutoHidePanel::SlideIn() {
  CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
  if (!pGroup) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (pManager->NotifyAction(KTActionCollapsing, pGroup->GetSelected(), pGroup)) return;
  StopSlideTimers();
  m_bSlidingIn = FALSE;
  m_pSlidOut = nullptr;
  HideEdge();
  pGroup->ShowContainerWindow(FALSE);
  pManager->NotifyAction(KTActionCollapsed, pGroup->GetSelected(), pGroup);
}

void CKTDockingPaneAutoHidePanel::PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) {
  if (pWnd == m_pEdgeWnd) {
    PaintEdge(pDC, rcClient);
    return;
  }
  GetPaintManager()->DrawAutoHideStrip(pDC, this, rcClient);
}

CKTDockingPane* CKTDockingPaneAutoHidePanel::HitTestTab(CPoint pt) const {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return nullptr;
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  // Tabs scrolled beyond the visible part still have rectangles, which may lie under the scroll
  // buttons; they must not be hit there.
  if (m_bScrollButtons && !m_rcTabArea.PtInRect(pt)) return nullptr;
  std::vector<CRect> tabs = GetPaintManager()->GetAutoHideTabRects(this, rc);
  // The rectangles form one list across all groups, so n runs on from group to group. With groups
  // of 2 and 3 tabs, rectangle 3 is tab 1 of the second group.
  size_t n = 0;
  for (CKTDockingPaneBase* pGroup : m_children) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount() && n < tabs.size(); ++i, ++n)
      if (tabs[n].PtInRect(pt)) return pTabbed->GetPaneByTab(i);
  }
  return nullptr;
}

BOOL CKTDockingPaneAutoHidePanel::OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) {
  if (pWnd && pWnd == m_pEdgeWnd) return OnEdgeMouse(message, pt);
  if (!m_pWnd) return FALSE;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  CKTDockingPane* pPane = HitTestTab(pt);
  BOOL bShown = pPane && m_pSlidOut && m_pSlidOut == pPane->GetTabbedContainer() && m_pSlidOut->GetSelected() == pPane;
  switch (message) {
    case WM_MOUSEMOVE:
      // A hover request is used up once it fires, so it is made again on each move over a tab.
      if (pPane) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_pWnd->GetSafeHwnd();
        tme.dwHoverTime = m_nPanelHoverTime < 0 ? HOVER_DEFAULT : static_cast<DWORD>(m_nPanelHoverTime);
        ::TrackMouseEvent(&tme);
      }
      return TRUE;
    case WM_MOUSEHOVER: {
      // Pointing at a tab slides its pane out, unless it asks for a click.
      // A group that stays out until clicked away is not replaced by
      // pointing at another tab.
      CWnd* pSite = pManager->GetSite();
      HWND hTop = pSite && pSite->GetSafeHwnd() ? ::GetAncestor(pSite->GetSafeHwnd(), GA_ROOT) : nullptr;
      BOOL bOtherOut = FALSE;
      // This panel's own group counts as well, so while groups stay until clicked away, pointing
      // does not switch tabs within the strip either.
      for (int nSide = 0; nSide < kDockingSideCount; ++nSide) {
        CKTDockingPaneAutoHidePanel* pPanel = GetLayout()->GetAutoHidePanel(nSide);
        if (pPanel && pPanel->GetSlidOut()) bOtherOut = TRUE;
      }
      if (!m_bSlideInAutomatically && bOtherOut) return TRUE;
      // Pointing works only while the frame is the active window, so moving across an application
      // in the background opens nothing.
      if (pPane && !bShown && !(pPane->GetOptions() & KTPaneSlideOutOnClick) && hTop && ::GetActiveWindow() == hTop)
        ShowAutoHideWindow(pPane, FALSE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      // The buttons are tried before the tabs, and not at all while the strip does not scroll.
      for (int nButton = 0; nButton < 2 && m_bScrollButtons; ++nButton) {
        if (!m_rcScrollButtons[nButton].PtInRect(pt)) continue;
        Scroll(nButton ? 1 : -1);
        return TRUE;
      }
      if (!pPane) return FALSE;
      // For a pane already out, this keeps it out and gives it the focus.
      ShowAutoHideWindow(pPane, TRUE);
      return TRUE;
    case WM_RBUTTONDOWN:
      // Cast to the base class before it becomes an integer, so the receiver has to convert it
      // back to that same type.
      if (pPane) pManager->NotifyOwner(KTNotifyRClick, reinterpret_cast<LPARAM>(static_cast<CKTDockingPaneBase*>(pPane)));
      return TRUE;
    case WM_RBUTTONUP: {
      // The request lives on the stack and is valid only during the call. pPane is null when the
      // click was beside the tabs.
      DockingPaneMenuRequest request{};
      request.pPane = pPane;
      request.pContainer = this;
      CPoint ptScreen = pt;
      m_pWnd->ClientToScreen(&ptScreen);
      request.pt = ptScreen;
      pManager->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      return TRUE;
    }
  }
  return FALSE;
}

void CKTDockingPaneAutoHidePanel::ShowAutoHideWindow(CKTDockingPane* pPane, BOOL bSetFocus) {
  CKTDockingPaneTabbedContainer* pGroup = pPane ? pPane->GetTabbedContainer() : nullptr;
  if (!pGroup || pGroup->GetContainer() != this) return;
  // SlideOut turns a slide-in of this very pane round.
  SlideOut(pPane);
  // SlideOut may have been refused, so the focus moves only if this pane really is the one
  // showing.
  if (bSetFocus && m_pSlidOut == pGroup && pGroup->GetSelected() == pPane) pPane->SetFocus();
}

void CKTDockingPaneAutoHidePanel::CloseActiveWindow(BOOL) {
  // The argument has no effect; the group goes in at once or not at all.
  if (!m_bSlideInAutomatically || !m_pSlidOut) return;
  SlideIn();
}

void CKTDockingPaneAutoHidePanel::CloseAllActiveWindows() {
  for (int nSide = 0; nSide < kDockingSideCount; ++nSide)
    if (CKTDockingPaneAutoHidePanel* pPanel = GetLayout()->GetAutoHidePanel(nSide)) pPanel->CloseActiveWindow(FALSE);
}

// ---- Scrolling strips ----

void CKTDockingPaneAutoHidePanel::RepositionTabs(CRect rcStrip) {
  // Starts from a strip without buttons, so a strip that has become long enough loses them again.
  // The scroll offset is kept for now and corrected below.
  m_rcTabArea = rcStrip;
  m_bScrollButtons = FALSE;
  m_rcScrollButtons[0] = m_rcScrollButtons[1] = CRect(0, 0, 0, 0);
  m_nTotalLength = 0;
  std::vector<CRect> rects = GetPaintManager()->GetAutoHideTabRects(this, rcStrip, 0);
  const BOOL bVertical = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  const int nStart = bVertical ? rcStrip.top : rcStrip.left;
  const int nEnd = bVertical ? rcStrip.bottom : rcStrip.right;
  if (!rects.empty()) m_nTotalLength = (bVertical ? rects.back().bottom : rects.back().right) - nStart;
  // Once everything fits, or scrolling is turned off, an old offset would hide the first tabs, so
  // it goes back to 0.
  if (!GetDockingPaneManager()->m_bScrollableAutoHideStrips || m_nTotalLength <= nEnd - nStart) {
    m_nScrollOffset = 0;
    return;
  }
  // The two buttons at the far end; the tabs show before them.
  m_bScrollButtons = TRUE;
  for (int nButton = 0; nButton < 2; ++nButton) {
    // For a strip ending at 300, the buttons take 268 to 284 and 284 to 300, and the tabs end at
    // 268.
    int nFrom = nEnd - (2 - nButton) * kScrollButtonLength;
    m_rcScrollButtons[nButton] = bVertical ? CRect(rcStrip.left, nFrom, rcStrip.right, nFrom + kScrollButtonLength)
                                           : CRect(nFrom, rcStrip.top, nFrom + kScrollButtonLength, rcStrip.bottom);
  }
  // A strip shorter than both buttons leaves the tabs an empty area, not a negative one.
  const int nTabsEnd = std::max(nStart, nEnd - 2 * kScrollButtonLength);
  if (bVertical)
    m_rcTabArea.bottom = nTabsEnd;
  else
    m_rcTabArea.right = nTabsEnd;
  // Scrolled back as far as the last tab's end allows: no gap opens after it.
  const int nVisible = nTabsEnd - nStart;
  // With 268 visible, 400 in all and an offset of -180, the tabs would end at 220; the offset
  // becomes 268 - 400 = -132, and the last tab ends exactly at the buttons.
  if (m_nScrollOffset < 0 && m_nTotalLength + m_nScrollOffset < nVisible)
    m_nScrollOffset = std::min(0, nVisible - m_nTotalLength);
}

void CKTDockingPaneAutoHidePanel::Scroll(int nDirection) {
  if (!m_bScrollButtons || !m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  CRect rcStrip;
  m_pWnd->GetClientRect(&rcStrip);
  const BOOL bVertical = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  std::vector<CRect> rects = GetPaintManager()->GetAutoHideTabRects(this, rcStrip, 0);
  if (rects.empty()) return;
  // Tab positions are measured from the first tab, so an offset of 0 always stands for the first
  // tab, wherever the strip places it.
  const int nFirst = bVertical ? rects.front().top : rects.front().left;
  const int nVisible = bVertical ? m_rcTabArea.Height() : m_rcTabArea.Width();
  // The furthest the tabs may shift, the same bound RepositionTabs keeps.
  const int nLowest = std::min(0, nVisible - m_nTotalLength);
  int nOffset = m_nScrollOffset;
  if (nDirection > 0) {
    // The next tab's start comes to the strip's start.
    for (const CRect& rc : rects) {
      int nAt = (bVertical ? rc.top : rc.left) - nFirst;
      if (nAt > -m_nScrollOffset) {
        nOffset = -nAt;
        break;
      }
    }
    // With tabs at 0, 90 and 170, 400 in all and 268 visible, scrolling on from 0 gives -90, then
    // -170, which is held at -132.
    nOffset = std::max(nOffset, nLowest);
  } else {
    // Takes the last tab that starts before the current offset, since later matches overwrite
    // earlier ones. From -132 with tabs at 0, 90 and 170 that is 90, so the offset becomes -90;
    // with no such tab it is 0.
    nOffset = 0;
    for (const CRect& rc : rects) {
      int nAt = (bVertical ? rc.top : rc.left) - nFirst;
      if (nAt < -m_nScrollOffset) nOffset = -nAt;
    }
  }
  if (nOffset == m_nScrollOffset) return;
  m_nScrollOffset = nOffset;
  m_pWnd->Invalidate(FALSE);
}

// ---- Dragging over the strip ----

DROPEFFECT CKTDockingPaneAutoHidePanel::CPanelDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject,
                                                                       DWORD dwKeyState, CPoint point) {
  return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CKTDockingPaneAutoHidePanel::CPanelDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) {
  CKTTabPaintManager* pTabs = m_pPanel->GetPaintManager()->GetAutoHidePanelPaintManager();
  // Without a tab paint manager the mode is 0, and dragging over the tabs does nothing.
  const int nMode = pTabs ? pTabs->m_nDragOverSwitching : 0;
  if (nMode == 0) return DROPEFFECT_NONE;
  // After the wait is over, m_bElapsed stays set while the drag remains on tabs, so moving on to a
  // neighbouring tab switches at once.
  if (nMode == 1 || m_bElapsed) {
    CKTDockingPane* pPane = m_pPanel->HitTestTab(point);
    if (!pPane) {
      // Over no tab the rest starts again.
      m_bElapsed = FALSE;
      m_ptLast = CPoint(-1, -1);
      return DROPEFFECT_NONE;
    }
    CKTDockingPaneTabbedContainer* pOut = m_pPanel->GetSlidOut();
    // Drag-over calls keep coming while the mouse is held, so a pane already showing is not asked
    // for again.
    if (!(pOut && pOut == pPane->GetTabbedContainer() && pOut->GetSelected() == pPane))
      m_pPanel->ShowAutoHideWindow(pPane, FALSE);
    return DROPEFFECT_NONE;
  }
  // The point has to rest: each change starts the wait again.
  const DWORD dwNow = ::GetTickCount();
  if (point != m_ptLast) {
    m_ptLast = point;
    m_dwLastTime = dwNow;
    return DROPEFFECT_NONE;
  }
  // The unsigned difference stays right when the tick count wraps around to 0.
  if (dwNow - m_dwLastTime > kRestTime) {
    m_bElapsed = TRUE;
    // Calls itself once only: with m_bElapsed set, the branch above handles the call and returns.
    return OnDragOver(nullptr, nullptr, 0, point);
  }
  return DROPEFFECT_NONE;
}

void CKTDockingPaneAutoHidePanel::CPanelDropTarget::OnDragLeave(CWnd*) {
  // Forgets the rest so far, so the next drag over the strip has to wait its full time again.
  m_bElapsed = FALSE;
  m_dwLastTime = 0;
  m_ptLast = CPoint(-1, -1);
}
