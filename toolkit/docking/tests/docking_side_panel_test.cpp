// Side panels: packing along an edge, the edges that size, size limits,
// roll-in on the fake clock, closing, the drop that makes one and the one
// that moves it, layouts with panels, and stored layouts that name them.
#include <gtest/gtest.h>

#include <climits>

#include "platform/kernel/clock.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_drag_script.h"
#include "toolkit/docking/tests/docking_fixture.h"

namespace {

using dockingtest::ProbeContext;
using dockingtest::Script;
using S = Script;

// Each test gets a shown, active frame at a fixed place, a faked clock and a drag loop fed from a
// script. The base fixture supplies the manager and the frame. Panels are made through Panel(),
// laid out with Layout() and measured with Placed().
class DockingSidePanels : public dockingtest::DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    // From here time moves only when a test calls Tick, so roll-in steps can be counted exactly.
    platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
    frame->MoveWindow(100, 60, 900, 640);
    frame->ShowWindow(SW_SHOW);
    frame->SetActiveWindow();
    // The probe is handed to the manager and TearDown does not delete it; the script stays with
    // this fixture, which does.
    probe = new ProbeContext;
    manager->SetDockingContext(probe);
    script = new Script;
    probe->script = script;
  }
  void TearDown() override {
    // The manager goes first because its context still points at the script and its panes at the
    // windows. The pointer is cleared so that the base TearDown does not meet a dangling one.
    delete manager;
    manager = nullptr;
    delete script;
    for (CWnd* w : windows) delete w;
    // The delay is a static setting, so a test that changes it would alter the step counts of the
    // tests after it. 128 and 16 are the values the eight-step roll-in counts on.
    CKTDockingPaneManager::SetAnimationDelay(-1.0, 128, 16);
    platform::FakeClock::Disable();
    DockingFixture::TearDown();
  }
  // Makes a pane with a real child window attached. The windows are kept in a list and deleted
  // after the manager, so a pane never outlives its window. The 200 x 150 given here is the size
  // the drop test later expects of its panel.
  CKTDockingPane* PaneWithWindow(int id, int direction = KTDockLeft) {
    CKTDockingPane* pane = manager->CreatePane(id, CRect(0, 0, 200, 150), direction);
    auto* wnd = new CWnd;
    EXPECT_TRUE(wnd->Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
    windows.push_back(wnd);
    pane->Attach(wnd);
    pane->SetTitle("Pane");
    return pane;
  }
  // rc is relative to the docking area, not to the frame: a top of 100 on the left edge ends up at
  // Area().top + 100. The cast is unchecked and relies on DockAsSidePanel giving back a side panel
  // node.
  CKTDockingPaneSidePanel* Panel(CKTDockingPaneBase* node, int side, CRect rc) {
    return static_cast<CKTDockingPaneSidePanel*>(manager->DockAsSidePanel(node, side, rc));
  }
  // The pump after the layout lets waiting messages run before a test measures windows.
  void Layout() {
    frame->RecalcLayout();
    wmtest::PumpA();
  }
  // Advancing the clock only moves the time; the pump is what delivers the timers now due. Callers
  // tick by one timer period at a time, so that each step can be seen.
  void Tick(int ms) {
    platform::FakeClock::Advance(static_cast<uint64_t>(ms));
    wmtest::PumpA();
  }
  // The docking area in the frame's client coordinates.
  CRect Area() {
    // The client pane reports screen coordinates; turning them into the frame's makes them
    // comparable with Placed().
    CRect rc = manager->GetClientPane()->GetWindowRect();
    frame->ScreenToClient(&rc);
    return rc;
  }
  // Reads where the window really is, not the rectangle that was asked for. The two differ when
  // packing shifts a panel, as when 250 is asked for and 300 is given.
  CRect Placed(CKTDockingPaneSidePanel* panel) {
    CRect rc;
    panel->GetWnd()->GetWindowRect(&rc);
    frame->ScreenToClient(&rc);
    return rc;
  }
  std::vector<CKTDockingPaneSidePanel*> Panels() {
    std::vector<CKTDockingPaneSidePanel*> list;
    for (CKTDockingPaneBase* n : manager->GetLayout()->GetNodes())
      if (n->GetType() == KTNodeSidePanel) list.push_back(static_cast<CKTDockingPaneSidePanel*>(n));
    return list;
  }

  ProbeContext* probe = nullptr;
  Script* script = nullptr;
  std::vector<CWnd*> windows;
};

