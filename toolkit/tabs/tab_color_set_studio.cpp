// The Visual Studio 2005, 2008 and 2010 sets. The 2005 and 2008 sets look
// like Office 2003 while the scheme colours are in use, and carry colours of
// their own otherwise; the 2010 set has its dark blue colours throughout.
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

// Fills the colour fields of three tab colour sets and paints tab faces and strip buttons with
// them. RefreshMetrics() must run before any drawing: it stores the colours in members, and the
// painting methods read those members, so a changed theme or system colour shows after the next
// refresh. The 2005 and 2008 sets first let a base set fill the fields and then replace some by
// the current system theme. FillPropertyButton() paints one tab's face and returns a colour to its
// caller, which need not be the colour painted.
COLORREF Sys(int n) { return ToolkitColor((UINT)n); }

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

// ---- Visual Studio 2005 ----

void CKTTabPaintManager::CColorSetVisualStudio2005::RefreshMetrics() {
  // Reset ahead of the branch below, so that a TRUE left by an earlier refresh does not survive
  // the early return.
  m_bGradientButton = FALSE;
  if (!m_pPaintManager->IsLunaColorsDisabled()) {
    CColorSetOffice2003::RefreshMetrics();
    return;
  }
  // The base refresh has to come before the assignments below; run later, it could overwrite them.
  CColorSetDefault::RefreshMetrics();
  m_clrSelectedFace = Sys(ktSysWindow);
  m_clrSelectedText = Sys(ktSysWindowText);
  m_bLunaTheme = FALSE;
  m_clrHotFace = Sys(ktToolkitAccentFace);
  m_clrPressedFace = Sys(ktToolkitPressedFace);
  m_clrHotText = Sys(ktSysButtonText);
  // A theme matching neither branch keeps the header colour of the default set and a solid tab
  // face. Silver also replaces the normal face, which blue and olive leave alone.
  int nScheme = GetColorManager()->GetCurrentSystemTheme();
  if (nScheme == CKTColorManager::ThemeLunaBlue || nScheme == CKTColorManager::ThemeLunaOlive) {
    m_clrHeaderFace.SetStandardColor(RGB(228, 226, 213));
    m_bGradientButton = TRUE;
  } else if (nScheme == CKTColorManager::ThemeLunaSilver) {
    m_clrNormalFace = RGB(245, 245, 248);
    m_clrHeaderFace.SetStandardColor(RGB(238, 238, 238));
    m_bGradientButton = TRUE;
  }
  m_clrSelectedTabBorder = Sys(ktToolkitStudioBorder);
  m_clrFrameBorder = Sys(ktToolkitStudioBorder);
  // Copied after the theme branches, so that the second header colour follows whichever header
  // colour was chosen above.
  m_clrHeaderFace2.CopyFrom(m_clrHeaderFace);
}

COLORREF CKTTabPaintManager::CColorSetVisualStudio2005::FillPropertyButton(CDC* pDC, CRect rc,
                                                                           CKTTabManagerItem* pItem) {
  // The highlighted tab takes the hot face even if it is also the selected one; the 2008 set
  // decides this differently.
  COLORREF clr = pItem->GetTabManager()->GetHighlightedItem() == pItem ? (COLORREF)m_clrHotFace : GetItemColor(pItem);
  if (m_bGradientButton)
    FillGradient(pDC, rc, CKTColorManager::BlendColors(clr, kWhite, 300), clr, Position());
  else
    kttabs::FillSolid(pDC, rc, clr);
  // The plain face colour is returned even when a gradient was painted.
  return clr;
}

// ---- Visual Studio 2008 ----

