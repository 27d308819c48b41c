// The GDI+ device contexts and the loader: translucent and opaque fills,
// brushes, ellipse insets, line smoothing and pixel offsets, frame
// corners; the extended context's text and clipping over a caller's
// graphics; the loader's use count and the fall-back to GDI when the
// module lacks an entry point.
#include <cmath>
#include <cstring>

#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "toolkit/markup/tests/markup_pixels_fixture.h"

namespace markuptest {
namespace {

using namespace Gdiplus;

// Counts the graphics objects asked for and exposes the brush maker.
class CountingDevice : public CKTMarkupGdiPlusDeviceContext {
 public:
  explicit CountingDevice(HDC hDC) : CKTMarkupGdiPlusDeviceContext(hDC, hDC) {}
  // The device asks for its graphics through this virtual call, so the count tells whether a
  // primitive took the GDI+ route or stayed with GDI.
  GpGraphics* GetGraphics() override {
    ++m_nGraphics;
    return CKTMarkupGdiPlusDeviceContext::GetGraphics();
  }
  using CKTMarkupGdiPlusDeviceContext::CreateBrush;
  using CKTMarkupGdiPlusDeviceContext::DeleteBrush;
  int m_nGraphics = 0;
};

// A markup context holds GDI+ running.
class MarkupGdiPlusDevice : public MarkupTest {
 protected:
  // The base call must come first, since creating the context is what starts GDI+. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    MarkupTest::SetUp();
    ASSERT_TRUE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  }
};

// Pixels are 0xRRGGBB, so a shift of 16 gives red, 8 green and 0 blue.
int Channel(uint32_t px, int shift) { return (px >> shift) & 0xFF; }

TEST_F(MarkupGdiPlusDevice, TranslucentFillsBlendAndOpaqueOnesStayWithGdi) {
  PixelDib dib(8, 8);
  CountingDevice device(dib.dc);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> half(Solid(RGB(255, 0, 0), 128)), opaque(Solid(RGB(0, 0, 255)));
  // Alpha 128 over white keeps 127/255 of the background: green and blue become 127, and red stays
  // 255. The tolerance of 1 allows for rounding in the blend.
  device.FillRectangle({0, 0, 4, 8}, half);
  EXPECT_EQ(device.m_nGraphics, 1);
  EXPECT_EQ(Channel(dib.At(1, 1), 16), 255);
  EXPECT_NEAR(Channel(dib.At(1, 1), 8), 127, 1);
  EXPECT_NEAR(Channel(dib.At(1, 1), 0), 127, 1);
  // The count stays at 1, so the opaque fill did not ask for a graphics.
  device.FillRectangle({4, 0, 8, 8}, opaque);
  EXPECT_EQ(device.m_nGraphics, 1);
  EXPECT_EQ(dib.At(5, 5), 0x0000FFu);
}

TEST_F(MarkupGdiPlusDevice, AOneStopGradientIsATwoColourBrushOfThatColour) {
  PixelDib dib(8, 8);
  CountingDevice device(dib.dc);
  CKTMarkupAutoPtr<CKTMarkupLinearGradientBrush> brush(Gradient(0, 0, 1, 1, {{RGB(0, 128, 0), 0.4}}));
  // The offset of 0.4 does not matter: with one stop the brush is still a linear gradient, and its
  // stops are opaque 0x008000 throughout. The relative end point (1, 1) is scaled to the 8 by 8
  // rectangle, hence the end at 8.
  GpBrush* pBrush = device.CreateBrush(brush, {0, 0, 8, 8});
  ASSERT_TRUE(pBrush);
  ASSERT_EQ(pBrush->GetType(), BrushTypeLinearGradient);
  const LinearGradientBrush* pLine = static_cast<const LinearGradientBrush*>(pBrush);
  EXPECT_EQ(pLine->GetWrapMode(), WrapModeTileFlipXY);
  for (const auto& stop : pLine->stops()) EXPECT_EQ(stop.second.GetValue(), 0xFF008000u) << stop.first;
  EXPECT_EQ(pLine->start().X, 0);
  EXPECT_EQ(pLine->end().Y, 8);
  device.DeleteBrush(pBrush);
  device.FillRectangle({0, 0, 8, 8}, brush);
  // A single colour in the whole bitmap also means that no pixel was left white or blended at the
  // edges.
  EXPECT_EQ(dib.Colors(), std::set<uint32_t>({0x008000u}));
}

TEST_F(MarkupGdiPlusDevice, AnEllipseIsInsetByHalfItsStroke) {
  PixelDib dib(24, 24);
  CKTMarkupGdiPlusDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> pen(Solid(RGB(0, 0, 0))), fill(Solid(RGB(255, 0, 0)));
  const MARKUP_STROKE_STYLE stroke = {4, pen, nullptr, 0, 0, 0};
  device.DrawEllipse({2, 2, 22, 22}, &stroke, fill);
  // The 16 by 16 ellipse centred in the 20 by 20 one, with its 4-pixel
  // stroke, fills exactly the 20 by 20 box.
  EXPECT_EQ(RectText(dib.Inked()), "2,2,22,22");
  EXPECT_EQ(dib.At(12, 12), 0xFF0000u);
  // At column 12 the stroke takes rows 2 to 5, so row 3 is black while the centre shows the fill.
  EXPECT_EQ(dib.At(12, 3), 0u);
}

TEST_F(MarkupGdiPlusDevice, LinesAreSmoothedOnlyWhenSlantedAndOffsetByTheirWidth) {
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> pen(Solid(RGB(0, 0, 0)));
  struct {
    int x1, y1, x2, y2, thickness;
    bool antiAliased;
    const char* inked;
  } const cases[] = {
      // One pixel on row 5: no offset, pixel centres on whole coordinates.
      {2, 5, 14, 5, 1, false, "2,5,14,6"},
      // Two pixels at 5: the half-pixel offset puts them on rows 4 and 5.
      {2, 5, 14, 5, 2, false, "2,4,14,6"},
      {4, 2, 4, 12, 1, false, "4,2,5,12"},
      {2, 2, 14, 9, 1, true, nullptr},
  };
  for (const auto& c : cases) {
    PixelDib dib(16, 16);
    CKTMarkupGdiPlusDeviceContext device(dib.dc, dib.dc);
    const MARKUP_STROKE_STYLE stroke = {c.thickness, pen, nullptr, 0, 0, 0};
    device.DrawLine(c.x1, c.y1, c.x2, c.y2, &stroke);
    // A crisp line leaves two colours, black and the white ground; smoothing adds greys between
    // them.
    EXPECT_EQ(dib.Colors().size() > 2, c.antiAliased) << c.x1 << "," << c.y1 << " t" << c.thickness;
    if (c.inked) {
      EXPECT_EQ(RectText(dib.Inked()), c.inked) << c.x1 << "," << c.y1 << " t" << c.thickness;
    }
  }
}

// Sides that overlapped would blend the corners twice: red and green would fall from 255 to 127
// and then to about 63, so the corners would come out darker than the middle of a side.
TEST_F(MarkupGdiPlusDevice, ATranslucentFramePaintsEachCornerOnce) {
  PixelDib dib(12, 12);
  CKTMarkupGdiPlusDeviceContext device(dib.dc, dib.dc);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(Solid(RGB(0, 0, 255), 128));
  CKTMarkupAutoPtr<CKTMarkupThickness> thickness(new CKTMarkupThickness(2, 2, 2, 2));
  device.DrawFrame({0, 0, 12, 12}, brush, thickness);
  const uint32_t side = dib.At(0, 6);
  EXPECT_NE(side, kWhite);
  for (const POINT pt : {POINT{0, 0}, POINT{11, 0}, POINT{0, 11}, POINT{11, 11}, POINT{6, 0}, POINT{6, 11}})
    EXPECT_EQ(dib.At(pt.x, pt.y), side) << pt.x << "," << pt.y;
  EXPECT_EQ(dib.At(6, 6), kWhite);
}

// ---- The extended context over a caller's graphics

class MarkupGdiPlusExtended : public MarkupGdiPlusDevice {
 protected:
  void SetUp() override {
    MarkupGdiPlusDevice::SetUp();
    ASSERT_EQ(GdipCreateFromHDC(m_dib.dc, &m_pGraphics), Ok);
    GdipSetPageUnit(m_pGraphics, UnitPixel);
  }
  // This undoes SetUp in reverse: releasing the context may stop GDI+, and the graphics must be
  // gone by then.
  void TearDown() override {
    GdipDeleteGraphics(m_pGraphics);
    MarkupGdiPlusDevice::TearDown();
  }
  PixelDib m_dib{40, 20};
  GpGraphics* m_pGraphics = nullptr;
};

TEST_F(MarkupGdiPlusExtended, MeasuringRoundsBothSidesUp) {
  CKTMarkupDrawingContext dc(m_pGraphics);
  const LOGFONT lf = TestFont(15);
  // GetFont hands out a reference that the test releases at the end, after the drawing context has
  // let go of the font.
  CKTMarkupFont* pFont = m_pContext->GetFont(&lf);
  dc.SetFont(pFont);
  const std::u16string text = u"abc";
  const SIZE size = dc.MeasureString(reinterpret_cast<LPCWSTR>(text.c_str()), 3);
  // What the graphics measures, raised to whole pixels.
  CKTMarkupGdiPlusExtendedDeviceContext* pDevice =
      static_cast<CKTMarkupGdiPlusExtendedDeviceContext*>(dc.GetDeviceContext());
  ASSERT_TRUE(pDevice);
  GpFont* pGpFont = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontA(m_dib.dc, &pFont->GetLogFont(), &pGpFont), Ok);
  // The generic format is a shared object, so the flags are set on a copy.
  GpStringFormat* pFormat = StringFormat::GenericTypographic()->Clone();
  pFormat->SetFormatFlags(0x5800);
  // A layout rectangle of zero size puts no limit on the measured box, so the text does not wrap.
  const RectF empty;
  RectF box;
  ASSERT_EQ(GdipMeasureString(m_pGraphics, reinterpret_cast<LPCWSTR>(text.c_str()), 3, pGpFont, &empty, pFormat,
                              &box, nullptr, nullptr),
            Ok);
  EXPECT_GT(box.Width, 0);
  EXPECT_EQ(size.cx, (LONG)std::ceil(box.Width));
  EXPECT_EQ(size.cy, (LONG)std::ceil(box.Height));
  delete pFormat;
  GdipDeleteFont(pGpFont);
  dc.SetFont(nullptr);
  pFont->Release();
}

