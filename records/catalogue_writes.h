// What the catalogue editors (products, packages, staff and lookup lists,
// scenic spots, costumes) share: they change their in-memory copy, their
// list and their window only after the database accepted the write, and
// otherwise say so with one message and change nothing. A copy whose read
// failed is read again when its editor opens; an editor whose copy still
// cannot be read says so and closes, since its name checks could not run.
#pragma once

#include "app/db_manager.h"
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
// add), and a rename or edit asks in its statement that the row still
// holds what the editor read.
//
// Whether a row of `table` (a constant of the caller) holds `name` in
// `column` as stored now, among the rows `scope` names (a condition of the
// caller's constants and numbers; empty for all); false when the read
// failed (*taken is then unset).
bool ReadNameTaken(const char* table, const char* column, const CString& name, const CString& scope, bool* taken);
// The message when a row was changed or deleted by another program since
// the editor read it: nothing was written, and the editor's list was read
// again.
constexpr char kChangedElsewhereText[] = "另一程序已修改或删除了该记录，列表已重新读取，请核对后再操作!";

// Reads again, without a word, each list the record dialog offers whose
// last read failed (staff and lookup lists, scenic spots, packages), so
// that its pick lists show what is stored once the database answers again.
void RereadFailedPickLists();

// Runs the shared text input with one line (title, prompt, OK caption and
// the line's initial text); the entered text, trimmed, or false unless the
// user pressed OK.
bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial = CString());
