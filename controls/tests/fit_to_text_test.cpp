// Controls fitted to their texts: how a row's columns are spread when some
// of them need more width, and buttons in a window made wide enough for
// their captions in their own font.
#include "controls/fit_to_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_win.h"

namespace {

std::string Spans(const std::vector<ColumnSpan>& spans) {
  std::string s;
  for (const ColumnSpan& c : spans) s += std::to_string(c.left) + "+" + std::to_string(c.width) + " ";
  return s;
}

TEST(FitToText, ColumnsGrowAndTheirNeighboursGiveBackTheirSpareWidth) {
  struct Case {
    const char* what;
    std::vector<ColumnSpan> given;
    std::vector<int> needs;
    const char* spread;
  } cases[] = {
      {"everything fits: nothing moves",
       {{10, 100}, {113, 100}, {216, 100}},
       {90, 100, 60},
       "10+100 113+100 216+100 "},
      {"the middle grows, the right one gives its spare width",
       {{10, 100}, {113, 100}, {216, 100}},
       {90, 120, 70},
       "10+100 113+120 236+80 "},
      {"the rightmost spare is taken first, then the next",
       {{10, 100}, {113, 100}, {216, 100}},
       {60, 140, 90},
       "10+70 83+140 226+90 "},
      {"without spare width the row grows to the right", {{10, 50}, {62, 50}}, {58, 58}, "10+58 70+58 "},
      {"a single control grows to the right", {{186, 66}}, {74}, "186+74 "},
      {"the first left edge stays when the first column shrinks",
       {{12, 51}, {66, 51}, {120, 51}},
       {32, 56, 56},
       "12+41 56+56 115+56 "},
  };
  for (const Case& c : cases) EXPECT_EQ(Spans(SpreadColumns(c.given, c.needs)), c.spread) << c.what;
}

class FitButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExA(0, "STATIC", "page", WS_POPUP | WS_VISIBLE, 100, 100, 500, 200, nullptr,
                                nullptr, nullptr, nullptr);
    font_ = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  }
  void TearDown() override {
    ::DestroyWindow(parent_);
    ::DeleteObject(font_);
  }
  HWND Button(const char* caption, int x, int y, int w, int h) {
    HWND b = ::CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, w, h,
                               parent_, nullptr, nullptr, nullptr);
    ::SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return b;
  }
  static RECT Placed(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  HWND parent_ = nullptr;
  HFONT font_ = nullptr;
};

// Three buttons in a row, as the template manager lays them out: the two
// long captions get room inside their buttons, the short one's button
// gives up width for them, and the row keeps its left edge and gaps.
TEST_F(FitButtons, EveryCaptionFitsInsideItsButtonAndTheRowKeepsItsGaps) {
  constexpr int kRoom = 4;
  HWND add = Button("添加", 12, 10, 51, 22);
  HWND edit = Button("编辑选定", 66, 10, 51, 22);
  HWND remove = Button("删除选定", 120, 10, 51, 22);
  EXPECT_TRUE(FitColumnsToTexts({{{add}}, {{edit}}, {{remove}}}, kRoom));
  for (HWND b : {add, edit, remove}) {
    char caption[32] = {};
    ::GetWindowTextA(b, caption, sizeof caption);
    const RECT r = Placed(b);
    EXPECT_GE(r.right - r.left, TextExtentIn(b, caption).cx + 2 * kRoom) << caption;
    EXPECT_EQ(r.top, 10) << caption;
    EXPECT_EQ(r.bottom - r.top, 22) << caption;
  }
  EXPECT_EQ(Placed(add).left, 12);
  EXPECT_EQ(Placed(edit).left - Placed(add).right, 3);
  EXPECT_EQ(Placed(remove).left - Placed(edit).right, 3);
  // Fitted once, they fit: nothing moves again.
  EXPECT_FALSE(FitColumnsToTexts({{{add}}, {{edit}}, {{remove}}}, kRoom));
}

// A column is as wide as the widest text any of its buttons shows, which
// may be a text the button is yet to show.
TEST_F(FitButtons, AColumnTakesTheWidestTextOfItsButtons) {
  HWND top = Button("短", 10, 10, 40, 20);
  HWND bottom = Button("短", 10, 32, 40, 20);
  HWND right = Button("右", 60, 10, 40, 20);
  const char* later = "有 999 个客户";
  EXPECT_TRUE(FitColumnsToTexts({{{top}, {bottom, later}}, {{right}}}, 2));
  const int need = TextExtentIn(bottom, later).cx + 4;
  EXPECT_EQ(Placed(top).right - Placed(top).left, need);
  EXPECT_EQ(Placed(bottom).right - Placed(bottom).left, need);
  EXPECT_EQ(Placed(bottom).top, 32);
  EXPECT_EQ(Placed(right).left, 10 + need + 10);
}

TEST_F(FitButtons, WidenToTextKeepsTheLeftEdgeAndNeverShrinks) {
  HWND b = Button("(&R)最近录入", 186, 40, 66, 21);
  const int need = WidthForText(b, nullptr, 4);
  EXPECT_GT(need, 66);
  EXPECT_TRUE(WidenToText(b, nullptr, 4));
  EXPECT_EQ(Placed(b).left, 186);
  EXPECT_EQ(Placed(b).right - Placed(b).left, need);
  EXPECT_FALSE(WidenToText(b, "短", 4));
  EXPECT_EQ(Placed(b).right - Placed(b).left, need);
}

}  // namespace
