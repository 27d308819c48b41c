/*
 * Runs a thread as an object, either as a worker that calls one procedure or as a user-interface
 * thread with a message loop. AfxBeginThread builds the object and CreateThread starts
 * ThreadEntry, which records the object in the module thread state, runs it and then lets Delete
 * free it. In the loop, Run alternates idle work with PumpMessage, which offers a message to
 * PreTranslateMessage before dispatching it. The current message sits in a per-thread slot that
 * the pump fills and that Run, the idle test and ExitInstance read afterwards.
 */
#include "platform/afx/afx_thread.h"

#include "platform/afx/afx_app.h"
#include "platform/kernel/sync.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() { CommonConstruct(); }

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) {
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
  CommonConstruct();
}

// Leaves the thread procedure and its parameter alone, so a constructor may set those before
// calling this.
void CWinThread::CommonConstruct() {
  m_pMainWnd = nullptr;
  m_pActiveWnd = nullptr;
  m_hThread = nullptr;
  m_nThreadID = 0;
  m_bAutoDelete = TRUE;
}

CWinThread::~CWinThread() {
  // Closing the handle does not stop the thread; it only gives up this object's reference to it.
  if (m_hThread) ::CloseHandle(m_hThread);
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  // The destructor can run on another thread, such as the creator's, whose slot may name a
  // different object, so the slot is cleared only on a match.
  if (pState->m_pThread == this) pState->m_pThread = nullptr;
}

CWnd* CWinThread::GetMainWnd() {
  if (m_pActiveWnd) return m_pActiveWnd;  // an in-place frame stands in while active
  return m_pMainWnd;
}

BOOL CWinThread::InitInstance() { return FALSE; }  // a user-interface thread overrides it

int CWinThread::ExitInstance() {
  // After Run ends, the last pumped message is WM_QUIT, so PostQuitMessage(3) gives an exit code
  // of 3.
  int nResult = (int)AfxGetCurrentThreadState()->m_msgPumped.wParam;
  return nResult;
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

// ---- The message loop ----

BOOL AfxInternalIsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A move to the same place as the last one changes nothing.
    CAfxThreadState* pState = AfxGetCurrentThreadState();
    // Position and message must both match to be ignored. Two WM_MOUSEMOVE at (10, 20) give TRUE
    // then FALSE, while a WM_NCMOUSEMOVE at that same point gives TRUE again.
    if (pState->m_ptLastMouseMove.x == pMsg->pt.x && pState->m_ptLastMouseMove.y == pMsg->pt.y &&
        pMsg->message == pState->m_lastIdleCheckMsg)
      return FALSE;
    pState->m_ptLastMouseMove = pMsg->pt;
    pState->m_lastIdleCheckMsg = pMsg->message;
    return TRUE;
  }
  // Painting and the caret's blink timer do not start idle work again.
  return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return AfxInternalIsIdleMessage(pMsg); }

// Searches the message maps from the most derived class towards the base and stops at the first
// handler. The root map, which has no base, ends the walk without being searched.
BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP* pMessageMap;
  for (pMessageMap = GetMessageMap(); pMessageMap && pMessageMap->pfnGetBaseMap;
       pMessageMap = pMessageMap->pfnGetBaseMap()) {
    const AFX_MSGMAP_ENTRY* lpEntry = nullptr;
    if (pMsg->message < 0xC000) {
      lpEntry = AfxFindMessageEntry(pMessageMap->lpEntries, pMsg->message, 0, 0);
    } else {
      // Registered messages get their numbers at run time, so their entries all carry 0xC000 and
      // nSig holds the address of the variable with the real number. On a mismatch the search
      // resumes one entry further on.
      for (const AFX_MSGMAP_ENTRY* p = pMessageMap->lpEntries; (p = AfxFindMessageEntry(p, 0xC000, 0, 0)) != nullptr;
           ++p) {
        if (*reinterpret_cast<const UINT*>(p->nSig) == pMsg->message) {
          lpEntry = p;
          break;
        }
      }
    }
    if (lpEntry) {
      (this->*platform::AfxMsgFnAs<void (CWinThread::*)(WPARAM, LPARAM)>(lpEntry->pfn))(pMsg->wParam,
                                                                                       pMsg->lParam);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL AfxInternalPreTranslateMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  // A message without a window was posted to the thread itself, and DispatchMessage has no window
  // procedure to give it to, so the thread's own message map handles it here.
  if (pThread && !pMsg->hwnd && pThread->DispatchThreadMessageEx(pMsg)) return TRUE;
  CWnd* pMainWnd = AfxGetMainWnd();
  if (CWnd::WalkPreTranslateTree(platform::AfxHwndOf(pMainWnd), pMsg)) return TRUE;
  // A modeless window outside the main window's tree still gets the main
  // window's accelerators.
  if (pMainWnd && pMsg->hwnd) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return AfxInternalPreTranslateMessage(pMsg); }

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg) {
  if (!lpMsg) return FALSE;
  // Inside a dialog's or a menu's own loop: give the frames their accelerators.
  if (code == MSGF_DIALOGBOX || code == MSGF_MENU) {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd && lpMsg->hwnd && ::IsChild(pMainWnd->m_hWnd, lpMsg->hwnd) && code == MSGF_DIALOGBOX)
      return FALSE;
  }
  return FALSE;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  // A result of -1 from WM_CREATE makes Windows destroy the window and the create call return
  // null.
  if (pMsg->message == WM_CREATE) return -1;  // creation fails
  if (pMsg->message == WM_PAINT) {
    ::ValidateRect(pMsg->hwnd, nullptr);  // no endless repaint
    return 0;
  }
  // A CUserException ends quietly; other exceptions are shown to the user. Either way the message
  // counts as handled with result 0.
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, AFX_IDP_INTERNAL_FAILURE);
  return 0;
}

