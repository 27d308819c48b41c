// The period row both follow-up strips show inside their group 回访时间段:
// 从, a date and a time picker, 到, a date and a time picker.
#pragma once

#include "platform/base/wintypes.h"

// Makes the row's pickers wide enough for the widest date and time they
// show ("2000-12-31", "23:59:59") beside their buttons, the labels giving
// what they do not need; the group's frame follows the row.
void FitPeriodRow(HWND strip);
