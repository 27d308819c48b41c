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

TEST(Shapes, PolygonFillLeavesNoGapInsideAOnePixelOutline) {
  // The fill samples pixel corners: on row 10 the slanted edges cross at
  // x = 6 and x = 8, so pixels 6 and 7 are inside; the pen covers 6 and 8
  // and the brush shows at 7, between them.
  PixelSurface s(12, 13);
  HBRUSH br = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(s.dc, br);
  POINT down[] = {{5, 9}, {9, 9}, {7, 11}};
  Polygon(s.dc, down, 3);
  struct Row {
    int x, y;
    COLORREF clr;
  } rows[] = {
      {4, 9, kWhite},  {5, 9, kBlack},  {9, 9, kBlack}, {10, 9, kWhite},  // the top edge
      {5, 10, kWhite}, {6, 10, kBlack}, {7, 10, kRed},  {8, 10, kBlack}, {9, 10, kWhite},
      {6, 11, kWhite}, {7, 11, kBlack}, {8, 11, kWhite}, {7, 12, kWhite},  // the point
  };
  for (const Row& r : rows) EXPECT_EQ(s.At(r.x, r.y), r.clr) << r.x << "," << r.y;

  // A triangle pointing right: every row is one run from the left edge to
  // the slanted ones, with no background pixel inside.
  s.Fill(kWhite);
  POINT right[] = {{1, 1}, {4, 4}, {1, 7}};
  Polygon(s.dc, right, 3);
  for (int y = 1; y <= 7; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 12; ++x) {
      if (s.At(x, y) == kWhite) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_EQ(first, 1) << y;
    for (int x = first; x <= last; ++x) EXPECT_NE(s.At(x, y), kWhite) << x << "," << y;
  }
  // Without a pen the fill alone keeps the right and bottom edges out.
  s.Fill(kWhite);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  Polygon(s.dc, down, 3);
  EXPECT_EQ(s.Count(kRed), 6);  // row 9: 5 to 8; row 10: 6 and 7
  EXPECT_EQ(s.At(7, 10), kRed);
  EXPECT_EQ(s.At(8, 10), kWhite);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, old);
  DeleteObject(br);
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