// Both panels want part of the same stretch of the left edge: b asks for 100 to 300 and a for 250
// to 450, an overlap of 50. The one placed last wins, so a is pushed down to 300 and ends at 500.
TEST_F(DockingSidePanels, TwoPanelsOnOneEdgeKeepTheLastMovedInPlaceOrShrinkTogether) {
  PaneWithWindow(9, KTDockRight);
  CKTDockingPane* a = PaneWithWindow(1, KTDockBottom);
  CKTDockingPane* b = PaneWithWindow(2, KTDockBottom);
  Layout();
  CKTDockingPaneSidePanel* pa = Panel(a, KTDockLeft, CRect(0, 250, 150, 450));
  CKTDockingPaneSidePanel* pb = Panel(b, KTDockLeft, CRect(0, 100, 150, 300));
  Layout();
  const CRect area = Area();
  // The pushed panel ends 500 below the top, so a shorter area would make the packing shift both
  // and spoil the numbers below.
  ASSERT_GE(area.Height(), 500);
  // b came last: it keeps its place, a goes below it.
  EXPECT_EQ(Placed(pb), CRect(area.left, area.top + 100, area.left + 150, area.top + 300));
  EXPECT_EQ(Placed(pa), CRect(area.left, area.top + 300, area.left + 150, area.top + 500));
  // Moving a makes it the one that keeps its place.
  pa->MoveSidePanel(KTDockLeft, CRect(0, 250, 150, 450));
  EXPECT_EQ(Placed(pa).top, area.top + 250);
  // a now holds 250 to 450. b is 200 high and has to end at 250, so it moves up from 100 to 50.
  EXPECT_EQ(Placed(pb), CRect(area.left, area.top + 50, area.left + 150, area.top + 250));

  // An edge too short for both: each gives up its share.
  manager->m_rcSideDockingMargins = CRect(0, 0, 0, area.Height() - 300);
  // The bottom margin leaves 300 of the edge, while the two panels want 200 each. The 100 too many
  // is shared, 50 each, so they are 150 high and meet at 150.
  pa->SetPanelRect(CRect(0, 0, 150, 200));
  pb->SetPanelRect(CRect(0, 100, 150, 300));
  // The move packs the whole edge, so a is placed anew as well and no Layout() is needed before
  // measuring.
  pb->MoveSidePanel(KTDockLeft, CRect(0, 100, 150, 300));
  EXPECT_EQ(Placed(pa), CRect(area.left, area.top, area.left + 150, area.top + 150));
  EXPECT_EQ(Placed(pb), CRect(area.left, area.top + 150, area.left + 150, area.top + 300));

  // Stored rectangles at the ends of the range still pack inside the edge.
  manager->m_rcSideDockingMargins = CRect(0, 0, 0, 0);
  // The first rectangle has a width and height of 4294967295, which an int cannot hold, and the
  // second is turned inside out. The last two are only 5 high but lie at the very ends of the
  // range, where adding an offset would overflow.
  const CRect extremes[] = {CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN),
                            CRect(0, INT_MAX - 5, 150, INT_MAX), CRect(0, INT_MIN, 150, INT_MIN + 5)};
  for (const CRect& rc : extremes) {
    pa->SetPanelRect(rc);
    pb->MoveSidePanel(KTDockLeft, rc);
    for (CKTDockingPaneSidePanel* p : {pa, pb}) {
      CRect placed = Placed(p);
      EXPECT_GE(placed.top, area.top);
      EXPECT_LE(placed.bottom, area.bottom);
      EXPECT_LE(placed.Width(), area.Width());
    }
  }
}

