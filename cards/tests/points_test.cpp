// A card's points: the history dialog run from the card page, manual
// additions and deductions, redemptions against cash or goods, and the
// points rate, over a fresh copy of the template database (rate 100).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/card_columns.h"
#include "cards/points_history.h"
#include "cards/points_rate.h"
#include "cards/points_redeem.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "cards/tests/cards_fixture.h"
#include "platform/data/database.h"

namespace cardtest {
namespace {

// Runs the points dialogs modally from queued scripts, then compares what the user saw (dialog
// fields, message boxes, the page's list row) with what the database holds (the card's row and its
// history rows). Scripts must be queued before the modal call, in the order the dialogs open,
// because a button press inside one script opens the next dialog and runs its script before
// returning. The fixtures build on each other: one card with 100 points, then the redemption
// dialog opened on its own, then a second connection writing to the same file. The rate tests
// branch off separately and check the recomputation from customer amounts.
constexpr const char* kCard = "000123";

class PointsTest : public CardPageFixture {
 protected:
  // The base fixture comes first, since it sets up the database and the page. The user name set
  // last is the operator that the dialogs show and that the history list is expected to carry.
  void SetUp() override {
    CardPageFixture::SetUp();
    ASSERT_TRUE(FillPointsDetailColumns());
    strcpy(g_szUserName, "店长");
  }
  // A card whose 100 points the rule gives from manual additions alone,
  // shown and selected on the page.
  void ShowCardWith100Points() {
    // The row starts with 积分 100; the update that follows sets the figures behind it, so a
    // recomputation from 100 manual points and none redeemed gives 100 again.
    AddCardRow("张三", "李四", "银卡", kCard, "", 100);
    // There is no where clause, so this changes every card in the table. A test that needs a
    // second card adds it after this helper has run.
    Run("update 会员卡 set 总积分=100,手动加减=100,已回馈积分=0");
    // Loaded only after the update, so that the list row shows the finished figures. With a single
    // card, row 0 is the one to select.
    LoadAllCards();
    Select({0});
  }
  // Reads one column of the test's card straight from the database, so it shows what was stored
  // and not what a list or dialog displays. Inside this class the name hides the card type of the
  // same name.
  static std::string Card(const char* field) {
    return Value(CString("select ") + field + " as v from 会员卡 where 卡号='" + kCard + "'", "v");
  }
  // Gives the history rows as "kind:change:reason|" in order of ID, so the oldest comes first, the
  // reverse of the dialog's list. Rows of every card are included, so a row stored under a wrong
  // card shows up too; no rows give an empty string.
  static std::string History() {
    std::string s;
    g_pDb->Query("select 积分类型,增加积分,积分理由 from 会员卡积分详情 order by ID");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i, g_pDb->MoveNext()) {
      CString kind, change, reason;
      g_pDb->GetFieldString("积分类型", &kind);
      g_pDb->GetFieldString("增加积分", &change);
      g_pDb->GetFieldString("积分理由", &reason);
      s += std::string(kind.GetString()) + ":" + change.GetString() + ":" + reason.GetString() + "|";
    }
    return s;
  }
  // Adds a trigger that aborts any update of the card table. It lives in the database file, so it
  // binds the program's own connection as well, while inserts into the history table still pass.
  // Call it after ShowCardWith100Points, which itself updates the card. A failing ASSERT leaves
  // only this helper, not the calling test.
  void RefuseCardUpdates() {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    char* message = nullptr;
    // The statement is a u8 literal because SQLite reads its SQL as UTF-8 and the table's name is
    // not ASCII.
    ASSERT_EQ(sqlite3_exec(raw->Handle(),
                           reinterpret_cast<const char*>(u8"CREATE TRIGGER refuse BEFORE UPDATE ON \"会员卡\" "
                                                         u8"BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");
  }
  // Reads row 0 of the page's list, the test's card, as it is displayed at the moment of the call.
  std::string ListText(int column) { return page_->m_list.GetItemText(0, column).GetString(); }
  // Deducts `amount` from the selected card through the points dialog,
  // `beforeOk` run just before OK is pressed; whether the deduction dialog
  // stayed open, and the points the history dialog shows after it.
  struct Deduction {
    bool open = false;
    std::string shown;
  };
  Deduction Deduct(const char* amount, const std::function<void()>& beforeOk = {}) {
    Deduction result;
    DialogScripts scripts;
    // The first script belongs to the history dialog and the second to the deduction dialog.
    // Pressing the deduct button returns only when the second dialog has closed, so the points
    // read on the next line are those after the attempt.
    scripts
        .Then([&](CWnd* d) {
          Press(d, IDC_JIFEN_DEDUCT);
          result.shown = TextOf(d, IDC_JIFEN_POINTS);
          Press(d, IDCANCEL);
        })
        .Then([&](CWnd* d) {
          d->SetDlgItemText(IDC_ADDJIFEN_AMOUNT, amount);
          // Runs after the amount is entered and before OK, so a test can change conditions at the
          // last moment before the dialog checks and writes.
          if (beforeOk) beforeOk();
          Press(d, IDOK);
          // Read before the cancel below, which closes a dialog that a refusal left open;
          // otherwise the script would be reported for leaving it open.
          result.open = StillOpen(d);
          Press(d, IDCANCEL);
        });
    // Blocks until the history dialog has ended, so the result is complete when it returns.
    page_->ShowSelectedPoints();
    // Catches a deduction dialog that never opened: its script would still be in the queue and the
    // result would hold only defaults.
    EXPECT_TRUE(scripts.AllRan());
    return result;
  }
};

// Follows a deduction of 30 from 100 through every place that shows or stores it; each must end at
// 70.
TEST_F(PointsTest, DeductionStoresNegativeRowAndMovesShownAndStoredPoints) {
  ShowCardWith100Points();
  std::string shownInDialog, caption, history;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        EXPECT_EQ(TextOf(d, IDC_JIFEN_CARD), kCard);
        EXPECT_EQ(TextOf(d, IDC_JIFEN_POINTS), "100");
        EXPECT_EQ(TextOf(d, IDC_JIFEN_HUSBAND), "张三");
        Press(d, IDC_JIFEN_DEDUCT);
        shownInDialog = TextOf(d, IDC_JIFEN_POINTS);
        auto* list = static_cast<CListCtrl*>(d->GetDlgItem(IDC_JIFEN_LIST));
        // Row 0 is the newest entry. The columns joined are kind, change, date and operator,
        // giving "1/-30/2026-05-07/店长".
        history = std::string(list->GetItemText(0, 1).GetString()) + "/" + list->GetItemText(0, 4).GetString() + "/" +
                  list->GetItemText(0, 2).GetString() + "/" + list->GetItemText(0, 5).GetString();
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) {
        char text[64] = {};
        ::GetWindowTextA(d->GetSafeHwnd(), text, sizeof text);
        // Additions use the same control ids, so the wording of the title, the OK button and the
        // reason group is what identifies a deduction.
        caption = std::string(text) + "/" + TextOf(d, IDOK) + "/" + TextOf(d, IDC_ADDJIFEN_REASON_GROUP);
        // The date comes from the fake clock, which the base fixture sets to this day.
        EXPECT_EQ(TextOf(d, IDC_ADDJIFEN_DATE), "2026-05-07");
        EXPECT_EQ(TextOf(d, IDC_ADDJIFEN_OPERATOR), "店长");
        // Five characters at most can be typed, which makes 99999 the largest amount a user can
        // enter.
        EXPECT_EQ(d->SendDlgItemMessage(IDC_ADDJIFEN_AMOUNT, EM_GETLIMITTEXT, 0, 0), 5);
        d->SetDlgItemText(IDC_ADDJIFEN_AMOUNT, "30");
        d->SetDlgItemText(IDC_ADDJIFEN_REASON, "迟到");
        // The message box recorder answers IDOK unless told otherwise, so the confirmation is
        // accepted and the dialog ends itself; no cancel is needed.
        Press(d, IDOK);
      });
  page_->ShowSelectedPoints();
  EXPECT_TRUE(scripts.AllRan());
  EXPECT_EQ(caption, "扣除积分/确定扣分/扣分理由");
  EXPECT_EQ(Boxes(), "是否确认扣除积分 30|");
  EXPECT_EQ(shownInDialog, "70");
  EXPECT_EQ(history, "1/-30/2026-05-07/店长");
  // The test does not reload the list, so the row must have been brought up to date while the
  // dialogs ran. A deduction lowers the total as well, unlike a redemption.
  EXPECT_EQ(ListText(kCardColPoints), "70");
  EXPECT_EQ(ListText(kCardColTotalPoints), "70");
  EXPECT_EQ(History(), "1:-30:迟到|");
  // The rule, fed the new manual figure, gives the same.
  EXPECT_EQ(Card("积分"), "70");
  EXPECT_EQ(Card("总积分"), "70");
  EXPECT_EQ(Card("手动加减"), "70");
}

TEST_F(PointsTest, AdditionAsksAgainAfterCancelledConfirmation) {
  ShowCardWith100Points();
  // Only the first confirmation is cancelled; the second falls back to the recorder's default,
  // IDOK.
  boxes_->QueueAnswer(IDCANCEL);
  bool openAfterCancel = false;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) { Press(d, IDC_JIFEN_ADD); Press(d, IDCANCEL); })
      .Then([&](CWnd* d) {
        d->SetDlgItemText(IDC_ADDJIFEN_AMOUNT, "50");
        Press(d, IDOK);
        openAfterCancel = StillOpen(d);
        // The amount is still in the field after the cancelled confirmation, so OK alone repeats
        // the question with the same 50.
        Press(d, IDOK);
      });
  page_->ShowSelectedPoints();
  EXPECT_TRUE(openAfterCancel);
  EXPECT_EQ(Boxes(), "是否确认增加积分 50|是否确认增加积分 50|");
  // One row although OK was pressed twice: the cancelled attempt stored nothing. Kind 0 marks an
  // addition, and the reason was left empty.
  EXPECT_EQ(History(), "0:50:|");
  EXPECT_EQ(Card("积分"), "150");
  EXPECT_EQ(ListText(kCardColPoints), "150");
}

