// The common dialogs' error report.
#include "platform/afx/afx_commdlg.h"

#include "platform/afx/afx_commdlg_internal.h"
#include "platform/kernel/modules.h"

namespace {
// Holds one error code per thread, which the file and colour dialogs reset to zero on entry, so a
// cancel leaves zero.
thread_local DWORD t_commDlgError = 0;
}  // namespace

namespace platform {
void SetCommDlgError(DWORD error) { t_commDlgError = error; }
}  // namespace platform

DWORD CommDlgExtendedError() { return t_commDlgError; }

PLATFORM_EXPORT("comdlg32.dll", "CommDlgExtendedError", &CommDlgExtendedError);
