// Menu objects: the handle table, creating and destroying menus, the older
// item calls (Append/Insert/Modify/Delete/RemoveMenu) and the item and menu
// state calls (enable, check, radio, default, menu information).
#include <algorithm>
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/menu_object.h"

namespace platform::user::menu {
namespace {

// Owns the Menu objects: NewMenu puts them in and DestroyLocked is where they are deleted. Items
// refer to submenus by handle, so a submenu that has gone is noticed by a failed lookup and not by
// a dangling pointer. Touch it only with Lock() held.
struct Table {
  std::unordered_map<HMENU, Menu*> menus;
  // Zero means that no handle has been given out yet; NewMenu then starts at kFirstHandle.
  ULONG_PTR next = 0;
};

// Allocated once and never freed, so menu calls made while static objects are being destroyed at
// exit still find a table.
Table& T() {
  static Table* t = new Table;
  return *t;
}

// Handles go up from here in steps of 4 and wrap after kLastHandle, which gives 524281 different
// values.
constexpr ULONG_PTR kFirstHandle = 0x00A00010;
constexpr ULONG_PTR kLastHandle = 0x00BFFFF0;

// Destroys a menu and the submenus below it. The caller holds Lock(). A handle that is not in the
// table is passed over, so a submenu destroyed earlier does no harm.
void DestroyLocked(HMENU h) {
  auto it = T().menus.find(h);
  if (it == T().menus.end()) return;
  Menu* m = it->second;
  // Erased before the recursion: should a submenu lead back to this menu, the lookup fails there
  // and the walk ends instead of deleting twice.
  T().menus.erase(it);
  for (Item& i : m->items)
    if (i.sub) DestroyLocked(i.sub);
  delete m;
}

// Searches depth first, in item order, and writes the outputs only on success; `*where` may be a
// nested submenu. A plain item beats a popup item of the same menu with the same id: with a popup
// of id 5 at position 0 and a plain item of id 5 at position 1, the answer is position 1.
bool LocateByCommand(Menu* m, UINT cmd, Menu** where, int* index, int depth) {
  // Ends the search if submenus form a loop.
  if (depth > 32) return false;
  Menu* fallbackMenu = nullptr;
  int fallbackIndex = -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (it.sub) {
      Menu* s = Peek(it.sub);
      if (s && LocateByCommand(s, cmd, where, index, depth + 1)) return true;
      // Only the first popup item with a matching id is remembered; it counts if the rest of the
      // menu has no better match.
      if (it.id == cmd && !fallbackMenu) {
        fallbackMenu = m;
        fallbackIndex = static_cast<int>(i);
      }
    } else if (it.id == cmd) {
      *where = m;
      *index = static_cast<int>(i);
      return true;
    }
  }
  if (fallbackMenu) {
    *where = fallbackMenu;
    *index = fallbackIndex;
    return true;
  }
  return false;
}

}  // namespace

// Recursive, so a thread that already holds it can call the functions here that take it again,
// such as Snapshot.
std::recursive_mutex& Lock() {
  static auto* l = new std::recursive_mutex;
  return *l;
}

// Looks a handle up without touching the last error. It takes no lock: the caller holds Lock() for
// the lookup and for as long as it uses the pointer, since another thread could destroy the menu.
Menu* Peek(HMENU h) {
  if (!h) return nullptr;
  auto it = T().menus.find(h);
  return it == T().menus.end() ? nullptr : it->second;
}

// Peek for calls that must report a bad handle; the same locking rule holds.
Menu* Find(HMENU h) {
  Menu* m = Peek(h);
  if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return m;
}

HMENU NewMenu(bool popup) {
  Guard g(Lock());
  Table& t = T();
  if (!t.next) t.next = kFirstHandle;
  HMENU h;
  // Passes over handles still in use, which happens once the counter has wrapped. A freed handle
  // is not given out again before the counter comes round to it.
  do {
    h = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    if (t.next > kLastHandle) t.next = kFirstHandle;
  } while (t.menus.count(h));
  auto* m = new Menu;
  m->handle = h;
  m->popup = popup;
  t.menus[h] = m;
  return h;
}

