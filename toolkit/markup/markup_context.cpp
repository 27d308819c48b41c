// The markup context: construction (default font, tooltip context, the
// once-per-process property registration), counting and destruction,
// parsing, object creation, the font cache, delegates and handlers, element
// bounds, capture and repaint requests.
#include "toolkit/markup/markup_context.h"

#include <cstring>

#include "platform/kernel/interlocked.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_gdiplus_api.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_keyboard_navigation.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/markup_input_element.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_parser.h"

// ---- Delegates

void CKTMarkupDelegate::Invoke(CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs) {
  // A default-constructed delegate holds an empty std::function, and calling that would throw
  // std::bad_function_call; the test makes such a delegate do nothing.
  if (m_handler) m_handler(pSender, pArgs);
}

// ---- Fonts

CKTMarkupFont::CKTMarkupFont(CKTMarkupContext* pContext, const LOGFONT& lf)
    : m_hFont(::CreateFontIndirect(&lf)), m_lf(lf), m_pContext(pContext) {}

CKTMarkupFont::~CKTMarkupFont() {
  if (m_hFont) ::DeleteObject(m_hFont);
}

// Runs when the last reference to the font goes. The cache list holds plain pointers, so the font
// has to unlink itself before it is deleted, or the next GetFont would walk into freed memory.
void CKTMarkupFont::OnFinalRelease() {
  if (m_pContext) {
    // The walk goes by the address of each link, not by font. The head and a middle entry are then
    // unlinked by the same assignment, with no special case for the first font.
    for (CKTMarkupFont** pp = &m_pContext->m_pFontCache; *pp; pp = &(*pp)->m_pNext) {
      if (*pp == this) {
        *pp = m_pNext;
        break;
      }
    }
    m_pContext = nullptr;
  }
  delete this;
}

// ---- The tooltip context and element chains

CKTMarkupContext::CTooltipContext::CTooltipContext(CKTMarkupContext* pContext) : m_pContext(pContext) {
  SetStyle(kToolTipStyle);
}

// The tooltip window asks this object for a tool; the answer comes from the context, which knows
// the hovered element.
INT_PTR CKTMarkupContext::CTooltipContext::OnToolHitTest(CWnd* /*pWnd*/, CPoint point, TOOLINFO* pTI) {
  return m_pContext->OnToolHitTest(point, pTI);
}

CKTMarkupContext::CInputElementCollection::CInputElementCollection() {
  SetItemType(CKTMarkupInputElement::StaticType());
  SetParentSetting(FALSE);
}

// ---- Lifetime

CKTMarkupContext::CKTMarkupContext(HWND hWndOwner) : m_hWndOwner(hWndOwner) {
  // The message font of the non-client metrics, in the resource language's
  // character set.
  NONCLIENTMETRICS ncm;
  memset(&ncm, 0, sizeof(ncm));
  // The size has to be filled in before the call, as the system checks it. Should the call fail,
  // the zeroed structure leaves a default font record of zeros, apart from the character set set
  // below.
  ncm.cbSize = sizeof(ncm);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  m_lfDefault = ncm.lfMessageFont;
  m_lfDefault.lfCharSet = GetResourceManager()->GetCharSet();
  m_pKeyboardNavigation = new CKTMarkupKeyboardNavigation(this);
  m_pToolTipContext = new CTooltipContext(this);
  CKTMarkupType::RegisterAll();
  // GDI+ runs while any context exists.
  CKTMarkupGdiPlusApi::Instance().Startup(TRUE);
}

