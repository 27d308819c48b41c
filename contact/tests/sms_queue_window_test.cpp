// The SMS queue window from creation to destruction on a test owner: its
// layout and start-up loads, queuing with the time the table gives, the
// counts, the connection swap, a failed open of its own connection, the
// right-button menus with cancel, resend and delete, hiding and the tabs,
// and the decoration on the composed screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window_internal.h"
#include "contact/tests/sms_queue_fixture.h"
#include "platform/gdi/color_contrast.h"
#include "platform/gdi/surface.h"

namespace smsqueue_test {
namespace {

using Rows = std::vector<std::string>;

// Client rectangle of a child in its dialog's client coordinates.
CRect ChildRect(CWnd& dialog, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

bool Shown(CWnd& w) { return (w.GetStyle() & WS_VISIBLE) != 0; }

// Rows named by ID run as lists of them: each statement fits the
// statement buffer, and together they name every ID once, in order.
TEST(SmsQueueStatements, IdsRunAsFewListsOfThemAsFitTheBuffer) {
  const std::string prefix = "UPDATE 短信发送队列 SET 已失败=2 WHERE 已失败=0 AND ";
  struct Case {
    int ids;
    long first;
    size_t statements;
  } cases[] = {{0, 1, 0}, {1, 7, 1}, {300, 1, 1}, {10000, 1000000, 28}, {10000, 1, 19}};
  for (const Case& c : cases) {
    std::vector<long> ids;
    for (int i = 0; i < c.ids; ++i) ids.push_back(c.first + (c.ids - i) * 2);  // newest first
    const std::vector<std::string> statements = sms_queue::IdListStatements(prefix, ids);
    EXPECT_EQ(statements.size(), c.statements) << c.ids << " from " << c.first;
    std::string named;
    for (const std::string& statement : statements) {
      EXPECT_LT(statement.size(), static_cast<size_t>(kSqlBufferSize));
      ASSERT_EQ(statement.rfind(prefix + "ID IN (", 0), 0u) << statement;
      ASSERT_EQ(statement.back(), ')');
      named += (named.empty() ? "" : ",") + statement.substr(prefix.size() + 7, statement.size() - prefix.size() - 8);
    }
    std::string expected;
    for (long id : ids) expected += (expected.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(named, expected) << c.ids << " from " << c.first;
  }
}

TEST_F(SmsQueueTest, CreatesHiddenWithItsColumnsTabsAndLayout) {
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  ASSERT_TRUE(::IsWindow(w.m_hWnd));
  EXPECT_FALSE(Shown(w));
  EXPECT_EQ(::GetWindow(w.m_hWnd, GW_OWNER), owner_);
  EXPECT_NE(Q(w).db(), nullptr);
  EXPECT_NE(Q(w).picture(), nullptr);
  EXPECT_TRUE(boxes_->Calls().empty());

  struct Column {
    const char* caption;
    int width;  // fitted to the list with a vertical scroll bar, its numbers and state shown
  } columns[] = {{"ID", 0},         {"先生", 50},       {"小姐", 50}, {"手机号", 78},
                 {"发送内容", 195}, {"发送时间", 126}, {"状态", 60}};
  for (CListCtrl* list : {&Q(w).listSending(), &Q(w).listFailed()}) {
    // Both lists have a last column of their own: the state.
    const int count = kColSmsQueueCount + 1;
    ASSERT_EQ(list->GetHeaderCtrl()->GetItemCount(), count);
    for (int i = 0; i < count; ++i) {
      char text[32] = {};
      LVCOLUMN col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      col.pszText = text;
      col.cchTextMax = sizeof text;
      ASSERT_TRUE(list->GetColumn(i, &col));
      EXPECT_STREQ(text, columns[i].caption);
      EXPECT_EQ(col.cx, columns[i].width) << columns[i].caption;
      EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    }
    EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(list->GetStyle() & LVS_SINGLESEL);
  }
  for (const ColumnDef& c : g_ColSmsQueue) EXPECT_TRUE(c.strValue.IsEmpty());

  ASSERT_EQ(Q(w).tabs().GetItemCount(), 2);
  const char* tabs[] = {"正在发送", "失败队列"};
  for (int i = 0; i < 2; ++i) {
    char text[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(Q(w).tabs().GetItem(i, &item));
    EXPECT_STREQ(text, tabs[i]);
  }
  EXPECT_EQ(Q(w).tabs().GetCurSel(), 0);
  EXPECT_TRUE(Shown(Q(w).listSending()));
  EXPECT_FALSE(Shown(Q(w).listFailed()));

  CRect client;
  w.GetClientRect(&client);
  const CRect list(10, 25, client.right - 10, client.bottom - 25);
  EXPECT_EQ(ChildRect(w, Q(w).listSending()), list);
  EXPECT_EQ(ChildRect(w, Q(w).listFailed()), list);
  EXPECT_EQ(ChildRect(w, Q(w).tabs()), CRect(0, 0, client.right, client.bottom - 15));
}

// A row still handed over (2) was in flight when the last run ended: it is
// unconfirmed, above the failed rows, and never sent by itself.
TEST_F(SmsQueueTest, StartUpLoadsWaitingAndFailedRowsNewestFirst) {
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 2, "2024-05-01 11:00:00");
  AddRow("王", "3", "C", 1, "2024-05-01 12:00:00");
  AddRow("赵", "4", "D", 0, "2024-05-01 13:00:00");
  AddRow("钱", "5", "E", 1, "2024-05-01 14:00:00");
  AddRow("孙", "6", "F", 3, "2024-05-01 15:00:00");
  CreateQueueWindow();
  CListCtrl& failed = Q(*window_).listFailed();
  EXPECT_EQ(ListRows(Q(*window_).listSending()),
            (Rows{"4|赵||4|D|2024-05-01 13:00:00", "1|张||1|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(ListRows(failed), (Rows{"6|孙||6|F|2024-05-01 15:00:00", "2|李||2|B|2024-05-01 11:00:00",
                                    "5|钱||5|E|2024-05-01 14:00:00", "3|王||3|C|2024-05-01 12:00:00"}));
  const char* states[] = {"未确认", "未确认", "", ""};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(std::string(failed.GetItemText(row, kColSmsQueueCount)), states[row]);
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=2", "已失败"), "3");
}

// A page's rows share the texts that agree with the row read before them:
// each row still reads as the table holds it, whichever of its cells, and
// of what its state's words depend on, agree with the row before.
TEST_F(SmsQueueTest, EachRowOfAPageReadsAsTheTableHoldsItWhateverTheRowBeforeHeld) {
  struct Stored {
    const char* husband;
    const char* number;
    const char* content;
    int state;
    const char* time;
  };
  // Oldest first: a page reads them newest first, each after the next one.
  const Stored stored[] = {
      {"张", "13900000001", "A", kSmsFailed, "2024-05-01 10:00:00"},
      {"张", "", "A", kSmsFailed, "2024-05-01 10:00:00"},
      {"李", "", "A", kSmsFailed, "2024-05-01 10:00:00"},
      {"李", "13900000002", "B", kSmsFailed, "2024-05-01 10:00:00"},
      {"李", "13900000002", "B", kSmsRefusedNoBalance, "2024-05-01 11:00:00"},
      {"王", "13900000003", "B", kSmsRefused, "2024-05-01 11:00:00"},
      {"王", "", "B", kSmsRefused, "2024-05-01 11:00:00"},
      {"", "", "", kSmsFailed, "2024-05-01 12:00:00"},
      {"", "13900000004", "", kSmsRefusedAccount, "2024-05-01 12:00:00"},
  };
  for (const Stored& row : stored) AddRow(row.husband, row.number, row.content, row.state, row.time);
  std::vector<SmsQueueRow> page;
  constexpr long kBelowEveryId = 0x7FFFFFFFL;
  ASSERT_TRUE(SmsQueueTable(g_pDb).ReadListPage(SmsListRows::Failed, 100, kBelowEveryId, &page));
  ASSERT_EQ(page.size(), std::size(stored));
  for (size_t i = 0; i < page.size(); ++i) {
    const Stored& want = stored[std::size(stored) - 1 - i];
    const SmsQueueRow& got = page[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.id, static_cast<long>(std::size(stored) - i));
    EXPECT_EQ(std::to_string(got.id), got.cells[sms_queue::kQueueColId].GetString());
    EXPECT_STREQ(got.cells[sms_queue::kQueueColHusband], want.husband);
    EXPECT_STREQ(got.cells[sms_queue::kQueueColNumber], want.number);
    EXPECT_STREQ(got.cells[sms_queue::kQueueColContent], want.content);
    EXPECT_STREQ(got.cells[sms_queue::kQueueColTime], want.time);
    EXPECT_EQ(got.state, want.state);
    EXPECT_STREQ(got.reason, SmsStoredStateText(want.state, want.number));
  }
}

// The main panel keeps the window hidden and has its lists filled when
// first needed. Whichever comes first, the window shown or a message queued
// or stored by another window, the lists come out as a fill at creation
// would have left them: the rows of the start in order, the unconfirmed
// ones above the failed, messages queued since on top.
TEST_F(SmsQueueTest, ListsFilledWhenFirstNeededMatchAFillAtCreation) {
  auto fill = [&](int firstNeed) {
    g_pDb->Execute("delete from 短信发送队列");
    AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
    AddRow("李", "2", "B", 2, "2024-05-01 11:00:00");
    AddRow("王", "3", "C", 1, "2024-05-01 12:00:00");
    AddRow("赵", "4", "D", 0, "2024-05-01 13:00:00");
    window_ = std::make_unique<ScriptedQueueWindow>();
    window_->m_bFillListsWhenNeeded = firstNeed >= 0;
    EXPECT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    UntilListsHoldTheirFirstPage(*window_);
    if (firstNeed >= 0) {
      EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0) << "filled before it was needed";
      EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), 0) << "filled before it was needed";
    }
    switch (firstNeed) {
      case 0:
        window_->ShowTab(dlg_ShortMsgDengDai::kTabSending);
        window_->ShowWindow(SW_SHOW);
        EXPECT_TRUE(Shown(Q(*window_).listSending()));
        EXPECT_FALSE(Shown(Q(*window_).listFailed())) << "only the selected tab's list";
        break;
      case 1: {
        long id = 0;
        EXPECT_TRUE(StoreQueuedMessage(Q(*window_).db(), "周", "", "5", "E", &id));
        EXPECT_TRUE(window_->ShowStoredMessage(id));
        break;
      }
      default: EXPECT_TRUE(window_->EnqueueMessage("周", "", "5", "E")); break;
    }
    if (firstNeed == 0) {
      EXPECT_TRUE(window_->EnqueueMessage("周", "", "5", "E"));
    }
    EXPECT_TRUE(Shown(Q(*window_).listSending()));
    EXPECT_FALSE(Shown(Q(*window_).listFailed())) << "only the selected tab's list";
    // The failed list as its tab shows it, once the window's messages ran.
    window_->ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    Pump();
    // Without the IDs, which the table gives anew at every round.
    Rows rows;
    for (CListCtrl* list : {&Q(*window_).listSending(), &Q(*window_).listFailed()})
      for (const std::string& r : ListRows(*list)) rows.push_back(r.substr(r.find('|') + 1));
    window_.reset();
    return rows;
  };
  const Rows atCreation = fill(-1);
  ASSERT_EQ(atCreation.size(), 5u);
  EXPECT_EQ(atCreation[0].substr(0, atCreation[0].find("|") + 1), "周|") << "the queued message on top";
  for (int firstNeed : {0, 1, 2}) EXPECT_EQ(fill(firstNeed), atCreation) << "first needed by " << firstNeed;
}

TEST_F(SmsQueueTest, AQueuedMessageGoesOnTopWithItsIdAndTheTablesTime) {
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  EXPECT_TRUE(w.EnqueueMessage("王", "李", "13800138000", "$K您好"));
  platform::FakeClock::Advance(90 * 1000);
  // Quotes leave the content and the number; the names keep them.
  EXPECT_TRUE(w.EnqueueMessage("", "'李'", "139'00\"", "it's \"$K\""));
  EXPECT_EQ(ListRows(Q(w).listSending()), (Rows{"3||'李'|13900|its 李小姐|2024-05-06 09:31:30",
                                            "2|王|李|13800138000|王先生您好|2024-05-06 09:30:00",
                                            "1|张||1|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(TableRows(), (Rows{"1 1 0 2024-05-01 10:00:00", "2 13800138000 0 2024-05-06 09:30:00",
                               "3 13900 0 2024-05-06 09:31:30"}));
  EXPECT_EQ(Value("select * from 短信发送队列 where ID=3", "小姐"), "'李'");
  EXPECT_TRUE(boxes_->Calls().empty());  // the caller tells the user
}

// A row the table refuses (a name longer than its column) is not queued: the
// caller hears false and the list stays as it was.
TEST_F(SmsQueueTest, ARefusedRowIsReportedAndNotShown) {
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  const std::string longName(51, 'x');
  EXPECT_FALSE(w.EnqueueMessage(longName.c_str(), "", "13800138000", "$K您好"));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
  EXPECT_TRUE(TableRows().empty());
  // The next good row is queued as usual.
  EXPECT_TRUE(w.EnqueueMessage(std::string(50, 'x').c_str(), "", "13800138000", "您好"));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 1);
}

