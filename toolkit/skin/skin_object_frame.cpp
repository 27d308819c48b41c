// The frame skin object: life, the base's overrides, dispatch of the
// messages it handles, background colours, timers, and the window region.
#include "toolkit/skin/skin_object_frame.h"

#include "platform/gdi/gdi.h"
#include "platform/user/menubar.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object_frame_internal.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

// Asks a window whether its caption is drawn active.
#ifndef WM_ISACTIVEICON
#define WM_ISACTIVEICON 0x0035
#endif

using namespace skin_frame;

// Paints and measures the non-client area of a window from the skin: frame, menu bar, scroll bars
// and window region, and the background colours of its controls. Messages pass IsIgnoredMessage
// and then reach OnWndMsg, which hands each to its handler. FrameOption gates much of this:
// without the bars option the non-client messages stay with the window. The handlers share the
// border widths, the two scroll bar records, the cached region size and m_nCalcCounter, which
// silences drawing and non-client handling while styles are changed for a moment.
bool skin_frame::FrameOption(const CKTSkinObjectFrame* frame, UINT bits) {
  CKTSkinManager* manager = frame->GetManager();
  return manager && manager->HasApplyOption(bits);
}

CKTSkinObjectFrame::CKTSkinObjectFrame() {
  m_strClassName = "WINDOW";
  m_dwDialogTexture = 1;
  // The records are indexed by the SB_ constants themselves, SB_HORZ being 0 and SB_VERT 1, as
  // DrawNonClientScrollBars relies on.
  m_spi[SB_HORZ].barKind = SB_HORZ;
  m_spi[SB_VERT].barKind = SB_VERT;
  m_spi[SB_VERT].vertical = TRUE;
}

CKTSkinObjectFrame::~CKTSkinObjectFrame() = default;

// One flag for all frames in the process, returned by reference so that callers can set it as well
// as read it.
BOOL& CKTSkinObjectFrame::AltPressed() {
  static BOOL pressed = FALSE;
  return pressed;
}

// ---- Overrides of the base ----

void CKTSkinObjectFrame::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  if (newEnabled) {
    // Comes before the frame change below, so the window has worked out its client area without
    // scroll bar styles by then.
    RecalcNonClientWithoutScrollStyles();
    // While the skin was off the router passed messages by this object, so m_bActive may be stale.
    // It is asked for only when the skin goes from off to on.
    if (!prevEnabled)
      m_bActive = ::SendMessageA(m_hWnd, WM_ISACTIVEICON, 0, 0) != 0 || ::GetActiveWindow() == m_hWnd;
  }
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RefreshMetrics();
  // Forgetting the cached size forces UpdateWindowRegion to act. A window still 800 by 600 would
  // otherwise match the cache and keep the region of the old skin.
  m_nRegionWidth = m_nRegionHeight = 0;
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  UpdateWindowRegion(rc.Width(), rc.Height());
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKTSkinObjectFrame::RefreshMetrics() {
  // The next region update then recalculates even at the same size. The colour change is posted,
  // not sent, so it arrives after the current message is done.
  m_nRegionWidth = m_nRegionHeight = 0;
  ::PostMessageA(m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
}

BOOL CKTSkinObjectFrame::OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) {
  BOOL result = CKTSkinObject::OnHookAttached(cs, fromCreationHook);
  // A window that already existed was sized for the platform's borders, so it is fitted to the
  // skin's here. One caught at creation is left alone at this point.
  if (!fromCreationHook) AdjustToSkinMetrics();
  return result;
}

