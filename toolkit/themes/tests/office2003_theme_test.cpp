// The Office 2003 theme: the neutral colour set the unskinned program uses,
// the blue, olive and silver sets by Luna colour selection, the gradient
// highlights, bar and dock-bar fills, grippers, borders, the expand row and
// its bubble, and the recoloured toolbar bitmaps.
#include "toolkit/themes/office2003_theme.h"

#include <cstring>
#include <vector>

#include "platform/kernel/modules.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/foundation/tests/png_fixture.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// The neutral colours are expected as blends of palette entries rather than as fixed RGB values,
// so the checks hold for whatever colours the palette has at run time.
COLORREF Blend(COLORREF a, COLORREF b, int r) { return CKTColorManager::BlendColors(a, b, r); }

// Each test starts with the Office 2003 theme installed and the surface filled with kBackground,
// so a pixel the theme did not touch can be told from one it drew. Reference and Pixels return
// colours in the same order, so a drawn result can be compared with a reference fill by comparing
// two vectors.
class Office2003Theme : public ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    SetTheme(MakeTheme(ktThemeOffice2003));
    Clear(kBackground);
  }
  // The cast is unchecked: it holds only while theme is the one SetUp installed, so a test that
  // installs another theme must not call this.
  CKTOffice2003Theme* T() { return static_cast<CKTOffice2003Theme*>(theme); }
  // The pixels of a rectangle as a reference fill would leave them.
  template <class F>
  std::vector<COLORREF> Reference(const CRect& rc, F fill) {
    // The surface is wiped first and the reference fill is left on it afterwards. A caller must
    // therefore clear again before drawing what it wants to compare, or the reference itself would
    // be read back.
    Clear(kBackground);
    fill();
    std::vector<COLORREF> out;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) out.push_back(At(x, y));
    return out;
  }
  // Reads row by row with right and bottom excluded, as Reference does, but leaves the surface
  // alone. CRect(11, 11, 39, 39) gives 28 * 28 = 784 colours.
  std::vector<COLORREF> Pixels(const CRect& rc) {
    std::vector<COLORREF> out;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) out.push_back(At(x, y));
    return out;
  }
};

// The name goes into the failure message because the reported line lies in this helper, which many
// checks share. The checks do not stop at the first mismatch, so one run shows which of start, end
// and factor are wrong.
void ExpectGradient(const CKTPaintManagerColorGradient& g, COLORREF start, COLORREF end, float factor,
                    const char* name) {
  EXPECT_EQ(static_cast<COLORREF>(g.clrStart), start) << name;
  EXPECT_EQ(static_cast<COLORREF>(g.clrEnd), end) << name;
  EXPECT_FLOAT_EQ(g.fFactor, factor) << name;
}

TEST_F(Office2003Theme, WithoutASchemeTheNeutralSetAndFlatHighlights) {
  CKTOffice2003Theme* t = T();
  // The expected colours below hold only with no scheme selected, so that is checked before them.
  EXPECT_EQ(theme->GetCurrentSystemTheme(), 0);
  EXPECT_FALSE(t->m_bLunaColors);
  const COLORREF p5 = Palette(5), p15 = Palette(15), p16 = Palette(16);
  ExpectGradient(t->m_toolBarGradient, Blend(p15, p5, 205), p15, 0.5f, "toolbar");
  // The dock bar has the toolbar's two colours in reverse order: the toolbar runs from the blend
  // to entry 15, the dock bar from entry 15 to the blend.
  ExpectGradient(t->m_dockBarGradient, p15, Blend(p15, p5, 205), 0.5f, "dock bar");
  ExpectGradient(t->m_expandedColumnGradient, Blend(p5, Palette(42), 550), Palette(42), 0.5f,
                 "expanded column");
  ExpectGradient(t->m_poppedGradient, Palette(41), Blend(p5, p15, 550), 0.5f, "popped");
  ExpectGradient(t->m_expandButtonGradient, Blend(Palette(51), p16, 51), p16, 0.5f, "expand button");
  ExpectGradient(t->m_expandGlyphGradient, Palette(41), Blend(p5, p15, 550), 0.5f, "expand glyph");
  ExpectGradient(t->m_iconColumnGradient, Blend(p15, p5, 205), p15, 0.5f, "icon column");
  EXPECT_EQ(static_cast<COLORREF>(t->m_tearOffColor), Palette(30));
  EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), Palette(30));
  EXPECT_EQ(static_cast<COLORREF>(t->m_paneBorderColor), Blend(p15, p5, 70));
  EXPECT_EQ(theme->GetPaletteColor(t->m_clrFloatingCaption), p16);
  EXPECT_EQ(Palette(55), static_cast<COLORREF>(GetColorManager()->Gradient(KTGradientBarBackground).clrEnd));
  // The palette is the colour manager's: no scheme grey.
  EXPECT_EQ(Palette(35), GetColorManager()->GetColor(35));
  EXPECT_EQ(Palette(30), GetColorManager()->GetColor(30));
  // The highlight gradients are set whatever the scheme.
  ExpectGradient(t->m_hotGradient, RGB(255, 242, 200), RGB(255, 212, 151), 0.5f, "hot");
  ExpectGradient(t->m_pushedGradient, RGB(254, 142, 75), RGB(255, 207, 139), 0.5f, "pushed");
  ExpectGradient(t->m_checkedGradient, RGB(255, 213, 140), RGB(255, 173, 85), 0.5f, "checked");
  // Plain, unshadowed icons; disabled and tinted ones stay.
  EXPECT_FALSE(theme->GetIconsInfo()->bUseFadedIcons);
  EXPECT_FALSE(theme->GetIconsInfo()->bIconsWithShadow);
  EXPECT_TRUE(theme->GetIconsInfo()->bUseDisabledIcons);
  EXPECT_TRUE(theme->GetIconsInfo()->bTintedDisabledIcons);
  EXPECT_TRUE(theme->m_bStatusBarVisualStyles);

  // A hot toolbar button is the Office theme's flat rectangle.
  theme->DrawRectangle(&dc, CRect(10, 10, 30, 30), 1, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(At(10, 10), Palette(32));
  // Flatness is shown by two rows far apart: y = 12 near the top and y = 27 near the bottom have
  // the same palette 31, which a vertical gradient would not give. The corner checked above
  // belongs to the frame.
  EXPECT_EQ(At(15, 12), Palette(31));
  EXPECT_EQ(At(15, 27), Palette(31));
}

