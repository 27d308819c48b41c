// Card levels and the points rule over a real database: the one-card rule
// with its arithmetic, the level hierarchy the upgrade check walks, the level
// operations with their cascades, the full recomputation with its
// settings mark, and a table that could not be read.
#include "app/card_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/columns.h"
#include "app/tests/progress_window_fixture.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "app/tests/test_list.h"

namespace {

class CardLevels : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCardLevelColumns();
    FillCustomerColumns();
    FillCardColumns();
    g_CardLevels = CCardLevelTable();
    g_bLevelsNeedRecalc = 0;
    g_bReloadCards = 0;
    g_bReloadCustomers = 0;
    g_pCardList = &cardList_;
    Run("delete from 升级需求");
  }
  void TearDown() override {
    g_pCardList = nullptr;
    g_pCustomerList = nullptr;
    g_CardLevels = CCardLevelTable();
    GlobalDbTest::TearDown();
  }

  static void SetRateRow(const char* rate) { Run(CString("update dbset set 值='") + rate + "' where 变量名='比率'"); }
  static void AddLevelRow(const char* name, int points, int referrals, int spend) {
    CString sql;
    sql.Format("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('%s',%d,%d,%d)", name, points,
               referrals, spend);
    Run(sql);
  }
  static void AddCard(const char* number, const char* level, int manual = 0, int redeemed = 0) {
    CString sql;
    sql.Format("insert into 会员卡 (卡号,卡名,手动加减,已回馈积分) values ('%s','%s',%d,%d)", number, level, manual,
               redeemed);
    Run(sql);
  }
  static void AddCustomer(const char* card, const char* referrer, int amount, const char* level = "") {
    CString sql;
    sql.Format("insert into list (卡号,推荐人卡号,套系金额,卡名称) values ('%s','%s',%d,'%s')", card, referrer, amount,
               level);
    Run(sql);
  }
  static std::string Card(const char* number, const char* column) {
    return Value(CString("select * from 会员卡 where 卡号='") + number + "'", column);
  }
  static std::string LevelNames() {
    std::string s;
    for (int i = 0; i < g_CardLevels.m_nCount; ++i) s += std::string(g_CardLevels.m_rules[i].strName) + " ";
    return s;
  }
  // Three levels stored in the order 300, 500, 100 and loaded.
  static void LoadThreeLevels() {
    AddLevelRow("中", 300, 3, 300);
    AddLevelRow("高", 500, 5, 500);
    AddLevelRow("低", 100, 1, 100);
    g_CardLevels.Load();
  }

  TestList cardList_{kColCardCount};
};

TEST_F(CardLevels, OneCardWorkedExample) {
  SetRateRow("10");
  g_CardLevels.Load();
  ASSERT_EQ(g_CardLevels.GetRate(), 10);
  AddCard("C1", "银卡", 20, 50);
  AddCard("C1", "银卡", 0, 0);  // a second row of the same number is written too
  AddCustomer("C1", "", 300);
  AddCustomer("C1", "", 299);
  AddCustomer("X9", "C1", 105);  // a couple the card referred
  AddCustomer("X8", "C2", 9999);  // someone else's

  RecomputeCardPoints("C1", "银卡");
  EXPECT_EQ(Card("C1", "积分"), "40");
  EXPECT_EQ(Card("C1", "总积分"), "90");
  EXPECT_EQ(Card("C1", "介绍对数"), "1");
  EXPECT_EQ(Card("C1", "最高消费"), "300");
  EXPECT_EQ(Rows("select * from 会员卡 where 卡号='C1' and 总积分=90"), 2);
  EXPECT_EQ(g_bReloadCards, 1);

  // No customer rows: the manual and redeemed points alone.
  AddCard("C3", "银卡", 7, 2);
  RecomputeCardPoints("C3", "银卡");
  EXPECT_EQ(Card("C3", "积分"), "5");
  EXPECT_EQ(Card("C3", "总积分"), "7");
  EXPECT_EQ(Card("C3", "介绍对数"), "0");
  EXPECT_EQ(Card("C3", "最高消费"), "0");
}

