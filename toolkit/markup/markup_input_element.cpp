// The input element: its properties and events, the value lookup order,
// event attributes, handler tables and raising events, the default class
// handlers, capture and focus, the release that detaches it from its
// context, and applying styles over a tree. Triggers are in
// markup_triggers.cpp.
#include "toolkit/markup/markup_input_element.h"

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_keyboard_navigation.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_styles.h"

// Gives elements their layered property values, their event handlers and their link to the markup
// context. These statics stay null until RegisterProperties fills them in, so that has to run
// before anything uses them. Assigning Style passes through OnStyleChanged into m_pStyle, one of
// the layers GetValueCore searches. An event attribute is resolved to a delegate by
// SetPropertyObject and stored by AddHandler; RaiseEvent later finds it through InvokeHandlers,
// here or on an ancestor. Capture and focus are handed to the context and do nothing without one,
// whereas binding an event attribute without a context throws.
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pCursorProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pIsMouseOverProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pResourcesProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pStyleProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pIsKeyboardFocusedProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pIsFocusableProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupInputElement::m_pToolTipProperty = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseLeaveEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseEnterEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseLeftButtonUpEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseLeftButtonDownEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseRightButtonUpEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseRightButtonDownEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pMouseMoveEvent = nullptr;
CKTMarkupRoutedEvent* CKTMarkupInputElement::m_pLostMouseCaptureEvent = nullptr;

namespace {

// Setting Style seals the new style and makes it the style in force.
void OnStyleChanged(CKTMarkupObject* pObject, const CKTMarkupPropertyChange& change) {
  CKTMarkupInputElement* pElement = MarkupDynamicCast<CKTMarkupInputElement>(pObject);
  if (!pElement) return;
  CKTMarkupStyle* pStyle = MarkupDynamicCast<CKTMarkupStyle>(change.pNewValue);
  if (pStyle) pStyle->Seal();
  // A cleared Style arrives as null and drops the style in force; lookups then fall through to the
  // type's default style until another is set.
  pElement->SetStyleInForce(pStyle);
}

// An unset value, or one of another type, reads as FALSE.
BOOL BoolValue(const CKTMarkupObject* pValue) {
  const CKTMarkupBool* pBool = MarkupDynamicCast<CKTMarkupBool>(pValue);
  return pBool && pBool->GetValue();
}

}  // namespace

// ---- Routed events and arguments

CKTMarkupRoutedEvent* CKTMarkupRoutedEvent::RegisterRoutedEvent(LPCWSTR lpszName, DWORD dwRouting,
                                                                CKTMarkupType& ownerType) {
  CKTMarkupRoutedEvent* pEvent = new CKTMarkupRoutedEvent;
  // Without routing flags the event gets no metadata at all, and so no bubble flag.
  RegisterCore(pEvent, lpszName, CKTMarkupString::StaticType(), ownerType,
               dwRouting ? new CKTMarkupPropertyMetadata(nullptr, dwRouting) : nullptr, FALSE);
  return pEvent;
}

POINT CKTMarkupMouseEventArgs::GetPosition(const CKTMarkupObject* pRelativeTo) const {
  POINT pt = {m_x, m_y};
  // Subtracts the offset of every visual on the way to the root and passes over other objects.
  // With x at 50, an element offset by 10 in a parent offset by 5 sees 35. The result is negative
  // for a point left of or above the element.
  for (const CKTMarkupObject* p = pRelativeTo; p; p = p->GetLogicalParent()) {
    if (const CKTMarkupVisual* pVisual = MarkupDynamicCast<CKTMarkupVisual>(p)) {
      const POINT offset = pVisual->GetVisualOffset();
      pt.x -= offset.x;
      pt.y -= offset.y;
    }
  }
  return pt;
}

// ---- Construction and registration

CKTMarkupInputElement::CKTMarkupInputElement() = default;

CKTMarkupInputElement::~CKTMarkupInputElement() {
  // Gives back one reference per entry, matching AddHandler; a delegate registered twice is
  // released twice.
  if (m_pHandlers) {
    for (HandlerList& list : *m_pHandlers)
      for (CKTMarkupDelegate* pDelegate : list.delegates) pDelegate->Release();
    delete m_pHandlers;
  }
  if (m_pActiveTriggers) m_pActiveTriggers->Release();
  if (m_pTriggerValues) m_pTriggerValues->Release();
  if (m_pStyle) m_pStyle->Release();
}

