// The close from the tray while a send to 10,000 numbers is being stored:
// two record searches of a month each put 5,000 couples on the SMS page,
// 发送全部 with a text typed in the composer; while 正在提交短信到发送队列
// shows, a right click on the tray icon and (X)退出程序. The send is stored
// whole and said so, then the close's question is asked once, OK ends the
// program by itself; the file holds every number once.
//
// The couples are written into the program folder's database before the
// program first starts, so that the scenario spends its time on the pages.
#include <optional>
#include <string>
#include <vector>

#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "controls/res/progress_ids.h"
#include "e2e/bulk_couples.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/display/inject.h"
#include "platform/kernel/clock.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/taskbar.h"

namespace e2e {
namespace {

// The two months searched, each with its couples; every couple receives
// on both numbers.
const std::vector<CoupleMonth> kMonths = {{2025, 4, 2500}, {2025, 5, 2500}};
const CoupleNames kNames{"D", "赵", "钱", "136", "137", 30000000};
constexpr int kNumbers = 2 * (2500 + 2500);
constexpr const char* kText = "本店周年庆，凭短信到店享八折优惠";
constexpr const char* kQuestion = "是否真想退出Rivo?";
constexpr const char* kStored = "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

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
  ASSERT_TRUE(SeedCouples(folder, kMonths, kNames));
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    // No tick comes before the close.
    SlowTheSendCycle(frame, checks);
    std::optional<ClockAtRealSpeed> noTick(std::in_place);

    // ---- Two months of couples onto the SMS page ----
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    HWND compose = GatherMonthsOnSmsPage(page, list, kMonths, checks);
    ASSERT_TRUE(compose);

    // ---- 发送全部, and the close from the tray while it is stored ----
    HWND composer = OpenComposerWith(compose, kText, checks);
    ASSERT_TRUE(composer);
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
    // The store goes on under the close: its outcome is said, and the
    // close's question asked once it has ended.
    checks.push_back({"the send is stored and said so, the close still waiting",
                      boxes.WaitForBox(before, 120000) && boxes.Boxes()[before].text == kStored});
    checks.push_back({"then the close asks", boxes.WaitForBox(before + 1, 60000) &&
                                                 boxes.Boxes()[before + 1].text == kQuestion});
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
