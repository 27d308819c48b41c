// Skin images: loading from files and resources, the frames of an image,
// and the per-class cache. Bitmap resources are checked against their size
// before a byte of their pixels is read.
#include "toolkit/skin/skin_image.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/fileapi.h"
#include "platform/resources/resources.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/png_loader.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_reader.h"

namespace {

constexpr LPCSTR kPngResourceType = "PNG";
constexpr int kDefaultIconSize = 32;
constexpr WORD kPaletteVersion = 0x300;

bool HasPngSignature(const BYTE* p, DWORD size) {
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return p && size >= sizeof kSignature && std::memcmp(p, kSignature, sizeof kSignature) == 0;
}

const BYTE* ResourceData(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size, HRSRC* found) {
  HRSRC res = FindResourceA(module, name, type);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(module, res);
  const BYTE* p = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
  if (!p) return nullptr;
  *size = SizeofResource(module, res);
  if (found) *found = res;
  return p;
}

// The palette of a packed DIB of fewer than 24 bits: its colour table with
// red and blue swapped into palette order. Null without a colour table.
HPALETTE CreateDIBPalette(const RGBQUAD* colors, DWORD count) {
  if (count == 0) return nullptr;
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = kPaletteVersion;
  palette->palNumEntries = (WORD)count;
  for (DWORD i = 0; i < count; ++i) {
    palette->palPalEntry[i].peRed = colors[i].rgbRed;
    palette->palPalEntry[i].peGreen = colors[i].rgbGreen;
    palette->palPalEntry[i].peBlue = colors[i].rgbBlue;
    palette->palPalEntry[i].peFlags = 0;
  }
  return CreatePalette(palette);
}

// A device-dependent bitmap of a packed DIB, realised through its palette.
HBITMAP CreateBitmapFromPackedDIB(const BITMAPINFO* info, const void* bits, HPALETTE palette) {
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HPALETTE oldPalette = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (palette) RealizePalette(screen);
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
  if (palette) SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// An RT_BITMAP resource: a packed DIB (header, colour table, pixels). Only
// uncompressed images of the usual depths whose bytes are all there load.
HBITMAP LoadPackedBitmap(const BYTE* data, DWORD size, BOOL* pIs32) {
  BITMAPINFOHEADER header;
  if (size < sizeof header) return nullptr;
  std::memcpy(&header, data, sizeof header);
  const int bits = header.biBitCount;
  if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == INT32_MIN || header.biPlanes != 1 || header.biCompression != BI_RGB)
    return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
  const uint64_t width = (uint64_t)header.biWidth;
  const uint64_t height = (uint64_t)(header.biHeight < 0 ? -(int64_t)header.biHeight : header.biHeight);
  const uint64_t stride = ((bits * width + 31) / 32) * 4;
  uint64_t colors = header.biClrUsed;
  if (colors == 0 && bits <= 8) colors = 1ull << bits;
  if (bits <= 8 && colors > (1ull << bits)) return nullptr;
  const uint64_t tableBytes = colors * sizeof(RGBQUAD);
  const uint64_t pixelBytes = stride * height;
  if ((uint64_t)header.biSize + tableBytes + pixelBytes > size) return nullptr;
  if (pIs32) *pIs32 = bits == 32;

  // An aligned copy of header and colour table for the platform's calls.
  std::vector<BYTE> infoCopy(sizeof(BITMAPINFOHEADER) + (size_t)tableBytes);
  std::memcpy(infoCopy.data(), &header, sizeof header);
  reinterpret_cast<BITMAPINFOHEADER*>(infoCopy.data())->biSize = sizeof header;
  if (tableBytes) std::memcpy(infoCopy.data() + sizeof header, data + header.biSize, (size_t)tableBytes);
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(infoCopy.data());
  const BYTE* pixels = data + header.biSize + tableBytes;

  if (bits < 24) {
    HPALETTE palette =
        CreateDIBPalette(reinterpret_cast<const RGBQUAD*>(infoCopy.data() + sizeof header), (DWORD)colors);
    HBITMAP bitmap = CreateBitmapFromPackedDIB(info, pixels, palette);
    if (palette) DeleteObject(palette);
    return bitmap;
  }
  void* sectionBits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &sectionBits, nullptr, 0);
  if (!bitmap) return nullptr;
  if (!sectionBits) {
    DeleteObject(bitmap);
    return nullptr;
  }
  std::memcpy(sectionBits, pixels, (size_t)pixelBytes);
  return bitmap;
}

// Whether a 32-bit bitmap's alpha bytes mean something: some pixel is not
// opaque, and not every pixel is fully transparent (a 32-bit picture whose
// alpha bytes are all 0 was saved without an alpha channel).
bool HasMeaningfulAlpha(HBITMAP bitmap) {
  int w = 0, h = 0;
  BOOL topDown = FALSE;
  LPBYTE bits = nullptr;
  if (!GetDibSection32(bitmap, &w, &h, &topDown, &bits)) return false;
  bool translucent = false, visible = false;
  const size_t count = (size_t)w * (size_t)h;
  for (size_t i = 0; i < count && !(translucent && visible); ++i) {
    const BYTE a = bits[i * 4 + 3];
    if (a != 255) translucent = true;
    if (a != 0) visible = true;
  }
  return translucent && visible;
}

}  // namespace

