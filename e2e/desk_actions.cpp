/*
 * Plays a member of staff at the program's windows and wraps the actions as named steps that take
 * and return plain text. The actions click, type and send keys, and those that may raise message
 * boxes report them in a Told. Steps keep no window handles between calls: each finds its dialog
 * again by caption, so an opening step has to come before those that enter, save or close.
 * OtherDeskSteps binds the caller's MessageBoxes by reference, so that object must outlive the
 * returned steps.
 */
#include "e2e/desk_actions.h"

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include "app/res/cards_ids.h"
#include "app/res/contact_ids.h"
#include "app/res/records_ids.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/kernel/clock.h"
#include "platform/display/inject.h"

namespace e2e {

namespace {

constexpr const char* kPointsCaption = "增减积分";
constexpr const char* kRedemptionCaption = "积分回馈";
constexpr const char* kRecordCaption = "修改新客资料";
constexpr const char* kQueueCaption = "短信队列";

// A hidden window counts as gone too, so a dialog need not be destroyed to be told as closed.
bool Gone(HWND window) { return !::IsWindow(window) || !::IsWindowVisible(window); }

// The boxes an action showed, once the desk has settled after it.
Told ToldSince(size_t before, HWND dialog, MessageBoxes& boxes) {
  Settle();
  // Without a dialog, `closed` is false at once; OnEveryRow relies on this, having none to watch.
  return Told{boxes.TextsFrom(before), dialog && WaitUntil([&] { return Gone(dialog); }, 500)};
}

}  // namespace

HWND OpenCardPoints(const std::string& card) {
  HWND list = Descendant(PageOfTab(1), IDC_KAWND_LIST, "SysListView32");
  // The list may still be filling, so the row is awaited; a negative index means it is not there
  // yet.
  if (!list || !WaitUntil([&] { return FindRow(list, card) >= 0; }, 5000)) return nullptr;
  return ListMenu(list, FindRow(list, card), 'C') ? WaitForTop(kPointsCaption) : nullptr;
}

HWND OpenRedemption(HWND points) {
  Click(Descendant(points, IDC_JIFEN_REDEEM));
  return WaitForTop(kRedemptionCaption);
}

// Points and cash get the same figure: 50 types "50" into both fields.
void EnterRedemption(HWND redemption, int points) {
  TypeInto(Descendant(redemption, IDC_HUIKUI_POINTS), std::to_string(points));
  TypeInto(Descendant(redemption, IDC_HUIKUI_CASH), std::to_string(points));
}

Told RedeemNow(HWND redemption, MessageBoxes& boxes) {
  // Counted before the click, so that only boxes this action raises are told, not those of earlier
  // steps.
  const size_t before = boxes.Count();
  Click(Descendant(redemption, IDOK));
  return ToldSince(before, redemption, boxes);
}

void ClosePointsDialogs() {
  // Esc, as staff close them: the points dialog's Cancel is hidden.
  for (const char* caption : {kRedemptionCaption, kPointsCaption}) {
    // The redemption dialog comes first because it was opened from the points dialog. A dialog
    // that is not open is passed over, so the call also suits a desk with neither.
    HWND dialog = TopWindow(caption);
    if (!dialog) continue;
    Key(VK_ESCAPE);
    // When Esc has not closed the dialog in time, the cancel command is posted to it directly,
    // which does not depend on the keyboard focus.
    if (!WaitGone(caption, 5000)) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    WaitGone(caption, 5000);
  }
}

HWND OpenRecord(const std::string& number) {
  HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
  if (!list || !WaitUntil([&] { return FindRow(list, number) >= 0; }, 5000)) return nullptr;
  DoubleClickRow(list, FindRow(list, number));
  return WaitForTop(kRecordCaption);
}

// `closed` in the result tells whether the dialog went away after OK; one that stays open can
// still be read or closed by a later step.
Told SaveRecord(HWND record, MessageBoxes& boxes) {
  const size_t before = boxes.Count();
  Click(Item(record, IDOK));
  return ToldSince(before, record, boxes);
}

void CloseRecord() {
  HWND record = TopWindow(kRecordCaption);
  if (!record) return;
  Key(VK_ESCAPE);
  if (!WaitGone(kRecordCaption, 5000)) ::PostMessageA(record, WM_COMMAND, IDCANCEL, 0);
  WaitGone(kRecordCaption, 5000);
}

// Tab 0 opens the waiting messages and any other value the failed ones. Null means the window or
// its list did not show in time.
HWND OpenQueueList(int tab) {
  HWND page = PageOfTab(0);
  ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 0);
  Click(Item(page, tab == 0 ? IDC_REMIND_SMS_WAITING : IDC_REMIND_SMS_FAILED));
  HWND queue = WaitForTop(kQueueCaption);
  HWND list = queue ? Descendant(queue, tab == 0 ? IDC_SMSQUEUE_SENDING : IDC_SMSQUEUE_FAILED) : nullptr;
  if (!list || !WaitUntil([&] { return Shown(list); }, 5000)) return nullptr;
  // A list shown is looked at and, when the other desk changed it, read
  // again: it takes no click until then, and the note under it says so.
  WaitQueueListRead(queue);
  return list;
}

