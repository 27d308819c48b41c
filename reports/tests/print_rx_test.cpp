// The printer output class on file printers: points converted with the
// printer's resolution, lines and text drawn into a preview surface, fonts
// and font sets, margins, and the failures of choosing a printer and
// starting a page.
#include "reports/print_rx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/gdi/surface.h"
#include "platform/print/tests/print_test_support.h"
#include "platform/user/display_port.h"
#include "reports/tests/print_order_test_support.h"

namespace {

// Presses a key in the print dialog once its modal loop runs.
void Answer(UINT vk) {
  printordertest::WhenModal([vk] { printordertest::PressKey(vk); });
}

// A 600-dpi printer whose printable area is 4800 x 6750 pixels (576 x 810 points).
const char kFine[] = "fine";

class PrintRX : public printtest::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    Declare(kFine, 600, 0, "");
    DeclarePaper(kFine, "203.2", "285.75");
  }
  // A white preview surface of w x h pixels.
  void MakePreview(int w, int h) {
    CClientDC screen(nullptr);
    ASSERT_TRUE(preview_.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap_.CreateCompatibleBitmap(&screen, w, h));
    preview_.SelectObject(&bitmap_);
    preview_.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    width_ = w;
    height_ = h;
  }
  bool Dark(int x, int y) { return preview_.GetPixel(x, y) != RGB(255, 255, 255); }
  // The dark pixels' horizontal and vertical extent over the surface.
  RECT DarkBounds() {
    RECT r{width_, height_, -1, -1};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits(static_cast<size_t>(width_) * height_);
    ::GetDIBits(preview_.GetSafeHdc(), static_cast<HBITMAP>(bitmap_.GetSafeHandle()), 0, height_, bits.data(), &bi,
                DIB_RGB_COLORS);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if ((bits[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF) != 0xFFFFFF) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  void Whiten() { preview_.FillSolidRect(0, 0, width_, height_, RGB(255, 255, 255)); }

  CDC preview_;
  CBitmap bitmap_;
  int width_ = 0, height_ = 0;
};

TEST_F(PrintRX, PointsBecomeThePrintersPixelsOnThePreview) {
  CPrintRX out;
  ASSERT_EQ(out.SelectPrinter(kFine, 2), 0);
  EXPECT_EQ(out.GetCopies(), 2);
  EXPECT_EQ(out.GetFontSetCount(), 1);  // the default set
  out.StartDocument();
  EXPECT_EQ(out.GetPageWidth(true), 4800);
  EXPECT_EQ(out.GetPageWidth(false), 576);
  EXPECT_EQ(out.GetPageHeight(true), 6750);
  EXPECT_EQ(out.GetPageHeight(false), 810);
  MakePreview(1000, 400);
  out.SetPreviewSurface(&preview_);

  // 12 points at 600 dpi: a 100-pixel font.
  out.SetFont(12, "宋体", true);
  LOGFONTA lf{};
  ::GetObjectA(::GetCurrentObject(preview_.GetSafeHdc(), OBJ_FONT), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, 100);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

  // (10, 20) - (100, 20) with no margins: pixels (83, 167) to (833, 167).
  out.DrawLine(10, 20, 100, 20, true);
  EXPECT_EQ(DarkBounds().left, 83);
  EXPECT_EQ(DarkBounds().top, 167);
  EXPECT_EQ(DarkBounds().bottom, 168);
  EXPECT_TRUE(Dark(832, 167));
  EXPECT_FALSE(Dark(834, 167));
  // Nothing reached the printer's page.
  EXPECT_TRUE(out.GetPrinterDC()->GetSafeHdc() != nullptr);
  out.EndDocument();
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/out"));
}

// Text in a rectangle (points): flag 1 centres across but never left of the
// rectangle, 4 aligns right, 2 centres down. "宋体" cells: a half-width
// character is half the em wide, the cell one em (100 pixels) high.
TEST_F(PrintRX, TextIsPlacedInItsRectangleAsTheFlagsSay) {
  CPrintRX out;
  ASSERT_EQ(out.SelectPrinter(kFine, 1), 0);
  out.StartDocument();
  MakePreview(2600, 800);
  out.SetPreviewSurface(&preview_);
  out.SetFont(12, "宋体", true);
  SIZE abcd{};
  ::GetTextExtentPoint32A(preview_.GetSafeHdc(), "ABCD", 4, &abcd);
  ASSERT_EQ(abcd.cx, 200);
  ASSERT_EQ(abcd.cy, 100);
  struct Case {
    RECT rect;  // points
    int flags;
    int left, top;  // where the text's cell starts, in pixels
  } cases[] = {
      {{10, 30, 20, 45}, 1, 83, 250},                          // wider than the rectangle: its left edge
      {{0, 30, 72, 45}, 1, 300 - 100, 250},                    // centred in 600 pixels
      {{10, 30, 300, 45}, 4, 2500 - 200, 250},                 // right-aligned
      {{10, 30, 20, 45}, 4, 83, 250},                          // too wide to right-align: the left edge
      {{10, 30, 300, 90}, 2, 83, 250 + 250 - 50},              // centred down in 500 pixels
      {{10, 30, 300, 90}, 1 | 2 | 8, 83 + 1208 - 100, 450},    // both, other bits ignored
      {{10, 30, 300, 90}, 0, 83, 250},
  };
  // The glyphs' ink stands at the same offset from where the text starts in
  // every case (the first case measures it).
  int inkOffset = 0;
  for (const Case& c : cases) {
    Whiten();
    EXPECT_EQ(out.DrawTextInRect("ABCD", c.rect, 5, 6, c.flags, true), 1);
    RECT ink = DarkBounds();
    if (&c == &cases[0]) inkOffset = ink.left - c.left;
    EXPECT_LE(std::abs(inkOffset), 8);
    EXPECT_EQ(ink.left - c.left, inkOffset) << c.flags << " " << c.rect.left;
    EXPECT_LE(ink.right, c.left + 200 + 8) << c.flags << " " << c.rect.left;
    EXPECT_GE(ink.top, c.top) << c.flags;
    EXPECT_LE(ink.bottom, c.top + 100) << c.flags;
  }
  // The text's size in points, measured on the printer.
  out.SetFont(12, "宋体", false);
  SIZE points{};
  out.GetTextExtentPoints("ABCD", &points);
  EXPECT_EQ(points.cx, 24);
  EXPECT_EQ(points.cy, 12);
  out.EndDocument();
}

TEST_F(PrintRX, FontSetsMarginsAndThePosition) {
  CPrintRX out;
  ASSERT_EQ(out.SelectPrinter(kFine, 1), 0);
  // The default set: 13-point fixed-pitch Arial, then bold, 25-point, 25-point bold.
  LOGFONTA lf{};
  out.GetFontOfSet(0, CPrintRX::kFontBody)->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -108);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  out.GetFontOfSet(0, CPrintRX::kFontLargeBold)->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -208);
  EXPECT_EQ(lf.lfWeight, 900);
  // The caller's description is left as the last font of the set.
  LOGFONTA mine{};
  mine.lfHeight = -50;
  mine.lfWeight = 400;
  ASSERT_EQ(out.AddFontSet(&mine), 0);
  EXPECT_EQ(mine.lfWeight, 900);
  EXPECT_EQ(mine.lfHeight, -208);
  ASSERT_EQ(out.AddFont(40, "宋体"), 0);
  out.GetFontOfSet(2, CPrintRX::kFontBody)->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWidth, 40);
  EXPECT_EQ(lf.lfWeight, 10);
  EXPECT_EQ(out.GetFontOfSet(2, CPrintRX::kFontBodyBold)->GetSafeHandle(), nullptr);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(out.AddFontSet(&mine), 0) << i;
  EXPECT_EQ(out.AddFontSet(&mine), -1);  // the eleventh
  EXPECT_EQ(out.AddFont(10, "宋体"), -1);

  // Margins: only values above 0 replace one; the position moves to the top left margin.
  out.SetMargins(36, 10, 72, 20);
  EXPECT_EQ(out.GetCurrentPosition().x, 600);
  EXPECT_EQ(out.GetCurrentPosition().y, 300);
  out.MoveTo(72, 72);
  EXPECT_EQ(out.GetCurrentPosition().x, 1200);
  out.SetMargins(0, 0, 0, 0);
  EXPECT_EQ(out.GetCurrentPosition().x, 600);
  EXPECT_EQ(out.GetCurrentPosition().y, 300);
  out.SetMargins(-5, 0, 0, 0);
  EXPECT_EQ(out.GetCurrentPosition().y, 300);
  // The margins move what is drawn.
  out.StartDocument();
  MakePreview(1200, 600);
  out.SetPreviewSurface(&preview_);
  out.DrawLine(0, 0, 10, 0, true);
  EXPECT_EQ(DarkBounds().left, 600);
  EXPECT_EQ(DarkBounds().top, 300);
  out.EndDocument();
}

