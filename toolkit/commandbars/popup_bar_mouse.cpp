// The popup bar's window messages and timers, its scroll arrows, and the
// two loops it runs with the mouse captured: dragging the tear-off gripper
// out into a floating toolbar, and resizing a gallery by its gripper. Both
// loops post a WM_QUIT they take back to the queue and end.
#include <algorithm>

#include "toolkit/commandbars/popup_bar_internal.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/themes/paint_manager.h"


// ---- Scroll areas

void CKTPopupBar::ScrollArea::OnMouseMove(CKTPopupBar* pBar, CPoint point) {
  if (!rc.IsRectEmpty() && rc.PtInRect(point)) {
    // The timer is started only once per stay. Setting it again on every move would restart its
    // period, and a moving mouse would hold up the scrolling.
    if (!nTimer) nTimer = pBar->SetTimer(nTimerId, kKTScrollPeriod, nullptr);
    pBar->SetPopupControl(-1, FALSE);
  } else {
    Stop(pBar);
  }
}

// The mark is cleared even when the window is gone, so that the next stay over the arrow starts a
// new timer.
void CKTPopupBar::ScrollArea::Stop(CKTPopupBar* pBar) {
  if (!nTimer) return;
  if (pBar->GetSafeHwnd()) pBar->KillTimer(nTimerId);
  nTimer = 0;
}

// ---- Activation

int CKTPopupBar::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

BOOL CKTPopupBar::OnNcActivate(BOOL bActive) {
  // The default handling is left out for activation, so the frame is not painted as active. For
  // deactivation the default answer is passed on, because there the system looks at the result.
  if (bActive) return FALSE;
  return static_cast<BOOL>(Default());
}

BOOL CKTPopupBar::OnNcCreate(LPCREATESTRUCT) {
  if (!Default()) return FALSE;
  if (GetStyle() & MFS_SYNCACTIVE) {
    CWnd* pParent = GetTopLevelParent();
    if (!pParent) return FALSE;
    HWND hWndActive = pParent->GetSafeHwnd();
    // A parent that takes part in synchronised activation counts as active also when one of its
    // popups is in front, so its last active popup is compared with the foreground window.
    if (pParent->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE)) hWndActive = ::GetLastActivePopup(hWndActive);
    SendMessage(WM_FLOATSTATUS, hWndActive == ::GetForegroundWindow() ? FS_ACTIVATE : FS_DEACTIVATE);
  }
  return TRUE;
}

LRESULT CKTPopupBar::OnFloatStatus(WPARAM wParam, LPARAM) {
  // Answers only the question whether this window takes part in synchronised activation; other
  // status messages get 0.
  return (wParam & FS_SYNCACTIVE) && (GetStyle() & MFS_SYNCACTIVE);
}

// ---- Mouse

void CKTPopupBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_lockDepth > 0) return;
  CKTSelfReference hold(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.PtInRect(point) && m_pControlPopup) {
    // On its way into the popup the mouse may have crossed other items of the parent, so the owner
    // is selected there again.
    if (CKTCommandBar* pParent = m_pControlPopup->GetParent()) pParent->SetSelected(m_pControlPopup->GetIndex(), 0);
  }
  // Changing the selection in the parent can close this popup, so the window is checked before it
  // is used further.
  if (!m_hWnd) return;
  m_scrollBottom.OnMouseMove(this, point);
  m_scrollTop.OnMouseMove(this, point);
  // A move over the gripper only starts the timer, which then lights it. The timer is needed
  // because a cursor that leaves the window sends no more moves here, and the gripper would stay
  // lit.
  if (m_bTearOffPopup && GetControlCount() > 0 && !IsCustomizeMode() && !m_bTearOffHot &&
      m_rcTearOffGripper.PtInRect(point) && !m_nTearOffTimer) {
    SetSelected(-1, 0);
    SetPopupControl(-1, FALSE);
    m_nTearOffTimer = SetTimer(KT_TIMER_TEAROFF, kKTTearOffPeriod, nullptr);
  }
  CKTCommandBar::OnMouseMove(nFlags, point);
}

void CKTPopupBar::OnLButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  CKTMouseManager* pMouseManager = CKTCommandBars::GetMouseManager(GetCommandBars());
  if (m_bTearOffPopup && GetControlCount() > 0 && !IsCustomizeMode() && m_rcTearOffGripper.PtInRect(point)) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    pMouseManager->LockMouseMove();
    // While this is set, OnTimer does not put the gripper's light out, although the cursor is
    // somewhere else during the drag.
    m_bTearOffDragging = TRUE;
    TrackTearOff();
    m_bTearOffDragging = FALSE;
    pMouseManager->UnlockMouseMove();
    pMouseManager->ForceMouseMove();
    // The loop has already taken the button release, so the base class must not see the press on
    // its own.
    return;
  }
  if (IsResizeGripperHit(point)) {
    pMouseManager->LockMouseMove();
    TrackResize();
    pMouseManager->UnlockMouseMove();
    pMouseManager->ForceMouseMove();
    return;
  }
  CKTCommandBar::OnLButtonDown(nFlags, point);
}

