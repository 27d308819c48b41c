// A card's points through a studio's day, on the template database's
// levels and rate: a new level makes the card due, points are added,
// deducted and redeemed, the rate changes, and a referrer added on the
// referrer page counts the customers it brings. At each step the stored
// figures are what the points rule gives.
#include <gtest/gtest.h>

#include <string>

#include "cards/card_columns.h"
#include "cards/card_levels_dlg.h"
#include "cards/card_search.h"
#include "cards/points_rate.h"
#include "cards/referrer_page.h"
#include "cards/tests/cards_fixture.h"

namespace cardtest {
namespace {

constexpr const char* kNumber = "000000777";

class CardPointsFlowTest : public CardPageFixture {
 protected:
  void SetUp() override {
    CardPageFixture::SetUp();
    ASSERT_TRUE(FillPointsDetailColumns());
    ASSERT_TRUE(FillCardLevelColumns());
    // The template's levels only.
    Run("delete from 升级需求");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('钻石卡',2000,20,50000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',1000,10,20000)");
    Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('银卡',500,5,10000)");
    g_CardLevels.Load();
    SetLevelRecalcFlag(0);
  }
  // 积分/总积分/手动加减/已回馈积分 as stored.
  static std::string Figures() {
    std::string s;
    for (const char* f : {"积分", "总积分", "手动加减", "已回馈积分"})
      s += Value(CString("select ") + f + " as v from 会员卡 where 卡号='" + kNumber + "'", "v") + "/";
    return s;
  }
  // The stored figures, checked against the rule run afresh.
  static std::string FiguresByRule() {
    const std::string stored = Figures();
    RecomputeCardPoints(kNumber, "银卡");
    EXPECT_EQ(Figures(), stored) << "the rule gives other figures";
    return stored;
  }
  // The operation on the card page's first card, the page reloaded first
  // unless `listed` (the card as the list read it before).
  void Adjust(int button, const char* amount, const char* extra = nullptr, bool listed = false) {
    if (!listed) LoadAllCards();
    Select({0});
    DialogScripts scripts;
    scripts.Then([&](CWnd* d) { Press(d, button); Press(d, IDCANCEL); }).Then([&](CWnd* d) {
      d->SetDlgItemText(button == IDC_JIFEN_REDEEM ? IDC_HUIKUI_POINTS : IDC_ADDJIFEN_AMOUNT, amount);
      if (extra) {
        auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_HUIKUI_KIND));
        combo->SetCurSel(1);
        d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HUIKUI_KIND, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
        d->SetDlgItemText(IDC_HUIKUI_GOODS, extra);
      }
      Press(d, IDOK);
    });
    page_->ShowSelectedPoints();
    EXPECT_TRUE(scripts.AllRan());
  }
};

TEST_F(CardPointsFlowTest, PointsFollowTheRuleThroughEveryOperation) {
  AddCardRow("张三", "李四", "银卡", kNumber, "7");
  Run(CString("insert into list (先生姓名,推荐人卡号,套系金额) values ('甲','") + kNumber + "',3000)");
  Run(CString("insert into list (先生姓名,推荐人卡号,套系金额) values ('乙','") + kNumber + "',3000)");
  RecomputeCardPoints(kNumber, "银卡");
  EXPECT_EQ(FiguresByRule(), "60/60/0/0/");
  EXPECT_EQ(Value(kCardsDueUpgradeSql, "卡号"), "<no row>");

  // 1. A level between 银卡 and 金卡 that 60 points reach.
  DialogScripts level;
  level.Then([&](CWnd* d) { Press(d, IDC_KALEIXING_ADD); Press(d, IDOK); }).Then([&](CWnd* d) {
    d->SetDlgItemText(IDC_EDITUP_NAME, "铂金卡");
    d->SetDlgItemText(IDC_EDITUP_POINTS, "50");
    d->SetDlgItemText(IDC_EDITUP_REFERRALS, "99");
    d->SetDlgItemText(IDC_EDITUP_SINGLE_AMOUNT, "15000");
    Press(d, IDOK);
  });
  dlg_kaleixing levels;
  levels.DoModal();
  EXPECT_TRUE(level.AllRan());
  EXPECT_TRUE(RecalcAllUpgradeFlags());
  EXPECT_EQ(Value(kCardsDueUpgradeSql, "卡号"), kNumber);

  // 2. Add 20, deduct 10, redeem 5 for goods.
  Adjust(IDC_JIFEN_ADD, "20");
  EXPECT_EQ(FiguresByRule(), "80/80/20/0/");
  Adjust(IDC_JIFEN_DEDUCT, "10");
  EXPECT_EQ(FiguresByRule(), "70/70/10/0/");
  Adjust(IDC_JIFEN_REDEEM, "5", "相册");
  EXPECT_EQ(FiguresByRule(), "65/70/10/5/");
  EXPECT_EQ(Boxes(), "是否确认增加积分 20|是否确认扣除积分 10|");

  // 3. Rate 50: 6000 yuan earn 120 points.
  DialogScripts rate;
  rate.Then([&](CWnd* d) {
    d->SetDlgItemText(IDC_SETDUIHUAN_RATE, "50");
    Press(d, IDOK);
  });
  dlg_setduihuan rateDlg;
  rateDlg.DoModal();
  EXPECT_EQ(FiguresByRule(), "125/130/10/5/");

  // 4. The history.
  std::string history;
  g_pDb->Query(CString("select 积分类型,增加积分,积分理由 from 会员卡积分详情 where 所属会员卡='") + kNumber +
               "' order by ID");
  for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i, g_pDb->MoveNext()) {
    CString kind, change, reason;
    g_pDb->GetFieldString("积分类型", &kind);
    g_pDb->GetFieldString("增加积分", &change);
    g_pDb->GetFieldString("积分理由", &reason);
    history += std::string(kind.GetString()) + ":" + change.GetString() + ":" + reason.GetString() + "|";
  }
  EXPECT_EQ(history, "0:20:|1:-10:|2:-5:返物品 相册|");

