// What the gallery tells others about its items: the tooltip of the item
// under a point, the rectangle its popup may not cover, and the accessible
// children (child 0 is the control, child k the item k - 1). A gallery
// shown as a button answers as its popup base.
#include "platform/base/codepage.h"
#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/commandbars/control_internal.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/themes/paint_manager.h"

// ---- Tooltips and the popup's exclusion

INT_PTR CKTControlGallery::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  CKTControlGalleryItems* pItems = GetItems();
  // -1 leaves the point to others; further down, 0 means that the gallery has items but none to
  // describe at this point, and pTI stays untouched.
  if (IsShowAsButton() || !pItems || pItems->GetItemCount() == 0) return -1;
  CRect rcItem;
  const int nHit = HitTestItem(point.x, point.y, &rcItem);
  CKTControlGalleryItem* pItem = GetItem(nHit);
  if (!pItem) return 0;
  // The image index serves as the tool's id when there is one: image 3 with item id 100 gives 3,
  // image -1 gives 100.
  const INT_PTR nId = pItem->GetImageIndex() >= 0 ? pItem->GetImageIndex() : pItem->GetID();
  const CString strTip = pItem->GetToolTip();
  const CString strDescription = pItem->GetDescription();
  HWND hWnd = GetBarHwnd();
  CKTToolTipContext::FillInToolInfoEx(pTI, hWnd, rcItem, static_cast<UINT_PTR>(nId), strTip, strTip, strDescription,
                                      pItems->GetImageManager());
  return nId;
}

void CKTControlGallery::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  if (IsShowAsButton()) {
    CKTControlPopup::AdjustExcludeRect(rc, bVertical);
    return;
  }
  // An empty rectangle one pixel left of the control's top left corner: a control at 10,20 gives
  // 9,20,9,20. Nothing is excluded in effect, so the popup may open over the gallery itself.
  rc.SetRect(m_rcControl.left - 1, m_rcControl.top, m_rcControl.left - 1, m_rcControl.top);
}

// ---- Accessibility

HRESULT CKTControlGallery::get_accChildCount(LONG* pcountChildren) {
  // Labels are counted too, which keeps child numbers in step with item indices.
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = GetItemCount();
  return S_OK;
}

HRESULT CKTControlGallery::get_accChild(VARIANT, IDispatch** ppdispChild) {
  // Items are simple elements without an object of their own. S_FALSE with a null pointer tells
  // the client to ask this control, passing the child's number.
  if (ppdispChild) *ppdispChild = nullptr;
  return S_FALSE;
}

HRESULT CKTControlGallery::get_accName(VARIANT varChild, BSTR* pszName) {
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTControlPopup::get_accName(varChild, pszName);
  if (!pszName) return E_INVALIDARG;
  CKTControlGalleryItem* pItem = GetItem(nChild - 1);
  if (!pItem) return E_INVALIDARG;
  CString strName = pItem->GetCaption();
  CKTPaintManager::StripMnemonics(strName);
  // Tested after the mnemonics are stripped, so an item without a readable caption, such as one
  // showing just a picture, is named by its tooltip.
  if (strName.IsEmpty()) strName = pItem->GetToolTip();
  *pszName = KTAllocAccessibleString(strName);
  return S_OK;
}

HRESULT CKTControlGallery::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  ::VariantInit(pvarRole);
  const LONG nChild = GetChildIndex(&varChild);
  // The variant is initialized before this check, so a refused child leaves VT_EMPTY behind and no
  // stale value.
  if (nChild != CHILDID_SELF && !GetItem(nChild - 1)) return E_INVALIDARG;
  pvarRole->vt = VT_I4;
  pvarRole->lVal = nChild == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
  return S_OK;
}

HRESULT CKTControlGallery::get_accState(VARIANT varChild, VARIANT* pvarState) {
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTControlPopup::get_accState(varChild, pvarState);
  if (!pvarState) return E_INVALIDARG;
  ::VariantInit(pvarState);
  CKTControlGalleryItem* pItem = GetItem(nChild - 1);
  if (!pItem) return E_INVALIDARG;
  LONG lState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
  // The gallery's selected item is the one the mouse or keyboard is on, so it is reported as
  // focused; the checked item is the one reported as selected.
  if (nChild - 1 == m_nSelectedItem) lState |= STATE_SYSTEM_FOCUSED;
  if (IsItemChecked(pItem)) lState |= STATE_SYSTEM_SELECTED;
  pvarState->vt = VT_I4;
  pvarState->lVal = lState;
  return S_OK;
}

HRESULT CKTControlGallery::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTControlPopup::get_accDefaultAction(varChild, pszDefaultAction);
  if (!pszDefaultAction) return E_INVALIDARG;
  if (!GetItem(nChild - 1)) return E_INVALIDARG;
  *pszDefaultAction = ::SysAllocString(u"Click");
  return S_OK;
}

HRESULT CKTControlGallery::accSelect(LONG flagsSelect, VARIANT varChild) {
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTControlPopup::accSelect(flagsSelect, varChild);
  if (nChild < 0) return E_INVALIDARG;
  // Takes the same path as a keyboard selection, with its scrolling and its preview notifications.
  SetSelectedItem(nChild - 1);
  return S_OK;
}

HRESULT CKTControlGallery::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild < 0) return E_INVALIDARG;
  // Without a window or while hidden the call still succeeds, and the four zeros set above are the
  // answer.
  if (!GetBarHwnd() || !IsVisible()) return S_OK;
  // An index outside the laid-out positions gives an empty rectangle. The conversion to screen
  // coordinates only shifts it, so width and height stay 0.
  CRect rc = nChild == CHILDID_SELF ? m_rcControl : GetItemDrawRect(nChild - 1);
  m_pParent->ClientToScreen(&rc);
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTControlGallery::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  ::VariantInit(pvarChild);
  if (!GetBarHwnd()) return S_FALSE;
  CRect rcWindow;
  m_pParent->GetWindowRect(&rcWindow);
  CPoint pt(xLeft, yTop);
  // The window is tested in screen coordinates and the control in client coordinates, so the
  // conversion has to stand between the two tests.
  if (!rcWindow.PtInRect(pt)) return S_FALSE;
  m_pParent->ScreenToClient(&pt);
  if (!m_rcControl.PtInRect(pt)) return S_FALSE;
  pvarChild->vt = VT_I4;
  // A miss is -1 and becomes 0, the control itself; item 4 becomes child 5. Labels and disabled
  // items also answer as the control, because HitTestItem gives -1 for them.
  pvarChild->lVal = HitTestItem(pt.x, pt.y) + 1;
  return S_OK;
}

HRESULT CKTControlGallery::accDoDefaultAction(VARIANT varChild) {
  const LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) return CKTControlPopup::accDoDefaultAction(varChild);
  if (!GetItem(nChild - 1)) return E_INVALIDARG;
  // Makes the item the keyboard selection and previews it, as accSelect does; OnExecute is not
  // called from here.
  SetSelectedItem(nChild - 1);
  return S_OK;
}
