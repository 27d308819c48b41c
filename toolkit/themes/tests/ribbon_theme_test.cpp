// The ribbon theme: what the factory makes for id 6 and how it is set up,
// the package's [Ribbon] colours reaching their targets, "GroupSpacing" and
// the frame painter, the fonts and metrics, text colours, the state
// rectangle, split buttons, the status bar, the keyboard tip and the popup
// region. Every frame of the package's bitmaps is a flat colour of its own,
// so a pixel tells which image and frame was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/ribbon_theme.h"
#include "toolkit/themes/tests/office2007_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// Runs each test with a ribbon theme set on the base fixture. The typed pointers refer to that
// same theme and own nothing, and a status bar is created just for the tests that ask for one.
class RibbonTheme : public Office2007Fixture {
 protected:
  // The base fixture is set up first because the theme is installed into it. The static_cast
  // checks nothing at run time, so it relies on the factory returning this class for
  // ktThemeRibbon; the first test proves that with IsKindOf.
  void SetUp() override {
    Office2007Fixture::SetUp();
    SetTheme(MakeTheme(ktThemeRibbon));
    ribbon = static_cast<CKTRibbonTheme*>(theme);
    office = ribbon;
  }
  // Goes in the reverse order of SetUp: the status bar is a child of the fixture's parent window,
  // so it is destroyed while the base fixture is still standing.
  void TearDown() override {
    statusBar.reset();
    ribbon = nullptr;
    Office2007Fixture::TearDown();
  }

  // A status bar of 300 by 24 on the parent with panes 101.. of 40 pixels.
  CKTStatusBar* MakeStatusBar(int nPanes) {
    // Assigning here destroys the bar of an earlier call. The fixture keeps ownership and the
    // caller gets a plain pointer, or null when the window could not be created, which the tests
    // assert against.
    statusBar = std::make_unique<CKTStatusBar>();
    if (!statusBar->Create(CWnd::FromHandle(parent))) return nullptr;
    statusBar->MoveWindow(0, 0, 300, 24);
    // With nPanes at 0 the bar stays empty, which the switch test uses to add a pane of its own
    // kind.
    for (int i = 0; i < nPanes; ++i) statusBar->AddIndicator(101 + i)->SetWidth(40);
    return statusBar.get();
  }

  // Borrowed: the same object as the base fixture's theme, cleared in TearDown so that it does not
  // outlive it.
  CKTRibbonTheme* ribbon = nullptr;
  std::unique_ptr<CKTStatusBar> statusBar;
};

// ---- The factory and construction

TEST_F(RibbonTheme, TheFactoryMakesItForSixWithItsFramePainterAndSettings) {
  ASSERT_TRUE(theme->IsKindOf(RUNTIME_CLASS(CKTRibbonTheme)));
  EXPECT_STREQ(theme->GetRuntimeClass()->m_lpszClassName, "CKTRibbonTheme");
  EXPECT_EQ(theme->GetBaseTheme(), ktThemeRibbon);
  EXPECT_TRUE(theme->IsKindOf(RUNTIME_CLASS(CKTOffice2007Theme)));

  CKTFramePaintManager* pFrame = theme->GetFramePaintManager();
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(pFrame->GetOwner(), theme);
  // These two flags are the ordinary setting. The "GroupSpacing" test below expects both to flip
  // and then to come back.
  EXPECT_TRUE(pFrame->m_bStatusBarInFrame);
  EXPECT_FALSE(pFrame->m_bAlwaysRoundBottom);

  EXPECT_TRUE(theme->m_bClearTypeText);
  // The same split width that CalcFontMetrics gives for a menu font height of -12.
  EXPECT_EQ(theme->GetToolbarSplitWidth(), 12);
  EXPECT_EQ(theme->GetPopupSplitWidth(), 26);
  EXPECT_EQ(theme->m_nStatusBarMinimumHeight, 22);
  EXPECT_EQ(theme->m_rcStatusBarMargins, CRect(0, 0, 0, 1));
  EXPECT_STREQ(theme->GetPreferredFace(), "Segoe UI");
  EXPECT_TRUE(theme->IsPreferredFaceInUse());
  EXPECT_FALSE(theme->m_bLabelIconColumn);
  EXPECT_EQ(theme->GetShadowOptions(), 1);
  EXPECT_EQ(theme->GetShadowManager()->GetShadowColor(), RGB(0, 0, 0));
}

TEST_F(RibbonTheme, ItKeepsTheOffice2007RibbonPainterUntilAnotherIsSet) {
  CCmdTarget* pOwn = theme->GetRibbonPaintManager();
  ASSERT_NE(pOwn, nullptr);
  EXPECT_TRUE(pOwn->IsKindOf(RUNTIME_CLASS(CKTRibbonPaintManager)));
  // A second request returns the same object, so the painter is held by the theme and not made for
  // each call.
  EXPECT_EQ(theme->GetRibbonPaintManager(), pOwn);
  // The setter releases the held painter and keeps the new one's reference.
  CKTRibbonPaintManager* pOther = new CKTRibbonPaintManager(theme);
  ribbon->SetRibbonPaintManager(pOther);
  EXPECT_EQ(theme->GetRibbonPaintManager(), pOther);
  // Null is a valid argument: it drops the held painter, and the next request has to supply
  // another one.
  ribbon->SetRibbonPaintManager(nullptr);
  EXPECT_NE(theme->GetRibbonPaintManager(), pOther);  // made anew on request
}

// ---- RefreshMetrics

struct KeyRow {
  const char* section;
  const char* key;
  // A function rather than a member pointer, because the targets are of different kinds: palette
  // entries, plain colour members and the ends of gradients.
  std::function<COLORREF(CKTRibbonTheme*)> target;
  // The colour the target holds after a refresh from settings that lack the key. For many rows
  // this is (COLORREF)-1, so the target then has no usable colour of its own.
  COLORREF missing;  // without the key
};

