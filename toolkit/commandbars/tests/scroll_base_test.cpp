// The scroll base: geometry by table, hit codes and part rectangles, the
// pixel-to-position mapping, the style by base theme; and the scroll-bar
// window's tracking loop driven by injected input on the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kernel/clock.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/scroll_bar_ctrl.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/paint_manager.h"

namespace {

using cbtest::CommandBarsFixture;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

struct ReleasePM {
  void operator()(CKTPaintManager* p) const { p->InternalRelease(); }
};
using PaintManagerPtr = std::unique_ptr<CKTPaintManager, ReleasePM>;

// A scroll base over a rectangle and a scroll state the test sets, with
// arrows of 17 (or a slider's painter).
class TableScrollBar : public CKTScrollBase {
 public:
  explicit TableScrollBar(CKTScrollBarPaintManager* pPainter) : m_pPainter(pPainter) {}
  BOOL IsScrollBarEnabled() const override { return TRUE; }
  CWnd* GetParentWindow() const override { return nullptr; }
  void GetScrollBarRect(RECT* pRect) override { *pRect = m_rc; }
  // The whole struct is copied over the caller's, its size and mask included, which is why m_si
  // starts with a valid cbSize and SIF_ALL.
  void GetScrollInfo(SCROLLINFO* pSI) override { *pSI = m_si; }
  void DoScroll(int, int) override {}
  void RedrawScrollBar() override {}
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override { return m_pPainter; }

  RECT m_rc = {};
  SCROLLINFO m_si = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  // Borrowed: the fixture or the test owns the painter, and it must outlive the bar.
  CKTScrollBarPaintManager* m_pPainter;
};

// Supplies a manager and a plain painter with fixed arrow sizes. The painter is declared after the
// manager it was built on, so it is destroyed first.
class ScrollGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.reset(CKTPaintManager::CreateTheme(ktThemeDefault));
    manager->RefreshMetrics();
    painter = std::make_unique<CKTScrollBarPaintManager>(manager.get());
    // Overrides the system's metrics, so the pixel values in the tables do not depend on the
    // machine's scroll-bar size.
    painter->m_cyVScroll = painter->m_cxHScroll = 17;
  }
  PaintManagerPtr manager;
  std::unique_ptr<CKTScrollBarPaintManager> painter;
};

