// The native XP theme. On the platform as it is (no visual styles) it is
// the default theme under its own settings; with a fake visual-style
// provider, the parts, states, rectangles and fallbacks of its themed
// drawing.
#include "toolkit/themes/native_xp_theme.h"

#include <functional>

#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/themes/tests/fake_visual_styles.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

using Log = std::vector<std::string>;

// A control whose popped state the test sets.
class StateControl : public CKTControl {
 public:
  BOOL popped = FALSE;
  // The override hands back what the test stored, so a control can be drawn as popped without any
  // popup being opened.
  BOOL GetPopuped() const override { return popped; }
};

// A bar that answers as a dialog bar.
class DialogThemeBar : public ThemeBar {
 public:
  BOOL IsDialogBar() const override { return TRUE; }
};

// Both groups of tests build on this fixture. It installs the theme through SetTheme and paints
// the surface kBackground, so a pixel that still has that colour was not drawn on.
class NativeXP : public ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    SetTheme(MakeTheme(ktThemeNativeXP));
    Clear(kBackground);
  }
  // The cast is unchecked and holds only while the native XP theme is the installed one. After
  // SetTheme(pDefault) this must not be called.
  CKTNativeXPTheme* T() { return static_cast<CKTNativeXPTheme*>(theme); }
  // Pixels come out row by row, so the point (x, y) of a capture taken from (0, 0) is element y *
  // width + x.
  std::vector<COLORREF> Pixels(const CRect& rc) {
    std::vector<COLORREF> out;
    // The right and bottom edges are exclusive, as in GDI: a 56 by 16 rectangle gives 896 colours.
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) out.push_back(At(x, y));
    return out;
  }
  // The rectangles are set by hand instead of by a layout, so the coordinates expected later can
  // be worked out from the arguments. The row rectangle and the wrap flag matter to the
  // separators, which are placed by them.
  CKTControl* Placed(ThemeBar* pBar, int nType, int nId, const CRect& rc, const CRect& row,
                     BOOL bWrap = FALSE) {
    CKTControl* pControl = AddControl(pBar, nType, nId, "Item");
    pControl->SetRect(rc);
    pControl->SetRowRect(row);
    pControl->SetWrap(bWrap);
    return pControl;
  }
  // The control is built by hand because the test needs the StateControl type back, to set its
  // popped member. The bar's control list gets the pointer, and nothing here deletes it.
  StateControl* AddStateControl(ThemeBar* pBar, int nType, int nId, const CRect& rc) {
    StateControl* pControl = new StateControl;
    pControl->SetType(nType);
    pControl->SetID(nId);
    pBar->GetControls()->Append(pControl);
    pControl->SetRect(rc);
    return pControl;
  }
};

// ---- Unthemed: the platform as it is

TEST_F(NativeXP, UnthemedSettingsBaseThemeAndGripperWidth) {
  CKTNativeXPTheme* t = T();
  EXPECT_FALSE(t->IsThemed());
  EXPECT_EQ(theme->GetBaseTheme(), ktThemeNativeXP);
  EXPECT_TRUE(theme->GetIconsInfo()->bUseFadedIcons);
  EXPECT_FALSE(theme->GetIconsInfo()->bIconsWithShadow);
  EXPECT_EQ(t->m_nPopupTextColorIndex, ktPaletteMenuText);
  EXPECT_TRUE(theme->m_bPopupRowStyle);
  EXPECT_TRUE(theme->m_bThickCheck);
  EXPECT_TRUE(theme->m_bStatusBarVisualStyles);
  EXPECT_TRUE(theme->m_bButtonVisualStyles);
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 60));
  // This second theme is only asked for its width and is never installed, so the test gives up its
  // reference itself with InternalRelease.
  CKTPaintManager* pDefault = MakeTheme(ktThemeDefault);
  EXPECT_EQ(theme->GetPopupBarGripperWidth(pPopup), pDefault->GetPopupBarGripperWidth(pPopup));
  pDefault->InternalRelease();
  // The edge colours and button text fall back to the palette.
  EXPECT_EQ(t->GetEdgeShadowColor(), Palette(16));
  EXPECT_EQ(t->GetEdgeHighlightColor(), Palette(20));
  // The getter may give a palette index in place of a colour, so its result goes through
  // GetPaletteColor before it is compared with entry 18.
  EXPECT_EQ(theme->GetPaletteColor(t->GetSelectedTextColor()), Palette(18));
}