void CKTTabPaintManager::CColorSetVisualStudio2008::RefreshMetrics() {
  m_bGradientButton = FALSE;
  if (!m_pPaintManager->IsLunaColorsDisabled()) {
    CColorSetOffice2003::RefreshMetrics();
    return;
  }
  CColorSetDefault::RefreshMetrics();
  m_clrSelectedText = Sys(ktSysWindowText);
  m_bLunaTheme = FALSE;
  m_clrPressedFace = Sys(ktToolkitPressedFace);
  m_clrHotText = Sys(ktSysButtonText);
  m_clrSelectedTabBorder = Sys(ktToolkitStudioBorder);
  m_clrFrameBorder = Sys(ktToolkitStudioBorder);
  m_clrSelectedFace = Sys(ktSysButtonFace);
  m_clrHotFace = Sys(ktSysWindow);
  m_clrNormalFace = Sys(ktSysButtonFace);
  // These system colours are what remains for a theme without a column below. The header face has
  // no column entry, so it stays the button face in all themes.
  m_clrHeaderFace.SetStandardColor(Sys(ktSysButtonFace));

  // One row of theme colours, laid over the system colours set above. KT_COLOR_NONE in normalFace
  // keeps the button face; of the four rows, the Aero one replaces it.
  struct Column {
    COLORREF selectedFace, hotFace, frameBorder, normalFace;  // normal face -1: unchanged
  };
  static const Column kBlueColumn = {RGB(193, 210, 238), RGB(167, 191, 227), RGB(152, 181, 226), KT_COLOR_NONE};
  static const Column kOliveColumn = {RGB(182, 198, 141), RGB(175, 175, 142), RGB(147, 160, 112), KT_COLOR_NONE};
  static const Column kSilverColumn = {RGB(225, 226, 236), RGB(255, 201, 128), RGB(147, 145, 176), KT_COLOR_NONE};
  static const Column kAeroColumn = {RGB(210, 230, 250), RGB(129, 208, 241), RGB(105, 161, 191), RGB(152, 180, 210)};
  // Stays null for a theme that the switch does not list, and then no row is applied.
  const Column* pColumn = nullptr;
  switch (GetColorManager()->GetCurrentSystemTheme()) {
    case CKTColorManager::ThemeLunaBlue:
    case CKTColorManager::ThemeRoyale:
      pColumn = &kBlueColumn;
      break;
    case CKTColorManager::ThemeLunaOlive:
      pColumn = &kOliveColumn;
      break;
    case CKTColorManager::ThemeLunaSilver:
      pColumn = &kSilverColumn;
      break;
    case CKTColorManager::ThemeAero:
      pColumn = &kAeroColumn;
      break;
    default:
      break;
  }
  if (pColumn) {
    m_clrSelectedFace = pColumn->selectedFace;
    m_clrHotFace = pColumn->hotFace;
    m_clrFrameBorder = pColumn->frameBorder;
    if (pColumn->normalFace != KT_COLOR_NONE) m_clrNormalFace = pColumn->normalFace;
  }
  // Set for all themes on this path, whereas the 2005 set turns it on for the Luna themes alone.
  m_bGradientButton = TRUE;
  // Read back after the row was applied, so that tab and frame borders agree: olive gives RGB(147,
  // 160, 112) for both, and a theme without a row gives the studio border colour for both.
  m_clrSelectedTabBorder = (COLORREF)m_clrFrameBorder;
  m_clrHeaderFace2.CopyFrom(m_clrHeaderFace);
}

COLORREF CKTTabPaintManager::CColorSetVisualStudio2008::FillPropertyButton(CDC* pDC, CRect rc,
                                                                           CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  BOOL bSelected = pManager->GetSelectedItem() == pItem;
  // The selected tab keeps its item colour under the cursor; the hot face is for highlighted tabs
  // that are not selected.
  COLORREF clr = (pManager->GetHighlightedItem() == pItem && !bSelected) ? (COLORREF)m_clrHotFace : GetItemColor(pItem);
  // The selected tab gets the gradient even with m_bGradientButton off, which sets it apart from
  // solid neighbours.
  if (bSelected || m_bGradientButton)
    FillGradient(pDC, rc, RGB(253, 253, 253), clr, Position());
  else
    kttabs::FillSolid(pDC, rc, clr);
  return clr;
}

// ---- Visual Studio 2010 ----