void CKTSkinObjectFrame::OnHookDetached(BOOL destroying) {
  // Only a region this object set is taken off, and not from a window that is going away. The
  // frame change then makes the window calculate its client area anew.
  if (m_bRegionSet && ::IsWindow(m_hWnd) && !destroying) {
    ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    m_bRegionSet = FALSE;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

BOOL CKTSkinObjectFrame::OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    // A window with its own procedure must get the chance to colour its controls first. The
    // message comes back through OnHookDefWindowProc if it does not.
    if (IsDefWindowProcMessage(msg)) return FALSE;
    if (HandleCtlColor(msg, wParam, lParam, result)) return TRUE;
  }
  // In this mode the object erases the background at once; the base would make a window with its
  // own procedure wait for the default route. The brush origin is set to the client corner so that
  // a patterned brush lines up with it.
  if (m_dwDialogTexture == 6 && msg == WM_ERASEBKGND) {
    HDC hdc = reinterpret_cast<HDC>(wParam);
    ::SetBrushOrgEx(hdc, 0, 0, nullptr);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(hdc, &rc, GetDialogBackgroundBrush(hdc, m_hWnd, CTLCOLOR_DLG));
    result = TRUE;
    return TRUE;
  }
  return CKTSkinObject::OnHookMessage(msg, wParam, lParam, result);
}

BOOL CKTSkinObjectFrame::OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  // The window has already passed the message on, so there is no question of waiting here. If
  // HandleCtlColor declines, the base goes on as for other messages.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC && HandleCtlColor(msg, wParam, lParam, result))
    return TRUE;
  return CKTSkinObject::OnHookDefWindowProc(msg, wParam, lParam, result);
}

BOOL CKTSkinObjectFrame::IsIgnoredMessage(UINT msg) {
  // A minimized window that still shows a caption has it redrawn on WM_ENTERIDLE. This is a side
  // effect only, and the message goes on to the tests below.
  if (msg == WM_ENTERIDLE && FrameOption(this, KTSkinBars) && ::IsIconic(m_hWnd) && ::IsWindowVisible(m_hWnd) &&
      HasCaption((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE)))
    RedrawFrame();
  // The range covers the down, up and double-click messages of the left, right and middle buttons.
  // Any of them ends a pending Alt press.
  if (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) AltPressed() = FALSE;
  // RecalcNonClientWithoutScrollStyles is at work. Its style changes and size calculation must
  // reach the window itself, or the skin would answer with its own borders.
  if (m_nCalcCounter > 0 && (msg == WM_STYLECHANGING || msg == WM_STYLECHANGED || msg == WM_NCCALCSIZE))
    return TRUE;
  // Without the bars option the messages of frame layout, hit testing and frame painting are left
  // to the window. Others, such as WM_SETTEXT or WM_SYSCOMMAND, still reach OnWndMsg.
  if (!FrameOption(this, KTSkinBars)) {
    switch (msg) {
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED:
      case WM_NCCALCSIZE:
      case WM_NCHITTEST:
      case WM_NCPAINT:
      case WM_NCACTIVATE:
      case WM_NCMOUSEMOVE:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
      case WM_NCMOUSELEAVE:
      case WM_PRINT:
        return TRUE;
      default:
        break;
    }
  }
  return CKTSkinObject::IsIgnoredMessage(msg);
}

// ---- Dispatch ----

