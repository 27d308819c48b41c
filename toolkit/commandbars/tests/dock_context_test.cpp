// The dock context: dragging a toolbar by its gripper into and out of dock
// bars with queued mouse input, what a drop keeps of the bar's recent
// places, Escape and other keys, a capture held elsewhere, a quit message
// during a drag, double clicks, stretching a floating bar, and keeping a
// floating bar on the work area of the monitor under the cursor.
#include "platform/user/test_monitors.h"
#include "toolkit/commandbars/dock_context.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

class DockContextTest : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    toolBar = bars->Add("工具", 0xE850);
    ASSERT_NE(toolBar, nullptr);
    const UINT ids[] = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
    toolBar->SetButtons(ids, 3);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    ASSERT_EQ(toolBar->GetPosition(), ktBarTop);
    context = toolBar->GetDockContext();
    ASSERT_NE(context, nullptr);
  }

  // Queues a mouse move to a point of the frame's client area.
  void QueueMove(int x, int y) { frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
  void QueueRelease() { frame->PostMessage(WM_LBUTTONUP, 0, 0); }
  CPoint FrameToScreen(int x, int y) {
    CPoint pt(x, y);
    frame->ClientToScreen(&pt);
    return pt;
  }
  // A drag from the bar's gripper with whatever was queued.
  void DragFromGripper() {
    CRect rc;
    toolBar->GetWindowRect(&rc);
    context->StartDrag(rc.left + 2, rc.top + 2);
  }
  CRect ClientRectOfFrame() {
    CRect rc;
    frame->GetClientRect(&rc);
    return rc;
  }

  TestFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* toolBar = nullptr;
  CKTDockContext* context = nullptr;
};

TEST(AdjustRectToPointTest, MovesTheRectangleJustEnoughToHoldThePoint) {
  struct Row {
    CPoint pt;
    CRect expected;
  } rows[] = {
      {{15, 15}, {10, 10, 30, 20}},  // inside: unchanged
      {{5, 15}, {5, 10, 25, 20}},    // left of it
      {{40, 15}, {20, 10, 40, 20}},  // right of it
      {{15, 2}, {10, 2, 30, 12}},    // above
      {{35, 30}, {15, 20, 35, 30}},  // below and right
      {{30, 20}, {10, 10, 30, 20}},  // on the far corner
  };
  for (const Row& r : rows) {
    CRect rc(10, 10, 30, 20);
    AdjustRectToPoint(rc, r.pt);
    EXPECT_EQ(rc, r.expected) << r.pt.x << "," << r.pt.y;
  }
}

TEST_F(DockContextTest, ADragFloatsTheBarInTheMiddleAndDocksItNearAnEdge) {
  toolBar->SetMRUDockPosition(ktBarTop);
  toolBar->SetMRUDockRect(CRect(0, 0, 80, 26));
  const CRect rcClient = ClientRectOfFrame();
  // Out into the middle, by way of the left dock bar, and dropped there.
  QueueMove(8, rcClient.Height() / 2);
  QueueMove(rcClient.Width() / 2, rcClient.Height() / 2);
  QueueRelease();
  DragFromGripper();
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  EXPECT_EQ(::GetCapture(), nullptr);
  CRect rcFloat;
  toolBar->GetWindowRect(&rcFloat);
  const CPoint ptDrop = FrameToScreen(rcClient.Width() / 2, rcClient.Height() / 2);
  EXPECT_TRUE(CRect(rcFloat.left, rcFloat.top, rcFloat.right + 1, rcFloat.bottom + 1).PtInRect(ptDrop));
  // Sized as the bar lays itself out to float.
  EXPECT_EQ(rcFloat.Size(), toolBar->CalcDynamicLayout(0, CKTDockContext::kFloatLayout));
  // The places from before the drag stay; the float point is the drop.
  EXPECT_EQ(toolBar->GetMRUDockPosition(), ktBarTop);
  EXPECT_EQ(toolBar->GetMRUDockRect(), CRect(0, 0, 80, 26));
  EXPECT_EQ(toolBar->GetMRUFloatPoint(), rcFloat.TopLeft());
  EXPECT_TRUE(bars->GetCommandBarsOptions()->bDirty);

  // Back to within 20 pixels of the left edge: docked there during the drag.
  QueueMove(10, rcClient.Height() / 2);
  QueueRelease();
  CRect rc;
  toolBar->GetWindowRect(&rc);
  context->StartDrag(rc.left + 4, rc.top + 4);
  EXPECT_EQ(toolBar->GetPosition(), ktBarLeft);
  EXPECT_EQ(toolBar->GetDockBar(), bars->GetDockBar(ktBarLeft));
}

