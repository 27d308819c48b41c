// A short message's row in the queue table 短信发送队列, written on any
// connection: the queue window stores through its own; a save that sends a
// message as part of its user action stores through the main connection
// inside its transaction and hands the row's ID to the window once the
// transaction is committed (dlg_ShortMsgDengDai::ShowStoredMessage).
#pragma once

#include "app/db_manager.h"
#include "platform/base/cstring.h"

// Adds one message to one number as a waiting row: every "$K" of the
// content becomes the greeting, ' and " are taken out of the content and
// the number, the names are stored as given; the table gives the row its
// ID, 时间 and 已失败 0. True with the new row's ID in *id when the row was
// stored; otherwise false, and the connection's outcome tells why (inside a
// transaction the failure dooms it).
bool StoreQueuedMessage(CDbManager* db, const CString& husband, const CString& wife, const CString& number,
                        const CString& content, long* id);

// Rows still handed over to the gateway when the program last stopped: the
// gateway may have them, so they become unconfirmed, and only the user's
// resend sends them again. Run at start, before the queue is read; true when
// the table took the statement.
bool UnconfirmLeftoverSends(CDbManager* db);
