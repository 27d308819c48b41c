// Ten years of a studio's data (see ten_years_db.h) at 10,000, 50,000 and
// 100,000 customer records: each action's statements as the program runs
// them (translated, run and read whole through the data layer) against the
// best statement SQLite has for the same figure on the same file, through
// its C API with the same indexes. The databases are written once per size
// into TMPDIR (/dev/shm keeps the disk out of the figures).
//
//   build/bench/bench/bench_ten_years_bench --benchmark_counters_tabular=true
//
// "Cold" is the start-up's data work in a process of its own (this program
// started again with --cold-child): the first scan after start, with the
// process's memory untouched and every page read and decrypted anew. The
// others run on an open, warm connection, as the program does after start.
// Peak RSS is reported by the last benchmark.
//
// TENYEARS_DIR=<folder> keeps the databases there (tenyears-<n>.mdb) and
// reuses them in later runs instead of writing them again. --plan=<file>
// prints each action's statements as the data layer runs them and the best
// statement, with the engine's plan of each on that database (an empty one
// is made when the file is missing). --pairs=<customers> [<part of a name>]
// runs each action's two sides one after the other, 41 times, and prints
// the minimum and median of each and their ratios: on a loaded machine the
// two sides then share the same minutes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/db_file.h"
#include "bench/bench_process.h"
#include "bench/ten_years_db.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetsql.h"
#include "records/reminder_queries.h"
#include "reports/year_condition.h"

namespace {

using tenyears::U8;

// The program's connection per size, kept open (warm) between runs.
platform::data::Database& Ours(int customers) {
  static std::map<int, std::unique_ptr<platform::data::Database>> open;
  auto& db = open[customers];
  if (!db) {
    platform::data::DbError err;
    db = platform::data::Database::Open(tenyears::DatabaseOf(customers), kDbPassword, &err);
    if (!db) abort();
  }
  return *db;
}

// A plain SQLite connection on the same file, keyed and cached alike.
sqlite3* Best(int customers) {
  static std::map<int, sqlite3*> open;
  sqlite3*& h = open[customers];
  if (!h) {
    // The data layer keys the file and sizes the cache; the raw handle of a
    // second connection of it is the plain C API from there on.
    static std::map<int, std::unique_ptr<platform::data::Database>> keep;
    platform::data::DbError err;
    keep[customers] = platform::data::Database::Open(tenyears::DatabaseOf(customers), kDbPassword, &err);
    if (!keep[customers]) abort();
    h = keep[customers]->Handle();
  }
  return h;
}

// An action of several statements lists them separated by this.
constexpr char kNextStatement[] = "\n;\n";

// The statements of an action, in order.
std::vector<std::string> Statements(const std::string& action) {
  std::vector<std::string> all;
  size_t from = 0;
  for (size_t next; (next = action.find(kNextStatement, from)) != std::string::npos;
       from = next + sizeof kNextStatement - 1)
    all.push_back(action.substr(from, next - from));
  all.push_back(action.substr(from));
  return all;
}

long RunOne(platform::data::Database& db, const std::string& utf8);

// Runs the statements of an action in the program's dialect (UTF-8 here)
// and reads every row, as the pages do; the rows of all of them.
long RunOurs(platform::data::Database& db, const std::string& utf8) {
  long rows = 0;
  for (const std::string& statement : Statements(utf8)) rows += RunOne(db, statement);
  return rows;
}

long RunOne(platform::data::Database& db, const std::string& utf8) {
  platform::data::DbError err;
  auto rs = db.Query(platform::Utf8ToGbk(utf8), &err);
  if (!rs) {
    std::fprintf(stderr, "%s\n%s\n", utf8.c_str(), platform::GbkToUtf8(err.description).c_str());
    abort();
  }
  // Each cell as text, as the best side takes it from SQLite: a text cell
  // is read where it lies, a number or date is written out.
  std::string text;
  std::string_view view;
  for (long r = 0; r < rs->RowCount(); ++r)
    for (int c = 0; c < rs->ColumnCount(); ++c) {
      if (rs->TextCell(r, c, &view)) {
        benchmark::DoNotOptimize(view.data());
        continue;
      }
      text.clear();
      rs->AppendText(r, c, &text);
      benchmark::DoNotOptimize(text.data());
    }
  return rs->RowCount();
}

// Steps a SQLite statement and reads every column of every row.
long RunBest(sqlite3* h, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n%s\n", sql.c_str(), sqlite3_errmsg(h));
    abort();
  }
  long rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
  }
  sqlite3_finalize(st);
  return rows;
}

