// The card list's menu and its commands on the card page: which commands
// a user's rights leave, deleting cards with their links, adding and
// editing through the dialog, a card's customer records, and the holders
// as SMS recipients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "cards/card_columns.h"
#include "cards/card_page.h"
#include "cards/card_search.h"
#include "cards/tests/cards_fixture.h"
#include "contact/sms_compose_page.h"

namespace cardtest {
namespace {

class CardPageCommandsTest : public CardPageFixture {
 protected:
  // Right-clicks the list and chooses `command` (0: none); what the menu offered.
  std::map<UINT, bool> RightClick(UINT command) {
    pagetest::MenuScript menu(page_->m_hWnd, command);
    pagetest::Notify(page_->m_list, NM_RCLICK);
    std::map<UINT, bool> enabled;
    for (const auto& [id, item] : menu.Items()) enabled[id] = item.enabled;
    EXPECT_EQ(menu.Shown(), 1);
    return enabled;
  }
  std::string Ids() { return pagetest::ColumnTexts(page_->m_list, kCardColId); }
};

TEST_F(CardPageCommandsTest, TheMenuGreysWhatTheRightsAndTheSelectionDoNotAllow) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  AddCardRow("丙", "丁", "银卡", "000000002", "2");
  LoadAllCards();
  const UINT order[] = {ID_LIST_NEW_RECORD, ID_CARD_POINTS,      ID_LIST_EDIT,      ID_LIST_DELETE_SELECTED,
                        ID_LIST_ADD_TO_PRINT, ID_CARD_CONSUMPTION, ID_LIST_ADD_TO_SMS};
  struct Case {
    const char* what;
    DWORD rights;
    std::initializer_list<int> selected;
    const char* enabled;  // per command in menu order: 1 enabled
  } const cases[] = {
      {"all rights, one card", 0x3F, {0}, "1111111"},
      {"all rights, two cards", 0x3F, {0, 1}, "1001101"},
      {"all rights, none", 0x3F, {}, "1000000"},
      {"export only, one card", kRightExportCards | kRightLoggedIn, {0}, "0000111"},
      {"edit only, one card", kRightEditCards | kRightLoggedIn, {0}, "1111010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_dwRights = c.rights;
    Select(c.selected);
    const auto enabled = RightClick(0);
    std::string got;
    for (UINT id : order) got += enabled.count(id) && enabled.at(id) ? '1' : '0';
    EXPECT_EQ(got, c.enabled);
  }
}

TEST_F(CardPageCommandsTest, DeletingCardsUnlinksTheirCustomersAndHistory) {
  int ids[5];
  for (int i = 0; i < 5; ++i) {
    const std::string n = "00000000" + std::to_string(i + 1);
    ids[i] = AddCardRow("先生" + std::to_string(i), "小姐" + std::to_string(i), "银卡", n, std::to_string(i));
    AddCustomer(n, "银卡", i == 0 ? "000000005" : "");
    Run(("insert into 会员卡积分详情 (所属会员卡,增加积分) values ('" + n + "',5)").c_str());
  }
  // The holder of card 5 is O'Brien: quotes do not stop the delete.
  Run(("update 会员卡 set 先生姓名='O''Brien' where ID=" + std::to_string(ids[4])).c_str());
  LoadAllCards();
  Select({0, 2, 4});
  boxes_->Clear();
  RightClick(ID_LIST_DELETE_SELECTED);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "是否删除选定会员卡，并清除它们与新客资料的关联?");
  EXPECT_EQ(boxes_->Calls()[0].caption, "确认删除");
  EXPECT_EQ(Ids(), std::to_string(ids[1]) + " " + std::to_string(ids[3]) + " ");
  EXPECT_EQ(Rows("select * from 会员卡"), 2);
  EXPECT_EQ(Rows("select * from 会员卡积分详情"), 2);
  for (const char* n : {"000000001", "000000003", "000000005"})
    EXPECT_EQ(Rows((std::string("select * from list where 卡号='") + n + "' or 推荐人卡号='" + n + "'").c_str()), 0) << n;
  EXPECT_EQ(Rows("select * from list where 卡号 is null or 卡号=''"), 3);
  EXPECT_EQ(Rows("select * from list where 卡名称='银卡'"), 2);
  EXPECT_EQ(g_bReloadCustomers, 1);
}

// Another program changed one listed card's number (its customers and
// history moved with it) and deleted another after this list read them:
// the delete asks about the changed card first, naming the number, and
// deleted anyway unlinks what the card holds now; the card already gone is
// said, and is no failure.
TEST_F(CardPageCommandsTest, ADeleteFollowsTheNumberAnotherProgramStored) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  AddCardRow("丙", "丁", "银卡", "000000002", "2");
  AddCustomer("000000001", "银卡");
  LoadAllCards();
  apptest::OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"UPDATE 会员卡 SET 卡号='000000009' WHERE 卡号='000000001';"
                         u8" UPDATE list SET 卡号='000000009' WHERE 卡号='000000001';"
                         u8" INSERT INTO list (先生姓名,推荐人卡号) VALUES ('友','000000009');"
                         u8" INSERT INTO 会员卡积分详情 (所属会员卡,增加积分) VALUES ('000000009','5');"
                         u8" DELETE FROM 会员卡 WHERE 卡号='000000002';"));
  Select({0, 1});
  boxes_->Clear();
  boxes_->QueueAnswer(IDOK);
  boxes_->QueueAnswer(IDYES);
  RightClick(ID_LIST_DELETE_SELECTED);
  EXPECT_EQ(Boxes(),
            "是否删除选定会员卡，并清除它们与新客资料的关联?|"
            "在本程序读取会员卡000000001之后，另一程序修改了其中的：\n    卡号\n\n"
            "是：仍然删除（另一程序对这一项的修改一并删除）\n否：不删除，显示另一程序保存的内容|"
            "在本程序读取会员卡000000002之后，另一程序已将它删除。|");
  EXPECT_EQ(page_->m_list.GetItemCount(), 0);
  EXPECT_EQ(Rows("select * from 会员卡"), 0);
  EXPECT_EQ(Rows("select * from list where 卡号='000000009' or 推荐人卡号='000000009'"), 0);
  EXPECT_EQ(Rows("select * from list where 卡名称='银卡'"), 0);
  EXPECT_EQ(Rows("select * from 会员卡积分详情"), 0);
}

