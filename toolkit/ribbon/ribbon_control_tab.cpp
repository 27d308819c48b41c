// The ribbon's control tab: construction, the control and tab-manager
// slots, selection with the ribbon's veto and the notifications, focus,
// keys and copying.
//
// SetSelectedItem, in order: without a ribbon window the plain selection;
// popups closed unless the strip has the keyboard focus or the ribbon is
// minimised; nothing for the tab already selected; keyboard tips above
// level 1 hidden; -552 (a non-zero answer keeps the old tab); the new tab's
// groups and the plain selection under the ribbon's redraw lock, then its
// idle update; -551; code 100; the accessibility focus on the tab. The
// handlers of these notifications may remove the ribbon: the ribbon, this
// control and the tab are held until the end, and nothing more is sent once
// the tab has left the strip.
#include "toolkit/ribbon/ribbon_control_tab.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_tab.h"

KT_IMPLEMENT_SERIAL(CKTRibbonControlTab, CKTControlPopup)

CKTRibbonControlTab::CKTRibbonControlTab() {
  m_bTemporary = TRUE;
  m_dwFlags = kKTRibbonControlTabFlags;
  SetAllowReorder(FALSE);
}

CKTRibbonControlTab::~CKTRibbonControlTab() { DeleteAllItems(); }

CKTRibbonBar* CKTRibbonControlTab::GetRibbonBar() const { return KTGetRibbonBar(m_pParent); }

// The cast is unchecked: the strip must hold only ribbon tabs. A null item stays null.
CKTRibbonTab* CKTRibbonControlTab::GetTab(int nIndex) const { return static_cast<CKTRibbonTab*>(GetItem(nIndex)); }

// Returns the first tab with the id, hidden ones included, or null.
CKTRibbonTab* CKTRibbonControlTab::FindTab(int nId) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetTab(i)->GetId() == nId) return GetTab(i);
  return nullptr;
}

CKTRibbonTab* CKTRibbonControlTab::GetSelectedTab() const { return static_cast<CKTRibbonTab*>(GetSelectedItem()); }

// ---- Selection

void CKTRibbonControlTab::SetSelectedItem(CKTTabManagerItem* pItem) {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar || !pRibbonBar->GetSafeHwnd()) {
    CKTTabManager::SetSelectedItem(pItem);
    return;
  }
  CKTSelfReference holdBar(pRibbonBar);
  // The object is both a control and a tab manager; the cast names the base through which it is
  // held.
  CKTSelfReference holdControl(static_cast<CKTControl*>(this));
  CKTSelfReference holdTab(pItem);
  CKTCommandBars* pCommandBars = pRibbonBar->GetCommandBars();
  if (!m_bFocused && pItem && !pRibbonBar->IsMinimized()) CKTCommandBars::ClosePopups(pCommandBars);
  // Tested only after the popups are closed, so choosing the selected tab again still closes them.
  if (pItem == GetSelectedItem()) return;
  if (pCommandBars && pCommandBars->GetKeyboardTipsLevel() > 1) pCommandBars->HideKeyboardTips();

  CKTRibbonTab* pTab = static_cast<CKTRibbonTab*>(pItem);
  if (pRibbonBar->OnTabChanging(pTab) != 0) return;
  if (pItem && pItem->GetTabManager() != this) return;  // gone while the site was asked

  // Groups and selection change under one lock, so no redraw shows the new groups with the old tab
  // selected.
  pRibbonBar->LockRedraw();
  pRibbonBar->ShowTabGroups(pTab);
  CKTTabManager::SetSelectedItem(pItem);
  pRibbonBar->OnIdleUpdate(0, 0);
  pRibbonBar->UnlockRedraw();
  // A redraw put off by the lock is made up here, but only when this was the outermost lock. With
  // an outer one still held, the work stays pending.
  if (pRibbonBar->GetRedrawLock() == 0 && (pRibbonBar->GetDelayedWork() & CKTCommandBar::delayRedraw))
    pRibbonBar->Redraw();

  pRibbonBar->OnTabChanged(pTab);
  if (pItem && pItem->GetTabManager() != this) return;  // the ribbon went with the notification
  NotifySelected(pTab);
}

void CKTRibbonControlTab::NotifySelected(CKTRibbonTab* pTab) {
  if (!m_pParent) return;
  // The window handle is read before the site is notified, because the handler may destroy the
  // ribbon. Afterwards both the tab's membership and the handle are tested again.
  const HWND hWnd = m_pParent->GetSafeHwnd();
  NotifySiteEx(KT_CONTROL_NOTIFY_EXECUTE, nullptr);
  // Accessible children count from 1, since 0 means the object itself, so the tab at index 0 is
  // reported as child 1.
  if (pTab && pTab->GetTabManager() == this && hWnd && ::IsWindow(hWnd))
    CKTAccessible::NotifyWinEvent(EVENT_OBJECT_FOCUS, hWnd, OBJID_MENU, pTab->GetIndex() + 1);
}

