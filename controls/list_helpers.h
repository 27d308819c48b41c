// Small helpers that every page shares and that need no database: the
// one-message pump that keeps long operations responsive, sorting a report
// list by a clicked column, replacing cell texts, the date and time picker
// setters that take stored texts, and the text marks of the edit dialogs.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CDateTimeCtrl;
class CListCtrl;

// ---- message pump and the main panel ----

// Takes, translates and dispatches one waiting message, if any. 0 when the
// message taken was WM_QUIT (which is consumed), else 1. A work started by
// the message came in through the running one (running_work.h).
int PeekAndPump();
// The same for the messages waiting, `most` of them at the most; ends at
// WM_QUIT.
void PumpWaitingMessages(int most);
// Repaints the main panel (without erasing) when it exists. The main panel
// is the progress window's parent: it hands itself over when it creates
// that window.
void InvalidateMainPanel();

// ---- report lists ----

// True when every byte is '0'..'9'; the empty text passes.
bool IsDigitsOnly(const char* text);
// -1, 0 or 1: numerically when both texts are digits only, else by unsigned
// bytes (the GBK order).
int CompareCellTexts(const char* a, const char* b);
// Sorts the rows by the texts of `column` under the progress window; only
// cell texts move. With fromClick a second click on the same column flips
// *ascending, a click on another column keeps the direction.
void SortListByColumn(CListCtrl* list, bool* ascending, int* lastColumn, int column, bool fromClick);
// Sets every cell of `column` that reads oldText to newText, with the list
// hidden meanwhile; nothing without a list.
void ReplaceColumnText(CListCtrl* list, int column, CString oldText, CString newText);

// ---- date and time pickers ----

// "y-m-d" into the picker; an empty text or one beginning with '-' (an
// unset date) leaves the picker as it was.
void SetDateCtrlText(CDateTimeCtrl* control, CString text);
// "h:m:s" into the picker on the date 2000-01-01; an empty text or one
// beginning with ':' leaves the picker as it was.
void SetTimeCtrlText(CDateTimeCtrl* control, CString text);

// ---- texts ----

// A non-empty card number shorter than 9 characters gets leading zeros.
void PadCardNumber(CString& number);
// A pick-list value missing from its list carries a leading '*' in the
// combo box; set adds the mark (once), !set removes it. Empty texts stay.
void SetStarMark(CString& text, bool set);
bool ContainsAsterisk(const CString& text);

// ---- files ----

// Creates every folder along path (each part ending before a '\' or '/'
// past the first character), then path itself unless skipLast. True when
// path exists afterwards.
bool CreateFolderPath(CString path, bool skipLast);
// Save-As dialog for a spreadsheet export, proposing a name from the local
// time; clears the way for the chosen file. False on cancel or when an
// existing file cannot be replaced.
bool ChooseExportFile(CString& path);
// The first installed ODBC driver whose name contains "Excel", or empty.
CString FindExcelDriverName();
