// Vector shapes: the shape base with its fill and stroke properties, the
// rectangle, ellipse, line, polygon and polyline, the point collection that
// polygons and polylines take, and the path element that draws a path
// geometry (markup_path_geometry.h). Properties and the point syntax are in
// markup_shapes.cpp; measuring, drawing and hit testing in
// markup_shapes_layout.cpp.
#pragma once

#include <vector>

#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;
class CKTMarkupDoubleCollection;
class CKTMarkupPathGeometry;

// Values of Stretch.
enum KTMarkupStretch { kStretchNone = 0, kStretchFill = 1, kStretchUniform = 2, kStretchUniformToFill = 3 };

// Integer points with their bounds (all 0 for an empty list).
class CKTMarkupPointCollection : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPointCollection)
 public:
  // Pairs of integers ("0,0 10,0 10,10"); anything else gives no value.
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;

  void Add(POINT pt);
  int GetCount() const { return (int)m_points.size(); }
  const POINT* GetPoints() const { return m_points.data(); }
  const RECT& GetBounds() const { return m_rcBounds; }
  // The points mapped from the bounds onto (0, 0, cx, cy); an axis of zero
  // extent keeps its coordinates.
  std::vector<POINT> ScaleToSize(int cx, int cy) const;

 private:
  std::vector<POINT> m_points;
  RECT m_rcBounds = {0, 0, 0, 0};
};

class CKTMarkupShape : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupShape)
 public:
  CKTMarkupBrush* GetFill() const;
  CKTMarkupBrush* GetStroke() const;
  // StrokeThickness (1 when unset) with a Stroke; 0 without one.
  int GetStrokeWidth() const;
  int GetStretch() const;
  BOOL IsStretched() const { return GetStretch() != kStretchNone; }
  CKTMarkupDoubleCollection* GetStrokeDashArray() const;
  MARKUP_STROKE_STYLE GetStrokeStyle() const;
  // The setters take over the value's reference.
  void SetFill(CKTMarkupBrush* pBrush);
  void SetStroke(CKTMarkupBrush* pBrush);
  void SetStrokeThickness(int nThickness);
  void SetStretch(int nStretch);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pFillProperty;
  static CKTMarkupDependencyProperty* m_pStrokeProperty;
  static CKTMarkupDependencyProperty* m_pStrokeThicknessProperty;
  static CKTMarkupDependencyProperty* m_pStretchProperty;
  static CKTMarkupDependencyProperty* m_pStrokeDashArrayProperty;
  static CKTMarkupDependencyProperty* m_pStrokeStartLineCapProperty;
  static CKTMarkupDependencyProperty* m_pStrokeEndLineCapProperty;
  static CKTMarkupDependencyProperty* m_pStrokeLineJoinProperty;
};

class CKTMarkupRectangle : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupRectangle)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  int GetRadiusX() const;
  int GetRadiusY() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pRadiusXProperty;
  static CKTMarkupDependencyProperty* m_pRadiusYProperty;
};

class CKTMarkupEllipse : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupEllipse)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;
};

class CKTMarkupLine : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupLine)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;
  int GetX1() const;
  int GetY1() const;
  int GetX2() const;
  int GetY2() const;
  // The end points as drawn: as given, or mapped onto the element's box
  // when stretched.
  void GetRenderedEnds(POINT* pStart, POINT* pEnd) const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pX1Property;
  static CKTMarkupDependencyProperty* m_pY1Property;
  static CKTMarkupDependencyProperty* m_pX2Property;
  static CKTMarkupDependencyProperty* m_pY2Property;
};

class CKTMarkupPolygon : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPolygon)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  CKTMarkupPointCollection* GetPoints() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pPointsProperty;
};

class CKTMarkupPolyline : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPolyline)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  CKTMarkupPointCollection* GetPoints() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pPointsProperty;
};

class CKTMarkupPath : public CKTMarkupShape {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPath)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  CKTMarkupPathGeometry* GetData() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pDataProperty;
};