BOOL CKTSkinObjectFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The pointer must not be null; both hook routes pass the address of their result.
  LRESULT& r = *pResult;
  switch (message) {
    case WM_NCPAINT: r = OnNcPaint(wParam, lParam); return TRUE;
    case WM_NCCALCSIZE: r = OnNcCalcSize(wParam, lParam); return TRUE;
    case WM_NCHITTEST: r = OnNcHitTest(wParam, lParam); return TRUE;
    case WM_NCMOUSEMOVE: r = OnNcMouseMove(wParam, lParam); return TRUE;
    case WM_NCMOUSELEAVE: r = OnNcMouseLeave(wParam, lParam); return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: r = OnNcLButtonDown(message, wParam, lParam); return TRUE;
    case WM_NCACTIVATE: r = OnNcActivate(wParam, lParam); return TRUE;
    case WM_SETTEXT: r = OnSetText(wParam, lParam); return TRUE;
    case WM_SETICON: r = OnSetIcon(wParam, lParam); return TRUE;
    case WM_STYLECHANGED: r = OnStyleChanged(wParam, lParam); return TRUE;
    case WM_CREATE: r = OnCreate(wParam, lParam); return TRUE;
    case WM_WINDOWPOSCHANGING: r = OnWindowPosChanging(wParam, lParam); return TRUE;
    case WM_WINDOWPOSCHANGED: r = OnWindowPosChanged(wParam, lParam); return TRUE;
    case WM_PRINT: r = OnPrint(wParam, lParam); return TRUE;
    case WM_GETMINMAXINFO: r = OnGetMinMaxInfo(wParam, lParam); return TRUE;
    case WM_SYSCOMMAND: r = OnSysCommand(wParam, lParam); return TRUE;
    case WM_ERASEBKGND: r = OnEraseBkgnd(wParam, lParam); return TRUE;
    case WM_SYSKEYDOWN: r = OnSysKeyDown(wParam, lParam); return TRUE;
    case WM_SYSKEYUP: r = OnSysKeyUp(wParam, lParam); return TRUE;
    // Reported as handled because DefWindowProc has already delivered it. Returning FALSE would
    // let the router call the saved procedure a second time.
    case WM_KEYUP: r = DefWindowProc(message, wParam, lParam); return TRUE;
    default: return FALSE;
  }
}

// ---- Background colours ----

namespace {

// The controls that take the dialog's face colour: statics, dialogs, and
// buttons other than push buttons (which paint their own face).
bool AcceptsFaceColor(HWND control, UINT ctlType) {
  if (ctlType == CTLCOLOR_EDIT || ctlType == CTLCOLOR_LISTBOX || ctlType == CTLCOLOR_MSGBOX ||
      ctlType == CTLCOLOR_SCROLLBAR)
    return false;
  if (ctlType == CTLCOLOR_BTN && control) {
    // The mask keeps only the button kind, so other style bits such as BS_MULTILINE do not disturb
    // the comparison. Check boxes, radio buttons and group boxes pass.
    const DWORD kind = (DWORD)::GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW) return false;
  }
  return true;
}

}  // namespace

// FALSE leaves the colours to whoever handles the message next, and nothing has been set in the
// device context by then. The brush in the result belongs to the skin, and the receiver must not
// delete it.
BOOL CKTSkinObjectFrame::HandleCtlColor(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (msg == WM_CTLCOLORMSGBOX || msg == WM_CTLCOLORSCROLLBAR) return FALSE;
  if (m_strClassName == "COMBOBOX" || !IsSkinEnabled()) return FALSE;
  HDC hdc = reinterpret_cast<HDC>(wParam);
  CKTSkinManagerMetrics* metrics = GetMetrics();
  if (!metrics) return FALSE;
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
    ::SetBkColor(hdc, metrics->GetColor(COLOR_WINDOW));
    ::SetTextColor(hdc, metrics->GetColor(COLOR_WINDOWTEXT));
    result = reinterpret_cast<LRESULT>(metrics->GetBrush(COLOR_WINDOW));
    return TRUE;
  }
  // The colour messages follow one another in the order of the CTLCOLOR constants, so the
  // difference is the control type: WM_CTLCOLORSTATIC, 0x138, less 0x132 gives 6, CTLCOLOR_STATIC.
  if (AcceptsFaceColor(reinterpret_cast<HWND>(lParam), msg - WM_CTLCOLORMSGBOX)) {
    result = reinterpret_cast<LRESULT>(GetDialogBackgroundBrush(hdc, reinterpret_cast<HWND>(lParam),
                                                                msg - WM_CTLCOLORMSGBOX));
    return TRUE;
  }
  return FALSE;
}

// A null DC is allowed and is passed to the parent as a null handle.
HBRUSH CKTSkinObjectFrame::GetClientBrush(CDC* pDC) {
  return GetBackgroundBrush(pDC ? pDC->GetSafeHdc() : nullptr, GetCtlColorMessage());
}

