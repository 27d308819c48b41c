// The date buttons' common caller of the date input: the button shows the
// date (or "未填写") and a click asks for a new one.
#pragma once

#include "controls/dlg_dateinput.h"

// Runs the date input with `request` (no parent) and, on OK, writes the
// chosen text into `target`. True when the user chose OK.
bool RunDateInput(CWnd* target, const DateInputRequest& request);
