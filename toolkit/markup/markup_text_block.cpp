// The text block's content, properties and the Text shortcut.
#include "toolkit/markup/markup_text_block.h"

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"

// A text block owns one inline collection for its content and exposes its look through dependency
// properties, many of them shared with text elements and the border. Text is a shortcut onto the
// collection: SetText stores the property, OnPropertyChanged notices it, and ReplaceContent swaps
// the inlines for a single run. GetText goes the other way and reads the inlines, not the
// property. The static property pointers are null until RegisterProperties has run, so it must
// come before any use of them.
CKTMarkupDependencyProperty* CKTMarkupTextBlock::m_pTextWrappingProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextBlock::m_pTextTrimmingProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextBlock::m_pTextAlignmentProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextBlock::m_pPaddingProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextBlock::m_pTextProperty = nullptr;

namespace {

// What the font accessors answer for unset properties.
constexpr int kUnsetFontSize = -12;
constexpr int kUnsetFontWeight = 400;

}  // namespace

CKTMarkupTextBlock::CKTMarkupTextBlock() : m_pInlines(new CKTMarkupInlineCollection) {
  // The parent link lets a resource lookup that starts at an inline climb through the collection
  // to the block and beyond.
  m_pInlines->SetLogicalParent(this);
}

CKTMarkupTextBlock::~CKTMarkupTextBlock() {
  // Cut before the release, since another holder may keep the collection alive longer than the
  // block.
  m_pInlines->SetLogicalParent(nullptr);
  m_pInlines->Release();
}

void CKTMarkupTextBlock::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // The text properties, and the border's Padding, with the text block as
  // another owner.
  CKTMarkupTextElement::StaticType().EnsurePropertiesRegistered();
  // Like the text element's, the border's property pointers are null until it has registered, and
  // they are dereferenced below.
  CKTMarkupBorder::StaticType().EnsurePropertiesRegistered();
  using TE = CKTMarkupTextElement;
  // The results of AddOwner are not kept: the accessors further down go through the text element's
  // own pointers.
  for (DP* pProperty :
       {TE::m_pBackgroundProperty, TE::m_pForegroundProperty, TE::m_pFontSizeProperty,
        TE::m_pFontWeightProperty, TE::m_pFontFamilyProperty, TE::m_pFontStyleProperty,
        TE::m_pTextDecorationsProperty, TE::m_pFontQualityProperty, TE::m_pFontCharsetProperty})
    pProperty->AddOwner(StaticType());
  m_pTextWrappingProperty = DP::Register(u"TextWrapping", CKTMarkupEnum::StaticType(), StaticType(),
                                         new MD(nullptr, &KTConvertTextWrapping, KT_MARKUP_AFFECTS_MEASURE));
  m_pTextTrimmingProperty = DP::Register(u"TextTrimming", CKTMarkupEnum::StaticType(), StaticType(),
                                         new MD(nullptr, &KTConvertTextTrimming, KT_MARKUP_AFFECTS_MEASURE));
  m_pTextAlignmentProperty =
      DP::Register(u"TextAlignment", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(nullptr, &KTConvertTextAlignment, KT_MARKUP_AFFECTS_ARRANGE));
  m_pPaddingProperty = CKTMarkupBorder::m_pPaddingProperty->AddOwner(StaticType());
  m_pTextProperty = DP::Register(u"Text", CKTMarkupString::StaticType(), StaticType(),
                                 new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupObject* CKTMarkupTextBlock::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? m_pInlines : nullptr;
}

void CKTMarkupTextBlock::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  // Content added this way does not touch the Text property, which keeps whatever value it had.
  m_pInlines->SetContentObject(pBuilder, pContent);
}

BOOL CKTMarkupTextBlock::HasContentObject() const { return m_pInlines->HasContentObject(); }

