// The scroll-bar tracking loop: a pressed arrow or page area repeats on a
// timer while the mouse stays on it; the thumb follows the mouse with
// SB_THUMBTRACK and lands with SB_THUMBPOSITION; SB_ENDSCROLL closes every
// press. The loop runs with the mouse captured and dispatches everything else.
#include <algorithm>

#include "platform/user/core.h"
#include "platform/user/scroll_internal.h"

namespace platform::user {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFFA;
// Milliseconds before the first repeat. The longer wait lets a short click scroll once; after it,
// requests come every 50 ms.
constexpr UINT kFirstDelay = 350;
constexpr UINT kRepeatDelay = 50;

// Gives screen coordinates. The casts to short keep the sign, since coordinates are negative on a
// monitor left of or above the primary one.
POINT MsgPoint(const MSG& m) {
  POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
  if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.hwnd) ClientToScreen(m.hwnd, &p);
  return p;
}

}  // namespace

// Returns only when the press is over. Until the first StoreScrollTracking nothing has changed, so
// the early returns need no cleanup; after it, every way out of the loop passes through the code
// below it.
void TrackScrollBar(HWND hwnd, int bar, POINT screenPt) {
  RECT rc;
  bool vertical = bar == SB_VERT;
  if (!ScrollBarScreenRect(hwnd, bar, &rc, &vertical)) return;
  if (!IsWindowEnabled(hwnd)) return;
  ScrollBarState s = GetScrollState(hwnd, bar);
  if ((s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return;
  // Taken once at the press. A drag measures against this copy throughout, so the thumb's length
  // and the grab point hold still even if a handler changes the page.
  ScrollGeometry g = ComputeScrollGeometry(rc, vertical, s);
  ScrollPart part = ScrollHitTest(g, rc, screenPt);
  if (part == kPartNone) return;
  if (part == kPartArrowStart && (s.disabled & ESB_DISABLE_LTUP)) return;
  if (part == kPartArrowEnd && (s.disabled & ESB_DISABLE_RTDN)) return;

  // A control without a parent still tracks and redraws, but its requests go nowhere.
  HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  LPARAM ctl = bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
  auto send = [&](WORD code, int pos) {
    // The message has 16 bits for the position: 70000 arrives as 4464. The full value is in the
    // stored tracking state.
    if (target) SendW(target, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), ctl);
  };
  auto along = [&](POINT p) { return vertical ? p.y - rc.top : p.x - rc.left; };
  // The request a press on `part` repeats.
  auto codeOf = [](ScrollPart p) -> WORD {
    switch (p) {
      case kPartArrowStart: return SB_LINEUP;
      case kPartArrowEnd: return SB_LINEDOWN;
      case kPartPageStart: return SB_PAGEUP;
      case kPartPageEnd: return SB_PAGEDOWN;
      default: return SB_ENDSCROLL;
    }
  };

  // Where inside the thumb it was taken. With its top at 91 and a press at 95 this is 4, so moving
  // the mouse to 105 puts the top at 101 and the thumb does not jump.
  int grab = along(screenPt) - g.thumbTop;
  int trackPos = s.pos;
  // Stored before the redraw, which paints the held part from this state.
  StoreScrollTracking(hwnd, bar, true, part, trackPos);
  RedrawScrollBar(hwnd, bar);
  SetCapture(hwnd);
  if (bar != SB_CTL) CurrentThread()->captureNonClient = true;
  if (part != kPartThumb) {
    SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
    // The first request goes out at once; the timer only adds the repeats.
    send(codeOf(part), 0);
  }
  POINT last = screenPt;
  bool over = true;
  for (;;) {
    // A handler run by a send or a dispatch may have moved the capture elsewhere; the button-up
    // might then never arrive here, so tracking ends.
    if (GetCapture() != hwnd) break;
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // WM_QUIT was taken from the queue here, so it is posted again with its exit code for the
      // outer message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // A message that a filter hook claims is dropped before the loop looks at it.
    if (CallMsgFilterW(&m, MSGF_SCROLLBAR)) continue;
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      last = m.message == WM_NCMOUSEMOVE
                 ? POINT{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))}
                 : MsgPoint(m);
      if (part == kPartThumb) {
        // Read afresh, because the handler of an earlier request may have changed the range.
        ScrollBarState now = GetScrollState(hwnd, bar);
        int pos = ScrollPosFromThumb(g, now, along(last) - grab);
        // Several pixels can stand for one position; only a real change is stored, drawn and sent,
        // in that order, so the handler finds the new state in place.
        if (pos != trackPos) {
          trackPos = pos;
          StoreScrollTracking(hwnd, bar, true, part, trackPos);
          RedrawScrollBar(hwnd, bar);
          send(SB_THUMBTRACK, trackPos);
        }
      } else {
        ScrollBarState now = GetScrollState(hwnd, bar);
        ScrollGeometry ng = ComputeScrollGeometry(rc, vertical, now);
        // Decides only how the part is drawn. The timer makes its own test, so leaving the part
        // pauses the repeats and returning resumes them.
        bool nowOver = ScrollHitTest(ng, rc, last) == part;
        if (nowOver != over) {
          over = nowOver;
          StoreScrollTracking(hwnd, bar, true, over ? part : kPartNone, trackPos);
          RedrawScrollBar(hwnd, bar);
        }
      }
      continue;
    }
    if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
      // Setting a timer with the same id replaces it, which turns the first long delay into the
      // short one.
      SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
      ScrollBarState now = GetScrollState(hwnd, bar);
      ScrollGeometry ng = ComputeScrollGeometry(rc, vertical, now);
      // A page press stops once the thumb reaches the mouse.
      if (ScrollHitTest(ng, rc, last) == part) send(codeOf(part), 0);
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  KillTimer(hwnd, kRepeatTimer);
  // The capture is given up only if it is still this window's; another window may have taken it
  // meanwhile.
  if (GetCapture() == hwnd) ReleaseCapture();
  // Sent while the bar still counts as tracked, so the handler can read the full position. The
  // tracking state is cleared next, and the last redraw shows the thumb at `pos`: if no handler
  // stored the new position, it goes back to the old one.
  if (part == kPartThumb) send(SB_THUMBPOSITION, trackPos);
  StoreScrollTracking(hwnd, bar, false, kPartNone, 0);
  send(SB_ENDSCROLL, 0);
  RedrawScrollBar(hwnd, bar);
}

}  // namespace platform::user
