// The owner-drawn kinds over a real toolbar of a frame's command bars: a
// rest on a button shows the tip after the initial delay, the next button's
// tip follows at once, and a click hides it. Screenshots of kinds 2, 4 and 5
// go to TAMS_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/surface.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/commandbars/tooltip_window.h"
#include "toolkit/foundation/color_manager.h"

namespace cbtest {
namespace {

// Reads the composed screen and not a window's own bitmap, so the screen has to be composed before
// the result means anything.
COLORREF ScreenPixel(int x, int y) {
  auto s = platform::ScreenSurface();
  return s->ToColor(s->Get(x, y));
}

using ToolTipOverToolBar = CommandBarsFixture;

TEST_F(ToolTipOverToolBar, TipsOfKinds2And4And5AppearFollowAndHide) {
  // The colour theme is global to the process. It is put back at the end so that later tests see
  // the one they expect.
  const int savedTheme = GetColorManager()->GetCurrentSystemTheme();
  GetColorManager()->SetSystemTheme(2);  // olive
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  CKTToolBar* toolBar = bars->Add("工具", 0xE850);
  ASSERT_NE(toolBar, nullptr);
  std::vector<UINT> ids = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
  toolBar->SetButtons(ids.data(), static_cast<int>(ids.size()));
  toolBar->GetControl(0)->SetTooltip("新建客户");
  toolBar->GetControl(1)->SetTooltip("客户资料");
  toolBar->GetControl(2)->SetTooltip("打印");
  bars->RecalcFrameLayout(FALSE);
  wmtest::Pump();

  // One round for each kind. The frame colour tells them apart on the screen: black for the plain
  // one, a dark olive for the gradient and grey for the resource look.
  struct Case {
    int kind;
    const char* png;
    COLORREF frame;
  } cases[] = {
      {CKTToolTipContext::kindOwnerDrawn, "tooltip-bar-kind2.png", RGB(0, 0, 0)},
      {CKTToolTipContext::kindThemeGradient, "tooltip-bar-kind4.png", RGB(63, 93, 56)},
      {CKTToolTipContext::kindResourceLook, "tooltip-bar-kind5.png", RGB(118, 118, 118)},
  };
  CKTToolTipContext* context = bars->GetToolTipContext();
  for (const Case& c : cases) {
    context->SetStyle(c.kind);
    CRect first = toolBar->GetControl(0)->GetRect(), second = toolBar->GetControl(1)->GetRect();
    MoveTo(toolBar->m_hWnd, first.CenterPoint().x, first.CenterPoint().y);
    // One millisecond short of the initial delay of 500, so no tip may be visible yet; the single
    // millisecond waited below completes it.
    Wait(499);
    HWND hTip = nullptr;
    // The tip window is the only visible tool window the frame owns.
    auto findTip = [&]() -> HWND {
      // Walks the top-level windows, since a tip is a popup owned by the frame and not its child.
      for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetWindow(h, GW_OWNER) == frame->m_hWnd && (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
            ::IsWindowVisible(h))
          return h;
      return nullptr;
    };
    EXPECT_EQ(findTip(), nullptr) << c.kind;
    Wait(1);
    hTip = findTip();
    ASSERT_NE(hTip, nullptr) << c.kind;
    // FromHandlePermanent returns the C++ object attached to the handle, or null, and never a
    // temporary wrapper. A temporary CWnd would make the cast fail.
    auto* pTip = dynamic_cast<CKTToolTipContextToolTip*>(CWnd::FromHandlePermanent(hTip));
    ASSERT_NE(pTip, nullptr) << c.kind;
    EXPECT_EQ(pTip->GetToolText(const_cast<CKTToolTipContextToolTip::TOOLITEM*>(&pTip->GetCurrentTool())),
              "新建客户");

    // Forces a full repaint, so that the screenshot and the pixels read below show the tip as it
    // is now.
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection(c.png));
    CRect rc;
    ::GetWindowRect(hTip, &rc);
    // Right and bottom of a window rectangle lie just outside it, so the last row and column are
    // at minus 1. The middle of each side avoids the corners.
    EXPECT_EQ(ScreenPixel(rc.left + rc.Width() / 2, rc.bottom - 1), c.frame) << c.kind;
    EXPECT_EQ(ScreenPixel(rc.right - 1, rc.top + rc.Height() / 2), c.frame) << c.kind;

    // The next button follows at once.
    MoveTo(toolBar->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    // No wait stands between the move and this check: while a tip is showing, the next one must
    // not start the delay again.
    ASSERT_TRUE(::IsWindowVisible(hTip)) << c.kind;
    EXPECT_EQ(pTip->GetToolText(const_cast<CKTToolTipContextToolTip::TOOLITEM*>(&pTip->GetCurrentTool())),
              "客户资料");
    // A click hides it.
    Click(toolBar->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    EXPECT_FALSE(::IsWindowVisible(hTip)) << c.kind;
    // Leaves the toolbar and lets a second pass, so that the next kind starts from rest. Otherwise
    // its first tip could follow at once and break the check at 499.
    MoveTo(frame->m_hWnd, 300, 300);
    Wait(1000);
  }
  GetColorManager()->SetSystemTheme(savedTheme);
}

}  // namespace
}  // namespace cbtest
