// Tracking and input of bars: the navigation codes of the arrow keys, Up
// and Space on the menu bar, mnemonics, beeps, status texts, the hover
// delay of sub-menus, and the drop position on an empty bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/user/beep.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {
namespace {

using BarTracking = CommandBarsFixture;

// A bar that records the navigation codes its keys become.
class CodeBar : public TestBar {
 public:
  BOOL HandleNavigationKey(int nKey) override {
    codes.push_back(nKey);
    return TRUE;
  }
  void SetLayoutRTLStyle(BOOL bRTL) { ModifyStyleEx(bRTL ? 0 : WS_EX_LAYOUTRTL, bRTL ? WS_EX_LAYOUTRTL : 0); }
  std::vector<int> codes;
};

TEST_F(BarTracking, ArrowKeysBecomeNavigationCodesByOrientation) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  struct Row {
    const char* name;
    int nPosition;
    int nType;
    BOOL bRTL;
    UINT vk;
    int code;
  } rows[] = {
      {"left, top bar", ktBarTop, ktBarTypeNormal, FALSE, VK_LEFT, 8},
      {"left, top bar, right to left", ktBarTop, ktBarTypeNormal, TRUE, VK_LEFT, 9},
      {"right, floating bar", ktBarFloating, ktBarTypeNormal, FALSE, VK_RIGHT, 9},
      {"up, bottom bar", ktBarBottom, ktBarTypeNormal, FALSE, VK_UP, 2},
      {"down, top bar", ktBarTop, ktBarTypeNormal, FALSE, VK_DOWN, 3},
      {"left in a popup", ktBarPopup, ktBarTypePopup, FALSE, VK_LEFT, 2},
      {"left in a popup, right to left", ktBarPopup, ktBarTypePopup, TRUE, VK_LEFT, 3},
      {"right in a popup", ktBarPopup, ktBarTypePopup, FALSE, VK_RIGHT, 3},
      {"down in a popup", ktBarPopup, ktBarTypePopup, FALSE, VK_DOWN, 0},
      {"up in a popup", ktBarPopup, ktBarTypePopup, FALSE, VK_UP, 1},
      {"left in a popup toolbar", ktBarPopup, ktBarTypeNormal, FALSE, VK_LEFT, 8},
      {"left, left bar", ktBarLeft, ktBarTypeNormal, FALSE, VK_LEFT, 2},
      {"home", ktBarTop, ktBarTypeNormal, FALSE, VK_HOME, 6},
      {"end", ktBarPopup, ktBarTypePopup, FALSE, VK_END, 7},
      {"escape", ktBarTop, ktBarTypeNormal, FALSE, VK_ESCAPE, 4},
      {"return", ktBarTop, ktBarTypeNormal, FALSE, VK_RETURN, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CodeBar* bar = new CodeBar;
    bar->SetCommandBars(frame->GetCommandBars());
    ASSERT_TRUE(bar->Make(frame, r.nPosition, CRect(0, 0, 200, 26), r.nType));
    bar->SetLayoutRTLStyle(r.bRTL);
    EXPECT_EQ(bar->OnKeyboardHookKeyDown(r.vk, 0), 1);
    EXPECT_EQ(bar->codes, std::vector<int>{r.code});
    bar->InternalRelease();
  }
}

TEST_F(BarTracking, UpOpensTheSelectedTitleAndSpacePostsTheSystemMenuKey) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  frame->GetCommandBars()->SetToolBarFocus(menuBar);
  ASSERT_EQ(menuBar->GetSelectedIndex(), 0);
  EXPECT_EQ(menuBar->OnKeyboardHookKeyDown(VK_RIGHT, 0), 1);
  EXPECT_EQ(menuBar->GetSelectedIndex(), 1);
  EXPECT_EQ(menuBar->OnKeyboardHookKeyDown(VK_UP, 0), 1);
  EXPECT_NE(OpenPopup(menuBar, 1), nullptr);
  // Left from the open popup slides to the previous title's popup.
  GetThreadKeyboardManager()->ProcessKeyboardHooks(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(OpenPopup(menuBar, 1), nullptr);
  EXPECT_NE(OpenPopup(menuBar, 0), nullptr);
  // Escape closes the popup; the bar keeps tracking in mode 1.
  GetThreadKeyboardManager()->ProcessKeyboardHooks(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(OpenPopup(menuBar, 0), nullptr);
  EXPECT_EQ(menuBar->GetTrackingMode(), 1);

  // Space: the popups close and the frame's system menu is asked for.
  EXPECT_EQ(menuBar->OnKeyboardHookKeyDown(VK_SPACE, 0), 1);
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, frame->m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_KEYMENU));
  EXPECT_EQ(msg.lParam, ' ');
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
}

TEST_F(BarTracking, MnemonicsInAPopupAsATable) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_TRUE(menuBar->SetPopupControl(0, TRUE));
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  // 0 新客户(&N) 1 查找 2 删除 3 收藏 4 相册(&A) 5 Save 6 Send 7 Find (&F)
  const int nBeeps = platform::MessageBeepCount();
  popup->OnKeyboardHookKeyDown('S', 0);
  EXPECT_EQ(popup->GetSelectedIndex(), 5);  // implicit, ambiguous: selected only
  popup->OnKeyboardHookKeyDown('S', 0);
  EXPECT_EQ(popup->GetSelectedIndex(), 6);  // pressed again: the next one
  EXPECT_TRUE(frame->m_commands.empty());
  EXPECT_EQ(platform::MessageBeepCount(), nBeeps);
  // Unmatched keys beep; Shift and Ctrl do not.
  popup->OnKeyboardHookKeyDown('Q', 0);
  EXPECT_EQ(platform::MessageBeepCount(), nBeeps + 1);
  popup->OnKeyboardHookKeyDown(VK_SHIFT, 0);
  popup->OnKeyboardHookKeyDown(VK_CONTROL, 0);
  EXPECT_EQ(platform::MessageBeepCount(), nBeeps + 1);
  // An explicit mnemonic opens its popup.
  popup->OnKeyboardHookKeyDown('A', 0);
  CKTPopupBar* album = OpenPopup(popup, 4);
  ASSERT_NE(album, nullptr);
  album->OnKeyboardHookKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(OpenPopup(popup, 4), nullptr);
  EXPECT_EQ(popup->GetTrackingMode(), 1);
  // The only explicit F executes, although a caption begins with F.
  popup->OnKeyboardHookKeyDown('F', 0);
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand + 6});
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
}

