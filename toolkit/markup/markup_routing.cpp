// How the markup context routes its host window's messages to elements:
// hover (enter and leave for the parts of the element chains that differ),
// mouse moves, buttons, the wheel, cursor queries, capture, and the
// tooltip hit test of the hovered chain.
//
// Routing along a chain (the element and its logical ancestors that are
// input elements, innermost first): on each element the event is raised
// (its handlers), then its class handler slot runs; routing stops as soon
// as the arguments are marked handled. The wheel and the cursor query call
// only the class handler slots.
#include "platform/base/codepage.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_keyboard_navigation.h"

namespace {

// The element chain, each entry referenced while the chain lives.
void BuildChain(CKTMarkupInputElement* pElement, CKTMarkupCollection& chain) {
  for (CKTMarkupObject* p = pElement; p; p = p->GetLogicalParent())
    if (CKTMarkupInputElement* pInput = MarkupDynamicCast<CKTMarkupInputElement>(p)) chain.Add(pInput);
}

CKTMarkupInputElement* ChainAt(const CKTMarkupCollection& chain, int i) {
  return static_cast<CKTMarkupInputElement*>(chain.GetItem(i));
}

template <class Args>
BOOL Route(const CKTMarkupCollection& chain, Args* pArgs, void (CKTMarkupInputElement::*pfnClassHandler)(Args*)) {
  for (int i = 0; i < chain.GetCount(); ++i) {
    CKTMarkupInputElement* pElement = ChainAt(chain, i);
    pElement->RaiseEvent(pArgs);
    if (pArgs->m_bHandled) return TRUE;
    (pElement->*pfnClassHandler)(pArgs);
    if (pArgs->m_bHandled) return TRUE;
  }
  return FALSE;
}

int SignedLow(LPARAM l) { return (short)LOWORD(l); }
int SignedHigh(LPARAM l) { return (short)HIWORD(l); }

// Messages the tooltip context hears: the mouse range and WM_MOUSELEAVE.
constexpr UINT kLastToolTipMouseMessage = 0x20D;

}  // namespace

BOOL CKTMarkupContext::RelayMessage(CKTMarkupInputElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* pResult) {
  if (!m_hWndOwner) return FALSE;
  if (!pElement) {
    if (m_pHoveredRoot) SetHoverElement(nullptr, -1, -1);
    return FALSE;
  }
  // A relayed message may release the tree: the context stays until the
  // end of the call.
  AddRef();
  BOOL bHandled = FALSE;
  switch (message) {
    case WM_MOUSEMOVE:
      HandleMouseMove(pElement, SignedLow(lParam), SignedHigh(lParam));
      break;
    case WM_MOUSELEAVE:
      CancelPressedHyperlink();
      SetHoverElement(nullptr, -1, -1);
      break;
    case WM_DESTROY:
      SetHoverElement(nullptr, -1, -1);
      break;
    default:
      break;
  }
  if ((message >= WM_MOUSEFIRST && message <= kLastToolTipMouseMessage) || message == WM_MOUSELEAVE)
    RelayToToolTip(message, wParam, lParam);
  switch (message) {
    case WM_SETCURSOR:
      bHandled = HandleSetCursor();
      break;
    case WM_MOUSEWHEEL:
      bHandled = HandleMouseWheel((short)HIWORD(wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      bHandled = HandleMouseButton(message, wParam, lParam);
      break;
    case WM_CAPTURECHANGED:
      HandleCaptureChanged();
      break;
    case WM_KEYDOWN:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      bHandled = m_pKeyboardNavigation->OnMessage(message, wParam, lParam, pResult);
      break;
    default:
      break;
  }
  if (bHandled && pResult) *pResult = 1;
  Release();
  return bHandled;
}

void CKTMarkupContext::RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) {
  CKTToolTipContext::RelayToolTipMessage(m_pToolTipContext, CWnd::FromHandle(m_hWndOwner), message, wParam, lParam);
}

void CKTMarkupContext::HandleMouseMove(CKTMarkupInputElement* pRoot, int x, int y) {
  CKTMarkupInputElement* pHit = pRoot->HitTestPoint(x, y);
  if (m_pCaptured && pHit) {
    // With capture held only the captor (or what lies inside it) hovers.
    bool bInsideCaptor = false;
    for (CKTMarkupObject* p = pHit; p && !bInsideCaptor; p = p->GetLogicalParent()) bInsideCaptor = p == m_pCaptured;
    pHit = bInsideCaptor ? m_pCaptured : nullptr;
  }
  if (pHit != m_pHovered) {
    SetHoverElement(pHit, x, y);
    if (m_pHovered) {
      TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWndOwner, 0};
      ::TrackMouseEvent(&tme);
    }
    if (!HandleSetCursor()) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  }
  m_pHoveredRoot = m_pHovered ? pRoot : nullptr;
  if (!m_pHovered) return;
  CInputElementCollection chain;
  BuildChain(m_pHovered, chain);
  CKTMarkupMouseEventArgs args(CKTMarkupInputElement::m_pMouseMoveEvent, m_pHovered, m_hWndOwner, x, y);
  Route(chain, &args, &CKTMarkupInputElement::OnMouseMove);
}

