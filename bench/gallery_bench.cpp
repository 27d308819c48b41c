// One animation tick of a gallery of 400 items (the layout of every item
// and the drawing of those in view into a memory DC), beside drawing the
// icons and item rectangles of the items in view at the same offsets
// directly with DrawIconEx and FillRect.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kItems = 400;
constexpr int kIcon = 16;
constexpr int kItem = 20;
// Ten items to a row, ten rows in view: 40 rows of content.
constexpr int kAreaWidth = 10 * kItem;
constexpr int kAreaHeight = 10 * kItem;

HBITMAP MakeIconBitmap(int nSeed) {
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kIcon, kIcon, &pBits);
  for (int i = 0; i < kIcon * kIcon; ++i) {
    pBits[i * 4 + 0] = static_cast<BYTE>(nSeed * 7);
    pBits[i * 4 + 1] = static_cast<BYTE>(nSeed * 13 + i);
    pBits[i * 4 + 2] = static_cast<BYTE>(200 - nSeed);
    pBits[i * 4 + 3] = 0xFF;
  }
  return hBitmap;
}

struct Scene {
  Scene() {
    bar = static_cast<CKTCommandBar*>(RUNTIME_CLASS(CKTCommandBar)->CreateObject());
    bar->SetPaintManager(CKTPaintManager::CreateTheme(ktThemeDefault));
    action = new CKTControlAction;
    items = new CKTControlGalleryItems(action);
    for (int i = 0; i < kItems; ++i) {
      CKTImageManagerIconImage image;
      image.SetAlphaBitmap(MakeIconBitmap(i));
      items->GetImageManager()->SetIcon(image, static_cast<UINT>(i + 1), CSize(kIcon, kIcon));
      items->AddItem(i + 1);
      // The same icon as a plain icon handle for the direct drawing.
      HBITMAP hMask = ::CreateBitmap(kIcon, kIcon, 1, 1, nullptr);
      ICONINFO ii{TRUE, 0, 0, hMask, MakeIconBitmap(i)};
      icons.push_back(::CreateIconIndirect(&ii));
      ::DeleteObject(ii.hbmColor);
      ::DeleteObject(hMask);
    }
    gallery = new CKTControlGallery;
    bar->GetControls()->Append(gallery);
    gallery->SetAction(action);
    gallery->SetShowScrollBar(FALSE);
    gallery->SetRect(CRect(0, 0, kAreaWidth, kAreaHeight));
    dc.CreateCompatibleDC(nullptr);
    LPBYTE pBits = nullptr;
    hTarget = CreateBitmap32(nullptr, kAreaWidth, kAreaHeight, &pBits);
    hOld = ::SelectObject(dc.m_hDC, hTarget);
    brush = ::CreateSolidBrush(RGB(250, 250, 240));
  }
  ~Scene() {
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteObject(hTarget);
    ::DeleteObject(brush);
    for (HICON h : icons) ::DestroyIcon(h);
    bar->InternalRelease();
    action->InternalRelease();
  }
  CKTCommandBar* bar;
  CKTControlAction* action;
  CKTControlGalleryItems* items;
  CKTControlGallery* gallery;
  std::vector<HICON> icons;
  CDC dc;
  HBITMAP hTarget;
  HGDIOBJ hOld;
  HBRUSH brush;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// A tick: the offset moves by a step, the items are laid out and drawn.
void BM_GalleryAnimationTick(benchmark::State& state) {
  Scene& s = TheScene();
  int nOffset = 0;
  for (auto _ : state) {
    nOffset = (nOffset + 7) % (40 * kItem - kAreaHeight);
    s.gallery->ScrollTo(nOffset);
    s.gallery->RepositionItems();
    s.gallery->DrawItems(&s.dc);
  }
  state.counters["items"] = kItems;
}
BENCHMARK(BM_GalleryAnimationTick)->Unit(benchmark::kMicrosecond);

// The items a tick draws, those whose row is in view at the same offsets,
// each rectangle filled and icon drawn; the gallery lays out all 400 but
// draws only these.
void BM_DirectIconsAndRectangles(benchmark::State& state) {
  Scene& s = TheScene();
  int nOffset = 0;
  int64_t nDrawn = 0;
  for (auto _ : state) {
    nOffset = (nOffset + 7) % (40 * kItem - kAreaHeight);
    const int nFirstRow = nOffset / kItem;
    const int nEndRow = std::min((nOffset + kAreaHeight + kItem - 1) / kItem, kItems / 10);
    for (int i = nFirstRow * 10; i < nEndRow * 10; ++i) {
      const int x = (i % 10) * kItem;
      const int y = (i / 10) * kItem - nOffset;
      RECT rc{x, y, x + kItem, y + kItem};
      ::FillRect(s.dc.m_hDC, &rc, s.brush);
      ::DrawIconEx(s.dc.m_hDC, x + 2, y + 2, s.icons[static_cast<size_t>(i)], kIcon, kIcon, 0, nullptr, DI_NORMAL);
      ++nDrawn;
    }
  }
  state.counters["items"] = kItems;
  state.counters["drawn"] =
      benchmark::Counter(static_cast<double>(nDrawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DirectIconsAndRectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("图库基准");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
