/*
 * Ties a sampled pixel to a picture frame: colours are read from the loaded package on one side
 * and from a memory bitmap on the other, and a test compares the two. SetUp loads the package
 * before it builds the frame, theme and painter, then refreshes the painter's metrics. UseIni
 * swaps the INI text and repeats that refresh. The images are process-wide, so TearDown clears
 * their handle, after the base teardown has run.
 */
#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"

#include <cstring>

namespace ribbontest {

COLORREF PicturePixel(const char* lpszName, int nFrame, int nFrames, int x, int y) {
  CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
  if (!pImage) return CLR_INVALID;
  const CRect rc = pImage->GetSource(nFrame, nFrames);
  DWORD dw = 0;
  if (!pImage->GetPixel(rc.left + x, rc.top + y, dw)) return CLR_INVALID;
  // The picture's pixel has red in bits 16 to 23, while a COLORREF has it in the lowest byte:
  // 0x112233 becomes RGB(0x11, 0x22, 0x33), stored as 0x332211.
  return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}

COLORREF FrameFill(const char* lpszName, int nFrame, int nFrames) {
  CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
  if (!pImage) return CLR_INVALID;
  const CRect rc = pImage->GetSource(nFrame, nFrames);
  // PicturePixel adds the frame's own origin, so only the offset within the frame is passed: (20,
  // 10) for a 40 by 20 frame.
  return PicturePixel(lpszName, nFrame, nFrames, rc.Width() / 2, rc.Height() / 2);
}

Canvas::Canvas(int cx, int cy) {
  CWindowDC screen(nullptr);
  m_dc.CreateCompatibleDC(&screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome one.
  m_bitmap.CreateCompatibleBitmap(&screen, cx, cy);
  m_pOld = m_dc.SelectObject(&m_bitmap);
  m_dc.FillSolidRect(0, 0, cx, cy, kCanvas);
}

// m_bitmap is destroyed before m_dc, so it must be deselected here first.
Canvas::~Canvas() { m_dc.SelectObject(m_pOld); }

// The right and bottom edges are excluded, and an empty rectangle gives false.
bool Canvas::Has(const CRect& rc, COLORREF clr) {
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (m_dc.GetPixel(x, y) == clr) return true;
  return false;
}

CKTPaintManager* RibbonPictureFixture::MakeOffice2007Theme() {
  CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(ktThemeOffice2007);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = ANSI_CHARSET;
  strcpy(lf.lfFaceName, "TamsTest");
  pTheme->SetCommandBarsFont(&lf, FALSE);
  pTheme->RefreshMetrics();
  return pTheme;
}

void RibbonPictureFixture::SetUp() {
  RibbonFixture::SetUp();
  GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), kPackageIni, FALSE);
  ASSERT_TRUE(GetResourceImages()->IsValid());
  pFrame = MakeRibbonFrame();
  ASSERT_NE(pFrame, nullptr);
  pFrame->GetCommandBars()->SetPaintManager(MakeOffice2007Theme());
  pRibbon = RibbonOf(pFrame);
  ASSERT_NE(pRibbon, nullptr);
  pPainter = pRibbon->GetRibbonPaintManager();
  ASSERT_NE(pPainter, nullptr);
  ASSERT_FALSE(pPainter->IsKindOf(RUNTIME_CLASS(CKTRibbonSystemTheme)));
  pPainter->RefreshMetrics();
}

void RibbonPictureFixture::TearDown() {
  RibbonFixture::TearDown();
  GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE);
}

void RibbonPictureFixture::UseIni(const char* lpszIni) {
  GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), lpszIni, FALSE);
  ASSERT_TRUE(GetResourceImages()->IsValid());
  pPainter->RefreshMetrics();
}

}  // namespace ribbontest