void CloseQueue() {
  HWND queue = TopWindow(kQueueCaption);
  if (!queue) return;
  ::PostMessageA(queue, WM_CLOSE, 0, 0);
  // A posted message returns before it is handled, so the window's going has to be awaited.
  WaitGone(kQueueCaption);
}

Told OnEveryRow(HWND list, char mnemonic, MessageBoxes& boxes) {
  const size_t before = boxes.Count();
  // The click below needs a row 0. This and a missing menu are told through the text that
  // otherwise carries the boxes.
  if (ListCount(list) == 0) return Told{"no row to choose", false};
  ClickRow(list, 0);
  Key(VK_END, platform::display::kModShift);
  // A right click on a chosen row keeps them all chosen.
  ClickRow(list, 0, true);
  if (!WaitForMenu()) return Told{"no menu opened", false};
  Key(static_cast<UINT>(mnemonic));
  // A resend is stored by the queue's writer after the click, and told
  // once it is: the rows leave the failed list then, whether resent here or
  // taken by the other desk first.
  if (mnemonic == 'R') WaitUntil([&] { return ListCount(list) == 0; }, 10000);
  return ToldSince(before, nullptr, boxes);
}

void RunSendTick() {
  // Taken before the clock is moved. With the clock at 1000 and an interval of 10 seconds, `due`
  // is 11000 and the wait lasts until 11500.
  const uint64_t due = platform::TickNow() + static_cast<uint64_t>(kStudioSendSeconds) * 1000;
  platform::FakeClock::Advance(static_cast<uint64_t>(kStudioSendSeconds) * 1000);
  // The timer is due: the tick runs at the program's next look at its
  // messages, and what it posts after.
  WaitUntil([&] { return platform::TickNow() >= due + 500; }, 5000);
  Settle();
}

namespace {

// Joins with line breaks between entries and none after the last. An empty entry keeps its place,
// so {"closed", "120", ""} gives "closed", "120" and an empty third line, and a reader can go by
// position.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    text += (first ? "" : "\n") + line;
    first = false;
  }
  return text;
}

// Looks only at a queue window already open, where OpenQueueList would open one; null without it.
HWND QueueList(int tab) {
  HWND queue = TopWindow(kQueueCaption);
  return queue ? Descendant(queue, tab == 0 ? IDC_SMSQUEUE_SENDING : IDC_SMSQUEUE_FAILED) : nullptr;
}

}  // namespace

