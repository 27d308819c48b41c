// Compiled alone: file-local names it shares with another file of its folder.
// The Office 2003 set (the system colour scheme's colours, or the toolkit's accent
// colours without them) and the Office 2007 pair, which read the loaded
// resource images and otherwise take the 2003 blue values.
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

// Chooses the colours of the Office-style tab sets and paints their tabs and navigate buttons.
// Each refresh runs its parent's first and lays its own values on top: the 2003 set picks a column
// of the scheme table or the toolkit's accents, the 2007 set replaces most of that with image
// colours or the blue column, and the Access set changes a few of those again. m_bLunaTheme
// records which kind of colours is in force, and the 2003 navigate buttons read it to choose
// between gradients and flat fills.
COLORREF Sys(int n) { return ToolkitColor((UINT)n); }

const COLORREF kWhite = RGB(255, 255, 255);
// The face of a hot and pressed button in the scheme colours, top to bottom.
const COLORREF kPressedLight = RGB(254, 142, 75), kPressedDark = RGB(255, 207, 139);
// The face of a hot or a pressed button, top to bottom.
const COLORREF kHotLight = RGB(255, 242, 200), kHotDark = RGB(255, 212, 151);

// One column of the scheme table.
struct SchemeColors {
  COLORREF frameBorder;       // and the selected tab border
  COLORREF darkShadow;        // and the tab border
  COLORREF buttonShadow;      // and the inner highlight
  COLORREF stateButtonFace;
  COLORREF buttonBorder;      // and the state-button border
  // These are the first and second ends of the header gradient, whatever their names suggest: in
  // all three tables the second colour is the lighter one. headerLight also equals header2Dark in
  // each.
  COLORREF headerLight, headerDark;
  COLORREF header2Light, header2Dark;
  COLORREF normalFace;
  COLORREF selectedFace;
  COLORREF hotFace;
};

// The values are matched to SchemeColors by position, so a field added or moved there has to be
// added or moved in all three tables. The tenth value, RGB(162, 192, 246), is normalFace here.
const SchemeColors kBlue = {RGB(59, 97, 156),   RGB(0, 53, 154),    RGB(117, 166, 241), RGB(255, 192, 111),
                            RGB(0, 0, 128),     RGB(196, 218, 250), RGB(252, 253, 254), RGB(158, 190, 245),
                            RGB(196, 218, 250), RGB(162, 192, 246), RGB(255, 194, 115), RGB(255, 240, 201)};
const SchemeColors kOlive = {RGB(96, 128, 88),   RGB(96, 119, 107),  RGB(176, 194, 140), RGB(255, 192, 111),
                             RGB(63, 93, 56),    RGB(242, 241, 228), RGB(252, 254, 254), RGB(217, 217, 167),
                             RGB(242, 241, 228), RGB(208, 222, 170), RGB(255, 194, 115), RGB(255, 240, 199)};
const SchemeColors kSilver = {RGB(124, 124, 148), RGB(118, 116, 146), RGB(186, 185, 206), RGB(255, 192, 111),
                              RGB(75, 75, 111),   RGB(243, 243, 247), RGB(252, 254, 254), RGB(215, 215, 229),
                              RGB(243, 243, 247), RGB(217, 217, 230), RGB(255, 194, 115), RGB(255, 238, 194)};

// The 2003 set checks the scheme's range before calling, so the default case serves the known
// schemes without a column of their own.
const SchemeColors& SchemeTable(int nScheme) {
  switch (nScheme) {
    case CKTColorManager::ThemeLunaOlive:
      return kOlive;
    case CKTColorManager::ThemeLunaSilver:
      return kSilver;
    default:
      return kBlue;  // blue, royale and aero
  }
}

// The pointer is tested before IsValid() is called on it, so this also answers for images that do
// not exist.
BOOL ResourceImagesLoaded() { return GetResourceImages() && GetResourceImages()->IsValid(); }

// Dereferences the images without a test, so callers check ResourceImagesLoaded() first.
COLORREF ImageColor(LPCTSTR lpszSection, LPCTSTR lpszKey) {
  return GetResourceImages()->GetImageColor(lpszSection, lpszKey);
}

