// A maximised MDI document window in its frame's menu bar: the child's
// system menu behind its icon at the bar's left, and the minimise, restore
// and close buttons at the bar's right, added while the child is maximised
// and taken out (never destroyed: the system menu is the child's) after.
#include <map>
#include <mutex>

#include "platform/user/core.h"
#include "platform/user/menu_track.h"
#include "platform/user/menubar.h"

namespace platform::user {
namespace {

// What was added to which frame's menu.
struct Added {
  HMENU bar = nullptr;
  HMENU sysMenu = nullptr;
};

struct Store {
  std::mutex lock;
  std::map<HWND, Added> frames;
};

Store& S() {
  static Store* s = new Store;
  return *s;
}

// A caption button of ours: a right-justified picture with its command.
bool IsOurButton(HMENU bar, int pos) {
  MENUITEMINFOW mi{};
  mi.cbSize = MENUITEMINFO_SIZE_FULL;
  mi.fMask = MIIM_ID | MIIM_FTYPE;
  if (!GetMenuItemInfoW(bar, static_cast<UINT>(pos), TRUE, &mi)) return false;
  if ((mi.fType & (MFT_BITMAP | MFT_RIGHTJUSTIFY)) != (MFT_BITMAP | MFT_RIGHTJUSTIFY)) return false;
  return mi.wID == SC_MINIMIZE || mi.wID == SC_RESTORE || mi.wID == SC_CLOSE;
}

void TakeOut(const Added& a) {
  if (!a.bar || !IsMenu(a.bar)) return;
  // The icon item: the first one, holding the child's system menu.
  if (GetMenuItemCount(a.bar) > 0 && GetSubMenu(a.bar, 0) == a.sysMenu && a.sysMenu)
    RemoveMenu(a.bar, 0, MF_BYPOSITION);
  for (int i = GetMenuItemCount(a.bar) - 1; i >= 0; --i)
    if (IsOurButton(a.bar, i)) RemoveMenu(a.bar, static_cast<UINT>(i), MF_BYPOSITION);
}

void PutIn(HMENU bar, HWND child, HMENU sysMenu) {
  if (sysMenu) {
    menu::UpdateSystemMenu(child, sysMenu);
    MENUITEMINFOW mi{};
    mi.cbSize = MENUITEMINFO_SIZE_FULL;
    mi.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_SUBMENU | MIIM_DATA | MIIM_ID;
    mi.fType = MFT_BITMAP;
    mi.hbmpItem = HBMMENU_SYSTEM;
    mi.hSubMenu = sysMenu;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(child);  // whose icon the item shows
    InsertMenuItemW(bar, 0, TRUE, &mi);
  }
  DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
  bool canMin = (style & WS_MINIMIZEBOX) != 0;
  bool canClose = !(GetClassLongW(child, GCL_STYLE) & CS_NOCLOSE);
  auto add = [&](UINT id, HBITMAP picture, bool enabled) {
    AppendMenuW(bar, MF_BITMAP | MF_RIGHTJUSTIFY | (enabled ? 0 : MF_GRAYED), id,
                reinterpret_cast<LPCWSTR>(picture));
  };
  add(SC_MINIMIZE, canMin ? HBMMENU_MBAR_MINIMIZE : HBMMENU_MBAR_MINIMIZE_D, canMin);
  add(SC_RESTORE, HBMMENU_MBAR_RESTORE, true);
  add(SC_CLOSE, canClose ? HBMMENU_MBAR_CLOSE : HBMMENU_MBAR_CLOSE_D, canClose);
}

}  // namespace

namespace menu {
void MdiMenuBarWindowDestroyed(HWND frame) {
  Added old;
  {
    std::lock_guard<std::mutex> g(S().lock);
    auto it = S().frames.find(frame);
    if (it == S().frames.end()) return;
    old = it->second;
    S().frames.erase(it);
  }
  TakeOut(old);
}
}  // namespace menu

void ShowMdiChildInMenuBar(HWND frame, HWND child) {
  if (!frame) return;
  Added old;
  {
    std::lock_guard<std::mutex> g(S().lock);
    auto it = S().frames.find(frame);
    if (it != S().frames.end()) {
      old = it->second;
      S().frames.erase(it);
    }
  }
  TakeOut(old);
  HMENU bar = IsWindow(frame) ? GetMenu(frame) : nullptr;
  if (child && IsWindow(child) && bar && IsMenu(bar)) {
    HMENU sysMenu = GetSystemMenu(child, FALSE);
    PutIn(bar, child, sysMenu);
    std::lock_guard<std::mutex> g(S().lock);
    S().frames[frame] = Added{bar, sysMenu};
  }
  if (IsWindow(frame)) DrawMenuBar(frame);
}

}  // namespace platform::user
