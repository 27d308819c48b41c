// The panel base and the layout panels: children, background, properties,
// attached properties and their converters.
#include "toolkit/markup/markup_panels.h"

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_internal.h"

// Defines the properties of the panels and gives typed access to them. RegisterProperties of a
// class fills that class's static pointers below, so it has to run before its getters and setters
// are used. A getter reads the stored object through GetValue and falls back to a fixed number
// when nothing is set; a setter wraps the number in a new object and passes it to SetValue.
// Metadata flags or a changed callback then decide which layout or drawing step is repeated. The
// panel base keeps its children in one collection, which serves as logical child, as target for
// content and as source of the visual children.
CKTMarkupDependencyProperty* CKTMarkupPanel::m_pBackgroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupStackPanel::m_pOrientationProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupWrapPanel::m_pOrientationProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupWrapPanel::m_pItemHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupWrapPanel::m_pItemWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupDockPanel::m_pLastChildFillProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupDockPanel::m_pDockProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUniformGrid::m_pFirstColumnProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUniformGrid::m_pColumnsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupUniformGrid::m_pRowsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupCanvas::m_pLeftProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupCanvas::m_pTopProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupCanvas::m_pRightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupCanvas::m_pBottomProperty = nullptr;

namespace {

using DP = CKTMarkupDependencyProperty;
using MD = CKTMarkupPropertyMetadata;

// The four names of DockPanel.Dock, without regard to case.
CKTMarkupObject* ConvertDock(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  // Every name carries its own number, so the order of the rows is free: Top stands first here
  // although kDockTop is 1 and kDockLeft is 0.
  static constexpr KTMarkupEnumName kNames[] = {
      {u"Top", kDockTop}, {u"Left", kDockLeft}, {u"Right", kDockRight}, {u"Bottom", kDockBottom}};
  return KTMarkupConvertEnumName(pValue, kNames);
}

// Dock is stored on the child but read by the dock panel around it, so it is the parent that has
// to measure again. Passing the dock panel's type keeps a Dock set on a child of, say, a stack
// panel from causing a needless measure.
void OnDockChanged(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& /*change*/) {
  KTMarkupRemeasureParentOfType(pObject, CKTMarkupDockPanel::StaticType());
}

}  // namespace

void KTMarkupRemeasureParentOfType(CKTMarkupObject* pElement, const CKTMarkupType& parentType) {
  // An element that is not a visual, or that has no visual parent yet, ends up with a null parent
  // here and the call does nothing.
  CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(pElement);
  CKTMarkupVisual* pParent = pVisual ? pVisual->GetVisualParent() : nullptr;
  if (pParent && pParent->IsKindOf(parentType))
    if (CKTMarkupUIElement* pUIParent = MarkupDynamicCast<CKTMarkupUIElement>(pParent))
      pUIParent->InvalidateMeasure();
}

// ---- Children

CKTMarkupUIElementCollection::CKTMarkupUIElementCollection() {
  // Set in the constructor, before an item can be added, so the item type already applies to the
  // first child.
  SetItemType(CKTMarkupUIElement::StaticType());
}

void CKTMarkupUIElementCollection::OnChanged() {
  // The owner is found through the logical parent, which the panel sets in its constructor and
  // clears in its destructor. Without a parent the change is ignored.
  if (CKTMarkupUIElement* pOwner = MarkupDynamicCast<CKTMarkupUIElement>(GetLogicalParent()))
    pOwner->InvalidateMeasure();
}

// ---- Panel base

CKTMarkupPanel::CKTMarkupPanel() : m_pChildren(new CKTMarkupUIElementCollection) {
  // OnChanged reaches the panel through this link; without it, adding or removing a child would
  // not lead to a new measure.
  m_pChildren->SetLogicalParent(this);
}

CKTMarkupPanel::~CKTMarkupPanel() {
  // The link is cut before the release because another holder of a reference could keep the
  // collection alive, and a later change to it would then call InvalidateMeasure on a destroyed
  // panel.
  m_pChildren->SetLogicalParent(nullptr);
  m_pChildren->Release();
}

void CKTMarkupPanel::RegisterProperties() {
  // A new brush changes no sizes, so a repaint is enough. The null default means no background:
  // OnDraw then paints nothing and HitTestSelf returns null.
  m_pBackgroundProperty = DP::Register(u"Background", CKTMarkupBrush::StaticType(), StaticType(),
                                       new MD(nullptr, KT_MARKUP_AFFECTS_RENDER));
}

CKTMarkupObject* CKTMarkupPanel::GetLogicalChild(int nIndex) const {
  // Has to agree with GetLogicalChildrenCount, which returns 1: index 0 is the collection itself,
  // not the first child in it.
  return nIndex == 0 ? m_pChildren : nullptr;
}

