// The shell's light-weight path and string helpers. Every walk steps whole
// characters of code page 936, so a trail byte 0x5C ('\') inside a hanzi is
// never taken for a separator, nor a trail byte for a letter.
#pragma once

#include <cstdarg>

#include "platform/base/wintypes.h"

LPSTR PathFindFileNameA(LPCSTR pszPath);
LPSTR PathFindExtensionA(LPCSTR pszPath);  // the dot, or the terminator
BOOL PathRemoveFileSpecA(LPSTR pszPath);
BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore);  // pszPath holds MAX_PATH
LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile);
BOOL PathCanonicalizeA(LPSTR pszBuf, LPCSTR pszPath);
BOOL PathFileExistsA(LPCSTR pszPath);
BOOL PathIsRelativeA(LPCSTR pszPath);
void PathStripPathA(LPSTR pszPath);
void PathRemoveExtensionA(LPSTR pszPath);
BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt);
LPSTR PathAddBackslashA(LPSTR pszPath);
LPSTR PathRemoveBackslashA(LPSTR pszPath);
BOOL PathIsDirectoryA(LPCSTR pszPath);  // FILE_ATTRIBUTE_DIRECTORY or FALSE
// Shortens with "..." to fit cchMax characters (terminator included).
BOOL PathCompactPathExA(LPSTR pszOut, LPCSTR pszSrc, UINT cchMax, DWORD dwFlags);
// Shortens in place to fit dx pixels in the font selected into hdc.
BOOL PathCompactPathA(HDC hDC, LPSTR pszPath, UINT dx);
// "*.txt;*.doc" style lists, without regard to case; "*.*" matches every
// name.
BOOL PathMatchSpecA(LPCSTR pszFile, LPCSTR pszSpec);
BOOL PathFileExistsW(LPCWSTR pszPath);

int StrCmpIA(LPCSTR psz1, LPCSTR psz2);
int StrCmpNIA(LPCSTR psz1, LPCSTR psz2, int nChar);
LPSTR StrStrIA(LPCSTR pszFirst, LPCSTR pszSrch);
LPSTR StrStrA(LPCSTR pszFirst, LPCSTR pszSrch);
LPSTR StrChrA(LPCSTR pszStart, WORD wMatch);  // wMatch may be lead << 8 | trail
LPSTR StrRChrA(LPCSTR pszStart, LPCSTR pszEnd, WORD wMatch);
BOOL StrTrimA(LPSTR psz, LPCSTR pszTrimChars);
int StrToIntA(LPCSTR pszSrc);
// Bounded wsprintf: at most cchDest - 1 characters and a terminator; the
// count written.
int wnsprintfA(LPSTR pszDest, int cchDest, LPCSTR pszFmt, ...);
int wvnsprintfA(LPSTR pszDest, int cchDest, LPCSTR pszFmt, va_list arglist);

#define PathFindFileName PathFindFileNameA
#define PathFindExtension PathFindExtensionA
#define PathRemoveFileSpec PathRemoveFileSpecA
#define PathAppend PathAppendA
#define PathCombine PathCombineA
#define PathCanonicalize PathCanonicalizeA
#define PathFileExists PathFileExistsA
#define PathIsRelative PathIsRelativeA
#define PathStripPath PathStripPathA
#define PathRemoveExtension PathRemoveExtensionA
#define PathRenameExtension PathRenameExtensionA
#define PathAddBackslash PathAddBackslashA
#define PathRemoveBackslash PathRemoveBackslashA
#define PathIsDirectory PathIsDirectoryA
#define PathCompactPathEx PathCompactPathExA
#define PathCompactPath PathCompactPathA
#define PathMatchSpec PathMatchSpecA
#define StrCmpI StrCmpIA
#define StrCmpNI StrCmpNIA
#define StrStrI StrStrIA
#define StrStr StrStrA
#define StrChr StrChrA
#define StrRChr StrRChrA
#define StrTrim StrTrimA
#define StrToInt StrToIntA
#define wnsprintf wnsprintfA
#define wvnsprintf wvnsprintfA
