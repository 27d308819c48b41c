// The port between the window manager and the screen's back ends (headless,
// a desktop window), the taskbar strip and the single-instance channel.
// Back ends inject input here, learn when the composed screen changed, and
// resize the screen; the taskbar strip reserves its part of the work area and
// draws itself as the top-most layer of the composition; the cross-process
// provider lets FindWindow, PostMessage, SetForegroundWindow, SetActiveWindow
// and ShowWindow reach top-level windows of another process.
//
// Every function here is safe from any thread. Injected input goes into the
// system input queue and reaches the thread that owns the target window.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::display {

// ---- Input injection (screen coordinates) ----------------------------------
enum class MouseButton { Left, Right, Middle, X1, X2 };
void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down, int x, int y);
// `delta` in WHEEL_DELTA units (120 per notch), positive away from the user.
void InjectMouseWheel(int delta, int x, int y);
// A key with its virtual key and scan code; `extended` for the right-hand
// Ctrl/Alt, the arrow block and the like (bit 24 of lParam).
void InjectKey(UINT vk, UINT scanCode, bool down, bool extended = false);
// A character committed by an input method, as one UTF-16 unit (call twice
// for a surrogate pair). It joins the same input queue as keys, so it
// arrives after the characters of keys injected before it. An ANSI window
// receives a GBK character as two WM_CHAR bytes, lead byte first.
void InjectChar(WCHAR ch);
// The back end's window lost or regained the desktop's focus. Losing it sends
// WM_ACTIVATEAPP(FALSE) and WM_CANCELMODE to the active window and ends any
// mouse capture; regaining it re-activates the last active window.
void InjectAppActivation(bool active);

// ---- Screen ----------------------------------------------------------------
// The default screen is 1280 x 800.
SIZE ScreenSize();
// Sets the drawing layer's screen size, updates the work area, gives every
// maximised top-level window its place on the new screen and then sends
// WM_DISPLAYCHANGE to every top-level window.
void ResizeScreen(int width, int height);

// Told of changes of the composed screen. OnScreenChanged says something
// needs composing (from any thread, possibly with the window manager busy):
// the back end calls ComposeScreen soon, not from inside the callback.
// OnScreenComposed runs after a composition, once for each screen rectangle
// it redid, or after a drawing straight on the screen (a desktop DC), with
// the rectangle drawn; the pixels are in platform::ScreenSurface().
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnScreenChanged() {}
  virtual void OnScreenComposed(const RECT& /*dirty*/) {}
  virtual void OnCursorChanged(HCURSOR /*cursor*/) {}
  // A top-level window was created, destroyed, shown, hidden, renamed or
  // activated (for the taskbar's buttons).
  virtual void OnTopLevelWindowsChanged() {}
};
// Returns an id for RemoveScreenObserver. The observer must outlive its
// registration.
int AddScreenObserver(ScreenObserver* observer);
void RemoveScreenObserver(int id);

// Composes every visible top-level window (z-order, topmost windows, regions,
// per-pixel alpha) and then the overlay into the screen surface where it was
// marked dirty, and tells the observers of each part redone. Returns the
// bounding box of what changed (empty when nothing did). A window's surface
// shows as its last commit left it (see platform/user/window_commit.h): as
// a display shows it, whichever thread composes.
RECT ComposeCommitted();
// The same, once what the calling thread has drawn outside a paint under
// way is committed: a thread that draws and then reads the screen (a
// screenshot, a lock of the screen for a drag) sees what it drew.
RECT ComposeScreen();
// Marks part of the screen for recomposition (the overlay changed).
void InvalidateScreen(const RECT& rc);
// The shown windows of this process that owe a paint: an update region
// (client or frame) or an internal paint not yet handled, or a paint begun
// and not yet ended. The screen shows such a window as it drew it before;
// a screenshot that is to show what the windows draw now waits until this
// is empty. Top-level windows in z-order, each before its children.
std::vector<HWND> WindowsOwingPaint();

// ---- Work area -------------------------------------------------------------
// Reserves strips at the screen's edges (the taskbar at the bottom). The work
// area (SPI_GETWORKAREA, the monitor's rcWork, maximised windows) is the
// screen less these strips.
void SetWorkAreaReservation(int left, int top, int right, int bottom);
RECT WorkArea();

// ---- The top-most layer ------------------------------------------------------
// Drawn over every window after composition. Paint gets a DC over the screen
// surface in screen coordinates, clipped to the part being composed. Mouse
// input inside Bounds goes to the overlay, not to windows below it.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual RECT Bounds() = 0;  // empty when hidden
  virtual void Paint(HDC screenDc, const RECT& dirty) = 0;
  // msg is WM_MOUSEMOVE, WM_LBUTTONDOWN, ... ; pt in screen coordinates.
  virtual void OnMouse(UINT /*msg*/, POINT /*pt*/) {}
};
// Null removes it. The overlay must outlive its installation.
void SetScreenOverlay(ScreenOverlay* overlay);

// ---- Windows of other processes --------------------------------------------
// Handles of this process's windows are below 0x01000000; a provider hands
// out handles at or above 0x40000000 for windows of other processes. The
// window manager asks the provider whenever FindWindow finds nothing locally
// or PostMessage/SetForegroundWindow/SetActiveWindow/ShowWindow/IsWindow get
// a handle that is not a local window. (The method names differ from the
// API's so that its A/W macros cannot rename them.)
class RemoteWindowProvider {
 public:
  virtual ~RemoteWindowProvider() = default;
  // Null (or a null argument) matches any class / any title.
  virtual HWND FindRemoteWindow(LPCWSTR className, LPCWSTR windowName) = 0;
  virtual bool IsWindow(HWND hwnd) = 0;
  virtual BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL SetForegroundWindow(HWND hwnd) = 0;
  // Activation asked from another process brings the window forward.
  virtual BOOL SetActiveWindow(HWND hwnd) = 0;
  virtual BOOL ShowWindow(HWND hwnd, int nCmdShow) = 0;
};
void SetRemoteWindowProvider(RemoteWindowProvider* provider);

// For the provider serving another process: this process's top-level windows
// only, never asking the provider back.
HWND FindLocalWindow(LPCWSTR className, LPCWSTR windowName);
bool IsLocalWindowHandle(HWND hwnd);

// Runs `work` on the thread of window `hwnd` when that thread next looks
// at its messages, without waiting for it (at once when the caller is that
// thread): what another process asks of a window is done by the window's
// own thread, and a busy thread holds up nobody. False when the window is
// gone.
bool RunOnWindowThread(HWND hwnd, std::function<void()> work);

// The cursor the back end shows now (may be null: hidden).
HCURSOR CurrentCursor();

}  // namespace platform::display