TEST_F(MarkupGdiPlusExtended, TextWithoutFontOrBrushDrawsNothing) {
  const LOGFONT lf = TestFont(16);
  CKTMarkupFont* pFont = m_pContext->GetFont(&lf);
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> black(Solid(RGB(0, 0, 0)));
  const std::u16string text = u"ab";
  const MARKUP_TEXT_RUN run = {reinterpret_cast<LPCWSTR>(text.c_str()), 2, {0, 0, 40, 20}};
  {
    CKTMarkupDrawingContext dc(m_pGraphics);
    dc.SetTextColor(black);
    dc.DrawString(run);  // no font
    dc.SetFont(pFont);
    dc.SetTextColor(nullptr);
    dc.DrawString(run);  // no brush
  }
  EXPECT_EQ(RectText(m_dib.Inked()), "40,20,0,0");
  {
    // A fresh context with both font and brush is the counter-check: the same run now paints, so
    // the blank bitmap above came from the missing piece.
    CKTMarkupDrawingContext dc(m_pGraphics);
    dc.SetFont(pFont);
    dc.SetTextColor(black);
    dc.DrawString(run);
  }
  EXPECT_NE(RectText(m_dib.Inked()), "40,20,0,0");
  pFont->Release();
}

TEST_F(MarkupGdiPlusExtended, ClipOperationsSaveAndRestoreThroughRegions) {
  CKTMarkupDrawingContext dc(m_pGraphics);
  dc.IntersectClipRect({2, 2, 30, 18});
  EXPECT_EQ(RectText(dc.GetClipBox()), "2,2,30,18");
  HRGN hSaved = dc.SaveClipRegion();
  ASSERT_TRUE(hSaved);
  // The clips intersect: the larger of 2 and 10 and of 2 and 0, then the smaller of 30 and 40 and
  // of 18 and 8, which leaves 10,2,30,8.
  dc.IntersectClipRect({10, 0, 40, 8});
  EXPECT_EQ(RectText(dc.GetClipBox()), "10,2,30,8");
  // The origin moves the clip box with it.
  dc.OffsetViewportOrg({5, 1});
  EXPECT_EQ(RectText(dc.GetClipBox()), "5,1,25,7");
  // Offsets add up, so the opposite one brings the origin back before the saved region is restored
  // and the box compared.
  dc.OffsetViewportOrg({-5, -1});
  dc.RestoreClipRegion(hSaved);
  EXPECT_EQ(RectText(dc.GetClipBox()), "2,2,30,18");
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(Solid(RGB(0, 0, 255), 200));
  // The fill reaches past the bitmap on all four sides, so only the restored clip can bound what
  // is painted.
  dc.FillRectangle({-5, -5, 50, 50}, brush);
  EXPECT_EQ(RectText(m_dib.Inked()), "2,2,30,18");
}

