// The MENU and MENUEX statements, written as the platform's menu templates:
// the standard form (option word, id, text; MF_POPUP items followed by their
// children, MF_END on the last item of each level) and the extended form
// (DWORD-aligned items with type, state and id, popups with a help id).
// Item texts are kept as written, '&' and "\t" included.
#include <strings.h>

#include "platform/resources/rc/bytes.h"
#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

using namespace bytes;

constexpr uint16_t kMfPopup = 0x10, kMfEnd = 0x80;
constexpr uint32_t kMftSeparator = 0x800;
constexpr int kMaxDepth = 64;

struct Item {
  bool popup = false;
  uint16_t options = 0;            // standard form
  uint32_t type = 0, state = 0;    // extended form
  uint32_t id = 0, helpId = 0;
  std::u16string text;
  std::vector<Item> children;
};

const struct {
  const char* keyword;
  uint16_t flag;
} kOptions[] = {{"GRAYED", 0x1},       {"INACTIVE", 0x2},   {"CHECKED", 0x8},
                {"MENUBARBREAK", 0x20}, {"MENUBREAK", 0x40}, {"HELP", 0x4000}};

uint32_t Dword(Parser& p) {
  const Token& at = p.Peek();
  Value v = p.Expression();
  if (v.v < INT32_MIN || v.v > (int64_t)UINT32_MAX) p.Fail(at, "value " + std::to_string(v.v) + " does not fit in 32 bits");
  return (uint32_t)v.v;
}

uint16_t Options(Parser& p) {
  uint16_t flags = 0;
  while (true) {
    bool found = false;
    for (const auto& o : kOptions)
      if (p.IsKeyword(o.keyword)) {
        p.Next();
        flags |= o.flag;
        found = true;
        break;
      }
    if (!found) {
      // A comma is only a separator when an option follows it.
      bool option = false;
      for (const auto& o : kOptions) option = option || p.IsKeyword(o.keyword, 1);
      if (!(p.IsPunct(",") && option)) return flags;
      p.Next();
    }
  }
}

// One optional argument of a MENUEX item: ", value", ", ," (left out, 0),
// or nothing more. `more` turns false at the first missing comma.
uint32_t Optional(Parser& p, bool& more) {
  if (!more || !p.AcceptComma()) {
    more = false;
    return 0;
  }
  if (p.IsPunct(",") || p.IsBegin() || p.IsEnd() || p.IsKeyword("MENUITEM") || p.IsKeyword("POPUP")) return 0;
  return Dword(p);
}

std::vector<Item> Items(Parser& p, bool ex, int depth, const Token& owner) {
  if (depth > kMaxDepth) p.Fail(owner, "menu nested too deeply");
  p.ExpectBegin();
  std::vector<Item> items;
  while (!p.IsEnd()) {
    if (p.AtEnd()) p.Fail(owner, "END of the menu missing");
    const Token& t = p.Peek();
    Item it;
    if (p.IsKeyword("MENUITEM")) {
      p.Next();
      if (p.IsKeyword("SEPARATOR")) {
        p.Next();
        if (ex) it.type = kMftSeparator;
      } else {
        it.text = p.StringValue();
        if (ex) {
          bool more = true;
          it.id = Optional(p, more);
          it.type = Optional(p, more);
          it.state = Optional(p, more);
        } else {
          if (!p.AcceptComma()) p.Fail("',' expected");
          it.id = p.Word();
          it.options = Options(p);
        }
      }
    } else if (p.IsKeyword("POPUP")) {
      p.Next();
      it.popup = true;
      it.text = p.StringValue();
      if (ex) {
        bool more = true;
        it.id = Optional(p, more);
        it.type = Optional(p, more);
        it.state = Optional(p, more);
        it.helpId = Optional(p, more);
      } else {
        it.options = Options(p);
      }
      it.children = Items(p, ex, depth + 1, t);
      // The template has no way to say a popup is empty: its first child
      // is whatever follows.
      if (it.children.empty()) p.Fail(t, "POPUP without items");
    } else {
      p.Fail(t, "MENUITEM or POPUP expected, found '" + t.text + "'");
    }
    items.push_back(std::move(it));
  }
  p.Next();
  return items;
}

void WriteStandard(std::vector<uint8_t>& d, const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    uint16_t flags = it.options;
    if (it.popup) flags |= kMfPopup;
    if (i + 1 == items.size()) flags |= kMfEnd;
    Put16(d, flags);
    if (!it.popup) Put16(d, (uint16_t)it.id);
    PutText(d, it.text);
    if (it.popup) WriteStandard(d, it.children);
  }
}

void WriteExtended(std::vector<uint8_t>& d, const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    AlignTo(d, 4);
    Put32(d, it.type);
    Put32(d, it.state);
    Put32(d, it.id);
    Put16(d, (uint16_t)((it.popup ? 0x01 : 0) | (i + 1 == items.size() ? kMfEnd : 0)));
    PutText(d, it.text);
    if (it.popup) {
      AlignTo(d, 4);
      Put32(d, it.helpId);
      WriteExtended(d, it.children);
    }
  }
}

void ParseMenu(Parser& p, const ResId& name, const Token& keyword) {
  bool ex = strcasecmp(keyword.text.c_str(), "MENUEX") == 0;
  uint16_t flags = p.MemoryOptions(0x1030, true);
  std::vector<Item> items = Items(p, ex, 0, keyword);
  std::vector<uint8_t> d;
  if (ex) {
    Put16(d, 1);  // version
    Put16(d, 4);  // the items start 4 bytes after this word
    Put32(d, 0);  // the menu's help id
    WriteExtended(d, items);
  } else {
    Put16(d, 0);
    Put16(d, 0);
    WriteStandard(d, items);
  }
  p.AddResource(ResId::Id(kRtMenu), name, flags, std::move(d), keyword);
}

}  // namespace

RC_STATEMENT("MENU", ParseMenu);
RC_STATEMENT("MENUEX", ParseMenu);

}  // namespace rc
