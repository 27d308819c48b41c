// The program's screens as a user sees them at 1280x800, written as PNG
// files to look at side by side: the customer page with its reminders and
// its record search, the customer and card dialogs, and the statistics
// pages without data and with it. The files go to the folder
// TAMS_SCREENSHOT_DIR names (kept), else beside the run's program folder
// (removed with it); the run checks that each was written.
//
//   TAMS_SCREENSHOT_DIR=/tmp/shots build/test/tests/e2e_tests --gtest_filter=*Screens*
//   montage /tmp/shots/*.png -tile 3x -geometry 640x+4+4 /tmp/shots.png
#include <sys/stat.h>

#include <cstdlib>

#include "app/res/cards_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "e2e/driver.h"
#include "e2e/driver_extra.h"
#include "e2e/pages.h"
#include "platform/display/display.h"

namespace e2e {
namespace {

constexpr int kCustomerTab = 0, kCardTab = 1, kStaffTab = 4, kSourcesTab = 6;

// Writes the screen to <dir>/<name>.png once the program has drawn it;
// true when the file is there.
bool Shoot(const std::string& dir, const char* name) {
  Settle();
  const std::string path = dir + "/" + name + ".png";
  if (!platform::display::SaveScreenshot(path.c_str())) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Closes a dialog as its cancel button does.
bool Dismiss(HWND dialog, const char* caption) {
  if (HWND cancel = Item(dialog, IDCANCEL)) Click(cancel);
  else Key(VK_ESCAPE);
  return WaitGone(caption, 5000);
}

TEST(EndToEnd, Screens) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  const char* kept = std::getenv("TAMS_SCREENSHOT_DIR");
  const std::string dir = kept && *kept ? kept : folder.Root() + "/screens";
  ::mkdir(dir.c_str(), 0755);
  auto shot = [&](const char* name) { checks.push_back({std::string("the screen ") + name + " is written", Shoot(dir, name)}); };

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND page = PageOfTab(kCustomerTab);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");

    // ---- The statistics pages before any record ----
    ClickTab(PanelTabs(), kStaffTab);
    shot("stats-staff-empty");
    ClickTab(PanelTabs(), kSourcesTab);
    shot("stats-sources-empty");

    // ---- The customer page: reminders, record search, the dialog ----
    ClickTab(PanelTabs(), kCustomerTab);
    shot("customers-reminders");
    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 1);
    shot("customers-search");
    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 0);
    checks.push_back({"a shop assistant is added", AddStaffName(frame, ID_MENU_STAFF_SHOP, "门市", "小李")});
    if (ListMenu(list, -1, 'A')) {
      if (HWND dialog = WaitForTop("添加新客资料")) {
        shot("customer-dialog");
        checks.push_back({"the customer dialog closes", Dismiss(dialog, "添加新客资料")});
      }
    }

    // ---- Two couples, for charts with data ----
    const Couple couples[] = {
        {"S001", "张伟", "李娜", "13800000001", "3999", true},
        {"S002", "王强", "刘芳", "13800000002", "5999", false},
    };
    const char* sources[] = {"朋友介绍", "网络"};
    for (int i = 0; i < 2; ++i) {
      HWND dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
      if (!dialog) continue;
      ChooseInCombo(Item(dialog, IDC_EDITLIST_SHOP), "小李");
      TickInList(Item(dialog, IDC_EDITLIST_SOURCES), {sources[i]});
      checks.push_back({std::string("the record ") + couples[i].number + " is entered", EnterCouple(dialog, couples[i])});
    }
    ClickTab(PanelTabs(), kSourcesTab);
    shot("stats-sources-data");
    ClickTab(PanelTabs(), kStaffTab);
    ChooseInCombo(Descendant(PageOfTab(kStaffTab), IDC_STATS_ROLE), "门市");
    shot("stats-staff-data");

    // ---- The card page and its dialog ----
    ClickTab(PanelTabs(), kCardTab);
    shot("cards");
    RightClickInList(Descendant(PageOfTab(kCardTab), IDC_KAWND_LIST, "SysListView32"));
    if (WaitForMenu()) {
      Key(VK_DOWN);  // (A)新添记录
      Key(VK_RETURN);
      if (HWND dialog = WaitForTop("添加会员卡")) {
        shot("card-dialog");
        checks.push_back({"the card dialog closes", Dismiss(dialog, "添加会员卡")});
      }
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
