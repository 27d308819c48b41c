// The map of the owner-drawn tooltip window's files and the numbers they
// share.
//
// ---- Creation, tools, message map (tooltip_window.cpp) ----
//   Create, TTM_ADDTOOL / DELTOOL / UPDATETIPTEXT / SETTITLE /
//   SETDELAYTIME, WM_KT_SETTOOLTIPIMAGE, the answers to hit tests and
//   activation, OnDestroy.
// ---- Timing (tooltip_window_timing.cpp) ----
//   RelayEvent, ToolFromCursor, OnWindowFromPoint, OnTimer, Activate,
//   ShowTool.
// ---- Placement and the mouse hook (tooltip_window_place.cpp) ----
//   PlaceTip, GetCursorDepthBelowHotSpot, AdjustToWorkArea, the corner
//   region, the per-process WH_MOUSE hook.
// ---- Text, size and drawing (tooltip_window_paint.cpp) ----
//   GetToolText, CalcTipSize, DrawEntry, DrawBackground, OnPaint.
#pragma once

#include "toolkit/commandbars/tooltip_window.h"

namespace tooltipwnd {

// Timer ids.
constexpr UINT_PTR kPendingTimer = 1;  // the initial delay
constexpr UINT_PTR kAutopopTimer = 3;  // automatic hiding

// Window class style: save bits and own DC, plus the drop shadow.
constexpr UINT kClassStyle = 0x0820;
constexpr UINT kClassDropShadow = 0x20000;

// The cursor's visible depth when its masks cannot be read.
constexpr int kDefaultCursorDepth = 21;

// Space between the tip's border and its content beyond the context's
// margin, per side, and twice that for both sides together.
constexpr int kInnerMargin = 3;
constexpr int kInnerMargins = 2 * kInnerMargin;

// Distances kept from the work area's right and bottom edges, and how far
// above the hot spot a flipped tip ends.
constexpr int kWorkAreaGap = 4;
constexpr int kAboveHotSpot = 3;

// Title and icon layout.
constexpr int kTitleExtraWidth = 4;     // measured title width + this
constexpr int kTitleExtraHeight = 20;   // measured title height + this
constexpr int kTitleIndent = 25;        // text width lost to the title's indent
constexpr int kTitleInset = 2;          // title rectangle inside the content
constexpr int kTitleGap = 12;           // below the title
constexpr int kBodyIndentNear = 10;     // body under a title, leading side
constexpr int kBodyIndentFar = 15;      // body under a title, trailing side
constexpr int kSmallIconMax = 16;       // taller icons are large
constexpr int kSmallIconGap = 3;        // small icon before text
constexpr int kSmallIconTitleGap = 1;   // small icon before a title
constexpr int kLargeIconGap = 5;        // large icon before text

// Text formats.
constexpr UINT kTitleFormat = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The callback buffer of TTN_GETDISPINFOA.
constexpr int kCallbackTextSize = 80;

}  // namespace tooltipwnd
