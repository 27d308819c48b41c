// The first five paint themes side by side, each drawing a docked toolbar
// with a hot button, as the command-bars demo shows them: with the blue
// colour scheme asked of the colour manager (the demo asks for it, a system
// without visual styles reports none), the Office 2003 and Whidbey themes
// draw their own gradients instead of the neutral grey. The picture is
// kept, with TAMS_SCREENSHOT_DIR set, as themes_0_to_4.png.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {
namespace {

class ThemeFamily : public ThemeFixture {
 protected:
  void TearDown() override {
    GetColorManager()->SetSystemTheme(CKTColorManager::ThemeAuto);
    ThemeFixture::TearDown();
  }
  static constexpr int kRow = 38, kRowWidth = 300;
  // Theme n's toolbar, its body and its first button hot, drawn at the
  // fixture's origin and copied to row n of the picture.
  void DrawRow(int nTheme) {
    SetTheme(MakeTheme(nTheme));
    ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop, CRect(0, 0, kRowWidth, 34));
    pBar->SetFlags(0xF);
    CKTControl* pHot = AddControl(pBar, ktControlButton, 401, "新建");
    CKTControl* pOther = AddControl(pBar, ktControlButton, 402, "打开");
    pHot->SetRect(CRect(10, 3, 70, 29));
    pHot->SetRowRect(CRect(4, 3, 296, 29));
    pOther->SetRect(CRect(70, 3, 130, 29));
    pOther->SetRowRect(CRect(4, 3, 296, 29));
    Clear(RGB(255, 255, 255));
    theme->FillCommandBarEntry(&dc, pBar);
    theme->DrawRectangle(&dc, CRect(10, 3, 70, 29), TRUE, FALSE, TRUE, FALSE, FALSE, ktBarTypeNormal, ktBarTop);
    for (int y = 0; y < kRow; ++y)
      for (int x = 0; x < kRowWidth; ++x) picture[(size_t)(nTheme * kRow + y) * kRowWidth + x] = At(x, y);
  }
  // The pixel of row n's toolbar at (x, y).
  COLORREF RowAt(int nTheme, int x, int y) { return picture[(size_t)(nTheme * kRow + y) * kRowWidth + x]; }
  // The picture written as a PNG into TAMS_SCREENSHOT_DIR, when it is set.
  void Keep(const char* name, int nRows) {
    const char* dir = std::getenv("TAMS_SCREENSHOT_DIR");
    if (!dir) return;
    LPBYTE pBits = nullptr;
    HBITMAP hBitmap = CreateBitmap32(nullptr, kRowWidth, nRows * kRow, &pBits);
    ASSERT_TRUE(hBitmap && pBits);
    for (int y = 0; y < nRows * kRow; ++y)
      for (int x = 0; x < kRowWidth; ++x) {
        COLORREF c = picture[(size_t)y * kRowWidth + x];
        LPBYTE p = pBits + ((size_t)(nRows * kRow - 1 - y) * kRowWidth + x) * 4;  // bottom-up rows
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
      }
    EXPECT_TRUE(platform::SaveSurfacePng(hBitmap, (std::string(dir) + "/" + name).c_str()));
    ::DeleteObject(hBitmap);
  }
  std::vector<COLORREF> picture = std::vector<COLORREF>((size_t)5 * kRow * kRowWidth, RGB(255, 255, 255));
};

TEST_F(ThemeFamily, TheOffice2003FamilyShowsItsBlueGradientsBesideTheOthers) {
  GetColorManager()->SetSystemTheme(CKTColorManager::ThemeLunaBlue);
  COLORREF start = 0, end = 0;
  for (int n = ktThemeDefault; n <= ktThemeWhidbey; ++n) {
    DrawRow(n);
    if (n == ktThemeOffice2003) {
      auto* pTheme = static_cast<CKTOffice2003Theme*>(theme);
      start = pTheme->m_toolBarGradient.clrStart;
      end = pTheme->m_toolBarGradient.clrEnd;
    }
  }
  Keep("themes_0_to_4.png", 5);

  // The blue scheme's toolbar gradient, top to bottom of the body, on the
  // Office 2003 row: light blue at the top, the deeper blue at the bottom.
  EXPECT_EQ(start, RGB(221, 236, 254));
  EXPECT_EQ(end, RGB(129, 169, 226));
  const COLORREF top = RowAt(ktThemeOffice2003, 200, 1), bottom = RowAt(ktThemeOffice2003, 200, 31);
  EXPECT_EQ(top, start);
  EXPECT_GT(GetBValue(top), GetRValue(top) + 20) << "blue at the top";
  EXPECT_LT(GetRValue(bottom), GetRValue(top) - 40) << "deeper toward the bottom";
  EXPECT_GT(GetBValue(bottom), GetRValue(bottom) + 40);
  // The classic themes keep the button face; the blue rows differ from them.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(RowAt(ktThemeDefault, 200, 15), face);
  EXPECT_NE(RowAt(ktThemeOffice2003, 200, 15), face);
  EXPECT_NE(RowAt(ktThemeWhidbey, 200, 15), RowAt(ktThemeDefault, 200, 15));
  // The hot button: the Office themes' highlight differs from the classic
  // raised button, and the Office 2003 one is its warm gradient.
  EXPECT_NE(RowAt(ktThemeOffice, 40, 15), RowAt(ktThemeDefault, 40, 15));
  const COLORREF hot = RowAt(ktThemeOffice2003, 40, 15);
  EXPECT_GT(GetRValue(hot), GetBValue(hot) + 30) << "the orange of a hot button";
}

}  // namespace
}  // namespace themetest