void CKTMarkupTextBlock::OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                                           CKTMarkupObject* pNewValue) {
  // Done before the base method runs, so that the base already sees the new inlines when it reacts
  // to the change.
  if (pProperty == m_pTextProperty) ReplaceContent(pNewValue);
  CKTMarkupFrameworkElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

void CKTMarkupTextBlock::ReplaceContent(CKTMarkupObject* pText) {
  // Runs for any new value, so clearing Text also empties the block.
  m_pInlines->RemoveAll();
  // Forces MeasureContent to build the lines again. Without it, a block that neither wraps nor
  // trims would keep its old lines at whatever width, and their pieces still hold the removed
  // inlines.
  m_nLayoutWidth = -1;
  CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pText);
  if (!pString) return;
  // The auto pointer gives up the creating reference on return, and the collection keeps the run
  // by its own.
  CKTMarkupAutoPtr<CKTMarkupRun> run(
      static_cast<CKTMarkupRun*>(KTMarkupCreateInContextOf(this, CKTMarkupRun::StaticType())));
  // The string belongs to the Text property. SetValue takes over a reference, so the run needs one
  // of its own.
  pString->AddRef();
  run->SetValue(CKTMarkupRun::m_pTextProperty, pString);
  m_pInlines->Add(run);
}

LPCWSTR CKTMarkupTextBlock::GetText() const {
  // Two runs "a" and "b" give an empty string, not "ab", and so does a single inline that is not a
  // run. The result is never null, and a run's text is borrowed from it.
  if (m_pInlines->GetCount() != 1) return u"";
  const CKTMarkupRun* pRun = MarkupDynamicCast<CKTMarkupRun>(m_pInlines->GetItem(0));
  LPCWSTR lpszText = pRun ? pRun->GetText() : nullptr;
  return lpszText ? lpszText : u"";
}

void CKTMarkupTextBlock::SetText(LPCWSTR lpszText) { SetValue(m_pTextProperty, CreateString(lpszText)); }

int CKTMarkupTextBlock::GetTextWrapping() const {
  return KTMarkupEnumValue(GetValue(m_pTextWrappingProperty), kTextNoWrap);
}

int CKTMarkupTextBlock::GetTextTrimming() const {
  return KTMarkupEnumValue(GetValue(m_pTextTrimmingProperty), kTrimNone);
}

int CKTMarkupTextBlock::GetTextAlignment() const {
  return KTMarkupEnumValue(GetValue(m_pTextAlignmentProperty), kTextAlignLeft);
}

const CKTMarkupThickness* CKTMarkupTextBlock::GetPadding() const {
  // Measure and arrange dereference the result without a test, so they rely on getting a thickness
  // even when Padding is unset.
  return KTMarkupThicknessValue(GetValue(m_pPaddingProperty));
}

int CKTMarkupTextBlock::GetFontSize() const {
  return KTMarkupIntValue(GetValue(CKTMarkupTextElement::m_pFontSizeProperty), kUnsetFontSize);
}

int CKTMarkupTextBlock::GetFontWeight() const {
  return KTMarkupEnumValue(GetValue(CKTMarkupTextElement::m_pFontWeightProperty), kUnsetFontWeight);
}

CKTMarkupBrush* CKTMarkupTextBlock::GetBackground() const {
  // Null when the property is unset or holds something other than a brush.
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(CKTMarkupTextElement::m_pBackgroundProperty));
}

CKTMarkupBrush* CKTMarkupTextBlock::GetForeground() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(CKTMarkupTextElement::m_pForegroundProperty));
}

void CKTMarkupTextBlock::SetBackground(COLORREF clr) {
  // The new brush's only reference passes to SetValue, so nothing is released here.
  SetValue(CKTMarkupTextElement::m_pBackgroundProperty, new CKTMarkupSolidColorBrush(clr));
}

void CKTMarkupTextBlock::SetForeground(COLORREF clr) {
  SetValue(CKTMarkupTextElement::m_pForegroundProperty, new CKTMarkupSolidColorBrush(clr));
}
