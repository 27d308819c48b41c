// The dock context: dragging a toolbar by its gripper into and out of dock
// bars with queued mouse input, when the frame is laid out during a drag,
// what a drop keeps of the bar's recent places, Escape and other keys, a
// capture held elsewhere, a quit message during a drag, double clicks,
// stretching a floating toolbar (its layout modes, the kept edge, the shift
// back onto the work area) and a dialog bar (the edges each border moves),
// and keeping a floating bar on the work area of the monitor under the
// cursor.
#include <vector>

#include "platform/user/test_monitors.h"
#include "toolkit/commandbars/dock_context.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {

// A manager that counts the frame layouts done at once.
class LayoutCountingBars : public CKTCommandBars {
  DECLARE_DYNCREATE(LayoutCountingBars)

 public:
  void RecalcFrameLayout(BOOL bDelay = FALSE) override {
    if (!bDelay) ++m_nImmediate;
    CKTCommandBars::RecalcFrameLayout(bDelay);
  }
  int m_nImmediate = 0;
};
IMPLEMENT_DYNCREATE(LayoutCountingBars, CKTCommandBars)

// A toolbar that notes the lengths and modes its layout is asked for.
class LayoutRecordingBar : public CKTToolBar {
  DECLARE_DYNCREATE(LayoutRecordingBar)

 public:
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override {
    m_calls.push_back({nLength, dwMode});
    return CKTToolBar::CalcDynamicLayout(nLength, dwMode);
  }
  struct Call {
    int nLength;
    DWORD dwMode;
  };
  std::vector<Call> m_calls;
};
IMPLEMENT_DYNCREATE(LayoutRecordingBar, CKTToolBar)

// A stand-in for a dialog bar: it takes every stretched frame it is handed.
class FrameTakingBar : public CKTToolBar {
  DECLARE_DYNCREATE(FrameTakingBar)

 public:
  BOOL IsDialogBar() const override { return TRUE; }
  void MoveResize(const CRect& rcFrame, int nHitTest) override {
    m_calls.push_back({rcFrame, nHitTest});
    MoveWindow(rcFrame, TRUE);
  }
  struct Call {
    CRect rc;
    int nHitTest;
  };
  std::vector<Call> m_calls;
};
IMPLEMENT_DYNCREATE(FrameTakingBar, CKTToolBar)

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

TEST_F(DockContextTest, TheFrameIsLaidOutOnlyWhenTheDockBarChangesOrTheBarFloated) {
  // A frame of its own, whose manager counts the layouts done at once.
  TestFrame* counted = MakeFrame(RUNTIME_CLASS(LayoutCountingBars));
  ASSERT_NE(counted, nullptr);
  auto* countingBars = static_cast<LayoutCountingBars*>(counted->GetCommandBars());
  UseTestTheme(countingBars);
  CKTToolBar* bar = countingBars->Add("工具", 0xE851);
  ASSERT_NE(bar, nullptr);
  const UINT ids[] = {kFirstCommand, kFirstCommand + 1};
  bar->SetButtons(ids, 2);
  countingBars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ASSERT_EQ(bar->GetPosition(), ktBarTop);
  CRect rcBar;
  bar->GetWindowRect(&rcBar);
  CRect rcClient;
  counted->GetClientRect(&rcClient);
  auto drag = [&](std::vector<CPoint> clientPoints) {
    for (CPoint pt : clientPoints) counted->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    counted->PostMessage(WM_LBUTTONUP, 0, 0);
    CRect rc;
    bar->GetWindowRect(&rc);
    countingBars->m_nImmediate = 0;
    bar->GetDockContext()->StartDrag(rc.left + 2, rc.top + 2);
    return countingBars->m_nImmediate;
  };
  CPoint ptTop(rcBar.left + 2, rcBar.top + 2);
  counted->ScreenToClient(&ptTop);
  // Along its own dock bar: docked again at each step, no layout.
  EXPECT_EQ(drag({ptTop + CPoint(30, 0), ptTop + CPoint(60, 0)}), 0);
  EXPECT_EQ(bar->GetPosition(), ktBarTop);
  // Into the left dock bar: one layout, at the crossing.
  EXPECT_EQ(drag({CPoint(8, rcClient.Height() / 2), CPoint(9, rcClient.Height() / 2 + 4)}), 1);
  EXPECT_EQ(bar->GetPosition(), ktBarLeft);
  // Out to float: floating lays out through the manager; back in from
  // floating lays out at once.
  drag({CPoint(rcClient.Width() / 2, rcClient.Height() / 2)});
  ASSERT_EQ(bar->GetPosition(), ktBarFloating);
  EXPECT_EQ(drag({CPoint(8, rcClient.Height() / 2)}), 1);
  EXPECT_EQ(bar->GetPosition(), ktBarLeft);
}

