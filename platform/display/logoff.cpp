// Closing the desktop window ends the session as logging off does (see
// display.h). It runs on a thread of its own: a window may answer the query
// with a message box, and the screen must keep working meanwhile.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/display/display_internal.h"
#include "platform/user/user.h"

namespace platform::display::detail {
namespace {

constexpr LPARAM kEndSessionLogOff = static_cast<LPARAM>(0x80000000u);

std::atomic<bool>& Running() {
  static std::atomic<bool>* r = new std::atomic<bool>(false);
  return *r;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

void LogOff(DWORD uiThreadId) {
  std::vector<HWND> windows = TopLevelWindows();
  std::vector<HWND> asked;
  bool agreed = true;
  for (HWND h : windows) {
    if (!IsWindow(h)) continue;
    asked.push_back(h);
    if (!SendMessageA(h, WM_QUERYENDSESSION, 0, kEndSessionLogOff)) {
      agreed = false;
      break;
    }
  }
  for (HWND h : asked) {
    if (IsWindow(h)) SendMessageA(h, WM_ENDSESSION, agreed, kEndSessionLogOff);
  }
  if (!agreed) return;
  int closed = 0;
  for (HWND h : windows) {
    if (IsWindow(h) && !GetWindow(h, GW_OWNER) && PostMessageA(h, WM_CLOSE, 0, 0)) ++closed;
  }
  if (!closed && uiThreadId) PostThreadMessageA(uiThreadId, WM_QUIT, 0, 0);
}

}  // namespace

void BeginLogOff(DWORD uiThreadId) {
  if (Running().exchange(true)) return;
  std::thread([uiThreadId] {
    LogOff(uiThreadId);
    Running() = false;
  }).detach();
}

}  // namespace platform::display::detail