TEST_F(ScrollGeometry, ArrowsThumbAndTrackFollowTheRectangleAndTheScrollState) {
  // With the usual arrows the edges are 17 and 83, which leaves 66 pixels. A thumb of 8 can travel
  // 58 of them, and the last page starts at 99 - 10 + 1 = 90, so position 45 puts the thumb at 17
  // + 45 * 58 / 90 = 46. Position 200 is held at the maximum 99, not at 90, which gives 17 + 64 =
  // 81, so that thumb reaches past the second arrow's edge.
  struct Row {
    const char* name;
    RECT rc;
    BOOL vertical;
    int min, max, page, pos;
    bool slider;
    int firstEdge, secondEdge, thumb, thumbStart, clampedPos;
  } rows[] = {
      {"top", {0, 0, 17, 100}, TRUE, 0, 99, 10, 0, false, 17, 83, 8, 17, 0},
      // MulDiv(66, 10, 100) = 7 is below half an arrow.
      {"middle", {0, 0, 17, 100}, TRUE, 0, 99, 10, 45, false, 17, 83, 8, 46, 45},
      {"above the maximum", {0, 0, 17, 100}, TRUE, 0, 99, 10, 200, false, 17, 83, 8, 81, 99},
      {"below the minimum", {0, 0, 17, 100}, TRUE, 0, 99, 10, -5, false, 17, 83, 8, 17, 0},
      {"half a page", {0, 0, 17, 100}, TRUE, 0, 99, 50, 50, false, 17, 83, 33, 50, 50},
      {"no page: the thumb is an arrow", {0, 0, 17, 100}, TRUE, 0, 99, 0, 50, false, 17, 83, 17, 42, 50},
      {"range equal to the page", {0, 0, 17, 100}, TRUE, 0, 9, 10, 0, false, 17, 83, 66, 16, 0},
      {"arrows cut to half the length", {0, 0, 17, 20}, TRUE, 0, 99, 10, 0, false, 10, 10, 8, 10, 0},
      {"horizontal", {5, 0, 105, 17}, FALSE, 0, 99, 10, 45, false, 22, 88, 8, 51, 45},
      // The slider's painter: arrows of 16 and a fixed thumb of 11.
      {"slider", {0, 0, 100, 16}, FALSE, 0, 100, 1, 50, true, 16, 84, 11, 45, 50},
  };
  CKTSliderPaintManager* slider = manager->GetSliderPaintManager();
  for (const Row& r : rows) {
    TableScrollBar bar(r.slider ? static_cast<CKTScrollBarPaintManager*>(slider) : painter.get());
    // The orientation has to be set before UpdateScrollBar, which is what computes the edges; the
    // rectangle and the scroll state reach it through the overrides.
    bar.GetGeometry().bVertical = r.vertical;
    bar.m_rc = r.rc;
    bar.m_si.nMin = r.min;
    bar.m_si.nMax = r.max;
    bar.m_si.nPage = static_cast<UINT>(r.page);
    bar.m_si.nPos = r.pos;
    bar.UpdateScrollBar();
    const SCROLLBARPOSINFO& g = bar.GetGeometry();
    EXPECT_EQ(g.nFirstArrowEdge, r.firstEdge) << r.name;
    EXPECT_EQ(g.nSecondArrowEdge, r.secondEdge) << r.name;
    EXPECT_EQ(g.nThumbLength, r.thumb) << r.name;
    EXPECT_EQ(g.nThumbStart, r.thumbStart) << r.name;
    EXPECT_EQ(g.nThumbEnd, r.thumbStart + r.thumb) << r.name;
    // The edges are in the rectangle's own coordinates, not counted from its start: the horizontal
    // bar begins at x = 5, so its first edge is 5 + 17 = 22.
    EXPECT_EQ(g.nTrackStart, r.firstEdge) << r.name;
    // The track length is the distance the thumb can travel, not the space between the arrows: 83
    // - 8 - 17 = 58. It is 0 when the thumb fills the space, and negative in the row with the cut
    // arrows: 10 - 8 - 10 = -8.
    EXPECT_EQ(g.nTrackLength, r.secondEdge - r.thumb - r.firstEdge) << r.name;
    EXPECT_EQ(g.nPos, r.clampedPos) << r.name;
  }
}

// A vertical 17 x 100 bar, 0-99 with a page of 10 at 45: thumb 46-54.
void MiddleBar(TableScrollBar& bar) {
  // The orientation is not set here; the callers' vertical results rest on the state a new scroll
  // base starts with.
  bar.m_rc = {0, 0, 17, 100};
  bar.m_si.nMin = 0;
  bar.m_si.nMax = 99;
  bar.m_si.nPage = 10;
  bar.m_si.nPos = 45;
  bar.UpdateScrollBar();
}

TEST_F(ScrollGeometry, HitCodesAndPartRectanglesAgree) {
  TableScrollBar bar(painter.get());
  MiddleBar(bar);
  // Set after MiddleBar has updated the geometry. The popup then takes precedence over the arrow
  // it overlaps: y = 85 still hits the second arrow, y = 95 the popup.
  bar.GetGeometry().nPopupEdge = 90;  // a gallery's popup button from 90
  struct Row {
    int y;
    int code;
    RECT part;
  } rows[] = {
      {5, ktScrollPartFirstArrow, {0, 0, 17, 17}},
      {30, ktScrollPartTrackBefore, {0, 17, 17, 46}},
      {50, ktScrollPartThumb, {0, 46, 17, 54}},
      {70, ktScrollPartTrackAfter, {0, 54, 17, 83}},
      {85, ktScrollPartSecondArrow, {0, 83, 17, 100}},
      {95, ktScrollPartPopup, {0, 0, 17, 100}},  // no rectangle of its own: the bar
  };
  for (const Row& r : rows) {
    EXPECT_EQ(bar.HitTestScrollBar(8, r.y), r.code) << r.y;
    RECT rc = {};
    // Asks for the rectangle by the code just expected from the hit test, so the two must use the
    // same borders. The parts join without gaps at 17, 46, 54 and 83.
    bar.GetPartRect(&rc, r.code);
    EXPECT_TRUE(::EqualRect(&rc, &r.part)) << r.code << ": " << rc.left << "," << rc.top << "," << rc.right << ","
                                           << rc.bottom;
  }
  // x = 20 is beside the bar of 17, at the height of the thumb; y = -1 is just above it.
  EXPECT_EQ(bar.HitTestScrollBar(20, 50), ktScrollPartNone);
  EXPECT_EQ(bar.HitTestScrollBar(8, -1), ktScrollPartNone);
}