// Builds the table of keys and targets. The last row reads palette entry 53 from the theme at the
// time of the call, so the table must be built after the refresh whose defaults it is to check.
// "MenuPopupGripper" has two rows because one key fills both ends of the gradient.
std::vector<KeyRow> RibbonKeys(CKTRibbonTheme* t) {
  using T = CKTRibbonTheme*;
  // Captures the palette index by value, so the returned function stays valid after this one has
  // returned.
  auto pal = [](int n) { return [n](T p) { return p->GetPaletteColor(static_cast<UINT>(n)); }; };
  const COLORREF none = (COLORREF)-1;
  return {
      {"Ribbon", "GroupClientText", pal(46), none},
      {"Ribbon", "ControlEditNormal", [](T p) { return p->m_clrEditNormal; }, none},
      {"Ribbon", "ControlEditSelected", [](T p) { return p->m_clrEditSelected; }, RGB(255, 255, 255)},
      {"Ribbon", "MenuPopupText", pal(44), none},
      {"Ribbon", "MenuPopupGripper", [](T p) { return COLORREF(p->m_iconColumnGradient.clrStart); }, none},
      {"Ribbon", "MenuPopupGripper", [](T p) { return COLORREF(p->m_iconColumnGradient.clrEnd); }, none},
      {"Ribbon", "MenuPopupExpandedGripperLight",
       [](T p) { return COLORREF(p->m_expandedColumnGradient.clrStart); }, none},
      {"Ribbon", "MenuPopupExpandedGripperDark",
       [](T p) { return COLORREF(p->m_expandedColumnGradient.clrEnd); }, none},
      {"Ribbon", "ControlHighlightText", pal(45), none},
      {"Ribbon", "MenuPopupSeparator", [](T p) { return p->m_clrPopupSeparator; }, RGB(0xC5, 0xC5, 0xC5)},
      {"Ribbon", "RibbonText", [](T p) { return p->m_clrRibbonText; }, none},
      {"Ribbon", "RibbonGrayText", [](T p) { return p->m_clrRibbonGrayText; }, RGB(0x8D, 0x8D, 0x8D)},
      {"Ribbon", "MenuPopupGripperShadow", [](T p) { return p->m_clrPopupColumnShadow; },
       RGB(0xC5, 0xC5, 0xC5)},
      // Without the key: the popup field frame (palette 53) as it is then.
      {"Toolbar", "ControlEditDisabledBorder", [](T p) { return p->m_clrEditDisabledBorder; },
       t->GetPaletteColor(53)},
  };
}

TEST_F(RibbonTheme, EveryRibbonKeyReachesItsTargetAndAMissingOneItsDefault) {
  for (const KeyRow& row : RibbonKeys(ribbon)) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    // The expected colour is read from the package itself, so the table needs no copies of the
    // colours and follows a change in the package.
    const COLORREF expected = PackageColor(row.section, row.key);
    // A key absent from the package would read as -1, which is also the default of many rows, and
    // such a row could then pass without proving that the key was read.
    ASSERT_NE(expected, (COLORREF)-1) << "the package names every key";
    EXPECT_EQ(row.target(ribbon), expected);
  }
  // The values the refresh forces over the Office 2007 ones.
  EXPECT_EQ(Palette(60), RGB(0x8D, 0x8D, 0x8D));
  EXPECT_EQ(Palette(35), RGB(0xA7, 0xA7, 0xA7));
  EXPECT_EQ(Palette(43), RGB(0x86, 0x86, 0x86));
  EXPECT_EQ(Palette(41), RGB(0xFA, 0xFA, 0xFA));
  // Both ends are equal, so this gradient is in effect a flat colour.
  EXPECT_EQ(COLORREF(ribbon->m_expandGlyphGradient.clrStart), RGB(0xE9, 0xEE, 0xEE));
  EXPECT_EQ(COLORREF(ribbon->m_expandGlyphGradient.clrEnd), RGB(0xE9, 0xEE, 0xEE));
  EXPECT_FLOAT_EQ(ribbon->m_expandedColumnGradient.fFactor, 0.5f);
  EXPECT_FALSE(ribbon->m_bNoGroupSpacing);

  // Switching to settings without the keys refreshes the theme in place, so targets filled from
  // the package a moment ago must now fall back and not keep their old colours.
  ribbon->SetImageHandle(::AfxGetInstanceHandle(), "EMPTY2007.INI");
  // The table is built again after the switch, since the default of its last row is a palette
  // colour read while building. The table from the first loop would hold that colour as the
  // package had set it.
  const std::vector<KeyRow> rows = RibbonKeys(ribbon);
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    EXPECT_EQ(row.target(ribbon), row.missing);
  }
}

TEST_F(RibbonTheme, GroupSpacingZeroMovesTheStatusBarOutOfTheFrameAndRoundsItsBottom) {
  // Fetched once and used across both refreshes: the settings are applied to the existing frame
  // painter, so the pointer must still show the changes.
  CKTFramePaintManager* pFrame = theme->GetFramePaintManager();
  ribbon->SetImageHandle(::AfxGetInstanceHandle(), "RIBBONSPACING_INI");
  EXPECT_TRUE(ribbon->m_bNoGroupSpacing);
  EXPECT_FALSE(pFrame->m_bStatusBarInFrame);
  EXPECT_TRUE(pFrame->m_bAlwaysRoundBottom);
  // Every refresh applies them again.
  ribbon->SetImageHandle(::AfxGetInstanceHandle(), kPackageIni);
  // Going back to the ordinary package checks the other direction: a refresh must also undo the
  // three flags, not just set them.
  EXPECT_FALSE(ribbon->m_bNoGroupSpacing);
  EXPECT_TRUE(pFrame->m_bStatusBarInFrame);
  EXPECT_FALSE(pFrame->m_bAlwaysRoundBottom);
}

// ---- Fonts

