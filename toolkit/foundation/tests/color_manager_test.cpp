// The colour manager's table against values worked out from the refresh's
// formulas by hand (blends, the weighted colour distances and their
// corrections), never read back from the manager itself: the platform's
// classic scheme, a dark scheme that trips the contrast corrections, a
// 256-colour screen, a high-contrast scheme, and the visual styles told apart
// by the names a stand-in visual-styles library reports.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/kernel/replaceable.h"
#include "toolkit/foundation/color_manager.h"

namespace {

// The classic scheme as the platform reports it (COLORREF, 0x00BBGGRR).
constexpr COLORREF kFace = 0xC8D0D4;       // COLOR_3DFACE, RGB(212, 208, 200)
constexpr COLORREF kWindow = 0xFFFFFF;     // COLOR_WINDOW
constexpr COLORREF kHighlight = 0x6A240A;  // COLOR_HIGHLIGHT, RGB(10, 36, 106)
constexpr COLORREF kShadow = 0x808080;     // COLOR_3DSHADOW
constexpr COLORREF kGrayText = 0x808080;   // COLOR_GRAYTEXT

// A system-colour source that changes a few entries of the classic scheme.
struct Scheme {
  COLORREF face, window, highlight, shadow, grayText, btnText;
};
// Global because the manager takes a plain function as its colour source. Set it before
// SetSystemColorSource, which rebuilds the table from it at once.
Scheme g_scheme;

// Six entries come from g_scheme and the rest from the system, so menu text, window text and
// highlight text stay classic in the tests that use this source.
COLORREF SchemeColor(int nIndex) {
  switch (nIndex) {
    case COLOR_BTNFACE:
      return g_scheme.face;
    case COLOR_WINDOW:
      return g_scheme.window;
    case COLOR_HIGHLIGHT:
      return g_scheme.highlight;
    case COLOR_BTNSHADOW:
      return g_scheme.shadow;
    case COLOR_GRAYTEXT:
      return g_scheme.grayText;
    case COLOR_BTNTEXT:
      return g_scheme.btnText;
    default: return ::GetSysColor(nIndex);
  }
}

// how holds the formula behind the colour and is printed when a row fails.
struct Expected {
  int index;
  COLORREF color;
  const char* how;
};

struct ExpectedGradient {
  int slot;
  COLORREF start, end;
};

// The tests share the one manager that GetColorManager returns, so whatever a test sets on it has
// to be undone here or it would leak into the next.
class ColorManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CKTColorManager* m = GetColorManager();
    for (int i = 0; i < KT_COLOR_COUNT; ++i) m->SetColor(i, KT_COLOR_NONE);
    platform::SetScreenColorDepth(0);
    // Comes last because it refreshes the table, which has to happen with the overrides gone and
    // the screen depth set back.
    m->SetSystemColorSource(nullptr);
  }
  static void ExpectTable(const CKTColorManager* m, const Expected* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(m->GetColor(rows[i].index), rows[i].color)
          << "index " << rows[i].index << ": " << rows[i].how << std::hex << " got 0x"
          << m->GetColor(rows[i].index);
  }
  static void ExpectGradients(const CKTColorManager* m, const ExpectedGradient* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      // Reading an end as COLORREF gives its effective value: the custom colour if one is set,
      // otherwise the standard one.
      const CKTPaintManagerColorGradient& g = m->Gradient(rows[i].slot);
      EXPECT_EQ((COLORREF)g.clrStart, rows[i].start) << "slot " << rows[i].slot;
      EXPECT_EQ((COLORREF)g.clrEnd, rows[i].end) << "slot " << rows[i].slot;
      // Holds for the classic gradients only; the olive light band has 0.3 and is checked on its
      // own.
      EXPECT_FLOAT_EQ(g.fFactor, 0.5f) << "slot " << rows[i].slot;
    }
  }
};

