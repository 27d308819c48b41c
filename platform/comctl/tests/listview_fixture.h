// A parent window for list-view and header tests: it records the
// notifications it receives, answers those a test chooses, and offers clicks
// and keys injected through the screen's input port.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/base/crt.h"
#include "platform/comctl/commctrl.h"
#include "platform/user/scroll.h"
#include "platform/user/tests/wm_fixture.h"

namespace lvtest {

// A flat copy of one notification. The structure behind a WM_NOTIFY is valid only while the
// message is handled, so the values are kept and not the pointer. Fields that are not filled for a
// given code stay 0.
struct Note {
  HWND from;
  UINT code;
  int item = 0;
  int sub = 0;
  UINT newState = 0, oldState = 0, changed = 0;
  // Filled only for custom-draw notifications sent by the list.
  DWORD stage = 0;
};

// A test creates the list, acts on it and then inspects the recorded notifications. Replies are
// installed beforehand in `answers` or `extra`, both of which are consulted while the parent
// handles a message.
class ListFixture : public wmtest::WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // The list-view class has to be registered before MakeList can create a window of it.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    notes.clear();
    answers.clear();
  }

  // The parent: a visible top-level window, Unicode or ANSI.
  HWND MakeParent(bool ansi = false) {
    // The handler captures this fixture, so the window must not receive messages after the fixture
    // is gone.
    parent = Make(0, ansi ? u"WmTestA" : u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 640, 420, nullptr,
                  [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) { return OnParent(h, m, w, l, r); });
    if (ansi) {
      // The recording class of ANSI windows answers through DefWindowProcA.
      EXPECT_FALSE(IsWindowUnicode(parent));
    }
    // Injected keys go to the foreground window's thread, so the parent is brought forward before
    // any input.
    SetForegroundWindow(parent);
    return parent;
  }

  // Creates the parent as well, so a test need not call MakeParent first. Notifications sent
  // during creation stay in `notes`; a test that counts later ones should clear it.
  HWND MakeList(DWORD style, DWORD ex = 0, bool ansiParent = false, int cx = 400, int cy = 300) {
    MakeParent(ansiParent);
    list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, cx, cy, parent,
                           reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    // A mask of 0 in wParam means that all the bits of lParam apply.
    if (ex) SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
    wmtest::Pump();
    return list;
  }

  void AddColumns(int n, int width = 80) {
    for (int c = 0; c < n; ++c) {
      // The titles end in A, B, C and so on, after a non-ASCII character, so text that goes
      // through a code page can be told from text that does not.
      std::u16string t = u"列" + std::u16string(1, static_cast<char16_t>(u'A' + c));
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH;
      col.cx = width;
      col.pszText = t.data();
      // The message returns the index of the new column, which must match because the columns are
      // added from left to right.
      ASSERT_EQ(c, SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)));
    }
  }

  int AddItem(const std::u16string& text, LPARAM data = 0) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    // An index past the end appends the item; the real index is the return value, or -1 on
    // failure.
    it.iItem = 0x7fffffff;
    it.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text.c_str()));
    it.lParam = data;
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  }

  void SetText(int i, int sub, const std::u16string& text) {
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text.c_str()));
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  }

  std::u16string Text(int i, int sub = 0) {
    char16_t buf[256] = {};
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = buf;
    // Longer text is cut to 255 characters plus the terminator.
    it.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    return buf;
  }

  UINT State(int i, UINT mask = LVIS_SELECTED | LVIS_FOCUSED) {
    return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask));
  }

  RECT ItemRect(int i, int code = LVIR_BOUNDS) {
    // The message reads the wanted part of the item from rc.left and then overwrites the
    // rectangle. If it fails, the code is still in left and the other fields are 0.
    RECT rc{code, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }

  // Input through the screen port, at a point of `hwnd`'s client area.
  void Click(HWND hwnd, POINT client, bool ctrl = false, bool shift = false, bool right = false) {
    // Injection takes screen coordinates. The point was passed by value, so the caller's copy is
    // unchanged.
    ClientToScreen(hwnd, &client);
    // Modifiers go down before the button and come up after it in reverse order, so the click lies
    // between them in the input sequence.
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, true);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, true);
    auto b = right ? platform::display::MouseButton::Right : platform::display::MouseButton::Left;
    platform::display::InjectMouseMove(client.x, client.y);
    platform::display::InjectMouseButton(b, true, client.x, client.y);
    platform::display::InjectMouseButton(b, false, client.x, client.y);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, false);
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, false);
    // Handles the queued input before returning, so the caller can look at `notes` straight away.
    wmtest::Pump();
  }
  void ClickItem(int i, bool ctrl = false, bool shift = false) {
    RECT rc = ItemRect(i, LVIR_LABEL);
    // Aims 4 pixels into the label and halfway down: a label from (20, 40) to (100, 57) is clicked
    // at (24, 48). Using the label keeps the click off the item's icon.
    Click(list, POINT{rc.left + 4, (rc.top + rc.bottom) / 2}, ctrl, shift);
  }
  void Key(UINT vk, bool shift = false, bool ctrl = false) {
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, true);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, true);
    // These keys share their scan codes with the numeric keypad, and the extended flag tells the
    // two apart.
    bool ext = vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT;
    platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), true, ext);
    platform::display::InjectKey(vk, MapVirtualKeyW(vk, 0), false, ext);
    if (shift) platform::display::InjectKey(VK_SHIFT, 0x2A, false);
    if (ctrl) platform::display::InjectKey(VK_CONTROL, 0x1D, false);
    wmtest::Pump();
  }

  // Returns the codes in order of arrival; a null `from` accepts any sender.
  std::vector<UINT> Codes(HWND from = nullptr) const {
    std::vector<UINT> out;
    for (const Note& n : notes)
      if (!from || n.from == from) out.push_back(n.code);
    return out;
  }
  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }

  HWND parent = nullptr;
  HWND list = nullptr;
  std::vector<Note> notes;
  // Answers by notification code; `custom` answers NM_CUSTOMDRAW.
  std::map<UINT, std::function<LRESULT(NMHDR*)>> answers;
  // Sees a message before the fixture does. Returning true ends the handling, so such a
  // notification is neither recorded nor looked up in `answers`.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> extra;
  // Off by default, because painting sends many custom-draw notifications that would bury the
  // others.
  bool recordCustomDraw = false;

 private:
  bool OnParent(HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (extra && extra(m, w, l, r)) return true;
    if (m != WM_NOTIFY) return false;
    auto* nm = reinterpret_cast<NMHDR*>(l);
    if (nm->code != NM_CUSTOMDRAW || recordCustomDraw) {
      Note n{nm->hwndFrom, nm->code};
      if (nm->code == NM_CUSTOMDRAW && nm->hwndFrom == list) {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(l);
        n.stage = cd->nmcd.dwDrawStage;
        n.item = static_cast<int>(cd->nmcd.dwItemSpec);
        n.sub = cd->iSubItem;
      } else if (nm->code <= LVN_FIRST && nm->code >= LVN_LAST && nm->hwndFrom == list &&
                 nm->code != LVN_KEYDOWN && nm->code != LVN_ODCACHEHINT && nm->code != LVN_GETDISPINFOA &&
                 nm->code != LVN_GETDISPINFOW) {
        // The list-view codes count down from LVN_FIRST, so the range test above runs backwards.
        // The codes it excludes carry other structures, whose bytes would give meaningless values
        // here.
        auto* lv = reinterpret_cast<NMLISTVIEW*>(l);
        n.item = lv->iItem;
        n.sub = lv->iSubItem;
        n.newState = lv->uNewState;
        n.oldState = lv->uOldState;
        n.changed = lv->uChanged;
      } else if (nm->code == NM_CLICK || nm->code == NM_DBLCLK || nm->code == NM_RCLICK) {
        auto* ia = reinterpret_cast<NMITEMACTIVATE*>(l);
        n.item = ia->iItem;
        n.sub = ia->iSubItem;
      }
      notes.push_back(n);
    }
    // Answers are looked up even for a custom-draw message that was not recorded. Recording comes
    // first, so an answer function already finds its own notification in `notes`.
    auto it = answers.find(nm->code);
    // Returning false leaves the message to the default handling.
    if (it == answers.end()) return false;
    *r = it->second(nm);
    return true;
  }
};

}  // namespace lvtest