// ---- the actions: the program's statements and SQLite's best ------------

struct Action {
  const char* name;
  std::string ours;  // the program's dialect
  std::string best;  // SQLite
};

std::string Reminders() {
  const ReminderDate d{tenyears::kTodayYear, tenyears::kTodayMonth, tenyears::kTodayDay};
  const ReminderDate lunar{2026, 3, 21};
  return platform::GbkToUtf8(ReminderCountsQuery(d, false, &lunar));
}

std::string ReminderList(ReminderKind kind) {
  const ReminderDate d{tenyears::kTodayYear, tenyears::kTodayMonth, tenyears::kTodayDay};
  const ReminderDate lunar{2026, 3, 21};
  return platform::GbkToUtf8(ReminderQuery(kind, d, false, &lunar));
}

// The statistics pages' condition on the year 2025 of the order date.
std::string Year(bool atStart) { return YearInDateCondition(U8(u8"咨询日期"), "2025", atStart); }

const std::vector<Action>& Actions() {
  static const std::vector<Action> actions = {
      {"customer page fill", U8(u8"select top 50 * from list order by ID desc"),
       U8(u8"SELECT * FROM list ORDER BY ID DESC LIMIT 50")},
      {"keyword search",
       U8(u8"select distinct  * from list where (cdate(咨询日期)>=cdate('2026-04-07')) and "
          u8"(cdate(咨询日期)<=cdate('2026-05-07'))  and 先生姓名 like '%张9%' "),
       U8(u8"SELECT DISTINCT * FROM list WHERE 咨询日期 BETWEEN '2026-04-07' AND '2026-05-07' AND 先生姓名 LIKE '%张9%'")},
      {"date-range search",
       U8(u8"select distinct  * from list where (cdate(咨询日期)>=cdate('2026-04-07')) and "
          u8"(cdate(咨询日期)<=cdate('2026-05-07')) "),
       U8(u8"SELECT DISTINCT * FROM list WHERE 咨询日期 BETWEEN '2026-04-07' AND '2026-05-07'")},
      {"reminders recount",
       Reminders() + U8(u8"\n;\nselect count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2"
                        u8"\n;\nselect count(*) as n from 短信发送队列 where 已失败=1 or 已失败=3"),
       U8(u8"SELECT (SELECT count(*) FROM list WHERE 照片情况=0 AND 拍摄日期<='2026-05-07' AND 拍摄日期<>'1940-01-01'),"
          u8"(SELECT count(*) FROM list WHERE 照片情况<2 AND 看样日期<='2026-05-07' AND 看样日期<>'1940-01-01'),"
          u8"(SELECT count(*) FROM list WHERE 照片情况<4 AND 看版日期<='2026-05-07' AND 看版日期<>'1940-01-01'),"
          u8"(SELECT count(*) FROM list WHERE 到件数量=件总数 AND 取件数量<件总数 AND 取件日期<='2026-05-07' AND 取件日期<>'1940-01-01'),"
          u8"(SELECT count(*) FROM list WHERE 佳期='2026-05-07' AND 新娘装='是'),"
          u8"(SELECT count(*) FROM list WHERE (substr(先生生日, -6)='-05-07' AND 先生生日类型='公历') OR "
          u8"(substr(小姐生日, -6)='-05-07' AND 小姐生日类型='公历') "
          u8"OR (substr(先生生日, -6)='-03-21' AND 先生生日类型='农历') OR (substr(小姐生日, -6)='-03-21' AND 小姐生日类型='农历')),"
          u8"(SELECT count(*) FROM list WHERE (substr(宝宝生日, -6)='-05-07' AND 宝宝生日类型='公历') OR "
          u8"(substr(宝宝生日, -6)='-03-21' AND 宝宝生日类型='农历')),"
          u8"(SELECT count(*) FROM list WHERE substr(佳期, -6)='-05-07' AND 佳期<>'1940-01-01'),"
          u8"(SELECT count(*) FROM 短信发送队列 WHERE 已失败 IN (0,2)),"
          u8"(SELECT count(*) FROM 短信发送队列 WHERE 已失败 IN (1,3))")},
      {"list: shooting", ReminderList(ReminderKind::Shooting),
       U8(u8"SELECT * FROM list WHERE 照片情况=0 AND 拍摄日期<='2026-05-07' AND 拍摄日期<>'1940-01-01'")},
      {"list: proof", ReminderList(ReminderKind::Proof),
       U8(u8"SELECT * FROM list WHERE 照片情况<2 AND 看样日期<='2026-05-07' AND 看样日期<>'1940-01-01'")},
      {"list: layout", ReminderList(ReminderKind::Layout),
       U8(u8"SELECT * FROM list WHERE 照片情况<4 AND 看版日期<='2026-05-07' AND 看版日期<>'1940-01-01'")},
      {"list: pick-up", ReminderList(ReminderKind::Pickup),
       U8(u8"SELECT * FROM list WHERE 到件数量=件总数 AND 取件数量<件总数 AND 取件日期<='2026-05-07' AND 取件日期<>'1940-01-01'")},
      {"list: bridal", ReminderList(ReminderKind::Bridal),
       U8(u8"SELECT * FROM list WHERE 佳期='2026-05-07' AND 新娘装='是'")},
      {"list: birthdays", ReminderList(ReminderKind::Birthday),
       U8(u8"SELECT * FROM list WHERE (substr(先生生日, -6)='-05-07' AND 先生生日类型='公历') OR "
          u8"(substr(小姐生日, -6)='-05-07' AND 小姐生日类型='公历') "
          u8"OR (substr(先生生日, -6)='-03-21' AND 先生生日类型='农历') OR (substr(小姐生日, -6)='-03-21' AND 小姐生日类型='农历')")},
      {"list: babies", ReminderList(ReminderKind::BabyBirthday),
       U8(u8"SELECT * FROM list WHERE (substr(宝宝生日, -6)='-05-07' AND 宝宝生日类型='公历') OR "
          u8"(substr(宝宝生日, -6)='-03-21' AND 宝宝生日类型='农历')")},
      {"list: anniversaries", ReminderList(ReminderKind::Anniversary),
       U8(u8"SELECT * FROM list WHERE substr(佳期, -6)='-05-07' AND 佳期<>'1940-01-01'")},
      {"source analysis", U8(u8"SELECT 客户来源,咨询日期 FROM list WHERE ") + Year(false),
       U8(u8"SELECT 客户来源,咨询日期 FROM list WHERE 咨询日期 >= '2025-' AND 咨询日期 < '2025.'")},
      {"staff comparison",
       U8(u8"SELECT 咨询日期,前后期总额,门市,化妆师,礼服师,摄影师,看样师,数码修片师,客户经理,取件师,看版师,试装师 FROM list "
          u8"WHERE ") + Year(false),
       U8(u8"SELECT 咨询日期,前后期总额,门市,化妆师,礼服师,摄影师,看样师,数码修片师,客户经理,取件师,看版师,试装师 FROM list "
          u8"WHERE 咨询日期 >= '2025-' AND 咨询日期 < '2025.'")},
      {"individual results", U8(u8"SELECT 咨询日期 FROM list WHERE ") + Year(true) + U8(u8" AND 摄影师='王丽'"),
       U8(u8"SELECT 咨询日期 FROM list WHERE 咨询日期 >= '2025-' AND 咨询日期 < '2025.' AND 摄影师='王丽'")},
      {"card page fill", U8(u8"select top 50 * from 会员卡 where 卡名<>'推荐人'"),
       U8(u8"SELECT * FROM 会员卡 WHERE 卡名<>'推荐人' LIMIT 50")},
      {"card summary",
       U8(u8"select count(*) as n from 会员卡 where 待升级<>0 and 卡名<>'推荐人'\n;\n"
          u8"select count(*) as n from 会员卡 where 积分>0 and 卡名<>'推荐人'\n;\n"
          u8"select count(*) as n from 会员卡 where (cdate(重消费日期)<DateAdd('yyyy', int(DateDiff('m',cdate(发卡日期),now())/12) "
          u8",cdate(发卡日期)) AND 重消费日期<>'1940-01-01') or (重消费日期='1940-01-01' AND "
          u8"DateDiff('yyyy',cdate(发卡日期),now())>0)"),
       U8(u8"SELECT (SELECT count(*) FROM 会员卡 WHERE 待升级<>0 AND 卡名<>'推荐人'),"
          u8"(SELECT count(*) FROM 会员卡 WHERE 积分>0 AND 卡名<>'推荐人'),"
          u8"(SELECT count(*) FROM 会员卡 WHERE (重消费日期 < date(发卡日期, '+' || ((strftime('%Y','now') - substr(发卡日期,1,4)) * 12 "
          u8"+ strftime('%m','now') - substr(发卡日期,6,2)) / 12 || ' years') AND 重消费日期<>'1940-01-01') "
          u8"OR (重消费日期='1940-01-01' AND strftime('%Y','now') - substr(发卡日期,1,4) > 0))")},
      {"card search", U8(u8"select * from 会员卡 where (先生姓名 like '%张12%') and 卡名<>'推荐人'"),
       U8(u8"SELECT * FROM 会员卡 WHERE 先生姓名 LIKE '%张12%' AND 卡名<>'推荐人'")},
      {"points history", U8(u8"SELECT * FROM 会员卡积分详情 WHERE 所属会员卡='000000123' order by ID desc"),
       U8(u8"SELECT * FROM 会员卡积分详情 WHERE 所属会员卡='000000123' ORDER BY ID DESC")},
      {"SMS queue load", U8(u8"SELECT * FROM 短信发送队列 WHERE 已失败=0 OR 已失败=2 order by ID"),
       U8(u8"SELECT * FROM 短信发送队列 WHERE 已失败 IN (0,2) ORDER BY ID")},
      {"follow-up page fill", U8(u8"select top 50 * from 电话回访"), U8(u8"SELECT * FROM 电话回访 LIMIT 50")},
      {"print preview rows", U8(u8"select top 50 * from list order by ID desc"),
       U8(u8"SELECT * FROM list ORDER BY ID DESC LIMIT 50")},
  };
  return actions;
}

