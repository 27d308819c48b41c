// The decorator's one child and the border's properties.
#include "toolkit/markup/markup_border.h"

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_internal.h"

// Keeps a decorator's single child, which serves as both its logical and its visual child, and
// reads and writes a border's look through dependency properties. RegisterProperties fills the
// static property pointers, so it has to run before the accessors that pass them to GetValue and
// SetValue. The accessors cast what they read: a missing brush comes back as null, a missing
// thickness as a zero object. A child arrives from markup through SetContentObject or from code
// through SetChild.
CKTMarkupDependencyProperty* CKTMarkupBorder::m_pBackgroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupBorder::m_pPaddingProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupBorder::m_pBorderThicknessProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupBorder::m_pBorderBrushProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupBorder::m_pCornerRadiusProperty = nullptr;

const CKTMarkupThickness* KTMarkupThicknessValue(const CKTMarkupObject* pValue) {
  static const CKTMarkupThickness zero;
  // A value that fails the cast yields the one static zero object shared by all callers, so they
  // can read its sides without a null check.
  const CKTMarkupThickness* pThickness = MarkupDynamicCast<CKTMarkupThickness>(pValue);
  return pThickness ? pThickness : &zero;
}

// ---- Decorator

CKTMarkupDecorator::~CKTMarkupDecorator() { SetChild(nullptr); }

CKTMarkupObject* CKTMarkupDecorator::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? m_pChild : nullptr;
}

CKTMarkupVisual* CKTMarkupDecorator::GetVisualChildAt(int nIndex) const {
  return nIndex == 0 ? m_pChild : nullptr;
}

void CKTMarkupDecorator::SetChild(CKTMarkupUIElement* pChild) {
  KTMarkupReplaceChild<CKTMarkupUIElement>(this, m_pChild, pChild);
}

void CKTMarkupDecorator::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  CKTMarkupUIElement* pChild = KTMarkupUIElementContent(this, pContent);
  // An occupied decorator reports further markup content instead of replacing its child; replacing
  // is left to SetChild.
  if (m_pChild) KTMarkupThrowOnlyOneChild(this, pContent);
  SetChild(pChild);
}

// ---- Border

void CKTMarkupBorder::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  m_pBackgroundProperty = DP::Register(u"Background", CKTMarkupBrush::StaticType(), StaticType(),
                                       new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  // Padding and border thickness affect measuring because MeasureContent adds them to the desired
  // size; the brushes and the corner radii change only what OnDraw paints.
  m_pPaddingProperty = DP::Register(u"Padding", CKTMarkupThickness::StaticType(), StaticType(),
                                    new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pBorderThicknessProperty = DP::Register(u"BorderThickness", CKTMarkupThickness::StaticType(),
                                            StaticType(), new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pBorderBrushProperty = DP::Register(u"BorderBrush", CKTMarkupBrush::StaticType(), StaticType(),
                                        new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
  // The four numbers of a thickness are reused as radii, so "left" here means the top-left corner,
  // not a side.
  m_pCornerRadiusProperty = DP::Register(u"CornerRadius", CKTMarkupThickness::StaticType(), StaticType(),
                                         new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
}

CKTMarkupBrush* CKTMarkupBorder::GetBackground() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pBackgroundProperty));
}

CKTMarkupBrush* CKTMarkupBorder::GetBorderBrush() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pBorderBrushProperty));
}

const CKTMarkupThickness* CKTMarkupBorder::GetPadding() const {
  return KTMarkupThicknessValue(GetValue(m_pPaddingProperty));
}

const CKTMarkupThickness* CKTMarkupBorder::GetBorderThickness() const {
  return KTMarkupThicknessValue(GetValue(m_pBorderThicknessProperty));
}

const CKTMarkupThickness* CKTMarkupBorder::GetCornerRadius() const {
  return KTMarkupThicknessValue(GetValue(m_pCornerRadiusProperty));
}

void CKTMarkupBorder::SetBackground(CKTMarkupBrush* pBrush) { SetValue(m_pBackgroundProperty, pBrush); }

void CKTMarkupBorder::SetBorderBrush(CKTMarkupBrush* pBrush) { SetValue(m_pBorderBrushProperty, pBrush); }
