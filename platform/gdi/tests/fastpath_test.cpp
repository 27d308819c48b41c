// The row-wise fast paths must draw exactly what the general per-pixel paths
// draw: each case runs once with the fast paths and once without, on the
// same random pixels and clip, and the two results are compared bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/bitmap_blend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixelops.h"
#include "platform/gdi/userdraw.h"

namespace {

// A 32-bit top-down DIB section in a memory DC, filled with random pixels.
struct RandomDib {
  RandomDib(int w, int h, uint32_t seed, bool premultiplied = false) : w(w), h(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
    std::mt19937 rng(seed);
    for (int i = 0; i < w * h; ++i) {
      uint32_t v = rng();
      if (premultiplied) {
        // Runs of clear and opaque pixels as images with alpha have, and
        // some pixels whose colour exceeds their alpha (saturation).
        uint32_t kind = (uint32_t)(i / 7) % 4, a = v >> 24;
        if (kind == 0) v = 0;
        if (kind == 1) v |= 0xFF000000u;
        if (kind == 2) {
          uint32_t r = ((v >> 16) & 0xFF) * a / 255, g = ((v >> 8) & 0xFF) * a / 255,
                   b = (v & 0xFF) * a / 255;
          v = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
      bits[i] = v;
    }
  }
  ~RandomDib() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits, bits + (size_t)w * h); }
  int w, h;
  uint32_t* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
};

// Clips applied to the destination before the operation.
struct Clip {
  const char* name;
  std::function<void(HDC)> apply;
};

const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = {
      {"none", [](HDC) {}},
      {"rect", [](HDC dc) { IntersectClipRect(dc, 3, 5, 58, 41); }},
      {"holes",
       [](HDC dc) {
         ExcludeClipRect(dc, 10, 8, 21, 30);
         ExcludeClipRect(dc, 30, 0, 33, 70);
         ExcludeClipRect(dc, 40, 20, 49, 23);
       }},
      {"empty", [](HDC dc) { IntersectClipRect(dc, 5, 5, 5, 9); }},
      {"mirrored",
       [](HDC dc) {
         SetLayout(dc, LAYOUT_RTL);
         ExcludeClipRect(dc, 12, 12, 17, 50);
       }},
  };
  return clips;
}

using Op = std::function<void(HDC dst, HDC src)>;

// Runs op on a fresh random destination with the fast paths on or off.
std::vector<uint32_t> Render(const Clip& clip, const Op& op, bool fast, uint32_t seed) {
  RandomDib dst(67, 53, seed);
  RandomDib src(41, 29, seed + 1, true);
  clip.apply(dst.dc);
  platform::SetFastPathsEnabled(fast);
  op(dst.dc, src.dc);
  platform::SetFastPathsEnabled(true);
  return dst.Pixels();
}

// For the length of a scope, the kernels take the processor's 256-bit
// vectors (where it has them) or not, as a processor without them runs.
struct WideVectors {
  explicit WideVectors(bool on) { platform::SetWideVectorsEnabled(on); }
  ~WideVectors() { platform::SetWideVectorsEnabled(true); }
  WideVectors(const WideVectors&) = delete;
  WideVectors& operator=(const WideVectors&) = delete;
};

void ExpectSameBothWays(const char* what, const Op& op) {
  for (const Clip& clip : Clips())
    for (uint32_t seed : {1u, 77u}) {
      const std::vector<uint32_t> general = Render(clip, op, false, seed);
      for (bool wide : {true, false}) {
        WideVectors vectors(wide);
        std::vector<uint32_t> fast = Render(clip, op, true, seed);
        size_t diff = 0;
        while (diff < fast.size() && fast[diff] == general[diff]) ++diff;
        EXPECT_EQ(diff, fast.size()) << what << ", clip " << clip.name << ", seed " << seed
                                     << (wide ? "" : ", narrow vectors") << ": first difference at ("
                                     << diff % 67 << ", " << diff / 67 << ")";
      }
    }
}

struct StretchCase {
  int x, y, w, h, xs, ys, ws, hs;
};

