// The custom control: hosting, placing and showing its window, its size and
// button fallback, listening to the window's mouse moves, saving and
// copying.
#include "toolkit/commandbars/control_custom.h"

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"

// Keeps an existing window in step with a command-bar control. SetControl records the handle,
// hooks the window and measures it; SetRect later joins the window to the bar and moves it.
// Changes of hide flags, docking direction, action or membership go through
// UpdateControlVisibility, which acts only once the window is a child of the control's bar.
// Measuring goes by m_bWindowShown, while drawing and clicking go by whether the window is really
// visible.
KT_IMPLEMENT_SERIAL(CKTControlCustom, CKTControlButton)

namespace {
// The saved form gained the dialog id with schema 6.
constexpr UINT kSchemaControlId = 5;
// The hidden hide flag of vertically docked bars.
constexpr DWORD kHideVertical = 0x04;
// With these flags SetWindowPos ignores the zero position and size and changes visibility alone.
constexpr UINT kShowFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
}  // namespace

// The type stays the button's: where the window is not shown the control
// is measured and drawn as a button.
CKTControlCustom::CKTControlCustom() {
  // CustomizeStartDrag still selects a control with this flag as the drag control, but returns
  // before the drag tracker runs.
  m_dwFlags = KT_CONTROLFLAG_NO_MOVABLE;
  EnableAutomation();
}

// The hook manager was given this object as listener, so the registration must end before the
// object does.
CKTControlCustom::~CKTControlCustom() { GetHookManager()->RemoveAll(this); }

CKTControlCustom* CKTControlCustom::CreateControlCustom(CWnd* pWnd) {
  CKTControlCustom* pControl = new CKTControlCustom;
  pControl->SetControl(pWnd);
  // Without a window the id stays 0, which DoPropExchange takes as nothing to look up.
  if (pWnd && pWnd->GetSafeHwnd()) pControl->m_nControlId = pWnd->GetDlgCtrlID();
  return pControl;
}

// GetDlgItem sees direct children only, so a window that SetRect has already moved into a bar is
// found by the second pass, not under the site. FromHandle may return a temporary object: take its
// handle at once rather than keep the pointer.
CWnd* CKTControlCustom::FindDialogItem(CKTCommandBars* pCommandBars, int nId) {
  if (!pCommandBars) return nullptr;
  if (CWnd* pSite = pCommandBars->GetSite()) {
    if (pSite->GetSafeHwnd())
      if (HWND hWnd = ::GetDlgItem(pSite->m_hWnd, nId)) return CWnd::FromHandle(hWnd);
  }
  for (int i = 0; i < pCommandBars->GetCount(); ++i) {
    CKTCommandBar* pBar = pCommandBars->GetAt(i);
    if (pBar && pBar->GetSafeHwnd())
      if (HWND hWnd = ::GetDlgItem(pBar->m_hWnd, nId)) return CWnd::FromHandle(hWnd);
  }
  return nullptr;
}

void CKTControlCustom::SetControl(CWnd* pWnd) {
  GetHookManager()->RemoveAll(this);
  m_hwndControl = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  // Clearing the window leaves the stored size and id as they were; GetSize then measures a button
  // because the handle is null.
  if (!m_hwndControl) return;
  GetHookManager()->SetHook(m_hwndControl, this);
  CRect rc;
  ::GetWindowRect(m_hwndControl, &rc);
  m_szControl = rc.Size();
}

// ---- Placement and visibility

BOOL CKTControlCustom::IsHostedWindowVisible() const {
  return m_hwndControl && ::IsWindow(m_hwndControl) && ::IsWindowVisible(m_hwndControl);
}

