// Loading images: icon and cursor directories (in resources and in .ico and
// .cur files), bitmaps from resources and .bmp files, the shared-image cache,
// and CopyImage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/codepage.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/icon_internal.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/paths.h"
#include "platform/resources/resources.h"

namespace platform {

// Picks by a strict order: nearest size first, then the wider image, then colour depth. For a
// 32x32 target, entries of 48x48 and 16x16 are both 32 away, and the 48 one wins. A cx or cy that
// is not positive counts as the standard size. Callers must check for -1 before they index with
// the result.
int BestEntry(const std::vector<DirEntry>& entries, bool icon, int cx, int cy, UINT flags) {
  if (entries.empty()) return -1;
  int tw = cx > 0 ? cx : (icon ? kIconSize : kCursorSize), th = cy > 0 ? cy : (icon ? kIconSize : kCursorSize);
  // The depth preferred when sizes tie: the deepest that does not exceed this, else the shallowest
  // above it. With LR_MONOCHROME and entries of 4 and 8 bpp, neither fits in 1, so the 4 bpp one
  // is taken; without the flag, 8 loses to 32.
  int wantBpp = (flags & LR_MONOCHROME) ? 1 : 32;
  int best = -1;
  // Sizes come from files: the distance is taken wide enough for any of them.
  auto distance = [&](const DirEntry& d) {
    return std::llabs((long long)d.width - tw) + std::llabs((long long)d.height - th);
  };
  auto better = [&](const DirEntry& a, const DirEntry& b) {  // a better than b
    long long da = distance(a), db = distance(b);
    if (da != db) return da < db;
    if (a.width != b.width) return a.width > b.width;  // shrinking looks better than growing
    bool aok = a.bpp <= wantBpp, bok = b.bpp <= wantBpp;
    if (aok != bok) return aok;
    return aok ? a.bpp > b.bpp : a.bpp < b.bpp;
  };
  // A later entry replaces the current one only when it is strictly better, so of exact duplicates
  // the first in the directory is kept.
  for (size_t i = 0; i < entries.size(); ++i)
    if (best < 0 || better(entries[i], entries[(size_t)best])) best = (int)i;
  return best;
}

namespace {

// The largest colour table (256 RGBQUADs) and the bit-field masks.
constexpr size_t kMaxPaletteBytes = 256 * sizeof(RGBQUAD);
constexpr size_t kMaskBytes = 3 * sizeof(DWORD);
// No bitmap file or resource is read into more pixels than this.
constexpr long long kMaxBitmapPixels = 64LL << 20;

// Fields are put together byte by byte, low byte first, because directory and file data may lie at
// any alignment. The caller has to make sure that the bytes are there.
WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
// The casts come before the shifts: a top byte of 0x80 or more shifted by 24 as a plain int would
// not fit.
DWORD Dword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

// The depth of an icon entry. A nonzero bit count is taken as it is; otherwise the smallest depth
// that holds the colours is found, so 16 colours give 4. The colour count is a byte in the
// directory, where 256 does not fit, hence 0 is read as 8 bpp.
int BppOf(int bitCount, int colorCount) {
  if (bitCount) return bitCount;
  if (colorCount == 0) return 8;
  int b = 1;
  while ((1 << b) < colorCount) ++b;
  return b;
}

// A group directory in resource form (14-byte entries).
std::vector<DirEntry> ResourceDirectory(const BYTE* dir, size_t size, bool icon) {
  std::vector<DirEntry> out;
  if (!dir || size < 6) return out;
  WORD type = Word(dir + 2), count = Word(dir + 4);
  if (Word(dir) != 0 || type != (icon ? 1 : 2)) return out;
  // The loop stops at the declared count or at the last entry that fits whole, so a directory cut
  // short yields the entries it does have.
  for (WORD i = 0; i < count && 6 + (size_t)(i + 1) * 14 <= size; ++i) {
    const BYTE* e = dir + 6 + (size_t)i * 14;
    DirEntry d;
    if (icon) {
      // Width and height are single bytes here, and 256 is stored as 0.
      d.width = e[0] ? e[0] : 256;
      d.height = e[1] ? e[1] : 256;
      d.bpp = BppOf(Word(e + 6), e[2]);
    } else {
      d.width = Word(e);
      // A cursor entry's height counts the XOR and AND bitmaps together: 32x64 in the directory is
      // a 32x32 cursor. Without the halving, BestEntry would measure the wrong distance.
      d.height = Word(e + 2) / 2;
      d.bpp = Word(e + 6);
    }
    d.id = Word(e + 12);
    out.push_back(d);
  }
  return out;
}

// Reads the whole file in 64 KB pieces. An unopenable file, an empty one and one over the limit
// all come back as an empty vector, which LoadCore reports as ERROR_FILE_NOT_FOUND.
std::vector<BYTE> ReadFileBytes(const std::string& path) {
  std::vector<BYTE> out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  BYTE buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    out.insert(out.end(), buf, buf + n);
    if (out.size() > (64u << 20)) {  // no image file is this large
      out.clear();
      break;
    }
  }
  fclose(f);
  return out;
}

// The name is first mapped to a host path; when that mapping gives nothing, the name itself is
// used as UTF-8.
std::string HostFile(const std::u16string& name) {
  std::string p = HostPath(reinterpret_cast<LPCWSTR>(name.c_str()));
  return p.empty() ? Utf16ToUtf8(name) : p;
}

// An icon or cursor from an .ico / .cur file image.
HICON IconFromFile(const std::vector<BYTE>& f, bool icon, int cx, int cy, UINT flags) {
  if (f.size() < 6 || Word(f.data()) != 0) return nullptr;
  WORD type = Word(f.data() + 2), count = Word(f.data() + 4);
  if (type != 1 && type != 2) return nullptr;
  std::vector<DirEntry> entries;
  struct Where {
    size_t at, size;
    int hx, hy;
  };
  std::vector<Where> where;
  for (WORD i = 0; i < count && 6 + (size_t)(i + 1) * 16 <= f.size(); ++i) {
    const BYTE* e = f.data() + 6 + (size_t)i * 16;
    size_t size = Dword(e + 8), at = Dword(e + 12);
    // Subtracting from the file size, after the check on `at`, avoids the overflow that at + size
    // could have. At least 40 bytes are needed because the header fields up to offset 15 are read
    // just below and the image must hold a full info header.
    if (at >= f.size() || size > f.size() - at || size < 40) continue;
    DirEntry d;
    // The image's own header is more reliable than the directory.
    d.width = (int)(LONG)Dword(f.data() + at + 4);
    // The DIB's height covers both the XOR and AND bitmaps, so a 32-pixel image says 64.
    d.height = (int)(LONG)Dword(f.data() + at + 8) / 2;
    d.bpp = Word(f.data() + at + 14);
    // Skipped entries leave no gap: the id is the position in `where`, not the index in the file's
    // directory.
    d.id = (int)where.size();
    entries.push_back(d);
    where.push_back(Where{at, size, type == 2 ? Word(e + 4) : 0, type == 2 ? Word(e + 6) : 0});
  }
  int best = BestEntry(entries, icon, cx, cy, flags);
  if (best < 0) return nullptr;
  const Where& w = where[(size_t)entries[(size_t)best].id];
  auto d = IconFromDib(f.data() + w.at, w.size, icon, cx, cy, flags);
  if (!d) return nullptr;
  // IconFromDib may already have resized the image, while the hot spot is in the file image's
  // pixels, so it is scaled along. A hot spot of 8 in a 32-pixel image loaded at 64 becomes 8 * 64
  // / 32 = 16. The max keeps a zero size from dividing.
  if (!icon) d->hotSpot = POINT{w.hx * d->width / std::max(1, entries[(size_t)best].width),
                                w.hy * d->height / std::max(1, entries[(size_t)best].height)};
  return AddIcon(d);
}

// Replaces the colour-table entries LR_LOADMAP3DCOLORS and
// LR_LOADTRANSPARENT name.
void MapColors(Surface& s, UINT flags) {
  if (s.bpp > 8 || s.palette.empty()) return;
  if (flags & LR_LOADTRANSPARENT) {
    // The first pixel in memory: the bottom-left one of a bottom-up image.
    uint32_t first = s.Get(0, s.topDown ? 0 : s.height - 1);
    if (first < s.palette.size()) {
      COLORREF c = original::GetSysColor(COLOR_WINDOW);
      // RGBQUAD is laid out blue, green, red, while COLORREF has red in its low byte, hence the
      // order of the three.
      s.palette[first] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
  }
  if (flags & LR_LOADMAP3DCOLORS) {
    for (auto& q : s.palette) {
      int idx = -1;
      if (q.rgbRed == 128 && q.rgbGreen == 128 && q.rgbBlue == 128) idx = COLOR_3DSHADOW;
      else if (q.rgbRed == 192 && q.rgbGreen == 192 && q.rgbBlue == 192) idx = COLOR_3DFACE;
      else if (q.rgbRed == 223 && q.rgbGreen == 223 && q.rgbBlue == 223) idx = COLOR_3DLIGHT;
      if (idx >= 0) {
        COLORREF c = original::GetSysColor(idx);
        q = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
      }
    }
  }
}

// A bitmap from a packed DIB (header, colour table, bits) of `size` bytes;
// bitsAt is where the bits start (0: right after the table).
HBITMAP BitmapFromPackedDib(const BYTE* p, size_t size, size_t bitsAt, int cx, int cy, UINT flags) {
  // Checks go from the header outwards: header size, format, pixel count, table size, then the
  // bits. Each step relies on the one before, and SurfaceFromDib is reached only after all of them
  // pass. Colours are mapped and the size changed before the kind of bitmap is decided.
  if (!p || size < 12) return nullptr;
  DWORD hs = Dword(p);
  if (hs != 12 && (hs < 40 || hs > size)) return nullptr;
  // An aligned copy of the header and as much of its tables as there is.
  std::vector<BYTE> info(p, p + std::min(size, (size_t)hs + kMaxPaletteBytes + kMaskBytes));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  Surface fmt;
  // The copy's real length goes along, so that the format is worked out with the number of bytes
  // present known.
  if (!DibFormat(bmi, DIB_RGB_COLORS, fmt, info.size()) || fmt.width <= 0 || fmt.height <= 0) return nullptr;
  // The product is taken in 64 bits, so large sides cannot wrap it. 8192x8192 is exactly the limit
  // and still passes.
  if ((long long)fmt.width * fmt.height > kMaxBitmapPixels) return nullptr;
  size_t head = DibHeaderSize(bmi, DIB_RGB_COLORS);
  if (head > size) return nullptr;
  // An offset of 0, one inside the header or table, or one past the end is replaced by the place
  // right after the table.
  if (bitsAt == 0 || bitsAt < head || bitsAt >= size) bitsAt = head;
  // The 12-byte core header has no compression field; reading one there would pick up colour-table
  // bytes instead.
  DWORD comp = hs == 12 ? BI_RGB : bmi->bmiHeader.biCompression;
  size_t avail = size - bitsAt;
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    if (avail == 0) return nullptr;  // no stream at all
  } else if (comp == BI_RGB || comp == BI_BITFIELDS) {
    // Uncompressed rows must all be present. For RLE the length cannot be known from the format,
    // so above it is enough that some stream exists, and the number of bytes available is passed
    // on.
    if ((size_t)fmt.stride * fmt.height > avail) return nullptr;
  } else {
    return nullptr;
  }
  auto s = SurfaceFromDib(bmi, p + bitsAt, DIB_RGB_COLORS, info.size(), avail);
  if (!s) return nullptr;
  MapColors(*s, flags);
  if ((cx > 0 && cx != s->width) || (cy > 0 && cy != s->height))
    s = Resample(*s, cx > 0 ? cx : s->width, cy > 0 ? cy : s->height);
  if (flags & LR_CREATEDIBSECTION) {
    auto b = std::make_shared<BitmapObj>();
    b->dib = true;
    b->bih.biSize = sizeof(BITMAPINFOHEADER);
    b->bih.biWidth = s->width;
    // A negative height is how a DIB header marks top-down rows; the header has to agree with the
    // surface's own row order.
    b->bih.biHeight = s->topDown ? -s->height : s->height;
    b->bih.biPlanes = 1;
    b->bih.biBitCount = (WORD)s->bpp;
    b->bih.biCompression = (s->masks[0] && s->bpp >= 16) ? BI_BITFIELDS : BI_RGB;
    b->bih.biClrUsed = s->bpp <= 8 ? (DWORD)s->palette.size() : 0;
    s->dib = true;
    b->surf = s;
    return reinterpret_cast<HBITMAP>(AddObject(b));
  }
  // A device bitmap: monochrome sources stay monochrome, others take the
  // display's depth.
  if (s->bpp == 1 || (flags & LR_MONOCHROME)) {
    // LR_MONOCHROME forces this path for deeper sources too, and CopyPixels does the conversion to
    // 1 bpp.
    auto m = NewSurface(s->width, s->height, 1, 2);
    CopyPixels(*s, 0, 0, *m, 0, 0, s->width, s->height);
    return BitmapFromSurface(m, false);
  }
  return BitmapFromSurface(To32(*s), false);
}

HBITMAP BitmapFromFile(const std::vector<BYTE>& f, int cx, int cy, UINT flags) {
  if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') return nullptr;
  // The offset in the file header counts from the start of the file, but the packed DIB begins 14
  // bytes in. With a 40-byte header and 256 colours, 1078 becomes 1064. An offset that cannot be
  // right turns into 0, which asks for the default place.
  size_t off = Dword(f.data() + 10);
  if (off >= f.size() || off < 14) off = 0;
  return BitmapFromPackedDib(f.data() + 14, f.size() - 14, off ? off - 14 : 0, cx, cy, flags);
}

struct Resource {
  const BYTE* data = nullptr;
  size_t size = 0;
};

// Data and size go together: when there is no data the size is 0 as well, so callers test `data`
// alone. The pointer refers to the module's resource, and nothing here frees it.
Resource Find(HINSTANCE h, LPCWSTR name, LPCWSTR type) {
  Resource r;
  HRSRC rs = FindResourceW(h, name, type);
  if (!rs) return r;
  HGLOBAL g = LoadResource(h, rs);
  r.data = static_cast<const BYTE*>(LockResource(g));
  r.size = SizeofResource(h, rs);
  if (!r.data) r.size = 0;
  return r;
}

// Carries a numeric resource type in the pointer value itself; it must never be read through as a
// string.
LPCWSTR TypeId(int t) { return reinterpret_cast<LPCWSTR>((ULONG_PTR)t); }

// Takes two lookups: the group directory under the caller's name, then the single image under the
// numeric id of the best entry. That image is decoded by the public CreateIconFromResourceEx,
// which also takes the hot spot from a cursor's data.
HICON IconFromResource(HINSTANCE h, LPCWSTR name, bool icon, int cx, int cy, UINT flags) {
  Resource dir = Find(h, name, TypeId(icon ? 14 : 12));
  if (!dir.data) return nullptr;
  std::vector<DirEntry> entries = ResourceDirectory(dir.data, dir.size, icon);
  int best = BestEntry(entries, icon, cx, cy, flags);
  if (best < 0) return nullptr;
  Resource img = Find(h, reinterpret_cast<LPCWSTR>((ULONG_PTR)entries[(size_t)best].id), TypeId(icon ? 3 : 1));
  if (!img.data) return nullptr;
  return CreateIconFromResourceEx(const_cast<PBYTE>(img.data), (DWORD)img.size, icon, 0x00030000, cx, cy, flags);
}

// The cache behind LR_SHARED: one handle per module, name, type and size.
struct SharedImages {
  std::mutex lock;
  std::map<std::string, HANDLE> map;
};
// Allocated once and never deleted, so the cache is still usable by code that runs while static
// objects are being destroyed at exit.
SharedImages& Shared() {
  static SharedImages* s = new SharedImages;
  return *s;
}

// Of the flags, only LR_LOADFROMFILE enters the key, which keeps a file and a resource of the same
// name apart. Sizes are the ones the caller passed, before defaults: 0 and 32 make different keys.
std::string KeyOf(HINSTANCE h, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  std::string k = std::to_string(reinterpret_cast<uintptr_t>(h)) + "|" + std::to_string(type) + "|" +
                  std::to_string(cx) + "|" + std::to_string(cy) + "|" + std::to_string(flags & LR_LOADFROMFILE) + "|";
  if (IS_INTRESOURCE(name)) return k + "#" + std::to_string((uintptr_t)name);
  std::u16string n(reinterpret_cast<const char16_t*>(name));
  // Names that differ only in the case of a to z share a key, as "App" and "APP" do; other letters
  // are compared as they are.
  for (auto& c : n)
    if (c >= 'a' && c <= 'z') c = (char16_t)(c - 32);
  return k + Utf16ToUtf8(n);
}

// Tries the sources in a fixed order: a file when LR_LOADFROMFILE is set, even with a module
// given, then the system's images when there is no module, then the module's resources. It knows
// nothing of LR_SHARED, which LoadImageW handles around it.
HANDLE LoadCore(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  bool iconLike = type == IMAGE_ICON || type == IMAGE_CURSOR;
  bool icon = type == IMAGE_ICON;
  if (iconLike && (flags & LR_DEFAULTSIZE)) {
    if (cx == 0) cx = icon ? kIconSize : kCursorSize;
    if (cy == 0) cy = icon ? kIconSize : kCursorSize;
  }
  if (flags & LR_LOADFROMFILE) {
    // A file needs a real string: a numeric name would be followed as a pointer.
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    std::vector<BYTE> f = ReadFileBytes(HostFile(std::u16string(reinterpret_cast<const char16_t*>(name))));
    if (f.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    if (type == IMAGE_BITMAP) return BitmapFromFile(f, cx, cy, flags);
    if (iconLike) return IconFromFile(f, icon, cx, cy, flags);
    return nullptr;
  }
  if (!hInst) {
    // The system's own images are named by number.
    if (!IS_INTRESOURCE(name)) return nullptr;
    WORD id = (WORD)(uintptr_t)name;
    if (type == IMAGE_BITMAP) return SystemBitmap(id);
    // Widths of 1 to 24 start from the small drawing, others from the standard one. A request for
    // 20 takes the 16-pixel icon and is then resized to 20 below, on a copy, so the system's image
    // stays as it was.
    HICON sys = icon ? SystemIcon(id, cx > 0 && cx <= 24 ? kSmallIconSize : kIconSize) : SystemCursor(id);
    if (!sys) return nullptr;
    auto d = FindIcon(sys);
    if (d && ((cx > 0 && cx != d->width) || (cy > 0 && cy != d->height)))
      return AddIcon(ResizeIcon(*d, cx > 0 ? cx : d->width, cy > 0 ? cy : d->height));
    return sys;
  }
  if (type == IMAGE_BITMAP) {
    Resource r = Find(hInst, name, TypeId(2));
    if (!r.data) return nullptr;
    return BitmapFromPackedDib(r.data, r.size, 0, cx, cy, flags);
  }
  if (iconLike) return IconFromResource(hInst, name, icon, cx, cy, flags);
  return nullptr;
}

std::u16string WideName(LPCSTR name) {
  return GbkToUtf16(std::string_view(name));
}

}  // namespace
}  // namespace platform

using namespace platform;

int LookupIconIdFromDirectoryEx(PBYTE dir, BOOL icon, int cx, int cy, UINT flags) {
  // The directory's size is not given: its header says how many entries follow.
  if (!dir) return 0;
  // Computed from the entry count, this size cannot cut the directory short, so the caller must
  // pass a directory that really holds all the entries it declares.
  size_t size = 6 + (size_t)Word(dir + 4) * 14;
  std::vector<DirEntry> entries = ResourceDirectory(dir, size, icon != FALSE);
  // A size of 0 becomes the standard size with or without LR_DEFAULTSIZE; other values are kept.
  if ((flags & LR_DEFAULTSIZE) || cx == 0) cx = cx ? cx : (icon ? kIconSize : kCursorSize);
  if ((flags & LR_DEFAULTSIZE) || cy == 0) cy = cy ? cy : (icon ? kIconSize : kCursorSize);
  int best = BestEntry(entries, icon != FALSE, cx, cy, flags);
  return best < 0 ? 0 : entries[(size_t)best].id;
}

int LookupIconIdFromDirectory(PBYTE dir, BOOL icon) {
  return LookupIconIdFromDirectoryEx(dir, icon, icon ? kIconSize : kCursorSize, icon ? kIconSize : kCursorSize,
                                     LR_DEFAULTCOLOR);
}

