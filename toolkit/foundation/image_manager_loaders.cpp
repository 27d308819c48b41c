// The loaders that fill the image manager from bitmap strips, image lists,
// toolbar resources, icon resources and .ico files. Every count and offset
// read from a resource or a file is checked against the data before use:
// these bytes come from modules and files the program does not control.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/afx/afx_file.h"
#include "platform/gdi/icon.h"
#include "platform/resources/resources.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"

namespace {

// Places with these IDs hold no image. The loaders skip them without using up an image, unless
// there are exactly as many commands as images.
bool IsEmptyPlace(UINT nID) { return nID == 0 || nID == KT_ID_PLACEHOLDER; }

// The pointer leads into the module's own resource data: it is not freed, and it holds only while
// the module stays loaded. The outputs are written on success only.
bool ResourceData(HMODULE hModule, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size) {
  HRSRC hRes = ::FindResourceA(hModule, name, type);
  if (!hRes) return false;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const BYTE* p = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (!p) return false;
  *data = p;
  *size = ::SizeofResource(hModule, hRes);
  return true;
}

inline WORD Word(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }
// Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the sign
// bit of an int.
inline DWORD Dword(const BYTE* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }
// A directory's size byte: 0 stands for 256.
inline int DirSize(BYTE b) { return b ? b : 256; }

// Gives (0, 0) for a null or unusable handle, which the callers refuse as an empty size.
CSize BitmapSize(HBITMAP hBitmap) {
  BITMAP bm = {};
  if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
}

// The colour part of a 32-bit icon image as a 32-bit bitmap (the AND mask
// after it is not needed); null when the data are too short.
HBITMAP AlphaBitmapFromIconImage(const BYTE* data, size_t size) {
  BITMAPINFOHEADER bih;
  if (size < sizeof bih) return nullptr;
  memcpy(&bih, data, sizeof bih);
  // The header's height counts the colour rows and the mask rows together: a 32 x 32 icon says 64
  // here.
  const int w = bih.biWidth, h = bih.biHeight / 2;
  if (bih.biBitCount != 32 || w <= 0 || h <= 0) return nullptr;
  const unsigned long long image = (unsigned long long)w * (unsigned long long)h * 4;
  // The first test above keeps the subtraction from wrapping. A 16 x 16 image needs 1024 bytes
  // after the header. The product is 64 bits wide, so large sizes cannot wrap past this check.
  if (image > 0x7FFFFFFF || size - sizeof bih < image) return nullptr;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, w, h, &bits);
  if (!hbm) return nullptr;
  memcpy(bits, data + sizeof bih, (size_t)image);
  return hbm;
}

}  // namespace

BOOL CKTImageManager::SetImageListFromResource(UINT nIDBitmap, int cx, UINT nBaseCommand, COLORREF clrMask) {
  BOOL bAlpha = FALSE;
  HBITMAP hbm = LoadBitmapResource(MAKEINTRESOURCE(nIDBitmap), &bAlpha);
  if (!hbm) return FALSE;
  CSize sz = BitmapSize(hbm);
  // A width of 0 takes the whole bitmap as one image. Otherwise the strip must divide evenly: 64
  // pixels at 16 give four images, while 70 are refused.
  if (cx == 0) cx = sz.cx;
  if (cx <= 0 || sz.cy <= 0 || sz.cx % cx != 0) {
    ::DeleteObject(hbm);
    return FALSE;
  }
  UINT flags = (bAlpha ? ILC_COLOR32 : ILC_COLOR24) | (clrMask != (COLORREF)-1 ? ILC_MASK : 0);
  HIMAGELIST hList = ImageList_Create(cx, sz.cy, flags, 0, 1);
  if (!hList) {
    ::DeleteObject(hbm);
    return FALSE;
  }
  // An alpha bitmap carries its own transparency, so clrMask is not applied to it even when one is
  // given.
  if (bAlpha || clrMask == (COLORREF)-1)
    ImageList_Add(hList, hbm, nullptr);
  else
    ImageList_AddMasked(hList, hbm, clrMask);
  ::DeleteObject(hbm);
  return SetImageList(hList, nBaseCommand, TRUE);
}

