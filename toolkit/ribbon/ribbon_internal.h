// The map of the ribbon's files and the numbers they share.
//
// ---- The paint manager (ribbon_paint_manager.h) ----
//   ribbon_paint_manager.cpp       construction, metrics, colour keys, names
//   ribbon_paint_tabs.cpp          tabs, context backgrounds, headers
//   ribbon_paint_groups.cpp        groups area, groups, their buttons,
//                                  grouped rows, scroll buttons
//   ribbon_paint_frame.cpp         face, caption band, frame edges, quick
//                                  access, system button and popups
//   ribbon_paint_images.h          how a named picture is drawn
//   ribbon_tab_appearance.cpp      the strip's appearance and colour sets,
//                                  the tab states, the caption test
//   ribbon_system_theme.cpp        the system theme
// ---- The bar (ribbon_bar.h) ----
//   ribbon_bar.cpp                 construction, tabs, options, heights,
//                                  removal and destruction
//   ribbon_bar_layout.cpp          heights, the docking size, the placement
//                                  of everything the bar owns, the shown
//                                  tab's groups
//   ribbon_bar_paint.cpp           drawing
//   ribbon_bar_caption.cpp         the frame hook, caption buttons, the
//                                  title's place, caption hit codes and
//                                  actions
//   ribbon_bar_mouse.cpp           clicks, minimising, the wheel, context
//                                  menus, the group highlight, customise drops
//   ribbon_bar_keyboard.cpp        Alt and mnemonics, keys while tracking,
//                                  keyboard tips
//   ribbon_bar_context_menu.cpp    the context menu
//   ribbon_popups.cpp              the tab and group popups and their opening
//   ribbon_bar_controls.cpp        the quick-access popups, the system button
//                                  and its popup bar
//   ribbon_context_headers.cpp     building and fitting the context headers
//   ribbon_scrollable_bar.cpp      the scrollable base, its buttons and
//                                  their auto-repeat
//   ribbon_scrollable_bar_keyboard.cpp  arrow navigation and group tips
//   ribbon_controls.cpp            the two control collections
//   ribbon_quick_access.cpp        the quick-access popups, the more popup
//                                  (ribbon_more_popup.h), the default
//                                  commands' check items, added copies
//   ribbon_bar_context_menu.cpp    the context menus 9601 and 9602
//   ribbon_quick_access_commands.cpp  the menus' commands
//   ribbon_state.cpp               the saved state of the ribbon, the strip
//                                  and the tabs; copies, clones, reset
// ---- Groups (ribbon_group.h) ----
//   ribbon_group.cpp               the group's model, its controls, filling
//                                  from ids and resources, copying, drawing
//   ribbon_group_controls.cpp      the option and collapsed-group buttons
//   ribbon_groups.cpp              the collection and the exchange
//   ribbon_group_layout.cpp        the pass, columns, grouped rows, placing
//   ribbon_group_reduce.cpp        reduction and expansion
//   ribbon_group_metrics.h         the numbers the layout reads
// ---- Tabs ----
//   ribbon_tab.cpp                 the tab, the header records
//   ribbon_control_tab.cpp         the strip: slots, selection, keys
//   ribbon_control_tab_access.cpp  the strip's accessibility
// ---- The system popup (ribbon_system_popup.h, ribbon_recent_files.h) ----
//   ribbon_system_popup.cpp        the system button's double click and
//                                  exclude rectangle, the popup's band and
//                                  hit test, the page, the band buttons
//   ribbon_system_popup_items.cpp  list rows, pinable rows, caption rows
//   ribbon_recent_files.cpp        the pinable list, the recent-files row
// ---- The backstage view (ribbon_backstage.h) ----
//   ribbon_backstage.cpp           rows, opening, layout, tabs, hooks,
//                                  closing
//   ribbon_backstage_input.cpp     mouse, keys, pre-translation
//   ribbon_backstage_paint.cpp     drawing
#pragma once

#include "platform/afx/afx_win.h"

class CKTControl;

