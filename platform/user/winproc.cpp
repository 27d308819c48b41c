// Calling window procedures: the A and W forms of the text-carrying
// messages converted between the caller and the procedure, the
// WH_CALLWNDPROC(RET) hooks around each call, and CallWindowProc.
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

struct ProcKinds {
  std::mutex lock;
  std::unordered_map<void*, bool> map;
};

ProcKinds& Kinds() {
  static ProcKinds* k = new ProcKinds;
  return *k;
}

bool IsGbkLead(BYTE b) { return b >= 0x81 && b <= 0xFE; }

bool IsCharMessage(UINT msg) {
  return msg == WM_CHAR || msg == WM_DEADCHAR || msg == WM_SYSCHAR || msg == WM_SYSDEADCHAR || msg == WM_IME_CHAR;
}

// The CREATESTRUCT of WM_NCCREATE/WM_CREATE in the other form.
template <class To, class From>
struct CsConv {
  To cs;
  std::u16string w1, w2;
  std::string a1, a2;
};

LRESULT CallAnsiFromWide(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWideFromAnsi(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// A caller in the wide form, an ANSI procedure.
LRESULT CallAnsiFromWide(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_SETTINGCHANGE: {
      if (!lp) break;
      std::string a = Utf16ToGbk(reinterpret_cast<LPCWSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(a.c_str()));
    }
    case WM_GETTEXT: {
      if (!lp || !wp) return proc(hwnd, msg, wp, lp);
      std::string buf(static_cast<size_t>(wp) * 2 + 2, '\0');
      LRESULT n = proc(hwnd, msg, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(buf.data()));
      if (n < 0) n = 0;
      std::u16string w = GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size())));
      LPWSTR out = reinterpret_cast<LPWSTR>(lp);
      size_t len = std::min(w.size(), static_cast<size_t>(wp) - 1);
      memcpy(out, w.data(), len * sizeof(WCHAR));
      out[len] = 0;
      return static_cast<LRESULT>(len);
    }
    case WM_GETTEXTLENGTH: {
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      std::string buf(static_cast<size_t>(n) + 1, '\0');
      proc(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
      return static_cast<LRESULT>(GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size()))).size());
    }
    case WM_NCCREATE:
    case WM_CREATE: {
      if (!lp) break;
      auto* w = reinterpret_cast<CREATESTRUCTW*>(lp);
      CREATESTRUCTA a;
      memcpy(&a, w, sizeof(a));
      std::string name, cls;
      if (w->lpszName && reinterpret_cast<ULONG_PTR>(w->lpszName) >> 16) {
        name = Utf16ToGbk(w->lpszName);
        a.lpszName = name.c_str();
      }
      if (w->lpszClass && reinterpret_cast<ULONG_PTR>(w->lpszClass) >> 16) {
        cls = Utf16ToGbk(w->lpszClass);
        a.lpszClass = cls.c_str();
      }
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&a));
      // The procedure may have changed the size or style it was given.
      w->x = a.x;
      w->y = a.y;
      w->cx = a.cx;
      w->cy = a.cy;
      w->style = a.style;
      w->dwExStyle = a.dwExStyle;
      return r;
    }
    default:
      if (IsCharMessage(msg)) {
        WCHAR ch = static_cast<WCHAR>(wp);
        if (ch < 0x80) return proc(hwnd, msg, wp, lp);
        std::string a = Utf16ToGbk(std::u16string(1, ch));
        if (a.size() == 2 && msg == WM_IME_CHAR)
          return proc(hwnd, msg, (static_cast<BYTE>(a[0]) << 8) | static_cast<BYTE>(a[1]), lp);
        LRESULT r = 0;
        for (char c : a) r = proc(hwnd, msg, static_cast<BYTE>(c), lp);
        return r;
      }
      break;
  }
  return proc(hwnd, msg, wp, lp);
}

