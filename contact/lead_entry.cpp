/*
 * Adds or edits one row of table 准顾客, with g_ColProspect carrying the values in and out. An empty
 * ID there means adding; otherwise ReadStored fetches the row when the dialog opens and keeps a
 * copy in m_rowAsRead. OnSave checks the texts, puts them into g_ColProspect and has
 * SaveAskingAboutOthers run Store, which compares the row with that copy before writing it in a
 * transaction. Unless the save succeeds, g_ColProspect gets its former values back and the dialog
 * stays open.
 */
#include "contact/lead_entry.h"

#include <cstdlib>
#include <cstring>

#include "app/db_manager.h"
#include "controls/text_loss.h"

namespace {

// These index both g_ColProspect and m_pEditors, so they must follow the column order of
// g_ColProspect.
enum { kColId = 0, kColHusband = 1, kColWife = 2, kColHusbandMobile = 3, kColWifeMobile = 4 };

// The longest text of each column in bytes, with its message, in the order
// they are checked.
struct LengthLimit {
  int column;
  // The limit itself is allowed: a name of ten two-byte characters, 20 bytes, passes, and an
  // eleventh makes it too long.
  int maxBytes;
  const char* message;
};
constexpr LengthLimit kLimits[] = {
    {kColHusband, 20, "先生姓名过长!"},
    {kColWife, 20, "小姐姓名过长!"},
    {kColHusbandMobile, 30, "先生手机过长!"},
    {kColWifeMobile, 30, "小姐手机过长!"},
};

// Gives AddRecord an open row set on the table; at most one row is fetched for it.
constexpr const char* kSqlOpenForAdd = "select top 1 * from 准顾客 where ID>0";
constexpr const char* kSqlOpenRow = "select * from 准顾客 where ID=%d";
constexpr const char* kMsgSaveFailed = "保存失败!";
constexpr const char* kMsgReadFailed = "读取记录失败!";
// The prospect as the questions about another program's change name it.
constexpr const char* kWhatProspect = "这位准顾客";

}  // namespace

BEGIN_MESSAGE_MAP(dlg_zhun_gu_ke_input, CDialogEx)
ON_BN_CLICKED(IDOK, OnSave)
ON_BN_CLICKED(IDCANCEL, OnCloseBox)
END_MESSAGE_MAP()

dlg_zhun_gu_ke_input::dlg_zhun_gu_ke_input(CWnd* pParent) : CDialogEx(IDD, pParent) {
  // The ID gets no editor. The loops below skip a column whose pointer is null, which keeps the ID
  // out of the fields read, compared and written.
  m_pEditors[kColHusband] = &m_editHusband;
  m_pEditors[kColWife] = &m_editWife;
  m_pEditors[kColHusbandMobile] = &m_editHusbandMobile;
  m_pEditors[kColWifeMobile] = &m_editWifeMobile;
}

void dlg_zhun_gu_ke_input::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROSPECTINPUT_HUSBAND, m_editHusband);
  DDX_Control(pDX, IDC_PROSPECTINPUT_WIFE, m_editWife);
  DDX_Control(pDX, IDC_PROSPECTINPUT_HUSBAND_MOBILE, m_editHusbandMobile);
  DDX_Control(pDX, IDC_PROSPECTINPUT_WIFE_MOBILE, m_editWifeMobile);
  DDX_Control(pDX, IDOK, m_btnOk);
}

BOOL dlg_zhun_gu_ke_input::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (g_ColProspect[kColId].strValue.IsEmpty()) {
    SetWindowText("添加准顾客");
    m_btnOk.SetWindowText("(&O)确定添加");
  } else {
    SetWindowText("编辑准顾客");
    m_btnOk.SetWindowText("(&O)确定编辑");
    // Without the stored row there is nothing to edit, so the dialog ends as cancelled before its
    // edits are filled.
    if (!ReadStored()) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    for (int c = 0; c < kColProspectCount; ++c)
      if (m_pEditors[c]) m_pEditors[c]->SetWindowText(g_ColProspect[c].strValue);
  }
  return TRUE;
}

// Replaces the values in g_ColProspect with those now in the database, so the user edits the
// current row and not what the caller had read earlier. Without a database it returns true and the
// caller's values are shown.
bool dlg_zhun_gu_ke_input::ReadStored() {
  if (!g_pDb) return true;
  if (!FormatSql(kSqlOpenRow, std::atoi(g_ColProspect[kColId].strValue.GetString()))) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) {
    MessageBox(DbFailureMessage(g_pDb, kMsgReadFailed).GetString());
    return false;
  }
  if (g_pDb->GetRecordCount() <= 0) {
    TellDeletedElsewhere(this, kWhatProspect, false);
    return false;
  }
  // The fields must be named before TakeFromRowSet is called, and the row set must still be the
  // one queried above.
  m_rowAsRead.Clear();
  for (int c = 0; c < kColProspectCount; ++c) {
    if (!m_pEditors[c]) continue;
    m_rowAsRead.Add(g_ColProspect[c].szField, g_ColProspect[c].szCaption);
    g_pDb->GetFieldString(g_ColProspect[c].szField, &g_ColProspect[c].strValue);
  }
  m_rowAsRead.TakeFromRowSet(g_pDb);
  return true;
}

