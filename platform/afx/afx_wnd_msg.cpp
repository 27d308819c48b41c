// CWnd's message processing: the message-map dispatch (each signature's
// unpacking of the message parameters), commands and notifications with
// their reflection to the child control, and the default handlers of the
// CWnd map.
#include <cstring>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_wnd.h"

using platform::AfxMsgFnAs;

namespace {

// WM_CTLCOLOR in its 16-bit form: one message for every control type.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

// A small per-thread cache of map look-ups: (map, message) -> entry or none.
struct MsgCacheEntry {
  // The map where the search started, not the base map in which the entry was found.
  const AFX_MSGMAP* pMap;
  UINT nMsg;
  // Null records a miss, so messages without a handler are also answered from the cache.
  const AFX_MSGMAP_ENTRY* lpEntry;
};
// Must stay a power of two, because the hash is cut down with kCacheSize - 1 as a bit mask.
constexpr int kCacheSize = 512;
// One table per thread, so no lock is needed. Slots start zeroed, and a null pMap matches no real
// map.
thread_local MsgCacheEntry t_msgCache[kCacheSize];

// Finds the entry for a message in a map or its base maps, the most derived first, so a derived
// class's handler hides that of its base.
const AFX_MSGMAP_ENTRY* FindWindowMessage(const AFX_MSGMAP* pMessageMap, UINT message) {
  // Example: a map at 0x401230 and message 0x000F give 0x40123 ^ 0xF = 0x4012C, and the mask
  // leaves slot 0x12C, or 300.
  UINT iHash = (UINT)(((UINT_PTR)pMessageMap >> 4) ^ message) & (kCacheSize - 1);
  MsgCacheEntry& cache = t_msgCache[iHash];
  // Both keys are compared, since different pairs can share a slot.
  if (cache.pMap == pMessageMap && cache.nMsg == message) return cache.lpEntry;
  const AFX_MSGMAP_ENTRY* lpFound = nullptr;
  // The walk ends at the map whose pfnGetBaseMap is null; the entries of that root map are not
  // searched.
  for (const AFX_MSGMAP* pMap = pMessageMap; pMap && pMap->pfnGetBaseMap && !lpFound;
       pMap = pMap->pfnGetBaseMap()) {
    // Numbers from 0xC000 up are handed out at run time by RegisterWindowMessage, so a map cannot
    // hold them as constants.
    if (message < 0xC000) {
      lpFound = AfxFindMessageEntry(pMap->lpEntries, message, 0, 0);
    } else {
      // Registered messages all sit under the placeholder 0xC000. The search therefore resumes
      // after each candidate until one has the right number.
      for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries;
           (lpEntry = AfxFindMessageEntry(lpEntry, 0xC000, 0, 0)) != nullptr; ++lpEntry) {
        // For these entries nSig is the address of the variable holding the registered number, not
        // a signature code.
        if (*reinterpret_cast<const UINT*>(lpEntry->nSig) == message) {
          lpFound = lpEntry;
          break;
        }
      }
    }
  }
  // Overwrites whatever used the slot before; a collision costs a new search, not a wrong answer.
  cache.pMap = pMessageMap;
  cache.nMsg = message;
  cache.lpEntry = lpFound;
  return lpFound;
}

CWnd* Wnd(WPARAM w) { return CWnd::FromHandle(reinterpret_cast<HWND>(w)); }
CWnd* WndL(LPARAM l) { return CWnd::FromHandle(reinterpret_cast<HWND>(l)); }
CMenu* Menu(UINT_PTR h) { return platform::AfxMenuFromHandle(reinterpret_cast<HMENU>(h)); }

