// The SMS queue at the desk's first minutes: a new couple entered with a
// referrer card right after the login, before the queue's first send tick,
// with 短信通知推荐人 ticked. The save stores the two messages to the
// referrer couple and hands them to the queue window, whose lists are
// filled only when first needed; each number must reach the gateway (the
// project's stub at the address the run names) once.
//
// The studio set a slow send speed in an earlier session, so that the
// couple is saved well inside the first interval; once it is saved the
// speed goes back to 5 seconds and the studio waits for the first tick.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/res/cards_ids.h"
#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

// The slow speed of the earlier session, in seconds.
constexpr int kSlowInterval = 300;

TEST(EndToEnd, ReferrerMessagesSavedBeforeTheFirstSendTickGoOnce) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 100);
  const std::map<std::string, int> once{{"13600000001", 1}, {"13600000002", 1}};

  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;

  // ---- An earlier session: the referrer couple's card, a slow speed ----
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    ClickTab(PanelTabs(), 1);
    HWND cards = Descendant(PageOfTab(1), IDC_KAWND_LIST, "SysListView32");
    HWND card = ListMenu(cards, -1, 'A') ? WaitForTop("添加会员卡") : nullptr;
    checks.push_back({"the card dialog opens", card != nullptr});
    ASSERT_TRUE(card);
    TypeInto(Descendant(card, IDC_KAEDIT_HUSBAND), "钱多");
    TypeInto(Descendant(card, IDC_KAEDIT_WIFE), "孙丽");
    TypeInto(Descendant(card, IDC_KAEDIT_HUSBAND_PHONE), "13600000001");
    TypeInto(Descendant(card, IDC_KAEDIT_WIFE_PHONE), "13600000002");
    TypeInto(Descendant(card, IDC_KAEDIT_CARD), "301");
    TypeInto(Descendant(card, IDC_KAEDIT_SERIAL), "31");
    Click(Descendant(card, IDOK));
    checks.push_back({"the referrer couple's card is stored",
                      WaitGone("添加会员卡") && WaitUntil([&] { return FindRow(cards, "000000301") >= 0; }, 3000)});
    checks.push_back({"the send speed is set slow", SetSendSpeed(frame, std::to_string(kSlowInterval).c_str())});
  });

  // ---- The next session: a couple saved before the first tick ----
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    const uint64_t loggedIn = platform::TickNow();
    Settle();
    HWND balance = Descendant(::GetParent(PageOfTab(0)), IDC_MAIN_BALANCE);
    HWND customers = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    HWND record = ListMenu(customers, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the record dialog opens", record != nullptr});
    ASSERT_TRUE(record);
    TypeInto(Item(record, IDC_EDITLIST_NUMBER), "260610401");
    TypeInto(Item(record, IDC_EDITLIST_HUSBAND), "赵刚");
    TypeInto(Item(record, IDC_EDITLIST_WIFE), "周敏");
    TypeInto(Item(record, IDC_EDITLIST_HUSBAND_PHONE), "13900000041");
    TypeInto(Item(record, IDC_EDITLIST_PACKAGE_AMOUNT), "3000");
    TypeInto(Item(record, IDC_EDITLIST_PAID), "1000");
    TypeInto(Item(record, IDC_EDITLIST_REFERRER_CARD), "301");
    EnterToday(record, IDC_EDITLIST_ORDER_DATE, "输入订单日期");
    HWND option = Item(record, IDC_EDITLIST_SMS_REFERRER_OPTION);
    if (::SendMessageA(option, BM_GETCHECK, 0, 0) != BST_CHECKED) Click(option);
    checks.push_back({"短信通知推荐人 is ticked", ::SendMessageA(option, BM_GETCHECK, 0, 0) == BST_CHECKED});
    Click(Item(record, IDOK));
    checks.push_back({"the record is saved", WaitUntil([&] { return !::IsWindow(record) || !::IsWindowVisible(record); })});
    const uint64_t saved = platform::TickNow();
    checks.push_back({"it was saved within the first send interval after the login",
                      saved - loggedIn < static_cast<uint64_t>(kSlowInterval) * 1000});
    checks.push_back({"nothing was sent before the first tick", gateway.SentMessages().empty()});

    // The first balance is shown: no question is out at the gateway while
    // the studio waits for the first tick.
    checks.push_back({"the balance shows", WaitUntil([&] { return TextOf(balance) == "剩余短信:100"; }, 30000)});
    checks.push_back({"the send speed goes back to 5 seconds", SetSendSpeed(frame, "5")});
    const uint64_t now = platform::TickNow();
    const uint64_t due = loggedIn + static_cast<uint64_t>(kSlowInterval) * 1000;
    if (now < due) platform::FakeClock::Advance(due - now);
    checks.push_back({"each number reaches the gateway",
                      WaitUntil([&] { return NumbersSent(gateway).size() == once.size(); }, 60000)});
    // A few more ticks send nothing more.
    checks.push_back({"the balance follows the two sends",
                      WaitUntil([&] { return TextOf(balance) == "剩余短信:98"; }, 30000)});
    const uint64_t later = platform::TickNow() + 3 * 5 * 1000;
    WaitUntil([&] { return platform::TickNow() >= later; }, 30000);
    Settle();
    const std::map<std::string, int> sent = NumbersSent(gateway);
    std::string got;
    for (const auto& [number, count] : sent) got += number + " x" + std::to_string(count) + " ";
    checks.push_back({"each number once: " + got, sent == once});

    // The queue window has nothing left, and lists nothing twice.
    Command(frame, ID_MENU_SMS_QUEUE);
    HWND queue = WaitForTop("短信队列");
    checks.push_back({"the queue window opens", queue != nullptr});
    if (queue) {
      checks.push_back({"nothing waits in it", ListCount(Descendant(queue, IDC_SMSQUEUE_SENDING)) == 0});
      ::PostMessageA(queue, WM_CLOSE, 0, 0);
      WaitGone("短信队列");
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
