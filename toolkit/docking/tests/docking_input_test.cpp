// What reaches the panes from outside the tree: system commands, pane
// icons from a bitmap, accessibility clients, the tabbed container's tab
// strip (tab drags, help, drag-over switching).
#include "platform/base/codepage.h"
#include "platform/kernel/clock.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

using dockingtest::DockingFixture;

class DockingInput : public DockingFixture {
 protected:
  // A pane with a window of its own, docked on the left.
  CKTDockingPane* PaneWithWindow(int id, CKTDockingPaneBase* neighbour = nullptr) {
    CKTDockingPane* pane = manager->CreatePane(id, CRect(0, 0, 150, 100), KTDockLeft, neighbour);
    auto* wnd = new CWnd;
    EXPECT_TRUE(wnd->Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
    windows.push_back(wnd);
    pane->Attach(wnd);
    return pane;
  }
  void TearDown() override {
    delete manager;
    manager = nullptr;
    for (CWnd* w : windows) delete w;
    DockingFixture::TearDown();
  }
  static VARIANT Child(LONG n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  }
  static CString Text(BSTR b) {
    CString s;
    int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, b, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      ::WideCharToMultiByte(CP_THREAD_ACP, 0, b, -1, s.GetBuffer(n), n, nullptr, nullptr);
      s.ReleaseBuffer();
    }
    ::SysFreeString(b);
    return s;
  }
  std::vector<CWnd*> windows;
};

TEST_F(DockingInput, NextAndPreviousWindowCommandsWalkThePanes) {
  HWND hManager = manager->GetSafeHwnd();
  EXPECT_EQ(::SendMessageA(hManager, WM_SYSCOMMAND, SC_NEXTWINDOW, 0), 0);  // no pane
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPane* b = PaneWithWindow(2, a);
  frame->RecalcLayout();
  manager->SetActivePane(TRUE, a);
  EXPECT_EQ(::SendMessageA(hManager, WM_SYSCOMMAND, SC_NEXTWINDOW, 0), 1);
  EXPECT_TRUE(b->IsFocus());
  manager->SetActivePane(TRUE, b);
  EXPECT_EQ(::SendMessageA(hManager, WM_SYSCOMMAND, SC_PREVWINDOW, 0), 1);
  EXPECT_TRUE(a->IsFocus());
  // Alt+'-' without an active pane, or with an auto-hidden one, opens no
  // menu (a menu would wait here for input).
  manager->SetActivePane(FALSE, b);
  manager->SetActivePane(FALSE, a);
  ::SendMessageA(hManager, WM_SYSCOMMAND, SC_KEYMENU, '-');
  manager->HidePane(a);
  manager->SetActivePane(TRUE, a);
  ::SendMessageA(hManager, WM_SYSCOMMAND, SC_KEYMENU, '-');
}

TEST_F(DockingInput, IconsFromABitmapOnlyWhenTheCountMatches) {
  // The toolkit's 64x16 bitmap 9102 holds four 16x16 images.
  const int ids[] = {5, 0, 7, -1};
  EXPECT_FALSE(manager->SetIcons(9102, ids, 3, RGB(255, 0, 255)));
  EXPECT_EQ(manager->GetIcon(5, 16), nullptr);
  EXPECT_FALSE(manager->SetIcons(1, ids, 4, RGB(255, 0, 255)));  // no such bitmap
  EXPECT_TRUE(manager->SetIcons(9102, ids, 4, RGB(255, 0, 255)));
  EXPECT_NE(manager->GetIcon(5, 16), nullptr);
  EXPECT_NE(manager->GetIcon(7, 16), nullptr);
  EXPECT_EQ(manager->GetIcon(0, 16), nullptr);
}

