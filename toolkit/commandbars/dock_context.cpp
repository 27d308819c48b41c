// The dock context's drag and stretch loops and their steps.
#include "toolkit/commandbars/dock_context.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/monitor_helper.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// Dock flags of a bar: one bit per side in position order, then floating.
constexpr DWORD kDockSideFlags = 0x0F;
constexpr DWORD kFloatFlag = 0x10;

// Positions outside the four sides, floating among them, give 0, so the flag test in Move fails
// for them. The range check also keeps the shift count valid. Position 2 gives 1 << 2 = 0x04.
DWORD SideFlag(int nPosition) { return nPosition >= ktBarTop && nPosition <= ktBarRight ? 1u << nPosition : 0; }

}  // namespace

void AdjustRectToPoint(CRect& rc, CPoint pt) {
  // Each axis moves by the smallest distance that brings the point to the nearest edge, or by 0 if
  // it is already between the edges; the size never changes. For (100, 100, 300, 130) and the
  // point (350, 110), dx is 50 and dy is 0, giving (150, 100, 350, 130).
  const int dx = pt.x < rc.left ? pt.x - rc.left : pt.x > rc.right ? pt.x - rc.right : 0;
  const int dy = pt.y < rc.top ? pt.y - rc.top : pt.y > rc.bottom ? pt.y - rc.bottom : 0;
  rc.OffsetRect(dx, dy);
}

// ---- Drag and stretch

void CKTDockContext::StartDrag(int x, int y) {
  // Read before the loop, because Move may dock the bar several times on the way and these records
  // would then describe a dock bar that was only passed.
  const CRect rcMRUDock = m_pBar->GetMRUDockRect();
  const int nMRUDockPosition = m_pBar->GetMRUDockPosition();
  const BOOL bWasFloating = m_pBar->GetPosition() == ktBarFloating;

  m_nHitTest = kHitMove;
  m_ptLast = CPoint(x, y);
  CRect rc;
  m_pBar->GetWindowRect(&rc);
  AdjustRectToPoint(rc, m_ptLast);
  // Both rectangles start equal and shift by the same steps, but they part later: m_rcFrame gets
  // the floating size when the bar leaves a dock, and m_rcDock is read again after a docking.
  m_rcDock = m_rcFrame = rc;
  ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));

  CKTMouseManager* pMouse = GetThreadMouseManager();
  // Each return in Track leads back here, so the unlock is reached whichever way the drag ends.
  pMouse->LockMouseMove();
  Track();
  pMouse->UnlockMouseMove();

  if (m_pBar->GetPosition() == ktBarFloating) {
    m_pBar->SetMRUFloatPoint(m_rcFrame.TopLeft());
    if (!bWasFloating) {
      // Dock bars passed on the way leave no trace.
      m_pBar->SetMRUDockRect(rcMRUDock);
      m_pBar->SetMRUDockPosition(nMRUDockPosition);
    }
  }
}

void CKTDockContext::StartResize(int nHitTest, int x, int y) {
  m_nHitTest = nHitTest;
  m_ptLast = CPoint(x, y);
  m_pBar->GetWindowRect(&m_rcFrame);
  Track();
  // The loop dispatches other messages, so the window may be gone by now; there is then no
  // rectangle to record.
  if (!m_pBar->GetSafeHwnd()) return;
  // Read again because m_rcFrame followed the cursor during the stretch, while the window took the
  // size its layout allowed.
  m_pBar->GetWindowRect(&m_rcFrame);
  if (m_pBar->GetPosition() == ktBarFloating) m_pBar->SetMRUFloatPoint(m_rcFrame.TopLeft());
  m_pBar->SetMRUWidth(m_rcFrame.Width());
}

