// The paint manager's sub-painters: the slots the paint manager fills and
// refreshes, scroll bars drawn flat and classic from a hand-made geometry
// (enabled state, thumb, thickness, arrow glyphs), flat progress bars and
// the slider's track, ticks and orientation.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/memory_dc.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

using painttest::kSentinel;
using painttest::MemoryDC;

// A scroll bar the test lays out by hand.
class HandScrollBar : public CKTScrollBase {
 public:
  BOOL m_bEnabled = TRUE;
  BOOL IsScrollBarEnabled() const override { return m_bEnabled; }
  CWnd* GetParentWindow() const override { return nullptr; }
  // Hands back the rectangle kept in the geometry itself, so a test that fills GetGeometry() by
  // hand has one source for both.
  void GetScrollBarRect(RECT* pRect) override { *pRect = m_spi.rcBar; }
  void GetScrollInfo(SCROLLINFO*) override {}
  void DoScroll(int, int) override {}
  void RedrawScrollBar() override {}
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override { return nullptr; }
  // A non-null m_pTracking is what marks the bar as pressed, and bInside tells whether the cursor
  // is still on the pressed part. The earlier record is freed first, so a second call does not
  // leak it.
  void Track(BOOL bInside) {
    delete m_pTracking;
    m_pTracking = new SCROLLBARTRACKINFO;
    m_pTracking->bInside = bInside;
  }
};

// A vertical bar 17 x 100: arrows of 17, thumb from 30 to 50, range 0-99
// with a page of 10.
void VerticalGeometry(SCROLLBARPOSINFO& spi) {
  // The whole struct is cleared first, so fields not listed here, such as the hot part, start at
  // zero. The rest must agree with each other: 83 is 100 less an arrow of 17, and 50 is 30 plus
  // the thumb's 20.
  spi = {};
  spi.nMin = 0;
  spi.nMax = 99;
  spi.nPage = 10;
  spi.nBarStart = 0;
  spi.nBarEnd = 100;
  spi.nCrossStart = 0;
  spi.nCrossEnd = 17;
  spi.nFirstArrowEdge = 17;
  spi.nSecondArrowEdge = 83;
  spi.nThumbStart = 30;
  spi.nThumbLength = 20;
  spi.nThumbEnd = 50;
  spi.rcBar = {0, 0, 17, 100};
  spi.bVertical = TRUE;
}

COLORREF Sys(int nIndex) { return ToolkitColor(static_cast<UINT>(nIndex)); }

// Each test gets its own default-theme manager with refreshed metrics. The sub-painters are
// fetched from it as raw pointers, so they must not be used after the fixture has gone.
class SubPainters : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.reset(CKTPaintManager::CreateTheme(ktThemeDefault));
    ASSERT_NE(manager, nullptr);
    manager->RefreshMetrics();
  }
  struct Release {
    // The manager is reference counted, so the smart pointer gives up its reference instead of
    // calling delete.
    void operator()(CKTPaintManager* p) const { p->InternalRelease(); }
  };
  std::unique_ptr<CKTPaintManager, Release> manager;
};