CKTMarkupContext::~CKTMarkupContext() {
  m_pKeyboardNavigation->Release();
  if (m_pHandlers) {
    // AddHandler took one reference for every registration, so a delegate registered for two
    // events is released twice here.
    for (auto& entry : *m_pHandlers)
      for (CKTMarkupDelegate* pDelegate : entry.second) pDelegate->Release();
    delete m_pHandlers;
  }
  if (m_pDelegates) {
    // These are the references SetDelegate took over from its callers.
    for (auto& entry : *m_pDelegates) entry.second->Release();
    delete m_pDelegates;
  }
  // Fonts still referenced (by runs released after their context) are
  // detached: their own final release must not reach back here.
  for (CKTMarkupFont* pFont = std::exchange(m_pFontCache, nullptr); pFont;) {
    // The next pointer is saved and the link cleared in one step, so the walk can go on while the
    // detached font keeps no pointer to a neighbour that may be deleted before it.
    CKTMarkupFont* pNext = std::exchange(pFont->m_pNext, nullptr);
    pFont->m_pContext = nullptr;
    pFont = pNext;
  }
  m_pToolTipContext->InternalRelease();
  CKTMarkupGdiPlusApi::Instance().Startup(FALSE);
}

LONG CKTMarkupContext::Release() {
  // While the destructor runs the count is already 0. A Release that comes back from there ends
  // here instead of deleting the context a second time.
  if (m_nRefCount <= 0) return 0;
  // The new count is kept in a local because the member is gone once the context has been deleted.
  const LONG nCount = ::InterlockedDecrement(&m_nRefCount);
  if (nCount == 0) delete this;
  return nCount;
}

CKTToolTipContext* CKTMarkupContext::GetToolTipContext() const { return m_pToolTipContext; }

// ---- Parsing and objects

void CKTMarkupContext::ForgetHoverAndCapture() {
  m_pHovered = nullptr;
  m_pHoveredRoot = nullptr;
  // The system capture is given up just when this context has recorded one, so a capture held for
  // something else is left alone. The pointer is cleared first because ReleaseCapture sends
  // WM_CAPTURECHANGED before it returns.
  if (m_pCaptured) {
    m_pCaptured = nullptr;
    ::ReleaseCapture();
  }
}

CKTMarkupUIElement* CKTMarkupContext::Build(CKTMarkupParser& parser) {
  CKTMarkupBuilder builder(this);
  // The builder's error text goes with it: callers only see null.
  return static_cast<CKTMarkupUIElement*>(builder.Parse(&parser));
}

CKTMarkupUIElement* CKTMarkupContext::Parse(LPCSTR lpszText) {
  // Hover and capture are dropped even for a null text, where nothing is parsed.
  ForgetHoverAndCapture();
  if (!lpszText) return nullptr;
  CKTMarkupParser parser;
  // The end pointer is the position of the terminating zero, so the range has strlen characters:
  // four for "<a/>".
  parser.SetInput(lpszText, lpszText + strlen(lpszText));
  return Build(parser);
}

CKTMarkupUIElement* CKTMarkupContext::Parse(LPCWSTR lpszText) {
  ForgetHoverAndCapture();
  if (!lpszText) return nullptr;
  CKTMarkupParser parser;
  parser.SetInput(lpszText, lpszText + wcslen(lpszText));
  return Build(parser);
}

CKTMarkupObject* CKTMarkupContext::CreateMarkupObject(const CKTMarkupType* pType) {
  CKTMarkupObject* pObject = pType ? pType->CreateObject() : nullptr;
  // Input elements alone are tied to the context. Each holds one reference to it, which
  // OnElementReleased gives back; other objects do not keep the context alive.
  if (CKTMarkupInputElement* pElement = MarkupDynamicCast<CKTMarkupInputElement>(pObject)) {
    pElement->SetMarkupContext(this);
    AddRef();
  }
  return pObject;
}

// Creates the object in the same context as pElement when that is an input element with a context.
// Otherwise the type makes a free-standing object that belongs to none.
CKTMarkupObject* KTMarkupCreateInContextOf(const CKTMarkupObject* pElement, const CKTMarkupType& type) {
  const CKTMarkupInputElement* pInput = MarkupDynamicCast<CKTMarkupInputElement>(pElement);
  CKTMarkupContext* pContext = pInput ? pInput->GetMarkupContext() : nullptr;
  return pContext ? pContext->CreateMarkupObject(&type) : type.CreateObject();
}