void CKTDockContext::Track() {
  // A capture already held by a window of this thread means another mouse operation is running, so
  // no loop is started.
  if (::GetCapture() || !m_pBar->GetSafeHwnd()) return;
  CKTCommandBars* pCommandBars = m_pBar->GetCommandBars();
  if (!pCommandBars) return;
  CKTSelfReference holdBar(m_pBar);
  CKTSelfReference holdBars(pCommandBars);
  m_pBar->SetCapture();
  // A start value far from ordinary screen positions, so that the first mouse move counts as a new
  // point.
  CPoint ptLastMove(-32768, -32768);
  // Tested anew for each message: the loop ends when the bar's window is destroyed or another
  // window takes the capture.
  while (m_pBar->GetSafeHwnd() && ::GetCapture() == m_pBar->GetSafeHwnd()) {
    MSG msg;
    // GetMessage returns 0 for WM_QUIT. The quit is posted again so that the outer message loop
    // sees it too.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN) {
      // Escape ends the loop just as a release does. Steps already made stay, since each one is
      // applied to the bar at once.
      if (msg.wParam == VK_ESCAPE) break;
      // The continue skips the flush at the end of the loop, so it is done here.
      pCommandBars->FlushDelayedLayout();
      continue;  // other keys are swallowed
    }
    if (msg.message == WM_MOUSEMOVE) {
      // The halves of lParam are signed: left of or above the client area they are negative.
      // 0xFFF6 must read as -10, not 65526.
      CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
      ::ClientToScreen(msg.hwnd, &pt);
      // Windows can send a mouse move although the cursor has not moved. Such a message is
      // dispatched as usual and causes no drag step.
      if (pt == ptLastMove) {
        ::DispatchMessageA(&msg);
      } else {
        ptLastMove = pt;
        // kHitMove is 1, the value of HTCLIENT, so it cannot be mistaken for a border code, HTLEFT
        // to HTBOTTOMRIGHT being 10 to 17.
        if (m_nHitTest == kHitMove)
          Move(pt.x, pt.y);
        else if (m_pBar->IsDialogBar())
          StretchDialogBar(pt.x, pt.y);
        else
          StretchToolBar(pt.x, pt.y);
      }
    } else {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    // This loop stands in for the application's own, so layout put off during a step is carried
    // out here before the next message.
    pCommandBars->FlushDelayedLayout();
  }
  // Released only if the bar still has it; a capture taken by another window is left alone.
  if (::GetCapture() == m_pBar->GetSafeHwnd()) ::ReleaseCapture();
  pCommandBars->GetCommandBarsOptions()->bDirty = TRUE;
}

void CKTDockContext::Move(int x, int y) {
  CKTCommandBars* pCommandBars = m_pBar->GetCommandBars();
  if (!pCommandBars) return;
  const CPoint pt(x, y);
  // The rectangles move by the step since the last point, not to the cursor, which keeps the grip
  // place under it. From (200, 150) to (210, 145) the shift is (10, -5).
  m_rcFrame.OffsetRect(pt - m_ptLast);
  m_rcDock.OffsetRect(pt - m_ptLast);
  const DWORD dwFlags = m_pBar->GetFlags();
  CKTDockBar* pBefore = m_pBar->GetDockBar();
  const BOOL bWasFloating = m_pBar->GetPosition() == ktBarFloating;
  CKTDockBar* pDockBar = pCommandBars->CanDock(pt, pBefore);
  // A dock bar on a side the bar's flags do not allow counts as none, and the bar floats if it
  // may. If it may not float either, it stays where it is while the tracked rectangles still
  // follow the cursor.
  if (pDockBar && (dwFlags & SideFlag(pDockBar->GetPosition()))) {
    pCommandBars->DockCommandBar(m_pBar, m_rcDock, pDockBar);
    // Only a change of dock bar forces the layout at once. The bar's rectangle is then read back
    // so that further steps start from where it really landed.
    if (pDockBar != pBefore || bWasFloating) {
      pCommandBars->RecalcFrameLayout(FALSE);
      m_pBar->GetWindowRect(&m_rcDock);
    }
  } else if (dwFlags & kFloatFlag) {
    // First step off a dock: the floating layout may be narrower, so the frame is shifted back
    // under the cursor. With top left (100, 100), size 200 x 60 and the cursor at (450, 110), it
    // becomes (250, 100, 450, 160).
    if (!bWasFloating) {
      pCommandBars->FloatCommandBar(m_pBar);
      const CSize size = m_pBar->CalcDynamicLayout(0, kFloatLayout);
      m_rcFrame = CRect(m_rcFrame.TopLeft(), size);
      AdjustRectToPoint(m_rcFrame, pt);
    }
    // The clip changes the tracked rectangle itself, so the next step goes on from the clipped
    // place.
    ClipToWorkArea(m_rcFrame);
    m_pBar->MoveWindow(m_rcFrame, TRUE);
  }
  m_ptLast = pt;
}