TEST_F(SubPainters, ThePaintManagerFillsAndRefreshesItsSlots) {
  CKTControlGalleryPaintManager* gallery = manager->GetGalleryPaintManager();
  CKTSliderPaintManager* slider = manager->GetSliderPaintManager();
  CKTProgressPaintManager* progress = manager->GetProgressPaintManager();
  ASSERT_NE(gallery, nullptr);
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(gallery->m_pOwner, manager.get());
  EXPECT_EQ(slider->m_pOwner, manager.get());
  EXPECT_EQ(progress->m_pOwner, manager.get());

  // Spoiled values come back with the manager's refresh.
  slider->m_cxHScroll = slider->m_cyHScroll = slider->m_nThumbLength = 0;
  // Zero differs from each value expected below except the system's scroll-bar width, which is
  // compared with the live metric, so a refresh that skipped one of these fields would show.
  gallery->m_cyUpButton = gallery->m_cyDownButton = gallery->m_cxScrollButtons = 0;
  gallery->m_cxVScroll = 0;
  manager->RefreshMetrics();
  EXPECT_EQ(slider->m_cxHScroll, 16);
  EXPECT_EQ(slider->m_cyHScroll, 16);
  EXPECT_EQ(slider->m_nThumbLength, 11);
  EXPECT_EQ(gallery->m_cyUpButton, 19);
  EXPECT_EQ(gallery->m_cyDownButton, 19);
  EXPECT_EQ(gallery->m_cxScrollButtons, 16);
  EXPECT_EQ(gallery->m_cxVScroll, ::GetSystemMetrics(SM_CXVSCROLL));
  // The gallery keeps 0 where the slider has 11: zero means no fixed thumb length.
  EXPECT_EQ(gallery->m_nThumbLength, 0);

  // A plain scroll-bar painter starts from the system metrics, proportional.
  CKTScrollBarPaintManager plain(manager.get());
  // No refresh is called on this painter, so these values must already be set by its constructor.
  EXPECT_EQ(plain.m_cyVScroll, ::GetSystemMetrics(SM_CYVSCROLL));
  EXPECT_EQ(plain.m_cyHScroll, ::GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(plain.m_nThumbLength, 0);
  EXPECT_FALSE(plain.m_themeScrollBar.HasTheme());
}

TEST_F(SubPainters, AScrollBarShowsItsThumbOnlyWhenEnabledAndInsideTheTrack) {
  CKTScrollBarPaintManager* painter = manager->GetGalleryPaintManager();
  const COLORREF clrTrack = ::GetSysColor(COLOR_SCROLLBAR);
  // The two range rows stand on either side of the limit: 0 to 9 is ten positions, which a page of
  // 10 covers whole, while 0 to 10 is eleven and leaves one step to scroll. A thumb starting at 70
  // ends at 90, beyond the second arrow's edge at 83.
  struct Row {
    const char* name;
    int style;
    int max, page, thumbStart;
    BOOL enabled;
    bool thumb;
  } rows[] = {
      {"flat, enabled", ktScrollStyleFlat, 99, 10, 30, TRUE, true},
      {"classic, enabled", 1, 99, 10, 30, TRUE, true},
      {"range equals the page", ktScrollStyleFlat, 9, 10, 30, TRUE, false},
      {"range one above the page", ktScrollStyleFlat, 10, 10, 30, TRUE, true},
      {"owner says disabled", ktScrollStyleFlat, 99, 10, 30, FALSE, false},
      {"thumb past the second arrow", ktScrollStyleFlat, 99, 10, 70, TRUE, false},
      {"visual styles not in use: classic", ktScrollStyleVisual, 99, 10, 30, TRUE, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandScrollBar bar;
    VerticalGeometry(bar.GetGeometry());
    bar.GetGeometry().nMax = r.max;
    bar.GetGeometry().nPage = r.page;
    bar.GetGeometry().nThumbStart = r.thumbStart;
    // The end has to move with the start, or the row would describe a thumb of another length than
    // the 20 set by VerticalGeometry.
    bar.GetGeometry().nThumbEnd = r.thumbStart + 20;
    bar.m_bEnabled = r.enabled;
    bar.SetExplicitStyle(r.style);
    MemoryDC mem(17, 100);
    painter->DrawScrollBar(mem.dc(), &bar);
    // The thumb's frame is the only thing in the track that is not its brush.
    int nOther = 0;
    // Rows 17 to 82 are the track between the arrows. A pixel of any other colour counts, so the
    // test does not depend on how a given style draws the thumb.
    for (int y = 17; y < 83; ++y)
      for (int x = 0; x < 17; ++x) nOther += mem.At(x, y) != clrTrack;
    EXPECT_EQ(nOther > 0, r.thumb);
    EXPECT_EQ(mem.At(8, 20), clrTrack);  // the track above any thumb
    // The arrows are expected in every row, even where the thumb is left out, so a disabled bar is
    // still painted.
    EXPECT_NE(mem.At(8, 8), kSentinel);  // the arrows
    EXPECT_NE(mem.At(8, 92), kSentinel);
  }

  // Nothing at all for a bar without thickness.
  HandScrollBar flat;
  VerticalGeometry(flat.GetGeometry());
  // Start and end across the bar are now both 0, while the length along it stays 100. The sentinel
  // must survive on the full bitmap, arrows included.
  flat.GetGeometry().nCrossEnd = 0;
  flat.SetExplicitStyle(ktScrollStyleFlat);
  MemoryDC mem(17, 100);
  painter->DrawScrollBar(mem.dc(), &flat);
  EXPECT_EQ(mem.CountOther(kSentinel), 0);
}

TEST_F(SubPainters, AFlatArrowSinksOnlyWhilePressedAndTheTrackInvertsUnderThePress) {
  CKTScrollBarPaintManager* painter = manager->GetGalleryPaintManager();
  // Hot and pressed are separate inputs: the hot part comes from the geometry, the press from the
  // tracking record. The last row presses the track, so the arrow stays raised while the strip
  // before the thumb is inverted.
  struct Row {
    int hot;
    bool tracking, inside;
    COLORREF topLeftOfFirstArrow;
    bool trackBeforeInverted;
  } rows[] = {
      {ktScrollPartFirstArrow, false, false, Sys(COLOR_BTNHIGHLIGHT), false},  // hot only
      {ktScrollPartFirstArrow, true, true, Sys(COLOR_BTNSHADOW), false},       // pressed
      {ktScrollPartFirstArrow, true, false, Sys(COLOR_BTNHIGHLIGHT), false},   // cursor left the part
      {ktScrollPartTrackBefore, true, true, Sys(COLOR_BTNHIGHLIGHT), true},
  };
  for (const Row& r : rows) {
    HandScrollBar bar;
    VerticalGeometry(bar.GetGeometry());
    bar.GetGeometry().nHotPart = r.hot;
    bar.SetExplicitStyle(ktScrollStyleFlat);
    if (r.tracking) bar.Track(r.inside);
    MemoryDC mem(17, 100);
    painter->DrawScrollBar(mem.dc(), &bar);
    // The corner pixel tells the two frames apart: a raised one has the highlight colour at its
    // top left, a sunken one the shadow colour.
    EXPECT_EQ(mem.At(0, 0), r.topLeftOfFirstArrow) << r.hot << r.tracking << r.inside;
    const COLORREF clrTrack = ::GetSysColor(COLOR_SCROLLBAR);
    // The mask clears the top byte that ~ sets, since a COLORREF holds its colour in the low three
    // bytes: 0xC8C8C8 becomes 0x373737. The point y = 20 lies between the arrow's edge at 17 and
    // the thumb at 30.
    EXPECT_EQ(mem.At(8, 20), r.trackBeforeInverted ? (~clrTrack & 0xFFFFFF) : clrTrack);
  }
}

TEST_F(SubPainters, AnArrowGlyphNeedsSixPixels) {
  CKTScrollBarPaintManager* painter = manager->GetGalleryPaintManager();
  // 5 and 6 stand on either side of the smallest size that is drawn; 16 is an ordinary size.
  for (int side : {5, 6, 16}) {
    MemoryDC mem(side, side);
    painter->DrawArrowGlyph(mem.dc(), 0, 0, side, side, FALSE, TRUE, TRUE);
    EXPECT_EQ(mem.CountOther(kSentinel) > 0, side >= 6) << side;
  }
  // Disabled glyphs are in the shadow colour.
  MemoryDC mem(16, 16);
  painter->DrawArrowGlyph(mem.dc(), 0, 0, 16, 16, TRUE, FALSE, FALSE);
  // The lambda counts the untouched pixels one by one, and CountOther must give the remainder of
  // the 256. This ties the two ways of reading the bitmap together.
  EXPECT_EQ(mem.CountOther(kSentinel), 16 * 16 - [&] {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) n += mem.At(x, y) == kSentinel;
    return n;
  }());
  // One shadow pixel anywhere is enough, so the glyph's exact shape is left open.
  bool anyShadow = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) anyShadow |= mem.At(x, y) == Sys(COLOR_BTNSHADOW);
  EXPECT_TRUE(anyShadow);
}