HBRUSH CKTSkinObjectFrame::GetBackgroundBrush(HDC hdc, UINT msg) {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  auto skinBrush = [&](int index) { return metrics ? metrics->GetBrush(index) : GetSysColorBrush(index); };
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return skinBrush(COLOR_3DFACE);
  // The parent is asked as if this window were one of its controls, so a control on a coloured
  // page takes the page's background. A window without a parent gets the face colour.
  const LRESULT answer = ::SendMessageA(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd));
  // An answer above 30 is taken as a brush handle, and 1 to 30 as a system colour index plus one:
  // 16 means index 15, COLOR_3DFACE. With 0 the message decides, the window colour for edits and
  // lists and the face colour for the rest.
  if (answer > 30) return reinterpret_cast<HBRUSH>(answer);
  if (answer >= 1) return skinBrush((int)answer - 1);
  return skinBrush(msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_3DFACE);
}

HBRUSH CKTSkinObjectFrame::FillBackground(HDC hdc, const RECT& rc, UINT msg) {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  HWND parent = ::GetParent(m_hWnd);
  if (parent) {
    const LRESULT answer =
        ::SendMessageA(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd));
    if (answer) {
      // Without metrics a small answer goes to FillRect unchanged, which takes a colour index plus
      // one in place of a brush. The value returned is then not a real brush handle.
      HBRUSH brush = answer <= 30 && metrics ? metrics->GetBrush((int)answer - 1) : reinterpret_cast<HBRUSH>(answer);
      ::FillRect(hdc, &rc, brush);
      return brush;
    }
  }
  HBRUSH face = metrics ? metrics->GetBrush(COLOR_3DFACE) : GetSysColorBrush(COLOR_3DFACE);
  ::FillRect(hdc, &rc, face);
  return face;
}

// ---- Drawing ----

void CKTSkinObjectFrame::DrawFrame(CDC* pDC) {
  // While the scroll styles are taken off for a recalculation, the window's state is not the one
  // to draw.
  if (m_nCalcCounter > 0) return;
  CKTSkinManagerSchema* schema = GetSchema();
  if (!schema || !schema->GetMetrics()) return;
  // The order is back to front: the frame first, then the menu bar and the scroll bars on top of
  // it. All use window coordinates, with 0, 0 at the window's corner.
  schema->DrawThemeFrame(pDC, this);
  CRect menu = LayoutClassicMenuBar();
  if (!menu.IsRectEmpty()) platform::user::PaintMenuBar(m_hWnd, pDC->GetSafeHdc(), menu);
  DrawNonClientScrollBars(pDC);
}

