// The template-library flavour of the wrappers: CComPtr and CComQIPtr hold an
// interface reference, CComBSTR owns a BSTR, CComVariant owns a VARIANT.
// Unlike _com_ptr_t they report failures by HRESULT and never throw.
#pragma once

#include <memory>
#include <utility>

#include "platform/com/runtime.h"
#include "platform/com/variant.h"

// While p is not null this object owns one reference to it, which the destructor gives back.
// Construction and assignment from a raw pointer add a reference of their own; Attach takes over
// the caller's.
template <class T>
class CComPtr {
 public:
  CComPtr() noexcept : p(nullptr) {}
  CComPtr(T* lp) noexcept : p(lp) {
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& o) noexcept : CComPtr(o.p) {}
  // The reference changes hands without touching the count, and o is left empty so that its
  // destructor releases nothing.
  CComPtr(CComPtr&& o) noexcept : p(o.p) { o.p = nullptr; }
  ~CComPtr() {
    if (p) p->Release();
  }
  CComPtr& operator=(T* lp) noexcept {
    // Adding the new reference before dropping the old one keeps the object alive when lp equals p
    // and this is its last reference.
    if (lp) lp->AddRef();
    if (p) p->Release();
    p = lp;
    return *this;
  }
  CComPtr& operator=(const CComPtr& o) noexcept { return *this = o.p; }
  CComPtr& operator=(CComPtr&& o) noexcept {
    // The old reference moves into o and is released when o is next changed or destroyed, not
    // here.
    std::swap(p, o.p);
    return *this;
  }
  // The pointer is lent without an AddRef, so the caller must not release it and must not outlive
  // this object's reference with it.
  operator T*() const noexcept { return p; }
  T& operator*() const { return *p; }
  T** operator&() noexcept { return &p; }  // for out parameters: must be empty
  T* operator->() const noexcept { return p; }
  bool operator!() const noexcept { return p == nullptr; }
  bool operator==(T* o) const noexcept { return p == o; }
  bool operator!=(T* o) const noexcept { return p != o; }
  void Release() noexcept {
    T* t = p;
    if (t) {
      // The member is cleared first, so code that runs inside Release and reaches this object
      // again finds it empty and cannot release twice.
      p = nullptr;
      t->Release();
    }
  }
  void Attach(T* p2) noexcept {
    if (p) p->Release();
    p = p2;
  }
  T* Detach() noexcept {
    T* t = p;
    p = nullptr;
    return t;
  }
  // The receiver gets its own reference and must release it. An empty pointer is copied as null
  // and still returns S_OK.
  HRESULT CopyTo(T** ppT) noexcept {
    if (!ppT) return E_POINTER;
    *ppT = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** pp) const noexcept {
    return p ? p->QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp)) : E_POINTER;
  }
  HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) noexcept {
    // The old reference goes first because p itself is the out parameter. It is gone even if the
    // creation then fails.
    Release();
    return ::CoCreateInstance(clsid, outer, ctx, uuidof<T>(), reinterpret_cast<void**>(&p));
  }
  HRESULT CoCreateInstance(LPCOLESTR progid, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) noexcept {
    CLSID clsid;
    HRESULT hr = CLSIDFromString(progid, &clsid);
    // When the text does not parse, the present pointer is kept, since only the other overload
    // releases it.
    return FAILED(hr) ? hr : CoCreateInstance(clsid, outer, ctx);
  }

  T* p;
};

// Adds conversion from any IUnknown by asking the object for interface T. T cannot be IUnknown
// itself, as the two pointer constructors would then have the same signature.
template <class T>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() noexcept = default;
  CComQIPtr(T* lp) noexcept : CComPtr<T>(lp) {}
  CComQIPtr(IUnknown* lp) noexcept {
    // QueryInterface already returns a counted reference, so no AddRef follows. If the interface
    // is not supported the pointer is empty, which is how the caller learns of it.
    if (lp) lp->QueryInterface(uuidof<T>(), reinterpret_cast<void**>(&this->p));
  }
  CComQIPtr& operator=(T* lp) noexcept {
    CComPtr<T>::operator=(lp);
    return *this;
  }
  CComQIPtr& operator=(IUnknown* lp) noexcept {
    // The query fills a temporary, and after the swap that temporary releases the old reference.
    CComQIPtr tmp(lp);
    std::swap(this->p, tmp.p);
    return *this;
  }
};

