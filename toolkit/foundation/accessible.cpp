/*
 * Carries calls from an accessibility client to the toolkit object behind them, and reaches two
 * system libraries at run time. A client calls the embedded XAccessible; its accessibility members
 * find the enclosing CKTAccessible from their own address and call the virtual member of the same
 * name, so a derived class's override answers. Identity and reference counting take another route,
 * through the CCmdTarget that GetCmdTarget supplies. The library look-ups keep their state per
 * object: a null module handle means not resolved yet, kMissing means failed for good, and any
 * other value is a module the cached function pointers depend on.
 */
#include "toolkit/foundation/accessible.h"

#include <cstddef>

namespace {

// A module field that records a failed look-up, so it is never tried again.
const HMODULE kMissing = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(-1));

}  // namespace

// kMissing is a marker and not a module, so it must not reach FreeLibrary. m_userLibrary is left
// alone because GetModuleHandleA adds no reference that would need releasing.
CKTAccessible::~CKTAccessible() {
  if (m_accessibilityLibrary && m_accessibilityLibrary != kMissing) ::FreeLibrary(m_accessibilityLibrary);
}

// These defaults write nothing through their out pointers, so an override that reports success has
// to fill them in itself.
HRESULT CKTAccessible::get_accParent(IDispatch**) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accChildCount(LONG*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accChild(VARIANT, IDispatch**) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accDescription(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accRole(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accState(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accHelpTopic(BSTR*, VARIANT, LONG*) { return E_NOTIMPL; }
HRESULT CKTAccessible::get_accKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
// S_FALSE is a success code: SUCCEEDED() holds for it, so a caller has to compare the value itself
// to tell it from S_OK.
HRESULT CKTAccessible::get_accFocus(VARIANT*) { return S_FALSE; }
HRESULT CKTAccessible::get_accSelection(VARIANT*) { return S_FALSE; }
HRESULT CKTAccessible::get_accDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CKTAccessible::accSelect(LONG, VARIANT) { return E_NOTIMPL; }
HRESULT CKTAccessible::accLocation(LONG*, LONG*, LONG*, LONG*, VARIANT) { return E_NOTIMPL; }
HRESULT CKTAccessible::accNavigate(LONG, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTAccessible::accHitTest(LONG, LONG, VARIANT*) { return E_NOTIMPL; }
HRESULT CKTAccessible::accDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CKTAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CKTAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
// While this returns null, QueryInterface offers nothing and AddRef and Release report a constant
// 1, so a class that hands out m_xAccessible has to override it.
CCmdTarget* CKTAccessible::GetCmdTarget() { return nullptr; }

// Sends the event when the function can be resolved and otherwise does nothing; the caller gets no
// sign of which happened. A resolved pointer is kept in m_notifyWinEvent, so later calls skip both
// look-ups.
void CKTAccessible::NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild) {
  if (m_userLibrary == kMissing) return;
  // GetModuleHandleA finds only a module the process has already loaded. If it returns null the
  // field stays null and the next call tries again; only a missing export sets kMissing.
  if (!m_userLibrary) m_userLibrary = ::GetModuleHandleA("user32.dll");
  if (!m_notifyWinEvent && m_userLibrary) {
    FARPROC pfn = ::GetProcAddress(m_userLibrary, "NotifyWinEvent");
    if (pfn)
      m_notifyWinEvent = reinterpret_cast<NotifyWinEventFn>(reinterpret_cast<void*>(pfn));
    else
      m_userLibrary = kMissing;
  }
  if (m_notifyWinEvent) m_notifyWinEvent(event, hWnd, idObject, idChild);
}

// ppfn is both input and output: a non-null value is the caller's cached pointer and skips
// GetProcAddress, a null one is looked up by name. After TRUE, *ppfn can be called. The callers
// pass a local copy and store it back only after TRUE, so the clearing of the cached fields below
// is not undone.
BOOL CKTAccessible::LoadOleAcc(FARPROC* ppfn, LPCSTR lpszName) {
  if (m_accessibilityLibrary == kMissing) return FALSE;
  if (!m_accessibilityLibrary) {
    m_accessibilityLibrary = ::LoadLibraryA("oleacc.dll");
    if (!m_accessibilityLibrary) {
      m_accessibilityLibrary = kMissing;
      return FALSE;
    }
  }
  if (!*ppfn) {
    *ppfn = ::GetProcAddress(m_accessibilityLibrary, lpszName);
    if (!*ppfn) {
      ::FreeLibrary(m_accessibilityLibrary);
      m_accessibilityLibrary = kMissing;
      // Pointers into the library must not outlive it, so both caches are cleared together. If
      // LresultFromObject was resolved earlier and AccessibleObjectFromWindow then proves missing,
      // later calls of either one stop at the kMissing test at the top.
      m_lresultFromObject = nullptr;
      m_accessibleObjectFromWindow = nullptr;
      return FALSE;
    }
  }
  return TRUE;
}

// The casts through void* turn the typed cached pointer into the generic FARPROC that LoadOleAcc
// works on, and back again. On E_FAIL from the look-up, ppvObject is not written.
HRESULT CKTAccessible::AccessibleObjectFromWindow(HWND hWnd, DWORD dwId, REFIID riid, void** ppvObject) {
  FARPROC pfn = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(m_accessibleObjectFromWindow));
  if (!LoadOleAcc(&pfn, "AccessibleObjectFromWindow")) return E_FAIL;
  m_accessibleObjectFromWindow = reinterpret_cast<AccessibleObjectFromWindowFn>(reinterpret_cast<void*>(pfn));
  return m_accessibleObjectFromWindow(hWnd, dwId, riid, ppvObject);
}

// A failed look-up comes back as E_FAIL inside the LRESULT, a negative value, so a caller has to
// test the sign before treating the result as an object reference.
LRESULT CKTAccessible::LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk) {
  FARPROC pfn = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(m_lresultFromObject));
  if (!LoadOleAcc(&pfn, "LresultFromObject")) return E_FAIL;
  m_lresultFromObject = reinterpret_cast<LresultFromObjectFn>(reinterpret_cast<void*>(pfn));
  return m_lresultFromObject(riid, wParam, punk);
}

// Examines at most eight VARIANTs, each pass either returning or stepping to the one referred to.
// A VT_VARIANT | VT_BYREF that points at a VT_I4 holding 3 takes two passes and gives 3. A null
// pointer at any level gives -1, as does an eighth VARIANT that is still a reference to another.
LONG CKTAccessible::GetChildIndex(VARIANT* pvarChild) {
  // A VARIANT by reference may hold another by reference; the depth is
  // bounded so that a VARIANT naming itself cannot loop.
  for (int nDepth = 0; pvarChild && nDepth < 8; ++nDepth) {
    switch (pvarChild->vt) {
      case VT_EMPTY:
        return 0;
      case VT_I2:
        return pvarChild->iVal;
      case VT_I4:
        return pvarChild->lVal;
      case VT_I2 | VT_BYREF:
        return pvarChild->piVal ? *pvarChild->piVal : -1;
      case VT_I4 | VT_BYREF:
        return pvarChild->plVal ? *pvarChild->plVal : -1;
      case VT_VARIANT | VT_BYREF:
        pvarChild = pvarChild->pvarVal;
        // This continues the for loop, not the switch, so the inner VARIANT is examined next and
        // the depth count rises by one.
        continue;
      default:
        return -1;
    }
  }
  return -1;
}

// ---- The embedded interface ------------------------------------------------------

CKTAccessible* CKTAccessible::XAccessible::Owner() {
  // Valid only for the XAccessible that is the m_xAccessible member of a CKTAccessible: taking the
  // member's offset from this gives the start of the enclosing object. With an offset of 40, an
  // interface at address 1040 belongs to the object at 1000. A free-standing XAccessible would
  // yield a pointer to unrelated memory.
  return reinterpret_cast<CKTAccessible*>(reinterpret_cast<BYTE*>(this) - AFX_NESTED_OFFSET_(CKTAccessible, m_xAccessible));
}

HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::QueryInterface(REFIID riid, void** ppvObject) {
  CCmdTarget* pTarget = Owner()->GetCmdTarget();
  if (!pTarget) {
    // No owner to answer for the object: it offers no interface.
    if (ppvObject) *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  return static_cast<HRESULT>(pTarget->ExternalQueryInterface(&riid, ppvObject));
}

// The count is kept by the command target, not here. Without a target nothing is counted, and the
// constant 1 tells the client only that the object exists.
ULONG STDMETHODCALLTYPE CKTAccessible::XAccessible::AddRef() {
  CCmdTarget* pTarget = Owner()->GetCmdTarget();
  return pTarget ? pTarget->ExternalAddRef() : 1;
}

// Without a target a release deletes nothing, so the lifetime is then decided by whoever owns the
// C++ object.
ULONG STDMETHODCALLTYPE CKTAccessible::XAccessible::Release() {
  CCmdTarget* pTarget = Owner()->GetCmdTarget();
  return pTarget ? pTarget->ExternalRelease() : 1;
}

// IAccessible derives from IDispatch, so these four must exist, but they refuse late binding: a
// client reaches the accessibility members through the vtable only.
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                                             EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// From here on each member hands its arguments unchanged to the owner's virtual and returns its
// HRESULT as it is. No pointer is tested on the way, so any check of an out pointer belongs in the
// override.
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accParent(IDispatch** ppdispParent) {
  return Owner()->get_accParent(ppdispParent);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accChildCount(LONG* pcountChildren) {
  return Owner()->get_accChildCount(pcountChildren);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  return Owner()->get_accChild(varChild, ppdispChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accName(VARIANT varChild, BSTR* pszName) {
  return Owner()->get_accName(varChild, pszName);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accValue(VARIANT varChild, BSTR* pszValue) {
  return Owner()->get_accValue(varChild, pszValue);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
  return Owner()->get_accDescription(varChild, pszDescription);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  return Owner()->get_accRole(varChild, pvarRole);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accState(VARIANT varChild, VARIANT* pvarState) {
  return Owner()->get_accState(varChild, pvarState);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accHelp(VARIANT varChild, BSTR* pszHelp) {
  return Owner()->get_accHelp(varChild, pszHelp);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild,
                                                                       LONG* pidTopic) {
  return Owner()->get_accHelpTopic(pszHelpFile, varChild, pidTopic);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accKeyboardShortcut(VARIANT varChild,
                                                                              BSTR* pszKeyboardShortcut) {
  return Owner()->get_accKeyboardShortcut(varChild, pszKeyboardShortcut);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accFocus(VARIANT* pvarChild) {
  return Owner()->get_accFocus(pvarChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accSelection(VARIANT* pvarChildren) {
  return Owner()->get_accSelection(pvarChildren);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::get_accDefaultAction(VARIANT varChild,
                                                                           BSTR* pszDefaultAction) {
  return Owner()->get_accDefaultAction(varChild, pszDefaultAction);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::accSelect(LONG flagsSelect, VARIANT varChild) {
  return Owner()->accSelect(flagsSelect, varChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth,
                                                                  LONG* pcyHeight, VARIANT varChild) {
  return Owner()->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::accNavigate(LONG navDir, VARIANT varStart,
                                                                  VARIANT* pvarEndUpAt) {
  return Owner()->accNavigate(navDir, varStart, pvarEndUpAt);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  return Owner()->accHitTest(xLeft, yTop, pvarChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::accDoDefaultAction(VARIANT varChild) {
  return Owner()->accDoDefaultAction(varChild);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::put_accName(VARIANT varChild, BSTR szName) {
  return Owner()->put_accName(varChild, szName);
}
HRESULT STDMETHODCALLTYPE CKTAccessible::XAccessible::put_accValue(VARIANT varChild, BSTR szValue) {
  return Owner()->put_accValue(varChild, szValue);
}
