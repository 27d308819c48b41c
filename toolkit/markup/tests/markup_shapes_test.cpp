// Shapes, point lists, path data and the Path element: measure rules, what
// they draw (recorded), hit tests, the text syntaxes and their errors.
#include <cfloat>
#include <cstring>

#include "toolkit/markup/markup_controls.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/markup_shapes.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// Records the shape primitives as well: "line 0,50-100,0 t3", "polyline
// 0,0 10,10 t1", "polygon ... fill #FF0000", "ellipse 0,0,10,10 t1 fill
// none", "path 3 points fill #FF0000 t0".
class ShapeRecordingDC : public RecordingDeviceContext {
 public:
  using RecordingDeviceContext::RecordingDeviceContext;
  // Both classes write to the same log, so shape lines and the base's own lines such as fills and
  // frames stand in the order they were drawn.
  explicit ShapeRecordingDC(HDC hDC, std::vector<std::string>* pLog)
      : RecordingDeviceContext(hDC, pLog), m_pShapeLog(pLog) {}

  // The shape overrides only write a line and draw nothing. Of the stroke they record the
  // thickness alone, so a wrong stroke colour, cap or join would not show in these logs.
  void DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) override {
    m_pShapeLog->push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) +
                           "," + std::to_string(y2) + " t" + std::to_string(pStroke->nThickness));
  }
  void Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke) override {
    m_pShapeLog->push_back("polyline" + Points(pPoints, nCount) + " t" + std::to_string(pStroke->nThickness));
  }
  void Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke,
               CKTMarkupBrush* pFill) override {
    m_pShapeLog->push_back("polygon" + Points(pPoints, nCount) + " t" + std::to_string(pStroke->nThickness) +
                           " fill " + ColorText(pFill));
  }
  void DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) override {
    m_pShapeLog->push_back("ellipse " + RectText(rc) + " t" + std::to_string(pStroke->nThickness) + " fill " +
                           ColorText(pFill));
  }
  // A path's points are floats, so they are printed with %g, which writes whole values without
  // decimals: 10 rather than 10.000000.
  void DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                CKTMarkupBrush* pFill) override {
    std::string text = "path";
    for (int i = 0; i < pGeometry->GetCount(); ++i) {
      char sz[48];
      snprintf(sz, sizeof(sz), " %g,%g", pGeometry->GetPoints()[i].x, pGeometry->GetPoints()[i].y);
      text += sz;
    }
    m_pShapeLog->push_back(text + " t" + std::to_string(pStroke->nThickness) + " fill " + ColorText(pFill));
  }

 private:
  // Each point brings its own leading blank, so the callers put no blank after the shape's name,
  // and a list with no points adds nothing.
  static std::string Points(const POINT* pPoints, int nCount) {
    std::string out;
    for (int i = 0; i < nCount; ++i) out += " " + std::to_string(pPoints[i].x) + "," + std::to_string(pPoints[i].y);
    return out;
  }
  std::vector<std::string>* m_pShapeLog;
};

class MarkupShapes : public MarkupLayoutTest {
 protected:
  Built Build(const std::string& utf8) { return BuildWide(m_pContext, U16(utf8)); }
  // The page's one shape laid out in (cx, cy) and drawn; the log.
  std::vector<std::string> Draw(int cx, int cy) {
    std::vector<std::string> log;
    // The bitmap made from this memory DC is monochrome. That is enough here, since only the
    // recorded calls are compared and not the pixels.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, cx, cy);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    {
      // The scope makes sure the drawing context, with the recorder in it that works on hDC, is
      // finished before the bitmap is deselected and the DC deleted. Inside it the order matters
      // as well: Measure, then Arrange, then Render.
      CKTMarkupDrawingContext dc(new ShapeRecordingDC(hDC, &log));
      Measure(cx, cy);
      m_root->Arrange({0, 0, cx, cy});
      m_root->Render(&dc);
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return log;
  }
};

std::string Shape(const std::string& element) {
  return "<Page>" + element + "</Page>";
}

