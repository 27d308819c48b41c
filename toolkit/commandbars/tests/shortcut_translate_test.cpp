// Keys into commands: the modifiers (AltGr is neither Control nor Alt), the
// states in which nothing is translated or the key is swallowed, two-key
// sequences with their prompt and their nested loop, and the key-capture
// edit.
#include "platform/user/display_port.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

class ShortcutTranslate : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    shortcuts = bars->GetShortcutManager();
    shortcuts->AddShortcut(501, "F5");
    shortcuts->AddShortcut(502, "Ctrl+K");
    shortcuts->AddShortcut(503, "K");
    shortcuts->AddShortcut(504, "Ctrl+J, C");
    shortcuts->AddShortcut(505, "Ctrl+J, D");
    shortcuts->AddShortcut(0, "F6");
  }
  void TearDown() override {
    HoldKeys({});
    CommandBarsFixture::TearDown();
  }
  static void HoldKeys(std::initializer_list<int> keys) {
    BYTE state[256] = {};
    for (int vk : keys) state[vk] = 0x80;
    ::SetKeyboardState(state);
  }
  BOOL Key(UINT vk, UINT message = WM_KEYDOWN) {
    MSG msg{frame->m_hWnd, message, vk, 0};
    return shortcuts->TranslateAccelerator(&msg);
  }
  TestFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTShortcutManager* shortcuts = nullptr;
};

