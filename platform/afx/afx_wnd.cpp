// CWnd's life: the handle maps, creation through the thread's creation hook,
// subclassing, the library's window procedure and default processing.
#include "platform/afx/afx_wnd.h"

#include <vector>

#include "platform/afx/afx_app.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {
// CDC::GetWindow answers through this.
CWnd* WndFromHandleForDC(HWND hWnd) { return CWnd::FromHandle(hWnd); }
// The comma expression installs the link while statics are initialized and yields true only to
// give the variable a value.
[[maybe_unused]] const bool g_dcLink = (platform::SetAfxWndFromHandle(&WndFromHandleForDC), true);
}  // namespace

CWnd::CWnd() = default;
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
  // The four constants hold special z-order values instead of real windows, so they must never
  // reach DestroyWindow.
  if (m_hWnd && this != &wndTop && this != &wndBottom && this != &wndTopMost && this != &wndNoTopMost) {
    // A window outliving its object would call into freed memory: destroy it.
    CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
    auto it = pState->m_permanentWindows.find(m_hWnd);
    // Only the registered owner destroys the window; a temporary wrapper or an object built from a
    // bare handle fails the identity test. The derived part is already gone, so PostNcDestroy
    // resolves to CWnd's empty version and no second delete follows.
    if (it != pState->m_permanentWindows.end() && it->second == this) DestroyWindow();
  }
}

// ---- Handle maps ----

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  auto it = pState->m_permanentWindows.find(hWnd);
  return it == pState->m_permanentWindows.end() ? nullptr : it->second;
}

// Looks for the permanent object, then a cached temporary, and only then makes a new wrapper. A
// temporary is a plain CWnd whatever the window's class, and it lives until DeleteTempMap runs or
// the same handle is attached, so callers must not store the result.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  auto it = pState->m_temporaryWindows.find(hWnd);
  if (it != pState->m_temporaryWindows.end()) return it->second;
  CWnd* pTemp = new CWnd;
  pTemp->m_hWnd = hWnd;
  pState->m_temporaryWindows.emplace(hWnd, pTemp);
  return pTemp;
}

void CWnd::DeleteTempMap() {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  std::vector<CWnd*> doomed;
  for (auto& entry : pState->m_temporaryWindows) doomed.push_back(entry.second);
  // The map is emptied before the first delete, so no lookup made meanwhile can return a wrapper
  // that is being freed.
  pState->m_temporaryWindows.clear();
  for (CWnd* p : doomed) {
    p->m_hWnd = nullptr;  // the window is not ours to destroy
    delete p;
  }
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew) return FALSE;
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  // A temporary wrapper of the same window gives way to the permanent one.
  auto it = pState->m_temporaryWindows.find(hWndNew);
  if (it != pState->m_temporaryWindows.end() && it->second != this) {
    CWnd* pTemp = it->second;
    pState->m_temporaryWindows.erase(it);
    pTemp->m_hWnd = nullptr;
    delete pTemp;
  }
  // The last Attach wins. An object that held this handle before gets no more messages for it, and
  // its destructor leaves the window alone.
  pState->m_permanentWindows[hWndNew] = this;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd) {
    CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
    auto it = pState->m_permanentWindows.find(hWnd);
    // An object that merely borrowed the handle must not unregister the real owner.
    if (it != pState->m_permanentWindows.end() && it->second == this) pState->m_permanentWindows.erase(it);
    m_hWnd = nullptr;
  }
  return hWnd;
}

// ---- The window procedure ----

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

