// Text the code page cannot hold. The edits hold wide text; the program
// reads it in the ANSI code page (GBK), where a character GBK has no code
// for (an emoji, a rare character of a personal name) becomes "?". A save
// that would store such a text asks the user first, naming the fields.
#pragma once

#include <vector>

#include "platform/afx/afx_win.h"

// Whether the window's text (an edit, a combo box's edit field) has a
// character the ANSI code page cannot hold.
bool TextLosesCharacters(HWND window);

// A field a save is about to store: its control and the label the user
// knows it by.
struct StoredTextField {
  HWND window;
  CString label;
};

// The question before such a save, for the labels of the fields that would
// lose characters (at least one).
CString TextLossQuestion(const std::vector<CString>& labels);

// Before a save: when a field's text would lose characters, asks (Yes/No,
// No the default) whether to store it all the same, naming every such
// field. True when nothing would be lost or the user chose Yes; false when
// the save is to stop with nothing stored.
bool ConfirmTextLoss(CWnd* owner, const std::vector<StoredTextField>& fields);
