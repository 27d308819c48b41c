// What the catalogue editors (packages, staff and lookup lists, scenic
// spots, costumes) share: they change their in-memory copy, their list and
// their window only after the database accepted the write, and otherwise
// say so with one message and change nothing.
#pragma once

#include "app/db_manager.h"
#include "platform/afx/afx_win.h"

// The message after a refused write.
constexpr char kSaveFailedText[] = "保存失败!";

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

// Runs the shared text input with one line (title, prompt, OK caption and
// the line's initial text); the entered text, trimmed, or false unless the
// user pressed OK.
bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial = CString());
