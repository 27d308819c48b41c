#include "platform/gdi/surface.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <cstring>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

int MaskShift(DWORD m) {
  int s = 0;
  if (!m) return 0;
  while (!(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}
int MaskBits(DWORD m) {
  int n = 0;
  for (; m; m &= m - 1) ++n;
  return n;
}
uint32_t Expand(uint32_t v, int bits) {
  if (bits >= 8) return v >> (bits - 8);
  if (bits == 0) return 0;
  // Scale up the way the platform does: replicate the high bits.
  uint32_t r = v << (8 - bits);
  return r | (r >> bits);
}

}  // namespace

uint32_t Surface::Get(int x, int y) const {
  const uint8_t* r = Row(y);
  switch (bpp) {
    case 32: {
      uint32_t v;
      memcpy(&v, r + x * 4, 4);
      return v;
    }
    case 24:
      return r[x * 3] | (r[x * 3 + 1] << 8) | (r[x * 3 + 2] << 16);
    case 16:
      return r[x * 2] | (r[x * 2 + 1] << 8);
    case 8:
      return r[x];
    case 4:
      return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    case 1:
      return (r[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return 0;
}

void Surface::Put(int x, int y, uint32_t v) {
  uint8_t* r = Row(y);
  switch (bpp) {
    case 32:
      memcpy(r + x * 4, &v, 4);
      break;
    case 24:
      r[x * 3] = (uint8_t)v;
      r[x * 3 + 1] = (uint8_t)(v >> 8);
      r[x * 3 + 2] = (uint8_t)(v >> 16);
      break;
    case 16:
      r[x * 2] = (uint8_t)v;
      r[x * 2 + 1] = (uint8_t)(v >> 8);
      break;
    case 8:
      r[x] = (uint8_t)v;
      break;
    case 4: {
      uint8_t& b = r[x >> 1];
      b = (x & 1) ? (uint8_t)((b & 0xF0) | (v & 0x0F)) : (uint8_t)((b & 0x0F) | ((v & 0x0F) << 4));
      break;
    }
    case 1: {
      uint8_t bit = (uint8_t)(0x80 >> (x & 7));
      if (v & 1)
        r[x >> 3] |= bit;
      else
        r[x >> 3] &= (uint8_t)~bit;
      break;
    }
  }
}

uint32_t Surface::FromColor(COLORREF c) const {
  uint32_t red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
  switch (bpp) {
    case 32:
      if (masks[0] && (masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF)) {
        uint32_t v = 0;
        const uint32_t ch[3] = {red, green, blue};
        for (int i = 0; i < 3; ++i) {
          int bits = MaskBits(masks[i]);
          v |= ((ch[i] >> (8 - (bits > 8 ? 8 : bits))) << MaskShift(masks[i])) & masks[i];
        }
        return v;
      }
      return (red << 16) | (green << 8) | blue;
    case 24:
      return (red << 16) | (green << 8) | blue;
    case 16:
      if (masks[1] == 0x07E0) return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
      return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
    default: {
      // Nearest entry of the colour table.
      if (palette.empty()) return 0;
      if (bpp == 1 && palette.size() >= 2) {
        // Mono surfaces map by brightness, as the platform does for pens and brushes.
        auto lum = [](const RGBQUAD& q) { return q.rgbRed * 30 + q.rgbGreen * 59 + q.rgbBlue * 11; };
        int l = (int)(red * 30 + green * 59 + blue * 11);
        int d0 = l - lum(palette[0]), d1 = l - lum(palette[1]);
        if (palette[0].rgbRed == red && palette[0].rgbGreen == green && palette[0].rgbBlue == blue) return 0;
        if (palette[1].rgbRed == red && palette[1].rgbGreen == green && palette[1].rgbBlue == blue) return 1;
        return (d0 * d0 <= d1 * d1) ? 0 : 1;
      }
      uint32_t best = 0;
      long bestD = -1;
      for (size_t i = 0; i < palette.size() && i < (1u << bpp); ++i) {
        long dr = (long)palette[i].rgbRed - red, dg = (long)palette[i].rgbGreen - green,
             db = (long)palette[i].rgbBlue - blue;
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
          bestD = d;
          best = (uint32_t)i;
          if (d == 0) break;
        }
      }
      return best;
    }
  }
}

COLORREF Surface::ToColor(uint32_t v) const {
  switch (bpp) {
    case 32:
      if (masks[0] && (masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF)) {
        uint32_t ch[3];
        for (int i = 0; i < 3; ++i) ch[i] = Expand((v & masks[i]) >> MaskShift(masks[i]), MaskBits(masks[i]));
        return RGB(ch[0], ch[1], ch[2]);
      }
      [[fallthrough]];
    case 24:
      return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    case 16:
      if (masks[1] == 0x07E0) return RGB(Expand((v >> 11) & 31, 5), Expand((v >> 5) & 63, 6), Expand(v & 31, 5));
      return RGB(Expand((v >> 10) & 31, 5), Expand((v >> 5) & 31, 5), Expand(v & 31, 5));
    default:
      if (v < palette.size()) return RGB(palette[v].rgbRed, palette[v].rgbGreen, palette[v].rgbBlue);
      return 0;
  }
}

namespace {
// The most one surface may take: far above a page printed at 1200 dots per
// inch, far below what a size read from damaged data could ask for.
constexpr uint64_t kSurfaceBytesMax = uint64_t(1) << 30;

// A surface of this size and more (a window near the size of the screen, a
// page at a printer's resolution) gets a mapping of its own, advised onto
// the system's large pages. Fresh memory from the heap is faulted in a
// small page at a time as the surface is first filled, which for a
// screen-sized window costs more than drawing it; a large page is faulted
// in at once. Where the system gives no large pages the advice is ignored
// and the mapping serves as the heap's would. Smaller surfaces stay on the
// heap, which serves them again from the memory of those given up before.
constexpr uint64_t kMappedBytesMin = uint64_t(3) << 20;
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
// The mapping is rounded up to whole large pages when that adds no more than
// this share of its size; otherwise its tail lies on small pages.
constexpr uint64_t kLargePageSlackDivisor = 8;

// SetLargeSurfacesOnHeap's setting, the calling thread's: the memory
// readied is in that thread's heap. A surface another thread takes from its
// own heap finds no memory readied there, and when freed leaves its
// megabytes at that heap's top, where the heap keeps them.
thread_local bool t_largeSurfacesOnHeap = false;

uintptr_t RoundUp(uintptr_t v, uintptr_t unit) { return (v + unit - 1) / unit * unit; }

// A zero-filled surface of `bytes` bytes over a mapping of its own, which
// goes with the surface; null when the mapping is refused.
std::shared_ptr<Surface> MappedSurface(uint64_t bytes) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t length = RoundUp(static_cast<uintptr_t>(bytes), page);
  const uintptr_t whole = RoundUp(static_cast<uintptr_t>(bytes), kLargePage);
  if (whole - bytes <= bytes / kLargePageSlackDivisor) length = whole;
  // Mapped a large page longer, to start the surface on a large page's
  // boundary; what lies before and after is given back.
  void* mapped =
      mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped), end = start + length + kLargePage;
  const uintptr_t aligned = RoundUp(start, kLargePage);
  if (aligned > start) munmap(mapped, aligned - start);
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  uint8_t* bits = reinterpret_cast<uint8_t*>(aligned);
  madvise(bits, length, MADV_HUGEPAGE);  // advice only: refused, the small pages serve
  std::shared_ptr<Surface> s(new Surface, [bits, length](Surface* gone) {
    munmap(bits, length);
    delete gone;
  });
  s->bits = bits;  // a fresh mapping reads as zeros
  s->external = bits;
  return s;
}
}  // namespace

std::shared_ptr<Surface> TryNewSurface(int width, int height, int bpp, int align) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (bpp <= 0 || align <= 0) return nullptr;
  // Sizes in 64 bits: a row's stride must fit the int it is kept in, and
  // the whole must fit the address space.
  int64_t bitsPerRow = int64_t(width) * bpp;
  int64_t alignBits = int64_t(align) * 8;
  int64_t stride = ((bitsPerRow + alignBits - 1) / alignBits) * align;
  if (stride > INT32_MAX) return nullptr;
  uint64_t bytes = uint64_t(stride) * uint64_t(height) + 4;
  if (bytes > kSurfaceBytesMax) return nullptr;
  std::shared_ptr<Surface> s =
      bytes >= kMappedBytesMin && !t_largeSurfacesOnHeap
          ? MappedSurface(bytes)
          : nullptr;
  if (!s) {
    s = std::make_shared<Surface>();
    try {
      // Zero-filled by the allocation: nothing touches the pages here.
      s->storage.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
      return nullptr;
    } catch (const std::length_error&) {
      return nullptr;
    }
    s->bits = s->storage.data();
  }
  s->width = width;
  s->height = height;
  s->bpp = bpp;
  s->stride = static_cast<int>(stride);
  if (bpp == 1) s->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return s;
}

