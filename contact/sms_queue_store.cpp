#include "contact/sms_queue_store.h"

#include <cstring>

#include "contact/sms_queue_text.h"
#include "contact/sms_queue_window_internal.h"

namespace {

// The table's own names, in the order of the queue's columns: a save may
// store a row before the window has filled the queue's column table.
constexpr const char* const kQueueFields[kColSmsQueueCount] = {"ID", "先生", "小姐", "号码", "内容", "时间"};
// The fields a new row is given: 先生, 小姐, 号码, 内容.
constexpr int kFirstWrittenField = 1;
constexpr int kWrittenFields = 4;

}  // namespace

bool StoreQueuedMessages(CDbManager* db, const std::vector<SmsRecipient>& recipients, const CString& content,
                         const std::function<bool(size_t stored)>& step, std::vector<SmsQueueRow>* rows) {
  using namespace sms_queue;
  if (!db) return false;
  char names[kWrittenFields][kSqlFieldNameSize] = {};
  for (int i = 0; i < kWrittenFields; ++i)
    std::strncpy(names[i], kQueueFields[kFirstWrittenField + i], kSqlFieldNameSize - 1);
  // The row set stands on each row it adds, as the table filled it in.
  db->Query(kSqlOpenForAdd);
  if (!db->LastSucceeded()) return false;
  for (const SmsRecipient& to : recipients) {
    const CString values[kWrittenFields] = {to.husband, to.wife, WithoutQuotes(to.number),
                                            WithoutQuotes(FillSmsGreeting(content, SmsGreeting(to.husband, to.wife)))};
    if (!db->AddRecord(names, values, kWrittenFields) || !db->LastSucceeded()) return false;
    SmsQueueRow row;
    for (int c = 0; c < kColSmsQueueCount; ++c) db->GetFieldString(kQueueFields[c], &row.cells[c]);
    if (!ParseRowId(row.cells[kQueueColId], &row.id)) return false;
    row.state = kSmsWaiting;
    rows->push_back(std::move(row));
    if (step && !step(rows->size())) return false;
  }
  return true;
}

bool StoreQueuedMessage(CDbManager* db, const CString& husband, const CString& wife, const CString& number,
                        const CString& content, long* id) {
  *id = 0;
  std::vector<SmsQueueRow> rows;
  if (!StoreQueuedMessages(db, {{husband, wife, number}}, content, {}, &rows)) return false;
  *id = rows.front().id;
  return true;
}

bool UnconfirmLeftoverSends(CDbManager* db) {
  if (!db) return false;
  db->Execute(sms_queue::kSqlUnconfirmLeftovers);
  return db->LastSucceeded();
}
