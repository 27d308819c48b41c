#include "demos/demo_screen.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/display/display.h"
#include "platform/kernel/cmdline.h"
#include "platform/user/user.h"

namespace {

// How long the other threads' windows are waited for: far more than any
// paint takes, even under the sanitizers on a loaded machine.
constexpr DWORD kPaintWait = 30000;
// The classes of popup menus' windows: the system's, the command bars'
// popups and the skin's menus.
const char* const kMenuClasses[] = {"#32768", "KTPopupBar", "KTSkinManagerMenu"};
// How often a scripted run looks again at what it waits for.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

}  // namespace

std::string DemoScreenshotPath() {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], "--screenshot") == 0) return __argv[i + 1];
  return std::string();
}

bool WriteDemoScreen(const std::string& path) {
  std::string problem;
  const bool ok = platform::display::SaveScreenshotOncePainted(path.c_str(), kPaintWait, &problem);
  if (problem.empty())
    std::printf("tams: screen written to %s\n", path.c_str());
  else
    std::fprintf(stderr, "tams: the screen %s: %s\n", path.c_str(), problem.c_str());
  std::fflush(stdout);
  return ok;
}

bool WaitUntil(const std::function<bool()>& condition, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kLookAgain);
  }
}

int ShownMenus() {
  int shown = 0;
  EnumWindows(
      [](HWND hwnd, LPARAM counted) {
        char cls[64] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        for (const char* menu : kMenuClasses)
          if (std::strcmp(cls, menu) == 0 && IsWindowVisible(hwnd)) ++*reinterpret_cast<int*>(counted);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}
