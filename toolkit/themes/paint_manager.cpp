// The paint manager's object: construction, the theme factory and the
// current paint manager, the palette, the metrics refresh, the fonts and the
// metrics derived from them.
//
// RefreshMetrics, in order: the fonts, then the palette's standard colours
// from the colour manager; the shadow colour back to black; the status,
// info, floating-caption and disabled-icon colours; the "STATUS" and
// "BUTTON" visual-style classes opened again when the options ask for them.
// Custom colours and the fonts the application set itself survive it.
#include "toolkit/themes/paint_manager.h"

#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/native_xp_theme.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/ribbon_theme.h"
#include "toolkit/themes/whidbey_theme.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

// Holds the process's current theme object and supplies the fonts, colours and sizes that command
// bars ask it for. A theme is built by the factory, made current through SetCustomTheme, and only
// then refreshed, so its fonts and palette are filled after construction rather than in it.
// Setters for the Luna scheme, font height and preferred face store a value and run the same
// virtual refresh again. Text height, measured when the command-bar fonts are made, drives control
// height, split-button height and automatic icon size. The pointer g_pCurrent is shared by the
// static functions and owns one reference.
IMPLEMENT_DYNAMIC(CKTPaintManager, CCmdTarget)

namespace {

// The one current paint manager of the process, holding one reference.
CKTPaintManager* g_pCurrent = nullptr;

// The exit handler releases it.
[[maybe_unused]] const bool g_exitRegistered =
    (KTSetExitSlotHandler(KTExitPaintManager, &CKTPaintManager::ReleaseInstance), true);

// The record size of the system's non-client metrics that is read.
constexpr UINT kNonClientMetricsSize = 340;

}  // namespace

// ---- Fonts that refresh

void CKTPaintManagerFont::SetStandardFont(const LOGFONT* pLogFont) {
  // A font marked as the application's is kept only while it has a handle; without one the
  // standard font fills the gap.
  if (!pLogFont || (!m_bStandardFont && m_hObject)) return;
  DeleteObject();
  CreateFontIndirect(pLogFont);
}

void CKTPaintManagerFont::SetCustomFont(const LOGFONT* pLogFont) {
  DeleteObject();
  // Null hands the font back to the system: the handle is gone at once, and the next
  // SetStandardFont creates a new one.
  m_bStandardFont = pLogFont == nullptr;
  if (pLogFont) CreateFontIndirect(pLogFont);
}

// ---- Construction

CKTPaintManager::CKTPaintManager() {
  m_clrDisabledIconPair.SetStandardValue(ktPaletteButtonFace, ktPaletteButtonShadow, kKTDisabledIconFactor);
  ::GetImageManager()->RefreshAll();
  // GetModuleHandle adds no reference, so there is nothing to free. If the function is not
  // exported the pointer stays null and HasLayeredWindows answers FALSE.
  if (HMODULE hUser = ::GetModuleHandleA("USER32")) {
    FARPROC pfn = ::GetProcAddress(hUser, "SetLayeredWindowAttributes");
    m_pfnSetLayeredWindowAttributes = reinterpret_cast<SetLayeredWindowAttributesFn>(reinterpret_cast<void*>(pfn));
  }
  m_pShadowManager = new CKTShadowManager;
  // The sub-painters receive a pointer to an object whose derived theme part is not constructed
  // yet, so their constructors must not rely on the theme's overrides.
  m_pGalleryPaintManager = new CKTControlGalleryPaintManager(this);
  m_pSliderPaintManager = new CKTSliderPaintManager(this);
  m_pProgressPaintManager = new CKTProgressPaintManager(this);
}

CKTPaintManager::~CKTPaintManager() {
  // Reference-counted members are released, while the sub-painters belong to this object alone and
  // are deleted. The frame painter is made on demand and may be null, which delete accepts.
  if (m_pShadowManager) m_pShadowManager->InternalRelease();
  delete m_pGalleryPaintManager;
  delete m_pSliderPaintManager;
  delete m_pProgressPaintManager;
  delete m_pFramePaintManager;
  if (m_pRibbonPaintManager) m_pRibbonPaintManager->InternalRelease();
  m_statusStyle.CloseThemeData();
  m_buttonStyle.CloseThemeData();
}

// ---- The theme factory and the current paint manager

