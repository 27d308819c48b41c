// What the files of CKTCommandBar share, and which file holds what.
//
// ---- command_bar.cpp ----
//   construction and destruction, the site, owner-site, frame-site and root
//   chains, the fields' setters that act, LoadMenu and the other base
//   answers of a bar without controls, Copy and Clone, the final release,
//   the serial class, CKTCommandBarList.
// ---- command_bar_layout.cpp ----
//   delayed work: DelayRedraw, OnIdleUpdate with its update passes,
//   OnRecalcLayout, CalcDynamicLayout, the icon and button sizes.
// ---- command_bar_paint.cpp ----
//   Redraw under the redraw lock, WM_PAINT, WM_ERASEBKGND, DrawCommandBar,
//   FillCommandBarEntry, GetBorders.
// ---- command_bar_keyboard.cpp ----
//   tracking mode and selection, the keyboard hook's keys, navigation.
// ---- command_bar_mouse.cpp ----
//   the hit tests, the mouse manager's calls, the customise drag and drop.
// ---- command_bar_notify.cpp ----
//   the message map, WM_CREATE and WM_DESTROY (drag-tracker registration,
//   the tooltip context), tooltip relaying, the self reference around
//   messages, OnRemoved.
//
// The controls collection, the command-UI pass, menu import, painting
// through the paint manager (and the release of the bar's own paint manager
// in the destructor, once one can be set), accessibility and the customise
// drag's drop positions join these files with the controls.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/self_reference.h"

// A bar's hover and expand timers (started once bars have controls; leaving
// the selection kills the hover timer).
#define KT_TIMER_HOVER 112223
#define KT_TIMER_EXPAND 112224

