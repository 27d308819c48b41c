// The Office theme: its settings, text colours and state rectangle in their
// rule order, bar fills, grippers, tear-off strips, marks, combo fields and
// popup rows, read back as pixels of the memory DC.
#include "toolkit/themes/office_theme.h"

#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// Puts a newly made Office theme into the fixture before each test, so a test may change its flags
// freely, as the bar fill test does with m_bFlatToolbars.
class OfficeTheme : public ThemeFixture {
 protected:
  // The base class is set up first because the theme and the cleared DC are placed into what it
  // provides. Clearing to kBackground gives the tests a known colour for "not drawn".
  void SetUp() override {
    ThemeFixture::SetUp();
    SetTheme(MakeTheme(ktThemeOffice));
    Clear(kBackground);
  }
  // The cast is unchecked and holds as long as the installed theme is the one made in SetUp. It is
  // needed for DrawComboBoxField, which the tests call on the derived class.
  CKTOfficeTheme* Office() { return static_cast<CKTOfficeTheme*>(theme); }
};

TEST_F(OfficeTheme, TheConstructorSetsTheFlatLook) {
  EXPECT_EQ(theme->GetPopupTextGap(), 8);
  EXPECT_EQ(theme->GetShadowOptions(), 3);
  EXPECT_FALSE(theme->m_bEmbossedDisabledText);
  // Menu bars start flat and toolbars do not, which is why the fill test expects palette 15 inside
  // a docked menu bar but 30 inside a docked toolbar.
  EXPECT_TRUE(theme->m_bFlatMenuBars);
  EXPECT_FALSE(theme->m_bFlatToolbars);
  const KTIconsInfo* pIcons = theme->GetIconsInfo();
  EXPECT_TRUE(pIcons->bUseFadedIcons);
  EXPECT_TRUE(pIcons->bUseDisabledIcons);
  EXPECT_TRUE(pIcons->bIconsWithShadow);
  EXPECT_TRUE(pIcons->bTintedDisabledIcons);
  EXPECT_EQ(theme->GetBaseTheme(), ktThemeOffice);
}

// Several rows set more states than their rule needs, so that the order is tested and not just the
// result. The first row is selected, pressed, checked and popped as well, yet being disabled on a
// popup bar decides it.
TEST_F(OfficeTheme, TextColoursFollowTheirRulesInOrder) {
  struct Row {
    const char* rule;
    int selected, pressed, enabled, checked, popped, barType, position;
    // The function's result is compared with a palette index here, not with an RGB value, although
    // the type is COLORREF.
    COLORREF index;
  } rows[] = {
      {"popup bar: disabled", 1, 1, 0, 1, 1, ktBarTypePopup, ktBarPopup, 35},
      {"popup bar: selected", 1, 0, 1, 0, 0, ktBarTypePopup, ktBarPopup, 45},
      {"popup bar: otherwise", 0, 1, 1, 1, 1, ktBarTypePopup, ktBarPopup, 44},
      {"disabled before popped", 1, 0, 0, 0, 1, ktBarTypeNormal, ktBarTop, 60},
      {"popped before checked", 0, 0, 1, 1, 1, ktBarTypeNormal, ktBarTop, 46},
      {"checked at rest", 0, 0, 1, 1, 0, ktBarTypeNormal, ktBarTop, 45},
      {"pressed 2", 0, 2, 1, 0, 0, ktBarTypeNormal, ktBarTop, 47},
      {"pressed 3 before selected", 1, 3, 1, 0, 0, ktBarTypeNormal, ktBarTop, 47},
      {"pressed, not selected", 0, 1, 1, 1, 0, ktBarTypeNormal, ktBarTop, 45},
      {"at rest", 0, 0, 1, 0, 0, ktBarTypeNormal, ktBarTop, 46},
      {"at rest in popup position", 0, 0, 1, 0, 0, ktBarTypeNormal, ktBarPopup, 44},
      {"selected", 1, 0, 1, 0, 0, ktBarTypeMenuBar, ktBarTop, 45},
      {"selected and pressed", 1, 1, 1, 0, 0, ktBarTypeNormal, ktBarTop, 47},
      {"selected and checked", 1, 0, 1, 1, 0, ktBarTypeNormal, ktBarTop, 47},
  };
  // Bar type and position are separate inputs: a normal bar at rest gives 46 at the top but 44 in
  // popup position.
  for (const Row& r : rows)
    EXPECT_EQ(theme->GetRectangleTextColor(r.selected, r.pressed, r.enabled, r.checked, r.popped, r.barType,
                                           r.position),
              r.index)
        << r.rule;
}

