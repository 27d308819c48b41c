// The save of a customer record: the checks in their order, the written
// row and its computed fields, arrived products, linked cards, the
// referrer's message, the failures of the write and the reminder counts
// kept across it.
#include "records/customer_save.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "platform/data/database.h"
#include "records/reminder_counts.h"
#include "records/tests/reminders_counted.h"

namespace {

struct Queued {
  std::string husband, wife, number, content;
};

using apptest::OtherConnection;

// The other program holds the database in a write transaction of its own
// while this lives; the busy time-out is short meanwhile, so that a
// statement waiting for the lock fails at once.
class HeldDatabase {
 public:
  static constexpr int kShortBusyMs = 50;
  explicit HeldDatabase(const std::string& file) : other_(file) {
    held_ = other_.Exec(u8"BEGIN EXCLUSIVE");
    platform::data::SetBusyTimeout(kShortBusyMs);
  }
  ~HeldDatabase() { Release(); }
  void Release() {
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    if (held_) other_.Exec(u8"ROLLBACK");
    held_ = false;
  }

 private:
  OtherConnection other_;
  bool held_ = false;
};

class CustomerSaveTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCustomerColumns();
    SetRate(10);
    g_bSmsToReferrer = 0;
    g_nPaidThisTime = -1;
  }
  void TearDown() override {
    FillCustomerColumns();
    g_CardLevels.m_nRate = 0;
    g_bSmsToReferrer = 0;
    GlobalDbTest::TearDown();
  }

  // The points rate, stored (a card's figures follow the stored one) and
  // held.
  static void SetRate(int rate) {
    CString sql;
    sql.Format("update dbset set 值='%d' where 变量名='比率'", rate);
    Run(sql);
    g_CardLevels.m_nRate = rate;
  }
  // A form as the dialog opens it for a new record, with the order date and
  // a customer number filled in.
  static CustomerForm NewForm(bool onlyTotal = false) {
    CustomerForm f;
    for (int c = 1; c < kColCustomerCount; ++c) {
      f.bHasControl[c] = c != 31 && c != 35;
      if (g_ColCustomer[c].nKind == kColDate) f.strText[c] = "未填写";
    }
    f.bOnlyTotal = onlyTotal;
    f.bHasControl[30] = onlyTotal;
    for (int c : {27, 28, 29}) f.bHasControl[c] = !onlyTotal;
    f.strText[1] = "123";
    f.strText[2] = "张三";
    f.strText[3] = "李四";
    f.strText[16] = "2026-05-01";
    f.strText[22] = "3000";
    return f;
  }
  // A form editing the stored row `id`, with its current values as texts.
  static CustomerForm EditForm(int id) {
    CustomerForm f = NewForm();
    f.bNewRecord = false;
    g_ColCustomer[0].strValue.Format("%d", id);
    return f;
  }

  // Saves; the IDs of the queue rows handed over after the commit go to
  // shown_, and each of them must then be in the table already.
  SaveOutcome Save(CustomerForm& f) {
    referrer_.Empty();
    return SaveCustomerRecord(f, pairs_, referrer_, [this](long id) {
      CString sql;
      sql.Format("select * from 短信发送队列 where ID=%ld", id);
      EXPECT_EQ(g_pDb->TransactionLevel(), 0);
      EXPECT_EQ(Rows(sql), 1);
      shown_.push_back(id);
    });
  }
  // The queue table's rows, in the order they were stored.
  static std::vector<Queued> QueueRows() {
    std::vector<Queued> rows;
    g_pDb->Query("select * from 短信发送队列 order by ID");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      CString h, w, number, c;
      g_pDb->GetFieldString("先生", &h);
      g_pDb->GetFieldString("小姐", &w);
      g_pDb->GetFieldString("号码", &number);
      g_pDb->GetFieldString("内容", &c);
      rows.push_back({h.GetString(), w.GetString(), number.GetString(), c.GetString()});
      g_pDb->MoveNext();
    }
    return rows;
  }
  // The IDs of the queue table's rows, in order.
  static std::vector<long> QueueIds() {
    std::vector<long> ids;
    g_pDb->Query("select ID from 短信发送队列 order by ID");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i, g_pDb->MoveNext()) ids.push_back(g_pDb->GetFieldInt("ID"));
    return ids;
  }
  static void AddCard(const char* number, const char* level, const char* husband = "王五",
                      const char* husbandPhone = "13800000000", const char* wife = "赵六",
                      const char* wifePhone = "13900000000") {
    CString sql;
    sql.Format("insert into 会员卡 (卡号,卡名,先生姓名,先生电话,小姐姓名,小姐电话) values ('%s','%s','%s','%s','%s','%s')",
               number, level, husband, husbandPhone, wife, wifePhone);
    Run(sql);
  }
  static std::string Field(int id, const char* field) {
    CString sql;
    sql.Format("select * from list where ID=%d", id);
    return Value(sql, field);
  }
  static int SavedId() { return std::atoi(g_ColCustomer[0].strValue.GetString()); }

  StringPairList pairs_;
  CString referrer_;
  std::vector<long> shown_;
};