TEST_F(DockingInput, AccessibleManagerPanesAndContainer) {
  CKTDockingPane* a = PaneWithWindow(1);
  a->SetTitle("Output\nOut");
  CKTDockingPane* b = PaneWithWindow(2);
  b->SetTitle("Tasks");
  manager->AttachPane(b, a);
  CKTDockingPane* closed = manager->CreatePane(3, CRect(0, 0, 100, 100), KTDockLeft);
  manager->ClosePane(closed);
  frame->RecalcLayout();

  IAccessible* acc = &manager->m_xAccessible;
  LONG count = 0;
  EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  BSTR name = nullptr;
  ASSERT_EQ(acc->get_accName(Child(CHILDID_SELF), &name), S_OK);
  EXPECT_EQ(Text(name), CString("KTDockingPaneManager"));
  VARIANT role;
  acc->get_accRole(Child(CHILDID_SELF), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PROPERTYPAGE);

  // The panes: name the tab caption, description the title, page tabs;
  // selected and closed show in the state.
  IDispatch* first = nullptr;
  ASSERT_EQ(acc->get_accChild(Child(1), &first), S_OK);
  EXPECT_EQ(first, static_cast<IDispatch*>(&a->m_xAccessible));
  first->Release();
  IAccessible* pa = &a->m_xAccessible;
  pa->get_accName(Child(CHILDID_SELF), &name);
  EXPECT_EQ(Text(name), CString("Out"));
  pa->get_accDescription(Child(CHILDID_SELF), &name);
  EXPECT_EQ(Text(name), CString("Output"));
  pa->get_accRole(Child(CHILDID_SELF), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETAB);
  struct Row {
    CKTDockingPane* pane;
    LONG state;
  } rows[] = {
      {a, STATE_SYSTEM_SELECTABLE},
      {b, STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED},
      {closed, STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE},
  };
  for (const Row& r : rows) {
    VARIANT state;
    r.pane->m_xAccessible.get_accState(Child(CHILDID_SELF), &state);
    EXPECT_EQ(state.lVal, r.state) << r.pane->GetId();
  }
  LONG paneChildren = -1;
  closed->m_xAccessible.get_accChildCount(&paneChildren);
  EXPECT_EQ(paneChildren, 0);
  a->m_xAccessible.get_accChildCount(&paneChildren);
  EXPECT_EQ(paneChildren, 1);
  // The default action switches to the pane; its location is its tab.
  EXPECT_EQ(pa->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  auto* group = a->GetTabbedContainer();
  EXPECT_EQ(group->GetSelected(), a);
  LONG x, y, cx, cy;
  ASSERT_EQ(pa->accLocation(&x, &y, &cx, &cy, Child(CHILDID_SELF)), S_OK);
  CRect tab = group->FindTab(a)->GetRect();
  group->GetWnd()->ClientToScreen(&tab);
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), tab);

  // The container: its window, two tabs and five caption buttons; the
  // close button is a push button that closes the selected pane.
  IAccessible* ga = &group->m_xAccessible;
  ga->get_accChildCount(&count);
  EXPECT_EQ(count, 1 + 2 + 5);
  ga->get_accRole(Child(CHILDID_SELF), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETABLIST);
  ga->get_accRole(Child(4), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
  VARIANT state;
  ga->get_accState(Child(5), &state);  // maximize: hidden without the option
  EXPECT_EQ(state.lVal, STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(ga->accDoDefaultAction(Child(4)), S_OK);
  EXPECT_TRUE(a->IsClosed());
}

TEST_F(DockingInput, DraggingATabAlongTheStripReordersThePanes) {
  CKTDockingPane* a = PaneWithWindow(1);
  a->SetTitle("First");
  CKTDockingPane* b = PaneWithWindow(2);
  b->SetTitle("Second");
  manager->AttachPane(b, a);
  frame->RecalcLayout();
  auto* group = a->GetTabbedContainer();
  ASSERT_TRUE(group->IsTabsVisible());
  ASSERT_EQ(group->GetItemCount(), 2);
  HWND hWnd = group->GetPaneHwnd();
  CPoint onFirst = group->GetItem(0)->GetRect().CenterPoint();
  CPoint onSecond = group->GetItem(1)->GetRect().CenterPoint();
  EXPECT_EQ(group->HitTest(onFirst), 0);

  ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onFirst.x, onFirst.y));
  EXPECT_EQ(group->GetDraggedPane(), a);
  EXPECT_EQ(group->GetSelected(), a);
  ::SendMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onSecond.x, onSecond.y));
  EXPECT_EQ(group->GetPaneByTab(0), b);
  EXPECT_EQ(group->GetPaneByTab(1), a);
  ::SendMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onSecond.x + 1, onSecond.y));  // no second swap
  EXPECT_EQ(group->GetPaneByTab(1), a);
  ::SendMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(onSecond.x, onSecond.y));
  EXPECT_EQ(group->GetDraggedPane(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);

  // Refused, the press only selects; dragged off the strip without a
  // refusal of action 16, the tab drag ends and a docking drag of the pane
  // begins (Esc ends it here).
  frame->answer = [](WPARAM code, LPARAM l) -> LRESULT {
    auto* act = reinterpret_cast<DockingPaneAction*>(l);
    if (code == KTNotifyAction && act->action == KTActionDragging) act->bCancel = TRUE;
    return 0;
  };
  onFirst = group->GetItem(0)->GetRect().CenterPoint();
  ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onFirst.x, onFirst.y));
  EXPECT_EQ(group->GetDraggedPane(), nullptr);
  EXPECT_EQ(group->GetSelected(), b);
  frame->answer = nullptr;
  ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onFirst.x, onFirst.y));
  ASSERT_EQ(group->GetDraggedPane(), b);
  frame->heard.clear();
  ::PostMessageA(frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  ::SendMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onFirst.x, 2));
  EXPECT_EQ(group->GetDraggedPane(), nullptr);
  EXPECT_EQ(Actions(), (std::vector<int>{KTActionDetaching, KTActionFloating}));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(b->GetTabbedContainer(), group);
}

