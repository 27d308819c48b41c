// This process's windows on the instance channel: serving other programs'
// requests with the window manager, and the window manager's provider that
// lets FindWindow, PostMessage, ShowWindow and SetForegroundWindow reach the
// windows of other running programs through proxy handles.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace platform::display {

// Opens the channel and installs the provider (idempotent).
bool StartInstanceWindows(std::string* error);
void StopInstanceWindows();

// The instance and handle a proxy stands for; false for any other handle.
bool ResolveProxyWindow(HWND proxy, int* pid, uint64_t* remote);

}  // namespace platform::display
