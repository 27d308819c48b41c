// Path geometries and their builder.
#include "toolkit/markup/markup_path_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A coordinate's floor or ceiling as a 32-bit value, held within the range.
LONG ToLong(double v) {
  // NaN has no defined conversion to an integer, so it is caught before the cast.
  if (std::isnan(v)) return 0;
  return (LONG)std::clamp(v, (double)INT_MIN, (double)INT_MAX);
}

}  // namespace

CKTMarkupPathGeometry::CKTMarkupPathGeometry(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount) {
  if (!pPoints || !pTypes || nCount <= 0) return;
  m_points.assign(pPoints, pPoints + nCount);
  m_types.assign(pTypes, pTypes + nCount);
  // Seeded from the first point, not from zero, so an outline spanning 10 to 20 gets no false edge
  // at 0. Bezier control points count too, so the bounds may exceed the drawn curve.
  float left = pPoints[0].x, right = pPoints[0].x, top = pPoints[0].y, bottom = pPoints[0].y;
  for (const MARKUP_POINTF& pt : m_points) {
    left = std::min(left, pt.x);
    right = std::max(right, pt.x);
    top = std::min(top, pt.y);
    bottom = std::max(bottom, pt.y);
  }
  // Rounded outward: x from 0.2 to 9.5 gives 0 to 10.
  m_rcBounds = {ToLong(std::floor(left)), ToLong(std::floor(top)), ToLong(std::ceil(right)),
                ToLong(std::ceil(bottom))};
}

CKTMarkupPathGeometry* CKTMarkupPathGeometry::ScaleToSize(int cx, int cy) const {
  std::vector<MARKUP_POINTF> points(m_points);
  // Widened before subtracting, since the difference of two 32-bit edges can overflow 32 bits.
  const double w = (double)m_rcBounds.right - m_rcBounds.left;
  const double h = (double)m_rcBounds.bottom - m_rcBounds.top;
  for (MARKUP_POINTF& pt : points) {
    // With edges 10 and 30 and cx 100, x = 15 becomes 5 * 100 / 20 = 25.
    if (w != 0) pt.x = (float)(((double)pt.x - m_rcBounds.left) * cx / w);
    if (h != 0) pt.y = (float)(((double)pt.y - m_rcBounds.top) * cy / h);
  }
  return new CKTMarkupPathGeometry(points.data(), m_types.data(), (int)points.size());
}

void CKTMarkupPathBuilder::Append(float x, float y, BYTE type) {
  m_points.push_back({x, y});
  m_types.push_back(type);
}

void CKTMarkupPathBuilder::BeginFigure(float x, float y) { Append(x, y, kPathPointStart); }

void CKTMarkupPathBuilder::LineTo(float x, float y) { Append(x, y, kPathPointLine); }

void CKTMarkupPathBuilder::BezierTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  Append(x1, y1, kPathPointBezier);
  Append(x2, y2, kPathPointBezier);
  Append(x3, y3, kPathPointBezier);
}

void CKTMarkupPathBuilder::CloseFigure() {
  // The OR keeps the kind: a closing line point becomes 0x81.
  if (!m_types.empty()) m_types.back() |= kPathPointClose;
}

CKTMarkupPathGeometry* CKTMarkupPathBuilder::CreateGeometry() const {
  // The record is copied and stays in the builder; an empty one gives an empty geometry.
  return new CKTMarkupPathGeometry(m_points.data(), m_types.data(), (int)m_points.size());
}