TEST_F(SmsQueueTest, CountsWaitingAndFailedRows) {
  // At start a row still handed over (2) becomes unconfirmed (3), which
  // counts with the failed ones.
  const int states[] = {0, 2, 0, 1, 3};
  for (int s : states) AddRow("张", "1", "A", s, "2024-05-01 10:00:00");
  CreateQueueWindow();
  EXPECT_EQ(Counts(), std::make_pair(2, 3));
}

// The compaction's swap: without a connection the window reads, queues and
// changes nothing; the manager given back (closed and reopened meanwhile)
// serves again.
TEST_F(SmsQueueTest, WithoutItsConnectionTheWindowDoesNoDatabaseWork) {
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 1, "2024-05-01 11:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  CDbManager* own = w.ExchangeDatabase(nullptr);
  ASSERT_NE(own, nullptr);
  own->Close();

  EXPECT_EQ(Counts(), std::make_pair(0, 0));
  EXPECT_FALSE(w.EnqueueMessage("王", "", "13800138000", "x"));
  Select(Q(w).listSending(), {0});
  RightClick(Q(w).listSending(), 0, Pick(u'q'));
  Select(Q(w).listFailed(), {0});
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  RightClick(Q(w).listFailed(), 0, Pick(u'r'));
  RightClick(Q(w).listFailed(), 0, Pick(u'd'));
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 1);
  EXPECT_EQ(Q(w).listFailed().GetItemCount(), 1);
  EXPECT_EQ(TableRows(), (Rows{"1 1 0 2024-05-01 10:00:00", "2 2 1 2024-05-01 11:00:00"}));

  ASSERT_EQ(own->Reopen(), 1);
  EXPECT_EQ(w.ExchangeDatabase(own), nullptr);
  EXPECT_EQ(Counts(), std::make_pair(1, 1));
  EXPECT_TRUE(w.EnqueueMessage("王", "", "13800138000", "x"));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 2);
}

