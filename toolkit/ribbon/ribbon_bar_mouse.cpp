// The ribbon bar's mouse: clicks on tabs and context headers, the double
// click that minimises and restores, right clicks and the context menus,
// the group highlight, tooltips, the wheel that switches tabs, and the
// customise drops into groups. Clicks on the caption band go to the frame
// (ribbon_bar_caption.cpp).
//
// A click may select a tab, open a popup or run a command whose site
// handler removes the ribbon: each handler holds the bar until it returns.
#include <algorithm>
#include <cstdlib>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

// A drop this near its drag start changes no group mark.
constexpr int kDropOnItselfSlack = 4;
// The drop effect of a control dropped on itself.
constexpr DROPEFFECT kDropEffectSelf = 5;
// The marker of a drop into an empty place of a group.
constexpr int kGroupMarkerLeft = 2;
// Measured from the group's left edge, as the top and bottom offsets are from its top edge, so the
// marker is 6 wide and 20 high whatever the size of the group.
constexpr int kGroupMarkerRight = 8;
constexpr int kGroupMarkerTop = 2;
constexpr int kGroupMarkerBottom = 22;

}  // namespace

// ---- Left button

void CKTRibbonBar::OnLButtonDown(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  CKTRibbonTab* pSelected = GetSelectedTab();
  CKTTabManagerItem* pHit = m_bTabsVisible ? m_pControlTab->HitTest(point) : nullptr;
  // Remembers whether this press landed on the tab that was already selected. It has to be read
  // before anything below changes the selection, because OnLButtonDblClk minimises only when it is
  // set.
  m_bSelectedTabClicked = pHit && pHit == pSelected;
  // In a minimised ribbon with no tab popup open, a press on the selected tab must still reach
  // PerformClick below and open the popup. With the popup open the flag stays set, so the press
  // closes it and does not open it again. The popup state is therefore read before ClosePopups.
  if (m_bMinimized && !m_pControlTab->IsTabPopupVisible()) m_bSelectedTabClicked = FALSE;
  if (IsCustomizeMode()) m_bSelectedTabClicked = FALSE;

  // Headers are tested before the caption because their rectangles lie inside the caption band; in
  // the other order the caption could take the press.
  if (CKTRibbonTabContextHeader* pHeader = m_pContextHeaders->HitTest(point)) {
    m_pControlTab->SetSelectedItem(pHeader->m_pFirstTab);
    return;
  }
  if (OnCaptionLButtonDown(HitTestCaption(point), point)) return;

  if (m_rcTabControl.PtInRect(point)) {
    CKTCommandBars::ClosePopups(GetCommandBars());
    // Closing the popups can run code that destroys the ribbon's window, so the window is checked
    // before the click goes on.
    if (!m_hWnd) return;
  }
  if (!m_bSelectedTabClicked && !IsCustomizeMode() && m_bTabsVisible && m_rcTabControl.PtInRect(point) &&
      m_pControlTab->PerformClick(m_hWnd, point)) {
    if (m_bMinimized && m_hWnd) {
      m_pControlTab->ShowSelectedTabPopup(FALSE);
      m_bSelectedTabClicked = TRUE;
    }
    return;
  }
  CKTMenuBar::OnLButtonDown(nFlags, point);
}

void CKTRibbonBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  if (OnCaptionLButtonDblClk(HitTestCaption(point), point)) return;
  CKTTabManagerItem* pHit = m_bTabsVisible ? m_pControlTab->HitTest(point) : nullptr;
  // The first press of a double click on another tab has already selected it, so the hit test
  // alone cannot tell the two cases apart. With tab A selected, a double click on B finds B
  // selected here but the flag FALSE, and the ribbon stays open; a double click on A finds it TRUE
  // and minimises. Restoring does not need the flag.
  if (pHit && pHit == GetSelectedTab() && m_bAllowMinimize && !IsCustomizeMode()) {
    if (m_bMinimized)
      SetMinimized(FALSE);
    else if (m_bSelectedTabClicked)
      SetMinimized(TRUE);
    m_bSelectedTabClicked = TRUE;
  }
  if (!m_hWnd) return;
  // The ribbon never floats: a double click outside its controls is no
  // docking toggle.
  CKTCommandBar::OnLButtonDblClk(nFlags, point);
}