void CKTRibbonControlTab::OnItemClick(CKTTabManagerItem* pItem) {
  // A tab as the customise selection comes with the ribbon's customise
  // drops; the click selects.
  CKTTabManager::OnItemClick(pItem);
}

// ---- Mouse

BOOL CKTRibbonControlTab::OnLButtonDown(CPoint point) {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  // In customise mode the press is reported as not handled and no tab is selected here.
  if (!pRibbonBar || IsCustomizeMode()) return FALSE;
  CKTSelfReference hold(static_cast<CKTControl*>(this));
  return PerformClick(pRibbonBar->GetSafeHwnd(), point);
}

void CKTRibbonControlTab::OnMouseMove(CPoint point) {
  if (CKTRibbonBar* pRibbonBar = GetRibbonBar()) PerformMouseMove(pRibbonBar->GetSafeHwnd(), point);
}

// ---- Focus and keyboard selection

void CKTRibbonControlTab::SetFocused(BOOL bFocused) {
  if (bFocused == m_bFocused) return;
  // Set before a tab is selected, because SetSelectedItem leaves popups open when the strip has
  // the focus.
  m_bFocused = bFocused;
  // Keyboard focus needs a tab to act on, so a strip without a selection takes its first visible
  // one.
  if (bFocused && !GetSelectedItem()) {
    if (CKTTabManagerItem* pFirst = FindNextVisibleItem(-1, +1)) SetSelectedItem(pFirst);
  }
  RedrawParent();
}

BOOL CKTRibbonControlTab::HasFocus() const {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  // The strip's own flag is not enough: the focus counts only while the ribbon is in tracking
  // mode.
  return m_bFocused && pRibbonBar && pRibbonBar->GetTrackingMode() != 0;
}

BOOL CKTRibbonControlTab::SetSelected(int nSelected) {
  if (nSelected == m_nSelected) return FALSE;
  CKTSelfReference hold(static_cast<CKTControl*>(this));
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  // Reaching the strip by keyboard closes a popup open elsewhere in the ribbon. A minimised ribbon
  // is left out, since there the open popup can be the selected tab's own.
  if (KTIsKeyboardSelected(nSelected) && pRibbonBar && !pRibbonBar->IsMinimized() &&
      pRibbonBar->GetPopupedIndex() != -1)
    pRibbonBar->SetPopupControl(-1, FALSE);
  m_nSelected = nSelected;
  if (m_pParent) m_pParent->OnControlSelected(nSelected, this);
  // Only keyboard selection gives the strip the focus; selection by mouse leaves it as it was.
  if (KTIsKeyboardSelected(nSelected)) SetFocused(TRUE);
  if (nSelected != ktSelectedNone) {
    CKTTabManagerItem* pSelected = GetSelectedItem();
    if (pSelected && m_pParent && m_pParent->GetSafeHwnd())
      CKTAccessible::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_MENU, pSelected->GetIndex() + 1);
  } else {
    // Losing the selection also drops the focus and the hot tab, so that neither is still drawn.
    SetFocused(FALSE);
    m_pHighlighted = nullptr;
  }
  RedrawParent();
  return TRUE;
}

