// The SMS queue window's lists under the user's hand, her clicks and keys
// made as she makes them (through the screen's input): a list read again
// because another program changed the file keeps what she made of it on
// the rows she made it on, takes no click while it is read, and follows
// the file when its tab is clicked; Ctrl+A chooses every row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contact/sms_queue_window_internal.h"
#include "contact/tests/sms_queue_lists_fixture.h"
#include "platform/gdi/surface.h"

namespace smsqueue_test {
namespace {

class SmsQueueHandTest : public SmsQueueListsTest {
 protected:
  // The window shown, its lists filled with the table's rows.
  ScriptedQueueWindow& ShownWindow(int rows) {
    CreateAndSettle();
    window_->ShowWindow(SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return Q(*window_).sending().Count() + Q(*window_).failed().Count() == rows; }));
    return *window_;
  }
  // The list shown again (as the reminders' button shows it), and read
  // again to the end.
  void ShowAgainAndRead(int tab) {
    window_->ShowTab(tab);
    EXPECT_TRUE(PumpUntil([&] {
      return !Q(*window_).sending().Reading() && !Q(*window_).failed().Reading() &&
             Q(*window_).TakesClicks(Q(*window_).listSending()) && Q(*window_).TakesClicks(Q(*window_).listFailed());
    })) << Q(*window_).Holds();
  }
  long IdAt(int row) const { return Q(*window_).sending().At(row).id; }
  std::string Note() {
    CString note;
    Q(*window_).note().GetWindowText(note);
    return note.GetString();
  }
  void DeleteRows(const std::string& where) { Run("delete from 短信发送队列 where " + where); }
  // The screen as it stands, kept for a person to look at when
  // TAMS_SCREENSHOT_DIR names a folder.
  static void KeepScreen(const char* name) {
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection(name));
  }
};

// Sixty messages wait, the list scrolled to its 21st row; she clicks the
// 26th and extends to the 28th with Shift+Down. Another program changes
// the file and the list is read again: the selection, the focus, the
// mark and the first row in view stay on the rows they were on, by their
// IDs, wherever the read puts those rows; a chosen row that left is no
// longer chosen, and the first row in view that left gives its place to
// the first below it that stays. Shift+End then extends from the row she
// clicked, or, when it left, from the row below it.
TEST_F(SmsQueueHandTest, AListReadAgainKeepsWhatSheMadeOfItOnItsRows) {
  struct Ids {
    long top, clicked, middle, last;
  };
  struct Case {
    const char* change;
    std::function<void(const Ids&)> make;
    // Whether the first row in view, the middle chosen row and the row she
    // clicked leave.
    bool topLeaves;
    bool middleLeaves;
    bool markLeaves;
  };
  const Case cases[] = {
      {"ten messages come in above", [this](const Ids&) { AddRows(10, 20000000, 0, "生日快乐"); },
       false, false, false},
      {"the first row in view leaves, and ten come in",
       [this](const Ids& ids) {
         DeleteRows("ID=" + std::to_string(ids.top));
         AddRows(10, 20000000, 0, "生日快乐");
       },
       true, false, false},
      {"a chosen row leaves", [this](const Ids& ids) { DeleteRows("ID=" + std::to_string(ids.middle)); },
       false, true, false},
      {"the row she clicked leaves", [this](const Ids& ids) { DeleteRows("ID=" + std::to_string(ids.clicked)); },
       false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Run("delete from 短信发送队列");
    AddRows(60, 10000000, 0, "新年快乐");
    ScriptedQueueWindow& w = ShownWindow(60);
    CListCtrl& list = Q(w).listSending();
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    list.Scroll(CSize(0, 20 * row.Height()));
    ASSERT_EQ(list.GetTopIndex(), 20);
    QueueClick(list, 25);
    QueueKey(VK_DOWN, true);
    QueueKey(VK_DOWN, true);
    Pump();
    const Ids ids{IdAt(20), IdAt(25), IdAt(26), IdAt(27)};
    const long belowTop = IdAt(21);
    ASSERT_EQ(SelectedIds(list), (std::vector<long>{ids.clicked, ids.middle, ids.last}));

    c.make(ids);
    ShowAgainAndRead(dlg_ShortMsgDengDai::kTabSending);
    const SmsQueueList& rows = Q(w).sending();
    EXPECT_EQ(rows.At(list.GetTopIndex()).id, c.topLeaves ? belowTop : ids.top) << "the first row in view";
    std::vector<long> chosen;
    if (!c.markLeaves) chosen.push_back(ids.clicked);
    if (!c.middleLeaves) chosen.push_back(ids.middle);
    chosen.push_back(ids.last);
    EXPECT_EQ(SelectedIds(list), chosen);
    // The mark on the row she clicked, or when it left on the row below.
    const long mark = c.markLeaves ? ids.middle : ids.clicked;
    EXPECT_EQ(list.GetSelectionMark(), rows.IndexOf(mark)) << "the mark";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), rows.IndexOf(ids.last)) << "the focus";

    QueueKey(VK_END, true);
    Pump();
    EXPECT_EQ(static_cast<int>(SelectedIds(list).size()), rows.Count() - rows.IndexOf(mark))
        << "Shift+End extends from the mark";
    EXPECT_EQ(SelectedIds(list).front(), mark);
    window_.reset();
  }
}

