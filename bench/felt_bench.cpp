// What the user waits for: the program started as its executable starts it
// on ten years of a studio's data (ten_years_db.h) ending on the machine's
// today, every page action given as a user gives it, and for each the time
// from the input to the screen settled with its frame shown, with the
// process's resident memory then and the UI thread's longest step.
//
//   build/rel/bench/bench_felt_bench --customers=100000
//       [--cache=DIR]   where the ten-years databases are kept and reused
//                       (tenyears-<n>-<day>-desk.mdb); default
//                       <TMPDIR>/tams-tenyears, which is left in place for
//                       the next run
//       [--folders=DIR] where each run's program folder is made (default:
//                       the cache's folder); on a disk, as an installation
//                       lies: the program's commits wait for the disk's
//                       syncs, which a folder in memory (tmpfs) hides, and
//                       the benchmark warns of one
//       [--runs=K]      K starts, each action's median reported (default 1)
//       [--earlier]     the database as the versions before the current
//                       file format wrote it (earlier_format_db.h), so
//                       that each start is the first after the format
//                       changed: it converts the file
//       [--display]     through SDL's real display (DISPLAY must be set,
//                       e.g. under xvfb-run), its display thread watched;
//                       otherwise the invisible screen with a composer of
//                       the benchmark's own doing the display thread's work
//       [--screenshot=FILE.png]  the screen once the main window settled
//                       after the login (of the first run), to compare how
//                       the pages look before and after a change
//       [--login-only]  each run ends once the main window settled after
//                       the login (and its screenshot was taken)
//
// Under callgrind, a child counts from the login's Enter until the main
// window settled: run it alone (`--felt-child=<customers>,0,<launch ns>,
// <program folder's parent>`; valgrind cannot start /proc/self/exe) with
// --instr-atstart=no --separate-threads=yes, and the UI thread's file is
// the login's profile.
//
// Prints one line per action, `<action> <customers> <settled ms> <resident
// kB> <longest step ms> <UI processor ms>` (the step: the UI thread's work
// from one look for a message to the next, the longest from the input to
// the screen settled; the processor time: the UI thread's on a processor
// from the input to the screen settled, which a busy machine stretches far
// less than the times; on the start's lines, both since the process began:
// the longest step before the line, the first step counted from the UI
// thread's first call into the window layer to its first look),
// with `refused` in place of the time when the action ended in a message
// box and without its effect (every run's worst is reported: one refusal
// makes the action refused); then the UI thread's stalls (steps of
// 50 ms or more) of every run, `stall <ms> <action>` (the action given last
// when the stall ended: `launch` before the login, `idle` after the last
// action, `wind-up` while the run closes the program), followed by ` send`
// where the step was the SMS queue's send cycle's, and ` cpu <ms>`, the
// step's processor time (taken at the watch's looks, a millisecond apart,
// so within about a millisecond); then `over 100 ms:
// <count>`, `refused: <count>` and `stalls over 100 ms: <count>` (the
// wind-up's not counted: the program's end is no wait of the desk's).
//
// The start comes first, timed from the benchmark's spawning of the
// program's process: launch-splash (the splash's first picture on the
// screen), splash-work (the initialisation thread's work, from the splash
// shown to its end; the splash stays 3 s at the least) and launch-login
// (the login faded in and settled), not counted among those over 100 ms;
// then login (Enter to the main window settled) and the pages. Each action
// checks its effect (a tab shows its page, a quick query lists as many
// rows as its button counts, a window opens); one whose effect did not show
// is said on stderr, as is every message box with its text, a box that
// came between actions (answered there), and a step that could not be
// taken.
//
// Message boxes show as windows and are answered by a key (Y where the box
// asks yes or no, Enter otherwise): an action's box counts in its time, from
// its input to the box settled and from the key to the screen settled
// again; the benchmark's own wait before the key does not.
//
// Every run is a process of its own (this program again with
// --felt-child=...) on a program folder made for it in --folders as an
// installation has it, with the database copied in as data/db.mdb; the
// folder is removed when the run ends. The program runs on the child's main
// thread through the class library's entry on the real clock; a script on
// a second thread waits for the screen to settle (felt_watch.h), puts the
// pointer where the input goes and waits again (a hover's effects are not
// the click's), then gives one input through the screen and times it.
// After the last action the run stays on the main window until 20 s after
// the login, so that the SMS queue's first send tick falls inside it.
//
// The SMS gateway is a stub in the run's process (on 127.0.0.1, answering
// as the gateway does, with a balance that covers every send), so the
// queue's sends go through and their results are stored as at a studio.
// The send cycle's steps (its timer's tick, the batch's pages and parts,
// the results stored a part at a time, the follow-up of each job its
// writer stored) are told from the rest by the message that started them.
// Its lines come last, their time the longest such step and their
// processor time the most one such step took on a processor (stderr tells
// the length of all of them and their processor time):
// `send-tick`, once every waiting message went (the waiting
// count reads 0 and the stub answered every request), over the steps since
// the login; then `resend`, an action as above: the failed list chosen
// whole in the queue window and resent from its menu, the question
// answered; then `resend-send`, once the resent messages went, over the
// send cycle's steps since the resend.
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/vfs.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/db_file.h"
#include "app/frame/main_panel.h"
#include "app/program_paths.h"
#include "app/res/cards_ids.h"
#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "bench/bench_process.h"
#include "bench/bench_installation.h"
#include "bench/bench_temp.h"
#include "bench/bench_windows.h"
#include "bench/earlier_format_db.h"
#include "bench/felt_watch.h"
#include "bench/ten_years_db.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_queue_window.h"
#include "platform/afx/afx_app.h"
#include "platform/afx/afx_commdlg.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/user/display_port.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace {

namespace fs = std::filesystem;
using benchwin::CentreOf;
using benchwin::ClassOf;
using benchwin::ListCount;
using benchwin::OpenMenuWindow;
using benchwin::TextOf;
using benchwin::TopWindow;
using felt::Clock;
using felt::MsSince;

constexpr char kChildSwitch[] = "--felt-child=";
// Tells the child where to write the screenshot after the login.
constexpr char kScreenshotVariable[] = "TAMS_FELT_SCREENSHOT";
// Tells the child to end its run after the login.
constexpr char kLoginOnlyVariable[] = "TAMS_FELT_LOGIN_ONLY";
constexpr double kOverMs = 100;
// How long an action's effect is waited for after the screen settled.
constexpr int kEffectWaitMs = 10000;
constexpr int kLoginWaitMs = 120000;
// How long the run stays on the main window after the login at the least:
// past the SMS queue's first send tick.
constexpr int kStayAfterLoginMs = 20000;
// How long a send cycle is waited for: the queue's next tick and the
// sending of tens of thousands of rows.
constexpr int kSendWaitMs = 180000;
// The balance of the program's gateway account: it covers every send of
// the run.
constexpr int kGatewayBalance = 1000000;
// What a desk types: a common surname into the customer search (tens to
// hundreds of the default month's records), a less common one into the
// card search (hundreds of cards).
constexpr char kCustomerSurname[] = "王";
constexpr char kCardSurname[] = "韩";
// The printed time of an action that ended in a refusal.
constexpr char kRefused[] = "refused";

// ---- The installation ------------------------------------------------------

// A program folder as an installation has it, made in `parent`, `database`
// as its data/db.mdb, and the user's folders beside it; removed at exit.
std::string MakeInstallation(const std::string& parent, const std::string& database) {
  return benchinstall::MakeInstallation(parent, "tams-felt", TAMS_BIN_DIR, database);
}

// Whether a folder lies in memory (tmpfs, ramfs), where no write waits
// for a disk.
bool InMemory(const std::string& folder) {
  struct statfs fsInfo {};
  if (::statfs(folder.c_str(), &fsInfo) != 0) return false;
  constexpr long kTmpfs = 0x01021994, kRamfs = 0x858458f6;
  return static_cast<long>(fsInfo.f_type) == kTmpfs || static_cast<long>(fsInfo.f_type) == kRamfs;
}

// The machine's today, the last day of the run's data.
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

// ---- Reading the windows ---------------------------------------------------

// The first number in a text (a button's count), or -1.
int NumberIn(const std::string& text) {
  const size_t at = text.find_first_of("0123456789");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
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

// A top-level window shown and, where it fades in, faded in whole.
bool FadedIn(HWND w) {
  if (!w || !::IsWindowVisible(w)) return false;
  if (!(::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED)) return true;
  BYTE alpha = 0;
  DWORD flags = 0;
  return ::GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) && (!(flags & LWA_ALPHA) || alpha == 255);
}

// A visible window with something to show: a layered one once it was
// given a picture or its attributes.
bool HasPicture(HWND hwnd) {
  using namespace platform::user;
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  return w && (w->style & WS_VISIBLE) && (!(w->exStyle & WS_EX_LAYERED) || w->layeredBits || w->layeredAttrs);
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

// ---- Message boxes -------------------------------------------------------------

// The boxes the program showed, as the platform's watcher saw them before
// they showed (on the program's thread), until answered.
struct ShownBox {
  std::string text;
  std::string caption;
  UINT type;
};
std::mutex g_boxLock;
std::deque<ShownBox> g_boxes;

void NoteBox(HWND, const char* text, const char* caption, UINT type) {
  std::lock_guard<std::mutex> g(g_boxLock);
  g_boxes.push_back(ShownBox{text ? text : "", caption ? caption : "", type});
}

// A message box on the screen (its caption and its text as the watcher saw
// them), or null; `box` gets what it says.
HWND OpenBox(ShownBox* box) {
  std::deque<ShownBox> boxes;
  {
    std::lock_guard<std::mutex> g(g_boxLock);
    boxes = g_boxes;
  }
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    HWND found = nullptr;
    struct Search {
      const ShownBox* box;
      HWND* found;
    } search{&*it, &found};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          auto* s = reinterpret_cast<Search*>(lp);
          if (!::IsWindowVisible(w) || ClassOf(w) != "#32770" || TextOf(w) != s->box->caption) return TRUE;
          if (!DescendantWithText(w, s->box->text.c_str())) return TRUE;
          *s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (found) {
      if (box) *box = *it;
      return found;
    }
  }
  return nullptr;
}

// Forgets a box once answered.
void ForgetBox(const ShownBox& box) {
  std::lock_guard<std::mutex> g(g_boxLock);
  for (auto it = g_boxes.begin(); it != g_boxes.end(); ++it)
    if (it->text == box.text && it->caption == box.caption) {
      g_boxes.erase(it);
      return;
    }
}

