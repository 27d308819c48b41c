// Tool windows subclassed for TTF_SUBCLASS: their mouse messages go to every
// tooltip that asked before the window's own procedure sees them. The
// subclass keeps the window's character set: an ANSI window gets an ANSI
// procedure.
#include <algorithm>
#include <vector>

#include "platform/comctl/tooltip_internal.h"
#include "platform/user/winclass.h"

namespace platform::tooltip {

namespace {

// Hooks a tool's window so that the tooltips listed for it see its mouse messages first.
// SubclassTool installs the hook once per window and hangs a Subclass record on a window property;
// from then on both entry procedures run through Common, which relays and then calls the saved
// procedure. UnsubclassTool takes a tip off the list and removes the hook with the last one, but
// only while it is still the outermost procedure. Failing that, the record lives until
// WM_NCDESTROY.
constexpr const char16_t* kProp = u"tams.tooltip.subclass";

struct Subclass {
  WNDPROC old = nullptr;
  bool unicode = true;
  std::vector<HWND> tips;
};

Subclass* Get(HWND w) { return static_cast<Subclass*>(GetPropW(w, kProp)); }

// The non-client messages lie outside WM_MOUSEFIRST..WM_MOUSELAST, so they are named one by one.
bool IsRelayed(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE || msg == WM_NCLBUTTONDOWN ||
         msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN;
}

void Relay(HWND w, Subclass* s, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{};
  m.hwnd = w;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = static_cast<DWORD>(GetMessageTime());
  DWORD pos = GetMessagePos();
  // The casts keep the sign: 0xFFF6 is x = -10 on a monitor left of the primary one.
  m.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  std::vector<HWND> tips = s->tips;  // a tip may remove itself meanwhile
  for (HWND tip : tips)
    if (IsWindow(tip)) SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT Common(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool ansi);

LRESULT CALLBACK SubclassProcW(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return Common(w, msg, wp, lp, false); }
LRESULT CALLBACK SubclassProcA(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return Common(w, msg, wp, lp, true); }

LRESULT Common(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  Subclass* s = Get(w);
  if (!s) return ansi ? DefWindowProcA(w, msg, wp, lp) : DefWindowProcW(w, msg, wp, lp);
  // Read before relaying, because a tip's handler may reach UnsubclassTool and free s. After
  // Relay, s is used only for WM_NCDESTROY, which is not relayed.
  WNDPROC old = s->old;
  if (IsRelayed(msg)) Relay(w, s, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    if (ansi) {
      SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    } else {
      SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    RemovePropW(w, kProp);
    delete s;
  }
  return ansi ? CallWindowProcA(old, w, msg, wp, lp) : CallWindowProcW(old, w, msg, wp, lp);
}

}  // namespace

void SubclassTool(HWND tip, HWND window) {
  if (!IsWindow(window)) return;
  Subclass* s = Get(window);
  if (!s) {
    static const bool registered = [] {
      RegisterSystemWindowProc(&SubclassProcW);
      RegisterSystemWindowProc(&SubclassProcA);
      return true;
    }();
    (void)registered;
    s = new Subclass;
    s->unicode = IsWindowUnicode(window) != FALSE;
    // Set before the procedure is swapped, so that Common finds the record from its first message
    // on.
    SetPropW(window, kProp, s);
    if (s->unicode) {
      s->old = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcW)));
    } else {
      s->old = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcA)));
    }
  }
  // A tip is listed once however many of its tools share the window, so it gets each message once
  // and a single UnsubclassTool call takes it off.
  if (std::find(s->tips.begin(), s->tips.end(), tip) == s->tips.end()) s->tips.push_back(tip);
}

void UnsubclassTool(HWND tip, HWND window) {
  if (!IsWindow(window)) return;
  Subclass* s = Get(window);
  if (!s) return;
  s->tips.erase(std::remove(s->tips.begin(), s->tips.end(), tip), s->tips.end());
  if (!s->tips.empty()) return;
  // Only when nobody subclassed the window after us can we step out;
  // otherwise we stay in the chain, passing everything on.
  WNDPROC ours = s->unicode ? &SubclassProcW : &SubclassProcA;
  // Read with the window's own character set, since the other variant may return a conversion
  // handle that would not equal our procedure.
  LONG_PTR now = s->unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC) : GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (reinterpret_cast<WNDPROC>(now) != ours) return;
  if (s->unicode) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->old));
  } else {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->old));
  }
  RemovePropW(window, kProp);
  delete s;
}

}  // namespace platform::tooltip
