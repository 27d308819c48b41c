// Dragging panes to new places with injected mouse and keys: the side and
// edge searches, snapping, the outline's shape and its trace on the
// screen, the threshold, Ctrl, Esc and keyboard mode, and what a drop does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_drag_script.h"
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

using dockingtest::DockingFixture;
using dockingtest::kCtrl;
using dockingtest::kDown;
using dockingtest::kEnter;
using dockingtest::kEsc;
using dockingtest::kRight;
using dockingtest::ProbeContext;
using dockingtest::Script;
using platform::display::InjectMouseMove;

// Reads the screen as it was last composed and turns the surface's own pixel value into a
// COLORREF, so that GetRValue and the like apply. A caller that has just changed a window must
// compose the screen first.
COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

using S = Script;

// Runs each drag inside the test's own call. Drag enters Track, which posts a message to the
// script window; the loop dispatches it, and the script injects input up to its first To step.
// Each Move the loop makes then records the point, calls afterMove and injects the next batch.
// Whatever exists only during a drag must therefore be checked in afterMove, since Drag returns
// after the loop has ended.
class DockingDrag : public DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    // The frame covers x 200 to 1000 and y 100 to 700. Tests rely on the bare desktop to its right
    // for floating frames and for points out of reach of every docking side.
    frame->MoveWindow(200, 100, 800, 600);
    frame->ShowWindow(SW_SHOW);
    probe = new ProbeContext;
    // TearDown never deletes the probe itself: once handed over here, it is left to the manager.
    manager->SetDockingContext(probe);
    script = new Script;
    probe->script = script;
  }
  void TearDown() override {
    // The manager goes first, while the script its context points to and the windows attached to
    // its panes still exist. The pointer is cleared because it belongs to the base fixture, whose
    // TearDown runs last.
    delete manager;
    manager = nullptr;
    delete script;
    for (CWnd* w : windows) delete w;
    DockingFixture::TearDown();
  }
  // Makes a pane with a docking size of 150 by 120, which the floating test expects to find again
  // as the frame's size. The window is a child of the frame and is kept in the list for TearDown
  // to delete. The check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  CKTDockingPane* PaneWithWindow(int id, int direction = KTDockLeft, CKTDockingPaneBase* neighbour = nullptr) {
    CKTDockingPane* pane = manager->CreatePane(id, CRect(0, 0, 150, 120), direction, neighbour);
    auto* wnd = new CWnd;
    EXPECT_TRUE(wnd->Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
    windows.push_back(wnd);
    pane->Attach(wnd);
    pane->SetTitle("Pane");
    return pane;
  }
  // Window rectangles are only worth reading after this, so tests call it before they work out any
  // point from a pane's place.
  void Layout() {
    frame->RecalcLayout();
    wmtest::Pump();
  }
  CKTDockingPaneTabbedContainer* Group(CKTDockingPane* pane) { return pane->GetTabbedContainer(); }
  CRect TopRect() { return manager->GetTopPane()->GetWindowRect(); }
  // The drag of a node from a point through points, released at the last.
  void DragThrough(CKTDockingPaneBase* node, CPoint from, std::initializer_list<CPoint> through) {
    std::vector<Script::Step> steps;
    // The release repeats the last point, so the drop happens where the last move left the
    // outline. With no points it would be a release at the start.
    CPoint last = from;
    for (CPoint pt : through) {
      steps.push_back(S::To(pt));
      last = pt;
    }
    steps.push_back(S::Release(last));
    Play(node, from, steps);
  }
  // The script must be filled before Drag, which does not return until the loop ends. No button
  // press is injected, as Drag is called directly. The pump afterwards takes up input the loop
  // left behind, such as a button release that follows Esc.
  void Play(CKTDockingPaneBase* node, CPoint from, std::vector<Script::Step> steps) {
    script->Set(std::move(steps));
    probe->Drag(node, from.x, from.y);
    wmtest::Pump();
  }

  ProbeContext* probe = nullptr;
  Script* script = nullptr;
  std::vector<CWnd*> windows;
};