// The key that answers a box as the benchmark does: yes where it asks,
// else its default button.
UINT AnswerKey(const ShownBox& box) {
  switch (box.type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return 'Y';
    default:
      return VK_RETURN;
  }
}

// ---- Settling ----------------------------------------------------------------

std::atomic<bool> g_running{false};
felt::StallWatch* g_stalls = nullptr;
std::atomic<bool> g_windingUp{false};
int g_customers = 0;
SmsGatewayStub* g_gateway = nullptr;

// The UI thread's longest step since the last action was given, in ms.
unsigned long long LongestStep() { return g_stalls ? g_stalls->LongestSinceAction() : 0; }

// The time the UI thread (the process's first) has been on a processor, in
// ms.
double UiProcessorMs() {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", static_cast<int>(getpid()));
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  unsigned long long ns = 0;
  if (std::fscanf(f, "%llu", &ns) != 1) ns = 0;
  std::fclose(f);
  return static_cast<double>(ns) / 1e6;
}

double WaitSettled(felt::ThreadWatch& watch, Clock::time_point start, double from = 0) {
  return felt::WaitSettled(watch, start, g_running, from);
}

const char* LastAction() { return g_stalls ? g_stalls->Action() : "launch"; }

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SayBox(const ShownBox& box, const char* how) {
  if (g_windingUp) return;
  std::fprintf(stderr, "felt_bench: %s: %s \"%s\"\n", LastAction(), how, platform::GbkToUtf8(box.text).c_str());
}

// Answers an open box by its key; a box that does not have the focus is
// clicked on its caption first, as the user would have to.
void AnswerBox(HWND w, const ShownBox& box) {
  if (::GetForegroundWindow() != w) {
    SayBox(box, "a message box without the focus said");
    RECT rc{};
    ::GetWindowRect(w, &rc);
    const int x = (rc.left + rc.right) / 2, y = rc.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2;
    platform::display::InjectMouseMove(x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, x, y);
    WaitUntil([&] { return ::GetForegroundWindow() == w || !::IsWindow(w); }, 2000);
  }
  platform::display::PressKey(AnswerKey(box));
  ForgetBox(box);
}

// Waits until the screen is quiet (nothing timed); a box that came
// meanwhile, which no timed input asked for, is said and answered.
void Settle() {
  for (int round = 0; round < 20 && g_running; ++round) {
    felt::ThreadWatch watch;
    WaitSettled(watch, Clock::now());
    ShownBox box;
    HWND w = OpenBox(&box);
    if (!w) return;
    SayBox(box, "a message box between actions said");
    AnswerBox(w, box);
    WaitUntil([&] { return !::IsWindow(w) || !::IsWindowVisible(w); }, 5000);
  }
}

// The time of one action, or -1 when it did not settle; `refused` when it
// ended in a box and without its effect.
struct Outcome {
  double ms = -1;
  bool refused = false;
};

// One timed action: the screen settled first, then `input`, then the wait
// for the screen to settle again; each box it shows is answered by its key
// (the wait before the key not counted); `effect` says whether what the
// action does showed. An effect that shows only after a quiet moment (work
// of another thread, the database opened at the login) is waited for, up
// to `effectWaitMs`, and the screen's settling after it counts. Prints the
// action's line.
Outcome Timed(const char* name, const std::function<void()>& input, const std::function<bool()>& effect,
              int effectWaitMs = kEffectWaitMs) {
  Outcome out;
  if (!g_running) return out;
  Settle();
  if (g_stalls) g_stalls->SetAction(name);
  felt::ThreadWatch watch;
  const double processorBefore = UiProcessorMs();
  const auto start = Clock::now();
  input();
  double ms = WaitSettled(watch, start);
  double waited = 0;  // the benchmark's own time before it answered boxes
  bool boxed = false;
  for (int round = 0; ms >= 0 && round < 10; ++round) {
    ShownBox box;
    HWND w = OpenBox(&box);
    if (!w) break;
    boxed = true;
    SayBox(box, "the program said");
    const double keyAt = MsSince(start);
    waited += keyAt - ms;
    AnswerBox(w, box);
    ms = WaitSettled(watch, start, keyAt);
  }
  if (ms >= 0 && !effect() && WaitUntil(effect, effectWaitMs)) ms = WaitSettled(watch, start, MsSince(start));
  const long kb = ResidentKb();
  const double processor = UiProcessorMs() - processorBefore;
  const bool shown = effect();
  out.refused = boxed && !shown;
  out.ms = ms < 0 ? ms : ms - waited;
  if (ms < 0) std::fprintf(stderr, "felt_bench: %s did not settle\n", name);
  if (!shown && !out.refused) std::fprintf(stderr, "felt_bench: %s did not show its effect\n", name);
  if (out.refused)
    std::printf("%s %d %s %ld %llu %.1f\n", name, g_customers, kRefused, kb, LongestStep(), processor);
  else
    std::printf("%s %d %.1f %ld %llu %.1f\n", name, g_customers, out.ms, kb, LongestStep(), processor);
  std::fflush(stdout);
  return out;
}