TEST_F(DockingInput, HelpIdsAndDragOverTabSwitching) {
  CKTDockingPane* a = PaneWithWindow(5);
  CKTDockingPane* b = PaneWithWindow(6);
  b->m_nHelpId = 40;
  manager->AttachPane(b, a);
  frame->RecalcLayout();
  auto* group = a->GetTabbedContainer();
  CPoint onFirst = group->GetItem(0)->GetRect().CenterPoint();
  CPoint onSecond = group->GetItem(1)->GetRect().CenterPoint();
  HWND hWnd = group->GetPaneHwnd();
  EXPECT_EQ(::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(onFirst.x, onFirst.y)), 0x20005);
  EXPECT_EQ(::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(onSecond.x, onSecond.y)), 0x20000 + 40);

  CKTTabPaintManager* tabs = manager->GetPaintManager()->GetPanelPaintManager();
  auto* target = group->GetDropTarget();
  // Mode 0: nothing; mode 1: at once; never a drop effect.
  tabs->m_nDragOverSwitching = 0;
  EXPECT_EQ(target->OnDragOver(nullptr, nullptr, 0, onFirst), DROPEFFECT_NONE);
  EXPECT_EQ(group->GetSelected(), b);
  tabs->m_nDragOverSwitching = 1;
  EXPECT_EQ(target->OnDragOver(nullptr, nullptr, 0, onFirst), DROPEFFECT_NONE);
  EXPECT_EQ(group->GetSelected(), a);
  // Mode 2: only after resting more than 300 ms on one point.
  platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
  tabs->m_nDragOverSwitching = 2;
  target->OnDragOver(nullptr, nullptr, 0, onSecond);
  platform::FakeClock::Advance(300);
  target->OnDragOver(nullptr, nullptr, 0, onSecond);
  EXPECT_EQ(group->GetSelected(), a);
  platform::FakeClock::Advance(1);
  target->OnDragOver(nullptr, nullptr, 0, onSecond);
  EXPECT_EQ(group->GetSelected(), b);
  // Moving restarts the wait.
  target->OnDragOver(nullptr, nullptr, 0, onFirst);
  platform::FakeClock::Advance(200);
  target->OnDragOver(nullptr, nullptr, 0, CPoint(onFirst.x + 1, onFirst.y));
  platform::FakeClock::Advance(200);
  target->OnDragOver(nullptr, nullptr, 0, CPoint(onFirst.x + 1, onFirst.y));
  EXPECT_EQ(group->GetSelected(), b);
  tabs->m_nDragOverSwitching = 2;
  platform::FakeClock::Disable();
}

}  // namespace

namespace {

class DockingRollUp : public dockingtest::DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
  }
  void TearDown() override {
    platform::FakeClock::Disable();
    DockingFixture::TearDown();
  }
  void Tick(int ms) {
    platform::FakeClock::Advance(static_cast<uint64_t>(ms));
    wmtest::PumpA();
  }
  int Height(CKTDockingPaneMiniWnd* node) {
    CRect rc;
    node->GetWnd()->GetWindowRect(&rc);
    return rc.Height();
  }
};

