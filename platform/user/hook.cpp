// Windows hooks (SetWindowsHookEx, per thread or for every thread of the
// process) with their chains and eat-or-pass answers, and the accessibility
// event hooks (SetWinEventHook, NotifyWinEvent).
#include <algorithm>
#include <atomic>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

// Copied out of the table by NextHook, so a procedure can be called after the lock is released and
// may itself add or remove hooks.
struct HookRec {
  HHOOK handle;
  int id;
  HOOKPROC proc;
  DWORD tid;  // 0: every thread
  bool unicode;
  bool removed = false;
};

struct WinEventRec {
  HWINEVENTHOOK handle;
  DWORD min, max;
  WINEVENTPROC proc;
  DWORD tid;
  DWORD flags;
  bool removed = false;
};

struct HookTable {
  std::mutex lock;
  std::vector<HookRec> hooks;  // newest first
  std::vector<WinEventRec> events;
  // Shared by both kinds of hook and raised by 4 each time: 0x10000, 0x10004, 0x10008. A window
  // hook and an event hook thus never get the same handle, and a new handle is not null.
  uintptr_t next = 0x10000;
  // Hooks of each id, on whatever thread, at index id - WH_MIN: WH_MSGFILTER (-1) is slot 0 and
  // WH_CBT (5) is slot 6. Atomic, so HooksInstalled can read it without the lock.
  std::atomic<int> counts[WH_MAX - WH_MIN + 1] = {};
};

HookTable& Hooks() {
  // Never deleted, so the table stays usable while other static objects are destroyed at exit.
  static HookTable* t = new HookTable;
  return *t;
}

// Per thread and per hook id, so a hook running on one thread does not silence the same kind on
// another.
thread_local int hookBusy[WH_MAX - WH_MIN + 1] = {};

bool Applies(const HookRec& h, int id, DWORD tid) { return !h.removed && h.id == id && (h.tid == 0 || h.tid == tid); }

// The first hook of the chain after `after` (null: from the start).
bool NextHook(int id, HHOOK after, HookRec* out) {
  DWORD tid = GetCurrentThreadId();
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  bool started = after == nullptr;
  for (const HookRec& h : t.hooks) {
    if (!started) {
      if (h.handle == after) started = true;
      continue;
    }
    // Thread hooks run before global ones, each group newest first.
    if (Applies(h, id, tid) && h.tid != 0) {
      *out = h;
      return true;
    }
  }
  // Then the global hooks: continue after `after` if it was global.
  bool afterGlobal = false;
  if (after)
    for (const HookRec& h : t.hooks)
      if (h.handle == after) afterGlobal = h.tid == 0;
  // After a thread hook, or at the start of the chain, the global hooks are taken from the newest
  // one.
  started = !afterGlobal;
  for (const HookRec& h : t.hooks) {
    if (!started) {
      if (h.handle == after) started = true;
      continue;
    }
    if (Applies(h, id, tid) && h.tid == 0) {
      *out = h;
      return true;
    }
  }
  return false;
}

}  // namespace

// A cheap test before building hook arguments. True only means that some thread has such a hook,
// so CallHooks may still find none for the caller and return 0.
bool HooksInstalled(int id) {
  if (id < WH_MIN || id > WH_MAX) return false;
  return Hooks().counts[id - WH_MIN].load() > 0;
}

// Runs only the head of the chain; later hooks run if that one calls CallNextHookEx. A result of 0
// can mean no hook ran or that it let the event pass, and called tells the two apart.
LRESULT CallHooks(int id, int code, WPARAM wp, LPARAM lp, bool* called) {
  if (called) *called = false;
  if (!HooksInstalled(id)) return 0;
  int& busy = hookBusy[id - WH_MIN];
  if (busy) return 0;  // a hook's own actions do not re-enter it
  HookRec h;
  if (!NextHook(id, nullptr, &h)) return 0;
  if (called) *called = true;
  ++busy;
  // Called without the table's lock, which is not recursive: a procedure that calls CallNextHookEx
  // or unhooks itself would otherwise block on it.
  LRESULT r = h.proc(code, wp, lp);
  --busy;
  return r;
}

void NotifyWinEventInternal(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  // Matches are copied under the lock and called after it, so a callback may change the table. One
  // unhooked by an earlier callback of the same event is still called this time.
  std::vector<WinEventRec> hit;
  {
    HookTable& t = Hooks();
    std::lock_guard<std::mutex> g(t.lock);
    DWORD tid = GetCurrentThreadId();
    for (const WinEventRec& e : t.events) {
      if (e.removed || event < e.min || event > e.max) continue;
      if (e.tid && e.tid != tid) continue;
      // The events come from this process, so a hook that skips its own process hears none of
      // them.
      if ((e.flags & WINEVENT_SKIPOWNPROCESS)) continue;
      if ((e.flags & WINEVENT_SKIPOWNTHREAD) && e.tid == tid) continue;
      hit.push_back(e);
    }
  }
  for (const WinEventRec& e : hit)
    e.proc(e.handle, event, hwnd, idObject, idChild, GetCurrentThreadId(), static_cast<DWORD>(platform::TickNow()));
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {
// Journal hooks are refused along with ids out of range, which would also index outside counts. A
// tid of 0 makes the hook global.
HHOOK SetHookCore(int id, HOOKPROC proc, DWORD tid, bool unicode) {
  if (id < WH_MIN || id > WH_MAX || id == WH_JOURNALRECORD || id == WH_JOURNALPLAYBACK) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  HookRec h{};
  h.handle = reinterpret_cast<HHOOK>(t.next);
  t.next += 4;
  h.id = id;
  h.proc = proc;
  h.tid = tid;
  h.unicode = unicode;
  // Put in front to keep the list newest first, the order NextHook walks it in.
  t.hooks.insert(t.hooks.begin(), h);
  t.counts[id - WH_MIN]++;
  return h.handle;
}
}  // namespace

HHOOK SetWindowsHookExA(int id, HOOKPROC proc, HINSTANCE, DWORD tid) { return SetHookCore(id, proc, tid, false); }
HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE, DWORD tid) { return SetHookCore(id, proc, tid, true); }
// The old form has no thread argument and hooks the calling thread only.
HHOOK SetWindowsHookA(int id, HOOKPROC proc) { return SetHookCore(id, proc, GetCurrentThreadId(), false); }

