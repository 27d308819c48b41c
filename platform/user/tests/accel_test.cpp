// Accelerators: tables from the test program's script and built by hand,
// TranslateAccelerator on injected keys with exact modifiers, character
// entries, system commands, and a menu item that is disabled.
#include "platform/user/accel.h"
#include "platform/user/menu.h"
#include "platform/user/tests/data/menu_test.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectKey;

namespace {

void PumpWith(HWND w, HACCEL a, int* translated = nullptr) {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorW(w, a, &m)) {
      if (translated) ++*translated;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// Presses in the given order and releases in reverse, so modifiers listed first are still down
// when the last key goes down. The keys are only injected; PumpWith processes them.
void Chord(std::initializer_list<UINT> keys) {
  for (UINT k : keys) InjectKey(k, 0, true);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) InjectKey(*it, 0, false);
}

// Collects the wParams of one message from the log, in order of arrival.
std::vector<WPARAM> Commands(HWND w, UINT msg = WM_COMMAND) {
  std::vector<WPARAM> out;
  for (const Rec& r : Log())
    if (r.hwnd == w && r.msg == msg) out.push_back(r.wp);
  return out;
}

class AccelTest : public WmTest {
 protected:
  HWND Frame(Handler h = nullptr) {
    HWND w = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 400, 300, nullptr, h);
    bar_ = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
    SetMenu(w, bar_);
    SetForegroundWindow(w);
    SetFocus(w);
    Pump();
    // Drops the messages of creation and activation, so tests see only what their own keys cause.
    Log().clear();
    return w;
  }
  HMENU bar_ = nullptr;
};