// Turns an item argument into a menu and an index. A position refers to `h` alone, while a command
// is looked for in the submenus too, so callers must work on `*where` and not on `h`. A bad handle
// sets the last error; a missing item does not, and callers that want an error add it. Needs
// Lock() held.
bool Locate(HMENU h, UINT item, UINT flags, Menu** where, int* index) {
  Menu* m = Find(h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *where = m;
    *index = static_cast<int>(item);
    return true;
  }
  return LocateByCommand(m, item, where, index, 0);
}

// Copies the menu so that the caller can read it after the lock is released. Submenus come along
// as handles, not as copies.
bool Snapshot(HMENU h, Menu* out) {
  Guard g(Lock());
  Menu* m = Peek(h);
  if (!m) return false;
  *out = *m;
  return true;
}

void StoreLayout(HMENU h, const std::vector<RECT>& rects, SIZE size) {
  Guard g(Lock());
  Menu* m = Peek(h);
  // The items may have changed since the rectangles were worked out; if the counts differ, the
  // whole layout is dropped rather than put on the wrong items.
  if (!m || m->items.size() != rects.size()) return;
  for (size_t i = 0; i < rects.size(); ++i) m->items[i].rect = rects[i];
  m->size = size;
}

// Folds the ASCII and full-width letters only, whatever the locale: 0xFF41 becomes 0xFF21, an
// accented letter stays as it is.
char16_t UpperChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);  // full-width letters
  return c;
}

// Finds the letter after the first single "&", in upper case, or 0 if there is none. "Save &&
// E&xit" gives "X": the doubled "&&" is a literal ampersand and is stepped over as a pair. An "&"
// at the very end has nothing after it and is ignored.
char16_t Mnemonic(const std::u16string& text) {
  // Written as i + 1 < size because size - 1 would wrap round for an empty text.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    // An "&" right before the tab marks nothing, and the search stops there, so the shortcut text
    // after the tab cannot supply a mnemonic.
    if (text[i + 1] == u'\t') return 0;
    return UpperChar(text[i + 1]);
  }
  return 0;
}

}  // namespace platform::user::menu

using namespace platform;
using namespace platform::user::menu;

