// A 100 x 30 push button drawn from the program's skin package (the
// 32 x 23 normal frame in nine pieces around its 5-pixel sizing margins,
// blended per pixel) beside a plain StretchBlt and a per-pixel AlphaBlend
// of the same frame to the same size, on a 32-bit memory bitmap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

constexpr RECT kButton = {0, 0, 100, 30};

struct Package {
  Package() {
    reader = new CKTSkinManagerResourceFile(&manager);
    const std::string path = std::string(TAMS_SKINS_FOLDER) + "/Tarnwell.twstyles";
    if (!reader->Open(path.c_str(), "NormalRed.ini")) {
      std::fprintf(stderr, "cannot open %s\n", path.c_str());
      std::exit(1);
    }
    schema = reader->CreateSchema();
    schema->ReadProperties();
    button = schema->GetSkinClass("BUTTON");
    image = button->GetImage(button->GetBackgroundImageFile(BP_PUSHBUTTON, 1));
    frame = button->GetFrameSize(image, BP_PUSHBUTTON, 1);
    target = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 128, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    targetBitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(target, targetBitmap);
    // The plain blits read a copy: a bitmap is selected into one DC at a
    // time, and the skin selects the image into its own.
    sourceBitmap = CopyAlphaBitmap(image->GetBitmap());
    source = CreateCompatibleDC(nullptr);
    SelectObject(source, sourceBitmap);
    // The button must really be drawn: its border lands on the black target.
    button->DrawThemeBackground(CDC::FromHandle(target), BP_PUSHBUTTON, 1, &kButton);
    if (GetPixel(target, 50, 0) == RGB(0, 0, 0) || GetPixel(target, 50, 15) == RGB(0, 0, 0)) {
      std::fprintf(stderr, "the push button was not drawn\n");
      std::exit(1);
    }
  }
  ~Package() {
    DeleteDC(source);
    DeleteObject(sourceBitmap);
    DeleteDC(target);
    DeleteObject(targetBitmap);
    schema->InternalRelease();
    reader->InternalRelease();
  }
  CKTSkinManager manager;
  CKTSkinManagerResourceFile* reader;
  CKTSkinManagerSchema* schema;
  CKTSkinManagerClass* button;
  CKTSkinImage* image;
  CSize frame;
  HDC target, source;
  HBITMAP targetBitmap, sourceBitmap;
};

Package& ThePackage() {
  static Package package;
  return package;
}

void BM_SkinPushButton(benchmark::State& state) {
  Package& p = ThePackage();
  CDC* dc = CDC::FromHandle(p.target);
  for (auto _ : state) p.button->DrawThemeBackground(dc, BP_PUSHBUTTON, 1, &kButton);
}
BENCHMARK(BM_SkinPushButton);

void BM_StretchBltOfTheFrame(benchmark::State& state) {
  Package& p = ThePackage();
  for (auto _ : state)
    StretchBlt(p.target, 0, 0, 100, 30, p.source, 0, 0, p.frame.cx, p.frame.cy, SRCCOPY);
}
BENCHMARK(BM_StretchBltOfTheFrame);

void BM_AlphaBlendOfTheFrame(benchmark::State& state) {
  Package& p = ThePackage();
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (auto _ : state) AlphaBlend(p.target, 0, 0, 100, 30, p.source, 0, 0, p.frame.cx, p.frame.cy, blend);
}
BENCHMARK(BM_AlphaBlendOfTheFrame);

}  // namespace

BENCHMARK_MAIN();