TEST(PackageText, SerializesAndParsesRows) {
  PackageRows rows = {{0, "照片 × 30", "x"}, {0, "相册 × 1", "未填写"}};
  EXPECT_STREQ(SerializePackageRows(rows).GetString(), "0|照片 × 30|未填写<>0|相册 × 1|未填写<>");
  EXPECT_STREQ(SerializePackageRows({}).GetString(), "");
  PackageRows back = ParsePackageText("3|照片 × 30|未填写<>1|O'Neil|2026-05-02<>");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].nStatus, 3);
  EXPECT_STREQ(back[1].strProduct.GetString(), "O'Neil");
  EXPECT_STREQ(back[1].strDate.GetString(), "2026-05-02");
}

TEST(PackageText, PiecesWithMissingFieldsReadAsEmpty) {
  PackageRows rows = ParsePackageText("1<><>2|相框<>");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].nStatus, 1);
  EXPECT_STREQ(rows[0].strProduct.GetString(), "");
  EXPECT_STREQ(rows[0].strDate.GetString(), "未填写");
  EXPECT_EQ(rows[1].nStatus, 0);
  EXPECT_STREQ(rows[2].strProduct.GetString(), "相框");
  EXPECT_STREQ(rows[2].strDate.GetString(), "未填写");
}

TEST(CostumeText, RoundTripsAndReadsShortPieces) {
  const CString text = "婚纱 2 一区 A001<>礼服 1 二区 B7";
  CostumeRows rows = ParseCostumeText(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[1].strField[3].GetString(), "B7");
  EXPECT_STREQ(SerializeCostumeRows(rows).GetString(), text.GetString());
  rows = ParseCostumeText("婚纱 2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_STREQ(rows[0].strField[1].GetString(), "2");
  EXPECT_STREQ(rows[0].strField[3].GetString(), "");
  EXPECT_STREQ(SerializeCostumeRows({}).GetString(), "");
}

TEST(PhoneText, AcceptsDigitsAndCommasOnly) {
  for (auto [text, ok] : std::vector<std::tuple<const char*, bool>>{
           {"", true}, {"138,139", true}, {"13800000000", true}, {"138-1", false}, {"138 1", false}, {"电话", false}})
    EXPECT_EQ(IsPhoneText(text), ok) << text;
}

TEST_F(CustomerSaveTest, NewRecordIsWrittenWithPaddedNumberAndDisplayForms) {
  CustomerForm f = NewForm();
  f.strText[23] = "1000";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Field(id, "客户编号"), "000000123");
  EXPECT_STREQ(f.strText[1].GetString(), "000000123");
  EXPECT_EQ(Field(id, "拍摄日期"), "1940-01-01");
  EXPECT_STREQ(g_ColCustomer[17].strValue.GetString(), "未填写");
  EXPECT_EQ(Field(id, "宝宝姓名"), "");
  EXPECT_STREQ(g_ColCustomer[27].strValue.GetString(), "0");
  EXPECT_EQ(g_nPaidThisTime, 1000);
}

