// Menu templates in memory, standard (version 0: option word, id, text) and
// extended (version 1: type, state, id, help id of popups), parsed into the
// tree LoadMenuIndirect builds a menu from.
#pragma once

#include <vector>

#include "platform/resources/template_common.h"

namespace platform::res {

struct MenuItemTemplate {
  bool popup = false;
  bool separator = false;
  WORD options = 0;  // standard form: the MF_ option flags, without MF_POPUP and MF_END
  DWORD type = 0;    // extended form: MFT_ flags
  DWORD state = 0;   // extended form: MFS_ flags
  DWORD id = 0;      // standard form: 16 bits, 0 for popups
  DWORD helpId = 0;  // extended popups
  std::u16string text;  // as written, '&' and "\t" included
  std::vector<MenuItemTemplate> children;
};

struct MenuTemplate {
  bool extended = false;
  DWORD helpId = 0;  // extended form
  std::vector<MenuItemTemplate> items;
};

// Parses a template of `size` bytes; false when it is cut short, a level
// has no last item, popups nest unreasonably deep or the version is
// unknown. Bytes after the last top-level item are ignored.
bool ParseMenuTemplate(const void* data, size_t size, MenuTemplate* out);

}  // namespace platform::res
