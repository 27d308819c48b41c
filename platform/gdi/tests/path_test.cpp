// Paths: recording figures, then filling, stroking, clipping and regions.
#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_fixture.h"

namespace {

// The slanted edge runs along x + y = 20, so (4, 4), with sum 8, is inside and (15, 15), with sum
// 30, is outside.
void Triangle(HDC dc) {
  BeginPath(dc);
  MoveToEx(dc, 2, 2, nullptr);
  LineTo(dc, 18, 2);
  LineTo(dc, 2, 18);
  CloseFigure(dc);
  EndPath(dc);
}

TEST(Paths, RecordFillStrokeAndRegion) {
  PixelSurface s(20, 20);
  EXPECT_FALSE(EndPath(s.dc));  // nothing open
  EXPECT_FALSE(FillPath(s.dc));
  Triangle(s.dc);
  POINT pts[8];
  BYTE types[8];
  // Null buffers with a size of 0 ask only for the count. It is 3 because CloseFigure flags the
  // last point instead of adding one.
  ASSERT_EQ(GetPath(s.dc, nullptr, nullptr, 0), 3);
  ASSERT_EQ(GetPath(s.dc, pts, types, 8), 3);
  EXPECT_EQ(types[0], PT_MOVETO);
  EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
  EXPECT_EQ(pts[1].x, 18);
  EXPECT_EQ(s.Count(kBlack), 0);  // recording draws nothing

  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(FillPath(s.dc));
  EXPECT_EQ(s.At(4, 4), kBlack);
  EXPECT_EQ(s.At(15, 15), kWhite);
  EXPECT_EQ(GetPath(s.dc, nullptr, nullptr, 0), -1);  // used up

  Triangle(s.dc);
  HRGN r = PathToRegion(s.dc);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 4, 4));
  EXPECT_FALSE(PtInRegion(r, 15, 15));
  DeleteObject(r);

  // Clears the earlier fill, so a white (5, 5) proves that only the outline is drawn.
  s.Fill(kWhite);
  Triangle(s.dc);
  ASSERT_TRUE(StrokePath(s.dc));
  EXPECT_EQ(s.At(10, 2), kBlack);
  EXPECT_EQ(s.At(2, 10), kBlack);
  EXPECT_EQ(s.At(5, 5), kWhite);
}

TEST(Paths, ClipAndWiden) {
  PixelSurface s(20, 20);
  Triangle(s.dc);
  ASSERT_TRUE(SelectClipPath(s.dc, RGN_COPY));
  RECT all{0, 0, 20, 20};
  HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
  HGDIOBJ old = SelectObject(s.dc, black);
  PatBlt(s.dc, 0, 0, 20, 20, PATCOPY);
  EXPECT_EQ(s.At(4, 4), kBlack);
  EXPECT_EQ(s.At(15, 15), kWhite);
  // Without this reset the clip would still cut off (10, 11), whose sum of 21 is past the slanted
  // edge.
  SelectClipRgn(s.dc, nullptr);
  (void)all;

  s.Fill(kWhite);
  HPEN wide = CreatePen(PS_SOLID, 4, 0);
  HGDIOBJ oldPen = SelectObject(s.dc, wide);
  BeginPath(s.dc);
  MoveToEx(s.dc, 2, 10, nullptr);
  LineTo(s.dc, 18, 10);
  EndPath(s.dc);
  // Replaces the line with the outline of its 4-wide stroke, roughly rows 8 to 12, which FillPath
  // then paints with the black brush.
  ASSERT_TRUE(WidenPath(s.dc));
  ASSERT_TRUE(FillPath(s.dc));
  EXPECT_EQ(s.At(10, 9), kBlack);
  EXPECT_EQ(s.At(10, 11), kBlack);
  EXPECT_EQ(s.At(10, 14), kWhite);
  // The pen must leave the DC before DeleteObject can free it.
  SelectObject(s.dc, oldPen);
  SelectObject(s.dc, old);
  DeleteObject(wide);
}

}  // namespace
