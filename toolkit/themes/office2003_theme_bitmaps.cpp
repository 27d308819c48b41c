// Toolbar bitmaps in the Office 2003 colours: a 16-colour bitmap resource
// whose colour table has nine classic colours replaced by softer ones, then
// handed to the image manager.
//
// Only a well-formed 16-colour resource is drawn: an uncompressed header,
// 4 bits per pixel, a full table of 16 colours, and header, colour table and pixel
// rows all inside the resource. Anything else gives NULL, so a bitmap of
// another depth is never read through a 16-entry table or past its end.
#include <cstring>

#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/office2003_theme.h"

namespace {

constexpr int kTableEntries = 16;
constexpr WORD kBitCount = 4;
constexpr size_t kTableBytes = kTableEntries * sizeof(RGBQUAD);

// The classic colours and the theme's replacements.
const struct {
  COLORREF from;
  COLORREF to;
} kRecolourMap[] = {
    {RGB(0, 128, 0), RGB(0, 151, 94)},     {RGB(255, 0, 0), RGB(255, 90, 42)},
    {RGB(128, 0, 0), RGB(213, 79, 74)},    {RGB(0, 0, 255), RGB(58, 123, 252)},
    {RGB(0, 0, 128), RGB(1, 81, 205)},     {RGB(128, 128, 128), RGB(149, 147, 145)},
    {RGB(128, 128, 0), RGB(228, 167, 8)},  {RGB(192, 192, 192), RGB(205, 198, 187)},
    {RGB(255, 255, 0), RGB(255, 217, 33)},
};

// A header with its 16-entry colour table, as the drawing call takes it.
struct HeaderWithTable {
  BITMAPINFOHEADER header;
  RGBQUAD colors[kTableEntries];
};

// The offset of the pixel rows when the resource is a well-formed
// 16-colour bitmap of dwSize bytes, else 0.
size_t PixelOffset(const BYTE* pData, DWORD dwSize) {
  if (dwSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER header;
  memcpy(&header, pData, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > dwSize) return 0;
  if (header.biBitCount != kBitCount || header.biPlanes != 1 || header.biCompression != BI_RGB) return 0;
  // The pixels follow a full table; a shorter one would move them.
  if (header.biClrUsed != 0 && header.biClrUsed != kTableEntries) return 0;
  if (header.biWidth <= 0 || header.biHeight == 0) return 0;
  const uint64_t nRows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  const uint64_t nStride = ((static_cast<uint64_t>(header.biWidth) * kBitCount + 31) / 32) * 4;
  const uint64_t nOffset = static_cast<uint64_t>(header.biSize) + kTableBytes;
  if (nOffset + nStride * nRows > dwSize) return 0;
  return static_cast<size_t>(nOffset);
}

}  // namespace

HBITMAP CKTOffice2003Theme::LoadRecolouredBitmap(UINT nID) {
  if (LOWORD(nID) == 0) return nullptr;
  HINSTANCE hInstance = AfxGetResourceHandle();
  HRSRC hResource = ::FindResource(hInstance, MAKEINTRESOURCE(nID), RT_BITMAP);
  if (!hResource) return nullptr;
  HGLOBAL hGlobal = ::LoadResource(hInstance, hResource);
  const BYTE* pData = hGlobal ? static_cast<const BYTE*>(::LockResource(hGlobal)) : nullptr;
  const DWORD dwSize = ::SizeofResource(hInstance, hResource);
  if (!pData) return nullptr;
  const size_t nPixels = PixelOffset(pData, dwSize);
  if (nPixels == 0) return nullptr;

  HeaderWithTable info{};
  memcpy(&info.header, pData, sizeof(BITMAPINFOHEADER));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  memcpy(info.colors, pData + (nPixels - kTableBytes), kTableBytes);
  const COLORREF clrMask = GetImageManager()->GetMaskColor();
  for (RGBQUAD& entry : info.colors) {
    const COLORREF clr = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    if (clr == clrMask) continue;
    for (const auto& map : kRecolourMap) {
      if (clr != map.from) continue;
      entry.rgbRed = GetRValue(map.to);
      entry.rgbGreen = GetGValue(map.to);
      entry.rgbBlue = GetBValue(map.to);
      break;
    }
  }

  const int cx = info.header.biWidth;
  const int cy = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
  HDC hMemory = ::CreateCompatibleDC(hScreen);
  ::ReleaseDC(nullptr, hScreen);
  if (!hBitmap || !hMemory) {
    if (hBitmap) ::DeleteObject(hBitmap);
    if (hMemory) ::DeleteDC(hMemory);
    return nullptr;
  }
  HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
  ::StretchDIBits(hMemory, 0, 0, cx, cy, 0, 0, cx, cy, pData + nPixels, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
  ::SelectObject(hMemory, hOld);
  ::DeleteDC(hMemory);
  return hBitmap;
}

BOOL CKTOffice2003Theme::LoadToolBarIcons(UINT nID) {
  HBITMAP hBitmap = LoadRecolouredBitmap(nID);
  if (!hBitmap) return FALSE;
  const BOOL bResult = GetImageManager()->SetIconsFromToolBar(nID, hBitmap, 0);
  ::DeleteObject(hBitmap);
  return bResult;
}

BOOL CKTOffice2003Theme::LoadBitmapIcons(UINT nIDBitmap, const UINT* pIds, int nCount, CSize szIcon) {
  HBITMAP hBitmap = LoadRecolouredBitmap(nIDBitmap);
  if (!hBitmap) return FALSE;
  const BOOL bResult = GetImageManager()->SetIconsFromBitmap(hBitmap, pIds, nCount, szIcon, 0, FALSE);
  ::DeleteObject(hBitmap);
  return bResult;
}
