/*
 * Keeps image lists in memory and maps their handles to them. NewList builds an ImageList and has
 * Reserve make its bitmaps, Register enters it in a table guarded by a mutex, and Find returns a
 * shared pointer, so a list that is in use outlives its removal by Unregister. A caller's pixels
 * pass through ReadBitmap or ReadSurface into a plain 32-bit array, from which StoreImage writes
 * one cell through Put and PutMask. These two convert to the list's depth and do no index check of
 * their own, so Reserve must have made the room first.
 */
#include "platform/comctl/imagelist_store.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform::imagelist {

namespace {

// Larger bitmaps than this are refused rather than attempted.
constexpr long long kMaxPixels = 1LL << 26;

struct Table {
  std::mutex mu;
  std::unordered_map<HIMAGELIST, std::shared_ptr<ImageList>> lists;
  // Handles are counted values, not addresses. Register adds 0x10 before use, so the first handle
  // is 0x4C490010.
  uintptr_t next = 0x4C490000;
};
Table& TheTable() {
  // Never deleted, so the table still works for code that runs while static objects are destroyed
  // at exit.
  static Table* t = new Table;
  return *t;
}

int DepthOf(UINT flags) {
  // ILC_COLORDDB covers the bits of every depth flag and so doubles as the mask: ILC_MASK |
  // ILC_COLOR24 is reduced to ILC_COLOR24 and gives 24.
  switch (flags & ILC_COLORDDB) {
    case ILC_COLOR8: return 8;
    case ILC_COLOR16: return 16;
    case ILC_COLOR24: return 24;
    case ILC_COLOR32: return 32;
    case ILC_COLORDDB: return 32;  // the display's depth
    default: return 4;             // ILC_COLOR and anything unknown
  }
}

// The colour tables of the palette-based depths: the 16 VGA colours, and for
// 8 bits those followed by the 6x6x6 colour cube and a grey ramp.
std::vector<RGBQUAD> PaletteFor(int bpp) {
  static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<RGBQUAD> p;
  // The table is in red, green, blue order but RGBQUAD starts with blue, hence the reversed
  // indexes: {128, 0, 0} becomes RGBQUAD{0, 0, 128, 0}.
  for (auto& c : vga) p.push_back(RGBQUAD{c[2], c[1], c[0], 0});
  if (bpp == 8) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p.push_back(RGBQUAD{(BYTE)(b * 51), (BYTE)(g * 51), (BYTE)(r * 51), 0});
    // 16 + 216 = 232 entries are in place, so i runs from 1 to 24 and the greys from 10 to 240.
    // The palette ends at exactly 256 entries, which is all the buffer in MakeColorBitmap has room
    // for.
    for (int i = 1; p.size() < 256; ++i) {
      BYTE v = (BYTE)(i * 10);
      p.push_back(RGBQUAD{v, v, v, 0});
    }
  }
  return p;
}

HBITMAP MakeColorBitmap(int w, int h, int bpp, bool ddb) {
  if (ddb) return CreateBitmap(w, h, 1, 32, nullptr);
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = w;
  // A negative height makes the DIB top-down, so the first row in memory is the top one.
  bi->bmiHeader.biHeight = -h;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = (WORD)bpp;
  bi->bmiHeader.biCompression = BI_RGB;
  if (bpp <= 8) {
    auto pal = PaletteFor(bpp);
    bi->bmiHeader.biClrUsed = (DWORD)pal.size();
    memcpy(bi->bmiColors, pal.data(), pal.size() * sizeof(RGBQUAD));
  }
  void* bits = nullptr;
  return CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Rounds up, so 5 images need (5 + 3) / 4 = 2 rows. An empty list still gets one row, as a bitmap
// needs some height.
int Rows(int capacity) { return capacity <= 0 ? 1 : (capacity + kColumns - 1) / kColumns; }

}  // namespace

ImageList::ImageList() {
  // Index 0 is a real image, so -1 marks an unused overlay slot.
  for (int& o : overlays) o = -1;
}

ImageList::~ImageList() {
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
}

