// The grouped tab workspace on the screen: the splitter between two groups
// in the strips' face colour, the selected tab of each group drawn apart
// from the others, and the drop marker on the desktop while a tab is
// dragged toward a group's right edge, gone again afterwards.
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/tabs/tab_color_set.h"
#include "toolkit/tabs/tests/tab_client_fixture.h"

namespace tabtest {
namespace {

class TabClientScreen : public TabClientFixture {
 protected:
  void SetUp() override {
    TabClientFixture::SetUp();
    ASSERT_NE(MakeFrame(true, 2, CRect(0, 0, 800, 560)), nullptr);
    AttachClient(TRUE);
    const char* titles[] = {"客户资料", "拍照安排", "选片记录", "取件登记", "服装管理", "收款明细"};
    for (const char* t : titles) kids.push_back(MakeChild(t));
    client->MoveItemToGroup(client->FindItem(kids[3]->m_hWnd), client->GetWorkspace(0), ktDropNewRight);
    for (int i = 4; i < 6; ++i)
      client->MoveItemToGroup(client->FindItem(kids[i]->m_hWnd), client->GetWorkspace(1), ktDropIntoGroup);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
  }
  // Composes the screen from the windows.
  void Compose() {
    wmtest::Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
  }
  // A pixel of the screen as it is (what the desktop DC drew included), at
  // a point of the client.
  COLORREF Screen(CPoint ptClient) {
    ::ClientToScreen(client->m_hWnd, &ptClient);
    auto s = platform::ScreenSurface();
    return s->ToColor(s->Get(ptClient.x, ptClient.y));
  }
  std::vector<TabChild*> kids;
};

TEST_F(TabClientScreen, TheSplitterAndTheSelectedTabsShow) {
  ASSERT_EQ(Layout(), "客户资料,拍照安排,选片记录*|取件登记,服装管理,收款明细*");
  Compose();
  CRect rcSplitter = client->GetWorkspace(0)->m_rcSplitter;
  ASSERT_FALSE(rcSplitter.IsRectEmpty());
  COLORREF face = client->GetPaintManager()->GetColorSet()->m_clrHeaderFace.clrStart;
  EXPECT_EQ(Screen(rcSplitter.CenterPoint()), face);
  EXPECT_EQ(Screen(CPoint(rcSplitter.left, rcSplitter.bottom - 3)), face);
  for (int g = 0; g < 2; ++g) {
    CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(g);
    CRect rcSelected = w->GetItem(2)->GetRect();
    CRect rcOther = w->GetItem(0)->GetRect();
    // The same spot of the selected tab and of another differ.
    CPoint a(rcSelected.left + 4, rcSelected.CenterPoint().y);
    CPoint b(rcOther.left + 4, rcOther.CenterPoint().y);
    EXPECT_NE(Screen(a), Screen(b)) << g;
  }
}

TEST_F(TabClientScreen, TheDropMarkerShowsOnTheDesktopAndGoes) {
  CKTTabClientWnd::CWorkspace* w = client->GetWorkspace(0);
  CRect rc = w->GetControlRect();
  // The marker's frame lies along the right half of the group.
  CPoint border(rc.CenterPoint().x + 1, rc.CenterPoint().y);
  CPoint inside(rc.CenterPoint().x + 40, rc.CenterPoint().y);
  Compose();
  // The halftone frame inverts every other pixel: two neighbours hold one.
  CPoint next(border.x + 1, border.y);
  COLORREF before = Screen(border), beforeNext = Screen(next);
  COLORREF beforeInside = Screen(inside);
  client->BeginDragFeedback();
  client->UpdateDropTarget(CPoint(rc.right - 10, rc.CenterPoint().y), w->GetItem(1));
  EXPECT_EQ(client->GetDropKind(), ktDropNewRight);
  CRect marker = client->GetDropMarker();
  EXPECT_EQ(marker.left, rc.CenterPoint().x);
  EXPECT_TRUE(client->IsDragFeedbackShown());
  EXPECT_TRUE(Screen(border) != before || Screen(next) != beforeNext);
  EXPECT_EQ(Screen(inside), beforeInside);  // only the frame is drawn
  client->EndDragFeedback();
  EXPECT_FALSE(client->IsDragFeedbackShown());
  EXPECT_EQ(Screen(border), before);
  EXPECT_EQ(Screen(next), beforeNext);
}

}  // namespace
}  // namespace tabtest
