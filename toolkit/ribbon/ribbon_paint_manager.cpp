// The ribbon paint manager's object: construction with its tab paint
// manager, the metrics and colour keys of RefreshMetrics, the images and
// the context-colour names.
//
// RefreshMetrics, in order: the font height and the ribbon font, the tab
// height, the group caption height, then the colour keys and values of the
// resource images (section "Ribbon" unless said otherwise), where the tab
// paint manager refreshes between the faces and the tab caption colours so
// that the ribbon's own caption colours win.
#include "toolkit/ribbon/ribbon_paint_manager.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_internal.h"

IMPLEMENT_DYNAMIC(CKTRibbonPaintManager, CCmdTarget)

namespace {

// The record size of the system's non-client metrics that is read.
constexpr UINT kNonClientMetricsSize = 340;
// A font height at or under this is taken as the smallest one.
constexpr int kSmallestFontLimit = 12;
constexpr int kSmallestFontHeight = 11;
// Group captions: the font height at 144 / 96, never under 17.
constexpr int kGroupCaptionNumerator = 144;
constexpr int kGroupCaptionDenominator = 96;
constexpr int kMinGroupCaptionHeight = 17;
// A control height of 22 gives a tab row of 23; others two more.
constexpr int kTabHeightFor22 = 23;
constexpr int kTabHeightExtra = 2;
// The frame caption: the system caption + 1, never under 18.
constexpr int kMinCaptionHeight = 18;
constexpr int kDefaultGroupSpacing = 2;
constexpr int kDefaultFileButtonImages = 3;

constexpr LPCTSTR kContextColorNames[] = {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};

COLORREF RibbonColor(LPCTSTR lpszKey, LPCTSTR lpszSection = "Ribbon") {
  return GetResourceImages()->GetImageColor(lpszSection, lpszKey);
}

}  // namespace

CKTRibbonPaintManager::CKTRibbonPaintManager(CKTPaintManager* pOwner) : m_pOwner(pOwner) {
  m_pTabPaintManager = CreateTabPaintManager();
  m_pTabPaintManager->RefreshMetrics();
}

CKTRibbonPaintManager::~CKTRibbonPaintManager() {
  if (m_pTabPaintManager) m_pTabPaintManager->InternalRelease();
  m_fontRibbon.DeleteObject();
}

// ---- The tab paint manager

CKTTabPaintManager* CKTRibbonPaintManager::CreateTabPaintManager() {
  CKTTabPaintManager* pPaintManager = new CKTTabPaintManager;
  pPaintManager->SetAppearanceSet(new CRibbonAppearanceSet(this));
  pPaintManager->SetLayout(ktTabLayoutSizeToFit);
  pPaintManager->SetColorSet(new CRibbonColorSet);
  pPaintManager->m_bFillBackground = FALSE;
  pPaintManager->m_bHotTracking = TRUE;
  pPaintManager->m_nClientFrame = ktTabClientFrameSingleLine;
  pPaintManager->m_bNoPrefix = FALSE;
  pPaintManager->m_rcItemInset.SetRect(0, 2, 0, 2);
  pPaintManager->m_rcItemContentMargin.SetRect(4, 0, 4, 0);
  pPaintManager->m_nExtraItemLength = 21;
  pPaintManager->m_bEndEllipsis = FALSE;
  pPaintManager->m_bFocusRect = FALSE;
  pPaintManager->m_nToolTipMode = ktTabToolTipTruncated;
  pPaintManager->m_bClearType = m_pOwner ? m_pOwner->m_bClearTypeText : FALSE;
  pPaintManager->m_bClipHeader = FALSE;
  return pPaintManager;
}

// ---- Metrics

int CKTRibbonPaintManager::GetControlHeight() const {
  return std::max(m_pOwner ? m_pOwner->GetControlHeight() : kKTRibbonMinControlHeight, kKTRibbonMinControlHeight);
}

int CKTRibbonPaintManager::GetFontHeight() const { return m_pOwner ? m_pOwner->GetFontHeight() : 0; }

void CKTRibbonPaintManager::SetFontHeight(int nFontHeight) {
  if (m_pOwner) m_pOwner->SetFontHeight(nFontHeight);
}

