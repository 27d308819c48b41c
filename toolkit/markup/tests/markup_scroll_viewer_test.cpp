// The scroll viewer and its bars: visibility rules, offsets and the wheel,
// the bar's geometry, repeat on hold with the fake clock, thumb dragging,
// Shift-click, the press loop, and the gripper's place.
#include "platform/kernel/clock.h"
#include "platform/kernel/replaceable.h"
#include "toolkit/markup/markup_scroll_viewer.h"
#include "toolkit/markup/tests/markup_host_fixture.h"

namespace markuptest {
namespace {

// A memory bitmap to render into, read back as COLORREFs.
struct PixelCanvas {
  // The bitmap is made from the screen DC, not from hDC. A fresh memory DC has a monochrome
  // one-by-one bitmap selected, so a bitmap compatible with it would be monochrome too and At
  // could not read colours back.
  PixelCanvas(int cx, int cy) {
    HDC hScreen = ::GetDC(nullptr);
    hDC = ::CreateCompatibleDC(hScreen);
    hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    hOld = ::SelectObject(hDC, hBitmap);
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC. The DC goes last.
  ~PixelCanvas() {
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(hDC, x, y); }
  HDC hDC;
  HBITMAP hBitmap;
  HGDIOBJ hOld;
};

class MarkupScrollViewer : public MarkupHostTest {
 protected:
  CKTMarkupScrollViewer* Viewer() { return Find<CKTMarkupScrollViewer>(u"v"); }
  // A viewer of (cx, cy) at the origin around a content of the height.
  void LoadTall(int cx, int cy, int nContentHeight, const char* attributes = "") {
    // The content has a height but no width, so its width shows what the viewer leaves beside the
    // bar. With a content of 500 in a viewer of 200 the offset can run from 0 to 300. The Canvas
    // leaves the viewer at its own size inside the 400 by 300 layout.
    Load("<Canvas><ScrollViewer x:Name='v' Width='" + std::to_string(cx) + "' Height='" + std::to_string(cy) +
         "' " + attributes + "><Border x:Name='c' Background='Red' Height='" + std::to_string(nContentHeight) +
         "' MouseLeftButtonDown='Log'/></ScrollViewer></Canvas>");
    Layout(400, 300);
  }
  // Expected positions are worked out from the system metrics, since the width of a scroll bar and
  // the length of its arrows differ with the machine's settings and scaling.
  static int BarWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }
  static int Arrow() { return ::GetSystemMetrics(SM_CYVSCROLL); }
};

TEST_F(MarkupScrollViewer, DefaultsShowAVerticalBarAndMeasureTheContentUnbounded) {
  LoadTall(100, 200, 500);
  ASSERT_NE(Viewer()->GetVerticalBar(), nullptr);
  EXPECT_EQ(Viewer()->GetHorizontalBar(), nullptr);
  EXPECT_EQ(Viewer()->GetGripper(), nullptr);
  // The four numbers are edges, not a position and a size. The content keeps its own 500 in height
  // but loses the bar's width on the right.
  EXPECT_EQ(PlacedText(u"c"), "0,0," + std::to_string(100 - BarWidth()) + ",500");
  EXPECT_EQ(Viewer()->GetMaxScrollOffset(kScrollVertical), 300);

  // Disabled: no bar, and the content gets the viewer's height.
  Load("<Canvas><ScrollViewer x:Name='v' Width='100' Height='200' VerticalScrollBarVisibility='Disabled'>"
       "<StackPanel x:Name='c'/></ScrollViewer></Canvas>");
  Layout(400, 300);
  EXPECT_EQ(Viewer()->GetVerticalBar(), nullptr);
  // The panel is empty, so the 200 can only come from the viewer. With scrolling disabled the
  // content is stretched to the viewport rather than left at its own height, and it has the full
  // 100 in width because no bar takes a share.
  EXPECT_EQ(PlacedText(u"c"), "0,0,100,200");

  // Auto both ways with a wide and tall content: both bars and the gripper.
  Load("<Canvas><ScrollViewer x:Name='v' Width='100' Height='200' VerticalScrollBarVisibility='auto' "
       "HorizontalScrollBarVisibility='Auto'><Border x:Name='c' Width='300' Height='500'/></ScrollViewer></Canvas>");
  Layout(400, 300);
  EXPECT_NE(Viewer()->GetVerticalBar(), nullptr);
  EXPECT_NE(Viewer()->GetHorizontalBar(), nullptr);
  EXPECT_NE(Viewer()->GetGripper(), nullptr);
}

TEST_F(MarkupScrollViewer, WheelStepsAndLimits) {
  LoadTall(100, 200, 500);
  Relay(WM_MOUSEMOVE, 10, 10);
  std::vector<int> offsets;
  for (int i = 0; i < 8; ++i) {
    // The wheel distance is the signed high word of wParam, and a negative one scrolls down. The
    // cast through short and WORD keeps the sign bits inside that word: -120 becomes 0xFF88.
    Relay(WM_MOUSEWHEEL, 10, 10, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA));
    offsets.push_back(Viewer()->GetScrollOffset(kScrollVertical));
  }
  // Each notch moves 48. The sixth reaches 288, the seventh would reach 336 and is held to the
  // limit of 300, and the eighth changes nothing.
  EXPECT_EQ(offsets, std::vector<int>({48, 96, 144, 192, 240, 288, 300, 300}));
  // At offset 300 the content's top is at -300 and its bottom at -300 + 500 = 200, level with the
  // viewer's lower edge.
  EXPECT_EQ(PlacedText(u"c"), "0,-300," + std::to_string(100 - BarWidth()) + ",200");
  Viewer()->SetScrollOffset(kScrollVertical, 30);
  // One notch up from 30 would give -18, which is held to 0.
  Relay(WM_MOUSEWHEEL, 10, 10, MAKEWPARAM(0, WHEEL_DELTA));
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 0);

