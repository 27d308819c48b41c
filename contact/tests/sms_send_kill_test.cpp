// Sending under kills: the queue window runs in a child process (this test
// program run again as SmsKillDriver) that sends every waiting message of
// its database through the gateway stub of this process; the child is
// killed with SIGKILL right after the stub logged one of its sends, either
// while the stub still holds the answer or a random moment after answering,
// and started again. At the end one last child sends what is left. The
// stub's log is the truth of what the gateway got: no message may reach it
// twice, and none may be gone from the table without having reached it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/db_presence.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/startup_data.h"
#include "app/tests/db_test_support.h"
#include "app/user_rights.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/inet/stub/http_stub.h"
#include "platform/kernel/tests/child_environment.h"

#ifndef TAMS_DATA_DIR
#define TAMS_DATA_DIR "../../app/data"
#endif

namespace {

constexpr const char* kDirVariable = "TAMS_SMS_KILL_DIR";
constexpr const char* kPortVariable = "TAMS_SMS_KILL_PORT";
constexpr int kMessages = 120;
constexpr int kKills = 24;

using Clock = std::chrono::steady_clock;
// The longest a driver may take to send, and to end: a bound that only
// ends a run that would hang, as a driver under the sanitizers on a loaded
// machine (four test programs on two cores) takes minutes to start.
constexpr auto kHangBound = std::chrono::seconds(600);

// Starts this program as the driver on the folder, sending to `port`.
pid_t StartDriver(const std::string& folder, uint16_t port) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=SmsKillDriver.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  testchild::ChildEnvironment env;
  env.Set(kDirVariable, folder).Set(kPortVariable, std::to_string(port));
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.Block()) != 0) return -1;
  return pid;
}

// The contents the stub got in send requests, with how often each came.
std::map<std::string, int> SentContents(const inetstub::HttpStub& stub) {
  std::map<std::string, int> seen;
  for (const inetstub::Request& r : stub.Requests())
    if (r.path == kSmsSendPath) ++seen[SmsGatewayStub::ParseForm(r.body)["content"]];
  return seen;
}

size_t SendCount(const inetstub::HttpStub& stub) {
  size_t n = 0;
  for (const inetstub::Request& r : stub.Requests()) n += r.path == kSmsSendPath;
  return n;
}

std::string Content(int i) { return "kill-" + std::to_string(i); }

