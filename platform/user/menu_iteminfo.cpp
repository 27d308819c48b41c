// MENUITEMINFO: reading and writing an item field by field as the mask asks,
// in both text forms and both record versions (the older record has no
// hbmpItem), and InsertMenuItem built on the same conversion.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/user/menu_object.h"

using namespace platform;
using namespace platform::user::menu;

namespace {

// Converts between a caller's MENUITEMINFO record and the stored Item, one mask bit at a time. The
// exported A and W functions only choose the ansi flag and forward to GetCore, SetCore or
// InsertCore, which check the record with UsableRecord and then look up menu and item under the
// menu lock. Reading copies the item out and fills the record after the lock is released; writing
// and inserting go through Apply with the lock held. The mask here lists the accepted bits, and a
// record with any other bit is refused.
constexpr UINT kAllMasks = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA |
                           MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;

// Checks the record's version and mask; false with ERROR_INVALID_PARAMETER.
bool UsableRecord(UINT cbSize, UINT mask, bool* full) {
  if (cbSize < MENUITEMINFO_SIZE_OLD || (mask & ~kAllMasks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *full = cbSize >= MENUITEMINFO_SIZE_FULL;
  // The type field cannot be set both the old way and the new way.
  if ((mask & MIIM_TYPE) && (mask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The text form of the caller, narrow or wide.
struct TextArg {
  bool ansi;
  const void* ptr;
  // A null pointer gives an empty string. Writing does not consult the record's cch field; wide
  // text is read up to its terminator.
  std::u16string Get() const {
    if (!ptr) return {};
    return ansi ? GbkToUtf16(static_cast<const char*>(ptr)) : std::u16string(static_cast<LPCWSTR>(ptr));
  }
};

// Only fields named in the mask change, so an existing item keeps the others and a new one keeps
// its defaults. The order matters: MIIM_STRING comes after MIIM_FTYPE and has the last word on the
// type bits it clears.
template <class Info>
bool Apply(Item* it, const Info* info, bool full, bool ansi) {
  UINT mask = info->fMask;
  // hbmpItem lies beyond the end of the older record, so its bit is dropped before the field could
  // be read.
  if (!full) mask &= ~static_cast<UINT>(MIIM_BITMAP);
  if (mask & MIIM_TYPE) {
    it->type = info->fType;
    it->hasText = false;
    it->text.clear();
    if (info->fType & MFT_BITMAP) {
      // For a bitmap item dwTypeData holds the handle itself, not a pointer to text. It goes into
      // the same field that MIIM_BITMAP writes.
      it->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    } else if (info->fType & MFT_OWNERDRAW) {
      // The data pointer stays the item's own.
    } else if (!(info->fType & MFT_SEPARATOR) && info->dwTypeData) {
      it->hasText = true;
      it->text = TextArg{ansi, info->dwTypeData}.Get();
    }
  }
  if (mask & MIIM_FTYPE) {
    // The caller's MFT_BITMAP bit is ignored and the item's own is kept, since MIIM_FTYPE brings
    // no bitmap handle along.
    UINT keep = it->type & MFT_BITMAP;
    it->type = (info->fType & ~static_cast<UINT>(MFT_BITMAP)) | keep;
  }
  if (mask & MIIM_STRING) {
    it->hasText = info->dwTypeData != nullptr;
    it->text = TextArg{ansi, info->dwTypeData}.Get();
    it->type &= ~static_cast<UINT>(MFT_BITMAP | MFT_SEPARATOR);
  }
  if (mask & MIIM_BITMAP) it->bitmap = info->hbmpItem;
  if (mask & MIIM_STATE) it->state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  if (mask & MIIM_ID) it->id = info->wID;
  if (mask & MIIM_SUBMENU) it->sub = info->hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    it->checked = info->hbmpChecked;
    it->unchecked = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it->data = info->dwItemData;
  return true;
}

// Copies the text into the caller's buffer of `cch` units and sets cch to
// the length copied (or the full length when there is no buffer).
template <class Info, class Ch>
void CopyText(Info* info, const std::basic_string<Ch>& text) {
  if (!info->dwTypeData || info->cch == 0) {
    info->cch = static_cast<UINT>(text.size());
    return;
  }
  // One unit is kept for the terminator: 15 units of text into a buffer of 10 copies 9, writes the
  // null at index 9 and returns cch = 9.
  size_t n = std::min<size_t>(text.size(), info->cch - 1);
  std::copy(text.begin(), text.begin() + static_cast<long>(n), info->dwTypeData);
  info->dwTypeData[n] = 0;
  info->cch = static_cast<UINT>(n);
}

template <class Info>
void FillText(Info* info, const Item& it, bool ansi) {
  if (ansi) {
    std::string a = it.hasText ? Utf16ToGbk(it.text) : std::string();
    // Both branches compile for both record types, so the cast is needed although it names the
    // record's real type whenever the branch runs. In this form cch counts GBK bytes, so two
    // Chinese characters count as 4.
    CopyText(reinterpret_cast<MENUITEMINFOA*>(info), a);
  } else {
    std::u16string w = it.hasText ? it.text : std::u16string();
    CopyText(reinterpret_cast<MENUITEMINFOW*>(info), w);
  }
}

template <class Info>
BOOL GetCore(HMENU h, UINT item, BOOL byPos, Info* info, bool ansi) {
  bool full;
  if (!info || !UsableRecord(info->cbSize, info->fMask, &full)) {
    if (!info) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Item it;
  {
    // The lock covers only the lookup and the copy. where points into the shared menu and must not
    // be used after this block.
    Guard g(Lock());
    Menu* where;
    int idx;
    if (!Locate(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND, &where, &idx)) {
      // The item error is set only when the handle does name a menu, so a bad handle is not
      // reported as a missing item.
      if (Peek(h)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    it = where->items[idx];
  }
  UINT mask = info->fMask;
  if (mask & MIIM_TYPE) {
    info->fType = it.type;
    if (it.type & MFT_BITMAP) {
      // Replaces the caller's text pointer with the bitmap handle; a caller that reuses the record
      // must set dwTypeData again.
      info->dwTypeData = reinterpret_cast<decltype(info->dwTypeData)>(it.bitmap);
      info->cch = 0;
    } else if (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) {
      info->cch = 0;
    } else {
      FillText(info, it, ansi);
    }
  }
  if (mask & MIIM_FTYPE) info->fType = it.type;
  if (mask & MIIM_STRING) {
    if (it.type & (MFT_BITMAP | MFT_SEPARATOR)) info->cch = 0;
    else FillText(info, it, ansi);
  }
  // A bitmap item keeps its picture in the same field, but that handle is reported through
  // MIIM_TYPE, so hbmpItem is null for it.
  if ((mask & MIIM_BITMAP) && full) info->hbmpItem = it.type & MFT_BITMAP ? nullptr : it.bitmap;
  if (mask & MIIM_STATE) info->fState = it.state;
  if (mask & MIIM_ID) info->wID = it.id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it.sub;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it.checked;
    info->hbmpUnchecked = it.unchecked;
  }
  if (mask & MIIM_DATA) info->dwItemData = it.data;
  return TRUE;
}

template <class Info>
BOOL SetCore(HMENU h, UINT item, BOOL byPos, const Info* info, bool ansi) {
  bool full;
  if (!info || !UsableRecord(info->cbSize, info->fMask, &full)) {
    if (!info) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Menu* where;
  int idx;
  if (!Locate(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND, &where, &idx)) {
    if (Peek(h)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // Checked before Apply, so a refused call leaves the item unchanged. The comparison uses where,
  // the menu that holds the item, which may be a submenu of h.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && (info->hSubMenu == where->handle || !Peek(info->hSubMenu))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  return Apply(&where->items[idx], info, full, ansi) ? TRUE : FALSE;
}

template <class Info>
BOOL InsertCore(HMENU h, UINT item, BOOL byPos, const Info* info, bool ansi) {
  bool full;
  if (!info || !UsableRecord(info->cbSize, info->fMask, &full)) {
    if (!info) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Menu* m = Find(h);
  if (!m) return FALSE;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && (info->hSubMenu == h || !Peek(info->hSubMenu))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Item it;
  Apply(&it, info, full, ansi);
  Menu* where = m;
  size_t at = m->items.size();
  if (byPos) {
    // Positions past the end append: 99 in a menu of 5 items becomes 5.
    at = std::min<size_t>(item, m->items.size());
  } else if (item != 0xFFFFFFFF) {
    int idx;
    // A command id may be found in a submenu, and the new item then goes in front of it there. An
    // unknown id appends to h itself.
    if (Locate(h, item, MF_BYCOMMAND, &where, &idx)) at = static_cast<size_t>(idx);
    else where = m;
  }
  where->items.insert(where->items.begin() + static_cast<long>(at), std::move(it));
  return TRUE;
}

}  // namespace

BOOL GetMenuItemInfoA(HMENU h, UINT item, BOOL byPos, LPMENUITEMINFOA info) {
  return GetCore(h, item, byPos, info, true);
}
BOOL GetMenuItemInfoW(HMENU h, UINT item, BOOL byPos, LPMENUITEMINFOW info) {
  return GetCore(h, item, byPos, info, false);
}
BOOL SetMenuItemInfoA(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFOA info) {
  return SetCore(h, item, byPos, info, true);
}
BOOL SetMenuItemInfoW(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFOW info) {
  return SetCore(h, item, byPos, info, false);
}
BOOL InsertMenuItemA(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFOA info) {
  return InsertCore(h, item, byPos, info, true);
}
BOOL InsertMenuItemW(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFOW info) {
  return InsertCore(h, item, byPos, info, false);
}

PLATFORM_EXPORT("USER32.dll", "GetMenuItemInfoA", &GetMenuItemInfoA);
PLATFORM_EXPORT("USER32.dll", "GetMenuItemInfoW", &GetMenuItemInfoW);
PLATFORM_EXPORT("USER32.dll", "SetMenuItemInfoA", &SetMenuItemInfoA);
PLATFORM_EXPORT("USER32.dll", "SetMenuItemInfoW", &SetMenuItemInfoW);
PLATFORM_EXPORT("USER32.dll", "InsertMenuItemA", &InsertMenuItemA);
PLATFORM_EXPORT("USER32.dll", "InsertMenuItemW", &InsertMenuItemW);
