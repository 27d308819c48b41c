// Starting the screen: a desktop window through SDL2 when a display is there,
// or the headless screen (nothing shown; screenshots and injected input only)
// for tests, CI and machines without one. Start also puts up the taskbar
// strip and opens this process's instance channel.
//
// Headless is chosen by TAMS_HEADLESS=1 in the environment or "--headless"
// on the command line; without either, a desktop window is used when
// DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts, and Start fails
// otherwise with "no display available; set TAMS_HEADLESS=1 to run without
// one".
//
// Closing the desktop window ends the session as logging off does: each
// top-level window is sent WM_QUERYENDSESSION; if one refuses, those asked
// get WM_ENDSESSION(FALSE) and the program goes on; if all agree, they get
// WM_ENDSESSION(TRUE) and then every unowned top-level window is posted
// WM_CLOSE, so the program ends through its own close path (which may still
// ask the user). A process without top-level windows is posted WM_QUIT on
// the thread that called Start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

namespace platform::display {

enum class Backend { None, Headless, Desktop };

struct DisplayOptions {
  int width = 1280;
  int height = 800;
  // Forces the headless screen (besides TAMS_HEADLESS and --headless).
  bool headless = false;
  std::string title = "tams";  // the desktop window's caption, GBK
  bool taskbar = true;
  bool instanceChannel = true;
};

// The command-line switch and the environment variable that ask for the
// headless screen.
constexpr const char* kHeadlessSwitch = "--headless";
constexpr const char* kHeadlessVariable = "TAMS_HEADLESS";
bool HeadlessRequested();

// Starts the screen once (a second call returns what the first gave). The
// calling thread is taken as the program's UI thread. On failure `error`
// holds a message for the user.
bool Start(const DisplayOptions& options, std::string* error);
// Closes the desktop window, the taskbar and the instance channel. Also runs
// at exit.
void Stop();
Backend ActiveBackend();

// Composes the screen and writes it to a PNG file (Windows or Linux path).
bool SaveScreenshot(const char* path);
// The same once every shown window of the process has painted what it owes
// (WindowsOwingPaint in platform/user/display_port.h): the calling thread's
// own windows paint now, and the other threads' windows are waited for
// until their threads have handled their messages and wait, `timeoutMs` of
// real time at the most. The screen is written either way; false when a
// window still owed its paint at the bound (`problem` then names each by
// its class and caption) or when the file could not be written.
bool SaveScreenshotOncePainted(const char* path, DWORD timeoutMs, std::string* problem);

// How far the desktop window has shown what the windows changed, for
// watching the time from an input to its frame on the screen: `owed` while
// a change waits to be composed or handed to the display server, or is
// being so, and the number of frames handed over so far. The headless
// screen shows nothing (it composes for screenshots only): it owes no frame
// and counts none.
struct FrameProgress {
  bool owed = false;
  uint64_t shown = 0;
};
FrameProgress Frames();

}  // namespace platform::display
