// Free-form outlines: the path geometry (points in single precision with
// one type byte each) and the builder that records figures into one. The
// device contexts draw geometries and build their rounded rectangles with
// the builder. Markup writes a geometry as path data ("M0,0 L10,0 Z"),
// which ConvertFrom reads (markup_path_data.cpp).
#pragma once

#include <vector>

#include "toolkit/markup/markup_object.h"

struct MARKUP_POINTF {
  float x;
  float y;
};

// The type byte of a point: the kind in the low three bits, and the flag
// that closes the figure after the point.
enum KTMarkupPathPointType : BYTE {
  kPathPointStart = 0,     // the first point of a figure
  kPathPointLine = 1,      // the end of a straight segment
  kPathPointBezier = 3,    // one of a cubic segment's three points
  kPathPointKindMask = 0x07,
  kPathPointClose = 0x80,  // the figure closes after this point
};

class CKTMarkupPathGeometry : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPathGeometry)
 public:
  // An empty geometry (the prototype conversions run on).
  CKTMarkupPathGeometry() = default;
  // Copies of the points and types; the bounds are computed from them.
  CKTMarkupPathGeometry(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount);

  // Path data text gives the geometry it describes. A text in error raises
  // the builder error that names the position; without a builder there is
  // no value.
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  // A new geometry (one reference, the caller's) with every point mapped
  // from the bounds onto (0, 0, cx, cy); an axis of zero extent keeps its
  // coordinates.
  CKTMarkupPathGeometry* ScaleToSize(int cx, int cy) const;

  int GetCount() const { return (int)m_points.size(); }
  const MARKUP_POINTF* GetPoints() const { return m_points.data(); }
  const BYTE* GetTypes() const { return m_types.data(); }
  // Floor of the smallest, ceiling of the largest coordinates, held within
  // the 32-bit range; empty without points.
  const RECT& GetBounds() const { return m_rcBounds; }

 private:
  std::vector<MARKUP_POINTF> m_points;
  std::vector<BYTE> m_types;
  RECT m_rcBounds = {0, 0, 0, 0};
};

// Records figures for one geometry.
class CKTMarkupPathBuilder {
 public:
  void BeginFigure(float x, float y);
  void LineTo(float x, float y);
  void BezierTo(float x1, float y1, float x2, float y2, float x3, float y3);
  // A cubic segment whose second control point is its end.
  void QuadraticTo(float x1, float y1, float x2, float y2) { BezierTo(x1, y1, x2, y2, x2, y2); }
  // Closes the figure after the last recorded point; nothing without one.
  void CloseFigure();
  // A new geometry (one reference, the caller's) of what was recorded.
  CKTMarkupPathGeometry* CreateGeometry() const;

  int GetCount() const { return (int)m_points.size(); }

 private:
  void Append(float x, float y, BYTE type);
  std::vector<MARKUP_POINTF> m_points;
  std::vector<BYTE> m_types;
};
