/*
 * Registers control window classes and answers the messages that controls treat alike. A window
 * procedure offers a message to one of the two handlers, and a false return means it must deal
 * with the message itself. The first handler works from the control's CommonState, which StoreFont
 * also updates; the second needs no state.
 */
#include "platform/comctl/ccwindow.h"

#include "platform/comctl/headerctl_notify.h"
#include "platform/user/winclass.h"

namespace platform::cc {

namespace {
// The version of the library every control claims, whatever it is set to.
constexpr LRESULT kControlVersion = 6;
}  // namespace

bool RegisterControlClass(const WCHAR* name, WNDPROC proc, UINT style, int extraBytes, LPCWSTR cursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extraBytes;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterSystemClass(&wc);
  return true;
}

bool HandleCommonMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, CommonState& state, LRESULT* result) {
  switch (msg) {
    case WM_NOTIFYFORMAT:
      // Only a requery asks the parent again and changes the state. Any other query is about the
      // control itself, which is Unicode.
      if (lp == NF_REQUERY) {
        state.unicodeParent = AskParentUnicode(hwnd, state.notify);
        *result = state.unicodeParent ? NFR_UNICODE : NFR_ANSI;
      } else {
        *result = NFR_UNICODE;
      }
      return true;
    case CCM_SETUNICODEFORMAT: {
      // Saved before the overwrite because the message answers with the previous setting.
      BOOL old = state.unicodeParent;
      state.unicodeParent = wp != 0;
      *result = old;
      return true;
    }
    case CCM_GETUNICODEFORMAT:
      *result = state.unicodeParent;
      return true;
    // Setting a version changes nothing; both messages report the fixed one.
    case CCM_SETVERSION:
    case CCM_GETVERSION:
      *result = kControlVersion;
      return true;
    case WM_GETFONT:
      *result = reinterpret_cast<LRESULT>(state.font);
      return true;
    default:
      return false;
  }
}

bool HandleUnicodeOnlyMessage(UINT msg, LRESULT* result) {
  switch (msg) {
    case WM_NOTIFYFORMAT:
      *result = NFR_UNICODE;
      return true;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      *result = TRUE;
      return true;
    case CCM_SETVERSION:
    case CCM_GETVERSION:
      *result = kControlVersion;
      return true;
    default:
      return false;
  }
}

LRESULT StoreFont(HWND hwnd, CommonState& state, WPARAM wp, LPARAM lp) {
  // Only the handle is kept, and CommonState never deletes it.
  state.font = reinterpret_cast<HFONT>(wp);
  if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

}  // namespace platform::cc
