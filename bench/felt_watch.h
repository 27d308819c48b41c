// How the felt benchmark sees the program from the side: when the screen
// has settled after an input (the window threads and the frame on the
// screen), the frames themselves where no desktop window shows them, and
// the UI thread's stalls anywhere in the run.
//
// Settled: the program's window threads wait for messages with no sent,
// posted or input message and no window owing a paint, no timer due that
// was set after the input (a timer set by the input is waited for until it
// has fired once, and what its firing does counts; one slower than a
// second is background work), the screen owes no frame of theirs, and so
// for 150 ms on end; the time is that of the last activity seen (a timer's
// firing that changes nothing on the screen is not activity). Timers that ran before the input (the card
// reader's poll, a caret's blink) are not the input's: after the first
// quiet moment, a thread found working without queued work counts when it
// works 5 ms or more on end, and a frame counts when counted work came
// before it since the last frame (the caret's blink is drawn too, but is
// not what the user waits for).
//
// A frame: the display's composition of what the windows changed and its
// hand-over to the display server, watched through platform::display::
// Frames(); on the invisible screen, which composes nothing by itself, a
// composer of the benchmark's own does the display thread's work (compose
// on every change, copy the composed parts out as a present does).
//
// A step: the UI thread's work from one look for a message to the next; a
// stall is a step of 50 ms or more, wherever it falls (an action, the time
// between two, a background timer's work).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/user/core.h"
#include "platform/user/display_port.h"
#include "platform/user/queue.h"

namespace felt {

using Clock = std::chrono::steady_clock;

inline double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
inline double MsSince(Clock::time_point from) { return MsBetween(from, Clock::now()); }

// How long the screen stays quiet before it is taken as settled.
constexpr double kQuietMs = 150;
// Work without queued messages shorter than this is a timer of before.
constexpr double kBusyRunMs = 5;
// A timer the input set counts only when it runs at least this often.
constexpr UINT kLongestScreenTimerMs = 1000;
// How long one wait for the screen may take before the run gives it up.
constexpr double kSettleTimeoutMs = 180000;
// The UI thread busy this long without a look for messages is a stall.
constexpr uint64_t kStallMs = 50;
// How often the stall watch looks.
constexpr int kStallLookUs = 1000;

// ---- Frames ----------------------------------------------------------------

// The display thread's work where no desktop window does it: composes the
// screen on every change on a thread of its own and copies the composed
// parts out, as the desktop's present copies them into its window.
class FrameComposer : public platform::display::ScreenObserver {
 public:
  void Start() {
    observer_ = platform::display::AddScreenObserver(this);
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    platform::display::RemoveScreenObserver(observer_);
  }

  void OnScreenChanged() override {
    {
      std::lock_guard<std::mutex> g(lock_);
      composeOwed_ = true;
    }
    changed_.notify_all();
  }
  void OnScreenComposed(const RECT& part) override {
    {
      std::lock_guard<std::mutex> g(lock_);
      parts_.push_back(part);
      // Composed by another thread (a lock of the screen, a screenshot):
      // still to be presented.
      if (std::this_thread::get_id() != thread_.get_id()) presentOwed_ = true;
    }
    changed_.notify_all();
  }

  platform::display::FrameProgress Frames() {
    std::lock_guard<std::mutex> g(lock_);
    return platform::display::FrameProgress{composeOwed_ || presentOwed_ || framing_, shown_};
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      changed_.wait(g, [this] { return stop_ || composeOwed_ || presentOwed_; });
      if (stop_) return;
      framing_ = true;
      const bool compose = composeOwed_;
      composeOwed_ = presentOwed_ = false;
      g.unlock();
      if (compose) platform::display::ComposeScreen();
      const bool presented = Present();
      g.lock();
      framing_ = false;
      if (presented) ++shown_;
    }
  }

