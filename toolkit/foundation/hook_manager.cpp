/*
 * Routes each message of a watched window through one shared hook procedure, which finds the
 * window's sink, asks its listeners and then calls the procedure that was there before. Removal is
 * the delicate part: listeners can drop hooks, or the whole window, while they are being called. A
 * sink is therefore marked as removed first, taken out of the chain next, and deleted only when no
 * message of its window is still under way. Windows whose chain cannot be restored keep a
 * forwarding entry, so their messages go on reaching the earlier procedure.
 */
#include "toolkit/foundation/hook_manager.h"

#include "toolkit/foundation/registered_messages.h"
#include "toolkit/foundation/toolkit_exit.h"

CKTHookManager* GetHookManager() {
  static CKTHookManager* pManager = [] {
    auto* p = new CKTHookManager;
    KTArmExitHandler(&CKTHookManager::TearDownAtExit);
    return p;
  }();
  return pManager;
}

void CKTHookManager::TearDownAtExit() {
  CKTHookManager* pManager = GetHookManager();
  // Unsubclassing may itself add forwarding entries, so that map is emptied last.
  pManager->RemoveAllSinks();
  pManager->m_forwardProcs.RemoveAll();
}

// ---- Sinks -------------------------------------------------------------------------

CKTHookManager::CHookSink::CHookSink(HWND hWnd) : m_hWnd(hWnd), m_bUnicode(::IsWindowUnicode(hWnd)) {}

CKTHookManager::CHookSink::~CHookSink() {
  CKTHookManager* pManager = GetHookManager();
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    CKTHookManagerHookAble* pHook = GetAt(i);
    // The listener leaves the array before it is released, so the array never holds a pointer to a
    // deleted one. A listener that still watches another window survives this.
    RemoveAt(i);
    pManager->ReleaseListener(pHook);
  }
}

int CKTHookManager::CHookSink::Find(CKTHookManagerHookAble* pHook) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i) == pHook) return static_cast<int>(i);
  return -1;
}

BOOL CKTHookManager::CHookSink::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                              LRESULT& lResult) {
  // The message is taken only if the leaving procedure is our direct predecessor. Otherwise it
  // travels on like any other message, so that the right subclasser can answer it.
  if (nMessage == KTGetSinkRemovedMessage() && reinterpret_cast<WNDPROC>(wParam) == m_previousProc) {
    // A subclasser between us and the window leaves: we call what it had
    // replaced from now on.
    m_previousProc = reinterpret_cast<WNDPROC>(lParam);
    lResult = 1;
    return TRUE;
  }
  // Listeners may add or remove listeners (themselves included) while asked.
  for (INT_PTR i = GetSize() - 1; i >= 0 && !m_bRemoved; --i) {
    // Several listeners may have gone during one call. If the call at index 4 of five removes
    // three, the next index 3 is past the end; i becomes 2 and the loop goes on with 1, the newest
    // one left.
    if (i >= GetSize()) {
      i = GetSize();
      continue;
    }
    int nAnswer = GetAt(i)->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
    if (nAnswer == 1) return TRUE;
    if (nAnswer == 2) break;
  }
  return FALSE;
}

void CKTHookManager::CHookSink::Unsubclass() {
  WNDPROC pfnHook = m_bUnicode ? &CKTHookManager::HookWndProcW : &CKTHookManager::HookWndProcA;
  if (!::IsWindow(m_hWnd)) return;
  // Read with the same A or W variant that installed the hook. The other variant may return a
  // conversion handle instead of the address, and the comparisons below would then fail.
  WNDPROC pfnCurrent = reinterpret_cast<WNDPROC>(m_bUnicode ? ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)
                                                            : ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
  // Only a window that lives on needs its chain repaired. The message starts at the top of the
  // chain, and a nonzero answer means that a subclasser above us has taken over our predecessor.
  if (!m_bDestroying) {
    UINT nMessage = KTGetSinkRemovedMessage();
    WPARAM wParam = reinterpret_cast<WPARAM>(pfnHook);
    LPARAM lParam = reinterpret_cast<LPARAM>(m_previousProc);
    LRESULT lTaken = m_bUnicode ? ::SendMessageW(m_hWnd, nMessage, wParam, lParam)
                                : ::SendMessageA(m_hWnd, nMessage, wParam, lParam);
    if (lTaken) return;  // a later subclasser now calls our predecessor
    if (pfnCurrent != pfnHook) {
      // A later subclasser that does not know the message still calls the
      // hook procedure: writing our predecessor back would cut it out of
      // the chain, so its messages are forwarded instead.
      GetHookManager()->m_forwardProcs.SetAt(m_hWnd, m_previousProc);
      return;
    }
  } else if (pfnCurrent != pfnHook) {
    return;  // the window is going; whoever is above us finishes the chain
  }
  if (m_bUnicode)
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
  else
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
}

