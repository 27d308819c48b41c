// The menu bar of a frame: SetMenu/GetMenu/DrawMenuBar, its layout in rows
// inside the non-client area, its painting with the keyboard cues the
// window's UI state allows, item rectangles and hit-testing, and the
// clean-up when the window goes.
#include <algorithm>

#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menu_track.h"
#include "platform/user/menubar.h"
#include "platform/user/nonclient.h"

namespace platform::user::menu {

// Keeps the menu bar of a top-level window: attaches it, lays it out in the frame, paints it and
// answers where its items are. The bar's handle lives in the window's id field, which is no menu
// for a child window, so IsChild is tested before the field is used as one. Window fields are read
// under UserLock and menu fields under Lock, one after the other and not nested. SetMenu and
// DrawMenuBar do not paint themselves but have the frame calculated again, while RepaintMenuBar
// paints the bar at its present place.
HMENU BarMenuOf(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w || w->IsChild()) return nullptr;
  return reinterpret_cast<HMENU>(w->id);
}

namespace {

// A copy of the window's fields taken in one go under UserLock, so that layout and painting can
// run without holding it. hasMenu only says that the id is not zero; the handle may no longer be a
// menu.
struct Frame {
  DWORD style = 0, exStyle = 0;
  RECT wr{};
  bool hasMenu = false;
  WORD uiState = 0;
};

bool FrameOf(HWND hwnd, Frame* f) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w) return false;
  f->style = w->style;
  f->exStyle = w->exStyle;
  f->wr = ScreenWindowRect(w);
  f->hasMenu = !w->IsChild() && w->id != 0;
  f->uiState = w->uiState;
  return true;
}

// The system-wide setting wins over the window's UI state. If the query fails, cues stays FALSE
// and the UI state alone decides.
bool ShowAccel(const Frame& f) {
  BOOL cues = FALSE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  return cues || !(f.uiState & UISF_HIDEACCEL);
}

}  // namespace

// The layout is computed from the window's size with its corner at (0, 0), then moved to the
// screen: for a window at (100, 50), a bar starting at (4, 23) comes out at (104, 73).
bool BarGeometry(HWND hwnd, RECT* barScreen, RECT* iconScreen) {
  Frame f;
  if (!FrameOf(hwnd, &f)) return false;
  NcLayout l = ComputeNcLayout(f.style, f.exStyle, f.wr.right - f.wr.left, f.wr.bottom - f.wr.top, f.hasMenu, hwnd);
  *barScreen = l.menu;
  *iconScreen = l.icon;
  // With no icon in the layout, a caption with WS_SYSMENU still gets a rectangle at its left end,
  // so that the system menu has a place.
  if (l.icon.right <= l.icon.left && l.caption.bottom > l.caption.top && (f.style & WS_SYSMENU))
    *iconScreen = RECT{l.caption.left, l.caption.top, l.caption.left + GetSystemMetrics(SM_CXSIZE), l.caption.bottom};
  OffsetRect(barScreen, f.wr.left, f.wr.top);
  OffsetRect(iconScreen, f.wr.left, f.wr.top);
  return true;
}

// Paints through a DC for the whole window, since the bar lies outside the client area. A hidden
// window or one without a bar is left alone.
void RepaintMenuBar(HWND hwnd) {
  Frame f;
  if (!FrameOf(hwnd, &f) || !f.hasMenu || !(f.style & WS_VISIBLE)) return;
  NcLayout l = ComputeNcLayout(f.style, f.exStyle, f.wr.right - f.wr.left, f.wr.bottom - f.wr.top, true, hwnd);
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE);
  if (!dc) return;
  PaintMenuBar(hwnd, dc, l.menu);
  ReleaseDC(hwnd, dc);
}

}  // namespace platform::user::menu

