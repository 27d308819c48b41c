// Compiled alone: file-local names it shares with another file of its folder.
// GraphicsPath: figures of lines and curves kept as points with type bytes.
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gdiplus_path.h"
#include "platform/gdiplus/pathgeom.h"

namespace Gdiplus {

namespace {

// NaN and infinities are refused at the entry points below, so they do not get into the stored
// points through the Add methods.
bool Finite(REAL v) { return std::isfinite(v); }
bool Finite(const RectF& r) { return Finite(r.X) && Finite(r.Y) && Finite(r.Width) && Finite(r.Height); }
bool Finite(const PointF* p, int n) {
  for (int i = 0; i < n; ++i)
    if (!Finite(p[i].X) || !Finite(p[i].Y)) return false;
  return true;
}

RectF F(const Rect& r) { return RectF((REAL)r.X, (REAL)r.Y, (REAL)r.Width, (REAL)r.Height); }

// A null array gives an empty vector. Callers test pointer and count first, because they pass on
// the original count together with the vector's data.
std::vector<PointF> ToF(const Point* p, int n) {
  std::vector<PointF> v;
  for (int i = 0; p && i < n; ++i) v.emplace_back((REAL)p[i].X, (REAL)p[i].Y);
  return v;
}

// The comparison is exact, so points that differ only by rounding count as different and get a
// joining line in Append.
bool SamePoint(const PointF& a, const PointF& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

// An unknown mode quietly becomes alternate here, whereas SetFillMode refuses it.
GraphicsPath::GraphicsPath(FillMode mode)
    : fill_(mode == FillModeWinding ? FillModeWinding : FillModeAlternate) {}

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode mode)
    : GraphicsPath(mode) {
  // Invalid input leaves an empty path and a recorded status. With a count of zero both arrays may
  // be null.
  if (count < 0 || (count > 0 && (!points || !types)) || (points && !Finite(points, count))) {
    last_ = InvalidParameter;
    return;
  }
  pts_.assign(points, points + count);
  types_.assign(types, types + count);
  // This flag decides how the next Append begins. It is set when there is no point yet or the last
  // one closes its figure; otherwise new points continue the last figure given.
  newFigure_ = types_.empty() || (types_.back() & PathPointTypeCloseSubpath);
}

GraphicsPath::GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode mode)
    : GraphicsPath(mode) {
  if (count < 0 || (count > 0 && (!points || !types))) {
    last_ = InvalidParameter;
    return;
  }
  // Converted integers are always finite, so the check made for float points is not needed here.
  auto v = ToF(points, count);
  pts_ = std::move(v);
  types_.assign(types, types + count);
  newFigure_ = types_.empty() || (types_.back() & PathPointTypeCloseSubpath);
}

// The caller owns the copy. A pending error status stays with the original and is not carried
// over.
GraphicsPath* GraphicsPath::Clone() const {
  auto* p = new GraphicsPath(fill_);
  if (!p) return nullptr;
  p->pts_ = pts_;
  p->types_ = types_;
  p->newFigure_ = newFigure_;
  return p;
}

// Only failures are recorded, so a later success does not hide an earlier error. It stays until
// GetLastStatus fetches it.
Status GraphicsPath::SetStatus(Status s) const {
  if (s != Ok) last_ = s;
  return s;
}

// Reading the status also clears it, so a second call in a row returns Ok.
Status GraphicsPath::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

// The fill mode goes back to alternate as well, so a caller that wants winding must set it again.
// A recorded error is kept.
Status GraphicsPath::Reset() {
  pts_.clear();
  types_.clear();
  newFigure_ = true;
  fill_ = FillModeAlternate;
  return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode) {
  if (mode != FillModeAlternate && mode != FillModeWinding) return SetStatus(InvalidParameter);
  fill_ = mode;
  return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
  // The count is the room in the caller's array, which may be larger than needed. When it is too
  // small nothing is copied.
  if (!points || count < (INT)pts_.size()) return SetStatus(InsufficientBuffer);
  std::copy(pts_.begin(), pts_.end(), points);
  return Ok;
}

Status GraphicsPath::GetPathPoints(Point* points, INT count) const {
  if (!points || count < (INT)pts_.size()) return SetStatus(InsufficientBuffer);
  // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  for (size_t i = 0; i < pts_.size(); ++i)
    points[i] = Point((INT)std::lround(pts_[i].X), (INT)std::lround(pts_[i].Y));
  return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
  if (!types || count < (INT)types_.size()) return SetStatus(InsufficientBuffer);
  std::copy(types_.begin(), types_.end(), types);
  return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* point) const {
  if (!point) return SetStatus(InvalidParameter);
  if (pts_.empty()) return SetStatus(WrongState);
  *point = pts_.back();
  return Ok;
}

// Figures.

void GraphicsPath::Append(const PointF* p, int n, BYTE type) {
  if (n <= 0) return;
  int i = 0;
  // The first point is handled apart from the rest. It opens a new figure, or is dropped when it
  // repeats the current end, or is joined to that end by a line. When the flag is false there is
  // at least one stored point, so back() is valid. Points and type bytes are pushed in pairs to
  // keep both arrays the same length.
  if (newFigure_) {
    pts_.push_back(p[0]);
    types_.push_back(PathPointTypeStart);
    newFigure_ = false;
    i = 1;
  } else if (SamePoint(pts_.back(), p[0])) {
    i = 1;  // already there: no zero-length join
  } else {
    pts_.push_back(p[0]);
    types_.push_back(PathPointTypeLine);
    i = 1;
  }
  // The first point has its own type, so a curve of four points adds three Bezier entries here,
  // and curve entries come in whole groups of three.
  for (; i < n; ++i) {
    pts_.push_back(p[i]);
    types_.push_back(type);
  }
}

// Closing sets a flag on the last point and adds no point. After StartFigure or an earlier Close
// it has no effect, so a figure left open by StartFigure stays open.
void GraphicsPath::Close() {
  if (!newFigure_ && !types_.empty()) types_.back() |= PathPointTypeCloseSubpath;
  newFigure_ = true;
}

// The figure before it is left open; only the next Append acts on the flag.
Status GraphicsPath::StartFigure() {
  newFigure_ = true;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  Close();
  return Ok;
}

Status GraphicsPath::CloseAllFigures() {
  // A figure ends at the last point of the path or just before a start point. For the types start,
  // line, line, start, line the flag goes on entries 2 and 4.
  for (size_t i = 0; i < types_.size(); ++i)
    if (i + 1 == types_.size() || (types_[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
      types_[i] |= PathPointTypeCloseSubpath;
  newFigure_ = true;
  return Ok;
}

// The AddLine overloads all end in the float version of AddLines, which does the checking for
// them.
Status GraphicsPath::AddLine(const PointF& p1, const PointF& p2) {
  PointF p[2] = {p1, p2};
  return AddLines(p, 2);
}
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  return AddLine(PointF(x1, y1), PointF(x2, y2));
}
Status GraphicsPath::AddLine(const Point& p1, const Point& p2) { return AddLine(p1.X, p1.Y, p2.X, p2.Y); }
Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
  return AddLine((REAL)x1, (REAL)y1, (REAL)x2, (REAL)y2);
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
  // A single point is accepted: it starts a figure or is joined to the current one by a line.
  if (!points || count <= 0 || !Finite(points, count)) return SetStatus(InvalidParameter);
  Append(points, count, PathPointTypeLine);
  return Ok;
}
Status GraphicsPath::AddLines(const Point* points, INT count) {
  if (!points || count <= 0) return SetStatus(InvalidParameter);
  auto v = ToF(points, count);
  return AddLines(v.data(), count);
}

// The current figure is continued, so an open one is joined to the start of the arc by a straight
// line. Call StartFigure first to keep them apart.
Status GraphicsPath::AddArc(const RectF& rect, REAL start, REAL sweep) {
  if (!Finite(rect) || !Finite(start) || !Finite(sweep) || rect.Width <= 0 || rect.Height <= 0)
    return SetStatus(InvalidParameter);
  auto p = ArcBeziers(rect, start, sweep);
  Append(p.data(), (int)p.size(), PathPointTypeBezier);
  return Ok;
}
Status GraphicsPath::AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  return AddArc(RectF(x, y, w, h), start, sweep);
}
Status GraphicsPath::AddArc(const Rect& rect, REAL start, REAL sweep) {
  return AddArc(F(rect), start, sweep);
}
Status GraphicsPath::AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
  return AddArc(RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h), start, sweep);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  PointF p[4] = {p1, p2, p3, p4};
  return AddBeziers(p, 4);
}
Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}
Status GraphicsPath::AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  Point p[4] = {p1, p2, p3, p4};
  return AddBeziers(p, 4);
}
Status GraphicsPath::AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  return AddBezier(Point(x1, y1), Point(x2, y2), Point(x3, y3), Point(x4, y4));
}