TEST_F(CustomerSaveTest, RefusalsComeInOrderAndWriteNothing) {
  AddCard("000000007", "金卡");
  Run("insert into list (客户编号) values ('000000999')");
  struct Case {
    const char* name;
    std::function<void(CustomerForm&)> change;
    const char* message;
    bool posted;
  };
  const std::vector<Case> cases = {
      {"order date", [](CustomerForm& f) { f.strText[16] = "未填写"; f.strText[1] = ""; }, "请输入订单日期!", true},
      {"not arrived with a date",
       [](CustomerForm& f) { f.grid = {{0, "照片 × 30", ""}, {0, "相册 × 1", "2026-05-01"}}; f.strText[1] = ""; },
       "相册 × 1  的来件状态输入有误", false},
      {"arrived without a date",
       [](CustomerForm& f) { f.grid = {{0, "照片 × 30", ""}, {1, "相册 × 1", "未填写"}}; f.strText[1] = ""; },
       "请输入 相册 × 1  的来件日期!", false},
      {"empty number", [](CustomerForm& f) { f.strText[1] = ""; f.strText[22] = " "; }, "客户编号不能为空！", false},
      {"blank amount", [](CustomerForm& f) { f.strText[22] = "  "; f.strText[15] = "x"; }, "请填写金额！", false},
      {"husband phone", [](CustomerForm& f) { f.strText[15] = "138-1"; f.strText[14] = "x"; },
       "先生电话只能包含数字和逗号!", true},
      {"wife phone", [](CustomerForm& f) { f.strText[14] = "138 1"; f.strText[1] = "999"; },
       "小姐电话只能包含数字和逗号!", true},
      {"duplicate", [](CustomerForm& f) { f.strText[1] = "999"; f.strText[33] = "5"; }, "编号重复!", false},
      {"card", [](CustomerForm& f) { f.strText[33] = "5"; f.strText[34] = "6"; }, "错误的会员卡号!", false},
      {"referrer", [](CustomerForm& f) { f.strText[33] = "7"; f.strText[34] = "6"; }, "错误的推荐人卡号!", false},
  };
  for (const Case& c : cases) {
    CustomerForm f = NewForm();
    c.change(f);
    SaveOutcome out = Save(f);
    EXPECT_EQ(out.result, SaveResult::Refused) << c.name;
    EXPECT_STREQ(out.strMessage.GetString(), c.message) << c.name;
    EXPECT_EQ(out.bPosted, c.posted) << c.name;
  }
  EXPECT_EQ(Rows("select * from list"), 1);
  EXPECT_EQ(g_nPaidThisTime, -1);
}

TEST_F(CustomerSaveTest, EmptyAmountSavesZeroAndOwnNumberIsNoDuplicate) {
  CustomerForm f = NewForm();
  f.strText[22] = "";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  EXPECT_EQ(Field(id, "套系金额"), "0");
  CustomerForm again = EditForm(id);
  again.strText[22] = "10";
  EXPECT_EQ(Save(again).result, SaveResult::Saved);
  CustomerForm other = NewForm();
  EXPECT_STREQ(Save(other).strMessage.GetString(), "编号重复!");
}

TEST_F(CustomerSaveTest, GridGivesCountsAndArrivedProducts) {
  CustomerForm f = NewForm();
  f.strText[3] = "O'Brien";
  f.grid = {{3, "照片 × 30", "未填写"},
            {1, "O'Neil × 1", "2026-05-02"},
            {2, "相框 × 1", "2026-05-03"},
            {3, "水晶 × 2", "2026-05-04"},
            {0, "台历 × 1", "未填写"}};
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  EXPECT_EQ(Field(id, "照片情况"), "3");
  EXPECT_EQ(Field(id, "照片状态"), "设计版面");
  EXPECT_EQ(Field(id, "件总数"), "4");
  EXPECT_EQ(Field(id, "到件数量"), "2");
  EXPECT_EQ(Field(id, "取件数量"), "1");
  EXPECT_EQ(Field(id, "套系内容"), SerializePackageRows(f.grid).GetString());
  EXPECT_EQ(Rows("select * from 已到产品"), 3);
  CString sql;
  sql.Format("select * from 已到产品 where 客户资料ID=%d and 产品='O''Neil × 1'", id);
  EXPECT_EQ(Value(sql, "小姐姓名"), "O'Brien");
  EXPECT_EQ(Value(sql, "产品状态"), "已到件");

  CustomerForm empty = EditForm(id);
  ASSERT_EQ(Save(empty).result, SaveResult::Saved);
  EXPECT_EQ(Field(id, "件总数"), "0");
  EXPECT_EQ(Field(id, "到件数量"), "0");
  EXPECT_EQ(Field(id, "照片状态"), "设计版面");
  EXPECT_EQ(Rows("select * from 已到产品"), 0);
}

TEST_F(CustomerSaveTest, MoneyTotals) {
  CustomerForm f = NewForm();
  f.strText[27] = "100";
  f.strText[28] = "200";
  f.strText[29] = "";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  int id = SavedId();
  EXPECT_EQ(Field(id, "后期经额"), "300");
  EXPECT_EQ(Field(id, "前后期总额"), "3300");
  EXPECT_STREQ(g_ColCustomer[31].strValue.GetString(), "3300");

  CustomerForm total = NewForm(true);
  total.bNewRecord = false;
  total.strText[30] = "500";
  ASSERT_EQ(Save(total).result, SaveResult::Saved);
  EXPECT_EQ(Field(id, "前后期总额"), "3500");
  for (const char* field : {"一点五次", "二次", "三次"}) EXPECT_EQ(Field(id, field), "0") << field;
  EXPECT_STREQ(g_ColCustomer[28].strValue.GetString(), "0");
}

