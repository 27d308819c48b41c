/*
 * Finds and runs the handler for a command, update request or notification, and shows the wait
 * cursor. OnCmdMsg splits its code into message and notification code, then walks the message maps
 * from the most derived class towards the root, searching each with AfxFindMessageEntry. The first
 * match goes to DispatchCmdMsg, which casts the stored pointer to the handler type its signature
 * names and calls it. The wait-cursor calls go to the application object if there is one,
 * otherwise to a count and saved cursor in the thread state.
 */
#include "platform/afx/afx_cmdtarget.h"

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_cmdui.h"

using platform::AfxMsgFnAs;

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

// The root map: CCmdTarget handles nothing itself.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  // The null base-map function marks the root, where the walk in OnCmdMsg stops.
  static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
  return &messageMap;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match wins, so order matters where ID ranges overlap. Both ends are inclusive: nID 100
// with nLastID 103 takes 100 to 103. Only AfxSig_end stops the scan, so a table must end with it.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return nullptr;
}

namespace {

BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                    AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A query returns before pExtra is touched, so it need not suit the handler's signature.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = pfn;
    return TRUE;
  }
  // A void handler counts as having handled the command; a BOOL handler decides for itself.
  BOOL bResult = TRUE;
  switch (nSig) {
    case AfxSigCmd_v:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)()>(pfn))();
      break;
    case AfxSigCmd_b:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)()>(pfn))();
      break;
    case AfxSigCmd_RANGE:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigCmd_EX:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
      break;
    case AfxSigNotify_v: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR, pNotify->pResult);
      break;
    }
    case AfxSigNotify_b: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR,
                                                                                  pNotify->pResult);
      break;
    }
    case AfxSigNotify_RANGE: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                              pNotify->pResult);
      break;
    }
    case AfxSigNotify_EX: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
          nID, pNotify->pNMHDR, pNotify->pResult);
      break;
    }
    case AfxSigCmdUI: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      // Cleared first so that only this handler's ContinueRouting call counts. That call turns the
      // result into FALSE, and the flag is cleared again below so it cannot leak into the next
      // target's turn.
      pCmdUI->m_bContinueRouting = FALSE;
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
      bResult = !pCmdUI->m_bContinueRouting;
      pCmdUI->m_bContinueRouting = FALSE;
      break;
    }
    case AfxSigCmdUI_RANGE: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      pCmdUI->m_bContinueRouting = FALSE;
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(pCmdUI, nID);
      bResult = !pCmdUI->m_bContinueRouting;
      pCmdUI->m_bContinueRouting = FALSE;
      break;
    }
    case AfxSigCmd_v_pv:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(void*)>(pfn))(pExtra);
      break;
    case AfxSigCmd_b_pv:
      bResult = (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(void*)>(pfn))(pExtra);
      break;
    default:
      // A window-message signature in a command slot: not a command handler.
      return FALSE;
  }
  (void)nCode;
  return bResult;
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The message travels in the high word of nCode (WM_NOTIFY, a reflected
  // message); plain command codes and the negative special codes stand alone.
  UINT nMsg = 0;
  UINT nCodeOnly = (UINT)nCode;
  if (nCode < 0 && nCode >= (int)CN_OLE_UNREGISTER) {
    nCodeOnly = (UINT)nCode;
  } else {
    // For example 0x004EFFFE, a WM_NOTIFY with NM_CLICK (-2), gives message 0x004E and code
    // 0xFFFE.
    nMsg = HIWORD((UINT)nCode);
    nCodeOnly = LOWORD((UINT)nCode);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;

  for (const AFX_MSGMAP* pMessageMap = GetMessageMap(); pMessageMap && pMessageMap->pfnGetBaseMap;
       pMessageMap = pMessageMap->pfnGetBaseMap()) {
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMessageMap->lpEntries, nMsg, nCodeOnly, nID);
    // The search ends at this entry even if its handler returns FALSE; base-class maps are then
    // not tried.
    if (lpEntry) return DispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
  }
  return FALSE;
}

// ---- Wait cursor ----

void CCmdTarget::BeginWaitCursor() {
  CWinApp* pApp = AfxGetApp();
  if (pApp) {
    pApp->DoWaitCursor(1);
    return;
  }
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  // Only the outermost call saves the cursor; in a nested call the previous one is already the
  // hourglass.
  if (pState->m_nWaitCursorCount++ == 0) pState->m_hcurBeforeWait = hcurPrev;
}

void CCmdTarget::EndWaitCursor() {
  CWinApp* pApp = AfxGetApp();
  if (pApp) {
    pApp->DoWaitCursor(-1);
    return;
  }
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  // Begin, Begin, End, End counts 1, 2, 1, 0 and restores at the last step. A surplus call at zero
  // changes nothing.
  if (pState->m_nWaitCursorCount > 0 && --pState->m_nWaitCursorCount == 0)
    ::SetCursor(pState->m_hcurBeforeWait);
}

void CCmdTarget::RestoreWaitCursor() {
  CWinApp* pApp = AfxGetApp();
  if (pApp) {
    pApp->DoWaitCursor(0);
    return;
  }
  if (AfxGetCurrentThreadState()->m_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}