// Without its own connection the window is made all the same, and no box
// comes: its lists load through the main connection, nothing can be
// queued, the counts are not read, and the note under the lists says why.
// The next tick opens the connection once the file is there again.
TEST_F(SmsQueueTest, AFailedOpenOfItsConnectionLeavesTheListsButQueuesNothing) {
  // The main connection on a file of its own; the program folder's database
  // is gone.
  std::string mainFile = dir_.File("main.mdb");
  ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", mainFile));
  OpenMainConnection(mainFile);
  std::filesystem::rename(DbFile(), dir_.File("away.mdb"));
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 1, "2024-05-01 11:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(Q(w).db(), nullptr);
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 1);
  EXPECT_EQ(Q(w).listFailed().GetItemCount(), 1);
  CString note;
  Q(w).note().GetWindowText(note);
  EXPECT_EQ(std::string(note), "短信发送队列未能打开，暂停发送，稍后自动重试");
  EXPECT_FALSE(w.EnqueueMessage("王", "", "13800138000", "x"));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 1);
  int sending = -1, failed = -1;
  EXPECT_FALSE(w.GetQueueCounts(&sending, &failed));
  EXPECT_EQ(std::make_pair(sending, failed), std::make_pair(0, 0));

  std::filesystem::rename(dir_.File("away.mdb"), DbFile());
  Q(w).KeepUpWithDatabase();
  ASSERT_NE(Q(w).db(), nullptr);
  Q(w).note().GetWindowText(note);
  EXPECT_EQ(std::string(note), "");
  EXPECT_TRUE(w.GetQueueCounts(&sending, &failed));
  EXPECT_TRUE(boxes_->Calls().empty());
}