TEST_F(ColorManagerTest, BlendUsesPercentBelowHundredAndPerMilleAbove) {
  // The ratio is the share of the first colour, rounded to nearest. White over black at 30 gives
  // 255 * 30 / 100 = 76.5, so 0x4D; at 165 it is per mille, 255 * 165 / 1000 = 42, so 0x2A.
  struct Case { COLORREF a, b; int ratio; COLORREF expected; } cases[] = {
      {0xFFFFFF, 0x000000, 30, 0x4D4D4D},
      {0xFFFFFF, 0x000000, 165, 0x2A2A2A},
      {0x0000FF, 0xFF0000, 50, 0x800080},
      {0x102030, 0x102030, 999, 0x102030},
      {0xFFFFFF, 0x000000, 0, 0x000000},
      {0xFFFFFF, 0x000000, 1000, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CKTColorManager::BlendColors(c.a, c.b, c.ratio), c.expected) << c.ratio;
}

TEST_F(ColorManagerTest, IndicesAboveTableAreColoursAndOverridesWin) {
  CKTColorManager* m = GetColorManager();
  // A value past the table is handed back as it stands, so callers may pass an index or a ready
  // colour; 0 is still an index.
  EXPECT_EQ(m->GetColor(63), 63u);
  EXPECT_EQ(m->GetColor(0x123456), 0x123456u);
  EXPECT_EQ(m->GetColor(0), 0u);
  EXPECT_EQ(m->GetColor(COLOR_BTNFACE), kFace);
  m->SetColor(0, 0x00FF00);
  EXPECT_EQ(m->GetColor(0), 0x00FF00u);
  // SetColors reads two parallel arrays, pairing the index with the colour at the same position.
  int idx[2] = {5, 40};
  COLORREF clr[2] = {0x111111, 0x222222};
  m->SetColors(2, idx, clr);
  EXPECT_EQ(m->GetColor(5), 0x111111u);
  EXPECT_EQ(m->GetColor(40), 0x222222u);
  // Without a visual style the luna table is empty and falls back.
  EXPECT_EQ(m->GetLunaColor(40), 0x222222u);
}

// The platform's classic scheme: no contrast correction is needed, so every
// derived shade is its blend or copy.
TEST_F(ColorManagerTest, ClassicSchemeGivesTheWorkedOutShades) {
  CKTColorManager* m = GetColorManager();
  m->RefreshColors();
  EXPECT_EQ(m->GetDetectedSystemTheme(), 0);
  // Colours are written 0x00BBGGRR while the bracketed triples are red, green, blue: 0xD1D8DB is
  // (219, 216, 209). Row 30 in red is 255 * 0.165 + 212 * 0.835 = 219. Row 48 scales the face by
  // 247 / 212, turning 208 into 242 and 200 into 233.
  static const Expected kRows[] = {
      {22, 0xD7DFE3, "face + 15 per channel: (227, 223, 215)"},
      {30, 0xD1D8DB, "blend(window, face, 165 per mille): (219, 216, 209)"},
      {31, 0xD2BDB6, "blend(highlight, window, 30%): (182, 189, 210)"},
      {32, 0x6A240A, "highlight"},
      {33, 0xB59285, "blend(highlight, window, 50%): (133, 146, 181)"},
      {34, 0x9D8D88, "c31 * 0.75 per channel: (136, 141, 157)"},
      {35, 0xA6A6A6, "blend(gray text, window, 70%)"},
      {36, 0xD8D5D4, "c30 * 50% + window * 40% + highlight * 10%: (212, 213, 216)"},
      {37, 0x6A240A, "highlight"},
      {38, 0xA0A0A0, "blend(shadow, window, 75%)"},
      {39, 0xA6A6A6, "blend(shadow, window, 70%)"},
      {40, 0x8D8D8D, "blend(shadow, window, 90%)"},
      {41, 0xF7F8F9, "blend(face, window, 143 per mille): (249, 248, 247)"},
      {42, 0xC1C8CC, "blend(face, shadow, 90%): (204, 200, 193)"},
      {43, 0x666666, "blend(btn text, shadow, 20%)"},
      {44, 0x000000, "window text"},
      {45, 0x000000, "menu text"},
      {46, 0x000000, "btn text"},
      {47, 0xFFFFFF, "highlight text"},
      {48, 0xE9F2F7, "face scaled to max 247: (247, 242, 233)"},
      {49, 0x555555, "shadow scaled to max 85"},
      {50, 0x6A240A, "highlight"},
      {51, kFace, "face"},
      {52, kShadow, "shadow"},
      {53, 0xD1D8DB, "c30"},
      {54, kShadow, "shadow (no style)"},
      {55, kFace, "face"},
      {56, kFace, "face"},
      {57, kShadow, "shadow (no tree-view border colour)"},
      {58, 0x8D8D8D, "c40"},
      {59, 0x000000, "black"},
      {60, 0x8D8D8D, "c40"},
      {61, 0x6D6D6D, "blend(btn text, shadow, 15%)"},
  };
  ExpectTable(m, kRows, std::size(kRows));
  // In the blends the ratio is again the share of the first colour: the light band starts in red
  // at 212 * 0.205 + 255 * 0.795 = 246, or 0xF6.
  static const ExpectedGradient kGradients[] = {
      {KTGradientCaption, kShadow, kShadow},
      {KTGradientBarBackground, kFace, 0xF3F5F6},  // blend(face, window, 215 per mille)
      {KTGradientDarkBand, kFace, kShadow},
      {KTGradientLightBand, 0xF4F5F6, kFace},     // blend(face, window, 205 per mille)
      {KTGradientPaleBand, 0xF7F8F9, 0xCCD3D7},   // 145 per mille, 93%
      {KTGradientMidBand, 0xE9ECEE, 0xC4CCD0},    // face-window 40%, face-shadow 95%
      {KTGradientPaleToMid, 0xF6F7F8, 0xE8EBED},  // 165 per mille, 42%
      {KTGradientAccent, 0x8CD5FF, 0x55ADFF},
      {KTGradientPressedFace, 0x4B8EFE, 0x8BCFFF},
      {KTGradientHotFace, 0xC8F2FF, 0x97D4FF},
  };
  ExpectGradients(m, kGradients, std::size(kGradients));
}

// A black face and window leave the blends too close to tell apart: the
// corrections move them out to their distances along the rays the refresh
// describes.
TEST_F(ColorManagerTest, DarkSchemeGetsItsShadesPushedApart) {
  CKTColorManager* m = GetColorManager();
  g_scheme = {0x000000, 0x000000, kHighlight, 0x404040, kGrayText, 0x000000};
  // No RefreshColors call is needed, since changing the source already rebuilds the table.
  m->SetSystemColorSource(SchemeColor);
  // Order matters between rows: 34 is taken from 31 after its correction, 0x4C * 0.75 = 0x39. In
  // row 36 the black face and window add nothing, which leaves a tenth of the highlight: 106, 36
  // and 10 become 10, 3 and 1. Row 39 would be 0x2D as a plain blend and is moved out to 0x3A.
  static const Expected kRows[] = {
      {30, 0x000000, "blend of black and black"},
      {31, 0x4C3B34, "ensure(c30, c31, 50)"},
      {32, 0xA17665, "ensure(c30, highlight, 100)"},
      {33, 0x442418, "ensure(c30, c33, 30)"},
      {34, 0x392C27, "c31 * 0.75"},
      {35, 0x5D5D5D, "ensure(c41, c35, 80)"},
      {36, 0x0A0301, "c30 * 50% + window * 40% + highlight * 10%"},
      {37, 0xAE887A, "ensure(c33, c37, 100)"},
      {38, 0x626262, "ensure(c30, c38, 85)"},
      {39, 0x3A3A3A, "ensure(c30, c39, 50)"},
      {40, 0x5D5D5D, "ensure(c30, c40, 80)"},
      {43, 0x747474, "ensure(c41, c43, 100)"},
      {44, 0xD0D0D0, "ensure(c41, window text, 180)"},
      {45, 0xDBDBDB, "ensure(c31, menu text, 180)"},
      {46, 0xD0D0D0, "ensure(c30, btn text, 180)"},
      {47, 0xFFFFFF, "highlight text, already far from c33"},
      {48, 0x232323, "black face"},
      {49, 0x7F7F7F, "black face"},
      {61, 0x747474, "ensure(c30, c61, 100)"},
      {22, 0x0F0F0F, "face + 15"},
  };
  ExpectTable(m, kRows, std::size(kRows));
}

// When the text colour is white, index 35 ends up too far from c41 and is
// pulled back toward it.
TEST_F(ColorManagerTest, ShadeTooFarFromItsBaseIsPulledBack) {
  CKTColorManager* m = GetColorManager();
  // White gray text over a black window blends to about 178 at 70%, which the limit brings down to
  // 0xA8, or 168. The highlight is black as well, so row 31 has to be pushed away from row 30.
  g_scheme = {0x000000, 0x000000, 0x000000, kShadow, 0xFFFFFF, 0x000000};
  m->SetSystemColorSource(SchemeColor);
  static const Expected kRows[] = {
      {35, 0xA8A8A8, "limit(c41, c35, 145)"},
      {31, 0x3A3A3A, "ensure(c30, c31, 50)"},
      {39, 0x5A5A5A, "blend(shadow, window, 70%), far enough already"},
  };
  ExpectTable(m, kRows, std::size(kRows));
}

// On a 256-colour screen the blends, corrections and the face-derived rows
// are skipped: the derived shades are plain copies, and the bar and light
// band gradients are flat face.
TEST_F(ColorManagerTest, LowColourScreenKeepsPlainCopiesAndFlatGradients) {
  CKTColorManager* m = GetColorManager();
  // Eight bits per pixel make 256 colours. The refresh below rebuilds the table for the new depth.
  platform::SetScreenColorDepth(8);
  ASSERT_TRUE(CKTColorManager::IsLowColor(nullptr));
  m->RefreshColors();
  static const Expected kRows[] = {
      {22, kFace, "the system's own COLOR_3DLIGHT"},
      {30, kFace, "face"},
      {31, kWindow, "window"},
      {33, kHighlight, "highlight"},
      {34, kShadow, "shadow"},
      {36, kWindow, "window"},
      {41, kWindow, "window"},
      {43, kShadow, "shadow"},
      {48, kShadow, "shadow"},
      {49, 0xFFFFFF, "highlight text"},
  };
  ExpectTable(m, kRows, std::size(kRows));
  // The pale band keeps the same blended ends as on a full-colour screen, so low colour does not
  // flatten every gradient.
  static const ExpectedGradient kGradients[] = {
      {KTGradientCaption, kShadow, kShadow},    {KTGradientBarBackground, kFace, kFace},
      {KTGradientDarkBand, kFace, kShadow},     {KTGradientLightBand, kFace, kFace},
      {KTGradientPaleBand, 0xF7F8F9, 0xCCD3D7},
  };
  ExpectGradients(m, kGradients, std::size(kGradients));
  // A memory DC keeps its own depth.
  HDC mem = ::CreateCompatibleDC(nullptr);
  // The null passed above asks about the screen, so this shows that the answer follows the DC
  // given and not the screen's setting.
  EXPECT_FALSE(CKTColorManager::IsLowColor(mem));
  ::DeleteDC(mem);
}

TEST_F(ColorManagerTest, CustomBaseColourFeedsLaterRows) {
  CKTColorManager* m = GetColorManager();
  // The override has to be in place before the refresh, because the rows built on index 30 are
  // worked out there. It survives the refresh, and those rows read it instead of the blend.
  m->SetColor(30, 0x00FF00);
  m->RefreshColors();
  EXPECT_EQ(m->GetColor(53), 0x00FF00u);
  // c30 * 50% + window * 40% + highlight * 10% with c30 = (0, 255, 0):
  // (0 + 102 + 1, 127 + 102 + 3, 0 + 102 + 10).
  EXPECT_EQ(m->GetColor(36), RGB(103, 232, 112));
}

TEST_F(ColorManagerTest, HighContrastSkipsTheBlends) {
  CKTColorManager* m = GetColorManager();
  // White face and window with black button text. Nothing else is set, so the manager has to
  // recognise high contrast from the colours alone.
  g_scheme = {0xFFFFFF, kWindow, kHighlight, kShadow, kGrayText, 0x000000};
  m->SetSystemColorSource(SchemeColor);
  EXPECT_EQ(m->GetColor(15), 0xFFFFFFu);
  // Plain system colours take the place of the mixes: 32 is button text here, where the classic
  // scheme has the highlight, and 45 is highlight text instead of menu text.
  static const Expected kRows[] = {
      {30, 0xFFFFFF, "face, no blend"},      {31, kHighlight, "highlight"}, {32, 0x000000, "btn text"},
      {36, kHighlight, "highlight, no mix"}, {38, 0x000000, "btn text"},    {43, 0x000000, "btn text"},
      {45, 0xFFFFFF, "highlight text"},      {50, kHighlight, "highlight"},
  };
  ExpectTable(m, kRows, std::size(kRows));
}

TEST_F(ColorManagerTest, DistanceArithmetic) {
  // Brackets the distance between white and black: above 400 but not above 450.
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, 0x000000, FALSE, 400));
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, 0x000000, FALSE, 450));
  // A dark first colour doubles the threshold.
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0x000000, 0x202020, FALSE, 40));
  // The third argument switches the doubling on: the same pair is further apart than 40, but not
  // further than 80.
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0x000000, 0x202020, TRUE, 40));
  // Ensuring a distance moves the second colour away far enough.
  COLORREF moved = CKTColorManager::EnsureColorDistance(0xC0C0C0, 0xC8C8C8, 50);
  // Tested with 45 where 50 was asked for, which leaves room for rounding to whole channel values;
  // the limit below is likewise tested with 36 for 35.
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0xC0C0C0, moved, TRUE, 45));
  // Limiting pulls it back toward the first.
  COLORREF limited = CKTColorManager::LimitColorDistance(0xFFFFFF, 0x000000, 35);
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, limited, TRUE, 36));
}