void CKTRibbonPaintManager::RefreshMetrics() {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  const int nOption = GetFontHeight();
  int h = nOption > kSmallestFontHeight ? nOption : std::abs(static_cast<int>(metrics.lfMenuFont.lfHeight));
  if (h <= kSmallestFontLimit) h = kSmallestFontHeight;

  LOGFONT lf{};
  RefreshFont(lf);
  const int nControlHeight = GetControlHeight();
  m_nTabHeight = nControlHeight == kKTRibbonMinControlHeight ? kTabHeightFor22 : nControlHeight + kTabHeightExtra;
  m_nGroupCaptionHeight = std::max(h * kGroupCaptionNumerator / kGroupCaptionDenominator, kMinGroupCaptionHeight);
  m_nCaptionHeight = std::max(static_cast<int>(metrics.iCaptionHeight) + 1, kMinCaptionHeight);
  RefreshColorKeys(lf);
}

void CKTRibbonPaintManager::RefreshFont(LOGFONT& lf) {
  CFont* pSource = CKTPaintManager::GetRegularFont(m_pOwner);
  if (!pSource->GetSafeHandle() || !pSource->GetLogFont(&lf))
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &lf);
  if (m_fontRibbon.IsStandardFont() || !m_fontRibbon.GetSafeHandle()) m_fontRibbon.SetStandardFont(&lf);
}

void CKTRibbonPaintManager::RefreshColorKeys(LOGFONT& lf) {
  CKTResourceImages* pImages = GetResourceImages();
  m_clrRibbonFace = RibbonColor("RibbonFace");
  m_clrRibbonInactiveFace = RibbonColor("RibbonInactiveFace");

  m_pTabPaintManager->RefreshMetrics();
  LOGFONT lfTabs = lf;
  m_pTabPaintManager->SetFontIndirect(&lfTabs, TRUE);
  CKTTabPaintManager::CColorSet* pColors = m_pTabPaintManager->GetColorSet();
  pColors->m_clrNormalText.SetStandardValue(RibbonColor("TabNormalText"));
  pColors->m_clrHotText.SetStandardValue(RibbonColor("TabHighlightText"));
  pColors->m_clrSelectedText.SetStandardValue(RibbonColor("TabSelectedText"));

  m_clrGroupCaptionText = RibbonColor("GroupCaptionText");
  m_clrMinimizedFrameEdgeHighlight = RibbonColor("MinimizedFrameEdgeHighLight");
  m_clrMinimizedFrameEdgeShadow = RibbonColor("MinimizedFrameEdgeShadow");
  m_clrRecentFileListEdgeShadow = RibbonColor("RecentFileListEdgeShadow");
  m_clrRecentFileListEdgeHighlight = RibbonColor("RecentFileListEdgeHighLight");
  m_nGroupSpacing = pImages->GetImageInt("Ribbon", "GroupSpacing", kDefaultGroupSpacing);
  m_bFlatFrame = pImages->GetImageInt("Window", "FlatFrame", 0);
  m_clrFileButtonText = RibbonColor("FileButtonText");
  m_rcFileButtonMargin = pImages->GetImageRect("Ribbon", "FileButtonMargin", CRect(0, 0, 0, 0));
  m_nFileButtonImageCount = pImages->GetImageInt("Ribbon", "FileButtonImageCount", kDefaultFileButtonImages);
}

// ---- Images and names

CKTResourceImage* CKTRibbonPaintManager::LoadImage(LPCTSTR lpszName) const {
  CKTResourceImages* pImages = GetResourceImages();
  return pImages && pImages->IsValid() ? pImages->LoadImage(lpszName) : nullptr;
}

void CKTRibbonPaintManager::FillRibbonFace(CDC* pDC, CWnd* pWnd) {
  if (!pDC || !pWnd || !pWnd->GetSafeHwnd()) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  pDC->FillSolidRect(rc, m_clrRibbonFace);
}

CString CKTRibbonPaintManager::GetContextColorName(int nColor) {
  if (nColor < ktRibbonContextBlue || nColor > ktRibbonContextOrange) return CString();
  return kContextColorNames[nColor - 1];
}

CString CKTRibbonPaintManager::FormatImageName(LPCTSTR lpszPattern, int nColor) {
  CString strName = GetContextColorName(nColor);
  if (strName.IsEmpty() || !lpszPattern) return CString();
  CString strResult(lpszPattern);
  strResult.Replace("%s", strName);
  return strResult;
}

CKTRibbonPaintManager* KTGetRibbonPaintManager(CKTPaintManager* pPaintManager) {
  if (!pPaintManager) return nullptr;
  CCmdTarget* pPainter = pPaintManager->GetRibbonPaintManager();
  return pPainter ? DYNAMIC_DOWNCAST(CKTRibbonPaintManager, pPainter) : nullptr;
}