void CKTMarkupContext::OnElementReleased(CKTMarkupInputElement* pElement) {
  if (!pElement) return;
  // The context's element pointers hold no references, so each one that equals the dying element
  // has to be cleared now, before its memory goes.
  if (m_pHovered == pElement) m_pHovered = nullptr;
  if (m_pHoveredRoot == pElement) m_pHoveredRoot = nullptr;
  if (m_pPressedLink == pElement) m_pPressedLink = nullptr;
  if (m_pCaptured == pElement) {
    m_pCaptured = nullptr;
    ::ReleaseCapture();
  }
  // The element loses its context pointer before the reference is dropped, since that Release may
  // delete the context.
  pElement->SetMarkupContext(nullptr);
  Release();  // may be the last reference: nothing of this object after it
}

// ---- Fonts

CKTMarkupFont* CKTMarkupContext::GetFont(const LOGFONT* pLogFont) {
  // Looks for a cached font with the same key and otherwise appends a new one. In both cases the
  // caller gets one reference: AddRef gives it on a hit, while a new font starts with it.
  if (!pLogFont) return nullptr;
  CKTMarkupFont** ppTail = &m_pFontCache;
  for (CKTMarkupFont* pFont = m_pFontCache; pFont; pFont = pFont->m_pNext) {
    const LOGFONT& lf = pFont->m_lf;
    // The key is height, weight, italic, quality and face name, the name compared with case. Two
    // records that differ in other fields, such as the character set, share the font made for the
    // first of them.
    if (lf.lfHeight == pLogFont->lfHeight && lf.lfWeight == pLogFont->lfWeight &&
        lf.lfItalic == pLogFont->lfItalic && lf.lfQuality == pLogFont->lfQuality &&
        strncmp(lf.lfFaceName, pLogFont->lfFaceName, LF_FACESIZE) == 0) {
      pFont->AddRef();
      return pFont;
    }
    ppTail = &pFont->m_pNext;
  }
  // The loop has left ppTail at the last link, or at the head of an empty cache. If Windows cannot
  // create the font, the object is still cached and returned, with a null HFONT.
  CKTMarkupFont* pFont = new CKTMarkupFont(this, *pLogFont);
  *ppTail = pFont;
  return pFont;
}

// ---- Delegates and handlers

void CKTMarkupContext::SetDelegate(LPCWSTR lpszName, CKTMarkupDelegate* pDelegate) {
  if (!lpszName) {
    // The caller's reference is taken over even when there is no name to store the delegate under,
    // so it must be released here or it would leak.
    if (pDelegate) pDelegate->Release();
    return;
  }
  if (!m_pDelegates) m_pDelegates = new std::unordered_map<std::u16string, CKTMarkupDelegate*>;
  auto it = m_pDelegates->find(lpszName);
  if (it != m_pDelegates->end()) {
    // The map's old reference goes first. Setting the same delegate again works because the caller
    // passes in a reference of its own. A null delegate removes the name.
    it->second->Release();
    if (pDelegate)
      it->second = pDelegate;
    else
      m_pDelegates->erase(it);
  } else if (pDelegate) {
    m_pDelegates->emplace(lpszName, pDelegate);
  }
}

// The result is borrowed: no reference is added, and it may go when the name is set again or the
// context is destroyed.
CKTMarkupDelegate* CKTMarkupContext::LookupDelegate(LPCWSTR lpszName) const {
  if (!lpszName || !m_pDelegates) return nullptr;
  auto it = m_pDelegates->find(lpszName);
  return it == m_pDelegates->end() ? nullptr : it->second;
}

void CKTMarkupContext::AddHandler(CKTMarkupRoutedEvent* pEvent, CKTMarkupDelegate* pDelegate) {
  if (!pEvent || !pDelegate) return;
  if (!m_pHandlers)
    m_pHandlers = new std::unordered_map<CKTMarkupRoutedEvent*, std::vector<CKTMarkupDelegate*>>;
  // Unlike SetDelegate, this adds a reference and leaves the caller's alone. Adding the same
  // delegate twice for an event makes it run twice.
  pDelegate->AddRef();
  (*m_pHandlers)[pEvent].push_back(pDelegate);
}

