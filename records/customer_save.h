// Saving a customer record: the checks of the edit dialog's input in their
// fixed order, writing the row of table list, recomputing every membership
// card linked to it, rewriting its arrived products and, for a new record,
// queueing the referrer's messages; the reminder counts kept for the pane
// follow the saved record (ReminderRowChange). The dialog hands over a
// snapshot of its controls (CustomerForm); the save works on that snapshot
// and on the current values of g_ColCustomer, so it runs without any window.
#pragma once

#include <functional>
#include <vector>

#include "app/columns.h"
#include "app/row_as_read.h"
#include "app/row_digest.h"
#include "platform/base/cstring.h"
#include "records/string_pair_list.h"

// The amount paid with the last successful save (printed by the order and
// voucher print dialog).
extern int g_nPaidThisTime;

// ---- package content ----

constexpr int kPhotoStatusCount = 6;
constexpr int kProductStatusCount = 4;
constexpr int kStatusNotArrived = 0;
constexpr int kStatusArrived = 1;
constexpr int kStatusReworking = 2;
constexpr int kStatusCollected = 3;
extern const char* const kPhotoStatusNames[kPhotoStatusCount];
extern const char* const kProductStatusNames[kProductStatusCount];
// The status name of a row (row 0 is the photo row), empty when out of range.
CString PackageStatusName(int row, int status);

// One line of a photo package: row 0 is the photos, every further row a
// product with its delivery state and arrival date ("未填写" when none).
struct PackageRow {
  int nStatus = 0;
  CString strProduct;
  CString strDate;
};
using PackageRows = std::vector<PackageRow>;

// "status|product|date<>" for every row; row 0 always writes "未填写".
CString SerializePackageRows(const PackageRows& rows);
// The rows of a stored package text. A piece without a product field
// reads it as empty, one without a date as "未填写".
PackageRows ParsePackageText(const CString& text);

// One costume line: 类别, 套数, 区域, 编号.
struct CostumeRow {
  CString strField[4];
};
using CostumeRows = std::vector<CostumeRow>;
// Rows joined by "<>", each the four fields joined by single blanks.
CString SerializeCostumeRows(const CostumeRows& rows);
// The rows of a stored costume text; a missing field reads as empty.
CostumeRows ParseCostumeText(const CString& text);

// True when every byte is a digit or a comma; the empty text passes.
bool IsPhoneText(const CString& text);

// ---- the save ----

// One field to write: the database field name and its value.
struct FieldValue {
  char szField[50] = {};
  CString strValue;
};

// What the dialog's controls hold when the save starts.
struct CustomerForm {
  bool bNewRecord = true;
  // Per g_ColCustomer entry: whether a control shows that column, and its
  // text (kind 5 and 6: the joined text; kind 4 is taken from `grid`).
  bool bHasControl[kColCustomerCount] = {};
  CString strText[kColCustomerCount];
  PackageRows grid;
  bool bOnlyTotal = false;   // 只填总额
  CString strPaidNow;        // 本次缴款 (edit mode)
  // 打印小票, 打印订单, 给推荐人短信, 打印凭证
  int nOptions[4] = {};
  // The stored record as the dialog read it (edit mode): the save writes
  // over it only while no other program changed what it writes. Null
  // compares nothing.
  const RowAsRead* pAsRead = nullptr;
};

enum class SaveResult {
  Saved,
  Refused,       // a check failed: nothing written
  WriteFailed,   // the database refused a check or a write, or was busy:
                 // nothing of the save is stored
  ChangedElsewhere,  // another program changed fields the save would write
                     // over since the dialog read the record: nothing written
  DeletedElsewhere,  // another program deleted the record: nothing written
};

struct SaveOutcome {
  SaveResult result = SaveResult::Refused;
  CString strMessage;   // the refusal's text
  bool bPosted = false; // the message is posted to the dialog, not shown at once
  RowCheck check;       // ChangedElsewhere: what the comparison found
  RowDigest stored;     // Saved: the record as this save left it stored
};

// Hands over the ID of a short message the save stored in the queue table
// (for the queue window to show), once the save is committed.
using StoredMessageSink = std::function<void(long id)>;

// The save, from the order date check through the referrer messages. The
// checks against the stored rows (the number, the cards) run in the save's
// write transaction, so that of two programs saving one number at once the
// second finds the first's row and is refused. A check whose query could
// not run (the database busy past its time-out, or
// refusing) fails the save as WriteFailed, with the message of
// DbFailureMessage. The referrer messages of a new record are stored in
// the queue table inside the save's transaction; `showQueued` (may be
// empty) receives their IDs after the commit. An edit whose form carries
// the row as read compares it with the stored row in the transaction,
// before anything is written: ChangedElsewhere or DeletedElsewhere, nothing
// stored, when another program got there first. The form's card numbers come
// back zero-padded (the dialog shows them); `cardPairs` holds the cards
// linked while the dialog was open and gains this save's two;
// `referrerName` receives the referrer card's level name.
SaveOutcome SaveCustomerRecord(CustomerForm& form, StringPairList& cardPairs, CString& referrerName,
                               const StoredMessageSink& showQueued);