// A toolbar, a popup with a checked row, a floating toolbar and the four
// dock bars look in theme 3 exactly as in the default theme given theme 3's
// settings; without them the checked row differs (the thick check mark).
TEST_F(NativeXP, UnthemedDrawsAsTheDefaultThemeUnderItsSettings) {
  ThemeBar* pTool = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  CKTControl* pButton = Placed(pTool, ktControlButton, 100, CRect(8, 2, 31, 24), CRect(8, 2, 198, 24));
  pButton->SetSelected(ktSelectedHot);
  AddIcon(pTool, 100);
  CKTControl* pSplit =
      Placed(pTool, ktControlSplitButtonPopup, 101, CRect(40, 2, 75, 24), CRect(8, 2, 198, 24));
  // Beginning a group brings the separator into the toolbar's picture, so that it is compared too.
  pSplit->SetBeginGroup(TRUE);
  Placed(pTool, ktControlButton, 102, CRect(80, 2, 103, 24), CRect(8, 2, 198, 24))->SetChecked(TRUE);

  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 70));
  Placed(pPopup, ktControlButton, 110, CRect(3, 3, 157, 25), CRect(3, 3, 157, 67))->SetChecked(TRUE);
  CKTControl* pHot = Placed(pPopup, ktControlButton, 111, CRect(3, 33, 157, 55), CRect(3, 3, 157, 67));
  pHot->SetBeginGroup(TRUE);
  pHot->SetSelected(ktSelectedHot);
  AddIcon(pPopup, 111);

  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 150, 50));
  pFloating->SetTitle("Tools");
  Placed(pFloating, ktControlButton, 120, CRect(3, 21, 26, 43), CRect(3, 21, 147, 43));

  CKTDockBar docks[4];
  // The order top, bottom, left, right has to match the last four entries of names below, which
  // label the failures.
  const DWORD aligns[4] = {CBRS_TOP, CBRS_BOTTOM, CBRS_LEFT, CBRS_RIGHT};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(docks[i].Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | aligns[i], 0xE81B + i));
    docks[i].MoveWindow(0, 0, 120, 30);
  }

  // Draws the same seven objects with whichever theme is installed at the time of the call, since
  // theme is a member read on each run. The captures are in a fixed order: 0 to 2 are the toolbar,
  // popup and floating bar, 3 to 6 the dock bars.
  auto scene = [&]() {
    std::vector<std::vector<COLORREF>> out;
    for (ThemeBar* pBar : {pTool, pPopup, pFloating}) {
      // Without clearing first, a capture would also hold what the previous bar painted.
      Clear(kBackground);
      pBar->DrawCommandBar(&dc, CRect(0, 0, kWidth, kHeight));
      out.push_back(Pixels(CRect(0, 0, 200, 70)));
    }
    for (CKTDockBar& dock : docks) {
      Clear(kBackground);
      theme->FillDockBar(&dc, &dock);
      // The capture is 10 pixels wider and higher than the 120 by 30 dock bar, so it also shows
      // whether the fill stays inside the bar.
      out.push_back(Pixels(CRect(0, 0, 130, 40)));
    }
    return out;
  };
  const auto native = scene();
  // Every dock bar, the top one included, is button face.
  EXPECT_EQ(native[3][5], Palette(15));
  // Element 130 * 35 is the point (0, 35), five rows below the bottom of the 30 high top dock bar,
  // where the background must survive.
  EXPECT_EQ(native[3][130 * 35], kBackground);

  CKTDefaultTheme* pDefault = static_cast<CKTDefaultTheme*>(MakeTheme(ktThemeDefault));
  SetTheme(pDefault);
  const auto plain = scene();
  // This keeps the comparison below from being empty: the four settings must make a visible
  // difference before equality under them means anything.
  EXPECT_NE(plain[1], native[1]) << "the checked popup row";

  // The settings are changed on the theme already installed, after plain was captured. Done
  // earlier, they would make plain equal to native and the check above would fail.
  pDefault->GetIconsInfo()->bUseFadedIcons = TRUE;
  pDefault->m_nPopupTextColorIndex = ktPaletteMenuText;
  pDefault->m_bThickCheck = TRUE;
  pDefault->m_bPopupRowStyle = TRUE;
  const auto adjusted = scene();
  const char* names[] = {"toolbar",     "popup",     "floating",  "top dock",
                         "bottom dock", "left dock", "right dock"};
  // Comparing inside EXPECT_TRUE keeps the pixel lists out of the failure message, which then
  // names just the object that differs.
  for (size_t i = 0; i < native.size(); ++i) EXPECT_TRUE(adjusted[i] == native[i]) << names[i];
  // The dock bars are locals of this test, so their windows are destroyed before the objects go
  // out of scope.
  for (CKTDockBar& dock : docks) dock.DestroyWindow();
}

// Entry 29 is worked out in RefreshMetrics, so each change of the flat menu setting or of a custom
// colour is followed by a refresh before the palette is read.
TEST_F(NativeXP, FlatMenusOffMakesTheMenuHighlightTheSelectionColour) {
  // Read before the setting is touched, this is the colour entry 29 must still have when flat
  // menus are on.
  const COLORREF clrMenuHighlight = GetColorManager()->GetColor(29);
  {
    FlatMenuSetting flat(TRUE);
    theme->RefreshMetrics();
    EXPECT_TRUE(T()->IsFlatMenus());
    EXPECT_EQ(Palette(29), clrMenuHighlight);
  }
  {
    // The setting is held by a scoped object, so the refresh and the checks that depend on it have
    // to stay inside this block.
    FlatMenuSetting flat(FALSE);
    theme->RefreshMetrics();
    EXPECT_FALSE(T()->IsFlatMenus());
    EXPECT_EQ(Palette(29), Palette(13));
    // The selection colour is the custom one when set; a custom 29 wins.
    theme->SetCustomColor(13, RGB(1, 2, 3));
    theme->RefreshMetrics();
    theme->SetCustomColor(13, Palette(13));
    EXPECT_EQ(Palette(29), RGB(1, 2, 3));
    theme->SetCustomColor(29, RGB(9, 9, 9));
    theme->RefreshMetrics();
    EXPECT_EQ(Palette(29), RGB(9, 9, 9));
  }
}

// ---- Themed, through the fake provider

class NativeXPThemed : public NativeXP {
 protected:
  // The base fixture creates the theme without a provider. Once the fake exists, the refresh makes
  // the theme open its classes through it, and Take throws away what was logged meanwhile.
  void SetUp() override {
    NativeXP::SetUp();
    styles = std::make_unique<FakeVisualStyles>();
    theme->RefreshMetrics();
    styles->Take();
  }
  // The provider is kept until the base fixture has finished, so anything the theme still closes
  // during that teardown has the fake to go to.
  void TearDown() override {
    NativeXP::TearDown();
    styles.reset();
  }
  // To be called after changing the fake's integers, its system flag or the colours the theme
  // reads on refresh. Emptying the log means the next Take holds just the calls the test makes
  // afterwards.
  void Refresh() {
    theme->RefreshMetrics();
    styles->Take();
  }
  std::unique_ptr<FakeVisualStyles> styles;
};

