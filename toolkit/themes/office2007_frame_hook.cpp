// The frame hook: construction, attaching and detaching, the region, the
// caption-button layout and tracking, the system-style repair and the
// process-wide window-event hook.
#include "toolkit/themes/office2007_frame_hook.h"

#include "platform/shell/shellapi.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook_internal.h"
#include "toolkit/themes/paint_manager.h"

// Lets a paint manager draw a window's caption and border, or extends the DWM frame into the
// client area when composition is on. The EnableOffice2007Frame overloads record the window, hook
// it and choose between those two paths; DetachFrame restores the system's frame.
// UpdateFrameRegion derives the border width on which the caption height and the button layout
// build, so it has to run before them. Button tracking runs its own message loop and ends in a
// WM_SYSCOMMAND. One window-event hook, counted across the attached objects, starts a repair timer
// when a self-drawn frame is reordered.
BOOL CKTOffice2007FrameHook::s_bAllowComposition = TRUE;
// IsTaskbarAutoHidden calls through this pointer, so the shell query can be replaced without
// touching the caller.
UINT_PTR (*CKTOffice2007FrameHook::s_pfnAppBarMessage)(DWORD, PAPPBARDATA) = &::SHAppBarMessage;

namespace {

// "WM_GETFRAMEHOOK", registered by the first hook and kept.
UINT g_nFrameHookMessage = 0;

// The window-event hook that every frame hook of the process shares.
struct FrameWinEventHook {
  typedef HWINEVENTHOOK(WINAPI* SetFn)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD);
  typedef BOOL(WINAPI* UnhookFn)(HWINEVENTHOOK);
  // Stays null when the functions were not found or the hook could not be set; Release tests it
  // before unhooking.
  HWINEVENTHOOK hHook = nullptr;
  SetFn pfnSet = nullptr;
  UnhookFn pfnUnhook = nullptr;
  // Counts users even if setting the hook failed, so each Install needs exactly one Release.
  int nUsers = 0;

  void Install();
  void Release();
};

FrameWinEventHook g_winEventHook;

// Runs out of context, from the message loop of the thread that set the hook, and so some time
// after the reorder itself. The Lookup test drops windows that have no hook before any message is
// sent to them.
void CALLBACK FrameHookWinEventProc(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG, DWORD, DWORD) {
  if (dwEvent != EVENT_OBJECT_REORDER || idObject != OBJID_WINDOW || !GetHookManager()->Lookup(hWnd)) return;
  // The window's hook answers the registered message with its own address. Where nothing handles
  // it, DefWindowProc returns 0, hence the null test below.
  auto* pHook = reinterpret_cast<CKTOffice2007FrameHook*>(
      ::SendMessage(hWnd, CKTOffice2007FrameHook::GetFrameHookMessage(), 0, 0));
  // Setting a timer with the same window and ID restarts it, so a burst of reorder events shares
  // one delay instead of queuing a repair for each.
  if (pHook && !pHook->IsCompositionFrame() && (::GetWindowLong(hWnd, GWL_STYLE) & kKTSystemFrameStyles))
    ::SetTimer(hWnd, KT_FRAME_HOOK_REPAIR_TIMER, kKTRepairDelay, nullptr);
}