// A progress bar of a fixed rectangle and range.
class HandProgress : public CKTProgressBase {
 public:
  CRect m_rc;
  // The painter takes the bar's extent from this call, so no window is needed.
  CRect GetProgressRect() override { return m_rc; }
};

TEST_F(SubPainters, AFlatProgressBarFillsItsShareOfTheInnerWidth) {
  CKTProgressPaintManager* painter = manager->GetProgressPaintManager();
  struct Row {
    int width, pos;
    // The frame and its gap take 2 pixels on each side. A width of 104 leaves 100 inside, so
    // position 50 fills 50 pixels, x = 2 to 51, and position 100 ends at x = 101.
    int highlightUpTo;  // last highlighted x of the inner rectangle, -1 none
  } rows[] = {
      {104, 50, 51},  // inner 2..102: half of 100
      {104, 0, -1},
      {104, 100, 101},
      {5, 100, -1},   // an inner width of 1: the frame only
  };
  for (const Row& r : rows) {
    HandProgress bar;
    bar.m_rc = CRect(0, 0, r.width, 16);
    bar.SetPos(r.pos);
    MemoryDC mem(r.width, 16);
    painter->DrawProgress(mem.dc(), &bar);
    EXPECT_EQ(mem.At(0, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(mem.At(r.width - 1, 15), Sys(COLOR_BTNSHADOW));
    // Each inner pixel of the middle row is checked, so a fill one pixel too long or too short
    // fails. At width 5 this is the single pixel x = 2, which stays in the face colour even at
    // position 100.
    for (int x = 2; x < r.width - 2; ++x)
      EXPECT_EQ(mem.At(x, 8), x <= r.highlightUpTo ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_BTNFACE))
          << r.width << " " << r.pos << " x " << x;
  }
}

TEST_F(SubPainters, TheSliderMapsTicksIntoTheNarrowedTrackAndSkipsVerticalBars) {
  CKTSliderPaintManager* painter = manager->GetSliderPaintManager();
  auto make = [](HandScrollBar& bar) {
    SCROLLBARPOSINFO& spi = bar.GetGeometry();
    spi = {};
    spi.nMin = 0;
    spi.nMax = 100;
    spi.nPage = 1;
    spi.nBarStart = 0;
    spi.nBarEnd = 200;
    spi.nCrossStart = 0;
    spi.nCrossEnd = 16;
    spi.nFirstArrowEdge = 16;
    spi.nSecondArrowEdge = 184;
    // The thumb sits well to the right, clear of the sampled marks at 21, 99 and 177 and of the
    // track line sampled at x = 40.
    spi.nThumbStart = 150;
    spi.nThumbLength = 11;
    spi.nThumbEnd = 161;
    spi.bVertical = FALSE;
  };
  // This gives 4: the track line is at (16 - 2) / 2 = 7, and the marks are sampled 3 pixels above
  // it.
  const int yMark = (0 + 16 - 2) / 2 - 3;  // the track line less 3
  {
    HandScrollBar bar;
    make(bar);
    // 0, 50 and 100 are the range's start, middle and end, and give the marks at 21, 99 and 177.
    // 150 and -1 lie outside the range of 0 to 100.
    const double ticks[] = {0, 50, 100, 150, -1};
    bar.SetTicks(ticks, 5);
    MemoryDC mem(200, 16);
    painter->DrawScrollBar(mem.dc(), &bar);
    // Track 22..178 after 6 pixels off each end: width 156.
    for (int x : {21, 21 + 78, 21 + 156}) {
      EXPECT_EQ(mem.At(x, yMark), Sys(COLOR_BTNSHADOW)) << x;
      EXPECT_EQ(mem.At(x + 1, yMark + 1), Sys(COLOR_BTNHIGHLIGHT)) << x;
    }
    // x = 60 lies between the marks at 21 and 99, so shadow here would mean a stray mark or a
    // continuous line.
    EXPECT_NE(mem.At(60, yMark), Sys(COLOR_BTNSHADOW));
    // The track line runs between the buttons.
    EXPECT_EQ(mem.At(40, yMark + 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(mem.At(40, yMark + 4), Sys(COLOR_BTNHIGHLIGHT));
  }
  {
    // Without ticks, one mark at the track's centre.
    HandScrollBar bar;
    make(bar);
    MemoryDC mem(200, 16);
    painter->DrawScrollBar(mem.dc(), &bar);
    // (16 + 184 - 2) / 2 is 99, the same x as the middle tick above; the next check makes sure
    // there is no mark at the start of the track.
    EXPECT_EQ(mem.At((16 + 184 - 2) / 2, yMark), Sys(COLOR_BTNSHADOW));
    EXPECT_NE(mem.At(21, yMark), Sys(COLOR_BTNSHADOW));
  }
  {
    HandScrollBar bar;
    make(bar);
    // Only the orientation differs from the bar before, so the empty bitmap comes from this flag
    // and not from unusable geometry.
    bar.GetGeometry().bVertical = TRUE;
    MemoryDC mem(200, 16);
    painter->DrawScrollBar(mem.dc(), &bar);
    EXPECT_EQ(mem.CountOther(kSentinel), 0);
  }
  {
    // The thumb: face inside a shadow outline, centred on the thumb's span.
    HandScrollBar bar;
    make(bar);
    MemoryDC mem(200, 16);
    painter->DrawScrollBar(mem.dc(), &bar);
    // With the integer divisions u is 151 and v is 1, the outline's top left corner. The face is
    // then sampled at (155, 6) and the inner outline at (152, 2).
    const int u = (150 + 161 - 8) / 2, v = (16 - 13) / 2;
    EXPECT_EQ(mem.At(u, v), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(mem.At(u + 4, v + 5), Sys(COLOR_BTNFACE));
    EXPECT_EQ(mem.At(u + 1, v + 1), Sys(COLOR_BTNHIGHLIGHT));  // not pressed: the inner outline
  }
}

}  // namespace
