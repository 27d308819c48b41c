// The shapes' measure, drawing and hit tests.
#include <algorithm>
#include <climits>
#include <cmath>

#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/markup_shapes.h"

namespace {

// Measures, draws and hit-tests the shapes from their properties. MeasureContent gives the natural
// size, and a stretched shape replaces it with the available size on each bounded axis. Drawing
// and hit testing then work in the element's box, from 0,0 to the render size, so they rely on the
// arranged size. Line shares GetRenderedEnds between both, which keeps the hit area on the line as
// drawn. Only the ellipse and the line have hit tests of their own here.
bool IsBounded(int n) { return n != kKTMarkupUnbounded; }

// A stretched shape takes each bounded available dimension.
SIZE Stretched(SIZE size, int cx, int cy) {
  // An unbounded axis keeps the natural size, as there is no finite length to fill: {30, 20} with
  // cx 100 and cy unbounded gives {100, 20}.
  if (IsBounded(cx)) size.cx = cx;
  if (IsBounded(cy)) size.cy = cy;
  return size;
}

// The size a list of points or an outline needs: its far edge, or its
// extent when that is larger (negative coordinates).
SIZE ExtentOf(const RECT& rc) {
  // Bounds from 10 to 30 need 30, since the points keep their distance from the origin; bounds
  // from -10 to 30 need 40. The sums run in 64 bits because right - left can exceed an int.
  return {KTMarkupClampToInt(std::max<long long>(rc.right, (long long)rc.right - rc.left)),
          KTMarkupClampToInt(std::max<long long>(rc.bottom, (long long)rc.bottom - rc.top))};
}

// A stroke's widening of a line without extent on one axis.
int HalfStroke(int nThickness) { return KTMarkupClampToInt(((long long)nThickness + 1) / 2); }

// The points as drawn: scaled onto the box when stretched.
std::vector<POINT> DrawnPoints(const CKTMarkupShape* pShape, const CKTMarkupPointCollection* pPoints) {
  if (pShape->IsStretched()) {
    // Needs the arranged size, so it serves drawing and not measuring. Callers have already ruled
    // out a null collection.
    const SIZE size = pShape->GetRenderSize();
    return pPoints->ScaleToSize(size.cx, size.cy);
  }
  return std::vector<POINT>(pPoints->GetPoints(), pPoints->GetPoints() + pPoints->GetCount());
}

}  // namespace

// ---- Rectangle

SIZE CKTMarkupRectangle::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  // A rectangle has no natural size; unstretched it asks for no room.
  return IsStretched() ? Stretched({0, 0}, cx, cy) : SIZE{0, 0};
}

void CKTMarkupRectangle::OnDraw(CKTMarkupDrawingContext* pDC) {
  const int w = m_szRender.cx, h = m_szRender.cy;
  CKTMarkupBrush* pStroke = GetStroke();
  CKTMarkupBrush* pFill = GetFill();
  const int d = GetStrokeWidth();
  if ((!pStroke && !pFill) || w == 0 || h == 0) return;

  // Each radius is capped at half of what the stroke leaves of the side: with w 100, d 4 and
  // RadiusX 60, rx is 48. This keeps opposite corners from overlapping.
  const double rx = std::min<double>(GetRadiusX(), (w - d) / 2.0);
  const double ry = std::min<double>(GetRadiusY(), (h - d) / 2.0);
  const bool bRounded = rx > 0 && ry > 0;
  const MARKUP_CORNER_RADII radii = {ry, rx, rx, ry, ry, rx, rx, ry};
  const MARKUP_CORNER_RADII* pRadii = bRounded ? &radii : nullptr;

  if (pFill) {
    // The fill reaches to the middle of the stroke and is painted first, so the frame covers its
    // edge and no gap shows between them. A stroke of 4 insets it by 2, a stroke of 1 by 0.
    const int inset = d / 2;
    pDC->FillRectangle({inset, inset, w - inset, h - inset}, pFill, pRadii);
  }
  if (d > 0) {
    const CKTMarkupThickness thickness(d, d, d, d);
    pDC->DrawFrame({0, 0, w, h}, pStroke, &thickness, pRadii);
  }
}

