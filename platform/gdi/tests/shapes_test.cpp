#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_fixture.h"

TEST(Shapes, RectangleOutlineAndFillExcludeRightAndBottom) {
  PixelSurface s(7, 6);
  HBRUSH br = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(s.dc, br);
  Rectangle(s.dc, 1, 1, 6, 5);
  EXPECT_EQ(s.Picture(kBlack),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(s.Count(kRed), 6);
  SelectObject(s.dc, old);
  DeleteObject(br);
}

TEST(Shapes, NullPenRectangleIsOnePixelSmaller) {
  PixelSurface s(6, 6);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(s.dc, 0, 0, 5, 5);
  EXPECT_EQ(s.Count(kBlack), 16);
}

TEST(Shapes, InsideFramePenStaysInsideTheBox) {
  PixelSurface s(12, 12);
  HPEN inside = CreatePen(PS_INSIDEFRAME, 3, kBlack);
  SelectObject(s.dc, inside);
  SelectObject(s.dc, GetStockObject(NULL_BRUSH));
  Rectangle(s.dc, 2, 2, 10, 10);
  EXPECT_EQ(s.At(1, 5), kWhite);
  EXPECT_EQ(s.At(2, 5), kBlack);
  EXPECT_EQ(s.At(4, 5), kBlack);
  EXPECT_EQ(s.At(5, 5), kWhite);
  EXPECT_EQ(s.At(9, 5), kBlack);
  EXPECT_EQ(s.At(10, 5), kWhite);
  HPEN centred = CreatePen(PS_SOLID, 3, kRed);
  SelectObject(s.dc, centred);
  s.Fill(kWhite);
  Rectangle(s.dc, 2, 2, 10, 10);
  // The wide pen is centred on the outline: one pixel outside, one inside.
  EXPECT_EQ(s.At(1, 5), kRed);
  EXPECT_EQ(s.At(3, 5), kRed);
  EXPECT_EQ(s.At(4, 5), kWhite);
  EXPECT_EQ(s.At(10, 5), kRed);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  DeleteObject(inside);
  DeleteObject(centred);
}

TEST(Shapes, PolygonFillModes) {
  // A five-point star: the alternate rule leaves the centre empty.
  POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  PixelSurface s(21, 21);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  SetPolyFillMode(s.dc, ALTERNATE);
  Polygon(s.dc, star, 5);
  EXPECT_EQ(s.At(10, 11), kWhite);
  EXPECT_EQ(s.At(10, 3), kBlack);
  SetPolyFillMode(s.dc, WINDING);
  Polygon(s.dc, star, 5);
  EXPECT_EQ(s.At(10, 11), kBlack);
}

TEST(Shapes, PolygonSquareCoversHalfOpenBox) {
  PixelSurface s(12, 12);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  POINT sq[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
  Polygon(s.dc, sq, 4);
  EXPECT_EQ(s.Count(kBlack), 100);
  EXPECT_EQ(s.At(11, 5), kWhite);
}

TEST(Shapes, EllipseTouchesItsBoxAndIsSymmetric) {
  PixelSurface s(12, 10);
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(s.dc, 1, 1, 11, 9);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.At(x, y), s.At(11 - x, y)) << x << "," << y;
  EXPECT_EQ(s.At(6, 1), kBlack);
  EXPECT_EQ(s.At(1, 5), kBlack);
  EXPECT_EQ(s.At(10, 5), kBlack);
  EXPECT_EQ(s.At(11, 5), kWhite);
  EXPECT_EQ(s.At(1, 1), kWhite);
}
