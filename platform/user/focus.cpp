// Activation and focus: SetActiveWindow, SetForegroundWindow and SetFocus
// with their message sequences (HCBT_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
// WM_ACTIVATEAPP across threads, HCBT_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS),
// EnableWindow, and what happens when the focus or active window goes away.
#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/port_internal.h"
#include "platform/user/queue.h"

namespace platform::user {
namespace {

// One foreground window for the whole process, while active and focus are kept per thread in
// ThreadInfo. UserLock guards it, and it can still hold the handle of a window that has gone, so
// readers check it with PeekWnd first.
HWND foreground = nullptr;
HWND lastForeground = nullptr;  // restored when the application regains the desktop
// Makes AppActivation act on changes only: a second loss or regain in a row finds the flag already
// set and sends nothing.
bool appActive = true;

}  // namespace

HWND ForegroundWindow() {
  UserGuard g(UserLock());
  // A dead handle is dropped here, when somebody asks, so the result is either null or a window
  // that exists.
  if (foreground && !PeekWnd(foreground)) foreground = nullptr;
  return foreground;
}

// Only stores the handle: no messages or hooks, and lastForeground stays as it was. ActivateWindow
// is the way to change the foreground with its message sequence.
void SetForegroundInternal(HWND hwnd) {
  UserGuard g(UserLock());
  foreground = hwnd;
}

// Active means active on the window's own thread. Several windows can pass at once, one per
// thread, and none of them need be the foreground window.
bool WindowIsActive(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w || !w->thread) return false;
  return w->thread->active == hwnd;
}

