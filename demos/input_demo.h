// Opens one of the shared input dialogs with sample texts so that it can be
// looked at: "text" (one line), "password" (two masked lines), "date",
// "birthday" (solar), "lunar" (a lunar birthday in a month with a leap
// month) or "combo". Prints what the dialog returned.
//
// With "--screenshot <path>" on the command line it writes the screen to
// that PNG file once the dialog shows, and closes the dialog.
#pragma once

// 0 when the dialog ran; 1 for an unknown name or a dialog that could not
// be created.
int RunInputDemo(const char* which);
