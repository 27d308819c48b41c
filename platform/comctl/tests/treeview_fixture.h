// A parent window for the tree, tab, status, progress, up-down and trackbar
// tests: it records WM_NOTIFY codes and scroll messages, answers what a test
// chooses, can claim ANSI or Unicode notifications, and offers clicks and
// keys through the screen's input port.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/controls/controls.h"
#include "platform/user/scroll.h"
#include "platform/user/tests/wm_fixture.h"

namespace cctest {

// Acts as the parent of a control under test, recording what the control reports and sending it
// real input. Messages to the parent run through OnParent, which turns notifications, scroll
// requests and owner-draw requests into Event records in arrival order and then looks up a reply
// in answers. Tests call MakeParent, then MakeChild, act through Click, Press, MoveTo, Release or
// Key, and read the log with Codes or Of. The input helpers pump messages before they return, so
// the log is up to date by the next line.
struct Event {
  HWND from;
  UINT msg;   // WM_NOTIFY, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM
  // For WM_DRAWITEM this holds the control type instead.
  UINT code;  // the notification code, or the scroll request
  // The scroll position, the item ID of a WM_DRAWITEM, or the current position of an up-down.
  int pos = 0;
  // For a tree, the cause of a selection or the kind of expansion. For an up-down, the delta cast
  // to unsigned, so cast it back to int: -1 is stored as 4294967295.
  UINT action = 0;
  HTREEITEM oldItem = nullptr, newItem = nullptr;
  HTREEITEM caretDuring = nullptr;  // the tree's caret when the note came
  DWORD stage = 0;
  // The custom-draw item, or the item data of a WM_DRAWITEM.
  DWORD_PTR spec = 0;
};

class CcFixture : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    events.clear();
    answers.clear();
  }

  // `format` is what the parent answers to WM_NOTIFYFORMAT (0: its default).
  HWND MakeParent(bool ansiWindow = false, LRESULT format = 0, int cx = 640, int cy = 420) {
    // Stored before any child exists, because common controls send WM_NOTIFYFORMAT while they are
    // being created.
    notifyFormat = format;
    parent = Make(0, ansiWindow ? u"WmTestA" : u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, cx, cy, nullptr,
                  [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) { return OnParent(h, m, w, l, r); });
    // Focus and injected keys belong to the foreground window, so tests that type depend on this.
    SetForegroundWindow(parent);
    return parent;
  }

  // Needs parent to be set. A failed creation is recorded as a test failure but does not stop the
  // test, and the null handle is returned.
  HWND MakeChild(const char16_t* cls, DWORD style, int x, int y, int cx, int cy, int id = 1001,
                 const char16_t* text = u"") {
    HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    wmtest::Pump();
    return h;
  }

  // The point is in client coordinates and is converted, since injection takes screen coordinates.
  // A double click is two down-up pairs with no pumping between them, so both land at one place
  // and close in time.
  void Click(HWND hwnd, POINT client, bool right = false, bool dbl = false) {
    ClientToScreen(hwnd, &client);
    auto b = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
    platform::display::InjectMouseMove(client.x, client.y);
    for (int i = 0; i < (dbl ? 2 : 1); ++i) {
      platform::display::InjectMouseButton(b, true, client.x, client.y);
      platform::display::InjectMouseButton(b, false, client.x, client.y);
    }
    wmtest::Pump();
  }
  // Leaves the button down for a drag; finish with Release. Pumping here lets the control see the
  // press before the first move arrives.
  void Press(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    platform::display::InjectMouseMove(client.x, client.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, client.x, client.y);
    wmtest::Pump();
  }
  void MoveTo(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    platform::display::InjectMouseMove(client.x, client.y);
    wmtest::Pump();
  }
  // Injects no move, so call MoveTo first if the button is to come up elsewhere.
  void Release(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, client.x, client.y);
    wmtest::Pump();
  }
  void Key(UINT vk, bool down = true, bool up = true) {
    // These keys share scan codes with the numeric keypad, and the extended flag tells the two
    // apart.
    bool ext = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END ||
               vk == VK_PRIOR || vk == VK_NEXT;
    if (down) platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), true, ext);
    if (up) platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), false, ext);
    wmtest::Pump();
  }

  std::vector<UINT> Codes(UINT msg = WM_NOTIFY) const {
    std::vector<UINT> out;
    for (const Event& e : events)
      if (e.msg == msg) out.push_back(e.code);
    return out;
  }
  // Filters on the message as well as the code, because scroll requests, control types and
  // notification codes are separate number spaces. The result is a copy and outlives
  // events.clear().
  std::vector<Event> Of(UINT code, UINT msg = WM_NOTIFY) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.msg == msg && e.code == code) out.push_back(e);
    return out;
  }

  // Set by MakeParent, or by a test that makes its own window; in that case OnParent sees nothing
  // and events stays empty.
  HWND parent = nullptr;
  HWND tree = nullptr;  // read for the caret during notes
  LRESULT notifyFormat = 0;
  std::vector<Event> events;
  // Keyed by notification code, so the A and W forms of one note need separate entries. A code
  // with no entry gets the default handling.
  std::map<UINT, std::function<LRESULT(NMHDR*)>> answers;
  // Runs before everything else in OnParent. Returning true ends the message there, so it is not
  // recorded either.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> extra;
  // Off by default, because repaints would otherwise mix their notes into the lists that tests
  // compare.
  bool recordCustomDraw = false;

 private:
  // Returning true makes *r the answer; false leaves the message to default handling.
  bool OnParent(HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (extra && extra(m, w, l, r)) return true;
    if (m == WM_NOTIFYFORMAT && notifyFormat) {
      *r = notifyFormat;
      return true;
    }
    if (m == WM_HSCROLL || m == WM_VSCROLL) {
      // The position is the high word read as a signed short, so 0xFFF6 is stored as -10 and not
      // 65526.
      events.push_back(Event{reinterpret_cast<HWND>(l), m, LOWORD(w), static_cast<short>(HIWORD(w))});
      return false;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      Event e{dis->hwndItem, m, dis->CtlType};
      e.pos = static_cast<int>(dis->itemID);
      e.spec = dis->itemData;
      events.push_back(e);
      *r = TRUE;
      return true;
    }
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHDR*>(l);
    // An unrecorded custom-draw note still reaches answers below; just the log entry is skipped.
    if (nm->code != NM_CUSTOMDRAW || recordCustomDraw) {
      Event e{nm->hwndFrom, m, nm->code};
      if (nm->code == NM_CUSTOMDRAW) {
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(l);
        e.stage = cd->dwDrawStage;
        e.spec = cd->dwItemSpec;
      } else if (nm->code <= TVN_FIRST && nm->code >= TVN_LAST && nm->code != TVN_KEYDOWN &&
                 nm->code != TVN_GETDISPINFOA && nm->code != TVN_GETDISPINFOW && nm->code != TVN_BEGINLABELEDITA &&
                 nm->code != TVN_BEGINLABELEDITW && nm->code != TVN_ENDLABELEDITA &&
                 nm->code != TVN_ENDLABELEDITW && nm->code != TVN_SETDISPINFOA && nm->code != TVN_SETDISPINFOW) {
        // Notification codes are negative numbers held as unsigned, and TVN_LAST lies below
        // TVN_FIRST, so the range test runs from LAST up to FIRST. The codes left out carry other
        // structures, whose bytes would be misread here. The A forms can be read through the W
        // type, as the two differ in what the text pointers point to and not in layout.
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(l);
        e.action = tv->action;
        e.oldItem = tv->itemOld.hItem;
        e.newItem = tv->itemNew.hItem;
      } else if (nm->code == UDN_DELTAPOS) {
        auto* ud = reinterpret_cast<NMUPDOWN*>(l);
        e.pos = ud->iPos;
        e.action = static_cast<UINT>(ud->iDelta);
      }
      // Asked while the control is still waiting for the reply, which is how tests tell a note
      // sent before the caret moves from one sent after. IsWindow covers a handle left from a tree
      // already destroyed.
      if (tree && IsWindow(tree))
        e.caretDuring = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
      events.push_back(e);
    }
    // The event is already logged when the handler runs, so a refused action still shows up in
    // events.
    auto it = answers.find(nm->code);
    if (it == answers.end()) return false;
    *r = it->second(nm);
    return true;
  }
};

}  // namespace cctest
