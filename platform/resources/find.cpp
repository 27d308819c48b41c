/*
 * Finds, reads and enumerates a module's resources through the index that IndexOf returns for it.
 * The find calls turn type and name into Keys and meet in FindKeys, whose HRSRC is really a
 * pointer to an index Entry. LoadResource and SizeofResource read that Entry directly, so they
 * need no second lookup and ignore their module argument. The enumeration calls walk the same
 * index as nested maps, from type to name to language, and stop as soon as a callback returns
 * zero.
 */
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/resources/resource_index.h"
#include "platform/resources/resources.h"

using platform::res::Entry;
using platform::res::Index;
using platform::res::Key;

namespace {

HRSRC FindKeys(HMODULE hModule, const Key& type, const Key& name, WORD wLanguage) {
  auto index = platform::res::IndexOf(hModule);
  if (!index) return nullptr;
  // The entry lives in the module's cached index, which the module keeps
  // until it is freed, so the pointer may outlive this reference.
  const Entry* e = platform::res::Find(*index, type, name, wLanguage);
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(e));
}

// Returns true when the pointer is null and sets the error code itself. An id of 0 made with
// MAKEINTRESOURCE is also a null pointer, so it is rejected too.
bool BadName(const void* p) {
  if (p) return false;
  SetLastError(ERROR_INVALID_PARAMETER);
  return true;
}

// An id or a GBK name as the enumeration callbacks receive it; the name's
// storage lives in `buf` for the length of the call.
LPSTR KeyText(const Key& k, std::string& buf) {
  // An id travels inside the pointer value and leaves `buf` untouched.
  if (k.isId) return MAKEINTRESOURCEA(k.id);
  buf = platform::Utf16ToGbk(k.name);
  return buf.data();
}

}  // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  // The Ex form takes the type before the name, so the two arguments change places here.
  return FindResourceExA(hModule, lpType, lpName, 0);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, 0);
}

HRSRC FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  if (BadName(lpType) || BadName(lpName)) return nullptr;
  return FindKeys(hModule, Key::FromA(lpType), Key::FromA(lpName), wLanguage);
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  if (BadName(lpType) || BadName(lpName)) return nullptr;
  return FindKeys(hModule, Key::FromW(lpType), Key::FromW(lpName), wLanguage);
}

HGLOBAL LoadResource(HMODULE /*hModule*/, HRSRC hResInfo) {
  if (!hResInfo) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Only null is caught above. The handle must come from a find call, and its module must still be
  // loaded, because the Entry belongs to that module's index.
  auto* e = reinterpret_cast<const Entry*>(hResInfo);
  // Hands out the address of the data itself, without a copy; there is nothing for the caller to
  // release.
  return const_cast<BYTE*>(e->data);
}

// LoadResource already returned the address of the bytes, so locking passes it through.
LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE /*hModule*/, HRSRC hResInfo) {
  if (!hResInfo) {
    SetLastError(ERROR_INVALID_HANDLE);
    // An empty resource also gives 0, but without setting an error code.
    return 0;
  }
  return reinterpret_cast<const Entry*>(hResInfo)->size;
}

// Resources are never discarded; the platform answers FALSE here.
BOOL FreeResource(HGLOBAL /*hResData*/) { return FALSE; }

BOOL EnumResourceTypesA(HMODULE hModule, ENUMRESTYPEPROCA lpEnumFunc, LONG_PTR lParam) {
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto index = platform::res::IndexOf(hModule);
  if (!index) return FALSE;
  // A module without resources is a failure, not an enumeration with no calls.
  if (index->types.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  // One buffer serves every callback, so a callback must copy a name it wants to keep.
  std::string buf;
  for (const auto& t : index->types)
    if (!lpEnumFunc(hModule, KeyText(t.first, buf), lParam)) return FALSE;
  return TRUE;
}

BOOL EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc, LONG_PTR lParam) {
  if (!lpEnumFunc || BadName(lpType)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto index = platform::res::IndexOf(hModule);
  if (!index) return FALSE;
  auto t = index->types.find(Key::FromA(lpType));
  if (t == index->types.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  std::string buf;
  // The type goes back exactly as the caller passed it; only the names are converted.
  for (const auto& n : t->second)
    if (!lpEnumFunc(hModule, lpType, KeyText(n.first, buf), lParam)) return FALSE;
  return TRUE;
}

BOOL EnumResourceLanguagesA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, ENUMRESLANGPROCA lpEnumFunc,
                            LONG_PTR lParam) {
  if (!lpEnumFunc || BadName(lpType) || BadName(lpName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto index = platform::res::IndexOf(hModule);
  if (!index) return FALSE;
  auto t = index->types.find(Key::FromA(lpType));
  if (t == index->types.end()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  // An unknown name under a known type gets its own error code, distinct from the unknown type
  // above.
  auto n = t->second.find(Key::FromA(lpName));
  if (n == t->second.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  for (const auto& l : n->second)
    if (!lpEnumFunc(hModule, lpType, lpName, l.first, lParam)) return FALSE;
  return TRUE;
}