Status GraphicsPath::AddBeziers(const PointF* points, INT count) {
  // Each curve after the first reuses the previous end point, so valid counts are 4, 7, 10 and so
  // on. A count of 5 fails, because 4 % 3 is 1.
  if (!points || count < 4 || (count - 1) % 3 != 0 || !Finite(points, count))
    return SetStatus(InvalidParameter);
  Append(points, count, PathPointTypeBezier);
  return Ok;
}
Status GraphicsPath::AddBeziers(const Point* points, INT count) {
  if (!points || count < 4) return SetStatus(InvalidParameter);
  // Only the minimum count is tested before converting; the rule of three is left to the float
  // version.
  auto v = ToF(points, count);
  return AddBeziers(v.data(), count);
}

Status GraphicsPath::AddRectangle(const RectF& rect) { return AddRectangles(&rect, 1); }
Status GraphicsPath::AddRectangle(const Rect& rect) { return AddRectangles(&rect, 1); }

Status GraphicsPath::AddRectangles(const RectF* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  // All rectangles are checked before the first is added, so one bad entry leaves the path
  // unchanged.
  for (int i = 0; i < count; ++i)
    if (!Finite(rects[i])) return SetStatus(InvalidParameter);
  for (int i = 0; i < count; ++i) {
    const RectF& r = rects[i];
    // An empty rectangle has no outline to add.
    if (r.Width == 0 || r.Height == 0) continue;
    PointF p[4] = {PointF(r.X, r.Y), PointF(r.X + r.Width, r.Y), PointF(r.X + r.Width, r.Y + r.Height),
                   PointF(r.X, r.Y + r.Height)};
    // Setting the flag directly keeps the rectangle from being joined to an open figure, which
    // itself stays open. Negative sizes pass and merely reverse the direction of the outline.
    newFigure_ = true;
    Append(p, 4, PathPointTypeLine);
    Close();
  }
  return Ok;
}
Status GraphicsPath::AddRectangles(const Rect* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  std::vector<RectF> v;
  for (int i = 0; i < count; ++i) v.push_back(F(rects[i]));
  return AddRectangles(v.data(), count);
}

