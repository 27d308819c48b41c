// Shared pieces of the Office 2007 tests: the package the tests carry (the
// program's demo package, drawn at build time: every frame of a bitmap a
// flat colour with a one-pixel border of another, no two alike), loaded
// into the process-wide resource images, and the colours of its frames read
// back from the bitmaps, so that a pixel of a drawing tells which image,
// frame and part it came from.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/tests/themes_fixture.h"

namespace themetest {

// The package's INI name, and the tests' second INI that names no colour.
inline constexpr const char* kPackageIni = "OFFICE2007BLUE_INI";
inline constexpr const char* kEmptyIni = "EMPTY2007_INI";
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A pixel of a named bitmap of the process-wide package: column x, row y of
// frame nFrame of nFrames; CLR_INVALID when there is no such pixel.
inline COLORREF PackagePixel(const char* lpszName, int nFrame, int nFrames, int x, int y) {
  CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
  if (!pImage) return CLR_INVALID;
  const CRect rc = pImage->GetSource(nFrame, nFrames);
  DWORD dw = 0;
  if (!pImage->GetPixel(rc.left + x, rc.top + y, dw)) return CLR_INVALID;
  return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}
// The flat colour in the middle of a frame, and its border.
inline COLORREF FrameFill(const char* lpszName, int nFrame, int nFrames) {
  CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
  if (!pImage) return CLR_INVALID;
  const CRect rc = pImage->GetSource(nFrame, nFrames);
  return PackagePixel(lpszName, nFrame, nFrames, rc.Width() / 2, rc.Height() / 2);
}
inline COLORREF FrameBorder(const char* lpszName, int nFrame, int nFrames) {
  return PackagePixel(lpszName, nFrame, nFrames, 1, 0);
}
// A colour of the package's INI text.
inline COLORREF PackageColor(const char* lpszSection, const char* lpszKey) {
  return GetResourceImages()->GetImageColor(lpszSection, lpszKey, (COLORREF)-1);
}

// The themes' fixture with the package loaded, and an Office 2007 theme.
class Office2007Fixture : public ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), kPackageIni, FALSE);
    ASSERT_TRUE(GetResourceImages()->IsValid());
    SetTheme(MakeTheme(ktThemeOffice2007));
    office = static_cast<CKTOffice2007Theme*>(theme);
  }
  void TearDown() override {
    office = nullptr;
    ThemeFixture::TearDown();
    GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), kPackageIni, FALSE);
  }

  CKTOffice2007Theme* office = nullptr;
};

}  // namespace themetest