  // A shorter content pulls the offset back at the next arrange.
  Viewer()->SetScrollOffset(kScrollVertical, 300);
  // At 260 high the content leaves 260 - 200 = 60 to scroll, so the 300 set above is out of range.
  // The limit is applied during layout, which is why Layout has to run before the offset is read.
  Find<CKTMarkupFrameworkElement>(u"c")->SetHeight(260);
  Layout(400, 300);
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 60);
}

TEST_F(MarkupScrollViewer, ShortAndDisabledBars) {
  // Shorter than two arrows: half-length arrows and no room for a thumb.
  LoadTall(100, Arrow(), 500);
  const KTMarkupScrollBarGeometry& g = Viewer()->GetVerticalBar()->GetGeometry();
  EXPECT_EQ(g.nArrow, Arrow() / 2);
  // The thumb's nominal length is at least the gap between the arrows, so it has nowhere to move.
  // The loop below then makes sure that no point along the bar answers as the thumb.
  EXPECT_GE(g.nThumbEnd - g.nThumbStart, g.nSecondArrowStart - g.nFirstArrowEnd);
  for (int y = 0; y < Arrow(); ++y) EXPECT_NE(Viewer()->GetVerticalBar()->HitTest(5, y), kScrollPartThumb) << y;

  // Content 100 in 200 with the bar Visible: the bar cannot scroll.
  LoadTall(100, 200, 100, "VerticalScrollBarVisibility='Visible'");
  CKTMarkupScrollBar* pBar = Viewer()->GetVerticalBar();
  ASSERT_NE(pBar, nullptr);
  EXPECT_FALSE(pBar->CanScroll());
  // Ten pixels above the bar's lower end would be the second arrow on a bar that can scroll.
  // HitTest takes the bar's own coordinates, while Relay below takes the page's, so the middle of
  // the bar is 100 - BarWidth() / 2 there.
  EXPECT_EQ(pBar->HitTest(5, 190), kScrollPartNone);
  Relay(WM_MOUSEMOVE, 100 - BarWidth() / 2, 195);
  Relay(WM_LBUTTONDOWN, 100 - BarWidth() / 2, 195, MK_LBUTTON);
  EXPECT_FALSE(pBar->IsTracking());
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 0);
}

