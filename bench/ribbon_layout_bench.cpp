// A ribbon tab of 12 groups of 8 controls (large and small buttons, a combo
// box and, in one group, a gallery) laid out with a committed
// docking layout at widths from 2000 down to 300 pixels, which reaches
// every reduction level; beside it, a plain toolbar holding the same 96
// controls laid out at the same widths.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"

namespace {

constexpr int kGroups = 12;
constexpr int kPerGroup = 8;
constexpr UINT kFirstCommand = 42001;
constexpr int kGalleryIndex = 3;
constexpr int kComboIndex = 4;
constexpr int kComboWidth = 80;

UINT Id(int nGroup, int nIndex) { return kFirstCommand + static_cast<UINT>(nGroup * kPerGroup + nIndex); }
bool IsLarge(int nGroup, int nIndex) { return nIndex >= kPerGroup - (nGroup % 2 == 0 ? 3 : 2); }

struct RibbonFrame {
  RibbonFrame() {
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "功能区", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 700))) {
      std::fprintf(stderr, "cannot make the frame\n");
      std::exit(1);
    }
    bars = static_cast<CKTCommandBars*>(RUNTIME_CLASS(CKTCommandBars)->CreateObject());
    bars->SetSite(frame);
    bars->EnableDocking();
    CRuntimeClass* pOld = CKTCommandBars::m_pMenuBarClass;
    CKTCommandBars::m_pMenuBarClass = RUNTIME_CLASS(CKTRibbonBar);
    ribbon = KTGetRibbonBar(bars->SetMenu("Ribbon", 0));
    CKTCommandBars::m_pMenuBarClass = pOld;
    toolBar = bars->Add("工具", 0xE801);
    if (!ribbon || !toolBar) {
      std::fprintf(stderr, "cannot make the bars\n");
      std::exit(1);
    }
    // Each group: four small buttons (one a gallery in the middle group), a
    // combo box, then three large buttons in even groups, one small and two
    // large in odd ones, so that every reduction level has work.
    std::vector<UINT> large;
    for (int g = 0; g < kGroups; ++g)
      for (int i = kPerGroup - 3; i < kPerGroup; ++i)
        if (IsLarge(g, i)) large.push_back(Id(g, i));
    CWindowDC screen(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 32 * static_cast<int>(large.size()), 32);
    ribbon->GetImageManager()->SetIconsFromBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), large.data(),
                                                  static_cast<int>(large.size()), CSize(32, 32), 0, FALSE);
    CKTRibbonTab* pTab = ribbon->AddTab("开始", 1);
    for (int g = 0; g < kGroups; ++g) {
      CKTRibbonGroup* pGroup = pTab->AddGroup("组");
      for (int i = 0; i < kPerGroup; ++i) {
        const int nId = static_cast<int>(Id(g, i));
        if (i == kGalleryIndex && g == kGroups / 2) {
          pGroup->AddControl(new CKTControlGallery, nId);
          toolBar->GetControls()->AddControl(new CKTControlGallery, nId);
          continue;
        }
        const int nType = i == kComboIndex ? ktControlComboBox : ktControlButton;
        CKTControl* pInGroup = pGroup->Add(nType, nId);
        CKTControl* pInBar = toolBar->GetControls()->AddByType(nType, nId);
        if (nType == ktControlComboBox) {
          pInGroup->SetWidth(kComboWidth);
          pInBar->SetWidth(kComboWidth);
        }
      }
    }
    bars->RecalcFrameLayout(FALSE);
  }
  ~RibbonFrame() {
    bars->RemoveAll();
    bars->InternalRelease();
    frame->DestroyWindow();
  }
  CFrameWnd* frame;
  CKTCommandBars* bars;
  CKTRibbonBar* ribbon;
  CKTToolBar* toolBar;
};

RibbonFrame& TheFrame() {
  static RibbonFrame frame;
  return frame;
}

void BM_RibbonLayout(benchmark::State& state) {
  RibbonFrame& f = TheFrame();
  const int nWidth = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(f.ribbon->CalcDockingLayout(nWidth, LM_COMMIT | LM_HORZ | LM_HORZDOCK));
  // How far the groups were reduced: collapsed groups, and controls left
  // large and small.
  CKTRibbonGroups* pGroups = f.ribbon->GetSelectedTab()->GetGroups();
  int nCollapsed = 0, nLarge = 0, nSmall = 0;
  for (int g = 0; g < pGroups->GetCount(); ++g) {
    CKTRibbonGroup* pGroup = pGroups->GetAt(g);
    nCollapsed += pGroup->IsReduced() ? 1 : 0;
    for (int i = 0; i < pGroup->GetCount(); ++i) {
      nLarge += pGroup->GetAt(i)->GetBuiltInStyle() == ktButtonLarge ? 1 : 0;
      nSmall += pGroup->GetAt(i)->GetBuiltInStyle() == ktButtonIcon ? 1 : 0;
    }
  }
  state.counters["collapsed"] = nCollapsed;
  state.counters["large"] = nLarge;
  state.counters["small"] = nSmall;
}
BENCHMARK(BM_RibbonLayout)->DenseRange(300, 2000, 100)->Unit(benchmark::kMicrosecond);

void BM_ToolBarLayout(benchmark::State& state) {
  RibbonFrame& f = TheFrame();
  const int nWidth = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(f.toolBar->CalcDockingLayout(nWidth, LM_COMMIT | LM_HORZ | LM_HORZDOCK));
}
BENCHMARK(BM_ToolBarLayout)->DenseRange(300, 2000, 100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("功能区基准");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
