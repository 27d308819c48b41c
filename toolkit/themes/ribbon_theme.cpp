// Compiled alone: file-local names it shares with another file of its folder.
// The ribbon theme: construction, the ribbon painter setter, RefreshMetrics,
// RefreshFonts, text colours, the state rectangle, the popup region and the
// keyboard tip.
//
// RefreshMetrics, in order: the Office 2007 refresh; whether the package
// asks for no group spacing; the group and gray text; the edit colours; the
// popup text; the icon column and the expanded one; shadows in black and
// the popup gray text; the hot text, popup frame and popup face; the popup
// separator and the expand bubble's colour; the ribbon text colours and
// the icon column's shadow; the frame painter's two options; the disabled
// edit border; last the expand bubble again.
#include "toolkit/themes/ribbon_theme.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/paint_manager_internal.h"

// Gives command bars their ribbon look by overriding parts of the inherited Office themes and
// drawing from named images of the resource package. The constructor sets fixed sizes and makes
// the frame painter. RefreshMetrics then copies package colours into the palette and the colour
// members, and RefreshFonts turns the system menu font into fonts and heights. The painting
// methods read that shared state: the text colour methods return palette indexes or colour values,
// and DrawRectangle maps a control's state to an image frame. States they leave alone go to an
// inherited rule. Package colours show only after a refresh has run.
IMPLEMENT_DYNAMIC(CKTRibbonTheme, CKTOffice2007Theme)

namespace {

// Construction.
constexpr int kToolbarSplitWidth = 12;
constexpr int kPopupSplitWidth = 26;
constexpr int kStatusBarMinimumHeight = 22;
constexpr char kPreferredFace[] = "Segoe UI";
constexpr int kShadowOptions = 1;

// Values the refresh forces.
constexpr COLORREF kGrayText = RGB(0x8D, 0x8D, 0x8D);
constexpr COLORREF kPopupGrayText = RGB(0xA7, 0xA7, 0xA7);
constexpr COLORREF kPopupFrame = RGB(0x86, 0x86, 0x86);
constexpr COLORREF kPopupFace = RGB(0xFA, 0xFA, 0xFA);
constexpr COLORREF kPopupSeparator = RGB(0xC5, 0xC5, 0xC5);
constexpr COLORREF kExpandBubble = RGB(0xE9, 0xEE, 0xEE);
constexpr float kHalf = 0.5f;
// The same entry as ktOfficePopupFieldFrame. RefreshMetrics reads it as a fallback and does not
// write it itself.
constexpr int kPaletteEditBorder = 53;

// Black that a palette index cannot be taken for, and white.
constexpr COLORREF kTextBlack = PALETTERGB(0, 0, 0);
constexpr COLORREF kTextWhite = RGB(255, 255, 255);

// Fonts: a size becomes a cell height, a text height and an edit height.
constexpr UINT kNonClientMetricsSize = 340;
constexpr int kSmallestSize = 11;
constexpr int kRaisedSizeLimit = 12;  // a size of 12 or less becomes 11
constexpr int kFontHeightLimit = 11;  // a font-height setting above it wins
constexpr int kCellNumerator = 120;
constexpr int kTextNumerator = 144;
constexpr int kEditNumerator = 195;
constexpr int kDenominator = 96;
constexpr int kTextPadding = 6;
constexpr int kLeastHeight = 22;
constexpr int kLeastSplitWidth = 12;

// The state rectangle: below this height the small images.
constexpr int kLargeRectHeight = 33;
const CRect kButtonMargins(8, 8, 8, 8);
const CRect kCheckedItemMargins(2, 2, 2, 2);
const CRect kSelectedItemMargins(4, 4, 4, 4);
const CRect kTipFrameMargins(3, 3, 3, 3);

// A mixed check state counts as active too, because a nonzero nChecked of whatever value ends
// idleness. Enabled is not tested here; callers test it themselves.
BOOL IsIdle(int nSelected, int nPressed, int nChecked, BOOL bPopuped) {
  return !nSelected && !nPressed && !nChecked && !bPopuped;
}

// The frame of "TOOLBARBUTTONS22/50" for a state; -1 draws nothing.
int ButtonFrame(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped) {
  // The order of the tests decides. A disabled button shows a frame only under keyboard selection,
  // and an open popup beats the states below it. A checked button that is also pressed skips the
  // checked line: selected, pressed and checked together give 1, while selected and checked give
  // 3. Pressed without selection gives 0 unless the press came from the keyboard, which gives 1.
  if (!bEnabled) return KTIsKeyboardSelected(nSelected) ? 0 : -1;
  if (bPopuped) return 2;
  if (nChecked && !nPressed) return nSelected ? 3 : 2;
  if (KTIsKeyboardSelected(nPressed)) return 1;
  if (nSelected && nPressed) return 1;
  if (nSelected || nPressed) return 0;
  return -1;
}

}  // namespace