TEST_F(MarkupScrollViewer, HoldingTheDownArrowRepeats) {
  SYSTEMTIME st = {2024, 3, 2, 5, 10, 0, 0, 0};
  // The fake clock has to run before the page is loaded and the arrow is pressed, so that the
  // repeat timer is started on it and Advance decides when it is due.
  platform::FakeClock::Enable(st);
  LoadTall(100, 200, 500);
  CKTMarkupScrollBar* pBar = Viewer()->GetVerticalBar();
  const POINT down = {BarWidth() / 2, 200 - Arrow() / 2};
  ASSERT_EQ(pBar->HitTest(down.x, down.y), kScrollPartSecondArrow);
  // The press itself scrolls one step of 16 at once, before any timer tick. The second argument
  // says whether Shift is held.
  ASSERT_TRUE(pBar->StartTracking(down, FALSE));
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 16);

  // A repeat tick when the timer is due: first after 4/5 of the double-click
  // time, then every tenth of it.
  POINT cursor = down;
  // Checks that the timer is due after exactly ms: nothing may be queued one millisecond before,
  // and the repeat timer's message must be there one millisecond later. TrackTimer is then called
  // by hand, in place of the loop that a real press runs. The cursor is captured by reference, so
  // a later change to it moves the mouse for the ticks that follow. An ms of 0 would wrap round in
  // the subtraction.
  auto tickAfter = [&](UINT ms) {
    MSG msg;
    platform::FakeClock::Advance(ms - 1);
    const bool bEarly = ::PeekMessage(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
    platform::FakeClock::Advance(1);
    const bool bDue = ::PeekMessage(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE) &&
                      msg.wParam == CKTMarkupScrollBar::kRepeatTimerId;
    if (bDue) pBar->TrackTimer(cursor);
    return !bEarly && bDue;
  };
  const UINT nDoubleClick = ::GetDoubleClickTime();
  // With a double-click time of 500 ms the first tick comes after 400 ms and the later ones 50 ms
  // apart. Each adds a step of 16, so the offset goes 16, 32, 48, 64.
  EXPECT_TRUE(tickAfter(nDoubleClick * 4 / 5));
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 32);
  EXPECT_TRUE(tickAfter(nDoubleClick / 10));
  EXPECT_TRUE(tickAfter(nDoubleClick / 10));
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 64);
  // Off the arrow the ticks do nothing.
  cursor = {BarWidth() / 2, 100};
  pBar->TrackMessage(WM_MOUSEMOVE, cursor);
  // The result is not checked, because what counts here is that the offset stays at 64 whether or
  // not a tick arrives.
  tickAfter(nDoubleClick / 10);
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 64);
  pBar->TrackMessage(WM_LBUTTONUP, {BarWidth() / 2, 100});
  EXPECT_FALSE(pBar->IsTracking());
  platform::FakeClock::Disable();
}

TEST_F(MarkupScrollViewer, ThumbDragSnapsBackOutsideTheDragRectangle) {
  LoadTall(100, 200, 500);
  CKTMarkupScrollBar* pBar = Viewer()->GetVerticalBar();
  // This is a copy, not a reference. The bar's geometry changes as the thumb is dragged, and the
  // checks below need the positions from before the drag.
  const KTMarkupScrollBarGeometry g = pBar->GetGeometry();
  const int x = BarWidth() / 2, y = g.nThumbStart + 2;
  ASSERT_EQ(pBar->HitTest(x, y), kScrollPartThumb);
  ASSERT_TRUE(pBar->StartTracking({x, y}, FALSE));
  // The thumb follows the mouse pixel for pixel: 30 down moves its start by 30. The offset is only
  // checked to be above 0, as its exact value depends on the thumb's length and so on the system
  // metrics.
  pBar->TrackMessage(WM_MOUSEMOVE, {x, y + 30});
  const int nDragged = Viewer()->GetScrollOffset(kScrollVertical);
  EXPECT_GT(nDragged, 0);
  EXPECT_EQ(pBar->GetGeometry().nThumbStart, g.nThumbStart + 30);
  // Far to the side: the thumb and the offset go back where they began.
  pBar->TrackMessage(WM_MOUSEMOVE, {x + 20 * BarWidth(), y + 30});
  EXPECT_EQ(pBar->GetGeometry().nThumbStart, g.nThumbStart);
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 0);
  // Leaving the drag rectangle does not end the drag. Once the mouse is back beside the track the
  // thumb takes up the same place again, and releasing the button there keeps that offset.
  pBar->TrackMessage(WM_MOUSEMOVE, {x, y + 30});
  pBar->TrackMessage(WM_LBUTTONUP, {x, y + 30});
  EXPECT_FALSE(pBar->IsTracking());
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), nDragged);
}

