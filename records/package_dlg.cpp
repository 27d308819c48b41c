// Compiled alone: file-local names it shares with another file of its folder.
// The photo-package manager: packages through the package store, single
// content lines written here to 套系内容 and mirrored in the store. The
// dialog lists the packages as stored when it opens: the store is read
// again when another program changed the file since it was read, or when
// its last read failed; when it cannot be read the dialog says so and
// closes.
#include "records/package_dlg.h"

#include <cstdlib>
#include <cstring>

#include "app/delete_as_read.h"
#include "app/res/commands_ids.h"
#include "app/sql_fits.h"
#include "app/user_rights.h"
#include "controls/fit_to_text.h"
#include "controls/list_marks.h"
#include "records/catalogue_writes.h"
#include "records/package_line_dlg.h"

namespace {

// Columns of the line list.
enum LineColumn { kColumnId = 0, kColumnName = 1, kColumnQuantity = 2 };
constexpr int kMenuPopup = 0;
// The line list keeps at least this width for its two columns when it
// gives width to the buttons beside it.
constexpr int kLinesListNeed = 160;

constexpr char kNoRight[] = "没有足够的权限!";
// A package another program filled meanwhile.
constexpr char kLinesFull[] = "套系内容数上限!";

// Adds the line in the shared tables' first three fields to the package
// with that ID, checked under the write lock the add holds against the
// package as stored: another program may have deleted it, filled it or
// added the name since the store read it. Its new ID in *id.
CatalogueAdd StoreLine(int packageId, const CString& name, int* id) {
  if (!g_pDb) return CatalogueAdd::Failed;
  CDbTransaction transaction(g_pDb);
  CString ofThePackage;
  ofThePackage.Format("所属套系=%d", packageId);
  bool exists = false, taken = false;
  int lines = 0;
  if (!transaction.IsOpen() || !ReadRowExists("套系", packageId, &exists)) return CatalogueAdd::Failed;
  if (!exists) return CatalogueAdd::ParentGone;
  if (!ReadRowCount("套系内容", ofThePackage, &lines)) return CatalogueAdd::Failed;
  if (lines >= kMaxPackageLines) return CatalogueAdd::Full;
  if (!ReadNameTaken("套系内容", "名称", name, ofThePackage, &taken)) return CatalogueAdd::Failed;
  if (taken) return CatalogueAdd::Taken;
  return AddNewRow("select top 1 * from 套系内容", 3, id) && transaction.Commit() ? CatalogueAdd::Added
                                                                                  : CatalogueAdd::Failed;
}

// Runs the statement just formatted into the shared buffer; true when the
// database took it.
bool LastWriteRuns() {
  g_pDb->Execute(g_szSql);
  return LastWriteSucceeded();
}

// A package's lines in one text, as the dialog lists them.
CString LinesText(const PackageRecord& package) {
  CString text;
  for (int i = 0; i < package.nLineCount; ++i)
    text.AppendFormat("%s%s×%s", i > 0 ? "、" : "", package.lines[i].strName.GetString(),
                      package.lines[i].strQuantity.GetString());
  return text;
}

// The package with that ID as stored (its name, its lines as LinesText
// writes them, as many as the store holds) compared with `asRead`.
RowCheck CompareStoredPackage(int id, const RowAsRead& asRead) {
  RowCheck unreadable;
  unreadable.state = RowState::Unreadable;
  if (!FormatSql("select 名字 from 套系 where ID=%d", id)) return unreadable;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return unreadable;
  if (g_pDb->GetRecordCount() <= 0) return CompareStoredTexts(asRead, false, {});
  PackageRecord stored;
  g_pDb->GetFieldString("名字", &stored.strName);
  if (!FormatSql("select 名称,数量 from 套系内容 where 所属套系=%d order by ID", id)) return unreadable;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return unreadable;
  for (int n = g_pDb->GetRecordCount(); stored.nLineCount < n && stored.nLineCount < kMaxPackageLines;) {
    PackageContentLine& line = stored.lines[stored.nLineCount++];
    g_pDb->GetFieldString("名称", &line.strName);
    g_pDb->GetFieldString("数量", &line.strQuantity);
    g_pDb->MoveNext();
  }
  return CompareStoredTexts(asRead, true, {stored.strName, LinesText(stored)});
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_taoxi, CDialog)
ON_CBN_SELCHANGE(IDC_TAOXI_PACKAGE, OnPackageChanged)
ON_BN_CLICKED(IDC_TAOXI_NEW, OnNewPackage)
ON_BN_CLICKED(IDC_TAOXI_RENAME, OnRenamePackage)
ON_BN_CLICKED(IDC_TAOXI_DELETE, OnDeletePackage)
ON_BN_CLICKED(IDC_TAOXI_ADD_LINE, OnAddLine)
ON_BN_CLICKED(IDC_TAOXI_EDIT_LINE, OnEditLine)
ON_BN_CLICKED(IDC_TAOXI_DELETE_LINE, OnDeleteLines)
ON_NOTIFY(NM_DBLCLK, IDC_TAOXI_LINES, OnLinesDblClk)
ON_NOTIFY(NM_RCLICK, IDC_TAOXI_LINES, OnLinesRClick)
END_MESSAGE_MAP()

dlg_taoxi::dlg_taoxi(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_taoxi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAOXI_PACKAGE, m_packages);
  DDX_Control(pDX, IDC_TAOXI_LINES, m_lines);
}

