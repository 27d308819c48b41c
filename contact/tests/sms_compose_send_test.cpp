// Sending from the compose page: the composer's verdict, one queue row per
// recipient in list order, all of them or none in one transaction, what
// stays when the queue takes nothing, the queue window's own work held
// while the rows are stored; and the pages' hand-off of selected records.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/global_db_fixture.h"
#include "contact/sms_compose_page.h"
#include "contact/sms_queue_text.h"
#include "contact/tests/sms_queue_fixture.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/tests/page_test_support.h"
#include "platform/kernel/clock.h"

namespace {

using smsqueue_test::SmsQueueTest;

// The page with the composer answered and the queue window given.
class SendingPage : public dlg_msgsend {
 public:
  INT_PTR composerResult = IDOK;
  CString composed;
  dlg_ShortMsgDengDai* queue = nullptr;
  int refreshes = 0;
  int composerRuns = 0;

  INT_PTR RunComposer(CString* text) override {
    ++composerRuns;
    if (composerResult == IDOK) *text = composed;
    return composerResult;
  }
  dlg_ShortMsgDengDai* QueueWindow() override { return queue; }
  void RefreshReminders() override { ++refreshes; }
};

class ComposeSendTest : public SmsQueueTest {
 protected:
  void SetUp() override {
    SmsQueueTest::SetUp();
    CreateQueueWindow();
    page_.queue = window_.get();
    ASSERT_TRUE(page_.Create(dlg_msgsend::IDD, &ownerWnd_));
    CString h1 = "13800000001", w1 = "13900000002", h2 = "13700000003", w2;
    page_.AddRecipients("张三", "李四", h1, w1, "都接收");
    page_.AddRecipients("王五", "", h2, w2, "先生电话");
    boxes_->Clear();
  }
  void TearDown() override {
    page_.DestroyWindow();
    SmsQueueTest::TearDown();
  }
  void Send() { page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
  std::vector<std::string> QueuedTexts() {
    std::vector<std::string> rows;
    g_pDb->Query("select * from 短信发送队列 order by ID");
    for (int n = g_pDb->GetRecordCount(); n > 0; --n) {
      CString number, content;
      g_pDb->GetFieldString("号码", &number);
      g_pDb->GetFieldString("内容", &content);
      rows.push_back(std::string(number.GetString()) + " " + content.GetString());
      g_pDb->MoveNext();
    }
    return rows;
  }

  SendingPage page_;
};

TEST_F(ComposeSendTest, CancellingTheComposerKeepsEveryRow) {
  page_.composerResult = IDCANCEL;
  Send();
  EXPECT_EQ(page_.composerRuns, 1);
  EXPECT_EQ(page_.m_list.GetItemCount(), 3);
  EXPECT_TRUE(page_.IsWindowVisible());
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_TRUE(QueuedTexts().empty());
}

TEST_F(ComposeSendTest, OkQueuesOneRowPerRecipientFromTheTopThenHides) {
  page_.composed = "$K您好";
  Send();
  EXPECT_EQ(page_.m_list.GetItemCount(), 0);
  EXPECT_FALSE(page_.IsWindowVisible());
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。");
  EXPECT_EQ(page_.refreshes, 1);
  const std::vector<std::string> queued = QueuedTexts();
  ASSERT_EQ(queued.size(), 3u);
  // The list's top row first: 王五, then the wife's row, then the husband's,
  // each with its own greeting.
  auto row = [](const char* number, const char* husband, const char* wife) {
    return std::string(number) + " " + FillSmsGreeting("$K您好", SmsGreeting(husband, wife)).GetString();
  };
  EXPECT_EQ(queued[0], row("13700000003", "王五", ""));
  EXPECT_EQ(queued[1], row("13900000002", "", "李四"));
  EXPECT_EQ(queued[2], row("13800000001", "张三", ""));
}

TEST_F(ComposeSendTest, AnEmptyListStillConfirms) {
  page_.m_list.DeleteAllItems();
  page_.composed = "你好";
  Send();
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。");
  EXPECT_FALSE(page_.IsWindowVisible());
}

TEST_F(ComposeSendTest, WithoutAQueueConnectionTheRowsStayAndTheFailureShows) {
  CDbManager* own = window_->ExchangeDatabase(nullptr);
  page_.composed = "你好";
  Send();
  window_->ExchangeDatabase(own);
  EXPECT_EQ(page_.m_list.GetItemCount(), 3);
  EXPECT_TRUE(page_.IsWindowVisible());
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "数据库正忙，短信提交失败!没有一条短信进入发送队列。\n另一程序正在使用数据库，请稍后再试。");
  EXPECT_TRUE(QueuedTexts().empty());
}

// A name longer than the table's 50 characters: the table refuses its row.
CString TooLongName() { return CString(std::string(60, 'x').c_str()); }

// Numbers 13500000000 + i.
CString BulkNumber(int i) {
  CString number;
  number.Format("135%08d", i);
  return number;
}

TEST_F(ComposeSendTest, ARowTheTableRefusesQueuesNoneAndEveryRowStays) {
  // The refused row at the bottom, so that the rows above it come first.
  page_.ShowWindow(SW_HIDE);
  CString refused = "13100000009", none;
  page_.AddRecipients(TooLongName(), "", refused, none, "先生电话");
  for (int i = 0; i < 5; ++i) {
    CString number = BulkNumber(i);
    page_.AddRecipients("王五", "", number, none, "先生电话");
  }
  ASSERT_EQ(page_.m_list.GetItemCount(), 6);
  page_.composed = "你好";
  Send();
  EXPECT_TRUE(QueuedTexts().empty());
  EXPECT_EQ(page_.m_list.GetItemCount(), 6);
  EXPECT_TRUE(page_.IsWindowVisible());
  EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "短信提交失败!没有一条短信进入发送队列。");
  EXPECT_EQ(page_.refreshes, 1);
  // Sent again once the row is gone: all go.
  page_.m_list.DeleteItem(page_.m_list.GetItemCount() - 1);
  Send();
  EXPECT_EQ(QueuedTexts().size(), 5u);
  EXPECT_EQ(page_.m_list.GetItemCount(), 0);
}

