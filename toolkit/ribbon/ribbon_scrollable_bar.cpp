// The scrollable base of the bars that show groups and its scroll buttons:
// which buttons show and where, scrolling a control into view, the
// highlighted group, and a held button's auto-repeat.
//
// The repeat loop dispatches messages whose handlers may remove the bar: it
// holds references to the bar and the button and ends when the bar's
// window is gone.
#include "toolkit/ribbon/ribbon_scrollable_bar.h"

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

namespace {

// The button's width inside and outside the groups rectangle.
constexpr int kButtonInside = 12;
constexpr int kButtonOutside = 1;

}  // namespace

CKTRibbonScrollableBar::CControlGroupsScroll::CControlGroupsScroll(BOOL bScrollLeft) : m_bScrollLeft(bScrollLeft) {
  m_dwFlags = kKTRibbonScrollFlags;
  m_bTemporary = TRUE;
}

void CKTRibbonScrollableBar::CControlGroupsScroll::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager()))
    pPainter->DrawGroupsScrollButton(pDC, this, m_bScrollLeft);
}

// Windows reports the second press of a quick pair as a double click; handing it to OnClick makes
// rapid clicks scroll each time.
BOOL CKTRibbonScrollableBar::CControlGroupsScroll::OnLButtonDblClk(CPoint point) {
  OnClick(FALSE, point);
  return TRUE;
}

void CKTRibbonScrollableBar::CControlGroupsScroll::OnClick(BOOL, CPoint) {
  CKTCommandBar* pBar = m_pParent;
  CKTRibbonScrollableBar* pScrollable = KTGetScrollableBar(pBar);
  // A negative key state means the button is down, so activation by keyboard does nothing. A null
  // bar gives a null pScrollable, which is tested before pBar is used.
  if (!pScrollable || !pBar->GetSafeHwnd() || ::GetKeyState(VK_LBUTTON) >= 0) return;
  CKTSelfReference holdBar(pBar);
  CKTSelfReference holdButton(this);
  const HWND hWndBar = pBar->GetSafeHwnd();

  m_nPressed = TRUE;
  // The first scroll comes at once, before any timer runs.
  pScrollable->ScrollGroups(m_bScrollLeft);
  ::SetTimer(hWndBar, kKTRibbonScrollTimer, ::GetDoubleClickTime() * 4 / 5, nullptr);
  ::SetCapture(hWndBar);
  // The first wait is longer than the later ones: a double-click time of 500 ms gives 400 ms, then
  // 50 ms between repeats.
  BOOL bFirstRepeat = TRUE;
  // Losing the capture ends the repeat, and so does the button being hidden, as when a layout
  // finds it no longer needed.
  while (::IsWindow(hWndBar) && ::GetCapture() == hWndBar && IsVisible()) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      // GetMessage took WM_QUIT off the queue; it is posted again so that the outer message loop
      // also ends.
      break;
    }
    if (msg.message == WM_TIMER && msg.wParam == kKTRibbonScrollTimer && msg.hwnd == hWndBar) {
      pScrollable->ScrollGroups(m_bScrollLeft);
      // The scroll itself may have destroyed the window, so it is tested before the timer is set
      // again. The same timer number replaces the slow interval.
      if (bFirstRepeat && ::IsWindow(hWndBar)) {
        ::SetTimer(hWndBar, kKTRibbonScrollTimer, ::GetDoubleClickTime() / 10, nullptr);
        bFirstRepeat = FALSE;
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) break;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  if (::IsWindow(hWndBar)) {
    // Another window may have taken the capture meanwhile, and that one must keep it.
    if (::GetCapture() == hWndBar) ::ReleaseCapture();
    ::KillTimer(hWndBar, kKTRibbonScrollTimer);
  }
  // The button's own reference keeps this write valid even when the bar has dropped the button.
  m_nPressed = FALSE;
  // A button hidden during the repeat must not stay selected.
  if (!IsVisible()) m_nSelected = ktSelectedNone;
  if (::IsWindow(hWndBar)) RedrawParent(FALSE);
}

