// The save of the customer-record edit dialog.
#include "records/customer_save.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <utility>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/text_scrambler.h"
#include "app/text_utils.h"
#include "contact/sms_queue_store.h"
#include "controls/list_helpers.h"
#include "platform/afx/afx_debug.h"
#include "platform/data/sqlquote.h"
#include "records/reminder_counts.h"

int g_nPaidThisTime = 0;

const char* const kPhotoStatusNames[kPhotoStatusCount] = {"未拍摄", "已拍摄", "已看样", "设计版面", "已看版", "可发件"};
const char* const kProductStatusNames[kProductStatusCount] = {"未到件", "已到件", "反工中", "已取件"};

namespace {

constexpr const char* kNotEntered = "未填写";
constexpr const char* kStoredNoDate = "1940-01-01";
constexpr const char* kStudioName = "Lumora";
constexpr int kMaxSaveFields = 64;

// Entries of g_ColCustomer the save reads by position.
enum CustomerColumn {
  kEntryId = 0,
  kEntryNumber = 1,
  kEntryHusband = 2,
  kEntryWife = 3,
  kEntryWifePhone = 14,
  kEntryHusbandPhone = 15,
  kEntryOrderDate = 16,
  kEntryPaidTotal = 23,
  kEntryPackagePrice = 22,
  kEntryLater15 = 27,
  kEntryLater2 = 28,
  kEntryLater3 = 29,
  kEntryLaterTotal = 30,
  kEntryGrandTotal = 31,
  kEntryCard = 33,
  kEntryReferrerCard = 34,
  kEntryCardName = 35,
};

// The three posted refusals, kept scrambled.
constexpr const char* kOrderDateMissingHex = "0fc8a348975da246559d0fe4a315973ea21755f00fc7a3769751a2785574";
constexpr const char* kHusbandPhoneBadHex =
    "1bd4539bbe77f10bfc491bfc53e8be0ef127fc471bdf538fbe0ef10dfc461bb75399be43f126fc2a1ba1539ebe08f14bfc461bde5372be47"
    "f188fc97";
constexpr const char* kWifePhoneBadHex =
    "1bcb52f314a913f0e95c1bfc52e914a413c5e9521bdf528e14a413efe9531bb7529814e913c4e93f1ba1529f14a213a9e9531bde527314f6"
    "133ee9b8";

CString& Value(int column) { return g_ColCustomer[column].strValue; }

std::string Esc(const CString& text) { return platform::data::SqlEscape(text.GetString()); }

CString NumberText(long value) {
  CString s;
  s.Format("%ld", value);
  return s;
}

SaveOutcome Refuse(const CString& message) {
  SaveOutcome out;
  out.strMessage = message;
  return out;
}

SaveOutcome RefusePosted(const char* scrambled) {
  char plain[256] = {};
  UnscrambleHex(scrambled, plain, sizeof plain);
  SaveOutcome out = Refuse(plain);
  out.bPosted = true;
  return out;
}

void Append(std::vector<FieldValue>& fields, const char* name, const CString& value) {
  FieldValue f;
  std::strncpy(f.szField, name, sizeof f.szField - 1);
  f.strValue = value;
  fields.push_back(f);
}

// Refusal text for the first product row whose status and date disagree.
bool CheckProductRows(const PackageRows& rows, CString* message) {
  for (size_t r = 1; r < rows.size(); ++r) {
    const PackageRow& row = rows[r];
    const bool noDate = row.strDate == kNotEntered;
    if (row.nStatus == kStatusNotArrived && !noDate) {
      message->Format("%s  的来件状态输入有误", row.strProduct.GetString());
      return false;
    }
    if (row.nStatus > kStatusNotArrived && noDate) {
      message->Format("请输入 %s  的来件日期!", row.strProduct.GetString());
      return false;
    }
  }
  return true;
}

// The fields of the columns that have a control, in column order; their
// current values take the display forms.
void CollectColumns(const CustomerForm& form, std::vector<FieldValue>& fields) {
  for (int c = 1; c < kColCustomerCount; ++c) {
    if (!form.bHasControl[c]) continue;
    const ColumnDef& col = g_ColCustomer[c];
    CString value = col.nKind == kColPackage ? SerializePackageRows(form.grid) : form.strText[c];
    if (col.nKind == kColNumber && value.IsEmpty()) value = "0";
    Value(c) = value;
    if (!form.bNewRecord && col.nKind == kColPickList) {
      SetStarMark(Value(c), false);
      value = Value(c);
    }
    if (col.nKind == kColDate && Value(c) == kNotEntered) value = kStoredNoDate;
    Append(fields, col.szField, value);
  }
}

// A check's answer: a query that did not run answers neither yes nor no.
enum class Lookup { Found, Missing, Failed };

// Whether a card of that number exists; its level name into *name.
Lookup FindCard(const CString& number, CString* name) {
  if (!FormatSql("select 卡名 from 会员卡 where 卡号='%s'", Esc(number).c_str())) return Lookup::Failed;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return Lookup::Failed;
  if (g_pDb->GetRecordCount() <= 0) return Lookup::Missing;
  g_pDb->GetFieldString("卡名", name);
  return Lookup::Found;
}

// Whether another record carries the number.
Lookup FindNumber(const CString& number, long ownId) {
  if (!FormatSql("select ID from list where 客户编号='%s' and ID<>%ld", Esc(number).c_str(), ownId))
    return Lookup::Failed;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return Lookup::Failed;
  return g_pDb->GetRecordCount() > 0 ? Lookup::Found : Lookup::Missing;
}

// A save the database did not let through: nothing is stored, and the
// user learns why (that the database is busy, or what it said).
SaveOutcome FailedInDatabase() {
  SaveOutcome failed = Refuse(DbFailureMessage(g_pDb));
  failed.result = SaveResult::WriteFailed;
  return failed;
}

// The checks of the typed phone numbers; Saved when both pass.
SaveOutcome CheckPhones(const CustomerForm& form) {
  if (!IsPhoneText(form.strText[kEntryHusbandPhone])) return RefusePosted(kHusbandPhoneBadHex);
  if (!IsPhoneText(form.strText[kEntryWifePhone])) return RefusePosted(kWifePhoneBadHex);
  SaveOutcome ok;
  ok.result = SaveResult::Saved;
  return ok;
}

// The checks against what is stored: the number unique, the card and the
// referrer card in the table. Run inside the save's transaction, which
// holds the write lock, so that no other program stores the same number
// between the check and the write.
SaveOutcome CheckStored(const CustomerForm& form, CString& referrerName) {
  const long ownId = form.bNewRecord ? 0L : std::atol(Value(kEntryId).GetString());
  switch (FindNumber(Value(kEntryNumber), ownId)) {
    case Lookup::Failed: return FailedInDatabase();
    case Lookup::Found: return Refuse("编号重复!");
    case Lookup::Missing: break;
  }
  if (!Value(kEntryCard).IsEmpty()) {
    CString name;
    switch (FindCard(Value(kEntryCard), &name)) {
      case Lookup::Failed: return FailedInDatabase();
      case Lookup::Missing: return Refuse("错误的会员卡号!");
      case Lookup::Found: break;
    }
    Value(kEntryCardName) = name;
  } else {
    Value(kEntryCardName).Empty();
  }
  if (!Value(kEntryReferrerCard).IsEmpty()) {
    CString name;
    switch (FindCard(Value(kEntryReferrerCard), &name)) {
      case Lookup::Failed: return FailedInDatabase();
      case Lookup::Missing: return Refuse("错误的推荐人卡号!");
      case Lookup::Found: break;
    }
    referrerName = name;
  }
  SaveOutcome ok;
  ok.result = SaveResult::Saved;
  return ok;
}

void CollectComputedFields(const CustomerForm& form, std::vector<FieldValue>& fields) {
  const PackageRows& rows = form.grid;
  if (!rows.empty()) {
    Append(fields, "照片情况", NumberText(rows[0].nStatus));
    Append(fields, "照片状态", PackageStatusName(0, rows[0].nStatus));
  }
  int arrived = 0, collected = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].nStatus == kStatusArrived || rows[r].nStatus == kStatusCollected) ++arrived;
    if (rows[r].nStatus == kStatusCollected) ++collected;
  }
  Append(fields, "件总数", NumberText(rows.empty() ? 0 : static_cast<long>(rows.size()) - 1));
  Append(fields, "到件数量", NumberText(arrived));
  Append(fields, "取件数量", NumberText(collected));
  auto num = [](int c) { return std::atol(Value(c).GetString()); };
  if (!form.bOnlyTotal) {
    Value(kEntryLaterTotal) = NumberText(num(kEntryLater15) + num(kEntryLater3) + num(kEntryLater2));
    Value(kEntryGrandTotal) = NumberText(num(kEntryLaterTotal) + num(kEntryPackagePrice));
    Append(fields, "卡名称", Value(kEntryCardName));
    Append(fields, "前后期总额", Value(kEntryGrandTotal));
    Append(fields, "后期经额", Value(kEntryLaterTotal));
  } else {
    Value(kEntryGrandTotal) = NumberText(num(kEntryPackagePrice) + num(kEntryLaterTotal));
    Value(kEntryLater15) = Value(kEntryLater2) = Value(kEntryLater3) = "0";
    Append(fields, "卡名称", Value(kEntryCardName));
    Append(fields, "前后期总额", Value(kEntryGrandTotal));
    Append(fields, "一点五次", "0");
    Append(fields, "二次", "0");
    Append(fields, "三次", "0");
  }
}