// ---- Ellipse

SIZE CKTMarkupEllipse::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  return IsStretched() ? Stretched({0, 0}, cx, cy) : SIZE{0, 0};
}

void CKTMarkupEllipse::OnDraw(CKTMarkupDrawingContext* pDC) {
  CKTMarkupBrush* pFill = GetFill();
  if (!GetStroke() && !pFill) return;
  const MARKUP_STROKE_STYLE stroke = GetStrokeStyle();
  pDC->DrawEllipse({0, 0, m_szRender.cx, m_szRender.cy}, &stroke, pFill);
}

CKTMarkupInputElement* CKTMarkupEllipse::HitTestSelf(int x, int y) {
  const int a = m_szRender.cx / 2, b = m_szRender.cy / 2;
  // A box less than 2 pixels wide or high has a zero half axis; the whole box counts as hit, and
  // the division below is avoided.
  if (a == 0 || b == 0) return this;
  const double dx = (double)x - a, dy = (double)y - b;
  // The ellipse equation around the centre. In a box of 100 by 50, a is 50 and b is 25: point (80,
  // 40) gives 0.36 + 0.36 and hits, (95, 45) gives 0.64 + 0.81 and misses. The fill is not
  // consulted, so the inside of an outline hits too.
  return dy * dy / ((double)b * b) + dx * dx / ((double)a * a) <= 1.0 ? this : nullptr;
}

// ---- Line

SIZE CKTMarkupLine::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  const int x1 = GetX1(), y1 = GetY1(), x2 = GetX2(), y2 = GetY2();
  SIZE size = {std::max(x1, x2), std::max(y1, y2)};
  if (GetStroke()) {
    const int nGrow = HalfStroke(GetStrokeWidth());
    // An upright line has no width of its own, so half the stroke is added beyond it: x 10 with a
    // stroke of 3 asks for 12.
    if (x1 == x2) size.cx = KTMarkupClampToInt((long long)size.cx + nGrow);
    if (y1 == y2) size.cy = KTMarkupClampToInt((long long)size.cy + nGrow);
  }
  return IsStretched() ? Stretched(size, cx, cy) : size;
}

void CKTMarkupLine::GetRenderedEnds(POINT* pStart, POINT* pEnd) const {
  *pStart = {GetX1(), GetY1()};
  *pEnd = {GetX2(), GetY2()};
  if (!IsStretched()) return;
  // Each axis onto the box: equal ends to its middle, else the larger end
  // to the far edge and the smaller to 0.
  auto mapAxis = [](LONG& a, LONG& b, int nLength) {
    // The order of the ends is kept, so the line leans the same way: (10,40) to (30,20) in a box
    // of 100 by 50 becomes (0,50) to (100,0).
    if (a == b) {
      a = b = nLength / 2;
    } else if (a > b) {
      a = nLength;
      b = 0;
    } else {
      a = 0;
      b = nLength;
    }
  };
  mapAxis(pStart->x, pEnd->x, m_szRender.cx);
  mapAxis(pStart->y, pEnd->y, m_szRender.cy);
}

void CKTMarkupLine::OnDraw(CKTMarkupDrawingContext* pDC) {
  if (GetStrokeWidth() <= 0) return;
  POINT start, end;
  GetRenderedEnds(&start, &end);
  // A line with all coordinates 0, as when none is set, draws nothing rather than a dot at the
  // origin.
  if (!start.x && !start.y && !end.x && !end.y) return;
  const MARKUP_STROKE_STYLE stroke = GetStrokeStyle();
  pDC->DrawLine(start.x, start.y, end.x, end.y, &stroke);
}