// Same size, enlarged, shrunk, flipped, odd sizes, and source rectangles
// that reach outside the source bitmap.
const StretchCase kStretches[] = {
    {3, 2, 41, 29, 0, 0, 41, 29},     {-5, 7, 40, 20, 1, 2, 40, 20},    {0, 0, 67, 53, 0, 0, 41, 29},
    {5, 3, 55, 47, 3, 1, 17, 13},     {1, 1, 19, 11, 0, 0, 41, 29},     {2, 9, 23, 7, 4, 3, 33, 25},
    {60, 50, -45, -33, 0, 0, 41, 29}, {4, 4, 30, 30, 40, 28, -37, -25}, {6, 2, 50, 40, -10, -6, 60, 45},
    {0, 0, 13, 50, 2, 2, 39, 3},      {7, 5, 37, 21, 30, 20, 30, 20},
};

}  // namespace

TEST(FastPaths, Fill32MatchesAPlainLoopAtEveryAlignment) {
  // Up to rows wide enough for the widest stores, at every start within them.
  std::vector<uint32_t> a(160 + 8), b(a.size());
  for (bool wide : {true, false}) {
    WideVectors vectors(wide);
    for (int off = 0; off < 8; ++off)
      for (int n = 0; n <= 160; ++n) {
        std::fill(a.begin(), a.end(), 0x11111111u);
        b = a;
        platform::Fill32(a.data() + off, n, 0xA0B0C0D0u);
        for (int i = 0; i < n; ++i) b[(size_t)(off + i)] = 0xA0B0C0D0u;
        ASSERT_EQ(a, b) << "offset " << off << ", count " << n << (wide ? "" : ", narrow vectors");
      }
  }
}

// The column sums of a halftone shrink: up to rows wide enough for the
// widest vectors, at every start, and as many rows of 255 as sixteen bits
// hold.
TEST(FastPaths, AddBytesTo16MatchesAPlainLoopAtEveryAlignment) {
  std::mt19937 rng(11);
  std::vector<uint8_t> bytes(96 + 32);
  for (uint8_t& v : bytes) v = static_cast<uint8_t>(rng());
  std::vector<uint16_t> a(bytes.size()), b(a.size());
  for (bool wide : {true, false}) {
    WideVectors vectors(wide);
    for (int off = 0; off < 32; off += 3)
      for (int n = 0; n <= 96; ++n) {
        for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint16_t>(i * 7);
        b = a;
        platform::AddBytesTo16(a.data() + off, bytes.data() + (31 - off), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          uint16_t& sum = b[(size_t)(off + i)];
          sum = static_cast<uint16_t>(sum + bytes[(size_t)(31 - off + i)]);
        }
        ASSERT_EQ(a, b) << "offset " << off << ", count " << n << (wide ? "" : ", narrow vectors");
      }
    std::vector<uint16_t> sums(70, 0);
    const std::vector<uint8_t> white(sums.size(), 255);
    for (int row = 0; row < platform::kByteRowsIn16; ++row)
      platform::AddBytesTo16(sums.data(), white.data(), sums.size());
    EXPECT_EQ(sums, std::vector<uint16_t>(sums.size(), 65535)) << (wide ? "" : "narrow vectors");
  }
}

TEST(FastPaths, CopyColorMatchesAPlainLoopAtEveryAlignment) {
  std::mt19937 rng(7);
  std::vector<uint32_t> from(48 + 8);
  for (uint32_t& v : from) v = rng();
  std::vector<uint32_t> a(from.size()), b(a.size());
  for (int off = 0; off < 8; ++off)
    for (int n = 0; n <= 48; ++n) {
      std::fill(a.begin(), a.end(), 0x11111111u);
      b = a;
      platform::CopyColor32(a.data() + off, from.data() + (7 - off), n);
      for (int i = 0; i < n; ++i) b[(size_t)(off + i)] = from[(size_t)(7 - off + i)] & 0xFFFFFF;
      ASSERT_EQ(a, b) << "offset " << off << ", count " << n;
    }
}

