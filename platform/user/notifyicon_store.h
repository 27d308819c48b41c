// The notification area's icons as the taskbar strip draws them and as
// Shell_NotifyIcon changes them; one process-wide list in order of adding.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::display {

struct NotifyIconEntry {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callback = 0;  // 0: no NIF_MESSAGE yet, nothing is sent
  HICON icon = nullptr;
  std::u16string tip;
  bool hidden = false;
  UINT version = 0;
  // The balloon asked for with NIF_INFO (empty text: none).
  std::u16string info;
  std::u16string infoTitle;
  DWORD infoFlags = 0;
  UINT timeoutMs = 0;
  uint64_t balloonSerial = 0;  // changes with every new balloon
};

// A snapshot of the icons (hidden ones included), in order of adding.
std::vector<NotifyIconEntry> NotifyIcons();

// Drops icons whose window is gone, as the shell does when it notices.
void DropDeadNotifyIcons();

// Clears a shown balloon of an icon (its time is up or it was clicked).
void ClearNotifyBalloon(HWND hwnd, UINT id);

// The taskbar's listener for any change of the list (runs outside the
// list's lock).
void SetNotifyIconsListener(std::function<void()> listener);

// Removes every icon (tests).
void ResetNotifyIcons();

}  // namespace platform::display
