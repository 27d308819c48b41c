// The customise drag tracker: its list of bars, its cursors and the drag
// loop. The loop reads every message itself:
//   WM_KEYDOWN     Escape cancels; Ctrl switches to copying; others are
//                  swallowed.  WM_KEYUP of Ctrl switches back to moving.
//   WM_MOUSEMOVE   the first one lets the control close its popups; then
//                  the point is tracked; a move without the left button
//                  ends the drag.
//   WM_LBUTTONUP   ends the drag.  WM_RBUTTONDOWN cancels.
//   anything else  is dispatched (it may destroy bars: a destroyed bar
//                  unregisters and so stops being the target).
#include "toolkit/commandbars/drag_tracker.h"

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/resource_manager.h"

// Runs the modal drag of a control over command bars during customising. Bars register in a list;
// Track takes the mouse capture and reads messages, and for each move finds the registered bar
// under the cursor and tells it of entering, hovering or leaving. At the end the current target,
// if there is one, is offered the drop and may change the effect that Track returns. m_pTarget
// links these steps: unregistering a bar clears it, and Drop and LeaveTarget clear it before they
// call the bar.
CommandBarDragTracker::CommandBarDragTracker(CKTCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {
  CKTResourceManager* pResources = GetResourceManager();
  m_hcurNoDrop = pResources->LoadCursor(KT_IDC_CUSTOMIZE_NODROP);
  m_hcurMove = pResources->LoadCursor(KT_IDC_CUSTOMIZE_MOVE);
  m_hcurCopy = pResources->LoadCursor(KT_IDC_CUSTOMIZE_COPY);
}

void CommandBarDragTracker::Register(CKTCommandBar* pCommandBar) {
  if (pCommandBar && !IsRegistered(pCommandBar)) m_arrBars.Add(pCommandBar);
}

void CommandBarDragTracker::Unregister(CKTCommandBar* pCommandBar) {
  // Walked from the end, so that removing an entry does not make the loop skip the one after it.
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i)
    if (m_arrBars[i] == pCommandBar) m_arrBars.RemoveAt(i);
  if (m_pTarget == pCommandBar) m_pTarget = nullptr;
}

BOOL CommandBarDragTracker::IsRegistered(const CKTCommandBar* pCommandBar) const {
  // Compares addresses only and never looks into the bar, so it can also be asked about a bar that
  // has since been destroyed.
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (m_arrBars[i] == pCommandBar) return TRUE;
  return FALSE;
}

// ---- The drag

namespace {

CPoint MessagePoint(const MSG& msg) {
  CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
  // Mouse messages carry client coordinates of their window; without a window the point is left as
  // it is.
  if (msg.hwnd) ::ClientToScreen(msg.hwnd, &pt);
  return pt;
}

CPoint ToClient(CKTCommandBar* pBar, CPoint ptScreen) {
  pBar->ScreenToClient(&ptScreen);
  return ptScreen;
}

}  // namespace

DROPEFFECT CommandBarDragTracker::Track(CKTControl* pControl, BOOL bForceCopyCursor) {
  if (!m_pCommandBars || !pControl) return KT_DRAG_CANCELLED;
  // The customise window takes the capture if it exists, otherwise the window the command bars sit
  // on.
  CWnd* pCapture = m_pCustomizeWnd && m_pCustomizeWnd->GetSafeHwnd() ? m_pCustomizeWnd : m_pCommandBars->GetSite();
  if (!pCapture || !pCapture->GetSafeHwnd()) return KT_DRAG_CANCELLED;
  pCapture->SetCapture();
  // SetCapture reports no failure, so the result is checked. Up to here no drag state has been
  // changed.
  if (::GetCapture() != pCapture->GetSafeHwnd()) return KT_DRAG_CANCELLED;

  CKTSelfReference holdControl(pControl);
  CKTSelfReference holdBars(m_pCommandBars);
  m_hWndCapture = pCapture->GetSafeHwnd();
  m_pDragControl = pControl;
  m_bForceCopyCursor = bForceCopyCursor;
  m_bMove = FALSE;
  m_pTarget = nullptr;
  ::GetCursorPos(&m_ptStart);

  // Stays cancelled until the first mouse move, so a plain click without movement reports a
  // cancelled drag.
  DROPEFFECT dropEffect = KT_DRAG_CANCELLED;
  CPoint ptLast = m_ptStart;  // where the last mouse message put the cursor
  BOOL bMoved = FALSE;
  BOOL bCancelled = FALSE;
  while (::GetCapture() == m_hWndCapture) {
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      bCancelled = TRUE;
      break;
    }
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) {
        bCancelled = TRUE;
        break;
      }
      if (msg.wParam == VK_CONTROL) {
        m_bMove = FALSE;
        UpdateCursor();
      }
      // Keys are not dispatched, so no window acts on them during the drag.
      continue;
    }
    if (msg.message == WM_KEYUP) {
      if (msg.wParam == VK_CONTROL) {
        m_bMove = TRUE;
        UpdateCursor();
      }
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      const CPoint pt = MessagePoint(msg);
      ptLast = pt;
      if (!bMoved) {
        bMoved = TRUE;
        OnFirstMove(pt);
      }
      // Taken from the message each time, which corrects the state if a Ctrl press or release was
      // missed.
      m_bMove = !(msg.wParam & MK_CONTROL);
      TrackPoint(pt);
      // From now on a release over no bar returns KT_DRAG_NONE instead of a cancel.
      dropEffect = KT_DRAG_NONE;
      // The button was released without the loop seeing it. The point has been tracked already, so
      // a target found there still gets the drop.
      if (!(msg.wParam & MK_LBUTTON)) break;
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      ptLast = MessagePoint(msg);
      break;
    }
    if (msg.message == WM_RBUTTONDOWN) {
      bCancelled = TRUE;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // The loop also ends when the capture went elsewhere.
  if (!bCancelled && ::GetCapture() != m_hWndCapture) bCancelled = TRUE;

  if (bCancelled)
    dropEffect = KT_DRAG_CANCELLED;
  else if (m_pTarget)
    dropEffect = Drop(m_bMove ? KT_DRAG_MOVED : KT_DRAG_COPIED, ptLast);
  // Tells the target of a cancelled drag to clear its feedback. After a drop m_pTarget is already
  // null and nothing is sent.
  LeaveTarget();
  if (::GetCapture() == m_hWndCapture) ::ReleaseCapture();
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  m_hWndCapture = nullptr;
  m_pDragControl = nullptr;
  return dropEffect;
}

