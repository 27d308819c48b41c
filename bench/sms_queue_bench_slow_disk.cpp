// The SMS queue window's clicks on a slow disk: the program started as its
// executable starts it on ten years of a studio's data (ten_years_db.h),
// in a process of its own whose writes reach the disk at a given number a
// second (sms_queue_bench_disk.h), the customer page's reminders shown
// behind the queue window.
//
//   build/bench/bench/bench_sms_queue_bench_slow_disk --customers=300000
//       [--waiting=24000] [--failed=20000]  the queue's messages: waiting,
//                        and failed (refused by the gateway before)
//       [--writes=20]    the disk's writes a second; 0: the disk as it is
//       [--runs=3]       runs, each on an installation of its own
//       [--sleeping]     the slow disk made by the engine's file layer even
//                        where a block-I/O group could be made
//       [--cache=DIR]    where the ten-years databases are kept and reused
//                        (default <TMPDIR>/tams-tenyears)
//       [--folders=DIR]  where each run's installation is made (default:
//                        the cache's folder); on a disk, or the writes'
//                        limit has nothing to hold
//       [--other-desk-every=MS]  another desk (the benchmark's own process,
//                        other_desk.h) changes one customer's 备注 every
//                        MS ms through the run; it prints `other-desk
//                        writes <n>` after the run's lines
//
// A run: after the login, the reminders' failed count opens the queue
// window. From then on the window's two tabs are clicked in turn, a click
// every 45 ms (the next one once the last was handled, if that took
// longer), through the ticks that hand the waiting messages to the gateway
// stub (in the run's process, answering at once) and store their results;
// then the failed list is chosen whole and resent from its menu, the
// question answered (the clicks paused meanwhile), and the clicks go on
// through the resend's store and the ticks that send those. A click's wait
// is the time from its press to the end of the user's thread's step that
// took its release (what the user waits for the tab to change). Each run
// prints
//   clicks <customers> <writes> <group|sleeps|disk> clicks <n> longest <ms>
//       median <ms> over-50 <n> own <ms> own-over-50 <n> step <ms>
//       recounts <n> <n on the user's thread> reminders <shown|hidden>
//       <the shooting count's text>
// own: the longest wait less the time the user's thread waited meanwhile
// for a processor while it could run (what other work on the machine
// adds), and how many such waits were over 50 ms; step: the user's
// thread's longest step while the clicks went on (its stalls, steps of
// 50 ms or more, are printed as `stall <ms> <phase> cpu <ms>`, with the
// step's processor time), step-cpu: the most processor time a step took
// meanwhile; recounts: the reminders' counts of the whole
// customer table meanwhile, and how many of them ran on the user's thread.
// Before it, the five clicks that waited longest for the program, `click
// <ms> cpu <ms> queued <ms> injected <ms> taken <ms>` (the user's thread's
// time on a processor and waiting for one; from the press, its input in
// the program's queue and the release taken by the user's thread), and
// each statement of the user's thread that waited for another
// connection's lock, `wait <longest ms> <waits> <statement's head>`. The
// last line gives the longest wait of all runs: `longest <customers>
// <writes> <ms>`. Each run's line is followed by the queue window's open
// from the press on the failed count: `open <customers> <writes> <disk>
// shown <ms> settled <ms> step <ms> step-cpu <ms>` (the window on the
// screen, the screen settled, the user's thread's longest step meanwhile
// and the most processor time a step took).
#include <fcntl.h>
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
#include <string_view>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/program_paths.h"
#include "app/res/contact_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/startup/tams_app.h"
#include "bench/bench_process.h"
#include "bench/bench_installation.h"
#include "bench/bench_temp.h"
#include "bench/bench_windows.h"
#include "bench/felt_watch.h"
#include "bench/other_desk.h"
#include "bench/sms_queue_bench_disk.h"
#include "bench/ten_years_db.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "platform/afx/afx_app.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/database.h"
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

