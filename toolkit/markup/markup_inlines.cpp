// Inline text elements: the text properties and their converters, runs,
// line breaks, spans and their formatting, the hyperlink's default style,
// inline containers, and the inline collection's content rules.
#include "toolkit/markup/markup_inlines.h"

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_styles.h"

// Builds the tree of inline content and passes property changes up to the element that lays it
// out. Content enters through SetContentObject: a span forwards it to its collection, which wraps
// strings in runs and UI elements in containers, then numbers its items in OnChanged. Logical
// parents lead from an inline through its collection to the owner, and both GetHostElement and the
// collection's owner check depend on that chain. SetValue takes over one reference to the value it
// is given, so borrowed values get an AddRef first while new ones are passed directly.
CKTMarkupDependencyProperty* CKTMarkupFrameworkContentElement::m_pTagProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pBackgroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pForegroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontSizeProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontWeightProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontFamilyProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontStyleProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pTextDecorationsProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontQualityProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupTextElement::m_pFontCharsetProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInline::m_pBaselineAlignmentProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupRun::m_pTextProperty = nullptr;
CKTMarkupRoutedEvent* CKTMarkupHyperlink::m_pClickEvent = nullptr;

namespace {

using DP = CKTMarkupDependencyProperty;
using MD = CKTMarkupPropertyMetadata;

constexpr int kBoldWeight = 700;
constexpr int kItalicStyle = 1;
// Has to stay equal to kBaselineBaseline in the header.
constexpr int kBaselineAlignmentBaseline = 3;
// The hyperlink's look.
constexpr COLORREF kHyperlinkColor = RGB(0, 0, 255);
constexpr COLORREF kHyperlinkHoverColor = RGB(255, 0, 0);
constexpr int kHandCursor = 32649;
// The routing of Click: it bubbles.
constexpr DWORD kClickRouting = CKTMarkupRoutedEvent::kBubble;

// The first name is the class of the refused content, the second that of the collection; both
// throws below pass them in this order.
constexpr WCHAR kNotAnInline[] =
    u"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTMarkupInline'";

}  // namespace

// ---- Framework content element

void CKTMarkupFrameworkContentElement::RegisterProperties() {
  // The framework element's Tag must exist before the next line can add an owner to it; otherwise
  // the pointer would still be null.
  CKTMarkupFrameworkElement::StaticType().EnsurePropertiesRegistered();
  m_pTagProperty = CKTMarkupFrameworkElement::m_pTagProperty->AddOwner(StaticType());
}

CKTMarkupFrameworkElement* CKTMarkupFrameworkContentElement::GetHostElement() const {
  // The walk starts at the parent. For a run inside a Bold it passes the Bold's collection and the
  // Bold itself, then goes on upwards to the first framework element.
  for (CKTMarkupObject* p = GetLogicalParent(); p; p = p->GetLogicalParent())
    if (CKTMarkupFrameworkElement* pHost = MarkupDynamicCast<CKTMarkupFrameworkElement>(p)) return pHost;
  return nullptr;
}

void CKTMarkupFrameworkContentElement::OnPropertyChanged(CKTMarkupDependencyProperty* pProperty,
                                                         CKTMarkupObject* pOldValue,
                                                         CKTMarkupObject* pNewValue) {
  CKTMarkupInputElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
  // Triggers are updated before the host is looked up, so they also work for an element that is
  // not yet in a tree.
  UpdateTriggers(pProperty, pNewValue);
  CKTMarkupFrameworkElement* pHost = GetHostElement();
  // This is a normal case: the constructors of Bold, Italic, Underline and LineBreak set
  // properties before the object has a parent.
  if (!pHost) return;
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_MEASURE)) pHost->InvalidateMeasure();
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_ARRANGE)) pHost->InvalidateArrange();
  if (pProperty->HasFlag(KT_MARKUP_AFFECTS_RENDER)) pHost->InvalidateVisual();
}

// ---- Text element