// ---- The base

CKTRibbonScrollableBar* KTGetScrollableBar(CKTCommandBar* pBar) {
  // The ribbon bar and its tab and group popups.
  return dynamic_cast<CKTRibbonScrollableBar*>(pBar);
}

// Must run before the other operations have any effect: until then the button and bar pointers are
// null, and the methods below test for that. The bar's control list holds the buttons; the
// pointers here only refer to them.
void CKTRibbonScrollableBar::InitScrollButtons(CKTCommandBar* pBar) {
  m_pScrollRight = new CControlGroupsScroll(FALSE);
  pBar->GetControls()->Append(m_pScrollRight);
  m_pScrollLeft = new CControlGroupsScroll(TRUE);
  pBar->GetControls()->Append(m_pScrollLeft);
  m_nGroupsScrollPos = 0;
  m_pOwnerBar = pBar;
}

void CKTRibbonScrollableBar::ShowScrollButtons(BOOL bScrollLeft, BOOL bScrollRight) {
  if (!m_pScrollLeft || !m_pScrollRight) return;
  const CRect rc = GetGroupsRect();
  KTSetControlHideFlag(m_pScrollLeft, kKTHideScrollUnneeded, !bScrollLeft);
  // Each button reaches 12 pixels into the groups rectangle and 1 beyond it. For a rectangle from
  // 100 to 500 the left one spans 99 to 112 and the right one 488 to 501. A hidden button keeps
  // its last rectangle.
  if (bScrollLeft)
    m_pScrollLeft->SetRect(CRect(rc.left - kButtonOutside, rc.top, rc.left + kButtonInside, rc.bottom));
  KTSetControlHideFlag(m_pScrollRight, kKTHideScrollUnneeded, !bScrollRight);
  if (bScrollRight)
    m_pScrollRight->SetRect(CRect(rc.right - kButtonInside, rc.top, rc.right + kButtonOutside, rc.bottom));
}

// Only the horizontal edges count; top and bottom are ignored. An edge is acted on only while the
// scroll button on its side is visible.
void CKTRibbonScrollableBar::EnsureVisibleRect(int nLeft, int, int nRight, int) {
  CKTRibbonGroups* pGroups = GetShownGroups();
  if (!pGroups) return;
  // Starts from the offset the groups have now, not from the requested one in m_nGroupsScrollPos.
  int nOffset = pGroups->GetScrollOffset();
  const CRect rc = GetGroupsRect();
  if (nLeft < kButtonInside && m_pScrollLeft && m_pScrollLeft->IsVisible())
    nOffset = std::max(0, nOffset + nLeft - kButtonInside);
  else if (rc.right < nRight && m_pScrollRight && m_pScrollRight->IsVisible())
    nOffset = std::max(0, nOffset + rc.left + nRight - rc.right + kButtonInside);
  // Lays out again only when the requested offset really changes.
  if (nOffset == m_nGroupsScrollPos) return;
  m_nGroupsScrollPos = nOffset;
  if (m_pOwnerBar && m_pOwnerBar->GetSafeHwnd()) m_pOwnerBar->OnRecalcLayout();
}

// Null removes the highlight. The pointer is not owned and the old group's rectangle is read here,
// so a group about to be deleted must first be dropped through ClearHighlightedGroup. Without a
// window only the pointer changes.
void CKTRibbonScrollableBar::HighlightGroup(CKTRibbonGroup* pGroup) {
  if (pGroup == m_pHighlightedGroup) return;
  if (m_pHighlightedGroup && m_pOwnerBar && m_pOwnerBar->GetSafeHwnd()) {
    const CRect rc = m_pHighlightedGroup->GetRect();
    m_pOwnerBar->Redraw(&rc, TRUE);
  }
  m_pHighlightedGroup = pGroup;
  if (pGroup && m_pOwnerBar && m_pOwnerBar->GetSafeHwnd()) {
    const CRect rc = pGroup->GetRect();
    m_pOwnerBar->Redraw(&rc, TRUE);
  }
}
