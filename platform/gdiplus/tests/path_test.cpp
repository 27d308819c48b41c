// Paths and regions: how figures are built and joined, tight bounds, fills
// by fill mode, and regions as hit tests, GDI regions and clips.
#include <cmath>

#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace {

class PathTest : public GdiplusTest {};

// Returns one type byte for each point: 0 starts a figure, 1 ends a line, 3 belongs to a curve,
// and 0x80 is added on the last point of a closed figure. The call's status is dropped, so if it
// failed the result would be the zeros the vector starts with.
std::vector<BYTE> Types(const GraphicsPath& p) {
  std::vector<BYTE> t(p.GetPointCount());
  p.GetPathTypes(t.data(), (INT)t.size());
  return t;
}

// Gives the coordinates in the same order as Types, so an index means the same point in both
// results.
std::vector<PointF> Points(const GraphicsPath& p) {
  std::vector<PointF> v(p.GetPointCount());
  p.GetPathPoints(v.data(), (INT)v.size());
  return v;
}

// A path with rounded corners of radius r, as dialogs draw their frames.
void RoundRect(GraphicsPath& p, REAL x, REAL y, REAL w, REAL h, REAL r) {
  // The arcs run clockwise from the left end of the top left corner, and each line starts where
  // the arc before it ends, so no extra joins appear. With x 0, w 40 and r 8 the first arc ends at
  // (8, 0), the top edge runs to (32, 0) and the next arc's box starts at x 24.
  p.AddArc(x, y, 2 * r, 2 * r, 180, 90);
  p.AddLine(x + r, y, x + w - r, y);
  p.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
  p.AddLine(x + w, y + r, x + w, y + h - r);
  p.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
  p.AddLine(x + w - r, y + h, x + r, y + h);
  p.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
  // The left edge is never added as a line; closing draws it from the end of the last arc back to
  // the start of the first.
  p.CloseFigure();
}

TEST_F(PathTest, FiguresJoinOpenSegmentsAndCloseShapes) {
  GraphicsPath p;
  ASSERT_EQ(p.AddLine(0, 0, 10, 0), Ok);
  // A second line continues the figure: its start is joined to the last point.
  ASSERT_EQ(p.AddLine(10, 5, 20, 5), Ok);
  // Starting where the figure ends adds no zero-length join.
  ASSERT_EQ(p.AddLine(20, 5, 20, 10), Ok);
  // Five points for three lines: two from the first, two from the second with its start reached by
  // a joining line, and only the end of the third, whose start was already there.
  EXPECT_EQ(Types(p), (std::vector<BYTE>{0, 1, 1, 1, 1}));
  ASSERT_EQ(p.CloseFigure(), Ok);
  // 0x81 is a line point (1) with the closing bit (0x80); closing adds no point.
  EXPECT_EQ(Types(p).back(), 0x81);
  // After a closed figure the next segment starts a new one.
  p.AddLine(30, 0, 40, 0);
  // Ends the figure without closing it, so the line to (40, 0) keeps a plain 1 and the next line
  // begins with a 0 instead of being joined on.
  p.StartFigure();
  p.AddLine(50, 0, 60, 0);
  p.AddRectangle(RectF(1, 2, 3, 4));
  EXPECT_EQ(Types(p), (std::vector<BYTE>{0, 1, 1, 1, 0x81, 0, 1, 0, 1, 0, 1, 1, 0x81}));
  auto pts = Points(p);
  // Points 0 to 4 are the closed figure, 5 to 8 the two open lines and 9 to 12 the rectangle, so
  // 11 is its corner opposite the start: (1 + 3, 2 + 4).
  EXPECT_EQ(pts[11].X, 4);
  EXPECT_EQ(pts[11].Y, 6);
  // Only the ends of the two open lines, points 6 and 8, gain the closing bit; figures already
  // closed stay as they were.
  p.CloseAllFigures();
  EXPECT_EQ(Types(p), (std::vector<BYTE>{0, 1, 1, 1, 0x81, 0, 0x81, 0, 0x81, 0, 1, 1, 0x81}));

  GraphicsPath e;
  ASSERT_EQ(e.AddEllipse(0, 0, 20, 10), Ok);
  ASSERT_EQ(e.GetPointCount(), 13);  // a start and four quarter curves
  EXPECT_EQ(Types(e).back(), 0x83);
  auto ep = Points(e);
  // The ellipse starts at angle 0, the rightmost point, at half its height. Each quarter takes
  // three more points, so point 3 is where the first quarter ends.
  EXPECT_NEAR(ep[0].X, 20, 1e-4);
  EXPECT_NEAR(ep[0].Y, 5, 1e-4);
  EXPECT_NEAR(ep[3].X, 10, 1e-4);  // a quarter turn clockwise: the bottom
  EXPECT_NEAR(ep[3].Y, 10, 1e-4);

  GraphicsPath pie;
  ASSERT_EQ(pie.AddPie(0, 0, 10, 10, 0, 90), Ok);
  auto pp = Points(pie);
  EXPECT_EQ(pp[0].X, 5);  // from the centre
  EXPECT_EQ(pp[0].Y, 5);
  // Centre, a line to the start of the arc at (10, 5), then one curve of three points whose last
  // one closes the pie.
  EXPECT_EQ(Types(pie), (std::vector<BYTE>{0, 1, 3, 3, 0x83}));
}

