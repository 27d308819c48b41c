// Two desks of a studio on one database file (desks.h), each a whole
// program, and the SMS queue window's cancel asked about while the other
// desk works: the other desk chooses every waiting message, picks
// (Q)取消发送 and leaves the question open; meanwhile this desk's tick hands
// them all to the gateway (the project's stub, holding its answer), and
// the other desk's own tick comes. Its 确定 then cancels nothing: the desk
// is told that all of them were taken, and each message reaches the
// gateway once, from this desk.
//
// Run by hand (disabled in the suite's runs, for their time: two programs
// start, some twenty seconds in all under the sanitizers), from the e2e
// folder after a build:
//   TAMS_SMS_GATEWAY=127.0.0.1:18625 ../build/test/tests/e2e_tests
//       --gtest_also_run_disabled_tests
//       --gtest_filter=EndToEnd.DISABLED_TwoDesksCancelWhileTheOtherSends
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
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
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

constexpr const char* kOtherHalf = "EndToEndOtherDesk.DISABLED_TwoDesksCancelWhileTheOtherSends";
constexpr const char* kQuestionCaption = "确认操作";

// The other desk's steps: those of every scenario with two desks, and the
// two halves of a command whose question stays open between them:
//   ask-on-every-row TAB KEY  every row of list TAB chosen, its menu's
//                             entry KEY picked, and its question left open;
//                             "asked" once it shows
//   tick-while-asked          the clock moved on to the next send tick and
//                             the tick let run, the question still open
//   answer-question           the question answered (its default) and
//                             what the command told after it; the boxes
DeskSteps AskingDeskSteps(MessageBoxes& boxes) {
  DeskSteps steps = OtherDeskSteps(boxes);
  auto askedFrom = std::make_shared<size_t>(0);
  steps["ask-on-every-row"] = [&boxes, askedFrom](const std::string& argument) {
    HWND queue = TopWindow("短信队列");
    HWND list = queue ? Descendant(queue, std::atoi(argument.c_str()) == 0 ? IDC_SMSQUEUE_SENDING : IDC_SMSQUEUE_FAILED)
                      : nullptr;
    if (!list || argument.size() < 3 || ListCount(list) == 0) return std::string("no queue list");
    *askedFrom = boxes.Count();
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    ClickRow(list, 0, true);
    if (!WaitForMenu()) return std::string("no menu opened");
    // Pressed, and the question looked for, without the waits of the
    // driver, which answer the boxes that show.
    platform::display::PressKey(static_cast<UINT>(argument[2]), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!TopWindow(kQuestionCaption)) {
      if (std::chrono::steady_clock::now() > limit) return std::string("no question showed");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::string("asked");
  };
  steps["tick-while-asked"] = [](const std::string&) {
    const uint64_t due = platform::TickNow() + static_cast<uint64_t>(kStudioSendSeconds) * 1000;
    platform::FakeClock::Advance(static_cast<uint64_t>(kStudioSendSeconds) * 1000);
    // The program is idle again inside the question's loop once the tick
    // has run; looked at without the driver's waits, as above.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (platform::TickNow() < due + 500 || ::WaitForInputIdle(::GetCurrentProcess(), 50) != 0) {
      if (std::chrono::steady_clock::now() > limit) return std::string("the tick did not come");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::string(TopWindow(kQuestionCaption) ? "ticked" : "the question went");
  };
  steps["answer-question"] = [&boxes, askedFrom](const std::string&) {
    Settle();
    WaitUntil([] { return !TopWindow(kQuestionCaption); }, 5000);
    Settle();
    return boxes.TextsFrom(*askedFrom);
  };
  return steps;
}

TEST(EndToEnd, DISABLED_TwoDesksCancelWhileTheOtherSends) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 1000);
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  const std::vector<std::string> waiting = WaitingNumbers();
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
    HWND sending = OpenQueueList(0);
    checks.push_back({"this desk's queue lists the waiting messages",
                      sending && WaitUntil([&] { return ListCount(sending) == 6; }, 10000)});
    const bool listed = other.Do("show-queue 0 6", &answer);
    checks.push_back({"so does the other desk's: " + answer, listed && answer == "6"});
    const bool asked = other.Do("ask-on-every-row 0 Q", &answer);
    checks.push_back({"the other desk chooses them all to cancel, and is asked: " + answer,
                      asked && answer == "asked"});
    RunSendTick();
    checks.push_back({"meanwhile this desk's tick hands them to the gateway, which holds its answer",
                      gateway.Http().WaitForHeld(1, 30000) && file.QueueRows(waiting, 2) == 6});
    const bool ticked = other.Do("tick-while-asked", &answer);
    checks.push_back({"the other desk's tick comes while it is asked: " + answer, ticked && answer == "ticked"});
    {
      // The gateway's answer waits on this desk's clock while the other
      // desk answers its question.
      ClockHold hold;
      const bool answered = other.Do("answer-question", &answer);
      checks.push_back({"its 确定 tells that all of them were taken: " + answer,
                        answered && answer == "是否确定取消发送选定的短信? | "
                                              "选中的短信中有6条已被另一程序发送或取消，未能取消。"});
      checks.push_back({"none is cancelled: they stay the gateway's", file.QueueRows(waiting, 2) == 6});
    }
    gateway.Http().Release(true);
    checks.push_back({"the gateway's answer takes them out of the queue",
                      WaitUntil([&] { return file.QueueRows(waiting) == 0; }, 30000)});
    const std::map<std::string, int> sent = NumbersSent(gateway);
    std::string notOnce;
    for (const std::string& number : waiting) {
      auto it = sent.find(number);
      if (it == sent.end() || it->second != 1) notOnce += number + " ";
    }
    checks.push_back({"each number reached the gateway once " + notOnce, notOnce.empty()});
    other.Dismiss();
  });
  checks.push_back({"the other desk ends well", other.Finish()});
  ExpectAll(checks);
}

// The other desk's half. Disabled, so that only the other desk runs it
// (desks.h).
TEST(EndToEndOtherDesk, DISABLED_TwoDesksCancelWhileTheOtherSends) { RunAsOtherDesk(AskingDeskSteps); }

}  // namespace
}  // namespace e2e