// What the save writes into each field of the row as read (null: nothing).
WrittenText WrittenBy(const RowAsRead& row, const std::vector<FieldValue>& fields) {
  return [&row, &fields](int index) -> const CString* {
    const CString& name = row.Field(index).strField;
    for (const FieldValue& f : fields)
      if (std::strcmp(f.szField, name.GetString()) == 0) return &f.strValue;
    return nullptr;
  };
}

// An edit's comparison of the stored record with the record as the dialog
// read it, in the save's transaction before anything is written: AsRead
// when the form carries no row as read.
RowCheck CompareWithStored(const CustomerForm& form, const std::vector<FieldValue>& fields) {
  if (form.bNewRecord || !form.pAsRead) return RowCheck();
  CString key;
  key.Format("ID=%ld", std::atol(Value(kEntryId).GetString()));
  return form.pAsRead->ReadAndCompare(g_pDb, "list", key, WrittenBy(*form.pAsRead, fields));
}

// The outcome of a save that met another program's change or deletion.
SaveOutcome Elsewhere(RowCheck check) {
  SaveOutcome out;
  out.result = check.state == RowState::Changed ? SaveResult::ChangedElsewhere : SaveResult::DeletedElsewhere;
  out.check = std::move(check);
  return out;
}

// Writes the row; false when the database did not take it (the record to
// edit is gone, the write failed, or a new row's ID did not come back).
bool WriteRecord(const CustomerForm& form, const std::vector<FieldValue>& fields) {
  const int n = static_cast<int>(fields.size());
  for (int i = 0; i < n; ++i) {
    const size_t length = strnlen(fields[i].szField, kSqlFieldNameSize - 1);
    std::memcpy(g_SqlFieldNames[i], fields[i].szField, length);
    g_SqlFieldNames[i][length] = '\0';
    g_SqlValues[i] = fields[i].strValue;
  }
  if (form.bNewRecord) {
    g_pDb->Query("select top 1 * from list");
    if (!g_pDb->LastSucceeded()) return false;
    if (!g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n) || !g_pDb->LastSucceeded()) return false;
    CString id;
    g_pDb->GetFieldString("ID", &id);
    if (id.IsEmpty()) return false;
    Value(kEntryId) = id;
    return true;
  }
  const long id = std::atol(Value(kEntryId).GetString());
  if (!FormatSql("select * from list where id=%ld", id)) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return false;
  CString oldHusband, oldWife;
  g_pDb->GetFieldString("先生姓名", &oldHusband);
  g_pDb->GetFieldString("小姐姓名", &oldWife);
  if (!g_pDb->EditRecord(g_SqlFieldNames, g_SqlValues, n) || !g_pDb->LastSucceeded()) return false;
  // The record's follow-ups carry the couple's names: a changed name goes
  // there with the same save.
  const CString& husband = Value(kEntryHusband);
  const CString& wife = Value(kEntryWife);
  if (husband == oldHusband && wife == oldWife) return true;
  if (!FormatSql("update 电话回访 set 先生姓名='%s',小姐姓名='%s' where 客户id=%ld", Esc(husband).c_str(),
                 Esc(wife).c_str(), id))
    return false;
  g_pDb->Execute(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  g_bReloadFollowUps = 1;
  return true;
}

