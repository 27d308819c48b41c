// The message bar: its fixed size, button sizes and the close button's
// place, buttons right-aligned when they overflow (a wide one dropped while
// a narrower one before it stays, the message cut), clicks that send
// commands or close the bar and give the frame its space back, no press
// while another window has the capture, and the hot button's tooltip.
#include <gtest/gtest.h>

#include <memory>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/themes/office2003_theme.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

using platform::display::MouseButton;

constexpr UINT kMessageBarId = 0xE8F0;

class MessageBarTest : public CommandBarsFixture {
 protected:
  void TearDown() override {
    bar.reset();
    CommandBarsFixture::TearDown();
  }
  // A message bar at the top of a frame, laid out.
  CKTMessageBar* MakeBar() {
    frame = MakeFrame();
    if (!frame) return nullptr;
    UseTestTheme(frame->GetCommandBars());
    bar = std::make_unique<CKTMessageBar>();
    if (!bar->Create(frame->GetCommandBars(), WS_CHILD | WS_VISIBLE | CBRS_TOP, kMessageBarId)) return nullptr;
    bar->SetMessage("The database was last copied a month ago.");
    frame->RecalcLayout();
    wmtest::Pump();
    return bar.get();
  }
  // Lays the bar out at a width in a DC with its font.
  void LayOut(int cx) {
    bar->MoveWindow(0, 0, cx, 40);
    CClientDC dc(bar.get());
    CFont* pOld = dc.SelectObject(bar->GetPaintManager()->GetRegularFont());
    bar->RecalcLayout(&dc);
    dc.SelectObject(pOld);
  }
  void ClickAt(CPoint ptClient) {
    CPoint pt = ptClient;
    bar->ClientToScreen(&pt);
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
    wmtest::Pump();
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    wmtest::Pump();
  }
  // The client area the frame's bars leave.
  CRect LeftOver() {
    CRect rc;
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rc);
    return rc;
  }

  TestFrame* frame = nullptr;
  std::unique_ptr<CKTMessageBar> bar;
};

TEST_F(MessageBarTest, SizesOfTheBarItsButtonsAndTheCloseButton) {
  ASSERT_TRUE(MakeBar());
  EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE), CSize(32767, 40));
  EXPECT_EQ(bar->CalcFixedLayout(FALSE, FALSE), CSize(32767, 40));
  bar->AddButton(1, "OK");
  bar->AddButton(SC_CLOSE, "");
  LayOut(600);
  CRect C;
  bar->GetClientRect(&C);
  EXPECT_EQ(bar->FindButton(1)->m_rc.Size(), CSize(89, 23));
  EXPECT_EQ(bar->FindButton(1)->m_rc.top, (C.Height() - 23) / 2);
  EXPECT_EQ(bar->FindButton(SC_CLOSE)->m_rc, CRect(C.right - 19, 3, C.right - 1, 21));
  EXPECT_EQ(bar->GetMessageRect(), CRect(3, 3, C.right - 3 - 18, C.bottom - 3));
  // The first button follows the message after the padding.
  EXPECT_EQ(bar->FindButton(1)->m_rc.left, bar->GetMessageTextRect().right + 5);
}

TEST_F(MessageBarTest, OverflowingButtonsAlignRightAndAWideOneIsDropped) {
  ASSERT_TRUE(MakeBar());
  bar->AddButton(1, "Go");
  bar->AddButton(2, "A caption far too long to fit beside the others at all");
  bar->AddButton(3, "Later");
  bar->AddButton(SC_CLOSE, "");
  LayOut(260);
  CRect C;
  bar->GetClientRect(&C);
  // limit = right - 18 - 3 - 5: button 3 ends there, the wide one does not
  // fit after it, button 1 still does.
  const CRect rc3 = bar->FindButton(3)->m_rc, rc1 = bar->FindButton(1)->m_rc;
  EXPECT_EQ(rc3.right, C.right - 26);
  EXPECT_EQ(rc3.Width(), 89);
  EXPECT_TRUE(bar->FindButton(2)->m_rc.IsRectEmpty());
  EXPECT_EQ(rc1.right, rc3.left - 5);
  EXPECT_EQ(bar->GetMessageTextRect().right, rc1.left - 5);
  EXPECT_EQ(bar->GetMessageTextRect().left, 8);
}

