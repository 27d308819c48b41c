// Customer contact as the front desk uses it: the SMS template manager
// (which holds the main window while it is open), the send-speed setting
// and the queue window from the menu; a phone call recorded for a
// customer and found by the follow-up search; prospects added, edited and
// found; the compose page queueing a text to three prospects; the send
// cycle delivering them to the SMS gateway (the project's stub on
// 127.0.0.1, at the address the run names in TAMS_SMS_GATEWAY) and the
// balance it reports; a send the gateway refuses, counted by the
// reminders, listed in the queue window's failed list and resent from
// there.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/comctl/commctrl.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

// The gateway account the program uses.
constexpr const char* kAccount = "qzj";

// Adds a prospect through the page's menu, (A), and the input dialog.
bool AddProspect(HWND list, const char* husband, const char* wife, const char* mobile) {
  // The menu must be up before any key is sent, since without it Down and Return would go to the
  // list itself.
  RightClickInList(list);
  if (!WaitForMenu()) return false;
  Key(VK_DOWN);  // (A)新添记录, the first item
  Key(VK_RETURN);
  HWND input = WaitForTop("添加准顾客");
  if (!input) return false;
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND), husband);
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_WIFE), wife);
  TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND_MOBILE), mobile);
  Click(Descendant(input, IDOK));
  // True means only that the dialog closed. Whether the row arrived is for the caller to check, by
  // FindRow for the first prospect and by the count of three after the last.
  return WaitGone("添加准顾客");
}

// Sends the text to the selected prospects: the menu's SMS item, the
// compose page, its 发送全部 and the composer with the template picked.
// The number of recipients listed, or -1 when a window did not open.
int SendToSelected(const char* templateName, MessageBoxes& boxes, std::vector<Check>& checks) {
  // The menu is opened from the keyboard, so the list must have the focus and its selection when
  // this is called. Both callers click a row just before; a right click here could disturb a
  // selection of several rows.
  Key(VK_APPS);
  if (!WaitForMenu()) return -1;
  for (int i = 0; i < 4; ++i) Key(VK_DOWN);  // (&D)添加到短信发送队列, the fourth item
  Key(VK_RETURN);
  HWND compose = WaitForTop("短信发送");
  if (!compose) return -1;
  // Read while the compose page is still open, before its button leads on to the composer.
  const int recipients = ListCount(Descendant(compose, IDC_MSGSEND_LIST));
  Click(Descendant(compose, IDOK));
  HWND composer = WaitForTop("发送短信");
  if (!composer) return -1;
  HWND picker = Descendant(composer, IDC_MSG_TEMPLATES);
  // A start index of -1 searches the list box from its first item, and the whole text has to
  // match. No match gives LB_ERR, which is -1.
  const int index = static_cast<int>(::SendMessageA(picker, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(templateName)));
  // A missing template fails this check but does not stop the send: with an index of -1 the loop
  // below presses nothing and Home leaves the first template chosen.
  checks.push_back({"the composer offers the template", index >= 0});
  // The click brings the focus but may land on any row, so Home sets a known start. For index 2,
  // Home goes to row 0 and two Downs reach row 2.
  Click(picker);
  Key(VK_HOME);
  for (int i = 0; i < index; ++i) Key(VK_DOWN);
  // The count is taken before the click, so that only a box raised by this send is waited for and
  // compared, not one left from an earlier step.
  const size_t before = boxes.Count();
  Click(Descendant(composer, IDOK));
  checks.push_back({"sending says the messages are queued",
                    boxes.WaitForBox(before) &&
                        boxes.TextsFrom(before) == "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。"});
  // Both windows have to be gone before the caller clicks in the main window again.
  WaitGone("发送短信");
  WaitGone("短信发送");
  return recipients;
}

// The texts the gateway took, one per number.
std::vector<std::string> Delivered(SmsGatewayStub& gateway) {
  std::vector<std::string> texts;
  // One message may carry several numbers, so it is spread out: a text sent to two mobiles gives
  // two entries of the form number:content. Sizes therefore count recipients, whether the program
  // sends one request or several.
  for (const SmsGatewayStub::Sent& s : gateway.SentMessages())
    for (const std::string& mobile : s.mobiles) texts.push_back(mobile + ":" + s.content);
  return texts;
}