// Refused amounts keep the dialog open and store nothing; a deduction of
// all the points is allowed and leaves none.
TEST_F(PointsTest, AdjustmentAmounts) {
  struct Case {
    int button;
    const char* amount;
    const char* box;  // the first message
    bool stored;
    UINT icon = 0;    // the first message's
  };
  // The card and its history carry over from case to case, so the one case that stores must stay
  // last: it takes the card to 0. The pair 101 and 100 tests both sides of the limit.
  const Case cases[] = {
      {IDC_JIFEN_ADD, "", "增加积分必须大于0!", false, MB_ICONWARNING},
      {IDC_JIFEN_ADD, "0", "增加积分必须大于0!", false, MB_ICONWARNING},
      {IDC_JIFEN_DEDUCT, "", "扣除积分必须大于0!", false, MB_ICONWARNING},
      {IDC_JIFEN_DEDUCT, "0", "扣除积分必须大于0!", false, MB_ICONWARNING},
      {IDC_JIFEN_DEDUCT, "101", "扣除积分不能大于当前积分!", false, MB_ICONWARNING},
      {IDC_JIFEN_DEDUCT, "100", "是否确认扣除积分 100", true},
  };
  ShowCardWith100Points();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // Without this the texts of earlier cases would still be in the recorder and the comparison
    // with a single message would fail.
    boxes_->Clear();
    bool open = false;
    DialogScripts scripts;
    scripts.Then([&](CWnd* d) { Press(d, c.button); Press(d, IDCANCEL); })
        .Then([&](CWnd* d) {
          d->SetDlgItemText(IDC_ADDJIFEN_AMOUNT, c.amount);
          Press(d, IDOK);
          open = StillOpen(d);
          if (open) Press(d, IDCANCEL);
        });
    page_->ShowSelectedPoints();
    EXPECT_EQ(Boxes(), std::string(c.box) + "|");
    // Stops the test here if the count is wrong, since the next line indexes the first call.
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    // The mask keeps only the icon bits, so the box's buttons do not matter. The confirmation case
    // expects 0, no icon.
    EXPECT_EQ(boxes_->Calls()[0].type & MB_ICONMASK, c.icon);
    EXPECT_EQ(open, !c.stored);
    EXPECT_EQ(History(), c.stored ? "1:-100:|" : "");
    EXPECT_EQ(Card("积分"), c.stored ? "0" : "100");
  }
}

