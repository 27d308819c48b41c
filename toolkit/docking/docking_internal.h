// Map of the docking panes' files. Every source includes this header.
//
// ---- Node kinds and numbers (docking_defs.h) ----
// ---- Every node, containers, the client container, caption buttons
//      (docking_pane_base.cpp) ----
// ---- The windows nodes own (docking_node_wnd.cpp) ----
// ---- The pane (docking_pane.cpp), its accessible object
//      (docking_pane_access.cpp) ----
// ---- Tabbed container: panes, tabs, buttons (docking_tabbed_container.cpp);
//      its window, mouse, drag-over, accessibility
//      (docking_tabbed_container_wnd.cpp) ----
// ---- Splitter container, its distribution and bars
//      (docking_splitter_container.cpp) ----
// ---- Floating frame, KeepRectOnScreen (docking_mini_wnd.cpp); its window
//      (docking_mini_wnd_wnd.cpp); roll-up, border, close
//      (docking_mini_wnd_rollup.cpp) ----
// ---- Auto-hide panel (docking_auto_hide_panel.cpp); its strip, the slide,
//      the slid-out group's window and sizing edge, scrolling tabs and the
//      drop target (docking_auto_hide_panel_wnd.cpp) ----
// ---- Side panel: making, copies, packing (docking_side_panel.cpp); its
//      window, mouse, sizing, roll-in (docking_side_panel_wnd.cpp) ----
// ---- Layout: copy, collection, sizing (docking_layout.cpp) ----
// ---- Layout persistence over every back end (docking_layout_persist.cpp) ----
// ---- Manager: installation, notifications, themes, options
//      (docking_manager.cpp) ----
// ---- Docking operations (docking_manager_operations.cpp) ----
// ---- Manager window: system commands, initial update, pane menu, icons,
//      accessibility (docking_manager_window.cpp) ----
// ---- Drag context: the loop, moves, targets, drop (docking_context.cpp);
//      outline, preview windows, live floating (docking_context_draw.cpp);
//      snapping (docking_context_snap.cpp); stickers (docking_stickers.cpp,
//      docking_sticker_wnd.h) ----
// ---- Keyboard navigation: the thread's hook (docking_keyboard_hook.cpp),
//      the window selector (docking_window_select.cpp) ----
// ---- Accessibility helpers (docking_access.cpp) ----
// ---- Paint manager and default theme: metrics (docking_paint_manager.cpp),
//      drawing (docking_paint_manager_draw.cpp); the other themes
//      (docking_themes.cpp) ----
#pragma once

#include <algorithm>

#include "toolkit/docking/docking_auto_hide_panel.h"
#include "toolkit/docking/docking_context.h"
#include "toolkit/docking/docking_layout.h"
#include "toolkit/docking/docking_manager.h"
#include "toolkit/docking/docking_mini_wnd.h"
#include "toolkit/docking/docking_paint_manager.h"
#include "toolkit/docking/docking_pane.h"
#include "toolkit/docking/docking_side_panel.h"
#include "toolkit/docking/docking_splitter_container.h"
#include "toolkit/docking/docking_themes.h"
#include "toolkit/docking/docking_window_select.h"
#include "toolkit/docking/docking_tabbed_container.h"

class CKTAccessible;

// A text for an accessibility client (converted with the thread's code
// page).
BSTR DockingAccessibleString(const CString& strText);
// The object's dispatch interface, with a reference for the caller; none
// for none.
IDispatch* DockingAccessibleDispatch(CKTAccessible* pObject);
// A resource string of the toolkit (caption-button names and tooltips);
// empty when there is none.
CString DockingResourceString(UINT nId);

// The pane a caption belongs to: a tabbed container's selected pane, or the
// selected pane of a floating frame's single group; none otherwise.
CKTDockingPane* DockingCaptionPane(const CKTDockingPaneBase* pNode);
