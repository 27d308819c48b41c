#include "platform/afx/afx_cmdui.h"

#include "platform/afx/afx_wnd.h"

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Ids 0 and 0xFFFF are separators and placeholders, never commands.
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    // A popup's own item is enabled by the menu, not through its command.
    if (m_pSubMenu) return;
    if (m_nIndex < m_nIndexMax) platform::AfxCmdUIMenuEnable(platform::AfxMenuHandle(m_pMenu), m_nIndex, bOn);
  } else if (m_pOther) {
    // Disabling the focused control would strand the focus: move it on first.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      HWND hParent = ::GetParent(m_pOther->m_hWnd);
      HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_pOther->m_hWnd, FALSE) : nullptr;
      if (hNext && hNext != m_pOther->m_hWnd) ::SetFocus(hNext);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (m_pSubMenu) return;
    if (m_nIndex < m_nIndexMax) platform::AfxCmdUIMenuCheck(platform::AfxMenuHandle(m_pMenu), m_nIndex, nCheck);
  } else if (m_pOther) {
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  SetCheck(bOn ? 1 : 0);
  if (m_pMenu && !m_pSubMenu && m_nIndex < m_nIndexMax)
    platform::AfxCmdUIMenuRadio(platform::AfxMenuHandle(m_pMenu), m_nIndex, bOn);
}

void CCmdUI::SetText(LPCSTR lpszText) {
  if (!lpszText) lpszText = "";
  if (m_pMenu) {
    if (m_pSubMenu) return;
    if (m_nIndex < m_nIndexMax)
      platform::AfxCmdUIMenuText(platform::AfxMenuHandle(m_pMenu), m_nIndex, m_nID, lpszText);
  } else if (m_pOther) {
    AfxSetWindowText(m_pOther->m_hWnd, lpszText);
  }
}

namespace platform {

void AfxCmdUIMenuEnable(HMENU hMenu, UINT nIndex, BOOL bOn) {
  if (hMenu) ::EnableMenuItem(hMenu, nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void AfxCmdUIMenuCheck(HMENU hMenu, UINT nIndex, int nCheck) {
  if (hMenu) ::CheckMenuItem(hMenu, nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void AfxCmdUIMenuRadio(HMENU hMenu, UINT nIndex, BOOL bOn) {
  // The radio mark is the item's check drawn as a dot.
  if (hMenu && bOn) ::CheckMenuRadioItem(hMenu, nIndex, nIndex, nIndex, MF_BYPOSITION);
}

void AfxCmdUIMenuText(HMENU hMenu, UINT nIndex, UINT nID, LPCSTR lpszText) {
  if (!hMenu) return;
  // Keep the item's state bits; replace only its text.
  UINT nState = ::GetMenuState(hMenu, nIndex, MF_BYPOSITION) &
                ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
  ::ModifyMenuA(hMenu, nIndex, MF_BYPOSITION | MF_STRING | nState, nID, lpszText);
}

}  // namespace platform
