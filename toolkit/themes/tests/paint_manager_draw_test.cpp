// The base drawing of marks, glyphs and the bars' own buttons, read back as
// pixels of the memory DC.
#include <set>
#include <utility>

#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

using PaintManagerDraw = ThemeFixture;

// The pixels of a rectangle that are not white.
std::set<std::pair<int, int>> Painted(ThemeFixture* f, const CRect& rc) {
  std::set<std::pair<int, int>> out;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (f->At(x, y) != kWhite) out.insert({x - rc.left, y - rc.top});
  return out;
}

TEST_F(PaintManagerDraw, MarksAreThirteenSquareAndDrawOnlyWhenAsked) {
  const CRect rc(10, 10, 23, 23);
  struct Row {
    const char* name;
    bool radio;
  } rows[] = {{"check box", false}, {"radio button", true}};
  for (const Row& r : rows) {
    Clear();
    auto mark = [&](BOOL bDraw) {
      return r.radio ? theme->DrawControlRadioButtonMark(&dc, rc, bDraw, FALSE, FALSE, 1, TRUE)
                     : theme->DrawControlCheckBoxMark(&dc, rc, bDraw, FALSE, FALSE, 1, TRUE);
    };
    EXPECT_EQ(mark(FALSE), CSize(13, 13)) << r.name;
    EXPECT_TRUE(Painted(this, CRect(0, 0, 40, 40)).empty()) << r.name;
    EXPECT_EQ(mark(TRUE), CSize(13, 13)) << r.name;
    EXPECT_FALSE(Painted(this, rc).empty()) << r.name;
    EXPECT_TRUE(Painted(this, CRect(23, 0, 40, 40)).empty()) << r.name;  // nothing outside
  }
}

TEST_F(PaintManagerDraw, AnIndeterminateClassicCheckIsDrawnInactive) {
  // Visual styles answer "not themed": the classic frame control draws.
  const CRect mixed(0, 0, 13, 13), disabled(20, 0, 33, 13), enabled(40, 0, 53, 13);
  theme->DrawControlCheckBoxMark(&dc, mixed, TRUE, FALSE, FALSE, 2, TRUE);
  theme->DrawControlCheckBoxMark(&dc, disabled, TRUE, FALSE, FALSE, 1, FALSE);
  theme->DrawControlCheckBoxMark(&dc, enabled, TRUE, FALSE, FALSE, 1, TRUE);
  bool sameAsDisabled = true, sameAsEnabled = true;
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 13; ++x) {
      sameAsDisabled = sameAsDisabled && At(x, y) == At(x + 20, y);
      sameAsEnabled = sameAsEnabled && At(x, y) == At(x + 40, y);
    }
  }
  EXPECT_TRUE(sameAsDisabled);
  EXPECT_FALSE(sameAsEnabled);
}

TEST_F(PaintManagerDraw, TheDropDownGlyphGrowsWithItsRectangle) {
  struct Row {
    int width;
    int k;
  } rows[] = {{10, 2}, {12, 2}, {14, 3}, {16, 4}, {24, 8}};
  for (const Row& r : rows) {
    Clear();
    const CRect rc(0, 0, r.width, r.width);
    theme->DrawDropDownGlyph(&dc, rc, ktPaletteButtonText);
    // The top row of the triangle is 2k + 1 wide, k rows above its point.
    const int cx = r.width / 2, y = r.width / 2 - r.k / 2;
    int count = 0;
    for (int x = 0; x < r.width; ++x) count += At(x, y) == Palette(ktPaletteButtonText);
    EXPECT_EQ(count, 2 * r.k + 1) << r.width;
    EXPECT_EQ(At(cx, y + r.k), Palette(ktPaletteButtonText)) << r.width;
    EXPECT_EQ(At(cx, y + r.k + 1), kWhite) << r.width;
    EXPECT_EQ(At(cx, y - 1), kWhite) << r.width;
  }
}

