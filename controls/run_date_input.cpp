#include "controls/run_date_input.h"

bool RunDateInput(CWnd* target, const DateInputRequest& request) {
  dlg_dateinput dlg;
  dlg.m_request.strTitle = request.strTitle;
  dlg.m_request.strPrompt = request.strPrompt;
  dlg.m_request.strExtra = request.strExtra;
  dlg.m_request.strOK = request.strOK;
  dlg.m_request.strValue = request.strValue;
  if (dlg.DoModal() != IDOK) return false;
  if (target && target->GetSafeHwnd()) target->SetWindowText(dlg.m_request.strValue);
  return true;
}
