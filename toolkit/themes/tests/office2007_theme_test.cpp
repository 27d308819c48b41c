// The Office 2007 theme: every colour of the package reaching its target
// (and -1 without the package's key), the values the theme forces, the
// menu-bar text colour, the workspace; then its gallery, slider and
// progress painters drawn from the package's images, told apart by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/control_progress.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/themes/office2007_theme_painters.h"
#include "toolkit/themes/tests/office2007_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// ---- RefreshMetrics

struct KeyRow {
  // Section and key are handed to PackageColor to find the expected colour; the same pair may
  // stand in more than one row when one key feeds several targets, as DockBarFace does for both
  // ends of the dock bar gradient.
  const char* section;
  const char* key;
  // The theme is an argument and not a captured pointer, so a row reads the value as it stands at
  // the moment of the call. That lets the same table be checked before and after the package is
  // swapped.
  std::function<COLORREF(CKTOffice2007Theme*)> target;
};

// The table writes palette indices as plain ints; the cast to the unsigned parameter type is made
// here once.
COLORREF PaletteOf(CKTOffice2007Theme* t, int nIndex) { return t->GetPaletteColor(static_cast<UINT>(nIndex)); }

// Every key of the package with the place it must reach, in the order the
// theme reads them.
std::vector<KeyRow> AllKeys() {
  using T = CKTOffice2007Theme*;
  // Builds a reader for one palette index. The inner lambda copies n, because it is stored in the
  // row and called long after pal has returned.
  auto pal = [](int n) { return [n](T t) { return PaletteOf(t, n); }; };
  // Members that are colour objects are converted with COLORREF(...), so that they yield a plain
  // colour like the plain COLORREF members; the gradient ends are such objects, with a standard
  // and a custom colour behind them.
  return {
      {"StatusBar", "StatusBarText", [](T t) { return t->m_clrStatusText; }},
      {"StatusBar", "StatusBarShadow", [](T t) { return t->m_clrStatusBarShadow; }},
      {"StatusBar", "StatusBarFaceTopLight", [](T t) { return COLORREF(t->m_statusBarUpperGradient.clrStart); }},
      {"StatusBar", "StatusBarFaceTopDark", [](T t) { return COLORREF(t->m_statusBarUpperGradient.clrEnd); }},
      {"StatusBar", "StatusBarFaceBottomLight", [](T t) { return COLORREF(t->m_statusBarLowerGradient.clrStart); }},
      {"StatusBar", "StatusBarFaceBottomDark", [](T t) { return COLORREF(t->m_statusBarLowerGradient.clrEnd); }},
      {"Toolbar", "DockBarFace", [](T t) { return COLORREF(t->m_dockBarGradient.clrStart); }},
      {"Toolbar", "DockBarFace", [](T t) { return COLORREF(t->m_dockBarGradient.clrEnd); }},
      {"Toolbar", "ToolbarFaceLight", [](T t) { return COLORREF(t->m_toolBarGradient.clrStart); }},
      {"Toolbar", "ToolbarFaceDark", [](T t) { return COLORREF(t->m_toolBarGradient.clrEnd); }},
      {"Toolbar", "ToolbarFaceShadow", [](T t) { return COLORREF(t->m_toolBarShadowColor); }},
      {"Toolbar", "ControlToolbarExpandLight", [](T t) { return COLORREF(t->m_expandButtonGradient.clrStart); }},
      {"Toolbar", "ControlToolbarExpandDark", [](T t) { return COLORREF(t->m_expandButtonGradient.clrEnd); }},
      {"Toolbar", "ControlHighlightPopupedLight", [](T t) { return COLORREF(t->m_poppedGradient.clrStart); }},
      {"Toolbar", "ControlHighlightPopupedDark", [](T t) { return COLORREF(t->m_poppedGradient.clrEnd); }},
      {"Toolbar", "MenuPopupGripperLight", [](T t) { return COLORREF(t->m_iconColumnGradient.clrStart); }},
      {"Toolbar", "MenuPopupGripperDark", [](T t) { return COLORREF(t->m_iconColumnGradient.clrEnd); }},
      {"Toolbar", "MenuPopupExpandedGripperLight", [](T t) { return COLORREF(t->m_expandedColumnGradient.clrStart); }},
      {"Toolbar", "MenuPopupExpandedGripperDark", [](T t) { return COLORREF(t->m_expandedColumnGradient.clrEnd); }},
      {"Toolbar", "MenuPopupTearOffGripper", [](T t) { return COLORREF(t->m_tearOffColor); }},
      {"Toolbar", "MenuBarText", [](T t) { return t->m_clrMenuBarText; }},
      {"Toolbar", "MenuPopupBorder", pal(43)},
      {"Toolbar", "ToolbarGripper", pal(38)},
      {"Window", "WindowFrame", pal(54)},
      {"Toolbar", "FloatingBarGripper", [](T t) { return COLORREF(t->m_clrFloatingCaption); }},
      {"Toolbar", "FloatingBarGripperText", [](T t) { return COLORREF(t->m_clrFloatingCaptionText); }},
      {"Toolbar", "FloatingBarBorder", pal(61)},
      {"Workspace", "AppWorkspace", pal(12)},
      {"Window", "ButtonFace", pal(51)},
      {"Toolbar", "ToolbarFace", pal(30)},
      {"Toolbar", "ToolbarSeparator", pal(39)},
      {"Toolbar", "ControlDisabledIcon", pal(40)},
      {"Workspace", "WorkspaceClientTop", [](T t) { return t->m_clrWorkspaceTop; }},
      {"Workspace", "WorkspaceClientMiddle", [](T t) { return t->m_clrWorkspaceMiddle; }},
      {"Workspace", "WorkspaceClientBottom", [](T t) { return t->m_clrWorkspaceBottom; }},
      {"Window", "HighlightSelected", pal(31)},
      {"Window", "HighlightSelectedBorder", pal(32)},
      {"Window", "HighlightPressed", pal(33)},
      {"Window", "HighlightPressedBorder", pal(50)},
      {"Window", "HighlightChecked", pal(36)},
      {"Window", "HighlightCheckedBorder", pal(37)},
      {"Window", "HighlightSelectedLight", [](T t) { return COLORREF(t->m_hotGradient.clrStart); }},
      {"Window", "HighlightSelectedDark", [](T t) { return COLORREF(t->m_hotGradient.clrEnd); }},
      {"Window", "HighlightCheckedLight", [](T t) { return COLORREF(t->m_checkedGradient.clrStart); }},
      {"Window", "HighlightCheckedDark", [](T t) { return COLORREF(t->m_checkedGradient.clrEnd); }},
      {"Window", "HighlightPressedLight", [](T t) { return COLORREF(t->m_pushedGradient.clrStart); }},
      {"Window", "HighlightPressedDark", [](T t) { return COLORREF(t->m_pushedGradient.clrEnd); }},
      {"Toolbar", "ControlLabel", pal(56)},
      {"Toolbar", "ControlEditBorder", pal(53)},
      {"Toolbar", "ControlDisabledIconLight", [](T t) { return COLORREF(t->m_clrDisabledIconPair.clrStart); }},
      {"Toolbar", "ControlDisabledIconDark", [](T t) { return COLORREF(t->m_clrDisabledIconPair.clrEnd); }},
      {"MessageBar", "MessageBarLight", [](T t) { return COLORREF(t->m_messageBarGradient.clrStart); }},
      {"MessageBar", "MessageBarDark", [](T t) { return COLORREF(t->m_messageBarGradient.clrEnd); }},
      {"MessageBar", "MessageBarFrame", [](T t) { return t->m_clrMessageBarFrame; }},
      {"MessageBar", "MessageBarText", [](T t) { return t->m_clrMessageBarText; }},
      {"MessageBar", "MessageBar", [](T t) { return t->m_clrMessageBarFace; }},
  };
}

