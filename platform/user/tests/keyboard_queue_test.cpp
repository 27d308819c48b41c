// The keyboard's input queue: keys find their window as they are read,
// characters committed by an input method keep their place behind keys
// typed before them, the thread's key state follows
// key releases whose window went away, and a refused key beeps.
#include "platform/user/beep.h"
#include "platform/user/lost_characters.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectChar;
using platform::display::InjectKey;

namespace {

std::u16string CharsOf(HWND w) {
  std::u16string out;
  for (const Rec& r : Log())
    if (r.hwnd == w && r.msg == WM_CHAR) out += static_cast<char16_t>(r.wp);
  return out;
}

TEST_F(WmTest, InjectedCharactersKeepTheirPlaceBehindQueuedKeys) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  // Typed before the message loop runs: "a", then an input method's "中",
  // then "b".
  InjectKey('A', 0, true);
  InjectKey('A', 0, false);
  InjectChar(u'中');
  InjectKey('B', 0, true);
  InjectKey('B', 0, false);
  Pump();
  EXPECT_EQ(CharsOf(w), u"a中b");
}

// Keys typed right after a click go to the window the click gave the focus,
// though they were queued before the click was handled.
TEST_F(WmTest, KeysTypedAfterAClickGoToTheWindowClicked) {
  HWND top = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
  Handler takeFocus = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) SetFocus(h);
    return false;
  };
  HWND a = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, takeFocus);
  HWND b = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, top, takeFocus);
  SetForegroundWindow(top);
  SetFocus(a);
  Pump();
  Log().clear();
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 250, 150);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 250, 150);
  InjectKey('X', 0, true);
  InjectKey('X', 0, false);
  InjectChar(u'中');
  Pump();
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(CharsOf(b), u"x中");
  EXPECT_EQ(CharsOf(a), u"");
  EXPECT_EQ(Count(a, WM_KEYDOWN), 0);
}

// A look filtered by window sees the keyboard's input for that window only
// while it has the focus; the focus of when the message is taken counts.
TEST_F(WmTest, AWindowFilterSeesKeysOnlyWhileItsWindowHasTheFocus) {
  HWND top = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND a = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  HWND b = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, top);
  SetForegroundWindow(top);
  SetFocus(a);
  Pump();
  InjectKey('Y', 0, true);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, b, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&m, a, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, a);
  EXPECT_TRUE(PeekMessageW(&m, top, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));  // a child of the filter's
  SetFocus(b);
  EXPECT_FALSE(PeekMessageW(&m, a, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&m, b, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  // With no focus the active window takes the key, as a system key.
  InjectKey('Y', 0, false);
  SetFocus(nullptr);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(m.hwnd, top);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSKEYUP));
}

TEST_F(WmTest, AnsiReaderGetsAnInjectedCharacterAsTwoBytesInOrder) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  InjectChar(u'中');
  InjectKey('A', 0, true);
  InjectKey('A', 0, false);
  MSG m;
  std::vector<WPARAM> got;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_CHAR) got.push_back(m.wParam);
    TranslateMessage(&m);
  }
  EXPECT_EQ(got, (std::vector<WPARAM>{0xD6, 0xD0, 'a'}));
}

// A character the code page cannot hold reaches an ANSI reader as "?", and
// the window it was meant for keeps a mark of the loss; a wide reader, or
// a character GBK holds, leaves none.
TEST_F(WmTest, ACharacterAnAnsiReaderCannotGetMarksItsWindow) {
  struct Case {
    std::u16string typed;
    bool ansiReader;
    std::vector<WPARAM> got;
    bool marked;
  };
  const Case cases[] = {
      {u"中", true, {0xD6, 0xD0}, false},
      {u"?", true, {'?'}, false},
      {u"\U0001F600", true, {'?', '?'}, true},
      {u"\u3400", true, {'?'}, true},
      {u"\U0001F600", false, {0xD83D, 0xDE00}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.got.size());
    HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SetForegroundWindow(w);
    SetFocus(w);
    Pump();
    for (char16_t ch : c.typed) InjectChar(ch);
    MSG m;
    std::vector<WPARAM> got;
    while (c.ansiReader ? PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) : PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message == WM_CHAR) got.push_back(m.wParam);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(platform::HasLostCharacters(w), c.marked);
    platform::ClearLostCharacters(w);
    EXPECT_FALSE(platform::HasLostCharacters(w));
    DestroyWindow(w);
  }
}

TEST_F(WmTest, CharactersPostedInOneFormAreReadInTheOther) {
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 50, 50);
  // GBK bytes posted by an ANSI caller, read by a wide loop.
  PostMessageA(w, WM_CHAR, 0xD6, 1);
  PostMessageA(w, WM_CHAR, 0xD0, 1);
  PostMessageA(w, WM_CHAR, 'x', 1);
  // A wide character posted, read by an ANSI loop: its two bytes.
  PostMessageW(w, WM_CHAR, u'文', 1);
  std::vector<WPARAM> wide, narrow;
  MSG m;
  for (int i = 0; i < 2 && GetMessageW(&m, w, 0, 0); ++i) wide.push_back(m.wParam);
  while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) narrow.push_back(m.wParam);
  EXPECT_EQ(wide, (std::vector<WPARAM>{u'中', 'x'}));
  EXPECT_EQ(narrow, (std::vector<WPARAM>{0xCE, 0xC4}));
}

TEST_F(WmTest, KeyReleasedAfterItsWindowWentIsUpForTheThread) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  InjectKey('K', 0, true);
  Pump();
  ASSERT_TRUE(GetKeyState('K') & 0x8000);
  // The release is queued for the window, which goes before it is read.
  InjectKey('K', 0, false);
  DestroyWindow(w);
  EXPECT_TRUE(GetKeyState('K') & 0x8000);  // not read yet
  EXPECT_FALSE(GetAsyncKeyState('K') & 0x8000);
  Pump();
  EXPECT_FALSE(GetKeyState('K') & 0x8000);

  // A look without removal drops the dead window's input as well; the state
  // still follows it.
  HWND w2 = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w2);
  SetFocus(w2);
  Pump();
  InjectKey(VK_SHIFT, 0, true);
  Pump();
  ASSERT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  InjectKey(VK_SHIFT, 0, false);
  DestroyWindow(w2);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

// What a keyboard hook does with a key leaves the thread's key state right.
// A hook that runs a loop of its own on a key's press (a window selector
// opened by Ctrl+Tab) may read that key's release before it returns: the
// release stands whether the hook then eats the press or passes it on, or
// the key is left held. A key eaten by a hook that reads nothing changes
// the state all the same, its press as its release.
struct KeyHookCase {
  const char* what;
  int vk;
  bool loopOnPress;  // the hook reads messages until the key's release
  bool eatPress, eatRelease;
};
const KeyHookCase* g_keyHookCase = nullptr;
HHOOK g_keyHook = nullptr;
bool g_inKeyHookLoop = false;
std::vector<bool> g_heldWhenTheWindowSawTheKey;

LRESULT CALLBACK KeyHookOfTheCase(int code, WPARAM wp, LPARAM lp) {
  const KeyHookCase& c = *g_keyHookCase;
  if (code != HC_ACTION || static_cast<int>(wp) != c.vk || g_inKeyHookLoop)
    return CallNextHookEx(g_keyHook, code, wp, lp);
  const bool release = (lp >> 31) & 1;
  if (!release && c.loopOnPress) {
    g_inKeyHookLoop = true;
    MSG m;
    for (int guard = 0; guard < 100 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
      if (m.message == WM_KEYUP && static_cast<int>(m.wParam) == c.vk) break;
      DispatchMessageW(&m);
    }
    g_inKeyHookLoop = false;
  }
  if (release ? c.eatRelease : c.eatPress) return 1;
  return CallNextHookEx(g_keyHook, code, wp, lp);
}

TEST_F(WmTest, AKeyAKeyboardHookTookIsNotLeftHeld) {
  const KeyHookCase cases[] = {
      {"a loop reads the release, the press eaten", 'F', true, true, false},
      {"a loop reads the release, the press passed on", 'G', true, false, false},
      {"no loop, the press and the release eaten", 'H', false, true, true},
      {"no loop, the release eaten", 'J', false, false, true},
  };
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
                  if (m == WM_KEYDOWN || m == WM_KEYUP)
                    g_heldWhenTheWindowSawTheKey.push_back((GetKeyState(static_cast<int>(wp)) & 0x8000) != 0);
                  return false;
                });
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  for (const KeyHookCase& c : cases) {
    SCOPED_TRACE(c.what);
    g_keyHookCase = &c;
    g_heldWhenTheWindowSawTheKey.clear();
    g_keyHook = SetWindowsHookExW(WH_KEYBOARD, KeyHookOfTheCase, nullptr, GetCurrentThreadId());
    InjectKey(c.vk, 0, true);
    if (!c.loopOnPress) {
      Pump();
      EXPECT_TRUE(GetKeyState(c.vk) & 0x8000) << "the press";
    }
    InjectKey(c.vk, 0, false);
    Pump();
    UnhookWindowsHookEx(g_keyHook);
    EXPECT_FALSE(GetKeyState(c.vk) & 0x8000) << "the release";
    // The window sees the key only where no hook took it, as the state
    // has it then.
    std::vector<bool> seen;
    if (!c.eatPress) seen.push_back(!c.loopOnPress);
    EXPECT_EQ(g_heldWhenTheWindowSawTheKey, seen);
  }
  g_keyHookCase = nullptr;
}

TEST_F(WmTest, RefusedKeysAndClicksBeep) {
  HWND owner = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  int before = platform::MessageBeepCount();
  // A character with no use for the window (no Alt: not a menu key).
  SendMessageW(owner, WM_SYSCHAR, 'x', 0);
  EXPECT_EQ(platform::MessageBeepCount(), before + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), 0u);
  SendMessageW(owner, WM_SYSCHAR, VK_ESCAPE, 0);
  EXPECT_EQ(platform::MessageBeepCount(), before + 1);
  // A click on a window disabled by its modal popup.
  EnableWindow(owner, FALSE);
  SendMessageW(owner, WM_SETCURSOR, reinterpret_cast<WPARAM>(owner), MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
  EXPECT_EQ(platform::MessageBeepCount(), before + 2);
  EXPECT_TRUE(MessageBeep(0x10));  // MB_ICONHAND
  EXPECT_EQ(platform::LastMessageBeepType(), 0x10u);
}

}  // namespace
