// The command-bars demo: the SDI demo's menu, accelerators and strings on a
// frame with command bars. At the top of its view stand two plain command
// bars, laid out by their controls and painted in the current theme: one
// filled from the demo menu, one with the demo toolbar's buttons and icons
// (Copy checked by an update handler, Cut disabled since nothing handles
// it). Below them the view lists the four dock bars, the options and the
// keyboard-cue state, and the shortcut text of each menu command. Runs the
// class library's message loop and returns the program's exit code.
//
// With "--screenshot <path>" on the command line it writes the screen to
// that PNG file after the first idle pass and closes the frame.
//
// nTheme, when not negative, is the paint theme the frame selects once its
// command bars exist ("--theme <id>": 1 the Office look, 2 Office 2003, as
// the program's frame); negative leaves the current one. nToolTipKind, when
// not negative, is the kind of the command bars' tooltips ("--tooltip-kind
// <n>"); the edit toolbar's first button has a markup tooltip for kind 7.
// With "--bars" the frame also has a status bar, a message bar, a rebar
// holding the standard toolbar and a dialog bar (commandbars_demo_bars.h).
// bAnimate ("--animate") turns on the paint manager's animated redraw, which
// the program leaves off: changed parts of the bars then fade in.
//
// The frame handles the Customize command with the customise sheet.
// "--customize toolbars|commands" opens it on that page at start,
// "--image-editor" the button-image editor on the New button's icon; with
// "--screenshot" these runs shoot the sheet with a selected button and its
// context menu open, or the editor with a few drawn pixels, and close.
//
// With theme 5 (Office 2007) the frame loads the package beside the program
// (office2007.twstyles) and its controls toolbar shows a gallery; theme 6
// (the ribbon theme) loads the package too.
// "--frame-hook" attaches the Office 2007 frame hook to the frame: the
// image frame with rounded corners under theme 5, the system frame theme
// drawn from markup under the others. With both switches, before the close
// the caption buttons are tried with the mouse (hover, maximize, restore),
// the frame is widened by its right border and closed by its close button,
// each step shot to <path>-frame-hot, -frame-maximized, -frame-restored and
// -frame-resized.
#pragma once

int RunCommandBarsDemo(int nTheme = -1, int nToolTipKind = -1, bool bAnimate = false);
