// ComObject: reference counting and QueryInterface for classes that
// implement interfaces. Derive as `class Thing : public ComObject<IFoo, IBar>`
// and create with `new Thing` (the first reference is the creator's). An
// interface derived from IDispatch also answers IID_IDispatch.
#pragma once

#include <atomic>
#include <type_traits>

#include "platform/com/dispatch.h"

namespace platform::com {

template <class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
    } else if (!_Find<First, Rest...>(riid, ppv)) {
      if (!QueryOther(riid, ppv)) return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  // Further interfaces (bases of the listed ones, say); set *ppv and answer
  // true. The caller adds the reference.
  virtual bool QueryOther(REFIID, void**) { return false; }
  ULONG RefCount() const { return m_refs; }

 private:
  template <class I, class... More>
  bool _Find(REFIID riid, void** ppv) {
    if (riid == uuidof<I>()) {
      *ppv = static_cast<I*>(this);
      return true;
    }
    if constexpr (std::is_base_of_v<IDispatch, I>) {
      if (riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(static_cast<I*>(this));
        return true;
      }
    }
    if constexpr (sizeof...(More) > 0) return _Find<More...>(riid, ppv);
    return false;
  }

  std::atomic<ULONG> m_refs{1};
};

// IDispatch methods for objects used through their own interfaces only.
#define TAMS_NO_TYPEINFO_DISPATCH                                                                       \
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {                                  \
    if (pctinfo) *pctinfo = 0;                                                                          \
    return S_OK;                                                                                        \
  }                                                                                                     \
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }         \
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {            \
    return E_NOTIMPL;                                                                                   \
  }                                                                                                     \
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) \
      override {                                                                                        \
    return E_NOTIMPL;                                                                                   \
  }

}  // namespace platform::com
