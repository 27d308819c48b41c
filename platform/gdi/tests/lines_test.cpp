/*
 * Draws lines with one-pixel pens on small surfaces and compares the result pixel by pixel.
 * Picture turns a surface into rows of text, with '#' where a pixel has the given colour and '.'
 * elsewhere, so the expected strings read as drawings. The tests cover which pixels a line
 * includes, clipping, the ROP2 modes and patterned pens. Each test builds its own surface, and a
 * pen is selected out again before it is deleted, since a pen must not be deleted while a DC uses
 * it.
 */
#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_fixture.h"

TEST(Lines, LineToLeavesOutTheEndPoint) {
  PixelSurface s(8, 4);
  MoveToEx(s.dc, 1, 1, nullptr);
  LineTo(s.dc, 6, 1);
  EXPECT_EQ(s.Picture(kBlack),
            "........\n"
            ".#####..\n"
            "........\n"
            "........\n");
  // The current position still moves to the end point that was not drawn, so a following LineTo
  // starts there and fills it in.
  POINT cur;
  GetCurrentPositionEx(s.dc, &cur);
  EXPECT_EQ(cur.x, 6);
}

// Lines along a row or a column, drawn each way, through a clip region of
// several rectangles: every pixel from the start up to the end point left
// out, less what the clip leaves out.
TEST(Lines, StraightLinesEachWayThroughAClipRegion) {
  PixelSurface s(8, 6);
  HRGN clip = CreateRectRgn(0, 0, 8, 2);  // rows 0-1 whole, row 2 out,
  HRGN left = CreateRectRgn(0, 3, 3, 6), right = CreateRectRgn(5, 3, 8, 6);  // then columns 3-4 out
  CombineRgn(clip, clip, left, RGN_OR);
  CombineRgn(clip, clip, right, RGN_OR);
  SelectClipRgn(s.dc, clip);
  const POINT lines[][2] = {
      {{1, 1}, {7, 1}},  // right
      {{6, 4}, {0, 4}},  // left
      {{1, 0}, {1, 6}},  // down
      {{6, 5}, {6, 0}},  // up
  };
  // The line to the left covers x = 6 down to 1; the clip removes columns 3 and 4, leaving 1, 2, 5
  // and 6. The line up stops at y = 1, so (6, 0) stays blank.
  for (const auto& line : lines) {
    MoveToEx(s.dc, line[0].x, line[0].y, nullptr);
    LineTo(s.dc, line[1].x, line[1].y);
  }
  EXPECT_EQ(s.Picture(kBlack),
            ".#......\n"
            ".######.\n"
            "........\n"
            ".#....#.\n"
            ".##..##.\n"
            ".#....#.\n");
  DeleteObject(clip);
  DeleteObject(left);
  DeleteObject(right);
}

TEST(Lines, DiagonalAndPolylineShareVertices) {
  PixelSurface s(6, 6);
  POINT pts[] = {{0, 0}, {4, 4}, {4, 0}};
  // The first segment leaves out (4, 4) and the second starts on it, so the corner is drawn once.
  // The last point, (4, 0), stays blank.
  Polyline(s.dc, pts, 3);
  EXPECT_EQ(s.Picture(kBlack),
            "#.....\n"
            ".#..#.\n"
            "..#.#.\n"
            "...##.\n"
            "....#.\n"
            "......\n");
}

TEST(Lines, Rop2XorTwiceRestores) {
  PixelSurface s(6, 3, RGB(10, 200, 30));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
  HGDIOBJ old = SelectObject(s.dc, pen);
  SetROP2(s.dc, R2_XORPEN);
  MoveToEx(s.dc, 0, 1, nullptr);
  LineTo(s.dc, 6, 1);
  EXPECT_EQ(s.At(2, 1), RGB(10 ^ 255, 200, 30 ^ 255));
  MoveToEx(s.dc, 0, 1, nullptr);
  LineTo(s.dc, 6, 1);
  EXPECT_EQ(s.At(2, 1), RGB(10, 200, 30));
  SelectObject(s.dc, old);
  DeleteObject(pen);
}

TEST(Lines, AllRop2ModesOnOnePixel) {
  // Pen 0b1100 and destination 0b1010 per channel give the operation's truth table.
  const COLORREF pen = RGB(0xCC, 0xCC, 0xCC), dst = RGB(0xAA, 0xAA, 0xAA);
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    // A fresh surface for each mode keeps one result from becoming the next destination.
    PixelSurface s(2, 1, dst);
    HPEN p = CreatePen(PS_SOLID, 1, pen);
    HGDIOBJ old = SelectObject(s.dc, p);
    SetROP2(s.dc, rop);
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 1, 0);
    // Bit i of (rop - 1) is the result for pen bit (i >> 1) and destination bit (i & 1).
    int expect = 0;
    for (int bit = 0; bit < 8; ++bit) {
      int pb = (0xCC >> bit) & 1, db = (0xAA >> bit) & 1;
      expect |= (((rop - 1) >> ((pb << 1) | db)) & 1) << bit;
    }
    // The three channels have equal inputs, so one is enough. For R2_COPYPEN, which is 13, rop - 1
    // is 0b1100: the result bit is set where the pen bit is, giving 0xCC.
    EXPECT_EQ(GetRValue(s.At(0, 0)), expect) << "rop2 " << rop;
    SelectObject(s.dc, old);
    DeleteObject(p);
  }
}

TEST(Lines, DottedPenWithOpaqueAndTransparentBackground) {
  PixelSurface s(12, 2, RGB(0, 255, 0));
  HPEN pen = CreatePen(PS_DOT, 1, kBlack);
  HGDIOBJ old = SelectObject(s.dc, pen);
  // A new DC has an opaque background, so the gaps of the first line take this colour. The second
  // line is drawn transparent and its gaps keep the green surface.
  SetBkColor(s.dc, kRed);
  MoveToEx(s.dc, 0, 0, nullptr);
  LineTo(s.dc, 12, 0);
  SetBkMode(s.dc, TRANSPARENT);
  MoveToEx(s.dc, 0, 1, nullptr);
  LineTo(s.dc, 12, 1);
  EXPECT_EQ(s.Picture(kBlack),
            "###...###...\n"
            "###...###...\n");
  EXPECT_EQ(s.At(4, 0), kRed);
  EXPECT_EQ(s.At(4, 1), RGB(0, 255, 0));
  SelectObject(s.dc, old);
  DeleteObject(pen);
}

TEST(Lines, AlternatePenEveryOtherPixel) {
  PixelSurface s(8, 1);
  LOGBRUSH lb{BS_SOLID, kBlack, 0};
  HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_EXTPEN);
  HGDIOBJ old = SelectObject(s.dc, pen);
  SetBkMode(s.dc, TRANSPARENT);
  MoveToEx(s.dc, 0, 0, nullptr);
  LineTo(s.dc, 8, 0);
  EXPECT_EQ(s.Picture(kBlack), "#.#.#.#.\n");
  SelectObject(s.dc, old);
  DeleteObject(pen);
}