using Office2007Theme = Office2007Fixture;

// Runs the table twice against the same theme object: first each target must equal the colour read
// straight from the package, then, after the switch to EMPTY2007.INI, each must be -1. The second
// pass catches a target that silently keeps its previous colour.
TEST_F(Office2007Theme, EveryKeyOfThePackageReachesItsTargetAndAMissingKeyLeavesMinusOne) {
  // The expectations below belong to this theme alone, so a fixture holding another one stops the
  // test here instead of producing a long list of colour mismatches.
  ASSERT_EQ(office->GetBaseTheme(), ktThemeOffice2007);
  for (const KeyRow& row : AllKeys()) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    const COLORREF expected = PackageColor(row.section, row.key);
    // Without this guard a misspelt key could pass unnoticed: the lookup and the target would both
    // be -1 and compare equal.
    ASSERT_NE(expected, (COLORREF)-1) << "the package names every key";
    EXPECT_EQ(row.target(office), expected);
  }
  // A package without colours: every target is -1, none keeps the old one.
  office->SetImageHandle(::AfxGetInstanceHandle(), "EMPTY2007.INI");
  // No RefreshMetrics call stands between the switch and this loop, so SetImageHandle itself has
  // to bring the colours up to date for the rows to hold.
  for (const KeyRow& row : AllKeys()) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    EXPECT_EQ(row.target(office), (COLORREF)-1);
  }
}

