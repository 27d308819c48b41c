// Spin steps and the two short modal loops of the edit control's buttons.
// The spin loop steps once at the press, then after 530 ms and every 100 ms
// while the cursor stays over the pressed half, faster the longer it is
// held; the buddy loop tells the site of a release over the button. Both
// loops hold the control and its bar, end when the capture leaves the bar
// or the bar's window is gone, and post WM_QUIT again when they take it.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_edit_internal.h"
#include "toolkit/commandbars/self_reference.h"

namespace {

// The integer the text starts with, held to the int range; 0 for none.
long long SaturatedValue(const CString& strText) {
  const long long v = std::strtoll(strText, nullptr, 10);
  return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

// The next message of a button loop; FALSE when the loop must end (WM_QUIT
// is posted again).
BOOL NextLoopMessage(MSG& msg) {
  if (::GetMessage(&msg, nullptr, 0, 0)) return TRUE;
  ::PostQuitMessage(static_cast<int>(msg.wParam));
  return FALSE;
}

CPoint BarPoint(HWND hWndBar, const MSG& msg) {
  CPoint pt = msg.pt;
  ::ScreenToClient(hWndBar, &pt);
  return pt;
}

}  // namespace

void CKTControlEdit::OnSpin(int nStep, int nDirection) {
  if (nStep <= 0) return;
  CKTSelfReference hold(this);
  const int nDelta = nStep * nDirection;
  NMKTSPINSTEP record = {};
  record.nDelta = nDelta;
  if (NotifySiteEx(nDirection > 0 ? KT_EDIT_NOTIFY_SPIN_UP : KT_EDIT_NOTIFY_SPIN_DOWN, &record.hdr.hdr)) return;
  // The value stops at the int range; so does the rounding to a multiple of
  // the step.
  long long v = std::clamp<long long>(SaturatedValue(GetEditText()) + nDelta, INT_MIN, INT_MAX);
  while (v % nStep != 0 && nDirection != 0) {
    const long long w = v + nDirection;
    if (w > INT_MAX || w < INT_MIN) break;
    v = w;
  }
  CString strValue;
  strValue.Format("%i", static_cast<int>(v));
  SetEditText(strValue);
  NotifyCode(KT_CONTROL_NOTIFY_EXECUTE);
}

void CKTControlEdit::EndButtonTracking(int nSelected) {
  m_nPressed = 0;
  m_nSelected = nSelected;
  if (m_pParent && m_pParent->GetSafeHwnd() && ::GetCapture() == m_pParent->m_hWnd) ::ReleaseCapture();
  RedrawParent(TRUE);
}

void CKTControlEdit::TrackSpinButton(CPoint point) {
  CKTCommandBar* pBar = m_pParent;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(pBar);
  const HWND hWndBar = pBar->m_hWnd;

  pBar->SetSelected(m_nIndex, 0);
  const CRect rcSpin = GetSpinButtonsRect();
  const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
  const int d = point.y < nMiddle ? +1 : -1;
  const int nPart = d > 0 ? ktEditSpinUp : ktEditSpinDown;
  const CRect rcHalf = d > 0 ? CRect(rcSpin.left, rcSpin.top, rcSpin.right, nMiddle)
                             : CRect(rcSpin.left, nMiddle, rcSpin.right, rcSpin.bottom);
  m_nPressed = m_nSelected = nPart;
  RedrawParent(FALSE);

  OnSpin(1, d);
  if (!::IsWindow(hWndBar)) return;
  ::SetCapture(hWndBar);
  ::SetTimer(hWndBar, kKTEditSpinTimer, kKTEditSpinFirstDelay, nullptr);
  DWORD dwStart = ::GetTickCount();
  BOOL bFirstTick = TRUE;
  MSG msg;
  while (::IsWindow(hWndBar) && ::GetCapture() == hWndBar && NextLoopMessage(msg)) {
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      const int nNow = rcHalf.PtInRect(BarPoint(hWndBar, msg)) ? nPart : ktSelectedNone;
      if (nNow != m_nSelected) {
        m_nSelected = nNow;
        dwStart = ::GetTickCount();
        RedrawParent(TRUE);
      }
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hWndBar && msg.wParam == kKTEditSpinTimer) {
      if (m_nSelected != ktSelectedNone) {
        const DWORD dwHeld = ::GetTickCount() - dwStart;
        const int n = dwHeld < kKTEditSpinSlowFor     ? 1
                      : dwHeld < kKTEditSpinMediumFor ? kKTEditSpinMediumStep
                                                      : kKTEditSpinFastStep;
        OnSpin(n, d);
      }
      if (bFirstTick && ::IsWindow(hWndBar)) {
        ::SetTimer(hWndBar, kKTEditSpinTimer, kKTEditSpinRepeat, nullptr);
        bFirstTick = FALSE;
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  if (!::IsWindow(hWndBar)) return;
  ::KillTimer(hWndBar, kKTEditSpinTimer);
  EndButtonTracking(m_nSelected == ktSelectedNone ? ktSelectedNone : ktSelectedHot);
  if (pBar->GetPosition() != ktBarPopup) pBar->SetTrackingMode(0, TRUE, FALSE);
}

void CKTControlEdit::TrackBuddyButton(CPoint) {
  CKTCommandBar* pBar = m_pParent;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(pBar);
  const HWND hWndBar = pBar->m_hWnd;

  pBar->SetSelected(m_nIndex, 0);
  m_nPressed = m_nSelected = ktEditBuddy;
  RedrawParent(FALSE);
  ::SetCapture(hWndBar);
  const CRect rcBuddy = GetBuddyButtonRect();
  MSG msg;
  while (::IsWindow(hWndBar) && ::GetCapture() == hWndBar && NextLoopMessage(msg)) {
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      const int nNow = rcBuddy.PtInRect(BarPoint(hWndBar, msg)) ? static_cast<int>(ktEditBuddy) : static_cast<int>(ktSelectedHot);
      if (nNow != m_nSelected) {
        m_nSelected = nNow;
        RedrawParent(TRUE);
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  if (!::IsWindow(hWndBar)) return;
  const BOOL bReleasedOver = msg.message == WM_LBUTTONUP && m_nSelected == ktEditBuddy;
  EndButtonTracking(ktSelectedHot);
  if (bReleasedOver) NotifyCode(KT_EDIT_NOTIFY_BUDDY);
}
