/*
 * Builds the window, memory DC and theme that a paint test draws with, and takes them down again.
 * SetUp makes the parent and a default theme, then a 32-bit bitmap to draw into and read back. The
 * fixture holds one reference to its theme and adds another for each bar it hands the theme to, so
 * SetTheme can swap themes under existing bars.
 */
#include "toolkit/themes/tests/themes_fixture.h"

#include <cstring>

#include "toolkit/foundation/bitmap_utils.h"

namespace themetest {

LOGFONT TestFont(int nHeight) {
  LOGFONT lf{};
  lf.lfHeight = nHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  return lf;
}

void UseTestFont(CKTPaintManager* pPaintManager) {
  LOGFONT lf = TestFont();
  pPaintManager->SetCommandBarsFont(&lf, FALSE);
}

void ThemeFixture::SetUp() {
  BarFixture::SetUp();
  app = std::make_unique<CWinApp>("主题测试");
  MakeParent(true);
  SetTheme(MakeTheme(ktThemeDefault));
  dc.CreateCompatibleDC(nullptr);
  LPBYTE bits = nullptr;
  bitmap = CreateBitmap32(nullptr, kWidth, kHeight, &bits);
  oldBitmap = ::SelectObject(dc.m_hDC, bitmap);
  Clear();
}

void ThemeFixture::TearDown() {
  // The bars go first, while the theme and application object they were made with still exist.
  for (ThemeBar* pBar : bars) pBar->InternalRelease();
  bars.clear();
  ::SelectObject(dc.m_hDC, oldBitmap);
  // The first bitmap is back in the DC by now, because GDI does not delete a bitmap that is still
  // selected.
  dc.DeleteDC();
  ::DeleteObject(bitmap);
  if (theme) theme->InternalRelease();
  theme = nullptr;
  CKTPaintManager::ReleaseInstance();
  app.reset();
  BarFixture::TearDown();
}

CKTPaintManager* ThemeFixture::MakeTheme(int nTheme) {
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(nTheme);
  // The font is set before the refresh, so the metrics are worked out from the test face.
  UseTestFont(pTheme);
  pTheme->RefreshMetrics();
  return pTheme;
}

void ThemeFixture::SetTheme(CKTPaintManager* pTheme) {
  if (theme) theme->InternalRelease();
  theme = pTheme;
  for (ThemeBar* pBar : bars) {
    pTheme->InternalAddRef();
    pBar->SetPaintManager(pTheme);
  }
}

// Kind and place are set before the window is created, so code running during creation already
// sees them. Recording the bar in bars is how SetTheme and TearDown reach it later.
ThemeBar* ThemeFixture::MakeBar(int nType, int nPosition, const CRect& rc) {
  ThemeBar* pBar = new ThemeBar;
  pBar->SetType(nType);
  pBar->SetPositionField(nPosition);
  theme->InternalAddRef();
  pBar->SetPaintManager(theme);
  pBar->SetImageManager(new CKTImageManager);
  LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
  pBar->CreateEx(0, lpszClass, "bar", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.Width(), rc.Height(), parent,
                 nullptr);
  bars.push_back(pBar);
  return pBar;
}

CKTControl* ThemeFixture::AddControl(ThemeBar* pBar, int nType, int nId, LPCTSTR lpszCaption) {
  CKTControl* pControl = pBar->GetControls()->AddByType(nType, nId);
  if (pControl && lpszCaption) pControl->SetCaption(lpszCaption);
  return pControl;
}

void ThemeFixture::AddIcon(ThemeBar* pBar, UINT nId, DWORD dwPixel, int cx, int cy) {
  LPBYTE bits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, cx, cy, &bits);
  for (int i = 0; i < cx * cy; ++i) memcpy(bits + i * 4, &dwPixel, 4);
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(hBitmap);
  pBar->GetImageManager()->SetIcon(image, nId, CSize(cx, cy));
}

void ThemeFixture::Clear(COLORREF clr) { dc.FillSolidRect(0, 0, kWidth, kHeight, clr); }

}  // namespace themetest
