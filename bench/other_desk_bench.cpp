// The user's thread while another desk holds the database file: the
// program started as its executable starts it on ten years of a studio's
// data (ten_years_db.h), in a process of its own whose writes reach the
// disk at a given number a second (sms_queue_bench_disk.h); the other desk
// is the benchmark's own process on a connection of its own
// (other_desk.h). Three actions of the user each meet the desk's write
// transaction (BEGIN IMMEDIATE and a customer added, held for --hold ms
// from the moment it took the lock, then committed), the desk taking the
// lock just before the action's last input:
//   send    the composer's 发送 to --couples couples (at most those a
//           search of sixteen days of last month's orders lists on the
//           customer page: some 1,300 at 300,000), chosen on the page
//           and handed to the SMS page through its menu;
//   delete  确定 to the question of a customer's deletion (its menu);
//   save    the customer's edit dialog's OK (the row double-clicked).
//
//   build/bench/bench/bench_other_desk_bench --customers=300000
//       [--writes=20]    the disk's writes a second; 0: the disk as it is
//       [--hold=3500]    how long the desk holds the file, in ms
//       [--couples=1318] the couples of the send (printed: `couples <n>`)
//       [--runs=3]       runs, each on an installation of its own
//       [--sleeping]     the slow disk made by the engine's file layer even
//                        where a block-I/O group could be made
//       [--cache=DIR]    where the ten-years databases are kept and reused
//                        (default <TMPDIR>/tams-tenyears)
//       [--folders=DIR]  where each run's installation is made (default:
//                        the cache's folder)
//
// Each action prints
//   desk <action> <customers> <writes> <group|sleeps|disk> step <ms>
//       held <ms> shown <ms|no> first <ms|no> <text> frames <n> settled <ms>
//       <ok|failed>
// step: the user's thread's longest step (from one look for a message to
// the next) from the input to the screen settled after the desk's commit
// (the action's own writes on the slow disk included); held: the longest
// while the desk held the file (a step under way at its commit counted to
// then);
// shown: when the progress window first said 正在等待另一程序完成保存,
// in ms from the input; first: when a progress window first showed, and
// what it said then (- for nothing); frames: the frames put on the screen
// while the desk held the file after the input; settled: when the screen
// settled after the commit. The last line gives the longest step of each
// action over all runs: `longest <action> <ms>`.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/db_file.h"
#include "app/program_paths.h"
#include "app/res/contact_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/startup/tams_app.h"
#include "bench/bench_installation.h"
#include "bench/bench_process.h"
#include "bench/bench_temp.h"
#include "bench/bench_windows.h"
#include "bench/felt_watch.h"
#include "bench/other_desk.h"
#include "bench/sms_queue_bench_disk.h"
#include "bench/ten_years_db.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "controls/res/progress_ids.h"
#include "platform/afx/afx_app.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/page_cache.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/user/display_port.h"
#include "platform/user/queue.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace {

namespace fs = std::filesystem;
using benchwin::CentreOf;
using benchwin::ClassOf;
using benchwin::Descendant;
using benchwin::ListCount;
using benchwin::OpenMenuWindow;
using benchwin::PressAt;
using benchwin::RowPoint;
using benchwin::TopWindow;
using felt::Clock;
using felt::MsSince;

constexpr char kChildSwitch[] = "--other-desk-child=";
constexpr char kGroupVariable[] = "TAMS_SLOW_DISK_GROUP";
constexpr int kLoginWaitMs = 180000;
constexpr int kListWaitMs = 120000;
constexpr int kWindowWaitMs = 60000;
// How long the desk may take to begin its hold (the program's own writes
// on the slow disk go first).
constexpr int kHoldWaitMs = 60000;
constexpr int kGatewayBalance = 1000000;
constexpr char kComposePageCaption[] = "短信发送";
constexpr char kComposerCaption[] = "发送短信";
constexpr char kDeleteQuestionCaption[] = "确认删除";
// As the window's text is read (UTF-8), not as the program's texts are.
const char* const kWaitText = reinterpret_cast<const char*>(u8"正在等待另一程序完成保存");
// The rows the delete and the save take: below the send's, which the send
// leaves unselected.
constexpr int kDeletedRow = 2;
constexpr int kSavedRow = 4;

std::string MakeInstallation(const std::string& parent, const std::string& database) {
  return benchinstall::MakeInstallation(parent, "tams-other-desk", TAMS_BIN_DIR, database);
}

tenyears::Shape TodaysShape() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  tenyears::Shape shape;
  shape.year = local.tm_year + 1900;
  shape.month = local.tm_mon + 1;
  shape.day = local.tm_mday;
  shape.deskNames = true;
  return shape;
}

