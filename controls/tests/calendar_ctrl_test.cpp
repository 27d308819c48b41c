#include "controls/calendar_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A 210 x 180 control: cells of 30 x 30 pixels, the header row on top.
constexpr int kWidth = 210;
constexpr int kHeight = 180;
constexpr int kCell = 30;

std::vector<UINT> g_parentMessages;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CALENDAR_DBLCLK) g_parentMessages.push_back(msg);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class CalendarCtrlTest : public testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &ParentProc;
      wc.lpszClassName = "CalendarTestParent";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    g_parentMessages.clear();
    parent_ = CreateWindowExA(0, "CalendarTestParent", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(cal_.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, kWidth, kHeight), &parentWnd_, 1069));
    CClientDC screen(static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(target_.Create(&screen, kWidth, kHeight));
  }
  void TearDown() override {
    cal_.DestroyWindow();
    parentWnd_.Detach();
    DestroyWindow(parent_);
  }

  void Show(int year, int month, bool lunar, int day) {
    cal_.SetYear(year);
    cal_.SetMonth(month);
    cal_.SetLunar(lunar);
    cal_.SetLeapMonth(false);
    cal_.SetDay(day);
    Paint();
  }
  void Paint() { cal_.PaintTo(&target_); }
  COLORREF CellCorner(int column, int row) { return target_.GetPixel(column * kCell + 3, row * kCell + 3); }
  bool CellHasColour(int column, int row, COLORREF colour) {
    for (int y = row * kCell + 1; y < (row + 1) * kCell - 1; ++y)
      for (int x = column * kCell + 1; x < (column + 1) * kCell - 1; ++x)
        if (target_.GetPixel(x, y) == colour) return true;
    return false;
  }
  bool BoxHasColour(COLORREF colour) {
    for (int y = 2; y < 15; ++y)
      for (int x = kWidth - 15; x < kWidth - 2; ++x)
        if (target_.GetPixel(x, y) == colour) return true;
    return false;
  }
  int CellsFilledWith(COLORREF colour) {
    int n = 0;
    for (int row = 1; row < 6; ++row)
      for (int column = 0; column < 7; ++column) n += CellCorner(column, row) == colour;
    return n;
  }
  void MoveTo(int x, int y) { cal_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    cal_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    cal_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  static int CenterOf(int index) { return index * kCell + kCell / 2; }

  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CCalendarCtrl cal_;
  CMemoryDC target_;
};

TEST(CalendarDays, CountsGregorianAndLunarMonths) {
  struct Case {
    bool lunar;
    int year, month;
    bool leap;
    int days;
  } const cases[] = {
      {false, 1900, 2, false, 28}, {false, 2000, 2, false, 29}, {false, 2024, 2, false, 29},
      {false, 2023, 2, false, 28}, {false, 2024, 4, false, 30}, {false, 2024, 11, false, 30},
      {false, 2024, 12, false, 31}, {false, 2024, 13, false, 0},
      {true, 2023, 2, false, 30},  {true, 2023, 2, true, 29},   {true, 2023, 1, false, 29},
      {true, 2024, 2, true, 0},    // 2024 has no leap month
      {true, 2099, 12, false, 30},  // the table's last month ends with the table
      {true, 2100, 1, false, 0},
  };
  CCalendarCtrl cal;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lunar ? "lunar " : "") << c.year << "-" << c.month << (c.leap ? " leap" : ""));
    cal.m_bLunar = c.lunar;
    EXPECT_EQ(cal.DaysInMonth(c.year, c.month, c.leap), c.days);
  }
}

TEST(CalendarLayout, BuildsTheCellsOfTheShownMonth) {
  CCalendarCtrl cal;
  // June 2024 starts on a Saturday.
  cal.SetLunar(false);
  cal.SetYear(2024);
  cal.SetMonth(6);
  cal.Layout();
  EXPECT_FALSE(cal.m_bLayoutStale);
  EXPECT_FALSE(cal.m_bHasLeapMonth);
  EXPECT_EQ(cal.m_nFirstColumn, 6);
  ASSERT_EQ(cal.m_cells.size(), 30u);
  for (size_t i = 0; i < cal.m_cells.size(); ++i) EXPECT_EQ(cal.m_cells[i].day, static_cast<int>(i) + 1);

  // Lunar 2023 month 2 began on Monday 20 February, its leap month on
  // Wednesday 22 March.
  cal.SetLunar(true);
  cal.SetYear(2023);
  cal.SetMonth(2);
  cal.Layout();
  EXPECT_TRUE(cal.m_bHasLeapMonth);
  EXPECT_EQ(cal.m_nFirstColumn, 1);
  ASSERT_EQ(cal.m_cells.size(), 30u);
  EXPECT_STREQ(cal.m_cells[0].label, "二月");
  EXPECT_STREQ(cal.m_cells[1].label, "初二");
  EXPECT_EQ(cal.m_cells[29].day, 30);
  EXPECT_STREQ(cal.m_cells[29].label, "三十");

  cal.SetLeapMonth(true);
  EXPECT_TRUE(cal.m_bLayoutStale);
  cal.Layout();
  EXPECT_EQ(cal.m_nFirstColumn, 3);
  ASSERT_EQ(cal.m_cells.size(), 29u);
  EXPECT_STREQ(cal.m_cells[0].label, "闰二月");
  EXPECT_STREQ(cal.m_cells[28].label, "廿九");

  // The last month of the table.
  cal.SetLeapMonth(false);
  cal.SetYear(2099);
  cal.SetMonth(12);
  cal.Layout();
  ASSERT_EQ(cal.m_cells.size(), 30u);
  EXPECT_EQ(cal.m_cells.back().day, 30);
}

