// The scroll-bar and progress painters in the visual styles, with the
// painters' wrappers answering through private tables: the arrow, track,
// thumb and gripper parts and states by the hot and pressed part codes,
// the progress bar's chunks and their sizes from the theme, and which
// owners and wrappers fall back to the flat drawing.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/memory_dc.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

using painttest::MemoryDC;

// What the fake visual-styles entries were asked to draw, and the integer
// properties they answer.
struct ThemePart {
  // One recorded draw call. The tests compare these entries by index, so the order in which a
  // painter asks for its parts is checked along with the parts themselves.
  int part, state;
  CRect rc;
};
// Shared by all the fakes and never cleared by them. A test has to empty it just before the draw
// it examines, or entries of an earlier case shift the indexes.
std::vector<ThemePart> g_drawn;
int g_chunkSize = -1;  // -1: the property is not defined; other values are answered
int g_spaceSize = -1;

// The fakes ignore their HTHEME argument, so this handle is never dereferenced here. It has to be
// non-null to count as an opened theme.
HTHEME FakeOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(static_cast<ULONG_PTR>(0x5150)); }
HRESULT FakeClose(HTHEME) { return S_OK; }
BOOL FakeThemed() { return TRUE; }
// Copies the rectangle, because the caller's RECT may not outlive the call. The clip rectangle is
// dropped, so these tests cannot see a difference in clipping. No pixel is touched either, which
// lets a test tell themed drawing from drawing by hand.
HRESULT FakeDraw(HTHEME, HDC, int part, int state, const RECT* rc, const RECT*) {
  g_drawn.push_back({part, state, *rc});
  return S_OK;
}
// Property 2411 answers the chunk size and 2412 the space size. Any other property, or a global
// left at -1, fails and leaves *value untouched. Other negative numbers are passed on as
// successful answers: with g_spaceSize at -2 the painter gets S_OK and -2, and has to cope with it
// itself.
HRESULT FakeInt(HTHEME, int, int, int prop, int* value) {
  const int v = prop == 2411 ? g_chunkSize : prop == 2412 ? g_spaceSize : -1;
  if (v == -1) return E_FAIL;
  *value = v;
  return S_OK;
}

// Replaces the entries of this one wrapper; other wrappers keep the answers they had. Call it
// before RefreshMetrics, as the tests here do, so that the theme is opened through FakeOpen. The
// casts to void* hide the signatures from the compiler, so a fake whose parameters differ from the
// real entry would still build and then fail when called.
void AnswerThemed(CKTWinThemeWrapper& wrapper) {
  wrapper.CreatePrivateTable();
  wrapper.SetTableEntry(ThemeEntry::OpenThemeData, reinterpret_cast<void*>(&FakeOpen));
  wrapper.SetTableEntry(ThemeEntry::CloseThemeData, reinterpret_cast<void*>(&FakeClose));
  wrapper.SetTableEntry(ThemeEntry::IsAppThemed, reinterpret_cast<void*>(&FakeThemed));
  wrapper.SetTableEntry(ThemeEntry::DrawThemeBackground, reinterpret_cast<void*>(&FakeDraw));
  wrapper.SetTableEntry(ThemeEntry::GetThemeInt, reinterpret_cast<void*>(&FakeInt));
}

// A scroll-bar owner without a window. It has no paint manager of its own because the tests hand
// it straight to the painter under test, and it takes its measures from the geometry that
// Geometry() fills in.
class StyledScrollBar : public CKTScrollBase {
 public:
  BOOL m_bEnabled = TRUE;
  BOOL IsScrollBarEnabled() const override { return m_bEnabled; }
  CWnd* GetParentWindow() const override { return nullptr; }
  void GetScrollBarRect(RECT* pRect) override { *pRect = m_spi.rcBar; }
  void GetScrollInfo(SCROLLINFO*) override {}
  void DoScroll(int, int) override {}
  void RedrawScrollBar() override {}
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override { return nullptr; }
  // Puts the bar in the tracked state, replacing an earlier track record. The hot part then names
  // the tracked part and bInside tells whether the pointer is still over it: a tracked down arrow
  // is drawn in state 7 inside and in its resting state 5 outside.
  void Track(BOOL bInside) {
    delete m_pTracking;
    m_pTracking = new SCROLLBARTRACKINFO;
    m_pTracking->bInside = bInside;
  }
};

