// The display server's view of the program's desktop window, for the
// desktop tests: the window found by its title, its pixels read back, keys
// sent to it as the server delivers a keyboard's.
// Include it after the platform's headers: the display server's headers
// define None, Bool and Status as macros, and a file that includes it is
// compiled alone.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/user/user.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform::display {

constexpr int kServerWaitMs = 10000;

class ServerView {
 public:
  ServerView() : display_(XOpenDisplay(nullptr)) {}
  ~ServerView() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }
  // Waits for the window named `title` to be shown.
  bool Find(const char* title) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitMs);
    while (!window_ && std::chrono::steady_clock::now() < until) {
      window_ = Search(DefaultRootWindow(display_), title);
      if (!window_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return window_ != 0;
  }
  // Where the window lies on the display (its root window's coordinates).
  RECT Placement() {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window_, &a)) return RECT{};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return RECT{x, y, x + a.width, y + a.height};
  }
  // The display's size.
  SIZE DisplaySize() {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, DefaultRootWindow(display_), &a);
    return SIZE{a.width, a.height};
  }
  // The window's pixel at (x, y) as COLORREF.
  COLORREF Pixel(int x, int y) {
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return CLR_INVALID;
    const unsigned long v = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Waits until every point shows its colour; what was last seen otherwise.
  std::string WaitFor(const std::vector<std::pair<POINT, COLORREF>>& expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitMs);
    std::string seen;
    for (;;) {
      seen.clear();
      for (const auto& [pt, colour] : expected) {
        const COLORREF got = Pixel(pt.x, pt.y);
        if (got != colour) {
          char text[80];
          std::snprintf(text, sizeof text, "(%ld,%ld) is %06lx, not %06lx; ", static_cast<long>(pt.x),
                        static_cast<long>(pt.y), static_cast<unsigned long>(got),
                        static_cast<unsigned long>(colour));
          seen += text;
        }
      }
      if (seen.empty() || std::chrono::steady_clock::now() >= until) return seen;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // A key pressed and released on the window as the server delivers it to
  // the program, with the modifiers held around it (pressed in order,
  // released the other way), each event carrying the modifiers down then.
  void Key(const std::vector<KeySym>& modifiers, KeySym key) {
    unsigned state = 0;
    for (KeySym m : modifiers) {
      SendKey(KeyPress, m, state);
      state |= MaskOf(m);
    }
    SendKey(KeyPress, key, state);
    SendKey(KeyRelease, key, state);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
      SendKey(KeyRelease, *m, state);
      state &= ~MaskOf(*m);
    }
    XSync(display_, False);
  }

 private:
  static unsigned MaskOf(KeySym modifier) {
    switch (modifier) {
      case XK_Shift_L:
      case XK_Shift_R:
        return ShiftMask;
      case XK_Control_L:
      case XK_Control_R:
        return ControlMask;
      case XK_Alt_L:
      case XK_Alt_R:
        return Mod1Mask;
      default:
        return 0;
    }
  }
  void SendKey(int type, KeySym keysym, unsigned state) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.display = display_;
    e.xkey.window = window_;
    e.xkey.root = DefaultRootWindow(display_);
    e.xkey.subwindow = 0;
    e.xkey.time = CurrentTime;
    e.xkey.x = e.xkey.y = e.xkey.x_root = e.xkey.y_root = 1;
    e.xkey.state = state;
    e.xkey.keycode = XKeysymToKeycode(display_, keysym);
    e.xkey.same_screen = True;
    XSendEvent(display_, window_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
  }

  Window Search(Window at, const char* title) {
    XTextProperty name{};
    if (XGetTextProperty(display_, at, &name, XA_WM_NAME) && name.value) {
      const bool same = std::strcmp(reinterpret_cast<const char*>(name.value), title) == 0;
      XFree(name.value);
      XWindowAttributes a{};
      if (same && XGetWindowAttributes(display_, at, &a) && a.map_state == IsViewable) return at;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display_, at, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = Search(children[i], title);
      if (children) XFree(children);
    }
    return found;
  }

  Display* display_;
  Window window_ = 0;
};

}  // namespace platform::display