// Selected is 1 for hot and 2 or 3 for the keyboard, and checked is 2 for mixed. Disabled controls
// still get a rectangle when selected by keyboard or checked, while a disabled hot one gets none.
// Among the enabled rows, popped wins over the other states.
TEST_F(OfficeTheme, TheStateRectangleFollowsItsTableRowByRow) {
  // -1: not drawn (the background shows).
  struct Row {
    const char* rule;
    int selected, pressed, enabled, checked, popped, position;
    // Border and fill are separate because one can be drawn without the other: a disabled checked
    // control in popup position has border 58 and no fill.
    int border, fill;
  } rows[] = {
      {"disabled, keyboard, popup position", 2, 0, 0, 1, 0, ktBarPopup, 32, 41},
      {"disabled, keyboard, checked", 3, 0, 0, 1, 0, ktBarTop, 32, 33},
      {"disabled, keyboard", 2, 0, 0, 0, 0, ktBarTop, 32, 31},
      {"disabled, checked", 1, 0, 0, 1, 0, ktBarTop, 58, 36},
      {"disabled, checked, popup position", 0, 0, 0, 1, 0, ktBarPopup, 58, -1},
      {"disabled, hot, unchecked", 1, 1, 0, 0, 0, ktBarTop, -1, -1},
      {"popped", 1, 1, 1, 1, 1, ktBarTop, 43, 30},
      {"mixed at rest", 0, 0, 1, 2, 0, ktBarTop, 37, 51},
      {"checked and selected", 1, 0, 1, 1, 0, ktBarTop, 50, 33},
      {"mixed and selected", 1, 0, 1, 2, 0, ktBarTop, 50, 33},
      {"checked at rest", 0, 0, 1, 1, 0, ktBarTop, 37, 36},
      {"pressed 2", 0, 2, 1, 0, 0, ktBarTop, 50, 33},
      {"mixed and pressed falls through", 0, 3, 1, 2, 0, ktBarTop, 50, 33},
      {"selected and pressed", 1, 1, 1, 0, 0, ktBarTop, 50, 33},
      {"selected", 1, 0, 1, 0, 0, ktBarTop, 32, 31},
      {"pressed", 0, 1, 1, 0, 0, ktBarTop, 32, 31},
      {"at rest", 0, 0, 1, 0, 0, ktBarTop, -1, -1},
  };
  for (const Row& r : rows) {
    // Cleared for each row, since a row expecting -1 would otherwise read the rectangle left by
    // the row before it.
    Clear(kBackground);
    theme->DrawRectangle(&dc, CRect(10, 10, 30, 30), r.selected, r.pressed, r.enabled, r.checked, r.popped,
                         ktBarTypeNormal, r.position);
    // The right and bottom edges are exclusive, so the border's opposite corners are (10, 10) and
    // (29, 29), and (9, 9) is just outside.
    EXPECT_EQ(At(10, 10), r.border < 0 ? kBackground : Palette(r.border)) << r.rule;
    EXPECT_EQ(At(29, 29), r.border < 0 ? kBackground : Palette(r.border)) << r.rule;
    EXPECT_EQ(At(20, 20), r.fill < 0 ? kBackground : Palette(r.fill)) << r.rule;
    EXPECT_EQ(At(9, 9), kBackground) << r.rule;
  }
}