// A panel sizes at three edges; the edge it is docked to stays fixed. The limits are those of its
// group plus the room the panel's caption and border take.
TEST_F(DockingSidePanels, EdgesThatSizeAndTheSizeLimits) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneSidePanel* panel = Panel(a, KTDockLeft, CRect(0, 0, 150, 200));
  struct Row {
    int side;
    bool left, right, top, bottom;
  } rows[] = {
      {KTDockLeft, false, true, true, true},
      {KTDockRight, true, false, true, true},
      {KTDockTop, true, true, false, true},
      {KTDockBottom, true, true, true, false},
  };
  const int caption = manager->GetPaintManager()->GetCaptionHeight();
  KTDockingMinMax group;
  // The group's own limits are the base from which the panel's limits are worked out for each
  // side.
  a->GetTabbedContainer()->GetMinMaxInfo(&group);
  for (const Row& r : rows) {
    panel->MoveSidePanel(r.side, CRect(0, 0, 150, 150));
    EXPECT_EQ(panel->CanSizeEdge(HTLEFT), r.left) << r.side;
    EXPECT_EQ(panel->CanSizeEdge(HTRIGHT), r.right) << r.side;
    EXPECT_EQ(panel->CanSizeEdge(HTTOP), r.top) << r.side;
    EXPECT_EQ(panel->CanSizeEdge(HTBOTTOM), r.bottom) << r.side;
    EXPECT_FALSE(panel->CanSizeEdge(HTCLIENT));
    KTDockingMinMax mm;
    panel->GetMinMaxInfo(&mm);
    // On a left or right panel the caption takes from the width, on a top or bottom one from the
    // height. The 6 is added in both directions.
    const bool across = r.side == KTDockLeft || r.side == KTDockRight;
    const int cx = across ? caption + 6 : 6, cy = across ? 6 : caption + 6;
    // The least size never falls below two captions. With a caption of 18 and a group minimum of
    // 0, a left panel gives max(24, 36) = 36 across. The greatest size has no such floor.
    EXPECT_EQ(mm.ptMinTrackSize.x, std::max<LONG>(group.ptMinTrackSize.x + cx, 2 * caption));
    EXPECT_EQ(mm.ptMinTrackSize.y, std::max<LONG>(group.ptMinTrackSize.y + cy, 2 * caption));
    EXPECT_EQ(mm.ptMaxTrackSize.x, group.ptMaxTrackSize.x + cx);
    EXPECT_EQ(mm.ptMaxTrackSize.y, group.ptMaxTrackSize.y + cy);
  }
  // The border of a left panel: its right edge sizes, its left does not.
  panel->MoveSidePanel(KTDockLeft, CRect(0, 100, 150, 300));
  CRect rc;
  panel->GetWnd()->GetWindowRect(&rc);
  // Points are in screen coordinates. A rectangle's right is exclusive, so right - 1 is the last
  // column of the window.
  EXPECT_EQ(panel->HitTestSizing(CPoint(rc.right - 1, rc.top + 50)), HTRIGHT);
  // The docked edge is still recognised as border but gives HTSIZE, which names no edge to drag.
  EXPECT_EQ(panel->HitTestSizing(CPoint(rc.left, rc.top + 50)), HTSIZE);
  // At a corner both edges are looked at. Top and right both size here, giving HTTOPRIGHT; at the
  // top left only the top does, so the answer falls back to HTTOP.
  EXPECT_EQ(panel->HitTestSizing(CPoint(rc.right - 1, rc.top + 1)), HTTOPRIGHT);
  EXPECT_EQ(panel->HitTestSizing(CPoint(rc.left + 1, rc.top + 1)), HTTOP);
  EXPECT_EQ(panel->HitTestSizing(CPoint(rc.left + 20, rc.top + 20)), HTCLIENT);
}

