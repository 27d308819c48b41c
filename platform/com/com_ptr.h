// _com_ptr_t: the smart interface pointer. It holds one reference, queries
// for its interface when given another, and raises _com_error (E_POINTER)
// when called through while null. _COM_SMARTPTR_TYPEDEF(IFoo, iid) declares
// IFooPtr.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/runtime.h"
#include "platform/com/variant_t.h"

// Ties an interface type to the address of its IID at compile time, so the smart pointer stores
// nothing but the interface pointer. The IID must be an object with static storage.
template <class I, const IID* piid>
struct _com_IIID {
  typedef I Interface;
  static const IID& GetIID() noexcept { return *piid; }
};

namespace platform::com {
// Creates by CLSID text ("{...}") or programmatic identifier.
HRESULT CreateInstanceByName(LPCWSTR name, IUnknown* outer, DWORD ctx, REFIID iid, void** ppv);
HRESULT CreateInstanceByName(LPCSTR name, IUnknown* outer, DWORD ctx, REFIID iid, void** ppv);
}  // namespace platform::com

// The rule throughout: m_pInterface is null or stands for one reference that this object must
// release. IIID supplies the interface type and the IID used for queries.
template <class IIID>
class _com_ptr_t {
 public:
  typedef typename IIID::Interface Interface;
  static const IID& GetIID() noexcept { return IIID::GetIID(); }

