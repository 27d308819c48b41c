#include "platform/gdi/blit_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/pixelops.h"
#include "platform/gdi/raster.h"

namespace platform {

namespace {

// Source column of each destination column (-1: outside the source), with
// the same rounding as the per-pixel loop: the centre of the destination
// pixel mapped back.
void FillNearestColumns(const StretchMap& m, int srcWidth, std::vector<int>& tab) {
  int adw = m.dr.right - m.dr.left;
  tab.resize((size_t)adw);
  for (int rx0 = 0; rx0 < adw; ++rx0) {
    int rx = m.flipX ? adw - 1 - rx0 : rx0;
    int sx = m.xs + (int)(((long long)rx * 2 + 1) * m.ws / (2LL * adw));
    tab[(size_t)rx0] = sx < 0 || sx >= srcWidth ? -1 : sx;
  }
}

// The column tables a thread made last. A table depends only on the
// destination width, the source columns, the flip and the source width, and
// the pieces of a framed image are stretched to the same sizes on every
// repaint, so the recent ones are kept and handed out again. Per thread: no
// lock. Wide tables are made fresh each time, so what is kept stays small.
class ColumnTables {
 public:
  static constexpr int kKept = 16;
  static constexpr int kMaxKeptWidth = 2048;  // at most 128 KB kept by a thread

  // The table for `m` over a source `srcWidth` wide: a kept one, or one made
  // into `own` (valid until `own` changes).
  const int* For(const StretchMap& m, int srcWidth, std::vector<int>& own) {
    const Key key{m.dr.right - m.dr.left, m.xs, m.ws, srcWidth, m.flipX};
    if (key.width > kMaxKeptWidth) {
      FillNearestColumns(m, srcWidth, own);
      return own.data();
    }
    for (Entry& e : entries_)
      if (e.used && e.key == key) return e.table.data();
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % kKept;
    e.key = key;
    e.used = true;
    FillNearestColumns(m, srcWidth, e.table);
    return e.table.data();
  }

 private:
  struct Key {
    int width, xs, ws, srcWidth;
    bool flipX;
    bool operator==(const Key& o) const {
      return width == o.width && xs == o.xs && ws == o.ws && srcWidth == o.srcWidth && flipX == o.flipX;
    }
  };
  struct Entry {
    Key key{};
    bool used = false;
    std::vector<int> table;
  };
  Entry entries_[kKept];
  int next_ = 0;
};

const int* NearestColumns(const StretchMap& m, int srcWidth, std::vector<int>& own) {
  thread_local ColumnTables tables;
  return tables.For(m, srcWidth, own);
}

// A row of gathered source pixels. Rows up to the kept width use a buffer
// the thread keeps between blends, so the many small stretches of a repaint
// allocate nothing; wider rows get their own.
class GatherBuffer {
 public:
  static constexpr int kMaxKeptWidth = 4096;
  void Reserve(int n) {
    thread_local std::vector<uint32_t> kept;
    std::vector<uint32_t>& buffer = n <= kMaxKeptWidth ? kept : own_;
    if (buffer.size() < (size_t)n) buffer.resize((size_t)n);
    data_ = buffer.data();
  }
  uint32_t* data() const { return data_; }

 private:
  std::vector<uint32_t> own_;
  uint32_t* data_ = nullptr;
};

int NearestRow(const StretchMap& m, int py) {
  int adh = m.dr.bottom - m.dr.top;
  int ry = py - m.dr.top;
  if (m.flipY) ry = adh - 1 - ry;
  return m.ys + (int)(((long long)ry * 2 + 1) * m.hs / (2LL * adh));
}

// NearestRow for one row after another, without a division per row: the
// source row of destination row ry is ys + floor((2 ry + 1) hs / (2 adh)),
// kept as a quotient and remainder that each step adds 2 hs to. No flipping.
class RowStepper {
 public:
  RowStepper(const StretchMap& m, int py) : step_(2LL * m.hs), div_(2LL * (m.dr.bottom - m.dr.top)) {
    long long num = (long long)(py - m.dr.top) * 2 * m.hs + m.hs;
    row_ = m.ys + (int)(num / div_);
    rem_ = num % div_;
  }
  int Row() const { return row_; }
  void Next() {
    rem_ += step_;
    while (rem_ >= div_) {
      rem_ -= div_;
      ++row_;
    }
  }