CKTPaintManager* CKTPaintManager::CreateTheme(int nTheme) {
  // The caller receives the object's first reference and an object that has not been refreshed.
  CKTPaintManager* pPaintManager = nullptr;
  switch (nTheme) {
    case ktThemeOffice:
      pPaintManager = new CKTOfficeTheme;
      break;
    case ktThemeOffice2003:
      pPaintManager = new CKTOffice2003Theme;
      break;
    case ktThemeNativeXP:
      pPaintManager = new CKTNativeXPTheme;
      break;
    case ktThemeOffice2007:
      pPaintManager = new CKTOffice2007Theme;
      break;
    case ktThemeRibbon:
      pPaintManager = new CKTRibbonTheme;
      break;
    case ktThemeWhidbey:
      pPaintManager = new CKTWhidbeyTheme;
      break;
    case ktThemeVisualStudio2008:
      pPaintManager = new CKTVisualStudio2008Theme;
      break;
    case ktThemeVisualStudio6:
      pPaintManager = new CKTVisualStudio6Theme;
      break;
    case ktThemeVisualStudio2010:
      pPaintManager = new CKTVisualStudio2010Theme;
      break;
    default:
      // Every theme whose class is not built yet is the default theme.
      pPaintManager = new CKTDefaultTheme;
      break;
  }
  // The requested id is stored even when the default class stands in: an id of 42 gives a
  // CKTDefaultTheme whose GetCurrentTheme answers 42.
  pPaintManager->m_nTheme = nTheme;
  return pPaintManager;
}

void CKTPaintManager::SetTheme(int nTheme) {
  SetCustomTheme(CreateTheme(nTheme));
  // SetCustomTheme has just stored ktThemeCustom, so the real id is put back here. Code that runs
  // inside that first refresh therefore still reads id 10.
  if (g_pCurrent) g_pCurrent->m_nTheme = nTheme;
}

void CKTPaintManager::SetCustomTheme(CKTPaintManager* pPaintManager) {
  CKTPaintManager* pOld = g_pCurrent;
  g_pCurrent = pPaintManager;
  // The new pointer is in place before the old object is released, so a destructor that asks for
  // the current manager finds the new one. Passing the object that is already current must not
  // release it, or the refresh below would use a destroyed object.
  if (pOld && pOld != pPaintManager) pOld->InternalRelease();
  if (!pPaintManager) return;
  pPaintManager->m_nTheme = ktThemeCustom;
  pPaintManager->RefreshMetrics();
}

CKTPaintManager* CKTPaintManager::GetCurrent() {
  // The pointer is still null while CreateTheme runs, so the default theme's constructor must not
  // call GetCurrent: it would come back here and recurse.
  if (!g_pCurrent) SetTheme(ktThemeDefault);
  return g_pCurrent;
}

CKTPaintManager* CKTPaintManager::GetCurrentIfAny() { return g_pCurrent; }

void CKTPaintManager::ReleaseInstance() {
  CKTPaintManager* pOld = g_pCurrent;
  // Cleared before the release, so code running in the destructor sees no current manager through
  // GetCurrentIfAny, and a second call does nothing.
  g_pCurrent = nullptr;
  if (pOld) pOld->InternalRelease();
}

void CKTPaintManager::StripMnemonics(CString& strText) { StripAmpersands(strText); }