TEST_F(PaintManagerDraw, AntialiasedCirclesFillSquaresOnly) {
  CKTPaintManager::FillAntialiasedCircle(&dc, CRect(0, 0, 6, 7), RGB(0, 0, 0), RGB(0, 0, 0));
  EXPECT_TRUE(Painted(this, CRect(0, 0, 10, 10)).empty());
  CKTPaintManager::FillAntialiasedCircle(&dc, CRect(0, 0, 8, 8), RGB(0, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(3, 3), RGB(0, 0, 0));      // inside: the fill colour
  EXPECT_EQ(At(0, 0), kWhite);            // beyond the edge band: untouched
  const COLORREF edge = At(0, 3);         // the edge band blends into the background
  EXPECT_NE(edge, kWhite);
  EXPECT_NE(edge, RGB(0, 0, 0));

  // BlendPixel: towards the pixel there, or towards the second colour.
  dc.SetPixel(20, 20, RGB(200, 100, 0));
  CKTPaintManager::BlendPixel(&dc, 20, 20, RGB(0, 0, 100), RGB(0, 0, 0), 0.5);
  EXPECT_EQ(At(20, 20), RGB(100, 50, 50));
  CKTPaintManager::BlendPixel(&dc, 21, 20, RGB(0, 0, 100), RGB(100, 200, 0), -0.5);
  EXPECT_EQ(At(21, 20), RGB(50, 100, 50));

  // The radio mark is a 6-pixel disc in the middle of its rectangle.
  Clear();
  theme->DrawRadioCheckMark(&dc, CRect(30, 30, 50, 50), TRUE, ktPaletteButtonText);
  EXPECT_EQ(At(40, 40), Palette(ktPaletteButtonText));
  EXPECT_TRUE(Painted(this, CRect(30, 30, 37, 50)).empty());
}

// The painted pixels of a strip moved to their bounding box's corner.
std::set<std::pair<int, int>> Shape(ThemeFixture* f, const CRect& rc) {
  std::set<std::pair<int, int>> painted = Painted(f, rc), out;
  int left = rc.Width(), top = rc.Height();
  for (const auto& p : painted) {
    left = std::min(left, p.first);
    top = std::min(top, p.second);
  }
  for (const auto& p : painted) out.insert({p.first - left, p.second - top});
  return out;
}

TEST_F(PaintManagerDraw, TheCheckMarkKeepsItsLookOnARightToLeftDC) {
  const CRect left(0, 0, 20, 20), right(kWidth - 20, 0, kWidth, 20);
  theme->DrawCheckMark(&dc, CRect(0, 0, 20, 20), TRUE, ktPaletteButtonText);
  EXPECT_EQ(At(6, 9), Palette(ktPaletteButtonText));  // the tick's left end
  const auto ltr = Shape(this, left);
  ASSERT_FALSE(ltr.empty());

  // A mirrored DC puts the mark at the right edge; the right-to-left points
  // give it the same shape there, not a mirrored one.
  Clear();
  SetDCLayout(&dc, LAYOUT_RTL);
  theme->DrawCheckMark(&dc, CRect(0, 0, 20, 20), TRUE, ktPaletteButtonText);
  SetDCLayout(&dc, 0);
  EXPECT_TRUE(Painted(this, left).empty());
  EXPECT_EQ(Shape(this, right), ltr);

  // The thick mark is drawn a second time one pixel lower.
  Clear();
  theme->m_bThickCheck = TRUE;
  theme->DrawCheckMark(&dc, CRect(0, 0, 20, 20), TRUE, ktPaletteButtonText);
  EXPECT_EQ(At(6, 11), Palette(ktPaletteButtonText));
  EXPECT_GT(Painted(this, left).size(), ltr.size());
}

TEST_F(PaintManagerDraw, TheFloatingCloseButtonDrawsMarlettsCloseGlyph) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarFloating);
  CKTControl* pClose = AddControl(pBar, ktControlButton, 9149, nullptr);
  pClose->SetRect(CRect(0, 0, 16, 14));
  theme->DrawSpecialControl(&dc, ktSpecialCloseButton, pClose, pBar, TRUE, nullptr);

  // The same glyph drawn by hand in the symbol face, 40 pixels lower.
  CFont marlett;
  marlett.CreatePointFont(80, "Marlett", &dc);
  CFont* pOld = dc.SelectObject(&marlett);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Palette(ktPaletteCaptionText));  // the floating caption's text
  CRect rc(0, 40, 16, 54);
  dc.DrawText("r", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(pOld);
  int painted = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(At(x, y), At(x, y + 40)) << x << "," << y;
      painted += At(x, y) == Palette(ktPaletteCaptionText);
    }
  }
  EXPECT_GT(painted, 4);
}

TEST_F(PaintManagerDraw, ExpandGlyphsShowWhetherControlsAreHidden) {
  ThemeBar* pBar = MakeBar(ktBarTypeNormal, ktBarTop);
  CKTControl* pExpand = AddControl(pBar, ktControlButton, 9148, nullptr);
  pExpand->SetRect(CRect(0, 0, 11, 22));
  BOOL bHidden = FALSE;
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pExpand, pBar, TRUE, &bHidden);
  const COLORREF text = Palette(ktPaletteButtonText);
  EXPECT_EQ(At(5, 15), text);   // the triangle pointing down, at the bottom
  EXPECT_EQ(At(4, 5), kWhite);  // no chevron
  bHidden = TRUE;
  theme->DrawSpecialControl(&dc, ktSpecialExpandButton, pExpand, pBar, TRUE, &bHidden);
  EXPECT_EQ(At(4, 5), text);    // the chevron pointing right, at the top
}

}  // namespace
}  // namespace themetest