void CKTMarkupTextElement::RegisterProperties() {
  // The flags decide what a change costs in OnPropertyChanged. Font size, weight, family and style
  // alter the extent of text and make the host measure again, while the brushes and decorations
  // only need a repaint. Inheritance lets a value set on a span reach the runs inside it.
  constexpr DWORD kInheritsRender = KT_MARKUP_INHERITS | KT_MARKUP_AFFECTS_RENDER;
  constexpr DWORD kInheritsMeasure = KT_MARKUP_INHERITS | KT_MARKUP_AFFECTS_MEASURE;
  m_pBackgroundProperty = DP::RegisterAttached(u"Background", CKTMarkupBrush::StaticType(), StaticType(),
                                               new MD(nullptr, kInheritsRender));
  m_pForegroundProperty = DP::RegisterAttached(u"Foreground", CKTMarkupBrush::StaticType(), StaticType(),
                                               new MD(nullptr, kInheritsRender));
  m_pFontSizeProperty = DP::RegisterAttached(u"FontSize", CKTMarkupInt::StaticType(), StaticType(),
                                             new MD(nullptr, &KTConvertLength, kInheritsMeasure));
  m_pFontWeightProperty = DP::RegisterAttached(u"FontWeight", CKTMarkupEnum::StaticType(), StaticType(),
                                               new MD(nullptr, &KTConvertFontWeight, kInheritsMeasure));
  m_pFontFamilyProperty = DP::RegisterAttached(u"FontFamily", CKTMarkupString::StaticType(), StaticType(),
                                               new MD(nullptr, kInheritsMeasure));
  m_pFontStyleProperty = DP::RegisterAttached(u"FontStyle", CKTMarkupEnum::StaticType(), StaticType(),
                                              new MD(nullptr, &KTConvertFontStyle, kInheritsMeasure));
  m_pTextDecorationsProperty =
      DP::RegisterAttached(u"TextDecorations", CKTMarkupEnum::StaticType(), StaticType(),
                           new MD(nullptr, &KTConvertTextDecorations, kInheritsRender));
  m_pFontQualityProperty = DP::RegisterAttached(u"FontQuality", CKTMarkupEnum::StaticType(), StaticType(),
                                                new MD(nullptr, &KTConvertFontQuality, kInheritsRender));
  m_pFontCharsetProperty = DP::RegisterAttached(u"FontCharset", CKTMarkupInt::StaticType(), StaticType(),
                                                new MD(nullptr, kInheritsRender));
}

// ---- Inline

void CKTMarkupInline::RegisterProperties() {
  // Unlike the text properties this one is not inherited, so setting it on a span does not pass it
  // on to the inlines inside. The null default is turned into Baseline by GetBaselineAlignment.
  m_pBaselineAlignmentProperty =
      DP::Register(u"BaselineAlignment", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(nullptr, &KTConvertBaselineAlignment, KT_MARKUP_AFFECTS_ARRANGE));
}

int CKTMarkupInline::GetIndex() const {
  // The stored index is not reset when an inline leaves its collection, because OnChanged visits
  // only the items still present. The parent test keeps such an old number from being returned.
  return MarkupDynamicCast<CKTMarkupInlineCollection>(GetLogicalParent()) ? m_nIndex : -1;
}

int CKTMarkupInline::GetBaselineAlignment() const {
  return KTMarkupEnumValue(GetValue(m_pBaselineAlignmentProperty), kBaselineAlignmentBaseline);
}

// ---- Run and line break

