// The installer's interface ("odbccp32.dll"): only the list of installed
// drivers.
#pragma once

#include "platform/base/wintypes.h"

// The installed drivers' names, each ended by a 0 byte, the list by a
// second one; a name that does not fit whole is left out. *pcbBufOut (when
// given) receives the bytes used, the final 0 included. FALSE without a
// buffer.
BOOL SQLGetInstalledDrivers(LPSTR lpszBuf, WORD cbBufMax, WORD* pcbBufOut);