  // The composed parts copied out of the screen; false when there were none.
  bool Present() {
    std::vector<RECT> parts;
    {
      std::lock_guard<std::mutex> g(lock_);
      parts.swap(parts_);
    }
    std::shared_ptr<platform::Surface> screen = platform::ScreenSurface();
    if (parts.empty() || !screen || !screen->bits || screen->bpp != 32) return false;
    if (width_ != screen->width || height_ != screen->height) {
      width_ = screen->width;
      height_ = screen->height;
      picture_.assign(static_cast<size_t>(width_) * height_, 0);
    }
    for (const RECT& p : parts) {
      const int left = std::max(0, static_cast<int>(p.left)), right = std::min(width_, static_cast<int>(p.right));
      if (left >= right) continue;
      for (int y = std::max(0, static_cast<int>(p.top)); y < std::min(height_, static_cast<int>(p.bottom)); ++y)
        std::memcpy(&picture_[static_cast<size_t>(y) * width_ + left], screen->Row32(y) + left,
                    static_cast<size_t>(right - left) * 4);
    }
    return true;
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool composeOwed_ = false;
  bool presentOwed_ = false;
  bool framing_ = false;
  uint64_t shown_ = 0;
  std::vector<RECT> parts_;
  std::vector<uint32_t> picture_;
  int width_ = 0, height_ = 0;
  int observer_ = 0;
  std::thread thread_;
};

// The composer of the invisible screen, when the run has one.
inline FrameComposer*& Composer() {
  static FrameComposer* composer = nullptr;
  return composer;
}

inline platform::display::FrameProgress ReadFrames() {
  if (FrameComposer* c = Composer()) return c->Frames();
  return platform::display::Frames();
}

// ---- The window threads ------------------------------------------------------

// The queues of the threads that own a visible top-level window.
inline std::vector<std::shared_ptr<platform::user::MsgQueue>> WindowQueues() {
  using namespace platform::user;
  std::vector<DWORD> tids;
  {
    UserGuard g(UserLock());
    for (Wnd* t : TopLevels())
      if ((t->style & WS_VISIBLE) && !t->destroying && std::find(tids.begin(), tids.end(), t->tid) == tids.end())
        tids.push_back(t->tid);
  }
  std::vector<std::shared_ptr<MsgQueue>> queues;
  for (DWORD tid : tids)
    if (std::shared_ptr<ThreadInfo> ti = ThreadById(tid); ti && ti->queue) queues.push_back(ti->queue);
  return queues;
}

// What the window threads hold at one look.
struct Look {
  bool working = false;  // a thread handles something (not waiting for messages)
  bool queued = false;   // a message or a paint is there
  bool timerDue = false;  // a timer the input set has not fired yet
  uint64_t lastLook = 0;  // the latest tick a thread looked for messages
};

// A timer by its window and id.
using TimerKey = std::pair<HWND, UINT_PTR>;

// Watches the window threads from one input on: the timers of before are
// noted, and a timer the input set counts until it has fired once. Made
// before any window, every timer is the input's.
class ThreadWatch {
 public:
  ThreadWatch() {
    for (auto& q : WindowQueues()) {
      std::lock_guard<std::mutex> g(platform::WaitLock());
      for (const platform::user::QTimer& t : q->timers) before_.emplace(TimerKey{t.hwnd, t.id}, t.due);
    }
  }

  Look Now() {
    Look look;
    for (auto& q : WindowQueues()) {
      std::lock_guard<std::mutex> g(platform::WaitLock());
      if (q->dead) continue;
      look.lastLook = std::max(look.lastLook, q->lastLook);
      if (q->idle == 0) look.working = true;
      if (!q->posted.empty() || !q->input.empty() || !q->sent.empty() || q->paintCount > 0) look.queued = true;
      for (const platform::user::QTimer& t : q->timers) {
        const TimerKey key{t.hwnd, t.id};
        // A slow timer is background work (the SMS queue's sending), not
        // the screen's.
        if (before_.count(key) || t.interval > kLongestScreenTimerMs) continue;
        auto [it, added] = firstDue_.emplace(key, t.due);
        if (it->second == t.due) look.timerDue = true;  // not fired yet
      }
    }
    return look;
  }

