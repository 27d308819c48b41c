// The pane tree: the splitter's space sharing, the docking operations and
// the tabbed container's groups.
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/foundation/resource_images.h"

namespace {

using dockingtest::DockingFixture;

class DockingTree : public DockingFixture {
 protected:
  // A snapshot layout's free-standing tabbed container with one pane of
  // the given limits and docking size.
  CKTDockingPaneTabbedContainer* Group(CKTDockingPaneLayout* pLayout, int cx, int minX = 0, int maxX = 32000) {
    auto* pane = static_cast<CKTDockingPane*>(manager->CreateNode(KTNodePane, pLayout));
    pane->SetId(++nextId);
    pane->m_ptMinTrackSize.x = minX;
    pane->m_ptMaxTrackSize.x = maxX;
    KT_DOCKINGPANE_INFO info;
    info.pPane = pane;
    pLayout->GetPaneList().push_back(info);
    auto* group = static_cast<CKTDockingPaneTabbedContainer*>(manager->CreateNode(KTNodeTabbedContainer, pLayout));
    group->AddPane(pane);
    group->m_bShowCaption = FALSE;  // no decoration: the numbers are the splitter's
    group->m_szDocking = CSize(cx, 100);
    return group;
  }
  int nextId = 0;
};

// Rows of children in a 600-pixel row with a 4-pixel splitter: their wishes
// and limits, and the widths they get.
TEST_F(DockingTree, SplitterSharesARowByWishesAndLimits) {
  struct Child {
    int cx, minX, maxX;
  };
  struct Row {
    const char* name;
    std::vector<Child> children;
    std::vector<int> widths;
  } rows[] = {
      {"proportional", {{100, 0, 32000}, {300, 0, 32000}}, {149, 447}},
      {"a share below the minimum fixes the child", {{200, 200, 32000}, {1000, 0, 32000}}, {200, 396}},
      {"a wish below the minimum is raised to it", {{10, 200, 32000}, {300, 0, 32000}}, {238, 358}},
      {"a maximum fixes the child", {{300, 0, 100}, {100, 0, 32000}}, {100, 496}},
      {"three equal", {{100, 0, 32000}, {100, 0, 32000}, {100, 0, 32000}}, {197, 197, 198}},
  };
  for (const Row& r : rows) {
    CKTDockingPaneLayout* pLayout = manager->CreateLayout();
    auto* split = static_cast<CKTDockingPaneSplitterContainer*>(manager->CreateNode(KTNodeSplitterContainer, pLayout));
    split->SetHorizontal(TRUE);
    std::vector<CKTDockingPaneTabbedContainer*> groups;
    for (const Child& c : r.children) {
      groups.push_back(Group(pLayout, c.cx, c.minX, c.maxX));
      split->AppendChild(groups.back());
    }
    split->OnSizeParent(frame, CRect(0, 0, 600, 300), nullptr);
    std::vector<int> widths;
    for (auto* g : groups) widths.push_back(g->GetClientRect().Width());
    EXPECT_EQ(widths, r.widths) << r.name;
    // Gaps of the splitter size between neighbours.
    for (size_t i = 1; i < groups.size(); ++i)
      EXPECT_EQ(groups[i]->GetClientRect().left - groups[i - 1]->GetClientRect().right, 4) << r.name;

    KTDockingMinMax mm;
    split->GetMinMaxInfo(&mm);
    int sumMin = 0;
    for (const Child& c : r.children) sumMin += c.minX;
    EXPECT_EQ(mm.ptMinTrackSize.x, sumMin + 4 * static_cast<int>(r.children.size() - 1)) << r.name;
    pLayout->InternalRelease();
  }
}

TEST_F(DockingTree, TheChildHoldingTheClientTakesTheSlack) {
  CKTDockingPane* left = manager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  CKTDockingPane* right = manager->CreatePane(2, CRect(0, 0, 100, 100), KTDockRight);
  CKTDockingPaneLayout* pLayout = manager->GetLayout();
  pLayout->Reposition(frame, CRect(0, 0, 800, 500), nullptr);
  CRect rcClient = pLayout->GetClientContainer()->GetClientRect();
  EXPECT_EQ(left->GetContainer()->GetClientRect().Width(), 150);
  EXPECT_EQ(right->GetContainer()->GetClientRect().Width(), 100);
  EXPECT_EQ(rcClient.Width(), 800 - 150 - 100 - 2 * 4);
  // Its docking size is rewritten to what it took.
  EXPECT_EQ(pLayout->GetClientContainer()->m_szDocking.cx, rcClient.Width());
}

TEST_F(DockingTree, DockingBesideTheTopContainerAndNeighbours) {
  CKTDockingPaneLayout* pLayout = manager->GetLayout();
  // The top container is horizontal; docking at the bottom re-roots it.
  CKTDockingPane* bottom = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockBottom);
  auto* top = pLayout->GetTopContainer();
  EXPECT_FALSE(top->IsHorizontal());
  EXPECT_EQ(top->GetCount(), 2);
  EXPECT_EQ(top->GetLastChild(), bottom->GetContainer());