void CKTSkinObjectFrame::DrawNonClientScrollBars(CDC* pDC) {
  for (int kind : {SB_VERT, SB_HORZ}) {
    SCROLLBARPOSINFO& bar = m_spi[kind];
    if (!bar.visible) continue;
    // The bar whose thumb is being dragged keeps its layout, since a recalculation would move the
    // thumb from where the drag has put it.
    if (!(m_pSBTrack && m_pSBTrack->bar == &bar && m_pSBTrack->draggingThumb)) RecalcScrollBar(&bar);
    CKTBufferDC buffer(pDC->GetSafeHdc(), CRect(bar.rcBar));
    if (buffer.GetSafeHdc()) DrawScrollBar(&buffer, &bar);
  }
  // The corner box exists only between two visible bars.
  if (!m_spi[SB_VERT].visible || !m_spi[SB_HORZ].visible) return;
  const RECT& v = m_spi[SB_VERT].rcBar;
  const RECT& h = m_spi[SB_HORZ].rcBar;
  const bool leftBar = (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  // The box is as wide as the vertical bar and as high as the horizontal one. With a horizontal
  // bar (4, 280, 380, 297) and a vertical bar (380, 30, 397, 280) it is (380, 280, 397, 297), 17
  // by 17. A left bar puts it at the other end.
  const CRect box = leftBar ? CRect(v.left, h.top, h.left, h.bottom) : CRect(h.right, v.bottom, v.right, h.bottom);
  if (box.IsRectEmpty()) return;
  // Used without a test, so callers must know there is a schema; DrawFrame has checked.
  CKTSkinManagerSchema* schema = GetSchema();
  pDC->FillSolidRect(&box, schema->GetScrollBarSizeBoxColor());
  if (IsSizeGripVisible())
    if (CKTSkinManagerClass* skinClass = m_pManager ? m_pManager->GetSkinClass(this, "SCROLLBAR") : nullptr)
      skinClass->DrawThemeBackground(pDC, SBP_SIZEBOX, ktSkinSizeBoxRightAlign, &box);
}

void CKTSkinObjectFrame::RedrawFrame() {
  // A window off the screen (hidden, or below a hidden one) gets its frame
  // drawn when it shows: its first paint sends WM_NCPAINT.
  if (!::IsWindowVisible(m_hWnd)) return;
  // With the bars option the frame is drawn directly into the window's DC. Without it the window
  // is sent WM_NCPAINT, where 1 stands for the whole frame, and IsIgnoredMessage lets the window
  // paint it.
  if (FrameOption(this, KTSkinBars)) {
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    DrawFrame(CDC::FromHandle(dc));
    ::ReleaseDC(m_hWnd, dc);
  } else {
    ::SendMessageA(m_hWnd, WM_NCPAINT, 1, 0);
  }
}

void CKTSkinObjectFrame::UpdateMenuBar() {
  if (HasClassicMenuBar()) RedrawFrame();
}

void CKTSkinObjectFrame::RedrawMenuBar() {
  // Cleared before the buttons are updated, so the repaint starts with no button hot or pressed.
  m_pButtonHot = m_pButtonPressed = nullptr;
  UpdateCaptionButtons();
  UpdateMenuBar();
  RedrawFrame();
}

BOOL CKTSkinObjectFrame::HasClassicMenuBar() const {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // The style is tested first because a child window keeps its control id where others keep the
  // menu, so GetMenu means nothing for it.
  return !(style & WS_CHILD) && ::GetMenu(m_hWnd) != nullptr;
}

// The result is in window coordinates and is empty when there is no menu or the borders leave no
// width. A window 800 wide with side borders of 4 gives a bar 792 wide, from 4 to 796; the
// platform then tells how high it is, as the items may wrap.
CRect CKTSkinObjectFrame::LayoutClassicMenuBar() {
  if (!HasClassicMenuBar()) return CRect(0, 0, 0, 0);
  CRect wr;
  ::GetWindowRect(m_hWnd, &wr);
  const CRect& B = m_rcBorders;
  const int width = wr.Width() - B.left - B.right;
  if (width <= 0) return CRect(0, 0, 0, 0);
  const int height = platform::user::MenuBarHeight(m_hWnd, B.left, B.top, width);
  return CRect(B.left, B.top, B.left + width, B.top + height);
}

// ---- Coordinates ----

CPoint CKTSkinObjectFrame::ScreenToWindowPoint(CPoint pt) const {
  CRect wr;
  ::GetWindowRect(m_hWnd, &wr);
  // In a mirrored window x runs from the right edge. For a window from 100 to 500, screen x 480
  // becomes 20 here and 380 in an unmirrored one.
  if (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) return CPoint(wr.right - pt.x, pt.y - wr.top);
  return CPoint(pt.x - wr.left, pt.y - wr.top);
}

// Goes by way of the screen, so mirroring is dealt with in one place. The point is a copy, and the
// caller's stays as it was.
CPoint CKTSkinObjectFrame::ClientToWindowPoint(CPoint pt) const {
  ::ClientToScreen(m_hWnd, &pt);
  return ScreenToWindowPoint(pt);
}

// The four fields of m_rcBorders are widths, not positions. Borders of 4, 30, 4 and 4 turn (0, 0,
// 800, 600) into (4, 30, 796, 596).
CRect CKTSkinObjectFrame::GetClientRectFromWindowRect(const CRect& rc) const {
  return CRect(rc.left + m_rcBorders.left, rc.top + m_rcBorders.top, rc.right - m_rcBorders.right,
               rc.bottom - m_rcBorders.bottom);
}

HWND CKTSkinObjectFrame::GetMDIClientWindow() const { return m_pMDIClient ? m_pMDIClient->m_hWnd : nullptr; }

// ---- Timers ----

void CALLBACK CKTSkinObjectFrame::OnTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // A timer procedure gets only the window handle, so the frame is looked up each time. If the
  // object has gone or is no frame, the timer is stopped, or it would go on firing for nothing.
  CKTSkinManager* manager = KTSkinManagerIfAny();
  CKTSkinObject* object = manager ? manager->Lookup(hwnd) : nullptr;
  CKTSkinObjectFrame* frame = object ? object->AsFrame() : nullptr;
  if (!frame) {
    ::KillTimer(hwnd, id);
    return;
  }
  // This timer is meant to fire once, so it is killed before the work is done.
  if (id == kSkinRecalcTimer) {
    ::KillTimer(hwnd, id);
    frame->RecalcNonClientWithoutScrollStyles();
    return;
  }
  // During a mouse capture the hover state is left alone, and the timer keeps running to look
  // again later.
  if (id != kSkinHoverTimer || ::GetCapture()) return;
  POINT pt;
  ::GetCursorPos(&pt);
  CRect wr;
  ::GetWindowRect(hwnd, &wr);
  const int hit = frame->HitTest(pt.x, pt.y);
  // The timer notices when the pointer has left the frame's parts. The position -1, -1 then stands
  // for nowhere and clears the hot state, and the timer ends until it is set again.
  if (!wr.PtInRect(pt) || hit == 0 || hit == HTCLIENT || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) {
    frame->HandleNcMouseMove(-1, -1);
    ::KillTimer(hwnd, id);
  }
}

