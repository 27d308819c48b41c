// The running works of the user's thread: a work started by a running one
// is part of it, one a running work's pump lets in is refused (and the
// refusal says what runs); the close that waits hears of the last work's
// end each time, never of an inner one's.
#include "controls/running_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/list_helpers.h"
#include "platform/afx/afx_win.h"
#include "platform/controls/msgbox.h"

namespace {

constexpr UINT kCloseMessage = WM_APP + 7;

// A window whose posted message runs `run` (inside whichever pump takes
// it), and that counts the close's messages it is posted.
class Receiver {
 public:
  Receiver() {
    hwnd_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Receiver::Proc));
  }
  ~Receiver() {
    RunningWork::ClearCloseWaiting();
    ::DestroyWindow(hwnd_);
  }
  HWND Hwnd() const { return hwnd_; }
  // Whether the message posted last has run.
  bool Ran() const { return !run_; }
  void Post(std::function<void()> run) {
    run_ = std::move(run);
    ::PostMessageA(hwnd_, WM_APP, 0, 0);
  }
  // The close's messages waiting in the queue, taken.
  int TakeCloseMessages() {
    int n = 0;
    MSG m;
    while (::PeekMessageA(&m, hwnd_, kCloseMessage, kCloseMessage, PM_REMOVE)) ++n;
    return n;
  }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Receiver*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_APP && self && self->run_) {
      auto run = std::exchange(self->run_, nullptr);
      run();
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  HWND hwnd_ = nullptr;
  std::function<void()> run_;
};

// Pumps one message at a time, as a load's paced step does, until the
// receiver's has run: messages an earlier test left (a timer's, a paint)
// may come first.
void PumpUntilRun(const Receiver& receiver) {
  constexpr int kMostMessages = 1000;
  for (int m = 0; m < kMostMessages && !receiver.Ran(); ++m) PeekAndPump();
}

TEST(RunningWork, AWorkOfTheRunningOneRunsAndOneItsPumpLetsInIsRefused) {
  Receiver receiver;
  EXPECT_FALSE(RunningWork::Any());
  {
    RunningWork load("正在读取数据...");
    ASSERT_TRUE(load.Admitted());
    {
      // Started by the load itself (a count after it): part of it.
      RunningWork count("正在统计数据...");
      EXPECT_TRUE(count.Admitted());
      EXPECT_STREQ(RunningWork::What(), "正在统计数据...");
    }
    EXPECT_STREQ(RunningWork::What(), "正在读取数据...");
    // A command the load's pump lets in: refused, and told what runs.
    bool admitted = true;
    std::string said;
    receiver.Post([&] {
      RunningWork second("正在读取数据...");
      admitted = second.Admitted();
      said = RunningWork::RefusalText().GetString();
    });
    PumpUntilRun(receiver);
    EXPECT_FALSE(admitted);
    EXPECT_EQ(said, "正在读取数据，请等它完成后再试。");
    // Outside the pump again, the load may start its own work.
    RunningWork after("正在排序");
    EXPECT_TRUE(after.Admitted());
  }
  EXPECT_FALSE(RunningWork::Any());
  EXPECT_STREQ(RunningWork::What(), "");
  // With no work running, a message's work runs.
  bool admitted = false;
  receiver.Post([&] { admitted = RunningWork("正在排序").Admitted(); });
  PumpUntilRun(receiver);
  EXPECT_TRUE(admitted);
}

TEST(RunningWork, TheCloseThatWaitsHearsOfEachEndOfTheLastWorkUntilItGoes) {
  Receiver receiver;
  {
    RunningWork outer("正在删除记录");
    RunningWork::SetCloseWaiting(receiver.Hwnd(), kCloseMessage);
    EXPECT_TRUE(RunningWork::CloseWaiting());
    { RunningWork inner("正在重算卡积分"); }
    EXPECT_EQ(receiver.TakeCloseMessages(), 0) << "an inner work's end is no end";
  }
  EXPECT_EQ(receiver.TakeCloseMessages(), 1);
  // The close may have found a dialog open: the next work's end tells again.
  { RunningWork next("正在读取数据..."); }
  EXPECT_EQ(receiver.TakeCloseMessages(), 1);
  RunningWork::ClearCloseWaiting();
  EXPECT_FALSE(RunningWork::CloseWaiting());
  { RunningWork last("正在读取数据..."); }
  EXPECT_EQ(receiver.TakeCloseMessages(), 0);
}

// What happened, in order: each box shown ("box <text>", with " inside a
// work" when a work ran then) and each put-off run ("ran <name>").
std::vector<std::string>* g_happened = nullptr;

int NoteBox(HWND, const char* text, const char*, UINT) {
  if (g_happened) g_happened->push_back(std::string("box ") + text + (RunningWork::Any() ? " inside a work" : ""));
  return IDOK;
}

class HappenedLog {
 public:
  HappenedLog() : previous_(platform::SetMessageBoxHook(&NoteBox)) { g_happened = &log; }
  ~HappenedLog() {
    g_happened = nullptr;
    platform::SetMessageBoxHook(previous_);
  }
  HappenedLog(const HappenedLog&) = delete;
  HappenedLog& operator=(const HappenedLog&) = delete;
  std::function<void()> Run(const char* name) {
    return [this, name] { log.push_back(std::string("ran ") + name + (RunningWork::Any() ? " inside a work" : "")); };
  }
  std::vector<std::string> log;

 private:
  platform::MessageBoxHook previous_;
};

// Takes the messages that wait, one at a time as a work's step does.
void PumpWaiting() {
  constexpr int kMostMessages = 1000;
  MSG m;
  for (int i = 0; i < kMostMessages && ::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++i) PeekAndPump();
}

// A refusal through a work's pump, and a work the program started itself
// that came in there, wait for the last work's end: no box stops the work.
// One whose window went meanwhile does not run; one whose message comes in
// through the next work's pump waits for that one's end too.
TEST(RunningWork, WhatCameThroughAPumpIsSaidOrRunOnceTheLastWorkHasEnded) {
  Receiver receiver;
  HappenedLog happened;
  {
    RunningWork load("正在读取数据...");
    receiver.Post([&] {
      RunningWork second("正在排序");
      EXPECT_FALSE(second.AdmittedOrSaid(receiver.Hwnd()));
      EXPECT_TRUE(RunningWork::InPump());
      RunningWork::AfterWork(receiver.Hwnd(), happened.Run("first load"));
      const HWND gone = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      RunningWork::AfterWork(gone, happened.Run("for a window gone"));
      ::DestroyWindow(gone);
    });
    PumpUntilRun(receiver);
    EXPECT_FALSE(RunningWork::InPump());
    { RunningWork inner("正在统计数据..."); }
    PumpWaiting();
    EXPECT_TRUE(happened.log.empty()) << happened.log[0];
  }
  {
    // The next work starts before the end's message is taken.
    RunningWork next("正在排序");
    PumpWaiting();
    EXPECT_TRUE(happened.log.empty()) << happened.log[0];
  }
  PumpWaiting();
  EXPECT_EQ(happened.log, (std::vector<std::string>{"box 正在读取数据，请等它完成后再试。", "ran first load"}));
}

}  // namespace
