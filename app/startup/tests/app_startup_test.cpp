#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/costume_tree.h"
#include "app/db_schema.h"
#include "app/page_globals.h"
#include "app/app_api.h"
#include "app/app_root.h"
#include "app/startup_data.h"
#include "app/app_globals.h"
#include "app/shown_instance.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/list_loaders.h"
#include "app/res/frame_ids.h"
#include "app/startup/about_dlg.h"
#include "app/startup/database_wait.h"
#include "app/startup/heap_warmup.h"
#include "app/startup/init_thread.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "app/startup/tests/startup_fixture.h"
#include "app/user_rights.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "records/customer_page.h"
#include "platform/data/database.h"
#include "records/product_catalog.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/child_environment.h"
#include "platform/gdi/surface.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/inet/stub/http_stub.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/clock.h"
#include "platform/user/core.h"
#include "platform/user/display_port.h"
#include "platform/user/queue.h"
#include "platform/user/tests/frame_grabber.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/menu_bar.h"

#ifndef TAMS_SKINS_FOLDER
#define TAMS_SKINS_FOLDER "../../../build/bin/skins"
#endif

// The bound from which the run-time allocator maps blocks of their own, as
// the program last set it (-1 before it set one). The program's settings
// of the allocator pass through here on their way to it, so that a start's
// test sees the bound in force at any moment, under the sanitizers too,
// whose allocator takes no such setting.
static std::atomic<int> g_mappedFromAsked{-1};

extern "C" int mallopt(int param, int value) {
  using Setting = int (*)(int, int);
  static const Setting allocators = reinterpret_cast<Setting>(dlsym(RTLD_NEXT, "mallopt"));
  if (param == M_MMAP_THRESHOLD) g_mappedFromAsked = value;
  return allocators ? allocators(param, value) : 0;
}

// While a test watches (on the thread that runs the program), how many
// times the run-time allocator was told to hand the heaps' free pages back,
// and the rows of the customer page's list the last time: the program's
// calls pass through here.
static std::atomic<bool> g_watchTrims{false};
static std::atomic<int> g_rowsAtTrim{-1};
static std::atomic<int> g_trims{0};
static const std::thread::id g_programThread = std::this_thread::get_id();

