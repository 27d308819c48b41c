// Keyboard menus (Alt, F10, Alt+key), characters for ANSI and wide
// windows, and activation by click with MA_NOACTIVATE.
#include "platform/kernel/sync.h"
#include "platform/user/menu.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectKey;

namespace {

struct Key {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Key& o) const { return msg == o.msg && wp == o.wp && lp == o.lp; }
  friend std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << std::hex << "{0x" << k.msg << ", 0x" << k.wp << ", 0x" << k.lp << "}" << std::dec;
  }
};

// Keyboard menu mode is a modal loop: this ends it as soon as it goes idle.
Handler EndMenusWhenIdle() {
  return [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_ENTERIDLE) EndMenu();
    return false;
  };
}

std::vector<LPARAM> KeyMenus(HWND w) {
  std::vector<LPARAM> out;
  for (const Rec& r : Log())
    if (r.hwnd == w && r.msg == WM_SYSCOMMAND && (r.wp & 0xFFF0) == SC_KEYMENU) out.push_back(r.lp);
  return out;
}

TEST_F(WmTest, AltReleasedAfterAKeyTheWindowNeverSawOpensNoMenu) {
  // The key between (taken before dispatch, as a program's pre-translation
  // takes a mnemonic) still makes Alt's release an ordinary one.
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, EndMenusWhenIdle());
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  InjectKey(VK_MENU, 0, true);
  InjectKey('F', 0, true);
  InjectKey('F', 0, false);
  InjectKey(VK_MENU, 0, false);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.wParam == 'F' && (m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_TRUE(KeyMenus(w).empty());
}

TEST_F(WmTest, AltReleasedAfterAClickOpensNoMenu) {
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, EndMenusWhenIdle());
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  InjectKey(VK_MENU, 0, true);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 50, 50);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 50, 50);
  InjectKey(VK_MENU, 0, false);
  Pump();
  EXPECT_TRUE(KeyMenus(w).empty());
}

TEST_F(WmTest, AltAloneF10AndAltKeySendKeyMenu) {
  // Alt alone and F10 start keyboard menu mode.
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, EndMenusWhenIdle());
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  InjectKey(VK_MENU, 0, true);
  InjectKey(VK_MENU, 0, false);
  Pump();
  EXPECT_EQ(KeyMenus(w), (std::vector<LPARAM>{0}));
  Log().clear();
  InjectKey(VK_F10, 0, true);
  InjectKey(VK_F10, 0, false);
  Pump();
  EXPECT_EQ(KeyMenus(w), (std::vector<LPARAM>{0}));
  Log().clear();
  InjectKey(VK_MENU, 0, true);
  InjectKey('F', 0, true);
  InjectKey('F', 0, false);
  InjectKey(VK_MENU, 0, false);
  Pump();
  EXPECT_EQ(KeyMenus(w), (std::vector<LPARAM>{'f'}));  // not a second one for the release
  EXPECT_EQ(Count(w, WM_SYSCHAR), 1);
  // Alt showed the keyboard cues.
  EXPECT_EQ(SendMessageW(w, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL, 0);
  // A plain key with Alt held is a system key; Shift+F10 asks for a context menu.
  Log().clear();
  InjectKey(VK_SHIFT, 0, true);
  InjectKey(VK_F10, 0, true);
  InjectKey(VK_F10, 0, false);
  InjectKey(VK_SHIFT, 0, false);
  Pump();
  ASSERT_EQ(Count(w, WM_CONTEXTMENU), 1);
  EXPECT_TRUE(KeyMenus(w).empty());
}

std::vector<Key> KeysOf(HWND w) {
  std::vector<Key> out;
  for (const Rec& r : Log())
    if (r.hwnd == w && (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP || r.msg == WM_SYSKEYDOWN || r.msg == WM_SYSKEYUP ||
                        r.msg == WM_SYSCHAR || (r.msg == WM_SYSCOMMAND && (r.wp & 0xFFF0) == SC_KEYMENU)))
      out.push_back({r.msg, r.wp, r.msg == WM_SYSCOMMAND ? r.lp : static_cast<LPARAM>(static_cast<DWORD>(r.lp))});
  return out;
}

