// A greeting to the couples a new search lists, chosen as the desk chooses
// them, round after round: on the customer page's 资料查询 pane she lists
// 最近客户 and clicks a row far down it, then searches a month of shooting
// dates (the clicked couple among them). The search's rows show from their
// first, nothing chosen; a click on the first row in view and Shift+End
// choose every couple listed; 添加到短信发送队列 and 发送全部 send the text to
// both numbers of each, once.
#include <map>
#include <string>
#include <vector>

#include "app/list_loaders.h"
#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/bulk_couples.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

// One month of couples: more than the list shows at once, so that a list
// opened scrolled down shows its last rows only.
const CoupleMonth kMonth{2026, 6, 60};
const CoupleNames kNames{"K", "周", "吴", "136", "137", 30000000};
constexpr int kRounds = 5;

int Chosen(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); }
int TopRow(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }

// How many numbers got `text`, and whether each got it once.
struct Reach {
  size_t numbers = 0;
  bool eachOnce = true;
};
Reach ReachOf(SmsGatewayStub& gateway, const std::string& text) {
  std::map<std::string, int> seen;
  for (const SmsGatewayStub::Sent& s : gateway.SentMessages())
    if (s.content == text)
      for (const std::string& mobile : s.mobiles) ++seen[mobile];
  Reach r;
  r.numbers = seen.size();
  for (const auto& [number, times] : seen) r.eachOnce &= times == 1;
  return r;
}

TEST(EndToEnd, ANewSearchAfterAChoiceSendsToEveryCoupleItLists) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 100000);

  ProgramFolder folder;
  ASSERT_TRUE(SeedCouples(folder, {kMonth}, kNames));
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 1);
    HWND pane = ::GetParent(Item(page, IDC_LISTFIND_BY_SHOOT_DATE));
    checks.push_back({"the search offers the husband's name", ChooseInCombo(Item(pane, IDC_LISTFIND_FIELD), "先生姓名")});
    TypeInto(Item(pane, IDC_LISTFIND_KEYWORD), "");
    SetDate(Item(pane, IDC_LISTFIND_FROM), kMonth.year, kMonth.month, 1);
    SetDate(Item(pane, IDC_LISTFIND_TO), kMonth.year, kMonth.month, 28);

    for (int round = 1; round <= kRounds; ++round) {
      const std::string r = "round " + std::to_string(round) + ": ";
      // 最近客户, and a couple far down it chosen.
      Click(Item(pane, IDC_LISTFIND_RECENT));
      checks.push_back({r + "最近客户 lists the latest couples",
                        WaitUntil([&] { return ListCount(list) == kPageReloadRows; }, 30000)});
      platform::FakeClock::Advance(1000);
      ClickRow(list, kPageReloadRows - 2);
      checks.push_back({r + "the couple far down is chosen", Chosen(list) == 1 && TopRow(list) > 0});

      // The month's search: its rows from the first, nothing chosen.
      Click(Item(pane, IDOK));
      checks.push_back({r + "the search lists the month's couples",
                        WaitUntil([&] { return ListCount(list) == kMonth.couples; }, 30000)});
      Settle();
      checks.push_back({r + "it shows them from the first row (top row " + std::to_string(TopRow(list)) + ")",
                        TopRow(list) == 0});
      checks.push_back({r + "with nothing chosen (" + std::to_string(Chosen(list)) + ")", Chosen(list) == 0});

      // A click on the first row in view and Shift+End: every couple.
      platform::FakeClock::Advance(1000);
      ClickRow(list, TopRow(list));
      Key(VK_END, platform::display::kModShift);
      checks.push_back({r + "Shift+End chooses every couple listed (" + std::to_string(Chosen(list)) + ")",
                        Chosen(list) == kMonth.couples});

      // Onto the SMS page, and 发送全部.
      Key(VK_APPS);
      checks.push_back({r + "the list's menu opens", WaitForMenu() != nullptr});
      Key('S');
      HWND compose = WaitForTop("短信发送");
      checks.push_back({r + "the SMS page lists both numbers of every couple",
                        compose && WaitUntil([&] { return ListCount(Item(compose, IDC_MSGSEND_LIST)) ==
                                                          2 * kMonth.couples; },
                                             30000)});
      if (!compose) break;
      const std::string text = "第" + std::to_string(round) + "轮：本店周年庆，凭短信到店享八折优惠";
      HWND composer = OpenComposerWith(compose, text.c_str(), checks);
      if (!composer) break;
      const size_t before = boxes.Count();
      Click(Item(composer, IDOK));
      checks.push_back({r + "sending says the messages are queued",
                        boxes.WaitForBox(before, 60000) &&
                            boxes.TextsFrom(before) == "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"});
      checks.push_back({r + "the SMS page closes", WaitGone("短信发送")});

      // The send cycle takes them to the gateway: both numbers of every
      // couple chosen, each once.
      const bool all = WaitUntil([&] { return ReachOf(gateway, text).numbers >= 2u * kMonth.couples; }, 120000);
      Settle();
      const Reach reach = ReachOf(gateway, text);
      checks.push_back({r + "the gateway gets the text at every number chosen (" + std::to_string(reach.numbers) +
                            " of " + std::to_string(2 * kMonth.couples) + ")",
                        all && reach.numbers == 2u * kMonth.couples});
      checks.push_back({r + "each number once", reach.eachOnce});
      ClickRow(list, 0);
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
