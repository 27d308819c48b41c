// The cost of the skinned menus: repainting an open 20-item popup drawn
// from the program's package against the platform's popup of the same menu
// with the skin off, and laying out and painting a six-item menu bar in the
// application frame against the platform's bar. The plain runs come first:
// loading the package installs the replacements for the rest of the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/menu.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menubar.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_application_frame.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_popup_menu.h"

namespace {

// Counts every entry, not just commands: two separators and one submenu leave 17 ordinary items.
constexpr int kPopupItems = 20;

// A class name can be registered only once, and every benchmark comes through here by way of
// MakeOwner.
void RegisterOwnerClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SkinMenuBenchOwner";
  RegisterClassA(&wc);
}

// Called before the owner window is made, and outside the timed loop, so reading the package is
// not in the figures.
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

// Appending `sub` hands it over to `m`: destroying `m` destroys the submenu as well.
HMENU MakePopup() {
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 900, "子项");
  HMENU m = CreatePopupMenu();
  for (int i = 0; i < kPopupItems; ++i) {
    char text[64];
    // Item 0 reads "菜单项 0(&A)", a tab, then "Ctrl+A": the ampersand marks the underlined letter
    // and the tab starts the shortcut column. The letters run from A to T.
    std::snprintf(text, sizeof text, "菜单项 %d(&%c)\tCtrl+%c", i, 'A' + i, 'A' + i);
    if (i == 5 || i == 12)
      AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    else if (i == 8)
      AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "更多(&M)");
    else
      AppendMenuA(m, MF_STRING | (i == 3 ? MF_CHECKED : 0) | (i == 15 ? MF_GRAYED : 0), 100 + i, text);
  }
  return m;
}

// The six popups stay empty, since only their titles are measured and drawn. The bar is given to a
// window, which destroys it along with itself.
HMENU MakeBar() {
  HMENU bar = CreateMenu();
  for (const char* name : {"文件(&F)", "编辑(&E)", "查看(&V)", "客户(&C)", "工具(&T)", "帮助(&H)"})
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), name);
  return bar;
}

HWND MakeOwner(HMENU bar) {
  RegisterOwnerClass();
  return CreateWindowExA(0, "SkinMenuBenchOwner", "菜单", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 640, 400,
                         nullptr, bar, nullptr, nullptr);
}

void BM_PopupRepaintPlatform(benchmark::State& state) {
  KTSkinManager();  // no skin: objects stay passive
  HWND owner = MakeOwner(nullptr);
  HMENU m = MakePopup();
  // The layout supplies the bitmap's size, so it comes first and stays outside the timing.
  const SIZE size = platform::user::menu::LayoutPopup(m, owner);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with it
  // would be monochrome too.
  HBITMAP bm = CreateCompatibleBitmap(screen, size.cx, size.cy);
  HGDIOBJ old = SelectObject(dc, bm);
  for (auto _ : state) platform::user::menu::PaintPopup(m, owner, dc, true);
  // The bitmap must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyMenu(m);
  DestroyWindow(owner);
}

void BM_PopupRepaintSkinned(benchmark::State& state) {
  LoadPackage();
  HWND owner = MakeOwner(nullptr);
  HMENU m = MakePopup();
  CKTSkinPopupMenu* level = new CKTSkinPopupMenu;
  level->m_hMenu = m;
  if (!level->Create(owner)) std::exit(1);
  // The level takes its skin object from the owner window, and gets it before RecalcLayout and the
  // themed check below.
  level->m_pSkinObject = KTSkinManager()->Lookup(owner);
  const CSize size = level->RecalcLayout();
  if (!level->IsThemedLayout()) {
    std::fprintf(stderr, "the package's popups are not themed\n");
    std::exit(1);
  }
  // Entry 2 is an ordinary command in MakePopup, neither ticked (3), separator (5, 12), submenu
  // (8) nor greyed (15).
  level->m_nHot = 2;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, size.cx, size.cy);
  HGDIOBJ old = SelectObject(dc, bm);
  const CRect client(0, 0, size.cx, size.cy);
  for (auto _ : state) level->DrawPopup(CDC::FromHandle(dc), client);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // Cleared while the owner still exists, so the level keeps no pointer to the owner's skin object
  // when that window goes.
  level->m_pSkinObject = nullptr;
  level->DestroyWindow();
  level->InternalRelease();
  DestroyWindow(owner);
  // This menu was never attached to a window, so it has to be destroyed by hand, here after the
  // level that holds its handle is released.
  DestroyMenu(m);
}

void BM_MenuBarPlatform(benchmark::State& state) {
  KTSkinManager();
  HWND owner = MakeOwner(MakeBar());
  // The bar lies outside the client area, which a plain client DC could not reach.
  HDC dc = GetWindowDC(owner);
  for (auto _ : state) {
    // Measuring is part of each pass, as in the skinned run. The bar is 600 wide from x = 4, hence
    // the right edge of 604 below.
    const int height = platform::user::MenuBarHeight(owner, 4, 30, 600);
    platform::user::PaintMenuBar(owner, dc, RECT{4, 30, 604, 30 + height});
  }
  ReleaseDC(owner, dc);
  DestroyWindow(owner);
}

void BM_MenuBarSkinned(benchmark::State& state) {
  LoadPackage();
  HWND owner = MakeOwner(MakeBar());
  // The cast gives null both for a window without a skin object and for an object of another kind;
  // an empty menu rectangle is refused too, as there would be nothing to time.
  auto* frame = dynamic_cast<CKTSkinObjectApplicationFrame*>(KTSkinManager()->Lookup(owner));
  if (!frame || frame->GetMenuRect().IsRectEmpty()) {
    std::fprintf(stderr, "the frame draws no menu bar\n");
    std::exit(1);
  }
  HDC dc = GetWindowDC(owner);
  for (auto _ : state) {
    frame->RecalcMenuBar();
    frame->DrawMenuBar(CDC::FromHandle(dc));
  }
  ReleaseDC(owner, dc);
  DestroyWindow(owner);
}

}  // namespace

// Registration order is run order, and it differs from the order of the functions above: both
// platform runs must come before the first skinned one loads the package.
BENCHMARK(BM_PopupRepaintPlatform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuBarPlatform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopupRepaintSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuBarSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