TEST_F(ScrollGeometry, APixelMapsToAPositionBelowInsideAndBeyondTheTrack) {
  TableScrollBar bar(painter.get());
  MiddleBar(bar);  // track 17, length 58
  struct Row {
    int page, pixel, pos;
  } rows[] = {
      {10, 10, 0},   {10, 17, 0},  {10, 46, 45},  // 90 * 29 / 58
      {10, 75, 90},  {10, 200, 90},               // beyond: max - page + 1
      {0, 41, 41},                                // no page: 99 * 24 / 58
      {0, 75, 99},
  };
  for (const Row& r : rows) {
    // Works on a copy, so the page can vary per row while the track start and length stay those of
    // the bar at page 10.
    SCROLLBARPOSINFO g = bar.GetGeometry();
    g.nPage = r.page;
    // The pixel's distance from the track start is scaled by the last reachable position over the
    // track length, then held within the range. With a page of 0 the last position is the maximum
    // itself, 99, and not 99 - 0 + 1. 99 * 24 / 58 is 40.97, which shows that the result is
    // rounded and not cut.
    EXPECT_EQ(CKTScrollBase::PosFromPixel(&g, r.pixel), r.pos) << r.page << " " << r.pixel;
  }
}

// A default theme answering another base theme.
class BaseThemeOf : public CKTDefaultTheme {
 public:
  explicit BaseThemeOf(int nBase) : m_nBase(nBase) {}
  // The base theme number is the one thing changed, so the differences between the rows come from
  // it alone.
  int GetBaseTheme() override { return m_nBase; }
  int m_nBase;
};

TEST_F(ScrollGeometry, TheStyleComesFromTheBaseThemeUnlessSetExplicitly) {
  struct Row {
    int base, style;
  } rows[] = {{0, ktScrollStyleFlat}, {1, ktScrollStyleVisual}, {3, ktScrollStyleVisual},
              {5, ktScrollStyleOffice2007}, {6, ktScrollStyleOffice2007}, {7, ktScrollStyleVisual}};
  for (const Row& r : rows) {
    // The theme is declared before the painter and the bar that point to it, so it is released
    // last.
    PaintManagerPtr theme(new BaseThemeOf(r.base));
    CKTScrollBarPaintManager themed(theme.get());
    TableScrollBar bar(&themed);
    EXPECT_EQ(bar.GetScrollBarStyle(), r.style) << r.base;
    // The explicit style must win over each base theme in the table, also over those that gave
    // flat or Office 2007.
    bar.SetExplicitStyle(ktScrollStyleVisual);
    EXPECT_EQ(bar.GetScrollBarStyle(), ktScrollStyleVisual);
  }
}