// ---- Manager -----------------------------------------------------------------------

CKTHookManager::~CKTHookManager() { RemoveAllSinks(); }

void CKTHookManager::RemoveAllSinks() {
  // Collected first: a window's own procedure may start or stop watching
  // windows while it answers the removal message.
  CArray<HWND, HWND> arrWindows;
  POSITION pos = m_hookedWindows.GetStartPosition();
  while (pos) {
    HWND hWnd;
    CHookSink* pSink;
    m_hookedWindows.GetNextAssoc(pos, hWnd, pSink);
    arrWindows.Add(hWnd);
  }
  // Each window is looked up again, because an earlier removal may already have taken its sink
  // away.
  for (INT_PTR i = 0; i < arrWindows.GetSize(); ++i)
    if (CHookSink* pSink = FindSink(arrWindows[i])) RemoveSink(pSink, FALSE);
}

CKTHookManager::CHookSink* CKTHookManager::FindSink(HWND hWnd) const {
  CHookSink* pSink = nullptr;
  return m_hookedWindows.Lookup(hWnd, pSink) ? pSink : nullptr;
}

// Hides a sink that is on its way out, while FindSink still returns it so that messages arriving
// in the meantime find their predecessor.
CKTHookManager::CHookSink* CKTHookManager::Lookup(HWND hWnd) {
  CHookSink* pSink = FindSink(hWnd);
  return pSink && !pSink->m_bRemoved ? pSink : nullptr;
}

void CKTHookManager::SetHook(HWND hWnd, CKTHookManagerHookAble* pHook) {
  if (!hWnd || !pHook || !::IsWindow(hWnd)) return;
  CHookSink* pSink = FindSink(hWnd);
  if (pSink && pSink->m_bRemoved) return;  // the window is leaving the manager right now
  if (pSink) {
    // Registering a listener twice has no effect; it keeps its place in the order, and a single
    // removal is enough.
    if (pSink->Find(pHook) < 0) pSink->Add(pHook);
    return;
  }
  pSink = new CHookSink(hWnd);
  WNDPROC pfnForward = nullptr;
  if (m_forwardProcs.Lookup(hWnd, pfnForward)) {
    // The hook procedure is still in this window's chain.
    m_forwardProcs.RemoveKey(hWnd);
    // Subclassing again would record the later subclasser as our predecessor. That one calls the
    // hook procedure itself, and messages would circle between the two.
    pSink->m_previousProc = pfnForward;
  } else if (pSink->m_bUnicode) {
    pSink->m_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProcW)));
  } else {
    pSink->m_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProcA)));
  }
  pSink->Add(pHook);
  // Until this entry exists the hook procedure finds neither a sink nor a forwarding entry for the
  // window and answers 0, so nothing that sends messages belongs between subclassing and here.
  m_hookedWindows.SetAt(hWnd, pSink);
}

void CKTHookManager::RemoveHook(HWND hWnd, CKTHookManagerHookAble* pHook) {
  CHookSink* pSink = Lookup(hWnd);
  if (!pSink) {
    // An orphaned sink may still list the listener. It is dropped there so that the sink's
    // destructor does not touch a listener that its owner may have deleted by then.
    for (INT_PTR i = 0; i < m_orphanSinks.GetSize(); ++i) {
      CHookSink* pOrphan = m_orphanSinks[i];
      const int nIndex = pOrphan->m_hWnd == hWnd ? pOrphan->Find(pHook) : -1;
      if (nIndex >= 0) pOrphan->RemoveAt(nIndex);
    }
    return;
  }
  int nIndex = pSink->Find(pHook);
  if (nIndex < 0) return;
  pSink->RemoveAt(nIndex);
  // This may delete the sink, so pSink must not be used afterwards. The listener is released last,
  // once no array refers to it through this window.
  if (pSink->GetSize() == 0) RemoveSink(pSink, FALSE);
  ReleaseListener(pHook);
}

