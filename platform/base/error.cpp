/*
 * Keeps one last-error code per thread, zero until that thread sets it.
 */
#include "platform/base/error.h"

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }
