// The backstage view: its rows, opening over the frame, the layout of the
// left column and the page, switching tabs, the frame's and the keyboard's
// messages, and closing.
#include "toolkit/ribbon/ribbon_backstage.h"

#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"

// Runs a view that covers the frame's client area below the ribbon's tab row, with command and tab
// rows in a left column and the active tab's page window beside it. Popup takes hold of the system
// button and raises the tracking mode, then ShowBackstage creates the window, hooks the frame and
// the keyboard, lays out and hides the frame's other children. Closing goes through
// SetTrackingMode(0), which destroys the window; OnDestroy then undoes what opening did, also when
// the window goes some other way. The tracking mode, the held button and the list of hidden
// windows carry the state from one end to the other.
KT_IMPLEMENT_SERIAL(CKTRibbonBackstageView, CKTCommandBar)
KT_IMPLEMENT_SERIAL(CKTRibbonBackstageCommand, CKTControl)
KT_IMPLEMENT_SERIAL(CKTRibbonBackstageTab, CKTControl)

namespace {

constexpr char kViewClass[] = "KTRibbonBackstageView";
// The row fonts: the icon-title font, one height for commands and tabs
// alike, so that the column's captions read as one list.
constexpr int kRowFontHeight = -12;
constexpr int kCommandFontHeight = kRowFontHeight;
constexpr int kTabFontHeight = kRowFontHeight;
// A row is its caption wide plus this, or with a 16-pixel icon plus the
// icon and the larger margin.
constexpr int kRowTextMargin = 33;
// A caption 60 pixels wide needs 60 + 33 = 93, or with a 16-pixel icon 60 + 40 + 16 = 116; both
// stay under the column's minimum of 132.
constexpr int kRowIconMargin = 40;
// The size asked for; the row width adds the width the icon itself reports.
constexpr int kIconSize = 16;
// Rows are the text height plus these, at least the row heights.
constexpr int kCommandTextPadding = 6;
// Text 14 pixels high asks for 14 + 6 = 20 in a command row and 14 + 10 = 24 in a tab row, before
// the minimum row heights apply.
constexpr int kTabTextPadding = 10;
// Command rows are inset this much and spaced 2 apart; tab rows 1 apart.
constexpr int kCommandInset = 6;
constexpr int kCommandSpacing = 2;
constexpr int kTabSpacing = 1;
// The page starts below the top border.
constexpr int kTopBorder = 2;

// Works on its by-value copy, so the control's own caption keeps its ampersands and only the
// measured text loses them.
CString StripMnemonics(CString strText) {
  StripAmpersands(strText);
  return strText;
}

}  // namespace

// ---- The ribbon asks

BOOL CKTRibbonBar::IsBackstageVisible() const {
  // The mode and the window are both tested because they change at different moments: Popup raises
  // the mode before the window exists, and SetTrackingMode clears it while the window still
  // stands.
  CKTRibbonBackstageView* pView =
      m_pSystemButton ? DYNAMIC_DOWNCAST(CKTRibbonBackstageView, m_pSystemButton->GetCommandBar()) : nullptr;
  return pView && pView->GetTrackingMode() != 0 && ::IsWindow(pView->GetSafeHwnd());
}

// ---- Rows

void CKTRibbonBackstageTab::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControl::Copy(pControl, bRecursive);
  // A source of another kind gives only what the base class copies. The page window is not taken
  // over here, just its minimum size.
  if (auto* pSource = DYNAMIC_DOWNCAST(CKTRibbonBackstageTab, pControl)) {
    m_nMinPageWidth = pSource->m_nMinPageWidth;
    m_nMinPageHeight = pSource->m_nMinPageHeight;
  }
}

// ---- Construction

CKTRibbonBackstageView::CKTRibbonBackstageView() {
  // Only the height of the icon-title font is replaced. Both fonts must keep one height, since
  // RecalcLayout measures the text height once, in the command font, for both kinds of row.
  LOGFONT lf{};
  GetIconTitleLogFont(&lf);
  lf.lfHeight = kCommandFontHeight;
  m_fontCommand.CreateFontIndirect(&lf);
  lf.lfHeight = kTabFontHeight;
  m_fontTab.CreateFontIndirect(&lf);
}