// With the card update refused, the history row must not survive alone, or the history would list
// a deduction the card never had. The dialog stays open and every displayed figure remains 100.
TEST_F(PointsTest, FailedCardUpdateLeavesNoHistoryRow) {
  ShowCardWith100Points();
  RefuseCardUpdates();
  const Deduction deduction = Deduct("30");
  EXPECT_TRUE(deduction.open);
  EXPECT_EQ(Boxes(), "是否确认扣除积分 30|保存失败!|");
  EXPECT_EQ(History(), "");
  EXPECT_EQ(deduction.shown, "100");
  EXPECT_EQ(ListText(kCardColPoints), "100");
  EXPECT_EQ(Card("积分"), "100");
}

// Newest first; the rows' backgrounds as drawn: added green, deducted red,
// redeemed yellow, any other kind black.
TEST_F(PointsTest, HistoryIsNewestFirstAndColouredByKind) {
  ShowCardWith100Points();
  // All four rows have the same date, so their order can only come from the order of insertion.
  // Kind 7 stands for any value outside 0 to 2.
  for (const char* kind : {"0", "1", "2", "7"})
    Run(CString("insert into 会员卡积分详情 (所属会员卡,积分类型,积分时间,积分理由,增加积分,操作员) values ('") +
        kCard + "','" + kind + "','2026-05-01','r','1','x')");
  // A row of another card; it must not appear in the list, which is expected to hold exactly four
  // rows.
  Run("insert into 会员卡积分详情 (所属会员卡,积分类型,增加积分) values ('999','0','5')");
  std::vector<std::string> kinds;
  std::vector<COLORREF> colours;
  DialogScripts scripts;
  scripts.Then([&](CWnd* d) {
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(IDC_JIFEN_LIST));
    // Both windows are painted now, because the colours are read from the screen and a pending
    // paint would leave the rows undrawn.
    d->UpdateWindow();
    list->UpdateWindow();
    HDC dc = ::GetDC(list->GetSafeHwnd());
    for (int r = 0; r < list->GetItemCount(); ++r) {
      kinds.push_back(list->GetItemText(r, 1).GetString());
      CRect rect;
      list->GetItemRect(r, &rect, LVIR_BOUNDS);
      // Samples close to the row's top right corner, 2 in from the edge and 1 down, to meet
      // background and not text. For a right edge of 300 and a top of 20 that is (298, 21).
      colours.push_back(::GetPixel(dc, rect.right - 2, rect.top + 1));
    }
    ::ReleaseDC(list->GetSafeHwnd(), dc);
    Press(d, IDCANCEL);
  });
  page_->ShowSelectedPoints();
  EXPECT_EQ(kinds, (std::vector<std::string>{"7", "2", "1", "0"}));
  EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 0), RGB(255, 0, 0), RGB(0, 255, 0)}));
}

