// Two desks of a studio on one database file (desks.h), each a whole
// program, and a choice made on a list the other desk's work has the desk
// read again: 40 messages wait; this desk chooses them all (a click on the
// first row, Shift+End), picks (Q)取消发送 and leaves the question open
// while the other desk's tick hands them to the gateway (the project's
// stub, holding its answer): 确定 tells that all 40 were taken, and the
// list shows them being sent, scrolled to its end. The gateway answers
// (they leave the file) and another program queues 40 new messages. The
// desk shows its list again by the reminders' button and, half a second
// later, clicks the first row she sees, presses Shift+End and cancels:
// every one of the 40 is cancelled, she is told nothing more, and the
// other desk's next tick sends none of them.
//
// Run by hand (disabled in the suite's runs, for their time: two programs
// start, some half a minute in all under the sanitizers), from the e2e
// folder after a build:
//   TAMS_SMS_GATEWAY=127.0.0.1:18625 ../build/test/tests/e2e_tests
//       --gtest_also_run_disabled_tests
//       --gtest_filter=EndToEnd.DISABLED_TwoDesksChooseAListReadAgain
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/res/contact_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/desk_actions.h"
#include "e2e/desks.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

constexpr const char* kOtherHalf = "EndToEndOtherDesk.DISABLED_TwoDesksChooseAListReadAgain";
constexpr const char* kQuestionCaption = "确认操作";
constexpr int kRows = 40;

// kRows numbers of a batch, 139 followed by `first`, `first` + 1, ...
std::vector<std::string> Numbers(long first) {
  std::vector<std::string> numbers;
  for (int i = 0; i < kRows; ++i) numbers.push_back("139" + std::to_string(first + i));
  return numbers;
}

// Another program queues the messages straight into the file.
bool QueueStraightIn(StudioFile& file, const std::vector<std::string>& numbers, const char* text) {
  for (const std::string& number : numbers)
    if (!file.Run("insert into 短信发送队列 (先生,小姐,号码,内容,时间,已失败) values ('','','" + number + "','" + text +
                  "',#2024-05-01 10:00:00#,0)"))
      return false;
  return true;
}

int TopRow(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }
int Chosen(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); }

TEST(EndToEnd, DISABLED_TwoDesksChooseAListReadAgain) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 1000);
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  const std::vector<std::string> first = Numbers(10000000), second = Numbers(20000000);
  ASSERT_TRUE(file.Run("delete from 短信发送队列"));
  ASSERT_TRUE(QueueStraightIn(file, first, kWaitingText));
  MessageBoxes boxes;
  std::vector<Check> checks;
  OtherDesk other(folder, kOtherHalf);
  std::string answer;

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    std::string why;
    const bool ready = other.Ready(&why);
    checks.push_back({"the other desk logs in on the same file " + why, ready});
    if (!ready) return;
    gateway.PaceSends(0, true);
    HWND list = OpenQueueList(0);
    checks.push_back({"this desk lists the 40 waiting", list && WaitUntil([&] { return ListCount(list) == kRows; }, 10000)});
    if (!list) return;

    // 1. All chosen and asked about; the other desk's tick takes them.
    const size_t before = boxes.Count();
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    checks.push_back({"she chose all 40", Chosen(list) == kRows});
    ClickRow(list, TopRow(list), true);
    checks.push_back({"the menu opened", WaitForMenu() != nullptr});
    // Pressed, and the question looked for, without the driver's waits,
    // which answer the boxes that show.
    platform::display::PressKey('Q', 0);
    checks.push_back({"she is asked", WaitUntil([] { return TopWindow(kQuestionCaption) != nullptr; }, 20000)});
    const bool ticked = other.Do("tick", &answer);
    checks.push_back({"the other desk's tick hands them to the gateway, which holds its answer",
                      ticked && gateway.Http().WaitForHeld(1, 30000) && file.QueueRows(first, 2) == kRows});
    Settle();
    WaitUntil([] { return !TopWindow(kQuestionCaption); }, 5000);
    Settle();
    checks.push_back({"确定 tells that all were taken: " + boxes.TextsFrom(before),
                      boxes.TextsFrom(before) == "是否确定取消发送选定的短信? | "
                                                 "选中的短信中有40条已被另一程序发送或取消，未能取消。"});
    checks.push_back({"the list shows them being sent, scrolled down",
                      WaitUntil([&] { return ListCount(list) == kRows; }, 10000) && TopRow(list) > 0});

    // 2. The gateway answers; another program queues 40 new ones.
    gateway.Http().Release(true);
    checks.push_back({"the gateway's answer takes them out of the queue",
                      WaitUntil([&] { return file.QueueRows(first) == 0; }, 30000)});
    checks.push_back({"another program queues 40 more", QueueStraightIn(file, second, "生日快乐")});

    // 3. Shown again by the reminders' button; half a second later she
    // chooses from the first row she sees and cancels.
    const size_t again = boxes.Count();
    list = OpenQueueList(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Settle();
    const int top = list ? TopRow(list) : -1;
    checks.push_back({"the list shows the new messages from its top (first row in view " + std::to_string(top) + ")",
                      list && top == 0});
    if (!list) return;
    ClickRow(list, TopRow(list));
    Key(VK_END, platform::display::kModShift);
    const int chosen = Chosen(list);
    checks.push_back({"she chose all 40 (" + std::to_string(chosen) + ")", chosen == kRows});
    ClickRow(list, TopRow(list), true);
    checks.push_back({"the menu opened", WaitForMenu() != nullptr});
    Key('Q');
    Settle();
    checks.push_back({"she is asked, and told nothing more: " + boxes.TextsFrom(again),
                      boxes.TextsFrom(again) == "是否确定取消发送选定的短信?"});
    checks.push_back({"every one of them is cancelled", file.QueueRows(second) == 0});
    const bool ticked2 = other.Do("tick", &answer);
    const std::map<std::string, int> sent = NumbersSent(gateway);
    int sentSecond = 0;
    for (const std::string& number : second) sentSecond += sent.count(number) ? sent.at(number) : 0;
    checks.push_back({"the other desk's next tick sends none of them", ticked2 && sentSecond == 0});
    other.Dismiss();
  });
  checks.push_back({"the other desk ends well", other.Finish()});
  ExpectAll(checks);
}

// The other desk's half. Disabled, so that only the other desk runs it
// (desks.h).
TEST(EndToEndOtherDesk, DISABLED_TwoDesksChooseAListReadAgain) { RunAsOtherDesk(OtherDeskSteps); }

}  // namespace
}  // namespace e2e
