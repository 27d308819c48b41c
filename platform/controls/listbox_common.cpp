// Helpers shared by the list, combo, scroll-bar and MDI controls.
#include "platform/controls/listbox_internal.h"
#include "platform/user/core.h"
#include "platform/user/winclass.h"

namespace platform::controls {

ATOM RegisterAnsiSystemClass(const WNDCLASSEXW& wc, WNDPROC wideProc) {
  if (wideProc) return platform::RegisterSystemClassAW(&wc, wc.lpfnWndProc, wideProc);
  ATOM atom = platform::RegisterSystemClass(&wc);
  if (!atom) return 0;
  // The program is a multi-byte build: its callers send GBK strings, and
  // the procedure reads them as such.
  platform::user::UserGuard g(platform::user::UserLock());
  platform::user::WndClass* c = platform::user::FindClass(wc.lpszClassName, 0, nullptr);
  if (c) c->unicode = false;
  platform::user::NoteProcKind(wc.lpfnWndProc, false);
  return atom;
}

void NotifyParent(HWND ctl, UINT code) {
  HWND parent = GetParent(ctl);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), code), reinterpret_cast<LPARAM>(ctl));
}

HFONT ControlFont(HFONT set) { return set ? set : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

HBRUSH ControlColorBrush(HWND ctl, HDC dc, UINT msg) {
  HWND parent = GetParent(ctl);
  HBRUSH b = nullptr;
  if (parent) b = reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
  if (!b) b = reinterpret_cast<HBRUSH>(DefWindowProcA(ctl, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
  return b;
}

}  // namespace platform::controls
