// Queueing a text to thousands of numbers under kills: the queue window
// runs in a child process (this test program run again as
// SmsEnqueueKillDriver) that queues one text to every recipient of its
// list at once; the child is killed with SIGKILL a random moment after its
// transaction began writing (its rollback journal appeared), and started
// again. Whatever the moment, the table holds every recipient of a run or
// none of them: the count of queued rows is always a whole number of runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/program_paths.h"
#include "app/tests/db_test_support.h"
#include "app/user_rights.h"
#include "contact/sms_queue_window.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/tests/child_environment.h"

#ifndef TAMS_DATA_DIR
#define TAMS_DATA_DIR "../../app/data"
#endif

namespace enqueue_kill {

constexpr const char* kFolderVariable = "TAMS_SMS_ENQUEUE_KILL_DIR";
// The recipients of one run.
constexpr int kRecipients = 2000;
constexpr int kKills = 6;
// Written by the child just before it queues: the writes that follow are
// the queueing's own (the window's start writes too).
constexpr const char* kQueueingMark = "queueing";

using Clock = std::chrono::steady_clock;

pid_t StartQueueing(const std::string& folder) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=SmsEnqueueKillDriver.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  testchild::ChildEnvironment env;
  env.Set(kFolderVariable, folder);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.Block()) != 0) return -1;
  return pid;
}

// The rows of the queue, read by a connection of the test's own (which
// rolls back what a killed writer left unfinished); -1 when unreadable.
int QueuedRows(const std::string& file) {
  CDbManager db;
  if (db.Open(file.c_str(), kDbPassword) != 1) return -1;
  db.Query("select count(*) as n from 短信发送队列");
  const int n = db.LastSucceeded() && db.GetRecordCount() > 0 ? db.GetFieldInt("n") : -1;
  db.Close();
  return n;
}

// Waits for the file to be there (or, with `gone`, not to be there any
// more); false when the child ended first or the time ran out, a bound
// that only ends a run that would hang: a child under the sanitizers on a
// loaded machine takes minutes to start.
bool WaitForFile(const std::string& file, pid_t child, bool* exited, bool gone = false) {
  const auto limit = Clock::now() + std::chrono::seconds(600);
  while (std::filesystem::exists(file) == gone) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      *exited = true;
      return false;
    }
    if (Clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(SmsEnqueueKill, AKilledQueueingLeavesEveryRecipientOrNone) {
  apptest::TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  std::filesystem::create_directories(dir.File("skins"));
  std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/msg.png", dir.File("skins/msg.png"));
  const std::string file = dir.File("data/db.mdb");
  ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", file));
  std::string folder = dir.File("");
  folder.pop_back();
  const std::string mark = dir.File(kQueueingMark);
  const std::string journal = file + "-journal";

  // A run that is not killed while it writes: how long the queueing's
  // transaction lasts (its journal is there until it is committed).
  double writing = 0;
  {
    pid_t child = StartQueueing(folder);
    ASSERT_GT(child, 0);
    bool exited = false;
    ASSERT_TRUE(WaitForFile(mark, child, &exited));
    ASSERT_TRUE(WaitForFile(journal, child, &exited));
    const auto began = Clock::now();
    const bool committed = WaitForFile(journal, child, &exited, true);
    writing = std::chrono::duration<double>(Clock::now() - began).count();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(committed || exited);
    ASSERT_EQ(QueuedRows(file), kRecipients);
  }

  std::mt19937 random(113);
  int runs = 1, killedMidway = 0, counted = 0;
  for (int trial = 0; trial < kKills; ++trial) {
    std::filesystem::remove(mark);
    pid_t child = StartQueueing(folder);
    ASSERT_GT(child, 0);
    bool exited = false;
    if (WaitForFile(mark, child, &exited) && WaitForFile(journal, child, &exited)) {
      std::uniform_real_distribution<double> moment(0, writing);
      std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const int rows = QueuedRows(file);
    ASSERT_GE(rows, 0);
    // Every run's recipients, or none of them.
    EXPECT_EQ(rows % kRecipients, 0) << "after kill " << trial << ": " << rows << " rows";
    const int whole = rows / kRecipients;
    if (whole == runs) ++killedMidway;
    runs = whole;
    ++counted;
  }
  std::cout << "[ figures ] queueing " << kRecipients << " numbers wrote for " << writing << " s; kills " << counted
            << ", undone " << killedMidway << ", runs stored " << runs << "\n";
  // Most kills come while the rows are written.
  EXPECT_GE(killedMidway, 1);
}

// The child: the queue window on the folder's database queues one text to
// kRecipients numbers, then goes.
TEST(SmsEnqueueKillDriver, QueuesEveryRecipient) {
  const char* folder = std::getenv(kFolderVariable);
  if (!folder) GTEST_SKIP() << "runs as the child of SmsEnqueueKill";
  InitCommonControls();
  ULONG_PTR gdiplus = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus, &in, nullptr), Gdiplus::Ok);
  SetProgramFolderForTesting(folder);
  g_pDb = new CDbManager;
  ASSERT_EQ(g_pDb->Open(ProgramPath(kDbRelativePath), kDbPassword), 1);
  AllocateSqlBuffer();
  g_dwRights = kRightEditCustomers | kRightLoggedIn;
  platform::MessageBoxRecorder boxes(IDOK);
  HWND owner = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW, 0, 0, 900, 650, nullptr,
                                 nullptr, nullptr, nullptr);
  CWnd ownerWnd;
  ownerWnd.Attach(owner);
  auto* window = new dlg_ShortMsgDengDai;
  ASSERT_TRUE(window->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd));

  std::vector<SmsRecipient> recipients;
  for (int i = 0; i < kRecipients; ++i) {
    CString number;
    number.Format("137%08d", i);
    recipients.push_back({"王", "李", number});
  }
  std::ofstream(std::string(folder) + "/" + kQueueingMark) << "1";
  CString failure;
  EXPECT_TRUE(window->EnqueueMessages(recipients, "$K您好", &failure)) << failure.GetString();

  delete window;
  ownerWnd.Detach();
  ::DestroyWindow(owner);
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
  SetProgramFolderForTesting(nullptr);
  Gdiplus::GdiplusShutdown(gdiplus);
}

}  // namespace enqueue_kill