// Pairs commands with images in order. With commands {5, 0, 7} and two images, the 0 is passed
// over, 5 gets image 0 and 7 gets image 1. Without a command array the position itself serves as
// the command ID.
BOOL CKTImageManager::SetIconsFromImageList(HIMAGELIST hImageList, const UINT* pCommands, int nCount, CSize szIcon,
                                            int nState) {
  if (!hImageList) return FALSE;
  const int nImages = ImageList_GetImageCount(hImageList);
  if (!pCommands && nCount == 0) nCount = nImages;
  if (szIcon.cx == 0 && szIcon.cy == 0 && nCount > 0) {
    IMAGEINFO info = {};
    if (ImageList_GetImageInfo(hImageList, 0, &info))
      szIcon = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
  }
  // With equal counts each position has its own image, even an empty one, so nothing is skipped
  // and the two indexes stay in step.
  const bool all = nCount == nImages;
  int k = 0;
  for (int i = 0; i < nCount; ++i) {
    if (pCommands && !all && IsEmptyPlace(pCommands[i])) continue;
    HICON hIcon = ImageList_GetIcon(hImageList, k, ILD_NORMAL);
    // Running out of images ends here with FALSE; the icons stored by earlier rounds stay.
    if (!hIcon) return FALSE;
    CKTImageManagerIconImage image;
    image.Attach(hIcon, TRUE);
    SetIcon(image, pCommands ? pCommands[i] : (UINT)i, szIcon, nState);
    // The loop owns the icon, so the wrapper must let go of it before it is destroyed.
    image.Detach();
    ::DestroyIcon(hIcon);
    ++k;
  }
  return TRUE;
}

BOOL CKTImageManager::SetIconsFromBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                                         int nState, BOOL bAlpha) {
  const CSize sz = BitmapSize(hBitmap);
  if (sz.cx <= 0 || sz.cy <= 0 || nCount < 0) return FALSE;
  int cx = szIcon.cx, cy = szIcon.cy;
  // Count and cell size complete each other. A 64 x 16 strip with four commands and no size gives
  // 16 x 16 cells; with a width of 16 and no count it gives four cells. With neither, cx stays 0
  // and the call fails below.
  if (cx == 0 && cy == 0 && nCount > 0) {
    cx = sz.cx / nCount;
    cy = sz.cy;
  } else if (nCount == 0 && cx > 0) {
    nCount = sz.cx / cx;
  }
  if (cx <= 0) return FALSE;
  if (cy <= 0) cy = sz.cy;

  // Alpha strips are cut into separate bitmaps, as the 24-bit image list used further down would
  // lose their alpha channel.
  if (bAlpha) {
    if (sz.cx % cx != 0) return FALSE;
    const int n = sz.cx / cx;
    std::unique_ptr<HBITMAP[]> parts(new (std::nothrow) HBITMAP[(size_t)n]());
    if (!parts || !SplitBitmap(hBitmap, n, parts.get())) return FALSE;
    int i = 0;
    // i moves on only when a part is used, and the loop ends when either side runs out. Commands
    // left without a part get no icon, and the result is still TRUE.
    for (int j = 0; j < nCount && i < n; ++j) {
      if (pCommands && nCount != n && IsEmptyPlace(pCommands[j])) continue;
      CKTImageManagerIconImage image;
      image.AttachBitmap(parts[(size_t)i]);
      SetIcon(image, pCommands ? pCommands[j] : (UINT)j, CSize(cx, cy), nState);
      // The array keeps ownership of the parts: each is detached here and deleted in the loop
      // below, along with those no command took.
      image.Detach();
      ++i;
    }
    for (int j = 0; j < n; ++j) ::DeleteObject(parts[(size_t)j]);
    return TRUE;
  }

  HIMAGELIST hList = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 1);
  if (!hList) return FALSE;
  // With no mask colour set, the top left pixel is taken as the background.
  COLORREF clrMask = m_clrMask == (COLORREF)-1 ? GetBitmapPixel(hBitmap, 0, 0) : m_clrMask;
  ImageList_AddMasked(hList, hBitmap, clrMask);
  BOOL ok = SetIconsFromImageList(hList, pCommands, nCount, CSize(cx, cy), nState);
  ImageList_Destroy(hList);
  return ok;
}

// The alpha flag reported by the bitmap loader decides which way SetIconsFromBitmap cuts the
// strip.
BOOL CKTImageManager::SetIcons(LPCTSTR lpszBitmapName, const UINT* pCommands, int nCount, CSize szIcon,
                               int nState) {
  BOOL bAlpha = FALSE;
  HBITMAP hbm = LoadBitmapResource(lpszBitmapName, &bAlpha);
  if (!hbm) return FALSE;
  BOOL ok = SetIconsFromBitmap(hbm, pCommands, nCount, szIcon, nState, bAlpha);
  ::DeleteObject(hbm);
  return ok;
}

