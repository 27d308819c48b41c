// SendMessage and its relatives. A message to a window of the calling thread
// is a direct call; to another thread it is queued for the owner, and the
// sender keeps handling messages sent to itself while it waits, so two
// threads sending to each other never deadlock.
#include <algorithm>
#include <optional>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/port_internal.h"
#include "platform/user/queue.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

// Takes the whole list under the lock and calls back without it, since a callback may send
// messages and need the same lock.
void RunCallbacks(ThreadInfo* ti) {
  std::vector<std::shared_ptr<SentMsg>> done;
  {
    std::lock_guard<std::mutex> g(WaitLock());
    done.swap(ti->queue->replies);
  }
  for (auto& s : done)
    if (s->callback) s->callback(s->hwnd, s->msg, s->callbackData, s->result);
}

// The first answer wins. If ReplyMessage or a time-out has already set `done`, the window
// procedure's later result is dropped.
void Answer(const std::shared_ptr<SentMsg>& s, LRESULT r, bool failed) {
  std::lock_guard<std::mutex> g(WaitLock());
  if (s->done) return;
  s->result = r;
  s->failed = failed;
  s->done = true;
  // A callback must run on the sending thread, so the message is put on that queue's `replies` and
  // runs when the thread next processes sent messages. A plain send only needs its waiting sender
  // woken.
  if (s->callback && s->sender && !s->sender->dead) {
    s->sender->replies.push_back(s);
    s->sender->Added(QS_SENDMESSAGE);
  } else if (s->sender) {
    s->sender->WakeWaiters();
  }
}

}  // namespace

// Takes one message at a time, oldest first, and holds no lock while it runs. A handler may
// therefore send in turn and come back in here, and the nested call carries on with the same
// queue.
void ProcessSentMessages(ThreadInfo* ti) {
  RunCallbacks(ti);
  for (;;) {
    std::shared_ptr<SentMsg> s;
    {
      std::lock_guard<std::mutex> g(WaitLock());
      if (ti->queue->sent.empty()) break;
      s = ti->queue->sent.front();
      ti->queue->sent.pop_front();
    }
    // A piece of work from RunOnWindowThread: it reaches no window procedure and does not count as
    // a message being received.
    if (s->work) {
      s->work();
      Answer(s, 0, false);
      continue;
    }
    // `receiving` is a stack, since handlers nest; InSendMessage and ReplyMessage look at its top.
    // The raw pointer stays valid because `s` holds the message until after the pop.
    ti->receiving.push_back(s.get());
    LRESULT r = CallWndProc(s->hwnd, s->msg, s->wParam, s->lParam, s->ansi);
    ti->receiving.pop_back();
    Answer(s, r, false);
  }
}