TEST_F(DockingRollUp, AFrameRollsUpOutsideTheMouseAndOpensOnItsCaption) {
  manager->SetThemedFloatingFrames(TRUE);  // the caption with the pin is the theme's
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  CKTDockingPaneMiniWnd* node = manager->FloatPane(a, CRect(100, 100, 300, 260));
  ASSERT_NE(node->GetWnd(), nullptr);
  frame->SetFocus();
  platform::display::InjectMouseMove(700, 500);
  const int full = Height(node);
  const int rolled = manager->GetPaintManager()->GetCaptionHeight() + 8;

  node->ToggleRollUp();
  EXPECT_TRUE(node->IsCollapsed());
  for (int i = 0; i < 5; ++i) Tick(100);
  EXPECT_FALSE(node->IsRolling());
  Tick(100);  // the sixth tick outside
  EXPECT_TRUE(node->IsRolling());
  // Eight steps of 16 ms, each a smaller share of the full height.
  std::vector<int> heights;
  for (int i = 0; i < 8; ++i) {
    Tick(16);
    heights.push_back(Height(node));
  }
  for (int k = 0; k < 8; ++k) EXPECT_EQ(heights[static_cast<size_t>(k)], std::max(full * (7 - k) / 8, rolled)) << k;
  Tick(16);
  EXPECT_FALSE(node->IsRolling());
  EXPECT_EQ(Height(node), rolled);

  // A mouse move over the caption opens it in one step; eight ticks
  // outside roll it up again; the focus inside keeps it open.
  ::SendMessageA(node->GetPaneHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 6));
  EXPECT_EQ(Height(node), full);
  EXPECT_TRUE(node->IsOpen());
  for (int i = 0; i < 7; ++i) Tick(100);
  EXPECT_FALSE(node->IsRolling());
  ::SetFocus(node->GetPaneHwnd());
  for (int i = 0; i < 20; ++i) Tick(100);
  EXPECT_FALSE(node->IsRolling());
  frame->SetFocus();
  Tick(100);
  EXPECT_TRUE(node->IsRolling());
  for (int i = 0; i < 9; ++i) Tick(16);
  EXPECT_EQ(Height(node), rolled);

  // In roll-up mode a double click on the caption only turns roll-up off;
  // a second one docks.
  ::SendMessageA(node->GetPaneHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 6));
  EXPECT_FALSE(node->IsCollapsed());
  EXPECT_EQ(Height(node), full);
  EXPECT_TRUE(a->IsFloating());
  ::SendMessageA(node->GetPaneHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 6));
  EXPECT_FALSE(a->IsFloating());
}

}  // namespace

namespace {

class DockingSlide : public DockingRollUp {};

TEST_F(DockingSlide, AGroupSlidesOutInStepsAndBackWhenTheMouseLeaves) {
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 80), KTDockLeft);
  manager->HidePane(a);
  frame->RecalcLayout();
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  auto* group = a->GetTabbedContainer();
  const int full = panel->GetSlideRect(group).Width();
  // What is out: the group and its sizing edge.
  auto width = [&] {
    CRect rc, edge;
    group->GetWnd()->GetWindowRect(&rc);
    panel->GetEdgeWnd()->GetWindowRect(&edge);
    rc.UnionRect(rc, edge);
    return rc.Width();
  };
  frame->SetFocus();
  CRect strip;
  ::GetWindowRect(panel->GetPaneHwnd(), &strip);
  platform::display::InjectMouseMove(strip.left + 2, strip.top + 2);

  panel->SlideOut(a);
  EXPECT_EQ(panel->GetSlideSteps(), 8);
  std::vector<int> widths{width()};
  for (int i = 0; i < 7; ++i) {
    Tick(16);
    widths.push_back(width());
  }
  for (int k = 0; k < 8; ++k) EXPECT_EQ(widths[static_cast<size_t>(k)], (k + 1) * full / 8) << k;
  Tick(16);  // the slide ends
  EXPECT_EQ(width(), full);
  EXPECT_EQ(Actions().back(), KTActionExpanded);

  // Over the strip it stays out; six ticks outside both slide it in.
  for (int i = 0; i < 10; ++i) Tick(100);
  EXPECT_FALSE(panel->IsSlidingIn());
  platform::display::InjectMouseMove(strip.right + full + 50, strip.top + 50);
  for (int i = 0; i < 5; ++i) Tick(100);
  EXPECT_FALSE(panel->IsSlidingIn());
  Tick(100);
  EXPECT_TRUE(panel->IsSlidingIn());
  Tick(16);
  EXPECT_EQ(width(), 7 * full / 8);
  // Coming back reverses it.
  platform::display::InjectMouseMove(strip.left + 2, strip.top + 2);
  Tick(100 - 16);
  EXPECT_FALSE(panel->IsSlidingIn());
  for (int i = 0; i < 3; ++i) Tick(16);
  EXPECT_EQ(width(), full);

  // While the application is inactive it stays out.
  platform::display::InjectMouseMove(strip.right + full + 50, strip.top + 50);
  platform::display::InjectAppActivation(false);
  wmtest::PumpA();
  for (int i = 0; i < 10; ++i) Tick(100);
  EXPECT_FALSE(panel->IsSlidingIn());
  platform::display::InjectAppActivation(true);
  frame->SetActiveWindow();
  frame->SetFocus();
  for (int i = 0; i < 6; ++i) Tick(100);
  EXPECT_TRUE(panel->IsSlidingIn());
  for (int i = 0; i < 8; ++i) Tick(16);
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(group->GetPaneHwnd()));
  EXPECT_EQ(Actions().back(), KTActionCollapsed);
}