BOOL dlg_taoxi::OnInitDialog() {
  CDialog::OnInitDialog();
  m_lines.InsertColumn(kColumnId, "ID", LVCFMT_LEFT, 0);
  m_lines.InsertColumn(kColumnName, "产品名", LVCFMT_LEFT, 80);
  m_lines.InsertColumn(kColumnQuantity, "数量", LVCFMT_LEFT, 80);
  if (g_pPackageStore && !g_pPackageStore->Follow()) {
    MessageBox(ReadFailedMessage().GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (g_pPackageStore)
    for (int i = 0; i < g_pPackageStore->m_nCount; ++i)
      m_packages.AddString(g_pPackageStore->m_packages[i].strName.GetString());
  m_packages.SetCurSel(0);
  ShowLines();
  m_lines.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  // The content buttons' column widens for its captions with a button's
  // room around them; the list beside it gives up the width.
  FitColumnsToTexts({{{m_lines.m_hWnd, nullptr, kLinesListNeed}},
                     {{::GetDlgItem(m_hWnd, IDC_TAOXI_ADD_LINE)},
                      {::GetDlgItem(m_hWnd, IDC_TAOXI_EDIT_LINE)},
                      {::GetDlgItem(m_hWnd, IDC_TAOXI_DELETE_LINE)}}},
                    kButtonCaptionRoom);
  return TRUE;
}

bool dlg_taoxi::MayEdit() { return CanEditCustomers(&g_dwRights) != 0; }

CString dlg_taoxi::CurrentName() {
  CString name;
  m_packages.GetWindowText(name);
  return name;
}

PackageRecord* dlg_taoxi::CurrentPackage() {
  const CString name = CurrentName();
  if (name.IsEmpty() || !g_pPackageStore) return nullptr;
  return g_pPackageStore->FindPackage(name);
}

void dlg_taoxi::AppendLineRow(const PackageContentLine& line) {
  CString id;
  id.Format("%d", line.nId);
  const int row = m_lines.InsertItem(m_lines.GetItemCount(), id.GetString());
  m_lines.SetItemText(row, kColumnName, line.strName.GetString());
  m_lines.SetItemText(row, kColumnQuantity, line.strQuantity.GetString());
}

void dlg_taoxi::ShowLines() {
  // Lines read again stay chosen (by ID) and in view; another package's
  // lines show from their top.
  ReportListRefill refill(m_lines, RefillView::kSameRows);
  m_lines.DeleteAllItems();
  const PackageRecord* package = CurrentPackage();
  if (!package) return;
  for (int i = 0; i < package->nLineCount; ++i) AppendLineRow(package->lines[i]);
}

void dlg_taoxi::OnPackageChanged() { ShowLines(); }

void dlg_taoxi::ShowPackagesAgain(const CString& selected) {
  m_packages.ResetContent();
  if (g_pPackageStore)
    for (int i = 0; i < g_pPackageStore->m_nCount; ++i)
      m_packages.AddString(g_pPackageStore->m_packages[i].strName.GetString());
  const int item = m_packages.FindStringExact(-1, selected.GetString());
  m_packages.SetCurSel(item >= 0 ? item : 0);
  ShowLines();
}

const char* dlg_taoxi::CheckPackageName(const CString& name) {
  if (name.GetLength() < kMinPackageNameBytes) return "套系名过短!";
  if (name.GetLength() > kMaxPackageNameBytes) return "套系名过长!";
  return nullptr;
}

// ---- packages ----

void dlg_taoxi::OnNewPackage() {
  if (!MayEdit()) {
    MessageBox(kNoRight);
    return;
  }
  CString name;
  if (!AskName(this, "新建套系", "套系名:", "确认添加", &name)) return;
  if (const char* refusal = CheckPackageName(name)) {
    MessageBox(refusal);
    return;
  }
  if (!g_pPackageStore) return;
  switch (g_pPackageStore->AddPackage(name, nullptr)) {
    case kStoreAdded:
      m_packages.AddString(name.GetString());
      break;
    case kStoreDuplicate:
      ShowPackagesAgain(name);
      MessageBox("套系名重复!");
      break;
    case kStoreFull:
      ShowPackagesAgain(CurrentName());  // as stored, should another program have filled it
      MessageBox("套系数上限!");
      break;
    case kStoreWriteFailed:
      MessageBox(WriteFailedMessage());
      break;
    case kStoreReadFailed:
      MessageBox(ReadFailedMessage());
      break;
    default:
      MessageBox("未知错误!");
      break;
  }
}

void dlg_taoxi::OnRenamePackage() {
  if (!MayEdit()) {
    MessageBox(kNoRight);
    return;
  }
  if (CurrentName().IsEmpty()) {
    MessageBox("没有套系可编辑！");
    return;
  }
  CString name;
  if (!AskName(this, "修改套系名", "套系名:", "确认修改", &name)) return;
  if (const char* refusal = CheckPackageName(name)) {
    MessageBox(refusal);
    return;
  }
  if (!g_pPackageStore) return;
  if (g_pPackageStore->FindPackage(name)) {
    MessageBox("套系名重复!");
    return;
  }
  PackageRecord* package = CurrentPackage();
  if (!package) return;
  const CString everyPackage;
  const CString oldName = package->strName;
  const CatalogueEdit edit = RenameCatalogueRow(this, "这个套系", "套系名", "套系", "名字", package->nId,
                                                package->strName, &name, &everyPackage);
  if (edit == CatalogueEdit::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (edit != CatalogueEdit::Written) {
    // Another program changed or deleted it, or stored the name meanwhile:
    // the packages as stored.
    g_pPackageStore->Load();
    ShowPackagesAgain(edit == CatalogueEdit::Taken ? oldName : name);
    if (edit == CatalogueEdit::Taken) MessageBox("套系名重复!");
    return;
  }
  package->strName = name;
  m_packages.DeleteString(m_packages.GetCurSel());
  m_packages.SetCurSel(m_packages.AddString(name.GetString()));
  ShowLines();
}

void dlg_taoxi::OnDeletePackage() {
  if (!MayEdit()) {
    MessageBox(kNoRight);
    return;
  }
  const CString name = CurrentName();
  if (name.IsEmpty()) {
    MessageBox("没有套系可删除！");
    return;
  }
  if (MessageBox("是否删除该套系，和套系中的全部内容?", "确认删除", MB_OKCANCEL) != IDOK) return;
  PackageRecord* package = CurrentPackage();
  if (!package || !g_pDb) {
    MessageBox(WriteFailedMessage());
    return;
  }
  // The package as the dialog shows it, its lines with it: one the other
  // desk renamed or gave other lines is asked about first, one it deleted
  // is told.
  const int id = package->nId;
  RowAsRead asRead;
  asRead.Add("名字", "套系名", package->strName);
  asRead.Add("内容", "套系内容", LinesText(*package));
  DeletionAsRead deletion;
  deletion.Add(asRead, [id](const RowAsRead& row) { return CompareStoredPackage(id, row); }, "套系“" + name + "”");
  const bool stored = deletion.Run(this, [id](int) {
    return SqlFits(FormatSql("delete from 套系 where ID=%d", id)) && LastWriteRuns() &&
           SqlFits(FormatSql("delete from 套系内容 where 所属套系=%d", id)) && LastWriteRuns();
  });
  if (!stored) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (deletion.Outcome(0) == DeleteOutcome::Deleted) {
    g_pPackageStore->ForgetPackage(name);
    const int item = m_packages.FindStringExact(-1, name.GetString());
    if (item >= 0) m_packages.DeleteString(item);
    m_packages.SetCurSel(0);
    ShowLines();
    return;
  }
  // Kept, or deleted by the other desk: the packages as stored.
  g_pPackageStore->Load();
  ShowPackagesAgain(name);
}

// ---- content lines ----

void dlg_taoxi::OnAddLine() {
  if (!MayEdit()) {
    MessageBox(kNoRight);
    return;
  }
  dlg_taoxiedit editor(this);
  if (editor.DoModal() != IDOK || !g_pPackageStore) return;
  PackageRecord* package = CurrentPackage();
  if (!package) return;  // no package: nothing to add to
  // The store's own answer first (90 lines: nothing; a taken name: say so),
  // the row second; the store keeps the line only when the row was stored.
  PackageContentLine* added = nullptr;
  const int result = g_pPackageStore->AddLine(package->strName, &editor.m_line, &added);
  if (result == kStoreDuplicate) MessageBox("产品名重复！");
  if (result != kStoreAdded) return;
  std::strcpy(g_SqlFieldNames[0], "名称");
  std::strcpy(g_SqlFieldNames[1], "数量");
  std::strcpy(g_SqlFieldNames[2], "所属套系");
  g_SqlValues[0] = editor.m_line.strName;
  g_SqlValues[1] = editor.m_line.strQuantity;
  g_SqlValues[2].Format("%d", package->nId);
  int id = 0;
  const CatalogueAdd outcome = StoreLine(package->nId, editor.m_line.strName, &id);
  if (outcome != CatalogueAdd::Added) {
    --package->nLineCount;  // the line just appended
    package->lines[package->nLineCount] = PackageContentLine();
    if (outcome == CatalogueAdd::Failed) {
      MessageBox(WriteFailedMessage());
      return;
    }
    // Another program changed the package meanwhile: the packages as stored.
    const CString packageName = package->strName;
    g_pPackageStore->Load();
    ShowPackagesAgain(packageName);
    if (outcome == CatalogueAdd::ParentGone)
      TellDeletedElsewhere(this, "这个套系");
    else
      MessageBox(outcome == CatalogueAdd::Taken ? "产品名重复！" : kLinesFull);
    return;
  }
  added->nId = id;
  AppendLineRow(*added);
}

void dlg_taoxi::OnEditLine() {
  if (m_lines.GetSelectedCount() != 1) {
    MessageBox("请先选择唯一的一条套系内容");
    return;
  }
  if (!MayEdit()) {
    MessageBox("你无权使用该功能!");
    return;
  }
  const int row = m_lines.GetNextItem(-1, LVNI_SELECTED);
  dlg_taoxiedit editor(this);
  editor.m_line.nId = std::atoi(m_lines.GetItemText(row, kColumnId).GetString());
  editor.m_line.strName = m_lines.GetItemText(row, kColumnName);
  editor.m_line.strQuantity = m_lines.GetItemText(row, kColumnQuantity);
  editor.m_bPhotoLine = row == 0 ? 1 : 0;
  if (editor.DoModal() != IDOK) return;
  PackageRecord* package = CurrentPackage();
  if (!package) return;
  const PackageContentLine& entered = editor.m_line;
  PackageContentLine* line = nullptr;
  for (int i = 0; i < package->nLineCount; ++i) {
    PackageContentLine& l = package->lines[i];
    if (l.nId == entered.nId) {
      line = &l;
    } else if (l.strName == entered.strName) {
      MessageBox("修改失败，产品名重复！");
      return;
    }
  }
  // The line as the list showed it when the editor opened.
  RowAsRead asRead;
  asRead.Add("名称", "产品名", m_lines.GetItemText(row, kColumnName));
  asRead.Add("数量", "数量", m_lines.GetItemText(row, kColumnQuantity));
  std::strcpy(g_SqlFieldNames[0], "名称");
  std::strcpy(g_SqlFieldNames[1], "数量");
  g_SqlValues[0] = entered.strName;
  g_SqlValues[1] = entered.strQuantity;
  CString ofItsPackage;
  ofItsPackage.Format("所属套系=%d", package->nId);
  const UniqueField lineName{"名称", ofItsPackage};
  const CatalogueEdit edit =
      EditCatalogueRow(this, "这条套系内容", "套系内容", entered.nId, asRead, 2, nullptr, &lineName);
  if (edit == CatalogueEdit::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (edit != CatalogueEdit::Written) {
    // Another program changed or deleted it, or stored the name meanwhile:
    // the packages as stored.
    const CString packageName = package->strName;
    g_pPackageStore->Load();
    ShowPackagesAgain(packageName);
    if (edit == CatalogueEdit::Taken) MessageBox("修改失败，产品名重复！");
    return;
  }
  if (line) {
    line->strName = entered.strName;
    line->strQuantity = entered.strQuantity;
  }
  m_lines.SetItemText(row, kColumnName, entered.strName.GetString());
  m_lines.SetItemText(row, kColumnQuantity, entered.strQuantity.GetString());
}

void dlg_taoxi::OnDeleteLines() {
  if (!MayEdit()) {
    MessageBox(kNoRight);
    return;
  }
  if (m_lines.GetSelectedCount() == 0) {
    MessageBox("请选择需要删除的套系内容后再使用删除功能。");
    return;
  }
  if (MessageBox("是否删除选定套系内容?", "确认删除", MB_OKCANCEL) != IDOK) return;
  const CString packageName = CurrentName();
  // The package the lines are listed under, as read: a line the other desk
  // moved to another package is changed as much as one renamed.
  const PackageRecord* package = CurrentPackage();
  CString ofThePackage;
  if (package) ofThePackage.Format("%d", package->nId);
  // The photo line stays, with its message.
  if (m_lines.GetItemState(0, LVIS_SELECTED)) {
    DeselectRow(&m_lines, 0);
    m_lines.SetFocus();
    MessageBox("照片信息不能被删除。");
  }
  // The lines go together, each as the list shows it: one the other desk
  // changed since is asked about first, one it deleted is told.
  std::vector<int> rows, ids;
  DeletionAsRead deletion;
  for (int row = m_lines.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_lines.GetNextItem(row, LVNI_SELECTED)) {
    const int id = std::atoi(m_lines.GetItemText(row, kColumnId).GetString());
    RowAsRead asRead;
    asRead.Add("名称", "产品名", m_lines.GetItemText(row, kColumnName));
    asRead.Add("数量", "数量", m_lines.GetItemText(row, kColumnQuantity));
    if (package) asRead.Add("所属套系", "所属套系", ofThePackage);
    CString key;
    key.Format("ID=%d", id);
    deletion.Add(asRead, "套系内容", key, "套系内容“" + m_lines.GetItemText(row, kColumnName) + "”");
    rows.push_back(row);
    ids.push_back(id);
  }
  if (deletion.Count() == 0) return;
  const bool stored = deletion.Run(
      this, [&](int i) { return SqlFits(FormatSql("DELETE FROM 套系内容 WHERE ID=%d", ids[i])) && LastWriteRuns(); });
  if (!stored) {
    // Every line stays, as listed.
    for (int row : rows) DeselectRow(&m_lines, row);
    MessageBox(DbFailureMessage(g_pDb, "部分记录删除失败!"));
    return;
  }
  bool kept = false;
  for (int i = deletion.Count() - 1; i >= 0; --i) {
    if (deletion.Outcome(i) == DeleteOutcome::Kept) {
      kept = true;
      continue;
    }
    if (g_pPackageStore) g_pPackageStore->RemoveLine(packageName, ids[i]);
    m_lines.DeleteItem(rows[i]);
  }
  if (kept && g_pPackageStore) {
    // The lines the user kept, as stored.
    g_pPackageStore->Load();
    ShowPackagesAgain(packageName);
  }
}

// ---- the content-line menu ----

std::vector<ListMenuItem> dlg_taoxi::LineMenuItems() {
  const bool mayEdit = MayEdit();
  const PackageRecord* package = CurrentPackage();
  const UINT selected = m_lines.GetSelectedCount();
  return {
      {ID_LIST_ADD, mayEdit && !CurrentName().IsEmpty() && !(package && package->nLineCount >= kMaxPackageLines)},
      {ID_LIST_EDIT, selected == 1 && mayEdit},
      {ID_LIST_DELETE_SELECTED, selected > 0 && mayEdit},
  };
}

void dlg_taoxi::OnLinesDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnEditLine();
}

void dlg_taoxi::OnLinesRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (!CurrentPackage()) return;
  const std::vector<ListMenuItem> items = LineMenuItems();
  const UINT command =
      TrackListMenu(this, IDR_PACKAGE_LINE_MENU, kMenuPopup, {items[0], items[1], items[2]});
  switch (command) {
    case ID_LIST_ADD:
      OnAddLine();
      break;
    case ID_LIST_EDIT:
      OnEditLine();
      break;
    case ID_LIST_DELETE_SELECTED:
      OnDeleteLines();
      break;
    default:
      break;
  }
}
