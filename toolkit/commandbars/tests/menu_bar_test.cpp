// The menu bar: what SetMenu makes, the frame's menu taken and given back,
// Alt and F10, Right and Left in an open menu, a menu command from a click
// on a title and a click on an item, and the MDI child's buttons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/user/beep.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {
namespace {

using MenuBar = CommandBarsFixture;

TEST_F(MenuBar, SetMenuMakesTheTopDockedMenuBarAndTakesTheFramesMenu) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  HMENU hFrameMenu = ::GetMenu(frame->m_hWnd);
  ASSERT_NE(hFrameMenu, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMenuBar* menuBar = bars->SetMenu("Menu Bar", kFrameResource);
  ASSERT_NE(menuBar, nullptr);
  EXPECT_EQ(menuBar->GetBarID(), 1u);
  EXPECT_EQ(menuBar->GetType(), ktBarTypeMenuBar);
  EXPECT_EQ(menuBar->GetFlags(), 0x5Fu);
  EXPECT_FALSE(menuBar->IsCloseable());
  EXPECT_EQ(menuBar->GetPosition(), ktBarTop);
  EXPECT_EQ(menuBar->GetDockBar(), bars->GetDockBar(ktBarTop));
  EXPECT_EQ(bars->GetMenuBar(), menuBar);
  EXPECT_EQ(bars->GetCount(), 1);
  EXPECT_EQ(bars->GetMenuId(), kFrameResource);
  // Two titles and the expand button.
  ASSERT_GE(menuBar->GetControlCount(), 2);
  EXPECT_EQ(menuBar->GetControl(0)->GetType(), ktControlPopup);
  EXPECT_STREQ(menuBar->GetControl(0)->GetCaption(), "文件(&F)");
  EXPECT_NE(menuBar->GetControls()->GetOriginalControls(), nullptr);
  // The frame shows no menu of its own while the bar lives.
  EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
  EXPECT_EQ(menuBar->GetSavedFrameMenu(), hFrameMenu);
}

TEST_F(MenuBar, TheFramesMenuComesBackWhenEitherWindowIsDestroyed) {
  for (bool destroyBar : {true, false}) {
    SCOPED_TRACE(destroyBar ? "the bar's window" : "the frame");
    TestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HMENU hFrameMenu = ::GetMenu(frame->m_hWnd);
    CKTMenuBar* menuBar = frame->GetCommandBars()->SetMenu("Menu Bar", kFrameResource);
    ASSERT_NE(menuBar, nullptr);
    CKTSelfReference hold(menuBar);
    if (destroyBar) {
      menuBar->DestroyWindow();
      EXPECT_EQ(::GetMenu(frame->m_hWnd), hFrameMenu);
    } else {
      // The frame's hook hears WM_DESTROY before the frame goes.
      HWND hWnd = frame->m_hWnd;
      bool bMenuBack = false;
      menuBar->SetupFrameHook();
      ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
      LRESULT lResult = 0;
      WPARAM w = 0;
      LPARAM l = 0;
      menuBar->OnHookMessage(hWnd, WM_DESTROY, w, l, lResult);
      bMenuBack = ::GetMenu(hWnd) == hFrameMenu;
      EXPECT_TRUE(bMenuBack);
      EXPECT_EQ(menuBar->GetSavedFrameMenu(), nullptr);
    }
  }
}

TEST_F(MenuBar, AMissingMenuMakesNoMenuBar) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  EXPECT_EQ(bars->SetMenu("Menu Bar", 999), nullptr);
  EXPECT_EQ(bars->GetCount(), 0);
  EXPECT_EQ(bars->GetDockBar(ktBarTop)->GetDockedCount(), 0);
  EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);
}