void CKTMarkupContext::SetHoverElement(CKTMarkupInputElement* pElement, int x, int y) {
  if (pElement == m_pHovered) return;
  if (!pElement) m_pHoveredRoot = nullptr;
  CInputElementCollection oldChain, newChain;
  BuildChain(m_pHovered, oldChain);
  BuildChain(pElement, newChain);
  // Common ancestors hear neither event.
  while (oldChain.GetCount() && newChain.GetCount() &&
         oldChain.GetItem(oldChain.GetCount() - 1) == newChain.GetItem(newChain.GetCount() - 1)) {
    oldChain.RemoveAt(oldChain.GetCount() - 1);
    newChain.RemoveAt(newChain.GetCount() - 1);
  }
  CKTMarkupMouseEventArgs leave(CKTMarkupInputElement::m_pMouseLeaveEvent, m_pHovered, m_hWndOwner, x, y);
  CKTMarkupMouseEventArgs enter(CKTMarkupInputElement::m_pMouseEnterEvent, pElement, m_hWndOwner, x, y);
  m_pHovered = pElement;
  Route(oldChain, &leave, &CKTMarkupInputElement::OnMouseLeave);
  Route(newChain, &enter, &CKTMarkupInputElement::OnMouseEnter);
}

BOOL CKTMarkupContext::HandleMouseButton(UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  CKTMarkupInputElement* pTarget = m_pCaptured ? m_pCaptured : m_pHovered;
  if (!pTarget) {
    if (message == WM_LBUTTONUP) CancelPressedHyperlink();
    return FALSE;
  }
  CKTMarkupRoutedEvent* pEvent = nullptr;
  void (CKTMarkupInputElement::*pfnSlot)(CKTMarkupMouseButtonEventArgs*) = nullptr;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a double click is a second press
      pEvent = CKTMarkupInputElement::m_pMouseLeftButtonDownEvent;
      pfnSlot = &CKTMarkupInputElement::OnMouseLeftButtonDown;
      break;
    case WM_LBUTTONUP:
      pEvent = CKTMarkupInputElement::m_pMouseLeftButtonUpEvent;
      pfnSlot = &CKTMarkupInputElement::OnMouseLeftButtonUp;
      break;
    case WM_RBUTTONDOWN:
      pEvent = CKTMarkupInputElement::m_pMouseRightButtonDownEvent;
      pfnSlot = &CKTMarkupInputElement::OnMouseRightButtonDown;
      break;
    default:
      pEvent = CKTMarkupInputElement::m_pMouseRightButtonUpEvent;
      pfnSlot = &CKTMarkupInputElement::OnMouseRightButtonUp;
      break;
  }
  CInputElementCollection chain;
  BuildChain(pTarget, chain);
  if (message == WM_LBUTTONUP && m_pPressedLink && chain.IndexOf(m_pPressedLink) < 0) {
    // A press on a link released elsewhere does not click it later.
    CancelPressedHyperlink();
  }
  CKTMarkupMouseButtonEventArgs args(pEvent, pTarget, m_hWndOwner, SignedLow(lParam), SignedHigh(lParam));
  const BOOL bHandled = Route(chain, &args, pfnSlot);
  if (message == WM_LBUTTONUP && m_pPressedLink && !m_pPressedLink->IsPressed()) m_pPressedLink = nullptr;
  return bHandled;
}