Status GraphicsPath::AddEllipse(const RectF& rect) {
  if (!Finite(rect) || rect.Width <= 0 || rect.Height <= 0) return SetStatus(InvalidParameter);
  // The full turn forms a figure of its own, and Close marks its end so that later points begin
  // another one.
  auto p = ArcBeziers(rect, 0, 360);
  newFigure_ = true;
  Append(p.data(), (int)p.size(), PathPointTypeBezier);
  Close();
  return Ok;
}
Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL w, REAL h) { return AddEllipse(RectF(x, y, w, h)); }
Status GraphicsPath::AddEllipse(const Rect& rect) { return AddEllipse(F(rect)); }
Status GraphicsPath::AddEllipse(INT x, INT y, INT w, INT h) {
  return AddEllipse(RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}

Status GraphicsPath::AddPie(const RectF& rect, REAL start, REAL sweep) {
  if (!Finite(rect) || !Finite(start) || !Finite(sweep) || rect.Width <= 0 || rect.Height <= 0)
    return SetStatus(InvalidParameter);
  // Below a full turn the centre starts the figure, Append joins it to the start of the arc by a
  // line, which is the first radius, and Close supplies the second.
  PointF centre(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
  newFigure_ = true;
  // A full turn has no radii.
  if (std::fabs(sweep) < 360) Append(&centre, 1, PathPointTypeLine);
  auto p = ArcBeziers(rect, start, sweep);
  Append(p.data(), (int)p.size(), PathPointTypeBezier);
  Close();
  return Ok;
}
Status GraphicsPath::AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  return AddPie(RectF(x, y, w, h), start, sweep);
}
Status GraphicsPath::AddPie(const Rect& rect, REAL start, REAL sweep) {
  return AddPie(F(rect), start, sweep);
}
Status GraphicsPath::AddPie(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
  return AddPie(RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h), start, sweep);
}