// ---- Construction

CKTRibbonTheme::CKTRibbonTheme() {
  // The painter must exist before its two following lines, and its own refresh comes before the
  // status bar option so that the option set here is the one left standing. The theme's
  // RefreshMetrics later sets that option again from the package.
  m_pFramePaintManager = new CKTFramePaintManager(this);
  m_pFramePaintManager->RefreshMetrics();
  m_pFramePaintManager->m_bStatusBarInFrame = TRUE;
  m_bClearTypeText = TRUE;
  // A starting value: RefreshFonts replaces it with half the text height, at least 12. The popup
  // split width is not touched by either refresh in this class.
  m_nToolbarSplitWidth = kToolbarSplitWidth;
  m_nPopupSplitWidth = kPopupSplitWidth;
  m_nStatusBarMinimumHeight = kStatusBarMinimumHeight;
  m_strPreferredFace = kPreferredFace;
  m_bPreferredFaceInUse = TRUE;
  m_bLabelIconColumn = FALSE;
  m_rcStatusBarMargins.SetRect(0, 0, 0, 1);
  if (m_pShadowManager) m_pShadowManager->SetShadowOptions(kShadowOptions);
}

CKTRibbonTheme::~CKTRibbonTheme() = default;

// No reference is added, so the caller must own one and give it up. Null drops the held painter
// and leaves none. An object that is not a CKTRibbonPaintManager is still kept, but its metrics
// are not refreshed, since the downcast yields null.
void CKTRibbonTheme::SetRibbonPaintManager(CCmdTarget* pPaintManager) {
  if (m_pRibbonPaintManager) m_pRibbonPaintManager->InternalRelease();
  m_pRibbonPaintManager = pPaintManager;
  if (CKTRibbonPaintManager* pRibbon = DYNAMIC_DOWNCAST(CKTRibbonPaintManager, pPaintManager))
    pRibbon->RefreshMetrics();
}

// ---- Helpers

COLORREF CKTRibbonTheme::PackageColor(LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF clrDefault) const {
  // Without an image package the default comes back, so callers that pass none receive
  // (COLORREF)-1.
  return m_pImages ? m_pImages->GetImageColor(lpszSection, lpszKey, clrDefault) : clrDefault;
}

// Frames count from 0. The result says whether the image was found, and callers with a fallback
// rely on it: FALSE means that nothing has been drawn yet. bGlass has an effect only together with
// bKeyed.
BOOL CKTRibbonTheme::DrawNamedImage(CDC* pDC, LPCTSTR lpszName, CRect rc, int nFrame, int nFrames,
                                    CRect rcMargins, BOOL bKeyed, BOOL bGlass) {
  CKTResourceImage* pImage = GetImage(lpszName);
  if (!pImage) return FALSE;
  const CRect rcSrc = pImage->GetSource(nFrame, nFrames);
  if (bKeyed)
    pImage->DrawImageTransparent(pDC, rc, rcSrc, rcMargins, RGB(255, 0, 255), bGlass ? 1 : 0);
  else
    pImage->DrawImage(pDC, rc, rcSrc, rcMargins);
  return TRUE;
}

// ---- RefreshMetrics