BOOL CKTPopupBar::IsResizeGripperHit(CPoint point) const {
  if (!m_nResizeMode || m_rcResizeGripper.IsRectEmpty() || !m_rcResizeGripper.PtInRect(point)) return FALSE;
  if (m_nResizeMode == 2) return TRUE;
  // When the width can change too, only a square at the right end of the strip reacts, its side
  // equal to the strip's height: in a strip from 0 to 200 with a height of 10, it starts at 190.
  return point.x >= m_rcResizeGripper.right - m_rcResizeGripper.Height();
}

BOOL CKTPopupBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (IsResizeGripperHit(point)) {
    LPCSTR lpszCursor = m_nResizeMode == 2 ? IDC_SIZENS : (IsLayoutRTL() ? IDC_SIZENESW : IDC_SIZENWSE);
    ::SetCursor(::LoadCursorA(nullptr, lpszCursor));
    return TRUE;
  }
  return CKTCommandBar::OnSetCursor(pWnd, nHitTest, message);
}

// ---- Timers

void CKTPopupBar::OnTimer(UINT_PTR nIDEvent) {
  CKTSelfReference hold(this);
  switch (nIDEvent) {
    case KT_TIMER_SCROLL_DOWN:
      if (m_nEndVisible >= GetControlCount()) {
        m_scrollBottom.Stop(this);
      } else {
        // Moves the lower end by one row and lets AdjustScrolling work upwards from it. As rows
        // differ in height, more than one may disappear at the top.
        ++m_nEndVisible;
        AdjustScrolling(nullptr, TRUE, TRUE);
      }
      break;
    case KT_TIMER_SCROLL_UP:
      if (m_nFirstVisible <= 0) {
        m_scrollTop.Stop(this);
      } else {
        --m_nFirstVisible;
        AdjustScrolling(nullptr, FALSE, TRUE);
      }
      break;
    case KT_TIMER_TEAROFF: {
      CPoint point;
      ::GetCursorPos(&point);
      ScreenToClient(&point);
      const BOOL bOver = m_rcTearOffGripper.PtInRect(point);
      if (bOver && !m_bTearOffHot) {
        m_bTearOffHot = TRUE;
        Redraw(nullptr, TRUE);
      } else if (!bOver && !m_bTearOffDragging) {
        m_bTearOffHot = FALSE;
        Redraw(nullptr, TRUE);
        KillTimer(KT_TIMER_TEAROFF);
        m_nTearOffTimer = 0;
      }
      break;
    }
    case KT_TIMER_EXPAND_ROW: {
      KillTimer(KT_TIMER_EXPAND_ROW);
      CKTControl* pSelected = GetControl(m_nSelected);
      // The selection may have moved during the wait, so the row is executed only if it is still
      // the selected one.
      if (pSelected && pSelected->GetID() == KT_ID_POPUP_EXPAND) pSelected->OnExecute();
      break;
    }
    default:
      break;
  }
  // Any of the steps above may have closed the popup, and the base class is called only while the
  // window exists.
  if (m_hWnd) CKTCommandBar::OnTimer(nIDEvent);
}

// ---- Tear-off

