// When a tip appears and disappears: relayed mouse events, the tool under
// the cursor, the initial-delay and autopop timers, activation, and showing
// or hiding a tool's tip.
//
// Hidden -> pending (timer 1) -> shown -> hidden. A left-button press on a
// tool hides the tip and suppresses that tool until a tip is shown for
// another one; the autopop timer deactivates the window, so nothing shows
// again until the context activates it for a new tool.
#include "toolkit/commandbars/tooltip_window_internal.h"
#include "toolkit/foundation/toolkit_messages.h"

using namespace tooltipwnd;

namespace {

BOOL IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= 0xA9);
}

BOOL IsAnyButtonDown() {
  return (::GetKeyState(VK_LBUTTON) & 0x8000) || (::GetKeyState(VK_RBUTTON) & 0x8000) ||
         (::GetKeyState(VK_MBUTTON) & 0x8000);
}

}  // namespace

void CKTToolTipContextToolTip::RelayEvent(const MSG* pMsg) {
  if (!m_bActive || !IsMouseMessage(pMsg->message)) return;

  TOOLITEM* pTool = ToolFromCursor();
  if (pMsg->message == WM_LBUTTONDOWN) {
    if (pTool) m_suppressedTool.Assign(*pTool);
    pTool = nullptr;
  } else if (pTool && pTool->IsSameTool(&m_suppressedTool)) {
    pTool = nullptr;
  }

  if (m_nPendingTimer && (!pTool || !m_pendingTool.IsSameTool(pTool))) KillPendingTimer();

  if (pTool ? pTool->IsSameTool(&m_currentTool) : m_currentTool.IsEmpty()) return;
  DWORD dwElapsed = ::GetTickCount() - m_dwLastChangeTick;
  if (dwElapsed >= static_cast<DWORD>(m_nReshowDelay)) {
    if (!pTool) {
      ShowTool(nullptr);  // leaving all tools hides at once
      return;
    }
    if (m_nPendingTimer) return;  // this tool is already pending
    m_pendingTool.Assign(*pTool);
    m_nPendingTimer = SetTimer(kPendingTimer, static_cast<UINT>(m_nInitialDelay), nullptr);
    return;
  }
  ShowTool(pTool);
}

CKTToolTipContextToolTip::TOOLITEM* CKTToolTipContextToolTip::ToolFromCursor() {
  if (IsAnyButtonDown()) return nullptr;
  POINT pt;
  ::GetCursorPos(&pt);
  for (TOOLITEM* pTool : m_tools) {
    if (!::IsWindow(pTool->window)) continue;  // its window died
    CRect rc;
    if (pTool->flags & TTF_IDISHWND) {
      ::GetWindowRect(reinterpret_cast<HWND>(pTool->id), &rc);
    } else {
      rc = pTool->rect;
      ::MapWindowPoints(pTool->window, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    }
    if (!rc.PtInRect(pt)) continue;
    if (!(pTool->flags & TTF_IDISHWND) && OnWindowFromPoint(pt) != pTool->window) continue;
    return pTool;
  }
  return nullptr;
}

HWND CKTToolTipContextToolTip::OnWindowFromPoint(POINT ptScreen) const {
  HWND hWnd = ::WindowFromPoint(ptScreen);
  if (hWnd && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) && ::SendMessage(hWnd, WM_KT_TOOLTIPPARENT, 0, 0) == 1)
    hWnd = ::GetParent(hWnd);
  return hWnd;
}

void CKTToolTipContextToolTip::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPendingTimer) {
    if (!m_pendingTool.IsEmpty()) {
      TOOLITEM* pTool = ToolFromCursor();
      if (pTool && pTool->IsSameTool(&m_pendingTool)) ShowTool(pTool);
    }
    KillPendingTimer();
  } else if (nIDEvent == kAutopopTimer) {
    KillAutopopTimer();
    Activate(FALSE);
  }
  CWnd::OnTimer(nIDEvent);
}

void CKTToolTipContextToolTip::KillPendingTimer() {
  if (m_nPendingTimer && GetSafeHwnd()) KillTimer(kPendingTimer);
  m_nPendingTimer = 0;
  m_pendingTool.Clear();
}

void CKTToolTipContextToolTip::KillAutopopTimer() {
  if (m_nAutopopTimer && GetSafeHwnd()) KillTimer(kAutopopTimer);
  m_nAutopopTimer = 0;
}

void CKTToolTipContextToolTip::Activate(BOOL bActive) {
  m_bActive = bActive;
  if (bActive) return;
  KillPendingTimer();
  if (GetSafeHwnd() && IsWindowVisible()) ShowTool(nullptr);
}

void CKTToolTipContextToolTip::ShowTool(TOOLITEM* pTool) {
  if (pTool ? pTool->IsSameTool(&m_currentTool) : m_currentTool.IsEmpty()) return;
  if (!GetSafeHwnd()) return;

  CSize sz = pTool ? CalcTipSize(pTool) : CSize(0, 0);
  if (sz.cx == 0 && sz.cy == 0) pTool = nullptr;  // nothing to show: a hide

  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  RemoveCornerRegion();

  if (pTool) {
    CRect rc = PlaceTip(*pTool, sz);
    ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    NMHDR nm{m_hWnd, pTool->id, static_cast<UINT>(TTN_SHOW)};
    ::SendMessage(pTool->window, WM_NOTIFY, pTool->id, reinterpret_cast<LPARAM>(&nm));
    if (GetStyle() & KT_TTS_RESOURCELOOK) SetCornerRegion(sz);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    InstallMouseHook();
    m_suppressedTool.Clear();
    if (m_nAutopopDelay != 0) {
      KillAutopopTimer();
      m_nAutopopTimer = SetTimer(kAutopopTimer, static_cast<UINT>(m_nAutopopDelay), nullptr);
    }
    m_currentTool.Assign(*pTool);
  } else {
    RemoveMouseHook();
    KillPendingTimer();
    KillAutopopTimer();
    m_currentTool.Clear();
  }
  m_dwLastChangeTick = ::GetTickCount();
  OnVisibilityChanged(pTool != nullptr);
}
