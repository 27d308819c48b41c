/*
 * Allocates, measures and frees BSTRs on the C heap, and converts them to and from GBK. Every
 * allocation goes through one helper that writes the length prefix, and the length and free
 * functions step back over that prefix from the text pointer. They must therefore be given only
 * pointers made here, never a plain wide string.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"

namespace {

// Layout: [DWORD byte count][bytes][two or three zero bytes].
BSTR allocBytes(const void* src, UINT bytes) {
  // Two characters take 4 + 4 + 3 = 11 bytes.
  size_t total = sizeof(DWORD) + size_t(bytes) + 3;
  auto* raw = static_cast<char*>(std::malloc(total));
  if (!raw) return nullptr;
  DWORD n = bytes;
  std::memcpy(raw, &n, sizeof n);
  char* data = raw + sizeof(DWORD);
  if (src)
    std::memcpy(data, src, bytes);
  else
    std::memset(data, 0, bytes);
  // Three zeros leave a whole zero character even after an odd byte count: 3 data bytes still have
  // a zero pair at offset 4.
  std::memset(data + bytes, 0, 3);
  return reinterpret_cast<BSTR>(data);
}

UINT wlen(const OLECHAR* s) {
  UINT n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return allocBytes(psz, wlen(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) { return allocBytes(strIn, ui * sizeof(OLECHAR)); }

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return allocBytes(psz, len); }

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  BSTR n = psz ? SysAllocString(psz) : nullptr;
  // Null text is a valid request that leaves *pbstr null; only a failed allocation returns FALSE,
  // with the old string kept.
  if (psz && !n) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = n;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (!pbstr) return FALSE;
  // The source may be the old string itself: copy before freeing.
  BSTR n = SysAllocStringLen(psz, len);
  if (!n) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = n;
  return TRUE;
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(reinterpret_cast<char*>(bstrString) - sizeof(DWORD));
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  DWORD n;
  std::memcpy(&n, reinterpret_cast<char*>(bstr) - sizeof(DWORD), sizeof n);
  return n;
}

// An odd last byte is not counted: 5 bytes are 2 characters.
UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

namespace platform::com {

BSTR BstrFromGbk(const char* text) {
  if (!text) return nullptr;
  std::u16string w = platform::GbkToUtf16(text);
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

std::string GbkFromBstr(BSTR b) {
  if (!b) return std::string();
  return platform::Utf16ToGbk(std::u16string_view(b, SysStringLen(b)));
}

}  // namespace platform::com