TEST_F(MarkupShapes, MeasureRules) {
  // A size runs from the origin, or from the smallest coordinate when that is negative. The
  // polygon from -10,5 to 10,20 is 20 wide, from -10 to 10, but also 20 high, from 0 to 20. The
  // stroke counts only across a straight line: the vertical one at x 5 with thickness 3 is 7 wide.
  // The polyline at y 0 gets 2, half of its 4, while the one at y 5 stays 5. 2147483647 stands for
  // unbounded, and no shape may stretch to it.
  const struct {
    const char* element;
    int cx, cy;
    SIZE expected;
  } cases[] = {
      {"<Rectangle Fill='Red'/>", 100, 50, {0, 0}},
      {"<Rectangle Fill='Red' Stretch='Fill'/>", 100, 50, {100, 50}},
      {"<Ellipse Fill='Red' Stretch='Uniform'/>", 100, 2147483647, {100, 0}},
      {"<Line X1='5' Y1='0' X2='5' Y2='20' Stroke='Black' StrokeThickness='3'/>", 100, 100, {7, 20}},
      {"<Line X1='5' Y1='0' X2='5' Y2='20'/>", 100, 100, {5, 20}},
      {"<Line X1='0' Y1='10' X2='10' Y2='0' Stretch='Fill'/>", 100, 50, {100, 50}},
      {"<Polygon Points='-10,5 10,20' Fill='Red'/>", 100, 100, {20, 20}},
      {"<Polygon Points='' Fill='Red' Stretch='Fill'/>", 100, 100, {0, 0}},
      {"<Polyline Points='0,5 30,5' Stroke='Red' StrokeThickness='4'/>", 100, 100, {30, 5}},
      {"<Polyline Points='0,0 30,0' Stroke='Red' StrokeThickness='4'/>", 100, 100, {30, 2}},
      {"<Path Data='M-5,2 L10,8'/>", 100, 100, {15, 8}},
      {"<Path Data='M0,0 L10,8' Stretch='Fill'/>", 100, 2147483647, {100, 8}},
  };
  for (const auto& c : cases) {
    Load(Shape(c.element));
    CKTMarkupUIElement* pShape = MarkupDynamicCast<CKTMarkupUIElement>(
        static_cast<CKTMarkupPage*>(m_root.Get())->GetChild());
    ASSERT_TRUE(pShape) << c.element;
    // The shape is measured by itself, not through the page, so the page's own layout cannot
    // change the answer.
    const SIZE size = Measure(c.cx, c.cy, pShape);
    EXPECT_EQ(size.cx, c.expected.cx) << c.element;
    EXPECT_EQ(size.cy, c.expected.cy) << c.element;
  }
}