TEST_F(DockingDrag, DockingSideByDistanceOrderAndReach) {
  // 200 wide and 100 high, hence the ratio of 0.5. At the centre without floating, left and right
  // weigh 100 x 0.5 = 50 and top and bottom weigh 50, so all four tie and the top wins by order.
  const CRect rc(100, 100, 300, 200);
  struct Row {
    CPoint pt;
    BOOL inside, canFloat;
    int direction;  // -1: no side
  } rows[] = {
      {{150, 105}, TRUE, TRUE, KTDockTop},      {{150, 195}, TRUE, TRUE, KTDockBottom},
      {{105, 150}, TRUE, TRUE, KTDockLeft},     {{295, 150}, TRUE, TRUE, KTDockRight},
      {{110, 110}, TRUE, TRUE, KTDockTop},      // a tie goes to the earlier side
      {{200, 150}, TRUE, TRUE, -1},             // 20 or more from every side
      {{150, 120}, TRUE, TRUE, -1},             // exactly the reach
      {{150, 81}, FALSE, TRUE, KTDockTop},      // outside, within the grown band
      {{150, 80}, FALSE, TRUE, -1},             // the reach itself
      {{150, 79}, FALSE, TRUE, -1},             // beyond the grown rectangle
      {{319, 150}, FALSE, TRUE, KTDockRight},
      {{150, 105}, FALSE, TRUE, -1},            // inside does not count outside
      // Inside without floating: any distance, the sides weighed by the
      // ratio height / width (0.5 here).
      {{200, 150}, TRUE, FALSE, KTDockTop},
      {{130, 150}, TRUE, FALSE, KTDockLeft},    // 30 x 0.5 = 15 < 50
      {{260, 145}, TRUE, FALSE, KTDockRight},   // 40 x 0.5 = 20 < 45
      {{200, 175}, TRUE, FALSE, KTDockBottom},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.pt.x << "," << r.pt.y << " inside " << r.inside);
    probe->m_bCanFloat = r.canFloat;
    CKTDockingPaneBase* target = manager->GetClientPane();
    BOOL found = probe->CalcDockingSide(rc, r.pt, target, r.inside);
    EXPECT_EQ(found, r.direction >= 0);
    if (found) {
      EXPECT_EQ(probe->GetDirection(), r.direction);
      EXPECT_EQ(probe->GetTarget(), target);
    }
  }
  // A rectangle without width has no side to dock at. The last row left m_bCanFloat FALSE, so this
  // call is in the mode that weighs by height / width, here with a width of zero.
  EXPECT_FALSE(probe->CalcDockingSide(CRect(100, 100, 100, 200), CPoint(100, 150), nullptr, TRUE));
}

TEST_F(DockingDrag, EdgeDockingWithinNinePixels) {
  Layout();
  const CRect area = manager->GetClientPane()->GetWindowRect();
  ASSERT_FALSE(area.IsRectEmpty());
  struct Row {
    CSize offset;  // of the drag rectangle's top-left from the area's
    int direction;
  } rows[] = {
      {{40, 9}, KTDockTop},   {{40, 10}, -1},  {{9, 40}, KTDockLeft},  {{-9, 40}, KTDockLeft},
      {{40, -9}, KTDockTop},  {{40, 40}, -1},  {{3, 5}, KTDockLeft},   // the nearer edge wins
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.offset.cx << "," << r.offset.cy);
    // An offset of 40 keeps that axis out of reach, so a row tests one edge at a time. Only (3, 5)
    // is near two edges: 3 from the left and 5 from the top, so the left wins. Negative offsets
    // show that the distance counts the same on both sides of an edge.
    probe->m_rcDrag = CRect(area.TopLeft() + r.offset, CSize(60, 50));
    BOOL found = probe->CalcEdgeDocking(manager->GetClientPane());
    EXPECT_EQ(found, r.direction >= 0);
    if (!found) continue;
    EXPECT_EQ(probe->GetDirection(), r.direction);
    CRect preview = probe->GetPreviewRect();
    // The preview is the drag rectangle moved onto the edge, not stretched along it.
    EXPECT_EQ(preview.Size(), CSize(60, 50));
    if (r.direction == KTDockTop) {
      EXPECT_EQ(preview.top, area.top);
    } else {
      EXPECT_EQ(preview.left, area.left);
    }
  }
  // Margins shrink the area the edges are measured from.
  manager->m_rcSideDockingMargins = CRect(0, 30, 0, 0);
  // The top edge now counts as lying 30 lower, so a rectangle at 35 is 5 away from it. Measured
  // from the pane's real edge it would be 35 away and find nothing.
  probe->m_rcDrag = CRect(area.TopLeft() + CSize(40, 35), CSize(60, 50));
  ASSERT_TRUE(probe->CalcEdgeDocking(manager->GetClientPane()));
  EXPECT_EQ(probe->GetPreviewRect().top, area.top + 30);
}

