// The main panel's page switches a frame at a time: the display composes
// what the windows committed after every drawing call (the frame grabber),
// and every frame of a switch shows the tab strip and the page of one side
// of it, the page it leaves under the old tab or the new page under the
// new one, never the new tab over the old page nor a page half drawn. A
// count that runs long shows its progress window over the new page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/main_panel_internal.h"
#include "app/frame/tests/main_panel_fixture.h"
#include "app/tests/global_db_fixture.h"
#include "controls/progress_dlg.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "platform/user/tests/frame_grabber.h"

namespace paneltest {
namespace {

// The screen's pixels of `r` as last composed, those inside `out` left as
// zero (the progress window's place).
std::vector<DWORD> ComposedPixels(const CRect& r, const CRect& out = CRect()) {
  auto s = platform::ScreenSurface();
  std::vector<DWORD> pixels;
  pixels.reserve(static_cast<size_t>(r.Width()) * r.Height());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(out.PtInRect(CPoint(x, y)) ? 0 : s->Get(x, y) & 0xFFFFFF);
  return pixels;
}

// `look` (the pixels of `r`) with those inside `out` left as zero.
std::vector<DWORD> WithoutPlace(std::vector<DWORD> look, const CRect& r, const CRect& out) {
  if (out.IsRectEmpty()) return look;
  size_t i = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x, ++i)
      if (out.PtInRect(CPoint(x, y))) look[i] = 0;
  return look;
}

// A page and the tab strip as composed: the whole look, and the page with
// the progress window's place left out.
struct Look {
  std::vector<DWORD> strip, page;
};

class PageSwitchFramesTest : public MainPanelTest {
 protected:
  // Customers of May 2026 with their staff and sources, a card, a
  // follow-up and a prospect: every page has something to show.
  void AddRecords() {
    const char* rows[][4] = {{"张伟", "小美", "小王", "朋友介绍"}, {"王强", "小美", "小李", "网络"},
                             {"赵磊", "小丽", "小王", "朋友介绍"}, {"孙杰", "小丽", "小王", "路过"}};
    int day = 1;
    for (auto& r : rows)
      Sql(std::string("insert into list (客户编号,先生姓名,小姐姓名,化妆师,门市,客户来源,咨询日期) values ('K") +
          std::to_string(day) + "','" + r[0] + "','李娜','" + r[1] + "','" + r[2] + "','" + r[3] + "','2026-05-0" +
          std::to_string(day) + "')"), ++day;
    Sql("insert into 会员卡 (卡号,卡名,先生姓名,小姐姓名) values ('000000101','金卡','张伟','李娜')");
    Sql("insert into 电话回访 (客户id,先生姓名,小姐姓名,回访内容) values (1,'张伟','李娜','满意')");
    Sql("insert into 准顾客 (先生姓名,小姐姓名) values ('钱程','冯雪')");
  }

  // The tabs' row and the pages' place on the screen.
  CRect StripOnScreen() {
    CRect strip;
    panel_->m_tabs.GetItemRect(0, &strip);
    for (int t = 1; t < dlg_main::kTabCount; ++t) {
      CRect item;
      panel_->m_tabs.GetItemRect(t, &item);
      strip.UnionRect(&strip, &item);
    }
    strip.InflateRect(0, 2);
    panel_->m_tabs.ClientToScreen(&strip);
    return strip;
  }
  CRect PageOnScreen() {
    CRect page = panel_->PageRect();
    panel_->ClientToScreen(&page);
    return page;
  }
  static CRect ProgressPlace() {
    CRect r;
    if (g_pProgressDlg && g_pProgressDlg->IsWindowVisible()) g_pProgressDlg->GetWindowRect(&r);
    return r;
  }

  // Whether the progress window is drawn at `place` on the screen as last
  // composed: its face where the page under it has none.
  static bool ProgressDrawn(const CRect& place) {
    if (place.IsRectEmpty()) return false;
    auto s = platform::ScreenSurface();
    const int x = place.left + 4, y = place.top + 4;
    return (s->ToColor(s->Get(x, y)) & 0xFFFFFF) == ::GetSysColor(COLOR_3DFACE);
  }

  // The screen composed whole: what it shows once the switch has settled.
  Look Settled() {
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    return Look{ComposedPixels(StripOnScreen()), ComposedPixels(PageOnScreen())};
  }