// A key is made of the class, part, state and property, and the test pairs each key with the
// getter or palette entry that has to return its colour. The colours are set before Refresh
// because that is when these are read.
TEST_F(NativeXPThemed, RefreshOpensTheSixClassesAndReadsTheirColours) {
  styles->colors[FakeVisualStyles::Key("REBAR", 3, 0, 3806)] = RGB(10, 20, 30);
  styles->colors[FakeVisualStyles::Key("TOOLBAR", 0, 0, 3803)] = RGB(40, 50, 60);
  styles->colors[FakeVisualStyles::Key("TOOLBAR", 1, 2, 3803)] = RGB(70, 80, 90);
  styles->colors[FakeVisualStyles::Key("TOOLBAR", 1, 3, 3803)] = RGB(0, 0, 0);
  styles->opened.clear();
  Refresh();
  // The last six names are taken so that other opens logged earlier do not matter, while the order
  // of the six still does. The subtraction needs at least six entries in the list.
  const Log six(styles->opened.end() - 6, styles->opened.end());
  EXPECT_EQ(six, (Log{"TOOLBAR", "REBAR", "COMBOBOX", "WINDOW", "SPIN", "MENU"}));
  CKTNativeXPTheme* t = T();
  EXPECT_TRUE(t->IsThemed());
  EXPECT_EQ(t->GetEdgeShadowColor(), RGB(10, 20, 30));
  EXPECT_EQ(t->GetEdgeHighlightColor(), Palette(20));  // not in the style
  EXPECT_EQ(Palette(18), RGB(40, 50, 60));
  EXPECT_EQ(t->GetSelectedTextColor(), RGB(70, 80, 90));
  // Black from the style stays black, not palette entry 0.
  EXPECT_EQ(theme->GetPaletteColor(t->GetPressedTextColor()) & 0xFFFF, 0u);
  // Values up to KT_PALETTE_LAST are taken as palette indices, like the 7, 14, 17 and 18 expected
  // of GetRectangleTextColor. A black of plain 0 would be looked up as entry 0, so the stored
  // value has to lie above that range.
  EXPECT_GT(t->GetPressedTextColor(), static_cast<COLORREF>(KT_PALETTE_LAST));
  // An application's colour for 18 wins over the style's.
  theme->SetCustomColor(18, RGB(5, 5, 250));
  Refresh();
  EXPECT_EQ(Palette(18), RGB(5, 5, 250));
  // Each refresh closes the classes it opened before.
  const int nClosesBefore = styles->closes;
  Refresh();
  // The count may be higher than six, as the check is for a minimum: one close for each of the
  // classes opened by the refresh before.
  EXPECT_GE(styles->closes - nClosesBefore, 6);
}

// The system answer is held at no throughout, so the result follows sysBool alone. With the
// style's yes, entry 29 keeps its own colour; with its no, it becomes entry 13, just as without a
// style.
TEST_F(NativeXPThemed, TheStyleFlatMenuFlagIsAskedOnlyWhenTheSystemSaysNo) {
  FlatMenuSetting flat(FALSE);
  styles->sysBool = TRUE;
  Refresh();
  EXPECT_TRUE(T()->IsFlatMenus());
  EXPECT_EQ(Palette(29), GetColorManager()->GetColor(29));
  styles->sysBool = FALSE;
  Refresh();
  EXPECT_FALSE(T()->IsFlatMenus());
  EXPECT_EQ(Palette(29), Palette(13));
}

// The rows fix the order in which the conditions win. Disabled comes first and looks only at
// whether checked is nonzero. Next comes popped, then checked equal to 1, where pressed beats hot.
// Last are the unchecked cases, where pressed 1 needs the button selected as well but 2 and 3 do
// not.
TEST_F(NativeXPThemed, ToolbarButtonStatesByTheTable) {
  struct Row {
    int selected, pressed;
    BOOL enabled;
    // The value 2 is treated in two ways: on a disabled button it gives state 3 like a checked
    // one, but on an enabled hot button it gives 2, the plain hot state.
    int checked;
    BOOL popped;
    int state;
    const char* name;
  } rows[] = {
      {0, 0, FALSE, 1, FALSE, 3, "disabled checked"},
      {1, 0, FALSE, 0, FALSE, 4, "disabled"},
      {0, 0, FALSE, 2, FALSE, 3, "disabled, checked 2"},
      {0, 0, TRUE, 0, TRUE, 3, "popped"},
      {1, 0, TRUE, 1, FALSE, 6, "checked and hot"},
      {0, 0, TRUE, 1, FALSE, 5, "checked"},
      {1, 0, TRUE, 2, FALSE, 2, "checked 2 counts as unchecked"},
      {1, 1, TRUE, 1, FALSE, 3, "checked and pressed"},
      {1, 1, TRUE, 0, FALSE, 3, "selected and pressed"},
      {0, 2, TRUE, 0, FALSE, 3, "pressed 2"},
      {0, 3, TRUE, 0, FALSE, 3, "pressed 3"},
      {0, 1, TRUE, 0, FALSE, 1, "pressed 1 alone"},
      {1, 0, TRUE, 0, FALSE, 2, "hot"},
      {0, 0, TRUE, 0, FALSE, 1, "normal"},
  };
  for (const Row& r : rows) {
    theme->DrawRectangle(&dc, CRect(10, 10, 30, 30), r.selected, r.pressed, r.enabled, r.checked, r.popped,
                         ktBarTypeNormal, ktBarTop);
    // A log entry reads class, part, state and rectangle. Take also empties the log, so each row
    // is compared with the single call it caused.
    EXPECT_EQ(styles->Take(), Log{"TOOLBAR 1 " + std::to_string(r.state) + " (10,10,30,30)"}) << r.name;
  }
}