// ---- Minimising

void CKTRibbonBar::SetMinimized(BOOL bMinimized) {
  // An unchanged state returns here, so the site is notified only of real changes.
  if (bMinimized == m_bMinimized) return;
  CKTSelfReference hold(this);
  m_bMinimized = bMinimized;
  // A minimised ribbon may have no selected tab, but a restored one needs one for its groups. The
  // search starts at -1 going forward, so that index 0 is included.
  if (!bMinimized && !GetSelectedTab()) {
    if (CKTTabManagerItem* pFirst = m_pControlTab->FindNextVisibleItem(-1, +1)) m_pControlTab->SetSelectedItem(pFirst);
  }
  ShowTabGroups(GetSelectedTab());
  RecalcLayoutNow();
  CKTCommandBars::ClosePopups(GetCommandBars());
  // Sent last, when groups and layout already match the new state, since the handler may query the
  // ribbon or remove it.
  if (CWnd* pSite = GetSite())
    if (pSite->GetSafeHwnd()) pSite->SendMessage(WM_KT_RIBBONMINIMIZED, reinterpret_cast<WPARAM>(this), 0);
}

// ---- Right button and context menus

void CKTRibbonBar::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  CKTSelfReference hold(this);
  if (IsCustomizeMode()) {
    CKTMenuBar::OnRButtonDown(nFlags, point);
    return;
  }
  SetTrackingMode(0, TRUE, FALSE);
  if (!m_hWnd || HitTestCaption(point) != HTNOWHERE) return;
  if (CKTControl* pControl = m_pControls->HitTest(point)) {
    CKTSelfReference holdControl(pControl);
    pControl->OnRButtonDown(point);
  }
}

// The first taker ends the chain: caption, customise mode (which swallows the click), a control, a
// group's caption strip, the quick-access area, then the base class.
void CKTRibbonBar::OnRButtonUp(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  if (OnCaptionRButtonUp(HitTestCaption(point), point)) return;
  if (IsCustomizeMode()) return;
  if (CKTControl* pControl = m_pControls->HitTest(point)) {
    CKTSelfReference holdControl(pControl);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The site is asked before the control and claims the click by answering 1. The message
    // carries a pointer to a local screen point, so it is valid only while the call lasts.
    if (CWnd* pSite = GetSite())
      if (pSite->GetSafeHwnd() && pSite->SendMessage(WM_KT_CONTROLRBUTTONUP, reinterpret_cast<WPARAM>(&ptScreen),
                                                     reinterpret_cast<LPARAM>(pControl)) == 1)
        return;
    if (!m_hWnd || pControl->OnRButtonUp(point)) return;
    ShowContextMenu(point, pControl);
    return;
  }
  if (CKTRibbonGroup* pGroup = HitTestGroup(point)) {
    const CRect rcGroup = pGroup->GetRect();
    CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
    // Only the caption strip at the bottom of the group opens the group's menu. With a bottom of
    // 90 and a caption height of 16, that is y from 74 on; higher points fall through.
    if (pPainter && point.y >= rcGroup.bottom - pPainter->GetGroupCaptionHeight()) {
      ShowContextMenu(point, pGroup->GetControlGroupPopup());
      return;
    }
  }
  if (m_rcQuickAccess.PtInRect(point)) {
    ShowContextMenu(point, m_pControlTab);
    return;
  }
  CKTMenuBar::OnRButtonUp(nFlags, point);
}