// A bar 100 long and 17 thick: arrows of 17, thumb from 30, range 0-99 with
// a page of 10; vertical or horizontal.
void Geometry(SCROLLBARPOSINFO& spi, BOOL bVertical, int nThumbLength = 20) {
  // Resets every field, the hot part included, so a test must set nHotPart or change single
  // measures after this call and not before it.
  spi = {};
  spi.nMin = 0;
  spi.nMax = 99;
  spi.nPage = 10;
  spi.nBarStart = 0;
  spi.nBarEnd = 100;
  spi.nCrossStart = 0;
  spi.nCrossEnd = 17;
  // The edges face the track: the first arrow covers 0 to 17, the second 83 to 100, and 66 pixels
  // remain between them.
  spi.nFirstArrowEdge = 17;
  spi.nSecondArrowEdge = 83;
  spi.nThumbStart = 30;
  spi.nThumbLength = nThumbLength;
  // Kept in step with the length: 20 gives an end at 50, 13 an end at 43.
  spi.nThumbEnd = 30 + nThumbLength;
  spi.bVertical = bVertical;
}

// Turns a stretch along the bar into a rectangle across its full thickness. For 17 to 30 this is
// (0, 17, 17, 30) on a vertical bar and (17, 0, 30, 17) on a horizontal one.
CRect Along(BOOL bVertical, int a, int b) { return bVertical ? CRect(0, a, 17, b) : CRect(a, 0, b, 17); }

// Gives each test an Office 2003 paint manager with a scroll-bar and a progress painter, both
// already answering through the fakes. Tests that need a painter without them build their own.
class VisualStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drawn.clear();
    // The globals outlive a test, so sizes left by the progress rows would otherwise leak into the
    // next one.
    g_chunkSize = g_spaceSize = -1;
    manager.reset(CKTPaintManager::CreateTheme(ktThemeOffice2003));
    ASSERT_NE(manager, nullptr);
    manager->RefreshMetrics();
    scroll = std::make_unique<CKTScrollBarPaintManager>(manager.get());
    // The fakes go in before the refresh, which opens the theme. The assertion on HasTheme below
    // stops the test here if the fakes were not reached, as the later failures would be hard to
    // read.
    AnswerThemed(scroll->m_themeScrollBar);
    scroll->RefreshMetrics();
    ASSERT_TRUE(scroll->m_themeScrollBar.HasTheme());
    progress = std::make_unique<CKTProgressPaintManager>(manager.get());
    AnswerThemed(progress->m_themeProgress);
    progress->RefreshMetrics();
  }
  struct Release {
    // The manager is reference counted, so the smart pointer gives up its reference instead of
    // deleting the object.
    void operator()(CKTPaintManager* p) const { p->InternalRelease(); }
  };
  // Declared before the painters, which were built on its raw pointer. Members are destroyed in
  // reverse order, so the manager outlives both.
  std::unique_ptr<CKTPaintManager, Release> manager;
  std::unique_ptr<CKTScrollBarPaintManager> scroll;
  std::unique_ptr<CKTProgressPaintManager> progress;
};