TEST_F(MarkupScrollViewer, ShiftClickCentresTheThumbUnderTheMouse) {
  LoadTall(100, 200, 500);
  CKTMarkupScrollBar* pBar = Viewer()->GetVerticalBar();
  const KTMarkupScrollBarGeometry g = pBar->GetGeometry();
  const int nThumb = g.nThumbEnd - g.nThumbStart;
  // A point 40 below the thumb lies in the page area. Its x of 5 and this y are in the bar's own
  // coordinates.
  const int y = g.nThumbEnd + 40;
  ASSERT_EQ(pBar->HitTest(5, y), kScrollPartPageAfter);
  ASSERT_TRUE(pBar->StartTracking({5, y}, TRUE));
  EXPECT_EQ(pBar->GetGeometry().nThumbStart, y - nThumb / 2);
  pBar->TrackMessage(WM_LBUTTONUP, {5, y});
  EXPECT_GT(Viewer()->GetScrollOffset(kScrollVertical), 0);
  // Without Shift the page area pages.
  Viewer()->SetScrollOffset(kScrollVertical, 0);
  // The thumb has to be laid out at the top again before the second press. After the Shift-click
  // it sat centred on y, and a press there would take hold of the thumb instead of paging. A page
  // is the viewport's height, hence the 200 expected below.
  Layout(400, 300);
  ASSERT_TRUE(pBar->StartTracking({5, y}, FALSE));
  pBar->TrackMessage(WM_LBUTTONUP, {5, y});
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 200);
}

