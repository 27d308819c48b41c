#include "contact/sms_queue_list_control.h"

LRESULT SmsQueueListControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
      refused_[right] = reading_;
      if (reading_) return 0;
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const bool right = message == WM_RBUTTONUP;
      if (refused_[right]) {
        refused_[right] = false;
        return 0;
      }
      break;
    }
    case WM_SETCURSOR:
      if (reading_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursor(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == 'A' && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) >= 0 &&
          ::GetKeyState(VK_MENU) >= 0 && !(GetStyle() & LVS_SINGLESEL)) {
        SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        return 0;
      }
      break;
    default:
      break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}
