// The referrer page, created directly on a test window beside the card
// page: its search strip's queries, adding, editing a referrer into a
// member, deleting referrers with their links, and the points command.
#include <gtest/gtest.h>

#include <string>

#include "app/res/commands_ids.h"
#include "cards/card_columns.h"
#include "cards/referrer_page.h"
#include "cards/referrer_search.h"
#include "cards/tests/cards_fixture.h"
#include "controls/tests/list_input.h"

namespace cardtest {
namespace {

// Each test gets a new page, since gtest builds the fixture anew for every test. The page fills
// the global g_pReferrerList, so only one may live at a time.
class ReferrerPageTest : public CardPageFixture {
 protected:
  void SetUp() override {
    CardPageFixture::SetUp();
    // A failed ASSERT here skips the test body, but TearDown still runs and must cope with a page
    // that was never made.
    ASSERT_TRUE(FillPointsDetailColumns());
    referrers_ = new dlg_tuijianren;
    ASSERT_TRUE(referrers_->Create(dlg_tuijianren::IDD, host_.Wnd()));
    referrers_->MoveWindow(0, 0, 800, 500);
  }
  void TearDown() override {
    // The page goes before the base fixture takes down what it stands on. Its destruction must
    // also reset g_pReferrerList, or other code would reach a dead list; that is checked after
    // every test.
    delete referrers_;
    referrers_ = nullptr;
    EXPECT_EQ(g_pReferrerList, nullptr);
    CardPageFixture::TearDown();
  }
  // Numbers run from 800000001 upwards, always nine digits. The last value is 1 for odd i and 0
  // for even i, so 60 referrers split into 30 and 30, the count the redeem query is tested
  // against.
  static void AddReferrers(int n) {
    for (int i = 1; i <= n; ++i) {
      char number[16];
      snprintf(number, sizeof number, "80000%04d", i);
      AddCardRow("推荐" + std::to_string(i), "人" + std::to_string(i), "推荐人", number, std::to_string(i), i % 2);
    }
  }
  // Clears every row first, because a selection left from an earlier step would make the page's
  // commands act on more than the wanted row.
  void SelectReferrer(int row) {
    for (int r = 0; r < referrers_->m_list.GetItemCount(); ++r) referrers_->m_list.SetItemState(r, 0, LVIS_SELECTED);
    referrers_->m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  int Rows() { return referrers_->m_list.GetItemCount(); }

  // Null until SetUp makes the page, so that TearDown's delete does nothing when SetUp stopped
  // early.
  dlg_tuijianren* referrers_ = nullptr;
};

TEST_F(ReferrerPageTest, QueriesFillTheReferrerListOnly) {
  AddReferrers(60);
  // A card of another level, which none of the counts below may include.
  AddCardRow("会员", "卡", "银卡", "000000001", "", 5);
  ASSERT_EQ(g_pReferrerList, &referrers_->m_list);
  dlg_tuijianfind* find = referrers_->m_pFindDlg;
  ASSERT_NE(find, nullptr);

  // The recent query stops at 50 of the 60 referrers and, unlike the other queries, shows no count
  // box.
  find->OnRecent();
  EXPECT_EQ(Rows(), 50);
  EXPECT_EQ(Boxes(), "");

  find->OnRedeemQuery();
  EXPECT_EQ(Rows(), 30);
  EXPECT_EQ(Boxes(), "找到30条|");

  // Boxes gather until they are cleared, so each query's message is checked alone.
  boxes_->Clear();
  find->OnUpgradeQuery();
  EXPECT_EQ(Boxes(), "找到0条|");

  boxes_->Clear();
  // The combo's entries start at the husband column, so an entry's index is the column minus
  // kCardColHusband.
  find->m_comboField.SetCurSel(kCardColNumber - kCardColHusband);
  // The spaces around the keyword are dropped and the underscore stands for exactly one character.
  // So 800000010 to 800000019 match, ten in all, while 800000001 does not, as nothing follows its
  // 1.
  find->m_editKeyword.SetWindowText(" 0000001_ ");
  find->OnSearch();
  EXPECT_EQ(Boxes(), "找到10条|");
  EXPECT_EQ(Rows(), 10);

  boxes_->Clear();
  // The quotes must reach the database as part of the searched text. Read as SQL, the added
  // condition would be true and the count could not be 0.
  find->m_editKeyword.SetWindowText("x' or '1'='1");
  find->OnSearch();
  EXPECT_EQ(Boxes(), "找到0条|");
}

// The referrers read again (最近) between a click and Shift+End, new
// referrers come in above: the clicked row stays chosen with the selection
// mark and what was in view stays; Shift+End chooses from it to the end. A
// chosen referrer deleted meanwhile is no longer chosen.
TEST_F(ReferrerPageTest, ARereadKeepsTheClickedReferrerItsMarkAndTheView) {
  AddReferrers(30);
  // The referrer page in front, as the card page's place would be its.
  page_->ShowWindow(SW_HIDE);
  referrers_->ShowWindow(SW_SHOW);
  ::SetForegroundWindow(host_.Hwnd());
  dlg_tuijianfind* find = referrers_->m_pFindDlg;
  ASSERT_NE(find, nullptr);
  find->OnRecent();
  CListCtrl& list = referrers_->m_list;
  CRect row;
  ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
  // Scroll takes pixels, hence the row height. Five rows down, the view no longer starts at the
  // list's first row, so rows coming in above would shift it.
  list.Scroll(CSize(0, 5 * row.Height()));
  // Rows are remembered by ID, because their indexes change when the new referrers come in.
  const std::string top = listinput::TopId(list);
  const std::string clicked = listinput::IdAt(list, list.GetTopIndex() + 2);
  listinput::ClickRow(list, list.GetTopIndex() + 2);
  ASSERT_EQ(listinput::ChosenIds(list), clicked + " ");
  // The total of 35 stays under the 50 rows a recent read shows, so no earlier row drops out.
  for (int i = 31; i <= 35; ++i)
    AddCardRow("推荐" + std::to_string(i), "人", "推荐人", "80001" + std::to_string(1000 + i), "", 0);
  find->OnRecent();
  EXPECT_EQ(Rows(), 35);
  EXPECT_EQ(listinput::TopId(list), top);
  EXPECT_EQ(listinput::ChosenIds(list), clicked + " ");
  EXPECT_EQ(listinput::MarkId(list), clicked);
  listinput::Key(VK_END, platform::display::kModShift);
  // The expected choice is built in the form ChosenIds gives: each ID followed by a space, from
  // the clicked row to the last.
  std::string toEnd;
  for (int r = listinput::RowOfId(list, clicked); r >= 0 && r < Rows(); ++r)
    toEnd += std::string(list.GetItemText(r, 0).GetString()) + " ";
  EXPECT_EQ(listinput::ChosenIds(list), toEnd);
  Run(("delete from 会员卡 where id=" + clicked).c_str());
  find->OnRecent();
  // The string starts with the deleted ID and its space, so cutting size() + 1 characters leaves
  // the other rows, still chosen.
  EXPECT_EQ(listinput::ChosenIds(list), toEnd.substr(clicked.size() + 1));
}

TEST_F(ReferrerPageTest, AddingOffersOnlyTheReferrerLevel) {
  std::string caption, levels;
  DialogScripts scripts;
  // The script is queued before the dialog opens, because AddReferrer does not return until the
  // dialog closes.
  scripts.Then([&](CWnd* d) {
    char text[64] = {};
    ::GetWindowTextA(d->GetSafeHwnd(), text, sizeof text);
    caption = text;
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString item;
      combo->GetLBText(i, item);
      levels += std::string(item.GetString()) + "|";
    }
    Press(d, IDCANCEL);
  });
  referrers_->AddReferrer();
  EXPECT_EQ(caption, "添加推荐人");
  EXPECT_EQ(levels, "推荐人|");
}

TEST_F(ReferrerPageTest, EditingIntoAMemberMovesTheRowToTheCardList) {
  AddReferrers(2);
  LoadAllCards();
  // Only referrers exist so far, so a card row found later can only be the edited one.
  referrers_->m_pFindDlg->OnRecent();
  ASSERT_EQ(Rows(), 2);
  SelectReferrer(0);
  // Read before the edit, since the row leaves this list.
  const std::string number = referrers_->m_list.GetItemText(0, kCardColNumber).GetString();
  std::string caption;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    char text[64] = {};
    ::GetWindowTextA(d->GetSafeHwnd(), text, sizeof text);
    caption = text;
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_KAEDIT_LEVEL));
    // A start of -1 searches the combo from its first entry.
    combo->SetCurSel(combo->FindStringExact(-1, "银卡"));
    Press(d, IDOK);
  });
  referrers_->EditSelectedReferrer();
  EXPECT_EQ(caption, "编辑推荐人") << Boxes();
  EXPECT_EQ(Rows(), 1) << Boxes();
  ASSERT_EQ(page_->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColNumber).GetString()), number);
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, kCardColLevel).GetString()), "银卡");
  // Asks the database itself, as both lists could be right while nothing was stored.
  EXPECT_EQ(Value(CString("select 卡名 as v from 会员卡 where 卡号='") + number.c_str() + "'", "v"), "银卡");
}