// The keys and lParams of Alt alone and of Alt+letter. Alt's release never
// has the context bit (Alt is no longer down); after Alt+letter it is an
// ordinary WM_KEYUP, the letter's release while Alt is held a WM_SYSKEYUP.
TEST_F(WmTest, AltReleasesCarryThePlatformsMessagesAndBits) {
  HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, EndMenusWhenIdle());
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  struct Row {
    std::vector<std::pair<UINT, bool>> keys;
    std::vector<Key> want;
  } rows[] = {
      {{{VK_MENU, true}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u)},
        {WM_SYSCOMMAND, SC_KEYMENU, 0}}},
      {{{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {WM_SYSKEYDOWN, 'F', 0x20210001},
        {WM_SYSCHAR, 'f', 0x20210001},
        {WM_SYSCOMMAND, SC_KEYMENU, 'f'},
        {WM_SYSKEYUP, 'F', static_cast<LPARAM>(0xE0210001u)},
        {WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u)}}},
      // Another Alt alone afterwards is a menu key again.
      {{{VK_MENU, true}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u)},
        {WM_SYSCOMMAND, SC_KEYMENU, 0}}},
  };
  for (const Row& r : rows) {
    Log().clear();
    for (auto [vk, down] : r.keys) InjectKey(vk, 0, down);
    Pump();
    EXPECT_EQ(KeysOf(w), r.want) << (&r - rows);
  }
}

TEST_F(WmTest, KeyMessagesCarryRepeatScanAndTransitionBits) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  InjectKey('A', 0, true);
  InjectKey('A', 0, true);  // auto-repeat
  InjectKey('A', 0, false);
  Pump();
  std::vector<LPARAM> lps;
  for (const Rec& r : Log())
    if (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP) lps.push_back(r.lp);
  ASSERT_EQ(lps.size(), 3u);
  EXPECT_EQ(static_cast<DWORD>(lps[0]), 0x001E0001u);
  EXPECT_EQ(static_cast<DWORD>(lps[1]), 0x401E0001u);
  EXPECT_EQ(static_cast<DWORD>(lps[2]), 0xC01E0001u);
  EXPECT_EQ(Count(w, WM_CHAR), 2);
  EXPECT_FALSE(GetKeyState('A') & 0x8000);
}

TEST_F(WmTest, GbkCharacterReachesAnsiWindowAsTwoBytesAndWideWindowAsOne) {
  HWND a = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(a);
  SetFocus(a);
  Pump();
  Log().clear();
  platform::display::InjectChar(u'中');
  PumpA();
  std::vector<WPARAM> chars;
  for (const Rec& r : Log())
    if (r.msg == WM_CHAR) chars.push_back(r.wp);
  EXPECT_EQ(chars, (std::vector<WPARAM>{0xD6, 0xD0}));

  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetForegroundWindow(w);
  SetFocus(w);
  Pump();
  Log().clear();
  platform::display::InjectChar(u'中');
  Pump();
  chars.clear();
  for (const Rec& r : Log())
    if (r.msg == WM_CHAR) chars.push_back(r.wp);
  EXPECT_EQ(chars, (std::vector<WPARAM>{0x4E2D}));
  // Sent from an ANSI caller, the two bytes become one wide character.
  Log().clear();
  SendMessageA(w, WM_CHAR, 0xD6, 1);
  SendMessageA(w, WM_CHAR, 0xD0, 1);
  chars.clear();
  for (const Rec& r : Log())
    if (r.msg == WM_CHAR) chars.push_back(r.wp);
  EXPECT_EQ(chars, (std::vector<WPARAM>{0x4E2D}));
}

TEST_F(WmTest, PopupAnsweringNoActivateLeavesTheFrameActive) {
  HWND frame = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
  SetForegroundWindow(frame);
  Pump();
  HWND popup = Make(WS_EX_TOOLWINDOW, u"WmTestW", WS_POPUP, 500, 100, 100, 100, frame,
                    [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                      if (m != WM_MOUSEACTIVATE) return false;
                      *r = MA_NOACTIVATE;
                      return true;
                    });
  ShowWindow(popup, SW_SHOWNA);
  Pump();
  ASSERT_EQ(GetActiveWindow(), frame);
  Log().clear();
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 550, 150);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 550, 150);
  Pump();
  EXPECT_EQ(Count(popup, WM_MOUSEACTIVATE), 1);
  EXPECT_EQ(Count(popup, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(Count(frame, WM_NCACTIVATE), 0);
  EXPECT_EQ(Count(frame, WM_ACTIVATE), 0);
  // A plain click elsewhere does activate.
  HWND other = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 700, 400, 100, 100);
  SetForegroundWindow(frame);
  Pump();
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 750, 450);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 750, 450);
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
}

// A top-level window that answers the hit test with HTTRANSPARENT (a drop
// shadow) lets the point and the click through to the window beneath it.
TEST_F(WmTest, ASeeThroughPopupPassesClicksToTheWindowBeneath) {
  HWND below = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 300, 300, 200, 200);
  HWND shadow = Make(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"WmTestW", WS_POPUP, 350, 350, 50, 50, nullptr,
                     [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                       if (m != WM_NCHITTEST) return false;
                       *r = HTTRANSPARENT;
                       return true;
                     });
  ShowWindow(shadow, SW_SHOWNA);
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{370, 370}), below);
  Log().clear();
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 370, 370);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 370, 370);
  Pump();
  EXPECT_EQ(Count(below, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(shadow, WM_LBUTTONDOWN), 0);
}

