// A test window with a product grid (a text, a drop-down list and a button
// per row), scrolled by one row with three rows selected, composed on the
// headless screen. The screenshot is written, read back and its pixels
// checked; with TAMS_SCREENSHOT_DIR set it is also kept for a person.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "controls/tests/control_list_view_fixture.h"
#include "platform/gdi/surface.h"

namespace grid_test {
namespace {

constexpr const char16_t* kProducts[] = {u"放大照片", u"水晶相册", u"婚纱照框", u"台历", u"相册封面",
                                         u"光盘",     u"挂历",     u"钥匙扣",   u"杯子", u"拼图"};

class GridScreenTest : public GridTest {
 protected:
  void TearDown() override {
    if (!file_.empty()) std::remove(file_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
    GridTest::TearDown();
  }

  // Composes the screen, writes it as a PNG and reads the file back.
  void TakeScreenshot() {
    char dir[] = "/tmp/tams-grid-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    file_ = dir_ + "/grid.png";
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    ASSERT_TRUE(platform::SaveSurfacePng(*platform::ScreenSurface(), file_.c_str()));
    EXPECT_TRUE(platform::SaveScreenForInspection("control_list_view.png"));
    HBITMAP bitmap = platform::LoadPngBitmap(file_.c_str());
    ASSERT_NE(bitmap, nullptr);
    shot_ = platform::SurfaceOfBitmap(bitmap);
    bitmap_.Attach(bitmap);
    ASSERT_TRUE(shot_);
    origin_ = ScreenOf(CPoint(0, 0));
  }
  // A pixel of the screenshot, in the grid's client coordinates.
  COLORREF At(int x, int y) const {
    return shot_->ToColor(shot_->Get(origin_.x + x, origin_.y + y)) & 0xFFFFFF;
  }
  int Count(const CRect& rc, bool (*test)(COLORREF)) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += test(At(x, y));
    return n;
  }
  int CountColour(const CRect& rc, COLORREF colour) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) == colour;
    return n;
  }
  CRect ControlRect(int row, int column) const {
    CRect rc;
    grid_->GetCellControl(row, column)->GetWindowRect(&rc);
    grid_->ScreenToClient(&rc);
    return rc;
  }

  std::string dir_, file_;
  CBitmap bitmap_;
  std::shared_ptr<platform::Surface> shot_;
  CPoint origin_;
};

TEST_F(GridScreenTest, ShowsRowsSelectionAndCellControls) {
  for (int r = 0; r < 10; ++r) {
    grid_->InsertRow(r, kProducts[r]);
    CComboBox* state = AddCombo(r, 1, 200);
    state->SetCurSel(r % 3);
    AddButton(r, 2);
  }
  grid_->UpdateLayout();
  grid_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  for (int r : {4, 5, 9}) grid_->SetRowSelected(r, true);
  Pump();
  TakeScreenshot();

  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF blue = RGB(0, 0, 255), tint = RGB(0xF0, 0xF0, 0xFA);
  // The frame and the white ground right of the rows.
  for (const CPoint p : {CPoint(0, 100), CPoint(kClientWidth - 1, 100), CPoint(150, kClientHeight - 1), CPoint(0, 5)})
    EXPECT_EQ(At(p.x, p.y), black) << p.x << "," << p.y;
  EXPECT_EQ(At(kRowsRight + 5, 100), white);

  // Row fills at the right end of column 0 (x 90), clear of the texts. The
  // top row is 1: stripes go by row index, not by the place on screen.
  struct Fill {
    int row;
    COLORREF colour;
  } const fills[] = {{1, white}, {2, tint}, {3, white}, {4, blue}, {5, blue}, {6, tint}, {7, white}, {8, tint}};
  for (const Fill& f : fills) {
    const int y = 19 + (f.row - 1) * kRowHeight + kRowHeight / 2;
    EXPECT_EQ(At(90, y), f.colour) << "row " << f.row;
    EXPECT_EQ(At(2, y + kRowHeight / 2 - 1), f.colour) << "row " << f.row << " at its left";
  }
  // Row 9, selected, has only 4 pixels on screen: left white.
  EXPECT_EQ(CountColour(CRect(1, 195, kRowsRight, 199), white), (kRowsRight - 1) * 4);

  // Dark text on row 3, white text on the blue of row 4.
  EXPECT_GT(Count(CRect(1, 63, 99, 85), IsInk), 30);
  EXPECT_GT(Count(CRect(1, 85, 99, 107), [](COLORREF c) { return GetRValue(c) > 128; }), 30);

  // The cell controls are painted above the rows: none of a row's fill shows
  // inside them, and each shows its face.
  const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
  for (int row = 1; row <= 8; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    const COLORREF fill = row == 4 || row == 5 ? blue : row % 2 == 0 ? tint : white;
    for (int column : {1, 2}) {
      const CRect rc = ControlRect(row, column);
      ASSERT_TRUE(grid_->GetCellControl(row, column)->IsWindowVisible());
      if (fill != white) {
        EXPECT_EQ(CountColour(rc, fill), 0) << "column " << column;
      }
      EXPECT_GT(CountColour(rc, face), rc.Width() * rc.Height() / 10) << "column " << column;
    }
  }
  // The header stands above the grid's paint.
  EXPECT_GT(CountColour(CRect(1, 1, kClientWidth - 1, 19), face), (kClientWidth - 2) * 18 / 2);
}

}  // namespace
}  // namespace grid_test
