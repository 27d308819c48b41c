// The index of a module's resources: type -> name -> language -> bytes, built
// from the module's data in the .res layout and cached with the module.
// Entries are ordered as the platform enumerates them: string keys first
// (upper case, in code-unit order), then integer ids ascending.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace platform::res {

struct Key {
  bool isId = true;
  WORD id = 0;
  std::u16string name;  // upper case when !isId

  static Key FromA(LPCSTR s);  // MAKEINTRESOURCE, "#123" or a name
  static Key FromW(LPCWSTR s);
  bool operator<(const Key& o) const {
    if (isId != o.isId) return !isId;
    return isId ? id < o.id : name < o.name;
  }
};

struct Entry {
  WORD language;
  const BYTE* data;
  DWORD size;
};

using LangMap = std::map<WORD, Entry>;
using NameMap = std::map<Key, LangMap>;
using TypeMap = std::map<Key, NameMap>;

struct Index {
  TypeMap types;
};

// The module's index, or null (with the last error set) for an unknown or
// unloaded module. hModule NULL is the program.
std::shared_ptr<const Index> IndexOf(HMODULE hModule);

// The entry for a type, name and language; wLanguage 0 asks for the default
// search. Null when there is none, with the platform's error code set.
const Entry* Find(const Index& index, const Key& type, const Key& name, WORD wLanguage);

}  // namespace platform::res
