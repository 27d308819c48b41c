// Keyboard navigation: the thread's hook and the window selector, its
// entries and columns in single- and multiple-document frames, its keys,
// and whole runs opened by Ctrl+Tab with the keys and the mouse injected.
#include <gtest/gtest.h>

#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_drag_script.h"
#include "toolkit/docking/tests/docking_fixture.h"

namespace dockingtest {

// A selector that arms the test's script once it is up and keeps what it
// showed.
class TestSelect : public CKTDockingPaneWindowSelect {
  DECLARE_DYNCREATE(TestSelect)

 public:
  static Script* s_script;
  static int s_runs;
  static std::vector<int> s_kinds;
  static int s_opened;  // the selection when it opened
  static int s_closed;  // and when it closed
  static int s_result;
  BOOL BuildItems() override {
    BOOL bBuilt = CKTDockingPaneWindowSelect::BuildItems();
    ++s_runs;
    s_kinds.clear();
    for (CItem* p : GetItems()) s_kinds.push_back(p->nKind);
    s_opened = GetSelectedItem() ? GetSelectedItem()->nIndex : -1;
    if (s_script) s_script->Arm();
    return bBuilt;
  }
  ~TestSelect() override {
    s_closed = GetSelectedItem() ? GetSelectedItem()->nIndex : -1;
    s_result = GetModalResult();
  }
};
IMPLEMENT_DYNCREATE(TestSelect, CKTDockingPaneWindowSelect)
Script* TestSelect::s_script = nullptr;
int TestSelect::s_runs = 0;
std::vector<int> TestSelect::s_kinds;
int TestSelect::s_opened = -1;
int TestSelect::s_closed = -1;
int TestSelect::s_result = 0;

}  // namespace dockingtest

namespace {

using dockingtest::kCtrl;
using dockingtest::kShift;
using dockingtest::kTab;
using dockingtest::Script;
using dockingtest::TestSelect;
using S = Script;

constexpr LPARAM kAlt = static_cast<LPARAM>(1) << 29;
constexpr LPARAM kReleased = static_cast<LPARAM>(1) << 31;

class DockingSelect : public dockingtest::DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    frame->MoveWindow(100, 60, 900, 640);
    frame->ShowWindow(SW_SHOW);
    frame->SetActiveWindow();
    manager->m_pWindowSelectClass = RUNTIME_CLASS(TestSelect);
    script = new Script;
    TestSelect::s_script = script;
    TestSelect::s_runs = 0;
  }
  void TearDown() override {
    TestSelect::s_script = nullptr;
    delete manager;
    manager = nullptr;
    delete script;
    for (CWnd* w : windows) delete w;
    DockingFixture::TearDown();
  }
  CKTDockingPane* PaneWithWindow(int id) {
    CKTDockingPane* pane = manager->CreatePane(id, CRect(0, 0, 150, 120), KTDockLeft);
    auto* wnd = new CWnd;
    EXPECT_TRUE(wnd->Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0));
    windows.push_back(wnd);
    pane->Attach(wnd);
    pane->SetTitle("Pane");
    return pane;
  }
  // A selector of the manager with its entries built, not running.
  TestSelect* Built(BOOL panesFirst = FALSE) {
    auto* sel = new TestSelect;
    sel->m_pManager = manager;
    sel->m_bPanesFirst = panesFirst;
    EXPECT_TRUE(sel->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), frame, 0));
    sel->BuildItems();
    return sel;
  }
  static int Selected(TestSelect* sel) { return sel->GetSelectedItem() ? sel->GetSelectedItem()->nIndex : -1; }
  static void Done(TestSelect* sel) {
    sel->DestroyWindow();
    delete sel;
  }
  void HoldShift(bool down) {
    platform::display::InjectKey(kShift.vk, kShift.scan, down);
    wmtest::PumpA();
  }

  Script* script = nullptr;
  std::vector<CWnd*> windows;
};

