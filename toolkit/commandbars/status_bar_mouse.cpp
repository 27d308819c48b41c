// The status bar's input: the hot button pane, the press of the hot pane,
// double clicks, the gripper's non-client hit test, system commands and
// window positions, tooltips, and the markup elements' share of the
// messages.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// SC_SIZE with the bottom edge: the frame sizes from its bottom.
constexpr UINT kSizeFromBottom = SC_SIZE + 6;
// A change that shows or hides a window.
constexpr UINT kShowHideFlags = SWP_SHOWWINDOW | SWP_HIDEWINDOW;
// The bar's bottom rows that size a frame drawing the bar into itself.
constexpr int kFrameSizingRows = 3;

}  // namespace

// ---- Panes under the cursor

CKTStatusBarPane* CKTStatusBar::HitTest(CPoint pt, CRect* pRect) const {
  // The rectangles tested are those of the last RecalcLayout. PtInRect leaves out the right and
  // bottom edges, so adjoining panes never both match. On a miss pRect is left untouched.
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    if (pPane->IsVisible() && pPane->GetRect().PtInRect(pt)) {
      if (pRect) *pRect = pPane->GetRect();
      return pPane;
    }
  }
  return nullptr;
}

// Keeps m_pHotPane in step with the cursor, and lets only a visible, enabled button become hot.
// OnMouseLeave passes (-1, -1) so that no pane is found and the hot one is dropped.
void CKTStatusBar::UpdateHotPane(int x, int y) {
  CKTStatusBarPane* pHot = nullptr;
  CKTMouseManager* pMouse = CKTCommandBars::GetMouseManager(m_pCommandBars);
  // When the mouse manager reports tracking, pHot stays null, so a pane that was hot also cools
  // down below.
  if (!(pMouse && pMouse->IsTracked(nullptr))) {
    CKTStatusBarPane* pPane = HitTest(CPoint(x, y));
    if (pPane && pPane->IsButton() && pPane->IsEnabled()) pHot = pPane;
  }
  if (pHot != m_pHotPane) {
    CKTStatusBarPane* pOld = m_pHotPane;
    m_pHotPane = pHot;
    if (pOld) pOld->Redraw();
    if (pHot) {
      pHot->Redraw();
      // A TME_LEAVE request is used up once WM_MOUSELEAVE arrives, so it is made again for each
      // newly hot pane. Without it a pane would stay hot after the cursor left the bar.
      TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&tme);
    }
    if (pOld) pOld->OnMouseMove(CPoint(-1, -1));
  }
  if (m_pHotPane) m_pHotPane->OnMouseMove(CPoint(x, y));
}

void CKTStatusBar::OnMouseMove(UINT, CPoint point) {
  UpdateHotPane(point.x, point.y);
  Default();
}

void CKTStatusBar::OnMouseLeave() { UpdateHotPane(-1, -1); }

void CKTStatusBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // The hot pane is noted and held before the base class runs, because that call can reach code
  // that changes it. RecalcLayout, for example, resets m_pHotPane; the press goes on only if the
  // same pane is hot afterwards.
  CKTSelfReference holdPane(m_pHotPane);
  CKTStatusBarPane* pHot = m_pHotPane;
  CControlBar::OnLButtonDown(nFlags, point);
  if (pHot && pHot == m_pHotPane) pHot->OnLButtonDown(point);
}

void CKTStatusBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CKTSelfReference holdPane(m_pHotPane);
  CControlBar::OnLButtonDblClk(nFlags, point);
  NMMOUSE nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = static_cast<UINT>(NM_DBLCLK);
  // The item is the hot pane's index, or -1 when none is hot. UpdateHotPane accepts only enabled
  // buttons, so a double click on a plain text pane also reports -1.
  nm.dwItemSpec = m_pHotPane ? static_cast<DWORD_PTR>(m_pHotPane->GetIndex()) : static_cast<DWORD_PTR>(-1);
  nm.dwItemData = 0;
  nm.pt = point;
  nm.dwHitInfo = 0;
  CWnd* pOwner = GetOwner();
  if (!pOwner) pOwner = GetParent();
  LRESULT lResult = 0;
  if (pOwner && pOwner->GetSafeHwnd())
    lResult = pOwner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  // A zero result means that the owner did not handle the notification, and the second click then
  // counts as another press. m_pHotPane is read again because the handler may have changed it.
  if (lResult == 0 && m_pHotPane) m_pHotPane->OnLButtonDown(point);
}

void CKTStatusBar::OnPaneClick(CKTStatusBarPane* pPane) {
  CWnd* pParent = GetParent();
  // The message is sent, not posted, so the parent's handler has finished before this returns. The
  // zero lParam makes it look like a menu command.
  if (pPane && pParent && pParent->GetSafeHwnd()) pParent->SendMessage(WM_COMMAND, pPane->GetID(), 0);
}

void CKTStatusBar::OnSwitchCommand(CKTStatusBarPane*, UINT nID) {
  CWnd* pParent = GetParent();
  if (pParent && pParent->GetSafeHwnd()) pParent->SendMessage(WM_COMMAND, nID, 0);
}

// ---- The gripper and the window's place