void CKTMarkupPanel::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  m_pChildren->SetContentObject(pBuilder, pContent);
}

BOOL CKTMarkupPanel::HasContentObject() const { return m_pChildren->HasContentObject(); }

int CKTMarkupPanel::GetVisualChildCount() const { return m_pChildren->GetCount(); }

CKTMarkupVisual* CKTMarkupPanel::GetVisualChildAt(int nIndex) const {
  // The index is the position in the collection, so visual order and layout order are the same. An
  // item that is not a visual gives null.
  return MarkupDynamicCast<CKTMarkupVisual>(m_pChildren->GetLogicalChild(nIndex));
}

CKTMarkupBrush* CKTMarkupPanel::GetBackground() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pBackgroundProperty));
}

void CKTMarkupPanel::SetBackground(CKTMarkupBrush* pBrush) { SetValue(m_pBackgroundProperty, pBrush); }

// ---- Stack panel

void CKTMarkupStackPanel::RegisterProperties() {
  // The default is null, so the value for an unset property comes from the fallback in
  // GetOrientation. A change needs a new measure because the orientation decides on which axis the
  // children are measured without a limit.
  m_pOrientationProperty = DP::Register(u"Orientation", CKTMarkupEnum::StaticType(), StaticType(),
                                        new MD(nullptr, &KTConvertOrientation, KT_MARKUP_AFFECTS_MEASURE));
}

int CKTMarkupStackPanel::GetOrientation() const {
  // The fallback is the opposite of the wrap panel's, which is horizontal when unset.
  return KTMarkupEnumValue(GetValue(m_pOrientationProperty), kOrientationVertical);
}

void CKTMarkupStackPanel::SetOrientation(int nOrientation) {
  // SetValue takes over the reference of the new object, so there is nothing to release here; the
  // other setters rely on the same rule.
  SetValue(m_pOrientationProperty, CreateEnum(nOrientation));
}

// ---- Wrap panel