TEST_F(DockingSelect, TheHookComesWithTheFirstManagerAndGoesWithTheLast) {
  CKTDockingPaneKeyboardHook* hook = CKTDockingPaneKeyboardHook::GetThreadHook();
  ASSERT_EQ(hook->GetHook(), nullptr);
  auto* second = new dockingtest::RecordingFrame;
  ASSERT_TRUE(second->Create(nullptr, "second", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  auto* other = new CKTDockingPaneManager;
  ASSERT_TRUE(other->InstallDockingPanes(second));
  manager->EnableKeyboardNavigation(15);
  EXPECT_NE(hook->GetHook(), nullptr);
  other->EnableKeyboardNavigation(8);
  manager->EnableKeyboardNavigation(15);  // once per site
  EXPECT_EQ(hook->GetManagerCount(), 2);
  manager->EnableKeyboardNavigation(0);
  EXPECT_NE(hook->GetHook(), nullptr);
  // A manager's window going drops it.
  other->DestroyWindow();
  EXPECT_EQ(hook->GetManagerCount(), 0);
  EXPECT_EQ(hook->GetHook(), nullptr);
  delete other;
  second->DestroyWindow();

  // Releases go on untouched: Ctrl+Tab's release opens nothing.
  manager->EnableKeyboardNavigation(15);
  frame->SetFocus();
  platform::display::InjectKey(kCtrl.vk, kCtrl.scan, true);
  wmtest::PumpA();
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_TAB, kReleased | 1), 0);
  EXPECT_EQ(TestSelect::s_runs, 0);
  platform::display::InjectKey(kCtrl.vk, kCtrl.scan, false);
  wmtest::PumpA();
}

TEST_F(DockingSelect, ASingleDocumentFrameListsThePanesAndTheFrame) {
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPane* b = PaneWithWindow(2);
  CKTDockingPane* c = PaneWithWindow(3);
  CKTDockingPane* off = PaneWithWindow(4);
  off->SetEnabled(kPaneEnabledFull & ~kPaneEnabledWindow);  // not listed
  frame->RecalcLayout();
  manager->SetActivePane(TRUE, a);
  TestSelect* sel = Built();
  EXPECT_EQ(TestSelect::s_kinds, (std::vector<int>{0, 0, 0, 2}));
  EXPECT_EQ(sel->GetFirstDocumentIndex(), 4);  // the frame counts with the panes
  EXPECT_EQ(Selected(sel), 0);
  // Tab cycles all four; Shift+Tab from the first pane reaches the frame.
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    sel->HandleKeyDown(VK_TAB);
    order.push_back(Selected(sel));
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
  HoldShift(true);
  sel->HandleKeyDown(VK_TAB);
  EXPECT_EQ(Selected(sel), 3);
  HoldShift(false);
  // Up and Down walk the whole list.
  sel->HandleKeyDown(VK_DOWN);
  EXPECT_EQ(Selected(sel), 0);
  sel->HandleKeyDown(VK_UP);
  EXPECT_EQ(Selected(sel), 3);
  Done(sel);
  (void)b;
  (void)c;

  // Panes first (Alt+F7): the pane after the active one; after the last,
  // the first.
  manager->SetActivePane(TRUE, c);
  sel = Built(TRUE);
  EXPECT_EQ(Selected(sel), 0);
  Done(sel);
  manager->SetActivePane(TRUE, b);
  sel = Built(TRUE);
  EXPECT_EQ(Selected(sel), 2);
  Done(sel);
}

