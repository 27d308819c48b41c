// What the scenarios share about the program's own windows: the login,
// where the customer page's strip puts its tabs, the lists' right-button
// menus and the date input. Each helper reaches the windows through what a
// user sees and clicks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "e2e/driver.h"

class SmsGatewayStub;

namespace e2e {

// Waits for the login, types the account (when given; else the one it
// offers stays), presses Enter and waits for the main window. Null when it
// does not show.
HWND LogIn(const char* user = nullptr, const char* password = nullptr);

// Clicks tab `index` of the customer page's lower strip (daily reminders,
// record search, follow-up coverage search), at the middle of the tab as
// the strip draws it.
void ClickStripTab(HWND strip, int index);

// Right-clicks row `row` of a list (-1: below its rows) and picks the item
// of the menu that opens by its mnemonic letter; false when no menu opened.
bool ListMenu(HWND list, int row, char mnemonic);

// Clicks a date button of a dialog, then "今天" in the date input that opens
// (caption `title`), which takes today's date and closes it.
bool EnterToday(HWND dialog, int button, const char* title);

// A couple as the front desk enters it in the record's edit dialog.
struct Couple {
  const char* number;
  const char* husband;
  const char* wife;
  const char* phone;
  const char* price;
  bool shootToday;  // the shooting date set to today
};
// Fills the open edit dialog with a couple (ordered today, 1000 paid) and
// confirms; true when the dialog closed.
bool EnterCouple(HWND dialog, const Couple& c);

// The control of a dialog by id (a shorthand of Descendant).
inline HWND Item(HWND dialog, int id) { return Descendant(dialog, id); }
// A right click on the empty part of a list, below its rows.
void RightClickInList(HWND list);
// A right click on a row.
inline void RightClickRow(HWND list, int row) { ClickRow(list, row, true); }

// The pop-up menu on the screen (a visible menu window), or null; and a
// wait for one.
HWND OpenMenu();
HWND WaitForMenu(int timeoutMs = 5000);

// ---- SMS ----

// The port of the gateway address the run names (TAMS_SMS_GATEWAY) when it
// is on this machine (127.0.0.1), where a scenario runs the gateway stub;
// else 0.
uint16_t LocalGatewayPort();
// Sets the send speed through 短信 -> (&S)短信发送速度; true when it closed.
bool SetSendSpeed(HWND frame, const std::string& seconds);
// Waits while the queue window `queue` reads its shown list again (from
// the moment it or a tab is shown until the look at the file answered):
// its note says so, and the list takes no click meanwhile.
bool WaitQueueListRead(HWND queue, int timeoutMs = 10000);
// How often each number reached the gateway.
std::map<std::string, int> NumbersSent(SmsGatewayStub& gateway);

}  // namespace e2e