WNDPROC AfxGetAfxWndProc() { return &AfxWndProc; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Answered before the lookup, so a sender can tell that the window uses this procedure even when
  // no object is attached.
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // Covers messages that arrive after Detach, when there is no object left to call.
  if (!pWnd || pWnd->m_hWnd != hWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

namespace {

// A modal dialog that did not place itself during WM_INITDIALOG is centred
// on its owner.
void PostInitDialog(CWnd* pWnd, const RECT& rectOld, DWORD dwStyleOld) {
  if (dwStyleOld & WS_VISIBLE) return;  // shown already: leave it
  RECT rectNew;
  pWnd->GetWindowRect(&rectNew);
  if (!::EqualRect(&rectOld, &rectNew)) return;  // it moved itself
  DWORD dwStyle = pWnd->GetStyle();
  // A dialog that made itself visible is left where it is, DS_CENTER means the system has centred
  // it, and a child is placed by its parent.
  if ((dwStyle & WS_VISIBLE) || (dwStyle & DS_CENTER) || (dwStyle & WS_CHILD)) return;
  if (!pWnd->CheckAutoCenter()) return;
  pWnd->CenterWindow();
}

}  // namespace

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  MSG oldState = pThreadState->m_msgHandling;  // nested calls restore it
  // Default and GetCurrentMessage read this record, which lets a handler pass its message on
  // without knowing the raw parameters.
  pThreadState->m_msgHandling.hwnd = hWnd;
  pThreadState->m_msgHandling.message = nMsg;
  pThreadState->m_msgHandling.wParam = wParam;
  pThreadState->m_msgHandling.lParam = lParam;

  LRESULT lResult = 0;
  try {
    RECT rectOld{};
    DWORD dwStyle = 0;
    if (nMsg == WM_INITDIALOG) {
      // Taken before the handler runs, because PostInitDialog compares it with the position
      // afterwards to see whether the dialog moved itself.
      pWnd->GetWindowRect(&rectOld);
      dwStyle = pWnd->GetStyle();
    }
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    // The handler may have destroyed the dialog, and a self-deleting object with it, so pWnd is
    // used again only while the window exists.
    if (nMsg == WM_INITDIALOG && ::IsWindow(hWnd)) PostInitDialog(pWnd, rectOld, dwStyle);
  } catch (CException* e) {
    // A CException must not unwind through the system code that called the window procedure. It
    // ends here, and the thread's answer, or 0 without a thread, becomes the message's result.
    CWinThread* pThread = AfxGetThread();
    if (pThread)
      lResult = pThread->ProcessWndProcException(e, &pThreadState->m_msgHandling);
    else
      lResult = 0;
    // Exceptions are thrown by pointer, so whoever catches one has to release it.
    e->Delete();
  }
  // Placed after the catch so that the outer message is current again whether or not a CException
  // was thrown.
  pThreadState->m_msgHandling = oldState;
  return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
  // CWnd's own version returns the address of m_pfnSuper, which is null at this point, so only an
  // override can supply a procedure here.
  WNDPROC pfnWndProc = *GetSuperWndProcAddr();
  if (!pfnWndProc) return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
  return ::CallWindowProcA(pfnWndProc, m_hWnd, nMsg, wParam, lParam);
}

// Works only inside a message handler. It replays the message as it arrived, so changes a handler
// made to its by-value arguments have no effect.
LRESULT CWnd::Default() {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  return DefWindowProc(pThreadState->m_msgHandling.message, pThreadState->m_msgHandling.wParam,
                       pThreadState->m_msgHandling.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  pThreadState->m_msgHandling.time = (DWORD)::GetMessageTime();
  DWORD dwPos = ::GetMessagePos();
  // The cast keeps the sign: on a monitor left of the primary one, x = -10 is packed as 0xFFF6,
  // which would read as 65526 without it.
  pThreadState->m_msgHandling.pt.x = (short)LOWORD(dwPos);
  pThreadState->m_msgHandling.pt.y = (short)HIWORD(dwPos);
  return &pThreadState->m_msgHandling;
}

// ---- Creation ----

namespace {

// The system calls this before the new window gets its first message, so the object already
// receives WM_NCCREATE and WM_CREATE through its own message map.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  if (code != HCBT_CREATEWND || !pThreadState->m_pWndCreating)
    return ::CallNextHookEx(pThreadState->m_hCreationHook, code, wParam, lParam);

  HWND hWnd = reinterpret_cast<HWND>(wParam);
  CWnd* pWndInit = pThreadState->m_pWndCreating;
  pThreadState->m_pWndCreating = nullptr;  // only the first window created is ours
  pWndInit->Attach(hWnd);
  // The handle is attached by now, but the window still runs its class's own procedure.
  pWndInit->PreSubclassWindow();
  WNDPROC afxWndProc = AfxGetAfxWndProc();
  WNDPROC oldWndProc =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(afxWndProc)));
  // A class registered with AfxWndProc has no earlier procedure. Storing AfxWndProc as its own
  // predecessor would make DefWindowProc call back into it without end.
  if (oldWndProc != afxWndProc) *pWndInit->GetSuperWndProcAddr() = oldWndProc;
  return ::CallNextHookEx(pThreadState->m_hCreationHook, code, wParam, lParam);
}

}  // namespace

