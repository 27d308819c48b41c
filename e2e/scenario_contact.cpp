// Customer contact as the front desk uses it: prospects added, edited and
// found through the prospect page's menu and search strip, an SMS template
// kept in the template manager (which holds the main window while it is
// open), the compose page queueing a text to three prospects, the queue
// window reached from the daily reminders, the send-speed dialog, and the
// balance label once the gateway has not answered.
#include <cstdlib>

#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/comctl/commctrl.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

// Adds a prospect through the page's menu, (A), and the input dialog.
bool AddProspect(HWND list, const char* husband, const char* wife, const char* mobile) {
  RightClickInList(list);
  if (!WaitForMenu()) return false;
  Key(VK_DOWN);  // (A)新添记录, the first item
  Key(VK_RETURN);
  HWND input = WaitForTop("添加/编辑 准顾客");
  if (!input) return false;
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND), husband);
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_WIFE), wife);
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND_MOBILE), mobile);
  Click(Descendant(input, IDOK));
  return WaitGone("添加/编辑 准顾客");
}

// Not yet run to the end: it follows the card scenario's menu steps.
TEST(EndToEnd, DISABLED_Contact) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    ASSERT_TRUE(LogIn());
    HWND frame = MainWindow();

    // ---- Prospects ----
    ClickTab(PanelTabs(), 3);
    HWND page = PageOfTab(3);
    HWND list = Descendant(page, IDC_PROSPECT_LIST, "SysListView32");
    checks.push_back({"the prospect page and its list show", Shown(list)});
    checks.push_back({"a prospect is added from the empty list's menu",
                      AddProspect(list, "赵一", "钱二", "13800000011") && FindRow(list, "赵一") >= 0});
    checks.push_back({"a second prospect", AddProspect(list, "孙三", "周四", "13800000012")});
    checks.push_back({"a third prospect", AddProspect(list, "吴五", "郑六", "13800000013")});
    checks.push_back({"three prospects listed", ListCount(list) == 3});

    // A double click edits one.
    DoubleClickRow(list, FindRow(list, "孙三"));
    HWND input = WaitForTop("添加/编辑 准顾客");
    checks.push_back({"a double click opens the prospect", input != nullptr});
    ASSERT_TRUE(input);
    checks.push_back({"with its names", TextOf(Descendant(input, IDC_PROSPECTINPUT_HUSBAND)) == "孙三"});
    TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND), "孙七");
    Click(Descendant(input, IDOK));
    WaitGone("添加/编辑 准顾客");
    checks.push_back({"the row shows the new name", FindRow(list, "孙七") >= 0 && FindRow(list, "孙三") < 0});

    // The search strip finds one by name.
    HWND keyword = Descendant(page, IDC_PROSPECTFIND_KEYWORD);
    checks.push_back({"the prospect search strip shows", Shown(keyword)});
    checks.push_back({"its field box offers 先生姓名",
                      ChooseInCombo(Descendant(page, IDC_PROSPECTFIND_FIELD), "先生姓名")});
    TypeInto(keyword, "吴五");
    Click(DescendantWithText(page, "(&F)查询"));
    checks.push_back({"the search finds the prospect",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "吴五") == 0; }, 3000)});
    Click(Descendant(page, IDC_PROSPECTFIND_RECENT));
    checks.push_back({"the latest prospects come back", WaitUntil([&] { return ListCount(list) == 3; }, 3000)});

    // ---- The template manager: modal, Esc closes it ----
    Command(frame, ID_MENU_SMS_TEMPLATES);
    HWND manager = WaitForTop("短信模板");
    checks.push_back({"the template manager opens", manager != nullptr});
    ASSERT_TRUE(manager);
    checks.push_back({"it holds the main window", !::IsWindowEnabled(frame)});
    ClickTab(PanelTabs(), 0);
    checks.push_back({"a tab click behind it changes nothing", Shown(PageOfTab(3)) && !Shown(PageOfTab(0))});
    Click(Descendant(manager, IDC_MSG_ADD));
    HWND editor = WaitForTop("新建 / 编辑 短信模板");
    checks.push_back({"添加 opens the template editor", editor != nullptr});
    ASSERT_TRUE(editor);
    TypeInto(Descendant(editor, IDC_MSGEDIT_TITLE), "开业");
    TypeInto(Descendant(editor, IDC_MSGEDIT_CONTENT), "$K您好，本店开业大酬宾");
    Click(Descendant(editor, IDOK));
    WaitGone("新建 / 编辑 短信模板");
    HWND templates = Descendant(manager, IDC_MSG_TEMPLATES);
    checks.push_back({"the template is listed",
                      ::SendMessageA(templates, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("开业")) >= 0});
    Click(templates);
    Key(VK_ESCAPE);
    checks.push_back({"Esc closes the template manager", WaitGone("短信模板")});
    checks.push_back({"the main window is usable again", WaitUntil([&] { return ::IsWindowEnabled(frame) != 0; })});

    // ---- The compose page: three recipients, one text ----
    ClickTab(PanelTabs(), 3);
    ClickRow(list, 0);
    Key(VK_END, platform::display::kModShift);  // the selection runs to the last row
    checks.push_back({"three prospects selected", ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 3});
    Key(VK_APPS);
    ASSERT_TRUE(WaitForMenu());
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
    HWND compose = WaitForTop("短信发送");
    checks.push_back({"the SMS item opens the compose page", compose != nullptr});
    ASSERT_TRUE(compose);
    HWND recipients = Descendant(compose, IDC_MSGSEND_LIST);
    checks.push_back({"with the selected prospects as recipients", ListCount(recipients) == 3});
    const int queued = ListCount(recipients);
    Click(Descendant(compose, IDOK));
    HWND composer = WaitForTop("发送短信");
    checks.push_back({"发送全部 opens the composer", composer != nullptr});
    ASSERT_TRUE(composer);
    HWND picker = Descendant(composer, IDC_MSG_TEMPLATES);
    const int index = static_cast<int>(::SendMessageA(picker, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>("开业")));
    checks.push_back({"the composer offers the template", index >= 0});
    Click(picker);
    Key(VK_HOME);
    for (int i = 0; i < index; ++i) Key(VK_DOWN);
    checks.push_back({"picking it fills the text",
                      TextOf(Descendant(composer, IDC_MSG_CONTENT)) == "$K您好，本店开业大酬宾"});
    const size_t beforeSend = boxes.Count();
    Click(Descendant(composer, IDOK));
    checks.push_back({"sending says the messages are queued",
                      boxes.WaitForBox(beforeSend) &&
                          boxes.TextsFrom(beforeSend) == "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"});

    // ---- The queue window, from the daily reminders ----
    ClickTab(PanelTabs(), 0);
    HWND customers = PageOfTab(0);
    ClickStripTab(Descendant(customers, IDC_CLIENTDATA_TABS), 0);
    HWND waiting = Descendant(customers, IDC_REMIND_SMS_WAITING);
    HWND failed = Descendant(customers, IDC_REMIND_SMS_FAILED);
    // The send cycle may have tried the gateway meanwhile: every message is
    // either waiting or failed.
    checks.push_back({"the reminders count the queued messages", WaitUntil([&] {
                        return std::atoi(TextOf(waiting).c_str()) + std::atoi(TextOf(failed).c_str()) == queued;
                      }, 3000)});
    Click(waiting);
    HWND queue = WaitForTop("短信队列");
    checks.push_back({"the waiting button opens the queue window", queue != nullptr});
    if (queue) {
      checks.push_back({"which holds the queued messages",
                        ListCount(Descendant(queue, IDC_SMSQUEUE_SENDING)) +
                                ListCount(Descendant(queue, IDC_SMSQUEUE_FAILED)) == queued});
      ::PostMessageA(queue, WM_CLOSE, 0, 0);
      WaitGone("短信队列");
    }

    // ---- The balance: nothing answers at the gateway's address ----
    HWND balance = Descendant(::GetParent(PageOfTab(0)), IDC_MAIN_BALANCE);
    checks.push_back({"an unanswered balance is not shown as fetching for ever",
                      WaitUntil([&] { return TextOf(balance) == "剩余短信:获取失败"; }, 60000)});

    // ---- The send speed ----
    Command(frame, ID_MENU_SMS_SPEED);
    HWND speed = WaitForTop("短信发送速度设定");
    checks.push_back({"the send-speed dialog opens", speed != nullptr});
    if (speed) {
      checks.push_back({"it shows the interval of 10 seconds", TextOf(Descendant(speed, IDC_SPEED_SECONDS)) == "10"});
      TypeInto(Descendant(speed, IDC_SPEED_SECONDS), "20");
      Click(Descendant(speed, IDC_SPEED_OK));
      checks.push_back({"its OK closes it", WaitGone("短信发送速度设定")});
      Command(frame, ID_MENU_SMS_SPEED);
      speed = WaitForTop("短信发送速度设定");
      checks.push_back({"the new interval is kept", TextOf(Descendant(speed, IDC_SPEED_SECONDS)) == "20"});
      Key(VK_ESCAPE);
      WaitGone("短信发送速度设定");
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