// Which commands a menu offers: none without a selection, none without the
// right to edit customer data.
TEST_F(SmsQueueTest, MenuCommandsAreGreyedWithoutSelectionOrRight) {
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 1, "2024-05-01 11:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  struct Case {
    bool failedList;
    bool onRow;  // the click selects the row; below the rows nothing is selected
    DWORD rights;
    std::vector<bool> grayed;
  } cases[] = {
      {false, true, kRightEditCustomers, {false}},
      {false, false, kRightEditCustomers, {true}},
      {false, true, kRightLoggedIn | kRightEditCards | kRightExportCustomers, {true}},
      {true, true, kRightEditCustomers, {false, false}},
      {true, false, kRightEditCustomers, {true, true}},
      {true, true, kRightLoggedIn, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failedList ? "failed" : "sending") + (c.onRow ? " on a row" : " below the rows") +
                 " rights " + std::to_string(c.rights));
    g_dwRights = c.rights;
    w.ShowTab(c.failedList ? dlg_ShortMsgDengDai::kTabFailed : dlg_ShortMsgDengDai::kTabSending);
    CListCtrl& list = c.failedList ? Q(w).listFailed() : Q(w).listSending();
    RightClick(list, c.onRow ? 0 : -1, nullptr);
    EXPECT_EQ(w.seen.sessions, 1);
    EXPECT_EQ(w.seen.GrayedInOrder(), c.grayed);
    ASSERT_FALSE(w.seen.items.empty());
    EXPECT_EQ(w.seen.items[0].first, c.failedList ? UINT{ID_SMSQUEUE_RESEND} : UINT{ID_SMSQUEUE_CANCEL});
    EXPECT_EQ(list.GetSelectedCount(), c.onRow ? 1u : 0u);
  }
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(TableRows().size(), 2u);
}