TEST(FastPaths, FillRectIsItsRowsInEitherRowOrder) {
  // Narrow rectangles (a frame's edges), middling and wide ones, at a start
  // off the widest stores' alignment; the pixels around them stay as they
  // were.
  constexpr int kWidths[] = {0, 1, 2, 4, 5, 17, 63, 64, 70, 130};
  constexpr int kHeight = 6, kPitch = 140;
  for (int width : kWidths)
    for (bool wide : {true, false})
      for (ptrdiff_t step : {(ptrdiff_t)kPitch, -(ptrdiff_t)kPitch}) {
        WideVectors vectors(wide);
        std::vector<uint32_t> got(kPitch * kHeight, 0x11111111u), want = got;
        const size_t first = step > 0 ? 3 : (size_t)kPitch * (kHeight - 1) + 3;
        platform::FillRect32(got.data() + first, step, width, kHeight, 0xA0B0C0D0u);
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < width; ++x) want[first + y * step + x] = 0xA0B0C0D0u;
        EXPECT_EQ(got, want) << "width " << width << ", row step " << step
                             << (wide ? "" : ", narrow vectors");
      }
}

TEST(FastPaths, CoverageRowMatchesThePerPixelRuleAtEveryLength) {
  // Coverage in runs as glyph rows have them: blank, full and partial,
  // across the blocks the kernel takes at once; the pixels on both sides of
  // the row stay as they were.
  const uint32_t colour = 0x5A20E0F0u;  // the alpha byte is ignored
  for (bool wide : {true, false}) {
    WideVectors vectors(wide);
    std::mt19937 rng(7);
    for (int n = 0; n <= 40; ++n)
      for (int pattern = 0; pattern < 4; ++pattern) {
        std::vector<uint8_t> cov((size_t)n);
        for (int i = 0; i < n; ++i) {
          const uint32_t v = rng();
          const int kind = pattern == 3 ? (int)(v % 3) : pattern;  // mixed, or all of one kind
          cov[(size_t)i] = kind == 0 ? 0 : kind == 1 ? 255 : (uint8_t)(1 + v % 254);
        }
        std::vector<uint32_t> got((size_t)n + 2), want;
        for (auto& px : got) px = rng();
        want = got;
        platform::CoverageRow32(got.data() + 1, cov.data(), n, colour);
        for (int i = 0; i < n; ++i) {
          const int a = cov[(size_t)i];
          uint32_t& d = want[(size_t)i + 1];
          if (!a) continue;
          int r = (d >> 16) & 0xFF, g = (d >> 8) & 0xFF, b = d & 0xFF;
          r += ((int)((colour >> 16) & 0xFF) - r) * a / 255;
          g += ((int)((colour >> 8) & 0xFF) - g) * a / 255;
          b += ((int)(colour & 0xFF) - b) * a / 255;
          d = ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
        }
        ASSERT_EQ(got, want) << "count " << n << ", pattern " << pattern << (wide ? "" : ", narrow vectors");
      }
  }
}

TEST(FastPaths, MixBytesMatchesTheByteRuleAtEveryLengthAndWeight) {
  // Lengths across the blocks the kernel takes at once, the weights at both
  // ends and between, and the result written over either input; the bytes
  // after the run stay as they were.
  std::mt19937 rng(11);
  for (bool wide : {true, false}) {
    WideVectors vectors(wide);
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 70u, 131u})
      for (uint32_t w : {0u, 1u, 42u, 128u, 254u, 255u})
        for (int into = 0; into < 3; ++into) {
          std::vector<uint8_t> a(n + 1), b(n + 1), out(n + 1);
          for (auto* v : {&a, &b, &out})
            for (auto& x : *v) x = (uint8_t)rng();
          std::vector<uint8_t> want = into == 0 ? out : into == 1 ? a : b;
          for (size_t i = 0; i < n; ++i) want[i] = (uint8_t)((b[i] * w + a[i] * (255 - w)) >> 8);
          uint8_t* d = into == 0 ? out.data() : into == 1 ? a.data() : b.data();
          platform::MixBytes(d, a.data(), b.data(), n, w);
          const std::vector<uint8_t>& got = into == 0 ? out : into == 1 ? a : b;
          ASSERT_EQ(got, want) << "count " << n << ", weight " << w << ", into " << into
                               << (wide ? "" : ", narrow vectors");
        }
  }
}