TEST_F(ShortcutTranslate, KeysBecomeTheSitesCommands) {
  struct Row {
    const char* what;
    std::initializer_list<int> held;
    UINT vk;
    UINT message;
    BOOL handled;
    UINT command;  // 0: none sent
  } rows[] = {
      {"F5", {}, VK_F5, WM_KEYDOWN, TRUE, 501},
      {"Ctrl+K", {VK_CONTROL, VK_LCONTROL}, 'K', WM_KEYDOWN, TRUE, 502},
      {"K alone", {}, 'K', WM_KEYDOWN, TRUE, 503},
      {"AltGr+K is neither Ctrl nor Alt", {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU}, 'K', WM_KEYDOWN, TRUE, 503},
      {"a character message for a virtual key", {}, 'K', WM_CHAR, FALSE, 0},
      {"no such key", {}, VK_F9, WM_KEYDOWN, FALSE, 0},
      {"command 0 swallows", {}, VK_F6, WM_KEYDOWN, TRUE, 0},
      {"a key-up", {}, VK_F5, WM_KEYUP, FALSE, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    HoldKeys(r.held);
    frame->m_commands.clear();
    EXPECT_EQ(Key(r.vk, r.message), r.handled);
    if (r.command)
      EXPECT_EQ(frame->m_commands, std::vector<UINT>{r.command});
    else
      EXPECT_TRUE(frame->m_commands.empty());
  }
}

TEST_F(ShortcutTranslate, StatesThatTranslateNothingOrSwallowTheKey) {
  // Nothing translated: a disable count, customise mode.
  shortcuts->DisableShortcuts(TRUE);
  EXPECT_FALSE(Key(VK_F5));
  shortcuts->DisableShortcuts(FALSE);
  bars->SetCustomizeMode(TRUE);
  EXPECT_FALSE(Key(VK_F5));
  bars->SetCustomizeMode(FALSE);
  EXPECT_TRUE(frame->m_commands.empty());

  // Swallowed: a disabled site, a held capture, a minimised site.
  frame->EnableWindow(FALSE);
  EXPECT_TRUE(Key(VK_F5));
  frame->EnableWindow(TRUE);
  HWND hWndOther = ::CreateWindowExA(0, "WmTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ::SetCapture(hWndOther);
  EXPECT_TRUE(Key(VK_F5));
  shortcuts->m_bIgnoreWhileCaptured = FALSE;
  EXPECT_TRUE(Key(VK_F5));
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{501});
  shortcuts->m_bIgnoreWhileCaptured = TRUE;
  ::ReleaseCapture();
  ::DestroyWindow(hWndOther);
  frame->m_commands.clear();
  frame->ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(Key(VK_F5));
  frame->ShowWindow(SW_RESTORE);
  EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(ShortcutTranslate, TwoKeySequences) {
  // The second key arrives while the sequence waits: the prompt shows the
  // first key, the second key picks the command.
  HoldKeys({VK_CONTROL, VK_LCONTROL});
  platform::display::InjectKey(VK_CONTROL, 0x1D, false);
  platform::display::InjectKey('D', 0x20, true);
  EXPECT_TRUE(Key('J'));
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{505});
  ASSERT_FALSE(frame->m_statusTexts.empty());
  EXPECT_NE(frame->m_statusTexts[0].Find("Ctrl+J"), -1);
  EXPECT_EQ(shortcuts->GetDisableCount(), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  platform::display::InjectKey('D', 0x20, false);
  wmtest::Pump();

  // A second key without a match: no command, the key is swallowed.
  frame->m_commands.clear();
  HoldKeys({VK_CONTROL, VK_LCONTROL});
  platform::display::InjectKey(VK_CONTROL, 0x1D, false);
  platform::display::InjectKey('X', 0x2D, true);
  EXPECT_TRUE(Key('J'));
  EXPECT_TRUE(frame->m_commands.empty());
  platform::display::InjectKey('X', 0x2D, false);
  wmtest::Pump();

  // The program ends while it waits: the loop ends and the quit message
  // stays queued with its exit code.
  HoldKeys({VK_CONTROL, VK_LCONTROL});
  ::PostQuitMessage(7);
  EXPECT_TRUE(Key('J'));
  EXPECT_TRUE(frame->m_commands.empty());
  EXPECT_EQ(shortcuts->GetDisableCount(), 0);
  MSG msg{};
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ShortcutTranslate, TheKeyCaptureEdit) {
  CKTShortcutManager::CKeyAssign edit(shortcuts);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), frame, 1234));
  auto press = [&](UINT vk, std::initializer_list<int> held = {}) {
    HoldKeys(held);
    MSG msg{edit.m_hWnd, WM_KEYDOWN, vk, 0};
    return edit.PreTranslateMessage(&msg);
  };
  auto text = [&] {
    CString s;
    edit.GetWindowText(s);
    return std::string(s.GetString());
  };
  // Two-key capture.
  EXPECT_TRUE(press('K', {VK_CONTROL, VK_LCONTROL}));
  EXPECT_TRUE(press('C'));
  EXPECT_EQ(text(), "Ctrl+K, C");
  EXPECT_EQ(edit.GetKeyCount(), 2);
  EXPECT_TRUE(press(VK_BACK));
  EXPECT_EQ(text(), "Ctrl+K");
  EXPECT_TRUE(press(VK_BACK));
  EXPECT_EQ(text(), "");
  EXPECT_EQ(edit.GetKeyCount(), 0);
  EXPECT_FALSE(press(VK_TAB));  // left to the dialog
  EXPECT_FALSE(press(VK_SHIFT, {VK_SHIFT}));
  // A third key starts over.
  press('A');
  press('B');
  press('C');
  EXPECT_EQ(text(), "C");

  // Plain Esc is refused unless allowed; Ctrl+Esc is taken.
  edit.ResetKey();
  press(VK_ESCAPE);
  EXPECT_EQ(edit.GetKeyCount(), 0);
  EXPECT_EQ(text(), "");
  press(VK_ESCAPE, {VK_CONTROL, VK_LCONTROL});
  EXPECT_EQ(text(), "Ctrl+Esc");
  shortcuts->m_bAllowPlainEscape = TRUE;
  edit.ResetKey();
  press(VK_ESCAPE);
  EXPECT_EQ(text(), "Esc");

  // One-key capture shows the modifiers while they are held.
  edit.SetTwoKeyCapture(FALSE);
  edit.ResetKey();
  press(VK_CONTROL, {VK_CONTROL, VK_LCONTROL});
  EXPECT_EQ(text(), "Ctrl");
  press('S', {VK_CONTROL, VK_LCONTROL, VK_SHIFT});
  EXPECT_EQ(text(), "Ctrl+Shift+S");
  EXPECT_EQ(edit.GetAccel().key[0].fVirt, FVIRTKEY | FCONTROL | FSHIFT);

  KT_SHORTCUTMANAGER_ACCEL accel{};
  accel.cmd = 9;
  accel.key[0] = {FVIRTKEY, VK_F2};
  edit.SetAccel(accel);
  EXPECT_EQ(text(), "F2");
  EXPECT_EQ(edit.GetKeyCount(), 1);
  edit.DestroyWindow();
}

}  // namespace
}  // namespace cbtest
