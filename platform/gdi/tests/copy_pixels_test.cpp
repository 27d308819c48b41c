// Copying pixels between surfaces of any two formats, a row at a time,
// gives each pixel the colour it has in the source as the destination's
// format holds it, at any offsets, and leaves the pixels around untouched.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi/dib.h"
#include "platform/gdi/surface.h"

namespace platform {
namespace {

struct Format {
  int bpp;
  DWORD masks[3];
};

std::shared_ptr<Surface> Make(const Format& f, int w, int h, bool topDown, uint32_t seed) {
  auto s = NewSurface(w, h, f.bpp);
  s->topDown = topDown;
  for (int i = 0; i < 3; ++i) s->masks[i] = f.masks[i];
  if (f.bpp <= 8)
    for (int i = 0; i < (1 << f.bpp); ++i)
      s->palette.push_back(RGBQUAD{(BYTE)(i * 37 + seed), (BYTE)(i * 91), (BYTE)(255 - i * 13), 0});
  uint32_t x = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < s->stride; ++i) {
      x = x * 1103515245u + 12345u;
      s->Row(y)[i] = (uint8_t)(x >> 16);
    }
  }
  return s;
}

TEST(CopyPixels, EveryPairOfFormatsMatchesPixelByPixel) {
  const Format formats[] = {
      {1, {0, 0, 0}},           {4, {0, 0, 0}},       {8, {0, 0, 0}},
      {16, {0x7C00, 0x03E0, 0x1F}}, {16, {0xF800, 0x07E0, 0x1F}}, {24, {0, 0, 0}},
      {32, {0, 0, 0}},          {32, {0x3FF00000, 0xFFC00, 0x3FF}},
  };
  const int kW = 21, kH = 5;
  for (const Format& from : formats) {
    for (const Format& to : formats) {
      SCOPED_TRACE(testing::Message() << from.bpp << " bits to " << to.bpp << " bits, masks " << from.masks[1]
                                      << " and " << to.masks[1]);
      auto src = Make(from, kW, kH, true, 3);
      for (int sx : {0, 3}) {
        for (int dx : {0, 5}) {
          auto dst = Make(to, kW + 8, kH + 2, false, 7);
          auto expected = Make(to, kW + 8, kH + 2, false, 7);
          const int w = kW - sx, h = kH - 1;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const uint32_t v = src->Get(sx + x, 1 + y);
              // The palettes differ (their seeds do): only masks can match.
              const bool same = from.bpp == to.bpp && from.bpp >= 16 && from.masks[0] == to.masks[0] &&
                                from.masks[1] == to.masks[1];
              expected->Put(dx + x, 2 + y, same ? v : expected->FromColor(src->ToColor(v)));
            }
          CopyPixels(*src, sx, 1, *dst, dx, 2, w, h);
          for (int y = 0; y < kH + 2; ++y)
            for (int x = 0; x < kW + 8; ++x)
              ASSERT_EQ(dst->Get(x, y), expected->Get(x, y)) << "at " << x << "," << y << " offsets " << sx << ","
                                                               << dx;
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform
