// "--controls-demo": one dialog holding every kind of control the skin
// draws (buttons of every kind, edits, combo boxes, a list box, a report
// list view with a sort arrow, a tree, tabs, a date picker and a calendar,
// progress bars, a track bar, scroll bars with a size grip, a toolbar and a
// status bar), with the program's package loaded as start-up loads it.
// "--controls-demo sheet" shows a property sheet of two pages on the tab
// body's texture instead. With "--screenshot <file.png>" the screen is
// written once the window has settled, and the demonstration closes.
#pragma once

int RunControlsDemo(const char* what);