// True means the message was handled, with the answer in `result`; on failure `result` is 0. It
// must be called without the user lock, because window procedures run inside it.
bool SendMessageCore(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi, DWORD timeout, LRESULT* result,
                     UINT smtoFlags) {
  if (result) *result = 0;
  if (hwnd == HWND_BROADCAST) {
    // Handles are copied so that no lock is held while sending; a window destroyed meanwhile
    // simply fails. Single failures are not reported, and the time-out counts per window: five
    // silent receivers at 1000 ms can take five seconds.
    std::vector<HWND> all;
    {
      UserGuard g(UserLock());
      for (Wnd* w : TopLevels()) all.push_back(w->hwnd);
    }
    for (HWND h : all) SendMessageCore(h, msg, wp, lp, ansi, timeout, nullptr, smtoFlags);
    return true;
  }
  std::shared_ptr<ThreadInfo> target;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return false;
    if (w == Desktop()) {
      // The desktop is answered on the calling thread by the default procedure, with the lock
      // released first.
      g.unlock();
      LRESULT r = ansi ? DefWindowProcA(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
      if (result) *result = r;
      return true;
    }
    target = w->thread;
  }
  ThreadInfo* me = CurrentThread();
  // A direct call cannot be interrupted, so neither the time-out nor the flags matter here.
  if (target->tid == me->tid) {
    LRESULT r = CallWndProc(hwnd, msg, wp, lp, ansi);
    if (result) *result = r;
    return true;
  }
  if (smtoFlags & SMTO_ABORTIFHUNG) {
    // A receiver that stopped responding is not waited for at all: the
    // message is not delivered.
    std::lock_guard<std::mutex> g(WaitLock());
    if (target->queue->Hung(TickNow())) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
  }
  // Shared by both threads: after a time-out the sender leaves while the receiver may still be
  // working on it.
  auto s = std::make_shared<SentMsg>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wp;
  s->lParam = lp;
  s->ansi = ansi;
  s->sender = me->queue;
  s->senderTid = me->tid;
  {
    std::lock_guard<std::mutex> g(WaitLock());
    // Tested in the same hold of the lock as the push, so a message is not added to a queue
    // already marked dead.
    if (target->queue->dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    target->queue->sent.push_back(s);
    target->queue->Added(QS_SENDMESSAGE);
  }
  // Fixed once before the loop, so waking up to serve other senders does not extend the limit.
  ClockDeadline deadline = ClockDeadline::After(timeout);
  MsgQueue* q = me->queue.get();
  // What the thread drew shows while it waits for the answer.
  CommitThreadDrawing(ThreadDrawingEnd::kFoundNoMessage);
  // Handling what others send while waiting keeps the thread responsive.
  std::optional<IdleWait> idle;
  // With SMTO_BLOCK messages sent to this thread stay queued until the answer comes; two threads
  // blocking on each other this way wait until a time-out.
  if (!(smtoFlags & SMTO_BLOCK)) idle.emplace(q);
  for (;;) {
    if (!(smtoFlags & SMTO_BLOCK)) ProcessSentMessages(me);
    SentMsg* outer;
    {
      std::lock_guard<std::mutex> g(WaitLock());
      // Answer sets `done` under this same lock, so an answer is either seen here or comes after
      // `waitingFor` is registered.
      if (s->done) break;
      // Put back after every wait, so the queue keeps no pointer to this message once the call has
      // returned.
      outer = q->waitingFor;
      q->waitingFor = s.get();
      q->waitMask = (smtoFlags & SMTO_BLOCK) ? 0 : QS_SENDMESSAGE;
      q->waitPresent = false;
    }
    Waitable* list[1] = {q};
    DWORD r = WaitForWaitables(list, 1, false, deadline);
    {
      std::lock_guard<std::mutex> g(WaitLock());
      q->waitingFor = outer;
      // Checked before the time-out: an answer that arrived just as the time ran out still counts.
      if (s->done) break;
      if (r == WAIT_TIMEOUT) {
        // Withdraw it if the receiver has not started on it yet.
        auto& list2 = target->queue->sent;
        // If the receiver has already taken the message, nothing is erased and it runs to its end
        // there; `done` makes Answer discard the result.
        list2.erase(std::remove(list2.begin(), list2.end(), s), list2.end());
        s->done = true;
        s->failed = true;
        SetLastError(ERROR_TIMEOUT);
        return false;
      }
    }
  }
  if (s->failed) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (result) *result = s->result;
  return true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// A failed send also returns 0, so the value alone does not tell failure from a real answer of 0.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  SendMessageCore(hwnd, msg, wp, lp, true, INFINITE, &r);
  return r;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  SendMessageCore(hwnd, msg, wp, lp, false, INFINITE, &r);
  return r;
}

namespace {
// A time-out of 0 sets no limit: the call waits as SendMessage does (with
// SMTO_ABORTIFHUNG still refusing a receiver that stopped responding).
DWORD TimeoutLimit(UINT timeout) { return timeout == 0 ? INFINITE : timeout; }
}  // namespace

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout, PDWORD_PTR result) {
  LRESULT r = 0;
  bool ok = SendMessageCore(hwnd, msg, wp, lp, true, TimeoutLimit(timeout), &r, flags);
  // Written even on failure, when it is 0; the return value tells the two apart.
  if (result) *result = static_cast<DWORD_PTR>(r);
  return ok ? 1 : 0;
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout, PDWORD_PTR result) {
  LRESULT r = 0;
  bool ok = SendMessageCore(hwnd, msg, wp, lp, false, TimeoutLimit(timeout), &r, flags);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return ok ? 1 : 0;
}

namespace {
BOOL SendAsync(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi, SENDASYNCPROC cb, ULONG_PTR data) {
  // A system message carrying a pointer is never sent without waiting, to a
  // window of this thread or any other: the sender may free what it points
  // to as soon as the call returns.
  if (CarriesPointer(msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> all;
    {
      UserGuard g(UserLock());
      for (Wnd* w : TopLevels()) all.push_back(w->hwnd);
    }
    // The callback runs once for each window reached, and the broadcast reports TRUE whatever the
    // single sends returned.
    for (HWND h : all) SendAsync(h, msg, wp, lp, ansi, cb, data);
    return TRUE;
  }
  std::shared_ptr<ThreadInfo> target;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w || w == Desktop()) return FALSE;
    target = w->thread;
  }
  ThreadInfo* me = CurrentThread();
  if (target->tid == me->tid) {
    // On the same thread nothing is deferred: both the handler and the callback have run before
    // this returns.
    LRESULT r = CallWndProc(hwnd, msg, wp, lp, ansi);
    if (cb) cb(hwnd, msg, data, r);
    return TRUE;
  }
  auto s = std::make_shared<SentMsg>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wp;
  s->lParam = lp;
  s->ansi = ansi;
  s->notify = true;
  s->callback = cb;
  s->callbackData = data;
  // Without a callback nobody waits, so no sender is recorded and Answer has no one to wake.
  if (cb) s->sender = me->queue;
  std::lock_guard<std::mutex> g(WaitLock());
  if (target->queue->dead) return FALSE;
  target->queue->sent.push_back(s);
  target->queue->Added(QS_SENDMESSAGE);
  return TRUE;
}
}  // namespace