// ---- Region and metrics ----

void CKTSkinObjectFrame::UpdateWindowRegion(int width, int height) {
  // SetWindowRgn sends window position messages, which can lead back here before the call returns;
  // the flag stops that second entry.
  if (m_bInRegionUpdate || !::IsWindow(m_hWnd)) return;
  m_bInRegionUpdate = TRUE;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // Only captioned windows are shaped. One that has lost its caption gives up the region set for
  // it earlier.
  if (!HasCaption(style)) {
    if (m_bRegionSet) {
      ::SetWindowRgn(m_hWnd, nullptr, TRUE);
      m_bRegionSet = FALSE;
    }
  } else if (width != m_nRegionWidth || height != m_nRegionHeight) {
    CKTSkinManagerSchema* schema = GetSchema();
    if (m_pManager && m_pManager->IsEnabled() && FrameOption(this, KTSkinBars) && schema && schema->GetMetrics()) {
      // All four widths being zero is taken to mean not yet calculated, and they are worked out
      // before the region is made.
      if (m_rcBorders.IsRectNull()) m_rcBorders = schema->CalcWindowBorders(m_hWnd);
      ::SetWindowRgn(m_hWnd, schema->CalcFrameRegion(this, width, height), TRUE);
      // The system owns the region after SetWindowRgn, so it is not deleted here. The flag records
      // that there is one to take off later.
      m_bRegionSet = TRUE;
    } else if (m_bRegionSet) {
      ::SetWindowRgn(m_hWnd, nullptr, TRUE);
      m_bRegionSet = FALSE;
    }
    // The size is remembered even when no region was set, so a change of skin must reset it to get
    // a new calculation.
    m_nRegionWidth = width;
    m_nRegionHeight = height;
  }
  m_bInRegionUpdate = FALSE;
}