// Works in turns: state is read or written under UserLock, and the lock is released before each
// hook call or message, because handlers may destroy windows or activate others. That is why
// handles are kept across the sends and looked up or checked again afterwards. Returns false for
// an unknown window, a missing thread or a hook's veto.
bool ActivateWindow(HWND hwnd, bool mouse, bool setForeground) {
  HWND old;
  std::shared_ptr<ThreadInfo> newThread, oldThread;
  ThreadInfo* me = CurrentThread();
  {
    UserGuard g(UserLock());
    Wnd* w = hwnd ? PeekWnd(hwnd) : nullptr;
    if (hwnd && !w) return false;
    if (w) {
      // A child stands for its top-level window, so from here on hwnd may differ from what the
      // caller passed.
      w = TopLevelOf(w);
      hwnd = w->hwnd;
      if (w->IsChild()) return false;
      newThread = w->thread;
    } else {
      // A null hwnd means the calling thread gives up its active window. The shared pointer keeps
      // the ThreadInfo alive through the sends below.
      newThread = ThreadById(me->tid);
    }
    if (!newThread) return false;
    old = newThread->active;
    if (old && !PeekWnd(old)) old = nullptr;
    // When the foreground belongs to another thread, that window is the one to deactivate, not
    // this thread's own active one. With window 1 of thread A in front and window 2 of thread B
    // asked for, old becomes 1 and oldThread becomes A.
    if (setForeground && foreground && foreground != hwnd) {
      Wnd* f = PeekWnd(foreground);
      if (f && f->thread != newThread) {
        oldThread = f->thread;
        old = foreground;
      }
    }
    // Already active: success with no hook and no messages, though the foreground may still have
    // to move to it.
    if (old == hwnd) {
      if (setForeground && hwnd) foreground = hwnd;
      return true;
    }
  }
  // The hook is asked before any message goes out or state changes, so a nonzero answer leaves
  // everything as it was. Activating nothing is not put to it.
  if (hwnd && HooksInstalled(WH_CBT)) {
    CBTACTIVATESTRUCT cbt{mouse ? TRUE : FALSE, old};
    if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)))
      return false;
  }
  if (old && IsWindow(old)) {
    if (!SendW(old, WM_NCACTIVATE, FALSE, 0) && false) return false;
    SendW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
  }
  // oldTid stays 0 when there was no old window or it died in its deactivation messages. The
  // WM_ACTIVATEAPP step below relies on that.
  DWORD oldTid = 0, newTid = newThread->tid;
  {
    UserGuard g(UserLock());
    Wnd* o = old ? PeekWnd(old) : nullptr;
    if (o) oldTid = o->tid;
    // Cleared only if it is still old, since a handler of the messages above may have activated
    // another window on that thread.
    if (oldThread && oldThread->active == old) oldThread->active = nullptr;
    newThread->active = hwnd;
    // Without setForeground, the foreground moves only if there is none or it already belongs to
    // this thread, so a background thread changes its own active window and stays behind.
    if (setForeground || !foreground || (foreground && PeekWnd(foreground) && PeekWnd(foreground)->thread == newThread))
      foreground = hwnd;
    // A null hwnd leaves the previous value, so AppActivation still has a window to come back to.
    if (hwnd) lastForeground = hwnd;
    Wnd* w = hwnd ? PeekWnd(hwnd) : nullptr;
    if (w) {
      // The owner remembers its last active popup.
      Wnd* root = w;
      while (root->owner) root = root->owner;
      // Only the root of the owner chain is updated: if A owns B and B owns C, activating C makes
      // it the last active popup of A, and B is left alone.
      root->lastActivePopup = w;
    }
  }
  // The window comes to the top of the z-order first (one position change,
  // told with the platform's flags: SWP_NOSIZE | SWP_NOMOVE).
  if (hwnd) {
    Wnd* w;
    {
      UserGuard g(UserLock());
      w = PeekWnd(hwnd);
    }
    // A hidden window is activated without being raised or shown.
    if (w && (w->style & WS_VISIBLE)) SetWindowPosCore(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE, true);
  }
  // A change of thread is a change of application for WM_ACTIVATEAPP; so is
  // a thread left with no active window.
  if (!hwnd && old) {
    // Handles are collected under the lock and sent to after it is released, since a handler may
    // create or destroy top-level windows and upset a walk over the list.
    std::vector<HWND> losing;
    {
      UserGuard g(UserLock());
      for (Wnd* t : TopLevels())
        if (t->tid == oldTid) losing.push_back(t->hwnd);
    }
    for (HWND h : losing)
      if (IsWindow(h)) SendW(h, WM_ACTIVATEAPP, FALSE, 0);
  } else if (oldTid != newTid || !old) {
    std::vector<HWND> losing, gaining;
    {
      UserGuard g(UserLock());
      for (Wnd* t : TopLevels()) {
        // With oldTid 10 and newTid 20, each top-level window of thread 10 hears FALSE with 20,
        // then each one of thread 20 hears TRUE with 10. Within a single thread both lists stay
        // empty.
        if (oldTid && oldTid != newTid && t->tid == oldTid) losing.push_back(t->hwnd);
        if (hwnd && t->tid == newTid && old && oldTid != newTid) gaining.push_back(t->hwnd);
      }
    }
    for (HWND h : losing) SendW(h, WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(newTid));
    // With no window active before, only the activated window is told, not the thread's other
    // top-level windows.
    if (!old && hwnd) gaining.push_back(hwnd);
    for (HWND h : gaining) SendW(h, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(oldTid));
  }
  // Checked again, as the messages above may have destroyed it. No focus is set in this branch:
  // that is left to the window's handling of WM_ACTIVATE, and SetFocus allows for it having
  // happened.
  if (hwnd && IsWindow(hwnd)) {
    SendW(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendW(hwnd, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
          reinterpret_cast<LPARAM>(old));
    NotifyWinEventInternal(EVENT_SYSTEM_FOREGROUND, hwnd, OBJID_WINDOW, CHILDID_SELF);
  } else if (!hwnd) {
    // Nothing active: the focus goes too.
    if (newThread->focus) {
      HWND f = newThread->focus;
      // Cleared before the message, so a handler that calls GetFocus already sees none.
      newThread->focus = nullptr;
      if (IsWindow(f)) SendW(f, WM_KILLFOCUS, 0, 0);
    }
  }
  NotifyTopLevelChanged();
  return true;
}