void CKTControlCustom::UpdateControlVisibility() {
  if (m_pControls && m_pControls->IsOriginalControls()) return;
  if (!m_pParent || !m_hwndControl || !::IsWindow(m_hwndControl)) return;
  // Copies share the handle, so a control whose bar does not hold the window must not show or hide
  // it. Before the first placement this also leaves the window untouched.
  if (::GetParent(m_hwndControl) != m_pParent->GetSafeHwnd()) return;
  const BOOL bShow = m_bWindowShown && IsVisible() && m_pParent->GetSafeHwnd();
  ::SetWindowPos(m_hwndControl, nullptr, 0, 0, 0, 0, kShowFlags | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTControlCustom::SetRect(CRect rcControl) {
  // An unchanged rectangle is not enough to skip the work: a window set after the last placement
  // still has to be joined to the bar.
  const BOOL bJoined = !m_hwndControl || (m_pParent && ::GetParent(m_hwndControl) == m_pParent->GetSafeHwnd());
  if (rcControl == m_rcControl && bJoined) return;
  // Stored before the window checks, so the button fallback has its rectangle even without a
  // window.
  m_rcControl = rcControl;
  if (!m_hwndControl || !::IsWindow(m_hwndControl)) return;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return;
  if (::GetParent(m_hwndControl) != m_pParent->m_hWnd) {
    // A popup window becomes a child of the bar.
    const LONG nStyle = ::GetWindowLong(m_hwndControl, GWL_STYLE);
    ::SetWindowLong(m_hwndControl, GWL_STYLE, (nStyle & ~WS_POPUP) | WS_CHILD);
    ::SetParent(m_hwndControl, m_pParent->m_hWnd);
  }
  // This undoes the borders GetSize added. A 100x22 window with borders 2, 1, 2, 1 asks for
  // 104x24; placed at (10, 0) it gets (12, 1) to (112, 23), again 100x22.
  CRect rcWindow = rcControl;
  rcWindow.DeflateRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
  ::MoveWindow(m_hwndControl, rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(), TRUE);
  // Must follow SetParent, since the parent test in UpdateControlVisibility fails until then.
  UpdateControlVisibility();
}

void CKTControlCustom::SetHideFlags(DWORD dwFlags) {
  // OnCalcDynamicSize calls this at each measuring; without the test, each would request another
  // layout.
  if (dwFlags == m_dwHideFlags) return;
  m_dwHideFlags = dwFlags;
  UpdateControlVisibility();
  DelayLayout();
}

void CKTControlCustom::OnCalcDynamicSize(DWORD dwMode) {
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  switch (m_nVerticalOptions) {
    case ktCustomVerticalHide:
      // Only the one bit changes: flags 0x01 become 0x05 when vertical and return to 0x01 when
      // horizontal.
      SetHideFlags(bVertical ? (m_dwHideFlags | kHideVertical) : (m_dwHideFlags & ~kHideVertical));
      break;
    case ktCustomVerticalButton:
      m_bWindowShown = !bVertical;
      UpdateControlVisibility();
      break;
    // Loading does not limit the option, so any value besides 0 and 2 behaves like
    // ktCustomVerticalKeep.
    default:
      break;
  }
}

void CKTControlCustom::OnActionChanged(int nProperty) {
  CKTControlButton::OnActionChanged(nProperty);
  if (nProperty == ktActionVisible && m_hwndControl) UpdateControlVisibility();
}

void CKTControlCustom::OnRemoved() {
  m_bWindowShown = FALSE;
  // Runs before the base class handles the removal, because hiding needs m_pParent. The window
  // remains a child of the bar.
  UpdateControlVisibility();
  CKTControlButton::OnRemoved();
}

void CKTControlCustom::OnEnabledChanged() {
  // The window takes its own input, so the control's state has to be passed on to it.
  if (m_hwndControl && ::IsWindow(m_hwndControl)) ::EnableWindow(m_hwndControl, GetEnabled() ? TRUE : FALSE);
}

// ---- Size, drawing and clicks: the window's, or a button's

CSize CKTControlCustom::GetSize(CDC* pDC) {
  // Asks the flag, not real visibility: at the first layout the window may still be hidden, and
  // SetRect shows it only after the size is known.
  if (m_hwndControl && m_bWindowShown)
    return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
                 m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
  return CKTControlButton::GetSize(pDC);
}

void CKTControlCustom::Draw(CDC* pDC) {
  if (!IsHostedWindowVisible()) CKTControlButton::Draw(pDC);
}

void CKTControlCustom::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!IsHostedWindowVisible()) CKTControlButton::OnClick(bKeyboard, pt);
}

BOOL CKTControlCustom::IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint, DROPEFFECT* pDropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktBarTypePopup) return TRUE;
  if (pDropEffect) *pDropEffect = DROPEFFECT_NONE;
  return FALSE;
}

int CKTControlCustom::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
  if (nMessage != WM_MOUSEMOVE || !m_pParent || !m_pParent->GetSafeHwnd()) return 0;
  // Coordinates are signed, as the mouse can be left of or above a window that has capture: 0xFFFB
  // must read as -5, not 65531. For a window at (12, 1) in the bar, (-5, 3) becomes (7, 4).
  POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::MapWindowPoints(hWnd, m_pParent->m_hWnd, &pt, 1);
  m_pParent->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(pt.x, pt.y));
  return 0;
}

// ---- Saving and copying

void CKTControlCustom::DoPropExchange(CKTPropExchange* pPX) {
  CKTControlButton::DoPropExchange(pPX);
  // Values pass through locals, so saving never writes to the members and loading can bound the
  // lengths first.
  RECT rcBorders = m_rcBorders;
  PX_Rect(pPX, "Borders", rcBorders, 0, 0, 0, 0);
  SIZE szControl = m_szControl;
  PX_Size(pPX, "ControlSize", szControl, SIZE{0, 0});
  LONG nVertical = m_nVerticalOptions;
  PX_Long(pPX, "VerticalOptions", nVertical, 0);
  LONG nControlId = m_nControlId;
  // With an older schema the local keeps the id the control already had, and the lookup below uses
  // that.
  if (pPX->GetSchema() > kSchemaControlId) PX_Long(pPX, "ControlId", nControlId, 0);
  if (!pPX->IsLoading()) return;
  m_rcBorders = CRect(KTBoundStoredLength(rcBorders.left), KTBoundStoredLength(rcBorders.top),
                      KTBoundStoredLength(rcBorders.right), KTBoundStoredLength(rcBorders.bottom));
  m_szControl = CSize(KTBoundStoredLength(szControl.cx), KTBoundStoredLength(szControl.cy));
  m_nVerticalOptions = nVertical;
  m_nControlId = nControlId;
  // The window is found again by its id; the loaded control does not
  // listen to it.
  if (m_nControlId != 0)
    if (CWnd* pWnd = FindDialogItem(GetCommandBars(), m_nControlId)) m_hwndControl = pWnd->m_hWnd;
}

void CKTControlCustom::Copy(CKTControl* pControl, BOOL bRecursive) {
  // A source of another kind, or the control itself, skips this block and reaches only the base
  // class copy.
  if (pControl && pControl != this && pControl->IsKindOf(RUNTIME_CLASS(CKTControlCustom))) {
    const CKTControlCustom* pSource = static_cast<CKTControlCustom*>(pControl);
    m_rcBorders = pSource->m_rcBorders;
    m_bWindowShown = pSource->m_bWindowShown;
    m_szControl = pSource->m_szControl;
    m_nVerticalOptions = pSource->m_nVerticalOptions;
    // Both controls now name one window; if they sit in different bars, the one placed last takes
    // it into its bar.
    m_hwndControl = pSource->m_hwndControl;
    m_nControlId = pSource->m_nControlId;
  }
  CKTControlButton::Copy(pControl, bRecursive);
}
