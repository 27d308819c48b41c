// One resize step of a 1024 x 768 frame with the Office 2007 frame hook
// attached (the region made again and the frame drawn by the image frame
// painter into the window DC), beside the platform's own non-client
// painting of the same frame without the hook. The package the program's
// demo carries is embedded, as in the theme tests.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/office2007_theme.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void RegisterFrameClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "FrameHookBench";
  RegisterClassA(&wc);
}

HWND MakeFrame() {
  RegisterFrameClass();
  return CreateWindowExA(0, "FrameHookBench", "影楼客户管理", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth, kHeight,
                         nullptr, nullptr, nullptr, nullptr);
}

void BM_HookedResizeStep(benchmark::State& state) {
  GetResourceImages()->SetHandle(AfxGetInstanceHandle(), "OFFICE2007BLUE_INI", FALSE);
  auto* pTheme = new CKTOffice2007Theme;
  pTheme->RefreshMetrics();
  HWND hWnd = MakeFrame();
  auto* pHook = new CKTOffice2007FrameHook;
  pHook->EnableOffice2007Frame(CWnd::FromHandle(hWnd), pTheme);
  HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(hWnd, hRgn) == ERROR || !pHook->GetFramePaintManager()) {
    std::fprintf(stderr, "the frame is not hooked\n");
    std::exit(1);
  }
  DeleteObject(hRgn);
  CKTFramePaintManager* pPainter = pHook->GetFramePaintManager();
  for (auto _ : state) {
    pHook->UpdateFrameRegion(kWidth, kHeight, TRUE);
    HDC hDC = GetWindowDC(hWnd);
    pPainter->DrawFrame(CDC::FromHandle(hDC), pHook);
    ReleaseDC(hWnd, hDC);
  }
  delete pHook;
  DestroyWindow(hWnd);
  pTheme->InternalRelease();
}
BENCHMARK(BM_HookedResizeStep)->Unit(benchmark::kMicrosecond);

void BM_PlatformNonClientPaint(benchmark::State& state) {
  HWND hWnd = MakeFrame();
  for (auto _ : state) {
    SendMessageA(hWnd, WM_NCPAINT, 1, 0);
  }
  DestroyWindow(hWnd);
}
BENCHMARK(BM_PlatformNonClientPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("边框基准");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
