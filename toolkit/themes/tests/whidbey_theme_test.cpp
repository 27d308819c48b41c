// The colour sets of the Whidbey and Visual Studio themes by colour scheme
// and system version, the factory's new themes and their run-time classes.
#include "toolkit/themes/whidbey_theme.h"

#include "platform/gdi/surface.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/themes/native_xp_theme.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {
namespace {

// Expected blends go through the colour manager's own function, so they carry its rounding. The
// tests therefore pin which colours are mixed and at what ratio, not the arithmetic of mixing.
COLORREF Blend(COLORREF a, COLORREF b, int r) { return CKTColorManager::BlendColors(a, b, r); }

// An expected gradient. The tables below fill it by position, as in {start, end, factor}, so the
// order of the fields matters.
struct G {
  COLORREF start, end;
  float factor;
};

// The three checks are non-fatal, so one wrong gradient reports each differing part. The name is
// the only thing that tells table rows apart in the output, which is why callers put the scheme
// number in it.
void ExpectGradient(const CKTPaintManagerColorGradient& g, const G& want, const std::string& name) {
  EXPECT_EQ(static_cast<COLORREF>(g.clrStart), want.start) << name;
  EXPECT_EQ(static_cast<COLORREF>(g.clrEnd), want.end) << name;
  EXPECT_FLOAT_EQ(g.fFactor, want.factor) << name;
}

// A flat fill is stored as a gradient whose two ends are equal. The factor is still compared:
// Plain(RGB(204, 199, 186)) matches only if both ends are that colour and the factor is 0.5.
G Plain(COLORREF c) { return {c, c, 0.5f}; }

// Runs each check on a theme freshly made under a chosen colour scheme. The scheme lives in the
// colour manager, outside the fixture, so it has to be put back after each test.
class SchemeThemes : public ThemeFixture {
 protected:
  void TearDown() override {
    // A scheme left selected here would still be in force when the next test's SetUp makes its
    // default theme.
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeAuto);
    ThemeFixture::TearDown();
  }
  // Makes the theme under a colour scheme (the colour manager's).
  template <class T>
  T* Under(int nTheme, int nScheme) {
    // The scheme must be chosen before the theme is made, because MakeTheme refreshes the metrics
    // and the colours are taken from the scheme then. SetTheme drops the fixture's reference to
    // the previous theme, so a pointer returned by an earlier call must not be used after a later
    // one. The cast is unchecked: nTheme has to be the id of class T.
    GetColorManager()->SetSystemTheme(nScheme);
    SetTheme(MakeTheme(nTheme));
    return static_cast<T*>(theme);
  }
};

// The classes behind the ids (the factory's table is in the paint
// manager's tests).
TEST_F(SchemeThemes, TheVisualStudioThemesDeriveAsTheyAre) {
  // These themes are not given to the fixture, so the test releases the factory's reference
  // itself. The dynamic casts check what the static casts in Under take for granted.
  CKTPaintManager* p = CKTPaintManager::CreateTheme(ktThemeVisualStudio2008);
  EXPECT_NE(dynamic_cast<CKTVisualStudio2008Theme*>(p), nullptr);
  p->InternalRelease();
  p = CKTPaintManager::CreateTheme(ktThemeVisualStudio2010);
  EXPECT_NE(dynamic_cast<CKTVisualStudio2010Theme*>(p), nullptr);
  // The 2010 theme is not a Whidbey theme, so it takes no colours from that class, while the 2008
  // silver set further down is expected to show Whidbey's toolbar.
  EXPECT_EQ(dynamic_cast<CKTWhidbeyTheme*>(p), nullptr);
  p->InternalRelease();
}

