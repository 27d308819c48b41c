// Regions as y-x banded rectangle lists: each band is a run of rows with
// the same set of disjoint x intervals. Bands are sorted and never empty;
// adjacent bands with equal intervals are merged, so two equal areas have
// equal representations.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform {

class Region {
 public:
  struct Band {
    int top, bottom;
    std::vector<int> xs;  // pairs [x0, x1)
  };

  Region() = default;
  explicit Region(const RECT& r) { SetRect(r); }

  void Clear() { bands_.clear(); }
  void SetRect(const RECT& r);
  bool Empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& o) const;

  // op: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int op);
  Region& operator&=(const Region& o) { return *this = Combine(*this, o, 1); }
  // Keeps only what lies in r. A region of one rectangle is cut in place,
  // without building bands or allocating.
  void IntersectRect(const RECT& r);
  // Keeps only what lies in o moved by (dx, dy); in place when o is one
  // rectangle.
  void IntersectWith(const Region& o, int dx = 0, int dy = 0);

  // Builds a region from sorted spans (y, x0, x1): rows may repeat.
  static Region FromSpans(std::vector<std::array<int, 3>>& spans);
  std::vector<RECT> Rects() const;
  const std::vector<Band>& Bands() const { return bands_; }
  // The band that holds row y, or null.
  const Band* BandAt(int y) const;

  // Walks the rows of a region downwards with one band search for the whole
  // walk, for code that goes over an area row by row (the compositor): each
  // Row(y), with y never smaller than the last call's, gives the x pairs
  // [x0, x1) of row y (null for a row the region misses) and sets `until`
  // to the first row below y whose pairs may differ (INT_MAX past the last
  // band). The region must not change during the walk.
  class RowWalker {
   public:
    explicit RowWalker(const Region& region) : bands_(&region.bands_) {}
    const std::vector<int>* Row(int y, int* until);

   private:
    const std::vector<Band>* bands_;
    size_t next_ = 0;  // the first band not wholly above the last row asked
    bool started_ = false;
  };

  void AppendBand(int top, int bottom, std::vector<int> xs);  // in order; merges

 private:
  std::vector<Band> bands_;
};

}  // namespace platform