// The schemes are applied one after another to the same theme object, without going back to 0
// between them. A colour that a scheme failed to set would keep the previous scheme's value and
// fail; scheme 4, for example, must replace all the listed silver values with the blue ones.
TEST_F(Office2003Theme, EachSchemeSetsItsColours) {
  const COLORREF kGrey = RGB(141, 141, 141);
  struct Row {
    int scheme;
    COLORREF dockStart, dockEnd, toolStart, toolEnd;
    // Only the toolbar factor differs between schemes, 0.3 for the olive set against 0.75 for the
    // others; the dock bar's stays 0.5 in each row.
    float toolFactor;
    COLORREF barFace, hotFill, frames, caption;
  } rows[] = {
      {1, RGB(158, 190, 245), RGB(196, 218, 250), RGB(221, 236, 254), RGB(129, 169, 226), 0.75f,
       RGB(196, 219, 249), RGB(255, 238, 194), RGB(0, 0, 128), RGB(42, 102, 201)},
      {2, RGB(217, 217, 167), RGB(242, 241, 228), RGB(244, 247, 222), RGB(183, 198, 145), 0.3f,
       RGB(209, 222, 173), RGB(255, 238, 194), RGB(63, 93, 56), RGB(116, 134, 94)},
      {3, RGB(215, 215, 229), RGB(243, 243, 247), RGB(249, 249, 255), RGB(156, 155, 183), 0.75f,
       RGB(219, 218, 228), RGB(255, 238, 194), RGB(75, 75, 111), RGB(122, 121, 153)},
      // Royale and aero take the blue set.
      {4, RGB(158, 190, 245), RGB(196, 218, 250), RGB(221, 236, 254), RGB(129, 169, 226), 0.75f,
       RGB(196, 219, 249), RGB(255, 238, 194), RGB(0, 0, 128), RGB(42, 102, 201)},
      {5, RGB(158, 190, 245), RGB(196, 218, 250), RGB(221, 236, 254), RGB(129, 169, 226), 0.75f,
       RGB(196, 219, 249), RGB(255, 238, 194), RGB(0, 0, 128), RGB(42, 102, 201)},
  };
  CKTOffice2003Theme* t = T();
  for (const Row& r : rows) {
    theme->SetLunaTheme(r.scheme);
    EXPECT_TRUE(t->m_bLunaColors) << r.scheme;
    ExpectGradient(t->m_dockBarGradient, r.dockStart, r.dockEnd, 0.5f, "dock bar");
    ExpectGradient(t->m_toolBarGradient, r.toolStart, r.toolEnd, r.toolFactor, "toolbar");
    // The icon column is expected to follow the toolbar's gradient, factor included, so it has no
    // columns of its own in the table.
    ExpectGradient(t->m_iconColumnGradient, r.toolStart, r.toolEnd, r.toolFactor, "icon column");
    EXPECT_EQ(Palette(30), r.barFace) << r.scheme;
    EXPECT_EQ(Palette(31), r.hotFill) << r.scheme;
    // Three palette entries share one frame colour in a scheme. The highlight test tells its
    // states apart by these indices, but under a scheme the colours behind 32, 37 and 50 are
    // equal.
    for (int i : {32, 37, 50}) EXPECT_EQ(Palette(i), r.frames) << r.scheme << " " << i;
    for (int i : {35, 58, 60}) EXPECT_EQ(Palette(i), kGrey) << r.scheme << " " << i;
    EXPECT_EQ(theme->GetPaletteColor(t->m_clrFloatingCaption), r.caption) << r.scheme;
    EXPECT_EQ(Palette(61), r.caption) << r.scheme;
  }
  // A few more of the blue set.
  theme->SetLunaTheme(1);
  EXPECT_EQ(Palette(33), RGB(254, 128, 62));
  EXPECT_EQ(Palette(41), RGB(246, 246, 246));
  EXPECT_EQ(Palette(56), RGB(189, 211, 247));
  EXPECT_EQ(Palette(12), RGB(144, 153, 174));
  EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), RGB(59, 97, 156));
  EXPECT_EQ(static_cast<COLORREF>(t->m_tearOffColor), RGB(169, 199, 240));
  EXPECT_EQ(theme->GetShadowManager()->GetShadowColor(), RGB(22, 30, 54));
  ExpectGradient(t->m_expandButtonGradient, RGB(117, 166, 241), RGB(0, 53, 145), 0.75f, "expand button");
  ExpectGradient(theme->m_clrDisabledIconPair, RGB(233, 236, 242), RGB(97, 122, 172), 0.5f, "disabled icons");

  // A custom colour outlasts a scheme; leaving the scheme restores the
  // colour manager's palette.
  theme->SetCustomColor(30, RGB(1, 2, 3));
  theme->SetLunaTheme(3);
  // Scheme 3 alone would put RGB(219, 218, 228) here, as its table row shows. Entry 31 has no
  // custom colour and so takes the scheme's value.
  EXPECT_EQ(Palette(30), RGB(1, 2, 3));
  EXPECT_EQ(Palette(31), RGB(255, 238, 194));
  theme->SetLunaTheme(0);
  EXPECT_FALSE(t->m_bLunaColors);
  EXPECT_EQ(Palette(31), GetColorManager()->GetColor(31));
  EXPECT_EQ(Palette(35), GetColorManager()->GetColor(35));
}