TEST_F(MarkupShapes, WhatEachShapeDraws) {
  // In the first case the stroke's centre line is the fill's edge: 4 / 2 = 2 in from each side,
  // and the radius of 100 comes down to 20 - 2 = 18. Stretching 0,10 to 10,0 into 100 by 50 scales
  // x by 10 and y by 5. A line with no width cannot be scaled across, so it is centred at 100 / 2
  // = 50, unlike the path, which keeps its coordinate. With a Stroke the thickness is 1 by
  // default, and without one it counts as 0.
  const struct {
    const char* element;
    int cx, cy;
    std::vector<std::string> expected;
  } cases[] = {
      // Radii are held to half the size less the stroke.
      {"<Rectangle Width='40' Height='40' Fill='Red' Stroke='Blue' StrokeThickness='4' RadiusX='100' "
       "RadiusY='100'/>",
       40,
       40,
       {"fill 2,2,38,38 #FF0000 r18,18,18,18,18,18,18,18", "frame 0,0,40,40 #0000FF t4,4,4,4 r18,18,18,18,18,18,18,18"}},
      {"<Rectangle Width='10' Height='10' Fill='Red'/>", 10, 10, {"fill 0,0,10,10 #FF0000"}},
      {"<Rectangle Width='10' Height='10'/>", 10, 10, {}},
      {"<Line X1='0' Y1='10' X2='10' Y2='0' Stretch='Fill' Stroke='Black' StrokeThickness='3'/>",
       100,
       50,
       {"line 0,50-100,0 t3"}},
      {"<Line X1='5' Y1='0' X2='5' Y2='20' Stretch='Fill' Stroke='Black'/>", 100, 50, {"line 50,0-50,50 t1"}},
      {"<Line X1='0' Y1='0' X2='10' Y2='10'/>", 100, 50, {}},
      // A polyline is never filled.
      {"<Polyline Points='0,0 10,10' Fill='Red' Stroke='Blue'/>", 20, 20, {"polyline 0,0 10,10 t1"}},
      {"<Polygon Points='0,0 10,0 10,10' Fill='Red' Stretch='Fill'/>", 20, 40, {"polygon 0,0 20,0 20,40 t0 fill #FF0000"}},
      {"<Ellipse Width='10' Height='6' Stroke='Blue' StrokeThickness='2'/>", 10, 6, {"ellipse 0,0,10,6 t2 fill none"}},
      // A horizontal path stretched keeps its y and scales x.
      {"<Path Data='M0,5 L10,5' Stroke='Black' Stretch='Fill'/>", 100, 50, {"path 0,5 100,5 t1 fill none"}},
      {"<Path Data='M0,0 L10,0 10,10 Z' Fill='Red'/>", 20, 20, {"path 0,0 10,0 10,10 t0 fill #FF0000"}},
  };
  for (const auto& c : cases) {
    Load(Shape(c.element));
    std::vector<std::string> log = Draw(c.cx, c.cy);
    std::vector<std::string> drawn;
    // rfind(text, 0) gives 0 only when the line starts with the text, and npos, which counts as
    // true, otherwise. A line is therefore kept when it has none of the three prefixes, which
    // leaves the drawing calls without the clipping around them.
    for (const std::string& line : log)
      if (line.rfind("clip", 0) && line.rfind("save-clip", 0) && line.rfind("restore-clip", 0)) drawn.push_back(line);
    EXPECT_EQ(drawn, c.expected) << c.element;
  }
}

TEST_F(MarkupShapes, EllipseAndLineHitTests) {
  Load(Shape("<Ellipse Width='20' Height='10' Fill='Red'/>"));
  Layout(20, 10);
  CKTMarkupUIElement* pEllipse = MarkupDynamicCast<CKTMarkupUIElement>(static_cast<CKTMarkupPage*>(m_root.Get())->GetChild());
  EXPECT_EQ(pEllipse->HitTestSelf(10, 5), pEllipse);
  EXPECT_EQ(pEllipse->HitTestSelf(0, 5), pEllipse);
  // The bounding box contains this point but the ellipse does not. With centre 10,5 and radii 10
  // and 5 it gives (9/10)² + (4/5)² = 0.81 + 0.64 = 1.45, which is over 1. The point 19,9 gives
  // the same by symmetry.
  EXPECT_EQ(pEllipse->HitTestSelf(1, 1), nullptr);
  EXPECT_EQ(pEllipse->HitTestSelf(19, 9), nullptr);

  // h = thickness / 2 = 2 on each side of the diagonal.
  Load(Shape("<Line X1='0' Y1='0' X2='20' Y2='20' Stroke='Black' StrokeThickness='5'/>"));
  Layout(30, 30);
  CKTMarkupUIElement* pLine = MarkupDynamicCast<CKTMarkupUIElement>(static_cast<CKTMarkupPage*>(m_root.Get())->GetChild());
  EXPECT_EQ(pLine->HitTestSelf(10, 10), pLine);
  EXPECT_EQ(pLine->HitTestSelf(12, 10), pLine);
  // The point is 4 to the side of the diagonal, about 2.8 measured square to it, so it is outside
  // the 2 allowed. The point 12,10 above is about 1.4 away and hits.
  EXPECT_EQ(pLine->HitTestSelf(14, 10), nullptr);
  EXPECT_EQ(pLine->HitTestSelf(21, 21), pLine);
  EXPECT_EQ(pLine->HitTestSelf(23, 23), nullptr);  // beyond the widened range
  Load(Shape("<Line X1='5' Y1='0' X2='5' Y2='20' Stroke='Black' StrokeThickness='3'/>"));
  Layout(30, 30);
  pLine = MarkupDynamicCast<CKTMarkupUIElement>(static_cast<CKTMarkupPage*>(m_root.Get())->GetChild());
  // Thickness 3 gives 3 / 2 = 1 on each side of x 5, so 6 is still on the line and 7 is not.
  EXPECT_EQ(pLine->HitTestSelf(6, 10), pLine);
  EXPECT_EQ(pLine->HitTestSelf(7, 10), nullptr);
  Load(Shape("<Line X1='5' Y1='0' X2='5' Y2='20'/>"));
  Layout(30, 30);
  pLine = MarkupDynamicCast<CKTMarkupUIElement>(static_cast<CKTMarkupPage*>(m_root.Get())->GetChild());
  // Without a Stroke there is nothing to hit, even exactly on the line.
  EXPECT_EQ(pLine->HitTestSelf(5, 10), nullptr);
}