void FrameIn(CDC* pDC, const CRect& rc, COLORREF clr) { kttabs::FrameRect(pDC, rc, clr); }

}  // namespace

// ---- Office 2003 ----

void CKTTabPaintManager::CColorSetOffice2003::RefreshMetrics() {
  // The accent colours below are assigned first as a fallback, and a recognised scheme then
  // overwrites many of them.
  CColorSetDefault::RefreshMetrics();
  m_clrHeaderFace.SetStandardValue(Sys(ktSysButtonFace),
                                   CKTColorManager::BlendColors(Sys(ktSysButtonFace), Sys(ktSysWindow), 205));
  m_clrStateButtonFace.SetStandardValue(Sys(ktToolkitAccentFace), Sys(ktToolkitAccentFace));
  m_clrStateButtonBorder.SetStandardValue(Sys(ktToolkitAccentBorder), Sys(ktToolkitAccentBorder));
  m_clrHotFace = Sys(ktToolkitAccentFace);
  m_clrPressedFace = Sys(ktToolkitPressedFace);
  m_clrHotText = Sys(ktSysButtonText);
  m_clrHeaderFace2.CopyFrom(m_clrHeaderFace);
  // Cleared on each refresh, so that leaving a recognised scheme brings back the flat accent
  // buttons.
  m_bLunaTheme = FALSE;

  if (!m_pPaintManager->IsLunaColorsDisabled()) {
    int nScheme = GetColorManager()->GetCurrentSystemTheme();
    // The range test relies on the known schemes being numbered without gaps from ThemeLunaBlue to
    // ThemeAero. Outside it only the selected face changes; with scheme colours disabled even that
    // keeps the default set's value.
    if (nScheme < CKTColorManager::ThemeLunaBlue || nScheme > CKTColorManager::ThemeAero) {
      m_clrSelectedFace = Sys(ktToolkitAccentFace);
    } else {
      const SchemeColors& s = SchemeTable(nScheme);
      m_clrFrameBorder = s.frameBorder;
      m_clrSelectedTabBorder = s.frameBorder;
      m_clrDarkShadow = s.darkShadow;
      m_clrTabBorder = s.darkShadow;
      m_clrButtonShadow = s.buttonShadow;
      m_clrInnerHighlight = s.buttonShadow;
      m_clrInnerSecondLine = kWhite;
      m_clrStateButtonFace.SetStandardValue(s.stateButtonFace, s.stateButtonFace);
      m_clrStateButtonBorder.SetStandardValue(s.buttonBorder, s.buttonBorder);
      // Assigned only in this branch, which is enough because FillNavigateButton reads it only
      // when m_bLunaTheme is set.
      m_clrButtonBorder = s.buttonBorder;
      m_clrHeaderFace.SetStandardValue(s.headerLight, s.headerDark);
      m_clrHeaderFace2.SetStandardValue(s.header2Light, s.header2Dark);
      m_clrNormalFace = s.normalFace;
      m_clrSelectedFace = s.selectedFace;
      m_clrHotFace = s.hotFace;
      m_bLunaTheme = TRUE;
      // The pressed face is the same in all schemes and matches the top of the hot and pressed
      // button gradient.
      m_clrPressedFace = kPressedLight;
    }
  }
  // This runs after the scheme branch because it copies the frame border chosen there. The first
  // three entries take that colour and the last three are none, for selected and other tabs alike.
  for (int i = 0; i < 6; ++i) {
    COLORREF clr = i < 3 ? (COLORREF)m_clrFrameBorder : KT_COLOR_NONE;
    m_sheetSelected[i] = clr;
    m_sheetOther[i] = clr;
  }
  // State buttons sit on the plain system face, so this must come after the scheme's header
  // gradients in order to replace them.
  if (Appearance() == ktTabAppearanceStateButtons) {
    m_clrHeaderFace.SetStandardColor(Sys(ktSysButtonFace));
    m_clrHeaderFace2.SetStandardColor(Sys(ktSysButtonFace));
  }
}

