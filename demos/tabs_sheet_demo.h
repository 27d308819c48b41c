// The tabs demonstration's property sheet ("--tabs-demo --sheet tab|list|tree"):
// a resizable sheet with three pages from the demo's resource script, the
// navigator named, its placement kept in the profile section
// "标签演示属性表". The customer page anchors its fields in a group box under
// a caption band; the schedule page is larger than the page area and
// scrolls; the album page cannot be left until its check box is ticked.
// With "--screenshot <path>" the sheet is grown by a scripted resize, the
// screen written to that PNG file, and the demo ends.
#pragma once

#include <string>

// 0 when the sheet ran (or the picture was written); 1 otherwise.
int RunTabsSheetDemo(const std::string& navigator, const std::string& screenshot);
