// The gallery under the mouse and its selection: the hot item, a press on
// an item and its release, the drag of a pressed item, clicks on the scroll
// bar or buttons, the hover that starts a preview, and the selection by
// keyboard or program with the preview notifications each change sends.
// A gallery shown as a button is its popup base throughout.
#include <cstdlib>

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/control_gallery_internal.h"

// ---- Notifications

void CKTControlGallery::OnSelectedItemChanged() { NotifyCode(KT_GALLERY_SELECTION_CHANGE); }

void CKTControlGallery::StartPreview() {
  // The state changes before the notification here and in CancelPreview, so a handler that calls
  // back into the gallery finds the new state.
  m_bPreview = TRUE;
  NotifyCode(KT_GALLERY_PREVIEW_START);
}

void CKTControlGallery::CancelPreview() {
  m_bPreview = FALSE;
  NotifyCode(KT_GALLERY_PREVIEW_CANCEL);
}

// ---- Hit test

int CKTControlGallery::HitTestItem(int x, int y, CRect* pItemRect) const {
  if (!GetEnabled() || IsShowAsButton()) return -1;
  const CRect rcArea = GetItemsRect();
  const CPoint pt(x, y);
  for (int i = 0; i < m_arrPositions.GetSize(); ++i) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    if (!pos.pItem || !pos.pItem->IsEnabled()) continue;
    CRect rc(pos.rcItem);
    rc.OffsetRect(0, -m_nScrollPos);
    // Positions run from top to bottom, so the first entry below the area ends the search. With an
    // offset of 40 and an area ending at 100, an item at 150 is drawn at 110 and stops the loop.
    if (rc.top >= rcArea.bottom) break;
    // The point must lie in the items area as well, or the scrolled-out part of an item would be
    // hit through the border or margin.
    if (rc.IsRectEmpty() || !rc.PtInRect(pt) || !rcArea.PtInRect(pt)) continue;
    if (pItemRect) *pItemRect = rc;
    // A label ends the search as a miss, though pItemRect is already filled by then. Callers have
    // to go by the result, not by the rectangle.
    return pos.pItem->IsLabel() ? -1 : i;
  }
  return -1;
}

// ---- The hot item

void CKTControlGallery::TrackHotItem(int x, int y) {
  // Notifications run the application's code, which may remove the gallery; the reference keeps
  // the object alive until the method returns.
  CKTSelfReference hold(this);
  const int nHit = HitTestItem(x, y);
  if (nHit == -1) {
    // The point -1,-1 stands for no mouse position. The selection is hidden but its index is kept,
    // also when it came from the keyboard.
    if (x == -1 && y == -1 && m_nSelectedItem != -1 && !m_bHideSelection) {
      HideSelection();
      return;
    }
    // Moving the mouse over empty space does not take away what the keyboard selected.
    if (m_bKeyboardSelected) return;
  }
  // The same index still counts as a change when the selection was hidden or came from the
  // keyboard, since it now becomes a visible mouse selection.
  if (nHit != m_nSelectedItem || m_bHideSelection || m_bKeyboardSelected) {
    const int nOld = m_nSelectedItem;
    m_nSelectedItem = nHit;
    // Leaving the pressed item ends the press, so in a bar a later release executes nothing.
    m_bHideSelection = m_bKeyboardSelected = m_bPressed = FALSE;
    if (nOld != -1) RedrawItem(nOld, TRUE);
    if (nHit != -1) RedrawItem(nHit, FALSE);
    if (m_bPreview) {
      NotifyCode(KT_GALLERY_PREVIEW_CHANGE);
    } else if (nHit != -1) {
      // Setting a timer with the same id starts it afresh, so the preview waits until the mouse
      // has rested on one item for the full delay.
      if (HWND hWnd = GetBarHwnd()) ::SetTimer(hWnd, KT_TIMER_HOVER, kKTGalleryHoverDelay, nullptr);
    }
    if (nHit == -1 && m_bPreview) CancelPreview();
    OnSelectedItemChanged();
  }
  // A pressed item dragged far enough.
  if (m_bPressed && m_ptPressed != CPoint(0, 0) && m_nSelectedItem != -1 &&
      (std::abs(x - m_ptPressed.x) >= kKTGalleryDragDistance || std::abs(y - m_ptPressed.y) >= kKTGalleryDragDistance)) {
    // 0,0 marks that no drag is pending, so one press reports at most one drag. Each axis is
    // measured alone: with a distance of 5 and a press at 100,50, a move to 104,54 does nothing
    // and one to 105,50 starts the drag.
    m_ptPressed = CPoint(0, 0);
    NotifyCode(KT_GALLERY_DRAG_START);
  }
}

