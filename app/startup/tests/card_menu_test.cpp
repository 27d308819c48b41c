// Commands 32800 and 32810 of menu 134: the application runs the card
// levels dialog and the points rate dialog on the stack.
#include <gtest/gtest.h>

#include <string>

#include "app/card_levels.h"
#include "app/res/cards_ids.h"
#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "app/startup_data.h"
#include "platform/comctl/commctrl.h"

namespace {

const char* g_wanted = "";
std::string g_shown;

// Runs inside the dialog's modal loop: reads the rate box and cancels.
void CALLBACK CloseDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::FindWindowA(nullptr, g_wanted);
  if (!dialog) return;  // not up yet: the timer comes again
  ::KillTimer(nullptr, id);
  char text[32] = {};
  ::GetDlgItemTextA(dialog, IDC_SETDUIHUAN_RATE, text, sizeof text);
  g_shown = std::string("up:") + text;
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(CardMenu, LevelsAndRateCommandsRunTheirDialogs) {
  InitCommonControls();
  HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDocTemplateId));
  ASSERT_NE(menu, nullptr);
  char item[64] = {};
  ASSERT_GT(::GetMenuStringA(menu, ID_MENU_CARD_LEVELS, item, sizeof item, MF_BYCOMMAND), 0);
  EXPECT_STREQ(item, "(&U)卡名及升级规则管理");
  ASSERT_GT(::GetMenuStringA(menu, ID_MENU_POINTS_RATE, item, sizeof item, MF_BYCOMMAND), 0);
  EXPECT_STREQ(item, "(&J)积分与金额兑换比率设置");
  ::DestroyMenu(menu);

  const int savedRate = g_CardLevels.m_nRate;
  g_CardLevels.m_nRate = 100;
  struct Case {
    UINT command;
    const char* caption;
    const char* shown;
  } const cases[] = {
      {ID_MENU_CARD_LEVELS, "卡名及升级规则管理", "up:"},
      {ID_MENU_POINTS_RATE, "设置积分与金额兑换比率", "up:100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    g_wanted = c.caption;
    g_shown.clear();
    ::SetTimer(nullptr, 0, 10, &CloseDialog);
    EXPECT_TRUE(theApp.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_shown, c.shown);
    EXPECT_EQ(::FindWindowA(nullptr, c.caption), nullptr);
  }
  g_CardLevels.m_nRate = savedRate;
}

}  // namespace
