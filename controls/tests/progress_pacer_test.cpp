// The time pacing of long operations: nothing at all for a short one; for
// a longer one the window from 100 ms of work on, its bar moved and waiting
// messages handled (a bounded number) at most every 50 ms, and the window
// hidden at the end. Work takes its time on the platform's clock, held
// still and moved by the steps themselves.
#include "controls/progress_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/clock.h"

namespace {

constexpr char kStatus[] = "正在统计数据...";

std::string TextOf(HWND h) {
  char buf[128] = {};
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

void Drain() {
  for (int i = 0; i < 100 && PeekAndPump(); ++i) {
  }
}

// A window that counts the messages it is sent through the queue.
int g_handled = 0;
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP) {
    ++g_handled;
    return 0;
  }
  return ::DefWindowProcA(h, m, wp, lp);
}

class Pacing : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    platform::FakeClock::Enable({2024, 5, 5, 6, 9, 0, 0, 0});
    panel_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                               400, nullptr, nullptr, nullptr, nullptr);
    panelWnd_.Attach(panel_);
    CreateProgressWindow(&panelWnd_);
    counter_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(counter_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    Drain();
    g_handled = 0;
  }
  void TearDown() override {
    ::DestroyWindow(counter_);
    HideProgress();
    CreateProgressWindow(nullptr);
    panelWnd_.Detach();
    ::DestroyWindow(panel_);
    Drain();
    platform::FakeClock::Disable();
  }
  void PostMessages(int count) {
    for (int i = 0; i < count; ++i) ::PostMessageA(counter_, WM_APP, 0, 0);
  }
  static bool WindowShown() { return g_pProgressDlg && g_pProgressDlg->IsWindowVisible(); }

  HWND panel_ = nullptr;
  CWnd panelWnd_;
  HWND counter_ = nullptr;
};

// Steps of `stepMs` each: the work's ms at which a step was taken.
TEST_F(Pacing, StepsAreTakenFrom100MsOfWorkOnAndAtMostEvery50Ms) {
  ASSERT_NE(g_pProgressDlg, nullptr);
  const struct {
    int stepMs, steps;
    std::vector<int> takenAt;
  } cases[] = {
      {3, 30, {}},  // 90 ms in all: nothing
      {10, 40, {100, 150, 200, 250, 300, 350}},
      {30, 8, {120, 180}},       // once shown, every second step
      {70, 5, {140, 210, 280}},  // steps longer than 50 ms: each one
      {150, 2, {150}},
  };
  for (const auto& c : cases) {
    const uint64_t start = platform::TickNow();
    ProgressPacer pacer(kStatus);
    std::vector<int> takenAt;
    for (int i = 0; i < c.steps; ++i) {
      if (pacer.Step(i * 100 / c.steps)) takenAt.push_back(static_cast<int>(platform::TickNow() - start));
      // The window shows from the first step taken on.
      EXPECT_EQ(WindowShown(), !takenAt.empty()) << c.stepMs << " ms, step " << i;
      platform::FakeClock::Advance(static_cast<uint64_t>(c.stepMs));
    }
    EXPECT_EQ(takenAt, c.takenAt) << c.stepMs << " ms";
    EXPECT_EQ(pacer.Shown(), !c.takenAt.empty());
    pacer.End();
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(::IsWindowEnabled(panel_));
  }
}

// A step taken shows the status and the bar's position and handles at
// most 32 waiting messages; a step not due handles none.
TEST_F(Pacing, ATakenStepShowsTheBarAndHandlesABoundedNumberOfMessages) {
  ASSERT_NE(g_pProgressDlg, nullptr);
  ProgressPacer pacer(kStatus);
  platform::FakeClock::Advance(99);
  PostMessages(3);
  EXPECT_FALSE(pacer.Step(10));
  EXPECT_EQ(g_handled, 0);
  platform::FakeClock::Advance(1);
  EXPECT_TRUE(pacer.Step(37));
  EXPECT_TRUE(WindowShown());
  EXPECT_EQ(TextOf(g_pProgressDlg->m_status.m_hWnd), kStatus);
  EXPECT_EQ(g_pProgressDlg->m_progress.GetPos(), 37);
  EXPECT_EQ(g_handled, 3);

  PostMessages(40);
  platform::FakeClock::Advance(49);
  EXPECT_FALSE(pacer.Step(60));
  EXPECT_EQ(g_handled, 3);
  EXPECT_EQ(g_pProgressDlg->m_progress.GetPos(), 37);
  platform::FakeClock::Advance(1);
  EXPECT_TRUE(pacer.Step(61));
  EXPECT_EQ(g_pProgressDlg->m_progress.GetPos(), 61);
  EXPECT_EQ(g_handled, 3 + kPacedPumpedPerStep);
  pacer.End();
  EXPECT_FALSE(WindowShown());
}

// The start may lie before the pacer is made (a statement run first): the
// first step is due 100 ms after it. A short operation ends without
// handling any message.
TEST_F(Pacing, TheStartGivenCountsAndAShortOperationHandlesNoMessage) {
  ASSERT_NE(g_pProgressDlg, nullptr);
  const DWORD start = ::GetTickCount();
  platform::FakeClock::Advance(80);
  PostMessages(3);
  {
    ProgressPacer quick(kStatus);
    platform::FakeClock::Advance(30);
    EXPECT_FALSE(quick.Step(50));
    quick.End();
    EXPECT_EQ(g_handled, 0);
  }
  ProgressPacer late(kStatus, start);
  EXPECT_TRUE(late.Step(50));
  late.End();
  EXPECT_EQ(g_handled, 3);
}

}  // namespace
