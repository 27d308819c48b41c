// The flat button: owner-drawn once subclassed, its face colours by hover and
// alert, which border it shows for the focus and the mouse, and the pressed
// caption's shift. Drawn into a memory bitmap through DrawItem, with the
// hover state set through the messages mouse tracking sends.
#include "controls/xp_button.h"


#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kW = 100, kH = 40;

class XPButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200, nullptr,
                                nullptr, nullptr, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(button_.Create("确定", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kW, 10 + kH), &parentWnd_, 1));
    HDC screen = ::GetDC(nullptr);
    mem_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, kW, kH);
    old_ = ::SelectObject(mem_, bitmap_);
    ::ReleaseDC(nullptr, screen);
  }
  void TearDown() override {
    ::SelectObject(mem_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(mem_);
    button_.DestroyWindow();
    parentWnd_.Detach();
    ::DestroyWindow(parent_);
  }
  // Draws the button as its parent would be asked to, over a blue background.
  void Draw(UINT state) {
    RECT all{0, 0, kW, kH};
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(mem_, &all, blue);
    ::DeleteObject(blue);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 1;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = button_.m_hWnd;
    dis.hDC = mem_;
    dis.rcItem = all;
    button_.DrawItem(&dis);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(mem_, x, y); }
  void Hover(bool on) {
    if (on)
      button_.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    else
      button_.SendMessage(WM_MOUSELEAVE, 0, 0);
  }
  // The box of the caption's black pixels (inside the black outline).
  CRect CaptionBox() const {
    CRect box(kW, kH, -1, -1);
    for (int y = 4; y < kH - 4; ++y)
      for (int x = 8; x < kW - 8; ++x)
        if (At(x, y) == RGB(0, 0, 0)) {
          box.left = std::min<int>(box.left, x);
          box.top = std::min<int>(box.top, y);
          box.right = std::max<int>(box.right, x + 1);
          box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box;
  }

  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CXPButton button_;
  HDC mem_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(XPButtonTest, CreatedButtonsBecomeOwnerDrawn) {
  EXPECT_EQ(button_.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  // And so do template buttons that are subclassed.
  HWND plain = ::CreateWindowExA(0, "BUTTON", "取消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 10, 80, 30,
                                 parent_, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  CXPButton sub;
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(sub.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  sub.DestroyWindow();
}

TEST_F(XPButtonTest, FaceColourFollowsHoverAndAlert) {
  struct Case {
    bool hover, alert;
    COLORREF face;
  };
  const Case cases[] = {
      {false, false, RGB(240, 240, 240)},
      {true, false, RGB(255, 255, 255)},
      {false, true, RGB(255, 196, 196)},
      {true, true, RGB(255, 210, 210)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hover " << c.hover << " alert " << c.alert);
    Hover(c.hover);
    button_.SetHighlight(c.alert);
    Draw(0);
    EXPECT_EQ(At(12, 9), c.face);
    EXPECT_EQ(At(kW - 12, kH - 9), c.face);
    EXPECT_EQ(At(kW / 2, 0), RGB(0, 0, 0)) << "the outline";
  }
}

TEST_F(XPButtonTest, HoverBorderWinsOverFocusAndOnlyFocusShowsTheFocusRectangle) {
  const int ex = ::GetSystemMetrics(SM_CXEDGE), ey = ::GetSystemMetrics(SM_CYEDGE);
  const int left = ex, top = ey;
  // Focus and mouse: the hover border, its top row the hover pen's colour
  // all along (no dotted focus rectangle over it).
  Hover(true);
  Draw(ODS_FOCUS);
  EXPECT_EQ(At(left, kH / 2), RGB(250, 196, 88));
  EXPECT_EQ(At(kW - 1 - ex - 1, kH / 2), RGB(251, 202, 106));
  std::set<COLORREF> topRow;
  for (int x = left + 4; x < kW - ex - 4; ++x) topRow.insert(At(x, top));
  EXPECT_EQ(topRow, std::set<COLORREF>{RGB(252, 210, 121)});

  // Focus alone: the focus border and the focus rectangle dotted over it.
  Hover(false);
  Draw(ODS_FOCUS);
  EXPECT_EQ(At(left + 1, kH / 2), RGB(153, 198, 252));
  topRow.clear();
  for (int x = left + 4; x < kW - ex - 4; ++x) topRow.insert(At(x, top));
  EXPECT_GT(topRow.size(), 1u) << "the focus rectangle is dotted over the top edge";
  EXPECT_TRUE(topRow.count(RGB(162, 201, 255)));

  // Neither: no border at all, the face reaches the edge.
  Draw(0);
  EXPECT_EQ(At(left + 1, kH / 2), RGB(240, 240, 240));
}

TEST_F(XPButtonTest, PressedCaptionMovesOnePixelRightAndDown) {
  Draw(0);
  const CRect normal = CaptionBox();
  ASSERT_LT(normal.left, normal.right) << "the caption is drawn";
  Draw(ODS_SELECTED);
  const CRect pressed = CaptionBox();
  EXPECT_EQ(pressed, CRect(normal.left + 1, normal.top + 1, normal.right + 1, normal.bottom + 1));
}

}  // namespace
