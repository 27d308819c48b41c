// Saving a new customer record with a membership card and a referrer card,
// as the record dialog's OK does it: the checks, the row written, both
// cards recomputed, the arrived products rewritten, the referrer's two
// messages stored in the queue table, then the daily reminders'
// eight counts. On 50,000 and 100,000 records, each save with a card pair
// of its own; beside the same statements translated by hand and run
// through the SQLite C API on the same kind of file, reading every column
// of every row as text where the program reads a recordset. Separate
// figures for the save and for the recount show where the time goes: the
// save's look-ups run on indexes, the recount's date and birthday
// conditions scan the table.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "bench/template_db.h"
#include "platform/base/codepage.h"
#include "platform/com/runtime.h"
#include "app/page_globals.h"
#include "platform/data/cipher_key.h"
#include "platform/data/sqlquote.h"
#include "records/customer_save.h"
#include "records/daily_reminders.h"

namespace {

constexpr int kRecordsPerCard = 5;
constexpr int kRate = 10;
// The reminders' date, and the lunar month and day standing for it.
constexpr ReminderDate kDay{2026, 5, 7};
constexpr ReminderDate kLunarDay{2026, 3, 21};

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
std::string Q(const std::string& value) { return platform::data::SqlQuote(value); }

std::string CardNumber(int card) {
  char number[16];
  std::snprintf(number, sizeof number, "%09d", card);
  return number;
}
std::string CardNumberOf(int row) { return CardNumber(row / kRecordsPerCard); }

struct Customers : BenchTemplateDb {
  int cards;
  explicit Customers(int rows) : BenchTemplateDb("customersave"), cards(rows / kRecordsPerCard) {
    sqlite3* h = db->Handle();
    InsertShownCustomers(h, rows, CardNumberOf);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       U8(u8"INSERT INTO 会员卡 (卡号,卡名,先生姓名,小姐姓名,先生电话,小姐电话) "
                          u8"VALUES (?,'金卡','张先生','李小姐','13800000000','13900000000')"),
                       -1, &st, nullptr);
    for (int c = 0; c < cards; ++c) {
      sqlite3_bind_text(st, 1, CardNumber(c).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, U8(u8"INSERT INTO dbset (变量名,值) VALUES ('重新计算积分','0')"), nullptr, nullptr, nullptr);
    // As in a studio's table, most records are done: one in twenty still
    // waits for its photos or products.
    sqlite3_exec(h,
                 U8(u8"UPDATE list SET 照片情况=5,件总数=3,到件数量=3,取件数量=3 WHERE ID % 20 <> 0"),
                 nullptr, nullptr, nullptr);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
  // The card pair of save number n: a card and the next one as referrer.
  std::string Card(int n) const { return CardNumber((2 * n) % (cards - 1)); }
  std::string Referrer(int n) const { return CardNumber((2 * n) % (cards - 1) + 1); }
};

// The package of every save: photos on 设计版面, one product arrived, one
// collected, one still out.
// Program texts are GBK (plain literals); the direct side writes UTF-8.
PackageRows Grid() {
  return {{3, "照片 × 30", "未填写"}, {1, "相册 × 1", "2026-05-02"}, {3, "相框 × 2", "2026-05-03"}, {0, "放大 × 1", "未填写"}};
}
struct DirectRow {
  const char* product;
  const char* date;
  const char* status;
};
const DirectRow kArrivedRows[] = {{U8(u8"相册 × 1"), "2026-05-02", U8(u8"已到件")},
                                  {U8(u8"相框 × 2"), "2026-05-03", U8(u8"已取件")}};

// What the dialog hands over for a new record: every column with a control
// (the three later payments shown, not their total).
CustomerForm NewRecordForm(int n, const std::string& card, const std::string& referrer) {
  CustomerForm form;
  form.bNewRecord = true;
  form.grid = Grid();
  form.nOptions[0] = g_bPrintReceipt;
  form.nOptions[1] = g_bPrintOrder;
  form.nOptions[2] = g_bSmsToReferrer;
  form.nOptions[3] = g_bPrintVoucher;
  for (int c = 1; c < kColCustomerCount; ++c) {
    if (c == 30 || c == 31 || c == 35) continue;
    form.bHasControl[c] = true;
    switch (g_ColCustomer[c].nKind) {
      case kColDate:
        form.strText[c] = "未填写";
        break;
      case kColNumber:
        form.strText[c] = "0";
        break;
      case kColPickList:
        form.strText[c] = "未选择";
        break;
      default:
        break;
    }
  }
  form.strText[1].Format("B%d", n);
  form.strText[2] = "王先生";
  form.strText[3] = "赵小姐";
  form.strText[14] = "13700000000";
  form.strText[15] = "13600000000";
  form.strText[16] = "2026-05-07";
  form.strText[22] = "3000";
  form.strText[23] = "1000";
  form.strText[33] = card.c_str();
  form.strText[34] = referrer.c_str();
  return form;
}

// The program's side: g_pDb on the fixture's file.
struct Program {
  bool ok = false;
  explicit Program(const Customers& f) {
    CoInitialize(nullptr);
    AllocateSqlBuffer();
    FillCustomerColumns();
    g_pDb = new CDbManager;
    ok = g_pDb->Open(f.path.c_str(), kDbPassword) == 1;
    g_CardLevels.SetRate(kRate);
    g_bSmsToReferrer = 1;
  }
  ~Program() {
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }
};

bool ProgramSave(const Customers& f, int n) {
  CustomerForm form = NewRecordForm(n, f.Card(n), f.Referrer(n));
  StringPairList cards;
  CString referrerName;
  int queued = 0;
  const SaveOutcome out = SaveCustomerRecord(form, cards, referrerName, [&queued](long) { ++queued; });
  return out.result == SaveResult::Saved && queued == 2;
}

// The eight counts of the reminders pane, as it takes them.
int ProgramRecount() {
  int total = 0;
  for (int k = 0; k < kReminderKindCount; ++k) {
    g_pDb->Query(dlg_meiritixing::Query(static_cast<ReminderKind>(k), kDay, false, &kLunarDay).c_str());
    total += g_pDb->GetRecordCount();
  }
  return total;
}

// ---- the same statements through the C API ----

class Direct {
 public:
  explicit Direct(const Customers& f) {
    sqlite3_open_v2(f.path.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr);
    platform::data::KeyConnection(h_, kDbPassword);
    sqlite3_exec(h_, "PRAGMA cache_size=-16000", nullptr, nullptr, nullptr);
    PrepareInsert();
  }
  ~Direct() { sqlite3_close(h_); }

