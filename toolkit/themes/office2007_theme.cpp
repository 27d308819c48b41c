// The Office 2007 theme: construction, the package, RefreshMetrics, the
// menu-bar text colour, the workspace and the frame painter.
//
// RefreshMetrics, in order: the Office 2003 refresh; then every colour of
// the package in the order of its sections below, each into its target
// (palette entries as standard values, so the application's own colours
// stay); last the expand bubble again from the new colours.
#include "toolkit/themes/office2007_theme.h"

#include <algorithm>

#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_theme_painters.h"

// Gives the Office 2003 theme a new look by overwriting its colours with those of a resource-image
// package and swapping in image-based painters. The constructor only connects the package; its
// colours arrive with RefreshMetrics, which SetImageHandle runs after loading and which must be
// called after SetImages for the new package to show. The drawing methods then read the stored
// colours, while bitmaps are looked up by name when needed. The frame and ribbon painters are
// built on first request and kept.
IMPLEMENT_DYNAMIC(CKTOffice2007Theme, CKTOffice2003Theme)

namespace {

// Shadows whatever the system says.
constexpr int kShadowOptions = 3;
// The colour scheme is the package's: no Luna selection.
constexpr int kNoLunaSelection = 0;
// The factor handed over with the light and dark colours of the toolbar and expand-button
// gradients; the other gradients pass kHalf.
constexpr float kToolbarFactor = 0.75f;
constexpr float kHalf = 0.5f;
// The values the theme forces after reading the package.
constexpr COLORREF kPopupFace = RGB(0xF6, 0xF6, 0xF6);
constexpr COLORREF kGrayText = RGB(0x8D, 0x8D, 0x8D);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kPaletteWindowFrame = 54;

}  // namespace

// The base class has already made its own gallery, slider and progress painters, so each is
// deleted before its pointer is replaced. The new painters get this theme as their owner and are
// created before the package pointer is set.
CKTOffice2007Theme::CKTOffice2007Theme() {
  if (m_pShadowManager) m_pShadowManager->SetShadowOptions(kShadowOptions);
  m_nLunaSelection = kNoLunaSelection;
  m_bStatusBarVisualStyles = TRUE;
  m_bTextBesideIconSpacing = TRUE;
  delete m_pGalleryPaintManager;
  m_pGalleryPaintManager = new CKTControlGalleryOffice2007Theme(this);
  delete m_pSliderPaintManager;
  m_pSliderPaintManager = new CKTSliderOffice2007Theme(this);
  delete m_pProgressPaintManager;
  m_pProgressPaintManager = new CKTProgressOffice2007Theme(this);
  m_pImages = GetResourceImages();
}

CKTOffice2007Theme::~CKTOffice2007Theme() {
  // The images object is emptied but not deleted, since the theme does not own it. An object
  // passed to SetImages must therefore outlive the theme, and emptying it affects its other users
  // too.
  if (m_pImages) m_pImages->RemoveAll();
}

// Without an images object nothing is loaded, but the metrics are still refreshed.
void CKTOffice2007Theme::SetImageHandle(HMODULE hModule, LPCTSTR lpszIniFileName) {
  if (m_pImages) m_pImages->SetHandle(hModule, lpszIniFileName, FALSE);
  RefreshMetrics();
}

CKTResourceImage* CKTOffice2007Theme::GetImage(LPCTSTR lpszName) const {
  return m_pImages ? m_pImages->LoadImage(lpszName) : nullptr;
}

// ---- RefreshMetrics

