// The SMS compose page from the keyboard, as the desk sends a text to two
// customers without the mouse: the couples picked on the customer list, its
// menu's (S), the page's 发送全部 by its access key Alt+S, a text typed in
// the composer and sent, the box that says it is queued answered. The
// composer opens once, and the queue holds each number once.
#include <map>
#include <string>
#include <vector>

#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

constexpr const char* kQueued = "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

TEST(EndToEnd, AltSOnTheSmsPageComposesOnce) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    // Slow, so that the queue still holds the texts when it is looked at: the
    // largest speed the setting takes, applied from the next tick on, which
    // the tick armed before it brings now; the run's clock then goes as fast
    // as the real one until the look.
    checks.push_back({"the send speed is set slow", SetSendSpeed(frame, "999")});
    platform::FakeClock::Advance(10000);
    Settle();
    ClockAtRealSpeed noTick;
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    const Couple couples[] = {{"00000K001", "陈明", "林芳", "13800000051", "3000", false},
                              {"00000K002", "黄伟", "何静", "13800000052", "4000", false}};
    for (const Couple& couple : couples) {
      HWND dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
      checks.push_back({std::string("the record dialog opens for ") + couple.number, dialog != nullptr});
      ASSERT_TRUE(dialog);
      checks.push_back({std::string("record ") + couple.number + " is saved", EnterCouple(dialog, couple)});
    }
    checks.push_back({"two customers listed", WaitUntil([&] { return ListCount(list) == 2; }, 3000)});

    // ---- Both onto the SMS page, and its 发送全部 by Alt+S ----
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);
    RightClickRow(list, ListCount(list) - 1);
    checks.push_back({"the list's menu opens on the selection", WaitForMenu() != nullptr});
    Key('S');
    HWND compose = WaitForTop("短信发送");
    checks.push_back({"the SMS page opens", compose != nullptr});
    ASSERT_TRUE(compose);
    checks.push_back({"listing both numbers", ListCount(Item(compose, IDC_MSGSEND_LIST)) == 2});
    Key('S', platform::display::kModAlt);
    HWND composer = WaitForTop("发送短信");
    checks.push_back({"Alt+S opens the composer", composer != nullptr});
    ASSERT_TRUE(composer);
    TypeInto(Item(composer, IDC_MSG_CONTENT), "周末到店选片");
    const size_t before = boxes.Count();
    Click(Item(composer, IDOK));
    checks.push_back({"sending says the texts are queued",
                      boxes.WaitForBox(before) && boxes.TextsFrom(before) == kQueued});
    checks.push_back({"the SMS page closes", WaitGone("短信发送")});
    Settle();
    // A composer that came back is cancelled, so that nothing is queued twice
    // and the run goes on.
    const bool again = TopWindow("发送短信") != nullptr;
    checks.push_back({"the composer does not open a second time", !again});
    if (again) {
      Key(VK_ESCAPE);
      WaitGone("发送短信");
    }

    // ---- The queue holds each number once ----
    ClickRow(list, 0);
    Command(frame, ID_MENU_SMS_QUEUE);
    HWND queue = WaitForTop("短信队列");
    checks.push_back({"the queue window opens", queue != nullptr});
    if (queue) {
      HWND sending = Descendant(queue, IDC_SMSQUEUE_SENDING);
      WaitUntil([&] { return ListCount(sending) >= 2; }, 3000);
      std::map<std::string, int> numbers;
      for (const std::vector<std::string>& row : ListRows(sending))
        for (const std::string& cell : row)
          if (cell == couples[0].phone || cell == couples[1].phone) ++numbers[cell];
      std::string got;
      for (const auto& [number, count] : numbers) got += number + " x" + std::to_string(count) + " ";
      checks.push_back({"the queue holds each number once: " + got,
                        ListCount(sending) == 2 && numbers.size() == 2 && numbers.begin()->second == 1 &&
                            numbers.rbegin()->second == 1});
      ::PostMessageA(queue, WM_CLOSE, 0, 0);
      WaitGone("短信队列");
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
