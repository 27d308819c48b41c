// A short message's row in the queue table 短信发送队列, written on any
// connection: the queue window stores through its own; a save that sends a
// message as part of its user action stores through the main connection
// inside its transaction and hands the row's ID to the window once the
// transaction is committed (dlg_ShortMsgDengDai::ShowStoredMessage).
#pragma once

#include <functional>
#include <vector>

#include "app/db_manager.h"
#include "contact/sms_queue_list.h"
#include "platform/base/cstring.h"

// One receiving number of a message, with the couple's names its greeting
// is made of.
struct SmsRecipient {
  CString husband;
  CString wife;
  CString number;
};

// Adds one message to one number as a waiting row: every "$K" of the
// content becomes the greeting, ' and " are taken out of the content and
// the number, the names are stored as given; the table gives the row its
// ID, 时间 and 已失败 0. True with the new row's ID in *id when the row was
// stored; otherwise false, and the connection's outcome tells why (inside a
// transaction the failure dooms it).
bool StoreQueuedMessage(CDbManager* db, const CString& husband, const CString& wife, const CString& number,
                        const CString& content, long* id);

// The same for every recipient in turn, each with the greeting of its own
// names, through one row set opened once, so that the engine's insert is
// made once and only its values change from row to row; the caller's
// transaction makes them one write. `step` (may be empty) is called after
// each row with the number stored so far and may stop the work by
// answering false. True when every row was stored, with the rows as the
// table holds them (their ID and 时间 included) in *rows, in the
// recipients' order; false at the first row refused or a step that
// stopped, *rows then holding the rows stored before it.
bool StoreQueuedMessages(CDbManager* db, const std::vector<SmsRecipient>& recipients, const CString& content,
                         const std::function<bool(size_t stored)>& step, std::vector<SmsQueueRow>* rows);

// Rows still handed over to the gateway when the program last stopped: the
// gateway may have them, so they become unconfirmed, and only the user's
// resend sends them again. Run at start, before the queue is read; true when
// the table took the statement.
bool UnconfirmLeftoverSends(CDbManager* db);