void CKTMarkupInputElement::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  // Resources is the style's property with a second owner.
  CKTMarkupStyle::StaticType().EnsurePropertiesRegistered();
  m_pCursorProperty = DP::Register(u"Cursor", CKTMarkupInt::StaticType(), StaticType(),
                                   new CKTMarkupPropertyMetadata(nullptr, &KTConvertCursor));
  m_pIsMouseOverProperty = DP::Register(u"IsMouseOver", CKTMarkupBool::StaticType(), StaticType(),
                                        new CKTMarkupPropertyMetadata(CreateBool(FALSE)));
  // Reads the style class's static, which is why that class's registration is forced at the top of
  // this method.
  m_pResourcesProperty = CKTMarkupStyle::m_pResourcesProperty->AddOwner(StaticType());
  m_pStyleProperty = DP::Register(u"Style", CKTMarkupStyle::StaticType(), StaticType(),
                                  new CKTMarkupPropertyMetadata(nullptr, &OnStyleChanged));
  m_pIsKeyboardFocusedProperty =
      DP::Register(u"IsKeyboardFocused", CKTMarkupBool::StaticType(), StaticType(),
                   new CKTMarkupPropertyMetadata(CreateBool(FALSE), KT_MARKUP_AFFECTS_RENDER));
  m_pIsFocusableProperty = DP::Register(u"IsFocusable", CKTMarkupBool::StaticType(), StaticType(),
                                        new CKTMarkupPropertyMetadata(CreateBool(FALSE)));
  m_pToolTipProperty = DP::Register(u"ToolTip", CKTMarkupObject::StaticType(), StaticType());

  using RE = CKTMarkupRoutedEvent;
  // Routing 0 means these events do not bubble: RaiseEvent calls the element's own handlers and
  // goes to neither its ancestors nor the context.
  m_pMouseLeaveEvent = RE::RegisterRoutedEvent(u"MouseLeave", 0, StaticType());
  m_pMouseEnterEvent = RE::RegisterRoutedEvent(u"MouseEnter", 0, StaticType());
  m_pMouseLeftButtonUpEvent = RE::RegisterRoutedEvent(u"MouseLeftButtonUp", 0, StaticType());
  m_pMouseLeftButtonDownEvent = RE::RegisterRoutedEvent(u"MouseLeftButtonDown", 0, StaticType());
  m_pMouseRightButtonUpEvent = RE::RegisterRoutedEvent(u"MouseRightButtonUp", 0, StaticType());
  m_pMouseRightButtonDownEvent = RE::RegisterRoutedEvent(u"MouseRightButtonDown", 0, StaticType());
  m_pMouseMoveEvent = RE::RegisterRoutedEvent(u"MouseMove", 0, StaticType());
  m_pLostMouseCaptureEvent = RE::RegisterRoutedEvent(u"LostMouseCapture", 0, StaticType());
}

// ---- Values

CKTMarkupObject* CKTMarkupInputElement::GetValueCore(const CKTMarkupDependencyProperty* pProperty) const {
  // Null means "not set here", so the first layer with a value wins. Because trigger values are
  // kept apart from local and style values, a trigger that goes inactive uncovers the layer below
  // without anything having to be restored.
  if (CKTMarkupObject* pValue = CKTMarkupObject::GetValueCore(pProperty)) return pValue;
  if (m_pTriggerValues)
    if (CKTMarkupObject* pValue = m_pTriggerValues->GetStoredValue(pProperty)) return pValue;
  // The style in force does not replace the type's default style: a property it leaves unset is
  // still looked up there.
  if (m_pStyle)
    if (CKTMarkupObject* pValue = m_pStyle->GetStyleValue(pProperty)) return pValue;
  if (CKTMarkupStyle* pDefault = MarkupDynamicCast<CKTMarkupStyle>(GetType()->GetDefaultStyle()))
    return pDefault->GetStyleValue(pProperty);
  return nullptr;
}

void CKTMarkupInputElement::SetPropertyObject(CKTMarkupBuilder* pBuilder,
                                              CKTMarkupDependencyProperty* pProperty,
                                              CKTMarkupObject* pValue) {
  // The cast relies on IsEvent returning TRUE only for routed events; another property class that
  // did so would break it.
  CKTMarkupRoutedEvent* pEvent =
      pProperty && pProperty->IsEvent() ? static_cast<CKTMarkupRoutedEvent*>(pProperty) : nullptr;
  if (!pEvent) {
    CKTMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
    return;
  }
  // Takes over the caller's reference to the name, so it is released on every way out, including
  // the throws below.
  CKTMarkupAutoPtr<> name(pValue);
  if (!m_pContext) KTMarkupThrow(u"Markup Context is NULL");
  const CKTMarkupString* pName = MarkupDynamicCast<CKTMarkupString>(name);
  LPCWSTR lpszName = pName ? pName->GetText() : u"";
  // The name is resolved now, not when the event is raised, so the delegate must be known to the
  // context before the attribute is set.
  CKTMarkupDelegate* pDelegate = m_pContext->LookupDelegate(lpszName);
  if (!pDelegate) KTMarkupThrow(u"'%ls' delegate not found", lpszName);
  AddHandler(pEvent, pDelegate);
}