// Must run while the handle can still be looked up, or it returns at once, and on the window's own
// thread, as it works on the caller's ThreadInfo.
void WindowDestroyedFocus(HWND hwnd) {
  HWND parent = nullptr, focus = nullptr;
  bool wasActive = false;
  ThreadInfo* ti = CurrentThread();
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    auto inTree = [&](HWND h) {
      Wnd* x = PeekWnd(h);
      return x && (x == w || IsDescendant(w, x));
    };
    if (ti->focus && inTree(ti->focus)) {
      focus = ti->focus;
      if (w->IsChild() && w->parent != Desktop()) parent = w->parent->hwnd;
    }
    wasActive = ti->active == hwnd;
    // Forgotten before the next activation, while ti->active still names the window.
    // ActivateWindow therefore finds it as the old window and sends it the deactivation messages.
    if (foreground == hwnd) foreground = nullptr;
    if (lastForeground == hwnd) lastForeground = nullptr;
  }
  // A child's focus goes to its parent at once. A top-level window keeps
  // it through its deactivation: the window taking the activation sets the
  // focus (and the leaving one hears WM_KILLFOCUS), or with none to take it
  // the focus goes with the activation.
  if (focus && parent) SetFocus(parent);
  if (wasActive) {
    // Deactivated first (WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP when the
    // application loses the activation), then the next one activated.
    HWND next = NextToActivate(hwnd);
    // With no candidate this passes null, which clears the thread's active window and its focus.
    ActivateWindow(next, false, next != nullptr);
  }
  // The activation may have left the focus inside the dying tree, for instance when the next
  // window set none. It is taken away here so the thread does not keep a handle about to die.
  HWND stillFocused = nullptr;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    Wnd* f = ti->focus ? PeekWnd(ti->focus) : nullptr;
    if (w && f && (f == w || IsDescendant(w, f))) {
      stillFocused = ti->focus;
      ti->focus = nullptr;
    }
  }
  if (stillFocused) SendW(stillFocused, WM_KILLFOCUS, 0, 0);
}

HWND NextToActivate(HWND leaving) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(leaving);
  // A visible, enabled owner comes first, so closing a dialog returns to the window that opened
  // it, even one on another thread. Otherwise the first suitable top-level window of this thread
  // is taken, tool windows excluded.
  if (w && w->owner && (w->owner->style & WS_VISIBLE) && !(w->owner->style & WS_DISABLED)) return w->owner->hwnd;
  DWORD tid = GetCurrentThreadId();
  for (Wnd* t : TopLevels())
    if (t != w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) && t->tid == tid && !t->destroying &&
        !(t->exStyle & WS_EX_TOOLWINDOW))
      return t->hwnd;
  return nullptr;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// Returns the window active before, so null can mean either failure or that none was active.
HWND SetActiveWindow(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  HWND old = ti->active;
  if (hwnd) {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) {
      // A window of another process: its own side activates it.
      g.unlock();
      return platform::display::internal::RemoteSetActive(hwnd) ? old : nullptr;
    }
    // Limited to top-level windows of the calling thread. SetForegroundWindow has no such thread
    // check.
    if (w->tid != ti->tid || w->IsChild()) return nullptr;
  }
  if (!ActivateWindow(hwnd, false, false)) return nullptr;
  return old;
}

HWND GetActiveWindow() {
  ThreadInfo* ti = CurrentThread();
  UserGuard g(UserLock());
  if (ti->active && !PeekWnd(ti->active)) ti->active = nullptr;
  return ti->active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  {
    UserGuard g(UserLock());
    if (!PeekWnd(hwnd)) {
      // Released first, so the call to the other process does not run with UserLock held.
      g.unlock();
      return platform::display::internal::RemoteSetForeground(hwnd) ? TRUE : FALSE;
    }
  }
  return ActivateWindow(hwnd, false, true) ? TRUE : FALSE;
}

HWND GetForegroundWindow() { return ForegroundWindow(); }
BOOL AllowSetForegroundWindow(DWORD) { return TRUE; }
BOOL LockSetForegroundWindow(UINT) { return TRUE; }