// Follows a panel through its whole cycle: pinned to roll in, waiting, shrinking step by step to
// its caption, opened by hovering, and rolled in again.
TEST_F(DockingSidePanels, RollInOnTheFakeClockAndOpeningOnHover) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneSidePanel* panel = Panel(a, KTDockLeft, CRect(0, 0, 160, 200));
  Layout();
  // The focus and the mouse are both taken out of the panel, so that nothing holds it open. The
  // frame covers 100 to 1000 by 60 to 700, and 1200, 760 lies outside it.
  frame->SetFocus();
  platform::display::InjectMouseMove(1200, 760);
  wmtest::PumpA();
  const int caption = panel->GetCaptionExtent();
  auto width = [&] { return Placed(panel).Width(); };
  ASSERT_EQ(width(), 160);

  panel->TogglePanelPin();
  EXPECT_TRUE(panel->IsRollIn());
  EXPECT_EQ(panel->GetStepCount(), 8);  // 128 / 16
  // After pinning, the panel waits through five ticks of 100 ms and starts to roll on the sixth.
  for (int i = 0; i < 5; ++i) Tick(100);
  EXPECT_FALSE(panel->IsRolling());
  Tick(100);  // the sixth tick outside
  EXPECT_TRUE(panel->IsRolling());
  std::vector<int> widths;
  for (int i = 0; i < 8; ++i) {
    Tick(16);
    widths.push_back(width());
  }
  // The tick that starts the roll does not shrink the panel yet. Each 16 ms step then takes an
  // eighth of 160: 140, 120, 100 and so on to 0, but the width stops at the caption.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(widths[static_cast<size_t>(k)], std::max(160 * (7 - k) / 8, caption)) << k;
  // The eighth step has already brought the width down to the caption; one more interval lets the
  // roll come to its end.
  Tick(16);
  EXPECT_FALSE(panel->IsRolling());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(width(), caption);
  Layout();  // a layout keeps it rolled in
  EXPECT_EQ(width(), caption);

  // Hover opens it only while its frame is the active window.
  CWnd other;
  // The popup starts where the frame ends and does not lie under the injected mouse position, so
  // it changes only which window is active.
  ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(1000, 700, 1100, 780), nullptr, 0));
  other.SetActiveWindow();
  ::SendMessageA(panel->GetPaneHwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(panel->IsOpen());
  // The frame is made active before the popup is destroyed, so that the activation does not depend
  // on what the destruction would activate.
  frame->SetActiveWindow();
  other.DestroyWindow();
  ::SendMessageA(panel->GetPaneHwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(panel->IsOpen());
  // The panel opens to its full width at once, within the hover message; no tick is needed.
  EXPECT_EQ(width(), 160);
  frame->SetFocus();
  for (int i = 0; i < 7; ++i) Tick(100);
  // An opened panel waits longer than a newly pinned one: seven ticks pass without a roll, and the
  // eighth starts it.
  EXPECT_FALSE(panel->IsRolling());  // eight ticks after opening
  Tick(100);
  EXPECT_TRUE(panel->IsRolling());

  // A step interval of 0 rolls in one step.
  CKTDockingPaneManager::SetAnimationDelay(-1.0, 128, 0);
  // The step count comes from dividing the delay by the interval. An interval of 0 or less cannot
  // be divided by, so it gives a single step.
  EXPECT_EQ(CKTDockingPaneSidePanel::RollInStepCount(128, 0), 1);
  EXPECT_EQ(CKTDockingPaneSidePanel::RollInStepCount(128, -5), 1);
  // The panel is unpinned in the middle of a roll and pinned again, after which it has the new
  // step count and its wait starts over.
  panel->TogglePanelPin();
  EXPECT_FALSE(panel->IsRollIn());
  panel->TogglePanelPin();
  EXPECT_EQ(panel->GetStepCount(), 1);
  for (int i = 0; i < 6; ++i) Tick(100);
  ASSERT_TRUE(panel->IsRolling());
  Tick(10);  // the shortest timer
  // As with eight steps, the roll ends one interval after its last step.
  Tick(10);
  EXPECT_FALSE(panel->IsRolling());
  EXPECT_EQ(width(), caption);
}

// The quit is posted before the mouse message, so the loop finds it at once. The loop has to let
// go of the capture and post the quit again; if it swallowed it, the program's outer loop would
// never end.
TEST_F(DockingSidePanels, TheSizingAndButtonLoopsPassAQuitOn) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneSidePanel* panel = Panel(a, KTDockLeft, CRect(0, 0, 160, 200));
  Layout();
  CRect rc;
  panel->GetWnd()->GetWindowRect(&rc);
  // Takes the quit out of the queue, which also keeps it from reaching the next loop or test. -1
  // means that none was waiting.
  auto quitCode = [] {
    MSG msg;
    return ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : -1;
  };
  // The sizing loop at the right edge.
  ::PostQuitMessage(7);
  ::SendMessageA(panel->GetPaneHwnd(), WM_NCLBUTTONDOWN, HTRIGHT, MAKELPARAM(rc.right - 1, rc.top + 50));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(quitCode(), 7);
  // The press loop of a caption button.
  CKTDockingPaneCaptionButton* close = panel->FindCaptionButton(KTCaptionButtonClose);
  ASSERT_TRUE(close->IsVisible());
  // The button press carries client coordinates, which is what the button's rectangle is in; the
  // non-client press above carries screen coordinates.
  const CPoint onClose = close->GetRect().CenterPoint();
  ::PostQuitMessage(9);
  ::SendMessageA(panel->GetPaneHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onClose.x, onClose.y));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(quitCode(), 9);
  EXPECT_FALSE(a->IsClosed());  // no click completed
}

