// The modal press of a button that a window draws itself (a status-bar
// button pane or switch, a message-bar button): the window takes the mouse
// capture and reads the thread's messages until the button is released.
//
// While it runs: WM_CANCELMODE and a right-button press cancel; Escape
// cancels and every other key-down is swallowed; a mouse move makes the
// button pressed exactly while the cursor is over it (the callback hears
// each change); the left-button release ends the press and clicks when the
// button was pressed then; every other message is dispatched. WM_QUIT ends
// the press without a click and is posted again with its exit code. The
// press also ends without a click when the window loses the capture or is
// destroyed. The caller keeps its objects alive across the call: the
// dispatched messages may release them.
#pragma once

#include <functional>

#include "platform/afx/afx_win.h"

// TRUE when the press clicks. rcButton is in the window's client
// coordinates; onPressedChange (may be empty) hears every change of the
// pressed state after the start, which is pressed.
BOOL KTTrackButtonPress(HWND hWnd, const CRect& rcButton, const std::function<void(BOOL bPressed)>& onPressedChange);
