// The control tab's IAccessible: the strip is child 0, tab n - 1 is child
// n. Every operation refuses a child outside 0..count with E_INVALIDARG
// before it reaches for a tab.
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/themes/paint_manager.h"

// Turns a child id into a tab for the operations below. The out parameter is cleared before the
// range check, so after a success a null tab means the strip itself, and after a refusal nothing
// stale is left in it. With three tabs, child 3 gives GetTab(2) and child 4 is refused.
HRESULT CKTRibbonControlTab::ChildTab(const VARIANT& varChild, CKTRibbonTab** ppTab) const {
  // GetChildIndex wants a pointer it may write through, so it gets a local copy and the caller's
  // const variant stays untouched.
  VARIANT var = varChild;
  const LONG nChild = GetChildIndex(&var);
  *ppTab = nullptr;
  if (nChild == CHILDID_SELF) return S_OK;
  if (nChild < 1 || nChild > GetItemCount()) return E_INVALIDARG;
  *ppTab = GetTab(static_cast<int>(nChild) - 1);
  return S_OK;
}

HRESULT CKTRibbonControlTab::get_accChildCount(LONG* pcountChildren) {
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = GetItemCount();
  return S_OK;
}

HRESULT CKTRibbonControlTab::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  // S_FALSE with a null dispatch tells an accessibility client to keep asking the strip, passing
  // the child id. A valid id for the strip itself gets the same answer.
  return S_FALSE;  // the tabs are simple elements
}

HRESULT CKTRibbonControlTab::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  if (!pTab) return CKTControlPopup::get_accName(varChild, pszName);
  CString strName = pTab->GetCaption();
  // The mnemonic marks are stripped from the local string, so the tab keeps its caption as it was
  // set.
  CKTPaintManager::StripMnemonics(strName);
  *pszName = KTAllocAccessibleString(strName);
  return S_OK;
}

HRESULT CKTRibbonControlTab::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  ::VariantInit(pvarRole);
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  pvarRole->lVal = pTab ? ROLE_SYSTEM_PAGETAB : ROLE_SYSTEM_PAGETABLIST;
  return S_OK;
}

HRESULT CKTRibbonControlTab::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  ::VariantInit(pvarState);
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  LONG lState = STATE_SYSTEM_FOCUSABLE;
  if (!pTab) {
    // The tests run from the parent bar down to the control, so the window is asked only once a
    // bar with a handle is known to exist.
    const BOOL bShown = m_pParent && m_pParent->GetSafeHwnd() && m_pParent->IsWindowVisible() && IsVisible();
    if (!bShown) lState |= STATE_SYSTEM_INVISIBLE;
  } else {
    lState |= STATE_SYSTEM_SELECTABLE;
    // Being the manager's selected item alone decides both bits; m_bFocused is not consulted. A
    // visible selected tab therefore reports 0x300006: focusable, selectable, selected and
    // focused.
    if (pTab == GetSelectedItem()) lState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (!pTab->IsVisible()) lState |= STATE_SYSTEM_INVISIBLE;
  }
  pvarState->vt = VT_I4;
  pvarState->lVal = lState;
  return S_OK;
}

HRESULT CKTRibbonControlTab::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (!pszDefaultAction) return E_INVALIDARG;
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  if (!pTab) return CKTControlPopup::get_accDefaultAction(varChild, pszDefaultAction);
  *pszDefaultAction = ::SysAllocString(u"Switch");
  return S_OK;
}

// The flags matter only to the base class, for the strip. For a tab, whatever flags come in, the
// call becomes SetSelectedItem, the same route accDoDefaultAction takes.
HRESULT CKTRibbonControlTab::accSelect(LONG flagsSelect, VARIANT varChild) {
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  if (!pTab) return CKTControlPopup::accSelect(flagsSelect, varChild);
  SetSelectedItem(pTab);
  return S_OK;
}

// The four results are zeroed before the child is checked, so a refused child, a bar without a
// window and a hidden strip all leave an empty rectangle.
HRESULT CKTRibbonControlTab::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                         VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return S_OK;
  if (!pTab && !IsVisible()) return S_OK;
  CRect rc = pTab ? pTab->GetRect() : CKTControl::m_rcControl;
  // Both rectangles are in the bar's client coordinates, while accessibility wants screen ones. A
  // tab at left 10 and 60 wide, in a bar whose client area starts at screen x 100, gives left 110
  // and width 60.
  m_pParent->ClientToScreen(&rc);
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

// Has three outcomes: outside the bar's window the variant stays empty with S_FALSE; inside the
// window but off the strip it holds CHILDID_SELF, still with S_FALSE; on the strip it is S_OK with
// a tab's child id, or CHILDID_SELF between tabs.
HRESULT CKTRibbonControlTab::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return S_FALSE;
  CRect rcWindow;
  m_pParent->GetWindowRect(&rcWindow);
  CPoint pt(xLeft, yTop);
  if (!rcWindow.PtInRect(pt)) return S_FALSE;
  pvarChild->vt = VT_I4;
  pvarChild->lVal = CHILDID_SELF;
  // The window rectangle was tested in screen coordinates; the strip and its tabs are tested in
  // client ones, so the point is converted between the two tests.
  m_pParent->ScreenToClient(&pt);
  if (!CKTControl::m_rcControl.PtInRect(pt)) return S_FALSE;
  CKTTabManagerItem* pItem = HitTest(pt);
  pvarChild->lVal = pItem ? pItem->GetIndex() + 1 : CHILDID_SELF;
  return S_OK;
}

HRESULT CKTRibbonControlTab::accDoDefaultAction(VARIANT varChild) {
  CKTRibbonTab* pTab = nullptr;
  if (FAILED(ChildTab(varChild, &pTab))) return E_INVALIDARG;
  if (!pTab) return CKTControlPopup::accDoDefaultAction(varChild);
  SetSelectedItem(pTab);
  return S_OK;
}
