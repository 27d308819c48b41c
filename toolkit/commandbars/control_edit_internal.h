// The edit control's files and the numbers they share.
//
// ---- Text, hint, properties, visibility, copying, saving (control_edit.cpp)
// ---- Window placement and button rectangles (control_edit_layout.cpp)
// ---- The edit window's messages and character format (control_edit_window.cpp)
// ---- Editing state, keys, clicks and hover (control_edit_focus.cpp)
// ---- Spin steps and the spin and buddy loops (control_edit_spin.cpp)
#pragma once

#include "toolkit/commandbars/control_edit.h"

// Placement of the window in the control's rectangle.
constexpr int kKTEditLabelGap = 4;       // after the label
constexpr int kKTEditInsetY = 3;         // above and below
constexpr int kKTEditInsetRight = 3;     // without a buddy button
constexpr int kKTEditBuddyRoom = 21;     // with a buddy button
constexpr int kKTEditSpinRoom = 17;      // with spin buttons
constexpr int kKTEditIconGap = 2;        // after the icon
// The buttons at the right of the control.
constexpr int kKTEditSpinWidth = 18;
constexpr int kKTEditBuddyWidth = 19;
constexpr int kKTEditBuddyShift = 17;    // left of the spin buttons

// The spin loop's timer on the bar: first tick, then the repeat.
constexpr UINT_PTR kKTEditSpinTimer = 435;
constexpr UINT kKTEditSpinFirstDelay = 530;
constexpr UINT kKTEditSpinRepeat = 100;
// Acceleration: steps of 1 below the first time, 5 below the second, then 20.
constexpr DWORD kKTEditSpinSlowFor = 2048;
constexpr DWORD kKTEditSpinMediumFor = 5120;
constexpr int kKTEditSpinMediumStep = 5;
constexpr int kKTEditSpinFastStep = 20;

// The hide flag of vertically docked bars.
constexpr DWORD kKTEditHideVertical = 0x04;
