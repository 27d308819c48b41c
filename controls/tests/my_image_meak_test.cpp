// The pixel effects: a source image lands at the rectangle's offset, key
// pixels are left out, and blends mix by the percentage.
#include "controls/my_image_meak.h"

#include <gtest/gtest.h>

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

  MyImageMeak::BlendColorMasked(&dst.dc, CRect(5, 0, 9, 4), RGB(200, 200, 200), 25, &src.dc, RGB(255, 0, 255));
  EXPECT_EQ(dst.dc.GetPixel(5, 0), RGB(50, 50, 200));
  EXPECT_EQ(dst.dc.GetPixel(6, 1), RGB(0, 0, 200)) << "masked out by the key";
}

}  // namespace
