// The docking-panes demo: a frame with a view and seven panes with Chinese
// titles: two tabbed on the left, one docked at the bottom, one floating,
// two auto-hidden on the right and one closed. The first start builds them,
// saves the layout under "DockingPaneLayouts" in the program's profile,
// resets the panes and restores them from there; a later start restores
// what the last one left (moved splitters included), and closing saves.
//
// With "--screenshot <path>" it writes the restored frame to that PNG file,
// then a second one ("<path>" with "-slid" before ".png") with one
// auto-hidden pane slid out, and closes.
#pragma once

int RunDockingDemo();