CFont* CKTPaintManager::GetRegularFont(CKTPaintManager* pPaintManager) {
  if (pPaintManager) return &pPaintManager->m_fontRegular;
  // FromHandle may return a temporary MFC object, so callers should use this font at once and not
  // store the pointer.
  return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// ---- Palette

COLORREF CKTPaintManager::GetPaletteColor(UINT nIndex) const {
  // Small values are taken as indexes, so a very dark red cannot be passed as a colour: RGB(40, 0,
  // 0) equals 40 and reads entry 40. A negative int turned into UINT is large and comes back
  // unchanged.
  if (nIndex > KT_PALETTE_LAST) return nIndex;
  return m_palette[nIndex];
}

void CKTPaintManager::SetColors(int nCount, const int* pIndexes, const COLORREF* pColors) {
  if (!pIndexes || !pColors) return;
  for (int i = 0; i < nCount; ++i) {
    // Indexes outside the palette are skipped and the rest of the list still applies. The base
    // RefreshStandardColors rewrites every standard value, so a theme has to set its own again
    // after it.
    if (pIndexes[i] >= 0 && pIndexes[i] <= KT_PALETTE_LAST) m_palette[pIndexes[i]].SetStandardValue(pColors[i]);
  }
}

void CKTPaintManager::SetCustomColor(int nIndex, COLORREF clr) {
  if (nIndex >= 0 && nIndex <= KT_PALETTE_LAST) m_palette[nIndex].SetCustomValue(clr);
}

int CKTPaintManager::GetCurrentSystemTheme() const {
  CKTColorManager* pColors = GetColorManager();
  switch (m_nLunaSelection) {
    case CKTColorManager::ThemeAuto + 1:  // 7: as the colour manager has it
      // Only this choice honours the colour manager's disabled flag; the detected scheme below
      // ignores it.
      return pColors->IsLunaColorsDisabled() ? CKTColorManager::ThemeNone : pColors->GetCurrentSystemTheme();
    case CKTColorManager::ThemeAuto:  // 6: as the colour manager detected it
      return pColors->GetDetectedSystemTheme();
    default:
      return m_nLunaSelection;
  }
}

// ---- Settings that refresh

void CKTPaintManager::SetLunaTheme(int nLunaTheme) {
  m_nLunaSelection = nLunaTheme;
  RefreshMetrics();
}

void CKTPaintManager::SetFontHeight(int nFontHeight) {
  // The height takes effect only while the fonts follow the system, because RefreshFonts otherwise
  // leaves the command-bar fonts alone.
  m_nFontHeight = nFontHeight;
  RefreshMetrics();
}

void CKTPaintManager::UsePreferredFontFace(BOOL bUse) {
  m_bPreferredFaceInUse = static_cast<BYTE>(bUse);
  RefreshMetrics();
}

// ---- Metrics

int CKTPaintManager::GetControlHeight() const { return std::max(m_nTextHeight, kKTMinControlHeight); }

int CKTPaintManager::GetSplitDropDownHeight() const {
  // With a fixed edit height the text height is doubled without a minimum. For a text height of 19
  // that is 38 before the reduction; the other branch gives 2 * max(22, 22) = 44.
  if (m_nEditHeight > 0) return 2 * m_nTextHeight - kKTSplitDropDownReduction;
  return 2 * std::max(m_nTextHeight + 3, kKTMinControlHeight) - kKTSplitDropDownReduction;
}

CSize CKTPaintManager::GetAutoIconSize(BOOL bLarge) const {
  if (!m_bAutomaticIconSize) return bLarge ? kKTLargeIconSize : kKTSmallIconSize;
  // The space is doubled before rounding down to a step, so a large icon need not be twice a small
  // one: a space of 20 gives 16, while the doubled 40 gives 40. The lower bound of two steps keeps
  // icons at 16 or more.
  const int nSpace = (GetControlHeight() - kKTIconMargin) * (bLarge ? 2 : 1);
  const int n = kKTIconStep * std::max(2, nSpace / kKTIconStep);
  return CSize(n, n);
}

int CKTPaintManager::GetShadowOptions() const { return m_pShadowManager ? m_pShadowManager->GetShadowOptions() : 0; }

LONG CKTPaintManager::GetCommandBarFontHeight(LONG lMenuFontHeight, int nFontHeight) {
  if (nFontHeight > 0) {
    // An explicit setting gives a positive height, which GDI reads as cell height. Multiplying
    // before dividing keeps the integer division from losing more than the final fraction.
    const int nSize = nFontHeight < kKTMinFontHeightSetting ? kKTSmallestFontSize : nFontHeight;
    return nSize * kKTFontCellNumerator / kKTFontCellDenominator;
  }
  if (lMenuFontHeight >= 0) return lMenuFontHeight;
  // Negative heights are character heights, so the smaller number is the taller font; min
  // therefore enforces a smallest size.
  return std::min(lMenuFontHeight, static_cast<LONG>(-kKTSmallestFontSize));
}

// ---- RefreshMetrics

void CKTPaintManager::RefreshMetrics() {
  // Colours come before the lines that read the palette, and the sub-painters follow both, so they
  // can take fresh fonts and colours from this object.
  RefreshFonts();
  RefreshStandardColors();
  if (m_pShadowManager) m_pShadowManager->SetShadowColor(0);
  m_clrStatusText = GetPaletteColor(ktPaletteButtonText);
  m_clrInfoText = GetPaletteColor(ktPaletteInfoText);
  m_clrFloatingCaption.SetStandardValue(ktPaletteButtonShadow);
  m_clrFloatingCaptionText.SetStandardValue(ktPaletteButtonHighlight);
  m_clrDisabledIconPair.SetStandardValue(ktPaletteButtonFace, ktPaletteButtonShadow, kKTDisabledIconFactor);

  // Theme handles go stale when the visual style changes, so both are closed on every refresh,
  // even if the option has been turned off.
  m_statusStyle.CloseThemeData();
  if (m_bStatusBarVisualStyles) {
    m_statusStyle.OpenThemeData(nullptr, u"STATUS");
    COLORREF clrText = 0;
    // When any of these checks fails, the text colour stays at the palette's button text set
    // above.
    if (m_statusStyle.HasTheme() && m_statusStyle.IsAppThemed() &&
        SUCCEEDED(m_statusStyle.GetThemeColor(kKTStatusPartPane, 0, kKTThemeTextColorProperty, &clrText)))
      m_clrStatusText = clrText;
  }
  m_buttonStyle.CloseThemeData();
  if (m_bButtonVisualStyles) m_buttonStyle.OpenThemeData(nullptr, u"BUTTON");
  if (m_pGalleryPaintManager) m_pGalleryPaintManager->RefreshMetrics();
  if (m_pSliderPaintManager) m_pSliderPaintManager->RefreshMetrics();
  if (m_pProgressPaintManager) m_pProgressPaintManager->RefreshMetrics();
  if (m_pFramePaintManager) m_pFramePaintManager->RefreshMetrics();
  // The ribbon painter last.
  if (CKTRibbonPaintManager* pRibbon = DYNAMIC_DOWNCAST(CKTRibbonPaintManager, m_pRibbonPaintManager))
    pRibbon->RefreshMetrics();
}

void CKTPaintManager::RefreshStandardColors() {
  RefreshToolkitColors();
  CKTColorManager* pColors = GetColorManager();
  // Only standard values are written, which is why colours from SetCustomColor outlast a refresh.
  for (int i = 0; i < KT_PALETTE_COUNT; ++i) m_palette[i].SetStandardValue(pColors->GetColor(static_cast<UINT>(i)));
}

namespace {

// ClearType quality is supported by GDI from Windows XP on, so older systems keep the font's own
// quality.
BOOL UseClearType(BOOL bClearType) { return bClearType && GetSystemVersion()->IsWinXPOrLater(); }

}  // namespace

void CKTPaintManager::RefreshFonts() {
  NONCLIENTMETRICS metrics{};
  // The system checks this field, so it must match the size passed in the call. The record starts
  // zeroed, so a failed call leaves zero heights, which GDI takes as its default height.
  metrics.cbSize = kNonClientMetricsSize;
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  const BYTE nCharSet = GetResourceManager()->GetCharSet();
  const BOOL bClearType = UseClearType(m_bClearTypeText);

  // After the application has passed its own font with bUseSystemFont FALSE, a refresh leaves the
  // command-bar fonts as they are.
  if (m_bUseSystemFont) {
    // Only the fields assigned below come from the menu font; width, underline and rotation stay
    // zero.
    LOGFONT lf{};
    const LOGFONT& menu = metrics.lfMenuFont;
    lf.lfHeight = GetCommandBarFontHeight(menu.lfHeight, m_nFontHeight);
    lf.lfWeight = menu.lfWeight;
    lf.lfItalic = menu.lfItalic;
    lf.lfQuality = bClearType ? CLEARTYPE_QUALITY : menu.lfQuality;
    lf.lfCharSet = nCharSet;
    lstrcpynA(lf.lfFaceName, menu.lfFaceName, LF_FACESIZE);
    SetCommandBarsFont(&lf, TRUE);
  }

  LOGFONT lfIcon{};
  ::SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(lfIcon), &lfIcon, 0);
  LOGFONT lfSmall = metrics.lfSmCaptionFont;
  LOGFONT lfStatus = metrics.lfStatusFont;
  for (LOGFONT* plf : {&lfIcon, &lfSmall, &lfStatus}) {
    plf->lfCharSet = nCharSet;
    if (bClearType) plf->lfQuality = CLEARTYPE_QUALITY;
  }
  // Copied after the loop so the bold font carries the same character set and quality.
  LOGFONT lfIconBold = lfIcon;
  lfIconBold.lfWeight = FW_BOLD;
  m_fontSmallCaption.SetStandardFont(&lfSmall);
  m_fontIconTitle.SetStandardFont(&lfIcon);
  m_fontIconTitleBold.SetStandardFont(&lfIconBold);
  m_fontStatus.SetStandardFont(&lfStatus);
}

