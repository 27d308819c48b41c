// The tab client under the mouse: where a dragged tab would drop, dragging
// tabs within a strip and onto other groups, the splitters, the cursors,
// presses the frame takes, the close button, switching tabs under an OLE
// drag, and the marker on the desktop leaving the screen as it was.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

// Down, Move and Up take points in the client's coordinates and queue input. Tests usually queue a
// whole gesture and then call Pump: the press starts a drag loop, which consumes the moves and the
// release already waiting. Without a queued release or Escape, that loop would have nothing to end
// it.
class TabClientMouse : public TabClientFixture {
 protected:
  // Children in groups: {2, 1} is two groups of two and one tabs.
  void Groups(std::vector<int> sizes, BOOL bStacked, CRect rcFrame = CRect(0, 0, 640, 480)) {
    ASSERT_NE(MakeFrame(false, 0, rcFrame), nullptr);
    AttachClient(TRUE);
    const char* names[] = {"甲", "乙", "丙", "丁", "戊", "己"};
    int n = 0;
    for (size_t g = 0; g < sizes.size(); ++g) {
      for (int i = 0; i < sizes[g]; ++i) kids.push_back(MakeChild(names[n++]));
      if (g > 0) {
        // Every tab made since the last group goes to a new group.
        int first = n - sizes[g];
        client->MoveItemToGroup(client->FindItem(kids[first]->m_hWnd), client->GetWorkspace((int)g - 1),
                                bStacked ? ktDropNewBelow : ktDropNewRight);
        for (int i = first + 1; i < n; ++i)
          client->MoveItemToGroup(client->FindItem(kids[i]->m_hWnd), client->GetWorkspace((int)g), ktDropIntoGroup);
      }
    }
    // Moving tabs leaves the groups with differing weights. They are made equal here, and the
    // layout is run again so that the rectangles the tests read belong to these weights.
    for (int g = 0; g < client->GetWorkspaceCount(); ++g) client->GetWorkspace(g)->m_dHeight = 100;
    frame->RecalcLayout();
    ::UpdateWindow(frame->m_hWnd);
  }
  // n counts the children in the order they were made, not the position of the tab. The item is
  // looked up anew on each call, so it is found after a move to another group too.
  CKTTabManagerItem* Tab(int n) { return client->FindItem(kids[n]->m_hWnd); }
  CPoint Screen(CPoint pt) {
    ::ClientToScreen(client->m_hWnd, &pt);
    return pt;
  }
  void Down(CPoint pt) {
    // Two presses close together would count as a double click, so the fake clock first moves past
    // the double-click time.
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    CPoint s = Screen(pt);
    InjectMouseMove(s.x, s.y);
    InjectMouseButton(MouseButton::Left, true, s.x, s.y);
  }
  void Move(CPoint pt) {
    CPoint s = Screen(pt);
    InjectMouseMove(s.x, s.y);
  }
  void Up(CPoint pt) {
    CPoint s = Screen(pt);
    InjectMouseButton(MouseButton::Left, false, s.x, s.y);
  }
  std::vector<TabChild*> kids;
};

