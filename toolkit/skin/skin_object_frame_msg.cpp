// The frame skin object's message handlers. Each ends in the object's
// default processing (DefWindowProc of the base), which continues where the
// message came from.
#include "platform/gdi/gdi.h"
#include "platform/user/menubar.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_object_frame_internal.h"
#include "toolkit/skin/skin_schema.h"

using namespace skin_frame;

namespace {

// The constant false keeps the early branches in OnNcPaint and OnNcCalcSize from being taken, so
// the skin measures and draws the frame itself whatever the window is.
bool HasFlatScrollBars(HWND) {
  // The platform has no flat scroll bars.
  return false;
}

}  // namespace

LRESULT CKTSkinObjectFrame::OnNcPaint(WPARAM wParam, LPARAM lParam) {
  if (HasFlatScrollBars(m_hWnd)) return DefWindowProc(WM_NCPAINT, wParam, lParam);
  UpdateCaptionButtons();
  // The window DC covers the whole window with its origin at the window's corner, not the
  // client's. The update region in wParam is not passed on, so a partial request still draws the
  // full frame.
  HDC dc = ::GetWindowDC(m_hWnd);
  if (!dc) return 0;
  DrawFrame(CDC::FromHandle(dc));
  ::ReleaseDC(m_hWnd, dc);
  return 0;
}

// Shrinks the proposed window rectangle in place to the client rectangle. The borders and scroll
// bar flags stored on the way are what hit-testing, sizing and scroll bar presses read later.
// Borders of 4, 30, 4, 4 turn a window of 0, 0, 300, 200 without menu or scroll bars into a client
// of 4, 30, 296, 196.
LRESULT CKTSkinObjectFrame::OnNcCalcSize(WPARAM wParam, LPARAM lParam) {
  if (HasFlatScrollBars(m_hWnd)) {
    m_spi[SB_HORZ].visible = m_spi[SB_VERT].visible = FALSE;
    return DefWindowProc(WM_NCCALCSIZE, wParam, lParam);
  }
  CKTSkinManagerSchema* schema = GetSchema();
  if (!schema || !schema->GetMetrics() || !lParam) return DefWindowProc(WM_NCCALCSIZE, wParam, lParam);
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  m_rcBorders = schema->CalcFrameBorders(style, ex);
  RECT* rc = reinterpret_cast<RECT*>(lParam);  // the first rectangle in both forms
  // Copied before the edges move, because the menu bar's width below is worked out from the full
  // window width.
  const CRect window = *rc;
  rc->left += m_rcBorders.left;
  rc->top += m_rcBorders.top;
  rc->right -= m_rcBorders.right;
  rc->bottom -= m_rcBorders.bottom;
  // A classic menu bar keeps its room below the caption.
  if (HasClassicMenuBar()) {
    const int width = window.Width() - m_rcBorders.left - m_rcBorders.right;
    if (width > 0) rc->top += platform::user::MenuBarHeight(m_hWnd, m_rcBorders.left, m_rcBorders.top, width);
  }
  // The skinned scroll bars take the skin's widths.
  CKTSkinManagerMetrics* metrics = schema->GetMetrics();
  // Set on every skinned calculation, also to FALSE, since DefaultNcHitTest and OnNcLButtonDown
  // rely on the flag rather than on the style.
  m_spi[SB_VERT].visible = (style & WS_VSCROLL) != 0;
  if (style & WS_VSCROLL) {
    const int cx = metrics->m_cxVScroll;
    if (ex & (WS_EX_LEFTSCROLLBAR | WS_EX_LAYOUTRTL))
      rc->left += cx;
    else
      rc->right -= cx;
  }
  m_spi[SB_HORZ].visible = (style & WS_HSCROLL) != 0;
  if (style & WS_HSCROLL) rc->bottom -= metrics->m_cyHScroll;
  // Borders and bars can take more than a tiny window has. With a height of 20 and borders of 30
  // and 4 the top is 30 and the bottom 16; the bottom becomes 30, so the client is empty instead
  // of inverted.
  if (rc->bottom < rc->top) rc->bottom = rc->top;
  if (rc->right < rc->left) rc->right = rc->left;
  return 0;
}