TEST_F(ScrollGeometry, AGalleryGivesItsColumnAndItsContentToTheScrollBase) {
  // Created with new and given back by InternalRelease at the end, because the gallery is
  // reference counted.
  CKTControlGallery* gallery = new CKTControlGallery;
  gallery->SetRect(CRect(10, 5, 130, 65));
  gallery->SetContentHeight(200);
  const int w = ::GetSystemMetrics(SM_CXVSCROLL);
  RECT rc = {};
  gallery->GetScrollBarRect(&rc);
  EXPECT_EQ(CRect(rc), CRect(130 - w, 5, 130, 65));
  gallery->SetShowBorders(TRUE);
  gallery->GetScrollBarRect(&rc);
  // With borders the column moves in by one pixel on the right, top and bottom and keeps its width
  // w.
  EXPECT_EQ(CRect(rc), CRect(129 - w, 6, 129, 64));
  // The borders go off again before the scroll state is read, so that the page is the full height
  // of 60.
  gallery->SetShowBorders(FALSE);

  SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  gallery->GetScrollInfo(&si);
  // The maximum is inclusive: a content height of 200 gives 0 to 199. The last offset is therefore
  // 199 - 60 + 1 = 140.
  EXPECT_EQ(si.nMax, 199);
  EXPECT_EQ(si.nPage, 60u);
  EXPECT_EQ(si.nPos, 0);
  // The rows form one sequence, each starting from the offset the row before left. The third page
  // down would reach 180 and is held at 140.
  struct Row {
    int command, pos, offset;
  } rows[] = {{SB_PAGEDOWN, 0, 60}, {SB_PAGEDOWN, 0, 120}, {SB_PAGEDOWN, 0, 140},  // held at the end
              {SB_TOP, 0, 0},       {SB_THUMBTRACK, 75, 75}, {SB_BOTTOM, 0, 140}};
  for (const Row& r : rows) {
    gallery->DoScroll(r.command, r.pos);
    EXPECT_EQ(gallery->GetScrollPos(), r.offset) << r.command;
  }
  gallery->UpdateScrollBar();
  EXPECT_EQ(gallery->GetGeometry().nPos, 140);
  gallery->InternalRelease();
  CKTPaintManager::ReleaseInstance();
}

// ---- The scroll-bar window

struct Scroll {
  int code, pos;
  UINT interval;  // the repeat interval when it was sent
  DWORD tick;
};

// Runs a real scroll-bar window under a parent that records each scroll command and answers it as
// an application would. The second window, ticker, moves the fake clock when a posted message
// reaches it. Pressing the bar enters a tracking loop that does not return until the press ends,
// so a test has to steer it from inside, through onScroll, onTick and messages posted beforehand
// or from those hooks.
class ScrollBarWindow : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    CKTPaintManager::SetTheme(ktThemeDefault);
    parent = Make(0, u"WmTestA", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                  [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
                    if (m != WM_VSCROLL && m != WM_HSCROLL) return false;
                    // Scroll messages from a control carry its window handle in lParam, which
                    // tells them from those of a window's own scroll bars.
                    EXPECT_EQ(reinterpret_cast<HWND>(l), bar.m_hWnd);
                    vertical.push_back(m == WM_VSCROLL);
                    // The position travels in the high word; the cast to short keeps the sign of a
                    // negative one. The command is recorded before the hooks run, so onScroll sees
                    // a size of 1 at the first command.
                    scrolls.push_back({LOWORD(w), static_cast<short>(HIWORD(w)),
                                       static_cast<UINT>(bar.GetRepeatInterval()), ::GetTickCount()});
                    // The position is changed before the test's hook runs, so the hook finds the
                    // bar already moved.
                    OnScroll(LOWORD(w), static_cast<short>(HIWORD(w)));
                    if (onScroll) onScroll(LOWORD(w));
                    return true;
                  });
    ticker = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [this](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
      // The message is posted, so the clock moves when the tracking loop dispatches it and not
      // within the command that posted it.
      if (m == WM_USER) platform::FakeClock::Advance(w);
      // The timer is stopped before onTick is called, which makes it fire once and lets onTick
      // start the same timer again.
      if (m == WM_TIMER && onTick) {
        ::KillTimer(ticker, w);
        onTick();
      }
      return m == WM_USER || m == WM_TIMER;
    });
  }
  void TearDown() override {
    // A test may already have destroyed the bar. Otherwise it goes before the base fixture's
    // teardown.
    if (bar.m_hWnd) bar.DestroyWindow();
    CommandBarsFixture::TearDown();
  }

  // A bar at (10, 10) of the parent's client area.
  void MakeBar(DWORD dwStyle, const CRect& rc, int nMax, int nPage, int nPos) {
    // A failed assertion leaves just this helper; the calling test runs on.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | dwStyle, rc, CWnd::FromHandle(parent), 1));
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, nMax, static_cast<UINT>(nPage), nPos, 0};
    bar.SetScrollInfo(&si, TRUE);
    // Paints at once, so no pending paint of the new bar is left to mix with the injected input.
    bar.UpdateWindow();
  }
  // What an application does with the commands.
  void OnScroll(int nCode, int nPos) {
    // The bar sends commands, and its owner has to set the position. Without this answer the thumb
    // would stay where it was and the tests on positions would see no change.
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(bar.m_hWnd, SB_CTL, &si);
    int n = si.nPos;
    switch (nCode) {
      case SB_LINEUP: n -= 1; break;
      case SB_LINEDOWN: n += 1; break;
      case SB_PAGEUP: n -= static_cast<int>(si.nPage); break;
      case SB_PAGEDOWN: n += static_cast<int>(si.nPage); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: n = nPos; break;
      // SB_ENDSCROLL ends here: it closes a scroll and moves nothing.
      default: return;
    }
    ::SetScrollPos(bar.m_hWnd, SB_CTL, n, TRUE);
  }
  CPoint Screen(int x, int y) {
    CPoint pt(x, y);
    bar.ClientToScreen(&pt);
    return pt;
  }
  // The cursor is moved to the point first, so the button goes down with the mouse already there.
  // Both are queued input; the bar reacts once messages are pumped.
  void Press(CPoint pt) {
    InjectMouseMove(pt.x, pt.y);
    InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
  }
  std::vector<int> Codes() const {
    std::vector<int> v;
    for (const Scroll& s : scrolls) v.push_back(s.code);
    return v;
  }

  HWND parent = nullptr;
  HWND ticker = nullptr;
  CKTCommandBarScrollBarCtrl bar;
  std::vector<Scroll> scrolls;
  std::vector<bool> vertical;
  std::function<void(int)> onScroll;
  std::function<void()> onTick;
};

