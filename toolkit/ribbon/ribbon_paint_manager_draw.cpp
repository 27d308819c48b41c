// The ribbon paint manager's drawing operations. The picture-based drawing
// of tabs, groups, the caption and the system button comes with the
// ribbon's pictures; until then each of these draws nothing and
// DrawGroupedButton answers FALSE (the command-bar painter draws the
// control). FillRibbonBar fills the bar's client rectangle with the ribbon
// face.
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

void CKTRibbonPaintManager::FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) { FillRibbonFace(pDC, pRibbonBar); }

// Deliberately empty until the ribbon's pictures come.
void CKTRibbonPaintManager::FillGroupsArea(CDC*, CKTRibbonTab*, CRect) {}
void CKTRibbonPaintManager::DrawGroup(CDC*, CKTRibbonGroup*) {}
CSize CKTRibbonPaintManager::DrawReducedGroupButton(CDC*, CKTControl*, BOOL) { return CSize(0, 0); }
CSize CKTRibbonPaintManager::DrawGroupOptionButton(CDC*, CKTControl*, BOOL) { return CSize(0, 0); }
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
