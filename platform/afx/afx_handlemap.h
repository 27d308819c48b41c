// The link from system handles back to the library objects that wrap them
// (FromHandle). An object that attached a handle is entered in the map's
// permanent part, shared by the process; a handle nobody attached gets a
// temporary wrapper of the requested class, kept per thread so repeated
// look-ups on a thread yield the same object, and freed (never the handle)
// when the thread's temporaries are deleted or the thread ends.
#pragma once

#include "platform/afx/afx_object.h"

namespace platform {

class AfxHandleMap {
 public:
  // detach clears a temporary wrapper's handle before it is freed, so its
  // destructor leaves the system object alone.
  explicit constexpr AfxHandleMap(void (*detach)(CObject* pObject)) : m_pfnDetach(detach) {}
  AfxHandleMap(const AfxHandleMap&) = delete;
  AfxHandleMap& operator=(const AfxHandleMap&) = delete;

  void SetPermanent(void* h, CObject* pObject);
  // Removes the entry only while it still names pObject.
  void RemovePermanent(void* h, CObject* pObject);
  CObject* LookupPermanent(void* h) const;

  // The wrapper of h that is of class pClass: the permanent one when it is
  // of that class, else the thread's temporary of that class, made with
  // pfnNew when missing. Null for a null handle.
  CObject* FromHandle(void* h, const CRuntimeClass* pClass, CObject* (*pfnNew)());
  // The thread's temporary of that class, or null.
  CObject* LookupTemporary(void* h, const CRuntimeClass* pClass);
  // Frees the calling thread's temporaries.
  void DeleteTemp();

 private:
  void (*m_pfnDetach)(CObject*);
};

}  // namespace platform
