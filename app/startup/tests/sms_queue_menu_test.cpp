// Command 32854 of menu 134: the main panel's SMS queue window, which the
// end-to-end contact scenario opens from the menu; without a panel the
// command does nothing.
#include <gtest/gtest.h>

#include "app/frame/main_panel.h"
#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"

namespace {

TEST(SmsQueueMenu, Command32854IsOfferedAndHandledWithoutAPanel) {
  HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDocTemplateId));
  ASSERT_NE(menu, nullptr);
  char item[64] = {};
  ASSERT_GT(::GetMenuStringA(menu, ID_MENU_SMS_QUEUE, item, sizeof item, MF_BYCOMMAND), 0);
  EXPECT_STREQ(item, "(&Q)短信队列");
  ::DestroyMenu(menu);

  ASSERT_EQ(ZV_Common::Singleton<dlg_main>::InstancePtr(), nullptr);
  EXPECT_TRUE(theApp.OnCmdMsg(ID_MENU_SMS_QUEUE, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(::FindWindowA(nullptr, "短信队列"), nullptr);
}

}  // namespace