TEST_F(DockContextTest, ASideTheFlagsForbidIsNoDockBar) {
  toolBar->SetFlags(0, 0x04);  // not at the left
  const CRect rcClient = ClientRectOfFrame();
  QueueMove(rcClient.Width() / 2, rcClient.Height() / 2);
  QueueMove(8, rcClient.Height() / 2);
  QueueRelease();
  DragFromGripper();
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);

  // Neither a side nor floating: the bar stays where it is.
  toolBar->SetFlags(0, 0x1F);
  CRect rcBefore;
  toolBar->GetWindowRect(&rcBefore);
  QueueMove(rcClient.Width() / 2 + 40, rcClient.Height() / 2 + 40);
  QueueRelease();
  context->StartDrag(rcBefore.left + 4, rcBefore.top + 4);
  CRect rcAfter;
  toolBar->GetWindowRect(&rcAfter);
  EXPECT_EQ(rcAfter, rcBefore);
}

TEST_F(DockContextTest, EscapeEndsTheDragWhereTheBarIsAndOtherKeysAreSwallowed) {
  HWND recorder = ::CreateWindowExA(0, "WmTestA", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(recorder, nullptr);
  wmtest::Log().clear();
  const CRect rcClient = ClientRectOfFrame();
  QueueMove(rcClient.Width() / 2, rcClient.Height() / 2);
  ::PostMessageA(recorder, WM_KEYDOWN, VK_CONTROL, 0);
  ::PostMessageA(recorder, WM_KEYDOWN, 'A', 0);
  ::PostMessageA(recorder, WM_KEYDOWN, VK_ESCAPE, 0);
  QueueMove(8, rcClient.Height() / 2);  // never reached
  DragFromGripper();
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  EXPECT_EQ(wmtest::Count(recorder, WM_KEYDOWN), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  wmtest::Pump();
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  ::DestroyWindow(recorder);
}

TEST_F(DockContextTest, NoDragStartsWhileAnotherWindowHoldsTheCapture) {
  HWND other = ::CreateWindowExA(0, "WmTestA", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
  ::SetCapture(other);
  const CRect rcClient = ClientRectOfFrame();
  QueueMove(rcClient.Width() / 2, rcClient.Height() / 2);
  QueueRelease();
  DragFromGripper();
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);
  EXPECT_EQ(::GetCapture(), other);
  ::ReleaseCapture();
  ::DestroyWindow(other);
}

TEST_F(DockContextTest, AQuitMessageEndsTheDragAndStaysQueued) {
  const CRect rcClient = ClientRectOfFrame();
  QueueMove(rcClient.Width() / 2, rcClient.Height() / 2);
  ::PostQuitMessage(7);
  DragFromGripper();
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  EXPECT_EQ(::GetCapture(), nullptr);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DockContextTest, DoubleClicksFloatOnlyWithTheOptionAndDockWhereTheBarWasLast) {
  // Docked, option off (the default): nothing.
  EXPECT_FALSE(bars->GetCommandBarsOptions()->DblClickFloat);
  EXPECT_FALSE(context->ToggleDocking());
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);

  // A floating bar that may dock nowhere answers FALSE.
  bars->FloatCommandBar(toolBar);
  toolBar->SetFlags(0, 0x0F);
  EXPECT_FALSE(context->ToggleDocking());
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);

  // Never docked: the top dock bar, at an empty rectangle at its origin.
  toolBar->SetFlags(0x0F);
  toolBar->SetMRUDockPosition(ktBarTop);
  toolBar->SetMRUDockRect(CRect(0, 0, 0, 0));
  EXPECT_TRUE(context->ToggleDocking());
  EXPECT_EQ(toolBar->GetPosition(), ktBarTop);
  EXPECT_EQ(toolBar->GetDockBar(), bars->GetDockBar(ktBarTop));

  // With the option: a docked bar floats at its last float point.
  bars->GetCommandBarsOptions()->DblClickFloat = TRUE;
  toolBar->SetMRUFloatPoint(CPoint(300, 250));
  EXPECT_TRUE(context->ToggleDocking());
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  CRect rc;
  toolBar->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(300, 250));
  EXPECT_EQ(rc.Size(), toolBar->CalcDynamicLayout(0, CKTDockContext::kFloatLayout));
}

