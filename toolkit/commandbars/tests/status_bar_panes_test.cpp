// The status bar's special panes: switches (their width, checking, disabled
// switches and panes, the command of a click), the scroll pane's
// notification that leaves its position alone, the slider centred in a
// taller pane, the scroll parts' tooltips, and the progress pane's place.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/status_bar_fixture.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

using platform::display::MouseButton;

// A parent that records the commands and scroll notifications routed to it.
class ScrollListener : public CWnd {
 public:
  // One notification as it arrived. The values are copied out because the notification structure
  // need not outlive the call.
  struct Scroll {
    UINT nID;
    int nCommand;
    int nPos;
    CKTStatusBarPane* pPane;
  };
  std::vector<Scroll> scrolls;
  std::vector<UINT> commands;

  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "listener", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300), nullptr,
                    0);
  }
  // The high word of nCode holds the message and the low word the notification code. Both are
  // checked before pExtra is cast, since it points to an AFX_NOTIFY just for WM_NOTIFY. Returning
  // TRUE ends the routing; other messages go on to CWnd.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    if (HIWORD(nCode) == WM_NOTIFY && LOWORD(nCode) == KT_SBN_SCROLL && pExtra) {
      auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      auto* pScroll = reinterpret_cast<NMKTSCROLL*>(pNotify->pNMHDR);
      scrolls.push_back({nID, pScroll->nCommand, pScroll->nPos, pScroll->pPane});
      return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
  }
  // The base class is not called, so a recorded command is not routed on to OnCmdMsg.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class StatusBarPanes : public StatusBarFixture {
 protected:
  // The bar is a child of the listener's window and so goes first. The base class resets the
  // pointer again, which does nothing when it is empty. The handle check covers a listener that
  // was never made.
  void TearDown() override {
    bar.reset();
    if (listener.GetSafeHwnd()) listener.DestroyWindow();
    StatusBarFixture::TearDown();
  }
  // A bar of 300 by 30 on the listener.
  bool MakeListenedBar() {
    if (!listener.Make()) return false;
    bar = std::make_unique<CountingStatusBar>();
    if (!bar->Create(&listener)) return false;
    UseTestFont(bar.get());
    bar->MoveWindow(0, 0, 300, 30);
    ::SetForegroundWindow(listener.GetSafeHwnd());
    wmtest::Pump();
    return true;
  }
  template <class PANE>
  PANE* Add(UINT nID) {
    // The downcast is valid because the pane that comes back is the PANE just passed in.
    return static_cast<PANE*>(bar->AddIndicator(new PANE, nID));
  }
  void ClickAt(CPoint ptClient) {
    CPoint pt = ptClient;
    bar->ClientToScreen(&pt);
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
    wmtest::Pump();
    // Moves past the double-click time so that the next ClickAt starts a fresh click, then pumps
    // again for anything the clock has made due.
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    wmtest::Pump();
  }

  ScrollListener listener;
};

TEST_F(StatusBarPanes, SwitchesAreMeasuredCheckedAndClicked) {
  ASSERT_TRUE(MakeListenedBar());
  bar->AddIndicator(0);
  auto* pPane = Add<CKTStatusBarSwitchPane>(500);
  pPane->AddSwitch(501, "One");
  pPane->AddSwitch(502, "Two");
  pPane->AddSwitch(503, "Three");
  bar->RecalcLayout();
  // The captions differ in length, yet each switch is 18 wide, giving 3 x 18 = 54 for the pane.
  EXPECT_EQ(pPane->GetWidth(), 54);
  EXPECT_EQ(pPane->GetRect().Width(), 54);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pPane->GetSwitch(i)->nWidth, 18);

  pPane->SetChecked(502);
  EXPECT_TRUE(pPane->FindSwitch(502)->bChecked);
  // At most one switch is checked. An id that no switch has clears 502 and checks nothing in its
  // place.
  pPane->SetChecked(999);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pPane->GetSwitch(i)->bChecked) << i;

  const CRect rc = pPane->GetRect();
  // Switch 1 covers the offsets 18 to 35 from the pane's left edge, and this gives 18 + 9 = 27.
  auto centreOf = [&](int i) { return CPoint(rc.left + 18 * i + 9, (rc.top + rc.bottom) / 2); };
  ClickAt(centreOf(1));
  ASSERT_EQ(listener.commands.size(), 1u);
  // The command carries the switch's id, not the pane's id 500.
  EXPECT_EQ(listener.commands[0], 502u);

  // A disabled switch, and any switch of a disabled pane, ignores presses.
  pPane->EnableSwitch(503, FALSE);
  ClickAt(centreOf(2));
  EXPECT_EQ(listener.commands.size(), 1u);
  pPane->SetEnabled(FALSE);
  ClickAt(centreOf(0));
  EXPECT_EQ(listener.commands.size(), 1u);
  // Switch 0 was never disabled itself, so enabling the pane is enough to make it answer again.
  pPane->SetEnabled(TRUE);
  ClickAt(centreOf(0));
  EXPECT_EQ(listener.commands.back(), 501u);

  TOOLINFO ti = {};
  ti.cbSize = sizeof(TOOLINFO);
  // Switch 503 is still disabled here but keeps its tooltip, which is its caption.
  EXPECT_EQ(bar->OnToolHitTest(centreOf(2), &ti), 503);
  EXPECT_STREQ(ti.lpszText, "Three");
  free(ti.lpszText);
}

