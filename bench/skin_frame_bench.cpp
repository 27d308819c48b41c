// The cost of the skin on painting and on a colour query: a dialog made
// like the login (caption with a close button, two edits, a push button)
// painted whole, non-client and client, without a skin and with the
// program's package loaded; and GetSysColor through the skin's installed
// replacement against the platform's own function, a million calls each.
// The skinned runs come after the plain ones: loading the package installs
// the replacements for the rest of the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/controls/controls.h"
#include "platform/gdi/syscolor.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_manager.h"

namespace {

constexpr int kCallsPerIteration = 1000000;

HWND MakeLoginLikeDialog() {
  HWND dlg = CreateWindowExA(WS_EX_DLGMODALFRAME, "SkinBenchDialog", "登陆管理",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 312, 228, nullptr, nullptr,
                             nullptr, nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "admin", WS_CHILD | WS_VISIBLE, 70, 120, 135, 20, dlg, nullptr, nullptr,
                  nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 70, 144, 135, 20, dlg, nullptr,
                  nullptr, nullptr);
  CreateWindowExA(0, "Button", "(L)登陆", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 218, 120, 78, 44, dlg, nullptr,
                  nullptr, nullptr);
  return dlg;
}

void RegisterDialogClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SkinBenchDialog";
  RegisterClassA(&wc);
}

void LoadPackage() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const std::string path = std::string(TAMS_SKINS_FOLDER) + "/Tarnwell.twstyles";
  if (!KTSkinManager()->LoadSkin(path.c_str(), "NormalRed.ini")) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
}

void PaintDialog(benchmark::State& state, bool skinned) {
  RegisterDialogClass();
  HWND dlg = MakeLoginLikeDialog();
  // The skinned dialog must really be skinned: its region is cut from the
  // caption image's corners.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = GetWindowRgn(dlg, region) != ERROR;
  DeleteObject(region);
  if (hasRegion != skinned) {
    std::fprintf(stderr, "the dialog is %s\n", skinned ? "not skinned" : "skinned");
    std::exit(1);
  }
  for (auto _ : state) {
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  DestroyWindow(dlg);
}

void BM_DialogPaintPlain(benchmark::State& state) {
  KTSkinManager();  // the manager without a skin: objects stay passive
  PaintDialog(state, false);
}

void BM_DialogPaintSkinned(benchmark::State& state) {
  LoadPackage();
  PaintDialog(state, true);
}

void BM_GetSysColorOriginal(benchmark::State& state) {
  for (auto _ : state) {
    DWORD sum = 0;
    for (int i = 0; i < kCallsPerIteration; ++i) sum += platform::original::GetSysColor(i % 31);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_GetSysColorReplaced(benchmark::State& state) {
  LoadPackage();
  for (auto _ : state) {
    DWORD sum = 0;
    for (int i = 0; i < kCallsPerIteration; ++i) sum += GetSysColor(i % 31);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_DialogPaintPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSysColorOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogPaintSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSysColorReplaced)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