  // Runs a statement, reading every column of every row as text; the rows.
  int Rows(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(h_));
      std::abort();
    }
    const int n = sqlite3_column_count(st);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c)
        if (sqlite3_column_text(st, c)) bytes_ += static_cast<size_t>(sqlite3_column_bytes(st, c));
      ++rows;
    }
    sqlite3_finalize(st);
    return rows;
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr);
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* Handle() const { return h_; }

  bool Save(const Customers& f, int n) {
    std::string number = "B" + std::to_string(n);
    number.insert(0, 9 - number.size(), '0');  // as the program pads it
    const std::string card = f.Card(n), referrer = f.Referrer(n);
    if (Rows(std::string(U8(u8"SELECT ID FROM list WHERE 客户编号=")) + Q(number) + " AND ID<>0") != 0) return false;
    const std::string cardName = Text(std::string(U8(u8"SELECT 卡名 FROM 会员卡 WHERE 卡号=")) + Q(card));
    const std::string referrerName = Text(std::string(U8(u8"SELECT 卡名 FROM 会员卡 WHERE 卡号=")) + Q(referrer));
    Rows("SELECT * FROM list LIMIT 1");
    Run(InsertStatement(number, card, referrer, cardName));
    const long long id = sqlite3_last_insert_rowid(h_);
    Run(U8(u8"UPDATE dbset SET 值='1' WHERE 变量名='重新计算积分'"));
    for (const std::string& c : {card, referrer}) Recompute(c);
    Run(U8(u8"UPDATE dbset SET 值='0' WHERE 变量名='重新计算积分'"));
    Run(std::string(U8(u8"DELETE FROM 已到产品 WHERE 客户资料ID=")) + std::to_string(id));
    for (const DirectRow& row : kArrivedRows)
      Run(std::string(U8(u8"INSERT INTO 已到产品 (产品,到件日期,产品状态,先生姓名,小姐姓名,客户资料ID) VALUES (")) +
          Q(row.product) + "," + Q(row.date) + "," + Q(row.status) + U8(u8",'王先生','赵小姐',") + std::to_string(id) +
          ")");
    const int friends = Rows(std::string(U8(u8"SELECT 先生姓名,小姐姓名,先生电话,小姐电话 FROM 会员卡 WHERE 卡号=")) +
                             Q(referrer));
    return friends == 1 && !referrerName.empty();
  }

  int Recount() {
    const char* day = "2026-05-07";
    const char8_t* work[] = {
        u8"SELECT * FROM list WHERE 拍摄日期<='%s' AND 拍摄日期<>'1940-01-01' AND 照片情况=0",
        u8"SELECT * FROM list WHERE 看样日期<='%s' AND 看样日期<>'1940-01-01' AND 照片情况<2",
        u8"SELECT * FROM list WHERE 看版日期<='%s' AND 看版日期<>'1940-01-01' AND 照片情况<4",
        u8"SELECT * FROM list WHERE 到件数量=件总数 AND 取件数量<件总数 AND 取件日期<='%s' AND 取件日期<>'1940-01-01'",
        u8"SELECT * FROM list WHERE 佳期='%s' AND 新娘装='是'",
    };
    int total = 0;
    char sql[1024];
    for (const char8_t* w : work) {
      std::snprintf(sql, sizeof sql, U8(w), day);
      total += Rows(sql);
    }
    total += Rows(U8(
        u8"SELECT * FROM list WHERE ((先生生日 LIKE '%-05-07' AND 先生生日<>'1940-01-01' AND 先生生日类型='公历') OR "
        u8"(小姐生日 LIKE '%-05-07' AND 小姐生日<>'1940-01-01' AND 小姐生日类型='公历')) OR "
        u8"((先生生日 LIKE '%-03-21' AND 先生生日<>'1940-01-01' AND 先生生日类型='农历') OR "
        u8"(小姐生日 LIKE '%-03-21' AND 小姐生日<>'1940-01-01' AND 小姐生日类型='农历'))"));
    total += Rows(U8(
        u8"SELECT * FROM list WHERE (宝宝生日 LIKE '%-05-07' AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='公历') OR "
        u8"(宝宝生日 LIKE '%-03-21' AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='农历')"));
    total += Rows(U8(u8"SELECT * FROM list WHERE 佳期 LIKE '%-05-07' AND 佳期<>'1940-01-01'"));
    return total;
  }

 private:
  void Run(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), error);
      std::abort();
    }
  }
  // The row as the program writes it: the controls' columns in order, then
  // the computed ones; names and fixed values in UTF-8, made once.
  void PrepareInsert() {
    CustomerForm form = NewRecordForm(0, std::string(), std::string());
    for (int c = 1; c < kColCustomerCount; ++c) {
      if (!form.bHasControl[c]) continue;
      CString v = form.strText[c];
      if (g_ColCustomer[c].nKind == kColDate && v == "未填写") v = "1940-01-01";
      if (g_ColCustomer[c].nKind == kColPackage) v = SerializePackageRows(form.grid);
      columns_.push_back({c, platform::GbkToUtf8(g_ColCustomer[c].szField), platform::GbkToUtf8(v.GetString())});
    }
    for (const char8_t* name : {u8"照片情况", u8"照片状态", u8"件总数", u8"到件数量", u8"取件数量", u8"卡名称",
                                u8"前后期总额", u8"后期经额"})
      columns_.push_back({0, U8(name), std::string()});
    const char8_t* computed[] = {u8"3", u8"设计版面", u8"3", u8"2", u8"1", u8"", u8"3000", u8"0"};
    for (size_t i = 0; i < 8; ++i) columns_[columns_.size() - 8 + i].value = U8(computed[i]);
  }
  std::string InsertStatement(const std::string& number, const std::string& card, const std::string& referrer,
                              const std::string& cardName) {
    std::string names, values;
    for (size_t i = 0; i < columns_.size(); ++i) {
      const Column& col = columns_[i];
      const std::string& v = col.entry == 1    ? number
                             : col.entry == 33 ? card
                             : col.entry == 34 ? referrer
                             : i == columns_.size() - 3 ? cardName
                                                        : col.value;
      names += (names.empty() ? "\"" : ",\"") + col.name + "\"";
      values += (values.empty() ? "" : ",") + Q(v);
    }
    return "INSERT INTO list (" + names + ") VALUES (" + values + ")";
  }
  void Recompute(const std::string& card) {
    Rows(std::string(U8(u8"SELECT * FROM list WHERE 推荐人卡号=")) + Q(card));
    Rows(std::string(U8(u8"SELECT * FROM list WHERE 卡号=")) + Q(card));
    Rows(std::string(U8(u8"SELECT 手动加减,已回馈积分 FROM 会员卡 WHERE 卡号=")) + Q(card));
    Run(std::string(U8(u8"UPDATE 会员卡 SET 介绍对数=0,最高消费=3000,待升级=0,积分=300,总积分=300 WHERE 卡号=")) + Q(card));
  }

  struct Column {
    int entry;  // g_ColCustomer entry, 0 for a computed field
    std::string name, value;
  };
  std::vector<Column> columns_;
  sqlite3* h_ = nullptr;
  size_t bytes_ = 0;
};

