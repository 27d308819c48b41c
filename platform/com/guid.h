// Interface identifiers bound to C++ types: uuidof<T>() answers the IID of an
// interface type, declared once with DECLARE_UUIDOF at global scope. GUID text
// helpers in the "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" form live here too.
#pragma once

#include <string_view>

#include "platform/base/wintypes.h"
#include "platform/com/hresult.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
#define OLESTR(str) u##str

namespace platform::com {

constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}

// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", with or without braces, at
// compile time. A malformed literal stops the compilation.
constexpr GUID ParseGuid(const char* s) {
  if (*s == '{') ++s;
  GUID g{};
  auto hex = [&](int n) {
    unsigned long long v = 0;
    for (int i = 0; i < n; ++i) {
      int d = HexDigit(*s++);
      if (d < 0) throw "malformed GUID";
      v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
  };
  auto dash = [&] {
    if (*s++ != '-') throw "malformed GUID";
  };
  g.Data1 = static_cast<DWORD>(hex(8));
  dash();
  g.Data2 = static_cast<WORD>(hex(4));
  dash();
  g.Data3 = static_cast<WORD>(hex(4));
  dash();
  g.Data4[0] = static_cast<BYTE>(hex(2));
  g.Data4[1] = static_cast<BYTE>(hex(2));
  dash();
  for (int i = 2; i < 8; ++i) g.Data4[i] = static_cast<BYTE>(hex(2));
  return g;
}

template <class T>
struct uuid_of;  // specialised by DECLARE_UUIDOF

template <class T>
constexpr const IID& uuidof() {
  return uuid_of<T>::value;
}
template <class T>
constexpr const IID& uuidof(T*) {
  return uuid_of<T>::value;
}

}  // namespace platform::com

using platform::com::uuidof;

// Binds an IID to an interface type; write it at global scope after the
// type's declaration.
#define DECLARE_UUIDOF(Type, text)                                    \
  template <>                                                         \
  struct platform::com::uuid_of<Type> {                               \
    static constexpr IID value = ::platform::com::ParseGuid(text);    \
  }

inline constexpr GUID GUID_NULL = {};
inline constexpr IID IID_NULL = {};
inline constexpr CLSID CLSID_NULL = {};

// "{xxxxxxxx-...}" in upper-case hex; cchMax counts the terminating zero (39).
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);  // CoTaskMemFree the text
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
// Accepts the braced form or a registered programmatic identifier.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT CoCreateGuid(GUID* pguid);

namespace platform::com {
// Parses the braced (or bare) text form; false when malformed.
bool GuidFromText(std::u16string_view text, GUID* out);
}  // namespace platform::com
