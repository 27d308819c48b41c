// The popup menu window class "#32768": registered once as a system class;
// each window keeps its menu, its owner and whether it shows the keyboard
// underlines in its extra bytes.
#include <mutex>

#include "platform/user/core.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menu_window.h"
#include "platform/user/winclass.h"

namespace platform::user::menu {
namespace {

// Shows, repaints and removes the windows of popup menus. ShowPopupWindow fills the window's extra
// bytes and records the window in the Menu, and PopupProc reads the bytes back to paint or to name
// its menu. Menu and window thus refer to each other until HidePopupWindow clears the Menu's side
// and destroys the window. The Menu is touched only under Lock, and the window calls are made
// outside it.
constexpr int kMenuSlot = 0;
// The slots are byte offsets: with an 8-byte LONG_PTR they lie at 0, 8 and 16, so cbWndExtra must
// cover 24 bytes.
constexpr int kOwnerSlot = static_cast<int>(sizeof(LONG_PTR));
constexpr int kAccelSlot = static_cast<int>(2 * sizeof(LONG_PTR));

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        auto h = reinterpret_cast<HMENU>(GetWindowLongPtrW(hwnd, kMenuSlot));
        auto owner = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, kOwnerSlot));
        PaintPopup(h, owner, dc, GetWindowLongPtrW(hwnd, kAccelSlot) != 0);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    // The sender supplies the DC in wParam, so there is no BeginPaint or EndPaint here.
    case WM_PRINTCLIENT: {
      auto h = reinterpret_cast<HMENU>(GetWindowLongPtrW(hwnd, kMenuSlot));
      auto owner = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, kOwnerSlot));
      PaintPopup(h, owner, reinterpret_cast<HDC>(wp), GetWindowLongPtrW(hwnd, kAccelSlot) != 0);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // A click leaves the activation where it was, but the mouse message still arrives.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTCLIENT;
    case MN_GETHMENU:
      return GetWindowLongPtrW(hwnd, kMenuSlot);
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupProc;
    wc.cbWndExtra = 3 * sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = u"#32768";
    platform::RegisterSystemClass(&wc);
  });
}

}  // namespace

HWND ShowPopupWindow(HMENU h, HWND owner, POINT at, SIZE size, bool showAccel) {
  RegisterOnce();
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"#32768", nullptr, WS_POPUP | WS_CLIPSIBLINGS, at.x,
                           at.y, size.cx, size.cy, owner, nullptr, nullptr, nullptr);
  if (!w) return nullptr;
  SetWindowLongPtrW(w, kMenuSlot, reinterpret_cast<LONG_PTR>(h));
  SetWindowLongPtrW(w, kOwnerSlot, reinterpret_cast<LONG_PTR>(owner));
  SetWindowLongPtrW(w, kAccelSlot, showAccel ? 1 : 0);
  {
    Guard g(Lock());
    if (Menu* m = Peek(h)) {
      m->popupWindow = w;
      m->owner = owner;
    }
  }
  // Shown only now that the slots are filled: the WM_PAINT that UpdateWindow sends needs the menu
  // from them.
  SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(w);
  return w;
}

void HidePopupWindow(HWND w) {
  if (!w || !IsWindow(w)) return;
  auto h = reinterpret_cast<HMENU>(GetWindowLongPtrW(w, kMenuSlot));
  {
    Guard g(Lock());
    // A menu that has since been given another window keeps that one.
    if (Menu* m = Peek(h))
      if (m->popupWindow == w) m->popupWindow = nullptr;
  }
  DestroyWindow(w);
}

void RedrawPopupWindow(HWND w) {
  if (!w || !IsWindow(w)) return;
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
}

}  // namespace platform::user::menu
