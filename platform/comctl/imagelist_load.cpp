/*
 * Makes an image list straight from a bitmap, icon or cursor loaded with LoadImage. The A and W
 * entry points differ in the name's character type; both pass the loaded handle to FromLoaded,
 * which measures it, creates a fitting list, fills it and releases the handle.
 */
#include "platform/comctl/imagelist.h"

namespace {

// Rounds the depth up to the next list format, so a 1-bit bitmap gets a 4-bit list.
UINT DepthFlag(int bpp) {
  if (bpp <= 4) return ILC_COLOR4;
  if (bpp <= 8) return ILC_COLOR8;
  if (bpp <= 16) return ILC_COLOR16;
  if (bpp <= 24) return ILC_COLOR24;
  return ILC_COLOR32;
}

// Builds a list from what LoadImage returned: a bitmap strip cut into images
// cx wide, or one icon or cursor.
HIMAGELIST FromLoaded(HANDLE h, int cx, int cGrow, COLORREF crMask, UINT uType, UINT uFlags) {
  if (!h) return nullptr;
  HIMAGELIST himl = nullptr;
  if (uType == IMAGE_BITMAP) {
    auto hbm = static_cast<HBITMAP>(h);
    BITMAP bm{};
    if (GetObjectA(hbm, sizeof bm, &bm) && cx > 0 && bm.bmWidth >= cx) {
      UINT flags = DepthFlag(bm.bmBitsPixel) | (crMask != CLR_NONE ? ILC_MASK : 0);
      // The bitmap's height becomes the image height, and a 64 pixel strip with cx 16 starts with
      // room for 4.
      himl = ImageList_Create(cx, bm.bmHeight, flags, bm.bmWidth / cx, cGrow);
      if (himl) {
        int added = crMask != CLR_NONE ? ImageList_AddMasked(himl, hbm, crMask) : ImageList_Add(himl, hbm, nullptr);
        if (added < 0) {
          ImageList_Destroy(himl);
          himl = nullptr;
        }
      }
    }
    // The pixels are in the list by now. A shared handle belongs to the system and must not be
    // deleted.
    if (!(uFlags & LR_SHARED)) DeleteObject(hbm);
  } else if (uType == IMAGE_ICON || uType == IMAGE_CURSOR) {
    auto icon = static_cast<HICON>(h);
    ICONINFO ii{};
    if (GetIconInfo(icon, &ii)) {
      BITMAP bm{};
      GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
      // An icon without a colour bitmap stacks its AND and XOR parts in the mask, so a mask 64
      // high means an icon 32 high.
      int w = bm.bmWidth, hgt = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      // GetIconInfo hands out new bitmaps that the caller has to delete.
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
      himl = ImageList_Create(w, hgt, ILC_MASK | ILC_COLOR32, 1, cGrow);
      if (himl && ImageList_ReplaceIcon(himl, -1, icon) < 0) {
        ImageList_Destroy(himl);
        himl = nullptr;
      }
    }
    if (!(uFlags & LR_SHARED)) DestroyIcon(icon);
  }
  return himl;
}

UINT LoadFlags(UINT uType, UINT uFlags) {
  // Bitmaps come as sections so the list learns their real depth.
  return uType == IMAGE_BITMAP ? uFlags | LR_CREATEDIBSECTION : uFlags;
}

}  // namespace

HIMAGELIST ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags) {
  // For a bitmap cx is the width of one image, not of the strip, so it must not reach LoadImage,
  // which would stretch the strip to it.
  int size = uType == IMAGE_BITMAP || cx <= 0 ? 0 : cx;
  return FromLoaded(LoadImageA(hi, lpbmp, uType, size, size, LoadFlags(uType, uFlags)), cx, cGrow, crMask, uType,
                    uFlags);
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags) {
  int size = uType == IMAGE_BITMAP || cx <= 0 ? 0 : cx;
  return FromLoaded(LoadImageW(hi, lpbmp, uType, size, size, LoadFlags(uType, uFlags)), cx, cGrow, crMask, uType,
                    uFlags);
}