// Covers what the key table cannot: the gradient factors, the palette entries that hold fixed
// colours, and how custom colours behave across a refresh.
TEST_F(Office2007Theme, GradientFactorsAndTheValuesTheThemeForces) {
  EXPECT_FLOAT_EQ(office->m_toolBarGradient.fFactor, 0.75f);
  EXPECT_FLOAT_EQ(office->m_expandButtonGradient.fFactor, 0.75f);
  // Iterates over addresses, so the theme's own gradients are examined and not copies of them. The
  // two gradients checked above are left out because their factor is 0.75.
  for (const CKTPaintManagerColorGradient* g :
       {&office->m_statusBarUpperGradient, &office->m_statusBarLowerGradient, &office->m_poppedGradient,
        &office->m_iconColumnGradient, &office->m_expandedColumnGradient, &office->m_hotGradient,
        &office->m_checkedGradient, &office->m_pushedGradient, &office->m_clrDisabledIconPair,
        &office->m_messageBarGradient})
    EXPECT_FLOAT_EQ(g->fFactor, 0.5f);

  EXPECT_EQ(Palette(41), RGB(0xF6, 0xF6, 0xF6));
  // The index is streamed into the message because the four values share one expectation, and a
  // failure would otherwise not tell which entry is wrong.
  for (int n : {44, 45, 46, 47}) EXPECT_EQ(Palette(n), RGB(0, 0, 0)) << n;
  for (int n : {35, 58, 60}) EXPECT_EQ(Palette(n), RGB(0x8D, 0x8D, 0x8D)) << n;
  EXPECT_TRUE(office->m_bLunaColors);
  // Palette 52 has no row of its own in the key table; it is derived from the toolbar shadow
  // colour, which is why the custom value set below shows up in it.
  EXPECT_EQ(Palette(52), PackageColor("Toolbar", "ToolbarFaceShadow"));
  // The shadow colour's custom value wins for the mark frame; the
  // application's own palette colour survives the refresh.
  office->m_toolBarShadowColor.SetCustomValue(RGB(1, 2, 3));
  // Both overrides have to be in place before RefreshMetrics. Index 43 is normally loaded from
  // MenuPopupBorder, so reading RGB(4, 5, 6) afterwards shows that the reload did not overwrite
  // the application's colour.
  office->SetCustomColor(43, RGB(4, 5, 6));
  office->RefreshMetrics();
  EXPECT_EQ(Palette(52), RGB(1, 2, 3));
  EXPECT_EQ(Palette(43), RGB(4, 5, 6));
  // Construction: shadows whatever the system says, spacing beside icons,
  // status bars in their visual style, the package's colour scheme only.
  EXPECT_EQ(office->GetShadowOptions(), 3);
  EXPECT_TRUE(office->m_bTextBesideIconSpacing);
  EXPECT_TRUE(office->m_bStatusBarVisualStyles);
  EXPECT_EQ(office->m_nLunaSelection, 0);
}