DROPEFFECT CommandBarDragTracker::Drop(DROPEFFECT dropEffect, CPoint ptCursor) {
  CKTCommandBar* pTarget = m_pTarget;
  // Cleared before the call, so the bar that takes the drop gets no leave call afterwards.
  m_pTarget = nullptr;
  CKTSelfReference hold(pTarget);
  // The bar may change the effect through the pointer, and the changed value is returned. Both
  // points are in the target's client coordinates, so the start point may be negative or lie
  // outside it.
  pTarget->OnCustomizeDrop(m_pDragControl, &dropEffect, ToClient(pTarget, ptCursor), ToClient(pTarget, m_ptStart));
  return dropEffect;
}

void CommandBarDragTracker::OnFirstMove(CPoint ptScreen) {
  CKTCommandBar* pParent = m_pDragControl->GetParent();
  if (!pParent || !pParent->GetSafeHwnd()) return;
  DROPEFFECT dropEffect = KT_DRAG_CANCELLED;
  // Called on the dragged control itself, with the point relative to its own bar. The effect it
  // sets is not used.
  m_pDragControl->OnCustomizeDragOver(m_pDragControl, ToClient(pParent, ptScreen), &dropEffect);
}

CKTCommandBar* CommandBarDragTracker::FindBarAt(CPoint ptScreen) const {
  const HWND hWndUnder = ::WindowFromPoint(ptScreen);
  // Searched from the end, so of two bars that both match, the one registered later wins.
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i) {
    CKTCommandBar* pBar = m_arrBars[i];
    const HWND hWnd = pBar->GetSafeHwnd();
    if (!hWnd || !pBar->IsVisible()) continue;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    if (!rc.PtInRect(ptScreen)) continue;
    // Being inside the rectangle is not enough: the topmost window at the point must be the bar or
    // a child of it, so a bar covered by another window is not hit.
    if (hWndUnder == hWnd || ::IsChild(hWnd, hWndUnder)) return pBar;
  }
  return nullptr;
}

void CommandBarDragTracker::TrackPoint(CPoint ptScreen) {
  CKTCommandBar* pCandidate = FindBarAt(ptScreen);
  if (pCandidate && pCandidate == m_pTarget) {
    pCandidate->OnCustomizeDragOver(m_pDragControl, ToClient(pCandidate, ptScreen));
  } else {
    // The old bar is told to leave before the new one is entered, so at most one bar is the target
    // at a time.
    LeaveTarget();
    // The enter call may destroy or unregister the bar, so it becomes the target only if it
    // accepted and is still in the list. The order of the tests matters.
    if (pCandidate && pCandidate->OnCustomizeDragEnter(m_pDragControl, ToClient(pCandidate, ptScreen)) != 0 &&
        IsRegistered(pCandidate))
      m_pTarget = pCandidate;
  }
  UpdateCursor();
}

void CommandBarDragTracker::LeaveTarget() {
  CKTCommandBar* pTarget = m_pTarget;
  // Cleared first, so that code run by the leave call finds no target and the bar is not told
  // twice.
  m_pTarget = nullptr;
  if (pTarget) pTarget->OnCustomizeDragLeave();
}

void CommandBarDragTracker::UpdateCursor() {
  // m_bForceCopyCursor changes only the picture; the effect offered in the drop depends on m_bMove
  // alone.
  if (!m_pTarget)
    ::SetCursor(m_hcurNoDrop);
  else
    ::SetCursor(!m_bMove || m_bForceCopyCursor ? m_hcurCopy : m_hcurMove);
}