extern "C" int malloc_trim(size_t pad) {
  using Trim = int (*)(size_t);
  static const Trim allocators = reinterpret_cast<Trim>(dlsym(RTLD_NEXT, "malloc_trim"));
  if (g_watchTrims && std::this_thread::get_id() == g_programThread) {
    g_rowsAtTrim = g_pCustomerList ? g_pCustomerList->GetItemCount() : -1;
    ++g_trims;
  }
  return allocators ? allocators(pad) : 0;
}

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
      if (theApp.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Serves this thread's messages up to the quit request that a closed main
// window posts, and takes it off the queue; true when it came. Left there,
// the request would end the next modal loop this thread runs.
bool TakeQuit() {
  for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) {
    if (msg.message == WM_QUIT) return true;
    if (theApp.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return false;
}

// A left click on a control of a bar, by the mouse.
void ClickControl(CKTCommandBar* bar, int index) {
  POINT p = bar->GetControl(index)->GetRect().CenterPoint();
  bar->ClientToScreen(&p);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(p.x, p.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, p.x, p.y);
  platform::display::InjectMouseButton(MouseButton::Left, false, p.x, p.y);
  Pump(30);
}

// Closes the window of that caption with the command, from another thread,
// once it shows (a modal dialog opened on the test's thread).
class WindowAnswer {
 public:
  WindowAnswer(const char* caption, UINT command) {
    thread_ = std::thread([this, caption = std::string(caption), command] {
      for (int i = 0; i < 4000 && !stop_; ++i) {
        if (HWND w = FindWindowA(nullptr, caption.c_str())) {
          answered_ = true;
          PostMessageA(w, WM_COMMAND, command, 0);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~WindowAnswer() {
    stop_ = true;
    thread_.join();
  }
  bool Answered() const { return answered_; }

 private:
  std::atomic<bool> stop_{false}, answered_{false};
  std::thread thread_;
};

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
    // A main window closed here, or by a test that stopped early, asked the
    // thread to quit: the request goes with the test.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // The skin a start-up loaded, and the skins folder it found in this
    // test's program folder, go too.
    CKTSkinManager::DestroySkinManager();
    theApp.m_skinManager.GetSkinsFolder().Empty();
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

// What a program that the user sees holds, as its start took them: its
// shown mark and the single-instance guard.
class RunningProgramMarks {
 public:
  RunningProgramMarks()
      : shown_(CreateMutexA(nullptr, FALSE, kShownInstanceMarkName)),
        guard_(CreateMutexA(nullptr, FALSE, kInstanceMutexName)) {}
  ~RunningProgramMarks() {
    CloseHandle(guard_);
    CloseHandle(shown_);
  }
  RunningProgramMarks(const RunningProgramMarks&) = delete;
  RunningProgramMarks& operator=(const RunningProgramMarks&) = delete;

 private:
  HANDLE shown_, guard_;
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

// The backgrounds are only looked for before the splash; each is decoded
// when a form first asks for it, once. One that is there but does not
// decode is said when asked for, once, and the form goes without it.
TEST_F(AppStartupTest, BackgroundsAreDecodedWhenAFormFirstAsksForThem) {
  AddBackgrounds();
  std::ofstream(File("P_FMT/DING_DAN.png"), std::ios::binary | std::ios::trunc) << "no picture";
  platform::MessageBoxRecorder boxes;
  RQ_Root root;
  ASSERT_TRUE(root.LoadImages());
  EXPECT_EQ(root.m_icons.GetImageCount(), kRootIconCount);
  EXPECT_EQ(root.m_pVoucherBackground, nullptr) << "decoded before it was needed";
  EXPECT_EQ(root.m_pOrderBackground, nullptr) << "decoded before it was needed";

  Gdiplus::Bitmap* voucher = root.VoucherBackground();
  ASSERT_NE(voucher, nullptr);
  EXPECT_EQ(voucher->GetWidth(), 793u);
  EXPECT_EQ(voucher->GetHeight(), 544u);
  EXPECT_EQ(root.VoucherBackground(), voucher);
  EXPECT_TRUE(boxes.Calls().empty());

  EXPECT_EQ(root.OrderBackground(), nullptr);
  EXPECT_EQ(root.OrderBackground(), nullptr);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, kMsgOrderBackgroundFailed);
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
  // A product type the picker would have read during the run.
  g_ProductCatalog.m_types.emplace_back().strName = "相册";
  theApp.ExitInstance();
  EXPECT_EQ(g_pDb, nullptr);
  EXPECT_EQ(g_szSql, nullptr);
  EXPECT_EQ(g_pStaffLists, nullptr);
  EXPECT_EQ(g_pCostumeTree, nullptr);
  // The next run reads its catalogue from its own database.
  EXPECT_TRUE(g_ProductCatalog.m_types.empty());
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
  auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
  CKTMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  frame->SetForegroundWindow();
  Pump(300);  // the customer page's first load

  // Each popup opened by the mouse: an item is enabled exactly when the
  // application has a handler for its command.
  for (int title = 0; title < 9; ++title) {
    ClickControl(bar, title);
    CKTControl* control = bar->GetControl(title);
    ASSERT_TRUE(control->GetPopuped()) << title;
    CKTCommandBar* popup = control->GetCommandBar();
    for (int i = 0; i < popup->GetControlCount(); ++i) {
      const UINT id = static_cast<UINT>(popup->GetControl(i)->GetID());
      AFX_CMDHANDLERINFO info{};
      const bool handled = theApp.OnCmdMsg(id, CN_COMMAND, nullptr, &info) && info.pTarget == &theApp;
      EXPECT_EQ(popup->GetControl(i)->GetEnabled() != FALSE, handled) << id;
    }
    CKTCommandBars::ClosePopups(frame->GetCommandBars());
    bar->SetTrackingMode(0);
    Pump(20);
  }
  // The class library's new document and help.
  for (UINT id : {static_cast<UINT>(ID_FILE_NEW), static_cast<UINT>(ID_HELP)}) {
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(theApp.OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
    EXPECT_EQ(info.pTarget, &theApp) << id;
  }

  // About through the menu bar by the mouse, closed with Esc.
  {
    WindowAnswer about("关于 Lumora-VelvetlineV7.0.2.2", IDCANCEL);
    ClickControl(bar, 8);
    CKTCommandBar* help = bar->GetControl(8)->GetCommandBar();
    ASSERT_NE(help, nullptr);
    ClickControl(help, 1);
    EXPECT_TRUE(about.Answered());
  }
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));

  // Exit through the menu bar by the keyboard (Alt, S, X): it asks; OK
  // closes the frame, and the panel goes with it.
  platform::MessageBoxRecorder boxes(IDOK);
  platform::display::InjectKey(VK_MENU, 0x38, true);
  platform::display::InjectKey('S', 0x1F, true);
  platform::display::InjectKey('S', 0x1F, false);
  platform::display::InjectKey(VK_MENU, 0x38, false);
  Pump(50);
  ASSERT_TRUE(bar->GetControl(0)->GetPopuped());
  platform::display::InjectKey('X', 0x2D, true);
  platform::display::InjectKey('X', 0x2D, false);
  // The loop's messages up to the quit the frame's destruction posts.
  EXPECT_TRUE(TakeQuit());
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "是否真想退出Rivo?");
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<CMainFrame>::Instance(), nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), nullptr);
}

// A start that must finish an interrupted recomputation of the cards'
// points (its mark not 0) runs it before the main window shows; the
// customer page's first load, which the program starts itself, comes in
// through the recomputation's pump and waits for its end: no box, and the
// page lists its newest customers.
TEST_F(AppStartupTest, AStartAfterAnInterruptedRecomputationListsTheCustomersWithoutABox) {
  constexpr int kCustomers = 120;
  AddTemplate();
  AddBackgrounds();
  std::filesystem::create_directories(File("data"));
  std::filesystem::copy_file(File(kDbTemplateFile), File("data/db.mdb"));
  {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(db) << err.description;
    const std::string fill =
        std::string(startuptest::U8(u8"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ")) +
        std::to_string(kCustomers) +
        startuptest::U8(u8") INSERT INTO list (先生姓名, 卡号, 套系金额) SELECT '张' || i, '9' || (1000000 + i), "
                        u8"100 * i FROM n; "
                        u8"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
        std::to_string(kCustomers) +
        startuptest::U8(u8") INSERT INTO 会员卡 (卡号, 卡名, 先生姓名, 积分) SELECT '9' || (1000000 + i), '金卡', "
                        u8"'张' || i, 0 FROM n; "
                        u8"UPDATE dbset SET 值 = '1' WHERE 变量名 = '重新计算积分'");
    ASSERT_EQ(sqlite3_exec(db->Handle(), fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db->Handle());
  }
  platform::MessageBoxRecorder boxes(IDOK);
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    EXPECT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    Pump(300);  // the customer page's first load
  }
  for (const auto& call : boxes.Calls()) ADD_FAILURE() << "a box said: " << call.text;
  ASSERT_NE(g_pCustomerList, nullptr);
  CHeaderCtrl* header = g_pCustomerList->GetHeaderCtrl();
  EXPECT_GT(header ? header->GetItemCount() : 0, 0) << "the customer list has no columns";
  EXPECT_EQ(g_pCustomerList->GetItemCount(), kPageReloadRows);
  ASSERT_NE(g_pDb, nullptr);
  g_pDb->Query("select * from dbset where 变量名='重新计算积分'");
  CString mark;
  g_pDb->GetFieldString("值", &mark);
  EXPECT_STREQ(mark, "0") << "the recomputation did not end";
}

// From the splash to the main window with its first page, every frame a
// display could show (the screen composed after each drawing call) holds
// each window either as its paints left it or not yet at all: none shows a
// surface nothing has painted on yet (black where the settled screen is
// not: a black body, menu bar or list) or a paint half done.
TEST_F(AppStartupTest, NoFrameOfTheStartShowsAWindowBeforeItsPaintsEnded) {
  AddTemplate();
  AddBackgrounds();
  // A run of black this long in a frame's row is unpainted surface, unless
  // the settled screen has it too.
  constexpr int kBlackRun = 64;
  struct BlackRun {
    int frame, y, x0, x1;
  };
  std::vector<BlackRun> runs;
  int frames = 0;
  bool mainWindowSeen = false;
  wmtest::FrameGrabber grabber([&](const RECT& part) {
    ++frames;
    auto screen = platform::ScreenSurface();
    for (int y = part.top; y < part.bottom; ++y) {
      int from = part.left;
      for (int x = part.left; x <= part.right; ++x) {
        if (x < part.right && (screen->Get(x, y) & 0xFFFFFF) == 0) continue;
        if (x - from >= kBlackRun && runs.size() < 100000) runs.push_back(BlackRun{frames, y, from, x});
        from = x + 1;
      }
    }
    // The first frame with the main window's caption on the screen.
    if (!mainWindowSeen && theApp.m_pMainWnd && theApp.m_pMainWnd->IsWindowVisible()) {
      CRect frame;
      theApp.m_pMainWnd->GetWindowRect(&frame);
      const POINT caption{std::max<LONG>(0, frame.left) + 40, std::max<LONG>(0, frame.top) + 1};
      const COLORREF shown = screen->ToColor(screen->Get(caption.x, caption.y)) & 0xFFFFFF;
      if (PtInRect(&part, caption) && shown != GetSysColor(COLOR_BACKGROUND)) {
        mainWindowSeen = true;
        EXPECT_TRUE(platform::SaveScreenForInspection("start_first_frame_of_the_main_window.png"));
      }
    }
  });
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  Pump(300);  // the customer page's first load
  platform::display::ComposeScreen();
  EXPECT_GT(frames, 0);
  EXPECT_TRUE(mainWindowSeen);
  auto screen = platform::ScreenSurface();
  int unpainted = 0;
  std::string first;
  for (const BlackRun& r : runs) {
    const int mid = (r.x0 + r.x1) / 2;
    if ((screen->Get(mid, r.y) & 0xFFFFFF) == 0) continue;
    if (unpainted++ == 0) {
      HWND at = WindowFromPoint(POINT{mid, r.y});
      char cls[64] = {};
      if (at) GetClassNameA(at, cls, sizeof cls);
      first = "frame " + std::to_string(r.frame) + ", row " + std::to_string(r.y) + " from " +
              std::to_string(r.x0) + " to " + std::to_string(r.x1) + ", over " + cls;
    }
  }
  EXPECT_EQ(unpainted, 0) << "rows of frames black where the window shows otherwise; the first: " << first;

  platform::MessageBoxRecorder boxes(IDOK);
  theApp.m_pMainWnd->SendMessage(WM_CLOSE);
  EXPECT_TRUE(TakeQuit());
}

// Another program commits to the database while the login shows, keeping
// readers out: the login's check and the main window's reads wait for it,
// and meanwhile a notice on the screen says that the program waits for the
// database because another program uses it; once let go, the main window
// comes and the notice is gone.
TEST_F(AppStartupTest, AWaitForTheDatabaseBeforeTheMainWindowIsSaidOnTheScreen) {
  AddTemplate();
  AddBackgrounds();
  platform::data::SetBusyTimeout(4000);
  std::atomic<bool> noticed{false};
  std::string noticeError;
  std::thread otherProgram([&] {
    HWND login = nullptr;
    for (int i = 0; i < 20000 && !login; ++i) {
      login = FindWindowA(nullptr, "登陆管理");
      if (!login) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!login) {
      noticeError = "no login";
      return;
    }
    platform::data::DbError err;
    auto db = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    if (!db || sqlite3_exec(db->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      noticeError = "no lock: " + err.description;
      return;
    }
    PostMessageA(login, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 3000 && !noticed; ++i) {
      HWND notice = FindWindowA(nullptr, kWaitingForDatabaseText);
      noticed = notice && IsWindowVisible(notice);
      if (!noticed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sqlite3_exec(db->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  });
  {
    startuptest::ClockPusher clock;
    EXPECT_TRUE(theApp.InitInstance());
  }
  otherProgram.join();
  platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
  EXPECT_EQ(noticeError, "");
  EXPECT_TRUE(noticed);
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(FindWindowA(nullptr, kWaitingForDatabaseText), nullptr);
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->m_pQueueWindow, nullptr);
  EXPECT_NE(Q(*panel->m_pQueueWindow).db(), nullptr);
}

// What the user-interface thread's message loop did while the program was
// left alone: its wakes, the messages it took (by window and timer), and
// its idle passes.
struct RestCount {
  uint64_t wakes = 0;
  std::map<std::pair<HWND, UINT_PTR>, int> timerTicks;
  std::vector<std::string> otherMessages;
  int idlePasses = 0;
};
RestCount* g_restCount = nullptr;

LRESULT CALLBACK CountTakenMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_restCount && lParam && wParam == PM_REMOVE) {
    const MSG& m = *reinterpret_cast<const MSG*>(lParam);
    if (m.message == WM_TIMER) {
      ++g_restCount->timerTicks[{m.hwnd, m.wParam}];
    } else {
      char cls[64] = "-";
      if (m.hwnd) ::GetClassNameA(m.hwnd, cls, sizeof cls);
      char what[96];
      std::snprintf(what, sizeof what, "0x%04x %s", m.message, cls);
      g_restCount->otherMessages.push_back(what);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the program's message loop as the application's own does (its idle
// work included) for `ms` of the clock, counting what it does.
RestCount RunAtRest(uint64_t ms) {
  RestCount count;
  g_restCount = &count;
  HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &CountTakenMessage, nullptr, ::GetCurrentThreadId());
  auto wakes = [] {
    std::shared_ptr<platform::user::ThreadInfo> ti = platform::user::ThreadById(::GetCurrentThreadId());
    std::lock_guard<std::mutex> g(platform::WaitLock());
    return ti && ti->queue ? ti->queue->wakes : 0;
  };
  const uint64_t wakesBefore = wakes();
  const uint64_t until = platform::TickNow() + ms;
  MSG& msg = AfxGetCurrentThreadState()->m_msgPumped;
  BOOL idle = TRUE;
  LONG idleCount = 0;
  while (platform::TickNow() < until) {
    while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (idleCount == 0) ++count.idlePasses;
      if (!theApp.OnIdle(idleCount++)) idle = FALSE;
    }
    if (!theApp.PumpMessage()) break;
    if (theApp.IsIdleMessage(&msg)) {
      idle = TRUE;
      idleCount = 0;
    }
  }
  count.wakes = wakes() - wakesBefore;
  ::UnhookWindowsHookEx(hook);
  g_restCount = nullptr;
  return count;
}

// Left alone at the main window, the program wakes for its timers only: the
// panel's card poll every 50 ms and the queue window's send tick. A poll
// that reads no card changes nothing on the screen and leads to no idle
// work (the bars' states looked over, twenty times a second).
TEST_F(AppStartupTest, AtRestTheMainWindowWakesForItsTimersOnly) {
  AddTemplate();
  AddBackgrounds();
  startuptest::ClockPusher clock;
  {
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->m_pQueueWindow, nullptr);
  // What the login and the first showing leave to do: the queue window's
  // first reads and balance question, and the customer page's fade-in, take
  // real time, which a loaded machine stretches past any span of the fake
  // clock.
  RunAtRest(5000);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const dlg_clientdata* page = panel->m_pCustomers;
  auto fading = [page] {
    return page && page->IsWindowVisible() && !page->m_bCannotFade && page->m_nFadeAlpha < 255;
  };
  while (!Q(*panel->m_pQueueWindow).Settled() || fading()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit)
        << "the start never settled: " << Q(*panel->m_pQueueWindow).Holds() << (fading() ? ", the page fading in" : "");
    RunAtRest(200);
  }
  constexpr uint64_t kRestMs = 10000;
  const RestCount rest = RunAtRest(kRestMs);

  int polls = 0, sendTicks = 0, otherTicks = 0;
  std::string others;
  for (const auto& [timer, n] : rest.timerTicks) {
    if (timer == std::make_pair(panel->GetSafeHwnd(), UINT_PTR{1})) {
      polls += n;
    } else if (timer == std::make_pair(panel->m_pQueueWindow->GetSafeHwnd(), dlg_ShortMsgDengDai::kSendTimer)) {
      sendTicks += n;
    } else {
      otherTicks += n;
      char cls[64] = "";
      ::GetClassNameA(timer.first, cls, sizeof cls);
      char one[128];
      std::snprintf(one, sizeof one, " %s%s/%llu x%d", cls,
                    timer.first == panel->m_pQueueWindow->GetSafeHwnd() ? " (the queue window)" : "",
                    static_cast<unsigned long long>(timer.second), n);
      others += one;
    }
  }
  EXPECT_GT(polls, 0);
  EXPECT_LE(polls, static_cast<int>(kRestMs / 50));
  EXPECT_LE(sendTicks, static_cast<int>(kRestMs / 1000 / kDefaultSmsInterval) + 1);
  EXPECT_EQ(otherTicks, 0) << "timers other than the card poll and the send tick:" << others;
  // A send tick may leave a message or two (its answer, a repaint).
  EXPECT_LE(rest.otherMessages.size(), 3u * (sendTicks + 1)) << ::testing::PrintToString(rest.otherMessages);
  EXPECT_LE(rest.wakes, static_cast<uint64_t>(polls + sendTicks) + rest.otherMessages.size());
  EXPECT_LE(rest.idlePasses, static_cast<int>(rest.otherMessages.size()) + sendTicks)
      << "idle passes after " << polls << " card polls";
}

// The heap's free pages go back once the start's work is done: after the
// customer page's first load, which falls due on a timer the page set as
// it was made, even when the program's first idle moment comes before that
// timer (here at once, the fake clock not moved on). Handed back before the
// load, what the load freed would stay resident in the heap for the run.
TEST_F(AppStartupTest, TheHeapIsHandedBackAfterTheCustomerPagesFirstLoad) {
  AddTemplate();
  AddBackgrounds();
  {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(File(kDbTemplateFile), kDbPassword, &err);
    ASSERT_TRUE(db) << err.description;
    for (const char* name : {"张一", "张二", "张三"})
      ASSERT_TRUE(db->Execute(std::string("INSERT INTO list (先生姓名) VALUES ('") + name + "')", nullptr, &err))
          << err.description;
  }
  startuptest::ClockPusher clock(20, startuptest::ClockPusher::kMoving);
  {
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  ASSERT_NE(g_pCustomerList, nullptr);
  // The main panel has the page load before the main window shows: the
  // hand-back still comes after that load, and after any the page's timer
  // would run.
  // One start per run: an earlier test's start handed the heap back already.
  theApp.m_bHeapReturned = false;
  g_trims = 0;
  g_rowsAtTrim = -1;
  g_watchTrims = true;
  theApp.OnIdle(0);
  // The start's work takes real time, which a loaded machine stretches past
  // any span of the fake clock. Bounded for the failure only.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (g_trims == 0 && std::chrono::steady_clock::now() < limit) RunAtRest(200);
  g_watchTrims = false;
  EXPECT_EQ(g_pCustomerList->GetItemCount(), 3);
  EXPECT_EQ(g_trims.load(), 1);
  EXPECT_EQ(g_rowsAtTrim.load(), 3) << "the heap was handed back before the customer page's first load";
}

// Nor do they go back while the start's work goes on after that load (the
// list's paints, what the main window's making set off): here messages the
// thread handles one after another for a while of the clock. Handed back
// among them, what they freed would stay resident in the heap for the run.
TEST_F(AppStartupTest, TheHeapIsHandedBackOnceTheStartsWorkHasEnded) {
  AddTemplate();
  AddBackgrounds();
  startuptest::ClockPusher clock(20, startuptest::ClockPusher::kMoving);
  {
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  HWND frame = theApp.m_pMainWnd->GetSafeHwnd();
  // One start per run: an earlier test's start handed the heap back already.
  theApp.m_bHeapReturned = false;
  g_trims = 0;
  g_watchTrims = true;
  theApp.OnIdle(0);
  // The work: a message handled at every step of the clock, for a span the
  // clock goes far past the first load in.
  constexpr uint64_t kWorkMs = 2000;
  const uint64_t workEnd = platform::TickNow() + kWorkMs;
  int trimsDuringWork = 0;
  while (platform::TickNow() < workEnd) {
    ::PostMessageA(frame, WM_NULL, 0, 0);
    RunAtRest(20);
    trimsDuringWork = g_trims;
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (g_trims == 0 && std::chrono::steady_clock::now() < limit) RunAtRest(200);
  g_watchTrims = false;
  EXPECT_EQ(trimsDuringWork, 0) << "the heap was handed back while the start's work went on";
  EXPECT_EQ(g_trims.load(), 1);
}

// Pixels of a screen rectangle, counted by a test of their colour.
template <class Test>
int CountPixels(CRect rc, Test test) {
  rc.IntersectRect(&rc, CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto screen = platform::ScreenSurface();
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (test(screen->ToColor(screen->Get(x, y)))) ++n;
  return n;
}

bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }
bool IsCaptionRed(COLORREF c) { return GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 40; }
bool IsLight(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 600; }

// Started with the program's skin beside it: the frame is maximised under
// the skin's red caption, the menu bar shows its titles below it, and Alt+S
// opens "(&S)开始" with its items (both pictures written for a person).
TEST_F(AppStartupTest, TheFrameAndItsMenuBarUnderTheSkin) {
  AddTemplate();
  AddBackgrounds();
  std::filesystem::create_directories(File("skins"));
  std::filesystem::copy_file(std::string(TAMS_SKINS_FOLDER) + "/Tarnwell.twstyles", File("skins/Tarnwell.twstyles"));
  theApp.m_skinManager.GetSkinsFolder().Empty();
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    EXPECT_TRUE(theApp.InitInstance());
  }
  auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->IsZoomed());
  frame->SetForegroundWindow();
  Pump(300);
  CKTMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  CRect window, barRect;
  frame->GetWindowRect(&window);
  bar->GetWindowRect(&barRect);
  ASSERT_GT(barRect.top, window.top);
  // The caption above the bar is the skin's.
  const CRect caption(window.left + 200, window.top + 2, window.right - 200, barRect.top - 4);
  EXPECT_GT(CountPixels(caption, IsCaptionRed), caption.Width() * caption.Height() / 2);
  // The bar: light, with the titles' dark text at the left.
  EXPECT_GT(CountPixels(barRect, IsLight), barRect.Width() * barRect.Height() / 2);
  const CRect titles(barRect.left, barRect.top, barRect.left + 700, barRect.bottom);
  EXPECT_GT(CountPixels(titles, IsDark), 300);
  EXPECT_EQ(CountPixels(CRect(barRect.left + 750, barRect.top, barRect.right - 30, barRect.bottom), IsDark), 0);
  EXPECT_TRUE(platform::SaveScreenForInspection("main_frame_skinned.png"));

  platform::display::InjectKey(VK_MENU, 0x38, true);
  platform::display::InjectKey('S', 0x1F, true);
  platform::display::InjectKey('S', 0x1F, false);
  platform::display::InjectKey(VK_MENU, 0x38, false);
  Pump(100);
  CKTControl* start = bar->GetControl(0);
  ASSERT_TRUE(start->GetPopuped());
  CKTCommandBar* popup = start->GetCommandBar();
  CRect popupRect;
  popup->GetWindowRect(&popupRect);
  EXPECT_LE(std::abs(popupRect.top - barRect.bottom), 4);
  // Three items of text in it, over the panel's banner.
  EXPECT_GT(CountPixels(popupRect, IsDark), 3 * 60);
  EXPECT_GT(CountPixels(popupRect, IsLight), popupRect.Width() * popupRect.Height() / 3);
  EXPECT_TRUE(platform::SaveScreenForInspection("main_frame_skinned-menu.png"));
  CKTCommandBars::ClosePopups(frame->GetCommandBars());
  bar->SetTrackingMode(0);
  Pump(20);

  platform::MessageBoxRecorder boxes(IDOK);
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  // Closing the frame ends the run.
  EXPECT_TRUE(TakeQuit());
  CKTSkinManager::DestroySkinManager();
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
  // The first instance: its marks and its frame, hidden in the tray.
  auto first = std::make_unique<RunningProgramMarks>();
  HWND frame = CreateWindowExA(0, "STATIC", GetAppTitle(), WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  platform::MessageBoxRecorder boxes;
  EXPECT_FALSE(theApp.InitInstance());
  Pump(200);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(IsZoomed(frame));
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, kMsgAlreadyRunning);
  EXPECT_FALSE(splashShown_);
  EXPECT_FALSE(HoldsShownInstanceMark());
  DestroyWindow(frame);
}

// A start made while the last run ends out of sight (its guard held, its
// shown mark let go) waits on its splash, saying so; when that run is
// still not over after the wait's bound, the start ends, saying why,
// having read and written nothing of the program's files.
TEST_F(AppStartupTest, AStartWhileTheLastRunWillNotEndSaysSoAndEnds) {
  AddTemplate();
  AddBackgrounds();
  HANDLE ending = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  std::vector<std::string> told;
  CTAMSDlg::s_statusObserver = [&](const char* text) { told.push_back(text); };
  platform::MessageBoxRecorder boxes;
  {
    startuptest::ClockPusher clock(200);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_GE(clock.Elapsed(), kLastRunWaitMs);
  }
  CloseHandle(ending);
  EXPECT_EQ(told, (std::vector<std::string>{kStatusAwaitingLastRun, kStatusLastRunNotOver}));
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_EQ(theApp.m_hMutex, nullptr);
  EXPECT_EQ(g_pDb, nullptr);
  EXPECT_FALSE(std::filesystem::exists(File("data/db.mdb")));
}

// ---- across processes ----

// Two processes claim the guard at the same instant, released together by
// the closing of one pipe; each says whether it may run and keeps its claim
// until both have answered. Exactly one runs, every round.
TEST(SingleInstanceGuard, OfTwoProcessesStartingTogetherExactlyOneRuns) {
  const std::string name = "TamsGuardRace-" + std::to_string(getpid());
  constexpr int kRounds = 100;
  int oneRan = 0;
  for (int round = 0; round < kRounds; ++round) {
    int go[2], answers[2], hold[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answers), 0);
    ASSERT_EQ(pipe(hold), 0);
    pid_t children[2];
    for (pid_t& child : children) {
      child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(go[1]);
        close(answers[0]);
        close(hold[1]);
        char c;
        while (read(go[0], &c, 1) < 0 && errno == EINTR) {
        }
        HANDLE held = nullptr;
        char said = ClaimSingleInstance(name.c_str(), &held) ? 'R' : 'O';
        if (write(answers[1], &said, 1) != 1) _exit(2);
        while (read(hold[0], &c, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
      }
    }
    close(go[0]);
    close(answers[1]);
    close(hold[0]);
    close(go[1]);  // both start now
    std::string said;
    char c;
    while (said.size() < 2 && read(answers[0], &c, 1) == 1) said += c;
    close(hold[1]);  // both end now
    close(answers[0]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(said.size(), 2u) << "round " << round;
    if (std::count(said.begin(), said.end(), 'R') == 1) ++oneRan;
  }
  EXPECT_EQ(oneRan, kRounds);
}

// Runs this test program again as a second start of the program; true when
// that start ended as the test expects (see SecondStartChild).
bool RunSecondStart(const char* expect) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=SecondStartChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  testchild::ChildEnvironment env;
  env.Set("TAMS_SECOND_START", expect);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.Block()) != 0) return false;
  int status = 0;
  // The child talks to this process's windows: keep serving them.
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    Pump(20);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How much the heaps of the process's threads other than the first hold
// in memory, in kB. The run-time allocator reserves each such heap as 64 MB
// at a multiple of 64 MB and makes it writable as it grows (the system may
// show the writable part as several mappings).
long ThreadHeapsResidentKb() {
  struct Mapping {
    unsigned long long from = 0;
    bool anonymousWritable = false;
    long residentKb = 0;
  };
  std::vector<Mapping> mappings;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  while (std::getline(smaps, line)) {
    unsigned long long from = 0, to = 0;
    char perms[8] = {};
    char name[16] = {};
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %15s", &from, &to, perms, name) >= 3) {
      mappings.push_back({from, perms[0] == 'r' && perms[1] == 'w' && name[0] == '\0', 0});
    } else if (!mappings.empty() && line.rfind("Rss:", 0) == 0) {
      mappings.back().residentKb = std::atol(line.c_str() + 4);
    }
  }
  constexpr unsigned long long kHeapSpan = 64ull << 20;
  std::set<unsigned long long> heaps;
  for (const Mapping& m : mappings)
    if (m.anonymousWritable && m.from % kHeapSpan == 0) heaps.insert(m.from);
  long kb = 0;
  for (const Mapping& m : mappings)
    if (m.anonymousWritable && heaps.count(m.from - m.from % kHeapSpan)) kb += m.residentKb;
  return kb;
}

// Whether large blocks are mapped apart on this thread now. Under the
// run-time allocator: a block of half the heaps' bound taken here (more
// than the free memory of a heap of the test's start holds, so that it
// cannot be cut from it) is one the allocator mapped of its own; such a
// block is whole pages, what it holds reaching most of a page past what
// was asked, where a block of a heap holds a few bytes more at the most.
// Under the sanitizers, whose allocator maps such a block apart whatever it
// is told: the program has asked the allocator to map from the scope's
// bound.
bool LargeBlocksAreMappedApartNow() {
#if defined(__SANITIZE_ADDRESS__)
  return g_mappedFromAsked.load() == static_cast<int>(LargeBlocksMappedApart::kMappedFrom);
#else
  constexpr size_t kAsked = HeapWarmup::kHeapBlockMax / 2;
  constexpr size_t kMostOfAPage = 2048;
  void* block = std::malloc(kAsked);
  const bool apart = block && malloc_usable_size(block) >= kAsked + kMostOfAPage;
  std::free(block);
  return apart;
#endif
}

// The start as the program makes it, in the program folder its parent
// gives, up to the main window and the program's first idle moment; then
// what the parent reads, written to the file it gives: how much the
// threads' heaps hold, the percentages a conversion reached and at how
// many of them large blocks were mapped apart on the thread that reached
// them, the last of them, and whether large blocks were still mapped apart
// at the main window.
TEST(StartMemoryChild, TellsWhatTheThreadHeapsHold) {
  const char* folder = getenv("TAMS_START_MEMORY_FOLDER");
  const char* out = getenv("TAMS_START_MEMORY_OUT");
  if (!folder || !out) GTEST_SKIP() << "runs as a start of StartMemory";
  SetProgramFolderForTesting(folder);
  StartScreen();
  static std::atomic<int> percents{0}, mappedApart{0}, last{-1};
  TaMS_InitThread::s_conversionWatcher = [](int percent) {
    ++percents;
    mappedApart += LargeBlocksAreMappedApartNow();
    last = percent;
  };
  theApp.m_lpCmdLine = const_cast<char*>("");
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  theApp.OnIdle(0);
  std::ofstream(out) << ThreadHeapsResidentKb() << ' ' << percents << ' ' << mappedApart << ' ' << last << ' '
                     << LargeBlocksAreMappedApartNow();
}

class StartMemory : public startuptest::ProgramFolderTest {
 protected:
  // What a start told (StartMemoryChild); heapsKb -1 when it failed.
  struct Told {
    long heapsKb = -1;
    int percents = 0, mappedApart = 0, last = -1;
    bool apartAtTheMainWindow = true;
  };
  // Runs a start of the program in this test's folder as a process of its
  // own.
  Told RunStart() {
    Told told;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=StartMemoryChild.*";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    const std::string out = dir_.File("heaps.txt");
    std::filesystem::remove(out);
    testchild::ChildEnvironment env;
    env.Set("TAMS_START_MEMORY_FOLDER", folder_).Set("TAMS_START_MEMORY_OUT", out);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.Block()) != 0) return told;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return told;
    std::ifstream in(out);
    if (!(in >> told.heapsKb >> told.percents >> told.mappedApart >> told.last >> told.apartAtTheMainWindow))
      told.heapsKb = -1;
    return told;
  }
};

// The first start on a file of the earlier format converts it with threads
// of its own (the conversion, its check) while the splash shows; what they
// took they free, and their heaps give it back rather than keep it for a
// next use that never comes: large blocks are mapped apart from the first
// percentage the conversion reaches to its last (100), on the threads
// that reach them, and no longer once the main window is there, and a
// later start converts nothing. So, under the run-time allocator (a plain
// build; the sanitizers' allocator keeps no heaps of threads and maps
// large blocks apart whatever it is told: there the test sees what the
// allocator was told), once the start is done the threads' heaps hold no
// more than at a later start on the converted file (half a megabyte apart
// at the most: a few threads more, each heap keeping a little).
TEST_F(StartMemory, TheThreadsOfAConversionKeepNothingInTheirHeaps) {
  AddTemplate();
  AddBackgrounds();
  std::filesystem::create_directories(File("data"));
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kCustomers = 4000;  // the scope only: no heap to measure
#else
  constexpr int kCustomers = 20000;
#endif
  startuptest::WriteEarlierFormatDatabase(File(kDbTemplateFile), File("data/db.mdb"), kCustomers);
  {
    platform::data::DbError err;
    auto earlier = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(earlier) << err.description;
    for (const std::string& name : FilterIndexNames())
      ASSERT_TRUE(earlier->Execute("DROP INDEX " + name, nullptr, &err)) << err.description;
  }
  const Told converting = RunStart();
  const Told later = RunStart();
  ASSERT_GE(converting.heapsKb, 0);
  ASSERT_GE(later.heapsKb, 0);
  EXPECT_GT(converting.percents, 1);
  EXPECT_EQ(converting.mappedApart, converting.percents) << "percentages reached with large blocks in the heaps";
  EXPECT_EQ(converting.last, 100);
  EXPECT_FALSE(converting.apartAtTheMainWindow);
  EXPECT_EQ(later.percents, 0);
  EXPECT_FALSE(later.apartAtTheMainWindow);
#if !defined(__SANITIZE_ADDRESS__)
  std::printf("thread heaps: %ld kB after the conversion, %ld kB at a later start\n", converting.heapsKb,
              later.heapsKb);
  EXPECT_LE(converting.heapsKb, later.heapsKb + 512);
#endif
}

TEST(SecondStartChild, TellsTheUserAndEnds) {
  const char* expect = getenv("TAMS_SECOND_START");
  if (!expect) GTEST_SKIP() << "runs as the second program of SecondStart";
  StartScreen();
  platform::MessageBoxRecorder boxes;
  bool shown = false;
  CTAMSDlg::s_statusObserver = [&](const char*) { shown = true; };
  theApp.m_lpCmdLine = const_cast<char*>("");
  EXPECT_FALSE(theApp.InitInstance());
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, kMsgAlreadyRunning);
  EXPECT_FALSE(shown);
  EXPECT_EQ(theApp.m_pRoot, nullptr);
  theApp.ExitInstance();
}

TEST(SecondStart, DuringSplashOrLoginTheSecondEndsAndTheFirstIsUndisturbed) {
  StartScreen();
  auto first = std::make_unique<RunningProgramMarks>();
  // What shows during start-up: windows without the program's title.
  HWND login = CreateWindowExA(0, "STATIC", "登陆管理", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_TRUE(RunSecondStart("told"));
  EXPECT_FALSE(IsZoomed(login));
  EXPECT_TRUE(IsWindowVisible(login));
  DestroyWindow(login);
}

TEST(SecondStart, WithARunningFrameTheFrameIsShownMaximised) {
  StartScreen();
  auto first = std::make_unique<RunningProgramMarks>();
  HWND frame = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", GetAppTitle(), WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_FALSE(IsWindowVisible(frame));
  EXPECT_TRUE(RunSecondStart("frame"));
  Pump(200);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(IsZoomed(frame));
  DestroyWindow(frame);
}

// A start made while the last run ends: each status its splash tells,
// with the moment it was told (the monotonic clock's nanoseconds, which
// every process reads alike), written to the pipe its parent gives as
// "<ns> <text>" lines; its login is cancelled.
TEST(LastRunChild, TellsItsStatusesUpToTheLogin) {
  const char* folder = getenv("TAMS_LAST_RUN_FOLDER");
  const char* pipeFd = getenv("TAMS_LAST_RUN_PIPE");
  if (!folder || !pipeFd) GTEST_SKIP() << "runs as a start of AppStartupTest.AStartDuringTheClosesTail*";
  const int out = std::atoi(pipeFd);
  SetProgramFolderForTesting(folder);
  StartScreen();
  CTAMSDlg::s_statusObserver = [out](const char* text) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string line =
        std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + ' ' + text + '\n';
    ASSERT_EQ(write(out, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  };
  platform::MessageBoxRecorder boxes;
  theApp.m_lpCmdLine = const_cast<char*>("");
  {
    // Slower than the tests' usual pace: the wait's bound is the fake
    // clock's, the last run's end comes in real time.
    startuptest::ClockPusher clock(5);
    LoginAnswer cancel(IDCANCEL);
    EXPECT_TRUE(theApp.InitInstance());
  }
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_NE(theApp.m_hMutex, nullptr) << "started without the guard";
  ASSERT_NE(g_pDb, nullptr);
  EXPECT_TRUE(g_pDb->IsOpen());
  CTAMSDlg::s_statusObserver = nullptr;
  theApp.ExitInstance();
}

// The statuses a start's splash told, read from its pipe as they come.
class StatusPipe {
 public:
  struct Told {
    long long ns;
    std::string text;
  };
  StatusPipe() { ok_ = pipe(fds_) == 0; }
  ~StatusPipe() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  bool Ok() const { return ok_; }
  int WriteEnd() const { return fds_[1]; }
  // Once the child has it.
  void CloseWriteEnd() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  // Reads, serving this thread's messages, until `text` was told or `ms`
  // of real time passed (or the child closed its end): whether it was.
  bool ReadUntil(const char* text, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Has(text) && std::chrono::steady_clock::now() < until && ReadSome(10)) Pump(1);
    return Has(text);
  }
  // Reads for `ms` of real time, whatever comes.
  void ReadFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until && ReadSome(10)) {
    }
  }
  // Reads up to the child's end.
  void ReadToTheEnd() {
    while (ReadSome(1000)) {
    }
  }
  const std::vector<Told>& Statuses() const { return told_; }

 private:
  bool Has(const char* text) const {
    return std::any_of(told_.begin(), told_.end(), [&](const Told& t) { return t.text == text; });
  }
  // False once the child has closed its end.
  bool ReadSome(int waitMs) {
    pollfd p{fds_[0], POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return true;
    char chunk[512];
    const ssize_t n = read(fds_[0], chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    for (size_t nl; (nl = buffer_.find('\n')) != std::string::npos; buffer_.erase(0, nl + 1)) {
      const size_t space = buffer_.find(' ');
      if (space < nl) told_.push_back({std::atoll(buffer_.c_str()), buffer_.substr(space + 1, nl - space - 1)});
    }
    return true;
  }
  int fds_[2] = {-1, -1};
  bool ok_ = false;
  std::string buffer_;
  std::vector<Told> told_;
};

// The program runs: a second start is refused and brings its window
// forward. Then the user closes it: the window leaves at once, and the
// program stores what it holds out of sight, its process not ended yet (the
// close's tail). A start meanwhile (a process of its own, on the same
// program folder) says on its splash that it waits for the last run's end
// and does nothing else until that run has let its guard go; then it
// starts, up to the login.
TEST_F(AppStartupTest, AStartDuringTheClosesTailWaitsForTheEndThenStarts) {
  AddTemplate();
  AddBackgrounds();
  {
    startuptest::ClockPusher clock;
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(RunSecondStart("frame"));
  Pump(200);
  EXPECT_TRUE(frame->IsWindowVisible()) << "the running program was not brought forward";

  {
    platform::MessageBoxRecorder boxes(IDOK);
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(TakeQuit());
  }
  ASSERT_EQ(theApp.m_pMainWnd, nullptr);
  ASSERT_NE(theApp.m_hMutex, nullptr);

  StatusPipe statuses;
  ASSERT_TRUE(statuses.Ok());
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=LastRunChild.*";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  testchild::ChildEnvironment env;
  env.Set("TAMS_LAST_RUN_FOLDER", folder_).Set("TAMS_LAST_RUN_PIPE", std::to_string(statuses.WriteEnd()));
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.Block()), 0);
  statuses.CloseWriteEnd();
  const bool waiting = statuses.ReadUntil(kStatusAwaitingLastRun, 60000);
  // Given a while to go on wrongly, the waiting start tells nothing more.
  if (waiting) statuses.ReadFor(300);
  // The first program's end is held at its database's close, the lock of
  // the main connection kept by another thread, for as long as the start
  // takes to go on wrongly (a status beyond the wait) or a while more:
  // the start goes on only once the database and what is let go after it
  // are closed, whatever else the end has let go before.
  long long ended = 0;
  std::atomic<bool> held{false};
  CDbManager* const db = g_pDb;
  ASSERT_NE(db, nullptr);
  std::thread holder([&] {
    db->m_lock.Lock();
    held = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (statuses.Statuses().size() < 2 && std::chrono::steady_clock::now() < until) statuses.ReadFor(50);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    ended = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    db->m_lock.Unlock();
  });
  while (!held) std::this_thread::yield();
  theApp.ExitInstance();
  holder.join();
  statuses.ReadToTheEnd();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start failed (its output above)";

  ASSERT_TRUE(waiting) << "the start did not wait for the last run";
  const std::vector<StatusPipe::Told>& told = statuses.Statuses();
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told[0].text, kStatusAwaitingLastRun);
  EXPECT_EQ(told[1].text, kStatusEnvironment);
  for (size_t i = 1; i < told.size(); ++i)
    EXPECT_GT(told[i].ns, ended) << "\"" << told[i].text << "\" before the last run had ended";
  EXPECT_EQ(told.back().text, kStatusSms);
}

// ---- The close with a request out at the gateway ----

// Nanoseconds of the monotonic clock, which every process reads alike.
long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Writes "<ns> <text>" to the pipe `fd`, as StatusPipe reads it.
void TellParent(int fd, const char* text) {
  const std::string line = std::to_string(MonotonicNs()) + ' ' + text + '\n';
  ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
}

// The fake clock moved on in steps by a thread of its own until the object
// goes, and then left where it is (not given back to the real one): from
// there on no time-out of the platform's clock passes, whatever waits for
// it.
class ClockLeftStanding {
 public:
  ClockLeftStanding() {
    platform::FakeClock::Enable({2026, 6, 1, 10, 9, 0, 0, 0});
    thread_ = std::thread([this] {
      while (!stop_) {
        platform::FakeClock::Advance(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~ClockLeftStanding() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The gateway's send and receive time-outs of this run: far beyond the
// test, so that only the program's end stops a request the gateway holds.
constexpr DWORD kGatewayTimeoutFarOffMs = 3600000;

// A run of the program whose gateway holds a request (the start's balance
// question, or a send of the queue's rows): up to the main window
// ("started" to the pipe its parent gives); then, at its parent's word that
// the gateway has the request, the user's close of the frame, 确定
// ("closing"), and the program's end as its entry runs it, the
// application's exit and then the process's.
TEST(ClosingChild, ClosesWithTheGatewaysAnswerOut) {
  const char* folder = getenv("TAMS_CLOSING_FOLDER");
  const char* pipes = getenv("TAMS_CLOSING_PIPES");
  if (!folder || !pipes) GTEST_SKIP() << "runs as the program of AppStartupTest.ACloseWithARequestOut*";
  int toParent = -1, fromParent = -1;
  ASSERT_EQ(std::sscanf(pipes, "%d %d", &toParent, &fromParent), 2);
  ClockLeftStanding clock;
  for (DWORD option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    DWORD far = kGatewayTimeoutFarOffMs;
    ASSERT_TRUE(InternetSetOptionA(nullptr, option, &far, sizeof far));
  }
  SetProgramFolderForTesting(folder);
  StartScreen();
  theApp.m_lpCmdLine = const_cast<char*>("");
  {
    LoginAnswer enter(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
  }
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  TellParent(toParent, "started");
  for (pollfd word{fromParent, POLLIN, 0}; poll(&word, 1, 0) <= 0;) Pump(5);
  TellParent(toParent, "closing");
  {
    platform::MessageBoxRecorder boxes(IDOK);
    theApp.m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_TRUE(TakeQuit());
  }
  theApp.ExitInstance();
}

// The close waits for the request out at most kSmsStopWaitMs; the tail's
// storing and the process's end take a few seconds more on a loaded machine
// under the sanitizers (2 to 4 were seen).
constexpr int kCloseEndBoundMs = kSmsStopWaitMs + 9000;

// The queue's rows by ID, with their states (已失败) and numbers.
struct QueuedRow {
  int state = 0;
  std::string number;
};
std::map<long, QueuedRow> QueuedRows(const std::string& file) {
  std::map<long, QueuedRow> rows;
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  if (!db) {
    ADD_FAILURE() << err.description;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db->Handle(), startuptest::U8(u8"SELECT ID, 已失败, 号码 FROM 短信发送队列"), -1, &st,
                               nullptr),
            SQLITE_OK);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    rows[sqlite3_column_int(st, 0)] = {sqlite3_column_int(st, 1),
                                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2))};
  sqlite3_finalize(st);
  return rows;
}

// The queue's states (sms_queue_store.h): waiting, and handed over with no
// answer come.
constexpr int kQueueWaiting = 0;
constexpr int kQueueHandedOver = 2;
constexpr int kQueueUnconfirmed = 3;

// The gateway holds a request, silent or answering late, when the user
// closes the program: the start's balance question, or a send of rows of
// the queue (the balance answered). The process ends within the bound
// after the close's 确定, whatever the gateway does, and by itself (exit
// status 0); every row is there once, none left handed over: those of the
// send out are unconfirmed, the others wait. The program is a process of
// its own (ClosingChild): only a real process's end runs the thread
// library's. The cases share the program folder the first one's start
// makes.
TEST_F(AppStartupTest, ACloseWithARequestOutAtTheGatewayEndsTheProcessInTime) {
  AddTemplate();
  AddBackgrounds();
  struct Case {
    const char* gateway;
    inetstub::Answer answer;
    int queued;  // rows stored waiting before the start
  };
  inetstub::Answer silent;
  silent.end = inetstub::Answer::End::kSilent;
  inetstub::Answer late = inetstub::Answer::Text("ok");
  late.delayMs = 12000;
  const Case cases[] = {{"silent", silent, 0}, {"late", late, 0}, {"silent", silent, 40}, {"late", late, 40}};
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gateway) + (c.queued ? ", a send out" : ", the balance question out"));
    std::set<std::string> ofTheCase;
    if (c.queued) {
      OpenDatabase();
      for (int i = 0; i < c.queued; ++i, ++stored) {
        long id = 0;
        const std::string number = "1390000" + std::to_string(1000 + stored);
        ofTheCase.insert(number);
        ASSERT_TRUE(StoreQueuedMessage(g_pDb, "赵", "钱", number.c_str(), "本店周年庆", &id));
      }
      delete g_pDb;
      g_pDb = nullptr;
    }
    inetstub::HttpStub gateway;
    ASSERT_NE(gateway.Port(), 0);
    gateway.SetResponder([&c](const inetstub::Request& request) {
      return c.queued && request.path == kSmsBalancePath ? inetstub::Answer::Text("ok1000") : c.answer;
    });
    const char* awaited = c.queued ? kSmsSendPath : kSmsBalancePath;
    auto requestOut = [&] {
      for (const inetstub::Request& r : gateway.Requests())
        if (r.path == awaited) return true;
      return false;
    };
    StatusPipe statuses;
    ASSERT_TRUE(statuses.Ok());
    int word[2] = {-1, -1};
    ASSERT_EQ(pipe(word), 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=ClosingChild.*";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    testchild::ChildEnvironment env;
    env.Set("TAMS_CLOSING_FOLDER", folder_)
        .Set("TAMS_CLOSING_PIPES", std::to_string(statuses.WriteEnd()) + " " + std::to_string(word[0]))
        .Set("TAMS_SMS_GATEWAY", "127.0.0.1:" + std::to_string(gateway.Port()));
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.Block()), 0);
    statuses.CloseWriteEnd();
    close(word[0]);
    const bool started = statuses.ReadUntil("started", 120000);
    bool asked = false;
    for (int i = 0; i < 6000 && started && !(asked = requestOut()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (asked) {
      EXPECT_EQ(write(word[1], "g", 1), 1);
    }
    const bool closing = asked && statuses.ReadUntil("closing", 60000);
    // The process's end, looked for until a guard well beyond the bound.
    int status = 0;
    bool ended = false;
    long long endedNs = 0;
    for (int i = 0; i < 6000 && !ended; ++i) {
      ended = waitpid(child, &status, WNOHANG) == child;
      endedNs = MonotonicNs();
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    close(word[1]);
    ASSERT_TRUE(started && asked && closing) << "the run did not come to its close";
    long long closedNs = 0;
    for (const StatusPipe::Told& t : statuses.Statuses())
      if (t.text == "closing") closedNs = t.ns;
    const long long tookMs = (endedNs - closedNs) / 1000000;
    std::printf("%s gateway: the process ended %lld ms after the close\n", c.gateway, tookMs);
    ASSERT_TRUE(ended) << "the process had not ended a minute after the close";
    EXPECT_LE(tookMs, kCloseEndBoundMs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program's end failed (its output above)";
    const std::map<long, QueuedRow> rows = QueuedRows(File("data/db.mdb"));
    std::set<std::string> numbers;
    int unconfirmed = 0;
    for (const auto& [id, row] : rows) {
      numbers.insert(row.number);
      EXPECT_TRUE(row.state == kQueueWaiting || row.state == kQueueUnconfirmed) << id << ": " << row.state;
      EXPECT_NE(row.state, kQueueHandedOver) << id;
      if (row.state == kQueueUnconfirmed && ofTheCase.count(row.number)) ++unconfirmed;
    }
    EXPECT_EQ(rows.size(), static_cast<size_t>(stored));
    EXPECT_EQ(numbers.size(), static_cast<size_t>(stored));
    if (c.queued) {
      EXPECT_GT(unconfirmed, 0) << "the send out was not left unconfirmed";
    }
  }
}

}  // namespace
