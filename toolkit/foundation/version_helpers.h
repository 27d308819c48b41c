// Which system the toolkit runs on, read once: the Windows version, the
// common-controls version and the OEM code page's character size.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/kernel/sysinfo.h"

// The version record itself, with the predicates the painters branch on.
struct CKTSystemVersion : public OSVERSIONINFOA {
  CKTSystemVersion();

  BOOL IsWin32s() const { return dwPlatformId == 0; }
  BOOL IsWin9x() const { return dwPlatformId == 1; }
  BOOL IsWin95() const { return dwPlatformId == 1 && dwMajorVersion == 4 && dwMinorVersion < 10; }
  BOOL IsWin95OrLater() const { return dwPlatformId == 1 && dwMajorVersion > 3; }
  BOOL IsWin98() const { return dwPlatformId == 1 && IsVersion(4, 10); }
  BOOL IsWinME() const { return dwPlatformId == 1 && IsVersion(4, 90); }
  BOOL IsWin98OrLater() const { return dwPlatformId == 1 && IsVersionAtLeast(4, 10); }
  BOOL IsWinMEOrLater() const { return dwPlatformId == 1 && IsVersionAtLeast(4, 90); }
  BOOL IsWinNT4() const { return dwPlatformId == 2 && IsVersion(4, 0); }
  BOOL IsWinNT4OrLater() const { return dwPlatformId >= 2 && dwMajorVersion >= 4; }
  BOOL IsWin2000() const { return dwPlatformId == 2 && IsVersion(5, 0); }
  BOOL IsWin2000OrLater() const { return dwPlatformId >= 2 && dwMajorVersion >= 5; }
  BOOL IsWinXP() const { return dwPlatformId == 2 && IsVersion(5, 1); }
  BOOL IsWinXPOrLater() const { return dwPlatformId > 1 && IsVersionAtLeast(5, 1); }
  BOOL IsVistaOrLater() const { return dwPlatformId > 1 && IsVersionAtLeast(6, 0); }
  BOOL IsWin7OrLater() const { return dwPlatformId > 1 && IsVersionAtLeast(6, 1); }
  BOOL IsVersionAtLeast(DWORD dwMajor, DWORD dwMinor) const {
    return dwMajorVersion > dwMajor || (dwMajorVersion == dwMajor && dwMinorVersion >= dwMinor);
  }
  BOOL IsVersion(DWORD dwMajor, DWORD dwMinor) const {
    return dwMajorVersion == dwMajor && dwMinorVersion == dwMinor;
  }
  BOOL IsRightToLeftSupported() const;
};

// The process's version record, filled on first use.
CKTSystemVersion* GetSystemVersion();

int GetOemMaxCharSize();
// (major << 16) | minor of COMCTL32.DLL; 4.0 when it cannot tell.
DWORD GetComCtlVersion();
