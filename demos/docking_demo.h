// The docking-panes demo: a frame with a view and seven panes with Chinese
// titles: two tabbed on the left, one docked at the bottom, one floating,
// two auto-hidden on the right and one closed. The first start builds them,
// saves the layout under "DockingPaneLayouts" in the program's profile,
// resets the panes and restores them from there; a later start restores
// what the last one left (moved splitters included), and closing saves.
//
// A search pane lies as a side panel on the left edge, and keyboard
// navigation is on (Ctrl+Tab opens the window selector). "--stickers"
// turns on the translucent drag preview, the docking stickers and docking
// as side panels, and "--theme <n>" picks the docking theme (0-18).
// "--themed-frames" gives floating frames the theme's border and caption
// and lets the auto-hide strips scroll; it hides four panes with long tab
// captions on the right, more than the strip holds, and keeps its layout
// apart from the plain demo's.
//
// With "--screenshot <path>" it writes the restored frame to that PNG file,
// then a second one ("<path>" with "-slid" before ".png") with one
// auto-hidden pane slid out, one ("-drag") of a drag resting over a group
// (with "--stickers" the cross and the four arrows show), one ("-select")
// of the selector opened by Ctrl+Tab, and closes. With "--themed-frames"
// one more ("-plain") shows the floating frame switched back to the
// system's border and caption.
#pragma once

int RunDockingDemo(bool bStickers, int nTheme = -1, bool bThemedFrames = false);
