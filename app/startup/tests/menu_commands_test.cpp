// The application's menu commands that open the user management, the help
// window and the arrived-products query, and the greying of the user
// management for users without the right to manage logins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/frame/help_dlg.h"
#include "app/frame/users_dlg.h"
#include "app/program_paths.h"
#include "app/res/resource.h"
#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "platform/afx/afx_cmdui.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "records/arrived_products_dlg.h"

namespace {

// Watches for the window a command opens, found by its caption: a message
// posted before the command reaches it from the dialog's modal loop; it
// notes what kind of dialog has the caption and (for the help window) the
// page's address, then closes it as Esc does.
class OpenedWindow : public CWnd {
 public:
  std::string caption, kind, address;
  void Arm(const char* expected) {
    if (!m_hWnd) CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    expected_ = expected;
    caption.clear();
    kind.clear();
    address.clear();
    tries_ = 0;
    PostMessage(WM_APP);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_APP) return CWnd::WindowProc(msg, wp, lp);
    HWND found = ::FindWindowA(nullptr, expected_.c_str());
    CWnd* wnd = found ? CWnd::FromHandlePermanent(found) : nullptr;
    if (!wnd) {
      // Not there: the watcher ends the innermost modal loop, so the test
      // goes on (and fails) instead of waiting for ever.
      if (++tries_ < 100)
        PostMessage(WM_APP);
      else if (HWND active = ::GetActiveWindow())
        ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    CString text;
    wnd->GetWindowText(text);
    caption = text.GetString();
    if (auto* help = dynamic_cast<dlg_help*>(wnd)) {
      kind = "help";
      address = help->m_browser.GetLocationURL().GetString();
    } else if (dynamic_cast<dlg_userm*>(wnd)) {
      kind = "users";
    } else if (dynamic_cast<dlg_chanpingfind*>(wnd)) {
      kind = "arrived products";
    }
    wnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }

 private:
  std::string expected_;
  int tries_ = 0;
};

class MenuCommandsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    AfxEnableControlContainer();
    platform::FakeClock::Enable({2009, 3, 0, 15, 9, 0, 0, 0});
    std::strcpy(g_szUserName, "admin");
    g_dwRights = 0x3F;
  }
  void TearDown() override {
    watcher_.DestroyWindow();
    platform::FakeClock::Disable();
    g_dwRights = 0;
    g_szUserName[0] = '\0';
    GlobalDbTest::TearDown();
  }
  void Command(UINT id, const char* caption) {
    watcher_.Arm(caption);
    EXPECT_TRUE(theApp.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  }

  OpenedWindow watcher_;
  platform::MessageBoxRecorder boxes_{IDOK};
};

TEST_F(MenuCommandsTest, UserManagementIsGreyedWithoutTheRightToManageLogins) {
  struct Case {
    DWORD rights;
    BOOL enabled;
  } cases[] = {{0x3F, TRUE}, {0x30, TRUE}, {0x2F, FALSE}, {0x20, FALSE}, {0, FALSE}};
  for (const Case& c : cases) {
    g_dwRights = c.rights;
    CTestCmdUI ui;
    ui.m_nID = ID_MENU_USERS;
    EXPECT_TRUE(ui.DoUpdate(&theApp, TRUE));
    EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.rights;
  }
}

// The classic menu's update pass, as the plain frame runs it when the popup
// opens, greys the item by the same handler.
TEST_F(MenuCommandsTest, TheFramesMenuGreysTheUserManagement) {
  for (DWORD rights : {0x3Fu, 0x2Fu}) {
    g_dwRights = rights;
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "menu", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr,
                              MAKEINTRESOURCE(IDR_MAINFRAME)));
    HMENU start = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    ASSERT_NE(start, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(start), 0);
    const bool greyed = (::GetMenuState(start, ID_MENU_USERS, MF_BYCOMMAND) & MF_GRAYED) != 0;
    EXPECT_EQ(greyed, rights == 0x2Fu) << rights;
    frame->DestroyWindow();  // a frame deletes itself
  }
}

TEST_F(MenuCommandsTest, EachCommandOpensItsWindow) {
  const std::string help = std::string(ProgramFolder().GetString()) + "\\help\\";
  struct Case {
    UINT id;
    const char* caption;
    const char* kind;
    std::string address;
  } cases[] = {
      {ID_MENU_USERS, "管理员", "users", ""},
      {ID_MENU_HELP_TOPICS, "帮助主题", "help", help + "readme.htm"},
      {ID_MENU_HELP_QYHC, "群英荟萃", "help", help + "qyhc.htm"},
      {ID_MENU_ARRIVED_PRODUCTS, "已到产品查询", "arrived products", ""},
  };
  for (const Case& c : cases) {
    Command(c.id, c.caption);
    EXPECT_EQ(watcher_.caption, c.caption) << c.id;
    EXPECT_EQ(watcher_.kind, c.kind) << c.id;
    EXPECT_EQ(watcher_.address, c.address) << c.id;
  }
  EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
