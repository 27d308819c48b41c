// Selecting the grid's rows with the mouse: clicks with Shift and Ctrl,
// right clicks, and the inverted rubber band that follows the cursor on the
// band timer and selects when the button is up. Input is injected and the
// timer runs on the fake clock.

#include "controls/tests/control_list_view_fixture.h"

namespace grid_test {
namespace {

using platform::display::kModControl;
using platform::display::kModShift;

constexpr int kBeside = -1;  // a click right of the rows, inside the body

struct Step {
  bool right;
  int row;  // kBeside: right of the rows, at the height of the top row + 3
  unsigned modifiers;
  std::vector<int> selected;
  int anchor;
};

class GridMouseTest : public GridTest {
 protected:
  CPoint PointFor(int row) const {
    if (row == kBeside) return CPoint(kRowsRight + 5, RowPoint(grid_->GetTopRow() + 3).y);
    return RowPoint(row);
  }
  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i + 1 << (s.right ? ": right click on " : ": click on ") << s.row
                                      << (s.modifiers & kModShift ? " with Shift" : "")
                                      << (s.modifiers & kModControl ? " with Ctrl" : ""));
      if (s.right)
        RightClick(PointFor(s.row));
      else
        Click(PointFor(s.row), s.modifiers);
      EXPECT_EQ(Selected(), s.selected);
      EXPECT_EQ(grid_->GetAnchorRow(), s.anchor);
    }
  }
  COLORREF PixelAt(int x, int y) const {
    HDC dc = GetDC(grid_->m_hWnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(grid_->m_hWnd, dc);
    return c;
  }
};

// Rows 1 to 8 on screen (the top row is 1), so that rows 2, 5 and 8 can all
// be clicked.
TEST_F(GridMouseTest, ClicksSelectWithShiftAndCtrl) {
  AddTextRows(12);
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  ASSERT_EQ(grid_->GetTopRow(), 1);
  Run({
      {false, 2, 0, {2}, 2},
      {false, 5, 0, {5}, 5},
      {false, 8, kModShift, {5, 6, 7, 8}, 5},       // from the anchor
      {false, 6, kModControl, {5, 7, 8}, 5},        // toggles only row 6
      {false, 3, kModShift, {3, 4, 5}, 5},          // upwards from the anchor
      {false, 7, kModControl, {3, 4, 5, 7}, 5},
      {false, kBeside, kModShift, {3, 4, 5, 7}, 5}, // beside the rows with a key: nothing
      {false, kBeside, 0, {}, -1},                  // plainly: cleared with the anchor
      {false, 4, kModShift, {4}, -1},               // Shift without an anchor toggles
      {false, 6, kModShift, {4, 6}, -1},
      {false, 4, kModShift, {6}, -1},
      {false, 2, kModControl | kModShift, {2, 6}, -1},
  });
}

TEST_F(GridMouseTest, RightClicksKeepASelectedRowForTheMenu) {
  AddTextRows(8);
  Run({
      {false, 2, 0, {2}, 2},
      {false, 4, kModShift, {2, 3, 4}, 2},
      {true, 3, 0, {2, 3, 4}, 2},   // on a selected row: nothing changes
      {true, 6, 0, {6}, -1},        // another row alone, no anchor
      {false, kBeside, 0, {6}, -1}, // a plain click beside keeps what a right click made
      {false, 1, kModShift, {1, 6}, -1},
      {true, kBeside, 0, {}, -1},   // beside the rows: cleared
  });
}