void CKTHookManager::RemoveAll(CKTHookManagerHookAble* pHook) {
  // RemoveSink changes the map and sends a message, neither of which may happen while the map is
  // being walked, so emptied windows are only noted here.
  CArray<HWND, HWND> arrEmptied;
  POSITION pos = m_hookedWindows.GetStartPosition();
  while (pos) {
    HWND hWnd;
    CHookSink* pSink;
    m_hookedWindows.GetNextAssoc(pos, hWnd, pSink);
    int nIndex = pSink->m_bRemoved ? -1 : pSink->Find(pHook);
    if (nIndex < 0) continue;
    pSink->RemoveAt(nIndex);
    if (pSink->GetSize() == 0) arrEmptied.Add(hWnd);
  }
  for (INT_PTR i = 0; i < arrEmptied.GetSize(); ++i) {
    CHookSink* pSink = FindSink(arrEmptied[i]);
    // Checked again because a window procedure answering an earlier removal may have added a new
    // listener to this sink.
    if (pSink && pSink->GetSize() == 0) RemoveSink(pSink, FALSE);
  }
  for (INT_PTR i = 0; i < m_orphanSinks.GetSize(); ++i) {
    const int nIndex = m_orphanSinks[i]->Find(pHook);
    if (nIndex >= 0) m_orphanSinks[i]->RemoveAt(nIndex);
  }
  ReleaseListener(pHook);
}

// Orphaned sinks count as holders too, so a listener is not deleted while a sink that is still
// dispatching lists it.
BOOL CKTHookManager::IsHeld(CKTHookManagerHookAble* pHook) const {
  POSITION pos = m_hookedWindows.GetStartPosition();
  while (pos) {
    HWND hWnd;
    CHookSink* pSink;
    m_hookedWindows.GetNextAssoc(pos, hWnd, pSink);
    if (pSink->Find(pHook) >= 0) return TRUE;
  }
  for (INT_PTR i = 0; i < m_orphanSinks.GetSize(); ++i)
    if (m_orphanSinks[i]->Find(pHook) >= 0) return TRUE;
  return FALSE;
}

void CKTHookManager::ReleaseListener(CKTHookManagerHookAble* pHook) {
  // One listener may watch several windows; it goes with the last of them.
  if (pHook && pHook->m_bDeleteWithWindow && !IsHeld(pHook)) delete pHook;
}

void CKTHookManager::RemoveSink(CHookSink* pSink, BOOL bDestroying) {
  // Unsubclassing sends a message, and its handlers can lead back here; the flag set next turns
  // such a second call into a no-op.
  if (pSink->m_bRemoved) return;
  pSink->m_bRemoved = TRUE;
  pSink->m_bDestroying = bDestroying;
  pSink->Unsubclass();
  // The entry stays until unsubclassing is over, because the removal message passes through the
  // hook procedure, which needs the sink to find the predecessor.
  m_hookedWindows.RemoveKey(pSink->m_hWnd);
  if (pSink->m_dispatchDepth > 0) {
    pSink->m_bOrphan = TRUE;  // the message under way deletes it
    m_orphanSinks.Add(pSink);
    return;
  }
  delete pSink;
}

void CKTHookManager::DeleteOrphan(CHookSink* pSink) {
  // Taken off the list before deletion, since the destructor releases listeners and IsHeld walks
  // this list.
  for (INT_PTR i = m_orphanSinks.GetSize() - 1; i >= 0; --i)
    if (m_orphanSinks[i] == pSink) m_orphanSinks.RemoveAt(i);
  delete pSink;
}