  _com_ptr_t() noexcept : m_pInterface(nullptr) {}
  _com_ptr_t(std::nullptr_t) noexcept : m_pInterface(nullptr) {}
  // Lets a literal 0 mean null; any other integer raises E_POINTER.
  _com_ptr_t(int null) : m_pInterface(nullptr) {
    if (null != 0) _com_issue_error(E_POINTER);
  }
  _com_ptr_t(Interface* p) noexcept : m_pInterface(p) { _AddRef(); }
  // With fAddRef false the pointer takes over a reference the caller already holds.
  _com_ptr_t(Interface* p, bool fAddRef) noexcept : m_pInterface(p) {
    if (fAddRef) _AddRef();
  }
  _com_ptr_t(const _com_ptr_t& cp) noexcept : m_pInterface(cp.m_pInterface) { _AddRef(); }
  _com_ptr_t(_com_ptr_t&& cp) noexcept : m_pInterface(cp.m_pInterface) { cp.m_pInterface = nullptr; }
  // Another interface type is never cast; the object is asked for this IID. An object that lacks
  // it leaves the pointer null without raising, so callers must test the result.
  template <class Q>
    requires(!std::is_same_v<Q, Interface>)
  _com_ptr_t(Q* p) : m_pInterface(nullptr) {
    _QueryFrom(p);
  }
  template <class J>
    requires(!std::is_same_v<J, IIID>)
  _com_ptr_t(const _com_ptr_t<J>& cp) : m_pInterface(nullptr) {
    _QueryFrom(cp.GetInterfacePtr());
  }
  _com_ptr_t(const _variant_t& v) : m_pInterface(nullptr) { _QueryFromVariant(v); }
  explicit _com_ptr_t(const CLSID& clsid, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL)
      : m_pInterface(nullptr) {
    HRESULT hr = CreateInstance(clsid, outer, ctx);
    // E_NOINTERFACE is left to the caller, who sees a null pointer; other failures raise.
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  explicit _com_ptr_t(LPCWSTR name, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) : m_pInterface(nullptr) {
    HRESULT hr = CreateInstance(name, outer, ctx);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  explicit _com_ptr_t(LPCSTR name, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) : m_pInterface(nullptr) {
    HRESULT hr = CreateInstance(name, outer, ctx);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  ~_com_ptr_t() { _Release(); }

  _com_ptr_t& operator=(Interface* p) noexcept {
    // Assigning the pointer already held changes nothing. Otherwise the new one is stored and
    // referenced before the old one is released, so code run by that Release sees the new state.
    if (p != m_pInterface) {
      Interface* old = m_pInterface;
      m_pInterface = p;
      _AddRef();
      if (old) old->Release();
    }
    return *this;
  }
  _com_ptr_t& operator=(const _com_ptr_t& cp) noexcept { return *this = cp.m_pInterface; }
  _com_ptr_t& operator=(_com_ptr_t&& cp) noexcept {
    // std::addressof is needed because the class's own operator& would release cp's reference.
    if (this != std::addressof(cp)) {
      _Release();
      m_pInterface = cp.m_pInterface;
      cp.m_pInterface = nullptr;
    }
    return *this;
  }
  _com_ptr_t& operator=(std::nullptr_t) noexcept {
    _Release();
    return *this;
  }
  _com_ptr_t& operator=(int null) {
    if (null != 0) _com_issue_error(E_POINTER);
    _Release();
    return *this;
  }
  template <class Q>
    requires(!std::is_same_v<Q, Interface>)
  _com_ptr_t& operator=(Q* p) {
    // The query runs in a temporary, so a raised error leaves this pointer unchanged. After the
    // swap the temporary releases the old interface. A missing interface makes this pointer null.
    _com_ptr_t tmp(p);
    std::swap(m_pInterface, tmp.m_pInterface);
    return *this;
  }
  template <class J>
    requires(!std::is_same_v<J, IIID>)
  _com_ptr_t& operator=(const _com_ptr_t<J>& cp) {
    return *this = cp.GetInterfacePtr();
  }
  _com_ptr_t& operator=(const _variant_t& v) {
    _com_ptr_t tmp(v);
    std::swap(m_pInterface, tmp.m_pInterface);
    return *this;
  }

  HRESULT CreateInstance(const CLSID& clsid, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) noexcept {
    // The slot is overwritten by the call below, so the old reference must go first. A failed
    // creation therefore loses the previous object too; the HRESULT is returned, not raised.
    _Release();
    return CoCreateInstance(clsid, outer, ctx, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  HRESULT CreateInstance(LPCWSTR name, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) noexcept {
    _Release();
    return platform::com::CreateInstanceByName(name, outer, ctx, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  HRESULT CreateInstance(LPCSTR name, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) noexcept {
    _Release();
    return platform::com::CreateInstanceByName(name, outer, ctx, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }

  // Takes over the caller's reference to p without adding one.
  void Attach(Interface* p) noexcept {
    _Release();
    m_pInterface = p;
  }
  void Attach(Interface* p, bool fAddRef) noexcept {
    _Release();
    m_pInterface = p;
    if (fAddRef) _AddRef();
  }
  // The reference passes to the caller, who must release it; this pointer becomes null.
  Interface* Detach() noexcept {
    Interface* p = m_pInterface;
    m_pInterface = nullptr;
    return p;
  }

  // The result is borrowed: it stays valid only while some reference keeps the object alive.
  operator Interface*() const noexcept { return m_pInterface; }
  Interface& operator*() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return *m_pInterface;
  }
  // For out parameters: drops the current reference first.
  Interface** operator&() noexcept {
    _Release();
    return &m_pInterface;
  }
  Interface* operator->() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return m_pInterface;
  }
  explicit operator bool() const noexcept { return m_pInterface != nullptr; }
  bool operator!() const noexcept { return m_pInterface == nullptr; }

  // Identity comparison: two pointers are equal when their IUnknowns are.
  template <class Q>
  bool operator==(Q* p) const {
    return _CompareUnknown(p) == 0;
  }
  template <class J>
  bool operator==(const _com_ptr_t<J>& cp) const {
    return _CompareUnknown(cp.GetInterfacePtr()) == 0;
  }
  bool operator==(const _com_ptr_t& cp) const { return _CompareUnknown(cp.m_pInterface) == 0; }
  bool operator==(std::nullptr_t) const noexcept { return m_pInterface == nullptr; }
  template <class Q>
  bool operator!=(Q* p) const {
    return !(*this == p);
  }
  template <class J>
  bool operator!=(const _com_ptr_t<J>& cp) const {
    return !(*this == cp);
  }
  bool operator!=(const _com_ptr_t& cp) const { return !(*this == cp); }
  bool operator!=(std::nullptr_t) const noexcept { return m_pInterface != nullptr; }
  // Orders by object identity with null first, so a null pointer is less than any non-null one.
  template <class Q>
  bool operator<(Q* p) const {
    return _CompareUnknown(p) < 0;
  }

  // Adds a reference this object does not track; the caller must balance it separately, as the
  // destructor releases just one.
  void AddRef() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->AddRef();
  }
  // Drops one reference and becomes null. Unlike _Release, it raises E_POINTER when already null.
  void Release() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->Release();
    m_pInterface = nullptr;
  }
  Interface* GetInterfacePtr() const noexcept { return m_pInterface; }
  // Gives direct access to the slot; writing through it skips the reference counting, so the
  // writer must keep the count right.
  Interface*& GetInterfacePtr() noexcept { return m_pInterface; }

  template <class Q>
  HRESULT QueryInterface(const IID& iid, Q*& p) noexcept {
    // A null pointer is reported as E_POINTER here, not raised as in operator->. On success the
    // caller owns the reference in p.
    if (!m_pInterface) return E_POINTER;
    return m_pInterface->QueryInterface(iid, reinterpret_cast<void**>(&p));
  }
  template <class Q>
  HRESULT QueryInterface(const IID& iid, Q** p) noexcept {
    return QueryInterface(iid, *p);
  }

 private:
  void _AddRef() noexcept {
    if (m_pInterface) m_pInterface->AddRef();
  }
  void _Release() noexcept {
    if (m_pInterface) {
      Interface* p = m_pInterface;
      // Cleared before Release, so if the object's teardown reaches this pointer again it finds
      // null and does not release twice.
      m_pInterface = nullptr;
      p->Release();
    }
  }
  // Expects m_pInterface to be null, since the query overwrites it without releasing; the
  // constructors are its only users. A null p simply leaves it null.
  template <class Q>
  void _QueryFrom(Q* p) {
    if (!p) return;
    HRESULT hr = p->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_pInterface));
    if (FAILED(hr)) {
      m_pInterface = nullptr;
      if (hr != E_NOINTERFACE) _com_issue_error(hr);
    }
  }
  // Takes the interface from a variant, directly or by reference, and adds its own reference
  // through the query. VT_EMPTY and VT_NULL give a null pointer; the remaining cases go through a
  // conversion to VT_UNKNOWN.
  void _QueryFromVariant(const _variant_t& v) {
    VARTYPE vt = v.vt;
    if (vt == VT_DISPATCH)
      _QueryFrom(v.pdispVal);
    else if (vt == VT_UNKNOWN)
      _QueryFrom(v.punkVal);
    else if (vt == (VT_BYREF | VT_DISPATCH) && v.ppdispVal)
      _QueryFrom(*v.ppdispVal);
    else if (vt == (VT_BYREF | VT_UNKNOWN) && v.ppunkVal)
      _QueryFrom(*v.ppunkVal);
    else if (vt != VT_EMPTY && vt != VT_NULL) {
      // The converted value lives only in this block; _QueryFrom has taken its own reference by
      // the time u is destroyed.
      _variant_t u;
      u.ChangeType(VT_UNKNOWN, &v);
      _QueryFrom(u.punkVal);
    }
  }
  // Returns 0, -1 or 1. Two interfaces of one object may have different addresses, so both sides
  // are asked for IUnknown, which COM requires to be the same pointer for the same object. Null
  // against non-null gives -1, the reverse 1, and two nulls 0.
  template <class Q>
  int _CompareUnknown(Q* p) const {
    if (!p && !m_pInterface) return 0;
    if (!p) return 1;
    if (!m_pInterface) return -1;
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    m_pInterface->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    int r = a == b ? 0 : (a < b ? -1 : 1);
    // Both queries added a reference; only the addresses were needed.
    if (a) a->Release();
    if (b) b->Release();
    return r;
  }

  Interface* m_pInterface;
};

#define _COM_SMARTPTR_TYPEDEF(Interface, iid) typedef _com_ptr_t<_com_IIID<Interface, &(iid)>> Interface##Ptr
