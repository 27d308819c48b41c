// What the files of CKTControls share, and which file holds what.
//
// ---- controls.cpp ----
//   construction and destruction, inserting and removing, binding a new
//   control to its command, finding, navigation, sorting, snapshots,
//   copies and comparison.
// ---- controls_menu.cpp ----
//   creating controls by type and importing menu items, with the site's
//   requests (messages 0x285E, 0x285F, 0x2861).
// ---- controls_layout.cpp ----
//   the toolbar and menu-bar layout: wrapping, positioning, fitting to a
//   length, balancing, aligning rows, right-aligned and stretched controls.
// ---- controls_layout_group.cpp ----
//   the group layout of the ribbon's tab popup toolbar.
// ---- controls_layout_popup.cpp ----
//   the column layout of popup bars.
// ---- controls_persist.cpp ----
//   the saved form of the collection and of the control, button and popup.
#pragma once

#include <vector>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"

// One control's place in one layout pass.
struct KT_CONTROL_LAYOUT_ENTRY {
  CRect rcControl;          // starts as the control's rectangle; receives the computed one
  CRect rcRow;              // the band of its row (column)
  int cx = 0;               // measured size
  int cy = 0;
  BOOL bVisible = FALSE;    // visible with mask 0x02: an earlier wrap's hiding does not count
  BOOL bWrap = FALSE;       // starts a new row (column)
  BOOL bHide = FALSE;       // did not fit and is hidden by this pass
  BOOL bBeginGroup = FALSE;
  int nStyle = 0;           // the effective style when measured
  CKTControl* pControl = nullptr;
};

// One layout pass: an entry per control and the spacing.
struct KTControlLayout {
  std::vector<KT_CONTROL_LAYOUT_ENTRY> entries;
  int nSeparatorInRow = 0;      // a separator's length within a row
  int nSeparatorBetweenRows = 0;
  int nGapInRow = 0;            // the bar's gaps between controls and rows
  int nGapBetweenRows = 0;
};

// Layout numbers.
inline const CSize kKTEmptyBarSize(23, 22);      // an empty toolbar inside its borders
inline constexpr int kKTWideWrapWidth = 32767;       // wrapping at it keeps one row
inline constexpr int kKTMaxHalvingSteps = 64;        // a bound for every halving search
inline constexpr int kKTBalanceTallFactor = 3;       // balance rows higher than 3x the width
inline const CSize kKTEmptyPopupSize(24, 22);    // a popup's least inside size
inline constexpr int kKTPopupWorkAreaFraction = 3;   // a popup row is at most 1/3 of the work area
inline constexpr int kKTMaxFixedPopupWidth = 29999;  // fixed popup widths from 1 to this apply
inline constexpr int kKTGroupGap = 6;                // between groups of the group layout
inline constexpr int kKTGroupColumnExtra = 7;        // added to the group column's height limit
// How deep recursive finds follow popup bars.
inline constexpr int kKTMaxFindDepth = 32;

// The ids that get no action through AddControl.
inline bool KTIsReservedCommandId(int nId) {
  return (nId >= 9100 && nId <= 9299) || (nId >= KT_ID_WINDOWLIST && nId <= KT_ID_RECENTFILELIST);
}