BOOL CKTRibbonControlTab::OnKeyboardHookKeyDown(UINT nChar, LPARAM) {
  if (!m_bFocused) return FALSE;
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  // In a right-to-left layout the two arrows are swapped once here, and the rest of the method can
  // take VK_RIGHT as the next tab.
  if (pRibbonBar && pRibbonBar->IsLayoutRTL()) {
    if (nChar == VK_LEFT)
      nChar = VK_RIGHT;
    else if (nChar == VK_RIGHT)
      nChar = VK_LEFT;
  }
  const BOOL bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
  CKTCommandBars* pCommandBars = pRibbonBar ? pRibbonBar->GetCommandBars() : nullptr;
  if (bArrow && pCommandBars) pCommandBars->HideKeyboardTips();
  switch (nChar) {
    case VK_LEFT:
    case VK_RIGHT: {
      const int nStep = nChar == VK_LEFT ? -1 : +1;
      // At the end of the strip the key is refused and the selection does not wrap: with the last
      // visible tab selected, VK_RIGHT returns FALSE.
      if (!FindNextVisibleItem(GetCurSel(), nStep)) return FALSE;
      return PerformKeyDown(pRibbonBar ? pRibbonBar->GetSafeHwnd() : nullptr, nChar);
    }
    case VK_DOWN: {
      if (!pRibbonBar) return FALSE;
      // Down leaves the strip for the next control on the ribbon. The key is consumed even when
      // there is none.
      const int nNext = pRibbonBar->GetControls()->GetNext(m_nIndex, +1);
      if (nNext != -1 && nNext != m_nIndex) pRibbonBar->SetSelected(nNext, ktSelectedKeyForward);
      return TRUE;
    }
    case VK_RETURN:
      // Consumed in both states, although the popup opens only when the ribbon is minimised. Space
      // is refused on an open ribbon.
      ShowSelectedTabPopup(TRUE);
      return TRUE;
    case VK_SPACE:
      if (!pRibbonBar || !pRibbonBar->IsMinimized()) return FALSE;
      ShowSelectedTabPopup(TRUE);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- The popup of a minimised ribbon

void CKTRibbonControlTab::ShowSelectedTabPopup(BOOL bKeyboard) {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (!GetSelectedItem() || !pRibbonBar || !pRibbonBar->IsMinimized()) return;
  // A popup still open shows the earlier tab, so its tracking is ended before a new one is opened.
  if (IsTabPopupVisible()) m_pCommandBar->SetTrackingMode(0, TRUE, FALSE);
  // The ribbon enters tracking mode before the popup opens from it at the strip's index.
  pRibbonBar->SetTrackingMode(TRUE, FALSE, FALSE);
  pRibbonBar->SetPopupControl(m_nIndex, bKeyboard);
}

BOOL CKTRibbonControlTab::IsTabPopupVisible() const {
  return m_pCommandBar && m_pCommandBar->GetTrackingMode() != 0;
}

// OnSetPopup opens the tab popup (ribbon_popups.cpp).

void CKTRibbonControlTab::AdjustExcludeRect(CRect& rc, BOOL) { rc.bottom -= 1; }

// ---- Tab-manager slots

void CKTRibbonControlTab::Reposition() {
  // The strip does not place its own tabs; the ribbon's layout does, and only once it has a
  // window.
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar && pRibbonBar->GetSafeHwnd()) pRibbonBar->OnRecalcLayout();
}

CString CKTRibbonControlTab::GetItemTooltip(const CKTTabManagerItem* pItem) const {
  // A tab without a tooltip of its own shows its caption.
  CString strTip = pItem->GetStoredTooltip();
  return strTip.IsEmpty() ? pItem->GetCaption() : strTip;
}

CKTTabPaintManager* CKTRibbonControlTab::GetPaintManager() const {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (CKTTabPaintManager* pPaintManager = pRibbonBar ? pRibbonBar->GetTabPaintManager() : nullptr)
    return pPaintManager;
  // A strip outside a ribbon (a copy being made) measures with the current
  // theme's ribbon strip.
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(CKTPaintManager::GetCurrent());
  return pPainter ? pPainter->GetTabPaintManager() : nullptr;
}

void CKTRibbonControlTab::RedrawControl(LPCRECT lpRect, BOOL bAnimate) {
  if (CKTRibbonBar* pRibbonBar = GetRibbonBar()) pRibbonBar->Redraw(lpRect, bAnimate);
}

BOOL CKTRibbonControlTab::DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const {
  CKTTabPaintManager* pPaintManager = GetPaintManager();
  const BOOL bShowIcons = pPaintManager && pPaintManager->m_bShowIcons;
  // A null item asks the general question of whether the strip shows icons at all.
  if (!pItem) return bShowIcons;
  if (pItem->GetImageIndex() == -1 || !bShowIcons) return FALSE;
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(pItem->GetImageIndex()), szIcon.cx) : nullptr;
  if (!pIcon) return FALSE;
  // With bDraw FALSE nothing is painted, but the answer is the same, so a caller can measure first
  // and draw later.
  if (bDraw) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

BOOL CKTRibbonControlTab::IsMouseLocked() const {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  // Also asked without a ribbon, with null command bars, so the result is tested before use.
  CKTMouseManager* pMouse = CKTCommandBars::GetMouseManager(pRibbonBar ? pRibbonBar->GetCommandBars() : nullptr);
  return pMouse && pMouse->IsTopParentLocked();
}

// ---- Copying

void CKTRibbonControlTab::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControlPopup::Copy(pControl, bRecursive);
  CKTRibbonControlTab* pOther = DYNAMIC_DOWNCAST(CKTRibbonControlTab, pControl);
  // Copying onto itself has to stop here, because the next step deletes this strip's tabs and
  // would destroy the source.
  if (!pOther || pOther == this) return;
  DeleteAllItems();
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  for (int i = 0; i < pOther->GetItemCount(); ++i) {
    CKTRibbonTab* pSource = pOther->GetTab(i);
    // Each tab is created from the source's runtime class, so a derived tab type survives the
    // copy. A class that cannot be created dynamically gives null, and that tab is skipped.
    CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
    CKTRibbonTab* pTab = pObject ? DYNAMIC_DOWNCAST(CKTRibbonTab, pObject) : nullptr;
    if (!pTab) {
      delete pObject;
      continue;
    }
    // The ribbon and parent are set before the tab is added, so it already knows its ribbon when
    // AddItem and Copy work on it. The ribbon may be null for a strip that has no parent.
    pTab->SetRibbonBar(pRibbonBar);
    pTab->SetParent(pRibbonBar);
    AddItem(i, pTab);
    pTab->Copy(pSource);
  }
}

// The new strip is handed to the caller, with its tabs copied one by one through Copy.
CKTControl* CKTRibbonControlTab::Clone(BOOL bRecursive) {
  CKTRibbonControlTab* pClone = new CKTRibbonControlTab;
  pClone->Copy(this, bRecursive);
  return pClone;
}
