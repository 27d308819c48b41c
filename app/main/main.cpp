// The program's entry: starts the screen, then runs the application object
// (splash, login, main window). "--dialog-demo", "--sdi-demo",
// "--commandbars-demo" (with "--theme <id>" for a paint theme and
// "--tooltip-kind <n>" for the kind of its tooltips, "--animate" for fading
// bars, "--load-state" to start from the bar state its last close saved,
// "--keytips" for keyboard tips, "--bars" for a status bar, a message bar,
// a rebar and a dialog bar, "--frame-hook" for the Office 2007 frame),
// "--input-demo <name>", "--markup-demo", "--docking-demo",
// "--tabs-demo", "--menu-demo", "--controls-demo" ("--controls-demo
// sheet" for a property sheet), "--mdi-tabs-demo" (with "--theme <id>"
// and "--groups") and "--ribbon-demo" (with "--width <n>" for the frame's
// width) show the demonstrations instead.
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
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "demos/commandbars_demo.h"
#include "demos/demo.h"
#include "demos/dialog_demo.h"
#include "demos/input_demo.h"
#include "demos/docking_demo.h"
#include "demos/markup_demo.h"
#include "demos/controls_demo.h"
#include "demos/mdi_tabs_demo.h"
#include "demos/menu_demo.h"
#include "demos/ribbon_demo.h"
#include "demos/ribbon_demo_look.h"
#include "demos/sdi_demo.h"
#include "demos/tabs_demo.h"
#include "app/startup/tams_app.h"
#include "platform/afx/afx_app.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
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

// Whether a switch is on the command line.
bool HasArgument(int argc, char** argv, const char* pszSwitch) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], pszSwitch) == 0) return true;
  return false;
}

// The number after an option ("--theme <id>", "--tooltip-kind <n>"), or -1.
int NumberArgument(int argc, char** argv, const char* option) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return std::atoi(argv[i + 1]);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!platform::display::Start(platform::display::DisplayOptions{}, &error)) {
    std::fprintf(stderr, "tams: %s\n", error.c_str());
    return 1;
  }
  std::string screenshot;
  // The ribbon demo's paint theme ("--ribbon-demo --theme <id>").
  SetRibbonDemoTheme(NumberArgument(argc, argv, "--theme"));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dialog-demo") == 0) return RunDialogDemo();
    if (std::strcmp(argv[i], "--sdi-demo") == 0) return RunSdiDemo();
    if (std::strcmp(argv[i], "--commandbars-demo") == 0)
      return RunCommandBarsDemo(NumberArgument(argc, argv, "--theme"), NumberArgument(argc, argv, "--tooltip-kind"),
                                HasArgument(argc, argv, "--animate"));
    if (std::strcmp(argv[i], "--input-demo") == 0) return RunInputDemo(i + 1 < argc ? argv[i + 1] : "");
    if (std::strcmp(argv[i], "--markup-demo") == 0) return RunMarkupDemo();
    if (std::strcmp(argv[i], "--docking-demo") == 0) return RunDockingDemo(HasArgument(argc, argv, "--stickers"), NumberArgument(argc, argv, "--theme"));
    if (std::strcmp(argv[i], "--tabs-demo") == 0) return RunTabsDemo();
    if (std::strcmp(argv[i], "--menu-demo") == 0) return RunMenuDemo();
    if (std::strcmp(argv[i], "--controls-demo") == 0)
      return RunControlsDemo(i + 1 < argc && argv[i + 1][0] != '-' ? argv[i + 1] : "");
    if (std::strcmp(argv[i], "--mdi-tabs-demo") == 0)
      return RunMdiTabsDemo(NumberArgument(argc, argv, "--theme"), HasArgument(argc, argv, "--groups"));
    if (std::strcmp(argv[i], "--ribbon-demo") == 0) return RunRibbonDemo(NumberArgument(argc, argv, "--width"));
    if (std::strcmp(argv[i], "--demo") == 0) return RunDemo();
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[i + 1];
  }
  std::atomic<bool> stop{false};
  std::thread script;
  if (!screenshot.empty()) script = std::thread(ScriptedRun, screenshot, &stop);
  int code = AfxRunMain();
  stop = true;
  if (script.joinable()) script.join();
  return code;
}
