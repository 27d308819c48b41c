/*
 * Runs the dialog from opening to closing, with g_ColCard as the state it shares with the opener
 * and the save. In edit mode the row is read afresh into those values, copied into the controls,
 * and its number and level are set aside as the old ones; in add mode only the titles and the
 * level list are prepared. Input stays in the controls until SaveCard collects it, so cancelling
 * stores none of it. OK and the issue button both go through SaveCard and close the dialog only
 * after it succeeds.
 */
#include "cards/card_edit.h"

#include "app/card_levels.h"
#include "app/db_manager.h"
#include "app/page_globals.h"
#include "cards/card_columns.h"
#include "cards/card_issuing_wizard.h"
#include "cards/card_reader.h"
#include "cards/reshoot_rule.h"
#include "controls/run_date_input.h"

namespace {

// A stored date as the lists show it: one never entered as "未填写".
CString ShownDate(int column, const CString& stored) {
  // The column kind is tested too, so a name or number with this same text is left alone.
  // FillFieldList makes the reverse change when the card is stored.
  if (g_ColCard[column].nKind == kColDate && stored == "1940-01-01") return kDateNotEntered;
  return stored;
}

// Input limits of the edit boxes, in characters.
constexpr int kNameLimit = 10;
constexpr int kNumberLimit = 9;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_kaedit, CDialog)
ON_BN_CLICKED(IDC_KAEDIT_RESHOOT_DATE, OnReshootDate)
ON_BN_CLICKED(IDC_KAEDIT_ISSUE, OnIssueCards)
END_MESSAGE_MAP()

dlg_kaedit::dlg_kaedit(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_kaedit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KAEDIT_HUSBAND, m_editHusband);
  DDX_Control(pDX, IDC_KAEDIT_WIFE, m_editWife);
  DDX_Control(pDX, IDC_KAEDIT_CARD, m_editCardNumber);
  DDX_Control(pDX, IDC_KAEDIT_SERIAL, m_editSerial);
  DDX_Control(pDX, IDC_KAEDIT_HUSBAND_PHONE, m_editHusbandPhone);
  DDX_Control(pDX, IDC_KAEDIT_WIFE_PHONE, m_editWifePhone);
  DDX_Control(pDX, IDC_KAEDIT_LEVEL, m_comboLevel);
  DDX_Control(pDX, IDC_KAEDIT_UPGRADE_HINT, m_upgradeHint);
  DDX_Control(pDX, IDC_KAEDIT_RESHOOT_DATE, m_btnReshootDate);
  DDX_Control(pDX, IDC_KAEDIT_RESHOOT_HINT, m_reshootHint);
  // Whatever these strings hold before the dialog opens appears in the boxes; add mode leaves it
  // there, while ShowCardForEdit overwrites it. The save reads the controls, not these strings.
  DDX_Text(pDX, IDC_KAEDIT_HUSBAND, m_strHusband);
  DDX_Text(pDX, IDC_KAEDIT_CARD, m_strCardNumber);
  DDX_Text(pDX, IDC_KAEDIT_WIFE, m_strWife);
  DDX_Text(pDX, IDC_KAEDIT_SERIAL, m_strSerial);
}

// A successful add writes the new ID into this value, so the answer turns true afterwards.
// SaveCard therefore settles its own `edit` flag before storing.
bool dlg_kaedit::IsEditMode() const { return !g_ColCard[kCardColId].strValue.IsEmpty(); }

