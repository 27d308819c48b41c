// The ribbon system theme: the ribbon in the system's colours. Here it
// holds its markup context, refreshes its colours from the system after the
// base refresh and renders its markup templates; the pieces it draws with
// them are in ribbon_system_theme_draw.cpp.
#include "toolkit/markup/markup_api.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_markup_cache.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_system_theme_templates.h"

IMPLEMENT_DYNAMIC(CKTRibbonSystemTheme, CKTRibbonPaintManager)

namespace {

// Room for the quick-access shape with fourteen integers of any size.
constexpr size_t kShapeBufferSize = 512;

}  // namespace

CKTRibbonSystemTheme::CKTRibbonSystemTheme(CKTPaintManager* pOwner)
    : CKTRibbonPaintManager(pOwner),
      m_pMarkupContext(KTMarkupCreateContext(nullptr)),
      m_pMarkupCache(new CKTRibbonMarkupCache(m_pMarkupContext)) {}

CKTRibbonSystemTheme::~CKTRibbonSystemTheme() {
  // The trees go before the context they were parsed in.
  delete m_pMarkupCache;
  KTMarkupReleaseContext(&m_pMarkupContext);
}

void CKTRibbonSystemTheme::RefreshMetrics() {
  CKTRibbonPaintManager::RefreshMetrics();
  // The kept trees hold the system colours of their parsing.
  if (m_pMarkupCache) m_pMarkupCache->Clear();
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

// ---- Markup

void CKTRibbonSystemTheme::RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText) {
  if (!pDC || !lpszText) return;
  CKTMarkupUIElement* pElement = m_pMarkupCache->Lookup(lpszText);
  if (!pElement) return;
  // Measured for this rectangle first, as a freshly parsed tree is when it
  // is first arranged: a kept tree may have been drawn at another size.
  KTMarkupMeasureElement(pElement, rc.Width(), rc.Height());
  KTMarkupRenderElement(pElement, pDC->GetSafeHdc(), &rc);
}

void CKTRibbonSystemTheme::RenderTemplate(CDC* pDC, CRect rc, int nTemplate) {
  RenderMarkup(pDC, rc, KTGetRibbonSystemTemplate(nTemplate));
}

void CKTRibbonSystemTheme::RenderQuickAccessShape(CDC* pDC, CRect rc) {
  char szShape[kShapeBufferSize];
  if (KTFormatRibbonQuickAccessShape(szShape, sizeof(szShape), rc.Width(), rc.Height()) < 0) return;
  RenderMarkup(pDC, rc, szShape);
}
