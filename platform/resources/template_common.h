// What the template readers share: a name-or-ordinal field as templates store
// it, and the bytes of a resource for a reader to parse. Every reader takes
// the template's size and refuses a template that is cut short or damaged
// rather than read past its end; alignment inside a template is counted from
// its first byte (resources and heap blocks start 4-aligned, so this is the
// platform's rule).
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace platform::res {

// A field that holds either text or 0xFFFF and a 16-bit ordinal.
struct TemplateName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;  // for ordinals, filled only where a name is known
  bool IsEmpty() const { return !isOrdinal && text.empty(); }
};

// The data of a resource of a module (hModule NULL: the program), found as
// FindResource does; false (with the last error set) when there is none.
bool LockResourceBytes(HMODULE hModule, LPCSTR lpName, LPCSTR lpType, const BYTE** data, DWORD* size);

}  // namespace platform::res
