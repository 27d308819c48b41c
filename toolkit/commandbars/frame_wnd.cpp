// The frames' work that does not depend on the frame class, and the two
// frame classes.
#include "toolkit/commandbars/frame_wnd.h"

#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "platform/kernel/registry.h"

namespace {

// The workspace commands of the MDI client's tab workspace.
constexpr UINT kFirstWorkspaceCommand = 9155;
constexpr UINT kLastWorkspaceCommand = 9158;

}  // namespace

namespace ktframe {

// A runtime class can name any CObject class, so the cast is valid only after the IsKindOf check.
// Both failures share the last two lines, since deleting null does nothing.
CKTCommandBars* CreateCommandBars(CRuntimeClass* pCommandBarsClass) {
  CObject* pObject = pCommandBarsClass ? pCommandBarsClass->CreateObject() : nullptr;
  if (pObject && pObject->IsKindOf(RUNTIME_CLASS(CKTCommandBars))) return static_cast<CKTCommandBars*>(pObject);
  delete pObject;
  return nullptr;
}

void ReleaseCommandBars(CKTCommandBars*& pCommandBars) {
  CKTCommandBars* pOld = pCommandBars;
  // The caller's pointer is cleared before the release, so code that runs while the manager goes
  // down finds null there and not a dying object.
  pCommandBars = nullptr;
  if (pOld) pOld->InternalRelease();
}

void ReleaseCommandBarsOfDeadSite(CKTCommandBars*& pCommandBars) {
  // The site has to be cleared while the reference is still held, as the release may destroy the
  // manager.
  if (pCommandBars) pCommandBars->SetSite(nullptr);
  ReleaseCommandBars(pCommandBars);
}

BOOL IsKeyForFocusedEdit(const MSG* pMsg, UINT nLastMessage) {
  if (!pMsg || pMsg->message < WM_KEYDOWN || pMsg->message > nLastMessage) return FALSE;
  // For the character messages in the range wParam holds a character, but carriage return, tab and
  // escape have the same values as the three key codes, so one test serves both kinds.
  if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB || pMsg->wParam == VK_ESCAPE) return FALSE;
  return CKTCommandBarEditCtrl::GetFocusedEdit() != nullptr;
}

BOOL HasDefaultShortcuts(CKTCommandBars* pCommandBars) {
  CKTShortcutManager* pShortcuts = pCommandBars ? pCommandBars->GetShortcutManager() : nullptr;
  return pShortcuts && pShortcuts->GetDefaultAccelerators() != nullptr;
}

void SaveCommandBars(CKTCommandBars* pCommandBars, LPCTSTR lpszProfileName) {
  if (!pCommandBars) return;
  // The options, the bars and the shortcuts: one write of the registry.
  platform::RegistryWriteBatch batch;
  pCommandBars->SaveOptions(lpszProfileName);
  pCommandBars->SaveBarState(lpszProfileName, TRUE);
  if (CKTShortcutManager* pShortcuts = pCommandBars->GetShortcutManager()) pShortcuts->SaveShortcuts(lpszProfileName);
}

void LoadCommandBars(CKTCommandBars* pCommandBars, LPCTSTR lpszProfileName, BOOL bSilent) {
  if (!pCommandBars) return;
  // Same order as in SaveCommandBars; bSilent concerns the bars alone.
  pCommandBars->LoadOptions(lpszProfileName);
  pCommandBars->LoadBarState(lpszProfileName, bSilent);
  if (CKTShortcutManager* pShortcuts = pCommandBars->GetShortcutManager()) pShortcuts->LoadShortcuts(lpszProfileName);
}

}  // namespace ktframe

IMPLEMENT_DYNCREATE(CKTFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

BOOL CKTMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID >= kFirstWorkspaceCommand && nID <= kLastWorkspaceCommand) {
    // Only a window object permanently attached to the client handle is asked. Without one, or
    // when it leaves the command unhandled, the normal routing below still gets it.
    CWnd* pClient = CWnd::FromHandlePermanent(m_hWndMDIClient);
    if (pClient && pClient->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
