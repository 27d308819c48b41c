// What the user waits for: the program started as its executable starts it
// on ten years of a studio's data (ten_years_db.h), every page action given
// as a user gives it, and for each the time from the input to the screen
// settled, with the process's resident memory then.
//
//   build/bench/bench/bench_felt_bench --customers=100000
//       [--cache=DIR]   where the ten-years databases are kept and reused
//                       (tenyears-<n>.mdb); default <TMPDIR>/tams-tenyears,
//                       which is left in place for the next run
//       [--runs=K]      K starts, each action's median reported (default 1)
//       [--display]     through SDL's real display (DISPLAY must be set,
//                       e.g. under xvfb-run) instead of the invisible screen
//       [--screenshot=FILE.png]  the screen once the main window settled
//                       after the login (of the first run), to compare how
//                       the pages look before and after a change
//
// Prints one line per action, `<action> <customers> <settled ms> <resident
// kB>`, then `over 100 ms: <count>`. The start comes first, timed from the
// launch: launch-splash (the splash on the screen), splash-work (the
// initialisation thread's work, from the splash shown to its end; the
// splash stays 3 s at the least) and launch-login (the login shown and
// settled), not counted among those over 100 ms; then login (Enter to the
// main window settled) and the pages. An action whose effect did not show
// (a window that did not open, a list that did not fill) is said on stderr.
//
// Every run is a process of its own (this program again with
// --felt-child=...) on a program folder made for it under TMPDIR as an
// installation has it, with the database copied in as data/db.mdb; the
// folder is removed when the run ends. The program runs on the child's main
// thread through the class library's entry, with the clock set to the
// data's today and moving at real speed (the platform's clock in its
// settable mode, stepped every few milliseconds as a system tick is); a
// script on a second thread waits for the screen to settle, then gives one
// input through the screen and times it.
//
// Settled: the program's window threads wait for messages with no sent,
// posted or input message and no window owing a paint, no timer due that
// was set after the input (a timer set by the action counts until it has
// fired once; one slower than a second is background work), and so for
// 150 ms on end; the time is that of the last
// activity seen. Timers that ran before the input (the card reader's poll)
// are not the action's; a thread found working without queued work counts
// when it works 5 ms or more on end.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/program_paths.h"
#include "app/res/cards_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "bench/bench_process.h"
#include "bench/bench_temp.h"
#include "bench/ten_years_db.h"
#include "platform/afx/afx_app.h"
#include "platform/afx/afx_commdlg.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/user/core.h"
#include "platform/user/queue.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kChildSwitch[] = "--felt-child=";
// Tells the child where to write the screenshot after the login.
constexpr char kScreenshotVariable[] = "TAMS_FELT_SCREENSHOT";
constexpr double kOverMs = 100;
// How long the screen stays quiet before it is taken as settled.
constexpr double kQuietMs = 150;
// Work without queued messages shorter than this is a timer of before.
constexpr double kBusyRunMs = 5;
// A timer the action set counts only when it runs at least this often.
constexpr UINT kLongestScreenTimerMs = 1000;
// The step of the clock, as a system tick.
constexpr int kClockStepMs = 5;
// How long an action's effect is waited for after the screen settled.
constexpr int kEffectWaitMs = 10000;
constexpr int kLoginWaitMs = 120000;
// How long one action may take before the run gives it up.
constexpr double kActionTimeoutMs = 180000;

double MsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// ---- The installation ------------------------------------------------------

// A program folder as an installation has it, `database` as its
// data/db.mdb, and the user's folders beside it; removed at exit.
std::string MakeInstallation(const std::string& database) {
  const std::string root = benchtmp::MakeTempDir("tams-felt");
  const std::string prog = root + "/prog";
  fs::create_directories(prog + "/data");
  const fs::path bin = TAMS_BIN_DIR;
  fs::copy_file(bin / kDbTemplateFile, prog + "/" + kDbTemplateFile);
  for (const char* sub : {"P_FMT", "skins", "help"})
    if (fs::exists(bin / sub)) fs::copy(bin / sub, prog + "/" + sub, fs::copy_options::recursive);
  fs::copy_file(database, prog + "/data/db.mdb");
  for (const char* sub : {"config", "share", "runtime", "print"}) fs::create_directories(root + "/" + sub);
  return root;
}