static BOOL AfxPumpOnce(CWinThread* pThread) {
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  // GetMessage returns zero for WM_QUIT, which ends the loop but leaves that message in the slot
  // for ExitInstance.
  if (!::GetMessageA(&pState->m_msgPumped, nullptr, 0, 0)) return FALSE;
  if (pThread) pThread->m_msgPumped = pState->m_msgPumped;
  BOOL bTranslated = FALSE;
  // WM_KICKIDLE is taken off the queue but neither translated nor dispatched. It still passes the
  // idle test in Run, so its effect is to start idle work again.
  if (pState->m_msgPumped.message != WM_KICKIDLE)
    bTranslated = pThread ? pThread->PreTranslateMessage(&pState->m_msgPumped)
                          : AfxInternalPreTranslateMessage(&pState->m_msgPumped);
  if (pState->m_msgPumped.message != WM_KICKIDLE && !bTranslated) {
    ::TranslateMessage(&pState->m_msgPumped);
    ::DispatchMessageA(&pState->m_msgPumped);
  }
  return TRUE;
}

BOOL CWinThread::PumpMessage() { return AfxPumpOnce(this); }

BOOL AfxPumpMessage() {
  CWinThread* pThread = AfxGetThread();
  if (pThread) return pThread->PumpMessage();
  return AfxPumpOnce(nullptr);
}

void AfxLockTempMaps() { ++AfxGetCurrentModuleThreadState()->m_temporaryLocks; }

BOOL AfxUnlockTempMaps(BOOL bDeleteTemps) {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  // Locks nest: with a count of 2, the first unlock returns FALSE and the second returns TRUE. An
  // unlock at zero returns FALSE and never makes the count negative.
  if (pState->m_temporaryLocks > 0 && --pState->m_temporaryLocks == 0) {
    if (bDeleteTemps) platform::AfxDeleteAllTempMaps();
    return TRUE;
  }
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    // Command-UI updates of the main window and everything in it.
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
      // The main window is called separately because SendMessageToDescendants reaches only the
      // windows below it.
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
    }
    platform::AfxCallFrameIdleHook(pMainWnd);
  } else if (lCount >= 0) {
    CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
    // Taking and releasing a lock moves the count from 0 to 1 and back, the step at which
    // AfxUnlockTempMaps can delete temporary maps. If a lock is already held, those objects may be
    // in use and are left alone.
    if (pState->m_temporaryLocks == 0) {
      AfxLockTempMaps();
      AfxUnlockTempMaps();
    }
  }
  // A count of 0 returns FALSE, so this version alone ends the idle phase after one call. The
  // branch for higher counts runs only when an override asks for more idle time.
  return lCount < 0;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  CAfxThreadState* pState = AfxGetCurrentThreadState();
  for (;;) {
    // Idle work runs only while the queue is empty, and peeking without removal leaves the message
    // for PumpMessage to fetch.
    while (bIdle && !::PeekMessageA(&pState->m_msgPumped, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    // The body runs at least once, so with idle work finished the thread blocks in GetMessage
    // instead of spinning. It then drains the queue before idle work is considered again.
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&pState->m_msgPumped)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&pState->m_msgPumped, nullptr, 0, 0, PM_NOREMOVE));
  }
}

// ---- Threads ----

namespace {

unsigned WINAPI ThreadEntry(void* pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  // Set before any of the thread's own code runs, so that code can find its thread object.
  AfxGetCurrentModuleThreadState()->m_pThread = pThread;
  UINT nResult;
  if (pThread->m_pfnThreadProc) {
    nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
  } else if (!pThread->InitInstance()) {
    nResult = (UINT)pThread->ExitInstance();
  } else {
    nResult = (UINT)pThread->Run();
  }
  // Cleared before Delete, which may free the object; the result is already in a local by then.
  AfxGetCurrentModuleThreadState()->m_pThread = nullptr;
  pThread->Delete();
  return nResult;
}

}  // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Started suspended so the handle and id are in place before the thread
  // can run (and, auto-deleting, free this object).
  unsigned nThreadID = 0;
  m_hThread = reinterpret_cast<HANDLE>(::_beginthreadex(lpSecurityAttrs, nStackSize, &ThreadEntry, this,
                                                        dwCreateFlags | CREATE_SUSPENDED, &nThreadID));
  if (!m_hThread) return FALSE;
  m_nThreadID = nThreadID;
  // A caller that passes CREATE_SUSPENDED must resume the thread itself.
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  // Suspension is forced so that the priority is set before the first instruction runs; the
  // caller's own flag then decides whether to resume.
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  // Once resumed, an auto-deleting thread may finish and free this object at any moment. A caller
  // that needs the pointer should start suspended and clear m_bAutoDelete before resuming.
  return pThread;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
  // CreateObject returns null when it cannot build the object, which is reported as an exception,
  // whereas a failed thread start returns null.
  if (!pThread) AfxThrowMemoryException();
  pThread->m_pThreadParams = nullptr;
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
  CAfxModuleThreadState* pState = AfxGetCurrentModuleThreadState();
  CWinThread* pThread = pState->m_pThread;
  if (pThread) {
    // _endthreadex does not return, so the closing steps of ThreadEntry are skipped and their
    // cleanup has to happen here first.
    if (bDelete) pThread->Delete();
    pState->m_pThread = nullptr;
  }
  ::_endthreadex(nExitCode);
}
