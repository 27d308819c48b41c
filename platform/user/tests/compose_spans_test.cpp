// Composition by runs of pixels against the plain way of asking, for every
// pixel of a dirty part, each window from the bottom up whether it shows
// there: on stacks made at random (regions with holes and many bands,
// layered windows of every kind, opaque windows over part of others,
// windows off the screen or partly off, surfaces smaller than their
// windows or holding a piece of them only, dirty parts across windows'
// edges) both give the same pixels, inside the dirty parts and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>

#include "platform/user/compositor_internal.h"
#include "platform/user/user.h"

namespace {

using platform::Region;
using platform::Surface;
using platform::user::ComposeLayer;

// ---- The plain way: each pixel asks each window ----

uint32_t PlainBlend(uint32_t dst, uint32_t src, unsigned a, bool premultiplied) {
  if (a == 255 && !premultiplied) return src;
  uint32_t out = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    unsigned s = (src >> sh) & 0xFF, d = (dst >> sh) & 0xFF;
    unsigned v = premultiplied ? s + d * (255 - a) / 255 : (s * a + d * (255 - a)) / 255;
    out |= std::min(v, 255u) << sh;
  }
  return out;
}

void PlainComposePart(Surface& screen, const std::vector<ComposeLayer>& layers, const RECT& dirty, uint32_t desk) {
  for (int y = dirty.top; y < dirty.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(screen.Row(y));
    std::fill(row + dirty.left, row + dirty.right, desk);
  }
  for (const ComposeLayer& l : layers) {
    RECT r;
    if (!IntersectRect(&r, &l.rect, &dirty)) continue;
    const Surface& s = *l.surf;
    uint32_t keyRaw = l.colorKey ? s.FromColor(l.key) & 0xFFFFFF : 0;
    for (int y = r.top; y < r.bottom; ++y) {
      const int wy = y - l.rect.top, sy = wy - l.surfAt.y;
      if (sy < 0) continue;
      if (sy >= s.height) break;
      auto* drow = reinterpret_cast<uint32_t*>(screen.Row(y));
      const auto* srow = reinterpret_cast<const uint32_t*>(s.Row(sy));
      for (int x = r.left; x < r.right; ++x) {
        const int wx = x - l.rect.left, sx = wx - l.surfAt.x;
        if (sx < 0) continue;
        if (sx >= s.width) break;
        if (l.rgn && !l.rgn->Contains(wx, wy)) continue;
        uint32_t px = srow[sx];
        if (!l.layered) {
          drow[x] = px & 0xFFFFFF;
          continue;
        }
        if (l.colorKey && (px & 0xFFFFFF) == keyRaw) continue;
        if (l.perPixel) {
          unsigned pa = px >> 24;
          if (l.alpha != 255) {
            uint32_t scaled = 0;
            for (int sh = 0; sh < 24; sh += 8) scaled |= (((px >> sh) & 0xFF) * l.alpha / 255) << sh;
            px = scaled;
            pa = pa * l.alpha / 255;
          }
          drow[x] = PlainBlend(drow[x], px & 0xFFFFFF, pa, true) & 0xFFFFFF;
        } else {
          drow[x] = PlainBlend(drow[x], px & 0xFFFFFF, l.alpha, false) & 0xFFFFFF;
        }
      }
    }
  }
}

// ---- Stacks made at random ----

constexpr int kScreenW = 96, kScreenH = 64;

class StackMaker {
 public:
  explicit StackMaker(unsigned seed) : rng_(seed) {}

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool OneIn(int n) { return Between(1, n) == 1; }

  // A window region of a few rectangles joined, cut and crossed, reaching
  // past the window's edges at times: holes, several bands, gaps between
  // bands, or nothing at all.
  Region MakeRegion(int w, int h) {
    Region r;
    const int pieces = Between(1, 5);
    for (int i = 0; i < pieces; ++i) {
      const int l = Between(-8, w), t = Between(-8, h);
      const Region piece(RECT{l, t, l + Between(1, w + 8), t + Between(1, h + 8)});
      static const int kOps[] = {RGN_OR, RGN_OR, RGN_DIFF, RGN_XOR};
      r = i == 0 ? piece : Region::Combine(r, piece, kOps[Between(0, 3)]);
    }
    return r;
  }

