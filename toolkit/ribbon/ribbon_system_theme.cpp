// The ribbon system theme: the ribbon in the system's colours. Its markup
// pieces come with the ribbon themes; here it holds its markup context,
// refreshes its colours from the system after the base refresh, and fills
// the whole bar with the face (the caption band too, which the pictures
// of the base would cover).
#include "toolkit/markup/markup_api.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

IMPLEMENT_DYNAMIC(CKTRibbonSystemTheme, CKTRibbonPaintManager)

CKTRibbonSystemTheme::CKTRibbonSystemTheme(CKTPaintManager* pOwner)
    : CKTRibbonPaintManager(pOwner), m_pMarkupContext(KTMarkupCreateContext(nullptr)) {}

CKTRibbonSystemTheme::~CKTRibbonSystemTheme() { KTMarkupReleaseContext(&m_pMarkupContext); }

void CKTRibbonSystemTheme::RefreshMetrics() {
  CKTRibbonPaintManager::RefreshMetrics();
  m_clrRibbonFace = ToolkitColor(COLOR_BTNFACE);
  m_clrMinimizedFrameEdgeShadow = ToolkitColor(COLOR_BTNSHADOW);
  m_clrMinimizedFrameEdgeHighlight = ToolkitColor(COLOR_BTNHIGHLIGHT);
  m_clrGroupCaptionText = ToolkitColor(COLOR_BTNTEXT);
  CKTTabPaintManager::CColorSet* pColors = m_pTabPaintManager->GetColorSet();
  pColors->m_clrNormalText.SetStandardValue(m_clrGroupCaptionText);
  pColors->m_clrHotText.SetStandardValue(m_clrGroupCaptionText);
  pColors->m_clrSelectedText.SetStandardValue(m_clrGroupCaptionText);
  m_clrRecentFileListEdgeShadow = ToolkitColor(COLOR_BTNSHADOW);
  m_clrRecentFileListEdgeHighlight = ToolkitColor(COLOR_BTNHIGHLIGHT);
  m_nGroupSpacing = 2;
  m_bFlatFrame = FALSE;
}

void CKTRibbonSystemTheme::FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) {
  FillRibbonFace(pDC, pRibbonBar);
}