void CKTRibbonTheme::RefreshMetrics() {
  // The inherited refresh must come first; run later, it could overwrite the palette entries and
  // gradients set below.
  CKTOffice2007Theme::RefreshMetrics();
  auto color = [this](LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF clrDefault = (COLORREF)-1) {
    return PackageColor(lpszSection, lpszKey, clrDefault);
  };
  auto palette = [this](int nIndex, COLORREF clr) { m_palette[nIndex].SetStandardValue(clr); };

  // The default of -1 keeps an absent key apart from a written 0: only an explicit "GroupSpacing"
  // of 0 turns the flag on. With no package the flag is FALSE.
  m_bNoGroupSpacing = m_pImages && m_pImages->GetImageInt("Ribbon", "GroupSpacing", -1) == 0;
  palette(ktOfficeBarText, color("Ribbon", "GroupClientText"));
  palette(ktOfficeGrayText, kGrayText);
  m_clrEditNormal = color("Ribbon", "ControlEditNormal");
  m_clrEditSelected = color("Ribbon", "ControlEditSelected", RGB(255, 255, 255));
  palette(ktOfficePopupText, color("Ribbon", "MenuPopupText"));
  m_iconColumnGradient.SetStandardColor(color("Ribbon", "MenuPopupGripper"));
  m_expandedColumnGradient.SetStandardValue(color("Ribbon", "MenuPopupExpandedGripperLight"),
                                            color("Ribbon", "MenuPopupExpandedGripperDark"), kHalf);
  if (m_pShadowManager) m_pShadowManager->SetShadowColor(RGB(0, 0, 0));
  palette(ktOfficePopupGrayText, kPopupGrayText);
  palette(ktOfficeHotText, color("Ribbon", "ControlHighlightText"));
  palette(ktOfficePopupFrame, kPopupFrame);
  palette(ktOfficePopupFace, kPopupFace);
  m_clrPopupSeparator = color("Ribbon", "MenuPopupSeparator", kPopupSeparator);
  // Both ends have the same colour, so the gradient gives a flat fill.
  m_expandGlyphGradient.SetStandardValue(kExpandBubble, kExpandBubble, kHalf);
  m_clrRibbonText = color("Ribbon", "RibbonText");
  m_clrRibbonGrayText = color("Ribbon", "RibbonGrayText", kGrayText);
  m_clrPopupColumnShadow = color("Ribbon", "MenuPopupGripperShadow", kPopupSeparator);
  // The two options move in opposite directions. With "GroupSpacing" at 0 the status bar leaves
  // the frame and the bottom corners are rounded at all times; with another value, or no key, the
  // status bar is part of the frame and the rounding is not forced.
  if (m_pFramePaintManager) {
    m_pFramePaintManager->m_bStatusBarInFrame = !m_bNoGroupSpacing;
    m_pFramePaintManager->m_bAlwaysRoundBottom = m_bNoGroupSpacing;
  }
  // The fallback is looked up before the call, whether or not the package has the colour. It
  // therefore depends on the inherited refresh having filled entry 53 by now.
  m_clrEditDisabledBorder =
      color("Toolbar", "ControlEditDisabledBorder", GetPaletteColor(kPaletteEditBorder));
  // Stays last so that whatever it reads from the palette or the gradients is already the
  // refreshed value.
  RebuildExpandGlyph();
}

// ---- Fonts

CKTRibbonTheme::FontMetrics CKTRibbonTheme::CalcFontMetrics(LONG lMenuFontHeight, int nFontHeight) {
  // A negative LOGFONT height means character height, a positive one cell height; only the
  // magnitude matters here. Integer divisions below round down. Menu height -12 with setting 0
  // becomes size 11: font height 1320 / 96 = 13, text 16 + 6 = 22, edit 2145 / 96 = 22, split
  // width 12. Menu height -16 gives 20, 30, 32 and 15.
  int nSize = std::abs(static_cast<int>(lMenuFontHeight));
  // A setting of 11 or less is ignored in favour of the menu font. A setting of 12 wins here but
  // is then brought down to 11 by the next line.
  if (nFontHeight > kFontHeightLimit) nSize = nFontHeight;
  if (nSize <= kRaisedSizeLimit) nSize = kSmallestSize;
  FontMetrics m;
  m.nSize = nSize;
  // Left positive, so that GDI takes it as a cell height, with the internal leading included; a
  // negated value would select larger characters.
  m.lLogFontHeight = nSize * kCellNumerator / kDenominator;
  m.nTextHeight = std::max(nSize * kTextNumerator / kDenominator + kTextPadding, kLeastHeight);
  m.nEditHeight = std::max(nSize * kEditNumerator / kDenominator, kLeastHeight);
  m.nToolbarSplitWidth = std::max(m.nTextHeight / 2, kLeastSplitWidth);
  return m;
}