// Resource data for a cursor begins with two hot-spot words that an icon does not have. The
// version argument is ignored. A failure leaves a null handle and a last error:
// ERROR_INVALID_PARAMETER for missing or tiny input, ERROR_INVALID_DATA for an image that cannot
// be decoded.
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD, int cx, int cy, UINT flags) {
  if (!bits || size < 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((flags & LR_DEFAULTSIZE) && cx == 0) cx = icon ? kIconSize : kCursorSize;
  if ((flags & LR_DEFAULTSIZE) && cy == 0) cy = icon ? kIconSize : kCursorSize;
  POINT hot{0, 0};
  const BYTE* img = bits;
  size_t n = size;
  if (!icon) {
    hot = POINT{(LONG)Word(bits), (LONG)Word(bits + 2)};
    img += 4;
    n -= 4;
  }
  // Sizes of 0 keep the image as stored, so that the hot spot set below is in the same pixels as
  // the image when ResizeIcon gets both.
  auto d = IconFromDib(img, n, icon != FALSE, 0, 0, flags);
  if (!d) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (!icon) d->hotSpot = hot;
  if ((cx > 0 && cx != d->width) || (cy > 0 && cy != d->height)) {
    auto r = ResizeIcon(*d, cx > 0 ? cx : d->width, cy > 0 ? cy : d->height);
    return AddIcon(r);
  }
  return AddIcon(d);
}

HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version) {
  // Sizes of 0 together with LR_DEFAULTSIZE give the standard size, so a 48-pixel image comes out
  // at 32.
  return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, LR_DEFAULTSIZE);
}

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Bitmaps bypass the cache even with LR_SHARED, so each such call loads anew.
  if (!(flags & LR_SHARED) || type == IMAGE_BITMAP) return LoadCore(hInst, name, type, cx, cy, flags);
  SharedImages& s = Shared();
  std::string key = KeyOf(hInst, name, type, cx, cy, flags);
  {
    // The lock covers the lookup alone and is released before LoadCore, so that slow file or
    // resource reading does not hold up other threads.
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.map.find(key);
    if (it != s.map.end() && FindIcon(reinterpret_cast<HICON>(it->second))) return it->second;
  }
  HANDLE h = LoadCore(hInst, name, type, cx, cy, flags);
  if (!h) return nullptr;
  auto d = FindIcon(reinterpret_cast<HICON>(h));
  if (d && !d->shared) {
    // Shared images outlive DestroyIcon: the same data under a shared handle.
    auto sd = std::make_shared<IconData>(*d);
    sd->shared = true;
    DestroyIcon(reinterpret_cast<HICON>(h));
    h = AddIcon(sd);
  }
  std::lock_guard<std::mutex> g(s.lock);
  auto [it, fresh] = s.map.emplace(key, h);
  return it->second;
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A numeric name is passed on unchanged, since converting it would read memory at that number.
  if (IS_INTRESOURCE(name)) return LoadImageW(hInst, reinterpret_cast<LPCWSTR>(name), type, cx, cy, flags);
  // The converted name has to live until LoadImageW returns, which is why it is held in a local.
  std::u16string w = WideName(name);
  return LoadImageW(hInst, reinterpret_cast<LPCWSTR>(w.c_str()), type, cx, cy, flags);
}

