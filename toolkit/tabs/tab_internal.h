// The map of the tab files, and the metrics and small helpers they share.
//
// ---- Model (tab_manager.cpp, tab_manager_item.cpp) ----
//   items, selection, scrolling, settings; one tab, its icon drawing.
// ---- Input (tab_navigate_buttons.cpp, tab_manager_mouse.cpp,
//      tab_manager_keyboard.cpp) ----
//   the strip's and the tabs' buttons with their press loop; hot tracking,
//   clicks, drag reordering and tooltips; keys.
// ---- Paint manager (tab_paint_manager.cpp, _layout.cpp, _draw.cpp) ----
//   options, factories, fonts; laying out; the drawing skeleton.
// ---- Appearances (tab_appearance_set.cpp, tab_appearance_property_page.cpp,
//      tab_appearance_property_page_images.cpp, tab_appearance_flat.cpp,
//      tab_appearance_bars.cpp) ----
// ---- Colours (tab_color_set.cpp, tab_color_set_office.cpp,
//      tab_color_set_studio.cpp) ----
// ---- Tab control window (tab_control.h: tab_control.cpp,
//      tab_control_drop.cpp) ----
// ---- Owner-drawn list box (list_box.h: list_box.cpp) ----
// ---- Resize mixin (resize.h: resize.cpp, resize_placement.cpp,
//      resize_group_box.cpp) ----
//   anchors and the layout pass; kept placement and the grip; the group box.
// ---- Property page (property_page.h: property_page.cpp,
//      property_page_scroll.cpp, property_page_paint.cpp) ----
//   template and window; scroll bars and scrolling; background and border.
// ---- Page navigators (page_navigator.h: page_navigator_tab.cpp,
//      page_navigator_list.cpp, page_navigator_tree.cpp) ----
// ---- Property sheet (property_sheet.h: property_sheet.cpp,
//      property_sheet_layout.cpp, property_sheet_buttons.cpp,
//      property_sheet_keyboard.cpp) ----
//   creation and pages; layout and resizing; buttons and the page protocol;
//   keys.
#pragma once

#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tab_color_set.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace kttabs {

// A held navigate button repeats its action more often than every this many
// milliseconds.
constexpr DWORD kRepeatInterval = 20;
// The room two scroll arrows take at the end of a strip.
constexpr int kArrowsRoom = 28;
// Room between a tab's own buttons and its caption.
constexpr int kTabButtonGap = 3;

inline BOOL IsVertical(int nPosition) { return nPosition == ktTabPositionLeft || nPosition == ktTabPositionRight; }

// Length of a rectangle along a strip at the position, and its start and end.
inline int AlongLength(const CRect& rc, int nPosition) { return IsVertical(nPosition) ? rc.Height() : rc.Width(); }
inline int AlongStart(const CRect& rc, int nPosition) { return IsVertical(nPosition) ? rc.top : rc.left; }
inline int AlongEnd(const CRect& rc, int nPosition) { return IsVertical(nPosition) ? rc.bottom : rc.right; }

// A solid rectangle; nothing for the colour -1.
void FillSolid(CDC* pDC, const CRect& rc, COLORREF clr);
// A one-pixel rectangle outline; nothing for -1.
void FrameRect(CDC* pDC, const CRect& rc, COLORREF clr);

// GBK text by characters: the byte offsets where each character starts,
// plus the text length at the end.
void CharacterStarts(const CString& strText, CArray<int, int>& starts);
// Whether the text holds a single-byte backslash (a trail byte 0x5C of a
// double-byte character is not one).
BOOL HasPathSeparator(const CString& strText);

}  // namespace kttabs