void CKTControlGallery::OnMouseMove(CPoint point) {
  if (IsShowAsButton()) {
    CKTControlPopup::OnMouseMove(point);
    return;
  }
  CKTSelfReference hold(this);
  TrackHotItem(point.x, point.y);
  const int nHot = HitTestScrollBar(point.x, point.y);
  if (nHot != m_spi.nHotPart) {
    m_spi.nHotPart = nHot;
    RedrawGallery(nullptr, TRUE);
  }
}

void CKTControlGallery::OnMouseHover() {
  if (IsShowAsButton()) {
    CKTControlPopup::OnMouseHover();
    return;
  }
  CKTSelfReference hold(this);
  if (IsItemSelected() && !m_bPreview && GetSelected() != ktSelectedNone) {
    StartPreview();
    NotifyCode(KT_GALLERY_PREVIEW_CHANGE);
  }
  if (m_pParent && m_pParent->GetTrackingMode()) CKTControlPopup::OnMouseHover();
}

// ---- Press and release

void CKTControlGallery::OnItemPressed(int x, int y) {
  // OnClick calls OnMouseMove first, which turns an item under the mouse into a mouse selection.
  // One that is still marked as keyboard here means the click hit no item.
  if (m_nSelectedItem == -1 || m_bKeyboardSelected) return;
  m_bPressed = TRUE;
  m_ptPressed = CPoint(x, y);
  RedrawItem(m_nSelectedItem, TRUE);
}

void CKTControlGallery::OnItemReleased() {
  // In a popup bar a release over a visible selection is enough, so the button may have gone down
  // elsewhere and been dragged onto the item.
  const BOOL bInPopup = m_pParent && m_pParent->GetPosition() == ktBarPopup && IsItemSelected();
  if (!m_bPressed && !bInPopup) return;
  CKTSelfReference hold(this);
  m_bPressed = FALSE;
  RedrawItem(m_nSelectedItem, TRUE);
  OnExecute();
}

void CKTControlGallery::OnLButtonUp(CPoint point) {
  if (IsShowAsButton()) {
    CKTControlPopup::OnLButtonUp(point);
    return;
  }
  OnItemReleased();
}

void CKTControlGallery::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsShowAsButton()) {
    CKTControlPopup::OnClick(bKeyboard, pt);
    return;
  }
  // The loops below dispatch messages that may take the gallery away.
  CKTSelfReference hold(this);
  // While customizing, a click closes popups and may start moving the control; it never reaches an
  // item or the scroll bar.
  if (IsCustomizeMode()) {
    if (m_pParent) {
      m_pParent->SetPopupControl(-1, FALSE);
      m_pParent->SetSelected(-1, 0);
    }
    if (IsCustomizeMovable()) CustomizeStartDrag(pt);
    return;
  }
  if (!GetEnabled() || bKeyboard || !m_pParent) return;
  m_pParent->SetPopupControl(-1, FALSE);
  m_pParent->SetSelected(m_nIndex, 0);
  // Brings the hot item up to date at the click point, which OnItemPressed below depends on.
  OnMouseMove(pt);
  const int nPart = HitTestScrollBar(pt.x, pt.y);
  if (nPart == ktScrollPartPopup) {
    m_pParent->SetPopupControl(m_nIndex, FALSE);
  } else if (nPart != ktScrollPartNone) {
    if (HWND hWnd = GetBarHwnd()) PerformTrackInit(hWnd, pt.x, pt.y, &m_spi, ::GetKeyState(VK_SHIFT) < 0);
  } else {
    OnItemPressed(pt.x, pt.y);
  }
}

void CKTControlGallery::OnExecute() {
  CKTSelfReference hold(this);
  if (m_bPreview) {
    // Cleared before the base executes, so that a popup closing or a selection hidden as a result
    // does not send a cancel after the apply.
    m_bPreview = FALSE;
    NotifyCode(KT_GALLERY_PREVIEW_APPLY);
  }
  CKTControlPopup::OnExecute();
}