// Input as a user gives it. The pointer goes where a click goes first and
// the screen settles (what the hover does is not the click's); the
// untimed forms settle afterwards.
void PointAt(POINT p) {
  platform::display::MoveMouseTo(p.x, p.y);
  Settle();
}
void PressAt(POINT p, bool right = false) {
  const auto button = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
  platform::display::InjectMouseButton(button, true, p.x, p.y);
  platform::display::InjectMouseButton(button, false, p.x, p.y);
}
void ClickAt(POINT p, bool right = false) {
  PointAt(p);
  PressAt(p, right);
  Settle();
}
void Click(HWND hwnd, bool right = false) {
  if (hwnd) ClickAt(CentreOf(hwnd), right);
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

// A timed click: the pointer put there untimed, the press and release timed.
Outcome TimedClick(const char* name, POINT p, const std::function<bool()>& effect, bool right = false) {
  PointAt(p);
  return Timed(name, [&] { PressAt(p, right); }, effect);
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

void ClickRow(HWND list, int row, bool right = false) { ClickAt(RowPoint(list, row), right); }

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
  Settle();
}

const char* const kTabNames[] = {"tab-customers", "tab-cards",   "tab-calls",  "tab-prospects",
                                 "tab-staff",     "tab-results", "tab-sources"};

// A quick-query button and how its effect shows.
enum class Lists { Counted, Recent, QueueSending, QueueFailed };
struct QuickQuery {
  const char* name;
  int id;
  Lists lists;
};
const QuickQuery kReminders[] = {
    {"remind-shoot", IDC_REMIND_SHOOT, Lists::Counted},
    {"remind-proof", IDC_REMIND_PROOF, Lists::Counted},
    {"remind-layout", IDC_REMIND_LAYOUT, Lists::Counted},
    {"remind-pickup", IDC_REMIND_PICKUP, Lists::Counted},
    {"remind-bridal", IDC_REMIND_BRIDAL, Lists::Counted},
    {"remind-birthday", IDC_REMIND_BIRTHDAY, Lists::Counted},
    {"remind-baby-birthday", IDC_REMIND_BABY_BIRTHDAY, Lists::Counted},
    {"remind-anniversary", IDC_REMIND_ANNIVERSARY, Lists::Counted},
    {"remind-recent", IDC_REMIND_RECENT, Lists::Recent},
    {"remind-sms-waiting", IDC_REMIND_SMS_WAITING, Lists::QueueSending},
    {"remind-sms-failed", IDC_REMIND_SMS_FAILED, Lists::QueueFailed},
};
const QuickQuery kCardButtons[] = {
    {"card-recent", IDC_KAFIND_RECENT, Lists::Recent},
    {"card-upgrade", IDC_KAFIND_UPGRADE, Lists::Counted},
    {"card-redeem", IDC_KAFIND_REDEEM, Lists::Counted},
    {"card-reshoot", IDC_KAFIND_RESHOOT, Lists::Counted},
};

constexpr char kQueueCaption[] = "短信队列";

// The SMS queue window shows the tab of that list with as many rows as the
// button counts.
bool QueueShows(int tabIndex, int listId, HWND button) {
  HWND queue = TopWindow(kQueueCaption);
  if (!queue) return false;
  HWND tabs = Descendant(queue, IDC_SMSQUEUE_TABS);
  HWND list = Descendant(queue, listId);
  return tabs && static_cast<int>(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) == tabIndex && ::IsWindowVisible(list) &&
         ListCount(list) == NumberIn(TextOf(button));
}

// What a quick query's click shows: as many rows as its button counts
// (read when checked: the SMS queue's counts move as it sends), the
// newest rows, or the SMS queue on the tab of its count.
std::function<bool()> QueryEffect(const QuickQuery& q, HWND button, HWND list) {
  switch (q.lists) {
    case Lists::Counted:
      return [=] { return ListCount(list) == NumberIn(TextOf(button)); };
    case Lists::Recent:
      return [=] { return ListCount(list) > 0; };
    case Lists::QueueSending:
      return [=] { return QueueShows(0, IDC_SMSQUEUE_SENDING, button); };
    case Lists::QueueFailed:
      return [=] { return QueueShows(1, IDC_SMSQUEUE_FAILED, button); };
  }
  return [] { return false; };
}

void RunQuickQueries(const QuickQuery* queries, size_t count, HWND pane, HWND list) {
  for (size_t i = 0; i < count; ++i) {
    const QuickQuery& q = queries[i];
    HWND button = Descendant(pane, q.id);
    if (!button) {
      std::fprintf(stderr, "felt_bench: no button for %s\n", q.name);
      continue;
    }
    TimedClick(q.name, CentreOf(button), QueryEffect(q, button, list));
    CloseTop(kQueueCaption);
  }
}

// When the program was started: the benchmark's spawning of its process.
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
  std::printf("%s %d %.1f %ld %llu %.1f\n", name, g_customers, ms, ResidentKb(), LongestStep(), UiProcessorMs());
  std::fflush(stdout);
}

// The main window: the program's title on a window that is no dialog.
HWND MainFrame(const std::string& title) {
  HWND w = TopWindow(title.c_str());
  return w && ClassOf(w) != "#32770" ? w : nullptr;
}

