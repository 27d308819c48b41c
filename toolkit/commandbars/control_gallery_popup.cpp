// The combo box's drop-down whose list is a gallery: control 0 of the bar
// is the gallery, and the combo's list slots (current selection, searches,
// top index, text of an entry) are answered from it. Opening selects the
// entry matching the combo's text and sends CBN_DROPDOWN, closing
// CBN_CLOSEUP; Enter and a click on the gallery execute through the combo.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/foundation/serial_classes.h"

// Answers the combo box's list questions by passing each one to the gallery, which is looked up
// again on every call, so a bar without one replies with -1 or an empty text. SetTrackingMode
// wraps the time the list is open in the combo's two notifications. The key hook and the mouse
// release turn a choice into the combo's OnExecute. Self references are held across these calls,
// because code run from them may close the list.
KT_IMPLEMENT_SERIAL(CKTControlComboBoxGalleryPopupBar, CKTControlComboBoxPopupBar)

BEGIN_MESSAGE_MAP(CKTControlComboBoxGalleryPopupBar, CKTControlComboBoxPopupBar)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CKTControlComboBoxGalleryPopupBar::CKTControlComboBoxGalleryPopupBar() = default;

// Adds no gallery itself: the caller has to put one in as control 0 before the list slots can give
// useful answers.
CKTControlComboBoxGalleryPopupBar* CKTControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(
    CKTCommandBars* pCommandBars) {
  auto* pBar = new CKTControlComboBoxGalleryPopupBar;
  pBar->SetCommandBars(pCommandBars);
  return pBar;
}

CKTCommandBar* CKTControlComboBoxGalleryPopupBar::Clone(BOOL bRecursive) {
  auto* pClone = new CKTControlComboBoxGalleryPopupBar;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// The downcast yields null for a missing control as well as for one of another class, so callers
// have to test the result.
CKTControlGallery* CKTControlComboBoxGalleryPopupBar::GetGalleryItem() const {
  return DYNAMIC_DOWNCAST(CKTControlGallery, GetControl(0));
}

// ---- The list slots

int CKTControlComboBoxGalleryPopupBar::GetCurSel() const {
  CKTControlGallery* pGallery = GetGalleryItem();
  return pGallery ? pGallery->GetSelectedItem() : -1;
}

// Differs from FindStringExact only in the last argument of FindItem, which is FALSE here and TRUE
// there.
int CKTControlComboBoxGalleryPopupBar::FindString(int nStartAfter, LPCTSTR lpszText) const {
  CKTControlGallery* pGallery = GetGalleryItem();
  return pGallery ? pGallery->FindItem(nStartAfter, lpszText, FALSE) : -1;
}

int CKTControlComboBoxGalleryPopupBar::FindStringExact(int nStartAfter, LPCTSTR lpszText) const {
  CKTControlGallery* pGallery = GetGalleryItem();
  return pGallery ? pGallery->FindItem(nStartAfter, lpszText, TRUE) : -1;
}

int CKTControlComboBoxGalleryPopupBar::SetTopIndex(int nIndex) {
  CKTControlGallery* pGallery = GetGalleryItem();
  return pGallery ? pGallery->ScrollItemToTop(nIndex) : -1;
}

void CKTControlComboBoxGalleryPopupBar::SetCurSel(int nIndex) {
  if (CKTControlGallery* pGallery = GetGalleryItem()) pGallery->SetSelectedItem(nIndex);
}

void CKTControlComboBoxGalleryPopupBar::GetText(int nIndex, CString& strText) const {
  CKTControlGallery* pGallery = GetGalleryItem();
  strText = pGallery ? pGallery->GetItemCaption(nIndex) : CString();
}

// ---- Tracking and keys

BOOL CKTControlComboBoxGalleryPopupBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  CKTSelfReference hold(this);
  // Leaving forgets the owner control: ask for the combo first.
  CKTControlComboBox* pComboBox = GetComboBox();
  CKTSelfReference holdCombo(pComboBox);
  // If the base refuses the change, neither the selection nor the combo is touched and no
  // notification goes out.
  if (!CKTControlComboBoxPopupBar::SetTrackingMode(bMode, bSelection, bKeyboard)) return FALSE;
  if (bMode) {
    SetSelected(0, ktSelectedKeyForward);
    if (pComboBox) {
      // The selection is matched to the combo's text before CBN_DROPDOWN is sent, so a handler of
      // it already finds the right entry selected.
      pComboBox->UpdateListSelection();
      pComboBox->NotifyCode(CBN_DROPDOWN);
    }
  } else if (pComboBox) {
    pComboBox->NotifyCode(CBN_CLOSEUP);
  }
  return TRUE;
}

int CKTControlComboBoxGalleryPopupBar::OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTControlComboBox* pComboBox = GetComboBox();
  if (!pComboBox) return CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
  CKTControlComboBoxEditCtrl* pEdit = pComboBox->GetEditCtrl();
  // This comes before the switch because Enter, Escape and Tab belong to the input method while it
  // composes text; they must not execute or leave the list.
  if (pEdit && pEdit->IsImeComposing()) return ProcessHookKeyDown(pComboBox, nChar, lParam);
  switch (nChar) {
    case VK_ESCAPE:
      return pComboBox->IsFocused() ? 0 : CKTPopupBar::OnKeyboardHookKeyDown(nChar, lParam);
    case VK_TAB:
      return 0;
    case VK_RETURN: {
      CKTControlGallery* pGallery = GetGalleryItem();
      // Enter executes the combo only while the gallery is the bar's selected control; with
      // another one selected the key takes the common path below.
      if (pGallery && GetSelectedIndex() == pGallery->GetIndex()) {
        CKTSelfReference hold(pComboBox);
        pComboBox->OnExecute();
        return 1;
      }
      break;
    }
    default:
      break;
  }
  return ProcessHookKeyDown(pComboBox, nChar, lParam);
}

void CKTControlComboBoxGalleryPopupBar::OnLButtonUp(UINT nFlags, CPoint point) {
  CKTControlGallery* pGallery = GetGalleryItem();
  CKTControlComboBox* pComboBox = GetComboBox();
  if (pGallery && pComboBox && m_pControls->HitTest(point) == pGallery) {
    CKTSelfReference hold(this);
    CKTSelfReference holdCombo(pComboBox);
    // The combo hears of the moved selection before it executes. The base handler is not called
    // for a release on the gallery.
    pComboBox->OnListSelectionMoved();
    pComboBox->OnExecute();
    return;
  }
  CKTControlComboBoxPopupBar::OnLButtonUp(nFlags, point);
}
