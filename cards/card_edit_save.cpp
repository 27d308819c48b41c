// Storing the card: the input read and validated, then in one transaction
// the three uniqueness checks, the level's rule, the row added or written,
// and what a changed number or level carries into the customer records,
// the points history and the customer page. Every text pasted into a
// statement is quoted; an ID is an integer.
#include <string>
#include <utility>
#include <vector>

#include "app/card_levels.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/row_digest.h"
#include "app/sql_fits.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/reshoot_rule.h"
#include "controls/list_helpers.h"
#include "controls/text_loss.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/data/sqlquote.h"

using platform::data::SqlEscape;

namespace {

// What a date never entered is stored as.
constexpr const char* kStoredNoDate = "1940-01-01";
// The refusal of a level another program deleted since the dialog listed
// the levels (its name).
constexpr const char* kLevelGoneText = "卡类型 %s 已被另一程序删除，请重新选择！";

std::string Quoted(const CString& text) { return SqlEscape(text.GetString()); }

// "field='value'", where an empty value also finds a stored empty text,
// which the database keeps as NULL.
std::string Matches(const char* field, const CString& value) {
  std::string f(field);
  if (value.IsEmpty()) return "(" + f + " is null or " + f + "='')";
  return f + "='" + Quoted(value) + "'";
}

// Runs a statement on the shared buffer; false when it did not run.
bool Run(bool formatted) {
  // A statement that did not fit is told to the user and fails the action.
  if (!SqlFits(formatted) || !g_pDb) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

// The customer list's column of a field, -1 when it is not shown.
int CustomerListColumn(const char* field) {
  int column = 0;
  for (int i = 0; i < kColCustomerCount; ++i) {
    if (!g_ColCustomer[i].bShown) continue;
    if (strcmp(g_ColCustomer[i].szField, field) == 0) return column;
    ++column;
  }
  return -1;
}

int CustomerEntry(const char* field) {
  for (int i = 0; i < kColCustomerCount; ++i)
    if (strcmp(g_ColCustomer[i].szField, field) == 0) return i;
  return -1;
}

}  // namespace

bool dlg_kaedit::ReadInput() {
  CString number;
  m_editCardNumber.GetWindowText(number);
  number.Trim();
  PadCardNumber(number);
  m_editCardNumber.SetWindowText(number);
  g_ColCard[kCardColNumber].strValue = number;
  g_ColCard[kCardColLevel].strValue.Empty();
  if (m_comboLevel.GetCurSel() >= 0) m_comboLevel.GetLBText(m_comboLevel.GetCurSel(), g_ColCard[kCardColLevel].strValue);
  m_editHusband.GetWindowText(g_ColCard[kCardColHusband].strValue);
  m_editWife.GetWindowText(g_ColCard[kCardColWife].strValue);
  m_editSerial.GetWindowText(g_ColCard[kCardColSerial].strValue);
  m_editHusbandPhone.GetWindowText(g_ColCard[kCardColHusbandPhone].strValue);
  m_editWifePhone.GetWindowText(g_ColCard[kCardColWifePhone].strValue);
  m_btnReshootDate.GetWindowText(g_ColCard[kCardColReshootDate].strValue);
  for (int column : kCardStoredColumns) g_ColCard[column].strValue.Trim();
  // The serial is stored padded; the edit box keeps what the user typed.
  if (g_ColCard[kCardColSerial].strValue.IsEmpty()) {
    MessageBox("编号不能为空！");
    return false;
  }
  PadCardNumber(g_ColCard[kCardColSerial].strValue);
  return true;
}

bool dlg_kaedit::SaveCard() {
  if (!g_pDb || !g_szSql) return false;
  if (!ReadInput()) return false;
  const int id = IsEditMode() ? atoi(g_ColCard[kCardColId].strValue.GetString()) : 0;
  // Characters the code page cannot hold would be stored as "?": the user
  // decides.
  const std::pair<CWnd*, int> texts[] = {
      {&m_editHusband, kCardColHusband},           {&m_editWife, kCardColWife},
      {&m_editCardNumber, kCardColNumber},         {&m_editSerial, kCardColSerial},
      {&m_editHusbandPhone, kCardColHusbandPhone}, {&m_editWifePhone, kCardColWifePhone},
  };
  std::vector<StoredTextField> fields;
  for (const auto& [edit, column] : texts) fields.push_back({edit->GetSafeHwnd(), g_ColCard[column].szCaption});
  if (!ConfirmTextLoss(this, fields)) return false;
  const bool edit = IsEditMode() && id > 0;
  CString refusal;
  const GuardedSave saved = SaveAskingAboutOthers(
      this, m_rowAsRead, kWhatCard, true,
      [&](RowCheck* check) {
        return StoreCardRecord(IsEditMode() ? id : 0, edit ? m_strOldNumber : CString(),
                               edit ? m_strOldLevel : CString(), &m_strIssueDate, &refusal,
                               edit ? &m_rowAsRead : nullptr, check, &m_storedRow);
      },
      [this](const RowCheck& check) { LoadOtherChange(check); },
      // What the other program stored is what a changed number or level is
      // carried from now.
      [this](const RowCheck& check) { TakeStoredNumberAndLevel(check); });
  if (saved == GuardedSave::Failed) {
    // A card another row takes the place of, a level another program
    // deleted, or what the database said.
    MessageBox(refusal.IsEmpty() ? DbFailureMessage(g_pDb).GetString() : refusal.GetString());
    CString levelGone;
    levelGone.Format(kLevelGoneText, g_ColCard[kCardColLevel].strValue.GetString());
    if (refusal == levelGone) {
      // The levels as stored, the card's own (a new card: the first) chosen.
      m_comboLevel.ResetContent();
      for (int i = 0; i < g_CardLevels.m_nCount; ++i) m_comboLevel.AddString(g_CardLevels.m_rules[i].strName);
      if (edit)
        SelectLevel(m_strOldLevel);
      else
        m_comboLevel.SetCurSel(0);
    }
  }
  if (saved != GuardedSave::Saved) return false;
  KeepListedDigest(m_pTargetList, g_ColCard[kCardColId].strValue, m_storedRow);
  if (edit) {
    const CString& number = g_ColCard[kCardColNumber].strValue;
    if (number != m_strOldNumber && !m_strOldNumber.IsEmpty()) ShowNumberChange(m_strOldNumber, number);
    if (g_ColCard[kCardColLevel].strValue != m_strOldLevel) ShowLevelChange(number, g_ColCard[kCardColLevel].strValue);
  }
  return true;
}

namespace {

enum class Uniqueness { Unique, Taken, Failed };

// The three uniqueness checks against every card but `id`: Taken with the
// first one's text in *taken when another card has the number, the
// holders or the serial; Failed when a check could not run, which lets
// nothing through either.
Uniqueness CheckUnique(int id, CString* taken) {
  struct Check {
    std::string condition;
    const char* message;
  } const checks[] = {
      {Matches("卡号", g_ColCard[kCardColNumber].strValue), "卡号重复！"},
      {Matches("先生姓名", g_ColCard[kCardColHusband].strValue) + " and " +
           Matches("小姐姓名", g_ColCard[kCardColWife].strValue),
       "持卡人重复！"},
      {Matches("编号", g_ColCard[kCardColSerial].strValue), "编号重复！"},
  };
  for (const Check& check : checks) {
    if (!FormatSql("select * from 会员卡 where %s and ID<>%d", check.condition.c_str(), id)) return Uniqueness::Failed;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return Uniqueness::Failed;
    if (g_pDb->GetRecordCount() > 0) {
      *taken = check.message;
      return Uniqueness::Taken;
    }
  }
  return Uniqueness::Unique;
}

// Whether a level the save gives a card has a rule as stored: another
// program may have deleted it since the dialog listed the levels. A
// referrer's level has none and needs none. False when the read failed.
bool ReadLevelStored(const CString& level, bool* stored) {
  *stored = true;
  if (level.IsEmpty() || level == kReferrerLevel) return true;
  if (!FormatSql("select top 1 ID from 升级需求 where 卡名='%s'", Quoted(level).c_str())) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  *stored = g_pDb->GetRecordCount() > 0;
  return true;
}

// Fills the shared parameter tables with the field list; n receives its length.
void FillFieldList(int* n) {
  int i = 0;
  for (int column : kCardStoredColumns) {
    const ColumnDef& def = g_ColCard[column];
    strncpy(g_SqlFieldNames[i], def.szField, kSqlFieldNameSize - 1);
    g_SqlFieldNames[i][kSqlFieldNameSize - 1] = '\0';
    const bool noDate = def.nKind == kColDate && def.strValue == kDateNotEntered;
    g_SqlValues[i] = noDate ? CString(kStoredNoDate) : def.strValue;
    ++i;
  }
  *n = i;
}

// Writes the field list into the card's row; given the card as read, only
// while no other program changed or deleted what it writes (*check says).
bool StoreEdit(int id, const RowAsRead* asRead, RowCheck* check) {
  if (id <= 0 || !FormatSql("select * from 会员卡 where ID=%d", id)) return false;
  g_pDb->Query(g_szSql);
  int n = 0;
  FillFieldList(&n);
  if (asRead) {
    *check = asRead->CompareWithRowSet(g_pDb, [asRead, n](int index) -> const CString* {
      for (int i = 0; i < n; ++i)
        if (asRead->Field(index).strField == g_SqlFieldNames[i]) return &g_SqlValues[i];
      return nullptr;
    });
    if (check->state != RowState::AsRead) return false;
  }
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return false;
  return g_pDb->EditRecord(g_SqlFieldNames, g_SqlValues, n) == 1 && g_pDb->LastSucceeded();
}

// Adds the card's row; its ID and the issue date the table gave it come back.
bool StoreNew(int* id, CString* issued) {
  // An empty row set on the table takes the new row.
  if (!FormatSql("select * from 会员卡 where ID=0")) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  int n = 0;
  FillFieldList(&n);
  if (g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n) != 1 || !g_pDb->LastSucceeded()) return false;
  *id = g_pDb->GetFieldInt("ID");
  if (*id <= 0) return false;
  // The row as stored, for the columns the table fills itself.
  if (!FormatSql("select * from 会员卡 where ID=%d", *id)) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return false;
  g_pDb->GetFieldString("发卡日期", issued);
  if (issued->IsEmpty() || *issued == kStoredNoDate) *issued = kDateNotEntered;
  return true;
}

// Customers without a card are not handed the new number: an empty old
// number carries nothing.
bool CarryNumberChange(const CString& oldNumber, const CString& newNumber) {
  if (oldNumber.IsEmpty() || oldNumber == newNumber) return true;
  const std::string o = Quoted(oldNumber), n = Quoted(newNumber);
  return Run(FormatSql("update list set 卡号='%s' where 卡号='%s'", n.c_str(), o.c_str())) &&
         Run(FormatSql("update list set 推荐人卡号='%s' where 推荐人卡号='%s'", n.c_str(), o.c_str())) &&
         Run(FormatSql("update 会员卡积分详情 set 所属会员卡='%s' where 所属会员卡='%s'", n.c_str(), o.c_str()));
}

bool CarryLevelChange(int id, const CString& number, const CString& newLevel) {
  if (!number.IsEmpty() &&
      !Run(FormatSql("update list set 卡名称='%s' where 卡号='%s'", Quoted(newLevel).c_str(), Quoted(number).c_str())))
    return false;
  CardLevelRule card;
  card.nId = id;
  g_CardLevels.CheckUpgrade(&card, nullptr, true);
  return g_pDb->LastSucceeded();
}

}  // namespace