// Another program redeemed a listed card's points after this list read it:
// the delete asks, naming the points; 否 keeps the card and shows it as
// stored.
TEST_F(CardPageCommandsTest, ACardWhosePointsTheOtherDeskChangedIsKeptWhenTheDeskSaysNo) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  LoadAllCards();
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"UPDATE 会员卡 SET 积分=积分-5,小姐电话='139' WHERE 卡号='000000001'"));
  const std::string points = Value("select 积分 from 会员卡", "积分");
  Select({0});
  boxes_->Clear();
  boxes_->QueueAnswer(IDOK);
  boxes_->QueueAnswer(IDNO);
  RightClick(ID_LIST_DELETE_SELECTED);
  EXPECT_NE(Boxes().find("另一程序修改了其中的：\n    积分、小姐电话\n"), std::string::npos) << Boxes();
  EXPECT_EQ(Rows("select * from 会员卡"), 1);
  ASSERT_EQ(page_->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColPoints)), points);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColWifePhone)), "139");
  EXPECT_EQ(page_->m_list.GetSelectedCount(), 0u);
}

// Every column the card list shows, changed by the other desk as this
// desk's delete begins its transaction, is asked about by its name; 否
// keeps the card as stored, so that the next change is asked about alone.
TEST_F(CardPageCommandsTest, ADeleteAsksAboutEveryListedColumnTheOtherDeskChangedAsItBegan) {
  const int id = AddCardRow("甲", "乙", "银卡", "000000001", "1");
  LoadAllCards();
  const std::vector<apptest::StoredColumn> columns =
      apptest::ListedColumns(dir_.File("db.mdb"), "会员卡", g_ColCard, kColCardCount);
  ASSERT_EQ(columns.size(), static_cast<size_t>(kColCardCount - 1));
  for (const apptest::StoredColumn& column : columns) {
    SCOPED_TRACE(column.name);
    Select({0});
    boxes_->Clear();
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), apptest::ChangeOfColumn("会员卡", column, id));
      RightClick(ID_LIST_DELETE_SELECTED);
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(*boxes_, 1), column.caption);
    ASSERT_EQ(Rows("select * from 会员卡"), 1);
    EXPECT_EQ(page_->m_list.GetItemText(0, column.entry).GetString(), Value("select * from 会员卡", column.name.c_str()));
  }
}

