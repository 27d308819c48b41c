#include "toolkit/commandbars/command_bar_edit_ctrl.h"

IMPLEMENT_DYNAMIC(CKTCommandBarEditCtrl, CEdit)

CKTCommandBarEditCtrl* CKTCommandBarEditCtrl::GetFocusedEdit() {
  CWnd* pWnd = CWnd::FromHandlePermanent(::GetFocus());
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CKTCommandBarEditCtrl)) ? static_cast<CKTCommandBarEditCtrl*>(pWnd)
                                                                       : nullptr;
}
