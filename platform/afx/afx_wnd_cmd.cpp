// Commands, notifications and their reflection: a control's notification
// goes first to the control's own object (ON_CONTROL_REFLECT,
// ON_NOTIFY_REFLECT, the reflected WM_CTLCOLOR, WM_DRAWITEM ...) and only
// when it does not take it to the parent's handlers.
#include "platform/afx/afx_app.h"
#include "platform/afx/afx_wnd.h"

namespace {
// Gives a control the first chance to answer messages that Windows sends to its parent. The
// parent's handlers find the child's permanent object and call SendChildNotifyLastMsg, which takes
// the message from the thread state and passes it through OnChildNotify to ReflectChildNotify,
// where it is looked up in the control's map under a reflected number. FALSE hands control back to
// the parent, which routes the command itself or calls Default(). Because the message comes from
// the thread state and not from arguments, reflection works only while that message is being
// handled. Other handlers broadcast system changes to descendants.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  // Offset from WM_CTLCOLORMSGBOX, which equals the CTLCOLOR_ constant: WM_CTLCOLORSTATIC (0x138)
  // - 0x132 = 6 = CTLCOLOR_STATIC.
  UINT nCtlType;
};
}  // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_MESSAGE(WM_CTLCOLORMSGBOX, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLOREDIT, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLORLISTBOX, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLORBTN, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLORDLG, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLORSCROLLBAR, OnNTCtlColor)
  ON_MESSAGE(WM_CTLCOLORSTATIC, OnNTCtlColor)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_COMPAREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_DELETEITEM()
  ON_WM_CHARTOITEM()
  ON_WM_VKEYTOITEM()
  ON_WM_NCDESTROY()
  ON_WM_PARENTNOTIFY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_DEVMODECHANGE()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_ACTIVATETOPLEVEL, OnActivateTopLevel)
END_MESSAGE_MAP()

UINT_PTR AfxGetDlgCtrlID(HWND hWnd) { return (UINT_PTR)(UINT)::GetDlgCtrlID(hWnd); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();

  if (!hWndCtrl) {
    // A menu or accelerator command: refused when its item is disabled now.
    if (nID == 0) return FALSE;
    // Runs the update handler against a test object, since the state may have changed after the
    // menu was last shown. A disabled command is reported as handled although its handler never
    // ran.
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    // The high word is 0 for a menu and 1 for an accelerator; one code lets both reach the same
    // handler.
    nCode = CN_COMMAND;
  } else {
    // While the thread has this window locked out, control notifications are swallowed here,
    // before the control or the parent sees them.
    if (pThreadState->m_hNotifyLockedOutWnd == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control took it
    // Tested after reflection, so a control whose ID is 0 still gets its own notification; only
    // the parent's routing needs an ID.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  UINT nID = (UINT)AfxGetDlgCtrlID(hWndCtrl);
  int nCode = (int)pNMHDR->code;

  if (AfxGetCurrentThreadState()->m_hNotifyLockedOutWnd == m_hWnd) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;

  AFX_NOTIFY notify;
  notify.pResult = pResult;
  notify.pNMHDR = pNMHDR;
  // The code goes in the low word and WM_NOTIFY in the high word, so NM_CLICK (-2) travels as
  // 0x004EFFFE.
  return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  // Only windows with a permanent object get their messages back.
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (!pWnd) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

// Called on the control's object although the message was addressed to the parent, so it must run
// before the thread state moves on to another message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  return OnChildNotify(pThreadState->m_msgHandling.message, pThreadState->m_msgHandling.wParam,
                       pThreadState->m_msgHandling.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(uMsg, wParam, lParam, pResult);
}

// The calls qualified with CWnd:: bypass overrides of OnWndMsg and OnCmdMsg in derived classes.
// Adding WM_REFLECT_BASE keeps a control's own WM_HSCROLL, say from a scroll bar inside it, apart
// from one reflected to it by its parent.
BOOL CWnd::ReflectChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + uMsg, wParam, lParam, pResult);

    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // Reflected map entries are stored under ID 0, because the control is looking in its own map
      // and needs no ID to tell children apart.
      if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      break;
    }

    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      int nCode = (int)pNMHDR->code;
      AFX_NOTIFY notify;
      LRESULT lDummy = 0;
      // Handlers write their answer through this pointer, so it must be valid even when the caller
      // wants no result.
      notify.pResult = pResult ? pResult : &lDummy;
      notify.pNMHDR = pNMHDR;
      return CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }

    default:
      // Relies on the seven messages being consecutive, 0x132 to 0x138.
      if (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl;
        ctl.hDC = reinterpret_cast<HDC>(wParam);
        ctl.hWnd = m_hWnd;
        ctl.nCtlType = uMsg - WM_CTLCOLORMSGBOX;
        LRESULT lResult = 0;
        BOOL bResult = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &lResult);
        // A null brush leaves the colours to the parent.
        if (lResult == 0) bResult = FALSE;
        // On FALSE *pResult stays untouched; OnCtlColor reads its uninitialised lResult only after
        // TRUE.
        if (bResult && pResult) *pResult = lResult;
        return bResult;
      }
      break;
  }
  return FALSE;
}

