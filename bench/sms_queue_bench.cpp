// Queueing short messages: 1,000 messages through the SMS queue window's
// EnqueueMessage into a queue table of 10,000 rows, beside the same insert
// and re-read of each new row (its ID, then the time the table gave it) done
// directly through the SQLite C API on the same encrypted file in the same
// run. Both commit each row on its own, as the window does. Literals here
// are GBK, as in the program; the engine takes UTF-8.
//
//   build/bench/bench_sms_queue_bench    (TMPDIR=/dev/shm leaves the disk's
//                                         syncs out of the figures)
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/program_paths.h"
#include "contact/sms_queue_window.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/jetfunctions.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

constexpr int kExistingRows = 10000;
constexpr int kQueued = 1000;

std::string U8(const char* gbk) { return platform::GbkToUtf8(gbk); }

// A program folder with data\db.mdb made from the schema script and its
// queue filled with 10,000 rows, waiting and failed.
struct QueueFolder {
  std::string dir, path;

  QueueFolder() {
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
    sqlite3* h = OpenDirect();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = U8("INSERT INTO 短信发送队列 (先生,小姐,号码,内容,已失败) VALUES (?,?,?,?,?)");
    const std::string husband = U8("王"), wife = U8("李"), content = U8("王先生您好,您的照片已到,请来店取件");
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    for (int r = 0; r < kExistingRows; ++r) {
      std::string number = "139" + std::to_string(10000000 + r);
      sqlite3_bind_text(st, 1, husband.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, wife.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, content.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 5, r % 3 == 0 ? 1 : 0);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
  ~QueueFolder() { std::filesystem::remove_all(dir); }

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
    static CWnd owner;
    owner.Attach(CreateWindowExA(0, "STATIC", "main panel", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                 nullptr));
    auto* window = new dlg_ShortMsgDengDai;
    if (!window->Create(dlg_ShortMsgDengDai::IDD, &owner) || !window->m_pDb) {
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
