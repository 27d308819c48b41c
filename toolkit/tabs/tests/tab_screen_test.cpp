// A host window with strips at the four positions in the property-page,
// 2003 and Visual Studio 2005 appearances, with scroll arrows, tab close
// buttons and a Chinese caption cut in the middle, drawn headless. The
// composed screen is checked by pixels and, with TAMS_SCREENSHOT_DIR set,
// kept as tabs_strips.png for a person to look at. Injected clicks select,
// scroll and close tabs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

class TabScreen : public TabFixture {
 protected:
  static constexpr int kCell = 300, kRowHeight = 180;

  // Strip (appearance a, position p) at column p and row a of the grid.
  // The strips use the system's icon-title font, for a person to read.
  TestStrip* Cell(int row, int appearance, int position) {
    CKTTabPaintManager* p = new CKTTabPaintManager;
    paintManagers.push_back(p);
    p->SetAppearance(appearance);
    p->SetPosition(position);
    p->m_bCentreEllipsis = TRUE;
    p->m_nMaxTabLength = 90;
    p->m_bHotTracking = TRUE;
    TestStrip* strip = MakeStrip(p);
    strip->SetCloseButtonMode(ktNavigateButtonAutomatic);
    strip->Add({"客户", "婚纱摄影订单管理", "会员", "积分", "短信", "回访", "统计"});
    CRect rc(10 + position * (kCell + 8), 10 + row * (kRowHeight + 8), 0, 0);
    rc.right = rc.left + kCell;
    rc.bottom = rc.top + kRowHeight;
    Host(strip, rc);
    strip->SetCurSel(1);
    return strip;
  }

  COLORREF ScreenPixel(HWND hwnd, CPoint pt) {
    ::ClientToScreen(hwnd, &pt);
    wmtest::Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    auto s = platform::ScreenSurface();
    return s->ToColor(s->Get(pt.x, pt.y));
  }

  void Press(TestStrip* strip, CPoint pt) {
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    ::ClientToScreen(strip->hwnd, &pt);
    InjectMouseMove(pt.x, pt.y);
    InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
  }
  void Release(TestStrip* strip, CPoint pt) {
    ::ClientToScreen(strip->hwnd, &pt);
    InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
  }
};

TEST_F(TabScreen, StripsInThreeAppearancesAtFourPositions) {
  const int appearances[] = {ktTabAppearancePropertyPage, ktTabAppearancePropertyPage2003,
                             ktTabAppearanceVisualStudio2005};
  std::vector<TestStrip*> grid;
  for (int row = 0; row < 3; ++row)
    for (int position = 0; position < 4; ++position) grid.push_back(Cell(row, appearances[row], position));
  wmtest::Pump();
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("tabs_strips.png"));

  for (TestStrip* strip : grid) {
    // Every strip overflows: its right arrow shows, and the selected tab its
    // close button.
    EXPECT_FALSE(strip->FindNavigateButton(ktNavigateButtonRight)->GetRect().IsRectEmpty());
    EXPECT_FALSE(strip->GetItem(1)->GetNavigateButtons()[0]->GetRect().IsRectEmpty());
  }
  // The long caption is cut in its middle, between characters.
  TestStrip* top = grid[0];
  Clear();
  top->Draw(&dc);
  std::vector<std::string> drawn = dc.Drawn();
  ASSERT_FALSE(drawn.empty());
  auto cut = std::find_if(drawn.begin(), drawn.end(), [](const std::string& text) {
    return text.find("...") != std::string::npos;
  });
  ASSERT_NE(cut, drawn.end());
  const std::string caption = "婚纱摄影订单管理";
  size_t dots = cut->find("...");
  std::string head = cut->substr(0, dots), tail = cut->substr(dots + 3);
  EXPECT_FALSE(head.empty());
  EXPECT_FALSE(tail.empty());
  // Whole characters of two bytes from either end.
  EXPECT_EQ(head.size() % 2, 0u);
  EXPECT_EQ(tail.size() % 2, 0u);
  EXPECT_EQ(caption.compare(0, head.size(), head), 0);
  EXPECT_EQ(caption.compare(caption.size() - tail.size(), tail.size(), tail), 0);

  // Pixels: the page of a property-page strip has the selected face; the
  // 2003 strip's selected tab joins the page in its face colour; the close
  // button's cross is drawn in button text.
  CRect rcClient = top->GetClientRect();
  EXPECT_EQ(ScreenPixel(top->hwnd, CPoint(rcClient.left + 20, rcClient.bottom - 20)),
            (COLORREF)top->paintManager->GetColorSet()->m_clrSelectedFace);
  TestStrip* office = grid[4];
  CKTTabManagerNavigateButton* close = office->GetItem(1)->GetNavigateButtons()[0];
  CPoint c = close->GetRect().CenterPoint();
  EXPECT_EQ(ScreenPixel(office->hwnd, CPoint(c.x - 4, c.y - 3)), ToolkitColor(ktSysButtonText));
  CRect rcFace = office->GetItem(1)->GetRect();
  EXPECT_EQ(ScreenPixel(office->hwnd, CPoint(rcFace.left + 10, rcFace.bottom - 1)),
            office->paintManager->GetColorSet()->GetItemColor(office->GetItem(1)));
}

TEST_F(TabScreen, InjectedClicksSelectScrollAndClose) {
  TestStrip* strip = Cell(0, ktTabAppearancePropertyPage2003, ktTabPositionTop);
  ::UpdateWindow(strip->hwnd);
  // Select.
  CPoint pt = strip->GetItem(2)->GetRect().CenterPoint();
  Press(strip, pt);
  Release(strip, pt);
  wmtest::Pump();
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_EQ(strip->Captions()[2], "会员");

  // Scroll: the right arrow held for one repeat.
  CKTTabManagerNavigateButton* right = strip->FindNavigateButton(ktNavigateButtonRight);
  ASSERT_TRUE(right->IsEnabled());
  int offset = strip->GetScrollOffset();
  CPoint arrow = right->GetRect().CenterPoint();
  strip->onRedraw = [&](BOOL bAnimate) {
    if (bAnimate && right->IsPressed() && strip->scrolls == 0) platform::FakeClock::Advance(21);
  };
  strip->onScroll = [&] { Release(strip, arrow); };
  Press(strip, arrow);
  wmtest::Pump();
  strip->onRedraw = nullptr;
  strip->onScroll = nullptr;
  EXPECT_EQ(strip->GetScrollOffset(), offset - 20);

  // Close: the selected tab's close button.
  ::UpdateWindow(strip->hwnd);
  CKTTabManagerNavigateButton* close = strip->GetItem(2)->GetNavigateButtons()[0];
  ASSERT_FALSE(close->GetRect().IsRectEmpty());
  pt = close->GetRect().CenterPoint();
  Press(strip, pt);
  Release(strip, pt);
  wmtest::Pump();
  EXPECT_EQ(strip->GetItemCount(), 6);
  EXPECT_EQ(strip->Captions()[2], "积分");
  EXPECT_EQ(strip->GetCurSel(), 2);
}

}  // namespace
}  // namespace tabtest
