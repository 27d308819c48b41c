// Per-thread records of the window manager, created when a thread first
// calls in (which is also where a thread the layer did not start gets its
// start observers), and their clean-up when a thread the layer started ends:
// its windows are destroyed and messages still waiting for it are answered 0.
#include <unordered_map>

#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/user/core.h"
#include "platform/user/queue.h"

namespace platform::user {
namespace {

struct ThreadTable {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<ThreadInfo>> map;
};

ThreadTable& Table() {
  static ThreadTable* t = new ThreadTable;
  return *t;
}

thread_local ThreadInfo* tlsInfo = nullptr;

void ThreadEnded() {
  ThreadInfo* ti = tlsInfo;
  if (!ti) return;
  // Destroy the thread's windows, top-level ones first (children go with them).
  std::vector<HWND> mine;
  {
    UserGuard g(UserLock());
    for (Wnd* w : TopLevels())
      if (w->tid == ti->tid) mine.push_back(w->hwnd);
  }
  for (HWND h : mine) DestroyWindow(h);
  std::deque<std::shared_ptr<SentMsg>> pending;
  {
    std::lock_guard<std::mutex> g(WaitLock());
    ti->queue->dead = true;
    pending.swap(ti->queue->sent);
    ti->queue->timers.clear();
    for (auto& s : pending) {
      s->done = true;
      s->failed = true;
      if (s->sender) s->sender->Added(QS_SENDMESSAGE);
    }
  }
  std::lock_guard<std::mutex> g(Table().lock);
  Table().map.erase(ti->tid);
  tlsInfo = nullptr;
}

[[maybe_unused]] const int kObserver = AddThreadObserver(nullptr, &ThreadEnded);

}  // namespace

ThreadInfo* CurrentThread() {
  if (tlsInfo) return tlsInfo;
  auto ti = std::make_shared<ThreadInfo>();
  ti->tid = GetCurrentThreadId();
  ti->queue = std::make_shared<MsgQueue>(ti->tid);
  ti->queue->lastLook = TickNow();
  {
    std::lock_guard<std::mutex> g(Table().lock);
    Table().map[ti->tid] = ti;
  }
  tlsInfo = ti.get();
  // A thread of another library meets the layer here first: it gets the
  // start observers a thread the layer started would have had.
  NoteForeignThreadContact();
  return tlsInfo;
}

std::shared_ptr<ThreadInfo> ThreadById(DWORD tid) {
  std::lock_guard<std::mutex> g(Table().lock);
  auto it = Table().map.find(tid);
  return it == Table().map.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadInfo>> AllThreads() {
  std::lock_guard<std::mutex> g(Table().lock);
  std::vector<std::shared_ptr<ThreadInfo>> out;
  for (auto& [id, ti] : Table().map) out.push_back(ti);
  return out;
}

}  // namespace platform::user