DeskSteps OtherDeskSteps(MessageBoxes& boxes) {
  DeskSteps steps;
  steps["open-redemption"] = [](const std::string&) {
    HWND points = OpenCardPoints(kStudioCard);
    HWND redemption = points ? OpenRedemption(points) : nullptr;
    // An empty answer stands for a dialog that did not open, whichever of the two it was.
    return redemption ? TextOf(Descendant(redemption, IDC_HUIKUI_CURRENT)) : std::string();
  };
  steps["enter-redemption"] = [](const std::string& points) {
    if (HWND redemption = TopWindow(kRedemptionCaption)) EnterRedemption(redemption, std::atoi(points.c_str()));
    return std::string();
  };
  steps["redeem-now"] = [&boxes](const std::string&) {
    HWND redemption = TopWindow(kRedemptionCaption);
    if (!redemption) return std::string("no redemption dialog");
    const Told told = RedeemNow(redemption, boxes);
    return Lines({told.closed ? "closed" : "open", TextOf(Descendant(redemption, IDC_HUIKUI_CURRENT)), told.boxes});
  };
  steps["close-points"] = [](const std::string&) {
    ClosePointsDialogs();
    return std::string();
  };
  steps["open-record"] = [](const std::string&) {
    return std::string(OpenRecord(kStudioCouple) ? "opened" : "");
  };
  steps["type-remark"] = [](const std::string& text) {
    if (HWND record = TopWindow(kRecordCaption)) TypeInto(Item(record, IDC_EDITLIST_REMARK), text);
    return std::string();
  };
  steps["save-record"] = [&boxes](const std::string&) {
    HWND record = TopWindow(kRecordCaption);
    if (!record) return std::string("no record dialog");
    // Read before saving, because the field can no longer be relied on once the dialog closes. If
    // the dialog stays open, the answer carries what the field shows after the attempt instead.
    const std::string remark = TextOf(Item(record, IDC_EDITLIST_REMARK));
    const Told told = SaveRecord(record, boxes);
    return Lines({told.closed ? "closed" : "open", told.closed ? remark : TextOf(Item(record, IDC_EDITLIST_REMARK)),
                  told.boxes});
  };
  steps["close-record"] = [](const std::string&) {
    CloseRecord();
    return std::string();
  };
  steps["answer-change"] = [&boxes](const std::string& id) {
    // The answer comes as decimal text: "6" is passed on as 6, IDYES in Win32.
    boxes.AnswerBoxesOf("记录已被修改", std::atoi(id.c_str()));
    return std::string();
  };
  steps["show-queue"] = [](const std::string& argument) {
    const int tab = std::atoi(argument.c_str());
    // The argument is the tab, a space and the expected rows: "1 25" gives tab 1 and 25 rows, as
    // atoi stops at the space. With no space, find's npos plus 1 wraps to 0 and the whole text is
    // read again, so "1" also expects 1 row.
    const int rows = std::atoi(argument.substr(argument.find(' ') + 1).c_str());
    HWND list = OpenQueueList(tab);
    if (!list) return std::string("no queue window");
    // The wait's outcome is not used; the answer is the count actually reached, so a shortfall
    // shows there.
    WaitUntil([&] { return ListCount(list) == rows; }, 10000);
    return std::to_string(ListCount(list));
  };
  steps["on-every-row"] = [&boxes](const std::string& argument) {
    HWND list = QueueList(std::atoi(argument.c_str()));
    // The mnemonic is the third character, as in "1 R", so the tab must be a single digit and
    // anything shorter is refused.
    if (!list || argument.size() < 3) return std::string("no queue list");
    return OnEveryRow(list, argument[2], boxes).boxes;
  };
  steps["close-queue"] = [](const std::string&) {
    CloseQueue();
    return std::string();
  };
  steps["tick"] = [](const std::string& lateMs) {
    // A tick let come a while after the other desk began its step, so that
    // a driver can move the moment the two meet.
    if (const int late = std::atoi(lateMs.c_str()); late > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(late));
    // The delay before this is real time, while the tick itself comes from moving the fake clock.
    RunSendTick();
    return std::string();
  };
  return steps;
}

}  // namespace e2e
