// What the catalogue editors share: the one-line name input, row adds and
// single statements, and the re-read of the lists whose read failed.
#include "records/catalogue_writes.h"

#include <cstdio>

#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/startup_data.h"
#include "controls/dlg_input.h"
#include "platform/data/sqlquote.h"
#include "records/staff_lists.h"

bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial) {
  dlg_input input(owner);
  input.m_request.strTitle = title;
  input.m_request.strText[0] = prompt;
  input.m_request.strText[2] = okText;
  input.m_request.strValue[0] = initial;
  // Any other way out of the dialog leaves *name untouched.
  if (input.DoModal() != IDOK) return false;
  *name = input.m_request.strText[0];
  return true;
}

// The caller fills the first n entries of g_SqlFieldNames and g_SqlValues beforehand. The select
// opens the row set that AddRecord then adds to, so it has to succeed first. *id is cleared at the
// start and stays 0 when either early return is taken.
bool AddNewRow(const char* selectTop, int n, int* id) {
  *id = 0;
  if (!g_pDb) return false;
  g_pDb->Query(selectTop);
  if (!g_pDb->LastSucceeded()) return false;
  g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n);
  return NewRowStored(id);
}

// The format must hold exactly one integer conversion, since the ID is the only argument passed.
bool ExecuteWithId(const char* format, int id) {
  if (!g_pDb || !FormatSql(format, id)) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

bool ReadNameTaken(const char* table, const char* column, const CString& name, const CString& scope, bool* taken) {
  if (!g_pDb) return false;
  // SqlQuote supplies the surrounding quotes too, so the format has none around the value. With
  // name A and scope "P=3" the condition reads column='A' AND P=3; an empty scope drops the AND as
  // well.
  const std::string quoted = platform::data::SqlQuote(name.GetString());
  if (!FormatSql("SELECT TOP 1 ID FROM %s WHERE %s=%s%s%s", table, column, quoted.c_str(),
                 scope.IsEmpty() ? "" : " AND ", scope.GetString()))
    return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  *taken = g_pDb->GetRecordCount() > 0;
  return true;
}

bool ReadRowExists(const char* table, int id, bool* exists) {
  if (!g_pDb || !FormatSql("SELECT ID FROM %s WHERE ID=%d", table, id)) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  *exists = g_pDb->GetRecordCount() > 0;
  return true;
}

bool ReadRowCount(const char* table, const CString& scope, int* count) {
  if (!g_pDb || !FormatSql("SELECT count(*) AS n FROM %s%s%s", table, scope.IsEmpty() ? "" : " WHERE ",
                           scope.GetString()))
    return false;
  g_pDb->Query(g_szSql);
  // A count yields one row even for an empty table, so a result without rows is treated as a
  // failed read, not as zero.
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0) return false;
  *count = g_pDb->GetFieldInt("n");
  return g_pDb->LastSucceeded();
}

namespace {

// Whether the edit's new text of the unique field is free among the other
// stored rows; false when it is taken (*taken set) or the read failed.
bool NewNameFree(const char* table, int id, const RowAsRead& asRead, const std::vector<CString>& names,
                 const std::vector<CString>& values, const UniqueField& unique, bool* taken) {
  // Only the unique column matters here; an edit that does not write it falls through to true
  // without a query.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != unique.column) continue;
    // A row keeping its own name takes no other row's.
    const int read = asRead.Find(unique.column);
    if (read >= 0 && asRead.Field(read).strValue == values[i]) return true;
    CString others;
    // The row itself is left out of the check. For ID 7 and scope "P=3" the condition becomes "P=3
    // AND ID<>7"; without a scope it is just "ID<>7".
    others.Format("%s%sID<>%d", unique.scope.GetString(), unique.scope.IsEmpty() ? "" : " AND ", id);
    return ReadNameTaken(table, unique.column, values[i], others, taken) && !*taken;
  }
  return true;
}

}  // namespace

// The caller puts the n fields into the shared tables before the call. The work is split into two
// callbacks for SaveAskingAboutOthers: write does the check and the update in one transaction, and
// keep hands out the stored texts. The outcome is then translated into a CatalogueEdit.
CatalogueEdit EditCatalogueRow(CWnd* owner, const char* what, const char* table, int id, RowAsRead asRead, int n,
                               std::vector<CString>* stored, const UniqueField* unique) {
  if (!g_pDb) return CatalogueEdit::Failed;
  // The fields to write, kept: the question lets other work of the program
  // run, which may fill the shared tables meanwhile.
  std::vector<CString> names(n), values(n);
  for (int i = 0; i < n; ++i) {
    names[i] = g_SqlFieldNames[i];
    values[i] = g_SqlValues[i];
  }
  // Declared outside the callback because write can only return false; the switch below needs this
  // flag to tell a taken name from a database failure.
  bool taken = false;
  auto write = [&](RowCheck* check) {
    // The name check, the comparison and the update share this transaction, so they judge and
    // change the same stored state. Each early return leaves it uncommitted.
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen()) return false;
    // A name taken is refused before anything is asked.
    if (unique && !NewNameFree(table, id, asRead, names, values, *unique, &taken)) return false;
    // This select must come after the name check, which runs its own query on the same manager:
    // the row set open at EditRecord has to be the row to change.
    if (!FormatSql("select * from %s where ID=%d", table, id)) return false;
    g_pDb->Query(g_szSql);
    *check = asRead.CompareWithRowSet(g_pDb, [&](int index) -> const CString* {
      // Gives the comparison the new text for a field this edit writes, and null for a field of
      // asRead that it leaves alone.
      for (size_t i = 0; i < names.size(); ++i)
        if (asRead.Field(index).strField == names[i]) return &values[i];
      return nullptr;
    });
    if (check->state != RowState::AsRead) return false;
    // The shared tables are refilled from the kept copies right before EditRecord reads them,
    // after the queries above.
    for (int i = 0; i < n; ++i) {
      std::snprintf(g_SqlFieldNames[i], kSqlFieldNameSize, "%s", names[i].GetString());
      g_SqlValues[i] = values[i];
    }
    g_pDb->EditRecord(g_SqlFieldNames, g_SqlValues, n);
    // Commit is reached only when the update succeeded, and a failed commit counts as a failed
    // write.
    return g_pDb->LastSucceeded() && transaction.Commit();
  };
  auto keep = [stored](const RowCheck& check) {
    if (stored) *stored = check.stored;
  };
  switch (SaveAskingAboutOthers(owner, asRead, what, false, write, keep)) {
    case GuardedSave::Saved: return CatalogueEdit::Written;
    case GuardedSave::Deleted: return CatalogueEdit::Deleted;
    case GuardedSave::Loaded: return CatalogueEdit::TheirsKept;
    default: return taken ? CatalogueEdit::Taken : CatalogueEdit::Failed;
  }
}

