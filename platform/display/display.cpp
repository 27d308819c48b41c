#include "platform/display/display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/display/display_internal.h"
#include "platform/display/instance_windows.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/thread.h"
#include "platform/user/taskbar.h"
#include "platform/user/user.h"
// After user.h: the port's provider methods share names with its A/W macros.
#include "platform/user/display_port.h"

namespace platform::display {
namespace {

struct State {
  std::mutex lock;
  bool started = false;
  bool ok = false;
  std::string error;
  Backend backend = Backend::None;
  DWORD uiThread = 0;
  bool stopRegistered = false;
};

State& TheState() {
  static State* s = new State;
  return *s;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

void StopAtExit() { Stop(); }

// How long one look at the other threads waits for them to be idle before
// the windows owing a paint are listed again, and how many paints of its
// own windows the calling thread handles in one go (a window whose paint
// leaves its update region is painted again and again).
constexpr DWORD kIdleSlice = 50;
constexpr int kMostOwnPaints = 1000;

// The calling thread's windows paint what they owe.
void PaintOwnWindows() {
  MSG msg;
  for (int n = 0; n < kMostOwnPaints && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n)
    DispatchMessageA(&msg);
}

// A window as a person finds it: its class and caption (UTF-8).
std::string Describe(HWND hwnd) {
  char cls[128] = {}, caption[256] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  GetWindowTextA(hwnd, caption, sizeof caption);
  char handle[32];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(hwnd));
  return std::string(handle) + " \"" + GbkToUtf8(cls) + "\" \"" + GbkToUtf8(caption) + "\"";
}

}  // namespace

bool HeadlessRequested() {
  const char* v = std::getenv(kHeadlessVariable);
  if (v && *v && std::strcmp(v, "0") != 0) return true;
  for (int i = 1; i < __argc; ++i) {
    if (__argv[i] && std::strcmp(__argv[i], kHeadlessSwitch) == 0) return true;
  }
  return false;
}

bool Start(const DisplayOptions& options, std::string* error) {
  State& s = TheState();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.started) {
    if (!s.ok && error) *error = s.error;
    return s.ok;
  }
  s.started = true;
  s.uiThread = GetCurrentThreadId();
  const char* kNoDisplay = "no display available; set TAMS_HEADLESS=1 to run without one";
  if (options.headless || HeadlessRequested()) {
    ResizeScreen(options.width, options.height);
    s.backend = Backend::Headless;
    s.ok = true;
  } else if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    s.error = kNoDisplay;
  } else {
    std::string why;
    if (detail::StartDesktop(options, &why)) {
      s.backend = Backend::Desktop;
      s.ok = true;
    } else {
      s.error = kNoDisplay;
      s.error += " (";
      s.error += why;
      s.error += ")";
    }
  }
  if (!s.ok) {
    if (error) *error = s.error;
    return false;
  }
  if (options.taskbar) InstallTaskbar();
  if (options.instanceChannel) {
    std::string why;
    // Not fatal: the program runs, it just cannot be found by a second start.
    if (!StartInstanceWindows(&why)) std::fprintf(stderr, "tams: %s\n", why.c_str());
  }
  if (!s.stopRegistered) {
    s.stopRegistered = true;
    std::atexit(StopAtExit);
  }
  return true;
}

void Stop() {
  State& s = TheState();
  Backend backend;
  {
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.ok) return;
    backend = s.backend;
    s.ok = false;
    s.started = false;
    s.backend = Backend::None;
  }
  StopInstanceWindows();
  RemoveTaskbar();
  if (backend == Backend::Desktop) detail::StopDesktop();
}

Backend ActiveBackend() {
  std::lock_guard<std::mutex> g(TheState().lock);
  return TheState().backend;
}

bool SaveScreenshot(const char* path) {
  if (!path || !*path) return false;
  detail::Tick();
  ComposeScreen();
  std::shared_ptr<Surface> screen = platform::ScreenSurface();
  return screen && platform::SaveSurfacePng(*screen, path);
}

bool SaveScreenshotOncePainted(const char* path, DWORD timeoutMs, std::string* problem) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<HWND> owing;
  for (;;) {
    PaintOwnWindows();
    WaitForInputIdle(GetCurrentProcess(), kIdleSlice);
    owing = WindowsOwingPaint();
    if (owing.empty() || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (problem) {
    problem->clear();
    for (HWND hwnd : owing) *problem += (problem->empty() ? "" : ", ") + Describe(hwnd);
    if (!owing.empty()) *problem = "windows still owing their paint after " + std::to_string(timeoutMs) + " ms: " + *problem;
  }
  const bool written = SaveScreenshot(path);
  if (!written && problem) *problem += std::string(problem->empty() ? "" : "; ") + "the file could not be written";
  return written && owing.empty();
}

FrameProgress Frames() {
  return ActiveBackend() == Backend::Desktop ? detail::DesktopFrames() : FrameProgress{};
}

namespace detail {

DWORD UiThreadId() {
  std::lock_guard<std::mutex> g(TheState().lock);
  return TheState().uiThread;
}

void Tick() { TaskbarTick(); }

}  // namespace detail

}  // namespace platform::display