BOOL UnhookWindowsHookEx(HHOOK hook) {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  for (auto it = t.hooks.begin(); it != t.hooks.end(); ++it) {
    if (it->handle != hook) continue;
    // The count goes down with the entry, under the same lock, or HooksInstalled would go on
    // reporting a hook that is gone.
    t.counts[it->id - WH_MIN]--;
    t.hooks.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

// Removes one hook per call: the newest with this id and procedure. The lock is released before
// UnhookWindowsHookEx, which takes it again.
BOOL UnhookWindowsHook(int id, HOOKPROC proc) {
  HHOOK h = nullptr;
  {
    HookTable& t = Hooks();
    std::lock_guard<std::mutex> g(t.lock);
    for (const HookRec& r : t.hooks)
      if (r.id == id && r.proc == proc) {
        h = r.handle;
        break;
      }
  }
  return h ? UnhookWindowsHookEx(h) : FALSE;
}

// The handle gives both the hook id and the place in the chain, so a hook that has already
// unhooked itself gets 0 and the chain ends. The next procedure is called directly, since
// CallHooks would refuse while this id is busy.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
  int id = 0;
  {
    HookTable& t = Hooks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = std::find_if(t.hooks.begin(), t.hooks.end(), [&](const HookRec& r) { return r.handle == hook; });
    if (it == t.hooks.end()) return 0;
    id = it->id;
  }
  HookRec next;
  if (!NextHook(id, hook, &next)) return 0;
  return next.proc(code, wp, lp);
}

// TRUE means a filter hook took the message and the caller should not process it further.
BOOL CallMsgFilterW(LPMSG msg, int code) {
  if (!msg) return FALSE;
  if (HooksInstalled(WH_MSGFILTER) && CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg))) return TRUE;
  return FALSE;
}

BOOL CallMsgFilterA(LPMSG msg, int code) { return CallMsgFilterW(msg, code); }

HWINEVENTHOOK SetWinEventHook(DWORD min, DWORD max, HMODULE, WINEVENTPROC proc, DWORD, DWORD tid, DWORD flags) {
  // Both ends of the range count, so min equal to max hooks a single event.
  if (!proc || min > max) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  WinEventRec e{reinterpret_cast<HWINEVENTHOOK>(t.next), min, max, proc, tid, flags};
  t.next += 4;
  // Added at the end, so event hooks are called oldest first, unlike window hooks.
  t.events.push_back(e);
  return e.handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = std::find_if(t.events.begin(), t.events.end(), [&](const WinEventRec& e) { return e.handle == hook; });
  if (it == t.events.end()) return FALSE;
  t.events.erase(it);
  return TRUE;
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  NotifyWinEventInternal(event, hwnd, idObject, idChild);
}

// Looks at the event range alone: a hook limited to another thread, or one that skips this
// process, still gives TRUE.
BOOL IsWinEventHookInstalled(DWORD event) {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> g(t.lock);
  for (const WinEventRec& e : t.events)
    if (event >= e.min && event <= e.max) return TRUE;
  return FALSE;
}

PLATFORM_EXPORT("USER32.dll", "SetWindowsHookExA", &SetWindowsHookExA);
PLATFORM_EXPORT("USER32.dll", "SetWindowsHookExW", &SetWindowsHookExW);
PLATFORM_EXPORT("USER32.dll", "SetWindowsHookA", &SetWindowsHookA);
PLATFORM_EXPORT("USER32.dll", "UnhookWindowsHookEx", &UnhookWindowsHookEx);
PLATFORM_EXPORT("USER32.dll", "UnhookWindowsHook", &UnhookWindowsHook);
PLATFORM_EXPORT("USER32.dll", "CallNextHookEx", &CallNextHookEx);
PLATFORM_EXPORT("USER32.dll", "CallMsgFilterA", &CallMsgFilterA);
PLATFORM_EXPORT("USER32.dll", "CallMsgFilterW", &CallMsgFilterW);
PLATFORM_EXPORT("USER32.dll", "SetWinEventHook", &SetWinEventHook);
PLATFORM_EXPORT("USER32.dll", "UnhookWinEvent", &UnhookWinEvent);
PLATFORM_EXPORT("USER32.dll", "NotifyWinEvent", &NotifyWinEvent);
PLATFORM_EXPORT("USER32.dll", "IsWinEventHookInstalled", &IsWinEventHookInstalled);
