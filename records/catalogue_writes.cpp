// The one-line name input of the catalogue editors.
#include "records/catalogue_writes.h"

#include "controls/dlg_input.h"

bool AskName(CWnd* owner, const char* title, const char* prompt, const char* okText, CString* name,
             const CString& initial) {
  dlg_input input(owner);
  input.m_request.strTitle = title;
  input.m_request.strText[0] = prompt;
  input.m_request.strText[2] = okText;
  input.m_request.strValue[0] = initial;
  if (input.DoModal() != IDOK) return false;
  *name = input.m_request.strText[0];
  return true;
}