// Rows on a popup go to the menu class: part 12 behind a checked row, part 14 for a hot one and
// part 11 for the mark. The toolbar button part must not appear among them.
TEST_F(NativeXPThemed, PopupRowsUseTheMenuParts) {
  const CRect rc(3, 3, 157, 25);
  // A checked row: the check background, never a toolbar button.
  theme->DrawRectangle(&dc, rc, 0, 0, TRUE, 1, FALSE, ktBarTypePopup, ktBarPopup);
  // Selected is set here too, and state 1 is still expected: for a checked row, being disabled
  // decides and being hot does not.
  theme->DrawRectangle(&dc, rc, 1, 0, FALSE, 1, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_EQ(styles->Take(), (Log{"MENU 12 2 (3,3,157,25)", "MENU 12 1 (3,3,157,25)"}));
  // A hot row; one at rest draws nothing.
  theme->DrawRectangle(&dc, rc, 1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  theme->DrawRectangle(&dc, rc, 0, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  EXPECT_EQ(styles->Take(), Log{"MENU 14 2 (3,3,157,25)"});
  // The fake logs calls without painting, so an untouched pixel inside the row shows that the
  // theme did not draw there by its own means either.
  EXPECT_EQ(At(50, 10), kBackground);

  // A whole checked row: its background and its mark from the style.
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 60));
  CKTControl* pRow = Placed(pPopup, ktControlButton, 100, rc, rc);
  pRow->SetChecked(TRUE);
  styles->Take();  // the window's own paint
  pRow->Draw(&dc);
  const Log drawn = styles->Take();
  // The next check indexes the first entry, so an empty log has to end the test here.
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].substr(0, 9), "MENU 12 2");
  bool mark = false;
  // The nine characters compared cover class, part and state. The rectangle of the mark is left
  // open, and so is its place in the log after the background.
  for (const std::string& s : drawn) {
    EXPECT_EQ(s.find("TOOLBAR"), std::string::npos) << s;
    mark = mark || s.substr(0, 9) == "MENU 11 1";
  }
  EXPECT_TRUE(mark);

  // Text: rule 1 (MENU open), rule 2 (themed toolbars), rule 3 (the
  // default theme's, for a popup-type bar elsewhere).
  EXPECT_EQ(theme->GetRectangleTextColor(1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup), 7u);
  EXPECT_EQ(theme->GetRectangleTextColor(1, 0, FALSE, 0, FALSE, ktBarTypePopup, ktBarPopup), 17u);
  EXPECT_EQ(theme->GetRectangleTextColor(1, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop),
            T()->GetSelectedTextColor());
  EXPECT_EQ(theme->GetRectangleTextColor(1, 1, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop),
            T()->GetPressedTextColor());
  EXPECT_EQ(theme->GetRectangleTextColor(0, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop), 18u);
  EXPECT_EQ(theme->GetRectangleTextColor(1, 0, FALSE, 0, FALSE, ktBarTypeNormal, ktBarTop), 17u);
  // The same row on a popup-type bar placed at the top gives 14 where the true popup above gave 7,
  // so the position counts as well as the type.
  EXPECT_EQ(theme->GetRectangleTextColor(1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarTop), 14u);
}

TEST_F(NativeXPThemed, PopupBackgroundBordersThenBodyElseTheFlatMenuFrame) {
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 60));
  theme->FillCommandBarEntry(&dc, pPopup);
  // The body starts 3 pixels inside the border on every side: (0, 0, 200, 60) becomes (3, 3, 197,
  // 57).
  EXPECT_EQ(styles->Take(), (Log{"MENU 10 0 (0,0,200,60)", "MENU 9 0 (3,3,197,57)"}));

  styles->failingParts.insert("MENU:10");
  {
    FlatMenuSetting flat(TRUE);
    Refresh();
    theme->FillCommandBarEntry(&dc, pPopup);
    // A failing call is logged like any other. One entry therefore means that part 10 was tried
    // and that part 9 was not attempted after it failed.
    EXPECT_EQ(styles->Take(), Log{"MENU 10 0 (0,0,200,60)"});
    EXPECT_EQ(At(0, 0), Palette(16));
    // Right and bottom are exclusive, so (199, 59) is the last pixel of the 200 by 60 bar.
    EXPECT_EQ(At(199, 59), Palette(16));
    EXPECT_EQ(At(50, 30), Palette(4));
  }
  {
    FlatMenuSetting flat(FALSE);
    Refresh();
    // The flat frame from the block above is still on the surface, and without clearing, its
    // pixels could be mistaken for this one's.
    Clear(kBackground);
    theme->FillCommandBarEntry(&dc, pPopup);
    EXPECT_EQ(At(0, 0), Palette(15));
    EXPECT_EQ(At(199, 59), Palette(21));
    EXPECT_EQ(At(1, 1), Palette(20));
    // The classic frame is two pixels thick with different colours on its two halves: 15 outside
    // 20 at the top left, and 21 outside 16 at the bottom right.
    EXPECT_EQ(At(198, 58), Palette(16));
    EXPECT_EQ(At(50, 30), Palette(4));
  }
}

TEST_F(NativeXPThemed, AMenuStyleWithoutBorderSizeLeavesPopupsClassic) {
  // The integers have to go before the refresh, as that is when the theme decides whether popups
  // can follow the style.
  styles->ints.clear();
  const int nCloses = styles->closes;
  Refresh();
  EXPECT_GT(styles->closes, nCloses);
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 200, 60));
  CKTPaintManager* pDefault = MakeTheme(ktThemeDefault);
  EXPECT_EQ(theme->GetPopupBarGripperWidth(pPopup), pDefault->GetPopupBarGripperWidth(pPopup));
  pDefault->InternalRelease();
  theme->FillCommandBarEntry(&dc, pPopup);
  theme->DrawCheckMark(&dc, CRect(5, 5, 25, 25), TRUE, 18);
  theme->DrawPopupBarGripper(&dc, 3, 3, 20, 50);
  theme->DrawRectangle(&dc, CRect(30, 10, 90, 30), 1, 0, TRUE, 0, FALSE, ktBarTypePopup, ktBarPopup);
  // Background, check mark, gutter and hot row were all drawn, and none of them reached the style.
  EXPECT_EQ(styles->Take(), Log{});
  EXPECT_EQ(At(31, 12), Palette(29));  // Rectangle(13, 29)
  EXPECT_EQ(At(30, 10), Palette(13));
  // Toolbars still follow the style.
  theme->DrawRectangle(&dc, CRect(10, 10, 30, 30), 1, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(styles->Take(), Log{"TOOLBAR 1 2 (10,10,30,30)"});
}

