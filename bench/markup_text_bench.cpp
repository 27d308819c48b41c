// Measuring a wrapped text of 200 words (Chinese and Latin) as a markup
// text block with KTMarkupMeasureElement, beside DrawText with DT_CALCRECT
// and DT_WORDBREAK measuring the same text in the same font. The width
// alternates between two values so that every markup measure builds its
// lines again instead of answering from the layout cache.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "toolkit/markup/markup_api.h"

namespace {

constexpr int kWordCount = 200;
constexpr int kWidth = 300;
constexpr int kHeight = 2000;

// GBK text: Latin and Chinese words taking turns, blanks between them.
std::string Words() {
  static const char* const kLatin[] = {"wedding", "photo", "package", "album", "shooting", "costume", "studio"};
  static const char* const kChinese[] = {"婚纱摄影", "套餐", "相册", "外景拍摄", "礼服", "取件日期", "会员卡"};
  std::string text;
  for (int i = 0; i < kWordCount; ++i) {
    if (i) text += ' ';
    text += i % 2 ? kChinese[i % 7] : kLatin[i % 7];
  }
  return text;
}

struct TextFixture {
  TextFixture() {
    hDC = ::CreateCompatibleDC(nullptr);
    hFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    hOld = ::SelectObject(hDC, hFont);
    text = Words();
  }
  ~TextFixture() {
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
    ::DeleteDC(hDC);
  }
  HDC hDC;
  HFONT hFont;
  HGDIOBJ hOld;
  std::string text;
};

void BM_MarkupMeasureWrappedText(benchmark::State& state) {
  TextFixture fixture;
  CKTMarkupContext* pContext = KTMarkupCreateContext(nullptr);
  // The DC's font is the text's.
  KTMarkupSetDefaultFont(pContext, fixture.hFont, (COLORREF)-1);
  const std::string markup = "<TextBlock TextWrapping='Wrap'>" + fixture.text + "</TextBlock>";
  CKTMarkupUIElement* pElement = KTMarkupParseText(pContext, markup.c_str());
  if (!pElement) {
    state.SkipWithError("the text does not parse");
    KTMarkupReleaseContext(&pContext);
    return;
  }
  int n = 0;
  for (auto _ : state) {
    const SIZE size = KTMarkupMeasureElement(pElement, kWidth + (n++ & 1), kHeight);
    benchmark::DoNotOptimize(size);
  }
  state.counters["height"] = KTMarkupMeasureElement(pElement, kWidth, kHeight).cy;
  KTMarkupReleaseElement(&pElement);
  KTMarkupReleaseContext(&pContext);
}

void BM_DrawTextMeasureWrappedText(benchmark::State& state) {
  TextFixture fixture;
  int n = 0;
  RECT rc = {0, 0, 0, 0};
  for (auto _ : state) {
    rc = {0, 0, kWidth + (n++ & 1), kHeight};
    ::DrawTextA(fixture.hDC, fixture.text.c_str(), (int)fixture.text.size(), &rc, DT_CALCRECT | DT_WORDBREAK);
    benchmark::DoNotOptimize(rc);
  }
  rc = {0, 0, kWidth, kHeight};
  ::DrawTextA(fixture.hDC, fixture.text.c_str(), (int)fixture.text.size(), &rc, DT_CALCRECT | DT_WORDBREAK);
  state.counters["height"] = rc.bottom;
}

}  // namespace

BENCHMARK(BM_MarkupMeasureWrappedText);
BENCHMARK(BM_DrawTextMeasureWrappedText);

BENCHMARK_MAIN();