TEST_F(MarkupScrollViewer, APressRunsItsLoopUntilTheButtonGoesUp) {
  LoadTall(100, 200, 500);
  // The point is the middle of the down arrow. The button-up is posted before the press because
  // the press runs its own message loop inside Relay and returns only once the button is up; with
  // nothing queued the test would hang.
  const int x = 100 - BarWidth() / 2, y = 200 - Arrow() / 2;
  ::PostMessage(m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Relay(WM_MOUSEMOVE, x, y);
  Relay(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  EXPECT_FALSE(Viewer()->GetVerticalBar()->IsTracking());
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
  EXPECT_EQ(Viewer()->GetScrollOffset(kScrollVertical), 16);
}

TEST_F(MarkupScrollViewer, TheGripperTakesOnlyItsCorner) {
  Load("<Canvas><ScrollViewer x:Name='v' Width='100' Height='100' HorizontalScrollBarVisibility='Visible'>"
       "<Border x:Name='c' Background='Red' Width='300' Height='300' MouseLeftButtonDown='Log'/>"
       "</ScrollViewer></Canvas>");
  Layout(400, 300);
  ASSERT_NE(Viewer()->GetGripper(), nullptr);
  // The press is far from the corner, so it must reach the content. A gripper laid out over the
  // whole viewer would take it and the log would stay empty.
  Relay(WM_MOUSEMOVE, 3, 3);
  Relay(WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
  Relay(WM_LBUTTONUP, 3, 3);
  EXPECT_EQ(Take(), Rows({"MouseLeftButtonDown c"}));
  EXPECT_EQ(PlacedText(u"c"), "0,0,300,300");
  const RECT grip = Placed(Viewer()->GetGripper());
  EXPECT_EQ(grip.left, 100 - BarWidth());
  EXPECT_EQ(grip.bottom, 100);
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
}

// The visual style faked: every background drawn is written down as
// "part/state".
std::vector<std::string>* g_pThemeCalls = nullptr;
BOOL WINAPI FakeIsAppThemed() { return TRUE; }
// The handle only has to be non-null to count as an opened theme. FakeDrawThemeBackground does not
// look at it.
HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR) { return (HTHEME)(INT_PTR)0x5CB0; }
HRESULT WINAPI FakeDrawThemeBackground(HTHEME, HDC, int nPart, int nState, const RECT*, const RECT*) {
  if (g_pThemeCalls) g_pThemeCalls->push_back(std::to_string(nPart) + "/" + std::to_string(nState));
  return S_OK;
}

class FakedScrollTheme {
 public:
  // The list is set before the functions are swapped, so the drawing fake has somewhere to write
  // from its first call. Each Swap keeps the function it replaced, and the destructor puts it back
  // so that later tests draw with the real theme functions.
  explicit FakedScrollTheme(std::vector<std::string>* pCalls) {
    g_pThemeCalls = pCalls;
    Swap("IsAppThemed", (void*)&FakeIsAppThemed, &m_pThemed);
    Swap("OpenThemeData", (void*)&FakeOpenThemeData, &m_pOpen);
    Swap("DrawThemeBackground", (void*)&FakeDrawThemeBackground, &m_pDraw);
  }
  ~FakedScrollTheme() {
    void* p;
    Swap("IsAppThemed", m_pThemed, &p);
    Swap("OpenThemeData", m_pOpen, &p);
    Swap("DrawThemeBackground", m_pDraw, &p);
    g_pThemeCalls = nullptr;
  }

 private:
  static void Swap(const char* name, void* pNew, void** ppOld) {
    EXPECT_TRUE(platform::ReplaceFunction("uxtheme.dll", name, pNew, ppOld)) << name;
  }
  void* m_pThemed = nullptr;
  void* m_pOpen = nullptr;
  void* m_pDraw = nullptr;
};

TEST_F(MarkupScrollViewer, ThemedPartsAndStates) {
  std::vector<std::string> calls;
  // Declared after calls, so it is destroyed first, and the fakes are gone before the list they
  // write to.
  FakedScrollTheme theme(&calls);
  // A bar that cannot scroll: disabled arrows and one page area, no thumb.
  LoadTall(100, 200, 100, "VerticalScrollBarVisibility='Visible'");
  Render(400, 300);
  // By the numbering of uxtheme's scroll bar parts, 1 is an arrow button, with state 4 for up
  // disabled and 8 for down disabled, and 6 is a vertical track, here in its disabled state 4.
  EXPECT_EQ(calls, Rows({"1/4", "1/8", "6/4"}));
  // Hot down arrow, then the thumb with its gripper.
  calls.clear();
  LoadTall(100, 200, 500);
  Relay(WM_MOUSEMOVE, 100 - BarWidth() / 2, 200 - Arrow() / 2);
  Render(400, 300);
  // The up arrow is normal (1/1) and the down arrow hot (1/6). The track is drawn as two parts, 6
  // and 7, one on each side of the thumb, and the gripper (9) comes after the thumb (3) because it
  // is drawn on top of it.
  EXPECT_EQ(calls, Rows({"1/1", "1/6", "6/1", "7/1", "3/1", "9/1"}));
}

TEST_F(MarkupScrollViewer, ClassicThumbAndTrack) {
  LoadTall(100, 200, 500);
  PixelCanvas canvas(100, 200);
  {
    // The inner scope ends the drawing context before any pixel is read from the canvas.
    CKTMarkupDrawingContext dc(m_pContext, canvas.hDC);
    m_root->Render(&dc);
  }
  const KTMarkupScrollBarGeometry& g = Viewer()->GetVerticalBar()->GetGeometry();
  const int x = 100 - BarWidth() / 2;
  // The thumb's face inside a raised edge, and the track below it.
  const int nMiddle = (g.nThumbStart + g.nThumbEnd) / 2;
  EXPECT_EQ(canvas.At(x, nMiddle), ::GetSysColor(COLOR_BTNFACE));
  // A raised edge is two pixels deep. On the left the highlight is its inner line, hence the + 1;
  // on the right the dark shadow is its outer line, which is the viewer's last column, 99.
  EXPECT_EQ(canvas.At(100 - BarWidth() + 1, nMiddle), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(99, nMiddle), ::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(x, g.nThumbEnd + 20), ::GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(canvas.At(10, 10), RGB(255, 0, 0));  // the content
}

}  // namespace
}  // namespace markuptest