// The point is in client coordinates of the bar that holds the control, which may be a popup and
// not this ribbon, so the conversion to screen goes through the control's parent.
void CKTRibbonBar::ShowContextMenu(CPoint point, CKTControl* pControl) {
  if (!pControl) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdControl(pControl);
  CKTCommandBar* pControlBar = pControl->GetParent();
  CPoint ptScreen = point;
  if (pControlBar && pControlBar->GetSafeHwnd()) pControlBar->ClientToScreen(&ptScreen);
  CKTPopupBar* pPopup = CreateContextMenu(pControl);
  if (!pPopup) return;
  CKTSelfReference holdPopup(pPopup);
  pPopup->InternalRelease();  // the hold above is the last reference
  BOOL bAnyVisible = FALSE;
  for (int i = 0; i < pPopup->GetControlCount() && !bAnyVisible; ++i) bAnyVisible = pPopup->GetControl(i)->IsVisible();
  // A menu whose controls are all hidden, or that has none, is not shown. The window is tested
  // again because building the menu may have run other code.
  if (!bAnyVisible || !m_hWnd) return;
  UINT nFlags = TPM_RIGHTBUTTON;
  // A control on another bar is usually in an open popup, and this flag lets a menu be tracked
  // while another one is already up.
  if (pControlBar && pControlBar != this) nFlags |= TPM_RECURSE;
  CWnd* pOwner = m_bQuickAccessVisible ? static_cast<CWnd*>(this) : GetOwnerSite();
  CKTMouseManager* pMouse = CKTCommandBars::GetMouseManager(GetCommandBars());
  // One level of the mouse lock is released while the menu is tracked and taken back afterwards.
  // Both steps depend on the same saved answer, so the lock count stays balanced.
  const BOOL bLowered = pMouse->GetLockCount() > 0;
  if (bLowered) pMouse->UnlockMouseMove();
  CKTCommandBars::TrackPopupMenu(pPopup, nFlags, ptScreen.x, ptScreen.y, nullptr, nullptr, pOwner);
  if (bLowered) pMouse->LockMouseMove();
}

void CKTRibbonBar::OnPopupRButtonUp(CKTCommandBar* pCommandBar, CPoint point) {
  if (!m_bQuickAccessVisible || !pCommandBar) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(pCommandBar);
  CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, pCommandBar);
  CKTControlPopup* pOwner = pPopupBar ? pPopupBar->GetControlPopup() : nullptr;
  if (pOwner && (pOwner->GetID() == KT_ID_RIBBON_QUICKACCESS || pOwner->GetID() == KT_ID_RIBBON_QUICKACCESS_MORE))
    return;
  // Closes any popup opened from this bar before the hit test, so the new menu does not compete
  // with it.
  pCommandBar->SetPopupControl(-1, FALSE);
  CKTControl* pControl = pCommandBar->GetControls()->HitTest(point);
  if (!pControl) {
    // Without a control under the mouse, a scrollable bar can still offer a group's menu, by the
    // same caption strip test as in OnRButtonUp.
    if (CKTRibbonScrollableBar* pScrollable = KTGetScrollableBar(pCommandBar)) {
      CKTRibbonGroup* pGroup = pScrollable->HitTestGroup(point);
      CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
      if (pGroup && pPainter && point.y >= pGroup->GetRect().bottom - pPainter->GetGroupCaptionHeight())
        pControl = pGroup->GetControlGroupPopup();
    }
  }
  // The popup's window is tested because closing its child popup above may have closed it too.
  if (pControl && pCommandBar->GetSafeHwnd()) ShowContextMenu(point, pControl);
}

// ---- Moves, highlight and tooltips

BOOL CKTRibbonBar::IsRibbonMouseBlocked() const {
  CKTMouseManager* pMouse = CKTCommandBars::GetMouseManager(GetCommandBars());
  if (pMouse->GetLockCount() > 0) return TRUE;
  if (!m_hWnd) return TRUE;
  HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
  // Climbs from the ribbon's root window through its owners. The ribbon reacts only while the
  // foreground window is the last active popup of the topmost owner, so another application in
  // front blocks it.
  for (HWND hWndOwner = ::GetWindow(hWndTop, GW_OWNER); hWndOwner; hWndOwner = ::GetWindow(hWndOwner, GW_OWNER))
    hWndTop = hWndOwner;
  if (!hWndTop || ::GetForegroundWindow() != ::GetLastActivePopup(hWndTop)) return TRUE;
  const CKTMouseManager::TrackedBarList& tracked = pMouse->GetTrackedBars();
  // While other bars are being tracked, a ribbon that is not among them stays passive.
  if (tracked.GetSize() > 0 && tracked.Find(const_cast<CKTRibbonBar*>(this)) < 0) return TRUE;
  return m_nPopuped != -1;
}

