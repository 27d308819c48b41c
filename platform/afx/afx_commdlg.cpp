// The common dialogs' error report and the print dialog, which fails as on a
// system without printers until the print layer exists.
#include "platform/afx/afx_commdlg.h"

#include "platform/afx/afx_commdlg_internal.h"
#include "platform/kernel/modules.h"

namespace {
thread_local DWORD t_commDlgError = 0;
}  // namespace

namespace platform {
void SetCommDlgError(DWORD error) { t_commDlgError = error; }
}  // namespace platform

DWORD CommDlgExtendedError() { return t_commDlgError; }

BOOL PrintDlgA(LPPRINTDLGA lppd) {
  if (!lppd) {
    platform::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (lppd->lStructSize != 66) {
    platform::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Without a default printer neither the dialog nor the defaults exist.
  lppd->hDC = nullptr;
  platform::SetCommDlgError(PDERR_NODEFAULTPRN);
  return FALSE;
}

PLATFORM_EXPORT("comdlg32.dll", "CommDlgExtendedError", &CommDlgExtendedError);
PLATFORM_EXPORT("comdlg32.dll", "PrintDlgA", &PrintDlgA);
