// Laying a stack of top-level windows onto one dirty part of the screen by
// runs of pixels.
//
// The part is taken in bands of rows over which no layer's rows change (the
// edges of its rectangle and surface, the bands of its region). For each
// band a plan is made once, from the top layer down: the runs each layer
// shows on the band's rows, less what an opaque layer above already covers,
// and the desktop where no opaque layer covers. The plan then runs bottom up
// on every row of the band: opaque runs copied, layered runs blended over
// what lies below them, the desktop filled only where it shows. A window
// hidden under an opaque one costs nothing per pixel, and a window region is
// searched once per band, not once per pixel. A held layer (a surface being
// drawn on) is planned as covering what lies below it but is not read:
// where it shows, the band's plan leaves the screen as it is, layers seen
// through above it included, and the place waits for its commit.
#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/pixelops.h"
#include "platform/user/compositor_internal.h"

namespace platform::user {
namespace {

// Screen columns [from, to).
struct PixelRun {
  int from, to;
};
using PixelRuns = std::vector<PixelRun>;

// One step of a band's plan: what `layer` (an index into the stack, or
// kDesktopStep) shows in [from, to) of each row.
constexpr int kDesktopStep = -1;
struct PlanStep {
  int layer;
  int from, to;
};

constexpr uint32_t kColorBits = 0xFFFFFF;

// Where one layer can show within the part being composed.
struct LayerReach {
  int top = 0, bottom = 0;  // screen rows within its rectangle, its surface and the part
  int left = 0, right = 0;  // screen columns likewise
  std::optional<Region::RowWalker> regionRows;
  bool opaque = false;  // covers what lies below wherever it shows
  uint32_t keyRaw = 0;  // the colour key as a raw pixel
};

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// What `l` shows of `part`, or false when it shows nothing there.
bool ReachOf(const ComposeLayer& l, const RECT& part, LayerReach* reach) {
  if (!l.surf || l.surf->bpp != 32) return false;
  // A layered window made fully transparent leaves every pixel as it was.
  if (l.layered && l.alpha == 0) return false;
  const Surface& s = *l.surf;
  const int64_t surfTop = int64_t(l.rect.top) + l.surfAt.y, surfLeft = int64_t(l.rect.left) + l.surfAt.x;
  reach->top = ClampToInt(std::max<int64_t>({part.top, l.rect.top, surfTop}));
  reach->bottom = ClampToInt(std::min<int64_t>({part.bottom, l.rect.bottom, surfTop + s.height}));
  reach->left = ClampToInt(std::max<int64_t>({part.left, l.rect.left, surfLeft}));
  reach->right = ClampToInt(std::min<int64_t>({part.right, l.rect.right, surfLeft + s.width}));
  if (reach->top >= reach->bottom || reach->left >= reach->right) return false;
  if (l.rgn) {
    if (l.rgn->Empty()) return false;
    reach->regionRows.emplace(*l.rgn);
  }
  // A layered window at full constant alpha without a colour key is drawn
  // as its pixels, as an ordinary window is.
  reach->opaque = !l.layered || (!l.perPixel && !l.colorKey && l.alpha == 255);
  reach->keyRaw = l.colorKey ? s.FromColor(l.key) & kColorBits : 0;
  return true;
}

// The runs `l` shows on row y (sorted, apart), and in `until` the first row
// below y where they may change.
void RunsAt(const ComposeLayer& l, LayerReach& reach, int y, PixelRuns* runs, int* until) {
  runs->clear();
  if (y < reach.top) {
    *until = reach.top;
    return;
  }
  if (y >= reach.bottom) {
    *until = INT_MAX;
    return;
  }
  if (!reach.regionRows) {
    runs->push_back(PixelRun{reach.left, reach.right});
    *until = reach.bottom;
    return;
  }
  int regionUntil = INT_MAX;
  const std::vector<int>* xs = reach.regionRows->Row(y - l.rect.top, &regionUntil);
  *until = regionUntil == INT_MAX ? reach.bottom
                                  : ClampToInt(std::min<int64_t>(reach.bottom, int64_t(regionUntil) + l.rect.top));
  if (!xs) return;
  for (size_t i = 0; i + 1 < xs->size(); i += 2) {
    const int from = ClampToInt(std::max<int64_t>(reach.left, int64_t((*xs)[i]) + l.rect.left));
    const int to = ClampToInt(std::min<int64_t>(reach.right, int64_t((*xs)[i + 1]) + l.rect.left));
    if (from < to) runs->push_back(PixelRun{from, to});
  }
}

// Adds a step of `layer` for each part of `runs` that `covered` leaves open.
void AddOpenParts(const PixelRuns& runs, const PixelRuns& covered, int layer, std::vector<PlanStep>* plan) {
  size_t c = 0;
  for (const PixelRun& r : runs) {
    int x = r.from;
    while (c < covered.size() && covered[c].to <= x) ++c;
    for (size_t k = c; x < r.to; ++k) {
      if (k == covered.size() || covered[k].from >= r.to) {
        plan->push_back(PlanStep{layer, x, r.to});
        break;
      }
      if (covered[k].from > x) plan->push_back(PlanStep{layer, x, covered[k].from});
      x = std::max(x, covered[k].to);
    }
  }
}

// covered |= runs, both sorted and apart.
void Cover(PixelRuns* covered, const PixelRuns& runs, PixelRuns* scratch) {
  scratch->clear();
  size_t i = 0, j = 0;
  while (i < covered->size() || j < runs.size()) {
    const bool fromCovered = j == runs.size() || (i < covered->size() && (*covered)[i].from <= runs[j].from);
    const PixelRun next = fromCovered ? (*covered)[i++] : runs[j++];
    if (!scratch->empty() && next.from <= scratch->back().to)
      scratch->back().to = std::max(scratch->back().to, next.to);
    else
      scratch->push_back(next);
  }
  covered->swap(*scratch);
}

// ---- Pixels of one run ----

// One channel blended: `a` (0..255) is the source's share, or its alpha when
// its colour is premultiplied.
inline uint32_t BlendPixel(uint32_t dst, uint32_t src, unsigned a, bool premultiplied) {
  uint32_t out = 0;
  for (int sh = 0; sh < 24; sh += 8) {
    unsigned s = (src >> sh) & 0xFF, d = (dst >> sh) & 0xFF;
    unsigned v = premultiplied ? s + d * (255 - a) / 255 : (s * a + d * (255 - a)) / 255;
    out |= std::min(v, 255u) << sh;
  }
  return out;
}

// Per-pixel alpha (premultiplied), scaled by the constant alpha.
void BlendPerPixelRun(uint32_t* dst, const uint32_t* src, int n, const ComposeLayer& l, uint32_t keyRaw) {
  for (int i = 0; i < n; ++i) {
    uint32_t px = src[i];
    if (l.colorKey && (px & kColorBits) == keyRaw) continue;
    unsigned pa = px >> 24;
    if (l.alpha != 255) {
      // Constant alpha scales the premultiplied colour and its alpha.
      uint32_t scaled = 0;
      for (int sh = 0; sh < 24; sh += 8) scaled |= (((px >> sh) & 0xFF) * l.alpha / 255) << sh;
      px = scaled;
      pa = pa * l.alpha / 255;
    }
    const uint32_t colour = px & kColorBits;
    if (pa == 255)
      dst[i] = colour;
    else if (pa != 0 || colour != 0)  // else what lies below stays as it is
      dst[i] = BlendPixel(dst[i], colour, pa, true);
  }
}

// Constant alpha, with or without a colour key.
void BlendConstantRun(uint32_t* dst, const uint32_t* src, int n, const ComposeLayer& l, uint32_t keyRaw) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes, with BlendPixel's arithmetic:
  // s * a + d * (255 - a) stays within 255 * 255, whose quotient by 255
  // the multiply-and-shift gives exactly.
  if (l.alpha != 255) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colorBits = _mm_set1_epi32(static_cast<int>(kColorBits));
    const __m128i key = _mm_set1_epi32(static_cast<int>(keyRaw));
    const __m128i share = _mm_set1_epi16(static_cast<short>(l.alpha));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(255 - l.alpha));
    const __m128i div255 = _mm_set1_epi16(static_cast<short>(0x8081));
    auto mix = [&](__m128i s, __m128i d) {
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, share), _mm_mullo_epi16(d, rest));
      return _mm_srli_epi16(_mm_mulhi_epu16(t, div255), 7);
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i s = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), colorBits);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      const __m128i low = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i high = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      __m128i out = _mm_and_si128(_mm_packus_epi16(low, high), colorBits);
      if (l.colorKey) {
        const __m128i keyed = _mm_cmpeq_epi32(s, key);
        out = _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, out));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t colour = src[i] & kColorBits;
    if (l.colorKey && colour == keyRaw) continue;
    dst[i] = l.alpha == 255 ? colour : BlendPixel(dst[i], colour, l.alpha, false);
  }
}