// The cards an edited record holds as stored, read before the save writes
// it: another program may have linked it to cards this dialog never read,
// and their figures must follow the record as this save leaves it.
bool AddStoredCards(const CustomerForm& form, StringPairList& cardPairs) {
  if (form.bNewRecord) return true;
  if (!FormatSql("select 卡号,推荐人卡号 from list where id=%ld", std::atol(Value(kEntryId).GetString()))) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  if (g_pDb->GetRecordCount() <= 0) return true;  // the write finds it gone
  CString card, referrer;
  g_pDb->GetFieldString("卡号", &card);
  g_pDb->GetFieldString("推荐人卡号", &referrer);
  // The recomputation takes each card's level from its own row.
  if (!card.IsEmpty()) cardPairs.Add(card, CString());
  if (!referrer.IsEmpty()) cardPairs.Add(referrer, CString());
  return true;
}

// The walk runs inside the save's transaction, which stores it whole or
// not at all: it leaves the studio's mark for a recomputation of every
// card (dbset 重新计算积分) as stored, so that one another program's failed
// recomputation left still asks the next start for it.
bool RecomputeLinkedCards(StringPairList& cardPairs, const CString& referrerName) {
  cardPairs.Add(Value(kEntryCard), Value(kEntryCardName));
  cardPairs.Add(Value(kEntryReferrerCard), referrerName);
  for (const StringPairNode* node = cardPairs.m_pHead; node; node = node->pNext)
    RecomputeCardPoints(node->strKey, node->strValue);
  // Inside the save's transaction any refused statement of the walk has
  // failed it.
  return !g_pDb->TransactionFailed();
}