TEST_F(StatusBarPanes, TheScrollPaneNotifiesItsParentAndStaysWhereItIs) {
  ASSERT_TRUE(MakeListenedBar());
  bar->AddIndicator(0);
  auto* pPane = Add<CKTStatusBarScrollBarPane>(600);
  pPane->SetWidth(120);
  pPane->SetRange(0, 100);
  pPane->SetPos(40);
  // The notification reports the wanted position 70 while the pane stays at 40. Moving it is left
  // to the owner, which would have to call SetPos.
  pPane->DoScroll(SB_THUMBPOSITION, 70);
  ASSERT_EQ(listener.scrolls.size(), 1u);
  EXPECT_EQ(listener.scrolls[0].nID, 600u);
  EXPECT_EQ(listener.scrolls[0].nCommand, SB_THUMBPOSITION);
  EXPECT_EQ(listener.scrolls[0].nPos, 70);
  EXPECT_EQ(listener.scrolls[0].pPane, pPane);
  EXPECT_EQ(pPane->GetPos(), 40);

  // A click on the second arrow scrolls a line down.
  CRect rcBar;
  pPane->GetScrollBarRect(&rcBar);
  ClickAt(CPoint(rcBar.right - 3, (rcBar.top + rcBar.bottom) / 2));
  std::vector<int> after;
  // Entry 0 came from the direct DoScroll call, so the click's own notifications start at 1.
  for (size_t i = 1; i < listener.scrolls.size(); ++i) after.push_back(listener.scrolls[i].nCommand);
  EXPECT_EQ(after, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(pPane->GetPos(), 40);
}

TEST_F(StatusBarPanes, ASliderInATallerPaneIsCentred) {
  ASSERT_TRUE(MakeListenedBar());
  bar->MoveWindow(0, 0, 300, 60);
  auto* pPane = Add<CKTStatusBarSliderPane>(700);
  pPane->SetWidth(100);
  const int nHeight = bar->GetPaintManager()->GetSliderPaintManager()->m_cyHScroll;
  const CRect rcPane = pPane->GetRect();
  // Without spare height the centring check below would show nothing. For a pane from 2 to 60 and
  // a slider 17 high, the top would be (62 - 17) / 2 = 22.
  ASSERT_GT(rcPane.Height(), nHeight);
  CRect rc;
  pPane->GetScrollBarRect(&rc);
  EXPECT_EQ(rc.Height(), nHeight);
  EXPECT_EQ(rc.top, (rcPane.top + rcPane.bottom - nHeight) / 2);
  EXPECT_EQ(rc.left, rcPane.left);
  EXPECT_EQ(rc.right, rcPane.right);
}

TEST_F(StatusBarPanes, ScrollPartsHaveTheirOwnTooltips) {
  ASSERT_TRUE(MakeListenedBar());
  auto* pPane = Add<CKTStatusBarScrollBarPane>(600);
  pPane->SetWidth(150);
  bar->RecalcLayout();
  pPane->UpdateScrollBar();
  // A tooltip can be set by a small index or by the part number itself: 0, 2 and 5 stand for parts
  // 60, 62 and 64. The last digit of the part makes each text distinct, such as "tip 4" for 64.
  struct {
    int nSet, nPart;
  } const parts[] = {{0, 60}, {61, 61}, {2, 62}, {63, 63}, {5, 64}};
  for (const auto& p : parts) pPane->SetTooltipPart(p.nSet, CString("tip ") + char('0' + p.nPart % 10));
  // Index 4 maps to no part. The loop below would catch it if this text landed on one of the five.
  pPane->SetTooltipPart(4, "ignored");
  for (const auto& p : parts) {
    EXPECT_EQ(pPane->GetTooltipPart(p.nPart), CString("tip ") + char('0' + p.nPart % 10)) << p.nPart;
  }
  RECT rcArrow;
  pPane->GetPartRect(&rcArrow, ktScrollPartSecondArrow);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(TOOLINFO);
  // Over a scroll part the hit test answers the part's number instead of the pane's id 600.
  EXPECT_EQ(bar->OnToolHitTest(CRect(rcArrow).CenterPoint(), &ti), ktScrollPartSecondArrow);
  EXPECT_STREQ(ti.lpszText, "tip 1");
  free(ti.lpszText);
  // An empty text takes the tooltip away, and the hit test then answers -1 as it does for a pane
  // without one.
  pPane->SetTooltipPart(61, "");
  EXPECT_EQ(bar->OnToolHitTest(CRect(rcArrow).CenterPoint(), &ti), -1);
}

TEST_F(StatusBarPanes, TheProgressPaneIsAHundredWideAndCentred) {
  ASSERT_TRUE(MakeListenedBar());
  bar->MoveWindow(0, 0, 300, 60);
  auto* pPane = Add<CKTStatusBarProgressPane>(800);
  bar->RecalcLayout();
  // No width was set, so 100 is what the pane starts with.
  EXPECT_EQ(pPane->GetRect().Width(), 100);
  const int nHeight = bar->GetPaintManager()->GetProgressPaintManager()->m_cyProgress;
  const CRect rc = pPane->GetProgressRect();
  EXPECT_EQ(rc.Height(), nHeight);
  EXPECT_EQ(rc.top, (pPane->GetRect().top + pPane->GetRect().bottom - nHeight) / 2);
  pPane->SetPos(30);
  EXPECT_EQ(pPane->GetPos(), 30);
}

}  // namespace
}  // namespace cbtest