// ---- Visual styles, through a stand-in library --------------------------

const HMODULE kFakeTheme = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x5EE70001));
const char16_t* g_themeFile = u"";
const char16_t* g_themeScheme = u"";
BOOL g_themeActive = TRUE;
// Filled by ReplaceFunction in SetUp; the fakes need them to pass on calls that are not about the
// style library.
void* g_originalGetModuleHandle = nullptr;
void* g_originalGetProcAddress = nullptr;

BOOL WINAPI FakeIsThemeActive() { return g_themeActive; }
HRESULT WINAPI FakeCurrentThemeName(LPWSTR file, int cchFile, LPWSTR color, int cchColor, LPWSTR, int) {
  auto put = [](LPWSTR out, int cch, const char16_t* text) {
    int i = 0;
    // Stops one short of the buffer size so the terminator fits: with cch 4, "Luna" is cut to
    // "Lun".
    for (; text[i] && i < cch - 1; ++i) out[i] = text[i];
    out[i] = 0;
  };
  put(file, cchFile, g_themeFile);
  put(color, cchColor, g_themeScheme);
  return S_OK;
}

HMODULE WINAPI FakeGetModuleHandle(LPCSTR name) {
  // The name is compared without regard to case, and a null name, which asks for the program's own
  // module, goes to the real function.
  if (name && strcasecmp(name, "UXTHEME.DLL") == 0) return kFakeTheme;
  // Goes through the saved pointer because a call by name would be routed back into this fake.
  return reinterpret_cast<HMODULE(WINAPI*)(LPCSTR)>(g_originalGetModuleHandle)(name);
}