LRESULT CKTHookManager::CallPrevious(WNDPROC pfn, BOOL bUnicode, HWND hWnd, UINT nMessage, WPARAM wParam,
                                     LPARAM lParam) {
  // The parameters are in the form the window receives them in; the
  // predecessor gets them in the same form.
  return bUnicode ? ::CallWindowProcW(pfn, hWnd, nMessage, wParam, lParam)
                  : ::CallWindowProcA(pfn, hWnd, nMessage, wParam, lParam);
}

LRESULT CALLBACK CKTHookManager::HookWndProcA(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return HookWndProc(hWnd, nMessage, wParam, lParam, FALSE);
}

LRESULT CALLBACK CKTHookManager::HookWndProcW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return HookWndProc(hWnd, nMessage, wParam, lParam, TRUE);
}

LRESULT CKTHookManager::HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, BOOL bUnicode) {
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  MSG msgSaved = pState->m_msgHandling;  // nested messages put theirs back
  pState->m_msgHandling.hwnd = hWnd;
  pState->m_msgHandling.message = nMessage;
  pState->m_msgHandling.wParam = wParam;
  pState->m_msgHandling.lParam = lParam;
  // The destructor puts the saved message back on each return path, so after a nested message
  // Default again refers to the outer one.
  struct Restore {
    CAfxThreadState* pState;
    MSG msg;
    ~Restore() { pState->m_msgHandling = msg; }
  } restore{pState, msgSaved};

  CKTHookManager* pManager = GetHookManager();
  CHookSink* pSink = pManager->FindSink(hWnd);
  // With no sink the hook procedure is only a link left in the chain, and the message passes
  // straight to the remembered predecessor.
  if (!pSink) {
    WNDPROC pfnForward = nullptr;
    if (!pManager->m_forwardProcs.Lookup(hWnd, pfnForward)) return 0;
    // This is the window's last message, and its handle value may later be given to another
    // window.
    if (nMessage == WM_NCDESTROY) pManager->m_forwardProcs.RemoveKey(hWnd);
    return CallPrevious(pfnForward, bUnicode, hWnd, nMessage, wParam, lParam);
  }
  if (nMessage == WM_NCDESTROY) {
    // Copied first because RemoveSink may delete the sink. Listeners are not asked about
    // WM_NCDESTROY; the window's earlier procedure still receives it.
    WNDPROC pfnOld = pSink->m_previousProc;
    BOOL bSinkUnicode = pSink->m_bUnicode;
    pManager->RemoveSink(pSink, TRUE);
    return CallPrevious(pfnOld, bSinkUnicode, hWnd, nMessage, wParam, lParam);
  }

  // While the count is above zero RemoveSink does not delete the sink. If the last listener
  // removes itself during its own call, the sink becomes an orphan and is deleted when the count
  // returns to zero.
  ++pSink->m_dispatchDepth;
  LRESULT lResult = 0;
  BOOL bHandled = pSink->OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
  // Read after the listeners ran, because the removal message can replace the predecessor, and
  // before the sink may be deleted.
  WNDPROC pfnOld = pSink->m_previousProc;
  BOOL bSinkUnicode = pSink->m_bUnicode;
  if (--pSink->m_dispatchDepth == 0 && pSink->m_bOrphan) pManager->DeleteOrphan(pSink);
  if (bHandled) return lResult;
  return CallPrevious(pfnOld, bSinkUnicode, hWnd, nMessage, wParam, lParam);
}

LRESULT CKTHookManager::Default() {
  const MSG& msg = AfxGetCurrentThreadState()->m_msgHandling;
  // Uses the parameters as they arrived, recorded before any listener ran; a listener that wants
  // its changes to count passes them to DefaultWithParams.
  return DefaultWithParams(msg.wParam, msg.lParam);
}

LRESULT CKTHookManager::DefaultWithParams(WPARAM wParam, LPARAM lParam) {
  const MSG& msg = AfxGetCurrentThreadState()->m_msgHandling;
  CHookSink* pSink = FindSink(msg.hwnd);
  // A listener that removes the window's last hook must call this beforehand: once the sink has
  // left the map the answer is 0 and the window's procedure is not called.
  if (!pSink) return 0;
  return CallPrevious(pSink->m_previousProc, pSink->m_bUnicode, msg.hwnd, msg.message, wParam, lParam);
}