void CKTSkinObjectFrame::AdjustToSkinMetrics() {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  if (!HasCaption(style) || !m_pManager || !m_pManager->IsEnabled()) return;
  CRect wr;
  ::GetWindowRect(m_hWnd, &wr);
  if (FrameOption(this, KTSkinMetrics) && !(style & WS_CHILD)) {
    const BOOL menu = ::GetMenu(m_hWnd) != nullptr;
    // An empty client rectangle is grown once by the plain call and once by the unpatched
    // function, which gives the two frame sizes. If these are 8 by 34 and 6 by 25, the window
    // grows by 2 and 9, and 400 by 300 becomes 402 by 309. The client area thus keeps its size
    // under the other borders.
    RECT skin = {0, 0, 0, 0}, platformRect = {0, 0, 0, 0};
    ::AdjustWindowRectEx(&skin, style, menu, ex);
    using Fn = BOOL (*)(LPRECT, DWORD, BOOL, DWORD);
    Fn original = KTSkinUnpatched<Fn>(ktApiAdjustWindowRectEx);
    if (!original) original = KTSkinOriginal<Fn>("USER32.DLL", "AdjustWindowRectEx");
    original(&platformRect, style, menu, ex);
    const int dx = (skin.right - skin.left) - (platformRect.right - platformRect.left);
    const int dy = (skin.bottom - skin.top) - (platformRect.bottom - platformRect.top);
    if (dx || dy) {
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, wr.Width() + dx, wr.Height() + dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      ::GetWindowRect(m_hWnd, &wr);
    }
  }
  UpdateWindowRegion(wr.Width(), wr.Height());
}

void CKTSkinObjectFrame::RecalcNonClientWithoutScrollStyles() {
  if (!FrameOption(this, KTSkinBars) || !::IsWindow(m_hWnd)) return;
  // From here to the decrement IsIgnoredMessage lets the style and size messages through to the
  // window, and DrawFrame draws nothing. A count, unlike a flag, survives nested calls. Every way
  // out must pass the decrement, or the frame would stay silent.
  ++m_nCalcCounter;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const DWORD bits = WS_VSCROLL | WS_HSCROLL | WS_DLGFRAME;
  if (style & bits) {
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(style & ~bits));
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // A child's rectangle is turned from screen to parent coordinates; a top-level window keeps
    // the screen ones.
    if (HWND parent = ::GetParent(m_hWnd); parent && (style & WS_CHILD)) ::MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
    ::SendMessageA(m_hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)style);
  }
  --m_nCalcCounter;
}

// Acts only in dialog texture mode 2 and answers 0 otherwise. The window says by WM_NOTIFYFORMAT
// whether it is wide, which picks the variant that reads its procedure.
LRESULT CKTSkinObjectFrame::CallDialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_dwDialogTexture != 2) return 0;
  const bool wide = ::SendMessageA(m_hWnd, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(m_hWnd), NF_QUERY) == NFR_UNICODE;
  WNDPROC proc = reinterpret_cast<WNDPROC>(wide ? ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)
                                                : ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
  if (!proc || reinterpret_cast<ULONG_PTR>(proc) >= 0xFFFF0000u) return 0;
  return proc(m_hWnd, msg, wParam, lParam);
}

BOOL CKTSkinObjectFrame::IsSizeGripVisible() {
  HWND hwnd = m_hWnd;
  // Climbs from this window to the nearest one with a sizing border, since a grip in a child's
  // corner resizes that window. A maximized one cannot be resized and shows no grip.
  while (hwnd) {
    const DWORD style = (DWORD)::GetWindowLongA(hwnd, GWL_STYLE);
    if (style & WS_THICKFRAME) {
      if (style & WS_MAXIMIZE) return FALSE;
      CRect mine, client;
      ::GetWindowRect(m_hWnd, &mine);
      ::GetClientRect(hwnd, &client);
      ::MapWindowPoints(hwnd, nullptr, (POINT*)&client, 2);
      // The window must reach the bottom right corner of that client area, give or take an edge.
      // With a client right side at 800 and an edge of 2, a right side of 798 passes and 797 does
      // not.
      return mine.right + ::GetSystemMetrics(SM_CXEDGE) >= client.right &&
             mine.bottom + ::GetSystemMetrics(SM_CYEDGE) >= client.bottom;
    }
    // A top-level or captioned window without a sizing border ends the search, as nothing above it
    // would be resized from this corner.
    if (!(style & WS_CHILD) || HasCaption(style)) break;
    hwnd = ::GetParent(hwnd);
  }
  return FALSE;
}