// The start: the splash shown, the work behind it (from the splash shown
// to the initialisation thread's end, to compare with the splash's 3 s),
// and the login faded in and settled, from the launch. `launchWatch` was
// made before any window: every timer of the start is the start's.
bool TimeLaunch(felt::ThreadWatch& launchWatch) {
  HWND splash = nullptr;
  if (!WaitUntil([&] { return (splash = TopWindow("TAMS")) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "felt_bench: no splash\n");
    return false;
  }
  // On the screen: its first picture (it fades in) in a frame shown. The
  // fade and the status texts change it on end, so the screen seldom owes
  // nothing: the next frame shown is taken.
  WaitUntil([&] { return HasPicture(splash) || !::IsWindow(splash); }, kLoginWaitMs);
  const uint64_t framesBefore = felt::ReadFrames().shown;
  WaitUntil([&] { return felt::ReadFrames().shown > framesBefore; }, kLoginWaitMs);
  const double shown = MsSince(g_launch);
  PrintLine("launch-splash", shown);
  if (WaitUntil(InitThreadFinished, kLoginWaitMs)) PrintLine("splash-work", MsSince(g_launch) - shown);
  HWND login = nullptr;
  if (!WaitUntil([&] { return FadedIn(login = TopWindow("登陆管理")); }, kLoginWaitMs)) {
    std::fprintf(stderr, "felt_bench: no login\n");
    return false;
  }
  const double settled = WaitSettled(launchWatch, g_launch, MsSince(g_launch));
  PrintLine("launch-login", settled);
  return true;
}

void CustomerSearches(HWND customers, HWND list) {
  HWND strip = Descendant(customers, IDC_CLIENTDATA_TABS);
  HWND searchPane = ::GetParent(Descendant(customers, IDC_LISTFIND_KEYWORD));
  TimedClick("search-pane", StripTabPoint(strip, 1), [&] { return ::IsWindowVisible(searchPane) != FALSE; });
  HWND keyword = Descendant(searchPane, IDC_LISTFIND_KEYWORD);
  HWND search = Descendant(searchPane, IDOK);
  if (!ChooseInCombo(Descendant(searchPane, IDC_LISTFIND_FIELD), "先生姓名"))
    std::fprintf(stderr, "felt_bench: the customer search offers no %s\n", platform::GbkToUtf8("先生姓名").c_str());
  // A surname, as the desk types it: the search keeps to the default month
  // of order dates.
  TypeInto(keyword, kCustomerSurname);
  TimedClick("search-keyword", CentreOf(search), [&] { return ListCount(list) >= 1; });
  std::fprintf(stderr, "felt_bench: search-keyword listed %d rows\n", ListCount(list));
  TypeInto(keyword, "");
  Click(Descendant(searchPane, IDC_LISTFIND_BY_ORDER_DATE));
  TimedClick("search-date-range", CentreOf(search), [&] { return ListCount(list) > 1; });
  std::fprintf(stderr, "felt_bench: search-date-range listed %d rows\n", ListCount(list));
  ClickAt(StripTabPoint(strip, 0));
}

void RecordOpenAndSave(HWND remindPane, HWND list) {
  Click(Descendant(remindPane, IDC_REMIND_RECENT));
  if (ListCount(list) <= 0) {
    std::fprintf(stderr, "felt_bench: record-open: the customer list is empty\n");
    return;
  }
  const POINT row = RowPoint(list, 0);
  PointAt(row);
  HWND record = nullptr;
  Timed("record-open",
        [&] {
          PressAt(row);
          PressAt(row);
        },
        [&] { return (record = TopWindow("修改新客资料")) != nullptr; });
  if (!record) return;
  HWND ok = Descendant(record, IDOK);
  TimedClick("record-save", CentreOf(ok), [&] { return TopWindow("修改新客资料") == nullptr; });
  CloseTop("修改新客资料");
}

// Every row of a list chosen (the first clicked, then Shift+End) and its
// menu opened by a right click on the last; false when no menu opened.
bool MenuOfWholeList(HWND list) {
  ClickRow(list, 0);
  Key(VK_END, platform::display::kModShift);
  ClickRow(list, ListCount(list) - 1, true);
  return WaitUntil([] { return OpenMenuWindow() != nullptr; }, 3000);
}

// The print list of the page's rows and its preview on the file printer.
void PrintListAndPreview(HWND list) {
  if (ListCount(list) <= 0) {
    std::fprintf(stderr, "felt_bench: print-list: the customer list is empty\n");
    return;
  }
  if (!MenuOfWholeList(list)) {
    std::fprintf(stderr, "felt_bench: the list's menu did not open\n");
    return;
  }
  Settle();
  HWND printList = nullptr;
  Timed("print-list", [] { platform::display::PressKey('P'); },
        [&] { return (printList = TopWindow("预打印的数据")) != nullptr; });
  if (!printList) return;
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
    TimedClick("print-preview", CentreOf(Descendant(dialog, IDOK)), [] { return TopWindow("打印预览") != nullptr; });
    CloseTop("打印预览");
  } else {
    std::fprintf(stderr, "felt_bench: no file printer offered\n");
    CloseTop("打印");
  }
  CloseTop("预打印的数据");
}

