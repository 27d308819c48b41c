// Hardware input: injection from the back ends, routing to the window under
// the mouse or with the capture (keys go to the thread of the foreground
// window and find their window as they are read: KeyboardTarget), and the
// cooking of a routed event when its thread retrieves it (hit-testing,
// WM_MOUSEACTIVATE and activation by click, WM_SETCURSOR, double clicks,
// mouse tracking, the WH_MOUSE and WH_KEYBOARD hooks, key state). Also
// capture and the cursor.
#include <algorithm>
#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/input.h"
#include "platform/user/port_internal.h"
#include "platform/user/winclass.h"

namespace platform::user {
void AppActivation(bool active);
HWND WindowAtPoint(POINT pt, bool sendHitTest, HWND above = nullptr);
HWND WindowBelowAtPoint(HWND hwnd, POINT pt);

namespace {

struct InputState {
  std::mutex lock;
  BYTE async[256] = {};
  BYTE sync[256] = {};
  // How many times each key's state was changed by a message: a keyboard
  // hook that runs a loop of its own may take the key's later messages
  // before the one it was called for is counted.
  unsigned keyChanges[256] = {};
  POINT cursor{640, 400};
  HCURSOR cursorShape = nullptr;
  int showCount = 0;
  RECT clip{0, 0, 0, 0};
  bool clipOn = false;
  UINT dblClickTime = 500;
  bool swapped = false;
  bool altAlone = false;  // Alt went down and no other key since
  // The thread the last routed mouse input was queued for.
  std::weak_ptr<ThreadInfo> mouseThread;
};

InputState& St() {
  static InputState* s = new InputState;
  return *s;
}

UINT ButtonMessage(platform::display::MouseButton b, bool down) {
  using platform::display::MouseButton;
  switch (b) {
    case MouseButton::Left:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
  }
}

int ButtonVk(platform::display::MouseButton b) {
  using platform::display::MouseButton;
  switch (b) {
    case MouseButton::Left:
      return VK_LBUTTON;
    case MouseButton::Right:
      return VK_RBUTTON;
    case MouseButton::Middle:
      return VK_MBUTTON;
    case MouseButton::X1:
      return VK_XBUTTON1;
    default:
      return VK_XBUTTON2;
  }
}

WPARAM MouseKeys(const BYTE* s) {
  WPARAM k = 0;
  if (s[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (s[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (s[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (s[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (s[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  if (s[VK_XBUTTON1] & 0x80) k |= MK_XBUTTON1;
  if (s[VK_XBUTTON2] & 0x80) k |= MK_XBUTTON2;
  return k;
}

// The window holding the mouse capture, on any thread (the foreground's first).
HWND GlobalCapture() {
  HWND fg = ForegroundWindow();
  if (fg) {
    auto ti = ThreadById(GetWindowThreadProcessId(fg, nullptr));
    if (ti && ti->capture && IsWindow(ti->capture)) return ti->capture;
  }
  for (auto& ti : AllThreads())
    if (ti->capture && IsWindow(ti->capture)) return ti->capture;
  return nullptr;
}

// The thread that gets keyboard input: the foreground window's.
std::shared_ptr<ThreadInfo> KeyboardThread() {
  HWND fg = ForegroundWindow();
  if (!fg) return nullptr;
  return ThreadById(GetWindowThreadProcessId(fg, nullptr));
}

void RouteMouse(UINT msg, WPARAM extraHigh, POINT pt) {
  HWND target = GlobalCapture();
  if (!target) {
    if (auto* ov = platform::display::internal::Overlay()) {
      RECT b = ov->Bounds();
      if (pt.x >= b.left && pt.x < b.right && pt.y >= b.top && pt.y < b.bottom) {
        ov->OnMouse(msg, pt);
        return;
      }
    }
    target = WindowAtPoint(pt, false);
  }
  WPARAM keys;
  {
    std::lock_guard<std::mutex> g(St().lock);
    keys = MouseKeys(St().async);
  }
  MSG m{target, msg, keys | (extraHigh << 16), MAKELPARAM(pt.x, pt.y), static_cast<DWORD>(TickNow()), pt};
  std::shared_ptr<ThreadInfo> queued = target ? PostInputMessage(target, m) : nullptr;
  if (queued) {
    std::lock_guard<std::mutex> g(St().lock);
    St().mouseThread = queued;
    return;
  }
  if (msg == WM_MOUSEMOVE) return;
  // A button pressed or released where no window takes it (empty screen,
  // the window it was pressed on gone) still changes what the program reads
  // of it, or it would believe the button held until its next click: the
  // change waits behind the mouse input the program has yet to read.
  std::shared_ptr<ThreadInfo> last;
  {
    std::lock_guard<std::mutex> g(St().lock);
    last = St().mouseThread.lock();
  }
  if (!PostButtonStateChange(last, m)) UpdateKeyStateFromMessage(m);
}

UINT NcMessage(UINT msg) {
  if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) return msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
  if (msg >= WM_XBUTTONDOWN && msg <= WM_XBUTTONDBLCLK) return msg - WM_XBUTTONDOWN + WM_NCXBUTTONDOWN;
  return msg;
}

bool IsButtonDown(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_XBUTTONDOWN;
}

void EndTracking(ThreadInfo* ti) {
  if (!ti->trackHwnd) return;
  HWND h = ti->trackHwnd;
  DWORD f = ti->trackFlags;
  ti->trackHwnd = nullptr;
  ti->trackFlags = 0;
  if (f & TME_LEAVE) PostCore(h, (f & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, false);
}

}  // namespace

HWND KeyboardTarget(ThreadInfo* ti) {
  if (ti->focus && IsWindow(ti->focus)) return ti->focus;
  if (ti->active && IsWindow(ti->active)) return ti->active;
  return nullptr;
}

BYTE* SyncKeyState() { return St().sync; }
BYTE* AsyncKeyState() { return St().async; }

POINT CursorPos() {
  std::lock_guard<std::mutex> g(St().lock);
  return St().cursor;
}

void SetCursorPosInternal(POINT p) {
  std::lock_guard<std::mutex> g(St().lock);
  SIZE s = platform::display::ScreenSize();
  p.x = std::clamp<LONG>(p.x, 0, s.cx - 1);
  p.y = std::clamp<LONG>(p.y, 0, s.cy - 1);
  if (St().clipOn) {
    p.x = std::clamp<LONG>(p.x, St().clip.left, St().clip.right - 1);
    p.y = std::clamp<LONG>(p.y, St().clip.top, St().clip.bottom - 1);
  }
  St().cursor = p;
}

void UpdateKeyStateFromMessage(const MSG& m) {
  BYTE* s = St().sync;
  auto press = [&](int vk, bool down) {
    if (down) {
      if (!(s[vk] & 0x80)) s[vk] ^= 0x01;
      s[vk] |= 0x80;
    } else {
      s[vk] &= static_cast<BYTE>(~0x80);
    }
  };
  std::lock_guard<std::mutex> g(St().lock);
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
      int vk = static_cast<int>(m.wParam & 0xFF);
      ++St().keyChanges[vk];
      press(vk, down);
      UINT scan = (m.lParam >> 16) & 0xFF;
      bool ext = (m.lParam >> 24) & 1;
      if (vk == VK_SHIFT) press(scan == 0x36 ? VK_RSHIFT : VK_LSHIFT, down);
      if (vk == VK_CONTROL) press(ext ? VK_RCONTROL : VK_LCONTROL, down);
      if (vk == VK_MENU) press(ext ? VK_RMENU : VK_LMENU, down);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      press(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      press(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
      press(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      press(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      press(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
      press(VK_MBUTTON, false);
      break;
  }
}

HWND MouseTarget(ThreadInfo* ti, const MSG& m, LRESULT* hitOut) {
  HWND hwnd = m.hwnd;
  const POINT pt = m.pt;
  LRESULT hit = HTCLIENT;
  if (!(ti->capture && ti->capture == hwnd)) {
    for (int guard = 0; guard < 16; ++guard) {
      hit = SendW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hit != HTTRANSPARENT) break;
      // A see-through window (a group box, a tab control outside its tabs)
      // passes the mouse to the next window below it among its siblings,
      // else to its parent; a top-level one to the window beneath it.
      HWND below = WindowBelowAtPoint(hwnd, pt);
      if (!below) break;
      hwnd = below;
    }
  } else if (ti->captureNonClient) {
    hit = SendW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  }
  if (hitOut) *hitOut = hit;
  return hwnd;
}

static unsigned KeyChanges(WPARAM vk) {
  std::lock_guard<std::mutex> g(St().lock);
  return St().keyChanges[vk & 0xFF];
}

bool CookInputMessage(ThreadInfo* ti, const QMsg& q, bool remove, MSG* out) {
  MSG m = q.msg;
  if (!IsWindow(m.hwnd)) {
    // The window went while its input waited: the message is dropped, but
    // the key or button it carries did change, or a key would stay down.
    UpdateKeyStateFromMessage(m);
    return false;
  }
  if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP) {
      const unsigned changes = KeyChanges(m.wParam);
      if (HooksInstalled(WH_KEYBOARD) &&
          CallHooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, m.wParam, m.lParam)) {
        // Eaten (a look without removal drops it too): the state follows,
        // unless the hook's own loop took a later message of the key (a
        // Tab's release read by the window it opened), whose state stands.
        if (KeyChanges(m.wParam) == changes) UpdateKeyStateFromMessage(m);
        return false;
      }
      if (remove && KeyChanges(m.wParam) == changes) UpdateKeyStateFromMessage(m);
    }
    *out = m;
    return true;
  }
  POINT pt = m.pt;
  if (m.message == WM_MOUSEWHEEL) {
    if (HooksInstalled(WH_MOUSE)) {
      MOUSEHOOKSTRUCT mh{pt, m.hwnd, HTCLIENT, 0};
      if (CallHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, m.message, reinterpret_cast<LPARAM>(&mh)))
        return false;
    }
    *out = m;
    return true;
  }
  const bool captured = ti->capture && ti->capture == m.hwnd;
  LRESULT hit = HTCLIENT;
  HWND hwnd = MouseTarget(ti, m, &hit);
  m.hwnd = hwnd;
  if (!captured && !IsWindowEnabled(hwnd)) {
    // A disabled window (one a modal dialog holds) takes no mouse input:
    // the cursor hears of it as an error hit (a click beeps), and the
    // message goes.
    SendW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTERROR, m.message));
    UpdateKeyStateFromMessage(m);
    return false;
  }
  if (HooksInstalled(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mh{pt, hwnd, static_cast<UINT>(hit), static_cast<ULONG_PTR>(q.extra)};
    if (CallHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, m.message, reinterpret_cast<LPARAM>(&mh))) {
      UpdateKeyStateFromMessage(m);
      return false;
    }
  }
  if (!remove) {
    // A look without removal sees the message in its cooked form only.
    UINT msg = m.message;
    if (hit != HTCLIENT && !captured) {
      m.message = NcMessage(msg);
      m.wParam = static_cast<WPARAM>(hit);
    } else {
      POINT c = pt;
      ScreenToClient(hwnd, &c);
      m.lParam = MAKELPARAM(c.x, c.y);
    }
    *out = m;
    return true;
  }
  UINT msg = m.message;
  // Mouse tracking: leaving the tracked window (or its client/non-client part).
  if (ti->trackHwnd) {
    bool nc = (ti->trackFlags & TME_NONCLIENT) != 0;
    if (ti->trackHwnd != hwnd || (hit == HTCLIENT) == nc) EndTracking(ti);
    else if (msg == WM_MOUSEMOVE && (ti->trackFlags & TME_HOVER)) {
      ti->hoverDue = TickNow() + ti->hoverTime;
      ti->hoverPt = pt;
    }
  }
  bool eat = false;
  if (IsButtonDown(msg) && !captured) {
    // Double clicks: same button, same window, soon enough, close enough.
    bool dblOk = hit != HTCLIENT;
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (w && (w->cls->style & CS_DBLCLKS)) dblOk = true;
    }
    DWORD now = m.time;
    if (dblOk && ti->lastClickMsg == msg && ti->lastClickHwnd == hwnd &&
        now - ti->lastClickTime <= GetDoubleClickTime() &&
        std::abs(pt.x - ti->lastClickPt.x) <= Metric(SM_CXDOUBLECLK) / 2 &&
        std::abs(pt.y - ti->lastClickPt.y) <= Metric(SM_CYDOUBLECLK) / 2) {
      msg += 2;  // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
      ti->lastClickMsg = 0;
    } else {
      ti->lastClickMsg = msg;
      ti->lastClickHwnd = hwnd;
      ti->lastClickTime = now;
      ti->lastClickPt = pt;
    }
    // Activation by click, unless the window declines it.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (top && top != ti->active) {
      LRESULT ma = SendW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, m.message));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
        bool disabled;
        {
          UserGuard g(UserLock());
          Wnd* tw = PeekWnd(top);
          disabled = !tw || (tw->style & WS_DISABLED);
        }
        if (!disabled) ActivateWindow(top, true, true);
      }
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) eat = true;
    }
  }
  if (!captured && IsWindow(hwnd)) SendW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(hit, m.message));
  UpdateKeyStateFromMessage(MSG{hwnd, msg, 0, 0, 0, {}});
  if (eat) return false;
  if (hit != HTCLIENT && !captured) {
    m.message = NcMessage(msg);
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(pt.x, pt.y);
  } else {
    m.message = msg;
    POINT c = pt;
    ScreenToClient(hwnd, &c);
    m.lParam = MAKELPARAM(c.x, c.y);
  }
  *out = m;
  return true;
}

void CheckMouseHover(ThreadInfo* ti) {
  if (!ti->trackHwnd || !(ti->trackFlags & TME_HOVER) || !ti->hoverDue) return;
  if (TickNow() < ti->hoverDue) return;
  HWND h = ti->trackHwnd;
  ti->trackFlags &= ~static_cast<DWORD>(TME_HOVER);
  ti->hoverDue = 0;
  POINT c = ti->hoverPt;
  bool nc = (ti->trackFlags & TME_NONCLIENT) != 0;
  if (!nc) ScreenToClient(h, &c);
  WPARAM keys;
  {
    std::lock_guard<std::mutex> g(St().lock);
    keys = MouseKeys(St().sync);
  }
  PostCore(h, nc ? WM_NCMOUSEHOVER : WM_MOUSEHOVER, nc ? HTCLIENT : keys, MAKELPARAM(c.x, c.y), false);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace platform::display {

void InjectMouseMove(int x, int y) {
  SetCursorPosInternal(POINT{x, y});
  RouteMouse(WM_MOUSEMOVE, 0, CursorPos());
}

void InjectMouseButton(MouseButton b, bool down, int x, int y) {
  SetCursorPosInternal(POINT{x, y});
  {
    std::lock_guard<std::mutex> g(St().lock);
    int vk = ButtonVk(b);
    if (down)
      St().async[vk] |= 0x80;
    else
      St().async[vk] &= static_cast<BYTE>(~0x80);
    // A click while Alt is held (Alt+drag) makes Alt's release an ordinary
    // one, as a key between would.
    if (down) St().altAlone = false;
  }
  WORD xb = b == MouseButton::X1 ? XBUTTON1 : b == MouseButton::X2 ? XBUTTON2 : 0;
  RouteMouse(ButtonMessage(b, down), xb, CursorPos());
}

void InjectMouseWheel(int delta, int x, int y) {
  SetCursorPosInternal(POINT{x, y});
  auto ti = KeyboardThread();
  HWND target = ti ? (ti->focus ? ti->focus : ti->active) : nullptr;
  if (!target) target = WindowAtPoint(POINT{x, y}, false);
  if (!target) return;
  WPARAM keys;
  {
    std::lock_guard<std::mutex> g(St().lock);
    keys = MouseKeys(St().async);
  }
  MSG m{target, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<short>(delta)), MAKELPARAM(x, y),
        static_cast<DWORD>(TickNow()), POINT{x, y}};
  PostInputMessage(target, m);
}

void InjectKey(UINT vk, UINT scan, bool down, bool extended) {
  vk &= 0xFF;
  // Left/right forms become the generic key, as the messages carry it.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) {
    extended = extended || vk == VK_RCONTROL;
    vk = VK_CONTROL;
  }
  if (vk == VK_LMENU || vk == VK_RMENU) {
    extended = extended || vk == VK_RMENU;
    vk = VK_MENU;
  }
  if (!scan) scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  bool wasDown, alt, ctrl, altAlone;
  {
    std::lock_guard<std::mutex> g(St().lock);
    BYTE* a = St().async;
    wasDown = (a[vk] & 0x80) != 0;
    if (down) {
      if (!wasDown) a[vk] ^= 0x01;
      a[vk] |= 0x80;
    } else {
      a[vk] &= static_cast<BYTE>(~0x80);
    }
    if (down && vk == VK_MENU) {
      if (!wasDown) St().altAlone = true;
    } else if (down) {
      St().altAlone = false;
    }
    altAlone = St().altAlone;
    alt = (a[VK_MENU] & 0x80) != 0;
    ctrl = (a[VK_CONTROL] & 0x80) != 0;
  }
  auto ti = KeyboardThread();
  if (!ti) return;
  // Alt (without Ctrl) and F10 are "system" keys, and so is any key read
  // while the thread has no focus window (decided as it is read). Alt's own
  // release is one only when nothing was pressed while it was down: after
  // Alt+key it is an ordinary release.
  bool sys = vk == VK_MENU && !down ? altAlone && !ctrl : ((alt || vk == VK_MENU) && !ctrl) || vk == VK_F10;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16) | (extended ? (1L << 24) : 0);
  // The context bit: Alt is down as the key goes (so never on Alt's release).
  if (alt && !ctrl && sys) lp |= 1L << 29;
  if (down ? wasDown : true) lp |= 1L << 30;
  if (!down) lp |= 1L << 31;
  lp &= 0xFFFFFFFF;
  MSG m{nullptr, msg, vk, static_cast<LPARAM>(static_cast<DWORD>(lp)), static_cast<DWORD>(TickNow()), CursorPos()};
  PostKeyboardInput(ti, m);
}