 private:
  std::map<TimerKey, uint64_t> before_;
  std::map<TimerKey, uint64_t> firstDue_;
};

// Waits for the screen to settle from `start` on (the screen taken as
// active until `from` ms after it); the time of the last activity in ms
// from `start`, or a negative value when it did not settle or `running`
// turned false.
inline double WaitSettled(ThreadWatch& watch, Clock::time_point start, const std::atomic<bool>& running,
                          double from = 0) {
  // The platform's ticks (the real clock's milliseconds) against `start`.
  const double tickAtStart = static_cast<double>(platform::TickNow()) - MsSince(start);
  double last = from;        // the end of the last activity seen
  double workingSince = -1;  // a stretch of work without queued messages
  bool settledOnce = false;
  // Frames: whether counted work came since the last frame shown (the
  // input itself did), and whether the frame owed now is the input's.
  uint64_t shown = ReadFrames().shown;
  bool countedSinceFrame = true;
  bool frameCounts = false;
  bool timerWasDue = false;
  for (;;) {
    const double now = MsSince(start);
    const Look look = watch.Now();
    bool active = look.queued;
    if (look.working) {
      if (workingSince < 0) workingSince = now;
      // Until the first quiet moment everything the threads do is the
      // input's; after it, short work is a timer of before.
      active = active || !settledOnce || now - workingSince >= kBusyRunMs;
    } else {
      workingSince = -1;
    }
    // Work done between two looks shows as a thread's look for messages.
    if (!settledOnce && look.lastLook) last = std::max(last, std::min(now, look.lastLook - tickAtStart));
    if (active) countedSinceFrame = true;

    const platform::display::FrameProgress f = ReadFrames();
    if (f.owed && (countedSinceFrame || !settledOnce)) frameCounts = true;
    bool frameActive = f.owed && frameCounts;
    if (f.shown != shown) {
      frameActive = frameActive || frameCounts || countedSinceFrame || !settledOnce;
      shown = f.shown;
      countedSinceFrame = active;
      if (!f.owed) frameCounts = false;
    }

    // A timer the input set keeps the wait going until it has fired, but
    // the wait itself is not activity: what its firing does counts as the
    // input's own work does (a frame it leads to, a paint, a long run), and
    // a firing that changes nothing on the screen leaves the time where the
    // screen settled before it.
    if (timerWasDue && !look.timerDue) countedSinceFrame = true;
    timerWasDue = look.timerDue;
    if (active || frameActive) {
      last = now;
    } else {
      settledOnce = true;
      if (!look.timerDue && now - last >= kQuietMs) return last;
    }
    if (!running || now > kSettleTimeoutMs) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
}

// ---- Steps and stalls -----------------------------------------------------------

// Watches the UI thread for the whole run, a step at a time: a step is the
// thread's work from one look for a message to the next (a message and
// what it does; a modal loop's looks end the step before them). Prints
// `stall <ms> <action>` for each stall (a step of kStallMs or more), naming
// the action last given, with ` <tag>` after it when the step was one of
// the tagged kind; keeps the longest step since the action was given and
// the longest tagged step since ResetTagged. A step's message is seen
// through a message hook on the UI thread (InstallHook, on that thread);
// `tagged` says which messages make a step of the tagged kind. Given
// `processorMs` (the UI thread's processor time so far, in ms), each step's
// processor time is taken too: a stall's line ends with ` cpu <ms>`, and the
// tagged steps' longest and summed processor times are kept, which a busy
// machine stretches far less than their lengths.
class StallWatch {
 public:
  StallWatch(DWORD uiThread, bool (*tagged)(const MSG&) = nullptr, const char* tag = "",
             double (*processorMs)() = nullptr)
      : uiThread_(uiThread), tagged_(tagged), tag_(tag), processorMs_(processorMs) {}
  ~StallWatch() { Stop(); }

  void Start() { thread_ = std::thread([this] { Run(); }); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (hook_) ::UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    if (Watched() == this) Watched() = nullptr;
  }
  // On the UI thread, before its first message.
  void InstallHook() {
    Watched() = this;
    hook_ = ::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
  }
  // The action whose input was given last (a string that lives for the run).
  void SetAction(const char* name) {
    actionLongest_ = 0;
    actionCpuLongest_ = 0;
    action_ = name;
  }
  const char* Action() const { return action_; }
  // The longest step ended since the action was given, in ms; the most
  // processor time one of them took (0 without `processorMs`).
  uint64_t LongestSinceAction() const { return actionLongest_; }
  double ProcessorLongestSinceAction() const { return actionCpuLongest_; }
  // The longest tagged step ended since ResetTagged (or the start), and
  // all of the tagged steps' time, in ms.
  uint64_t LongestTagged() const { return taggedLongest_; }
  uint64_t TaggedTotal() const { return taggedTotal_; }
  // The most processor time one tagged step took, and all of theirs, in ms
  // (0 without `processorMs`).
  double TaggedProcessorLongest() const { return taggedCpuLongest_; }
  double TaggedProcessorTotal() const { return taggedCpuTotal_; }
  void ResetTagged() {
    taggedLongest_ = 0;
    taggedTotal_ = 0;
    taggedCpuLongest_ = 0;
    taggedCpuTotal_ = 0;
  }

 private:
  static StallWatch*& Watched() {
    static StallWatch* watched = nullptr;
    return watched;
  }

  // On the UI thread, for every message it takes from its queue: the look
  // that found a tagged message names its step.
  static LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    StallWatch* w = Watched();
    if (code >= 0 && w && lParam) {
      uint64_t look = 0;
      if (w->tagged_ && w->tagged_(*reinterpret_cast<const MSG*>(lParam))) {
        if (std::shared_ptr<platform::user::ThreadInfo> ti = platform::user::ThreadById(w->uiThread_);
            ti && ti->queue) {
          std::lock_guard<std::mutex> g(platform::WaitLock());
          look = ti->queue->lastLook;
        }
      }
      w->taggedLook_ = look;
    }
    return ::CallNextHookEx(w ? w->hook_ : nullptr, code, wParam, lParam);
  }

  void Ended(uint64_t ms, double cpu, bool tagged) {
    if (ms > actionLongest_) actionLongest_ = ms;
    if (cpu > actionCpuLongest_) actionCpuLongest_ = cpu;
    if (tagged && ms > taggedLongest_) taggedLongest_ = ms;
    if (tagged) taggedTotal_ += ms;
    if (tagged && cpu > taggedCpuLongest_) taggedCpuLongest_ = cpu;
    if (tagged) taggedCpuTotal_ = taggedCpuTotal_ + cpu;
    if (ms < kStallMs) return;
    if (processorMs_)
      std::printf("stall %llu %s%s%s cpu %.1f\n", static_cast<unsigned long long>(ms), action_.load(),
                  tagged ? " " : "", tagged ? tag_ : "", cpu);
    else
      std::printf("stall %llu %s%s%s\n", static_cast<unsigned long long>(ms), action_.load(), tagged ? " " : "",
                  tagged ? tag_ : "");
    std::fflush(stdout);
  }

  void Run() {
    std::shared_ptr<platform::user::MsgQueue> queue;
    bool inStep = false, tagged = false;
    uint64_t stepFrom = 0, lastSeen = 0;
    double cpuFrom = 0;
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::microseconds(kStallLookUs));
      if (!queue) {
        std::shared_ptr<platform::user::ThreadInfo> ti = platform::user::ThreadById(uiThread_);
        if (!ti || !ti->queue) continue;
        queue = ti->queue;
      }
      int idle;
      uint64_t looked;
      {
        std::lock_guard<std::mutex> g(platform::WaitLock());
        idle = queue->idle;
        looked = queue->lastLook;
      }
      const uint64_t now = platform::TickNow();
      if (inStep) {
        if (idle == 0 && looked == stepFrom) {
          lastSeen = now;
          tagged = tagged || taggedLook_ == stepFrom;
          continue;
        }
        // Over: it ended with the thread's next look for a message.
        tagged = tagged || taggedLook_ == stepFrom;
        const double cpu = processorMs_ ? processorMs_() - cpuFrom : 0;
        Ended((looked != stepFrom ? looked : lastSeen) - stepFrom, cpu < 0 ? 0 : cpu, tagged);
        inStep = false;
      }
      if (idle == 0 && looked != stepFrom) {
        inStep = true;
        tagged = false;
        stepFrom = looked;
        lastSeen = now;
        if (processorMs_) cpuFrom = processorMs_();
      }
    }
  }

  const DWORD uiThread_;
  bool (*const tagged_)(const MSG&);
  const char* const tag_;
  HHOOK hook_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<const char*> action_{"launch"};
  std::atomic<uint64_t> actionLongest_{0};
  std::atomic<double> actionCpuLongest_{0};
  std::atomic<uint64_t> taggedLongest_{0};
  std::atomic<uint64_t> taggedTotal_{0};
  double (*const processorMs_)();
  std::atomic<double> taggedCpuLongest_{0};
  std::atomic<double> taggedCpuTotal_{0};
  // The look of the step whose message is tagged, 0 when the last message
  // taken was not.
  std::atomic<uint64_t> taggedLook_{0};
  std::thread thread_;
};

}  // namespace felt
