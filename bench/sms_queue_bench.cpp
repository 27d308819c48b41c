// Queueing short messages: 1,000 messages through the SMS queue window's
// EnqueueMessage into a queue table of 10,000 rows, beside the same insert
// and re-read of each new row (its ID, then the time the table gave it) done
// directly through the SQLite C API on the same encrypted file in the same
// run. Both commit each row on its own, as the window does. Literals here
// are GBK, as in the program; the engine takes UTF-8.
//
// A studio whose gateway was down: 10,000 messages of one greeting wait and
// 10,000 failed. The window, made hidden as the main panel makes it, is
// shown, lists both tabs, sends every waiting message to the gateway stub in
// one tick, takes 10,000 more that the gateway refuses into its failed
// list, the user resends those 10,000 from the failed list's menu, and a
// last tick sends them. Every message the window handles is timed: the
// figure to read is the longest (max_step_ms), what the user waits at most
// for the window to answer, with the most processor time one step took
// beside it (max_step_cpu_ms: the same step on a machine nothing else runs
// on); the steps of note are timed alone beside them, and so is the
// longest step of each tick and of the resend, with all each sets going
// (*_step_ms). While those run, the pointer moves over the window again
// and again: how long a move waited until the window took it
// (*_input_wait_ms) is what a click made then would wait, however the
// work is cut into steps.
//
//   build/bench/bench_sms_queue_bench    (TMPDIR=/dev/shm leaves the disk's
//                                         syncs out of the figures)
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/startup_data.h"
#include "app/user_rights.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/tests/menu_answer.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/data/jetfunctions.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/display_port.h"

namespace {

constexpr int kExistingRows = 10000;
constexpr int kQueued = 1000;

std::string U8(const char* gbk) { return platform::GbkToUtf8(gbk); }

// A program folder with data\db.mdb made from the schema script and its
// queue filled with 10,000 rows, waiting and failed.
struct QueueFolder {
  std::string dir, path;

  // `rows` rows of one greeting, every `failedEvery`-th failed (none for
  // 0), the others waiting; each number 139 followed by 10000000 + the
  // row's place.
  explicit QueueFolder(int rows = kExistingRows, int failedEvery = 3) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tams-smsq-XXXXXX";
    dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir + "/data");
    path = dir + "/data/db.mdb";
    std::string error;
    if (!tams::dbscript::CreateFromScript(std::string(TAMS_SCHEMA_DIR) + "/schema.jet.sql", path, kDbPassword,
                                          &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      abort();
    }
    AddRows(rows, 10000000, failedEvery);
  }
  ~QueueFolder() { std::filesystem::remove_all(dir); }

  // More rows in one transaction, numbers from 139 followed by `first`,
  // failed as above.
  void AddRows(int rows, int first, int failedEvery) const {
    sqlite3* h = OpenDirect();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = U8("INSERT INTO 短信发送队列 (先生,小姐,号码,内容,已失败) VALUES (?,?,?,?,?)");
    const std::string husband = U8("王"), wife = U8("李"), content = U8("王先生您好,您的照片已到,请来店取件");
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    for (int r = 0; r < rows; ++r) {
      std::string number = "139" + std::to_string(first + r);
      sqlite3_bind_text(st, 1, husband.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, wife.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, content.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 5, failedEvery > 0 && r % failedEvery == 0 ? 1 : 0);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }

  // The file opened as the program's data layer opens it, with the engine's
  // functions (the table's default time is now()).
  sqlite3* OpenDirect() const {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, kDbPassword, static_cast<int>(std::strlen(kDbPassword)));
    sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    platform::data::RegisterJetFunctions(h);
    return h;
  }
};

QueueFolder& Folder() {
  static QueueFolder* f = new QueueFolder;
  return *f;
}

// The window as the main panel makes it, hidden, on the folder's database.
// Made on first use; main deletes it.
dlg_ShortMsgDengDai* g_window = nullptr;

dlg_ShortMsgDengDai& Window() {
  static dlg_ShortMsgDengDai* w = g_window = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    SetProgramFolderForTesting(Folder().dir.c_str());
    // The queueing benchmarks time queueing alone, and the later ones have
    // a window and a gateway of their own: this window's tick never comes.
    g_nSmsInterval = 3600;
    static CWnd owner;
    owner.Attach(CreateWindowExA(0, "STATIC", "main panel", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                 nullptr));
    auto* window = new dlg_ShortMsgDengDai;
    if (!window->Create(dlg_ShortMsgDengDai::IDD, &owner) || !Q(*window).db()) {
      fprintf(stderr, "the queue window did not open\n");
      abort();
    }
    return window;
  }();
  return *w;
}

