// How a control becomes a command, and how it is selected.
//
// OnExecute, in order: the command sound; the pressed state (2 on a bar
// that is not a popup, so that the button stays down while its command
// runs); the id is noted as used; a popup menu shown to return the command
// stores the id and ends; otherwise the popups end (unless the control
// keeps them open) and the owner site hears message 0x2862 with code 100,
// then WM_COMMAND when it does not answer.
//
// Every operation here whose site message or command may release the last
// reference to the control (the site removes it from its bar) holds a
// reference to the control until it returns.
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/mouse_manager.h"

// ---- Commands

void CKTControl::EndPopups(CKTCommandBar* pRootBar, CKTCommandBars* pCommandBars) {
  if (pRootBar && pRootBar->IsRecursePopup())
    pRootBar->OnTrackLost();
  else
    CKTCommandBars::ClosePopups(pCommandBars);
}

void CKTControl::OnExecute() {
  GetMenuSoundPlayer()->PlaySystemSound(KT_MENU_SOUND_COMMAND);
  const BOOL bPopupPosition = m_pParent && m_pParent->GetPosition() == ktBarPopup;
  m_nPressed = bPopupPosition ? 0 : 2;

  CKTCommandBar* pRootBar = m_pParent ? m_pParent->GetRootParent() : nullptr;
  CWnd* pOwnerSite = m_pParent ? m_pParent->GetOwnerSite() : nullptr;
  CKTCommandBars* pCommandBars = GetCommandBars();
  // The popup controls that opened the way here are used as well.
  if (pCommandBars && m_nId != 0) pCommandBars->SetCommandUsed(static_cast<UINT>(m_nId));
  for (CKTCommandBar* pBar = m_pParent; pCommandBars && pBar; pBar = pBar->GetParentCommandBar()) {
    CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, pBar);
    CKTControlPopup* pOwner = pPopupBar ? pPopupBar->GetControlPopup() : nullptr;
    if (pOwner && pOwner->GetID() != 0) pCommandBars->SetCommandUsed(static_cast<UINT>(pOwner->GetID()));
  }

  if (pRootBar && pRootBar->GetReturnCmd()) {
    int* pReturnCmd = pRootBar->GetReturnCmd();
    EndPopups(pRootBar, pCommandBars);
    *pReturnCmd = m_nId;
    return;
  }

  CKTSelfReference hold(this);
  if (m_bCloseSubMenuOnClick) EndPopups(pRootBar, pCommandBars);
  if (m_nId == 0) return;
  const HWND hWndSite = pOwnerSite ? pOwnerSite->GetSafeHwnd() : nullptr;
  NMKTCONTROL record{};
  if (hWndSite && NotifySite(pOwnerSite, KT_CONTROL_NOTIFY_EXECUTE, &record.hdr) == 0 && ::IsWindow(hWndSite))
    ::SendMessage(hWndSite, WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
  if (!m_bCloseSubMenuOnClick || m_nPressed != 0) {
    m_nPressed = 0;
    if (m_pParent) m_pParent->OnIdleUpdate(0, 0);
    RedrawParent(TRUE);
  }
}

LRESULT CKTControl::NotifySite(CWnd* pSite, int nCode, NMHDR* pRecord) {
  if (!pSite) pSite = m_pParent ? m_pParent->GetOwnerSite() : nullptr;
  if (!pSite || !pSite->GetSafeHwnd()) return 0;
  CKTSelfReference hold(this);
  NMKTCONTROL local{};
  NMKTCONTROL* pNotify = pRecord ? reinterpret_cast<NMKTCONTROL*>(pRecord) : &local;
  pNotify->hdr.code = static_cast<UINT>(nCode);
  pNotify->hdr.idFrom = static_cast<UINT_PTR>(m_nId);
  pNotify->hdr.hwndFrom = nullptr;
  pNotify->pControl = this;
  const int nId = m_nId;
  const HWND hWndSite = pSite->GetSafeHwnd();
  LRESULT lResult =
      ::SendMessage(hWndSite, WM_KT_CONTROLNOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(pNotify));
  if (lResult) return lResult;
  // A site gone with the message hears nothing more.
  if (pSite == m_pParent || !::IsWindow(hWndSite)) return 0;
  AFX_NOTIFY notify{&lResult, &pNotify->hdr};
  if (pSite->OnCmdMsg(static_cast<UINT>(nId), MAKELONG(nCode, WM_NOTIFY), &notify, nullptr))
    return lResult;
  return 0;
}

