// The default theme and its Visual Studio 6 variant: text colours, the
// state rectangle's rules in their order, bar fills, grippers, separators,
// borders, popup rows, and the fields' frame, drop-down button and spin
// buttons on plain rectangles.
#include "toolkit/themes/default_theme.h"

#include "toolkit/commandbars/control_edit.h"

#include "toolkit/themes/tests/recording_theme.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

using DefaultTheme = ThemeFixture;

TEST_F(DefaultTheme, TextColoursFollowTheBarAndTheState) {
  CKTDefaultTheme* pTheme = static_cast<CKTDefaultTheme*>(theme);
  struct Row {
    int selected, pressed, enabled, checked, barType, position;
    COLORREF index;
  } rows[] = {
      {0, 0, 0, 0, ktBarTypePopup, ktBarPopup, 17},  // popup bars: disabled
      {1, 0, 1, 0, ktBarTypePopup, ktBarPopup, 14},  // selected and not checked: highlight text
      {1, 0, 1, 1, ktBarTypePopup, ktBarPopup, 18},  // selected and checked: popup text
      {0, 0, 1, 0, ktBarTypePopup, ktBarPopup, 18},
      {1, 1, 0, 0, ktBarTypeNormal, ktBarTop, 17},   // elsewhere: disabled
      {0, 0, 1, 0, ktBarTypeNormal, ktBarPopup, 18}, // popup position: popup text
      {1, 1, 1, 1, ktBarTypeNormal, ktBarTop, 18},
      {0, 0, 1, 0, ktBarTypeMenuBar, ktBarTop, 18},
  };
  for (const Row& r : rows)
    EXPECT_EQ(theme->GetRectangleTextColor(r.selected, r.pressed, r.enabled, r.checked, FALSE, r.barType, r.position),
              r.index)
        << r.selected << r.pressed << r.enabled << r.checked << " " << r.barType << " " << r.position;
  // The popup text index is the theme's member (the native XP theme uses 7).
  pTheme->m_nPopupTextColorIndex = 7;
  EXPECT_EQ(theme->GetRectangleTextColor(0, 0, 1, 0, FALSE, ktBarTypePopup, ktBarPopup), 7u);
  EXPECT_EQ(theme->GetRectangleTextColor(0, 0, 1, 0, FALSE, ktBarTypeNormal, ktBarPopup), 7u);
  EXPECT_EQ(theme->GetRectangleTextColor(0, 0, 1, 0, FALSE, ktBarTypeNormal, ktBarTop), 18u);
}

// What DrawRectangle left on a 20-pixel square at (10, 10).
enum Look { kNothing, kHighlight, kRaised, kSunken, kDithered };

Look LookAt(ThemeFixture* f) {
  const COLORREF topLeft = f->At(10, 10), bottomRight = f->At(29, 29), inside = f->At(15, 15);
  if (topLeft == kBackground && inside == kBackground) return kNothing;
  if (topLeft == f->Palette(COLOR_HIGHLIGHT) && inside == f->Palette(COLOR_HIGHLIGHT)) return kHighlight;
  if (topLeft == f->Palette(COLOR_BTNHIGHLIGHT) && bottomRight == f->Palette(COLOR_BTNSHADOW)) return kRaised;
  if (topLeft == f->Palette(COLOR_BTNSHADOW) && bottomRight == f->Palette(COLOR_BTNHIGHLIGHT))
    return inside == kBackground ? kSunken : kDithered;
  return kNothing;
}

TEST_F(DefaultTheme, TheStateRectangleFollowsItsRulesInOrder) {
  CKTDefaultTheme* pTheme = static_cast<CKTDefaultTheme*>(theme);
  struct Row {
    const char* rule;
    int selected, pressed, enabled, checked, popped, barType, position;
    BOOL popupStyle;
    Look look;
  } rows[] = {
      {"1: popup row, unchecked, selected", 1, 0, 1, 0, 0, ktBarTypePopup, ktBarPopup, FALSE, kHighlight},
      {"1: popup row, unchecked, pressed", 0, 1, 1, 0, 0, ktBarTypePopup, ktBarPopup, FALSE, kHighlight},
      {"1: popup row, unchecked, idle", 0, 0, 1, 0, 0, ktBarTypePopup, ktBarPopup, FALSE, kNothing},
      {"1: even disabled", 1, 0, 0, 0, 0, ktBarTypePopup, ktBarPopup, FALSE, kHighlight},
      {"1: popup style, not in popup position", 1, 0, 1, 0, 0, ktBarTypePopup, ktBarFloating, TRUE, kHighlight},
      {"2: popup style, unchecked", 1, 0, 1, 0, 0, ktBarTypePopup, ktBarPopup, TRUE, kHighlight},
      {"2: popup style, checked", 1, 0, 1, 1, 0, ktBarTypePopup, ktBarPopup, TRUE, kDithered},
      {"3: disabled, checked", 0, 0, 0, 1, 0, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"3: disabled, keyboard-selected", 2, 0, 0, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"3: disabled, hot", 1, 0, 0, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kNothing},
      {"4: checked, not hot", 0, 0, 1, 1, 0, ktBarTypeNormal, ktBarTop, FALSE, kDithered},
      {"4: checked popup row", 0, 0, 1, 1, 0, ktBarTypePopup, ktBarPopup, FALSE, kDithered},
      {"5: checked and hot", 1, 0, 1, 1, 0, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"5: popped", 0, 0, 1, 0, 1, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"5: pressed 2", 0, 2, 1, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"6: selected and pressed", 1, 1, 1, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kSunken},
      {"6: hot", 1, 0, 1, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kRaised},
      {"6: pressed 1 without selection is raised", 0, 1, 1, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kRaised},
      {"6: idle", 0, 0, 1, 0, 0, ktBarTypeNormal, ktBarTop, FALSE, kNothing},
  };
  for (const Row& r : rows) {
    Clear(kBackground);
    pTheme->m_bPopupRowStyle = r.popupStyle;
    theme->DrawRectangle(&dc, CRect(10, 10, 30, 30), r.selected, r.pressed, r.enabled, r.checked, r.popped, r.barType,
                         r.position);
    EXPECT_EQ(LookAt(this), r.look) << r.rule;
  }
}