void CKTRibbonBar::OnMouseMove(UINT nFlags, CPoint point) {
  CKTSelfReference hold(this);
  const BOOL bBlocked = IsRibbonMouseBlocked();
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  // A blocked mouse gives no candidate, so an existing highlight is removed and not left behind.
  CKTRibbonGroup* pCandidate =
      !bBlocked && pPainter && pPainter->IsGroupHighlightEnabled() ? HitTestGroup(point) : nullptr;
  if (pCandidate != m_pHighlightedGroup) {
    HighlightGroup(pCandidate);
    // Without this request no leave message would arrive, and the highlight would stay on when the
    // mouse moves straight out of the window.
    if (pCandidate) CKTCommandBars::GetMouseManager(GetCommandBars())->TrackMouseLeave(m_hWnd);
  }
  if (!bBlocked && m_bTabsVisible) m_pControlTab->PerformMouseMove(m_hWnd, point);
  CKTMenuBar::OnMouseMove(nFlags, point);
}

LRESULT CKTRibbonBar::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  CKTSelfReference hold(this);
  // A point outside the client area hits no tab, so this clears the hot tab through the normal
  // move path.
  m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  HighlightGroup(nullptr);
  return CKTMenuBar::OnMouseLeave(wParam, lParam);
}

INT_PTR CKTRibbonBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  if (m_bTabsVisible) {
    const INT_PTR nTab = m_pControlTab->PerformToolHitTest(m_hWnd, point, pTI);
    if (nTab != -1) return nTab;
  }
  const INT_PTR nHit = CKTMenuBar::OnToolHitTest(point, pTI);
  if (nHit == -1 || !pTI) return nHit;
  CKTControl* pControl = m_pControls->HitTest(point);
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTToolTipContext* pContext = pCommandBars ? pCommandBars->GetToolTipContext() : nullptr;
  // For a control in a group the tool rectangle becomes the whole groups area and not just the
  // control. A caller that passes no TOOLINFO gets only the hit code.
  if (pControl && pControl->GetRibbonGroup() && pContext) pTI->rect = m_rcGroups;
  return nHit;
}

// ---- The wheel

BOOL CKTRibbonBar::ProcessMouseWheel(BOOL bForward) {
  if (!m_hWnd || !IsWindowVisible()) return FALSE;
  POINT pt;
  ::GetCursorPos(&pt);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (!rcWindow.PtInRect(pt)) return FALSE;
  // The rectangle test alone would also accept a point where another window covers the ribbon, so
  // the window under the cursor must be the ribbon or a child of it.
  HWND hWndUnder = ::WindowFromPoint(pt);
  if (hWndUnder != m_hWnd && !::IsChild(m_hWnd, hWndUnder)) return FALSE;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd() || !pSite->IsWindowEnabled()) return FALSE;
  SwitchTab(bForward);
  // The wheel counts as handled even when there was no further tab to switch to.
  return TRUE;
}

void CKTRibbonBar::SwitchTab(BOOL bForward) {
  CKTSelfReference hold(this);
  m_pControlTab->PerformKeyDown(m_hWnd, bForward ? VK_RIGHT : VK_LEFT);
  // A tooltip shown for what was under the mouse speaks of the tab that was
  // selected: it goes with the switch, not with the next move.
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (CKTToolTipContext* pContext = pCommandBars ? pCommandBars->GetToolTipContext() : nullptr)
    pContext->CancelToolTips();
}

// ---- Customise drops