TEST_F(CustomerSaveTest, EditUnmarksPickListsAndTakesPaidNow) {
  CustomerForm f = NewForm();
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  CustomerForm e = EditForm(SavedId());
  e.strText[4] = "*老李";
  e.strPaidNow = "500";
  ASSERT_EQ(Save(e).result, SaveResult::Saved);
  EXPECT_EQ(Field(SavedId(), "门市"), "老李");
  EXPECT_STREQ(g_ColCustomer[4].strValue.GetString(), "老李");
  EXPECT_EQ(g_nPaidThisTime, 500);
}

TEST_F(CustomerSaveTest, ClearingTheCardRecomputesTheOldOne) {
  AddCard("000000007", "金卡");
  CustomerForm f = NewForm();
  f.strText[33] = "7";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  EXPECT_EQ(Field(id, "卡名称"), "金卡");
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000007'", "最高消费"), "3000");

  // The dialog keeps the cards the record had when it was loaded.
  CustomerForm cleared = EditForm(id);
  pairs_.Clear();
  pairs_.Add("000000007", "金卡");
  ASSERT_EQ(Save(cleared).result, SaveResult::Saved);
  EXPECT_EQ(Field(id, "卡名称"), "");
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000007'", "最高消费"), "0");
}

// Another program moved the record to another card after this dialog read
// it: the save, which leaves the record on the card the dialog shows,
// brings the figures of the card the other program linked up to date too.
TEST_F(CustomerSaveTest, ACardAnotherProgramLinkedIsRecomputedWhenTheSaveLeavesIt) {
  AddCard("000000007", "金卡");
  AddCard("000000009", "金卡");
  CustomerForm f = NewForm();
  f.strText[33] = "7";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  CustomerForm e = EditForm(id);
  e.strText[33] = "7";
  pairs_.Clear();
  pairs_.Add("000000007", "金卡");

  apptest::OtherConnection other(dir_.File("db.mdb"));
  const std::string digits = std::to_string(id);
  const std::u8string move = u8"UPDATE list SET 卡号='000000009' WHERE ID=" +
                             std::u8string(digits.begin(), digits.end()) +
                             u8"; UPDATE 会员卡 SET 最高消费=3000,总积分=300,积分=300 WHERE 卡号='000000009';"
                             u8" UPDATE 会员卡 SET 最高消费=0,总积分=0,积分=0 WHERE 卡号='000000007';";
  ASSERT_TRUE(other.Exec(move.c_str()));
  ASSERT_EQ(Save(e).result, SaveResult::Saved);
  EXPECT_EQ(Field(id, "卡号"), "000000007");
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000007'", "总积分"), "300");
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000009'", "总积分"), "0");
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000009'", "最高消费"), "0");
}

// Another program's recomputation of every card failed and left its mark
// for the next start; a save here, which recomputes only the record's own
// cards, leaves the mark as stored.
TEST_F(CustomerSaveTest, ASaveLeavesAnotherProgramsRecomputationMarkForTheNextStart) {
  AddCard("000000007", "金卡");
  ASSERT_TRUE(OtherConnection(dir_.File("db.mdb")).Exec(u8"UPDATE dbset SET 值='1' WHERE 变量名='重新计算积分'"));
  CustomerForm f = NewForm();
  f.strText[33] = "7";
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000007'", "最高消费"), "3000");
  EXPECT_EQ(Value("select * from dbset where 变量名='重新计算积分'", "值"), "1");
}

TEST_F(CustomerSaveTest, ReferrerMessageForNewRecordsOnly) {
  AddCard("000000008", "银卡", "王五", "13800000000", "赵六", "");
  g_bSmsToReferrer = 1;
  CustomerForm f = NewForm();
  f.strText[34] = "8";
  f.nOptions[2] = 1;
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const std::vector<Queued> queued = QueueRows();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].husband, "王五");
  EXPECT_EQ(queued[0].wife, "");
  EXPECT_EQ(queued[0].number, "13800000000");
  EXPECT_EQ(queued[0].content, "亲爱的王五您好，您的朋友张三和李四在Lumora消费3000元，您获得了300积分");
  EXPECT_EQ(shown_, QueueIds());
  EXPECT_STREQ(referrer_.GetString(), "银卡");

  shown_.clear();
  CustomerForm e = EditForm(SavedId());
  e.strText[34] = "8";
  e.nOptions[2] = 1;
  ASSERT_EQ(Save(e).result, SaveResult::Saved);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(QueueRows().size(), 1u);
}

