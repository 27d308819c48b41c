// The pixel effects: a source image lands at the rectangle's offset, key
// pixels are left out, and blends mix by the percentage; the rounded
// rectangle's corners are cut by the given share of its size.
#include "controls/my_image_meak.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A memory device context with its own bitmap, filled with one colour.
class Surface {
 public:
  Surface(int cx, int cy, COLORREF fill) {
    CClientDC screen(nullptr);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, cx, cy);
    old = dc.SelectObject(&bitmap)->GetSafeHandle();
    dc.FillSolidRect(0, 0, cx, cy, fill);
  }
  ~Surface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  HGDIOBJ old = nullptr;
};

TEST(MyImageMeak, KeyedCopyAndBlendsWorkAtTheRectanglesOffset) {
  Surface dst(20, 20, RGB(0, 0, 200));
  Surface src(4, 4, RGB(200, 100, 0));
  src.dc.SetPixel(1, 1, RGB(255, 0, 255));  // the key colour

  MyImageMeak::CopyImageKeyed(&dst.dc, CRect(10, 10, 14, 14), &src.dc, RGB(255, 0, 255));
  EXPECT_EQ(dst.dc.GetPixel(10, 10), RGB(200, 100, 0));
  EXPECT_EQ(dst.dc.GetPixel(11, 11), RGB(0, 0, 200)) << "key pixel left out";
  EXPECT_EQ(dst.dc.GetPixel(14, 14), RGB(0, 0, 200)) << "nothing outside the rectangle";

  MyImageMeak::BlendImage(&dst.dc, CRect(0, 0, 4, 4), &src.dc, 50);
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(100, 50, 100));

  MyImageMeak::BlendColorMasked(&dst.dc, CRect(5, 0, 9, 4), RGB(200, 200, 200), 25, &src.dc,
                                RGB(255, 0, 255));
  EXPECT_EQ(dst.dc.GetPixel(5, 0), RGB(50, 50, 200));
  EXPECT_EQ(dst.dc.GetPixel(6, 1), RGB(0, 0, 200)) << "masked out by the key";
}

class RoundRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

TEST_F(RoundRectTest, CornersAreCutByTheShareOfWidthAndHeight) {
  using Gdiplus::Point;
  // Corners given bottom-right first: the same rectangle.
  std::unique_ptr<Gdiplus::GraphicsPath> p(MyImageMeak::MakeRoundRect(Point(110, 60), Point(10, 20), 20));
  ASSERT_TRUE(p);
  Gdiplus::Rect b;
  ASSERT_EQ(p->GetBounds(&b), Gdiplus::Ok);
  EXPECT_EQ(b.X, 10);
  EXPECT_EQ(b.Y, 20);
  EXPECT_EQ(b.Width, 100);
  EXPECT_EQ(b.Height, 40);
  // Corner ellipses of 20 by 8: points a pixel or two from a corner are cut,
  // the middles of the edges and points past the corner arcs are inside.
  for (Point out : {Point(11, 21), Point(108, 21), Point(11, 58), Point(109, 59)})
    EXPECT_FALSE(p->IsVisible(out)) << out.X << "," << out.Y;
  for (Point in : {Point(60, 21), Point(11, 40), Point(108, 40), Point(60, 58), Point(21, 25), Point(98, 55)})
    EXPECT_TRUE(p->IsVisible(in)) << in.X << "," << in.Y;
  std::vector<BYTE> types(p->GetPointCount());
  p->GetPathTypes(types.data(), (INT)types.size());
  EXPECT_TRUE(types.back() & Gdiplus::PathPointTypeCloseSubpath) << "a closed outline";

  // No rounding: square corners; beyond 100 the corners stay a whole ellipse.
  std::unique_ptr<Gdiplus::GraphicsPath> square(MyImageMeak::MakeRoundRect(Point(0, 0), Point(10, 10), 0));
  EXPECT_TRUE(square->IsVisible(0, 0));
  EXPECT_EQ(square->GetPointCount(), 4);
  std::unique_ptr<Gdiplus::GraphicsPath> round(MyImageMeak::MakeRoundRect(Point(0, 0), Point(100, 100), 250));
  EXPECT_FALSE(round->IsVisible(10, 10));
  EXPECT_TRUE(round->IsVisible(50, 1));
  Gdiplus::Rect rb;
  round->GetBounds(&rb);
  EXPECT_EQ(rb.Width, 100);
}

}  // namespace