namespace {

// An item as the older calls describe it.
Item LegacyItem(UINT flags, UINT_PTR idNew, const void* newItem, bool ansi) {
  Item it;
  // Keeps the type bits only. MF_BYPOSITION and MF_POPUP describe the call and are not stored; a
  // popup is known later by `sub` being set.
  it.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY |
                     MFT_RADIOCHECK | MFT_RIGHTORDER);
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  it.id = static_cast<UINT>(idNew);
  // The older calls pass the submenu handle in place of the id, so a popup item carries its handle
  // value as its id as well.
  if (flags & MF_POPUP) it.sub = reinterpret_cast<HMENU>(idNew);
  if (flags & MF_SEPARATOR) {
    // A separator wins over the bitmap and owner-draw bits, and newItem is not looked at.
    it.type &= ~static_cast<UINT>(MF_BITMAP | MF_OWNERDRAW);
  } else if (flags & MF_BITMAP) {
    it.bitmap = reinterpret_cast<HBITMAP>(const_cast<void*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    it.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (newItem) {
    // A null string leaves hasText false, which is not the same as an empty string: that sets it,
    // with no characters.
    it.hasText = true;
    it.text = ansi ? GbkToUtf16(static_cast<const char*>(newItem)) : std::u16string(static_cast<LPCWSTR>(newItem));
  }
  return it;
}

// No submenu is fine. A dead handle is refused, and so is the menu itself, which would otherwise
// contain itself.
bool SubmenuUsable(HMENU sub, HMENU into) {
  if (!sub) return true;
  if (sub == into || !Peek(sub)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  return true;
}

// Shared by Append and Insert. The item is built and its submenu checked before a place is looked
// for, so a refused call leaves the menus unchanged.
BOOL InsertCore(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, const void* newItem, bool ansi) {
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  Item it = LegacyItem(flags, idNew, newItem, ansi);
  if (!SubmenuUsable(it.sub, h)) return FALSE;
  Menu* where = m;
  size_t at;
  if (flags & MF_BYPOSITION) {
    // A position past the end means the end: 9 in a menu of 3 items becomes 3.
    at = std::min<size_t>(pos, m->items.size());
  } else if (pos == 0xFFFFFFFF) {
    // Without MF_BYPOSITION this value also means the end and is not looked up as a command.
    at = m->items.size();
  } else {
    int idx;
    // The command may turn up in a submenu; the new item then goes into that submenu, in front of
    // the item found.
    if (!Locate(h, pos, MF_BYCOMMAND, &where, &idx)) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    at = static_cast<size_t>(idx);
  }
  where->items.insert(where->items.begin() + static_cast<long>(at), std::move(it));
  return TRUE;
}

// Replaces an item in place. The submenu it had is destroyed with it, unless the new item names
// the same handle.
BOOL ModifyCore(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, const void* newItem, bool ansi) {
  HMENU dropped = nullptr;
  {
    Guard g(Lock());
    Menu* where;
    int idx;
    if (!Locate(h, pos, flags, &where, &idx)) {
      // For a dead handle Locate has already set the right error, and Peek leaves it as it is.
      if (Peek(h)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    Item it = LegacyItem(flags, idNew, newItem, ansi);
    if (!SubmenuUsable(it.sub, where->handle)) return FALSE;
    Item& old = where->items[idx];
    if (old.sub && old.sub != it.sub) dropped = old.sub;
    // The older calls have no argument for the check bitmaps or the rectangle, so these carry over
    // from the old item.
    it.checked = old.checked;
    it.unchecked = old.unchecked;
    // For an owner-drawn item the data has just come from newItem; otherwise the value the program
    // stored stays.
    if (!(flags & MF_OWNERDRAW)) it.data = old.data;
    it.rect = old.rect;
    old = std::move(it);
    // Done last, when the item no longer holds the handle.
    if (dropped) DestroyLocked(dropped);
  }
  return TRUE;
}

// Serves DeleteMenu and RemoveMenu, which differ only in destroySub: without it the submenu stays
// in the table and its handle remains valid.
BOOL DeleteCore(HMENU h, UINT pos, UINT flags, bool destroySub) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, pos, flags, &where, &idx)) {
    if (Peek(h)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // Read before the erase, which takes the item away.
  HMENU sub = where->items[idx].sub;
  where->items.erase(where->items.begin() + idx);
  if (destroySub && sub) DestroyLocked(sub);
  return TRUE;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU h) {
  Guard g(Lock());
  // Find is here for the error code; DestroyLocked passes over an unknown handle silently.
  if (!Find(h)) return FALSE;
  DestroyLocked(h);
  return TRUE;
}

BOOL IsMenu(HMENU h) {
  Guard g(Lock());
  return Peek(h) != nullptr;
}

// With MF_BYPOSITION added, the largest position is cut down to the item count in InsertCore, so
// the item lands at the end.
BOOL AppendMenuA(HMENU h, UINT flags, UINT_PTR idNew, LPCSTR item) {
  return InsertCore(h, 0xFFFFFFFF, flags | MF_BYPOSITION, idNew, item, true);
}
BOOL AppendMenuW(HMENU h, UINT flags, UINT_PTR idNew, LPCWSTR item) {
  return InsertCore(h, 0xFFFFFFFF, flags | MF_BYPOSITION, idNew, item, false);
}
BOOL InsertMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, LPCSTR item) {
  return InsertCore(h, pos, flags, idNew, item, true);
}
BOOL InsertMenuW(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, LPCWSTR item) {
  return InsertCore(h, pos, flags, idNew, item, false);
}
BOOL ModifyMenuA(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, LPCSTR item) {
  return ModifyCore(h, pos, flags, idNew, item, true);
}
BOOL ModifyMenuW(HMENU h, UINT pos, UINT flags, UINT_PTR idNew, LPCWSTR item) {
  return ModifyCore(h, pos, flags, idNew, item, false);
}
BOOL DeleteMenu(HMENU h, UINT pos, UINT flags) { return DeleteCore(h, pos, flags, true); }
BOOL RemoveMenu(HMENU h, UINT pos, UINT flags) { return DeleteCore(h, pos, flags, false); }

int GetMenuItemCount(HMENU h) {
  Guard g(Lock());
  Menu* m = Find(h);
  // -1 tells a bad handle from an empty menu, which gives 0.
  return m ? static_cast<int>(m->items.size()) : -1;
}

// A popup item answers 0xFFFFFFFF, as a bad position does, so its handle value is never handed out
// as a command id.
UINT GetMenuItemID(HMENU h, int pos) {
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return 0xFFFFFFFF;
  const Item& it = m->items[static_cast<size_t>(pos)];
  return it.sub ? 0xFFFFFFFF : it.id;
}

// For a popup the item count sits above the low byte: 3 items with flags 0x11 give 0x0311. A
// submenu that no longer exists counts as 0 items.
UINT GetMenuState(HMENU h, UINT item, UINT flags) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, item, flags, &where, &idx)) return 0xFFFFFFFF;
  const Item& it = where->items[idx];
  UINT f = LegacyFlags(it);
  if (it.sub) {
    Menu* s = Peek(it.sub);
    UINT count = s ? static_cast<UINT>(s->items.size()) : 0;
    return (count << 8) | (f & 0xFF);
  }
  return f;
}