void CKTOffice2007Theme::RefreshMetrics() {
  // The base refresh has to come first: it fills members that the package colours below replace,
  // and run later it would put the Office 2003 look back.
  CKTOffice2003Theme::RefreshMetrics();
  // A missing package gives the same -1 as a missing key. That value is written to the target as
  // well, so an absent key does not fall back to the colour the base refresh left there.
  auto color = [this](LPCTSTR lpszSection, LPCTSTR lpszKey) {
    return m_pImages ? m_pImages->GetImageColor(lpszSection, lpszKey, (COLORREF)-1) : (COLORREF)-1;
  };
  auto gradient = [&color](CKTPaintManagerColorGradient& target, LPCTSTR lpszSection, LPCTSTR lpszLight,
                           LPCTSTR lpszDark, float fFactor) {
    target.SetStandardValue(color(lpszSection, lpszLight), color(lpszSection, lpszDark), fFactor);
  };
  auto palette = [this](int nIndex, COLORREF clr) { m_palette[nIndex].SetStandardValue(clr); };

  // The status bar.
  m_clrStatusText = color("StatusBar", "StatusBarText");
  m_clrStatusBarShadow = color("StatusBar", "StatusBarShadow");
  gradient(m_statusBarUpperGradient, "StatusBar", "StatusBarFaceTopLight", "StatusBarFaceTopDark", kHalf);
  gradient(m_statusBarLowerGradient, "StatusBar", "StatusBarFaceBottomLight", "StatusBarFaceBottomDark", kHalf);

  // Toolbars, popups and the menu bar.
  m_dockBarGradient.SetStandardColor(color("Toolbar", "DockBarFace"));
  gradient(m_toolBarGradient, "Toolbar", "ToolbarFaceLight", "ToolbarFaceDark", kToolbarFactor);
  m_toolBarShadowColor.SetStandardValue(color("Toolbar", "ToolbarFaceShadow"));
  gradient(m_expandButtonGradient, "Toolbar", "ControlToolbarExpandLight", "ControlToolbarExpandDark", kToolbarFactor);
  gradient(m_poppedGradient, "Toolbar", "ControlHighlightPopupedLight", "ControlHighlightPopupedDark", kHalf);
  gradient(m_iconColumnGradient, "Toolbar", "MenuPopupGripperLight", "MenuPopupGripperDark", kHalf);
  gradient(m_expandedColumnGradient, "Toolbar", "MenuPopupExpandedGripperLight", "MenuPopupExpandedGripperDark",
           kHalf);
  // A copy, not a second lookup, so it must follow the line that fills the popped gradient.
  m_expandGlyphGradient = m_poppedGradient;
  if (m_pShadowManager) m_pShadowManager->SetShadowColor(kBlack);
  m_tearOffColor.SetStandardValue(color("Toolbar", "MenuPopupTearOffGripper"));
  m_clrMenuBarText = color("Toolbar", "MenuBarText");
  palette(ktOfficePopupFace, kPopupFace);
  palette(ktOfficePopupFrame, color("Toolbar", "MenuPopupBorder"));
  palette(ktOfficeGripper, color("Toolbar", "ToolbarGripper"));
  // These text entries are black and the next three grey whatever the package holds; its INI text
  // has no say in them.
  for (int nIndex : {ktOfficePopupText, ktOfficeHotText, ktOfficeBarText}) palette(nIndex, kBlack);
  for (int nIndex : {ktOfficeGrayText, ktOfficeDisabledCheckedFrame, ktOfficePopupGrayText})
    palette(nIndex, kGrayText);
  palette(kPaletteWindowFrame, color("Window", "WindowFrame"));
  m_clrFloatingCaption.SetStandardValue(color("Toolbar", "FloatingBarGripper"));
  m_clrFloatingCaptionText.SetStandardValue(color("Toolbar", "FloatingBarGripperText"));
  palette(ktOfficeFloatingFrame, color("Toolbar", "FloatingBarBorder"));
  palette(ktPaletteAppWorkspace, color("Workspace", "AppWorkspace"));
  palette(ktOfficeMixedFill, color("Window", "ButtonFace"));
  // Takes its colour from the toolbar shadow member, not from the package, so that member must
  // already have been set above.
  palette(ktOfficeMarkFrame, m_toolBarShadowColor);
  palette(ktOfficeBarFace, color("Toolbar", "ToolbarFace"));
  palette(ktOfficeSeparator, color("Toolbar", "ToolbarSeparator"));
  palette(ktOfficeDisabledGlyph, color("Toolbar", "ControlDisabledIcon"));
  m_clrWorkspaceTop = color("Workspace", "WorkspaceClientTop");
  m_clrWorkspaceMiddle = color("Workspace", "WorkspaceClientMiddle");
  m_clrWorkspaceBottom = color("Workspace", "WorkspaceClientBottom");

  // Highlights.
  palette(ktOfficeHotFill, color("Window", "HighlightSelected"));
  palette(ktOfficeHotFrame, color("Window", "HighlightSelectedBorder"));
  palette(ktOfficePushedFill, color("Window", "HighlightPressed"));
  palette(ktOfficePushedFrame, color("Window", "HighlightPressedBorder"));
  palette(ktOfficeCheckedFill, color("Window", "HighlightChecked"));
  palette(ktOfficeCheckedFrame, color("Window", "HighlightCheckedBorder"));
  palette(ktOfficePushedText, kBlack);
  // Set at each refresh, so no other value left by the base refresh survives.
  m_bLunaColors = TRUE;
  gradient(m_hotGradient, "Window", "HighlightSelectedLight", "HighlightSelectedDark", kHalf);
  gradient(m_checkedGradient, "Window", "HighlightCheckedLight", "HighlightCheckedDark", kHalf);
  gradient(m_pushedGradient, "Window", "HighlightPressedLight", "HighlightPressedDark", kHalf);
  palette(ktOfficeLabelFace, color("Toolbar", "ControlLabel"));
  palette(ktOfficePopupFieldFrame, color("Toolbar", "ControlEditBorder"));
  gradient(m_clrDisabledIconPair, "Toolbar", "ControlDisabledIconLight", "ControlDisabledIconDark", kHalf);

  // The message bar.
  gradient(m_messageBarGradient, "MessageBar", "MessageBarLight", "MessageBarDark", kHalf);
  m_clrMessageBarFrame = color("MessageBar", "MessageBarFrame");
  m_clrMessageBarText = color("MessageBar", "MessageBarText");
  m_clrMessageBarFace = color("MessageBar", "MessageBar");

  RebuildExpandGlyph();
}

