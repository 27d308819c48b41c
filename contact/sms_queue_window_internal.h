// What the files of the SMS queue window share: its statements, texts and
// the numbers of its layout and decoration.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "app/columns.h"
#include "contact/sms_queue_text.h"
#include "platform/base/cstring.h"

namespace sms_queue {

// ---- statements (the window's own connection; the fills through the main
// one while the window has none) ----
// At start nothing is being handed over: rows still in state 2 were handed
// over by a run that ended before their answer, and are unconfirmed.
inline constexpr const char* kSqlUnconfirmLeftovers = "UPDATE 短信发送队列 SET 已失败=3 WHERE 已失败=2";
// A list's fill, a page at a time, newest first: the page's rows of the
// states given (%s) below an ID (%ld).
inline constexpr const char* kSqlFillPage =
    "SELECT TOP %d * FROM 短信发送队列 WHERE (%s) AND ID<%ld ORDER BY ID DESC";
constexpr int kFillPageRows = 500;
// The rows a batch reads in one page.
constexpr int kBatchPageRows = 500;
// The sending list: the waiting rows and those being sent, as its tab's
// count counts them.
inline constexpr const char* kFillStatesSending = "已失败=0 OR 已失败=2";
// The failed list: the unconfirmed rows above the failed ones.
inline constexpr const char* kFillStatesUnconfirmed = "已失败=3";
inline constexpr const char* kFillStatesFailed = "已失败=1 OR 已失败>=4";
inline constexpr const char* kSqlOpenForAdd = "select top 1 * from 短信发送队列";
inline constexpr const char* kSqlRowById = "SELECT * FROM 短信发送队列 WHERE ID=%ld";
// The send cycle's: the newest waiting row, and the waiting rows of one
// text (followed by the quoted text).
inline constexpr const char* kSqlNewestWaiting = "SELECT TOP 1 * FROM 短信发送队列 WHERE 已失败=0 ORDER BY ID DESC";
// A page of them, below an ID (%ld), newest first.
inline constexpr const char* kSqlWaitingOfTextPrefix =
    "SELECT TOP %d * FROM 短信发送队列 WHERE 已失败=0 AND ID<%ld AND 内容=";
inline constexpr const char* kSqlWaitingOfTextOrder = " ORDER BY ID DESC";
// The counts of the reminders' buttons, counted by the engine (column n).
inline constexpr const char* kSqlCountSending = "select count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2";
inline constexpr const char* kSqlCountFailed = "select count(*) as n from 短信发送队列 where 已失败=1 or 已失败>=3";
// Each followed by a condition on the rows' IDs ("ID=9 OR ID=7"), which
// runs as a list of them ("ID IN (9,7)", IdListStatements).
inline constexpr const char* kSqlRowsPrefix = "SELECT * FROM 短信发送队列 WHERE ";
inline constexpr const char* kSqlWaitingRowsPrefix = "SELECT * FROM 短信发送队列 WHERE 已失败=0 AND ";
inline constexpr const char* kSqlResendPrefix = "UPDATE 短信发送队列 SET 已失败=0,时间=now() WHERE ";
inline constexpr const char* kSqlRemovePrefix = "DELETE FROM 短信发送队列 WHERE ";
// A batch's part is handed over in one transaction, which holds the file's
// write lock from its start: the IDs of the part that still wait are read,
// and just those are marked. No other program can change a row between the
// two, so what was read is what was marked, and a program that comes to
// the same rows after finds them taken.
inline constexpr const char* kSqlWaitingIdsPrefix = "SELECT ID FROM 短信发送队列 WHERE 已失败=0 AND ";
inline constexpr const char* kSqlMarkHandedOverPrefix = "UPDATE 短信发送队列 SET 已失败=2 WHERE 已失败=0 AND ";
inline constexpr const char* kSqlMarkUnconfirmedPrefix = "UPDATE 短信发送队列 SET 已失败=3 WHERE ";
inline constexpr const char* kSqlBackToWaitingPrefix = "UPDATE 短信发送队列 SET 已失败=0 WHERE ";
// A failed batch's: followed by its state, " WHERE " and the condition.
inline constexpr const char* kSqlSetStatePrefix = "UPDATE 短信发送队列 SET 已失败=";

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
// "ID=9 OR ID=7" for the IDs, in order.
std::string ConditionOf(const std::vector<long>& ids);
// prefix + "ID IN (9,7)" for the IDs of a condition ("ID=9 OR ID=7"), in
// order, as few statements as the statement buffer takes (kSqlBufferSize).
std::vector<std::string> IdListStatements(const std::string& prefix, const std::string& condition);
// The IDs a condition names.
std::unordered_set<long> IdsNamedBy(const std::string& condition);
// The same IDs as conditions of their own ("ID=9 OR ID=7"), one for each of
// those statements: the parts a large batch's rows change state in, one
// transaction each.
std::vector<std::string> IdListParts(const std::string& prefix, const std::string& condition);

}  // namespace sms_queue
