// Holds one reference on a command target for a scope, so that an operation
// whose site message or handler can release the last reference finishes on
// a live object; the object goes when the scope ends. Nothing is held on an
// object whose last reference is already gone (its final release is under
// way, and a second one must not start).
#pragma once

#include "platform/afx/afx_cmdtarget.h"

class CKTSelfReference {
 public:
  explicit CKTSelfReference(CCmdTarget* pTarget) : m_pTarget(pTarget && pTarget->m_dwRef > 0 ? pTarget : nullptr) {
    if (m_pTarget) m_pTarget->InternalAddRef();
  }
  ~CKTSelfReference() {
    if (m_pTarget) m_pTarget->InternalRelease();
  }
  CKTSelfReference(const CKTSelfReference&) = delete;
  CKTSelfReference& operator=(const CKTSelfReference&) = delete;

 private:
  CCmdTarget* m_pTarget;
};