// ---- benchmarks: state.range(0) customer records ----

void BM_SaveAndRecount_Program(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  Program program(f);
  if (!program.ok) return state.SkipWithError("cannot open");
  int n = 0;
  for (auto _ : state) {
    if (!ProgramSave(f, n++)) return state.SkipWithError("save failed");
    benchmark::DoNotOptimize(ProgramRecount());
  }
}

void BM_SaveAndRecount_Direct(benchmark::State& state) {
  FillCustomerColumns();
  Customers f(static_cast<int>(state.range(0)));
  Direct direct(f);
  int n = 0;
  for (auto _ : state) {
    if (!direct.Save(f, n++)) return state.SkipWithError("save failed");
    benchmark::DoNotOptimize(direct.Recount());
  }
}

void BM_Save_Program(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  Program program(f);
  if (!program.ok) return state.SkipWithError("cannot open");
  int n = 0;
  for (auto _ : state)
    if (!ProgramSave(f, n++)) return state.SkipWithError("save failed");
}

// The save as before actions had transactions: each statement stored by
// itself (the same run as BM_Save_Program, for the transaction's cost).
void BM_Save_Program_WithoutTransaction(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  Program program(f);
  if (!program.ok) return state.SkipWithError("cannot open");
  g_pDb->m_bWithoutTransactions = true;
  int n = 0;
  for (auto _ : state)
    if (!ProgramSave(f, n++)) return state.SkipWithError("save failed");
}

void BM_Save_Direct(benchmark::State& state) {
  FillCustomerColumns();
  Customers f(static_cast<int>(state.range(0)));
  Direct direct(f);
  int n = 0;
  for (auto _ : state)
    if (!direct.Save(f, n++)) return state.SkipWithError("save failed");
}

void BM_Recount_Program(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  Program program(f);
  if (!program.ok) return state.SkipWithError("cannot open");
  for (auto _ : state) benchmark::DoNotOptimize(ProgramRecount());
}

void BM_Recount_Direct(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  Direct direct(f);
  for (auto _ : state) benchmark::DoNotOptimize(direct.Recount());
}

}  // namespace

#define SIZES ->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_SaveAndRecount_Program) SIZES;
BENCHMARK(BM_SaveAndRecount_Direct) SIZES;
BENCHMARK(BM_Save_Program) SIZES;
BENCHMARK(BM_Save_Program_WithoutTransaction) SIZES;
BENCHMARK(BM_Save_Direct) SIZES;
BENCHMARK(BM_Recount_Program) SIZES;
BENCHMARK(BM_Recount_Direct) SIZES;

BENCHMARK_MAIN();