// WM_ACTIVATETOPLEVEL goes to the top-level window when activation moves
// between top-level windows.
void HandleActivate(CWnd* pWnd, WPARAM nState, CWnd* pWndOther) {
  // Only a window without WS_CHILD reports an activation change.
  if (pWnd->GetStyle() & WS_CHILD) return;
  CWnd* pTopLevel = pWnd->GetTopLevelParent();
  // The other window may be absent or already destroyed; its handle is then passed as null and the
  // change counts as leaving the top-level window.
  bool bOtherGone = pWndOther == nullptr || !::IsWindow(pWndOther->m_hWnd);
  // Moving between a frame and a popup it owns sends nothing, because GetTopLevelParent climbs
  // through owners and finds the same window for both.
  if (pTopLevel && (bOtherGone || pTopLevel != pWndOther->GetTopLevelParent())) {
    // The array lives on the stack, which works because SendMessage returns only after the
    // receiver has finished with it.
    HWND hWnd2[2] = {pWnd->m_hWnd, bOtherGone ? nullptr : pWndOther->m_hWnd};
    pTopLevel->SendMessage(WM_ACTIVATETOPLEVEL, nState, reinterpret_cast<LPARAM>(&hWnd2[0]));
  }
}

// A click on a window disabled by a modal state brings the modal window up.
BOOL HandleSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMsg) {
  // HTERROR is negative, so it is cast to UINT to match the sign-extended hit code that OnWndMsg
  // passes in.
  if (nHitTest == (UINT)HTERROR &&
      (nMsg == WM_LBUTTONDOWN || nMsg == WM_MBUTTONDOWN || nMsg == WM_RBUTTONDOWN)) {
    CWnd* pLastActive = pWnd->GetTopLevelParent();
    if (pLastActive) pLastActive = pLastActive->GetLastActivePopup();
    // Nothing is done if the popup is already in front or is itself disabled; the message then
    // goes on to the map.
    if (pLastActive && pLastActive != CWnd::GetForegroundWindow() && pLastActive->IsWindowEnabled()) {
      pLastActive->SetForegroundWindow();
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// Offers a message to this window's handlers and returns TRUE if one took it. Commands and
// notifications leave for OnCommand and OnNotify, and the rest go through the message map. On
// FALSE, *pResult is left as it was.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;

  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      if (pResult) *pResult = 1;
      return TRUE;
    }
    // An unhandled command ends here; the window-message search below is not tried for it.
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // A notification without a header or a sending window counts as unhandled.
    if (pNMHDR && pNMHDR->hwndFrom && OnNotify(wParam, lParam, &lResult)) {
      if (pResult) *pResult = lResult;
      return TRUE;
    }
    return FALSE;
  }
  // This is an extra notice only; WM_ACTIVATE itself still goes on to its handler in the map.
  if (message == WM_ACTIVATE) HandleActivate(this, wParam, WndL(lParam));
  // The short cast keeps the sign of the hit code: 0xFFFE becomes -2, which is HTERROR.
  if (message == WM_SETCURSOR && HandleSetCursor(this, (short)LOWORD(lParam), HIWORD(lParam))) {
    if (pResult) *pResult = 1;
    return TRUE;
  }

  const AFX_MSGMAP_ENTRY* lpEntry = FindWindowMessage(GetMessageMap(), message);
  if (!lpEntry) return FALSE;
  AFX_PMSG pfn = lpEntry->pfn;
  // Registered messages have an address in nSig, so their handlers are all called with the plain
  // WPARAM, LPARAM form.
  UINT_PTR nSig = message >= 0xC000 ? (UINT_PTR)AfxSig_l_w_l : lpEntry->nSig;

// Casts the stored pointer back to the handler's real type and calls it on this object. TYPE must
// match the handler's declaration exactly, or arguments and result are passed wrongly.
#define CALL(TYPE, ...) (this->*AfxMsgFnAs<TYPE>(pfn))(__VA_ARGS__)
  // Each case unpacks wParam and lParam for one handler shape. A void handler leaves lResult at 0
  // unless its case sets it.
  switch (nSig) {
    case AfxSig_l_w_l:
      lResult = CALL(LRESULT (CWnd::*)(WPARAM, LPARAM), wParam, lParam);
      break;
    case AfxSig_v_v:
      CALL(void (CWnd::*)());
      break;
    case AfxSig_b_v:
      lResult = CALL(BOOL (CWnd::*)());
      break;
    case AfxSig_u_v:
      lResult = CALL(UINT (CWnd::*)());
      break;
    case AfxSig_l_v:
      lResult = CALL(LRESULT (CWnd::*)());
      break;
    case AfxSig_h_v:
      lResult = reinterpret_cast<LRESULT>(CALL(HCURSOR (CWnd::*)()));
      break;
    case AfxSig_i_CREATE:
      lResult = CALL(int (CWnd::*)(LPCREATESTRUCT), reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_b_CREATE:
      lResult = CALL(BOOL (CWnd::*)(LPCREATESTRUCT), reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_v_ii:
      // The words are signed here, since positions can be negative: 0xFFF6 arrives as -10.
      CALL(void (CWnd::*)(int, int), (short)LOWORD(lParam), (short)HIWORD(lParam));
      break;
    case AfxSig_v_u_ii:
      // These words stay unsigned, so values above 32767 do not turn negative.
      CALL(void (CWnd::*)(UINT, int, int), (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_W_b:
      CALL(void (CWnd::*)(UINT, CWnd*, BOOL), LOWORD(wParam), WndL(lParam), (BOOL)HIWORD(wParam));
      break;
    case AfxSig_v_W:
      CALL(void (CWnd::*)(CWnd*), Wnd(wParam));
      break;
    case AfxSig_v_b:
      CALL(void (CWnd::*)(BOOL), (BOOL)wParam);
      break;
    case AfxSig_v_u:
      CALL(void (CWnd::*)(UINT), (UINT)wParam);
      break;
    case AfxSig_v_up:
      // Keeps the full pointer width, which the UINT form above would cut on 64-bit Windows.
      CALL(void (CWnd::*)(UINT_PTR), (UINT_PTR)wParam);
      break;
    case AfxSig_v_u_u:
      CALL(void (CWnd::*)(UINT, UINT), (UINT)wParam, (UINT)lParam);
      break;
    case AfxSig_b_D:
      lResult = CALL(BOOL (CWnd::*)(CDC*), CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      break;
    case AfxSig_v_D:
      CALL(void (CWnd::*)(CDC*), CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      break;
    case AfxSig_v_b_u:
      CALL(void (CWnd::*)(BOOL, UINT), (BOOL)wParam, (UINT)lParam);
      break;
    case AfxSig_h_D_W_u: {
      // Stack temporaries: this message comes often and needs no map entries.
      AFX_CTLCOLOR* pCtl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
      CDC dcTemp;
      // The DC belongs to the sender of the message and is only lent to the temporary for the
      // call.
      dcTemp.m_hDC = dcTemp.m_hAttribDC = pCtl->hDC;
      CWnd wndTemp;
      wndTemp.m_hWnd = pCtl->hWnd;
      CWnd* pWnd = FromHandlePermanent(pCtl->hWnd);
      if (!pWnd) pWnd = &wndTemp;
      HBRUSH hbr = CALL(HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &dcTemp, pWnd, pCtl->nCtlType);
      // Both temporaries give up their handles before they go out of scope, so their destructors
      // find nothing to release.
      dcTemp.m_hDC = dcTemp.m_hAttribDC = nullptr;
      wndTemp.m_hWnd = nullptr;
      lResult = reinterpret_cast<LRESULT>(hbr);
      break;
    }
    // The same colour request without the window argument, for handlers that need only the DC and
    // the control type.
    case AfxSig_h_D_u: {
      AFX_CTLCOLOR* pCtl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
      CDC dcTemp;
      dcTemp.m_hDC = dcTemp.m_hAttribDC = pCtl->hDC;
      HBRUSH hbr = CALL(HBRUSH (CWnd::*)(CDC*, UINT), &dcTemp, pCtl->nCtlType);
      dcTemp.m_hDC = dcTemp.m_hAttribDC = nullptr;
      lResult = reinterpret_cast<LRESULT>(hbr);
      break;
    }
    case AfxSig_v_s:
      CALL(void (CWnd::*)(LPCSTR), reinterpret_cast<LPCSTR>(lParam));
      break;
    case AfxSig_v_S:
      CALL(void (CWnd::*)(LPSTR), reinterpret_cast<LPSTR>(lParam));
      break;
    case AfxSig_v_u_s:
      CALL(void (CWnd::*)(UINT, LPCSTR), (UINT)wParam, reinterpret_cast<LPCSTR>(lParam));
      break;
    case AfxSig_v_b_dw:
      CALL(void (CWnd::*)(BOOL, DWORD), (BOOL)wParam, (DWORD)lParam);
      break;
    case AfxSig_b_W_u_u:
      lResult = CALL(BOOL (CWnd::*)(CWnd*, UINT, UINT), Wnd(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_i_W_u_u:
      lResult = CALL(int (CWnd::*)(CWnd*, UINT, UINT), Wnd(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_MINMAXINFO:
      CALL(void (CWnd::*)(MINMAXINFO*), reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case AfxSig_v_i_DRAWITEM:
      CALL(void (CWnd::*)(int, DRAWITEMSTRUCT*), (int)wParam, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      // The handler returns nothing, so TRUE is reported here to tell the sender that the message
      // was processed.
      lResult = TRUE;
      break;
    case AfxSig_v_i_MEASUREITEM:
      CALL(void (CWnd::*)(int, MEASUREITEMSTRUCT*), (int)wParam, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_i_DELETEITEM:
      CALL(void (CWnd::*)(int, DELETEITEMSTRUCT*), (int)wParam, reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_i_i_COMPAREITEM:
      lResult = CALL(int (CWnd::*)(int, COMPAREITEMSTRUCT*), (int)wParam,
                     reinterpret_cast<COMPAREITEMSTRUCT*>(lParam));
      break;
    case AfxSig_v_DRAWITEM:
      CALL(void (CWnd::*)(DRAWITEMSTRUCT*), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_MEASUREITEM:
      CALL(void (CWnd::*)(MEASUREITEMSTRUCT*), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_DELETEITEM:
      CALL(void (CWnd::*)(DELETEITEMSTRUCT*), reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_i_COMPAREITEM:
      lResult = CALL(int (CWnd::*)(COMPAREITEMSTRUCT*), reinterpret_cast<COMPAREITEMSTRUCT*>(lParam));
      break;
    case AfxSig_i_u_LB_u:
      // The list box arrives as the CWnd wrapper of its handle, as the
      // library has always passed it.
      lResult = CALL(int (CWnd::*)(UINT, CListBox*, UINT), LOWORD(wParam),
                     reinterpret_cast<CListBox*>(WndL(lParam)), HIWORD(wParam));
      break;
    case AfxSig_i_u_u:
      lResult = CALL(int (CWnd::*)(UINT, UINT), LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_v_b_NCCALCSIZE:
      CALL(void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), (BOOL)wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_l_p:
      // CPoint splits the packed lParam into x from the low word and y from the high word.
      lResult = CALL(LRESULT (CWnd::*)(CPoint), CPoint(lParam));
      break;
    case AfxSig_b_b:
      lResult = CALL(BOOL (CWnd::*)(BOOL), (BOOL)wParam);
      break;
    case AfxSig_v_u_p:
      CALL(void (CWnd::*)(UINT, CPoint), (UINT)wParam, CPoint(lParam));
      break;
    case AfxSig_v_u_u_p:
      CALL(void (CWnd::*)(UINT, UINT, CPoint), LOWORD(wParam), HIWORD(wParam), CPoint(lParam));
      // Another void handler whose message is answered with TRUE, unlike the plain v_u_p case
      // above.
      lResult = TRUE;
      break;
    case AfxSig_v_u_u_u:
      CALL(void (CWnd::*)(UINT, UINT, UINT), (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_l:
      CALL(void (CWnd::*)(UINT, LPARAM), (UINT)wParam, lParam);
      break;
    case AfxSig_v_u_u_SB:
      CALL(void (CWnd::*)(UINT, UINT, CScrollBar*), LOWORD(wParam), HIWORD(wParam),
           reinterpret_cast<CScrollBar*>(WndL(lParam)));
      break;
    case AfxSig_v_u_u_REFLECT:
      CALL(void (CWnd::*)(UINT, UINT), LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_v_M:
      CALL(void (CWnd::*)(CMenu*), Menu(wParam));
      break;
    case AfxSig_v_M_u_b:
      CALL(void (CWnd::*)(CMenu*, UINT, BOOL), Menu(wParam), LOWORD(lParam), (BOOL)HIWORD(lParam));
      break;
    case AfxSig_v_M_u:
      // Only the high word of lParam is passed on; the low word is dropped.
      CALL(void (CWnd::*)(CMenu*, UINT), Menu(wParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_M:
      CALL(void (CWnd::*)(UINT, CMenu*), (UINT)wParam, Menu((UINT_PTR)lParam));
      break;
    case AfxSig_v_u_u_hm:
      CALL(void (CWnd::*)(UINT, UINT, HMENU), LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
    case AfxSig_l_u_u_M:
      lResult = CALL(LRESULT (CWnd::*)(UINT, UINT, CMenu*), LOWORD(wParam), HIWORD(wParam), Menu((UINT_PTR)lParam));
      break;
    case AfxSig_v_u_W:
      CALL(void (CWnd::*)(UINT, CWnd*), (UINT)wParam, WndL(lParam));
      break;
    case AfxSig_b_u_s_p:
      // The high word of wParam is signed: 0xFF88 reaches the handler as -120.
      lResult = CALL(BOOL (CWnd::*)(UINT, short, CPoint), LOWORD(wParam), (short)HIWORD(wParam), CPoint(lParam));
      break;
    case AfxSig_v_W_p:
      CALL(void (CWnd::*)(CWnd*, CPoint), Wnd(wParam), CPoint(lParam));
      break;
    case AfxSig_b_HELPINFO:
      lResult = CALL(BOOL (CWnd::*)(HELPINFO*), reinterpret_cast<HELPINFO*>(lParam));
      break;
    case AfxSig_v_i_STYLE:
      CALL(void (CWnd::*)(int, LPSTYLESTRUCT), (int)wParam, reinterpret_cast<LPSTYLESTRUCT>(lParam));
      break;
    case AfxSig_v_WINDOWPOS:
      CALL(void (CWnd::*)(WINDOWPOS*), reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case AfxSig_b_W_COPYDATA:
      lResult = CALL(BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), Wnd(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    case AfxSig_v_u_pr:
      CALL(void (CWnd::*)(UINT, LPRECT), (UINT)wParam, reinterpret_cast<LPRECT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_u_W_u:
      lResult = CALL(UINT (CWnd::*)(CWnd*, UINT), Wnd(wParam), (UINT)lParam);
      break;
    case AfxSig_v_b_W_W:
      // The flag is worked out, not sent: TRUE if lParam names this window. The lParam window is
      // passed first, then the wParam one.
      CALL(void (CWnd::*)(BOOL, CWnd*, CWnd*), (BOOL)(reinterpret_cast<HWND>(lParam) == m_hWnd), WndL(lParam),
           Wnd(wParam));
      break;
    default:
      // A command signature in the window-message part of a map.
      return FALSE;
  }
#undef CALL
  if (pResult) *pResult = lResult;
  return TRUE;
}
