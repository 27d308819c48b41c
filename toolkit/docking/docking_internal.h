// Map of the docking panes' files. Every source includes this header.
//
// ---- Node kinds and numbers (docking_defs.h) ----
// ---- Every node, containers, the client container (docking_pane_base.cpp) ----
// ---- The pane (docking_pane.cpp) ----
// ---- Tabbed container (docking_tabbed_container.cpp) ----
// ---- Splitter container and its distribution (docking_splitter_container.cpp) ----
// ---- Floating frame, KeepRectOnScreen (docking_mini_wnd.cpp) ----
// ---- Auto-hide panel (docking_auto_hide_panel.cpp) ----
// ---- Layout: copy, collection, sizing (docking_layout.cpp) ----
// ---- Layout persistence over every back end (docking_layout_persist.cpp) ----
// ---- Manager: installation, notifications, themes (docking_manager.cpp) ----
// ---- Docking operations (docking_manager_operations.cpp) ----
// ---- Paint manager and default theme (docking_paint_manager.cpp) ----
#pragma once

#include <algorithm>

#include "toolkit/docking/docking_auto_hide_panel.h"
#include "toolkit/docking/docking_layout.h"
#include "toolkit/docking/docking_manager.h"
#include "toolkit/docking/docking_mini_wnd.h"
#include "toolkit/docking/docking_paint_manager.h"
#include "toolkit/docking/docking_pane.h"
#include "toolkit/docking/docking_splitter_container.h"
#include "toolkit/docking/docking_tabbed_container.h"