// Opens the redemption dialog directly, without the history dialog around it, so the card number
// and the points on offer come from the test.
class RedeemTest : public PointsTest {
 protected:
  // Runs the redemption for the card with `current` shown points.
  void Redeem(const char* current, const DialogScripts::Script& script) {
    DialogScripts scripts;
    scripts.Then(script);
    dlg_huikuiedit dlg;
    // Both fields are inputs and must be set before DoModal. The points are the caller's text, not
    // read from the card here, so a second redemption has to pass the lowered figure itself.
    dlg.m_strCardNumber = kCard;
    dlg.m_strCurrentPoints = current;
    result_ = static_cast<int>(dlg.DoModal());
  }
  // SetCurSel does not notify the parent, so the selection change is sent by hand; without it the
  // dialog would not switch its cash and goods fields. The payout constant serves as the index in
  // the combo box.
  static void Choose(CWnd* d, int payout) {
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(IDC_HUIKUI_KIND));
    combo->SetCurSel(payout);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HUIKUI_KIND, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  }
  // Tests the control's own visible style; IsWindowVisible would also depend on whether its
  // parents are shown.
  static bool Visible(CWnd* d, int id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  int result_ = 0;
};

TEST_F(RedeemTest, RefusalsKeepTheDialogOpenAndStoreNothing) {
  struct Case {
    const char* points;
    int payout;
    const char* payoutText;
    const char* box;
    UINT icon = 0;
  };
  // Each case has one fault only: the first three carry a valid cash amount, the last two a valid
  // 50 points. Goods of nothing but blanks count as missing.
  const Case cases[] = {
      {"0", dlg_huikuiedit::kCash, "200", "回馈积分必须大于0!", MB_ICONWARNING},
      {"", dlg_huikuiedit::kCash, "200", "回馈积分必须大于0!", MB_ICONWARNING},
      {"101", dlg_huikuiedit::kCash, "200", "回馈积分不能大于当前积分!", MB_ICONWARNING},
      {"50", dlg_huikuiedit::kGoods, "  ", "请输入所反物品!", MB_ICONWARNING},
      {"50", dlg_huikuiedit::kCash, "0", "返现金必须大于0!", MB_ICONWARNING},
  };
  ShowCardWith100Points();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    boxes_->Clear();
    bool open = false;
    Redeem("100", [&](CWnd* d) {
      d->SetDlgItemText(IDC_HUIKUI_POINTS, c.points);
      Choose(d, c.payout);
      d->SetDlgItemText(c.payout == dlg_huikuiedit::kGoods ? IDC_HUIKUI_GOODS : IDC_HUIKUI_CASH, c.payoutText);
      Press(d, IDOK);
      open = StillOpen(d);
      Press(d, IDCANCEL);
    });
    EXPECT_TRUE(open);
    // A single message, the refusal itself.
    EXPECT_EQ(Boxes(), std::string(c.box) + "|");
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(boxes_->Calls()[0].type & MB_ICONMASK, c.icon);
    EXPECT_EQ(History(), "");
  }
}