void CKTPaintManager::SetCommandBarsFont(LOGFONT* pLogFont, BOOL bUseSystemFont) {
  // Stored before the null check, so a null font with FALSE stops following the system and keeps
  // the present fonts.
  m_bUseSystemFont = bUseSystemFont;
  if (!pLogFont) return;
  if (UseClearType(m_bClearTypeText)) pLogFont->lfQuality = CLEARTYPE_QUALITY;
  // MFC's CreateFontIndirect attaches a new handle and expects the object to be empty, so the old
  // fonts go first.
  for (CFont* pFont : {&m_fontRegular, &m_fontRegularBold, &m_fontVertical, &m_fontVerticalBold}) pFont->DeleteObject();
  m_fontIconTitleBold.DeleteObject();

  const BOOL bPreferredExists = FontExists(m_strPreferredFace);
  // A font that already names the preferred face, in any letter case, switches the flag on, and it
  // stays on for later calls. Otherwise the face is replaced only for system fonts, and only when
  // the flag is set and the face is installed.
  if (m_strPreferredFace.CompareNoCase(pLogFont->lfFaceName) == 0) m_bPreferredFaceInUse = TRUE;
  if (bUseSystemFont && m_bPreferredFaceInUse && bPreferredExists)
    lstrcpynA(pLogFont->lfFaceName, m_strPreferredFace, LF_FACESIZE);

  m_fontRegular.CreateFontIndirect(pLogFont);
  const LONG lWeight = pLogFont->lfWeight;
  pLogFont->lfWeight = FW_BOLD;
  m_fontRegularBold.CreateFontIndirect(pLogFont);

  // The structure still says bold from the font before, so the saved weight is restored. The
  // caller gets it back changed: bold, rotated and possibly with another face.
  pLogFont->lfWeight = lWeight;
  // GDI's compatible graphics mode expects escapement and orientation to agree; both are in tenths
  // of a degree.
  pLogFont->lfEscapement = kKTVerticalEscapement;
  pLogFont->lfOrientation = kKTVerticalOrientation;
  lstrcpynA(pLogFont->lfFaceName, GetDefaultFontFaceName(m_bPreferredFaceInUse), LF_FACESIZE);
  m_fontVertical.CreateFontIndirect(pLogFont);
  pLogFont->lfWeight = FW_BOLD;
  m_fontVerticalBold.CreateFontIndirect(pLogFont);

  // A null window gives a DC for the whole screen, so text can be measured before any bar exists.
  CWindowDC dc(nullptr);
  CFont* pOld = dc.SelectObject(&m_fontRegular);
  // A space 13 pixels high gives 13 + 6 = 19, which GetControlHeight then raises to 22.
  m_nTextHeight = dc.GetTextExtent(" ", 1).cy + kKTTextHeightPadding;
  // The font must leave the DC before a later call deletes it.
  dc.SelectObject(pOld);
}