// Only the first user sets the hook; later ones just raise the count. A failed attempt is
// therefore not repeated until the count has gone back to zero.
void FrameWinEventHook::Install() {
  if (nUsers > 0) {
    ++nUsers;
    return;
  }
  if (HMODULE hUser = ::GetModuleHandleA("USER32")) {
    pfnSet = reinterpret_cast<SetFn>(reinterpret_cast<void*>(::GetProcAddress(hUser, "SetWinEventHook")));
    pfnUnhook = reinterpret_cast<UnhookFn>(reinterpret_cast<void*>(::GetProcAddress(hUser, "UnhookWinEvent")));
    // The process ID with thread 0 covers every thread of this process and no other process. An
    // out-of-context callback needs no module handle.
    if (pfnSet && pfnUnhook)
      hHook = pfnSet(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, &FrameHookWinEventProc,
                     ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ++nUsers;
}

// The last user removes the hook. Clearing the handle lets a later Install start afresh.
void FrameWinEventHook::Release() {
  --nUsers;
  if (nUsers <= 0 && hHook) {
    if (pfnUnhook && ::GetModuleHandleA("USER32")) pfnUnhook(hHook);
    hHook = nullptr;
  }
}

}  // namespace

// ---- Caption buttons

CKTOffice2007FrameHook::CControlCaptionButton::~CControlCaptionButton() = default;

// Buttons keep no hot state of their own; being hot means being the one the frame hook points to.
int CKTOffice2007FrameHook::CControlCaptionButton::GetSelected() const { return m_pHook->GetHotButton() == this; }

// While the mouse is dragged off a held button, TrackCaptionButton clears the pressed flag but
// leaves the button hot, so it is drawn raised until the mouse returns.
int CKTOffice2007FrameHook::CControlCaptionButton::GetPressed() const {
  return m_pHook->GetHotButton() == this && m_pHook->IsPressed();
}

// ---- Construction

CKTOffice2007FrameHook::CKTOffice2007FrameHook()
    : m_nUpdateStateMessage(::RegisterWindowMessage("WM_SKINFRAMEWORK_UPDATESTATE")),
      m_nQueryStateMessage(::RegisterWindowMessage("WM_SKINFRAMEWORK_QUERYSTATE")),
      m_notifySink(this) {
  // Kept in a global because the window-event callback needs the message without having an object
  // at hand.
  if (g_nFrameHookMessage == 0) g_nFrameHookMessage = ::RegisterWindowMessage("WM_GETFRAMEHOOK");
  m_pCaptionButtons = new CKTOriginalControls;
  // The order is the layout order: RepositionCaptionButtons fills from the right edge inwards, so
  // the close button ends up rightmost.
  AddCaptionButton(SC_CLOSE, HTCLOSE);
  AddCaptionButton(SC_MAXIMIZE, HTMAXBUTTON);
  AddCaptionButton(SC_RESTORE, HTMAXBUTTON);
  AddCaptionButton(SC_MINIMIZE, HTMINBUTTON);
  m_notifySink.Advise(GetResourceImages()->GetConnection(), KT_EVENT_RESOURCE_IMAGES_CHANGED,
                      &CKTOffice2007FrameHook::OnImagesChanged);
}

CKTOffice2007FrameHook::~CKTOffice2007FrameHook() {
  m_pCaptionButtons->InternalRelease();
  m_pCaptionButtons = nullptr;
  m_pHotButton = nullptr;
  if (m_bAttached) EnableOffice2007Frame(static_cast<CKTCommandBars*>(nullptr));
  m_notifySink.UnadviseAll();
}

// The control's ID holds the system command that a click sends, and its help ID holds the hit-test
// code.
void CKTOffice2007FrameHook::AddCaptionButton(int nId, int nHitCode) {
  CControlCaptionButton* pButton = new CControlCaptionButton(this);
  pButton->SetID(nId);
  pButton->SetHelpId(nHitCode);
  m_pCaptionButtons->Append(pButton);
}

UINT CKTOffice2007FrameHook::GetFrameHookMessage() { return g_nFrameHookMessage; }
int CKTOffice2007FrameHook::GetWinEventHookUsers() { return g_winEventHook.nUsers; }
HWINEVENTHOOK CKTOffice2007FrameHook::GetWinEventHookHandle() { return g_winEventHook.hHook; }

DWORD CKTOffice2007FrameHook::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWndFrame, GWL_STYLE)); }
DWORD CKTOffice2007FrameHook::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLong(m_hWndFrame, GWL_EXSTYLE));
}

// ---- Attaching and detaching

void CKTOffice2007FrameHook::ComputeCompositionFrame() {
  // Reads the window's style, so m_hWndFrame has to be set first. Child windows take the
  // self-drawn path even when composition is on.
  m_bCompositionFrame =
      s_bAllowComposition && !(GetStyle() & WS_CHILD) && CKTWinDwmWrapper::IsCompositionEnabled();
}

