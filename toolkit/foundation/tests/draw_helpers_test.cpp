/*
 * Checks the colour arithmetic, text, font and layout helpers by their return values, and the
 * gradient fills by drawing on a green memory bitmap and reading pixels back. Green does not occur
 * in the gradients, so a green pixel means that nothing was drawn there. Fills that have exact end
 * colours are compared exactly, the others within a tolerance.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/draw_helpers.h"

namespace {

// A 32-bit memory surface to draw on and read back.
struct Surface {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  Surface(int cx, int cy) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel GetPixel returns the exact colour drawn, whatever the screen's format.
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The CBitmap takes over the handle and deletes it, which is why the destructor below first
    // selects the old bitmap back.
    bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, cx, cy, 0x00FF00);
  }
  ~Surface() { dc.SelectObject(old); }
};

TEST(DrawHelpersTest, ColourArithmetic) {
  // 255 * 0.5 = 127.5 is cut to 127, 0x7F. The factor is the share of the first colour, so 1.0 in
  // the next case returns it unchanged.
  EXPECT_EQ(BlendColorsAlpha(0xFFFFFF, 0x000000, 0.5), 0x7F7F7Fu);
  EXPECT_EQ(BlendColorsAlpha(0x0000FF, 0xFF0000, 1.0), 0x0000FFu);
  EXPECT_EQ(DarkenColor(255, 0x808080), 0u);
  EXPECT_EQ(LightenColor(255, 0x808080), 0xFFFFFFu);
  // Hue is in the low byte, saturation in the second and luminance in the third. Mid-grey 128
  // becomes luminance 120, which converts back to 127: the integer form loses a step.
  DWORD hsl = RGBtoHSL(0x808080);
  EXPECT_EQ(hsl & 0xFF, 239u);
  EXPECT_EQ((hsl >> 8) & 0xFF, 0u);
  EXPECT_EQ((hsl >> 16) & 0xFF, 120u);
  EXPECT_EQ(HSLtoRGB(120u << 16), RGB(127, 127, 127));
  double h, s, l;
  RGBtoHSLDouble(0x0000FF, &h, &s, &l);  // pure red
  EXPECT_DOUBLE_EQ(h, 0.0);
  EXPECT_DOUBLE_EQ(s, 1.0);
  // Luminance is the mean of the largest and smallest channel: (1 + 0) / 2.
  EXPECT_DOUBLE_EQ(l, 0.5);
  EXPECT_EQ(HSLtoRGBDouble(h, s, l), 0x0000FFu);
  // Round trip through the integer form stays close for a saturated colour.
  COLORREF back = HSLtoRGB(RGBtoHSL(RGB(200, 40, 40)));
  EXPECT_NEAR(GetRValue(back), 200, 4);
  EXPECT_NEAR(GetGValue(back), 40, 4);
}

TEST(DrawHelpersTest, StripAmpersands) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"&File", "File"}, {"A&&B", "A&B"}, {"end&", "end"}, {"plain", "plain"}, {"", ""}};
  for (const auto& c : cases) {
    CString s(c.in);
    StripAmpersands(s);
    EXPECT_STREQ(s.GetString(), c.out) << c.in;
  }
  // Neither value points to text, so the call must return without reading through it.
  StripAmpersands((LPSTR) nullptr);
  StripAmpersands((LPSTR)(INT_PTR)-1);
}

TEST(DrawHelpersTest, GradientFillEdgesAndSolidCase) {
  Surface s(20, 4);
  CKTDrawHelpers* h = GetDrawHelpers();
  // Left equals right, so there is no column to fill and (5, 1) has to stay green.
  CRect empty(5, 0, 5, 4);
  h->GradientFill(&s.dc, &empty, 0, 0xFFFFFF, TRUE);
  EXPECT_EQ(s.dc.GetPixel(5, 1), 0x00FF00u);
  CRect rc(0, 0, 20, 4);
  h->GradientFill(&s.dc, &rc, 0x123456, 0x123456, TRUE);
  EXPECT_EQ(s.dc.GetPixel(19, 3), 0x123456u);
  h->GradientFillSlow(&s.dc, &rc, 0x000000, 0xFFFFFF, TRUE);
  EXPECT_EQ(s.dc.GetPixel(0, 0), 0x000000u);
  // The last column is only required to be near white, while the first must be exactly the start
  // colour.
  EXPECT_GT(GetRValue(s.dc.GetPixel(19, 0)), 230);
}

TEST(DrawHelpersTest, ClippedGradientStartsAtTheClipColour) {
  Surface full(20, 2), half(20, 2);
  CKTDrawHelpers* h = GetDrawHelpers();
  CRect rc(0, 0, 20, 2);
  h->GradientFillRegion(&full.dc, &rc, 0x000000, 0xFFFFFF, TRUE, nullptr);
  CRect right(10, 0, 20, 2);
  // The clip limits where pixels are drawn, not where the gradient begins: column 10 is about half
  // way to white, as in the full fill, and not black.
  h->GradientFillRegion(&half.dc, &rc, 0x000000, 0xFFFFFF, TRUE, &right);
  EXPECT_EQ(half.dc.GetPixel(9, 0), 0x00FF00u);
  EXPECT_NEAR(GetRValue(half.dc.GetPixel(10, 0)), GetRValue(full.dc.GetPixel(10, 0)), 8);
  // A clip wholly right of the rectangle draws nothing.
  Surface none(20, 2);
  CRect beyond(25, 0, 30, 2);
  CRect left(0, 0, 10, 2);
  h->GradientFillRegion(&none.dc, &left, 0, 0xFFFFFF, TRUE, &beyond);
  EXPECT_EQ(none.dc.GetPixel(0, 0), 0x00FF00u);
}

TEST(DrawHelpersTest, GradientFactorSplitsTheFill) {
  Surface s(9, 1);
  CKTPaintManagerColorGradient gradient;
  // Both colours are red, so the position of the split cannot be seen, but 9 * 0.75 = 6.75 is not
  // a whole column: a gap between the two parts would show green.
  gradient.SetStandardValue(0x0000FF, 0x0000FF, 0.75f);
  CRect rc(0, 0, 9, 1);
  GetDrawHelpers()->GradientFillColor(&s.dc, &rc, &gradient, TRUE);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(s.dc.GetPixel(x, 0), 0x0000FFu) << x;
}

TEST(DrawHelpersTest, RightToLeftLayout) {
  Surface s(4, 4);
  EXPECT_FALSE(IsDCRightToLeft(&s.dc));
  SetDCLayout(&s.dc, LAYOUT_RTL);
  EXPECT_TRUE(IsDCRightToLeft(&s.dc));
  SetDCLayout(&s.dc, 0);
  // A null DC counts as left to right.
  EXPECT_FALSE(IsDCRightToLeft(nullptr));
}

// The faces the platform reports installed: the fontconfig families,
// "Marlett" and the test font.
TEST(DrawHelpersTest, FontExistsFollowsTheEnumeration) {
  EXPECT_TRUE(FontExists("TamsTest"));
  EXPECT_TRUE(FontExists("tamstest"));
  EXPECT_TRUE(FontExists("Marlett"));
  EXPECT_FALSE(FontExists("No Such Face"));
  EXPECT_FALSE(FontExists(""));
  CString face = GetDefaultFontFaceName(TRUE);
  EXPECT_FALSE(face.IsEmpty());
  // Which faces are installed depends on the machine, so the fallback is checked only where
  // neither of these two exists.
  if (!FontExists("Arial") && !FontExists("Tahoma")) {
    EXPECT_EQ(face, GetDefaultGuiFontFace());
  }
}

TEST(DrawHelpersTest, DialogUnitsAndBarPositions) {
  LONG units = ::GetDialogBaseUnits();
  // Four horizontal units make one base width and eight vertical ones one base height, so the
  // result must equal the two halves of GetDialogBaseUnits.
  CSize sz = DialogUnitsToPixels(4, 8);
  EXPECT_EQ(sz.cx, LOWORD(units));
  EXPECT_EQ(sz.cy, HIWORD(units));
  EXPECT_TRUE(IsVerticalBarPosition(2));
  EXPECT_FALSE(IsVerticalBarPosition(5));
  // Position 5 tells the two checks apart: this one accepts it, the one above does not.
  EXPECT_TRUE(IsVerticalOrPopupBarPosition(5));
}

}  // namespace
