/*
 * Wraps kernel synchronisation objects so that they can be locked and released through one
 * interface, and tracks what the two lockers hold. The event, mutex and semaphore constructors
 * create a handle that CSyncObject waits on and finally closes; the critical section has no handle
 * and overrides locking instead. CSingleLock and CMultiLock keep plain pointers to the objects,
 * which must therefore outlive them. Their acquired flags decide what their destructors release,
 * so locking and unlocking should go through the locker.
 */
#include "platform/afx/afx_sync.h"

#include "platform/afx/afx_exception.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) {}

CSyncObject::~CSyncObject() {
  // The handle is null for a critical section, which frees its own structure, and when a derived
  // constructor threw because creation failed.
  if (m_hObject) {
    ::CloseHandle(m_hObject);
    m_hObject = nullptr;
  }
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
  DWORD r = ::WaitForSingleObject(m_hObject, dwTimeout);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) {
  if (!::InitializeCriticalSectionAndSpinCount(&m_sect, 0)) AfxThrowMemoryException();
}

CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock() {
  ::EnterCriticalSection(&m_sect);
  return TRUE;
}

BOOL CCriticalSection::Lock(DWORD) { return Lock(); }

BOOL CCriticalSection::Unlock() {
  ::LeaveCriticalSection(&m_sect);
  return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(lpszName) {
  m_hObject = ::CreateEventA(lpsa, bManualReset, bInitiallyOwn, lpszName);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
// An event has no owner, so there is nothing to release and its signalled state is unchanged; TRUE
// lets a locker clear its flag.
BOOL CEvent::Unlock() { return TRUE; }

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsa) : CSyncObject(lpszName) {
  m_hObject = ::CreateMutexA(lpsa, bInitiallyOwn, lpszName);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(pstrName) {
  m_hObject = ::CreateSemaphoreA(lpsa, lInitialCount, lMaxCount, pstrName);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount) {
  return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : nullptr) {
  ASSERT(pObject != nullptr);
  if (bInitialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
  if (!m_pObject) return FALSE;
  // Locking twice through one CSingleLock would need two unlocks that the
  // destructor does not do.
  if (m_bAcquired) return TRUE;
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  // A failed release leaves the flag set. The result is TRUE when nothing is held afterwards,
  // including when nothing was held before.
  if (m_bAcquired && m_pObject) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount) {
  if (m_bAcquired && m_pObject) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects, ppObjects + dwCount), m_bLockedArray(dwCount, FALSE), m_dwCount(dwCount) {
  ASSERT(dwCount > 0 && dwCount <= MAXIMUM_WAIT_OBJECTS);
  for (CSyncObject* p : m_ppObjectArray) m_pHandleArray.push_back(p ? p->m_hObject : nullptr);
  if (bInitialLock) Lock();
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask) {
  ASSERT(dwWakeMask == 0);
  (void)dwWakeMask;
  DWORD r = ::WaitForMultipleObjects(m_dwCount, m_pHandleArray.data(), bWaitForAll, dwTimeOut);
  // m_dwCount stands for "nothing acquired". With three objects, WAIT_OBJECT_0 + 1 gives index 1
  // and WAIT_ABANDONED_0 + 2 gives 2, while a time-out or failure leaves 3 and no flag changes.
  DWORD index = m_dwCount;
  if (r < WAIT_OBJECT_0 + m_dwCount)
    index = r - WAIT_OBJECT_0;
  else if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_dwCount)
    index = r - WAIT_ABANDONED_0;
  if (index < m_dwCount) {
    // A successful wait for all acquires every object, whichever index the result carries.
    if (bWaitForAll) {
      for (DWORD i = 0; i < m_dwCount; ++i) m_bLockedArray[i] = TRUE;
    } else {
      m_bLockedArray[index] = TRUE;
    }
  }
  return r;
}

BOOL CMultiLock::Unlock() {
  for (DWORD i = 0; i < m_dwCount; ++i)
    if (m_bLockedArray[i] && m_ppObjectArray[i]) m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
  return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount) {
  BOOL ok = TRUE;
  for (DWORD i = 0; i < m_dwCount; ++i) {
    // A count has meaning for semaphores alone, so other held objects stay locked. With several
    // semaphores, lPrevCount ends with the value of the last one released.
    if (m_bLockedArray[i] && m_ppObjectArray[i] && m_ppObjectArray[i]->IsKindOf(RUNTIME_CLASS(CSemaphore))) {
      m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
      if (m_bLockedArray[i]) ok = FALSE;
    }
  }
  return ok;
}

BOOL CMultiLock::IsLocked(DWORD dwItem) const { return dwItem < m_dwCount && m_bLockedArray[dwItem]; }