TEST_F(RibbonTheme, FontMetricsFollowTheMenuFontAndTheFontHeightSetting) {
  // One case: the menu font's height, the font height setting (0 for none) and the metrics that
  // must follow. With -12 and 16 the setting wins and gives size 16, LOGFONT height 20, text 30,
  // edit 32 and split 15; with -12 and 11 the setting is ignored, 12 from the menu font becomes
  // 11, and the heights are 13, 22, 22 and 12.
  struct Row {
    LONG lMenu;
    int nFontHeight;
    CKTRibbonTheme::FontMetrics expected;  // size, LOGFONT, text, edit, split
  } rows[] = {
      {-11, 0, {11, 13, 22, 22, 12}},  {-12, 0, {11, 13, 22, 22, 12}},  // 12 or less becomes 11
      {-12, 12, {11, 13, 22, 22, 12}},  // the setting wins only above 11, and 12 becomes 11
      {-12, 11, {11, 13, 22, 22, 12}}, {-12, 16, {16, 20, 30, 32, 15}},
      {-14, 0, {14, 17, 27, 28, 13}},  {14, 0, {14, 17, 27, 28, 13}},  // a positive height counts alike
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.lMenu << " / " << r.nFontHeight);
    // A static call on plain numbers: it needs neither a font nor a theme, so the rows cannot
    // influence one another.
    const CKTRibbonTheme::FontMetrics m = CKTRibbonTheme::CalcFontMetrics(r.lMenu, r.nFontHeight);
    EXPECT_EQ(m.nSize, r.expected.nSize);
    EXPECT_EQ(m.lLogFontHeight, r.expected.lLogFontHeight);
    EXPECT_EQ(m.nTextHeight, r.expected.nTextHeight);
    EXPECT_EQ(m.nEditHeight, r.expected.nEditHeight);
    EXPECT_EQ(m.nToolbarSplitWidth, r.expected.nToolbarSplitWidth);
  }
}

TEST_F(RibbonTheme, RefreshFontsBuildsTheBarFontsFromTheMenuFontWithoutSegoeUi) {
  NONCLIENTMETRICS metrics{};
  // The size of the ANSI structure without its last member, iPaddedBorderWidth: 24 bytes of
  // leading integers, five LOGFONTs of 60 and four more integers of 16 bytes. The same size is
  // passed to the call below, since Windows checks cbSize.
  metrics.cbSize = 340;
  ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0));
  // The numbers below hold for this height alone: 12 becomes size 11, which gives a LOGFONT height
  // of 13. On a machine with another menu font the test stops here instead of failing on each
  // metric.
  ASSERT_EQ(metrics.lfMenuFont.lfHeight, -12) << "the pinned menu font";
  // A theme in the system font (not the tests' face).
  CKTPaintManager* p = CKTPaintManager::CreateTheme(ktThemeRibbon);
  // This theme is separate from the fixture's, so its metrics and fonts are refreshed explicitly
  // before they are read.
  p->RefreshMetrics();
  LOGFONT lf{};
  p->GetRegularFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 13);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_STREQ(lf.lfFaceName, metrics.lfMenuFont.lfFaceName);
  EXPECT_EQ(p->GetTextHeight(), 22);
  EXPECT_EQ(p->GetEditHeight(), 22);
  EXPECT_EQ(p->GetToolbarSplitWidth(), 12);
  LOGFONT lfIcon{};
  // The icon fonts are built from the same size as the regular one; the bold one is checked for
  // its weight.
  p->GetIconFont()->GetLogFont(&lfIcon);
  EXPECT_EQ(lfIcon.lfHeight, 13);
  p->GetIconBoldFont()->GetLogFont(&lfIcon);
  EXPECT_EQ(lfIcon.lfWeight, FW_BOLD);

  // 12 is above 11 and so wins over the menu font, but is itself turned into 11, so the height
  // stays 13.
  p->SetFontHeight(12);
  p->GetRegularFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 13);
  // A larger setting is taken as it is, and the fonts, text height, edit height and split width
  // all follow without a further RefreshMetrics call here.
  p->SetFontHeight(16);
  p->GetRegularFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 20);
  EXPECT_EQ(p->GetTextHeight(), 30);
  EXPECT_EQ(p->GetEditHeight(), 32);
  EXPECT_EQ(p->GetToolbarSplitWidth(), 15);
  // Gives up the reference from CreateTheme; the fixture knows nothing of this theme and would not
  // release it.
  p->InternalRelease();
}

// ---- Text colours

TEST_F(RibbonTheme, RectangleTextColoursByBarAndState) {
  // The idle menu-bar item is the one row that takes the package's own menu-bar colour. Once hot
  // it changes to the common bar text, and when disabled to the common gray.
  const COLORREF menuText = PackageColor("Toolbar", "MenuBarText");
  struct Row {
    const char* name;
    int selected;
    BOOL enabled;
    int checked;
    int barType;
    COLORREF expected;
  } rows[] = {
      {"idle menu-bar item", 0, TRUE, 0, ktBarTypeMenuBar, menuText},
      {"hot menu-bar item", 1, TRUE, 0, ktBarTypeMenuBar, ktOfficeBarText},
      {"disabled menu-bar item", 0, FALSE, 0, ktBarTypeMenuBar, ktOfficeGrayText},
      {"popup row", 1, TRUE, 0, ktBarTypePopup, ktOfficePopupText},
      {"disabled popup row", 1, FALSE, 0, ktBarTypePopup, ktOfficePopupGrayText},
      {"toolbar button", 0, TRUE, 1, ktBarTypeNormal, ktOfficeBarText},
      {"disabled toolbar button", 0, FALSE, 0, ktBarTypeNormal, ktOfficeGrayText},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The literal arguments are the pressed state and the popped state, both off in every row, so
    // the colour is decided by selection, enabling, check and bar type.
    EXPECT_EQ(ribbon->GetRectangleTextColor(r.selected, 0, r.enabled, r.checked, FALSE, r.barType, ktBarTop),
              r.expected);
  }
}

