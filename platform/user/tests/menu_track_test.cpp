// The menu loop: popup menus chosen by keyboard and mouse, a click outside,
// mnemonics and submenus, the show delay on the fake clock, the menu bar
// from Alt and from a click, the system menu at a point, WM_MENUCHAR, the
// MSGF_MENU filter hook, placement, and a screenshot. Each session is driven
// by a script whose steps run when the loop goes idle (WM_ENTERIDLE).
#include <deque>
#include <functional>

#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/user/menu.h"
#include "platform/user/tests/data/menu_test.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectChar;
using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

namespace {

// The script shared by the tests and the idle handler. Tracking calls do not return until the menu
// closes, so a test fills the queue first and the steps run from inside the call. Being a local
// static, it can be reached from handlers and captureless lambdas.
std::deque<std::function<void()>>& Steps() {
  static std::deque<std::function<void()>> s;
  return s;
}
// Counts the idle turns that found no step left. A test that expects the menu to end by itself can
// check that this is still 0.
int& Spare() {
  static int n = 0;
  return n;
}

// Runs the next step; a session whose script ran out ends. Every step
// gives the loop something to read, or it would wait for input for ever.
void Idle() {
  if (!Steps().empty()) {
    // The step is taken off the queue before it runs. It may send messages that lead to another
    // idle turn, and that turn must find the next step, not this one again.
    auto f = Steps().front();
    Steps().pop_front();
    f();
  } else {
    ++Spare();
    EndMenu();
  }
}

// Wakes the loop with a message that does nothing. Steps that only move the fake clock or cancel a
// mode need it, because they leave no input behind for the loop to read.
void Nudge() { PostMessageW(GetForegroundWindow(), WM_NULL, 0, 0); }

// Builds the owner's window handler. WM_ENTERIDLE runs the script first, then the message still
// goes to the extra handler if there is one. Returning false reports the message as not handled.
Handler Scripted(Handler extra = nullptr) {
  return [extra](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (m == WM_ENTERIDLE) Idle();
    return extra ? extra(h, m, w, l, r) : false;
  };
}

// Sends the press and the release, so no key stays down for the next step.
void Key(UINT vk) {
  InjectKey(vk, 0, true);
  InjectKey(vk, 0, false);
}

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Takes screen coordinates, as GetMenuItemRect gives them for popup items. The move comes first so
// that the pointer is already at the point when the button goes down.
void Click(POINT p) {
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(MouseButton::Left, true, p.x, p.y);
  InjectMouseButton(MouseButton::Left, false, p.x, p.y);
}

// "#32768" is the window class of popup menus. Each search continues after the last window found,
// and hidden ones are passed over, so the size of the result is the number of menu levels on
// screen.
std::vector<HWND> MenuWindows() {
  std::vector<HWND> v;
  HWND h = nullptr;
  while ((h = FindWindowExW(nullptr, h, u"#32768", nullptr)))
    if (IsWindowVisible(h)) v.push_back(h);
  return v;
}

// WM_ENTERIDLE is left out: it arrives once or more per step and would break up the order the
// tests compare.
const std::vector<UINT> kMenuMessages = {WM_ENTERMENULOOP, WM_SETCURSOR,   WM_INITMENU,       WM_INITMENUPOPUP,
                                         WM_MENUSELECT,    WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND,
                                         WM_SYSCOMMAND,    WM_MENUCHAR};

// Repeats folded, up to the end of the loop.
std::vector<UINT> Collapsed(const std::vector<UINT>& v) {
  std::vector<UINT> out;
  for (UINT m : v) {
    if (out.empty() || out.back() != m) out.push_back(m);
    if (m == WM_EXITMENULOOP) break;
  }
  return out;
}

// Each pair is the low and high word of wParam. The low word is a command id, or a position when
// the item opens a popup; the high word holds the flags. The pair 0 and 0xFFFF reports that the
// menu was closed.
std::vector<std::pair<UINT, UINT>> Selections(HWND h) {
  std::vector<std::pair<UINT, UINT>> out;
  for (const Rec& r : Log())
    if (r.hwnd == h && r.msg == WM_MENUSELECT) out.emplace_back(LOWORD(r.wp), HIWORD(r.wp));
  return out;
}

class MenuTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // The queue and the counter are static and outlive a test, so leftovers of an earlier one are
    // dropped here.
    Steps().clear();
    Spare() = 0;
  }
  void TearDown() override {
    // Left-over steps may hold references to locals of the test body, which has ended by now. They
    // are cleared before the base class takes down its windows, so that no late idle turn can run
    // them.
    Steps().clear();
    WmTest::TearDown();
  }
  HWND Owner(Handler extra = nullptr) {
    HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700, 500, nullptr, Scripted(extra),
                  u"菜单测试");
    // Injected keys go to the foreground window's focus, so the owner needs both before a session.
    // Pumping and then clearing the log removes the messages of creation and activation, and a
    // test sees only its own session.
    SetForegroundWindow(w);
    SetFocus(w);
    Pump();
    Log().clear();
    return w;
  }
  // A popup: 打开(1), 保存(2), separator, 打印(3, grayed), 更多 -> {甲(10), 乙(11)}, 退出(4)
  HMENU Popup() {
    // Tests use positions as well as ids: 0 is id 1, 1 is id 2, 2 the separator, 3 the grayed
    // item, 4 the submenu and 5 is id 4.
    HMENU m = CreatePopupMenu();
    HMENU more = CreatePopupMenu();
    AppendMenuW(more, MF_STRING, 10, u"甲(&A)");
    AppendMenuW(more, MF_STRING, 11, u"乙(&B)");
    AppendMenuW(m, MF_STRING, 1, u"打开(&O)");
    AppendMenuW(m, MF_STRING, 2, u"保存(&S)\tCtrl+S");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING | MF_GRAYED, 3, u"打印(&P)");
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"更多(&M)");
    AppendMenuW(m, MF_STRING, 4, u"退出(&X)");
    // Only the outer menu is recorded. It owns the submenu, and destroying both separately would
    // destroy the submenu twice.
    menus_.push_back(m);
    return m;
  }
  void TearDownMenus() {
    for (HMENU m : menus_) DestroyMenu(m);
  }
  // Tracking a popup does not hand it to the window, so the fixture has to destroy it. The
  // destructor runs after TearDown, when the base class has finished with the windows.
  ~MenuTest() override { TearDownMenus(); }
  std::vector<HMENU> menus_;
};

