// Helpers of the backing surfaces' tests: a window that paints nothing of
// its own, so that what its backing holds shows, and a look at the backing
// as it stands, without making one.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"
#include "platform/user/core.h"

namespace backingtest {

inline bool PaintsNothing(HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
  switch (m) {
    case WM_ERASEBKGND:
      *r = 1;
      return true;
    case WM_NCPAINT:
      *r = 0;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      *r = 0;
      return true;
    }
  }
  return false;
}

inline std::shared_ptr<platform::Surface> PeekBacking(HWND h) {
  platform::user::UserGuard g(platform::user::UserLock());
  platform::user::Wnd* w = platform::user::PeekWnd(h);
  return w ? w->backing : nullptr;
}

}  // namespace backingtest