// Each state is drawn in three bar positions and compared pixel by pixel with a reference
// gradient, then its frame is checked at one corner.
TEST_F(Office2003Theme, HighlightsAreGradientsUnderAScheme) {
  theme->SetLunaTheme(1);
  CKTOffice2003Theme* t = T();
  // Two rules show in the rows. Hot together with checked takes the pushed gradient, not a mixture
  // of the two. A disabled control ignores selected 1 and pressed 1, yet selected 2 or 3 still
  // highlights it.
  struct Row {
    const char* state;
    int selected, pressed, enabled, checked;
    const CKTPaintManagerColorGradient* gradient;  // null: nothing drawn
    // A palette index, not a colour, since it is looked up after the scheme is set; -1 means no
    // frame, so the corner must still be background.
    int frame;
  } rows[] = {
      {"hot", 1, 0, 1, 0, &t->m_hotGradient, 32},
      {"pushed", 1, 1, 1, 0, &t->m_pushedGradient, 50},
      {"pressed 2", 0, 2, 1, 0, &t->m_pushedGradient, 50},
      {"checked", 0, 0, 1, 1, &t->m_checkedGradient, 37},
      {"hot and checked", 1, 0, 1, 1, &t->m_pushedGradient, 50},
      {"disabled, keyboard, checked", 2, 0, 0, 1, &t->m_pushedGradient, 50},
      {"disabled, keyboard", 3, 0, 0, 0, &t->m_hotGradient, 50},
      {"disabled, checked", 0, 0, 0, 1, &t->m_checkedGradient, 58},
      {"disabled", 1, 1, 0, 0, nullptr, -1},
      {"at rest", 0, 0, 1, 0, nullptr, -1},
  };
  // The inside rectangle leaves out the one-pixel frame, which would otherwise spoil the
  // comparison. The reference gradient still spans the whole of rc, because the first inside row
  // is already one step into the gradient.
  const CRect rc(10, 10, 40, 40), inside(11, 11, 39, 39);
  for (int nPosition : {ktBarTop, ktBarLeft, ktBarFloating}) {
    // Of the three positions only the left bar turns the gradient sideways; the floating bar is
    // expected to look like the top one.
    const BOOL bHorz = nPosition == ktBarLeft;
    for (const Row& r : rows) {
      // For a row with no gradient the lambda draws nothing, so the expected pixels are plain
      // background.
      const std::vector<COLORREF> expected = Reference(inside, [&] {
        if (r.gradient)
          CKTPaintManager::GradientFill(&dc, rc, r.gradient->clrStart, r.gradient->clrEnd, bHorz);
      });
      // Reference has left its gradient on the surface. Without this clear, a DrawRectangle that
      // drew nothing would still match.
      Clear(kBackground);
      theme->DrawRectangle(&dc, rc, r.selected, r.pressed, r.enabled, r.checked, FALSE, ktBarTypeNormal,
                           nPosition);
      EXPECT_EQ(Pixels(inside), expected) << r.state << " at " << nPosition;
      EXPECT_EQ(At(10, 10), r.frame < 0 ? kBackground : Palette(r.frame)) << r.state << " at " << nPosition;
    }
  }
  // The mixed state is flat; popups and other places keep the Office look;
  // an open popup control is the popped gradient in any case.
  Clear(kBackground);
  theme->DrawRectangle(&dc, rc, 0, 0, TRUE, 2, FALSE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(At(10, 10), Palette(50));
  EXPECT_EQ(At(20, 20), Palette(51));
  Clear(kBackground);
  theme->DrawRectangle(&dc, rc, 1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_EQ(At(20, 20), Palette(31));
  // The scheme is switched off for the open popup because its gradient must appear without one
  // too, where the other highlights are flat.
  theme->SetLunaTheme(0);
  const std::vector<COLORREF> popped =
      Reference(inside, [&] { GetDrawHelpers()->GradientFillColor(&dc, rc, &t->m_poppedGradient, FALSE); });
  Clear(kBackground);
  // The second TRUE marks the popup as open. It wins over selected 1: the fill is the popped
  // gradient and the frame is palette 43 instead of the hot state's 32.
  theme->DrawRectangle(&dc, rc, 1, 0, TRUE, 0, TRUE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(Pixels(inside), popped);
  EXPECT_EQ(At(10, 10), Palette(43));
}

TEST_F(Office2003Theme, BordersGrippersAndTheExpandRow) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  ThemeBar* pBottom = MakeBar(ktBarTypeNormal, ktBarBottom, CRect(0, 0, 200, 26));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 200));
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 200, 60));
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 60));
  // Only bars docked at the top or bottom get 4 on the left; the left, floating and popup bars
  // have 2 on each side.
  EXPECT_EQ(theme->GetCommandBarBorders(pTop), CRect(4, 2, 2, 2));
  EXPECT_EQ(theme->GetCommandBarBorders(pBottom), CRect(4, 2, 2, 2));
  EXPECT_EQ(theme->GetCommandBarBorders(pLeft), CRect(2, 2, 2, 2));
  EXPECT_EQ(theme->GetCommandBarBorders(pFloating), CRect(2, 2, 2, 2));
  EXPECT_EQ(theme->GetCommandBarBorders(pPopup), CRect(2, 2, 2, 2));

  // With the last argument FALSE the call only measures: 6 wide on a horizontal bar, 9 high on a
  // vertical one. With TRUE it draws and returns an empty size, so a caller must take the space
  // from the measuring call.
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, FALSE), CSize(6, 0));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pLeft, FALSE), CSize(0, 9));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, TRUE), CSize(0, 0));
  // Dots at y = 8, 12, 16, 20 (y < 26 - 4): the dark square at (6, y - 3),
  // its light one at (7, y - 2) under it.
  for (int y : {8, 12, 16, 20}) {
    EXPECT_EQ(At(6, y - 3), Palette(38)) << y;
    // The two squares overlap in this pixel and the dark one must win. For y = 8 the dark square
    // reaches (7, 6), where the light one starts, and the light colour shows only further on, at
    // (8, 7).
    EXPECT_EQ(At(7, y - 2), Palette(38)) << y;
    EXPECT_EQ(At(8, y - 1), Palette(5)) << y;
    // The row just above each dark square is bare, which keeps the dots apart: for y = 12 that is
    // row 8, right after the light square of the dot at y = 8 ends in row 7.
    EXPECT_EQ(At(6, y - 4), kBackground) << y;
  }
  EXPECT_EQ(At(6, 21), kBackground);  // no dot at y = 24
  Clear(kBackground);
  theme->DrawCommandBarGripper(&dc, pLeft, TRUE);
  // x = 8, 12, 16, 20 (x < 26 - 4): the dark square at (x - 3, 6).
  EXPECT_EQ(At(5, 6), Palette(38));
  EXPECT_EQ(At(7, 8), Palette(5));
  EXPECT_EQ(At(17, 6), Palette(38));
  // A dot at x = 24 would begin here, at 24 - 3 = 21, but 24 is not below the limit of 22.
  EXPECT_EQ(At(21, 6), kBackground);

  CKTControl* pRow = AddControl(pPopup, ktControlButton, 9150, "");
  EXPECT_EQ(theme->DrawSpecialControl(&dc, ktSpecialExpandRow, pRow, pPopup, FALSE, nullptr), CSize(0, 18));
}