class CComBSTR {
 public:
  CComBSTR() noexcept : m_str(nullptr) {}
  CComBSTR(LPCOLESTR s) : m_str(SysAllocString(s)) {}
  CComBSTR(int len, LPCOLESTR s) : m_str(SysAllocStringLen(s, static_cast<UINT>(len))) {}
  CComBSTR(LPCSTR s) : m_str(platform::com::BstrFromGbk(s)) {}
  CComBSTR(const CComBSTR& o) : m_str(o.Copy()) {}
  CComBSTR(CComBSTR&& o) noexcept : m_str(o.m_str) { o.m_str = nullptr; }
  ~CComBSTR() { SysFreeString(m_str); }
  CComBSTR& operator=(const CComBSTR& o) {
    // The text is freed before it is copied, so self-assignment would read freed memory without
    // this test. std::addressof is needed because operator& returns the address of m_str.
    if (this != std::addressof(o)) {
      SysFreeString(m_str);
      m_str = o.Copy();
    }
    return *this;
  }
  CComBSTR& operator=(LPCOLESTR s) {
    // The new text is allocated before the old is freed, so s may point into the current string.
    SysReAllocString(&m_str, s);
    return *this;
  }
  operator BSTR() const noexcept { return m_str; }
  BSTR* operator&() noexcept { return &m_str; }  // for out parameters: must be empty
  bool operator!() const noexcept { return m_str == nullptr; }
  unsigned int Length() const noexcept { return SysStringLen(m_str); }
  unsigned int ByteLength() const noexcept { return SysStringByteLen(m_str); }
  BSTR Copy() const {
    // Copying by byte count preserves embedded zeros and an odd trailing byte.
    return m_str ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_str), SysStringByteLen(m_str)) : nullptr;
  }
  HRESULT CopyTo(BSTR* pbstr) const {
    if (!pbstr) return E_POINTER;
    *pbstr = Copy();
    // A null source is a valid result; only a null copy of real text means that memory ran out.
    return (m_str && !*pbstr) ? E_OUTOFMEMORY : S_OK;
  }
  void Attach(BSTR s) noexcept {
    SysFreeString(m_str);
    m_str = s;
  }
  BSTR Detach() noexcept {
    BSTR s = m_str;
    m_str = nullptr;
    return s;
  }
  void Empty() noexcept {
    SysFreeString(m_str);
    m_str = nullptr;
  }
  // Builds the joined string before Attach frees the old one, so s may be this object's own text.
  // Appending 2 characters to 3 allocates 5, and the allocator adds the terminator.
  HRESULT Append(LPCOLESTR s, int len) {
    UINT a = Length();
    BSTR n = SysAllocStringLen(nullptr, a + static_cast<UINT>(len));
    if (!n) return E_OUTOFMEMORY;
    for (UINT i = 0; i < a; ++i) n[i] = m_str[i];
    for (int i = 0; i < len; ++i) n[a + i] = s[i];
    Attach(n);
    return S_OK;
  }
  HRESULT Append(LPCOLESTR s) {
    // A null s counts as zero characters, so appending it to a null string yields an empty,
    // non-null one.
    int n = 0;
    while (s && s[n]) ++n;
    return Append(s, n);
  }
  HRESULT Append(const CComBSTR& o) { return Append(o.m_str, static_cast<int>(o.Length())); }
  CComBSTR& operator+=(const CComBSTR& o) {
    Append(o);
    return *this;
  }

  BSTR m_str;
};

// Adds no fields to VARIANT, so it can be passed wherever a VARIANT pointer is expected. Each
// constructor runs VariantInit first, because VariantCopy and the destructor's VariantClear act on
// the old vt.
class CComVariant : public VARIANT {
 public:
  CComVariant() noexcept { VariantInit(this); }
  CComVariant(const VARIANT& v) {
    VariantInit(this);
    VariantCopy(this, &v);
  }
  CComVariant(const CComVariant& v) : VARIANT() {
    VariantInit(this);
    VariantCopy(this, &v);
  }
  CComVariant(LPCOLESTR s) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = SysAllocString(s);
  }
  CComVariant(LPCSTR s) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = platform::com::BstrFromGbk(s);
  }
  CComVariant(bool b) noexcept {
    VariantInit(this);
    vt = VT_BOOL;
    // VARIANT_TRUE is -1, all bits set, so a plain 1 would not compare equal to it.
    boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  }
  CComVariant(int n, VARTYPE t = VT_I4) noexcept {
    VariantInit(this);
    vt = t;
    lVal = n;
  }
  CComVariant(double d, VARTYPE t = VT_R8) noexcept {
    VariantInit(this);
    vt = t;
    dblVal = d;
  }
  CComVariant(IUnknown* p) noexcept {
    VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = p;
    // Balances the Release that VariantClear performs in the destructor.
    if (p) p->AddRef();
  }
  ~CComVariant() { VariantClear(this); }
  CComVariant& operator=(const CComVariant& v) {
    VariantCopy(this, &v);
    return *this;
  }
  CComVariant& operator=(const VARIANT& v) {
    VariantCopy(this, &v);
    return *this;
  }
  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* src) { return VariantCopy(this, src); }
  HRESULT CopyTo(VARIANT* dst) const { return VariantCopy(dst, this); }
  HRESULT Attach(VARIANT* src) {
    HRESULT hr = VariantClear(this);
    if (FAILED(hr)) return hr;
    *static_cast<VARIANT*>(this) = *src;
    // The contents were moved bit by bit, so src must be marked empty or both would free the same
    // value.
    src->vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT Detach(VARIANT* dst) {
    // Since dst is cleared first, it must already be an initialised VARIANT. If clearing fails,
    // this object keeps its value.
    HRESULT hr = VariantClear(dst);
    if (FAILED(hr)) return hr;
    *dst = *this;
    vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT ChangeType(VARTYPE t, const VARIANT* src = nullptr) {
    // Without a src the value is converted in place.
    return VariantChangeType(this, src ? src : this, 0, t);
  }
};