// The card page: its quick queries, a card's points history, a search.
void CardPage(HWND tabs) {
  ClickAt(TabPoint(tabs, 1));
  HWND cards = ShownPage(tabs);
  HWND cardList = Descendant(cards, IDC_KAWND_LIST, "SysListView32");
  RunQuickQueries(kCardButtons, std::size(kCardButtons), cards, cardList);
  // The newest cards again: a quick query may have left the list empty.
  Click(Descendant(cards, IDC_KAFIND_RECENT));
  if (ListCount(cardList) > 0) {
    ClickRow(cardList, 0);
    ClickRow(cardList, 0, true);
    if (WaitUntil([] { return OpenMenuWindow() != nullptr; }, 3000)) {
      Key(VK_DOWN);  // (C)增减积分, the second item
      Key(VK_DOWN);
      Timed("points-history", [] { platform::display::PressKey(VK_RETURN); },
            [] { return TopWindow("增减积分") != nullptr; });
      CloseTop("增减积分");
    } else {
      std::fprintf(stderr, "felt_bench: points-history: the card list's menu did not open\n");
    }
  } else {
    std::fprintf(stderr, "felt_bench: points-history: the card list is empty, no card to open\n");
  }
  if (!ChooseInCombo(Descendant(cards, IDC_KAFIND_FIELD), "先生姓名"))
    std::fprintf(stderr, "felt_bench: the card search offers no %s\n", platform::GbkToUtf8("先生姓名").c_str());
  TypeInto(Descendant(cards, IDC_KAFIND_KEYWORD), kCardSurname);
  HWND find = DescendantWithText(cards, "(&F)查询");
  TimedClick("card-search", CentreOf(find), [&] { return ListCount(cardList) >= 1; });
  std::fprintf(stderr, "felt_bench: card-search listed %d rows\n", ListCount(cardList));
}


// ---- The SMS queue's send cycle ---------------------------------------------------

// A message that starts a step of the send cycle: the queue window's send
// timer, its next step (a batch's page or part, a result's part; on the
// step timer after the user's input), a result ready, and the writer's
// word that a job was stored, whose follow-up (the lists moved, the reads
// held for it) is the cycle's too.
bool IsSendStep(const MSG& m) {
  switch (m.message) {
    case WM_TIMER:
      if (m.wParam != dlg_ShortMsgDengDai::kSendTimer && m.wParam != dlg_ShortMsgDengDai::kStepTimer) return false;
      break;
    case kMsgSmsGoOn:
    case kMsgSmsResultsReady:
    case kMsgSmsStored:
      break;
    default:
      return false;
  }
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  return panel && panel->m_pQueueWindow && m.hwnd == panel->m_pQueueWindow->GetSafeHwnd();
}

// Every waiting message went since `sentBefore` sends: the waiting count
// reads 0, the gateway took a send since, and it answered every request.
bool SendsWent(HWND waitingButton, size_t sentBefore) {
  return NumberIn(TextOf(waitingButton)) == 0 && g_gateway->SentMessages().size() > sentBefore &&
         g_gateway->Http().AnswersDone() == g_gateway->Http().RequestCount();
}

// Waits for the send cycle that began after `sentBefore` sends to have sent
// every waiting message and prints `name` with its longest step.
void SendCycleLine(const char* name, HWND waitingButton, size_t sentBefore) {
  if (!WaitUntil([&] { return SendsWent(waitingButton, sentBefore); }, kSendWaitMs)) {
    std::fprintf(stderr, "felt_bench: %s: the waiting messages did not go (%s waiting, %zu sends taken)\n", name,
                 platform::GbkToUtf8(TextOf(waitingButton)).c_str(), g_gateway->SentMessages().size() - sentBefore);
    return;
  }
  Settle();
  const auto longest = static_cast<unsigned long long>(g_stalls->LongestTagged());
  std::printf("%s %d %llu %ld %llu %.1f\n", name, g_customers, longest, ResidentKb(), longest,
              g_stalls->TaggedProcessorLongest());
  std::fflush(stdout);
  std::fprintf(stderr, "felt_bench: %s: the steps took %llu ms, %.1f ms of it on a processor\n", name,
               static_cast<unsigned long long>(g_stalls->TaggedTotal()), g_stalls->TaggedProcessorTotal());
}

// The failed list chosen whole in the queue window (opened from its
// button on the customer page), resent from the list's menu, the question
// answered; then the send cycle that sends the resent messages.
void ResendFailed(HWND tabs, HWND remindPane) {
  ClickAt(TabPoint(tabs, 0));
  HWND failedButton = Descendant(remindPane, IDC_REMIND_SMS_FAILED);
  HWND waitingButton = Descendant(remindPane, IDC_REMIND_SMS_WAITING);
  Click(failedButton);
  if (!WaitUntil([&] { return QueueShows(1, IDC_SMSQUEUE_FAILED, failedButton); }, kEffectWaitMs)) {
    std::fprintf(stderr, "felt_bench: resend: the queue window did not list the failed messages\n");
    CloseTop(kQueueCaption);
    return;
  }
  HWND list = Descendant(TopWindow(kQueueCaption), IDC_SMSQUEUE_FAILED);
  if (ListCount(list) <= 0) {
    std::fprintf(stderr, "felt_bench: resend: no failed message to resend\n");
    CloseTop(kQueueCaption);
    return;
  }
  if (!MenuOfWholeList(list)) {
    std::fprintf(stderr, "felt_bench: resend: the failed list's menu did not open\n");
    CloseTop(kQueueCaption);
    return;
  }
  Settle();
  const size_t sentBefore = g_gateway->SentMessages().size();
  g_stalls->ResetTagged();
  Timed("resend", [] { platform::display::PressKey('R'); }, [&] { return ListCount(list) == 0; });
  CloseTop(kQueueCaption);
  g_stalls->SetAction("resend-send");
  SendCycleLine("resend-send", waitingButton, sentBefore);
}

