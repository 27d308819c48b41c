// What the scenarios share about the program's own windows: where the
// customer page's strip puts its tabs, and the like. Each helper reaches
// the window through what a user sees and clicks.
#pragma once

#include "e2e/driver.h"

namespace e2e {

// Clicks tab `index` of the customer page's lower strip (daily reminders,
// record search, follow-up coverage search), at the middle of the tab as
// the strip draws it.
void ClickStripTab(HWND strip, int index);

// Waits for the login after the splash and logs in with the account it
// offers (Enter), then waits for the main window; false when it never came.
bool LogIn();

// A right click on the empty part of a list, below its rows.
void RightClickInList(HWND list);
// A right click on a row.
inline void RightClickRow(HWND list, int row) { ClickRow(list, row, true); }

// The pop-up menu on the screen (a visible menu window), or null; and a
// wait for one.
HWND OpenMenu();
HWND WaitForMenu(int timeoutMs = 5000);

}  // namespace e2e
