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
//   Which surfaces the compositor must not read now; ScreenOwedParts below
//   tells a drawer which parts of its window's last commit the screen still
//   owes, to keep their pixels aside before it draws (CopyPartsInto).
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
  POINT surfAt{0, 0};             // window coordinates of its first pixel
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
// rectangle, its surface (from `surfAt`) and its region (if any) all
// reach. Every pixel is written with a zero top byte. Where a held layer
// would show (less what opaque layers above it cover), nothing is written,
// not even the layers seen through above it: those places are added to
// `waiting`, to be composed once the surface is committed.
void ComposePart(Surface& screen, const std::vector<ComposeLayer>& layers, const RECT& dirty, uint32_t desktop,
                 std::vector<RECT>* waiting = nullptr);

// The parts of the screen within `screenRect` that wait to be composed, or
// are being composed by a pass that has not yet copied what it lays, each
// cut to `screenRect`.
std::vector<RECT> ScreenOwedParts(const RECT& screenRect);

// Copies `parts` of `from` to the same places of `to` (both 32-bit, their
// first pixels at the same place), each cut to both surfaces.
void CopyPartsInto(const Surface& from, Surface* to, const std::vector<RECT>& parts);

// For tests: called on the composing thread at the stages of a pass below.
// Null for none.
enum class ComposeStage {
  kPieceBeingCopied,  // a piece of a surface about to be copied, the surface marked as read
  kPieceCopied,     // a piece of a surface copied, more to come
  kSurfacesCopied,  // what it lays of every surface copied, nothing laid yet
};
using ComposingHook = void (*)(ComposeStage stage);
void SetComposingHook(ComposingHook hook);

}  // namespace platform::user