// Takes a screen point and tests the areas in order of priority. The order settles overlaps: the
// sizing edge lies over the caption, so it must be asked first or the top of a captioned window
// could not be dragged.
LRESULT CKTSkinObjectFrame::DefaultNcHitTest(CPoint pt) {
  CRect wr;
  ::GetWindowRect(m_hWnd, &wr);
  if (!wr.PtInRect(pt)) return HTNOWHERE;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  if (style & WS_MINIMIZE) return HTCAPTION;
  // Mapped to screen coordinates below, so the scroll bar tests at the end subtract the window's
  // corner from it before comparing with p, which is relative to the window.
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  ::MapWindowPoints(m_hWnd, nullptr, (POINT*)&client, 2);
  if (client.PtInRect(pt)) return HTCLIENT;
  const CPoint p = ScreenToWindowPoint(pt);
  const int W = wr.Width(), H = wr.Height();
  const CRect& B = m_rcBorders;
  const bool sizable = (style & WS_THICKFRAME) && !(style & WS_MAXIMIZE);
  const bool left = p.x < B.left, right = p.x >= W - B.right, bottom = p.y >= H - B.bottom;
  // The sizing edge at the top is the thickness of the side borders.
  const bool top = p.y < B.left;
  if (sizable && (left || right || top || bottom)) {
    // A corner reaches further along the edge than the border is thick, which makes diagonal
    // sizing easier to grab. With a corner of 18 and a width of 300, the top edge gives the left
    // corner for x below 18 and the right one from 282.
    const int corner = ::GetSystemMetrics(SM_CXSIZE);
    if (top) return p.x < corner ? HTTOPLEFT : p.x >= W - corner ? HTTOPRIGHT : HTTOP;
    if (bottom) return p.x < corner ? HTBOTTOMLEFT : p.x >= W - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return p.y < corner ? HTTOPLEFT : p.y >= H - corner ? HTBOTTOMLEFT : HTLEFT;
    return p.y < corner ? HTTOPRIGHT : p.y >= H - corner ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (HasCaption(style) && p.y < B.top && p.x >= B.left && p.x < W - B.right) {
    // The icon's area runs from the left border to 2 pixels past a small icon: with a border of 4
    // and an icon of 16, x from 4 to 21 opens the system menu.
    if ((style & WS_SYSMENU) && p.x < B.left + 2 + ::GetSystemMetrics(SM_CXSMICON)) return HTSYSMENU;
    return HTCAPTION;
  }
  const CRect menu = LayoutClassicMenuBar();
  if (menu.PtInRect(p)) return HTMENU;
  // The client area is already ruled out, so the test needs only the client's rows and works for a
  // bar on either side. The corner where the two bars meet matches neither test and ends as
  // HTBORDER.
  if (m_spi[SB_VERT].visible && p.y >= client.top - wr.top && p.y < client.bottom - wr.top) return HTVSCROLL;
  if (m_spi[SB_HORZ].visible && p.x >= client.left - wr.left && p.x < client.right - wr.left) return HTHSCROLL;
  return HTBORDER;
}

LRESULT CKTSkinObjectFrame::OnNcHitTest(WPARAM wParam, LPARAM lParam) {
  // The casts through short keep the sign: on a monitor left of the primary one, a low word of
  // 0xFFF6 must become -10, not 65526.
  const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
  if (int hit = HitTest(pt.x, pt.y)) return hit;
  // The window's own answer first (a static is transparent to the mouse);
  // where the skin's caption and menu bar are, the skin's geometry decides,
  // since the platform's would place them at its own borders.
  LRESULT hit = DefWindowProc(WM_NCHITTEST, wParam, lParam);
  if (hit == HTTRANSPARENT || hit == HTERROR) return hit;
  if (HasCaption((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE)) || HasClassicMenuBar()) hit = DefaultNcHitTest(pt);
  switch (hit) {
    case HTMENU:
      // The platform's menu loop tracks a classic menu bar.
      return HasClassicMenuBar() ? HTMENU : HTCAPTION;
    // DefaultNcHitTest does not return these codes, so they come from the platform's own answer.
    // Reported as caption, they do not start the platform's button tracking, which would draw its
    // buttons over the skin's.
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
      return HTCAPTION;
    default:
      return hit;
  }
}

LRESULT CKTSkinObjectFrame::OnNcMouseMove(WPARAM wParam, LPARAM lParam) {
  if (HandleNcMouseMove((short)LOWORD(lParam), (short)HIWORD(lParam))) return 0;
  return DefWindowProc(WM_NCMOUSEMOVE, wParam, lParam);
}

LRESULT CKTSkinObjectFrame::OnNcMouseLeave(WPARAM wParam, LPARAM lParam) {
  // Leaving carries no position, so (-1, -1) goes through the same path as a move.
  if (HandleNcMouseMove(-1, -1)) return 0;
  return DefWindowProc(WM_NCMOUSELEAVE, wParam, lParam);
}

LRESULT CKTSkinObjectFrame::OnNcLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A hot button takes the press whatever hit code came in wParam, so this test precedes the
  // scroll bars and the default processing.
  if (m_pButtonHot) {
    TrackCaptionButton();
    return 0;
  }
  if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
    SCROLLBARPOSINFO& bar = m_spi[wParam == HTVSCROLL ? SB_VERT : SB_HORZ];
    if (bar.visible) {
      // Recalculated before the hit test so that the test sees the current geometry. A press that
      // hits no part of the bar falls through to the default processing.
      RecalcScrollBar(&bar);
      const CPoint pt = ScreenToWindowPoint(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      if (HitTestScrollBar(&bar, pt)) {
        TrackScrollBar(pt.x, pt.y, &bar, ::GetKeyState(VK_SHIFT) < 0);
        return 0;
      }
    }
  }
  if (wParam == HTMINBUTTON || wParam == HTMAXBUTTON || wParam == HTCLOSE || wParam == HTHELP) return 0;
  return DefWindowProc(msg, wParam, lParam);
}