// Escape during a live resize of a slid-out group ends it and gives back
// the size from before the press; the edge lets the capture go.
TEST_F(DockingSlide, EscapeDuringALiveResizeRestoresTheSize) {
  manager->m_bSplitterTracker = FALSE;
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 80), KTDockLeft);
  manager->HidePane(a);
  frame->RecalcLayout();
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  auto* group = a->GetTabbedContainer();
  frame->SetFocus();
  CRect strip;
  ::GetWindowRect(panel->GetPaneHwnd(), &strip);
  platform::display::InjectMouseMove(strip.left + 2, strip.top + 2);
  panel->SlideOut(a);
  for (int i = 0; i < 9; ++i) Tick(16);
  auto width = [&] {
    CRect rc;
    group->GetWnd()->GetWindowRect(&rc);
    return rc.Width();
  };
  const int full = width();
  const CSize before = group->m_szDocking;
  HWND hEdge = panel->GetEdgeWnd()->GetSafeHwnd();

  ::SendMessageA(hEdge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(31, 5));
  EXPECT_EQ(width(), full + 30);
  EXPECT_TRUE(panel->IsResizing());
  EXPECT_EQ(::GetCapture(), hEdge);
  platform::display::InjectKey(VK_ESCAPE, 1, true);
  platform::display::InjectKey(VK_ESCAPE, 1, false);
  wmtest::PumpA();
  EXPECT_FALSE(panel->IsResizing());
  EXPECT_EQ(width(), full);
  EXPECT_EQ(group->m_szDocking, before);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Actions().back(), KTActionSplitterResized);
  // Moves after the Escape no longer resize.
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 5));
  EXPECT_EQ(width(), full);
  EXPECT_EQ(panel->GetSlidOut(), group);
}

// Pointing at a tab slides its pane out; a pane that asks for a click
// (option 0x400) comes out only on one.
TEST_F(DockingSlide, HoverSlidesOutUnlessThePaneAsksForAClick) {
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 80), KTDockLeft);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 200, 80), KTDockLeft);
  b->SetOptions(KTPaneSlideOutOnClick);
  manager->m_bHideGroupOnButtonClick = FALSE;
  manager->HidePane(a);
  manager->HidePane(b);
  frame->RecalcLayout();
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  HWND hStrip = panel->GetPaneHwnd();
  CRect rc;
  ::GetClientRect(hStrip, &rc);
  std::vector<CRect> tabs = manager->GetPaintManager()->GetAutoHideTabRects(panel, rc);
  ASSERT_EQ(tabs.size(), 2u);
  CPoint onA = tabs[0].CenterPoint(), onB = tabs[1].CenterPoint();
  EXPECT_EQ(panel->HitTestTab(onA), a);
  EXPECT_EQ(panel->HitTestTab(onB), b);

  ::SendMessageA(hStrip, WM_MOUSEHOVER, 0, MAKELPARAM(onB.x, onB.y));
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
  ::SendMessageA(hStrip, WM_MOUSEHOVER, 0, MAKELPARAM(onA.x, onA.y));
  EXPECT_EQ(panel->GetSlidOut(), a->GetTabbedContainer());
  ::SendMessageA(hStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onB.x, onB.y));
  EXPECT_EQ(panel->GetSlidOut(), b->GetTabbedContainer());
  // A right press names the pane to the owner.
  frame->heard.clear();
  ::SendMessageA(hStrip, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(onA.x, onA.y));
  ASSERT_FALSE(frame->heard.empty());
  EXPECT_EQ(frame->heard.front().code, static_cast<WPARAM>(KTNotifyRClick));
}