// ---- The loader

// What a replaced GetProcAddress refuses, and what LoadLibraryA counts.
const char* g_pszMissingEntry = nullptr;
FARPROC(WINAPI* g_pfnGetProcAddress)(HMODULE, LPCSTR) = nullptr;
// Replaces GetProcAddress and refuses a single name. An ordinal arrives as a small number in place
// of a string pointer, so IS_INTRESOURCE has to be asked before strcmp reads it.
FARPROC WINAPI GetProcAddressWithoutOne(HMODULE hModule, LPCSTR lpProcName) {
  if (!IS_INTRESOURCE(lpProcName) && g_pszMissingEntry && strcmp(lpProcName, g_pszMissingEntry) == 0) return nullptr;
  // Goes through the saved pointer, since calling GetProcAddress by name could end up here again.
  return g_pfnGetProcAddress(hModule, lpProcName);
}
int g_nLoads = 0;
HMODULE(WINAPI* g_pfnLoadLibraryA)(LPCSTR) = nullptr;
// Only the exact spelling GdiPlus.dll is counted and refused; other modules load as usual, through
// the function that was replaced.
HMODULE WINAPI LoadLibraryAFailingGdiPlus(LPCSTR lpName) {
  if (lpName && strcmp(lpName, "GdiPlus.dll") == 0) {
    ++g_nLoads;
    return nullptr;
  }
  return g_pfnLoadLibraryA(lpName);
}

