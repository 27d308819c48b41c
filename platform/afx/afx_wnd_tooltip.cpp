// Tool tips for windows that enable them. The thread shares one tool-tip
// control; until the common controls provide it (class "tooltips_class32")
// enabling only records the wish and the filter stays quiet.
#include "platform/afx/afx_wnd.h"

namespace {

void FilterToolTip(MSG* pMsg, CWnd* pWnd) {
  if (!pWnd) return;
  // Only windows that asked for tips, and only mouse and key traffic.
  if (!(pWnd->m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS))) return;
  pWnd->FilterToolTipMessage(pMsg);
}

bool ToolTipClassExists() {
  WNDCLASSA wc;
  return ::GetClassInfoA(nullptr, "tooltips_class32", &wc) != FALSE;
}

}  // namespace

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  // The child control under the point is the tool; its id is the answer.
  HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
  (void)pTI;  // filled by the tool-tip part once TOOLINFO exists
  if (!hWndChild || hWndChild == m_hWnd) return -1;
  return (INT_PTR)AfxGetDlgCtrlID(hWndChild);
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL bWasEnabled = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
    AfxGetModuleState()->m_pfnToolTipFilter = &FilterToolTip;
  } else {
    m_nFlags &= ~WF_TOOLTIPS;
    CancelToolTips(FALSE);
  }
  return bWasEnabled;
}

BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
  BOOL bWasEnabled = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
  if (bEnable)
    m_nFlags |= WF_TRACKINGTOOLTIPS;
  else
    m_nFlags &= ~WF_TRACKINGTOOLTIPS;
  return bWasEnabled;
}

void CWnd::CancelToolTips(BOOL) {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  if (pState->m_hToolTipWnd && ::IsWindow(pState->m_hToolTipWnd))
    ::SendMessageA(pState->m_hToolTipWnd, WM_USER + 1 /* TTM_ACTIVATE */, FALSE, 0);
  pState->m_pLastToolOwner = nullptr;
  pState->m_lastToolId = -1;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  UINT message = pMsg->message;
  bool bMouse = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
                message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  bool bCancel = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                 message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (bCancel) {
    CancelToolTips(TRUE);
    return;
  }
  if (!bMouse || !ToolTipClassExists()) return;
  POINT pt = pMsg->pt;
  ::ScreenToClient(m_hWnd, &pt);
  INT_PTR nHit = OnToolHitTest(CPoint(pt), nullptr);
  if (nHit != pState->m_lastToolId || pState->m_pLastToolOwner != this) {
    CancelToolTips(FALSE);
    pState->m_pLastToolOwner = this;
    pState->m_lastToolId = nHit;
  }
}

namespace platform {
void AfxRemoveToolsOf(HWND hWnd) {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  if (pState->m_pLastToolOwner && pState->m_pLastToolOwner->m_hWnd == hWnd) {
    pState->m_pLastToolOwner = nullptr;
    pState->m_lastToolId = -1;
  }
}
}  // namespace platform