// Without a scheme (the pinned system) the Whidbey theme keeps the Office
// 2003 neutral set with flat highlights; only the expand button differs.
TEST_F(SchemeThemes, WhidbeyWithoutSchemeKeepsTheNeutralSet) {
  CKTWhidbeyTheme* t = Under<CKTWhidbeyTheme>(ktThemeWhidbey, CKTColorManager::ThemeNone);
  EXPECT_EQ(GetColorManager()->GetCurrentSystemTheme(), 0);
  EXPECT_EQ(t->GetCurrentSystemTheme(), 0);  // the Luna selection is 0
  EXPECT_FALSE(t->m_bLunaColors);
  EXPECT_TRUE(t->m_bSingleLineSeparators);
  // The expectations are built from the live palette instead of fixed numbers, because the neutral
  // set follows the system colours.
  const COLORREF p5 = Palette(5), p15 = Palette(15), p16 = Palette(16);
  ExpectGradient(t->m_toolBarGradient, {Blend(p15, p5, 205), p15, 0.5f}, "toolbar");
  // The dock bar is the toolbar's gradient with its ends exchanged: the toolbar runs from the
  // blend to entry 15, the dock bar from entry 15 to the blend.
  ExpectGradient(t->m_dockBarGradient, {p15, Blend(p15, p5, 205), 0.5f}, "dock bar");
  ExpectGradient(t->m_expandButtonGradient, {Blend(p5, p15, 550), p16, 0.5f}, "expand button");
  ExpectGradient(t->m_iconColumnGradient, {Blend(p15, p5, 205), p15, 0.5f}, "icon column");
  // Equality with the colour manager's own entry shows that the theme puts no highlight colour of
  // its own over it. Under scheme 2 the same entry becomes RGB(182, 198, 141).
  EXPECT_EQ(Palette(31), GetColorManager()->GetColor(31));
  EXPECT_NE(t->m_expandGlyphImages.GetSafeHandle(), nullptr);
  EXPECT_EQ(t->m_expandGlyphImages.GetImageCount(), 1);
}

TEST_F(SchemeThemes, WhidbeyExpandButtonIsPlainFaceOnALowColourScreen) {
  // The depth has to be 8 while the theme is made, since that is when its gradients are worked
  // out. It is set to 0 again before the check, which reads stored values, so a failure there
  // cannot leave the low depth behind for other tests.
  platform::SetScreenColorDepth(8);
  CKTWhidbeyTheme* t = Under<CKTWhidbeyTheme>(ktThemeWhidbey, CKTColorManager::ThemeNone);
  platform::SetScreenColorDepth(0);
  ExpectGradient(t->m_expandButtonGradient, Plain(Palette(15)), "expand button");
}

