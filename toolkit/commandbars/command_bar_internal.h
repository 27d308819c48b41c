// What the files of CKTCommandBar share, and which file holds what.
//
// ---- command_bar.cpp ----
//   construction and destruction (the controls collection), the site,
//   owner-site, frame-site and root chains, the fields' setters that act,
//   LoadMenu, the controls and SetPopupControl, the other base answers,
//   Copy and Clone with the controls, the final release, the serial class,
//   CKTCommandBarList.
// ---- command_bar_layout.cpp ----
//   delayed work: DelayRedraw, OnIdleUpdate and the order of its passes,
//   OnRecalcLayout, CalcDynamicLayout, the icon and button sizes.
// ---- command_bar_update.cpp ----
//   the passes over the controls: document-template visibility, the
//   update-command-UI pass with CCommandBarCmdUI, the shortcut texts.
// ---- command_bar_paint.cpp ----
//   the paint and image managers, Redraw under the redraw lock, WM_PAINT,
//   WM_PRINTCLIENT, WM_ERASEBKGND, DrawCommandBar, FillCommandBarEntry,
//   GetBorders.
// ---- command_bar_access.cpp ----
//   the bar's IAccessible and WM_GETOBJECT.
// ---- command_bar_keyboard.cpp ----
//   tracking mode and selection, the keyboard hook's keys, navigation.
// ---- command_bar_mouse.cpp ----
//   the hit tests, the mouse manager's calls, the customise drag and drop.
// ---- command_bar_notify.cpp ----
//   the message map, WM_CREATE and WM_DESTROY (drag-tracker registration,
//   the tooltip context), tooltip relaying, the self reference around
//   messages, OnRemoved.
// ---- command_bar_persist.cpp ----
//   the saved form of the command bar, toolbar, menu bar and popup bar.
// ---- command_bar_tips.cpp ----
//   the bar's keyboard tips, a chosen tip's action, typing that narrows
//   them, their timer.
//
// What the popup bars, menu bar and toolbars add: tracking and selecting
// controls by mouse and keyboard, opening popups, the customise drag's drop
// positions and the insertion marker, and their own layouts.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/self_reference.h"

// The run-time class of a class nested in another (the class library's
// macros paste the class name into identifiers, which a qualified name
// cannot be).
#define KT_IMPLEMENT_NESTED_DYNCREATE(outer_class, inner_class, base_class)                          \
  CObject* outer_class::inner_class::CreateObject() { return new outer_class::inner_class; }       \
  CRuntimeClass outer_class::inner_class::class##inner_class = {                                  \
      #outer_class "::" #inner_class, static_cast<int>(sizeof(outer_class::inner_class)), 0xFFFF, \
      outer_class::inner_class::CreateObject, RUNTIME_CLASS(base_class), nullptr};                 \
  CRuntimeClass* outer_class::inner_class::GetRuntimeClass() const { return &class##inner_class; }

// A bar's hover and expand timers (started once bars have controls; leaving
// the selection kills the hover timer).
#define KT_TIMER_HOVER 112223
#define KT_TIMER_EXPAND 112224

// The hover delay before a sub-menu opens, and the expand delay.
#define KT_HOVER_DELAY 300
#define KT_EXPAND_DELAY 5000
// The keyboard-tips timer the command bars and popup bars set.
#define KT_TIMER_KEYBOARDTIPS 52426

// Navigation codes of HandleNavigationKey.
enum KTNavigationCode {
  ktNavNext = 0,
  ktNavPrevious = 1,
  ktNavBack = 2,      // closes an open popup
  ktNavOpen = 3,      // opens the selected control's popup
  ktNavEscape = 4,
  ktNavReturn = 5,
  ktNavHome = 6,
  ktNavEnd = 7,
  ktNavLeft = 8,      // left in a horizontal bar
  ktNavRight = 9,     // right in a horizontal bar
  ktNavSpace = 10,    // the window's system menu, menu bars only
};
