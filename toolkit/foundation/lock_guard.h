// The toolkit's locking primitives: a critical section that lives with its
// owner, and a scoped lock on one.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/kernel/sync.h"

// The system forbids copying or moving a critical section, so the owner must keep this object in
// place.
class CKTCriticalSection {
 public:
  CKTCriticalSection() { ::InitializeCriticalSection(&m_cs); }
  ~CKTCriticalSection() { ::DeleteCriticalSection(&m_cs); }
  CKTCriticalSection(const CKTCriticalSection&) = delete;
  CKTCriticalSection& operator=(const CKTCriticalSection&) = delete;

  void EnterCritical() { ::EnterCriticalSection(&m_cs); }
  void LeaveCritical() { ::LeaveCriticalSection(&m_cs); }
  // Lets the object be handed straight to CKTLockGuard.
  operator CRITICAL_SECTION*() { return &m_cs; }

 private:
  CRITICAL_SECTION m_cs;
};

class CKTLockGuard {
 public:
  explicit CKTLockGuard(CRITICAL_SECTION* pcs) : m_pSection(pcs) { ::EnterCriticalSection(m_pSection); }
  ~CKTLockGuard() { ::LeaveCriticalSection(m_pSection); }
  CKTLockGuard(const CKTLockGuard&) = delete;
  CKTLockGuard& operator=(const CKTLockGuard&) = delete;

  // The destructor leaves the section once, so these calls must balance: after UnlockThread, lock
  // again before the scope ends. An extra LockThread nests and needs its own UnlockThread.
  void LockThread() { ::EnterCriticalSection(m_pSection); }
  void UnlockThread() { ::LeaveCriticalSection(m_pSection); }

 private:
  CRITICAL_SECTION* m_pSection;
};
