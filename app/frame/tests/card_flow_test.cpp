// A membership card's way through the program, as a user goes it on the
// card tab: added from the list's menu with two IC cards issued, presented
// on the reader, searched for, and deleted, unlinking its customer.
#include <gtest/gtest.h>

#include <string>

#include "app/card_levels.h"
#include "app/frame/tests/main_panel_fixture.h"
#include "cards/card_page.h"
#include "cards/card_search.h"
#include "cards/tests/dialog_script.h"
#include "controls/tests/page_test_support.h"
#include "platform/umf/umf.h"

namespace {

using paneltest::MainPanelTest;
using paneltest::Pump;
using paneltest::RunClock;

// A card as the supplier formats it: no number yet.
platform::umf::Card Formatted(DWORD serial, bool referrer) {
  platform::umf::Card card = paneltest::MemberCard(serial, "", referrer);
  if (referrer) card.blocks[kCardNumberBlock][1] = 0x01;
  return card;
}

class CardFlowTest : public MainPanelTest {
 protected:
  void TearDown() override {
    MainPanelTest::TearDown();
    g_CardLevels.m_nCount = 0;
  }
};

TEST_F(CardFlowTest, AddIssuePresentSearchAndDeleteACard) {
  Sql("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',0,0,0)");
  g_CardLevels.Load();
  Sql("insert into 会员卡 (卡号,卡名,先生姓名,编号) values ('000000001','银卡','旧卡','000000001')");
  Sql("insert into list (客户编号,先生姓名,卡号,卡名称) values ('001','客户','000000555','银卡')");
  OpenFrame();
  Pump();
  panel_->SelectTab(dlg_main::kTabCards);
  Pump();
  dlg_kawnd* page = panel_->m_pCards;
  ASSERT_NE(page, nullptr);
  const unsigned beeps = platform::umf::BeepCount();

  // Add the card from the menu and issue a member and a referrer card.
  int issuingWhileOpen = -1;
  cardtest::DialogScripts scripts;
  scripts
      .Then([](CWnd* d) {
        d->SetDlgItemText(IDC_KAEDIT_HUSBAND, "张三");
        d->SetDlgItemText(IDC_KAEDIT_WIFE, "李四");
        d->SetDlgItemText(IDC_KAEDIT_CARD, "555");
        d->SetDlgItemText(IDC_KAEDIT_SERIAL, "555");
        cardtest::Press(d, IDC_KAEDIT_ISSUE);
      })
      .Then([&](CWnd* w) {
        Present(Formatted(9001, false));
        RunClock(100);
        Present(Formatted(9002, true));
        RunClock(100);
        issuingWhileOpen = g_bCardIssuing;
        cardtest::Press(w, IDCANCEL);
      });
  {
    pagetest::MenuScript menu(page->m_hWnd, ID_LIST_NEW_RECORD);
    pagetest::Notify(page->m_list, NM_RCLICK);
  }
  EXPECT_EQ(scripts.Ran(), 2);
  EXPECT_EQ(issuingWhileOpen, 1);
  EXPECT_EQ(platform::umf::BeepCount() - beeps, 2u);
  const std::string id = Value("select * from 会员卡 where 卡号='000000555'", "ID");
  ASSERT_NE(id, "<no row>");
  EXPECT_EQ(std::string(page->m_list.GetItemText(0, 0)), id);
  EXPECT_EQ(std::string(page->m_list.GetItemText(0, 4)), "000000555");

  // The referrer card still lies on the reader: once the wizard has closed,
  // the poll reports it, once, with the card's row.
  RunClock(200);
  EXPECT_EQ(platform::umf::BeepCount() - beeps, 3u);
  ASSERT_EQ(page->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page->m_list.GetItemText(0, 0)), id);

  // The member card, presented on tab 1, brings its row up.
  page->m_list.DeleteAllItems();
  Present(Formatted(9001, false));
  RunClock(100);
  ASSERT_EQ(page->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page->m_list.GetItemText(0, 0)), id);

  // A search by number finds it.
  page->m_list.DeleteAllItems();
  dlg_kafind* strip = page->m_pFindDlg;
  strip->m_comboField.SetCurSel(strip->m_comboField.FindStringExact(-1, "卡号"));
  strip->m_editKeyword.SetWindowText("555");
  boxes_->Clear();
  strip->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(page->m_list.GetItemCount(), 1);
  EXPECT_EQ(std::string(page->m_list.GetItemText(0, 0)), id);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"找到1条"});

  // Its customer records come up on the customer page, which is made current.
  page->m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  {
    pagetest::MenuScript menu(page->m_hWnd, ID_CARD_CONSUMPTION);
    pagetest::Notify(page->m_list, NM_RCLICK);
  }
  EXPECT_EQ(panel_->m_tabs.GetCurSel(), dlg_main::kTabCustomers);
  EXPECT_TRUE(panel_->PageOfTab(dlg_main::kTabCustomers)->IsWindowVisible());
  ASSERT_EQ(g_pCustomerList->GetItemCount(), 1);
  panel_->SelectTab(dlg_main::kTabCards);
  Pump();

  // Deleting it unlinks its customer.
  page->m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  {
    pagetest::MenuScript menu(page->m_hWnd, ID_LIST_DELETE_SELECTED);
    pagetest::Notify(page->m_list, NM_RCLICK);
  }
  EXPECT_EQ(page->m_list.GetItemCount(), 0);
  EXPECT_EQ(Value("select * from 会员卡 where ID=" + id, "ID"), "<no row>");
  EXPECT_EQ(Value("select * from list where 客户编号='001'", "卡号"), "");
  EXPECT_EQ(g_bReloadCustomers, 1);
}

}  // namespace
