// The status bar and MDI client skin objects.
#include "toolkit/skin/skin_statusbar.h"

#include <vector>

#include "platform/controls/mdi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/registered_messages.h"

// ---- Status bar ----

namespace {

// The platform refuses to post WM_WININICHANGE (its lParam may carry a
// string), so the re-reading is posted as a message of our own that the
// object turns into WM_WININICHANGE when it arrives.
UINT StatusBarRereadMessage() {
  // Registered on the first call and kept in the static. The system gives the same number for the
  // same name throughout a session, so the value RefreshMetrics posts is the one OnWndMsg tests
  // for.
  static const UINT message = ::RegisterWindowMessageA("KTSkinStatusBarReread");
  return message;
}

}  // namespace

CKTSkinObjectStatusBar::CKTSkinObjectStatusBar() { m_strClassName = "STATUSBAR"; }

void CKTSkinObjectStatusBar::RefreshMetrics() {
  // The base class refreshes first. The bar's re-reading is only posted, so it runs when the
  // window's thread next takes messages from its queue, after this call has returned.
  CKTSkinObjectFrame::RefreshMetrics();
  ::PostMessageA(m_hWnd, StatusBarRereadMessage(), 0, 0);
}

BOOL CKTSkinObjectStatusBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The control must finish its own creation before it can read the metrics, so the default
  // handling comes first. *pResult keeps the creation's result, as the answer to the message sent
  // afterwards is not wanted.
  if (message == WM_CREATE) {
    *pResult = DefWindowProc(message, wParam, lParam);
    ::SendMessageA(m_hWnd, WM_WININICHANGE, 0, 0);
    return TRUE;
  }
  if (message == StatusBarRereadMessage()) {
    *pResult = ::SendMessageA(m_hWnd, WM_WININICHANGE, 0, 0);
    return TRUE;
  }
  return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- MDI client ----

CKTSkinObjectMDIClient::CKTSkinObjectMDIClient() { m_bSubclassAtAttach = TRUE; }

// Links the two objects both ways: this one holds a reference to the frame's object, and the
// frame's object is told of this one. OnHookDetached undoes both. Without a creation structure the
// parent is asked of the window; with no skinned frame as parent the link stays null.
BOOL CKTSkinObjectMDIClient::OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) {
  HWND parent = cs ? cs->hwndParent : ::GetParent(m_hWnd);
  CKTSkinObject* parentObject = parent && m_pManager ? m_pManager->Lookup(parent) : nullptr;
  if (CKTSkinObjectFrame* frame = parentObject ? parentObject->AsFrame() : nullptr) {
    frame->InternalAddRef();
    m_pFrameObject = frame;
    frame->SetMDIClientObject(this);
  }
  return CKTSkinObjectFrame::OnHookAttached(cs, fromCreationHook);
}

void CKTSkinObjectMDIClient::OnHookDetached(BOOL destroying) {
  if (CKTSkinObjectFrame* frame = m_pFrameObject) {
    // The member is cleared before the release, so nothing that runs during the release can reach
    // the frame through it. The frame's own link is cleared only while it still names this object,
    // which leaves a successor's link alone.
    m_pFrameObject = nullptr;
    if (frame->GetMDIClientObject() == this) frame->SetMDIClientObject(nullptr);
    frame->InternalRelease();
  }
  CKTSkinObjectFrame::OnHookDetached(destroying);
}

BOOL CKTSkinObjectMDIClient::IsDefWindowProcMessage(UINT msg) { return msg == KTGetSkinQueryStateMessage(); }

BOOL CKTSkinObjectMDIClient::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The default handling moves the scroll position, so the skinned bar is redrawn after it,
      // and only the bar that was scrolled.
      r = DefWindowProc(message, wParam, lParam);
      RedrawScrollBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT);
      return TRUE;
    case kSkinMDIClientRecalcScroll:
      r = DefWindowProc(message, wParam, lParam);
      RedrawScrollBar(SB_VERT);
      RedrawScrollBar(SB_HORZ);
      return TRUE;
    case WM_NCACTIVATE:
      r = CKTSkinObjectFrame::OnNcActivate(wParam, lParam);
      RedrawScrollBar(SB_VERT);
      RedrawScrollBar(SB_HORZ);
      return TRUE;
    case WM_SIZE:
      r = OnSize(wParam, lParam);
      return TRUE;
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:
      r = OnArrange(message, wParam, lParam);
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

// Takes over only for a maximised, skinned child with known borders; every other case falls
// through to the default handling.
LRESULT CKTSkinObjectMDIClient::OnSize(WPARAM wParam, LPARAM lParam) {
  if (m_pManager && m_pManager->HasApplyOption(KTSkinMetrics | KTSkinBars)) {
    HWND active = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, WM_MDIGETACTIVE, 0, 0));
    CKTSkinObject* object = active && ::IsZoomed(active) ? m_pManager->Lookup(active) : nullptr;
    CKTSkinObjectFrame* child = object ? object->AsFrame() : nullptr;
    if (child && !child->GetBorders().IsRectNull()) {
      const CRect& b = child->GetBorders();
      // With a new size of 800 x 600 and borders of 4 left, 23 top, 4 right and 4 bottom, the
      // child goes to (-4, -23) with a size of 808 x 627, so its inside covers exactly 800 x 600.
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      ::MoveWindow(active, -b.left, -b.top, cx + b.left + b.right, cy + b.top + b.bottom, TRUE);
      // The default handling is left out here because it would size the maximised child itself.
      return 0;
    }
  }
  return DefWindowProc(WM_SIZE, wParam, lParam);
}

LRESULT CKTSkinObjectMDIClient::OnArrange(UINT message, WPARAM wParam, LPARAM lParam) {
  // An arrange command that arrives during another goes straight to the default handling, so the
  // children are prepared and redrawn once, by the outer call.
  if (m_bArranging) return DefWindowProc(message, wParam, lParam);
  m_bArranging = TRUE;
  std::vector<HWND> skinned;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CKTSkinObject* object = m_pManager ? m_pManager->Lookup(child) : nullptr;
    CKTSkinObjectFrame* frame = object ? object->AsFrame() : nullptr;
    if (!frame) continue;
    skinned.push_back(child);
    CRect rc;
    ::GetWindowRect(child, &rc);
    // The counter is raised just for the recalculation sent below and must be lowered again for
    // each child. With a wParam of 0 that message takes a plain rectangle, here the child's window
    // rectangle.
    frame->RaiseCalcCounter();
    ::SendMessageA(child, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rc));
    frame->LowerCalcCounter();
    ::SetTimer(child, kSkinRecalcTimer, kSkinRecalcPeriod, &CKTSkinObjectFrame::OnTimerProc);
  }
  const LRESULT result = DefWindowProc(message, wParam, lParam);
  m_bArranging = FALSE;
  // A child may be destroyed while the default handling runs. That is why window handles were
  // collected and not object pointers, and why each is checked and looked up again.
  for (HWND child : skinned) {
    CKTSkinObject* object = m_pManager && ::IsWindow(child) ? m_pManager->Lookup(child) : nullptr;
    if (CKTSkinObjectFrame* frame = object ? object->AsFrame() : nullptr) frame->RedrawFrame();
  }
  return result;
}