CKTRibbonBackstageView::~CKTRibbonBackstageView() = default;

CKTRibbonBackstageView* CKTRibbonBackstageView::CreateBackstageView(CKTCommandBars* pCommandBars) {
  CKTRibbonBackstageView* pView = new CKTRibbonBackstageView;
  pView->m_pCommandBars = pCommandBars;
  CKTRibbonBar* pRibbon = pCommandBars ? KTGetRibbonBar(pCommandBars->GetMenuBar()) : nullptr;
  // The system button is where IsBackstageVisible later looks for the view. Without a ribbon or a
  // system button the view is still returned, attached to no button.
  if (pRibbon && pRibbon->GetSystemButton()) pRibbon->GetSystemButton()->SetCommandBar(pView);
  return pView;
}

CKTRibbonBackstageCommand* CKTRibbonBackstageView::AddCommand(int nId) {
  auto* pCommand = new CKTRibbonBackstageCommand;
  m_pControls->AddControl(pCommand, nId, nullptr, -1, FALSE);
  return pCommand;
}

CKTRibbonBackstageTab* CKTRibbonBackstageView::AddTab(CWnd* pPage, int nId) {
  auto* pTab = new CKTRibbonBackstageTab;
  // A tab may have no page: GetActiveTabWindow then answers null and the layout places nothing
  // beside the column.
  pTab->SetPageWindow(pPage ? pPage->GetSafeHwnd() : nullptr);
  m_pControls->AddControl(pTab, nId, nullptr, -1, FALSE);
  return pTab;
}

BOOL CKTRibbonBackstageView::IsCommandItem(const CKTControl* pItem) {
  // Whatever is not a tab counts as a command, plain controls included; null is neither.
  return pItem && !pItem->IsKindOf(RUNTIME_CLASS(CKTRibbonBackstageTab));
}

CKTRibbonBar* CKTRibbonBackstageView::GetRibbonBar() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? KTGetRibbonBar(pCommandBars->GetMenuBar()) : nullptr;
}

CWnd* CKTRibbonBackstageView::GetSiteWindow() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  return pSite && ::IsWindow(pSite->GetSafeHwnd()) ? pSite : nullptr;
}

HWND CKTRibbonBackstageView::GetActiveTabWindow() const {
  auto* pTab = DYNAMIC_DOWNCAST(CKTRibbonBackstageTab, m_pActiveTab);
  // A page destroyed by its owner counts as no page, so callers never move or reparent a dead
  // handle.
  if (!pTab || !::IsWindow(pTab->GetPageWindow())) return nullptr;
  return pTab->GetPageWindow();
}

void CKTRibbonBackstageView::NotifyRibbonControls() {
  CKTRibbonBar* pRibbon = GetRibbonBar();
  if (!pRibbon) return;
  // The controls' handlers may run arbitrary code, so the ribbon is held, and the count is read
  // again on each pass in case one of them removes a control.
  CKTSelfReference hold(pRibbon);
  for (int i = 0; i < pRibbon->GetControlCount(); ++i)
    if (CKTControl* pControl = pRibbon->GetControl(i)) pControl->OnEnabledChanged();
}

void CKTRibbonBackstageView::OnControlsChanged() {
  CKTCommandBar::OnControlsChanged();
  // Compares addresses without touching the item, so a pointer to a control that is already gone
  // can still be tested.
  auto present = [this](CKTControl* pItem) {
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i) == pItem) return TRUE;
    return FALSE;
  };
  if (m_pHotItem && !present(m_pHotItem)) m_pHotItem = nullptr;
  if (m_pFocusedItem && !present(m_pFocusedItem)) m_pFocusedItem = nullptr;
  if (m_pActiveTab && !present(m_pActiveTab)) m_pActiveTab = nullptr;
}

// ---- Opening and closing

BOOL CKTRibbonBackstageView::SetTrackingMode(int bMode, BOOL, BOOL) {
  // Only the step between zero and nonzero counts: going from 1 to 2 changes nothing and answers
  // FALSE.
  if ((m_nTrackingMode != 0) == (bMode != 0)) return FALSE;
  CKTSelfReference hold(this);
  m_nTrackingMode = bMode;
  // Told after the mode has changed, so a control that asks IsBackstageVisible during a close
  // already hears FALSE.
  NotifyRibbonControls();
  if (!::IsWindow(m_hWnd)) return FALSE;
  // OnDestroy runs inside this call, so the frame is restored by the time it returns. A nonzero
  // mode creates no window here; Popup does that.
  if (!bMode) DestroyWindow();
  return TRUE;
}

