// Timers: SetTimer/KillTimer on the thread's queue, due on the layer's
// clock (the fake clock in tests), retrieved as WM_TIMER at their low
// priority and so also inside nested message loops.
#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/queue.h"

namespace platform::user {

void KillWindowTimers(HWND hwnd) {
  std::shared_ptr<ThreadInfo> ti;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    ti = w->thread;
  }
  if (!ti) return;
  std::lock_guard<std::mutex> g(WaitLock());
  auto& v = ti->queue->timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const QTimer& t) { return t.hwnd == hwnd; }), v.end());
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadInfo> ti;
  if (hwnd) {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return 0;
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    ti = w->thread;
  } else {
    ti = ThreadById(CurrentThread()->tid);
  }
  if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
  if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
  std::lock_guard<std::mutex> g(WaitLock());
  auto& v = ti->queue->timers;
  uint64_t due = platform::TickNow() + elapse;
  if (hwnd) {
    for (QTimer& t : v)
      if (t.hwnd == hwnd && t.id == id) {
        t.interval = elapse;
        t.proc = proc;
        t.due = due;
        return id ? id : 1;
      }
    v.push_back(QTimer{hwnd, id, elapse, proc, due});
    return id ? id : 1;
  }
  // Thread timers get an id of their own choosing (the id passed is ignored
  // unless it names an existing thread timer).
  for (QTimer& t : v)
    if (!t.hwnd && t.id == id && id) {
      t.interval = elapse;
      t.proc = proc;
      t.due = due;
      return id;
    }
  static UINT_PTR next = 0x7FFF;
  UINT_PTR nid;
  bool clash;
  do {
    nid = ++next;
    if (next > 0xFFFF) next = 0x7FFF;
    clash = std::any_of(v.begin(), v.end(), [&](const QTimer& t) { return !t.hwnd && t.id == nid; });
  } while (clash);
  v.push_back(QTimer{nullptr, nid, elapse, proc, due});
  return nid;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadInfo> ti;
  if (hwnd) {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    ti = w->thread;
  } else {
    ti = ThreadById(CurrentThread()->tid);
  }
  std::lock_guard<std::mutex> g(WaitLock());
  auto& v = ti->queue->timers;
  auto it = std::find_if(v.begin(), v.end(), [&](const QTimer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  // A WM_TIMER already posted is not withdrawn on the platform either; ours
  // are made on retrieval, so none is left.
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "SetTimer", &SetTimer);
PLATFORM_EXPORT("USER32.dll", "KillTimer", &KillTimer);