// A strip takes the tab into its group. Elsewhere a point 10 px from an edge makes a new group and
// one 40 px away does not. A single group can split either way, several groups only in their
// present direction, and a group cannot be split by its own sole tab.
TEST_F(TabClientMouse, WhereADraggedTabWouldDrop) {
  struct Case {
    const char* what;
    std::vector<int> groups;
    BOOL stacked;
    int tab;        // the dragged tab
    int group;      // the group the point is in
    int where;      // 0 its strip, 1 10 px above the bottom, 2 10 px left of the right edge,
                    // 3 its middle, 4 40 px above the bottom, 5 outside the client
    int kind;
    int target;     // the target group, -1 none
  } cases[] = {
      {"onto a strip", {2, 1}, FALSE, 0, 1, 0, ktDropIntoGroup, 1},
      {"onto its own strip", {2, 1}, FALSE, 0, 0, 0, ktDropIntoGroup, 0},
      {"near the bottom of a single group", {2}, TRUE, 0, 0, 1, ktDropNewBelow, 0},
      {"near the right of a single group", {2}, TRUE, 0, 0, 2, ktDropNewRight, 0},
      {"near the bottom of a stacked group", {2, 1}, TRUE, 0, 1, 1, ktDropNewBelow, 1},
      {"near the right of a stacked group", {2, 1}, TRUE, 0, 1, 2, ktDropNowhere, -1},
      {"near the right, side by side", {2, 1}, FALSE, 0, 1, 2, ktDropNewRight, 1},
      {"near the bottom, side by side", {2, 1}, FALSE, 0, 1, 1, ktDropNowhere, -1},
      {"its own group with one tab cannot split", {1, 1}, FALSE, 1, 1, 2, ktDropNowhere, -1},
      {"40 px above the bottom", {2}, TRUE, 0, 0, 4, ktDropNowhere, -1},
      {"in the middle", {2, 1}, FALSE, 0, 1, 3, ktDropNowhere, -1},
      {"outside the client", {2, 1}, FALSE, 0, 1, 5, ktDropNone, -1},
  };
  for (const Case& c : cases) {
    Groups(c.groups, c.stacked);
    CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(c.group);
    CRect rc = w->GetControlRect();
    // The order matches the numbers of Case::where, so a new kind of point goes at the end.
    CPoint pts[] = {w->GetHeaderRect().CenterPoint(), CPoint(rc.CenterPoint().x, rc.bottom - 10),
                    CPoint(rc.right - 10, rc.CenterPoint().y), rc.CenterPoint(),
                    CPoint(rc.CenterPoint().x, rc.bottom - 40), CPoint(-20, -20)};
    // The target is worked out directly, without a drag loop, so each case tests just the hit
    // rules.
    client->UpdateDropTarget(pts[c.where], Tab(c.tab));
    EXPECT_EQ(client->GetDropKind(), c.kind) << c.what;
    EXPECT_EQ(client->GetDropWorkspace(), c.target < 0 ? nullptr : client->GetWorkspace(c.target)) << c.what;
    EXPECT_EQ(client->GetDropMarker().IsRectEmpty(), c.target < 0) << c.what;
    kids.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientMouse, DraggingATabOntoAnotherStripMovesIt) {
  Groups({2, 1}, FALSE);
  CPoint from = Tab(0)->GetRect().CenterPoint();
  CPoint to = client->GetWorkspace(1)->GetHeaderRect().CenterPoint();
  Down(from);
  Move(CPoint(from.x, from.y + 60));  // off the strip: the marker shows
  Move(to);
  Up(to);
  wmtest::Pump();
  // 甲 is added after 丙 and selected there, while the group it left selects its remaining tab 乙.
  // Each group has its own selection, hence two stars.
  EXPECT_EQ(Layout(), "乙*|丙,甲*");
  EXPECT_FALSE(client->IsDragFeedbackShown());
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TabClientMouse, DraggingNearARightEdgeMakesANewGroupAfterIt) {
  Groups({3}, TRUE);
  CRect rc = client->GetWorkspace(0)->GetControlRect();
  CPoint from = Tab(1)->GetRect().CenterPoint();
  CPoint to(rc.right - 10, rc.CenterPoint().y);
  Down(from);
  Move(to);
  Up(to);
  wmtest::Pump();
  EXPECT_EQ(client->GetWorkspaceCount(), 2);
  // The client started out stacked. With a single group the direction is still open, so a drop at
  // the right edge turns it to side by side.
  EXPECT_FALSE(client->IsStacked());
  EXPECT_EQ(Caption(client->GetWorkspace(1)->GetItem(0)), "乙");
}

TEST_F(TabClientMouse, WithinAStripEachMoveSwapsOnceAndEscapeKeepsTheSwaps) {
  Groups({3}, TRUE);
  CPoint from = Tab(0)->GetRect().CenterPoint();
  CPoint to = Tab(2)->GetRect().CenterPoint();
  Down(from);
  // 甲 trades places with 丙 directly, giving 丙,乙,甲; moving step by step would have given 乙,丙,甲.
  Move(to);  // one swap per move: with the tab there, not step by step
  InjectKey(VK_ESCAPE, 1, true);
  InjectKey(VK_ESCAPE, 1, false);
  Up(to);
  wmtest::Pump();
  EXPECT_EQ(Layout(), "丙,乙,甲*");
  // The press activated 甲, although 丙 was made last, and Escape does not undo that either.
  EXPECT_EQ((HWND)::SendMessage(frame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0), kids[0]->m_hWnd);
}

TEST_F(TabClientMouse, TheOnlyTabOfTheOnlyGroupDoesNotDrag) {
  Groups({1}, TRUE);
  CPoint from = Tab(0)->GetRect().CenterPoint();
  Down(from);
  // The release is held back until after the checks, so a capture taken by a drag loop would still
  // show.
  wmtest::Pump();
  // No drag loop holds the capture; the tab's window is active.
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Layout(), "甲*");
  Up(from);
  wmtest::Pump();
}

TEST_F(TabClientMouse, SplittersResizeByTheFormulaAndTheLiveOneStaysBetweenItsNeighbours) {
  Groups({1, 1, 1}, FALSE, CRect(0, 0, 640, 480));
  CKTTabClientWnd::CWorkspace* a = client->GetWorkspace(0);
  CKTTabClientWnd::CWorkspace* b = client->GetWorkspace(1);
  // The formula: the first takes its share of the bounds.
  a->m_dHeight = 100;
  b->m_dHeight = 100;
  // The splitter starts at 50 of 205, so the first group gets 205 * 50 / 205 = 50 and the second
  // the rest without the splitter, 205 - 50 - 5 = 150.
  client->ResizeGroups(CRect(50, 0, 55, 10), CRect(0, 0, 205, 10), a, b);
  EXPECT_DOUBLE_EQ(a->m_dHeight, 205.0 * 50 / 205);
  EXPECT_DOUBLE_EQ(b->m_dHeight, 205 - a->m_dHeight - 5);
  client->SetLayoutRTL(TRUE);
  // The mirrored part runs only if the client took the setting. The first group then lies on the
  // right of the splitter and gets 205 - 50 - 5 = 150.
  if (client->IsLayoutRTL()) {
    a->m_dHeight = 100;
    b->m_dHeight = 100;
    client->ResizeGroups(CRect(50, 0, 55, 10), CRect(0, 0, 205, 10), a, b);
    EXPECT_DOUBLE_EQ(a->m_dHeight, 205 - 205.0 * 50 / 205 - 5);
    client->SetLayoutRTL(FALSE);
  }
  // ResizeGroups was called with made-up bounds, so the real rectangles have to be computed again
  // before the drag reads them.
  frame->RecalcLayout();

  // Live: dragged far past the second group, the splitter stops at its end.
  client->SetTrackerSplitter(FALSE);
  // The splitter shares out only the length of the two groups beside it, so the third must keep
  // this width.
  int third = client->GetWorkspace(2)->GetControlRect().Width();
  CRect rcSplit = a->m_rcSplitter;
  CRect rcB = b->GetControlRect();
  CPoint from = rcSplit.CenterPoint();
  Down(from);
  Move(CPoint(rcB.right + 100, from.y));
  Up(CPoint(rcB.right + 100, from.y));
  wmtest::Pump();
  // The pointer went 100 px too far, but the splitter stops where the second group ended. That
  // group is squeezed to nothing and the first takes its length.
  EXPECT_EQ(b->GetControlRect().Width(), 0);
  EXPECT_EQ(a->m_rcSplitter.right, rcB.right);
  EXPECT_EQ(client->GetWorkspace(2)->GetControlRect().Width(), third);
}