void InjectChar(WCHAR ch) {
  auto ti = KeyboardThread();
  if (!ti) return;
  // A committed character arrives as WM_CHAR in its wide form (an ANSI
  // reader gets it as its GBK bytes), queued behind the keys injected
  // before it so typing keeps its order, and goes to the focus of when it
  // is read, as keys do.
  MSG m{nullptr, WM_CHAR, ch, 1, static_cast<DWORD>(TickNow()), CursorPos()};
  PostKeyboardInput(ti, m);
}

void InjectAppActivation(bool active) { AppActivation(active); }

HCURSOR ShownCursor() {
  std::lock_guard<std::mutex> g(St().lock);
  return St().showCount >= 0 ? St().cursorShape : nullptr;
}

}  // namespace platform::display

HWND SetCapture(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  HWND old = ti->capture;
  if (hwnd) {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w || w->tid != ti->tid) return nullptr;
  }
  if (old == hwnd) return old;
  ti->capture = hwnd;
  ti->captureNonClient = false;
  if (old && IsWindow(old)) SendW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  NotifyWinEventInternal(hwnd ? EVENT_SYSTEM_CAPTURESTART : EVENT_SYSTEM_CAPTUREEND, hwnd ? hwnd : old, OBJID_WINDOW,
                         CHILDID_SELF);
  return old;
}

