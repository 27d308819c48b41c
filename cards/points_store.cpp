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

}  // namespace

void SetPointsEntry(const char* kind, const CString& date, const CString& reason, const CString& change,
                    const CString& operatorName) {
  g_ColPointsDetail[1].strValue = kind;
  g_ColPointsDetail[2].strValue = date;
  g_ColPointsDetail[3].strValue = reason;
  g_ColPointsDetail[4].strValue = change;
  g_ColPointsDetail[5].strValue = operatorName;
}

bool StorePointsEntry(const CString& cardNumber, const CString& cardUpdate) {
  if (!g_pDb || !FormatSql("SELECT TOP 1 * FROM 会员卡积分详情")) return false;
  // The history row and the card's figures are one write: a card whose
  // totals differ from its history is never stored, whatever stops the
  // program in between.
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  int n = 0;
  for (int c = kFirstStoredColumn; c < kColPointsDetailCount; ++c, ++n) {
    SetFieldName(n, g_ColPointsDetail[c].szField);
    g_SqlValues[n] = g_ColPointsDetail[c].strValue;
  }
  SetFieldName(n, "所属会员卡");
  g_SqlValues[n++] = cardNumber;
  if (g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n) != 1 || !g_pDb->LastSucceeded()) return false;
  const int id = g_pDb->GetFieldInt("ID");
  g_pDb->Execute(cardUpdate);
  if (id <= 0 || !g_pDb->LastSucceeded() || !transaction.Commit()) return false;
  g_ColPointsDetail[kColEntryId].strValue.Format("%d", id);
  return true;
}

bool StorePointsAdjustment(const CString& cardNumber, const CString& levelName, const CString& cardUpdate) {
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen() || !StorePointsEntry(cardNumber, cardUpdate)) return false;
  RecomputeCardPoints(cardNumber, levelName);
  if (g_pDb->TransactionFailed() || !transaction.Commit()) {
    g_ColPointsDetail[kColEntryId].strValue.Empty();
    return false;
  }
  return true;
}

int StoredCardPoints(const CString& cardNumber) {
  const std::string number = SqlEscape(cardNumber.GetString());
  if (!g_pDb || !FormatSql("SELECT 积分 FROM 会员卡 WHERE 卡号='%s'", number.c_str())) return 0;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return 0;
  return g_pDb->GetFieldInt("积分");
}
