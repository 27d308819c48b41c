// The card edit dialog on its template over the template database: what
// it stores, what it refuses, what a changed number or level carries
// along, its hints, and the issuing button.
#include "cards/card_edit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/delete_as_read.h"
#include "app/row_as_read.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "cards/card_columns.h"
#include "cards/card_issuing_wizard.h"
#include "cards/reshoot_rule.h"
#include "cards/tests/cards_fixture.h"
#include "controls/res/input_ids.h"

namespace cardtest {
namespace {

// What the user types into the dialog.
struct Input {
  const char* husband = "张三";
  const char* wife = "李四";
  const char* number = "123";
  const char* serial = "7";
  const char* level = "银卡";
};

void Type(CWnd* d, const Input& in) {
  d->SetDlgItemText(IDC_KAEDIT_HUSBAND, in.husband);
  d->SetDlgItemText(IDC_KAEDIT_WIFE, in.wife);
  d->SetDlgItemText(IDC_KAEDIT_CARD, in.number);
  d->SetDlgItemText(IDC_KAEDIT_SERIAL, in.serial);
  auto* level = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
  level->SetCurSel(level->FindStringExact(-1, in.level));
}

class CardEditTest : public CardPageFixture {
 protected:
  // Opens the dialog in add mode (for the card page) and runs `script`.
  int RunAdd(const std::function<void(CWnd*)>& script) {
    g_ColCard[kCardColId].strValue.Empty();
    return RunDialog(script);
  }
  // Opens the dialog for the page's row `row`.
  int RunEdit(int row, const std::function<void(CWnd*)>& script, const DialogScripts::Script& more = nullptr) {
    page_->m_list.SetSelectionMark(row);
    for (int c = 0; c < kColCardCount; ++c) g_ColCard[c].strValue = page_->m_list.GetItemText(row, c);
    return RunDialog(script, more);
  }
  // Runs the dialog with `script`, then `more` for the dialogs it opens.
  int RunDialog(const std::function<void(CWnd*)>& script, const DialogScripts::Script& more = nullptr) {
    dlg_kaedit dlg;
    DialogScripts scripts;
    scripts.Then(script);
    if (more) scripts.Then(more);
    const int result = static_cast<int>(dlg.DoModal());
    EXPECT_EQ(scripts.Ran(), more ? 2 : 1);
    return result;
  }
  // The page's row of a card.
  int RowOf(int id) {
    for (int r = 0; r < page_->m_list.GetItemCount(); ++r)
      if (std::string(page_->m_list.GetItemText(r, 0).GetString()) == std::to_string(id)) return r;
    ADD_FAILURE() << "no row of card " << id;
    return 0;
  }
  // Adds a card through the dialog; the dialog's result.
  int AddThroughDialog(const Input& in) {
    return RunAdd([&](CWnd* d) {
      Type(d, in);
      Press(d, IDOK);
    });
  }
  static std::string CardValue(int id, const char* column) {
    return Value(("select * from 会员卡 where ID=" + std::to_string(id)).c_str(), column);
  }
  static int Cards() { return Rows("select * from 会员卡"); }
  // Another program's statement on the test's file, `id` appended.
  void Other(const char8_t* sql, int id = 0) {
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(id ? apptest::WithNumber(sql, id).c_str() : sql);
  }
};

TEST_F(CardEditTest, ANewCardIsStoredPaddedWithTheDayOfItsIssue) {
  std::string shownNumber, shownSerial, caption, ok;
  bool upgradeHintShown = true;
  ASSERT_EQ(RunAdd([&](CWnd* d) {
              CString text;
              d->GetWindowText(text);
              caption = text.GetString();
              ok = TextOf(d, IDOK);
              upgradeHintShown = d->GetDlgItem(IDC_KAEDIT_UPGRADE_HINT)->IsWindowVisible();
              Type(d, Input{});
              ASSERT_TRUE(static_cast<dlg_kaedit*>(d)->SaveCard());
              shownNumber = TextOf(d, IDC_KAEDIT_CARD);
              shownSerial = TextOf(d, IDC_KAEDIT_SERIAL);
              Press(d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(caption, "添加会员卡");
  EXPECT_EQ(ok, "(&A)确定添加");
  EXPECT_FALSE(upgradeHintShown);
  EXPECT_EQ(shownNumber, "000000123");
  EXPECT_EQ(shownSerial, "7");
  const int id = std::stoi(Value("select max(ID) as m from 会员卡", "m"));
  EXPECT_EQ(g_ColCard[kCardColId].strValue, std::to_string(id).c_str());
  EXPECT_EQ(CardValue(id, "卡号"), "000000123");
  EXPECT_EQ(CardValue(id, "编号"), "000000007");
  EXPECT_EQ(CardValue(id, "卡名"), "银卡");
  EXPECT_EQ(CardValue(id, "重消费日期"), "1940-01-01");
  // The table gives the day of the insert, row by row.
  EXPECT_EQ(CardValue(id, "发卡日期"), "2026-05-07");
  EXPECT_STREQ(g_ColCard[kCardColIssueDate].strValue, "2026-05-07");
  EXPECT_STREQ(g_ColCard[kCardColPoints].strValue, "0");
  platform::FakeClock::Advance(24 * 3600 * 1000);
  ASSERT_EQ(AddThroughDialog(Input{"王五", "赵六", "124", "8"}), IDOK);
  EXPECT_EQ(CardValue(id + 1, "发卡日期"), "2026-05-08");
}

TEST_F(CardEditTest, RefusalsLeaveTheDialogOpenAndStoreNothing) {
  const int own = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  AddCardRow("王五", "", "银卡", "", "000000009");
  struct Case {
    const char* what;
    Input input;
    const char* message;
  } const cases[] = {
      {"no serial", {"甲", "乙", "200", ""}, "编号不能为空！"},
      {"blank serial", {"甲", "乙", "200", "  "}, "编号不能为空！"},
      {"number taken", {"甲", "乙", "123", "20"}, "卡号重复！"},
      {"empty number taken", {"甲", "乙", "", "20"}, "卡号重复！"},
      {"holders taken", {"张三", "李四", "200", "20"}, "持卡人重复！"},
      {"holders taken, one name empty", {"王五", "", "200", "20"}, "持卡人重复！"},
      {"serial taken", {"甲", "乙", "200", "7"}, "编号重复！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_->Clear();
    bool open = false;
    std::string number;
    RunAdd([&](CWnd* d) {
      Type(d, c.input);
      Press(d, IDOK);
      open = StillOpen(d);
      number = TextOf(d, IDC_KAEDIT_CARD);
      Press(d, IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(Boxes(), std::string(c.message) + "|");
    EXPECT_EQ(Cards(), 2);
    // The number is padded already.
    if (std::string(c.input.number) == "200") {
      EXPECT_EQ(number, "000000200");
    }
  }
  // The card itself is no duplicate of itself.
  LoadAllCards();
  boxes_->Clear();
  EXPECT_EQ(RunEdit(RowOf(own), [](CWnd* d) { Press(d, IDOK); }), IDOK);
  EXPECT_EQ(Boxes(), "");
}

// Only one uniqueness check's read fails (another program held the
// database just then and let go before the write): the card is refused as
// busy and no second card takes the number, the holders or the serial.
TEST_F(CardEditTest, AUniquenessCheckThatCouldNotRunStoresNothing) {
  AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  struct Case {
    const char* check;  // the start of the statement that fails
    Input input;        // taken by the stored card in that check only
  } const cases[] = {
      {"select * from 会员卡 where 卡号=", {"甲", "乙", "123", "20"}},
      {"select * from 会员卡 where 先生姓名=", {"张三", "李四", "200", "20"}},
      {"select * from 会员卡 where 编号=", {"甲", "乙", "200", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    boxes_->Clear();
    bool open = false;
    {
      apptest::RefusedStatements refused(c.check);
      RunAdd([&](CWnd* d) {
        Type(d, c.input);
        Press(d, IDOK);
        open = StillOpen(d);
        Press(d, IDCANCEL);
      });
      EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_TRUE(open);
    EXPECT_NE(Boxes().find("数据库正忙"), std::string::npos) << Boxes();
    EXPECT_EQ(Cards(), 1);
  }
}

// Two programs store a card of one number at the same moment: the other
// stores it just before this one takes the write lock, after this one's
// check would once have found the number free. The checks run under the
// lock with the write, so this one finds the number and refuses it.
TEST_F(CardEditTest, OfTwoProgramsStoringOneNumberTheSecondIsRefused) {
  platform::data::DbError err;
  auto other = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  bool otherStored = false;
  bool open = false;
  {
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      if (!otherStored && statement == "BEGIN IMMEDIATE") {
        apptest::Exec(*other, "insert into 会员卡 (先生姓名,小姐姓名,卡名,卡号,编号) "
                              "values ('王五','赵六','银卡','000000123','000000008')");
        otherStored = true;
      }
      return true;
    });
    RunAdd([&](CWnd* d) {
      Type(d, Input{});
      Press(d, IDOK);
      open = StillOpen(d);
      Press(d, IDCANCEL);
    });
  }
  ASSERT_TRUE(otherStored);
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "卡号重复！|");
  EXPECT_EQ(Cards(), 1);
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000123'", "先生姓名"), "王五");
  EXPECT_TRUE(g_ColCard[kCardColId].strValue.IsEmpty());
}

TEST_F(CardEditTest, QuotesInNamesAreStoredAsTyped) {
  ASSERT_EQ(AddThroughDialog(Input{"O'Brien", "D'Arcy", "5", "5"}), IDOK);
  EXPECT_EQ(Value("select * from 会员卡 where 卡号='000000005'", "先生姓名"), "O'Brien");
  // The holder check quotes them too.
  boxes_->Clear();
  EXPECT_EQ(RunAdd([](CWnd* d) {
              Type(d, Input{"O'Brien", "D'Arcy", "6", "6"});
              Press(d, IDOK);
              Press(d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(Boxes(), "持卡人重复！|");
}

TEST_F(CardEditTest, ACardTheDatabaseDoesNotStoreEndsNothing) {
  const std::string tooLong(60, 'x');  // wider than the column
  bool open = false;
  RunAdd([&](CWnd* d) {
    Input in;
    in.husband = tooLong.c_str();
    Type(d, in);
    Press(d, IDOK);
    open = StillOpen(d);
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "保存失败!|");
  EXPECT_EQ(Cards(), 0);
  EXPECT_TRUE(g_ColCard[kCardColId].strValue.IsEmpty());
}

TEST_F(CardEditTest, ANewNumberIsCarriedIntoCustomersHistoryAndTheCustomerPage) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  AddCardRow("别人", "别人", "银卡", "000000999", "000000008");
  AddCustomer("000000123", "银卡");
  AddCustomer("000000999", "银卡", "000000123");
  AddCustomer("000000999", "银卡");
  Run("insert into 会员卡积分详情 (所属会员卡,增加积分) values ('000000123',5)");
  Run("insert into 会员卡积分详情 (所属会员卡,增加积分) values ('000000999',5)");
  LoadCustomers();
  LoadAllCards();
  ASSERT_EQ(RunEdit(RowOf(id),
                    [](CWnd* d) {
                      d->SetDlgItemText(IDC_KAEDIT_CARD, "124");
                      Press(d, IDOK);
                    }),
            IDOK);
  EXPECT_EQ(Rows("select * from list where 卡号='000000124'"), 1);
  EXPECT_EQ(Rows("select * from list where 推荐人卡号='000000124'"), 1);
  EXPECT_EQ(Rows("select * from list where 卡号='000000123' or 推荐人卡号='000000123'"), 0);
  EXPECT_EQ(Rows("select * from 会员卡积分详情 where 所属会员卡='000000124'"), 1);
  EXPECT_EQ(Rows("select * from 会员卡积分详情 where 所属会员卡='000000999'"), 1);
  EXPECT_EQ(CustomerColumn("卡号"), "000000124 000000999 000000999 ");
  EXPECT_EQ(CustomerColumn("推荐人卡号"), " 000000124  ");
  EXPECT_STREQ(g_ColCard[kCardColNumber].strValue, "000000124");
}

TEST_F(CardEditTest, ANewLevelReachesOnlyThatCardsCustomersAndItsUpgradeMark) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  AddCardRow("别人", "别人", "银卡", "000000999", "000000008");
  AddCustomer("000000123", "银卡");
  AddCustomer("000000999", "银卡");
  Run(("update 会员卡 set 总积分=1500 where ID=" + std::to_string(id)).c_str());
  for (ColumnDef& c : g_ColCustomer)
    if (std::string(c.szField) == "卡名称") c.bShown = 1;
  LoadCustomers();
  LoadAllCards();
  std::string hint;
  ASSERT_EQ(RunEdit(RowOf(id),
                    [&](CWnd* d) {
                      hint = TextOf(d, IDC_KAEDIT_UPGRADE_HINT);
                      Type(d, Input{"张三", "李四", "000000123", "7", "金卡"});
                      Press(d, IDOK);
                    }),
            IDOK);
  // Opening the 银卡 card with 1500 points found it due for 金卡.
  EXPECT_EQ(hint, "金卡");
  EXPECT_EQ(Value("select * from list where 卡号='000000123'", "卡名称"), "金卡");
  EXPECT_EQ(Value("select * from list where 卡号='000000999'", "卡名称"), "银卡");
  EXPECT_EQ(CustomerColumn("卡名称"), "金卡 银卡 ");
  EXPECT_EQ(CardValue(id, "待升级"), "0");
}

// This desk's own change of a card's number or level reaches the customer
// records that hold the card, and the customer list holds those records so
// whether it shows the column or not: the customer delete that follows
// asks nothing (the other desk changed nothing).
TEST_F(CardEditTest, ACustomerDeleteAfterThisDesksNumberOrLevelChangeAsksNothing) {
  const struct {
    const char* what;
    const char* hidden;  // the customer column the list does not show, if any
    const char* number;  // the card's new number (typed)
    const char* level;   // its new level
  } cases[] = {
      {"a number, its column hidden", "卡号", "124", "银卡"},
      {"a number, its column shown", nullptr, "125", "银卡"},
      {"a number as referrer, its column hidden", "推荐人卡号", "126", "银卡"},
      {"a level, its column hidden", "卡名称", "", "金卡"},
      {"a level, its column shown", nullptr, "", "金卡"},
  };
  int serial = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillCustomerColumns();
    for (ColumnDef& column : g_ColCustomer)
      if (c.hidden && std::string(column.szField) == c.hidden) column.bShown = 0;
    const std::string number = "000000" + std::to_string(++serial * 10);
    const int id = AddCardRow("张" + std::to_string(serial), "李", "银卡", number, std::to_string(serial));
    AddCustomer(number, "银卡");
    AddCustomer("000000999", "银卡", number);
    LoadCustomers();
    LoadAllCards();
    ASSERT_EQ(RunEdit(RowOf(id),
                      [&](CWnd* d) {
                        if (*c.number) d->SetDlgItemText(IDC_KAEDIT_CARD, c.number);
                        auto* level = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
                        level->SetCurSel(level->FindStringExact(-1, c.level));
                        Press(d, IDOK);
                      }),
              IDOK);
    for (int r = 0; r < customers_.GetItemCount(); ++r) customers_.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    ListDeletion deletion;
    deletion.list = &customers_;
    deletion.columns = g_ColCustomer;
    deletion.count = kColCustomerCount;
    deletion.table = "list";
    deletion.remove = [](int, const CString& customer) {
      g_pDb->Execute("delete from list where ID=" + customer);
      return g_pDb->LastSucceeded();
    };
    boxes_->Clear();
    EXPECT_TRUE(DeleteSelectedAsListed(page_, deletion));
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(Rows("select * from list"), 0);
  }
}

// This desk's own writes to a card the list does not show are no other
// desk's change either: the upgrade mark the dialog rewrites as it opens
// (cancelled after), and the one its save of a new level rewrites. The
// card delete that follows asks nothing.
TEST_F(CardEditTest, ACardDeleteAfterThisDesksOwnWritesAsksNothing) {
  const struct {
    const char* what;
    bool save;
  } cases[] = {{"opened and cancelled", false}, {"saved on a new level", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
    // Due for 金卡, which the stored mark does not say yet.
    Run(("update 会员卡 set 总积分=1500 where ID=" + std::to_string(id)).c_str());
    LoadAllCards();
    // Edited from the page, which shows what the save stored.
    DialogScripts scripts;
    scripts.Then([&](CWnd* d) {
      if (!c.save) return Press(d, IDCANCEL);
      Type(d, Input{"张三", "李四", "000000123", "7", "金卡"});
      Press(d, IDOK);
    });
    Select({RowOf(id)});
    page_->EditSelectedCard();
    EXPECT_EQ(scripts.Ran(), 1);
    ASSERT_EQ(CardValue(id, "待升级"), c.save ? "0" : "1");
    Select({RowOf(id)});
    boxes_->Clear();
    EXPECT_TRUE(DeleteCardsAsListed(page_, &page_->m_list, true));
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(Cards(), 0);
  }
}

// Another program deletes a level after the dialog listed the levels: a
// card moved to it, or a new card of it, is not stored on a level no rule
// has; the desk is told, the dialog stays open and its list offers the
// levels as stored, the card's own chosen.
TEST_F(CardEditTest, ALevelAnotherProgramDeletedIsGivenToNoCard) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  LoadAllCards();
  auto levels = [](CWnd* d) {
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
    std::string items;
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString text;
      combo->GetLBText(i, text);
      items += std::string(i == combo->GetCurSel() ? "*" : "") + text.GetString() + " ";
    }
    return items;
  };
  std::string shown;
  bool open = false;
  RunEdit(RowOf(id), [&](CWnd* d) {
    Other(u8"delete from 升级需求 where 卡名='金卡'");
    Type(d, Input{"张三", "李四", "000000123", "7", "金卡"});
    Press(d, IDOK);
    open = StillOpen(d);
    shown = levels(d);
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "卡类型 金卡 已被另一程序删除，请重新选择！|");
  EXPECT_EQ(shown.find("金卡"), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("*银卡 ", 0), 0u) << shown;
  EXPECT_EQ(CardValue(id, "卡名"), "银卡");

  boxes_->Clear();
  RunAdd([&](CWnd* d) {
    Other(u8"delete from 升级需求 where 卡名='银卡'");
    Type(d, Input{"王五", "赵六", "124", "8", "银卡"});
    Press(d, IDOK);
    open = StillOpen(d);
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "卡类型 银卡 已被另一程序删除，请重新选择！|");
  EXPECT_EQ(Cards(), 1);
}

TEST_F(CardEditTest, OpeningACardRewritesItsUpgradeMark) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  Run(("update 会员卡 set 待升级=1 where ID=" + std::to_string(id)).c_str());
  LoadAllCards();
  RunEdit(0, [](CWnd* d) { Press(d, IDCANCEL); });
  EXPECT_EQ(CardValue(id, "待升级"), "0");
}

TEST_F(CardEditTest, ALevelMissingFromTheRulesIsMatchedWhole) {
  Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('推荐人A',0,0,0)");
  g_CardLevels.Load();
  const int id = AddCardRow("张三", "李四", "推荐人", "000000123", "000000007");
  FormatSql("select * from 会员卡");
  LoadCardPageList(false);
  std::string caption, level;
  ASSERT_EQ(RunEdit(0,
                    [&](CWnd* d) {
                      auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
                      CString text;
                      combo->GetLBText(combo->GetCurSel(), text);
                      level = text.GetString();
                      Press(d, IDOK);
                    }),
            IDOK);
  EXPECT_EQ(level, "推荐人");
  EXPECT_EQ(CardValue(id, "卡名"), "推荐人");
}

TEST_F(CardEditTest, EditModeShowsTheCardAndANotEnteredDateStoresTheMark) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007", 0, "2020-06-01", "2021-03-01");
  Run(("update 会员卡 set 先生电话='139',小姐电话='138' where ID=" + std::to_string(id)).c_str());
  LoadAllCards();
  std::string caption, ok, texts, hintBefore, hintAfter;
  ASSERT_EQ(RunEdit(0,
                    [&](CWnd* d) {
                      CString text;
                      d->GetWindowText(text);
                      caption = text.GetString();
                      ok = TextOf(d, IDOK);
                      texts = TextOf(d, IDC_KAEDIT_CARD) + "," + TextOf(d, IDC_KAEDIT_HUSBAND) + "," +
                              TextOf(d, IDC_KAEDIT_WIFE) + "," + TextOf(d, IDC_KAEDIT_SERIAL) + "," +
                              TextOf(d, IDC_KAEDIT_HUSBAND_PHONE) + "," + TextOf(d, IDC_KAEDIT_WIFE_PHONE) + "," +
                              TextOf(d, IDC_KAEDIT_RESHOOT_DATE);
                      hintBefore = TextOf(d, IDC_KAEDIT_RESHOOT_HINT);
                      pagetest::SaveScreen("card_edit.png");
                      Press(d, IDC_KAEDIT_RESHOOT_DATE);
                      hintAfter = TextOf(d, IDC_KAEDIT_RESHOOT_HINT);
                      Press(d, IDOK);
                    },
                    // The date input, answered "未填写".
                    [](CWnd* input) { Press(input, IDC_DATEINPUT_EXTRA); }),
            IDOK);
  EXPECT_EQ(caption, "编辑会员卡");
  EXPECT_EQ(ok, "(&E)确定修改");
  EXPECT_EQ(texts, "000000123,张三,李四,000000007,139,138,2021-03-01");
  // Today is 2026-05-07: this year's anniversary (06-01) is after 2021-03-01.
  EXPECT_EQ(hintBefore, "可免费重拍");
  // Never re-shot, and 2026 is more than a year after the issue.
  EXPECT_EQ(hintAfter, "可免费重拍");
  EXPECT_EQ(CardValue(id, "重消费日期"), "1940-01-01");
  EXPECT_STREQ(g_ColCard[kCardColReshootDate].strValue, "未填写");
}

TEST_F(CardEditTest, TheDateButtonTakesTheChosenDateOrKeepsItsTextOnCancel) {
  struct Case {
    const char* what;
    int button;  // pressed in the date input
    const char* text;
  } const cases[] = {
      {"OK", IDOK, "2026-03-04"},  // the date shown, as chosen
      {"cancel", IDCANCEL, "2026-03-04"},
      {"today", IDC_DATEINPUT_TODAY, "2026-05-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text, hint, title;
    g_ColCard[kCardColId].strValue.Empty();
    RunDialog(
        [&](CWnd* d) {
          d->SetDlgItemText(IDC_KAEDIT_RESHOOT_DATE, "2026-03-04");
          Press(d, IDC_KAEDIT_RESHOOT_DATE);
          text = TextOf(d, IDC_KAEDIT_RESHOOT_DATE);
          hint = TextOf(d, IDC_KAEDIT_RESHOOT_HINT);
          Press(d, IDCANCEL);
        },
        [&](CWnd* input) {
          CString caption;
          input->GetWindowText(caption);
          title = caption.GetString() + std::string("|") + TextOf(input, IDC_DATEINPUT_PROMPT) + "|" +
                  TextOf(input, IDC_DATEINPUT_EXTRA) + "|" + TextOf(input, IDOK);
          Press(input, c.button);
        });
    EXPECT_EQ(title, "重拍日期|重拍日期:|未填写|确定");
    EXPECT_EQ(text, c.text);
    // An added card has no issue date yet: never due.
    EXPECT_EQ(hint, "不能免费重拍");
  }
}

TEST_F(CardEditTest, TheIssueButtonNeedsTheReaderThenSavesAndRunsTheWizard) {
  g_CardReader.Close();
  bool open = false;
  RunAdd([&](CWnd* d) {
    Type(d, Input{});
    Press(d, IDC_KAEDIT_ISSUE);
    open = StillOpen(d);
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "读卡器未准备就绪...|");
  EXPECT_EQ(Cards(), 0);

  g_CardReader.Open();
  boxes_->Clear();
  std::string wizardNumber;
  g_ColCard[kCardColId].strValue.Empty();
  dlg_kaedit dlg;
  DialogScripts scripts;
  scripts
      .Then([](CWnd* d) {
        Type(d, Input{});
        Press(d, IDC_KAEDIT_ISSUE);
      })
      .Then([&](CWnd* w) {
        wizardNumber = TextOf(w, IDC_ICCARD_NUMBER) + "," + TextOf(w, IDC_ICCARD_HUSBAND) + "," +
                       TextOf(w, IDC_ICCARD_WIFE);
        LayOn(MembershipCard(8101));
        RunClock(100);
        Press(w, IDCANCEL);
      });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(scripts.Ran(), 2);
  EXPECT_EQ(wizardNumber, "000000123,张三,李四");
  EXPECT_EQ(Cards(), 1);
  EXPECT_EQ(Boxes(), "");
  const Block b = StoredBlockOf(8101, kCardNumberBlock);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 2), 9), "000000123");
}

// The hint by the dialog's rule, for an issue on 2020-06-01 unless given.
TEST(FreeReshootRule, DueOncePerYearOfMembership) {
  struct Case {
    const char* issue;
    const char* reshoot;
    SYSTEMTIME today;
    bool due;
  } const cases[] = {
      {"2020-06-01", "未填写", Day(2021, 6, 1), false},  // the anniversary itself
      {"2020-06-01", "未填写", Day(2021, 6, 2), true},
      {"2020-06-01", "未填写", Day(2022, 1, 1), true},   // two years on
      {"2020-06-01", "2021-03-01", Day(2021, 4, 1), true},
      {"2020-06-01", "2021-07-01", Day(2021, 12, 1), false},
      {"2020-06-01", "2021-07-01", Day(2022, 1, 1), true},
      {"2020/06/01", "2021/07/01", Day(2022, 1, 1), true},  // slashes without dashes
      {"未填写", "未填写", Day(2030, 1, 1), false},
      {"", "未填写", Day(2030, 1, 1), false},  // a card of an earlier database
      {"2020-12-31", "未填写", Day(2021, 1, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.issue) + " " + c.reshoot + " " + std::to_string(c.today.wYear) + "-" +
                 std::to_string(c.today.wMonth) + "-" + std::to_string(c.today.wDay));
    EXPECT_EQ(FreeReshootDue(c.issue, c.reshoot, c.today), c.due);
  }
}

// Two desks on one card: another program changes 小姐电话 while this desk
// changes 先生电话. The desk is asked; Yes loads the other's number into
// the dialog (the next save keeps both), No saves over it, Cancel goes back
// with nothing stored. Without a change in between nothing is asked.
TEST_F(CardEditTest, AnotherProgramsChangeSinceTheReadIsAskedAboutBeforeTheSave) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  struct Case {
    const char* what;
    int answer;  // 0: the other program changes nothing
    bool closed;
    const char* wifeShown;  // the dialog's 小姐电话 after the answer (still open)
    const char* wifeStored;
    const char* husbandStored;
  } const cases[] = {
      {"nothing in between", 0, true, nullptr, "138", "131"},
      {"load theirs", IDYES, false, "135", "135", "131"},
      {"save over", IDNO, true, nullptr, "138", "131"},
      {"back", IDCANCEL, false, "138", "135", "139"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(("update 会员卡 set 先生电话='139',小姐电话='138' where ID=" + std::to_string(id)).c_str());
    LoadAllCards();
    boxes_->Clear();
    bool closed = true;
    std::string wife, husband;
    RunEdit(RowOf(id), [&](CWnd* d) {
      d->SetDlgItemText(IDC_KAEDIT_HUSBAND_PHONE, "131");
      if (c.answer) {
        Other(u8"update 会员卡 set 小姐电话='135' where ID=", id);
        boxes_->QueueAnswer(c.answer);
      }
      Press(d, IDOK);
      closed = !StillOpen(d);
      if (closed) return;
      wife = TextOf(d, IDC_KAEDIT_WIFE_PHONE);
      husband = TextOf(d, IDC_KAEDIT_HUSBAND_PHONE);
      EXPECT_EQ(CardValue(id, "先生电话"), "139");  // nothing stored yet
      Press(d, c.answer == IDYES ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) {
      EXPECT_EQ(wife, c.wifeShown);
      EXPECT_EQ(husband, "131");
    }
    if (c.answer) {
      ASSERT_EQ(boxes_->Calls().size(), 1u);
      EXPECT_EQ(boxes_->Calls()[0].caption, kOtherChangeCaption);
      EXPECT_EQ(boxes_->Calls()[0].text.substr(0, boxes_->Calls()[0].text.find("\n\n")),
                "在本程序读取这张会员卡之后，另一程序修改了其中的：\n    小姐电话");
    } else {
      EXPECT_EQ(Boxes(), "");
    }
    EXPECT_EQ(CardValue(id, "小姐电话"), c.wifeStored);
    EXPECT_EQ(CardValue(id, "先生电话"), c.husbandStored);
  }
}

// Every field the card's save writes is compared in the save's
// transaction: the other desk changes that field alone at the moment this
// desk's save begins its transaction. The box names that field and nothing
// is written over it: loaded by 是, the next save stores the other desk's
// text.
TEST_F(CardEditTest, EveryFieldTheSaveWritesIsComparedInItsTransaction) {
  struct Case {
    const char* field;
    const char* theirs;  // the other desk's text, stored as it is
  } const cases[] = {
      {"先生姓名", "王五"},     {"小姐姓名", "赵六"},     {"卡名", "金卡"},     {"卡号", "000000124"},
      {"编号", "000000009"}, {"先生电话", "131"}, {"小姐电话", "132"}, {"重消费日期", "2026-06-01"},
  };
  std::set<std::string> written, listed;
  for (int column : kCardStoredColumns) written.insert(g_ColCard[column].szField);
  for (const Case& c : cases) listed.insert(c.field);
  EXPECT_EQ(listed, written);
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Run(("update 会员卡 set 先生姓名='张三',小姐姓名='李四',卡名='银卡',卡号='000000123',编号='000000007',"
         "先生电话='139',小姐电话='138',重消费日期='1940-01-01' where ID=" + std::to_string(id)).c_str());
    LoadAllCards();
    boxes_->Clear();
    bool stored = false;
    RunEdit(RowOf(id), [&](CWnd* d) {
      CString theirs;
      theirs.Format("update 会员卡 set %s='%s' where ID=%d", c.field, c.theirs, id);
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), theirs.GetString());
      boxes_->QueueAnswer(IDYES);
      Press(d, IDOK);
      stored = other.Stored();
      if (StillOpen(d)) Press(d, IDOK);
      if (StillOpen(d)) Press(d, IDCANCEL);
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(CardValue(id, c.field), c.theirs);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout(kWhatCard, c.field));
  }
}

// The other program gave the card a new number and carried it into its
// customers. Saved over, the card takes this desk's number again and its
// customers follow it back; loaded, the desk's save keeps the new number.
TEST_F(CardEditTest, ANumberAnotherProgramChangedTakesItsCustomersAlongWhicheverIsChosen) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "save over" : "load theirs");
    Run("delete from 会员卡");
    Run("delete from list");
    const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
    AddCustomer("000000123", "银卡");
    LoadAllCards();
    boxes_->Clear();
    RunEdit(RowOf(id), [&](CWnd* d) {
      d->SetDlgItemText(IDC_KAEDIT_WIFE, "李五");
      Other(u8"update 会员卡 set 卡号='000000124' where ID=", id);
      Other(u8"update list set 卡号='000000124' where 卡号='000000123'");
      boxes_->QueueAnswer(answer);
      Press(d, IDOK);
      if (StillOpen(d)) Press(d, IDOK);
    });
    const char* number = answer == IDNO ? "000000123" : "000000124";
    EXPECT_EQ(CardValue(id, "卡号"), number);
    EXPECT_EQ(CardValue(id, "小姐姓名"), "李五");
    EXPECT_EQ(Value("select * from list", "卡号"), number);
  }
}

// A card another program deleted is told, when the dialog opens as when it
// saves, and never made anew; a card another program changed after the
// list read it opens as stored.
TEST_F(CardEditTest, ACardAnotherProgramDeletedIsToldAndNotMadeAnew) {
  const int id = AddCardRow("张三", "李四", "银卡", "000000123", "000000007");
  LoadAllCards();
  Other(u8"update 会员卡 set 小姐姓名='李五' where ID=", id);
  std::string wife;
  bool open = false;
  RunEdit(RowOf(id), [&](CWnd* d) {
    wife = TextOf(d, IDC_KAEDIT_WIFE);
    Other(u8"delete from 会员卡 where ID=", id);
    Press(d, IDOK);
    open = StillOpen(d);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(wife, "李五");
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), std::string(DeletedElsewhereText("这张会员卡").GetString()) + "|");
  EXPECT_EQ(Cards(), 0);
  // The list still shows it: opening it says so and ends the dialog.
  boxes_->Clear();
  page_->m_list.SetSelectionMark(0);
  for (int c = 0; c < kColCardCount; ++c) g_ColCard[c].strValue = page_->m_list.GetItemText(0, c);
  dlg_kaedit dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Boxes(), std::string(DeletedElsewhereText("这张会员卡", false).GetString()) + "|");
  EXPECT_EQ(Cards(), 0);
}

}  // namespace
}  // namespace cardtest
