// What the files of the SMS queue window share: the sizes of its work,
// its texts and the numbers of its layout and decoration.
#pragma once

#include <string>
#include <vector>

#include "app/columns.h"
#include "contact/sms_queue_text.h"
#include "platform/base/cstring.h"

namespace sms_queue {

// ---- the window's work on the table (its statements: sms_queue_store.h) ----
// The rows a list's fill reads in one page, from the newest down: a step
// of the user's thread (the first one before the window opened paints),
// kept short so that a click waits for little of it.
constexpr int kFillPageRows = 200;
// The rows a batch reads in one page, and hands over in one part (a
// transaction of its own, a step of its own); the rows of a result change
// state in parts as large.
constexpr int kBatchPageRows = 500;
constexpr int kPartRows = kBatchPageRows;
// The rows a step of making a batch's mission takes (their snapshots, in
// fresh memory: two thousand took a step of 15 ms at 300k customers).
constexpr size_t kMissionRowsPerStep = 2 * kPartRows;

// ---- texts ----
// The page cache of the window's own connection, in KB.
inline constexpr int kOwnConnectionCacheKb = 2048;
inline constexpr const char* kMsgOwnConnectionFailed = "读取短信发送队列失败!短信模块将无法正常工作";
inline constexpr const char* kMsgWorkerFailed = "短信发送环境初始化失败! 暂时无法发送短信!";
inline constexpr const char* kAskCancel = "是否确定取消发送选定的短信?";
inline constexpr const char* kAskDelete = "是否确定删除?";
inline constexpr const char* kAskResend = "是否确定重发选中短信?";
// Said, after why, when a resend was not stored.
inline constexpr const char* kResendFailedText = "重发失败!";
// Said after a cancel, resend or delete when another program had taken
// some of the chosen messages first (the number of them); the lists are
// read again.
inline constexpr const char* kTakenBeforeCancel = "选中的短信中有%d条已被另一程序发送或取消，未能取消。";
inline constexpr const char* kTakenBeforeResend = "选中的短信中有%d条已被另一程序重发或删除，未再重发。";
inline constexpr const char* kTakenBeforeDelete = "选中的短信中有%d条已被另一程序重发或删除，未删除。";
// Asked instead, defaulting to No, when a chosen row is unconfirmed.
inline constexpr const char* kAskResendUnconfirmed =
    "选中的短信中有未确认的短信，网关可能已经发出，重发后对方可能收到两次。\n是否确定重发选中短信?";
inline constexpr const char* kConfirmCaption = "确认操作";
inline constexpr const char* kTabSendingText = "正在发送";
inline constexpr const char* kTabFailedText = "失败队列";
inline constexpr const char* kPicturePath = "skins\\msg.png";
// The lists' own last column: why a row failed, or that it is being sent.
inline constexpr const char* kStateCaption = "状态";
inline constexpr const char* kStateSending = "发送中";
// Under the lists, while the shown tab's list could not be read whole: the
// tab's name, after kDbBusyText when the database was busy.
inline constexpr const char* kNoteListUnread = "%s%s未能全部读取，稍后自动重试";
// Under the lists while the shown tab's list is read again (another
// program changed the file), and takes no click: the tab's name.
inline constexpr const char* kNoteListReading = "正在读取%s，请稍候";
// Under the lists while the window could not open its own connection
// (after kDbBusyText when the database was busy): nothing is sent until
// the next tick opens it.
inline constexpr const char* kNoteQueueNotOpen = "%s短信发送队列未能打开，暂停发送，稍后自动重试";

// ---- the queue's columns (g_ColSmsQueue) ----
constexpr int kQueueColId = 0;
constexpr int kQueueColHusband = 1;
constexpr int kQueueColWife = 2;
constexpr int kQueueColNumber = 3;
constexpr int kQueueColContent = 4;
constexpr int kQueueColTime = 5;
// Both lists, after the queue's columns: the row's state.
constexpr int kColState = kColSmsQueueCount;
constexpr int kFailedColState = kColState;
constexpr int kColStateWidth = 60;
// The room a list cell leaves beside its text, both sides together.
constexpr int kCellTextMargin = 12;
// The widest texts of the number, time and state columns, which they keep
// room for when the columns are fitted to the list (a mobile number).
inline constexpr const char* kWidestNumber = "00000000000";
inline constexpr const char* kWidestTime = "0000-00-00 00:00:00";
inline constexpr const char* kWidestState = "余额不足";

// ---- layout, from the client rectangle ----
constexpr int kListInsetX = 10;       // the lists sit inside the tab control
constexpr int kListTop = 25;          // below the tabs' row
constexpr int kListBottomMargin = 25; // height = client height - 50
constexpr int kTabsBottomMargin = 15; // room for the note and the decoration

// ---- popups of the menu, and the decoration ----
constexpr int kPopupSending = 0;
constexpr int kPopupFailed = 1;
// The decoration: the picture's cell at (144, 0), 24 by 13 pixels, drawn 44
// pixels from the right and 14 from the bottom of the client area.
constexpr int kDecorationCellX = 144;
constexpr int kDecorationCellY = 0;
constexpr int kDecorationWidth = 24;
constexpr int kDecorationHeight = 13;
constexpr int kDecorationFromRight = 44;
constexpr int kDecorationFromBottom = 14;

// The row ID of a list cell: digits only, at least one, greater than 0.
bool ParseRowId(const CString& text, long* id);
// prefix + "ID IN (9,7)" for the IDs, in order, in as few statements as
// the statement buffer takes (kSqlBufferSize); none for no ID.
std::vector<std::string> IdListStatements(const std::string& prefix, const std::vector<long>& ids);
// The IDs in parts of at most `size`, in order.
std::vector<std::vector<long>> IdParts(const std::vector<long>& ids, size_t size);

}  // namespace sms_queue
