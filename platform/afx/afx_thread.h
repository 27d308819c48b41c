// CWinThread: a thread of the program as the library runs it. A worker
// thread runs one function; a user-interface thread runs InitInstance, then
// the message loop (Run) with idle processing, pre-translation through the
// window chain and the thread's own message map, then ExitInstance.
#pragma once

#include "platform/afx/afx_wnd.h"
#include "platform/afx/afx_exception.h"
#include "platform/kernel/thread.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  operator HANDLE() const { return platform::AfxIsNullThis(this) ? nullptr : m_hThread; }

  int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
  BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
  DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
  }

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int ExitInstance();
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
  virtual void Delete();

  // Worker threads.
  LPVOID m_pThreadParams = nullptr;
  AFX_THREADPROC m_pfnThreadProc = nullptr;

  // The message the loop is processing (the thread state's).
  MSG m_msgPumped{};

  void CommonConstruct();

 public:
  // Routes a message without a window through the thread's map.
  BOOL DispatchThreadMessageEx(MSG* pMsg);

 protected:

  DECLARE_MESSAGE_MAP()
};

// Starts a worker thread running pfnThreadProc(pParam), or a user-interface
// thread of a class derived from CWinThread. The thread starts through the
// run time's thread start (so thread-start observers see it); with
// CREATE_SUSPENDED it waits for ResumeThread.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling library thread (cleaning up its object when auto-delete).
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// One step of a thread's message pump (GetMessage, pre-translation,
// dispatch); FALSE on WM_QUIT. Used by modal loops that run without a thread
// object too.
BOOL AfxPumpMessage();
// Idle-time clean-up of the library's temporary objects.
void AfxLockTempMaps();
BOOL AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);
BOOL AfxInternalPreTranslateMessage(MSG* pMsg);
BOOL AfxInternalIsIdleMessage(MSG* pMsg);
