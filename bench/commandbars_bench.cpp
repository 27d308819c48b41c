// Opening a 20-item popup from the menu bar until it is painted: its
// layout, its placement on the screen and its first paint, in the default
// theme on the headless screen. Beside it, the platform's own popup menu of
// the same 20 items (captions, shortcuts and icons) laid out, shown and
// painted at the same place; and the same drawing done directly with GDI:
// 20 rows filled, 20 captions, shortcuts and 16-pixel icons and the border
// drawn into a memory DC of the popup's size, copied once to a window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menu_window.h"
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

// The popup's window rectangle on the screen, as the menu bar places it.
CRect PopupWindowRect(MenuFrame& f) {
  f.menuBar->SetPopupControl(0, FALSE);
  CRect rc;
  f.popup->GetWindowRect(&rc);
  f.menuBar->SetTrackingMode(0, TRUE, FALSE);
  return rc;
}

// The platform's popup menu of the same items, laid out, shown at the same
// place and painted; closed outside the timing.
void BM_PlatformPopupOpened(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  const CRect rcPopup = PopupWindowRect(f);
  HMENU hMenu = ::CreatePopupMenu();
  std::vector<HBITMAP> icons;
  for (int i = 0; i < kItems; ++i) {
    char szCaption[64];
    std::snprintf(szCaption, sizeof(szCaption), "客户资料%02d(&%c)\tCtrl+%c", i + 1, 'A' + i, 'A' + i);
    ::AppendMenuA(hMenu, MF_STRING, kFirstCommand + i, szCaption);
    icons.push_back(MakeIconBitmap(RGB(40 + 10 * i, 80, 160)));
    MENUITEMINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = icons.back();
    ::SetMenuItemInfoA(hMenu, kFirstCommand + i, FALSE, &info);
  }
  HWND hOwner = f.frame->GetSafeHwnd();
  for (auto _ : state) {
    const SIZE size = platform::user::menu::LayoutPopup(hMenu, hOwner);
    HWND hPopup =
        platform::user::menu::ShowPopupWindow(hMenu, hOwner, POINT{rcPopup.left, rcPopup.top}, size, true);
    state.PauseTiming();
    if (!hPopup) {
      state.SkipWithError("the platform's popup did not open");
      break;
    }
    platform::user::menu::HidePopupWindow(hPopup);
    state.ResumeTiming();
  }
  ::DestroyMenu(hMenu);
  for (HBITMAP hIcon : icons) ::DeleteObject(hIcon);
}
BENCHMARK(BM_PlatformPopupOpened)->Unit(benchmark::kMicrosecond);

void BM_SameDrawingWithGdi(benchmark::State& state) {
  MenuFrame& f = TheFrame();
  // The popup's size and place, as the popup lays itself out.
  f.menuBar->SetPopupControl(0, FALSE);
  CRect rcPopup, rcWindow;
  f.popup->GetClientRect(&rcPopup);
  f.popup->GetWindowRect(&rcWindow);
  const int nRowHeight = f.popup->GetControl(0)->GetRect().Height();
  f.menuBar->SetTrackingMode(0, TRUE, FALSE);
  // A plain shown window where the popup stands, for the one copy.
  HWND hWindow =
      ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, rcWindow.left,
                        rcWindow.top, rcPopup.Width(), rcPopup.Height(), nullptr, nullptr, nullptr, nullptr);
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
  HBRUSH hBorder = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
  const RECT rcAll = {0, 0, rcPopup.Width(), rcPopup.Height()};
  char szCaption[64];
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) {
      RECT rc = {0, i * nRowHeight, rcPopup.Width(), (i + 1) * nRowHeight};
      ::FillRect(hDC, &rc, hRow);
      ::BitBlt(hDC, 4, rc.top + (nRowHeight - kIconSize) / 2, kIconSize, kIconSize, hIconDC, 0, 0, SRCCOPY);
      int nLength = std::snprintf(szCaption, sizeof(szCaption), "客户资料%02d(&%c)", i + 1, 'A' + i);
      ::SetBkMode(hDC, TRANSPARENT);
      RECT rcText = {28, rc.top, rcPopup.Width() - 60, rc.bottom};
      ::DrawTextA(hDC, szCaption, nLength, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      nLength = std::snprintf(szCaption, sizeof(szCaption), "Ctrl+%c", 'A' + i);
      RECT rcShortcut = {rcPopup.Width() - 60, rc.top, rcPopup.Width() - 8, rc.bottom};
      ::DrawTextA(hDC, szCaption, nLength, &rcShortcut, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    ::FrameRect(hDC, &rcAll, hBorder);
    HDC hWindowDC = ::GetDC(hWindow);
    ::BitBlt(hWindowDC, 0, 0, rcPopup.Width(), rcPopup.Height(), hDC, 0, 0, SRCCOPY);
    ::ReleaseDC(hWindow, hWindowDC);
    benchmark::DoNotOptimize(::GetPixel(hDC, 5, 5));
  }
  ::SelectObject(hDC, hOldFont);
  ::DeleteObject(hFont);
  ::DeleteObject(hRow);
  ::DeleteObject(hBorder);
  ::SelectObject(hIconDC, hOldIcon);
  ::DeleteObject(hIcon);
  ::DeleteDC(hIconDC);
  ::SelectObject(hDC, hOldTarget);
  ::DeleteObject(hTarget);
  ::DeleteDC(hDC);
  ::DestroyWindow(hWindow);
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