void CKTMarkupContext::RaiseContextHandlers(CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs) {
  if (!m_pHandlers || !pArgs) return;
  auto it = m_pHandlers->find(pArgs->m_pEvent);
  if (it == m_pHandlers->end()) return;
  // A handler may add handlers: call the ones there were, each held.
  std::vector<CKTMarkupDelegate*> delegates = it->second;
  // All holds are taken before the first call. If a handler lets go of the last context reference,
  // the destructor drops the map's references, yet the delegates still to be called stay alive.
  for (CKTMarkupDelegate* pDelegate : delegates) pDelegate->AddRef();
  for (CKTMarkupDelegate* pDelegate : delegates) {
    pDelegate->Invoke(pSender, pArgs);
    pDelegate->Release();
  }
}

// ---- Window and elements

RECT CKTMarkupContext::GetElementBounds(CKTMarkupObject* pElement) const {
  RECT rc = {0, 0, 0, 0};
  const CKTMarkupObject* pFirstVisual = pElement;
  if (const CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(pElement)) {
    rc = pVisual->GetBoundingRect();
  } else if (MarkupDynamicCast<CKTMarkupFrameworkContentElement>(pElement)) {
    // A text element: its pieces in the text block that lays it out.
    const CKTMarkupObject* p = pElement->GetLogicalParent();
    while (p && !MarkupDynamicCast<CKTMarkupVisual>(p)) p = p->GetLogicalParent();
    // The nearest visual ancestor must be a text block, as the pieces of a text element are known
    // there; otherwise the rectangle stays empty.
    const CKTMarkupTextBlock* pHost = MarkupDynamicCast<CKTMarkupTextBlock>(p);
    if (!pHost) return rc;
    rc = pHost->GetInlineBounds(pElement);
    pFirstVisual = pHost;
  } else {
    return rc;
  }
  // The walk starts at the visual itself, since its bounding rectangle leaves out its own offset.
  // A rectangle (0,0,50,20) with offset (10,5) inside a parent with offset (3,4) becomes
  // (13,9,63,29). Parents that are not visuals add nothing.
  for (const CKTMarkupObject* p = pFirstVisual; p; p = p->GetLogicalParent()) {
    if (const CKTMarkupVisual* pAncestor = MarkupDynamicCast<CKTMarkupVisual>(p)) {
      const POINT offset = pAncestor->GetVisualOffset();
      ::OffsetRect(&rc, offset.x, offset.y);
    }
  }
  return rc;
}

void CKTMarkupContext::OnInvalidateVisual(CKTMarkupObject* pElement) {
  if (!m_hWndOwner) return;
  // SendMessage below returns after the owner has processed the message, so code that runs in the
  // owner's handler runs inside this call.
  const RECT rc = GetElementBounds(pElement);
  ::InvalidateRect(m_hWndOwner, &rc, FALSE);
  ::SendMessage(m_hWndOwner, WM_KT_MARKUPREPAINT, 0, 0);
}

void CKTMarkupContext::OnInvalidateArrange(CKTMarkupObject* /*pElement*/) {
  // The null rectangle below stands for the whole client area: a new arrangement can move other
  // elements than the one that asked.
  if (!m_hWndOwner) return;
  ::InvalidateRect(m_hWndOwner, nullptr, FALSE);
  ::SendMessage(m_hWndOwner, WM_KT_MARKUPREPAINT, 0, 0);
}

void CKTMarkupContext::CaptureMouse(CKTMarkupInputElement* pElement) {
  if (pElement == m_pCaptured) return;
  ::SetCapture(m_hWndOwner);
  // Recorded after SetCapture, so a capture-changed message sent during that call still finds the
  // previous element here.
  m_pCaptured = pElement;
}

void CKTMarkupContext::ReleaseMouseCapture() {
  // Cleared before the system call, so the WM_CAPTURECHANGED it sends finds no captured element.
  m_pCaptured = nullptr;
  ::ReleaseCapture();
}