void CKTMarkupInputElement::SetStyleInForce(CKTMarkupStyle* pStyle) {
  // The new style is referenced before the old one is released. When both are the same object and
  // this element holds its last reference, the other order would destroy it.
  if (pStyle) pStyle->AddRef();
  if (m_pStyle) m_pStyle->Release();
  m_pStyle = pStyle;
}

// ---- Lifetime

void CKTMarkupInputElement::OnFinalRelease() {
  // Runs before the destructor, while virtual calls still reach the derived class. The context
  // must have cleared m_pContext by the time it returns, which the assertion checks.
  if (m_pContext) m_pContext->OnElementReleased(this);
  assert(!m_pContext);
  delete this;
}

// ---- Events

void CKTMarkupInputElement::AddHandler(CKTMarkupRoutedEvent* pEvent, CKTMarkupDelegate* pDelegate) {
  if (!pEvent || !pDelegate) return;
  if (!m_pHandlers) m_pHandlers = new std::vector<HandlerList>;
  // One reference covers either path below. Duplicates are not filtered, so a delegate added twice
  // is called twice.
  pDelegate->AddRef();
  for (HandlerList& list : *m_pHandlers) {
    if (list.pEvent == pEvent) {
      list.delegates.push_back(pDelegate);
      return;
    }
  }
  // Each event has at most one list, which lets InvokeHandlers stop at the first match.
  m_pHandlers->push_back({pEvent, {pDelegate}});
}

bool CKTMarkupInputElement::InvokeHandlers(CKTMarkupRoutedEventArgs* pArgs) {
  if (!m_pHandlers) return false;
  for (HandlerList& list : *m_pHandlers) {
    if (list.pEvent != pArgs->m_pEvent) continue;
    // A handler may add handlers to this element: call the ones there
    // were, each held while it runs.
    std::vector<CKTMarkupDelegate*> delegates = list.delegates;
    // All are referenced before the first call, since one handler may cause another's registration
    // to go.
    for (CKTMarkupDelegate* pDelegate : delegates) pDelegate->AddRef();
    // Every delegate in the copy is called, even after one has set m_bHandled; that flag is looked
    // at only between elements, in RaiseEvent.
    for (CKTMarkupDelegate* pDelegate : delegates) {
      pDelegate->Invoke(this, pArgs);
      pDelegate->Release();
    }
    // Answers from the copy: a handler that registers for a new event can make the table
    // reallocate, leaving the reference to the list dangling.
    return !delegates.empty();
  }
  return false;
}

void CKTMarkupInputElement::RaiseEvent(CKTMarkupRoutedEventArgs* pArgs) {
  if (!pArgs || !pArgs->m_pEvent) return;
  if (!pArgs->m_pEvent->IsBubbling()) {
    InvokeHandlers(pArgs);
    return;
  }
  // Starts with this element and follows logical parents; objects that are not input elements,
  // such as collections, are stepped over.
  for (CKTMarkupObject* p = this; p; p = p->GetLogicalParent()) {
    CKTMarkupInputElement* pElement = MarkupDynamicCast<CKTMarkupInputElement>(p);
    // Stopping takes both a handler on this element and the handled flag. An element without
    // handlers lets the event pass even when the flag is already set.
    if (pElement && pElement->InvokeHandlers(pArgs) && pArgs->m_bHandled) return;
  }
  // The context's handlers come last, reached when no element stopped the walk, and they get the
  // original source rather than the last ancestor.
  if (m_pContext) m_pContext->RaiseContextHandlers(pArgs->m_pSource, pArgs);
}

void CKTMarkupInputElement::CaptureMouse() {
  if (m_pContext) m_pContext->CaptureMouse(this);
}

void CKTMarkupInputElement::ReleaseMouseCapture() {
  // No element is passed, so the call does not say who is letting go of the capture.
  if (m_pContext) m_pContext->ReleaseMouseCapture();
}

CKTMarkupContext* CKTMarkupInputElement::Focus() {
  // IsFocusable is not checked here; a caller that cares has to ask first.
  if (m_pContext) m_pContext->GetKeyboardNavigation()->SetFocusedElement(this);
  return m_pContext;
}

// ---- Default class handlers