// While the list shown is read again it takes no click and says so under
// the lists; once its rows are in place her click chooses the row under it.
TEST_F(SmsQueueHandTest, AListBeingReadAgainTakesNoClickAndSaysSo) {
  AddRows(20, 10000000, 0, "新年快乐");
  ScriptedQueueWindow& w = ShownWindow(20);
  CListCtrl& list = Q(w).listSending();
  AddRows(5, 20000000, 0, "生日快乐");  // another program's
  w.ShowTab(dlg_ShortMsgDengDai::kTabSending);
  EXPECT_FALSE(Q(w).TakesClicks(list)) << "before the look at the file has answered";
  Q(w).WaitForWriter();
  QueueClick(list, 3);
  Pump();
  EXPECT_TRUE(Q(w).sending().Reading());
  EXPECT_TRUE(SelectedIds(list).empty()) << "a click on rows being replaced";
  EXPECT_EQ(Note(), "正在读取正在发送，请稍候");

  ShowAgainAndRead(dlg_ShortMsgDengDai::kTabSending);
  EXPECT_EQ(Q(w).sending().Count(), 25);
  EXPECT_EQ(Note(), "");
  // The five came in above: the rows she saw stay in view.
  EXPECT_EQ(list.GetTopIndex(), 5);
  QueueClick(list, 8);
  Pump();
  EXPECT_EQ(SelectedIds(list), std::vector<long>{IdAt(8)});
}

// A tab clicked shows its list as the file holds it: failed messages
// another program stored since appear without waiting for a tick, and so
// do the waiting ones when she clicks back.
TEST_F(SmsQueueHandTest, ATabClickedReadsItsListAgain) {
  AddRows(2, 10000000, 0, "新年快乐");
  AddRows(2, 20000000, 1, "生日快乐");
  ScriptedQueueWindow& w = ShownWindow(4);
  auto clickTab = [&](int tab) {
    CRect item;
    Q(w).tabs().GetItemRect(tab, &item);
    CPoint at = item.CenterPoint();
    Q(w).tabs().ClientToScreen(&at);
    platform::display::InjectMouseMove(at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, at.x, at.y);
    Pump();
    ASSERT_EQ(Q(w).tabs().GetCurSel(), tab);
  };
  AddRows(3, 30000000, 1, "元旦快乐");
  clickTab(dlg_ShortMsgDengDai::kTabFailed);
  EXPECT_TRUE(PumpUntil([&] { return Q(w).failed().Count() == 5; })) << Q(w).failed().Count() << " failed listed";
  AddRows(3, 40000000, 0, "元旦快乐");
  clickTab(dlg_ShortMsgDengDai::kTabSending);
  EXPECT_TRUE(PumpUntil([&] { return Q(w).sending().Count() == 5; })) << Q(w).sending().Count() << " waiting listed";
}