void CKTMarkupRun::RegisterProperties() {
  m_pTextProperty = DP::Register(u"Text", CKTMarkupString::StaticType(), StaticType(),
                                 new MD(nullptr, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupRun::~CKTMarkupRun() { ReleaseFont(); }

void CKTMarkupRun::ReleaseFont() {
  // The member is cleared before Release is called. OnFinalRelease and the destructor both come
  // here, and the second call finds null and does nothing.
  if (m_pFont) std::exchange(m_pFont, nullptr)->Release();
}

void CKTMarkupRun::OnFinalRelease() {
  // The font before the element's context reference.
  ReleaseFont();
  CKTMarkupInline::OnFinalRelease();
}

void CKTMarkupRun::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  if (CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pContent)) {
    // The content is borrowed from the caller, and SetValue takes over a reference, so one is
    // added for it. SetText needs none because CreateString hands over a new string.
    pString->AddRef();
    SetValue(m_pTextProperty, pString);
    return;
  }
  CKTMarkupInline::SetContentObject(pBuilder, pContent);
}

BOOL CKTMarkupRun::HasContentObject() const { return GetValue(m_pTextProperty) != nullptr; }

LPCWSTR CKTMarkupRun::GetText() const {
  const CKTMarkupString* pText = MarkupDynamicCast<CKTMarkupString>(GetValue(m_pTextProperty));
  return pText ? pText->GetText() : nullptr;
}

void CKTMarkupRun::SetText(LPCWSTR lpszText) {
  SetValue(m_pTextProperty, lpszText ? CreateString(lpszText) : nullptr);
}

// The break is ordinary text to the inherited run code, so the class needs no overrides of the
// position and character tests.
CKTMarkupLineBreak::CKTMarkupLineBreak() { SetText(u"\n"); }

// ---- Inline collection

CKTMarkupInlineCollection::CKTMarkupInlineCollection() { SetItemType(CKTMarkupInline::StaticType()); }

// All items are renumbered, since an insertion or removal shifts those behind it: putting an
// inline at 0 before three others moves them to 1, 2 and 3. Filling a collection one by one
// therefore costs a full pass for each item added.
void CKTMarkupInlineCollection::OnChanged() {
  for (int i = 0; i < GetCount(); ++i)
    if (CKTMarkupInline* pInline = MarkupDynamicCast<CKTMarkupInline>(GetItem(i))) pInline->SetIndex(i);
}

void CKTMarkupInlineCollection::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  // The owner is needed for more than the check: runs and containers made below are created in its
  // context. A collection must thus have its logical parent set before it receives content.
  const CKTMarkupInputElement* pOwner = MarkupDynamicCast<CKTMarkupInputElement>(GetLogicalParent());
  // The name is taken before the null test on the next line, hence the test of its own.
  LPCWSTR lpszContentType = pContent ? pContent->GetType()->GetClassName() : u"";
  if (!pOwner || !pContent) KTMarkupThrow(kNotAnInline, lpszContentType, GetType()->GetClassName());
  if (CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pContent)) {
    // The auto pointer keeps the creation reference and drops it at the end of the block, after
    // Add has been given the run.
    CKTMarkupAutoPtr<CKTMarkupRun> run(
        static_cast<CKTMarkupRun*>(KTMarkupCreateInContextOf(pOwner, CKTMarkupRun::StaticType())));
    pString->AddRef();
    run->SetValue(CKTMarkupRun::m_pTextProperty, pString);
    Add(run);
  } else if (pContent->IsKindOf(CKTMarkupInline::StaticType())) {
    // Passed on as borrowed, without an AddRef; this differs from SetValue, which takes over a
    // reference.
    Add(pContent);
  } else if (CKTMarkupUIElement* pElement = MarkupDynamicCast<CKTMarkupUIElement>(pContent)) {
    CKTMarkupAutoPtr<CKTMarkupInlineUIContainer> container(static_cast<CKTMarkupInlineUIContainer*>(
        KTMarkupCreateInContextOf(pOwner, CKTMarkupInlineUIContainer::StaticType())));
    // The child is set before the container is added, so the collection never holds it empty.
    container->SetChild(pElement);
    Add(container);
  } else {
    KTMarkupThrow(kNotAnInline, lpszContentType, GetType()->GetClassName());
  }
}

// ---- Spans

CKTMarkupSpan::CKTMarkupSpan() : m_pInlines(new CKTMarkupInlineCollection) {
  // With this link the collection's SetContentObject finds an input element as its owner, and
  // inlines inside the span can reach the host element.
  m_pInlines->SetLogicalParent(this);
}

CKTMarkupSpan::~CKTMarkupSpan() {
  // The link is cut before the release, because the collection may live on if someone else holds a
  // reference, and it must not point to a destroyed span.
  m_pInlines->SetLogicalParent(nullptr);
  m_pInlines->Release();
}

CKTMarkupObject* CKTMarkupSpan::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? m_pInlines : nullptr;
}

