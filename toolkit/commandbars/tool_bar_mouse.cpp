// The toolbar's window messages. A floating toolbar is a popup window with
// a caption strip and 3-pixel sizing borders; it never activates, and it
// follows its frame's activation (WM_FLOATSTATUS). A docked one shows the
// move cursor over its gripper. Drags, stretches and double clicks go to
// the dock context; clicks on controls go to the command bar.
#include "toolkit/commandbars/tool_bar_internal.h"
#include "toolkit/commandbars/dock_context.h"
#include "toolkit/themes/paint_manager.h"

// The handlers split input by what lies under the point and by m_nPosition. OnNcHitTest turns the
// border of a floating bar into sizing codes, which Windows hands back to OnNcLButtonDown to start
// a resize. In the client area a hit on a control goes to the base class, and other presses go to
// m_pDockContext, which may be null. OnMouseActivate and OnNcActivate keep a floating bar from
// taking activation. OnNcCreate sends the bar its first WM_FLOATSTATUS, and OnFloatStatus then
// shows or hides it along with its frame.
BEGIN_MESSAGE_MAP(CKTToolBar, CKTCommandBar)
  ON_WM_SETCURSOR()
  ON_WM_RBUTTONDOWN()
  ON_WM_NCCREATE()
  ON_WM_NCACTIVATE()
  ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
  ON_WM_MOUSEACTIVATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// A range test, so it relies on the docked positions being numbered consecutively from ktBarTop to
// ktBarRight.
BOOL IsDocked(int nPosition) { return nPosition >= ktBarTop && nPosition <= ktBarRight; }

}  // namespace

// The result is in client coordinates. An empty rectangle means there is no gripper to drag, and
// OnSetCursor tests for that.
CRect CKTToolBar::GetGripperRect() {
  CRect rc(0, 0, 0, 0);
  if (!IsDocked(m_nPosition) || !IsGripperVisible() || !m_pDockContext || !(m_dwFlags & kKTToolBarDragFlags))
    return rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  CKTPaintManager* pPaintManager = GetPaintManager();
  CSize szGripper = pPaintManager->DrawCommandBarGripper(&dc, this, FALSE);
  CRect rcBorders = pPaintManager->GetCommandBarBorders(this);
  if (IsDialogBar()) {
    // The 3 added on the left is taken off again on the right, so only the left edge moves. With a
    // left border of 2 and a gripper 7 wide, the rectangle runs from 3 to 9, where a horizontal
    // bar has 0 to 9.
    rc.left += 3;
    rc.right = rc.left + rcBorders.left + szGripper.cx - 3;
    rc.bottom = rc.top + rcBorders.top + szGripper.cy;
  } else if (m_nPosition == ktBarLeft || m_nPosition == ktBarRight) {
    // On a vertical bar the gripper lies across the top, so the full client width is kept and only
    // the height is cut.
    rc.bottom = rc.top + rcBorders.top + szGripper.cy;
  } else {
    rc.right = rc.left + rcBorders.left + szGripper.cx;
  }
  return rc;
}

BOOL CKTToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CRect rcGripper = GetGripperRect();
  if (!rcGripper.IsRectEmpty()) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (rcGripper.PtInRect(point)) {
      ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
      // TRUE ends the processing of WM_SETCURSOR; going on to the base class could replace the
      // cursor just set.
      return TRUE;
    }
  }
  return CKTCommandBar::OnSetCursor(pWnd, nHitTest, message);
}

void CKTToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  // OnMouseActivate refuses activation for a floating bar, so a click does not raise the window by
  // itself and it is raised here.
  if (m_nPosition == ktBarFloating)
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HitTestIndex(point) != -1) {
    CKTCommandBar::OnLButtonDown(nFlags, point);
    return;
  }
  // Popups close on any press beside the controls, even when the bar cannot be dragged.
  CKTCommandBars::ClosePopups(GetCommandBars());
  if (m_pDockContext && (m_dwFlags & kKTToolBarDragFlags)) {
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    m_pDockContext->StartDrag(ptScreen.x, ptScreen.y);
  }
}

void CKTToolBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (HitTestIndex(point) != -1) {
    CKTCommandBar::OnLButtonDblClk(nFlags, point);
    return;
  }
  if (!m_pDockContext) return;
  CKTSelfReference hold(this);
  m_pDockContext->ToggleDocking();
}

void CKTToolBar::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  CKTControl* pControl = GetControl(HitTestIndex(point));
  // The control under the cursor is asked first, and a nonzero answer suppresses the context menu.
  if (pControl && pControl->OnRButtonDown(point)) return;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  if (pCommandBars->IsCustomizeMode()) {
    CKTCommandBar::OnRButtonDown(nFlags, point);
    return;
  }
  // Tracking and selection end, and the bar is redrawn, before the menu opens.
  SetTrackingMode(0, TRUE, FALSE);
  SetSelected(-1, 0);
  Redraw(nullptr, TRUE);
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  pCommandBars->ContextMenu(this, ptScreen);
}

// The point is in screen coordinates, like the window rectangle. With a border of 3, a window from
// (100,100) to (300,200) has an inner rectangle from (103,103) to (297,197). The rows are tested
// before the columns, so a corner point such as (101,101) gives HTTOP, while (101,150) gives
// HTLEFT.
LRESULT CKTToolBar::OnNcHitTest(CPoint point) {
  if (m_nPosition != ktBarFloating || m_nType == ktBarTypePopup) return CKTCommandBar::OnNcHitTest(point);
  CRect rc;
  GetWindowRect(&rc);
  CRect rcInner = rc;
  rcInner.DeflateRect(kKTFloatingBorder, kKTFloatingBorder);
  if (rcInner.PtInRect(point)) return CKTCommandBar::OnNcHitTest(point);
  if (point.y < rcInner.top) return HTTOP;
  if (point.y >= rcInner.bottom) return HTBOTTOM;
  if (point.x < rcInner.left) return HTLEFT;
  return HTRIGHT;
}

void CKTToolBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The eight sizing codes are consecutive, from HTLEFT to HTBOTTOMRIGHT, so one range test covers
  // edges and corners.
  if (m_pDockContext && nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) {
    // The frame is activated in place of the bar, which is then raised with SWP_NOACTIVATE.
    if (CWnd* pTop = GetTopLevelParent()) pTop->SetActiveWindow();
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CKTCommandBars::ClosePopups(GetCommandBars());
    CKTSelfReference hold(this);
    m_pDockContext->StartResize(static_cast<int>(nHitTest), point.x, point.y);
    return;
  }
  CKTCommandBar::OnNcLButtonDown(nHitTest, point);
}

int CKTToolBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // MA_NOACTIVATE still delivers the click, so the controls work without the bar becoming active.
  if (m_nPosition == ktBarFloating || IsCustomizeMode()) return MA_NOACTIVATE;
  CWnd* pTop = GetTopLevelParent();
  HWND hWndFocus = ::GetFocus();
  if (pTop && pTop->GetSafeHwnd() == ::GetActiveWindow() && hWndFocus) {
    // While the focus is inside a mini frame, a click on a docked bar must not take activation
    // from it. GetParent returns the owner of a popup window, so the walk also passes through
    // floating frames.
    for (HWND hWnd = hWndFocus; hWnd; hWnd = ::GetParent(hWnd)) {
      CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
      if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) return MA_NOACTIVATE;
    }
  }
  return CKTCommandBar::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// Activation is answered without Default, so the system does not paint an active caption.
// Deactivation needs Default's result, because FALSE there would block the change of active
// window.
BOOL CKTToolBar::OnNcActivate(BOOL bActive) {
  if (bActive) return FALSE;
  return static_cast<BOOL>(Default());
}

BOOL CKTToolBar::OnNcCreate(LPCREATESTRUCT) {
  if (!Default()) return FALSE;
  if (GetStyle() & MFS_SYNCACTIVE) {
    CWnd* pParent = GetTopLevelParent();
    if (!pParent) return FALSE;
    HWND hWndActive = pParent->GetSafeHwnd();
    // A nonzero answer means the parent itself follows another window's activation, so its last
    // active popup is compared with the foreground window instead.
    if (pParent->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE)) hWndActive = ::GetLastActivePopup(hWndActive);
    SendMessage(WM_FLOATSTATUS, hWndActive == ::GetForegroundWindow() ? FS_ACTIVATE : FS_DEACTIVATE);
  }
  return TRUE;
}

LRESULT CKTToolBar::OnFloatStatus(WPARAM wParam, LPARAM) {
  // This is a query about the style, answered without changing any state.
  if (wParam & FS_SYNCACTIVE) return (GetStyle() & MFS_SYNCACTIVE) != 0;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (m_nPosition == ktBarFloating && m_bVisible &&
      (!pCommandBars || pCommandBars->GetCommandBarsOptions()->SyncFloatingBars)) {
    CWnd* pTop = GetTopLevelParent();
    const BOOL bTopActive = pTop && pTop->GetSafeHwnd() == ::GetActiveWindow();
    // A deactivation message does not hide the bar while its top-level window is still the active
    // one.
    if ((wParam & FS_DEACTIVATE) && !bTopActive) ShowWindow(SW_HIDE);
    if ((wParam & FS_ACTIVATE) && !IsWindowVisible() && bTopActive) {
      HWND hWndForeground = ::GetForegroundWindow();
      // SW_SHOWNA shows the bar without activating it, and only while the foreground window is
      // visible and not minimized.
      if (hWndForeground && ::IsWindowVisible(hWndForeground) && !::IsIconic(hWndForeground)) ShowWindow(SW_SHOWNA);
    }
  }
  const UINT kFlags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  // If both bits of a pair are set, FS_SHOW wins over FS_HIDE, and below FS_ENABLE wins over
  // FS_DISABLE.
  if (wParam & (FS_SHOW | FS_HIDE))
    SetWindowPos(nullptr, 0, 0, 0, 0, kFlags | ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  if (wParam & (FS_ENABLE | FS_DISABLE)) EnableWindow((wParam & FS_ENABLE) != 0);
  return 0;
}

void CKTToolBar::OnSetFocus(CWnd* pOldWnd) {
  CKTCommandBar::OnSetFocus(pOldWnd);
  // Only the first window to lose the focus is remembered; later focus changes must not overwrite
  // it while the handle is set.
  if (!m_hWndLostFocus && pOldWnd) m_hWndLostFocus = pOldWnd->GetSafeHwnd();
  if (!m_pDockContext) SetTrackingMode(TRUE, TRUE, TRUE);
}

void CKTToolBar::OnClose() {
  // The system close of a floating toolbar never destroys it.
}

int CKTToolBar::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  // Without a dock context, Tab leaves the bar for the parent's next tab stop, or the previous one
  // with Shift. The key counts as handled even when no such window is found.
  if (!m_pDockContext && nChar == VK_TAB && m_hWnd) {
    if (HWND hWndParent = ::GetParent(m_hWnd)) {
      const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
      CKTSelfReference hold(this);
      SetTrackingMode(0, TRUE, FALSE);
      if (HWND hWndNext = ::GetNextDlgTabItem(hWndParent, m_hWnd, bShift)) ::SetFocus(hWndNext);
      return 1;
    }
  }
  return CKTCommandBar::OnKeyboardHookKeyDown(nChar, lParam);
}
