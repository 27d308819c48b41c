// A small demonstration of the screen: one window with a caption, Chinese
// text and a hand-drawn button that counts its clicks. Runs its own message
// loop until the window closes and returns the loop's exit code.
//
// With "--screenshot <path>" on the command line it writes the screen to
// that PNG file after the window's first paint and closes the window.
#pragma once

int RunDemo();
