// The ribbon's tab strip appearance and colour sets, the tab states both
// read, and the test whether a rectangle lies in a ribbon caption drawn on
// the desktop-composition frame (and the control's form of it).
#include "toolkit/commandbars/control.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

// ---- Tab states

KTRibbonTabState KTGetRibbonTabState(CKTTabManagerItem* pItem) {
  KTRibbonTabState state{FALSE, FALSE, FALSE};
  CKTTabManager* pManager = pItem ? pItem->GetTabManager() : nullptr;
  // An item that is null or outside any strip reports all three states as FALSE.
  if (!pManager) return state;
  state.bSelected = pManager->GetSelectedItem() == pItem;
  state.bHot = pManager->GetHighlightedItem() == pItem;
  // Focus belongs to the strip as a whole, so only its selected tab can show it.
  state.bFocused = state.bSelected && pManager->HasFocus();
  CKTRibbonControlTab* pControlTab = dynamic_cast<CKTRibbonControlTab*>(pManager);
  CKTRibbonBar* pRibbonBar = pControlTab ? pControlTab->GetRibbonBar() : nullptr;
  // Strips without a ribbon keep the plain answers, and so do unselected tabs, which can therefore
  // still be hot while the backstage is open. What follows adjusts only how the selected tab
  // looks; the manager's selection is untouched.
  if (!pRibbonBar || !state.bSelected) return state;
  const BOOL bBackstage = pRibbonBar->IsBackstageVisible();
  if (pRibbonBar->IsMinimized()) {
    if (pControlTab->IsTabPopupVisible()) {
      // With the minimised ribbon's popup showing, the tab stays selected but shows neither hot
      // nor focused, unless the backstage is open, which clears the selection too.
      state.bHot = state.bFocused = FALSE;
      if (bBackstage) state.bSelected = FALSE;
    } else {
      state.bSelected = FALSE;
      // A minimised ribbon without a popup has no selected look, so keyboard focus is shown as hot
      // instead: selected and focused becomes {FALSE, TRUE, FALSE} when GetSelected() is not
      // ktSelectedNone. This must read bFocused before the next line clears it.
      if (pControlTab->GetSelected() != ktSelectedNone && state.bFocused) state.bHot = TRUE;
      state.bFocused = FALSE;
    }
  } else if (bBackstage) {
    state.bSelected = FALSE;
  }
  return state;
}

// ---- The appearance set

CKTRibbonPaintManager::CRibbonAppearanceSet::CRibbonAppearanceSet(CKTRibbonPaintManager* pRibbonPaintManager)
    : m_pRibbonPaintManager(pRibbonPaintManager) {
  m_bSmoothCorners = TRUE;
  m_bSeparatorMode = FALSE;
  m_bShapeOnEveryTab = TRUE;
  m_rcHeaderMargin.SetRect(0, 1, 0, 0);
}

int CKTRibbonPaintManager::CRibbonAppearanceSet::GetButtonHeight(const CKTTabManager*) {
  // One pixel more than the painter's tab height, so 23 gives 24.
  return m_pRibbonPaintManager->GetTabHeight() + 1;
}

void CKTRibbonPaintManager::CRibbonAppearanceSet::DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) {
  CKTRibbonControlTab* pControlTab = dynamic_cast<CKTRibbonControlTab*>(pManager);
  // The context fill goes down before the frame, which would otherwise be painted over. A strip
  // that is not a ribbon control tab passes a null ribbon.
  m_pRibbonPaintManager->FillContextTabs(pDC, pControlTab ? pControlTab->GetRibbonBar() : nullptr, rcControl);
  m_pPaintManager->DrawTabControlFrame(pManager, pDC, rcControl);
}

void CKTRibbonPaintManager::CRibbonAppearanceSet::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  // The cast is unchecked, so this set may only serve strips whose items are all CKTRibbonTab. The
  // tab's shape is drawn first because the shared painter then draws the button on top of it.
  m_pRibbonPaintManager->DrawRibbonTab(pDC, static_cast<CKTRibbonTab*>(pItem));
  m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

void CKTRibbonPaintManager::CRibbonAppearanceSet::DrawText(CDC* pDC, CKTTabManager* pManager, const CString& strText,
                                                          LPRECT lpRect, UINT nFormat) {
  // Measuring has to write its result into the caller's rectangle. The drawing path below works on
  // copies of it, so the size would be lost there.
  if (nFormat & DT_CALCRECT) {
    pDC->DrawText(strText, strText.GetLength(), lpRect, nFormat);
    return;
  }
  CKTRibbonControlTab* pControlTab = dynamic_cast<CKTRibbonControlTab*>(pManager);
  CKTRibbonBar* pRibbonBar = pControlTab ? pControlTab->GetRibbonBar() : nullptr;
  // Composited drawing is chosen per rectangle, because only text that meets the caption on the
  // composition frame needs it.
  const BOOL bComposited = pRibbonBar && IsRectInRibbonCaption(pRibbonBar, CRect(lpRect));
  CKTPaintManager::DrawCompositedText(pDC, strText, CRect(lpRect), nFormat, bComposited);
}

// ---- The colour set

void CKTRibbonPaintManager::CRibbonColorSet::RefreshMetrics() { CColorSetOffice2003::RefreshMetrics(); }

void CKTRibbonPaintManager::CRibbonColorSet::SetTextColor(CDC* pDC, CKTTabManagerItem* pItem) {
  // Disabled outranks every other state, then selected, then hot. Using the adjusted state means a
  // selected tab loses its selected text colour while the backstage is open.
  if (!pItem->IsEnabled()) {
    pDC->SetTextColor(m_clrDisabledText);
    return;
  }
  const KTRibbonTabState state = KTGetRibbonTabState(pItem);
  pDC->SetTextColor(state.bSelected ? m_clrSelectedText : state.bHot ? m_clrHotText : m_clrNormalText);
}

// ---- The caption test

BOOL IsRectInRibbonCaption(CKTCommandBar* pBar, CRect rc) {
  if (!pBar || !pBar->IsRibbonBar()) return FALSE;
  CKTRibbonBar* pRibbonBar = KTGetRibbonBar(pBar);
  if (!pRibbonBar || !pRibbonBar->IsDwmEnabled()) return FALSE;
  CRect rcCaption = pRibbonBar->GetCaptionRect();
  CKTRibbonPaintManager* pPainter = pRibbonBar->GetRibbonPaintManager();
  // With a flat frame the tab row counts as caption too: a caption from 0 to 30 with tabs 24 high
  // reaches down to 54, so a tab starting at 31 is inside.
  if (pPainter && pPainter->IsFlatFrame()) rcCaption.bottom += pRibbonBar->GetTabsHeight();
  CRect rcMeet;
  // Any overlap is enough; full containment is not required. Rectangles that merely touch, such as
  // a caption ending at 30 and a control starting at 30, do not meet, and an empty rectangle never
  // does.
  return rcMeet.IntersectRect(rcCaption, rc);
}

// A control without a parent bar gets FALSE from the null check in the shared test.
BOOL CKTControl::IsInRibbonCaption() const { return ::IsRectInRibbonCaption(m_pParent, m_rcControl); }