BOOL ReleaseCapture() {
  ThreadInfo* ti = CurrentThread();
  HWND old = ti->capture;
  if (!old) return TRUE;
  ti->capture = nullptr;
  if (IsWindow(old)) SendW(old, WM_CAPTURECHANGED, 0, 0);
  // The window now under the mouse gets a move, so it can set its cursor.
  POINT p = CursorPos();
  platform::display::InjectMouseMove(p.x, p.y);
  return TRUE;
}

HWND GetCapture() {
  ThreadInfo* ti = CurrentThread();
  if (ti->capture && !IsWindow(ti->capture)) ti->capture = nullptr;
  return ti->capture;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize < 16) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadInfo* ti = CurrentThread();
  if (tme->dwFlags & TME_QUERY) {
    tme->dwFlags = ti->trackFlags;
    tme->hwndTrack = ti->trackHwnd;
    tme->dwHoverTime = ti->hoverTime;
    return TRUE;
  }
  if (!IsWindow(tme->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (tme->dwFlags & TME_CANCEL) {
    if (ti->trackHwnd == tme->hwndTrack) {
      ti->trackFlags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!(ti->trackFlags & (TME_HOVER | TME_LEAVE))) ti->trackHwnd = nullptr;
    }
    return TRUE;
  }
  // Tracking starts only while the mouse is over the window; otherwise the
  // leave comes at once.
  POINT p = CursorPos();
  HWND under = WindowAtPoint(p, false);
  if (under != tme->hwndTrack) {
    if (tme->dwFlags & TME_LEAVE)
      PostCore(tme->hwndTrack, (tme->dwFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, false);
    return TRUE;
  }
  if (ti->trackHwnd && ti->trackHwnd != tme->hwndTrack) EndTracking(ti);
  ti->trackHwnd = tme->hwndTrack;
  ti->trackFlags = (ti->trackFlags & ~static_cast<DWORD>(TME_NONCLIENT)) | (tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT));
  if (tme->dwFlags & TME_HOVER) {
    ti->hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
    ti->hoverDue = TickNow() + ti->hoverTime;
    ti->hoverPt = p;
  }
  return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }

UINT GetDoubleClickTime() {
  std::lock_guard<std::mutex> g(St().lock);
  return St().dblClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard<std::mutex> g(St().lock);
  St().dblClickTime = ms ? ms : 500;
  return TRUE;
}

BOOL SwapMouseButton(BOOL swap) {
  std::lock_guard<std::mutex> g(St().lock);
  BOOL old = St().swapped;
  St().swapped = swap != FALSE;
  return old;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  // Runs its own little loop: a move beyond the drag rectangle before the
  // button comes up is a drag.
  ClientToScreen(hwnd, &pt);
  RECT r{pt.x - Metric(SM_CXDRAG), pt.y - Metric(SM_CYDRAG), pt.x + Metric(SM_CXDRAG) + 1,
         pt.y + Metric(SM_CYDRAG) + 1};
  SetCapture(hwnd);
  MSG m;
  BOOL result = FALSE;
  for (;;) {
    if (!PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (!PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        WaitMessage();
        continue;
      }
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE) {
      POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
      ClientToScreen(m.hwnd, &p);
      if (!PtInRect(&r, p)) {
        result = TRUE;
        break;
      }
    }
  }
  ReleaseCapture();
  return result;
}

HCURSOR SetCursor(HCURSOR c) {
  HCURSOR old;
  {
    std::lock_guard<std::mutex> g(St().lock);
    old = St().cursorShape;
    St().cursorShape = c;
  }
  if (old != c) NotifyCursorChanged(c);
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> g(St().lock);
  return St().cursorShape;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  platform::display::InjectMouseMove(x, y);
  return TRUE;
}

