// Small polygons are filled straight from their edges; every shape, pen,
// fill mode, clip and raster operation must give the pixels the general
// region-building path gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/shapes.h"
#include "platform/gdi/tests/gdi_fixture.h"

namespace {

// Side in pixels of the square test surface. The shapes fit inside it save the one meant to run
// off it, and the "nothing" clip at 30 to 40 lies wholly outside, so raising this past 30 would
// change what that case tests.
constexpr int kSize = 24;

// The outline is left open: Polygon joins the last point back to the first.
struct Shape {
  const char* name;
  std::vector<POINT> pts;
};

// A maker rather than a handle, so each drawing creates its own pen and can delete it afterwards.
struct PenCase {
  const char* name;
  std::function<HPEN()> make;  // null pen object: the stock NULL_PEN
};

// Runs on a fresh DC just before the polygon is drawn, so it may change any DC state: the cases
// below also move the origin or set the raster operation.
struct ClipCase {
  const char* name;
  std::function<void(HDC)> apply;
};

// Draws the polygon with the chosen path and returns the pixels.
std::vector<uint32_t> Draw(bool fast, const Shape& shape, const PenCase& pen, int fillMode, const ClipCase& clip,
                           int rop2) {
  // The switch takes no DC, so it outlasts this surface; it is set back to true before returning,
  // or later drawings would inherit the general path.
  platform::SetSmallPolygonFastPath(fast);
  // The background is neither black nor white, so xor gives colours of its own: brush (20, 90,
  // 200) over (250, 240, 230) becomes (238, 170, 46). A pixel painted twice under xor returns to
  // the background, which shows up double painting that a plain copy would hide.
  PixelSurface s(kSize, kSize, RGB(250, 240, 230));
  HPEN hPen = pen.make ? pen.make() : nullptr;
  HGDIOBJ oldPen = SelectObject(s.dc, hPen ? static_cast<HGDIOBJ>(hPen) : GetStockObject(NULL_PEN));
  HBRUSH hBrush = CreateSolidBrush(RGB(20, 90, 200));
  HGDIOBJ oldBrush = SelectObject(s.dc, hBrush);
  SetPolyFillMode(s.dc, fillMode);
  SetROP2(s.dc, rop2);
  clip.apply(s.dc);
  EXPECT_TRUE(Polygon(s.dc, shape.pts.data(), static_cast<int>(shape.pts.size())));
  std::vector<uint32_t> out(s.bits, s.bits + kSize * kSize);
  // The old objects go back first, since GDI does not delete a pen or brush while a DC has it
  // selected.
  SelectObject(s.dc, oldBrush);
  SelectObject(s.dc, oldPen);
  DeleteObject(hBrush);
  if (hPen) DeleteObject(hPen);
  platform::SetSmallPolygonFastPath(true);
  return out;
}

// Draws each combination twice, with the fast path off and then on, and compares the surfaces
// whole: 12 shapes, 4 pens, 5 clips, 2 fill modes and 2 raster operations make 960 comparisons.
TEST(SmallPolygons, DrawTheSamePixelsAsTheGeneralPath) {
  // The two-point and collinear shapes enclose no area, so only a pen can mark them.
  const Shape shapes[] = {
      {"expand triangle, downwards", {{8, 10}, {12, 10}, {10, 12}}},
      {"chevron triangle, to the right", {{10, 6}, {14, 10}, {10, 14}}},
      {"slanted thin triangle", {{1, 2}, {22, 7}, {3, 9}}},
      {"square with horizontal edges", {{3, 3}, {15, 3}, {15, 15}, {3, 15}}},
      {"concave arrow", {{2, 10}, {10, 2}, {10, 7}, {20, 7}, {20, 13}, {10, 13}, {10, 18}}},
      {"self-crossing star", {{12, 1}, {18, 21}, {2, 8}, {22, 8}, {6, 21}}},
      {"doubly wound bow", {{2, 2}, {20, 20}, {20, 2}, {2, 20}, {2, 2}, {20, 2}}},
      {"partly off the surface", {{-6, -3}, {30, 4}, {8, 40}}},
      {"a line of two points", {{3, 4}, {19, 15}}},
      {"collinear points", {{2, 2}, {8, 8}, {14, 14}}},
      {"eight points", {{8, 1}, {15, 1}, {22, 8}, {22, 15}, {15, 22}, {8, 22}, {1, 15}, {1, 8}}},
      {"nine points: the general path", {{8, 1}, {15, 1}, {22, 8}, {22, 15}, {15, 22}, {8, 22}, {1, 15}, {1, 8}, {4, 4}}},
  };
  const PenCase pens[] = {
      {"no pen", nullptr},
      {"thin solid pen", [] { return CreatePen(PS_SOLID, 1, RGB(200, 30, 30)); }},
      {"thin dotted pen", [] { return CreatePen(PS_DOT, 1, RGB(10, 150, 40)); }},
      {"wide pen", [] { return CreatePen(PS_SOLID, 3, RGB(120, 0, 120)); }},
  };
  // Rectangles are half-open: the first keeps columns 5 to 16 and rows 4 to 12, while the excluded
  // one leaves columns 0 to 8 and 12 to 23. Under the moved origin the point (8, 10) lands on
  // pixel (11, 8). With everything clipped away, Polygon must still report success.
  const ClipCase clips[] = {
      {"no clip", [](HDC) {}},
      {"a rectangle cutting through", [](HDC dc) { IntersectClipRect(dc, 5, 4, 17, 13); }},
      {"two rectangles", [](HDC dc) { ExcludeClipRect(dc, 9, 0, 12, kSize); }},
      {"nothing", [](HDC dc) { IntersectClipRect(dc, 30, 30, 40, 40); }},
      {"moved origin", [](HDC dc) { SetViewportOrgEx(dc, 3, -2, nullptr); }},
  };
  const int fillModes[] = {ALTERNATE, WINDING};
  const int rops[] = {R2_COPYPEN, R2_XORPEN};
  for (const Shape& shape : shapes)
    for (const PenCase& pen : pens)
      for (const ClipCase& clip : clips)
        for (int mode : fillModes)
          for (int rop : rops) {
            // The comparison below yields only a number, so this trace is what names the failing
            // combination.
            SCOPED_TRACE(std::string(shape.name) + " / " + pen.name + " / " + clip.name +
                         (mode == WINDING ? " / winding" : " / alternate") + (rop == R2_XORPEN ? " / xor" : ""));
            const std::vector<uint32_t> general = Draw(false, shape, pen, mode, clip, rop);
            const std::vector<uint32_t> fast = Draw(true, shape, pen, mode, clip, rop);
            EXPECT_EQ(std::memcmp(general.data(), fast.data(), general.size() * sizeof(uint32_t)), 0);
          }
}

// PolygonInColor must match Polygon drawn with the stock DC pen and brush set to the same colour,
// with the fast path both on and off.
TEST(SmallPolygons, OneColourPolygonsDrawAsTheDcPenAndBrushDo) {
  const std::vector<POINT> shapes[] = {
      {{8, 10}, {12, 10}, {10, 12}},
      {{10, 6}, {14, 10}, {10, 14}},
      {{2, 10}, {10, 2}, {10, 7}, {20, 7}, {20, 13}, {10, 13}, {10, 18}},
      {{8, 1}, {15, 1}, {22, 8}, {22, 15}, {15, 22}, {8, 22}, {1, 15}, {1, 8}, {4, 4}},
  };
  const ClipCase clips[] = {
      {"no clip", [](HDC) {}},
      {"a rectangle cutting through", [](HDC dc) { IntersectClipRect(dc, 5, 4, 17, 13); }},
      {"two rectangles", [](HDC dc) { ExcludeClipRect(dc, 9, 0, 12, kSize); }},
      {"xor", [](HDC dc) { SetROP2(dc, R2_XORPEN); }},
  };
  constexpr COLORREF kColour = RGB(30, 60, 90);
  auto draw = [&](bool oneCall, bool fast, const std::vector<POINT>& pts, const ClipCase& clip) {
    platform::SetSmallPolygonFastPath(fast);
    PixelSurface s(kSize, kSize, RGB(250, 240, 230));
    // A dotted red pen and a grey brush differ from kColour, so a call that drew with the DC's own
    // objects would show in the pixels.
    HPEN pen = CreatePen(PS_DOT, 1, kRed);
    HGDIOBJ oldPen = SelectObject(s.dc, pen);
    HGDIOBJ oldBrush = SelectObject(s.dc, GetStockObject(GRAY_BRUSH));
    clip.apply(s.dc);
    const int n = static_cast<int>(pts.size());
    if (oneCall) {
      EXPECT_TRUE(platform::PolygonInColor(s.dc, pts.data(), n, kColour));
      // The DC's own pen and brush are still selected.
      EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), pen);
      EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), GetStockObject(GRAY_BRUSH));
    } else {
      // These replace the red pen and grey brush, but oldPen and oldBrush still hold the DC's
      // first objects, so the restore below serves both branches.
      SelectObject(s.dc, GetStockObject(DC_PEN));
      SelectObject(s.dc, GetStockObject(DC_BRUSH));
      SetDCPenColor(s.dc, kColour);
      SetDCBrushColor(s.dc, kColour);
      EXPECT_TRUE(Polygon(s.dc, pts.data(), n));
    }
    std::vector<uint32_t> out(s.bits, s.bits + kSize * kSize);
    SelectObject(s.dc, oldBrush);
    SelectObject(s.dc, oldPen);
    DeleteObject(pen);
    platform::SetSmallPolygonFastPath(true);
    return out;
  };
  for (const std::vector<POINT>& pts : shapes)
    for (const ClipCase& clip : clips)
      for (bool fast : {true, false}) {
        SCOPED_TRACE(std::to_string(pts.size()) + " points / " + clip.name + (fast ? "" : " / general path"));
        EXPECT_EQ(draw(true, fast, pts, clip), draw(false, fast, pts, clip));
      }
}

TEST(SmallPolygons, TheExpandTriangleIsFilledAndOutlined) {
  // A downward triangle in one colour: its fill and its outline together
  // make the three rows the bar's expand button shows.
  PixelSurface s(8, 5);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  HGDIOBJ oldBrush = SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  // The fill alone stops short of the right and bottom edges, giving columns 1 to 4 on row 1 and 2
  // to 3 on row 2; the outline adds (5, 1), (4, 2) and the tip (3, 3).
  POINT pts[] = {{1, 1}, {5, 1}, {3, 3}};
  Polygon(s.dc, pts, 3);
  EXPECT_EQ(s.Picture(kBlack),
            "........\n"
            ".#####..\n"
            "..###...\n"
            "...#....\n"
            "........\n");
  SelectObject(s.dc, oldBrush);
  SelectObject(s.dc, oldPen);
  DeleteObject(pen);
}

}  // namespace
