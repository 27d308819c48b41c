// Reading the composed screen in tests: a screenshot test asserts what it
// drew (a colour at a point, how many pixels of a colour a box holds), so
// that a broken painter fails whether or not the picture is saved.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace screentest {

// Composes every window onto the screen surface.
inline void Compose() {
  auto s = platform::ScreenSurface();
  platform::display::InvalidateScreen(RECT{0, 0, s->width, s->height});
  platform::display::ComposeScreen();
}

// The colour of a screen pixel (screen coordinates), as composed last.
inline COLORREF Pixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y)) & 0xFFFFFF;
}

// The same in a window's client coordinates.
inline COLORREF ClientPixel(HWND w, int x, int y) {
  POINT p{x, y};
  ClientToScreen(w, &p);
  return Pixel(p.x, p.y);
}

// Pixels of colour `c` inside `r` (screen coordinates, clipped to the screen).
inline int Count(RECT r, COLORREF c) {
  auto s = platform::ScreenSurface();
  int n = 0;
  for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < s->height; ++y)
    for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < s->width; ++x)
      if ((s->ToColor(s->Get(x, y)) & 0xFFFFFF) == c) ++n;
  return n;
}

// The same for a rectangle in a window's client coordinates.
inline int ClientCount(HWND w, RECT r, COLORREF c) {
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return Count(r, c);
}

// Pixels inside `r` (client coordinates) that differ from colour `c`: text or
// lines drawn over a plain fill.
inline int ClientCountOther(HWND w, RECT r, COLORREF c) {
  return (r.right - r.left) * (r.bottom - r.top) - ClientCount(w, r, c);
}

}  // namespace screentest