BOOL CKTMarkupContext::HandleMouseWheel(int nDelta) {
  if (!m_pHovered) return FALSE;
  CInputElementCollection chain;
  BuildChain(m_pHovered, chain);
  CKTMarkupMouseWheelEventArgs args(nullptr, m_pHovered, m_hWndOwner);
  args.m_nDelta = nDelta;
  for (int i = 0; i < chain.GetCount(); ++i) {
    ChainAt(chain, i)->OnMouseWheel(&args);
    if (args.m_bHandled) return TRUE;
  }
  return FALSE;
}

BOOL CKTMarkupContext::HandleSetCursor() {
  if (!m_pHovered) return FALSE;
  CInputElementCollection chain;
  BuildChain(m_pHovered, chain);
  CKTMarkupQueryCursorEventArgs args(nullptr, m_pHovered, m_hWndOwner);
  for (int i = 0; i < chain.GetCount(); ++i) {
    ChainAt(chain, i)->OnQueryCursor(&args);
    if (!args.m_bHandled) continue;
    // Handled without a cursor: the host sets its own.
    if (!args.m_hCursor) return FALSE;
    ::SetCursor(args.m_hCursor);
    return TRUE;
  }
  return FALSE;
}

void CKTMarkupContext::HandleCaptureChanged() {
  CancelPressedHyperlink();
  if (!m_pCaptured) return;
  CKTMarkupAutoPtr<CKTMarkupInputElement> captured(m_pCaptured);
  m_pCaptured->AddRef();
  // The captor alone hears it, not its ancestors.
  CKTMarkupMouseEventArgs args(CKTMarkupInputElement::m_pLostMouseCaptureEvent, m_pCaptured, m_hWndOwner);
  captured->RaiseEvent(&args);
  if (!args.m_bHandled) captured->OnLostMouseCapture(&args);
  m_pCaptured = nullptr;
}

void CKTMarkupContext::CancelPressedHyperlink() {
  if (m_pPressedLink) std::exchange(m_pPressedLink, nullptr)->CancelPress();
}

INT_PTR CKTMarkupContext::OnToolHitTest(POINT /*point*/, TOOLINFO* pToolInfo) {
  // The tooltip belongs to the hovered chain, whatever the point.
  CInputElementCollection chain;
  BuildChain(m_pHovered, chain);
  for (int i = 0; i < chain.GetCount(); ++i) {
    CKTMarkupInputElement* pElement = ChainAt(chain, i);
    const CKTMarkupString* pText = MarkupDynamicCast<CKTMarkupString>(pElement->GetToolTip());
    if (!pText) continue;
    std::string text(pText->GetLength() * 2 + 1, '\0');
    const int n = ::WideCharToMultiByte(CP_ACP, 0, pText->GetText(), pText->GetLength(), text.data(),
                                        (int)text.size() - 1, nullptr, nullptr);
    text.resize(n > 0 ? n : 0);
    const RECT rc = GetElementBounds(pElement);
    if (pToolInfo)
      CKTToolTipContext::FillInToolInfo(pToolInfo, m_hWndOwner, CRect(rc), (UINT_PTR)pElement, text.c_str());
    return (INT_PTR)pElement;
  }
  return -1;
}