// Size, position and order stay as they are; SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE
// all the same.
void CKTOffice2007FrameHook::FrameChanged() {
  ::SetWindowPos(m_hWndFrame, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Non-null attaches, null detaches, and a call that would not change the state returns at once.
// Moving to other command bars therefore takes a null call first.
void CKTOffice2007FrameHook::EnableOffice2007Frame(CKTCommandBars* pCommandBars) {
  const BOOL bEnable = pCommandBars != nullptr;
  if (bEnable == m_bAttached) return;
  m_pCommandBars = pCommandBars;
  m_pRibbonBar = nullptr;
  m_pOwnPaintManager = nullptr;
  if (pCommandBars) {
    // The ribbon bar is the command bars' menu bar when it is one.
    m_pRibbonBar = KTGetRibbonBar(pCommandBars->GetMenuBar());
    CWnd* pSite = pCommandBars->GetSite();
    m_hWndFrame = pSite ? pSite->GetSafeHwnd() : nullptr;
  }
  m_bActive = TRUE;
  m_szCached = CSize(0, 0);
  m_pHotButton = nullptr;
  m_bRecalcPending = FALSE;
  m_bPressed = FALSE;
  m_bAttached = bEnable;
  if (!pCommandBars) {
    DetachFrame();
    return;
  }
  // Hooked before the messages below go out, so that this object sees them, including the
  // WM_NCCALCSIZE raised by FrameChanged.
  GetHookManager()->SetHook(m_hWndFrame, this);
  ::SendMessage(m_hWndFrame, m_nUpdateStateMessage, 0, 0);
  ComputeCompositionFrame();
  if (m_bCompositionFrame)
    ::SetWindowRgn(m_hWndFrame, nullptr, TRUE);
  else
    StripSystemFrameStyle();
  UpdateFrameRegion();
  FrameChanged();
  UpdateWinEventHook();
}

// Serves a window without command bars: GetPaintManager falls back on the manager given here, and
// with no ribbon the frame draws its own caption. A null argument is ignored and does not detach.
void CKTOffice2007FrameHook::EnableOffice2007Frame(CWnd* pSite, CKTPaintManager* pPaintManager) {
  if (!pSite || !pPaintManager) return;
  m_pOwnPaintManager = pPaintManager;
  m_pCommandBars = nullptr;
  m_pRibbonBar = nullptr;
  m_hWndFrame = pSite->GetSafeHwnd();
  m_bActive = TRUE;
  m_szCached = CSize(0, 0);
  m_pHotButton = nullptr;
  m_bRecalcPending = FALSE;
  m_bPressed = FALSE;
  m_bAttached = TRUE;
  ComputeCompositionFrame();
  GetHookManager()->SetHook(m_hWndFrame, this);
  ::SendMessage(m_hWndFrame, m_nUpdateStateMessage, 0, 0);
  if (!m_bCompositionFrame) StripSystemFrameStyle();
  FrameChanged();
  UpdateWinEventHook();
}

// Clears the state first, so code reached by the messages below finds the object detached. The
// window handle and the composition flag must survive until those calls are done.
void CKTOffice2007FrameHook::DetachFrame() {
  m_pCommandBars = nullptr;
  m_pRibbonBar = nullptr;
  m_pOwnPaintManager = nullptr;
  m_pHotButton = nullptr;
  m_bRecalcPending = FALSE;
  m_bPressed = FALSE;
  m_bAttached = FALSE;
  GetHookManager()->RemoveAll(this);
  if (m_hWndFrame) {
    // Zero margins take back the area that UpdateFrameRegion extended into the client area.
    if (m_bCompositionFrame) CKTWinDwmWrapper::ExtendFrameIntoClientArea(m_hWndFrame, 0, 0, 0, 0);
    ::SendMessage(m_hWndFrame, m_nUpdateStateMessage, 0, 0);
    ::SetWindowRgn(m_hWndFrame, nullptr, TRUE);
    FrameChanged();
  }
  // Has to be null before UpdateWinEventHook runs, since that is what makes it give up this
  // object's share of the hook.
  m_hWndFrame = nullptr;
  m_bCompositionFrame = FALSE;
  UpdateWinEventHook();
}

// m_bWinEventUser remembers whether this object is already counted, so repeated calls neither add
// nor drop a second share.
void CKTOffice2007FrameHook::UpdateWinEventHook() {
  if (m_hWndFrame && !m_bWinEventUser) {
    g_winEventHook.Install();
    m_bWinEventUser = TRUE;
  } else if (!m_hWndFrame && m_bWinEventUser) {
    g_winEventHook.Release();
    m_bWinEventUser = FALSE;
  }
}

// ---- State the painters read

CKTPaintManager* CKTOffice2007FrameHook::GetPaintManager() const {
  // Asked anew on each call, so a paint manager exchanged on the command bars takes effect without
  // attaching again.
  if (m_pCommandBars) return m_pCommandBars->GetPaintManager();
  return m_pOwnPaintManager;
}

CKTFramePaintManager* CKTOffice2007FrameHook::GetFramePaintManager() const {
  CKTPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetFramePaintManager() : nullptr;
}

BOOL CKTOffice2007FrameHook::IsFrameDrawingCaption() const {
  // A visible, shown ribbon bar at the top draws the caption, unless the
  // window is a minimized child.
  if (!m_pRibbonBar || !m_pRibbonBar->IsVisible() || !m_pRibbonBar->IsRibbonShown() ||
      m_pRibbonBar->GetPosition() != ktBarTop)
    return TRUE;
  // Both bits must be set: a minimized top-level window still leaves the caption to the ribbon.
  return (GetStyle() & (WS_CHILD | WS_MINIMIZE)) == (WS_CHILD | WS_MINIMIZE);
}

// Measured from the window's top edge, so the border is included: a caption of 30 with a border of
// 8 gives 38.
int CKTOffice2007FrameHook::GetCaptionHeight() const {
  if (m_pRibbonBar && !IsFrameDrawingCaption()) return m_pRibbonBar->GetCaptionHeight() + m_nBorderWidth;
  CKTFramePaintManager* pFrame = GetFramePaintManager();
  return (pFrame ? pFrame->GetCaptionHeight() : 0) + m_nBorderWidth;
}

// Tests the status bar's own WS_VISIBLE bit, so it counts even while the frame itself is hidden.
// On FALSE, *pHeight is left untouched.
BOOL CKTOffice2007FrameHook::HasStatusBar(int* pHeight) const {
  CKTFramePaintManager* pFrame = GetFramePaintManager();
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (!pFrame || !pFrame->m_bStatusBarInFrame || !m_hWndFrame) return FALSE;
  HWND hStatusBar = ::GetDlgItem(m_hWndFrame, kKTStatusBarId);
  if (!hStatusBar || !(::GetWindowLong(hStatusBar, GWL_STYLE) & WS_VISIBLE)) return FALSE;
  if (!pPaintManager || !pPaintManager->m_bStatusBarVisualStyles) return FALSE;
  if (pHeight) {
    CRect rc;
    ::GetWindowRect(hStatusBar, &rc);
    *pHeight = rc.Height();
  }
  return TRUE;
}

BOOL CKTOffice2007FrameHook::IsMDIMaximized() const {
  return (GetStyle() & WS_MAXIMIZE) && (GetExStyle() & WS_EX_MDICHILD);
}

void CKTOffice2007FrameHook::DrawRibbonCaption(CDC* pDC) {
  if (!m_pRibbonBar || !pDC) return;
  CKTRibbonPaintManager* pPainter = m_pRibbonBar->GetRibbonPaintManager();
  if (!pPainter) return;
  // The band is laid out in the ribbon's client coordinates and runs out
  // over the frame's border; the frame's DC starts at the window's corner.
  CPoint ptRibbon(0, 0);
  // With the window at (100, 50) and the ribbon's client origin at screen (108, 58), the offset is
  // (8, 8).
  if (m_pRibbonBar->GetSafeHwnd() && m_hWndFrame) {
    CRect rcWindow;
    ::GetWindowRect(m_hWndFrame, &rcWindow);
    ::ClientToScreen(m_pRibbonBar->GetSafeHwnd(), &ptRibbon);
    ptRibbon -= rcWindow.TopLeft();
  }
  const CPoint ptOldOrg = pDC->OffsetViewportOrg(ptRibbon.x, ptRibbon.y);
  pPainter->DrawFrameCaptionBar(pDC, m_pRibbonBar, m_bActive);
  // DrawFrameEdges below works from the window's corner again, so the origin must be put back
  // before it.
  pDC->SetViewportOrg(ptOldOrg);
  // Then the lines a flat frame keeps beside the ribbon's tab row.
  pPainter->DrawFrameEdges(pDC, m_pRibbonBar);
}

void CKTOffice2007FrameHook::RedrawRibbonBar() {
  if (!m_pRibbonBar || !m_pRibbonBar->GetSafeHwnd()) return;
  m_pRibbonBar->Redraw(nullptr, TRUE);
  m_pRibbonBar->UpdateWindow();
}

// A disabled button counts as no hit, so callers get null for it just as for empty caption space.
CKTControl* CKTOffice2007FrameHook::HitTestCaptionButton(int x, int y) const {
  CKTControl* pButton = m_pCaptionButtons->HitTest(CPoint(x, y));
  return pButton && pButton->GetEnabled() ? pButton : nullptr;
}

// ABM_GETSTATE returns a set of flags, so the auto-hide bit is masked out rather than compared.
BOOL CKTOffice2007FrameHook::IsTaskbarAutoHidden() {
  APPBARDATA abd{};
  abd.cbSize = kKTAppBarDataSize;
  return (s_pfnAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE) != 0;
}

// ---- Frame operations

void CKTOffice2007FrameHook::RedrawFrame() {
  // DWM draws a composed frame, so painting over it here is skipped.
  if (m_bCompositionFrame || !m_hWndFrame) return;
  CKTFramePaintManager* pFrame = GetFramePaintManager();
  if (!pFrame) return;
  CWindowDC dc(CWnd::FromHandle(m_hWndFrame));
  pFrame->DrawFrame(&dc, this);
}

// Zeroing the cached size makes the next UpdateFrameRegion rebuild the region even if the size is
// unchanged and the call is not forced.
void CKTOffice2007FrameHook::RecalcFrameLayout() {
  m_szCached = CSize(0, 0);
  m_bRecalcPending = FALSE;
  FrameChanged();
  CWnd* pWnd = CWnd::FromHandle(m_hWndFrame);
  if (pWnd && pWnd->IsFrameWnd()) {
    static_cast<CFrameWnd*>(pWnd)->RecalcLayout(FALSE);
  } else {
    // A window that is no MFC frame has no RecalcLayout, so it is sent a WM_SIZE with its current
    // client size to lay out its children.
    CRect rc;
    ::GetClientRect(m_hWndFrame, &rc);
    ::SendMessage(m_hWndFrame, WM_SIZE, 0, MAKELONG(rc.Width(), rc.Height()));
  }
  RedrawRibbonBar();
}

// The message is posted, so the caller carries on before any layout happens; RecalcFrameLayout
// clears the flag.
void CKTOffice2007FrameHook::DelayRecalcFrame() {
  m_bRecalcPending = TRUE;
  ::PostMessage(m_hWndFrame, WM_IDLEUPDATECMDUI, 0, 0);
}

void CKTOffice2007FrameHook::UpdateFrameRegion() {
  if (!::IsWindow(m_hWndFrame)) return;
  CRect rc;
  ::GetWindowRect(m_hWndFrame, &rc);
  // Forced, because the style or the composition state can change the region while the size stays
  // the same.
  UpdateFrameRegion(rc.Width(), rc.Height(), TRUE);
}

void CKTOffice2007FrameHook::UpdateFrameRegion(int cx, int cy, BOOL bForce) {
  // SetWindowRgn sends position messages to the window before it returns, which can lead back
  // here; the flag stops that recursion.
  if (m_bRegionBusy) return;
  m_bRegionBusy = TRUE;
  if (cx != m_szCached.cx || cy != m_szCached.cy || bForce) {
    const DWORD dwStyle = GetStyle();
    CRect rc(0, 0, cx, cy);
    ::AdjustWindowRectEx(&rc, dwStyle, FALSE, GetExStyle());
    // The rectangle starts at 0, so its left edge moves out by the border: -8 gives a width of 8.
    m_nBorderWidth = -rc.left;
    if (m_bCompositionFrame) {
      if (!(dwStyle & WS_MAXIMIZE)) m_nBorderWidth = kKTCompositionBorder;
      int nTop = IsFrameDrawingCaption() ? 0 : GetCaptionHeight();
      // A flat frame under a ribbon that draws the caption takes its tab
      // row too.
      CKTFramePaintManager* pFrame = GetFramePaintManager();
      // With a caption height of 38 and tabs of 24, the extended area is 38 + 24 + 1 = 63 high.
      if (pFrame && pFrame->m_nFlatFrame && m_pRibbonBar && !IsFrameDrawingCaption())
        nTop += m_pRibbonBar->GetTabsHeight() + 1;
      CKTWinDwmWrapper::ExtendFrameIntoClientArea(m_hWndFrame, 0, nTop, 0, 0);
    } else if (IsMDIMaximized()) {
      ::SetWindowRgn(m_hWndFrame, nullptr, TRUE);
    } else if (dwStyle & WS_MAXIMIZE) {
      // A maximized window hangs its borders over the edge of the work area, and the region cuts
      // them off. With c = 8, a window of 1936 by 1056 keeps (8, 8) to (1928, 1048).
      int c = m_nBorderWidth;
      if (GetExStyle() & WS_EX_CLIENTEDGE) c -= kKTClientEdgeInset;
      ::SetWindowRgn(m_hWndFrame, ::CreateRectRgn(c, c, cx - c, cy - c), TRUE);
    } else {
      // A null region returns the window to its full rectangle. Once set, a region belongs to the
      // system, so it is not deleted here.
      CKTFramePaintManager* pFrame = GetFramePaintManager();
      ::SetWindowRgn(m_hWndFrame, pFrame ? pFrame->CalcFrameRegion(this, cx, cy) : nullptr, TRUE);
    }
    m_szCached = CSize(cx, cy);
  }
  m_bRegionBusy = FALSE;
}

// ---- Caption buttons

void CKTOffice2007FrameHook::RepositionCaptionButtons() {
  // Works in two passes: the first sets which buttons are shown and enabled, the second places the
  // visible ones. The second relies on m_nBorderWidth being current.
  const DWORD dwStyle = GetStyle();
  const BOOL bMinimized = (dwStyle & WS_MINIMIZE) != 0;
  const BOOL bMaximized = (dwStyle & WS_MAXIMIZE) != 0;
  const BOOL bSysMenu = (dwStyle & WS_SYSMENU) != 0;
  const BOOL bMaximizeBox = (dwStyle & WS_MAXIMIZEBOX) != 0;
  const BOOL bMinimizeBox = (dwStyle & WS_MINIMIZEBOX) != 0;
  const BOOL bToolWindow = (GetExStyle() & WS_EX_TOOLWINDOW) != 0;
  // One of the two boxes is enough to show both buttons; the one whose style is missing appears
  // disabled.
  const BOOL bShowMinMax = !bToolWindow && bSysMenu && (bMaximizeBox || bMinimizeBox);

  BOOL bCloseEnabled = TRUE;
  if (bSysMenu && !bToolWindow) {
    HMENU hMenu = ::GetSystemMenu(m_hWndFrame, FALSE);
    const UINT nState = hMenu ? ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) : (UINT)-1;
    // A missing menu or item gives -1, which has all bits set and would pass for grayed, so it is
    // excluded first and leaves the button enabled.
    if (nState != (UINT)-1 && (nState & (MF_GRAYED | MF_DISABLED))) bCloseEnabled = FALSE;
  }

  for (int i = 0; i < m_pCaptionButtons->GetCount(); ++i) {
    CKTControl* pButton = m_pCaptionButtons->GetAt(i);
    BOOL bShow = FALSE, bEnabled = FALSE;
    switch (pButton->GetID()) {
      case SC_CLOSE:
        bShow = bSysMenu;
        bEnabled = bCloseEnabled;
        break;
      case SC_MAXIMIZE:
        bShow = !bMaximized && bShowMinMax;
        bEnabled = bMaximizeBox;
        break;
      case SC_RESTORE:
        // In a minimized window the minimize button is hidden and restore takes over its hit code,
        // as the maximize button can be showing with HTMAXBUTTON.
        pButton->SetHelpId(bMinimized ? HTMINBUTTON : HTMAXBUTTON);
        bShow = (bMinimized || bMaximized) && bShowMinMax;
        bEnabled = bMinimized ? bMinimizeBox : bMaximizeBox;
        break;
      case SC_MINIMIZE:
        bShow = !bMinimized && bShowMinMax;
        bEnabled = bMinimizeBox;
        break;
    }
    // Changes just this one flag, so a button hidden for another reason stays hidden.
    pButton->SetHideFlags(bShow ? (pButton->GetHideFlags() & ~kKTHideFlag) : (pButton->GetHideFlags() | kKTHideFlag));
    pButton->SetEnabled(bEnabled);
  }

  CRect rcWindow;
  ::GetWindowRect(m_hWndFrame, &rcWindow);
  // Coordinates are relative to the window's corner. Buttons are squares as high as the strip:
  // with nTop 8, nBottom 36 and nRight 790, the first spans 762 to 790 and the next 734 to 762.
  const int nTop = m_nBorderWidth;
  const int nBottom = GetCaptionHeight() - kKTButtonBottomInset;
  int nRight = rcWindow.Width() - kKTButtonRightInset;
  for (int i = 0; i < m_pCaptionButtons->GetCount(); ++i) {
    CKTControl* pButton = m_pCaptionButtons->GetAt(i);
    // Hidden buttons take no room, so the next visible one closes the gap.
    if (!pButton->IsVisible(0)) continue;
    pButton->SetRect(CRect(nRight - (nBottom - nTop), nTop, nRight, nBottom));
    nRight -= nBottom - nTop;
  }
}

// Holds the capture and pumps messages until the button is released. If something else takes the
// capture, the loop ends with bClick still FALSE and no command is sent.
void CKTOffice2007FrameHook::TrackCaptionButton(CKTControl* pButton) {
  if (!pButton) return;
  ::SetCapture(m_hWndFrame);
  m_bPressed = TRUE;
  RedrawFrame();
  BOOL bClick = FALSE;
  while (::GetCapture() == m_hWndFrame) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has consumed WM_QUIT, so it is posted again for the outer message loop to end
      // as well.
      AfxPostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      // Releasing the mouse outside the button cancels the click, since m_bPressed is FALSE by
      // then.
      bClick = m_bPressed;
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // Under the capture the point is in the frame's client coordinates.
      POINT pt = KTPointFromLParam(msg.lParam);
      ::ClientToScreen(m_hWndFrame, &pt);
      ScreenToWindowPoint(CWnd::FromHandle(m_hWndFrame), &pt);
      // Button rectangles are in window coordinates, hence the detour from client through screen
      // coordinates. The frame is redrawn just when the mouse crosses the button's edge.
      const BOOL bInside = pButton->GetRect().PtInRect(pt);
      if (bInside != m_bPressed) {
        m_bPressed = bInside;
        RedrawFrame();
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  m_bPressed = FALSE;
  m_pHotButton = nullptr;
  ::ReleaseCapture();
  RedrawFrame();
  // Sent last, with no member used afterwards, because SC_CLOSE can destroy the window.
  if (bClick) ::SendMessage(m_hWndFrame, WM_SYSCOMMAND, static_cast<WPARAM>(pButton->GetID()), 0);
}

// Removes the style bits just while WM_NCCALCSIZE is handled, then writes the old style back, so
// the window's style is the same afterwards. m_nLockCount is raised for that span.
void CKTOffice2007FrameHook::StripSystemFrameStyle() {
  const DWORD dwStyle = GetStyle();
  if (m_bCompositionFrame || !(dwStyle & kKTStrippedFrameStyles)) return;
  ++m_nLockCount;
  ::SetWindowLong(m_hWndFrame, GWL_STYLE, static_cast<LONG>(dwStyle & ~kKTStrippedFrameStyles));
  // With wParam FALSE, WM_NCCALCSIZE takes a plain rectangle; the result is not used.
  CRect rc;
  ::GetWindowRect(m_hWndFrame, &rc);
  ::SendMessage(m_hWndFrame, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  ::SetWindowLong(m_hWndFrame, GWL_STYLE, static_cast<LONG>(dwStyle));
  --m_nLockCount;
  RedrawFrame();
}

void CKTOffice2007FrameHook::OnImagesChanged(DWORD dwCode, DWORD, DWORD) {
  if (dwCode != KT_EVENT_RESOURCE_IMAGES_CHANGED) return;
  // The subscription lasts from construction, so the event can arrive with no window attached.
  if (!::IsWindow(m_hWndFrame) || !m_bAttached || m_bCompositionFrame) return;
  // Metrics are refreshed first so that the redraw already uses the values from the new images.
  if (CKTPaintManager* pPaintManager = GetPaintManager()) pPaintManager->RefreshMetrics();
  RedrawFrame();
}
