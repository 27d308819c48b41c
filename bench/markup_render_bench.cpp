// Drawing markup, side by side with plain GDI on the same DC:
// - a tooltip-sized markup text (a bold title line over two lines of
//   wrapped text) measured and rendered with KTMarkupMeasureElement and
//   KTMarkupRenderElement, against DrawText of the same plain text with
//   DT_CALCRECT | DT_WORDBREAK and then DT_WORDBREAK;
// - a translucent rounded border with a gradient background (fill and
//   frame) drawn through the GDI+ device context, against the same through
//   the GDI one.
// The width alternates between two values so that every markup measure
// lays the lines out again.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_gdiplus_device_context.h"

namespace {

constexpr int kTipWidth = 240, kTipHeight = 80;
constexpr char kTitle[] = "客户预约";
constexpr char kBody[] = "明天上午十点 wedding studio 外景拍摄，请提前准备礼服 album 和器材。";

// A 32-bit bitmap in a memory DC with the tooltip's font.
struct Surface {
  Surface(int cx, int cy) {
    hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    hOldBitmap = ::SelectObject(hDC, hBitmap);
    hFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    hOldFont = ::SelectObject(hDC, hFont);
  }
  ~Surface() {
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hFont);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
  }
  HDC hDC;
  HBITMAP hBitmap;
  HFONT hFont;
  HGDIOBJ hOldBitmap, hOldFont;
};

void BM_MarkupTooltipText(benchmark::State& state) {
  Surface surface(kTipWidth + 1, kTipHeight);
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  KTMarkupSetDefaultFont(pContext, surface.hFont, (COLORREF)-1);
  const std::string markup = std::string("<StackPanel><TextBlock FontWeight='Bold'>") + kTitle +
                             "</TextBlock><TextBlock TextWrapping='Wrap'>" + kBody + "</TextBlock></StackPanel>";
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, markup.c_str());
  if (!pElement) {
    state.SkipWithError("the text does not parse");
    KTMarkupReleaseContext(&pContext);
    return;
  }
  int n = 0;
  for (auto _ : state) {
    const int cx = kTipWidth + (n++ & 1);
    const SIZE size = KTMarkupMeasureElement(pElement, cx, kTipHeight);
    const RECT rc = {0, 0, size.cx, size.cy};
    KTMarkupRenderElement(pElement, surface.hDC, &rc);
    benchmark::DoNotOptimize(size);
  }
  state.counters["height"] = KTMarkupMeasureElement(pElement, kTipWidth, kTipHeight).cy;
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

void BM_DrawTextTooltipText(benchmark::State& state) {
  Surface surface(kTipWidth + 1, kTipHeight);
  const std::string text = std::string(kTitle) + "\r\n" + kBody;
  ::SetBkMode(surface.hDC, TRANSPARENT);
  int n = 0;
  for (auto _ : state) {
    RECT rc = {0, 0, kTipWidth + (n++ & 1), kTipHeight};
    ::DrawTextA(surface.hDC, text.c_str(), (int)text.size(), &rc, DT_CALCRECT | DT_WORDBREAK);
    ::DrawTextA(surface.hDC, text.c_str(), (int)text.size(), &rc, DT_WORDBREAK);
    benchmark::DoNotOptimize(rc);
  }
}

// The border: a gradient from translucent white to a translucent blue,
// a translucent frame of 1, corners of 4, 120 by 40.
template <class Device>
void DrawBorder(benchmark::State& state) {
  Surface surface(120, 40);
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);  // keeps GDI+ running
  CKTMarkupAutoPtr<CKTMarkupLinearGradientBrush> fill(new CKTMarkupLinearGradientBrush);
  fill->SetStartPoint(0, 0);
  fill->SetEndPoint(0, 1);
  for (const auto& stop : {std::pair<DWORD, double>{0x80FFFFFF, 0}, {0xC0E0B080, 1}}) {
    CKTMarkupAutoPtr<CKTMarkupGradientStop> pStop(new CKTMarkupGradientStop(stop.first & 0xFFFFFF, stop.second));
    pStop->SetValue(CKTMarkupGradientStop::m_pColorProperty, new CKTMarkupColor(stop.first >> 24, stop.first));
    fill->GetGradientStops()->SetContentObject(nullptr, pStop);
  }
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> frame(new CKTMarkupSolidColorBrush(0xA0, RGB(0x33, 0x66, 0x99)));
  CKTMarkupAutoPtr<CKTMarkupThickness> thickness(new CKTMarkupThickness(1, 1, 1, 1));
  const MARKUP_CORNER_RADII radii = {4, 4, 4, 4, 4, 4, 4, 4};
  Device device(surface.hDC, surface.hDC);
  for (auto _ : state) {
    device.FillRoundRectangle({1, 1, 119, 39}, fill, &radii);
    device.DrawRoundFrame({0, 0, 120, 40}, frame, thickness, &radii);
  }
  KTMarkupReleaseContext(&pContext);
}

void BM_GdiPlusDeviceRoundGradientBorder(benchmark::State& state) { DrawBorder<CKTMarkupGdiPlusDeviceContext>(state); }
void BM_GdiDeviceRoundGradientBorder(benchmark::State& state) { DrawBorder<CKTMarkupDeviceContext>(state); }

}  // namespace

BENCHMARK(BM_MarkupTooltipText);
BENCHMARK(BM_DrawTextTooltipText);
BENCHMARK(BM_GdiPlusDeviceRoundGradientBorder);
BENCHMARK(BM_GdiDeviceRoundGradientBorder);
BENCHMARK_MAIN();