bool RewriteArrivedProducts(const PackageRows& rows, int recordId, const CString& husband, const CString& wife) {
  if (!FormatSql("DELETE FROM 已到产品 WHERE 客户资料ID=%d", recordId)) return false;
  g_pDb->Execute(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].nStatus <= kStatusNotArrived) continue;
    if (!FormatSql("INSERT INTO 已到产品 (产品,到件日期,产品状态,先生姓名,小姐姓名,客户资料ID) VALUES "
                   "('%s','%s','%s','%s','%s',%d)",
                   Esc(rows[r].strProduct).c_str(), Esc(rows[r].strDate).c_str(),
                   Esc(PackageStatusName(static_cast<int>(r), rows[r].nStatus)).c_str(), Esc(husband).c_str(),
                   Esc(wife).c_str(), recordId))
      return false;
    g_pDb->Execute(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
  }
  return true;
}

// The referrer couple learns of the points this record earned them; nothing
// when the points rate is not above 0. The messages are made from what the
// save's transaction reads and stored in the queue table inside it, so that
// the record and its messages are kept or lost together. False when a
// statement failed (the transaction is then doomed).
bool QueueReferrerMessages(std::vector<long>* queued) {
  CString& referrer = Value(kEntryReferrerCard);
  referrer.Trim();
  if (referrer.IsEmpty()) return true;
  const int rate = g_CardLevels.GetRate();
  if (rate <= 0) return true;
  if (!FormatSql("SELECT 先生姓名,小姐姓名,先生电话,小姐电话 FROM 会员卡 WHERE 卡号='%s'", Esc(referrer).c_str()))
    return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  if (g_pDb->GetRecordCount() <= 0) return true;
  CString husband, wife, husbandPhone, wifePhone;
  g_pDb->GetFieldString("先生姓名", &husband);
  g_pDb->GetFieldString("小姐姓名", &wife);
  g_pDb->GetFieldString("先生电话", &husbandPhone);
  g_pDb->GetFieldString("小姐电话", &wifePhone);
  CString friends = Value(kEntryHusband);
  friends.Trim();
  CString wifeName = Value(kEntryWife);
  wifeName.Trim();
  if (!wifeName.IsEmpty()) {
    if (!friends.IsEmpty()) friends += "和";
    friends += wifeName;
  }
  const int points = std::atoi(Value(kEntryPackagePrice).GetString()) / rate;
  if (points <= 0) return true;
  const CString pointsText = NumberText(points);
  auto send = [&](CString name, CString phone, bool isHusband) {
    name.Trim();
    phone.Trim();
    if (name.IsEmpty() || phone.IsEmpty()) return true;
    CString text;
    text.Format("亲爱的%s您好，您的朋友%s在%s消费%s元，您获得了%s积分", name.GetString(), friends.GetString(),
                kStudioName, Value(kEntryPackagePrice).GetString(), pointsText.GetString());
    long id = 0;
    if (!StoreQueuedMessage(g_pDb, isHusband ? name : CString(), isHusband ? CString() : name, phone, text, &id))
      return false;
    queued->push_back(id);
    return true;
  };
  return send(husband, husbandPhone, true) && send(wife, wifePhone, false);
}

}  // namespace