// ---- Defaults that reflect ----

LRESULT CWnd::OnNTCtlColor(WPARAM wParam, LPARAM lParam) {
  // One WM_CTLCOLOR for every control type; WindowProc (not the window
  // procedure) so Default() still sees the original message.
  AFX_CTLCOLOR ctl;
  ctl.hDC = reinterpret_cast<HDC>(wParam);
  ctl.hWnd = reinterpret_cast<HWND>(lParam);
  // Neither parameter carries the control type, so it is derived from the message number:
  // WM_CTLCOLOREDIT (0x133) gives 1.
  ctl.nCtlType = AfxGetCurrentThreadState()->m_msgHandling.message - WM_CTLCOLORMSGBOX;
  return WindowProc(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl));
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult;
  // The comparison rules out temporary objects, which have no handlers of their own. The message
  // fetched again is still the original WM_CTLCOLOREDIT or similar, which is why
  // ReflectChildNotify tests for that range.
  if (pWnd && pWnd->m_hWnd && FromHandlePermanent(pWnd->m_hWnd) == pWnd && pWnd->SendChildNotifyLastMsg(&lResult))
    return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* lpDrawItemStruct) {
  // For a menu, hwndItem holds a menu handle and must not be looked up as a window.
  if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* lpMeasureItemStruct) {
  if (lpMeasureItemStruct->CtlType != ODT_MENU) {
    // MEASUREITEMSTRUCT carries no window handle, so the control has to be found by its ID.
    CWnd* pChild = GetDescendantWindow((int)lpMeasureItemStruct->CtlID, TRUE);
    if (pChild && pChild->SendChildNotifyLastMsg()) return;
  }
  Default();
}

int CWnd::OnCompareItem(int, COMPAREITEMSTRUCT* lpCompareItemStruct) {
  LRESULT lResult;
  if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return (int)lResult;
  return (int)Default();
}

void CWnd::OnDeleteItem(int, DELETEITEMSTRUCT* lpDeleteItemStruct) {
  if (ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
  Default();
}

int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT) {
  LRESULT lResult;
  if (pListBox && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult)) return (int)lResult;
  return (int)Default();
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT) {
  LRESULT lResult;
  if (pListBox && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult)) return (int)lResult;
  return (int)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // The pointer is null when the window's own scroll bar sent the message; there is then no
  // control to reflect to.
  if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg()) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg()) return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  // Only for these two events is lParam the child's handle; for mouse clicks it holds the cursor
  // position.
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    return;
  Default();
}

void CWnd::OnSysColorChange() {
  // Top-level windows pass the change on to their permanent children.
  if (!(GetStyle() & WS_CHILD)) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
  Default();
}

void CWnd::OnSettingChange(UINT uFlags, LPCSTR lpszSection) {
  if (!(GetStyle() & WS_CHILD)) {
    const MSG* pMsg = GetCurrentMessage();
    SendMessageToDescendants(pMsg->message, uFlags, reinterpret_cast<LPARAM>(lpszSection), TRUE, TRUE);
  }
  Default();
}

void CWnd::OnWinIniChange(LPCSTR) { Default(); }

void CWnd::OnDevModeChange(LPSTR lpDeviceName) {
  if (!(GetStyle() & WS_CHILD)) {
    // The broadcast reuses the number and wParam of the message as it arrived, since the handler's
    // arguments do not include them.
    const MSG* pMsg = GetCurrentMessage();
    SendMessageToDescendants(pMsg->message, pMsg->wParam, reinterpret_cast<LPARAM>(lpDeviceName), TRUE, TRUE);
  }
  Default();
}


LRESULT CWnd::OnActivateTopLevel(WPARAM wParam, LPARAM) {
  // Leaving the program's windows cancels any tool tip shown.
  if (LOWORD(wParam) == WA_INACTIVE) CancelToolTips(TRUE);
  return 0;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

// Searches depth first. GetDlgItem sees direct children only, so a direct match is tried first,
// with any match inside it preferred, and then every child's subtree in Z order. With bOnlyPerm, a
// matching window without a permanent object does not end the search. A window without children
// yields null, which ends the recursion.
CWnd* CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
  HWND hWndChild = ::GetDlgItem(hWnd, nID);
  if (hWndChild) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      // A window with children of its own may have a deeper match first.
      CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm);
      if (pWnd) return pWnd;
    }
    CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
    if (pWnd) return pWnd;
  }
  for (hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    if (CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm)) return pWnd;
  }
  return nullptr;
}