// No markup context alive: the loader's count is 0 at the start.
class MarkupGdiPlusLoader : public ::testing::Test {
 protected:
  // Loading is tried when the count leaves 0, so with a context still alive a replaced function
  // would come too late.
  void SetUp() override { ASSERT_EQ(CKTMarkupGdiPlusApi::Instance().GetUseCount(), 0); }
  void TearDown() override {
    platform::RestoreFunction("KERNEL32.dll", "GetProcAddress");
    platform::RestoreFunction("KERNEL32.dll", "LoadLibraryA");
    g_pszMissingEntry = nullptr;
  }
  void MissingEntry(const char* pszName) {
    // The name is set before the replacement goes in, so its first call already knows what to
    // refuse. Call this helper before creating the context under test.
    g_pszMissingEntry = pszName;
    ASSERT_TRUE(platform::ReplaceFunction("KERNEL32.dll", "GetProcAddress",
                                          reinterpret_cast<void*>(&GetProcAddressWithoutOne),
                                          reinterpret_cast<void**>(&g_pfnGetProcAddress)));
  }
};

TEST_F(MarkupGdiPlusLoader, GdiPlusRunsWhileAnyMarkupContextExists) {
  // Later counts are compared with this value, so the test does not depend on other starts in the
  // process.
  const int nBefore = Gdiplus::GdiplusActiveStarts();
  CKTMarkupContext* pFirst = new CKTMarkupContext(nullptr);
  CKTMarkupContext* pSecond = new CKTMarkupContext(nullptr);
  EXPECT_EQ(Gdiplus::GdiplusActiveStarts(), nBefore + 1);
  pFirst->Release();
  EXPECT_EQ(Gdiplus::GdiplusActiveStarts(), nBefore + 1);
  EXPECT_TRUE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  pSecond->Release();
  EXPECT_EQ(Gdiplus::GdiplusActiveStarts(), nBefore);
  EXPECT_FALSE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  // A later context starts it again.
  CKTMarkupContext* pThird = new CKTMarkupContext(nullptr);
  EXPECT_EQ(Gdiplus::GdiplusActiveStarts(), nBefore + 1);
  pThird->Release();
}