// Three probes along the diagonal tell the shapes apart. A docked toolbar shows 15 at (0, 0) and
// (1, 1) where the corner is cut and 30 further in; a popup shows its frame 43 at the corner and
// its face 41 from (1, 1).
TEST_F(OfficeTheme, BarsAreFilledByPlaceAndKind) {
  struct Row {
    const char* kind;
    int type, position;
    bool flat;
    int corner, blunt, inside;  // (0, 0), (1, 1) or (2, 2), (5, 5)
  } rows[] = {
      {"docked toolbar: blunted corners", ktBarTypeNormal, ktBarTop, false, 15, 15, 30},
      {"a bar of no place: the same", ktBarTypeNormal, ktBarNone, false, 15, 15, 30},
      {"flat toolbar", ktBarTypeNormal, ktBarTop, true, 15, 15, 15},
      {"menu bar: flat", ktBarTypeMenuBar, ktBarTop, false, 15, 15, 15},
      {"floating toolbar", ktBarTypeNormal, ktBarFloating, false, 61, 61, 30},
      {"floating flat toolbar", ktBarTypeNormal, ktBarFloating, true, 61, 61, 15},
      {"floating popup", ktBarTypePopup, ktBarFloating, false, 61, 61, 41},
      {"popup", ktBarTypePopup, ktBarPopup, false, 43, 41, 41},
  };
  for (const Row& r : rows) {
    // Assigned in each row, as the theme is shared by the whole loop and a flat setting would
    // otherwise carry over to the next kind of bar.
    theme->m_bFlatToolbars = r.flat;
    ThemeBar* pBar = MakeBar(r.type, r.position, CRect(0, 0, 60, 30));
    Clear(kBackground);
    theme->FillCommandBarEntry(&dc, pBar);
    EXPECT_EQ(At(0, 0), Palette(r.corner)) << r.kind;
    const bool floating = r.position == ktBarFloating;
    // A floating bar's frame is thicker: palette 61 must still be found at (2, 2), where the other
    // bars are probed at (1, 1).
    EXPECT_EQ(floating ? At(2, 2) : At(1, 1), Palette(r.blunt)) << r.kind;
    EXPECT_EQ(At(5, 5), Palette(r.inside)) << r.kind;
    EXPECT_EQ(At(60, 5), kBackground) << r.kind;
  }
}

// The first two calls pass FALSE and are used for their size, which has a width for a horizontal
// bar and a height for a vertical one. The last argument TRUE asks for the drawing.
TEST_F(OfficeTheme, DockedGrippersAreShortLinesEveryOtherPixel) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 100, 20));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 20, 100));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, FALSE), CSize(6, 0));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pLeft, FALSE), CSize(0, 8));
  theme->DrawCommandBarGripper(&dc, pTop, TRUE);
  // y = 5, 7, ... while y < 15; x from 3 to 5.
  for (int y = 4; y <= 16; ++y) {
    const bool line = y >= 5 && y < 15 && y % 2 == 1;
    EXPECT_EQ(At(3, y), line ? Palette(38) : kBackground) << y;
    EXPECT_EQ(At(5, y), line ? Palette(38) : kBackground) << y;
  }
  EXPECT_EQ(At(2, 5), kBackground);
  EXPECT_EQ(At(6, 5), kBackground);
}

TEST_F(OfficeTheme, ATearOffStripNarrowerThan22DrawsNoLines) {
  // Counts pixels of one colour over an area larger than the widest strip, 60 by 9, so stray
  // pixels below it are counted too.
  auto count = [&](COLORREF clr) {
    int n = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 60; ++x) n += At(x, y) == clr;
    return n;
  };
  struct Row {
    int width;
    BOOL selected;
    int line;  // the palette of the lines
    int count;
  } rows[] = {
      {21, FALSE, 38, 0},      {21, TRUE, 45, 0},       // half = 0
      {22, FALSE, 38, 3 * 2},  {22, TRUE, 45, 2 * 2},   // half = 1
      {60, FALSE, 38, 3 * 32}, {60, TRUE, 45, 2 * 32},  // half is at most 16
  };
  for (const Row& r : rows) {
    Clear(kBackground);
    // The reported size is the strip's height even when it is too narrow for lines, so layout does
    // not depend on whether they are drawn.
    EXPECT_EQ(theme->DrawTearOffGripper(&dc, CRect(0, 0, r.width, 9), r.selected, TRUE), CSize(0, 9));
    EXPECT_EQ(count(Palette(r.line)), r.count) << r.width << " " << r.selected;
  }
}

