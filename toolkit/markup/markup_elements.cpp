// Visual, UI and framework elements: their properties with metadata and
// defaults, the visual-parent walk, and what a property change asks of the
// element.
#include "toolkit/markup/markup_elements.h"

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_internal.h"

// Defines the dependency properties of UI and framework elements and the typed access to them. The
// pointers here are null until each class's RegisterProperties has run, so that must happen before
// a getter or setter is used. Getters read the stored object through GetValue and unwrap it, with
// a fallback equal to the registered default; setters wrap plain numbers in new value objects. The
// flags given at registration come back in OnPropertyChanged, where they decide which layout or
// paint step is redone.
CKTMarkupDependencyProperty* CKTMarkupUIElement::m_pClipToBoundsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUIElement::m_pVisibilityProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUIElement::m_pFocusableProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUIElement::m_pIsEnabledProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pMarginProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pHorizontalAlignmentProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pVerticalAlignmentProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pMinWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pMinHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pMaxWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pMaxHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupFrameworkElement::m_pTagProperty = nullptr;

// An object of another type is not converted: the cast fails and nDefault is returned, so a caller
// cannot tell a wrong type from a stored value equal to the default.
int KTMarkupIntValue(const CKTMarkupObject* pValue, int nDefault) {
  const CKTMarkupInt* pInt = MarkupDynamicCast<CKTMarkupInt>(pValue);
  return pInt ? pInt->GetValue() : nDefault;
}

int KTMarkupEnumValue(const CKTMarkupObject* pValue, int nDefault) {
  const CKTMarkupEnum* pEnum = MarkupDynamicCast<CKTMarkupEnum>(pValue);
  return pEnum ? pEnum->GetValue() : nDefault;
}

BOOL KTMarkupBoolValue(const CKTMarkupObject* pValue, BOOL bDefault) {
  const CKTMarkupBool* pBool = MarkupDynamicCast<CKTMarkupBool>(pValue);
  return pBool ? pBool->GetValue() : bDefault;
}

namespace {

// A null object has no type to ask, so it is answered without a call through the pointer; the
// message builders below can then be given null content.
LPCWSTR ClassNameOf(const CKTMarkupObject* pObject) {
  return pObject ? pObject->GetType()->GetClassName() : u"";
}

}  // namespace

CKTMarkupUIElement* KTMarkupUIElementContent(const CKTMarkupObject* pOwner, CKTMarkupObject* pContent) {
  CKTMarkupUIElement* pElement = MarkupDynamicCast<CKTMarkupUIElement>(pContent);
  // The cast result is tested before it is returned, so content of the wrong type is reported with
  // both class names, the content's first and the owner's second.
  if (!pElement)
    KTMarkupThrow(
        u"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTMarkupUIElement'",
        ClassNameOf(pContent), ClassNameOf(pOwner));
  return pElement;
}

// The owner is passed twice because the message names it at both ends. For an owner of class A and
// content of class B it reads: 'A' already has a child and cannot add 'B'. 'A' can accept only one
// child.
void KTMarkupThrowOnlyOneChild(const CKTMarkupObject* pOwner, const CKTMarkupObject* pContent) {
  KTMarkupThrow(u"'%ls' already has a child and cannot add '%ls'. '%ls' can accept only one child.",
                ClassNameOf(pOwner), ClassNameOf(pContent), ClassNameOf(pOwner));
}

// ---- Visual

int CKTMarkupVisual::GetVisualChildCount() const { return 0; }

// Goes with the count of 0 above: a class that has visual children must override both, so that
// each index below its count yields a child.
CKTMarkupVisual* CKTMarkupVisual::GetVisualChildAt(int /*nIndex*/) const { return nullptr; }

// Starts at the logical parent, so an element is never its own visual parent, and steps over
// ancestors that are not visuals. The chain is walked at each call and nothing is cached, so a
// change of logical parent shows at once.
CKTMarkupVisual* CKTMarkupVisual::GetVisualParent() const {
  for (CKTMarkupObject* p = GetLogicalParent(); p; p = p->GetLogicalParent())
    if (CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(p)) return pVisual;
  return nullptr;
}