TEST(FastPaths, CoverageRectIsItsRowsInEitherRowOrder) {
  // A glyph's box blended at once: rows of pixels going down in memory
  // (top-down bitmaps) or up (bottom-up ones), the coverage rows wider than
  // the part drawn.
  // Widths below, at and past whole eights of pixels: a row's last pixels
  // are done apart from its whole eights, in more than one way.
  constexpr int kWidths[] = {1, 5, 7, 8, 9, 13, 15, 16, 17, 23, 24, 31};
  constexpr int kHeight = 5, kCovStride = 40, kPitch = 44;
  std::mt19937 rng(11);
  std::vector<uint8_t> cov(kCovStride * kHeight);
  for (auto& a : cov) a = (uint8_t)(rng() % 3 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng());
  // Rows whose end is all covered, or not at all, beside the mixed ones.
  for (int x = 16; x < 40; ++x) cov[x] = 255, cov[kCovStride + x] = 0;
  for (int width : kWidths)
    for (bool wide : {true, false})
      for (ptrdiff_t step : {(ptrdiff_t)kPitch, -(ptrdiff_t)kPitch}) {
        WideVectors vectors(wide);
        std::vector<uint32_t> got(kPitch * kHeight), want;
        for (auto& px : got) px = rng();
        want = got;
        const size_t first = step > 0 ? 1 : (size_t)kPitch * (kHeight - 1) + 1;
        platform::CoverageRect32(got.data() + first, step, cov.data() + 2, kCovStride, width, kHeight,
                                 0x00336699u);
        for (int y = 0; y < kHeight; ++y)
          platform::CoverageRow32(want.data() + first + y * step, cov.data() + 2 + y * kCovStride, width,
                                  0x00336699u);
        EXPECT_EQ(got, want) << "width " << width << ", row step " << step << (wide ? "" : ", narrow vectors");
      }
}

TEST(FastPaths, BlendRectIsItsRowsInEitherRowOrder) {
  // An image's rows blended at once into a bitmap's, each running down or
  // up in memory, widths with and without pixels past the last eight.
  constexpr int kHeight = 4, kPitch = 24, kSourcePitch = 21;
  std::mt19937 rng(5);
  std::vector<uint32_t> source(kSourcePitch * kHeight);
  for (auto& px : source) {
    const uint32_t a = rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() & 0xFF;
    px = a ? (a << 24) | (rng() & 0xFFFFFF & (a * 0x010101u)) : 0;
  }
  for (bool wide : {true, false})
    for (int width : {3, 8, 16, 19})
      for (ptrdiff_t step : {(ptrdiff_t)kPitch, -(ptrdiff_t)kPitch})
        for (ptrdiff_t sourceStep : {(ptrdiff_t)kSourcePitch, -(ptrdiff_t)kSourcePitch})
          for (uint32_t sca : {255u, 128u})
            for (bool perPixel : {true, false}) {
              WideVectors vectors(wide);
              std::vector<uint32_t> got(kPitch * kHeight), want;
              for (auto& px : got) px = rng();
              want = got;
              const size_t first = step > 0 ? 2 : (size_t)kPitch * (kHeight - 1) + 2;
              const size_t sourceFirst = sourceStep > 0 ? 1 : (size_t)kSourcePitch * (kHeight - 1) + 1;
              platform::BlendRect32(got.data() + first, step, source.data() + sourceFirst, sourceStep, width, kHeight,
                                    sca, perPixel);
              for (int y = 0; y < kHeight; ++y)
                platform::BlendRow32(want.data() + first + y * step, source.data() + sourceFirst + y * sourceStep,
                                     width, sca, perPixel);
              ASSERT_EQ(got, want) << "width " << width << ", row steps " << step << " and " << sourceStep
                                   << ", constant " << sca << (perPixel ? ", per pixel" : "")
                                   << (wide ? "" : ", narrow vectors");
            }
}