bool StoreCardRecord(int id, const CString& oldNumber, const CString& oldLevel, CString* issueDate,
                     CString* refusal, const RowAsRead* asRead, RowCheck* check, RowDigest* stored) {
  if (refusal) refusal->Empty();
  RowCheck unused;
  if (!check) check = &unused;
  *check = RowCheck();
  if (!g_pDb || !g_szSql) return false;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  // Checked under the write lock the writes hold: no other program stores
  // the same number in between.
  CString taken;
  switch (CheckUnique(id, &taken)) {
    case Uniqueness::Failed: return false;
    case Uniqueness::Taken:
      if (refusal) *refusal = taken;
      return false;
    case Uniqueness::Unique: break;
  }
  const CString& number = g_ColCard[kCardColNumber].strValue;
  const CString& level = g_ColCard[kCardColLevel].strValue;
  // A level given now (a new card's, or a changed one) must have its rule;
  // a card keeping its level keeps it as it is.
  bool levelStored = true;
  if ((id <= 0 || level != oldLevel) && !ReadLevelStored(level, &levelStored)) return false;
  if (!levelStored) {
    if (refusal) refusal->Format(kLevelGoneText, level.GetString());
    // The levels as stored, for the dialog's list.
    g_CardLevels.Load();
    return false;
  }
  int newId = 0;
  CString issued;
  if (id > 0) {
    if (!StoreEdit(id, asRead, check) || !CarryNumberChange(oldNumber, number)) return false;
    if (level != oldLevel && !CarryLevelChange(id, number, level)) return false;
  } else if (!StoreNew(&newId, &issued)) {
    return false;
  }
  // The card as this desk leaves it, its upgrade mark included: the lists
  // that show it hold it so.
  RowDigest storedRow;
  if (stored) {
    CString key;
    key.Format("ID=%d", id > 0 ? id : newId);
    if (!DigestStoredRow(g_pDb, "会员卡", key, &storedRow)) return false;
  }
  if (!transaction.Commit()) return false;
  if (stored) *stored = std::move(storedRow);
  if (id <= 0) {
    g_ColCard[kCardColId].strValue.Format("%d", newId);
    g_ColCard[kCardColPoints].strValue = "0";
    g_ColCard[kCardColTotalPoints].strValue = "0";
    g_ColCard[kCardColReferrals].strValue = "0";
    g_ColCard[kCardColIssueDate].strValue = issued;
    if (issueDate) *issueDate = issued;
  }
  return true;
}

void dlg_kaedit::ShowNumberChange(const CString& oldNumber, const CString& newNumber) {
  ReplaceCustomerColumnText(CustomerEntry("卡号"), oldNumber, newNumber);
  ReplaceCustomerColumnText(CustomerEntry("推荐人卡号"), oldNumber, newNumber);
}

void dlg_kaedit::ShowLevelChange(const CString& number, const CString& newLevel) {
  if (number.IsEmpty()) return;
  CListCtrl* list = g_pCustomerList;
  NoteListedFieldWritten(list, "卡号", number, "卡名称", newLevel);
  const int numberColumn = CustomerListColumn("卡号");
  const int levelColumn = CustomerListColumn("卡名称");
  if (list && list->GetSafeHwnd() && numberColumn >= 0 && levelColumn >= 0)
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row, numberColumn) == number) list->SetItemText(row, levelColumn, newLevel);
}