BOOL CKTImageManager::SetIconsById(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, int nState) {
  return SetIcons(MAKEINTRESOURCE(nIDBitmap), pCommands, nCount, szIcon, nState);
}

// On TRUE the caller must release pItems with delete[], even if nCount is 0; on FALSE it is null.
// Separators are stored as ID 0 and dropped, since they have no picture in the strip: 100, 0, 101
// gives two items.
BOOL CKTImageManager::LoadToolBarResource(UINT nIDToolBar, UINT*& pItems, int& nCount, CSize& szItem) {
  pItems = nullptr;
  nCount = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!ResourceData(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDToolBar), RT_TOOLBAR, &data, &size) || size < 8)
    return FALSE;
  const int nItems = Word(data + 6);
  // The header takes 8 bytes and each item 2, so three items need 14 bytes.
  if (8 + (size_t)nItems * 2 > size) return FALSE;
  pItems = new UINT[nItems ? (size_t)nItems : 1];
  for (int i = 0; i < nItems; ++i) {
    WORD id = Word(data + 8 + (size_t)i * 2);
    if (id != 0) pItems[nCount++] = id;
  }
  szItem = CSize(Word(data + 2), Word(data + 4));
  return TRUE;
}

BOOL CKTImageManager::SetIconsFromToolBar(UINT nIDToolBar, HBITMAP hBitmap, int nState) {
  UINT* pItems = nullptr;
  int nCount = 0;
  CSize szItem;
  if (!LoadToolBarResource(nIDToolBar, pItems, nCount, szItem)) return FALSE;
  BOOL ok = SetIconsFromBitmap(hBitmap, pItems, nCount, szItem, nState, FALSE);
  delete[] pItems;
  return ok;
}

BOOL CKTImageManager::SetIconsFromToolBarImageList(UINT nIDToolBar, HIMAGELIST hImageList, int nState) {
  UINT* pItems = nullptr;
  int nCount = 0;
  CSize szItem;
  if (!LoadToolBarResource(nIDToolBar, pItems, nCount, szItem)) return FALSE;
  BOOL ok = SetIconsFromImageList(hImageList, pItems, nCount, szItem, nState);
  delete[] pItems;
  return ok;
}

BOOL CKTImageManager::SetIconsFromToolBarResource(UINT nIDToolBar, UINT nIDBitmap, int nState) {
  UINT* pItems = nullptr;
  int nCount = 0;
  CSize szItem;
  if (!LoadToolBarResource(nIDToolBar, pItems, nCount, szItem)) return FALSE;
  // The cell size comes from the bitmap, not from the toolbar resource: a strip 96 wide for four
  // buttons gives cells 24 wide, whatever szItem says.
  BOOL ok = SetIconsById(nIDBitmap, pItems, nCount, CSize(0, 0), nState);
  delete[] pItems;
  return ok;
}

// Looks for an icon group first and stores its images of the wanted size, or all of them when the
// size is (0, 0). Only when there is no such group is the name loaded directly as an icon.
BOOL CKTImageManager::SetIconsFromResource(HMODULE hModule, LPCTSTR lpszName, UINT nCommand, CSize szIcon,
                                           int nState) {
  if (!lpszName) return FALSE;
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (ResourceData(hModule, lpszName, RT_GROUP_ICON, &data, &size)) {
    if (size < 6) return FALSE;
    const int count = Word(data + 4);
    const bool any = szIcon.cx == 0 && szIcon.cy == 0;
    for (int i = 0; i < count; ++i) {
      const size_t at = 6 + (size_t)i * 14;
      // Entries are checked one at a time: the third starts at byte 34 and needs 48. A directory
      // cut short fails here, after the entries before it were stored.
      if (at + 14 > size) return FALSE;
      const BYTE* e = data + at;
      const int w = DirSize(e[0]), h = DirSize(e[1]);
      if (!any && (w != szIcon.cx || h != szIcon.cy)) continue;
      CKTImageManagerIconImage image;
      // The last word of a group entry is the ID of the icon resource that holds the image.
      if (!image.LoadFromResource(hModule, MAKEINTRESOURCE(Word(e + 12)), w, h, FALSE)) return FALSE;
      if (!SetIcon(image, nCommand, CSize(w, h), nState)) return FALSE;
    }
    return TRUE;
  }
  CKTImageManagerIconImage image;
  if (!image.LoadFromResource(hModule, lpszName, szIcon.cx, szIcon.cy, FALSE)) return FALSE;
  return SetIcon(image, nCommand, szIcon, nState);
}