TEST_F(MenuTest, PopupReturnsTheCommandChosenByKeyboardInThePlatformsOrder) {
  HWND w = Owner();
  HMENU m = Popup();
  Steps() = {[] { Key(VK_DOWN); }, [] { Key(VK_DOWN); }, [] { Key(VK_RETURN); }};
  // The popup opens with nothing selected. The first Down selects id 1, the second id 2, and Enter
  // returns it.
  int cmd = TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr);
  EXPECT_EQ(cmd, 2);
  EXPECT_TRUE(MenuWindows().empty());
  // The three WM_MENUSELECT messages checked below come one after the other, so they fold into a
  // single entry here.
  EXPECT_EQ(Collapsed(MessagesOf(w, kMenuMessages)),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_SETCURSOR, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                               WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));
  auto sel = Selections(w);
  ASSERT_EQ(sel.size(), 3u);
  EXPECT_EQ(sel[0], (std::pair<UINT, UINT>{1, MF_HILITE}));
  EXPECT_EQ(sel[1], (std::pair<UINT, UINT>{2, MF_HILITE}));
  // The last message carries no item: it tells the owner that the menu has closed.
  EXPECT_EQ(sel[2], (std::pair<UINT, UINT>{0, 0xFFFF}));
  EXPECT_GT(Count(w, WM_ENTERIDLE), 0);
  for (const Rec& r : Log())
    if (r.msg == WM_ENTERIDLE) {
      EXPECT_EQ(r.wp, static_cast<WPARAM>(MSGF_MENU));
    }
  // With TPM_RETURNCMD nothing is posted.
  Pump();
  EXPECT_EQ(Count(w, WM_COMMAND), 0);
}