  // Left of a vertical top container: a new horizontal top [new, old].
  CKTDockingPane* left = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockLeft);
  auto* newTop = pLayout->GetTopContainer();
  EXPECT_TRUE(newTop->IsHorizontal());
  EXPECT_EQ(newTop->GetFirstChild(), left->GetContainer());
  EXPECT_EQ(newTop->GetLastChild(), top);
  EXPECT_EQ(manager->GetPaneDirection(left), KTDockLeft);
  EXPECT_EQ(manager->GetPaneDirection(bottom), KTDockBottom);

  // Direction 7 acts as top.
  CKTDockingPane* seven = manager->CreatePane(3, CRect(0, 0, 100, 80), 7);
  EXPECT_EQ(manager->GetPaneDirection(seven), KTDockTop);

  // Beside a neighbour: the neighbour's splitter gets the new group.
  CKTDockingPane* under = manager->CreatePane(4, CRect(0, 0, 100, 80), KTDockBottom, left);
  EXPECT_EQ(under->GetContainer()->GetContainer(), left->GetContainer()->GetContainer());
  EXPECT_FALSE(static_cast<CKTDockingPaneSplitterContainer*>(under->GetContainer()->GetContainer())->IsHorizontal());

  // A hidden neighbour means the top container.
  manager->HidePane(left);
  ASSERT_TRUE(left->IsHidden());
  CKTDockingPane* beside = manager->CreatePane(5, CRect(0, 0, 100, 80), KTDockRight, left);
  EXPECT_EQ(beside->GetContainer()->GetContainer(), pLayout->GetTopContainer());

  EXPECT_EQ(manager->GetPaneDirection(pLayout->GetClientContainer()), KTDockNone);
  manager->FloatPane(beside, CRect(10, 10, 200, 200));
  EXPECT_EQ(manager->GetPaneDirection(beside), KTDockFloating);
  EXPECT_TRUE(beside->IsFloating());
}

TEST_F(DockingTree, AutoHideLeavesAPaneThatCannotHideDocked) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockRight);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockRight);
  manager->AttachPane(b, a);
  b->SetOptions(KTPaneNoHideable);
  manager->HidePane(a);
  EXPECT_TRUE(a->IsHidden());
  EXPECT_FALSE(b->IsHidden());
  EXPECT_FALSE(b->IsClosed());
  EXPECT_EQ(manager->GetPaneDirection(a), KTDockRight);
  EXPECT_EQ(manager->GetPaneDirection(b), KTDockRight);
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockRight);
  ASSERT_NE(panel, nullptr);
  // The panel takes a strip only while it has groups.
  CRect rc(0, 0, 500, 400);
  EXPECT_FALSE(panel->TakeStrip(rc).IsRectEmpty());
  EXPECT_EQ(rc.right, 500 - manager->GetPaintManager()->GetTabHeight());

  // Back to its docked place.
  manager->ToggleAutoHide(a);
  EXPECT_FALSE(a->IsHidden());
  EXPECT_EQ(a->GetContainer(), b->GetContainer());
}