HBITMAP LoadBitmapW(HINSTANCE hInst, LPCWSTR name) {
  // With no flags the result is a device bitmap and not a DIB section, at the image's own size.
  return static_cast<HBITMAP>(LoadImageW(hInst, name, IMAGE_BITMAP, 0, 0, 0));
}
HBITMAP LoadBitmapA(HINSTANCE hInst, LPCSTR name) {
  return static_cast<HBITMAP>(LoadImageA(hInst, name, IMAGE_BITMAP, 0, 0, 0));
}
HICON LoadIconW(HINSTANCE hInst, LPCWSTR name) {
  // Standard size and shared: the handle comes from the cache in LoadImageW and belongs to it, not
  // to the caller.
  return static_cast<HICON>(LoadImageW(hInst, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
HICON LoadIconA(HINSTANCE hInst, LPCSTR name) {
  return static_cast<HICON>(LoadImageA(hInst, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
HCURSOR LoadCursorW(HINSTANCE hInst, LPCWSTR name) {
  return static_cast<HCURSOR>(LoadImageW(hInst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
HCURSOR LoadCursorA(HINSTANCE hInst, LPCSTR name) {
  return static_cast<HCURSOR>(LoadImageA(hInst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
HCURSOR LoadCursorFromFileW(LPCWSTR file) {
  // Without LR_SHARED the cursor is not cached, so each call that succeeds makes a new one for the
  // caller to destroy.
  return static_cast<HCURSOR>(LoadImageW(nullptr, file, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}
HCURSOR LoadCursorFromFileA(LPCSTR file) {
  return static_cast<HCURSOR>(LoadImageA(nullptr, file, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

// Bitmaps are copied through surfaces and icons or cursors through ResizeIcon. The original is
// deleted, if asked, only after the copy exists, and not at all when LR_COPYRETURNORG hands the
// original back.
HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_BITMAP) {
    auto b = FindAs<BitmapObj>(h);
    if (!b) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    const Surface& s = *b->surf;
    int w = cx > 0 ? cx : s.width, hh = cy > 0 ? cy : s.height;
    bool mono = (flags & LR_MONOCHROME) != 0;
    bool wantDib = (flags & LR_CREATEDIBSECTION) != 0;
    // The original is returned only if it already meets the whole request: same size, 1 bpp when
    // monochrome is wanted, and a section when a section is wanted.
    if ((flags & LR_COPYRETURNORG) && w == s.width && hh == s.height && (!mono || s.bpp == 1) &&
        (!wantDib || b->dib))
      return h;
    std::shared_ptr<Surface> copy = Resample(s, w, hh);
    if (mono && copy->bpp != 1) {
      auto m = NewSurface(w, hh, 1, 2);
      CopyPixels(*copy, 0, 0, *m, 0, 0, w, hh);
      copy = m;
    }
    HBITMAP out;
    if (wantDib) {
      out = BitmapFromSurface(copy, true);
    } else if (b->dib && !mono) {
      // A section copied without the flag becomes a device bitmap.
      out = BitmapFromSurface(copy->bpp == 1 ? copy : To32(*copy), false);
    } else {
      copy->dib = false;
      out = BitmapFromSurface(copy, false);
    }
    if (flags & LR_COPYDELETEORG) DeleteObject(h);
    return out;
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    auto d = FindIcon(static_cast<HICON>(h));
    if (!d) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    int w = cx, hh = cy;
    // For a 48-pixel icon and a size of 0, LR_DEFAULTSIZE gives 32 while the lines below, without
    // the flag, give 48. The object's own kind decides the default, not the `type` argument.
    if ((flags & LR_DEFAULTSIZE) && w == 0) w = d->icon ? kIconSize : kCursorSize;
    if ((flags & LR_DEFAULTSIZE) && hh == 0) hh = d->icon ? kIconSize : kCursorSize;
    if (w == 0) w = d->width;
    if (hh == 0) hh = d->height;
    if ((flags & LR_COPYRETURNORG) && w == d->width && hh == d->height) return h;
    HICON out = AddIcon(ResizeIcon(*d, w, hh));
    if (flags & LR_COPYDELETEORG) DestroyIcon(static_cast<HICON>(h));
    return out;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}