// A card number with a quote reaches the statements as a literal, not as SQL.
TEST_F(CardLevels, CardNumberIsQuotedInStatements) {
  SetRateRow("1");
  g_CardLevels.Load();
  AddCard("A''B", "银卡");  // the helpers paste into SQL text: this is A'B
  AddCustomer("A''B", "", 50);
  RecomputeCardPoints("A'B", "银卡");
  EXPECT_EQ(Card("A''B", "总积分"), "50");
}

// A rate of 0 or less earns nothing from money and never divides; totals
// below zero are stored signed and never make a card due.
TEST_F(CardLevels, RateZeroAndNegativeTotals) {
  AddLevelRow("金卡", 1000, 10, 20000);
  struct Case {
    const char* rate;
    int manual, redeemed;
    const char* points;
    const char* total;
  } cases[] = {
      {"0", 20, 5, "15", "20"},
      {"-5", 0, 0, "0", "0"},
      {"", 3, 0, "3", "3"},  // a rate that is not a number reads 0
      {"100", 0, 300, "-290", "10"},
      {"1000", -40, 0, "-39", "-39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Run("delete from 会员卡");
    Run("delete from list");
    SetRateRow(c.rate);
    g_CardLevels = CCardLevelTable();
    g_CardLevels.Load();
    AddCard("N1", "银卡", c.manual, c.redeemed);
    AddCustomer("N1", "", 1000);
    RecomputeCardPoints("N1", "银卡");
    EXPECT_EQ(Card("N1", "积分"), c.points);
    EXPECT_EQ(Card("N1", "总积分"), c.total);
    EXPECT_EQ(Card("N1", "待升级"), "0");
  }
  // Without a 比率 row at all.
  Run("delete from dbset where 变量名='比率'");
  g_CardLevels.Load();
  EXPECT_EQ(g_CardLevels.GetRate(), 0);
  RecomputeCardPoints("N1", "银卡");
  EXPECT_EQ(Card("N1", "总积分"), "-40");
}

// Start-up read the levels and the rate while another program held the
// database: no level is held and the rate is unknown. A card's figures are
// then never computed from a rate of 0 and written over its points, and a
// level name is never checked against the empty table: both read the table
// again first, and refuse while it still cannot be read.
TEST_F(CardLevels, ATableThatCouldNotBeReadIsReadAgainBeforeItIsUsed) {
  SetRateRow("10");
  AddLevelRow("金卡", 1000, 10, 20000);
  AddCard("R1", "银卡");
  AddCustomer("R1", "", 3000);
  CardLevelRule gold;
  gold.strName = "金卡";
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(g_CardLevels.Load());
    EXPECT_TRUE(g_CardLevels.ReadFailed());
    EXPECT_EQ(LevelNames(), "");
    EXPECT_EQ(g_CardLevels.AddLevel(&gold), kLevelFailed);
  }
  RecomputeCardPoints("R1", "银卡");
  EXPECT_FALSE(g_CardLevels.ReadFailed());
  EXPECT_EQ(g_CardLevels.GetRate(), 10);
  EXPECT_EQ(Card("R1", "积分"), "300");
  EXPECT_EQ(Card("R1", "总积分"), "300");
  EXPECT_EQ(g_CardLevels.AddLevel(&gold), kLevelDuplicate);
  EXPECT_EQ(Rows("select * from 升级需求 where 卡名='金卡'"), 1);
}

