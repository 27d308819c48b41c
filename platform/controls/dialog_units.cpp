// Dialog units: a font's average character size as the dialog manager
// measures it, and the conversion of template rectangles to pixels.
#include "platform/controls/dialog_internal.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/modules.h"

namespace platform {

SIZE FontBaseUnits(HFONT font) {
  if (!font) {
    LONG u = GetDialogBaseUnits();
    return SIZE{LOWORD(u), HIWORD(u)};
  }
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The average of the Latin letters, rounded as the platform rounds it; a
  // font's own average width is too narrow for most text.
  static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE sz{};
  GetTextExtentPoint32W(dc, kLetters, 52, &sz);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  SIZE r{(sz.cx / 26 + 1) / 2, tm.tmHeight};
  if (r.cx <= 0 || r.cy <= 0) {
    LONG u = GetDialogBaseUnits();
    return SIZE{LOWORD(u), HIWORD(u)};
  }
  return r;
}

SIZE DialogBaseUnits(HWND dlg) {
  if (dlg)
    if (dlg::DlgInfo* i = dlg::FindInfo(dlg)) return i->base;
  return FontBaseUnits(nullptr);
}

}  // namespace platform

BOOL MapDialogRect(HWND dlg, LPRECT rc) {
  if (!rc) return FALSE;
  platform::dlg::DlgInfo* i = platform::dlg::FindInfo(dlg);
  if (!i) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rc->left = MulDiv(rc->left, i->base.cx, 4);
  rc->right = MulDiv(rc->right, i->base.cx, 4);
  rc->top = MulDiv(rc->top, i->base.cy, 8);
  rc->bottom = MulDiv(rc->bottom, i->base.cy, 8);
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "MapDialogRect", &MapDialogRect);