TEST_F(Office2007Theme, TheExpandGlyphGradientIsACopyOfThePoppedOneWithItsCustomColoursAndFactor) {
  // The custom colours go into the popped gradient before the refresh, since it is the refresh
  // that has to carry them over to the glyph gradient.
  office->m_poppedGradient.SetCustomValue(RGB(9, 8, 7), RGB(6, 5, 4));
  office->RefreshMetrics();
  const CKTPaintManagerColorGradient& g = office->m_expandGlyphGradient;
  // Standard and custom colours are read separately. Comparing just the colour in effect would not
  // show whether the package colour is still present beneath the custom one.
  EXPECT_EQ(g.clrStart.GetStandardColor(), PackageColor("Toolbar", "ControlHighlightPopupedLight"));
  EXPECT_EQ(g.clrEnd.GetStandardColor(), PackageColor("Toolbar", "ControlHighlightPopupedDark"));
  EXPECT_EQ(g.clrStart.GetCustomColor(), RGB(9, 8, 7));
  EXPECT_EQ(g.clrEnd.GetCustomColor(), RGB(6, 5, 4));
  EXPECT_FLOAT_EQ(g.fFactor, office->m_poppedGradient.fFactor);
}

// The rows after the first change one input of the idle menu-bar case: checked, selected, enabled,
// popped or the bar type. Each change is enough to leave the MenuBarText colour and fall back to a
// constant of the Office rule.
TEST_F(Office2007Theme, AnIdleMenuBarItemTakesTheMenuBarTextEveryOtherStateTheOfficeRule) {
  const COLORREF menuText = PackageColor("Toolbar", "MenuBarText");
  struct Row {
    const char* name;
    int selected, pressed;
    BOOL enabled;
    int checked;
    BOOL popuped;
    int barType;
    COLORREF expected;
  } rows[] = {
      {"idle on the menu bar", 0, 0, TRUE, 0, FALSE, ktBarTypeMenuBar, menuText},
      {"checked: the Office rule", 0, 0, TRUE, 1, FALSE, ktBarTypeMenuBar, (COLORREF)ktOfficeHotText},
      {"hot", 1, 0, TRUE, 0, FALSE, ktBarTypeMenuBar, (COLORREF)ktOfficeHotText},
      {"disabled", 0, 0, FALSE, 0, FALSE, ktBarTypeMenuBar, (COLORREF)ktOfficeGrayText},
      {"popped", 0, 0, TRUE, 0, TRUE, ktBarTypeMenuBar, (COLORREF)ktOfficeBarText},
      {"idle on a toolbar", 0, 0, TRUE, 0, FALSE, ktBarTypeNormal, (COLORREF)ktOfficeBarText},
  };
  // The position stays at ktBarTop throughout, so a difference between two rows comes from the
  // state or the bar type.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(office->GetRectangleTextColor(r.selected, r.pressed, r.enabled, r.checked, r.popuped, r.barType,
                                            ktBarTop),
              r.expected);
  }
}

// Positions are chosen from the client rectangle's origin (10, 10): a screen pixel (x, y) over the
// image corresponds to image pixel (x - 10, y - 10), as long as x is within the 40 columns.
TEST_F(Office2007Theme, TheWorkspaceKeepsTheImageWidthOrStretchesItsLastColumnThenTwoGradients) {
  const COLORREF fill = FrameFill("WORKSPACETOPLEFT", 0, 1);
  const COLORREF lastColumn = PackagePixel("WORKSPACETOPLEFT", 0, 1, 39, 5);
  const COLORREF column20 = PackagePixel("WORKSPACETOPLEFT", 0, 1, 20, 5);
  // If the last column had the same colour as the image's fill, the checks to the right of the
  // image could not tell a stretched last column from a stretched body.
  ASSERT_NE(fill, lastColumn);
  // Wider than the 40-pixel image: its last column runs to the right edge.
  Clear();
  // The image covers x = 10 to 49, so column 20 lands on x = 30 and column 39 on x = 49. The
  // client ends at 210, and x = 200 therefore lies in the stretched part.
  office->FillWorkspace(&dc, CRect(10, 10, 210, 130), CRect(0, 0, 0, 0));
  EXPECT_EQ(At(30, 15), column20);
  EXPECT_EQ(At(49, 15), lastColumn);
  EXPECT_EQ(At(200, 15), lastColumn);
  // Below the image (20 high): two thirds of the 100 rows from the top to
  // the middle colour, the rest on to the bottom colour.
  EXPECT_EQ(At(100, 30), office->m_clrWorkspaceTop);
  // The client's bottom edge is exclusive, so 129 is the last painted row. The gradients start at
  // y = 30 and two thirds of 100 rows is 66, which puts the middle colour at y = 96.
  EXPECT_EQ(At(100, 129), office->m_clrWorkspaceBottom);
  EXPECT_EQ(At(100, 96), office->m_clrWorkspaceMiddle);
  // Nothing outside the client rectangle, nothing in the excluded part.
  EXPECT_EQ(At(5, 50), RGB(255, 255, 255));
  // The previous fill painted this area, so without clearing, the excluded part would still show
  // the old gradient.
  Clear();
  office->FillWorkspace(&dc, CRect(10, 10, 210, 130), CRect(100, 60, 150, 90));
  EXPECT_EQ(At(120, 70), RGB(255, 255, 255));
  // Narrower: the image keeps its width (column 20 stays at x = 30) and is
  // cut off at the client's edge.
  Clear();
  // The client is now 25 pixels wide. Its last column is x = 34, which must show image column 24,
  // and x = 36 is outside. An image squeezed to fit would put other columns at these places.
  office->FillWorkspace(&dc, CRect(10, 10, 35, 130), CRect(0, 0, 0, 0));
  EXPECT_EQ(At(30, 15), column20);
  EXPECT_EQ(At(34, 15), PackagePixel("WORKSPACETOPLEFT", 0, 1, 24, 5));
  EXPECT_EQ(At(36, 15), RGB(255, 255, 255));
}

