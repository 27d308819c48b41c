// The SMS page with thousands of couples, at 100,000 customer records of
// ten years (ten_years_db.h): 8,000 selected rows of the customer page
// handed to the compose page through its menu command (each record read,
// each row deselected, the page shown and painted), then 发送全部 queueing
// one text to the 16,000 numbers through the queue window's own
// connection, timed to the rows on top of the sending list and the screen
// settled. Beside them, the desk's way of the report: three hand-offs of
// about 2,700 rows each onto the growing page, the third one timed.
//
//   build/rel/bench/bench_sms_compose_bench  (TMPDIR=/dev/shm leaves the
//                                             disk's syncs out)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/app_api.h"
#include "app/startup_data.h"
#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/user_rights.h"
#include "bench/ten_years_db.h"
#include "contact/sms_compose_page.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/progress_dlg.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "records/customer_page.h"
#include "records/staff_lists.h"

namespace {

constexpr int kCustomers = 100000;
constexpr int kCouples = 8000;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Handles every waiting message, paints included.
void Pump() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// The compose page with the composer answered and the queue window given.
class BenchComposePage : public dlg_msgsend {
 public:
  dlg_ShortMsgDengDai* queue = nullptr;

 protected:
  INT_PTR RunComposer(CString* text) override {
    *text = "本店周年庆,凭短信到店享八折优惠";
    return IDOK;
  }
  dlg_ShortMsgDengDai* QueueWindow() override { return queue; }
  void RefreshReminders() override {}
};

// A program folder with the ten years' database as data\db.mdb and the
// skins the pages draw.
struct Folder {
  std::string dir;
  Folder() {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tams-smscompose-XXXXXX";
    dir = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir + "/data");
    std::filesystem::create_directories(dir + "/skins");
    std::filesystem::copy_file(tenyears::DatabaseOf(kCustomers), dir + "/data/db.mdb");
    for (const char* f : {"msg.png", "DownTabFace.png", "IcoList.png"})
      std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/skins/" + f, dir + "/skins/" + f);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

// The program's side: the main connection, the customer page, the compose
// page and the queue window on a host standing for the main panel.
struct Program {
  CWnd host;
  dlg_clientdata* customers = nullptr;
  BenchComposePage compose;
  dlg_ShortMsgDengDai* queue = nullptr;
  bool ok = false;

  explicit Program(const Folder& folder) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    SetProgramFolderForTesting(folder.dir.c_str());
    AllocateSqlBuffer();
    FillCustomerColumns();
    FillFollowUpColumns();
    FillCardColumns();
    CreateSharedFonts();
    g_pStaffLists = AllocateStaffLists();
    std::strcpy(g_szUserName, "admin");
    g_dwRights = 0x3F;
    // No tick sends while the benchmark runs.
    g_nSmsInterval = 3600;
    g_pDb = new CDbManager;
    if (g_pDb->Open(ProgramPath(kDbRelativePath), kDbPassword) != 1) return;
    host.Attach(CreateWindowExA(0, "STATIC", "main panel", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                                700, nullptr, nullptr, nullptr, nullptr));
    // The progress window a long step shows, as the main panel makes it.
    CreateProgressWindow(&host);
    customers = new dlg_clientdata;
    if (!customers->Create(dlg_clientdata::IDD, &host)) return;
    customers->MoveWindow(0, 0, 1000, 700);
    customers->ShowWindow(SW_SHOW);
    queue = new dlg_ShortMsgDengDai;
    queue->m_bFillListsWhenNeeded = true;
    if (!queue->Create(dlg_ShortMsgDengDai::IDD, &host) || !Q(*queue).db()) return;
    compose.queue = queue;
    if (!compose.Create(dlg_msgsend::IDD, &host)) return;
    // The page's first load comes half a second after it is made.
    const auto settled = Clock::now() + std::chrono::milliseconds(700);
    while (Clock::now() < settled) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ok = true;
  }
  ~Program() {
    compose.DestroyWindow();
    delete queue;
    delete customers;
    ::DestroyWindow(host.Detach());
    delete g_pDb;
    g_pDb = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    FreeSqlBuffer();
  }

