// One text to 8,000 couples, as the desk sends a studio's greeting: three
// record searches of a month each on the customer page, each result
// selected whole (Shift+End) and put on the SMS page through the list's
// menu, the page's 发送全部 with a text typed in the composer, and the
// send cycle delivering it to the gateway (the project's stub at the
// address the run names). The queue window lists every number before the
// first tick, and each number reaches the gateway once.
//
// The couples are written into the program folder's database before the
// program first starts (its start-up keeps a database it finds), so that
// the scenario spends its time on the pages, not on entering them.
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"

namespace e2e {
namespace {

// The three months searched, and the couples each holds: 8,000 in all.
struct Month {
  int year, month, couples;
};
constexpr Month kMonths[] = {{2025, 1, 2640}, {2025, 2, 2666}, {2025, 3, 2694}};
constexpr int kCouples = 2640 + 2666 + 2694;
// The send speed while the couples are gathered, in seconds (the largest
// the setting takes): no tick comes between the queueing and the look at
// the queue window, while the run's clock goes as fast as the real one.
constexpr int kSlowSpeed = 999;
// The interval the queue's first tick was armed with, before the speed was
// set slow.
constexpr uint64_t kFirstTickMs = 10000;
constexpr const char* kText = "本店周年庆，凭短信到店享八折优惠";

std::string HusbandNumber(int couple) { return "138" + std::to_string(20000000 + couple); }
std::string WifeNumber(int couple) { return "139" + std::to_string(20000000 + couple); }

// The program folder's database, made from the template as the start-up
// makes it, with the couples: each receives on both numbers, ordered and
// shot on a day of its month.
bool SeedCouples(ProgramFolder& folder) {
  auto db = DatabaseFromTemplate(folder);
  if (!db) return false;
  sqlite3* h = db->Handle();
  if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  const std::string sql = platform::GbkToUtf8(
      "INSERT INTO list (客户编号,先生姓名,小姐姓名,先生电话,小姐电话,接收短信,咨询日期,拍摄日期) "
      "VALUES (?,?,?,?,?,?,?,?)");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::string husband = platform::GbkToUtf8("张"), wife = platform::GbkToUtf8("李"),
                    both = platform::GbkToUtf8("都接收");
  bool ok = true;
  int couple = 0;
  for (const Month& m : kMonths) {
    for (int i = 0; i < m.couples && ok; ++i, ++couple) {
      char day[16];
      std::snprintf(day, sizeof day, "%04d-%02d-%02d", m.year, m.month, 1 + i % 28);
      const std::string number = "B" + std::to_string(100000 + couple);
      const std::string texts[] = {number, husband + std::to_string(couple), wife + std::to_string(couple),
                                   HusbandNumber(couple), WifeNumber(couple), both, day, day};
      for (int k = 0; k < 8; ++k) sqlite3_bind_text(st, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

TEST(EndToEnd, OneTextToEightThousandCouplesReachesEachNumberOnce) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 100000);

  ProgramFolder folder;
  ASSERT_TRUE(SeedCouples(folder));
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    checks.push_back({"the send speed is set slow", SetSendSpeed(frame, std::to_string(kSlowSpeed))});
    // A new speed applies from the next tick on: the tick armed before it
    // comes now, to an empty queue, and the next one is a slow one away.
    platform::FakeClock::Advance(kFirstTickMs);
    Settle();
    std::optional<ClockAtRealSpeed> noTick(std::in_place);

    // ---- Three months of couples onto the SMS page ----
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 1);
    HWND pane = ::GetParent(Item(page, IDC_LISTFIND_BY_SHOOT_DATE));
    checks.push_back({"the search offers the husband's name", ChooseInCombo(Item(pane, IDC_LISTFIND_FIELD), "先生姓名")});
    TypeInto(Item(pane, IDC_LISTFIND_KEYWORD), "");
    HWND compose = nullptr;
    int listed = 0;
    for (const Month& m : kMonths) {
      const std::string month = std::to_string(m.year) + "-" + std::to_string(m.month);
      SetDate(Item(pane, IDC_LISTFIND_FROM), m.year, m.month, 1);
      SetDate(Item(pane, IDC_LISTFIND_TO), m.year, m.month, 28);
      Click(Item(pane, IDOK));
      checks.push_back({"the search lists the couples of " + month,
                        WaitUntil([&] { return ListCount(list) == m.couples; }, 60000)});
      ClickRow(list, 0);
      Key(VK_END, platform::display::kModShift);
      checks.push_back({"Shift+End selects them all",
                        ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == static_cast<LRESULT>(m.couples)});
      Key(VK_APPS);
      checks.push_back({"the list's menu opens", WaitForMenu() != nullptr});
      Key('S');
      listed += 2 * m.couples;
      compose = WaitForTop("短信发送");
      checks.push_back({"the SMS page lists both numbers of every couple so far",
                        compose && WaitUntil([&] { return ListCount(Item(compose, IDC_MSGSEND_LIST)) == listed; },
                                             30000)});
      checks.push_back({"the rows are deselected", ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0});
    }
    ASSERT_TRUE(compose);

    // ---- 发送全部 ----
    Click(Item(compose, IDOK));
    HWND composer = WaitForTop("发送短信");
    checks.push_back({"the composer opens", composer != nullptr});
    ASSERT_TRUE(composer);
    TypeInto(Item(composer, IDC_MSG_CONTENT), kText);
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
    platform::FakeClock::Advance(static_cast<uint64_t>(kSlowSpeed) * 1000);
    checks.push_back({"the gateway gets every number",
                      WaitUntil([&] { return NumbersSent(gateway).size() == 2 * static_cast<size_t>(kCouples); },
                                120000)});
    const std::map<std::string, int> reached = NumbersSent(gateway);
    int twice = 0, missing = 0;
    for (int c = 0; c < kCouples; ++c)
      for (const std::string& number : {HusbandNumber(c), WifeNumber(c)}) {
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
