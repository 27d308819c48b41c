// BSTR: UTF-16 text preceded by a 32-bit byte count and followed by a zero
// character, so it can hold embedded zeros and still pass as a C string.
#pragma once

#include <string>

#include "platform/com/guid.h"

typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Byte-sized: the bytes are copied as they are (no conversion).
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);

namespace platform::com {
// A new BSTR holding GBK text converted to UTF-16; null for null input.
BSTR BstrFromGbk(const char* text);
// The BSTR's text as GBK ("" for null).
std::string GbkFromBstr(BSTR b);
}  // namespace platform::com
