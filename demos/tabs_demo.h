// A window with a tab control of three pages (Chinese captions, an icon on
// one tab, close buttons on every tab, a few plain controls on each page),
// a row of small strips in the push-button, flat, rounded flat, sheet and
// bar looks, four tabs each with the second selected, and a control of five
// stacked bars. Pressing the label "拖动我" starts an in-process drag, so
// that resting over a tab selects it.
//
// "--appearance N" and "--position P" set the big control's look. With
// "--screenshot <path>" the screen is written to that PNG file once the
// window has painted, and the demo ends. "--sheet tab|list|tree" shows a
// property sheet instead (tabs_sheet_demo.h).
#pragma once

// 0 when the window ran (or the picture was written); 1 otherwise.
int RunTabsDemo();