// The columns the list does not show (the points given and taken by hand,
// those redeemed, the largest spend, the upgrade mark) are the card's as
// much as those it shows: a change the other desk stores to any of them as
// this desk's delete begins is asked about by its name, each changed
// column named when several changed; 否 keeps the card as stored, so that
// the next change is asked about alone.
TEST_F(CardPageCommandsTest, ADeleteAsksAboutEveryColumnTheListDoesNotShowNamingEachChanged) {
  const int id = AddCardRow("甲", "乙", "银卡", "000000001", "1", 20);
  LoadAllCards();
  struct Case {
    std::string change;  // the other desk's statement
    std::string named;   // the fields the question names
  };
  std::vector<Case> cases;
  const std::string file = dir_.File("db.mdb");
  const std::vector<apptest::StoredColumn> listed = apptest::ListedColumns(file, "会员卡", g_ColCard, kColCardCount);
  for (const apptest::StoredColumn& column : apptest::StoredColumns(file, "会员卡")) {
    bool shown = false;
    for (const apptest::StoredColumn& l : listed) shown = shown || l.name == column.name;
    if (!shown) cases.push_back({apptest::ChangeOfColumn("会员卡", column, id), column.name});
  }
  ASSERT_EQ(cases.size(), 4u);
  const std::string where = " where ID=" + std::to_string(id);
  cases.push_back({"update 会员卡 set 积分=积分-5,已回馈积分=已回馈积分+5" + where, "积分、已回馈积分"});
  cases.push_back({"update 会员卡 set 手动加减=手动加减+3,最高消费=9000,待升级=1" + where, "手动加减、最高消费、待升级"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Select({0});
    boxes_->Clear();
    boxes_->QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(file, c.change);
      EXPECT_TRUE(DeleteCardsAsListed(page_, &page_->m_list, true));
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(*boxes_, 0), c.named);
    ASSERT_EQ(Rows("select * from 会员卡"), 1);
    ASSERT_EQ(page_->m_list.GetItemCount(), 1);
  }
  // 是 deletes it as stored.
  Select({0});
  boxes_->Clear();
  boxes_->QueueAnswer(IDYES);
  {
    apptest::OtherDeskAtBegin other(file, "update 会员卡 set 最高消费=最高消费+1" + where);
    EXPECT_TRUE(DeleteCardsAsListed(page_, &page_->m_list, true));
  }
  EXPECT_EQ(apptest::FieldsNamed(*boxes_, 0), "最高消费");
  EXPECT_EQ(Rows("select * from 会员卡"), 0);
  EXPECT_EQ(page_->m_list.GetItemCount(), 0);
}

TEST_F(CardPageCommandsTest, ACancelledDeleteKeepsEverything) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  LoadAllCards();
  Select({0});
  boxes_->QueueAnswer(IDCANCEL);
  RightClick(ID_LIST_DELETE_SELECTED);
  EXPECT_EQ(page_->m_list.GetItemCount(), 1);
  EXPECT_EQ(Rows("select * from 会员卡"), 1);
  EXPECT_EQ(g_bReloadCustomers, 0);
}