TEST_F(GridMouseTest, AClickBelowTheLastRowClearsOnlyWhatAnAnchorMade) {
  AddTextRows(3);
  const CPoint below(50, 19 + 5 * kRowHeight);
  Click(RowPoint(1));
  ASSERT_EQ(Selected(), std::vector<int>{1});
  Click(below);
  EXPECT_TRUE(Selected().empty());
  RightClick(RowPoint(2));
  ASSERT_EQ(Selected(), std::vector<int>{2});
  Click(below);
  EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(GridMouseTest, AClickSelectsAtTheFirstTickAfterTheRelease) {
  AddTextRows(8);
  const CPoint at = RowPoint(3);
  MoveTo(at);
  Button(at, true);
  EXPECT_TRUE(Selected().empty()) << "not at the press";
  Tick();
  Tick();
  EXPECT_TRUE(Selected().empty()) << "nor while the button is held";
  Button(at, false);
  EXPECT_TRUE(Selected().empty()) << "nor at the release";
  platform::FakeClock::Advance(control_list_view::kBandTimerPeriod - 1);
  Pump();
  EXPECT_TRUE(Selected().empty());
  platform::FakeClock::Advance(1);
  Pump();
  EXPECT_EQ(Selected(), std::vector<int>{3});
  EXPECT_EQ(grid_->GetAnchorRow(), 3);
  // The timer has stopped: later ticks change nothing.
  grid_->SetRowSelected(3, false);
  Tick();
  Tick();
  EXPECT_TRUE(Selected().empty());
}

TEST_F(GridMouseTest, DraggingSelectsTheRowsTheBandCrosses) {
  struct Case {
    const char* what;
    int rows;
    CPoint from, to;  // in client coordinates; far points leave the grid, not the parent
    std::vector<int> selected;
    int anchor;
  } const cases[] = {
      {"down", 12, {50, 60}, {60, 120}, {1, 2, 3, 4}, 1},
      {"up", 12, {60, 120}, {50, 60}, {1, 2, 3, 4}, 1},
      {"from beside the rows: the smaller x", 12, {290, 60}, {100, 120}, {1, 2, 3, 4}, 1},
      {"past the grid's bottom", 12, {50, 160}, {50, 250}, {6, 7}, 6},
      {"past the last row, inside the body", 5, {50, 60}, {50, 170}, {1, 2, 3, 4}, 1},
      {"up from below the last row", 5, {50, 170}, {50, 60}, {1, 2, 3, 4}, 1},
      {"within one row: a click", 12, {50, 45}, {250, 60}, {1}, 1},
      {"both ends below the rows", 5, {50, 150}, {60, 190}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid_->DeleteAllRows();
    AddTextRows(c.rows);
    Drag(c.from, c.to);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(grid_->GetAnchorRow(), c.anchor);
  }
}

TEST_F(GridMouseTest, ShiftAndCtrlPlayNoPartInABandAcrossRows) {
  AddTextRows(8);
  Click(RowPoint(6));
  Click(RowPoint(0), kModControl);
  HoldKeys(kModShift | kModControl);
  Drag(RowPoint(2), RowPoint(4));
  ReleaseKeys();
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(grid_->GetAnchorRow(), 2);
}

// A first column 4 pixels wide ends the rows at x = 3: a click at x = 2 is
// taken at x = 5, beside the rows.
TEST_F(GridMouseTest, TheBandIsTakenAtLeastFivePixelsIn) {
  grid_.reset();
  grid_ = std::make_unique<ControlListView>();
  ASSERT_TRUE(grid_->Create(CRect(kGridX, kGridY, kGridX + 200, kGridY + 200), &parentWnd_, kGridId, kRowHeight, true));
  grid_->InsertColumn(0, "窄", 4);
  AddTextRows(5);
  ASSERT_EQ(grid_->HitTestRow(CPoint(2, RowPoint(1).y)), 1);
  Click(CPoint(2, RowPoint(1).y));
  EXPECT_TRUE(Selected().empty());
  Drag(CPoint(2, RowPoint(1).y), CPoint(2, RowPoint(3).y));
  EXPECT_TRUE(Selected().empty());
}

TEST_F(GridMouseTest, WithTheBandSwitchedOffPressesDoNothing) {
  MakeGrid(false);
  AddTextRows(8);
  const CPoint press = RowPoint(2);
  const COLORREF before = PixelAt(press.x - 1, press.y);
  MoveTo(press);
  Button(press, true);
  EXPECT_EQ(PixelAt(press.x - 1, press.y), before) << "no band drawn";
  Button(RowPoint(2), false);
  Tick();
  Settle();
  RightClick(RowPoint(3));
  Drag(RowPoint(1), RowPoint(5));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(grid_->GetAnchorRow(), -1);
}

// Row 0 (y 19 to 40) is tinted, row 1 white; right of the rows the grid is
// white up to its frame.
TEST_F(GridMouseTest, TheBandFollowsTheCursorInvertedAndInsideTheBody) {
  AddTextRows(3);
  const COLORREF tint = RGB(0xF0, 0xF0, 0xFA), white = RGB(255, 255, 255);
  const COLORREF tintInverted = RGB(0x0F, 0x0F, 0x05), black = RGB(0, 0, 0);
  ASSERT_EQ(PixelAt(80, 30), tint);
  MoveTo(CPoint(50, 30));
  Button(CPoint(50, 30), true);
  MoveTo(CPoint(120, 100));
  Tick();
  // The band (50, 30) - (120, 100): edges at y 30 and 99, x 50 and 119.
  EXPECT_EQ(PixelAt(80, 30), tintInverted) << "top edge in row 0";
  EXPECT_EQ(PixelAt(119, 70), tintInverted) << "right edge in row 2";
  EXPECT_EQ(PixelAt(119, 50), black) << "right edge in row 1";
  EXPECT_EQ(PixelAt(80, 99), black) << "bottom edge below the rows";
  EXPECT_EQ(PixelAt(80, 31), tint) << "inside";

  MoveTo(CPoint(200, 150));
  Tick();
  EXPECT_EQ(PixelAt(119, 70), tint) << "the old edge is gone";
  EXPECT_EQ(PixelAt(80, 99), white);
  EXPECT_EQ(PixelAt(199, 70), tintInverted);
  EXPECT_EQ(PixelAt(80, 30), tintInverted) << "the top edge stays";

  // Outside the grid, below and right of it on the parent: the corner stops
  // at the body's right and its last row, (299, 198); the edges are drawn 1
  // pixel inside.
  const CPoint far = ScreenOf(CPoint(350, 250));
  ASSERT_EQ(WindowFromPoint(far), parent_);
  platform::display::MoveMouseTo(far.x, far.y);
  Tick();
  EXPECT_EQ(PixelAt(298, 150), black);
  EXPECT_EQ(PixelAt(150, 197), black);
  EXPECT_EQ(PixelAt(150, 198), white);

  // Released: the rows become the selection and the repaint takes the band.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, far.x, far.y);
  Pump();
  Tick();
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(PixelAt(298, 150), white);
}

TEST(GridBandOutline, DrawingTheSameBandTwiceRestoresEveryPixel) {
  constexpr int kW = 40, kH = 30;
  CClientDC screen(static_cast<CWnd*>(nullptr));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, kW, kH));
  CBitmap* old = dc.SelectObject(&bitmap);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) dc.SetPixel(x, y, RGB(x * 6, y * 8, (x + y) * 3));
  auto snapshot = [&] {
    std::vector<COLORREF> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back(dc.GetPixel(x, y));
    return px;
  };
  const std::vector<COLORREF> original = snapshot();

  struct Case {
    RECT band;
    int changed;  // pixels inverted by one drawing
  } const cases[] = {
      // Edges at x 5 and 29, y 4 and 19: the top-left corner is skipped and
      // the bottom-right one inverted twice.
      {{5, 4, 30, 20}, 24 + 14 + 23 + 15},
      {{30, 20, 5, 4}, 26 + 17 + 26 + 17 - 2},  // dragged up and left
      {{7, 7, 7, 7}, 2},                        // just pressed
      {{3, 10, 4, 25}, 0},                      // one column: its edges cancel out
      {{-5, 10, 20, 50}, 20 + 19},              // partly outside the bitmap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.band.left << "," << c.band.top << "," << c.band.right << "," << c.band.bottom);
    control_list_view::InvertBandOutline(&dc, c.band);
    const std::vector<COLORREF> once = snapshot();
    int changed = 0;
    for (size_t i = 0; i < once.size(); ++i) {
      if (once[i] == original[i]) continue;
      ++changed;
      EXPECT_EQ(once[i], original[i] ^ 0xFFFFFF);
    }
    EXPECT_EQ(changed, c.changed);
    control_list_view::InvertBandOutline(&dc, c.band);
    EXPECT_EQ(snapshot(), original);
  }
  // Which corners the first band inverts.
  control_list_view::InvertBandOutline(&dc, cases[0].band);
  EXPECT_EQ(dc.GetPixel(5, 4), original[4 * kW + 5]) << "top-left";
  EXPECT_EQ(dc.GetPixel(29, 19), original[19 * kW + 29]) << "bottom-right";
  EXPECT_EQ(dc.GetPixel(29, 4), original[4 * kW + 29] ^ 0xFFFFFF) << "top-right";
  EXPECT_EQ(dc.GetPixel(5, 19), original[19 * kW + 5] ^ 0xFFFFFF) << "bottom-left";
  EXPECT_EQ(dc.GetPixel(17, 12), original[12 * kW + 17]) << "inside";
  dc.SelectObject(old);
}

}  // namespace
}  // namespace grid_test