TEST_F(ScrollBarWindow, AHeldArrowRepeatsFirstAfterFourFifthsOfTheDoubleClickTimeThenEveryTenth) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
  // With a double-click time of 500 ms these are 400 ms before the first repeat and 50 ms between
  // the later ones.
  const UINT nFirst = ::GetDoubleClickTime() * 4 / 5, nNext = ::GetDoubleClickTime() / 10;
  const CPoint down = Screen(8, 95);
  // Each command posts the clock step that makes the next repeat due, so the chain drives itself:
  // one long step after the first command, short ones after the second and third. The fifth
  // command, sent on the return to the arrow, releases the button, and that ends the loop.
  onScroll = [&](int) {
    if (scrolls.size() == 1) {
      ::PostMessage(ticker, WM_USER, nFirst, 0);
    } else if (scrolls.size() < 4) {
      ::PostMessage(ticker, WM_USER, nNext, 0);
    } else if (scrolls.size() == 4) {
      // Off the arrow: the next tick sends nothing; back on it: one at once.
      InjectMouseMove(down.x + 40, down.y);
      // The timer and the clock step are both nNext + 5, so a repeat falls due while the cursor is
      // still 40 pixels to the side, before the mouse comes back.
      onTick = [&] {
        onTick = nullptr;
        InjectMouseMove(down.x, down.y);
      };
      ::SetTimer(ticker, 1, nNext + 5, nullptr);
      ::PostMessage(ticker, WM_USER, nNext + 5, 0);
    } else {
      InjectMouseButton(MouseButton::Left, false, down.x, down.y);
    }
  };
  Press(down);
  wmtest::Pump();
  // The hook refers to locals of this test, so it is dropped before they go out of scope.
  onScroll = nullptr;
  std::vector<int> expected = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
  ASSERT_EQ(scrolls.size(), expected.size());
  // The interval is noted while the command is being handled: the first still shows the long
  // delay, the second already the short one.
  EXPECT_EQ(scrolls[0].interval, nFirst);
  EXPECT_EQ(scrolls[1].tick - scrolls[0].tick, nFirst);
  EXPECT_EQ(scrolls[1].interval, nNext);
  EXPECT_EQ(scrolls[2].tick - scrolls[1].tick, nNext);
  EXPECT_EQ(scrolls[3].tick - scrolls[2].tick, nNext);
  // Nothing while outside; the return sends at once.
  EXPECT_EQ(scrolls[4].tick - scrolls[3].tick, nNext + 5);
  EXPECT_TRUE(vertical[0]);
  // Five line-down commands, each answered by OnScroll with one step.
  EXPECT_EQ(bar.GetScrollPos(), 5);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(bar.GetTracking(), nullptr);
}