uint32_t ImageList::Get(int i, int x, int y) const {
  POINT c = Cell(i);
  uint32_t raw = img->Get(c.x + x, c.y + y);
  // The raw value is used here because a COLORREF has no alpha, so going through ToColor would
  // lose the top byte.
  if (img->bpp == 32 && !img->masks[0]) return alpha ? raw : raw & 0xFFFFFFu;
  return Bgra(img->ToColor(raw));
}

void ImageList::Put(int i, int x, int y, uint32_t v) {
  POINT c = Cell(i);
  if (img->bpp == 32 && !img->masks[0])
    img->Put(c.x + x, c.y + y, alpha ? v : v & 0xFFFFFFu);
  else
    img->Put(c.x + x, c.y + y, img->FromColor(ColorOf(v)));
}

bool ImageList::Clear(int i, int x, int y) const {
  if (!msk) return false;
  POINT c = Cell(i);
  return msk->Get(c.x + x, c.y + y) != 0;
}

void ImageList::PutMask(int i, int x, int y, bool clear) {
  if (!msk) return;
  POINT c = Cell(i);
  msk->Put(c.x + x, c.y + y, clear ? 1 : 0);
}

bool ImageList::HasAlpha(int i) const {
  if (!alpha || i < 0 || i >= count) return false;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (AlphaOf(Get(i, x, y))) return true;
  return false;
}

bool ImageList::Reserve(int n) {
  // A new list has capacity 0 and no bitmap, so the count alone would let Reserve(0) succeed
  // without making one.
  if (n <= capacity && image) return true;
  int want = n > capacity ? n : capacity;
  long long w = (long long)cx * kColumns, h = (long long)Rows(want) * cy;
  // Worked out in long long and checked before the casts to int. For 32x32 images and n = 10, w is
  // 128 and h is 3 * 32 = 96.
  if (w * h > kMaxPixels) return false;
  HBITMAP newImage = MakeColorBitmap((int)w, (int)h, bpp, (flags & ILC_COLORDDB) == ILC_COLORDDB);
  if (!newImage) return false;
  HBITMAP newMask = nullptr;
  if (flags & ILC_MASK) {
    newMask = CreateBitmap((int)w, (int)h, 1, 1, nullptr);
    if (!newMask) {
      DeleteObject(newImage);
      return false;
    }
  }
  auto ni = SurfaceOfBitmap(newImage);
  auto nm = newMask ? SurfaceOfBitmap(newMask) : nullptr;
  // The rows already held keep their place: four images to a row.
  if (img) {
    // Whole rows can be copied unconverted because cell size and depth are the same in both
    // bitmaps, and Cell places an image by its index alone.
    int rows = img->height < ni->height ? img->height : ni->height;
    size_t bytes = (size_t)(img->stride < ni->stride ? img->stride : ni->stride);
    for (int y = 0; y < rows; ++y) memcpy(ni->Row(y), img->Row(y), bytes);
  }
  if (msk && nm) {
    int rows = msk->height < nm->height ? msk->height : nm->height;
    size_t bytes = (size_t)(msk->stride < nm->stride ? msk->stride : nm->stride);
    for (int y = 0; y < rows; ++y) memcpy(nm->Row(y), msk->Row(y), bytes);
  }
  // The old bitmaps go only after both new ones exist and are filled, so a failure above leaves
  // the list as it was. Handles taken from image or mask earlier are invalid from here on.
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  image = newImage;
  mask = newMask;
  img = ni;
  msk = nm;
  capacity = want;
  return true;
}

void ImageList::Blank(int i) {
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      Put(i, x, y, 0);
      PutMask(i, x, y, false);
    }
}

void ImageList::CopyImage(const ImageList& src, int from, int to) {
  bool srcMask = src.HasMask();
  for (int y = 0; y < cy && y < src.cy; ++y)
    for (int x = 0; x < cx && x < src.cx; ++x) {
      Put(to, x, y, src.Get(from, x, y));
      PutMask(to, x, y, srcMask && src.Clear(from, x, y));
    }
}