TEST_F(MarkupGdiPlusLoader, AFailedLoadIsNotRetriedWhileTheCountIsAboveZero) {
  g_nLoads = 0;
  ASSERT_TRUE(platform::ReplaceFunction("KERNEL32.dll", "LoadLibraryA",
                                        reinterpret_cast<void*>(&LoadLibraryAFailingGdiPlus),
                                        reinterpret_cast<void**>(&g_pfnLoadLibraryA)));
  // Contexts are still created when the load fails. The first one tries and raises the count; the
  // second finds it above 0 and does not try again.
  CKTMarkupContext* pFirst = new CKTMarkupContext(nullptr);
  CKTMarkupContext* pSecond = new CKTMarkupContext(nullptr);
  EXPECT_EQ(g_nLoads, 1);
  EXPECT_FALSE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  pFirst->Release();
  pSecond->Release();
  EXPECT_EQ(CKTMarkupGdiPlusApi::Instance().GetUseCount(), 0);
}

TEST_F(MarkupGdiPlusLoader, AMissingDrawingEntryDrawsThatPrimitiveWithGdi) {
  MissingEntry("GdipFillEllipse");
  CKTMarkupContext* pContext = new CKTMarkupContext(nullptr);
  ASSERT_TRUE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> fill(Solid(RGB(255, 0, 0)));
  PixelDib withGdiPlus(20, 20), withGdi(20, 20);
  {
    CKTMarkupDrawingContext dc(pContext, withGdiPlus.dc);
    dc.DrawEllipse({2, 2, 18, 18}, nullptr, fill);
  }
  // The plain GDI device supplies the expected pixels: with no stroke and the fill entry missing,
  // the ellipse must match it exactly.
  CKTMarkupDeviceContext gdi(withGdi.dc, withGdi.dc);
  gdi.DrawEllipse({2, 2, 18, 18}, nullptr, fill);
  EXPECT_NE(RectText(withGdi.Inked()), "20,20,0,0");
  EXPECT_EQ(withGdiPlus.Pixels(), withGdi.Pixels());
  // Other primitives still use GDI+: a translucent fill blends.
  {
    CKTMarkupDrawingContext dc(pContext, withGdiPlus.dc);
    // This square lies outside the ellipse's box, so it starts out white. GDI would ignore the
    // alpha and leave exactly 0x0000FF; a blend gives a paler blue.
    CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> half(Solid(RGB(0, 0, 255), 128));
    dc.FillRectangle({0, 0, 2, 2}, half);
  }
  EXPECT_NE(withGdiPlus.At(0, 0), 0x0000FFu);
  pContext->Release();
}

TEST_F(MarkupGdiPlusLoader, WithoutItsStartFunctionGdiPlusIsUnavailableAndGdiDrawsEverything) {
  MissingEntry("GdiplusStartup");
  const int nBefore = Gdiplus::GdiplusActiveStarts();
  CKTMarkupContext* pContext = new CKTMarkupContext(nullptr);
  EXPECT_FALSE(CKTMarkupGdiPlusApi::Instance().IsStarted());
  EXPECT_EQ(Gdiplus::GdiplusActiveStarts(), nBefore);
  PixelDib dib(20, 20);
  {
    CKTMarkupDrawingContext dc(pContext, dib.dc);
    CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> half(Solid(RGB(0, 0, 255), 128)), pen(Solid(RGB(0, 0, 0)));
    dc.FillRectangle({0, 0, 4, 4}, half);
    const MARKUP_STROKE_STYLE stroke = {2, pen, nullptr, 0, 0, 0};
    dc.DrawEllipse({4, 4, 16, 16}, &stroke, half);
    dc.DrawLine(0, 19, 19, 10, &stroke);
  }
  EXPECT_EQ(dib.At(1, 1), 0x0000FFu);  // opaque: GDI ignores alpha
  EXPECT_EQ(dib.At(10, 10), 0x0000FFu);
  pContext->Release();
  // The use count rises and falls with the contexts even though GDI+ never started.
  EXPECT_EQ(CKTMarkupGdiPlusApi::Instance().GetUseCount(), 0);
}

}  // namespace
}  // namespace markuptest
