// Text the code page cannot hold. The program's windows take text in the
// ANSI code page (GBK), where a character GBK has no code for (an emoji, a
// rare character of a personal name) becomes "?" on its way in. A save that
// would store such a text asks the user first, naming the fields.
#pragma once

#include <vector>

#include "platform/afx/afx_win.h"

// Whether the window's text (an edit, a combo box's edit field) lost a
// character to the ANSI code page: for an ANSI window, the layer marked a
// loss on the way in (platform/user/lost_characters.h) and a "?" is still
// there; for a wide window, its text has a character GBK cannot hold.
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
