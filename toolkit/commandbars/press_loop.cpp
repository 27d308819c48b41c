// The press loop of self-drawn buttons (press_loop.h).
#include "toolkit/commandbars/press_loop.h"

BOOL KTTrackButtonPress(HWND hWnd, const CRect& rcButton,
                        const std::function<void(BOOL bPressed)>& onPressedChange) {
  if (!::IsWindow(hWnd)) return FALSE;
  ::SetCapture(hWnd);
  BOOL bPressed = TRUE;
  BOOL bClick = FALSE;
  auto setPressed = [&](BOOL bNow) {
    // Negating both sides compares truth values, so a nonzero PtInRect result other than 1 still
    // counts as pressed and causes no false callback.
    if (!bNow == !bPressed) return;
    bPressed = bNow;
    if (onPressedChange) onPressedChange(bPressed);
  };
  // Checked before each message, since a dispatched handler or the callback may have destroyed the
  // window or moved the capture.
  while (::IsWindow(hWnd) && ::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) break;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // msg.pt is in screen coordinates whichever window the message was meant for, unlike lParam,
      // which is relative to msg.hwnd.
      POINT pt = msg.pt;
      ::ScreenToClient(hWnd, &pt);
      setPressed(rcButton.PtInRect(pt));
      if (msg.message == WM_LBUTTONUP) {
        bClick = bPressed;
        break;
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  if (::IsWindow(hWnd) && ::GetCapture() == hWnd) ::ReleaseCapture();
  return bClick;
}
