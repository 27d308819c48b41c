// The builder's token handling: elements and property elements, attributes,
// text and white space as content, the end of input, the encoding
// declaration, and the error report. Markup extensions and resource
// references are in markup_builder_extensions.cpp.
#include "toolkit/markup/markup_builder.h"

#include <cstdarg>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_parser.h"
#include "toolkit/markup/markup_values.h"

namespace {

// Builds an object tree from the parser's tokens, using a stack of the elements still open. Parse
// pulls tokens until HandleToken answers true at the end of input. A start tag pushes an object,
// attributes set properties on the innermost one, and an end tag pops it and hands it to its
// parent as content or as a property value, or makes it the root. Text gathers in m_text until the
// next child or end tag. Handlers report errors by throwing; Parse catches the builder's
// exception, keeps its message with the position, and releases the stack and the root, which own
// one reference per object.
constexpr char kDataAtRootLevel[] = "Data at the root level is invalid";
constexpr char kRootTypeMessage[] = "Root element have to be 'CKTMarkupUIElement' type";
constexpr WCHAR kUnknownTag[] = u"The tag '%ls' does not exist in XML namespace";
// Where the encoding's value stands after the start of "encoding" in the
// instruction's text (stored without white space): encoding="utf-8".
constexpr size_t kEncodingValueOffset = 10;

bool StartsWith(LPCWSTR lpszText, LPCWSTR lpszPrefix) {
  return wcsncmp(lpszText, lpszPrefix, wcslen(lpszPrefix)) == 0;
}

}  // namespace

// ---- Errors

CKTMarkupBuilderException::CKTMarkupBuilderException(LPCSTR lpszMessage) : CSimpleException(TRUE) {
  // Cut at the limit, never inside a double-byte character.
  size_t n = 0;
  for (LPCSTR p = lpszMessage ? lpszMessage : ""; *p;) {
    // The test of p[1] keeps a lead byte at the very end of the text from taking the terminator
    // along as its second half.
    const size_t nChar = ::IsDBCSLeadByte((BYTE)*p) && p[1] ? 2 : 1;
    if (n + nChar > (size_t)kMaxMessage) break;
    memcpy(m_szText + n, p, nChar);
    n += nChar;
    p += nChar;
  }
  m_szText[n] = 0;
}

BOOL CKTMarkupBuilderException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || !nMaxError) return FALSE;
  lstrcpyn(lpszError, m_szText, (int)nMaxError);
  return TRUE;
}

// Never returns, and callers rely on that: the error case in HandleToken has no break, and
// ConvertValue ends with this call instead of a return.
void KTMarkupThrow(LPCWSTR lpszFormat, ...) {
  CStringW message;
  va_list args;
  va_start(args, lpszFormat);
  message.FormatV(lpszFormat, args);
  va_end(args);
  throw new CKTMarkupBuilderException(CKTWideToAnsi(message));
}

// ---- The property-element holder

CKTMarkupObjectProperty::CKTMarkupObjectProperty(CKTMarkupDependencyProperty* pProperty)
    : m_pProperty(pProperty) {
  if (m_pProperty) m_pProperty->AddRef();
}

CKTMarkupObjectProperty::~CKTMarkupObjectProperty() {
  if (m_pValue) std::exchange(m_pValue, nullptr)->Release();
  if (m_pProperty) std::exchange(m_pProperty, nullptr)->Release();
}

void CKTMarkupObjectProperty::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  if (!pContent || !m_pProperty) return;
  // Strings are kept whatever the property's type. Other content of a foreign type goes into a
  // value of the property's type: for a GradientStops property, the first GradientStop creates the
  // collection and later ones are added to it.
  if (pContent->IsKindOf(m_pProperty->GetValueType()) || MarkupDynamicCast<CKTMarkupString>(pContent)) {
    // Referenced before the old value is released, so giving the same object twice cannot destroy
    // it in between.
    pContent->AddRef();
    if (m_pValue) m_pValue->Release();
    m_pValue = pContent;
    return;
  }
  if (m_pValue) {
    m_pValue->SetContentObject(pBuilder, pContent);
    return;
  }
  // The value being made is released if its content is refused.
  CKTMarkupAutoPtr<> pending(pBuilder ? pBuilder->CreateInstance(m_pProperty->GetValueType()) : nullptr);
  if (!pending) return;
  pending->SetContentObject(pBuilder, pContent);
  m_pValue = pending.Detach();
}

// ---- The builder

CKTMarkupBuilder::CKTMarkupBuilder(CKTMarkupContext* pContext) : m_pContext(pContext) {}