// A button whose popup a test opens and closes.
class PoppedButton : public CKTControlButton {
 public:
  // The theme's drawing asks the control whether its popup is open, so overriding this lets a test
  // choose the answer without opening a popup window.
  BOOL GetPopuped() const override { return m_bPopped; }
  BOOL m_bPopped = FALSE;
};

TEST_F(Office2003Theme, TheExpandButtonTakesItsPlaceAndFace) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 200));
  PoppedButton* pButton = new PoppedButton;
  pTop->GetControls()->Append(pButton);
  CSize szBar(200, 26);
  // The last argument points to different types depending on the draw flag: the bar's size when
  // measuring, as here, and a BOOL when drawing, as in the loop below. The two must be kept in
  // step, since the compiler cannot check them.
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pButton, pTop, FALSE, &szBar);
  // The button takes the last 12 pixels along the bar: 200 - 12 = 188. On the top bar it starts
  // one pixel down, while on the left bar it covers the full width of 26.
  EXPECT_EQ(pButton->GetRect(), CRect(188, 1, 200, 26));
  szBar = CSize(26, 200);
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pButton, pLeft, FALSE, &szBar);
  EXPECT_EQ(pButton->GetRect(), CRect(0, 188, 26, 200));

  // On the top bar: at rest the expand-button gradient, hot the hot one
  // under a scheme or palette 31 without, open the pushed one or palette 36.
  CKTOffice2003Theme* t = T();
  // The measuring call for the left bar moved the button to its bottom end, so its place on the
  // top bar must be set again before drawing.
  pButton->SetRect(CRect(188, 1, 200, 26));
  BOOL bHidden = TRUE;
  struct Row {
    int luna;
    int selected;
    BOOL popped;
    // Three kinds of value share this field: 0 stands for the start of the expand-button gradient,
    // a small number is a palette index, and anything above 62 is the colour itself. The first two
    // are resolved inside the loop, because they depend on the scheme set there.
    COLORREF top;  // the face's colour at (194, 2)
  } rows[] = {
      {0, 0, FALSE, 0}, {1, 1, FALSE, RGB(255, 242, 200)}, {0, 1, FALSE, 31}, {1, 0, TRUE, RGB(254, 142, 75)},
      {0, 0, TRUE, 36},
  };
  for (const Row& r : rows) {
    theme->SetLunaTheme(r.luna);
    pButton->SetSelected(r.selected);
    pButton->m_bPopped = r.popped;
    Clear(kBackground);
    theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pButton, pTop, TRUE, &bHidden);
    // The split at 62 works because the RGB values in the table are far larger: RGB(255, 242, 200)
    // has 255 in its lowest byte alone. A new row with a very dark red-only colour, such as
    // RGB(36, 0, 0), would be taken for palette 36.
    const COLORREF expected = r.top == 0    ? static_cast<COLORREF>(t->m_expandButtonGradient.clrStart)
                              : r.top <= 62 ? Palette(static_cast<int>(r.top))
                                            : r.top;
    EXPECT_EQ(At(194, 1), expected) << r.luna << r.selected << r.popped;
    // The blunted corners and the left column keep what was there.
    EXPECT_EQ(At(199, 1), kBackground);
    EXPECT_EQ(At(199, 25), kBackground);
    EXPECT_EQ(At(188, 10), kBackground);
    // The glyph's bar under the chevron, in its colour over a light copy.
    EXPECT_EQ(At(192, 16), Palette(r.selected && !r.popped ? 45 : 46));
    // The light copy lies one pixel right and one down from the bar at (192, 16), so it stays
    // visible beside the glyph.
    EXPECT_EQ(At(193, 17), Palette(20));
  }
  // The clip is reset afterwards.
  dc.FillSolidRect(199, 1, 1, 1, RGB(1, 2, 3));
  EXPECT_EQ(At(199, 1), RGB(1, 2, 3));
}