TEST_F(DockingTree, ShowingAClosedPane) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  manager->ClosePane(a);
  ASSERT_TRUE(a->IsClosed());
  manager->ShowPane(a, FALSE);
  EXPECT_FALSE(a->IsClosed());  // back into its last holder

  // A pane that never had a container stays closed.
  auto* never = static_cast<CKTDockingPane*>(manager->CreateNode(KTNodePane, manager->GetLayout()));
  never->SetId(9);
  KT_DOCKINGPANE_INFO info;
  info.pPane = never;
  manager->GetLayout()->GetPaneList().push_back(info);
  manager->ShowPane(never, FALSE);
  EXPECT_TRUE(never->IsClosed());
  EXPECT_TRUE(manager->ActivateNextPane(nullptr, TRUE));
}

TEST_F(DockingTree, TabbedGroupsCloseSelectAndMaximize) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  auto* group = a->GetTabbedContainer();
  EXPECT_FALSE(group->IsTabsVisible());
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockLeft);
  manager->AttachPane(b, a);
  EXPECT_TRUE(group->IsTabsVisible());
  CKTDockingPane* c = manager->CreatePane(3, CRect(0, 0, 100, 80), KTDockLeft);
  manager->AttachPane(c, a);
  group->SelectPane(b, FALSE, FALSE);
  manager->ClosePane(b);
  EXPECT_EQ(group->GetSelected(), c);  // the last remaining

  // The close button with the whole-group option: last to first, a refused
  // pane stays.
  manager->ShowPane(b, FALSE);
  ASSERT_EQ(group->GetCount(), 3);
  manager->m_bCloseGroupOnButtonClick = TRUE;
  frame->answer = [b](WPARAM code, LPARAM l) -> LRESULT {
    auto* act = reinterpret_cast<DockingPaneAction*>(l);
    if (code == KTNotifyAction && act->action == KTActionClosing && act->pPane == b) act->bCancel = TRUE;
    return 0;
  };
  frame->heard.clear();
  group->OnCaptionButtonClick(group->FindCaptionButton(KTCaptionButtonClose));
  EXPECT_TRUE(a->IsClosed());
  EXPECT_TRUE(c->IsClosed());
  EXPECT_FALSE(b->IsClosed());
  std::vector<CKTDockingPane*> closingOrder;
  for (auto& h : frame->heard)
    if (h.code == KTNotifyAction && h.action == KTActionClosing) closingOrder.push_back(h.pane);
  EXPECT_EQ(closingOrder, (std::vector<CKTDockingPane*>{b, c, a}));  // order at the click: a c b
  frame->answer = nullptr;

  // Pin state by docking state: docked shows the pin, floating hides it.
  group->OnSizeParent(frame, CRect(0, 0, 100, 100), nullptr);
  AFX_SIZEPARENTPARAMS params{};
  params.hDWP = reinterpret_cast<HDWP>(1);
  group->OnSizeParent(frame, CRect(0, 0, 100, 100), &params);
  EXPECT_TRUE(group->FindCaptionButton(KTCaptionButtonPin)->IsVisible());
}

TEST_F(DockingTree, DoubleClicksFollowThePaneOptions) {
  struct Row {
    DWORD options;
    BOOL onCaption;
    BOOL floats;
  } rows[] = {
      {0, TRUE, TRUE},
      {KTPaneNoCaptionDoubleClick, TRUE, FALSE},
      {KTPaneNoCaptionDoubleClick, FALSE, TRUE},
      {KTPaneNoTabDoubleClick, FALSE, FALSE},
      {KTPaneNoTabDoubleClick, TRUE, TRUE},
      {KTPaneNoFloatable, TRUE, FALSE},
  };
  for (const Row& r : rows) {
    manager->ResetLayout();
    CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
    a->SetOptions(r.options);
    auto* group = a->GetTabbedContainer();
    if (r.onCaption)
      group->OnCaptionDoubleClick();
    else
      group->OnTabDoubleClick(a);
    EXPECT_EQ(a->IsFloating(), r.floats) << r.options << " " << r.onCaption;
  }
}

