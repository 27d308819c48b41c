// Shared helpers of the window-manager tests: a recording window class,
// message pumping, and clean-up of the windows a test made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace wmtest {

struct Rec {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

inline std::vector<Rec>& Log() {
  static std::vector<Rec> log;
  return log;
}

// Per-window answers a test installs: return true to answer with *result.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline std::map<HWND, Handler>& Handlers() {
  static std::map<HWND, Handler> h;
  return h;
}
inline Handler& Pending() {  // for the window being created
  static Handler h;
  return h;
}

inline LRESULT CALLBACK RecordW(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back({h, m, w, l});
  auto it = Handlers().find(h);
  if (it == Handlers().end() && Pending()) it = Handlers().emplace(h, Pending()).first;
  LRESULT r = 0;
  if (it != Handlers().end() && it->second && it->second(h, m, w, l, &r)) return r;
  return DefWindowProcW(h, m, w, l);
}

inline LRESULT CALLBACK RecordA(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back({h, m, w, l});
  auto it = Handlers().find(h);
  if (it == Handlers().end() && Pending()) it = Handlers().emplace(h, Pending()).first;
  LRESULT r = 0;
  if (it != Handlers().end() && it->second && it->second(h, m, w, l, &r)) return r;
  return DefWindowProcA(h, m, w, l);
}

inline void RegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecordW;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = u"WmTestW";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  WNDCLASSA wa{};
  wa.lpfnWndProc = RecordA;
  wa.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wa.lpszClassName = "WmTestA";
  ASSERT_NE(RegisterClassA(&wa), 0);
}

inline void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

inline void PumpA() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

inline std::vector<UINT> MessagesOf(HWND h, const std::vector<UINT>& interesting) {
  std::vector<UINT> out;
  for (const Rec& r : Log())
    if (r.hwnd == h && std::find(interesting.begin(), interesting.end(), r.msg) != interesting.end())
      out.push_back(r.msg);
  return out;
}

inline int Count(HWND h, UINT msg) {
  return static_cast<int>(std::count_if(Log().begin(), Log().end(), [&](const Rec& r) { return r.hwnd == h && r.msg == msg; }));
}

class WmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    Log().clear();
    Handlers().clear();
    Pending() = nullptr;
  }
  void TearDown() override {
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    Pump();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    Handlers().clear();
    Pending() = nullptr;
  }
  HWND Make(DWORD ex, const char16_t* cls, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr,
            Handler h = nullptr, const char16_t* title = u"") {
    Pending() = h;
    HWND w = CreateWindowExW(ex, cls, title, style, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
    Pending() = nullptr;
    if (w && h) Handlers()[w] = h;
    made_.push_back(w);
    return w;
  }
  std::vector<HWND> made_;
};

}  // namespace wmtest