namespace platform::user {

using namespace platform::user::menu;

int MenuBarHeight(HWND hwnd, int left, int top, int width) {
  HMENU h = BarMenuOf(hwnd);
  // A handle that is no longer a menu still takes one row, and so does a layout of zero rows. With
  // a row height of 19, two rows give 2 * 19 + 1 = 39, and none gives 20.
  int rows = IsMenu(h) ? LayoutBar(h, hwnd, left, top, width) : 1;
  return std::max(rows, 1) * BarRowHeight() + 1;
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& area) {
  HMENU h = BarMenuOf(hwnd);
  Frame f;
  if (!FrameOf(hwnd, &f)) return;
  // The frame still reserves a row for a dead handle, so it is filled with the menu colour,
  // including the line below the bar.
  if (!IsMenu(h)) {
    RECT m = area;
    m.bottom += 1;
    FillRect(dc, &m, GetSysColorBrush(COLOR_MENU));
    return;
  }
  // Laid out again for this very area, so that painting does not depend on an earlier layout.
  LayoutBar(h, hwnd, area.left, area.top, area.right - area.left);
  bool open;
  {
    Guard g(Lock());
    Menu* m = Peek(h);
    open = m && m->barOpen;
  }
  PaintBar(h, hwnd, dc, area, open, ShowAccel(f));
}

// A numeric id goes before a name and is passed in the pointer's place, as MAKEINTRESOURCE does.
// With neither, the window starts without a menu.
HMENU LoadClassMenu(HINSTANCE inst, ULONG_PTR id, const std::u16string& name) {
  if (id) return LoadMenuW(inst, reinterpret_cast<LPCWSTR>(id));
  if (name.empty()) return nullptr;
  return LoadMenuW(inst, reinterpret_cast<LPCWSTR>(name.c_str()));
}

// The session ends first, while its menus still exist, and DestroyMenu comes last because it
// destroys submenus too. Only the bar attached at this moment is destroyed, not one that SetMenu
// replaced earlier.
void MenuWindowDestroyed(HWND hwnd) {
  CancelTracking(hwnd);
  MdiMenuBarWindowDestroyed(hwnd);
  SystemMenuWindowDestroyed(hwnd);
  HMENU bar = BarMenuOf(hwnd);
  if (bar && IsMenu(bar)) DestroyMenu(bar);
}

}  // namespace platform::user

namespace platform::original {
BOOL DrawMenuBar(HWND hwnd) {
  using namespace platform::user;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    if (w->IsChild() || !w->id) return FALSE;
  }
  // The bar may need more or fewer rows: the frame is computed again.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
}  // namespace platform::original

PLATFORM_REPLACEABLE("USER32.dll", BOOL, DrawMenuBar, (HWND hwnd), (hwnd))

using namespace platform;
using namespace platform::user;
using namespace platform::user::menu;

HMENU GetMenu(HWND hwnd) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || w->IsChild()) return nullptr;
  return reinterpret_cast<HMENU>(w->id);
}

// A null menu removes the bar. The old menu is only detached, not destroyed, so it remains the
// caller's to destroy.
BOOL SetMenu(HWND hwnd, HMENU h) {
  if (h && !IsMenu(h)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  HMENU old;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    if (w->IsChild()) {
      SetLastError(ERROR_CHILD_WINDOW_MENU);
      return FALSE;
    }
    old = reinterpret_cast<HMENU>(w->id);
    w->id = reinterpret_cast<LONG_PTR>(h);
  }
  {
    Guard g(Lock());
    // The old menu is cleared before the new one is set: when both are the same handle, the other
    // order would leave barWindow null. An old menu that now names another window is not touched.
    if (Menu* m = Peek(old))
      if (m->barWindow == hwnd) m->barWindow = nullptr;
    if (Menu* m = Peek(h)) m->barWindow = hwnd;
  }
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

namespace {

// An item's rectangle on the screen: on the window's bar or in its popup window.
bool ScreenItemRect(HWND hwnd, HMENU h, int pos, RECT* out) {
  // Works on a copy, so no lock is held during the window calls below.
  Menu m;
  if (!Snapshot(h, &m) || pos < 0 || static_cast<size_t>(pos) >= m.items.size()) return false;
  RECT r = m.items[static_cast<size_t>(pos)].rect;
  POINT origin;
  // Item rectangles are relative to the corner of the window that shows them: on a window at (200,
  // 100), an item starting at x 8 begins at 208 on the screen. A menu that is neither this
  // window's bar nor open as a popup has no rectangle.
  if (hwnd && BarMenuOf(hwnd) == h) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    origin = POINT{wr.left, wr.top};
  } else if (m.popupWindow && IsWindow(m.popupWindow)) {
    RECT wr;
    GetWindowRect(m.popupWindow, &wr);
    origin = POINT{wr.left, wr.top};
  } else {
    return false;
  }
  OffsetRect(&r, origin.x, origin.y);
  *out = r;
  return true;
}

}  // namespace

