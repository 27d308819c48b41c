// The bar's IAccessible and WM_GETOBJECT. The bar is child 0; its controls
// are the children, child id = index + 1. Texts go out as BSTRs converted
// with the thread's code page.
//
// WM_GETOBJECT: an object id from 1 to 0xFFFFFE names a command id, and the
// first control with it answers; OBJID_CLIENT and OBJID_MENU get the bar;
// other ids go to the default handling.
#include "toolkit/commandbars/control_internal.h"

namespace {

// The object ids of WM_GETOBJECT that name a command id.
constexpr LONG kFirstCommandObjectId = 1;
// Command ids are positive LONGs, while OBJID_CLIENT (-4) and OBJID_MENU (-3) are negative once
// the value is signed, so the two kinds of object id cannot collide.
constexpr LONG kLastCommandObjectId = 0xFFFFFE;

}  // namespace

HRESULT CKTCommandBar::get_accParent(IDispatch** ppdispParent) {
  if (!ppdispParent) return E_INVALIDARG;
  *ppdispParent = nullptr;
  // Popup bars answer with the control that opened them.
  if (!m_hWnd) return E_FAIL;
  // The parent given out is the window object of the bar's own handle, because the IAccessible
  // here describes the client area inside that window.
  return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(ppdispParent));
}

HRESULT CKTCommandBar::get_accChildCount(LONG* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = GetControlCount();
  return S_OK;
}

// Child ids are one above control indexes, so child 3 is looked up as control 2. An id that finds
// no control still answers S_OK, and the caller has to test the returned pointer for null.
HRESULT CKTCommandBar::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  if (CKTControl* pControl = GetControl(GetChildIndex(&varChild) - 1)) *ppdispChild = KTGetAccessibleDispatch(pControl);
  return S_OK;
}

HRESULT CKTCommandBar::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) {
    *pszName = KTAllocAccessibleString(m_strTitle);
    return S_OK;
  }
  CKTControl* pControl = GetControl(nChild - 1);
  if (!pControl) return E_INVALIDARG;
  *pszName = KTAllocAccessibleString(pControl->GetAccessibleName());
  return S_OK;
}

HRESULT CKTCommandBar::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  ::VariantInit(pvarRole);
  const LONG nChild = GetChildIndex(&varChild);
  // A negative index is refused before the type is set, so the caller gets back an empty VARIANT.
  if (nChild < 0) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  if (nChild == CHILDID_SELF) {
    pvarRole->lVal = m_nType == ktBarTypeMenuBar  ? ROLE_SYSTEM_MENUBAR
                     : m_nType == ktBarTypePopup ? ROLE_SYSTEM_MENUPOPUP
                                                 : ROLE_SYSTEM_TOOLBAR;
    return S_OK;
  }
  if (!GetControl(nChild - 1)) {
    // The type was already set to VT_I4 above. It goes back to VT_EMPTY so that a failing call
    // does not hand out a number that was never filled in.
    pvarRole->vt = VT_EMPTY;
    return E_INVALIDARG;
  }
  // Each control is reported as a menu item, whatever its own type and also on a plain toolbar.
  pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
  return S_OK;
}

HRESULT CKTCommandBar::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  ::VariantInit(pvarState);
  const LONG nChild = GetChildIndex(&varChild);
  // The bar's invisibility is the starting state for its controls too. An id without a control
  // gets just this state and S_OK.
  LONG lState = IsVisible() ? 0 : STATE_SYSTEM_INVISIBLE;
  if (nChild > 0 && GetControl(nChild - 1)) {
    lState |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // m_nSelected is a control index, not a child id: with m_nSelected at 2, child 3 is the one
    // reported as focused.
    if (nChild - 1 == m_nSelected) lState |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
  }
  pvarState->vt = VT_I4;
  pvarState->lVal = lState;
  return S_OK;
}

HRESULT CKTCommandBar::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  if (!m_hWnd) return S_FALSE;
  CRect rc;
  GetWindowRect(&rc);
  // The bar's window rectangle is the answer unless the id finds a control. A control's rectangle
  // is in client coordinates and must be mapped, since callers expect screen coordinates.
  if (CKTControl* pControl = GetControl(GetChildIndex(&varChild) - 1)) {
    CRect rcControl = pControl->GetRect();
    ClientToScreen(&rcControl);
    rc = rcControl;
  }
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTCommandBar::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  if (!m_hWnd) return S_FALSE;
  CRect rc;
  GetWindowRect(&rc);
  CPoint pt(xLeft, yTop);
  // The point arrives in screen coordinates, so it is compared with the window rectangle first and
  // converted to client coordinates only for the control search.
  if (!rc.PtInRect(pt)) return S_FALSE;
  ScreenToClient(&pt);
  if (CKTControl* pControl = m_pControls->HitTest(pt)) {
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = KTGetAccessibleDispatch(pControl);
    return S_OK;
  }
  // Inside the bar but over no control, for example on a border or a gap, the bar itself is the
  // hit.
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  return S_OK;
}

LRESULT CKTCommandBar::OnGetObject(WPARAM wParam, LPARAM lParam) {
  const LONG nObjectId = static_cast<LONG>(lParam);
  CKTAccessible* pAnswer = nullptr;
  if (nObjectId >= kFirstCommandObjectId && nObjectId <= kLastCommandObjectId) {
    pAnswer = m_pControls->FindControl(nObjectId);
    // A command id that no control on this bar carries is treated like an unknown object id.
    if (!pAnswer) return Default();
  } else if (nObjectId == OBJID_CLIENT || nObjectId == OBJID_MENU) {
    pAnswer = this;
  } else {
    return Default();
  }
  IAccessible* pAccessible = &pAnswer->m_xAccessible;
  // wParam must be passed on exactly as WM_GETOBJECT delivered it, because LresultFromObject uses
  // it to prepare the reference for the asking process.
  return LresultFromObject(IID_IAccessible, wParam, pAccessible);
}
