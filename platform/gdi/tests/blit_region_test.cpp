/*
 * Exercises the GDI layer through its public calls: combining and cutting regions, clipping, block
 * transfers, mirrored layout, and the life of selected objects. Region tests build the expected
 * shape one pixel at a time and compare it with the fast result, so shape and banding must both
 * agree. Drawing tests paint into a small PixelSurface, then count or read its pixels. Handles are
 * put back to the old or a stock object before they are deleted, because a selected bitmap refuses
 * deletion and a selected pen lingers.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/gdi/region.h"
#include "platform/gdi/tests/gdi_fixture.h"

// Two 10 by 10 squares sharing a 5 by 5 corner make each mode's area distinct, so a mix-up between
// modes shows in the pixel count.
TEST(Regions, CombineModesAndQueries) {
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
  // Areas follow from 100 + 100 with 25 shared: OR gives 175, XOR 150, DIFF 75, and COPY keeps the
  // 100 of a. Only AND and COPY leave a single rectangle.
  struct Case {
    int mode, kind, area;
  } cases[] = {{RGN_AND, SIMPLEREGION, 25}, {RGN_OR, COMPLEXREGION, 175}, {RGN_XOR, COMPLEXREGION, 150},
               {RGN_DIFF, COMPLEXREGION, 75}, {RGN_COPY, SIMPLEREGION, 100}};
  for (auto& c : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
    int area = 0;
    // Right and bottom edges are exclusive, so b ends at 14 and a scan of 0 to 15 sees every
    // covered pixel plus one empty row and column.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) area += PtInRegion(d, x, y) ? 1 : 0;
    EXPECT_EQ(area, c.area) << c.mode;
  }
  // A region minus itself is empty. The same handle d is overwritten by each combine, so no result
  // carries over from the loop.
  CombineRgn(d, a, a, RGN_DIFF);
  RECT box;
  EXPECT_EQ(GetRgnBox(d, &box), NULLREGION);
  // Data round trip and equality.
  CombineRgn(d, a, b, RGN_XOR);
  // With a null buffer the call only reports the bytes needed; the second call must return that
  // same size once it has filled the buffer.
  DWORD size = GetRegionData(d, 0, nullptr);
  std::vector<char> buf(size);
  ASSERT_EQ(GetRegionData(d, size, reinterpret_cast<RGNDATA*>(buf.data())), size);
  HRGN e = ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(buf.data()));
  EXPECT_TRUE(EqualRgn(d, e));
  // Equality compares position as well as shape, so a shift of one pixel is enough to break it.
  OffsetRgn(e, 1, 0);
  EXPECT_FALSE(EqualRgn(d, e));
  // The probe shares just pixel (14, 14) with d, the last one of b, since b stops before 15. One
  // common pixel must count as a hit.
  RECT probe{14, 14, 20, 20};
  EXPECT_TRUE(RectInRegion(d, &probe));
  for (HRGN r : {a, b, d, e}) DeleteObject(r);
}

// Two rectangles meeting: the common part, or nothing where they only touch
// or overlap along one axis.
TEST(Regions, TwoRectanglesMeet) {
  // The box is what GetRgnBox must give for the common part; all zeros goes with NULLREGION.
  struct Case {
    const char* name;
    RECT b;
    int kind;
    RECT box;
  } cases[] = {
      {"overlapping", {5, 5, 15, 15}, SIMPLEREGION, {5, 5, 10, 10}},
      {"inside", {2, 3, 4, 5}, SIMPLEREGION, {2, 3, 4, 5}},
      {"the same", {0, 0, 10, 10}, SIMPLEREGION, {0, 0, 10, 10}},
      {"touching on the right", {10, 0, 20, 10}, NULLREGION, {0, 0, 0, 0}},
      {"rows shared, columns apart", {12, 2, 20, 8}, NULLREGION, {0, 0, 0, 0}},
      {"columns shared, rows apart", {2, 12, 8, 20}, NULLREGION, {0, 0, 0, 0}},
      {"left and above", {-5, -5, 1, 1}, SIMPLEREGION, {0, 0, 1, 1}},
  };
  HRGN a = CreateRectRgn(0, 0, 10, 10), d = CreateRectRgn(0, 0, 0, 0);
  for (const Case& c : cases) {
    HRGN b = CreateRectRgnIndirect(&c.b);
    // Intersection must not depend on operand order, so both orders run. The box read afterwards
    // belongs to the second one, because d is overwritten.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), c.kind) << c.name;
    EXPECT_EQ(CombineRgn(d, b, a, RGN_AND), c.kind) << c.name;
    RECT box;
    GetRgnBox(d, &box);
    EXPECT_TRUE(SameRect(box, c.box)) << c.name << ": " << box.left << "," << box.top << "," << box.right << ","
                                      << box.bottom;
    DeleteObject(b);
  }
  DeleteObject(a);
  DeleteObject(d);
}

// Cutting a region to a rectangle, or to another region moved by an
// offset, gives the same area and the same bands as building it row by row
// from the pixels both cover; rectangles take a shortcut that must agree.
TEST(Regions, CutsToARectangleMatchTheAreaBothCover) {
  using platform::Region;
  // An L made of a 12 by 4 bar on top and a 4 by 8 stem below it on the left. The two bands differ
  // in width, so it cannot collapse to one rectangle, and the area from (4, 4) onwards is the
  // hollow.
  auto ell = [] {
    Region r = Region::Combine(Region(RECT{0, 0, 12, 4}), Region(RECT{0, 4, 4, 12}), RGN_OR);
    EXPECT_EQ(r.Kind(), COMPLEXREGION);
    return r;
  };
  // The region is the shape being cut and stays unchanged through the loop; the code works on
  // copies of it, so both offsets start from the same place.
  struct Case {
    const char* name;
    Region region;
    RECT cut;
  } cases[] = {
      {"rectangle inside", Region(RECT{2, 2, 10, 10}), RECT{4, 3, 8, 9}},
      {"rectangle overlapping", Region(RECT{2, 2, 10, 10}), RECT{6, -3, 20, 5}},
      {"rectangle containing", Region(RECT{2, 2, 10, 10}), RECT{0, 0, 16, 16}},
      {"rectangle touching an edge", Region(RECT{2, 2, 10, 10}), RECT{10, 2, 14, 10}},
      {"rectangle apart", Region(RECT{2, 2, 10, 10}), RECT{11, 11, 14, 14}},
      {"rectangle, cut given right to left", Region(RECT{2, 2, 10, 10}), RECT{8, 9, 4, 3}},
      {"rectangle, empty cut", Region(RECT{2, 2, 10, 10}), RECT{5, 5, 5, 9}},
      {"empty region", Region(), RECT{0, 0, 16, 16}},
      {"L shape, corner", ell(), RECT{2, 2, 8, 8}},
      {"L shape, one arm", ell(), RECT{6, 0, 16, 16}},
      {"L shape, the hollow", ell(), RECT{5, 5, 12, 12}},
  };
  for (auto& c : cases) {
    // The offset moves the region and never the cut. The negative x and positive y catch a swapped
    // axis or a wrong sign.
    for (POINT offset : {POINT{0, 0}, POINT{-3, 2}}) {
      // What both cover, pixel by pixel, in the cut's coordinates.
      std::vector<std::array<int, 3>> spans;
      // The grid from -4 to 19 encloses every place where a moved region and its cut can overlap.
      for (int y = -4; y < 20; ++y)
        for (int x = -4; x < 20; ++x) {
          // Taking min and max accepts corners in either order: the cut 8, 9, 4, 3 covers columns
          // 4 to 7 and rows 3 to 8, and an empty cut covers nothing.
          const bool inCut = x >= std::min(c.cut.left, c.cut.right) && x < std::max(c.cut.left, c.cut.right) &&
                             y >= std::min(c.cut.top, c.cut.bottom) && y < std::max(c.cut.top, c.cut.bottom);
          // Subtracting the offset maps a pixel back to the unmoved region. With offset (-3, 2),
          // pixel (4, 4) asks for region point (7, 2). Each hit is stored as row, left, and
          // exclusive right.
          if (inCut && c.region.Contains(x - offset.x, y - offset.y)) spans.push_back({y, x, x + 1});
        }
      // The spans are one pixel wide, so comparing equal to a real cut needs neighbours joined and
      // like rows merged into the same bands.
      const Region expected = Region::FromSpans(spans);
      // First route: move a copy, then cut it with the rectangle call.
      Region cutByRect = c.region;
      cutByRect.Offset(offset.x, offset.y);
      cutByRect.IntersectRect(c.cut);
      EXPECT_TRUE(cutByRect == expected) << c.name << " offset " << offset.x;
      // Second route: start from the cut and intersect it with the unmoved region, passing the
      // offset as arguments. It must land where moving the region first does.
      Region cutByRegion(c.cut);
      cutByRegion.IntersectWith(c.region, offset.x, offset.y);
      EXPECT_TRUE(cutByRegion == expected) << c.name << " offset " << offset.x;
      // Third route: the general combine, in both operand orders, which must agree with the two
      // in-place cuts.
      Region moved = c.region;
      moved.Offset(offset.x, offset.y);
      EXPECT_TRUE(Region::Combine(moved, Region(c.cut), RGN_AND) == expected) << c.name << " offset " << offset.x;
      EXPECT_TRUE(Region::Combine(Region(c.cut), moved, RGN_AND) == expected) << c.name << " offset " << offset.x;
    }
  }
}

// Two rectangles combined by each operation, in every arrangement: the
// result covers exactly the pixels the operation says and has the bands a
// row-by-row build gives it.
TEST(Regions, TwoRectanglesCombineAsTheirPixelsDo) {
  using platform::Region;
  const RECT a{3, 3, 9, 9};
  // Each rectangle stands in a different relation to a, which spans 3 to 9 on both axes, so every
  // edge ordering that matters is met: equal, nested, touching, apart and crossing.
  const RECT others[] = {
      {3, 3, 9, 9},    // the same
      {4, 5, 8, 7},    // inside
      {0, 0, 12, 12},  // around
      {3, 0, 9, 12},   // around, sharing the sides
      {9, 3, 12, 9},   // touching at the right
      {3, 9, 9, 11},   // touching below
      {10, 10, 12, 12},  // apart
      {6, 6, 12, 12},  // overlapping a corner
      {5, 0, 7, 12},   // crossing
  };
  for (int op : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
    for (const RECT& b : others) {
      // Order matters for RGN_DIFF. Against the crossing bar, a minus b leaves columns 3, 4, 7 and
      // 8 over six rows, 24 pixels; b minus a leaves the bar's two ends, 12 pixels.
      for (bool swapped : {false, true}) {
        const RECT& first = swapped ? b : a;
        const RECT& second = swapped ? a : b;
        std::vector<std::array<int, 3>> spans;
        // No rectangle reaches past 12, so 13 rows and columns hold every possible result.
        for (int y = 0; y < 13; ++y)
          for (int x = 0; x < 13; ++x) {
            const bool in1 = x >= first.left && x < first.right && y >= first.top && y < first.bottom;
            const bool in2 = x >= second.left && x < second.right && y >= second.top && y < second.bottom;
            // The last branch is RGN_DIFF: in the first and not in the second.
            const bool in = op == RGN_AND ? in1 && in2 : op == RGN_OR ? in1 || in2 : op == RGN_XOR ? in1 != in2 : in1 && !in2;
            if (in) spans.push_back({y, x, x + 1});
          }
        // An empty outcome is compared too: a rectangle minus itself must equal a region built
        // from no spans.
        EXPECT_TRUE(Region::Combine(Region(first), Region(second), op) == Region::FromSpans(spans))
            << "op " << op << " with " << b.left << "," << b.top << "," << b.right << "," << b.bottom
            << (swapped ? " first" : " second");
      }
    }
  }
}

// The kind returned by the selecting call and the one GetClipBox reports must be the same for
// every clip.
TEST(Clipping, TheKindAndBoxOfEachClip) {
  // Each clip as the clipping calls report its kind and GetClipBox its box:
  // none, one rectangle, nothing left, and two rectangles.
  struct Case {
    // A rectangle with no width means its selecting call is skipped, which is how the "no clip"
    // row leaves the DC untouched.
    const char* what;
    RECT first, second;  // the second, when not empty, is added to the first
    int kind;
    RECT box;
  } const cases[] = {
      {"no clip", {0, 0, 0, 0}, {0, 0, 0, 0}, SIMPLEREGION, {0, 0, 10, 10}},
      {"one rectangle", {2, 3, 7, 8}, {0, 0, 0, 0}, SIMPLEREGION, {2, 3, 7, 8}},
      {"outside the surface", {12, 12, 15, 15}, {0, 0, 0, 0}, NULLREGION, {0, 0, 0, 0}},
      {"two rectangles", {1, 1, 3, 3}, {6, 5, 9, 9}, COMPLEXREGION, {1, 1, 9, 9}},
  };
  for (const Case& c : cases) {
    PixelSurface s(10, 10);
    // This start value stands for the case where nothing is selected: the whole surface counts as
    // one rectangle.
    int kind = SIMPLEREGION;
    if (c.first.right > c.first.left) {
      HRGN r = CreateRectRgnIndirect(&c.first);
      kind = SelectClipRgn(s.dc, r);
      // The handle goes away before the clip is checked, so the DC must hold its own copy of the
      // region.
      DeleteObject(r);
    }
    // RGN_OR adds to the clip already set. The box then spans both parts, 1, 1 to 9, 9, including
    // the gap between them.
    if (c.second.right > c.second.left) {
      HRGN r = CreateRectRgnIndirect(&c.second);
      kind = ExtSelectClipRgn(s.dc, r, RGN_OR);
      DeleteObject(r);
    }
    // The -1 fill makes a box that was never written fail, even where zeros are expected.
    RECT box{-1, -1, -1, -1};
    EXPECT_EQ(kind, c.kind) << c.what;
    EXPECT_EQ(GetClipBox(s.dc, &box), c.kind) << c.what;
    EXPECT_EQ(box.left, c.box.left) << c.what;
    EXPECT_EQ(box.top, c.box.top) << c.what;
    EXPECT_EQ(box.right, c.box.right) << c.what;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
  }
}

// A 6 by 6 clip with a 2 by 2 hole: its box ignores the hole, while painting must respect it.
TEST(Clipping, ClipRectsAndBox) {
  PixelSurface s(10, 10);
  IntersectClipRect(s.dc, 2, 2, 8, 8);
  ExcludeClipRect(s.dc, 4, 4, 6, 6);
  RECT box;
  EXPECT_EQ(GetClipBox(s.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 8);
  // The fill covers the whole surface, so the clip alone limits the ink to 36 - 4 = 32 pixels.
  PatBlt(s.dc, 0, 0, 10, 10, BLACKNESS);
  EXPECT_EQ(s.Count(kBlack), 36 - 4);
  EXPECT_EQ(s.At(4, 4), kWhite);
  // A null region removes the clip, and the box becomes one rectangle again.
  SelectClipRgn(s.dc, nullptr);
  EXPECT_EQ(GetClipBox(s.dc, &box), SIMPLEREGION);
  // Clipping is in device units: the window origin does not move it.
  HRGN r = CreateRectRgn(0, 0, 3, 3);
  SelectClipRgn(s.dc, r);
  SetWindowOrgEx(s.dc, -5, -5, nullptr);
  // Black from the earlier fill has to go first, or it would be counted below.
  s.Fill(kWhite);
  // With the window origin at -5, logical -5 is device 0, so this fill spans the whole surface and
  // the 3 by 3 clip leaves 9 pixels.
  PatBlt(s.dc, -5, -5, 10, 10, BLACKNESS);
  EXPECT_EQ(s.Count(kBlack), 9);
  DeleteObject(r);
}

// Combining with "no clip region" starts from the whole surface (the
// selected bitmap here), so the result is bounded by it.
TEST(Clipping, CombiningWithoutAClipRegionStartsFromTheSurface) {
  // The surface has 80 pixels and the hole 9. The hole lies wholly inside, so XOR removes it just
  // as DIFF does.
  struct Case {
    int mode;
    RECT expectBox;
    int inkInHole;  // pixels painted inside the hole (2..5, 2..5)
    int inkOutside;
  } cases[] = {
      {RGN_DIFF, {0, 0, 10, 8}, 0, 80 - 9},
      {RGN_AND, {2, 2, 5, 5}, 9, 0},
      {RGN_OR, {0, 0, 10, 8}, 9, 80 - 9},
      {RGN_XOR, {0, 0, 10, 8}, 0, 80 - 9},
  };
  for (const Case& c : cases) {
    PixelSurface s(10, 8);
    HRGN hole = CreateRectRgn(2, 2, 5, 5);
    EXPECT_NE(ExtSelectClipRgn(s.dc, hole, c.mode), ERROR) << c.mode;
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // A return of 1 means the DC now has a clip region, even though none was set before the
    // combine.
    ASSERT_EQ(GetClipRgn(s.dc, got), 1) << c.mode;
    RECT box;
    GetRgnBox(got, &box);
    EXPECT_TRUE(SameRect(box, c.expectBox)) << c.mode << ": " << box.left << "," << box.top << ","
                                                << box.right << "," << box.bottom;
    // Painting everything turns the clip into ink, so the count checks what drawing obeys and not
    // just what the region calls report.
    PatBlt(s.dc, 0, 0, 10, 8, BLACKNESS);
    int hole9 = 0;
    for (int y = 2; y < 5; ++y)
      for (int x = 2; x < 5; ++x) hole9 += s.At(x, y) == kBlack;
    EXPECT_EQ(hole9, c.inkInHole) << c.mode;
    EXPECT_EQ(s.Count(kBlack) - hole9, c.inkOutside) << c.mode;
    DeleteObject(got);
    DeleteObject(hole);
  }
}

// In a mono source a set bit takes the background colour and a clear bit the text colour, which is
// easy to get backwards.
TEST(Blits, MonochromeToColourUsesTextAndBackgroundColours) {
  PixelSurface s(4, 1);
  // The leftmost pixel is the highest bit, so 0xA0 reads 1 0 1 0. The second byte pads the row to
  // 16 bits.
  const BYTE bits[] = {0xA0, 0};  // 1 0 1 0
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(s.dc);
  HGDIOBJ old = SelectObject(mdc, mono);
  SetTextColor(s.dc, kRed);
  SetBkColor(s.dc, RGB(0, 0, 255));
  BitBlt(s.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(s.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(s.At(1, 0), kRed);
  // Colour to mono: the source background colour becomes white.
  SetBkColor(s.dc, kRed);
  // Pixel 1 is red and matches the background, so it turns white; pixel 0 is blue and turns black.
  // The mono picture comes back inverted.
  BitBlt(mdc, 0, 0, 4, 1, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 0, 0), kBlack);
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(Blits, StretchAndTernaryOperations) {
  PixelSurface src(2, 2), dst(4, 4);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 1, kBlack);
  // Doubling both sides turns each source pixel into a 2 by 2 block.
  StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.Picture(kRed), "##..\n##..\n....\n....\n");
  EXPECT_EQ(dst.Picture(kBlack), "....\n....\n..##\n..##\n");
  // Mirrored by a negative width: the edges are 4 and 0.
  StretchBlt(dst.dc, 4, 0, -4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.Picture(kRed), "..##\n..##\n....\n....\n");
  // SRCINVERT twice restores; DSTINVERT inverts.
  PixelSurface a(2, 1, RGB(1, 2, 3)), b(2, 1, RGB(200, 100, 50));
  BitBlt(b.dc, 0, 0, 2, 1, a.dc, 0, 0, SRCINVERT);
  // SRCINVERT is an XOR of source and destination per channel, which is why a second pass gives
  // back 200, 100, 50.
  EXPECT_EQ(b.At(0, 0), RGB(1 ^ 200, 2 ^ 100, 3 ^ 50));
  BitBlt(b.dc, 0, 0, 2, 1, a.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(b.At(0, 0), RGB(200, 100, 50));
  PatBlt(b.dc, 0, 0, 1, 1, DSTINVERT);
  // Inverting is 255 minus each channel: 200, 100, 50 become 55, 155, 205. Only pixel 0 is
  // touched, so pixel 1 still holds its old colour for the pattern test.
  EXPECT_EQ(b.At(0, 0), RGB(55, 155, 205));
  // A pattern operation through the selected brush.
  HBRUSH br = CreateSolidBrush(RGB(0x0F, 0xF0, 0x00));
  SelectObject(b.dc, br);
  PatBlt(b.dc, 1, 0, 1, 1, PATINVERT);
  EXPECT_EQ(b.At(1, 0), RGB(200 ^ 0x0F, 100 ^ 0xF0, 50));
  // A stock brush takes over so that the solid one is no longer selected when deleted.
  SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(br);
}

TEST(Blits, AlphaBlendAndTransparentBlt) {
  PixelSurface src(2, 1), dst(2, 1, RGB(0, 0, 200));
  // Premultiplied means the red is already scaled by alpha, so it is added as it is: red 128, and
  // blue 200 * 127 / 255, about 100. The checks allow 1 for rounding.
  src.bits[0] = 0x80800000;  // premultiplied red at half alpha
  src.bits[1] = 0x00000000;  // fully transparent
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, bf));
  EXPECT_NEAR(GetRValue(dst.At(0, 0)), 128, 1);
  EXPECT_NEAR(GetBValue(dst.At(0, 0)), 100, 1);
  EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 200));
  // Here one alpha applies to the whole source. Asking for 3 columns of a 2-wide source must make
  // the call fail.
  BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0};
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 3, 1, constant));  // outside the source
  PixelSurface t(3, 1, kRed), d2(3, 1, kBlack);
  SetPixel(t.dc, 1, 0, RGB(0, 255, 0));
  // Source pixels of the key colour are skipped, so the red ends leave black showing and only the
  // green middle is copied.
  TransparentBlt(d2.dc, 0, 0, 3, 1, t.dc, 0, 0, 3, 1, kRed);
  EXPECT_EQ(d2.Picture(kBlack), "#.#\n");
}

TEST(Layout, MirroredDcFlipsCoordinatesAndBitmaps) {
  PixelSurface s(10, 2);
  SetLayout(s.dc, LAYOUT_RTL);
  // In a mirrored DC, x counts from the right edge: logical 0 to 3 on a 10-wide surface is device
  // 7 to 10.
  PatBlt(s.dc, 0, 0, 3, 1, BLACKNESS);
  EXPECT_EQ(s.Picture(kBlack), ".......###\n..........\n");
  PixelSurface src(2, 1);
  SetPixel(src.dc, 0, 0, kRed);
  BitBlt(s.dc, 0, 1, 2, 1, src.dc, 0, 0, SRCCOPY);
  // Logical [0, 2) is device [8, 10); the bitmap is mirrored with the DC.
  EXPECT_EQ(s.At(9, 1), kRed);
  EXPECT_EQ(s.At(8, 1), kWhite);
  // The target stays at device 8 to 10, but the source keeps its left-to-right order, so the red
  // pixel now lands at 8.
  BitBlt(s.dc, 0, 1, 2, 1, src.dc, 0, 0, SRCCOPY | NOMIRRORBITMAP);
  EXPECT_EQ(s.At(8, 1), kRed);
  EXPECT_EQ(s.At(9, 1), kWhite);
  EXPECT_EQ(GetLayout(s.dc), (DWORD)LAYOUT_RTL);
}

// Deletion depends on the object: a selected bitmap is refused, a selected pen is deleted later,
// and a stock object reports success yet survives.
TEST(Objects, SelectionDeletionAndStockObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ old = SelectObject(dc, bm);
  EXPECT_FALSE(DeleteObject(bm));  // a selected bitmap cannot be deleted
  HPEN pen = CreatePen(PS_DASH, 1, kRed);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  EXPECT_TRUE(DeleteObject(pen));  // deferred while selected
  // The handle still names a pen because the DC is using it; selecting the old pen back completes
  // the deletion and the type becomes 0.
  EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN);
  SelectObject(dc, oldPen);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bm);
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
  EXPECT_EQ(GetObjectType(dc), (DWORD)OBJ_MEMDC);
  // SaveDC / RestoreDC bring back colours and objects.
  int level = SaveDC(dc);
  // Both changes come after SaveDC, so the restore must bring back the default black text and
  // white brush.
  SetTextColor(dc, kRed);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // DC_BRUSH follows SetDCBrushColor.
  PixelSurface s(2, 1);
  SelectObject(s.dc, GetStockObject(DC_BRUSH));
  // The colour is set after the brush is selected, so painting has to look it up at that time.
  SetDCBrushColor(s.dc, kRed);
  PatBlt(s.dc, 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(s.At(0, 0), kRed);
  DeleteDC(dc);
}

// CreatePen keeps the size of a negative width, and an invisible pen reads
// back as one unit wide and black.
TEST(Objects, CreatePenNormalisesWhatGetObjectReports) {
  // The want fields hold what LOGPEN must report: width -123 reads back as 123, zero stays zero,
  // and PS_NULL gives width 1 and colour 0 whatever was asked.
  struct Case {
    int style, width;
    COLORREF color;
    UINT wantStyle;
    int wantWidth;
    COLORREF wantColor;
  } cases[] = {
      {PS_SOLID, -123, RGB(0x12, 0x34, 0x56), PS_SOLID, 123, RGB(0x12, 0x34, 0x56)},
      {PS_INSIDEFRAME, -5, kRed, PS_INSIDEFRAME, 5, kRed},
      {PS_DASH, -3, kRed, PS_DASH, 3, kRed},
      {PS_DOT, -1, kRed, PS_DOT, 1, kRed},
      {PS_SOLID, 0, kRed, PS_SOLID, 0, kRed},
      {PS_NULL, -123, RGB(0x12, 0x34, 0x56), PS_NULL, 1, 0},
      {PS_NULL, 7, kRed, PS_NULL, 1, 0},
      {PS_NULL, 0, kRed, PS_NULL, 1, 0},
      {PS_USERSTYLE, -4, kRed, PS_SOLID, 4, kRed},  // not a style of CreatePen: solid
  };
  for (const Case& c : cases) {
    HPEN pen = CreatePen(c.style, c.width, c.color);
    LOGPEN lp{};
    // GetObjectA returns the bytes written, so a full-size result is needed before the fields mean
    // anything.
    ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, c.wantStyle) << c.style << "/" << c.width;
    EXPECT_EQ(lp.lopnWidth.x, c.wantWidth) << c.style << "/" << c.width;
    EXPECT_EQ(lp.lopnColor, c.wantColor) << c.style << "/" << c.width;
    DeleteObject(pen);
  }
  // The wide pen a negative width makes draws wide.
  PixelSurface s(20, 20);
  HPEN wide = CreatePen(PS_SOLID, -5, kBlack);
  HGDIOBJ old = SelectObject(s.dc, wide);
  MoveToEx(s.dc, 2, 10, nullptr);
  LineTo(s.dc, 18, 10);
  SelectObject(s.dc, old);
  DeleteObject(wide);
  // A width of 5 centred on row 10 covers rows 8 to 12; rows 6 and 14 lie clear of it and must
  // stay white.
  for (int y = 8; y <= 12; ++y) EXPECT_EQ(s.At(10, y), kBlack) << y;
  EXPECT_EQ(s.At(10, 6), kWhite);
  EXPECT_EQ(s.At(10, 14), kWhite);
}

TEST(Objects, DibSectionBottomUpAndGetDIBits) {
  BITMAPINFO bi{};
  // Three 24-bit pixels take 9 bytes, padded to a 12-byte row. The positive height stores the
  // bottom row first.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  BYTE* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(h, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, h);
  SetPixel(dc, 0, 0, RGB(1, 2, 3));  // top row: last in memory
  // The top row starts at byte 12 and its bytes run blue, green, red, so RGB(1, 2, 3) puts 3 first
  // and 1 third.
  EXPECT_EQ(bits[12 + 0], 3);
  EXPECT_EQ(bits[12 + 2], 1);
  DIBSECTION ds;
  ASSERT_EQ(GetObjectA(h, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);
  BITMAPINFO out{};
  // The negative height asks for rows from the top down, so the pixel set at (0, 0) arrives in
  // px[0]. The mask there drops the unused high byte.
  out.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t px[6] = {};
  EXPECT_EQ(GetDIBits(dc, h, 0, 2, px, &out, DIB_RGB_COLORS), 2);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x010203u);
  // Deleting the DC first releases the bitmap, which can then be deleted.
  DeleteDC(dc);
  DeleteObject(h);
}

// Walking a region's rows downwards, by every row or in strides, from above
// it or from inside it: each row gets the pairs of the band that holds it,
// and `until` is exactly where the rows' pairs next change.
TEST(Regions, RowWalkerGivesEachRowItsBandAndWhereItEnds) {
  using platform::Region;
  // The hole splits the ring into three bands, with two pairs of edges in the middle one, rows 4
  // to 7.
  const Region ring = Region::Combine(Region(RECT{0, 0, 12, 12}), Region(RECT{4, 4, 8, 8}), RGN_DIFF);
  // Rows 4 to 8 belong to no band here; the next region fills rows 4 and 5, so that one band
  // begins exactly where another ends.
  const Region apart = Region::Combine(Region(RECT{0, 2, 5, 4}), Region(RECT{3, 9, 9, 14}), RGN_OR);
  const Region stairs = Region::Combine(apart, Region(RECT{-3, 4, 2, 6}), RGN_OR);
  const struct {
    const char* name;
    Region region;
  } cases[] = {{"empty", Region()}, {"rectangle", Region(RECT{2, 3, 9, 7})}, {"ring", ring},
               {"bands with a gap", apart}, {"touching bands", stairs}};
  // The starting row may be above the region, or inside it: row 5 falls in the ring's middle band
  // and in the gap of the separated bands.
  const struct {
    int first, stride;
  } walks[] = {{-4, 1}, {-4, 3}, {5, 1}, {10, 2}, {20, 1}};
  for (const auto& c : cases) {
    for (const auto& w : walks) {
      // A walker only moves downwards, so each walk needs a new one.
      Region::RowWalker walker(c.region);
      for (int y = w.first; y < 18; y += w.stride) {
        int until = 0;
        const std::vector<int>* xs = walker.Row(y, &until);
        const Region::Band* band = c.region.BandAt(y);
        // The comparison is by pointer: the walker must hand out the band's own list, or null in a
        // gap, as the direct lookup in BandAt does.
        ASSERT_EQ(xs, band ? &band->xs : nullptr) << c.name << " row " << y << " from " << w.first;
        ASSERT_GT(until, y) << c.name << " row " << y;
        // Past the last band `until` is INT_MAX, so the scan is capped. No region here goes below
        // row 14, and 40 is well beyond that.
        const int last = std::min(until, 40);
        for (int below = y; below < last; ++below)
          ASSERT_EQ(c.region.BandAt(below), band) << c.name << " row " << below << " before " << until;
        // A gap counts as a change too: row 4 of the separated bands gives null until 9. INT_MAX
        // is allowed only when no band lies further down.
        if (until != INT_MAX) EXPECT_NE(c.region.BandAt(until), band) << c.name << " row " << y;
        else EXPECT_TRUE(c.region.Empty() || y >= c.region.Bounds().bottom) << c.name << " row " << y;
      }
    }
  }
}