// The order is checks, hook, activation of the top-level window, then the focus messages. Null
// takes the focus away from the thread. The result is the previous focus, so null may mean failure
// or that there was none.
HWND SetFocus(HWND hwnd) {
  ThreadInfo* ti = CurrentThread();
  HWND old = ti->focus;
  if (old && !IsWindow(old)) old = ti->focus = nullptr;
  if (hwnd) {
    HWND top;
    {
      UserGuard g(UserLock());
      Wnd* w = FindWnd(hwnd);
      if (!w) return nullptr;
      if (w->tid != ti->tid) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      // A window inside a minimised or disabled parent chain cannot take it.
      for (Wnd* p = w; p && p != Desktop(); p = p->parent) {
        // The target's own disabled bit is ignored, but not a parent's: a button in a disabled
        // dialog is refused, a disabled button in an enabled dialog is not. A minimised target is
        // refused as well.
        if ((p->style & WS_MINIMIZE) || ((p->style & WS_DISABLED) && p != w)) return nullptr;
        if (!p->IsChild()) break;
      }
      top = TopLevelOf(w)->hwnd;
    }
    if (hwnd == old) return old;
    if (HooksInstalled(WH_CBT) &&
        CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)))
      return nullptr;
    if (ti->active != top) {
      if (!ActivateWindow(top, false, true)) return nullptr;
      // Handlers run by the activation may already have focused hwnd, with its messages sent. If
      // they focused something else, old is read again so that WM_KILLFOCUS reaches the window
      // that really has the focus.
      if (ti->focus == hwnd) return old;
      old = ti->focus;
    }
  } else {
    if (!old) return nullptr;
    if (HooksInstalled(WH_CBT) && CallHooks(WH_CBT, HCBT_SETFOCUS, 0, reinterpret_cast<LPARAM>(old))) return nullptr;
  }
  // Stored before the messages, so both handlers see the new focus through GetFocus.
  ti->focus = hwnd;
  if (old && IsWindow(old)) SendW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (ti->focus != hwnd) return old;  // changed again meanwhile
  if (hwnd && IsWindow(hwnd)) {
    SendW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    NotifyWinEventInternal(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
  }
  return old;
}

HWND GetFocus() {
  ThreadInfo* ti = CurrentThread();
  if (ti->focus && !IsWindow(ti->focus)) ti->focus = nullptr;
  return ti->focus;
}

