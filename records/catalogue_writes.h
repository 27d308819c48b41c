// What the catalogue editors (products, packages, staff and lookup lists,
// scenic spots, costumes) share: they change their in-memory copy, their
// list and their window only after the database accepted the write, and
// otherwise say so with one message and change nothing. An edit of a row
// the copy holds is written only over the row as the copy has it: another
// program's change is asked about, its deletion told. A copy whose read
// failed is read again when its editor opens; an editor whose copy still
// cannot be read says so and closes, since its name checks could not run.
#pragma once

#include <functional>
#include <vector>

#include "app/db_manager.h"
#include "app/delete_as_read.h"
#include "app/row_as_read.h"
#include "platform/afx/afx_win.h"

// The messages after a refused write and a failed read; a busy database is
// said as such (DbFailureMessage).
constexpr char kSaveFailedText[] = "保存失败!";
constexpr char kReadFailedText[] = "读取记录失败!";
inline CString WriteFailedMessage() { return DbFailureMessage(g_pDb, kSaveFailedText); }
inline CString ReadFailedMessage() { return DbFailureMessage(g_pDb, kReadFailedText); }

// Whether the last statement or row write through the global manager
// succeeded (false without a manager).
inline bool LastWriteSucceeded() { return g_pDb && g_pDb->LastSucceeded(); }

// After AddRecord: whether the row was stored, and its new counter ID.
inline bool NewRowStored(int* id) {
  *id = 0;
  if (!LastWriteSucceeded()) return false;
  *id = g_pDb->GetFieldInt("ID");
  return *id != 0 && g_pDb->LastSucceeded();
}

// Adds a row of the first n fields of the shared tables to the table that
// `selectTop` (a constant "select top 1 * from ..." of the caller) opens;
// whether it was stored, and its new counter ID. A select that failed ends
// it with that failure as the last outcome.
bool AddNewRow(const char* selectTop, int n, int* id);

// Runs a statement of one integer (an ID) that returns no rows; whether the
// database accepted it.
bool ExecuteWithId(const char* format, int id);

// Two programs may share the database file, and an editor's copy of its
// list is as old as its last read. An add therefore checks its name
// against the stored rows in its own transaction (under the write lock, so
// that no other program adds the same name between the check and the
// add), and likewise that the row it goes into is still stored and has
// room for it; a rename or edit writes a row only over what the editor
// read, and checks a new name as an add does (EditCatalogueRow).
//
// Whether a row of `table` (a constant of the caller) holds `name` in
// `column` as stored now, among the rows `scope` names (a condition of the
// caller's constants and numbers; empty for all); false when the read
// failed (*taken is then unset).
bool ReadNameTaken(const char* table, const char* column, const CString& name, const CString& scope, bool* taken);

// Whether the row of `table` with that ID is stored now (a parent an add
// puts a row into, which another program may have deleted since this one
// read it); false when the read failed (*exists is then unset).
bool ReadRowExists(const char* table, int id, bool* exists);
// How many rows of `table` among those `scope` names (as ReadNameTaken) are
// stored now; false when the read failed (*count is then unset).
bool ReadRowCount(const char* table, const CString& scope, int* count);

// What an add of a named row into its parent came to.
enum class CatalogueAdd {
  Added,
  Taken,       // a row of the name is stored: nothing added
  ParentGone,  // the row it goes into is no longer stored: nothing added
  Full,        // the parent holds as many rows as it may: nothing added
  Failed,      // the database refused or was busy: not yet said
};

// The field of an edit whose new text no other row of the table may hold
// among the rows `scope` names (as ReadNameTaken): a catalogue row's name.
struct UniqueField {
  const char* column;
  CString scope;
};

// What an edit of a stored catalogue row came to.
enum class CatalogueEdit {
  Written,     // stored
  Failed,      // the database refused or was busy: nothing stored, not yet said
  Taken,       // another row holds the new name as stored: nothing stored,
               // not yet said
  TheirsKept,  // another program changed the row meanwhile and the user kept
               // its texts (nothing stored; *stored holds them)
  Deleted,     // another program deleted the row: nothing stored, the user told
};

// Writes the first n fields of the shared tables into the row of `table`
// with that ID, in one transaction, while the fields of `asRead` (the
// catalogue's copy of the row, by the names the editor shows them) are as
// stored. When another program changed them meanwhile the user is asked,
// in a box of `owner` naming the row as `what`: to keep the other
// program's texts or to write over them. *stored (when given) receives the
// row's stored texts of the fields of `asRead` with TheirsKept. Given
// `unique`, a new text of that field (one other than the row as read
// holds) is first checked against the other stored rows in the same
// transaction: Taken when one of them holds it, which another program may
// have stored since the copy was read.
CatalogueEdit EditCatalogueRow(CWnd* owner, const char* what, const char* table, int id, RowAsRead asRead, int n,
                               std::vector<CString>* stored = nullptr, const UniqueField* unique = nullptr);
// The same for a rename: `field` (shown as `caption`) of the row from the
// copy's `oldName` to *name, which receives the other program's name when
// the user kept it; the new name checked against the rows `uniqueScope`
// names when given.
CatalogueEdit RenameCatalogueRow(CWnd* owner, const char* what, const char* caption, const char* table,
                                 const char* field, int id, const CString& oldName, CString* name,
                                 const CString* uniqueScope = nullptr);

// What a delete of a catalogue row as the copy holds it came to.
enum class CatalogueDelete {
  Deleted,   // deleted
  Elsewhere, // another program changed it and the user kept it, or it had
             // deleted it (the user told): the copy is to be read again
  Failed,    // the database refused or was busy: nothing deleted, not yet said
};

// Deletes one catalogue row as the copy holds it (`asRead`, compared by
// `compare` with the row as stored, in the delete's transaction): when
// another program changed it meanwhile the user is asked in a box of
// `owner` naming it as `what` whether to delete it anyway, and a row it
// deleted is told. `remove` runs the row's statements.
CatalogueDelete DeleteCatalogueRow(CWnd* owner, const RowAsRead& asRead, const DeletionAsRead::Compare& compare,
                                   const CString& what, const std::function<bool()>& remove);
// The texts of a catalogue row with that ID as stored, for a delete's
// compare: each field of `asRead` (the row's own columns, its parent's ID
// among them), and with `childTable` (then the last field of `asRead`) the
// `childField` of its children (the rows whose `parentField` is its ID, in
// ID order) joined by "、" as JoinNames joins them.
RowCheck CompareStoredWithChildren(const RowAsRead& asRead, const char* table, int id,
                                   const char* childTable = nullptr, const char* childField = nullptr,
                                   const char* parentField = nullptr);
// Names joined by "、".
CString JoinNames(const std::vector<CString>& names);

// Reads again, without a word, each list the record dialog offers (staff
// and lookup lists, scenic spots, packages) whose last read failed or that
// another program may have changed since it was read, so that its pick
// lists show what is stored when it opens.
void FollowPickLists();

// Runs the shared text input with one line (title, prompt, OK caption and
// the line's initial text); the entered text, trimmed, or false unless the
// user pressed OK.
bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial = CString());