// ---- UI element

void CKTMarkupUIElement::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  // Each property's value when unset is its metadata default, so that
  // GetValue and the typed getters agree.
  m_pClipToBoundsProperty = DP::Register(u"ClipToBounds", CKTMarkupBool::StaticType(), StaticType(),
                                         new CKTMarkupPropertyMetadata(CreateBool(FALSE)));
  // Flagged for measure because a collapsed element is left out of measuring, so a change of
  // visibility can change the space its parent must give it.
  m_pVisibilityProperty = DP::Register(
      u"Visibility", CKTMarkupEnum::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(CreateEnum(kVisibilityVisible), &KTConvertVisibility, KT_MARKUP_AFFECTS_MEASURE));
  // Focusable and IsEnabled carry no flags, so changing them asks for no measure, arrange or
  // repaint through OnPropertyChanged.
  m_pFocusableProperty = DP::Register(u"Focusable", CKTMarkupBool::StaticType(), StaticType(),
                                      new CKTMarkupPropertyMetadata(CreateBool(FALSE)));
  m_pIsEnabledProperty = DP::Register(u"IsEnabled", CKTMarkupBool::StaticType(), StaticType(),
                                      new CKTMarkupPropertyMetadata(CreateBool(TRUE)));
}

BOOL CKTMarkupUIElement::GetClipToBounds() const {
  return KTMarkupBoolValue(GetValue(m_pClipToBoundsProperty), FALSE);
}

// The fallback repeats the metadata default; change one and the other must follow, or GetValue and
// this getter disagree. The same holds for the other getters with a fallback.
int CKTMarkupUIElement::GetVisibility() const {
  return KTMarkupEnumValue(GetValue(m_pVisibilityProperty), kVisibilityVisible);
}

BOOL CKTMarkupUIElement::GetFocusable() const {
  return KTMarkupBoolValue(GetValue(m_pFocusableProperty), FALSE);
}

BOOL CKTMarkupUIElement::IsEnabled() const { return KTMarkupBoolValue(GetValue(m_pIsEnabledProperty), TRUE); }

// ---- Framework element

void CKTMarkupFrameworkElement::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // Lengths default to unbounded or 0; margins to the shared zero thickness;
  // both alignments to Stretch.
  auto length = [](int nDefault) {
    // Each call makes its own metadata and default object, so the size properties share the
    // converter and the measure flag but not the default value.
    return new MD(new CKTMarkupInt(nDefault), &KTConvertLength, KT_MARKUP_AFFECTS_MEASURE);
  };
  m_pMarginProperty = DP::Register(u"Margin", CKTMarkupThickness::StaticType(), StaticType(),
                                   new MD(GetZeroThickness(), KT_MARKUP_AFFECTS_MEASURE));
  // Both alignments ask for arrange only: they place the element within the rectangle it is given,
  // so the measured size can stand.
  m_pHorizontalAlignmentProperty =
      DP::Register(u"HorizontalAlignment", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kAlignStretch), &KTConvertHorizontalAlignment, KT_MARKUP_AFFECTS_ARRANGE));
  m_pVerticalAlignmentProperty =
      DP::Register(u"VerticalAlignment", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kAlignStretch), &KTConvertVerticalAlignment, KT_MARKUP_AFFECTS_ARRANGE));
  // An int has no separate state for "not set", so kKTMarkupUnbounded plays that part for Width
  // and Height and means no limit for the two maximums. The minimums use 0, which restricts
  // nothing.
  m_pWidthProperty = DP::Register(u"Width", CKTMarkupInt::StaticType(), StaticType(), length(kKTMarkupUnbounded));
  m_pHeightProperty = DP::Register(u"Height", CKTMarkupInt::StaticType(), StaticType(), length(kKTMarkupUnbounded));
  m_pMinWidthProperty = DP::Register(u"MinWidth", CKTMarkupInt::StaticType(), StaticType(), length(0));
  m_pMinHeightProperty = DP::Register(u"MinHeight", CKTMarkupInt::StaticType(), StaticType(), length(0));
  m_pMaxWidthProperty =
      DP::Register(u"MaxWidth", CKTMarkupInt::StaticType(), StaticType(), length(kKTMarkupUnbounded));
  m_pMaxHeightProperty =
      DP::Register(u"MaxHeight", CKTMarkupInt::StaticType(), StaticType(), length(kKTMarkupUnbounded));
  // Registered with the general object type and without metadata, so no default, converter or flag
  // is supplied here.
  m_pTagProperty = DP::Register(u"Tag", CKTMarkupObject::StaticType(), StaticType());
}