// Floating frames are translucent by the manager's opacity while the focus
// is elsewhere, opaque while it is inside them.
TEST_F(DockingInput, FloatingFramesFadeWhileTheFocusIsElsewhere) {
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPaneMiniWnd* node = manager->FloatPane(a, CRect(100, 100, 300, 260));
  HWND hFrame = node->GetPaneHwnd();
  ASSERT_NE(hFrame, nullptr);
  EXPECT_FALSE(::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_LAYERED);
  frame->SetFocus();
  manager->SyncActivePane();
  manager->SetFloatingFramesOpacity(128);
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_LAYERED);
  ASSERT_TRUE(::GetLayeredWindowAttributes(hFrame, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  a->SetFocus();
  manager->SyncActivePane();
  EXPECT_TRUE(node->IsActive());
  ::GetLayeredWindowAttributes(hFrame, nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 255);
  manager->SetFloatingFramesOpacity(255);
  EXPECT_FALSE(::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// Without the themed look a floating frame has the system's border and
// caption and its tree fills the client area; switching the option gives
// frames already floating the theme's border and caption (drawn and hit
// tested by the frame) and takes it back, keeping the window's rectangle
// and ending roll-up.
TEST_F(DockingInput, FloatingFramesSwitchBetweenTheSystemAndTheThemedLook) {
  CKTDockingPane* a = PaneWithWindow(1);
  ASSERT_FALSE(manager->m_bThemedFloatingFrames);
  CKTDockingPaneMiniWnd* node = manager->FloatPane(a, CRect(100, 100, 300, 260));
  HWND hFrame = node->GetPaneHwnd();
  ASSERT_NE(hFrame, nullptr);
  const DWORD frameStyles = WS_CAPTION | WS_THICKFRAME;
  auto style = [&] { return static_cast<DWORD>(::GetWindowLongA(hFrame, GWL_STYLE)) & frameStyles; };
  auto windowRect = [&] {
    CRect rc;
    ::GetWindowRect(hFrame, &rc);
    return rc;
  };
  auto treeRect = [&] {
    CRect rc;
    ::GetWindowRect(a->GetTabbedContainer()->GetPaneHwnd(), &rc);
    return rc;
  };
  auto clientRect = [&] {
    CRect rc;
    ::GetClientRect(hFrame, &rc);
    ::MapWindowPoints(hFrame, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  };
  EXPECT_EQ(style(), frameStyles);
  const CRect rcWindow = windowRect();
  EXPECT_EQ(treeRect(), clientRect());
  EXPECT_LT(clientRect().Height(), rcWindow.Height());
  CString title;
  CWnd::FromHandle(hFrame)->GetWindowText(title);
  EXPECT_EQ(title, a->GetTitle());  // the system caption shows the title
  EXPECT_EQ(::SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(rcWindow.CenterPoint().x, clientRect().top - 2)),
            HTCAPTION);

  manager->SetThemedFloatingFrames(TRUE);
  EXPECT_EQ(style(), 0u);
  EXPECT_EQ(windowRect(), rcWindow);
  EXPECT_EQ(clientRect(), rcWindow);
  CRect inner = node->GetTreeRect(CRect(0, 0, rcWindow.Width(), rcWindow.Height()));
  inner.OffsetRect(rcWindow.TopLeft());
  EXPECT_EQ(treeRect(), inner);
  EXPECT_GT(inner.top, rcWindow.top + 3);  // the themed caption band
  EXPECT_EQ(::SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(rcWindow.left, rcWindow.top)), HTTOPLEFT);

  // Leaving the themed look ends roll-up with the full height back.
  node->ToggleRollUp();
  ASSERT_TRUE(node->IsCollapsed());
  manager->SetThemedFloatingFrames(FALSE);
  EXPECT_FALSE(node->IsCollapsed());
  EXPECT_EQ(style(), frameStyles);
  EXPECT_EQ(windowRect(), rcWindow);
  EXPECT_EQ(treeRect(), clientRect());

  // A frame floated while themed is made themed.
  manager->SetThemedFloatingFrames(TRUE);
  CKTDockingPane* b = PaneWithWindow(2);
  CKTDockingPaneMiniWnd* other = manager->FloatPane(b, CRect(400, 100, 600, 260));
  EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(other->GetPaneHwnd(), GWL_STYLE)) & frameStyles, 0u);
}

// Tooltips: a caption button's is its toolkit string, the caption's the
// selected pane's title tooltip.
TEST_F(DockingInput, TooltipsOfCaptionButtonsAndTheCaption) {
  CKTDockingPane* a = PaneWithWindow(1);
  a->SetTitleToolTip("客户的全部资料");
  frame->RecalcLayout();
  auto* group = a->GetTabbedContainer();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CRect rcClient;
  group->GetWnd()->GetClientRect(&rcClient);
  group->PaintWindow(group->GetWnd(), &dc, rcClient);  // the drawing places the buttons
  CRect close = group->FindCaptionButton(KTCaptionButtonClose)->GetRect();
  ASSERT_FALSE(close.IsRectEmpty());
  struct Row {
    CPoint pt;
    INT_PTR id;
    const char* text;
  } rows[] = {
      {close.CenterPoint(), KTCaptionButtonClose, "关闭"},
      {CPoint(4, close.CenterPoint().y), 2, "客户的全部资料"},
      {CPoint(4, group->GetClientRect().Height() - 4), -1, nullptr},
  };
  for (const Row& r : rows) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(group->OnToolHitTest(group->GetWnd(), r.pt, &ti), r.id) << r.id;
    if (!r.text) continue;
    ASSERT_NE(ti.lpszText, nullptr);
    EXPECT_STREQ(ti.lpszText, r.text);
    free(ti.lpszText);
  }
}

// Windows that arrive after the frame's initial update get one of their
// own; before it, the frame's pass reaches them.
TEST_F(DockingInput, AWindowAttachedAfterTheInitialUpdateGetsItsOwn) {
  struct Counting : public CWnd {
    int updates = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_INITIALUPDATE) ++updates;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 100), KTDockLeft);
  Counting early, late;
  ASSERT_TRUE(early.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
  ASSERT_TRUE(late.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
  a->Attach(&early);
  EXPECT_EQ(early.updates, 0);
  EXPECT_FALSE(manager->IsInitialUpdateDone());
  manager->SendMessage(WM_INITIALUPDATE);
  EXPECT_TRUE(manager->IsInitialUpdateDone());
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 100), KTDockLeft);
  b->Attach(&late);
  EXPECT_EQ(late.updates, 1);
  manager->m_bSendInitialUpdate = FALSE;
  a->Detach();
  a->Attach(&early);
  EXPECT_EQ(early.updates, 0);
  a->Detach();
  b->Detach();
}

// The slid-out group is sized at its inner edge: never narrower than the
// minimum pane size plus the edge, never leaving less than the minimum
// pane size of the docking area uncovered.
TEST_F(DockingSlide, TheEdgeSizesTheSlidOutGroupWithinItsLimits) {
  CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);  // out at once
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 80), KTDockLeft);
  manager->HidePane(a);
  frame->RecalcLayout();
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  panel->SlideOut(a);
  CWnd* edge = panel->GetEdgeWnd();
  ASSERT_NE(edge, nullptr);
  const CRect area = panel->GetArea();
  const int minimum = manager->m_nMinimumPaneSize;
  auto slid = [&] {
    CRect rc;
    edge->GetWindowRect(&rc);
    frame->ScreenToClient(&rc);
    CRect group = a->GetTabbedContainer()->GetClientRect();
    EXPECT_EQ(rc.left, group.right);  // the edge lies beside the group
    return CRect(group.left, group.top, rc.right, group.bottom);
  };
  EXPECT_EQ(slid().Width(), 200);

  manager->m_bSplitterTracker = FALSE;
  HWND hEdge = edge->GetSafeHwnd();
  frame->heard.clear();
  ::SendMessageA(hEdge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-60, 10));
  EXPECT_EQ(slid().Width(), 200 - 61);
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5000, 10));
  EXPECT_GE(slid().Width(), minimum + 4);
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5000, 10));
  EXPECT_EQ(slid().right, area.right - minimum);
  ::SendMessageA(hEdge, WM_LBUTTONUP, 0, MAKELPARAM(5000, 10));
  EXPECT_EQ(Actions().front(), KTActionSplitterResizing);
  EXPECT_EQ(Actions().back(), KTActionSplitterResized);
  EXPECT_EQ(a->m_szDocking.cx, slid().Width());

  // Locked splitters lock the edge too.
  manager->SetLockSplitters(TRUE);
  int width = slid().Width();
  ::SendMessageA(hEdge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  ::SendMessageA(hEdge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-60, 10));
  ::SendMessageA(hEdge, WM_LBUTTONUP, 0, MAKELPARAM(-60, 10));
  EXPECT_EQ(slid().Width(), width);
  CKTDockingPaneManager::SetAnimationDelay(-1.0, 128, 16);
}

