// The ribbon paint manager's drawing operations. The picture-based drawing
// of tabs, groups, the caption and the system button comes with the
// ribbon's pictures; until then each of these draws nothing (the
// reduced-group and option buttons already measure) and
// DrawGroupedButton answers FALSE (the command-bar painter draws the
// control). FillRibbonBar fills the bar's client rectangle with the ribbon
// face.
#include <algorithm>

#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

constexpr int kReducedButtonMinWidth = 42;
constexpr int kReducedButtonTextMargin = 5;
const CSize kOptionButtonSize(15, 14);

}  // namespace

void CKTRibbonPaintManager::FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) { FillRibbonFace(pDC, pRibbonBar); }

// Deliberately empty until the ribbon's pictures come.
void CKTRibbonPaintManager::FillGroupsArea(CDC*, CKTRibbonTab*, CRect) {}
void CKTRibbonPaintManager::DrawGroup(CDC*, CKTRibbonGroup*) {}

// Only the measuring half for now: 2 × the owner's text height - 3 and at
// least 42 wide, widened to the two-line caption + 5; 3 control heights
// high.
CSize CKTRibbonPaintManager::DrawReducedGroupButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  const int nWidth = std::max(kReducedButtonMinWidth, 2 * m_pOwner->GetTextHeight() - 3);
  CSize sz(nWidth, kKTRibbonGroupRows * GetControlHeight());
  if (bDraw || !pDC || !pControl) return sz;
  CFont* pOldFont = pDC->SelectObject(m_pOwner->GetControlFont(pControl));
  const CSize szText = m_pOwner->DrawControlTextTwoLines(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE);
  pDC->SelectObject(pOldFont);
  sz.cx = std::max<int>(sz.cx, szText.cx + kReducedButtonTextMargin);
  return sz;
}

CSize CKTRibbonPaintManager::DrawGroupOptionButton(CDC*, CKTControl*, BOOL) { return kOptionButtonSize; }
void CKTRibbonPaintManager::DrawRibbonTab(CDC*, CKTRibbonTab*) {}
void CKTRibbonPaintManager::FillContextTabs(CDC*, CKTRibbonBar*, CRect) {}
void CKTRibbonPaintManager::FillGroupPopupBackground(CDC*, CKTCommandBar*, CWnd*) {}
void CKTRibbonPaintManager::DrawFrameCaptionBar(CDC*, CKTRibbonBar*, BOOL) {}
void CKTRibbonPaintManager::DrawCaptionBar(CDC*, CKTRibbonBar*) {}
void CKTRibbonPaintManager::DrawFrameEdges(CDC*, CKTCommandBar*) {}
void CKTRibbonPaintManager::DrawSystemButton(CDC*, CKTControl*, CRect) {}
void CKTRibbonPaintManager::DrawContextHeaders(CDC*, CKTRibbonBar*, CKTRibbonTabContextHeaders*) {}
void CKTRibbonPaintManager::DrawQuickAccessCustomizeButton(CDC*, CKTControl*) {}
void CKTRibbonPaintManager::DrawQuickAccessMoreButton(CDC*, CKTControl*) {}
void CKTRibbonPaintManager::DrawGroupsScrollButton(CDC*, CKTControl*, BOOL) {}
void CKTRibbonPaintManager::FillMorePopupToolBar(CDC*, CKTCommandBar*) {}
void CKTRibbonPaintManager::FillSystemPopupBar(CDC*, CKTCommandBar*) {}
CSize CKTRibbonPaintManager::DrawSystemPopupBarButton(CDC*, CKTControl*) { return CSize(0, 0); }
BOOL CKTRibbonPaintManager::DrawGroupedButton(CDC*, CKTControl*) { return FALSE; }
