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
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "app/startup/startup_dlg.h"
#include "app/startup/tams_app.h"
#include "demos/demo_screen.h"
#include "demos/demo_switches.h"
#include "platform/afx/afx_app.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/gdi/font.h"
#include "platform/user/user.h"

namespace {

// How long the scripted run waits for each step it took to show: the
// splash's start and the database's creation under the sanitizers on a
// loaded machine included.
constexpr int kStepWait = 120000;
// How long one look at whether the program waits for input takes at most.
constexpr DWORD kIdleLook = 100;
// The splash's and the login's fade ends at this alpha.
constexpr int kOpaque = 255;

std::string WithSuffix(const std::string& path, const char* suffix) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix + ".png";
  return path.substr(0, dot) + suffix + path.substr(dot);
}

// A visible top-level window of that title, or null.
HWND Shown(const char* title) {
  HWND w = FindWindowA(nullptr, title);
  return w && IsWindowVisible(w) ? w : nullptr;
}

// The login once its fade-in has ended.
bool FadedIn(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  return !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) ||
         (GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && alpha == kOpaque);
}

// Each step waits for what it looks at (a window shown, a fade ended, a
// menu opened or closed: a popup menu is a window of its own) and each
// picture is written once the windows have painted; a step that never
// shows ends the run, saying which.
void ScriptedRun(std::string path, std::atomic<bool>* stop) {
  auto waitFor = [stop](const char* what, const std::function<bool()>& shown) {
    if (WaitUntil([&] { return *stop || shown(); }, kStepWait) || *stop) return !*stop;
    std::fprintf(stderr, "tams: the scripted run stops: %s did not show\n", what);
    return false;
  };
  auto menus = [](int n) { return [n] { return ShownMenus() == n; }; };
  // The splash once opaque, unless it has gone already.
  auto splashShown = [] { return Shown("TAMS") && CTAMSDlg::s_alpha.load() >= kOpaque; };
  if (!waitFor("the splash", [&] { return splashShown() || Shown("登陆管理"); })) return;
  if (splashShown()) WriteDemoScreen(WithSuffix(path, "-splash"));
  HWND login = nullptr;
  if (!waitFor("the login", [&] { return (login = Shown("登陆管理")) != nullptr && FadedIn(login); })) return;
  WriteDemoScreen(WithSuffix(path, "-login"));
  SetForegroundWindow(login);
  if (HWND name = FindWindowExA(login, nullptr, "Edit", nullptr)) {
    RECT rc;
    GetWindowRect(name, &rc);
    platform::display::ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, true);
    if (!waitFor("the user name's menu", menus(1))) return;
    WriteDemoScreen(WithSuffix(path, "-login-menu"));
    platform::display::PressKey(VK_ESCAPE);
    if (!waitFor("the user name's menu closed", menus(0))) return;
    SetForegroundWindow(login);
  }
  platform::display::PressKey(VK_RETURN);
  HWND frame = nullptr;
  if (!waitFor("the main window", [&] { return (frame = Shown(GetAppTitle())) != nullptr; })) return;
  WriteDemoScreen(path);
  SetForegroundWindow(frame);
  platform::display::PressKey(VK_SPACE, platform::display::kModAlt);
  if (!waitFor("the system menu", menus(1))) return;
  WriteDemoScreen(WithSuffix(path, "-sysmenu"));
  platform::display::PressKey(VK_ESCAPE);
  if (!waitFor("the system menu closed", menus(0))) return;
  // The menu bar's first popup, opened by Alt and S.
  SetForegroundWindow(frame);
  platform::display::PressKey('S', platform::display::kModAlt);
  if (!waitFor("the menu (&S)开始", menus(1))) return;
  WriteDemoScreen(WithSuffix(path, "-menu"));
  platform::display::PressKey(VK_ESCAPE);
  platform::display::PressKey(VK_ESCAPE);
  // The second Esc leaves the menu bar, whose loop would take the close.
  if (!waitFor("the menu closed", menus(0))) return;
  if (!waitFor("the menu bar left", [] { return WaitForInputIdle(GetCurrentProcess(), kIdleLook) == 0; })) return;
  // Closing asks; OK (the default button) confirms.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  HWND confirm = nullptr;
  if (!waitFor("the question 确认退出", [&] { return (confirm = Shown("确认退出")) != nullptr; })) return;
  SetForegroundWindow(confirm);
  platform::display::PressKey(VK_RETURN);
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
