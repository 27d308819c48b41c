// The skinned-menu demonstration: a top-level window with a classic menu
// bar, skinned as the program's windows are.
#include "demos/menu_demo.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "demos/demo_screen.h"
#include "demos/menu_demo_res.h"
#include "app/startup/skin_loader.h"
#include "platform/display/inject.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/cmdline.h"
#include "platform/user/menu.h"
#include "platform/user/ownerdraw.h"
#include "platform/user/user.h"

namespace {

constexpr char kClassName[] = "TamsMenuDemo";
constexpr char kTitle[] = "菜单演示";
constexpr int kSwatchWidth = 60;
constexpr int kSwatchHeight = 20;
// How long the scripted run waits for a step it took to show.
constexpr int kStepWait = 30000;

// Puts the suffix before the extension: "out/a.png" with "-classic" becomes "out/a-classic.png". A
// dot before the last slash belongs to a folder, so "out.d/a" has no extension and becomes
// "out.d/a-classic.png".
std::string WithSuffix(const std::string& path, const char* suffix) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix + ".png";
  return path.substr(0, dot) + suffix + path.substr(dot);
}

COLORREF SwatchColor(UINT id) {
  switch (id) {
    case ID_MENUDEMO_RED: return RGB(200, 40, 50);
    case ID_MENUDEMO_GREEN: return RGB(40, 160, 70);
    default: return RGB(40, 80, 200);
  }
}

// The owner-drawn colour popup, the default item and the right-justified
// help menu, which the resource script cannot say.
void PrepareMenu(HMENU bar) {
  // FALSE makes the second value a command id. The popups are found by position, so 0, 3 and 4 in
  // this function depend on the order of the bar in the resource.
  SetMenuDefaultItem(GetSubMenu(bar, 0), ID_MENUDEMO_OPEN, FALSE);
  HMENU colors = GetSubMenu(bar, 3);
  for (UINT id : {(UINT)ID_MENUDEMO_RED, (UINT)ID_MENUDEMO_GREEN, (UINT)ID_MENUDEMO_BLUE})
    ModifyMenuA(colors, id, MF_BYCOMMAND | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>((ULONG_PTR)id));
  MENUITEMINFOA mi = {};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_FTYPE;
  // Setting MIIM_FTYPE replaces the whole type, so the current one is read first and the flag
  // added to it.
  GetMenuItemInfoA(bar, 4, TRUE, &mi);
  mi.fType |= MFT_RIGHTJUSTIFY;
  SetMenuItemInfoA(bar, 4, TRUE, &mi);
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The owner-draw messages can come from controls too; those are left to the default
      // handling.
      if (mis->CtlType != ODT_MENU) break;
      mis->itemWidth = kSwatchWidth;
      mis->itemHeight = kSwatchHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType != ODT_MENU) break;
      RECT rc = dis->rcItem;
      // The selection shows only as a rim, because the swatch then covers the middle.
      HBRUSH back = CreateSolidBrush(GetSysColor((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
      FillRect(dis->hDC, &rc, back);
      DeleteObject(back);
      // Takes 4 pixels off the left and right and 3 off the top and bottom: 60 x 20 leaves 52 x
      // 14.
      InflateRect(&rc, -4, -3);
      HBRUSH swatch = CreateSolidBrush(SwatchColor(dis->itemID));
      FillRect(dis->hDC, &rc, swatch);
      DeleteObject(swatch);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_MENUDEMO_EXIT) DestroyWindow(hwnd);
      if (LOWORD(wParam) == ID_MENUDEMO_GRID || LOWORD(wParam) == ID_MENUDEMO_RULER) {
        HMENU bar = GetMenu(hwnd);
        // The item's own check mark is the only record of its state, so it is read and then
        // reversed.
        const UINT state = GetMenuState(bar, LOWORD(wParam), MF_BYCOMMAND);
        CheckMenuItem(bar, LOWORD(wParam), MF_BYCOMMAND | ((state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each step waits for what the keys before it open (a popup menu is a
// window of its own) or close, and each picture is written once the
// windows have painted.
void ScriptedRun(std::string path, HWND hwnd, std::atomic<bool>* stop) {
  // True only if the condition was met and the window still runs. Once stop is set the wait ends
  // at once, so the join in RunMenuDemo is not held up for the rest of kStepWait.
  auto waitFor = [stop](const std::function<bool()>& shown) {
    return WaitUntil([&] { return *stop || shown(); }, kStepWait) && !*stop;
  };
  if (!waitFor([hwnd] { return IsWindowVisible(hwnd) != FALSE; })) return;
  auto menus = [](int n) { return [n] { return ShownMenus() == n; }; };
  SetForegroundWindow(hwnd);
  // Alt+F opens "文件(&F)" with its first item, the submenu, selected.
  platform::display::PressKey('F', platform::display::kModAlt);
  if (!waitFor(menus(1))) return;
  platform::display::PressKey(VK_RIGHT);
  if (!waitFor(menus(2))) return;
  WriteDemoScreen(path);
  // One Esc for each of the two open menus and one to leave the menu bar; the single popup further
  // down needs two.
  for (int i = 0; i < 3; ++i) platform::display::PressKey(VK_ESCAPE);
  if (!waitFor(menus(0))) return;
  platform::display::PressKey('L', platform::display::kModAlt);
  if (!waitFor(menus(1))) return;
  platform::display::PressKey(VK_DOWN);
  WriteDemoScreen(WithSuffix(path, "-classic"));
  for (int i = 0; i < 2; ++i) platform::display::PressKey(VK_ESCAPE);
  if (!waitFor(menus(0))) return;
  platform::display::PressKey(VK_SPACE, platform::display::kModAlt);
  if (!waitFor(menus(1))) return;
  WriteDemoScreen(WithSuffix(path, "-sysmenu"));
  platform::display::PressKey(VK_ESCAPE);
  if (!waitFor(menus(0))) return;
  // Posted rather than destroyed from here: a window can only be destroyed by the thread that
  // created it, so the message loop does it.
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

int RunMenuDemo() {
  skinManager skins;
  // Loaded before the window exists, and skins lives until the function returns, after the window
  // is gone.
  skins.LoadSkin(kSkinPackage, kSkinScheme);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &DemoProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENUDEMO));
  // From here on a menu or window that cannot be created ends the demo with 1, before the script
  // thread starts.
  if (!bar) return 1;
  PrepareMenu(bar);
  HWND hwnd = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 80, 560, 380, nullptr,
                              bar, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  // Declared outside the thread because the script holds its address; it stays valid because the
  // thread is joined before this function returns.
  std::atomic<bool> stop{false};
  std::thread script;
  const std::string path = DemoScreenshotPath();
  if (!path.empty()) script = std::thread(ScriptedRun, path, hwnd, &stop);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Set before the join so that a script still waiting, say after the user closed the window
  // early, gives up. Destroying a std::thread that is still joinable would terminate the program.
  stop = true;
  if (script.joinable()) script.join();
  return (int)msg.wParam;
}