TEST_F(MenuTest, ClickOnAnItemPostsTheCommandAndAClickOutsideEndsUnheard) {
  HWND w = Owner();
  HMENU m = Popup();
  // Position 1 is the item with id 2. The rectangle is asked for inside the step because the popup
  // has no place on screen until the loop is running.
  Steps() = {[m] {
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(nullptr, m, 1, &r));
    Click(Center(r));
  }};
  EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 100, 100, 0, w, nullptr));
  // Without TPM_RETURNCMD the call only reports success and the command is posted, so it appears
  // in the log after pumping.
  Pump();
  ASSERT_EQ(Count(w, WM_COMMAND), 1);
  for (const Rec& r : Log())
    if (r.msg == WM_COMMAND) {
      EXPECT_EQ(r.wp, MAKEWPARAM(2, 0));
    }
  // A click on a disabled item keeps the menu open; the one outside ends it.
  Log().clear();
  Steps() = {[m] {
               RECT r;
               ASSERT_TRUE(GetMenuItemRect(nullptr, m, 3, &r));
               Click(Center(r));
             },
             [] {
               EXPECT_EQ(MenuWindows().size(), 1u);
               // The point lies outside the popup but inside the owner, which covers 40 to 740
               // across and 40 to 540 down. If the loop let the click through, the owner would log
               // a WM_LBUTTONDOWN.
               Click(POINT{600, 450});
             }};
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 0);
  // An empty queue shows that the second step ran, so the click on the disabled item did not end
  // the session early.
  EXPECT_TRUE(Steps().empty());
  Pump();
  EXPECT_EQ(Count(w, WM_LBUTTONDOWN), 0) << "the click that ended the menu is used up";
  EXPECT_EQ(Count(w, WM_COMMAND), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuTest, MnemonicsAndArrowsWalkIntoAndOutOfSubmenus) {
  HWND w = Owner();
  HMENU m = Popup();
  // 'm' opens the submenu with its first item; Left closes it; Right opens
  // it again; Down and Enter choose in it.
  Steps() = {[] { InjectChar(u'm'); },
             [] { EXPECT_EQ(MenuWindows().size(), 2u); Key(VK_LEFT); },
             [] { EXPECT_EQ(MenuWindows().size(), 1u); Key(VK_RIGHT); },
             [] { EXPECT_EQ(MenuWindows().size(), 2u); Key(VK_DOWN); },
             [] { Key(VK_RETURN); }};
  // A submenu opened from the keyboard starts on its first item, id 10, and one Down moves to id
  // 11.
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 11);
  // A mnemonic chooses its item at once, in either case.
  Steps() = {[] { InjectChar(u'X'); }};
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 4);
  // Escape closes one level at a time; Enter on a grayed item closes without a command.
  Steps() = {[] { InjectChar(u'm'); }, [] { Key(VK_ESCAPE); },
             [] { EXPECT_EQ(MenuWindows().size(), 1u); Key(VK_ESCAPE); }};
  // Zero stands for "no command". The first Escape left one window open, the second ended the
  // loop.
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 0);
  Steps() = {[] { InjectChar(u'p'); }, [] { Key(VK_RETURN); }};
  // The mnemonic of a grayed item selects it but does not choose it, so the session goes on to the
  // Enter.
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 0);
  // Items with the same mnemonic are stepped through, not chosen.
  HMENU twins = CreatePopupMenu();
  menus_.push_back(twins);
  AppendMenuW(twins, MF_STRING, 7, u"&Alpha");
  AppendMenuW(twins, MF_STRING, 8, u"&Apple");
  Steps() = {[] { InjectChar(u'a'); }, [] { InjectChar(u'a'); }, [] { Key(VK_RETURN); }};
  // The first 'a' selects Alpha, the second moves on to Apple, and Enter returns its id 8. A
  // unique mnemonic would have ended the session at the first letter.
  EXPECT_EQ(TrackPopupMenuEx(twins, TPM_RETURNCMD, 100, 100, w, nullptr), 8);
}

TEST_F(MenuTest, UnmatchedCharactersAskTheOwner) {
  // Made before the owner because the handler captures m and compares it with the menu the message
  // names.
  HMENU m = Popup();
  UINT asked = 0;
  HWND w = Owner([&](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (msg != WM_MENUCHAR) return false;
    asked = LOWORD(wp);
    EXPECT_EQ(HIWORD(wp), static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(reinterpret_cast<HMENU>(lp), m);
    *r = MAKELRESULT(5, MNC_EXECUTE);
    return true;
  });
  Steps() = {[] { InjectChar(u'7'); }};
  // The reply names position 5, not an id: that is the last item, whose id is 4. MNC_EXECUTE
  // chooses it at once, so no Enter is needed.
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 4);
  EXPECT_EQ(asked, static_cast<UINT>(u'7'));
}