TEST_F(DockingDrag, SnappingToAFloatingFrameAndOnlyTheMovingEdgesWhenSized) {
  CKTDockingPane* pane = PaneWithWindow(1);
  Layout();
  CKTDockingPaneMiniWnd* floating = manager->FloatPane(pane, CRect(1050, 100, 1200, 300));
  ASSERT_NE(floating, nullptr);
  floating->GetWnd()->ShowWindow(SW_SHOWNOACTIVATE);
  CRect s;
  floating->GetWnd()->GetWindowRect(&s);
  // The reach is less than 15 pixels: a gap of 14 closes, a gap of 15 stays as it is.
  for (int gap : {14, 15}) {
    CRect rc(s.left - gap - 80, s.top + 30, s.left - gap, s.top + 130);  // left of the frame
    probe->SnapFloatingRect(&rc);
    EXPECT_EQ(rc.right, gap == 14 ? s.left : s.left - gap) << gap;
  }
  // 10 below the frame and 10 in from its left edge, so both axes are within reach and each snaps
  // by itself.
  CRect below(s.left + 10, s.bottom + 10, s.left + 90, s.bottom + 70);
  probe->SnapFloatingRect(&below);
  EXPECT_EQ(below.top, s.bottom);
  EXPECT_EQ(below.left, s.left);  // then the left edges line up

  // Sizing: off without the option; then only the edges being dragged.
  CRect rc(s.right + 10, s.top + 40, s.right + 110, s.top + 140);
  // The left edge is 10 from the frame and would snap if the option were on. The option governs
  // sizing only: SnapFloatingRect has already snapped above without it.
  probe->SnapSizingRect(nullptr, WMSZ_LEFT, &rc);
  EXPECT_EQ(rc.left, s.right + 10);
  manager->m_bSnapFloatingFrames = TRUE;
  struct Row {
    int edge;
    CRect want;
  } rows[] = {
      {WMSZ_LEFT, CRect(s.right, s.top + 40, s.right + 110, s.top + 140)},
      {WMSZ_RIGHT, CRect(s.right + 10, s.top + 40, s.right + 110, s.top + 140)},
      {WMSZ_TOPLEFT, CRect(s.right, s.top + 40, s.right + 110, s.top + 140)},
      {WMSZ_BOTTOM, CRect(s.right + 10, s.top + 40, s.right + 110, s.top + 140)},
  };
  for (const Row& r : rows) {
    // Built anew for each row because the call changes it in place. Only its left edge is near the
    // frame, so WMSZ_RIGHT and WMSZ_BOTTOM leave it alone although that edge is within reach, and
    // WMSZ_TOPLEFT moves the left edge but not the top, which is 40 away.
    CRect sized(s.right + 10, s.top + 40, s.right + 110, s.top + 140);
    probe->SnapSizingRect(nullptr, r.edge, &sized);
    EXPECT_EQ(sized, r.want) << r.edge;
  }
  // The frame being sized is not a target of itself.
  CRect own(s.left + 5, s.top, s.right, s.bottom);
  // The left edge is 5 from the frame's own left edge and would stick there if the frame were not
  // left out, making small changes of size impossible.
  probe->SnapSizingRect(floating, WMSZ_LEFT, &own);
  EXPECT_EQ(own.left, s.left + 5);
}

TEST_F(DockingDrag, TabOutlineShape) {
  struct Row {
    CRect rc;
    // The expected height and width of the tab. In the 30 by 20 rectangle a tab 25 wide starts at
    // 5 and ends exactly at the right edge.
    int h, w;
  } rows[] = {{CRect(0, 0, 100, 100), 20, 50}, {CRect(0, 0, 30, 20), 10, 25}};
  for (const Row& r : rows) {
    CRgn rgn;
    CKTDockingPaneContext::TabOutlineRegion(rgn, r.rc);
    // A region leaves out its right and bottom edges, hence the - 1 in the checks. For the first
    // row the tab covers x 5 to 54, its sides start at y 76, which is 100 - 20 - 4, and the body's
    // bottom line includes y 79.
    const int b = r.rc.bottom, l = r.rc.left;
    EXPECT_TRUE(rgn.PtInRegion(l + 1, r.rc.top + 1));                  // the body's corner
    EXPECT_TRUE(rgn.PtInRegion(l + 5, b - 1));                          // the tab's corner
    EXPECT_TRUE(rgn.PtInRegion(l + 5 + r.w - 1, b - 1));
    EXPECT_FALSE(rgn.PtInRegion(l + 5 + r.w, b - 1));                   // w wide
    EXPECT_TRUE(rgn.PtInRegion(r.rc.right - 1, b - r.h - 1));           // the body's bottom
    EXPECT_TRUE(rgn.PtInRegion(l + 5 + r.w / 2, b - 1));                // the tab's bottom ...
    EXPECT_TRUE(rgn.PtInRegion(l + 5, b - r.h - 4));                    // ... its top h + 4 up
    EXPECT_FALSE(rgn.PtInRegion(l + 5, b - r.h - 5));
    EXPECT_FALSE(rgn.PtInRegion(l + 5 + r.w / 2, b - r.h));             // open into the body
    EXPECT_FALSE(rgn.PtInRegion(l + 5 + r.w / 2, b - r.h - 2));         // the joint is open
  }
}