TEST_F(CustomerSaveTest, NoReferrerMessageBelowTheRateOrAtRateZero) {
  AddCard("000000008", "银卡");
  for (auto [amount, rate] : std::vector<std::tuple<const char*, int>>{{"9", 10}, {"3000", 0}}) {
    SetRate(rate);
    g_bSmsToReferrer = 1;
    g_ColCustomer[0].strValue.Empty();
    CustomerForm f = NewForm();
    f.strText[1] = amount;  // a number of its own per case
    f.strText[22] = amount;
    f.strText[34] = "8";
    f.nOptions[2] = 1;
    ASSERT_EQ(Save(f).result, SaveResult::Saved) << amount;
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(QueueRows().empty());
}

TEST_F(CustomerSaveTest, WriteFailureRunsNothingAfter) {
  AddCard("000000007", "金卡");
  CustomerForm f = NewForm();
  ASSERT_EQ(Save(f).result, SaveResult::Saved);
  const int id = SavedId();
  Run("update 会员卡 set 最高消费=42");
  CString sql;
  sql.Format("delete from list where ID=%d", id);
  Run(sql);
  g_nPaidThisTime = -1;
  CustomerForm gone = EditForm(id);
  gone.strText[33] = "7";
  gone.grid = {{0, "照片 × 30", ""}, {1, "相册 × 1", "2026-05-01"}};
  SaveOutcome out = Save(gone);
  EXPECT_EQ(out.result, SaveResult::WriteFailed);
  EXPECT_STREQ(out.strMessage.GetString(), "保存失败!");
  EXPECT_EQ(Rows("select * from 已到产品"), 0);
  EXPECT_EQ(Value("select * from 会员卡", "最高消费"), "42");
  EXPECT_EQ(g_nPaidThisTime, -1);
}

// While another program holds the database past the busy time-out, the
// checks before the write cannot run: the save fails with the busy message
// and stores nothing, where it used to take the failed duplicate check for
// "no duplicate" and store the number twice. Let go, the same forms get
// their usual answers.
TEST_F(CustomerSaveTest, BusyDatabaseFailsTheSaveAndStoresNothing) {
  AddCard("000000007", "金卡");
  CustomerForm first = NewForm();
  first.strText[1] = "KA-000001";
  ASSERT_EQ(Save(first).result, SaveResult::Saved);
  const int storedId = SavedId();
  struct Case {
    const char* name;
    std::function<CustomerForm()> form;
    SaveResult unheld;
    const char* unheldMessage;
  };
  const std::vector<Case> cases = {
      {"the number of a stored record",
       [] {
         CustomerForm f = NewForm();
         f.strText[1] = "KA-000001";
         return f;
       },
       SaveResult::Refused, "编号重复!"},
      {"a new number with a card",
       [] {
         CustomerForm f = NewForm();
         f.strText[1] = "KA-000002";
         f.strText[33] = "7";
         return f;
       },
       SaveResult::Saved, ""},
      {"an edit of the stored record",
       [storedId] {
         CustomerForm f = EditForm(storedId);
         f.strText[1] = "KA-000001";
         f.strText[2] = "王二";
         return f;
       },
       SaveResult::Saved, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Field(storedId, "先生姓名");
    const std::string cardBefore = Value("select * from 会员卡 where 卡号='000000007'", "最高消费");
    g_ColCustomer[0].strValue.Empty();
    CustomerForm held = c.form();
    {
      HeldDatabase lock(dir_.File("db.mdb"));
      g_nPaidThisTime = -1;
      SaveOutcome out = Save(held);
      EXPECT_EQ(out.result, SaveResult::WriteFailed);
      EXPECT_NE(std::string(out.strMessage.GetString()).find("数据库正忙"), std::string::npos)
          << out.strMessage.GetString();
      EXPECT_EQ(g_nPaidThisTime, -1);
    }
    EXPECT_EQ(Rows("select * from list"), 1);
    EXPECT_EQ(Rows("select * from list where 客户编号='KA-000001'"), 1);
    EXPECT_EQ(Field(storedId, "先生姓名"), before);
    EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000007'", "最高消费"), cardBefore);

    g_ColCustomer[0].strValue.Empty();
    CustomerForm free = c.form();
    SaveOutcome out = Save(free);
    EXPECT_EQ(out.result, c.unheld);
    EXPECT_STREQ(out.strMessage.GetString(), c.unheldMessage);
    if (out.result == SaveResult::Saved && free.bNewRecord) {
      CString sql;
      sql.Format("delete from list where ID=%d", SavedId());
      Run(sql);
    }
  }
}

// Only the number check's read fails (another program held the database
// just then and let go before the write): the save is refused as busy and
// the number is not stored a second time, for a new record and for an edit
// that gives another record the number.
TEST_F(CustomerSaveTest, ANumberCheckThatCouldNotRunStoresNothing) {
  CustomerForm first = NewForm();
  first.strText[1] = "KA-000001";
  ASSERT_EQ(Save(first).result, SaveResult::Saved);
  g_ColCustomer[0].strValue.Empty();
  CustomerForm second = NewForm();
  second.strText[1] = "KA-000002";
  ASSERT_EQ(Save(second).result, SaveResult::Saved);
  const int secondId = SavedId();
  struct Case {
    const char* name;
    bool edit;
  } const cases[] = {{"a new record", false}, {"an edit of another record", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ColCustomer[0].strValue.Empty();
    CustomerForm f = c.edit ? EditForm(secondId) : NewForm();
    f.strText[1] = "KA-000001";
    SaveOutcome out;
    {
      apptest::RefusedStatements refused("select ID from list where 客户编号=");
      out = Save(f);
      EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_EQ(out.result, SaveResult::WriteFailed);
    EXPECT_NE(std::string(out.strMessage.GetString()).find("数据库正忙"), std::string::npos)
        << out.strMessage.GetString();
    EXPECT_EQ(Rows("select * from list where 客户编号='KA-000001'"), 1);
    EXPECT_EQ(Rows("select * from list"), 2);
    EXPECT_EQ(Field(secondId, "客户编号"), "KA-000002");
  }
}

// Two programs save one new number at the same moment: the other stores it
// just before this one takes the write lock, after this one's check would
// once have found the number free. The check runs under the lock with the
// write, so this one finds the number and refuses it.
TEST_F(CustomerSaveTest, OfTwoProgramsSavingOneNumberTheSecondIsRefused) {
  platform::data::DbError err;
  auto other = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  bool otherStored = false;
  SaveOutcome out;
  {
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      if (!otherStored && statement == "BEGIN IMMEDIATE") {
        apptest::Exec(*other, "insert into list (客户编号,先生姓名) values ('KA-000001','别人')");
        otherStored = true;
      }
      return true;
    });
    CustomerForm f = NewForm();
    f.strText[1] = "KA-000001";
    out = Save(f);
  }
  ASSERT_TRUE(otherStored);
  EXPECT_EQ(out.result, SaveResult::Refused);
  EXPECT_STREQ(out.strMessage.GetString(), "编号重复!");
  EXPECT_EQ(Rows("select * from list where 客户编号='KA-000001'"), 1);
  EXPECT_EQ(Value("select * from list", "先生姓名"), "别人");
  EXPECT_EQ(g_nPaidThisTime, -1);
}

// A card check whose query fails for another reason is no "wrong card"
// either: the save fails as refused by the database.
TEST_F(CustomerSaveTest, FailedCardCheckIsNoWrongCard) {
  AddCard("000000007", "金卡");
  OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"ALTER TABLE 会员卡 RENAME TO 会员卡旧"));
  for (int column : {33, 34}) {
    CustomerForm f = NewForm();
    f.strText[column] = "7";
    SaveOutcome out = Save(f);
    EXPECT_EQ(out.result, SaveResult::WriteFailed) << column;
    EXPECT_STREQ(out.strMessage.GetString(), "保存失败!") << column;
  }
  EXPECT_EQ(Rows("select * from list"), 0);
}