CKTMarkupBuilder::~CKTMarkupBuilder() {
  ReleaseAll();
  if (m_pSystemColors) {
    for (int kind = 0; kind < kindCount; ++kind)
      for (CKTMarkupObject* pEntry : m_pSystemColors[kind])
        if (pEntry) pEntry->Release();
    delete[] m_pSystemColors;
  }
}

// Leaves m_strError alone, so Parse can store the message first and release afterwards.
void CKTMarkupBuilder::ReleaseAll() {
  while (!m_stack.empty()) {
    CKTMarkupObject* pObject = m_stack.back();
    m_stack.pop_back();
    pObject->Release();
  }
  if (m_pRoot) std::exchange(m_pRoot, nullptr)->Release();
  m_text.clear();
  m_bPendingSpace = false;
}

// The caller owns the reference on the returned root. On null, m_strError holds the reason, except
// for a null parser, which leaves it empty.
CKTMarkupObject* CKTMarkupBuilder::Parse(CKTMarkupParser* pParser) {
  m_strError.Empty();
  ReleaseAll();
  if (!pParser) return nullptr;
  m_pParser = pParser;
  m_bInProcessing = false;
  if (!pParser->StartsWithTag()) {
    m_strError = kDataAtRootLevel;
    return nullptr;
  }
  try {
    while (!HandleToken(pParser->NextToken())) {
    }
  } catch (CKTMarkupBuilderException* pException) {
    // The parser counts from zero, hence the + 1. The position is where the parser stood when the
    // error was thrown, not where the element began.
    m_strError.Format("%s. Line %i, position %i", pException->GetMessageText(), pParser->GetLine() + 1,
                      pParser->GetColumn() + 1);
    // The exception was thrown as a pointer, so the catcher has to free it.
    pException->Delete();
    ReleaseAll();
    return nullptr;
  }
  CKTMarkupUIElement* pRoot = MarkupDynamicCast<CKTMarkupUIElement>(m_pRoot);
  // The markup can be well formed and still have a root that is no UI element, such as a brush.
  if (!pRoot) {
    m_strError = kRootTypeMessage;
    ReleaseAll();
    return nullptr;
  }
  // Cleared without a release: the member's reference passes to the caller.
  m_pRoot = nullptr;
  pRoot->ApplyStylesInTree();
  return pRoot;
}

bool CKTMarkupBuilder::HandleToken(int nToken) {
  switch (nToken) {
    case CKTMarkupParser::tokenError:
      KTMarkupThrow(u"%ls", m_pParser->GetValueText());
    case CKTMarkupParser::tokenEnd:
      return OnEndOfInput();
    case CKTMarkupParser::tokenStartTag:
      OnStartTag();
      break;
    case CKTMarkupParser::tokenEndTag:
      OnEndTag();
      break;
    case CKTMarkupParser::tokenAttribute:
      OnAttribute();
      break;
    case CKTMarkupParser::tokenText:
      OnText();
      break;
    case CKTMarkupParser::tokenWhiteSpace:
      // A run of white space is only remembered here; whether it becomes a single space is decided
      // when text or a child follows.
      m_bPendingSpace = true;
      break;
    case CKTMarkupParser::tokenProcessingStart:
      m_bInProcessing = true;
      m_processingText.clear();
      break;
    case CKTMarkupParser::tokenSectionChunk:
      // Comments and CDATA never reach the tree.
      if (m_bInProcessing) m_processingText += m_pParser->GetValueText();
      break;
    case CKTMarkupParser::tokenProcessingEnd:
      OnProcessingEnd();
      break;
    default:
      break;
  }
  return false;
}

bool CKTMarkupBuilder::OnEndOfInput() {
  if (!m_pRoot) KTMarkupThrow(u"Root element is missing");
  if (!m_stack.empty())
    KTMarkupThrow(u"Unexpected end of file has occurred. The following elements are not closed: '%ls'",
                  Innermost()->GetTagName());
  return true;
}

void CKTMarkupBuilder::OnProcessingEnd() {
  m_bInProcessing = false;
  const size_t nAt = m_processingText.find(u"encoding");
  // encoding=" is 8 letters, an equals sign and a quote, so the value starts 10 characters on. If
  // "encoding" is absent the sum wraps, but the npos test comes first in the condition.
  const size_t nValue = nAt + kEncodingValueOffset;
  if (nAt != std::u16string::npos && nValue + 5 <= m_processingText.size() &&
      m_processingText.compare(nValue, 5, u"utf-8") == 0)
    m_pParser->SetCodePage(CP_UTF8);
}

