// The month calendar: its layout under hit tests, the locale's first day of
// the week, selection notifications from clicks, keys and scrolling, range
// limits, multiple selection and day states.
#include <gtest/gtest.h>

#include "platform/comctl/tests/datetime_fixture.h"

namespace {

using dttest::Date;
using dttest::SameDate;

// Drives a real month calendar window by messages, injected clicks and keys, then checks its
// answers and the notifications collected in notes. Except for the day state test, the tests begin
// with MakeCal, which creates the control, sizes it to one month and empties notes; the other
// helpers work on the handle it leaves in cal. Hit asks the control what lies at a point, and Cell
// searches with Hit until it finds a date, so clicks on days need no fixed coordinates. Since
// notes keeps growing during a test, a step that checks an exact list of codes has to start from
// an empty one.
class MonthCalTest : public dttest::DateFixture {
 protected:
  // The control is created at a provisional 100 by 100, because only an existing window can answer
  // MCM_GETMINREQRECT. It is then resized to that answer, which makes room for exactly one month.
  // Notes are cleared last, after pumping, so nothing sent during creation or resizing reaches a
  // test's list.
  HWND MakeCal(DWORD style = 0) {
    MakeParent();
    cal = MakeControl(MONTHCAL_CLASSW, style, 10, 10, 100, 100);
    RECT need{};
    EXPECT_TRUE(SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
    SetWindowPos(cal, nullptr, 0, 0, need.right, need.bottom, SWP_NOMOVE | SWP_NOZORDER);
    wmtest::Pump();
    notes.clear();
    return cal;
  }

  // The control fills in hi.st as well as returning the hit code. cbSize must be set first, as a
  // structure with a wrong size is answered with -1.
  UINT Hit(POINT pt, SYSTEMTIME* st = nullptr) {
    MCHITTESTINFO hi{};
    hi.cbSize = sizeof(hi);
    hi.pt = pt;
    UINT r = static_cast<UINT>(SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
    if (st) *st = hi.st;
    return r;
  }

  // A point inside the cell of a date (found by hit testing the client area).
  POINT Cell(const SYSTEMTIME& d, UINT* kind = nullptr) {
    // The scan goes row by row in steps of two pixels, so the first match lies at most a pixel
    // from the cell's top left corner. Adding 3 moves the point clear of the edge. Cells of one
    // row therefore share the same y, which lets tests compare points to learn rows and columns.
    RECT rc{};
    GetClientRect(cal, &rc);
    for (int y = 0; y < rc.bottom; y += 2)
      for (int x = 0; x < rc.right; x += 2) {
        SYSTEMTIME st{};
        UINT h = Hit(POINT{x, y}, &st);
        // The mask lets through days of the previous and next month too, since their codes are
        // MCHT_CALENDARDATE plus a flag. The low word must be 1 because a week number, ending in
        // 3, would also pass the mask.
        if ((h & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && (h & 0xFFFF) == 1 && SameDate(st, d)) {
          if (kind) *kind = h;
          return POINT{x + 3, y + 3};
        }
      }
    // A missing date is a non-fatal failure: the test goes on with a point outside the client
    // area.
    ADD_FAILURE() << "no cell for " << d.wYear << "-" << d.wMonth << "-" << d.wDay;
    return POINT{-1, -1};
  }

  // Only for calendars without MCS_MULTISELECT; with that style the selection is read through
  // MCM_GETSELRANGE.
  SYSTEMTIME CurSel() {
    SYSTEMTIME st{};
    EXPECT_TRUE(SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
    return st;
  }

  HWND cal = nullptr;
};

TEST_F(MonthCalTest, StartsOnTodayWithMondayFirstAsTheLocaleSays) {
  MakeCal();
  SYSTEMTIME t{};
  ASSERT_TRUE(SendMessageW(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&t)));
  EXPECT_TRUE(SameDate(t, Date(2024, 3, 5)));
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 5)));
  EXPECT_EQ(2, CurSel().wDayOfWeek);  // a Tuesday
  // The low word is the first day, counted from 0 for Monday; the high word is nonzero once a day
  // other than the locale's has been set.
  EXPECT_EQ(MAKELONG(0, 0), SendMessageW(cal, MCM_GETFIRSTDAYOFWEEK, 0, 0));