CKTMarkupInputElement* CKTMarkupLine::HitTestSelf(int x, int y) {
  const int nThickness = GetStrokeWidth();
  if (nThickness <= 0) return nullptr;
  const double h = nThickness / 2;
  POINT a, b;
  GetRenderedEnds(&a, &b);
  // The distance below is measured to an endless line, so this box around the ends, widened by h,
  // is what rejects points beyond them.
  if (x < std::min(a.x, b.x) - h || x > std::max(a.x, b.x) + h) return nullptr;
  if (y < std::min(a.y, b.y) - h || y > std::max(a.y, b.y) + h) return nullptr;
  // Also catches two equal ends, so the length used as divisor below is never 0.
  if (a.x == b.x) return std::fabs((double)x - a.x) <= h ? this : nullptr;
  const double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
  // Distance of the point from the line through both ends. From (0,0) to (40,30) with a stroke of
  // 4, h is 2: point (20,16) gives 40 / 50 = 0.8 and hits, (20,20) gives 200 / 50 = 4 and misses.
  const double distance = std::fabs(dy * (x - a.x) - dx * (y - a.y)) / std::sqrt(dx * dx + dy * dy);
  return distance <= h ? this : nullptr;
}

// ---- Polygon and polyline

SIZE CKTMarkupPolygon::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  const CKTMarkupPointCollection* pPoints = GetPoints();
  if (!pPoints || !pPoints->GetCount()) return {0, 0};
  const SIZE size = ExtentOf(pPoints->GetBounds());
  return IsStretched() ? Stretched(size, cx, cy) : size;
}

void CKTMarkupPolygon::OnDraw(CKTMarkupDrawingContext* pDC) {
  const CKTMarkupPointCollection* pPoints = GetPoints();
  CKTMarkupBrush* pFill = GetFill();
  // Either brush is enough here, whereas a polyline has no fill and needs a stroke width above 0.
  if ((!GetStroke() && !pFill) || !pPoints || !pPoints->GetCount()) return;
  const std::vector<POINT> points = DrawnPoints(this, pPoints);
  const MARKUP_STROKE_STYLE stroke = GetStrokeStyle();
  pDC->Polygon(points.data(), (int)points.size(), &stroke, pFill);
}

SIZE CKTMarkupPolyline::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  const CKTMarkupPointCollection* pPoints = GetPoints();
  if (!pPoints || !pPoints->GetCount()) return {0, 0};
  SIZE size = ExtentOf(pPoints->GetBounds());
  if (GetStroke()) {
    // Applies only when an axis measured 0: points 0,0 and 0,40 with a stroke of 3 ask for 2 by
    // 40. It must come before stretching, which replaces the bounded axes.
    if (!size.cx) size.cx = HalfStroke(GetStrokeWidth());
    if (!size.cy) size.cy = HalfStroke(GetStrokeWidth());
  }
  return IsStretched() ? Stretched(size, cx, cy) : size;
}

void CKTMarkupPolyline::OnDraw(CKTMarkupDrawingContext* pDC) {
  const CKTMarkupPointCollection* pPoints = GetPoints();
  if (GetStrokeWidth() <= 0 || !pPoints || !pPoints->GetCount()) return;
  const std::vector<POINT> points = DrawnPoints(this, pPoints);
  const MARKUP_STROKE_STYLE stroke = GetStrokeStyle();
  pDC->Polyline(points.data(), (int)points.size(), &stroke);
}

// ---- Path

SIZE CKTMarkupPath::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int cx, int cy) {
  const CKTMarkupPathGeometry* pData = GetData();
  if (!pData) return {0, 0};
  const SIZE size = ExtentOf(pData->GetBounds());
  return IsStretched() ? Stretched(size, cx, cy) : size;
}

void CKTMarkupPath::OnDraw(CKTMarkupDrawingContext* pDC) {
  CKTMarkupPathGeometry* pData = GetData();
  CKTMarkupBrush* pFill = GetFill();
  if ((!GetStroke() && !pFill) || !pData) return;
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> scaled;
  // The scaled geometry is a separate object, held until DrawPath has returned; the Data value
  // keeps its own coordinates for the next size.
  if (IsStretched()) scaled.Set(pData->ScaleToSize(m_szRender.cx, m_szRender.cy));
  const MARKUP_STROKE_STYLE stroke = GetStrokeStyle();
  pDC->DrawPath(scaled ? scaled.Get() : pData, &stroke, pFill);
}