TEST_F(RedeemTest, OffersAllPointsAndSwitchingPayoutKeepsHiddenText) {
  ShowCardWith100Points();
  std::string offered, date, goodsAfter;
  // Each flag starts at the opposite of what is expected, so a script that never ran cannot pass.
  bool cashShown = false, goodsShown = true, goodsShownLater = false;
  Redeem("100", [&](CWnd* d) {
    offered = TextOf(d, IDC_HUIKUI_POINTS) + "/" + TextOf(d, IDC_HUIKUI_CURRENT) + "/" + TextOf(d, IDC_HUIKUI_OPERATOR);
    date = TextOf(d, IDC_HUIKUI_DATE);
    cashShown = Visible(d, IDC_HUIKUI_CASH) && Visible(d, IDC_HUIKUI_CASH_LABEL);
    goodsShown = Visible(d, IDC_HUIKUI_GOODS) || Visible(d, IDC_HUIKUI_GOODS_GROUP);
    Choose(d, dlg_huikuiedit::kGoods);
    goodsShownLater = Visible(d, IDC_HUIKUI_GOODS) && !Visible(d, IDC_HUIKUI_CASH);
    d->SetDlgItemText(IDC_HUIKUI_GOODS, "相框");
    // Goes to cash and back, so the text must survive while its field is hidden. Cash is the
    // payout in force before anything is chosen.
    Choose(d, dlg_huikuiedit::kCash);
    Choose(d, dlg_huikuiedit::kGoods);
    goodsAfter = TextOf(d, IDC_HUIKUI_GOODS);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(offered, "100/100/店长");
  EXPECT_EQ(date, "2026-05-07");
  EXPECT_TRUE(cashShown);
  EXPECT_FALSE(goodsShown);
  EXPECT_TRUE(goodsShownLater);
  EXPECT_EQ(goodsAfter, "相框");
}

// The update meets "-" and "-N": only this card changes, 积分 falls,
// 已回馈积分 rises, 总积分 stays, and nothing is recomputed.
TEST_F(RedeemTest, RedemptionsStoreReasonAndMoveOnlyThisCard) {
  ShowCardWith100Points();
  // Added after ShowCardWith100Points, whose update would otherwise overwrite this card's figures
  // too.
  AddCardRow("王五", "赵六", "银卡", "000999", "", 40);
  // 40 in total less 3 redeemed would be 37, so a 积分 still at 40 below shows that this card was
  // not recomputed.
  Run("update 会员卡 set 总积分=40,已回馈积分=3 where 卡号='000999'");
  Redeem("100", [&](CWnd* d) {
    d->SetDlgItemText(IDC_HUIKUI_POINTS, "30");
    Choose(d, dlg_huikuiedit::kGoods);
    d->SetDlgItemText(IDC_HUIKUI_GOODS, "  相框 ");
    Press(d, IDOK);
  });
  EXPECT_EQ(result_, IDOK);
  Redeem("70", [&](CWnd* d) {
    // The points field is left alone and keeps the 70 offered, and the payout stays at cash.
    d->SetDlgItemText(IDC_HUIKUI_CASH, "200");
    Press(d, IDOK);
  });
  EXPECT_EQ(result_, IDOK);
  // The column table still holds the values of the last redemption written: index 2 is the date,
  // index 4 the change.
  EXPECT_EQ(g_ColPointsDetail[2].strValue, "2026-05-07");
  EXPECT_EQ(g_ColPointsDetail[4].strValue, "-70");
  EXPECT_EQ(History(), "2:-30:返物品 相框|2:-70:返现金 200|");
  // 100 - 30 - 70 leaves 0, while the redeemed figure climbs from 0 to 30 to 100 and the total
  // stays at 100.
  EXPECT_EQ(Card("积分"), "0");
  EXPECT_EQ(Card("已回馈积分"), "100");
  EXPECT_EQ(Card("总积分"), "100");
  EXPECT_EQ(Value("select 积分 as v from 会员卡 where 卡号='000999'", "v"), "40");
  EXPECT_EQ(Value("select 已回馈积分 as v from 会员卡 where 卡号='000999'", "v"), "3");
  // Unlike additions and deductions, a redemption asks for no confirmation.
  EXPECT_EQ(Boxes(), "");
}

// The same redemption reached through the history dialog: 100 - 25 shows 75 there and in the
// page's list, and the total column keeps 100.
TEST_F(RedeemTest, RedeemFromHistoryLowersShownPointsButNotTotal) {
  ShowCardWith100Points();
  std::string shown;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        Press(d, IDC_JIFEN_REDEEM);
        shown = TextOf(d, IDC_JIFEN_POINTS);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) {
        d->SetDlgItemText(IDC_HUIKUI_POINTS, "25");
        d->SetDlgItemText(IDC_HUIKUI_CASH, "100");
        Press(d, IDOK);
      });
  page_->ShowSelectedPoints();
  EXPECT_EQ(shown, "75");
  EXPECT_EQ(ListText(kCardColPoints), "75");
  EXPECT_EQ(ListText(kCardColTotalPoints), "100");
}