TEST_F(TabClientMouse, TheCursorOverASplitterShowsItsDirection) {
  for (BOOL stacked : {FALSE, TRUE}) {
    Groups({1, 1}, stacked);
    CPoint pt = client->GetWorkspace(0)->m_rcSplitter.CenterPoint();
    // WM_SETCURSOR carries no coordinates, so the pointer itself has to be over the splitter
    // before the message is sent.
    Move(pt);
    wmtest::Pump();
    ::SendMessage(client->m_hWnd, WM_SETCURSOR, (WPARAM)client->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    HCURSOR expected = GetResourceManager()->LoadCursor(stacked ? KT_CURSOR_SPLITTER_BETWEEN_ROWS
                                                                : KT_CURSOR_SPLITTER_BETWEEN_COLUMNS);
    // If the cursor failed to load, a null current cursor would match it and the check below would
    // prove nothing.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(::GetCursor(), expected) << stacked;
    kids.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientMouse, TheFrameMayTakeAPressFirst) {
  Groups({2}, TRUE);
  auto* f = static_cast<PlainFrame*>(frame);
  CPoint pt = Tab(0)->GetRect().CenterPoint();
  // The message goes straight to PreTranslateMessage and is never dispatched, so no drag can
  // start. A nonzero answer from the frame stops the press, zero lets it through.
  MSG msg = {client->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y), 0, {0, 0}};
  f->pressAnswer = 1;
  EXPECT_TRUE(client->PreTranslateMessage(&msg));
  f->pressAnswer = 0;
  EXPECT_FALSE(client->PreTranslateMessage(&msg));
  msg.message = WM_MOUSEMOVE;
  EXPECT_FALSE(client->PreTranslateMessage(&msg));
  // The frame was asked about both presses but not about the mouse move.
  EXPECT_EQ(f->presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(TabClientMouse, TheCloseButtonClosesTheSelectedTabsWindow) {
  Groups({2}, TRUE);
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  HWND second = kids[1]->m_hWnd;
  w->OnNavigateButtonClick(w->FindNavigateButton(ktNavigateButtonClose));
  EXPECT_FALSE(::IsWindow(second));
  MSG msg;
  // The message is taken out of the queue without being dispatched, so the missing tab in the next
  // check does not depend on its handler.
  EXPECT_TRUE(::PeekMessage(&msg, client->m_hWnd, WM_IDLEUPDATECMDUI, WM_IDLEUPDATECMDUI, PM_REMOVE));
  EXPECT_EQ(Layout(), "甲*");
}

TEST_F(TabClientMouse, AnOLEDragSwitchesTabsAfterRestingAndAMoveRestartsTheWait) {
  Groups({3}, TRUE);
  CKTTabClientWnd::CTabClientDropTarget* target = client->GetDropTarget();
  CPoint over = Tab(0)->GetRect().CenterPoint();
  // The steps below fit this setting, so a changed default should fail here and not in the timing
  // checks.
  ASSERT_EQ(client->GetPaintManager()->m_nDragOverSwitching, 2);
  target->OnDragOver(client, nullptr, 0, over);
  platform::FakeClock::Advance(200);
  target->OnDragOver(client, nullptr, 0, CPoint(over.x + 1, over.y));  // moved: the wait restarts
  platform::FakeClock::Advance(200);
  // 400 ms have passed since the drag came in, but only 200 since the pointer moved, which is not
  // enough.
  target->OnDragOver(client, nullptr, 0, CPoint(over.x + 1, over.y));
  EXPECT_EQ(Layout(), "甲,乙,丙*");
  platform::FakeClock::Advance(150);
  target->OnDragOver(client, nullptr, 0, CPoint(over.x + 1, over.y));  // rested: switch at the next one
  EXPECT_EQ(Layout(), "甲,乙,丙*");
  // By the previous call the pointer had rested for 350 ms; this one switches. It still answers
  // DROPEFFECT_NONE, as hovering picks a tab but the strip accepts no drop.
  EXPECT_EQ(target->OnDragOver(client, nullptr, 0, CPoint(over.x + 1, over.y)), DROPEFFECT_NONE);
  EXPECT_EQ(Layout(), "甲*,乙,丙");
  target->OnDragLeave(client);
  EXPECT_EQ(target->m_dwHoverStart, 0u);
}

TEST_F(TabClientMouse, AQuitDuringADragOrALiveSplitterEndsTheLoopAndStaysQueued) {
  for (bool splitter : {false, true}) {
    Groups({2, 1}, FALSE);
    // With live splitters the press runs its own loop that moves the groups, the second of the two
    // loops tested here.
    client->SetTrackerSplitter(FALSE);
    CPoint from = splitter ? client->GetWorkspace(0)->m_rcSplitter.CenterPoint() : Tab(0)->GetRect().CenterPoint();
    Down(from);
    ::PostQuitMessage(7);
    wmtest::Pump();  // the press runs the loop; the quit ends it and is posted again
    EXPECT_EQ(::GetCapture(), nullptr) << splitter;
    MSG msg;
    // The quit has to be taken out here, or it would end the message handling of the next round.
    // Its exit code 7 must have survived being posted again.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << splitter;
    EXPECT_EQ(msg.wParam, 7u) << splitter;
    EXPECT_EQ(client->GetWorkspaceCount(), 2) << splitter;
    // The loop ended without a release, so the injected button is still down and is let go before
    // the next round.
    Up(from);
    wmtest::Pump();
    kids.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(TabClientMouse, TheTrackerSplitterAppliesOnRelease) {
  Groups({1, 1}, FALSE);
  CPoint from = client->GetWorkspace(0)->m_rcSplitter.CenterPoint();
  Down(from);
  Move(CPoint(from.x - 60, from.y));
  Up(CPoint(from.x - 60, from.y));
  wmtest::Pump();
  // On release the new position becomes weights and the layout is computed from them, and the
  // splitter must still land on exactly the pixel where it was dropped.
  EXPECT_EQ(client->GetWorkspace(0)->m_rcSplitter.CenterPoint().x, from.x - 60);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TabClientMouse, ACancelledDragLeavesTheScreenAsItWas) {
  Groups({2, 1}, FALSE);
  // The second group, where the marker shows; the drag does not change it.
  CRect rcGroup = client->GetWorkspace(1)->GetClientRect();
  ::MapWindowPoints(client->m_hWnd, nullptr, (LPPOINT)&rcGroup, 2);
  // Reads a grid of screen pixels, 5 px apart across and 7 px down, so rcGroup has to be in screen
  // coordinates.
  auto grab = [&]() {
    std::vector<COLORREF> px;
    auto s = platform::ScreenSurface();
    for (int y = rcGroup.top; y < rcGroup.bottom; y += 7)
      for (int x = rcGroup.left; x < rcGroup.right; x += 5) px.push_back(s->ToColor(s->Get(x, y)));
    return px;
  };
  wmtest::Pump();
  // The whole screen is drawn afresh first, so that painting still pending does not later count as
  // a change left by the marker.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  std::vector<COLORREF> before = grab();
  CPoint from = Tab(0)->GetRect().CenterPoint();
  CRect rc1 = client->GetWorkspace(1)->GetControlRect();
  // This point would make a new group on the right, so the marker does appear during the drag and
  // there is something to restore.
  CPoint to(rc1.right - 10, rc1.CenterPoint().y);
  Down(from);
  Move(to);
  // Escape is queued before the release, so the drag is already cancelled when the button goes up.
  // Otherwise 甲 would leave its group of two and form a third group.
  InjectKey(VK_ESCAPE, 1, true);
  InjectKey(VK_ESCAPE, 1, false);
  Up(to);
  wmtest::Pump();
  EXPECT_FALSE(client->IsDragFeedbackShown());
  EXPECT_EQ(client->GetWorkspaceCount(), 2);  // nothing dropped
  EXPECT_EQ(grab(), before);
}

}  // namespace
}  // namespace tabtest
