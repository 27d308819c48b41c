// Control, content control, page and window container: properties and
// content rules.
#include "toolkit/markup/markup_controls.h"

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_panels.h"
#include "toolkit/markup/markup_text_block.h"

// Ties controls, content controls, pages and window containers to the property system and the
// element tree. The control shares three properties with the border, panel and text element
// classes; these pointers are null until the RegisterProperties functions have run. Content from
// markup arrives through SetContentObject: a content control stores it as a property value, a page
// in a plain member, and both then report it as child 0. The window container has no child element
// and keeps just a window handle with its size.
CKTMarkupDependencyProperty* CKTMarkupControl::m_pPaddingProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupControl::m_pBackgroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupControl::m_pForegroundProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupContentControl::m_pContentProperty = nullptr;

namespace {

// A string content: a new text block holding one run of the text, both
// made through the builder's context.
CKTMarkupObject* ConvertContent(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) {
  CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  const CKTMarkupType& type = CKTMarkupTextBlock::StaticType();
  // The auto pointer owns the new block until Detach passes its one reference to the caller, so
  // leaving early, by an exception too, releases it. Without a builder the block is made straight
  // from its type and belongs to no context.
  CKTMarkupAutoPtr<> textBlock(pBuilder ? pBuilder->CreateInstance(&type) : type.CreateObject());
  if (!textBlock) return nullptr;
  textBlock->SetContentObject(pBuilder, pString);
  return textBlock.Detach();
}

}  // namespace

// ---- Control

void CKTMarkupControl::RegisterProperties() {
  // The three source classes have to be registered first, because AddOwner is called through their
  // static property pointers.
  CKTMarkupBorder::StaticType().EnsurePropertiesRegistered();
  CKTMarkupPanel::StaticType().EnsurePropertiesRegistered();
  CKTMarkupTextElement::StaticType().EnsurePropertiesRegistered();
  m_pPaddingProperty = CKTMarkupBorder::m_pPaddingProperty->AddOwner(StaticType());
  m_pBackgroundProperty = CKTMarkupPanel::m_pBackgroundProperty->AddOwner(StaticType());
  m_pForegroundProperty = CKTMarkupTextElement::m_pForegroundProperty->AddOwner(StaticType());
}

const CKTMarkupThickness* CKTMarkupControl::GetPadding() const {
  return KTMarkupThicknessValue(GetValue(m_pPaddingProperty));
}

CKTMarkupBrush* CKTMarkupControl::GetBackground() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pBackgroundProperty));
}

CKTMarkupBrush* CKTMarkupControl::GetForeground() const {
  return MarkupDynamicCast<CKTMarkupBrush>(GetValue(m_pForegroundProperty));
}

// ---- Content control

void CKTMarkupContentControl::RegisterProperties() {
  // ConvertContent is both the property's converter and the string branch of SetContentObject, so
  // a string becomes the same kind of text block either way.
  m_pContentProperty = CKTMarkupDependencyProperty::Register(
      u"Content", CKTMarkupUIElement::StaticType(), StaticType(),
      new CKTMarkupPropertyMetadata(nullptr, &ConvertContent, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupUIElement* CKTMarkupContentControl::GetContent() const {
  // A value that is no UI element reads as null, and the control then reports no children.
  return MarkupDynamicCast<CKTMarkupUIElement>(GetValue(m_pContentProperty));
}

void CKTMarkupContentControl::SetContent(CKTMarkupUIElement* pContent) {
  SetValue(m_pContentProperty, pContent);
}

CKTMarkupObject* CKTMarkupContentControl::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? GetContent() : nullptr;
}

CKTMarkupVisual* CKTMarkupContentControl::GetVisualChildAt(int nIndex) const {
  return nIndex == 0 ? GetContent() : nullptr;
}

void CKTMarkupContentControl::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  // A second content is refused before the property is touched, so the first one stays in place.
  if (GetContent()) KTMarkupThrowOnlyOneChild(this, pContent);
  if (MarkupDynamicCast<CKTMarkupString>(pContent)) {
    SetValue(m_pContentProperty, ConvertContent(pBuilder, pContent));
    return;
  }
  CKTMarkupUIElement* pElement = KTMarkupUIElementContent(this, pContent);
  // SetValue takes over a reference, and the one behind pContent stays with the caller, so another
  // is added. The string branch needs none: ConvertContent returns a new reference.
  pElement->AddRef();
  SetValue(m_pContentProperty, pElement);
}

// ---- Page

CKTMarkupPage::~CKTMarkupPage() { KTMarkupReplaceChild<CKTMarkupUIElement>(this, m_pChild, nullptr); }

CKTMarkupObject* CKTMarkupPage::GetLogicalChild(int nIndex) const { return nIndex == 0 ? m_pChild : nullptr; }

CKTMarkupVisual* CKTMarkupPage::GetVisualChildAt(int nIndex) const {
  return nIndex == 0 ? m_pChild : nullptr;
}

void CKTMarkupPage::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  CKTMarkupUIElement* pElement = KTMarkupUIElementContent(this, pContent);
  if (m_pChild) KTMarkupThrowOnlyOneChild(this, pContent);
  // The destructor drops the child through the same helper, with null as the new child.
  KTMarkupReplaceChild<CKTMarkupUIElement>(this, m_pChild, pElement);
}

// ---- Window container

void CKTMarkupWindowContainer::SetWindow(HWND hWnd) {
  m_hWnd = hWnd;
  RECT rc = {0, 0, 0, 0};
  if (hWnd) ::GetWindowRect(hWnd, &rc);
  // The rectangle is in screen coordinates, but just its differences are used: (100,50)-(300,90)
  // gives 200 by 40. With no window both are 0. A later resize of the window is not noticed until
  // SetWindow is called again.
  m_nWidth = rc.right - rc.left;
  m_nHeight = rc.bottom - rc.top;
  // The size feeds the next measure pass, and the repaint is needed too because the window is
  // moved and shown in OnDraw.
  InvalidateMeasure();
  InvalidateVisual();
}
