// Command 32848 of menu 134: the application runs the SMS send-interval
// dialog on the heap.
#include <gtest/gtest.h>

#include <string>

#include "app/res/frame_ids.h"
#include "app/startup/tams_app.h"
#include "app/startup_data.h"
#include "contact/sms_send_speed_dlg.h"
#include "platform/comctl/commctrl.h"

namespace {

std::string g_shownInterval;

// Runs inside the dialog's modal loop: reads the dialog and cancels it.
void CALLBACK CloseIntervalDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::FindWindowA(nullptr, "短信发送速度设定");
  if (!dialog) return;  // not up yet: the timer comes again
  ::KillTimer(nullptr, id);
  char text[16] = {};
  ::GetDlgItemTextA(dialog, IDC_SPEED_SECONDS, text, sizeof text);
  g_shownInterval = text;
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(SmsSpeedMenu, Command32848RunsTheIntervalDialog) {
  InitCommonControls();
  HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDocTemplateId));
  ASSERT_NE(menu, nullptr);
  char item[64] = {};
  ASSERT_GT(::GetMenuStringA(menu, ID_MENU_SMS_SPEED, item, sizeof item, MF_BYCOMMAND), 0);
  EXPECT_STREQ(item, "(&S)短信发送速度");
  ::DestroyMenu(menu);

  int saved = g_nSmsInterval;
  g_nSmsInterval = 12;
  g_shownInterval.clear();
  ::SetTimer(nullptr, 0, 10, &CloseIntervalDialog);
  EXPECT_TRUE(theApp.OnCmdMsg(ID_MENU_SMS_SPEED, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(g_shownInterval, "12");
  EXPECT_EQ(::FindWindowA(nullptr, "短信发送速度设定"), nullptr);
  g_nSmsInterval = saved;
}

}  // namespace