TEST_F(MenuTest, HoverOpensASubmenuAfterTheShowDelay) {
  SYSTEMTIME st{2024, 5, 0, 20, 10, 0, 0, 0};
  // Switched on before the menu opens, so that the start of the hover and the later check are both
  // measured on the fake clock.
  platform::FakeClock::Enable(st);
  HWND w = Owner();
  HMENU m = Popup();
  Steps() = {[m] {
               RECT r;
               ASSERT_TRUE(GetMenuItemRect(nullptr, m, 4, &r));
               POINT p = Center(r);
               InjectMouseMove(p.x, p.y);
             },
             [] {
               EXPECT_EQ(MenuWindows().size(), 1u) << "not before the delay";
               // 399 and then 1 bracket the limit: the submenu must still be closed at 399 ms and
               // open at 400 ms. Moving the clock is not input, hence the nudge after it.
               platform::FakeClock::Advance(399);
               Nudge();
             },
             [] {
               EXPECT_EQ(MenuWindows().size(), 1u);
               platform::FakeClock::Advance(1);
               Nudge();
             },
             [] {
               EXPECT_EQ(MenuWindows().size(), 2u);
               // One Escape for the submenu and one for the popup.
               Key(VK_ESCAPE);
               Key(VK_ESCAPE);
             }};
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 0);
  EXPECT_TRUE(Steps().empty());
  platform::FakeClock::Disable();
}

TEST_F(MenuTest, MessageFilterHookSeesTheLoopAndCanEatKeys) {
  // The hook is a plain function pointer, so its lambda cannot capture and these have to be
  // static. They are reset below because they would keep their values if the test ran again in the
  // same process.
  static std::vector<std::pair<int, UINT>> seen;
  static bool ate;
  seen.clear();
  ate = false;
  HHOOK hook = SetWindowsHookExW(
      WH_MSGFILTER,
      [](int code, WPARAM, LPARAM lp) -> LRESULT {
        auto* msg = reinterpret_cast<MSG*>(lp);
        seen.emplace_back(code, msg->message);
        // The first Down never reaches the menu.
        if (code == MSGF_MENU && msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN && !ate) {
          ate = true;
          // A non-zero result tells the loop to drop the message. The flag ate limits this to one
          // key, so the second Down works normally.
          return TRUE;
        }
        return FALSE;
      },
      nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  HWND w = Owner();
  HMENU m = Popup();
  Steps() = {[] { Key(VK_DOWN); }, [] { Key(VK_DOWN); }, [] { Key(VK_RETURN); }};
  // The first Down is eaten, the second selects the first item, and Enter returns its id 1 rather
  // than 2.
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 1);
  UnhookWindowsHookEx(hook);
  int downs = 0;
  for (auto [code, msg] : seen) {
    EXPECT_EQ(code, MSGF_MENU);
    if (msg == WM_KEYDOWN) ++downs;
  }
  // The hook is called before the loop acts on a message, so the eaten Down counts too: two Downs
  // and the Enter.
  EXPECT_EQ(downs, 3);
}

