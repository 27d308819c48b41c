// The program's entry: starts the screen, then runs the application object
// (splash, login, main window); a demonstration's switch (demos/) runs that
// demonstration instead.
//
// "--screenshot <file.png>" makes a scripted run for checks without a user:
// the screen is written to <file>-splash.png while the splash shows and to
// <file>-login.png once the login has faded in, and to <file>-login-menu.png
// with the user-name box's context menu open (closed again with Esc); the
// login is confirmed with the account it offers (as Enter would), the screen
// with the main window is written to <file.png>, and with its system menu
// opened by Alt+Space to <file>-sysmenu.png (closed with Esc), and with the
// menu bar's "(&S)开始" opened by Alt and S to <file>-menu.png (closed with
// Esc); then the main window is closed and its confirmation answered OK.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/startup/tams_app.h"
#include "demos/demo_switches.h"
#include "platform/afx/afx_app.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/gdi/font.h"
#include "platform/user/user.h"

namespace {

std::string WithSuffix(const std::string& path, const char* suffix) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix + ".png";
  return path.substr(0, dot) + suffix + path.substr(dot);
}

void Shot(const std::string& path) {
  if (platform::display::SaveScreenshot(path.c_str()))
    std::printf("tams: screen written to %s\n", path.c_str());
  else
    std::fprintf(stderr, "tams: cannot write the screen to %s\n", path.c_str());
}

// Waits (real time) for a visible top-level window of that title.
HWND WaitForWindow(const char* title, std::atomic<bool>& stop, int seconds) {
  for (int i = 0; i < seconds * 20 && !stop; ++i) {
    HWND w = FindWindowA(nullptr, title);
    if (w && IsWindowVisible(w)) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

void ScriptedRun(std::string path, std::atomic<bool>* stop) {
  using namespace std::chrono_literals;
  if (WaitForWindow("TAMS", *stop, 30)) {
    std::this_thread::sleep_for(1500ms);
    Shot(WithSuffix(path, "-splash"));
  }
  HWND login = WaitForWindow("登陆管理", *stop, 120);
  if (!login) return;
  std::this_thread::sleep_for(1000ms);  // six fade steps of 100 ms
  Shot(WithSuffix(path, "-login"));
  SetForegroundWindow(login);
  if (HWND name = FindWindowExA(login, nullptr, "Edit", nullptr)) {
    RECT rc;
    GetWindowRect(name, &rc);
    platform::display::ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, true);
    std::this_thread::sleep_for(700ms);
    Shot(WithSuffix(path, "-login-menu"));
    platform::display::PressKey(VK_ESCAPE);
    std::this_thread::sleep_for(300ms);
    SetForegroundWindow(login);
  }
  platform::display::PressKey(VK_RETURN);
  HWND frame = WaitForWindow(GetAppTitle(), *stop, 60);
  if (!frame) return;
  std::this_thread::sleep_for(1000ms);
  Shot(path);
  SetForegroundWindow(frame);
  platform::display::PressKey(VK_SPACE, platform::display::kModAlt);
  std::this_thread::sleep_for(700ms);
  Shot(WithSuffix(path, "-sysmenu"));
  platform::display::PressKey(VK_ESCAPE);
  std::this_thread::sleep_for(300ms);
  // The menu bar's first popup, opened by Alt and S.
  SetForegroundWindow(frame);
  platform::display::PressKey('S', platform::display::kModAlt);
  std::this_thread::sleep_for(700ms);
  Shot(WithSuffix(path, "-menu"));
  platform::display::PressKey(VK_ESCAPE);
  platform::display::PressKey(VK_ESCAPE);
  std::this_thread::sleep_for(300ms);
  // Closing asks; OK (the default button) confirms.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  if (HWND confirm = WaitForWindow("确认退出", *stop, 10)) {
    SetForegroundWindow(confirm);
    platform::display::PressKey(VK_RETURN);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The fixed-metric face is the tests'; no font list of the program offers it.
  platform::ListTestFace(false);
  std::string error;
  if (!platform::display::Start(platform::display::DisplayOptions{}, &error)) {
    std::fprintf(stderr, "tams: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  if (RunDemoSwitches(argc, argv, &code)) return code;
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  std::atomic<bool> stop{false};
  std::thread script;
  if (!screenshot.empty()) script = std::thread(ScriptedRun, screenshot, &stop);
  code = AfxRunMain();
  stop = true;
  if (script.joinable()) script.join();
  return code;
}
