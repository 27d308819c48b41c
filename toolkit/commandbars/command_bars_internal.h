// What the files of CKTCommandBars share, and which file holds what.
//
// ---- command_bars.cpp ----
//   construction and destruction, the bar classes and bar creation, the
//   site, the bars array, the image, shortcut and input managers, hidden
//   and used commands, the virtual operations that wait for the bars.
// ---- command_bars_layout.cpp ----
//   the dock bars (EnableDocking, GetDockBar, CanDock), the frame layout
//   (RecalcFrameLayout, FlushDelayedLayout), redrawing the bars, the
//   right-to-left switch, print preview.
// ---- command_bars_keyboard.cpp ----
//   PreTranslateFrameMessage, the keyboard cues.
// ---- command_bars_notify.cpp ----
//   OnFrameWndMsg, ClosePopups, customise mode and the drag control.
// ---- command_bars_themes.cpp ----
//   the paint manager and theme, the actions, the redraw step of one bar's
//   controls.
// ---- command_bars_persist.cpp ----
//   the saved state's profile form, the controls file, the lists of bars a
//   save walks.
// ---- command_bars_tips.cpp, keyboard_tip.cpp ----
//   the keyboard tips: building, labelling, placing and dropping them.
// ---- dock_state.cpp, command_bars_state.h ----
//   the dock state's records, screen scaling and stored forms.
// ---- profile_exchange.cpp ----
//   the settings exchange on a profile section.
// ---- command_bars_options.cpp, command_bars_context_menus.cpp ----
//   the options object and the context-menu list.
//
// What the bar classes add when they arrive, at the places marked "bars:":
//   the per-bar steps of the destructor's RemoveAll, RedrawCommandBars (with
//   RedrawBarControls), SetPaintManager (OnPaintManagerChanged),
//   DelayRedrawCommandBars, UpdateCommandBars, ShowKeyboardCues,
//   SetCustomizeMode, SetLayoutRTL (floating bars), OnSetPreviewMode and the
//   idle update of floating bars in OnFrameWndMsg; GetMenuBar, IndexOf,
//   GetToolBar, SetMenu, Add and AddToolBarOfClass; the mnemonic, tracked-bar
//   and wheel steps of PreTranslateFrameMessage.
#pragma once

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"

// The four dock bars, in the order EnableDocking makes them (the index is
// the dock bar's position).
struct KTDockBarDefinition {
  UINT nID;
  DWORD dwStyle;  // CBRS_ alignment and border bits
};
inline constexpr KTDockBarDefinition kKTDockBars[4] = {
    {0xE81B, 0x2800},  // top: CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM
    {0xE81E, 0x8200},  // bottom: CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP
    {0xE81C, 0x1400},  // left: CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT
    {0xE81D, 0x4100},  // right: CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT
};
// The window style every dock bar adds to its bits.
inline constexpr DWORD kKTDockBarWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// How far outside a dock bar a point still docks there.
inline constexpr int kKTDockTolerance = 20;
// WM_COMMANDHELP's lParam for a control's help id.
inline constexpr LPARAM kKTHelpIdBase = 0x10000;
// The keyboard-cues mode the manager starts with: follow the system.
inline constexpr int kKTKeyboardCuesFollowSystem = 2;