TEST_F(NativeXPThemed, TopDockBarAndItsToolbarShareOneRebarBackground) {
  CKTDockBar top, bottom;
  ASSERT_TRUE(top.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81B));
  ASSERT_TRUE(bottom.Create(CWnd::FromHandle(parent), WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xE81C));
  top.MoveWindow(0, 0, 300, 30);
  bottom.MoveWindow(0, 150, 300, 30);
  ThemeBar* pTool = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 24));
  ::SetParent(pTool->m_hWnd, top.m_hWnd);
  // The bar is moved after it was given its new parent, so (40, 3) is counted from the dock bar's
  // corner. The offsets expected below come from this.
  pTool->MoveWindow(40, 3, 200, 24);

  theme->FillDockBar(&dc, &top);
  EXPECT_EQ(styles->Take(), Log{"REBAR 0 0 (0,0,300,30) clip (0,0,300,30)"});
  theme->FillCommandBarEntry(&dc, pTool);
  // The toolbar paints the dock bar's whole background shifted into its own coordinates: 0 - 40, 0
  // - 3, 300 - 40 and 30 - 3 give (-40, -3, 260, 27). The clip limits it to the toolbar's own 200
  // by 24, so the pattern continues without a seam. The band comes after it, on top.
  EXPECT_EQ(styles->Take(), (Log{"REBAR 0 0 (-40,-3,260,27) clip (0,0,200,24)", "REBAR 3 0 (0,0,200,24)"}));
  // Not flat: the band's edges in the style's colours (here the fallbacks).
  EXPECT_EQ(At(0, 0), Palette(20));
  EXPECT_EQ(At(199, 23), Palette(16));

  // Right to left, client x runs from the right edge.
  pTool->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  theme->FillCommandBarEntry(&dc, pTool);
  // The toolbar covers 40 to 240 in the dock bar. Counted from the right edge at 240, the dock
  // bar's right end at 300 lies at -60 and its left end at 240; top and bottom stay as they were.
  EXPECT_EQ(styles->Take()[0], "REBAR 0 0 (-60,-3,240,27) clip (0,0,200,24)");

  // The bottom dock bar is plain face; so is a toolbar docked left.
  Clear(kBackground);
  theme->FillDockBar(&dc, &bottom);
  EXPECT_EQ(styles->Take(), Log{});
  EXPECT_EQ(At(10, 10), Palette(15));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 100));
  theme->m_bFlatToolbars = TRUE;
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pLeft);
  // The band part is still drawn for a bar docked left. What is absent is the shared background,
  // which belongs to the top dock bar.
  EXPECT_EQ(styles->Take(), Log{"REBAR 3 0 (0,0,26,100)"});
  EXPECT_EQ(At(0, 0), Palette(15));  // flat: no edge frame
  // The toolbar's window was made a child of this one, and Windows destroys children with their
  // parent, so the toolbar must not be used as a window after this.
  top.DestroyWindow();
  bottom.DestroyWindow();
}

// The frame of a floating bar has a left, a right and a bottom piece, each 3 pixels thick. The
// caption is not among them, since it is drawn by the gripper call further down.
TEST_F(NativeXPThemed, FloatingBarsGetTheToolbarBodyAndTheSmallFrame) {
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 200, 60));
  styles->Take();
  theme->FillCommandBarEntry(&dc, pFloating);
  EXPECT_EQ(styles->Take(), (Log{"TOOLBAR 0 0 (0,0,200,60)", "WINDOW 10 1 (0,0,3,60)",
                                 "WINDOW 11 1 (197,0,200,60)", "WINDOW 12 1 (0,57,200,60)"}));
  ThemeBar* pFloatingPopup = MakeBar(ktBarTypePopup, ktBarFloating, CRect(0, 0, 200, 60));
  styles->Take();
  Clear(kBackground);
  theme->FillCommandBarEntry(&dc, pFloatingPopup);
  // Three entries are the three frame pieces alone. The inside of a popup-type bar is filled with
  // entry 4 by the theme itself.
  EXPECT_EQ(styles->Take().size(), 3u);  // no toolbar body
  EXPECT_EQ(At(50, 30), Palette(4));

  // The caption strip is 3 higher than the size reported.
  pFloating->SetTitle("Tools");
  int h = 0;
  {
    CFont* pOld = dc.SelectObject(theme->GetSmallCaptionFont());
    // The expected height is measured with the caption font and is at least 15, so the test does
    // not depend on which font the machine uses. With h at 15 the reported size is (200, 15) and
    // the strip drawn is 18 high.
    h = std::max(static_cast<int>(dc.GetTextExtent(" ", 1).cy), 15);
    // The drawing surface is shared by the whole test, so the font that was selected before is put
    // back.
    dc.SelectObject(pOld);
  }
  styles->Take();
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pFloating, TRUE), CSize(200, h));
  EXPECT_EQ(styles->Take(), Log{"WINDOW 2 1 (0,0,200," + std::to_string(h + 3) + ")"});
  // With FALSE the same size is reported and nothing is drawn, so measuring and drawing agree.
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pFloating, FALSE), CSize(200, h));
  EXPECT_EQ(styles->Take(), Log{});
}

TEST_F(NativeXPThemed, GrippersOfDockedBarsDialogBarsAndThePopupGutter) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 26, 100));
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 60));
  // The size reports just the extent along the bar: 8 across for a horizontal bar, 8 down for a
  // vertical one, and 0 in the other direction.
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, TRUE), CSize(8, 0));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pLeft, TRUE), CSize(0, 8));
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pTop, FALSE), CSize(8, 0));
  // Three calls leave two entries because the last one only measured. The gripper begins 2 pixels
  // in and ends at 8, the size reported.
  EXPECT_EQ(styles->Take(), (Log{"REBAR 1 1 (2,0,8,26)", "REBAR 2 1 (0,2,26,8)"}));

  // This bar is put together by hand because its type has to be DialogThemeBar, which decides what
  // IsDialogBar answers. A reference is added before the theme is handed over, as the fixture goes
  // on holding its own.
  DialogThemeBar* pDialog = new DialogThemeBar;
  pDialog->SetType(ktBarTypeNormal);
  pDialog->SetPositionField(ktBarTop);
  theme->InternalAddRef();
  pDialog->SetPaintManager(theme);
  pDialog->SetImageManager(new CKTImageManager);
  bars.push_back(pDialog);
  // Unlike a docked toolbar, which reports (8, 0), a dialog bar also reports a height, and its
  // gripper starts 3 pixels down.
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pDialog, TRUE), CSize(8, 22));
  EXPECT_EQ(styles->Take(), Log{"REBAR 1 1 (2,3,8,22)"});

  const int w = theme->GetPopupBarGripperWidth(pPopup);
  CKTPaintManager* pDefault = MakeTheme(ktThemeDefault);
  EXPECT_EQ(w, pDefault->GetPopupBarGripperWidth(pPopup) + 3);
  pDefault->InternalRelease();
  EXPECT_EQ(theme->DrawCommandBarGripper(&dc, pPopup, TRUE), CSize(0, 0));
  // The gutter lies inside the 3 pixel border: from 3 to 3 + w across, and from 3 to 60 - 3 = 57
  // down. The call still reports (0, 0).
  EXPECT_EQ(styles->Take(), Log{"MENU 13 0 (3,3," + std::to_string(3 + w) + ",57)"});
  // The last two arguments are a width and a height, not a corner: (5, 5) with 20 and 40 gives (5,
  // 5, 25, 45).
  theme->DrawPopupBarGripper(&dc, 5, 5, 20, 40);
  EXPECT_EQ(styles->Take(), Log{"MENU 13 0 (5,5,25,45)"});
}

