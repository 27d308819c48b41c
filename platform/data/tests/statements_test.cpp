// Every statement the application issues, from the fixture file, must
// translate and run against the customer database schema.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

// Only a "--" at the very start marks a comment line; an indented one is returned as a statement.
// A file that does not open gives an empty list.
std::vector<std::string> ReadLines(const std::string& name) {
  std::ifstream in(std::string(TAMS_DATA_TEST_DIR) + "/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.rfind("--", 0) != 0) lines.push_back(line);
  return lines;
}

// Fills %s/%d/%u in order with the tab-separated arguments; %% is a percent.
std::string Fill(const std::string& fixtureLine) {
  // The first field is the template, the rest its arguments: "a=%d", a tab and "5" give "a=5". An
  // empty line would leave no parts[0] to read; ReadLines has dropped those.
  std::vector<std::string> parts;
  std::stringstream ss(fixtureLine);
  std::string part;
  while (std::getline(ss, part, '\t')) parts.push_back(part);
  std::string out;
  const std::string& f = parts[0];
  size_t arg = 1;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size()) {
      char c = f[i + 1];
      if (c == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (c == 's' || c == 'd' || c == 'u') {
        // A missing argument fills in as nothing, which also serves an empty last one: getline
        // yields no field after a closing tab.
        out += arg < parts.size() ? parts[arg++] : "";
        ++i;
        continue;
      }
    }
    // A percent before another character is copied as it is, which keeps LIKE patterns such as
    // '%x%' whole.
    out += f[i];
  }
  return out;
}

class Statements : public ::testing::Test {
 protected:
  void SetUp() override {
    // The re-shoot search compares stored dates with now(), so its answer holds only on a fixed
    // day.
    FixClock();
    DbError err;
    path_ = dir_.File("db.mdb");
    ASSERT_TRUE(Database::Create(path_, "ferned372", &err)) << err.description;
    db_ = Database::Open(path_, "ferned372", &err);
    ASSERT_TRUE(db_) << err.description;
    for (const std::string& line : ReadLines("jet_schema.sql")) {
      // Cuts the last semicolon and what follows it; without one, rfind gives npos and the line
      // stays whole.
      std::string sql = line.substr(0, line.rfind(';'));
      long n = 0;
      ASSERT_TRUE(db_->Execute(G(sql), &n, &err)) << sql << "\n" << G(err.description);
    }
  }
  // A failed query gives -1, which cannot pass for an expected count of 0.
  long Count(const std::string& gbkSql) {
    DbError err;
    auto rs = db_->Query(gbkSql, &err);
    EXPECT_TRUE(rs) << err.description;
    return rs ? rs->RowCount() : -1;
  }

  // Declared before db_ and so destroyed after it: the connection closes before the folder is
  // deleted.
  TempDir dir_;
  std::string path_;
  std::unique_ptr<Database> db_;
};

TEST_F(Statements, EveryQuotedStatementTranslatesAndRuns) {
  std::vector<std::string> lines = ReadLines("jet_statements.txt");
  // With the fixture file unread, the loop below would run nothing and the test would pass.
  ASSERT_GT(lines.size(), 100u);
  for (const std::string& line : lines) {
    std::string sql = Fill(line);
    DbError err;
    std::unique_ptr<ResultSet> rs;
    long n = 0;
    // The statements share one database in file order, so each meets the changes of those before
    // it. A failure is recorded and the loop goes on.
    bool ok = db_->Run(G(sql), &n, &rs, &err);
    EXPECT_TRUE(ok) << sql << "\n" << platform::GbkToUtf8(err.description) << "\n"
                    << TranslateJetSql(sql, {}).sql;
  }
}