LRESULT CKTControl::NotifySiteEx(int nCode, NMHDR* pRecord) {
  if (!m_pParent) return 0;
  return NotifySite(m_pParent->GetOwnerSite(), nCode, pRecord);
}

void CKTControl::ExecuteTo(CWnd* pWnd) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  CKTSelfReference hold(this);
  const HWND hWnd = pWnd->GetSafeHwnd();
  if (NotifySite(pWnd, KT_CONTROL_NOTIFY_EXECUTE, nullptr) == 0 && ::IsWindow(hWnd))
    ::SendMessage(hWnd, WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
}

CKTControl* CKTControl::FromUI(CCmdUI* pCmdUI) {
  if (!pCmdUI) return nullptr;
  CKTCommandBar* pBar = DYNAMIC_DOWNCAST(CKTCommandBar, pCmdUI->m_pOther);
  return pBar ? pBar->GetControl(static_cast<int>(pCmdUI->m_nIndex)) : nullptr;
}

BOOL CKTControl::IsCursorOver() const {
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return FALSE;
  CPoint pt;
  ::GetCursorPos(&pt);
  m_pParent->ScreenToClient(&pt);
  return m_rcControl.PtInRect(pt);
}

// ---- Selection and hover

BOOL CKTControl::SetSelected(int nSelected) {
  if (nSelected == m_nSelected) return FALSE;
  CKTSelfReference hold(this);
  if (m_pParent && KTIsKeyboardSelected(nSelected)) {
    const int nPopuped = m_pParent->GetPopupedIndex();
    if (nPopuped != -1 && nPopuped != m_nIndex) m_pParent->SetPopupControl(-1, FALSE);
  }
  m_nSelected = nSelected;
  if (m_pParent) m_pParent->OnControlSelected(nSelected, this);
  const BOOL bKeyboardOrNone = nSelected == ktSelectedNone || KTIsKeyboardSelected(nSelected);
  if (GetEnabled() || bKeyboardOrNone) RedrawParent(nSelected == ktSelectedNone);
  return TRUE;
}

void CKTControl::OnMouseHover() {
  if (!m_pParent) return;
  CKTSelfReference hold(this);
  const int nTracking = m_pParent->GetTrackingMode();
  if (m_pParent->SetPopupControl(-1, FALSE) && nTracking == 2 && m_pParent->GetPosition() != ktBarPopup)
    m_pParent->SetTrackingMode(0, TRUE, FALSE);
}

// ---- Base answers of the mouse and keyboard operations

void CKTControl::OnUnderlineActivate() { OnExecute(); }
void CKTControl::OnClick(BOOL, CPoint) {}

BOOL CKTControl::IsCustomizeMovable() const {
  return m_pParent && m_pParent->IsCustomizable() && !(m_dwFlags & KT_CONTROLFLAG_NO_MOVABLE);
}

BOOL CKTControl::IsFocusable() const { return FALSE; }
BOOL CKTControl::OnKeyboardHookKeyDown(UINT, LPARAM) { return 0; }
BOOL CKTControl::OnHookMouseWheel(UINT, short, CPoint) { return 0; }
void CKTControl::SetParent(CKTCommandBar* pParent) { m_pParent = pParent; }
BOOL CKTControl::OnSetPopup(BOOL) { return FALSE; }
void CKTControl::OnLButtonUp(CPoint) {}

BOOL CKTControl::OnLButtonDown(CPoint point) {
  if (IsCustomizeMode() && !IsCustomizeMovable()) return FALSE;
  OnClick(FALSE, point);
  return TRUE;
}

BOOL CKTControl::OnRButtonDown(CPoint) { return FALSE; }
BOOL CKTControl::OnRButtonUp(CPoint) { return FALSE; }

BOOL CKTControl::OnLButtonDblClk(CPoint point) {
  OnClick(FALSE, point);
  return TRUE;
}

void CKTControl::OnMouseMove(CPoint) {}

void CKTControl::OnCustomizeDragOver(CKTControl*, CPoint, DROPEFFECT*) {
  if (!m_pParent) return;
  m_pParent->SetPopupControl(-1, FALSE);
  m_pParent->ClearSelection();
}

BOOL CKTControl::IsCustomizeDragOverAvail(CKTCommandBar*, CPoint, DROPEFFECT*) { return TRUE; }
BOOL CKTControl::IsCustomizeResizeAllow() const { return FALSE; }
int CKTControl::GetCustomizeMinWidth() const { return 0; }
int CKTControl::GetCustomizeMinHeight() const { return 0; }
void CKTControl::OnIdleUpdate() {}
void CKTControl::OnRemoved() { SetAction(nullptr); }
INT_PTR CKTControl::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }
