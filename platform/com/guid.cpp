/*
 * Converts GUIDs to and from text and generates random ones. Parsing checks the whole text before
 * decoding, and the string functions add their own rules for braces, null input and error codes on
 * top of it. A class text without a brace is looked up as a programmatic identifier.
 */
#include "platform/com/guid.h"

#include <cstdio>
#include <random>
#include <mutex>

#include "platform/com/runtime.h"

namespace platform::com {

// Accepts 36 characters, or 38 with braces; out is written only on success.
bool GuidFromText(std::u16string_view t, GUID* out) {
  bool braced = !t.empty() && t.front() == u'{';
  if (braced) {
    if (t.size() != 38 || t.back() != u'}') return false;
    t = t.substr(1, 36);
  }
  if (t.size() != 36) return false;
  char buf[37];
  for (size_t i = 0; i < 36; ++i) {
    char16_t c = t[i];
    bool dashPos = i == 8 || i == 13 || i == 18 || i == 23;
    // The range check must precede the cast: U+0141 would otherwise narrow to 0x41 and pass as the
    // digit A.
    if (dashPos ? c != u'-' : (c > 0x7f || HexDigit(static_cast<char>(c)) < 0)) return false;
    buf[i] = static_cast<char>(c);
  }
  buf[36] = 0;
  *out = ParseGuid(buf);
  return true;
}

}  // namespace platform::com

int StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax) {
  // 39 is 38 visible characters plus the terminator, which the return value counts.
  if (!lpsz || cchMax < 39) return 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g.Data1,
                (unsigned)g.Data2, (unsigned)g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  for (int i = 0; i < 39; ++i) lpsz[i] = static_cast<OLECHAR>(buf[i]);
  return 39;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (!lplpsz) return E_INVALIDARG;
  *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
  if (!*lplpsz) return E_OUTOFMEMORY;
  StringFromGUID2(rclsid, *lplpsz, 39);
  return S_OK;
}

HRESULT StringFromIID(REFIID riid, LPOLESTR* lplpsz) { return StringFromCLSID(riid, lplpsz); }

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  if (!lpsz) {
    *lpiid = IID_NULL;
    return S_OK;
  }
  // Braces are required here, although GuidFromText takes text without them.
  if (lpsz[0] != u'{' || !platform::com::GuidFromText(lpsz, lpiid)) return E_INVALIDARG;
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  if (!lpsz || !*lpsz) {
    *pclsid = CLSID_NULL;
    return S_OK;
  }
  if (lpsz[0] == u'{') {
    // Malformed braced text fails at once and is not tried as a programmatic identifier.
    if (platform::com::GuidFromText(lpsz, pclsid)) return S_OK;
    *pclsid = CLSID_NULL;
    return CO_E_CLASSSTRING;
  }
  HRESULT hr = CLSIDFromProgID(lpsz, pclsid);
  return FAILED(hr) ? CO_E_CLASSSTRING : hr;
}

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  // Never deleted, so calls during program exit still find it; it guards the creation and use of
  // gen.
  static std::mutex* mu = new std::mutex;
  static std::mt19937_64* gen = nullptr;
  std::lock_guard<std::mutex> lock(*mu);
  if (!gen) {
    std::random_device rd;
    gen = new std::mt19937_64((uint64_t(rd()) << 32) ^ rd());
  }
  uint64_t a = (*gen)(), b = (*gen)();
  pguid->Data1 = static_cast<DWORD>(a);
  pguid->Data2 = static_cast<WORD>(a >> 32);
  // If the top 16 bits of a are 0xABCD, Data3 becomes 0x4BCD.
  pguid->Data3 = static_cast<WORD>(((a >> 48) & 0x0FFF) | 0x4000);  // version 4
  for (int i = 0; i < 8; ++i) pguid->Data4[i] = static_cast<BYTE>(b >> (8 * i));
  // Forces the top two bits to 10, so 0xFF becomes 0xBF.
  pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);  // variant
  return S_OK;
}
