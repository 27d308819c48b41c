#include "cards/points_store.h"

#include <string.h>

#include <string>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "platform/data/sqlquote.h"

using platform::data::SqlEscape;

namespace {

// Positions in g_ColPointsDetail.
constexpr int kColEntryId = 0;
constexpr int kFirstStoredColumn = 1;

void SetFieldName(int i, const char* name) {
  strncpy(g_SqlFieldNames[i], name, kSqlFieldNameSize - 1);
  g_SqlFieldNames[i][kSqlFieldNameSize - 1] = '\0';
}

// Adds the history row of the entry for `cardNumber`; its new ID, 0 when
// the row was not stored.
int AddHistoryRow(const CString& cardNumber) {
  g_pDb->Query("SELECT TOP 1 * FROM 会员卡积分详情");
  if (!g_pDb->LastSucceeded()) return 0;
  int n = 0;
  for (int c = kFirstStoredColumn; c < kColPointsDetailCount; ++c, ++n) {
    SetFieldName(n, g_ColPointsDetail[c].szField);
    g_SqlValues[n] = g_ColPointsDetail[c].strValue;
  }
  SetFieldName(n, "所属会员卡");
  g_SqlValues[n++] = cardNumber;
  if (g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n) != 1 || !g_pDb->LastSucceeded()) return 0;
  return g_pDb->GetFieldInt("ID");
}

// One operation in one transaction: the card's figures (`figures`, the SET
// list), asking in the same statement that the card holds at least `takes`
// points when it takes any; then the history row; then, given a level, the
// card's points recomputed.
PointsOutcome StoreOperation(const CString& cardNumber, const CString& figures, int takes,
                             const CString* levelName) {
  PointsOutcome outcome;
  if (!g_pDb) return outcome;
  const std::string number = SqlEscape(cardNumber.GetString());
  CString update;
  update.Format("UPDATE 会员卡 SET %s WHERE 卡号='%s'", figures.GetString(), number.c_str());
  if (takes > 0) update.AppendFormat(" AND 积分>=%d", takes);

  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return outcome;
  const long changed = g_pDb->ExecuteCounted(update);
  if (changed < 0) return outcome;
  if (changed == 0) {
    // Read under the same write lock: what the card holds is what kept the
    // statement from changing it. Nothing is stored.
    StoredPoints held;
    if (ReadStoredPoints(cardNumber, &held)) {
      outcome.result = PointsResult::TooFew;
      outcome.held = held.points;
    } else if (g_pDb->LastSucceeded()) {
      outcome.result = PointsResult::NoCard;
    }
    return outcome;
  }
  // The history row and the card's figures are one write: a card whose
  // totals differ from its history is never stored, whatever stops the
  // program in between.
  const int id = AddHistoryRow(cardNumber);
  if (id <= 0) return outcome;
  if (levelName) RecomputeCardPoints(cardNumber, *levelName);
  if (g_pDb->TransactionFailed() || !transaction.Commit()) return outcome;
  g_ColPointsDetail[kColEntryId].strValue.Format("%d", id);
  outcome.result = PointsResult::Stored;
  return outcome;
}

}  // namespace

void SetPointsEntry(const char* kind, const CString& date, const CString& reason, const CString& change,
                    const CString& operatorName) {
  g_ColPointsDetail[1].strValue = kind;
  g_ColPointsDetail[2].strValue = date;
  g_ColPointsDetail[3].strValue = reason;
  g_ColPointsDetail[4].strValue = change;
  g_ColPointsDetail[5].strValue = operatorName;
}

PointsOutcome StoreRedemption(const CString& cardNumber, int points) {
  if (points <= 0) return PointsOutcome();
  CString figures;
  figures.Format("积分=积分-%d,已回馈积分=已回馈积分+%d", points, points);
  return StoreOperation(cardNumber, figures, points, nullptr);
}

PointsOutcome StorePointsAdjustment(const CString& cardNumber, const CString& levelName, int change) {
  CString figures;
  figures.Format("积分=积分+(%d),总积分=总积分+(%d),手动加减=手动加减+(%d)", change, change, change);
  return StoreOperation(cardNumber, figures, change < 0 ? -change : 0, &levelName);
}

CString PointsRefusalText(const PointsOutcome& outcome, const char* tooFew) {
  CString text;
  switch (outcome.result) {
    case PointsResult::TooFew:
      text.Format("%s\n另一程序已改动该卡的积分，该卡现有积分 %d。", tooFew, outcome.held);
      return text;
    case PointsResult::NoCard: return "没有找到该会员卡，它已被另一程序删除!";
    case PointsResult::Stored: return text;
    case PointsResult::Failed: break;
  }
  return DbFailureMessage(g_pDb);
}

bool ReadStoredPoints(const CString& cardNumber, StoredPoints* figures) {
  const std::string number = SqlEscape(cardNumber.GetString());
  if (!g_pDb || !FormatSql("SELECT 积分,总积分 FROM 会员卡 WHERE 卡号='%s'", number.c_str())) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return false;
  figures->points = g_pDb->GetFieldInt("积分");
  figures->total = g_pDb->GetFieldInt("总积分");
  return true;
}

int StoredCardPoints(const CString& cardNumber) {
  StoredPoints figures;
  return ReadStoredPoints(cardNumber, &figures) ? figures.points : 0;
}
