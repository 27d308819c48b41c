// The program's start-up on ten years of a studio's data (ten_years_db.h)
// at 10,000, 50,000 and 100,000 customer records: from the end of the
// splash's minimum display time to the main window shown and idle, its
// customer page filled with the newest records and the reminders counted.
//
//   build/rel/bench/bench_startup_bench --benchmark_counters_tabular=true
//
// Each size starts five times; the median is the figure
// (--benchmark_report_aggregates_only=true shows only the aggregates).
//
// Every start is cold: a process of its own (this program started again
// with --startup-child=<rows>,<folder>), on a program folder made for it
// in a temporary directory as an installation has it (the files the build
// puts beside the program, and the ten-years database as data/db.mdb),
// with its configuration and data folders beside it. The child runs the
// program as its executable does and as the end-to-end suite drives it
// (the class library's entry on this thread, the invisible screen, the real
// clock), and a script on a second thread watches it through its windows
// only, presses Enter at the login as soon as it takes input, and notes
// when each stage shows:
//
//   splash shown ........ the splash's timer starts; its minimum ends 3 s on
//   thread done ......... the initialisation thread's last act (its data
//                         work behind the splash: open, version check,
//                         settings, lookup lists, today's reminders)
//   splash gone ......... the splash's timer ended it
//   login shown, ready .. the skin loaded, the login created and idle
//   frame shown ......... Enter to the main window shown (the login's check,
//                         the frame, its panel and seven pages)
//   filled .............. the customer page's newest records in its list
//                         (the page loads them 500 ms after it is made,
//                         while the other pages are being made)
//   idle ................ every window thread waits with nothing to do
//
// The time reported is idle minus the end of the splash's minimum (its
// 30th tick, see MinimumEnd); the script presses Enter the moment the
// login is ready, so the user's share in it is nil. The counters split it:
// over_min (the splash up after its minimum, waiting for the thread),
// login (splash gone to login ready), frame, fill and idle as above.
// Besides: thread_done (the thread's end from 3 s after the splash showed;
// negative when it was done before), ticks_late (how far the 30th tick
// fell after 3 s; not counted) and rss (the child's peak, MB).
//
// Where the time goes: run one child under perf with the monotonic clock
// (perf record -k mono --call-graph dwarf <this program>
// --startup-child=50,<folder>, the folder made as Installation makes it);
// besides the stages it prints when the splash showed on that clock, and
// perf script --time <from>,<to> gives the samples of the stretch measured.
//
// TENYEARS_DIR=<folder> keeps the databases there (tenyears-<n>.mdb, shared
// with bench_ten_years_bench) and reuses them; without it they are written
// into TMPDIR and removed at exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/db_file.h"
#include "app/list_loaders.h"
#include "app/program_paths.h"
#include "app/res/records_ids.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "bench/bench_process.h"
#include "bench/bench_windows.h"
#include "bench/ten_years_db.h"
#include "platform/afx/afx_app.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace {

namespace fs = std::filesystem;
using benchwin::TextOf;
using benchwin::TopWindow;
using Clock = std::chrono::steady_clock;

// The splash shows for at least 30 ticks of its 100 ms timer.
constexpr double kSplashTickMs = 100;
constexpr double kSplashMinimumMs = 30 * kSplashTickMs;
// How long the script waits for any stage before it gives the run up.
constexpr int kStageTimeoutMs = 120000;
constexpr char kChildSwitch[] = "--startup-child=";