// The edge back to the first point comes from the close flag, so callers need not repeat that
// point.
Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
  if (!points || count < 3 || !Finite(points, count)) return SetStatus(InvalidParameter);
  newFigure_ = true;
  Append(points, count, PathPointTypeLine);
  Close();
  return Ok;
}
Status GraphicsPath::AddPolygon(const Point* points, INT count) {
  if (!points || count < 3) return SetStatus(InvalidParameter);
  auto v = ToF(points, count);
  return AddPolygon(v.data(), count);
}

// Queries.

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
  if (!bounds) return SetStatus(InvalidParameter);
  // Bounds under a transformation are not computed; passing any matrix yields an error and leaves
  // *bounds unchanged.
  if (matrix) return SetStatus(NotImplemented);
  RectF r;
  // When no bounds can be given the result is an empty rectangle with Ok, and the pen is not taken
  // into account.
  if (!PathBounds(pts_, types_, &r)) {
    *bounds = RectF();
    return Ok;
  }
  // A stroke lies half on each side of the outline, so a pen of width 4 moves every edge out by 2.
  if (pen) r.Inflate(pen->GetWidth() / 2, pen->GetWidth() / 2);
  *bounds = r;
  return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const Matrix* matrix, const Pen* pen) const {
  if (!bounds) return SetStatus(InvalidParameter);
  RectF r;
  Status s = GetBounds(&r, matrix, pen);
  // The float version has already recorded the failure.
  if (s != Ok) return s;
  // Rounding goes outwards so that the integer rectangle covers the float one: a left edge of 1.2
  // and a right edge of 4.5 give X = 1 and width 5 - 1 = 4.
  int x0 = (int)std::floor(r.X), y0 = (int)std::floor(r.Y);
  *bounds = Rect(x0, y0, (int)std::ceil(r.GetRight()) - x0, (int)std::ceil(r.GetBottom()) - y0);
  return Ok;
}

// The fill mode decides what counts as inside where figures overlap. The Graphics argument is
// ignored, so the point is taken in the path's own coordinates. The other overloads convert their
// arguments and end here.
BOOL GraphicsPath::IsVisible(const PointF& p, const Graphics*) const {
  return PathContains(pts_, types_, fill_, p.X, p.Y) ? TRUE : FALSE;
}
BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* g) const { return IsVisible(PointF(x, y), g); }
BOOL GraphicsPath::IsVisible(const Point& p, const Graphics* g) const {
  return IsVisible(PointF((REAL)p.X, (REAL)p.Y), g);
}
BOOL GraphicsPath::IsVisible(INT x, INT y, const Graphics* g) const {
  return IsVisible(PointF((REAL)x, (REAL)y), g);
}

}  // namespace Gdiplus