TEST_F(OfficeTheme, MarksTakeTheirFrameAndFillFromTheState) {
  struct Row {
    const char* state;
    BOOL selected, pressed, enabled;
    // The two fills differ just in the disabled state, where the box keeps the background and the
    // disc is filled with 51.
    int frame, checkFill, radioFill;  // -1: not filled
  } rows[] = {
      {"disabled", TRUE, TRUE, FALSE, 35, -1, 51},
      {"at rest", FALSE, FALSE, TRUE, 52, 5, 5},
      {"selected and pressed", TRUE, TRUE, TRUE, 32, 33, 33},
      {"selected", TRUE, FALSE, TRUE, 32, 31, 31},
      {"pressed", FALSE, TRUE, TRUE, 32, 31, 31},
  };
  // Sum of the differences of the three channels, used to decide which of two colours a blended
  // pixel is closer to.
  auto distance = [](COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) +
           abs(GetBValue(a) - GetBValue(b));
  };
  for (const Row& r : rows) {
    Clear(kBackground);
    // Both marks are drawn unchecked and side by side, so the centre pixels (6, 6) and (26, 6)
    // show the fill and not a tick or dot.
    const CRect check(0, 0, 13, 13), radio(20, 0, 33, 13);
    EXPECT_EQ(theme->DrawControlCheckBoxMark(&dc, check, TRUE, r.selected, r.pressed, 0, r.enabled),
              CSize(13, 13));
    EXPECT_EQ(theme->DrawControlRadioButtonMark(&dc, radio, TRUE, r.selected, r.pressed, 0, r.enabled),
              CSize(13, 13));
    EXPECT_EQ(At(0, 0), Palette(r.frame)) << r.state;
    EXPECT_EQ(At(6, 6), r.checkFill < 0 ? kBackground : Palette(r.checkFill)) << r.state;
    // The disc: its inside the fill, its rim nearer the frame than the fill.
    EXPECT_EQ(At(26, 6), Palette(r.radioFill)) << r.state;
    // The rim is tested by nearness because a pixel on a round edge may mix the frame with its
    // surroundings and need not match a palette colour exactly.
    const COLORREF rim = At(22, 2);
    EXPECT_LT(distance(rim, Palette(r.frame)), distance(rim, Palette(r.radioFill))) << r.state;
    EXPECT_EQ(At(20, 0), kBackground) << r.state;  // the square's corner stays out
  }
  // Checked: the tick and the dot in palette 18, or 35 when disabled or mixed.
  struct Mark {
    BOOL enabled;
    int checked;
    int color;
  } marks[] = {{TRUE, 1, 18}, {FALSE, 1, 35}, {TRUE, 2, 35}};
  // Enabled and checked are both varied, as either being disabled or being mixed is enough to turn
  // the mark from 18 to 35.
  for (const Mark& m : marks) {
    Clear(kBackground);
    theme->DrawControlCheckBoxMark(&dc, CRect(0, 0, 13, 13), TRUE, FALSE, FALSE, m.checked, m.enabled);
    theme->DrawControlRadioButtonMark(&dc, CRect(20, 0, 33, 13), TRUE, FALSE, FALSE, m.checked, m.enabled);
    // The tick passes (cx - 1, cy + 1) = (5, 7); the dot's centre is (26, 6).
    EXPECT_EQ(At(5, 7), Palette(m.color)) << m.enabled << m.checked;
    EXPECT_EQ(At(26, 6), Palette(m.color)) << m.enabled << m.checked;
  }
}

// The first row is dropped and hot at once and expects 47, so testing hot first would give 45 and
// fail.
TEST_F(OfficeTheme, TheComboArrowShowsDroppedBeforeHot) {
  struct Row {
    const char* state;
    BOOL enabled;
    int selected;
    BOOL dropped;
    int arrow;
  } rows[] = {
      {"dropped and hot", TRUE, 1, TRUE, 47},
      {"hot", TRUE, 1, FALSE, 45},
      {"at rest", TRUE, 0, FALSE, 46},
      {"disabled", FALSE, 0, FALSE, 40},
  };
  for (const Row& r : rows) {
    Clear(kBackground);
    // A field 100 wide after a 20-pixel label, its button 14 wide.
    const CRect rcText = Office()->DrawComboBoxField(&dc, CRect(0, 0, 120, 20), 20, 14, r.enabled, r.selected,
                                                     r.dropped, ktBarTypeNormal, ktBarTop);
    // The field starts after the label at x = 20 and the button takes the last 14 pixels from 106.
    // The text runs from 20 + 3 = 23 to 106, and one pixel in from the top and bottom.
    EXPECT_EQ(rcText, CRect(23, 1, 106, 19)) << r.state;
    // The glyph's point: the button shrunk by one is (107, 1, 119, 19); k = 2.
    EXPECT_EQ(At(113, 10), Palette(r.arrow)) << r.state;
  }
  // The hot field's frame, and the field left of the label untouched.
  Clear(kBackground);
  Office()->DrawComboBoxField(&dc, CRect(0, 0, 120, 20), 20, 14, TRUE, 1, FALSE, ktBarTypeNormal, ktBarTop);
  // x = 20 is the field's left frame, x = 30 its inside in palette 5, and x = 19 the last pixel of
  // the label's space.
  EXPECT_EQ(At(20, 10), Palette(32));
  EXPECT_EQ(At(30, 10), Palette(5));
  EXPECT_EQ(At(19, 10), kBackground);
}