CString PackageStatusName(int row, int status) {
  if (row == 0) return status >= 0 && status < kPhotoStatusCount ? kPhotoStatusNames[status] : "";
  return status >= 0 && status < kProductStatusCount ? kProductStatusNames[status] : "";
}

CString SerializePackageRows(const PackageRows& rows) {
  CString out;
  for (size_t r = 0; r < rows.size(); ++r)
    out.AppendFormat("%d|%s|%s<>", rows[r].nStatus, rows[r].strProduct.GetString(),
                     r == 0 ? kNotEntered : rows[r].strDate.GetString());
  return out;
}

PackageRows ParsePackageText(const CString& text) {
  std::list<CString> pieces;
  SplitString(text, "<>", pieces);
  PackageRows rows;
  for (const CString& piece : pieces) {
    std::list<CString> f;
    SplitString(piece, "|", f);
    PackageRow row;
    auto it = f.begin();
    row.nStatus = it != f.end() ? std::atoi(it->GetString()) : 0;
    if (it != f.end()) ++it;
    if (it != f.end()) row.strProduct = *it++;
    row.strDate = it != f.end() ? *it : CString(kNotEntered);
    rows.push_back(row);
  }
  return rows;
}

CString SerializeCostumeRows(const CostumeRows& rows) {
  CString out;
  for (size_t i = 0; i < rows.size(); ++i)
    out.AppendFormat("%s%s %s %s %s", i > 0 ? "<>" : "", rows[i].strField[0].GetString(),
                     rows[i].strField[1].GetString(), rows[i].strField[2].GetString(), rows[i].strField[3].GetString());
  return out;
}

CostumeRows ParseCostumeText(const CString& text) {
  std::list<CString> pieces;
  SplitString(text, "<>", pieces);
  CostumeRows rows;
  for (const CString& piece : pieces) {
    std::list<CString> fields;
    SplitString(piece, " ", fields);
    CostumeRow row;
    int i = 0;
    for (auto it = fields.begin(); it != fields.end() && i < 4; ++it) row.strField[i++] = *it;
    rows.push_back(row);
  }
  return rows;
}

bool IsPhoneText(const CString& text) {
  for (const char* p = text.GetString(); *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == ',')) return false;
  return true;
}

