// Grid lengths, row and column definitions and the grid's properties: the
// length syntax, the definitions' changed callbacks that ask the owning grid
// to measure again, and the check on assigned definition collections.
#include "toolkit/markup/markup_grid.h"

#include "toolkit/markup/markup_internal.h"

// Supplies the grid's property data that the layout code reads: length parsing, property
// registration, typed getters with fallbacks, and change callbacks. The RegisterProperties methods
// fill these static pointers, and the getters, the setters and the grid's constructor all use
// them, so registration has to come before the first grid is built. A changed definition or cell
// value goes to a callback, which finds the grid and starts a new measure. Unset values get their
// fallbacks in the getters, while limits that depend on the number of definitions are applied
// later, in the layout.
CKTMarkupDependencyProperty* CKTMarkupColumnDefinition::m_pWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupColumnDefinition::m_pMinWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupColumnDefinition::m_pMaxWidthProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRowDefinition::m_pHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRowDefinition::m_pMinHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRowDefinition::m_pMaxHeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pColumnDefinitionsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pRowDefinitionsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pColumnProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pRowProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pColumnSpanProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupGrid::m_pRowSpanProperty = nullptr;

namespace {

using DP = CKTMarkupDependencyProperty;
using MD = CKTMarkupPropertyMetadata;

// A changed definition asks its grid to measure again.
void OnDefinitionChanged(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& /*change*/) {
  // A definition outside a collection, or in a collection without a logical parent, has no owning
  // grid; the change is then dropped here without an error.
  const CKTMarkupDefinitionBase* pDefinition = MarkupDynamicCast<CKTMarkupDefinitionBase>(pObject);
  if (CKTMarkupGrid* pGrid =
          MarkupDynamicCast<CKTMarkupGrid>(pDefinition ? pDefinition->GetOwningGrid() : nullptr))
    pGrid->InvalidateMeasure();
}

// A changed cell property asks the child's grid to measure again.
void OnCellChanged(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& /*change*/) {
  // pObject is the child that carries the attached value, not the grid, so the grid has to be
  // found from it by type.
  KTMarkupRemeasureParentOfType(pObject, CKTMarkupGrid::StaticType());
}

// Built on first use and shared by every definition without a length of its own, so callers borrow
// the pointer and must not release it.
const CKTMarkupGridLength* OneStar() {
  static const CKTMarkupGridLength star(1, CKTMarkupGridLength::unitStar);
  return &star;
}

// A null element reads like one whose value is unset: both give nDefault.
int AttachedInt(const CKTMarkupObject* pElement, const DP* pProperty, int nDefault) {
  return pElement ? KTMarkupIntValue(pElement->GetValue(pProperty), nDefault) : nDefault;
}

// Stores n unchecked. Out-of-range values are dealt with on reading: spans in the getters below,
// indexes in BuildCells.
void SetAttachedInt(CKTMarkupObject* pElement, DP* pProperty, int n) {
  if (pElement) pElement->SetValue(pProperty, new CKTMarkupInt(n));
}

}  // namespace

// ---- Grid length

CKTMarkupObject* CKTMarkupGridLength::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  // The empty string has to be turned away here, because text.back() below needs at least one
  // character.
  if (!pString || pString->GetLength() == 0) return nullptr;
  LPCWSTR lpszText = pString->GetText();
  // The 1 that goes with Auto is a filler: the layout looks at the unit and reads the value of
  // pixel and star lengths alone.
  if (KTMarkupNameEquals(lpszText, u"Auto")) return new CKTMarkupGridLength(1, unitAuto);
  // A lone star means weight 1. It is caught before the suffix step, which would strip it to an
  // empty text with no number to parse.
  if (wcscmp(lpszText, u"*") == 0) return new CKTMarkupGridLength(1, unitStar);
  std::u16string text(lpszText, pString->GetLength());
  Unit unit = unitPixel;
  // The suffix decides the unit and the rest is the number: "2*" becomes "2" with unitStar, while
  // "120" stays whole as pixels.
  if (text.back() == u'*') {
    text.pop_back();
    unit = unitStar;
  }
  LPCWSTR p = text.c_str();
  double dValue = 0;
  if (!ParseNumber(p, &dValue, 0, TRUE)) return nullptr;
  // A pixel value keeps its fraction here; the layout truncates it, so a length of 10.7 counts as
  // 10 pixels.
  return new CKTMarkupGridLength(dValue, unit);
}

// ---- Definitions