BOOL CKTControlGallery::OnSetPopup(BOOL bPopup) {
  CKTSelfReference hold(this);
  if (m_bPreview) CancelPreview();
  return CKTControlPopup::OnSetPopup(bPopup);
}

void CKTControlGallery::OnCalcDynamicSize(DWORD dwMode) {
  // A new layout drops the selection, except in a combo box's gallery drop-down, where the combo
  // reads its current entry from the gallery.
  if (!DYNAMIC_DOWNCAST(CKTControlComboBoxGalleryPopupBar, m_pParent)) m_nSelectedItem = -1;
  m_bPressed = m_bHideSelection = FALSE;
  CKTControlPopup::OnCalcDynamicSize(dwMode);
}

// ---- Selection

BOOL CKTControlGallery::IsFocused() const { return GetSelected() != ktSelectedNone; }

BOOL CKTControlGallery::SetSelected(int nSelected) {
  if (IsShowAsButton()) return CKTControlPopup::SetSelected(nSelected);
  CKTSelfReference hold(this);
  // Only the step from selected to not selected hides the selection. The base is called last, so
  // GetSelected still gives the old state here.
  if (nSelected == ktSelectedNone && GetSelected() != ktSelectedNone) {
    m_bPressed = FALSE;
    m_spi.nHotPart = ktScrollPartNone;
    HideSelection();
  } else if (KTIsKeyboardSelected(nSelected) && !IsItemSelected()) {
    int nItem = -1;
    // Keyboard entry searches from -1 in the direction of travel. With a popup no item is chosen,
    // and SetSelectedItem gets -1.
    if (!HasPopup()) nItem = nSelected == ktSelectedKeyForward ? GetNextItem(-1, +1) : GetNextItem(-1, -1);
    SetSelectedItem(nItem);
  }
  return CKTControlPopup::SetSelected(nSelected);
}

void CKTControlGallery::SetSelectedItem(int nIndex) {
  CKTSelfReference hold(this);
  const int nOld = m_nSelectedItem;
  m_bHideSelection = m_bPressed = FALSE;
  m_bKeyboardSelected = TRUE;
  m_nSelectedItem = nIndex;
  if (nOld != -1) RedrawItem(nOld, TRUE);
  // Scrolls before the new item is redrawn, so that its rectangle is taken at the final offset.
  EnsureVisible(nIndex);
  RedrawItem(nIndex, FALSE);
  const BOOL bItem = GetItem(nIndex) != nullptr;
  if (bItem) {
    // The numbers follow the accessible children, both counted from 1: item 4 of the control at
    // index 2 is object 3, child 5.
    if (HWND hWnd = GetBarHwnd()) NotifyWinEvent(EVENT_OBJECT_FOCUS, hWnd, GetIndex() + 1, nIndex + 1);
    if (!m_bPreview) StartPreview();
    NotifyCode(KT_GALLERY_PREVIEW_CHANGE);
  } else if (m_bPreview) {
    // The change goes out first, with the index already naming no item, and then the cancel ends
    // the preview.
    NotifyCode(KT_GALLERY_PREVIEW_CHANGE);
    CancelPreview();
  }
  OnSelectedItemChanged();
}

void CKTControlGallery::HideSelection() {
  CKTSelfReference hold(this);
  // The index stays, and IsItemSelected turns FALSE through this flag alone. TrackHotItem can
  // therefore show the same item again.
  m_bHideSelection = TRUE;
  m_bKeyboardSelected = FALSE;
  if (m_nSelectedItem != -1)
    RedrawItem(m_nSelectedItem, TRUE);
  else
    RedrawGallery(nullptr, TRUE);
  if (m_bPreview) {
    if (m_nSelectedItem != -1) NotifyCode(KT_GALLERY_PREVIEW_CHANGE);
    CancelPreview();
  }
  OnSelectedItemChanged();
}

void CKTControlGallery::SetCheckedItem(int nId) {
  // Compares ids, not indices, so items sharing an id are checked together. The unchanged case
  // returns early and spares a redraw.
  if (nId == m_nCheckedItem) return;
  m_nCheckedItem = nId;
  RedrawGallery(nullptr, FALSE);
}