 private:
  long long step_, div_, rem_;
  int row_;
};

// ceil(2^64 / n) for n >= 2: x * that / 2^64 is x / n rounded down for
// every 32-bit x.
inline uint64_t DivisorReciprocal(uint32_t n) { return n >= 2 ? ~0ull / n + 1 : 0; }
inline uint32_t Divide(uint32_t x, uint32_t n, uint64_t reciprocal) {
  if (n < 2) return x;  // n is never 0 here
  return (uint32_t)(((unsigned __int128)x * reciprocal) >> 64);
}

// Whether the source pixels from column a to column b (either order) are all
// one value, and which: a stretched row of one colour is a fill.
bool OneValue(const uint32_t* sp, int a, int b, uint32_t* value) {
  if (a > b) std::swap(a, b);
  const uint32_t v = sp[a];
  for (int x = a + 1; x <= b; ++x)
    if (sp[x] != v) return false;
  *value = v;
  return true;
}

}  // namespace

bool SurfacesOverlap(const Surface& a, const Surface& b) {
  const uint8_t* a0 = a.bits;
  const uint8_t* a1 = a.bits + (size_t)a.stride * a.height;
  const uint8_t* b0 = b.bits;
  const uint8_t* b1 = b.bits + (size_t)b.stride * b.height;
  return a0 < b1 && b0 < a1;
}

void StretchNearest32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rop) {
  std::vector<int> own;
  const int* cols = NearestColumns(m, s.width, own);
  bool copy = rop == 0xCC;
  bool usesDst = RopUsesDest(rop << 16);
  for (auto& band : area.Bands()) {
    for (size_t i = 0; i < band.xs.size(); i += 2) {
      int x0 = band.xs[i], x1 = band.xs[i + 1];
      // The source columns are monotonic in x, so the ones inside the source
      // form one run [lo, hi).
      int lo = x0, hi = x1;
      while (lo < hi && cols[lo - m.dr.left] < 0) ++lo;
      while (hi > lo && cols[hi - 1 - m.dr.left] < 0) --hi;
      if (lo >= hi) continue;
      const int* tab = cols + (lo - m.dr.left);
      int n = hi - lo;
      int prevSy = -1;
      uint32_t* prevRow = nullptr;
      RowStepper rows(m, band.top);
      for (int py = band.top; py < band.bottom; ++py, rows.Next()) {
        int sy = m.flipY ? NearestRow(m, py) : rows.Row();
        if (sy < 0 || sy >= s.height) continue;
        uint32_t* dp = d.Row32(py) + lo;
        if (copy && sy == prevSy) {
          // Enlarged rows repeat: copy the row just written.
          memcpy(dp, prevRow, (size_t)n * 4);
          prevRow = dp;
          continue;
        }
        const uint32_t* sp = s.Row32(sy);
        uint32_t value;
        if (copy && OneValue(sp, tab[0], tab[n - 1], &value)) {
          Fill32(dp, n, value);
          prevSy = sy;
          prevRow = dp;
        } else if (copy) {
          for (int k = 0; k < n; ++k) dp[k] = sp[tab[k]];
          prevSy = sy;
          prevRow = dp;
        } else {
          for (int k = 0; k < n; ++k) dp[k] = ApplyRop3(rop, 0, sp[tab[k]], usesDst ? dp[k] : 0);
        }
      }
    }
  }
}