TEST_F(DockingSelect, HiddenClientSplitsALongPaneListAndShowsNoDocuments) {
  for (int id = 1; id <= 5; ++id) PaneWithWindow(id);
  manager->FindPane(5)->SetEnabled(kPaneEnabledFull & ~kPaneEnabledWindow);
  manager->SetHideClient(TRUE);
  TestSelect* sel = Built();
  // Five records: after three rows (row > 5 / 2) a second column.
  ASSERT_EQ(sel->GetColumns().size(), 2u);
  EXPECT_EQ(sel->GetColumns()[0].nLast, 2);
  EXPECT_EQ(sel->GetColumns()[1].nFirst, 3);
  EXPECT_EQ(TestSelect::s_kinds, (std::vector<int>{0, 0, 0, 0}));
  Done(sel);
  // No listed pane at all: no entries, two columns wide, h + 123 high.
  for (int id = 1; id <= 4; ++id) manager->FindPane(id)->SetEnabled(0);
  sel = Built();
  EXPECT_TRUE(sel->GetItems().empty());
  EXPECT_EQ(Selected(sel), -1);
  CRect rc;
  sel->GetWindowRect(&rc);
  CClientDC dc(sel);
  EXPECT_EQ(rc.Size(), CSize(2 * 175 + 4, sel->GetRowHeight(&dc) + 123));
  Done(sel);
}

TEST_F(DockingSelect, MultipleDocumentFramesListTheirChildrenInColumnsOfFifteen) {
  auto* mdi = new CMDIFrameWnd;
  ASSERT_TRUE(mdi->Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 40, 1000, 760)));
  ASSERT_NE(mdi->m_hWndMDIClient, nullptr);
  auto* m = new CKTDockingPaneManager;
  ASSERT_TRUE(m->InstallDockingPanes(mdi));
  m->m_pWindowSelectClass = RUNTIME_CLASS(TestSelect);
  std::vector<CMDIChildWnd*> children;
  auto addChild = [&] {
    auto* child = new CMDIChildWnd;
    EXPECT_TRUE(child->Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), mdi));
    children.push_back(child);
    wmtest::PumpA();
  };
  auto build = [&](bool shift) {
    if (shift) HoldShift(true);
    auto* sel = new TestSelect;
    sel->m_pManager = m;
    EXPECT_TRUE(sel->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), mdi, 0));
    sel->BuildItems();
    if (shift) HoldShift(false);
    return sel;
  };
  addChild();
  TestSelect* sel = build(false);
  EXPECT_EQ(TestSelect::s_kinds, (std::vector<int>{1}));
  EXPECT_EQ(Selected(sel), 0);
  Done(sel);
  addChild();
  addChild();
  sel = build(false);
  ASSERT_EQ(sel->GetItems().size(), 3u);
  EXPECT_EQ(sel->GetItems()[0]->pObject, static_cast<void*>(mdi->MDIGetActive()->GetSafeHwnd()));
  EXPECT_EQ(Selected(sel), 1);  // the window after the active one
  Done(sel);
  sel = build(true);
  EXPECT_EQ(Selected(sel), 2);
  Done(sel);
  while (children.size() < 16) addChild();
  sel = build(false);
  ASSERT_EQ(sel->GetColumns().size(), 2u);
  EXPECT_EQ(sel->GetColumns()[0].nLast - sel->GetColumns()[0].nFirst + 1, 15);
  EXPECT_EQ(sel->GetColumns()[1].nLast - sel->GetColumns()[1].nFirst + 1, 1);
  CRect rc;
  sel->GetWindowRect(&rc);
  CClientDC dc(sel);
  const int h = sel->GetRowHeight(&dc);
  EXPECT_EQ(rc.Size(), CSize(2 * 175 + 4, (h + 1) * 15 + h + 123));
  // Left and Right go to the same row of the other column, at most its last.
  sel->SelectItem(5);
  sel->HandleKeyDown(VK_RIGHT);
  EXPECT_EQ(Selected(sel), 15);
  sel->HandleKeyDown(VK_LEFT);
  EXPECT_EQ(Selected(sel), 0);
  Done(sel);
  delete m;
  mdi->DestroyWindow();
}

TEST_F(DockingSelect, CtrlTabRunsReleasingCtrlChoosesAndAClickOutsideCancels) {
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPane* b = PaneWithWindow(2);
  PaneWithWindow(3);
  frame->RecalcLayout();
  manager->EnableKeyboardNavigation(KTNavigationSelectWindows);
  manager->SetActivePane(TRUE, a);
  a->SetFocus();
  wmtest::PumpA();
  // Tab released with Ctrl still down keeps it open; a second Ctrl+Tab
  // moves like Tab; Ctrl released chooses.
  script->Set({S::KeyUp(kTab), S::Down(kTab), S::KeyUp(kTab), S::KeyUp(kCtrl)});
  platform::display::InjectKey(kCtrl.vk, kCtrl.scan, true);
  platform::display::InjectKey(kTab.vk, kTab.scan, true);
  wmtest::PumpA();
  EXPECT_EQ(TestSelect::s_runs, 1);
  EXPECT_EQ(TestSelect::s_opened, 0);
  EXPECT_EQ(TestSelect::s_closed, 1);
  EXPECT_EQ(TestSelect::s_result, 1);
  EXPECT_TRUE(b->IsFocus());
  EXPECT_TRUE(frame->IsWindowEnabled());

  // A click outside closes without choosing; the focus goes back.
  manager->SetActivePane(TRUE, a);
  a->SetFocus();
  wmtest::PumpA();
  script->Set({S::Down(kTab), S::KeyUp(kTab), S::Press(CPoint(5, 5)), S::Release(CPoint(5, 5)), S::KeyUp(kCtrl)});
  platform::display::InjectKey(kCtrl.vk, kCtrl.scan, true);
  platform::display::InjectKey(kTab.vk, kTab.scan, true);
  wmtest::PumpA();
  EXPECT_EQ(TestSelect::s_runs, 2);
  EXPECT_EQ(TestSelect::s_result, 2);
  EXPECT_TRUE(a->IsFocus());
  EXPECT_EQ(::GetCapture(), nullptr);
  // The selector runs inside the keyboard hook that took the Tab which
  // opened it: the Tab's release its loop read stands once the hook
  // returns, and Tab is not held.
  EXPECT_FALSE(::GetKeyState(kTab.vk) & 0x8000);
}

TEST_F(DockingSelect, AltF6PostsTheWindowCommandsAndAltMinusOnAHiddenPaneIsSwallowed) {
  CKTDockingPane* a = PaneWithWindow(1);
  frame->RecalcLayout();
  manager->EnableKeyboardNavigation(KTNavigationNextPane | KTNavigationPaneMenu);
  frame->SetFocus();
  wmtest::PumpA();
  auto posted = [&]() -> WPARAM {
    MSG msg;
    if (!::PeekMessageA(&msg, manager->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) return 0;
    return msg.wParam;
  };
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_F6, kAlt | 1), 1);
  EXPECT_EQ(posted(), static_cast<WPARAM>(SC_NEXTWINDOW));
  HoldShift(true);
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_F6, kAlt | 1), 1);
  EXPECT_EQ(posted(), static_cast<WPARAM>(SC_PREVWINDOW));
  HoldShift(false);
  // Alt+minus: nothing without an active pane; the menu command for a
  // docked one; swallowed but nothing posted for an auto-hidden one.
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_OEM_MINUS, kAlt | 1), 0);
  manager->SetActivePane(TRUE, a);
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_SUBTRACT, kAlt | 1), 1);
  EXPECT_EQ(posted(), static_cast<WPARAM>(SC_KEYMENU));
  manager->HidePane(a);
  manager->SetActivePane(TRUE, a);
  frame->SetFocus();
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_OEM_MINUS, kAlt | 1), 1);
  EXPECT_EQ(posted(), 0u);
  // Without the bit the keys go on.
  manager->EnableKeyboardNavigation(KTNavigationSelectPanes);
  EXPECT_EQ(CKTDockingPaneKeyboardHook::KeyboardProc(0, VK_F6, kAlt | 1), 0);
  EXPECT_EQ(posted(), 0u);
}

}  // namespace