// Exercises the null paths: GetImage returns nullptr, a refreshed colour becomes -1, and
// FillWorkspace must return without painting a pixel at the probed place.
TEST_F(Office2007Theme, WithoutAPackageNothingIsDrawnAndEveryColourIsMinusOne) {
  // Resource images without a module: every key and image missing.
  CKTResourceImages none;
  none.SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  // The theme now refers to a local object. GetResourceImages() is put back at the end of the
  // test, before that object is destroyed, and the checks between are EXPECTs, which do not leave
  // the function early.
  office->SetImages(&none);
  EXPECT_EQ(office->GetImage("WORKSPACETOPLEFT"), nullptr);
  // Colours are loaded by the refresh, so the menu-bar text is tested after an explicit call.
  office->RefreshMetrics();
  EXPECT_EQ(office->m_clrMenuBarText, (COLORREF)-1);
  Clear();
  office->FillWorkspace(&dc, CRect(10, 10, 210, 130), CRect(0, 0, 0, 0));
  EXPECT_EQ(At(100, 100), RGB(255, 255, 255));
  office->SetImages(GetResourceImages());
}

// A bar from y = 10 to 40 splits into one shadow row at 10, eight upper rows from 11 to 18, and
// the lower band from 19 to 39. Row 40 is the exclusive bottom and must stay white.
TEST_F(Office2007Theme, StatusBarShadowRowUpperBandAndLowerBand) {
  const COLORREF shadow = office->m_clrStatusBarShadow;
  const COLORREF upper = office->m_statusBarUpperGradient.clrStart;
  const COLORREF lowerEnd = office->m_statusBarLowerGradient.clrEnd;
  Clear();
  office->FillStatusBarBackground(&dc, CRect(0, 10, 200, 40));
  EXPECT_EQ(At(100, 10), shadow);
  EXPECT_EQ(At(100, 11), upper);
  EXPECT_EQ(At(100, 39), lowerEnd);
  EXPECT_EQ(At(100, 40), kWhite);
  // Rows 11 to 18 are the upper band, 19 on the lower one.
  EXPECT_NE(At(100, 19), At(100, 18));
  // Nine pixels high: the shadow and the upper band only.
  Clear();
  // One shadow row plus eight upper rows use up the nine pixels, leaving the lower band no height.
  // Row 18 must still be painted and row 19 must not, so an empty lower band may not spill over
  // the edge.
  office->FillStatusBarBackground(&dc, CRect(0, 10, 200, 19));
  EXPECT_EQ(At(100, 11), upper);
  EXPECT_EQ(At(100, 19), kWhite);
  EXPECT_NE(At(100, 18), kWhite);
}

