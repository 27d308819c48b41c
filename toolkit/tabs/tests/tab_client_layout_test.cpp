// Where the tab client puts its groups, the strip window and the MDI
// children, and what it paints: groups by weight with splitters between
// them, the single strip beside the client, grouped children stripped of
// their frames, clipped painting, and the background.
#include "toolkit/themes/paint_manager.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

using TabClientLayout = TabClientFixture;


// Child i ends up alone in group i, so tests index kids and groups with the same number.
class GroupedLayout : public TabClientFixture {
 protected:
  // The children are made first and then split off one by one. A failing ASSERT leaves just this
  // helper, not the calling test, and needs it to return void.
  void Groups(int n, BOOL bStacked) {
    ASSERT_NE(MakeFrame(), nullptr);
    AttachClient(TRUE);
    for (int i = 0; i < n; ++i) kids.push_back(MakeChild(std::string(1, (char)('a' + i)).c_str()));
    // Each child goes to a new group right after group i - 1, which the previous round made, so
    // the children keep their order. For n = 3: b after group 0, then c after group 1, giving
    // a|b|c.
    for (int i = 1; i < n; ++i)
      client->MoveItemToGroup(client->FindItem(kids[i]->m_hWnd), client->GetWorkspace(i - 1),
                              bStacked ? ktDropNewBelow : ktDropNewRight);
    ASSERT_EQ(client->GetWorkspaceCount(), n);
    // With n = 1 nothing is moved, so bStacked has to equal the direction a fresh client starts
    // with; the one such call passes TRUE.
    ASSERT_EQ(client->IsStacked(), bStacked);
  }
  std::vector<TabChild*> kids;
};

// The 5 px splitters come off the length before it is shared. One to three: 405 - 5 = 400, of
// which 100/400 gives 100 and 300/400 gives 300. With all weights zero the first two groups get
// nothing and the last takes the remaining 410 - 10 = 400.
TEST_F(GroupedLayout, GroupsShareTheLengthByWeightWithSplittersBetween) {
  struct Case {
    const char* what;
    BOOL stacked;
    std::vector<double> weights;
    CRect area;
    std::vector<CRect> groups;
    // Entry i lies between group i and the next; the last group has none, hence its empty
    // rectangle.
    std::vector<CRect> splitters;
  } cases[] = {
      {"side by side", FALSE, {100, 100}, CRect(0, 0, 405, 300),
       {CRect(0, 0, 200, 300), CRect(205, 0, 405, 300)}, {CRect(200, 0, 205, 300), CRect(0, 0, 0, 0)}},
      {"stacked", TRUE, {100, 100}, CRect(0, 0, 400, 305),
       {CRect(0, 0, 400, 150), CRect(0, 155, 400, 305)}, {CRect(0, 150, 400, 155), CRect(0, 0, 0, 0)}},
      {"all zero: the total counts as 1", FALSE, {0, 0, 0}, CRect(0, 0, 410, 300),
       {CRect(0, 0, 0, 300), CRect(5, 0, 5, 300), CRect(10, 0, 410, 300)},
       {CRect(0, 0, 5, 300), CRect(5, 0, 10, 300), CRect(0, 0, 0, 0)}},
      {"one to three", FALSE, {100, 300}, CRect(0, 0, 405, 300),
       {CRect(0, 0, 100, 300), CRect(105, 0, 405, 300)}, {CRect(100, 0, 105, 300), CRect(0, 0, 0, 0)}},
  };
  for (const Case& c : cases) {
    Groups((int)c.weights.size(), c.stacked);
    for (int i = 0; i < (int)c.weights.size(); ++i) client->GetWorkspace(i)->m_dHeight = c.weights[i];
    CRect rc = c.area;
    client->CalcWindowRect(rc);
    for (int i = 0; i < (int)c.weights.size(); ++i) {
      EXPECT_EQ(client->GetWorkspace(i)->GetControlRect(), c.groups[i]) << c.what << " " << i;
      EXPECT_EQ(client->GetWorkspace(i)->m_rcSplitter, c.splitters[i]) << c.what << " " << i;
    }
    // Each group's child fills the group's client rectangle.
    for (int i = 0; i < (int)c.weights.size(); ++i) {
      CRect rcChild;
      ::GetWindowRect(kids[i]->m_hWnd, rcChild);
      ::MapWindowPoints(nullptr, client->m_hWnd, (LPPOINT)&rcChild, 2);
      CRect rcGroup = client->GetWorkspace(i)->GetClientRect();
      if (rcGroup.Width() <= 0) continue;  // a squeezed group's child just has no width
      EXPECT_EQ(rcChild, rcGroup) << c.what << " " << i;
    }
    // gtest runs SetUp and TearDown once per test, so each case rebuilds the fixture by hand.
    // Groups appends to kids and reads from index 0, so old pointers must be gone first.
    kids.clear();
    TearDown();
    SetUp();
  }
}