TEST(FastPaths, FillsAndCopies) {
  ExpectSameBothWays("FillRect", [](HDC dst, HDC) {
    HBRUSH b = CreateSolidBrush(RGB(10, 36, 106));
    for (RECT r : {RECT{0, 0, 67, 53}, RECT{1, 3, 2, 40}, RECT{5, 7, 62, 9}, RECT{-3, -3, 20, 70}})
      FillRect(dst, &r, b);
    DeleteObject(b);
  });
  for (const StretchCase& c : kStretches)
    if (c.ws == c.w && c.hs == c.h)
      ExpectSameBothWays(
          "BitBlt", [c](HDC dst, HDC src) { BitBlt(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, SRCCOPY); });
}

TEST(FastPaths, StretchBltNearestAndHalftone) {
  for (int mode : {COLORONCOLOR, HALFTONE})
    for (DWORD rop : {SRCCOPY, SRCINVERT, SRCAND, NOTSRCCOPY, MERGEPAINT})
      for (const StretchCase& c : kStretches) {
        std::string what = "StretchBlt mode " + std::to_string(mode) + " rop " + std::to_string(rop >> 16) +
                           " to " + std::to_string(c.w) + "x" + std::to_string(c.h) + " from " +
                           std::to_string(c.ws) + "x" + std::to_string(c.hs);
        ExpectSameBothWays(what.c_str(), [&](HDC dst, HDC src) {
          SetStretchBltMode(dst, mode);
          StretchBlt(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, rop);
        });
      }
}

const StretchCase kBlends[] = {
    {3, 2, 41, 29, 0, 0, 41, 29}, {-5, 7, 40, 20, 1, 2, 40, 20}, {0, 0, 67, 53, 0, 0, 41, 29},
    {5, 3, 55, 47, 3, 1, 17, 13}, {1, 1, 19, 11, 0, 0, 41, 29},  {9, 9, 3, 1, 5, 5, 1, 1},
    {2, 3, 45, 20, 0, 0, 41, 29},  // a little wider: eight columns from eight source pixels or fewer
    {2, 3, 37, 31, 0, 0, 41, 29},  // a little narrower: some eight from more
};

TEST(FastPaths, AlphaBlendUnscaledAndScaled) {
  for (BYTE sca : {255, 128, 0})
    for (BYTE format : {0, AC_SRC_ALPHA})
      for (const StretchCase& c : kBlends) {
        std::string what = "AlphaBlend constant " + std::to_string(sca) + " format " +
                           std::to_string(format) + " to " + std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectSameBothWays(what.c_str(), [&](HDC dst, HDC src) {
          BLENDFUNCTION bf{AC_SRC_OVER, 0, sca, format};
          EXPECT_TRUE(AlphaBlend(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, bf));
        });
      }
}

// Blending straight from the bitmap draws what blending from the DC that
// holds it draws, through every clip.
TEST(FastPaths, AlphaBlendFromTheBitmapAsFromItsDc) {
  for (const Clip& clip : Clips())
    for (BYTE sca : {255, 128})
      for (BYTE format : {0, AC_SRC_ALPHA})
        for (const StretchCase& c : kBlends) {
          const BLENDFUNCTION bf{AC_SRC_OVER, 0, sca, format};
          const std::vector<uint32_t> fromDc = Render(
              clip, [&](HDC dst, HDC src) { AlphaBlend(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, bf); },
              true, 5);
          const std::vector<uint32_t> fromBitmap = Render(
              clip,
              [&](HDC dst, HDC src) {
                HBITMAP bmp = static_cast<HBITMAP>(GetCurrentObject(src, OBJ_BITMAP));
                EXPECT_TRUE(platform::AlphaBlendBitmap(dst, c.x, c.y, c.w, c.h, bmp, c.xs, c.ys, c.ws, c.hs, bf));
              },
              true, 5);
          EXPECT_TRUE(fromDc == fromBitmap) << "clip " << clip.name << ", constant " << (int)sca << ", format "
                                            << (int)format << ", to " << c.w << "x" << c.h;
        }
}