BOOL CKTRibbonBackstageView::Popup(CKTControlPopup* pControlPopup, BOOL) {
  auto* pButton = DYNAMIC_DOWNCAST(CKTRibbonControlSystemButton, pControlPopup);
  if (!pButton) return FALSE;
  CKTSelfReference hold(this);
  // The button is held while the view is open: removing it from the ribbon
  // meanwhile leaves the view a live button to give its state back to.
  if (m_pSystemButton != pButton) {
    // Taken once per button: opening again from the same one adds no reference, which keeps the
    // single release in OnDestroy in balance.
    pButton->InternalAddRef();
    if (m_pSystemButton) m_pSystemButton->InternalRelease();
    m_pSystemButton = pButton;
  }
  CKTCommandBars::ClosePopups(GetCommandBars());
  m_nTrackingMode = 1;
  pButton->OnSetPopup(TRUE);
  m_pHotItem = nullptr;
  // OnDestroy leaves the focused row set. Without this reset, SetFocusedItem would take the
  // default row for unchanged on the next opening and not show its page.
  m_pFocusedItem = nullptr;
  if (!ShowBackstage()) {
    // A failed opening gives back the mode, the button's popup state and the reference, in that
    // order, with the button still held while it is told.
    m_nTrackingMode = 0;
    pButton->OnSetPopup(FALSE);
    m_pSystemButton = nullptr;
    pButton->InternalRelease();
    return FALSE;
  }
  NotifyRibbonControls();
  // The tab row stays in sight and no longer shows a selected tab.
  if (CKTRibbonBar* pRibbon = GetRibbonBar()) pRibbon->Redraw();
  return TRUE;
}

// On a view that is already closed this does nothing, as SetTrackingMode sees no change.
void CKTRibbonBackstageView::OnCancel() { SetTrackingMode(0); }

void CKTRibbonBackstageView::ExecuteCommand(CKTControl* pItem) {
  if (!pItem) return;
  CKTSelfReference hold(this);
  CKTSelfReference holdItem(pItem);
  // The view closes first, so the command runs with the frame's windows back in place. The two
  // holds keep view and item alive through both calls.
  SetTrackingMode(0);
  pItem->OnExecute();
}

BOOL CKTRibbonBackstageView::ShowBackstage() {
  CWnd* pSite = GetSiteWindow();
  if (!pSite) return FALSE;
  HINSTANCE hInstance = ::AfxGetInstanceHandle();
  RegisterWndClass(hInstance, kViewClass, 0);
  // Created empty and without WS_VISIBLE; RecalcLayout below gives it its size and shows it. A
  // window that still exists is used again.
  if (!::IsWindow(m_hWnd) &&
      !CreateEx(0, kViewClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pSite, 0))
    return FALSE;
  // Must come before RecalcLayout, which does nothing while the flag from an earlier OnDestroy is
  // set.
  m_bDestroying = FALSE;
  GetHookManager()->SetHook(pSite->m_hWnd, this);
  GetThreadKeyboardManager()->HookKeyboard(this);
  RecalcLayout();

  // The frame's other children give the view the whole client area.
  m_arrHiddenWindows.clear();
  for (HWND hChild = ::GetWindow(pSite->m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // The top dock bar is spared along with the view itself. Children already hidden are not
    // recorded either, or closing would show windows that were not in sight before.
    if (hChild == m_hWnd || ::GetDlgCtrlID(hChild) == kTopDockBarId) continue;
    if (!::IsWindowVisible(hChild) || !::IsWindowEnabled(hChild)) continue;
    m_arrHiddenWindows.push_back(hChild);
  }
  for (HWND hChild : m_arrHiddenWindows) ::ShowWindow(hChild, SW_HIDE);

  SetFocus();
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    // The first default row wins. A default tab also opens its page through SetFocusedItem, while
    // a default command only takes the focus.
    if (pControl->IsDefaultItem()) {
      SetFocusedItem(pControl);
      break;
    }
  }
  return TRUE;
}