TEST_F(DockContextTest, StretchingKeepsTheOppositeEdgeAndStoresTheWidth) {
  bars->FloatCommandBar(toolBar);
  toolBar->MoveWindow(CRect(CPoint(200, 200), toolBar->CalcDynamicLayout(0, CKTDockContext::kFloatLayout)));
  CRect rcBefore;
  toolBar->GetWindowRect(&rcBefore);
  // Narrowed from the left edge: the bar wraps into more rows; its right
  // edge stays.
  CPoint ptFrom(rcBefore.left, rcBefore.top + 10);
  CPoint ptTo = ptFrom + CPoint(rcBefore.Width() - 20, 0);
  frame->ScreenToClient(&ptTo);
  QueueMove(ptTo.x, ptTo.y);
  QueueRelease();
  context->StartResize(HTLEFT, ptFrom.x, ptFrom.y);
  CRect rcAfter;
  toolBar->GetWindowRect(&rcAfter);
  EXPECT_EQ(rcAfter.right, rcBefore.right);
  EXPECT_LT(rcAfter.Width(), rcBefore.Width());
  EXPECT_GT(rcAfter.Height(), rcBefore.Height());
  EXPECT_EQ(toolBar->GetMRUWidth(), rcAfter.Width());
  EXPECT_EQ(toolBar->GetMRUFloatPoint(), rcAfter.TopLeft());
}

TEST_F(DockContextTest, AFloatingBarKeepsTenPixelsOnTheMonitorUnderTheCursor) {
  platform::user::ScopedTestMonitors monitors({{{0, 0, 1024, 768}, {0, 0, 1024, 738}},
                                               {{1024, 0, 2048, 768}, {1024, 30, 2048, 768}}});
  struct Row {
    CPoint cursor;
    CRect rc, expected;
  } rows[] = {
      {{500, 300}, {3000, 100, 3100, 130}, {1014, 100, 1114, 130}},
      {{500, 300}, {-300, 900, -200, 930}, {-90, 728, 10, 758}},
      {{1500, 300}, {3000, 100, 3100, 130}, {2038, 100, 2138, 130}},
      {{1500, 300}, {1500, -200, 1600, -170}, {1500, 10, 1600, 40}},
      {{1500, 300}, {1500, 300, 1600, 330}, {1500, 300, 1600, 330}},
  };
  for (const Row& r : rows) {
    ::SetCursorPos(r.cursor.x, r.cursor.y);
    CRect rc = r.rc;
    context->ClipToWorkArea(rc);
    EXPECT_EQ(rc, r.expected) << r.cursor.x << " " << r.rc.left << "," << r.rc.top;
  }
}

}  // namespace
}  // namespace cbtest