COLORREF CKTTabPaintManager::CColorSetOffice2003::FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // Pressed wins over hot, and both win over GetItemColor(), so individual item colours show only
  // on tabs that are neither.
  COLORREF clr = pManager->GetPressedItem() == pItem       ? (COLORREF)m_clrPressedFace
                 : pManager->GetHighlightedItem() == pItem ? (COLORREF)m_clrHotFace
                                                           : GetItemColor(pItem);
  // The blend runs from a mix with white to the full colour. FillGradient swaps the ends for
  // bottom and right strips, so the full colour stays next to the client.
  FillGradient(pDC, rc, CKTColorManager::BlendColors(clr, kWhite, 300), clr, Position());
  return clr;
}

void CKTTabPaintManager::CColorSetOffice2003::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                                 CRect& rc) {
  // The glyph colour changes only on the flat accent faces; on the scheme gradients, and on
  // disabled or idle buttons, it stays the system text colour.
  COLORREF clrGlyph = Sys(ktSysButtonText);
  if (pButton->IsEnabled()) {
    BOOL bHot = pButton->GetOwner()->GetHighlightedButton() == pButton;
    BOOL bPressed = pButton->IsPressed();
    // Hot and pressed together get the strong face, while either one alone gets the weaker one. A
    // button held down with the mouse moved away therefore looks like a hot one.
    if (bHot && bPressed) {
      if (m_bLunaTheme) {
        GetDrawHelpers()->GradientFill(pDC, rc, kPressedLight, kPressedDark, FALSE);
        FrameIn(pDC, rc, m_clrButtonBorder);
      } else {
        pDC->FillSolidRect(rc, Sys(ktToolkitPressedFace));
        FrameIn(pDC, rc, Sys(ktToolkitPressedBorder));
        clrGlyph = Sys(ktToolkitPressedGlyph);
      }
    } else if (bHot || bPressed) {
      if (m_bLunaTheme) {
        GetDrawHelpers()->GradientFill(pDC, rc, kHotLight, kHotDark, FALSE);
        FrameIn(pDC, rc, m_clrButtonBorder);
      } else {
        pDC->FillSolidRect(rc, Sys(ktToolkitHotFace));
        FrameIn(pDC, rc, Sys(ktToolkitHotBorder));
        clrGlyph = Sys(ktToolkitHotGlyph);
      }
    }
  }
  pDC->SetTextColor(clrGlyph);
}

// ---- Office 2007 ----

void CKTTabPaintManager::CColorSetOffice2007::RefreshMetrics() {
  // Fields that the image branch does not touch, such as the pressed face and the state-button
  // colours, keep what the 2003 refresh gave them.
  CColorSetOffice2003::RefreshMetrics();
  if (ResourceImagesLoaded()) {
    m_clrFrameBorder = ImageColor("TabManager", "FrameBorder");
    m_clrSelectedTabBorder = (COLORREF)m_clrFrameBorder;
    m_clrDarkShadow = ImageColor("TabManager", "DarkShadow");
    m_clrTabBorder = (COLORREF)m_clrDarkShadow;
    m_clrButtonShadow = ImageColor("TabManager", "LightShadow");
    m_clrInnerHighlight = (COLORREF)m_clrButtonShadow;
    m_clrInnerSecondLine = kWhite;
    COLORREF clrHeader = ImageColor("Ribbon", "RibbonFace");
    m_clrHeaderFace.SetStandardColor(clrHeader);
    m_clrHeaderFace2.SetStandardColor(clrHeader);
    m_clrNormalFace = ImageColor("Window", "ButtonFace");
    m_clrSelectedFace = ImageColor("Window", "HighlightChecked");
    m_clrHotFace = ImageColor("Window", "HighlightSelected");
    m_clrButtonBorder = ImageColor("Window", "WindowFrame");
    m_clrHotText = ImageColor("Ribbon", "TabNormalText");
    // Normal and hot captions share one image colour, so hovering changes the tab's face but not
    // its text.
    m_clrNormalText = (COLORREF)m_clrHotText;
    m_clrSelectedText = ImageColor("Ribbon", "TabSelectedText");
  } else {
    // Without images the blue column is used whatever the current scheme is, and even when scheme
    // colours are disabled.
    const SchemeColors& s = kBlue;
    m_clrFrameBorder = s.frameBorder;
    m_clrSelectedTabBorder = s.frameBorder;
    m_clrDarkShadow = s.darkShadow;
    m_clrTabBorder = s.darkShadow;
    m_clrButtonShadow = s.buttonShadow;
    m_clrInnerHighlight = s.buttonShadow;
    m_clrInnerSecondLine = kWhite;
    m_clrStateButtonFace.SetStandardValue(s.stateButtonFace, s.stateButtonFace);
    m_clrStateButtonBorder.SetStandardValue(s.buttonBorder, s.buttonBorder);
    m_clrButtonBorder = s.buttonBorder;
    m_clrHeaderFace.SetStandardValue(s.headerLight, s.headerDark);
    m_clrHeaderFace2.SetStandardValue(s.header2Light, s.header2Dark);
    m_clrNormalFace = s.normalFace;
    m_clrSelectedFace = s.selectedFace;
    m_clrHotFace = s.hotFace;
    // The 2003 refresh may have put its scheme constant here, so the toolkit's pressed colour is
    // set again.
    m_clrPressedFace = Sys(ktToolkitPressedFace);
    m_clrHotText = Sys(ktSysButtonText);
  }
  // Set in both cases, overriding the 2003 result; m_clrButtonBorder has a value by now whichever
  // branch ran.
  m_bLunaTheme = TRUE;
  // Taken once the normal text colour is final; the Access set later gives the two different
  // values.
  m_clrStripButtonGlyph = (COLORREF)m_clrNormalText;
}