TEST_F(RibbonTheme, EditBackgroundsByState) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup);
  CKTControl* pControl = AddControl(pBar, ktControlEdit, 300, "编辑");
  CKTControl* pInPopup = AddControl(pPopup, ktControlEdit, 301, "编辑");
  EXPECT_EQ(ribbon->GetControlEditBackColor(pControl), ribbon->m_clrEditNormal);
  // An edit in a popup takes the popup's face, so it blends into the menu instead of showing the
  // edit colour.
  EXPECT_EQ(ribbon->GetControlEditBackColor(pInPopup), COLORREF(ktOfficePopupFace));
  pControl->SetSelected(ktSelectedHot);
  EXPECT_EQ(ribbon->GetControlEditBackColor(pControl), ribbon->m_clrEditSelected);
  // The control is still hot at this point, so the next check shows that the disabled state takes
  // precedence over the hot one.
  pControl->SetEnabled(FALSE);
  EXPECT_EQ(ribbon->GetControlEditBackColor(pControl), COLORREF(ktPaletteButtonFace));
}

// ---- The state rectangle

TEST_F(RibbonTheme, ToolbarRectanglesTakeTheSmallImageBelow33PixelsAndAFrameByState) {
  // The two rectangles lie on either side of the limit: 42 - 10 = 32 pixels high still takes the
  // small image, 43 - 10 = 33 takes the large one.
  Clear();
  ribbon->DrawRectangle(&dc, CRect(10, 10, 60, 42), 1, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(At(35, 26), FrameFill("TOOLBARBUTTONS22", 0, 4));
  Clear();
  ribbon->DrawRectangle(&dc, CRect(10, 10, 60, 43), 1, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop);
  EXPECT_EQ(At(35, 26), FrameFill("TOOLBARBUTTONS50", 0, 4));

  // One state and the frame it must show. Pressed without selection looks merely hot, while a
  // press of 2, from the keyboard, shows the pressed frame by itself. Pressing wins over a check,
  // and a popped button looks checked even when hot. A disabled button draws nothing when hot but
  // does show a frame under the keyboard selection.
  struct Row {
    const char* name;
    int selected, pressed;
    BOOL enabled;
    int checked;
    BOOL popuped;
    int frame;  // -1: nothing
  } rows[] = {
      {"idle", 0, 0, TRUE, 0, FALSE, -1},
      {"hot", 1, 0, TRUE, 0, FALSE, 0},
      {"pressed only", 0, 1, TRUE, 0, FALSE, 0},
      {"hot and pressed", 1, 1, TRUE, 0, FALSE, 1},
      {"pressed by keyboard", 0, 2, TRUE, 0, FALSE, 1},
      {"checked", 0, 0, TRUE, 1, FALSE, 2},
      {"checked and hot", 1, 0, TRUE, 1, FALSE, 3},
      {"checked and pressed", 1, 1, TRUE, 1, FALSE, 1},
      {"popped", 1, 0, TRUE, 0, TRUE, 2},
      {"disabled hot", 1, 0, FALSE, 0, FALSE, -1},
      {"disabled, keyboard", 2, 0, FALSE, 0, FALSE, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Clear();
    ribbon->DrawRectangle(&dc, CRect(10, 10, 60, 32), r.selected, r.pressed, r.enabled, r.checked, r.popuped,
                          ktBarTypeNormal, ktBarTop);
    // Clear leaves the surface white, so a white centre means that no frame was drawn. The
    // rectangle is 22 pixels high, which keeps all rows on the small image.
    EXPECT_EQ(At(35, 21), r.frame < 0 ? kWhite : FrameFill("TOOLBARBUTTONS22", r.frame, 4));
  }
}

TEST_F(RibbonTheme, PopupRowsTakeTheMenuImages) {
  // One popup row and the image it must show. A check decides first, so a checked row uses the
  // checked image even when it is selected, with frame 1 while disabled. Otherwise the row's
  // height picks between the 22 and 54 images, and a disabled row shows a selection under the
  // keyboard but not under the mouse.
  struct Row {
    const char* name;
    int selected;
    BOOL enabled;
    int checked;
    int height;
    const char* image;  // null: nothing
    int frame, frames;
  } rows[] = {
      {"checked", 0, TRUE, 1, 22, "MENUCHECKEDITEM", 0, 2},
      {"checked, disabled", 1, FALSE, 1, 22, "MENUCHECKEDITEM", 1, 2},
      {"hot", 1, TRUE, 0, 22, "MENUSELECTEDITEM22", 0, 1},
      {"hot, tall", 1, TRUE, 0, 40, "MENUSELECTEDITEM54", 0, 1},
      {"disabled, keyboard", 2, FALSE, 0, 22, "MENUSELECTEDDISABLEDITEM22", 0, 1},
      {"disabled, keyboard, tall", 3, FALSE, 0, 40, "MENUSELECTEDDISABLEDITEM54", 0, 1},
      {"disabled, hot", 1, FALSE, 0, 22, nullptr, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Clear();
    ribbon->DrawRectangle(&dc, CRect(10, 10, 110, 10 + r.height), r.selected, 0, r.enabled, r.checked, FALSE,
                          ktBarTypePopup, ktBarPopup);
    // Samples the row's centre, for example y = 10 + 40 / 2 = 30 for the tall rows, well inside
    // the image's border.
    EXPECT_EQ(At(60, 10 + r.height / 2), r.image ? FrameFill(r.image, r.frame, r.frames) : kWhite);
  }
}

// ---- Split buttons

class RibbonSplit : public RibbonTheme {
 protected:
  // The bar comes first because the split control is added to it. If the control is missing, the
  // fatal assertion makes the test framework skip the test body, so the tests use split without
  // checking it.
  void SetUp() override {
    RibbonTheme::SetUp();
    bar = MakeBar(ktBarTypeNormal, ktBarTop);
    split = AddControl(bar, ktControlSplitButtonPopup, 400, "拆分");
    ASSERT_NE(split, nullptr);
    split->SetStyle(ktButtonIcon);
  }
  void TearDown() override {
    // Released before the base teardown, since the group refers to the bar made by the fixture. It
    // is null in tests that create no group.
    if (group) group->InternalRelease();
    RibbonTheme::TearDown();
  }
  // The command part's and the drop-down part's middle pixels of a split
  // drawn at (10, 10, 60, 32): the drop-down part is the last 12 pixels.
  COLORREF Command() { return At(25, 21); }
  // The drop-down part spans x 48 to 60. This point lies above and to the left of its centre,
  // where the glyph is drawn, so it shows the frame behind the glyph.
  COLORREF DropDown() { return At(50, 14); }
  // Starts from a cleared surface each time and draws whatever split points at, so a test may
  // redirect split to another control and draw again.
  void Draw() {
    Clear();
    ribbon->DrawSplitButtonFrame(&dc, split, CRect(10, 10, 60, 32));
  }

  ThemeBar* bar = nullptr;
  CKTControl* split = nullptr;
  // Made by the test that needs grouping; the fixture holds its reference and releases it in
  // TearDown.
  CKTRibbonGroup* group = nullptr;
};

TEST_F(RibbonSplit, OnlyTheDropDownEnabledAndHotShowsTheCommandPartInFrameFour) {
  // The enabled state of a split button holds more than on and off: 5 leaves just the drop-down
  // part enabled, and the frame table below uses 4 for just the command part.
  split->SetEnabled(5);
  split->SetSelected(ktSelectedHot);
  Draw();
  EXPECT_EQ(Command(), FrameFill("TOOLBARBUTTONSSPLIT22", 4, 6));
  EXPECT_EQ(DropDown(), FrameFill("TOOLBARBUTTONSSPLITDROPDOWN22", 4, 5));
}

// The two parts use separate images with different frame counts, 6 for the command and 5 for the
// drop-down, so the same state maps to a different frame number in each.
TEST_F(RibbonSplit, TheHotCommandPartIsFrameZeroBesideADropDownInFrameFour) {
  split->SetSelected(ktSelectedSplitCommand);
  Draw();
  EXPECT_EQ(Command(), FrameFill("TOOLBARBUTTONSSPLIT22", 0, 6));
  EXPECT_EQ(DropDown(), FrameFill("TOOLBARBUTTONSSPLITDROPDOWN22", 4, 5));
  // The drop-down glyph sits in the middle of the drop-down part.
  EXPECT_EQ(At(53, 21), FrameFill("TOOLBARBUTTONDROPDOWNGLYPH", 1, 4));
}

TEST_F(RibbonSplit, AnIdleSplitDrawsNothingUnlessItsGroupGroupsItsControls) {
  // Not selected, pressed or checked, so neither part has a frame and the bar's background stays
  // visible.
  Draw();
  EXPECT_EQ(Command(), kWhite);
  EXPECT_EQ(DropDown(), kWhite);

  group = new CKTRibbonGroup;
  group->SetBars(bar, nullptr);
  // With grouping on, the controls form one joined strip, so even an idle one has to draw its
  // piece of it.
  group->SetControlsGrouping(TRUE);
  CKTControl* pFirst = group->Add(ktControlSplitButtonPopup, 401);
  CKTControl* pSecond = group->Add(ktControlSplitButtonPopup, 402);
  ASSERT_TRUE(pFirst && pSecond);
  // Marks the start of the strip, which gives this control the left end piece. Its drop-down part
  // is a centre piece because the second control follows it.
  pFirst->SetBeginGroup(TRUE);
  split = pFirst;
  Draw();
  EXPECT_EQ(Command(), FrameFill("TOOLBARBUTTONSSPECIALSPLITLEFT", 0, 7));
  EXPECT_EQ(DropDown(), FrameFill("TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 0, 6));
  // The last of a row: a centre command part and the right drop-down end;
  // a hot one moves one frame further than the ungrouped tables.
  split = pSecond;
  // The grouped images start with an idle frame, hence 7 and 6 frames instead of 6 and 5. The
  // ungrouped frames 0 and 4 for this state therefore become 1 and 5.
  split->SetSelected(ktSelectedSplitCommand);
  Draw();
  EXPECT_EQ(Command(), FrameFill("TOOLBARBUTTONSSPECIALSPLITCENTER", 1, 7));
  EXPECT_EQ(DropDown(), FrameFill("TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 5, 6));
}

TEST_F(RibbonSplit, TheFrameTablesForEveryStateFamily) {
  // One state with the frames of both parts. The letters follow the order of the call: selected,
  // pressed, enabled, checked, popped and no group spacing; -1 means that nothing is drawn. Rows
  // that differ in the last flag alone show its effect: popped, the command part goes from 5 to 1
  // while the drop-down keeps 2; checked and hot, the command keeps 3 while the drop-down goes
  // from 4 to 2.
  struct Row {
    const char* name;
    int s, p, e, c;
    BOOL u, g;
    int command, dropDown;
  } rows[] = {
      {"disabled", 0, 0, 0, 0, FALSE, FALSE, -1, -1},
      {"disabled, keyboard", 2, 0, 0, 0, FALSE, FALSE, 5, 4},
      {"only the command part enabled, hot", 1, 0, 4, 0, FALSE, FALSE, 5, 3},
      {"popped", 5, 0, 1, 0, TRUE, FALSE, 5, 2},
      {"popped, no group spacing", 5, 0, 1, 0, TRUE, TRUE, 1, 2},
      {"checked at rest", 0, 0, 1, 1, FALSE, FALSE, 2, 2},
      {"checked, hot", 1, 0, 1, 1, FALSE, FALSE, 3, 4},
      {"checked, hot, no group spacing", 1, 0, 1, 1, FALSE, TRUE, 3, 2},
      {"checked, drop-down hot", 5, 0, 1, 1, FALSE, FALSE, 3, 0},
      {"checked, pressed by keyboard", 0, 2, 1, 1, FALSE, FALSE, 1, 0},
      {"checked, pressed", 1, 1, 1, 1, FALSE, FALSE, 1, 0},
      {"hot", 1, 0, 1, 0, FALSE, FALSE, 5, 4},
      {"drop-down hot", 5, 0, 1, 0, FALSE, FALSE, 5, 0},
      {"pressed by keyboard", 0, 2, 1, 0, FALSE, FALSE, 1, 0},
      {"pressed by keyboard, no group spacing", 0, 2, 1, 0, FALSE, TRUE, 1, 4},
      {"pressed, not hot", 0, 1, 1, 0, FALSE, FALSE, 5, 4},
      {"hot and pressed", 1, 1, 1, 0, FALSE, FALSE, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both functions are static and take the whole state as arguments, so the table is checked
    // without a control or any drawing.
    EXPECT_EQ(CKTRibbonTheme::GetSplitCommandFrame(r.s, r.p, r.e, r.c, r.u, r.g), r.command);
    EXPECT_EQ(CKTRibbonTheme::GetSplitDropDownFrame(r.s, r.p, r.e, r.c, r.u, r.g), r.dropDown);
  }
}

TEST_F(RibbonSplit, AnImageMissingFromThePairDrawsNothing) {
  CKTResourceImages none;
  // A null module leaves this set without any bitmaps, so every lookup of a split image comes back
  // empty.
  none.SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
  ribbon->SetImages(&none);
  // The hot state would normally draw both parts, so a white result can come from nothing but the
  // absent images.
  split->SetSelected(ktSelectedHot);
  Draw();
  EXPECT_EQ(Command(), kWhite);
  EXPECT_EQ(DropDown(), kWhite);
  // Puts the shared images back before the local set goes out of scope. The checks above are
  // EXPECTs, which do not leave the test, so this line is reached even when they fail.
  ribbon->SetImages(GetResourceImages());
}

// ---- The status bar

TEST_F(RibbonTheme, TheStatusBarIsLightUpToItsLastLightPaneThenADividerAndDark) {
  CKTStatusBar* pBar = MakeStatusBar(4);
  ASSERT_NE(pBar, nullptr);
  // Panes 0 and 1 are now light, so the left edge of pane 2 decides where the light part ends.
  pBar->SetLastLightPane(1);
  const int left2 = pBar->GetPane(2)->GetRect().left;
  // Guards the samples below: with a missing or unplaced pane the light part would have no usable
  // width.
  ASSERT_GT(left2, 40);
  Clear();
  ribbon->FillStatusBar(&dc, pBar);
  // The divider is 6 pixels wide and ends at the next pane's left edge, so the light part stops 6
  // before that edge and the dark part starts exactly on it.
  const int lightEnd = left2 - 6;
  EXPECT_EQ(At(lightEnd / 2, 12), FrameFill("STATUSBARLIGHT", 0, 1));
  // The first and last columns of an image differ from its fill, so sampling them pins the exact
  // pixel where each part begins and ends.
  EXPECT_EQ(At(lightEnd - 1, 12), PackagePixel("STATUSBARLIGHT", 0, 1, 3, 11));  // its last column
  EXPECT_EQ(At(lightEnd, 12), PackagePixel("STATUSBARDEVIDER", 0, 1, 0, 11));
  EXPECT_EQ(At(lightEnd + 3, 12), FrameFill("STATUSBARDEVIDER", 0, 1));
  EXPECT_EQ(At(lightEnd + 6, 12), PackagePixel("STATUSBARDARK", 0, 1, 0, 11));
  // The middle between the start of the dark part and the bar's width of 300.
  EXPECT_EQ(At((lightEnd + 6 + 300) / 2, 12), FrameFill("STATUSBARDARK", 0, 1));
  EXPECT_EQ(At(299, 12), PackagePixel("STATUSBARDARK", 0, 1, 3, 11));
  // A hidden pane after the light ones: the next visible one ends the light
  // part.
  pBar->GetPane(2)->SetVisible(FALSE);
  // Read after pane 2 is hidden, because the position has to be that of the new layout.
  const int left3 = pBar->GetPane(3)->GetRect().left;
  Clear();
  ribbon->FillStatusBar(&dc, pBar);
  EXPECT_EQ(At(left3 - 6, 12), PackagePixel("STATUSBARDEVIDER", 0, 1, 0, 11));
  pBar->GetPane(2)->SetVisible(TRUE);

  // Borders go to the panes before the last light one, separators to the
  // panes up to it.
  const COLORREF separator = PackagePixel("STATUSBARSEPARATOR", 0, 1, 0, 11);
  // Expected marks for each of the four panes. With the last light pane at 1, pane 0 gets a border
  // and panes 0 and 1 get separators; with it at 0, no pane has a border and pane 0 keeps its
  // separator.
  struct Row {
    int lastLight;
    bool border[4];
    bool separator[4];
  } rows[] = {
      {1, {true, false, false, false}, {true, true, false, false}},
      {0, {false, false, false, false}, {true, false, false, false}},
  };
  // A fixed rectangle, not the pane's own: both calls draw relative to what they are given. The
  // border falls on the last column, 90 - 1 = 89, and the separator two pixels left of the
  // rectangle, 50 - 2 = 48.
  const CRect rc(50, 2, 90, 22);
  for (const Row& r : rows) {
    pBar->SetLastLightPane(r.lastLight);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "last light " << r.lastLight << ", pane " << i);
      CKTStatusBarPane* pPane = pBar->GetPane(i);
      ASSERT_EQ(pPane->GetIndex(), i);
      Clear();
      ribbon->DrawStatusBarPaneBorder(&dc, rc, pPane, FALSE);
      EXPECT_EQ(At(89, 12), r.border[i] ? separator : kWhite);
      Clear();
      ribbon->DrawStatusBarPaneSeparator(&dc, rc, pPane);
      EXPECT_EQ(At(48, 12), r.separator[i] ? separator : kWhite);
    }
  }
}

TEST_F(RibbonTheme, TheGripperSitsFourPixelsAboveTheBottomRight) {
  Clear();
  // The height is 40 so that the offset shows: the bottom is 40 - 4 = 36, and a 12 pixel image
  // then starts at y = 24 and x = 300 - 12 = 288.
  ribbon->DrawStatusBarGripper(&dc, CRect(0, 0, 300, 40));
  // 12 by 12 at (288, 24): dots rising to its bottom-right corner on the key.
  const COLORREF clrDot = PackagePixel("STATUSBARGRIPPER", 0, 1, 11, 11);
  // Magenta is the transparent key of the image. If the sampled dot were the key itself, it would
  // never reach the surface and the checks below would mean nothing.
  ASSERT_NE(clrDot, RGB(255, 0, 255));
  EXPECT_EQ(At(299, 35), clrDot);  // the corner's dot
  EXPECT_EQ(At(296, 35), clrDot);  // the next one left of it
  EXPECT_EQ(At(299, 26), clrDot);  // the top of the right column
  EXPECT_EQ(At(288, 24), kWhite);  // the keyed top-left
  EXPECT_EQ(At(294, 30), kWhite);  // between the dots
  EXPECT_EQ(At(299, 37), kWhite);  // below it
}

TEST_F(RibbonTheme, SwitchesAreMeasuredWiderAtTheEndsAndDrawnFromTheirColumns) {
  CKTStatusBar* pBar = MakeStatusBar(0);
  ASSERT_NE(pBar, nullptr);
  // The pane is allocated here and handed to the bar, so the test does not delete it.
  auto* pPane = static_cast<CKTStatusBarSwitchPane*>(pBar->AddIndicator(new CKTStatusBarSwitchPane, 200));
  ASSERT_NE(pPane, nullptr);
  pPane->AddSwitch(201, "普通");
  // With a null device context the call draws nothing and just returns the total width. A lone
  // switch is 19 pixels wide.
  EXPECT_EQ(ribbon->DrawStatusBarSwitches(nullptr, CRect(), pPane), 19);
  // The four columns of frame 0 told apart by their edge columns.
  const COLORREF border = PackagePixel("STATUSBARSWITCHES", 0, 6, 0, 11);
  const COLORREF fill = PackagePixel("STATUSBARSWITCHES", 0, 6, 30, 11);
  const COLORREF tail = PackagePixel("STATUSBARSWITCHES", 0, 6, 54, 11);
  // The helper can tell the columns apart only if the fill differs from both the border and the
  // tail colour.
  ASSERT_NE(border, fill);
  ASSERT_NE(tail, fill);
  // Looks at the first and last pixel of the span from x0 up to but not including x1 and returns
  // the column drawn there: 0 has its border on the left, 1 on neither side, 2 on the right, and 3
  // has the tail colour on both. Anything else gives -1, which matches no expectation.
  auto column = [&](int x0, int x1) {
    const COLORREF l = At(x0, 12), r = At(x1 - 1, 12);
    if (l == tail && r == tail) return 3;
    if (l == border && r == fill) return 0;
    if (l == fill && r == fill) return 1;
    if (l == fill && r == border) return 2;
    return -1;
  };
  Clear();
  ribbon->DrawStatusBarSwitches(&dc, CRect(10, 1, 100, 23), pPane);
  EXPECT_EQ(column(10, 29), 3) << "a single switch";

  pPane->AddSwitch(202, "页面");
  pPane->AddSwitch(203, "大纲");
  // The end switches are 19 wide and the middle one 18, which places them at 10 to 29, 29 to 47
  // and 47 to 66 when drawn from x = 10.
  EXPECT_EQ(ribbon->DrawStatusBarSwitches(nullptr, CRect(), pPane), 19 + 18 + 19);
  EXPECT_EQ(pPane->GetSwitch(1)->nWidth, 18);
  Clear();
  ribbon->DrawStatusBarSwitches(&dc, CRect(10, 1, 100, 23), pPane);
  EXPECT_EQ(column(10, 29), 0);
  EXPECT_EQ(column(29, 47), 1);
  EXPECT_EQ(column(47, 66), 2);

  // Mirroring the layout changes which columns are used at the same places: the first span now
  // shows column 3 and the last column 1.
  pBar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  Clear();
  ribbon->DrawStatusBarSwitches(&dc, CRect(10, 1, 100, 23), pPane);
  EXPECT_EQ(column(10, 29), 3);
  EXPECT_EQ(column(47, 66), 1);

  // Frames by state: a checked switch, a disabled one.
  pBar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
  // Sets the two states directly on the switches: checked selects frame 3 of 6 and disabled frame
  // 5.
  pPane->GetSwitch(1)->bChecked = TRUE;
  pPane->GetSwitch(2)->bEnabled = FALSE;
  Clear();
  ribbon->DrawStatusBarSwitches(&dc, CRect(10, 1, 100, 23), pPane);
  // x = 38 is the middle of the second switch (29 to 47) and 56 that of the third (47 to 66), so
  // the fill of each frame is compared.
  EXPECT_EQ(At(38, 12), PackagePixel("STATUSBARSWITCHES", 3, 6, 30, 11));
  EXPECT_EQ(At(56, 12), PackagePixel("STATUSBARSWITCHES", 5, 6, 30, 11));
}

// ---- The keyboard tip and the popup region

TEST_F(RibbonTheme, TheKeyboardTipIsAGradientInItsFrameOrOnlyItsRegion) {
  CKTCommandBarKeyboardTip tip(nullptr, nullptr, "开始", CPoint(0, 0), 0, TRUE);
  // Replaces the text given to the constructor, so the drawn tip holds a single narrow letter that
  // leaves the sampled frame pixels free.
  tip.m_strTip = "K";
  ASSERT_TRUE(tip.CreateTip(CWnd::FromHandle(parent), CRect(0, 0, 30, 20), FALSE));
  Clear();
  // With the last argument TRUE the call shapes the tip's window and leaves the device context
  // untouched.
  ribbon->DrawKeyboardTip(&dc, &tip, TRUE);
  EXPECT_EQ(At(5, 5), kWhite) << "the region only";
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. The copy
  // belongs to the test, which deletes it.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(tip.GetSafeHwnd(), hRgn), ERROR);
  // The corner pixel is cut away while its neighbour stays; (29, 19) is the opposite corner of the
  // 30 by 20 window.
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 1, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, 29, 19));
  EXPECT_TRUE(::PtInRegion(hRgn, 15, 10));
  ::DeleteObject(hRgn);

  Clear();
  ribbon->DrawKeyboardTip(&dc, &tip, FALSE);
  // The frame's keyed corners show the gradient: light at the top, darker
  // at the bottom; its middle is the frame's.
  EXPECT_EQ(At(0, 0), PackageColor("Window", "TooltipLight"));
  EXPECT_NE(At(0, 19), PackageColor("Window", "TooltipLight"));
  EXPECT_NE(At(0, 19), kWhite);
  EXPECT_EQ(At(4, 4), FrameFill("TOOLTIPFRAME", 0, 1));
  EXPECT_EQ(At(1, 0), FrameBorder("TOOLTIPFRAME", 0, 1));
  // Its text (smoothed) in the button text colour, black here, or in the
  // gray text colour while disabled: nothing near black then.
  ASSERT_EQ(Palette(18), RGB(0, 0, 0));
  ASSERT_EQ(Palette(17), RGB(0x80, 0x80, 0x80));
  // Returns the smallest sum of red, green and blue inside the margins, starting from white at
  // 765. Text is smoothed, so its strokes need not reach the exact text colour and a sum is
  // compared with a limit instead.
  auto darkest = [&]() {  // inside the frame's margins
    int n = 3 * 255;
    for (int y = 3; y < 17; ++y)
      for (int x = 3; x < 27; ++x) {
        const COLORREF c = At(x, y);
        n = std::min(n, GetRValue(c) + GetGValue(c) + GetBValue(c));
      }
    return n;
  };
  // Below 96, or 0x20 per channel, counts as black text despite the smoothing.
  EXPECT_LT(darkest(), 3 * 0x20);
  tip.m_bEnabled = FALSE;
  Clear();
  ribbon->DrawKeyboardTip(&dc, &tip, FALSE);
  // The gray of 0x80 sums to 384. The limit of 336 leaves some room below it, yet black text would
  // fall far under it.
  EXPECT_GE(darkest(), 3 * 0x70);
  // The tip is a local object, so its window is destroyed here, before the fixture takes down the
  // parent.
  tip.DestroyWindow();
}

// A tip's text reads on the face the package gives tips: the keyboard tip's
// black button text and the resource-look tooltip's own text colour, each
// on the middle of the tooltip frame.
TEST_F(RibbonTheme, TipTextReadsOnThePackagesTipFace) {
  CKTCommandBarKeyboardTip tip(nullptr, nullptr, "开始", CPoint(0, 0), 0, TRUE);
  tip.m_strTip = "K";
  ASSERT_TRUE(tip.CreateTip(CWnd::FromHandle(parent), CRect(0, 0, 30, 20), FALSE));
  Clear();
  ribbon->DrawKeyboardTip(&dc, &tip, FALSE);
  // The face is read from the drawn tip, and the next line confirms that the point shows the
  // frame's fill and not part of the letter.
  const COLORREF clrKeyTipFace = At(4, 4);
  ASSERT_EQ(clrKeyTipFace, FrameFill("TOOLTIPFRAME", 0, 1));
  EXPECT_GE(platform::ContrastRatio(clrKeyTipFace, Palette(18)), platform::kReadableContrast);
  tip.DestroyWindow();

  CKTToolTipContext context;
  context.SetStyle(CKTToolTipContext::kindResourceLook);
  Clear();
  // Drawing the background also leaves the tooltip's text colour selected in the device context,
  // which the contrast check below reads back; it has to run after this call.
  context.DrawBackground(&dc, CRect(0, 0, 40, 20));
  const COLORREF clrTipFace = At(20, 10);
  ASSERT_EQ(clrTipFace, FrameFill("TOOLTIPFRAME", 0, 1));
  EXPECT_GE(platform::ContrastRatio(clrTipFace, dc.GetTextColor()), platform::kReadableContrast);
}

TEST_F(RibbonTheme, ThePopupRegionCutsOnePixelFromEachCornerInThreeRectangles) {
  // A static function that builds a region from a width and a height; the caller owns the handle
  // and deletes it.
  HRGN hRgn = CKTRibbonTheme::CreatePopupRegion(10, 8);
  // Called without a buffer, GetRegionData returns the number of bytes needed, which sizes the
  // vector for the second call.
  const DWORD nSize = ::GetRegionData(hRgn, 0, nullptr);
  ASSERT_GT(nSize, sizeof(RGNDATAHEADER));
  std::vector<BYTE> data(nSize);
  ASSERT_EQ(::GetRegionData(hRgn, nSize, reinterpret_cast<LPRGNDATA>(data.data())), nSize);
  const RGNDATA* pData = reinterpret_cast<const RGNDATA*>(data.data());
  // Windows keeps region rectangles sorted from top to bottom, so they can be compared by index.
  // For 10 by 8, the first and last rows run from 1 to 9 and the six rows between them span the
  // full width.
  ASSERT_EQ(pData->rdh.nCount, 3u);
  const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
  EXPECT_EQ(CRect(pRects[0]), CRect(1, 0, 9, 1));
  EXPECT_EQ(CRect(pRects[1]), CRect(0, 1, 10, 7));
  EXPECT_EQ(CRect(pRects[2]), CRect(1, 7, 9, 8));
  ::DeleteObject(hRgn);

  // A popup bar gets it on its window; a toolbar does not.
  ThemeBar* pPopup = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 40, 30));
  ThemeBar* pToolBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 40, 40, 70));
  // The same call is made for both bars; the bar's type decides whether a region is set.
  ribbon->SetCommandBarRegion(pPopup);
  ribbon->SetCommandBarRegion(pToolBar);
  HRGN hWindow = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(pPopup->GetSafeHwnd(), hWindow), ERROR);
  // The popup is 40 pixels wide, so column 39 is the cut corner of the top row and column 38 is
  // the last one left in it.
  EXPECT_FALSE(::PtInRegion(hWindow, 39, 0));
  EXPECT_TRUE(::PtInRegion(hWindow, 38, 0));
  // ERROR from GetWindowRgn means that the window has no region, so the toolbar keeps its plain
  // rectangle.
  EXPECT_EQ(::GetWindowRgn(pToolBar->GetSafeHwnd(), hWindow), ERROR);
  ::DeleteObject(hWindow);
}

}  // namespace
}  // namespace themetest
