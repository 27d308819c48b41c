// The program's close on a slow disk, and its memory at the main window
// after a conversion: the program started as its executable starts it on
// ten years of a studio's data (ten_years_db.h), its program and user
// folders on the disk given, run in a process of its own.
//
//   build/bench/bench/bench_close_bench --customers=300000 [--waiting=24000]
//       [--cache=DIR]   where the ten-years databases are kept and reused
//                       (default <TMPDIR>/tams-tenyears)
//       [--folders=DIR] where each run's installation is made: a disk, or a
//                       disk throttled from outside (the run's process is
//                       put in a block-I/O group by whoever starts it; its
//                       children stay in it)
//       [--runs=K]      K closes (default 1)
//       [--idle]        the close before the first send tick instead of
//                       with a batch out at the gateway
//       [--memory]      instead of the close: two starts on one
//                       installation of the earlier file format, the first
//                       converting it, the second not
//       [--smaps=DIR]   with --memory: each start's /proc/self/smaps at the
//                       main window, as first-<run>.smaps and
//                       later-<run>.smaps, and the run-time allocator's
//                       account of its heaps (malloc_info) beside each, as
//                       <the same>.heaps.xml
//       [--current]     with --memory: the current file format (no start
//                       converts)
//       [--no-leftovers] with --memory: the messages the data's stopped
//                       program left handed over are marked unconfirmed
//                       before the first start, as a start marks them
//
// The close: `--waiting` of the queue's messages wait (state 0, one text,
// one number each), the rest failed. After the login the run waits for the
// queue's first send tick to hand the waiting messages over: the gateway
// stub (in the run's process) takes the request and holds its answer, as a
// slow gateway does, so the close finds a batch out and the queue window's
// end stores its rows through the writer (the mission waited for a few
// seconds, then the rows unconfirmed). Then the frame is closed as the user
// closes it, its question answered by Enter; from that key on, prints
//   close <customers> <waiting> gone <ms> ended <ms> registry <writes> stores <writes>
// gone: the main window no longer on the composed screen (its caption's
// pixels the desktop's), ended: the class library's run returned (the
// windows gone, the queue's rows stored), registry: writes of the
// registry's file, stores: writes of any store (store_file.h).
//
// The close's run then prints
//   queue <waiting> <unconfirmed> <handed> <total> <lost>
// from the database the program left: the rows still waiting, those made
// unconfirmed (handed to the gateway, which never answered), those still
// marked handed over, all rows, and how many of the messages that waited
// are neither waiting nor unconfirmed (the gateway confirmed none, so
// every one is one or the other), with `lost` 0 when nothing was lost
// and no row stayed handed over; and `at-gateway <numbers>`, the numbers
// the gateway was given.
//
// --memory prints `memory <customers> first|later <resident kB> <anonymous
// huge kB> <mappings> <main heap kB> <main heap in use kB>` for each start,
// at the main window settled after the login and the heap's free pages
// handed back (the figures of the felt benchmark's login line; then what
// the user interface thread's heap keeps resident, and how much of it the
// program's blocks hold: the rest is free memory the heap kept resident),
// then `memory-gap <customers> <kB>`.
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/db_file.h"
#include "app/program_paths.h"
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
#include "platform/afx/afx_app.h"
#include "platform/base/codepage.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/store_file.h"
#include "platform/user/display_port.h"

#ifndef TAMS_BIN_DIR
#define TAMS_BIN_DIR "../bin"
#endif