// Another program on the same file changes the rate, the card's level and
// the levels after this one read them: a card's figures follow what is
// stored, not what this program read at its start (or what its dialog
// read of the card), so that neither program undoes the other's work.
TEST_F(CardLevels, ARecomputationFollowsTheRateAndLevelsAnotherProgramStored) {
  SetRateRow("10");
  LoadThreeLevels();
  AddCard("S1", "低");
  AddCustomer("S1", "", 1000);
  RecomputeCardPoints("S1", "低");
  ASSERT_EQ(Card("S1", "总积分"), "100");
  ASSERT_EQ(Card("S1", "待升级"), "1");  // 1000 spent in one order reaches 高

  apptest::OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"UPDATE dbset SET 值='100' WHERE 变量名='比率'"));
  RecomputeCardPoints("S1", "低");
  EXPECT_EQ(Card("S1", "总积分"), "10");
  EXPECT_EQ(g_CardLevels.GetRate(), 100);

  // The card went up to the top level there: it is due for nothing, whatever
  // level the caller last read.
  ASSERT_TRUE(other.Exec(u8"UPDATE 会员卡 SET 卡名='高' WHERE 卡号='S1'"));
  RecomputeCardPoints("S1", "低");
  EXPECT_EQ(Card("S1", "待升级"), "0");

  // A level above it, added there, which its 10 points reach.
  ASSERT_TRUE(other.Exec(u8"INSERT INTO 升级需求 (卡名,累计积分,介绍对数,一次消费大于) VALUES ('顶',5,50,5000)"));
  RecomputeCardPoints("S1", "高");
  EXPECT_EQ(Card("S1", "待升级"), "1");
  EXPECT_EQ(LevelNames(), "顶 高 中 低 ");
}

TEST_F(CardLevels, LoadSortsAndReadsTheSettings) {
  AddLevelRow("推荐人", 0, 0, 99999);  // reserved: never a level
  LoadThreeLevels();
  EXPECT_EQ(LevelNames(), "高 中 低 ");
  EXPECT_EQ(g_CardLevels.GetRate(), 100);
  EXPECT_EQ(g_bLevelsNeedRecalc, 0);
  CardLevelRule* mid = g_CardLevels.FindRuleByName("中");
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->nPoints, 300);
  EXPECT_EQ(mid->nReferrals, 3);
  EXPECT_EQ(g_CardLevels.FindRuleById(mid->nId), mid);
  EXPECT_EQ(g_CardLevels.FindRuleByName("推荐人"), nullptr);

  Run("update dbset set 值='1' where 变量名='需要重算升级'");
  for (int i = 0; i < 12; ++i) AddLevelRow(("L" + std::to_string(i)).c_str(), 1, 1, i);
  g_CardLevels.Load();
  EXPECT_EQ(g_bLevelsNeedRecalc, 1);
  EXPECT_EQ(g_CardLevels.m_nCount, kMaxCardLevels);
}

TEST_F(CardLevels, UpgradeWalksDownToTheCardsOwnLevel) {
  LoadThreeLevels();
  struct Case {
    const char* level;
    int points, referrals, spend;
    const char* target;
  } cases[] = {
      {"中", 0, 0, 100000, "高"},    // compared with the 500 level only
      {"中", 0, 0, 299, ""},
      {"高", 99999, 99, 99999, ""},  // the top level is never due
      {"低", 300, 0, 0, "中"},       // points alone, the first level met wins
      {"低", 0, 5, 0, "高"},         // referrals alone
      {"推荐人", 0, 0, 150, "低"},   // compared with every level
      {"旧卡", 0, 0, 600, "高"},
      {"旧卡", 0, 0, 99, ""},
      {"低", -1, -1, -1, ""},        // negative figures are below every threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.target);
    CardLevelRule card;
    card.strName = c.level;
    card.nPoints = c.points;
    card.nReferrals = c.referrals;
    card.nSingleSpend = c.spend;
    CString target = "stale";
    EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, false), *c.target ? 1 : 0);
    EXPECT_EQ(std::string(target), c.target);
  }
}

TEST_F(CardLevels, UpgradeWithReloadReadsAndMarksTheCard) {
  LoadThreeLevels();
  Run("insert into 会员卡 (卡号,卡名,总积分,介绍对数,最高消费,待升级) values ('R1','低',0,0,350,0)");
  CardLevelRule card;
  card.nId = std::stoi(Value("select * from 会员卡 where 卡号='R1'", "ID"));
  CString target;
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, true), 1);
  EXPECT_STREQ(target, "中");
  EXPECT_STREQ(card.strName, "低");
  EXPECT_EQ(Card("R1", "待升级"), "1");

  Run("update 会员卡 set 最高消费=0 where 卡号='R1'");
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, true), 0);
  EXPECT_EQ(Card("R1", "待升级"), "0");

  // A card that is gone: nothing read, nothing written.
  card.nId = 99999;
  card.nSingleSpend = 100000;
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, true), 0);
  EXPECT_STREQ(target, "");
  EXPECT_EQ(card.nSingleSpend, 100000);
}