void CKTTabPaintManager::CColorSetOffice2007::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                                 CRect& rc) {
  // The fallback goes straight to the default set's 3-D frames and bypasses the 2003 gradients.
  if (!ResourceImagesLoaded()) {
    CColorSetDefault::FillNavigateButton(pDC, pButton, rc);
    return;
  }
  // A button that belongs to a tab uses the system text colour, while one that belongs to the
  // strip uses a glyph colour chosen to suit the header.
  COLORREF clrGlyph = pButton->GetItem() ? Sys(ktSysButtonText) : (COLORREF)m_clrStripButtonGlyph;
  BOOL bHot = pButton->GetOwner()->GetHighlightedButton() == pButton;
  if (pButton->IsEnabled() && (bHot || pButton->IsPressed())) {
    // If the image cannot be loaded, the button gets no face and keeps the glyph colour chosen
    // above; black is used only on top of the drawn image.
    if (CKTResourceImage* pImage = GetResourceImages()->LoadImage("TOOLBARBUTTONS22")) {
      // Picture 1 is taken for a pressed button and picture 0 for a merely hot one, so pressed
      // wins when both apply.
      pImage->DrawImage(pDC, rc, pImage->GetSource(pButton->IsPressed() ? 1 : 0, 4), CRect(8, 8, 8, 8));
      clrGlyph = RGB(0, 0, 0);
    }
  }
  pDC->SetTextColor(clrGlyph);
}

void CKTTabPaintManager::CColorSetOffice2007Access::RefreshMetrics() {
  CColorSetOffice2007::RefreshMetrics();
  // Without images the blue values from the 2007 refresh stay as they are.
  if (!ResourceImagesLoaded()) return;
  const COLORREF kBlack = RGB(0, 0, 0);
  m_clrNormalText = kBlack;
  m_clrSelectedText = kBlack;
  m_clrHotText = kBlack;
  // Only the frame takes the Access border; the selected tab's border keeps the colour the 2007
  // refresh gave it.
  m_clrFrameBorder = ImageColor("TabManager", "AccessBorder");
  COLORREF clrHeader = ImageColor("TabManager", "AccessHeader");
  m_clrHeaderFace.SetStandardColor(clrHeader);
  m_clrHeaderFace2.SetStandardColor(clrHeader);
  // Captions have just become black, but the strip's glyphs keep the ribbon text colour because
  // they are drawn on the header and not on a tab.
  m_clrStripButtonGlyph = ImageColor("Ribbon", "TabNormalText");
}
