/*
 * Edits a copy of the request in a modal dialog; cancelling leaves `target` untouched.
 */
#include "controls/run_date_input.h"

bool RunDateInput(CWnd* target, const DateInputRequest& request) {
  dlg_dateinput dlg;
  dlg.m_request = request;
  if (dlg.DoModal() != IDOK) return false;
  if (target && target->GetSafeHwnd()) target->SetWindowText(dlg.m_request.strValue);
  return true;
}