// Another program raises the card's figures and marks it due between this
// program's read of them and its write of the mark: at whatever step it
// comes, the mark left agrees with the figures stored.
TEST_F(CardLevels, TheUpgradeMarkAgreesWithTheStoredFiguresWhateverAnotherProgramDidMeanwhile) {
  LoadThreeLevels();
  Run("insert into 会员卡 (卡号,卡名,总积分,介绍对数,最高消费,待升级) values ('R1','低',0,0,0,0)");
  CardLevelRule card;
  card.nId = std::stoi(Value("select * from 会员卡 where 卡号='R1'", "ID"));
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    Run("update 会员卡 set 最高消费=0,待升级=0 where 卡号='R1'");
    {
      apptest::AnotherProgramsStep other(dir_.File("db.mdb"), step,
                                         u8"update 会员卡 set 最高消费=350,待升级=1 where 卡号='R1'");
      CString target;
      g_CardLevels.CheckUpgrade(&card, &target, true);
    }
    EXPECT_EQ(Card("R1", "待升级"), Card("R1", "最高消费") == "350" ? "1" : "0");
  }
}

TEST_F(CardLevels, AddLevelStoresSortsAndRefuses) {
  LoadThreeLevels();
  CardLevelRule rule;
  rule.strName = "白金";
  rule.nPoints = 800;
  rule.nReferrals = 8;
  rule.nSingleSpend = 400;
  EXPECT_EQ(g_CardLevels.AddLevel(&rule), kLevelDone);
  EXPECT_GT(rule.nId, 0);
  EXPECT_EQ(LevelNames(), "高 白金 中 低 ");
  EXPECT_EQ(g_CardLevels.FindRuleByName("白金")->nId, rule.nId);
  CString where;
  where.Format("select * from 升级需求 where ID=%d", rule.nId);
  EXPECT_EQ(Value(where, "卡名"), "白金");
  EXPECT_EQ(Value(where, "累计积分"), "800");
  EXPECT_EQ(Value(where, "一次消费大于"), "400");
  EXPECT_EQ(Value("select * from dbset where 变量名='需要重算升级'", "值"), "1");
  EXPECT_EQ(g_bLevelsNeedRecalc, 1);

  EXPECT_EQ(g_CardLevels.AddLevel(&rule), kLevelDuplicate);
  for (int i = g_CardLevels.m_nCount; i < kMaxCardLevels; ++i) {
    CardLevelRule more;
    more.strName.Format("级%d", i);
    ASSERT_EQ(g_CardLevels.AddLevel(&more), kLevelDone);
  }
  CardLevelRule eleventh;
  eleventh.strName = "第十一";
  EXPECT_EQ(g_CardLevels.AddLevel(&eleventh), kLevelFull);
  EXPECT_EQ(g_CardLevels.m_nCount, kMaxCardLevels);
  EXPECT_EQ(Rows("select * from 升级需求"), kMaxCardLevels);
}

TEST_F(CardLevels, RenameRefusalsAndOwnName) {
  LoadThreeLevels();
  AddCard("K1", "中");
  AddCustomer("K1", "", 10, "中");
  cardList_.AddRow(3, "中");
  int mid = g_CardLevels.FindRuleByName("中")->nId;

  CardLevelRule rule;
  rule.strName = "高";
  EXPECT_EQ(g_CardLevels.RenameLevel(mid, &rule), kLevelDuplicate);
  EXPECT_EQ(g_CardLevels.RenameLevel(99999, &rule), kLevelNotFound);
  EXPECT_EQ(cardList_.Column(3), "中 ");
  EXPECT_EQ(Card("K1", "卡名"), "中");

  // Its own name: new thresholds, no cascade. The raised single spend moves
  // the level to the top at once.
  rule.strName = "中";
  rule.nPoints = 1;
  rule.nReferrals = 2;
  rule.nSingleSpend = 900;
  EXPECT_EQ(g_CardLevels.RenameLevel(mid, &rule), kLevelDone);
  EXPECT_EQ(rule.nId, mid);
  EXPECT_EQ(cardList_.Column(3), "中 ");
  EXPECT_EQ(LevelNames(), "中 高 低 ");
  CString where;
  where.Format("select * from 升级需求 where ID=%d", mid);
  EXPECT_EQ(Value(where, "一次消费大于"), "900");
  EXPECT_EQ(Value(where, "介绍对数"), "2");
  EXPECT_EQ(Value("select * from dbset where 变量名='需要重算升级'", "值"), "1");
  // A 高 card with a spend of 900 is now due for the level above it.
  CardLevelRule card;
  card.strName = "高";
  card.nSingleSpend = 900;
  CString target;
  EXPECT_EQ(g_CardLevels.CheckUpgrade(&card, &target, false), 1);
  EXPECT_STREQ(target, "中");
}