TEST(FastPaths, AlphaBlendFromABitmapRefusesWhatItCannotRead) {
  RandomDib dst(8, 8, 3), src(4, 4, 4, true);
  const std::vector<uint32_t> before = dst.Pixels();
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const struct {
    const char* what;
    HBITMAP bmp;
    int xs, ys, ws, hs;
  } cases[] = {
      {"no handle", nullptr, 0, 0, 4, 4},
      {"a brush", reinterpret_cast<HBITMAP>(brush), 0, 0, 4, 4},
      {"wider than the bitmap", src.bmp, 1, 0, 4, 4},
      {"above the bitmap", src.bmp, 0, -1, 4, 4},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::AlphaBlendBitmap(dst.dc, 0, 0, 4, 4, c.bmp, c.xs, c.ys, c.ws, c.hs, bf)) << c.what;
    EXPECT_TRUE(dst.Pixels() == before) << c.what;
  }
  DeleteObject(brush);
}

TEST(FastPaths, TransparentBltSkipsTheKeyColour) {
  for (const StretchCase& c : kStretches) {
    if (c.w <= 0 || c.h <= 0 || c.ws <= 0 || c.hs <= 0) continue;
    for (int keyAt : {0, 3}) {
      std::string what = "TransparentBlt to " + std::to_string(c.w) + "x" + std::to_string(c.h) + " from " +
                         std::to_string(c.ws) + "x" + std::to_string(c.hs);
      ExpectSameBothWays(what.c_str(), [&](HDC dst, HDC src) {
        // Black fills the source's clear runs; the other key is one pixel's colour.
        COLORREF key = keyAt ? GetPixel(src, keyAt, keyAt) : RGB(0, 0, 0);
        TransparentBlt(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, key);
      });
    }
  }
}

TEST(FastPaths, AntialiasedText) {
  const char16_t text[] = u"婚纱摄影 Customer 2024-05-01 会员卡 gjpqy";
  const int n = (int)std::char_traits<char16_t>::length(text);
  for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 30, 120)})
    for (int height : {12, 17})
      ExpectSameBothWays("TextOutW", [&](HDC dst, HDC) {
        HFONT f =
            CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"\u5B8B\u4F53");
        HGDIOBJ old = SelectObject(dst, f);
        SetBkMode(dst, TRANSPARENT);
        SetTextColor(dst, color);
        for (int y : {-6, 4, 20, 45}) TextOutW(dst, 3 - y / 2, y, text, n);
        SelectObject(dst, old);
        DeleteObject(f);
      });
}

TEST(FastPaths, NarrowTextDrawsAsWideText) {
  // ASCII bytes skip the code-page conversion; mixed text must still come
  // out as the same characters.
  const char narrow[] = "婚纱摄影 Customer 2024-05-01 会员卡\x80";
  const char16_t wide[] = u"婚纱摄影 Customer 2024-05-01 会员卡\u20AC";
  RandomDib a(200, 20, 5), b(200, 20, 5);
  for (RandomDib* d : {&a, &b}) {
    HFONT f = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"\u5B8B\u4F53");
    HGDIOBJ old = SelectObject(d->dc, f);
    SetBkMode(d->dc, TRANSPARENT);
    if (d == &a)
      TextOutA(d->dc, 2, 3, narrow, (int)strlen(narrow));
    else
      TextOutW(d->dc, 2, 3, wide, (int)std::char_traits<char16_t>::length(wide));
    SelectObject(d->dc, old);
    DeleteObject(f);
  }
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(FastPaths, StretchesOfOneWidthAfterAnotherEachTakeTheirOwnColumns) {
  // Back-to-back stretches to the same destination width whose column
  // mapping differs in one thing at a time (source offset, source width,
  // flip, the source bitmap's width): a column table made for one must not
  // serve the next.
  struct Step {
    const char* what;
    int srcWidth, x, w, xs, ws;
  };
  const Step steps[] = {
      {"the whole source", 41, 2, 30, 0, 41},
      {"the source moved", 41, 2, 30, 5, 41},  // reaches past the source's right edge
      {"the source narrower", 41, 2, 30, 5, 20},
      {"flipped", 41, 32, -30, 5, 20},
      {"a narrower bitmap", 13, 2, 30, 5, 20},  // the same rectangle, more of it outside
      {"the whole source again", 41, 2, 30, 0, 41},
  };
  for (int round = 0; round < 2; ++round)
    for (const Step& s : steps) {
      std::vector<uint32_t> out[2];
      for (bool fast : {true, false}) {
        RandomDib dst(67, 53, 3);
        RandomDib src(s.srcWidth, 29, 4, true);
        platform::SetFastPathsEnabled(fast);
        StretchBlt(dst.dc, s.x, 1, s.w, 40, src.dc, s.xs, 2, s.ws, 20, SRCCOPY);
        TransparentBlt(dst.dc, std::min(s.x, s.x + s.w), 43, std::abs(s.w), 9, src.dc, s.xs, 0, s.ws, 9,
                       RGB(0, 0, 0));
        if (s.xs + s.ws <= s.srcWidth && s.w > 0) {
          BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
          AlphaBlend(dst.dc, s.x + 20, 5, s.w, 30, src.dc, s.xs, 3, s.ws, 11, bf);
        }
        platform::SetFastPathsEnabled(true);
        out[fast ? 0 : 1] = dst.Pixels();
      }
      EXPECT_EQ(out[0], out[1]) << s.what << ", round " << round;
    }
  // Wider than any kept table: made afresh for each stretch.
  for (int xs : {0, 3, 0}) {
    std::vector<uint32_t> out[2];
    for (bool fast : {true, false}) {
      RandomDib dst(2200, 3, 5);
      RandomDib src(41, 3, 6, true);
      platform::SetFastPathsEnabled(fast);
      StretchBlt(dst.dc, 7, 0, 2150, 3, src.dc, xs, 0, 40, 3, SRCCOPY);
      platform::SetFastPathsEnabled(true);
      out[fast ? 0 : 1] = dst.Pixels();
    }
    EXPECT_EQ(out[0], out[1]) << "2150 wide from column " << xs;
  }
}

