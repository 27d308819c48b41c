// Outlines made of lines, arcs and Bézier curves, grouped in figures, that
// Graphics fills and strokes and that regions are made from. Arcs and
// ellipses are kept as Bézier curves, so a path is a list of points, each
// with a type byte.
#pragma once

#include <vector>

#include "platform/gdiplus/gdiplus_brush.h"

namespace Gdiplus {

class Graphics;
// The library's transform matrix; no transform is supported by the calls
// that take one (a non-null one gives NotImplemented).
class Matrix;

// The type byte of a path point: the kind in the low three bits, flags above.
enum PathPointType : BYTE {
  PathPointTypeStart = 0,   // first point of a figure
  PathPointTypeLine = 1,    // end of a straight segment
  PathPointTypeBezier = 3,  // one of the three points of a cubic segment
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,  // the figure closes after this point
  PathPointTypeBezier3 = 3,
};

class GraphicsPath : public GdiplusBase {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate);
  // From points and their type bytes; a count below zero or missing arrays
  // leave an empty path with InvalidParameter as its status.
  GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode mode = FillModeAlternate);
  GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode mode = FillModeAlternate);
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;
  GraphicsPath* Clone() const;

  Status Reset();
  FillMode GetFillMode() const { return fill_; }
  Status SetFillMode(FillMode mode);
  INT GetPointCount() const { return (INT)pts_.size(); }
  Status GetPathPoints(PointF* points, INT count) const;
  Status GetPathPoints(Point* points, INT count) const;
  Status GetPathTypes(BYTE* types, INT count) const;
  Status GetLastPoint(PointF* point) const;

  // Figures. Lines, arcs and curves continue the open figure, joined to its
  // last point by a straight segment; rectangles, ellipses, pies and
  // polygons are closed figures of their own.
  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();

  Status AddLine(const PointF& p1, const PointF& p2);
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(const Point& p1, const Point& p2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2);
  Status AddLines(const PointF* points, INT count);
  Status AddLines(const Point* points, INT count);
  // Angles in degrees, clockwise from the x axis, measured on the ellipse
  // itself; a sweep beyond a full turn is one full turn.
  Status AddArc(const RectF& rect, REAL start, REAL sweep);
  Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status AddArc(const Rect& rect, REAL start, REAL sweep);
  Status AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep);
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
  Status AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4);
  Status AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
  // A start point and then three points per curve: 4, 7, 10, ... points.
  Status AddBeziers(const PointF* points, INT count);
  Status AddBeziers(const Point* points, INT count);
  Status AddRectangle(const RectF& rect);
  Status AddRectangle(const Rect& rect);
  Status AddRectangles(const RectF* rects, INT count);
  Status AddRectangles(const Rect* rects, INT count);
  Status AddEllipse(const RectF& rect);
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h);
  Status AddEllipse(const Rect& rect);
  Status AddEllipse(INT x, INT y, INT w, INT h);
  Status AddPie(const RectF& rect, REAL start, REAL sweep);
  Status AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status AddPie(const Rect& rect, REAL start, REAL sweep);
  Status AddPie(INT x, INT y, INT w, INT h, REAL start, REAL sweep);
  Status AddPolygon(const PointF* points, INT count);
  Status AddPolygon(const Point* points, INT count);

  // The smallest rectangle holding the outline (curves included), widened
  // by half the pen's width when a pen is given.
  Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
  Status GetBounds(Rect* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
  // Whether the point lies inside the filled outline (by the fill mode).
  BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const;
  BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
  BOOL IsVisible(const Point& p, const Graphics* g = nullptr) const;
  BOOL IsVisible(INT x, INT y, const Graphics* g = nullptr) const;
  Status GetLastStatus() const;

  // Read by the drawing code.
  const std::vector<PointF>& points() const { return pts_; }
  const std::vector<BYTE>& types() const { return types_; }

 private:
  Status SetStatus(Status s) const;
  // Appends points to the open figure (a new one after a closed figure or
  // StartFigure), joining them to its last point.
  void Append(const PointF* p, int n, BYTE type);
  void Close();

  std::vector<PointF> pts_;
  std::vector<BYTE> types_;
  FillMode fill_ = FillModeAlternate;
  bool newFigure_ = true;
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
