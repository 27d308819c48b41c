#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/costume_tree.h"
#include "app/page_globals.h"
#include "app/app_api.h"
#include "app/app_root.h"
#include "app/startup_data.h"
#include "app/app_globals.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/res/frame_ids.h"
#include "app/startup/about_dlg.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "app/startup/tests/startup_fixture.h"
#include "app/user_rights.h"
#include "contact/sms_http_client.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/kernel/registry.h"

extern char** environ;

namespace {

// Lock files and instance sockets of this test program live apart from any
// running program's.
const bool kPrivateRuntimeDir = [] {
  if (!getenv("TAMS_TEST_RUNTIME_DIR")) {
    char tmpl[] = "/tmp/tams-startup-rt-XXXXXX";
    setenv("TAMS_TEST_RUNTIME_DIR", mkdtemp(tmpl), 1);
  }
  setenv("XDG_RUNTIME_DIR", getenv("TAMS_TEST_RUNTIME_DIR"), 1);
  return true;
}();

void StartScreen() {
  std::string error;
  platform::display::DisplayOptions options;
  options.headless = true;
  ASSERT_TRUE(platform::display::Start(options, &error)) << error;
}

// Pumps this thread's messages for a while of real time.
void Pump(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class AppStartupTest : public startuptest::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    StartScreen();
    CTAMSDlg::s_alpha = 0;
    CTAMSDlg::s_ticks = 0;
    splashShown_ = false;
    CTAMSDlg::s_statusObserver = [this](const char*) { splashShown_ = true; };
    theApp.m_lpCmdLine = const_cast<char*>(cmdLine_.c_str());
    g_dwRights = 0;
  }
  void TearDown() override {
    CTAMSDlg::s_statusObserver = nullptr;
    if (theApp.m_pMainWnd) {
      theApp.m_pMainWnd->DestroyWindow();
      theApp.m_pMainWnd = nullptr;
    }
    theApp.ExitInstance();
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    g_ScenicSpots.clear();
    theApp.m_lpCmdLine = nullptr;
    ProgramFolderTest::TearDown();
  }
  void CommandLine(const char* text) {
    cmdLine_ = text;
    theApp.m_lpCmdLine = const_cast<char*>(cmdLine_.c_str());
  }
  static bool KeyExists(const char* path) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
  }

  std::string cmdLine_;
  std::atomic<bool> splashShown_{false};
};