TEST_F(MenuTest, PlacementFollowsAlignmentWorkAreaAndExclusion) {
  HWND w = Owner();
  HMENU m = Popup();
  RECT got{};
  // A step that measures the single open popup and closes it. It is copied into the script but
  // refers to got, so each tracking call leaves its rectangle there for the checks that follow.
  auto grab = [&] {
    auto v = MenuWindows();
    ASSERT_EQ(v.size(), 1u);
    GetWindowRect(v[0], &got);
    EndMenu();
  };
  Steps() = {grab};
  TrackPopupMenuEx(m, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 500, 400, w, nullptr);
  EXPECT_EQ(got.right, 500);
  EXPECT_EQ(got.bottom, 400);
  // Kept from the first placement and used for the centred one below; the menu itself does not
  // change, so neither does its size.
  int width = got.right - got.left, height = got.bottom - got.top;
  EXPECT_GT(width, 60);
  // Past the work area's right edge it opens to the left of the point.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Steps() = {grab};
  TrackPopupMenuEx(m, 0, work.right - 10, 100, w, nullptr);
  // Only 10 pixels are left to the right of the point and the popup is more than 60 wide, so its
  // right edge moves to the point instead.
  EXPECT_EQ(got.right, work.right - 10);
  Steps() = {grab};
  TrackPopupMenuEx(m, TPM_CENTERALIGN | TPM_VCENTERALIGN, 400, 300, w, nullptr);
  EXPECT_EQ(got.left, 400 - width / 2);
  EXPECT_EQ(got.top, 300 - height / 2);
  // The exclusion rectangle pushes it below (vertical) or beside (horizontal).
  TPMPARAMS tp{20, RECT{200, 200, 300, 260}};
  Steps() = {grab};
  TrackPopupMenuEx(m, TPM_VERTICAL, 210, 210, w, &tp);
  EXPECT_EQ(got.top, 260);
  Steps() = {grab};
  TrackPopupMenuEx(m, TPM_HORIZONTAL, 210, 210, w, &tp);
  EXPECT_EQ(got.left, 300);
  // Nested tracking needs TPM_RECURSE.
  BOOL nested = TRUE;
  Steps() = {[&] {
    nested = TrackPopupMenuEx(m, 0, 10, 10, w, nullptr);
    EndMenu();
  }};
  TrackPopupMenuEx(m, 0, 100, 100, w, nullptr);
  EXPECT_FALSE(nested);
  EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(0x4321), 0, 0, 0, w, nullptr));
}

class MenuBarTest : public MenuTest {
 protected:
  HWND Frame() {
    HWND w = Owner();
    bar_ = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
    // The window owns the bar after this call and destroys it with itself, so the bar is not added
    // to menus_. The log is cleared once more to drop what attaching the bar caused.
    SetMenu(w, bar_);
    Pump();
    Log().clear();
    return w;
  }
  HMENU bar_ = nullptr;
};

TEST_F(MenuBarTest, AltStartsKeyboardTrackingOnTheBarAndEscapeEndsIt) {
  HWND w = Frame();
  Steps() = {[&] {
    EXPECT_TRUE(GetMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE);
    EXPECT_TRUE(MenuWindows().empty());
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    GetGUIThreadInfo(GetCurrentThreadId(), &gi);
    EXPECT_TRUE(gi.flags & GUI_INMENUMODE);
    Key(VK_ESCAPE);
  }};
  // Pressing and releasing Alt alone only queues input. The menu loop starts, and the step runs,
  // inside the Pump that follows.
  Key(VK_MENU);
  Pump();
  EXPECT_TRUE(Steps().empty());
  // No WM_INITMENUPOPUP appears because Alt only highlights the first bar item and opens nothing.
  // WM_SYSCOMMAND leads, since the key is turned into that command first.
  EXPECT_EQ(Collapsed(MessagesOf(w, kMenuMessages)),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_SETCURSOR, WM_INITMENU, WM_MENUSELECT,
                               WM_EXITMENULOOP}));
  for (const Rec& r : Log()) {
    if (r.msg == WM_ENTERMENULOOP) {
      EXPECT_EQ(r.wp, 0u);
    }
    if (r.msg == WM_INITMENU) {
      EXPECT_EQ(reinterpret_cast<HMENU>(r.wp), bar_);
    }
  }
  auto sel = Selections(w);
  ASSERT_EQ(sel.size(), 2u);
  // The item opens a popup, so the low word is its position 0 and not a command id.
  EXPECT_EQ(sel[0], (std::pair<UINT, UINT>{0, MF_POPUP | MF_HILITE}));
  EXPECT_EQ(sel[1], (std::pair<UINT, UINT>{0, 0xFFFF}));
  EXPECT_FALSE(GetMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, AltLetterOpensItsMenuAndArrowsCrossTheBar) {
  HWND w = Frame();
  // Opening a popup from the keyboard selects its first item, so each Down here lands on the
  // second one.
  Steps() = {[] { EXPECT_EQ(MenuWindows().size(), 1u); Key(VK_DOWN); },  // 打开
             [] { Key(VK_RIGHT); },                                         // no submenu: on to 编辑
             [] { Key(VK_DOWN); },                                          // 粘贴
             [] { Key(VK_RETURN); }};
  // The menu loop runs inside this call, so the whole script has been used by the time it returns.
  // The chosen command is posted and needs the Pump further down.
  SendMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  EXPECT_TRUE(Steps().empty());
  std::vector<std::pair<WPARAM, LPARAM>> popups;
  for (const Rec& r : Log())
    if (r.hwnd == w && r.msg == WM_INITMENUPOPUP) popups.emplace_back(r.wp, r.lp);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(popups[0].first), GetSubMenu(bar_, 0));
  // The low word is the popup's position in the bar; the high word is non-zero only for the system
  // menu.
  EXPECT_EQ(popups[0].second, MAKELPARAM(0, 0));
  EXPECT_EQ(reinterpret_cast<HMENU>(popups[1].first), GetSubMenu(bar_, 1));
  EXPECT_EQ(popups[1].second, MAKELPARAM(1, 0));
  Pump();
  ASSERT_EQ(Count(w, WM_COMMAND), 1);
  for (const Rec& r : Log())
    if (r.msg == WM_COMMAND) {
      EXPECT_EQ(LOWORD(r.wp), static_cast<UINT>(ID_EDIT_PASTE));
    }
  // Left from the first bar item reaches the system menu.
  Log().clear();
  // Left from the first item wraps to the system menu. One Escape closes its popup and the other
  // leaves the bar.
  Steps() = {[] { Key(VK_LEFT); }, [] { Key(VK_ESCAPE); Key(VK_ESCAPE); }};
  SendMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  bool sysOpened = false;
  for (const Rec& r : Log())
    if (r.msg == WM_INITMENUPOPUP && HIWORD(r.lp)) sysOpened = reinterpret_cast<HMENU>(r.wp) == GetSystemMenu(w, FALSE);
  EXPECT_TRUE(sysOpened);
}