// The referrer's messages are stored in the save's transaction: a refusal
// after the record and the first message were written leaves neither the
// record nor any message; a save that is stored keeps both messages, and
// their IDs are handed over only once they are committed.
TEST_F(CustomerSaveTest, ReferrerMessagesAreStoredWithTheRecordOrNotAtAll) {
  AddCard("000000008", "银卡", "王五", "13800000000", "赵六", "13900000000");
  g_bSmsToReferrer = 1;
  OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"CREATE TRIGGER refuse_second BEFORE INSERT ON \"短信发送队列\" "
                         u8"WHEN NEW.\"号码\"='13900000000' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  g_bPrintReceipt = 0;
  CustomerForm refused = NewForm();
  refused.strText[34] = "8";
  refused.nOptions[0] = 1;  // 打印小票, stored with the save
  refused.nOptions[2] = 1;
  SaveOutcome out = Save(refused);
  EXPECT_EQ(out.result, SaveResult::WriteFailed);
  EXPECT_STREQ(out.strMessage.GetString(), "保存失败!");
  EXPECT_EQ(g_bPrintReceipt, 0);
  EXPECT_EQ(Value("select * from dbset where 变量名='打印小票'", "值"), "0");
  EXPECT_EQ(Rows("select * from list"), 0);
  EXPECT_TRUE(QueueRows().empty());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000008'", "总积分"), "0");

  ASSERT_TRUE(other.Exec(u8"DROP TRIGGER refuse_second"));
  g_ColCustomer[0].strValue.Empty();
  CustomerForm stored = NewForm();
  stored.strText[34] = "8";
  stored.nOptions[2] = 1;
  ASSERT_EQ(Save(stored).result, SaveResult::Saved);
  EXPECT_EQ(Rows("select * from list"), 1);
  const std::vector<Queued> queued = QueueRows();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].husband, "王五");
  EXPECT_EQ(queued[1].wife, "赵六");
  EXPECT_EQ(queued[1].number, "13900000000");
  EXPECT_EQ(shown_, QueueIds());
}