// Arrow states come in groups that start at 1 for up, 5 for down, 9 for left and 13 for right,
// with 0 added at rest, 1 when hot and 2 when pressed. A pressed left arrow is thus 9 + 2 = 11.
// Tracks and thumb use 1, 2 and 3 in both directions; there the direction selects the part
// instead.
TEST_F(VisualStyles, ArrowsTracksAndTheThumbTakeTheirPartsAndStatesFromThePartCodes) {
  struct Row {
    const char* name;
    BOOL vertical;
    int hot;
    int tracking;  // 0 none, 1 inside, 2 outside
    BOOL enabled;
    int firstArrow, secondArrow, before, after, thumb;  // states
  } rows[] = {
      {"vertical at rest", TRUE, 0, 0, TRUE, 1, 5, 1, 1, 1},
      {"vertical, up hot", TRUE, ktScrollPartFirstArrow, 0, TRUE, 2, 5, 1, 1, 1},
      {"vertical, down pressed", TRUE, ktScrollPartSecondArrow, 1, TRUE, 1, 7, 1, 1, 1},
      {"vertical, down tracked outside", TRUE, ktScrollPartSecondArrow, 2, TRUE, 1, 5, 1, 1, 1},
      {"vertical, thumb hot", TRUE, ktScrollPartThumb, 0, TRUE, 1, 5, 1, 1, 2},
      {"vertical, track before pressed", TRUE, ktScrollPartTrackBefore, 1, TRUE, 1, 5, 3, 1, 1},
      {"vertical, track after hot", TRUE, ktScrollPartTrackAfter, 0, TRUE, 1, 5, 1, 2, 1},
      {"horizontal at rest", FALSE, 0, 0, TRUE, 9, 13, 1, 1, 1},
      {"horizontal, left pressed", FALSE, ktScrollPartFirstArrow, 1, TRUE, 11, 13, 1, 1, 1},
      {"horizontal, right hot", FALSE, ktScrollPartSecondArrow, 0, TRUE, 9, 14, 1, 1, 1},
      {"horizontal, thumb pressed", FALSE, ktScrollPartThumb, 1, TRUE, 9, 13, 1, 1, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    StyledScrollBar bar;
    Geometry(bar.GetGeometry(), r.vertical);
    // Set after Geometry(), which clears it.
    bar.GetGeometry().nHotPart = r.hot;
    bar.SetExplicitStyle(ktScrollStyleVisual);
    if (r.tracking) bar.Track(r.tracking == 1);
    g_drawn.clear();
    // Large enough for both directions, as the vertical bar needs 17 by 100 and the horizontal one
    // 100 by 17.
    MemoryDC mem(100, 100);
    scroll->DrawScrollBar(mem.dc(), &bar);
    const BOOL v = r.vertical;
    // In drawing order: both arrows, the track on either side of the thumb, then the thumb, and
    // the gripper on top of it. The gripper takes the thumb's state and its whole rectangle.
    const std::vector<ThemePart> expected = {
        {1, r.firstArrow, Along(v, 0, 17)},
        {1, r.secondArrow, Along(v, 83, 100)},
        {v ? 6 : 4, r.before, Along(v, 17, 30)},
        {v ? 7 : 5, r.after, Along(v, 50, 83)},
        {v ? 3 : 2, r.thumb, Along(v, 30, 50)},
        {v ? 9 : 8, r.thumb, Along(v, 30, 50)},  // the gripper: a thumb of 20
    };
    // Has to be fatal, since the loop below indexes g_drawn by the expected count.
    ASSERT_EQ(g_drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(g_drawn[i].part, expected[i].part);
      EXPECT_EQ(g_drawn[i].state, expected[i].state);
      EXPECT_EQ(g_drawn[i].rc, expected[i].rc);
    }
    // Nothing was drawn by hand beside the theme.
    EXPECT_EQ(mem.CountOther(painttest::kSentinel), 0);
  }
}

// Disabled is the fourth state of each arrow group, so up gives 1 + 3 = 4 and down 5 + 3 = 8. The
// geometry still holds a thumb from 30 to 50, and the painter must ignore it.
TEST_F(VisualStyles, ADisabledBarHasDisabledArrowsAndTracksAndNoThumb) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    StyledScrollBar bar;
    Geometry(bar.GetGeometry(), TRUE);
    bar.SetExplicitStyle(ktScrollStyleVisual);
    if (variant == 0) bar.m_bEnabled = FALSE;    // the owner says so
    else bar.GetGeometry().nMax = 9;             // the range fits the page
    g_drawn.clear();
    MemoryDC mem(17, 100);
    scroll->DrawScrollBar(mem.dc(), &bar);
    // Two arrows and two track pieces. The piece before the thumb is still requested although it
    // is empty, running from 17 to 17.
    ASSERT_EQ(g_drawn.size(), 4u);
    EXPECT_EQ(g_drawn[0].state, 4);
    EXPECT_EQ(g_drawn[1].state, 8);
    // The whole track is the track after the (absent) thumb.
    EXPECT_EQ(g_drawn[2].rc, CRect(0, 17, 17, 17));
    EXPECT_EQ(g_drawn[2].state, 4);
    EXPECT_EQ(g_drawn[3].rc, CRect(0, 17, 17, 83));
    EXPECT_EQ(g_drawn[3].state, 4);
  }
}

