// The root interface every object answers, and the class factory through
// which the run time creates registered classes.
#pragma once

#include "platform/com/guid.h"

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

  // Typed form: the interface id comes from the pointer's own type, so the two cannot disagree. A
  // class that declares its own QueryInterface hides this one for calls made through that class,
  // unless it adds a using declaration.
  template <class Q>
  HRESULT QueryInterface(Q** pp) {
    return QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp));
  }

 protected:
  // Protected and non-virtual: delete through an interface pointer does not compile, so objects
  // end through Release, and the vtable keeps just the three slots above.
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};
typedef IClassFactory* LPCLASSFACTORY;

DECLARE_UUIDOF(IUnknown, "00000000-0000-0000-C000-000000000046");
DECLARE_UUIDOF(IClassFactory, "00000001-0000-0000-C000-000000000046");
inline constexpr IID IID_IUnknown = uuidof<IUnknown>();
inline constexpr IID IID_IClassFactory = uuidof<IClassFactory>();