TEST_F(ReferrerPageTest, DeletingUnlinksCustomersAndKeepsHistory) {
  AddReferrers(2);
  // One customer is linked to each referrer, so exactly one link must remain, whichever referrer
  // stands in row 0.
  AddCustomer("", "", "800000001");
  AddCustomer("", "", "800000002");
  Run("insert into 会员卡积分详情 (所属会员卡,积分类型,增加积分) values ('800000001','0','5')");
  referrers_->m_pFindDlg->OnRecent();
  SelectReferrer(0);
  const std::string number = referrers_->m_list.GetItemText(0, kCardColNumber).GetString();
  // Only the first question is answered with Cancel, which must leave both rows; the second call
  // goes through.
  boxes_->QueueAnswer(IDCANCEL);
  referrers_->DeleteSelectedReferrers();
  EXPECT_EQ(Rows(), 2);
  referrers_->DeleteSelectedReferrers();
  EXPECT_EQ(Boxes(), "是否删除选定推荐人，并清除它们与新客资料的关联?|是否删除选定推荐人，并清除它们与新客资料的关联?|");
  EXPECT_EQ(Rows(), 1) << Boxes();
  EXPECT_EQ(Value("select count(*) as v from 会员卡 where 卡名='推荐人'", "v"), "1");
  EXPECT_EQ(Value(CString("select count(*) as v from list where 推荐人卡号='") + number.c_str() + "'", "v"), "0");
  EXPECT_EQ(Value("select count(*) as v from list where 推荐人卡号<>''", "v"), "1");
  EXPECT_EQ(Value("select count(*) as v from 会员卡积分详情", "v"), "1");
  // The deletion changed customer records too, so the page has to ask for the customers to be read
  // again.
  EXPECT_EQ(g_bReloadCustomers, 1);
}