TEST_F(CardPageCommandsTest, ACardWhoseDeleteFailsKeepsItsRow) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  AddCardRow("丙", "丁", "银卡", "000000002", "2");
  LoadAllCards();
  // A row whose ID text is no number is never pasted into a statement.
  page_->m_list.SetItemText(0, kCardColId, "1 or 1=1");
  Select({0, 1});
  RightClick(ID_LIST_DELETE_SELECTED);
  EXPECT_EQ(page_->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColId)), "1 or 1=1");
  EXPECT_EQ(Rows("select * from 会员卡"), 1);
  EXPECT_EQ(Boxes(), "是否删除选定会员卡，并清除它们与新客资料的关联?|部分记录删除失败!|");
}

TEST_F(CardPageCommandsTest, AnAddedCardArrivesOnTopAndAnEditShowsInItsRow) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  LoadAllCards();
  DialogScripts scripts;
  scripts
      .Then([](CWnd* d) {
        d->SetDlgItemText(IDC_KAEDIT_HUSBAND, "张三");
        d->SetDlgItemText(IDC_KAEDIT_WIFE, "李四");
        d->SetDlgItemText(IDC_KAEDIT_CARD, "77");
        d->SetDlgItemText(IDC_KAEDIT_SERIAL, "77");
        Press(d, IDOK);
      })
      .Then([](CWnd* d) {
        d->SetDlgItemText(IDC_KAEDIT_WIFE_PHONE, " 139 ");
        Press(d, IDOK);
      });
  RightClick(ID_LIST_NEW_RECORD);
  const std::string id = Value("select max(ID) as m from 会员卡", "m");
  ASSERT_EQ(page_->m_list.GetItemCount(), 2);
  std::string row;
  for (int c = 0; c < kColCardCount; ++c) row += std::string(page_->m_list.GetItemText(0, c)) + "|";
  EXPECT_EQ(row, id + "|张三|李四|金卡|000000077|0|0|0|000000077|||2026-05-07|未填写|");
  // A double click edits the selected card.
  Select({0});
  pagetest::Notify(page_->m_list, NM_DBLCLK, 0);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColWifePhone)), "139");
  EXPECT_EQ(Value(("select * from 会员卡 where ID=" + id).c_str(), "小姐电话"), "139");
  EXPECT_EQ(scripts.Ran(), 2);
}

TEST_F(CardPageCommandsTest, TheConsumptionCommandListsTheCardsCustomerRecords) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  AddCardRow("丙", "丁", "银卡", "000000002", "2");
  AddCustomer("000000001", "银卡");
  AddCustomer("000000002", "银卡");
  AddCustomer("000000001", "银卡");
  LoadAllCards();
  LoadCustomers();
  g_bReloadCustomers = 1;
  Select({0});
  RightClick(ID_CARD_CONSUMPTION);
  EXPECT_EQ(CustomerColumn("卡号"), "000000001 000000001 ");
  EXPECT_EQ(g_bReloadCustomers, 0);
  EXPECT_EQ(page_->m_list.GetSelectedCount(), 0u);
}

TEST_F(CardPageCommandsTest, TheSmsCommandAddsBothTrimmedPhonesOfEachHolder) {
  dlg_msgsend compose;
  ASSERT_TRUE(compose.Create(dlg_msgsend::IDD, host_.Wnd()));
  const int id = AddCardRow("张三", "李四", "银卡", "000000001", "1");
  Run(("update 会员卡 set 先生电话=' 13800000001 ',小姐电话='13900000002  ' where ID=" + std::to_string(id)).c_str());
  AddCardRow("王五", "赵六", "银卡", "000000002", "2");  // no phones: nobody to add
  LoadAllCards();
  Select({0, 1});
  RightClick(ID_LIST_ADD_TO_SMS);
  EXPECT_EQ(pagetest::ColumnTexts(compose.m_list, 2), "13900000002 13800000001 ");
  EXPECT_EQ(page_->m_list.GetSelectedCount(), 0u);
}

}  // namespace
}  // namespace cardtest
