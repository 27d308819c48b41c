// The queue table 短信发送队列: every statement on it is written here, each
// naming the states (已失败) of the rows it acts on, so that a row another
// program moved meanwhile is left as that program left it.
//
// An operation takes the rows by ID, as numbers, and builds its statements
// from them; one that writes is one transaction, all of it stored or none,
// and answers which of the rows it changed. None knows of a window or its
// lists: each runs on whatever connection, and so on whatever thread, its
// caller gives it. The queue window's writes that no user waits for (a
// batch handed over, a result, the start's leftovers, a resend) go
// through its writer's connection on the writer's thread
// (sms_queue_window_writer.h), the user's own (a send, a cancel, a delete)
// through the window's connection; a save that sends a message as part of
// its user action stores through the main connection inside its transaction and hands the row's ID to the
// window once the transaction is committed
// (dlg_ShortMsgDengDai::ShowStoredMessage).
//
// The states: 0 waiting, 2 handed over to the gateway, 1 failed, 3 not
// confirmed (handed over, and no answer came), 4 to 7 refused by the
// gateway (sms_queue_text.h). The sending list shows 0 and 2, the failed
// list 1 and 3 and up.
#pragma once

#include <functional>
#include <vector>

#include "app/db_manager.h"
#include "contact/sms_queue_batch_rows.h"
#include "contact/sms_queue_list.h"
#include "platform/base/cstring.h"

namespace platform {
class ProgramPresence;
}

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

// Rows a stopped program had handed over to the gateway and never heard
// back about: the gateway may have them, so they become unconfirmed, and
// only the user's resend sends them again. Only while no other program is
// present on the file (`presence`, this program's own; null or not held:
// somebody may be, and nothing changes), since a running program's rows
// handed over are out at the gateway now; the look is made inside the
// statement's write transaction, so that a program that starts after it
// hands nothing over before the commit; the write lock is taken only when
// a row is left to mark. The rows `own` (this program's batches that are
// out) are left. Run at start, before the queue is read,
// and at the queue window's ticks. True when the table took the statement
// or another program was present, with the rows it changed in *changed
// (when given).
bool UnconfirmLeftoverSends(CDbManager* db, const platform::ProgramPresence* presence,
                            const std::vector<long>& own = {}, long* changed = nullptr);

// The rows of a list, by state.
enum class SmsListRows {
  Sending,      // waiting or handed over (0, 2): the sending list, as its count counts it
  Unconfirmed,  // not confirmed (3): the failed list's first
  Failed,       // failed or refused (1, 4 and up): the failed list's others
};

// The queue table on one connection. Every read and write answers false
// when the table refused it (the connection's outcome says why); a write
// then changed nothing.
class SmsQueueTable {
 public:
  explicit SmsQueueTable(CDbManager* db) : db_(db) {}

  // ---- reads ----
  // A page of a list's rows, newest first: at most `count` of them, with
  // IDs below `below`.
  bool ReadListPage(SmsListRows rows, int count, long below, std::vector<SmsQueueRow>* page);
  // The row `id`, in whatever state; *found false when there is none.
  bool ReadRow(long id, SmsQueueRow* row, bool* found);
  // The newest waiting row; *found false when none waits.
  bool ReadNewestWaiting(SmsQueueRow* row, bool* found);
  // A page of the waiting rows of one text, newest first: at most `count`
  // of them, with IDs below `below`, onto the batch's rows (`rows`, whose
  // text it is): those of the text byte for byte (the engine may compare
  // it without regard to case). *read gets how many rows the page held,
  // and the lowest ID among them.
  struct PageRead {
    int rows = 0;
    long lowest = 0;
  };
  bool ReadWaitingOfText(int count, long below, SmsBatchRows* rows, PageRead* read);
  // Those of the rows `ids` that wait, in no order.
  bool ReadWaiting(const std::vector<long>& ids, std::vector<SmsQueueRow>* rows);
  // The counts of the two lists' rows, counted by the engine.
  bool Count(int* sending, int* failed);

  // ---- writes: each one transaction, which takes the file's write lock as
  // it begins, so that the rows it reads in a state stay so until it has
  // changed them; *changed gets the IDs it changed, in the order of `ids` ----
  // Waiting -> handed over (2): a batch's part the window sends.
  bool MarkHandedOver(const std::vector<long>& ids, std::vector<long>* changed);
  // Waiting -> failed (1): a batch's rows without a number.
  bool FailWithoutNumber(const std::vector<long>& ids, std::vector<long>* changed);
  // A batch the gateway took: its rows handed over (2), or made unconfirmed
  // meanwhile by a program that saw no other present (3), are deleted.
  bool StoreSent(const std::vector<long>& ids, std::vector<long>* changed);
  // A batch the gateway did not take: the same rows take `state` (1, 3 to
  // 7), which says why.
  bool StoreFailed(const std::vector<long>& ids, int state, std::vector<long>* changed);
  // A batch never begun when the window went: the same rows wait again.
  bool BackToWaiting(const std::vector<long>& ids, std::vector<long>* changed);
  // A batch begun and not answered when the window went: its rows still
  // handed over become unconfirmed (3).
  bool Unconfirm(const std::vector<long>& ids, std::vector<long>* changed);
  // The user's resend: the rows in a failed list's state wait again with a
  // new 时间; *resent gets them as the table holds them now, in no order.
  bool Resend(const std::vector<long>& ids, std::vector<SmsQueueRow>* resent);
  // The user's cancel in the sending list: the rows still waiting are
  // deleted (those being sent are the gateway's).
  bool Cancel(const std::vector<long>& ids, std::vector<long>* changed);
  // The user's delete in the failed list: the rows still in a failed
  // list's state are deleted.
  bool DeleteFailed(const std::vector<long>& ids, std::vector<long>* changed);

 private:
  // Reads the rows one statement gives.
  bool ReadRows(const char* sql, std::vector<SmsQueueRow>* rows);
  // In one transaction: the IDs of `ids` whose rows are in `states`, then
  // `head` (a statement whose condition names `states` and ends in "AND ")
  // over just those; true when each statement took exactly the rows read.
  bool Change(const std::vector<long>& ids, const char* states, const std::string& head,
              std::vector<long>* changed);

  CDbManager* db_;
};