BOOL GetMenuItemRect(HWND hwnd, HMENU h, UINT item, LPRECT rc) {
  if (!rc) return FALSE;
  // The item is a position, not a command id; 0xFFFFFFFF becomes -1 and is refused.
  return ScreenItemRect(hwnd, h, static_cast<int>(item), rc) ? TRUE : FALSE;
}

int MenuItemFromPoint(HWND hwnd, HMENU h, POINT pt) {
  // An invalid menu counts -1 items, so the loop does not run and the answer is -1.
  int n = GetMenuItemCount(h);
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (ScreenItemRect(hwnd, h, i, &r) && PtInRect(&r, pt)) return i;
  }
  return -1;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU h, UINT item, UINT hilite) {
  {
    Guard g(Lock());
    Menu* where;
    int idx;
    if (!Locate(h, item, hilite & MF_BYPOSITION, &where, &idx)) return FALSE;
    // MF_UNHILITE is zero, so a missing MF_HILITE means that the highlight is cleared.
    if (hilite & MF_HILITE) where->items[idx].state |= MFS_HILITE;
    else where->items[idx].state &= ~static_cast<UINT>(MFS_HILITE);
  }
  // Done after the block has released Lock, because PaintMenuBar takes it again.
  if (hwnd && BarMenuOf(hwnd) == h) RepaintMenuBar(hwnd);
  return TRUE;
}

// idItem 0 asks about the menu as a whole and items count from 1, so idItem 3 reads items[2].
BOOL GetMenuBarInfo(HWND hwnd, LONG idObject, LONG idItem, PMENUBARINFO info) {
  if (!info || info->cbSize < 32 || idItem < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU h = nullptr;
  RECT whole{};
  if (idObject == OBJID_MENU) {
    h = GetMenu(hwnd);
    RECT icon;
    if (!h || !BarGeometry(hwnd, &whole, &icon)) return FALSE;
  } else if (idObject == OBJID_SYSMENU) {
    h = GetSystemMenu(hwnd, FALSE);
    RECT bar;
    // The same call as for the bar with the roles swapped: here the icon's rectangle is the one
    // wanted.
    if (!h || !BarGeometry(hwnd, &bar, &whole)) return FALSE;
  } else if (idObject == OBJID_CLIENT) {
    // Here hwnd is the popup window itself, and PopupProc answers with the menu it shows.
    h = reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0));
    if (!h) return FALSE;
    GetWindowRect(hwnd, &whole);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Menu m;
  if (!Snapshot(h, &m)) return FALSE;
  info->hMenu = h;
  info->rcBar = whole;
  info->hwndMenu = nullptr;
  info->fBarFocused = m.barOpen || std::any_of(m.items.begin(), m.items.end(), [](const Item& i) {
                        return (i.state & MFS_HILITE) != 0;
                      });
  info->fFocused = FALSE;
  if (idItem > 0) {
    if (static_cast<size_t>(idItem) > m.items.size()) return FALSE;
    const Item& it = m.items[static_cast<size_t>(idItem - 1)];
    if (idObject == OBJID_MENU || idObject == OBJID_CLIENT) {
      // The null window for a popup makes ScreenItemRect use the menu's own popup window. Items of
      // the system menu skip this and keep the icon's rectangle.
      if (!ScreenItemRect(idObject == OBJID_MENU ? hwnd : nullptr, h, idItem - 1, &info->rcBar)) return FALSE;
    }
    info->fFocused = (it.state & MFS_HILITE) != 0;
    if (it.sub) {
      Guard g(Lock());
      // Stays null while the item's submenu has no window.
      if (Menu* s = Peek(it.sub)) info->hwndMenu = s->popupWindow;
    }
  }
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "GetMenu", &GetMenu);
PLATFORM_EXPORT("USER32.dll", "SetMenu", &SetMenu);
PLATFORM_EXPORT("USER32.dll", "DrawMenuBar", &DrawMenuBar);
PLATFORM_EXPORT("USER32.dll", "GetMenuBarInfo", &GetMenuBarInfo);
PLATFORM_EXPORT("USER32.dll", "GetMenuItemRect", &GetMenuItemRect);
PLATFORM_EXPORT("USER32.dll", "MenuItemFromPoint", &MenuItemFromPoint);
PLATFORM_EXPORT("USER32.dll", "HiliteMenuItem", &HiliteMenuItem);