  ComposeLayer MakeLayer() {
    ComposeLayer l;
    const int w = Between(1, 70), h = Between(1, 50);
    const int x = Between(-w - 4, kScreenW + 4), y = Between(-h - 4, kScreenH + 4);
    l.rect = RECT{x, y, x + w, y + h};
    // A surface that does not (yet) match its window's size at times.
    const int sw = OneIn(4) ? Between(0, w + 10) : w, sh = OneIn(4) ? Between(0, h + 10) : h;
    // Or one holding a piece of it only, as the compositor's copies do.
    if (OneIn(4)) l.surfAt = POINT{Between(0, w / 2), Between(0, h / 2)};
    l.surf = platform::NewSurface(std::max(sw, 1), std::max(sh, 1), 32);
    const COLORREF key = RGB(Between(0, 255), Between(0, 255), Between(0, 255));
    const uint32_t keyRaw = l.surf->FromColor(key);
    for (int py = 0; py < l.surf->height; ++py)
      for (int px = 0; px < l.surf->width; ++px) {
        uint32_t v = static_cast<uint32_t>(rng_());
        switch (Between(0, 7)) {
          case 0: v = (v & 0xFF000000u) | keyRaw; break;  // the colour key, with any top byte
          case 1: v |= 0xFF000000u; break;                 // opaque
          case 2: v = 0; break;                            // fully transparent, premultiplied
          case 3: v &= 0x00FFFFFFu; break;                 // transparent but coloured
          default: break;
        }
        l.surf->Put(px, py, v);
      }
    if (OneIn(2)) l.rgn = MakeRegion(w, h);
    if (OneIn(2)) {
      l.layered = true;
      static const BYTE kAlphas[] = {0, 255, 1, 128, 200};
      l.alpha = OneIn(3) ? kAlphas[Between(0, 4)] : static_cast<BYTE>(Between(0, 255));
      l.perPixel = OneIn(2);
      l.colorKey = OneIn(2);
      l.key = key;
    }
    return l;
  }

  std::vector<ComposeLayer> MakeStack() {
    std::vector<ComposeLayer> layers;
    const int n = Between(0, 7);
    for (int i = 0; i < n; ++i) layers.push_back(MakeLayer());
    return layers;
  }

  RECT MakeDirtyPart() {
    if (OneIn(4)) return RECT{0, 0, kScreenW, kScreenH};
    const int l = Between(0, kScreenW - 1), t = Between(0, kScreenH - 1);
    return RECT{l, t, Between(l + 1, kScreenW), Between(t + 1, kScreenH)};
  }

  // A screen holding what an earlier composition left: a part not dirty
  // keeps it.
  std::shared_ptr<Surface> MakeScreen() {
    auto s = platform::NewSurface(kScreenW, kScreenH, 32);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) s->Put(x, y, static_cast<uint32_t>(rng_()));
    return s;
  }

 private:
  std::mt19937 rng_;
};

std::string FirstDifference(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.Get(x, y) != b.Get(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08x by runs, %08x pixel by pixel", x, y, a.Get(x, y),
                      b.Get(x, y));
        return text;
      }
  return {};
}

// What a stack holds of each kind of window and region the compositor
// tells apart, so the comparison below is known to have met them all.
struct KindsSeen {
  enum Kind { kOpaque, kManyBands, kConstantAlpha, kColorKey, kPerPixel, kOffScreen, kPartlyOff, kSmallSurface,
              kSurfaceWithin, kKinds };
  int seen[kKinds] = {};
  void Count(const ComposeLayer& l) {
    const RECT screen{0, 0, kScreenW, kScreenH};
    RECT on;
    const bool any = IntersectRect(&on, &l.rect, &screen);
    seen[kOpaque] += !l.layered;
    seen[kManyBands] += l.rgn && l.rgn->Bands().size() >= 3;
    seen[kConstantAlpha] += l.layered && !l.perPixel && l.alpha != 0 && l.alpha != 255;
    seen[kColorKey] += l.layered && l.colorKey;
    seen[kPerPixel] += l.layered && l.perPixel;
    seen[kOffScreen] += !any;
    seen[kPartlyOff] += any && !EqualRect(&on, &l.rect);
    seen[kSmallSurface] += l.surf->width < l.rect.right - l.rect.left || l.surf->height < l.rect.bottom - l.rect.top;
    seen[kSurfaceWithin] += l.surfAt.x > 0 || l.surfAt.y > 0;
  }
};

