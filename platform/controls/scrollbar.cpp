// The scroll-bar control. Its state lives with the window manager's
// scroll-bar state (bar SB_CTL), so SetScrollInfo and the SBM_ messages
// agree; a press starts the same tracking loop as the frame's bars, and the
// arrow keys scroll when the control has the focus.
#include "platform/controls/listbox_internal.h"
#include "platform/controls/scrollbar.h"
#include "platform/user/scroll_internal.h"

#ifndef DLGC_WANTARROWS
// Implements the scroll-bar window class, including its size-box and size-grip forms, which have
// no scroll state and do not track. ScrollBarProc reads and changes position and range through the
// window manager's functions and keeps no copy of its own. Keys only send a scroll code to the
// parent; the position moves when someone sets it. The class is registered during static
// initialisation and can also be requested through EnsureScrollBarClass.
#define DLGC_WANTARROWS 0x0001
#endif

namespace platform::controls {
namespace {

using platform::user::GetScrollState;
using platform::user::ScrollBarState;

bool Vertical(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0; }
bool IsBox(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

// Does nothing without a parent. One set of codes serves both directions, because SB_LINEUP and
// SB_LINELEFT, and their like, have equal values; only the message differs.
void Send(HWND hwnd, WORD code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessageA(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(hwnd));
}

// The alignment styles fit the bar into the rectangle it was created with.
void Align(CREATESTRUCTA* cs) {
  DWORD st = static_cast<DWORD>(cs->style);
  if (st & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // Without either alignment style the box keeps the rectangle it was given.
    if (st & SBS_SIZEBOXTOPLEFTALIGN) {
      cs->cx = cx;
      cs->cy = cy;
    } else if (st & SBS_SIZEBOXBOTTOMRIGHTALIGN) {
      cs->x += cs->cx - cx;
      cs->y += cs->cy - cy;
      cs->cx = cx;
      cs->cy = cy;
    }
    return;
  }
  if (st & SBS_VERT) {
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    if (st & SBS_LEFTALIGN) cs->cx = cx;
    else if (st & SBS_RIGHTALIGN) {
      // Keeps the right edge in place: x 10 and width 100 with a 17-pixel bar become x 93 and
      // width 17, still ending at 110.
      cs->x += cs->cx - cx;
      cs->cx = cx;
    }
  } else {
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    if (st & SBS_TOPALIGN) cs->cy = cy;
    else if (st & SBS_BOTTOMALIGN) {
      cs->y += cs->cy - cy;
      cs->cy = cy;
    }
  }
}

void Paint(HWND hwnd, HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (IsBox(hwnd)) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (GetWindowLongW(hwnd, GWL_STYLE) & SBS_SIZEGRIP) DrawFrameControl(dc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HBRUSH brush = ControlColorBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
  // The default answer is the scroll-bar colour; the classic pattern stands for it.
  if (brush == GetSysColorBrush(COLOR_SCROLLBAR)) brush = nullptr;
  platform::user::PaintScrollBar(dc, rc, Vertical(hwnd), GetScrollState(hwnd, SB_CTL), IsWindowEnabled(hwnd) != FALSE,
                                 brush);
}

void Key(HWND hwnd, WPARAM vk) {
  WORD code;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    // Other keys send nothing.
    default: return;
  }
  Send(hwnd, code);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      // The left and right styles have the same values as top and bottom, so this test covers
      // vertical bars too.
      if (cs && (cs->style & (SBS_TOPALIGN | SBS_BOTTOMALIGN | SBS_SIZEBOX | SBS_SIZEGRIP))) {
        // The fit is worked out on a copy, which leaves the creation record as it was passed in.
        CREATESTRUCTA fit = *cs;
        Align(&fit);
        SetWindowPos(hwnd, nullptr, fit.x, fit.y, fit.cx, fit.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (!IsBox(hwnd)) {
        // Starts with range 0 to 0, page 0 and position 0; the owner has to set a range before
        // there is anything to scroll.
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS | SIF_PAGE, 0, 0, 0, 0, 0};
        platform::user::SetScrollInfoCore(hwnd, SB_CTL, si, false);
      }
      return 0;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      // A device context in wParam belongs to the sender, so BeginPaint and EndPaint are used only
      // without one.
      HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      if (!wp) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, which avoids a flash before Paint draws the bar.
      return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; without this
    // case, fast clicking on an arrow would lose presses.
    case WM_LBUTTONDBLCLK: {
      // The casts to short keep the sign of coordinates left of or above the client area.
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (IsBox(hwnd)) {
        if (GetWindowLongW(hwnd, GWL_STYLE) & SBS_SIZEGRIP) {
          HWND top = GetAncestor(hwnd, GA_ROOT);
          ClientToScreen(hwnd, &p);
          // Starts the system's sizing loop for the top-level window at its bottom right corner,
          // so the position must be in screen coordinates.
          if (top) SendMessageA(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(p.x, p.y));
        }
        return 0;
      }
      // A press takes the focus only when the bar is a tab stop; otherwise the focus stays where
      // it was.
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      ClientToScreen(hwnd, &p);
      platform::user::TrackScrollBar(hwnd, SB_CTL, p);
      return 0;
    }
    case WM_SETCURSOR:
      if ((GetWindowLongW(hwnd, GWL_STYLE) & SBS_SIZEGRIP)) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (!IsBox(hwnd)) Key(hwnd, wp);
      return 0;
    case WM_KEYUP:
      // The same keys as in Key, so each scroll begun by a key is closed with SB_ENDSCROLL on
      // release.
      if (!IsBox(hwnd) && (wp == VK_UP || wp == VK_DOWN || wp == VK_LEFT || wp == VK_RIGHT || wp == VK_PRIOR ||
                           wp == VK_NEXT || wp == VK_HOME || wp == VK_END))
        Send(hwnd, SB_ENDSCROLL);
      return 0;
    case WM_GETDLGCODE:
      // Makes a dialog leave the arrow keys to the bar instead of moving the focus with them.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      // Paint draws the bar by its enabled state, so a change has to be drawn anew.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SBM_SETSCROLLINFO: {
      auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
      if (!si) return 0;
      return platform::user::SetScrollInfoCore(hwnd, SB_CTL, *si, wp != 0);
    }
    case SBM_GETSCROLLINFO:
      return platform::user::GetScrollInfoCore(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    case SBM_GETSCROLLBARINFO:
      return GetScrollBarInfo(hwnd, OBJID_CLIENT, reinterpret_cast<SCROLLBARINFO*>(lp));
    case SBM_SETPOS: {
      // Read before the update, because the answer is the previous position.
      int old = GetScrollState(hwnd, SB_CTL).pos;
      SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wp), 0};
      platform::user::SetScrollInfoCore(hwnd, SB_CTL, si, lp != 0);
      return old;
    }
    case SBM_GETPOS:
      return GetScrollState(hwnd, SB_CTL).pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // Setting a range also answers the previous position, not the previous range.
      int old = GetScrollState(hwnd, SB_CTL).pos;
      SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wp), static_cast<int>(lp), 0, 0, 0};
      platform::user::SetScrollInfoCore(hwnd, SB_CTL, si, msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: {
      ScrollBarState s = GetScrollState(hwnd, SB_CTL);
      // Either pointer may be null when the caller wants only one end.
      if (wp) *reinterpret_cast<LPINT>(wp) = s.min;
      if (lp) *reinterpret_cast<LPINT>(lp) = s.max;
      return 0;
    }
    case SBM_ENABLE_ARROWS:
      return platform::user::EnableScrollBarCore(hwnd, SB_CTL, static_cast<UINT>(wp));
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void EnsureScrollBarClass() {
  // The static runs the registration once, however often and from whichever thread the function is
  // called. A failure is remembered as well and not tried again.
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
    wc.lpfnWndProc = ScrollBarProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = u"ScrollBar";
    return RegisterAnsiSystemClass(wc) != 0;
  }();
  (void)done;
}

namespace {
// Forces the call at start-up; later calls find the work done.
[[maybe_unused]] const bool kRegistered = (EnsureScrollBarClass(), true);
}

}  // namespace platform::controls
