/*
 * Reads the Windows version, the OEM character size and the common-controls version on first use,
 * and keeps them in function-local statics for later calls.
 */
#include "toolkit/foundation/version_helpers.h"

#include <cstring>

#include "platform/base/codepage.h"

#include "toolkit/foundation/module_handle.h"

CKTSystemVersion::CKTSystemVersion() {
  OSVERSIONINFOA* info = this;
  memset(info, 0, sizeof(OSVERSIONINFOA));
  // The size of the ANSI structure, five DWORDs and 128 characters, which must be set before the
  // call.
  dwOSVersionInfoSize = 148;
  ::GetVersionExA(info);
}

BOOL CKTSystemVersion::IsRightToLeftSupported() const {
  return IsWin2000OrLater() || ::GetSystemMetrics(SM_MIDEASTENABLED) != 0;
}

CKTSystemVersion* GetSystemVersion() {
  static CKTSystemVersion* version = new CKTSystemVersion;
  return version;
}

int GetOemMaxCharSize() {
  // Written once with the same value by whichever thread gets here first.
  static int cached = -1;
  if (cached == -1) {
    CPINFO info{};
    if (::GetCPInfo(::GetOEMCP(), &info)) cached = (int)info.MaxCharSize;
    else cached = 1;
  }
  return cached;
}

DWORD GetComCtlVersion() {
  static DWORD cached = 0;
  if (cached != 0) return cached;
  CKTModuleHandle module("COMCTL32.DLL");
  DWORD version = module.GetVersion();
  // 0 stands for "not read yet", so a failed query is kept as 4.0 and not repeated.
  if (version == 0) version = 0x40000;
  cached = version;
  return cached;
}