TEST(ComposeSpans, RandomStacksGiveThePixelsOfThePlainWay) {
  constexpr unsigned kStacks = 600;
  KindsSeen kinds;
  for (unsigned seed = 1; seed <= kStacks; ++seed) {
    StackMaker make(seed);
    const std::vector<ComposeLayer> layers = make.MakeStack();
    for (const ComposeLayer& l : layers) kinds.Count(l);
    auto byRuns = make.MakeScreen();
    auto plain = platform::NewSurface(kScreenW, kScreenH, 32);
    std::copy(byRuns->storage.begin(), byRuns->storage.end(), plain->storage.begin());
    const uint32_t desk = byRuns->FromColor(RGB(0x3A, 0x6E, 0xA5));
    const int parts = make.Between(1, 3);
    for (int p = 0; p < parts; ++p) {
      const RECT dirty = make.MakeDirtyPart();
      platform::user::ComposePart(*byRuns, layers, dirty, desk);
      PlainComposePart(*plain, layers, dirty, desk);
    }
    const std::string diff = FirstDifference(*byRuns, *plain);
    ASSERT_TRUE(diff.empty()) << "stack " << seed << " of " << layers.size() << " layers differs at " << diff;
  }
  for (int k = 0; k < KindsSeen::kKinds; ++k) EXPECT_GE(kinds.seen[k], 50) << "kind " << k;
}

// ---- Held layers: the plain way ----

// Whether `l` shows at screen pixel (x, y), as the compositor decides.
bool PlainShows(const ComposeLayer& l, int x, int y) {
  if (l.layered && l.alpha == 0) return false;
  if (x < l.rect.left || x >= l.rect.right || y < l.rect.top || y >= l.rect.bottom) return false;
  const int wx = x - l.rect.left, wy = y - l.rect.top, sx = wx - l.surfAt.x, sy = wy - l.surfAt.y;
  if (sx < 0 || sy < 0 || sx >= l.surf->width || sy >= l.surf->height) return false;
  return !l.rgn || l.rgn->Contains(wx, wy);
}

// A pixel waits where the first layer from the top that shows there and is
// held or opaque is held.
bool PlainWaits(const std::vector<ComposeLayer>& layers, int x, int y) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!PlainShows(*it, x, y)) continue;
    if (it->held) return true;
    if (!it->layered || (!it->perPixel && !it->colorKey && it->alpha == 255)) return false;
  }
  return false;
}

// A held layer is not read: where it shows, or would through the layers
// seen through above it, the screen keeps what it had, and those places
// and no others are given back as waiting, within the dirty part.
TEST(ComposeSpans, HeldLayersLeaveTheirPlacesWaiting) {
  constexpr unsigned kStacks = 400;
  int stacksWithWaits = 0;
  for (unsigned seed = 1; seed <= kStacks; ++seed) {
    StackMaker make(seed + 7919);
    std::vector<ComposeLayer> layers = make.MakeStack();
    for (ComposeLayer& l : layers) l.held = make.OneIn(2);
    auto byRuns = make.MakeScreen();
    auto plain = platform::NewSurface(kScreenW, kScreenH, 32);
    std::copy(byRuns->storage.begin(), byRuns->storage.end(), plain->storage.begin());
    const std::vector<uint8_t> before(byRuns->storage.begin(), byRuns->storage.end());
    const uint32_t desk = byRuns->FromColor(RGB(0x3A, 0x6E, 0xA5));
    const RECT dirty = make.MakeDirtyPart();
    std::vector<RECT> waiting;
    platform::user::ComposePart(*byRuns, layers, dirty, desk, &waiting);
    PlainComposePart(*plain, layers, dirty, desk);
    // The places that wait keep what the screen had.
    std::vector<bool> waits(kScreenW * kScreenH, false), told(kScreenW * kScreenH, false);
    for (int y = dirty.top; y < dirty.bottom; ++y)
      for (int x = dirty.left; x < dirty.right; ++x)
        if (PlainWaits(layers, x, y)) {
          waits[y * kScreenW + x] = true;
          std::memcpy(plain->Row(y) + x * 4, before.data() + (plain->Row(y) - plain->storage.data()) + x * 4, 4);
        }
    const std::string diff = FirstDifference(*byRuns, *plain);
    ASSERT_TRUE(diff.empty()) << "stack " << seed << " of " << layers.size() << " layers differs at " << diff;
    for (const RECT& r : waiting)
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          ASSERT_TRUE(x >= dirty.left && x < dirty.right && y >= dirty.top && y < dirty.bottom)
              << "stack " << seed << ": (" << x << ", " << y << ") waits outside the dirty part";
          told[y * kScreenW + x] = true;
        }
    for (int i = 0; i < kScreenW * kScreenH; ++i)
      ASSERT_EQ(told[i], waits[i]) << "stack " << seed << ": (" << i % kScreenW << ", " << i / kScreenW
                                   << ") is given back as waiting or not, against what waits";
    if (std::find(waits.begin(), waits.end(), true) != waits.end()) ++stacksWithWaits;
  }
  EXPECT_GE(stacksWithWaits, 100);
}

}  // namespace
