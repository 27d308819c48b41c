/*
 * Turns the .res records of a module into nested maps and answers lookups by type, name and
 * language. IndexOf hands Build to the module layer, which supplies the finished index, and Find
 * then walks the maps and lets Pick choose a language. Record names and lookup names get the same
 * upper-casing, so keys can be compared exactly. Entries point into the module's own bytes instead
 * of copying them, so those bytes must outlive any use of an entry.
 */
#include "platform/resources/resource_index.h"

#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"

namespace platform::res {
namespace {

constexpr WORD kThreadLanguage = 0x0804;  // the pinned locale
constexpr WORD kUserDefault = 0x0400;
constexpr WORD kSystemDefault = 0x0800;
constexpr WORD kEnglishUs = 0x0409;

// Assembled byte by byte, so it needs no alignment and reads little-endian on any host.
WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
DWORD ReadDword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

// Only a to z change; other letters, accented or full-width ones included, must match exactly.
void UpperInPlace(std::u16string& s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = (char16_t)(c - u'a' + u'A');
}

// "#123" names the integer id 123, as on the platform.
Key FromString(std::u16string s) {
  Key k;
  // A lone "#" and mixed text such as "#12x" are ordinary names.
  if (s.size() > 1 && s[0] == u'#') {
    DWORD v = 0;
    bool digits = true;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i] < u'0' || s[i] > u'9') {
        digits = false;
        break;
      }
      v = v * 10 + (s[i] - u'0');
      if (v > 0xFFFF) break;
    }
    if (digits) {
      k.isId = true;
      k.id = (WORD)v;
      return k;
    }
  }
  k.isId = false;
  UpperInPlace(s);
  k.name = std::move(s);
  return k;
}

// A type or name field of a record header: 0xFFFF and an id, or a
// terminated UTF-16 string. False when it runs past the header's end.
bool ReadField(const BYTE* p, const BYTE* end, Key& k, const BYTE*& next) {
  // Each read is preceded by a check of the bytes left, and `next` is set only on success.
  if (end - p < 2) return false;
  if (ReadWord(p) == 0xFFFF) {
    if (end - p < 4) return false;
    k.isId = true;
    k.id = ReadWord(p + 2);
    next = p + 4;
    return true;
  }
  std::u16string s;
  while (true) {
    if (end - p < 2) return false;
    WORD c = ReadWord(p);
    p += 2;
    if (c == 0) break;
    s.push_back((char16_t)c);
  }
  k.isId = false;
  UpperInPlace(s);
  k.name = std::move(s);
  next = p;
  return true;
}

// Walks the records in order and stops at the first malformed one, keeping the entries already
// added.
void AddBlob(Index& index, const BYTE* base, size_t size) {
  size_t pos = 0;
  while (pos + 32 <= size) {
    const BYTE* rec = base + pos;
    DWORD dataSize = ReadDword(rec);
    DWORD headerSize = ReadDword(rec + 4);
    // The smallest header is 8 bytes of sizes, two 4-byte id fields and 16 fixed bytes. The header
    // is checked against the remaining size before it is subtracted, so the last comparison cannot
    // wrap.
    if (headerSize < 32 || headerSize > size - pos || dataSize > size - pos - headerSize) break;
    const BYTE* hdrEnd = rec + headerSize;
    Key type, name;
    const BYTE* p = rec + 8;
    if (!ReadField(p, hdrEnd, type, p) || !ReadField(p, hdrEnd, name, p)) break;
    size_t off = (size_t)(p - rec);
    // The fixed part starts 4-aligned within the record: an id type and the name "AB" end at 8 + 4
    // + 6 = 18, so it begins at 20. The language is 6 bytes into it.
    off = (off + 3) & ~size_t(3);
    if (off + 16 > headerSize) break;
    WORD language = ReadWord(rec + off + 6);
    // The record with type 0 and name 0 that opens a .res file is no resource; it is skipped, but
    // its size still moves the position on.
    bool empty = type.isId && type.id == 0 && name.isId && name.id == 0;
    if (!empty) {
      auto& langs = index.types[type][name];
      // The first definition stands when blocks repeat one.
      langs.emplace(language, Entry{language, rec + headerSize, dataSize});
    }
    size_t next = pos + headerSize + dataSize;
    pos = (next + 3) & ~size_t(3);
  }
}

// Returned as void so the module layer can cache it without knowing the type; IndexOf casts it
// back.
std::shared_ptr<const void> Build(const std::vector<std::pair<const BYTE*, size_t>>& blobs) {
  auto index = std::make_shared<Index>();
  for (const auto& b : blobs) AddBlob(*index, b.first, b.second);
  return index;
}

// For language 0 the order is 0x0804, 0x0004, 0, 0x0400, 0x0800, 0x0804, 0x0409. Failing all of
// these, the lowest language number present wins, so the result is null only for an empty map.
const Entry* Pick(const LangMap& langs, WORD wLanguage) {
  WORD order[8];
  int n = 0;
  if (wLanguage != 0) {
    order[n++] = wLanguage;
    order[n++] = MAKELANGID(PRIMARYLANGID(wLanguage), 0);
  } else {
    order[n++] = kThreadLanguage;
    order[n++] = MAKELANGID(PRIMARYLANGID(kThreadLanguage), 0);
  }
  order[n++] = 0;
  order[n++] = kUserDefault;
  order[n++] = kSystemDefault;
  order[n++] = kThreadLanguage;
  order[n++] = kEnglishUs;
  for (int i = 0; i < n; ++i) {
    auto it = langs.find(order[i]);
    if (it != langs.end()) return &it->second;
  }
  return langs.empty() ? nullptr : &langs.begin()->second;
}

}  // namespace

Key Key::FromA(LPCSTR s) {
  // A pointer value below 0x10000 is the id itself and must not be read as text; null therefore
  // gives id 0.
  if (IS_INTRESOURCE(s)) {
    Key k;
    k.id = (WORD)(ULONG_PTR)s;
    return k;
  }
  return FromString(GbkToUtf16(s));
}

Key Key::FromW(LPCWSTR s) {
  if (IS_INTRESOURCE(s)) {
    Key k;
    k.id = (WORD)(ULONG_PTR)s;
    return k;
  }
  return FromString(s);
}

std::shared_ptr<const Index> IndexOf(HMODULE hModule) {
  auto p = ModuleResourceIndex(hModule, &Build);
  if (!p) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return std::static_pointer_cast<const Index>(p);
}

// The error code tells which level failed. The returned entry lives inside the index, so the
// caller must keep the index while using it.
const Entry* Find(const Index& index, const Key& type, const Key& name, WORD wLanguage) {
  auto t = index.types.find(type);
  if (t == index.types.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  auto n = t->second.find(name);
  if (n == t->second.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const Entry* e = Pick(n->second, wLanguage);
  if (!e) SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
  return e;
}

}  // namespace platform::res