void CKTTabPaintManager::CColorSetVisualStudio2010::RefreshMetrics() {
  // Starts from the root set and does not ask IsLunaColorsDisabled(), so the colours below hold in
  // both modes.
  CColorSet::RefreshMetrics();
  // In this set the flag means Vista or later, not a Luna theme. It picks the faces further down
  // and decides in FillPropertyButton() between a gradient and a solid selected tab.
  m_bLunaTheme = GetSystemVersion()->IsVistaOrLater();
  m_clrInactiveText = RGB(206, 212, 221);
  m_clrDisabledText = RGB(206, 212, 221);
  m_nStyleVersion = 1;
  m_clrSelectedText = kBlack;
  m_clrHotText = kWhite;
  m_clrNormalText = kWhite;
  m_clrNormalFace = RGB(74, 93, 128);
  m_clrSelectedFace = RGB(255, 232, 166);
  m_clrHotFace = RGB(95, 107, 117);
  m_clrPressedFace = RGB(255, 232, 166);
  m_clrHeaderFace.SetStandardColor(RGB(41, 56, 82));
  m_clrHeaderFace2.SetStandardColor(RGB(41, 56, 82));
  m_clrButtonBorder.SetCustomValue(RGB(229, 195, 101));
  m_clrSelectedTabBorder = RGB(47, 65, 95);
  m_clrFrameBorder = RGB(47, 65, 95);
  m_clrInnerHighlight = RGB(41, 58, 86);
  m_clrInnerSecondLine = RGB(41, 58, 86);
  m_clrTabBorder = RGB(155, 167, 183);
  // Before Vista three faces are replaced, so this must follow the assignments above. The selected
  // face, for example, goes from RGB(255, 232, 166) to RGB(255, 243, 206).
  if (!m_bLunaTheme) {
    m_clrHotFace = RGB(74, 93, 115);
    m_clrNormalFace = RGB(57, 81, 115);
    m_clrSelectedFace = RGB(255, 243, 206);
  }
  // Comes last so that white wins over both selected faces above; the pressed face is not
  // affected.
  if (m_bWhiteSelected) m_clrSelectedFace = kWhite;
}

void CKTTabPaintManager::CColorSetVisualStudio2010::SetTextColor(CDC* pDC, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // The order of the tests is the rule: disabled beats selected, and selected beats highlighted. A
  // selected tab under the cursor is therefore written in black, not in the white of a hot tab.
  COLORREF clr = !pItem->IsEnabled()                         ? (COLORREF)m_clrDisabledText
                 : pManager->GetSelectedItem() == pItem       ? (COLORREF)m_clrSelectedText
                 : pManager->GetHighlightedItem() == pItem    ? (COLORREF)m_clrHotText
                                                              : (COLORREF)m_clrNormalText;
  pDC->SetTextColor(clr);
}

COLORREF CKTTabPaintManager::CColorSetVisualStudio2010::FillPropertyButton(CDC* pDC, CRect rc,
                                                                           CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // Tested before the highlight, so hovering does not change the selected face. The value returned
  // here is the hot face, not the colour just painted.
  if (pManager->GetSelectedItem() == pItem) {
    if (m_bLunaTheme)
      FillGradient(pDC, rc, RGB(255, 252, 242), m_clrSelectedFace, Position());
    else
      kttabs::FillSolid(pDC, rc, m_clrSelectedFace);
    return m_clrHotFace;
  }
  if (pManager->GetHighlightedItem() == pItem) {
    kttabs::FillSolid(pDC, rc, m_clrHotFace);
    return m_clrHotFace;
  }
  COLORREF clr = GetItemColor(pItem);
  kttabs::FillSolid(pDC, rc, clr);
  return clr;
}

void CKTTabPaintManager::CColorSetVisualStudio2010::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                                       CRect& rc) {
  // A button with an item sits on a tab and gets a brown glyph; one without belongs to the strip
  // and gets a pale glyph that shows on the dark header.
  COLORREF clrGlyph = pButton->GetItem() ? RGB(117, 99, 61) : RGB(206, 212, 221);
  // A disabled button skips all filling and keeps the glyph colour chosen above.
  if (pButton->IsEnabled()) {
    BOOL bHot = pButton->GetOwner()->GetHighlightedButton() == pButton;
    BOOL bPressed = pButton->IsPressed();
    // Hot and pressed together give the stronger RGB(255, 232, 166); just one of the two, such as
    // a pressed button the cursor has left, gives the lighter RGB(255, 252, 244). With neither,
    // the colour stays KT_COLOR_NONE and the background is left as it is.
    COLORREF clrFill = KT_COLOR_NONE;
    if (bHot && bPressed)
      clrFill = RGB(255, 232, 166);
    else if (bHot || bPressed)
      clrFill = RGB(255, 252, 244);
    if (clrFill != KT_COLOR_NONE) {
      pDC->FillSolidRect(rc, clrFill);
      kttabs::FrameRect(pDC, rc, m_clrButtonBorder);
      clrGlyph = kBlack;
    }
  }
  // The glyph itself is not drawn here; its colour is left in the device context as the text
  // colour.
  pDC->SetTextColor(clrGlyph);
}