// The limit lies between 13 and 14: a thumb of 13 gives five draws ending with the thumb, part 3,
// and one of 14 gives six ending with the vertical gripper, part 9.
TEST_F(VisualStyles, AThumbCarriesItsGripperOnlyPastThirteenPixelsAndAnEmptyTrackEndsAfterTheArrows) {
  for (int length : {13, 14}) {
    StyledScrollBar bar;
    Geometry(bar.GetGeometry(), TRUE, length);
    bar.SetExplicitStyle(ktScrollStyleVisual);
    g_drawn.clear();
    MemoryDC mem(17, 100);
    scroll->DrawScrollBar(mem.dc(), &bar);
    ASSERT_EQ(g_drawn.size(), length == 13 ? 5u : 6u) << length;
    EXPECT_EQ(g_drawn.back().part, length == 13 ? 3 : 9) << length;
  }
  // Arrows that meet: no track, no thumb.
  StyledScrollBar bar;
  Geometry(bar.GetGeometry(), TRUE);
  // Both edges at 50 leave a track of length 0, and the painter stops once the arrows are drawn.
  bar.GetGeometry().nFirstArrowEdge = bar.GetGeometry().nSecondArrowEdge = 50;
  bar.GetGeometry().nThumbStart = 50;
  bar.GetGeometry().nThumbLength = 0;
  bar.SetExplicitStyle(ktScrollStyleVisual);
  g_drawn.clear();
  MemoryDC mem(17, 100);
  scroll->DrawScrollBar(mem.dc(), &bar);
  ASSERT_EQ(g_drawn.size(), 2u);
  EXPECT_EQ(g_drawn[0].part, 1);
  EXPECT_EQ(g_drawn[1].part, 1);
}

TEST_F(VisualStyles, OnlyTheVisualStyleAsksTheThemeAndAnUnopenedWrapperDrawsClassic) {
  // Flat and classic bars never reach the theme.
  for (int style : {static_cast<int>(ktScrollStyleFlat), 0}) {
    StyledScrollBar bar;
    Geometry(bar.GetGeometry(), TRUE);
    bar.SetExplicitStyle(style);
    g_drawn.clear();
    MemoryDC mem(17, 100);
    scroll->DrawScrollBar(mem.dc(), &bar);
    EXPECT_TRUE(g_drawn.empty()) << style;
    // The bitmap starts out in the sentinel colour, so a count equal to the whole area means that
    // every pixel of the bar was painted by hand.
    EXPECT_EQ(mem.CountOther(painttest::kSentinel, CRect(0, 0, 17, 100)), 17 * 100) << style;
  }
  // A wrapper that answers as the system does (no visual styles) draws
  // the visual style classic.
  CKTScrollBarPaintManager fresh(manager.get());
  // This painter did not go through AnswerThemed, so its refresh meets the wrapper's ordinary
  // answers.
  fresh.RefreshMetrics();
  StyledScrollBar bar;
  Geometry(bar.GetGeometry(), TRUE);
  bar.SetExplicitStyle(ktScrollStyleVisual);
  MemoryDC mem(17, 100);
  fresh.DrawScrollBar(mem.dc(), &bar);
  EXPECT_EQ(mem.CountOther(painttest::kSentinel), 17 * 100);
}

// A progress bar of a fixed rectangle and range.
class StyledProgress : public CKTProgressBase {
 public:
  CRect m_rc;
  CRect GetProgressRect() override { return m_rc; }
};

