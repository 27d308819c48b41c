// What the parts of the display library tell each other.
#pragma once

#include <functional>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/display/display.h"

namespace platform::display::detail {

// The desktop window on its own thread. False with a reason when SDL's video
// cannot start (no reachable display).
bool StartDesktop(const DisplayOptions& options, std::string* error);
void StopDesktop();
// The desktop window's frames (see Frames in display.h).
FrameProgress DesktopFrames();

// The desktop's clipboard over SDL's (desktop_clipboard.cpp), all on the
// display thread: installed once the window is open, with `wake` getting the
// display thread to call ServeSdlClipboard; removed before SDL closes.
void StartSdlClipboard(std::function<void()> wake);
void ServeSdlClipboard();
void StopSdlClipboard();

// Ends the session as logging off does (see display.h), on a thread of its
// own so the screen keeps working while windows answer. A call while one
// runs is ignored.
void BeginLogOff(DWORD uiThreadId);
DWORD UiThreadId();

// Called about once a second by the back end, and before a screenshot: lets
// the taskbar's clock and hover state follow time and the cursor.
void Tick();

}  // namespace platform::display::detail
