// The ribbon bar's drawing.
//
// DrawCommandBar, in order, with a transparent background and the bar's
// font: the face; the caption (the frame's when the ribbon paints it, else
// its own band); the groups area; the strip (its prefixes hidden without
// keyboard cues); the groups; the bar's own visible controls outside
// groups, each after a separator when it begins a group; in customise mode
// the frame of the selected control and the drop marker.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

BOOL Meets(const CRect& rc, const CRect& rcClip) {
  CRect rcMeet;
  return rcMeet.IntersectRect(rc, rcClip);
}

}  // namespace

// ---- Drawing

void CKTRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (!pPainter) return;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* pOldFont = pDC->SelectObject(GetPaintManager()->GetCommandBarFont(this));

  pPainter->FillRibbonBar(pDC, this);
  if (m_pFrameHook && Meets(m_rcCaption, rcClipBox))
    pPainter->DrawFrameCaptionBar(pDC, this, TRUE);
  else if (m_bShowCaptionAlways && Meets(m_rcCaption, rcClipBox))
    pPainter->DrawCaptionBar(pDC, this);
  if (IsGroupsVisible()) pPainter->FillGroupsArea(pDC, GetSelectedTab(), m_rcGroups);

  CKTTabPaintManager* pTabPaintManager = pPainter->GetTabPaintManager();
  pTabPaintManager->m_bHidePrefix = !IsKeyboardCuesVisible();
  if (m_pControlTab && m_bTabsVisible && Meets(m_rcTabControl, rcClipBox))
    pTabPaintManager->DrawTabControl(m_pControlTab, pDC, m_rcTabControl);

  if (IsGroupsVisible()) DrawGroups(pDC, rcClipBox);
  DrawOwnControls(pDC, rcClipBox);
  if (IsCustomizeMode()) DrawCustomizeMarks(pDC);

  pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldMode);
}

void CKTRibbonBar::DrawGroups(CDC* pDC, CRect rcClipBox) {
  CKTRibbonGroups* pGroups = GetShownGroups();
  for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(i);
    if (pGroup->IsVisible() && Meets(pGroup->GetRect(), rcClipBox)) pGroup->Draw(pDC, rcClipBox);
  }
}

void CKTRibbonBar::DrawOwnControls(CDC* pDC, CRect rcClipBox) {
  BOOL bFirst = TRUE;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTControl* pControl = m_pControls->GetAt(i);
    if (!pControl->IsVisible() || pControl->GetRibbonGroup()) continue;
    if (pControl->GetBeginGroup() && !bFirst) GetPaintManager()->DrawCommandBarSeparator(pDC, this, pControl);
    bFirst = FALSE;
    if (Meets(pControl->GetRect(), rcClipBox)) pControl->Draw(pDC);
  }
}

void CKTRibbonBar::DrawCustomizeMarks(CDC* pDC) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTControl* pSelected = pCommandBars ? pCommandBars->GetDragControl() : nullptr;
  if (pSelected && pSelected->GetParent() == this && pSelected->IsVisible()) {
    CRect rc = pSelected->GetRect();
    pDC->Draw3dRect(rc, RGB(0, 0, 0), RGB(0, 0, 0));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, RGB(0, 0, 0), RGB(0, 0, 0));
  }
  DrawInsertMarker(pDC);
}
