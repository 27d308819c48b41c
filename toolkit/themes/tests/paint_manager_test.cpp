// The paint manager's object: the palette, the theme factory and the
// current paint manager, the metrics derived from the text height, and the
// fonts.
#include "toolkit/themes/native_xp_theme.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/whidbey_theme.h"

#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {
namespace {

using PaintManager = ThemeFixture;

// Checks the paint manager through the fixture's theme, through themes made on the stack and
// through the shared current instance. The tests change a setting, let the theme work out again
// what depends on it, and read the result back through the getters, several of them against tables
// of worked rows. Only the factory test replaces the current paint manager, and it ends with none
// set. The height and menu font tests use local themes, so the fixture's theme keeps its own
// settings.
TEST_F(PaintManager, PaletteIndexesResolveAndLargerValuesPassUnchanged) {
  EXPECT_EQ(theme->GetPaletteColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
  // 62 is still looked up as an index, while 63 is the first value returned as it stands. Read as
  // a colour, 63 is RGB(63, 0, 0), so a very dark red such as RGB(15, 0, 0) cannot be passed as a
  // colour: it equals index 15, COLOR_BTNFACE.
  EXPECT_EQ(theme->GetPaletteColor(62), GetColorManager()->GetColor(62));
  EXPECT_EQ(theme->GetPaletteColor(63), 63u);
  EXPECT_EQ(theme->GetPaletteColor(RGB(0, 0, 255)), RGB(0, 0, 255));

  // A custom colour wins and survives a refresh; themes set standard ones.
  theme->SetCustomColor(COLOR_BTNFACE, RGB(1, 2, 3));
  theme->RefreshMetrics();
  EXPECT_EQ(theme->GetPaletteColor(COLOR_BTNFACE), RGB(1, 2, 3));
  const int index = 40;
  const COLORREF color = RGB(9, 8, 7);
  // The call takes a count and two parallel arrays; with a count of 1 the addresses of two single
  // variables will do.
  theme->SetColors(1, &index, &color);
  EXPECT_EQ(theme->GetPaletteColor(40), RGB(9, 8, 7));
  theme->RefreshMetrics();  // the standard colour comes from the colour manager again
  EXPECT_EQ(theme->GetPaletteColor(40), GetColorManager()->GetColor(40));
}

TEST_F(PaintManager, TheFactoryStoresTheIdAndTheCurrentOneIsMadeWhenAskedFor) {
  // An instance left from earlier has to go first, or the null check would find it.
  // GetCurrentIfAny only reports while GetCurrent creates, so the order of the two calls matters.
  CKTPaintManager::ReleaseInstance();
  EXPECT_EQ(CKTPaintManager::GetCurrentIfAny(), nullptr);
  CKTPaintManager* pCurrent = CKTPaintManager::GetCurrent();  // none set: the default theme
  ASSERT_NE(pCurrent, nullptr);
  EXPECT_EQ(pCurrent->GetCurrentTheme(), ktThemeDefault);
  EXPECT_TRUE(pCurrent->IsKindOf(RUNTIME_CLASS(CKTDefaultTheme)));

  // Ids 42 and -3 match no theme and fall back to the default class, yet the object still answers
  // GetCurrentTheme with 42 or -3. GetBaseTheme is the one to ask for the look actually
  // implemented.
  struct Row {
    int id;
    int base;                  // the theme the class implements
    CRuntimeClass* pClass;     // the class it reports
    bool visualStudio6;
  } rows[] = {
      {0, ktThemeDefault, RUNTIME_CLASS(CKTDefaultTheme), false},
      {1, ktThemeOffice, RUNTIME_CLASS(CKTOfficeTheme), false},
      {2, ktThemeOffice2003, RUNTIME_CLASS(CKTOffice2003Theme), false},
      {8, ktThemeDefault, RUNTIME_CLASS(CKTDefaultTheme), true},  // reports the default theme's class
      {3, ktThemeNativeXP, RUNTIME_CLASS(CKTNativeXPTheme), false},
      {4, ktThemeWhidbey, RUNTIME_CLASS(CKTWhidbeyTheme), false},
      {7, ktThemeVisualStudio2008, RUNTIME_CLASS(CKTWhidbeyTheme), false},     // reports the Whidbey theme's
      {9, ktThemeVisualStudio2010, RUNTIME_CLASS(CKTOffice2003Theme), false},  // reports the Office 2003 theme's
      {5, ktThemeOffice2007, RUNTIME_CLASS(CKTOffice2007Theme), false},
      {42, ktThemeDefault, RUNTIME_CLASS(CKTDefaultTheme), false},
      {-3, ktThemeDefault, RUNTIME_CLASS(CKTDefaultTheme), false},
  };
  for (const Row& r : rows) {
    CKTPaintManager* p = CKTPaintManager::CreateTheme(r.id);
    EXPECT_EQ(p->GetCurrentTheme(), r.id) << r.id;
    EXPECT_EQ(p->GetBaseTheme(), r.base) << r.id;
    EXPECT_EQ(p->GetRuntimeClass(), r.pClass) << r.id;
    // The runtime class cannot tell id 8 from the default theme, since both report
    // CKTDefaultTheme, so the C++ type is tested instead.
    EXPECT_EQ(dynamic_cast<CKTVisualStudio6Theme*>(p) != nullptr, r.visualStudio6) << r.id;
    // The caller owns the reference CreateTheme returns and gives it back before the next row.
    p->InternalRelease();
  }
  // The Office 2003 theme is an Office theme.
  CKTPaintManager* p2003 = CKTPaintManager::CreateTheme(ktThemeOffice2003);
  EXPECT_TRUE(p2003->IsKindOf(RUNTIME_CLASS(CKTOfficeTheme)));
  p2003->InternalRelease();

  CKTPaintManager::SetTheme(42);
  EXPECT_EQ(CKTPaintManager::GetCurrent()->GetCurrentTheme(), 42);
  CKTPaintManager* pCustom = new CKTDefaultTheme;
  // The paint manager takes over the new object: the test does not release pCustom itself. The
  // object also gets the id ktThemeCustom.
  CKTPaintManager::SetCustomTheme(pCustom);
  EXPECT_EQ(CKTPaintManager::GetCurrent(), pCustom);
  EXPECT_EQ(pCustom->GetCurrentTheme(), ktThemeCustom);
  EXPECT_GT(pCustom->GetTextHeight(), 0);  // its metrics were refreshed

  // The exit handler lets the current one go.
  KTEXITHANDLER pfnExit = KTGetExitSlotHandler(KTExitPaintManager);
  ASSERT_NE(pfnExit, nullptr);
  pfnExit();
  // GetCurrent would make a new default theme here and hide the release.
  EXPECT_EQ(CKTPaintManager::GetCurrentIfAny(), nullptr);
}

TEST_F(PaintManager, HeightsAndIconSizesFollowTheTextHeight) {
  CKTDefaultTheme probe;
  // The control height is at least 22 and then follows the text, 30 giving 30. Without an edit
  // height the split drop-down is twice the text height less 11, so 22 gives 33 and 30 gives 49,
  // with 27 as the least. An edit height of 20 brings it to 19 at a text height of 18.
  struct Row {
    int textHeight;
    int editHeight;
    int controlHeight;
    int splitDropDown;
  } rows[] = {
      {12, 0, 22, 27}, {19, 0, 22, 27}, {21, 0, 22, 31}, {22, 0, 22, 33}, {30, 0, 30, 49}, {18, 20, 22, 19},
  };
  for (const Row& r : rows) {
    // The text height comes out 6 above the font's, so a row of 12 needs a font of -6.
    LOGFONT lf = TestFont(-(r.textHeight - 6));
    probe.SetCommandBarsFont(&lf, FALSE);
    probe.SetEditHeight(r.editHeight);
    ASSERT_EQ(probe.GetTextHeight(), r.textHeight);
    EXPECT_EQ(probe.GetControlHeight(), r.controlHeight) << r.textHeight;
    EXPECT_EQ(probe.GetSplitDropDownHeight(), r.splitDropDown) << r.textHeight;
  }

  // Automatic icon sizes: multiples of 8 by the control height less 4.
  probe.SetEditHeight(0);
  // The 22 row below expects these same sizes, so it is the 40 row that shows the automatic flag
  // at work.
  EXPECT_EQ(probe.GetAutoIconSize(FALSE), CSize(16, 16));
  EXPECT_EQ(probe.GetAutoIconSize(TRUE), CSize(32, 32));
  probe.m_bAutomaticIconSize = TRUE;
  // For 22, 18 rounds down to 16, and the large size doubles before rounding: 36 becomes 32. For
  // 40, 36 becomes 32 and the large size is 72; doubling the rounded 32 would give 64.
  struct IconRow {
    int controlHeight;
    CSize small, large;
  } icons[] = {{22, CSize(16, 16), CSize(32, 32)}, {40, CSize(32, 32), CSize(72, 72)}};
  for (const IconRow& r : icons) {
    LOGFONT lf = TestFont(-(r.controlHeight - 6));
    probe.SetCommandBarsFont(&lf, FALSE);
    ASSERT_EQ(probe.GetControlHeight(), r.controlHeight);
    EXPECT_EQ(probe.GetAutoIconSize(FALSE), r.small) << r.controlHeight;
    EXPECT_EQ(probe.GetAutoIconSize(TRUE), r.large) << r.controlHeight;
  }
}

TEST_F(PaintManager, TheCommandBarFontTakesTheMenuFontOrTheFontHeightSetting) {
  // A setting of 0 keeps the menu font's height, except that -9 is raised to -11. The other
  // settings give a positive height, which Windows reads as the cell height, where a negative one
  // is the character height.
  struct Row {
    LONG menuHeight;
    int setting;
    LONG height;
  } rows[] = {
      {-12, 0, -12}, {-9, 0, -11},  {-11, 0, -11}, {14, 0, 14},
      {-12, 10, 13}, {-12, 12, 13}, {-12, 13, 16}, {-12, 16, 20},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CKTPaintManager::GetCommandBarFontHeight(r.menuHeight, r.setting), r.height)
        << r.menuHeight << " " << r.setting;

  // The system's menu font is "宋体" at -12; a setting replaces its height.
  CKTDefaultTheme system;
  system.RefreshMetrics();
  LOGFONT lf{};
  system.GetRegularFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "宋体");  // "Tahoma" is not installed
  EXPECT_FALSE(FontExists("Tahoma"));
  // Row is reused for its setting and height; the menuHeight of 0 is not read in this loop.
  for (const Row& r : {Row{0, 10, 13}, Row{0, 16, 20}}) {
    system.SetFontHeight(r.setting);
    system.GetRegularFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, r.height) << r.setting;
    system.GetRegularBoldFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    system.GetVerticalFont()->GetLogFont(&lf);
    // Angles are in tenths of a degree, counter-clockwise, so 2700 runs the line of text
    // downwards.
    EXPECT_EQ(lf.lfEscapement, 2700);
    EXPECT_EQ(lf.lfOrientation, 900);
  }
}

