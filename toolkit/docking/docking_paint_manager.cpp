// The docking theme's metrics and colours, its two tab paint managers, and
// the default theme's settings. Drawing comes with the container windows.
#include "platform/gdi/color_contrast.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

// The smallest caption text height.
constexpr int kMinCaptionTextHeight = 13;
// Tab strips: a space's height plus this, or the fallback for small fonts.
constexpr int kTabHeightPadding = 10;
constexpr int kMinTabTextHeight = 14;
constexpr int kFallbackTabHeight = 24;
// Splitter sizes without and with a splitter style.
constexpr int kPlainSplitterSize = 4;
constexpr int kStyledSplitterSize = 7;
// The blend of face and window colours that ends the splitter gradient.
constexpr int kSplitterBlendRatio = 205;

// The system-theme settings that ask the colour manager.
constexpr int kDetectedScheme = 6;
constexpr int kFollowColorManager = 7;
// Caption text that reads: the middle of a caption's gradient, and the
// colours put in where the theme's own does not read.
constexpr int kHalfGradient = 128;
constexpr COLORREF kReadableDark = RGB(0, 0, 0), kReadableLight = RGB(255, 255, 255);

// Integer division drops the fraction: channels 240 and 255 at ratio 205 give (49200 + 12750) /
// 255 = 242. Ratio 255 returns a and 0 returns b; nothing clamps values outside that range.
COLORREF BlendDockingColors(COLORREF a, COLORREF b, int nRatio) {
  auto mix = [&](int x, int y) { return (x * nRatio + y * (255 - nRatio)) / 255; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

CKTDockingPanePaintManager::CKTDockingPanePaintManager() {
  m_pPanelTabs = new CKTTabPaintManager;
  m_pAutoHideTabs = new CKTTabPaintManager;
  CKTTabPaintManager::SetUpForDockingPanes(m_pPanelTabs, m_pAutoHideTabs);
}

// Gives up the one reference held on each tab manager, whether the constructor made it or a setter
// replaced it.
CKTDockingPanePaintManager::~CKTDockingPanePaintManager() {
  m_pPanelTabs->InternalRelease();
  m_pAutoHideTabs->InternalRelease();
}

// Measures in a memory DC compatible with the screen, so no window is needed. A font without a
// handle isn't selected, and the result is then the height of the DC's default font.
int CKTDockingPanePaintManager::SpaceHeight(CFont* pFont) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* pOld = pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
  int nHeight = dc.GetTextExtent(" ", 1).cy;
  if (pOld) dc.SelectObject(pOld);
  return nHeight;
}

// The order matters: the colour table is filled before GetColor reads it, and the caption font is
// set before the tab height is measured from it.
void CKTDockingPanePaintManager::RefreshMetrics() {
  GetColorManager()->RefreshColors();
  // Every entry is overwritten, so colours put in by SetColors last only until the next refresh.
  for (int i = 0; i < kDockingColorCount; ++i) m_clr[i] = ToolkitColor(static_cast<UINT>(i));
  m_clrBorder = GetColor(COLOR_BTNSHADOW);
  m_clrSplitter = GetColor(COLOR_BTNFACE);
  m_clrSplitterGradientStart = GetColor(COLOR_BTNFACE);
  m_clrSplitterGradientEnd = BlendDockingColors(GetColor(COLOR_BTNFACE), GetColor(COLOR_WINDOW), kSplitterBlendRatio);
  if (m_bUseSystemCaptionFont) {
    NONCLIENTMETRICSA ncm{};
    // The size has to be set before the call, since Windows uses it to tell which layout of the
    // structure it is given.
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    if (!m_bBoldCaptions) ncm.lfCaptionFont.lfWeight = FW_NORMAL;
    // TRUE keeps m_bUseSystemCaptionFont set, so the next refresh reads the system font again.
    SetCaptionFont(&ncm.lfCaptionFont, TRUE);
  }
  m_pPanelTabs->RefreshMetrics();
  m_pAutoHideTabs->RefreshMetrics();
  int nSpace = SpaceHeight(&m_fntCaption);
  // A space 13 high gives the fallback of 24, 14 also gives 24, and 16 gives 26.
  m_nTabHeight = nSpace < kMinTabTextHeight ? kFallbackTabHeight : nSpace + kTabHeightPadding;
  m_themeExplorer.OpenThemeData(nullptr, u"EXPLORERBAR");
  m_themeButton.OpenThemeData(nullptr, u"BUTTON");
  m_themeToolbar.OpenThemeData(nullptr, u"TOOLBAR");
  m_themeWindow.OpenThemeData(nullptr, u"WINDOW");
  m_bLunaColors = FALSE;
}

int CKTDockingPanePaintManager::GetCurrentSystemTheme() const {
  CKTColorManager* pColors = GetColorManager();
  if (m_nSystemTheme == kFollowColorManager)
    return pColors->IsLunaColorsDisabled() ? CKTColorManager::ThemeNone : pColors->GetCurrentSystemTheme();
  if (m_nSystemTheme == kDetectedScheme) return pColors->GetDetectedSystemTheme();
  return m_nSystemTheme;
}

// RefreshMetrics is virtual, so a derived theme recomputes its own colours here too.
void CKTDockingPanePaintManager::SetSystemTheme(int nSystemTheme) {
  m_nSystemTheme = nSystemTheme;
  RefreshMetrics();
}

// Passing FALSE as bUseOfficeFace makes the font stick, because RefreshMetrics then no longer
// replaces it. The caption height is updated here, but the tab height stays as it was until the
// next RefreshMetrics.
void CKTDockingPanePaintManager::SetCaptionFont(const LOGFONT* pLogFont, BOOL bUseOfficeFace) {
  m_bUseSystemCaptionFont = bUseOfficeFace;
  LOGFONT lf = *pLogFont;
  m_fntCaption.DeleteObject();
  m_fntCaption.CreateFontIndirect(&lf);
  // Escapement counts tenths of a degree counterclockwise, so 2700 makes the text run downwards.
  lf.lfEscapement = 2700;
  lf.lfOrientation = 900;
  // Raises small character heights for the turned font only: -8 becomes -11, while -12 stays. The
  // horizontal font has already been created from the unchanged value.
  if (lf.lfHeight <= -1 && lf.lfHeight >= -10) lf.lfHeight = -11;
  m_fntCaptionVertical.DeleteObject();
  m_fntCaptionVertical.CreateFontIndirect(&lf);
  // Measured from the font just created: with a spacing of 5, a space 16 high gives 21, and one 11
  // high is lifted to 13 and gives 18.
  m_nCaptionHeight = std::max(kMinCaptionTextHeight, SpaceHeight(&m_fntCaption)) + m_nCaptionSpacing;
}

void CKTDockingPanePaintManager::SetSplitterStyle(DWORD dwStyle) {
  m_dwSplitterStyle = dwStyle;
  m_nSplitterSize = dwStyle ? kStyledSplitterSize : kPlainSplitterSize;
}

// Lets callers pass either a table index or a literal colour. A very dark red such as RGB(10, 0,
// 0) has the value 10 and is therefore read as an index.
COLORREF CKTDockingPanePaintManager::GetColor(int nIndex) const {
  if (nIndex >= 0 && nIndex < kDockingColorCount) return m_clr[nIndex];
  return static_cast<COLORREF>(nIndex);
}

// Indexes outside the table are skipped. The splitter, border and caption colours were copied from
// the table earlier and don't follow the change.
void CKTDockingPanePaintManager::SetColors(int nCount, const int* pIndexes, const COLORREF* pValues) {
  for (int i = 0; i < nCount; ++i)
    if (pIndexes[i] >= 0 && pIndexes[i] < kDockingColorCount) m_clr[pIndexes[i]] = pValues[i];
}

// Takes over the caller's reference without adding one. Null is ignored, so the theme keeps its
// present manager.
void CKTDockingPanePaintManager::SetPanelPaintManager(CKTTabPaintManager* pTabs) {
  if (!pTabs) return;
  m_pPanelTabs->InternalRelease();
  m_pPanelTabs = pTabs;
  CKTTabPaintManager::SetUpForDockingPanes(m_pPanelTabs, nullptr);
  m_pPanelTabs->RefreshMetrics();
}

void CKTDockingPanePaintManager::SetAutoHidePanelPaintManager(CKTTabPaintManager* pTabs) {
  if (!pTabs) return;
  m_pAutoHideTabs->InternalRelease();
  m_pAutoHideTabs = pTabs;
  CKTTabPaintManager::SetUpForDockingPanes(nullptr, m_pAutoHideTabs);
  m_pAutoHideTabs->RefreshMetrics();
}

// With the default margins of 2 and 1 and a caption height of 18 the strip is 21 thick, along the
// left edge when vertical and along the top otherwise. It isn't clipped to rc, so it can reach
// past a smaller rectangle.
CRect CKTDockingPanePaintManager::GetCaptionRect(const CKTDockingPaneTabbedContainer* pContainer, CRect rc) const {
  if (!pContainer->HasCaption()) return CRect(0, 0, 0, 0);
  int nSize = m_rcCaptionMargin.top + m_rcCaptionMargin.bottom + m_nCaptionHeight;
  if (pContainer->IsCaptionVertical())
    rc.right = rc.left + nSize;
  else
    rc.bottom = rc.top + nSize;
  return rc;
}

// Must use the same thickness as GetCaptionRect, or panes would overlap the caption or leave a
// gap. The clamp keeps the rectangle from inverting: a height of 10 less a caption of 21 leaves an
// empty one.
void CKTDockingPanePaintManager::AdjustCaptionRect(const CKTDockingPaneTabbedContainer* pContainer,
                                                   CRect& rect) const {
  if (!pContainer->HasCaption()) return;
  int nSize = m_rcCaptionMargin.top + m_rcCaptionMargin.bottom + m_nCaptionHeight;
  if (pContainer->IsCaptionVertical())
    rect.left = std::min(rect.right, rect.left + nSize);
  else
    rect.top = std::min(rect.bottom, rect.top + nSize);
}

// The caption comes off first, so the tabs are laid out only in what remains. With bApply FALSE
// the container's window isn't touched here.
void CKTDockingPanePaintManager::AdjustClientRect(CKTDockingPaneTabbedContainer* pContainer, CRect& rect,
                                                  BOOL bApply) const {
  AdjustCaptionRect(pContainer, rect);
  if (!pContainer->IsTabsVisible()) return;
  if (bApply) {
    CWnd* pWnd = pContainer->GetWnd();
    CClientDC dc(pWnd);
    m_pPanelTabs->RepositionTabControl(pContainer, &dc, rect);
  }
  m_pPanelTabs->AdjustClientRect(pContainer, rect);
}

// ---- The default theme ----

CKTDockingPaneDefaultTheme::CKTDockingPaneDefaultTheme() {}

// The base call must come first, as it fills the table read below. Both ends of each gradient get
// the same colour, which makes these captions solid, and the text colours are checked last against
// the final caption colours.
void CKTDockingPaneDefaultTheme::RefreshMetrics() {
  CKTDockingPanePaintManager::RefreshMetrics();
  m_clrActiveCaption = m_clrActiveCaptionLight = GetColor(COLOR_ACTIVECAPTION);
  m_clrInactiveCaption = m_clrInactiveCaptionLight = GetColor(COLOR_INACTIVECAPTION);
  m_clrActiveCaptionText = GetColor(COLOR_CAPTIONTEXT);
  m_clrInactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
  MakeCaptionTextReadable();
}

void CKTDockingPaneDefaultTheme::MakeCaptionTextReadable() {
  auto readable = [](COLORREF clrOwn, COLORREF clrStart, COLORREF clrEnd) {
    // When both ends are equal the middle is the same colour, since the weights 128 and 127 add up
    // to 255.
    const COLORREF faces[] = {clrStart, BlendDockingColors(clrStart, clrEnd, kHalfGradient)};
    return platform::ReadableColor({clrOwn, kReadableDark, kReadableLight}, faces, 2);
  };
  m_clrActiveCaptionText = readable(m_clrActiveCaptionText, m_clrActiveCaption, m_clrActiveCaptionLight);
  m_clrInactiveCaptionText = readable(m_clrInactiveCaptionText, m_clrInactiveCaption, m_clrInactiveCaptionLight);
}