// The smallest control height the ribbon lays out with.
inline constexpr int kKTRibbonMinControlHeight = 22;
// Icons without a size of the bar's or of the options'.
inline constexpr int kKTRibbonDefaultIconSize = 16;
// The tab row when the tabs are hidden.
inline constexpr int kKTRibbonHiddenTabsHeight = 2;
// The groups: three control rows, the caption band and 10 more.
inline constexpr int kKTRibbonGroupRows = 3;
inline constexpr int kKTRibbonGroupsExtra = 10;
// The control tab leaves this much of the bar's length at each end.
inline constexpr int kKTRibbonTabInset = 2;
// Context headers: no narrower than this; their band starts this far
// under the caption top; the title keeps clear from this far.
inline constexpr int kKTRibbonMinHeaderWidth = 40;
inline constexpr int kKTRibbonHeaderTop = 4;
inline constexpr int kKTRibbonTitleClearTop = 6;
// The room after the quick-access toolbar without a customise button.
inline constexpr int kKTRibbonQuickAccessGap = 12;
// Groups scroll by this many pixels.
inline constexpr int kKTRibbonScrollStep = 40;
// The Flags words of the ribbon's controls.
inline constexpr DWORD kKTRibbonPopupFlags = 0x18;
inline constexpr DWORD kKTRibbonScrollFlags = 0x12;
inline constexpr DWORD kKTRibbonControlTabFlags = 0x10;
// The quick-access buttons: control height × 13 / 22 wide.
inline constexpr int kKTQuickAccessWidthNumerator = 13;
inline constexpr int kKTQuickAccessWidthDenominator = 22;
// The system popup's borders.
inline constexpr RECT kKTSystemPopupBorders = {6, 18, 6, 29};

// ---- Groups ----
// Hide flag of a group's controls while the group is not shown.
inline constexpr DWORD kKTHideOtherTab = 0x80;
// Hide flags of the bar layout: the tab row is hidden; a scroll button is
// not needed.
inline constexpr DWORD kKTHideTabRow = 0x04;
inline constexpr DWORD kKTHideScrollUnneeded = 0x08;
// Controls side by side start this far right of the group's left edge.
inline constexpr int kKTRibbonRowIndent = 4;
// Sets or clears one hide flag, calling SetHideFlags only on a change.
void KTSetControlHideFlag(CKTControl* pControl, DWORD dwFlag, BOOL bSet);
// The next visible control after this one in its collection, or null.
CKTControl* KTNextVisibleControl(CKTControl* pControl);
// The group layout's numbers: groups are 5 wider than their content and
// the total leaves out 7 at its end; the content starts 2 in; a separator
// takes 6 between columns and 3 between grouped rows' blocks; the column
// height leaves 9 of the band, the group 7, centring 3 more.
inline constexpr int kKTRibbonGroupMargin = 5;
inline constexpr int kKTRibbonGroupGap = 7;
inline constexpr int kKTRibbonContentIndent = 2;
inline constexpr int kKTRibbonSeparatorWidth = 6;
inline constexpr int kKTRibbonGroupedGap = 3;
inline constexpr int kKTRibbonColumnReserve = 9;
inline constexpr int kKTRibbonGroupBottomReserve = 7;
inline constexpr int kKTRibbonCentringReserve = 3;
// A limit no row of a group reaches: only forced breaks.
inline constexpr int kKTRibbonNoWrapLimit = 32000;
// Reduction: the capacity of a column leaves 2 of the band; a caption
// shrinks only above this content width.
inline constexpr int kKTRibbonCapacityReserve = 2;
inline constexpr int kKTRibbonMinShrinkContent = 16;
// The last reduction level: a group collapsed into its popup button.
inline constexpr int kKTRibbonLastReductionLevel = 3;
// A system button shown as an ordinary button is at least this large.
inline constexpr SIZE kKTSystemButtonMinSize = {56, 23};
// The timer of a held group scroll button.
inline constexpr UINT_PTR kKTRibbonScrollTimer = 17821;
