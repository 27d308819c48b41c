// The command-bars demo: the SDI demo's menu, accelerators and strings on a
// frame with command bars. Its view lists what the command bars hold so
// far: the four dock bars, the options and the keyboard-cue state, and the
// shortcut text each menu command would show. Runs the class library's
// message loop and returns the program's exit code.
//
// With "--screenshot <path>" on the command line it writes the screen to
// that PNG file after the first idle pass and closes the frame.
#pragma once

int RunCommandBarsDemo();