void CKTDockContext::ClipToWorkArea(CRect& rc) const {
  const CRect rcWork = GetMonitorHelper()->GetWorkArea();
  // The rectangle is only shifted, never resized. With a work area ending at 1040, the top may be
  // at most 1030, so a top of 1035 moves up by 5.
  if (rc.top > rcWork.bottom - kKeepInWorkArea) rc.OffsetRect(0, rcWork.bottom - kKeepInWorkArea - rc.top);
  if (rc.bottom < rcWork.top + kKeepInWorkArea) rc.OffsetRect(0, rcWork.top + kKeepInWorkArea - rc.bottom);
  if (rc.left > rcWork.right - kKeepInWorkArea) rc.OffsetRect(rcWork.right - kKeepInWorkArea - rc.left, 0);
  if (rc.right < rcWork.left + kKeepInWorkArea) rc.OffsetRect(rcWork.left + kKeepInWorkArea - rc.right, 0);
}

void CKTDockContext::StretchToolBar(int x, int y) {
  // m_rcFrame takes every step unrounded and is not set back to the size the layout chose. Small
  // steps therefore add up, ten moves of 3 pixels to 30, until the layout yields another size.
  const int dx = x - m_ptLast.x, dy = y - m_ptLast.y;
  int nLength = 0;
  DWORD dwMode = kHeightLayout;
  switch (m_nHitTest) {
    case HTLEFT:
      m_rcFrame.left += dx;
      nLength = m_rcFrame.Width();
      dwMode = kWidthLayout;
      break;
    case HTRIGHT:
      m_rcFrame.right += dx;
      nLength = m_rcFrame.Width();
      dwMode = kWidthLayout;
      break;
    case HTTOP:
      m_rcFrame.top += dy;
      nLength = m_rcFrame.Height();
      break;
    default:
      m_rcFrame.bottom += dy;
      nLength = m_rcFrame.Height();
      break;
  }
  // An edge dragged past the opposite one makes the length negative; the layout is asked for 0
  // instead.
  const CSize size = m_pBar->CalcDynamicLayout(nLength < 0 ? 0 : nLength, dwMode);
  CRect rc;
  m_pBar->GetWindowRect(&rc);
  if (rc.Size() != size) {
    // The edge opposite the dragged one stays in place. For HTLEFT, a window (100, 100, 300, 160)
    // and a new size of 150 x 90 give left 150 and bottom 190.
    switch (m_nHitTest) {
      case HTRIGHT:
      case HTBOTTOM:
        rc.right = rc.left + size.cx;
        rc.bottom = rc.top + size.cy;
        break;
      case HTLEFT:
        rc.left = rc.right - size.cx;
        rc.bottom = rc.top + size.cy;
        break;
      case HTTOP:
        rc.top = rc.bottom - size.cy;
        rc.right = rc.left + size.cx;
        break;
      default:
        break;
    }
    const CRect rcWork = GetMonitorHelper()->GetWorkArea(m_pBar);
    CRect rcMeet;
    // Only a window wholly off the work area is brought back, flush with the side it had passed.
    // One 150 wide beyond a right edge at 1920 ends with its left at 1770.
    if (!rcMeet.IntersectRect(rc, rcWork)) {
      if (rc.right <= rcWork.left) rc.OffsetRect(rcWork.left - rc.left, 0);
      else if (rc.left >= rcWork.right) rc.OffsetRect(rcWork.right - rc.right, 0);
      if (rc.bottom <= rcWork.top) rc.OffsetRect(0, rcWork.top - rc.top);
      else if (rc.top >= rcWork.bottom) rc.OffsetRect(0, rcWork.bottom - rc.bottom);
    }
    m_pBar->MoveWindow(rc, TRUE);
    m_pBar->Redraw(nullptr, TRUE);
  }
  // Updated even when the size stayed the same, because m_rcFrame has already taken this step and
  // would otherwise take it twice.
  m_ptLast = CPoint(x, y);
}

