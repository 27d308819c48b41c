// Shared helpers of the window-manager tests: a recording window class,
// message pumping, and clean-up of the windows a test made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/thread.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace wmtest {

struct Rec {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  UINT posFlags = 0;  // WM_WINDOWPOSCHANGING/CHANGED: the WINDOWPOS flags as sent
};

inline std::vector<Rec>& Log() {
  static std::vector<Rec> log;
  return log;
}

inline void Record(HWND h, UINT m, WPARAM w, LPARAM l) {
  UINT flags = 0;
  if ((m == WM_WINDOWPOSCHANGING || m == WM_WINDOWPOSCHANGED) && l) flags = reinterpret_cast<WINDOWPOS*>(l)->flags;
  Log().push_back({h, m, w, l, flags});
}

// CBT hook events in the same log, as pseudo messages of the window the
// hook names (wParam): kCbt + HCBT_SETFOCUS and so on.
constexpr UINT kCbt = 0x10000;

class CbtRecorder {
 public:
  CbtRecorder() {
    hook() = SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
          if (code == HCBT_SETFOCUS || code == HCBT_ACTIVATE || code == HCBT_DESTROYWND || code == HCBT_MINMAX)
            Log().push_back({reinterpret_cast<HWND>(wp), kCbt + static_cast<UINT>(code), wp, lp});
          return CallNextHookEx(hook(), code, wp, lp);
        },
        nullptr, GetCurrentThreadId());
  }
  ~CbtRecorder() { UnhookWindowsHookEx(hook()); }
  CbtRecorder(const CbtRecorder&) = delete;
  CbtRecorder& operator=(const CbtRecorder&) = delete;

 private:
  static HHOOK& hook() {
    static HHOOK h = nullptr;
    return h;
  }
};

// One step of an expected message sequence: the window and message, and
// optionally the wParam or the WINDOWPOS flags it must carry.
struct Step {
  HWND hwnd;
  UINT msg;
  enum What { Any, WParam, PosFlags } what = Any;
  UINT64 value = 0;
};
inline Step WithWParam(HWND h, UINT m, WPARAM w) { return {h, m, Step::WParam, static_cast<UINT64>(w)}; }
inline Step WithFlags(HWND h, UINT m, UINT flags) { return {h, m, Step::PosFlags, flags}; }

inline std::string DescribeStep(HWND h, UINT msg, Step::What what, UINT64 value,
                                const std::vector<HWND>& windows) {
  char buf[96];
  int who = static_cast<int>(std::find(windows.begin(), windows.end(), h) - windows.begin());
  if (msg >= kCbt)
    snprintf(buf, sizeof buf, "w%d:HCBT(%u)", who, msg - kCbt);
  else
    snprintf(buf, sizeof buf, "w%d:0x%04X", who, msg);
  std::string s = buf;
  if (what == Step::WParam) snprintf(buf, sizeof buf, "(wp=0x%llX)", static_cast<unsigned long long>(value));
  if (what == Step::PosFlags) snprintf(buf, sizeof buf, "(flags=0x%llX)", static_cast<unsigned long long>(value));
  if (what != Step::Any) s += buf;
  return s;
}

// Compares the log, restricted to the given windows and messages, with the
// expected steps, and shows both sequences when they differ.
inline ::testing::AssertionResult SequenceIs(const std::vector<Step>& want, const std::vector<HWND>& windows,
                                             const std::vector<UINT>& interesting) {
  std::vector<const Rec*> got;
  for (const Rec& r : Log())
    if (std::find(windows.begin(), windows.end(), r.hwnd) != windows.end() &&
        std::find(interesting.begin(), interesting.end(), r.msg) != interesting.end())
      got.push_back(&r);
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < want.size(); ++i) {
    const Rec& r = *got[i];
    const Step& s = want[i];
    same = r.hwnd == s.hwnd && r.msg == s.msg &&
           (s.what != Step::WParam || static_cast<UINT64>(r.wp) == s.value) &&
           (s.what != Step::PosFlags || r.posFlags == s.value);
  }
  if (same) return ::testing::AssertionSuccess();
  std::string text = "expected:";
  for (const Step& s : want) text += " " + DescribeStep(s.hwnd, s.msg, s.what, s.value, windows);
  text += "\n     got:";
  for (const Rec* r : got) {
    bool pos = r->msg == WM_WINDOWPOSCHANGING || r->msg == WM_WINDOWPOSCHANGED;
    text += " " + DescribeStep(r->hwnd, r->msg, pos ? Step::PosFlags : Step::WParam, pos ? r->posFlags : r->wp, windows);
  }
  return ::testing::AssertionFailure() << text;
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
  Record(h, m, w, l);
  auto it = Handlers().find(h);
  if (it == Handlers().end() && Pending()) it = Handlers().emplace(h, Pending()).first;
  LRESULT r = 0;
  if (it != Handlers().end() && it->second && it->second(h, m, w, l, &r)) return r;
  return DefWindowProcW(h, m, w, l);
}

inline LRESULT CALLBACK RecordA(HWND h, UINT m, WPARAM w, LPARAM l) {
  Record(h, m, w, l);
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

// The mouse buttons and keys held down, in the input's state (as the
// next input injected finds it) or in the thread's (as GetKeyState reads
// it), by their virtual keys.
inline std::vector<int> HeldKeys() {
  BYTE read[256] = {};
  GetKeyboardState(read);
  std::vector<int> held;
  for (int vk = 1; vk < 256; ++vk)
    if ((read[vk] & 0x80) || (GetAsyncKeyState(vk) & 0x8000)) held.push_back(vk);
  return held;
}

// A case must let go of every button and key it pressed: one left down
// would make the next case's clicks, moves and keys with it held (a press
// loop a quit ended, say, leaves the button as the hand holds it). Fails
// the case that leaves one held, naming it, and lets go of it.
inline void ExpectNothingHeld() {
  // Input still queued is read first: a release waiting there lets go.
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  const std::vector<int> held = HeldKeys();
  if (held.empty()) return;
  std::string names;
  for (int vk : held) {
    char name[8];
    snprintf(name, sizeof name, " 0x%02X", vk);
    names += name;
  }
  ADD_FAILURE() << "the case ends with these virtual keys held down:" << names;
  using platform::display::MouseButton;
  POINT at{};
  GetCursorPos(&at);
  for (int vk : held) {
    if (!(GetAsyncKeyState(vk) & 0x8000)) continue;
    switch (vk) {
      case VK_LBUTTON: platform::display::InjectMouseButton(MouseButton::Left, false, at.x, at.y); break;
      case VK_RBUTTON: platform::display::InjectMouseButton(MouseButton::Right, false, at.x, at.y); break;
      case VK_MBUTTON: platform::display::InjectMouseButton(MouseButton::Middle, false, at.x, at.y); break;
      case VK_XBUTTON1: platform::display::InjectMouseButton(MouseButton::X1, false, at.x, at.y); break;
      case VK_XBUTTON2: platform::display::InjectMouseButton(MouseButton::X2, false, at.x, at.y); break;
      default: platform::display::InjectKey(static_cast<UINT>(vk), 0, false); break;
    }
  }
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  // A release with no window to read it leaves the thread's state as it was.
  BYTE state[256] = {};
  GetKeyboardState(state);
  for (BYTE& key : state) key &= static_cast<BYTE>(~0x80);
  SetKeyboardState(state);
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
    ExpectNothingHeld();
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