void SetLargeSurfacesOnHeap(bool onHeap) { t_largeSurfacesOnHeap = onHeap; }

std::shared_ptr<Surface> NewSurface(int width, int height, int bpp, int align) {
  if (auto s = TryNewSurface(width, height, bpp, align)) return s;
  // Refused: an empty surface, on which every drawing is clipped away.
  auto s = std::make_shared<Surface>();
  s->bpp = bpp;
  s->storage.assign(4, 0);
  s->bits = s->storage.data();
  if (bpp == 1) s->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return s;
}

namespace {
struct Screen {
  std::mutex lock;
  std::shared_ptr<Surface> surface;
  std::atomic<int> colorDepth{32};
};
Screen& TheScreen() {
  static Screen* s = new Screen;
  return *s;
}
}  // namespace

std::shared_ptr<Surface> ScreenSurface() {
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.surface) s.surface = NewSurface(1280, 800, 32);
  return s.surface;
}

void SetScreenSize(int width, int height) {
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> g(s.lock);
  s.surface = NewSurface(width, height, 32);
}

void SetScreenColorDepth(int bitsPerPixel) { TheScreen().colorDepth = bitsPerPixel > 0 ? bitsPerPixel : 32; }

int ScreenColorDepth() { return TheScreen().colorDepth; }

}  // namespace platform