// The calls run while the table is being filled, all on the same path, so the point count checked
// after the loop covers every refused call together.
TEST_F(PathTest, BadArgumentsLeaveThePathAlone) {
  GraphicsPath p;
  PointF two[2] = {PointF(0, 0), PointF(1, 1)};
  PointF five[5] = {};
  struct Case {
    const char* what;
    Status got;
  } cases[] = {
      {"polygon of two points", p.AddPolygon(two, 2)},
      {"curves need 3n+1 points", p.AddBeziers(five, 5)},
      {"arc of an empty ellipse", p.AddArc(0, 0, 0, 10, 0, 90)},
      {"ellipse of negative size", p.AddEllipse(0, 0, -5, 5)},
      {"no points", p.AddLines(static_cast<const PointF*>(nullptr), 3)},
      {"not a number", p.AddLine((REAL)NAN, 0.0f, 1.0f, 1.0f)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, InvalidParameter) << c.what;
  EXPECT_EQ(p.GetPointCount(), 0);
  // An empty rectangle adds nothing and is no error.
  EXPECT_EQ(p.AddRectangle(Rect(5, 5, 0, 10)), Ok);
  EXPECT_EQ(p.GetPointCount(), 0);
  // Filled with ones beforehand, so the zeros expected below must have been written by GetBounds.
  RectF b(1, 1, 1, 1);
  EXPECT_EQ(p.GetBounds(&b), Ok);
  EXPECT_TRUE(b.Equals(RectF()));
  // The buffers must hold every point.
  PointF one[1];
  GraphicsPath q;
  q.AddLine(0, 0, 1, 1);
  // The line put two points in the path, and the count passed admits only one.
  EXPECT_EQ(q.GetPathPoints(one, 1), InsufficientBuffer);
}

TEST_F(PathTest, BoundsFollowTheCurvesNotTheirControlPoints) {
  GraphicsPath e;
  e.AddEllipse(RectF(10, 20, 30, 40));
  RectF b;
  ASSERT_EQ(e.GetBounds(&b), Ok);
  EXPECT_NEAR(b.X, 10, 1e-3);
  EXPECT_NEAR(b.Y, 20, 1e-3);
  EXPECT_NEAR(b.Width, 30, 1e-3);
  EXPECT_NEAR(b.Height, 40, 1e-3);
  Pen pen(Color(255, 0, 0, 0), 4);
  ASSERT_EQ(e.GetBounds(&b, nullptr, &pen), Ok);
  // A pen 4 wide reaches 2 beyond the outline on each side: 10 - 2 = 8 on the left, and 30 + 4 =
  // 34 across.
  EXPECT_NEAR(b.X, 8, 1e-3);
  EXPECT_NEAR(b.Width, 34, 1e-3);

  GraphicsPath arc;
  arc.AddArc(0, 0, 100, 100, 0, 90);  // the lower right quarter
  Rect r;
  ASSERT_EQ(arc.GetBounds(&r), Ok);
  // The arc runs from (100, 50) to (50, 100). The centre and the other three quarters are not part
  // of the path, so the box is 50 by 50 and starts at (50, 50).
  EXPECT_EQ(r.X, 50);
  EXPECT_EQ(r.Y, 50);
  EXPECT_EQ(r.Width, 50);
  EXPECT_EQ(r.Height, 50);
}

TEST_F(PathTest, FillModeDecidesWhetherAnInnerFigureIsAHole) {
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    GraphicsPath p(mode);
    p.AddRectangle(Rect(0, 0, 10, 10));
    p.AddRectangle(Rect(3, 3, 4, 4));  // same direction as the outer one
    EXPECT_TRUE(p.IsVisible(1, 1));
    // A ray from (5, 5) crosses both outlines. Two crossings are even, so alternate mode calls the
    // point outside; both figures turn the same way, so the winding count is 2 and winding mode
    // calls it inside.
    EXPECT_EQ(p.IsVisible(5, 5), mode == FillModeWinding);
    EXPECT_FALSE(p.IsVisible(11, 5));

    // Two pixels larger than the outer rectangle, so that pixel 9 can be seen as the last one
    // filled and pixel 10 as the first one left white.
    Dib d(12, 12, 0x00FFFFFF);
    Graphics g(d.dc);
    SolidBrush black(Color(255, 0, 0, 0));
    ASSERT_EQ(g.FillPath(&black, &p), Ok);
    EXPECT_EQ(d.Rgb(1, 1), 0u);
    EXPECT_EQ(d.Rgb(9, 9), 0u);
    EXPECT_EQ(d.Rgb(10, 10), 0xFFFFFFu);
    EXPECT_EQ(d.Rgb(5, 5), mode == FillModeWinding ? 0u : 0xFFFFFFu);
  }
}