namespace {
// Copies the text out under the lock, so that the callers convert and cut it without holding it.
// An item that shows no text succeeds with an empty string; false means the item was not found.
bool ItemText(HMENU h, UINT item, UINT flags, std::u16string* text) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, item, flags, &where, &idx)) return false;
  const Item& it = where->items[idx];
  if (it.hasText && !(it.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW))) *text = it.text;
  else text->clear();
  return true;
}
}  // namespace

int GetMenuStringA(HMENU h, UINT item, LPSTR out, int max, UINT flags) {
  std::u16string t;
  if (!ItemText(h, item, flags, &t)) return 0;
  std::string a = Utf16ToGbk(t);
  // Without a buffer the answer is the length in bytes, terminator not counted.
  if (!out || max <= 0) return static_cast<int>(a.size());
  size_t n = std::min<size_t>(a.size(), static_cast<size_t>(max - 1));
  // Never leave half a double-byte character at the end.
  if (n < a.size()) {
    // Walks from the start because a trail byte can look like a lead byte, so the last byte alone
    // settles nothing. For B0 A1 B0 A1 cut at 3, i goes 2, 4 and passes 3, so n drops to 2.
    size_t i = 0;
    while (i < n) i += (static_cast<unsigned char>(a[i]) >= 0x81 && i + 1 < a.size()) ? 2 : 1;
    if (i > n) n -= 1;
  }
  memcpy(out, a.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

int GetMenuStringW(HMENU h, UINT item, LPWSTR out, int max, UINT flags) {
  std::u16string t;
  if (!ItemText(h, item, flags, &t)) return 0;
  if (!out || max <= 0) return static_cast<int>(t.size());
  // One unit is kept for the terminator; with max 1 only the terminator is written.
  size_t n = std::min<size_t>(t.size(), static_cast<size_t>(max - 1));
  memcpy(out, t.data(), n * sizeof(WCHAR));
  out[n] = 0;
  return static_cast<int>(n);
}

HMENU GetSubMenu(HMENU h, int pos) {
  Guard g(Lock());
  Menu* m = Find(h);
  // A bad position gives null without an error code, and so does an item that has no submenu.
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(pos)].sub;
}

// `enable` holds both the new state and the MF_BYPOSITION flag. MF_ENABLED is 0, so enabling is
// simply clearing both bits. The result is the old bits, for example 1 for a grayed item, or -1 if
// the item is missing.
BOOL EnableMenuItem(HMENU h, UINT item, UINT enable) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, item, enable & MF_BYPOSITION, &where, &idx)) return -1;
  Item& it = where->items[idx];
  UINT old = it.state & (MF_GRAYED | MF_DISABLED);
  it.state = (it.state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

// Answers the old check state, 8 or 0; 0xFFFFFFFF means the item was not found.
DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, item, check & MF_BYPOSITION, &where, &idx)) return 0xFFFFFFFF;
  Item& it = where->items[idx];
  DWORD old = it.state & MF_CHECKED;
  if (check & MF_CHECKED) it.state |= MF_CHECKED;
  else it.state &= ~static_cast<UINT>(MF_CHECKED);
  return old;
}