// The fill ends at 4 + MulDiv(inner width, position - lower, upper - lower), and a chunk is drawn
// for each start before that end, in steps of chunk plus space. Half of 96 ends at 52, so chunks
// start at 4, 12, 20, 28, 36 and 44. A chunk that has started keeps its full width even past the
// fill end, as the row two pixels in shows.
TEST_F(VisualStyles, AThemedProgressBarDrawsItsBarAndChunksOfTheThemesSize) {
  struct Row {
    const char* name;
    int width, pos;
    int chunkProp, spaceProp;  // -1: not given by the theme
    // Expected chunks from left to right. The right limit is one pixel short of the inner
    // rectangle: for a width of 28 the inner right is 24, and the third chunk stops at 23 instead
    // of 26.
    std::vector<CRect> chunks;
    // Rows that leave these out use 0 to 100. The last row spans INT_MIN to INT_MAX, a distance
    // that does not fit an int, so the position has to be computed in a wider type to give the
    // same 48 pixels as one half.
    int lower = 0, upper = 100;
  } rows[] = {
      // Inner rectangle (4, 3, w - 4, 13): 10 high, so chunks of 6 and
      // spaces of 2 unless the theme says otherwise.
      {"half of 96", 104, 50, -1, -1, {{4, 3, 10, 13}, {12, 3, 18, 13}, {20, 3, 26, 13}, {28, 3, 34, 13},
                                       {36, 3, 42, 13}, {44, 3, 50, 13}}},
      {"at the minimum", 104, 0, -1, -1, {}},
      {"two pixels in", 104, 2, -1, -1, {{4, 3, 10, 13}}},  // MulDiv(96, 2, 100) = 2
      {"the last chunk cut at the inner right", 28, 100, -1, -1, {{4, 3, 10, 13}, {12, 3, 18, 13}, {20, 3, 23, 13}}},
      {"sizes from the theme", 104, 25, 10, 4, {{4, 3, 14, 13}, {18, 3, 28, 13}}},
      {"a chunk of 0 becomes 1", 40, 100, 0, 1, {{4, 3, 5, 13}, {6, 3, 7, 13}, {8, 3, 9, 13}, {10, 3, 11, 13},
                                                 {12, 3, 13, 13}, {14, 3, 15, 13}, {16, 3, 17, 13},
                                                 {18, 3, 19, 13}, {20, 3, 21, 13}, {22, 3, 23, 13},
                                                 {24, 3, 25, 13}, {26, 3, 27, 13}, {28, 3, 29, 13},
                                                 {30, 3, 31, 13}, {32, 3, 33, 13}, {34, 3, 35, 13}}},
      // Damaged style data: a negative space counts as missing (it would
      // cancel the chunk and divide by zero), sizes beyond the bar shrink
      // to it.
      {"a negative space", 104, 12, 2, -2, {{4, 3, 6, 13}, {8, 3, 10, 13}, {12, 3, 14, 13}}},
      {"sizes beyond any bar", 104, 50, INT_MAX, INT_MAX, {{4, 3, 99, 13}}},
      {"the widest range, half way", 104, 0, -1, -1, {{4, 3, 10, 13}, {12, 3, 18, 13}, {20, 3, 26, 13},
                                                     {28, 3, 34, 13}, {36, 3, 42, 13}, {44, 3, 50, 13}},
       INT_MIN, INT_MAX},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g_chunkSize = r.chunkProp;
    g_spaceSize = r.spaceProp;
    StyledProgress bar;
    bar.m_rc = CRect(0, 0, r.width, 16);
    bar.SetRange(r.lower, r.upper);
    bar.SetPos(r.pos);
    g_drawn.clear();
    MemoryDC mem(r.width, 16);
    progress->DrawProgress(mem.dc(), &bar);
    // The extra entry is the bar itself, part 1, which is drawn first over the full rectangle so
    // that the chunks lie on top of it.
    ASSERT_EQ(g_drawn.size(), r.chunks.size() + 1);
    EXPECT_EQ(g_drawn[0].part, 1);
    EXPECT_EQ(g_drawn[0].state, 0);
    EXPECT_EQ(g_drawn[0].rc, bar.m_rc);
    for (size_t i = 0; i < r.chunks.size(); ++i) {
      EXPECT_EQ(g_drawn[i + 1].part, 3) << i;
      EXPECT_EQ(g_drawn[i + 1].state, 0) << i;
      EXPECT_EQ(g_drawn[i + 1].rc, r.chunks[i]) << i;
    }
  }
}

TEST_F(VisualStyles, AProgressBarOfTheClassicOwnersOrWithoutVisualStylesIsFlat) {
  StyledProgress bar;
  bar.m_rc = CRect(0, 0, 104, 16);
  bar.SetPos(50);
  for (int theme : {static_cast<int>(ktThemeDefault), static_cast<int>(ktThemeOffice)}) {
    SCOPED_TRACE(theme);
    std::unique_ptr<CKTPaintManager, Release> classic(CKTPaintManager::CreateTheme(theme));
    ASSERT_NE(classic, nullptr);
    CKTProgressPaintManager painter(classic.get());
    // The theme is on offer here, so an empty g_drawn shows that the owner's theme made the choice
    // and not a missing wrapper.
    AnswerThemed(painter.m_themeProgress);
    painter.RefreshMetrics();
    g_drawn.clear();
    MemoryDC mem(104, 16);
    painter.DrawProgress(mem.dc(), &bar);
    EXPECT_TRUE(g_drawn.empty());
    // The corner pixel belongs to the flat border, while (30, 8) lies within the filled part at
    // position 50.
    EXPECT_EQ(mem.At(0, 0), ToolkitColor(static_cast<UINT>(COLOR_BTNSHADOW)));
    EXPECT_EQ(mem.At(30, 8), ToolkitColor(static_cast<UINT>(COLOR_HIGHLIGHT)));
  }
  // A themed owner whose wrapper reports no visual styles.
  CKTProgressPaintManager plain(manager.get());
  plain.RefreshMetrics();
  MemoryDC mem(104, 16);
  g_drawn.clear();
  plain.DrawProgress(mem.dc(), &bar);
  EXPECT_TRUE(g_drawn.empty());
  EXPECT_EQ(mem.At(30, 8), ToolkitColor(static_cast<UINT>(COLOR_HIGHLIGHT)));
}

}  // namespace