void CKTRibbonBackstageView::OnDestroy() {
  CKTSelfReference hold(this);
  // Keeps the RecalcLayout at the end of SetActiveTab below from laying out a window that is going
  // away.
  m_bDestroying = TRUE;
  m_nTrackingMode = 0;
  CWnd* pSite = GetSiteWindow();
  if (pSite) GetHookManager()->RemoveHook(pSite->m_hWnd, this);
  // Only windows that are still the frame's own come back: a handle that
  // died, or now names a window elsewhere, is left alone.
  for (HWND hWnd : m_arrHiddenWindows)
    if (pSite && ::IsWindow(hWnd) && ::GetParent(hWnd) == pSite->m_hWnd) ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
  m_arrHiddenWindows.clear();
  // The page's window still exists at this point and moves back to the frame, hidden. Left as a
  // child, it would be destroyed with the view and be gone at the next opening.
  SetActiveTab(nullptr);
  m_pHotItem = nullptr;
  if (CKTRibbonControlSystemButton* pButton = m_pSystemButton) {
    CKTSelfReference holdButton(pButton);
    pButton->OnSetPopup(FALSE);
    if (CKTCommandBar* pParent = pButton->GetParent()) pParent->Redraw();
    if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->RecalcFrameLayout(FALSE);
  }
  GetThreadKeyboardManager()->UnhookKeyboard(this);
  // Read again because the calls above may have changed it, and cleared before the release so that
  // the reference cannot be given back twice.
  if (CKTRibbonControlSystemButton* pButton = m_pSystemButton) {
    m_pSystemButton = nullptr;
    pButton->InternalRelease();
  }
  CWnd::OnDestroy();
}

// ---- Layout