TEST_F(MenuBarTest, ClickOnTheBarOpensAndSlidingSwitchesPopups) {
  HWND w = Frame();
  RECT file, edit;
  // Bar rectangles are taken before the loop starts; the steps reuse them, since the bar does not
  // move while it is tracked.
  ASSERT_TRUE(GetMenuItemRect(w, bar_, 0, &file));
  ASSERT_TRUE(GetMenuItemRect(w, bar_, 1, &edit));
  HMENU editMenu = GetSubMenu(bar_, 1);
  Steps() = {[&] {
               EXPECT_EQ(MenuWindows().size(), 1u);
               POINT p = Center(edit);
               InjectMouseMove(p.x, p.y);
             },
             [&] {
               auto v = MenuWindows();
               // Still one window: moving to the next bar item closed the first popup when it
               // opened the second. MN_GETHMENU then asks that window which menu it shows.
               ASSERT_EQ(v.size(), 1u);
               EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(v[0], MN_GETHMENU, 0, 0)), editMenu);
               RECT r;
               ASSERT_TRUE(GetMenuItemRect(nullptr, editMenu, 0, &r));
               EXPECT_EQ(r.top, edit.bottom + 3);
               Click(Center(r));
             }};
  POINT at = Center(file);
  SendMessageW(w, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(Steps().empty());
  Pump();
  ASSERT_EQ(Count(w, WM_COMMAND), 1);
  for (const Rec& r : Log())
    if (r.msg == WM_COMMAND) {
      EXPECT_EQ(LOWORD(r.wp), static_cast<UINT>(ID_EDIT_COPY));
    }
}

TEST_F(MenuBarTest, SystemMenuAtAPointIsEnabledByTheWindowStateAndSendsSystemCommands) {
  HWND w = Frame();
  // Stays valid for both sessions, because the window keeps using this same menu. The states are
  // read inside the steps, after the loop has set them to fit the window.
  HMENU sys = GetSystemMenu(w, FALSE);
  Steps() = {[&] {
    EXPECT_TRUE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    InjectChar(u'x');
  }};
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(200, 200));
  bool sysFlag = false;
  for (const Rec& r : Log())
    if (r.msg == WM_INITMENUPOPUP) sysFlag = HIWORD(r.lp) != 0;
  EXPECT_TRUE(sysFlag);
  // The choice is posted as WM_SYSCOMMAND, so the window is maximised only after pumping.
  Pump();
  EXPECT_TRUE(IsZoomed(w)) << "最大化 went as WM_SYSCOMMAND";
  EXPECT_EQ(Count(w, WM_COMMAND), 0);
  // Maximised: restore on, maximise and move off.
  Steps() = {[&] {
    EXPECT_FALSE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    Key(VK_ESCAPE);
  }};
  // A space in place of a letter opens the system menu from the keyboard.
  SendMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  EXPECT_TRUE(Steps().empty());
}