TEST_F(PathTest, RoundedRectangleFillsInsideItsCorners) {
  GraphicsPath p;
  RoundRect(p, 0, 0, 40, 20, 8);
  Dib d(40, 20, 0x00FFFFFF);
  Graphics g(d.dc);
  SolidBrush blue(Color(255, 0, 0, 255));
  ASSERT_EQ(g.FillPath(&blue, &p), Ok);
  // The radius is 8, so the top left corner is rounded about (8, 8): (1, 1) lies about 9.9 away
  // and stays white, while (4, 4) lies about 5.7 away and is filled.
  for (POINT corner : {POINT{0, 0}, POINT{39, 0}, POINT{0, 19}, POINT{39, 19}, POINT{1, 1}})
    EXPECT_EQ(d.Rgb(corner.x, corner.y), 0xFFFFFFu) << corner.x << "," << corner.y;
  for (POINT inside : {POINT{20, 0}, POINT{0, 10}, POINT{39, 10}, POINT{20, 19}, POINT{4, 4}, POINT{35, 15}})
    EXPECT_EQ(d.Rgb(inside.x, inside.y), 0x0000FFu) << inside.x << "," << inside.y;

  // Its outline lands on the edge pixels and leaves the middle alone.
  Dib o(40, 20, 0x00FFFFFF);
  Graphics go(o.dc);
  Pen pen(Color(255, 255, 0, 0), 1);
  GraphicsPath inner;
  // One less than the bitmap each way, because the pen is centred on the path: with a height of 20
  // the bottom edge would run along y 20, past the last row, 19.
  RoundRect(inner, 0, 0, 39, 19, 8);
  ASSERT_EQ(go.DrawPath(&pen, &inner), Ok);
  EXPECT_EQ(o.Rgb(20, 0), 0xFF0000u);
  EXPECT_EQ(o.Rgb(20, 19), 0xFF0000u);
  EXPECT_EQ(o.Rgb(0, 10), 0xFF0000u);
  EXPECT_EQ(o.Rgb(20, 10), 0xFFFFFFu);
  EXPECT_EQ(o.Rgb(0, 0), 0xFFFFFFu);
}

TEST_F(PathTest, PathFromPointsAndTypesDrawsLikeTheBuiltOne) {
  // Move, line, a curve, closed: the layout a recorded outline hands over.
  const PointF pts[] = {PointF(0, 0), PointF(10, 0), PointF(10, 5), PointF(5, 10), PointF(0, 10)};
  const BYTE types[] = {0, 1, 3, 3, 0x83};
  GraphicsPath p(pts, types, 5);
  ASSERT_EQ(p.GetLastStatus(), Ok);
  EXPECT_EQ(Types(p), std::vector<BYTE>(types, types + 5));
  // The curve bulges from (10, 0) to (0, 10) through about (6.9, 6.9), so (2, 8) is under it and
  // (9.5, 9.5) beyond it.
  EXPECT_TRUE(p.IsVisible(2, 8));
  EXPECT_FALSE(p.IsVisible(9.5f, 9.5f));
  // A constructor has no return value, so the refusal is read from GetLastStatus, and the path is
  // left empty.
  GraphicsPath bad(pts, types, -1);
  EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(bad.GetPointCount(), 0);
}

TEST_F(PathTest, RegionsCombineRectanglesAndPaths) {
  GraphicsPath circle;
  circle.AddEllipse(0, 0, 20, 20);
  struct Case {
    const char* what;
    CombineMode mode;
    bool centre, corner, outside;  // (10,10), (1,1), (25,5)
  } cases[] = {
      {"union", CombineModeUnion, true, true, true},
      {"intersect", CombineModeIntersect, true, false, false},
      {"exclude", CombineModeExclude, false, true, false},
      {"xor", CombineModeXor, false, true, true},
      {"complement", CombineModeComplement, false, false, true},
  };
  // The three probes tell the operands apart: (10, 10) is in both, (1, 1) only in the square r,
  // since the circle misses that corner, and (25, 5) only in the rectangle added to other. Both
  // regions are rebuilt for each case because combining changes r in place.
  for (const auto& c : cases) {
    Region r(RectF(0, 0, 20, 20));
    Region other(&circle);
    other.Union(Rect(20, 0, 10, 10));
    switch (c.mode) {
      case CombineModeUnion:
        r.Union(&other);
        break;
      case CombineModeIntersect:
        r.Intersect(&other);
        break;
      case CombineModeExclude:
        r.Exclude(&other);
        break;
      case CombineModeXor:
        r.Xor(&other);
        break;
      default:
        // Complement, the one mode in the table without its own label, keeps what is in other but
        // not in r: the reverse of Exclude.
        r.Complement(&other);
    }
    EXPECT_EQ(r.IsVisible(10, 10), c.centre) << c.what;
    EXPECT_EQ(r.IsVisible(1, 1), c.corner) << c.what;
    EXPECT_EQ(r.IsVisible(25, 5), c.outside) << c.what;
  }

  Region inf;
  EXPECT_TRUE(inf.IsInfinite(nullptr));
  // An infinite region has no GDI counterpart, so a null handle is the expected answer here and
  // not a failure.
  EXPECT_EQ(inf.GetHRGN(nullptr), nullptr);
  RectF b;
  inf.GetBounds(&b, nullptr);
  // The bounds of an infinite region are still finite numbers: from -2^22, with a width of 2^23.
  EXPECT_EQ(b.X, -4194304.0f);
  EXPECT_EQ(b.Width, 8388608.0f);
  inf.Exclude(Rect(0, 0, 5, 5));
  EXPECT_FALSE(inf.IsInfinite(nullptr));
  EXPECT_FALSE(inf.IsVisible(2, 2));
  // Cutting a hole ends IsInfinite but does not bound the region: a point far to the left is still
  // inside.
  EXPECT_TRUE(inf.IsVisible(-100000, 3));

  Region none(Rect(0, 0, 5, 5));
  none.Intersect(Rect(10, 10, 5, 5));
  EXPECT_TRUE(none.IsEmpty(nullptr));
}