TEST_F(CardLevels, RenameCascadesIntoCustomersCardsAndLists) {
  LoadThreeLevels();
  AddCard("K1", "中");
  AddCard("K2", "低");
  AddCustomer("K1", "", 10, "中");
  AddCustomer("K2", "", 10, "低");
  int mid = g_CardLevels.FindRuleByName("中")->nId;
  int entry = -1;
  for (int i = 0; i < kColCustomerCount; ++i)
    if (std::string(g_ColCustomer[i].szField) == "卡名称") entry = i;
  ASSERT_GE(entry, 0);
  int shown = g_ColCustomer[entry].bShown;
  g_ColCustomer[entry].bShown = 1;
  // The customer list's columns are the shown entries in table order.
  int column = 0;
  for (int i = 0; i < entry; ++i) column += g_ColCustomer[i].bShown ? 1 : 0;
  TestList customers(column + 1);
  customers.AddRow(column, "中");
  customers.AddRow(column, "低");
  g_pCustomerList = &customers;
  cardList_.AddRow(3, "中");
  cardList_.AddRow(3, "低");
  cardList_.AddRow(2, "中");  // another column: untouched

  CardLevelRule rule;
  rule.strName = "中'级";
  rule.nSingleSpend = 300;
  EXPECT_EQ(g_CardLevels.RenameLevel(mid, &rule), kLevelDone);
  EXPECT_EQ(Card("K1", "卡名"), "中'级");
  EXPECT_EQ(Card("K2", "卡名"), "低");
  EXPECT_EQ(Rows("select * from list where 卡名称='中''级'"), 1);
  EXPECT_EQ(Rows("select * from list where 卡名称='低'"), 1);
  EXPECT_STREQ(g_CardLevels.FindRuleById(mid)->strName, "中'级");
  EXPECT_EQ(cardList_.Column(3), "中'级 低  ");
  EXPECT_EQ(cardList_.Column(2), "  中 ");
  EXPECT_EQ(customers.Column(column), "中'级 低 ");

  // The customer column hidden: only the card list is changed.
  g_ColCustomer[entry].bShown = 0;
  rule.strName = "中";
  EXPECT_EQ(g_CardLevels.RenameLevel(mid, &rule), kLevelDone);
  EXPECT_EQ(cardList_.Column(3), "中 低  ");
  EXPECT_EQ(customers.Column(column), "中'级 低 ");
  g_ColCustomer[entry].bShown = shown;
  g_pCustomerList = nullptr;
}