TEST_F(NativeXPThemed, SeparatorsByBarAndRowStart) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 60));
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft, CRect(0, 0, 60, 200));
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 100));
  // The control and its row share top and bottom but differ in left and right, so the expected
  // numbers show which of the two a separator was placed by.
  const CRect r(40, 30, 63, 52), row(4, 30, 196, 52);
  // On the top bar an ordinary separator fills the 6 pixels left of the control, 40 - 6 = 34. A
  // wrapped one lies across, 5 high above the row and starting 4 in, 4 + 4 = 8. On the left bar
  // the ordinary one lies across, 6 high above the row, and the wrapped one stands at the row's
  // right edge, 196 to 201, starting at 30 + 4 = 34.
  struct Row {
    ThemeBar* bar;
    BOOL wrap;
    const char* drawn;
  } rows[] = {
      {pLeft, FALSE, "TOOLBAR 6 0 (4,24,196,30)"},
      {pLeft, TRUE, "TOOLBAR 5 0 (196,34,201,52)"},
      {pTop, FALSE, "TOOLBAR 5 0 (34,30,40,52)"},
      {pTop, TRUE, "TOOLBAR 6 0 (8,25,196,30)"},
  };
  for (const Row& x : rows) {
    CKTControl* pControl = Placed(x.bar, ktControlButton, 100, r, row, x.wrap);
    EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, x.bar, pControl, TRUE), CSize(0, 0));
    EXPECT_EQ(styles->Take(), Log{x.drawn});
  }
  // Measuring draws nothing and gives the default theme's size.
  CKTControl* pOnTop = Placed(pTop, ktControlButton, 101, r, row);
  // Space is reported only when measuring; the drawing calls above returned (0, 0).
  EXPECT_EQ(theme->DrawCommandBarSeparator(&dc, pTop, pOnTop, FALSE), CSize(6, 6));
  EXPECT_EQ(styles->Take(), Log{});
  // Popups: the "MENU" separator after the gutter; a column start gets the
  // default theme's groove.
  CKTControl* pRow = Placed(pPopup, ktControlButton, 102, CRect(3, 40, 157, 62), CRect(3, 3, 157, 97));
  theme->DrawCommandBarSeparator(&dc, pPopup, pRow, TRUE);
  const int w = theme->GetPopupBarGripperWidth(pPopup);
  // The separator starts where the gutter ends, runs to the row's right edge at 157, and is 6
  // high, ending 2 above the row's top: 40 - 8 = 32 to 40 - 2 = 38.
  EXPECT_EQ(styles->Take(), Log{"MENU 15 0 (" + std::to_string(3 + w) + ",32,157,38)"});
  CKTControl* pColumn =
      Placed(pPopup, ktControlButton, 103, CRect(80, 40, 157, 62), CRect(80, 3, 157, 97), TRUE);
  // The wrap flag marks the row as the start of a column, which takes the drawing away from the
  // style. At 80 - 5 = 75 the groove is found at a height above the row itself, as it follows the
  // row rectangle.
  theme->DrawCommandBarSeparator(&dc, pPopup, pColumn, TRUE);
  EXPECT_EQ(styles->Take(), Log{});
  EXPECT_EQ(At(75, 20), Palette(16));  // the groove at left - 5
}

// The 35 pixel wide control is cut at 33: the main part takes 10 to 33 and the drop-down the last
// 12 pixels. Both usually share a state, and popped is the case where they differ.
TEST_F(NativeXPThemed, SplitButtonPartsAndStates) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  StateControl* pSplit = AddStateControl(pTop, ktControlSplitButtonPopup, 100, CRect(10, 2, 45, 24));
  struct Row {
    std::function<void()> set;
    int main, arrow;
    const char* name;
  } rows[] = {
      {[] {}, 1, 1, "normal"},
      {[&] { pSplit->SetSelected(ktSelectedHot); }, 2, 2, "hot"},
      {[&] { pSplit->popped = TRUE; }, 2, 3, "popped: main hot, drop-down pressed"},
      {[&] { pSplit->SetSelected(ktSelectedHot), pSplit->SetPressed(1); }, 3, 3, "selected and pressed"},
      {[&] { pSplit->SetChecked(TRUE); }, 5, 5, "checked"},
      {[&] { pSplit->SetEnabled(FALSE), pSplit->popped = TRUE; }, 4, 4, "disabled, even popped"},
  };
  for (const Row& r : rows) {
    // The same control serves all rows, so its state is put back before each set function runs.
    // Otherwise popped or disabled would carry over into the next row.
    pSplit->SetSelected(ktSelectedNone);
    pSplit->SetPressed(0);
    pSplit->SetChecked(0);
    pSplit->SetEnabled(TRUE);
    pSplit->popped = FALSE;
    r.set();
    styles->Take();  // the bar's own repaints
    theme->DrawSplitButtonFrame(&dc, pSplit, pSplit->GetRect());
    EXPECT_EQ(styles->Take(), (Log{"TOOLBAR 3 " + std::to_string(r.main) + " (10,2,33,24)",
                                   "TOOLBAR 4 " + std::to_string(r.arrow) + " (33,2,45,24)"}))
        << r.name;
  }
}

