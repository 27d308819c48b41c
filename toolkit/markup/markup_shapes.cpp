// The shapes' properties, the stroke style they make of them, and the point
// collection with its text syntax.
#include "toolkit/markup/markup_shapes.h"

#include <algorithm>
#include <climits>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_path_geometry.h"

// Registers the dependency properties of the shapes, reads them back as typed values and parses
// the text of point lists. The static pointers start null and are filled by the RegisterProperties
// of their class, which must therefore run before its getters and setters pass them to GetValue
// and SetValue. Converters given at registration turn enum names into values, while a point
// collection converts its own text through ConvertFrom. Measuring, drawing and hit testing take
// their input from the getters here, and GetStrokeStyle bundles the stroke values for a drawing
// call.
CKTMarkupDependencyProperty* CKTMarkupShape::m_pFillProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeThicknessProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStretchProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeDashArrayProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeStartLineCapProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeEndLineCapProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupShape::m_pStrokeLineJoinProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRectangle::m_pRadiusXProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRectangle::m_pRadiusYProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLine::m_pX1Property = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLine::m_pY1Property = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLine::m_pX2Property = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLine::m_pY2Property = nullptr;
CKTMarkupDependencyProperty* CKTMarkupPolygon::m_pPointsProperty = nullptr;
// Polygon and polyline each register a Points property of their own under the same name, so one
// class's pointer does not stand for the other's property.
CKTMarkupDependencyProperty* CKTMarkupPolyline::m_pPointsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupPath::m_pDataProperty = nullptr;

namespace {

constexpr KTMarkupEnumName kLineCaps[] = {
    {u"Flat", kCapFlat}, {u"Square", kCapSquare}, {u"Round", kCapRound}, {u"Triangle", kCapTriangle}};
constexpr KTMarkupEnumName kLineJoins[] = {
    {u"Miter", kJoinMiter}, {u"Bevel", kJoinBevel}, {u"Round", kJoinRound}};

// Looks the value up in kLineCaps. Both cap properties register this converter, so the start and
// the end of a stroke accept the same names.
CKTMarkupObject* ConvertLineCap(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kLineCaps);
}
CKTMarkupObject* ConvertLineJoin(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kLineJoins);
}

// One integer of a point list: an optional "-" and digits; FALSE when there
// is none or it does not fit 32 bits.
BOOL ReadPointInt(LPCWSTR& p, LONG* pValue) {
  // Only a minus is taken as a sign; a plus fails the digit test below. On success p is left at
  // the first character after the digits, where the caller looks for a separator.
  const bool bNegative = *p == u'-';
  if (bNegative) ++p;
  if (*p < u'0' || *p > u'9') return FALSE;
  long long n = 0;
  while (*p >= u'0' && *p <= u'9') {
    n = n * 10 + (*p++ - u'0');
    // Tested after each digit, so that a long run of digits cannot overflow n. One more than
    // INT_MAX is let through because -2147483648 needs that magnitude before its sign is applied.
    if (n > (long long)INT_MAX + 1) return FALSE;
  }
  if (bNegative) n = -n;
  // Rejects 2147483648 without a minus, the one value that the looser test in the loop lets
  // through.
  if (n < INT_MIN || n > INT_MAX) return FALSE;
  *pValue = (LONG)n;
  return TRUE;
}

}  // namespace

// ---- Point collection

void CKTMarkupPointCollection::Add(POINT pt) {
  // The first point sets the bounds. Merging it with the initial zero rectangle would pull the
  // origin in: a first point of 5,8 would give 0,0 to 5,8.
  if (m_points.empty()) {
    m_rcBounds = {pt.x, pt.y, pt.x, pt.y};
  } else {
    m_rcBounds.left = std::min(m_rcBounds.left, pt.x);
    m_rcBounds.top = std::min(m_rcBounds.top, pt.y);
    // Right and bottom are the greatest coordinates themselves, not one past them, so the width is
    // right - left and a single point has extent 0.
    m_rcBounds.right = std::max(m_rcBounds.right, pt.x);
    m_rcBounds.bottom = std::max(m_rcBounds.bottom, pt.y);
  }
  m_points.push_back(pt);
}