void StretchHalftone32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rop) {
  int adw = m.dr.right - m.dr.left, adh = m.dr.bottom - m.dr.top;
  std::vector<int> own;
  const int* cols = NearestColumns(m, s.width, own);
  // Each destination column's source box [bx0, bx1), clamped as the
  // per-pixel loop clamps it (empty when it falls outside the source).
  std::vector<int> bx0((size_t)adw), bx1((size_t)adw);
  for (int rx0 = 0; rx0 < adw; ++rx0) {
    int rx = m.flipX ? adw - 1 - rx0 : rx0;
    int a = m.xs + (int)((long long)rx * m.ws / adw), b = m.xs + (int)((long long)(rx + 1) * m.ws / adw);
    b = std::min(std::max(b, a + 1), s.width);
    a = std::max(a, 0);
    bx0[(size_t)rx0] = a;
    bx1[(size_t)rx0] = b;
  }
  // Box widths take few values; each row divides by width x rows through a
  // reciprocal per value instead of four divisions per pixel.
  std::vector<int> widths;
  std::vector<uint8_t> widthOf((size_t)adw, 0);
  bool reciprocals = true;
  for (int k = 0; k < adw && reciprocals; ++k) {
    int w = std::max(0, bx1[(size_t)k] - bx0[(size_t)k]);
    auto it = std::find(widths.begin(), widths.end(), w);
    if (it == widths.end()) {
      if (widths.size() == 8) reciprocals = false;
      widths.push_back(w);
      it = widths.end() - 1;
    }
    widthOf[(size_t)k] = (uint8_t)(it - widths.begin());
  }
  uint64_t recip[8] = {};
  bool usesDst = RopUsesDest(rop << 16);
  std::vector<uint32_t> pre;  // per column from lo: running channel sums (b, g, r, a)
  std::vector<uint16_t> sums;  // per column from lo: channel sums over the box's rows
  for (auto& band : area.Bands()) {
    for (size_t i = 0; i < band.xs.size(); i += 2) {
      int x0 = band.xs[i], x1 = band.xs[i + 1];
      int lo = s.width, hi = 0;
      for (int px = x0; px < x1; ++px) {
        size_t k = (size_t)(px - m.dr.left);
        if (cols[k] < 0 || bx1[k] <= bx0[k]) continue;
        lo = std::min(lo, bx0[k]);
        hi = std::max(hi, bx1[k]);
      }
      for (int py = band.top; py < band.bottom; ++py) {
        int sy = NearestRow(m, py);
        if (sy < 0 || sy >= s.height) continue;
        int ry = py - m.dr.top;
        if (m.flipY) ry = adh - 1 - ry;
        int by0 = m.ys + (int)((long long)ry * m.hs / adh), by1 = m.ys + (int)((long long)(ry + 1) * m.hs / adh);
        by1 = std::min(std::max(by1, by0 + 1), s.height);
        by0 = std::max(by0, 0);
        uint32_t rows = by1 > by0 ? (uint32_t)(by1 - by0) : 0;
        // Column sums over the box's rows, then running sums along the row,
        // so each box is one difference. Unsigned wrap-around keeps the
        // differences equal to the direct sums.
        if (lo < hi && rows && rows <= (uint32_t)kByteRowsIn16) {
          // The column sums in sixteen bits, added a row of bytes at a time.
          const size_t n = (size_t)(hi - lo) * 4;
          sums.assign(n, 0);
          for (int y = by0; y < by1; ++y) AddBytesTo16(sums.data(), s.Row(y) + (size_t)lo * 4, n);
          pre.resize(n + 4);
          pre[0] = pre[1] = pre[2] = pre[3] = 0;
          for (size_t k = 0; k < n; ++k) pre[k + 4] = pre[k] + sums[k];
        } else if (lo < hi && rows) {
          pre.assign((size_t)(hi - lo + 1) * 4, 0);
          for (int y = by0; y < by1; ++y) {
            const uint8_t* sp = s.Row(y) + (size_t)lo * 4;
            uint32_t* acc = pre.data() + 4;
            for (int x = lo; x < hi; ++x, sp += 4, acc += 4) {
              acc[0] += sp[0];
              acc[1] += sp[1];
              acc[2] += sp[2];
              acc[3] += sp[3];
            }
          }
          for (size_t k = 4; k < pre.size(); ++k) pre[k] += pre[k - 4];
        }
        if (reciprocals)
          for (size_t j = 0; j < widths.size(); ++j) recip[j] = DivisorReciprocal((uint32_t)widths[j] * rows);
        uint32_t* dp = d.Row32(py);
        for (int px = x0; px < x1; ++px) {
          size_t k = (size_t)(px - m.dr.left);
          if (cols[k] < 0) continue;
          uint32_t sv = 0;
          uint32_t n = bx1[k] > bx0[k] ? (uint32_t)(bx1[k] - bx0[k]) * rows : 0;
          if (n) {
            const uint32_t* a = pre.data() + (size_t)(bx0[k] - lo) * 4;
            const uint32_t* b = pre.data() + (size_t)(bx1[k] - lo) * 4;
            if (reciprocals) {
              uint64_t r = recip[widthOf[k]];
              sv = (Divide(b[3] - a[3], n, r) << 24) | (Divide(b[2] - a[2], n, r) << 16) |
                   (Divide(b[1] - a[1], n, r) << 8) | Divide(b[0] - a[0], n, r);
            } else {
              sv = (((b[3] - a[3]) / n) << 24) | (((b[2] - a[2]) / n) << 16) | (((b[1] - a[1]) / n) << 8) |
                   ((b[0] - a[0]) / n);
            }
          }
          dp[px] = ApplyRop3(rop, 0, sv, usesDst ? dp[px] : 0);
        }
      }
    }
  }
}

void AlphaBlend32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t sca,
                  bool perPixel) {
  int adw = m.dr.right - m.dr.left, adh = m.dr.bottom - m.dr.top;
  bool scaled = m.ws != adw || m.hs != adh;
  std::vector<int> own;
  const int* cols = scaled ? NearestColumns(m, s.width, own) : nullptr;
  GatherBuffer gathered;
  for (auto& band : area.Bands()) {
    for (size_t i = 0; i < band.xs.size(); i += 2) {
      int x0 = band.xs[i], n = band.xs[i + 1] - x0;
      if (scaled) gathered.Reserve(n);
      int gatheredRow = -1;
      // What a source row of one value does to every destination pixel:
      // blended as gathered, written as it is, or nothing.
      enum RowEffect { kBlend, kWrite, kLeave } effect = kBlend;
      uint32_t value = 0;
      RowStepper rows(m, band.top);
      for (int py = band.top; py < band.bottom; ++py, rows.Next()) {
        uint32_t* dp = d.Row32(py) + x0;
        int sy = rows.Row();
        const uint32_t* sp = s.Row32(sy);
        if (py + 1 < band.bottom) {
          // The next row's start, while this one is blended.
          const char* next = reinterpret_cast<const char*>(d.Row32(py + 1) + x0);
          for (int b = 0; b < 16 * 64 && b < n * 4; b += 64) __builtin_prefetch(next + b, 1);
        }
        if (!scaled) {
          BlendRow32(dp, sp + m.xs + (x0 - m.dr.left), n, sca, perPixel);
          continue;
        }
        // Enlarged rows repeat their source row: it is gathered once. A row
        // of one value is not gathered where the blend of that value is
        // known: an opaque one (or any at full constant alpha without
        // per-pixel alpha) comes out as it is, a clear one per pixel leaves
        // the destination as it is.
        if (sy != gatheredRow) {
          const int* tab = cols + (x0 - m.dr.left);
          effect = kBlend;
          if (!OneValue(sp, tab[0], tab[n - 1], &value)) {
            GatherRow32(gathered.data(), sp, s.width, tab, n);
          } else if (sca == 255 && (!perPixel || (value >> 24) == 255)) {
            effect = kWrite;
          } else if (perPixel && value == 0) {
            effect = kLeave;
          } else {
            Fill32(gathered.data(), n, value);
          }
          gatheredRow = sy;
        }
        if (effect == kWrite)
          Fill32(dp, n, value);
        else if (effect == kBlend)
          BlendRow32(dp, gathered.data(), n, sca, perPixel);
      }
    }
  }
}

void TransparentBlt32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rawKey) {
  std::vector<int> own;
  const int* cols = NearestColumns(m, s.width, own);
  for (auto& band : area.Bands()) {
    for (size_t i = 0; i < band.xs.size(); i += 2) {
      int x0 = band.xs[i], x1 = band.xs[i + 1];
      const int* tab = cols + (x0 - m.dr.left);
      RowStepper rows(m, band.top);
      for (int py = band.top; py < band.bottom; ++py, rows.Next()) {
        int sy = rows.Row();
        if (sy < 0 || sy >= s.height) continue;
        const uint32_t* sp = s.Row32(sy);
        uint32_t* dp = d.Row32(py) + x0;
        for (int k = 0; k < x1 - x0; ++k) {
          if (tab[k] < 0) continue;
          uint32_t v = sp[tab[k]];
          if ((v & 0xFFFFFF) != rawKey) dp[k] = v;
        }
      }
    }
  }
}

}  // namespace platform