// The redemption's counterpart of the failed deduction: no confirmation comes first, so the save
// failure is the only message.
TEST_F(RedeemTest, FailedCardUpdateLeavesNoHistoryRow) {
  ShowCardWith100Points();
  RefuseCardUpdates();
  bool open = false;
  Redeem("100", [&](CWnd* d) {
    d->SetDlgItemText(IDC_HUIKUI_CASH, "100");
    Press(d, IDOK);
    open = StillOpen(d);
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), "保存失败!|");
  EXPECT_EQ(History(), "");
}

// Two desks on one database file: this program's card list and dialogs,
// and another program that redeems the same card's points through a
// connection of its own, between this desk's reads and its writes.
class TwoDesksPointsTest : public RedeemTest {
 protected:
  void SetUp() override {
    RedeemTest::SetUp();
    // Opened after the base fixture, which provides the database file this second connection
    // shares.
    other_ = std::make_unique<apptest::OtherConnection>(dir_.File("db.mdb"));
  }
  void TearDown() override {
    // Closed before the base fixture takes down what the connection uses.
    other_.reset();
    RedeemTest::TearDown();
  }
  // The other desk's redemption of `points`, with its history row.
  void OtherDeskRedeems(int points) {
    const std::string digits = std::to_string(points);
    // Decimal digits are ASCII, so they can be copied unchanged into UTF-8 text.
    const std::u8string n(digits.begin(), digits.end());
    // Card and history change in one transaction, so this desk sees both or neither. The update is
    // relative to the stored values: 40 turns 100 into 60 and raises the redeemed figure by 40.
    const std::u8string sql = u8"BEGIN; UPDATE 会员卡 SET 积分=积分-" + n + u8",已回馈积分=已回馈积分+" + n +
                              u8" WHERE 卡号='000123'; INSERT INTO 会员卡积分详情 "
                              u8"(所属会员卡,积分类型,积分时间,积分理由,增加积分,操作员) VALUES "
                              u8"('000123','2','2026-05-07','返现金 " + n + u8"','-" + n + u8"','前台'); COMMIT;";
    ASSERT_TRUE(other_->Exec(sql.c_str()));
  }
  // The change column of the open dialog's list, top row first, thus newest first.
  static std::string HistoryRows(CWnd* dialog) {
    auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(IDC_JIFEN_LIST));
    std::string s;
    for (int r = 0; r < list->GetItemCount(); ++r) s += std::string(list->GetItemText(r, 4).GetString()) + "|";
    return s;
  }
  std::unique_ptr<apptest::OtherConnection> other_;
};