TEST_F(BarTracking, AltAndMnemonicsThroughTheManager) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTCommandBarsOptions* options = bars->GetCommandBarsOptions();
  CKTMenuBar* menuBar = bars->GetMenuBar();
  frame->SetForegroundWindow();
  const LPARAM kAlt = 1 << 29;
  auto altKey = [&](UINT vk) {
    MSG msg{frame->m_hWnd, WM_SYSKEYDOWN, vk, kAlt};
    return bars->PreTranslateFrameMessage(&msg);
  };
  // Alt alone shows the cues and is not taken.
  bars->SetKeyboardCuesAuto(TRUE);
  bars->SetKeyboardCuesVisible(FALSE);
  EXPECT_FALSE(altKey(VK_MENU));
  EXPECT_TRUE(bars->IsKeyboardCuesVisible());
  // One explicit match opens its title's popup.
  EXPECT_TRUE(altKey('L'));
  EXPECT_NE(OpenPopup(menuBar, 1), nullptr);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  // Two titles begin with S: the first is selected, nothing opens.
  EXPECT_TRUE(altKey('S'));
  EXPECT_EQ(menuBar->GetSelectedIndex(), 2);
  EXPECT_EQ(OpenPopup(menuBar, 2), nullptr);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  // Only explicit ampersands with bit 4; no mnemonics at all with 2.
  options->KeyboardCuesUse = 1 | 4;
  EXPECT_FALSE(altKey('S'));
  EXPECT_TRUE(altKey('K'));
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  options->KeyboardCuesUse = 2;
  EXPECT_FALSE(altKey('K'));
  options->KeyboardCuesUse = 1;
  // Keypad digits only when the options let them.
  EXPECT_FALSE(bars->ProcessMnemonic(VK_NUMPAD1));
  // Shift+Alt+key is no mnemonic with m_bIgnoreShiftMenuKey.
  bars->SetIgnoreShiftMenuKey(TRUE);
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  EXPECT_FALSE(altKey('K'));
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
  EXPECT_TRUE(altKey('K'));
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

TEST_F(BarTracking, StatusTextsFollowTheSelectionButNotAfterACommand) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  CKTToolBar* toolBar = bars->Add("工具", 0xE850);
  ASSERT_NE(toolBar, nullptr);
  const UINT ids[] = {kFirstCommand, kFirstCommand + 1};
  toolBar->SetButtons(ids, 2);
  toolBar->GetControl(0)->SetDescription("建立新客户");
  bars->RecalcFrameLayout(FALSE);
  frame->SetForegroundWindow();
  wmtest::Pump();
  CRect rc = toolBar->GetControl(0)->GetRect();
  frame->m_statusTexts.clear();
  MoveTo(toolBar->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(frame->m_statusTexts, std::vector<CString>{"建立新客户"});
  // Off the button: the idle prompt comes back.
  MoveTo(toolBar->GetSafeHwnd(), 1, 1);
  EXPECT_EQ(frame->m_statusTexts, (std::vector<CString>{"建立新客户", "pop"}));
  // Clicked: its command runs; hovering it again shows no text, and
  // leaving it brings no idle prompt.
  MoveTo(toolBar->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  Click(toolBar->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand});
  frame->m_statusTexts.clear();
  MoveTo(toolBar->GetSafeHwnd(), rc.CenterPoint().x + 1, rc.CenterPoint().y);
  EXPECT_EQ(toolBar->GetSelectedIndex(), 0);
  MoveTo(toolBar->GetSafeHwnd(), 1, 1);
  EXPECT_EQ(toolBar->GetSelectedIndex(), -1);
  EXPECT_TRUE(frame->m_statusTexts.empty());
}

TEST_F(BarTracking, ASubMenuOpensAfterThreeHundredMillisecondsOfHover) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ClickControl(menuBar, 0);
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  CRect rc = popup->GetControl(4)->GetRect();  // 相册
  MoveTo(popup->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(popup->GetSelectedIndex(), 4);
  Wait(299);
  EXPECT_EQ(OpenPopup(popup, 4), nullptr);
  Wait(2);
  EXPECT_NE(OpenPopup(popup, 4), nullptr);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

TEST_F(BarTracking, AnEmptyBarOffersItsLeftEdge) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  TestBar* bar = MakeManagedBar(frame, CRect(0, 0, 200, 26));
  ASSERT_NE(bar, nullptr);
  CRect rcMarker;
  int nIndex = 5;
  BOOL bAfter = FALSE;
  bar->FindDropIndex(nullptr, CPoint(50, 10), &rcMarker, &nIndex, &bAfter);
  EXPECT_EQ(nIndex, -1);
  EXPECT_TRUE(bAfter);
  EXPECT_EQ(rcMarker, CRect(2, 2, 8, 24));
  bar->InternalRelease();
}

}  // namespace
}  // namespace cbtest