// A floating frame is sized at its 3-pixel border, within its tree's
// limits and never narrower than 46 pixels.
TEST_F(DockingInput, FloatingFramesSizeAtTheirBorder) {
  CKTDockingPane* a = PaneWithWindow(1);
  a->m_ptMinTrackSize = CPoint(120, 90);
  CKTDockingPaneMiniWnd* node = manager->FloatPane(a, CRect(100, 100, 300, 260));
  HWND hFrame = node->GetPaneHwnd();
  CRect rc;
  ::GetWindowRect(hFrame, &rc);
  struct Row {
    CPoint pt;
    LRESULT hit;
  } rows[] = {
      {CPoint(rc.left, rc.top), HTTOPLEFT},     {CPoint(rc.left + 50, rc.top + 1), HTTOP},
      {CPoint(rc.right - 1, rc.top), HTTOPRIGHT}, {CPoint(rc.left + 2, rc.top + 50), HTLEFT},
      {CPoint(rc.right - 3, rc.top + 50), HTRIGHT}, {CPoint(rc.left, rc.bottom - 1), HTBOTTOMLEFT},
      {CPoint(rc.left + 50, rc.bottom - 2), HTBOTTOM}, {CPoint(rc.right - 1, rc.bottom - 1), HTBOTTOMRIGHT},
  };
  for (const Row& r : rows)
    EXPECT_EQ(::SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(r.pt.x, r.pt.y)), r.hit) << r.pt.x << "," << r.pt.y;
  EXPECT_EQ(::SendMessageA(hFrame, WM_NCHITTEST, 0, MAKELPARAM(rc.left + 50, rc.top + 50)), HTCLIENT);
  MINMAXINFO mmi{};
  mmi.ptMaxTrackSize = CPoint(5000, 5000);
  ::SendMessageA(hFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_GT(mmi.ptMinTrackSize.x, 120);
  EXPECT_GT(mmi.ptMinTrackSize.y, 90);
  a->m_ptMinTrackSize = CPoint(0, 0);
  mmi = MINMAXINFO{};
  mmi.ptMaxTrackSize = CPoint(5000, 5000);
  ::SendMessageA(hFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 46);
}

// One group out at a time in a layout; showing the group that is sliding
// in turns it round.
TEST_F(DockingSlide, OneGroupOutAtATime) {
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  frame->SetFocus();
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 80), KTDockLeft);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 200, 80), KTDockRight);
  manager->HidePane(a);
  manager->HidePane(b);
  frame->RecalcLayout();
  CKTDockingPaneLayout* layout = manager->GetLayout();
  CKTDockingPaneAutoHidePanel* left = layout->GetAutoHidePanel(KTDockLeft);
  CKTDockingPaneAutoHidePanel* right = layout->GetAutoHidePanel(KTDockRight);
  ASSERT_TRUE(left && right);
  left->SlideOut(a);
  for (int i = 0; i < 8; ++i) Tick(16);
  right->SlideOut(b);
  EXPECT_EQ(left->GetSlidOut(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(a->GetTabbedContainer()->GetPaneHwnd()));
  EXPECT_EQ(right->GetSlidOut(), b->GetTabbedContainer());

  for (int i = 0; i < 8; ++i) Tick(16);
  platform::display::InjectMouseMove(2, 2);
  for (int i = 0; i < 6; ++i) Tick(100);
  ASSERT_TRUE(right->IsSlidingIn());
  Tick(16);
  int step = right->GetSlideStep();
  right->SlideOut(b);
  EXPECT_FALSE(right->IsSlidingIn());
  Tick(16);
  EXPECT_EQ(right->GetSlideStep(), step + 1);
}

}  // namespace