void CKTMarkupInputElement::OnMouseLeave(CKTMarkupMouseEventArgs* /*pArgs*/) {
  // Null removes the local value instead of storing FALSE, which would keep hiding the lower
  // layers. An override of this or of OnMouseEnter has to call the base, or IsMouseOver stops
  // following the mouse.
  SetValue(m_pIsMouseOverProperty, nullptr);
}

void CKTMarkupInputElement::OnMouseEnter(CKTMarkupMouseEventArgs* /*pArgs*/) { SetIsMouseOver(TRUE); }

void CKTMarkupInputElement::OnMouseMove(CKTMarkupMouseEventArgs* /*pArgs*/) {}

void CKTMarkupInputElement::OnQueryCursor(CKTMarkupQueryCursorEventArgs* pArgs) {
  const CKTMarkupInt* pCursor = MarkupDynamicCast<CKTMarkupInt>(GetValue(m_pCursorProperty));
  // With no cursor set the event stays unhandled, leaving the choice to someone else.
  if (!pCursor || !pArgs) return;
  pArgs->m_bHandled = TRUE;
  // With a null instance the number is the identifier of a system cursor. Such cursors are shared,
  // so nobody has to destroy the handle.
  pArgs->m_hCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(pCursor->GetValue()));
}

void CKTMarkupInputElement::OnMouseLeftButtonUp(CKTMarkupMouseButtonEventArgs* /*pArgs*/) {}
void CKTMarkupInputElement::OnMouseRightButtonUp(CKTMarkupMouseButtonEventArgs* /*pArgs*/) {}
void CKTMarkupInputElement::OnMouseLeftButtonDown(CKTMarkupMouseButtonEventArgs* /*pArgs*/) {}
void CKTMarkupInputElement::OnMouseRightButtonDown(CKTMarkupMouseButtonEventArgs* /*pArgs*/) {}
void CKTMarkupInputElement::OnLostMouseCapture(CKTMarkupMouseEventArgs* /*pArgs*/) {}
void CKTMarkupInputElement::OnMouseWheel(CKTMarkupMouseWheelEventArgs* /*pArgs*/) {}

CKTMarkupInputElement* CKTMarkupInputElement::HitTestPoint(int /*x*/, int /*y*/) { return nullptr; }

// ---- Resources and styles over the tree

CKTMarkupObject* CKTMarkupInputElement::FindResource(const CKTMarkupObject* pKey) {
  return KTMarkupFindResource(this, pKey);
}

namespace {

void ApplyStylesPostOrder(CKTMarkupObject* pObject) {
  // The count is read once, so applying styles below must not add or remove children of this
  // object. Children that are not input elements are still descended into, because input elements
  // may lie beneath them.
  const int nCount = pObject->GetLogicalChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupObject* pChild = pObject->GetLogicalChild(i);
    if (!pChild) continue;
    KTMarkupAssertChildOf(pChild, pObject);
    ApplyStylesPostOrder(pChild);
  }
  if (CKTMarkupInputElement* pElement = MarkupDynamicCast<CKTMarkupInputElement>(pObject))
    pElement->ApplyStyle();
}

}  // namespace

void CKTMarkupInputElement::ApplyStylesInTree() { ApplyStylesPostOrder(this); }

// ---- Property accessors

int CKTMarkupInputElement::GetCursor() const {
  const CKTMarkupInt* pCursor = MarkupDynamicCast<CKTMarkupInt>(GetValue(m_pCursorProperty));
  return pCursor ? pCursor->GetValue() : 0;
}

BOOL CKTMarkupInputElement::IsMouseOver() const { return BoolValue(GetValue(m_pIsMouseOverProperty)); }

void CKTMarkupInputElement::SetIsMouseOver(BOOL bMouseOver) {
  // Passing FALSE stores a local FALSE, unlike OnMouseLeave, which clears the value.
  SetValue(m_pIsMouseOverProperty, CreateBool(bMouseOver));
}

CKTMarkupStyle* CKTMarkupInputElement::GetStyle() const {
  // This is the property's value. It can differ from GetStyleInForce, because SetStyleInForce
  // changes m_pStyle without touching the property.
  return MarkupDynamicCast<CKTMarkupStyle>(GetValue(m_pStyleProperty));
}

BOOL CKTMarkupInputElement::IsKeyboardFocused() const {
  return BoolValue(GetValue(m_pIsKeyboardFocusedProperty));
}

BOOL CKTMarkupInputElement::IsFocusable() const { return BoolValue(GetValue(m_pIsFocusableProperty)); }

void CKTMarkupInputElement::SetToolTip(LPCWSTR lpszToolTip) {
  // The property accepts any markup object; this wraps plain text as a string object.
  SetValue(m_pToolTipProperty, CreateString(lpszToolTip));
}