CKTMarkupObject* CKTMarkupDefinitionBase::GetOwningGrid() const {
  // Two steps up the logical tree: from the definition to its collection, then to the collection's
  // owner. The owner's type is not checked here, so callers that need a grid cast the result.
  const CKTMarkupObject* pCollection = GetLogicalParent();
  return pCollection ? pCollection->GetLogicalParent() : nullptr;
}

// Has to run before the getters below, which pass these pointers to GetValue. All three properties
// share OnDefinitionChanged, so changing a limit leads to a new measure just as changing the width
// does.
void CKTMarkupColumnDefinition::RegisterProperties() {
  m_pWidthProperty = DP::Register(u"Width", CKTMarkupGridLength::StaticType(), StaticType(),
                                  new MD(nullptr, &OnDefinitionChanged));
  m_pMinWidthProperty = DP::Register(u"MinWidth", CKTMarkupInt::StaticType(), StaticType(),
                                     new MD(nullptr, &OnDefinitionChanged));
  m_pMaxWidthProperty = DP::Register(u"MaxWidth", CKTMarkupInt::StaticType(), StaticType(),
                                     new MD(nullptr, &OnDefinitionChanged));
}

const CKTMarkupGridLength* CKTMarkupColumnDefinition::GetWidth() const {
  // The fallback covers an unset value as well as one of another type. The result is therefore not
  // null, and the layout dereferences it without a test.
  const CKTMarkupGridLength* pWidth = MarkupDynamicCast<CKTMarkupGridLength>(GetValue(m_pWidthProperty));
  return pWidth ? pWidth : OneStar();
}

int CKTMarkupColumnDefinition::GetMinWidth() const {
  return KTMarkupIntValue(GetValue(m_pMinWidthProperty), 0);
}

int CKTMarkupColumnDefinition::GetMaxWidth() const {
  // MaxSizeOf in the layout compares with this very constant to recognise "no maximum"; any other
  // large number would count as a real limit.
  return KTMarkupIntValue(GetValue(m_pMaxWidthProperty), kKTMarkupUnbounded);
}

// The row counterpart of the column registration, with the same callback and the same need to run
// before the getters.
void CKTMarkupRowDefinition::RegisterProperties() {
  m_pHeightProperty = DP::Register(u"Height", CKTMarkupGridLength::StaticType(), StaticType(),
                                   new MD(nullptr, &OnDefinitionChanged));
  m_pMinHeightProperty = DP::Register(u"MinHeight", CKTMarkupInt::StaticType(), StaticType(),
                                      new MD(nullptr, &OnDefinitionChanged));
  m_pMaxHeightProperty = DP::Register(u"MaxHeight", CKTMarkupInt::StaticType(), StaticType(),
                                      new MD(nullptr, &OnDefinitionChanged));
}

const CKTMarkupGridLength* CKTMarkupRowDefinition::GetHeight() const {
  const CKTMarkupGridLength* pHeight = MarkupDynamicCast<CKTMarkupGridLength>(GetValue(m_pHeightProperty));
  // As with the column width, the layout depends on this not being null.
  return pHeight ? pHeight : OneStar();
}

int CKTMarkupRowDefinition::GetMinHeight() const {
  return KTMarkupIntValue(GetValue(m_pMinHeightProperty), 0);
}

int CKTMarkupRowDefinition::GetMaxHeight() const {
  return KTMarkupIntValue(GetValue(m_pMaxHeightProperty), kKTMarkupUnbounded);
}

CKTMarkupDefinitionCollection::CKTMarkupDefinitionCollection() {
  // The base type admits rows and columns alike. The layout uses this class for its private
  // default collection on either axis.
  SetItemType(CKTMarkupDefinitionBase::StaticType());
}

CKTMarkupRowDefinitionCollection::CKTMarkupRowDefinitionCollection() {
  // Runs after the base constructor and so replaces the wider item type set there.
  SetItemType(CKTMarkupRowDefinition::StaticType());
}

CKTMarkupColumnDefinitionCollection::CKTMarkupColumnDefinitionCollection() {
  SetItemType(CKTMarkupColumnDefinition::StaticType());
}

// ---- Grid

CKTMarkupGrid::CKTMarkupGrid() {
  // Each grid gets its own pair of collections, because a definition finds its grid through its
  // collection's logical parent.
  SetValue(m_pColumnDefinitionsProperty, new CKTMarkupColumnDefinitionCollection);
  SetValue(m_pRowDefinitionsProperty, new CKTMarkupRowDefinitionCollection);
}