TEST_F(CalendarCtrlTest, PaintsHeaderAndTheSixthWeekInTheFirstRow) {
  // August 2020: 31 days from a Saturday.
  Show(2020, 8, false, 30);
  EXPECT_EQ(target_.GetPixel(kWidth / 2, 3), RGB(236, 147, 0));
  EXPECT_EQ(target_.GetPixel(0, kHeight / 2), RGB(0, 0, 0));  // the frame
  EXPECT_EQ(CellCorner(0, 1), RGB(151, 9, 9));                // the 30th: Sunday of the first row
  EXPECT_EQ(CellsFilledWith(RGB(151, 9, 9)), 1);
  EXPECT_TRUE(CellHasColour(0, 1, RGB(255, 255, 255)));       // its number in white
  EXPECT_FALSE(cal_.m_bNoDayShown);

  cal_.SetDay(31);
  Paint();
  EXPECT_EQ(CellCorner(1, 1), RGB(151, 9, 9));
  EXPECT_EQ(CellCorner(0, 1), RGB(255, 255, 255));
  // The 1st in the Saturday column, weekend numbers red; the 3rd (Monday)
  // black.
  EXPECT_TRUE(CellHasColour(6, 1, RGB(176, 0, 0)));
  EXPECT_TRUE(CellHasColour(1, 2, RGB(0, 0, 0)));
  EXPECT_FALSE(CellHasColour(1, 2, RGB(176, 0, 0)));
}

TEST_F(CalendarCtrlTest, ChosenDayMissingFromAShortLunarMonthIsNotShown) {
  Show(2023, 1, true, 30);  // lunar 2023-1 has 29 days
  EXPECT_EQ(cal_.m_cells.size(), 29u);
  EXPECT_TRUE(cal_.m_bNoDayShown);
  EXPECT_EQ(CellsFilledWith(RGB(151, 9, 9)), 0);
  // 22 January 2023 (a Sunday) opens the month, labelled with its name in
  // the month-start colour.
  EXPECT_TRUE(CellHasColour(0, 1, RGB(0, 0, 176)));

  cal_.SetDay(29);
  Paint();
  EXPECT_FALSE(cal_.m_bNoDayShown);
  EXPECT_EQ(CellsFilledWith(RGB(151, 9, 9)), 1);
}

TEST_F(CalendarCtrlTest, LeapBoxSwitchesMonthsWhenTheMouseEntersIt) {
  Show(2023, 2, true, 10);
  ASSERT_TRUE(cal_.m_bHasLeapMonth);
  EXPECT_EQ(cal_.m_rcLeapBox.left, kWidth - 16);
  EXPECT_EQ(cal_.m_rcLeapBox.bottom, 16);
  EXPECT_TRUE(BoxHasColour(RGB(200, 200, 200)));
  EXPECT_TRUE(BoxHasColour(RGB(200, 0, 0)));  // its letter
  EXPECT_EQ(target_.GetPixel(kWidth - 16, 5), RGB(255, 255, 255));  // raised: white left edge

  MoveTo(kWidth - 8, 8);
  EXPECT_TRUE(cal_.m_bMouseInBox);
  EXPECT_TRUE(cal_.m_bLeapMonth);
  Paint();
  ASSERT_EQ(cal_.m_cells.size(), 29u);
  EXPECT_STREQ(cal_.m_cells[0].label, "闰二月");
  EXPECT_EQ(target_.GetPixel(kWidth - 16, 5), RGB(0, 0, 0));  // pressed: black left edge

  // Moving inside the box changes nothing; leaving and coming back
  // switches back.
  MoveTo(kWidth - 6, 6);
  EXPECT_TRUE(cal_.m_bLeapMonth);
  MoveTo(CenterOf(3), CenterOf(3));
  EXPECT_FALSE(cal_.m_bMouseInBox);
  EXPECT_TRUE(cal_.m_bLeapMonth);
  MoveTo(kWidth - 8, 8);
  EXPECT_FALSE(cal_.m_bLeapMonth);
  Paint();
  EXPECT_EQ(cal_.m_cells.size(), 30u);
}