TEST_F(DockingTree, MaximizingOneOfThreeGroupsAndRestoring) {
  manager->m_bShowMaximizeButton = TRUE;
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockBottom);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockRight, a);
  CKTDockingPane* c = manager->CreatePane(3, CRect(0, 0, 100, 80), KTDockRight, b);
  auto* row = static_cast<CKTDockingPaneSplitterContainer*>(a->GetContainer()->GetContainer());
  ASSERT_TRUE(row->IsHorizontal());
  ASSERT_EQ(row->GetCount(), 3);
  auto* gb = b->GetTabbedContainer();
  EXPECT_TRUE(gb->IsMaximizable());
  EXPECT_TRUE(gb->FindCaptionButton(KTCaptionButtonMaximize)->IsVisible());
  gb->Maximize();
  row->OnSizeParent(frame, CRect(0, 0, 600, 100), nullptr);
  EXPECT_EQ(a->GetContainer()->GetClientRect().Width(), 0);
  EXPECT_EQ(c->GetContainer()->GetClientRect().Width(), 0);
  EXPECT_TRUE(gb->FindCaptionButton(KTCaptionButtonRestore)->IsVisible());
  gb->Restore();
  row->OnSizeParent(frame, CRect(0, 0, 600, 100), nullptr);
  EXPECT_GT(a->GetContainer()->GetClientRect().Width(), 100);
  EXPECT_GT(c->GetContainer()->GetClientRect().Width(), 100);
}

TEST_F(DockingTree, CollectionFlattensAndDeletesEmptyContainers) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockBottom, a);
  size_t nodes = manager->GetLayout()->GetNodes().size();
  manager->DestroyPane(manager->FindPane(2));
  // The pane, its group and the wrapping splitter are gone.
  EXPECT_LT(manager->GetLayout()->GetNodes().size(), nodes - 1);
  EXPECT_EQ(manager->GetPaneDirection(a), KTDockLeft);
  // A node without panes makes no side panel; a pane does.
  EXPECT_EQ(manager->DockAsSidePanel(manager->GetClientPane(), KTDockLeft, CRect(0, 0, 10, 10)), nullptr);
  CKTDockingPaneBase* panel = manager->DockAsSidePanel(a, KTDockTop, CRect(0, 0, 10, 10));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetType(), KTNodeSidePanel);
  EXPECT_EQ(manager->GetPaneDirection(a), KTDockTop);
}

}  // namespace

