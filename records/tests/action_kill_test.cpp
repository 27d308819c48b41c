// Every user action is stored whole or not at all. The kill tests run an
// action over and over in a child process (the loop of tams_action_driver,
// in a forked copy of this process, which starts in a moment), kill it
// with SIGKILL at a random instant inside an action and check the database
// afterwards: the cards' figures agree with their customers and their
// points history, every record's arrived products agree with its package,
// every new record's messages to its referrer are queued,
// and no customer, referral or history row names a card number that no
// card carries. The refusal tests make the database refuse one statement in
// the middle of an action: nothing of the action stays, and it says so.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_schema.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/points_store.h"
#include "platform/data/database.h"
#include "records/customer_save.h"
#include "records/tool/action_loop.h"

namespace {

constexpr int kCards = 3;
constexpr int kKillsPerAction = 40;
constexpr int kRate = 100;

std::string CardNumber(int i) {
  char n[32];
  std::snprintf(n, sizeof n, "%014d", i + 1);
  return n;
}

class ActionTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCustomerColumns();
    FillCardColumns();
    FillPointsDetailColumns();
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',1000,10,5000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',0,0,0)");
    for (int i = 0; i < kCards; ++i) {
      CString sql;
      sql.Format("insert into 会员卡 (先生姓名,小姐姓名,先生电话,小姐电话,卡名,卡号,编号,积分,总积分,手动加减,已回馈积分,"
                 "发卡日期,重消费日期) values ('王%d','赵%d','1380000000%d','1390000000%d','金卡','%s','%d',0,0,0,0,"
                 "'2020-06-01','1940-01-01')",
                 i, i, i, i, CardNumber(i).c_str(), i + 1);
      Run(sql);
    }
    g_CardLevels.Load();
    g_bSmsToReferrer = 0;
  }
  void TearDown() override {
    g_CardLevels.m_nCount = 0;
    g_CardLevels.m_nRate = 0;
    FillCustomerColumns();
    GlobalDbTest::TearDown();
  }

  // Makes the database refuse a kind of write to a table from now on
  // (`when`: "INSERT", "UPDATE" or "DELETE"; the table's name in UTF-8).
  void Refuse(const char* when, const char8_t* table) {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    const std::string sql = std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when + " ON \"" +
                            reinterpret_cast<const char*>(table) + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }

  // Every row of a statement, each column (by name) as text.
  static std::vector<std::map<std::string, std::string>> Rows(const char* sql, std::vector<const char*> columns) {
    std::vector<std::map<std::string, std::string>> rows;
    g_pDb->Query(sql);
    EXPECT_TRUE(g_pDb->LastSucceeded()) << sql << ": " << g_pDb->LastErrorText().GetString();
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      auto& row = rows.emplace_back();
      for (const char* c : columns) {
        CString v;
        g_pDb->GetFieldString(c, &v);
        row[c] = v.GetString();
      }
      g_pDb->MoveNext();
    }
    return rows;
  }

  // What does not agree in the database, one line per fault.
  static std::vector<std::string> Inconsistencies() {
    std::vector<std::string> faults;
    auto num = [](const std::string& s) { return std::atoll(s.c_str()); };
    const auto cards = Rows("select * from 会员卡", {"卡号", "积分", "总积分", "手动加减", "已回馈积分"});
    const auto history = Rows("select * from 会员卡积分详情", {"所属会员卡", "积分类型", "增加积分"});
    const auto records = Rows("select * from list", {"ID", "卡号", "推荐人卡号", "套系金额", "套系内容"});
    const auto products = Rows("select * from 已到产品", {"客户资料ID", "产品"});
    std::set<std::string> numbers;
    for (const auto& card : cards) {
      const std::string& number = card.at("卡号");
      numbers.insert(number);
      long long manual = 0, redeemed = 0, spent = 0;
      for (const auto& h : history) {
        if (h.at("所属会员卡") != number) continue;
        if (h.at("积分类型") == kPointsRedeemed) redeemed -= num(h.at("增加积分"));
        else manual += num(h.at("增加积分"));
      }
      for (const auto& r : records) {
        if (r.at("卡号") == number) spent += num(r.at("套系金额"));
        if (r.at("推荐人卡号") == number) spent += num(r.at("套系金额"));
      }
      const long long total = spent / kRate + manual;
      if (num(card.at("手动加减")) != manual || num(card.at("已回馈积分")) != redeemed ||
          num(card.at("总积分")) != total || num(card.at("积分")) != total - redeemed)
        faults.push_back("card " + number + ": 积分 " + card.at("积分") + ", 总积分 " + card.at("总积分") +
                         ", 手动加减 " + card.at("手动加减") + ", 已回馈积分 " + card.at("已回馈积分") +
                         "; history and customers give " + std::to_string(total - redeemed) + "/" +
                         std::to_string(total) + "/" + std::to_string(manual) + "/" + std::to_string(redeemed));
    }
    for (const auto& r : records) {
      std::multiset<std::string> arrived, listed;
      const PackageRows rows = ParsePackageText(r.at("套系内容").c_str());
      for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].nStatus > kStatusNotArrived) arrived.insert(rows[i].strProduct.GetString());
      for (const auto& p : products)
        if (p.at("客户资料ID") == r.at("ID")) listed.insert(p.at("产品"));
      if (arrived != listed) faults.push_back("record " + r.at("ID") + ": arrived products differ from its package");
      for (const char* link : {"卡号", "推荐人卡号"})
        if (!r.at(link).empty() && !numbers.count(r.at(link)))
          faults.push_back("record " + r.at("ID") + ": " + link + " " + r.at(link) + " is no card's");
    }
    for (const auto& h : history)
      if (!numbers.count(h.at("所属会员卡"))) faults.push_back("history on " + h.at("所属会员卡") + ", no card's");
    // Every record the customer action made (its numbers carry a K)
    // queued two messages to its referrer couple with it.
    long made = 0;
    for (const auto& r : Rows("select * from list", {"客户编号"})) made += r.at("客户编号").find('K') != std::string::npos;
    const size_t queued = Rows("select * from 短信发送队列", {"ID"}).size();
    if (queued != static_cast<size_t>(2 * made))
      faults.push_back(std::to_string(made) + " records made, " + std::to_string(queued) + " messages queued");
    for (const auto& flag : Rows("select * from dbset where 变量名='重新计算积分'", {"值"}))
      if (flag.at("值") != "0") faults.push_back("the recomputation mark is left set");
    return faults;
  }

  struct KillFigures {
    int kills = 0;
    int inconsistent = 0;
    int stored = 0;    // actions acknowledged as stored
    int refused = 0;   // actions acknowledged as refused
    std::string firstFault;
  };

  // Starts the action loop in a child process with its acknowledgements on
  // a pipe; its pid and the pipe's reading end. The child opens a
  // connection of its own and never touches this process's.
  pid_t Start(const char* action, int seed, int* fd) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const std::string file = dir_.File("db.mdb");
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeEnds[0]);
      ::_exit(action_loop::RunActionLoop(action, file.c_str(), seed, pipeEnds[1]));
    }
    ::close(pipeEnds[1]);
    *fd = pipeEnds[0];
    return pid;
  }

  // The next acknowledgement, or 0 when none came within `ms` (or the
  // driver ended).
  static char NextAck(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, ms) != 1 || ::read(fd, &c, 1) != 1) return 0;
    return c;
  }

  // Kills the driver `kills` times at random instants inside its action
  // and checks the database after each kill. The instant is a random delay
  // after an acknowledgement, within about two actions' time (measured from
  // the acknowledgements of the first run).
  KillFigures RunKills(const char* action, int kills, unsigned seed) {
    KillFigures figures;
    std::mt19937 rng(seed);
    double actionUs = 0;
    for (int k = 0; k < kills; ++k) {
      int fd = -1;
      const pid_t pid = Start(action, static_cast<int>(rng() % 100000), &fd);
      if (pid <= 0) {
        ADD_FAILURE() << "the driver did not start";
        break;
      }
      auto count = [&](char c) {
        if (c == '+') ++figures.stored;
        if (c == '-') ++figures.refused;
      };
      char c = NextAck(fd, 30000);
      count(c);
      if (!c) {
        ADD_FAILURE() << action << ": the driver acknowledged nothing";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(fd);
        break;
      }
      if (actionUs == 0) {
        // The time one action takes, from five acknowledgements in a row.
        const auto from = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) count(NextAck(fd, 30000));
        actionUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count() / 5;
      }
      // A few more actions now and then, so that the kills fall on all
      // kinds of state the table reaches.
      for (int more = static_cast<int>(rng() % 3); more > 0; --more) count(NextAck(fd, 30000));
      const long delayUs = static_cast<long>(std::uniform_real_distribution<double>(0, 2 * actionUs)(rng));
      timespec delay{delayUs / 1000000, (delayUs % 1000000) * 1000};
      ::nanosleep(&delay, nullptr);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      for (char rest; ::read(fd, &rest, 1) == 1;) count(rest);
      ::close(fd);
      ++figures.kills;
      const std::vector<std::string> faults = Inconsistencies();
      if (!faults.empty()) {
        ++figures.inconsistent;
        if (figures.firstFault.empty()) figures.firstFault = faults.front();
      }
    }
    std::printf("[ kills    ] %s: %d kills, %d inconsistent, %d actions stored, %d refused, %.1f ms per action\n",
                action, figures.kills, figures.inconsistent, figures.stored, figures.refused, actionUs / 1000);
    return figures;
  }
};