TEST_F(ScrollBarWindow, APagePressStopsWhenTheThumbReachesTheCursor) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
  // Thumb 17-25 at 0; each page moves it about 6 pixels: the cursor at 40
  // is reached after a few pages, then the ticks send nothing.
  const CPoint down = Screen(8, 40);
  // Each command moves the clock a little past the next repeat; the
  // test's own timer, due just after it, releases the button once a tick
  // passed without a command.
  size_t nSeen = 0;
  onScroll = [&](int) {
    // The first wait covers the long delay, later ones the short interval. The extra 5 ms put the
    // test's timer behind the bar's own repeat.
    const UINT nWait = (scrolls.size() == 1 ? ::GetDoubleClickTime() * 4 / 5 : ::GetDoubleClickTime() / 10) + 5;
    ::SetTimer(ticker, 1, nWait, nullptr);
    ::PostMessage(ticker, WM_USER, nWait, 0);
  };
  onTick = [&] {
    // No command since the last tick means that a repeat interval went by in silence: the bar has
    // stopped paging, so the button can go up. Otherwise the count is noted and the timer started
    // again.
    if (scrolls.size() == nSeen) {
      InjectMouseButton(MouseButton::Left, false, down.x, down.y);
      return;
    }
    nSeen = scrolls.size();
    ::SetTimer(ticker, 1, ::GetDoubleClickTime() / 10 + 5, nullptr);
    ::PostMessage(ticker, WM_USER, ::GetDoubleClickTime() / 10 + 5, 0);
  };
  scrolls.clear();
  Press(down);
  wmtest::Pump();
  onScroll = nullptr;
  onTick = nullptr;
  ASSERT_GE(scrolls.size(), 2u);
  EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
  const SCROLLBARPOSINFO& g = bar.GetGeometry();
  // The thumb stopped at the cursor: it covers y = 40 or lies just past it.
  EXPECT_LE(g.nThumbStart, 40);
  // A page of 10 moves the thumb 10 * 58 / 90, about 6.4 pixels. At position 30 it spans 36 to 44
  // and covers the cursor at 40, so a fourth page must not follow.
  EXPECT_LT(bar.GetScrollPos(), 40);
  // The bound i + 1 < size leaves out the last entry, the SB_ENDSCROLL checked above.
  for (size_t i = 0; i + 1 < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].code, SB_PAGEDOWN);
}

TEST_F(ScrollBarWindow, AThumbDragFollowsSnapsBackFarOffAndEndsWithPositionAndEnd) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
  const CPoint down = Screen(8, 20);  // on the thumb (17-25)
  SCROLLINFO track = {sizeof(track), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  CKTMouseManager* mm = GetThreadMouseManager();
  int nLockDuring = -1;
  const int nLockBefore = mm ? mm->GetLockCount() : 0;
  onScroll = [&](int nCode) {
    if (nCode != SB_THUMBTRACK) return;
    // The number of commands so far serves as the step of the drag: press, drag by 29, snap back,
    // return, release. Each step injects the input that causes the next command.
    switch (scrolls.size()) {
      case 1:  // the press
        InjectMouseMove(down.x, down.y + 29);
        break;
      case 2:
        // Read inside the drag, since the lock is held just for its duration; the count is
        // compared with the one taken before the press.
        nLockDuring = mm ? mm->GetLockCount() : 0;
        ::GetScrollInfo(bar.m_hWnd, SB_CTL, &track);
        // Far to the side: back to the start.
        InjectMouseMove(down.x + 400, down.y + 29);
        break;
      case 3:
        InjectMouseMove(down.x, down.y + 29);
        break;
      case 4:
        InjectMouseButton(MouseButton::Left, false, down.x, down.y + 29);
        break;
    }
  };
  Press(down);
  wmtest::Pump();
  onScroll = nullptr;
  std::vector<int> expected = {SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION,
                               SB_ENDSCROLL};
  EXPECT_EQ(Codes(), expected);
  ASSERT_EQ(scrolls.size(), expected.size());
  EXPECT_EQ(scrolls[0].pos, 0);
  // At position 0 the thumb starts at the track start, so a drag of 29 pixels puts its top at
  // nTrackStart + 29. With a track of 17 and a length of 58 that is position 90 * 29 / 58 = 45.
  const int nDragged = CKTScrollBase::PosFromPixel(&bar.GetGeometry(), bar.GetGeometry().nTrackStart + 29);
  EXPECT_EQ(scrolls[1].pos, nDragged);
  // The track position was read from the bar while the button was down, and must match the one
  // sent with the message.
  EXPECT_EQ(track.nTrackPos, nDragged);
  EXPECT_EQ(scrolls[2].pos, 0);  // snapped back
  EXPECT_EQ(scrolls[3].pos, nDragged);
  EXPECT_EQ(scrolls[4].pos, nDragged);
  EXPECT_EQ(nLockDuring, nLockBefore + 1);
  if (mm) {
    EXPECT_EQ(mm->GetLockCount(), nLockBefore);
  }
  EXPECT_EQ(bar.GetScrollPos(), nDragged);
}

