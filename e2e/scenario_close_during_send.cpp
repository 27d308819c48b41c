// The close from the tray while a send to 10,000 numbers is being stored:
// two record searches of a month each put 5,000 couples on the SMS page,
// 发送全部 with a text typed in the composer; while 正在提交短信到发送队列
// shows, a right click on the tray icon, (X)退出程序, and OK to the close's
// question. The send is stored whole and said so, and then the program
// ends by itself, without asking again; the file holds every number once.
//
// The couples are written into the program folder's database before the
// program first starts, so that the scenario spends its time on the pages.
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "controls/res/progress_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/taskbar.h"

namespace e2e {
namespace {

// The two months searched, each with its couples; every couple receives
// on both numbers.
struct Month {
  int year, month, couples;
};
constexpr Month kMonths[] = {{2025, 4, 2500}, {2025, 5, 2500}};
constexpr int kNumbers = 2 * (2500 + 2500);
// The send speed while the couples are gathered and stored (the largest
// the setting takes), and the interval the queue's first tick was armed
// with before: no tick comes before the close.
constexpr int kSlowSpeed = 999;
constexpr uint64_t kFirstTickMs = 10000;
constexpr const char* kText = "本店周年庆，凭短信到店享八折优惠";
constexpr const char* kQuestion = "是否真想退出Rivo?";
constexpr const char* kStored = "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

std::string Number(const char* prefix, int couple) { return prefix + std::to_string(30000000 + couple); }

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
  const std::string husband = platform::GbkToUtf8("赵"), wife = platform::GbkToUtf8("钱"),
                    both = platform::GbkToUtf8("都接收");
  bool ok = true;
  int couple = 0;
  for (const Month& m : kMonths) {
    for (int i = 0; i < m.couples && ok; ++i, ++couple) {
      char day[16];
      std::snprintf(day, sizeof day, "%04d-%02d-%02d", m.year, m.month, 1 + i % 28);
      const std::string texts[] = {"D" + std::to_string(100000 + couple), husband + std::to_string(couple),
                                   wife + std::to_string(couple), Number("136", couple), Number("137", couple),
                                   both, day, day};
      for (int k = 0; k < 8; ++k) sqlite3_bind_text(st, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

// The program's progress window, while it shows.
HWND ShownProgressWindow() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        HWND bar = ::GetDlgItem(w, IDC_RUNING_PROGRESS);
        if (!::IsWindowVisible(w) || !bar || ClassOf(bar) != "msctls_progress32") return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The program's icon in the tray: its cell on the taskbar strip.
RECT TrayIconCell() {
  for (const platform::display::NotifyIconEntry& icon : platform::display::NotifyIcons())
    if (!icon.hidden && ::IsWindow(icon.hwnd)) return platform::display::NotifyIconRect(icon.hwnd, icon.id);
  return RECT{};
}

TEST(EndToEnd, TheCloseFromTheTrayWaitsForASendBeingStoredAndNothingIsLost) {
  ProgramFolder folder;
  ASSERT_TRUE(SeedCouples(folder));
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    checks.push_back({"the send speed is set slow", SetSendSpeed(frame, std::to_string(kSlowSpeed))});
    platform::FakeClock::Advance(kFirstTickMs);
    Settle();
    std::optional<ClockAtRealSpeed> noTick(std::in_place);

    // ---- Two months of couples onto the SMS page ----
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 1);
    HWND pane = ::GetParent(Item(page, IDC_LISTFIND_BY_SHOOT_DATE));
    checks.push_back({"the search offers the husband's name", ChooseInCombo(Item(pane, IDC_LISTFIND_FIELD), "先生姓名")});
    TypeInto(Item(pane, IDC_LISTFIND_KEYWORD), "");
    HWND compose = nullptr;
    int listed = 0;
    for (const Month& m : kMonths) {
      SetDate(Item(pane, IDC_LISTFIND_FROM), m.year, m.month, 1);
      SetDate(Item(pane, IDC_LISTFIND_TO), m.year, m.month, 28);
      Click(Item(pane, IDOK));
      checks.push_back({"the search lists the month's couples",
                        WaitUntil([&] { return ListCount(list) == m.couples; }, 60000)});
      ClickRow(list, 0);
      Key(VK_END, platform::display::kModShift);
      Key(VK_APPS);
      checks.push_back({"the list's menu opens", WaitForMenu() != nullptr});
      Key('S');
      listed += 2 * m.couples;
      compose = WaitForTop("短信发送");
      checks.push_back({"the SMS page lists both numbers of every couple so far",
                        compose && WaitUntil([&] { return ListCount(Item(compose, IDC_MSGSEND_LIST)) == listed; },
                                             30000)});
    }
    ASSERT_TRUE(compose);

    // ---- 发送全部, and the close from the tray while it is stored ----
    Click(Item(compose, IDOK));
    HWND composer = WaitForTop("发送短信");
    checks.push_back({"the composer opens", composer != nullptr});
    ASSERT_TRUE(composer);
    TypeInto(Item(composer, IDC_MSG_CONTENT), kText);
    const RECT tray = TrayIconCell();
    checks.push_back({"the tray shows the program's icon", !::IsRectEmpty(&tray)});
    const size_t before = boxes.Count();
    // From here on no wait for the program to be idle: it is busy storing.
    RECT ok{};
    ::GetWindowRect(Item(composer, IDOK), &ok);
    platform::display::ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    checks.push_back({"the progress window says the send is being stored",
                      WaitUntil([] { return ShownProgressWindow() != nullptr; }, 60000)});
    platform::display::ClickAt((tray.left + tray.right) / 2, (tray.top + tray.bottom) / 2, true);
    checks.push_back({"the tray's menu opens", WaitForMenu() != nullptr});
    checks.push_back({"while the send is being stored", ShownProgressWindow() != nullptr});
    platform::display::PressKey('X');
    checks.push_back({"the close asks", boxes.WaitForBox(before) && boxes.Boxes()[before].text == kQuestion});
    checks.push_back({"the send is stored and said so, after the close was agreed",
                      boxes.WaitForBox(before + 1, 120000) && boxes.Boxes()[before + 1].text == kStored});
    checks.push_back({"then the program ends by itself", WaitUntil([] { return !ProgramRunning(); }, 60000)});
    checks.push_back({"without asking again: " + boxes.TextsFrom(before), boxes.Count() == before + 2});
  });

  StudioFile file(folder);
  checks.push_back({"the file holds every number",
                    file.Number("select count(*) from 短信发送队列") == kNumbers &&
                        file.Number("select count(*) from (select distinct 号码 from 短信发送队列)") == kNumbers});
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
