// Drawing onto DCs and images: alpha blending into the DC's pixels through
// its origin and clipping, crisp shapes on whole coordinates, pies and gradients.
#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace {

class DrawTest : public GdiplusTest {};

uint8_t Ch(uint32_t v, int shift) { return (uint8_t)(v >> shift); }

TEST_F(DrawTest, TranslucentImageBlendsOverGdiPixelsAndFillsEmptyBitmapPremultiplied) {
  Bitmap img(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) img.SetPixel(x, y, Color(128, 255, 0, 0));
  // GDI leaves the alpha byte 0 on a white DIB: the colours blend as if opaque.
  Dib white(4, 4, 0x00FFFFFF);
  {
    Graphics g(white.dc);
    ASSERT_EQ(g.DrawImage(&img, 1, 1), Ok);
  }
  EXPECT_EQ(white.At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(white.At(3, 3), 0x00FFFFFFu);
  uint32_t p = white.At(1, 1);
  EXPECT_EQ(Ch(p, 16), 255);
  EXPECT_NEAR(Ch(p, 8), 127, 1);
  EXPECT_NEAR(Ch(p, 0), 127, 1);
  // A fresh bitmap is transparent: the image's own alpha lands in it, as
  // an off-screen picture for a layered window needs.
  Dib empty(4, 4, 0);
  {
    Graphics g(empty.dc);
    g.DrawImage(&img, 0, 0);
  }
  EXPECT_EQ(empty.At(0, 0), 0x80800000u);
  EXPECT_EQ(empty.At(2, 2), 0u);
}

TEST_F(DrawTest, StretchedImageCoversExactlyTheDestination) {
  Bitmap img(2, 2);
  for (int i = 0; i < 4; ++i) img.SetPixel(i % 2, i / 2, Color(255, 0, 0, 255));
  Dib d(20, 20, 0x00FFFFFF);
  Graphics g(d.dc);
  ASSERT_EQ(g.DrawImage(&img, 3, 4, 10, 6), Ok);
  RECT r = d.Changed(0xFFFFFF);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 13);
  EXPECT_EQ(r.bottom, 10);
  EXPECT_EQ(d.Rgb(3, 4), 0x0000FFu);
  EXPECT_EQ(d.Rgb(12, 9), 0x0000FFu);
}

TEST_F(DrawTest, SourceRectanglePicksPixels) {
  Bitmap img(4, 1);
  const ARGB cols[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};
  for (int i = 0; i < 4; ++i) img.SetPixel(i, 0, Color(cols[i]));
  Dib d(6, 2, 0x00FFFFFF);
  Graphics g(d.dc);
  ASSERT_EQ(g.DrawImage(&img, Rect(0, 0, 2, 1), 1, 0, 2, 1, UnitPixel), Ok);
  EXPECT_EQ(d.Rgb(0, 0), 0x00FF00u);
  EXPECT_EQ(d.Rgb(1, 0), 0x0000FFu);
  EXPECT_EQ(d.Rgb(2, 0), 0xFFFFFFu);
  // A colour key drops the matching pixels.
  ImageAttributes attrs;
  attrs.SetColorKey(Color(0, 0, 250, 0), Color(255, 5, 255, 5));
  ASSERT_EQ(g.DrawImage(&img, Rect(0, 1, 4, 1), 0, 0, 4, 1, UnitPixel, &attrs), Ok);
  EXPECT_EQ(d.Rgb(0, 1), 0xFF0000u);
  EXPECT_EQ(d.Rgb(1, 1), 0xFFFFFFu);
  EXPECT_EQ(d.Rgb(2, 1), 0x0000FFu);
}

TEST_F(DrawTest, DrawingHonoursTheDcOriginAndClip) {
  Dib d(20, 20, 0x00FFFFFF);
  SetViewportOrgEx(d.dc, 5, 5, nullptr);
  IntersectClipRect(d.dc, 0, 0, 4, 4);  // logical, so device 5..9
  Graphics g(d.dc);
  SolidBrush red(Color(255, 255, 0, 0));
  ASSERT_EQ(g.FillRectangle(&red, -10, -10, 40, 40), Ok);
  RECT r = d.Changed(0xFFFFFF);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.bottom, 9);
  // The graphics' own clip narrows it further (world coordinates).
  g.SetClip(Rect(2, 2, 1, 1));
  SolidBrush blue(Color(255, 0, 0, 255));
  g.Clear(Color(255, 0, 0, 255));
  int blues = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) blues += d.Rgb(x, y) == 0x0000FF;
  EXPECT_EQ(blues, 1);
  EXPECT_EQ(d.Rgb(7, 7), 0x0000FFu);
}