// The box shares the header's right corner with the last weekday name: the
// name is drawn whole left of the box, none of its white strokes under or
// beside the box; without a box the name keeps its cell's middle.
TEST_F(CalendarCtrlTest, TheLeapBoxLeavesTheLastWeekdayNameWhole) {
  const COLORREF name = RGB(255, 255, 255);
  struct Case {
    int year, month;
    bool box;
  } const cases[] = {{2023, 2, true}, {2024, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Show(c.year, c.month, true, 10);
    ASSERT_EQ(cal_.m_bHasLeapMonth, c.box);
    const CRect box(kWidth - 16, 1, kWidth - 1, 16);
    int left = kWidth, right = 0, beside = 0;
    for (int y = 1; y < kCell - 1; ++y)
      for (int x = 6 * kCell; x < kWidth - 1; ++x) {
        if (target_.GetPixel(x, y) != name || (c.box && box.PtInRect(CPoint(x, y)))) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        beside += c.box && x >= box.left - 1;
      }
    ASSERT_LT(left, right) << "the name is drawn";
    EXPECT_EQ(beside, 0);
    if (c.box) {
      EXPECT_LT(right, box.left - 1);
    } else {
      EXPECT_NEAR((left + right) / 2, 6 * kCell + kCell / 2, 2);
    }
  }
}

TEST_F(CalendarCtrlTest, MonthWithoutLeapMonthHasNoBox) {
  Show(2024, 2, true, 10);
  EXPECT_FALSE(cal_.m_bHasLeapMonth);
  EXPECT_FALSE(BoxHasColour(RGB(200, 200, 200)));
  MoveTo(kWidth - 8, 8);
  EXPECT_FALSE(cal_.m_bLeapMonth);
  EXPECT_FALSE(cal_.m_bLayoutStale);
  Paint();
  EXPECT_EQ(cal_.m_cells.size(), 30u);
}

TEST_F(CalendarCtrlTest, HoverAndClicksChooseDays) {
  // March 2023 starts on a Wednesday (column 3); the 14th is Tuesday of row 3.
  Show(2023, 3, false, 1);
  MoveTo(CenterOf(2), CenterOf(3));
  Paint();
  EXPECT_EQ(CellCorner(2, 3), RGB(200, 200, 200));
  EXPECT_TRUE(CellHasColour(2, 3, RGB(100, 0, 100)));
  EXPECT_EQ(cal_.GetDay(), 1);

  // A click on the header row chooses nothing and keeps the hover cell.
  ClickAt(CenterOf(4), 5);
  EXPECT_FALSE(cal_.m_bClickPending);
  Paint();
  EXPECT_EQ(cal_.GetDay(), 1);
  EXPECT_EQ(CellCorner(2, 3), RGB(200, 200, 200));

  ClickAt(CenterOf(2), CenterOf(3));
  EXPECT_TRUE(cal_.m_bClickPending);
  Paint();
  EXPECT_EQ(cal_.GetDay(), 14);
  EXPECT_EQ(CellCorner(2, 3), RGB(151, 9, 9));
  EXPECT_FALSE(cal_.m_bClickPending);
}

TEST_F(CalendarCtrlTest, ClickOnAnEmptyCellChoosesNothingLater) {
  // March 2023: the cells before Wednesday of the first row are empty.
  Show(2023, 3, false, 1);
  ClickAt(CenterOf(0), CenterOf(1));
  Paint();
  EXPECT_EQ(cal_.GetDay(), 1);
  // Passing over a day afterwards does not pick it up.
  MoveTo(CenterOf(4), CenterOf(2));
  Paint();
  EXPECT_EQ(cal_.GetDay(), 1);
  EXPECT_EQ(CellCorner(4, 2), RGB(200, 200, 200));
}

TEST_F(CalendarCtrlTest, DoubleClickTellsTheParent) {
  Show(2023, 3, false, 1);
  cal_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(CenterOf(3), CenterOf(2)));
  cal_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(CenterOf(3), CenterOf(2)));
  EXPECT_EQ(g_parentMessages, std::vector<UINT>{WM_CALENDAR_DBLCLK});
}

TEST_F(CalendarCtrlTest, SubclassingMakesTheButtonOwnerDrawn) {
  EXPECT_EQ(cal_.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

}  // namespace