TEST_F(MenuBarTest, ScreenshotOfABarWithAnOpenPopupAndSubmenu) {
  HWND w = Frame();
  // Clears the hidden-accelerator state so that the mnemonic underlines are drawn in the picture.
  SendMessageW(w, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
  Steps() = {[] { InjectChar(u'r'); },
             [] {
               EXPECT_EQ(MenuWindows().size(), 2u);
               // The screen is marked dirty and composed by hand because the step runs in the
               // middle of the menu loop, and the saved picture must show both popups. The three
               // Escapes then close the submenu, the popup and the bar.
               platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
               platform::display::ComposeScreen();
               EXPECT_TRUE(platform::SaveScreenForInspection("menu.png"));
               Key(VK_ESCAPE);
               Key(VK_ESCAPE);
               Key(VK_ESCAPE);
             }};
  SendMessageW(w, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  EXPECT_TRUE(Steps().empty());
}

}  // namespace

namespace {

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  HWND w = Owner([&](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      mis->itemWidth = 120;
      mis->itemHeight = 30;
      // Stored by value, after the size is filled in, because the structure behind lp need not
      // outlive the message.
      measured.push_back(*mis);
      *r = TRUE;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      *r = TRUE;
      return true;
    }
    return false;
  });
  HMENU m = CreatePopupMenu();
  menus_.push_back(m);
  // For an owner-drawn item the text argument is plain data for the owner. 0xABC is never read as
  // a string and comes back as itemData.
  AppendMenuW(m, MF_OWNERDRAW, 31, reinterpret_cast<LPCWSTR>(0xABC));
  AppendMenuW(m, MF_STRING, 32, u"普通");
  Steps() = {[] { Key(VK_DOWN); }, [] { Key(VK_RETURN); }};
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 31);
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
  EXPECT_EQ(measured[0].itemID, 31u);
  EXPECT_EQ(measured[0].itemData, 0xABCu);
  // At least two drawings are due: one when the popup opens with nothing selected, one when Down
  // selects the item.
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_MENU));
  // For menus hwndItem holds the menu handle in a window handle's type.
  EXPECT_EQ(drawn[0].hwndItem, reinterpret_cast<HWND>(m));
  EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 30);
  EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
  EXPECT_TRUE(drawn.back().itemState & ODS_SELECTED);
}

TEST_F(MenuTest, NotifyByPositionAndCancelMode) {
  HWND w = Owner();
  HMENU m = Popup();
  MENUINFO mi{};
  mi.cbSize = 28;
  mi.fMask = MIM_STYLE;
  mi.dwStyle = MNS_NOTIFYBYPOS;
  SetMenuInfo(m, &mi);
  Steps() = {[] { InjectChar(u's'); }};
  EXPECT_TRUE(TrackPopupMenu(m, 0, 100, 100, 0, w, nullptr));
  Pump();
  EXPECT_EQ(Count(w, WM_COMMAND), 0);
  std::vector<std::pair<WPARAM, LPARAM>> got;
  for (const Rec& r : Log())
    if (r.msg == WM_MENUCOMMAND) got.emplace_back(r.wp, r.lp);
  // The message gives the position and the menu instead of the id: 's' chooses the item with id 2,
  // reported as position 1.
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{1, reinterpret_cast<LPARAM>(m)}}));
  // WM_CANCELMODE takes the capture away and so ends the menu.
  Steps() = {[w] {
    SendMessageW(w, WM_CANCELMODE, 0, 0);
    Nudge();
  }};
  EXPECT_EQ(TrackPopupMenuEx(m, TPM_RETURNCMD, 100, 100, w, nullptr), 0);
  // Neither session reached the fallback in Idle, so it was the cancelled capture that ended the
  // second menu, not EndMenu.
  EXPECT_EQ(Spare(), 0);
  EXPECT_TRUE(MenuWindows().empty());
}

}  // namespace