void CKTDockContext::StretchDialogBar(int x, int y) {
  const int dx = x - m_ptLast.x, dy = y - m_ptLast.y;
  switch (m_nHitTest) {
    case HTLEFT:
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
      m_rcFrame.left += dx;
      break;
    case HTRIGHT:
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
      m_rcFrame.right += dx;
      break;
    default:
      break;
  }
  // A second switch, because a corner code moves one edge in each: HTTOPLEFT changes left above
  // and top here.
  switch (m_nHitTest) {
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
      m_rcFrame.top += dy;
      break;
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      m_rcFrame.bottom += dy;
      break;
    default:
      break;
  }
  CRect rc;
  m_pBar->GetWindowRect(&rc);
  if (m_rcFrame.Size() != rc.Size()) {
    // A frame wholly off the work area is not taken.
    const CRect rcWork = GetMonitorHelper()->GetWorkArea(m_pBar);
    CRect rcMeet;
    // A refused frame is still kept in m_rcFrame, so the bar catches up once the cursor brings the
    // frame back.
    if (rcMeet.IntersectRect(m_rcFrame, rcWork)) {
      m_pBar->MoveResize(m_rcFrame, m_nHitTest);
      m_pBar->Redraw(nullptr, TRUE);
    }
  }
  m_ptLast = CPoint(x, y);
}

// ---- Double clicks

BOOL CKTDockContext::ToggleDocking() {
  CKTCommandBars* pCommandBars = m_pBar->GetCommandBars();
  if (!pCommandBars) return FALSE;
  const DWORD dwFlags = m_pBar->GetFlags();
  if (m_pBar->GetPosition() == ktBarFloating) {
    // A bar with no side allowed cannot be docked, so the double click does nothing.
    if (!(dwFlags & kDockSideFlags)) return FALSE;
    CRect rc = m_pBar->GetMRUDockRect();
    const int nPosition = m_pBar->GetMRUDockPosition();
    CKTDockBar* pDockBar = nPosition >= ktBarTop && nPosition <= ktBarRight ? pCommandBars->GetDockBar(nPosition)
                                                                             : nullptr;
    // The remembered dock rectangle is in the dock bar's client coordinates, while docking works
    // with screen ones, as in Move.
    if (pDockBar) pDockBar->ClientToScreen(&rc);
    pCommandBars->DockCommandBar(m_pBar, rc, pDockBar);
    pCommandBars->RecalcFrameLayout(FALSE);
  } else {
    // The double-click option governs only floating; docking a floating bar again does not ask for
    // it.
    if (!(dwFlags & kFloatFlag) || !pCommandBars->GetCommandBarsOptions()->DblClickFloat) return FALSE;
    CPoint pt = m_pBar->GetMRUFloatPoint();
    // A remembered point with a coordinate below 1, such as (0, 0), counts as not set. The corner
    // of the last dock rectangle is used instead, converted from the parent's client coordinates.
    if (pt.x < 1 || pt.y < 1) {
      pt = m_pBar->GetMRUDockRect().TopLeft();
      if (CWnd* pParent = m_pBar->GetParent()) pParent->ClientToScreen(&pt);
    }
    pCommandBars->FloatCommandBar(m_pBar);
    const CSize size = m_pBar->CalcDynamicLayout(0, kFloatLayout);
    m_pBar->MoveWindow(CRect(pt, size), TRUE);
  }
  pCommandBars->GetCommandBarsOptions()->bDirty = TRUE;
  return TRUE;
}