// The reminders pane's kept counts and whether a count of the whole table
// ran, on any thread: the counts of one choice of date, as the pane would
// have them counted, beside those the kinds' own statements select.
class KeptRemindersWatch {
 public:
  explicit KeptRemindersWatch(const ReminderChoice& choice)
      : choice_(choice),
        wholeTable_(ReminderCountsQuery(choice.date, choice.afterToday, choice.hasLunar ? &choice.lunar : nullptr)),
        gate_([this](std::string_view statement) {
          if (statement == wholeTable_) ++wholeTableCounts_;
          return true;
        }) {}
  std::vector<int> Kept() const {
    int counts[kReminderKindCount];
    recordtest::CountedReminders(choice_, counts);
    return std::vector<int>(counts, counts + kReminderKindCount);
  }
  std::vector<int> Selected() const {
    std::vector<int> counts;
    for (int k = 0; k < kReminderKindCount; ++k) {
      g_pDb->Query(ReminderQuery(static_cast<ReminderKind>(k), choice_.date, choice_.afterToday,
                                 choice_.hasLunar ? &choice_.lunar : nullptr)
                       .c_str());
      counts.push_back(g_pDb->GetRecordCount());
    }
    return counts;
  }
  // The counts of the whole table run since the last call.
  int TakeWholeTableCounts() { return wholeTableCounts_.exchange(0); }

 private:
  ReminderChoice choice_;
  std::string wholeTable_;
  std::atomic<int> wholeTableCounts_{0};
  apptest::ScopedStatementGate gate_;
};

// The entry of g_ColCustomer that writes `field`.
int EntryOf(const char* field) {
  for (int c = 0; c < kColCustomerCount; ++c)
    if (g_ColCustomer[c].szField == std::string(field)) return c;
  ADD_FAILURE() << field;
  return 0;
}

// A save carries the kept reminder counts over from the saved record
// alone: after each save of the table, new or edit, moving the record into
// or out of a kind, they are those the kinds' own statements select, and
// no count of the whole table ran for them.
TEST_F(CustomerSaveTest, TheKeptReminderCountsFollowTheSavedRecordWithoutACountOfTheTable) {
  // Today, 7 May 2026: the four kinds of work count what is due or overdue.
  const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  ASSERT_TRUE(today.hasLunar);
  char lunarBirthday[16];
  std::snprintf(lunarBirthday, sizeof lunarBirthday, "1990-%.2d-%.2d", today.lunar.month, today.lunar.day);
  // Another record that counts in several kinds, and stays.
  Run("insert into list (客户编号,拍摄日期,看样日期,佳期,新娘装,照片情况) values "
      "('000000900','2026-05-01','2026-05-07','2026-05-07','是',0)");
  struct Step {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fields;  // field, typed text
    PackageRows grid;
  };
  const PackageRows photosOnly = {{0, "照片 × 30", ""}};
  const std::vector<Step> steps = {
      {"new, shooting due today", {{"拍摄日期", "2026-05-07"}}, {}},
      {"shooting moved past today, proof overdue", {{"拍摄日期", "2026-05-09"}, {"看样日期", "2026-05-06"}}, photosOnly},
      {"wedding today with make-up", {{"佳期", "2026-05-07"}, {"新娘装", "是"}}, photosOnly},
      {"a solar and a lunar birthday", {{"先生生日", "1980-05-07"}, {"先生生日类型", "公历"},
                                        {"小姐生日", lunarBirthday}, {"小姐生日类型", "农历"}}, photosOnly},
      {"a baby's birthday, the wedding moved", {{"宝宝生日", "2024-05-07"}, {"宝宝生日类型", "公历"},
                                                {"佳期", "2026-06-01"}}, photosOnly},
      {"proofs seen: the proof no longer due", {}, {{2, "照片 × 30", ""}}},
      {"every product arrived, pick-up due",
       {{"取件日期", "2026-05-05"}},
       {{2, "照片 × 30", ""}, {kStatusArrived, "相册 × 1", "2026-05-01"}}},
      {"the product collected", {}, {{2, "照片 × 30", ""}, {kStatusCollected, "相册 × 1", "2026-05-01"}}},
  };
  KeptRemindersWatch watch(today);
  watch.Kept();
  EXPECT_EQ(watch.TakeWholeTableCounts(), 1);
  CustomerForm form = NewForm();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (const auto& [field, text] : step.fields) form.strText[EntryOf(field)] = text;
    form.grid = step.grid;
    ASSERT_EQ(Save(form).result, SaveResult::Saved);
    form.bNewRecord = false;
    EXPECT_EQ(watch.Kept(), watch.Selected());
    EXPECT_EQ(watch.TakeWholeTableCounts(), 0);
  }
  EXPECT_EQ(Rows("select * from list"), 2);
}