void CKTMarkupBuilder::OnText() {
  CKTMarkupObject* pTop = Innermost();
  if (!pTop) KTMarkupThrow(u"Data at the root level is invalid");
  // The space counts only when something precedes it. White space, "a", white space, "b", white
  // space in a new element give "a b": the first is dropped here, the last by OnEndTag.
  if (m_bPendingSpace && (!m_text.empty() || pTop->HasContentObject())) m_text += u' ';
  m_bPendingSpace = false;
  m_text.append(m_pParser->GetValueText(), m_pParser->GetValueLength());
}

void CKTMarkupBuilder::GiveText(CKTMarkupObject* pElement, const std::u16string& text) {
  // The string's own reference ends with this method; an element that keeps the text has to add
  // one.
  CKTMarkupAutoPtr<> content(CreateString(text.c_str(), (int)text.size()));
  pElement->SetContentObject(this, content);
}

// Runs before the child is pushed, so the text reaches the parent ahead of the child and document
// order is kept. It needs an open element.
void CKTMarkupBuilder::FlushTextBeforeChild() {
  CKTMarkupObject* pTop = Innermost();
  std::u16string text;
  // Emptied before the text is given away, so a refusal that throws leaves nothing behind for
  // later tokens.
  text.swap(m_text);
  const bool bPendingSpace = std::exchange(m_bPendingSpace, false);
  if (!text.empty()) {
    // A space between text and a child is kept: "Hi " before a child stays "Hi ".
    if (bPendingSpace) text += u' ';
    GiveText(pTop, text);
  } else if (bPendingSpace && pTop->HasContentObject() && pTop->AllowWhiteSpaceContent()) {
    GiveText(pTop, u" ");
  }
}

void CKTMarkupBuilder::OnStartTag() {
  if (m_stack.empty() && m_pRoot) KTMarkupThrow(u"There are multiple root elements");
  if (!m_stack.empty()) FlushTextBeforeChild();
  LPCWSTR lpszTag = m_pParser->GetTagName();
  if ((int)m_stack.size() >= kMaxDepth) KTMarkupThrow(u"Markup is nested deeper than %i elements", kMaxDepth);

  CKTMarkupAutoPtr<> element;
  // A dotted tag is a property element: "Border.Padding" looks up the type Border and its property
  // Padding. A holder is pushed in place of an element and collects the value; it needs an open
  // parent, so it cannot be the root.
  if (LPCWSTR lpszDot = wcschr(lpszTag, u'.')) {
    const std::u16string ownerTag(lpszTag, lpszDot - lpszTag);
    CKTMarkupType* pOwner = CKTMarkupType::LookupTag(ownerTag.c_str());
    CKTMarkupDependencyProperty* pProperty =
        pOwner ? CKTMarkupDependencyProperty::FindProperty(pOwner, lpszDot + 1) : nullptr;
    if (!pProperty || m_stack.empty()) KTMarkupThrow(kUnknownTag, lpszTag);
    element.Set(new CKTMarkupObjectProperty(pProperty));
  } else {
    element.Set(CreateElement(lpszTag));
    if (!element) KTMarkupThrow(kUnknownTag, lpszTag);
  }
  element->SetTagName(lpszTag);
  // Until this point the auto pointer owns the object, so an earlier throw releases it.
  m_stack.push_back(element.Detach());
}

void CKTMarkupBuilder::OnAttribute() {
  CKTMarkupObject* pTop = Innermost();
  if (!pTop) KTMarkupThrow(u"Unexpected error");
  LPCWSTR lpszName = m_pParser->GetAttributeName();
  // Skips "xmlns" and prefixed forms such as "xmlns:x" alike, before the name is looked up as a
  // property.
  if (StartsWith(lpszName, u"xmlns")) return;
  CKTMarkupDependencyProperty* pProperty = ResolvePropertyName(pTop->GetType(), lpszName);
  if (!pProperty) KTMarkupThrow(u"The property '%ls' does not exist in XML namespace", lpszName);

  LPCWSTR lpszValue = m_pParser->GetValueText();
  CKTMarkupObject* pValue;
  // A leading {} escapes a literal brace: "{}{a}" gives the text "{a}". Any other leading brace
  // starts a markup extension, passed on without that brace.
  if (lpszValue[0] == u'{' && lpszValue[1] == u'}')
    pValue = CreateString(lpszValue + 2);
  else if (lpszValue[0] == u'{')
    pValue = ParseMarkupExtension(lpszValue + 1);
  else
    pValue = CreateString(lpszValue, m_pParser->GetValueLength());
  // SetPropertyObject takes over the reference on the value, so it is not released here.
  pTop->SetPropertyObject(this, pProperty, pValue);
}

