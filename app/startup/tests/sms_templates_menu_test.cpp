// Command 32820 of menu 134: the application runs the template manager on
// the heap, in management mode.
#include <gtest/gtest.h>

#include <string>

#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "contact/sms_templates.h"
#include "platform/comctl/commctrl.h"

namespace {

int g_managerWidth = 0;

// Runs inside the dialog's modal loop: measures the manager and cancels it.
void CALLBACK CloseTemplateManager(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::FindWindowA(nullptr, "短信模板");
  if (!dialog) return;  // not up yet: the timer comes again
  ::KillTimer(nullptr, id);
  RECT r{};
  ::GetWindowRect(dialog, &r);
  g_managerWidth = r.right - r.left;
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(SmsTemplatesMenu, Command32820RunsTheTemplateManager) {
  InitCommonControls();
  HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDocTemplateId));
  ASSERT_NE(menu, nullptr);
  char item[64] = {};
  ASSERT_GT(::GetMenuStringA(menu, ID_MENU_SMS_TEMPLATES, item, sizeof item, MF_BYCOMMAND), 0);
  EXPECT_STREQ(item, "(&X)短信模板");
  ::DestroyMenu(menu);

  g_managerWidth = 0;
  ::SetTimer(nullptr, 0, 10, &CloseTemplateManager);
  EXPECT_TRUE(theApp.OnCmdMsg(ID_MENU_SMS_TEMPLATES, CN_COMMAND, nullptr, nullptr));
  // The manager's width: cut to the template group (widened by what its
  // buttons' captions took), not the composer's.
  EXPECT_GE(g_managerWidth, kTemplateManagerWidth);
  EXPECT_LT(g_managerWidth, kTemplateManagerWidth + 40);
  EXPECT_EQ(::FindWindowA(nullptr, "短信模板"), nullptr);
}

}  // namespace
