// Pixel surfaces: the memory every DC draws on. A surface is a bitmap's bits
// (a device-dependent bitmap, a DIB section with the caller's layout, or the
// screen). Pixels are handled as raw values of the surface's format, so the
// raster operations work on the bits exactly as stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/gdi/gdidefs.h"

namespace platform {

// The memory of surface bits comes zero-filled from the allocation itself
// (calloc), and the bytes a vector adds with it are left as they came. A
// large surface's pages are then given by the system as they are first
// touched: a window or buffer drawn on in part costs only what it draws,
// and one never drawn on (a hidden window's) costs nothing, where a fill
// of zeros at the making would touch every page of it. Bytes added within
// capacity a vector already had keep what they held: a surface's storage
// is sized once, when it is made.
template <class T>
struct ZeroFilledAllocator {
  using value_type = T;
  ZeroFilledAllocator() = default;
  template <class U>
  ZeroFilledAllocator(const ZeroFilledAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(PTRDIFF_MAX) / sizeof(T)) throw std::bad_alloc();
    void* p = std::calloc(n ? n : 1, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
  // Value-initialisation is what calloc did already.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ZeroFilledAllocator<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const ZeroFilledAllocator<U>&) const noexcept { return false; }
};
using SurfaceBytes = std::vector<uint8_t, ZeroFilledAllocator<uint8_t>>;

struct Surface {
  int width = 0;
  int height = 0;
  int bpp = 32;        // 1, 4, 8, 16, 24 or 32
  int stride = 0;      // bytes per row in memory
  bool topDown = true; // false: the last row comes first in memory
  bool dib = false;    // a DIB section: monochrome ones use their colour table
  uint8_t* bits = nullptr;
  std::vector<RGBQUAD> palette;      // for 1, 4 and 8 bpp
  DWORD masks[3] = {0, 0, 0};        // 16 and 32 bpp channel masks
  SurfaceBytes storage;              // the bits when the surface owns them
  void* external = nullptr;          // bits owned elsewhere (a caller's section)

  uint8_t* Row(int y) const { return bits + (size_t)(topDown ? y : height - 1 - y) * stride; }
  uint32_t* Row32(int y) const { return reinterpret_cast<uint32_t*>(Row(y)); }
  // From a 32-bit pixel to the one below it: rows run up or down the bits.
  ptrdiff_t RowStep32() const { return (topDown ? 1 : -1) * static_cast<ptrdiff_t>(stride / 4); }
  bool Mono() const { return bpp == 1; }

  // Raw pixel value at (x, y); no bounds check.
  uint32_t Get(int x, int y) const;
  void Put(int x, int y, uint32_t raw);

  // Colour conversions between COLORREF and the raw value of this format.
  uint32_t FromColor(COLORREF c) const;
  COLORREF ToColor(uint32_t raw) const;
  uint32_t RawMask() const { return bpp == 32 ? 0xFFFFFFFFu : (1u << bpp) - 1; }
};

// A new zero-filled surface owning its bits. Rows are aligned to `align`
// bytes (2 for device bitmaps, 4 for DIBs).
std::shared_ptr<Surface> NewSurface(int width, int height, int bpp, int align = 4);
// The same, or null when the size cannot be had (too large for the address
// space, or memory refused); NewSurface then gives an empty 0 x 0 surface.
std::shared_ptr<Surface> TryNewSurface(int width, int height, int bpp, int align = 4);
// Whether large surfaces the calling thread makes come from its heap too.
// A large surface otherwise gets a mapping of its own, whose memory is
// fresh; a program that has just readied memory in a thread's heap (warmed
// before its main window is made) sets this on that thread while that
// memory lasts, so that the main window's backing and its drawing buffers
// are made on it. Other threads' large surfaces keep mappings of their own.
void SetLargeSurfacesOnHeap(bool onHeap);

// The screen surface behind CreateDC("DISPLAY"), 32 bpp. The window manager
// sizes it before creating windows; it defaults to 1280x800.
std::shared_ptr<Surface> ScreenSurface();
void SetScreenSize(int width, int height);
// The colour depth the screen reports (BITSPIXEL of a display or window DC):
// 32 unless set, for instance to 8 for a 256-colour display. The surface
// itself stays 32 bpp; only what callers are told changes. 0 restores 32.
void SetScreenColorDepth(int bitsPerPixel);
int ScreenColorDepth();

// The surface of a bitmap handle, or null.
std::shared_ptr<Surface> SurfaceOfBitmap(HBITMAP bmp);

// The owner of a DC made by the window manager over a surface (a window,
// client or paint DC). The DC calls Prepare before each call (the owner may
// then move the origin or set a new visible region), WillDraw after it when
// the call may change the surface's pixels (a call that only reads or sets
// the DC's state does not), and Drawn after the call with the touched
// bounds in surface coordinates.
class DcOwner {
 public:
  virtual ~DcOwner() = default;
  virtual void Prepare(HDC) {}
  virtual void WillDraw(HDC) {}
  virtual void Drawn(HDC, const RECT& /*surfaceBounds*/) {}
};

// A DC over a surface whose device point (0,0) sits at `origin` of the
// surface, with `width` x `height` device units (used by GetDeviceCaps and
// mirrored layouts). The owner stays the caller's; it must outlive the DC.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, int width, int height,
                    DcOwner* owner);
// Moves the device origin and size of a DC.
void SetDcOrigin(HDC dc, POINT origin, int width, int height);
// The owner's visible region in device coordinates: drawing is clipped to
// it, then to the application's clip region. A null region means the whole
// surface. The region is copied.
void SetDcVisibleRegion(HDC dc, HRGN deviceRgn);
POINT GetDcOrigin(HDC dc);

// Writes a bitmap (or the bitmap selected into a memory DC, or a DC's
// surface) to a PNG file; the path may be in Windows or Linux form, and a
// missing folder is created.
bool SaveSurfacePng(HGDIOBJ bitmapOrDc, const char* path);
bool SaveSurfacePng(const Surface& s, const char* path);
// Saves the screen surface as <name> (PNG) in the folder TAMS_SCREENSHOT_DIR
// names, for a person to look at; without that variable nothing is written.
// False only when a requested file could not be written.
bool SaveScreenForInspection(const char* name);
// Reads a PNG file into a new 32-bit top-down DIB section (alpha kept).
HBITMAP LoadPngBitmap(const char* path);

}  // namespace platform