// The whole entry must match, which ties the number, the greeting and the text together.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The steps build on each other: the template, the renamed prospect and the balance are all used
// again further down. Most results are gathered in checks and reported at the end, while an ASSERT
// inside the lambda leaves only the lambda, so what was gathered until then is still reported.
TEST(EndToEnd, Contact) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  // The program sends to the address named by the run, so a stub listening on another port would
  // never hear from it.
  ASSERT_EQ(gateway.Port(), port);
  // The last argument is the balance. It is set before the program starts, so that the first
  // balance it fetches is 100.
  gateway.SetAccount(kAccount, kAccount, 100);

  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();

    // ---- The balance the gateway reports ----
    HWND balance = Descendant(::GetParent(PageOfTab(0)), IDC_MAIN_BALANCE);
    // This is the base for the later figures: 97 after three sends, and 49 once the balance is set
    // to 50 and one message is resent.
    checks.push_back({"the balance shows what the gateway holds",
                      WaitUntil([&] { return TextOf(balance) == "剩余短信:100"; }, 30000)});

    // ---- The template manager: modal, Esc closes it ----
    Command(frame, ID_MENU_SMS_TEMPLATES);
    HWND manager = WaitForTop("短信模板");
    checks.push_back({"the template manager opens", manager != nullptr});
    ASSERT_TRUE(manager);
    checks.push_back({"it holds the main window", !::IsWindowEnabled(frame)});
    ClickTab(PanelTabs(), 3);
    // The first tab was current before the click, so index 0 means that the disabled main window
    // ignored it.
    checks.push_back({"a tab click behind it changes nothing",
                      ::SendMessageA(PanelTabs(), TCM_GETCURSEL, 0, 0) == 0});
    Click(Descendant(manager, IDC_MSG_ADD));
    HWND editor = WaitForTop("添加短信模版");
    checks.push_back({"添加 opens the template editor", editor != nullptr});
    ASSERT_TRUE(editor);
    TypeInto(Descendant(editor, IDC_MSGEDIT_TITLE), "开业");
    // $K stands for the recipient's name and title. For the prospect 赵一 the delivered text begins
    // 赵一先生您好, which the gateway check below compares in full.
    TypeInto(Descendant(editor, IDC_MSGEDIT_CONTENT), "$K您好，本店开业大酬宾");
    Click(Descendant(editor, IDOK));
    checks.push_back({"the editor closes", WaitGone("添加短信模版")});
    HWND templates = Descendant(manager, IDC_MSG_TEMPLATES);
    checks.push_back({"the template is listed",
                      ::SendMessageA(templates, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("开业")) >= 0});
    // With the editor closed, the click puts the focus back in the manager, so that Esc is typed
    // there.
    Click(templates);
    Key(VK_ESCAPE);
    checks.push_back({"Esc closes the template manager", WaitGone("短信模板")});
    checks.push_back({"the main window is usable again", WaitUntil([&] { return ::IsWindowEnabled(frame) != 0; })});

    // ---- The send speed ----
    Command(frame, ID_MENU_SMS_SPEED);
    HWND speed = WaitForTop("短信发送速度设定");
    checks.push_back({"the send-speed dialog opens", speed != nullptr});
    if (speed) {
      checks.push_back({"it shows the interval of 10 seconds", TextOf(Descendant(speed, IDC_SPEED_SECONDS)) == "10"});
      const size_t before = boxes.Count();
      TypeInto(Descendant(speed, IDC_SPEED_SECONDS), "3");
      Click(Descendant(speed, IDC_SPEED_OK));
      // The dialog must also still be open, since a refused value is to be corrected and not
      // dropped.
      checks.push_back({"an interval under 5 seconds is refused",
                        boxes.WaitForBox(before, 3000) && boxes.TextsFrom(before) == "速度过快，必须大于等于5秒" &&
                            TopWindow("短信发送速度设定")});
      // The limit itself is accepted: 3 is refused and 5 is the smallest interval that passes.
      TypeInto(Descendant(speed, IDC_SPEED_SECONDS), "5");
      Click(Descendant(speed, IDC_SPEED_OK));
      checks.push_back({"its OK closes it", WaitGone("短信发送速度设定")});
      // The dialog is opened anew so that the 5 comes from the stored setting and not from the
      // text just typed.
      Command(frame, ID_MENU_SMS_SPEED);
      speed = WaitForTop("短信发送速度设定");
      checks.push_back({"the new interval is kept", speed && TextOf(Descendant(speed, IDC_SPEED_SECONDS)) == "5"});
      Key(VK_ESCAPE);
      WaitGone("短信发送速度设定");
    }

    // ---- The queue window from the menu ----
    Command(frame, ID_MENU_SMS_QUEUE);
    HWND queueFromMenu = WaitForTop("短信队列");
    checks.push_back({"the SMS menu shows the queue window", queueFromMenu != nullptr});
    if (queueFromMenu) {
      checks.push_back({"on its list of waiting messages", Shown(Descendant(queueFromMenu, IDC_SMSQUEUE_SENDING)) &&
                                                               !Shown(Descendant(queueFromMenu, IDC_SMSQUEUE_FAILED))});
      ::PostMessageA(queueFromMenu, WM_CLOSE, 0, 0);
      checks.push_back({"its close box hides it", WaitGone("短信队列")});
    }

    // ---- A phone call recorded for a customer, and found ----
    HWND customers = PageOfTab(0);
    HWND customerList = Descendant(customers, IDC_CLIENTDATA_LIST, "SysListView32");
    const bool added = ListMenu(customerList, -1, 'A');
    // Without the menu there is no wait for a dialog; the null record then fails the check below
    // before EnterCouple is called.
    HWND record = added ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"a customer is entered",
                      record && EnterCouple(record, {"00000C001", "钱多", "孙丽", "13800000021", "3999", true}) &&
                          WaitUntil([&] { return FindRow(customerList, "00000C001") >= 0; }, 3000)});
    checks.push_back({"the customer's menu offers the call record",
                      ListMenu(customerList, FindRow(customerList, "00000C001"), 'H')});
    HWND call = WaitForTop("录入电话回访信息");
    checks.push_back({"the call entry opens", call != nullptr});
    if (call) {
      checks.push_back({"with the couple's names and the user",
                        TextOf(Descendant(call, IDC_DIANHUAINPUT_HUSBAND)) == "钱多" &&
                            TextOf(Descendant(call, IDC_DIANHUAINPUT_WIFE)) == "孙丽" &&
                            TextOf(Descendant(call, IDC_DIANHUAINPUT_CALLER)) == "admin"});
      TypeInto(Descendant(call, IDC_DIANHUAINPUT_CONTENT), "询问样片满意度");
      TypeInto(Descendant(call, IDC_DIANHUAINPUT_OPINION), "很满意");
      Click(Descendant(call, IDOK));
      checks.push_back({"the call is stored", WaitGone("录入电话回访信息")});
    }
    HWND calls = PageOfTab(2);
    HWND callList = Descendant(calls, IDC_DIANHUA_LIST, "SysListView32");
    checks.push_back({"the follow-up page lists the call",
                      WaitUntil([&] { return FindRow(callList, "询问样片满意度") >= 0; }, 3000)});
    HWND keyword = Descendant(calls, IDC_CALLFIND_KEYWORD);
    checks.push_back({"the follow-up search shows", Shown(keyword)});
    checks.push_back({"its field box offers 客户意见", ChooseInCombo(Descendant(calls, IDC_CALLFIND_FIELD), "客户意见")});
    // The stored opinion is 很满意, which does not contain 不满意 but does contain 满意. The empty result
    // comes first, so that the row found by the second search cannot be one left over from before
    // it.
    TypeInto(keyword, "不满意");
    Click(DescendantWithText(calls, "(&F)查询"));
    checks.push_back({"a search for another opinion finds nothing", WaitUntil([&] { return ListCount(callList) == 0; }, 3000)});
    TypeInto(keyword, "满意");
    Click(DescendantWithText(calls, "(&F)查询"));
    checks.push_back({"the search finds the call", WaitUntil([&] { return FindRow(callList, "很满意") >= 0; }, 3000)});

    // ---- Prospects ----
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
    HWND input = WaitForTop("编辑准顾客");
    checks.push_back({"a double click opens the prospect", input != nullptr});
    ASSERT_TRUE(input);
    checks.push_back({"with its names", TextOf(Descendant(input, IDC_PROSPECTINPUT_HUSBAND)) == "孙三"});
    // The new name matters later too: the text to 13800000012 must greet 孙七, which shows that
    // sending uses the edited record.
    TypeInto(Descendant(input, IDC_PROSPECTINPUT_HUSBAND), "孙七");
    Click(Descendant(input, IDOK));
    WaitGone("编辑准顾客");
    // The old name must be gone as well, or an edit that added a second row would pass.
    checks.push_back({"the row shows the new name", FindRow(list, "孙七") >= 0 && FindRow(list, "孙三") < 0});

    // The search strip finds one by name.
    HWND prospectKeyword = Descendant(page, IDC_PROSPECTFIND_KEYWORD);
    checks.push_back({"the prospect search strip shows", Shown(prospectKeyword)});
    checks.push_back({"its field box offers 先生姓名",
                      ChooseInCombo(Descendant(page, IDC_PROSPECTFIND_FIELD), "先生姓名")});
    TypeInto(prospectKeyword, "吴五");
    Click(DescendantWithText(page, "(&F)查询"));
    checks.push_back({"the search finds the prospect",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "吴五") == 0; }, 3000)});
    // The search left one row. All three have to be back before the selection below can run over
    // them.
    Click(Descendant(page, IDC_PROSPECTFIND_RECENT));
    checks.push_back({"the latest prospects come back", WaitUntil([&] { return ListCount(list) == 3; }, 3000)});

    // ---- Three recipients, one text, delivered by the send cycle ----
    ClickRow(list, 0);
    // Shift+End extends from the row clicked last, so the click on row 0 has to come first.
    Key(VK_END, platform::display::kModShift);  // the selection runs to the last row
    checks.push_back({"three prospects selected", ::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 3});
    checks.push_back({"the compose page lists the three as recipients", SendToSelected("开业", boxes, checks) == 3});
    const std::string text = "您好，本店开业大酬宾";
    // Three entries in total and three different ones found mean that each number got its text
    // exactly once; a duplicate would make the size 4 and fail.
    checks.push_back({"the gateway takes the three, each greeted by name", WaitUntil([&] {
                        std::vector<std::string> got = Delivered(gateway);
                        return got.size() == 3 && Has(got, "13800000011:赵一先生" + text) &&
                               Has(got, "13800000012:孙七先生" + text) && Has(got, "13800000013:吴五先生" + text);
                      }, 60000)});
    checks.push_back({"the balance follows the sends",
                      WaitUntil([&] { return TextOf(balance) == "剩余短信:97"; }, 30000)});

    // ---- A send the gateway refuses: listed as failed, resent ----
    gateway.SetAccount(kAccount, kAccount, 0);
    // The balance is now 0, so the next send is refused. A plain click replaces the selection of
    // three with this one row.
    ClickRow(list, FindRow(list, "吴五"));
    checks.push_back({"one recipient", SendToSelected("开业", boxes, checks) == 1});
    // The prospect page is in front at this point; the failed-message button is on the customer
    // page, under the first tab of its strip.
    customers = PageOfTab(0);
    ClickStripTab(Descendant(customers, IDC_CLIENTDATA_TABS), 0);
    HWND failed = Descendant(customers, IDC_REMIND_SMS_FAILED);
    // The count may stand alone or inside a label. A text of just 1 passes by atoi, while one with
    // words before the digit gives 0 there and passes by the search for 1.
    checks.push_back({"the reminders count the failed message",
                      WaitUntil([&] { return std::atoi(TextOf(failed).c_str()) == 1 ||
                                             TextOf(failed).find('1') != std::string::npos; }, 60000)});
    Click(failed);
    HWND queue = WaitForTop("短信队列");
    checks.push_back({"the failed button opens the queue window", queue != nullptr});
    if (queue) {
      // The list is read before it is counted, so that a window still filling is not taken for an
      // empty one.
      WaitQueueListRead(queue);
      HWND failedList = Descendant(queue, IDC_SMSQUEUE_FAILED);
      checks.push_back({"its failed list holds the refused message",
                        Shown(failedList) && ListCount(failedList) == 1 && FindRow(failedList, "13800000013") == 0});
      checks.push_back({"its state says why: the balance is spent", FindRow(failedList, "余额不足") == 0});
      // The balance is restored before the resend, which would otherwise be refused again.
      gateway.SetAccount(kAccount, kAccount, 50);
      const size_t before = boxes.Count();
      checks.push_back({"the failed list's menu resends", ListMenu(failedList, 0, 'R')});
      checks.push_back({"after asking", boxes.WaitForBox(before, 3000) &&
                                            boxes.TextsFrom(before) == "是否确定重发选中短信?"});
      checks.push_back({"the message leaves the failed list", WaitUntil([&] { return ListCount(failedList) == 0; }, 3000)});
      // The gateway's record still holds the three earlier texts and the refused one never entered
      // it, so the resend makes four.
      checks.push_back({"the resent message reaches the gateway",
                        WaitUntil([&] { return Delivered(gateway).size() == 4; }, 60000)});
      ::PostMessageA(queue, WM_CLOSE, 0, 0);
      WaitGone("短信队列");
    }
    // One message was taken from the new balance of 50.
    checks.push_back({"the balance after the resend", WaitUntil([&] { return TextOf(balance) == "剩余短信:49"; }, 30000)});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