TEST_F(Statements, SearchesFindTheSampleRows) {
  // The customer search over a cdate() range with a LIKE condition.
  EXPECT_EQ(Count("select distinct  * from list where (cdate(咨询日期)>=cdate('2024-2-5')) and "
                  "(cdate(咨询日期)<=cdate('2024-03-05'))  and 先生姓名 like '%张%' "),
            1);
  EXPECT_EQ(Count("select distinct  * from list where (cdate(咨询日期)>=cdate('2024-3-6')) and "
                  "(cdate(咨询日期)<=cdate('2024-04-05'))  and 先生姓名 like '%张%' "),
            0);
  // Due shootings on or before a day, leaving out never-entered dates.
  EXPECT_EQ(Count("select * from list where (cdate(拍摄日期)<=cdate('2024-03-05')) and "
                  "(cdate(拍摄日期)<>cdate('1940-01-01')) and 照片情况=0"),
            1);
  // Free re-shoot: card 1 was never re-shot and was issued in an earlier year;
  // card 2 was re-shot after its latest anniversary.
  DbError err;
  // The whole years since issue, added to the issue date, give the latest anniversary: a card
  // issued 2022-01-10 is 26 months old on the fixed day, int(26/12) is 2, so 2024-01-10. The date
  // 1940-01-01 means never re-shot and has its own branch.
  auto rs = db_->Query(
      "select * from 会员卡 where (cdate(重消费日期)<DateAdd('yyyy', "
      "int(DateDiff('m',cdate(发卡日期),now())/12) ,cdate(发卡日期)) AND "
      "重消费日期<>'1940-01-01') or (重消费日期='1940-01-01' AND "
      "DateDiff('yyyy',cdate(发卡日期),now())>0)",
      &err);
  ASSERT_TRUE(rs) << err.description;
  ASSERT_EQ(rs->RowCount(), 1);
  EXPECT_EQ(rs->Text(0, rs->FindColumn("卡号")), "000000001");
  // Followed-up customers joined over two tables.
  EXPECT_EQ(Count("select list.* from list,电话回访 where list.ID=电话回访.客户ID and "
                  "(cdate(电话回访.回访时间)>=cdate('2024-2-5 0:00:00')) and "
                  "(cdate(电话回访.回访时间)<=cdate('2024-3-5 23:59:59'))"),
            1);
}

TEST_F(Statements, UpgradeStepsAndTheirRepeatedRefusal) {
  DbError err;
  long n = 0;
  ASSERT_TRUE(db_->Execute("alter table list add 先生生日类型 TEXT(4)", &n, &err)) << err.description;
  // A repeated step must fail with a kind of its own, so that a caller can tell it from a real
  // failure.
  EXPECT_FALSE(db_->Execute("alter table list add 先生生日类型 TEXT(4)", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::AlreadyExists);
  ASSERT_TRUE(db_->Execute("update list set 先生生日类型='公历'", &n, &err));
  EXPECT_EQ(n, 1);
  const char* create =
      "create table 准顾客(ID COUNTER PRIMARY KEY,先生姓名 string(20),小姐姓名 string(20),"
      "先生手机 string(30),小姐手机 string(30))";
  ASSERT_TRUE(db_->Execute(create, &n, &err)) << err.description;
  EXPECT_FALSE(db_->Execute(create, &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::AlreadyExists);

  // Memo takes what the old 255-character column refused; the rows stay.
  std::string longText(300, '1');
  // The same text runs before and after the column changes, so only the column's type can account
  // for the different outcome.
  std::string update = "UPDATE 短信发送队列 SET 号码='" + longText + "' WHERE ID=1";
  EXPECT_FALSE(db_->Execute(update, &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::TextTooLong);
  ASSERT_TRUE(db_->Execute("ALTER TABLE 短信发送队列 ALTER COLUMN 号码 Memo", &n, &err))
      << err.description;
  ASSERT_TRUE(db_->Execute(update, &n, &err)) << err.description;
  EXPECT_EQ(n, 1);
  auto rs = db_->Query("SELECT * FROM 短信发送队列 WHERE ID=1", &err);
  ASSERT_TRUE(rs);
  int col = rs->FindColumn("号码");
  EXPECT_EQ(rs->Field(col).type.type, JetType::Memo);
  EXPECT_EQ(rs->Text(0, col), longText);
  // The autonumber carries on after the rebuild.
  ASSERT_TRUE(rs->Updatable());
  // No ID is given, so the autonumber supplies it: 2, after the one row numbered 1.
  long row = rs->AddRow({{rs->FindColumn("内容"), Value::Text("x")}}, &err);
  ASSERT_GE(row, 0) << err.description;
  EXPECT_EQ(rs->Int(row, rs->FindColumn("ID")), 2);
}

}  // namespace
}  // namespace platform::data::test
