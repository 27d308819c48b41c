// Test support: a list of monitors the window manager's monitor functions
// answer from instead of the one screen. Each monitor has its monitor
// rectangle and its work rectangle in virtual-screen coordinates; the first
// is the primary one. MonitorFromPoint, MonitorFromRect, MonitorFromWindow,
// GetMonitorInfoA/W, EnumDisplayMonitors, SM_CMONITORS and the virtual-screen
// metrics see the list; everything else (the screen's pixels, its size, the
// work area of SPI_GETWORKAREA) stays with the one screen.
//
// Tests only: the program never installs a list.
#pragma once

#include <vector>

#include "platform/user/user.h"

namespace platform::user {

struct TestMonitor {
  RECT rcMonitor;
  RECT rcWork;
};

// Installs the list; an empty list gives the real screen back.
void SetTestMonitors(const std::vector<TestMonitor>& monitors);
// Whether a list is installed.
bool HasTestMonitors();

// Installs a list for the life of a scope.
class ScopedTestMonitors {
 public:
  explicit ScopedTestMonitors(const std::vector<TestMonitor>& monitors) { SetTestMonitors(monitors); }
  ~ScopedTestMonitors() { SetTestMonitors({}); }
  ScopedTestMonitors(const ScopedTestMonitors&) = delete;
  ScopedTestMonitors& operator=(const ScopedTestMonitors&) = delete;
};

}  // namespace platform::user
