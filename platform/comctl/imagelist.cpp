/*
 * Keeps the image lists behind HIMAGELIST handles: it creates them, fills them, and changes or
 * reports their contents. A call looks its list up with Find and holds that list's mutex while it
 * reads or changes it. Source bitmaps are read into Pixels before the lock is taken, and
 * StoreImage then puts them into cells of the list's fixed size. Cells from 0 up to count are in
 * use, and capacity says how many there is room for.
 */
#include "platform/comctl/imagelist.h"

#include "platform/comctl/imagelist_store.h"
#include "platform/gdi/icon_internal.h"

using namespace platform::imagelist;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Room for n more images, growing by the list's step when full.
bool Room(ImageList& l, int n) {
  if (l.count + n <= l.capacity) return true;
  // The sum is taken in 64 bits so that a large n cannot wrap past the test. A list holds at most
  // 0xFFFF images.
  if ((long long)l.count + n > 0xFFFF) return false;
  // A full list of 10 with a step of 4 that needs 3 more reserves 17. Near the limit the step is
  // cut short at 0xFFFF.
  return l.Reserve(l.count + n + l.grow > 0xFFFF ? 0xFFFF : l.count + n + l.grow);
}

// Adds the images cut from a strip; the index of the first, or -1.
int AddStrip(ImageList& l, const Pixels& image, const Pixels* mask) {
  // Columns that do not fill a whole image are dropped: a strip 50 wide gives 3 images of 16. A
  // strip narrower than one image gives 0 and is refused.
  int n = image.w / l.cx;
  if (n <= 0 || !Room(l, n)) return -1;
  int first = l.count;
  for (int k = 0; k < n; ++k) StoreImage(l, first + k, image, k * l.cx, 0, mask);
  l.count += n;
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  auto l = NewList(cx, cy, flags, cInitial, cGrow);
  if (!l) return nullptr;
  return Register(l);
}

BOOL ImageList_Destroy(HIMAGELIST himl) { return Unregister(himl) ? TRUE : FALSE; }

int ImageList_GetImageCount(HIMAGELIST himl) {
  auto l = Find(himl);
  if (!l) return 0;
  Lock g(l->mu);
  return l->count;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount) {
  auto l = Find(himl);
  if (!l || uNewCount > 0xFFFF) return FALSE;
  Lock g(l->mu);
  int n = (int)uNewCount;
  if (!l->Reserve(n)) return FALSE;
  // Cells past the count can still hold pixels of removed images, because ImageList_Remove just
  // lowers the count. They are blanked before they come into use.
  for (int i = l->count; i < n; ++i) l->Blank(i);
  l->count = n;
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto l = Find(himl);
  if (!l) return -1;
  Pixels image, mask;
  if (!ReadBitmap(hbmImage, image)) return -1;
  // A mask that cannot be read counts as no mask and does not fail the call.
  bool withMask = hbmMask && ReadBitmap(hbmMask, mask);
  Lock g(l->mu);
  return AddStrip(*l, image, withMask ? &mask : nullptr);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  auto l = Find(himl);
  if (!l) return -1;
  Pixels image;
  if (!ReadBitmap(hbmImage, image)) return -1;
  Lock g(l->mu);
  if (!l->HasMask()) return AddStrip(*l, image, nullptr);
  // CLR_DEFAULT takes the top left pixel of the whole strip as the mask colour, for all images cut
  // from it.
  if (crMask == CLR_DEFAULT && image.w > 0 && image.h > 0) crMask = ColorOf(image.At(0, 0));
  // Pixels of the mask colour become clear in the mask and black in the
  // image, so that drawing through the mask shows what lies beneath.
  Pixels mask;
  mask.w = image.w;
  mask.h = image.h;
  mask.px.assign(image.px.size(), 0);
  for (size_t k = 0; k < image.px.size(); ++k)
    if (ColorOf(image.px[k]) == (crMask & 0xFFFFFF)) {
      mask.px[k] = 0xFFFFFF;
      image.px[k] = 0;
    }
  return AddStrip(*l, image, &mask);
}

