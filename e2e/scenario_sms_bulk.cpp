// One text to 8,000 couples, as the desk sends a studio's greeting: three
// record searches of a month each on the customer page, each result
// selected whole (Shift+End) and put on the SMS page through the list's
// menu, the page's 发送全部 with a text typed in the composer, and the
// send cycle delivering it to the gateway (the project's stub at the
// address the run names). The queue window lists every number before the
// first tick, and each number reaches the gateway once.
//
// The couples are written into the program folder's database before the
// program first starts, so that the scenario spends its time on the pages,
// not on entering them.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "app/res/frame_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/bulk_couples.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

// The three months searched, and the couples each holds: 8,000 in all.
const std::vector<CoupleMonth> kMonths = {{2025, 1, 2640}, {2025, 2, 2666}, {2025, 3, 2694}};
const CoupleNames kNames{"B", "张", "李", "138", "139", 20000000};
constexpr int kCouples = 2640 + 2666 + 2694;
constexpr const char* kText = "本店周年庆，凭短信到店享八折优惠";

TEST(EndToEnd, OneTextToEightThousandCouplesReachesEachNumberOnce) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 100000);

  ProgramFolder folder;
  ASSERT_TRUE(SeedCouples(folder, kMonths, kNames));
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    // No tick comes between the queueing and the look at the queue
    // window, while the run's clock goes as fast as the real one.
    SlowTheSendCycle(frame, checks);
    std::optional<ClockAtRealSpeed> noTick(std::in_place);

    // ---- Three months of couples onto the SMS page ----
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    HWND compose = GatherMonthsOnSmsPage(page, list, kMonths, checks);
    ASSERT_TRUE(compose);

    // ---- 发送全部 ----
    HWND composer = OpenComposerWith(compose, kText, checks);
    ASSERT_TRUE(composer);
    const size_t before = boxes.Count();
    Click(Item(composer, IDOK));
    checks.push_back({"sending says the messages are queued",
                      boxes.WaitForBox(before, 60000) &&
                          boxes.TextsFrom(before) == "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"});
    checks.push_back({"the SMS page closes empty",
                      WaitGone("短信发送") && ListCount(Item(compose, IDC_MSGSEND_LIST)) == 0});

    // ---- The queue window lists them, and the gateway gets each once ----
    // The main window is the active one again once the list is clicked.
    ClickRow(list, 0);
    Command(frame, ID_MENU_SMS_QUEUE);
    HWND queue = WaitForTop("短信队列");
    checks.push_back({"the queue window opens", queue != nullptr});
    if (queue) {
      HWND sending = Descendant(queue, IDC_SMSQUEUE_SENDING);
      checks.push_back({"its sending list holds every number",
                        WaitUntil([&] { return ListCount(sending) == 2 * kCouples; }, 30000)});
      // The window's close and what comes after take the clock's pace again,
      // a second on: the click on the list before the window opened is no
      // half of a double click with the one after it closes.
      noTick.reset();
      platform::FakeClock::Advance(1000);
      ::PostMessageA(queue, WM_CLOSE, 0, 0);
      WaitGone("短信队列");
    }
    checks.push_back({"nothing was sent before the tick", gateway.SentMessages().empty()});
    ClickRow(list, 0);
    checks.push_back({"the send speed goes back to 5 seconds", SetSendSpeed(frame, "5")});
    platform::FakeClock::Advance(static_cast<uint64_t>(kSlowestSendSpeed) * 1000);
    checks.push_back({"the gateway gets every number",
                      WaitUntil([&] { return NumbersSent(gateway).size() == 2 * static_cast<size_t>(kCouples); },
                                120000)});
    const std::map<std::string, int> reached = NumbersSent(gateway);
    int twice = 0, missing = 0;
    for (int c = 0; c < kCouples; ++c)
      for (const std::string& number : {kNames.HusbandNumber(c), kNames.WifeNumber(c)}) {
        auto it = reached.find(number);
        if (it == reached.end()) ++missing;
        else if (it->second != 1) ++twice;
      }
    checks.push_back({"each number once (" + std::to_string(twice) + " more than once, " + std::to_string(missing) +
                          " missing)",
                      twice == 0 && missing == 0});
    bool oneText = true;
    for (const SmsGatewayStub::Sent& s : gateway.SentMessages()) oneText &= s.content == kText;
    checks.push_back({"with the text as typed", oneText});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
