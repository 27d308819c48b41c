// SMS sending on the real main panel: its queue window sends the queued
// rows to the gateway stub in batches of one text, the balance shows on the
// panel's label, a failed batch goes to the failed tab, and after a restart
// nothing is sent a second time.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/startup_data.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "platform/inet/wininet.h"

namespace paneltest {
namespace {

using inetstub::Answer;

class SmsSendingPanelTest : public MainPanelTest {
 protected:
  void SetUp() override {
    MainPanelTest::SetUp();
    interval_ = g_nSmsInterval;
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = gateway_.Port();
    g_nSmsInterval = 10;
    gateway_.SetAccount("qzj", "qzj", 57);
    g_pSmsGateway = new CSmsHttpClient;
    DWORD never = INFINITE;
    InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &never, sizeof never);
  }
  void TearDown() override {
    gateway_.Http().Release(true);
    MainPanelTest::TearDown();
    DWORD usual = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
    InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &usual, sizeof usual);
    g_nSmsInterval = interval_;
  }

  static void AddRow(int id, const char* number, const char* content) {
    Sql("insert into 短信发送队列 (ID,先生,小姐,号码,内容,时间,已失败) values (" + std::to_string(id) +
        ",'','','" + number + "','" + content + "',#2026-05-01 10:00:00#,0)");
  }
  dlg_ShortMsgDengDai& Queue() { return *panel_->m_pQueueWindow; }

  // Lets the worker carry out every queued mission, the fake clock moving
  // on a little whenever the worker made no progress for a moment (at most
  // 20 s of real time).
  bool Settle() {
    auto& missions = Queue().m_missions;
    return WakeWorkerUntil([&] { return missions.ReadIndex() == missions.WriteIndex(); });
  }
  template <class Done>
  bool WakeWorkerUntil(Done done) {
    using Clock = std::chrono::steady_clock;
    auto limit = Clock::now() + std::chrono::seconds(20);
    auto nudged = Clock::now();
    while (!done()) {
      if (Clock::now() > limit) return false;
      if (Clock::now() - nudged > std::chrono::milliseconds(2)) {
        platform::FakeClock::Advance(50);
        nudged = Clock::now();
      }
      std::this_thread::yield();
    }
    return true;
  }
  void Tick() {
    platform::FakeClock::Advance(static_cast<uint64_t>(g_nSmsInterval) * 1000);
    Pump();
  }
  std::string Label() {
    CString text;
    panel_->m_balance.GetWindowText(text);
    return text.GetString();
  }
  std::string State(int id) {
    return Value("select 已失败 from 短信发送队列 where ID=" + std::to_string(id), "已失败");
  }

  SmsGatewayStub gateway_;
  int interval_ = 0;
};

TEST_F(SmsSendingPanelTest, SendsInBatchesShowsTheBalanceAndSendsNothingTwice) {
  AddRow(1, "13900000001", "A");
  AddRow(2, "13900000002", "B");
  AddRow(3, "13900000003", "A");
  OpenFrame();
  ASSERT_NE(panel_->m_pQueueWindow, nullptr);
  ASSERT_TRUE(Settle());

  ASSERT_TRUE(WakeWorkerUntil([this] {
    Pump();
    return Label() == "剩余短信:57";
  })) << Label();

  // Batch A (3 and 1) goes; its answer is handled as soon as it comes: its
  // rows go and the new balance is asked at once.
  Tick();
  ASSERT_TRUE(WakeWorkerUntil([this] {
    Pump();
    return State(1) == "<no row>" && Label() == "剩余短信:55";
  })) << Label();
  EXPECT_EQ(State(3), "<no row>");
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].mobiles, (std::vector<std::string>{"13900000003", "13900000001"}));

  // The next tick's batch B goes, and fails.
  gateway_.Http().Script(Answer::Text("-2"));
  Tick();
  ASSERT_TRUE(WakeWorkerUntil([this] {
    Pump();
    return State(2) == "5";  // failed, refused for want of balance
  })) << State(2);
  EXPECT_EQ(Label(), "剩余短信:55");
  // The failed list as its tab shows it (it is filled when first chosen).
  Queue().ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  ASSERT_EQ(Q(Queue()).listFailed().GetItemCount(), 1);
  EXPECT_EQ(std::string(Q(Queue()).listFailed().GetItemText(0, 0)), "2");
  TCITEMA item{};
  char buffer[32] = {};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  Q(Queue()).tabs().GetItem(Q(Queue()).tabs().GetCurSel(), &item);
  EXPECT_STREQ(buffer, "失败队列");

  // A row queued now is in flight when the program ends.
  AddRow(4, "13900000004", "C");
  Answer held = Answer::Text("ok");
  held.hold = true;
  gateway_.Http().Script(held);
  Queue().EnqueueMessage("", "", "13900000005", "D");
  Tick();
  ASSERT_TRUE(WakeWorkerUntil([this] { return gateway_.Http().Held() == 1; }));
  std::thread release([this] { gateway_.Http().Release(true); });
  CloseFrame();
  release.join();
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=2", "n"), "0");

  // The next run: start-up makes the gateway object again (the panel
  // deleted it).
  ASSERT_EQ(g_pSmsGateway, nullptr);
  g_pSmsGateway = new CSmsHttpClient;
  size_t requests = gateway_.Http().RequestCount();
  OpenFrame();
  ASSERT_TRUE(Settle());
  Tick();
  ASSERT_TRUE(Settle());
  Tick();
  ASSERT_TRUE(Settle());
  // Only row 4 (never loaded before the end) goes, besides the balance.
  std::vector<std::string> mobiles;
  for (size_t i = requests; i < gateway_.Http().RequestCount(); ++i) {
    if (gateway_.Http().RequestAt(i).path == kSmsSendPath)
      mobiles.push_back(SmsGatewayStub::ParseForm(gateway_.Http().RequestAt(i).body)["mobile"]);
  }
  EXPECT_EQ(mobiles, std::vector<std::string>{"13900000004"});
  EXPECT_EQ(State(4), "<no row>");
}

}  // namespace
}  // namespace paneltest
