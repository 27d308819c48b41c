// What the benchmarks that drive the whole program read of its windows:
// texts, classes, and a top-level window by its caption.
#pragma once

#include <string>

#include "platform/base/codepage.h"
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

}  // namespace benchwin