// Reads numbers in turn into two slots and adds a point whenever the second is filled: "0,0 10,5"
// gives (0,0) and (10,5). Nothing pairs the commas with the points, so "0 0 10 5" gives the same
// list.
CKTMarkupObject* CKTMarkupPointCollection::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  // A value that is not a string gives null, the same answer as malformed text.
  if (!pString) return nullptr;
  CKTMarkupAutoPtr<CKTMarkupPointCollection> points(new CKTMarkupPointCollection);
  LPCWSTR p = pString->GetText();
  LONG coordinates[2] = {0, 0};
  int nHave = 0;
  for (;;) {
    while (*p == u' ') ++p;
    // The text may end here after spaces or a last separator. Empty text also ends here and gives
    // an empty collection rather than null, which is why the layout code checks the count as well
    // as the pointer.
    if (!*p) break;
    if (!ReadPointInt(p, &coordinates[nHave])) return nullptr;
    // Takes one separator; further spaces are skipped at the top of the loop. So "1, 2" is read,
    // but "1 ,2" fails, because the space is taken here and the comma then stands where a number
    // must start.
    if (*p == u' ' || *p == u',')
      ++p;
    else if (*p)
      return nullptr;
    if (++nHave == 2) {
      points->Add({coordinates[0], coordinates[1]});
      nHave = 0;
    }
  }
  // A coordinate without its partner.
  if (nHave) return nullptr;
  // Hands the finished collection to the caller; without the Detach the smart pointer would let go
  // of it on return.
  return points.Detach();
}

// Works on a copy, so the stored points and their bounds stay as given and can be scaled anew for
// each size.
std::vector<POINT> CKTMarkupPointCollection::ScaleToSize(int cx, int cy) const {
  std::vector<POINT> scaled(m_points);
  // Widened before subtracting, since the distance between two 32-bit coordinates may not fit 32
  // bits.
  const long long w = (long long)m_rcBounds.right - m_rcBounds.left;
  const long long h = (long long)m_rcBounds.bottom - m_rcBounds.top;
  for (POINT& pt : scaled) {
    // Multiplies before dividing to keep precision: with bounds from 10 to 30 and cx 100, x 20
    // becomes 10 * 100 / 20 = 50. The test of w avoids a division by zero when all points share
    // one x.
    if (w) pt.x = KTMarkupClampToInt(((long long)pt.x - m_rcBounds.left) * cx / w);
    if (h) pt.y = KTMarkupClampToInt(((long long)pt.y - m_rcBounds.top) * cy / h);
  }
  return scaled;
}

// ---- Shape

void CKTMarkupShape::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // The default is null, which means no fill; the drawing code tests for that instead of painting
  // with a default brush.
  m_pFillProperty =
      DP::Register(u"Fill", CKTMarkupBrush::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  m_pStrokeProperty = DP::Register(u"Stroke", CKTMarkupBrush::StaticType(), StaticType(),
                                   new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  m_pStrokeThicknessProperty = DP::Register(u"StrokeThickness", CKTMarkupInt::StaticType(), StaticType(),
                                            new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  // The default is an enum object and the converter lets markup give the value by name. The getter
  // names kStretchNone again as its fallback, so the two should change together.
  m_pStretchProperty = DP::Register(u"Stretch", CKTMarkupEnum::StaticType(), StaticType(),
                                    new MD(CreateEnum(kStretchNone), &KTConvertStretch, KT_MARKUP_AFFECTS_RENDER));
  m_pStrokeDashArrayProperty = DP::Register(u"StrokeDashArray", CKTMarkupDoubleCollection::StaticType(),
                                            StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pStrokeStartLineCapProperty =
      DP::Register(u"StrokeStartLineCap", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kCapFlat), &ConvertLineCap, KT_MARKUP_AFFECTS_RENDER));
  m_pStrokeEndLineCapProperty =
      DP::Register(u"StrokeEndLineCap", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kCapFlat), &ConvertLineCap, KT_MARKUP_AFFECTS_RENDER));
  m_pStrokeLineJoinProperty =
      DP::Register(u"StrokeLineJoin", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kJoinMiter), &ConvertLineJoin, KT_MARKUP_AFFECTS_RENDER));
}

// Null when nothing is set or the value is not a brush. Callers use the pointer for the moment and
// do not release it.
CKTMarkupBrush* CKTMarkupShape::GetFill() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pFillProperty));
}

CKTMarkupBrush* CKTMarkupShape::GetStroke() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pStrokeProperty));
}

int CKTMarkupShape::GetStrokeWidth() const {
  // The brush decides first: a StrokeThickness without a Stroke counts as 0, so callers can test
  // the width alone to learn whether there is a line to draw.
  if (!GetStroke()) return 0;
  return KTMarkupIntValue(GetValue(m_pStrokeThicknessProperty), 1);
}

int CKTMarkupShape::GetStretch() const { return KTMarkupEnumValue(GetValue(m_pStretchProperty), kStretchNone); }

