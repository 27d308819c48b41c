// What the files of CKTToolBar share, and which file holds what.
//
// ---- tool_bar.cpp ----
//   construction, the serial classes, the window (PrepareWindow,
//   CreateToolBar), showing and hiding, position, re-layout, print preview,
//   reset, the resource, copies; the close button.
// ---- tool_bar_layout.cpp ----
//   the borders, the docked and floating layouts, WM_SIZEPARENT.
// ---- tool_bar_expand.cpp ----
//   the expand button's popup and the add-or-remove list.
// ---- tool_bar_mouse.cpp ----
//   the window messages: cursor, clicks, hit tests, activation, floating
//   status, focus, the keys of a toolbar without dock context.
#pragma once

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tool_bar.h"

inline constexpr LPCSTR kKTToolBarClass = "KTToolBar";
// WS_POPUP or WS_CHILD with WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MFS_SYNCACTIVE.
inline constexpr DWORD kKTToolBarFloatingStyle = 0x86000100;
inline constexpr DWORD kKTToolBarDockedStyle = 0x46000100;
// Flags of a toolbar and of a menu bar.
inline constexpr DWORD kKTToolBarFlags = 0x3F;
inline constexpr DWORD kKTMenuBarFlags = 0x5F;
// The Flags bits that let the bar be dragged (a dock context acts).
inline constexpr DWORD kKTToolBarDragFlags = 0x1F;
// Flags read by the layouts: 0x40 stretch over the row, 0x20 hide what does
// not fit instead of wrapping.
inline constexpr DWORD kKTBarFlagStretch = 0x40;
inline constexpr DWORD kKTBarFlagHideWrap = 0x20;
// The room the expand button takes at the end of a docked bar.
inline constexpr int kKTExpandButtonRoom = 11;
// The borders of a floating toolbar.
inline constexpr int kKTFloatingBorder = 3;
// The layout mode of a floating toolbar's own measure: LM_HORZ |
// LM_MRUWIDTH | LM_COMMIT.
inline constexpr DWORD kKTFloatingMode = 0x46;
