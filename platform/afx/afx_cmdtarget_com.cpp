// The COM side of command targets: reference counting, interface maps and
// the IDispatch of automation-enabled objects.
#include <cstring>

#include "platform/afx/afx_cmdtarget.h"
#include "platform/com/hresult.h"
#include "platform/kernel/interlocked.h"

namespace {
bool SameIid(const void* a, const void* b) { return std::memcmp(a, b, sizeof(IID)) == 0; }
}  // namespace

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
  static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {{nullptr, (size_t)-1}};
  // The null base function ends the walks in GetInterface, and the null piid above ends the table
  // scan.
  static const AFX_INTERFACEMAP interfaceMap = {nullptr, &_interfaceEntries[0]};
  return &interfaceMap;
}
const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

// The XDispatch member exists in every object; this flag decides whether GetIDispatch,
// FromIDispatch and GetInterface give it out.
void CCmdTarget::EnableAutomation() { m_xDispatch.m_vtbl = 1; }

LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
  if (!m_xDispatch.m_vtbl) return nullptr;
  // Counted on the outer object when aggregated, as XDispatch::Release will be. Without bAddRef
  // the caller gets a pointer it must not release.
  if (bAddRef) ExternalAddRef();
  return &m_xDispatch;
}

CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch) {
  // Only our own dispatch objects map back; their vtable identifies them.
  static CCmdTarget::XDispatch probe;
  // Compares the first pointer-sized word of both objects, which holds the vtable pointer.
  if (!lpDispatch || *reinterpret_cast<void**>(lpDispatch) != *reinterpret_cast<void**>(&probe)) return nullptr;
  CCmdTarget* pTarget = reinterpret_cast<CCmdTarget*>(
      reinterpret_cast<BYTE*>(lpDispatch) - AFX_NESTED_OFFSET_(CCmdTarget, m_xDispatch));
  return pTarget->m_xDispatch.m_vtbl ? pTarget : nullptr;
}

BOOL CCmdTarget::IsInvokeAllowed(DISPID) { return TRUE; }

// Suits only objects created with new; others need an override.
void CCmdTarget::OnFinalRelease() { delete this; }

LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
  if (LPUNKNOWN lpUnk = GetInterfaceHook(iid)) return lpUnk;
  const AFX_INTERFACEMAP* pMap = GetInterfaceMap();
  // IUnknown: the first interface of the most derived map (or IDispatch).
  if (SameIid(iid, &IID_IUnknown)) {
    // Looks at the first entry of each map, passing over empty maps towards the base. Any COM
    // interface starts with the IUnknown methods, so its pointer serves as one, and choosing the
    // same entry each time keeps the object's COM identity stable.
    for (const AFX_INTERFACEMAP* p = pMap; p; p = p->pfnGetBaseMap ? p->pfnGetBaseMap() : nullptr)
      if (p->pEntry->piid) return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + p->pEntry->nOffset);
    return m_xDispatch.m_vtbl ? static_cast<LPUNKNOWN>(&m_xDispatch) : nullptr;
  }
  // Derived maps come first, so a derived class can replace a base's interface. An entry with
  // offset 24 yields the address 24 bytes into this object.
  for (const AFX_INTERFACEMAP* p = pMap; p; p = p->pfnGetBaseMap ? p->pfnGetBaseMap() : nullptr) {
    for (const AFX_INTERFACEMAP_ENTRY* e = p->pEntry; e->piid; ++e)
      if (SameIid(iid, e->piid)) return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + e->nOffset);
  }
  // Reached only when no map lists IID_IDispatch, so a class's own entry takes precedence over the
  // built-in one.
  if (m_xDispatch.m_vtbl && SameIid(iid, &IID_IDispatch)) return &m_xDispatch;
  return nullptr;
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* ppvObj) {
  LPUNKNOWN lpUnk = GetInterface(iid);
  if (lpUnk) {
    // GetInterface adds no reference, so the one the caller will release is taken here.
    ExternalAddRef();
    *ppvObj = lpUnk;
    return S_OK;
  }
  *ppvObj = nullptr;
  return (DWORD)E_NOINTERFACE;
}

DWORD CCmdTarget::InternalAddRef() { return (DWORD)InterlockedIncrement(&m_dwRef); }

DWORD CCmdTarget::InternalRelease() {
  // Keeps the count from going below zero and OnFinalRelease from running again on a surplus
  // release.
  if (m_dwRef == 0) return 0;
  LONG lResult = InterlockedDecrement(&m_dwRef);
  // OnFinalRelease may delete this object, so the return value comes from the local and no member
  // may be read afterwards.
  if (lResult == 0) OnFinalRelease();
  return (DWORD)lResult;
}

// An aggregated object shares its outer object's lifetime, so the External functions forward there
// and leave m_dwRef alone.
DWORD CCmdTarget::ExternalAddRef() {
  if (m_pOuterUnknown) return m_pOuterUnknown->AddRef();
  return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease() {
  if (m_pOuterUnknown) return m_pOuterUnknown->Release();
  return InternalRelease();
}

DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) {
  if (m_pOuterUnknown) return (DWORD)m_pOuterUnknown->QueryInterface(*static_cast<const IID*>(iid), ppvObj);
  return InternalQueryInterface(iid, ppvObj);
}

LPUNKNOWN CCmdTarget::GetControllingUnknown() {
  if (m_pOuterUnknown) return m_pOuterUnknown;
  return GetInterface(&IID_IUnknown);
}

// ---- XDispatch ----
namespace {
// Steps back from the member to the object holding it. This is valid only for an XDispatch inside
// a CCmdTarget, so the lone probe in FromIDispatch must never have its methods called.
CCmdTarget* OuterOf(CCmdTarget::XDispatch* p) {
  return reinterpret_cast<CCmdTarget*>(reinterpret_cast<BYTE*>(p) -
                                       AFX_NESTED_OFFSET_(CCmdTarget, m_xDispatch));
}
}  // namespace

ULONG CCmdTarget::XDispatch::AddRef() { return OuterOf(this)->ExternalAddRef(); }
ULONG CCmdTarget::XDispatch::Release() { return OuterOf(this)->ExternalRelease(); }
HRESULT CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** ppvObj) {
  return (HRESULT)OuterOf(this)->ExternalQueryInterface(&iid, ppvObj);
}
HRESULT CCmdTarget::XDispatch::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo) *pctinfo = 0;
  return S_OK;
}
HRESULT CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** pptinfo) {
  if (pptinfo) *pptinfo = nullptr;
  return E_NOTIMPL;
}
HRESULT CCmdTarget::XDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgdispid) {
  // Each name gets an ID, so the caller's array is filled even though the call fails.
  for (UINT i = 0; i < cNames; ++i) rgdispid[i] = -1;  // DISPID_UNKNOWN
  return DISP_E_UNKNOWNNAME;
}
HRESULT CCmdTarget::XDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}