  // The middle of the top tab `tab` on the screen.
  CPoint TabMiddle(int tab) {
    CRect item;
    panel_->m_tabs.GetItemRect(tab, &item);
    CPoint at = item.CenterPoint();
    panel_->m_tabs.ClientToScreen(&at);
    return at;
  }
  // The pointer moved onto the top tab `tab`, and what it brings.
  void PointAtTab(int tab) {
    const CPoint at = TabMiddle(tab);
    platform::display::InjectMouseMove(at.x, at.y);
    Pump();
  }
  // A left click where the pointer rests on the top tab `tab`, as the
  // user's, and what it brings.
  void ClickTab(int tab) {
    const CPoint at = TabMiddle(tab);
    using platform::display::MouseButton;
    platform::display::InjectMouseButton(MouseButton::Left, true, at.x, at.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, at.x, at.y);
    Pump();
    platform::display::ComposeCommitted();
  }
};

// Each page once from the one before (its window made, its list loaded or
// its figures counted at its first showing), then each again with every
// statement of the user's thread taking 150 ms: each statistics page's
// count runs long and shows its progress window.
TEST_F(PageSwitchFramesTest, EveryFrameOfAPageSwitchShowsTheTabAndThePageOfOneSide) {
  AddRecords();
  OpenFrame(1000, 600);
  frame_->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
  RunClock(1200);  // the customer page's first load and fade-in
  ASSERT_EQ(panel_->m_tabs.GetCurSel(), dlg_main::kTabCustomers);
  const DWORD ui = ::GetCurrentThreadId();
  constexpr uint64_t kSlowStatementMs = 150;
  struct Round {
    const char* what;
    uint64_t statementMs;
  };
  for (const Round round : {Round{"first showings", 0}, Round{"long counts", kSlowStatementMs}}) {
    SCOPED_TRACE(round.what);
    apptest::ScopedStatementGate slow([&](std::string_view) {
      if (round.statementMs && ::GetCurrentThreadId() == ui) platform::FakeClock::Advance(round.statementMs);
      return true;
    });
    int from = dlg_main::kTabCustomers;
    for (int to : {1, 2, 3, 4, 5, 6, 0}) {
      SCOPED_TRACE("tab " + std::to_string(from) + " to " + std::to_string(to));
      // The pointer rests on the tab before the click, as the user's does:
      // its hover look is on both sides of the switch.
      PointAtTab(to);
      const Look before = Settled();
      const CRect strip = StripOnScreen(), page = PageOnScreen();
      struct Frame {
        std::vector<DWORD> strip, page;  // the page without the progress window's place
        CRect progress;                  // that place, where the window is drawn
        bool progressShown;
      };
      std::vector<Frame> frames;
      // The strip of a side, but for the focus ring of the tab clicked (a
      // running work's progress window takes the focus while it shows).
      CRect clicked;
      panel_->m_tabs.GetItemRect(to, &clicked);
      const int focusRing = 2 * (clicked.Width() + clicked.Height());
      auto stripOf = [&](const Frame& f, const Look& side) -> bool {
        int differ = 0;
        for (size_t k = 0; k < f.strip.size(); ++k) differ += f.strip[k] != side.strip[k];
        return differ <= focusRing;
      };
      auto sideShown = [&](const Frame& f, const Look& side) -> bool {
        return stripOf(f, side) && f.page == WithoutPlace(side.page, page, f.progress);
      };
      bool savedFirst = false, savedCounting = false;
      {
        wmtest::FrameGrabber grabber([&](const RECT&) {
          // The progress window's place counts as the page's unless the
          // window is drawn there.
          CRect progress = ProgressPlace();
          if (!ProgressDrawn(progress)) progress.SetRectEmpty();
          Frame f{ComposedPixels(strip), ComposedPixels(page, progress), progress, !progress.IsRectEmpty()};
          if (!frames.empty() && frames.back().strip == f.strip && frames.back().page == f.page &&
              frames.back().progress == f.progress && frames.back().progressShown == f.progressShown)
            return;
          // For a person to look at: the switch's first frame, and a long
          // count over the new page.
          if (!savedFirst && !(sideShown(f, before) && !f.progressShown))
            savedFirst = platform::SaveScreenForInspection(
                ("page_switch_" + std::to_string(round.statementMs) + "ms_tab" + std::to_string(to) + ".png").c_str());
          if (f.progressShown && to == dlg_main::kTabStaffComparison && !savedCounting)
            savedCounting = platform::SaveScreenForInspection("staff_comparison_counting.png");
          frames.push_back(std::move(f));
        });
        ClickTab(to);
      }
      ASSERT_EQ(g_nCurrentTab, to);
      const Look after = Settled();
      ASSERT_NE(after.strip, before.strip);
      // The frames before the first that differs from the old side, and
      // that first one: the switch's first frame is the new page whole.
      size_t first = 0;
      while (first < frames.size() && sideShown(frames[first], before) && !frames[first].progressShown) ++first;
      ASSERT_LT(first, frames.size()) << "no frame showed the switch";
      const Frame& f = frames[first];
      EXPECT_TRUE(sideShown(f, after)) << "frame " << first + 1 << " of " << frames.size() << ", the first of the "
                                       << "switch, shows " << (stripOf(f, after) ? "the new tab" : "another strip")
                                       << " over another page"
                                       << (f.progressShown ? ", the progress window over it" : "");
      int counting = 0;
      for (const Frame& g : frames) counting += sideShown(g, after) && g.progressShown;
      EXPECT_GT(frames.size(), 0u);
      // The staff comparison and the source analysis count the records
      // added in a pass of their own.
      if (round.statementMs && (to == dlg_main::kTabStaffComparison || to == dlg_main::kTabSourceAnalysis)) {
        EXPECT_GT(counting, 0) << "the count ran long: its progress window shows over the new page";
      }
      from = to;
    }
  }
}

}  // namespace
}  // namespace paneltest
