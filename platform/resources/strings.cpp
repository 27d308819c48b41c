/*
 * Finds strings in a module's string tables and copies them to caller buffers or string objects.
 * The loaders all go through FindStringResource, which yields a pointer into the resource and a
 * length without terminator; narrow results are then converted to GBK. The LoadString functions
 * take the module from their caller, while the string class asks an installable callback for it.
 */
#include <atomic>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/cstring.h"
#include "platform/base/error.h"
#include "platform/resources/resource_index.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

// Stored with release and loaded with acquire, so a thread that sees the callback also sees what
// was written before it was installed.
std::atomic<HMODULE (*)()> g_stringModuleSource{nullptr};

HMODULE StringModule() {
  auto source = g_stringModuleSource.load(std::memory_order_acquire);
  return source ? source() : nullptr;
}

}  // namespace

// Both outputs are cleared first, so a failed call leaves null and 0.
bool FindStringResource(HMODULE hModule, UINT uID, const WCHAR** text, int* length) {
  *text = nullptr;
  *length = 0;
  auto index = res::IndexOf(hModule);
  if (!index) return false;
  // Strings live in blocks of 16: block id / 16 + 1, entry id % 16, each a
  // length word and that many UTF-16 units.
  res::Key type, name;
  type.id = 6;
  // String 1000 is in block 1000 / 16 + 1 = 63, at entry 1000 % 16 = 8.
  name.id = (WORD)((uID >> 4) + 1);
  // From id 0xFFFF0 on, the block number no longer fits a WORD and the cast above would name a
  // wrong block.
  if ((uID >> 4) + 1 > 0xFFFF) return false;
  const res::Entry* e = res::Find(*index, type, name, 0);
  if (!e) return false;
  const BYTE* p = e->data;
  const BYTE* end = e->data + e->size;
  // Entries have no offsets, so the earlier ones are stepped over by their lengths; an unused one
  // still takes its 2-byte length word.
  for (UINT i = 0; i < (uID & 15); ++i) {
    if (end - p < 2) return false;
    WORD len = (WORD)(p[0] | (p[1] << 8));
    if ((size_t)(end - p - 2) < (size_t)len * 2) return false;
    p += 2 + (size_t)len * 2;
  }
  if (end - p < 2) return false;
  WORD len = (WORD)(p[0] | (p[1] << 8));
  if (len == 0 || (size_t)(end - p - 2) < (size_t)len * 2) return false;
  *text = reinterpret_cast<const WCHAR*>(p + 2);
  *length = len;
  return true;
}

void SetStringResourceModuleSource(HMODULE (*source)()) {
  g_stringModuleSource.store(source, std::memory_order_release);
}

}  // namespace platform

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* text;
  int len;
  bool found = platform::FindStringResource(hInstance, uID, &text, &len);
  // Size 0 must be handled before the copying below: the buffer then receives a pointer, not
  // characters.
  if (cchBufferMax == 0) {
    // The caller asks for the resource's own text, read-only.
    *reinterpret_cast<const WCHAR**>(lpBuffer) = found ? text : nullptr;
    return found ? len : 0;
  }
  if (cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!found) {
    lpBuffer[0] = 0;
    return 0;
  }
  // Room is kept for the terminator: 10 units into a buffer of 5 copy 4 and return 4.
  int n = len < cchBufferMax - 1 ? len : cchBufferMax - 1;
  std::memcpy(lpBuffer, text, (size_t)n * sizeof(WCHAR));
  lpBuffer[n] = 0;
  return n;
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* text;
  int len;
  if (!platform::FindStringResource(hInstance, uID, &text, &len)) {
    lpBuffer[0] = 0;
    return 0;
  }
  std::string gbk = platform::Utf16ToGbk(std::u16string_view(text, (size_t)len));
  // Truncated to the buffer with its terminator, never splitting a
  // double-byte character.
  size_t cap = (size_t)cchBufferMax - 1;
  size_t n = 0;
  while (n < gbk.size()) {
    // With two double-byte characters and a buffer of 4, the cap is 3: the first fits, the second
    // would end at 4, so 2 bytes are copied.
    size_t step = ((unsigned char)gbk[n] >= 0x81 && n + 1 < gbk.size()) ? 2 : 1;
    if (n + step > cap) break;
    n += step;
  }
  std::memcpy(lpBuffer, gbk.data(), n);
  lpBuffer[n] = 0;
  return (int)n;
}

// The string class's LoadString: unchanged and FALSE when the id has no
// string.
template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadStringA(UINT nID) {
  const WCHAR* text;
  int len;
  if (!platform::FindStringResource(platform::StringModule(), nID, &text, &len)) return FALSE;
  // The text is passed with an explicit length because it has no terminator in the resource.
  if constexpr (std::is_same_v<XCHAR, char>) {
    std::string gbk = platform::Utf16ToGbk(std::u16string_view(text, (size_t)len));
    SetString(gbk.data(), (int)gbk.size());
  } else {
    SetString(text, len);
  }
  return TRUE;
}

// The template body is only in this source file, so both character types are instantiated here for
// other files to link against.
template BOOL CStringT<char>::LoadStringA(UINT nID);
template BOOL CStringT<WCHAR>::LoadStringA(UINT nID);
