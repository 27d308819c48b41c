// What the benchmarks that drive the whole program read of its windows
// (texts, classes, a top-level window by its caption, where a row or a
// window stands) and the presses they give it.
#pragma once

#include <string>

#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/display/inject.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace benchwin {

// A window's text (GBK), empty without a window.
inline std::string TextOf(HWND hwnd) {
  char buf[512] = {};
  if (hwnd) ::GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

inline std::string ClassOf(HWND hwnd) {
  char buf[128] = {};
  if (hwnd) ::GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

// The visible top-level window of that caption (GBK), or null. The
// captions are read as stored, without asking the windows' threads: a
// watcher that sent messages would interrupt the work it times.
inline HWND TopWindow(const char* caption) {
  struct Search {
    std::u16string caption;
    HWND found;
  } search{platform::GbkToUtf16(caption), nullptr};
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        WCHAR text[256] = {};
        if (!::IsWindowVisible(w) || ::InternalGetWindowText(w, text, 256) <= 0 || s->caption != text) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first descendant of `root` of that control ID (and class, when
// given), or null.
inline HWND Descendant(HWND root, int id, const char* cls = nullptr) {
  struct Search {
    int id;
    const char* cls;
    HWND found;
  } search{id, cls, nullptr};
  if (!root) return nullptr;
  ::EnumChildWindows(
      root,
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (::GetDlgCtrlID(w) != s->id || (s->cls && ClassOf(w) != s->cls)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline int ListCount(HWND list) {
  return list ? static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

// The centre of a window, in screen coordinates.
inline POINT CentreOf(HWND hwnd) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A point on a list's row, the row scrolled into view first.
inline POINT RowPoint(HWND list, int row) {
  ::SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
  RECT rc{};
  rc.left = LVIR_LABEL;
  ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
  POINT p{rc.left + 6, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(list, &p);
  return p;
}

// The pointer moved there, and a button pressed and released.
inline void PressAt(POINT p, bool right = false) {
  const auto button = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
  platform::display::MoveMouseTo(p.x, p.y);
  platform::display::InjectMouseButton(button, true, p.x, p.y);
  platform::display::InjectMouseButton(button, false, p.x, p.y);
}

// A popup menu shown now (the plain one or the skinned one), or null.
inline HWND OpenMenuWindow() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        const std::string cls = ClassOf(w);
        if (!::IsWindowVisible(w) || (cls != "#32768" && cls != "KTSkinManagerMenu")) return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace benchwin
