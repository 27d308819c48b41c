// Start-up as a studio starts the program on a fresh installation: the
// splash while the database is seeded from the template, the login with
// the account it offers, the main window with its seven pages and the
// customer page's lower strip; then the About box and the help window from
// the menu, and Right in an open menu moving on to the next one.
#include <filesystem>

#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

TEST(EndToEnd, StartUp) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  const int code = RunProgram(folder, [&] {
    checks.push_back({"the splash shows", WaitForTop("TAMS") != nullptr});
    HWND login = WaitForTop("登陆管理", 60000);
    checks.push_back({"the login shows after the splash", login && !TopWindow("TAMS")});
    ASSERT_TRUE(login);
    checks.push_back({"the database was seeded from the template",
                      std::filesystem::exists(folder.File("data/db.mdb"))});
    checks.push_back({"the login offers the first account", TextOf(Descendant(login, 1002)) == "admin"});
    Key(VK_RETURN);
    HWND frame = WaitForTop(ProgramTitle().c_str(), 60000);
    ASSERT_TRUE(frame) << boxes.TextsFrom(0);
    Settle();
    checks.push_back({"the main window is maximised", ::IsZoomed(frame) != FALSE});

    // The seven pages, each created and shown by its tab.
    HWND tabs = PanelTabs();
    ASSERT_TRUE(tabs);
    const char* captions[] = {"客户资料", "会员卡", "电话回访记录", "准顾客", "员工比拼", "个人业绩", "客户来源分析"};
    checks.push_back({"seven tabs", TabCount(tabs) == 7});
    for (int i = 0; i < 7; ++i) {
      checks.push_back({std::string("tab ") + captions[i], TabText(tabs, i) == captions[i]});
      HWND page = PageOfTab(i);
      checks.push_back({std::string("the page of ") + captions[i] + " shows",
                        Shown(page) && ::GetWindow(page, GW_CHILD) != nullptr});
    }

    // The customer page's lower strip: each of its three panes is created
    // and shown by its strip tab.
    HWND customers = PageOfTab(0);
    HWND strip = Descendant(customers, IDC_CLIENTDATA_TABS);
    checks.push_back({"the customer page's strip shows", Shown(strip)});
    // Each pane found by a control of its own.
    struct Pane {
      const char* name;
      HWND control;
    } panes[] = {
        {"daily reminders", Descendant(customers, IDC_REMIND_SHOOT)},
        {"record search", Descendant(customers, IDC_LISTFIND_BY_SHOOT_DATE)},
        {"follow-up coverage search", DescendantWithText(customers, "(&F)时间段内已回访客户")},
    };
    for (int i = 0; i < 3; ++i) {
      checks.push_back({std::string("the pane of ") + panes[i].name + " is created", panes[i].control != nullptr});
      ClickStripTab(strip, i);
      checks.push_back({std::string("the pane of ") + panes[i].name + " shows", Shown(panes[i].control)});
    }
    ClickStripTab(strip, 0);

    // The About box, closed with Esc.
    const std::string about = "关于 " + ProgramTitle();
    Command(frame, ID_MENU_ABOUT);
    checks.push_back({"the About box shows", WaitForTop(about.c_str()) != nullptr});
    Key(VK_ESCAPE);
    checks.push_back({"Esc closes the About box", WaitGone(about.c_str())});

    // The help window with its page, closed with Esc.
    Command(frame, ID_MENU_HELP_TOPICS);
    HWND help = WaitForTop("帮助主题");
    checks.push_back({"the help window shows", help != nullptr});
    Key(VK_ESCAPE);
    checks.push_back({"Esc closes the help window", WaitGone("帮助主题")});

    // In an open menu, Right on an entry without a submenu goes on to the
    // next menu: from 开始 to 部门, whose (&M)门市 opens the staff editor.
    Key('S', platform::display::kModAlt);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key('M');
    HWND staff = WaitForTop("部门管理", 5000);
    checks.push_back({"Right in the 开始 menu opens 部门, whose 门市 shows the staff editor", staff != nullptr});
    if (staff) {
      ::PostMessageA(staff, WM_COMMAND, IDCANCEL, 0);
      WaitGone("部门管理");
    }

    // Closing asks first; OK ends the run.
    const size_t before = boxes.Count();
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    checks.push_back({"closing asks", boxes.WaitForBox(before)});
    checks.push_back({"the program ends", WaitUntil([] { return !ProgramRunning(); })});
  });
  EXPECT_EQ(code, 0);
  ExpectAll(checks);
  EXPECT_EQ(boxes.TextsFrom(0), "是否真想退出Rivo?");
}

}  // namespace
}  // namespace e2e