FARPROC WINAPI FakeGetProcAddress(HMODULE module, LPCSTR name) {
  // kFakeTheme is only a marker value and no loaded module, so lookups on it are answered here and
  // do not reach the real function.
  if (module == kFakeTheme) {
    if (strcmp(name, "IsThemeActive") == 0)
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeIsThemeActive));
    if (strcmp(name, "GetCurrentThemeName") == 0)
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeCurrentThemeName));
    // Any other export counts as missing from the library.
    return nullptr;
  }
  return reinterpret_cast<FARPROC(WINAPI*)(HMODULE, LPCSTR)>(g_originalGetProcAddress)(module, name);
}

class ColorManagerStyleTest : public ColorManagerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ReplaceFunction("KERNEL32.DLL", "GetModuleHandleA",
                                          reinterpret_cast<void*>(&FakeGetModuleHandle),
                                          &g_originalGetModuleHandle));
    ASSERT_TRUE(platform::ReplaceFunction("KERNEL32.DLL", "GetProcAddress",
                                          reinterpret_cast<void*>(&FakeGetProcAddress),
                                          &g_originalGetProcAddress));
  }
  void TearDown() override {
    // Both functions must be back before the base TearDown refreshes the manager, or that refresh
    // would still find the fake library and a style could outlast the test.
    platform::RestoreFunction("KERNEL32.DLL", "GetModuleHandleA");
    platform::RestoreFunction("KERNEL32.DLL", "GetProcAddress");
    CKTColorManager* m = GetColorManager();
    m->m_bDetectRoyale = TRUE;
    m->m_bDetectAero = TRUE;
    // The two detection flags and the luna switch live in the shared manager, so they go back to
    // the values the other tests expect.
    m->DisableLunaColors(FALSE);
    g_themeActive = TRUE;
    ColorManagerTest::TearDown();  // refreshes without the library
    EXPECT_EQ(m->GetDetectedSystemTheme(), 0);
  }
};

