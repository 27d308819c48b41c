// Thread- and process-local holders of the class library.
//
// CNoTrackObject is the base of the objects they hold: allocated zero-filled
// (members without initialisers start at zero, as code written for the
// library expects) outside any allocation tracking. CThreadLocal<T> gives
// each thread its own T, created on the thread's first GetData and deleted
// when the thread ends; CProcessLocal<T> one T for the process, created on
// first use and never deleted, so it outlives static destructors. Both
// holders are constant-initialised and may be used from static initialisers.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/base/wintypes.h"

class CNoTrackObject {
 public:
  void* operator new(size_t nSize);
  void* operator new(size_t nSize, LPCSTR, int) { return operator new(nSize); }
  void operator delete(void* p);
  void operator delete(void* p, LPCSTR, int) { operator delete(p); }
  virtual ~CNoTrackObject() = default;
};

class CThreadLocalObject {
 public:
  constexpr CThreadLocalObject() = default;
  // The calling thread's object, created with pfnCreateObject when missing.
  CNoTrackObject* GetData(CNoTrackObject* (*pfnCreateObject)());
  // The calling thread's object, or null: never allocates.
  CNoTrackObject* GetDataNA();

 private:
  int Slot();
  std::atomic<int> m_nSlot{0};  // 1-based once assigned
};

template <class TYPE>
class CThreadLocal : public CThreadLocalObject {
 public:
  constexpr CThreadLocal() = default;
  TYPE* GetData() { return static_cast<TYPE*>(CThreadLocalObject::GetData(&CreateObject)); }
  TYPE* GetDataNA() { return static_cast<TYPE*>(CThreadLocalObject::GetDataNA()); }
  operator TYPE*() { return GetData(); }
  TYPE* operator->() { return GetData(); }
  static CNoTrackObject* CreateObject() { return new TYPE; }
};

class CProcessLocalObject {
 public:
  constexpr CProcessLocalObject() = default;
  CNoTrackObject* GetData(CNoTrackObject* (*pfnCreateObject)());

 private:
  std::atomic<CNoTrackObject*> m_pObject{nullptr};
};

template <class TYPE>
class CProcessLocal : public CProcessLocalObject {
 public:
  constexpr CProcessLocal() = default;
  TYPE* GetData() { return static_cast<TYPE*>(CProcessLocalObject::GetData(&CreateObject)); }
  operator TYPE*() { return GetData(); }
  TYPE* operator->() { return GetData(); }
  static CNoTrackObject* CreateObject() { return new TYPE; }
};

#define THREAD_LOCAL(class_name, ident_name) CThreadLocal<class_name> ident_name;
#define EXTERN_THREAD_LOCAL(class_name, ident_name) extern CThreadLocal<class_name> ident_name;
#define PROCESS_LOCAL(class_name, ident_name) CProcessLocal<class_name> ident_name;
#define EXTERN_PROCESS_LOCAL(class_name, ident_name) extern CProcessLocal<class_name> ident_name;