// Runs the text through the collection's own converter, called on an empty prototype that only
// serves to reach it. The converter answers a new collection, which the auto pointer releases, or
// null for bad text, shown here as "fails".
std::string PointsOf(const char16_t* text) {
  CKTMarkupPointCollection prototype;
  CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(text));
  CKTMarkupAutoPtr<CKTMarkupPointCollection> points(
      static_cast<CKTMarkupPointCollection*>(prototype.ConvertFrom(nullptr, value)));
  if (!points) return "fails";
  std::string out;
  for (int i = 0; i < points->GetCount(); ++i)
    out += std::to_string(points->GetPoints()[i].x) + "," + std::to_string(points->GetPoints()[i].y) + " ";
  return out + "bounds " + RectText(points->GetBounds());
}

TEST_F(MarkupShapes, PointListSyntax) {
  // Numbers are parted by blanks or by one comma, with blanks allowed at both ends of the text. A
  // second comma, an odd count of numbers, a fraction or a plus sign fails the whole list instead
  // of giving the points read so far. Both ends of the int range are accepted, and one past the
  // top fails rather than wrapping round. An empty text is a valid list without points.
  const struct {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"0,0 10,0 10,10", "0,0 10,0 10,10 bounds 0,0,10,10"},
      {u"0,0,10,0,10,10", "0,0 10,0 10,10 bounds 0,0,10,10"},
      {u"  0 0 10 0 10 10  ", "0,0 10,0 10,10 bounds 0,0,10,10"},
      {u"-5,3", "-5,3 bounds -5,3,-5,3"},
      {u"", "bounds 0,0,0,0"},
      {u"2147483647,-2147483648", "2147483647,-2147483648 bounds 2147483647,-2147483648,2147483647,-2147483648"},
      {u"1.5,2", "fails"},
      {u"+1,2", "fails"},
      {u"1,,2", "fails"},
      {u"1, ,2", "fails"},
      {u"1,2 3", "fails"},
      {u"a,2", "fails"},
      {u"-,2", "fails"},
      {u"2147483648,0", "fails"},
      {u"99999999999999999999,0", "fails"},
  };
  for (const auto& c : cases) EXPECT_EQ(PointsOf(c.text), c.expected) << U8(c.text);
}

TEST_F(MarkupShapes, PointScalingHasNoOverflow) {
  CKTMarkupPointCollection points;
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider or unsigned type. The distance between the two x values is
  // 4294967295, also too large for an int, so scaling has to compute in something wider.
  points.Add({-2147483647 - 1, 0});
  points.Add({2147483647, 0});
  const std::vector<POINT> scaled = points.ScaleToSize(2147483647, 100);
  EXPECT_EQ(scaled[0].x, 0);
  EXPECT_EQ(scaled[1].x, 2147483647);
  EXPECT_EQ(scaled[0].y, 0);  // zero extent keeps its coordinates
}