// Pins the fixed colours of schemes 1 to 3, then the palette entries of 2 and 3. Schemes 1 and 2
// share most gradients and differ in the end of the expand button, RGB(152, 152, 126) against
// RGB(176, 172, 158), and in the disabled icon pair, so a mix-up of the two shows only there and
// in the palette.
TEST_F(SchemeThemes, WhidbeySchemeSets) {
  struct Row {
    // Rows are filled by position, so a new member needs a value at the same place in each row.
    int scheme;
    G toolBar, expandButton, dockBar, expandedColumn, expandGlyph, disabled;
    COLORREF shadow;
  } rows[] = {
      {1,
       {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
       {RGB(238, 237, 234), RGB(152, 152, 126), 0.75f},
       {RGB(229, 229, 215), RGB(244, 241, 231), 0.5f},
       Plain(RGB(204, 199, 186)),
       {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
       {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f},
       RGB(163, 163, 124)},
      {2,
       {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
       {RGB(238, 237, 234), RGB(176, 172, 158), 0.75f},
       {RGB(229, 229, 215), RGB(244, 241, 231), 0.5f},
       Plain(RGB(204, 199, 186)),
       {RGB(250, 249, 245), RGB(192, 192, 168), 0.75f},
       {RGB(236, 233, 216), RGB(172, 168, 153), 0.5f},
       RGB(163, 163, 124)},
      {3,
       {RGB(243, 244, 250), RGB(153, 151, 181), 0.75f},
       {RGB(179, 178, 200), RGB(118, 116, 146), 0.75f},
       {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f},
       {RGB(215, 215, 226), RGB(133, 131, 162), 0.5f},
       {RGB(232, 232, 241), RGB(176, 174, 197), 0.5f},
       {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f},
       RGB(124, 124, 148)},
  };
  for (const Row& r : rows) {
    CKTWhidbeyTheme* t = Under<CKTWhidbeyTheme>(ktThemeWhidbey, r.scheme);
    const std::string s = "scheme " + std::to_string(r.scheme) + " ";
    EXPECT_FALSE(t->m_bLunaColors) << s;
    ExpectGradient(t->m_toolBarGradient, r.toolBar, s + "toolbar");
    ExpectGradient(t->m_expandButtonGradient, r.expandButton, s + "expand button");
    ExpectGradient(t->m_dockBarGradient, r.dockBar, s + "dock bar");
    ExpectGradient(t->m_expandedColumnGradient, r.expandedColumn, s + "expanded column");
    ExpectGradient(t->m_expandGlyphGradient, r.expandGlyph, s + "expand glyph");
    ExpectGradient(t->m_clrDisabledIconPair, r.disabled, s + "disabled icons");
    // The icon column has no field in the table: it is compared with the row's toolbar gradient,
    // factor included.
    ExpectGradient(t->m_iconColumnGradient, r.toolBar, s + "icon column copies the toolbar");
    EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), r.shadow) << s;
  }
  // Olive's palette entries; a custom colour still wins.
  Under<CKTWhidbeyTheme>(ktThemeWhidbey, 2);
  EXPECT_EQ(Palette(31), RGB(182, 198, 141));
  EXPECT_EQ(Palette(36), RGB(182, 198, 141));
  EXPECT_EQ(Palette(33), RGB(147, 160, 112));
  EXPECT_EQ(Palette(47), RGB(255, 255, 255));
  // The refresh works the palette out again, which would bring back the scheme's RGB(147, 160,
  // 112) if the custom colour did not take precedence. The colour belongs to this theme object:
  // the silver theme made next is expected to have RGB(254, 128, 62) at the same entry.
  theme->SetCustomColor(33, RGB(1, 2, 3));
  theme->RefreshMetrics();
  EXPECT_EQ(Palette(33), RGB(1, 2, 3));
  // Silver's palette entries and the other values.
  CKTWhidbeyTheme* t = Under<CKTWhidbeyTheme>(ktThemeWhidbey, 3);
  const struct {
    int index;
    COLORREF clr;
  } silver[] = {{30, RGB(219, 218, 228)}, {31, RGB(255, 238, 194)}, {32, RGB(75, 75, 111)},
                {37, RGB(75, 75, 111)},   {50, RGB(75, 75, 111)},   {33, RGB(254, 128, 62)},
                {36, RGB(255, 192, 111)}, {38, RGB(84, 84, 117)},   {39, RGB(110, 109, 143)},
                {47, RGB(0, 0, 0)},       {35, RGB(141, 141, 141)}, {60, RGB(141, 141, 141)},
                {61, RGB(122, 121, 153)}};
  for (const auto& e : silver) EXPECT_EQ(Palette(e.index), e.clr) << "palette " << e.index;
  EXPECT_EQ(static_cast<COLORREF>(t->m_tearOffColor), RGB(192, 192, 211));
  // The caption field is resolved through GetPaletteColor rather than cast, so the check holds
  // whether it stores an index or an RGB value. The result is the same colour as entry 61 above.
  EXPECT_EQ(theme->GetPaletteColor(t->m_clrFloatingCaption), RGB(122, 121, 153));
}

// Royale and aero leave the Whidbey theme neutral, as no scheme does.
TEST_F(SchemeThemes, WhidbeyRoyaleAndAeroStayNeutral) {
  for (int nScheme : {4, 5}) {
    CKTWhidbeyTheme* t = Under<CKTWhidbeyTheme>(ktThemeWhidbey, nScheme);
    // The entries are read inside the loop because they belong to the theme just made. The
    // formulas are the ones from the test without a scheme.
    const COLORREF p5 = Palette(5), p15 = Palette(15);
    EXPECT_FALSE(t->m_bLunaColors) << nScheme;
    ExpectGradient(t->m_toolBarGradient, {Blend(p15, p5, 205), p15, 0.5f}, "toolbar");
    ExpectGradient(t->m_expandButtonGradient, {Blend(p5, p15, 550), Palette(16), 0.5f}, "expand button");
  }
}

// With no scheme the highlight is flat and comes from entries 13 and 14, the Win32 indices of the
// highlight and its text. The icon column blends the same two entries as Whidbey's but at 40
// instead of 205.
TEST_F(SchemeThemes, VisualStudio2008WithoutSchemeUsesTheSystemHighlight) {
  auto* t = Under<CKTVisualStudio2008Theme>(ktThemeVisualStudio2008, CKTColorManager::ThemeNone);
  EXPECT_FALSE(t->m_bLunaColors);
  EXPECT_EQ(theme->GetPopupTextGap(), 10);
  EXPECT_EQ(theme->GetShadowOptions(), 1);
  ExpectGradient(t->m_menuHighlightGradient, Plain(Palette(13)), "menu highlight");
  EXPECT_EQ(static_cast<COLORREF>(t->m_menuHighlightBorderColor), Palette(13));
  EXPECT_EQ(static_cast<COLORREF>(t->m_menuHighlightTextColor), Palette(14));
  ExpectGradient(t->m_iconColumnGradient, {Blend(Palette(15), Palette(5), 40), Palette(15), 0.5f},
                 "icon column");
}

TEST_F(SchemeThemes, VisualStudio2008SchemeSets) {
  // Schemes 1 and 4 are expected to give identical rows, although Whidbey treats 4 as neutral.
  // Scheme 5 is the one row that turns m_bLunaColors on.
  struct Row {
    int scheme;
    G highlight;
    COLORREF border;
    G iconColumn;
    BOOL luna;
  } rows[] = {
      {1,
       {RGB(239, 243, 250), RGB(193, 210, 238), 0.5f},
       RGB(152, 181, 226),
       Plain(RGB(241, 241, 241)),
       FALSE},
      {4,
       {RGB(239, 243, 250), RGB(193, 210, 238), 0.5f},
       RGB(152, 181, 226),
       Plain(RGB(241, 241, 241)),
       FALSE},
      {2,
       {RGB(239, 242, 227), RGB(194, 207, 158), 0.5f},
       RGB(147, 160, 112),
       {RGB(247, 246, 239), RGB(233, 230, 214), 0.5f},
       FALSE},
      {3,
       {RGB(255, 246, 204), RGB(255, 194, 115), 0.5f},
       RGB(255, 192, 111),
       {RGB(232, 233, 242), RGB(193, 193, 211), 0.5f},
       FALSE},
      {5,
       {RGB(241, 248, 251), RGB(186, 228, 246), 0.5f},
       RGB(150, 217, 249),
       {RGB(244, 247, 252), RGB(212, 216, 230), 0.5f},
       TRUE},
  };
  for (const Row& r : rows) {
    auto* t = Under<CKTVisualStudio2008Theme>(ktThemeVisualStudio2008, r.scheme);
    const std::string s = "scheme " + std::to_string(r.scheme) + " ";
    ExpectGradient(t->m_menuHighlightGradient, r.highlight, s + "menu highlight");
    EXPECT_EQ(static_cast<COLORREF>(t->m_menuHighlightBorderColor), r.border) << s;
    // The text is black under each of these schemes, unlike the case without a scheme, where it
    // follows palette entry 14.
    EXPECT_EQ(static_cast<COLORREF>(t->m_menuHighlightTextColor), RGB(0, 0, 0)) << s;
    ExpectGradient(t->m_iconColumnGradient, r.iconColumn, s + "icon column");
    EXPECT_EQ(t->m_bLunaColors, r.luna) << s;
  }
  // Blue and royale: the expanded column and the label face.
  auto* t = Under<CKTVisualStudio2008Theme>(ktThemeVisualStudio2008, 4);
  ExpectGradient(t->m_expandedColumnGradient, Plain(RGB(215, 227, 234)), "expanded column");
  EXPECT_EQ(Palette(56), RGB(221, 231, 238));
  // Silver: the separator and the popped gradient; the Whidbey silver set
  // underneath.
  t = Under<CKTVisualStudio2008Theme>(ktThemeVisualStudio2008, 3);
  EXPECT_EQ(Palette(39), RGB(110, 109, 143));
  ExpectGradient(t->m_poppedGradient, {RGB(232, 233, 241), RGB(192, 191, 209), 0.5f}, "popped");
  // This is the toolbar gradient of Whidbey's row for scheme 3, factor 0.75 included. It guards
  // against the 2008 theme replacing more of the base set than it means to.
  ExpectGradient(t->m_toolBarGradient, {RGB(243, 244, 250), RGB(153, 151, 181), 0.75f}, "silver toolbar");
}

// Whidbey stays neutral under scheme 5, so a value the 2008 theme failed to set would show up here
// as a system colour or a blend. Checked and hot share one gradient, while pushed has its own.
TEST_F(SchemeThemes, VisualStudio2008AeroTurnsOnItsGradientHighlights) {
  auto* t = Under<CKTVisualStudio2008Theme>(ktThemeVisualStudio2008, 5);
  EXPECT_TRUE(t->m_bLunaColors);
  ExpectGradient(t->m_dockBarGradient, {RGB(233, 236, 250), RGB(244, 247, 252), 0.5f}, "dock bar");
  ExpectGradient(t->m_toolBarGradient, {RGB(250, 250, 253), RGB(196, 203, 219), 0.75f}, "toolbar");
  ExpectGradient(t->m_poppedGradient, {RGB(255, 255, 255), RGB(118, 184, 219), 0.5f}, "popped");
  ExpectGradient(t->m_expandButtonGradient, {RGB(195, 202, 218), RGB(233, 236, 250), 0.75f}, "expand button");
  ExpectGradient(t->m_clrDisabledIconPair, {RGB(244, 247, 252), RGB(113, 124, 152), 0.5f}, "disabled icons");
  ExpectGradient(t->m_checkedGradient, {RGB(237, 248, 253), RGB(129, 192, 224), 0.5f}, "checked");
  ExpectGradient(t->m_hotGradient, {RGB(237, 248, 253), RGB(129, 192, 224), 0.5f}, "hot");
  ExpectGradient(t->m_pushedGradient, {RGB(228, 245, 252), RGB(124, 177, 204), 0.5f}, "pushed");
  EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), RGB(181, 190, 206));
  EXPECT_EQ(theme->GetPaletteColor(t->m_clrFloatingCaption), RGB(128, 128, 128));
  EXPECT_EQ(static_cast<COLORREF>(t->m_paneBorderColor), RGB(160, 160, 180));
  // The shadow colour is read from the theme's shadow manager, not from a field of the theme, so
  // this also shows that the theme passes its choice on.
  EXPECT_EQ(theme->GetShadowManager()->GetShadowColor(), RGB(0, 0, 0));
  const struct {
    int index;
    COLORREF clr;
  } entries[] = {{53, RGB(240, 240, 240)}, {38, RGB(160, 160, 180)}, {39, RGB(160, 160, 180)},
                 {40, RGB(128, 128, 128)}, {41, RGB(240, 240, 240)}, {43, RGB(160, 160, 160)},
                 {31, RGB(182, 228, 247)}, {32, RGB(41, 153, 255)},  {50, RGB(41, 153, 255)},
                 {37, RGB(48, 127, 177)},  {33, RGB(206, 237, 250)}, {36, RGB(206, 237, 250)},
                 {30, RGB(233, 236, 250)}, {47, RGB(0, 0, 0)}};
  for (const auto& e : entries) EXPECT_EQ(Palette(e.index), e.clr) << "palette " << e.index;
}