constexpr char kChildSwitch[] = "--slow-disk-child=";
// Where the child finds the group it joins (empty: the sleeping layer).
constexpr char kGroupVariable[] = "TAMS_SLOW_DISK_GROUP";
constexpr int kClickEveryMs = 45;
// A click waiting longer than this is counted.
constexpr double kClickBoundMs = 50;
// The clicks of a run printed, those that waited longest for the program.
constexpr size_t kClicksShown = 5;
constexpr int kLoginWaitMs = 180000;
// How long the sends of one phase are waited for: tens of thousands of
// rows handed over and stored on a slow disk.
constexpr int kSendWaitMs = 900000;
// How often the end of the sends is looked for: each look copies what the
// gateway took, tens of thousands of numbers, which at every millisecond
// kept a processor busy beside the program's.
constexpr int kSendLookEveryMs = 50;
constexpr int kListWaitMs = 120000;
constexpr int kGatewayBalance = 1000000;
constexpr char kQueueCaption[] = "短信队列";
constexpr char kQuestionCaption[] = "确认操作";

// ---- The installation ------------------------------------------------------

std::string MakeInstallation(const std::string& parent, const std::string& database) {
  return benchinstall::MakeInstallation(parent, "tams-slow-disk", TAMS_BIN_DIR, database);
}