// Answers the login as a user would, from another thread: Enter (or Esc)
// once the dialog is there.
class LoginAnswer {
 public:
  explicit LoginAnswer(UINT command) {
    thread_ = std::thread([this, command] {
      for (int i = 0; i < 4000 && !stop_; ++i) {
        HWND login = FindWindowA(nullptr, "登陆管理");
        if (login) {
          PostMessageA(login, WM_COMMAND, command, 0);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~LoginAnswer() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(AppStartupTest, MissingBackgroundEndsTheRunBeforeTheSplash) {
  struct Case {
    bool voucher, order;
    const char* message;
  } cases[] = {
      {true, false, "严重错误，读取订单背景失败!"},
      {false, true, "严重错误，读取凭证背景失败!"},
  };
  AddTemplate();
  for (auto& c : cases) {
    std::filesystem::remove_all(File("P_FMT"));
    AddBackgrounds(c.voucher, c.order);
    platform::MessageBoxRecorder boxes;
    EXPECT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, c.message);
    EXPECT_EQ(boxes.Calls()[0].caption, "消息");
    EXPECT_FALSE(splashShown_);
    EXPECT_NE(theApp.m_hMutex, nullptr);
    theApp.ExitInstance();
    EXPECT_EQ(theApp.m_pRoot, nullptr);
    EXPECT_EQ(theApp.m_hMutex, nullptr);
  }
}

TEST_F(AppStartupTest, DatabaseFailureEndsTheRunWithoutAMessageBox) {
  AddBackgrounds();  // no template: nothing to open
  startuptest::ClockPusher clock;
  platform::MessageBoxRecorder boxes;
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(splashShown_);
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST_F(AppStartupTest, LoginOpensTheMainWindowAndCancelEndsTheRun) {
  AddTemplate();
  AddBackgrounds();
  {
    startuptest::ClockPusher clock;
    LoginAnswer cancel(IDCANCEL);
    EXPECT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(g_dwRights, 0u);
    // The database was opened (and upgraded) all the same.
    ASSERT_NE(g_pDb, nullptr);
    EXPECT_TRUE(g_pDb->IsOpen());
  }
  theApp.ExitInstance();
  EXPECT_EQ(g_pDb, nullptr);
  EXPECT_EQ(g_szSql, nullptr);
  EXPECT_EQ(g_pStaffLists, nullptr);
  EXPECT_EQ(g_pCostumeTree, nullptr);
  delete g_pSmsGateway;
  g_pSmsGateway = nullptr;
  g_ScenicSpots.clear();

  CTAMSDlg::s_alpha = 0;
  CTAMSDlg::s_ticks = 0;
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    EXPECT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  CString title;
  theApp.m_pMainWnd->GetWindowText(title);
  EXPECT_STREQ(title, "Lumora-VelvetlineV7.0.2.2");
  EXPECT_TRUE(theApp.m_pMainWnd->IsZoomed());
  EXPECT_EQ(g_dwRights, 0x3Fu);
  EXPECT_STREQ(g_szUserName, "admin");

  // The view holds the main panel; the menu's exit closes the frame, and
  // the panel goes with it.
  EXPECT_EQ(ZV_Common::Singleton<CMainFrame>::Instance(), theApp.m_pMainWnd);
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsWindowVisible());
  EXPECT_EQ(panel->GetParent(), static_cast<CFrameWnd*>(theApp.m_pMainWnd)->GetActiveView());
  theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_MENU_EXIT, 0);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<CMainFrame>::Instance(), nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), nullptr);
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(AppStartupTest, TheAboutBoxNamesTheProductAndTheDatabasesVersion) {
  const CString saved = g_strDbVersion;
  g_strDbVersion = "6.7.1";
  CAboutDlg about;
  ASSERT_TRUE(about.Create(CAboutDlg::IDD, nullptr));
  CString text;
  about.GetWindowText(text);
  EXPECT_STREQ(text, "关于 Lumora-VelvetlineV6.7.1");
  about.GetDlgItemText(IDC_ABOUT_TEXT, text);
  EXPECT_STREQ(text, "Lumora-VelvetlineV6.7.1版");
  about.DestroyWindow();
  g_strDbVersion = saved;
}

TEST_F(AppStartupTest, ServerSwitchesRegisterOrUnregisterAndEndTheRun) {
  struct Case {
    const char* line;
    ServerSwitch want;
  } cases[] = {
      {"-regserver", ServerSwitch::Register},     {"/RegServer", ServerSwitch::Register},
      {"-REGSERVER", ServerSwitch::Register},     {"/UnregServer", ServerSwitch::Unregister},
      {"x -unregserver", ServerSwitch::Unregister}, {"/RegServer x", ServerSwitch::None},
      {"RegServer", ServerSwitch::None},          {"", ServerSwitch::None},
      {"--headless", ServerSwitch::None},
  };
  for (auto& c : cases) EXPECT_EQ(FindServerSwitch(c.line), c.want) << c.line;

  const char* appId = "AppID\\{E7364685-F77A-4D51-A096-5FD9B8E3A8CA}";
  // Registering comes before the single-instance guard: it works while
  // another instance runs.
  HANDLE other = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  platform::MessageBoxRecorder boxes;
  CommandLine("-regserver");
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(KeyExists(appId));
  EXPECT_TRUE(KeyExists("AppID\\TAMS.EXE"));
  EXPECT_EQ(theApp.m_bATLInited, 0);
  CommandLine("/UnregServer");
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_FALSE(KeyExists(appId));
  EXPECT_TRUE(KeyExists("AppID"));
  CloseHandle(other);

  // Followed by more text the switch is not one: the program starts (and
  // stops here at its missing backgrounds).
  CommandLine("/RegServer x");
  EXPECT_TRUE(theApp.InitInstance());
  EXPECT_FALSE(KeyExists(appId));
  EXPECT_EQ(theApp.m_bATLInited, 1);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "严重错误，读取凭证背景失败!");
}

TEST_F(AppStartupTest, SecondStartInTheSameSessionBringsTheFrameBack) {
  // The first instance: its mutex and its frame, hidden in the tray.
  HANDLE first = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  HWND frame = CreateWindowExA(0, "STATIC", GetAppTitle(), WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  platform::MessageBoxRecorder boxes;
  EXPECT_FALSE(theApp.InitInstance());
  Pump(200);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(IsZoomed(frame));
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_FALSE(splashShown_);
  DestroyWindow(frame);
  CloseHandle(first);
}

// ---- across processes ----

// Runs this test program again as a second start of the program; true when
// that start ended as the test expects (see SecondStartChild).
bool RunSecondStart(const char* expect) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=SecondStartChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  std::string flag = std::string("TAMS_SECOND_START=") + expect;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(flag.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) return false;
  int status = 0;
  // The child talks to this process's windows: keep serving them.
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    Pump(20);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SecondStartChild, EndsSilently) {
  const char* expect = getenv("TAMS_SECOND_START");
  if (!expect) GTEST_SKIP() << "runs as the second program of SecondStart";
  StartScreen();
  platform::MessageBoxRecorder boxes;
  bool shown = false;
  CTAMSDlg::s_statusObserver = [&](const char*) { shown = true; };
  theApp.m_lpCmdLine = const_cast<char*>("");
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_FALSE(shown);
  EXPECT_EQ(theApp.m_pRoot, nullptr);
  theApp.ExitInstance();
}

TEST(SecondStart, DuringSplashOrLoginTheSecondEndsAndTheFirstIsUndisturbed) {
  StartScreen();
  HANDLE first = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  // What shows during start-up: windows without the program's title.
  HWND login = CreateWindowExA(0, "STATIC", "登陆管理", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_TRUE(RunSecondStart("silent"));
  EXPECT_FALSE(IsZoomed(login));
  EXPECT_TRUE(IsWindowVisible(login));
  DestroyWindow(login);
  CloseHandle(first);
}

TEST(SecondStart, WithARunningFrameTheFrameIsShownMaximised) {
  StartScreen();
  HANDLE first = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  HWND frame = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", GetAppTitle(), WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_FALSE(IsWindowVisible(frame));
  EXPECT_TRUE(RunSecondStart("frame"));
  Pump(200);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(IsZoomed(frame));
  DestroyWindow(frame);
  CloseHandle(first);
}

}  // namespace
