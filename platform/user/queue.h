// A thread's message queue: posted messages, routed input, incoming sent
// messages, the quit flag, timers and the count of windows owing WM_PAINT.
// It is the wake source a thread blocks on in GetMessage, WaitMessage and
// MsgWaitForMultipleObjects. Its state is guarded by the kernel's WaitLock,
// which is always taken after the window manager's lock, never before.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/kernel/wait.h"
#include "platform/user/userdefs.h"

namespace platform::user {

class MsgQueue;

// A message sent to another thread, waiting for (or holding) its answer.
struct SentMsg {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool ansi = false;
  bool notify = false;  // SendNotifyMessage: nobody waits
  SENDASYNCPROC callback = nullptr;
  ULONG_PTR callbackData = 0;
  LRESULT result = 0;
  bool done = false;     // answered (or the receiver died)
  bool failed = false;   // the receiver died before answering
  bool replied = false;  // ReplyMessage was called
  std::shared_ptr<MsgQueue> sender;
  DWORD senderTid = 0;
  // Work for the receiving thread in place of a message (nobody waits).
  std::function<void()> work;
};

struct QTimer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
};

// A posted or input message with its A/W form.
struct QMsg {
  MSG msg{};
  bool ansi = false;
  LPARAM extra = 0;
  uint64_t inputOrder = 0;  // input: its place among the input queued for the thread (from 1)
};

class MsgQueue : public Waitable {
 public:
  explicit MsgQueue(DWORD tid) : tid(tid) {}
  bool IsSignaled(DWORD threadId) const override;
  bool Acquire(DWORD) override { return false; }

  // All under WaitLock.
  DWORD PresentBits() const;  // QS_ bits of what is there now
  void Added(DWORD bits);     // records new arrivals and wakes the thread
  uint64_t NextTimerDue() const;

  const DWORD tid;
  std::deque<QMsg> posted;
  std::deque<QMsg> input;
  uint64_t inputQueued = 0;  // the order of the last input queued
  std::deque<std::shared_ptr<SentMsg>> sent;
  std::vector<std::shared_ptr<SentMsg>> replies;  // callbacks to run on this thread
  std::vector<QTimer> timers;
  bool quit = false;
  int quitCode = 0;
  int paintCount = 0;
  DWORD changedBits = 0;
  bool dead = false;
  // The current wait of the owning thread.
  DWORD waitMask = 0;
  bool waitPresent = false;  // MWMO_INPUTAVAILABLE: what is there counts, not only what is new
  uint64_t lastCheck = 0;    // tick of the last look into the queue: timers due since then are new
  SentMsg* waitingFor = nullptr;  // a SendMessage waiting for its answer
  // Responsiveness: the tick the thread last looked for a message, and
  // whether it is blocked waiting for messages (or for a send's answer,
  // handling what is sent to it meanwhile).
  uint64_t lastLook = 0;
  int idle = 0;
  // How many of the thread's waits have ended: its wakes (for tests).
  uint64_t wakes = 0;
  // A thread stops responding when it has not looked for a message for this
  // long and is not waiting for one (SMTO_ABORTIFHUNG, IsHungAppWindow).
  static constexpr uint64_t kHungAfterMs = 5000;
  bool Hung(uint64_t now) const { return idle == 0 && now - lastLook >= kHungAfterMs; }
};

// Marks the calling thread's queue as waiting for messages for a scope.
class IdleWait {
 public:
  explicit IdleWait(MsgQueue* q);
  ~IdleWait();
  IdleWait(const IdleWait&) = delete;
  IdleWait& operator=(const IdleWait&) = delete;

 private:
  MsgQueue* q_;
};

}  // namespace platform::user