TEST_F(MenuBar, AltAloneOrF10SelectsTheFirstTitleForTheKeyboard) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  struct Case {
    const char* name;
    WPARAM wParam;
    LPARAM lParam;
    bool shift;
    bool consumed;
    bool tracks;
  } cases[] = {
      {"Alt or F10 alone", SC_KEYMENU, 0, false, true, true},
      {"Shift+Alt", SC_KEYMENU, 0, true, false, false},
      {"Alt+Space is the frame's", SC_KEYMENU, ' ', false, false, false},
      {"another system command", SC_MINIMIZE, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.shift) {
      platform::display::InjectKey(VK_SHIFT, 0x2A, true);
      wmtest::Pump();
    }
    WPARAM wParam = c.wParam;
    LPARAM lParam = c.lParam;
    LRESULT lResult = 0;
    EXPECT_EQ(menuBar->OnHookMessage(frame->m_hWnd, WM_SYSCOMMAND, wParam, lParam, lResult) == 1, c.consumed);
    if (c.shift) {
      platform::display::InjectKey(VK_SHIFT, 0x2A, false);
      wmtest::Pump();
    }
    EXPECT_EQ(menuBar->GetTrackingMode() != 0, c.tracks);
    EXPECT_EQ(menuBar->GetSelectedIndex(), c.tracks ? 0 : -1);
    EXPECT_EQ(menuBar->GetControl(0)->GetSelected(), c.tracks ? ktSelectedKeyForward : ktSelectedNone);
    menuBar->SetTrackingMode(0, TRUE, FALSE);
  }
  // Through the frame: Alt alone enters tracking, a second Alt leaves it.
  frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_EQ(menuBar->GetTrackingMode(), 1);
  platform::display::InjectKey(VK_ESCAPE, 0x01, true);
  platform::display::InjectKey(VK_ESCAPE, 0x01, false);
  wmtest::Pump();
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
}

// Alt and a letter typed in a dialog inside the frame: the dialog finds no
// control of that letter and the key reaches the frame as SC_KEYMENU with
// the character; the menu bar opens the title of that letter.
TEST_F(MenuBar, AltAndALetterPassedOnByADialogOpensItsTitle) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  struct Case {
    const char* name;
    LPARAM character;
    int title;  // the title opened, -1 for none
  } cases[] = {
      {"a title's letter", 'l', 1},
      {"in capitals", 'K', 0},
      {"a letter no title has", 'q', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, c.character);
    wmtest::Pump();
    EXPECT_EQ(menuBar->GetTrackingMode() != 0, c.title >= 0);
    EXPECT_EQ(menuBar->GetSelectedIndex(), c.title);
    if (c.title >= 0) {
      EXPECT_NE(OpenPopup(menuBar, c.title), nullptr);
    }
    menuBar->SetTrackingMode(0, TRUE, FALSE);
    wmtest::Pump();
  }
}

// Home and End in an open menu stay in it, also on the item selected
// already: the menu bar does not take them to its own first title.
TEST_F(MenuBar, HomeAndEndInAnOpenMenuStayInIt) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  auto press = [](UINT vk) {
    platform::display::InjectKey(vk, 0, true);
    platform::display::InjectKey(vk, 0, false);
    wmtest::Pump();
  };
  frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'l');  // 长列表 opens
  wmtest::Pump();
  CKTPopupBar* popup = OpenPopup(menuBar, 1);
  ASSERT_NE(popup, nullptr);
  const int first = popup->GetControls()->GetNext(-1, +1);
  const int last = popup->GetControls()->GetNext(popup->GetControlCount(), -1);
  struct Step {
    UINT vk;
    int selected;
  } steps[] = {{VK_HOME, first}, {VK_HOME, first}, {VK_END, last}, {VK_END, last}, {VK_HOME, first}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.vk == VK_HOME ? "Home" : "End");
    press(s.vk);
    EXPECT_EQ(menuBar->GetSelectedIndex(), 1);
    ASSERT_EQ(OpenPopup(menuBar, 1), popup);
    EXPECT_EQ(popup->GetSelectedIndex(), s.selected);
  }
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

