// The scenic-spot dialog: the list from memory, a new name appended after
// its row was stored (checked against the stored names, which another
// program may have added to), a deletion removing every row and entry of
// the name.
// The dialog lists the spots as stored when it opens: they are read again
// when their last read failed or another program changed the file since;
// when they cannot be read the dialog says so and closes.
#include "records/scenic_spots_dlg.h"

#include <string>

#include "app/sql_fits.h"
#include "app/startup_data.h"
#include "controls/list_marks.h"
#include "platform/data/sqlquote.h"
#include "records/catalogue_writes.h"

BEGIN_MESSAGE_MAP(dlg_JingQu_M, CDialog)
ON_BN_CLICKED(IDC_JINGQU_ADD, OnAdd)
ON_BN_CLICKED(IDC_JINGQU_DELETE, OnDelete)
END_MESSAGE_MAP()

dlg_JingQu_M::dlg_JingQu_M(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_JingQu_M::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_JINGQU_NAMES, m_names);
}

BOOL dlg_JingQu_M::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!FollowScenicSpots()) {
    MessageBox(ReadFailedMessage());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  for (const CString& spot : g_ScenicSpots) m_names.AddString(spot.GetString());
  return TRUE;
}

const char* dlg_JingQu_M::CheckName(const CString& name, const std::list<CString>& spots) {
  if (name.Find('|') >= 0) return "添加失败，不能包含 |";
  if (name.GetLength() > kMaxScenicSpotBytes) return "添加失败，景区名字过长!";
  if (name.GetLength() < kMinScenicSpotBytes) return "添加失败，景区名字过短!";
  for (const CString& spot : spots)
    if (spot == name) return "添加失败，景区名重复!";
  return nullptr;
}

void dlg_JingQu_M::OnAdd() {
  CString name;
  if (!AskName(this, "添加景区", "景区名:", "(&A)添加", &name)) return;
  if (const char* refusal = CheckName(name, g_ScenicSpots)) {
    MessageBox(refusal);
    return;
  }
  const std::string escaped = platform::data::SqlEscape(name.GetString());
  if (!SqlFits(FormatSql("INSERT INTO 外景地 (景点) VALUES('%s')", escaped.c_str()))) return;
  const CString insert = g_szSql;
  // Checked against the stored names and added under one write lock:
  // another program may have added the name since this list was read.
  bool taken = false, stored = false;
  {
    CDbTransaction transaction(g_pDb);
    if (transaction.IsOpen() && ReadNameTaken("外景地", "景点", name, CString(), &taken) && !taken) {
      g_pDb->Execute(insert);
      stored = LastWriteSucceeded() && transaction.Commit();
    }
  }
  if (taken) {
    // Stored already by the other program: the list shows it too.
    g_ScenicSpots.push_back(name);
    m_names.AddString(name.GetString());
    MessageBox("添加失败，景区名重复!");
    return;
  }
  if (!stored) {
    MessageBox(WriteFailedMessage());
    return;
  }
  g_ScenicSpots.push_back(name);
  m_names.AddString(name.GetString());
}

void dlg_JingQu_M::OnDelete() {
  const int item = m_names.GetCurSel();
  if (item < 0) {
    MessageBox("请选择需要删除的景区");
    return;
  }
  if (MessageBox("是否删除选定景区？", "确认删除", MB_OKCANCEL) != IDOK) return;
  CString name;
  m_names.GetText(item, name);
  // Every row of the name goes; one the other desk deleted since the list
  // read it is told, and the list shows the spots as stored.
  const CString key = "景点=" + CString(platform::data::SqlQuote(name.GetString()).c_str());
  // A statement that does not fit tells the user and deletes nothing.
  if (!SqlFits(FormatSql("DELETE FROM 外景地 WHERE %s", key.GetString()))) return;
  RowAsRead asRead;
  asRead.Add("景点", "景点", name);
  const CatalogueDelete result = DeleteCatalogueRow(
      this, asRead, [key](const RowAsRead& row) { return row.ReadAndCompare(g_pDb, "外景地", key); }, "“" + name + "”",
      [key] {
        if (!FormatSql("DELETE FROM 外景地 WHERE %s", key.GetString())) return false;
        g_pDb->Execute(g_szSql);
        return LastWriteSucceeded();
      });
  if (result == CatalogueDelete::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (result == CatalogueDelete::Elsewhere) {
    LoadScenicSpots();
    // The spots as stored; the name in view stays in view.
    const ListBoxMarks marks = ListBoxMarks::Read(m_names);
    m_names.ResetContent();
    for (const CString& spot : g_ScenicSpots) m_names.AddString(spot.GetString());
    marks.PutBack(m_names);
    return;
  }
  g_ScenicSpots.remove(name);
  m_names.DeleteString(item);
}
