// The modal loops of the default frame: moving and sizing a window with the
// mouse or the keyboard (SC_MOVE, SC_SIZE with a WMSZ_ direction), and
// tracking a caption button until the mouse is released.
#include <algorithm>

#include "platform/user/core.h"
#include "platform/user/nonclient.h"

namespace platform::user {
namespace {

// Gives the message's point in screen coordinates. Mouse messages carry client coordinates of
// their window and are converted, and other messages are taken as they are. The casts to short
// keep the sign, so 0xFFFF becomes -1 on a monitor left of the primary one.
POINT MsgPoint(const MSG& m) {
  POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
  if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ClientToScreen(m.hwnd, &p);
  return p;
}

}  // namespace

// Each mouse move rebuilds the rectangle from orig plus the whole distance from start, in screen
// coordinates, so clamping or a handler's change in one step never adds up over later ones.
void MoveSizeLoop(HWND hwnd, WPARAM cmd, POINT start) {
  // The low four bits hold the direction: 0xF008 splits into SC_SIZE (0xF000) and 8,
  // WMSZ_BOTTOMRIGHT.
  UINT sc = static_cast<UINT>(cmd & 0xFFF0);
  UINT dir = static_cast<UINT>(cmd & 0x000F);
  bool moving = sc == SC_MOVE;
  if (IsZoomed(hwnd) && moving) return;
  if (HooksInstalled(WH_CBT)) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A nonzero hook result refuses the operation. It is asked before WM_ENTERSIZEMOVE and the
    // capture, so there is nothing to undo.
    if (CallHooks(WH_CBT, HCBT_MOVESIZE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&r))) return;
  }
  RECT orig;
  GetWindowRect(hwnd, &orig);
  HWND parent = GetAncestor(hwnd, GA_PARENT);
  bool child = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
  // Read once, so the same limits hold for the whole drag. std::clamp below needs each minimum to
  // be no larger than its maximum.
  MINMAXINFO mmi = MinMaxInfo(hwnd);
  SendW(hwnd, WM_ENTERSIZEMOVE);
  SetCapture(hwnd);
  CurrentThread()->captureNonClient = true;
  bool byKeyboard = dir == 0 && !moving;
  if (moving && start.x == 0 && start.y == 0) GetCursorPos(&start);
  RECT cur = orig;
  bool done = false, cancel = false;
  // Losing the capture, for instance to a window activated by a dispatched message, ends the loop
  // and keeps the last rectangle.
  while (!done && GetCapture() == hwnd) {
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // GetMessageW has taken WM_QUIT off the queue, so it is posted again with its exit code for
      // the outer message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilterW(&m, MSGF_MAX + 0)) continue;
    switch (m.message) {
      case WM_KEYDOWN:
        if (m.wParam == VK_ESCAPE) {
          cancel = true;
          done = true;
        } else if (m.wParam == VK_RETURN) {
          done = true;
        } else if (m.wParam == VK_LEFT || m.wParam == VK_RIGHT || m.wParam == VK_UP || m.wParam == VK_DOWN) {
          int dx = m.wParam == VK_LEFT ? -8 : m.wParam == VK_RIGHT ? 8 : 0;
          int dy = m.wParam == VK_UP ? -8 : m.wParam == VK_DOWN ? 8 : 0;
          // The first arrow key picks the edge to size. The edge then stays fixed: after Left, the
          // Up key no longer changes the rectangle.
          if (byKeyboard && !dir) dir = dx < 0 ? WMSZ_LEFT : dx > 0 ? WMSZ_RIGHT : dy < 0 ? WMSZ_TOP : WMSZ_BOTTOM;
          POINT p;
          GetCursorPos(&p);
          p.x += dx;
          p.y += dy;
          // The key becomes a mouse move of 8 pixels and shares the code below. The null hwnd
          // marks lParam as screen coordinates already, and moving the cursor lets the next key
          // continue from there.
          m.message = WM_MOUSEMOVE;
          m.hwnd = nullptr;
          m.lParam = MAKELPARAM(p.x, p.y);
          SetCursorPos(p.x, p.y);
        }
        break;
      case WM_LBUTTONUP:
        done = true;
        break;
      case WM_MOUSEMOVE:
        break;
      default:
        TranslateMessage(&m);
        DispatchMessageW(&m);
        continue;
    }
    if (m.message != WM_MOUSEMOVE || done) continue;
    POINT p = m.hwnd ? MsgPoint(m) : POINT{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    int dx = p.x - start.x, dy = p.y - start.y;
    RECT r = orig;
    if (moving) {
      OffsetRect(&r, dx, dy);
      SendW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
    } else {
      if (dir == WMSZ_LEFT || dir == WMSZ_TOPLEFT || dir == WMSZ_BOTTOMLEFT) r.left += dx;
      if (dir == WMSZ_RIGHT || dir == WMSZ_TOPRIGHT || dir == WMSZ_BOTTOMRIGHT) r.right += dx;
      if (dir == WMSZ_TOP || dir == WMSZ_TOPLEFT || dir == WMSZ_TOPRIGHT) r.top += dy;
      if (dir == WMSZ_BOTTOM || dir == WMSZ_BOTTOMLEFT || dir == WMSZ_BOTTOMRIGHT) r.bottom += dy;
      // Minimum and maximum tracking sizes.
      int w = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
      int h = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
      // The dragged edge takes up the correction and the opposite one stays put. With edges 100
      // and 300 and a minimum width of 112, dragging the left edge to 250 leaves 50, so left
      // becomes 300 - 112 = 188.
      if (r.left != orig.left) r.left = r.right - w; else r.right = r.left + w;
      if (r.top != orig.top) r.top = r.bottom - h; else r.bottom = r.top + h;
      SendW(hwnd, WM_SIZING, dir, reinterpret_cast<LPARAM>(&r));
    }
    cur = r;
    // SetWindowPos expects a child's position in its parent's client coordinates, while r is in
    // screen coordinates.
    if (child) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
  }
  // A capture that another window has taken meanwhile is left alone.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (cancel) {
    RECT r = orig;
    if (child) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendW(hwnd, WM_EXITSIZEMOVE);
  (void)cur;
}

// Presses a caption button until the mouse comes up; true when it came up
// over the button.
bool TrackCaptionButton(HWND hwnd, LRESULT hit) {
  SetCapture(hwnd);
  CurrentThread()->captureNonClient = true;
  bool over = true;
  for (;;) {
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      over = false;
      break;
    }
    if (GetCapture() != hwnd) {
      over = false;
      break;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_MOUSEMOVE) {
      POINT p = MsgPoint(m);
      // Recomputed on every move, so leaving the button and coming back counts as over it again.
      // The value at button-up is the result.
      over = NcHitTest(hwnd, p) == hit;
      if (m.message == WM_LBUTTONUP) break;
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      over = false;
      break;
    }
    DispatchMessageW(&m);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return over;
}

}  // namespace platform::user
