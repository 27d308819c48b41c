// A toolbar dragged by its gripper with the mouse, as a person would: from
// the top of a frame to its left edge, where it docks standing up, then out
// into the middle, where it floats in a window of its own. The screen after
// each step goes to TAMS_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

constexpr COLORREF kIconColor = RGB(0x20, 0x40, 0x60);  // AddTestIcon's

COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

void ComposeAndSave(const char* png) {
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection(png));
}

// A drag with the left button from one screen point through others.
void Drag(CPoint from, std::initializer_list<CPoint> through) {
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(from.x, from.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, from.x, from.y);
  CPoint last = from;
  for (CPoint pt : through) {
    platform::display::InjectMouseMove(pt.x, pt.y);
    last = pt;
  }
  platform::display::InjectMouseButton(MouseButton::Left, false, last.x, last.y);
  wmtest::Pump();
}

using DockDragScreen = CommandBarsFixture;

TEST_F(DockDragScreen, AToolBarDraggedToTheLeftEdgeDocksThereAndIntoTheMiddleFloats) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  CKTToolBar* toolBar = bars->Add("工具", 0xE850);
  ASSERT_NE(toolBar, nullptr);
  const UINT ids[] = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
  for (UINT id : ids) AddTestIcon(bars->GetImageManager(), id);
  toolBar->SetButtons(ids, 3);
  bars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ASSERT_EQ(toolBar->GetPosition(), ktBarTop);
  CRect rcClient;
  frame->GetClientRect(&rcClient);
  frame->ClientToScreen(&rcClient);
  CRect rcTop;
  toolBar->GetWindowRect(&rcTop);
  // The frame's background where nothing is drawn.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  const COLORREF clrEmpty = ScreenPixel(rcClient.right - 10, rcClient.bottom - 10);

  // 1. From the gripper (left end of the docked bar) to 8 pixels from the
  // frame's left edge, halfway down.
  const CPoint ptGrip(rcTop.left + 3, rcTop.top + rcTop.Height() / 2);
  const CPoint ptLeft(rcClient.left + 8, rcClient.top + rcClient.Height() / 2);
  Drag(ptGrip, {ptGrip + CPoint(0, 40), ptLeft});
  EXPECT_EQ(toolBar->GetPosition(), ktBarLeft);
  EXPECT_EQ(::GetCapture(), nullptr);
  ComposeAndSave("dock-drag-left.png");
  CRect rcLeft;
  toolBar->GetWindowRect(&rcLeft);
  EXPECT_GT(rcLeft.Height(), rcLeft.Width());
  EXPECT_EQ(rcLeft.left, rcClient.left);
  // Its buttons stand one under the other, icons showing.
  for (int i = 0; i < 3; ++i) {
    const CRect rcButton = ControlScreenRect(toolBar, i);
    EXPECT_EQ(ScreenPixel(rcButton.CenterPoint().x, rcButton.CenterPoint().y), kIconColor) << i;
    EXPECT_EQ(rcButton.left, ControlScreenRect(toolBar, 0).left) << i;
  }
  // Where it stood at the top is the frame's background now.
  EXPECT_EQ(ScreenPixel(rcTop.right - 4, rcClient.top + 4), clrEmpty);

  // 2. From its gripper (the top of the standing bar) into the middle.
  const CPoint ptGrip2(rcLeft.left + rcLeft.Width() / 2, rcLeft.top + 3);
  const CPoint ptMiddle = rcClient.CenterPoint();
  Drag(ptGrip2, {ptGrip2 + CPoint(60, 0), ptMiddle});
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  ComposeAndSave("dock-drag-float.png");
  CRect rcFloat;
  toolBar->GetWindowRect(&rcFloat);
  EXPECT_TRUE(CRect(rcFloat.left, rcFloat.top, rcFloat.right + 1, rcFloat.bottom + 1).PtInRect(ptMiddle));
  EXPECT_GT(rcFloat.Width(), rcFloat.Height());  // a row again
  EXPECT_EQ(toolBar->GetMRUFloatPoint(), rcFloat.TopLeft());
  // Its frame, caption and buttons are on the screen over the frame.
  EXPECT_NE(ScreenPixel(rcFloat.left, rcFloat.CenterPoint().y), clrEmpty);
  EXPECT_NE(ScreenPixel(rcFloat.CenterPoint().x, rcFloat.top + 6), clrEmpty);
  for (int i = 0; i < 3; ++i) {
    const CRect rcButton = ControlScreenRect(toolBar, i);
    EXPECT_TRUE(rcFloat.PtInRect(rcButton.CenterPoint())) << i;
    EXPECT_EQ(ScreenPixel(rcButton.CenterPoint().x, rcButton.CenterPoint().y), kIconColor) << i;
  }
  // The left edge is empty again.
  EXPECT_EQ(ScreenPixel(rcClient.left + 4, rcLeft.top + rcLeft.Height() / 2), clrEmpty);
}

}  // namespace
}  // namespace cbtest