// A window held by a modal dialog (disabled) takes no click for itself or
// for its children: its children are not searched, the click is dropped
// after an error hit to the cursor, and the dialog stays active.
TEST_F(WmTest, ADisabledWindowAndItsChildrenTakeNoClick) {
  HWND frame = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame);
  HWND dialog = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 500, 100, 100, 100, frame);
  EnableWindow(frame, FALSE);
  SetForegroundWindow(dialog);
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), frame);
  struct Case {
    const char* where;
    int x, y;
  } cases[] = {{"on the child", 50, 50}, {"on the window's own client area", 300, 200}};
  for (const Case& c : cases) {
    Log().clear();
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, c.x, c.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, c.x, c.y);
    Pump();
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN) + Count(child, WM_LBUTTONUP), 0) << c.where;
    EXPECT_EQ(Count(frame, WM_LBUTTONDOWN) + Count(frame, WM_LBUTTONUP), 0) << c.where;
    bool errorHit = false;
    for (const Rec& r : Log())
      errorHit |= r.hwnd == frame && r.msg == WM_SETCURSOR && static_cast<short>(LOWORD(r.lp)) == HTERROR &&
                  HIWORD(r.lp) == WM_LBUTTONDOWN;
    EXPECT_TRUE(errorHit) << c.where;
    EXPECT_EQ(GetActiveWindow(), dialog) << c.where;
  }
  // Enabled again, the child takes the click.
  EnableWindow(frame, TRUE);
  Log().clear();
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 50, 50);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 50, 50);
  Pump();
  EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 1);
}

// A child that lets the mouse through (a tab control outside its tabs laid
// over a page) hands a queued move to the sibling beneath. A modal loop that
// looks at the move and then removes it by the window the look named must
// get it, or it sees the same move for ever and never reaches the keys
// behind it.
TEST_F(WmTest, AMessagePassedOnBySeeThroughChildIsRemovedByTheWindowItReaches) {
  HWND frame = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 500, 100, 300, 200);
  HWND page = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, frame);
  HWND seeThrough = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame,
                         [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                           if (m != WM_NCHITTEST) return false;
                           *r = HTTRANSPARENT;
                           return true;
                         });
  SetWindowPos(seeThrough, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  for (UINT kind : {WM_MOUSEMOVE, WM_LBUTTONDOWN}) {
    SCOPED_TRACE(kind);
    if (kind == WM_MOUSEMOVE)
      platform::display::InjectMouseMove(560, 160);
    else
      platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 560, 160);
    MSG look{};
    ASSERT_TRUE(PeekMessageW(&look, nullptr, kind, kind, PM_NOREMOVE));
    EXPECT_EQ(look.hwnd, page);
    MSG taken{};
    EXPECT_TRUE(PeekMessageW(&taken, look.hwnd, kind, kind, PM_REMOVE));
    EXPECT_EQ(taken.hwnd, page);
    // Filtered by the window it passed, it is not that window's.
    EXPECT_FALSE(PeekMessageW(&taken, seeThrough, kind, kind, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageW(&taken, nullptr, kind, kind, PM_NOREMOVE));
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 560, 160);
    Pump();
  }
}