TEST_F(ComposeSendTest, HundredsOfRecipientsAreOneTransactionAndGoOnTopOfTheSendingList) {
  page_.ShowWindow(SW_HIDE);
  constexpr int kRecipients = 300;
  CString none;
  for (int i = 0; i < kRecipients; ++i) {
    CString number = BulkNumber(i);
    page_.AddRecipients("王五", "", number, none, "先生电话");
  }
  // The first number added is at the bottom of the page.
  page_.composed = "$K您好";
  int begins = 0, statements = 0;
  {
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      ++statements;
      begins += statement.rfind("BEGIN", 0) == 0;
      return true;
    });
    Send();
  }
  EXPECT_EQ(begins, 1);
  // The rows are written through one row set: not a statement per row.
  EXPECT_LT(statements, 10);
  EXPECT_EQ(QueuedTexts().size(), static_cast<size_t>(kRecipients));
  EXPECT_EQ(page_.m_list.GetItemCount(), 0);
  // Queued from the page's top: the page's bottom row, queued last, is the
  // sending list's top one, with the time the table gave it.
  const std::vector<std::string> listed = ListRows(Q(*window_).listSending());
  ASSERT_EQ(listed.size(), static_cast<size_t>(kRecipients));
  const std::string greeting = FillSmsGreeting("$K您好", SmsGreeting("王五", "")).GetString();
  EXPECT_NE(listed.front().find("|王五||" + std::string(BulkNumber(0)) + "|" + greeting + "|" + smsqueue_test::kStartText),
            std::string::npos)
      << listed.front();
  EXPECT_NE(listed.back().find("|" + std::string(BulkNumber(kRecipients - 1)) + "|"), std::string::npos);
}