// With a caption, the default processing is bypassed because it would paint the platform's
// caption. The dialog procedure still hears of the change, and the result is TRUE because FALSE
// would refuse a deactivation.
LRESULT CKTSkinObjectFrame::OnNcActivate(WPARAM wParam, LPARAM lParam) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  if (!HasCaption(style)) return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
  CallDialogProc(WM_NCACTIVATE, wParam, 0);
  BOOL state = wParam != 0;
  // A permanent window marked WF_STAYACTIVE keeps its active look when it loses activation, but
  // not while it is disabled, as it is behind a modal dialog.
  if (!state) {
    CWnd* permanent = CWnd::FromHandlePermanent(m_hWnd);
    if (permanent && (permanent->m_nFlags & WF_STAYACTIVE) && ::IsWindowEnabled(m_hWnd)) state = TRUE;
  }
  // The default processing is not called here, so the active MDI child is told by hand. The
  // comparison with m_hWnd keeps a window that is itself the active child from sending to itself
  // without end.
  if (HWND client = GetMDIClientWindow()) {
    HWND active = reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    if (active && active != m_hWnd) {
      ::SendMessageA(active, WM_NCACTIVATE, state, 0);
      ::SendMessageA(active, WM_NCPAINT, 1, 0);
    }
  }
  m_bActive = state;
  RedrawFrame();
  return TRUE;
}

LRESULT CKTSkinObjectFrame::OnSetText(WPARAM wParam, LPARAM lParam) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  if (!HasCaption(style) || !FrameOption(this, KTSkinBars)) return DefWindowProc(WM_SETTEXT, wParam, lParam);
  // The default processing stores the new text and may paint its own caption, so the skin redraws
  // after it, not before.
  LRESULT result = DefWindowProc(WM_SETTEXT, wParam, lParam);
  RedrawFrame();
  // A maximised MDI child shows its title in the top-level frame's caption, which therefore has to
  // be repainted too.
  if ((style & WS_MAXIMIZE) && (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD))
    ::SendMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_NCPAINT, 1, 0);
  return result;
}