TEST_F(SmsQueueTest, CancelDeletesExactlyTheSelectedRowsAfterConfirmation) {
  for (const char* n : {"1", "2", "3", "4"}) AddRow("张", n, "A", 0, "2024-05-01 10:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  // From the top the list holds IDs 4, 3, 2, 1; three of them are chosen.
  Select(Q(w).listSending(), {0, 1, 3});
  boxes_->QueueAnswer(IDCANCEL);
  RightClick(Q(w).listSending(), 1, Pick(u'q'));
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "是否确定取消发送选定的短信?");
  EXPECT_EQ(boxes_->Calls()[0].caption, "确认操作");
  EXPECT_EQ(boxes_->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 4);
  EXPECT_EQ(TableRows().size(), 4u);

  RightClick(Q(w).listSending(), 1, Pick(u'q'));
  EXPECT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(ListRows(Q(w).listSending()), (Rows{"2|张||2|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(TableRows(), (Rows{"2 2 0 2024-05-01 10:00:00"}));
  EXPECT_TRUE(Shown(Q(w).listSending()));
}

TEST_F(SmsQueueTest, DeleteInTheFailedListAsksAndDeletesTheSelectedRows) {
  AddRow("张", "1", "A", 1, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 1, "2024-05-01 11:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  boxes_->QueueAnswer(IDCANCEL);
  RightClick(Q(w).listFailed(), 1, Pick(u'd'));
  EXPECT_EQ(TableRows().size(), 2u);
  RightClick(Q(w).listFailed(), 1, Pick(u'd'));
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[1].text, "是否确定删除?");
  EXPECT_EQ(boxes_->Calls()[1].caption, "确认操作");
  EXPECT_EQ(ListRows(Q(w).listFailed()), (Rows{"2|李||2|B|2024-05-01 11:00:00"}));
  EXPECT_EQ(TableRows(), (Rows{"2 2 1 2024-05-01 11:00:00"}));
  EXPECT_TRUE(Shown(Q(w).listFailed()));
  EXPECT_FALSE(Shown(Q(w).listSending()));
}

TEST_F(SmsQueueTest, ResendMovesTheRowsToTheTopOfTheSendingListWithANewTime) {
  AddRow("张", "1", "A", 0, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 1, "2024-05-01 11:00:00");
  AddRow("王", "3", "C", 1, "2024-05-01 12:00:00");
  AddRow("赵", "4", "D", 1, "2024-05-01 13:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  // An hour later on the wall clock; the tick count (and so the send
  // cycle's timer) stands still.
  platform::FakeClock::Set(SYSTEMTIME{2024, 5, 1, 6, 10, 30, 0, 0});
  // From the top the failed list holds IDs 4, 3, 2; 4 and 2 are chosen.
  Select(Q(w).listFailed(), {0, 2});
  boxes_->QueueAnswer(IDCANCEL);
  RightClick(Q(w).listFailed(), 0, Pick(u'r'));
  EXPECT_EQ(Q(w).listFailed().GetItemCount(), 3);
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 1);

  RightClick(Q(w).listFailed(), 0, Pick(u'r'));
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[1].text, "是否确定重发选中短信?");
  EXPECT_EQ(boxes_->Calls()[1].caption, "确认操作");
  EXPECT_EQ(boxes_->Calls()[1].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(ListRows(Q(w).listFailed()), (Rows{"3|王||3|C|2024-05-01 12:00:00"}));
  EXPECT_EQ(ListRows(Q(w).listSending()), (Rows{"2|李||2|B|2024-05-06 10:30:00", "4|赵||4|D|2024-05-06 10:30:00",
                                            "1|张||1|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(TableRows(), (Rows{"1 1 0 2024-05-01 10:00:00", "2 2 0 2024-05-06 10:30:00",
                               "3 3 1 2024-05-01 12:00:00", "4 4 0 2024-05-06 10:30:00"}));
}

// An unconfirmed row may have been delivered already: a resend that takes
// one asks so, as Yes/No with No as the default; a resend of failed rows
// only asks the usual question.
TEST_F(SmsQueueTest, ResendingAnUnconfirmedRowWarnsOfADeliveryAndDefaultsToNo) {
  AddRow("张", "1", "A", 1, "2024-05-01 10:00:00");
  AddRow("李", "2", "B", 3, "2024-05-01 11:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  // From the top: the unconfirmed row 2, then the failed row 1.
  ASSERT_EQ(Q(w).listFailed().GetItemText(0, 0), "2");
  const std::string warning = "选中的短信中有未确认的短信，网关可能已经发出，重发后对方可能收到两次。\n是否确定重发选中短信?";
  struct Case {
    std::vector<int> rows;
    int answer;
    bool warned;
    int failedLeft;
  };
  const Case cases[] = {
      {{0, 1}, IDNO, true, 2},   // the unconfirmed one among the chosen
      {{0}, IDOK, true, 2},      // a box closed without a choice sends nothing
      {{1}, IDCANCEL, false, 2}, // failed only: the usual question
      {{0}, IDYES, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    boxes_->Clear();
    Select(Q(w).listFailed(), c.rows);
    boxes_->QueueAnswer(c.answer);
    RightClick(Q(w).listFailed(), c.rows[0], Pick(u'r'));
    ASSERT_EQ(boxes_->Calls().size(), 1u);
    const auto& call = boxes_->Calls()[0];
    EXPECT_EQ(call.caption, "确认操作");
    if (c.warned) {
      EXPECT_EQ(call.text, warning);
      EXPECT_EQ(call.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
      EXPECT_EQ(call.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    } else {
      EXPECT_EQ(call.text, "是否确定重发选中短信?");
      EXPECT_EQ(call.type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    }
    EXPECT_EQ(Q(w).listFailed().GetItemCount(), c.failedLeft);
  }
  EXPECT_EQ(ListRows(Q(w).listSending()), (Rows{"2|李||2|B|2024-05-06 09:30:00"}));
  EXPECT_EQ(TableRows(), (Rows{"1 1 1 2024-05-01 10:00:00", "2 2 0 2024-05-06 09:30:00"}));
}

// Esc and the close box hide the window and keep it; the reminder page
// shows it again on the tab it chooses; a click on a tab shows that tab's
// list.
TEST_F(SmsQueueTest, HidingKeepsTheWindowAndTheTabsChooseTheList) {
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  struct Close {
    UINT message;
    WPARAM wp;
  } closes[] = {{WM_COMMAND, IDCANCEL}, {WM_CLOSE, 0}};
  for (const Close& c : closes) {
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Shown(w));
    w.SendMessage(c.message, c.wp, 0);
    Pump();
    EXPECT_FALSE(Shown(w));
    EXPECT_TRUE(::IsWindow(w.m_hWnd));
  }
  w.SendMessage(WM_COMMAND, IDOK, 0);  // Enter does nothing
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  w.ShowWindow(SW_SHOW);
  EXPECT_TRUE(Q(w).listFailed().IsWindowVisible());
  EXPECT_FALSE(Q(w).listSending().IsWindowVisible());
  EXPECT_EQ(Q(w).tabs().GetCurSel(), 1);

  CRect tab;
  ASSERT_TRUE(Q(w).tabs().GetItemRect(0, &tab));
  Q(w).tabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Q(w).tabs().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Pump();
  EXPECT_EQ(Q(w).tabs().GetCurSel(), 0);
  EXPECT_TRUE(Q(w).listSending().IsWindowVisible());
  EXPECT_FALSE(Q(w).listFailed().IsWindowVisible());
}

TEST_F(SmsQueueTest, DestructionClosesItsConnection) {
  CreateQueueWindow();
  window_.reset();
  // Compaction needs every connection to the file closed.
  g_pDb->Close();
  CString why;
  EXPECT_EQ(CompactDatabase(DbFile().c_str(), kDbPassword, &why), 1) << why.GetString();
}

// ---- the decoration, on the composed screen ----

class SmsQueueScreenTest : public SmsQueueTest {
 protected:
  void TearDown() override {
    if (!shotFile_.empty()) std::remove(shotFile_.c_str());
    SmsQueueTest::TearDown();
  }
  // Shows the window at (60, 40), composes the screen and reads it back.
  void TakeScreenshot(const char* inspectionName) {
    window_->SetWindowPos(nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window_->ShowWindow(SW_SHOW);
    window_->UpdateWindow();
    Pump();
    CaptureScreen(inspectionName);
  }
  // Composes the screen as it stands and reads it back.
  void CaptureScreen(const char* inspectionName) {
    shotFile_ = dir_.File("shot.png");
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    ASSERT_TRUE(platform::SaveSurfacePng(*platform::ScreenSurface(), shotFile_.c_str()));
    if (inspectionName) {
      EXPECT_TRUE(platform::SaveScreenForInspection(inspectionName));
    }
    HBITMAP bitmap = platform::LoadPngBitmap(shotFile_.c_str());
    ASSERT_NE(bitmap, nullptr);
    bitmap_.DeleteObject();
    bitmap_.Attach(bitmap);
    shot_ = platform::SurfaceOfBitmap(bitmap);
    ASSERT_TRUE(shot_);
  }
  // A pixel of the screenshot in the window's client coordinates.
  COLORREF At(int x, int y) const {
    CPoint p(x, y);
    window_->ClientToScreen(&p);
    return shot_->ToColor(shot_->Get(p.x, p.y)) & 0xFFFFFF;
  }
  // Pixels of a client rectangle that pass `test`.
  template <class Test>
  int Count(const CRect& r, Test test) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += test(At(x, y));
    return n;
  }
  // The program's rose.
  int RosePixels(const CRect& r) const {
    return Count(r, [](COLORREF c) { return GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 30; });
  }
  int ColourPixels(const CRect& r, COLORREF colour) const {
    return Count(r, [colour](COLORREF c) { return c == (colour & 0xFFFFFF); });
  }
  // Dark text.
  int InkPixels(const CRect& r) const {
    return Count(r, [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; });
  }
  // A row of a list, in the window's client coordinates, without the
  // hidden ID column.
  // The part of a row the list shows (a row wider than the list scrolls).
  CRect RowRect(CListCtrl& list, int row) const {
    CRect r, client;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    list.GetClientRect(&client);
    r.IntersectRect(&r, &client);
    list.ClientToScreen(&r);
    window_->ScreenToClient(&r);
    return r;
  }
  // The colour most pixels of a client rectangle have.
  COLORREF MostPixels(const CRect& r) const {
    std::map<COLORREF, int> seen;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++seen[At(x, y)];
    auto most = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == seen.end() ? CLR_INVALID : most->first;
  }
  CRect DecorationRect() const {
    CRect client;
    window_->GetClientRect(&client);
    return CRect(client.right - 44, client.bottom - 14, client.right - 20, client.bottom - 1);
  }

  std::string shotFile_;
  CBitmap bitmap_;
  std::shared_ptr<platform::Surface> shot_;
};

// The window with rows in both tabs: each tab's list shows above the tab
// control with its rows, and the decoration sits in the bottom-right corner.
TEST_F(SmsQueueScreenTest, BothTabsShowTheirRowsAndTheDecorationSitsBottomRight) {
  AddRow("张三", "13800138000", "张三先生您好,您的照片已到,请来店取件", 0, "2024-05-01 10:00:00");
  AddRow("李四", "13900139000", "李四先生您好,祝新婚快乐", 0, "2024-05-01 11:00:00");
  AddRow("王五", "13700137000", "王五先生您好,您的照片已到", 1, "2024-05-01 12:00:00");
  CreateQueueWindow();
  ScriptedQueueWindow& w = *window_;
  w.EnqueueMessage("", "赵六", "13600136000", "$K您好,请明天来看样");
  Select(Q(w).listSending(), {1});
  TakeScreenshot("sms_queue_window.png");
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  CRect selected = RowRect(Q(w).listSending(), 1);
  EXPECT_GT(ColourPixels(selected, highlight), selected.Width() * selected.Height() / 2);
  EXPECT_GT(InkPixels(RowRect(Q(w).listSending(), 0)), 50);
  EXPECT_GT(InkPixels(RowRect(Q(w).listSending(), 2)), 50);
  CRect below = RowRect(Q(w).listSending(), 2);
  below.OffsetRect(0, 3 * below.Height());
  EXPECT_EQ(ColourPixels(below, window), below.Width() * below.Height());

  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  TakeScreenshot("sms_queue_window_failed.png");
  EXPECT_GT(InkPixels(RowRect(Q(w).listFailed(), 0)), 50);
  CRect second = RowRect(Q(w).listFailed(), 0);
  second.OffsetRect(0, second.Height());
  EXPECT_EQ(ColourPixels(second, window), second.Width() * second.Height());
  EXPECT_EQ(ColourPixels(selected, highlight), 0);  // the sending list is gone

  const CRect deco = DecorationRect();
  EXPECT_GT(RosePixels(deco), 20);
  // Only there: the strip beside it and the rows above are without it.
  EXPECT_EQ(RosePixels(CRect(deco.left - 30, deco.top, deco.left - 6, deco.bottom)), 0);
  // The picture's cell, not its first one: the cell's flap is rose at the
  // top centre, the border at the left end.
  EXPECT_GT(RosePixels(CRect(deco.left + 8, deco.top + 2, deco.left + 16, deco.top + 6)), 4);
}

// The window, its question boxes shown on the screen: once one is up (its
// loop idle), `whileAsked` runs with the box.
class AskingQueueWindow : public ScriptedQueueWindow {
 public:
  std::function<void(HWND box)> whileAsked;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && whileAsked)
      std::exchange(whileAsked, nullptr)(reinterpret_cast<HWND>(lParam));
    return ScriptedQueueWindow::WindowProc(message, wParam, lParam);
  }
};

// While the question of a cancel is open, with the focus in its box, the
// rows it asks about stay visibly selected: their fill contrasts with the
// list's background 3:1 or more (the list view's look of a selection
// without the focus, the face colour, hardly does); the row not chosen
// keeps the background, and the box answered 取消 cancels nothing.
TEST_F(SmsQueueScreenTest, TheRowsAQuestionAsksAboutStayVisiblySelectedUnderIt) {
  for (const char* n : {"13800000001", "13800000002", "13800000003", "13800000004"})
    AddRow("张三", n, "张三先生您好,您的照片已到,请来店取件", 0, "2024-05-01 10:00:00");
  auto asking = std::make_unique<AskingQueueWindow>();
  AskingQueueWindow& w = *asking;
  window_ = std::move(asking);
  ASSERT_TRUE(w.Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
  UntilListsHoldTheirFirstPage(w);
  TakeScreenshot(nullptr);
  Select(Q(w).listSending(), {0, 2});
  boxes_.reset();  // the question shows on the screen
  CRect box;
  w.whileAsked = [&](HWND shown) {
    CaptureScreen("sms_queue_question_selection.png");
    ::GetWindowRect(shown, &box);
    ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
  };
  RightClick(Q(w).listSending(), 0, Pick(u'q'));
  ASSERT_FALSE(box.IsRectEmpty()) << "no question showed";
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 4);
  w.ScreenToClient(&box);
  const COLORREF background = MostPixels(RowRect(Q(w).listSending(), 1));
  EXPECT_EQ(background, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    // The part of the row left of the box, which shows on the list's middle.
    CRect shown = RowRect(Q(w).listSending(), row);
    shown.right = std::min(shown.right, box.left);
    ASSERT_GT(shown.Width(), 100);
    EXPECT_GE(platform::ContrastRatio(MostPixels(shown), background), 3.0);
  }
}

// On 失败队列 the columns fit the list, so that a row's reason, in the last
// column, shows without scrolling and its mobile number whole: with a few
// rows and with more than the list shows (a vertical scroll bar), and the
// text keeps most of its room.
TEST_F(SmsQueueScreenTest, TheFailedListsColumnsFitSoThatEachRowsStateShows) {
  for (int rows : {1, 40}) {
    SCOPED_TRACE(rows);
    Run("delete from 短信发送队列");
    for (int i = 0; i < rows; ++i)
      AddRow("张三", "13800138000", "张三先生您好,您的照片已到,请来店取件", 3, "2024-05-01 10:00:00");
    CreateQueueWindow();
    ScriptedQueueWindow& w = *window_;
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    TakeScreenshot(rows == 1 ? "sms_queue_failed_state.png" : nullptr);
    CListCtrl& list = Q(w).listFailed();
    CRect client;
    list.GetClientRect(&client);
    int right = 0;
    for (int c = 0; c <= sms_queue::kFailedColState; ++c) right += list.GetColumnWidth(c);
    EXPECT_LE(right, client.Width());
    EXPECT_EQ(list.GetStyle() & WS_HSCROLL, 0u) << "a horizontal scroll bar";
    EXPECT_EQ((list.GetStyle() & WS_VSCROLL) != 0, rows > 1);
    EXPECT_GE(list.GetColumnWidth(sms_queue::kQueueColContent), 150);
    EXPECT_GE(list.GetColumnWidth(sms_queue::kQueueColNumber),
              list.GetStringWidth("13800138000") + sms_queue::kCellTextMargin);
    // The state's text is drawn in its cell, inside the list.
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(0, sms_queue::kFailedColState, LVIR_LABEL, cell));
    EXPECT_LE(cell.right, client.right);
    list.ClientToScreen(&cell);
    w.ScreenToClient(&cell);
    EXPECT_GT(InkPixels(cell), 20);
    window_.reset();
  }
}

TEST_F(SmsQueueScreenTest, NothingIsDrawnWithoutThePicture) {
  std::filesystem::remove(dir_.File("skins/msg.png"));
  CreateQueueWindow();
  EXPECT_EQ(Q(*window_).picture(), nullptr);
  TakeScreenshot(nullptr);
  const CRect deco = DecorationRect();
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
  int other = 0;
  for (int y = deco.top; y < deco.bottom; ++y)
    for (int x = deco.left; x < deco.right; ++x) other += At(x, y) != face;
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace smsqueue_test