TEST_F(MarkupShapes, CapsAndJoinsByNameWithoutCase) {
  Built built = Build(Shape("<Line StrokeStartLineCap='round' StrokeEndLineCap='TRIANGLE' StrokeLineJoin='bevel'/>"));
  ASSERT_TRUE(built) << built.error;
  CKTMarkupShape* pLine = MarkupDynamicCast<CKTMarkupShape>(static_cast<CKTMarkupPage*>(built.root.Get())->GetChild());
  const MARKUP_STROKE_STYLE style = pLine->GetStrokeStyle();
  EXPECT_EQ(style.nStartCap, kCapRound);
  EXPECT_EQ(style.nEndCap, kCapTriangle);
  EXPECT_EQ(style.nLineJoin, kJoinBevel);
  // The line has no Stroke, so its thickness is reported as 0, while the caps and the join are
  // still those from the markup.
  EXPECT_EQ(style.nThickness, 0);
  EXPECT_FALSE(Build(Shape("<Line StrokeLineJoin='Pointed'/>")));
  EXPECT_FALSE(Build(Shape("<Line StrokeStartLineCap='Butt'/>")));
}

// The geometry of a path text as "x,y/type ...", or the error.
std::string PathOf(CKTMarkupContext* pContext, const char16_t* text, bool bWithBuilder) {
  CKTMarkupPathGeometry prototype;
  CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(text));
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> geometry;
  CKTMarkupBuilder builder(pContext);
  try {
    // With a builder, bad text ends in an exception that carries the position; without one the
    // converter just answers null. The exception is thrown by pointer and belongs to the catcher,
    // so its message is copied before Delete.
    geometry.Set(static_cast<CKTMarkupPathGeometry*>(prototype.ConvertFrom(bWithBuilder ? &builder : nullptr, value)));
  } catch (CKTMarkupBuilderException* e) {
    std::string message = e->GetMessageText();
    e->Delete();
    return message;
  }
  if (!geometry) return "no value";
  std::string out;
  for (int i = 0; i < geometry->GetCount(); ++i) {
    // The type is printed in hex: 0 starts a figure, 1 is a line's end and 3 a point of a curve.
    // 80 is a flag added to a figure's last point when it is closed, so 81 is a line's end that
    // closes.
    char sz[64];
    snprintf(sz, sizeof(sz), "%s%g,%g/%X", i ? " " : "", geometry->GetPoints()[i].x, geometry->GetPoints()[i].y,
             geometry->GetTypes()[i]);
    out += sz;
  }
  return out;
}

TEST_F(MarkupShapes, PathDataLanguage) {
  // Small letters are relative: after 10,10 "l5,0 v5" goes to 15,10 and then 15,15. The reflected
  // control point is 2 * 5,5 - 3,4 = 7,6. Drawing on after Z starts a new figure at the old one's
  // start. In the errors a refused command letter is counted from 1, so the Q at index 5 gives 6.
  // A number that cannot be read gives the index reached, so the e in "M1e3" gives 2, and text
  // that ends too early gives its length.
  const struct {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"M0,0 L10,0 10,10 Z", "0,0/0 10,0/1 10,10/81"},
      {u"m10,10 l5,0 v5", "10,10/0 15,10/1 15,15/1"},
      {u"M 1 2 3 4", "1,2/0 3,4/1"},
      {u"F1 M0,0 H5 h5 V3", "0,0/0 5,0/1 10,0/1 10,3/1"},
      {u"\tM-1.5,+.5\r\nL2.25,3", "-1.5,0.5/0 2.25,3/1"},
      // The smooth curve reflects the curve's second control point...
      {u"M0,0 C1,2 3,4 5,5 S9,9 10,10", "0,0/0 1,2/3 3,4/3 5,5/3 7,6/3 9,9/3 10,10/3"},
      // ...and after a line starts at the current point.
      {u"M0,0 L5,5 S9,9 10,10", "0,0/0 5,5/1 5,5/3 9,9/3 10,10/3"},
      {u"M1,1 c1,1 2,2 3,3", "1,1/0 2,2/3 3,3/3 4,4/3"},
      {u"M0,0 Z L5,5", "0,0/80 0,0/0 5,5/1"},
      {u"", ""},
      {u"L10,10", "Unexpected token encountered at position '1'"},
      {u"M1e3,0", "Unexpected token encountered at position '2'"},
      {u"M0,,0", "Unexpected token encountered at position '3'"},
      {u"M0,0,L5,5", "Unexpected token encountered at position '5'"},
      {u"M0,0 Q1,1 2,2", "Unexpected token encountered at position '6'"},
      {u"M0,0 T1,1", "Unexpected token encountered at position '6'"},
      {u"M0,0 A1,1 0 0 0 2,2", "Unexpected token encountered at position '6'"},
      {u"M0,0 F1", "Unexpected token encountered at position '6'"},
      {u"F2 M0,0", "Unexpected token encountered at position '1'"},
      {u"M0", "Unexpected token encountered at position '2'"},
      {u"M0,0 L-", "Unexpected token encountered at position '7'"},
      {u"M99999999999999999999999999999999999999999,0", "Unexpected token encountered at position '1'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathOf(m_pContext, c.text, true), c.expected) << U8(c.text);
    // Without a builder a failed conversion answers no value.
    const std::string plain = PathOf(m_pContext, c.text, false);
    // The same table serves both ways of converting: an expected text that begins with
    // "Unexpected" marks a failing input, and any other has to give the same points without a
    // builder.
    if (std::string(c.expected).rfind("Unexpected", 0) == 0) {
      EXPECT_EQ(plain, "no value") << U8(c.text);
    } else {
      EXPECT_EQ(plain, c.expected) << U8(c.text);
    }
  }
  // A bad Data attribute ends the build with the position.
  Built built = Build(Shape("<Path Data='M0,0 X'/>"));
  EXPECT_FALSE(built);
  EXPECT_EQ(MessageOf(built.error), "Unexpected token encountered at position '6'");
}

