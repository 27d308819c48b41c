// Code pages: the ANSI and OEM code page are 936 (GBK). Conversions between
// GBK, UTF-8 and UTF-16 happen at the platform's edges only.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_COMPOSITECHECK 0x00000200
#define WC_DEFAULTCHAR 0x00000040
#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
};
typedef CPINFO* LPCPINFO;

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
UINT GetACP();
UINT GetOEMCP();
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL IsValidCodePage(UINT CodePage);

// Conversions for the layer's own edges. Unconvertible input becomes '?'
// rather than failing, so a bad name never crashes a caller.
namespace platform {
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
// Same, appending to an existing string (no temporary on hot paths).
void AppendGbkToUtf8(std::string& out, std::string_view gbk);
void AppendUtf8ToGbk(std::string& out, std::string_view utf8);
}  // namespace platform