TEST_F(DockingDrag, APressWithinFourPixelsChangesNothing) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  frame->heard.clear();
  // These moves must be Near steps. Below the threshold the loop makes no Move, so a To step would
  // end the batch with nothing to start the next one, and the release would never be played.
  Play(group, from, {S::Near(from + CSize(4, -4)), S::Near(from + CSize(-3, 2)), S::Release(from + CSize(-3, 2))});
  EXPECT_EQ(probe->moves.size(), 0u);
  EXPECT_EQ(Group(a), group);
  EXPECT_FALSE(a->IsFloating());
  for (int action : Actions()) EXPECT_NE(action, KTActionFloated);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DockingDrag, EscRestoresTheScreenAndTheLayout) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  auto screen = platform::ScreenSurface();
  // Row by row, so the pixel at x, y is at y * width + x, as the lookups below assume.
  std::vector<uint32_t> before;
  for (int y = 0; y < screen->height; ++y)
    for (int x = 0; x < screen->width; ++x) before.push_back(screen->Get(x, y));

  CKTDockingPaneTabbedContainer* group = Group(a);
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  // Counts the steps at which the outline was seen, so both To steps must add one. Without it the
  // final comparison would also pass if nothing had ever been drawn.
  int inverted = 0;
  probe->afterMove = [&] {
    // The outline shows on the screen while the drag runs.
    CRect shown = probe->GetLastDrawnRect();
    if (shown.IsRectEmpty()) return;
    // The halftone inverts every other pixel.
    const int x = shown.left + 1, y = shown.top + shown.Height() / 2;
    auto at = [&](int px) { return before[static_cast<size_t>(y * screen->width + px)]; };
    if (screen->Get(x, y) != at(x) || screen->Get(x + 1, y) != at(x + 1)) ++inverted;
  };
  Play(group, from, {S::To(from + CSize(300, 200)), S::To(from + CSize(320, 210)), S::Down(kEsc), S::KeyUp(kEsc),
                     S::Release(from + CSize(320, 210))});
  EXPECT_EQ(inverted, 2);
  size_t changed = 0;
  // The test asks for no new composition before this comparison, so the drag itself has to take
  // back what it drew.
  for (int y = 0; y < screen->height; ++y)
    for (int x = 0; x < screen->width; ++x)
      if (screen->Get(x, y) != before[static_cast<size_t>(y * screen->width + x)]) ++changed;
  EXPECT_EQ(changed, 0u);
  // The mouse release after Esc dropped nothing.
  EXPECT_EQ(Group(a), group);
  EXPECT_FALSE(a->IsFloating());
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DockingDrag, CtrlTurnsDockingOffWithoutAMove) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  const CRect top = TopRect();
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  // 10 pixels outside the area, within the reach of 20, so the left side is a target until Ctrl is
  // held.
  const CPoint outsideLeft(top.left - 10, top.top + top.Height() / 2);
  std::vector<BOOL> targeted;
  probe->afterMove = [&] { targeted.push_back(probe->GetTarget() != nullptr); };
  Play(group, from, {S::To(outsideLeft), S::Down(kCtrl), S::KeyUp(kCtrl), S::Down(kEsc), S::KeyUp(kEsc)});
  // One move comes from the mouse and one each from pressing and letting go of Ctrl. The keys all
  // go in as one batch after the first Move, and Esc ends the drag without a drop.
  ASSERT_EQ(probe->moves.size(), 3u);
  EXPECT_EQ(probe->moves[1], outsideLeft);  // the same point again
  EXPECT_EQ(targeted, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
}