LRESULT CKTStatusBar::OnNcHitTest(CPoint point) {
  // The point is in screen coordinates, hence the comparison with the window rectangle. Without a
  // gripper, or under a maximized parent, no part of the bar sizes the frame, not even the bottom
  // rows.
  if (!m_bGripper || IsParentMaximized()) return HTCLIENT;
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  // This is the width that CalcInsideRect keeps free of panes, and the two sums must stay equal.
  // With a 17-pixel scroll bar, 1-pixel borders and no right border it is 17 + 0 + 2 = 19.
  const int w = ::GetSystemMetrics(SM_CXVSCROLL) + m_cxRightBorder + 2 * ::GetSystemMetrics(SM_CXBORDER);
  if (GetExStyle() & WS_EX_LAYOUTRTL) {
    if (point.x < rcWindow.left + w) return HTBOTTOMLEFT;
  } else if (point.x > rcWindow.right - w) {
    return HTBOTTOMRIGHT;
  }
  // With a window bottom of 600, rows 597 to 599 go on to the frame test and those above are
  // client area.
  if (point.y < rcWindow.bottom - kFrameSizingRows) return HTCLIENT;
  // The bottom rows size the frame when the ribbon theme's frame hook draws
  // the bar as part of the frame.
  if (GetPaintManager()->GetCurrentTheme() != kKTThemeRibbon) return HTCLIENT;
  CWnd* pParent = GetParent();
  const UINT nMessage = CKTOffice2007FrameHook::GetFrameHookMessage();
  if (!pParent || !pParent->GetSafeHwnd() || nMessage == 0) return HTCLIENT;
  // The parent answers the registered message with a pointer to its hook. A zero answer means
  // there is none, and the rows stay client area.
  auto* pHook = reinterpret_cast<CKTOffice2007FrameHook*>(pParent->SendMessage(nMessage, 0, 0));
  return pHook && pHook->HasStatusBar() ? HTBOTTOM : HTCLIENT;
}

void CKTStatusBar::OnSysCommand(UINT nID, LPARAM lParam) {
  CWnd* pParent = GetParent();
  // HTBOTTOM from OnNcHitTest makes Windows send this size command to the bar itself. Passing it
  // to the parent sizes the frame instead of the bar.
  if ((nID & 0xFFF0) == SC_SIZE && nID == kSizeFromBottom && pParent && pParent->GetSafeHwnd()) {
    pParent->SendMessage(WM_SYSCOMMAND, nID, lParam);
    return;
  }
  Default();
}

void CKTStatusBar::OnWindowPosChanging(WINDOWPOS*) {
  const DWORD dwStyle = m_dwStyle;
  // Default runs while the border bits are cleared, so code reading m_dwStyle during the call sees
  // a bar without borders. The saved style is then put back whole, which also discards any change
  // made meanwhile.
  m_dwStyle &= ~kKTBarBorderBits;
  Default();
  m_dwStyle = dwStyle;
}

void CKTStatusBar::OnWindowPosChanged(WINDOWPOS* lpWndPos) {
  Default();
  // Showing or hiding the bar changes what the frame has to draw under this theme.
  // SWP_FRAMECHANGED makes the parent recalculate its non-client area although its size and place
  // stay the same; plain moves and sizes skip this.
  if (lpWndPos && (lpWndPos->flags & kShowHideFlags) && GetPaintManager()->GetCurrentTheme() == kKTThemeRibbon) {
    CWnd* pParent = GetParent();
    if (pParent && pParent->GetSafeHwnd())
      pParent->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CKTStatusBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  // The XOR leaves only the bits that changed: 0x8200 against 0x8000 gives 0x200, a border bit.
  // The frame change then runs OnNcCalcSize again, whose insets depend on the borders.
  if (GetSafeHwnd() && ((dwOldStyle ^ dwNewStyle) & kKTBarBorderBits))
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// ---- Markup, tooltips

BOOL CKTStatusBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (m_pMarkupContext) {
    for (int i = 0; i < GetPaneCount(); ++i) {
      CKTStatusBarPane* pPane = m_arrPanes[i];
      if (!pPane->IsVisible() || !pPane->GetMarkupUIElement()) continue;
      // Visible markup elements see each message first, in pane order. The first one to handle it
      // ends the search, and neither the tooltips nor the base class get that message.
      if (KTMarkupRelayMessage(pPane->GetMarkupUIElement(), message, wParam, lParam, pResult)) return TRUE;
    }
  }
  CKTToolTipContext::RelayToolTipMessage(m_pToolTipContext, this, message, wParam, lParam);
  return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
}

INT_PTR CKTStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
  // Child windows come first, then the pane's own hit test, and last the pane's tooltip text; -1
  // means no tool at that step.
  if (nHit != -1) return nHit;
  CRect rc;
  CKTStatusBarPane* pPane = HitTest(point, &rc);
  if (!pPane) return -1;
  const INT_PTR nPaneHit = pPane->OnToolHitTest(point, pTI);
  if (nPaneHit != -1) return nPaneHit;
  if (pPane->GetTooltip().IsEmpty()) return -1;
  CKTToolTipContext::FillInToolInfoEx(pTI, m_hWnd, rc, pPane->GetID(), pPane->GetTooltip(), pPane->GetTooltip(), "",
                                      GetImageManager());
  return pPane->GetID();
}
