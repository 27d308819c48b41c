#include "contact/sms_queue_store.h"

#include <cstring>

#include "contact/sms_queue_text.h"
#include "contact/sms_queue_window_internal.h"

bool StoreQueuedMessage(CDbManager* db, const CString& husband, const CString& wife, const CString& number,
                        const CString& content, long* id) {
  using namespace sms_queue;
  *id = 0;
  if (!db) return false;
  const CString text = WithoutQuotes(FillSmsGreeting(content, SmsGreeting(husband, wife)));
  // The table's own names: a save may store a row before the window has
  // filled the queue's column table.
  char names[4][kSqlFieldNameSize] = {};
  const char* const fields[4] = {"先生", "小姐", "号码", "内容"};
  for (int i = 0; i < 4; ++i) std::strncpy(names[i], fields[i], kSqlFieldNameSize - 1);
  const CString values[4] = {husband, wife, WithoutQuotes(number), text};
  db->Query(kSqlOpenForAdd);
  if (!db->LastSucceeded()) return false;
  if (!db->AddRecord(names, values, 4) || !db->LastSucceeded()) return false;
  CString idText;
  db->GetFieldString("ID", &idText);
  return ParseRowId(idText, id);
}

bool UnconfirmLeftoverSends(CDbManager* db) {
  if (!db) return false;
  db->Execute(sms_queue::kSqlUnconfirmLeftovers);
  return db->LastSucceeded();
}