TEST_F(DockingDrag, KeyboardModeStartsBelowTheMiddleAndMovesInTens) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  frame->heard.clear();
  // Enter before any arrow ends the drag without a drop.
  script->Set({S::Down(kEnter), S::KeyUp(kEnter)});
  // A start of -1, -1 asks for keyboard mode, in which the drag places the cursor itself.
  probe->Drag(group, -1, -1);
  const CRect rcGroup = group->GetWindowRect();
  CPoint cursor;
  ::GetCursorPos(&cursor);
  EXPECT_EQ(cursor, CPoint(rcGroup.left + rcGroup.Width() / 2, rcGroup.top + 15));
  EXPECT_TRUE(probe->moves.empty());
  EXPECT_EQ(Group(a), group);

  // Arrows move the cursor by 10; Enter then drops (floating: the pane is
  // far from every side).
  script->Set({S::Down(kRight), S::KeyUp(kRight), S::Down(kDown), S::KeyUp(kDown), S::Down(kEnter), S::KeyUp(kEnter)});
  // The group has not moved, so the second drag starts at the same point and the expected moves
  // can be counted from here.
  CPoint start = cursor;
  probe->afterMove = [&] {
    CPoint now;
    ::GetCursorPos(&now);
    EXPECT_EQ(now, probe->moves.back());
  };
  probe->Drag(group, -1, -1);
  ASSERT_EQ(probe->moves.size(), 2u);
  EXPECT_EQ(probe->moves[0], start + CSize(10, 0));
  EXPECT_EQ(probe->moves[1], start + CSize(10, 10));
  EXPECT_TRUE(probe->IsKeyboardMode());
}

TEST_F(DockingDrag, ANonFloatingPaneOverNoTargetShowsNothingAndStays) {
  CKTDockingPane* a = PaneWithWindow(1);
  a->SetOptions(KTPaneNoFloatable);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  std::vector<CRect> shown;
  probe->afterMove = [&] { shown.push_back(probe->GetLastDrawnRect()); };
  // 200 right of the frame and 60 below it, beyond the reach of any side. The pane may not float
  // either, so the release has nowhere to put it.
  DragThrough(group, from, {CPoint(1200, 760)});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].IsRectEmpty());
  EXPECT_EQ(Group(a), group);
  EXPECT_FALSE(a->IsFloating());
}

TEST_F(DockingDrag, DroppingOnACaptionAttachesAndOutsideTheAreaDocksAtThatSide) {
  CKTDockingPane* a = PaneWithWindow(1);
  CKTDockingPane* b = PaneWithWindow(2, KTDockRight);
  Layout();
  ASSERT_NE(Group(a), Group(b));
  // b's caption pressed with the mouse and let go over a's caption.
  const CPoint from = Group(b)->GetWindowRect().TopLeft() + CSize(20, 6);
  const CPoint onCaption = Group(a)->GetWindowRect().TopLeft() + CSize(40, 6);
  frame->heard.clear();
  // Filled before the press, because no test code calls Drag here: the press on the caption starts
  // it, and the whole drag runs inside the Pump below.
  script->Set({S::To(onCaption + CSize(20, 1)), S::To(onCaption), S::Release(onCaption)});
  InjectMouseMove(from.x, from.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, from.x, from.y);
  wmtest::Pump();
  EXPECT_EQ(Group(a), Group(b));
  std::vector<int> actions = Actions();
  EXPECT_NE(std::find(actions.begin(), actions.end(), KTActionAttached), actions.end());

  // Within 20 pixels left of the docking area: docked at the left.
  Layout();
  CKTDockingPane* c = PaneWithWindow(3, KTDockBottom);
  Layout();
  // Read again because adding the third pane changed the layout.
  const CRect top = TopRect();
  const CPoint fromC = Group(c)->GetWindowRect().TopLeft() + CSize(20, 6);
  DragThrough(Group(c), fromC, {CPoint(top.left - 12, top.top + top.Height() / 2)});
  Layout();
  EXPECT_FALSE(c->IsFloating());
  EXPECT_EQ(manager->GetPaneDirection(c), KTDockLeft);
  // Docking at the left of the whole area puts the pane's group first in a horizontal splitter at
  // the root, ahead of everything that was there.
  CKTDockingPaneSplitterContainer* root = manager->GetLayout()->GetTopContainer();
  EXPECT_TRUE(root->IsHorizontal());
  EXPECT_EQ(root->GetFirstChild(), Group(c));
}