TEST(AccelTables, ScriptTableAndHandMadeTablesCopyBack) {
  HACCEL a = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  ASSERT_TRUE(a);
  // A null buffer asks for the number of entries.
  ASSERT_EQ(CopyAcceleratorTableW(a, nullptr, 0), 5);
  ACCEL e[5];
  ASSERT_EQ(CopyAcceleratorTableA(a, e, 5), 5);
  EXPECT_EQ(e[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(e[0].key, 'N');
  EXPECT_EQ(e[0].cmd, ID_FILE_NEW);
  // Without FVIRTKEY the key is a character code, and Ctrl+C is 'C' (0x43) minus 0x40, which is 3.
  EXPECT_EQ(e[3].fVirt, 0);
  EXPECT_EQ(e[3].key, 3);  // "^C"
  // The value of SC_CLOSE, a system command rather than a menu id.
  EXPECT_EQ(e[4].cmd, 0xF060);
  ACCEL two[2];
  // A buffer smaller than the table limits the copy to its own size.
  EXPECT_EQ(CopyAcceleratorTableW(a, two, 2), 2);
  ASSERT_TRUE(DestroyAcceleratorTable(a));
  EXPECT_FALSE(DestroyAcceleratorTable(a));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  EXPECT_EQ(CopyAcceleratorTableW(a, nullptr, 0), 0);

  ACCEL mine[] = {{FVIRTKEY | FSHIFT, VK_DELETE, 9}, {0, 'q', 10}};
  HACCEL b = CreateAcceleratorTableW(mine, 2);
  ASSERT_TRUE(b);
  ACCEL back[2];
  ASSERT_EQ(CopyAcceleratorTableW(b, back, 2), 2);
  EXPECT_EQ(back[0].key, VK_DELETE);
  EXPECT_EQ(back[1].cmd, 10);
  DestroyAcceleratorTable(b);
  // An empty table and a missing array are both refused, as is an unknown resource id below.
  EXPECT_EQ(CreateAcceleratorTableA(mine, 0), nullptr);
  EXPECT_EQ(CreateAcceleratorTableA(nullptr, 2), nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(9999)), nullptr);
}

TEST_F(AccelTest, CtrlLetterAndVirtualKeysSendCommandsWithExactModifiers) {
  HWND w = Frame();
  HACCEL a = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  int translated = 0;
  Chord({VK_CONTROL, 'N'});
  PumpWith(w, a, &translated);
  Chord({VK_F1});
  PumpWith(w, a, &translated);
  // Shift too is another chord; N alone is a plain key.
  Chord({VK_CONTROL, VK_SHIFT, 'N'});
  PumpWith(w, a, &translated);
  Chord({'N'});
  PumpWith(w, a, &translated);
  // The high word 1 marks a command that came from an accelerator; a menu choice has 0 there.
  EXPECT_EQ(Commands(w), (std::vector<WPARAM>{MAKEWPARAM(ID_FILE_NEW, 1), MAKEWPARAM(ID_APP_ABOUT, 1)}));
  EXPECT_EQ(translated, 2);
  std::vector<WPARAM> chars = Commands(w, WM_CHAR);
  // Ctrl+Shift+N becomes the control character 'N' - 0x40 = 0x0E, and the bare key gives a
  // lower-case letter because Shift is up.
  EXPECT_EQ(chars, (std::vector<WPARAM>{0x0E, 'n'})) << "untranslated keys still become characters";
  // A character entry matches the control character.
  MSG ctrlC{w, WM_CHAR, 3, 1, 0, {}};
  EXPECT_TRUE(TranslateAcceleratorA(w, a, &ctrlC));
  EXPECT_EQ(Commands(w).back(), MAKEWPARAM(ID_EDIT_COPY, 1));
  // Only key presses and characters are matched, so a release is left alone even for a key that is
  // in the table.
  MSG other{w, WM_KEYUP, 'N', 1, 0, {}};
  EXPECT_FALSE(TranslateAcceleratorW(w, a, &other));
  EXPECT_FALSE(TranslateAcceleratorW(w, reinterpret_cast<HACCEL>(0x77), &ctrlC));
  DestroyAcceleratorTable(a);
}

TEST_F(AccelTest, DisabledMenuItemSuppressesTheCommandAfterTheMenuUpdates) {
  bool enableInUpdate = false;
  HWND w = Frame([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    // Reads the flag by reference, so the test can switch it on later for the same window.
    if (m == WM_INITMENUPOPUP && enableInUpdate)
      EnableMenuItem(reinterpret_cast<HMENU>(wp), ID_FILE_PRINT, MF_ENABLED);
    // Reports the message as not handled, so normal processing goes on.
    return false;
  });
  HACCEL a = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  int translated = 0;
  Chord({VK_CONTROL, 'P'});
  PumpWith(w, a, &translated);
  EXPECT_EQ(translated, 1) << "the key is used up even though nothing is sent";
  EXPECT_TRUE(Commands(w).empty());
  std::vector<UINT> seen = MessagesOf(w, {WM_INITMENU, WM_INITMENUPOPUP});
  // The program gets its chance to update the menu before the item's state is checked.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
  for (const Rec& r : Log()) {
    if (r.msg == WM_INITMENU) {
      EXPECT_EQ(reinterpret_cast<HMENU>(r.wp), bar_);
    }
    if (r.msg == WM_INITMENUPOPUP) {
      EXPECT_EQ(reinterpret_cast<HMENU>(r.wp), GetSubMenu(bar_, 0));
      // The low word is the popup's position in the bar, the high word 0 says it is not the window
      // menu.
      EXPECT_EQ(r.lp, MAKELPARAM(0, 0));
    }
  }
  // The update may enable it; then the command goes.
  Log().clear();
  enableInUpdate = true;
  Chord({VK_CONTROL, 'P'});
  PumpWith(w, a);
  EXPECT_EQ(Commands(w), (std::vector<WPARAM>{MAKEWPARAM(ID_FILE_PRINT, 1)}));
  DestroyAcceleratorTable(a);
}

TEST_F(AccelTest, SystemMenuCommandsGoAsSystemCommands) {
  // The window stays, so the key releases still reach it.
  HWND w = Frame([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    *r = 0;
    // Claiming WM_CLOSE keeps default processing from destroying the window.
    return m == WM_CLOSE;
  });
  HACCEL a = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  Chord({VK_CONTROL, VK_F4});
  PumpWith(w, a);
  // The command arrives as WM_SYSCOMMAND and not as WM_COMMAND; its default handling then sends
  // the single WM_CLOSE counted below.
  EXPECT_EQ(Commands(w, WM_SYSCOMMAND), (std::vector<WPARAM>{SC_CLOSE}));
  EXPECT_TRUE(Commands(w).empty());
  EXPECT_EQ(Count(w, WM_CLOSE), 1);
  DestroyAcceleratorTable(a);
}

}  // namespace