// Ctrl+A chooses every row of a queue list: the cancel that follows takes
// every waiting message, and the delete every failed one.
TEST_F(SmsQueueHandTest, CtrlAChoosesEveryRowOfAList) {
  AddRows(30, 10000000, 0, "新年快乐");
  AddRows(30, 20000000, 1, "生日快乐");
  ScriptedQueueWindow& w = ShownWindow(60);
  struct Case {
    int tab;
    char16_t command;
    int state;
  } cases[] = {{dlg_ShortMsgDengDai::kTabSending, u'q', 0}, {dlg_ShortMsgDengDai::kTabFailed, u'd', 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowAgainAndRead(c.tab);
    CListCtrl& list = c.tab == dlg_ShortMsgDengDai::kTabFailed ? Q(w).listFailed() : Q(w).listSending();
    QueueClick(list, 2);
    QueueKey('A', false, true);
    Pump();
    EXPECT_EQ(list.GetSelectedCount(), 30u);
    QueueMenuCommand(w, list, c.command);
    Pump();
    EXPECT_EQ(RowsInState(c.state), 0u);
    EXPECT_EQ(list.GetItemCount(), 0);
  }
}

// The failed list as she first opens it shows from its first row, whatever
// came in above its rows before: messages the gateway refused at two ticks
// while the window was hidden (as the main panel keeps it) or showed its
// other tab, or the other desk's failures read in at two ticks after she
// had seen the list at its top. A list she had scrolled and chosen in
// keeps her rows in view and chosen.
TEST_F(SmsQueueHandTest, TheFailedListShowsFromItsFirstRowWhenOpened) {
  enum Before { kHidden, kOtherTab, kSeenAtItsTop, kScrolledAndChosen };
  const char* const names[] = {"the window hidden", "the sending tab shown", "seen at its top",
                               "scrolled and chosen in"};
  constexpr int kListed = 500;
  constexpr int kComing = 34;  // at each of two ticks
  for (Before before : {kHidden, kOtherTab, kSeenAtItsTop, kScrolledAndChosen}) {
    SCOPED_TRACE(names[before]);
    Run("delete from 短信发送队列");
    AddRows(kListed, 10000000, 1, "旧的");
    gateway_.SetAccount("qzj", "qzj", 0);  // every send is refused
    CreateFilledWhenNeeded();
    ScriptedQueueWindow& w = *window_;
    CListCtrl& list = Q(w).listFailed();
    const SmsQueueList& rows = Q(w).failed();
    if (before != kHidden) {
      w.ShowWindow(SW_SHOW);
      ShowAgainAndRead(before == kOtherTab ? dlg_ShortMsgDengDai::kTabSending : dlg_ShortMsgDengDai::kTabFailed);
    }
    long herTop = 0, herChoice = 0;
    if (before == kScrolledAndChosen) {
      ASSERT_EQ(rows.Count(), kListed);
      CRect row;
      list.GetItemRect(0, &row, LVIR_BOUNDS);
      list.Scroll(CSize(0, 20 * row.Height()));
      QueueClick(list, 22);
      Pump();
      herTop = rows.At(20).id;
      herChoice = rows.At(22).id;
    }
    if (before >= kSeenAtItsTop) {
      ShowAgainAndRead(dlg_ShortMsgDengDai::kTabSending);
      for (long first : {20000000L, 30000000L}) {
        AddRows(kComing, first, 1, "生日快乐");  // the other desk's
        Tick();
        ASSERT_TRUE(PumpUntil([&] { return !rows.Reading(); }));
      }
    } else {
      for (long first : {20000000L, 30000000L}) {
        AddRows(kComing, first, 0, "生日快乐");
        ASSERT_TRUE(SendEverything());
      }
    }
    // Opened as the reminders' button opens it: the tab, then the window.
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] {
      return Q(w).failedFill().done && !rows.Reading() && Q(w).TakesClicks(list) &&
             rows.Count() == kListed + 2 * kComing;
    })) << Q(w).Holds() << "; " << rows.Count() << " listed";
    if (before == kScrolledAndChosen) {
      EXPECT_EQ(rows.At(list.GetTopIndex()).id, herTop) << "her first row in view";
      EXPECT_EQ(SelectedIds(list), std::vector<long>{herChoice});
    } else {
      if (before == kHidden) KeepScreen("sms_queue_failed_first_view.png");
      EXPECT_EQ(list.GetTopIndex(), 0) << "the newest failure first";
      EXPECT_EQ(list.GetSelectedCount(), 0u);
    }
    window_.reset();
  }
}

// A delete in the failed list leaves the focus on the nearest row still
// listed: the row below the deleted ones, else (they were the last) the
// row above them; so it stays after the list is read again, and her keys
// go on from there.
TEST_F(SmsQueueHandTest, ADeleteInTheFailedListLeavesTheFocusNextToTheDeletedRows) {
  constexpr int kListed = 60;
  struct Case {
    const char* chosen;
    int clicked;
    UINT extend;  // the key held with Shift, twice
    int focused, first, last;  // the rows chosen and the focus, before
    int focusAfter;            // the row, counted before, that has the focus after
  } cases[] = {
      {"downwards", 25, VK_DOWN, 27, 25, 27, 28},
      {"upwards", 27, VK_UP, 25, 25, 27, 28},
      {"the last rows", kListed - 3, VK_DOWN, kListed - 1, kListed - 3, kListed - 1, kListed - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Run("delete from 短信发送队列");
    AddRows(kListed, 10000000, 1, "旧的");
    ScriptedQueueWindow& w = ShownWindow(kListed);
    ShowAgainAndRead(dlg_ShortMsgDengDai::kTabFailed);
    CListCtrl& list = Q(w).listFailed();
    const SmsQueueList& rows = Q(w).failed();
    list.EnsureVisible(c.clicked, FALSE);
    QueueClick(list, c.clicked);
    QueueKey(c.extend, true);
    QueueKey(c.extend, true);
    Pump();
    ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), c.focused);
    std::vector<long> chosen;
    for (int r = c.first; r <= c.last; ++r) chosen.push_back(rows.At(r).id);
    ASSERT_EQ(SelectedIds(list), chosen);
    const long focus = rows.At(c.focusAfter).id;

    RightClick(list, c.focused, Pick(u'd'));
    ASSERT_EQ(rows.Count(), kListed - 3);
    for (long id : chosen) EXPECT_FALSE(rows.Holds(id));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), rows.IndexOf(focus)) << "after the delete";

    AddRows(5, 20000000, 1, "生日快乐");  // the other desk's, read in above
    ShowAgainAndRead(dlg_ShortMsgDengDai::kTabFailed);
    ASSERT_EQ(rows.Count(), kListed + 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), rows.IndexOf(focus)) << "after the read";
    const long above = rows.At(rows.IndexOf(focus) - 1).id;
    QueueKey(VK_UP);
    Pump();
    EXPECT_EQ(SelectedIds(list), std::vector<long>{above}) << "Up goes on from the focus";
    if (&c == &cases[0]) KeepScreen("sms_queue_failed_after_delete.png");
    window_.reset();
  }
}

}  // namespace
}  // namespace smsqueue_test