void CKTMarkupSpan::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  // All checks and wrapping happen in the collection, so a span accepts the same kinds of content
  // as any other owner of one.
  m_pInlines->SetContentObject(pBuilder, pContent);
}

BOOL CKTMarkupSpan::HasContentObject() const { return m_pInlines->HasContentObject(); }

// The span draws no text of its own; the weight takes effect because FontWeight is inherited by
// the runs inside. Italic and Underline work the same way with their properties.
CKTMarkupBold::CKTMarkupBold() { SetValue(m_pFontWeightProperty, CreateEnum(kBoldWeight)); }

CKTMarkupItalic::CKTMarkupItalic() { SetValue(m_pFontStyleProperty, CreateEnum(kItalicStyle)); }

CKTMarkupUnderline::CKTMarkupUnderline() {
  SetValue(m_pTextDecorationsProperty, CreateEnum(kDecorationUnderline));
}

void CKTMarkupHyperlink::RegisterProperties() {
  // The button's Click event; its owner becomes the button base when the
  // buttons are registered, with the hyperlink as a second owner.
  m_pClickEvent = CKTMarkupRoutedEvent::RegisterRoutedEvent(u"Click", kClickRouting, StaticType());

  // The style is made now: the classes it is made of register first.
  CKTMarkupStyle::StaticType().EnsurePropertiesRegistered();
  CKTMarkupSetter::StaticType().EnsurePropertiesRegistered();
  CKTMarkupSolidColorBrush::StaticType().EnsurePropertiesRegistered();
  CKTMarkupTrigger::StaticType().EnsurePropertiesRegistered();
  CKTMarkupAutoPtr<CKTMarkupStyle> style(new CKTMarkupStyle);
  // The owner type is left open because both the style and the trigger take setters. The new value
  // goes to the setter without a release here, while the setter's own creation reference is
  // dropped when the auto pointer ends.
  auto addSetter = [](auto* pOwner, CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue) {
    CKTMarkupAutoPtr<CKTMarkupSetter> setter(new CKTMarkupSetter(pProperty, pValue));
    pOwner->AddSetter(setter);
  };
  // The look is put into a style for the whole type instead of being set on each object in a
  // constructor, as Bold does, so it can include a trigger.
  addSetter(style.Get(), m_pTextDecorationsProperty, CreateEnum(kDecorationUnderline));
  addSetter(style.Get(), m_pForegroundProperty, new CKTMarkupSolidColorBrush(kHyperlinkColor));
  addSetter(style.Get(), CKTMarkupInputElement::m_pCursorProperty, new CKTMarkupInt(kHandCursor));
  // The trigger compares IsMouseOver with TRUE and carries its own Foreground setter, separate
  // from the style's normal one.
  CKTMarkupAutoPtr<CKTMarkupTrigger> hover(
      new CKTMarkupTrigger(CKTMarkupInputElement::m_pIsMouseOverProperty, CreateBool(TRUE)));
  addSetter(hover.Get(), m_pForegroundProperty, new CKTMarkupSolidColorBrush(kHyperlinkHoverColor));
  // Held by a plain pointer because SetValue below takes over its creation reference; releasing it
  // here as well would be one release too many.
  CKTMarkupTriggerCollection* pTriggers = new CKTMarkupTriggerCollection;
  pTriggers->Add(hover);
  style->SetValue(CKTMarkupStyle::m_pTriggersProperty, pTriggers);
  StaticType().SetDefaultStyle(style);
}

// ---- Inline container

CKTMarkupInlineUIContainer::~CKTMarkupInlineUIContainer() { SetChild(nullptr); }

CKTMarkupObject* CKTMarkupInlineUIContainer::GetLogicalChild(int nIndex) const {
  // A null child is returned as it is, matching the count of 0 that the container reports while
  // empty.
  return nIndex == 0 ? m_pChild : nullptr;
}

void CKTMarkupInlineUIContainer::SetChild(CKTMarkupUIElement* pChild) {
  KTMarkupReplaceChild<CKTMarkupUIElement>(this, m_pChild, pChild);
}

void CKTMarkupInlineUIContainer::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  // A container holds one child, so a second piece of content replaces the first instead of being
  // added to it.
  SetChild(KTMarkupUIElementContent(this, pContent));
}