TEST_F(Office2003Theme, TheExpandBubbleIsReadColumnByColumn) {
  CKTOffice2003Theme* t = T();
  theme->SetLunaTheme(1);
  // The scheme must have built exactly one image; otherwise the draw below would have nothing
  // meaningful to read, so the test stops here.
  ASSERT_EQ(t->m_expandGlyphImages.GetImageCount(), 1);
  t->m_expandGlyphImages.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
  const COLORREF s = t->m_expandGlyphGradient.clrStart, e = t->m_expandGlyphGradient.clrEnd;
  auto shade = [&](int v) {
    // v = 0 gives the end colour and larger values move towards the start. With cs = 200, ce = 100
    // and v = 180 the result is 100 + 70 = 170, as the integer division drops the fraction of
    // 70.6. The comparison is exact, so the rounding must match the theme's.
    auto c = [v](int ce, int cs) { return ce - (ce - cs) * v / 255; };
    return RGB(c(GetRValue(e), GetRValue(s)), c(GetGValue(e), GetGValue(s)), c(GetBValue(e), GetBValue(s)));
  };
  struct Row {
    int x, y, v;  // v 255: transparent
  } rows[] = {
      {0, 0, 255}, {3, 0, 255}, {4, 0, 234}, {7, 0, 198}, {11, 0, 252}, {12, 0, 255},  // the top row
      {0, 7, 180}, {1, 7, 198}, {8, 7, 144}, {12, 7, 90}, {15, 7, 72},                 // the middle row
  };
  for (const Row& r : rows)
    EXPECT_EQ(At(r.x, r.y), r.v == 255 ? kBackground : shade(r.v)) << r.x << "," << r.y;
}