LRESULT CKTSkinObjectFrame::OnSetIcon(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_SETICON, wParam, lParam);
  RedrawFrame();
  return result;
}

LRESULT CKTSkinObjectFrame::OnStyleChanged(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_STYLECHANGED, wParam, lParam);
  if (CKTSkinManagerSchema* schema = GetSchema(); schema && schema->GetMetrics())
    m_rcBorders = schema->CalcWindowBorders(m_hWnd);
  const STYLESTRUCT* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
  // The exclusive or leaves just the bits that changed. Going from 0xC40000 to 0xC00000 leaves
  // 0x40000, which is in the mask, so the region is cut again.
  if (ss && ((ss->styleOld ^ ss->styleNew) & kRegionStyleMask)) {
    CRect wr;
    ::GetWindowRect(m_hWnd, &wr);
    // The window's size has not changed, so the remembered size is cleared to keep the old region
    // from passing as current.
    m_nRegionWidth = m_nRegionHeight = 0;
    UpdateWindowRegion(wr.Width(), wr.Height());
  }
  if (HasCaption((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE))) ::PostMessageA(m_hWnd, WM_NCPAINT, 1, 0);
  return result;
}

LRESULT CKTSkinObjectFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_CREATE, wParam, lParam);
  // A result of -1 refuses the window's creation; it is passed on and the window is left alone.
  if (result == -1) return result;
  AdjustToSkinMetrics();
  return 0;
}

LRESULT CKTSkinObjectFrame::OnWindowPosChanging(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_WINDOWPOSCHANGING, wParam, lParam);
  WINDOWPOS* wp = reinterpret_cast<WINDOWPOS*>(lParam);
  if (!wp) return result;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  if (FrameOption(this, KTSkinMetrics | KTSkinBars) && (style & WS_MAXIMIZE) && (ex & WS_EX_MDICHILD)) {
    CRect client;
    ::GetClientRect(::GetParent(m_hWnd), &client);
    const CRect& B = m_rcBorders;
    // The child is placed so that its borders fall outside the parent and its client fills the
    // parent's. For a parent client of 800 by 600 and borders of 4, 30, 4, 4 it goes to -4, -30
    // with a size of 808 by 634.
    if (wp->cx > client.Width() + B.left + B.right) {
      wp->x = -B.left;
      wp->y = -B.top;
      wp->cx = client.Width() + B.left + B.right;
      wp->cy = client.Height() + B.top + B.bottom;
    }
  }
  CRect wr;
  ::GetWindowRect(m_hWnd, &wr);
  // The region is cut for the coming size before it takes effect. Right-to-left windows are left
  // to OnWindowPosChanged.
  if (!(wp->flags & SWP_NOSIZE) && (wp->cx != wr.Width() || wp->cy != wr.Height()) && !(ex & WS_EX_LAYOUTRTL))
    UpdateWindowRegion(wp->cx, wp->cy);
  return result;
}

LRESULT CKTSkinObjectFrame::OnWindowPosChanged(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_WINDOWPOSCHANGED, wParam, lParam);
  const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (wp && !(wp->flags & SWP_NOSIZE)) {
    CRect wr;
    ::GetWindowRect(m_hWnd, &wr);
    // Catches sizes the region was not cut for beforehand, such as those of right-to-left windows.
    if (wr.Width() != m_nRegionWidth || wr.Height() != m_nRegionHeight) UpdateWindowRegion(wr.Width(), wr.Height());
  }
  return result;
}