BOOL CKTImageManager::SetIconsFromResource(LPCTSTR lpszName, UINT nCommand, CSize szIcon, int nState) {
  return SetIconsFromResource(AfxGetResourceHandle(), lpszName, nCommand, szIcon, nState);
}

BOOL CKTImageManager::SetIconsFromResource(UINT nIDIcon, UINT nCommand, CSize szIcon, int nState) {
  return SetIconsFromResource(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDIcon), nCommand, szIcon, nState);
}

// An entry that is damaged or of another size is skipped and the rest are still tried. The result
// is TRUE once at least one image was stored.
BOOL CKTImageManager::SetIconFromIcoFile(LPCTSTR lpszPath, UINT nCommand, CSize szIcon, int nState) {
  if (!lpszPath) return FALSE;
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  BOOL stored = FALSE;
  try {
    BYTE header[6];
    if (file.Read(header, sizeof header) != sizeof header) return FALSE;
    const int count = Word(header + 4);
    if (Word(header + 2) != 1 || count == 0) return FALSE;
    // The count is a 16-bit word, so the directory stays below 1 MB whatever the file claims.
    std::vector<BYTE> dir((size_t)count * 16);
    if (file.Read(dir.data(), (UINT)dir.size()) != dir.size()) return FALSE;
    const ULONGLONG length = file.GetLength();
    const bool any = szIcon.cx == 0 && szIcon.cy == 0;
    for (int i = 0; i < count; ++i) {
      const BYTE* e = &dir[(size_t)i * 16];
      const int w = DirSize(e[0]), h = DirSize(e[1]);
      if (!any && (w != szIcon.cx || h != szIcon.cy)) continue;
      const DWORD bytes = Dword(e + 8), offset = Dword(e + 12);
      // The offset is tested before the subtraction, which would otherwise wrap. In a file of 1000
      // bytes, an entry of 200 at offset 900 is skipped, as only 100 remain. The lower limit lets
      // the header be copied below.
      if (bytes < sizeof(BITMAPINFOHEADER) || offset > length || bytes > length - offset) continue;
      std::vector<BYTE> data(bytes);
      file.Seek(offset, CFile::begin);
      if (file.Read(data.data(), bytes) != bytes) continue;
      CKTImageManagerIconImage image;
      BITMAPINFOHEADER bih;
      memcpy(&bih, data.data(), sizeof bih);
      // 32-bit images are kept as bitmaps to save their alpha channel; the others become icons
      // through the system.
      if (bih.biBitCount == 32) {
        image.SetAlphaBitmap(AlphaBitmapFromIconImage(data.data(), data.size()));
      } else {
        image.SetIcon(::CreateIconFromResourceEx(data.data(), bytes, TRUE, 0x00030000, w, h, 0));
      }
      if (!image.IsEmpty() && SetIcon(image, nCommand, CSize(w, h), nState)) stored = TRUE;
    }
  } catch (CException* e) {
    // Images stored before the failure still count in the result.
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return stored;
}

// Merges the other manager's images into this one. Icons are keyed by command and width alone, so
// an image here with the same command and width is overwritten, even if its height differs; all
// others stay.
void CKTImageManager::AddIcons(CKTImageManager* pOther) {
  if (!pOther || pOther == this) return;
  POSITION pos = pOther->m_mapImages.GetStartPosition();
  while (pos) {
    UINT nID;
    CKTImageManagerIconSet* pSource;
    pOther->m_mapImages.GetNextAssoc(pos, nID, pSource);
    CKTImageManagerIconSet* pSet = FindIconSet(nID);
    if (!pSet) {
      pSet = new CKTImageManagerIconSet(nID, this);
      m_mapImages.SetAt(nID, pSet);
    }
    POSITION posIcon = pSource->GetIcons().GetStartPosition();
    while (posIcon) {
      UINT nWidth;
      CKTImageManagerIcon* pIcon;
      pSource->GetIcons().GetNextAssoc(posIcon, nWidth, pIcon);
      CKTImageManagerIcon* pTarget = nullptr;
      if (!pSet->GetIcons().Lookup(nWidth, pTarget)) {
        // Without an owning set the copies stay standalone images.
        pTarget = new CKTImageManagerIcon(nID, (int)nWidth, pIcon->GetHeight(), nullptr);
        pSet->GetIcons().SetAt(nWidth, pTarget);
      }
      pTarget->Copy(pIcon);
    }
  }
}