// Works in the one menu where `check` is found, even if first and last also occur elsewhere. By
// command with 10 to 12 and check 11, item 11 gets the check and the radio type, while 10 and 12
// lose the check but keep their type.
BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
  Guard g(Lock());
  Menu* where;
  int idx;
  if (first > last || !Locate(h, check, flags & MF_BYPOSITION, &where, &idx)) return FALSE;
  for (size_t i = 0; i < where->items.size(); ++i) {
    Item& it = where->items[i];
    UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : it.id;
    // The id of a popup item can be its handle value, so it takes no part in a range of commands.
    if (it.sub && !(flags & MF_BYPOSITION)) continue;
    if (key < first || key > last) continue;
    // Compared by index, not by key, so that of two items with the same id only the one located
    // gets the check.
    if (static_cast<int>(i) == idx) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
    } else {
      it.state &= ~static_cast<UINT>(MF_CHECKED);
    }
  }
  return TRUE;
}

// Follows default items down through popups if GMDI_GOINTOPOPUPS is given. The answer belongs to
// the deepest menu reached, so a position counts from the start of that menu. The depth limit ends
// a loop of submenus.
UINT GetMenuDefaultItem(HMENU h, UINT byPos, UINT flags) {
  Guard g(Lock());
  Menu* m = Find(h);
  for (int depth = 0; m && depth < 32; ++depth) {
    auto it = std::find_if(m->items.begin(), m->items.end(), [](const Item& i) { return i.state & MFS_DEFAULT; });
    if (it == m->items.end()) return 0xFFFFFFFF;
    // A disabled default item ends the search; no other item is tried in its place.
    if ((it->state & MFS_GRAYED) && !(flags & GMDI_USEDISABLED)) return 0xFFFFFFFF;
    UINT answer = byPos ? static_cast<UINT>(it - m->items.begin()) : it->id;
    if (!it->sub || !(flags & GMDI_GOINTOPOPUPS)) return answer;
    Menu* sub = Peek(it->sub);
    // The popup has no default of its own, so the popup item itself is the answer.
    if (!sub || std::none_of(sub->items.begin(), sub->items.end(), [](const Item& i) { return i.state & MFS_DEFAULT; }))
      return answer;
    m = sub;
  }
  return 0xFFFFFFFF;
}

// Looks in this menu only, not in submenus, and by command it passes over popup items. 0xFFFFFFFF
// takes the default away.
BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT byPos) {
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  if (item == 0xFFFFFFFF) {
    for (Item& i : m->items) i.state &= ~static_cast<UINT>(MFS_DEFAULT);
    return TRUE;
  }
  int found = -1;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (byPos ? i == item : (m->items[i].id == item && !m->items[i].sub)) {
      found = static_cast<int>(i);
      break;
    }
  // The search comes before any change, so a failed call leaves the old default in place.
  if (found < 0) return FALSE;
  // Goes over the whole menu so that no second default remains.
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (static_cast<int>(i) == found) m->items[i].state |= MFS_DEFAULT;
    else m->items[i].state &= ~static_cast<UINT>(MFS_DEFAULT);
  }
  return TRUE;
}

namespace {
// Seven fields of four bytes each, in a 32-bit build.
constexpr DWORD kMenuInfoSize = 28;

// Copies only the fields named in fMask. With MIM_APPLYTOSUBMENUS the same mask goes down the
// tree; the depth limit stops it if submenus form a loop.
void ApplyInfo(Menu* m, const MENUINFO* info, int depth) {
  if (info->fMask & MIM_STYLE) m->style = info->dwStyle;
  if (info->fMask & MIM_MAXHEIGHT) m->maxHeight = info->cyMax;
  if (info->fMask & MIM_BACKGROUND) m->background = info->hbrBack;
  if (info->fMask & MIM_HELPID) m->helpId = info->dwContextHelpID;
  if (info->fMask & MIM_MENUDATA) m->menuData = info->dwMenuData;
  if (!(info->fMask & MIM_APPLYTOSUBMENUS) || depth > 32) return;
  for (Item& i : m->items)
    if (Menu* s = Peek(i.sub)) ApplyInfo(s, info, depth + 1);
}
}  // namespace

