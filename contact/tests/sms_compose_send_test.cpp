// Sending from the compose page: the composer's verdict, one queue row per
// recipient in list order, and what stays when the queue takes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contact/sms_compose_page.h"
#include "contact/sms_queue_text.h"
#include "contact/tests/sms_queue_fixture.h"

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
  EXPECT_EQ(boxes_->Calls()[0].text, "读取短信发送队列失败!短信模块将无法正常工作");
  EXPECT_TRUE(QueuedTexts().empty());
}

}  // namespace
