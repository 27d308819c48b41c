/*
 * Shows one of the program's input dialogs, chosen by name, with sample values. Each demo function
 * fills its dialog's fields, hands it to Run for the modal loop, and prints the outcome on IDOK
 * alone. Run also arms the timer of a scripted run and shares the open dialog with its callback
 * through g_pShown.
 */
#include "demos/input_demo.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "demos/demo_screen.h"
#include "controls/input_dialogs.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"

namespace {

// The dialog being shown, for the screenshot timer.
CDialog* g_pShown = nullptr;

// Timers come after painting, so the screen shows the painted dialog.
void CALLBACK TakeScreenshot(HWND, UINT, UINT_PTR id, DWORD) {
  // A timer set without a window gets its id from the system, so the callback stops it by the id
  // it is passed.
  KillTimer(nullptr, id);
  WriteDemoScreen(DemoScreenshotPath());
  // Acts as a press of Cancel: the scripted run ends without a printed result and with exit code
  // 0. The check covers a dialog that has closed already.
  if (g_pShown != nullptr && g_pShown->GetSafeHwnd() != nullptr) g_pShown->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// Results go to the terminal, which reads UTF-8.
void PrintResult(std::initializer_list<const CString*> texts) {
  // The dialogs' strings are GBK, so each is converted before it joins the line.
  std::string line = "IDOK:";
  for (const CString* text : texts) line += " \"" + platform::GbkToUtf8(text->GetString()) + "\"";
  std::printf("%s\n", line.c_str());
}

INT_PTR Run(CDialog& dlg) {
  g_pShown = &dlg;
  // Set before DoModal, which returns only once the dialog has closed; its message loop delivers
  // the timer.
  if (!DemoScreenshotPath().empty()) SetTimer(nullptr, 0, 500, &TakeScreenshot);
  const INT_PTR result = dlg.DoModal();
  // dlg belongs to the caller and goes away soon after, so no pointer to it is kept.
  g_pShown = nullptr;
  return result;
}

int TextDemo(bool password) {
  dlg_input dlg(nullptr);
  if (password) {
    dlg.m_request.strTitle = "修改密码";
    dlg.m_request.strText[0] = "新密码:";
    dlg.m_request.strText[1] = "重输密码:";
    dlg.m_request.strText[2] = "确定";
    dlg.m_request.strValue[0] = "secret";
    dlg.m_request.strValue[1] = "secret";
  } else {
    dlg.m_request.strTitle = "添加景点";
    dlg.m_request.strText[0] = "景点名称:";
    dlg.m_request.strText[2] = "添加";
    dlg.m_request.strValue[0] = "海滨公园";
  }
  const INT_PTR r = Run(dlg);
  if (r == IDOK) PrintResult({&dlg.m_request.strText[0], &dlg.m_request.strText[1]});
  // Only a dialog that could not be made gives 1; a cancelled one gives 0.
  return r == -1 ? 1 : 0;
}

int DateDemo() {
  dlg_dateinput dlg(nullptr);
  dlg.m_request.strTitle = "输入订单日期";
  dlg.m_request.strPrompt = "订单日期:";
  dlg.m_request.strExtra = "未填写";
  dlg.m_request.strOK = "确定";
  dlg.m_request.strValue = "2009-3-5";
  const INT_PTR r = Run(dlg);
  if (r == IDOK) PrintResult({&dlg.m_request.strValue});
  return r == -1 ? 1 : 0;
}

int BirthdayDemo(bool lunar) {
  // The lunar form starts from year 2023, month 2, day 10, the other from 1985, 6, 18.
  dlg_input_shengri dlg(lunar ? "小姐生日" : "先生生日", lunar ? 2023 : 1985, lunar ? 2 : 6, lunar ? 10 : 18, lunar,
                        nullptr);
  const INT_PTR r = Run(dlg);
  if (r == IDOK) PrintResult({&dlg.m_strResultDate, &dlg.m_strResultKind});
  return r == -1 ? 1 : 0;
}

int ComboDemo() {
  dlg_Input_ComboBox dlg(nullptr);
  dlg.m_strTitle = "选择客户来源";
  dlg.m_strPrompt = "客户来源:";
  dlg.m_strOK = "确定";
  dlg.m_items = {"朋友介绍", "网络", "路过", "老客户"};
  dlg.m_nInitialSel = 1;
  const INT_PTR r = Run(dlg);
  if (r == IDOK) PrintResult({&dlg.m_strResult});
  return r == -1 ? 1 : 0;
}

}  // namespace

int RunInputDemo(const char* which) {
  // Registers the common control classes, the date controls among them, before any dialog that may
  // hold one is made.
  const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  // A null name becomes an empty one, which matches no dialog and ends in the message below with
  // exit code 1.
  const std::string name = which ? which : "";
  if (name == "text") return TextDemo(false);
  if (name == "password") return TextDemo(true);
  if (name == "date") return DateDemo();
  if (name == "birthday") return BirthdayDemo(false);
  if (name == "lunar") return BirthdayDemo(true);
  if (name == "combo") return ComboDemo();
  std::fprintf(stderr, "tams: unknown input dialog \"%s\"; one of text, password, date, birthday, lunar, combo\n",
               platform::GbkToUtf8(name).c_str());
  return 1;
}