CKTMarkupDoubleCollection* CKTMarkupShape::GetStrokeDashArray() const {
  return MarkupDynamicCast<CKTMarkupDoubleCollection>(GetValue(m_pStrokeDashArrayProperty));
}

// Gathers the stroke properties at the time of the call. Without a Stroke the style has a null
// brush and thickness 0, and shapes with only a fill pass it on like that.
MARKUP_STROKE_STYLE CKTMarkupShape::GetStrokeStyle() const {
  MARKUP_STROKE_STYLE style;
  style.nThickness = GetStrokeWidth();
  style.pBrush = GetStroke();
  style.pDashArray = GetStrokeDashArray();
  style.nStartCap = KTMarkupEnumValue(GetValue(m_pStrokeStartLineCapProperty), kCapFlat);
  style.nEndCap = KTMarkupEnumValue(GetValue(m_pStrokeEndLineCapProperty), kCapFlat);
  style.nLineJoin = KTMarkupEnumValue(GetValue(m_pStrokeLineJoinProperty), kJoinMiter);
  return style;
}

void CKTMarkupShape::SetFill(CKTMarkupBrush* pBrush) { SetValue(m_pFillProperty, pBrush); }

void CKTMarkupShape::SetStroke(CKTMarkupBrush* pBrush) { SetValue(m_pStrokeProperty, pBrush); }

void CKTMarkupShape::SetStrokeThickness(int nThickness) {
  // SetValue takes over the reference of the new object, so nothing is released here.
  SetValue(m_pStrokeThicknessProperty, new CKTMarkupInt(nThickness));
}

void CKTMarkupShape::SetStretch(int nStretch) { SetValue(m_pStretchProperty, CreateEnum(nStretch)); }

// ---- Rectangle

void CKTMarkupRectangle::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  m_pRadiusXProperty =
      DP::Register(u"RadiusX", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  m_pRadiusYProperty =
      DP::Register(u"RadiusY", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
}

// An unset radius reads as 0, and the rectangle draws square corners unless both radii are above
// 0.
int CKTMarkupRectangle::GetRadiusX() const { return KTMarkupIntValue(GetValue(m_pRadiusXProperty), 0); }
int CKTMarkupRectangle::GetRadiusY() const { return KTMarkupIntValue(GetValue(m_pRadiusYProperty), 0); }

// ---- Line

void CKTMarkupLine::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // The end points ask for a new measure, not just a repaint, because the line's desired size is
  // computed from them.
  m_pX1Property = DP::Register(u"X1", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pY1Property = DP::Register(u"Y1", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pX2Property = DP::Register(u"X2", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pY2Property = DP::Register(u"Y2", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

// Unset coordinates read as 0, so a line with only X2 and Y2 starts at the origin.
int CKTMarkupLine::GetX1() const { return KTMarkupIntValue(GetValue(m_pX1Property), 0); }
int CKTMarkupLine::GetY1() const { return KTMarkupIntValue(GetValue(m_pY1Property), 0); }
int CKTMarkupLine::GetX2() const { return KTMarkupIntValue(GetValue(m_pX2Property), 0); }
int CKTMarkupLine::GetY2() const { return KTMarkupIntValue(GetValue(m_pY2Property), 0); }

// ---- Polygon, polyline, path

void CKTMarkupPolygon::RegisterProperties() {
  m_pPointsProperty = CKTMarkupDependencyProperty::Register(
      u"Points", CKTMarkupPointCollection::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

// Null when no points are set; a collection may also be present but empty, so callers check both.
CKTMarkupPointCollection* CKTMarkupPolygon::GetPoints() const {
  return MarkupDynamicCast<CKTMarkupPointCollection>(GetValue(m_pPointsProperty));
}

void CKTMarkupPolyline::RegisterProperties() {
  m_pPointsProperty = CKTMarkupDependencyProperty::Register(
      u"Points", CKTMarkupPointCollection::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupPointCollection* CKTMarkupPolyline::GetPoints() const {
  return MarkupDynamicCast<CKTMarkupPointCollection>(GetValue(m_pPointsProperty));
}

void CKTMarkupPath::RegisterProperties() {
  // The size of a path comes from the bounds of its geometry, so new data asks for a measure.
  m_pDataProperty = CKTMarkupDependencyProperty::Register(
      u"Data", CKTMarkupPathGeometry::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupPathGeometry* CKTMarkupPath::GetData() const {
  return MarkupDynamicCast<CKTMarkupPathGeometry>(GetValue(m_pDataProperty));
}