// Both desks list the card with 100 points. The other desk redeems 40; this
// desk's points dialog shows the 60 the card holds, not the list's 100, and
// the list's row takes them. This desk's redemption dialog offers the 60;
// before it is confirmed, the other desk redeems those 60 too: the
// redemption is refused with what the card holds now, nothing of it is
// stored, and the dialog, its history and the list's row show the card as
// it is.
TEST_F(TwoDesksPointsTest, ARedemptionIsCheckedAgainstTheStoredPointsWhenItIsWritten) {
  ShowCardWith100Points();
  ASSERT_EQ(ListText(kCardColPoints), "100");
  // Written after the page loaded its list, so the row on screen still says 100 while the card
  // holds 60.
  OtherDeskRedeems(40);
  std::string opened, listAtOpen, offered, refusedShows, afterRefusal, historyAfter;
  bool openAfterRefusal = false;
  DialogScripts scripts;
  scripts
      .Then([&](CWnd* d) {
        opened = TextOf(d, IDC_JIFEN_POINTS);
        // Read while the history dialog is still open, so the row must have been corrected on
        // opening and not at the end.
        listAtOpen = ListText(kCardColPoints);
        Press(d, IDC_JIFEN_REDEEM);
        afterRefusal = TextOf(d, IDC_JIFEN_POINTS);
        historyAfter = HistoryRows(d);
        Press(d, IDCANCEL);
      })
      .Then([&](CWnd* d) {
        offered = TextOf(d, IDC_HUIKUI_CURRENT) + "/" + TextOf(d, IDC_HUIKUI_POINTS);
        // The dialog has already read its 60; from here the card holds 0, and only a check at
        // writing time can notice.
        OtherDeskRedeems(60);
        d->SetDlgItemText(IDC_HUIKUI_CASH, "60");
        Press(d, IDOK);
        openAfterRefusal = StillOpen(d);
        refusedShows = TextOf(d, IDC_HUIKUI_CURRENT);
        Press(d, IDCANCEL);
      });
  page_->ShowSelectedPoints();
  EXPECT_TRUE(scripts.AllRan());
  EXPECT_EQ(opened, "60");
  EXPECT_EQ(listAtOpen, "60");
  EXPECT_EQ(offered, "60/60");
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(Boxes(), "回馈积分不能大于当前积分!\n另一程序已改动该卡的积分，该卡现有积分 0。|");
  EXPECT_EQ(boxes_->Calls().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(refusedShows, "0");
  EXPECT_EQ(afterRefusal, "0");
  // Newest first here, while History() below gives the same two rows oldest first.
  EXPECT_EQ(historyAfter, "-60|-40|");
  EXPECT_EQ(ListText(kCardColPoints), "0");
  EXPECT_EQ(ListText(kCardColTotalPoints), "100");
  // The other desk's two redemptions, and nothing of this desk's.
  EXPECT_EQ(History(), "2:-40:返现金 40|2:-60:返现金 60|");
  EXPECT_EQ(Card("积分"), "0");
  EXPECT_EQ(Card("已回馈积分"), "100");
}

// A deduction is checked when OK is pressed; the other desk redeems while
// the confirmation is answered, before this desk's write: the deduction is
// refused as it is written and nothing of it is stored.
TEST_F(TwoDesksPointsTest, ADeductionIsCheckedAgainstTheStoredPointsWhenItIsWritten) {
  ShowCardWith100Points();
  bool armed = false, otherWrote = false;
  // The gate sees the program's statements before they run. BEGIN IMMEDIATE takes SQLite's write
  // lock, so this is the last moment at which the other desk can still write.
  apptest::ScopedStatementGate gate([&](std::string_view statement) {
    if (armed && !otherWrote && statement == "BEGIN IMMEDIATE") {
      // This desk is about to write: the other desk got there first.
      otherWrote = true;
      // The flag is set beforehand so that the other desk redeems once only, even if another write
      // transaction begins.
      OtherDeskRedeems(90);
    }
    return true;
  });
  // Armed just before OK, so a write transaction begun earlier, while the dialogs open, does not
  // trigger the other desk.
  const Deduction deduction = Deduct("30", [&] { armed = true; });
  EXPECT_TRUE(otherWrote);
  EXPECT_TRUE(deduction.open);
  // The first check passes, as 30 is within 100, and the question is asked; then the stored 10 is
  // too little and the refusal names it.
  EXPECT_EQ(Boxes(), "是否确认扣除积分 30|扣除积分不能大于当前积分!\n另一程序已改动该卡的积分，该卡现有积分 10。|");
  EXPECT_EQ(boxes_->Calls().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(deduction.shown, "10");
  EXPECT_EQ(ListText(kCardColPoints), "10");
  EXPECT_EQ(History(), "2:-90:返现金 90|");
  EXPECT_EQ(Card("积分"), "10");
  // The manual figure keeps its 100, not 70, which shows that no part of the deduction was stored.
  EXPECT_EQ(Card("手动加减"), "100");
}

// Opens the rate dialog on its own; the tests judge it by the stored rate and the card's points,
// not by the value DoModal returns.
class RateTest : public PointsTest {
 protected:
  void RunRate(const DialogScripts::Script& script) {
    DialogScripts scripts;
    scripts.Then(script);
    dlg_setduihuan dlg;
    dlg.DoModal();
  }
};

TEST_F(RateTest, RateBelowOneIsRefused) {
  // An empty field is refused just like 0.
  for (const char* text : {"0", ""}) {
    boxes_->Clear();
    bool open = false;
    RunRate([&](CWnd* d) {
      d->SetDlgItemText(IDC_SETDUIHUAN_RATE, text);
      Press(d, IDOK);
      open = StillOpen(d);
      Press(d, IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(Boxes(), "必须大于0|");
    EXPECT_EQ(g_CardLevels.GetRate(), 100);
  }
}

// OK with the rate unchanged still recomputes: 5000 + 2999 at 100 is 79.
TEST_F(RateTest, UnchangedRateRecomputesEveryCard) {
  // Starts at 5, a figure the amounts do not give, so the card shows whether it was recomputed.
  AddCardRow("张三", "李四", "银卡", kCard, "", 5);
  Run(CString("insert into list (先生姓名,卡号,卡名称,套系金额) values ('a','") + kCard + "','银卡',5000)");
  Run(CString("insert into list (先生姓名,卡号,卡名称,套系金额) values ('b','") + kCard + "','银卡',2999)");
  std::string shown;
  RunRate([&](CWnd* d) {
    shown = TextOf(d, IDC_SETDUIHUAN_RATE);
    Press(d, IDOK);
  });
  EXPECT_EQ(shown, "100");
  // 7999 / 100 is 79.99 and the fraction is dropped; rounding would give 80.
  EXPECT_EQ(Card("积分"), "79");
  EXPECT_EQ(Value("select 值 as v from dbset where 变量名='比率'", "v"), "100");
}

TEST_F(RateTest, NewRateIsStoredAndPointsFollow) {
  AddCardRow("张三", "李四", "银卡", kCard, "", 0);
  Run(CString("insert into list (先生姓名,卡号,卡名称,套系金额) values ('a','") + kCard + "','银卡',5000)");
  RunRate([&](CWnd* d) {
    d->SetDlgItemText(IDC_SETDUIHUAN_RATE, "50");
    Press(d, IDOK);
  });
  // The rate must change in two places, the copy in memory and the row in the settings table.
  EXPECT_EQ(g_CardLevels.GetRate(), 50);
  EXPECT_EQ(Value("select 值 as v from dbset where 变量名='比率'", "v"), "50");
  // 5000 / 50 is 100. The old rate would have given 50, so the new one was in force when the
  // points were computed.
  EXPECT_EQ(Card("积分"), "100");
}

}  // namespace
}  // namespace cardtest
