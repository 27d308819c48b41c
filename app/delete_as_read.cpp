// The deletion of rows as a desk read them: the comparison in the delete's
// transaction, the question about a row the other desk changed, the word
// about rows it deleted, and the rows of the pages' lists as shown.
#include "app/delete_as_read.h"

#include <cstring>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/row_digest.h"
#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"

namespace {

// How a date never entered is stored, and how the lists show it.
constexpr char kDateNeverEntered[] = "1940-01-01";
constexpr char kDateShownNotEntered[] = "未填写";

bool SameBytes(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

// The caption a column is shown by: its entry's in the list's column table,
// else the column's own name.
const char* CaptionOfField(const CString& field, const ColumnDef* columns, int count) {
  for (int i = 0; i < count; ++i)
    if (SameColumnName(columns[i].szField, field.GetString())) return columns[i].szCaption;
  return field.GetString();
}

// The columns of a row the list keeps a digest of that the list does not
// show join the row as listed, compared by their digests.
void AddUnlistedFields(RowAsRead* row, const RowDigest* digest, const ColumnDef* columns, int count) {
  if (!digest || digest->IsEmpty()) return;
  for (size_t i = 0; i < digest->fields->size(); ++i) {
    const CString& field = (*digest->fields)[i];
    bool listed = false;
    for (int k = 0; k < row->Count() && !listed; ++k)
      listed = SameColumnName(row->Field(k).strField.GetString(), field.GetString());
    if (!listed) row->AddDigest(field.GetString(), CaptionOfField(field, columns, count), digest->digests[i]);
  }
}

}  // namespace

// ---- the deletion ----

int DeletionAsRead::Add(const RowAsRead& row, const char* table, const CString& key, const CString& what) {
  const CString t = table;
  return Add(row, [t, key](const RowAsRead& asRead) { return asRead.ReadAndCompare(g_pDb, t.GetString(), key); },
             what);
}

int DeletionAsRead::Add(const RowAsRead& row, Compare compare, const CString& what) {
  m_rows.push_back({row, std::move(compare), what, DeleteOutcome::Pending});
  return Count() - 1;
}

int DeletionAsRead::CountOf(DeleteOutcome outcome) const {
  int n = 0;
  for (const Entry& e : m_rows)
    if (e.outcome == outcome) ++n;
  return n;
}

bool DeletionAsRead::TryOnce(const std::function<bool(int)>& remove, const std::function<bool()>& after,
                             std::vector<int>* changed, std::vector<RowCheck>* checks, bool* refused) {
  changed->clear();
  checks->clear();
  CDbTransaction transaction(g_pDb);
  std::vector<DeleteOutcome> found(m_rows.size(), DeleteOutcome::Pending);
  auto refuseAll = [&] {
    for (Entry& e : m_rows)
      if (e.outcome == DeleteOutcome::Pending) e.outcome = DeleteOutcome::Refused;
    *refused = true;
    return true;
  };
  if (!transaction.IsOpen()) return refuseAll();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    Entry& e = m_rows[i];
    if (e.outcome != DeleteOutcome::Pending) continue;
    RowCheck check = e.compare(e.row);
    switch (check.state) {
      case RowState::AsRead: break;
      case RowState::Deleted: found[i] = DeleteOutcome::Gone; break;
      case RowState::Unreadable: return refuseAll();
      case RowState::Changed:
        changed->push_back(static_cast<int>(i));
        checks->push_back(std::move(check));
        break;
    }
  }
  // Nothing is deleted before the user answered about every changed row.
  if (!changed->empty()) return false;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].outcome != DeleteOutcome::Pending || found[i] == DeleteOutcome::Gone) continue;
    found[i] = remove(static_cast<int>(i)) ? DeleteOutcome::Deleted : DeleteOutcome::Refused;
  }
  if ((after && !after()) || !transaction.Commit()) return refuseAll();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].outcome != DeleteOutcome::Pending) continue;
    m_rows[i].outcome = found[i];
    if (found[i] == DeleteOutcome::Refused) *refused = true;
  }
  return true;
}

bool DeletionAsRead::Run(CWnd* owner, const std::function<bool(int)>& remove, const std::function<bool()>& after) {
  bool refused = false;
  for (;;) {
    std::vector<int> changed;
    std::vector<RowCheck> checks;
    if (TryOnce(remove, after, &changed, &checks, &refused)) break;
    for (size_t k = 0; k < changed.size(); ++k) {
      Entry& e = m_rows[changed[k]];
      const bool anyway = AskDeleteAnyway(owner, e.row, checks[k], e.what.GetString());
      // Either way the row is now known as stored.
      e.row.Accept(checks[k]);
      if (!anyway) e.outcome = DeleteOutcome::Kept;
    }
  }
  const int gone = CountOf(DeleteOutcome::Gone);
  if (gone > 0) {
    CString what;
    for (const Entry& e : m_rows)
      if (e.outcome == DeleteOutcome::Gone) what = e.what;
    ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, GoneBeforeDeleteText(gone, what.GetString()).GetString(),
                  kDeletedElsewhereCaption, MB_OK | MB_ICONWARNING);
  }
  return !refused;
}

