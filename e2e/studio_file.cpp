/*
 * Prepares an SQLite database with known rows, then queries it through a separate connection.
 * Seeding copies the template and inserts the rows in one transaction, on a connection held only
 * for that call. A StudioFile object remembers just the path and opens its own connection at the
 * first query or statement, so it can be constructed before the file exists.
 */
#include "e2e/studio_file.h"

#include <sqlite3.h>

#include <filesystem>
#include <tuple>

#include "app/db_file.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/sqlquote.h"

namespace e2e {

namespace {

// Appends the digits 1 to 6 to the prefix, so "1371000000" gives 13710000001 to 13710000006.
std::vector<std::string> Numbers(const char* prefix) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= 6; ++i) numbers.push_back(prefix + std::to_string(i));
  return numbers;
}

}  // namespace

std::vector<std::string> WaitingNumbers() { return Numbers("1371000000"); }
std::vector<std::string> FailedNumbers() { return Numbers("1372000000"); }

std::unique_ptr<platform::data::Database> DatabaseFromTemplate(const ProgramFolder& folder) {
  const std::string file = folder.File("data/db.mdb");
  std::error_code ec;
  // Without an overwrite option copy_file fails when the target exists, so an existing database is
  // never replaced and the caller gets null.
  if (!std::filesystem::copy_file(folder.File(kDbTemplateFile), file, ec)) return nullptr;
  platform::data::DbError err;
  return platform::data::Database::Open(file, kDbPassword, &err);
}

bool StudioFile::Seed(const ProgramFolder& folder) {
  auto db = DatabaseFromTemplate(folder);
  if (!db) return false;
  std::string sql = "BEGIN;";
  sql += "INSERT INTO dbset (变量名,值) VALUES ('短信发送速度','" + std::to_string(kStudioSendSeconds) + "');";
  sql += std::string("INSERT INTO 会员卡 (先生姓名,小姐姓名,先生电话,小姐电话,卡名,卡号,编号,积分,总积分,发卡日期) VALUES "
                     "('周明','吴芳','13600000881','13600000882','银卡','") +
         kStudioCard + "','888'," + std::to_string(kStudioCardPoints) + "," + std::to_string(kStudioCardPoints) +
         ",'2026-06-01');";
  sql += std::string("INSERT INTO list (客户编号,先生姓名,小姐姓名,先生电话,咨询日期,家庭地址,备注) VALUES ('") +
         kStudioCouple + "','郑凯','王蕾','13600000501','2026-06-10','','');";
  // Six numbers per tuple make twelve rows: six with 已失败 0, six with 1.
  for (const auto& [numbers, text, state] :
       {std::tuple{WaitingNumbers(), kWaitingText, 0}, std::tuple{FailedNumbers(), kFailedText, 1}})
    for (const std::string& number : numbers)
      sql += "INSERT INTO 短信发送队列 (先生,小姐,号码,内容,时间,已失败) VALUES ('','','" + number + "','" + text +
             "','2026-06-09 18:00:00'," + std::to_string(state) + ");";
  sql += "COMMIT;";
  // The texts are GBK here; the engine's own statements take UTF-8.
  const std::string utf8 = platform::GbkToUtf8(sql);
  // sqlite3_exec stops at the first failing statement, so COMMIT is not reached and no partial set
  // of rows is kept.
  return sqlite3_exec(db->Handle(), utf8.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

StudioFile::StudioFile(const ProgramFolder& folder) : file_(folder.File("data/db.mdb")) {}

// Defined here because unique_ptr needs the complete Database type, which the header only
// forward-declares.
StudioFile::~StudioFile() = default;

bool StudioFile::Open() {
  platform::data::DbError err;
  // A failed open leaves db_ null, so the next call tries again.
  if (!db_) db_ = platform::data::Database::Open(file_, kDbPassword, &err);
  return db_ != nullptr;
}

std::string StudioFile::Text(const std::string& sql) {
  platform::data::DbError err;
  auto rows = Open() ? db_->Query(sql, &err) : nullptr;
  // A failed query and an empty result both give "".
  if (!rows || rows->RowCount() == 0) return "";
  std::string text;
  rows->AppendText(0, 0, &text);
  return text;
}

long StudioFile::Number(const std::string& sql) {
  platform::data::DbError err;
  auto rows = Open() ? db_->Query(sql, &err) : nullptr;
  if (!rows || rows->RowCount() == 0 || rows->IsNull(0, 0)) return -1;
  return static_cast<long>(rows->Int(0, 0));
}

bool StudioFile::Run(const std::string& sql) {
  platform::data::DbError err;
  long affected = 0;
  return Open() && db_->Execute(sql, &affected, &err);
}

long StudioFile::QueueRows(const std::vector<std::string>& numbers, int state) {
  std::string in;
  for (const std::string& number : numbers) in += (in.empty() ? "" : ",") + platform::data::SqlQuote(number);
  std::string sql = "select count(*) from 短信发送队列 where 号码 in (" + in + ")";
  // State 0 counts waiting rows and 1 failed ones; a negative state adds no filter.
  if (state >= 0) sql += " and 已失败=" + std::to_string(state);
  return Number(sql);
}

}  // namespace e2e