  // Monday 4th to Sunday 10th make one row; the 1st (a Friday) sits right of
  // the 4th, and the grid opens with the last days of February.
  POINT mon = Cell(Date(2024, 3, 4)), sun = Cell(Date(2024, 3, 10)), first = Cell(Date(2024, 3, 1));
  EXPECT_EQ(mon.y, sun.y);
  EXPECT_LT(mon.x, sun.x);
  EXPECT_GT(first.x, mon.x);
  EXPECT_LT(first.y, mon.y);
  UINT kind = 0;
  // 1 March 2024 is a Friday, so its row starts on Monday 26 February. The 31st is a Sunday and
  // ends the fifth row, which leaves 1 April to open the sixth.
  Cell(Date(2024, 2, 26), &kind);
  EXPECT_EQ(static_cast<UINT>(MCHT_CALENDARDATEPREV), kind);
  Cell(Date(2024, 4, 1), &kind);
  EXPECT_EQ(static_cast<UINT>(MCHT_CALENDARDATENEXT), kind);

  // The weekday head above the 4th is Monday's.
  SYSTEMTIME st{};
  // Fourteen pixels above a point in the first row of days falls in the weekday head. SYSTEMTIME
  // counts from Sunday as 0, so Monday is 1 here although the first-day messages call it 0.
  EXPECT_EQ(static_cast<UINT>(MCHT_CALENDARDAY), Hit(POINT{mon.x, first.y - 14}, &st));
  EXPECT_EQ(1, st.wDayOfWeek);

  // With Sunday first the 10th opens the next row.
  EXPECT_EQ(MAKELONG(0, 0), SendMessageW(cal, MCM_SETFIRSTDAYOFWEEK, 0, 6));
  EXPECT_EQ(MAKELONG(6, 1), SendMessageW(cal, MCM_GETFIRSTDAYOFWEEK, 0, 0));
  mon = Cell(Date(2024, 3, 4));
  sun = Cell(Date(2024, 3, 10));
  EXPECT_GT(sun.y, mon.y);
  EXPECT_LT(sun.x, mon.x);
  // Passing -1 drops the override: the day returns to Monday and the high word to 0.
  SendMessageW(cal, MCM_SETFIRSTDAYOFWEEK, 0, -1);
  EXPECT_EQ(MAKELONG(0, 0), SendMessageW(cal, MCM_GETFIRSTDAYOFWEEK, 0, 0));
}

TEST_F(MonthCalTest, HitTestsTitleButtonsAndTodayLine) {
  MakeCal();
  RECT rc{};
  GetClientRect(cal, &rc);
  EXPECT_EQ(static_cast<UINT>(MCHT_TITLEBTNPREV), Hit(POINT{12, 10}));
  EXPECT_EQ(static_cast<UINT>(MCHT_TITLEBTNNEXT), Hit(POINT{rc.right - 12, 10}));
  // The title reads "2024年3月": the year to the left of the month.
  int yearX = -1, monthX = -1;
  // The title is scanned pixel by pixel at one height, keeping the first x of each part, so the
  // test depends on their order and not on the font's widths.
  for (int x = 0; x < rc.right; ++x) {
    UINT h = Hit(POINT{x, 10});
    if (h == static_cast<UINT>(MCHT_TITLEYEAR) && yearX < 0) yearX = x;
    if (h == static_cast<UINT>(MCHT_TITLEMONTH) && monthX < 0) monthX = x;
  }
  EXPECT_GT(yearX, 0);
  EXPECT_GT(monthX, yearX);
  SYSTEMTIME st{};
  EXPECT_EQ(static_cast<UINT>(MCHT_TODAYLINK), Hit(POINT{40, rc.bottom - 5}, &st));
  EXPECT_TRUE(SameDate(st, Date(2024, 3, 5)));
  EXPECT_EQ(static_cast<UINT>(MCHT_NOWHERE), Hit(POINT{rc.right + 20, 10}));

  MCHITTESTINFO tooSmall{};
  // Eight bytes is less than any MCHITTESTINFO, so the call must be refused.
  tooSmall.cbSize = 8;
  EXPECT_EQ(-1, SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&tooSmall)));

  // Larger windows hold more months side by side.
  RECT need{};
  SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  SetWindowPos(cal, nullptr, 0, 0, need.right * 2 + 10, need.bottom, SWP_NOMOVE | SWP_NOZORDER);
  SYSTEMTIME r[2] = {};
  // GMR_VISIBLE counts whole months only and gives the first day of the first and the last day of
  // the last. GMR_DAYSTATE below also counts the partly shown months at both ends, hence 4 instead
  // of 2.
  EXPECT_EQ(2, SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(r)));
  EXPECT_TRUE(SameDate(r[0], Date(2024, 3, 1)));
  EXPECT_TRUE(SameDate(r[1], Date(2024, 4, 30)));
  // February's tail, two months and May's head.
  EXPECT_EQ(4, SendMessageW(cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(r)));
  EXPECT_TRUE(SameDate(r[0], Date(2024, 2, 26)));
}