// ---- kills ----

TEST_F(ActionTest, KilledPointsOperationsLeaveCardsEqualToTheirHistory) {
  const KillFigures f = RunKills("points", kKillsPerAction, 79001);
  EXPECT_EQ(f.kills, kKillsPerAction);
  EXPECT_EQ(f.inconsistent, 0) << f.firstFault;
  EXPECT_GT(f.stored, kKillsPerAction);
}

TEST_F(ActionTest, KilledCustomerSavesLeaveProductsAndCardsEqualToTheRecords) {
  const KillFigures f = RunKills("customer", kKillsPerAction, 79002);
  EXPECT_EQ(f.kills, kKillsPerAction);
  EXPECT_EQ(f.inconsistent, 0) << f.firstFault;
  EXPECT_GT(f.stored, kKillsPerAction);
}

TEST_F(ActionTest, KilledCardNumberChangesLeaveNoRowOnAnOldNumber) {
  // Customers, referrals and history on every card, so that each change
  // has rows to carry.
  for (int i = 0; i < kCards; ++i) {
    CString sql;
    sql.Format("insert into list (客户编号,卡号,推荐人卡号,套系金额) values ('C%d','%s','%s',%d)", i,
               CardNumber(i).c_str(), CardNumber((i + 1) % kCards).c_str(), 0);
    Run(sql);
    sql.Format("insert into 会员卡积分详情 (所属会员卡,积分类型,增加积分) values ('%s','0','0')", CardNumber(i).c_str());
    Run(sql);
  }
  const KillFigures f = RunKills("number", kKillsPerAction, 79003);
  EXPECT_EQ(f.kills, kKillsPerAction);
  EXPECT_EQ(f.inconsistent, 0) << f.firstFault;
  EXPECT_GT(f.stored, kKillsPerAction);
}