void CKTRibbonBackstageView::RecalcLayout() {
  CWnd* pSite = GetSiteWindow();
  if (!::IsWindow(m_hWnd) || m_bDestroying || !pSite) return;
  int nOffset = 0;
  CKTRibbonBar* pRibbon = GetRibbonBar();
  // With tabs of 24, a caption of 30 and a border of 8 the view starts at 24 + 30 + 8 + 1 = 63,
  // and a client area 600 high leaves it 537. With the ribbon hidden it takes the whole area.
  if (pRibbon && ::IsWindow(pRibbon->GetSafeHwnd()) && pRibbon->IsWindowVisible())
    nOffset = pRibbon->GetTabsHeight() + pRibbon->GetCaptionHeight() + pRibbon->GetFrameBorderTop() + 1;
  CRect rcView;
  pSite->GetClientRect(&rcView);
  rcView.top += nOffset;
  SetWindowPos(&wndTop, rcView.left, rcView.top, rcView.Width(), rcView.Height(), SWP_SHOWWINDOW);

  // The left column: as wide as the widest row, at least 132.
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(&m_fontCommand);
  m_nMenuWidth = kMinMenuWidth;
  const int nTextHeight = dc.GetTextExtent("X", 1).cy;
  const int nCommandHeight = std::max(kCommandRowHeight, nTextHeight + kCommandTextPadding);
  const int nTabHeight = std::max(kTabRowHeight, nTextHeight + kTabTextPadding);
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    dc.SelectObject(IsCommandItem(pControl) ? &m_fontCommand : &m_fontTab);
    const CString strCaption = StripMnemonics(pControl->GetCaption());
    const int nText = dc.GetTextExtent(strCaption, strCaption.GetLength()).cx;
    CKTImageManagerIcon* pIcon = pControl->GetImage(kIconSize);
    const int nWidth = pIcon ? nText + kRowIconMargin + pIcon->GetWidth() : nText + kRowTextMargin;
    m_nMenuWidth = std::max(m_nMenuWidth, nWidth);
  }
  dc.SelectObject(pOldFont);

  int y = kFirstRowTop;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (IsCommandItem(pControl)) {
      pControl->SetRect(CRect(kCommandInset, y, m_nMenuWidth - kCommandInset, y + nCommandHeight));
      y += nCommandHeight + kCommandSpacing;
    } else {
      pControl->SetRect(CRect(0, y, m_nMenuWidth, y + nTabHeight));
      y += nTabHeight + kTabSpacing;
    }
  }

  // The page fills the rest unless its minimum size is larger.
  if (HWND hPage = GetActiveTabWindow()) {
    // The cast holds because GetActiveTabWindow answers a handle only when the active item is a
    // tab.
    auto* pTab = static_cast<CKTRibbonBackstageTab*>(m_pActiveTab);
    // In a view 600 wide with a column of 132, a minimum of 300 gives max(600, 432) - 132 = 468. A
    // minimum of 500 gives 632 - 132 = 500, so the page runs 32 pixels past the edge and is
    // clipped.
    const int cx = std::max(rcView.Width(), m_nMenuWidth + pTab->GetMinimumPageWidth()) - m_nMenuWidth;
    const int cy = std::max(rcView.Height(), pTab->GetMinimumPageHeight() + kTopBorder) - kTopBorder;
    ::SetWindowPos(hPage, nullptr, m_nMenuWidth, kTopBorder, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  Invalidate();
}

// ---- Tabs and the focused row

void CKTRibbonBackstageView::SetActiveTab(CKTControl* pTab) {
  // Read before the field changes, as the old page can only be found through the old tab. Two tabs
  // sharing one page leave it where it is.
  const HWND hOldPage = GetActiveTabWindow();
  m_pActiveTab = pTab;
  const HWND hNewPage = GetActiveTabWindow();
  if (hNewPage && hNewPage != hOldPage && ::IsWindow(m_hWnd)) {
    // The page becomes a child of the view, taking part in its dialog keys.
    const LONG_PTR lStyle = ::GetWindowLongPtrA(hNewPage, GWL_STYLE);
    ::SetWindowLongPtrA(hNewPage, GWL_STYLE, (lStyle & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    // Lets the dialog manager step into the page's own controls when Tab moves the focus.
    const LONG_PTR lExStyle = ::GetWindowLongPtrA(hNewPage, GWL_EXSTYLE);
    ::SetWindowLongPtrA(hNewPage, GWL_EXSTYLE, lExStyle | WS_EX_CONTROLPARENT);
    ::SetParent(hNewPage, m_hWnd);
  }
  if (hOldPage && hOldPage != hNewPage) {
    ::ShowWindow(hOldPage, SW_HIDE);
    if (CWnd* pSite = GetSiteWindow()) ::SetParent(hOldPage, pSite->m_hWnd);
  }
  // This also makes the new page visible: until its placement here it has only been reparented.
  RecalcLayout();
}

void CKTRibbonBackstageView::SetFocusedItem(CKTControl* pItem) {
  if (pItem == m_pFocusedItem) return;
  m_pFocusedItem = pItem;
  // Moving to a command row leaves the last tab active and its page in sight.
  if (pItem && !IsCommandItem(pItem)) SetActiveTab(pItem);
  if (::IsWindow(m_hWnd)) Invalidate();
}

CKTControl* CKTRibbonBackstageView::HitTestItem(CPoint point) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    // Uses the rectangles of the last layout, in the view's client coordinates. The gaps between
    // rows and the inset beside commands hit nothing.
    if (pControl->GetRect().PtInRect(point)) return pControl;
  }
  return nullptr;
}

// ---- The frame's and the keyboard's messages

int CKTRibbonBackstageView::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) {
  switch (nMessage) {
    case WM_WINDOWPOSCHANGED:
      // The view follows the frame's size, since its own rectangle is computed from the frame's
      // client area.
      if (hWnd) RecalcLayout();
      return 0;
    case WM_CLOSE:
      OnCancel();
      return 0;
    case WM_ACTIVATEAPP:
      if (::IsWindow(m_hWnd)) SetFocus();
      return 0;
    case WM_KEYDOWN: {
      CWnd* pSite = GetSiteWindow();
      // While the frame is disabled, as under a modal dialog, Escape does not close the view and
      // is answered like the other keys.
      if (wParam == VK_ESCAPE && pSite && pSite->IsWindowEnabled()) {
        OnCancel();
        return 1;
      }
      return 2;
    }
    case WM_KEYUP:
      return 2;
    default:
      return 0;
  }
}
