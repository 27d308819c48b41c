// The screens the demonstrations write on a scripted run ("--screenshot
// <path>"): where they go, and the writing itself, which waits until every
// window shown has painted what it owes, so that a picture taken on a
// loaded machine shows what the demonstration drew and not what it was
// about to draw.
#pragma once

#include <functional>
#include <string>

// The path after "--screenshot", or empty.
std::string DemoScreenshotPath();

// Writes the screen to `path` once every window shown has painted: the
// calling thread's own windows paint now, the other threads' are waited
// for (half a minute at the most). Says on stdout where the screen went,
// or on stderr what kept it from showing the demonstration as drawn (a
// window still owing its paint, named) or that it could not be written.
// False in those two cases.
bool WriteDemoScreen(const std::string& path);

// For a scripted run on a thread of its own, beside the windows it drives:
// waits until `condition` holds, looking again every few milliseconds,
// `ms` of real time at the most; false when it never held.
bool WaitUntil(const std::function<bool()>& condition, int ms);
// The popup menus that show now: the system's menus, the command bars'
// popups and the skin's menus, each a top-level window of its own (a
// tooltip coming and going meanwhile is not one of them).
int ShownMenus();
