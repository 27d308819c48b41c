// The image list object behind an HIMAGELIST: its images live in a colour
// bitmap (a DIB section of the list's depth) and a monochrome mask, four
// images to a row, so the handles GetImageInfo hands out show the images
// exactly as stored. Lists are found through a process-wide handle table.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/comctl/imagelist.h"
#include "platform/gdi/surface.h"

namespace platform::imagelist {

// Images per row of the list's bitmaps.
constexpr int kColumns = 4;

// A pixel as stored in a 32-bit DIB: 0xAARRGGBB.
inline uint32_t Bgra(COLORREF c, uint32_t a = 0) {
  return (a << 24) | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ColorOf(uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }
inline uint32_t AlphaOf(uint32_t v) { return v >> 24; }

struct ImageList {
  std::recursive_mutex mu;
  HIMAGELIST handle = nullptr;
  UINT flags = 0;  // as given to ImageList_Create
  int cx = 0, cy = 0;
  int count = 0;
  int capacity = 0;
  int grow = 4;
  int bpp = 4;              // depth of the colour bitmap
  bool alpha = false;       // a 32-bit list: images may carry per-pixel alpha
  COLORREF bk = CLR_NONE;
  int overlays[MAX_OVERLAYIMAGE];
  HBITMAP image = nullptr, mask = nullptr;
  std::shared_ptr<Surface> img, msk;

  ImageList();
  ~ImageList();

  bool HasMask() const { return msk != nullptr; }
  POINT Cell(int i) const { return POINT{(i % kColumns) * cx, (i / kColumns) * cy}; }

  // Pixels of image i at (x, y) inside the image. Colours come back with
  // alpha 0 unless the list keeps alpha.
  uint32_t Get(int i, int x, int y) const;
  void Put(int i, int x, int y, uint32_t bgra);
  // True where the mask is white (the image shows what lies beneath).
  bool Clear(int i, int x, int y) const;
  void PutMask(int i, int x, int y, bool clear);
  // Whether image i has any non-zero alpha (and so draws alpha-blended).
  bool HasAlpha(int i) const;

  // Makes room for n images (keeping the images held); false when the
  // bitmaps cannot be made.
  bool Reserve(int n);
  // Blanks image i: black, opaque.
  void Blank(int i);
  // Copies image `from` of `src` (same size) into image `to` of this list.
  void CopyImage(const ImageList& src, int from, int to);
};

// Makes a list with its bitmaps; null for bad sizes.
std::shared_ptr<ImageList> NewList(int cx, int cy, UINT flags, int initial, int grow);
HIMAGELIST Register(std::shared_ptr<ImageList> list);
std::shared_ptr<ImageList> Find(HIMAGELIST himl);
bool Unregister(HIMAGELIST himl);

// A caller's bitmap read as 32-bit pixels (alpha kept from 32-bit sources).
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[(size_t)y * w + x]; }
};
bool ReadBitmap(HBITMAP hbm, Pixels& out);
bool ReadSurface(const Surface& s, Pixels& out);

// Stores cx x cy pixels from (sx, sy) of `image` into image i, with the mask
// from `mask` (white: clear) when given, else clear where a 32-bit image
// with alpha is fully transparent. Areas beyond the source are blank.
void StoreImage(ImageList& l, int i, const Pixels& image, int sx, int sy, const Pixels* mask);

}  // namespace platform::imagelist
