// What the files of CKTPopupBar share, and which file holds what.
//
// ---- popup_bar.cpp ----
//   construction, the serial classes, the window (Create, DestroyWindow),
//   opening (Popup), closing (SetTrackingMode), selection, the keys, the
//   expand row and ExpandBar, default items, animation, copies.
// ---- popup_bar_layout.cpp ----
//   the direction from the owner control, FitPopupRect, CalcDynamicLayout,
//   the rarely used commands, scrolling, re-layout and in-place resize,
//   drawing the arrows and grippers.
// ---- popup_bar_mouse.cpp ----
//   the window messages, the timers, the scroll areas, and the tear-off and
//   gallery-resize loops.
#pragma once

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"

// The window class of popup bars.
inline constexpr LPCSTR kKTPopupBarClass = "KTPopupBar";
// WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MFS_SYNCACTIVE.
inline constexpr DWORD kKTPopupBarStyle = 0x86000100;
// The arrow strips of a cut popup, and their timers' period.
inline constexpr int kKTScrollArrowHeight = 16;
inline constexpr UINT kKTScrollPeriod = 80;
// The tear-off gripper's hover poll, and how far out the drag must go.
inline constexpr UINT kKTTearOffPeriod = 80;
inline constexpr int kKTTearOffMargin = 10;
// The expand row's delay, and the gallery grippers' heights.
inline constexpr UINT kKTExpandRowDelay = 900;
inline constexpr int kKTResizeGripperHeightOnly = 8;
inline constexpr int kKTResizeGripperBoth = 11;
// The usable bottom of a work area lies this far above it.
inline constexpr int kKTWorkAreaBottomGap = 5;
// Control flags of the expand row.
inline constexpr DWORD kKTExpandButtonFlags = 0x5A;
// Animation kinds.
enum KTPopupAnimation { ktAnimateUnfold = 2, ktAnimateSlide = 3, ktAnimateFade = 4, ktAnimateNone = 5 };
// The owner control's flag that opens its popup towards the left.
inline constexpr DWORD kKTControlFlagPopupLeft = 0x4;
// The parent bar's flag that opens popups below a popup-position bar.
inline constexpr DWORD kKTBarFlagPopupBelow = 0x200000;
// The special-control kind of the expand row (DrawSpecialControl).
inline constexpr int kKTSpecialExpandRow = 1;