// The control's id picks the part: 9152 gives 22, 9153 gives 16 and 9151 gives 20. The state runs
// from 1 at rest through 2 for hot and 3 for pressed to 4 for disabled.
TEST_F(NativeXPThemed, MDIButtonsByIdAndStateFallingBackToTheGlyph) {
  ThemeBar* pMenu = MakeBar(ktBarTypeMenuBar, ktBarTop, CRect(0, 0, 200, 22));
  StateControl* pRestore = AddStateControl(pMenu, ktControlButton, 9152, CRect(150, 2, 166, 18));
  StateControl* pMinimize = AddStateControl(pMenu, ktControlButton, 9153, CRect(130, 2, 146, 18));
  StateControl* pClose = AddStateControl(pMenu, ktControlButton, 9151, CRect(170, 2, 186, 18));
  pRestore->SetEnabled(FALSE);
  pMinimize->SetSelected(ktSelectedHot);
  pMinimize->SetPressed(1);
  pClose->SetSelected(ktSelectedHot);
  styles->Take();
  theme->DrawControlMDIButton(&dc, pRestore);
  theme->DrawControlMDIButton(&dc, pMinimize);
  theme->DrawControlMDIButton(&dc, pClose);
  EXPECT_EQ(styles->Take(),
            (Log{"WINDOW 22 4 (150,2,166,18)", "WINDOW 16 3 (130,2,146,18)", "WINDOW 20 2 (170,2,186,18)"}));
  pClose->SetSelected(ktSelectedNone);
  styles->Take();
  theme->DrawControlMDIButton(&dc, pClose);
  EXPECT_EQ(styles->Take(), Log{"WINDOW 20 1 (170,2,186,18)"});
  // The rectangle from 130 to 186 spans the three buttons and the gaps between them. As the fake
  // paints nothing, it must be untouched, which means no glyph was drawn over a part that
  // succeeded.
  EXPECT_EQ(Pixels(CRect(130, 2, 186, 18)), std::vector<COLORREF>(56 * 16, kBackground));
  Clear(kBackground);
  // A failing draw leaves the button to the glyph.
  styles->failingParts.insert("WINDOW:20");
  pClose->SetParameter("r");
  pClose->SetSelected(ktSelectedHot);
  styles->Take();
  theme->DrawControlMDIButton(&dc, pClose);
  // The paint manager's button: its state rectangle, then the glyph.
  EXPECT_EQ(styles->Take(), (Log{"WINDOW 20 2 (170,2,186,18)", "TOOLBAR 1 2 (170,2,186,18)"}));
  EXPECT_NE(Pixels(CRect(170, 2, 186, 18)), std::vector<COLORREF>(16 * 16, kBackground));
}

TEST_F(NativeXPThemed, MarksFieldsAndSpinButtons) {
  const CRect rc(5, 5, 20, 20);
  theme->DrawCheckMark(&dc, rc, TRUE, RGB(255, 0, 0));
  theme->DrawCheckMark(&dc, rc, FALSE, RGB(255, 0, 0));
  theme->DrawRadioCheckMark(&dc, rc, TRUE, RGB(255, 0, 0));
  theme->DrawRadioCheckMark(&dc, rc, FALSE, RGB(255, 0, 0));
  // The four states of part 11 are the check mark enabled and disabled, then the radio mark
  // enabled and disabled.
  EXPECT_EQ(styles->Take(), (Log{"MENU 11 1 (5,5,20,20)", "MENU 11 2 (5,5,20,20)", "MENU 11 3 (5,5,20,20)",
                                 "MENU 11 4 (5,5,20,20)"}));
  EXPECT_EQ(Pixels(rc), std::vector<COLORREF>(15 * 15, kBackground));  // the colour is not used

  CKTNativeXPTheme* t = T();
  // No Refresh follows, so the frame has to ask the style for this colour when it is drawn.
  styles->colors[FakeVisualStyles::Key("COMBOBOX", 1, 1, 3801)] = RGB(1, 100, 200);
  const CRect field(30, 30, 90, 50);
  // Enabled fields use the colour of state 1 whether selected or not. The frame is a single pixel
  // thick, so (31, 31) keeps the background.
  for (BOOL bSelected : {FALSE, TRUE}) {
    Clear(kBackground);
    t->DrawControlEditFrame(&dc, field, TRUE, bSelected);
    EXPECT_EQ(At(30, 30), RGB(1, 100, 200));
    EXPECT_EQ(At(89, 49), RGB(1, 100, 200));
    EXPECT_EQ(At(31, 31), kBackground);
  }
  t->DrawControlEditFrame(&dc, field, FALSE, FALSE);  // state 4 has no colour
  EXPECT_EQ(At(30, 30), Palette(16));

  // The button's state is settled in the order disabled, dropped, selected: the first row has all
  // three conditions and still gives 4.
  struct Row {
    BOOL enabled, selected, dropped;
    int state;
  } buttons[] = {
      {FALSE, TRUE, TRUE, 4}, {TRUE, TRUE, TRUE, 3}, {TRUE, TRUE, FALSE, 2}, {TRUE, FALSE, FALSE, 1}};
  for (const Row& b : buttons) {
    t->DrawComboBoxDropDownButton(&dc, CRect(100, 10, 120, 30), b.enabled, b.selected, b.dropped);
    // The button drawn differs from the rectangle passed in: it starts 2 further left and stops 1
    // short at the right, top and bottom, so (100, 10, 120, 30) becomes (98, 11, 119, 29).
    EXPECT_EQ(styles->Take(), Log{"COMBOBOX 1 " + std::to_string(b.state) + " (98,11,119,29)"});
  }

  // Spin buttons split at the integer middle: (10 + 31) / 2 = 20.
  struct Spin {
    BOOL enabled;
    // A selected value of 4 affects the upper button and 5 the lower one. Pressed counts only
    // together with the matching selected value, so 0 with 4 leaves both at rest, and a disabled
    // pair is 4 whatever the rest says.
    int selected, pressed, up, down;
  } spins[] = {{FALSE, 4, 4, 4, 4}, {TRUE, 0, 0, 1, 1}, {TRUE, 4, 0, 2, 1}, {TRUE, 5, 0, 1, 2},
               {TRUE, 4, 4, 3, 1},  {TRUE, 5, 5, 1, 3}, {TRUE, 0, 4, 1, 1}};
  for (const Spin& s : spins) {
    EXPECT_TRUE(t->DrawThemedEditSpin(&dc, CRect(50, 10, 65, 31), s.enabled, s.selected, s.pressed));
    EXPECT_EQ(styles->Take(), (Log{"SPIN 1 " + std::to_string(s.up) + " (50,10,65,20)",
                                   "SPIN 2 " + std::to_string(s.down) + " (50,20,65,31)"}))
        << s.selected << " " << s.pressed;
  }
}