int ShowCursor(BOOL show) {
  int n;
  {
    std::lock_guard<std::mutex> g(St().lock);
    St().showCount += show ? 1 : -1;
    n = St().showCount;
  }
  NotifyCursorChanged(platform::display::ShownCursor());
  return n;
}

BOOL ClipCursor(const RECT* rc) {
  std::lock_guard<std::mutex> g(St().lock);
  if (rc) {
    St().clip = *rc;
    St().clipOn = true;
  } else {
    St().clipOn = false;
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rc) {
  if (!rc) return FALSE;
  std::lock_guard<std::mutex> g(St().lock);
  if (St().clipOn) {
    *rc = St().clip;
  } else {
    SIZE s = platform::display::ScreenSize();
    *rc = RECT{0, 0, s.cx, s.cy};
  }
  return TRUE;
}

BOOL GetCursorInfo(PCURSORINFO info) {
  if (!info) return FALSE;
  std::lock_guard<std::mutex> g(St().lock);
  info->flags = St().showCount >= 0 ? CURSOR_SHOWING : 0;
  info->hCursor = St().cursorShape;
  info->ptScreenPos = St().cursor;
  return TRUE;
}

SHORT GetKeyState(int vk) {
  std::lock_guard<std::mutex> g(St().lock);
  BYTE s = St().sync[vk & 0xFF];
  return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  std::lock_guard<std::mutex> g(St().lock);
  BYTE s = St().async[vk & 0xFF];
  return static_cast<SHORT>((s & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::mutex> g(St().lock);
  memcpy(state, St().sync, 256);
  return TRUE;
}

BOOL SetKeyboardState(LPBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::mutex> g(St().lock);
  memcpy(St().sync, state, 256);
  return TRUE;
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR) {
  platform::display::InjectKey(vk, scan, !(flags & KEYEVENTF_KEYUP), (flags & KEYEVENTF_EXTENDEDKEY) != 0);
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR) {
  POINT p = CursorPos();
  if (flags & MOUSEEVENTF_MOVE) {
    if (flags & MOUSEEVENTF_ABSOLUTE) {
      SIZE s = platform::display::ScreenSize();
      p.x = static_cast<LONG>(static_cast<int64_t>(dx) * s.cx / 65536);
      p.y = static_cast<LONG>(static_cast<int64_t>(dy) * s.cy / 65536);
    } else {
      p.x += static_cast<int>(dx);
      p.y += static_cast<int>(dy);
    }
    platform::display::InjectMouseMove(p.x, p.y);
  }
  using platform::display::MouseButton;
  if (flags & MOUSEEVENTF_LEFTDOWN) platform::display::InjectMouseButton(MouseButton::Left, true, p.x, p.y);
  if (flags & MOUSEEVENTF_LEFTUP) platform::display::InjectMouseButton(MouseButton::Left, false, p.x, p.y);
  if (flags & MOUSEEVENTF_RIGHTDOWN) platform::display::InjectMouseButton(MouseButton::Right, true, p.x, p.y);
  if (flags & MOUSEEVENTF_RIGHTUP) platform::display::InjectMouseButton(MouseButton::Right, false, p.x, p.y);
  if (flags & MOUSEEVENTF_MIDDLEDOWN) platform::display::InjectMouseButton(MouseButton::Middle, true, p.x, p.y);
  if (flags & MOUSEEVENTF_MIDDLEUP) platform::display::InjectMouseButton(MouseButton::Middle, false, p.x, p.y);
  if (flags & MOUSEEVENTF_WHEEL) platform::display::InjectMouseWheel(static_cast<int>(data), p.x, p.y);
}

PLATFORM_EXPORT("USER32.dll", "SetCapture", &SetCapture);
PLATFORM_EXPORT("USER32.dll", "ReleaseCapture", &ReleaseCapture);
PLATFORM_EXPORT("USER32.dll", "GetCapture", &GetCapture);
PLATFORM_EXPORT("USER32.dll", "TrackMouseEvent", &TrackMouseEvent);
PLATFORM_EXPORT("USER32.dll", "GetDoubleClickTime", &GetDoubleClickTime);
PLATFORM_EXPORT("USER32.dll", "SetDoubleClickTime", &SetDoubleClickTime);
PLATFORM_EXPORT("USER32.dll", "SwapMouseButton", &SwapMouseButton);
PLATFORM_EXPORT("USER32.dll", "DragDetect", &DragDetect);
PLATFORM_EXPORT("USER32.dll", "SetCursor", &SetCursor);
PLATFORM_EXPORT("USER32.dll", "GetCursor", &GetCursor);
PLATFORM_EXPORT("USER32.dll", "GetCursorPos", &GetCursorPos);
PLATFORM_EXPORT("USER32.dll", "SetCursorPos", &SetCursorPos);
PLATFORM_EXPORT("USER32.dll", "ShowCursor", &ShowCursor);
PLATFORM_EXPORT("USER32.dll", "ClipCursor", &ClipCursor);
PLATFORM_EXPORT("USER32.dll", "GetClipCursor", &GetClipCursor);
PLATFORM_EXPORT("USER32.dll", "GetCursorInfo", &GetCursorInfo);
PLATFORM_EXPORT("USER32.dll", "GetKeyState", &GetKeyState);
PLATFORM_EXPORT("USER32.dll", "GetAsyncKeyState", &GetAsyncKeyState);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardState", &GetKeyboardState);
PLATFORM_EXPORT("USER32.dll", "SetKeyboardState", &SetKeyboardState);
PLATFORM_EXPORT("USER32.dll", "keybd_event", &keybd_event);
PLATFORM_EXPORT("USER32.dll", "mouse_event", &mouse_event);