// ---- Reading the windows ---------------------------------------------------

std::string TextOf(HWND hwnd) {
  char buf[512] = {};
  if (hwnd) ::GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[128] = {};
  if (hwnd) ::GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

HWND TopWindow(const char* caption) {
  struct Search {
    std::u16string caption;
    HWND found;
  } search{platform::GbkToUtf16(caption), nullptr};
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        WCHAR text[256] = {};
        if (!::IsWindowVisible(w) || ::InternalGetWindowText(w, text, 256) <= 0 || s->caption != text) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendant(HWND root, const std::function<bool(HWND)>& match) {
  struct Search {
    const std::function<bool(HWND)>* match;
    HWND found;
  } search{&match, nullptr};
  if (!root) return nullptr;
  ::EnumChildWindows(
      root,
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (!(*s->match)(w)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Descendant(HWND root, int id, const char* cls = nullptr) {
  return FindDescendant(root, [&](HWND w) { return ::GetDlgCtrlID(w) == id && (!cls || ClassOf(w) == cls); });
}

HWND DescendantWithText(HWND root, const char* text) {
  return FindDescendant(root, [&](HWND w) { return TextOf(w) == text; });
}

int ListCount(HWND list) { return list ? static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1; }

HWND OpenMenuWindow() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        const std::string cls = ClassOf(w);
        if (!::IsWindowVisible(w) || (cls != "#32768" && cls != "KTSkinManagerMenu")) return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// ---- Settling ----------------------------------------------------------------

std::atomic<bool> g_running{false};

// A timer by its window and id.
using TimerKey = std::pair<HWND, UINT_PTR>;

// What the window threads hold at one look.
struct Look {
  bool working = false;  // a thread handles something (not waiting for messages)
  bool queued = false;   // a message, a paint or an action's timer is there
};

// The queues of the threads that own a visible top-level window.
std::vector<std::shared_ptr<platform::user::MsgQueue>> WindowQueues() {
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

// Watches the window threads from one input on: the timers of before are
// noted, and a timer the action set counts until it has fired once.
class Watcher {
 public:
  Watcher() {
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
      if (q->idle == 0) look.working = true;
      if (!q->posted.empty() || !q->input.empty() || !q->sent.empty() || q->paintCount > 0) look.queued = true;
      for (const platform::user::QTimer& t : q->timers) {
        const TimerKey key{t.hwnd, t.id};
        // A slow timer is background work (the SMS queue's sending), not
        // the screen's.
        if (before_.count(key) || t.interval > kLongestScreenTimerMs) continue;
        auto [it, added] = firstDue_.emplace(key, t.due);
        if (it->second == t.due) look.queued = true;  // not fired yet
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
// from `start`, or a negative value when it did not settle.
double WaitSettled(Watcher& watcher, Clock::time_point start, double from = 0) {
  double last = from;           // the end of the last activity seen
  double workingSince = -1;     // a stretch of work without queued messages
  bool settledOnce = false;
  for (;;) {
    const double now = MsSince(start);
    const Look look = watcher.Now();
    bool active = look.queued;
    if (look.working) {
      if (workingSince < 0) workingSince = now;
      // Until the first quiet moment everything the threads do is the
      // action's; after it, short work is a timer of before.
      active = active || !settledOnce || now - workingSince >= kBusyRunMs;
    } else {
      workingSince = -1;
    }
    if (active) {
      last = now;
    } else {
      settledOnce = true;
      if (now - last >= kQuietMs) return last;
    }
    if (!g_running || now > kActionTimeoutMs) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
}

long ResidentKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// ---- The script --------------------------------------------------------------

int g_customers = 0;

// Waits until the screen is quiet (nothing timed).
void Settle() {
  Watcher w;
  WaitSettled(w, Clock::now());
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One timed action: the screen settled first, then `input`, then the wait
// for the screen to settle again; `effect` says whether what the action
// does showed. Prints the action's line.
// An effect that shows only after a quiet moment (work of another thread,
// the database opened at the login) is waited for, up to `effectWaitMs`,
// and the screen's settling after it counts.
void Timed(const char* name, const std::function<void()>& input, const std::function<bool()>& effect = nullptr,
           int effectWaitMs = kEffectWaitMs) {
  if (!g_running) return;
  Settle();
  Watcher watcher;
  const auto start = Clock::now();
  input();
  double ms = WaitSettled(watcher, start);
  if (ms >= 0 && effect && !effect() && WaitUntil(effect, effectWaitMs))
    ms = WaitSettled(watcher, start, MsSince(start));
  const long kb = ResidentKb();
  if (ms < 0) std::fprintf(stderr, "felt_bench: %s did not settle\n", name);
  if (effect && !effect()) std::fprintf(stderr, "felt_bench: %s did not show its effect\n", name);
  std::printf("%s %d %.1f %ld\n", name, g_customers, ms, kb);
  std::fflush(stdout);
}

POINT CentreOf(HWND hwnd) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Input as a user gives it; the untimed forms settle afterwards.
void ClickNow(HWND hwnd, bool right = false) {
  const POINT p = CentreOf(hwnd);
  platform::display::ClickAt(p.x, p.y, right);
}
void Click(HWND hwnd, bool right = false) {
  Settle();
  if (hwnd) ClickNow(hwnd, right);
  Settle();
}
void Key(UINT vk, unsigned modifiers = 0) {
  Settle();
  platform::display::PressKey(vk, modifiers);
  Settle();
}
void TypeInto(HWND edit, const std::string& text) {
  Click(edit);
  Key(VK_HOME);
  Key(VK_END, platform::display::kModShift);
  Key(VK_DELETE);
  platform::display::TypeText(text);
  Settle();
}

bool ChooseInCombo(HWND combo, const std::string& text) {
  const int index = static_cast<int>(::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(text.c_str())));
  if (index < 0) return false;
  Click(combo);
  if (::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0) Key(VK_F4);
  Key(VK_HOME);
  for (int i = 0; i < index; ++i) Key(VK_DOWN);
  Key(VK_RETURN);
  return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) == index;
}

POINT RowPoint(HWND list, int row) {
  ::SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
  Settle();
  RECT rc{};
  rc.left = LVIR_LABEL;
  ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
  POINT p{rc.left + 6, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(list, &p);
  return p;
}

void ClickRow(HWND list, int row, bool right = false) {
  const POINT p = RowPoint(list, row);
  platform::display::ClickAt(p.x, p.y, right);
  Settle();
}

POINT TabPoint(HWND tabs, int index) {
  RECT rc{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
  POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(tabs, &p);
  return p;
}

// The customer page's lower strip: its tabs 90, 90 and 140 pixels wide from
// x 5, each overlapping the one before by 8, 18 pixels high.
POINT StripTabPoint(HWND strip, int index) {
  constexpr int kWidths[] = {90, 90, 140};
  int left = 5;
  for (int i = 0; i < index; ++i) left += kWidths[i] - 8;
  POINT p{left + kWidths[index] / 2, 9};
  ::ClientToScreen(strip, &p);
  return p;
}

// The page dialog shown in the main panel.
HWND ShownPage(HWND tabs) {
  HWND panel = ::GetParent(tabs);
  for (HWND w = ::GetWindow(panel, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (ClassOf(w) == "#32770" && ::IsWindowVisible(w)) return w;
  return nullptr;
}

// Closes a top-level window of that caption the way its Cancel does.
void CloseTop(const char* caption) {
  for (int i = 0; i < 3; ++i) {
    HWND w = TopWindow(caption);
    if (!w) return;
    Settle();
    ::PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageA(w, WM_CLOSE, 0, 0);
    WaitUntil([&] { return TopWindow(caption) == nullptr; }, 5000);
  }
}

const char* const kTabNames[] = {"tab-customers", "tab-cards",   "tab-calls",  "tab-prospects",
                                 "tab-staff",     "tab-results", "tab-sources"};

struct Reminder {
  const char* name;
  int id;
};
const Reminder kReminders[] = {
    {"remind-shoot", IDC_REMIND_SHOOT},       {"remind-proof", IDC_REMIND_PROOF},
    {"remind-layout", IDC_REMIND_LAYOUT},     {"remind-pickup", IDC_REMIND_PICKUP},
    {"remind-bridal", IDC_REMIND_BRIDAL},     {"remind-birthday", IDC_REMIND_BIRTHDAY},
    {"remind-baby-birthday", IDC_REMIND_BABY_BIRTHDAY}, {"remind-anniversary", IDC_REMIND_ANNIVERSARY},
    {"remind-recent", IDC_REMIND_RECENT},     {"remind-sms-waiting", IDC_REMIND_SMS_WAITING},
    {"remind-sms-failed", IDC_REMIND_SMS_FAILED},
};
const Reminder kCardButtons[] = {
    {"card-recent", IDC_KAFIND_RECENT},
    {"card-upgrade", IDC_KAFIND_UPGRADE},
    {"card-redeem", IDC_KAFIND_REDEEM},
    {"card-reshoot", IDC_KAFIND_RESHOOT},
};

// When the program was started (just before the class library's entry).
Clock::time_point g_launch;

// The initialisation thread's shared state, taken by its first status text
// (the splash lives while the thread runs).
std::mutex g_initLock;
std::shared_ptr<ThreadVariables> g_initVars;

bool InitThreadFinished() {
  std::lock_guard<std::mutex> g(g_initLock);
  return g_initVars && g_initVars->isFinished();
}

void PrintLine(const char* name, double ms) {
  std::printf("%s %d %.1f %ld\n", name, g_customers, ms, ResidentKb());
  std::fflush(stdout);
}

// The start: the splash shown, the work behind it (from the splash shown
// to the initialisation thread's end, to compare with the splash's 3 s),
// and the login shown and settled, from the launch.
bool TimeLaunch() {
  if (!WaitUntil([] { return TopWindow("TAMS") != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "felt_bench: no splash\n");
    return false;
  }
  const double splash = MsSince(g_launch);
  PrintLine("launch-splash", splash);
  if (WaitUntil(InitThreadFinished, kLoginWaitMs)) PrintLine("splash-work", MsSince(g_launch) - splash);
  HWND login = nullptr;
  if (!WaitUntil([&] { return (login = TopWindow("登陆管理")) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "felt_bench: no login\n");
    return false;
  }
  Watcher watcher;
  const double settled = WaitSettled(watcher, g_launch, MsSince(g_launch));
  PrintLine("launch-login", settled);
  return true;
}

void Script() {
  if (!TimeLaunch()) return;
  const std::string title = GetAppTitle().GetString();
  HWND frame = nullptr;
  Timed("login", [] { platform::display::PressKey(VK_RETURN); },
        [&] { return (frame = TopWindow(title.c_str())) != nullptr; }, kLoginWaitMs);
  if (!frame) return;
  if (const char* shot = getenv(kScreenshotVariable); shot && *shot) {
    Settle();
    if (!platform::display::SaveScreenshot(shot)) std::fprintf(stderr, "felt_bench: no screenshot %s\n", shot);
  }
  HWND tabs = Descendant(frame, IDC_MAIN_TABS, "SysTabControl32");
  HWND customers = ShownPage(tabs);
  HWND list = Descendant(customers, IDC_CLIENTDATA_LIST, "SysListView32");

  // Every tab, then back to the customers.
  for (int tab : {1, 2, 3, 4, 5, 6, 0}) {
    const POINT p = TabPoint(tabs, tab);
    Timed(kTabNames[tab], [&] { platform::display::ClickAt(p.x, p.y); },
          [&] { return static_cast<int>(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) == tab; });
  }

  // The reminders of the day.
  HWND remindPane = ::GetParent(Descendant(customers, IDC_REMIND_SHOOT));
  for (const Reminder& r : kReminders) {
    HWND button = Descendant(remindPane, r.id);
    if (!button) {
      std::fprintf(stderr, "felt_bench: no button for %s\n", r.name);
      continue;
    }
    const POINT p = CentreOf(button);
    Timed(r.name, [&] { platform::display::ClickAt(p.x, p.y); });
    CloseTop("短信队列");
  }

  // The record search: a keyword, then the order dates of the default range.
  HWND strip = Descendant(customers, IDC_CLIENTDATA_TABS);
  {
    const POINT p = StripTabPoint(strip, 1);
    Timed("search-pane", [&] { platform::display::ClickAt(p.x, p.y); });
  }
  HWND searchPane = ::GetParent(Descendant(customers, IDC_LISTFIND_BY_SHOOT_DATE));
  HWND keyword = Descendant(searchPane, IDC_LISTFIND_KEYWORD);
  HWND search = Descendant(searchPane, IDOK);
  if (!ChooseInCombo(Descendant(searchPane, IDC_LISTFIND_FIELD), "先生姓名"))
    std::fprintf(stderr, "felt_bench: the search offers no 先生姓名\n");
  // A husband of the newest records: the search keeps to the default month of order dates.
  TypeInto(keyword, "张" + std::to_string(g_customers - 2));
  Timed("search-keyword", [&] { ClickNow(search); }, [&] { return ListCount(list) >= 1; });
  TypeInto(keyword, "");
  Click(Descendant(searchPane, IDC_LISTFIND_BY_ORDER_DATE));
  Timed("search-date-range", [&] { ClickNow(search); }, [&] { return ListCount(list) > 1; });
  Click(Descendant(searchPane, IDC_LISTFIND_BY_ORDER_DATE));
  {
    const POINT p = StripTabPoint(strip, 0);
    platform::display::ClickAt(p.x, p.y);
    Settle();
  }

  // A record opened by a double click and saved unchanged.
  Click(Descendant(remindPane, IDC_REMIND_RECENT));
  if (ListCount(list) > 0) {
    const POINT row = RowPoint(list, 0);
    HWND record = nullptr;
    Timed("record-open", [&] { platform::display::DoubleClickAt(row.x, row.y); },
          [&] { return (record = TopWindow("修改新客资料")) != nullptr; });
    if (record) {
      HWND ok = Descendant(record, IDOK);
      Timed("record-save", [&] { ClickNow(ok); }, [&] { return TopWindow("修改新客资料") == nullptr; });
      CloseTop("修改新客资料");
    }
  }

  // The print list of the page's rows and its preview on the file printer.
  if (ListCount(list) > 0) {
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    ClickRow(list, ListCount(list) - 1, true);
    if (WaitUntil([] { return OpenMenuWindow() != nullptr; }, 3000)) {
      Settle();
      HWND printList = nullptr;
      Timed("print-list", [] { platform::display::PressKey('P'); },
            [&] { return (printList = TopWindow("预打印的数据")) != nullptr; });
      if (printList) {
        Click(Descendant(printList, IDOK));
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = TopWindow("打印")) != nullptr; }, 10000);
        HWND printers = Descendant(dialog, lst1);
        const int index = static_cast<int>(::SendMessageA(printers, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                           reinterpret_cast<LPARAM>("打印到文件")));
        if (dialog && index >= 0) {
          Click(printers);
          Key(VK_HOME);
          for (int i = 0; i < index; ++i) Key(VK_DOWN);
          HWND ok = Descendant(dialog, IDOK);
          Timed("print-preview", [&] { ClickNow(ok); }, [] { return TopWindow("打印预览") != nullptr; });
          CloseTop("打印预览");
        } else {
          std::fprintf(stderr, "felt_bench: no file printer offered\n");
          CloseTop("打印");
        }
        CloseTop("预打印的数据");
      }
    } else {
      std::fprintf(stderr, "felt_bench: the list's menu did not open\n");
    }
  }

  // The SMS queue window from the menu.
  Timed("sms-queue", [&] { ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(ID_MENU_SMS_QUEUE, 0), 0); },
        [] { return TopWindow("短信队列") != nullptr; });
  CloseTop("短信队列");

  // The card page: its quick queries, a search, a card's points history.
  {
    const POINT p = TabPoint(tabs, 1);
    platform::display::ClickAt(p.x, p.y);
    Settle();
  }
  HWND cards = ShownPage(tabs);
  HWND cardList = Descendant(cards, IDC_KAWND_LIST, "SysListView32");
  for (const Reminder& b : kCardButtons) {
    HWND button = Descendant(cards, b.id);
    if (!button) {
      std::fprintf(stderr, "felt_bench: no button for %s\n", b.name);
      continue;
    }
    const POINT p = CentreOf(button);
    Timed(b.name, [&] { platform::display::ClickAt(p.x, p.y); });
  }
  if (ListCount(cardList) > 0) {
    ClickRow(cardList, 0);
    ClickRow(cardList, 0, true);
    if (WaitUntil([] { return OpenMenuWindow() != nullptr; }, 3000)) {
      Key(VK_DOWN);  // (C)增减积分, the second item
      Key(VK_DOWN);
      Timed("points-history", [] { platform::display::PressKey(VK_RETURN); },
            [] { return TopWindow("增减积分") != nullptr; });
      CloseTop("增减积分");
    }
  }
  if (!ChooseInCombo(Descendant(cards, IDC_KAFIND_FIELD), "先生姓名"))
    std::fprintf(stderr, "felt_bench: the card search offers no 先生姓名\n");
  // One holder's name: a shorter one matches more cards than a list shows.
  TypeInto(Descendant(cards, IDC_KAFIND_KEYWORD), "张" + std::to_string(g_customers / 5 - 1));
  HWND find = DescendantWithText(cards, "(&F)查询");
  Timed("card-search", [&] { ClickNow(find); }, [&] { return ListCount(cardList) >= 1; });
  Settle();
}

// Ends the run: open dialogs cancelled, then the frame closed with its
// confirmation answered by the hook.
void WindUp() {
  for (int round = 0; round < 50 && g_running; ++round) {
    std::vector<HWND> dialogs;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          if (::IsWindowVisible(w) && ClassOf(w) == "#32770") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    for (HWND d : dialogs) ::PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    if (dialogs.empty())
      if (HWND frame = TopWindow(GetAppTitle().GetString())) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    WaitUntil([] { return !g_running; }, 500);
  }
}

std::atomic<bool> g_windingUp{false};

int AnswerYes(HWND, const char* text, const char*, UINT type) {
  if (!g_windingUp)
    std::fprintf(stderr, "felt_bench: the program said %s\n", platform::GbkToUtf8(text ? text : "").c_str());
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

// The clock at the data's today, moving at real speed in system ticks.
class ClockRunner {
 public:
  ClockRunner() {
    SYSTEMTIME start{static_cast<WORD>(tenyears::kTodayYear), static_cast<WORD>(tenyears::kTodayMonth), 0,
                     static_cast<WORD>(tenyears::kTodayDay), 9, 30, 0, 0};
    platform::FakeClock::Enable(start);
    thread_ = std::thread([this] {
      auto last = Clock::now();
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kClockStepMs));
        const auto now = Clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        if (ms > 0) {
          platform::FakeClock::Advance(static_cast<uint64_t>(ms));
          last += std::chrono::milliseconds(ms);
        }
      }
    });
  }
  ~ClockRunner() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The child's body: the program over the installation at `root`.
int RunChild(const std::string& root, bool realDisplay) {
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  // No run reaches a real SMS gateway.
  setenv("TAMS_SMS_GATEWAY", "127.0.0.1:1", 1);
  SetProgramFolderForTesting((root + "/prog").c_str());
  platform::SetMessageBoxHook(&AnswerYes);
  std::string error;
  platform::display::DisplayOptions display;
  display.headless = !realDisplay;
  if (!platform::display::Start(display, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ClockRunner clock;
  CTAMSDlg::s_statusObserver = [](const char*) {
    std::lock_guard<std::mutex> g(g_initLock);
    if (!g_initVars)
      if (CTAMSDlg* splash = ZV_Common::Singleton<CTAMSDlg>::Instance()) g_initVars = splash->m_vars;
  };
  std::atomic<bool> scriptDone{false};
  g_running = true;
  g_launch = Clock::now();
  std::thread script([&] {
    Script();
    g_windingUp = true;
    WindUp();
    scriptDone = true;
  });
  char commandLine[] = "";
  AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  g_running = false;
  while (!scriptDone) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  script.join();
  std::fflush(stdout);
  // The run is measured; the process ends without its static destructors.
  _exit(0);
}

// ---- The parent --------------------------------------------------------------

struct Line {
  std::string action;
  double ms;
  long kb;
};

std::vector<Line> ParseLines(const std::string& text) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    char action[64] = {};
    int n = 0;
    Line l{};
    if (std::sscanf(text.substr(at, end - at).c_str(), "%63s %d %lf %ld", action, &n, &l.ms, &l.kb) == 4) {
      l.action = action;
      lines.push_back(l);
    }
    at = end + 1;
  }
  return lines;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The start's lines time the splash, which stays 3 s by design: they are
// not counted among the actions over 100 ms.
bool IsStartLine(const std::string& action) { return action.rfind("launch-", 0) == 0 || action == "splash-work"; }

int Usage() {
  std::fprintf(stderr,
               "usage: bench_felt_bench --customers=N [--cache=DIR] [--runs=K] [--display] [--screenshot=FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    // --felt-child=<customers>,<display 0|1>,<root>
    const char* arg = argv[1] + sizeof kChildSwitch - 1;
    g_customers = std::atoi(arg);
    const char* display = std::strchr(arg, ',');
    const char* root = display ? std::strchr(display + 1, ',') : nullptr;
    return root ? RunChild(root + 1, display[1] == '1') : 1;
  }
  int customers = 0, runs = 1;
  bool realDisplay = false;
  std::string screenshot;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0) customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--cache=", 0) == 0) cache = a.substr(8);
    else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
    else if (a == "--display") realDisplay = true;
    else if (a.rfind("--screenshot=", 0) == 0) screenshot = a.substr(13);
    else return Usage();
  }
  if (customers <= 0) return Usage();
  if (realDisplay && !getenv("DISPLAY")) {
    std::fprintf(stderr, "felt_bench: --display needs a display (DISPLAY is not set)\n");
    return 2;
  }
  fs::create_directories(cache);
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  const std::string database = tenyears::DatabaseOf(customers);

  std::vector<std::string> order;
  std::map<std::string, std::vector<Line>> byAction;
  for (int run = 0; run < runs; ++run) {
    if (run == 0 && !screenshot.empty()) setenv(kScreenshotVariable, fs::absolute(screenshot).c_str(), 1);
    else unsetenv(kScreenshotVariable);
    const std::string root = MakeInstallation(database);
    std::string out;
    const bool ok = benchproc::RunSelfAsChild(kChildSwitch + std::to_string(customers) + "," +
                                                  (realDisplay ? "1" : "0") + "," + root,
                                              &out);
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!ok) {
      std::fprintf(stderr, "felt_bench: run %d failed\n", run + 1);
      return 1;
    }
    for (const Line& l : ParseLines(out)) {
      if (!byAction.count(l.action)) order.push_back(l.action);
      byAction[l.action].push_back(l);
    }
  }
  int over = 0;
  for (const std::string& action : order) {
    std::vector<double> ms;
    std::vector<long> kb;
    for (const Line& l : byAction[action]) {
      ms.push_back(l.ms);
      kb.push_back(l.kb);
    }
    const double m = Median(ms);
    if (m > kOverMs && !IsStartLine(action)) ++over;
    std::printf("%s %d %.1f %ld\n", action.c_str(), customers, m, Median(kb));
  }
  std::printf("over 100 ms: %d\n", over);
  return 0;
}