namespace {

// Rewrites the source DIB so that most rows are one value each: clear,
// opaque, translucent (premultiplied), and every fourth row left mixed.
void MakeRowsOfOneValue(HDC src) {
  BITMAP bm = {};
  ASSERT_TRUE(GetObjectA(GetCurrentObject(src, OBJ_BITMAP), sizeof bm, &bm));
  ASSERT_NE(bm.bmBits, nullptr);
  auto* bits = static_cast<uint32_t*>(bm.bmBits);
  const uint32_t kRowValues[] = {0x00000000u, 0xFF3060C0u, 0x80402010u};
  for (int y = 0; y < bm.bmHeight; ++y) {
    if (y % 4 == 3) continue;
    for (int x = 0; x < bm.bmWidth; ++x) bits[(size_t)y * bm.bmWidth + x] = kRowValues[y % 4];
  }
}

}  // namespace

TEST(FastPaths, StretchedRowsOfOneValueAsFillsOrLeftAlone) {
  const StretchCase cases[] = {
      {3, 2, 41, 29, 0, 0, 41, 29}, {0, 0, 67, 53, 0, 0, 41, 29}, {5, 3, 55, 47, 3, 1, 17, 13},
      {1, 1, 19, 11, 0, 0, 41, 29}, {2, 3, 60, 6, 4, 0, 8, 29},   {60, 50, -45, -33, 0, 0, 41, 29},
      {9, 4, 50, 40, 40, 0, 1, 29},  // one source column: every row is one value
  };
  for (const StretchCase& c : cases) {
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h) + " from " +
                             std::to_string(c.ws) + "x" + std::to_string(c.hs);
    ExpectSameBothWays(("StretchBlt to " + size).c_str(), [&](HDC dst, HDC src) {
      MakeRowsOfOneValue(src);
      StretchBlt(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, SRCCOPY);
    });
    if (c.w < 0) continue;  // blends take no flipping
    for (BYTE sca : {255, 128})
      for (BYTE format : {0, AC_SRC_ALPHA}) {
        const std::string what = "AlphaBlend constant " + std::to_string(sca) + " format " +
                                 std::to_string(format) + " to " + size;
        ExpectSameBothWays(what.c_str(), [&](HDC dst, HDC src) {
          MakeRowsOfOneValue(src);
          BLENDFUNCTION bf{AC_SRC_OVER, 0, sca, format};
          EXPECT_TRUE(AlphaBlend(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, c.ws, c.hs, bf));
        });
      }
  }
}