void AfxHookWindowCreate(CWnd* pWnd) {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  if (pThreadState->m_pWndCreating == pWnd) return;
  if (!pThreadState->m_hCreationHook) {
    // The hook is bound to this thread, so windows created on other threads are not affected.
    pThreadState->m_hCreationHook =
        ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    if (!pThreadState->m_hCreationHook) AfxThrowMemoryException();
  }
  pThreadState->m_pWndCreating = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  // CbtFilterHook clears the pointer when it takes a window, so a pointer still set means none was
  // taken. The hook itself stays installed; CreateEx removes it.
  if (pThreadState->m_pWndCreating) {
    pThreadState->m_pWndCreating = nullptr;
    return FALSE;  // the hook never fired: creation failed before it
  }
  return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    AfxRegisterLibraryClasses(AFX_CLASSES_WINDOW);
    cs.lpszClass = kLibraryWndClass;
  }
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;

  if (!PreCreateWindow(cs)) {
    // No window means no WM_NCDESTROY, so a self-deleting object is released here. Nothing may
    // touch the object after this call.
    PostNcDestroy();
    return FALSE;
  }

  CAfxThreadState* pThreadState = AfxGetCurrentThreadState();
  // Read before arming, since AfxHookWindowCreate installs a missing hook. Only the call that
  // installed it may remove it; a nested CreateEx finds it present and leaves it.
  bool bInstalledHook = pThreadState->m_hCreationHook == nullptr;
  CWnd* pOldInit = pThreadState->m_pWndCreating;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  // Gives back an object that an outer caller had armed, so its window can still be attached.
  pThreadState->m_pWndCreating = pOldInit;
  if (bInstalledHook && pThreadState->m_hCreationHook && !pOldInit) {
    ::UnhookWindowsHookEx(pThreadState->m_hCreationHook);
    pThreadState->m_hCreationHook = nullptr;
  }
  // A window attached and then destroyed during creation (OnCreate answering
  // -1) went through WM_NCDESTROY, which detached it and ran PostNcDestroy:
  // a self-deleting object is gone by now, so nothing of it may be touched.
  // One that never got attached leaves nothing to undo.
  if (!hWnd) return FALSE;
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // Turns edges into sizes: a rect of (10, 20, 110, 70) becomes x 10, y 20, width 100, height 50.
  // For a child window the menu argument carries the control id.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, platform::AfxHwndOf(pParentWnd), reinterpret_cast<HMENU>((UINT_PTR)nID),
                  lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // Child windows only (a popup takes CreateEx).
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, platform::AfxHwndOf(pParentWnd),
                  reinterpret_cast<HMENU>((UINT_PTR)nID), static_cast<LPVOID>(pContext));
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // Looked up first because the call below delivers WM_NCDESTROY before it returns, and that may
  // delete this object.
  CWnd* pWnd = FromHandlePermanent(m_hWnd);
  HWND hWnd = m_hWnd;
  BOOL bResult = ::DestroyWindow(hWnd);
  // A window that was not ours (temporary) stays attached to nothing.
  if (pWnd != this && !::IsWindow(hWnd)) {
    if (m_hWnd == hWnd) m_hWnd = nullptr;
  }
  return bResult;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnFinalRelease() {
  if (m_hWnd)
    DestroyWindow();  // the window goes first; PostNcDestroy may delete us
  else
    PostNcDestroy();
}

// ---- Subclassing ----

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attached before the procedure is swapped, so the first message to reach AfxWndProc finds its
  // object.
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
  // A zero result means the swap failed, so the registration is undone.
  if (!oldWndProc) {
    Detach();
    return FALSE;
  }
  // An override may return a slot shared by many objects; its first value is kept.
  if (*lplpfn == nullptr) *lplpfn = oldWndProc;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(platform::AfxHwndOf(pParent), (int)nID);
  if (hWndControl) return SubclassWindow(hWndControl);
  return FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure goes back before Detach clears m_hWnd. The slot must have been filled by
  // subclassing or creation.
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
  *lplpfn = nullptr;
  return Detach();
}

// ---- Destruction ----

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread) {
    if (pThread->m_pMainWnd == this) {
      // The main window going ends the thread's message loop.
      if (pThread != static_cast<CWinThread*>(AfxGetApp()) || AfxOleCanExitApp()) AfxPostQuitMessage(0);
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
  }
  // Done while m_hWnd is still valid, because the tools are found by window handle.
  if (m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) CancelToolTips(FALSE), platform::AfxRemoveToolsOf(m_hWnd);

  // If the procedure is unchanged after default processing, the previous one is put back; if the
  // default processing replaced it, that choice stands.
  WNDPROC pfnWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
  Default();
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == pfnWndProc) {
    WNDPROC pfnSuper = *GetSuperWndProcAddr();
    if (pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
  }
  Detach();
  // Must come last, since an override may delete the object.
  PostNcDestroy();
}

// Only posts the quit message; OnNcDestroy clears the thread's main and active window pointers.
void AfxPostQuitMessage(int nExitCode) {
  // Work started before the quit still finishes; WM_QUIT ends the loop.
  ::PostQuitMessage(nExitCode);
}