TEST_F(Office2003Theme, DockBarsSpanHalfTheScreenAndTheRightOneIsPlain) {
  theme->SetLunaTheme(1);
  CKTOffice2003Theme* t = T();
  const int nHalf = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
  // The test tells a gradient over half the screen from one over the bar's own 100 pixels, which
  // needs the two lengths to be clearly different.
  ASSERT_GT(nHalf, 120);
  CKTDockBar top, right;
  ASSERT_TRUE(top.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81B));
  ASSERT_TRUE(right.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE81D));
  top.MoveWindow(0, 0, 100, 20);
  right.MoveWindow(0, 0, 20, 100);
  Clear(kBackground);
  theme->FillDockBar(&dc, &top);
  // Along x the colour is that of a gradient from x = 0 to x = half the
  // screen, not one across the dock bar's own 100 pixels.
  const COLORREF s = t->m_dockBarGradient.clrStart, e = t->m_dockBarGradient.clrEnd;
  for (int x : {0, 50, 99}) {
    // If half the screen is 512, red at x = 99 is 158 + 38 * 99 / 512 = 165. A gradient over the
    // bar's own width would already be at 195 there, far outside the tolerance of 2.
    auto at = [&](int cs, int ce) { return cs + (ce - cs) * x / nHalf; };
    const COLORREF clr = At(x, 10);
    EXPECT_NEAR(GetRValue(clr), at(GetRValue(s), GetRValue(e)), 2) << x;
    EXPECT_NEAR(GetGValue(clr), at(GetGValue(s), GetGValue(e)), 2) << x;
    EXPECT_NEAR(GetBValue(clr), at(GetBValue(s), GetBValue(e)), 2) << x;
  }
  // The fill ends with the dock bar's client area: x = 100 is the first column past its width.
  EXPECT_EQ(At(100, 5), kBackground);
  Clear(kBackground);
  // Two opposite corners and the middle all have to be the end colour, which rules out a gradient
  // in either direction.
  theme->FillDockBar(&dc, &right);
  for (const CPoint& pt : {CPoint(0, 0), CPoint(19, 99), CPoint(10, 50)})
    EXPECT_EQ(At(pt.x, pt.y), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  top.DestroyWindow();
  right.DestroyWindow();
}

TEST_F(Office2003Theme, BarsInDockBarsContinueTheirBackground) {
  theme->SetLunaTheme(1);
  CKTOffice2003Theme* t = T();
  CKTDockBar top, right;
  ASSERT_TRUE(top.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81B));
  ASSERT_TRUE(right.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE81D));
  top.MoveWindow(0, 0, 300, 30);
  right.MoveWindow(270, 40, 30, 150);
  // The flat menu bar 40 pixels into the top dock bar: its pixel x shows
  // the dock bar's pixel x + 40.
  ThemeBar* pMenu = MakeBar(ktBarTypeMenuBar, ktBarTop, CRect(40, 3, 240, 27));
  ::SetParent(pMenu->m_hWnd, top.m_hWnd);
  // The position is relative to the new parent, so the move comes after SetParent; the 40 is the
  // offset that the comparison below relies on.
  pMenu->MoveWindow(40, 3, 200, 24);
  theme->FillDockBar(&dc, &top);
  // Taken before the surface is cleared for the menu bar. Column 100 of the dock bar is column 60
  // of the menu bar, 60 + 40. The rows need no such shift, as this gradient runs along x.
  const COLORREF clrDock = At(100, 10);
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pMenu);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(((clrDock >> (8 * i)) & 0xFF), ((At(60, 10) >> (8 * i)) & 0xFF), 1) << i;
  // The menu bar is 200 wide, so this is the first column that its fill must leave alone.
  EXPECT_EQ(At(200, 10), kBackground);
  // A toolbar in the right dock bar: the plain end colour behind its
  // blunted top, the gradient across its body.
  ThemeBar* pTool = MakeBar(ktBarTypeNormal, ktBarRight, CRect(0, 0, 26, 100));
  pTool->SetFlags(0xF);
  ::SetParent(pTool->m_hWnd, right.m_hWnd);
  pTool->MoveWindow(2, 2, 26, 100);
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pTool);
  EXPECT_EQ(At(10, 1), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  EXPECT_EQ(At(0, 3), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));  // a corner
  // The shadow of a bar docked at the right runs down its last column, 26 - 1 = 25.
  EXPECT_EQ(At(25, 50), static_cast<COLORREF>(t->m_toolBarShadowColor));
  EXPECT_NE(At(10, 50), static_cast<COLORREF>(t->m_dockBarGradient.clrEnd));
  top.DestroyWindow();
  right.DestroyWindow();
}