TEST_F(MonthCalTest, ClicksSelectKeysAndScrollingOnlyChange) {
  MakeCal();
  Click(cal, Cell(Date(2024, 3, 20)));
  // A click reports the change and then the pick. The assertion is fatal because notes[1] is read
  // next and must exist.
  ASSERT_EQ((std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}), Codes());
  EXPECT_TRUE(SameDate(notes[1].st, Date(2024, 3, 20)));
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 20)));

  notes.clear();
  // Right moves the 20th to the 21st and Down adds a week, giving the 28th. Keys send no
  // MCN_SELECT.
  Key(VK_RIGHT);
  Key(VK_DOWN);
  ASSERT_EQ((std::vector<UINT>{MCN_SELCHANGE, MCN_SELCHANGE}), Codes());
  EXPECT_TRUE(SameDate(notes[1].st, Date(2024, 3, 28)));

  // The next-month button carries the selected day along.
  notes.clear();
  Click(cal, POINT{[&] {
                     RECT rc{};
                     GetClientRect(cal, &rc);
                     return static_cast<int>(rc.right - 12);
                   }(),
                   10});
  ASSERT_EQ((std::vector<UINT>{MCN_SELCHANGE}), Codes());
  EXPECT_TRUE(SameDate(notes[0].st, Date(2024, 4, 28)));
  SYSTEMTIME r[2] = {};
  SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(r));
  EXPECT_EQ(4, r[0].wMonth);

  // A trailing day of the next month selects it and brings May in.
  notes.clear();
  Click(cal, Cell(Date(2024, 5, 2)));
  EXPECT_EQ((std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}), Codes());
  SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(r));
  EXPECT_EQ(5, r[0].wMonth);

  // Setting the selection by message notifies nobody; the today link picks.
  notes.clear();
  SYSTEMTIME d = Date(2023, 12, 25);
  // The view follows a selection set by message, so December 2023 becomes the visible month and
  // today's link has to bring March 2024 back.
  EXPECT_TRUE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&d)));
  EXPECT_TRUE(notes.empty());
  SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(r));
  EXPECT_EQ(2023, r[0].wYear);
  RECT rc{};
  GetClientRect(cal, &rc);
  Click(cal, POINT{40, rc.bottom - 5});
  EXPECT_EQ((std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}), Codes());
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 5)));
}

TEST_F(MonthCalTest, TheYearSpinStepsWholeYears) {
  MakeCal();
  RECT rc{};
  GetClientRect(cal, &rc);
  int yearX = -1, monthEnd = -1;
  for (int x = 0; x < rc.right; ++x) {
    UINT h = Hit(POINT{x, 10});
    if (h == static_cast<UINT>(MCHT_TITLEYEAR) && yearX < 0) yearX = x;
    // Overwritten at every month pixel, so it ends just past the last one. The spin appears to the
    // right of this spot.
    if (h == static_cast<UINT>(MCHT_TITLEMONTH)) monthEnd = x + 1;
  }
  ASSERT_GT(yearX, 0);
  // Clicking the year only opens the spin; the selection stays and no notification is sent.
  Click(cal, POINT{yearX + 2, 10});
  EXPECT_TRUE(notes.empty());
  Click(cal, POINT{monthEnd + 9, 6});  // the spin's upper half, after the title
  ASSERT_EQ((std::vector<UINT>{MCN_SELCHANGE}), Codes());
  EXPECT_TRUE(SameDate(CurSel(), Date(2025, 3, 5)));
  // Up to 2026 and down again to 2025: y 6 hits the upper half, y 18 the lower.
  Click(cal, POINT{monthEnd + 9, 6});
  Click(cal, POINT{monthEnd + 9, 18});
  EXPECT_TRUE(SameDate(CurSel(), Date(2025, 3, 5)));
  // A click elsewhere puts the spin away.
  Click(cal, Cell(Date(2025, 3, 12)));
  // The same point that stepped the year before must now do nothing, which shows the spin is gone.
  Click(cal, POINT{monthEnd + 9, 6});
  EXPECT_TRUE(SameDate(CurSel(), Date(2025, 3, 12)));
}