// ---- a statement refused in the middle of an action ----

TEST_F(ActionTest, RefusedPointsUpdateStoresNoHistoryRow) {
  SetPointsEntry(kPointsAdded, "2026-05-07", "调整", "20", "admin");
  const std::string number = CardNumber(0);
  // First the card's update, then the recomputation's, is refused.
  Refuse("UPDATE", u8"会员卡");
  EXPECT_EQ(StorePointsAdjustment(number.c_str(), "金卡", 20).result, PointsResult::Failed);
  EXPECT_EQ(Rows("select * from 会员卡积分详情", {"ID"}).size(), 0u);
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='00000000000001'", "手动加减"), "0");
  EXPECT_TRUE(Inconsistencies().empty());
}

TEST_F(ActionTest, RefusedArrivedProductFailsTheWholeCustomerSave) {
  const std::string card = CardNumber(1);
  CustomerForm f;
  for (int c = 1; c < kColCustomerCount; ++c) {
    f.bHasControl[c] = c != 31 && c != 35 && c != 30;
    if (g_ColCustomer[c].nKind == kColDate) f.strText[c] = "未填写";
  }
  f.strText[1] = "123";
  f.strText[16] = "2026-05-01";
  f.strText[22] = "3000";
  f.strText[33] = card.c_str();
  f.grid = {{0, "照片 × 30", "未填写"}, {1, "相册", "2026-05-03"}, {1, "相框", "2026-05-03"}};
  Refuse("INSERT", u8"已到产品");
  StringPairList pairs;
  CString referrer;
  const SaveOutcome out = SaveCustomerRecord(f, pairs, referrer, nullptr);
  EXPECT_EQ(out.result, SaveResult::WriteFailed);
  EXPECT_STREQ(out.strMessage.GetString(), "保存失败!");
  // Neither the record nor the card's new figures nor the mark stayed.
  EXPECT_EQ(Rows("select * from list", {"ID"}).size(), 0u);
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='00000000000002'", "总积分"), "0");
  EXPECT_TRUE(g_ColCustomer[0].strValue.IsEmpty());
  EXPECT_TRUE(Inconsistencies().empty());
}