// Stores an icon at index i, or appends it when i is -1. The icon is first brought to the list's
// size, then turned into an image and a mask in which white means clear.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  auto l = Find(himl);
  auto d = platform::FindIcon(hicon);
  if (!l || !d) return -1;
  Lock g(l->mu);
  if (i < -1 || i >= l->count) return -1;
  auto sized = platform::ResizeIcon(*d, l->cx, l->cy);
  if (!sized || !sized->mask) return -1;
  Pixels image, mask;
  if (sized->color) {
    ReadSurface(*sized->color, image);
    // Without real alpha the top byte is zeroed, so that it is not taken for transparency later.
    if (!sized->alpha)
      for (auto& v : image.px) v &= 0xFFFFFFu;
  } else {
    // A monochrome icon: the AND bits above the XOR bits in one mask.
    image.w = l->cx;
    image.h = l->cy;
    image.px.assign((size_t)l->cx * l->cy, 0);
    // In a list 16 pixels high, row 0 of the XOR part is row 16 of the mask.
    for (int y = 0; y < l->cy && y + l->cy < sized->mask->height; ++y)
      for (int x = 0; x < l->cx && x < sized->mask->width; ++x)
        image.px[(size_t)y * l->cx + x] = sized->mask->Get(x, y + l->cy) ? 0xFFFFFF : 0;
  }
  mask.w = l->cx;
  mask.h = l->cy;
  mask.px.assign((size_t)l->cx * l->cy, 0);
  for (int y = 0; y < l->cy && y < sized->mask->height; ++y)
    for (int x = 0; x < l->cx && x < sized->mask->width; ++x) {
      bool clear = sized->mask->Get(x, y) != 0;
      // A pixel with zero alpha is clear even where the icon's mask bit says otherwise.
      if (sized->alpha && (size_t)y * image.w + x < image.px.size() && AlphaOf(image.At(x, y)) == 0) clear = true;
      mask.px[(size_t)y * l->cx + x] = clear ? 0xFFFFFF : 0;
    }
  // The new index is taken last, so an icon that cannot be converted leaves the count alone.
  if (i == -1) {
    if (!Room(*l, 1)) return -1;
    i = l->count++;
  }
  StoreImage(*l, i, image, 0, 0, &mask);
  return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  auto l = Find(himl);
  if (!l) return FALSE;
  Pixels image, mask;
  if (!ReadBitmap(hbmImage, image)) return FALSE;
  bool withMask = hbmMask && ReadBitmap(hbmMask, mask);
  Lock g(l->mu);
  if (i < 0 || i >= l->count) return FALSE;
  StoreImage(*l, i, image, 0, 0, withMask ? &mask : nullptr);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  auto l = Find(himl);
  if (!l) return FALSE;
  Lock g(l->mu);
  if (i == -1) {
    l->count = 0;
    return TRUE;
  }
  if (i < 0 || i >= l->count) return FALSE;
  // Later images move down to close the gap, which changes their indices: removing 1 from a list
  // of four turns 2 into 1 and 3 into 2.
  for (int j = i; j + 1 < l->count; ++j) l->CopyImage(*l, j + 1, j);
  --l->count;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  auto l = Find(himl);
  if (!l) return CLR_NONE;
  Lock g(l->mu);
  COLORREF old = l->bk;
  // No pixel changes here. DrawLocked reads this colour when a caller passes CLR_DEFAULT as
  // background.
  l->bk = clrBk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  auto l = Find(himl);
  if (!l) return CLR_NONE;
  Lock g(l->mu);
  return l->bk;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay) {
  auto l = Find(himl);
  if (!l || iOverlay < 1 || iOverlay > MAX_OVERLAYIMAGE) return FALSE;
  Lock g(l->mu);
  // An image index of -1 is accepted and empties the slot, since the drawing code ignores negative
  // entries. Slots count from 1, so overlay 1 is kept in overlays[0].
  if (iImage < -1 || iImage >= l->count) return FALSE;
  l->overlays[iOverlay - 1] = iImage;
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  auto l = Find(himl);
  if (!l || !cx || !cy) return FALSE;
  Lock g(l->mu);
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
  auto l = Find(himl);
  if (!l) return FALSE;
  Lock g(l->mu);
  // A new size starts an empty list; the old bitmaps go once new ones exist.
  auto fresh = NewList(cx, cy, l->flags, l->capacity, l->grow);
  if (!fresh) return FALSE;
  std::swap(l->image, fresh->image);
  std::swap(l->mask, fresh->mask);
  std::swap(l->img, fresh->img);
  std::swap(l->msk, fresh->msk);
  l->cx = cx;
  l->cy = cy;
  l->capacity = fresh->capacity;
  l->count = 0;
  // The old indices would point at images the emptied list no longer has.
  for (int& o : l->overlays) o = -1;
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo) {
  auto l = Find(himl);
  if (!l || !pImageInfo) return FALSE;
  Lock g(l->mu);
  if (i < 0 || i >= l->count) return FALSE;
  POINT c = l->Cell(i);
  // These are the list's own bitmaps, not copies, so the caller must not delete them.
  // ImageList_SetIconSize exchanges them for others.
  pImageInfo->hbmImage = l->image;
  pImageInfo->hbmMask = l->mask;
  pImageInfo->rcImage = RECT{c.x, c.y, c.x + l->cx, c.y + l->cy};
  return TRUE;
}