void CKTRibbonTheme::RefreshFonts() {
  // Zeroed first: should the system call fail, the menu height reads as 0 and CalcFontMetrics
  // settles on size 11, unless the font-height setting is larger.
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  const LOGFONT& menu = metrics.lfMenuFont;
  const FontMetrics m = CalcFontMetrics(menu.lfHeight, m_nFontHeight);
  const BYTE nCharSet = GetResourceManager()->GetCharSet();
  // CLEARTYPE_QUALITY is supported from Windows XP on. Earlier systems keep the quality of the
  // fonts the system reported.
  const BOOL bClearType = m_bClearTypeText && GetSystemVersion()->IsWinXPOrLater();

  LOGFONT lf{};
  lf.lfHeight = m.lLogFontHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = FALSE;
  lf.lfCharSet = nCharSet;
  lf.lfQuality = bClearType ? static_cast<BYTE>(CLEARTYPE_QUALITY) : menu.lfQuality;
  LOGFONT lfSmall = metrics.lfSmCaptionFont;
  LOGFONT lfStatus = metrics.lfStatusFont;
  if (bClearType) lfSmall.lfQuality = lfStatus.lfQuality = CLEARTYPE_QUALITY;
  // The preferred face goes to the bar and status fonts only if it is installed. Otherwise the
  // bars take the menu font's face and the status font keeps its own. The small caption font keeps
  // its system face in both cases.
  if (m_bPreferredFaceInUse && FontExists(m_strPreferredFace)) {
    lstrcpynA(lf.lfFaceName, m_strPreferredFace, LF_FACESIZE);
    lstrcpynA(lfStatus.lfFaceName, m_strPreferredFace, LF_FACESIZE);
  } else {
    lstrcpynA(lf.lfFaceName, menu.lfFaceName, LF_FACESIZE);
  }

  // SetCommandBarsFont takes a non-const pointer, so it gets a copy: lf is still needed unchanged
  // for the icon-title fonts below.
  if (m_bUseSystemFont) {
    LOGFONT lfBars = lf;
    SetCommandBarsFont(&lfBars, TRUE);
  }
  // Assigned even when the bars do not use the system font, and after the font call, so these
  // heights are the ones that remain.
  m_nTextHeight = m.nTextHeight;
  m_nEditHeight = m.nEditHeight;
  m_nToolbarSplitWidth = m.nToolbarSplitWidth;

  // The icon-title fonts keep the menu font's face.
  LOGFONT lfIcon = lf;
  lstrcpynA(lfIcon.lfFaceName, menu.lfFaceName, LF_FACESIZE);
  m_fontIconTitle.SetStandardFont(&lfIcon);
  lfIcon.lfWeight = FW_BOLD;
  m_fontIconTitleBold.SetStandardFont(&lfIcon);
  lfSmall.lfCharSet = nCharSet;
  lfStatus.lfCharSet = nCharSet;
  m_fontSmallCaption.SetStandardFont(&lfSmall);
  m_fontStatus.SetStandardFont(&lfStatus);
}

// ---- Text colours

COLORREF CKTRibbonTheme::GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                                               BOOL bPopuped, int nBarType, int nBarPosition) {
  // Results are palette indexes, not RGB values. An idle, enabled menu bar item keeps the
  // inherited colour; a hot, pressed, checked or disabled one falls through to the bar colours
  // below.
  if (nBarType == ktBarTypeMenuBar && bEnabled && IsIdle(nSelected, nPressed, nChecked, bPopuped))
    return CKTOffice2007Theme::GetRectangleTextColor(nSelected, nPressed, bEnabled, nChecked, bPopuped,
                                                     nBarType, nBarPosition);
  if (nBarType == ktBarTypePopup) return bEnabled ? ktOfficePopupText : ktOfficePopupGrayText;
  return bEnabled ? ktOfficeBarText : ktOfficeGrayText;
}