// The Visual Studio 2010 set is the same under every scheme; the system
// version picks the pre-Vista variant and the gradient highlights.
class VisualStudio2010Colours : public SchemeThemes {
 protected:
  // GetSystemVersion returns a pointer to shared data that a test may overwrite, so a copy of the
  // whole structure is taken before the test body runs.
  void SetUp() override {
    SchemeThemes::SetUp();
    saved = *GetSystemVersion();
  }
  // The version is written back before the base teardown, so later tests find the system they
  // expect.
  void TearDown() override {
    *GetSystemVersion() = saved;
    SchemeThemes::TearDown();
  }
  CKTSystemVersion saved;
};

TEST_F(VisualStudio2010Colours, FixedSetBeforeVistaUnderEveryScheme) {
  // The numbers below belong to the variant before Vista. On a later version nearly the whole
  // first block would mismatch, so the test stops here with the real cause.
  ASSERT_FALSE(GetSystemVersion()->IsVistaOrLater());
  // Scheme is the one thing that varies, and the expectations inside the loop stay the same, so a
  // colour that starts to follow the scheme fails with its number in the message.
  for (int nScheme : {0, 1, 2, 3, 4, 5}) {
    auto* t = Under<CKTVisualStudio2010Theme>(ktThemeVisualStudio2010, nScheme);
    const std::string s = "scheme " + std::to_string(nScheme) + " ";
    EXPECT_FALSE(t->m_bLunaColors) << s;
    // From here to entry 46 are the values that depend on the system version. Each has its
    // counterpart in the Vista test below.
    ExpectGradient(t->m_dockBarGradient, Plain(RGB(173, 186, 206)), s + "dock bar");
    ExpectGradient(t->m_toolBarGradient, Plain(RGB(189, 199, 222)), s + "toolbar");
    EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), RGB(206, 211, 231)) << s;
    EXPECT_EQ(static_cast<COLORREF>(t->m_popupSeparatorColor), RGB(189, 195, 206)) << s;
    EXPECT_EQ(Palette(41), RGB(239, 239, 239)) << s;
    EXPECT_EQ(Palette(43), RGB(156, 166, 181)) << s;
    EXPECT_EQ(Palette(38), RGB(99, 113, 140)) << s;
    EXPECT_EQ(Palette(39), RGB(132, 146, 165)) << s;
    EXPECT_EQ(Palette(46), RGB(24, 40, 57)) << s;
    // The values both variants share.
    ExpectGradient(t->m_poppedGradient, Plain(RGB(233, 236, 238)), s + "popped");
    ExpectGradient(t->m_expandButtonGradient, Plain(RGB(213, 220, 232)), s + "expand button");
    ExpectGradient(t->m_expandedColumnGradient, {RGB(203, 221, 246), RGB(121, 161, 220), 0.5f}, s + "column");
    ExpectGradient(t->m_expandGlyphGradient, {RGB(227, 239, 254), RGB(129, 169, 226), 0.5f}, s + "glyph");
    ExpectGradient(t->m_iconColumnGradient, Plain(RGB(233, 236, 238)), s + "icon column");
    ExpectGradient(t->m_clrDisabledIconPair, {RGB(221, 227, 235), RGB(95, 100, 108), 0.5f}, s + "disabled");
    ExpectGradient(t->m_checkedGradient, {RGB(255, 251, 241), RGB(255, 238, 190), 0.5f}, s + "checked");
    ExpectGradient(t->m_pushedGradient, Plain(RGB(255, 232, 166)), s + "pushed");
    ExpectGradient(t->m_hotGradient, {RGB(255, 252, 242), RGB(255, 236, 181), 0.5f}, s + "hot");
    EXPECT_EQ(static_cast<COLORREF>(t->m_tearOffColor), RGB(169, 199, 240)) << s;
    EXPECT_EQ(static_cast<COLORREF>(t->m_paneBorderColor), RGB(41, 57, 85)) << s;
    EXPECT_EQ(theme->m_clrStatusText, RGB(255, 255, 255)) << s;
    EXPECT_EQ(theme->GetPaletteColor(t->m_clrFloatingCaption), RGB(72, 92, 127)) << s;
    EXPECT_EQ(Palette(61), RGB(72, 92, 127)) << s;
    // Entry 55 has no fixed number: it is compared with the end of the colour manager's bar
    // background gradient, read under the scheme in force.
    EXPECT_EQ(Palette(55),
              static_cast<COLORREF>(GetColorManager()->Gradient(KTGradientBarBackground).clrEnd));
    // Entries that carry the same colour are listed separately, because each index is looked up on
    // its own: 35, 40, 58 and 60 are all RGB(128, 128, 128).
    const struct {
      int index;
      COLORREF clr;
    } entries[] = {{53, RGB(133, 145, 162)}, {51, RGB(156, 170, 193)}, {52, RGB(96, 114, 140)},
                   {12, RGB(47, 65, 95)},    {56, RGB(233, 236, 238)}, {40, RGB(128, 128, 128)},
                   {31, RGB(255, 243, 206)}, {32, RGB(231, 195, 99)},  {50, RGB(229, 195, 101)},
                   {37, RGB(229, 195, 101)}, {33, RGB(255, 235, 165)}, {36, RGB(255, 239, 189)},
                   {30, RGB(188, 199, 216)}, {47, RGB(0, 0, 0)},       {58, RGB(128, 128, 128)},
                   {60, RGB(128, 128, 128)}, {35, RGB(128, 128, 128)}};
    for (const auto& e : entries) EXPECT_EQ(Palette(e.index), e.clr) << s << "palette " << e.index;
  }
  // These checks stand outside the loop, so they look at the last theme made, the one under scheme
  // 5.
  EXPECT_EQ(theme->GetPopupTextGap(), 10);
  EXPECT_EQ(theme->GetShadowOptions(), 1);
  EXPECT_FALSE(theme->m_bStatusBarVisualStyles);
  auto* t = static_cast<CKTVisualStudio2010Theme*>(theme);
  EXPECT_TRUE(t->m_bPlainGrippers);
  EXPECT_TRUE(t->m_bSingleLineSeparators);
  EXPECT_EQ(t->m_nSeparatorInset, 2);
}

