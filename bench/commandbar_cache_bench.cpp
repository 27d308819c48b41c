// The command bar's painting cache: a whole menu bar of the command-bars
// demo's menu redrawn through the cache (rendered into the cache, then
// copied to the window) beside the same redraw with the cache off (rendered
// through a passing buffer); a repaint from the cache alone (nothing
// rendered, the kept image copied to the window) and one fade step blended
// over the bar's size, each beside a plain memcpy of a 32-bit buffer of the
// bar's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bar_animation.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/menu_bar.h"

namespace {

// The top-level menus of the demo frame, each with a few commands.
const char* const kMenus[] = {"文件(&F)", "编辑(&E)", "视图(&V)", "客户(&K)", "报表(&R)", "帮助(&H)"};
constexpr int kItemsPerMenu = 6;
constexpr UINT kFirstCommand = 42001;

struct MenuFrame {
  MenuFrame() {
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "命令栏", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 800, 510))) {
      std::fprintf(stderr, "cannot make the frame\n");
      std::exit(1);
    }
    bars = static_cast<CKTCommandBars*>(RUNTIME_CLASS(CKTCommandBars)->CreateObject());
    bars->SetSite(frame);
    bars->EnableDocking();
    menuBar = bars->SetMenu("Menu Bar", 0);
    CMenu menu;
    menu.CreateMenu();
    UINT nID = kFirstCommand;
    for (const char* pszMenu : kMenus) {
      CMenu items;
      items.CreatePopupMenu();
      for (int i = 0; i < kItemsPerMenu; ++i) {
        char szCaption[32];
        std::snprintf(szCaption, sizeof(szCaption), "命令%02d", i + 1);
        items.AppendMenu(MF_STRING, nID++, szCaption);
      }
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), pszMenu);
    }
    if (!menuBar || !menuBar->LoadMenu(&menu, TRUE)) {
      std::fprintf(stderr, "cannot make the menu bar\n");
      std::exit(1);
    }
    bars->RecalcFrameLayout(FALSE);
    frame->UpdateWindow();
    menuBar->SetAnimationOption(TRUE);  // paint through the cache
    menuBar->GetClientRect(&rcBar);
  }
  ~MenuFrame() {
    bars->RemoveAll();
    bars->InternalRelease();
    frame->DestroyWindow();
  }
  size_t Bytes() const { return static_cast<size_t>(rcBar.Width()) * static_cast<size_t>(rcBar.Height()) * 4; }
  CFrameWnd* frame;
  CKTCommandBars* bars;
  CKTMenuBar* menuBar;
  CRect rcBar;
};

MenuFrame& TheFrame() {
  static MenuFrame frame;
  return frame;
}

void BM_MenuBarRedrawThroughCache(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  for (auto _ : state) {
    f.menuBar->Redraw(&f.rcBar, FALSE);
    f.menuBar->UpdateWindow();
  }
  if (!f.menuBar->GetAnimation()->GetCache()) state.SkipWithError("the bar kept no cache");
  state.counters["width"] = f.rcBar.Width();
  state.counters["height"] = f.rcBar.Height();
}
BENCHMARK(BM_MenuBarRedrawThroughCache)->Unit(benchmark::kMicrosecond);

// The same redraw with the cache off: each paint renders through a buffer
// and keeps nothing.
void BM_MenuBarRedrawWithoutCache(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  f.menuBar->SetAnimationOption(FALSE);
  for (auto _ : state) {
    f.menuBar->Redraw(&f.rcBar, FALSE);
    f.menuBar->UpdateWindow();
  }
  if (f.menuBar->GetAnimation()->GetCache()) state.SkipWithError("the bar kept a cache");
  f.menuBar->SetAnimationOption(TRUE);
}
BENCHMARK(BM_MenuBarRedrawWithoutCache)->Unit(benchmark::kMicrosecond);

// A paint with nothing changed: the kept image copied to the window.
void BM_MenuBarRepaintFromCache(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  f.menuBar->Redraw(&f.rcBar, FALSE);
  f.menuBar->UpdateWindow();
  for (auto _ : state) {
    f.menuBar->InvalidateRect(nullptr, FALSE);
    f.menuBar->UpdateWindow();
  }
  if (!f.menuBar->GetAnimation()->GetCache() || f.menuBar->GetAnimation()->IsDirty())
    state.SkipWithError("the bar did not paint from its cache");
}
BENCHMARK(BM_MenuBarRepaintFromCache)->Unit(benchmark::kMicrosecond);

void BM_FadeStepOverTheBar(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  std::vector<BYTE> oldBits(f.Bytes(), 40), newBits(f.Bytes(), 220), out(f.Bytes());
  for (auto _ : state) {
    CKTCommandBarAnimation::AlphaBlendBits(out.data(), oldBits.data(), f.rcBar.Width(), f.rcBar.Height(),
                                           newBits.data(), 127);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FadeStepOverTheBar)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheBarSize(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  std::vector<BYTE> src(f.Bytes(), 7), dst(f.Bytes());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOfTheBarSize)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("命令栏缓存基准");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
