// What the files of the SMS queue window share: its statements, texts and
// the numbers of its layout and decoration.
#pragma once

#include "app/columns.h"
#include "platform/base/cstring.h"

namespace sms_queue {

// ---- statements (the window's own connection, except the two loads) ----
// At start nothing is being handed over: rows still in state 2 were handed
// over by a run that ended before their answer, and are unconfirmed.
inline constexpr const char* kSqlUnconfirmLeftovers = "UPDATE 短信发送队列 SET 已失败=3 WHERE 已失败=2";
inline constexpr const char* kSqlLoadSending = "SELECT * FROM 短信发送队列 WHERE 已失败=0 order by ID";
inline constexpr const char* kSqlLoadFailed = "SELECT * FROM 短信发送队列 WHERE 已失败=1 order by ID";
inline constexpr const char* kSqlLoadUnconfirmed =
    "SELECT * FROM 短信发送队列 WHERE 已失败=2 OR 已失败=3 order by ID";
inline constexpr const char* kSqlOpenForAdd = "select top 1 * from 短信发送队列";
inline constexpr const char* kSqlRowById = "SELECT * FROM 短信发送队列 WHERE ID=%ld";
// The counts of the reminders' buttons, counted by the engine (column n).
inline constexpr const char* kSqlCountSending = "select count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2";
inline constexpr const char* kSqlCountFailed = "select count(*) as n from 短信发送队列 where 已失败=1 or 已失败=3";
inline constexpr const char* kSqlResend = "UPDATE 短信发送队列 SET 已失败=0,时间=now() WHERE ID=%ld";
inline constexpr const char* kSqlRemove = "DELETE FROM 短信发送队列 WHERE ID=%ld";
// The send cycle's, each followed by a batch's condition ("ID=9 OR ID=7").
inline constexpr const char* kSqlMarkHandedOverPrefix = "UPDATE 短信发送队列 SET 已失败=2 WHERE ";
inline constexpr const char* kSqlRemoveBatchPrefix = "DELETE FROM 短信发送队列 WHERE ";
inline constexpr const char* kSqlMarkFailedPrefix = "UPDATE 短信发送队列 SET 已失败=1 WHERE ";
inline constexpr const char* kSqlMarkUnconfirmedPrefix = "UPDATE 短信发送队列 SET 已失败=3 WHERE ";
inline constexpr const char* kSqlBackToWaitingPrefix = "UPDATE 短信发送队列 SET 已失败=0 WHERE ";
// IDs of a batch's condition run in one statement; a longer condition runs
// in parts.
constexpr int kIdsPerStatement = 200;

// ---- texts ----
// The page cache of the window's own connection, in KB.
inline constexpr int kOwnConnectionCacheKb = 2048;
inline constexpr const char* kMsgOwnConnectionFailed = "读取短信发送队列失败!短信模块将无法正常工作";
inline constexpr const char* kMsgWorkerFailed = "短信发送环境初始化失败! 暂时无法发送短信!";
inline constexpr const char* kAskCancel = "是否确定取消发送选定的短信?";
inline constexpr const char* kAskDelete = "是否确定删除?";
inline constexpr const char* kAskResend = "是否确定重发选中短信?";
// Asked instead, defaulting to No, when a chosen row is unconfirmed.
inline constexpr const char* kAskResendUnconfirmed =
    "选中的短信中有未确认的短信，网关可能已经发出，重发后对方可能收到两次。\n是否确定重发选中短信?";
inline constexpr const char* kConfirmCaption = "确认操作";
inline constexpr const char* kTabSendingText = "正在发送";
inline constexpr const char* kTabFailedText = "失败队列";
inline constexpr const char* kPicturePath = "skins\\msg.png";
// The failed list's own last column: the state of a row that is not simply
// failed.
inline constexpr const char* kStateCaption = "状态";
inline constexpr const char* kStateUnconfirmed = "未确认";
// A row that had no number to send to.
inline constexpr const char* kStateNoNumber = "无号码";

// ---- the queue's columns (g_ColSmsQueue) ----
constexpr int kQueueColId = 0;
constexpr int kQueueColHusband = 1;
constexpr int kQueueColWife = 2;
constexpr int kQueueColNumber = 3;
constexpr int kQueueColContent = 4;
constexpr int kQueueColTime = 5;
// The failed list only, after the queue's columns.
constexpr int kFailedColState = kColSmsQueueCount;
constexpr int kFailedColStateWidth = 60;

// ---- layout, from the client rectangle ----
constexpr int kListInsetX = 10;       // the lists sit inside the tab control
constexpr int kListTop = 25;          // below the tabs' row
constexpr int kListBottomMargin = 25; // height = client height - 50
constexpr int kTabsBottomMargin = 15; // room for the decoration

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

}  // namespace sms_queue