COLORREF CKTRibbonTheme::GetControlTextColor(CKTControl* pControl) {
  CKTCommandBar* pBar = pControl->GetParent();
  // The ribbon colours are for controls that sit directly on a ribbon bar, such as those in its
  // caption. A control inside a group, or on another bar, follows the Office 2007 rule.
  if (!pBar || !pBar->IsRibbonBar() || pControl->GetRibbonGroup())
    return CKTOffice2007Theme::GetControlTextColor(pControl);
  const BOOL bEnabled = pControl->GetEnabled();
  const int nType = pControl->GetType();
  // Group popups, check boxes and radio buttons count as idle whenever they are enabled, so a hot
  // or checked check box still gets the ribbon text colour. Other controls must also be neither
  // selected, pressed, checked nor open.
  const BOOL bIdle = pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonGroupControlPopup)) ||
                             nType == ktControlCheckBox || nType == ktControlRadioButton
                         ? bEnabled
                         : bEnabled && IsIdle(pControl->GetSelected(), pControl->GetPressed(),
                                              pControl->GetChecked(), pControl->GetPopuped());
  if (bIdle) {
    CKTRibbonBar* pRibbon = KTGetRibbonBar(pBar);
    // Quick access controls in the caption lie on the window's title area, so their text follows
    // the system rather than the package: black from Windows 7 on, and before that white on a
    // maximized window, otherwise black.
    if (pRibbon && pRibbon->IsQuickAccessControl(pControl) && pControl->IsInRibbonCaption()) {
      if (GetSystemVersion()->IsWin7OrLater()) return kTextBlack;
      CWnd* pSite = pBar->GetSite();
      return pSite && pSite->GetSafeHwnd() && pSite->IsZoomed() ? kTextWhite : kTextBlack;
    }
    return KTColorValue(m_clrRibbonText);
  }
  if (!bEnabled) return KTColorValue(m_clrRibbonGrayText);
  // What is left is enabled and active: hot, pressed, checked or open.
  return CKTOffice2007Theme::GetControlTextColor(pControl);
}

COLORREF CKTRibbonTheme::GetControlEditBackColor(CKTControl* pControl) {
  // The tests run from strongest to weakest: disabled or null, then selected, then the kind of
  // bar. A selected field in a popup therefore gets the selected colour, not the popup face.
  // Package colours go through KTColorValue, while palette entries are returned as bare indexes.
  if (!pControl || !pControl->GetEnabled()) return ktPaletteButtonFace;
  if (pControl->GetSelected()) return KTColorValue(m_clrEditSelected);
  CKTCommandBar* pBar = pControl->GetParent();
  if (pBar && pBar->GetType() == ktBarTypePopup) return ktOfficePopupFace;
  return KTColorValue(m_clrEditNormal);
}

// ---- The state rectangle

void CKTRibbonTheme::DrawControlEntry(CDC* pDC, CKTControl* pControl) {
  // The qualified call goes straight to the base painter, bypassing the overrides of the Office
  // classes in between.
  CKTPaintManager::DrawControlEntry(pDC, pControl);
}

