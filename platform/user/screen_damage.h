// The parts of the screen that changed and wait to be composed or shown: a
// short list of rectangles rather than their one bounding box, so a caret
// blinking in one corner and the taskbar clock ticking in the other redo
// two small areas, not the screen between them.
//
// A rectangle added is merged with one already there when their bounding box
// wastes little (adjacent list rows, a window's old and new place), and one
// already covered is dropped. When the list would grow past kMaxRects, the
// two rectangles whose bounding box wastes least are merged. Overlaps that
// are not merged are allowed: composing or showing a part twice gives the
// same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::user {

class ScreenDamage {
 public:
  static constexpr size_t kMaxRects = 16;
  // A bounding box may waste this many pixels beyond what its two parts
  // cover (a 64 x 64 square) and still be taken...
  static constexpr int64_t kMergeSlackPixels = 64 * 64;
  // ...or up to this fraction of what they cover (1 / kMergeWasteDivisor).
  static constexpr int64_t kMergeWasteDivisor = 4;

  // An empty rectangle changes nothing.
  void Add(const RECT& r);
  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  // The bounding box of every part; empty when nothing changed.
  RECT Bounds() const;
  // The parts, each cut to `clip`, leaving the list empty.
  std::vector<RECT> Take(const RECT& clip);
  void Clear() { rects_.clear(); }

 private:
  std::vector<RECT> rects_;
};

}  // namespace platform::user
