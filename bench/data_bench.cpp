// The database manager beside the same work done directly through the
// SQLite C API on the same encrypted file: reading a 66-column customer
// table as text, adding rows, and a customer search with date ranges and
// LIKE over 100,000 rows.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ado_database.h"
#include "bench/bench_temp.h"
#include "app/db_manager.h"
#include "platform/base/codepage.h"
#include "platform/com/runtime.h"

namespace {

const char* kPassword = "ferned372";
constexpr int kColumns = 66;

// The customer table: ID and 65 columns, a few of them numbers.
std::vector<std::string> ColumnNames() {
  std::vector<std::string> names = {"ID", "客户编号", "先生姓名", "小姐姓名", "咨询日期", "拍摄日期", "套系金额", "订金"};
  for (int i = static_cast<int>(names.size()); i < kColumns; ++i) names.push_back("字段" + std::to_string(i));
  return names;
}
bool IsNumber(int col) { return col == 6 || col == 7; }

struct Fixture {
  std::string dir, path;
  std::vector<std::string> names;  // GBK
  std::string createSql;           // GBK

  explicit Fixture(int rows) {
    dir = benchtmp::MakeTempDir("tams-bench");
    path = dir + "/db.mdb";
    names = ColumnNames();
    createSql = "create table list (ID COUNTER PRIMARY KEY";
    for (int c = 1; c < kColumns; ++c) createSql += "," + names[c] + (IsNumber(c) ? " LONG" : " TEXT(50)");
    createSql += ")";
    CoInitialize(nullptr);
    CDbManager db;
    // The file is made by the catalog; rows are filled directly for speed.
    CreateJetDatabase(path.c_str(), kPassword);
    db.Open(path.c_str(), kPassword);
    db.Execute(createSql.c_str());
    db.Close();
    Fill(rows);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  sqlite3* OpenDirect() const {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, kPassword, static_cast<int>(std::strlen(kPassword)));
    sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    return h;
  }

