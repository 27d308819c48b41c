// Building blocks shared by the icon, cursor and image loaders.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"

namespace platform {

// Standard sizes of the pinned system (SM_CXICON, SM_CXSMICON, SM_CXCURSOR).
constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;
constexpr int kCursorSize = 32;

// An icon or cursor image in the resource form (a DIB whose height counts
// the XOR and AND bitmaps, without the cursor's hot-spot words). cx, cy of
// 0 keep the image's size. Null when the data are malformed.
std::shared_ptr<IconData> IconFromDib(const BYTE* data, size_t size, bool icon, int cx, int cy, UINT flags);

// Nearest-pixel resampling; keeps the format (1 bpp stays 1 bpp).
std::shared_ptr<Surface> Resample(const Surface& s, int w, int h);
// A 32-bit top-down copy (alpha kept for 32-bit sources, else 0).
std::shared_ptr<Surface> To32(const Surface& s);
// A deep copy of a surface with its own storage.
std::shared_ptr<Surface> CloneSurface(const Surface& s);
// Registers a bitmap object over a surface.
HBITMAP BitmapFromSurface(std::shared_ptr<Surface> s, bool dib);
// An icon's data resized (a copy).
std::shared_ptr<IconData> ResizeIcon(const IconData& d, int w, int h);

// One candidate of an icon or cursor directory.
struct DirEntry {
  int width = 0, height = 0, bpp = 0;
  int id = 0;  // resource id, or the entry's index in a file
};
// The index of the best entry for the size and flags, or -1.
int BestEntry(const std::vector<DirEntry>& entries, bool icon, int cx, int cy, UINT flags);

// Images the layer draws itself (LoadIcon / LoadCursor / LoadBitmap with no
// module). Null for an unknown id.
HICON SystemIcon(WORD id, int size);
HCURSOR SystemCursor(WORD id);
HBITMAP SystemBitmap(WORD id);

}  // namespace platform