TEST_F(ColorManagerStyleTest, StyleIsToldByFileAndSchemeName) {
  // Expected numbers are 1, 2 and 3 for Luna with NormalColor, HomeStead and Metallic, 4 for
  // Royale, 5 for Aero and 0 for no known style. The upper-case file name and the lower-case
  // scheme show that case is ignored. With its detection flag off, Royale or Aero gives 0 and is
  // not taken for another style.
  struct Case {
    const char16_t* file;
    const char16_t* scheme;
    BOOL detectRoyale, detectAero;
    int expected;
  } cases[] = {
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor", TRUE, TRUE, 1},
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\LUNA.MSSTYLES", u"HomeStead", TRUE, TRUE, 2},
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", u"Metallic", TRUE, TRUE, 3},
      {u"C:\\Skins\\WinXP.Luna.twstyles", u"normalcolor", TRUE, TRUE, 1},
      // An unknown scheme of the luna style is not the luna style.
      {u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"Purple", TRUE, TRUE, 0},
      {u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"NormalColor", TRUE, TRUE, 4},
      {u"C:\\Skins\\WinXP.Royale.twstyles", u"NormalColor", TRUE, TRUE, 4},
      {u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"NormalColor", FALSE, TRUE, 0},
      {u"C:\\WINDOWS\\Resources\\Themes\\Aero\\Aero.msstyles", u"NormalColor", TRUE, TRUE, 5},
      {u"C:\\WINDOWS\\Resources\\Themes\\Aero\\Aero.msstyles", u"NormalColor", TRUE, FALSE, 0},
      {u"C:\\Themes\\Plain.msstyles", u"NormalColor", TRUE, TRUE, 0},
  };
  CKTColorManager* m = GetColorManager();
  for (const auto& c : cases) {
    g_themeFile = c.file;
    g_themeScheme = c.scheme;
    m->m_bDetectRoyale = c.detectRoyale;
    m->m_bDetectAero = c.detectAero;
    m->RefreshColors();
    EXPECT_EQ(m->GetDetectedSystemTheme(), c.expected)
        << (const char*)CStringA(c.file) << " " << (const char*)CStringA(c.scheme);
  }
  // A style that is not active is no style, whatever its name.
  g_themeFile = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
  g_themeScheme = u"NormalColor";
  // The names stay those of a row that gave 1 above, so the 0 below can only come from the
  // inactive flag.
  g_themeActive = FALSE;
  m->RefreshColors();
  EXPECT_EQ(m->GetDetectedSystemTheme(), 0);
}