TEST_F(PrintRX, PrintingAPageThroughTheClass) {
  CPrintRX out;
  ASSERT_EQ(out.SelectPrinter(kFine, 1), 0);
  out.StartDocument();
  ASSERT_EQ(out.StartPage(), 0);
  out.SetFont(12, "宋体", false);
  out.DrawLine(10, 20, 100, 20, false);
  out.MoveTo(10, 40);
  EXPECT_EQ(out.TextOutAtCurrent("ABCD", false), 1);
  out.NewPage();
  EXPECT_GT(out.EndPage(), 0);
  out.EndDocument();
  auto pages = platform::print::LastJobPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]->ToColor(pages[0]->Get(400, 167)), RGB(0, 0, 0));
  EXPECT_EQ(pages[1]->ToColor(pages[1]->Get(400, 167)), RGB(255, 255, 255));
  EXPECT_TRUE(std::filesystem::exists(platform::print::LastJobFile()));
}

TEST_F(PrintRX, FailuresOfThePrinterAndThePage) {
  {
    CPrintRX out;
    EXPECT_EQ(out.SelectPrinter("nobody", 1), -1);
    EXPECT_EQ(out.GetError(), CPrintRX::kErrorCreateDC);
  }
  {
    // The print dialog cancelled: -1 and no error.
    CPrintRX out;
    Answer(VK_ESCAPE);
    EXPECT_EQ(out.SelectPrinter(nullptr, 1), -1);
    EXPECT_EQ(out.GetError(), 0);
    // Asked again, the dialog takes the default printer.
    Answer(VK_RETURN);
    EXPECT_EQ(out.SelectPrinter(nullptr, 1), 0);
    out.StartDocument();
    EXPECT_EQ(out.GetPageWidth(true), 2480);  // the file printer, A4 at 300 dpi
    out.EndDocument();
  }
  {
    // A printer whose folder cannot be made refuses the document, then the page.
    std::ofstream(root_ + "/blocker") << "x";
    Declare("blocked", 300, 0, root_ + "/blocker/sub");
    CPrintRX out;
    ASSERT_EQ(out.SelectPrinter("blocked", 1), 0);
    out.StartDocument();
    EXPECT_EQ(out.StartPage(), -1);
    EXPECT_EQ(out.GetError(), CPrintRX::kErrorStartPage);
    out.EndDocument();
  }
}

}  // namespace