void BM_Ours(benchmark::State& state) {
  const Action& a = Actions()[static_cast<size_t>(state.range(1))];
  platform::data::Database& db = Ours(static_cast<int>(state.range(0)));
  long rows = RunOurs(db, a.ours);  // warm
  for (auto _ : state) rows = RunOurs(db, a.ours);
  state.SetLabel(a.name);
  state.counters["rows"] = static_cast<double>(rows);
  // The process's peak so far: run the program's side alone
  // (--benchmark_filter=BM_Ours/100000/) for the program's figure, as
  // SQLite's side keeps a connection and cache of its own.
  state.counters["peak_rss_mb"] = benchproc::OwnPeakRssMb();
}

void BM_Best(benchmark::State& state) {
  const Action& a = Actions()[static_cast<size_t>(state.range(1))];
  sqlite3* h = Best(static_cast<int>(state.range(0)));
  long rows = RunBest(h, a.best);
  for (auto _ : state) rows = RunBest(h, a.best);
  state.SetLabel(a.name);
  state.counters["rows"] = static_cast<double>(rows);
}

// The start-up's data work on a file just opened: the open itself, the
// customer page's first fill and the first reminders recount (the first,
// cold reads of the file). Returns the time in milliseconds.
double ColdStartMs(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  platform::data::DbError err;
  auto db = platform::data::Database::Open(path, kDbPassword, &err);
  if (!db) abort();
  RunOurs(*db, Actions()[0].ours);
  RunOurs(*db, Actions()[3].ours);  // the reminders recount
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the cold start in a new process of this program; its time, and its
// peak resident memory in MB.
double ColdStartInChild(const std::string& path, double* childRssMb) {
  std::string text;
  if (!benchproc::RunSelfAsChild("--cold-child=" + path, &text)) abort();
  double ms = 0;
  if (std::sscanf(text.c_str(), "%lf %lf", &ms, childRssMb) != 2) abort();
  return ms;
}

void BM_ColdStart(benchmark::State& state) {
  const std::string path = tenyears::DatabaseOf(static_cast<int>(state.range(0)));
  double rss = 0;
  for (auto _ : state) state.SetIterationTime(ColdStartInChild(path, &rss) / 1000.0);
  state.counters["child_peak_rss_mb"] = rss;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int customers : {10000, 50000, 100000})
    for (size_t a = 0; a < Actions().size(); ++a) b->Args({customers, static_cast<long>(a)});
}

}  // namespace