void CKTPopupBar::TrackTearOff() {
  m_pTearOffBar = nullptr;
  CRect rcGripper = m_rcTearOffGripper;
  ClientToScreen(&rcGripper);
  if (::GetCapture() && ::GetCapture() != m_hWnd) return;
  // The handle is kept aside because m_hWnd becomes null when the window is destroyed. Compared
  // with that, a state in which nobody has the capture would look like our own and the loop would
  // not end.
  const HWND hWnd = m_hWnd;
  SetCapture();
  BOOL bOutside = FALSE;
  CPoint ptLast(-1, -1);
  CRect rcMargin = rcGripper;
  rcMargin.InflateRect(kKTTearOffMargin, kKTTearOffMargin);
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // The message's own screen point: moves queued before the capture
      // may belong to other windows.
      const CPoint pt(msg.pt);
      // Showing and hiding windows can produce moves without any change of position; they are
      // skipped.
      if (pt == ptLast) continue;
      ptLast = pt;
      const BOOL bNowOutside = !rcMargin.PtInRect(pt);
      // Windows are switched only when the cursor crosses the margin. Outside it the popup is
      // hidden and the toolbar shown, and coming back reverses this; moves that stay outside just
      // carry the toolbar along.
      if (bNowOutside != bOutside) {
        bOutside = bNowOutside;
        if (bOutside) {
          ::ShowWindow(hWnd, SW_HIDE);
          ShowTearOffBar(pt);
        } else {
          ::ShowWindow(hWnd, SW_SHOWNA);
          HideTearOffBar();
        }
      } else if (bOutside && m_pTearOffBar && m_pTearOffBar->GetSafeHwnd()) {
        m_pTearOffBar->SetWindowPos(nullptr, pt.x - m_szTearOff.cx / 2, pt.y - kKTTearOffMargin, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      continue;
    }
    ::DispatchMessage(&msg);
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  // The toolbar is still set only if the drag ended with it shown, and then the menus it came from
  // are closed.
  if (m_pTearOffBar) CKTCommandBars::ClosePopups(GetCommandBars());
}

void CKTPopupBar::ShowTearOffBar(CPoint ptCursor) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  CKTSelfReference hold(this);
  CKTToolBar* pToolBar = pCommandBars->GetToolBar(m_nTearOffId);
  // A bar with this id may exist from an earlier drag or from a previous crossing of the margin.
  // It is shown again rather than filled a second time.
  if (pToolBar) {
    pToolBar->SetPosition(ktBarFloating);
    pToolBar->SetVisible(TRUE);
    pCommandBars->RecalcFrameLayout(FALSE);
  } else {
    pToolBar = pCommandBars->Add(m_strTearOffCaption, m_nTearOffId, TRUE);
    if (!pToolBar) return;
    pToolBar->SetWidthLimit(m_nTearOffWidth);
    for (int i = 0; i < GetControlCount(); ++i) {
      CKTControl* pControl = GetControl(i);
      if (pControl->GetID() == KT_ID_POPUP_EXPAND || pControl->IsKindOf(RUNTIME_CLASS(CControlExpandButton))) continue;
      CKTControl* pCopy = pToolBar->GetControls()->AddCopy(pControl);
      // The copies may bring along the flags of a collapsed or scrolled menu, and the toolbar has
      // no expand row or arrows to bring such commands back.
      if (pCopy)
        pCopy->SetHideFlags(pCopy->GetHideFlags() & ~static_cast<DWORD>(KT_HIDE_RARELY_USED | KT_HIDE_SCROLL));
    }
  }
  m_pTearOffBar = pToolBar;
  if (CWnd* pSite = pCommandBars->GetSite())
    pSite->SendMessage(WM_KT_POPUPBARTORNOFF, reinterpret_cast<WPARAM>(pToolBar), reinterpret_cast<LPARAM>(this));
  // Measured after the site was told, so changes it made to the bar are included. TrackTearOff
  // uses the same size to keep the bar centred: at a width of 200 it starts 100 to the left of the
  // cursor.
  m_szTearOff = pToolBar->CalcDynamicLayout(-1, 0x46);
  if (pToolBar->GetSafeHwnd()) {
    pToolBar->SetWindowPos(nullptr, ptCursor.x - m_szTearOff.cx / 2, ptCursor.y - kKTTearOffMargin, m_szTearOff.cx,
                           m_szTearOff.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    pToolBar->OnIdleUpdate(TRUE, 0);
    pToolBar->Redraw(nullptr, TRUE);
  }
}

void CKTPopupBar::HideTearOffBar() {
  if (!m_pTearOffBar) return;
  CKTToolBar* pToolBar = m_pTearOffBar;
  // Cleared so that a drag ending back inside the margin leaves the menus open. The bar itself is
  // only hidden, and ShowTearOffBar finds it again by its id.
  m_pTearOffBar = nullptr;
  pToolBar->SetVisible(FALSE);
}

// ---- Gallery resize

void CKTPopupBar::TrackResize() {
  CKTControl* pGallery = FindFirstGallery();
  if (!pGallery || (::GetCapture() && ::GetCapture() != m_hWnd)) return;
  CKTSelfReference hold(this);
  // Each move is measured from these starting values and not from the last size, so no error
  // builds up and Escape can restore them.
  const int nStartWidth = pGallery->GetWidth();
  const int nStartHeight = pGallery->GetRect().Height();
  SetPopupControl(-1, FALSE);
  SetSelected(-1, 0);
  const HWND hWnd = m_hWnd;
  SetCapture();
  // Where the press was: the cursor may have moved on since.
  const DWORD dwPressPos = ::GetMessagePos();
  // The casts to short keep the sign, since coordinates are negative on a monitor to the left of
  // or above the main one.
  const CPoint ptStart(static_cast<short>(LOWORD(dwPressPos)), static_cast<short>(HIWORD(dwPressPos)));
  const BOOL bRTL = IsLayoutRTL();
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) {
        pGallery->SetWidth(nStartWidth);
        pGallery->SetHeight(nStartHeight);
        ResizeInPlace();
        break;
      }
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      const CPoint pt(msg.pt);
      // In a right-to-left layout ResizeInPlace holds the right edge, so moving left makes the
      // gallery wider.
      const int dx = bRTL ? ptStart.x - pt.x : pt.x - ptStart.x;
      const int dy = pt.y - ptStart.y;
      // Bit 1 of the mode allows the width to change and bit 2 the height. The gallery's minimum
      // wins over the drag: from 200, a move of -80 with a minimum of 150 gives 150, not 120.
      if (m_nResizeMode & 1) pGallery->SetWidth(std::max(nStartWidth + dx, pGallery->GetCustomizeMinWidth()));
      if (m_nResizeMode & 2) pGallery->SetHeight(std::max(nStartHeight + dy, pGallery->GetCustomizeMinHeight()));
      ResizeInPlace();
      continue;
    }
    ::DispatchMessage(&msg);
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
}