TEST_F(WmTest, DoubleClicksNeedTheClassStyle) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  for (int i = 0; i < 2; ++i) {
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 10, 10);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 10, 10);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 210, 10);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 210, 10);
    Pump();
  }
  // Alternating windows break the pair; click each twice in a row.
  Log().clear();
  for (int i = 0; i < 2; ++i) {
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 10, 10);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 10, 10);
  }
  for (int i = 0; i < 2; ++i) {
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 210, 10);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 210, 10);
  }
  Pump();
  EXPECT_EQ(Count(w, WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(Count(a, WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(Count(a, WM_LBUTTONDOWN), 2);
}

// A button released where no window takes it (empty screen, or the window
// it was pressed on gone) is still released for the program: the key state
// follows, in order behind the input queued before it, or the program
// believes the button held until its next click there.
TEST_F(WmTest, AButtonReleasedOverNoWindowIsReleasedForTheProgram) {
  using platform::display::MouseButton;
  enum class Release { BesideTheWindow, AfterTheWindowWent, BeforeThePressWasRead };
  struct Case {
    const char* what;
    MouseButton button;
    int vk;
    UINT down;
    Release release;
  } cases[] = {
      {"left, beside the window", MouseButton::Left, VK_LBUTTON, WM_LBUTTONDOWN, Release::BesideTheWindow},
      {"left, the window gone", MouseButton::Left, VK_LBUTTON, WM_LBUTTONDOWN, Release::AfterTheWindowWent},
      {"left, before the press was read", MouseButton::Left, VK_LBUTTON, WM_LBUTTONDOWN,
       Release::BeforeThePressWasRead},
      {"right, beside the window", MouseButton::Right, VK_RBUTTON, WM_RBUTTONDOWN, Release::BesideTheWindow},
      {"right, the window gone", MouseButton::Right, VK_RBUTTON, WM_RBUTTONDOWN, Release::AfterTheWindowWent},
      {"middle, before the press was read", MouseButton::Middle, VK_MBUTTON, WM_MBUTTONDOWN,
       Release::BeforeThePressWasRead},
  };
  const POINT kOnWindow{50, 50}, kOnNothing{600, 500};
  for (const Case& c : cases) {
    std::vector<bool> heldAtPress;
    HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                  [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
                    if (m == c.down) heldAtPress.push_back((GetKeyState(c.vk) & 0x8000) != 0);
                    return false;
                  });
    Pump();
    ASSERT_EQ(WindowFromPoint(kOnNothing), nullptr) << c.what;
    platform::display::InjectMouseButton(c.button, true, kOnWindow.x, kOnWindow.y);
    if (c.release != Release::BeforeThePressWasRead) Pump();
    POINT up = kOnNothing;
    if (c.release == Release::AfterTheWindowWent) {
      DestroyWindow(w);
      up = kOnWindow;
    }
    platform::display::InjectMouseButton(c.button, false, up.x, up.y);
    Pump();
    EXPECT_EQ(heldAtPress, std::vector<bool>{true}) << c.what;
    EXPECT_FALSE(GetKeyState(c.vk) & 0x8000) << c.what;
    if (IsWindow(w)) DestroyWindow(w);
  }
}

// A button changed while no thread takes mouse input (the one that last
// took it has ended, as none had yet when the program started): there is no
// queue for the change to wait in, and the key state the program reads
// follows it at once, or the button stays held (or unheld) as the program
// reads it until its next click on a window.
TEST_F(WmTest, AButtonChangedWhileNoThreadTakesMouseInputStillChangesItsState) {
  using platform::display::MouseButton;
  struct Case {
    const char* what;
    MouseButton button;
    int vk;
    UINT down, up;
    bool pressedOnTheThreadsWindow;  // else the thread took a whole click and the press is over nothing
  } const cases[] = {
      {"left, pressed on the ended thread's window", MouseButton::Left, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP,
       true},
      {"right, pressed on the ended thread's window", MouseButton::Right, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP,
       true},
      {"left, pressed over nothing", MouseButton::Left, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, false},
  };
  // A thread of its own makes a window, reads mouse input on it until the
  // message it waits for, and ends (its window goes with it).
  struct Reader {
    UINT until = 0;
    HANDLE ready = nullptr;
    HWND window = nullptr;
  };
  const POINT kOnWindow{50, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader reader;
    reader.until = c.pressedOnTheThreadsWindow ? c.down : c.up;
    reader.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(reader.ready, nullptr);
    DWORD tid = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
          auto* r = static_cast<Reader*>(p);
          r->window = CreateWindowExW(0, u"WmTestW", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
          SetEvent(r->ready);
          MSG m;
          while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            DispatchMessageW(&m);
            if (m.message == r->until) break;
          }
          return 0;
        },
        &reader, 0, &tid);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(reader.ready, INFINITE);
    CloseHandle(reader.ready);
    const bool onIt = WindowFromPoint(kOnWindow) == reader.window;
    if (onIt) {
      platform::display::InjectMouseButton(c.button, true, kOnWindow.x, kOnWindow.y);
      if (!c.pressedOnTheThreadsWindow) platform::display::InjectMouseButton(c.button, false, kOnWindow.x, kOnWindow.y);
    } else {
      PostThreadMessageW(tid, WM_QUIT, 0, 0);
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    ASSERT_TRUE(onIt) << "the thread's window is not the one under the mouse";
    ASSERT_EQ(WindowFromPoint(kOnWindow), nullptr);
    // The thread read the press, or the whole click, before it ended.
    EXPECT_EQ((GetKeyState(c.vk) & 0x8000) != 0, c.pressedOnTheThreadsWindow);
    if (!c.pressedOnTheThreadsWindow) {
      platform::display::InjectMouseButton(c.button, true, kOnWindow.x, kOnWindow.y);
      EXPECT_TRUE(GetKeyState(c.vk) & 0x8000);
    }
    platform::display::InjectMouseButton(c.button, false, kOnWindow.x, kOnWindow.y);
    Pump();
    EXPECT_FALSE(GetKeyState(c.vk) & 0x8000);
    ExpectNothingHeld();
  }
}

}  // namespace