TEST_F(DockingSidePanels, CloseAsksThePanesLastToFirst) {
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPane* b = PaneWithWindow(2);
  manager->AttachPane(b, a);
  Layout();
  // The whole group is docked here, not one pane, so both panes travel into the panel.
  CKTDockingPaneSidePanel* panel = Panel(a->GetTabbedContainer(), KTDockRight, CRect(0, 0, 160, 200));
  ASSERT_EQ(panel->GetGroup()->GetPanes(), (std::vector<CKTDockingPane*>{a, b}));
  // Creating and docking the panes also sent notifications; only those of the close are to be
  // counted.
  frame->heard.clear();
  // The handler is called directly, so no press loop and no mouse messages are involved.
  panel->OnCaptionButtonClick(panel->FindCaptionButton(KTCaptionButtonClose));
  std::vector<CKTDockingPane*> asked;
  for (const dockingtest::Heard& h : frame->heard)
    if (h.code == KTNotifyAction && h.action == KTActionClosing) asked.push_back(h.pane);
  EXPECT_EQ(asked, (std::vector<CKTDockingPane*>{b, a}));
  EXPECT_TRUE(a->IsClosed());
  EXPECT_TRUE(b->IsClosed());
  // The group stays as the panes' holder; showing a pane brings it back.
  EXPECT_TRUE(panel->IsEmpty());
  manager->ShowPane(b, FALSE);
  EXPECT_EQ(b->GetTabbedContainer(), panel->GetGroup());
}