// Returns whether the window was disabled before, not whether the call worked. Asking for the
// state it already has sends nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) w->style &= ~static_cast<DWORD>(WS_DISABLED);
  }
  if (enable && wasDisabled) {
    SendW(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window still counts as enabled, so it can end a capture or menu first. It may
    // also destroy the window, hence the fresh lookup below.
    SendW(hwnd, WM_CANCELMODE, 0, 0);
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(hwnd);
      if (w) w->style |= WS_DISABLED;
    }
    ThreadInfo* ti = CurrentThread();
    if (ti->focus) {
      bool inside;
      {
        UserGuard g(UserLock());
        Wnd* w = PeekWnd(hwnd);
        Wnd* f = PeekWnd(ti->focus);
        inside = w && f && (f == w || IsDescendant(w, f));
      }
      // Keys must not keep going to a disabled window or a child of one, so the calling thread's
      // focus is dropped rather than moved.
      if (inside) SetFocus(nullptr);
    }
    SendW(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL GetGUIThreadInfo(DWORD tid, PGUITHREADINFO info) {
  if (!info) return FALSE;
  auto ti = tid ? ThreadById(tid) : nullptr;
  if (!tid) {
    HWND f = ForegroundWindow();
    DWORD ft = f ? GetWindowThreadProcessId(f, nullptr) : 0;
    ti = ft ? ThreadById(ft) : nullptr;
  }
  // Clears all but the leading cbSize, which belongs to the caller.
  memset(reinterpret_cast<BYTE*>(info) + sizeof(DWORD), 0, sizeof(*info) - sizeof(DWORD));
  // An unknown thread id fails, but tid 0 with no foreground window succeeds with every field
  // zero.
  if (!ti) return tid ? FALSE : TRUE;
  info->hwndActive = ti->active;
  info->hwndFocus = ti->focus;
  info->hwndCapture = ti->capture;
  info->hwndCaret = ti->caret.hwnd;
  if (ti->menuMode) info->flags |= GUI_INMENUMODE;
  // The caret is held as position and size: at (10, 20), 2 wide and 16 high, it gives {10, 20, 12,
  // 36}.
  info->rcCaret = RECT{ti->caret.pos.x, ti->caret.pos.y, ti->caret.pos.x + ti->caret.width,
                       ti->caret.pos.y + ti->caret.height};
  return TRUE;
}

BOOL AttachThreadInput(DWORD, DWORD, BOOL) { return TRUE; }
BOOL IsHungAppWindow(HWND hwnd) {
  std::shared_ptr<ThreadInfo> t;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return FALSE;
    // The shared pointer keeps the thread's record alive once UserLock is released, so WaitLock is
    // taken after it and not inside it.
    t = w->thread;
  }
  if (!t) return FALSE;
  std::lock_guard<std::mutex> g(WaitLock());
  return t->queue->Hung(TickNow()) ? TRUE : FALSE;
}

namespace platform::user {
// The back end's window lost or regained the desktop.
void AppActivation(bool active) {
  if (!active) {
    HWND fg;
    {
      UserGuard g(UserLock());
      fg = foreground;
      if (!appActive) return;
      // Set even when no foreground window is found below, so that the next regain is still acted
      // on.
      appActive = false;
    }
    if (!fg || !IsWindow(fg)) return;
    DWORD tid = GetWindowThreadProcessId(fg, nullptr);
    auto ti = ThreadById(tid);
    std::vector<HWND> tops;
    {
      UserGuard g(UserLock());
      for (Wnd* t : TopLevels())
        if (t->tid == tid) tops.push_back(t->hwnd);
    }
    SendW(fg, WM_NCACTIVATE, FALSE, 0);
    SendW(fg, WM_ACTIVATE, WA_INACTIVE, 0);
    for (HWND h : tops) SendW(h, WM_ACTIVATEAPP, FALSE, 0);
    SendW(fg, WM_CANCELMODE, 0, 0);
    if (ti && ti->capture) {
      HWND cap = ti->capture;
      // Cleared before WM_CAPTURECHANGED, so the handler finds the capture already gone.
      ti->capture = nullptr;
      if (IsWindow(cap)) SendW(cap, WM_CAPTURECHANGED, 0, 0);
    }
    {
      UserGuard g(UserLock());
      // Written after the sends, so the window that was in front at the loss is the one restored,
      // whatever the handlers activated.
      lastForeground = fg;
      if (ti) ti->active = nullptr;
      foreground = nullptr;
    }
    if (ti && ti->focus) {
      HWND f = ti->focus;
      ti->focus = nullptr;
      if (IsWindow(f)) SendW(f, WM_KILLFOCUS, 0, 0);
    }
    NotifyTopLevelChanged();
  } else {
    HWND last;
    {
      UserGuard g(UserLock());
      if (appActive) return;
      appActive = true;
      // If the window died meanwhile, nothing is activated on regaining the desktop.
      last = lastForeground && PeekWnd(lastForeground) ? lastForeground : nullptr;
    }
    if (last) {
      DWORD tid = GetWindowThreadProcessId(last, nullptr);
      auto ti = ThreadById(tid);
      std::vector<HWND> tops;
      {
        UserGuard g(UserLock());
        for (Wnd* t : TopLevels())
          if (t->tid == tid) tops.push_back(t->hwnd);
        // State first, then messages, so handlers already see the window as active. The order
        // mirrors the loss: the application hears before the window here, after it there. No CBT
        // hook is asked, and the focus is not restored here.
        foreground = last;
        if (ti) ti->active = last;
      }
      for (HWND h : tops) SendW(h, WM_ACTIVATEAPP, TRUE, 0);
      SendW(last, WM_NCACTIVATE, TRUE, 0);
      SendW(last, WM_ACTIVATE, WA_ACTIVE, 0);
      NotifyTopLevelChanged();
    }
  }
}
}  // namespace platform::user

PLATFORM_EXPORT("USER32.dll", "SetActiveWindow", &SetActiveWindow);
PLATFORM_EXPORT("USER32.dll", "GetActiveWindow", &GetActiveWindow);
PLATFORM_EXPORT("USER32.dll", "SetForegroundWindow", &SetForegroundWindow);
PLATFORM_EXPORT("USER32.dll", "GetForegroundWindow", &GetForegroundWindow);
PLATFORM_EXPORT("USER32.dll", "AllowSetForegroundWindow", &AllowSetForegroundWindow);
PLATFORM_EXPORT("USER32.dll", "LockSetForegroundWindow", &LockSetForegroundWindow);
PLATFORM_EXPORT("USER32.dll", "SetFocus", &SetFocus);
PLATFORM_EXPORT("USER32.dll", "GetFocus", &GetFocus);
PLATFORM_EXPORT("USER32.dll", "EnableWindow", &EnableWindow);
PLATFORM_EXPORT("USER32.dll", "GetGUIThreadInfo", &GetGUIThreadInfo);
PLATFORM_EXPORT("USER32.dll", "AttachThreadInput", &AttachThreadInput);
PLATFORM_EXPORT("USER32.dll", "IsHungAppWindow", &IsHungAppWindow);
