// The main window's start: made hidden at the default size, then shown
// maximized and painted once, as the program's frame starts; beside a window
// made maximized and visible at once and painted, which needs one backing
// surface only. The screen is the platform's default 1280 x 800.
#include <benchmark/benchmark.h>

#include "platform/afx/afx_win.h"

namespace {

void RegisterMainClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "MainWindowBench";
  RegisterClassA(&wc);
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

void BM_MainWindowShownMaximized(benchmark::State& state) {
  RegisterMainClass();
  for (auto _ : state) {
    HWND h = CreateWindowExA(0, "MainWindowBench", "影楼客户管理", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    UpdateWindow(h);
    state.PauseTiming();
    DestroyWindow(h);
    Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowShownMaximized)->Unit(benchmark::kMillisecond);

void BM_WindowMadeMaximized(benchmark::State& state) {
  RegisterMainClass();
  for (auto _ : state) {
    HWND h = CreateWindowExA(0, "MainWindowBench", "影楼客户管理", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE,
                             CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(h);
    state.PauseTiming();
    DestroyWindow(h);
    Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowMadeMaximized)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