TEST_F(DrawTest, RectanglesAreCrispOnWholeCoordinates) {
  Dib d(12, 10, 0x00FFFFFF);
  Graphics g(d.dc);
  Pen black(Color(255, 0, 0, 0), 1);
  SolidBrush grey(Color(255, 128, 128, 128));
  // A control's frame: fill, then a one-pixel outline at (0, 0, W - 1, H - 1).
  ASSERT_EQ(g.FillRectangle(&grey, 0, 0, 12, 10), Ok);
  ASSERT_EQ(g.DrawRectangle(&black, 0, 0, 11, 9), Ok);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      bool edge = x == 0 || y == 0 || x == 11 || y == 9;
      EXPECT_EQ(d.Rgb(x, y), edge ? 0u : 0x808080u) << x << "," << y;
    }
  // Smoothing on: whole coordinates land on pixel centres, so a
  // half-covered edge row appears on each side, as on the platform.
  Dib s(8, 8, 0x00FFFFFF);
  Graphics gs(s.dc);
  gs.SetSmoothingMode(SmoothingModeAntiAlias);
  gs.FillRectangle(&grey, 2, 2, 4, 4);
  EXPECT_EQ(s.Rgb(3, 3), 0x808080u);
  EXPECT_EQ(s.Rgb(1, 3), 0xFFFFFFu);
  for (int x : {2, 6}) {
    EXPECT_NEAR(Ch(s.At(x, 3), 0), 0xC0, 2) << x;
    EXPECT_NEAR(Ch(s.At(x, 3), 16), 0xC0, 2) << x;
  }
}

TEST_F(DrawTest, PieAnglesRunClockwiseFromThreeOClock) {
  struct Case {
    REAL start, sweep;
    POINT in, out;
  } cases[] = {
      {0, 90, {30, 30}, {10, 30}},     // bottom right
      {90, 90, {10, 30}, {30, 30}},    // bottom left
      {180, 90, {10, 10}, {30, 10}},   // top left
      {-90, 90, {30, 10}, {30, 30}},   // top right
      {270, -90, {10, 10}, {30, 10}},  // negative sweep runs back
  };
  for (const Case& c : cases) {
    Dib d(40, 40, 0x00FFFFFF);
    Graphics g(d.dc);
    SolidBrush b(Color(255, 0, 128, 0));
    ASSERT_EQ(g.FillPie(&b, 0, 0, 40, 40, c.start, c.sweep), Ok);
    EXPECT_EQ(d.Rgb(c.in.x, c.in.y), 0x008000u) << c.start << "/" << c.sweep;
    EXPECT_EQ(d.Rgb(c.out.x, c.out.y), 0xFFFFFFu) << c.start << "/" << c.sweep;
  }
  // On a flat ellipse the angle is measured from the centre, not as the
  // ellipse's parameter (which would end the slice at about 11 degrees).
  Dib d(100, 20, 0x00FFFFFF);
  Graphics g(d.dc);
  SolidBrush b(Color(255, 0, 0, 0));
  g.FillPie(&b, 0, 0, 100, 20, 0, 45);
  EXPECT_EQ(d.Rgb(70, 18), 0u);         // at 22 degrees
  EXPECT_EQ(d.Rgb(55, 17), 0xFFFFFFu);  // at 54 degrees
}

TEST_F(DrawTest, GradientAtAngleRunsAcrossTheRectangle) {
  Dib d(10, 10, 0x00FFFFFF);
  Graphics g(d.dc);
  Rect r(0, 0, 10, 10);
  LinearGradientBrush across(r, Color(255, 0, 0, 0), Color(255, 250, 250, 250), 0.0f);
  g.FillRectangle(&across, r);
  EXPECT_LT(Ch(d.At(0, 5), 0), Ch(d.At(5, 5), 0));
  EXPECT_LT(Ch(d.At(5, 5), 0), Ch(d.At(9, 5), 0));
  EXPECT_EQ(d.At(3, 0) & 0xFFFFFF, d.At(3, 9) & 0xFFFFFF);
  LinearGradientBrush down(r, Color(255, 0, 0, 0), Color(255, 250, 250, 250), 90.0f);
  g.FillRectangle(&down, r);
  EXPECT_LT(Ch(d.At(5, 0), 0), Ch(d.At(5, 9), 0));
  EXPECT_EQ(d.At(0, 3) & 0xFFFFFF, d.At(9, 3) & 0xFFFFFF);
}

TEST_F(DrawTest, GraphicsOnImageAndFromHdcOfDeletedDc) {
  Bitmap canvas(5, 5);
  {
    Graphics g(&canvas);
    ASSERT_EQ(g.Clear(Color(255, 255, 255, 255)), Ok);
    SolidBrush b(Color(255, 10, 20, 30));
    g.FillEllipse(&b, 0, 0, 5, 5);
  }
  Color c;
  canvas.GetPixel(2, 2, &c);
  EXPECT_EQ(c.GetValue(), 0xFF0A141Eu);
  canvas.GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);

  HDC dc = CreateCompatibleDC(nullptr);
  Graphics g(dc);
  DeleteDC(dc);
  SolidBrush b(Color(255, 0, 0, 0));
  EXPECT_NE(g.FillRectangle(&b, 0, 0, 1, 1), Ok);
  Graphics bad(static_cast<HDC>(nullptr));
  EXPECT_NE(bad.GetLastStatus(), Ok);
  EXPECT_NE(bad.Clear(Color()), Ok);
}

}  // namespace