SaveOutcome SaveCustomerRecord(CustomerForm& form, StringPairList& cardPairs, CString& referrerName,
                               const StoredMessageSink& showQueued) {
  if (form.strText[kEntryOrderDate] == kNotEntered) return RefusePosted(kOrderDateMissingHex);
  CString message;
  if (!CheckProductRows(form.grid, &message)) return Refuse(message);
  for (int c : {kEntryNumber, kEntryCard, kEntryReferrerCard}) PadCardNumber(form.strText[c]);

  std::vector<FieldValue> fields;
  fields.reserve(kMaxSaveFields);
  CollectColumns(form, fields);
  if (Value(kEntryNumber).IsEmpty()) return Refuse("客户编号不能为空！");
  Value(kEntryPackagePrice).Trim();
  if (Value(kEntryPackagePrice).IsEmpty()) return Refuse("请填写金额！");
  const SaveOutcome phones = CheckPhones(form);
  if (phones.result != SaveResult::Saved) return phones;

  // The checks against the stored rows, the row, the linked cards'
  // figures, the arrived products, the option flags and a new record's
  // messages to its referrer run in one transaction: stored together or
  // not at all, and checked under the same write lock as written.
  std::vector<long> queued;
  SaveOutcome saved;
  const CString idBefore = Value(kEntryId);
  const int flagsBefore[4] = {g_bPrintReceipt, g_bPrintOrder, g_bSmsToReferrer, g_bPrintVoucher};
  {
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen()) return FailedInDatabase();
    // The reminders pane's counts follow this record without a count of
    // the whole table after the save.
    ReminderRowChange reminders;
    reminders.Begin(form.bNewRecord ? 0L : std::atol(Value(kEntryId).GetString()));
    const SaveOutcome checked = CheckStored(form, referrerName);
    if (checked.result != SaveResult::Saved) return checked;
    CollectComputedFields(form, fields);
    ASSERT(static_cast<int>(fields.size()) <= kMaxSaveFields);
    RowCheck asRead = CompareWithStored(form, fields);
    if (asRead.state == RowState::Unreadable) return FailedInDatabase();
    if (asRead.state != RowState::AsRead) return Elsewhere(std::move(asRead));
    bool stored = AddStoredCards(form, cardPairs) && WriteRecord(form, fields) &&
                  RecomputeLinkedCards(cardPairs, referrerName) &&
                  RewriteArrivedProducts(form.grid, std::atoi(Value(kEntryId).GetString()), Value(kEntryHusband),
                                         Value(kEntryWife)) &&
                  SaveOptionFlags(form.nOptions[0], form.nOptions[1], form.nOptions[2], form.nOptions[3]) &&
                  (!form.bNewRecord || !g_bSmsToReferrer || QueueReferrerMessages(&queued));
    if (stored) reminders.Written(std::atol(Value(kEntryId).GetString()));
    // The record as stored at the commit, every column of it: the lists
    // that show it hold it as this desk left it.
    RowDigest storedRow;
    if (stored) {
      CString key;
      key.Format("ID=%ld", std::atol(Value(kEntryId).GetString()));
      stored = DigestStoredRow(g_pDb, "list", key, &storedRow);
    }
    if (!stored || !transaction.Commit()) {
      // A new row's ID came from a row that is not stored, and the option
      // flags stay as they are stored.
      Value(kEntryId) = idBefore;
      g_bPrintReceipt = flagsBefore[0];
      g_bPrintOrder = flagsBefore[1];
      g_bSmsToReferrer = flagsBefore[2];
      g_bPrintVoucher = flagsBefore[3];
      return FailedInDatabase();
    }
    reminders.Committed();
    saved.stored = std::move(storedRow);
  }
  if (!form.bNewRecord) {
    g_nPaidThisTime = static_cast<int>(std::atol(form.strPaidNow.GetString()));
  } else {
    g_nPaidThisTime = static_cast<int>(std::atol(form.strText[kEntryPaidTotal].GetString()));
    if (showQueued)
      for (long id : queued) showQueued(id);
  }
  saved.result = SaveResult::Saved;
  return saved;
}