TEST_F(DefaultTheme, ACheckedButtonThatIsNotHotShowsTheCheckerboard) {
  Clear(kBackground);
  theme->DrawRectangle(&dc, CRect(0, 0, 16, 16), 0, 0, TRUE, 1, FALSE, ktBarTypeNormal, ktBarTop);
  const COLORREF face = Palette(COLOR_BTNFACE), light = Palette(COLOR_BTNHIGHLIGHT);
  // Inside the sunken frame, neighbours alternate between the two colours.
  for (int y = 1; y < 15; ++y) {
    for (int x = 1; x < 15; ++x) {
      const COLORREF c = At(x, y);
      ASSERT_TRUE(c == face || c == light) << x << "," << y;
      if (x < 14) {
        EXPECT_NE(c, At(x + 1, y)) << x << "," << y;
      }
      if (y < 14) {
        EXPECT_NE(c, At(x, y + 1)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(At(0, 0), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(15, 15), Palette(COLOR_BTNHIGHLIGHT));
}

TEST_F(DefaultTheme, BarsFillTheirFaceWithTheFramesOfTheirPlace) {
  struct Row {
    const char* name;
    int position;
    BOOL flat;
    COLORREF outer, inner;  // the top-left pixel and the one inside it
  } rows[] = {
      {"docked", ktBarTop, FALSE, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {"docked, flat", ktBarTop, TRUE, COLOR_BTNFACE, COLOR_BTNFACE},
      {"floating", ktBarFloating, FALSE, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT},
      {"popup", ktBarPopup, TRUE, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT},
  };
  for (const Row& r : rows) {
    ThemeBar* pBar = MakeBar(ktBarTypeNormal, r.position, CRect(0, 0, 40, 30));
    theme->m_bFlatToolbars = r.flat;
    Clear(kBackground);
    theme->FillCommandBarEntry(&dc, pBar);
    EXPECT_EQ(At(0, 0), Palette(r.outer)) << r.name;
    EXPECT_EQ(At(1, 1), Palette(r.inner)) << r.name;
    EXPECT_EQ(At(20, 15), Palette(COLOR_BTNFACE)) << r.name;
    if (r.position == ktBarFloating || r.position == ktBarPopup) {
      EXPECT_EQ(At(39, 29), Palette(COLOR_3DDKSHADOW)) << r.name;
      EXPECT_EQ(At(38, 28), Palette(COLOR_BTNSHADOW)) << r.name;
    }
  }
  theme->m_bFlatToolbars = FALSE;
}

TEST_F(DefaultTheme, BordersSeparatorsAndTheFloatingCaption) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup);
  ThemeBar* pToolBar = MakeBar(ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(theme->GetCommandBarBorders(pPopup), CRect(3, 3, 3, 3));
  EXPECT_EQ(theme->GetCommandBarBorders(pToolBar), CRect(2, 2, 2, 2));
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pPopup, nullptr, FALSE), CSize(8, 8));
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pToolBar, nullptr, FALSE), CSize(6, 6));

  // A separator before a control of a row is a sunken groove 2 wide, 4 to 2
  // pixels left of it across the row.
  CKTControl* pControl = AddControl(pToolBar, ktControlButton, 100, "A");
  pControl->SetRect(CRect(30, 2, 52, 24));
  pControl->SetRowRect(CRect(2, 2, 198, 24));
  Clear(kBackground);
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pToolBar, pControl, TRUE), CSize(0, 0));
  EXPECT_EQ(At(26, 10), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(27, 10), Palette(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(28, 10), kBackground);
  // Starting a new row it runs across the bar above the row.
  pControl->SetWrap(TRUE);
  pControl->SetRowRect(CRect(2, 30, 198, 52));
  Clear(kBackground);
  theme->DrawCommandBarSeparator(&dc, pToolBar, pControl, TRUE);
  EXPECT_EQ(At(50, 26), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(50, 27), Palette(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(50, 28), kBackground);

  // The floating caption is the active caption's colours.
  EXPECT_EQ(COLORREF(theme->m_clrFloatingCaption), COLORREF(COLOR_ACTIVECAPTION));
  EXPECT_EQ(COLORREF(theme->m_clrFloatingCaptionText), COLORREF(COLOR_CAPTIONTEXT));
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 100, 50));
  pFloating->SetTitle("标准");
  Clear(kBackground);
  theme->DrawCommandBarGripper(&dc, pFloating, TRUE);
  EXPECT_EQ(At(4, 4), Palette(COLOR_ACTIVECAPTION));
  EXPECT_EQ(At(96, 20), Palette(COLOR_ACTIVECAPTION));
  EXPECT_EQ(At(4, 21), kBackground);
}

TEST_F(DefaultTheme, VisualStudioSixDrawsADoubleGripper) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 100, 26));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 100));
  Clear(kBackground);
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, TRUE), CSize(6, 0));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pLeft, FALSE), CSize(0, 8));
  EXPECT_EQ(At(3, 3), Palette(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(5, 22), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(7, 3), kBackground);

  SetTheme(MakeTheme(ktThemeVisualStudio6));
  EXPECT_EQ(theme->GetBaseTheme(), ktThemeDefault);
  Clear(kBackground);
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, TRUE), CSize(10, 0));
  EXPECT_EQ(At(3, 3), Palette(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(7, 3), Palette(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(9, 22), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pLeft, FALSE), CSize(0, 10));
  // A floating bar keeps the default theme's caption.
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 100, 50));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pFloating, FALSE), CSize(94, 18));
}