void Script(felt::ThreadWatch& launchWatch) {
  if (!TimeLaunch(launchWatch)) return;
  const std::string title = GetAppTitle().GetString();
  HWND frame = nullptr;
  Timed(
      "login",
      [] {
        CALLGRIND_START_INSTRUMENTATION;
        platform::display::PressKey(VK_RETURN);
      },
      [&] { return (frame = MainFrame(title)) != nullptr; }, kLoginWaitMs);
  CALLGRIND_STOP_INSTRUMENTATION;
  if (!frame) return;
  const auto loginAt = Clock::now();
  if (const char* shot = getenv(kScreenshotVariable); shot && *shot) {
    Settle();
    if (!platform::display::SaveScreenshot(shot)) std::fprintf(stderr, "felt_bench: no screenshot %s\n", shot);
  }
  if (const char* only = getenv(kLoginOnlyVariable); only && *only == '1') return;
  HWND tabs = Descendant(frame, IDC_MAIN_TABS, "SysTabControl32");
  HWND customers = ShownPage(tabs);
  HWND list = Descendant(customers, IDC_CLIENTDATA_LIST, "SysListView32");

  // Every tab, then back to the customers: each shows a page of its own.
  for (int tab : {1, 2, 3, 4, 5, 6, 0}) {
    HWND before = ShownPage(tabs);
    TimedClick(kTabNames[tab], TabPoint(tabs, tab), [&] {
      HWND page = ShownPage(tabs);
      return static_cast<int>(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) == tab && page && page != before;
    });
  }

  HWND remindPane = ::GetParent(Descendant(customers, IDC_REMIND_SHOOT));
  RunQuickQueries(kReminders, std::size(kReminders), remindPane, list);
  CustomerSearches(customers, list);
  RecordOpenAndSave(remindPane, list);
  PrintListAndPreview(list);

  // The SMS queue window from its menu: 短信 by its access key, then the entry's.
  Key('D', platform::display::kModAlt);
  Timed("sms-queue", [] { platform::display::PressKey('Q'); }, [] { return TopWindow(kQueueCaption) != nullptr; });
  CloseTop(kQueueCaption);

  CardPage(tabs);
  Settle();
  g_stalls->SetAction("idle");
  WaitUntil([&] { return MsSince(loginAt) >= kStayAfterLoginMs; }, kStayAfterLoginMs + 1000);
  Settle();

  SendCycleLine("send-tick", Descendant(remindPane, IDC_REMIND_SMS_WAITING), 0);
  ResendFailed(tabs, remindPane);
  g_stalls->SetAction("idle");
}

// Ends the run: open boxes answered, dialogs cancelled, then the frame
// closed with its confirmation answered; the program's end is no action of
// the run's, its stalls are named `wind-up`.
void WindUp() {
  if (g_stalls) g_stalls->SetAction("wind-up");
  for (int round = 0; round < 50 && g_running; ++round) {
    ShownBox box;
    if (HWND w = OpenBox(&box)) {
      AnswerBox(w, box);
      WaitUntil([] { return !g_running; }, 300);
      continue;
    }
    std::vector<HWND> dialogs;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          if (::IsWindowVisible(w) && ClassOf(w) == "#32770") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    for (HWND d : dialogs) ::PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    if (dialogs.empty())
      if (HWND frame = MainFrame(GetAppTitle().GetString())) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    WaitUntil([] { return !g_running; }, 500);
  }
}