TEST_F(ScrollBarWindow, ShiftOnTheTrackCentresTheThumbAndDrags) {
  MakeBar(SBS_HORZ, CRect(10, 10, 110, 27), 99, 10, 0);
  const CPoint down = Screen(60, 8);
  onScroll = [&](int nCode) {
    // The first track command reports the old position, the second the jump to the cursor. The
    // button is released at the second, so the drag ends without further movement.
    if (scrolls.size() == 2 && nCode == SB_THUMBTRACK)
      InjectMouseButton(MouseButton::Left, false, down.x, down.y);
  };
  platform::display::InjectKey(VK_SHIFT, 0x2A, true);
  Press(down);
  wmtest::Pump();
  // Shift goes up again, and the queue is pumped, so the pressed key does not carry over into
  // later tests.
  platform::display::InjectKey(VK_SHIFT, 0x2A, false);
  wmtest::Pump();
  onScroll = nullptr;
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_FALSE(vertical[0]);
  EXPECT_EQ(scrolls[0].code, SB_THUMBTRACK);
  EXPECT_EQ(scrolls[0].pos, 0);
  EXPECT_EQ(scrolls[1].code, SB_THUMBTRACK);
  // The thumb (8 long) is centred on x = 60.
  EXPECT_EQ(scrolls[1].pos, CKTScrollBase::PosFromPixel(&bar.GetGeometry(), 56));
  EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollBarWindow, AThumbFillingTheSpaceTakesNoPress) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 9, 10, 0);
  Press(Screen(8, 50));
  // The release is queued before pumping, because no tracking loop is expected that would need
  // steering.
  InjectMouseButton(MouseButton::Left, false, Screen(8, 50).x, Screen(8, 50).y);
  wmtest::Pump();
  EXPECT_TRUE(scrolls.empty());
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ScrollBarWindow, TheLoopEndsOnLostCaptureOnQuitAndWithItsWindow) {
  enum { kCapture, kQuit, kDestroy };
  for (int nCase : {kCapture, kQuit, kDestroy}) {
    MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
    scrolls.clear();
    // Acts on the first command alone, while the bar is still inside its loop. The destroy case
    // goes through a posted message, so the window is destroyed from the loop's own dispatch and
    // not in the middle of sending the scroll command.
    onScroll = [&](int) {
      if (scrolls.size() != 1) return;
      if (nCase == kCapture) ::ReleaseCapture();
      if (nCase == kQuit) ::PostQuitMessage(7);
      if (nCase == kDestroy) ::PostMessage(ticker, WM_USER + 1, 0, 0);
    };
    // This handler takes over for ticker in this test; returning false passes the messages on.
    wmtest::Handlers()[ticker] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m == WM_USER + 1) bar.DestroyWindow();
      return false;
    };
    Press(Screen(8, 95));
    MSG msg;
    // Only the press: the loop runs inside it.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
      // Dispatching the button press returns after the tracking loop has ended, so the checks
      // below see the state it left, before further messages are handled.
      if (msg.message == WM_LBUTTONDOWN) break;
    }
    EXPECT_EQ(bar.GetTracking(), nullptr) << nCase;
    EXPECT_EQ(::GetCapture(), nullptr) << nCase;
    if (nCase == kQuit) {
      // The quit message must still be in the queue after the loop has met it, with its exit code
      // 7, or the application's outer loop would never learn of it. Taking it out here also keeps
      // it from the next case.
      ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
      EXPECT_EQ(msg.wParam, 7u);
    }
    if (nCase == kDestroy) {
      EXPECT_FALSE(::IsWindow(bar.m_hWnd));
    }
    // Released over the parent, which is still there to hear it.
    InjectMouseButton(MouseButton::Left, false, 150, 150);
    wmtest::Pump();
    // A negative value would mean the button still counts as down, and the next case would start
    // with it held.
    EXPECT_GE(::GetKeyState(VK_LBUTTON), 0);
    // The same bar object is created again in the next case, so its window has to be gone by then.
    if (bar.m_hWnd) bar.DestroyWindow();
  }
  onScroll = nullptr;
}

