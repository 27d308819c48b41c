// Building menus from templates: LoadMenu from a module's RT_MENU resource
// and LoadMenuIndirect from a template in memory, in the standard and the
// extended form.
#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_menu.h"
#include "platform/user/menu_object.h"

using namespace platform;
using namespace platform::user::menu;

namespace {

// A template given by pointer alone is read at most this far.
constexpr size_t kIndirectLimit = 1 << 20;

// Appends the template's items in order and calls itself for each popup, so a submenu is complete
// before its item joins the parent. On failure the submenu being built is destroyed here, and
// Build destroys the root with what was already attached.
bool Fill(HMENU into, const std::vector<res::MenuItemTemplate>& items, bool extended) {
  for (const res::MenuItemTemplate& t : items) {
    Item it;
    if (extended) {
      it.type = t.type;
      it.state = t.state;
      it.id = t.id;
    } else {
      // The standard form mixes type and state in one word, so it is split: MF_GRAYED |
      // MF_MENUBREAK gives a break type and a grayed state.
      it.type = t.options & (MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
      it.state = t.options & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
      it.id = t.id;
    }
    if (t.separator) {
      it.type |= MFT_SEPARATOR;
    } else if (!(it.type & MFT_SEPARATOR)) {
      it.hasText = true;
      it.text = t.text;
    }
    if (t.popup) {
      it.sub = NewMenu(true);
      if (extended && t.helpId) SetMenuContextHelpId(it.sub, t.helpId);
      // A popup in the standard form has no id of its own, so the submenu's handle serves as one.
      if (!extended) it.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub));
      if (!Fill(it.sub, t.children, extended)) {
        DestroyMenu(it.sub);
        return false;
      }
    }
    // Locked per item, after the recursion; the menu is looked up again each time instead of
    // keeping a pointer between locks.
    Guard g(Lock());
    Menu* m = Peek(into);
    if (!m) return false;
    m->items.push_back(std::move(it));
  }
  return true;
}

HMENU Build(const void* data, size_t size) {
  res::MenuTemplate t;
  if (!data || !res::ParseMenuTemplate(data, size, &t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HMENU h = CreateMenu();
  if (t.extended && t.helpId) SetMenuContextHelpId(h, t.helpId);
  if (!Fill(h, t.items, t.extended)) {
    DestroyMenu(h);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return h;
}

HMENU FromResource(HMODULE inst, HRSRC found) {
  if (!found) return nullptr;
  HGLOBAL data = LoadResource(inst, found);
  const void* p = data ? LockResource(data) : nullptr;
  if (!p) return nullptr;
  // The resource's real size bounds the parser here.
  return Build(p, SizeofResource(inst, found));
}

}  // namespace

HMENU LoadMenuW(HINSTANCE inst, LPCWSTR name) {
  // RT_MENU is an integer packed into a pointer, not a string, so the cast to the wide type is
  // valid.
  return FromResource(inst, FindResourceW(inst, name, reinterpret_cast<LPCWSTR>(RT_MENU)));
}

HMENU LoadMenuA(HINSTANCE inst, LPCSTR name) { return FromResource(inst, FindResourceA(inst, name, RT_MENU)); }

// Template text is Unicode in both forms, so the two functions are the same.
HMENU LoadMenuIndirectW(LPCMENUTEMPLATEW tmpl) { return Build(tmpl, kIndirectLimit); }
HMENU LoadMenuIndirectA(LPCMENUTEMPLATEA tmpl) { return Build(tmpl, kIndirectLimit); }

PLATFORM_EXPORT("USER32.dll", "LoadMenuA", &LoadMenuA);
PLATFORM_EXPORT("USER32.dll", "LoadMenuW", &LoadMenuW);
PLATFORM_EXPORT("USER32.dll", "LoadMenuIndirectA", &LoadMenuIndirectA);
PLATFORM_EXPORT("USER32.dll", "LoadMenuIndirectW", &LoadMenuIndirectW);