  // The customer list holds the records of IDs (first, last], newest on
  // top, every row selected.
  bool ListCustomers(int first, int last) {
    CListCtrl& list = customers->m_list;
    list.DeleteAllItems();
    for (int from = first; from < last; from += 2000) {
      char sql[160];
      std::snprintf(sql, sizeof sql, "SELECT * FROM list WHERE ID>%d AND ID<=%d ORDER BY ID", from,
                    std::min(from + 2000, last));
      FillListFromQueryQuiet(g_pDb, sql, g_ColCustomer, kColCustomerCount, &list, true);
    }
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    return list.GetItemCount() == last - first && static_cast<int>(list.GetSelectedCount()) == last - first;
  }

  // The menu command 添加到短信发送队列 on the selection, to the compose
  // page shown and painted.
  double HandOff() {
    const auto t0 = Clock::now();
    customers->AddSelectionToSms();
    Pump();
    compose.UpdateWindow();
    return Ms(Clock::now() - t0);
  }
};

// Made once: every run takes customers no run took before.
Program& TheProgram() {
  static Folder* folder = new Folder;
  static Program* program = new Program(*folder);
  return *program;
}
int g_nextCustomer = 0;

void BM_SmsPageWithThousandsOfCouples(benchmark::State& state) {
  Program& program = TheProgram();
  if (!program.ok) return state.SkipWithError("the pages did not open");
  platform::MessageBoxRecorder boxes(IDOK);
  double add8000 = 0, queue16000 = 0, thirdOfThree = 0;
  double bestAdd = 1e18, bestQueue = 1e18, bestThird = 1e18;
  bool added = true, queued = true;
  for (auto _ : state) {
    if (g_nextCustomer + 2 * kCouples > kCustomers) return state.SkipWithError("no customers left for a run");
    // 8,000 couples to an empty page.
    state.PauseTiming();
    program.compose.ShowWindow(SW_HIDE);
    const int from = g_nextCustomer;
    added &= program.ListCustomers(from, from + kCouples);
    state.ResumeTiming();
    add8000 = program.HandOff();
    added &= program.compose.m_list.GetItemCount() == 2 * kCouples && program.compose.IsWindowVisible();

    // 发送全部: every number queued and on top of the sending list.
    const int before = Q(*program.queue).listSending().GetItemCount();
    const auto t0 = Clock::now();
    program.compose.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump();
    queue16000 = Ms(Clock::now() - t0);
    // The list also takes the rows waiting before, read by its fill.
    queued &= program.compose.m_list.GetItemCount() == 0 &&
              Q(*program.queue).listSending().GetItemCount() >= before + 2 * kCouples && !boxes.Calls().empty() &&
              boxes.Calls().back().text == "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

    // The report's way: three searches of about 2,700 records each, each
    // handed to the page that grows.
    state.PauseTiming();
    program.compose.ShowWindow(SW_HIDE);
    const int parts[] = {2640, 2666, 2694};
    int first = from + kCouples;
    for (int part : parts) {
      added &= program.ListCustomers(first, first + part);
      first += part;
      thirdOfThree = program.HandOff();
    }
    added &= program.compose.m_list.GetItemCount() == 2 * (first - from - kCouples);
    g_nextCustomer = first;
    std::fprintf(stderr,
                 "round: add 8000 couples %.1f ms, queue 16000 numbers %.1f ms, third hand-off of three %.1f ms "
                 "(listed %d, queued %d, page %d rows)\n",
                 add8000, queue16000, thirdOfThree, added ? 1 : 0, queued ? 1 : 0, program.compose.m_list.GetItemCount());
    bestAdd = std::min(bestAdd, add8000);
    bestQueue = std::min(bestQueue, queue16000);
    bestThird = std::min(bestThird, thirdOfThree);
    state.ResumeTiming();
  }
  if (!added || !queued) state.SkipWithError("a couple was not listed or a number not queued");
  // The best of the rounds: what the machine gives when nothing else runs.
  state.counters["add_8000_couples_ms"] = bestAdd;
  state.counters["queue_16000_numbers_ms"] = bestQueue;
  state.counters["add_third_2694_ms"] = bestThird;
  state.counters["boxes"] = static_cast<double>(boxes.Calls().size());
}
// Three rounds in one run, each on customers of its own; every round's
// figures go to stderr.
BENCHMARK(BM_SmsPageWithThousandsOfCouples)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