TEST_F(ComposeSendTest, WhileTheRowsAreStoredTheWindowsOwnWorkWaitsAndASecondSendIsRefused) {
  page_.ShowWindow(SW_HIDE);
  CString none, refused = "13100000009";
  // A long store: the progress steps let messages through. The last row
  // is refused, so that the store is undone after they came.
  page_.AddRecipients(TooLongName(), "", refused, none, "先生电话");
  for (int i = 0; i < 100; ++i) {
    CString number = BulkNumber(i);
    page_.AddRecipients("王五", "", number, none, "先生电话");
  }
  // A send tick and a second 发送 wait in the queue.
  window_->PostMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
  page_.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  page_.composed = "你好";
  {
    // The store's first statement: the time moves past the progress's
    // moment, so that its next step pumps.
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      if (statement.find("select top 1") == 0) platform::FakeClock::Advance(1000);
      return true;
    });
    Send();
  }
  EXPECT_FALSE(window_->IsStoringMessages());
  EXPECT_TRUE(page_.IsWindowEnabled());
  EXPECT_TRUE(window_->IsWindowEnabled());
  EXPECT_EQ(page_.composerRuns, 1);
  // No batch of the rows that were undone went to the worker.
  EXPECT_TRUE(Q(*window_).sendsOut().empty());
  EXPECT_EQ(Q(*window_).batch().stage, SmsQueueWindowTestView::Stage::None);
  // The store's own outcome is told; the second 发送, refused while the
  // store ran, says so once the send has ended: no box stood the store
  // still.
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "短信提交失败!没有一条短信进入发送队列。");
  // The held tick runs afterwards, and finds nothing to send.
  Pump();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[1].text, "正在提交短信到发送队列，请等它完成后再试。");
  EXPECT_TRUE(Q(*window_).sendsOut().empty());
  EXPECT_TRUE(QueuedTexts().empty());
  EXPECT_EQ(page_.m_list.GetItemCount(), 101);
}

// A compaction of the database while a send's rows are stored (the
// progress lets messages through), a job given to the queue's writer just
// before, as a tick's look at the file is: the compaction closes the
// window's connection and the writer's, and gives the window its
// connection back, opened again; the store is undone whole and says so,
// and the send may be made again.
dlg_ShortMsgDengDai* g_compacted = nullptr;
std::shared_ptr<std::atomic<bool>> g_writerRan;
bool g_compactionReturned = false;

void CALLBACK CompactWhileStoring(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  dlg_ShortMsgDengDai& w = *g_compacted;
  if (!w.IsStoringMessages()) return;
  auto ran = g_writerRan = std::make_shared<std::atomic<bool>>(false);
  Q(w).Submit(
      [ran](CDbManager* db) {
        long long version = 0;
        db->OthersVersion(&version);
        *ran = true;
      },
      {});
  // As CompactProgramDatabase does.
  CDbManager* own = w.ExchangeDatabase(nullptr);
  own->Close();
  own->Reopen();
  w.ExchangeDatabase(own);
  g_compactionReturned = true;
}

TEST_F(ComposeSendTest, ACompactionWhileTheRowsAreStoredGoesThroughAndTheStoreIsUndoneWhole) {
  page_.ShowWindow(SW_HIDE);
  CString none;
  for (int i = 0; i < 200; ++i) {
    CString number = BulkNumber(i);
    page_.AddRecipients("王五", "", number, none, "先生电话");
  }
  g_compacted = window_.get();
  g_compactionReturned = false;
  page_.composed = "你好";
  {
    // The store's first statement: the compaction is due at the
    // progress's first pump.
    bool set = false;
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      if (!set && statement.find("select top 1") == 0) {
        set = true;
        ::SetTimer(nullptr, 0, 10, &CompactWhileStoring);
        platform::FakeClock::Advance(1000);
      }
      return true;
    });
    Send();
  }
  ASSERT_TRUE(g_compactionReturned) << "the compaction came while the rows were stored";
  EXPECT_FALSE(window_->IsStoringMessages());
  EXPECT_TRUE(QueuedTexts().empty()) << "nothing of the store stayed";
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("短信提交失败!没有一条短信进入发送队列。"), std::string::npos)
      << boxes_->Calls()[0].text;
  EXPECT_EQ(page_.m_list.GetItemCount(), 200) << "every recipient stays";
  Pump();
  EXPECT_TRUE(*g_writerRan);
  // The connection given back stores the next send.
  boxes_->Clear();
  Send();
  EXPECT_EQ(QueuedTexts().size(), 200u);
}

}  // namespace