// ---- Fonts by control and bar

int CKTPaintManager::GetControlTextOrientation(CKTControl* pControl) {
  CKTCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar) return ktTextHorizontal;
  // An orientation set on the bar wins; zero means it follows the side where the bar is docked.
  if (pBar->GetTextOrientation() != 0) return pBar->GetTextOrientation();
  return IsVerticalBarPosition(pBar->GetPosition()) ? ktTextVertical : ktTextHorizontal;
}

CFont* CKTPaintManager::GetControlFont(CKTControl* pControl) {
  const BOOL bBold = pControl && pControl->IsDefaultItem();
  // Orientation comes from the virtual function, so a theme that overrides it also changes the
  // font chosen here. The pointer is to a member whose handle is replaced at a refresh.
  if (GetControlTextOrientation(pControl) == ktTextVertical) return bBold ? &m_fontVerticalBold : &m_fontVertical;
  return bBold ? &m_fontRegularBold : &m_fontRegular;
}

CFont* CKTPaintManager::GetCommandBarFont(CKTCommandBar* pBar) {
  if (!pBar) return &m_fontRegular;
  // Follows the same rule as GetControlTextOrientation, but for a bar without a control, so bold
  // is never chosen.
  const int nOrientation = pBar->GetTextOrientation();
  if (nOrientation == ktTextVertical) return &m_fontVertical;
  if (nOrientation != 0) return &m_fontRegular;
  return IsVerticalBarPosition(pBar->GetPosition()) ? &m_fontVertical : &m_fontRegular;
}