namespace {

class DockingWindows : public dockingtest::DockingFixture {};

TEST_F(DockingWindows, FloatingFramesTitlesAndTheirCloseButton) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 80), KTDockLeft);
  a->SetTitle("Output");
  a->SetOptions(KTPaneNoCloseable);
  CKTDockingPaneMiniWnd* frameNode = manager->FloatPane(a, CRect(100, 100, 300, 260));
  ASSERT_NE(frameNode->GetWnd(), nullptr);
  EXPECT_EQ(a->GetDockingSite(), frameNode->GetWnd());
  EXPECT_FALSE(frameNode->FindCaptionButton(KTCaptionButtonClose)->IsVisible());
  EXPECT_EQ(frameNode->GetTitle(), CString("Output"));
  // Its system menu: no minimize or maximize, the close item greyed.
  HMENU hSys = ::GetSystemMenu(frameNode->GetPaneHwnd(), FALSE);
  ASSERT_NE(hSys, nullptr);
  EXPECT_EQ(::GetMenuState(hSys, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(::GetMenuState(hSys, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_TRUE(::GetMenuState(hSys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  // Closing the frame closes nothing that may not be closed.
  ::SendMessageA(frameNode->GetPaneHwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(a->IsClosed());
  ASSERT_TRUE(::IsWindow(frameNode->GetPaneHwnd()));
  // Its one group shows no caption of its own; two groups show theirs and
  // the frame the manager's default title.
  EXPECT_FALSE(a->GetTabbedContainer()->m_bShowCaption);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 80), KTDockBottom, a);
  EXPECT_EQ(b->GetDockingSite(), frameNode->GetWnd());
  manager->m_strDefaultFrameTitle = "Panes";
  frameNode->OnWindowSize();
  EXPECT_TRUE(a->GetTabbedContainer()->m_bShowCaption);
  EXPECT_EQ(frameNode->GetTitle(), CString("Panes"));
  EXPECT_TRUE(frameNode->FindCaptionButton(KTCaptionButtonClose)->IsVisible());
  EXPECT_FALSE(::GetMenuState(hSys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  // Docking back empties the frame (its groups stay as the panes' floating
  // holders) and hides its window.
  manager->DockPane(frameNode->GetTopPane(), KTDockLeft);
  EXPECT_FALSE(a->IsFloating());
  EXPECT_FALSE(b->IsFloating());
  EXPECT_TRUE(frameNode->IsEmpty());
  frameNode->OnWindowSize();
  EXPECT_FALSE(frameNode->GetWnd()->GetStyle() & WS_VISIBLE);
}

TEST_F(DockingWindows, AutoHideStripsAndTheSlidOutWindow) {
  CKTDockingPaneLayout* layout = manager->GetLayout();
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 600, 80), KTDockLeft);
  manager->HidePane(a);
  CKTDockingPaneAutoHidePanel* panel = layout->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  AFX_SIZEPARENTPARAMS params{};
  params.hDWP = reinterpret_cast<HDWP>(1);
  layout->Reposition(frame, CRect(0, 0, 500, 400), &params);
  EXPECT_NE(panel->GetPaneHwnd(), nullptr);
  int strip = manager->GetPaintManager()->GetTabHeight();
  EXPECT_EQ(layout->GetClientContainer()->GetClientRect().left, strip);

  // The slid-out window leaves MinimumPaneSize uncovered, and is never
  // smaller than MinimumPaneSize + 4.
  panel->SlideOut(a);
  EXPECT_EQ(panel->GetSlidOut(), a->GetTabbedContainer());
  CRect rc = panel->GetSlideRect(a->GetTabbedContainer());
  EXPECT_EQ(rc.right, 500 - manager->m_nMinimumPaneSize);
  a->GetTabbedContainer()->m_szDocking.cx = 3;
  EXPECT_EQ(panel->GetSlideRect(a->GetTabbedContainer()).Width(), manager->m_nMinimumPaneSize + 4);
  auto shown = [&] { return (::GetWindowLongA(a->GetTabbedContainer()->GetPaneHwnd(), GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown());
  panel->SlideIn();
  EXPECT_FALSE(shown());

  // Emptied, the panel takes no space and has no window.
  manager->ToggleAutoHide(a);
  layout->Reposition(frame, CRect(0, 0, 500, 400), &params);
  EXPECT_EQ(panel->GetPaneHwnd(), nullptr);
  EXPECT_TRUE(panel->GetClientRect().IsRectEmpty());
}

}  // namespace

namespace {

class DockingSplitterDrag : public dockingtest::DockingFixture {};

TEST_F(DockingSplitterDrag, DraggingABarMovesTheSplitAndLockingStopsIt) {
  manager->m_bSplitterTracker = FALSE;  // live: every move applies
  CKTDockingPane* left = manager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  frame->RecalcLayout();
  CKTDockingPaneBase* group = left->GetContainer();
  ASSERT_EQ(group->GetClientRect().Width(), 150);
  HWND hBar = ::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", nullptr);
  ASSERT_NE(hBar, nullptr);
  CRect rcBar;
  ::GetWindowRect(hBar, &rcBar);
  frame->ScreenToClient(&rcBar);
  EXPECT_EQ(rcBar.left, group->GetClientRect().right);

  frame->heard.clear();
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 5));
  ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(41, 5));
  EXPECT_EQ(group->GetClientRect().Width(), 190);
  std::vector<int> actions = Actions();
  EXPECT_EQ(actions.front(), KTActionSplitterResizing);
  EXPECT_EQ(actions.back(), KTActionSplitterResized);

  // Dragged far, the bar stops where the client keeps its minimum.
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5000, 5));
  ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(5000, 5));
  EXPECT_GE(manager->GetLayout()->GetClientContainer()->GetClientRect().Width(), manager->m_szClientMin.cx);

  manager->SetLockSplitters(TRUE);
  int width = group->GetClientRect().Width();
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-60, 5));
  ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(-60, 5));
  EXPECT_EQ(group->GetClientRect().Width(), width);
}