// The olive scheme's own colours and gradients; the same scheme with the
// luna colours disabled falls back to the classic gradients.
TEST_F(ColorManagerStyleTest, DetectedSchemeFillsLunaColoursAndGradients) {
  CKTColorManager* m = GetColorManager();
  g_themeFile = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
  g_themeScheme = u"HomeStead";
  m->RefreshColors();
  // Stops the test if the scheme is not recognised, since the values below belong to scheme 2
  // alone.
  ASSERT_EQ(m->GetCurrentSystemTheme(), 2);
  EXPECT_EQ(m->GetLunaColor(38), 0x335E51u);
  EXPECT_EQ(m->GetLunaColor(59), 0x19221Fu);
  EXPECT_EQ(m->GetLunaColor(30), 0xA7D9D9u);
  // Index 54 is the plain shadow when there is no style, so this shows that the scheme reaches the
  // ordinary table as well.
  EXPECT_EQ(m->GetColor(54), 0x588060u);
  EXPECT_EQ((COLORREF)m->Gradient(KTGradientLightBand).clrStart, 0xDEF7F4u);
  EXPECT_FLOAT_EQ(m->Gradient(KTGradientLightBand).fFactor, 0.3f);
  EXPECT_EQ((COLORREF)m->Gradient(KTGradientDarkBand).clrEnd, 0x435B49u);

  // Takes effect with the refresh that follows. The style library still reports HomeStead, so the
  // classic values below come from the switch and not from a lost style.
  m->DisableLunaColors(TRUE);
  m->RefreshColors();
  // With the luna table empty, GetLunaColor falls back to the ordinary colour of the same index.
  EXPECT_EQ(m->GetLunaColor(38), m->GetColor(38));
  EXPECT_EQ((COLORREF)m->Gradient(KTGradientDarkBand).clrEnd, kShadow);
  EXPECT_EQ(m->GetColor(54), kShadow);
}

TEST(PaintManagerColorTest, EffectiveValueAndGradientCopies) {
  // A new colour holds KT_COLOR_NONE. The custom value wins over the standard one, whichever of
  // them reads as set.
  CKTPaintManagerColor clr;
  EXPECT_EQ((COLORREF)clr, KT_COLOR_NONE);
  clr.SetStandardValue(0x10);
  EXPECT_EQ((COLORREF)clr, 0x10u);
  clr.SetCustomValue(0x20);
  EXPECT_EQ((COLORREF)clr, 0x20u);
  CKTPaintManagerColorGradient gradient(0x1, 0x2);
  gradient.SetCustomValue(0x3);
  CKTPaintManagerColorGradient copy;
  // CopyFrom takes the effective colour and stores it as the standard value: the source's start is
  // 1 with 3 set over it, and the copy gets 3 with no custom value of its own.
  copy.CopyFrom(gradient);
  EXPECT_EQ(copy.clrStart.GetStandardColor(), 0x3u);
  EXPECT_TRUE(copy.clrStart.IsStandardValue());
  EXPECT_FLOAT_EQ(copy.fFactor, 0.5f);
}

}  // namespace