TEST_F(MarkupShapes, PathNumbersAccumulateInSinglePrecision) {
  // Each digit after the point weighs a tenth of the one before, in single
  // precision, however long the fraction: past the kept weights too.
  const char* const numbers[] = {"0.1",
                                 "12.345678",
                                 "3.14159265358979323846264338327950288",
                                 "0.000000000000000000001234",
                                 "7.0000000000000000000000000000000000000000000000009",
                                 "255.99999999999999999999"};
  for (const char* number : numbers) {
    // The expected value is built with the same single-precision steps in the same order, so it
    // can be compared exactly. A parser that rounds once from a double could differ in the last
    // bit. The first loop stops only at a point, so every number in the list must have one.
    float want = 0, scale = 1;
    const char* p = number;
    for (; *p != '.'; ++p) want = want * 10 + (float)(*p - '0');
    for (++p; *p; ++p) {
      scale /= 10;
      want += scale * (float)(*p - '0');
    }
    // Copying char by char into a u16string is enough because the numbers are plain ASCII.
    const std::u16string text = u"M" + std::u16string(number, number + strlen(number)) + u",0";
    CKTMarkupPathGeometry prototype;
    CKTMarkupAutoPtr<CKTMarkupString> value(CreateString(text.c_str()));
    CKTMarkupAutoPtr<CKTMarkupPathGeometry> geometry(
        static_cast<CKTMarkupPathGeometry*>(prototype.ConvertFrom(nullptr, value)));
    ASSERT_TRUE(geometry) << number;
    EXPECT_EQ(geometry->GetPoints()[0].x, want) << number;
  }
}

TEST_F(MarkupShapes, PathBoundsAndScalingStayInRange) {
  // Both x values fit a float but lie far outside an int, so the bounds must be held to the int
  // range instead of converted directly, which C++ leaves undefined. Their distance, 6e38, is
  // beyond even the largest float, about 3.4e38.
  const MARKUP_POINTF points[] = {{-3e38f, 0}, {3e38f, 10}};
  const BYTE types[] = {kPathPointStart, kPathPointLine};
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> geometry(new CKTMarkupPathGeometry(points, types, 2));
  EXPECT_EQ(RectText(geometry->GetBounds()), "-2147483648,0,2147483647,10");
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> scaled(geometry->ScaleToSize(100, 50));
  EXPECT_EQ(scaled->GetTypes()[1], kPathPointLine);
  // Only the bottom edge is compared, by taking the text from its last comma on: y 10 is scaled to
  // the full height of 50.
  EXPECT_EQ(RectText(scaled->GetBounds()).substr(RectText(scaled->GetBounds()).find_last_of(',')), ",50");
}

}  // namespace
}  // namespace markuptest
