// The ACCELERATORS statement: each entry a key ("a", "^C", or a number with
// ASCII or VIRTKEY), a command id and its modifier options, written as the
// platform's 8-byte table entries (flags, key, command, padding) with 0x80 in
// the flags of the last.
#include <strings.h>

#include "platform/resources/rc/bytes.h"
#include "platform/resources/rc/parser.h"

namespace rc {
namespace {

using namespace bytes;

constexpr uint16_t kRtAccelerator = 9;
constexpr uint16_t kVirtKey = 0x01, kLast = 0x80;

// ASCII carries no bit because it is merely the absence of VIRTKEY; ParseEntry recognises it by
// its zero flag.
const struct {
  const char* keyword;
  uint16_t flag;
} kOptions[] = {{"VIRTKEY", kVirtKey}, {"ASCII", 0}, {"NOINVERT", 0x02}, {"SHIFT", 0x04}, {"CONTROL", 0x08}, {"ALT", 0x10}};

bool IsOption(Parser& p, size_t ahead) {
  for (const auto& o : kOptions)
    if (p.IsKeyword(o.keyword, ahead)) return true;
  return false;
}

struct Entry {
  uint16_t flags, key, id;
};

// The key comes first in the script but its meaning depends on the options, so it is held in `s`
// or `key` until they have been read.
Entry ParseEntry(Parser& p) {
  const Token& at = p.Peek();
  bool text = p.IsString();
  std::u16string s;
  uint16_t key = 0;
  if (text)
    s = p.StringValue();
  else
    key = p.Word();
  if (!p.AcceptComma()) p.Fail("',' expected");
  Entry e{0, 0, p.Word()};
  bool ascii = false;
  while (true) {
    // The comma is consumed only when an option follows it, so options may be separated by commas
    // or just by spaces.
    if (p.IsPunct(",") && IsOption(p, 1)) p.Next();
    if (!IsOption(p, 0)) break;
    const Token& o = p.Next();
    for (const auto& opt : kOptions)
      if (strcasecmp(o.text.c_str(), opt.keyword) == 0) {
        e.flags |= opt.flag;
        if (opt.flag == 0) ascii = true;
      }
  }
  bool virt = (e.flags & kVirtKey) != 0;
  if (virt && ascii) p.Fail(at, "an accelerator is either ASCII or VIRTKEY");
  // A numeric key is stored as written, with or without VIRTKEY.
  if (!text) {
    e.key = key;
    return e;
  }
  if (s.size() == 2 && s[0] == u'^') {
    char16_t c = s[1];
    if (c >= u'a' && c <= u'z') c = (char16_t)(c - u'a' + u'A');
    if (c < u'A' || c > u'Z') p.Fail(at, "'^' must be followed by a letter");
    if (virt) p.Fail(at, "a control character cannot be a VIRTKEY accelerator");
    // Gives the control code: "^c" becomes 'C', and 0x43 - 0x40 is 3.
    e.key = (uint16_t)(c - u'@');
    return e;
  }
  // A lone "^" gets here as well and is stored as the plain character.
  if (s.size() != 1 || s[0] >= 0x80) p.Fail(at, "an accelerator key must be one ASCII character");
  char16_t c = s[0];
  // Virtual keys of letters are their capitals.
  if (virt && c >= u'a' && c <= u'z') c = (char16_t)(c - u'a' + u'A');
  e.key = (uint16_t)c;
  return e;
}

void ParseAccelerators(Parser& p, const ResId& name, const Token& keyword) {
  uint16_t flags = p.MemoryOptions(0x30, true);
  p.ExpectBegin();
  std::vector<Entry> entries;
  while (!p.IsEnd()) {
    // Without this check a missing END would only show up as a misleading error from ParseEntry.
    if (p.AtEnd()) p.Fail(keyword, "END of ACCELERATORS missing");
    entries.push_back(ParseEntry(p));
  }
  p.Next();
  std::vector<uint8_t> d;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Of three entries only the third gets 0x80, which marks the end of the table. An empty
    // statement writes no bytes, so nothing carries the mark.
    Put16(d, (uint16_t)(entries[i].flags | (i + 1 == entries.size() ? kLast : 0)));
    Put16(d, entries[i].key);
    Put16(d, entries[i].id);
    Put16(d, 0);
  }
  p.AddResource(ResId::Id(kRtAccelerator), name, flags, std::move(d), keyword);
}

}  // namespace

RC_STATEMENT("ACCELERATORS", ParseAccelerators);

}  // namespace rc