void CKTMarkupFrameworkElement::OnPropertyChanged(CKTMarkupDependencyProperty* pProperty,
                                                  CKTMarkupObject* pOldValue, CKTMarkupObject* pNewValue) {
  CKTMarkupUIElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
  UpdateTriggers(pProperty, pNewValue);
  // The flags are tested one by one, not as alternatives, so a property may ask for several steps.
  // They run in layout order because arrange works from what measure left. A new Margin triggers
  // only the first test, a new HorizontalAlignment only the second.
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_MEASURE)) InvalidateMeasure();
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_ARRANGE)) InvalidateArrange();
  // None of the properties registered in this file has the render flag; the test serves properties
  // registered elsewhere.
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_RENDER)) InvalidateVisual();
}

const CKTMarkupThickness* CKTMarkupFrameworkElement::GetMargin() const {
  if (const CKTMarkupThickness* pMargin = MarkupDynamicCast<CKTMarkupThickness>(GetValue(m_pMarginProperty)))
    return pMargin;
  // The fallback is static so that the returned pointer stays valid after the call; callers borrow
  // it and must not delete it.
  static const CKTMarkupThickness zero;
  return &zero;
}

int CKTMarkupFrameworkElement::GetHorizontalAlignment() const {
  return KTMarkupEnumValue(GetValue(m_pHorizontalAlignmentProperty), kAlignStretch);
}

int CKTMarkupFrameworkElement::GetVerticalAlignment() const {
  return KTMarkupEnumValue(GetValue(m_pVerticalAlignmentProperty), kAlignStretch);
}

int CKTMarkupFrameworkElement::GetWidth() const {
  return KTMarkupIntValue(GetValue(m_pWidthProperty), kKTMarkupUnbounded);
}

int CKTMarkupFrameworkElement::GetHeight() const {
  return KTMarkupIntValue(GetValue(m_pHeightProperty), kKTMarkupUnbounded);
}

int CKTMarkupFrameworkElement::GetMinWidth() const {
  return KTMarkupIntValue(GetValue(m_pMinWidthProperty), 0);
}

int CKTMarkupFrameworkElement::GetMinHeight() const {
  return KTMarkupIntValue(GetValue(m_pMinHeightProperty), 0);
}

int CKTMarkupFrameworkElement::GetMaxWidth() const {
  return KTMarkupIntValue(GetValue(m_pMaxWidthProperty), kKTMarkupUnbounded);
}

int CKTMarkupFrameworkElement::GetMaxHeight() const {
  return KTMarkupIntValue(GetValue(m_pMaxHeightProperty), kKTMarkupUnbounded);
}

// Builds a new thickness instead of altering the current one, because the current one may be the
// zero thickness that elements share as their default.
void CKTMarkupFrameworkElement::SetMargin(int nLeft, int nTop, int nRight, int nBottom) {
  SetValue(m_pMarginProperty, new CKTMarkupThickness(nLeft, nTop, nRight, nBottom));
}

// Passing kKTMarkupUnbounded makes GetWidth answer as if no width were set, though the value is
// then stored explicitly.
void CKTMarkupFrameworkElement::SetWidth(int nWidth) { SetValue(m_pWidthProperty, new CKTMarkupInt(nWidth)); }

void CKTMarkupFrameworkElement::SetHeight(int nHeight) {
  SetValue(m_pHeightProperty, new CKTMarkupInt(nHeight));
}