LRESULT CKTSkinObjectFrame::OnPrint(WPARAM wParam, LPARAM lParam) {
  // This is an equality, not a bit test: a request that combines the frame with the client or
  // children goes to the default processing, with the counter raised for its duration.
  if ((DWORD)lParam != PRF_NONCLIENT) {
    ++m_nCalcCounter;
    LRESULT result = DefWindowProc(WM_PRINT, wParam, lParam);
    --m_nCalcCounter;
    return result;
  }
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // Flags are only cleared here; setting them stays with OnNcCalcSize, which also makes the room
  // for the bars.
  if (!(style & WS_VSCROLL)) m_spi[SB_VERT].visible = FALSE;
  if (!(style & WS_HSCROLL)) m_spi[SB_HORZ].visible = FALSE;
  HDC dc = reinterpret_cast<HDC>(wParam);
  if ((::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) && !(::GetLayout(dc) & LAYOUT_RTL))
    ::SetLayout(dc, LAYOUT_RTL);
  DrawFrame(CDC::FromHandle(dc));
  return 0;
}

LRESULT CKTSkinObjectFrame::OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(WM_GETMINMAXINFO, wParam, lParam);
  MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
  if (!mmi) return result;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  const CRect& B = m_rcBorders;
  if (FrameOption(this, KTSkinBars) && HasCaption(style)) {
    // Each button is counted as wide as the caption is high. With a top border of 30, three
    // buttons, an edge of 2 and a button height of 18, the minimum is 90 + 4 + 18 = 112.
    const int minWidth = B.top * (int)m_arrButtons.size() + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CYSIZE);
    mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, minWidth);
    mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, B.top + B.bottom);
  }
  if (FrameOption(this, KTSkinMetrics | KTSkinBars) && (ex & WS_EX_MDICHILD)) {
    // The size is changed first because it needs the old position. A height of 608 at -4 with a
    // top border of 30 becomes 634 at -30, so the bottom edge stays at 604.
    mmi->ptMaxSize.y += mmi->ptMaxPosition.y + B.top;
    mmi->ptMaxPosition.y = -B.top;
  }
  return result;
}

LRESULT CKTSkinObjectFrame::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  // The system uses the low four bits of wParam internally, so they are masked off before
  // comparing: 0xF012 becomes 0xF010, which is SC_MOVE.
  const UINT command = (UINT)(wParam & 0xFFF0);
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  if (command == SC_MAXIMIZE && !(style & WS_MAXIMIZE) && (ex & WS_EX_MDICHILD) &&
      FrameOption(this, KTSkinMetrics | KTSkinBars)) {
    // The platform maximises first; the borders are read afterwards because the size calculation
    // it triggers may have changed them. The placement is the one OnWindowPosChanging enforces.
    LRESULT result = DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
    CRect client;
    ::GetClientRect(::GetParent(m_hWnd), &client);
    const CRect& B = m_rcBorders;
    ::SetWindowPos(m_hWnd, nullptr, -B.left, -B.top, client.Width() + B.left + B.right,
                 client.Height() + B.top + B.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
  }
  if (HandleSysCommand(command, lParam)) return 0;
  if (command == SC_MOVE && (style & WS_MINIMIZE) && FrameOption(this, KTSkinBars)) {
    CallSystemDefWindowProc(WM_NCPAINT, 1, 0);
    RedrawFrame();
  }
  LRESULT result = DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
  // Code run by the command may have destroyed the window, hence the check before redrawing.
  if (command == SC_MINIMIZE && FrameOption(this, KTSkinBars) && ::IsWindow(m_hWnd)) RedrawFrame();
  return result;
}

LRESULT CKTSkinObjectFrame::OnEraseBkgnd(WPARAM wParam, LPARAM lParam) {
  // A class brush can be a system colour index plus one instead of a handle: 6 means colour 5, so
  // one is subtracted for the skin's brush. The class is shared by all its windows, so the
  // original value is put back right after the erase.
  const ULONG_PTR brush = ::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND);
  CKTSkinManagerMetrics* metrics = GetMetrics();
  if (brush >= 1 && brush <= 30 && metrics && metrics->GetBrush((int)brush - 1)) {
    ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(metrics->GetBrush((int)brush - 1)));
    LRESULT result = DefWindowProc(WM_ERASEBKGND, wParam, lParam);
    ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, (LONG_PTR)brush);
    return result;
  }
  return DefWindowProc(WM_ERASEBKGND, wParam, lParam);
}