// With the tracker, a bar follows the mouse and the split changes once, on
// release; Escape leaves it as it was.
TEST_F(DockingSplitterDrag, TheTrackerAppliesTheSplitOnRelease) {
  CKTDockingPane* left = manager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  frame->RecalcLayout();
  CKTDockingPaneBase* group = left->GetContainer();
  HWND hBar = ::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", nullptr);
  ASSERT_NE(hBar, nullptr);
  ASSERT_TRUE(manager->m_bSplitterTracker);

  ::PostMessageA(hBar, WM_KEYDOWN, VK_ESCAPE, 0);
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  frame->RecalcLayout();
  EXPECT_EQ(group->GetClientRect().Width(), 150);

  frame->heard.clear();
  ::PostMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(31, 5));
  ::PostMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 5));
  ::PostMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(61, 5));
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  frame->RecalcLayout();
  EXPECT_EQ(group->GetClientRect().Width(), 210);
  EXPECT_EQ(Actions().back(), KTActionSplitterResized);
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Escape during a live drag ends it and gives back the sizes from before
// the press; the bar lets the capture go.
TEST_F(DockingSplitterDrag, EscapeDuringALiveDragRestoresTheSizes) {
  manager->m_bSplitterTracker = FALSE;
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  frame->SetFocus();
  CKTDockingPane* left = manager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  frame->RecalcLayout();
  CKTDockingPaneBase* group = left->GetContainer();
  HWND hBar = ::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", nullptr);
  ASSERT_NE(hBar, nullptr);
  const CSize before = group->m_szDocking;

  frame->heard.clear();
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 5));
  EXPECT_EQ(group->GetClientRect().Width(), 190);
  EXPECT_EQ(::GetCapture(), hBar);
  platform::display::InjectKey(VK_ESCAPE, 1, true);
  platform::display::InjectKey(VK_ESCAPE, 1, false);
  wmtest::PumpA();
  frame->RecalcLayout();
  EXPECT_EQ(group->GetClientRect().Width(), 150);
  EXPECT_EQ(group->m_szDocking, before);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Actions().back(), KTActionSplitterResized);
  // Moves after the Escape no longer drag.
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 5));
  frame->RecalcLayout();
  EXPECT_EQ(group->GetClientRect().Width(), 150);
}

// A theme's splitter overlap widens each bar over both neighbours; the
// split still follows the gap the bar stands for.
TEST_F(DockingSplitterDrag, TheThemesOverlapWidensTheBars) {
  // The theme's own metrics: no resource-image package (whose 2010 style
  // has a gap) while the test runs.
  struct NoResourceImages {
    HMODULE before = GetResourceImages()->GetHandle();
    NoResourceImages() { GetResourceImages()->SetHandle(static_cast<HMODULE>(nullptr), nullptr, FALSE); }
    ~NoResourceImages() { GetResourceImages()->SetHandle(before, nullptr, FALSE); }
  } noImages;
  manager->m_bSplitterTracker = FALSE;
  manager->SetTheme(11);  // no gap, 2 pixels of overlap
  ASSERT_EQ(manager->GetPaintManager()->GetSplitterSize(), 0);
  ASSERT_EQ(manager->GetPaintManager()->m_nSplitterOverlap, 2);
  CKTDockingPane* left = manager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  frame->RecalcLayout();
  CKTDockingPaneBase* group = left->GetContainer();
  const CRect rcGroup = group->GetClientRect();
  HWND hBar = ::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", nullptr);
  ASSERT_NE(hBar, nullptr);
  CRect rcBar;
  ::GetWindowRect(hBar, &rcBar);
  frame->ScreenToClient(&rcBar);
  EXPECT_EQ(rcBar, CRect(rcGroup.right - 2, rcGroup.top, rcGroup.right + 2, rcGroup.bottom));
  // Above the group it reaches over.
  CPoint ptInside(rcGroup.right - 1, rcGroup.top + 20);
  EXPECT_EQ(::ChildWindowFromPoint(frame->GetSafeHwnd(), ptInside), hBar);

  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 5));
  ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(41, 5));
  EXPECT_EQ(group->GetClientRect().Width(), 190);
}