// Returns true only after the commit. When an edit is turned down because the row is no longer as
// read, check tells the caller why; each earlier return leaves the transaction uncommitted.
bool dlg_zhun_gu_ke_input::Store(RowCheck* check) {
  if (!g_pDb) return false;
  const bool adding = g_ColProspect[kColId].strValue.IsEmpty();
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  int n = 0;
  for (int c = 0; c < kColProspectCount; ++c) {
    if (!m_pEditors[c]) continue;
    std::strncpy(g_SqlFieldNames[n], g_ColProspect[c].szField, kSqlFieldNameSize - 1);
    // strncpy writes no terminator when the name fills the space, so it is set here.
    g_SqlFieldNames[n][kSqlFieldNameSize - 1] = '\0';
    g_SqlValues[n] = g_ColProspect[c].strValue;
    ++n;
  }
  // AddRecord and EditRecord are given no table or ID; they work on the row set opened here, so
  // the query must come first.
  if (adding) {
    g_pDb->Query(kSqlOpenForAdd);
  } else {
    if (!FormatSql(kSqlOpenRow, std::atoi(g_ColProspect[kColId].strValue.GetString()))) return false;
    g_pDb->Query(g_szSql);
    *check = m_rowAsRead.CompareWithRowSet(g_pDb, [this](int index) -> const CString* {
      // Finds the value about to be written for a field of m_rowAsRead. Names are compared because
      // its numbering leaves out columns without an editor and so differs from that of
      // g_ColProspect.
      for (int c = 0; c < kColProspectCount; ++c)
        if (m_pEditors[c] && m_rowAsRead.Field(index).strField == g_ColProspect[c].szField)
          return &g_ColProspect[c].strValue;
      return nullptr;
    });
    if (check->state != RowState::AsRead) return false;
  }
  const int opened =
      adding ? g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n) : g_pDb->EditRecord(g_SqlFieldNames, g_SqlValues, n);
  if (opened != 1 || !g_pDb->LastSucceeded()) return false;
  CString id;
  if (adding) {
    // The new row's ID is read while the transaction is open, so an add whose ID cannot be read is
    // not committed.
    g_pDb->GetFieldString("ID", &id);
    if (!g_pDb->LastSucceeded() || id.IsEmpty()) return false;
  }
  if (!transaction.Commit()) return false;
  // Set only after the commit: an ID left by a failed add would make the next attempt an edit of a
  // row that does not exist.
  if (adding) g_ColProspect[kColId].strValue = id;
  return true;
}

void dlg_zhun_gu_ke_input::OnSave() {
  for (const LengthLimit& limit : kLimits) {
    if (m_pEditors[limit.column]->GetWindowTextLength() > limit.maxBytes) {
      MessageBox(limit.message);
      return;
    }
  }
  // Characters the code page cannot hold would be stored as "?": the user
  // decides.
  std::vector<StoredTextField> fields;
  for (int c = 0; c < kColProspectCount; ++c)
    if (m_pEditors[c]) fields.push_back({m_pEditors[c]->GetSafeHwnd(), g_ColProspect[c].szCaption});
  if (!ConfirmTextLoss(this, fields)) return;
  // The values change only once they are stored, so that a refused add
  // leaves the ID empty.
  CString saved[kColProspectCount];
  // Every column is saved, the ID included, so the values can be put back together if the row is
  // not stored.
  for (int c = 0; c < kColProspectCount; ++c) {
    saved[c] = g_ColProspect[c].strValue;
    if (m_pEditors[c]) m_pEditors[c]->GetWindowText(g_ColProspect[c].strValue);
  }
  const GuardedSave stored = SaveAskingAboutOthers(
      this, m_rowAsRead, kWhatProspect, true, [this](RowCheck* check) { return Store(check); },
      [this](const RowCheck& check) {
        // The numbers in check.changed count the fields of m_rowAsRead, so each is matched to its
        // editor by field name. Only the edits of changed fields get the stored text; the others
        // keep what the user typed.
        for (int i : check.changed)
          for (int c = 0; c < kColProspectCount; ++c)
            if (m_pEditors[c] && m_rowAsRead.Field(i).strField == g_ColProspect[c].szField)
              m_pEditors[c]->SetWindowText(check.stored[i]);
      });
  // Only a failed save is reported here; any other outcome short of Saved just restores the values
  // below.
  if (stored == GuardedSave::Failed) MessageBox(DbFailureMessage(g_pDb, kMsgSaveFailed).GetString());
  if (stored != GuardedSave::Saved) {
    for (int c = 0; c < kColProspectCount; ++c) g_ColProspect[c].strValue = saved[c];
    return;
  }
  EndDialog(IDOK);
}

// Leaves g_ColProspect as it is; after an edit was opened it holds the values ReadStored fetched.
void dlg_zhun_gu_ke_input::OnCloseBox() { EndDialog(IDCANCEL); }