TEST(SmsSendKill, NoMessageReachesTheGatewayTwiceAndNoneIsLost) {
  apptest::TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  std::filesystem::create_directories(dir.File("skins"));
  std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/msg.png", dir.File("skins/msg.png"));
  ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", dir.File("data/db.mdb")));
  {
    CDbManager db;
    ASSERT_EQ(db.Open(dir.File("data/db.mdb").c_str(), kDbPassword), 1);
    for (int i = 1; i <= kMessages; ++i) {
      std::string sql = "insert into 短信发送队列 (ID,先生,小姐,号码,内容) values (" + std::to_string(i) +
                        ",'','','139" + std::to_string(10000000 + i) + "','" + Content(i) + "')";
      db.Execute(sql.c_str());
      ASSERT_TRUE(db.LastSucceeded()) << db.LastErrorText().GetString();
    }
    db.Close();
  }
  std::string folder = dir.File("");
  folder.pop_back();

  std::atomic<bool> hold{false};
  inetstub::HttpStub stub;
  stub.SetResponder([&hold](const inetstub::Request& r) {
    if (r.path != kSmsSendPath) return inetstub::Answer::Text("ok100");
    inetstub::Answer a = inetstub::Answer::Text("ok");
    a.hold = hold.load();
    return a;
  });

  std::mt19937 random(79);
  int kills = 0;
  auto start = Clock::now();
  for (int trial = 0; trial < kKills; ++trial) {
    // Half the kills come while the gateway holds its answer, half a
    // random moment (up to 30 ms) after it answered.
    bool whileHeld = trial % 2 == 0;
    hold = whileHeld;
    size_t before = SendCount(stub);
    pid_t child = StartDriver(folder, stub.Port());
    ASSERT_GT(child, 0);
    int status = 0;
    bool exited = false;
    auto limit = Clock::now() + kHangBound;
    while (SendCount(stub) <= before) {
      if (waitpid(child, &status, WNOHANG) == child) {
        exited = true;
        break;
      }
      ASSERT_LT(Clock::now(), limit) << "the driver sent nothing";
      std::this_thread::yield();
    }
    if (exited) break;  // nothing was left to send
    if (whileHeld) {
      ASSERT_TRUE(stub.WaitForHeld(1));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ++kills;
    hold = false;
    stub.Release();
  }

  // The last run sends what still waits, then ends by itself.
  pid_t last = StartDriver(folder, stub.Port());
  ASSERT_GT(last, 0);
  int status = 0;
  auto limit = Clock::now() + kHangBound;
  while (waitpid(last, &status, WNOHANG) != last) {
    if (Clock::now() > limit) {
      kill(last, SIGKILL);
      waitpid(last, &status, 0);
      FAIL() << "the last driver did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  // What the table still holds.
  std::map<std::string, std::string> states;  // content -> state
  {
    CDbManager db;
    ASSERT_EQ(db.Open(dir.File("data/db.mdb").c_str(), kDbPassword), 1);
    db.Query("select 内容, 已失败 from 短信发送队列");
    for (int n = db.GetRecordCount(); n > 0; --n) {
      CString content, state;
      db.GetFieldString("内容", &content);
      db.GetFieldString("已失败", &state);
      states[content.GetString()] = state.GetString();
      db.MoveNext();
    }
    db.Close();
  }
  std::map<std::string, int> sent = SentContents(stub);
  int duplicates = 0, lost = 0, unconfirmed = 0, waiting = 0, once = 0;
  for (int i = 1; i <= kMessages; ++i) {
    const std::string content = Content(i);
    int times = sent.count(content) ? sent[content] : 0;
    if (times > 1) ++duplicates;
    if (times == 1) ++once;
    auto row = states.find(content);
    if (row == states.end()) {
      if (times == 0) ++lost;  // gone without having reached the gateway
    } else if (row->second == "3") {
      ++unconfirmed;
    } else {
      ++waiting;  // the last run should have sent it
    }
  }
  std::cout << "[ figures ] kills " << kills << ", messages " << kMessages << ", sent once " << once
            << ", duplicates " << duplicates << ", lost " << lost << ", unconfirmed " << unconfirmed
            << ", left waiting " << waiting << ", " << seconds << " s\n";
  EXPECT_GE(kills, kKills / 2);
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(waiting, 0);
}

// The child: the queue window of the folder's database, sending to the
// parent's stub. A tick is run whenever no batch is out, until nothing
// waits; then the window goes and the process ends.
TEST(SmsKillDriver, SendsUntilNothingWaits) {
  const char* folder = std::getenv(kDirVariable);
  const char* port = std::getenv(kPortVariable);
  if (!folder || !port) GTEST_SKIP() << "runs as the child of SmsSendKill";
  InitCommonControls();
  ULONG_PTR gdiplus = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus, &in, nullptr), Gdiplus::Ok);
  SetProgramFolderForTesting(folder);
  g_pDb = new CDbManager;
  ASSERT_EQ(g_pDb->Open(ProgramPath(kDbRelativePath), kDbPassword), 1);
  // As the start takes it: the rows a killed driver left handed over are
  // this one's to mark unconfirmed once it is alone.
  TakeProgramPresence(ProgramPath(kDbRelativePath));
  AllocateSqlBuffer();
  g_dwRights = kRightEditCustomers | kRightLoggedIn;
  g_strSmsHost = "127.0.0.1";
  g_nSmsPort = std::atoi(port);
  g_pSmsGateway = new CSmsHttpClient;
  platform::MessageBoxRecorder boxes(IDOK);
  HWND owner = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW, 0, 0, 900, 650, nullptr,
                                 nullptr, nullptr, nullptr);
  CWnd ownerWnd;
  ownerWnd.Attach(owner);
  auto* window = new dlg_ShortMsgDengDai;
  ASSERT_TRUE(window->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd));

  auto limit = Clock::now() + kHangBound;
  auto nextTick = Clock::now();
  for (;;) {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    if (Q(*window).sendsOut().empty() && Q(*window).WriterIdle()) {
      if (Q(*window).listSending().GetItemCount() == 0) break;
      // Ticks a few milliseconds apart stand in for the timer's seconds.
      if (Clock::now() >= nextTick) {
        ::SendMessageA(window->m_hWnd, WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
        nextTick = Clock::now() + std::chrono::milliseconds(5);
      }
    }
    ASSERT_LT(Clock::now(), limit);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  delete window;
  ownerWnd.Detach();
  ::DestroyWindow(owner);
  delete g_pSmsGateway;
  g_pSmsGateway = nullptr;
  delete g_pDb;
  g_pDb = nullptr;
  DropProgramPresence();
  FreeSqlBuffer();
  SetProgramFolderForTesting(nullptr);
  Gdiplus::GdiplusShutdown(gdiplus);
}

}  // namespace
