// Layout and updates across a window's children: RepositionBars (control
// bars take their part through WM_SIZEPARENT, the remaining pane gets the
// rest), command-UI updates of dialog controls, messages to descendants.
#include "platform/afx/afx_wnd.h"

// Positions a window's children and passes messages or command updates down to them. A layout pass
// starts in RepositionBars, which hands one AFX_SIZEPARENTPARAMS to the bars in turn and gives the
// leftover pane the rectangle that remains. AfxRepositionWindow either queues a move in that
// structure's hDWP batch or, with no structure, moves the window at once. The command-update and
// message walks are independent of layout but follow the same top-to-bottom child chain.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND hWndParent = ::GetParent(hWnd);
  if (lpLayout && !lpLayout->hDWP) return;  // only measuring
  RECT rectOld;
  ::GetWindowRect(hWnd, &rectOld);
  ::ScreenToClient(hWndParent, reinterpret_cast<LPPOINT>(&rectOld));
  ::ScreenToClient(hWndParent, reinterpret_cast<LPPOINT>(&rectOld) + 1);
  // Both rectangles are in the parent's client coordinates by now, so an unchanged window is left
  // out of the batch.
  if (::EqualRect(&rectOld, lpRect)) return;
  if (lpLayout)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
  else
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  // Zeroed so that sizeTotal starts at 0 before the bars are asked.
  AFX_SIZEPARENTPARAMS layout{};
  HWND hWndLeftOver = nullptr;
  layout.bStretch = bStretch;
  if (lpRectClient)
    layout.rect = *lpRectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // reposNoPosLeftOver is a flag on top of the mode, so it is masked off before the mode is
  // compared.
  UINT nMode = nFlags & ~(UINT)reposNoPosLeftOver;
  // A query leaves hDWP null, which makes AfxRepositionWindow return without moving anything.
  layout.hDWP = nMode != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;

  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    UINT nIDC = (UINT)AfxGetDlgCtrlID(hWndChild);
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    // The leftover ID is tested first, so that pane gets no WM_SIZEPARENT even if its ID lies
    // within the bar range.
    if (nIDC == nIDLeftOver)
      hWndLeftOver = hWndChild;
    else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd)
      ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }

  if (nMode == reposQuery) {
    if (lpRectParam) {
      if (bStretch) {
        *lpRectParam = layout.rect;
      } else {
        // Without stretching the caller gets just a size, as a rectangle placed at the origin.
        lpRectParam->left = lpRectParam->top = 0;
        lpRectParam->right = layout.sizeTotal.cx;
        lpRectParam->bottom = layout.sizeTotal.cy;
      }
    }
    return;
  }

  if (nIDLeftOver != 0 && hWndLeftOver) {
    CWnd* pLeftOver = FromHandle(hWndLeftOver);
    // Here lpRectParam holds four insets, not a rectangle: 0,0,400,300 with insets of 2 becomes
    // 2,2,398,298.
    if (nMode == reposExtra && lpRectParam) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    if (!(nFlags & reposNoPosLeftOver)) {
      // The remaining space is meant for the client area, so it is grown by the pane's borders
      // before the move.
      pLeftOver->CalcWindowRect(&layout.rect);
      AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
  }
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  if (nAdjustType == adjustBorder) dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  CWnd wndTemp;  // stands in for each child without entering any map
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    // One temporary is pointed at each child in turn, so children without a CWnd can be updated
    // too.
    wndTemp.m_hWnd = hWndChild;
    state.m_nID = (UINT)AfxGetDlgCtrlID(hWndChild);
    state.m_pOther = &wndTemp;

    // The control's own reflected update handler first, without routing.
    if (CWnd* pWnd = FromHandlePermanent(hWndChild)) {
      if (pWnd->CCmdTarget::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
        continue;
    }
    // Then this window's own handler.
    if (CCmdTarget::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;

    // Only push buttons are disabled for want of a handler: check boxes,
    // radio buttons that toggle themselves, group boxes and other controls
    // never are.
    BOOL bDisableTemp = bDisableIfNoHndler;
    if (bDisableTemp) {
      if ((wndTemp.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0) {
        bDisableTemp = FALSE;
      } else {
        // The low four bits hold the button type: style 0x50010003 gives 3, BS_AUTOCHECKBOX, which
        // stays enabled.
        UINT nStyle = (UINT)(wndTemp.GetStyle() & 0x0F);
        if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE || nStyle == (UINT)BS_GROUPBOX ||
            nStyle == (UINT)BS_AUTORADIOBUTTON)
          bDisableTemp = FALSE;
      }
    }
    state.DoUpdate(pTarget, bDisableTemp);
  }
  // The handle belongs to the child, so it is detached before the temporary is destroyed.
  wndTemp.m_hWnd = nullptr;
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      if (CWnd* pWnd = FromHandlePermanent(hWndChild)) AfxCallWndProc(pWnd, pWnd->m_hWnd, message, wParam, lParam);
    } else {
      ::SendMessageA(hWndChild, message, wParam, lParam);
    }
    // The handler may have destroyed the child, hence the IsWindow test before going deeper. With
    // bOnlyPerm a child without a CWnd is skipped, but its own children are still visited.
    if (bDeep && ::IsWindow(hWndChild) && ::GetTopWindow(hWndChild))
      SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}