namespace {

namespace fs = std::filesystem;
using benchwin::ClassOf;
using benchwin::TopWindow;
using felt::Clock;
using felt::MsSince;

constexpr char kChildSwitch[] = "--close-child=";
constexpr int kLoginWaitMs = 180000;
// The first send tick comes some seconds after the main window; its batch
// of tens of thousands of rows is handed over in parts.
constexpr int kBatchOutWaitMs = 300000;
constexpr int kCloseWaitMs = 300000;
constexpr int kGatewayBalance = 1000000;
// The program hands its heap's free pages back once the start's work has
// ended, some seconds after the main window at the latest.
constexpr int kHeapReturnWaitMs = 30000;

// ---- The installation ------------------------------------------------------

std::string MakeInstallation(const std::string& parent, const std::string& database,
                             const std::function<bool(const std::string&)>& prepare) {
  return benchinstall::MakeInstallation(parent, "tams-close", TAMS_BIN_DIR, database, prepare);
}

// The queue as the run wants it: `waiting` rows waiting, the others failed.
bool SetWaiting(const std::string& database, int waiting) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(database, kDbPassword, &err);
  if (!db) return false;
  const std::string sql = std::string(tenyears::U8(u8"UPDATE 短信发送队列 SET 已失败=1; UPDATE 短信发送队列 SET 已失败=0 "
                                                   u8"WHERE ID IN (SELECT ID FROM 短信发送队列 ORDER BY ID LIMIT ")) +
                          std::to_string(waiting) + ")";
  return sqlite3_exec(db->Handle(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The rows the data's stopped program left handed over (state 2), marked
// unconfirmed as a start marks them.
bool MarkLeftoversUnconfirmed(const std::string& database) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(database, kDbPassword, &err);
  return db && sqlite3_exec(db->Handle(), tenyears::U8(u8"UPDATE 短信发送队列 SET 已失败=3 WHERE 已失败=2"), nullptr,
                            nullptr, nullptr) == SQLITE_OK;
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

// The queue's rows by state, in the database the run left.
struct QueueCounts {
  long waiting = -1, unconfirmed = -1, handed = -1, total = -1;
};

QueueCounts CountQueue(const std::string& database) {
  QueueCounts counts;
  platform::data::DbError err;
  auto db = platform::data::Database::Open(database, kDbPassword, &err);
  if (!db) return counts;
  const auto count = [&](const char* where) {
    const std::string sql = std::string(tenyears::U8(u8"SELECT COUNT(*) FROM 短信发送队列")) + where;
    sqlite3_stmt* st = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  };
  counts.waiting = count(tenyears::U8(u8" WHERE 已失败=0"));
  counts.unconfirmed = count(tenyears::U8(u8" WHERE 已失败=3"));
  counts.handed = count(tenyears::U8(u8" WHERE 已失败=2"));
  counts.total = count("");
  return counts;
}

// ---- The child: reading the windows ----------------------------------------

std::atomic<bool> g_running{false};
SmsGatewayStub* g_gateway = nullptr;
// The times the program's thread (the process's first, which runs it) told
// the run-time allocator to hand the heap's free pages back: its calls pass
// through here.
std::atomic<int> g_heapReturns{0};
const std::thread::id g_programThread = std::this_thread::get_id();
std::atomic<int> g_registryWrites{0}, g_storeWrites{0};
Clock::time_point g_key, g_ended;

// Each store written after the question's OK, said on stderr with its time.
void CountStoreWrite(const std::string& path) {
  ++g_storeWrites;
  if (path == platform::RegistryHostPath()) ++g_registryWrites;
  std::fprintf(stderr, "close_bench: %.1f ms: %s written\n", MsSince(g_key), path.c_str());
}

HWND MainFrame() {
  HWND w = TopWindow(GetAppTitle().GetString());
  return w && ClassOf(w) != "#32770" ? w : nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (!g_running || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The same, going on once the program's run has ended (its composer still
// composes).
bool WaitUntilAfterTheRun(const std::function<bool()>& condition, int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void Settle() {
  felt::ThreadWatch watch;
  felt::WaitSettled(watch, Clock::now(), g_running);
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The process's anonymous memory held in huge pages, in kB, and its
// mappings.
void HugeAndMappings(long* hugeKb, int* mappings) {
  *hugeKb = 0;
  *mappings = 0;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  while (std::getline(smaps, line)) {
    // A mapping's line begins with its range; the lines after it with a
    // field's name and a colon.
    const std::string first = line.substr(0, line.find(' '));
    if (first == "AnonHugePages:") *hugeKb += std::atol(line.c_str() + first.size());
    else if (!first.empty() && first.back() != ':' && first.find('-') != std::string::npos) ++*mappings;
  }
}

// What the main heap (the mappings the system names [heap], one range the
// system may show in several: the user interface thread's, the other
// threads having heaps of their own) keeps resident, in kB.
long MainHeapResidentKb() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inHeap = false;
  long kb = 0;
  while (std::getline(smaps, line)) {
    const std::string first = line.substr(0, line.find(' '));
    if (!first.empty() && first.back() != ':' && first.find('-') != std::string::npos)
      inHeap = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
    else if (inHeap && first == "Rss:")
      kb += std::atol(line.c_str() + first.size());
  }
  return kb;
}

// What of the main heap the program's blocks hold, in kB: the run-time
// allocator's account of its first heap (the user interface thread's), what
// it took from the system less what lies free in it.
long MainHeapInUseKb() {
  char* text = nullptr;
  size_t size = 0;
  FILE* account = open_memstream(&text, &size);
  if (!account) return -1;
  malloc_info(0, account);
  std::fclose(account);
  const std::string xml(text, size);
  std::free(text);
  // The first heap's part ends where the second's, or the totals', begins.
  const size_t from = xml.find("<heap nr=\"0\">");
  if (from == std::string::npos) return -1;
  const std::string heap = xml.substr(from, xml.find("</heap>", from) - from);
  const auto sizeOf = [&](const char* element) -> long {
    const size_t at = heap.find(element);
    if (at == std::string::npos) return -1;
    const size_t value = heap.find("size=\"", at);
    return value == std::string::npos ? -1 : std::atol(heap.c_str() + value + 6);
  };
  const long taken = sizeOf("<system type=\"current\"");
  const long fast = sizeOf("<total type=\"fast\"");
  const long rest = sizeOf("<total type=\"rest\"");
  if (taken < 0 || fast < 0 || rest < 0) return -1;
  return (taken - fast - rest) / 1024;
}

// Whether the composed screen shows the frame's caption there, where the
// maximised frame had it: its pixels no longer the desktop's.
bool CaptionShows(const std::vector<POINT>& points) {
  std::shared_ptr<platform::Surface> screen = platform::ScreenSurface();
  if (!screen || !screen->bits || screen->bpp != 32) return true;
  // The desktop's own colour, whatever the skin made of the system's.
  const uint32_t desktop = screen->FromColor(platform::original::GetSysColor(COLOR_BACKGROUND));
  for (const POINT& p : points)
    if (p.y >= 0 && p.y < screen->height && p.x >= 0 && p.x < screen->width && screen->Row32(p.y)[p.x] != desktop)
      return true;
  return false;
}

// The splash, then the login answered by Enter; the main window settled.
HWND LogIn() {
  HWND login = nullptr;
  if (!WaitUntil([&] { return (login = TopWindow("登陆管理")) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "close_bench: no login\n");
    return nullptr;
  }
  Settle();
  platform::display::PressKey(VK_RETURN);
  HWND frame = nullptr;
  if (!WaitUntil([&] { return (frame = MainFrame()) != nullptr; }, kLoginWaitMs)) {
    std::fprintf(stderr, "close_bench: no main window\n");
    return nullptr;
  }
  Settle();
  return frame;
}

// Answers the close's question (the one message box there is) by Enter.
HWND CloseQuestion() {
  HWND box = nullptr;
  WaitUntil([&] { return (box = TopWindow("确认退出")) != nullptr; }, 20000);
  return box;
}

void CloseScript(int customers, int waiting, bool idle) {
  HWND frame = LogIn();
  if (!frame) return;
  if (!idle && !WaitUntil([] { return !g_gateway->SentMessages().empty(); }, kBatchOutWaitMs)) {
    std::fprintf(stderr, "close_bench: no batch went to the gateway\n");
    return;
  }
  Settle();
  RECT work{};
  ::GetWindowRect(frame, &work);
  const std::vector<POINT> caption{{work.left + 40, work.top + 8}, {(work.left + work.right) / 3, work.top + 8}};
  if (!CaptionShows(caption)) std::fprintf(stderr, "close_bench: the frame's caption is not where it is looked for\n");
  ::PostMessageA(frame, WM_CLOSE, 0, 0);
  if (!CloseQuestion()) {
    std::fprintf(stderr, "close_bench: no question\n");
    return;
  }
  Settle();
  g_key = Clock::now();
  const auto key = g_key;
  platform::SetStoreCommitWatcher(&CountStoreWrite);
  platform::display::PressKey(VK_RETURN);
  double gone = -1;
  if (WaitUntilAfterTheRun([&] { return !CaptionShows(caption); }, kCloseWaitMs)) gone = MsSince(key);
  if (!WaitUntil([] { return false; }, kCloseWaitMs) && g_running) {
    std::fprintf(stderr, "close_bench: the program did not end\n");
    return;
  }
  std::printf("close %d %d gone %.1f ended %.1f registry %d stores %d\n", customers, waiting, gone,
              felt::MsBetween(key, g_ended), g_registryWrites.load(), g_storeWrites.load());
  size_t numbers = 0;
  for (const SmsGatewayStub::Sent& sent : g_gateway->SentMessages()) numbers += sent.mobiles.size();
  std::printf("at-gateway %zu\n", numbers);
  std::fflush(stdout);
}

void MemoryScript(int customers, const char* which, const std::string& smapsOut) {
  HWND frame = LogIn();
  if (!frame) return;
  // The figures are the heap's once the start's work has ended and its free
  // pages have gone back.
  if (!WaitUntil([] { return g_heapReturns > 0; }, kHeapReturnWaitMs))
    std::fprintf(stderr, "close_bench: the program did not hand its heap back\n");
  Settle();
  long huge = 0;
  int mappings = 0;
  HugeAndMappings(&huge, &mappings);
  const long inUseKb = MainHeapInUseKb();
  std::printf("memory %d %s %ld %ld %d %ld %ld\n", customers, which, ResidentKb(), huge, mappings,
              MainHeapResidentKb(), inUseKb);
  std::fflush(stdout);
  if (!smapsOut.empty()) {
    // Read as a stream: the system gives the file no size.
    std::ifstream smaps("/proc/self/smaps");
    std::ofstream(smapsOut) << smaps.rdbuf();
    if (FILE* heaps = std::fopen((smapsOut + ".heaps.xml").c_str(), "w")) {
      malloc_info(0, heaps);
      std::fclose(heaps);
    }
  }
  ::PostMessageA(frame, WM_CLOSE, 0, 0);
  if (CloseQuestion()) platform::display::PressKey(VK_RETURN);
  WaitUntil([] { return false; }, kCloseWaitMs);
}

// The child's body: the program over the installation at `root`.
int RunChild(const std::string& root, const std::string& mode, int customers, int waiting) {
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("TAMS_PRINT_DIR", (root + "/print").c_str(), 1);
  SmsGatewayStub gateway;
  if (gateway.Port() == 0) return 1;
  gateway.SetAccount(g_strSmsUser.GetString(), g_strSmsPassword.GetString(), kGatewayBalance);
  gateway.PaceSends(0, true);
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
  g_running = true;
  std::thread script([&] {
    if (mode == "close" || mode == "idle")
      CloseScript(customers, waiting, mode == "idle");
    else
      MemoryScript(customers, mode.c_str(), getenv("TAMS_CLOSE_SMAPS") ? getenv("TAMS_CLOSE_SMAPS") : "");
  });
  char commandLine[] = "";
  AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  g_ended = Clock::now();
  g_running = false;
  gateway.Http().Release();
  script.join();
  felt::Composer() = nullptr;
  composer.Stop();
  std::fflush(stdout);
  _exit(0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_close_bench --customers=N [--waiting=N] [--cache=DIR] [--folders=DIR] [--runs=K] "
               "[--idle] [--memory [--smaps=DIR] [--current] [--no-leftovers]]\n");
  return 2;
}

bool RunOnce(const std::string& mode, int customers, int waiting, const std::string& root, std::string* out) {
  return benchproc::RunSelfAsChild(
      kChildSwitch + mode + "," + std::to_string(customers) + "," + std::to_string(waiting) + "," + root, out);
}

}  // namespace

extern "C" int malloc_trim(size_t pad) {
  using Trim = int (*)(size_t);
  static const Trim allocators = reinterpret_cast<Trim>(dlsym(RTLD_NEXT, "malloc_trim"));
  const int trimmed = allocators ? allocators(pad) : 0;
  if (std::this_thread::get_id() == g_programThread) ++g_heapReturns;
  return trimmed;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, sizeof kChildSwitch - 1) == 0) {
    // --close-child=<mode>,<customers>,<waiting>,<root>
    std::stringstream args(argv[1] + sizeof kChildSwitch - 1);
    std::string mode, customers, waiting, root;
    std::getline(args, mode, ',');
    std::getline(args, customers, ',');
    std::getline(args, waiting, ',');
    std::getline(args, root);
    return RunChild(root, mode, std::atoi(customers.c_str()), std::atoi(waiting.c_str()));
  }
  int customers = 0, waiting = 24000, runs = 1;
  bool idle = false, memory = false, current = false, leftovers = true;
  std::string cache = benchtmp::TempRoot() + "/tams-tenyears", folders, smaps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--customers=", 0) == 0) customers = std::atoi(a.c_str() + 12);
    else if (a.rfind("--waiting=", 0) == 0) waiting = std::atoi(a.c_str() + 10);
    else if (a.rfind("--cache=", 0) == 0) cache = a.substr(8);
    else if (a.rfind("--folders=", 0) == 0) folders = a.substr(10);
    else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
    else if (a.rfind("--smaps=", 0) == 0) smaps = a.substr(8);
    else if (a == "--idle") idle = true;
    else if (a == "--memory") memory = true;
    else if (a == "--current") current = true;
    else if (a == "--no-leftovers") leftovers = false;
    else return Usage();
  }
  if (customers <= 0) return Usage();
  fs::create_directories(cache);
  if (folders.empty()) folders = cache;
  fs::create_directories(folders);
  setenv("TENYEARS_DIR", cache.c_str(), 1);
  std::string database = tenyears::DatabaseOf(customers, TodaysShape());
  if (memory && !current) database = earlierformat::EarlierFormatOf(database);
  if (database.empty()) return 1;
  for (int run = 0; run < runs; ++run) {
    const std::string root =
        MakeInstallation(folders, database, [&](const std::string& db) {
          if (memory) return leftovers || MarkLeftoversUnconfirmed(db);
          return SetWaiting(db, waiting);
        });
    if (root.empty()) return 1;
    std::string out;
    bool ok = true;
    if (memory) {
      long first = 0, later = 0;
      for (const char* which : {"first", "later"}) {
        if (!smaps.empty())
          setenv("TAMS_CLOSE_SMAPS",
                 (fs::absolute(smaps) / (std::string(which) + "-" + std::to_string(run + 1) + ".smaps")).c_str(), 1);
        ok = RunOnce(which, customers, 0, root, &out) && ok;
        std::fputs(out.c_str(), stdout);
        char name[16] = {};
        long kb = 0;
        if (std::sscanf(out.c_str(), "memory %*d %15s %ld", name, &kb) == 2)
          (std::strcmp(which, "first") == 0 ? first : later) = kb;
      }
      std::printf("memory-gap %d %ld\n", customers, first - later);
    } else {
      const std::string db = root + "/prog/data/db.mdb";
      const long total = CountQueue(db).total;
      ok = RunOnce(idle ? "idle" : "close", customers, waiting, root, &out);
      std::fputs(out.c_str(), stdout);
      const QueueCounts after = CountQueue(db);
      const long lost = waiting - after.waiting - after.unconfirmed;
      std::printf("queue %ld %ld %ld %ld %ld\n", after.waiting, after.unconfirmed, after.handed, after.total, lost);
      if (lost != 0 || after.handed != 0 || after.total != total) {
        std::fprintf(stderr, "close_bench: the queue lost messages or kept rows handed over (%ld rows before)\n",
                     total);
        ok = false;
      }
    }
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!ok) {
      std::fprintf(stderr, "close_bench: run %d failed\n", run + 1);
      return 1;
    }
  }
  return 0;
}