// The two rows lie apart, y = 2 to 24 and y = 30 to 52, so drawing the label later does not
// disturb the checked row's pixels.
TEST_F(OfficeTheme, PopupRowsDrawTheirStateCheckAreaAndLabel) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 100));
  // Has to be set before drawing, because the check area's centre worked out below depends on the
  // bar having no gripper.
  pPopup->SetBarStyle(0);  // no gripper: the icon box moves half the text gap right
  CKTControl* pChecked = AddControl(pPopup, ktControlButton, 101, "&Check");
  // A label: a button given the label type (the label class comes later).
  CKTControl* pLabel = AddControl(pPopup, ktControlButton, 102, "Label");
  pLabel->SetType(ktControlLabel);
  pChecked->SetRect(CRect(2, 2, 150, 24));
  pLabel->SetRect(CRect(2, 30, 150, 52));
  pChecked->SetChecked(1);
  pChecked->SetSelected(ktSelectedHot);
  theme->DrawControl(&dc, pChecked, TRUE);
  // The hot row: frame 32, fill 31; the check area (icon 16 + 4, centred in
  // a box of max(20, 18 + 4) = 22, moved 4 right without a gripper):
  // Rectangle(50, 33) for a hot checked control.
  EXPECT_EQ(At(2, 2), Palette(32));
  EXPECT_EQ(At(100, 12), Palette(31));
  // The centre is (17, 13): the row's left edge 2, the shift of 4, then half of the 22-pixel box,
  // and likewise 2 + 11 down. The 20-pixel check area therefore begins at (7, 3), where its border
  // is probed.
  const CPoint c(2 + 4 + 11, 2 + 11);
  EXPECT_EQ(At(c.x - 10, c.y - 10), Palette(50));
  // This point, (9, 19), is inside the border but outside the square of 5 pixels around the centre
  // in which the tick is counted, so it shows the plain fill.
  EXPECT_EQ(At(c.x - 8, c.y + 6), Palette(33));
  // The tick in black: palette 36 is far from black.
  int black = 0;
  // The tick is recognised by its number of black pixels and not by its exact shape, so a small
  // change of the glyph does not fail the test.
  for (int y = c.y - 5; y < c.y + 5; ++y)
    for (int x = c.x - 5; x < c.x + 5; ++x) black += At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 6);

  // A label row is filled with palette 56, no state rectangle.
  theme->DrawControl(&dc, pLabel, TRUE);
  // Opposite corners of the row are probed, and both must have the fill colour, which rules out a
  // frame around the label.
  EXPECT_EQ(At(2, 30), Palette(56));
  EXPECT_EQ(At(149, 51), Palette(56));
}

TEST_F(OfficeTheme, SeparatorsMeasureAndDrawOneLine) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 30));
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 100));
  // With FALSE the call gives the space a separator takes, and no control is needed for that, so
  // nullptr is passed.
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pTop, nullptr, FALSE), CSize(6, 6));
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pPopup, nullptr, FALSE), CSize(3, 3));
  CKTControl* pButton = AddControl(pTop, ktControlButton, 201, "A");
  pButton->SetRect(CRect(40, 3, 62, 25));
  // The row rectangle is made taller than the button, 2 to 26 against 3 to 25, so the probes at y
  // = 2 and 25 show that the line follows the row and not the button.
  pButton->SetRowRect(CRect(2, 2, 198, 26));
  theme->DrawCommandBarSeparator(&dc, pTop, pButton, TRUE);
  // The line stands 4 pixels left of the button, 40 - 4 = 36. It is one pixel wide, so x = 37
  // keeps the background, and y = 26 is the row's exclusive bottom.
  EXPECT_EQ(At(36, 2), Palette(39));
  EXPECT_EQ(At(36, 25), Palette(39));
  EXPECT_EQ(At(36, 26), kBackground);
  EXPECT_EQ(At(37, 10), kBackground);
}

}  // namespace
}  // namespace themetest