TEST_F(DockingSidePanels, ADropAtAnInnerEdgeMakesAPanelAndDraggingItMovesIt) {
  // Without this switch, a drop near an inner edge is not asked to make side panels; this is the
  // one test that turns it on.
  manager->m_bSidePanelDocking = TRUE;
  PaneWithWindow(9, KTDockRight);
  CKTDockingPane* a = PaneWithWindow(1, KTDockBottom);
  Layout();
  CRect area = manager->GetClientPane()->GetWindowRect();
  CKTDockingPaneTabbedContainer* group = a->GetTabbedContainer();
  // The grab point lies 30 right and 8 below the group's corner. The drag keeps that offset, so
  // the dragged rectangle's corner is the cursor less (30, 8).
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  // The drag rectangle's top 5 pixels below the area's top.
  const CPoint to(area.left + 100 + 30, area.top + 5 + 8);
  script->Set({S::To(to), S::Release(to)});
  probe->Drag(group, from.x, from.y);
  Layout();
  std::vector<CKTDockingPaneSidePanel*> panels = Panels();
  ASSERT_EQ(panels.size(), 1u);
  CKTDockingPaneSidePanel* panel = panels[0];
  EXPECT_EQ(panel->GetSide(), KTDockTop);
  // The drop at 100, 5 keeps its place along the edge, while the 5 pixels between rectangle and
  // edge are closed to 0.
  EXPECT_EQ(panel->GetPanelRect().TopLeft(), CPoint(100, 0));
  EXPECT_EQ(panel->GetPanelRect().Size(), CSize(200, 150));
  EXPECT_EQ(manager->GetPaneDirection(a), KTDockTop);
  EXPECT_TRUE(panel->GetWnd()->IsWindowVisible());

  // Dragged by its group to the left edge: the same panel moves.
  CKTDockingPaneTabbedContainer* inPanel = a->GetTabbedContainer();
  CRect rcPanel;
  panel->GetWnd()->GetWindowRect(&rcPanel);
  const CPoint grip = rcPanel.TopLeft() + CSize(40, 8);
  const CPoint left(area.left + 3 + 40, area.top + 200);
  script->Set({S::To(left), S::Release(left)});
  // The drag rectangle is passed in because it is the panel's window that is dragged, not only the
  // group inside it.
  probe->BeginDrag(inPanel, grip.x, grip.y, rcPanel);
  Layout();
  ASSERT_EQ(Panels().size(), 1u);
  // The same pointer shows that the panel was moved and not taken down and built anew.
  EXPECT_EQ(Panels()[0], panel);
  EXPECT_EQ(panel->GetSide(), KTDockLeft);
  EXPECT_EQ(panel->GetPanelRect().left, 0);
}

TEST_F(DockingSidePanels, LayoutsRoundTripThePanels) {
  PaneWithWindow(9, KTDockRight);
  CKTDockingPane* a = PaneWithWindow(1, KTDockBottom);
  CKTDockingPane* b = PaneWithWindow(2, KTDockBottom);
  Layout();
  Panel(a, KTDockLeft, CRect(0, 10, 120, 210));
  CKTDockingPaneSidePanel* pb = Panel(b, KTDockBottom, CRect(30, 0, 330, 100));
  pb->TogglePanelPin();
  Layout();
  // Writes each panel as side, rectangle, rolled in or not, and the id of the selected pane, with
  // -1 for a panel without a group. Comparing text covers the number and order of the panels too.
  auto describe = [](CKTDockingPaneLayout* layout) {
    std::string text;
    for (CKTDockingPaneBase* n : layout->GetNodes()) {
      if (n->GetType() != KTNodeSidePanel) continue;
      auto* p = static_cast<CKTDockingPaneSidePanel*>(n);
      CRect rc = p->GetPanelRect();
      char line[96];
      snprintf(line, sizeof line, "%d:%ld,%ld,%ld,%ld:%d:%d;", p->GetSide(), static_cast<long>(rc.left),
               static_cast<long>(rc.top), static_cast<long>(rc.right), static_cast<long>(rc.bottom), p->IsRollIn(),
               p->GetGroup() ? p->GetGroup()->GetSelected()->GetId() : -1);
      text += line;
    }
    return text;
  };
  // The first entry is side 0, the left edge, with pane 1 and not rolled in; the second is side 3,
  // the bottom, with pane 2 and pinned to roll in.
  const std::string want = "0:0,10,120,210:0:1;3:30,0,330,100:1:2;";
  ASSERT_EQ(describe(manager->GetLayout()), want);
  auto* copy = manager->CreateLayout();
  manager->GetLayout(copy);
  EXPECT_EQ(describe(copy), want);
  const std::string path = Path("layout.xml");
  copy->SaveToFile(path.c_str(), "Panels");
  auto* loaded = manager->CreateLayout();
  ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), "Panels"));
  EXPECT_EQ(describe(loaded), want);
  // Until now the loaded layout was only compared as data. Setting it makes it the live one, and
  // each of its panels must then have a window.
  manager->SetLayout(loaded);
  Layout();
  EXPECT_EQ(describe(manager->GetLayout()), want);
  for (CKTDockingPaneSidePanel* p : Panels()) EXPECT_NE(p->GetWnd(), nullptr);
  // Both layouts are released by the test, the loaded one too although the manager was given it.
  copy->InternalRelease();
  loaded->InternalRelease();
}

}  // namespace