TEST_F(MonthCalTest, RangeLimitsSelectionAndScrolling) {
  MakeCal();
  SYSTEMTIME lim[2] = {Date(2024, 3, 10), Date(2024, 4, 15)};
  EXPECT_TRUE(SendMessageW(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(lim)));
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 10)));  // pulled into the range
  SYSTEMTIME got[2] = {};
  EXPECT_EQ(GDTR_MIN | GDTR_MAX, SendMessageW(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)));
  EXPECT_TRUE(SameDate(got[1], Date(2024, 4, 15)));

  // The first date lies past the maximum, the second does not exist (February 2024 has 29 days),
  // and the third is valid and used further down.
  SYSTEMTIME out = Date(2024, 5, 1), bad = Date(2024, 2, 30), in = Date(2024, 4, 1);
  EXPECT_FALSE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&out)));
  EXPECT_FALSE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 10)));
  SYSTEMTIME backwards[2] = {Date(2024, 5, 1), Date(2024, 4, 1)};
  EXPECT_FALSE(SendMessageW(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(backwards)));

  // A day before the range cannot be picked.
  Click(cal, Cell(Date(2024, 3, 8)));
  // Notes has not been cleared since MakeCal, so this also shows that moving the selection into
  // the range by MCM_SETRANGE notified nobody.
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 3, 10)));

  // Scrolling stops at the last month of the range; the keys at its end.
  EXPECT_TRUE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&in)));
  RECT rc{};
  GetClientRect(cal, &rc);
  Click(cal, POINT{rc.right - 12, 10});
  Click(cal, POINT{rc.right - 12, 10});
  SYSTEMTIME r[2] = {};
  SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(r));
  EXPECT_EQ(4, r[0].wMonth);
  // A month on from 1 April would be 1 May, past the maximum, so the selection stops at 15 April.
  Key(VK_NEXT);
  EXPECT_TRUE(SameDate(CurSel(), Date(2024, 4, 15)));
}

TEST_F(MonthCalTest, MultipleSelectionKeepsToItsMaximum) {
  MakeCal(MCS_MULTISELECT);
  SYSTEMTIME one = Date(2024, 3, 6);
  EXPECT_FALSE(SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&one)));
  EXPECT_EQ(7, SendMessageW(cal, MCM_GETMAXSELCOUNT, 0, 0));
  // Given backwards on purpose: the control must put the ends in order. Both ends count, so 5 to
  // 11 March is exactly the default maximum of 7 days, and 5 to 12 below is one too many.
  SYSTEMTIME week[2] = {Date(2024, 3, 11), Date(2024, 3, 5)};
  EXPECT_TRUE(SendMessageW(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(week)));
  SYSTEMTIME got[2] = {};
  EXPECT_TRUE(SendMessageW(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(got)));
  EXPECT_TRUE(SameDate(got[0], Date(2024, 3, 5)));
  EXPECT_TRUE(SameDate(got[1], Date(2024, 3, 11)));
  SYSTEMTIME eight[2] = {Date(2024, 3, 5), Date(2024, 3, 12)};
  EXPECT_FALSE(SendMessageW(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(eight)));
  EXPECT_TRUE(SendMessageW(cal, MCM_SETMAXSELCOUNT, 8, 0));
  EXPECT_TRUE(SendMessageW(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(eight)));

  // A click selects one day; Shift and a click stretch it, to the maximum.
  SendMessageW(cal, MCM_SETMAXSELCOUNT, 3, 0);
  Click(cal, Cell(Date(2024, 3, 20)));
  // Shift is held through injected input and must be released again, or later clicks would still
  // stretch the selection. From the 20th to the 26th would be 7 days; with a maximum of 3 the
  // range ends on the 22nd.
  platform::display::InjectKey(VK_SHIFT, 0x2A, true);
  Click(cal, Cell(Date(2024, 3, 26)));
  platform::display::InjectKey(VK_SHIFT, 0x2A, false);
  wmtest::Pump();
  SendMessageW(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(got));
  EXPECT_TRUE(SameDate(got[0], Date(2024, 3, 20)));
  EXPECT_TRUE(SameDate(got[1], Date(2024, 3, 22)));
}

