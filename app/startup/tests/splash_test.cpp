#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "app/costume_tree.h"
#include "app/page_globals.h"
#include "app/app_api.h"
#include "app/startup/init_thread.h"
#include "app/startup_data.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tests/startup_fixture.h"
#include "contact/sms_http_client.h"
#include "platform/display/display.h"
#include "records/staff_lists.h"

namespace {

class SplashTest : public startuptest::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    LoadLayeredWindowApi();
    CreateSharedFonts();
    // What an earlier test left in this thread's queue (a quit message
    // from an ended run among them) must not end the next splash.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CTAMSDlg::s_alpha = 0;
    CTAMSDlg::s_ticks = 0;
    CTAMSDlg::s_statusObserver = [this](const char* text) {
      std::lock_guard<std::mutex> g(lock_);
      statuses_.push_back(text);
    };
  }
  void TearDown() override {
    CTAMSDlg::s_statusObserver = nullptr;
    CTAMSDlg::s_startThread = true;
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ScenicSpots.clear();
    ProgramFolderTest::TearDown();
  }
  std::vector<std::string> Statuses() {
    std::lock_guard<std::mutex> g(lock_);
    return statuses_;
  }

  std::mutex lock_;
  std::vector<std::string> statuses_;
};

TEST_F(SplashTest, SuccessfulStartShowsEachStatusAndLastsThreeSecondsFullyFadedIn) {
  AddTemplate();
  startuptest::ClockPusher clock;
  // The thread's first statuses come before the window has its picture; the
  // window must keep the picture's size all the same.
  class SizedSplash : public CTAMSDlg {
   public:
    SIZE lastSize = {};

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_DESTROY) {
        RECT r;
        ::GetWindowRect(m_hWnd, &r);
        lastSize = {r.right - r.left, r.bottom - r.top};
      }
      return CTAMSDlg::WindowProc(message, wParam, lParam);
    }
  } splash;
  EXPECT_EQ(splash.DoModal(), IDOK);
  EXPECT_GE(clock.Elapsed(), 3000u);
  EXPECT_GE(CTAMSDlg::s_ticks, 30);
  EXPECT_EQ(CTAMSDlg::s_alpha.load(), 255);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{kStatusEnvironment, kStatusDataStructures, kStatusUpgrade,
                                                  kStatusSettings, kStatusSms}));
  EXPECT_STREQ(splash.GetStatus(), kStatusSms);
  EXPECT_EQ(splash.lastSize.cx, 432);
  EXPECT_EQ(splash.lastSize.cy, 421);
  EXPECT_NE(g_pDb, nullptr);
}

TEST_F(SplashTest, DatabaseFailureStaysOnTheSplashForThreeSecondsThenCancels) {
  // No template: the database cannot be opened.
  startuptest::ClockPusher clock;
  uint64_t shownAt = 0;
  CTAMSDlg::s_statusObserver = [&](const char* text) {
    std::lock_guard<std::mutex> g(lock_);
    statuses_.push_back(text);
    if (std::string(text) == kStatusOpenFailed) shownAt = clock.Elapsed();
  };
  CTAMSDlg splash(nullptr);
  EXPECT_EQ(splash.DoModal(), IDCANCEL);
  auto seen = Statuses();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), kStatusOpenFailed);
  EXPECT_GE(clock.Elapsed() - shownAt, 3000u);
}

// Enter and Esc reach the dialog as IDOK / IDCANCEL commands; neither may end
// it. Without the thread the splash waits for its state, which the test
// then sets.
class KeyedSplash : public CTAMSDlg {
 protected:
  BOOL OnInitDialog() override {
    BOOL r = CTAMSDlg::OnInitDialog();
    PostMessage(WM_APP);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP) return CTAMSDlg::WindowProc(message, wParam, lParam);
    SendMessage(WM_COMMAND, IDOK);
    SendMessage(WM_COMMAND, IDCANCEL);
    aliveAfterKeys = ::IsWindow(m_hWnd) && ContinueModal();
    m_vars->m_bAbort = true;
    m_vars->cancel();
    return 0;
  }

 public:
  bool aliveAfterKeys = false;
};

TEST_F(SplashTest, EnterAndEscDoNothing) {
  CTAMSDlg::s_startThread = false;
  startuptest::ClockPusher clock;
  KeyedSplash splash;
  EXPECT_EQ(splash.DoModal(), IDCANCEL);  // the abort set by the test ends it
  EXPECT_TRUE(splash.aliveAfterKeys);
}

// A splash that ends before its thread does (here a quit message ends the
// modal loop) waits for the thread before it goes: the thread never draws on
// a splash that is gone. The thread is held at its first status until the
// modal loop has ended, so it surely still runs when the splash goes.
TEST_F(SplashTest, ASplashEndedEarlyWaitsForItsThread) {
  startuptest::ClockPusher clock;
  std::atomic<bool> gone{false};
  std::atomic<int> late{0};
  HANDLE loopEnded = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CTAMSDlg::s_statusObserver = [&](const char*) {
    ::WaitForSingleObject(loopEnded, INFINITE);
    if (gone) ++late;
  };
  std::shared_ptr<ThreadVariables> vars;
  {
    CTAMSDlg splash(nullptr);
    vars = splash.m_vars;
    ::PostQuitMessage(0);
    splash.DoModal();
    EXPECT_FALSE(vars->isFinished());
    ::SetEvent(loopEnded);
  }
  gone = true;
  EXPECT_TRUE(vars->isFinished());
  EXPECT_EQ(late.load(), 0);
  ::CloseHandle(loopEnded);
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
