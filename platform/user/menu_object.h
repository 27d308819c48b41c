// The menu objects behind HMENU: items with their type, state, command,
// submenu, bitmaps and text, the menu's own settings, and the handle table.
// The table's lock is a leaf: nothing that sends a message or takes the
// window manager's lock runs while it is held, so callers copy what they need
// (Snapshot) and work on the copy.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/user/menu.h"

namespace platform::user::menu {

struct Item {
  UINT type = MFT_STRING;  // MFT_ bits, MFT_BITMAP when the item is a bitmap
  UINT state = 0;          // MFS_ bits
  UINT id = 0;
  HMENU sub = nullptr;
  HBITMAP checked = nullptr, unchecked = nullptr;
  ULONG_PTR data = 0;
  bool hasText = false;
  std::u16string text;
  HBITMAP bitmap = nullptr;  // hbmpItem, or the picture of an MFT_BITMAP item
  RECT rect{};               // laid out: popup client or frame coordinates of the bar
};

struct Menu {
  HMENU handle = nullptr;
  bool popup = false;  // made by CreatePopupMenu (or a template's submenu)
  std::vector<Item> items;
  DWORD style = 0;
  UINT maxHeight = 0;
  HBRUSH background = nullptr;
  DWORD helpId = 0;
  ULONG_PTR menuData = 0;
  HWND barWindow = nullptr;    // the window showing it as its menu bar
  HWND popupWindow = nullptr;  // its "#32768" window while open
  HWND owner = nullptr;        // the window hearing of it while tracked
  bool system = false;         // a system menu
  bool barOpen = false;        // as a menu bar: the selected item's popup is showing
  SIZE size{};                 // the laid-out popup's client size
};

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

// Under Lock(). Null with ERROR_INVALID_MENU_HANDLE for an unknown handle.
Menu* Find(HMENU h);
Menu* Peek(HMENU h);
HMENU NewMenu(bool popup);

// Under Lock(): the menu and index of an item, by position or by command
// (searching submenus depth first, the item itself before its submenu).
bool Locate(HMENU h, UINT item, UINT flags, Menu** where, int* index);

// A copy of a menu's items (empty and false when the handle is unknown).
bool Snapshot(HMENU h, Menu* out);

// Records laid-out rectangles and size back into the menu (when it still
// has the same number of items).
void StoreLayout(HMENU h, const std::vector<RECT>& rects, SIZE size);

// The mnemonic of a text: the character after a single '&', upper-cased;
// 0 when there is none.
char16_t Mnemonic(const std::u16string& text);
char16_t UpperChar(char16_t c);

// Item state for the legacy calls: type and state bits in one word.
inline UINT LegacyFlags(const Item& it) {
  UINT f = it.type | it.state;
  if (it.sub) f |= MF_POPUP;
  return f;
}

}  // namespace platform::user::menu