std::shared_ptr<ImageList> NewList(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || (long long)cx * cy * kColumns > kMaxPixels) return nullptr;
  auto l = std::make_shared<ImageList>();
  l->flags = flags;
  l->cx = cx;
  l->cy = cy;
  l->bpp = DepthOf(flags);
  // A list made with ILC_COLORDDB also has bpp 32 but keeps no alpha.
  l->alpha = (flags & ILC_COLORDDB) == ILC_COLOR32;
  // Growth comes in whole rows of the bitmap.
  if (grow < 1) grow = 1;
  if (grow > 0xFFFF) grow = 0xFFFF;
  // Rounds up to a multiple of four: 5 becomes 8, and 0, raised to 1 above, becomes 4.
  l->grow = (grow + kColumns - 1) / kColumns * kColumns;
  if (initial < 1) initial = 1;
  if (initial > 0xFFFF) initial = 0xFFFF;
  if (!l->Reserve(initial)) return nullptr;
  return l;
}

HIMAGELIST Register(std::shared_ptr<ImageList> list) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.mu);
  t.next += 0x10;
  auto h = reinterpret_cast<HIMAGELIST>(t.next);
  // Must come before the next line, which moves the pointer away. The list must not be null.
  list->handle = h;
  t.lists[h] = std::move(list);
  return h;
}

std::shared_ptr<ImageList> Find(HIMAGELIST himl) {
  if (!himl) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.lists.find(himl);
  return it == t.lists.end() ? nullptr : it->second;
}

bool Unregister(HIMAGELIST himl) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.mu);
  // If the table held the last reference, the list's destructor runs here under the table lock, so
  // it must not call Find, Register or Unregister.
  return t.lists.erase(himl) != 0;
}

bool ReadSurface(const Surface& s, Pixels& out) {
  out.w = s.width;
  out.h = s.height;
  out.px.assign((size_t)s.width * s.height, 0);
  bool raw32 = s.bpp == 32 && (!s.masks[0] || (s.masks[0] == 0xFF0000 && s.masks[1] == 0xFF00 && s.masks[2] == 0xFF));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      uint32_t v = s.Get(x, y);
      out.px[(size_t)y * s.width + x] = raw32 ? v : Bgra(s.ToColor(v));
    }
  return true;
}

bool ReadBitmap(HBITMAP hbm, Pixels& out) {
  auto s = hbm ? SurfaceOfBitmap(hbm) : nullptr;
  if (!s) return false;
  return ReadSurface(*s, out);
}

void StoreImage(ImageList& l, int i, const Pixels& image, int sx, int sy, const Pixels* mask) {
  auto inside = [](const Pixels& p, int x, int y) { return x >= 0 && y >= 0 && x < p.w && y < p.h; };
  // Alpha is judged for the whole cell before a pixel is written. A 32-bit source whose alpha is
  // zero throughout counts as having none, or the image would come out entirely transparent.
  bool srcAlpha = false;
  for (int y = 0; y < l.cy && !srcAlpha; ++y)
    for (int x = 0; x < l.cx; ++x)
      if (inside(image, sx + x, sy + y) && AlphaOf(image.At(sx + x, sy + y))) {
        srcAlpha = true;
        break;
      }
  for (int y = 0; y < l.cy; ++y)
    for (int x = 0; x < l.cx; ++x) {
      int px = sx + x, py = sy + y;
      uint32_t v = inside(image, px, py) ? image.At(px, py) : 0;
      if (!srcAlpha) v &= 0xFFFFFFu;
      l.Put(i, x, y, v);
      bool clear;
      if (mask) {
        // A mask pixel is clear when its channels add up to at least 384: grey 128 gives 384 and
        // is clear, grey 100 gives 300 and is opaque. Outside the mask the pixel is opaque.
        clear = inside(*mask, px, py) && [](uint32_t m) {
          return ((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF) >= 384;
        }(mask->At(px, py));
      } else {
        clear = srcAlpha && AlphaOf(v) == 0;
      }
      l.PutMask(i, x, y, clear);
    }
}

}  // namespace platform::imagelist