// The child's body: the program over the installation at `root`.
int RunChild(const std::string& root, bool realDisplay) {
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  // The gateway: the stub, answering.
  SmsGatewayStub gateway;
  if (gateway.Port() == 0) {
    std::fprintf(stderr, "felt_bench: the gateway stub could not listen\n");
    return 1;
  }
  gateway.SetAccount(g_strSmsUser.GetString(), g_strSmsPassword.GetString(), kGatewayBalance);
  g_gateway = &gateway;
  // The gateway's address is read when the program loads: set as the
  // program has it then.
  g_strSmsHost = "127.0.0.1";
  g_nSmsPort = gateway.Port();
  SetProgramFolderForTesting((root + "/prog").c_str());
  platform::SetMessageBoxWatcher(&NoteBox);
  std::string error;
  platform::display::DisplayOptions display;
  display.headless = !realDisplay;
  if (!platform::display::Start(display, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  felt::FrameComposer composer;
  if (!realDisplay) {
    composer.Start();
    felt::Composer() = &composer;
  }
  felt::StallWatch stalls(::GetCurrentThreadId(), &IsSendStep, "send", &UiProcessorMs);
  g_stalls = &stalls;
  stalls.InstallHook();
  stalls.Start();
  CTAMSDlg::s_statusObserver = [](const char*) {
    std::lock_guard<std::mutex> g(g_initLock);
    if (!g_initVars)
      if (CTAMSDlg* splash = ZV_Common::Singleton<CTAMSDlg>::Instance()) g_initVars = splash->m_vars;
  };
  std::atomic<bool> scriptDone{false};
  g_running = true;
  felt::ThreadWatch launchWatch;
  std::thread script([&] {
    Script(launchWatch);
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
  stalls.Stop();
  if (!realDisplay) {
    felt::Composer() = nullptr;
    composer.Stop();
  }
  std::fflush(stdout);
  // The run is measured; the process ends without its static destructors.
  _exit(0);
}

// ---- The parent --------------------------------------------------------------

struct Line {
  std::string action;
  double ms;  // negative: refused
  long kb;
  double step;  // the longest step
  double processor;  // the UI thread's processor time
};

// The action lines and the stall lines of a run's output.
void ParseLines(const std::string& text, std::vector<Line>* lines, std::vector<std::string>* stalls) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(at, end - at);
    at = end + 1;
    char action[64] = {}, time[32] = {};
    int n = 0;
    Line l{};
    if (one.rfind("stall ", 0) == 0) {
      stalls->push_back(one);
      continue;
    }
    if (std::sscanf(one.c_str(), "%63s %d %31s %ld %lf %lf", action, &n, time, &l.kb, &l.step, &l.processor) != 6)
      continue;
    l.action = action;
    l.ms = std::strcmp(time, kRefused) == 0 ? -1 : std::atof(time);
    lines->push_back(l);
  }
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
               "usage: bench_felt_bench --customers=N [--cache=DIR] [--folders=DIR] [--runs=K] [--earlier] "
               "[--display] [--screenshot=FILE] [--login-only]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    // --felt-child=<customers>,<display 0|1>,<launch ns>,<root>
    const char* arg = argv[1] + sizeof kChildSwitch - 1;
    g_customers = std::atoi(arg);
    const char* display = std::strchr(arg, ',');
    const char* launch = display ? std::strchr(display + 1, ',') : nullptr;
    const char* root = launch ? std::strchr(launch + 1, ',') : nullptr;
    if (!root) return 1;
    g_launch = Clock::time_point(std::chrono::nanoseconds(std::atoll(launch + 1)));
    return RunChild(root + 1, display[1] == '1');
  }
  int customers = 0, runs = 1;
  bool realDisplay = false, earlier = false, loginOnly = false;
  std::string screenshot, folders;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0)
      customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--cache=", 0) == 0)
      cache = a.substr(8);
    else if (a.rfind("--folders=", 0) == 0)
      folders = a.substr(10);
    else if (a.rfind("--runs=", 0) == 0)
      runs = std::max(1, std::atoi(a.c_str() + 7));
    else if (a == "--display")
      realDisplay = true;
    else if (a == "--earlier")
      earlier = true;
    else if (a == "--login-only")
      loginOnly = true;
    else if (a.rfind("--screenshot=", 0) == 0)
      screenshot = a.substr(13);
    else
      return Usage();
  }
  if (customers <= 0) return Usage();
  if (realDisplay && !getenv("DISPLAY")) {
    std::fprintf(stderr, "felt_bench: --display needs a display (DISPLAY is not set)\n");
    return 2;
  }
  fs::create_directories(cache);
  if (folders.empty()) folders = cache;
  fs::create_directories(folders);
  if (InMemory(folders))
    std::fprintf(stderr, "felt_bench: %s lies in memory: the program's waits for the disk do not show\n",
                 folders.c_str());
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  if (loginOnly) setenv(kLoginOnlyVariable, "1", 1);
  std::string database = tenyears::DatabaseOf(customers, TodaysShape());
  if (earlier) database = earlierformat::EarlierFormatOf(database);
  if (database.empty()) return 1;

  std::vector<std::string> order;
  std::map<std::string, std::vector<Line>> byAction;
  std::vector<std::string> stalls;
  for (int run = 0; run < runs; ++run) {
    if (run == 0 && !screenshot.empty()) setenv(kScreenshotVariable, fs::absolute(screenshot).c_str(), 1);
    else unsetenv(kScreenshotVariable);
    const std::string root = MakeInstallation(folders, database);
    std::string out;
    const long long launch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    const bool ok = benchproc::RunSelfAsChild(kChildSwitch + std::to_string(customers) + "," +
                                                  (realDisplay ? "1" : "0") + "," + std::to_string(launch) + "," +
                                                  root,
                                              &out);
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!ok) {
      std::fprintf(stderr, "felt_bench: run %d failed\n", run + 1);
      return 1;
    }
    std::vector<Line> lines;
    ParseLines(out, &lines, &stalls);
    for (const Line& l : lines) {
      if (!byAction.count(l.action)) order.push_back(l.action);
      byAction[l.action].push_back(l);
    }
  }
  int over = 0, refused = 0, longStalls = 0;
  for (const std::string& action : order) {
    std::vector<double> ms, step, processor;
    std::vector<long> kb;
    bool anyRefused = false;
    for (const Line& l : byAction[action]) {
      anyRefused = anyRefused || l.ms < 0;
      ms.push_back(l.ms);
      kb.push_back(l.kb);
      step.push_back(l.step);
      processor.push_back(l.processor);
    }
    if (anyRefused) {
      ++refused;
      std::printf("%s %d %s %ld %.0f %.1f\n", action.c_str(), customers, kRefused, Median(kb), Median(step),
                  Median(processor));
      continue;
    }
    const double m = Median(ms);
    if (m > kOverMs && !IsStartLine(action)) ++over;
    std::printf("%s %d %.1f %ld %.0f %.1f\n", action.c_str(), customers, m, Median(kb), Median(step),
                Median(processor));
  }
  for (const std::string& s : stalls) {
    std::printf("%s\n", s.c_str());
    if (std::atof(s.c_str() + 6) > kOverMs && s.find(" wind-up") == std::string::npos) ++longStalls;
  }
  std::printf("over 100 ms: %d\n", over);
  std::printf("refused: %d\n", refused);
  std::printf("stalls over 100 ms: %d\n", longStalls);
  return 0;
}
