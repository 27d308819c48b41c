#include "e2e/pages.h"

#include <cstdlib>

#include "app/res/contact_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "controls/res/input_ids.h"
#include "platform/display/inject.h"

namespace e2e {

HWND LogIn(const char* user, const char* password) {
  // A start-up under the sanitizers on a busy machine takes a while.
  HWND login = WaitForTop("登陆管理", 60000);
  if (!login) return nullptr;
  if (user) TypeInto(Descendant(login, 1002), user);
  if (password) TypeInto(Descendant(login, 1003), password);
  Key(VK_RETURN);
  return WaitForTop(ProgramTitle().c_str(), 60000);
}

void ClickStripTab(HWND strip, int index) {
  // The strip's tabs: 90, 90 and 140 pixels wide from x 5, each overlapping
  // the one before by 8, 18 pixels high.
  constexpr int kWidths[] = {90, 90, 140};
  int left = 5;
  for (int i = 0; i < index; ++i) left += kWidths[i] - 8;
  POINT p{left + kWidths[index] / 2, 9};
  ::ClientToScreen(strip, &p);
  ClickAt(p);
}

namespace {

HWND OpenMenuWindow() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        // The platform's pop-up menu window, or the skin's when the skin
        // draws the program's pop-up menus.
        const std::string cls = ClassOf(w);
        if (!::IsWindowVisible(w) || (cls != "#32768" && cls != "KTSkinManagerMenu")) return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

bool ListMenu(HWND list, int row, char mnemonic) {
  if (row >= 0) {
    ClickRow(list, row);
    ClickRow(list, row, true);
  } else {
    // Inside the client area: the window's lower edge holds the horizontal
    // scroll bar when the columns are wider than the list.
    RightClickInList(list);
  }
  if (!WaitUntil([] { return OpenMenuWindow() != nullptr; }, 3000)) return false;
  Key(static_cast<UINT>(mnemonic));
  if (WaitUntil([] { return OpenMenuWindow() == nullptr; }, 3000)) return true;
  // A menu that took no choice is closed, so that the script goes on (and
  // fails) instead of waiting behind it.
  for (int i = 0; i < 3 && OpenMenuWindow(); ++i) {
    platform::display::PressKey(VK_ESCAPE);
    WaitUntil([] { return OpenMenuWindow() == nullptr; }, 1000);
  }
  return false;
}

bool WaitQueueListRead(HWND queue, int timeoutMs) {
  HWND note = Descendant(queue, IDC_SMSQUEUE_NOTE);
  return WaitUntil([&] { return !note || TextOf(note).find("正在读取") == std::string::npos; }, timeoutMs);
}

bool EnterToday(HWND dialog, int button, const char* title) {
  Click(Descendant(dialog, button));
  HWND input = WaitForTop(title);
  if (!input) return false;
  // "今天" takes today's date and closes the input.
  Click(Descendant(input, IDC_DATEINPUT_TODAY));
  return WaitGone(title);
}

bool EnterCouple(HWND dialog, const Couple& c) {
  TypeInto(Item(dialog, IDC_EDITLIST_NUMBER), c.number);
  TypeInto(Item(dialog, IDC_EDITLIST_HUSBAND), c.husband);
  TypeInto(Item(dialog, IDC_EDITLIST_WIFE), c.wife);
  TypeInto(Item(dialog, IDC_EDITLIST_HUSBAND_PHONE), c.phone);
  TypeInto(Item(dialog, IDC_EDITLIST_PACKAGE_AMOUNT), c.price);
  TypeInto(Item(dialog, IDC_EDITLIST_PAID), "1000");
  EnterToday(dialog, IDC_EDITLIST_ORDER_DATE, "输入订单日期");
  if (c.shootToday) EnterToday(dialog, IDC_EDITLIST_SHOOT_DATE, "输入拍摄日期");
  Click(Item(dialog, IDOK));
  return WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); });
}

void RightClickInList(HWND list) {
  RECT rc{};
  ::GetClientRect(list, &rc);
  POINT p{rc.left + 40, rc.bottom - 12};
  ::ClientToScreen(list, &p);
  ClickAt(p, true);
}

HWND OpenMenu() { return OpenMenuWindow(); }

HWND WaitForMenu(int timeoutMs) {
  HWND menu = nullptr;
  WaitUntil([&] { return (menu = OpenMenu()) != nullptr; }, timeoutMs);
  return menu;
}

uint16_t LocalGatewayPort() {
  const char* setting = std::getenv("TAMS_SMS_GATEWAY");
  const std::string prefix = "127.0.0.1:";
  if (!setting || std::string(setting).compare(0, prefix.size(), prefix) != 0) return 0;
  const int port = std::atoi(setting + prefix.size());
  return port > 1024 && port < 65536 ? static_cast<uint16_t>(port) : 0;
}

bool SetSendSpeed(HWND frame, const std::string& seconds) {
  Command(frame, ID_MENU_SMS_SPEED);
  HWND speed = WaitForTop("短信发送速度设定");
  if (!speed) return false;
  TypeInto(Descendant(speed, IDC_SPEED_SECONDS), seconds);
  Click(Descendant(speed, IDC_SPEED_OK));
  return WaitGone("短信发送速度设定");
}

std::map<std::string, int> NumbersSent(SmsGatewayStub& gateway) {
  std::map<std::string, int> seen;
  for (const SmsGatewayStub::Sent& s : gateway.SentMessages())
    for (const std::string& mobile : s.mobiles) ++seen[mobile];
  return seen;
}

}  // namespace e2e
