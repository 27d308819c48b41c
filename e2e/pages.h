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

}  // namespace e2e
