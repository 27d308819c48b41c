#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/display/display_internal.h"
#include "platform/display/instance_windows.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/thread.h"
#include "platform/user/taskbar.h"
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