RowCheck CompareStoredTexts(const RowAsRead& asRead, bool found, const std::vector<CString>& stored) {
  RowCheck check;
  if (!found) {
    check.state = RowState::Deleted;
    return check;
  }
  check.stored = stored;
  check.stored.resize(asRead.Count());
  for (int i = 0; i < asRead.Count(); ++i)
    if (!asRead.StillAsRead(i, check.stored[i])) check.changed.push_back(i);
  if (!check.changed.empty()) check.state = RowState::Changed;
  return check;
}

// ---- what the user is asked and told ----

CString ChangedBeforeDeleteText(const RowAsRead& row, const RowCheck& check, const char* what) {
  CString text;
  text.Format("在本程序读取%s之后，另一程序修改了其中的：\n%s\n\n"
              "是：仍然删除（另一程序对%s的修改一并删除）\n"
              "否：不删除，显示另一程序保存的内容",
              what, ChangedFieldLines(row, check).GetString(), check.changed.size() == 1 ? "这一项" : "这几项");
  return text;
}

bool AskDeleteAnyway(CWnd* owner, const RowAsRead& row, const RowCheck& check, const char* what) {
  const HWND hwnd = owner ? owner->GetSafeHwnd() : nullptr;
  return ::MessageBoxA(hwnd, ChangedBeforeDeleteText(row, check, what).GetString(), kOtherChangeCaption,
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

CString GoneBeforeDeleteText(int count, const char* what) {
  if (count == 1) return DeletedElsewhereText(what, false);
  CString text;
  text.Format("在本程序读取选定的记录之后，另一程序已将其中%d条删除。", count);
  return text;
}

// ---- rows of the pages' lists ----

ListedRow RowAsListed(CListCtrl* list, int row, const ColumnDef* columns, int count) {
  ListedRow listed;
  CHeaderCtrl* header = list ? list->GetHeaderCtrl() : nullptr;
  const int n = header ? header->GetItemCount() : 0;
  for (int c = 0; c < n; ++c) {
    char caption[64] = {};
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    if (!header->GetItem(c, &item)) continue;
    const ColumnDef* entry = nullptr;
    for (int i = 0; i < count && !entry; ++i)
      if (std::strcmp(columns[i].szCaption, caption) == 0) entry = &columns[i];
    if (!entry) continue;
    const bool date = entry->nKind == kColDate;
    CString text = list->GetItemText(row, c);
    if (date && SameBytes(text, kDateShownNotEntered)) text = kDateNeverEntered;
    listed.row.Add(entry->szField, entry->szCaption, text);
    listed.listColumns.push_back(c);
    listed.dates.push_back(date);
  }
  return listed;
}

void ShowStoredRow(CListCtrl* list, int row, const ListedRow& listed, const RowAsRead& stored) {
  if (!list) return;
  for (int i = 0; i < stored.Count() && i < static_cast<int>(listed.listColumns.size()); ++i) {
    const CString& text = stored.Field(i).strValue;
    const bool notEntered = listed.dates[i] && SameBytes(text, kDateNeverEntered);
    list->SetItemText(row, listed.listColumns[i], notEntered ? kDateShownNotEntered : text.GetString());
  }
}

bool DeleteSelectedAsListed(CWnd* owner, const ListDeletion& d) {
  CListCtrl* list = d.list;
  if (!list || !list->GetSafeHwnd()) return false;
  std::vector<int> rows;
  std::vector<CString> ids;
  std::vector<ListedRow> listed;
  DeletionAsRead deletion;
  bool stored = true;
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    const CString id = list->GetItemText(row, 0);
    // Only a number goes into the statements.
    bool digits = !id.IsEmpty();
    for (const char* p = id.GetString(); *p && digits; ++p) digits = *p >= '0' && *p <= '9';
    if (!digits) {
      stored = false;
      list->SetItemState(row, 0, LVIS_SELECTED);
      continue;
    }
    rows.push_back(row);
    ids.push_back(id);
    listed.push_back(RowAsListed(list, row, d.columns, d.count));
    AddUnlistedFields(&listed.back().row, FindListedDigest(list, id), d.columns, d.count);
    deletion.Add(listed.back().row, d.table, "ID=" + id, d.what ? d.what(row) : CString("这条记录"));
  }
  if (!stored && d.allOrNone) return false;
  if (!deletion.Run(owner, [&](int i) { return d.remove(rows[i], ids[i]); }, d.after)) stored = false;

  // From the last row up, so that the rows above keep their places.
  list->ShowWindow(SW_HIDE);
  for (int i = deletion.Count() - 1; i >= 0; --i) {
    switch (deletion.Outcome(i)) {
      case DeleteOutcome::Deleted:
      case DeleteOutcome::Gone:
        list->DeleteItem(rows[i]);
        ForgetListedDigest(list, ids[i]);
        continue;
      case DeleteOutcome::Kept:
        ShowStoredRow(list, rows[i], listed[i], deletion.Row(i));
        // The list now holds the row as stored, every column of it.
        if (FindListedDigest(list, ids[i])) KeepListedDigest(list, ids[i], DigestOfTexts(deletion.Row(i)));
        break;
      default:
        break;
    }
    list->SetItemState(rows[i], 0, LVIS_SELECTED);
  }
  list->ShowWindow(SW_SHOW);
  return stored;
}