void CKTMarkupWrapPanel::RegisterProperties() {
  m_pOrientationProperty = DP::Register(u"Orientation", CKTMarkupEnum::StaticType(), StaticType(),
                                        new MD(nullptr, &KTConvertOrientation, KT_MARKUP_AFFECTS_MEASURE));
  // Both item sizes default to null rather than 0, so that a size of 0 stays distinct from one
  // that was not set.
  m_pItemHeightProperty = DP::Register(u"ItemHeight", CKTMarkupInt::StaticType(), StaticType(),
                                       new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
  m_pItemWidthProperty = DP::Register(u"ItemWidth", CKTMarkupInt::StaticType(), StaticType(),
                                      new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

int CKTMarkupWrapPanel::GetOrientation() const {
  return KTMarkupEnumValue(GetValue(m_pOrientationProperty), kOrientationHorizontal);
}

void CKTMarkupWrapPanel::SetOrientation(int nOrientation) {
  SetValue(m_pOrientationProperty, CreateEnum(nOrientation));
}

int CKTMarkupWrapPanel::GetItemWidth() const {
  // kKTMarkupUnbounded marks the width as unset, and layout then uses each child's own desired
  // width instead of a fixed one.
  return KTMarkupIntValue(GetValue(m_pItemWidthProperty), kKTMarkupUnbounded);
}

int CKTMarkupWrapPanel::GetItemHeight() const {
  return KTMarkupIntValue(GetValue(m_pItemHeightProperty), kKTMarkupUnbounded);
}

void CKTMarkupWrapPanel::SetItemWidth(int nWidth) {
  SetValue(m_pItemWidthProperty, new CKTMarkupInt(nWidth));
}

void CKTMarkupWrapPanel::SetItemHeight(int nHeight) {
  SetValue(m_pItemHeightProperty, new CKTMarkupInt(nHeight));
}

// ---- Dock panel

void CKTMarkupDockPanel::RegisterProperties() {
  // MeasureContent does not read this property, only ArrangeContent does, so a change needs no
  // more than a new arrange.
  m_pLastChildFillProperty = DP::Register(u"LastChildFill", CKTMarkupBool::StaticType(), StaticType(),
                                          new MD(CreateBool(TRUE), KT_MARKUP_AFFECTS_ARRANGE));
  // Dock has a callback in place of a flag because the value sits on the child while the panel
  // around it must be measured again.
  m_pDockProperty = DP::RegisterAttached(u"Dock", CKTMarkupEnum::StaticType(), StaticType(),
                                         new MD(nullptr, &ConvertDock, &OnDockChanged));
}

BOOL CKTMarkupDockPanel::GetLastChildFill() const {
  return KTMarkupBoolValue(GetValue(m_pLastChildFillProperty), TRUE);
}

void CKTMarkupDockPanel::SetLastChildFill(BOOL bFill) {
  SetValue(m_pLastChildFillProperty, CreateBool(bFill));
}

int CKTMarkupDockPanel::GetDock(const CKTMarkupObject* pElement) {
  // A null element and an element without a Dock value both count as docked to the left.
  return pElement ? KTMarkupEnumValue(pElement->GetValue(m_pDockProperty), kDockLeft) : kDockLeft;
}

void CKTMarkupDockPanel::SetDock(CKTMarkupObject* pElement, int nDock) {
  if (pElement) pElement->SetValue(m_pDockProperty, CreateEnum(nDock));
}

// ---- Uniform grid

void CKTMarkupUniformGrid::RegisterProperties() {
  // A lambda rather than one shared object, so that each of the three registrations gets metadata
  // of its own.
  auto measure = [] { return new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE); };
  m_pFirstColumnProperty = DP::Register(u"FirstColumn", CKTMarkupInt::StaticType(), StaticType(), measure());
  m_pColumnsProperty = DP::Register(u"Columns", CKTMarkupInt::StaticType(), StaticType(), measure());
  m_pRowsProperty = DP::Register(u"Rows", CKTMarkupInt::StaticType(), StaticType(), measure());
}

int CKTMarkupUniformGrid::GetFirstColumn() const {
  // 0 is both the fallback and a valid first column, so unset means that the cells start at the
  // left edge.
  return KTMarkupIntValue(GetValue(m_pFirstColumnProperty), 0);
}
// A result of 0 for columns or rows tells ComputeCells to work the number out from the count of
// children.
int CKTMarkupUniformGrid::GetColumns() const { return KTMarkupIntValue(GetValue(m_pColumnsProperty), 0); }
int CKTMarkupUniformGrid::GetRows() const { return KTMarkupIntValue(GetValue(m_pRowsProperty), 0); }
void CKTMarkupUniformGrid::SetFirstColumn(int n) { SetValue(m_pFirstColumnProperty, new CKTMarkupInt(n)); }
void CKTMarkupUniformGrid::SetColumns(int n) { SetValue(m_pColumnsProperty, new CKTMarkupInt(n)); }
void CKTMarkupUniformGrid::SetRows(int n) { SetValue(m_pRowsProperty, new CKTMarkupInt(n)); }

// ---- Canvas

void CKTMarkupCanvas::RegisterProperties() {
  // The four sides have no default value, so a side that was not set reads as kKTMarkupUnbounded
  // and ArrangeContent can tell it from a side set to 0.
  m_pLeftProperty = DP::RegisterAttached(u"Left", CKTMarkupInt::StaticType(), StaticType());
  m_pTopProperty = DP::RegisterAttached(u"Top", CKTMarkupInt::StaticType(), StaticType());
  m_pRightProperty = DP::RegisterAttached(u"Right", CKTMarkupInt::StaticType(), StaticType());
  m_pBottomProperty = DP::RegisterAttached(u"Bottom", CKTMarkupInt::StaticType(), StaticType());
}

namespace {

int AttachedInt(const CKTMarkupObject* pElement, const CKTMarkupDependencyProperty* pProperty) {
  // A null element gives the same answer as an unset side, so callers need no check of their own.
  return pElement ? KTMarkupIntValue(pElement->GetValue(pProperty), kKTMarkupUnbounded) : kKTMarkupUnbounded;
}

void SetAttachedInt(CKTMarkupObject* pElement, CKTMarkupDependencyProperty* pProperty, int n) {
  // The null test comes before the new object is made, so nothing is allocated when there is no
  // element to take it.
  if (pElement) pElement->SetValue(pProperty, new CKTMarkupInt(n));
}

}  // namespace

int CKTMarkupCanvas::GetLeft(const CKTMarkupObject* pElement) {
  return AttachedInt(pElement, m_pLeftProperty);
}
int CKTMarkupCanvas::GetTop(const CKTMarkupObject* pElement) { return AttachedInt(pElement, m_pTopProperty); }
int CKTMarkupCanvas::GetRight(const CKTMarkupObject* pElement) {
  return AttachedInt(pElement, m_pRightProperty);
}
int CKTMarkupCanvas::GetBottom(const CKTMarkupObject* pElement) {
  return AttachedInt(pElement, m_pBottomProperty);
}
void CKTMarkupCanvas::SetLeft(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pLeftProperty, n);
}
void CKTMarkupCanvas::SetTop(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pTopProperty, n);
}
void CKTMarkupCanvas::SetRight(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pRightProperty, n);
}
void CKTMarkupCanvas::SetBottom(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pBottomProperty, n);
}
