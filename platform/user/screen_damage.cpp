/*
 * Keeps a bounded list of changed screen rectangles. Add folds a new rectangle into the parts it
 * can join cheaply, using the area arithmetic in damage_geometry, and then forces the cheapest
 * merges while the list is too long. Take hands the clipped parts to the caller and empties the
 * list.
 */
#include "platform/user/screen_damage.h"

#include <algorithm>
#include <limits>

namespace platform::user {
namespace damage_geometry {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The width is widened before the multiplication, so the product is formed in 64 bits.
int64_t Area(const RECT& r) { return IsEmpty(r) ? 0 : int64_t(r.right - r.left) * (r.bottom - r.top); }

RECT Bounding(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Disjoint inputs give crossed edges, which Area counts as 0 and IsEmpty detects.
RECT Overlap(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The pixels the bounding box of a and b holds that neither of them does.
int64_t Waste(const RECT& a, const RECT& b) {
  const int64_t covered = Area(a) + Area(b) - Area(Overlap(a, b));
  return Area(Bounding(a, b)) - covered;
}

bool WorthMerging(const RECT& a, const RECT& b) {
  const int64_t waste = Waste(a, b);
  const int64_t covered = Area(a) + Area(b) - Area(Overlap(a, b));
  // Two 100 x 100 squares 20 pixels apart side by side cover 20000 pixels in a box of 22000; the
  // waste of 2000 is within the slack. At 50 apart the waste is 5000, and 5000 * 4 <= 20000 still
  // merges them.
  return waste <= ScreenDamage::kMergeSlackPixels || waste * ScreenDamage::kMergeWasteDivisor <= covered;
}

}  // namespace damage_geometry

void ScreenDamage::Add(const RECT& added) {
  if (damage_geometry::IsEmpty(added)) return;
  RECT r = added;
  // Merging grows r, which may make it worth merging with a part passed
  // over before: go round until nothing more joins.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (damage_geometry::Contains(rects_[i], r)) return;
      if (damage_geometry::Contains(r, rects_[i]) || damage_geometry::WorthMerging(rects_[i], r)) {
        r = damage_geometry::Bounding(r, rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        // The erase shifted the indices and r has grown, so the scan restarts from the first part.
        break;
      }
    }
  }
  rects_.push_back(r);
  while (rects_.size() > kMaxRects) {
    size_t bestA = 0, bestB = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t a = 0; a < rects_.size(); ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b)
        if (const int64_t w = damage_geometry::Waste(rects_[a], rects_[b]); w < best) {
          best = w;
          bestA = a;
          bestB = b;
        }
    const RECT joined = damage_geometry::Bounding(rects_[bestA], rects_[bestB]);
    // bestB is always the larger index, so erasing it first leaves bestA valid. From 17 parts this
    // leaves 15, and Add puts back at most one.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // Added again, so what the joined box now covers or touches joins too.
    Add(joined);
  }
}

RECT ScreenDamage::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from a real part keeps the origin out of the box unless a part reaches it.
  RECT all = rects_.front();
  for (const RECT& r : rects_) all = damage_geometry::Bounding(all, r);
  return all;
}

std::vector<RECT> ScreenDamage::Take(const RECT& clip) {
  std::vector<RECT> out;
  out.reserve(rects_.size());
  // Whatever lies outside the clip is dropped, not kept for a later call.
  for (const RECT& r : rects_)
    if (const RECT cut = damage_geometry::Overlap(r, clip); !damage_geometry::IsEmpty(cut))
      out.push_back(cut);
  rects_.clear();
  return out;
}

}  // namespace platform::user