TEST_F(MonthCalTest, DayStatesAreAskedForEveryMonthWithDaysShown) {
  MakeParent();
  std::vector<int> asked;
  // The handler has to be in place before the control is created, because the first request comes
  // during creation. It fills cDayState masks, one per month, with bit 0 standing for the 1st.
  answers[MCN_GETDAYSTATE] = [&](NMHDR* nm) {
    auto* ds = reinterpret_cast<NMDAYSTATE*>(nm);
    asked.push_back(ds->cDayState);
    for (int i = 0; i < ds->cDayState; ++i) ds->prgDayState[i] = 1u << 19;  // the 20th
    return LRESULT{0};
  };
  cal = MakeControl(MONTHCAL_CLASSW, MCS_DAYSTATE, 10, 10, 200, 200);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(3, asked.back());  // February's tail, March, April's head
  EXPECT_EQ(3, SendMessageW(cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, 0));
  auto before = Of(MCN_GETDAYSTATE).size();
  // No click has given the calendar the focus here, so it is set before the key is sent.
  SetFocus(cal);
  Key(VK_NEXT);  // into April: asked again
  EXPECT_GT(Of(MCN_GETDAYSTATE).size(), before);
  MONTHDAYSTATE mds[3] = {0, 1, 0};
  EXPECT_TRUE(SendMessageW(cal, MCM_SETDAYSTATE, 3, reinterpret_cast<LPARAM>(mds)));
}

TEST_F(MonthCalTest, TodayAndColoursAreSettable) {
  MakeCal();
  SYSTEMTIME d = Date(2020, 2, 29), t{};
  SendMessageW(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&d));
  SendMessageW(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_TRUE(SameDate(t, d));
  // A null date drops the set day and returns to the clock's today.
  SendMessageW(cal, MCM_SETTODAY, 0, 0);
  SendMessageW(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_TRUE(SameDate(t, Date(2024, 3, 5)));

  EXPECT_EQ(static_cast<LRESULT>(GetSysColor(COLOR_ACTIVECAPTION)),
            SendMessageW(cal, MCM_SETCOLOR, MCSC_TITLEBK, RGB(1, 2, 3)));
  EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(SendMessageW(cal, MCM_GETCOLOR, MCSC_TITLEBK, 0)));
  // The colour indexes run from 0 to 5, so 6 is answered with -1.
  EXPECT_EQ(-1, SendMessageW(cal, MCM_GETCOLOR, 6, 0));
  // WM_PRINTCLIENT paints into the DC it is given.
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made compatible with the screen, not with mem: a new memory DC holds a monochrome bitmap and
  // would lose the colour tested below.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 300);
  HGDIOBJ old = SelectObject(mem, bmp);
  SendMessageW(cal, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  RECT rc{};
  GetClientRect(cal, &rc);
  EXPECT_EQ(RGB(1, 2, 3), GetPixel(mem, rc.right / 2 - 50, 3));
  // The bitmap must leave the DC before DeleteObject, which fails on a bitmap still selected.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(1, SendMessageW(cal, MCM_GETMONTHDELTA, 0, 0));
  EXPECT_EQ(1, SendMessageW(cal, MCM_SETMONTHDELTA, 3, 0));
  EXPECT_EQ(3, SendMessageW(cal, MCM_GETMONTHDELTA, 0, 0));
}

}  // namespace