void CKTRibbonBar::FindDropIndex(CKTControl* pDataObject, CPoint pt, CRect* pRect, int* pIndex, BOOL* pbAfter) {
  CRect rcMarker(0, 0, 0, 0);
  int nIndex = -1;
  BOOL bAfter = FALSE;
  // The base class proposes a place first; the ribbon then only withdraws the marker or supplies
  // one for an empty spot in a group.
  CKTMenuBar::FindDropIndex(pDataObject, pt, &rcMarker, &nIndex, &bAfter);
  CKTControl* pOver = m_pControls->HitTest(pt);
  if (pOver && (pOver == m_pSystemButton || IsQuickAccessControl(pOver))) rcMarker.SetRectEmpty();
  if (IsCustomizable() && rcMarker.IsRectEmpty() && !pOver) {
    if (CKTRibbonGroup* pGroup = HitTestGroup(pt)) {
      const CRect rcGroup = pGroup->GetRect();
      rcMarker.SetRect(rcGroup.left + kGroupMarkerLeft, rcGroup.top + kGroupMarkerTop, rcGroup.left + kGroupMarkerRight,
                       rcGroup.top + kGroupMarkerBottom);
      // The index of the group's option button stands for the group itself. OnCustomizeDrop finds
      // the group through that control and appends to it. A group at left 100, top 30 gets the
      // marker (102, 32)-(108, 52).
      nIndex = pGroup->GetControlGroupOption()->GetIndex();
      bAfter = FALSE;
    }
  }
  if (pRect) *pRect = rcMarker;
  if (pIndex) *pIndex = nIndex;
  if (pbAfter) *pbAfter = bAfter;
}

void CKTRibbonBar::OnCustomizeDrop(CKTControl* pDataObject, DROPEFFECT* pDropEffect, CPoint ptDrop, CPoint ptDrag) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pDataObject) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdData(pDataObject);
  CRect rcMarker;
  int nIndex = -1;
  BOOL bAfter = FALSE;
  FindDropIndex(pDataObject, ptDrop, &rcMarker, &nIndex, &bAfter);
  CKTControl* pTarget = GetControl(nIndex);
  if (pTarget == pDataObject) {
    // Dropped on itself, a control does not move; a drag of more than 4 on either axis only sets
    // or clears its group mark. From x 100 to 104 nothing changes, to 105 it does. At index 0 the
    // mark is always cleared.
    if (std::abs(ptDrop.x - ptDrag.x) > kDropOnItselfSlack || std::abs(ptDrop.y - ptDrag.y) > kDropOnItselfSlack)
      pDataObject->SetBeginGroup(bAfter && nIndex != 0);
    if (pDropEffect) *pDropEffect = kDropEffectSelf;
  } else {
    if (bAfter) ++nIndex;
    CKTCommandBars::ClosePopups(pCommandBars);
    SetSelected(-1, 0);
    BOOL bBeginGroup = FALSE;
    CKTControl* pAtIndex = GetControl(nIndex);
    // A control dropped before one that begins a group takes over the mark, so the separator stays
    // in front of the newcomer and does not split the two.
    if (!bAfter && pAtIndex && pAtIndex->GetBeginGroup()) {
      pAtIndex->SetBeginGroup(FALSE);
      bBeginGroup = TRUE;
    }
    CKTRibbonGroup* pGroup = pTarget ? pTarget->GetRibbonGroup() : nullptr;
    CKTControl* pCopy = nullptr;
    if (pGroup) {
      // Positions inside a group differ from bar indexes, so the target is looked up again.
      // Dropping after the target at place 2 inserts the clone at 3.
      int nInGroup = pGroup->IndexOf(pTarget);
      if (nInGroup < 0) nInGroup = pGroup->GetCount();  // the option button: the group's end
      pCopy = pGroup->AddClone(pDataObject, nInGroup + (bAfter ? 1 : 0), FALSE);
    } else {
      pCopy = m_pControls->AddCopy(pDataObject, nIndex < 0 ? 0 : nIndex, FALSE);
    }
    if (pCopy) {
      pCopy->SetBeginGroup(bBeginGroup);
      CKTControl* pBefore = GetControl(pCopy->GetIndex() - 1);
      // A copy outside the groups that lands directly behind the tab strip is aligned to the
      // right.
      if (!pGroup && pBefore == m_pControlTab) pCopy->SetFlags(pCopy->GetFlags() | KT_CONTROLFLAG_RIGHT_ALIGN);
      // The copy becomes the drag control, which is the one DrawCustomizeMarks frames.
      pCommandBars->SetDragControl(pCopy);
    }
  }
  RecalcLayoutNow();
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}