TEST_F(DefaultTheme, FieldPartsOnPlainRectangles) {
  CKTDefaultTheme* pTheme = static_cast<CKTDefaultTheme*>(theme);
  // The drop-down button of a disabled combo box: no frame, the glyph still
  // in button text.
  Clear(kBackground);
  pTheme->DrawComboBoxDropDownButton(&dc, CRect(0, 0, 16, 20), FALSE, FALSE, FALSE);
  EXPECT_EQ(At(1, 2), kBackground);
  EXPECT_EQ(At(7, 9), Palette(COLOR_BTNTEXT));
  // Dropped: sunken, the glyph one pixel lower.
  Clear(kBackground);
  pTheme->DrawComboBoxDropDownButton(&dc, CRect(0, 0, 16, 20), TRUE, FALSE, TRUE);
  EXPECT_EQ(At(1, 2), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(0, 2), Palette(COLOR_BTNFACE));  // the column left of the button
  EXPECT_EQ(At(8, 10), Palette(COLOR_BTNTEXT));

  // The field's frame: sunken when selected, then the face one pixel inside.
  Clear(kBackground);
  pTheme->DrawControlEditFrame(&dc, CRect(0, 0, 40, 20), TRUE, TRUE);
  EXPECT_EQ(At(0, 0), Palette(COLOR_BTNSHADOW));
  EXPECT_EQ(At(1, 1), Palette(COLOR_BTNFACE));
  EXPECT_EQ(At(5, 5), kBackground);
  Clear(kBackground);
  pTheme->DrawControlEditFrame(&dc, CRect(0, 0, 40, 20), FALSE, FALSE);
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_EQ(At(1, 1), Palette(COLOR_BTNHIGHLIGHT));

  // Spin buttons: hot with the lower part pressed.
  Clear(kBackground);
  pTheme->DrawEditSpinButtons(&dc, CRect(0, 0, 12, 20), TRUE, TRUE, 5);
  EXPECT_EQ(At(1, 1), Palette(COLOR_WINDOW));     // the upper part raised
  EXPECT_EQ(At(1, 10), Palette(COLOR_BTNSHADOW)); // the lower part sunken
  EXPECT_EQ(At(6, 5), Palette(COLOR_BTNTEXT));    // an arrow in each half
  EXPECT_EQ(At(6, 13), Palette(COLOR_BTNTEXT));
  Clear(kBackground);
  pTheme->DrawEditSpinButtons(&dc, CRect(0, 0, 12, 20), FALSE, FALSE, 0);
  EXPECT_EQ(At(1, 1), kBackground);
  EXPECT_EQ(At(6, 5), Palette(COLOR_GRAYTEXT));
}

TEST_F(DefaultTheme, PopupRowsDrawTheirIconBoxMarksAndHighlight) {
  RecordingTheme* pRecorder = new RecordingTheme;
  UseTestFont(pRecorder);
  pRecorder->RefreshMetrics();
  SetTheme(pRecorder);
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 60));
  CKTControl* pRow = AddControl(pPopup, ktControlButton, 100, "Open");
  pRow->SetRect(CRect(3, 3, 157, 23));

  struct Row {
    const char* name;
    int checked;
    BOOL enabled;
    std::vector<std::string> calls;
  } rows[] = {
      {"plain", 0, TRUE, {"DrawControlPopupParent(100)"}},
      {"checked", 1, TRUE, {"DrawControlPopupParent(100)", "DrawRectangle(0,0,1,1,0,2,5)", "DrawCheckMark(18)"}},
      {"checked, disabled", 1, FALSE,
       {"DrawControlPopupParent(100)", "DrawRectangle(0,0,0,1,0,2,5)", "DrawCheckMark(17)"}},
  };
  for (const Row& r : rows) {
    pRow->SetChecked(r.checked);
    pRow->SetEnabled(r.enabled);
    pRecorder->calls.clear();
    pRow->Draw(&dc);
    EXPECT_EQ(pRecorder->calls, r.calls) << r.name;
  }

  // A selected row is highlighted from the end of its icon box.
  pRow->SetChecked(0);
  pRow->SetEnabled(TRUE);
  AddIcon(pPopup, 100);
  pRow->SetSelected(ktSelectedHot);
  Clear(kBackground);
  pRow->Draw(&dc);
  const int box = std::max(16 + 4, kTextHeight);
  EXPECT_EQ(At(3 + box + 2, 12), Palette(COLOR_HIGHLIGHT));
  EXPECT_EQ(At(3 + box - 1, 12), Palette(COLOR_BTNSHADOW));  // the icon box raised
  EXPECT_EQ(At(3, 3), Palette(COLOR_BTNHIGHLIGHT));
}

