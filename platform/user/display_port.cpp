#include "platform/user/display_port.h"

// Stubs until the window manager lands behind them.
namespace platform::display {
void InjectMouseMove(int, int) {}
void InjectMouseButton(MouseButton, bool, int, int) {}
void InjectMouseWheel(int, int, int) {}
void InjectKey(UINT, UINT, bool, bool) {}
void InjectChar(WCHAR) {}
void InjectAppActivation(bool) {}
SIZE ScreenSize() { return SIZE{1280, 800}; }
void ResizeScreen(int, int) {}
int AddScreenObserver(ScreenObserver*) { return 0; }
void RemoveScreenObserver(int) {}
RECT ComposeScreen() { return RECT{0, 0, 0, 0}; }
void InvalidateScreen(const RECT&) {}
void SetWorkAreaReservation(int, int, int, int) {}
RECT WorkArea() { return RECT{0, 0, 1280, 800}; }
void SetScreenOverlay(ScreenOverlay*) {}
void SetRemoteWindowProvider(RemoteWindowProvider*) {}
HWND FindLocalWindow(LPCWSTR, LPCWSTR) { return nullptr; }
bool IsLocalWindowHandle(HWND) { return false; }
HCURSOR CurrentCursor() { return nullptr; }
}  // namespace platform::display
