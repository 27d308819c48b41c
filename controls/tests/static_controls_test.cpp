// The gradient label and the picture control as they paint in their window,
// and images loaded from resources.
#include <gtest/gtest.h>

#include "controls/bitmap_resource.h"
#include "controls/jb_static.h"
#include "controls/my_pic.h"
#include "controls/tests/data/controls_test.h"

namespace {

class StaticControls : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "page", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr,
                                nullptr, nullptr);
    parentWnd_.Attach(parent_);
  }
  void TearDown() override {
    parentWnd_.Detach();
    ::DestroyWindow(parent_);
  }
  // What the control's own WM_PAINT left in its window.
  static COLORREF Painted(CWnd& w, int x, int y) {
    HDC dc = ::GetDC(w.m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w.m_hWnd, dc);
    return c;
  }
  HWND parent_ = nullptr;
  CWnd parentWnd_;
};

TEST_F(StaticControls, LabelPaintsItsGradientAndClipsLongTextAtTheRightEdge) {
  JB_CStatic label;
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parentWnd_, 1));
  label.SetText("合计：这一行文字比标签宽得多，必须在右边被截断而不换行");
  label.UpdateWindow();
  // Left end the left colour, right end close to the button face.
  const COLORREF left = Painted(label, 4, 2), right = Painted(label, 99, 2);
  EXPECT_NEAR(GetRValue(left), 0xF7, 8);
  EXPECT_NEAR(GetGValue(left), 0xC0, 8);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_NEAR(GetRValue(right), GetRValue(face), 8);
  EXPECT_NEAR(GetGValue(right), GetGValue(face), 8);
  // One line: nothing below the text's line, text reaching the right edge.
  bool inkNearRight = false, inkBelow = false;
  for (int x = 80; x < 100; ++x)
    for (int y = 0; y < 20; ++y)
      if (Painted(label, x, y) == RGB(0, 0, 0)) inkNearRight = true;
  for (int x = 5; x < 100; ++x)
    if (Painted(label, x, 19) == RGB(0, 0, 0)) inkBelow = true;
  EXPECT_TRUE(inkNearRight);
  EXPECT_FALSE(inkBelow);
  label.DestroyWindow();
}

// A label exactly as high as its font's line (the statistics pages' captions
// in their dialog font) shows every row of ink that a tall label shows: the
// top stroke of 工 is not cut off.
TEST_F(StaticControls, ALabelAsHighAsItsLineKeepsTheGlyphsTopRow) {
  HFONT font = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, font);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  ASSERT_LT(tm.tmHeight, 12) << "the line must start above the middle less 6 for this to show anything";
  auto inkRows = [&](int height) {
    JB_CStatic label;
    EXPECT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 40, 60, 40 + height), &parentWnd_, 2));
    label.SetFont(CFont::FromHandle(font), FALSE);
    label.SetColors(0xFFFFFFFF, 0xFFFFFFFF, RGB(0, 0, 0));
    label.SetText("工");
    label.UpdateWindow();
    int rows = 0;
    for (int y = 0; y < height; ++y) {
      bool ink = false;
      for (int x = 0; x < 50 && !ink; ++x) ink = GetRValue(Painted(label, x, y)) < 128;
      rows += ink ? 1 : 0;
    }
    label.DestroyWindow();
    return rows;
  };
  const int tall = inkRows(40);
  EXPECT_GT(tall, 1);
  EXPECT_EQ(inkRows(tm.tmHeight), tall);
  ::DeleteObject(font);
}

TEST_F(StaticControls, PictureShowsItsCanvasAndNothingElse) {
  MyPic pic;
  ASSERT_TRUE(pic.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 70), &parentWnd_, 2));
  // Something the control itself never paints.
  {
    HDC dc = ::GetDC(pic.m_hWnd);
    RECT all{0, 0, 100, 60};
    HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
    ::FillRect(dc, &all, green);
    ::DeleteObject(green);
    ::ReleaseDC(pic.m_hWnd, dc);
  }
  // Without a canvas, painting leaves it as it was.
  pic.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Painted(pic, 50, 30), RGB(0, 255, 0));

  // A canvas smaller than the control covers only its own size.
  pic.CreateCanvas(40, 20);
  ASSERT_NE(pic.m_pCanvasDC, nullptr);
  EXPECT_EQ(pic.m_nCanvasWidth, 40);
  EXPECT_EQ(pic.m_nCanvasHeight, 20);
  pic.m_pCanvasDC->FillSolidRect(0, 0, 40, 20, RGB(200, 0, 0));
  pic.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Painted(pic, 5, 5), RGB(200, 0, 0));
  EXPECT_EQ(Painted(pic, 39, 19), RGB(200, 0, 0));
  EXPECT_EQ(Painted(pic, 60, 40), RGB(0, 255, 0));

  // A new size replaces the canvas; releasing it clears everything.
  pic.CreateCanvas(100, 60);
  EXPECT_EQ(pic.m_nCanvasWidth, 100);
  pic.ReleaseCanvas();
  EXPECT_EQ(pic.m_pCanvasDC, nullptr);
  EXPECT_EQ(pic.m_nCanvasWidth, 0);
  pic.CreateCanvas(10, 10);  // the destructor releases this one
  pic.DestroyWindow();
}

TEST(LoadBitmapFromResource, DecodesAnImageResource) {
  Gdiplus::Bitmap* bitmap = nullptr;
  ASSERT_TRUE(LoadBitmapFromResource(IDR_TEST_TINY_PNG, "PNG", bitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(bitmap->GetWidth(), 3u);
  EXPECT_EQ(bitmap->GetHeight(), 2u);
  Gdiplus::Color c;
  ASSERT_EQ(bitmap->GetPixel(1, 0, &c), Gdiplus::Ok);
  EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
  ASSERT_EQ(bitmap->GetPixel(2, 1, &c), Gdiplus::Ok);
  EXPECT_EQ(c.GetAlpha(), 0);
  delete bitmap;
  // The high 16 bits of the id are ignored.
  bitmap = nullptr;
  ASSERT_TRUE(LoadBitmapFromResource(0x10000 | IDR_TEST_TINY_PNG, "PNG", bitmap));
  EXPECT_EQ(bitmap->GetWidth(), 3u);
  delete bitmap;
}

TEST(LoadBitmapFromResource, MissingResourceLeavesThePointerAlone) {
  Gdiplus::Bitmap* const sentinel = reinterpret_cast<Gdiplus::Bitmap*>(0x1234);
  Gdiplus::Bitmap* bitmap = sentinel;
  EXPECT_FALSE(LoadBitmapFromResource(IDR_TEST_TINY_PNG, "JPG", bitmap));  // other type
  EXPECT_FALSE(LoadBitmapFromResource(4321, "PNG", bitmap));               // no such id
  EXPECT_EQ(bitmap, sentinel);
}

TEST(LoadBitmapFromResource, DataThatIsNoImageGivesABitmapThatSaysSo) {
  Gdiplus::Bitmap* bitmap = nullptr;
  ASSERT_TRUE(LoadBitmapFromResource(IDR_TEST_NOT_IMAGE, "PNG", bitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
  delete bitmap;
}

}  // namespace