TEST_F(VisualStudio2010Colours, VistaTurnsOnTheGradientHighlights) {
  // Version 6.0 is Vista. It must be set before the theme is made, because the variant is picked
  // while its colours are worked out; changing it afterwards would leave this theme as it was.
  GetSystemVersion()->dwMajorVersion = 6;
  GetSystemVersion()->dwMinorVersion = 0;
  auto* t = Under<CKTVisualStudio2010Theme>(ktThemeVisualStudio2010, CKTColorManager::ThemeNone);
  EXPECT_TRUE(t->m_bLunaColors);
  // Only values that differ between the variants are repeated here, some by very little: the
  // toolbar is RGB(188, 199, 216) here and RGB(189, 199, 222) before Vista. The shared values are
  // not checked again under this version.
  ExpectGradient(t->m_dockBarGradient, Plain(RGB(156, 170, 193)), "dock bar");
  ExpectGradient(t->m_toolBarGradient, Plain(RGB(188, 199, 216)), "toolbar");
  EXPECT_EQ(static_cast<COLORREF>(t->m_toolBarShadowColor), RGB(201, 210, 225));
  EXPECT_EQ(static_cast<COLORREF>(t->m_popupSeparatorColor), RGB(190, 195, 203));
  EXPECT_EQ(Palette(41), RGB(221, 226, 232));
  EXPECT_EQ(Palette(43), RGB(155, 167, 183));
  EXPECT_EQ(Palette(38), RGB(97, 115, 140));
  EXPECT_EQ(Palette(39), RGB(133, 145, 162));
  EXPECT_EQ(Palette(46), RGB(28, 42, 63));
}

}  // namespace
}  // namespace themetest