void BM_Enqueue_Window(benchmark::State& state) {
  dlg_ShortMsgDengDai& w = Window();
  int queued = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQueued; ++i) {
      CString number;
      number.Format("138%08d", i);
      queued += w.EnqueueMessage("张", "李", number, "$K您好,祝新婚快乐") ? 1 : 0;
    }
  }
  if (queued != kQueued * static_cast<int>(state.iterations())) state.SkipWithError("a message was not queued");
}
BENCHMARK(BM_Enqueue_Window)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_Enqueue_Direct(benchmark::State& state) {
  Window();  // the same file, with the window's connection open beside
  sqlite3* h = Folder().OpenDirect();
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* reread = nullptr;
  const std::string insertSql = U8("INSERT INTO 短信发送队列 (先生,小姐,号码,内容) VALUES (?,?,?,?)");
  const std::string rereadSql = U8("SELECT * FROM 短信发送队列 WHERE ID=?");
  const std::string husband = U8("张"), wife = U8("李"), content = U8("张先生您好,祝新婚快乐");
  sqlite3_prepare_v2(h, insertSql.c_str(), -1, &insert, nullptr);
  sqlite3_prepare_v2(h, rereadSql.c_str(), -1, &reread, nullptr);
  int queued = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQueued; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "138%08d", i);
      sqlite3_bind_text(insert, 1, husband.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, wife.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, number, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, content.c_str(), -1, SQLITE_STATIC);
      bool stored = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
      sqlite3_bind_int64(reread, 1, sqlite3_last_insert_rowid(h));
      if (stored && sqlite3_step(reread) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_double(reread, 5));
        ++queued;
      }
      sqlite3_reset(reread);
    }
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(reread);
  sqlite3_close(h);
  if (queued != kQueued * static_cast<int>(state.iterations())) state.SkipWithError("a row was not stored");
}
BENCHMARK(BM_Enqueue_Direct)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// ---- ten thousand waiting and ten thousand failed ----

constexpr int kTenThousand = 10000;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time the calling thread has had, in milliseconds: a step's
// own cost, apart from the waits a loaded machine adds to its wall time.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The user's input while the window works: a pointer move over the window,
// given again a moment after the last one was taken, and how long each
// waited until the window's thread took it (what a click made then would
// wait).
class InputProbe {
 public:
  void Start(POINT at) {
    at_ = at;
    running_ = true;
    thread_ = std::thread([this] {
      bool flip = false;
      while (running_) {
        if (pending_) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        injected_ = Clock::now().time_since_epoch().count();
        pending_ = true;
        flip = !flip;
        platform::display::InjectMouseMove(at_.x + (flip ? 1 : 0), at_.y);
      }
    });
  }
  // The window's thread took a move.
  void Taken() {
    if (!pending_) return;
    const auto waited = Clock::now().time_since_epoch() - Clock::duration(injected_.load());
    longest_ = std::max(longest_, Ms(waited));
    pending_ = false;
  }
  // Stops; the longest wait since Start.
  double Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    pending_ = false;
    const double longest = longest_;
    longest_ = 0;
    return longest;
  }

 private:
  POINT at_{};
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> pending_{false};
  std::atomic<Clock::rep> injected_{0};
  double longest_ = 0;
};

// The user-interface thread's steps, each timed: the messages the window
// handles, and the calls that stand for the user's clicks and the timer.
struct Steps {
  double longest = 0;     // of every step
  double longestCpu = 0;  // the most processor time one step took
  double pumped = 0;      // of the messages handled
  double phase = 0;       // of the steps since the last TakePhase
  double phaseCpu = 0;    // the most processor time one step took since the last TakePhaseCpu
  double cpuSum = 0;      // the processor time of every step since the last TakeCpuSum
  int count = 0;
  InputProbe* probe = nullptr;  // told of the moves taken

