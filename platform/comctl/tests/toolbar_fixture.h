// A parent window for tooltip, toolbar and rebar tests: it records the
// WM_NOTIFY and WM_COMMAND messages it receives and answers notifications
// as a test chooses; mouse input goes through the screen's input port on the
// fake clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/kernel/clock.h"
#include "platform/user/tests/wm_fixture.h"

namespace bartest {

struct Note {
  HWND from;
  UINT_PTR id;
  UINT code;
  DWORD stage = 0;      // NM_CUSTOMDRAW
  DWORD_PTR item = 0;   // NM_CUSTOMDRAW, NM_CLICK
  UINT itemState = 0;   // NM_CUSTOMDRAW: CDIS_*
  int iItem = 0;        // TBN_ notifications
  UINT wparam = 0;      // WM_COMMAND
};

class BarFixture : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
    platform::FakeClock::Enable(st);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    notes.clear();
    commands.clear();
    answer = nullptr;
    // Park the mouse away from everything a test makes.
    platform::display::InjectMouseMove(1200, 20);
    wmtest::Pump();
  }
  void TearDown() override {
    WmTest::TearDown();
    platform::FakeClock::Disable();
  }

  HWND MakeParent(bool ansi = false, int x = 100, int y = 100, int cx = 600, int cy = 400) {
    parent = Make(0, ansi ? u"WmTestA" : u"WmTestW", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr,
                  [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) { return OnParent(h, m, w, l, r); });
    SetForegroundWindow(parent);
    return parent;
  }

  bool OnParent(HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (m == WM_COMMAND) {
      commands.push_back(static_cast<UINT>(w));
      *r = 0;
      return true;
    }
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHDR*>(l);
    Note n{nm->hwndFrom, nm->idFrom, nm->code};
    if (nm->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(l);
      n.stage = cd->dwDrawStage;
      n.item = cd->dwItemSpec;
      n.itemState = cd->uItemState;
    } else if (nm->code == NM_CLICK || nm->code == NM_RCLICK) {
      n.item = reinterpret_cast<NMMOUSE*>(l)->dwItemSpec;
    } else if (nm->code == TBN_DROPDOWN || nm->code == TBN_BEGINDRAG || nm->code == TBN_ENDDRAG) {
      n.iItem = reinterpret_cast<NMTOOLBARW*>(l)->iItem;
    } else if (nm->code == TBN_HOTITEMCHANGE) {
      n.iItem = reinterpret_cast<NMTBHOTITEM*>(l)->idNew;
      n.stage = reinterpret_cast<NMTBHOTITEM*>(l)->dwFlags;
    }
    notes.push_back(n);
    *r = answer ? answer(nm) : 0;
    return true;
  }

  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }

  // Mouse input in a window's client coordinates.
  void MoveTo(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    platform::display::InjectMouseMove(p.x, p.y);
    wmtest::Pump();
  }
  void Click(HWND w, int x, int y, bool right = false) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    using platform::display::MouseButton;
    MouseButton b = right ? MouseButton::Right : MouseButton::Left;
    platform::display::InjectMouseMove(p.x, p.y);
    platform::display::InjectMouseButton(b, true, p.x, p.y);
    platform::display::InjectMouseButton(b, false, p.x, p.y);
    wmtest::Pump();
    // Far enough apart that the next click is not a double click.
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    wmtest::Pump();
  }
  void Wait(DWORD ms) {
    platform::FakeClock::Advance(ms);
    wmtest::Pump();
  }

  HWND parent = nullptr;
  std::vector<Note> notes;
  std::vector<UINT> commands;
  std::function<LRESULT(NMHDR*)> answer;
};

}  // namespace bartest
