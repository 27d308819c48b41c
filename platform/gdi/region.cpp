/*
 * Keeps a set of pixels as bands sorted from top to bottom, each with sorted x edges in pairs that
 * hold for all its rows; ranges are half-open. AppendBand drops empty bands and joins touching
 * ones with equal spans, and this single form lets equality compare bands directly and Kind go by
 * counts. Combine and FromSpans build their results through it from the top down. Kinds and
 * operations use the Win32 numbers: 1 to 3 for null, simple and complex, 1 to 4 for and, or, xor
 * and difference.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>

namespace platform {

// Accepts corners in either order; a rectangle without area leaves the region empty.
void Region::SetRect(const RECT& r) {
  bands_.clear();
  int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (l < rr && t < b) bands_.push_back(Band{t, b, {l, rr}});
}

int Region::Kind() const {
  if (bands_.empty()) return 1;
  if (bands_.size() == 1 && bands_[0].xs.size() == 2) return 2;
  return 3;
}

RECT Region::Bounds() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  RECT r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (auto& b : bands_) {
    r.left = std::min(r.left, b.xs.front());
    r.right = std::max(r.right, b.xs.back());
  }
  return r;
}

// Finds the first band that ends below y, which may still start below it. With bands [0, 5) and
// [8, 10), y 5 finds the second and returns null, since 5 is above 8.
const Region::Band* Region::BandAt(int y) const {
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int v, const Band& b) { return v < b.bottom; });
  if (it == bands_.end() || y < it->top) return nullptr;
  return &*it;
}

// Calls must not go back up, as next_ only moves forward. until receives the first row where the
// answer may differ: with bands [0, 5) and [8, 10), row 2 gives until 5, row 6 gives null until 8,
// and row 12 null until INT_MAX. The returned pointer leads into the region and holds only while
// that is unchanged.
const std::vector<int>* Region::RowWalker::Row(int y, int* until) {
  const std::vector<Band>& bands = *bands_;
  if (!started_) {
    // The first row may lie anywhere: search once, then step.
    next_ = static_cast<size_t>(std::upper_bound(bands.begin(), bands.end(), y,
                                                 [](int v, const Band& b) { return v < b.bottom; }) -
                                bands.begin());
    started_ = true;
  }
  while (next_ < bands.size() && bands[next_].bottom <= y) ++next_;
  if (next_ == bands.size()) {
    *until = INT_MAX;
    return nullptr;
  }
  const Band& b = bands[next_];
  if (y < b.top) {
    *until = b.top;
    return nullptr;
  }
  *until = b.bottom;
  return &b.xs;
}

bool Region::Contains(int x, int y) const {
  const Band* b = BandAt(y);
  if (!b) return false;
  for (size_t i = 0; i < b->xs.size(); i += 2)
    if (x >= b->xs[i] && x < b->xs[i + 1]) return true;
  return false;
}

bool Region::Intersects(const RECT& r) const {
  for (auto& b : bands_) {
    if (b.bottom <= r.top || b.top >= r.bottom) continue;
    for (size_t i = 0; i < b.xs.size(); i += 2)
      if (b.xs[i] < r.right && b.xs[i + 1] > r.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (auto& b : bands_) {
    b.top += dy;
    b.bottom += dy;
    for (int& x : b.xs) x += dx;
  }
}

bool Region::operator==(const Region& o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
        bands_[i].xs != o.bands_[i].xs)
      return false;
  return true;
}

// Bands must arrive from top to bottom with sorted xs. Adding {0, 10} for rows [3, 4) and then [4,
// 5) leaves one band [3, 5).
void Region::AppendBand(int top, int bottom, std::vector<int> xs) {
  if (xs.empty() || top >= bottom) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().xs == xs) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back(Band{top, bottom, std::move(xs)});
}

namespace {

// Combines two sorted interval lists by a boolean operation.
void CombineRow(const std::vector<int>* a, const std::vector<int>* b, int op, std::vector<int>& out) {
  out.clear();
  static const std::vector<int> none;
  const std::vector<int>& A = a ? *a : none;
  const std::vector<int>& B = b ? *b : none;
  size_t i = 0, j = 0;
  bool inA = false, inB = false, in = false;
  int start = 0;
  // Sweeps the edges of both lists from left to right; each edge flips the state of its list. A
  // {0, 10} and B {5, 15} give {5, 10} for operation 1 and {0, 5, 10, 15} for 3.
  while (i < A.size() || j < B.size()) {
    int x;
    if (j >= B.size() || (i < A.size() && A[i] <= B[j]))
      x = A[i];
    else
      x = B[j];
    // All edges at x are taken before the result is judged, so the union of {0, 5} and {5, 10} is
    // {0, 10} with no break at 5.
    while (i < A.size() && A[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < B.size() && B[j] == x) {
      inB = !inB;
      ++j;
    }
    bool now;
    switch (op) {
      case 1: now = inA && inB; break;
      case 2: now = inA || inB; break;
      case 3: now = inA != inB; break;
      default: now = inA && !inB; break;
    }
    if (now && !in) {
      start = x;
      in = true;
    } else if (!now && in) {
      in = false;
      if (!out.empty() && out.back() == start)
        out.back() = x;
      else if (x > start) {
        out.push_back(start);
        out.push_back(x);
      }
    }
  }
}

}  // namespace

void Region::IntersectRect(const RECT& rc) {
  const int l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
  const int t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
  if (bands_.empty()) return;
  if (l >= r || t >= b) {
    bands_.clear();
    return;
  }
  if (Kind() != 2) {
    *this = Combine(*this, Region(RECT{l, t, r, b}), 1);
    return;
  }
  // A single rectangle is cut in place. If nothing is left the band must go, since Kind would
  // still count a band with reversed edges as a rectangle.
  Band& band = bands_[0];
  band.top = std::max(band.top, t);
  band.bottom = std::min(band.bottom, b);
  band.xs[0] = std::max(band.xs[0], l);
  band.xs[1] = std::min(band.xs[1], r);
  if (band.top >= band.bottom || band.xs[0] >= band.xs[1]) bands_.clear();
}

void Region::IntersectWith(const Region& o, int dx, int dy) {
  if (bands_.empty()) return;
  if (o.Kind() == 2) {
    const Band& band = o.bands_[0];
    IntersectRect(RECT{band.xs[0] + dx, band.top + dy, band.xs[1] + dx, band.bottom + dy});
    return;
  }
  if (o.Empty()) {
    bands_.clear();
    return;
  }
  Region moved = o;
  moved.Offset(dx, dy);
  *this = Combine(*this, moved, 1);
}

Region Region::Combine(const Region& a, const Region& b, int op) {
  Region r;
  if (op == 1 && (a.Empty() || b.Empty())) return r;
  if (a.Kind() == 2 && b.Kind() == 2) {
    const Band& ba = a.bands_[0];
    const Band& bb = b.bands_[0];
    if (op == 1) {
      // Two rectangles meet in one rectangle or in nothing.
      r = a;
      r.IntersectRect(RECT{bb.xs[0], bb.top, bb.xs[1], bb.bottom});
      return r;
    }
    // Some pairs of rectangles need no sweep: for a union the one that holds the other is the
    // answer, and for a difference a covered a leaves nothing and a separate b leaves a whole.
    const bool aInB = bb.xs[0] <= ba.xs[0] && ba.xs[1] <= bb.xs[1] && bb.top <= ba.top && ba.bottom <= bb.bottom;
    const bool bInA = ba.xs[0] <= bb.xs[0] && bb.xs[1] <= ba.xs[1] && ba.top <= bb.top && bb.bottom <= ba.bottom;
    const bool apart = ba.xs[1] <= bb.xs[0] || bb.xs[1] <= ba.xs[0] || ba.bottom <= bb.top || bb.bottom <= ba.top;
    if (op == 2 && aInB) return b;
    if (op == 2 && bInA) return a;
    if (op == 4 && aInB) return r;
    if (op == 4 && apart) return a;
  }
  if (op == 4 && (a.Empty() || b.Empty())) return a;
  if ((op == 2 || op == 3) && b.Empty()) return a;
  if ((op == 2 || op == 3) && a.Empty()) return b;
  std::vector<int> ys;
  ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
  for (auto& x : a.bands_) {
    ys.push_back(x.top);
    ys.push_back(x.bottom);
  }
  for (auto& x : b.bands_) {
    ys.push_back(x.top);
    ys.push_back(x.bottom);
  }
  std::sort(ys.begin(), ys.end());
  // Neither region changes between two neighbouring values in ys, so one CombineRow serves each
  // whole strip, and ia and ib only move forward.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  size_t ia = 0, ib = 0;
  std::vector<int> row;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    const std::vector<int>* ra = (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? &a.bands_[ia].xs : nullptr;
    const std::vector<int>* rb = (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? &b.bands_[ib].xs : nullptr;
    if (!ra && !rb) continue;
    CombineRow(ra, rb, op, row);
    r.AppendBand(y0, y1, row);
  }
  return r;
}

// Reorders the caller's vector: the sort by row, then by left edge, lets one pass build the bands
// in order.
Region Region::FromSpans(std::vector<std::array<int, 3>>& spans) {
  std::sort(spans.begin(), spans.end());
  Region r;
  std::vector<int> row, merged;
  size_t i = 0;
  while (i < spans.size()) {
    int y = spans[i][0];
    row.clear();
    for (; i < spans.size() && spans[i][0] == y; ++i) {
      if (spans[i][1] >= spans[i][2]) continue;
      // <= also joins spans that only touch: [0, 3) and [3, 5) become [0, 5), so equal areas get
      // equal edge lists.
      if (!row.empty() && spans[i][1] <= row.back()) {
        row.back() = std::max(row.back(), spans[i][2]);
      } else {
        row.push_back(spans[i][1]);
        row.push_back(spans[i][2]);
      }
    }
    r.AppendBand(y, y + 1, row);
  }
  return r;
}

// Gives one rectangle for every span of every band, from top to bottom and left to right.
std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  for (auto& b : bands_)
    for (size_t i = 0; i < b.xs.size(); i += 2) out.push_back(RECT{b.xs[i], b.top, b.xs[i + 1], b.bottom});
  return out;
}

}  // namespace platform