void CKTMarkupGrid::RegisterProperties() {
  m_pColumnDefinitionsProperty =
      DP::Register(u"ColumnDefinitions", CKTMarkupColumnDefinitionCollection::StaticType(), StaticType());
  m_pRowDefinitionsProperty =
      DP::Register(u"RowDefinitions", CKTMarkupRowDefinitionCollection::StaticType(), StaticType());
  // The cell properties are attached because they are stored on the children; the callback
  // therefore starts from the child and looks for the grid above it.
  m_pColumnProperty = DP::RegisterAttached(u"Column", CKTMarkupInt::StaticType(), StaticType(),
                                           new MD(nullptr, &OnCellChanged));
  m_pRowProperty =
      DP::RegisterAttached(u"Row", CKTMarkupInt::StaticType(), StaticType(), new MD(nullptr, &OnCellChanged));
  m_pColumnSpanProperty = DP::RegisterAttached(u"ColumnSpan", CKTMarkupInt::StaticType(), StaticType(),
                                               new MD(nullptr, &OnCellChanged));
  m_pRowSpanProperty = DP::RegisterAttached(u"RowSpan", CKTMarkupInt::StaticType(), StaticType(),
                                            new MD(nullptr, &OnCellChanged));
}

void CKTMarkupGrid::SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                                      CKTMarkupObject* pValue) {
  // Null is refused along with collections of the wrong class. The value is released before the
  // throw, so this method disposes of the reference on failure too. The code relies on
  // KTMarkupThrow not returning, since pValue must not be used after the release.
  if (pProperty == m_pColumnDefinitionsProperty &&
      !(pValue && pValue->IsKindOf(CKTMarkupColumnDefinitionCollection::StaticType()))) {
    if (pValue) pValue->Release();
    KTMarkupThrow(u"CKTMarkupColumnDefinitionCollection class expected");
  }
  if (pProperty == m_pRowDefinitionsProperty &&
      !(pValue && pValue->IsKindOf(CKTMarkupRowDefinitionCollection::StaticType()))) {
    if (pValue) pValue->Release();
    KTMarkupThrow(u"CKTMarkupRowDefinitionCollection class expected");
  }
  CKTMarkupPanel::SetPropertyObject(pBuilder, pProperty, pValue);
}

CKTMarkupColumnDefinitionCollection* CKTMarkupGrid::GetColumnDefinitions() const {
  // Gives null when the value is not a column collection; the measure code tests for that before
  // it counts the items.
  return MarkupDynamicCast<CKTMarkupColumnDefinitionCollection>(GetValue(m_pColumnDefinitionsProperty));
}

CKTMarkupRowDefinitionCollection* CKTMarkupGrid::GetRowDefinitions() const {
  return MarkupDynamicCast<CKTMarkupRowDefinitionCollection>(GetValue(m_pRowDefinitionsProperty));
}

int CKTMarkupGrid::GetColumn(const CKTMarkupObject* pElement) {
  // The index comes back as stored, even if negative or past the last column, since the static
  // getter knows no grid; BuildCells clamps it.
  return AttachedInt(pElement, m_pColumnProperty, 0);
}
int CKTMarkupGrid::GetRow(const CKTMarkupObject* pElement) {
  return AttachedInt(pElement, m_pRowProperty, 0);
}

int CKTMarkupGrid::GetColumnSpan(const CKTMarkupObject* pElement) {
  const int n = AttachedInt(pElement, m_pColumnSpanProperty, 1);
  // A cell has to cover at least one definition, otherwise it would have no size type and
  // MeasureGroup would treat it as a spanning child.
  return n > 0 ? n : 1;
}

int CKTMarkupGrid::GetRowSpan(const CKTMarkupObject* pElement) {
  const int n = AttachedInt(pElement, m_pRowSpanProperty, 1);
  return n > 0 ? n : 1;
}

void CKTMarkupGrid::SetColumn(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pColumnProperty, n);
}
void CKTMarkupGrid::SetRow(CKTMarkupObject* pElement, int n) { SetAttachedInt(pElement, m_pRowProperty, n); }
void CKTMarkupGrid::SetColumnSpan(CKTMarkupObject* pElement, int n) {
  // A span of 0 is stored as 0 and read back as 1 by GetColumnSpan.
  SetAttachedInt(pElement, m_pColumnSpanProperty, n);
}
void CKTMarkupGrid::SetRowSpan(CKTMarkupObject* pElement, int n) {
  SetAttachedInt(pElement, m_pRowSpanProperty, n);
}