// Right and Left in an open menu: an item with a submenu opens it with
// Right; any other item hands the key to the menu bar, which opens the next
// (or previous) menu.
TEST_F(MenuBar, RightAndLeftInAnOpenMenuMoveBetweenTheMenus) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  auto press = [](UINT vk) {
    platform::display::InjectKey(vk, 0, true);
    platform::display::InjectKey(vk, 0, false);
    wmtest::Pump();
  };
  auto openMenu = [&]() {
    for (int i = 0; i < 2; ++i)
      if (OpenPopup(menuBar, i)) return i;
    return -1;
  };
  frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
  press(VK_DOWN);  // 客户 opens, its first item (新客户) selected
  ASSERT_EQ(openMenu(), 0);
  struct Step {
    UINT vk;
    int menu;  // the menu open afterwards
  } steps[] = {{VK_RIGHT, 1}, {VK_LEFT, 0}, {VK_RIGHT, 1}, {VK_LEFT, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.vk == VK_RIGHT ? "Right" : "Left");
    press(s.vk);
    EXPECT_EQ(openMenu(), s.menu);
    EXPECT_EQ(menuBar->GetSelectedIndex(), s.menu);
    EXPECT_NE(menuBar->GetTrackingMode(), 0);
  }
  // On 相册, an item with a submenu, Right opens the submenu instead.
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  int album = -1;
  for (int i = 0; i < popup->GetControlCount(); ++i)
    if (CString(popup->GetControl(i)->GetCaption()) == "相册(&A)") album = i;
  ASSERT_NE(album, -1);
  popup->SetSelected(album, ktSelectedKeyForward);
  press(VK_RIGHT);
  EXPECT_EQ(openMenu(), 0);
  EXPECT_NE(OpenPopup(popup, album), nullptr);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

TEST_F(MenuBar, AClickOnATitleAndOneOnAnItemSendTheCommand) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ClickControl(menuBar, 0);
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(menuBar->GetTrackingMode(), 2);
  // The popup opens below its title (the theme lets it overlap by a pixel).
  CRect rcTitle = ControlScreenRect(menuBar, 0);
  CRect rcPopup;
  popup->GetWindowRect(&rcPopup);
  EXPECT_EQ(rcPopup.top, popup->GetExcludeRect().bottom);
  EXPECT_LE(std::abs(rcPopup.top - rcTitle.bottom), 1);
  EXPECT_EQ(popup->GetPopupFlags(), static_cast<DWORD>(KT_POPUP_BELOW));
  EXPECT_STREQ(popup->GetControl(0)->GetShortcutTextAuto(), "");
  frame->m_commands.clear();
  ClickControl(popup, 1);  // 查找
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand + 1});
  EXPECT_EQ(OpenPopup(menuBar, 0), nullptr);
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
}

TEST_F(MenuBar, ClickingTheOpenTitleAgainClosesItsPopup) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ClickControl(menuBar, 0);
  ASSERT_NE(OpenPopup(menuBar, 0), nullptr);
  ClickControl(menuBar, 0);
  EXPECT_EQ(OpenPopup(menuBar, 0), nullptr);
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
}