TEST_F(Office2003Theme, ADockedToolbarHasItsGradientOnTheFirstRowOnly) {
  theme->SetLunaTheme(1);
  CKTOffice2003Theme* t = T();
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 100, 50));
  pBar->SetFlags(0xF);
  CKTControl* pFirst = AddControl(pBar, ktControlButton, 301, "A");
  CKTControl* pSecond = AddControl(pBar, ktControlButton, 302, "B");
  // The rectangles are set by hand as two rows of 22 pixels, y 2 to 24 and 24 to 46, so the fill
  // can tell where the first row ends without a layout pass.
  pFirst->SetRect(CRect(10, 2, 32, 24));
  pFirst->SetRowRect(CRect(4, 2, 98, 24));
  pSecond->SetRect(CRect(10, 24, 32, 46));
  pSecond->SetRowRect(CRect(4, 24, 98, 46));
  pSecond->SetWrap(TRUE);
  theme->FillCommandBarEntry(&dc, pBar);
  // One column is enough for a vertical gradient. The reference spans y = 1 to 25, one pixel past
  // the first row's bottom at 24, and not the bar's full height of 50.
  const std::vector<COLORREF> body = Reference(CRect(50, 1, 51, 25), [&] {
    GetDrawHelpers()->GradientFillColor(&dc, CRect(0, 1, 100, 25), &t->m_toolBarGradient, FALSE);
  });
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pBar);
  EXPECT_EQ(Pixels(CRect(50, 1, 51, 25)), body);
  // Below the first row: the gradient's end colour; the shadow line at the
  // bottom from x = 5, 93 long.
  EXPECT_EQ(At(50, 30), static_cast<COLORREF>(t->m_toolBarGradient.clrEnd));
  EXPECT_EQ(At(50, 48), static_cast<COLORREF>(t->m_toolBarGradient.clrEnd));
  EXPECT_EQ(At(5, 49), static_cast<COLORREF>(t->m_toolBarShadowColor));
  // The line covers x = 5 to 97, since 5 + 93 = 98 is the first column after it.
  EXPECT_EQ(At(97, 49), static_cast<COLORREF>(t->m_toolBarShadowColor));
  EXPECT_NE(At(98, 49), static_cast<COLORREF>(t->m_toolBarShadowColor));
  // The blunted ends: the strip at the left and the corners keep what is
  // behind the bar.
  EXPECT_NE(At(1, 30), static_cast<COLORREF>(t->m_toolBarGradient.clrEnd));
  EXPECT_NE(At(99, 48), static_cast<COLORREF>(t->m_toolBarGradient.clrEnd));
}

TEST_F(Office2003Theme, TearOffDotsNeedAStripOf22) {
  struct Row {
    int width;
    // The counts agree with one dot every 4 pixels over a span of twice the half: 2 / 4 rounds up
    // to 1, 20 / 4 is 5 and 64 / 4 is 16. The half stops at 32, so a wide strip gets no more than
    // 16 dots.
    int dots;
  } rows[] = {{21, 0}, {22, 1}, {40, 5}, {120, 16}};  // half = 0, 1, 10, 32
  for (const Row& r : rows) {
    Clear(kBackground);
    // The height is returned even when the strip is too narrow for a dot, so the space taken does
    // not depend on the width.
    EXPECT_EQ(theme->DrawTearOffGripper(&dc, CRect(0, 0, r.width, 9), FALSE, TRUE), CSize(0, 9));
    int n = 0;
    // Counts neighbouring pairs of dark pixels in one row, so a dark square two pixels wide counts
    // once. The scan goes to 130 to catch dots drawn past the widest strip of 120.
    for (int x = 0; x < 130; ++x) n += At(x, 4) == Palette(38) && At(x + 1, 4) == Palette(38);
    EXPECT_EQ(n, r.dots) << r.width;
  }
}

// ---- Recoloured toolbar bitmaps

void Put16(std::vector<BYTE>& v, WORD w) { pngtest::Put16(v, w); }
void Put32(std::vector<BYTE>& v, DWORD d) { pngtest::Put32(v, d); }

// A bitmap resource: its header, the colour entries and the pixel bytes.
std::vector<BYTE> BitmapResource(int cx, int cy, WORD bitCount, const std::vector<COLORREF>& table,
                                 const std::vector<BYTE>& pixels) {
  std::vector<BYTE> out;
  // A bitmap resource starts directly with the 40-byte info header, without the file header that a
  // .bmp file has.
  Put32(out, 40);
  Put32(out, static_cast<DWORD>(cx));
  Put32(out, static_cast<DWORD>(cy));
  Put16(out, 1);
  Put16(out, bitCount);
  // The remaining six header fields are zero, which means uncompressed and a full colour table for
  // the depth. They bring the 16 bytes written so far to 40.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (COLORREF c : table) {
    // Colour entries are stored as blue, green, red and a reserved byte, the reverse of COLORREF's
    // order.
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    out.push_back(0);
  }
  // The pixel bytes go in as given, without padding or a length check. The caller must pad rows to
  // 4 bytes, and can also build a bitmap that is deliberately too short.
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