// Another program's records count in the kept reminder counts: asked
// again, the counts are made anew; and this program's save after them
// does not carry the counts from before them over to the saved record.
TEST_F(CustomerSaveTest, AnotherProgramsRecordsCountBeforeASaveCarriesTheCountsOver) {
  const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  OtherConnection other(dir_.File("db.mdb"));
  KeptRemindersWatch watch(today);
  ASSERT_EQ(watch.Kept(), watch.Selected());
  struct Case {
    const char* name;
    const char8_t* otherProgram;
    const char* saved;  // the number of a record this program saves after it, shooting today; null: none
    int shooting;       // the shootings due then
  };
  const Case cases[] = {
      {"two shootings of the other program, the counts asked again",
       u8"insert into list (客户编号,拍摄日期,照片情况) values ('000000801','2026-05-07',0),('000000802','2026-05-07',0)",
       nullptr, 2},
      {"an overdue one of the other program, then this program's save",
       u8"insert into list (客户编号,拍摄日期,照片情况) values ('000000803','2026-05-06',0)", "804", 4},
      {"a shooting of the other program done, then this program's save",
       u8"update list set 照片情况=1 where 客户编号='000000801'", "805", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(other.Exec(c.otherProgram));
    if (c.saved) {
      CustomerForm form = NewForm();
      form.strText[1] = c.saved;
      form.strText[EntryOf("拍摄日期")] = "2026-05-07";
      ASSERT_EQ(Save(form).result, SaveResult::Saved);
    }
    const std::vector<int> selected = watch.Selected();
    EXPECT_EQ(selected[static_cast<int>(ReminderKind::Shooting)], c.shooting);
    EXPECT_EQ(watch.Kept(), selected);
  }
}

// A save that stores nothing leaves counts that are right: those of the
// stored rows, counted again where the save had written before it failed.
TEST_F(CustomerSaveTest, AFailedSaveLeavesTheReminderCountsRight) {
  const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  CustomerForm stored = NewForm();
  stored.strText[EntryOf("拍摄日期")] = "2026-05-07";
  ASSERT_EQ(Save(stored).result, SaveResult::Saved);
  const int id = SavedId();
  OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"CREATE TRIGGER refuse_products BEFORE INSERT ON \"已到产品\" "
                         u8"BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  KeptRemindersWatch watch(today);
  const std::vector<int> before = watch.Kept();
  ASSERT_EQ(before[static_cast<int>(ReminderKind::Shooting)], 1);
  struct Case {
    const char* name;
    const char* number;
    PackageRows grid;
    SaveResult result;
  };
  const Case cases[] = {
      // Refused after the record was written: the arrived product's row.
      {"refused by the database", "123", {{1, "照片 × 30", ""}, {kStatusArrived, "相册 × 1", "2026-05-01"}},
       SaveResult::WriteFailed},
      // Refused by a check, before anything was written.
      {"a number another record has", "777", {}, SaveResult::Refused},
  };
  Run("insert into list (客户编号) values ('000000777')");
  watch.Kept();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerForm edit = EditForm(id);
    edit.strText[1] = c.number;
    edit.strText[EntryOf("拍摄日期")] = "2026-05-09";
    edit.grid = c.grid;
    EXPECT_EQ(Save(edit).result, c.result);
    EXPECT_EQ(watch.Kept(), watch.Selected());
    EXPECT_EQ(watch.Kept()[static_cast<int>(ReminderKind::Shooting)], 1);
  }
}

}  // namespace
