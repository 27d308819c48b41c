// Opening a 20-item popup from the menu bar until it is painted: its
// layout, its placement on the screen and its first paint, in the default
// theme on the headless screen. Beside it, the same drawing done directly
// with GDI: 20 rows filled, and 20 captions and 16-pixel icons drawn into a
// memory DC of the popup's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"

namespace {

constexpr int kItems = 20;
constexpr UINT kFirstCommand = 41001;
constexpr int kIconSize = 16;

HBITMAP MakeIconBitmap(COLORREF clr) {
  LPBYTE bits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kIconSize, kIconSize, &bits);
  const DWORD dwPixel = 0xFF000000 | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  for (int i = 0; i < kIconSize * kIconSize; ++i) memcpy(bits + i * 4, &dwPixel, 4);
  return hBitmap;
}

// A frame with its command bars and a menu bar of one 20-item menu.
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
    CMenu menu, items;
    menu.CreateMenu();
    items.CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
      char szCaption[64];
      std::snprintf(szCaption, sizeof(szCaption), "客户资料%02d(&%c)\tCtrl+%c", i + 1, 'A' + i, 'A' + i);
      items.AppendMenu(MF_STRING, kFirstCommand + i, szCaption);
      CKTImageManagerIconImage image;
      image.SetAlphaBitmap(MakeIconBitmap(RGB(40 + 10 * i, 80, 160)));
      ::GetImageManager()->SetIcon(image, kFirstCommand + i, CSize(kIconSize, kIconSize));
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), "客户(&K)");
    if (!menuBar || !menuBar->LoadMenu(&menu, TRUE)) {
      std::fprintf(stderr, "cannot make the menu bar\n");
      std::exit(1);
    }
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    bars->RecalcFrameLayout(FALSE);
    frame->UpdateWindow();
    popup = DYNAMIC_DOWNCAST(CKTPopupBar, menuBar->GetControl(0)->GetCommandBar());
  }
  ~MenuFrame() {
    bars->RemoveAll();
    bars->InternalRelease();
    frame->DestroyWindow();
  }
  CFrameWnd* frame;
  CKTCommandBars* bars;
  CKTMenuBar* menuBar;
  CKTPopupBar* popup;
};

MenuFrame& TheFrame() {
  static MenuFrame frame;
  return frame;
}

void BM_PopupFromMenuBar(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  for (auto _ : state) {
    f.menuBar->SetPopupControl(0, FALSE);
    f.popup->UpdateWindow();
    state.PauseTiming();
    if (!f.popup->GetSafeHwnd() || f.popup->GetControlCount() != kItems) {
      state.SkipWithError("the popup did not open");
      break;
    }
    f.menuBar->SetTrackingMode(0, TRUE, FALSE);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PopupFromMenuBar)->Unit(benchmark::kMicrosecond);

void BM_SameDrawingWithGdi(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  // The popup's size, as the popup lays itself out.
  f.menuBar->SetPopupControl(0, FALSE);
  CRect rcPopup;
  f.popup->GetClientRect(&rcPopup);
  const int nRowHeight = f.popup->GetControl(0)->GetRect().Height();
  f.menuBar->SetTrackingMode(0, TRUE, FALSE);
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hTarget = ::CreateCompatibleBitmap(hScreen, rcPopup.Width(), rcPopup.Height());
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOldTarget = ::SelectObject(hDC, hTarget);
  HDC hIconDC = ::CreateCompatibleDC(hDC);
  HBITMAP hIcon = MakeIconBitmap(RGB(40, 80, 160));
  HGDIOBJ hOldIcon = ::SelectObject(hIconDC, hIcon);
  HFONT hFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
  HBRUSH hRow = ::CreateSolidBrush(::GetSysColor(COLOR_MENU));
  char szCaption[64];
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      RECT rc = {0, i * nRowHeight, rcPopup.Width(), (i + 1) * nRowHeight};
      ::FillRect(hDC, &rc, hRow);
      ::BitBlt(hDC, 4, rc.top + (nRowHeight - kIconSize) / 2, kIconSize, kIconSize, hIconDC, 0, 0, SRCCOPY);
      const int nLength = std::snprintf(szCaption, sizeof(szCaption), "客户资料%02d", i + 1);
      ::SetBkMode(hDC, TRANSPARENT);
      RECT rcText = {28, rc.top, rcPopup.Width() - 60, rc.bottom};
      ::DrawTextA(hDC, szCaption, nLength, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    benchmark::DoNotOptimize(::GetPixel(hDC, 5, 5));
  }
  ::SelectObject(hDC, hOldFont);
  ::DeleteObject(hFont);
  ::DeleteObject(hRow);
  ::SelectObject(hIconDC, hOldIcon);
  ::DeleteObject(hIcon);
  ::DeleteDC(hIconDC);
  ::SelectObject(hDC, hOldTarget);
  ::DeleteObject(hTarget);
  ::DeleteDC(hDC);
}
BENCHMARK(BM_SameDrawingWithGdi)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("命令栏基准");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