TEST_F(Office2007Theme, StatusBarPaneLinesAndTheSixGripperDots) {
  Clear();
  // The separator line runs at right - 1 = 59 and a white line beside it at 60. On a white
  // background the second cannot be seen, hence the repeat on black below.
  office->DrawStatusBarPaneLines(&dc, CRect(10, 10, 60, 30), FALSE);
  EXPECT_EQ(At(59, 10), Palette(39));
  EXPECT_EQ(At(60, 10), kWhite);
  EXPECT_EQ(At(59, 27), Palette(39));
  EXPECT_EQ(At(59, 28), kWhite);  // two rows short of the bottom
  Clear(RGB(0, 0, 0));
  office->DrawStatusBarPaneLines(&dc, CRect(10, 10, 60, 30), FALSE);
  EXPECT_EQ(At(60, 15), kWhite);
  Clear();
  // With TRUE as the last argument the separator line is not drawn, and the cleared background
  // shows at x = 59.
  office->DrawStatusBarPaneLines(&dc, CRect(10, 10, 60, 30), TRUE);
  EXPECT_EQ(At(59, 15), kWhite);

  // Dots at (right-3-4k, bottom-3/7/11): 3, 2 and 1 per row.
  Clear(RGB(0, 0, 0));
  // For this rectangle the first dot is at (100 - 3, 40 - 3) = (97, 37); further dots step 4 to
  // the left and further rows 4 up.
  office->DrawStatusBarGripperDots(&dc, CRect(0, 0, 100, 40));
  const struct {
    int x, y;
  } dots[] = {{97, 37}, {93, 37}, {89, 37}, {97, 33}, {93, 33}, {97, 29}};
  int nDots = 0;
  // Counting the separator colour over the whole corner catches extra dots that the list of
  // positions would miss. Each dot is a 2 x 2 square, giving 24 pixels.
  for (int y = 20; y < 40; ++y)
    for (int x = 80; x < 100; ++x) nDots += At(x, y) == Palette(39);
  EXPECT_EQ(nDots, 6 * 4);  // the separator square lies over the white one
  for (const auto& d : dots) {
    EXPECT_EQ(At(d.x, d.y), Palette(39)) << d.x << "," << d.y;
    // The white square is shifted one pixel right and down, so its far corner at (+2, +2) sticks
    // out from under the dot.
    EXPECT_EQ(At(d.x + 2, d.y + 2), kWhite) << d.x << "," << d.y;
  }
  // (89, 33) would be the third dot of the second row, which has just two.
  EXPECT_NE(At(89, 33), Palette(39));
}

// The first rectangle is the whole bar and the second the message inside it. The one-pixel frame
// lies on the inner rectangle's edge, x = 10 and 289, y = 5, and the gradient begins one row
// further in.
TEST_F(Office2007Theme, MessageBarFaceFrameAndGradient) {
  Clear();
  office->FillMessageBarBackground(&dc, CRect(0, 0, 300, 40), CRect(10, 5, 290, 35));
  EXPECT_EQ(At(5, 20), office->m_clrMessageBarFace);
  EXPECT_EQ(At(10, 20), office->m_clrMessageBarFrame);
  EXPECT_EQ(At(289, 20), office->m_clrMessageBarFrame);
  EXPECT_EQ(At(150, 5), office->m_clrMessageBarFrame);
  EXPECT_EQ(At(150, 6), COLORREF(office->m_messageBarGradient.clrStart));
  // The gradient's last row comes within a step of its end colour.
  const COLORREF end = office->m_messageBarGradient.clrEnd, last = At(150, 33);
  EXPECT_LE(std::abs(GetRValue(end) - GetRValue(last)) + std::abs(GetGValue(end) - GetGValue(last)) +
                std::abs(GetBValue(end) - GetBValue(last)),
            6);
}