TEST_F(DockContextTest, StretchingAToolBarAsksItsLayoutForWidthsAtTheSidesAndHeightsElsewhere) {
  CKTToolBar* made = bars->AddToolBarOfClass("记录", 0x1F, RUNTIME_CLASS(LayoutRecordingBar));
  ASSERT_NE(made, nullptr);
  auto* bar = static_cast<LayoutRecordingBar*>(made);
  ASSERT_TRUE(bars->FloatCommandBar(bar));
  const UINT ids[] = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
  bar->SetButtons(ids, 3);
  struct Row {
    int hit;
    CPoint delta;
    DWORD mode;
    bool width;  // the length is the frame's width, else its height
  } rows[] = {
      {HTLEFT, {12, 0}, CKTDockContext::kWidthLayout, true},
      {HTRIGHT, {-12, 0}, CKTDockContext::kWidthLayout, true},
      {HTTOP, {0, -20}, CKTDockContext::kHeightLayout, false},
      {HTBOTTOM, {0, 20}, CKTDockContext::kHeightLayout, false},
      {HTBOTTOMRIGHT, {0, 20}, CKTDockContext::kHeightLayout, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hit);
    bar->MoveWindow(CRect(CPoint(200, 200), bar->CalcDynamicLayout(0, CKTDockContext::kFloatLayout)));
    CRect rcBefore;
    bar->GetWindowRect(&rcBefore);
    const CPoint ptFrom = rcBefore.CenterPoint();
    CPoint ptTo = ptFrom + r.delta;
    frame->ScreenToClient(&ptTo);
    QueueMove(ptTo.x, ptTo.y);
    QueueRelease();
    bar->m_calls.clear();
    bar->GetDockContext()->StartResize(r.hit, ptFrom.x, ptFrom.y);
    ASSERT_FALSE(bar->m_calls.empty());
    const LayoutRecordingBar::Call& call = bar->m_calls.front();
    EXPECT_EQ(call.dwMode, r.mode);
    EXPECT_EQ(call.nLength, r.width ? rcBefore.Width() + (r.hit == HTLEFT ? -r.delta.x : r.delta.x)
                                    : rcBefore.Height() + (r.hit == HTTOP ? -r.delta.y : r.delta.y));
  }
}

TEST_F(DockContextTest, AStretchedToolBarOffTheWorkAreaIsShiftedBackToItsEdge) {
  platform::user::ScopedTestMonitors monitors(
      std::vector<platform::user::TestMonitor>{{{0, 0, 1024, 768}, {0, 0, 1024, 738}}});
  ASSERT_TRUE(bars->FloatCommandBar(toolBar));
  const CSize size = toolBar->CalcDynamicLayout(0, CKTDockContext::kFloatLayout);
  // On the monitor but wholly below its work area, over the taskbar;
  // narrowed from its right edge, it wraps and is moved up to end at the
  // work area's bottom.
  toolBar->MoveWindow(CRect(CPoint(300, 742), size));
  const CPoint ptFrom(300 + size.cx, 750);
  CPoint ptTo = ptFrom - CPoint(size.cx - 20, 0);
  frame->ScreenToClient(&ptTo);
  QueueMove(ptTo.x, ptTo.y);
  QueueRelease();
  context->StartResize(HTRIGHT, ptFrom.x, ptFrom.y);
  CRect rc;
  toolBar->GetWindowRect(&rc);
  EXPECT_LT(rc.Width(), size.cx);
  EXPECT_GT(rc.Height(), size.cy);
  EXPECT_EQ(rc.bottom, 738);
  EXPECT_EQ(rc.left, 300);
}