// A rename is an edit of one field, so entry 0 of the shared tables is overwritten here. A null
// uniqueScope skips the name check, while an empty one checks against the whole table.
CatalogueEdit RenameCatalogueRow(CWnd* owner, const char* what, const char* caption, const char* table,
                                 const char* field, int id, const CString& oldName, CString* name,
                                 const CString* uniqueScope) {
  RowAsRead asRead;
  asRead.Add(field, caption, oldName);
  std::snprintf(g_SqlFieldNames[0], kSqlFieldNameSize, "%s", field);
  g_SqlValues[0] = *name;
  std::vector<CString> stored;
  const UniqueField unique{field, uniqueScope ? *uniqueScope : CString()};
  const CatalogueEdit edit =
      EditCatalogueRow(owner, what, table, id, asRead, 1, &stored, uniqueScope ? &unique : nullptr);
  // asRead holds a single field, so the other program's name is at index 0.
  if (edit == CatalogueEdit::TheirsKept) *name = stored[0];
  return edit;
}

CatalogueDelete DeleteCatalogueRow(CWnd* owner, const RowAsRead& asRead, const DeletionAsRead::Compare& compare,
                                   const CString& what, const std::function<bool()>& remove) {
  if (!g_pDb) return CatalogueDelete::Failed;
  DeletionAsRead deletion;
  deletion.Add(asRead, compare, what);
  // Only one row was added to the deletion, so remove needs no index and the outcome is read at 0.
  // If Run succeeds with any outcome but Deleted, the result is Elsewhere.
  if (!deletion.Run(owner, [&](int) { return remove(); })) return CatalogueDelete::Failed;
  return deletion.Outcome(0) == DeleteOutcome::Deleted ? CatalogueDelete::Deleted : CatalogueDelete::Elsewhere;
}

CString JoinNames(const std::vector<CString>& names) {
  CString text;
  // The separator depends on the text so far, not on the position: "A" and "B" give "A、B", but an
  // empty first name adds no separator before the second.
  for (const CString& name : names) text += (text.IsEmpty() ? "" : "、") + name;
  return text;
}

RowCheck CompareStoredWithChildren(const RowAsRead& asRead, const char* table, int id, const char* childTable,
                                   const char* childField, const char* parentField) {
  RowCheck unreadable;
  unreadable.state = RowState::Unreadable;
  // With a child table the last field of asRead stands for the joined children and is no column of
  // the row. Three fields then mean two columns to select; without at least one the result is
  // Unreadable.
  const int own = asRead.Count() - (childTable ? 1 : 0);
  if (!g_pDb || own <= 0) return unreadable;
  CString fields;
  for (int i = 0; i < own; ++i) fields += (i ? "," : "") + asRead.Field(i).strField;
  if (!FormatSql("SELECT %s FROM %s WHERE ID=%d", fields.GetString(), table, id)) return unreadable;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return unreadable;
  // A missing row is a valid answer, passed on as not stored, unlike a failed query, which returns
  // Unreadable.
  if (g_pDb->GetRecordCount() <= 0) return CompareStoredTexts(asRead, false, {});
  std::vector<CString> stored(own);
  // The row's own texts are copied out before the child query replaces the row set.
  for (int i = 0; i < own; ++i) g_pDb->GetFieldString(asRead.Field(i).strField, &stored[i]);
  if (childTable) {
    if (!FormatSql("SELECT %s FROM %s WHERE %s=%d ORDER BY ID", childField, childTable, parentField, id))
      return unreadable;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return unreadable;
    // A count of zero or below gives an empty vector, so no negative number is turned into a huge
    // size.
    std::vector<CString> children(g_pDb->GetRecordCount() > 0 ? g_pDb->GetRecordCount() : 0);
    for (CString& child : children) {
      g_pDb->GetFieldString(childField, &child);
      g_pDb->MoveNext();
    }
    // Appended last to line up with the last field of asRead. The comparison depends on order,
    // hence the ORDER BY ID above.
    stored.push_back(JoinNames(children));
  }
  return CompareStoredTexts(asRead, true, stored);
}

void FollowPickLists() {
  // The bounds are inclusive, so the last index is the count less one.
  FollowStaffLists(g_pStaffLists, 0, kStaffListCount - 1);
  FollowScenicSpots();
  if (g_pPackageStore) g_pPackageStore->Follow();
}