void CKTMarkupBuilder::OnEndTag() {
  if (m_stack.empty()) KTMarkupThrow(u"Unexpected end tag");
  // The stack's reference moves to the auto pointer, which releases the element if anything below
  // throws. Once popped, Innermost is the parent.
  CKTMarkupAutoPtr<> element(m_stack.back());
  m_stack.pop_back();
  LPCWSTR lpszStartTag = element->GetTagName() ? element->GetTagName() : u"";
  if (wcscmp(lpszStartTag, m_pParser->GetTagName()) != 0)
    KTMarkupThrow(u"The '%ls' start tag does not match the end tag of '%ls'", lpszStartTag,
                  m_pParser->GetTagName());

  std::u16string text;
  text.swap(m_text);
  m_bPendingSpace = false;
  // Given before the element goes to its parent, so the parent receives it with its text in place.
  if (!text.empty()) GiveText(element, text);

  if (CKTMarkupObjectProperty* pHolder = MarkupDynamicCast<CKTMarkupObjectProperty>(element)) {
    CKTMarkupObject* pValue = pHolder->GetCollectedValue();
    if (!pValue) KTMarkupThrow(u"'%ls' property does not have a value", pHolder->GetProperty()->GetName());
    // One reference for SetPropertyObject to take over; the holder drops its own when it is
    // destroyed at the end of this method.
    pValue->AddRef();
    // A parent is certain here, because OnStartTag refuses a property element on an empty stack.
    Innermost()->SetPropertyObject(this, pHolder->GetProperty(), pValue);
  } else if (CKTMarkupObject* pParent = Innermost()) {
    pParent->SetContentObject(this, element);
  } else {
    m_pRoot = element.Detach();
  }
}

// ---- Names and values

CKTMarkupType* CKTMarkupBuilder::LookupType(LPCWSTR lpszTag) {
  CKTMarkupType* pType = CKTMarkupType::LookupTag(lpszTag);
  if (!pType) KTMarkupThrow(u"Cannot find type '%ls'", lpszTag ? lpszTag : u"");
  // The caller gets a reference of its own and has to release it.
  pType->AddRef();
  return pType;
}

CKTMarkupDependencyProperty* CKTMarkupBuilder::ResolvePropertyName(const CKTMarkupType* pType,
                                                                   LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  // A dotted name is looked up on the type it names, not on pType, so an attribute can set a
  // property that another type registered.
  if (LPCWSTR lpszDot = wcschr(lpszName, u'.')) {
    const std::u16string ownerTag(lpszName, lpszDot - lpszName);
    CKTMarkupType* pOwner = CKTMarkupType::LookupTag(ownerTag.c_str());
    return pOwner ? CKTMarkupDependencyProperty::FindProperty(pOwner, lpszDot + 1) : nullptr;
  }
  return CKTMarkupDependencyProperty::FindProperty(pType, lpszName);
}

CKTMarkupObject* CKTMarkupBuilder::ConvertValue(CKTMarkupDependencyProperty* pProperty,
                                                CKTMarkupObject* pValue) {
  // The property's own converter goes first; if it is absent or answers null, a temporary instance
  // of the value type tries. Background="Red" can thus become a solid brush through
  // CKTMarkupBrush::ConvertFrom. When both fail, this throws and never answers null.
  CKTMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
  if (pMetadata && pMetadata->m_pConverter)
    if (CKTMarkupObject* pConverted = pMetadata->m_pConverter(this, pValue)) return pConverted;
  CKTMarkupAutoPtr<> prototype(CreateInstance(pProperty->GetValueType()));
  if (prototype)
    if (CKTMarkupObject* pConverted = prototype->ConvertFrom(this, pValue)) return pConverted;
  KTMarkupThrow(u"Cannot convert string in attribute '%ls' to object of type '%ls'", pProperty->GetName(),
                pProperty->GetValueType()->GetClassName());
}

CKTMarkupObject* CKTMarkupBuilder::CreateInstance(const CKTMarkupType* pType) {
  if (!pType) return nullptr;
  // Creation goes through the context when there is one; a builder without a context still creates
  // plain objects.
  if (m_pContext) return m_pContext->CreateMarkupObject(pType);
  return pType->CreateObject();
}

CKTMarkupObject* CKTMarkupBuilder::CreateElement(LPCWSTR lpszTag) {
  CKTMarkupType* pType = CKTMarkupType::LookupTag(lpszTag);
  // An unknown tag and a type that cannot be created both give null, and OnStartTag reports either
  // as a tag that does not exist.
  return pType && pType->CanCreate() ? CreateInstance(pType) : nullptr;
}