TEST_F(NativeXPThemed, MenuBarPopupsExcludeRectanglesAndCaptionButtons) {
  ThemeBar* pMenu = MakeBar(ktBarTypeMenuBar, ktBarTop, CRect(0, 0, 200, 22));
  CKTControl* pFile = Placed(pMenu, ktControlPopup, 100, CRect(10, 2, 40, 20), CRect(4, 2, 196, 20));
  // On a flat menu bar a hot popup item is filled with entry 13 and written in 14 without asking
  // the style, which is why the log stays empty.
  theme->m_bFlatMenuBars = TRUE;
  pFile->SetSelected(ktSelectedHot);
  styles->Take();
  theme->DrawControlEntry(&dc, pFile);
  EXPECT_EQ(At(20, 10), Palette(13));
  EXPECT_EQ(theme->GetControlTextColor(pFile), 14u);
  EXPECT_EQ(styles->Take(), Log{});
  // On a menu bar that is not flat, the paint manager's way: the toolbar
  // button part.
  theme->m_bFlatMenuBars = FALSE;
  theme->DrawControlEntry(&dc, pFile);
  EXPECT_EQ(styles->Take(), Log{"TOOLBAR 1 2 (10,2,40,20)"});

  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 160, 60));
  CKTControl* pRow = Placed(pPopup, ktControlButton, 101, CRect(3, 3, 157, 25), CRect(3, 3, 157, 25));
  StateControl* pCombo = AddStateControl(pPopup, ktControlComboBox, 102, CRect(3, 25, 157, 47));
  CRect rc(10, 10, 50, 30);
  theme->AdjustExcludeRect(rc, pRow, FALSE);
  // The rectangle shrinks by 3 at left and right and grows by 3 at top and bottom: 10 and 50
  // become 13 and 47, while 10 and 30 become 7 and 33.
  EXPECT_EQ(rc, CRect(13, 7, 47, 33));
  // The call changes its argument in place, so the rectangle is set again before the cases that
  // must leave it alone: a combo box on a popup, and an item on a menu bar.
  rc = CRect(10, 10, 50, 30);
  theme->AdjustExcludeRect(rc, pCombo, FALSE);
  EXPECT_EQ(rc, CRect(10, 10, 50, 30));
  theme->AdjustExcludeRect(rc, pFile, FALSE);
  EXPECT_EQ(rc, CRect(10, 10, 50, 30));

  // The floating caption's close button: no face-coloured fill.
  ThemeBar* pFloating = MakeBar(ktBarTypeNormal, ktBarFloating, CRect(0, 0, 200, 60));
  StateControl* pCloseButton = AddStateControl(pFloating, ktControlButton, 103, CRect(180, 2, 196, 18));
  pCloseButton->SetPressed(1);
  Clear(kBackground);
  theme->DrawSpecialControl(&dc, ktSpecialCloseButton, pCloseButton, pFloating, TRUE, nullptr);
  EXPECT_NE(At(180, 2), Palette(15));
}

TEST_F(NativeXPThemed, AnEditsSpinButtonsAreTheStylesSpinParts) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, 200, 26));
  CKTControlEdit* pEdit = static_cast<CKTControlEdit*>(AddControl(pBar, ktControlEdit, 100, "数量"));
  ASSERT_NE(pEdit, nullptr);
  pEdit->ShowSpinButtons(TRUE);
  theme->DrawControl(&dc, pEdit, FALSE);
  // The rectangle is set after the measuring pass, so the numbers below follow from it. The spin
  // area ends 1 inside its right, top and bottom edges and is 17 wide, and its middle is (3 + 23)
  // / 2 = 13.
  pEdit->SetRect(CRect(10, 2, 160, 24));
  // Spin rectangle (142, 3, 159, 23), split at 13.
  struct Row {
    BOOL enabled;
    int selected, pressed, up, down;
  } rows[] = {{TRUE, 0, 0, 1, 1}, {TRUE, ktEditSpinUp, 0, 2, 1}, {TRUE, ktEditSpinUp, ktEditSpinUp, 3, 1},
              {TRUE, ktEditSpinDown, ktEditSpinDown, 1, 3}, {FALSE, 0, 0, 4, 4}};
  for (const Row& r : rows) {
    pEdit->SetEnabled(r.enabled);
    // The qualified name calls the base class version directly and passes by any override in the
    // edit, so the spin value is set by the base class alone.
    static_cast<CKTControl*>(pEdit)->CKTControl::SetSelected(r.selected);
    pEdit->SetPressed(r.pressed);
    styles->Take();
    theme->DrawControl(&dc, pEdit, TRUE);
    // Drawing the whole edit may log other parts too, so only entries that begin with SPIN are
    // kept. Their order still counts: upper button, then lower.
    Log spin;
    for (const std::string& call : styles->Take())
      if (call.rfind("SPIN", 0) == 0) spin.push_back(call);
    EXPECT_EQ(spin, (Log{"SPIN 1 " + std::to_string(r.up) + " (142,3,159,13)",
                         "SPIN 2 " + std::to_string(r.down) + " (142,13,159,23)"}))
        << r.enabled << " " << r.selected << " " << r.pressed;
  }
}

}  // namespace
}  // namespace themetest