TEST_F(PaintManager, WithTheSystemFontOffARefreshKeepsTheCommandBarFonts) {
  // The fixture's theme draws in the test face with the system font off.
  EXPECT_FALSE(theme->IsUseSystemFont());
  theme->SetFontHeight(16);  // refreshes
  LOGFONT lf{};
  theme->GetRegularFont()->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "TamsTest");
  // With the system font on, a setting of 16 gives 20, as in the test above; the unchanged height
  // shows that the setting was passed over.
  EXPECT_EQ(lf.lfHeight, -kFontHeight);
  EXPECT_EQ(theme->GetTextHeight(), kTextHeight);
  // The auxiliary fonts are made all the same.
  for (CFont* pFont : {theme->GetSmallCaptionFont(), theme->GetIconFont(), theme->GetIconBoldFont(),
                       theme->GetStatusFont()})
    EXPECT_NE(pFont->GetSafeHandle(), nullptr);
  theme->GetIconBoldFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

TEST_F(PaintManager, ControlsAndBarsTakeTheirFontByOrientationAndDefaultItem) {
  ThemeBar* pTop = MakeBar(ktBarTypeNormal, ktBarTop);
  ThemeBar* pLeft = MakeBar(ktBarTypeNormal, ktBarLeft);
  CKTControl* pTopButton = AddControl(pTop, ktControlButton, 100, "A");
  CKTControl* pLeftButton = AddControl(pLeft, ktControlButton, 100, "A");
  EXPECT_EQ(theme->GetControlTextOrientation(pTopButton), ktTextHorizontal);
  EXPECT_EQ(theme->GetControlTextOrientation(pLeftButton), ktTextVertical);
  // Fonts are compared by pointer, so the getters must hand out the theme's own objects and not
  // equal copies.
  EXPECT_EQ(theme->GetControlFont(pTopButton), theme->GetRegularFont());
  EXPECT_EQ(theme->GetControlFont(pLeftButton), theme->GetVerticalFont());
  pTopButton->SetDefaultItem(TRUE);
  pLeftButton->SetDefaultItem(TRUE);
  EXPECT_EQ(theme->GetControlFont(pTopButton), theme->GetRegularBoldFont());
  EXPECT_EQ(theme->GetControlFont(pLeftButton), theme->GetVerticalBoldFont());
  // The bar's font stays regular although its button is now the default item.
  EXPECT_EQ(theme->GetCommandBarFont(pTop), theme->GetRegularFont());
  EXPECT_EQ(theme->GetCommandBarFont(pLeft), theme->GetVerticalFont());
  // A bar's own orientation wins.
  pLeft->SetTextOrientation(ktTextHorizontal);
  EXPECT_EQ(theme->GetControlTextOrientation(pLeftButton), ktTextHorizontal);
  EXPECT_EQ(theme->GetCommandBarFont(pLeft), theme->GetRegularFont());
  pTop->SetTextOrientation(ktTextVertical);
  EXPECT_EQ(theme->GetCommandBarFont(pTop), theme->GetVerticalFont());
  // Given null, the static getter falls back to the stock GUI font. Handles are compared because
  // GetStockObject returns a handle and not a CFont.
  EXPECT_EQ(CKTPaintManager::GetRegularFont(nullptr)->GetSafeHandle(), ::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace
}  // namespace themetest
