// The calling thread's last-error code, as GetLastError reports it.
#pragma once

#include "platform/base/wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