// ---- Overrides

COLORREF CKTOffice2007Theme::GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                                                   BOOL bPopuped, int nBarType, int nBarPosition) {
  // Only a control with no state at all gets the package's colour; being hot, pressed, checked,
  // open as a popup or disabled is enough to leave it. The call below names CKTOfficeTheme
  // directly and so passes over any rule of the Office 2003 theme.
  if (bEnabled && !nSelected && !nPressed && !nChecked && !bPopuped && nBarType == ktBarTypeMenuBar)
    return m_clrMenuBarText;
  return CKTOfficeTheme::GetRectangleTextColor(nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                               nBarPosition);
}

CKTFramePaintManager* CKTOffice2007Theme::GetFramePaintManager() {
  if (!m_pFramePaintManager) {
    // The pointer is stored before RefreshMetrics runs, so a request for the painter made during
    // the refresh gets this same object and does not build a second one.
    m_pFramePaintManager = new CKTFramePaintManager(this);
    m_pFramePaintManager->RefreshMetrics();
  }
  return m_pFramePaintManager;
}

CCmdTarget* CKTOffice2007Theme::GetRibbonPaintManager() {
  if (!m_pRibbonPaintManager) {
    // The local keeps the concrete type for the RefreshMetrics call, while the member serves the
    // CCmdTarget return type.
    CKTRibbonPaintManager* pPainter = new CKTRibbonPaintManager(this);
    m_pRibbonPaintManager = pPainter;
    pPainter->RefreshMetrics();
  }
  return m_pRibbonPaintManager;
}

// Paints the strip, then the two gradients, under a clip that leaves out rcExclude, so the window
// area there is not painted over. The clip is set and removed even when the image is missing and
// nothing is drawn.
void CKTOffice2007Theme::FillWorkspace(CDC* pDC, CRect rcClient, CRect rcExclude) {
  CRgn rgnClip;
  rgnClip.CreateRectRgnIndirect(rcClient);
  pDC->SelectClipRgn(&rgnClip);
  pDC->ExcludeClipRect(rcExclude);
  if (CKTResourceImage* pImage = GetImage("WORKSPACETOPLEFT")) {
    const CRect rcSrc = pImage->GetSource(0, 1);
    const int w = rcSrc.Width(), h = rcSrc.Height();
    const int nTop = rcClient.top + h;
    // The target is never narrower than the image, so a small client area cuts the strip off
    // instead of squeezing it: an image 300 wide over a client 200 wide is drawn 300 wide and
    // clipped. In a wider client, the left margin of w - 1 leaves only the last source column to
    // fill the extra width.
    pImage->DrawImage(pDC, CRect(rcClient.left, rcClient.top, rcClient.left + std::max(w, rcClient.Width()), nTop),
                      rcSrc, CRect(w - 1, 0, 0, 0));
    // The upper gradient gets two thirds of what lies below the strip. For a client from 0 to 700
    // and a strip of 100 that is 600 * 2 / 3 = 400, so the upper part runs from 100 to 500 and the
    // lower from 500 to 700. Both use the middle colour where they meet, so no seam shows.
    const int nUpper = (rcClient.bottom - nTop) * 2 / 3;
    CKTDrawHelpers* pHelpers = GetDrawHelpers();
    const CRect rcUpper(rcClient.left, nTop, rcClient.right, nTop + nUpper);
    const CRect rcLower(rcClient.left, nTop + nUpper, rcClient.right, rcClient.bottom);
    pHelpers->GradientFill(pDC, rcUpper, m_clrWorkspaceTop, m_clrWorkspaceMiddle, FALSE);
    pHelpers->GradientFill(pDC, rcLower, m_clrWorkspaceMiddle, m_clrWorkspaceBottom, FALSE);
  }
  // This removes clipping altogether; a clip region the caller had selected before the call is not
  // put back.
  pDC->SelectClipRgn(nullptr);
}