TEST_F(GroupedLayout, AGroupedChildLosesItsCaptionFrameAndEdge) {
  Groups(1, TRUE);
  DWORD style = (DWORD)::GetWindowLongA(kids[0]->m_hWnd, GWL_STYLE);
  DWORD exStyle = (DWORD)::GetWindowLongA(kids[0]->m_hWnd, GWL_EXSTYLE);
  EXPECT_EQ(style & 0xC70000, 0u);
  EXPECT_EQ(exStyle & WS_EX_CLIENTEDGE, 0u);
  // Losing the frame must not turn the window into something other than an MDI child.
  EXPECT_NE(exStyle & WS_EX_MDICHILD, 0u);
}

TEST_F(TabClientLayout, WithoutGroupingTheStripWindowTakesTheRectangleAndTheClientTheRest) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(FALSE);
  MakeChild("甲");
  ASSERT_EQ(client->GetWorkspaceCount(), 1);
  HWND strip = client->GetWorkspace(0)->GetWindow();
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip, client->m_hWnd);
  EXPECT_EQ(::GetParent(strip), frame->m_hWnd);

  CRect rc(10, 20, 410, 320);
  // The expectation is worked out as if the strip lay at the origin, since the paint manager
  // decides how much the tabs take, and is then moved to where the strip really goes, (10, 20).
  CRect rcExpected = CRect(0, 0, 400, 300);
  client->GetPaintManager()->AdjustClientRect(client->GetWorkspace(0), rcExpected);
  rcExpected.OffsetRect(10, 20);
  client->CalcWindowRect(rc);
  CRect rcStrip;
  ::GetWindowRect(strip, rcStrip);
  ::MapWindowPoints(nullptr, frame->m_hWnd, (LPPOINT)&rcStrip, 2);
  EXPECT_EQ(rcStrip, CRect(10, 20, 410, 320));
  EXPECT_EQ(ClientArea(), rcExpected);
  // Without this the test would also pass if the paint manager reserved no room for the tabs.
  EXPECT_LT(rcExpected.Height(), 300);

  // A rectangle too small for the strip leaves the client nothing.
  CRect rcSmall(10, 20, 410, 25);
  client->CalcWindowRect(rcSmall);
  EXPECT_TRUE(ClientArea().IsRectEmpty());

  // Tabs hidden: the client gets everything.
  client->ShowWorkspace(FALSE);
  EXPECT_FALSE(::IsWindowVisible(strip));
  CRect rcAll(10, 20, 410, 320);
  client->CalcWindowRect(rcAll);
  EXPECT_EQ(rcAll, CRect(10, 20, 410, 320));
}

TEST_F(GroupedLayout, PaintingSkipsAGroupOutsideTheClipButDrawsItsSplitter) {
  Groups(2, FALSE);
  client->GetWorkspace(0)->m_dHeight = 100;
  client->GetWorkspace(1)->m_dHeight = 100;
  // Equal weights over 405 px put the first group at 0 to 200, the splitter at 200 to 205 and the
  // second group at 205 to 405.
  CRect rc(0, 0, 405, 200);
  client->CalcWindowRect(rc);
  Clear();
  // The clip box holds the splitter and the second group only.
  ::IntersectClipRect(dc.m_hDC, 200, 0, 405, 200);
  client->DrawWorkspaces(&dc, CRect(0, 0, 405, 200));
  ::SelectClipRgn(dc.m_hDC, nullptr);
  EXPECT_EQ(At(100, 100), RGB(255, 255, 255));  // the first group: untouched
  // The splitter's rectangle is kept by the first group, so skipping that group must not skip the
  // splitter too.
  EXPECT_NE(At(202, 100), RGB(255, 255, 255));  // the splitter
  EXPECT_NE(At(300, 5), RGB(255, 255, 255));    // the second group's strip
}

TEST_F(TabClientLayout, TheBackgroundIsTheCommandBarsColourOrTheSystemWorkspaceColour) {
  ASSERT_NE(MakeFrame(), nullptr);
  AttachClient(FALSE);
  client->FillBackground(&dc, CRect(0, 0, 10, 10));
  EXPECT_EQ(At(5, 5), ::GetSysColor(COLOR_APPWORKSPACE));
  TearDown();
  SetUp();
  ASSERT_NE(MakeFrame(true, 2), nullptr);
  AttachClient(FALSE);
  // The cast holds because MakeFrame was asked for a frame with command bars.
  CKTPaintManager* bars = static_cast<BarsFrame*>(frame)->GetCommandBars()->GetPaintManager();
  client->FillBackground(&dc, CRect(0, 0, 10, 10));
  EXPECT_EQ(At(5, 5), bars->GetPaletteColor(12));
}

}  // namespace
}  // namespace tabtest
