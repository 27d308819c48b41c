// The pane's accessible object: a page tab named by its tab caption and
// described by its title, whose one child is the pane's window.
#include "toolkit/docking/docking_internal.h"

// Answers accessibility requests for a pane from the state of the moment: the title strings, the
// tabbed container above the pane, and the attached window. Requests are screened in the same
// order, first the out pointers and then the child index taken from the VARIANT, before any state
// is read. Properties and actions belong to the pane itself, the child lookup takes only the
// window, and the location takes both. Both action entries end in Select(), so they share its
// effect on the tab group.
BEGIN_INTERFACE_MAP(CKTDockingPane, CCmdTarget)
  INTERFACE_PART(CKTDockingPane, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

namespace {

// The child that is the pane's window.
constexpr LONG kPaneWindowChild = 1;

HRESULT WindowObject(CWnd* pWnd, IDispatch** ppDispatch, CKTAccessible* pVia) {
  // S_FALSE means there is no window to hand out, which is not an error; get_accChild has already
  // set its result to null by then.
  if (!pWnd || !pWnd->GetSafeHwnd()) return S_FALSE;
  return pVia->AccessibleObjectFromWindow(pWnd->GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(ppDispatch));
}

}  // namespace

HRESULT CKTDockingPane::get_accParent(IDispatch** ppdispParent) {
  if (!ppdispParent) return E_INVALIDARG;
  CKTDockingPaneTabbedContainer* pContainer = GetTabbedContainer();
  *ppdispParent = pContainer ? DockingAccessibleDispatch(pContainer) : nullptr;
  // A pane outside a tabbed container gets a null parent with S_FALSE, so both outcomes set the
  // result.
  return pContainer ? S_OK : S_FALSE;
}

HRESULT CKTDockingPane::get_accChildCount(LONG* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = m_pWnd ? 1 : 0;
  return S_OK;
}

HRESULT CKTDockingPane::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  // The result is nulled before this check, so a rejected index leaves no stale pointer. The pane
  // itself is rejected too: it is not its own child.
  if (GetChildIndex(&varChild) != kPaneWindowChild) return E_INVALIDARG;
  return WindowObject(m_pWnd, ppdispChild, this);
}

HRESULT CKTDockingPane::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  // Child 1 is refused because the window answers for itself through the object get_accChild
  // returns.
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszName = DockingAccessibleString(GetTabCaption());
  return S_OK;
}

HRESULT CKTDockingPane::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
  if (!pszDescription) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszDescription = DockingAccessibleString(GetTitle());
  return S_OK;
}

HRESULT CKTDockingPane::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  pvarRole->lVal = ROLE_SYSTEM_PAGETAB;
  return S_OK;
}

HRESULT CKTDockingPane::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  pvarState->vt = VT_I4;
  // Bits are added to a selectable base: a closed, unselected pane reads as selectable and
  // invisible.
  pvarState->lVal = STATE_SYSTEM_SELECTABLE;
  if (IsClosed()) pvarState->lVal |= STATE_SYSTEM_INVISIBLE;
  if (IsSelected()) pvarState->lVal |= STATE_SYSTEM_SELECTED;
  return S_OK;
}

HRESULT CKTDockingPane::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (!pszDefaultAction) return E_INVALIDARG;
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  *pszDefaultAction = DockingAccessibleString("Switch");
  return S_OK;
}

HRESULT CKTDockingPane::accDoDefaultAction(VARIANT varChild) {
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  Select();
  return S_OK;
}

HRESULT CKTDockingPane::accSelect(LONG, VARIANT varChild) {
  if (GetChildIndex(&varChild) != CHILDID_SELF) return E_INVALIDARG;
  Select();
  return S_OK;
}

HRESULT CKTDockingPane::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  LONG nChild = GetChildIndex(&varChild);
  CRect rc(0, 0, 0, 0);
  if (nChild == kPaneWindowChild) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return S_FALSE;
    m_pWnd->GetWindowRect(&rc);
  } else if (nChild == CHILDID_SELF) {
    CKTDockingPaneTabbedContainer* pContainer = GetTabbedContainer();
    CWnd* pWnd = pContainer ? pContainer->GetWnd() : nullptr;
    if (!pWnd || !pWnd->GetSafeHwnd()) return S_FALSE;
    // A group of three panes yields this pane's tab; a group of one, or a tab that is not found,
    // yields the container's whole window.
    CKTTabManagerItem* pTab = pContainer->GetItemCount() > 1 ? pContainer->FindTab(this) : nullptr;
    if (pTab) {
      rc = pTab->GetRect();
      // Tab rectangles are in the container's client coordinates, while IAccessible reports screen
      // coordinates.
      pWnd->ClientToScreen(&rc);
    } else {
      pWnd->GetWindowRect(&rc);
    }
  } else {
    return E_INVALIDARG;
  }
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTDockingPane::accHitTest(LONG, LONG, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  return S_OK;
}
