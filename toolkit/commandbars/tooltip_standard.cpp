// The common-controls kind of tooltip window. It differs from the class
// library's control only in which window it names under a point.
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/toolkit_messages.h"

BEGIN_MESSAGE_MAP(CKTToolTipContext::CStandardToolTip, CToolTipCtrl)
  ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
END_MESSAGE_MAP()

LRESULT CKTToolTipContext::CStandardToolTip::OnWindowFromPoint(WPARAM, LPARAM) {
  HWND hWnd = reinterpret_cast<HWND>(Default());
  if (hWnd && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) && ::SendMessage(hWnd, WM_KT_TOOLTIPPARENT, 0, 0) == 1)
    hWnd = ::GetParent(hWnd);
  return reinterpret_cast<LRESULT>(hWnd);
}
