// The compositor's files and what they tell each other.
//
// ---- Which windows, where (compositor.cpp) ----
//   The dirty parts of the screen, the stack of layers taken from the
//   visible top-level windows under the window manager's lock, the overlay
//   drawn last, and the layered-window calls.
//
// ---- Laying a stack onto a part (compositor_spans.cpp) ----
//   ComposePart below: runs of pixels per band of rows, never a test per
//   pixel of which window shows there.
//
// ---- Held surfaces (window_commit.cpp) ----
//   Which surfaces the compositor must not read now; ScreenOwes below tells
//   a drawer whether a commit of its window still waits to be composed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform::user {

// One top-level window as the compositor lays it.
struct ComposeLayer {
  std::shared_ptr<Surface> surf;  // 32 bpp; may be smaller than `rect`
  RECT rect;                      // screen
  std::optional<Region> rgn;      // window coordinates
  bool layered = false;
  bool perPixel = false;  // premultiplied alpha in each pixel's top byte
  BYTE alpha = 255;       // constant alpha of a layered window
  bool colorKey = false;
  COLORREF key = 0;
  // Its surface is held (window_commit.h): not read; where it would show,
  // the part waits.
  bool held = false;
};

// Lays `layers` (bottom first) onto the `dirty` part of `screen`, which lies
// within the screen; what no layer shows gets `desktop` (a colour as the
// screen's raw pixel, its top byte zero). A layer shows where its
// rectangle, its surface and its region (if any) all reach. Every pixel is
// written with a zero top byte. Where a held layer would show (less what
// opaque layers above it cover), nothing is written, not even the layers
// seen through above it: those places are added to `waiting`, to be
// composed once the surface is committed.
void ComposePart(Surface& screen, const std::vector<ComposeLayer>& layers, const RECT& dirty, uint32_t desktop,
                 std::vector<RECT>* waiting = nullptr);

// Whether a part of the screen within `screenRect` waits to be composed.
bool ScreenOwes(const RECT& screenRect);

}  // namespace platform::user
