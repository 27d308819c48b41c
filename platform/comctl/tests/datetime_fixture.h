// A parent window for date-picker and month-calendar tests: the fake clock
// on a fixed day, the notifications the parent receives (with their dates),
// answers a test chooses, and clicks and keys injected through the screen's
// input port.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/kernel/clock.h"
#include "platform/user/tests/wm_fixture.h"

namespace dttest {

// Holds copies, since the structure behind a notification's lParam is good only while the message
// is handled. The flags are filled for DTN_DATETIMECHANGE alone and st2 for the month calendar's
// selection codes; otherwise they stay zero.
struct Note {
  HWND from;
  UINT code;
  DWORD flags = 0;
  SYSTEMTIME st{}, st2{};
};

// Weekday and milliseconds stay zero and nothing is range-checked, so compare the result with a
// control's date through SameDate, not byte by byte.
inline SYSTEMTIME Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  return st;
}

inline bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// A test creates the parent first, through MakeParent or MakePicker, then adds controls and sends
// them input. Their notifications reach OnParent, which records them in notes and looks in answers
// for a reply.
class DateFixture : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // "Now" is Tuesday 2024-03-05 10:20:30.
    platform::FakeClock::Enable(Date(2024, 3, 5, 10, 20, 30));
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    notes.clear();
    answers.clear();
  }
  // The clock is released after the base teardown, so whatever runs during that still sees the
  // fixed day.
  void TearDown() override {
    WmTest::TearDown();
    platform::FakeClock::Disable();
  }

  // The handler captures this, so the window must not outlive the fixture. Bringing the parent to
  // the foreground lets injected keys reach its controls.
  HWND MakeParent(bool ansi = false) {
    parent = Make(0, ansi ? u"WmTestA" : u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                  [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) { return OnParent(h, m, w, l, r); });
    SetForegroundWindow(parent);
    return parent;
  }

  // Needs parent to be set, because a WS_CHILD window cannot be created without one. The id
  // travels in the menu argument, as is usual for child windows. EXPECT_NE is used since ASSERT_
  // macros cannot appear in a function that returns a value.
  HWND MakeControl(const char16_t* cls, DWORD style, int x, int y, int cx, int cy, int id = 1001) {
    HWND w = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, cx, cy, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    wmtest::Pump();
    return w;
  }

  // ansiParent counts only when this call creates the parent; an existing one is kept as it is.
  HWND MakePicker(DWORD style, bool ansiParent = false, int cx = 160) {
    if (!parent) MakeParent(ansiParent);
    picker = MakeControl(DATETIMEPICK_CLASSW, style, 10, 10, cx, 22);
    return picker;
  }

  // Text beyond 127 characters is cut off, as the buffer also holds the terminator.
  std::u16string TextOf(HWND h) {
    char16_t buf[128] = {};
    GetWindowTextW(h, buf, 128);
    return buf;
  }

  // Takes client coordinates and converts its own copy to the screen coordinates that injection
  // expects. Press and release are both injected before the single Pump.
  void Click(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    platform::display::InjectMouseMove(client.x, client.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, client.x, client.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, client.x, client.y);
    wmtest::Pump();
  }
  // Modifiers go down before the key and come up after it, in reverse order, so the key is seen
  // with them held.
  void Key(UINT vk, bool alt = false, bool shift = false) {
    if (alt) platform::display::InjectKey(VK_MENU, 0x38, true);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, true);
    // Navigation keys share scan codes with the numeric keypad, and the extended flag tells the
    // two apart.
    bool ext = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END ||
               vk == VK_PRIOR || vk == VK_NEXT;
    platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), true, ext);
    platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), false, ext);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, false);
    if (alt) platform::display::InjectKey(VK_MENU, 0x38, false);
    wmtest::Pump();
  }
  // Digits and separators as typed on the keyboard.
  void Type(const char* s) {
    for (; *s; ++s) {
      if (*s >= '0' && *s <= '9') {
        // The virtual-key codes of the digits equal their ASCII codes, so '5' is key 0x35. Other
        // characters go in through InjectChar, without a key press and release.
        UINT vk = static_cast<UINT>(*s);
        platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), true);
        platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), false);
      } else {
        platform::display::InjectChar(static_cast<WCHAR>(*s));
      }
    }
    wmtest::Pump();
  }

  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const Note& n : notes) out.push_back(n.code);
    return out;
  }
  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }

  HWND parent = nullptr;
  HWND picker = nullptr;
  std::vector<Note> notes;
  // Keyed by notification code. A handler gets the sender's own structure, so it can also write
  // reply fields into it, and its result becomes the message's result.
  std::map<UINT, std::function<LRESULT(NMHDR*)>> answers;

 private:
  // Returning false leaves the message to the window's usual handling. That also happens to a
  // notification without an answer, though it has been recorded by then.
  bool OnParent(HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHDR*>(l);
    Note n{nm->hwndFrom, nm->code};
    if (nm->code == DTN_DATETIMECHANGE) {
      auto* c = reinterpret_cast<NMDATETIMECHANGE*>(l);
      n.flags = c->dwFlags;
      n.st = c->st;
    } else if (nm->code == MCN_SELCHANGE || nm->code == MCN_SELECT) {
      auto* s = reinterpret_cast<NMSELCHANGE*>(l);
      n.st = s->stSelStart;
      n.st2 = s->stSelEnd;
    }
    // Recorded before the answer runs, so the note shows the values as sent, even if the handler
    // changes the structure.
    notes.push_back(n);
    auto it = answers.find(nm->code);
    if (it == answers.end()) return false;
    *r = it->second(nm);
    return true;
  }
};

}  // namespace dttest