BOOL dlg_kaedit::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members to their windows; the
  // code below needs them attached.
  CDialog::OnInitDialog();
  if (!m_pTargetList) m_pTargetList = g_pCardList;
  m_pColumnControls[kCardColHusband] = &m_editHusband;
  m_pColumnControls[kCardColWife] = &m_editWife;
  m_pColumnControls[kCardColLevel] = &m_comboLevel;
  m_pColumnControls[kCardColNumber] = &m_editCardNumber;
  m_pColumnControls[kCardColSerial] = &m_editSerial;
  m_pColumnControls[kCardColHusbandPhone] = &m_editHusbandPhone;
  m_pColumnControls[kCardColWifePhone] = &m_editWifePhone;
  m_pColumnControls[kCardColReshootDate] = &m_btnReshootDate;
  m_editHusband.LimitText(kNameLimit);
  m_editWife.LimitText(kNameLimit);
  m_editCardNumber.LimitText(kNumberLimit);
  m_editSerial.LimitText(kNumberLimit);

  g_CardLevels.Follow();
  for (int i = 0; i < g_CardLevels.m_nCount; ++i) m_comboLevel.AddString(g_CardLevels.m_rules[i].strName);
  // With no levels loaded this selects nothing, and ReadInput then leaves the level empty.
  m_comboLevel.SetCurSel(0);
  if (IsEditMode()) {
    switch (ReadStoredCard()) {
      case ReadResult::Read:
        break;
      case ReadResult::Gone:
        TellDeletedElsewhere(this, kWhatCard, false);
        // EndDialog only marks the dialog for closing, so the return is needed to keep the rest of
        // the setup from running.
        EndDialog(IDCANCEL);
        return TRUE;
      case ReadResult::Failed:
        MessageBox(DbFailureMessage(g_pDb, "读取记录失败!").GetString());
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowCardForEdit();
  } else {
    PrepareAdd();
  }
  UpdateReshootHint();
  return TRUE;
}

dlg_kaedit::ReadResult dlg_kaedit::ReadStoredCard() {
  if (!g_pDb) return ReadResult::Read;
  const int id = atoi(g_ColCard[kCardColId].strValue.GetString());
  if (!FormatSql("select * from 会员卡 where ID=%d", id)) return ReadResult::Failed;
  g_pDb->Query(g_szSql);
  // Checked before the count, so that a failed query is not reported as a deleted card.
  if (!g_pDb->LastSucceeded()) return ReadResult::Failed;
  if (g_pDb->GetRecordCount() <= 0) return ReadResult::Gone;
  // What the list showed may be older than the card: the dialog shows and
  // edits the card as stored.
  for (int c = kCardColHusband; c < kColCardCount; ++c) {
    CString value;
    g_pDb->GetFieldString(g_ColCard[c].szField, &value);
    g_ColCard[c].strValue = ShownDate(c, value);
  }
  // The values come from the row set of the query above, so no other query may run on g_pDb before
  // TakeFromRowSet.
  m_rowAsRead.Clear();
  for (int column : kCardStoredColumns) m_rowAsRead.Add(g_ColCard[column].szField, g_ColCard[column].szCaption);
  m_rowAsRead.TakeFromRowSet(g_pDb);
  return ReadResult::Read;
}

// Indexes in `check` count the fields of m_rowAsRead, not the columns of g_ColCard: the serial is
// field 4 but column 8. The field name links the two.
void dlg_kaedit::LoadOtherChange(const RowCheck& check) {
  for (int i : check.changed) {
    for (int column : kCardStoredColumns) {
      if (m_rowAsRead.Field(i).strField != g_ColCard[column].szField) continue;
      const CString value = ShownDate(column, check.stored[i]);
      // ReadInput takes the level from the combo's selection, so it has to be selected, not just
      // set as text.
      if (column == kCardColLevel)
        SelectLevel(value);
      else if (m_pColumnControls[column])
        m_pColumnControls[column]->SetWindowText(value);
    }
  }
  UpdateReshootHint();
}

// If the card was read with number 5, another program stored 7 and the user saves 9, the cascade
// must look for 7. A field that is not found, or has no stored value in `check`, keeps its old
// text.
void dlg_kaedit::TakeStoredNumberAndLevel(const RowCheck& check) {
  const int number = m_rowAsRead.Find(g_ColCard[kCardColNumber].szField);
  const int level = m_rowAsRead.Find(g_ColCard[kCardColLevel].szField);
  if (number >= 0 && number < static_cast<int>(check.stored.size())) m_strOldNumber = check.stored[number];
  if (level >= 0 && level < static_cast<int>(check.stored.size())) m_strOldLevel = check.stored[level];
}

