// The command line and the environment as the program sees them: the command
// line is composed from /proc/self/cmdline (program path in Windows form, in
// quotes, then the arguments, quoted where they hold blanks), the arguments
// are GBK in __argv and UTF-16 in __wargv. They are filled before any other
// static initialiser runs, so no hook in main is needed.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

LPSTR GetCommandLineA();
LPWSTR GetCommandLineW();
#define GetCommandLine GetCommandLineA

extern int __argc;
extern char** __argv;
extern WCHAR** __wargv;

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);
DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);
#define GetEnvironmentVariable GetEnvironmentVariableA
#define SetEnvironmentVariable SetEnvironmentVariableA
#define ExpandEnvironmentStrings ExpandEnvironmentStringsA

namespace platform {

// Quotes one argument for a command line the way the platform's parser
// splits it again: in quotes when it holds blanks or quotes or is empty,
// with embedded quotes and the backslashes before them escaped.
std::string QuoteArgument(const std::string& arg);

}  // namespace platform