// The platform keeps a right-to-left frame's client coordinates (and its
// bars') unmirrored, so the site's coordinates already run the way the
// mirrored rule would count them: the bar position applies by the plain
// rule and the split follows the mouse.
TEST_F(DockingSplitterDrag, ARightToLeftFrameAppliesTheBarPositionByThePlainRule) {
  auto* rtl = new dockingtest::RecordingFrame;
  ASSERT_TRUE(rtl->Create(nullptr, "rtl", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr,
                          WS_EX_LAYOUTRTL));
  ASSERT_TRUE(rtl->GetExStyle() & WS_EX_LAYOUTRTL);
  auto* rtlManager = new CKTDockingPaneManager;
  ASSERT_TRUE(rtlManager->InstallDockingPanes(rtl));
  rtlManager->m_bSplitterTracker = FALSE;
  CKTDockingPane* first = rtlManager->CreatePane(1, CRect(0, 0, 150, 100), KTDockLeft);
  rtl->RecalcLayout();
  CKTDockingPaneBase* group = first->GetContainer();
  CRect rcClient, rcScreen;
  rtl->GetClientRect(&rcClient);
  rtl->ClientToScreen(&rcClient);
  ::GetWindowRect(group->GetPaneHwnd(), &rcScreen);
  EXPECT_EQ(rcScreen.Width(), 150);
  HWND hBar = ::FindWindowExA(rtl->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", nullptr);
  ASSERT_NE(hBar, nullptr);
  CRect rcBar;
  ::GetWindowRect(hBar, &rcBar);
  EXPECT_EQ(rcBar.left, rcScreen.right);  // the bar stands after the group on screen
  ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  ::SendMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 5));
  ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(41, 5));
  CRect rcAfter;
  ::GetWindowRect(group->GetPaneHwnd(), &rcAfter);
  EXPECT_EQ(rcAfter.Width(), 190);
  EXPECT_EQ(rcAfter.left, rcScreen.left);
  EXPECT_EQ(group->m_szDocking.cx, 190);
  ::GetWindowRect(hBar, &rcBar);
  EXPECT_EQ(rcBar.left, rcAfter.right);  // under the mouse
  delete rtlManager;
  rtl->DestroyWindow();
}

// The client margin is filled by four bars that cannot be dragged.
TEST_F(DockingSplitterDrag, TheClientMarginHasFourBars) {
  auto bars = [&] {
    std::vector<CRect> found;
    for (HWND h = ::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", "Splitter"); h;
         h = ::FindWindowExA(frame->GetSafeHwnd(), h, "KTDockingPaneSplitter", "Splitter")) {
      CRect rc;
      ::GetWindowRect(h, &rc);
      frame->ScreenToClient(&rc);
      found.push_back(rc);
    }
    return found;
  };
  frame->RecalcLayout();
  EXPECT_TRUE(bars().empty());
  manager->m_nClientMargin = 5;
  frame->RecalcLayout();
  std::vector<CRect> found = bars();
  ASSERT_EQ(found.size(), 4u);
  CRect client;
  frame->GetClientRect(&client);
  CRect view = manager->GetLayout()->GetClientContainer()->GetClientRect();
  for (const CRect& rc : found) {
    EXPECT_TRUE(rc.Width() == 5 || rc.Height() == 5);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(rc, view));
  }
  EXPECT_EQ(view.left, client.left + 5);
  ::SendMessageA(::FindWindowExA(frame->GetSafeHwnd(), nullptr, "KTDockingPaneSplitter", "Splitter"), WM_LBUTTONDOWN,
                 MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(::GetCapture(), nullptr);
  manager->m_nClientMargin = 0;
  frame->RecalcLayout();
  EXPECT_TRUE(bars().empty());
}

}  // namespace