TEST_F(Office2003Theme, RecolouredBitmapsMapNineColoursAndRefuseOtherDepths) {
  // The nine classic colours and what the theme draws instead.
  const struct {
    COLORREF from, to;
  } map[] = {
      {RGB(0, 128, 0), RGB(0, 151, 94)},     {RGB(255, 0, 0), RGB(255, 90, 42)},
      {RGB(128, 0, 0), RGB(213, 79, 74)},    {RGB(0, 0, 255), RGB(58, 123, 252)},
      {RGB(0, 0, 128), RGB(1, 81, 205)},     {RGB(128, 128, 128), RGB(149, 147, 145)},
      {RGB(128, 128, 0), RGB(228, 167, 8)},  {RGB(192, 192, 192), RGB(205, 198, 187)},
      {RGB(255, 255, 0), RGB(255, 217, 33)},
  };
  // Entries 0 to 8 the nine, 9 a colour outside the map; one pixel each.
  std::vector<COLORREF> table(16, RGB(0, 0, 0));
  for (int i = 0; i < 9; ++i) table[static_cast<size_t>(i)] = map[i].from;
  table[9] = RGB(10, 20, 30);
  // Two pixels per byte, the left one in the high half, so pixel i uses entry i. Ten pixels fill 5
  // bytes, and three more pad the row to 8.
  const std::vector<BYTE> fourBit = BitmapResource(10, 1, 4, table, {0x01, 0x23, 0x45, 0x67, 0x89, 0, 0, 0});
  // An 8-bit and a 24-bit bitmap whose data would end well before a
  // 256-entry table, or rows read through 16 entries; a 16-colour one
  // whose rows are cut short.
  const std::vector<BYTE> eightBit = BitmapResource(4, 1, 8, table, {0, 1, 2, 3});
  const std::vector<BYTE> twentyFour = BitmapResource(4, 1, 24, {}, std::vector<BYTE>(12, 0x40));
  // Eight pixels at 4 bits are 4 bytes a row, so four rows need 16 bytes and only 2 are present.
  const std::vector<BYTE> cut = BitmapResource(8, 4, 4, table, {0x01, 0x23});
  static const std::vector<BYTE>& res = pngtest::MakeRes(
      {{u"", 2, 2901, fourBit}, {u"", 2, 2902, eightBit}, {u"", 2, 2903, twentyFour}, {u"", 2, 2904, cut}});
  // Must succeed before going on: with nothing registered, the refusals at the end would pass
  // merely because no bitmap was found.
  ASSERT_TRUE(platform::RegisterProgramResources(res.data(), res.size()));

  CDC memory;
  memory.CreateCompatibleDC(&dc);
  // With the image manager's mask colour grey: grey stays, as it masks.
  for (COLORREF clrMask : {RGB(128, 128, 128), static_cast<COLORREF>(-1)}) {
    const COLORREF clrOldMask = GetImageManager()->SetMaskColor(clrMask);
    HBITMAP hBitmap = CKTOffice2003Theme::LoadRecolouredBitmap(2901);
    // Put back right after the load and before the assertion below can leave the test, so the
    // changed mask colour does not reach other tests.
    GetImageManager()->SetMaskColor(clrOldMask);
    ASSERT_NE(hBitmap, nullptr);
    // GetPixel reads a bitmap only through a device context. The old object is kept because a
    // bitmap has to be deselected before it can be deleted.
    HGDIOBJ hOld = ::SelectObject(memory.m_hDC, hBitmap);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(memory.GetPixel(i, 0), map[i].from == clrMask ? map[i].from : map[i].to)
          << i << " " << clrMask;
    // A colour outside the map comes through unchanged.
    EXPECT_EQ(memory.GetPixel(9, 0), RGB(10, 20, 30));
    ::SelectObject(memory.m_hDC, hOld);
    ::DeleteObject(hBitmap);
  }

  // Besides the wrong depths and the short one, 2905 was never registered, and 0x10000 does not
  // fit the 16 bits of a numeric resource id.
  for (UINT nID : {2902u, 2903u, 2904u, 2905u, 0x10000u})
    EXPECT_EQ(CKTOffice2003Theme::LoadRecolouredBitmap(nID), nullptr) << nID;
  // The callers that fill the image manager must pass the refusal on as FALSE instead of adding
  // icons from a null bitmap.
  EXPECT_FALSE(CKTOffice2003Theme::LoadToolBarIcons(2902));
  EXPECT_FALSE(CKTOffice2003Theme::LoadBitmapIcons(2903, nullptr, 0, CSize(16, 16)));
}

}  // namespace
}  // namespace themetest
