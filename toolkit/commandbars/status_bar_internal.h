// What the status bar's files share, and which file holds what.
//
// ---- status_bar.cpp ----
//   creation, the pane set (indicators, insertion, removal, lookup), the
//   class library's pane interface, hosted windows, window text, command
//   update, the paint and image managers, the font and markup.
// ---- status_bar_pane.cpp ----
//   CKTStatusBarPane: its setters, redraw and best width.
// ---- status_bar_layout.cpp ----
//   CalcFixedLayout, CalcInsideRect, the non-client size, RecalcLayout and
//   the hosted windows' places.
// ---- status_bar_paint.cpp ----
//   DrawPanes and the paint messages.
// ---- status_bar_mouse.cpp ----
//   the hot pane, the button press, double clicks, the non-client hit test,
//   system commands, window positions, tooltips and markup input.
// ---- status_bar_panes.cpp ----
//   the switch, scroll-bar, slider and progress panes (status_bar_panes.h).
// ---- status_bar_persist.cpp ----
//   the profile and settings-exchange state and the customisation popup.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/status_bar.h"

// ---- Metrics
inline constexpr int kKTPaneBorderWidth = 2;      // what a bordered pane adds to its width
inline constexpr int kKTMinStatusBarHeight = 20;  // the bar's least height by default
inline constexpr int kKTIconTextGap = 2;          // between a pane's icon and its text
inline constexpr int kKTResizeBand = 3;           // the bottom band that sizes the frame
inline constexpr UINT kKTBarBorderBits = 0xF00;   // CBRS_BORDER_ bits of the bar style
inline constexpr UINT kKTBarBorderAndEdgeBits = 0xF80;
inline constexpr UINT kKTBottomWithTopBorder = 0x8200;  // CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP
inline constexpr DWORD kKTControlBarStyleBits = 0x0040FFFF;  // the bar-style part of a window style
inline constexpr int kKTThemeRibbon = 6;
inline constexpr int kKTMeasureUnlimited = 0x7FFFFFFF;

// An entry of the customisation popup: stands for a pane (not owned) and
// toggles the user's visibility of it.
class CKTStatusBar::CControlCustomization : public CKTControlButton {
 public:
  CKTStatusBarPane* m_pPane = nullptr;
  void OnExecute() override;
};