TEST_F(PathTest, RegionBecomesAGdiRegionOnTheGraphicsDevice) {
  Region r(Rect(0, 0, 10, 10));
  r.Union(Rect(20, 0, 5, 5));
  r.Exclude(Rect(2, 2, 2, 2));
  HRGN h = r.GetHRGN(nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(PtInRegion(h, 0, 0));
  EXPECT_TRUE(PtInRegion(h, 9, 9));
  // Right and bottom edges are exclusive, as in GDI: a rectangle 10 wide from 0 holds x 9 but not
  // x 10. The box's right side is likewise 20 + 5 = 25.
  EXPECT_FALSE(PtInRegion(h, 10, 9));
  EXPECT_FALSE(PtInRegion(h, 3, 3));
  EXPECT_TRUE(PtInRegion(h, 24, 4));
  RECT box;
  EXPECT_EQ(GetRgnBox(h, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 25);
  // The caller owns the handle GetHRGN returns, so it is deleted before h is used again.
  DeleteObject(h);

  // Through the graphics' transform: device coordinates come out.
  Dib d(4, 4, 0);
  Graphics g(d.dc);
  g.TranslateTransform(100, 50);
  GraphicsPath circle;
  circle.AddEllipse(0, 0, 20, 20);
  Region c(&circle);
  h = c.GetHRGN(&g);
  ASSERT_NE(h, nullptr);
  // The centre (10, 10) moves to (110, 60). (101, 51) is in the moved box but outside the circle,
  // and (10, 10) would be inside only if the transform had been ignored.
  EXPECT_TRUE(PtInRegion(h, 110, 60));
  EXPECT_FALSE(PtInRegion(h, 101, 51));
  EXPECT_FALSE(PtInRegion(h, 10, 10));
  GetRgnBox(h, &box);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.right, 120);
  EXPECT_EQ(box.bottom, 70);
  DeleteObject(h);
}

TEST_F(PathTest, ClipToRegionsAndPathsLimitsDrawing) {
  Dib d(20, 20, 0x00FFFFFF);
  Graphics g(d.dc);
  SolidBrush black(Color(255, 0, 0, 0));
  GraphicsPath circle;
  circle.AddEllipse(0, 0, 20, 20);
  ASSERT_EQ(g.SetClip(&circle), Ok);
  ASSERT_EQ(g.ExcludeClip(Rect(8, 8, 4, 4)), Ok);
  ASSERT_EQ(g.FillRectangle(&black, 0, 0, 20, 20), Ok);
  EXPECT_EQ(d.Rgb(0, 0), 0xFFFFFFu) << "outside the circle";
  EXPECT_EQ(d.Rgb(19, 19), 0xFFFFFFu);
  EXPECT_EQ(d.Rgb(10, 10), 0xFFFFFFu) << "the excluded square";
  EXPECT_EQ(d.Rgb(4, 10), 0u);
  EXPECT_EQ(d.Rgb(10, 17), 0u);
  Rect cb;
  g.GetClipBounds(&cb);
  EXPECT_EQ(cb.X, 0);
  // The excluded square lies within the circle, so it leaves a hole without shrinking the bounds.
  EXPECT_EQ(cb.Width, 20);

  // The clip stays where it was set; read back it is in world coordinates.
  g.TranslateTransform(5, 0);
  Region back;
  ASSERT_EQ(g.GetClip(&back), Ok);
  // With the origin moved 5 to the right, world x is page x minus 5.
  EXPECT_TRUE(back.IsVisible(-1, 10));  // page (4, 10)
  EXPECT_FALSE(back.IsVisible(5, 10));  // page (10, 10), the excluded square
  g.ResetTransform();

  // A union widens a rectangle clip; a disjoint intersection leaves nothing.
  Dib e(20, 4, 0x00FFFFFF);
  Graphics ge(e.dc);
  ge.SetClip(Rect(0, 0, 2, 4));
  Region more(Rect(10, 0, 2, 4));
  ge.SetClip(&more, CombineModeUnion);
  ge.FillRectangle(&black, 0, 0, 20, 4);
  EXPECT_EQ(e.Rgb(1, 1), 0u);
  // The union keeps its two parts apart: x 2 to 9 lies between them and stays white.
  EXPECT_EQ(e.Rgb(5, 1), 0xFFFFFFu);
  EXPECT_EQ(e.Rgb(11, 1), 0u);
  // Covers x 4 to 7, which falls wholly in the gap between the two clipped strips.
  ge.IntersectClip(Rect(4, 0, 4, 4));
  EXPECT_TRUE(ge.IsClipEmpty());
  ge.ResetClip();
  EXPECT_FALSE(ge.IsClipEmpty());
}

}  // namespace
