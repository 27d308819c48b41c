// The system menu: each window's own copy made on first use from the
// pinned system's Chinese texts, trimmed to what the window's frame can do,
// its commands enabled by the window's state before it opens, and
// GetSystemMenu with bRevert.
#include <map>

#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/menu_track.h"

namespace platform::user::menu {
namespace {

// One menu handle per window. The lock guards the map, and building a menu happens outside it, so
// two threads can build for the same window at once.
struct Store {
  std::mutex lock;
  std::map<HWND, HMENU> menus;
};

// Allocated once and never freed, so it stays usable by calls made while static objects are being
// destroyed at exit.
Store& S() {
  static Store* s = new Store;
  return *s;
}

void Add(HMENU m, UINT id, const char16_t* text, HBITMAP picture) {
  MENUITEMINFOW mi{};
  mi.cbSize = MENUITEMINFO_SIZE_FULL;
  mi.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;
  mi.fType = MFT_STRING;
  mi.wID = id;
  mi.dwTypeData = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text));
  mi.hbmpItem = picture;
  // Position 0xFFFFFFFF with TRUE for by-position appends, so the menu's order is the order of the
  // Add calls.
  InsertMenuItemW(m, 0xFFFFFFFF, TRUE, &mi);
}

HMENU MakeSystemMenu(DWORD style) {
  HMENU m = CreatePopupMenu();
  bool boxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  if (boxes) Add(m, SC_RESTORE, u"还原(&R)", HBMMENU_POPUP_RESTORE);
  Add(m, SC_MOVE, u"移动(&M)", nullptr);
  if (boxes || (style & WS_THICKFRAME)) Add(m, SC_SIZE, u"大小(&S)", nullptr);
  if (boxes) {
    Add(m, SC_MINIMIZE, u"最小化(&N)", HBMMENU_POPUP_MINIMIZE);
    Add(m, SC_MAXIMIZE, u"最大化(&X)", HBMMENU_POPUP_MAXIMIZE);
  }
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  Add(m, SC_CLOSE, u"关闭(&C)\tAlt+F4", HBMMENU_POPUP_CLOSE);
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  // The flag is set under the user lock once all items are in. Peek can yield null, in which case
  // the menu simply stays unmarked.
  Guard g(Lock());
  if (Menu* menu = Peek(m)) menu->system = true;
  return m;
}

}  // namespace

// Works on the live style. A maximized window with a maximize box gets Restore enabled, and Move,
// Size and Maximize grayed. Commands that MakeSystemMenu left out have no item to match, so
// setting them changes nothing.
void UpdateSystemMenu(HWND hwnd, HMENU m) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  bool sizable = (style & WS_THICKFRAME) != 0;
  auto set = [&](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, minimized || maximized);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, sizable && !minimized && !maximized);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
  // Close is only ever grayed here, never enabled, so a program that grayed it itself keeps that
  // state.
  if (GetClassLongW(hwnd, GCL_STYLE) & CS_NOCLOSE) set(SC_CLOSE, false);
}

void SystemMenuWindowDestroyed(HWND hwnd) {
  HMENU m = nullptr;
  {
    std::lock_guard<std::mutex> g(S().lock);
    auto it = S().menus.find(hwnd);
    if (it == S().menus.end()) return;
    m = it->second;
    S().menus.erase(it);
  }
  // The entry is already gone and the lock released, so no lookup can return the handle while it
  // is being destroyed.
  DestroyMenu(m);
}

}  // namespace platform::user::menu

using namespace platform::user::menu;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Reverting drops the window's copy with any changes the program made; the next call without
  // revert builds a fresh one.
  if (revert) {
    SystemMenuWindowDestroyed(hwnd);
    return nullptr;
  }
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if (!(style & WS_SYSMENU)) return nullptr;
  {
    std::lock_guard<std::mutex> g(S().lock);
    auto it = S().menus.find(hwnd);
    // The program may have destroyed the menu itself, so a stored handle counts only while IsMenu
    // accepts it.
    if (it != S().menus.end() && IsMenu(it->second)) return it->second;
  }
  HMENU made = MakeSystemMenu(style);
  std::lock_guard<std::mutex> g(S().lock);
  auto [it, inserted] = S().menus.emplace(hwnd, made);
  if (!inserted) {
    if (IsMenu(it->second)) {
      DestroyMenu(made);  // another thread made one first
      return it->second;
    }
    // The entry held a dead handle, so the new menu takes its place.
    it->second = made;
  }
  return made;
}

PLATFORM_EXPORT("USER32.dll", "GetSystemMenu", &GetSystemMenu);