// Takes the places of held layers (sorted, apart) out of a band's plan:
// the layers seen through above them are laid there with them, later.
void LeaveHeldPlaces(const PixelRuns& held, std::vector<PlanStep>* plan, std::vector<PlanStep>* scratch) {
  scratch->clear();
  for (const PlanStep& step : *plan) {
    int x = step.from;
    for (const PixelRun& h : held) {
      if (h.to <= x) continue;
      if (h.from >= step.to) break;
      if (h.from > x) scratch->push_back(PlanStep{step.layer, x, h.from});
      x = std::max(x, h.to);
      if (x >= step.to) break;
    }
    if (x < step.to) scratch->push_back(PlanStep{step.layer, x, step.to});
  }
  plan->swap(*scratch);
}

// Reused across compositions of the display thread (and of any thread that
// composes: each has its own).
struct PartScratch {
  std::vector<LayerReach> reach;
  std::vector<int> present;  // indexes of the layers that reach the part
  PixelRuns runs, covered, spare, held;
  std::vector<PlanStep> plan, heldSteps, planSpare;
};

}  // namespace

void ComposePart(Surface& screen, const std::vector<ComposeLayer>& layers, const RECT& dirty, uint32_t desktop,
                 std::vector<RECT>* waiting) {
  thread_local PartScratch scratch;
  PartScratch& k = scratch;
  k.reach.assign(layers.size(), LayerReach{});
  k.present.clear();
  for (size_t i = 0; i < layers.size(); ++i)
    if (ReachOf(layers[i], dirty, &k.reach[i])) k.present.push_back(static_cast<int>(i));

  for (int y = dirty.top; y < dirty.bottom;) {
    // The plan of the band from y down, made from the top layer.
    const int bandTop = y;
    int bandEnd = dirty.bottom;
    k.plan.clear();
    k.covered.clear();
    k.heldSteps.clear();
    bool allCovered = false;
    for (auto it = k.present.rbegin(); it != k.present.rend() && !allCovered; ++it) {
      // Once the layers above cover the whole width, and they stay as they
      // are down to bandEnd, nothing below shows in the band.
      const int i = *it;
      int until = INT_MAX;
      RunsAt(layers[i], k.reach[i], y, &k.runs, &until);
      bandEnd = std::min(bandEnd, until);
      if (k.runs.empty()) continue;
      AddOpenParts(k.runs, k.covered, i, layers[i].held ? &k.heldSteps : &k.plan);
      if (k.reach[i].opaque || layers[i].held) {
        Cover(&k.covered, k.runs, &k.spare);
        allCovered = k.covered.size() == 1 && k.covered[0].from <= dirty.left && k.covered[0].to >= dirty.right;
      }
    }
    if (!allCovered) {
      k.runs.assign(1, PixelRun{dirty.left, dirty.right});
      AddOpenParts(k.runs, k.covered, kDesktopStep, &k.plan);
    }
    if (!k.heldSteps.empty()) {
      k.held.clear();
      for (const PlanStep& step : k.heldSteps) k.held.push_back(PixelRun{step.from, step.to});
      std::sort(k.held.begin(), k.held.end(), [](const PixelRun& a, const PixelRun& b) { return a.from < b.from; });
      LeaveHeldPlaces(k.held, &k.plan, &k.planSpare);
      if (waiting)
        for (const PixelRun& h : k.held) waiting->push_back(RECT{h.from, bandTop, h.to, bandEnd});
    }

    // The plan on each row of the band, bottom up.
    for (; y < bandEnd; ++y) {
      uint32_t* row = screen.Row32(y);
      for (auto step = k.plan.rbegin(); step != k.plan.rend(); ++step) {
        uint32_t* dst = row + step->from;
        const int n = step->to - step->from;
        if (step->layer == kDesktopStep) {
          platform::Fill32(dst, n, desktop);
          continue;
        }
        const ComposeLayer& l = layers[step->layer];
        const LayerReach& reach = k.reach[step->layer];
        const uint32_t* src = l.surf->Row32(y - l.rect.top - l.surfAt.y) + (step->from - l.rect.left - l.surfAt.x);
        if (reach.opaque)
          platform::CopyColor32(dst, src, n);
        else if (l.perPixel)
          BlendPerPixelRun(dst, src, n, l, reach.keyRaw);
        else
          BlendConstantRun(dst, src, n, l, reach.keyRaw);
      }
    }
  }
}

}  // namespace platform::user
