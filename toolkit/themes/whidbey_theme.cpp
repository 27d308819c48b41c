// The colours of the Whidbey theme and of the two Visual Studio themes:
// construction and RefreshMetrics.
//
// Whidbey RefreshMetrics: the Office 2003 refresh (the neutral set, since
// its Luna colour selection is 0); the expand button from window to button
// face; the set of the colour manager's system theme (blue, olive, silver;
// the others keep the neutral set); the icon column as a copy of the
// toolbar gradient; the expand-glyph image.
//
// Visual Studio 2008: the Whidbey refresh, then the menu highlight in the
// system highlight colours and a light icon column, then a scheme's values
// (blue and royale, olive, silver, aero; aero turns the gradient
// highlights on).
//
// Visual Studio 2010: the Office 2003 refresh, then one fixed set whatever
// the scheme, with a variant for systems before Vista.
#include "toolkit/themes/whidbey_theme.h"

#include <iterator>

#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/themes/paint_manager_internal.h"

// Registers the class with MFC's run-time type information under its base, which is what IsKindOf
// relies on. It does not make the class creatable by name.
IMPLEMENT_DYNAMIC(CKTWhidbeyTheme, CKTOffice2003Theme)

namespace {

// The Luna colour selection that applies no scheme set.
constexpr int kNoLunaSelection = 0;
// The popup separators add this gap to the icon column's width to find where their line starts.
constexpr int kPopupTextGap = 10;
constexpr int kVisualStudio2010SeparatorInset = 2;

// A constant form of a theme gradient, handed over by Set; the member order is the argument order
// of SetStandardValue.
struct Gradient {
  COLORREF start;
  COLORREF end;
  float factor;
};

// One override for m_palette, where nIndex is the slot. Slots that a table does not list keep the
// value from the earlier refresh steps.
struct PaletteEntry {
  int nIndex;
  COLORREF clr;
};

void Set(CKTPaintManagerColorGradient& target, const Gradient& g) {
  target.SetStandardValue(g.start, g.end, g.factor);
}
void SetPlain(CKTPaintManagerColorGradient& target, COLORREF clr) { target.SetStandardColor(clr); }

COLORREF Blend(COLORREF a, COLORREF b, int nRatio) { return CKTColorManager::BlendColors(a, b, nRatio); }

// ---- Whidbey

struct WhidbeySet {
  // The tables below fill this by position, and six members share one type, so reordering them
  // would exchange colours without a compile error.
  Gradient toolBar, expandButton, dockBar, expandedColumn, expandGlyph, disabledIcons;
  COLORREF toolBarShadow;
};

// Blue has no palette table of its own, so its palette slots stay as the Office 2003 refresh left
// them. The expanded column has equal ends and is therefore flat.
const WhidbeySet kWhidbeyBlue = {
    {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
    {RGB(238, 237, 234), RGB(152, 152, 126), 0.75f},
    {RGB(229, 229, 215), RGB(244, 241, 231), 0.5f},
    {RGB(204, 199, 186), RGB(204, 199, 186), 0.5f},
    {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
    {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f},
    RGB(163, 163, 124),
};

// Differs from the blue set in just two places: the end colour of the expand button and the pair
// for disabled icons.
const WhidbeySet kWhidbeyOlive = {
    {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
    {RGB(238, 237, 234), RGB(176, 172, 158), 0.75f},
    {RGB(229, 229, 215), RGB(244, 241, 231), 0.5f},
    {RGB(204, 199, 186), RGB(204, 199, 186), 0.5f},
    {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
    {RGB(236, 233, 216), RGB(172, 168, 153), 0.5f},
    RGB(163, 163, 124),
};

// Shares just the disabled icon pair with the blue set; here the expanded column is a real
// gradient.
const WhidbeySet kWhidbeySilver = {
    {RGB(243, 244, 250), RGB(153, 151, 181), 0.75f},
    {RGB(179, 178, 200), RGB(118, 116, 146), 0.75f},
    {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f},
    {RGB(215, 215, 226), RGB(133, 131, 162), 0.5f},
    {RGB(232, 232, 241), RGB(176, 174, 197), 0.5f},
    {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f},
    RGB(124, 124, 148),
};

// Hot and checked items share one fill, and pushed items get a darker one with white text.
const PaletteEntry kWhidbeyOlivePalette[] = {
    {ktOfficeHotFill, RGB(182, 198, 141)},
    {ktOfficeCheckedFill, RGB(182, 198, 141)},
    {ktOfficePushedFill, RGB(147, 160, 112)},
    {ktOfficePushedText, RGB(255, 255, 255)},
};

const PaletteEntry kWhidbeySilverPalette[] = {
    {ktOfficeBarFace, RGB(219, 218, 228)},       {ktOfficeHotFill, RGB(255, 238, 194)},
    {ktOfficeHotFrame, RGB(75, 75, 111)},        {ktOfficeCheckedFrame, RGB(75, 75, 111)},
    {ktOfficePushedFrame, RGB(75, 75, 111)},     {ktOfficePushedFill, RGB(254, 128, 62)},
    {ktOfficeCheckedFill, RGB(255, 192, 111)},   {ktOfficeGripper, RGB(84, 84, 117)},
    {ktOfficeSeparator, RGB(110, 109, 143)},     {ktOfficePushedText, RGB(0, 0, 0)},
    {ktOfficePopupGrayText, RGB(141, 141, 141)}, {ktOfficeGrayText, RGB(141, 141, 141)},
    {ktOfficeFloatingFrame, RGB(122, 121, 153)},
};

// The tear-off and caption colours are members of their own and not palette slots, so they cannot
// go into the table above and are applied separately.
constexpr COLORREF kWhidbeySilverTearOff = RGB(192, 192, 211);
constexpr COLORREF kWhidbeySilverCaption = RGB(122, 121, 153);

// ---- Visual Studio 2008

struct MenuHighlightSet {
  // What DrawRectangle needs for a hot popup row, gradient and border, together with the icon
  // column beside it. Filled by position like WhidbeySet.
  Gradient highlight;
  COLORREF border;
  Gradient iconColumn;
};

// The scheme highlights are light gradients, so black replaces the system highlight text colour,
// which belongs with the system's own highlight.
constexpr COLORREF kMenuHighlightText = RGB(0, 0, 0);

// Serves both the blue and the royale scheme. Equal ends make the icon column flat.
const MenuHighlightSet kVS2008Blue = {{RGB(239, 243, 250), RGB(193, 210, 238), 0.5f},
                                      RGB(152, 181, 226),
                                      {RGB(241, 241, 241), RGB(241, 241, 241), 0.5f}};
const MenuHighlightSet kVS2008Olive = {{RGB(239, 242, 227), RGB(194, 207, 158), 0.5f},
                                       RGB(147, 160, 112),
                                       {RGB(247, 246, 239), RGB(233, 230, 214), 0.5f}};
const MenuHighlightSet kVS2008Silver = {{RGB(255, 246, 204), RGB(255, 194, 115), 0.5f},
                                        RGB(255, 192, 111),
                                        {RGB(232, 233, 242), RGB(193, 193, 211), 0.5f}};
const MenuHighlightSet kVS2008Aero = {{RGB(241, 248, 251), RGB(186, 228, 246), 0.5f},
                                      RGB(150, 217, 249),
                                      {RGB(244, 247, 252), RGB(212, 216, 230), 0.5f}};

// Aero receives no set from the Whidbey refresh, so this table and the assignments in the aero
// case replace the neutral colours directly.
const PaletteEntry kVS2008AeroPalette[] = {
    {ktOfficePopupFieldFrame, RGB(240, 240, 240)}, {ktOfficeGripper, RGB(160, 160, 180)},
    {ktOfficeSeparator, RGB(160, 160, 180)},       {ktOfficeDisabledGlyph, RGB(128, 128, 128)},
    {ktOfficePopupFace, RGB(240, 240, 240)},       {ktOfficePopupFrame, RGB(160, 160, 160)},
    {ktOfficeHotFill, RGB(182, 228, 247)},         {ktOfficeHotFrame, RGB(41, 153, 255)},
    {ktOfficePushedFrame, RGB(41, 153, 255)},      {ktOfficeCheckedFrame, RGB(48, 127, 177)},
    {ktOfficePushedFill, RGB(206, 237, 250)},      {ktOfficeCheckedFill, RGB(206, 237, 250)},
    {ktOfficeBarFace, RGB(233, 236, 250)},         {ktOfficePushedText, RGB(0, 0, 0)},
};

// ---- Visual Studio 2010

const PaletteEntry kVS2010Palette[] = {
    {ktOfficePopupFieldFrame, RGB(133, 145, 162)},
    {ktOfficeMixedFill, RGB(156, 170, 193)},
    {ktOfficeMarkFrame, RGB(96, 114, 140)},
    {ktPaletteAppWorkspace, RGB(47, 65, 95)},
    {ktOfficeLabelFace, RGB(233, 236, 238)},
    {ktOfficeGripper, RGB(97, 115, 140)},
    {ktOfficeSeparator, RGB(133, 145, 162)},
    {ktOfficeDisabledGlyph, RGB(128, 128, 128)},
    {ktOfficePopupFace, RGB(221, 226, 232)},
    {ktOfficePopupFrame, RGB(155, 167, 183)},
    {ktOfficeHotFill, RGB(255, 243, 206)},
    {ktOfficeHotFrame, RGB(231, 195, 99)},
    {ktOfficePushedFrame, RGB(229, 195, 101)},
    {ktOfficeCheckedFrame, RGB(229, 195, 101)},
    {ktOfficePushedFill, RGB(255, 235, 165)},
    {ktOfficeCheckedFill, RGB(255, 239, 189)},
    {ktOfficeBarFace, RGB(188, 199, 216)},
    {ktOfficePushedText, RGB(0, 0, 0)},
    {ktOfficeDisabledCheckedFrame, RGB(128, 128, 128)},
    {ktOfficeGrayText, RGB(128, 128, 128)},
    {ktOfficePopupGrayText, RGB(128, 128, 128)},
    {ktOfficeBarText, RGB(28, 42, 63)},
};

// Each of these slots is also in kVS2010Palette, so this table has to be applied after it to have
// an effect.
const PaletteEntry kVS2010PreVistaPalette[] = {
    {ktOfficePopupFace, RGB(239, 239, 239)}, {ktOfficePopupFrame, RGB(156, 166, 181)},
    {ktOfficeGripper, RGB(99, 113, 140)},    {ktOfficeSeparator, RGB(132, 146, 165)},
    {ktOfficeBarText, RGB(24, 40, 57)},
};

}  // namespace

// ---- Whidbey

CKTWhidbeyTheme::CKTWhidbeyTheme() {
  // Chosen in the constructor so that it is in place before RefreshMetrics calls the Office 2003
  // refresh.
  m_nLunaSelection = kNoLunaSelection;
  m_bSingleLineSeparators = TRUE;
}

void CKTWhidbeyTheme::RefreshMetrics() {
  // The base refresh comes first; what follows replaces part of its values, and running it later
  // would undo them.
  CKTOffice2003Theme::RefreshMetrics();
  const COLORREF clrFace = GetPaletteColor(ktPaletteButtonFace);
  if (CKTColorManager::IsLowColor())
    SetPlain(m_expandButtonGradient, clrFace);
  else
    m_expandButtonGradient.SetStandardValue(Blend(GetPaletteColor(ktPaletteWindow), clrFace, 550),
                                            GetPaletteColor(ktPaletteButtonShadow));

  // A null set means that the neutral colours stay. Blue leaves pEntries null with a count of 0,
  // so the palette loop does not run and the pointer is not read.
  const WhidbeySet* pSet = nullptr;
  const PaletteEntry* pEntries = nullptr;
  size_t nEntries = 0;
  const int nScheme = GetColorManager()->GetCurrentSystemTheme();
  switch (nScheme) {
    case CKTColorManager::ThemeLunaBlue:
      pSet = &kWhidbeyBlue;
      break;
    case CKTColorManager::ThemeLunaOlive:
      pSet = &kWhidbeyOlive;
      pEntries = kWhidbeyOlivePalette;
      nEntries = std::size(kWhidbeyOlivePalette);
      break;
    case CKTColorManager::ThemeLunaSilver:
      pSet = &kWhidbeySilver;
      pEntries = kWhidbeySilverPalette;
      nEntries = std::size(kWhidbeySilverPalette);
      break;
    default:
      break;  // royale, aero and no scheme keep the neutral set
  }
  // This runs after the expand button's neutral gradient was set above, so a scheme's own expand
  // button colours win.
  if (pSet) {
    Set(m_toolBarGradient, pSet->toolBar);
    Set(m_expandButtonGradient, pSet->expandButton);
    Set(m_dockBarGradient, pSet->dockBar);
    Set(m_expandedColumnGradient, pSet->expandedColumn);
    Set(m_expandGlyphGradient, pSet->expandGlyph);
    Set(m_clrDisabledIconPair, pSet->disabledIcons);
    m_toolBarShadowColor.SetStandardValue(pSet->toolBarShadow);
    // Writes just the listed slots: four for olive, thirteen for silver, none for blue.
    for (size_t i = 0; i < nEntries; ++i) m_palette[pEntries[i].nIndex].SetStandardValue(pEntries[i].clr);
    if (nScheme == CKTColorManager::ThemeLunaSilver) {
      m_tearOffColor.SetStandardValue(kWhidbeySilverTearOff);
      m_clrFloatingCaption.SetStandardValue(kWhidbeySilverCaption);
    }
  }
  // Has to follow the scheme set. Copied any earlier, the icon column would keep the neutral
  // toolbar colours while the toolbar itself changed.
  m_iconColumnGradient.CopyFrom(m_toolBarGradient);
  // Comes last, when the expand glyph gradient has its final colours.
  RebuildExpandGlyph();
}

// ---- Visual Studio 2008

CKTVisualStudio2008Theme::CKTVisualStudio2008Theme() {
  m_nPopupTextGap = kPopupTextGap;
  if (m_pShadowManager) m_pShadowManager->SetShadowOptions(KT_SHADOW_ALWAYS);
}

void CKTVisualStudio2008Theme::RefreshMetrics() {
  // The Whidbey refresh has already applied its scheme set and copied the toolbar gradient to the
  // icon column; the next statement replaces that copy.
  CKTWhidbeyTheme::RefreshMetrics();
  m_iconColumnGradient.SetStandardValue(
      Blend(GetPaletteColor(ktPaletteButtonFace), GetPaletteColor(ktPaletteWindow), 40),
      GetPaletteColor(ktPaletteButtonFace));
  // Defaults from the system highlight colours. They last only when the switch below selects no
  // set; otherwise the end of the method overwrites all three.
  SetPlain(m_menuHighlightGradient, GetPaletteColor(ktPaletteHighlight));
  m_menuHighlightBorderColor.SetStandardValue(GetPaletteColor(ktPaletteHighlight));
  m_menuHighlightTextColor.SetStandardValue(GetPaletteColor(ktPaletteHighlightText));

  const MenuHighlightSet* pSet = nullptr;
  const int nScheme = GetColorManager()->GetCurrentSystemTheme();
  switch (nScheme) {
    // The Whidbey refresh knows no royale set, so royale combines the neutral toolbar colours with
    // the blue menu highlight, while blue also has its Whidbey toolbar.
    case CKTColorManager::ThemeLunaBlue:
    case CKTColorManager::ThemeRoyale:
      pSet = &kVS2008Blue;
      SetPlain(m_expandedColumnGradient, RGB(215, 227, 234));
      m_palette[ktOfficeLabelFace].SetStandardValue(RGB(221, 231, 238));
      break;
    case CKTColorManager::ThemeLunaOlive:
      pSet = &kVS2008Olive;
      break;
    case CKTColorManager::ThemeLunaSilver:
      pSet = &kVS2008Silver;
      m_palette[ktOfficeSeparator].SetStandardValue(RGB(110, 109, 143));
      // DrawRectangle uses this gradient for popped items, on menu bars as well as on other bars
      // that are not popups.
      m_poppedGradient.SetStandardValue(RGB(232, 233, 241), RGB(192, 191, 209));
      break;
    case CKTColorManager::ThemeAero:
      pSet = &kVS2008Aero;
      m_dockBarGradient.SetStandardValue(RGB(233, 236, 250), RGB(244, 247, 252));
      m_toolBarShadowColor.SetStandardValue(RGB(181, 190, 206));
      m_toolBarGradient.SetStandardValue(RGB(250, 250, 253), RGB(196, 203, 219), 0.75f);
      m_clrFloatingCaption.SetStandardValue(RGB(128, 128, 128));
      m_poppedGradient.SetStandardValue(RGB(255, 255, 255), RGB(118, 184, 219));
      m_expandButtonGradient.SetStandardValue(RGB(195, 202, 218), RGB(233, 236, 250), 0.75f);
      m_paneBorderColor.SetStandardValue(RGB(160, 160, 180));
      if (m_pShadowManager) m_pShadowManager->SetShadowColor(RGB(0, 0, 0));
      m_clrDisabledIconPair.SetStandardValue(RGB(244, 247, 252), RGB(113, 124, 152));
      // Runs over values from the Whidbey refresh; slots missing from the table keep their neutral
      // colours.
      for (const PaletteEntry& e : kVS2008AeroPalette) m_palette[e.nIndex].SetStandardValue(e.clr);
      m_checkedGradient.SetStandardValue(RGB(237, 248, 253), RGB(129, 192, 224));
      m_hotGradient.SetStandardValue(RGB(237, 248, 253), RGB(129, 192, 224));
      m_pushedGradient.SetStandardValue(RGB(228, 245, 252), RGB(124, 177, 204));
      // DrawRectangle reads this flag: with it on, a hot menu-bar item is filled with
      // m_hotGradient, and without it with the solid ktOfficeHotFill colour.
      m_bLunaColors = TRUE;
      break;
    default:
      break;  // the Whidbey colours and the system highlight
  }
  // Without a set, the system highlight colours and the light icon column from the top of the
  // method remain in force.
  if (!pSet) return;
  Set(m_menuHighlightGradient, pSet->highlight);
  m_menuHighlightBorderColor.SetStandardValue(pSet->border);
  m_menuHighlightTextColor.SetStandardValue(kMenuHighlightText);
  // The icon column is set for a third time here: first the toolbar copy, then the light system
  // blend, and finally the scheme's own gradient.
  Set(m_iconColumnGradient, pSet->iconColumn);
}

// ---- Visual Studio 2010

CKTVisualStudio2010Theme::CKTVisualStudio2010Theme() {
  m_nPopupTextGap = kPopupTextGap;
  // The shadow manager may be absent, so each use of it in these themes is guarded.
  if (m_pShadowManager) m_pShadowManager->SetShadowOptions(KT_SHADOW_ALWAYS);
  m_bPlainGrippers = TRUE;
  m_bSingleLineSeparators = TRUE;
  m_bStatusBarVisualStyles = FALSE;
  m_nSeparatorInset = kVisualStudio2010SeparatorInset;
}

void CKTVisualStudio2010Theme::RefreshMetrics() {
  CKTOffice2003Theme::RefreshMetrics();
  // A refresh can run more than once, so the theme data from the previous run is closed before it
  // is opened again.
  m_statusStyle.CloseThemeData();
  CWnd* pMainWnd = AfxGetMainWnd();
  // The main window can be missing or have no handle yet, for instance early in start-up. The
  // status style then stays closed until a later refresh finds a window.
  if (pMainWnd && pMainWnd->GetSafeHwnd()) m_statusStyle.OpenThemeData(pMainWnd->GetSafeHwnd(), u"STATUS");

  SetPlain(m_toolBarGradient, RGB(188, 199, 216));
  SetPlain(m_dockBarGradient, RGB(156, 170, 193));
  // Taken from the colour manager, unlike the constant colours around it, so this slot can vary
  // with the manager's state.
  m_palette[ktOfficeToolBarGradientEnd].SetStandardValue(
      GetColorManager()->Gradient(KTGradientBarBackground).clrEnd);
  m_toolBarShadowColor.SetStandardValue(RGB(201, 210, 225));
  m_clrFloatingCaption.SetStandardValue(RGB(72, 92, 127));
  SetPlain(m_poppedGradient, RGB(233, 236, 238));
  SetPlain(m_expandButtonGradient, RGB(213, 220, 232));
  m_expandedColumnGradient.SetStandardValue(RGB(203, 221, 246), RGB(121, 161, 220));
  m_expandGlyphGradient.SetStandardValue(RGB(227, 239, 254), RGB(129, 169, 226));
  if (m_pShadowManager) m_pShadowManager->SetShadowColor(RGB(0, 0, 0));
  m_clrDisabledIconPair.SetStandardValue(RGB(221, 227, 235), RGB(95, 100, 108));
  m_tearOffColor.SetStandardValue(RGB(169, 199, 240));
  for (const PaletteEntry& e : kVS2010Palette) m_palette[e.nIndex].SetStandardValue(e.clr);
  // Reads the caption colour assigned above, so the floating frame matches the caption; moved
  // before that assignment it would pick up the old colour.
  m_palette[ktOfficeFloatingFrame].SetStandardValue(GetPaletteColor(m_clrFloatingCaption));
  SetPlain(m_iconColumnGradient, RGB(233, 236, 238));
  // Here the flag stands for the system version and not for a Luna scheme. The drawing code uses
  // it to choose between gradients and solid fills for hot items and docked menu bars.
  m_bLunaColors = GetSystemVersion()->IsVistaOrLater();
  m_checkedGradient.SetStandardValue(RGB(255, 251, 241), RGB(255, 238, 190));
  SetPlain(m_pushedGradient, RGB(255, 232, 166));
  m_hotGradient.SetStandardValue(RGB(255, 252, 242), RGB(255, 236, 181));
  m_paneBorderColor.SetStandardValue(RGB(41, 57, 85));
  m_clrStatusText = RGB(255, 255, 255);
  m_popupSeparatorColor.SetStandardValue(RGB(190, 195, 203));
  // Has to follow the fixed set, because it replaces part of it. For example, the dock bar goes
  // from RGB(156, 170, 193) to RGB(173, 186, 206), which FillCommandBarEntry then uses as the
  // solid fill of a docked menu bar.
  if (!m_bLunaColors) {
    SetPlain(m_dockBarGradient, RGB(173, 186, 206));
    SetPlain(m_toolBarGradient, RGB(189, 199, 222));
    m_toolBarShadowColor.SetStandardValue(RGB(206, 211, 231));
    for (const PaletteEntry& e : kVS2010PreVistaPalette) m_palette[e.nIndex].SetStandardValue(e.clr);
    m_popupSeparatorColor.SetStandardValue(RGB(189, 195, 206));
  }
  // Placed after both variants, so that the glyph is rebuilt once, from the final colours.
  RebuildExpandGlyph();
}