TEST_F(MessageBarTest, ButtonsSendCommandsAndCloseGivesTheFrameItsSpace) {
  ASSERT_TRUE(MakeBar());
  bar->AddButton(41, "Copy now", "Copy the database");
  bar->AddButton(SC_CLOSE, "");
  frame->RecalcLayout();
  wmtest::Pump();
  const CRect rcWith = LeftOver();
  ClickAt(bar->FindButton(41)->m_rc.CenterPoint());
  ASSERT_EQ(frame->m_commands.size(), 1u);
  EXPECT_EQ(frame->m_commands[0], 41u);
  EXPECT_TRUE(bar->IsWindowVisible());

  ClickAt(bar->FindButton(SC_CLOSE)->m_rc.CenterPoint());
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(frame->m_commands.size(), 1u);
  const CRect rcWithout = LeftOver();
  EXPECT_EQ(rcWithout.Height(), rcWith.Height() + 40);
}

TEST_F(MessageBarTest, NoPressWhileAnotherWindowHasTheCapture) {
  ASSERT_TRUE(MakeBar());
  bar->AddButton(41, "Copy now");
  wmtest::Pump();
  const CPoint pt = bar->FindButton(41)->m_rc.CenterPoint();
  CPoint ptScreen = pt;
  bar->ClientToScreen(&ptScreen);
  platform::display::InjectMouseMove(ptScreen.x, ptScreen.y);
  wmtest::Pump();
  ASSERT_EQ(bar->GetHotButton(), bar->FindButton(41));
  ::SetCapture(frame->GetSafeHwnd());
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  EXPECT_FALSE(bar->FindButton(41)->m_bPressed);
  EXPECT_EQ(::GetCapture(), frame->GetSafeHwnd());
  ::ReleaseCapture();
  EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(MessageBarTest, TheTooltipIsTheHotButtons) {
  ASSERT_TRUE(MakeBar());
  bar->AddButton(41, "Copy now", "Copy the database");
  bar->AddButton(42, "Later");
  wmtest::Pump();
  TOOLINFO ti = {};
  ti.cbSize = sizeof(TOOLINFO);
  EXPECT_EQ(bar->OnToolHitTest(bar->FindButton(41)->m_rc.CenterPoint(), &ti), -1);  // nothing hot yet
  CPoint pt = bar->FindButton(41)->m_rc.CenterPoint();
  bar->ClientToScreen(&pt);
  platform::display::InjectMouseMove(pt.x, pt.y);
  wmtest::Pump();
  // Whatever point is asked about, the hot button answers.
  EXPECT_EQ(bar->OnToolHitTest(CPoint(1, 1), &ti), 41);
  EXPECT_STREQ(ti.lpszText, "Copy the database");
  free(ti.lpszText);
  pt = bar->FindButton(42)->m_rc.CenterPoint();
  bar->ClientToScreen(&pt);
  platform::display::InjectMouseMove(pt.x, pt.y);
  wmtest::Pump();
  EXPECT_EQ(bar->OnToolHitTest(CPoint(1, 1), &ti), -1);  // an empty tooltip
}

TEST_F(MessageBarTest, TheMessageFieldIsFramedAndFilledByTheme) {
  ASSERT_TRUE(MakeBar());
  bar->AddButton(SC_CLOSE, "");
  const CRect rcField = bar->GetMessageRect();
  auto pixels = [&](CPoint pt) {
    CClientDC dc(bar.get());
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 800, 60);
    CBitmap* pOld = mem.SelectObject(&bmp);
    bar->FillMessageBar(&mem);
    const COLORREF clr = mem.GetPixel(pt.x, pt.y);
    mem.SelectObject(pOld);
    return clr;
  };
  struct {
    int theme;
    int frame;   // palette index, -1: the Office 2003 toolbar shadow
  } const rows[] = {{ktThemeDefault, 16}, {ktThemeOffice2003, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.theme);
    CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(r.theme);
    frame->GetCommandBars()->SetPaintManager(pTheme);
    const COLORREF clrFrame = r.frame >= 0 ? pTheme->GetPaletteColor(r.frame)
                                           : static_cast<COLORREF>(static_cast<CKTOffice2003Theme*>(pTheme)->m_toolBarShadowColor);
    EXPECT_EQ(pixels(rcField.TopLeft()), clrFrame);
    EXPECT_EQ(pixels(CPoint(rcField.right - 1, rcField.bottom - 1)), clrFrame);
    EXPECT_EQ(pixels(rcField.CenterPoint()), pTheme->GetPaletteColor(24));
    // The close button's column is outside the field.
    EXPECT_NE(pixels(CPoint(rcField.right + 4, rcField.CenterPoint().y)), pTheme->GetPaletteColor(24));
  }
}

}  // namespace
}  // namespace cbtest