CKTSkinImage::CKTSkinImage(CKTSkinManager* manager, BOOL premultiply)
    : m_pManager(manager ? manager : KTSkinManager()), m_bPremultiply(premultiply) {}

CKTSkinImage::~CKTSkinImage() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

void CKTSkinImage::ReplaceBitmap(HBITMAP bitmap) {
  if (m_hBitmap && m_hBitmap != bitmap) DeleteObject(m_hBitmap);
  m_hBitmap = bitmap;
}

void CKTSkinImage::SetBitmap(HBITMAP bitmap, BOOL alpha) {
  ReplaceBitmap(bitmap);
  m_bAlpha = alpha;
  m_bAnalysed = FALSE;
  m_bFiltered = FALSE;
  m_bMirrored = FALSE;
  m_arrSolidRects.clear();
  m_arrSolidColumns.clear();
  m_nWidth = m_nHeight = 0;
  BITMAP bm;
  if (bitmap && GetObjectA(bitmap, sizeof bm, &bm) == sizeof bm) {
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  }
}

// A 32-bit image with meaningful alpha is premultiplied (unless the package
// says it already is) and drawn by blending; any other image is drawn as it
// is.
BOOL CKTSkinImage::TakeLoaded(HBITMAP bitmap, BOOL is32) {
  if (!bitmap) return FALSE;
  BOOL alpha = is32 && HasMeaningfulAlpha(bitmap);
  if (alpha && m_bPremultiply) {
    HBITMAP premultiplied = CreatePremultipliedBitmap(bitmap);
    DeleteObject(bitmap);
    if (!premultiplied) return FALSE;
    bitmap = premultiplied;
  }
  SetBitmap(bitmap, alpha);
  return TRUE;
}

BOOL CKTSkinImage::LoadFile(LPCTSTR path) {
  BOOL is32 = FALSE;
  HBITMAP bitmap = LoadBitmapFromFile(path, &is32);
  return TakeLoaded(bitmap, is32);
}

BOOL CKTSkinImage::LoadResource(HMODULE module, LPCTSTR name) {
  BOOL is32 = FALSE;
  HBITMAP bitmap = LoadBitmapResource(module, name, &is32);
  return TakeLoaded(bitmap, is32);
}

HBITMAP CKTSkinImage::LoadBitmapResource(HMODULE module, LPCTSTR name, BOOL* pIs32) {
  if (pIs32) *pIs32 = FALSE;
  if (!name || (!IS_INTRESOURCE(name) && !*name)) return nullptr;
  DWORD size = 0;
  HRSRC res = nullptr;
  const BYTE* data = ResourceData(module, name, kPngResourceType, &size, &res);
  if (data && HasPngSignature(data, size)) {
    CKTGraphicBitmapPng png;
    if (!png.LoadFromResource(module, res)) return nullptr;
    if (pIs32) *pIs32 = png.IsAlpha();
    return (HBITMAP)png.Detach();
  }
  data = ResourceData(module, name, RT_BITMAP, &size, nullptr);
  return data ? LoadPackedBitmap(data, size, pIs32) : nullptr;
}

BOOL CKTSkinImage::FileExists(LPCTSTR path) {
  if (!path || !*path) return FALSE;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CSize CKTSkinImage::GetIconSize(HICON icon) {
  // The shared helper answers 0 x 0 where the icon cannot be read.
  const CSize size = ::GetIconSize(icon);
  return size.cx || size.cy ? size : CSize(kDefaultIconSize, kDefaultIconSize);
}

CRect CKTSkinImage::GetFrameRect(int index, int count) const {
  const int h = count > 0 ? m_nHeight / count : m_nHeight;
  return CRect(0, index * h, m_nWidth, (index + 1) * h);
}

// ---- The per-class cache ----

CKTSkinImage* CKTSkinImages::GetImage(CKTSkinManagerResourceFile* reader, LPCTSTR fileName) {
  if (!reader || !fileName || !*fileName) return nullptr;
  auto it = m_images.find(fileName);
  if (it != m_images.end()) return it->second.get();
  std::unique_ptr<CKTSkinImage> image(reader->LoadImage(fileName));
  if (!image) return nullptr;
  CKTSkinImage* result = image.get();
  m_images.emplace(CString(fileName), std::move(image));
  return result;
}

CSize CKTSkinImages::GetExtent(CKTSkinManagerResourceFile* reader, LPCTSTR fileName) {
  CKTSkinImage* image = GetImage(reader, fileName);
  return image ? image->GetExtent() : CSize(0, 0);
}