TEST_F(ActionTest, RefusedHistoryCarryKeepsTheCardOnItsOldNumber) {
  Run("insert into list (客户编号,卡号,推荐人卡号) values ('C1','00000000000001','00000000000001')");
  Run("insert into 会员卡积分详情 (所属会员卡,积分类型,增加积分) values ('00000000000001','0','0')");
  g_pDb->Query("select * from 会员卡 where 卡号='00000000000001'");
  for (int c = 0; c < kColCardCount; ++c) g_pDb->GetFieldString(g_ColCard[c].szField, &g_ColCard[c].strValue);
  const CString id = g_ColCard[kCardColId].strValue;
  g_ColCard[kCardColNumber].strValue = "00000000000009";
  Refuse("UPDATE", u8"会员卡积分详情");
  EXPECT_FALSE(StoreCardRecord(std::atoi(id.GetString()), "00000000000001", "金卡", nullptr));
  EXPECT_EQ(Value("select * from 会员卡 where ID=" + id, "卡号"), "00000000000001");
  EXPECT_EQ(Value("select * from list", "卡号"), "00000000000001");
  EXPECT_EQ(Value("select * from list", "推荐人卡号"), "00000000000001");
  EXPECT_TRUE(Inconsistencies().empty());
}

TEST_F(ActionTest, RefusedCardDeletionOfALevelKeepsTheLevel) {
  Run("insert into list (客户编号,卡号,卡名称) values ('C1','00000000000001','金卡')");
  const int levelId = g_CardLevels.FindRuleByName("金卡")->nId;
  const size_t levels = Rows("select * from 升级需求", {"ID"}).size();
  Refuse("DELETE", u8"会员卡");
  EXPECT_EQ(g_CardLevels.DeleteLevel(levelId), kLevelFailed);
  EXPECT_NE(g_CardLevels.FindRuleByName("金卡"), nullptr);
  EXPECT_EQ(Rows("select * from 升级需求", {"ID"}).size(), levels);
  EXPECT_EQ(Value("select * from list", "卡名称"), "金卡");
}

TEST_F(ActionTest, RefusedRecomputationKeepsTheRateAndMarksTheNextStart) {
  const int before = g_CardLevels.GetRate();
  Refuse("UPDATE", u8"会员卡");
  EXPECT_FALSE(g_CardLevels.SetRate(7));
  EXPECT_EQ(g_CardLevels.GetRate(), before);
  EXPECT_EQ(Value("select * from dbset where 变量名='比率'", "值"), std::to_string(before));
}

TEST_F(ActionTest, RefusedVersionWriteUndoesTheUpgradeStep) {
  // A database of 7.0.2.1 lacks the prospects' table; the step creating it
  // is undone when its version row cannot be written.
  Run("drop table 准顾客");
  Run("update dbset set 值='7.0.2.1' where 变量名='版本'");
  Refuse("UPDATE", u8"dbset");
  EXPECT_EQ(CheckDatabaseVersion(), kMsgUpgradeFailed);
  g_pDb->Query("select * from 准顾客");
  EXPECT_FALSE(g_pDb->LastSucceeded());
  EXPECT_EQ(g_pDb->TransactionLevel(), 0);
}

}  // namespace
