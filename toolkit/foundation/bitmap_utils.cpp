// Bitmap and alpha helpers. Every failing path releases what it made: the
// image code calls these on every icon of every toolbar, so a leak per call
// would add up quickly.
#include "toolkit/foundation/bitmap_utils.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/afx_state.h"
#include "platform/afx/afx_types.h"
#include "platform/base/codepage.h"
#include "platform/com/ocidl_picture.h"
#include "platform/comctl/imagelist.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/png_loader.h"
#include "toolkit/foundation/version_helpers.h"

namespace {

// PNG has no predefined resource type like RT_BITMAP, so the images are stored and looked up under
// this type name.
constexpr LPCSTR kPngType = "PNG";

// Reads the first n bytes of a file; false when the file is shorter.
bool ReadFileHead(LPCTSTR lpszPath, void* buf, UINT n) {
  if (!lpszPath) return false;
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return false;
  // CFile reports read errors by throwing a CException pointer, which has to be freed with Delete.
  // The file itself is closed by its destructor on every way out.
  try {
    BYTE* p = static_cast<BYTE*>(buf);
    // A read may deliver fewer bytes than asked for, so the loop goes on until n is used up; a
    // read of zero bytes means the end of the file came first.
    while (n > 0) {
      UINT got = file.Read(p, n);
      if (got == 0) return false;
      p += got;
      n -= got;
    }
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// Compares the first four signature bytes. The size test comes before them, so a shorter block is
// not read past its end.
bool IsPngSignature(const BYTE* p, DWORD size) {
  return p && size >= 4 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G';
}

// On success *data points into the loaded module's own resource data: it must not be freed and is
// valid only while the module stays loaded. The outputs are left alone when the result is false.
bool ResourceBytes(HMODULE hModule, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size, HRSRC* pRes = nullptr) {
  HRSRC hRes = FindResourceA(hModule, name, type);
  if (!hRes) return false;
  HGLOBAL hData = LoadResource(hModule, hRes);
  const BYTE* p = hData ? static_cast<const BYTE*>(LockResource(hData)) : nullptr;
  if (!p) return false;
  *data = p;
  *size = SizeofResource(hModule, hRes);
  if (pRes) *pRes = hRes;
  return true;
}

// The header of a packed DIB, read without assuming alignment.
bool ReadInfoHeader(const BYTE* p, DWORD size, BITMAPINFOHEADER* bih) {
  if (!p || size < sizeof(BITMAPINFOHEADER)) return false;
  memcpy(bih, p, sizeof *bih);
  return true;
}

// Describes uncompressed 32-bit rows, which need no padding. A negative height means top-down
// rows; the image size uses its absolute value, so 16 by -16 gives 16 * 16 * 4 = 1024 bytes.
BITMAPINFOHEADER Header32(int width, int height) {
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = (DWORD)width * (DWORD)(height < 0 ? -height : height) * 4;
  return h;
}

// Makes a DIB section of h's width and height, keeping the sign of the height and with it the row
// order. The pixels belong to the bitmap and go away with it. A refused size returns before
// *ppBits is written, so callers set their pointer to null first.
HBITMAP CreateDib32(const BITMAPINFOHEADER& h, LPBYTE* ppBits) {
  if (h.biWidth <= 0 || h.biHeight == 0) return nullptr;
  BITMAPINFO bmi = {};
  bmi.bmiHeader = h;
  // h may have been copied from a resource, so the fields that must match the structure and format
  // passed here are set again.
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (hbm && !bits) {
    DeleteObject(hbm);
    hbm = nullptr;
  }
  if (ppBits) *ppBits = hbm ? static_cast<LPBYTE>(bits) : nullptr;
  return hbm;
}

// Header and pixels of a 32-bit bitmap, owned.
struct Bits32 {
  // GetBitmapBits32 allocates both blocks with new BYTE[], so they need the array form of
  // unique_ptr.
  std::unique_ptr<BYTE[]> info;
  std::unique_ptr<BYTE[]> bits;
  UINT size = 0;
  const BITMAPINFOHEADER& header() const { return reinterpret_cast<const BITMAPINFO*>(info.get())->bmiHeader; }
  int width() const { return header().biWidth; }
  // The sign of biHeight only records the row order; loops over rows need the absolute value.
  int height() const { return header().biHeight < 0 ? -header().biHeight : header().biHeight; }
};

bool ReadBits32(HBITMAP hBitmap, Bits32* out) {
  PBITMAPINFO info = nullptr;
  LPBYTE bits = nullptr;
  UINT size = 0;
  if (!GetBitmapBits32(nullptr, hBitmap, &info, &bits, &size)) return false;
  // Ownership passes from the raw pointers to out here. On failure out stays as it was.
  out->info.reset(reinterpret_cast<BYTE*>(info));
  out->bits.reset(bits);
  out->size = size;
  return true;
}

// A memory DC that restores its selection and goes away with the scope.
class MemDC {
 public:
  explicit MemDC(HDC ref, HBITMAP hbm = nullptr) : dc_(CreateCompatibleDC(ref)) {
    if (dc_ && hbm) old_ = SelectObject(dc_, hbm);
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first. For
  // the same reason callers declare the bitmap's holder before its MemDC: destruction then runs DC
  // first, bitmap second.
  ~MemDC() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MemDC(const MemDC&) = delete;
  MemDC& operator=(const MemDC&) = delete;
  HDC get() const { return dc_; }
  void Select(HBITMAP hbm) {
    HGDIOBJ prev = SelectObject(dc_, hbm);
    // Only the first selection replaced the DC's original bitmap, so a later Select must not
    // overwrite old_.
    if (!old_) old_ = prev;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

struct BitmapDeleter {
  void operator()(HBITMAP h) const {
    if (h) DeleteObject(h);
  }
};
using BitmapHolder = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

}  // namespace

// ---- Recognising ----

BOOL IsPngFile(LPCTSTR lpszPath) {
  // The short circuit matters: head is filled only when ReadFileHead succeeds.
  BYTE head[4];
  return ReadFileHead(lpszPath, head, sizeof head) && IsPngSignature(head, sizeof head);
}

// Judges by the colour depth alone, read from the info header that follows the file header. The
// pixels are not examined, so a 32-bit file counts even if its alpha bytes are all zero.
BOOL IsAlphaBitmapFile(LPCTSTR lpszPath) {
  BYTE head[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)];
  if (!ReadFileHead(lpszPath, head, sizeof head)) return FALSE;
  BITMAPINFOHEADER bih;
  memcpy(&bih, head + sizeof(BITMAPFILEHEADER), sizeof bih);
  return bih.biBitCount == 32;
}

BOOL IsPngResource(HMODULE hModule, LPCTSTR lpszName) {
  const BYTE* p = nullptr;
  DWORD size = 0;
  return ResourceBytes(hModule, lpszName, kPngType, &p, &size) && IsPngSignature(p, size);
}

BOOL IsPngResource(UINT nIDResource) {
  return IsPngResource(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

// A bitmap resource is stored without a BITMAPFILEHEADER, so its info header is at offset 0,
// unlike in a file.
BOOL IsAlphaBitmapResource(HMODULE hModule, LPCTSTR lpszName) {
  const BYTE* p = nullptr;
  DWORD size = 0;
  BITMAPINFOHEADER bih;
  return ResourceBytes(hModule, lpszName, RT_BITMAP, &p, &size) && ReadInfoHeader(p, size, &bih) &&
         bih.biBitCount == 32;
}

BOOL IsAlphaBitmapResource(UINT nIDResource) {
  return IsAlphaBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

// The comparison first holds at 0x60000.
BOOL IsComCtl6() { return GetComCtlVersion() > 0x5FFFF; }

// True when the icon's colour bitmap has 32 bits per pixel and at least one non-zero alpha byte.
// GetIconInfo hands out new bitmaps, so both must be deleted here.
BOOL IsAlphaIcon(HICON hIcon) {
  if (!hIcon) return FALSE;
  if (!IsComCtl6() && !GetSystemVersion()->IsWinXPOrLater()) return FALSE;
  ICONINFO ii = {};
  if (!GetIconInfo(hIcon, &ii)) return FALSE;
  BOOL alpha = FALSE;
  if (ii.hbmColor) {
    // Starting from -1, CreatePremultipliedBitmap sets detect to 1 at the first pixel with
    // non-zero alpha. If every alpha byte is zero it stays -1 and the icon counts as having no
    // alpha. A bitmap of another depth gives no copy, with the same answer.
    int detect = -1;
    LPBYTE bits = nullptr;
    HBITMAP copy = CreatePremultipliedBitmap(ii.hbmColor, &detect, &bits);
    alpha = copy && bits && detect == 1;
    if (copy) DeleteObject(copy);
    DeleteObject(ii.hbmColor);
  }
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  return alpha;
}

CSize GetIconSize(HICON hIcon) {
  ICONINFO ii = {};
  if (!hIcon || !GetIconInfo(hIcon, &ii)) return CSize(0, 0);
  BITMAP bm = {};
  CSize size(0, 0);
  // A monochrome icon has no colour bitmap; its mask holds two images one above the other. A 32 by
  // 64 mask therefore means a 32 by 32 icon, while a colour icon's mask has the true height.
  if (ii.hbmMask && ::GetObject(ii.hbmMask, sizeof bm, &bm)) size = CSize(bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return size;
}

// ---- Loading ----

HBITMAP LoadBitmapResource(LPCTSTR lpszName, BOOL* pbAlpha) {
  return LoadBitmapResource(AfxGetResourceHandle(), lpszName, pbAlpha);
}

HBITMAP LoadBitmapResource(HMODULE hModule, LPCTSTR lpszName, BOOL* pbAlpha) {
  // A PNG resource takes precedence over a bitmap resource of the same name. The caller owns the
  // returned bitmap; Detach takes it out of png, whose destructor would otherwise still hold it.
  if (IsPngResource(hModule, lpszName)) {
    CKTGraphicBitmapPng png;
    HRSRC hRes = FindResourceA(hModule, lpszName, kPngType);
    if (!png.LoadFromResource(hModule, hRes)) return nullptr;
    if (pbAlpha) *pbAlpha = png.IsAlpha();
    return (HBITMAP)png.Detach();
  }
  BOOL alpha = IsAlphaBitmapResource(hModule, lpszName);
  // Written before the load, so on this path it describes the resource even when the result is
  // null.
  if (pbAlpha) *pbAlpha = alpha;
  if (alpha) return LoadAlphaBitmapResource(hModule, lpszName);
  return (HBITMAP)LoadImageA(hModule, lpszName, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE);
}

HBITMAP LoadBitmapFromFile(LPCTSTR lpszPath, BOOL* pbAlpha) {
  // Tries PNG, then the system's bitmap loader, then the picture loader. pbAlpha is written only
  // when one of the first two succeeds, so a caller that reads it should set it beforehand.
  if (!lpszPath) return nullptr;
  if (IsPngFile(lpszPath)) {
    CKTGraphicBitmapPng png;
    if (!png.LoadFromFile(lpszPath)) return nullptr;
    if (pbAlpha) *pbAlpha = png.IsAlpha();
    return (HBITMAP)png.Detach();
  }
  // A 32-bit file is loaded as a DIB section, which keeps its own format; a device bitmap would
  // take on the display's.
  BOOL alpha = IsAlphaBitmapFile(lpszPath);
  HBITMAP hbm = (HBITMAP)LoadImageA(nullptr, lpszPath, IMAGE_BITMAP, 0, 0,
                                    LR_LOADFROMFILE | LR_DEFAULTSIZE | (alpha ? LR_CREATEDIBSECTION : 0));
  if (hbm) {
    if (pbAlpha) *pbAlpha = alpha;
    return hbm;
  }
  // Any other format is left to the system's picture loader.
  const int nChars = MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, nullptr, 0);
  if (nChars <= 0) return nullptr;
  // The length -1 makes the count include the terminating zero, so wide ends up as a complete
  // string.
  std::vector<WCHAR> wide((size_t)nChars);
  if (MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, wide.data(), nChars) != nChars) return nullptr;
  IPicture* pPicture = nullptr;
  if (FAILED(OleLoadPicturePath(wide.data(), nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(&pPicture))) ||
      !pPicture)
    return nullptr;
  hbm = CreateBitmapFromPicture(pPicture);
  pPicture->Release();
  return hbm;
}

HBITMAP CreateBitmapFromPicture(IPicture* pPicture) {
  if (!pPicture) return nullptr;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  if (FAILED(pPicture->get_Width(&hmWidth)) || FAILED(pPicture->get_Height(&hmHeight))) return nullptr;
  LPBYTE bits = nullptr;
  BitmapHolder bitmap;
  {
    // The inner block ends the DC's life before the bitmap is released to the caller, who thus
    // gets it unselected.
    MemDC dc(nullptr);
    if (!dc.get()) return nullptr;
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch: at 96 dots per inch a width
    // of 1270 gives 48 pixels. MulDiv returns -1 on overflow, which the size test catches too.
    const int cx = MulDiv(GetDeviceCaps(dc.get(), LOGPIXELSX), hmWidth, 2540);
    const int cy = MulDiv(GetDeviceCaps(dc.get(), LOGPIXELSY), hmHeight, 2540);
    // An empty (or absurd) picture has nothing to draw into.
    if (cx <= 0 || cy <= 0) return nullptr;
    bitmap.reset(CreateBitmap32(dc.get(), cx, cy, &bits));
    if (!bitmap) return nullptr;
    dc.Select(bitmap.get());
    RECT rc = {0, 0, cx, cy};
    // Transparent parts of the picture leave this button colour showing.
    FillRect(dc.get(), &rc, GetSysColorBrush(COLOR_BTNFACE));
    // The source runs bottom to top, so the picture lands upright.
    if (FAILED(pPicture->Render(dc.get(), 0, 0, cx, cy, 0, hmHeight - 1, hmWidth, -hmHeight, nullptr)))
      return nullptr;
  }
  return bitmap.release();
}

HBITMAP LoadAlphaBitmapResource(HMODULE hModule, LPCTSTR lpszName) {
  const BYTE* p = nullptr;
  DWORD size = 0;
  BITMAPINFOHEADER bih;
  if (!ResourceBytes(hModule, lpszName, RT_BITMAP, &p, &size) || !ReadInfoHeader(p, size, &bih)) return nullptr;
  if (bih.biBitCount != 32 || bih.biWidth <= 0 || bih.biHeight == 0) return nullptr;
  // Widening before the negation keeps the most negative 32-bit height from overflowing. Even the
  // largest width and height then give a product by 4 that fits 64 bits, so the limit below sees
  // the true size.
  unsigned long long rows = bih.biHeight < 0 ? -(long long)bih.biHeight : bih.biHeight;
  unsigned long long image = (unsigned long long)bih.biWidth * rows * 4;
  // The second test keeps the memcpy inside the resource: a 16 by 16 image needs at least 40 +
  // 1024 bytes.
  if (image > 0x7FFFFFFF || size < sizeof(BITMAPINFOHEADER) + image) return nullptr;
  bih.biSizeImage = (DWORD)image;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateDib32(bih, &bits);
  if (!hbm) return nullptr;
  memcpy(bits, p + sizeof(BITMAPINFOHEADER), (size_t)image);
  return hbm;
}

HBITMAP LoadAlphaBitmapResource(UINT nIDResource) {
  return LoadAlphaBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

// Returns the colour image of the first usable 32-bit entry in an icon file, without its mask.
// nWidth picks an entry by width; 0 accepts any. Entries that don't fit are skipped, and null
// means none did.
HBITMAP LoadAlphaIconFile(LPCTSTR lpszPath, int nWidth) {
  if (!lpszPath) return nullptr;
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return nullptr;
  try {
    ULONGLONG length = file.GetLength();
    if (length < 6 || length > 0x7FFFFFFF) return nullptr;
    std::vector<BYTE> data((size_t)length);
    if (file.Read(data.data(), (UINT)length) != (UINT)length) return nullptr;
    WORD type = (WORD)(data[2] | data[3] << 8);
    WORD count = (WORD)(data[4] | data[5] << 8);
    if (type != 1) return nullptr;
    for (WORD i = 0; i < count; ++i) {
      // The directory starts after a 6-byte header and has 16 bytes per entry, so entry 2 starts
      // at byte 38. A directory cut short by the end of the file ends the search.
      size_t entry = 6 + (size_t)i * 16;
      if (entry + 16 > data.size()) break;
      const BYTE* e = &data[entry];
      DWORD bytes, offset;
      memcpy(&bytes, e + 8, 4);
      memcpy(&offset, e + 12, 4);
      // The offset is compared first, because data.size() - offset is unsigned and would wrap if
      // the offset lay beyond the end.
      if (offset >= data.size() || data.size() - offset < sizeof(BITMAPINFOHEADER)) continue;
      BITMAPINFOHEADER bih;
      memcpy(&bih, &data[offset], sizeof bih);
      if (bih.biBitCount != 32) continue;
      // The width is stored in one byte, with 0 standing for 256. The cast turns an nWidth of 256
      // into 0 as well, so the two match.
      if (nWidth != 0 && e[0] != (BYTE)nWidth) continue;
      // The header's height counts the colour image and the mask together: 64 means a 32-row icon.
      int height = bih.biHeight / 2;
      if (bih.biWidth <= 0 || height <= 0) continue;
      unsigned long long image = (unsigned long long)bih.biWidth * height * 4;
      if (data.size() - offset - sizeof(BITMAPINFOHEADER) < image) continue;
      bih.biHeight = height;
      bih.biSizeImage = (DWORD)image;
      LPBYTE bits = nullptr;
      HBITMAP hbm = CreateDib32(bih, &bits);
      if (!hbm) return nullptr;
      memcpy(bits, &data[offset + sizeof(BITMAPINFOHEADER)], (size_t)image);
      (void)bytes;
      return hbm;
    }
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

// ---- Creating and copying ----

namespace {
// Process-wide: while set, it can refuse any size asked of CreateBitmap32. Code that calls
// CreateDib32 directly does not pass through it.
KTCreateBitmap32Filter g_pfnCreateBitmap32Filter = nullptr;
}  // namespace

void SetCreateBitmap32TestFilter(KTCreateBitmap32Filter pfnFilter) { g_pfnCreateBitmap32Filter = pfnFilter; }

// The DC has no influence on the result. The height is always positive here, so the rows run
// bottom-up and row 0 in memory is the lowest line. The caller owns the bitmap, and the bits live
// as long as it does.
HBITMAP CreateBitmap32(HDC, int nWidth, int nHeight, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  if (nWidth <= 0 || nHeight <= 0) return nullptr;
  if (g_pfnCreateBitmap32Filter && !g_pfnCreateBitmap32Filter(nWidth, nHeight)) return nullptr;
  return CreateDib32(Header32(nWidth, nHeight), ppBits);
}

// Gives direct access to the bitmap's own pixels, not a copy: writes change the bitmap and the
// pointer dies with it. No output is written on FALSE.
BOOL GetDibSection32(HBITMAP hBitmap, int* pWidth, int* pHeight, BOOL* pTopDown, LPBYTE* ppBits) {
  DIBSECTION ds = {};
  // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
  // returns a smaller size and the call fails.
  if (!hBitmap || ::GetObject(hBitmap, sizeof ds, &ds) != (int)sizeof ds) return FALSE;
  if (ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits || ds.dsBm.bmWidth <= 0 || ds.dsBm.bmHeight <= 0) return FALSE;
  // GDI may still hold drawing in its batch; the flush completes it before the caller touches the
  // memory.
  GdiFlush();
  if (pWidth) *pWidth = ds.dsBm.bmWidth;
  if (pHeight) *pHeight = ds.dsBm.bmHeight;
  if (pTopDown) *pTopDown = ds.dsBmih.biHeight < 0;
  if (ppBits) *ppBits = static_cast<LPBYTE>(ds.dsBm.bmBits);
  return TRUE;
}

BOOL GetBitmapBits32(HDC hDC, HBITMAP hBitmap, PBITMAPINFO* ppInfo, LPBYTE* ppBits, UINT* pnSize) {
  // Copies the pixels into new blocks that the caller must free with delete[]. Bitmaps of other
  // depths are refused, not converted. GetDIBits requires that hBitmap is not selected into a DC
  // during the call.
  if (!hBitmap || !ppInfo || !ppBits) return FALSE;
  *ppInfo = nullptr;
  *ppBits = nullptr;
  if (pnSize) *pnSize = 0;
  BITMAP bm = {};
  if (!::GetObject(hBitmap, sizeof bm, &bm) || bm.bmBitsPixel != 32 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return FALSE;
  // A DIB section keeps its own row order, so copies of it match it.
  LONG height = bm.bmHeight;
  DIBSECTION ds = {};
  if (::GetObject(hBitmap, sizeof ds, &ds) == (int)sizeof ds && ds.dsBmih.biHeight < 0) height = -bm.bmHeight;
  unsigned long long image = (unsigned long long)bm.bmWidth * bm.bmHeight * 4;
  if (image > 0x7FFFFFFF) return FALSE;
  const size_t infoSize = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);
  std::unique_ptr<BYTE[]> info(new (std::nothrow) BYTE[infoSize]());
  std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[(size_t)image]);
  if (!info || !bits) return FALSE;
  auto* bmi = reinterpret_cast<PBITMAPINFO>(info.get());
  bmi->bmiHeader = Header32(bm.bmWidth, height);
  HDC dc = hDC ? hDC : GetDC(nullptr);
  int lines = GetDIBits(dc, hBitmap, 0, (UINT)bm.bmHeight, bits.get(), bmi, DIB_RGB_COLORS);
  if (!hDC) ReleaseDC(nullptr, dc);
  // Fewer rows than asked for counts as failure. The unique_ptrs still own both blocks at this
  // point, so the outputs stay null and nothing leaks.
  if (lines != bm.bmHeight) return FALSE;
  *ppInfo = reinterpret_cast<PBITMAPINFO>(info.release());
  *ppBits = bits.release();
  if (pnSize) *pnSize = (UINT)image;
  return TRUE;
}

// The new bitmap has the same row order as the source, which is what lets the pixels go across in
// one block.
HBITMAP CopyAlphaBitmap(HBITMAP hBitmap, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  Bits32 src;
  if (!ReadBits32(hBitmap, &src)) return nullptr;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateDib32(src.header(), &bits);
  if (!hbm) return nullptr;
  memcpy(bits, src.bits.get(), src.size);
  if (ppBits) *ppBits = bits;
  return hbm;
}

// Returns a copy with each colour multiplied by its alpha: 200 at alpha 128 becomes 200 * 128 /
// 255 = 100. With pnDetect null that is all. Otherwise it is read and written: start it at 0 to
// leave a bitmap without evident alpha unmultiplied, or at -1 to accept any non-zero alpha as
// proof.
HBITMAP CreatePremultipliedBitmap(HBITMAP hBitmap, int* pnDetect, LPBYTE* ppBits) {
  if (ppBits) *ppBits = nullptr;
  Bits32 src;
  if (!ReadBits32(hBitmap, &src)) return nullptr;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateDib32(src.header(), &bits);
  if (!hbm) return nullptr;
  memcpy(bits, src.bits.get(), src.size);
  bool sawTransparent = false;
  for (UINT i = 0; i + 3 < src.size; i += 4) {
    BYTE* p = bits + i;
    const int a = p[3];
    p[0] = (BYTE)(p[0] * a / 255);
    p[1] = (BYTE)(p[1] * a / 255);
    p[2] = (BYTE)(p[2] * a / 255);
    if (!pnDetect) continue;
    // Starting from 0, a partly transparent pixel sets 1, and so does an opaque pixel that comes
    // after a fully transparent one. Alpha bytes that are all 0 or all 255 prove nothing and leave
    // it at 0.
    if (a == 0)
      sawTransparent = true;
    else if (a != 255 || sawTransparent || *pnDetect == -1)
      *pnDetect = 1;
  }
  // Still 0 means no alpha was found, so the original colours are put back. Without this a bitmap
  // with zero alpha bytes would turn black.
  if (pnDetect && *pnDetect == 0) memcpy(bits, src.bits.get(), src.size);
  if (ppBits) *ppBits = bits;
  return hbm;
}

HBITMAP CreateMirroredBitmap(HBITMAP hBitmap) {
  Bits32 src;
  if (!ReadBits32(hBitmap, &src)) return nullptr;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateDib32(src.header(), &bits);
  if (!hbm) return nullptr;
  // Each row is reversed on its own, a whole 4-byte pixel at a time: with w = 3 the pixels 0, 1, 2
  // become 2, 1, 0. The row order needs no care, since source and copy share it.
  const int w = src.width(), h = src.height();
  const DWORD* in = reinterpret_cast<const DWORD*>(src.bits.get());
  DWORD* out = reinterpret_cast<DWORD*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[(size_t)y * w + x] = in[(size_t)y * w + (w - 1 - x)];
  return hbm;
}

// Cuts the bitmap into nCount strips of equal width, left to right, which the caller then owns.
// Columns left over by the division are dropped: 100 pixels in 3 parts give strips of 33. Fewer
// columns than parts fails.
BOOL SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pBitmaps) {
  if (nCount <= 0 || !pBitmaps) return FALSE;
  Bits32 src;
  if (!ReadBits32(hBitmap, &src)) return FALSE;
  const int w = src.width(), h = src.height(), part = w / nCount;
  if (part <= 0) return FALSE;
  BITMAPINFOHEADER hdr = src.header();
  hdr.biWidth = part;
  hdr.biSizeImage = (DWORD)part * h * 4;
  const DWORD* in = reinterpret_cast<const DWORD*>(src.bits.get());
  for (int j = 0; j < nCount; ++j) {
    LPBYTE bits = nullptr;
    pBitmaps[j] = CreateDib32(hdr, &bits);
    if (!pBitmaps[j]) {
      // On failure the strips already made are deleted and their slots cleared, so the caller has
      // nothing to free. Slots after j are not written.
      for (int k = 0; k < j; ++k) {
        DeleteObject(pBitmaps[k]);
        pBitmaps[k] = nullptr;
      }
      return FALSE;
    }
    DWORD* out = reinterpret_cast<DWORD*>(bits);
    // Strip j starts j * part pixels into each source row; with strips of 33, strip 2 starts at
    // column 66.
    for (int y = 0; y < h; ++y) memcpy(out + (size_t)y * part, in + (size_t)y * w + (size_t)j * part, (size_t)part * 4);
  }
  return TRUE;
}

// The caller owns the returned icon, which is a new one even when the width does not change, and
// hIcon stays the caller's too.
HICON ScaleIcon(HICON hIcon, int nOldWidth, int nOldHeight, int nNewWidth) {
  if (!hIcon || nNewWidth == 0 || (nOldWidth == 0 && nOldHeight == 0)) return nullptr;
  if (nNewWidth == nOldWidth) return CopyIcon(hIcon);
  if (nOldWidth == 0) return nullptr;
  // Keeps the proportions, with rounding: 32 by 48 scaled to width 16 gives height 24.
  int newHeight = MulDiv(nOldHeight, nNewWidth, nOldWidth);
  if (nNewWidth <= 0 || newHeight <= 0) return nullptr;
  HIMAGELIST list = ImageList_Create(nNewWidth, newHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (!list) return nullptr;
  HICON result = nullptr;
  // The image list does the scaling, since an added icon takes on the list's image size. Index 0
  // confirms that it went in. The extracted icon is independent of the list, which can then be
  // destroyed.
  if (ImageList_AddIcon(list, hIcon) == 0) result = ImageList_ExtractIcon(nullptr, list, 0);
  ImageList_Destroy(list);
  return result;
}

// ---- Blending ----

BOOL AlphaBlendOwn(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc) {
  // Blends in software, for a source whose colours are already multiplied by their alpha. Source
  // and destination are first copied into 32-bit buffers of the destination's size, blended there
  // into a third, and the result is copied back in one step.
  const int w = rcDest.right - rcDest.left, h = rcDest.bottom - rcDest.top;
  const int ws = rcSrc.right - rcSrc.left, hs = rcSrc.bottom - rcSrc.top;
  if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  LPBYTE s = nullptr, d = nullptr, o = nullptr;
  BitmapHolder srcBmp(CreateBitmap32(hdcDest, w, h, &s));
  BitmapHolder dstBmp(CreateBitmap32(hdcDest, w, h, &d));
  BitmapHolder outBmp(CreateBitmap32(hdcDest, w, h, &o));
  if (!srcBmp || !dstBmp || !outBmp) return FALSE;
  MemDC srcDC(hdcDest, srcBmp.get()), dstDC(hdcDest, dstBmp.get());
  if (!srcDC.get() || !dstDC.get()) return FALSE;
  SetLayout(srcDC.get(), 0);
  SetLayout(dstDC.get(), 0);
  // COLORONCOLOR drops or repeats whole pixels. Other modes combine neighbouring pixels, which
  // would mix colour and alpha values.
  SetStretchBltMode(srcDC.get(), COLORONCOLOR);
  SetStretchBltMode(dstDC.get(), COLORONCOLOR);
  if (!StretchBlt(srcDC.get(), 0, 0, w, h, hdcSrc, rcSrc.left, rcSrc.top, ws, hs, SRCCOPY)) return FALSE;
  if (!BitBlt(dstDC.get(), 0, 0, w, h, hdcDest, rcDest.left, rcDest.top, SRCCOPY)) return FALSE;
  // The copies must have reached memory before s and d are read directly.
  GdiFlush();
  const bool srcRtl = (GetLayout(hdcSrc) & LAYOUT_RTL) != 0;
  const bool dstRtl = (GetLayout(hdcDest) & LAYOUT_RTL) != 0;
  for (int y = 0; y < h; ++y) {
    const BYTE* srow = s + (size_t)y * w * 4;
    const BYTE* drow = d + (size_t)y * w * 4;
    BYTE* orow = o + (size_t)y * w * 4;
    for (int x = 0; x < w; ++x) {
      // The buffers run left to right, so one taken from a right-to-left DC is read from its other
      // end.
      const BYTE* sp = srow + (size_t)(srcRtl ? w - 1 - x : x) * 4;
      const BYTE* dp = drow + (size_t)(dstRtl ? w - 1 - x : x) * 4;
      BYTE* op = orow + (size_t)x * 4;
      const int inv = 255 - sp[3];
      for (int c = 0; c < 3; ++c) {
        // Source 100 with alpha 128 over destination 200 gives 100 + 200 * 127 / 255 = 199. The
        // clamp matters for a source that was not premultiplied, where the sum can pass 255 and
        // would wrap in a byte.
        int v = sp[c] + dp[c] * inv / 255;
        op[c] = (BYTE)(v > 255 ? 255 : v);
      }
      op[3] = 0;
    }
  }
  dstDC.Select(outBmp.get());
  return BitBlt(hdcDest, rcDest.left, rcDest.top, w, h, dstDC.get(), 0, 0, SRCCOPY | (dstRtl ? NOMIRRORBITMAP : 0));
}

// Draws without the system's TransparentBlt, by means of a one-bit mask: the mask cuts a black
// hole of the image's shape into the destination, then the image is ORed into it.
BOOL TransparentBltOwn(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc, COLORREF clrTransparent) {
  const int w = rcDest.right - rcDest.left, h = rcDest.bottom - rcDest.top;
  const int ws = rcSrc.right - rcSrc.left, hs = rcSrc.bottom - rcSrc.top;
  if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  BitmapHolder colour(CreateCompatibleBitmap(hdcDest, ws, hs));
  BitmapHolder mask(CreateBitmap(ws, hs, 1, 1, nullptr));
  if (!colour || !mask) return FALSE;
  MemDC colourDC(hdcDest, colour.get()), maskDC(hdcDest, mask.get());
  if (!colourDC.get() || !maskDC.get()) return FALSE;
  BitBlt(colourDC.get(), 0, 0, ws, hs, hdcSrc, rcSrc.left, rcSrc.top, SRCCOPY);
  // Transparent pixels become 1 in the mask.
  SetBkColor(colourDC.get(), clrTransparent);
  BitBlt(maskDC.get(), 0, 0, ws, hs, colourDC.get(), 0, 0, SRCCOPY);
  // Transparent pixels must be black for the final OR to leave the destination alone. Blitting the
  // mask here turns its 1 bits into the background colour, black, and its 0 bits into the text
  // colour, white, so the AND clears just the transparent pixels. A black key needs no clearing.
  if ((clrTransparent & 0xFFFFFF) != 0) {
    SetBkColor(colourDC.get(), RGB(0, 0, 0));
    SetTextColor(colourDC.get(), RGB(255, 255, 255));
    BitBlt(colourDC.get(), 0, 0, ws, hs, maskDC.get(), 0, 0, SRCAND);
  }
  // Now the colours are reversed: mask bits of 1 become white and keep the destination, bits of 0
  // become black and clear it for the image. Both are put back afterwards, as the DC is the
  // caller's.
  COLORREF oldBk = SetBkColor(hdcDest, RGB(255, 255, 255));
  COLORREF oldText = SetTextColor(hdcDest, RGB(0, 0, 0));
  BOOL ok;
  if (w == ws && h == hs) {
    ok = BitBlt(hdcDest, rcDest.left, rcDest.top, w, h, maskDC.get(), 0, 0, SRCAND) &&
         BitBlt(hdcDest, rcDest.left, rcDest.top, w, h, colourDC.get(), 0, 0, SRCPAINT);
  } else {
    ok = StretchBlt(hdcDest, rcDest.left, rcDest.top, w, h, maskDC.get(), 0, 0, ws, hs, SRCAND) &&
         StretchBlt(hdcDest, rcDest.left, rcDest.top, w, h, colourDC.get(), 0, 0, ws, hs, SRCPAINT);
  }
  SetBkColor(hdcDest, oldBk);
  SetTextColor(hdcDest, oldText);
  return ok;
}

BOOL AlphaBlendPremultiplied(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc) {
  // A constant alpha of 255 leaves the blending to the per-pixel alpha alone, and AC_SRC_ALPHA
  // expects colours already multiplied by it.
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  return AlphaBlend(hdcDest, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top, hdcSrc,
                    rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, bf);
}

void DrawAlphaBitmap(HDC hDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                     int cySrc) {
  if (!hDC || !hBitmap) return;
  // The source size defaults to the target size only if both values are 0; a single 0 is passed on
  // as given.
  if (cxSrc == 0 && cySrc == 0) {
    cxSrc = cx;
    cySrc = cy;
  }
  // A bitmap can be selected into only one DC at a time, so hBitmap must not be in use in another.
  MemDC src(hDC, hBitmap);
  if (!src.get()) return;
  CKTImageManager::AlphaBlend(hDC, CRect(x, y, x + cx, y + cy), src.get(), CRect(xSrc, ySrc, xSrc + cxSrc, ySrc + cySrc));
}

void DrawIconScaled(HDC hDC, int x, int y, int cx, int cy, HICON hIcon) {
  if (!hDC || !hIcon) return;
  CRect rc(x, y, x + cx, y + cy);
  // A negative cx asks for a mirrored icon: x = 100 with cx = -16 covers 84 to 100 after
  // normalizing.
  rc.NormalizeRect();
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  LPBYTE bits = nullptr;
  BitmapHolder dib(CreateBitmap32(hDC, rc.Width(), rc.Height(), &bits));
  if (!dib) return;
  const size_t count = (size_t)rc.Width() * rc.Height();
  DWORD* px = reinterpret_cast<DWORD*>(bits);
  // The fill marks pixels the icon does not touch. It has to come before DrawIconEx, and the test
  // after it uses the same value.
  for (size_t i = 0; i < count; ++i) px[i] = 0xFF00FF;
  MemDC mem(hDC, dib.get());
  if (!mem.get()) return;
  // With a negative width the drawing runs leftwards, so it starts at the right edge: cx = -16
  // starts at 16.
  DrawIconEx(mem.get(), cx <= 0 ? -cx : 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
  GdiFlush();
  // Pixels still in the fill colour become fully transparent, the rest fully opaque. Both forms
  // are already valid as premultiplied pixels.
  for (size_t i = 0; i < count; ++i) px[i] = (px[i] & 0xFFFFFF) == 0xFF00FF ? 0 : (px[i] | 0xFF000000);
  CKTImageManager::AlphaBlend(hDC, rc, mem.get(), CRect(0, 0, rc.Width(), rc.Height()));
}

// ---- Single pixels and flattening ----

COLORREF GetBitmapPixel(HBITMAP hBitmap, int x, int y) {
  // CLR_INVALID stands for every failure, including a position outside the bitmap, for which
  // GetPixel returns it itself. The bitmap must not be selected into another DC.
  if (!hBitmap) return CLR_INVALID;
  MemDC dc(nullptr, hBitmap);
  return dc.get() ? GetPixel(dc.get(), x, y) : CLR_INVALID;
}

// Loads and frees the bitmap on each call, so reading many pixels is cheaper with GetBitmapPixel
// on one loaded bitmap.
COLORREF GetBitmapResourcePixel(UINT nIDResource, int x, int y) {
  HBITMAP hbm = (HBITMAP)LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource), IMAGE_BITMAP, 0, 0, 0);
  if (!hbm) return CLR_INVALID;
  COLORREF c = GetBitmapPixel(hbm, x, y);
  DeleteObject(hbm);
  return c;
}

// Makes a 24-bit copy without alpha: each pixel is either kept or replaced by clrBack, with no
// blending at the edges. The caller owns the result.
HBITMAP FlattenAlphaBitmap(HBITMAP hBitmap, COLORREF clrBack) {
  Bits32 src;
  if (!ReadBits32(hBitmap, &src)) return nullptr;
  const int w = src.width(), h = src.height();
  BITMAPINFO bmi = {};
  // Taking over the source header keeps the sign of the height, so row y means the same line in
  // both bitmaps.
  bmi.bmiHeader = src.header();
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biSizeImage = 0;
  void* out = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &out, nullptr, 0);
  if (!hbm || !out) {
    if (hbm) DeleteObject(hbm);
    return nullptr;
  }
  // 24-bit rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes but a stride of 16.
  // The 32-bit source rows need no padding.
  const int stride = ((w * 24 + 31) / 32) * 4;
  for (int y = 0; y < h; ++y) {
    const BYTE* s = src.bits.get() + (size_t)y * w * 4;
    BYTE* d = static_cast<BYTE*>(out) + (size_t)y * stride;
    for (int x = 0; x < w; ++x, s += 4, d += 3) {
      // An alpha of 120 is kept and 119 is replaced. The shift lowers non-zero colour values by
      // one, so 255 becomes 254 and 200 becomes 199.
      if (s[3] >= 120) {
        d[0] = (BYTE)(s[0] * 255 >> 8);
        d[1] = (BYTE)(s[1] * 255 >> 8);
        d[2] = (BYTE)(s[2] * 255 >> 8);
      } else {
        // A DIB stores blue first, while a COLORREF has red in its lowest byte, hence the reversed
        // order.
        d[0] = GetBValue(clrBack);
        d[1] = GetGValue(clrBack);
        d[2] = GetRValue(clrBack);
      }
    }
  }
  return hbm;
}

// The 32-bit original is freed by its holder; only the flattened copy goes to the caller. Null if
// the resource is not a 32-bit bitmap.
HBITMAP LoadFlattenedBitmapResource(UINT nIDResource, COLORREF clrBack) {
  BitmapHolder alpha(LoadAlphaBitmapResource(nIDResource));
  return alpha ? FlattenAlphaBitmap(alpha.get(), clrBack) : nullptr;
}