BENCHMARK(BM_Ours)->Apply(Sizes)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_Best)->Apply(Sizes)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_ColdStart)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

int main(int argc, char** argv) {
  constexpr char kChild[] = "--cold-child=";
  if (argc == 2 && std::strncmp(argv[1], kChild, sizeof kChild - 1) == 0) {
    const double ms = ColdStartMs(argv[1] + sizeof kChild - 1);
    std::printf("%.3f %.1f\n", ms, benchproc::OwnPeakRssMb());
    return 0;
  }
  constexpr char kPlan[] = "--plan=";
  if (argc == 2 && std::strncmp(argv[1], kPlan, sizeof kPlan - 1) == 0) {
    std::string path = argv[1] + sizeof kPlan - 1;
    std::string error;
    if (!std::filesystem::exists(path) && !tenyears::MakeTenYearsDb(path, 0, &error)) return 1;
    platform::data::DbError err;
    auto db = platform::data::Database::Open(path, kDbPassword, &err);
    if (!db) return 1;
    auto plan = [&](const std::string& sql) {
      std::printf("%s\n", sql.c_str());
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db->Handle(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) std::printf("  %s\n", sqlite3_column_text(st, 3));
      sqlite3_finalize(st);
    };
    // Each action's statements as the data layer runs them (with the rowid
    // it appends), then the best statement.
    platform::data::TranslateOptions asRun;
    asRun.appendRowid = true;
    asRun.oddTextsIndexed = [&](std::string_view table, std::string_view column) {
      return db->OddTextsIndexed(table, column);
    };
    asRun.holdsTexts = [&](std::string_view table, std::string_view column) { return db->HoldsTexts(table, column); };
    for (const Action& a : Actions()) {
      std::printf("==== %s\n-- ours\n", a.name);
      for (const std::string& statement : Statements(a.ours))
        plan(platform::data::TranslateJetSql(statement, asRun).sql);
      std::printf("-- best\n");
      plan(a.best);
    }
    return 0;
  }
  constexpr char kPairs[] = "--pairs=";
  if (argc >= 2 && std::strncmp(argv[1], kPairs, sizeof kPairs - 1) == 0) {
    const int customers = std::atoi(argv[1] + sizeof kPairs - 1);
    const char* only = argc >= 3 ? argv[2] : nullptr;
    for (size_t k = 0; k < Actions().size(); ++k) {
      const Action& a = Actions()[k];
      if (only && std::strstr(a.name, only) == nullptr) continue;
      platform::data::Database& db = Ours(customers);
      sqlite3* h = Best(customers);
      RunOurs(db, a.ours);
      RunBest(h, a.best);
      std::vector<double> o, b;
      constexpr int kRounds = 41;
      for (int i = 0; i < kRounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        RunOurs(db, a.ours);
        auto t1 = std::chrono::steady_clock::now();
        RunBest(h, a.best);
        auto t2 = std::chrono::steady_clock::now();
        o.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      }
      std::sort(o.begin(), o.end());
      std::sort(b.begin(), b.end());
      std::printf("%-22s min %7.3f / %7.3f = %.2f   median %7.3f / %7.3f = %.2f\n", a.name, o[0], b[0], o[0] / b[0],
                  o[o.size() / 2], b[b.size() / 2], o[o.size() / 2] / b[b.size() / 2]);
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
