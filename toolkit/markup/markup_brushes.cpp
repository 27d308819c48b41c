// Brushes, gradient stops and points: their properties, conversions from
// text and representative colours.
#include "toolkit/markup/markup_brushes.h"

#include "toolkit/markup/markup_internal.h"

// Creates brushes, points and gradient stops from texts or from constructor arguments, and reduces
// a brush to one colour for callers that cannot paint a gradient. Brushes and stops keep their
// values in dependency properties, so each RegisterProperties has to run before an object of that
// class is given a value; points hold plain coordinates. ConvertFrom makes a new object and leaves
// the one it is called on unchanged, which lets the builder call it on a throwaway instance. A
// null answer means the text did not fit.
CKTMarkupDependencyProperty* CKTMarkupSolidColorBrush::m_pColorProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGradientStop::m_pColorProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGradientStop::m_pOffsetProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLinearGradientBrush::m_pStartPointProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLinearGradientBrush::m_pEndPointProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupLinearGradientBrush::m_pGradientStopsProperty = nullptr;

// ---- Brush base

CKTMarkupObject* CKTMarkupBrush::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  DWORD clr = 0;
  // Only strings convert; for anything else, or for a text ParseColor refuses, the null lets the
  // builder report the failure.
  if (!pString || !ParseColor(pString->GetText(), &clr)) return nullptr;
  return new CKTMarkupSolidColorBrush(KT_MARKUP_ALPHA(clr), KT_MARKUP_RGB(clr));
}

// Black, for brush types that do not override this.
COLORREF CKTMarkupBrush::GetColor() const { return 0; }

// ---- Solid colour

CKTMarkupSolidColorBrush::CKTMarkupSolidColorBrush(COLORREF clr) : CKTMarkupSolidColorBrush(255, clr) {}

CKTMarkupSolidColorBrush::CKTMarkupSolidColorBrush(BYTE nAlpha, COLORREF clr) {
  SetValue(m_pColorProperty, new CKTMarkupColor(nAlpha, clr));
}

void CKTMarkupSolidColorBrush::RegisterProperties() {
  m_pColorProperty =
      CKTMarkupDependencyProperty::Register(u"Color", CKTMarkupColor::StaticType(), StaticType());
}

CKTMarkupColor* CKTMarkupSolidColorBrush::GetColorObject() const {
  return MarkupDynamicCast<CKTMarkupColor>(GetValue(m_pColorProperty));
}

COLORREF CKTMarkupSolidColorBrush::GetColor() const {
  const CKTMarkupColor* pColor = GetColorObject();
  return pColor ? pColor->GetRGB() : 0;
}

BOOL CKTMarkupSolidColorBrush::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupSolidColorBrush* pBrush = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pOther);
  // Only GetColor is compared, so a brush with no colour set equals an explicitly black one, both
  // answering 0.
  return pBrush && pBrush->GetColor() == GetColor();
}

// ---- Point

CKTMarkupObject* CKTMarkupPoint::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  LPCWSTR p = pString->GetText();
  double x = 0, y = 0;
  // The first call leaves p behind x and its separator, and the second insists that nothing but
  // blanks follows y: "10, 20" gives (10, 20), while "10, 20, 30" gives null.
  if (!ParseNumber(p, &x, u',', FALSE) || !ParseNumber(p, &y, 0, TRUE)) return nullptr;
  return new CKTMarkupPoint(x, y);
}

// ---- Gradient stops

CKTMarkupGradientStop::CKTMarkupGradientStop(COLORREF clr, double dOffset) {
  SetValue(m_pColorProperty, new CKTMarkupColor(clr));
  SetValue(m_pOffsetProperty, new CKTMarkupDouble(dOffset));
}

void CKTMarkupGradientStop::RegisterProperties() {
  m_pColorProperty =
      CKTMarkupDependencyProperty::Register(u"Color", CKTMarkupColor::StaticType(), StaticType());
  m_pOffsetProperty =
      CKTMarkupDependencyProperty::Register(u"Offset", CKTMarkupDouble::StaticType(), StaticType());
}

DWORD CKTMarkupGradientStop::GetColor() const {
  const CKTMarkupColor* pColor = MarkupDynamicCast<CKTMarkupColor>(GetValue(m_pColorProperty));
  // The whole word with its alpha, unlike the brushes' GetColor, so a caller that needs a plain
  // COLORREF has to strip it with KT_MARKUP_RGB.
  return pColor ? pColor->GetValue() : 0;
}

double CKTMarkupGradientStop::GetOffset() const {
  const CKTMarkupDouble* pOffset = MarkupDynamicCast<CKTMarkupDouble>(GetValue(m_pOffsetProperty));
  // An unset offset reads as 0.0; the value is passed on without a range check.
  return pOffset ? pOffset->GetValue() : 0.0;
}

CKTMarkupGradientStops::CKTMarkupGradientStops() { SetItemType(CKTMarkupGradientStop::StaticType()); }

// ---- Linear gradient

CKTMarkupLinearGradientBrush::CKTMarkupLinearGradientBrush() {
  // Each brush gets a collection of its own, because SetContentObject needs one to put the
  // markup's stops into.
  SetValue(m_pGradientStopsProperty, new CKTMarkupGradientStops);
}

CKTMarkupLinearGradientBrush::CKTMarkupLinearGradientBrush(CKTMarkupGradientStops* pStops) {
  // SetValue takes over one reference, so this extra one leaves the caller's own intact. A null
  // argument leaves the brush without a collection.
  if (pStops) pStops->AddRef();
  SetValue(m_pGradientStopsProperty, pStops);
}

void CKTMarkupLinearGradientBrush::RegisterProperties() {
  m_pStartPointProperty =
      CKTMarkupDependencyProperty::Register(u"StartPoint", CKTMarkupPoint::StaticType(), StaticType());
  m_pEndPointProperty =
      CKTMarkupDependencyProperty::Register(u"EndPoint", CKTMarkupPoint::StaticType(), StaticType());
  m_pGradientStopsProperty = CKTMarkupDependencyProperty::Register(
      u"GradientStops", CKTMarkupGradientStops::StaticType(), StaticType());
}

CKTMarkupGradientStops* CKTMarkupLinearGradientBrush::GetGradientStops() const {
  return MarkupDynamicCast<CKTMarkupGradientStops>(GetValue(m_pGradientStopsProperty));
}

void CKTMarkupLinearGradientBrush::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  // The collection does the accepting or refusing of the content; a brush built with a null
  // collection ignores it.
  if (CKTMarkupGradientStops* pStops = GetGradientStops()) pStops->SetContentObject(pBuilder, pContent);
}

COLORREF CKTMarkupLinearGradientBrush::GetColor() const {
  const CKTMarkupGradientStops* pStops = GetGradientStops();
  if (!pStops || pStops->GetCount() == 0) return 0;
  // Item 0 is first in collection order, not by offset: with stops listed at 1.0 and then 0.0, the
  // colour of the 1.0 stop is answered.
  const CKTMarkupGradientStop* pFirst = MarkupDynamicCast<CKTMarkupGradientStop>(pStops->GetItem(0));
  return pFirst ? KT_MARKUP_RGB(pFirst->GetColor()) : 0;
}

void CKTMarkupLinearGradientBrush::SetStartPoint(double x, double y) {
  // A new point is stored each time instead of changing the old one, so the change passes through
  // SetValue.
  SetValue(m_pStartPointProperty, new CKTMarkupPoint(x, y));
}

void CKTMarkupLinearGradientBrush::SetEndPoint(double x, double y) {
  SetValue(m_pEndPointProperty, new CKTMarkupPoint(x, y));
}