// ---- The child: reading the windows and giving input ---------------------------

std::atomic<bool> g_running{false};
felt::StallWatch* g_stalls = nullptr;

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int everyMs = 1) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
  }
}

void Settle() {
  felt::ThreadWatch watch;
  felt::WaitSettled(watch, Clock::now(), g_running);
}

// The visible top-level dialog that holds a control of that ID.
HWND DialogWith(int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!::IsWindowVisible(w) || ClassOf(w) != "#32770" || !Descendant(w, s->id)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ShownPage(HWND tabs) {
  HWND panel = ::GetParent(tabs);
  for (HWND w = ::GetWindow(panel, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (ClassOf(w) == "#32770" && ::IsWindowVisible(w)) return w;
  return nullptr;
}

// A window's text as stored (UTF-8), read without a message to its thread:
// a watcher that sent messages would be let in by the wait it watches.
std::string StoredText(HWND hwnd) {
  WCHAR text[256] = {};
  if (!hwnd || ::InternalGetWindowText(hwnd, text, 256) <= 0) return "";
  return platform::Utf16ToUtf8(text);
}

// The list's row right-clicked and its menu's item chosen by its letter.
bool ChooseFromRowMenu(HWND list, int row, char letter) {
  PressAt(RowPoint(list, row), true);
  if (!WaitUntil([] { return OpenMenuWindow() != nullptr; }, kWindowWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: the list's menu did not open\n");
    return false;
  }
  Settle();
  platform::display::PressKey(static_cast<UINT>(letter));
  return true;
}

// ---- An action under the other desk's lock ---------------------------------------

struct Seen {
  uint64_t step = 0;
  uint64_t holdStep = 0;  // the longest step while the desk held the file
  double shown = -1;  // the wait said, ms from the input
  double first = -1;  // a progress window showed, ms from the input
  std::string firstText = "-";
  uint64_t frames = 0;  // frames shown while the desk held the file
  double settled = -1;
};

std::string g_deskFolder;
int g_holds = 0;
DWORD g_uiThread = 0;

// How long the user's thread's step under way has run so far (0 while it
// waits for a message), in ms.
uint64_t StepSoFar() {
  std::shared_ptr<platform::user::ThreadInfo> ti = platform::user::ThreadById(g_uiThread);
  if (!ti || !ti->queue) return 0;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  return ti->queue->idle > 0 ? 0 : platform::TickNow() - ti->queue->lastLook;
}

// The desk holds the file, then `input` is given; until the desk has
// committed, the progress window is watched from this thread (without a
// message to the user's thread); then the screen is waited for.
bool UnderTheDesksLock(const char* action, const std::function<void()>& input, Seen* seen) {
  const int k = ++g_holds;
  if (!otherdesk::AskToHold(g_deskFolder, k, kHoldWaitMs, [] { return g_running.load(); })) {
    std::fprintf(stderr, "other_desk_bench: the other desk did not take the lock for the %s\n", action);
    return false;
  }
  felt::ThreadWatch watch;
  const uint64_t framesBefore = felt::ReadFrames().shown;
  g_stalls->SetAction(action);
  const auto start = Clock::now();
  input();
  bool committed = false;
  while (g_running && !committed) {
    committed = otherdesk::Committed(g_deskFolder, k);
    if (committed) {
      seen->frames = felt::ReadFrames().shown - framesBefore;
      seen->holdStep = std::max(g_stalls->LongestSinceAction(), StepSoFar());
    }
    HWND progress = DialogWith(IDC_RUNING_STATUS);
    if (progress) {
      const std::string text = StoredText(Descendant(progress, IDC_RUNING_STATUS));
      if (seen->first < 0) {
        seen->first = MsSince(start);
        seen->firstText = text.empty() ? "-" : text;
      }
      if (seen->shown < 0 && text.rfind(kWaitText, 0) == 0) seen->shown = MsSince(start);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  seen->settled = felt::WaitSettled(watch, start, g_running, MsSince(start));
  seen->step = g_stalls->LongestSinceAction();
  g_stalls->SetAction("idle");
  return committed;
}

void Print(const char* action, int customers, int writes, const char* disk, const Seen& s, bool ok) {
  char shown[32] = "no", first[32] = "no";
  if (s.shown >= 0) std::snprintf(shown, sizeof shown, "%.1f", s.shown);
  if (s.first >= 0) std::snprintf(first, sizeof first, "%.1f", s.first);
  std::printf("desk %s %d %d %s step %llu held %llu shown %s first %s %s frames %llu settled %.1f %s\n", action,
              customers, writes, disk, static_cast<unsigned long long>(s.step),
              static_cast<unsigned long long>(s.holdStep), shown, first, s.firstText.c_str(),
              static_cast<unsigned long long>(s.frames), s.settled, ok ? "ok" : "failed");
  std::fflush(stdout);
}

// ---- The script --------------------------------------------------------------------

HWND MainFrame() {
  HWND w = TopWindow(GetAppTitle().GetString());
  return w && ClassOf(w) != "#32770" ? w : nullptr;
}

HWND LogIn() {
  HWND login = nullptr;
  if (!WaitUntil([&] { return (login = TopWindow("登陆管理")) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: no login\n");
    return nullptr;
  }
  Settle();
  platform::display::PressKey(VK_RETURN);
  HWND frame = nullptr;
  if (!WaitUntil([&] { return (frame = MainFrame()) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: no main window\n");
    return nullptr;
  }
  Settle();
  return frame;
}

// The customer page's 资料查询 pane searches the couples whose orders were
// taken on days 1 to kSearchDays of the month before today's (order dates
// spread evenly over the ten years: some 1,300 couples at 300,000), every
// husband's name; true once the list shows the search's rows.
constexpr int kSearchDays = 16;

void TypeDate(HWND picker, int year, int month, int day) {
  // The picker's first field is focused by a click at its left end.
  RECT rc{};
  ::GetWindowRect(picker, &rc);
  PressAt(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
  Settle();
  char text[16];
  const int fields[] = {year, month, day};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) platform::display::PressKey(VK_RIGHT);
    std::snprintf(text, sizeof text, i == 0 ? "%04d" : "%02d", fields[i]);
    platform::display::TypeText(text);
  }
  Settle();
}

bool SearchLastMonthsOrders(HWND page, HWND list) {
  // The pane's strip: tabs 90 and 90 pixels wide from x 5, the second
  // overlapping the first by 8, 18 pixels high.
  HWND strip = Descendant(page, IDC_CLIENTDATA_TABS);
  POINT tab{5 + 90 - 8 + 45, 9};
  ::ClientToScreen(strip, &tab);
  PressAt(tab);
  Settle();
  HWND pane = ::GetParent(Descendant(page, IDC_LISTFIND_BY_SHOOT_DATE));
  HWND field = Descendant(pane, IDC_LISTFIND_FIELD);
  const int index = static_cast<int>(::SendMessageA(field, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>("先生姓名")));
  if (!pane || index < 0) {
    std::fprintf(stderr, "other_desk_bench: no search by the husband's name\n");
    return false;
  }
  PressAt(CentreOf(field));
  Settle();
  if (::SendMessageA(field, CB_GETDROPPEDSTATE, 0, 0) == 0) platform::display::PressKey(VK_F4);
  platform::display::PressKey(VK_HOME);
  for (int i = 0; i < index; ++i) platform::display::PressKey(VK_DOWN);
  platform::display::PressKey(VK_RETURN);
  Settle();
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  const int year = local.tm_mon == 0 ? local.tm_year + 1900 - 1 : local.tm_year + 1900;
  const int month = local.tm_mon == 0 ? 12 : local.tm_mon;
  TypeDate(Descendant(pane, IDC_LISTFIND_FROM), year, month, 1);
  TypeDate(Descendant(pane, IDC_LISTFIND_TO), year, month, kSearchDays);
  const int before = ListCount(list);
  PressAt(CentreOf(Descendant(pane, IDOK)));
  if (!WaitUntil([&] { return ListCount(list) != before; }, kListWaitMs, 50)) {
    std::fprintf(stderr, "other_desk_bench: the search listed nothing new\n");
    return false;
  }
  Settle();
  return true;
}

// The customer page's rows 0 .. couples-1 handed to the SMS page, the
// page's 发送全部 pressed and the composer given a text; the composer's
// 发送 is the action.
bool Send(HWND list, int couples, Seen* seen) {
  PressAt(RowPoint(list, 0));
  Settle();
  const POINT last = RowPoint(list, couples - 1);
  platform::display::InjectKey(VK_SHIFT, 0, true);
  PressAt(last);
  platform::display::InjectKey(VK_SHIFT, 0, false);
  Settle();
  if (!ChooseFromRowMenu(list, couples - 1, 'S')) return false;
  HWND page = nullptr;
  if (!WaitUntil([&] { return (page = TopWindow(kComposePageCaption)) != nullptr; }, kWindowWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: the SMS page did not show\n");
    return false;
  }
  Settle();
  HWND numbers = Descendant(page, IDC_MSGSEND_LIST);
  if (ListCount(numbers) < couples) {
    std::fprintf(stderr, "other_desk_bench: the SMS page lists %d numbers for %d couples\n", ListCount(numbers),
                 couples);
    return false;
  }
  PressAt(CentreOf(Descendant(page, IDOK)));
  HWND composer = nullptr;
  if (!WaitUntil([&] { return (composer = TopWindow(kComposerCaption)) != nullptr; }, kWindowWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: the composer did not open\n");
    return false;
  }
  Settle();
  PressAt(CentreOf(Descendant(composer, IDC_MSG_CONTENT)));
  platform::display::TypeText("$K: 20% off for our anniversary");
  Settle();
  HWND ok = Descendant(composer, IDOK);
  if (!UnderTheDesksLock("send", [ok] { PressAt(CentreOf(ok)); }, seen)) return false;
  // The page hidden, the store's outcome said in a box: answered.
  const bool stored = TopWindow(kComposePageCaption) == nullptr && TopWindow(kComposerCaption) == nullptr;
  platform::display::PressKey(VK_RETURN);
  Settle();
  return stored;
}

bool Delete(HWND list, Seen* seen) {
  PressAt(RowPoint(list, kDeletedRow));
  Settle();
  if (!ChooseFromRowMenu(list, kDeletedRow, 'D')) return false;
  if (!WaitUntil([] { return TopWindow(kDeleteQuestionCaption) != nullptr; }, kWindowWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: no question before the deletion\n");
    return false;
  }
  Settle();
  if (!UnderTheDesksLock("delete", [] { platform::display::PressKey(VK_RETURN); }, seen)) return false;
  return TopWindow(kDeleteQuestionCaption) == nullptr;
}

bool Save(HWND list, Seen* seen) {
  const POINT row = RowPoint(list, kSavedRow);
  platform::display::DoubleClickAt(row.x, row.y);
  HWND dialog = nullptr;
  if (!WaitUntil([&] { return (dialog = DialogWith(IDC_EDITLIST_NUMBER)) != nullptr; }, kWindowWaitMs)) {
    std::fprintf(stderr, "other_desk_bench: the customer's dialog did not open\n");
    return false;
  }
  Settle();
  HWND ok = Descendant(dialog, IDOK);
  if (!UnderTheDesksLock("save", [ok] { PressAt(CentreOf(ok)); }, seen)) return false;
  return !::IsWindowVisible(dialog);
}

// The program's end, the question answered.
void Close(HWND frame) {
  ::PostMessageA(frame, WM_CLOSE, 0, 0);
  if (WaitUntil([] { return TopWindow("确认退出") != nullptr; }, 20000)) {
    Settle();
    platform::display::PressKey(VK_RETURN);
  }
  WaitUntil([] { return false; }, kLoginWaitMs);
}

void Script(int customers, int writes, const char* disk, int couples) {
  HWND frame = LogIn();
  if (!frame) return;
  HWND customerPage = ShownPage(Descendant(frame, IDC_MAIN_TABS, "SysTabControl32"));
  HWND list = Descendant(customerPage, IDC_CLIENTDATA_LIST);
  // The page lists the newest records first; the send goes to the
  // couples a search lists, as many as asked of them.
  if (!WaitUntil([&] { return ListCount(list) > kSavedRow; }, kListWaitMs, 50) ||
      !SearchLastMonthsOrders(customerPage, list) || ListCount(list) <= kSavedRow) {
    std::fprintf(stderr, "other_desk_bench: the customer page lists %d rows\n", ListCount(list));
    Close(frame);
    return;
  }
  couples = std::min(couples, ListCount(list));
  std::printf("couples %d\n", couples);
  const struct {
    const char* name;
    std::function<bool(Seen*)> act;
  } actions[] = {
      {"send", [&](Seen* s) { return Send(list, couples, s); }},
      {"delete", [&](Seen* s) { return Delete(list, s); }},
      {"save", [&](Seen* s) { return Save(list, s); }},
  };
  for (const auto& a : actions) {
    Seen seen;
    const bool ok = a.act(&seen);
    Print(a.name, customers, writes, disk, seen, ok);
    Settle();
  }
  Close(frame);
}

int RunChild(const std::string& root, int customers, int writes, int couples) {
  const char* group = getenv(kGroupVariable);
  const char* disk = "disk";
  if (writes > 0) {
    platform::data::UseEnginePageCache();
    if (group && *group && slowdisk::JoinGroup(group)) {
      disk = "group";
    } else if (slowdisk::SleepLikeASlowDisk(writes)) {
      disk = "sleeps";
    } else {
      std::fprintf(stderr, "other_desk_bench: no slow disk could be made\n");
      return 1;
    }
  }
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  g_deskFolder = root + "/desk";
  SmsGatewayStub gateway;
  if (gateway.Port() == 0) return 1;
  gateway.SetAccount(g_strSmsUser.GetString(), g_strSmsPassword.GetString(), kGatewayBalance);
  g_strSmsHost = "127.0.0.1";
  g_nSmsPort = gateway.Port();
  SetProgramFolderForTesting((root + "/prog").c_str());
  std::string error;
  platform::display::DisplayOptions display;
  display.headless = true;
  if (!platform::display::Start(display, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  felt::FrameComposer composer;
  composer.Start();
  felt::Composer() = &composer;
  g_uiThread = ::GetCurrentThreadId();
  felt::StallWatch stalls(g_uiThread);
  g_stalls = &stalls;
  stalls.InstallHook();
  stalls.Start();
  g_running = true;
  std::thread script([&] { Script(customers, writes, disk, couples); });
  char commandLine[] = "";
  AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  g_running = false;
  gateway.Http().Release();
  script.join();
  stalls.Stop();
  felt::Composer() = nullptr;
  composer.Stop();
  std::fflush(stdout);
  _exit(0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_other_desk_bench --customers=N [--writes=N] [--hold=MS] [--couples=N] [--runs=K] "
               "[--sleeping] [--cache=DIR] [--folders=DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    // --other-desk-child=<customers>,<writes>,<couples>,<root>
    std::stringstream args(argv[1] + sizeof kChildSwitch - 1);
    std::string customers, writes, couples, root;
    std::getline(args, customers, ',');
    std::getline(args, writes, ',');
    std::getline(args, couples, ',');
    std::getline(args, root);
    return RunChild(root, std::atoi(customers.c_str()), std::atoi(writes.c_str()), std::atoi(couples.c_str()));
  }
  int customers = 0, writes = 20, hold = 3500, couples = 1318, runs = 3;
  bool sleeping = false;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears", folders;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0) customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--writes=", 0) == 0) writes = std::max(0, std::atoi(a.c_str() + 9));
    else if (a.rfind("--hold=", 0) == 0) hold = std::max(0, std::atoi(a.c_str() + 7));
    else if (a.rfind("--couples=", 0) == 0) couples = std::max(1, std::atoi(a.c_str() + 10));
    else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
    else if (a.rfind("--cache=", 0) == 0) cache = a.substr(8);
    else if (a.rfind("--folders=", 0) == 0) folders = a.substr(10);
    else if (a == "--sleeping") sleeping = true;
    else return Usage();
  }
  if (customers <= kSavedRow) return Usage();
  fs::create_directories(cache);
  if (folders.empty()) folders = cache;
  fs::create_directories(folders);
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  const std::string database = tenyears::DatabaseOf(customers, TodaysShape());
  if (database.empty()) return 1;
  std::map<std::string, uint64_t> longest;
  for (int run = 0; run < runs; ++run) {
    const std::string root = MakeInstallation(folders, database);
    std::string out;
    bool ok;
    {
      otherdesk::OtherDesk desk(root + "/prog/data/db.mdb", root + "/desk");
      desk.StartHolding(hold);
      slowdisk::WriteLimitedGroup group(folders, sleeping ? 0 : writes);
      if (group.Made())
        setenv(kGroupVariable, group.Procs().c_str(), 1);
      else
        unsetenv(kGroupVariable);
      ok = benchproc::RunSelfAsChild(kChildSwitch + std::to_string(customers) + "," + std::to_string(writes) + "," +
                                         std::to_string(couples) + "," + root,
                                     &out);
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(root, ec);
    int actions = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      char action[16] = {};
      unsigned long long step = 0;
      if (std::sscanf(line.c_str(), "desk %15s %*d %*d %*s step %llu", action, &step) != 2) continue;
      ++actions;
      longest[action] = std::max<uint64_t>(longest[action], step);
      ok = ok && line.size() > 3 && line.compare(line.size() - 3, 3, " ok") == 0;
    }
    if (!ok || actions != 3) {
      std::fprintf(stderr, "other_desk_bench: run %d failed\n", run + 1);
      return 1;
    }
  }
  for (const auto& [action, ms] : longest) std::printf("longest %s %llu\n", action.c_str(), static_cast<unsigned long long>(ms));
  return 0;
}