TEST_F(Office2007Theme, MessageBarButtonsByStateAndTheCloseGlyph) {
  const CRect rc(10, 10, 40, 40);
  const COLORREF glyph = FrameFill("FRAMECAPTIONCLOSE17", 0, 5);
  struct Row {
    const char* name;
    BOOL pressed, hot;
    UINT id;
    // For the close button at rest, kWhite stands for "not painted"; for the other buttons it is a
    // white face that really is drawn. The last two rows expect a button pressed without being hot
    // to look as it does at rest.
    COLORREF fill, frame;
    bool glyph;
  } rows[] = {
      {"close pressed", TRUE, TRUE, SC_CLOSE, Palette(33), Palette(50), true},
      {"close hot", FALSE, TRUE, SC_CLOSE, Palette(31), Palette(32), true},
      {"close at rest: no face", FALSE, FALSE, SC_CLOSE, kWhite, kWhite, true},
      {"a button hot", FALSE, TRUE, 100, Palette(31), Palette(32), false},
      {"a button pressed", TRUE, FALSE, 100, kWhite, office->m_clrMessageBarFrame, false},
      {"a button at rest", FALSE, FALSE, 100, kWhite, office->m_clrMessageBarFrame, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The background is a colour no row expects, so that a white face can be told from an
    // untouched one.
    Clear(RGB(1, 2, 3));
    office->DrawMessageBarButtonFace(&dc, rc, r.pressed, r.hot, r.id);
    const COLORREF none = RGB(1, 2, 3);
    // Translates the table's kWhite into the background colour for a close button that is not hot;
    // other rows are compared as written.
    EXPECT_EQ(At(12, 12), r.fill == kWhite && r.id == SC_CLOSE && !r.hot ? none : r.fill);
    EXPECT_EQ(At(10, 25), r.frame == kWhite && r.id == SC_CLOSE && !r.hot ? none : r.frame);
    // The glyph (frame 0 whatever the state) centred: 11 x 11 from (19, 19).
    EXPECT_EQ(At(25, 25) == glyph, r.glyph);
    if (r.glyph) {
      EXPECT_EQ(At(19, 20), FrameBorder("FRAMECAPTIONCLOSE17", 0, 5));
    }
  }
}

TEST_F(Office2007Theme, TheStatusBarAndMessageBarOperationsDrawThroughTheTheme) {
  // Calls through the base class pointer, so the drawing must be reached by the operations a bar
  // uses and not by the theme's own helpers tested above.
  CKTPaintManager* pPainter = office;  // through the paint manager's operations
  CKTStatusBar statusBar;
  ASSERT_TRUE(statusBar.Create(CWnd::FromHandle(parent)));
  // FillStatusBar gets the window and no rectangle, so the 300 x 24 size set here decides where
  // the shadow row and the bands fall.
  statusBar.MoveWindow(0, 0, 300, 24);
  Clear();
  pPainter->FillStatusBar(&dc, &statusBar);
  EXPECT_EQ(At(150, 0), office->m_clrStatusBarShadow);
  EXPECT_EQ(At(150, 1), COLORREF(office->m_statusBarUpperGradient.clrStart));
  pPainter->DrawStatusBarPaneBorder(&dc, CRect(10, 2, 60, 22), nullptr, FALSE);
  EXPECT_EQ(At(59, 10), Palette(39));
  EXPECT_EQ(At(60, 10), kWhite);
  // The first dot follows from the same rule as before: (300 - 3, 24 - 3) = (297, 21), with the
  // white corner two pixels further at (299, 23).
  pPainter->DrawStatusBarGripper(&dc, CRect(0, 0, 300, 24));
  EXPECT_EQ(At(297, 21), Palette(39));
  EXPECT_EQ(At(299, 23), kWhite);

  // The button is filled in by hand, as the drawing takes its rectangle, id and state from these
  // fields. Pressed and hot together with SC_CLOSE select the 33 and 50 pair, and the glyph's
  // probe is the earlier (25, 25) moved down 20.
  CKTMessageBarButton close;
  close.m_rc = CRect(10, 30, 40, 60);
  close.m_nID = SC_CLOSE;
  close.m_bHot = TRUE;
  close.m_bPressed = TRUE;
  Clear();
  pPainter->DrawMessageBarButton(&dc, &close);
  EXPECT_EQ(At(12, 32), Palette(33));
  EXPECT_EQ(At(10, 45), Palette(50));
  EXPECT_EQ(At(25, 45), FrameFill("FRAMECAPTIONCLOSE17", 0, 5));
  statusBar.DestroyWindow();
}

}  // namespace
}  // namespace themetest
