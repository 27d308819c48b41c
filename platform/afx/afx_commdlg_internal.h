// Shared by the common dialogs: the per-thread error CommDlgExtendedError
// reports.
#pragma once

#include "platform/base/wintypes.h"

namespace platform {
void SetCommDlgError(DWORD error);
}  // namespace platform
