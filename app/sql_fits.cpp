#include "app/sql_fits.h"

#include "app/db_manager.h"
#include "platform/afx/afx_win.h"

bool SqlFits(bool formatted) {
  if (formatted) return true;
  // The buffer is empty and marked: running it records StatementTooLong.
  if (g_pDb && g_szSql) g_pDb->Execute(g_szSql);
  AfxMessageBox(kMsgStatementTooLong, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