  void Fill(int rows) {
    sqlite3* h = OpenDirect();
    std::string sql = "INSERT INTO list VALUES (NULL";
    for (int c = 1; c < kColumns; ++c) sql += ",?";
    sql += ")";
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    const char* surnames[] = {"张", "李", "王", "刘", "陈"};
    for (int r = 0; r < rows; ++r) {
      for (int c = 1; c < kColumns; ++c) {
        std::string v;
        if (IsNumber(c)) {
          sqlite3_bind_int(st, c, r % 10000);
          continue;
        }
        if (c == 2 || c == 3) v = std::string(surnames[r % 5]) + "先生" + std::to_string(r);
        else if (c == 4 || c == 5) {
          char d[16];
          std::snprintf(d, sizeof d, "%04d-%02d-%02d", 2020 + r % 5, 1 + r % 12, 1 + r % 28);
          v = d;
        } else v = "值" + std::to_string(r) + "-" + std::to_string(c);
        sqlite3_bind_text(st, c, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
};

// ---- (a) 5,000 rows of 66 columns, every field as text ----

void BM_ReadAll_Manager(benchmark::State& state) {
  Fixture f(5000);
  CDbManager db;
  db.Open(f.path.c_str(), kPassword);
  std::vector<CString> cols;
  for (auto& n : f.names) cols.emplace_back(n.c_str());
  for (auto _ : state) {
    size_t bytes = 0;
    db.Query("select * from list");
    int n = db.GetRecordCount();
    CString v;
    for (int r = 0; r < n; ++r) {
      for (auto& c : cols) {
        db.GetFieldString(c, &v);
        bytes += static_cast<size_t>(v.GetLength());
      }
      db.MoveNext();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadAll_Manager)->Unit(benchmark::kMillisecond);

void BM_ReadAll_Direct(benchmark::State& state) {
  Fixture f(5000);
  sqlite3* h = f.OpenDirect();
  for (auto _ : state) {
    size_t bytes = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM list", -1, &st, nullptr);
    std::string v;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < kColumns; ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        v.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
        bytes += v.size();
      }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_close(h);
}
BENCHMARK(BM_ReadAll_Direct)->Unit(benchmark::kMillisecond);

// ---- (b) 10,000 rows added one by one ----

void BM_AddRecord_Manager(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fixture f(0);
    CDbManager db;
    db.Open(f.path.c_str(), kPassword);
    AllocateSqlBuffer();
    for (int c = 1; c < 11; ++c) std::strcpy(g_SqlFieldNames[c - 1], f.names[static_cast<size_t>(c)].c_str());
    state.ResumeTiming();
    for (int r = 0; r < 10000; ++r) {
      db.Query("select top 1 * from list");
      for (int c = 0; c < 10; ++c) g_SqlValues[c].Format("%d", r * 10 + c);
      db.AddRecord(g_SqlFieldNames, g_SqlValues, 10);
    }
    state.PauseTiming();
    db.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddRecord_Manager)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddRecord_Direct(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Fixture f(0);
    sqlite3* h = f.OpenDirect();
    std::string sql = "INSERT INTO list (";
    for (int c = 1; c < 11; ++c) sql += (c > 1 ? "," : "") + platform::GbkToUtf8(f.names[static_cast<size_t>(c)]);
    sql += ") VALUES (?,?,?,?,?,?,?,?,?,?)";
    state.ResumeTiming();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    for (int r = 0; r < 10000; ++r) {
      for (int c = 0; c < 10; ++c) {
        std::string v = std::to_string(r * 10 + c);
        sqlite3_bind_text(st, c + 1, v.c_str(), -1, SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
      benchmark::DoNotOptimize(sqlite3_last_insert_rowid(h));
    }
    sqlite3_finalize(st);
    state.PauseTiming();
    sqlite3_close(h);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddRecord_Direct)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- (c) customer search over 100,000 rows ----

Fixture& Big() {
  static Fixture* f = new Fixture(100000);
  return *f;
}

// The one statement both sides run: the data layer with its translation and
// record set, the engine directly. Dates are stored as whole 'yyyy-mm-dd'
// texts, so comparing the texts is comparing the dates.
constexpr char kSearchStatement[] =
    "SELECT * FROM list WHERE 咨询日期 >= '2021-03-01' AND 咨询日期 <= '2021-09-30' AND 先生姓名 LIKE '%张%' "
    "ORDER BY ID DESC";

// The search through the data layer, each row's husband read as text; the
// number of rows.
int SearchThroughManager(CDbManager& db) {
  db.Query(kSearchStatement);
  int n = db.GetRecordCount();
  CString v;
  for (int r = 0; r < n; ++r) {
    db.GetFieldString("先生姓名", &v);
    db.MoveNext();
  }
  return n;
}

// The search on the engine directly, every column of every row read as
// text; the number of rows.
int SearchDirect(sqlite3* h, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
  int n = 0;
  std::string v;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < kColumns; ++c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      v.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
    }
    ++n;
  }
  sqlite3_finalize(st);
  return n;
}

void BM_Search_Manager(benchmark::State& state) {
  CDbManager db;
  db.Open(Big().path.c_str(), kPassword);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchThroughManager(db));
  }
}
BENCHMARK(BM_Search_Manager)->Unit(benchmark::kMillisecond);

void BM_Search_Direct(benchmark::State& state) {
  sqlite3* h = Big().OpenDirect();
  std::string sql = platform::GbkToUtf8(kSearchStatement);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchDirect(h, sql));
  }
  sqlite3_close(h);
}
BENCHMARK(BM_Search_Direct)->Unit(benchmark::kMillisecond);

// The same search as the first statement of a connection just opened: the
// file's pages are read and decrypted into a cache still empty (the
// program's connection keeps most of the file, the direct one its default
// two megabytes).
void BM_FirstSearch_Manager(benchmark::State& state) {
  Big();
  for (auto _ : state) {
    CDbManager db;
    db.Open(Big().path.c_str(), kPassword);
    benchmark::DoNotOptimize(SearchThroughManager(db));
    state.PauseTiming();
    db.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSearch_Manager)->Unit(benchmark::kMillisecond);

void BM_FirstSearch_Direct(benchmark::State& state) {
  std::string sql = platform::GbkToUtf8(kSearchStatement);
  Big();
  for (auto _ : state) {
    sqlite3* h = Big().OpenDirect();
    benchmark::DoNotOptimize(SearchDirect(h, sql));
    state.PauseTiming();
    sqlite3_close(h);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSearch_Direct)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