BOOL GetMenuInfo(HMENU h, LPMENUINFO info) {
  if (!info || info->cbSize < kMenuInfoSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  // Fields that were not asked for keep what the caller had in them.
  if (info->fMask & MIM_STYLE) info->dwStyle = m->style;
  if (info->fMask & MIM_MAXHEIGHT) info->cyMax = m->maxHeight;
  if (info->fMask & MIM_BACKGROUND) info->hbrBack = m->background;
  if (info->fMask & MIM_HELPID) info->dwContextHelpID = m->helpId;
  if (info->fMask & MIM_MENUDATA) info->dwMenuData = m->menuData;
  return TRUE;
}

BOOL SetMenuInfo(HMENU h, LPCMENUINFO info) {
  if (!info || info->cbSize < kMenuInfoSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  ApplyInfo(m, info, 0);
  return TRUE;
}

DWORD GetMenuContextHelpId(HMENU h) {
  Guard g(Lock());
  Menu* m = Find(h);
  // 0 is also a possible id; for a bad handle the last error is set as well.
  return m ? m->helpId : 0;
}

BOOL SetMenuContextHelpId(HMENU h, DWORD id) {
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  // The same field that MIM_HELPID reads and writes.
  m->helpId = id;
  return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU h, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Guard g(Lock());
  Menu* where;
  int idx;
  // A bad handle sets the last error; a missing item just fails.
  if (!Locate(h, pos, flags, &where, &idx)) return FALSE;
  where->items[idx].checked = checked;
  where->items[idx].unchecked = unchecked;
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  // Width in the low word, height in the high word: 15 by 13 gives 0x000D000F.
  return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

// The A and W forms have a row each. The neutral names are macros in the header and so have none.
PLATFORM_EXPORT("USER32.dll", "CreateMenu", &CreateMenu);
PLATFORM_EXPORT("USER32.dll", "CreatePopupMenu", &CreatePopupMenu);
PLATFORM_EXPORT("USER32.dll", "DestroyMenu", &DestroyMenu);
PLATFORM_EXPORT("USER32.dll", "IsMenu", &IsMenu);
PLATFORM_EXPORT("USER32.dll", "AppendMenuA", &AppendMenuA);
PLATFORM_EXPORT("USER32.dll", "AppendMenuW", &AppendMenuW);
PLATFORM_EXPORT("USER32.dll", "InsertMenuA", &InsertMenuA);
PLATFORM_EXPORT("USER32.dll", "InsertMenuW", &InsertMenuW);
PLATFORM_EXPORT("USER32.dll", "ModifyMenuA", &ModifyMenuA);
PLATFORM_EXPORT("USER32.dll", "ModifyMenuW", &ModifyMenuW);
PLATFORM_EXPORT("USER32.dll", "DeleteMenu", &DeleteMenu);
PLATFORM_EXPORT("USER32.dll", "RemoveMenu", &RemoveMenu);
PLATFORM_EXPORT("USER32.dll", "GetMenuItemCount", &GetMenuItemCount);
PLATFORM_EXPORT("USER32.dll", "GetMenuItemID", &GetMenuItemID);
PLATFORM_EXPORT("USER32.dll", "GetMenuState", &GetMenuState);
PLATFORM_EXPORT("USER32.dll", "GetMenuStringA", &GetMenuStringA);
PLATFORM_EXPORT("USER32.dll", "GetMenuStringW", &GetMenuStringW);
PLATFORM_EXPORT("USER32.dll", "GetSubMenu", &GetSubMenu);
PLATFORM_EXPORT("USER32.dll", "EnableMenuItem", &EnableMenuItem);
PLATFORM_EXPORT("USER32.dll", "CheckMenuItem", &CheckMenuItem);
PLATFORM_EXPORT("USER32.dll", "CheckMenuRadioItem", &CheckMenuRadioItem);
PLATFORM_EXPORT("USER32.dll", "GetMenuDefaultItem", &GetMenuDefaultItem);
PLATFORM_EXPORT("USER32.dll", "SetMenuDefaultItem", &SetMenuDefaultItem);
PLATFORM_EXPORT("USER32.dll", "GetMenuInfo", &GetMenuInfo);
PLATFORM_EXPORT("USER32.dll", "SetMenuInfo", &SetMenuInfo);
PLATFORM_EXPORT("USER32.dll", "GetMenuContextHelpId", &GetMenuContextHelpId);
PLATFORM_EXPORT("USER32.dll", "SetMenuContextHelpId", &SetMenuContextHelpId);
PLATFORM_EXPORT("USER32.dll", "SetMenuItemBitmaps", &SetMenuItemBitmaps);
PLATFORM_EXPORT("USER32.dll", "GetMenuCheckMarkDimensions", &GetMenuCheckMarkDimensions);