void CKTRibbonTheme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled,
                                   int nChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  // A height of 32 takes the small images, 33 the large ones.
  const BOOL bSmall = rc.Height() < kLargeRectHeight;
  // Bars other than popups end here in every case: frame -1 and an absent image both leave the
  // background as it is, with no inherited rectangle.
  if (nBarType != ktBarTypePopup) {
    const int nFrame = ButtonFrame(nSelected, nPressed, bEnabled, nChecked, bPopuped);
    if (nFrame >= 0)
      DrawNamedImage(pDC, bSmall ? "TOOLBARBUTTONS22" : "TOOLBARBUTTONS50", rc, nFrame, 4, kButtonMargins,
                     FALSE);
    return;
  }
  if (nBarPosition == ktBarPopup) {
    // Checked wins over selected, so an item that is both shows the checked image alone. Its frame
    // 1 is the disabled look.
    if (nChecked) {
      DrawNamedImage(pDC, "MENUCHECKEDITEM", rc, bEnabled ? 0 : 1, 2, kCheckedItemMargins, FALSE);
      return;
    }
    if (nSelected) {
      // A disabled row gives no response to the mouse, but keyboard selection still marks it, so
      // the user can see where the selection stands.
      if (!bEnabled && !KTIsKeyboardSelected(nSelected)) return;
      LPCTSTR lpszName = bEnabled ? (bSmall ? "MENUSELECTEDITEM22" : "MENUSELECTEDITEM54")
                                  : (bSmall ? "MENUSELECTEDDISABLEDITEM22" : "MENUSELECTEDDISABLEDITEM54");
      DrawNamedImage(pDC, lpszName, rc, 0, 1, kSelectedItemMargins, FALSE);
      return;
    }
  }
  // Reached by popup-type bars at another position, and by popup items neither checked nor
  // selected. The call names the Office 2003 class and so skips the Office 2007 override.
  CKTOffice2003Theme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                    nBarPosition);
}

// ---- The popup region

HRGN CKTRibbonTheme::CreatePopupRegion(int w, int h) {
  // CombineRgn needs an existing region as its destination, hence the empty one. Right and bottom
  // edges are exclusive: for 100 by 50 the parts are row 0 from x 1 to 98, rows 1 to 48 at full
  // width, and row 49 from x 1 to 98. The caller owns the result until it hands it to a window.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  const RECT parts[] = {{1, 0, w - 1, 1}, {0, 1, w, h - 1}, {1, h - 1, w - 1, h}};
  for (const RECT& rc : parts) {
    HRGN hPart = ::CreateRectRgnIndirect(&rc);
    ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
    ::DeleteObject(hPart);
  }
  return hRgn;
}

namespace {

void SetPopupRegion(CWnd* pWnd) {
  // A window region is measured from the window's own corner, so only the width and height of the
  // screen rectangle are used. Setting it with FALSE asks for no repaint.
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  // The window owns the region once it is set.
  ::SetWindowRgn(pWnd->GetSafeHwnd(), CKTRibbonTheme::CreatePopupRegion(rc.Width(), rc.Height()), FALSE);
}

}  // namespace

void CKTRibbonTheme::SetCommandBarRegion(CKTCommandBar* pBar) {
  if (pBar && pBar->GetPosition() == ktBarPopup) SetPopupRegion(pBar);
}

// ---- The keyboard tip

void CKTRibbonTheme::DrawKeyboardTip(CDC* pDC, CKTCommandBarKeyboardTip* pTip, BOOL bSetRegion) {
  // The method has two separate jobs. With bSetRegion it only shapes the window, and pDC may be
  // null; otherwise it paints and needs a DC.
  if (!pTip || !pTip->GetSafeHwnd()) return;
  if (bSetRegion) {
    SetPopupRegion(pTip);
    return;
  }
  if (!pDC) return;
  CRect rc;
  pTip->GetClientRect(&rc);
  // Kept as a named local so that it lives until the text is drawn. The font is the one
  // RefreshFonts sets.
  CKTFontDC font(pDC, &m_fontStatus);
  GradientFill(pDC, rc, PackageColor("Window", "TooltipLight"), PackageColor("Window", "TooltipDark"), FALSE);
  // Drawn over the gradient with the colour key, so the magenta parts of the image let the
  // gradient show. Without the image a plain one-pixel border takes its place.
  if (!DrawNamedImage(pDC, "TOOLTIPFRAME", rc, 0, 1, kTipFrameMargins, TRUE)) {
    const COLORREF clrBorder = PackageColor("Window", "TooltipBorder");
    pDC->Draw3dRect(rc, clrBorder, clrBorder);
  }
  CString strText;
  pTip->GetWindowText(strText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld =
      pDC->SetTextColor(GetPaletteColor(pTip->m_bEnabled ? ktPaletteButtonText : ktPaletteGrayText));
  // DT_VCENTER works only with DT_SINGLELINE, so the two flags belong together.
  pDC->DrawText(strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}