TEST_F(CardLevels, DeleteLevelCascades) {
  LoadThreeLevels();
  AddCard("S1", "中");
  AddCard("S2", "中");
  AddCard("G1", "高");
  AddCustomer("S1", "", 100, "中");    // holds a card of the level
  AddCustomer("", "S2", 100);          // referred by one
  AddCustomer("G1", "G1", 100, "高");  // untouched
  cardList_.AddRow(3, "中");
  cardList_.AddRow(3, "高");
  cardList_.AddRow(3, "中");
  int mid = g_CardLevels.FindRuleByName("中")->nId;

  EXPECT_EQ(g_CardLevels.DeleteLevel(mid), kLevelDone);
  EXPECT_EQ(LevelNames(), "高 低 ");
  EXPECT_EQ(Rows("select * from 会员卡 where 卡名='中'"), 0);
  EXPECT_EQ(Rows("select * from 会员卡 where 卡号='G1'"), 1);
  EXPECT_EQ(Rows("select * from list where 卡名称='中' or 卡号='S1' or 推荐人卡号='S2'"), 0);
  EXPECT_EQ(Rows("select * from list where 卡号='' and 卡名称='' and 推荐人卡号=''"), 2);
  EXPECT_EQ(Rows("select * from list where 卡号='G1' and 推荐人卡号='G1' and 卡名称='高'"), 1);
  CString where;
  where.Format("select * from 升级需求 where ID=%d", mid);
  EXPECT_EQ(Rows(where), 0);
  EXPECT_EQ(cardList_.Column(3), "高 ");
  EXPECT_EQ(g_bReloadCustomers, 1);

  EXPECT_EQ(g_CardLevels.DeleteLevel(mid), kLevelDone);  // gone already: nothing
  EXPECT_EQ(g_CardLevels.m_nCount, 2);
}

TEST_F(CardLevels, RecalculateAllMarksTheRunAndVisitsEachNumberOnce) {
  SetRateRow("10");
  LoadThreeLevels();
  AddCard("A1", "低");
  AddCard("A1", "低");
  AddCard("B1", "推荐人");
  AddCard("C1", "中", 5, 0);
  AddCustomer("A1", "", 1000);
  AddCustomer("", "B1", 200);
  Run("update 会员卡 set 待升级=1");

  apptest::ProgressWindowFixture progress;
  ASSERT_NE(progress.Dialog(), nullptr);
  std::vector<std::string> marks;
  // Between two cards nothing of the run's own row set is in use.
  progress.Watch([&](int) { marks.push_back(Value("select * from dbset where 变量名='重新计算积分'", "值")); });
  RecalculateAllCardPoints();
  progress.StopWatching();
  std::vector<apptest::ProgressSeen> steps = progress.VisibleSteps();
  ASSERT_FALSE(steps.empty());
  for (const auto& s : steps) {
    EXPECT_EQ(s.status, "正在重算卡积分");
    EXPECT_FALSE(s.cancelEnabled);  // the run cannot be stopped halfway
    EXPECT_FALSE(s.panelEnabled);
  }
  // Three cards: the position of the last one is 2 / 3.
  EXPECT_EQ(progress.Dialog()->m_progress.GetPos(), 66);
  EXPECT_FALSE(progress.Dialog()->IsWindowVisible());
  EXPECT_TRUE(progress.Dialog()->m_btnCancel.IsWindowEnabled());
  EXPECT_TRUE(::IsWindowEnabled(progress.Panel()));
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front(), "1");
  EXPECT_EQ(Value("select * from dbset where 变量名='重新计算积分'", "值"), "0");
  EXPECT_EQ(g_bReloadCards, 1);

  EXPECT_EQ(Rows("select * from 会员卡 where 卡号='A1' and 总积分=100 and 最高消费=1000 and 待升级=1"), 2);
  EXPECT_EQ(Card("B1", "总积分"), "20");
  EXPECT_EQ(Card("B1", "介绍对数"), "1");
  EXPECT_EQ(Card("C1", "积分"), "5");
  EXPECT_EQ(Card("C1", "待升级"), "0");
}

TEST_F(CardLevels, SetRateStoresRecomputesAndReloads) {
  g_CardLevels.Load();
  AddCard("A1", "银卡");
  AddCustomer("A1", "", 1000);
  g_CardLevels.SetRate(50);
  EXPECT_EQ(g_CardLevels.GetRate(), 50);
  EXPECT_EQ(Value("select * from dbset where 变量名='比率'", "值"), "50");
  EXPECT_EQ(Card("A1", "总积分"), "20");
  // The card page shows the new figures.
  ASSERT_EQ(cardList_.GetItemCount(), 1);
  int total = -1;
  for (int i = 0; i < kColCardCount; ++i)
    if (std::string(g_ColCard[i].szField) == "总积分") total = i;
  ASSERT_GE(total, 0);
  EXPECT_EQ(std::string(cardList_.GetItemText(0, total)), "20");
}

}  // namespace