// With a menu open, the mouse on another title opens that title's menu, and
// a click there leaves it open: the click that opens it whether the hover
// came first or not. Only a click on the title whose menu a click (or a
// key) opened closes it.
TEST_F(MenuBar, AClickOnAnotherTitleOfAnOpenMenuBarOpensItsMenu) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  enum Action { kClick, kHover };
  struct Step {
    Action action;
    int title;
    int open;  // the title whose menu is open after the step, -1 for none
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a click on the other title", {{kClick, 0, 0}, {kClick, 1, 1}}},
      {"hover, then a click", {{kClick, 0, 0}, {kHover, 1, 1}, {kClick, 1, 1}}},
      {"and a second click closes it", {{kClick, 0, 0}, {kHover, 1, 1}, {kClick, 1, 1}, {kClick, 1, -1}}},
      {"back to the first title by hover", {{kClick, 0, 0}, {kHover, 1, 1}, {kHover, 0, 0}, {kClick, 0, 0}}},
      {"the clicked title again", {{kClick, 0, 0}, {kClick, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const CPoint at = menuBar->GetControl(s.title)->GetRect().CenterPoint();
      if (s.action == kClick)
        Click(menuBar->GetSafeHwnd(), at.x, at.y);
      else
        MoveTo(menuBar->GetSafeHwnd(), at.x, at.y);
      for (int title = 0; title < 2; ++title)
        EXPECT_EQ(OpenPopup(menuBar, title) != nullptr, title == s.open) << "step " << i << ", title " << title;
      EXPECT_EQ(menuBar->GetTrackingMode(), s.open >= 0 ? 2 : 0) << "step " << i;
    }
    menuBar->SetTrackingMode(0, TRUE, FALSE);
    // The mouse leaves the bar before the next case.
    MoveTo(frame->GetSafeHwnd(), 5, 200);
  }
}

// ---- MDI

class MDIFrame : public CMDIFrameWnd {
 public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_pBars = static_cast<CKTCommandBars*>(RUNTIME_CLASS(CKTCommandBars)->CreateObject());
    m_pBars->SetSite(this);
    m_pBars->EnableDocking();
    return 0;
  }
  void OnDestroy() {
    if (m_pBars) {
      m_pBars->RemoveAll();
      m_pBars->InternalRelease();
      m_pBars = nullptr;
    }
    CMDIFrameWnd::OnDestroy();
  }
  CKTCommandBars* m_pBars = nullptr;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MDIFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(MenuBar, AMaximisedMDIChildAddsTheButtonsItsBoxStylesAllow) {
  struct Case {
    const char* name;
    DWORD dwStyle;
    std::vector<int> buttons;
  } cases[] = {
      {"all boxes", WS_OVERLAPPEDWINDOW, {KT_ID_MDI_MINIMIZE, KT_ID_MDI_RESTORE, KT_ID_MDI_CLOSE}},
      {"no minimise box", WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, {KT_ID_MDI_RESTORE, KT_ID_MDI_CLOSE}},
      {"no maximise box", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, {KT_ID_MDI_MINIMIZE, KT_ID_MDI_CLOSE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MDIFrame* frame = new MDIFrame;
    ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
    frames.push_back(frame->m_hWnd);
    frame->ShowWindow(SW_SHOW);
    CKTMenuBar* menuBar = frame->m_pBars->SetMenu("Menu Bar", kFrameResource);
    ASSERT_NE(menuBar, nullptr);
    EXPECT_TRUE(menuBar->IsMDISite());
    const int nTitles = menuBar->GetControlCount();
    CMDIChildWnd* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "子窗口", c.dwStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), frame));
    child->MDIMaximize();
    wmtest::Pump();
    menuBar->RefreshMenu();
    std::vector<int> ids;
    for (int i = nTitles; i < menuBar->GetControlCount(); ++i) ids.push_back(menuBar->GetControl(i)->GetID());
    EXPECT_EQ(ids, c.buttons);
    for (int i = nTitles; i < menuBar->GetControlCount(); ++i) {
      const int nId = menuBar->GetControl(i)->GetID();
      EXPECT_STREQ(menuBar->GetControl(i)->GetParameter(),
                   nId == KT_ID_MDI_CLOSE ? "r" : nId == KT_ID_MDI_RESTORE ? "2" : "0");
    }
    child->MDIRestore();
    wmtest::Pump();
    menuBar->RefreshMenu();
    EXPECT_EQ(menuBar->GetControlCount(), nTitles);
    frame->DestroyWindow();
    wmtest::Pump();
  }
}

TEST_F(MenuBar, SwitchMDIMenuShowsAnotherMenuAndBackTheDefault) {
  MDIFrame* frame = new MDIFrame;
  ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
  frames.push_back(frame->m_hWnd);
  CKTMenuBar* menuBar = frame->m_pBars->SetMenu("Menu Bar", kFrameResource);
  ASSERT_NE(menuBar, nullptr);
  CMenu other;
  ASSERT_TRUE(other.LoadMenu(kContextMenuResource));
  menuBar->SwitchMDIMenu(kContextMenuResource, &other);
  EXPECT_EQ(menuBar->GetCurrentMenuId(), kContextMenuResource);
  EXPECT_STREQ(menuBar->GetControl(0)->GetCaption(), "客户(&K)");
  // The same id again changes nothing.
  menuBar->SwitchMDIMenu(kContextMenuResource, &other);
  EXPECT_STREQ(menuBar->GetControl(0)->GetCaption(), "客户(&K)");
  CMenu frameMenu;
  ASSERT_TRUE(frameMenu.LoadMenu(kFrameResource));
  menuBar->SwitchMDIMenu(kFrameResource, &frameMenu);
  EXPECT_EQ(menuBar->GetCurrentMenuId(), kFrameResource);
  EXPECT_STREQ(menuBar->GetControl(0)->GetCaption(), "文件(&F)");
  frame->DestroyWindow();
  wmtest::Pump();
}

}  // namespace
}  // namespace cbtest