TEST_F(DockContextTest, ADialogBarIsHandedTheFrameWithTheDraggedEdgesMoved) {
  platform::user::ScopedTestMonitors monitors(
      std::vector<platform::user::TestMonitor>{{{0, 0, 1024, 768}, {0, 0, 1024, 738}}});
  CKTToolBar* made = bars->AddToolBarOfClass("对话栏", 0x1F, RUNTIME_CLASS(FrameTakingBar));
  ASSERT_NE(made, nullptr);
  auto* bar = static_cast<FrameTakingBar*>(made);
  ASSERT_TRUE(bars->FloatCommandBar(bar));
  const CRect rcStart(300, 200, 420, 280);
  struct Row {
    int hit;
    CRect expected;  // from rcStart with the cursor moved by (10, 6)
  } rows[] = {
      {HTLEFT, {310, 200, 420, 280}},     {HTRIGHT, {300, 200, 430, 280}},
      {HTTOP, {300, 206, 420, 280}},      {HTBOTTOM, {300, 200, 420, 286}},
      {HTTOPLEFT, {310, 206, 420, 280}},  {HTTOPRIGHT, {300, 206, 430, 280}},
      {HTBOTTOMLEFT, {310, 200, 420, 286}}, {HTBOTTOMRIGHT, {300, 200, 430, 286}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hit);
    bar->MoveWindow(rcStart);
    bar->m_calls.clear();
    const CPoint ptFrom(rcStart.left, rcStart.top);
    CPoint ptTo = ptFrom + CPoint(10, 6);
    frame->ScreenToClient(&ptTo);
    QueueMove(ptTo.x, ptTo.y);
    QueueRelease();
    bar->GetDockContext()->StartResize(r.hit, ptFrom.x, ptFrom.y);
    ASSERT_EQ(bar->m_calls.size(), 1u);
    EXPECT_EQ(bar->m_calls[0].rc, r.expected);
    EXPECT_EQ(bar->m_calls[0].nHitTest, r.hit);
    EXPECT_EQ(bar->GetMRUWidth(), r.expected.Width());
  }

  // A move along the dragged edge's own line keeps the size: not handed.
  bar->MoveWindow(rcStart);
  bar->m_calls.clear();
  CPoint ptTo = CPoint(rcStart.left, rcStart.top) + CPoint(0, 15);
  frame->ScreenToClient(&ptTo);
  QueueMove(ptTo.x, ptTo.y);
  QueueRelease();
  bar->GetDockContext()->StartResize(HTLEFT, rcStart.left, rcStart.top);
  EXPECT_TRUE(bar->m_calls.empty());

  // A frame wholly off the work area (below it, over the taskbar) is
  // refused; one that still meets it is taken.
  for (int top : {745, 730}) {
    bar->MoveWindow(CRect(300, top, 420, top + 20));
    bar->m_calls.clear();
    CPoint ptEdge(420, top + 10);
    CPoint ptMoved = ptEdge + CPoint(10, 0);
    frame->ScreenToClient(&ptMoved);
    QueueMove(ptMoved.x, ptMoved.y);
    QueueRelease();
    bar->GetDockContext()->StartResize(HTRIGHT, ptEdge.x, ptEdge.y);
    EXPECT_EQ(bar->m_calls.size(), top == 730 ? 1u : 0u) << top;
  }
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
