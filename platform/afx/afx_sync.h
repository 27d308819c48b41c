// The class library's synchronisation classes: wrappers over the platform's
// critical sections, events, mutexes and semaphores, and the scoped lockers
// CSingleLock and CMultiLock. A failure to create the underlying object
// throws CResourceException* (CMemoryException* for a critical section).
#pragma once

#include <vector>

#include "platform/afx/afx_object.h"
#include "platform/kernel/sync.h"

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)
 public:
  explicit CSyncObject(LPCSTR pstrName);
  ~CSyncObject() override;

  operator HANDLE() const { return m_hObject; }

  // TRUE when the object was acquired within the time-out (an abandoned
  // mutex counts as acquired: the caller owns it now).
  virtual BOOL Lock(DWORD dwTimeout = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG /*lCount*/, LPLONG /*lpPrevCount*/ = nullptr) { return TRUE; }

  HANDLE m_hObject = nullptr;
};

// A re-entrant in-process lock. Lock's time-out is ignored: it always waits.
class CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  operator CRITICAL_SECTION*() { return &m_sect; }
  BOOL Lock();
  BOOL Lock(DWORD dwTimeout) override;
  BOOL Unlock() override;

  CRITICAL_SECTION m_sect;
};

class CEvent : public CSyncObject {
  DECLARE_DYNAMIC(CEvent)
 public:
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  BOOL SetEvent();
  BOOL PulseEvent();
  BOOL ResetEvent();
  BOOL Unlock() override;
};

class CMutex : public CSyncObject {
  DECLARE_DYNAMIC(CMutex)
 public:
  explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  BOOL Unlock() override;
};

class CSemaphore : public CSyncObject {
  DECLARE_DYNAMIC(CSemaphore)
 public:
  explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCSTR pstrName = nullptr,
                      LPSECURITY_ATTRIBUTES lpsaAttributes = nullptr);
  BOOL Unlock() override;
  BOOL Unlock(LONG lCount, LPLONG lprevCount = nullptr) override;
};

// Holds one synchronisation object for a scope; unlocks it on destruction.
class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD dwTimeOut = INFINITE);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
  BOOL IsLocked() const { return m_bAcquired; }

 protected:
  CSyncObject* m_pObject;
  HANDLE m_hObject;
  BOOL m_bAcquired = FALSE;
};

// Waits on several objects with handles (events, mutexes, semaphores) at
// once; unlocks what it holds on destruction. The wake mask of Lock is not
// supported yet (no message queue to wake on): it must be 0.
class CMultiLock {
 public:
  CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock = FALSE);
  ~CMultiLock() { Unlock(); }
  CMultiLock(const CMultiLock&) = delete;
  CMultiLock& operator=(const CMultiLock&) = delete;

  // The wait's result: WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT
  // or WAIT_FAILED. With bWaitForAll every object is then held, otherwise
  // object i.
  DWORD Lock(DWORD dwTimeOut = INFINITE, BOOL bWaitForAll = TRUE, DWORD dwWakeMask = 0);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
  BOOL IsLocked(DWORD dwItem) const;

 protected:
  std::vector<CSyncObject*> m_ppObjectArray;
  std::vector<HANDLE> m_pHandleArray;
  std::vector<BOOL> m_bLockedArray;
  DWORD m_dwCount;
};