void dlg_kaedit::ShowCardForEdit() {
  m_strIssueDate = g_ColCard[kCardColIssueDate].strValue;
  // Kept apart because ReadInput overwrites the g_ColCard values with the input before the save
  // compares them.
  m_strOldNumber = g_ColCard[kCardColNumber].strValue;
  m_strOldLevel = g_ColCard[kCardColLevel].strValue;
  SetWindowText(m_pTargetList == g_pCardList ? "编辑会员卡" : "编辑推荐人");
  SetDlgItemText(IDOK, "(&E)确定修改");
  m_editCardNumber.SetWindowText(g_ColCard[kCardColNumber].strValue);
  m_editHusband.SetWindowText(g_ColCard[kCardColHusband].strValue);
  m_editWife.SetWindowText(g_ColCard[kCardColWife].strValue);
  m_editSerial.SetWindowText(g_ColCard[kCardColSerial].strValue);
  m_editHusbandPhone.SetWindowText(g_ColCard[kCardColHusbandPhone].strValue);
  m_editWifePhone.SetWindowText(g_ColCard[kCardColWifePhone].strValue);
  m_btnReshootDate.SetWindowText(g_ColCard[kCardColReshootDate].strValue);
  SelectLevel(g_ColCard[kCardColLevel].strValue);
  // Opening a card rewrites its upgrade mark.
  CardLevelRule card;
  card.nId = atoi(g_ColCard[kCardColId].strValue.GetString());
  CString target;
  const int due = g_CardLevels.CheckUpgrade(&card, &target, true);
  m_upgradeHint.SetWindowText(target);
  // This desk's own write: the list that shows the card holds it so.
  CString mark;
  mark.Format("%d", due);
  NoteListedRowWritten(m_pTargetList, g_ColCard[kCardColId].strValue, "待升级", mark);
}

void dlg_kaedit::PrepareAdd() {
  m_strIssueDate = kDateNotEntered;
  SetWindowText("添加会员卡");
  SetDlgItemText(IDOK, "(&A)确定添加");
  m_upgradeHint.ShowWindow(SW_HIDE);
  if (m_pTargetList != g_pCardList) {
    // The referrer page adds referrers only.
    m_comboLevel.ResetContent();
    // ReadLevelStored accepts this level without a rule, so it can be saved although the level
    // rules do not list it.
    m_comboLevel.AddString(kReferrerLevel);
    m_comboLevel.SetCurSel(0);
    SetWindowText("添加推荐人");
  }
}

// By the whole name: a level missing from the rules (a referrer's, or one
// deleted since) is added rather than taken for a level that starts alike.
void dlg_kaedit::SelectLevel(const CString& name) {
  int index = m_comboLevel.FindStringExact(-1, name);
  // The new entry's index is taken from AddString because a sorted combo may not put it last.
  if (index == CB_ERR) index = m_comboLevel.AddString(name);
  m_comboLevel.SetCurSel(index);
}

void dlg_kaedit::UpdateReshootHint() {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  CString reshoot;
  // The hint follows the button's text, saved or not, so this must run again whenever that text or
  // the issue date changes.
  m_btnReshootDate.GetWindowText(reshoot);
  m_reshootHint.SetWindowText(FreeReshootDue(m_strIssueDate, reshoot, today) ? "可免费重拍" : "不能免费重拍");
}

void dlg_kaedit::OnReshootDate() {
  DateInputRequest request;
  request.strTitle = "重拍日期";
  request.strPrompt = "重拍日期:";
  request.strExtra = kDateNotEntered;
  request.strOK = "确定";
  m_btnReshootDate.GetWindowText(request.strValue);
  RunDateInput(&m_btnReshootDate, request);
  UpdateReshootHint();
}

void dlg_kaedit::OnOK() {
  if (SaveCard()) EndDialog(IDOK);
}

void dlg_kaedit::OnIssueCards() {
  // Tested before saving, so an unready reader leaves the card unstored and the dialog open.
  if (g_CardReader.m_hDevice <= 0) {
    MessageBox("读卡器未准备就绪...");
    return;
  }
  if (!SaveCard()) return;
  dlg_CreateICCard wizard(this);
  // Read after the save, because ReadInput has by then put the trimmed and padded number back into
  // the box.
  m_editCardNumber.GetWindowText(wizard.m_strCardNumber);
  m_editHusband.GetWindowText(wizard.m_strHusband);
  m_editWife.GetWindowText(wizard.m_strWife);
  wizard.DoModal();
  // The card is already stored, so the dialog ends with IDOK whatever the wizard's outcome, and
  // the opener still shows the row.
  EndDialog(IDOK);
}