// A caller in the ANSI form, a wide procedure.
LRESULT CallWideFromAnsi(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_SETTINGCHANGE: {
      if (!lp) break;
      std::u16string w = GbkToUtf16(reinterpret_cast<LPCSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(w.c_str()));
    }
    case WM_GETTEXT: {
      if (!lp || !wp) return proc(hwnd, msg, wp, lp);
      std::u16string buf(static_cast<size_t>(wp) + 1, u'\0');
      proc(hwnd, msg, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      std::string a = Utf16ToGbk(buf);
      LPSTR out = reinterpret_cast<LPSTR>(lp);
      size_t len = std::min(a.size(), static_cast<size_t>(wp) - 1);
      // Keep whole characters only.
      size_t i = 0;
      while (i < len) {
        size_t step = IsGbkLead(static_cast<BYTE>(a[i])) && i + 1 < a.size() ? 2 : 1;
        if (i + step > len) break;
        i += step;
      }
      memcpy(out, a.data(), i);
      out[i] = 0;
      return static_cast<LRESULT>(i);
    }
    case WM_GETTEXTLENGTH: {
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
      proc(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      return static_cast<LRESULT>(Utf16ToGbk(buf).size());
    }
    case WM_NCCREATE:
    case WM_CREATE: {
      if (!lp) break;
      auto* a = reinterpret_cast<CREATESTRUCTA*>(lp);
      CREATESTRUCTW w;
      memcpy(&w, a, sizeof(w));
      std::u16string name, cls;
      if (a->lpszName && reinterpret_cast<ULONG_PTR>(a->lpszName) >> 16) {
        name = GbkToUtf16(a->lpszName);
        w.lpszName = name.c_str();
      }
      if (a->lpszClass && reinterpret_cast<ULONG_PTR>(a->lpszClass) >> 16) {
        cls = GbkToUtf16(a->lpszClass);
        w.lpszClass = cls.c_str();
      }
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&w));
      a->x = w.x;
      a->y = w.y;
      a->cx = w.cx;
      a->cy = w.cy;
      a->style = w.style;
      a->dwExStyle = w.dwExStyle;
      return r;
    }
    default:
      if (IsCharMessage(msg)) {
        BYTE b = static_cast<BYTE>(wp);
        if (msg == WM_IME_CHAR && (wp & 0xFF00)) {
          char two[2] = {static_cast<char>(wp >> 8), static_cast<char>(wp & 0xFF)};
          std::u16string w = GbkToUtf16(std::string_view(two, 2));
          return proc(hwnd, msg, w.empty() ? 0 : w[0], lp);
        }
        if (b < 0x80) return proc(hwnd, msg, b, lp);
        ThreadInfo* ti = CurrentThread();
        if (ti->pendingLead) {
          char two[2] = {static_cast<char>(ti->pendingLead), static_cast<char>(b)};
          ti->pendingLead = 0;
          std::u16string w = GbkToUtf16(std::string_view(two, 2));
          return proc(hwnd, msg, w.empty() ? u'?' : w[0], lp);
        }
        if (IsGbkLead(b)) {
          ti->pendingLead = b;  // the trail byte completes the character
          return 0;
        }
        std::u16string w = GbkToUtf16(std::string_view(reinterpret_cast<const char*>(&b), 1));
        return proc(hwnd, msg, w.empty() ? b : w[0], lp);
      }
      break;
  }
  return proc(hwnd, msg, wp, lp);
}

}  // namespace

void NoteProcKind(WNDPROC proc, bool unicode) {
  if (!proc) return;
  std::lock_guard<std::mutex> g(Kinds().lock);
  Kinds().map[reinterpret_cast<void*>(proc)] = unicode;
}

bool ProcIsUnicode(WNDPROC proc, bool fallback) {
  std::lock_guard<std::mutex> g(Kinds().lock);
  auto it = Kinds().map.find(reinterpret_cast<void*>(proc));
  return it == Kinds().map.end() ? fallback : it->second;
}

LRESULT CallProcConverted(WNDPROC proc, bool procUnicode, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  if (!proc) return 0;
  if (procUnicode == !ansi) return proc(hwnd, msg, wp, lp);
  return ansi ? CallWideFromAnsi(proc, hwnd, msg, wp, lp) : CallAnsiFromWide(proc, hwnd, msg, wp, lp);
}

LRESULT CallWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  WNDPROC proc;
  bool uni;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return 0;
    proc = w->proc;
    uni = w->unicode;
  }
  ThreadInfo* ti = CurrentThread();
  bool fromThisThread = ti->receiving.empty() || ti->receiving.back() == nullptr;
  if (HooksInstalled(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
  }
  LRESULT r = CallProcConverted(proc, uni, hwnd, msg, wp, lp, ansi);
  if (HooksInstalled(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{r, lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

}  // namespace platform::user

namespace platform::original {

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  return platform::user::CallProcConverted(proc, platform::user::ProcIsUnicode(proc, false), hwnd, msg, wp, lp,
                                           true);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  return platform::user::CallProcConverted(proc, platform::user::ProcIsUnicode(proc, true), hwnd, msg, wp, lp,
                                           false);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("user32.dll", LRESULT, CallWindowProcA,
                     (WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (proc, hwnd, msg, wParam, lParam))
PLATFORM_REPLACEABLE("user32.dll", LRESULT, CallWindowProcW,
                     (WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (proc, hwnd, msg, wParam, lParam))

PLATFORM_EXPORT("USER32.dll", "CallWindowProcA", &CallWindowProcA);
PLATFORM_EXPORT("USER32.dll", "CallWindowProcW", &CallWindowProcW);