// A program folder as an installation has it, with `database` as its
// data/db.mdb, and the user's folders beside it; removed when it goes.
class Installation {
 public:
  explicit Installation(const std::string& database) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tams-startup-XXXXXX";
    root_ = mkdtemp(tmpl.data());
    const std::string prog = root_ + "/prog";
    fs::create_directories(prog + "/data");
    const fs::path bin = TAMS_BIN_DIR;
    fs::copy_file(bin / kDbTemplateFile, prog + "/" + kDbTemplateFile);
    for (const char* sub : {"P_FMT", "skins", "help"})
      if (fs::exists(bin / sub)) fs::copy(bin / sub, prog + "/" + sub, fs::copy_options::recursive);
    fs::copy_file(database, prog + "/data/db.mdb");
    for (const char* sub : {"config", "share", "runtime", "print"}) fs::create_directories(root_ + "/" + sub);
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

// ---- the child: one start, watched through the windows ---------------------

// The stages of one start in milliseconds from the splash shown, in the
// order the child prints them.
struct Stages {
  double threadDone, splashGone, loginShown, loginReady, frameShown, filled, idle;
  double rssMb;
  int rows;
  double shownAt;  // seconds of the monotonic clock
};

double Since(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

HWND Descendant(HWND root, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  if (root)
    ::EnumChildWindows(
        root,
        [](HWND w, LPARAM lp) -> BOOL {
          auto* s = reinterpret_cast<Search*>(lp);
          if (::GetDlgCtrlID(w) != s->id) return TRUE;
          s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::atomic<bool> g_running{false};
std::atomic<bool> g_windingUp{false};

// Polls `condition` every half millisecond; false when the time is up or
// the program has ended.
template <class F>
bool Until(F condition) {
  const auto until = Clock::now() + std::chrono::milliseconds(kStageTimeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// Until the program's window threads have handled everything and wait.
bool UntilIdle() {
  return Until([] { return ::WaitForInputIdle(::GetCurrentProcess(), 50) == 0; });
}

// The initialisation thread's shared state, taken by its first status text
// (the splash lives while the thread runs).
std::mutex g_varsLock;
std::shared_ptr<ThreadVariables> g_vars;

bool ThreadFinished() {
  std::lock_guard<std::mutex> g(g_varsLock);
  return g_vars && g_vars->isFinished();
}

// Watches one start; false (with the stage named on stderr) when a stage
// never came.
bool Watch(int expectedRows, Stages* s) {
  auto fail = [](const char* stage) {
    std::fprintf(stderr, "startup_bench: no %s\n", stage);
    return false;
  };
  if (!Until([] { return TopWindow("TAMS") != nullptr; })) return fail("splash");
  const auto shown = Clock::now();
  s->shownAt = std::chrono::duration<double>(shown.time_since_epoch()).count();
  if (!Until(ThreadFinished)) return fail("end of the initialisation thread");
  s->threadDone = Since(shown);
  if (!Until([] { return TopWindow("TAMS") == nullptr; })) return fail("end of the splash");
  s->splashGone = Since(shown);
  HWND login = nullptr;
  if (!Until([&] { return (login = TopWindow("登陆管理")) != nullptr; })) return fail("login");
  s->loginShown = Since(shown);
  if (!UntilIdle()) return fail("idle login");
  s->loginReady = Since(shown);
  platform::display::PressKey(VK_RETURN);
  const std::string title = GetAppTitle().GetString();
  HWND frame = nullptr;
  if (!Until([&] { return (frame = TopWindow(title.c_str())) != nullptr; })) return fail("main window");
  s->frameShown = Since(shown);
  HWND list = nullptr;
  if (!Until([&] {
        if (!list) list = Descendant(frame, IDC_CLIENTDATA_LIST);
        return list && ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) >= expectedRows;
      }))
    return fail("customer list filled");
  s->filled = Since(shown);
  if (!UntilIdle()) return fail("idle main window");
  s->idle = Since(shown);
  s->rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  s->rssMb = benchproc::OwnPeakRssMb();
  // The reminders were counted on the page's first layout.
  if (TextOf(Descendant(frame, IDC_REMIND_SHOOT)).find_first_of("0123456789") == std::string::npos)
    return fail("reminder count");
  return true;
}

// Ends the run: the frame closed, its confirmation answered by the hook.
void WindUp() {
  g_windingUp = true;
  for (int round = 0; round < 50 && g_running; ++round) {
    if (HWND frame = TopWindow(GetAppTitle().GetString())) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    else if (HWND login = TopWindow("登陆管理")) ::PostMessageA(login, WM_COMMAND, IDCANCEL, 0);
    Until([] { return !g_running; });
  }
}

// Answers every message box affirmatively; a box before the main window
// is idle is a start that went wrong, and is said on stderr.
int AnswerYes(HWND, const char* text, const char*, UINT type) {
  if (!g_windingUp)
    std::fprintf(stderr, "startup_bench: the program said %s\n", platform::GbkToUtf8(text ? text : "").c_str());
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

// The child's body: the program over the installation at `root`; prints
// the stages on one line.
int RunChild(const std::string& root, int expectedRows) {
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  // No start reaches a real SMS gateway.
  setenv("TAMS_SMS_GATEWAY", "127.0.0.1:1", 0);
  SetProgramFolderForTesting((root + "/prog").c_str());
  platform::SetMessageBoxHook(&AnswerYes);
  std::string error;
  platform::display::DisplayOptions display;
  display.headless = true;
  if (!platform::display::Start(display, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  CTAMSDlg::s_statusObserver = [](const char*) {
    std::lock_guard<std::mutex> g(g_varsLock);
    if (!g_vars)
      if (CTAMSDlg* splash = ZV_Common::Singleton<CTAMSDlg>::Instance()) g_vars = splash->m_vars;
  };
  Stages s{};
  bool watched = false;
  std::atomic<bool> scriptDone{false};
  g_running = true;
  std::thread script([&] {
    watched = Watch(expectedRows, &s);
    WindUp();
    scriptDone = true;
  });
  char commandLine[] = "";
  AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  g_running = false;
  // The script may be asking a window of this thread something right now:
  // its question is answered until the script ends.
  while (!scriptDone) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  script.join();
  if (!watched) return 1;
  std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.1f %d\n", s.threadDone, s.splashGone, s.loginShown,
              s.loginReady, s.frameShown, s.filled, s.idle, s.rssMb, s.rows);
  // For a profile of the start (perf record -k mono): when the splash showed.
  std::printf("splash shown at %.6f s of the monotonic clock\n", s.shownAt);
  std::fflush(stdout);
  // The run is measured; the process ends without its static destructors.
  _exit(0);
}

// ---- the parent: one child per start ----------------------------------------

bool StartInChild(const std::string& root, int expectedRows, Stages* s) {
  // One switch, which the program's own parser passes over: a word of its
  // own would be taken for a document to open.
  std::string text;
  if (!benchproc::RunSelfAsChild(kChildSwitch + std::to_string(expectedRows) + "," + root, &text)) return false;
  return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %d", &s->threadDone, &s->splashGone,
                     &s->loginShown, &s->loginReady, &s->frameShown, &s->filled, &s->idle, &s->rssMb,
                     &s->rows) == 9;
}

// When the splash's minimum ended. Its timer's ticks come a little late
// each (each is due a tick after the last was handled), so the 30th tick
// falls somewhat after 3 s; the splash closes on the first tick that finds
// the minimum over and the thread done. A thread done a tick or more
// before the close left the close to the minimum, which ended there; else
// the minimum is taken to have ended at 3 s, and the wait for the thread
// counts.
double MinimumEnd(const Stages& s) {
  if (s.splashGone - s.threadDone > kSplashTickMs) return s.splashGone;
  return std::min(s.splashGone, kSplashMinimumMs);
}

void BM_StartUp(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const std::string database = tenyears::DatabaseOf(customers);
  const int expectedRows = std::min(customers, kPageReloadRows);
  Stages s{};
  for (auto _ : state) {
    state.PauseTiming();
    Installation installation(database);
    state.ResumeTiming();
    if (!StartInChild(installation.Root(), expectedRows, &s)) {
      state.SkipWithError("the start did not reach an idle main window");
      return;
    }
    state.SetIterationTime((s.idle - MinimumEnd(s)) / 1000.0);
  }
  state.counters["thread_done"] = s.threadDone - kSplashMinimumMs;
  state.counters["ticks_late"] = MinimumEnd(s) - kSplashMinimumMs;
  state.counters["over_min"] = s.splashGone - MinimumEnd(s);
  state.counters["login"] = s.loginReady - s.splashGone;
  state.counters["frame"] = s.frameShown - s.loginReady;
  state.counters["fill"] = s.filled - s.frameShown;
  state.counters["idle"] = s.idle - s.filled;
  state.counters["rss_mb"] = s.rssMb;
  state.counters["rows"] = s.rows;
}

}  // namespace

// One start per repetition; the median of the repetitions is the figure.
BENCHMARK(BM_StartUp)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    const char* rows = argv[1] + sizeof kChildSwitch - 1;
    const char* root = std::strchr(rows, ',');
    return root ? RunChild(root + 1, std::atoi(rows)) : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