TEST_F(ScrollBarWindow, TheHotPartFollowsTheMouseAndTheBarNeverTakesTheFocus) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
  InjectMouseMove(Screen(8, 5).x, Screen(8, 5).y);
  wmtest::Pump();
  EXPECT_EQ(bar.GetGeometry().nHotPart, ktScrollPartFirstArrow);
  InjectMouseMove(Screen(8, 70).x, Screen(8, 70).y);
  wmtest::Pump();
  EXPECT_EQ(bar.GetGeometry().nHotPart, ktScrollPartTrackAfter);
  // Sent directly, so the check does not depend on the system noticing that the mouse has left.
  bar.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(bar.GetGeometry().nHotPart, ktScrollPartNone);

  ::SetFocus(parent);
  // wParam names the window losing the focus, here the parent, and after the message the focus
  // must be with the parent.
  bar.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(parent));
  EXPECT_EQ(::GetFocus(), parent);
}

TEST_F(ScrollBarWindow, ItPaintsFlatWithTheDefaultTheme) {
  MakeBar(SBS_VERT, CRect(10, 10, 27, 110), 99, 10, 0);
  CClientDC screen(&bar);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 17, 100);
  CBitmap* pOld = mem.SelectObject(&bmp);
  // Has the bar draw into the memory bitmap synchronously, so what covers the window on the screen
  // does not affect the pixels read.
  bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.m_hDC), PRF_CLIENT);
  const COLORREF face = ToolkitColor(COLOR_BTNFACE);
  const COLORREF highlight = ToolkitColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ToolkitColor(COLOR_BTNSHADOW);
  // The first arrow: raised flat frame.
  EXPECT_EQ(mem.GetPixel(0, 0), highlight);
  EXPECT_EQ(mem.GetPixel(16, 16), shadow);
  EXPECT_EQ(mem.GetPixel(3, 3), face);
  // The thumb is a raised face at the top of the track; moved to 45, the
  // drawing follows it.
  const SCROLLBARPOSINFO& g = bar.GetGeometry();
  EXPECT_EQ(mem.GetPixel(0, g.nTrackStart), highlight);
  EXPECT_EQ(mem.GetPixel(8, g.nTrackStart + 3), face);
  // FALSE asks for no redraw; the next WM_PRINTCLIENT must still show the new position.
  bar.SetScrollPos(45, FALSE);
  bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.m_hDC), PRF_CLIENT);
  EXPECT_NE(mem.GetPixel(0, g.nTrackStart), highlight);
  EXPECT_EQ(mem.GetPixel(0, g.nThumbStart), highlight);
  // nThumbEnd is the first pixel after the thumb, so the shadow edge lies one before it.
  EXPECT_EQ(mem.GetPixel(16, g.nThumbEnd - 1), shadow);
  // The old bitmap goes back before bmp is destroyed: a bitmap still selected into a device
  // context cannot be deleted.
  mem.SelectObject(pOld);
}

}  // namespace
