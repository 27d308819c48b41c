/*
 * Builds a tree of menu items from either template version, choosing the reader by the version
 * word. Each reader handles one level of the menu, calls itself for a popup's children and returns
 * at the item flagged as last. Both share one forward cursor, so a popup's children are consumed
 * before its next sibling.
 */
#include "platform/resources/template_menu.h"

#include "platform/resources/template_reader.h"

namespace platform::res {
namespace {

constexpr WORD kMfSeparator = 0x800, kMfPopup = 0x10, kMfEnd = 0x80;
constexpr DWORD kMftSeparator = 0x800;
constexpr int kMaxDepth = 64;

bool ReadStandard(TemplateReader& r, std::vector<MenuItemTemplate>& items, int depth) {
  // Bounds the recursion, since nested popups in damaged data could otherwise exhaust the stack.
  // The top level is depth 0.
  if (depth > kMaxDepth) return false;
  while (true) {
    MenuItemTemplate it;
    WORD flags;
    if (!r.Word(&flags)) return false;
    it.popup = (flags & kMfPopup) != 0;
    it.options = (WORD)(flags & ~(kMfPopup | kMfEnd));
    // A popup stores no id word; its text follows the flags directly.
    if (!it.popup) {
      WORD id;
      if (!r.Word(&id)) return false;
      it.id = id;
    }
    if (!r.Text(&it.text)) return false;
    // The compiler writes MENUITEM SEPARATOR as an item without id or text.
    it.separator = !it.popup && ((it.options & kMfSeparator) || (it.id == 0 && it.text.empty()));
    if (it.popup && !ReadStandard(r, it.children, depth + 1)) return false;
    items.push_back(std::move(it));
    // Tests the local flags because the end bit was stripped from the options. On a popup this bit
    // ends the popup's own level, not its children's, so it is checked after the recursion.
    if (flags & kMfEnd) return true;
  }
}

bool ReadExtended(TemplateReader& r, std::vector<MenuItemTemplate>& items, int depth) {
  if (depth > kMaxDepth) return false;
  while (true) {
    MenuItemTemplate it;
    WORD info;
    if (!r.Align(4) || !r.Dword(&it.type) || !r.Dword(&it.state) || !r.Dword(&it.id) || !r.Word(&info) ||
        !r.Text(&it.text))
      return false;
    it.popup = (info & 0x01) != 0;
    it.separator = (it.type & kMftSeparator) != 0;
    if (it.popup) {
      // The help id is stored only for popups, after the text and aligned again.
      if (!r.Align(4) || !r.Dword(&it.helpId)) return false;
      if (!ReadExtended(r, it.children, depth + 1)) return false;
    }
    items.push_back(std::move(it));
    if (info & kMfEnd) return true;
  }
}

}  // namespace

bool ParseMenuTemplate(const void* data, size_t size, MenuTemplate* out) {
  if (!out) return false;
  *out = MenuTemplate{};
  TemplateReader r(data, size);
  WORD version, offset;
  if (!r.Word(&version) || !r.Word(&offset)) return false;
  if (version == 0) {
    if (!r.Skip(offset)) return false;
    if (r.Left() == 0) return true;  // a menu without items
    return ReadStandard(r, out->items, 0);
  }
  if (version != 1) return false;
  out->extended = true;
  // The offset counts from the end of its own word to the first item; the
  // menu's help id takes its first four bytes.
  const BYTE* header;
  if (!r.Skip(offset, &header)) return false;
  // A shorter header is still skipped, but the help id then stays 0.
  if (offset >= 4) out->helpId = (DWORD)header[0] | ((DWORD)header[1] << 8) | ((DWORD)header[2] << 16) | ((DWORD)header[3] << 24);
  if (r.Left() == 0) return true;
  return ReadExtended(r, out->items, 0);
}

}  // namespace platform::res