TEST_F(ReferrerPageTest, AReferrerTheDatabaseKeepsKeepsItsRowAndLinks) {
  AddReferrers(1);
  AddCustomer("", "", "800000001");
  // Set after the rows are added; from here on the database turns down deletions from the card
  // table.
  RefuseWrites("DELETE", u8"会员卡");
  referrers_->m_pFindDlg->OnRecent();
  SelectReferrer(0);
  referrers_->DeleteSelectedReferrers();
  EXPECT_EQ(Boxes(), "是否删除选定推荐人，并清除它们与新客资料的关联?|部分记录删除失败!|");
  EXPECT_EQ(Rows(), 1);
  // The link must survive as well: unlinking the customer may not outlast a deletion that failed.
  EXPECT_EQ(Value("select count(*) as v from list where 推荐人卡号='800000001'", "v"), "1");
}

TEST_F(ReferrerPageTest, PointsCommandOpensTheSelectedReferrersHistory) {
  AddReferrers(3);
  referrers_->m_pFindDlg->OnRecent();
  // The middle of three rows, so a command that took the first or last row would show another
  // number.
  SelectReferrer(1);
  const std::string number = referrers_->m_list.GetItemText(1, kCardColNumber).GetString();
  std::string shown;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    shown = TextOf(d, IDC_JIFEN_CARD);
    Press(d, IDCANCEL);
  });
  // The menu script has to stand ready before the right click, because the menu is shown and
  // answered inside Notify.
  pagetest::MenuScript menu(referrers_->m_hWnd, ID_CARD_POINTS);
  pagetest::Notify(referrers_->m_list, NM_RCLICK);
  EXPECT_EQ(menu.Shown(), 1);
  EXPECT_EQ(shown, number);
}

}  // namespace
}  // namespace cardtest