namespace platform::display {
// True means the work has run, on the window's own thread, or has been queued for it; false means
// it was not accepted. What it captures by reference must outlive the call, since queued work runs
// later.
bool RunOnWindowThread(HWND hwnd, std::function<void()> work) {
  std::shared_ptr<ThreadInfo> target;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w || w == Desktop() || !w->thread) return false;
    target = w->thread;
  }
  if (target->tid == GetCurrentThreadId()) {
    work();
    return true;
  }
  auto s = std::make_shared<SentMsg>();
  s->hwnd = hwnd;
  s->notify = true;
  s->work = std::move(work);
  std::lock_guard<std::mutex> g(WaitLock());
  if (target->queue->dead) return false;
  // The same list as sent messages, so work and messages from other threads run in the order they
  // were queued.
  target->queue->sent.push_back(s);
  target->queue->Added(QS_SENDMESSAGE);
  return true;
}
}  // namespace platform::display

BOOL SendNotifyMessageA(HWND h, UINT m, WPARAM w, LPARAM l) { return SendAsync(h, m, w, l, true, nullptr, 0); }
BOOL SendNotifyMessageW(HWND h, UINT m, WPARAM w, LPARAM l) { return SendAsync(h, m, w, l, false, nullptr, 0); }
BOOL SendMessageCallbackA(HWND h, UINT m, WPARAM w, LPARAM l, SENDASYNCPROC cb, ULONG_PTR d) {
  return SendAsync(h, m, w, l, true, cb, d);
}
BOOL SendMessageCallbackW(HWND h, UINT m, WPARAM w, LPARAM l, SENDASYNCPROC cb, ULONG_PTR d) {
  return SendAsync(h, m, w, l, false, cb, d);
}

BOOL InSendMessage() {
  ThreadInfo* ti = CurrentThread();
  // False again once ReplyMessage has answered, although the handler is still running.
  return !ti->receiving.empty() && ti->receiving.back() && !ti->receiving.back()->replied ? TRUE : FALSE;
}

DWORD InSendMessageEx(LPVOID) {
  ThreadInfo* ti = CurrentThread();
  if (ti->receiving.empty() || !ti->receiving.back()) return ISMEX_NOSEND;
  SentMsg* s = ti->receiving.back();
  // The callback is tested first, because messages with a callback are marked `notify` as well.
  DWORD r = s->callback ? ISMEX_CALLBACK : s->notify ? ISMEX_NOTIFY : ISMEX_SEND;
  if (s->replied) r |= ISMEX_REPLIED;
  return r;
}

// Frees the waiting sender early with `result` while the handler goes on; what the window
// procedure returns afterwards is ignored.
BOOL ReplyMessage(LRESULT result) {
  ThreadInfo* ti = CurrentThread();
  if (ti->receiving.empty() || !ti->receiving.back()) return FALSE;
  SentMsg* s = ti->receiving.back();
  std::lock_guard<std::mutex> g(WaitLock());
  // `done` without `replied` means the sender has already given up, so there is no one left to
  // answer.
  if (s->done || s->replied) return FALSE;
  s->replied = true;
  s->result = result;
  s->done = true;
  if (s->sender) s->sender->WakeWaiters();
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "SendMessageA", &SendMessageA);
PLATFORM_EXPORT("USER32.dll", "SendMessageW", &SendMessageW);
PLATFORM_EXPORT("USER32.dll", "SendMessageTimeoutA", &SendMessageTimeoutA);
PLATFORM_EXPORT("USER32.dll", "SendMessageTimeoutW", &SendMessageTimeoutW);
PLATFORM_EXPORT("USER32.dll", "SendNotifyMessageA", &SendNotifyMessageA);
PLATFORM_EXPORT("USER32.dll", "SendNotifyMessageW", &SendNotifyMessageW);
PLATFORM_EXPORT("USER32.dll", "SendMessageCallbackA", &SendMessageCallbackA);
PLATFORM_EXPORT("USER32.dll", "SendMessageCallbackW", &SendMessageCallbackW);
PLATFORM_EXPORT("USER32.dll", "InSendMessage", &InSendMessage);
PLATFORM_EXPORT("USER32.dll", "InSendMessageEx", &InSendMessageEx);
PLATFORM_EXPORT("USER32.dll", "ReplyMessage", &ReplyMessage);