  template <class Step>
  double Time(Step step) {
    auto t0 = Clock::now();
    const double cpu0 = ThreadCpuMs();
    step();
    const double ms = Ms(Clock::now() - t0);
    longest = std::max(longest, ms);
    phase = std::max(phase, ms);
    const double cpu = ThreadCpuMs() - cpu0;
    longestCpu = std::max(longestCpu, cpu);
    phaseCpu = std::max(phaseCpu, cpu);
    cpuSum += cpu;
    ++count;
    return ms;
  }
  void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (probe && m.message == WM_MOUSEMOVE) probe->Taken();
      pumped = std::max(pumped, Time([&] {
                          ::TranslateMessage(&m);
                          ::DispatchMessageA(&m);
                        }));
    }
  }
  // The most processor time one step took since the last call.
  double TakePhaseCpu() { return std::exchange(phaseCpu, 0.0); }
  // The processor time of the steps since the last call, together.
  double TakeCpuSum() { return std::exchange(cpuSum, 0.0); }
  // The longest step since the last call.
  double TakePhase() {
    const double longest = phase;
    phase = 0;
    return longest;
  }
  // Handles the messages as they come until `done` holds; false after 120 s.
  template <class Done>
  bool PumpUntil(Done done) {
    auto limit = Clock::now() + std::chrono::seconds(120);
    for (;;) {
      Pump();
      if (done()) return true;
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

size_t NumbersTaken(const SmsGatewayStub& stub) {
  size_t n = 0;
  for (const SmsGatewayStub::Sent& s : stub.SentMessages()) n += s.mobiles.size();
  return n;
}

// The window with its right-button menus answered as the user would.
using AnsweringQueueWindow = menutest::MenuAnswering<dlg_ShortMsgDengDai>;

// The middle of a control, on the screen.
POINT Centre(CWnd& control) {
  CRect r;
  control.GetWindowRect(&r);
  return r.CenterPoint();
}

void BM_TenThousandWaitingAndFailed(benchmark::State& state) {
  Window();  // common controls, GDI+ and an owner, as the other benchmarks have them
  platform::MessageBoxRecorder boxes(IDOK);
  bool listed = true, sent = true, refused = true, resent = true;
  Steps steps;
  InputProbe probe;
  steps.probe = &probe;
  double show = 0, failedTab = 0, tick = 0, refusedTick = 0, resend = 0;
  double tickStep = 0, tickInput = 0, refusedStep = 0, refusedInput = 0, resendStep = 0, resendInput = 0;
  double resentStep = 0, resentInput = 0;
  // Processor time of the user's thread: the open until the list shown
  // holds its first page (every step of it together), and the most one
  // step took while the lists were filled and while the ticks sent.
  double openCpu = 0, fillStepCpu = 0, tickStepCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QueueFolder folder(2 * kTenThousand, 2);  // every other row failed
    SmsGatewayStub stub;
    stub.SetAccount("qzj", "qzj", 10 * kTenThousand);
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = stub.Port();
    g_pSmsGateway = new CSmsHttpClient;
    g_nSmsInterval = 3600;  // the ticks below stand for the timer's
    SetProgramFolderForTesting(folder.dir.c_str());
    // Shown, as the main panel is: the user's keys reach this thread.
    CWnd owner;
    owner.Attach(CreateWindowExA(0, "STATIC", "main panel", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr));
    state.ResumeTiming();

    auto* w = new AnsweringQueueWindow;
    w->m_bFillListsWhenNeeded = true;
    steps.Time([&] { w->Create(dlg_ShortMsgDengDai::IDD, &owner); });
    steps.PumpUntil([&] { return stub.Http().AnswersDone() >= 1 && Q(*w).balanceRequests() == 0; });
    // The user opens the window, then its failed tab.
    steps.TakeCpuSum();
    steps.TakePhaseCpu();
    show = steps.Time([&] {
      w->ShowTab(dlg_ShortMsgDengDai::kTabSending);
      w->ShowWindow(SW_SHOW);
    });
    listed &= steps.PumpUntil([&] { return Q(*w).listSending().GetItemCount() > 0; });
    openCpu = std::max(openCpu, steps.TakeCpuSum());
    listed &= steps.PumpUntil([&] { return Q(*w).listSending().GetItemCount() == kTenThousand; });
    failedTab = steps.Time([&] { w->ShowTab(dlg_ShortMsgDengDai::kTabFailed); });
    listed &= steps.PumpUntil([&] { return Q(*w).listFailed().GetItemCount() == kTenThousand; });
    fillStepCpu = std::max(fillStepCpu, steps.TakePhaseCpu());
    // One tick sends every waiting message, the pointer moving over the
    // window meanwhile.
    steps.TakePhase();
    probe.Start(Centre(*w));
    tick = steps.Time([&] { w->SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0); });
    sent &= steps.PumpUntil([&] {
      return NumbersTaken(stub) == kTenThousand && Q(*w).sendsOut().empty() && Q(*w).resultParts().empty();
    });
    sent &= Q(*w).listSending().GetItemCount() == 0;
    tickInput = std::max(tickInput, probe.Stop());
    tickStep = std::max(tickStep, steps.TakePhase());
    tickStepCpu = std::max(tickStepCpu, steps.TakePhaseCpu());
    // Told at once as well: a later phase's failure leaves the counters out.
    std::printf("steps: open cpu %.1f ms, longest fill step cpu %.1f ms, longest tick step cpu %.1f ms\n", openCpu,
                fillStepCpu, tickStepCpu);
    std::fflush(stdout);
    // Ten thousand more, which the gateway refuses: into the failed list.
    state.PauseTiming();
    folder.AddRows(kTenThousand, 30000000, 0);
    stub.SetAccount("qzj", "qzj", 0);
    state.ResumeTiming();
    probe.Start(Centre(*w));
    refusedTick = steps.Time([&] { w->SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0); });
    refused &= steps.PumpUntil([&] {
      return Q(*w).listFailed().GetItemCount() == 2 * kTenThousand && Q(*w).sendsOut().empty() && Q(*w).resultParts().empty();
    });
    refusedInput = std::max(refusedInput, probe.Stop());
    refusedStep = std::max(refusedStep, steps.TakePhase());
    // The user resends those ten thousand (the newest, on top): chosen in
    // the failed list, 重发 from its right-button menu, OK to the question.
    CListCtrl& failed = Q(*w).listFailed();
    for (int row = 0; row < kTenThousand; ++row) failed.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    failed.SetSelectionMark(0);
    CRect first;
    failed.GetItemRect(0, &first, LVIR_BOUNDS);
    const POINT click = first.CenterPoint();
    g_dwRights = kRightEditCustomers | kRightLoggedIn;  // a user who may change the queue
    w->Rearm();
    w->choose = [] { platform::display::InjectChar(u'r'); };
    const size_t boxesBefore = boxes.Calls().size();
    resend = steps.Time([&] {
      failed.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
      failed.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    });
    // The pointer moves once the menu is gone.
    probe.Start(Centre(*w));
    resent &= steps.PumpUntil([&] { return Q(*w).listSending().GetItemCount() == kTenThousand; });
    if (!resent)
      fprintf(stderr, "resend: %d sending, %d failed, %u chosen, %d menus, %zu boxes\n",
              Q(*w).listSending().GetItemCount(), failed.GetItemCount(), failed.GetSelectedCount(), w->seen.sessions,
              boxes.Calls().size() - boxesBefore);
    resendInput = std::max(resendInput, probe.Stop());
    resendStep = std::max(resendStep, steps.TakePhase());
    // The next tick sends them, the gateway taking them now.
    state.PauseTiming();
    stub.SetAccount("qzj", "qzj", 10 * kTenThousand);
    const size_t taken = NumbersTaken(stub);
    state.ResumeTiming();
    probe.Start(Centre(*w));
    steps.Time([&] { w->SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0); });
    resent &= steps.PumpUntil([&] {
      return NumbersTaken(stub) == taken + kTenThousand && Q(*w).sendsOut().empty() && Q(*w).resultParts().empty();
    });
    resentInput = std::max(resentInput, probe.Stop());
    resentStep = std::max(resentStep, steps.TakePhase());

    state.PauseTiming();
    delete w;
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    ::DestroyWindow(owner.Detach());
    SetProgramFolderForTesting(Folder().dir.c_str());
    state.ResumeTiming();
  }
  if (!listed || !sent || !refused) state.SkipWithError("a list was not filled or a message not sent");
  if (!resent) state.SkipWithError("the resend did not list the messages as waiting");
  if (!listed || !sent || !refused || !resent)
    fprintf(stderr, "listed %d sent %d refused %d resent %d, boxes %zu\n", listed, sent, refused, resent,
            boxes.Calls().size());
  state.counters["max_step_ms"] = steps.longest;
  state.counters["max_step_cpu_ms"] = steps.longestCpu;
  state.counters["max_message_ms"] = steps.pumped;
  state.counters["show_ms"] = show;
  state.counters["open_cpu_ms"] = openCpu;
  state.counters["fill_step_cpu_ms"] = fillStepCpu;
  state.counters["tick_10k_step_cpu_ms"] = tickStepCpu;
  state.counters["failed_tab_ms"] = failedTab;
  state.counters["tick_10k_ms"] = tick;
  state.counters["tick_10k_step_ms"] = tickStep;
  state.counters["tick_10k_input_wait_ms"] = tickInput;
  state.counters["refused_tick_ms"] = refusedTick;
  state.counters["refused_step_ms"] = refusedStep;
  state.counters["refused_input_wait_ms"] = refusedInput;
  state.counters["resend_10k_ms"] = resend;
  state.counters["resend_10k_step_ms"] = resendStep;
  state.counters["resend_10k_input_wait_ms"] = resendInput;
  state.counters["resent_tick_step_ms"] = resentStep;
  state.counters["resent_tick_input_wait_ms"] = resentInput;
  state.counters["steps"] = steps.count;
  state.counters["boxes"] = static_cast<double>(boxes.Calls().size());
}
BENCHMARK(BM_TenThousandWaitingAndFailed)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

// The window goes before the process ends: its end stops and joins the
// worker thread, before any static destructor runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_window;
  g_window = nullptr;
  return 0;
}