TEST_F(DefaultTheme, AnEditDrawsItsFieldAndItsSpinButtonsByTheirStates) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  CKTControlEdit* pEdit = static_cast<CKTControlEdit*>(AddControl(pBar, ktControlEdit, 100, "数量"));
  ASSERT_NE(pEdit, nullptr);
  pEdit->ShowSpinButtons(TRUE);
  theme->DrawControl(&dc, pEdit, FALSE);  // the label width
  pEdit->SetRect(CRect(10, 2, 160, 24));
  const CRect s = pEdit->GetSpinButtonsRect();
  ASSERT_EQ(s, CRect(142, 3, 159, 23));
  const int c = (s.top + s.bottom) / 2;
  struct Row {
    int selected, pressed;
    COLORREF upCorner, downCorner;  // the top-left pixel inside each half
  } rows[] = {
      {0, 0, Palette(COLOR_WINDOW), Palette(COLOR_WINDOW)},  // idle: one window-coloured frame round both
      {ktEditSpinUp, 0, Palette(COLOR_WINDOW), Palette(COLOR_WINDOW)},  // hot: both raised
      {ktEditSpinUp, ktEditSpinUp, Palette(COLOR_BTNSHADOW), Palette(COLOR_WINDOW)},
      {ktEditSpinDown, ktEditSpinDown, Palette(COLOR_WINDOW), Palette(COLOR_BTNSHADOW)},
  };
  for (const Row& r : rows) {
    Clear(kBackground);
    static_cast<CKTControl*>(pEdit)->CKTControl::SetSelected(r.selected);
    pEdit->SetPressed(r.pressed);
    theme->DrawControl(&dc, pEdit, TRUE);
    EXPECT_EQ(At(s.left + 1, s.top + 1), r.upCorner) << r.selected << r.pressed;
    EXPECT_EQ(At(s.left + 1, c), r.downCorner) << r.selected << r.pressed;
    // Arrows in the button text colour, centred in each half.
    EXPECT_EQ(At((s.left + s.right) / 2, (s.top + c) / 2), Palette(COLOR_BTNTEXT)) << r.selected << r.pressed;
    // Idle, the face fills the buttons inside the frame.
    if (r.selected == 0) {
      EXPECT_EQ(At(s.left + 2, s.top + 2), Palette(COLOR_BTNFACE));
    }
    // The field is window-coloured between the label and the buttons.
    EXPECT_EQ(At(10 + pEdit->GetLabelWidth() + 3, 12), Palette(COLOR_WINDOW));
  }
  // Disabled: no frame, grey arrows.
  Clear(kBackground);
  static_cast<CKTControl*>(pEdit)->CKTControl::SetSelected(0);
  pEdit->SetPressed(0);
  pEdit->SetEnabled(FALSE);
  theme->DrawControl(&dc, pEdit, TRUE);
  EXPECT_EQ(At((s.left + s.right) / 2, (s.top + c) / 2), Palette(COLOR_GRAYTEXT));
}

}  // namespace
}  // namespace themetest