TEST_F(DockingDrag, AFrameFloatedAboveTheWorkAreaLandsAtItsTop) {
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  // Held 60 below the group's top and let go 3 below the work area's top. A frame that kept this
  // offset would start 57 above the work area.
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 60);
  const CRect work = CRect(platform::display::WorkArea());
  DragThrough(group, from, {CPoint(from.x + 500, work.top + 3)});
  ASSERT_TRUE(a->IsFloating());
  auto* floating = static_cast<CKTDockingPaneMiniWnd*>(a->FindAncestorOfType(KTNodeFloatingFrame));
  ASSERT_NE(floating, nullptr);
  CRect rc;
  floating->GetWnd()->GetWindowRect(&rc);
  EXPECT_EQ(rc.top, work.top);
  EXPECT_EQ(rc.Size(), CSize(150, 120));  // the pane's docking size
}

TEST_F(DockingDrag, LiveFloatingFloatsAtOnceThenMovesTheFrame) {
  manager->m_bLiveFloatingDrag = TRUE;
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  CKTDockingPaneTabbedContainer* group = Group(a);
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  std::vector<CRect> frames;
  probe->afterMove = [&] {
    auto* floating = static_cast<CKTDockingPaneMiniWnd*>(a->FindAncestorOfType(KTNodeFloatingFrame));
    CRect rc;
    if (floating && floating->GetWnd()) floating->GetWnd()->GetWindowRect(&rc);
    frames.push_back(rc);
  };
  DragThrough(group, from, {CPoint(900, 500), CPoint(940, 520)});
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_FALSE(frames[0].IsRectEmpty());  // floating after the first step
  // The pointer goes from (900, 500) to (940, 520), and the frame must follow by the same amount.
  EXPECT_EQ(frames[1].TopLeft() - frames[0].TopLeft(), CSize(40, 20));
  ASSERT_TRUE(a->IsFloating());
  CRect end;
  static_cast<CKTDockingPaneMiniWnd*>(a->FindAncestorOfType(KTNodeFloatingFrame))->GetWnd()->GetWindowRect(&end);
  // The release adds no further move to a frame that is already in place.
  EXPECT_EQ(end, frames[1]);
}

TEST_F(DockingDrag, AlphaPreviewSitsOnTheShownRectangleAtAlpha100) {
  manager->m_bAlphaDragPreview = TRUE;
  CKTDockingPane* a = PaneWithWindow(1);
  Layout();
  // Alpha preview needs this function, so the rest of the test means nothing without it.
  ASSERT_NE(probe->GetLayeredAttributesProc(), nullptr);
  CKTDockingPaneTabbedContainer* group = Group(a);
  const CPoint from = group->GetWindowRect().TopLeft() + CSize(30, 8);
  const CPoint far(1100, 600);  // over the bare desktop
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  const COLORREF under = ScreenPixel(far.x, far.y);
  CRect wndRect, shown;
  COLORREF blended = 0;
  // The preview window exists only while the loop runs, so its place and the blended pixel are
  // taken here and compared later. The screen is composed again to bring the window into the pixel
  // that is read.
  probe->afterMove = [&] {
    shown = probe->GetLastDrawnRect();
    probe->GetPreviewWnd()->GetWindowRect(&wndRect);
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    blended = ScreenPixel(far.x, far.y);
  };
  Play(group, from, {S::To(far), S::Down(kEsc), S::KeyUp(kEsc)});
  ASSERT_TRUE(probe->IsAlphaDrag());
  EXPECT_EQ(wndRect, shown);
  ASSERT_TRUE(shown.PtInRect(far));
  const COLORREF hl = ::GetSysColor(COLOR_HIGHLIGHT);
  // Blends one colour channel at alpha 100 of 255: 255 over 0 gives 100, and 0 over 255 gives 155.
  // The tolerance of 2 allows for rounding.
  auto mix = [](int top, int below) { return (top * 100 + below * 155) / 255; };
  EXPECT_NEAR(GetRValue(blended), mix(GetRValue(hl), GetRValue(under)), 2);
  EXPECT_NEAR(GetGValue(blended), mix(GetGValue(hl), GetGValue(under)), 2);
  EXPECT_NEAR(GetBValue(blended), mix(GetBValue(hl), GetBValue(under)), 2);
  EXPECT_EQ(probe->GetPreviewWnd()->GetSafeHwnd(), nullptr);  // gone with the loop
}

}  // namespace