// The queue as the run wants it: `waiting` messages waiting and `failed`
// failed, one text and one number each, the numbers all different.
bool SetQueue(const std::string& database, int waiting, int failed) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(database, kDbPassword, &err);
  if (!db) return false;
  sqlite3* h = db->Handle();
  bool ok = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(h, tenyears::U8(u8"DELETE FROM 短信发送队列"), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(h, tenyears::U8(u8"INSERT INTO 短信发送队列 (先生,小姐,号码,内容,已失败) VALUES "
                                                u8"('王','李',?,'王先生您好,您的照片已到,请来店取件',?)"),
                                -1, &st, nullptr) == SQLITE_OK;
  for (int r = 0; ok && r < waiting + failed; ++r) {
    const std::string number = "139" + std::to_string(10000000 + r);
    sqlite3_bind_text(st, 1, number.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, r < waiting ? 0 : 1);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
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
SmsGatewayStub* g_gateway = nullptr;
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

// The page dialog shown in the main panel.
HWND ShownPage(HWND tabs) {
  HWND panel = ::GetParent(tabs);
  for (HWND w = ::GetWindow(panel, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (ClassOf(w) == "#32770" && ::IsWindowVisible(w)) return w;
  return nullptr;
}

// A window's text as stored (UTF-8), read without a message to its thread:
// a watcher that sent messages would interrupt the work it times.
std::string StoredText(HWND hwnd) {
  WCHAR text[256] = {};
  if (!hwnd || ::InternalGetWindowText(hwnd, text, 256) <= 0) return "";
  return platform::Utf16ToUtf8(text);
}

POINT TabPoint(HWND tabs, int index) {
  RECT rc{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
  POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(tabs, &p);
  return p;
}

// Numbers the gateway took.
size_t NumbersTaken() {
  size_t n = 0;
  for (const SmsGatewayStub::Sent& s : g_gateway->SentMessages()) n += s.mobiles.size();
  return n;
}

// The first number in a text (a button's count), or -1.
int NumberIn(const std::string& text) {
  const size_t at = text.find_first_of("0123456789");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
}

// ---- The clicks ----------------------------------------------------------------

// The time the user's thread (the process's first) has been on a
// processor, and the time it waited for one while it could run, in ms.
struct UiTimes {
  double processor = 0;
  double queued = 0;
};
UiTimes ReadUiTimes() {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", static_cast<int>(getpid()));
  UiTimes times;
  FILE* f = std::fopen(path, "r");
  if (!f) return times;
  unsigned long long onCpu = 0, waiting = 0;
  if (std::fscanf(f, "%llu %llu", &onCpu, &waiting) == 2) {
    times.processor = static_cast<double>(onCpu) / 1e6;
    times.queued = static_cast<double>(waiting) / 1e6;
  }
  std::fclose(f);
  return times;
}
double UiProcessorMs() { return ReadUiTimes().processor; }

// Clicks the queue window's two tabs in turn on a thread of its own and
// times each: from its press to the end of the user's thread's step that
// took its release. The release is seen through a message hook on the
// user's thread; the step's end is that thread's next look for a message.
class TabClicks {
 public:
  explicit TabClicks(DWORD uiThread) : ui_(uiThread) {}
  ~TabClicks() { Pause(); }

  // On the user's thread, before its first message.
  void InstallHook() {
    Watched() = this;
    hook_ = ::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
  }

  void Resume(HWND tabs) {
    tabs_ = tabs;
    for (int tab : {0, 1}) points_[tab] = TabPoint(tabs, tab);
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  void Pause() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // A click's wait, the user's thread's time on a processor meanwhile, and
  // the time it waited for one while it could run (what a machine loaded
  // by other work adds).
  struct Click {
    double wait = 0;
    double processor = 0;
    double queued = 0;
    // From the press: its input handed to the program's queue, and the
    // release taken by the user's thread.
    double injected = 0;
    double taken = 0;
    double Own() const { return std::max(0.0, wait - queued); }
  };
  const std::vector<Click>& Clicks() const { return clicks_; }

 private:
  static TabClicks*& Watched() {
    static TabClicks* watched = nullptr;
    return watched;
  }
  std::shared_ptr<platform::user::MsgQueue> Queue() {
    std::shared_ptr<platform::user::ThreadInfo> ti = platform::user::ThreadById(ui_);
    return ti ? ti->queue : nullptr;
  }
  // The user's thread's latest look for a message (in whole
  // milliseconds), and whether it waits for one now.
  uint64_t LastLook(bool* waiting = nullptr) {
    std::shared_ptr<platform::user::MsgQueue> q = Queue();
    if (!q) return 0;
    std::lock_guard<std::mutex> g(platform::WaitLock());
    if (waiting) *waiting = q->idle > 0;
    return q->lastLook;
  }

  static LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    TabClicks* c = Watched();
    if (code >= 0 && c && lParam) {
      const MSG& m = *reinterpret_cast<const MSG*>(lParam);
      if (m.message == WM_LBUTTONUP && m.hwnd == c->tabs_.load() && !c->upTaken_) {
        c->upLook_ = c->LastLook();
        c->upTakenAt_ = Clock::now();
        c->upTaken_ = true;
      }
    }
    return ::CallNextHookEx(c ? c->hook_ : nullptr, code, wParam, lParam);
  }

  void Run() {
    int tab = 0;
    while (!stop_ && g_running) {
      tab = 1 - tab;
      upTaken_ = false;
      const auto pressed = Clock::now();
      const UiTimes before = ReadUiTimes();
      PressAt(points_[tab]);
      const double injected = MsSince(pressed);
      // Taken, then handled: the thread waits for a message again, or
      // looked for one in a later millisecond.
      bool handled = false;
      while (!stop_ && g_running && MsSince(pressed) < kSendWaitMs) {
        bool waiting = false;
        const uint64_t look = LastLook(&waiting);
        if (upTaken_ && (waiting || look != upLook_)) {
          handled = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (handled) {
        const UiTimes after = ReadUiTimes();
        Click click;
        click.wait = MsSince(pressed);
        click.processor = after.processor - before.processor;
        click.queued = after.queued - before.queued;
        click.injected = injected;
        click.taken = std::chrono::duration<double, std::milli>(upTakenAt_ - pressed).count();
        clicks_.push_back(click);
      }
      const auto next = pressed + std::chrono::milliseconds(kClickEveryMs);
      while (!stop_ && Clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const DWORD ui_;
  HHOOK hook_ = nullptr;
  std::atomic<HWND> tabs_{nullptr};
  POINT points_[2] = {};
  std::atomic<bool> stop_{true};
  std::atomic<bool> upTaken_{false};
  std::atomic<uint64_t> upLook_{0};
  Clock::time_point upTakenAt_;
  std::vector<Click> clicks_;
  std::thread thread_;
};

// ---- The statements of the user's thread ------------------------------------------

std::atomic<int> g_recounts{0}, g_recountsOnUi{0};
DWORD g_uiThread = 0;

// The user's thread's waits for another connection's lock, by the
// statement that waited: how many waited, and the longest wait.
struct Waits {
  std::mutex lock;
  std::string statement;  // the user's thread's statement under way
  std::map<std::string, std::pair<int, int>> byStatement;  // head: waits, longest ms
  bool watching = false;
};
Waits& UiWaits() {
  static Waits waits;
  return waits;
}

// Notes each statement that counts the reminders over the whole table
// (the eight counts of one date, not of one record), and its thread; the
// user's thread's statement under way.
bool NoteStatement(std::string_view sql) {
  const bool onUi = ::GetCurrentThreadId() == g_uiThread;
  if (sql.find(" as n0") != std::string_view::npos && sql.find("ID=") == std::string_view::npos) {
    ++g_recounts;
    if (onUi) ++g_recountsOnUi;
  }
  if (onUi) {
    std::lock_guard<std::mutex> g(UiWaits().lock);
    UiWaits().statement = platform::GbkToUtf8(std::string(sql.substr(0, 60)));
  }
  return true;
}

// On the user's thread, at each step of a wait of its statement.
void NoteWait(int waitedMs) {
  Waits& w = UiWaits();
  std::lock_guard<std::mutex> g(w.lock);
  if (!w.watching) return;
  auto& [count, longest] = w.byStatement[w.statement];
  if (waitedMs == 0 || longest == 0) ++count;
  longest = std::max(longest, waitedMs);
}

// Prints the statements the user's thread waited at: `wait <longest ms>
// <waits> <statement's head>`.
void PrintWaits() {
  Waits& w = UiWaits();
  std::lock_guard<std::mutex> g(w.lock);
  for (const auto& [statement, seen] : w.byStatement)
    std::printf("wait %d %d %s\n", seen.second, seen.first, statement.c_str());
}

// ---- The script --------------------------------------------------------------------

HWND MainFrame() {
  HWND w = TopWindow(GetAppTitle().GetString());
  return w && ClassOf(w) != "#32770" ? w : nullptr;
}

HWND LogIn() {
  HWND login = nullptr;
  if (!WaitUntil([&] { return (login = TopWindow("登陆管理")) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "slow_disk_bench: no login\n");
    return nullptr;
  }
  Settle();
  platform::display::PressKey(VK_RETURN);
  HWND frame = nullptr;
  if (!WaitUntil([&] { return (frame = MainFrame()) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "slow_disk_bench: no main window\n");
    return nullptr;
  }
  Settle();
  return frame;
}

// Every message waiting so far went: the gateway took `numbers`, answered
// every request, and the reminders' waiting count reads 0.
bool AllWent(size_t numbers, HWND waitingButton) {
  return NumbersTaken() >= numbers && g_gateway->Http().AnswersDone() == g_gateway->Http().RequestCount() &&
         NumberIn(StoredText(waitingButton)) == 0;
}

// The failed list chosen whole (its first row clicked, then Shift+End),
// resent from its menu, the question answered by Enter.
bool ResendTheFailedList(HWND queue, HWND tabs, int failed) {
  PressAt(TabPoint(tabs, 1));
  HWND list = Descendant(queue, IDC_SMSQUEUE_FAILED);
  if (!WaitUntil([&] { return ::IsWindowVisible(list) && ListCount(list) == failed; }, kListWaitMs)) {
    std::fprintf(stderr, "slow_disk_bench: the failed list shows %d rows, not %d\n", ListCount(list), failed);
    return false;
  }
  Settle();
  PressAt(RowPoint(list, 0));
  Settle();
  platform::display::PressKey(VK_END, platform::display::kModShift);
  Settle();
  PressAt(RowPoint(list, failed - 1), true);
  if (!WaitUntil([] { return OpenMenuWindow() != nullptr; }, 10000)) {
    std::fprintf(stderr, "slow_disk_bench: the failed list's menu did not open\n");
    return false;
  }
  Settle();
  platform::display::PressKey('R');
  HWND question = nullptr;
  if (!WaitUntil([&] { return (question = TopWindow(kQuestionCaption)) != nullptr; }, 10000)) {
    std::fprintf(stderr, "slow_disk_bench: no question before the resend\n");
    return false;
  }
  Settle();
  platform::display::PressKey(VK_RETURN);
  return WaitUntil([&] { return TopWindow(kQuestionCaption) == nullptr; }, 10000);
}

void Script(TabClicks& clicks, int customers, int writes, const char* disk, int waiting, int failed) {
  HWND frame = LogIn();
  if (!frame) return;
  HWND customerPage = ShownPage(Descendant(frame, IDC_MAIN_TABS, "SysTabControl32"));
  HWND remindShoot = Descendant(customerPage, IDC_REMIND_SHOOT);
  HWND remindPane = ::GetParent(remindShoot);
  HWND failedButton = Descendant(remindPane, IDC_REMIND_SMS_FAILED);
  HWND waitingButton = Descendant(remindPane, IDC_REMIND_SMS_WAITING);
  if (!failedButton || !waitingButton) {
    std::fprintf(stderr, "slow_disk_bench: no reminders' SMS counts\n");
    return;
  }
  Settle();
  felt::ThreadWatch openWatch;
  g_stalls->SetAction("open");
  const auto openStart = Clock::now();
  PressAt(CentreOf(failedButton));
  HWND queue = nullptr;
  if (!WaitUntil([&] { return (queue = TopWindow(kQueueCaption)) != nullptr; }, kListWaitMs)) {
    std::fprintf(stderr, "slow_disk_bench: the queue window did not open\n");
    return;
  }
  const double shownAt = MsSince(openStart);
  const double openSettled = felt::WaitSettled(openWatch, openStart, g_running, shownAt);
  const uint64_t openStep = g_stalls->LongestSinceAction();
  const double openStepCpu = g_stalls->ProcessorLongestSinceAction();
  HWND tabs = Descendant(queue, IDC_SMSQUEUE_TABS, "SysTabControl32");

  g_recounts = 0;
  g_recountsOnUi = 0;
  platform::data::SetStatementGate(&NoteStatement);
  {
    std::lock_guard<std::mutex> g(UiWaits().lock);
    UiWaits().watching = true;
  }
  g_stalls->SetAction("ticks");
  clicks.Resume(tabs);
  bool ok =
      WaitUntil([&] { return AllWent(static_cast<size_t>(waiting), waitingButton); }, kSendWaitMs, kSendLookEveryMs);
  if (!ok)
    std::fprintf(stderr, "slow_disk_bench: the waiting messages did not go (%zu of %d taken)\n", NumbersTaken(),
                 waiting);
  const uint64_t ticksStep = g_stalls->LongestSinceAction();
  const double ticksStepCpu = g_stalls->ProcessorLongestSinceAction();
  clicks.Pause();
  ok = ok && ResendTheFailedList(queue, tabs, failed);
  g_stalls->SetAction("resend");
  clicks.Resume(tabs);
  ok = ok && WaitUntil([&] { return AllWent(static_cast<size_t>(waiting + failed), waitingButton); }, kSendWaitMs,
                       kSendLookEveryMs);
  if (!ok)
    std::fprintf(stderr, "slow_disk_bench: the resent messages did not go (%zu of %d taken)\n", NumbersTaken(),
                 waiting + failed);
  clicks.Pause();
  const uint64_t step = std::max(ticksStep, g_stalls->LongestSinceAction());
  const double stepCpu = std::max(ticksStepCpu, g_stalls->ProcessorLongestSinceAction());
  g_stalls->SetAction("idle");
  platform::data::SetStatementGate({});
  {
    std::lock_guard<std::mutex> g(UiWaits().lock);
    UiWaits().watching = false;
  }

  std::vector<TabClicks::Click> byWait = clicks.Clicks();
  std::vector<double> waits, own;
  for (const TabClicks::Click& c : byWait) {
    waits.push_back(c.wait);
    own.push_back(c.Own());
  }
  std::sort(waits.begin(), waits.end());
  std::sort(own.begin(), own.end());
  // The clicks that waited longest for the program itself.
  std::sort(byWait.begin(), byWait.end(),
            [](const TabClicks::Click& a, const TabClicks::Click& b) { return a.Own() > b.Own(); });
  for (size_t i = 0; i < std::min<size_t>(kClicksShown, byWait.size()); ++i)
    std::printf("click %.1f cpu %.1f queued %.1f injected %.1f taken %.1f\n", byWait[i].wait, byWait[i].processor,
                byWait[i].queued, byWait[i].injected, byWait[i].taken);
  const double longest = waits.empty() ? -1 : waits.back();
  const double median = waits.empty() ? -1 : waits[waits.size() / 2];
  const auto over = [](const std::vector<double>& v) {
    return std::count_if(v.begin(), v.end(), [](double w) { return w > kClickBoundMs; });
  };
  const bool shown = ::IsWindowVisible(remindPane) && ::IsWindowVisible(frame);
  std::printf("clicks %d %d %s clicks %zu longest %.1f median %.1f over-50 %ld own %.1f own-over-50 %ld step %llu "
              "step-cpu %.1f recounts %d %d reminders %s %s\n",
              customers, writes, disk, waits.size(), longest, median, over(waits), own.empty() ? -1 : own.back(),
              over(own), static_cast<unsigned long long>(step), stepCpu, g_recounts.load(), g_recountsOnUi.load(),
              shown ? "shown" : "hidden", StoredText(remindShoot).c_str());
  std::printf("open %d %d %s shown %.1f settled %.1f step %llu step-cpu %.1f\n", customers, writes, disk, shownAt,
              openSettled, static_cast<unsigned long long>(openStep), openStepCpu);
  PrintWaits();
  if (!ok) std::printf("failed\n");
  std::fflush(stdout);
  // The program's end: the question answered.
  ::PostMessageA(frame, WM_CLOSE, 0, 0);
  if (WaitUntil([] { return TopWindow("确认退出") != nullptr; }, 20000)) {
    Settle();
    platform::display::PressKey(VK_RETURN);
  }
  WaitUntil([] { return false; }, kSendWaitMs);
}

// The child's body: the program over the installation at `root`.
int RunChild(const std::string& root, int customers, int writes, int waiting, int failed) {
  const char* group = getenv(kGroupVariable);
  const char* disk = "disk";
  if (writes > 0) {
    platform::data::UseEnginePageCache();
    if (group && *group && slowdisk::JoinGroup(group)) {
      disk = "group";
    } else if (slowdisk::SleepLikeASlowDisk(writes)) {
      disk = "sleeps";
    } else {
      std::fprintf(stderr, "slow_disk_bench: no slow disk could be made\n");
      return 1;
    }
  }
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  SmsGatewayStub gateway;
  if (gateway.Port() == 0) return 1;
  gateway.SetAccount(g_strSmsUser.GetString(), g_strSmsPassword.GetString(), kGatewayBalance);
  g_gateway = &gateway;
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
  platform::data::SetBusyWaitListener(&NoteWait);
  felt::StallWatch stalls(g_uiThread, nullptr, "", &UiProcessorMs);
  g_stalls = &stalls;
  stalls.InstallHook();
  stalls.Start();
  TabClicks clicks(g_uiThread);
  clicks.InstallHook();
  g_running = true;
  std::thread script([&] { Script(clicks, customers, writes, disk, waiting, failed); });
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
               "usage: bench_sms_queue_bench_slow_disk --customers=N [--waiting=N] [--failed=N] [--writes=N] "
               "[--runs=K] [--sleeping] [--cache=DIR] [--folders=DIR] [--other-desk-every=MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    // --slow-disk-child=<customers>,<writes>,<waiting>,<failed>,<root>
    std::stringstream args(argv[1] + sizeof kChildSwitch - 1);
    std::string customers, writes, waiting, failed, root;
    std::getline(args, customers, ',');
    std::getline(args, writes, ',');
    std::getline(args, waiting, ',');
    std::getline(args, failed, ',');
    std::getline(args, root);
    return RunChild(root, std::atoi(customers.c_str()), std::atoi(writes.c_str()), std::atoi(waiting.c_str()),
                    std::atoi(failed.c_str()));
  }
  int customers = 0, waiting = 24000, failed = 20000, writes = 20, runs = 3, otherDeskEvery = 0;
  bool sleeping = false;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears", folders;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0) customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--waiting=", 0) == 0) waiting = std::atoi(a.c_str() + 10);
    else if (a.rfind("--failed=", 0) == 0) failed = std::atoi(a.c_str() + 9);
    else if (a.rfind("--writes=", 0) == 0) writes = std::max(0, std::atoi(a.c_str() + 9));
    else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
    else if (a.rfind("--cache=", 0) == 0) cache = a.substr(8);
    else if (a.rfind("--folders=", 0) == 0) folders = a.substr(10);
    else if (a.rfind("--other-desk-every=", 0) == 0) otherDeskEvery = std::max(0, std::atoi(a.c_str() + 19));
    else if (a == "--sleeping") sleeping = true;
    else return Usage();
  }
  if (customers <= 0 || waiting <= 0 || failed <= 0) return Usage();
  fs::create_directories(cache);
  if (folders.empty()) folders = cache;
  fs::create_directories(folders);
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  const std::string database = tenyears::DatabaseOf(customers, TodaysShape());
  if (database.empty()) return 1;
  double longest = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string root = MakeInstallation(folders, database);
    if (!SetQueue(root + "/prog/data/db.mdb", waiting, failed)) {
      std::fprintf(stderr, "slow_disk_bench: the queue could not be set\n");
      return 1;
    }
    std::string out;
    bool ok;
    int deskWrites = 0;
    {
      otherdesk::OtherDesk desk(root + "/prog/data/db.mdb", root + "/desk");
      if (otherDeskEvery > 0) desk.StartWriting(desk.FirstCustomer(), otherDeskEvery);
      slowdisk::WriteLimitedGroup group(folders, sleeping ? 0 : writes);
      if (group.Made())
        setenv(kGroupVariable, group.Procs().c_str(), 1);
      else
        unsetenv(kGroupVariable);
      ok = benchproc::RunSelfAsChild(kChildSwitch + std::to_string(customers) + "," + std::to_string(writes) + "," +
                                         std::to_string(waiting) + "," + std::to_string(failed) + "," + root,
                                     &out);
      desk.Stop();
      deskWrites = desk.Writes();
    }
    if (otherDeskEvery > 0) out += "other-desk writes " + std::to_string(deskWrites) + "\n";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(root, ec);
    double ms = -1;
    const size_t at = out.find(" longest ");
    if (at != std::string::npos) ms = std::atof(out.c_str() + at + 9);
    if (!ok || ms < 0 || out.find("\nfailed") != std::string::npos) {
      std::fprintf(stderr, "slow_disk_bench: run %d failed\n", run + 1);
      return 1;
    }
    longest = std::max(longest, ms);
  }
  std::printf("longest %d %d %.1f\n", customers, writes, longest);
  return 0;
}
