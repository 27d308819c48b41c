// What a desk does in the scenarios with two desks on one database file,
// the same on either desk: a card's points redeemed, a customer record
// edited and saved, the SMS queue window's lists acted on. Each goes
// through the windows as staff go, and answers with what the desk was told.
#pragma once

#include <string>

#include "e2e/desks.h"
#include "e2e/driver.h"

namespace e2e {

// What became of an action: the texts of the message boxes it showed,
// joined by " | " ("" for none), and whether its dialog closed.
struct Told {
  std::string boxes;
  bool closed = false;
};

// ---- Points ----

// The 增减积分 dialog of the card numbered `card` (as the list shows it),
// opened from its row on the card page by the list's menu; null when the
// card is not listed or the dialog did not open.
HWND OpenCardPoints(const std::string& card);
// Its 回馈积分 button: the redemption dialog (积分回馈); null when it did
// not open.
HWND OpenRedemption(HWND points);
// Types `points` and as much cash into the redemption dialog; RedeemNow
// presses 回馈 and answers what the desk was told.
void EnterRedemption(HWND redemption, int points);
Told RedeemNow(HWND redemption, MessageBoxes& boxes);
// Closes the redemption dialog (when open) and the points dialog.
void ClosePointsDialogs();

// ---- Customer records ----

// The record numbered `number`, opened by a double click on its row of the
// customer page's list; null when it is not listed or did not open.
HWND OpenRecord(const std::string& number);
// Presses the record dialog's save, answers what the desk was told.
Told SaveRecord(HWND record, MessageBoxes& boxes);
// Closes the record dialog without saving, when it is open.
void CloseRecord();

// ---- The SMS queue window ----

// The queue window (短信队列) shown on its sending or failed list (tab 0
// or 1) by the reminders' SMS buttons on the customer page; null when it
// did not show. The list shown.
HWND OpenQueueList(int tab);
// Hides the queue window (its close box), when it is shown.
void CloseQueue();
// Selects every row of the list and chooses the entry of that mnemonic on
// its right-button menu (the question before it answered by its default):
// what the desk was told.
Told OnEveryRow(HWND list, char mnemonic, MessageBoxes& boxes);

// ---- The other desk ----

// The same actions as the other desk's steps (desks.h), on the studio's
// card and couple (studio_file.h), each answering with lines of what the
// desk saw or was told:
//   open-redemption          the card's redemption; its 当前积分
//   enter-redemption N       N points and as much cash typed
//   redeem-now               回馈 pressed; "closed"/"open", its 当前积分, the boxes
//   close-points             the points dialogs closed
//   open-record              the couple's record; "opened" or ""
//   type-remark TEXT         the record's 备注 typed
//   save-record              saved; "closed"/"open", its 备注, the boxes
//   close-record             the record closed unsaved
//   answer-change ID         the question about another desk's change
//                            answered with ID from now on
//   show-queue TAB N         the queue window's list TAB, once it lists N
//                            rows (or after a while); its count
//   on-every-row TAB KEY     every row of list TAB, its menu's entry KEY;
//                            the boxes
//   close-queue              the queue window hidden
//   tick [MS]                the clock moved on to the next send tick (MS
//                            real milliseconds after the step came), and
//                            the tick run
DeskSteps OtherDeskSteps(MessageBoxes& boxes);
// Moves this desk's clock on by the studio's send interval and waits until
// its tick has run.
void RunSendTick();

}  // namespace e2e