  // 5. A referrer added on the referrer page counts the customer it brings.
  dlg_tuijianren referrers;
  ASSERT_TRUE(referrers.Create(dlg_tuijianren::IDD, host_.Wnd()));
  DialogScripts add;
  add.Then([&](CWnd* d) {
    d->SetDlgItemText(IDC_KAEDIT_CARD, "888");
    d->SetDlgItemText(IDC_KAEDIT_HUSBAND, "王推荐");
    d->SetDlgItemText(IDC_KAEDIT_SERIAL, "88");
    Press(d, IDOK);
  });
  referrers.AddReferrer();
  ASSERT_EQ(referrers.m_list.GetItemCount(), 1);
  const CString referrer = referrers.m_list.GetItemText(0, kCardColNumber);
  EXPECT_EQ(referrer, "000000888");
  EXPECT_EQ(Value("select 卡名 as v from 会员卡 where 卡号='000000888'", "v"), "推荐人");
  Run("insert into list (先生姓名,推荐人卡号,套系金额) values ('丙','000000888',1000)");
  RecomputeCardPoints(referrer, "推荐人");
  EXPECT_EQ(Value("select 介绍对数 as v from 会员卡 where 卡号='000000888'", "v"), "1");
  EXPECT_EQ(Value("select 积分 as v from 会员卡 where 卡号='000000888'", "v"), "20");
}

}  // namespace
// This desk's own points operations store figures the card list does not
// show (手动加减, 已回馈积分): the list holds the card as stored after each,
// and the delete that follows asks nothing.
TEST_F(CardPointsFlowTest, ADeleteAfterThisDesksOwnPointsOperationsAsksNothing) {
  AddCardRow("张三", "李四", "银卡", kNumber, "7");
  LoadAllCards();
  Adjust(IDC_JIFEN_ADD, "20", nullptr, true);
  Adjust(IDC_JIFEN_REDEEM, "5", "相册", true);
  ASSERT_EQ(Figures(), "15/20/20/5/");
  boxes_->Clear();
  Select({0});
  EXPECT_TRUE(DeleteCardsAsListed(page_, &page_->m_list, true));
  EXPECT_EQ(Boxes(), "");
  EXPECT_EQ(Rows("select * from 会员卡"), 0);
}

}  // namespace cardtest
