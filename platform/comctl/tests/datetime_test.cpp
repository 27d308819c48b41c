// The date picker: the locale's and custom formats and their window text
// reading back as the same date, refusal of impossible dates, the check box
// of DTS_SHOWNONE, keyboard editing with its notifications, callback
// fields for an ANSI owner, the range, and the drop-down calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/screen_pixels.h"
#include "platform/locale/dateparse.h"
#include "platform/comctl/tests/datetime_fixture.h"

namespace {

using dttest::Date;
using dttest::SameDate;

class DatePickerTest : public dttest::DateFixture {
 protected:
  // The cell of a calendar that hit-tests as `day` (client coordinates), or
  // an empty rectangle.
  static RECT DayCell(HWND cal, const SYSTEMTIME& day) {
    RECT client, cell{0, 0, 0, 0};
    GetClientRect(cal, &client);
    bool found = false;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        MCHITTESTINFO hit{};
        hit.cbSize = sizeof hit;
        hit.pt = POINT{x, y};
        if (SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != MCHT_CALENDARDATE) continue;
        if (!SameDate(hit.st, day)) continue;
        if (!found) cell = RECT{x, y, x + 1, y + 1};
        found = true;
        cell.left = std::min(cell.left, static_cast<LONG>(x));
        cell.right = std::max(cell.right, static_cast<LONG>(x + 1));
        cell.bottom = std::max(cell.bottom, static_cast<LONG>(y + 1));
      }
    return cell;
  }
  SYSTEMTIME Get(DWORD* flag = nullptr) {
    SYSTEMTIME st{};
    DWORD r = static_cast<DWORD>(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)));
    if (flag) *flag = r;
    return st;
  }
  BOOL Set(const SYSTEMTIME& st) {
    return static_cast<BOOL>(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  }
  void Format(const char16_t* f) { SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(f)); }
};

TEST_F(DatePickerTest, FormatsShowTheDateAndReadBack) {
  struct Case {
    DWORD style;
    const char16_t* format;  // null: the style's locale format
    const char16_t* text;
    bool hasDate, hasTime;
  };
  const Case cases[] = {
      {DTS_SHORTDATEFORMAT, nullptr, u"2024-3-5", true, false},
      {DTS_SHORTDATECENTURYFORMAT, nullptr, u"2024-3-5", true, false},
      {DTS_LONGDATEFORMAT, nullptr, u"2024年3月5日", true, false},
      {DTS_TIMEFORMAT, nullptr, u"9:07:08", false, true},
      {0, u"yyyy-MM-dd", u"2024-03-05", true, false},
      {0, u"yyyy-MM", u"2024-03", false, false},
      {0, u"yyyy", u"2024", false, false},
      {0, u"HH:mm", u"09:07", false, true},
      {0, u"yyyy-MM-dd HH:mm:ss", u"2024-03-05 09:07:08", true, true},
      {0, u"yy/M/d dddd", u"24/3/5 星期二", false, false},
      {0, u"hh:mm tt", u"09:07 上午", false, false},
      {0, u"'Day' d 'o''clock' MMMM", u"Day 5 o'clock 三月", false, false},
  };
  MakeParent();
  for (const Case& c : cases) {
    MakePicker(c.style);
    ASSERT_TRUE(Set(Date(2024, 3, 5, 9, 7, 8)));
    if (c.format) Format(c.format);
    std::u16string text = TextOf(picker);
    EXPECT_EQ(std::u16string(c.text), text) << static_cast<int>(c.style);
    EXPECT_EQ(static_cast<LRESULT>(text.size()), SendMessageW(picker, WM_GETTEXTLENGTH, 0, 0));
    if (c.hasDate || c.hasTime) {
      // The text goes into SQL as a date: it must read back as the same one.
      platform::locale::DateFields f;
      ASSERT_TRUE(platform::locale::ParseDate(std::u16string_view(text), 0x0804, 0, &f)) << platform::Utf16ToUtf8(text);
      if (c.hasDate) {
        EXPECT_EQ(2024, f.year);
        EXPECT_EQ(3, f.month);
        EXPECT_EQ(5, f.day);
      }
      if (c.hasTime) {
        EXPECT_EQ(9, f.hour);
        EXPECT_EQ(7, f.minute);
      }
    }
    DestroyWindow(picker);
  }
  // ANSI callers read the text in GBK.
  MakePicker(DTS_LONGDATEFORMAT);
  ASSERT_TRUE(Set(Date(2024, 3, 5)));
  char buf[64] = {};
  GetWindowTextA(picker, buf, 64);
  EXPECT_STREQ("2024年3月5日", buf);
  // A null format returns to the style's.
  Format(u"yyyy");
  SendMessageW(picker, DTM_SETFORMATW, 0, 0);
  EXPECT_EQ(u"2024年3月5日", TextOf(picker));
  SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("yyyy'年'"));
  EXPECT_EQ(u"2024年", TextOf(picker));
}

TEST_F(DatePickerTest, ImpossibleDatesAreRefusedAndTheOldValueKept) {
  MakePicker(DTS_SHORTDATEFORMAT);
  DWORD flag = 0;
  SYSTEMTIME now = Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), flag);
  EXPECT_TRUE(SameDate(now, Date(2024, 3, 5)));  // today from the clock
  EXPECT_EQ(10, now.wHour);

  ASSERT_TRUE(Set(Date(2009, 2, 28)));
  const SYSTEMTIME bad[] = {Date(2009, 2, 31), Date(2023, 2, 29), Date(2009, 13, 1), Date(2009, 0, 1),
                            Date(2009, 4, 31), Date(2009, 1, 0),  Date(1600, 1, 1), Date(2009, 1, 1, 24),
                            Date(2009, 1, 1, 0, 60)};
  for (const SYSTEMTIME& b : bad) EXPECT_FALSE(Set(b)) << b.wYear << "-" << b.wMonth << "-" << b.wDay;
  EXPECT_TRUE(SameDate(Get(), Date(2009, 2, 28)));
  EXPECT_EQ(u"2009-2-28", TextOf(picker));
  EXPECT_TRUE(Set(Date(2024, 2, 29)));
  EXPECT_EQ(4, Get().wDayOfWeek);  // worked out, whatever the caller passed
  EXPECT_EQ(static_cast<LRESULT>(GDT_ERROR), SendMessageW(picker, DTM_GETSYSTEMTIME, 0, 0));
  // Without DTS_SHOWNONE there is always a date.
  EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_TRUE(Of(DTN_DATETIMECHANGE).empty());  // messages do not notify
}

TEST_F(DatePickerTest, RangeRefusesAndClampsDates) {
  MakePicker(0);
  Format(u"yyyy-MM-dd");
  SYSTEMTIME lim[2] = {Date(2024, 1, 1), Date(2024, 12, 31, 23, 59, 59)};
  ASSERT_TRUE(SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(lim)));
  SYSTEMTIME got[2] = {};
  EXPECT_EQ(GDTR_MIN | GDTR_MAX, SendMessageW(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)));
  EXPECT_EQ(12, got[1].wMonth);
  EXPECT_FALSE(Set(Date(2025, 1, 1)));
  ASSERT_TRUE(Set(Date(2024, 12, 30)));
  // Stepping the year past the end stops at the end.
  SetFocus(picker);
  Key(VK_UP);
  EXPECT_EQ(u"2024-12-31", TextOf(picker));
  ASSERT_EQ(1u, Of(DTN_DATETIMECHANGE).size());
}

TEST_F(DatePickerTest, ShowNoneRoundTripsAndSpaceToggles) {
  MakePicker(DTS_SHOWNONE);
  DWORD flag = 0;
  Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), flag);  // starts checked
  EXPECT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_NONE), flag);
  ASSERT_TRUE(Set(Date(2024, 6, 1)));
  SYSTEMTIME st = Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), flag);
  EXPECT_TRUE(SameDate(st, Date(2024, 6, 1)));

  SetFocus(picker);
  Key(VK_SPACE);
  Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_NONE), flag);
  // Unchecked, the fields take no keys.
  Key(VK_UP);
  Key(VK_SPACE);
  st = Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), flag);
  EXPECT_TRUE(SameDate(st, Date(2024, 6, 1)));
  auto ch = Of(DTN_DATETIMECHANGE);
  ASSERT_EQ(2u, ch.size());
  EXPECT_EQ(static_cast<DWORD>(GDT_NONE), ch[0].flags);
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), ch[1].flags);
  EXPECT_TRUE(SameDate(ch[1].st, Date(2024, 6, 1)));

  // A click on the check box toggles it too.
  Click(picker, POINT{6, 9});
  Get(&flag);
  EXPECT_EQ(static_cast<DWORD>(GDT_NONE), flag);
}

TEST_F(DatePickerTest, KeysEditEachFieldAndNotifyEveryChange) {
  MakePicker(0);
  Format(u"yyyy-MM-dd");
  ASSERT_TRUE(Set(Date(2024, 3, 31, 8, 0, 0)));
  SetFocus(picker);
  notes.clear();
  struct Step {
    std::function<void()> act;
    const char16_t* text;
    size_t notifies;
  };
  const Step steps[] = {
      {[&] { Key(VK_UP); }, u"2025-03-31", 1},       // the year field is first
      {[&] { Key(VK_RIGHT); }, u"2025-03-31", 0},   // to the month
      {[&] { Key(VK_DOWN); }, u"2025-02-28", 1},     // the day kept inside February
      {[&] { Key(VK_DOWN); }, u"2025-01-28", 1},
      {[&] { Key(VK_DOWN); }, u"2025-12-28", 1},     // wraps within the field
      {[&] { Type("0"); }, u"2025-12-28", 0},       // no month 0 yet
      {[&] { Type("4"); }, u"2025-04-28", 1},
      {[&] { Type("11"); }, u"2025-11-28", 2},          // "1", then "11"
      {[&] { Key(VK_RIGHT); }, u"2025-11-28", 0},   // to the day
      {[&] { Key(VK_END); }, u"2025-11-30", 1},
      {[&] { Key(VK_UP); }, u"2025-11-01", 1},
      {[&] { Type("3"); }, u"2025-11-03", 1},
      {[&] { Type("1"); }, u"2025-11-30", 1},        // 31 is past November's end
      {[&] { Key(VK_HOME); }, u"2025-11-01", 1},
      {[&] { Key(VK_LEFT); Key(VK_LEFT); }, u"2025-11-01", 0},
      {[&] { Type("200"); }, u"200-11-01", 0},      // four digits make a year
      {[&] { Type("9"); }, u"2009-11-01", 1},
      {[&] { Type("-"); }, u"2009-11-01", 0},       // the separator moves on
      {[&] { Key(VK_UP); }, u"2009-12-01", 1},
  };
  size_t expected = 0;
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(std::u16string(s.text), TextOf(picker));
    expected += s.notifies;
    ASSERT_EQ(expected, Of(DTN_DATETIMECHANGE).size()) << "after " << platform::Utf16ToUtf8(s.text);
  }
  auto last = Of(DTN_DATETIMECHANGE).back();
  EXPECT_EQ(static_cast<DWORD>(GDT_VALID), last.flags);
  EXPECT_TRUE(SameDate(last.st, Date(2009, 12, 1)));
  EXPECT_EQ(8, last.st.wHour);  // the time of day is left alone

  // Focus notifications.
  SetFocus(parent);
  EXPECT_FALSE(Of(NM_KILLFOCUS).empty());
}

// Dates typed field by field ('>' is the Right key), into a picker whose
// owner recounts on every change by setting the same format and the value
// it read back, and into one whose owner does nothing: the field the user
// moved to stays selected with the digits typed into it, and years of one
// or two digits (or with leading zeros) fall in 1930-2029.
TEST_F(DatePickerTest, TypedDatesSurviveAnOwnerThatRecountsOnEveryChange) {
  struct Row {
    const char16_t* format;
    const char* typed;
    const char16_t* text;
  } rows[] = {
      {u"yyyy-MM-dd", "2026>09>25", u"2026-09-25"},
      {u"yyyy-MM", "2025>06", u"2025-06"},
      {u"yyyy-MM-dd", ">05>07", u"2024-05-07"},  // leading zeros in month and day
      {u"yyyy-MM-dd", "26>", u"2026-03-05"},
      {u"yyyy-MM-dd", "29>", u"2029-03-05"},
      {u"yyyy-MM-dd", "30>", u"1930-03-05"},
      {u"yyyy-MM-dd", "7>", u"2007-03-05"},
      {u"yyyy-MM-dd", "0026", u"2026-03-05"},
      {u"yyyy-MM-dd", "019>", u"2019-03-05"},
      {u"yy-MM-dd", "98>", u"98-03-05"},
  };
  for (bool recounts : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(recounts ? "recounting owner: " : "quiet owner: ") + r.typed);
      MakePicker(0);
      Format(r.format);
      ASSERT_TRUE(Set(Date(2024, 3, 5)));
      const std::u16string format = r.format;
      answers.clear();
      if (recounts)
        answers[DTN_DATETIMECHANGE] = [&](NMHDR*) -> LRESULT {
          SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
          SYSTEMTIME now = Get();
          Set(now);
          return 0;
        };
      SetFocus(picker);
      for (const char* c = r.typed; *c; ++c) {
        if (*c == '>') {
          Key(VK_RIGHT);
        } else {
          const char digit[2] = {*c, 0};
          Type(digit);
        }
      }
      EXPECT_EQ(std::u16string(r.text), TextOf(picker));
      answers.clear();
      DestroyWindow(picker);
    }
  }
}

TEST_F(DatePickerTest, TimeFieldsWrapAndTwelveHourClockKeepsItsHalf) {
  MakePicker(DTS_TIMEFORMAT);
  ASSERT_TRUE(Set(Date(2024, 3, 5, 23, 59, 0)));
  SetFocus(picker);
  Key(VK_UP);
  EXPECT_EQ(u"0:59:00", TextOf(picker));
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(u"0:00:00", TextOf(picker));
  EXPECT_TRUE(SameDate(Get(), Date(2024, 3, 5)));  // the date does not roll over

  Format(u"h:mm tt");
  ASSERT_TRUE(Set(Date(2024, 3, 5, 11, 30, 0)));
  Key(VK_UP);
  EXPECT_EQ(u"12:30 上午", TextOf(picker));
  EXPECT_EQ(0, Get().wHour);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(u"12:30 下午", TextOf(picker));
  EXPECT_EQ(12, Get().wHour);
}

TEST_F(DatePickerTest, CallbackFieldsAskAnAnsiOwner) {
  MakeParent(/*ansi=*/true);
  answers[DTN_FORMATQUERYA] = [](NMHDR* nm) {
    reinterpret_cast<NMDATETIMEFORMATQUERYA*>(nm)->szMax = SIZE{30, 12};
    return LRESULT{0};
  };
  answers[DTN_FORMATA] = [](NMHDR* nm) {
    auto* f = reinterpret_cast<NMDATETIMEFORMATA*>(nm);
    EXPECT_STREQ("XX", f->pszFormat);
    std::snprintf(f->szDisplay, sizeof f->szDisplay, "第%d季", (f->st.wMonth - 1) / 3 + 1);
    return LRESULT{0};
  };
  answers[DTN_WMKEYDOWNA] = [](NMHDR* nm) {
    auto* k = reinterpret_cast<NMDATETIMEWMKEYDOWNA*>(nm);
    if (k->nVirtKey == VK_UP) k->st.wMonth = static_cast<WORD>(k->st.wMonth + 3);
    return LRESULT{0};
  };
  MakePicker(0, true);
  EXPECT_TRUE(Of(DTN_FORMATW).empty());
  SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("XX yyyy"));
  ASSERT_TRUE(Set(Date(2024, 3, 5)));
  EXPECT_EQ(u"第1季 2024", TextOf(picker));
  SetFocus(picker);
  UpdateWindow(picker);
  EXPECT_FALSE(Of(DTN_FORMATQUERYA).empty());
  notes.clear();
  Key(VK_UP);
  EXPECT_EQ(u"第2季 2024", TextOf(picker));
  EXPECT_EQ(1u, Of(DTN_WMKEYDOWNA).size());
  EXPECT_EQ(1u, Of(DTN_DATETIMECHANGE).size());
}

TEST_F(DatePickerTest, DropDownCalendarPicksADate) {
  MakePicker(DTS_SHORTDATEFORMAT);
  ASSERT_TRUE(Set(Date(2024, 3, 5, 14, 0, 0)));
  RECT rc{};
  GetClientRect(picker, &rc);
  Click(picker, POINT{rc.right - 5, rc.bottom / 2});
  ASSERT_EQ(1u, Of(DTN_DROPDOWN).size());
  HWND cal = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(IsWindowVisible(cal));
  EXPECT_EQ(parent, GetActiveWindow());  // the drop-down never takes the activation
  EXPECT_EQ(picker, GetFocus());
  RECT pr{}, cr{};
  GetWindowRect(picker, &pr);
  GetWindowRect(cal, &cr);
  EXPECT_EQ(pr.left, cr.left);
  EXPECT_EQ(pr.bottom, cr.top);
  SYSTEMTIME sel{};
  SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_TRUE(SameDate(sel, Date(2024, 3, 5)));

  // Find the 20th and click it.
  POINT at{-1, -1};
  RECT cc{};
  GetClientRect(cal, &cc);
  for (int y = 0; y < cc.bottom && at.x < 0; y += 2)
    for (int x = 0; x < cc.right; x += 2) {
      MCHITTESTINFO hi{};
      hi.cbSize = sizeof(hi);
      hi.pt = POINT{x, y};
      if (SendMessageW(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)) ==
              static_cast<LRESULT>(MCHT_CALENDARDATE) &&
          hi.st.wDay == 20) {
        at = POINT{x + 3, y + 3};
        break;
      }
    }
  ASSERT_GE(at.x, 0);
  notes.clear();
  Click(cal, at);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_EQ(nullptr, reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)));
  std::vector<UINT> codes;
  for (UINT c : Codes())
    if (c == DTN_DATETIMECHANGE || c == DTN_CLOSEUP) codes.push_back(c);
  EXPECT_EQ((std::vector<UINT>{DTN_DATETIMECHANGE, DTN_CLOSEUP}), codes);
  SYSTEMTIME st = Get();
  EXPECT_TRUE(SameDate(st, Date(2024, 3, 20)));
  EXPECT_EQ(14, st.wHour);
  EXPECT_EQ(u"2024-3-20", TextOf(picker));

  // Alt+Down drops it, keys move its selection, Esc closes without a change.
  notes.clear();
  Key(VK_DOWN, /*alt=*/true);
  cal = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(cal, nullptr);
  Key(VK_RIGHT);
  SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_TRUE(SameDate(sel, Date(2024, 3, 21)));
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_TRUE(SameDate(Get(), Date(2024, 3, 20)));
  EXPECT_TRUE(Of(DTN_DATETIMECHANGE).empty());
  EXPECT_EQ(1u, Of(DTN_CLOSEUP).size());

  // F4 drops it, Enter takes the calendar's day; a click elsewhere closes.
  Key(VK_F4);
  Key(VK_LEFT);
  Key(VK_RETURN);
  EXPECT_TRUE(SameDate(Get(), Date(2024, 3, 19)));
  Key(VK_F4);
  cal = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(cal, nullptr);
  Click(parent, POINT{400, 300});
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_TRUE(SameDate(Get(), Date(2024, 3, 19)));
}

TEST_F(DatePickerTest, AppCanParseHandsTypedTextToTheOwner) {
  MakeParent();
  std::u16string seen;
  answers[DTN_USERSTRINGW] = [&](NMHDR* nm) {
    auto* us = reinterpret_cast<NMDATETIMESTRINGW*>(nm);
    seen = us->pszUserString;
    if (seen == u"明天") us->st = Date(2024, 3, 6, 10, 20, 30);
    return LRESULT{0};
  };
  MakePicker(DTS_APPCANPARSE);
  SetFocus(picker);
  Key(VK_F2);
  HWND edit = GetFocus();
  ASSERT_NE(edit, picker);
  EXPECT_EQ(picker, GetParent(edit));
  EXPECT_EQ(u"2024-3-5", TextOf(edit));
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"明天"));
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(picker, GetFocus());
  EXPECT_EQ(u"明天", seen);
  EXPECT_TRUE(SameDate(Get(), Date(2024, 3, 6)));
  EXPECT_EQ(1u, Of(DTN_DATETIMECHANGE).size());
  // Esc leaves the date alone and tells nobody.
  Key(VK_F2);
  Key(VK_ESCAPE);
  EXPECT_EQ(1u, Of(DTN_USERSTRINGW).size());
}

TEST_F(DatePickerTest, SpinButtonsStepTheSelectedField) {
  MakePicker(DTS_UPDOWN);
  ASSERT_TRUE(Set(Date(2024, 3, 5)));
  RECT rc{};
  GetClientRect(picker, &rc);
  Click(picker, POINT{rc.right - 5, 3});
  EXPECT_EQ(u"2025-3-5", TextOf(picker));
  Click(picker, POINT{rc.right - 5, rc.bottom - 3});
  Click(picker, POINT{rc.right - 5, rc.bottom - 3});
  EXPECT_EQ(u"2023-3-5", TextOf(picker));
  EXPECT_EQ(nullptr, reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)));
  EXPECT_EQ(3u, Of(DTN_DATETIMECHANGE).size());
}

// The arrows show on screen in both halves of the button strip, dark while
// the value can be stepped and greyed while it cannot; a greyed arrow
// steps nothing.
TEST_F(DatePickerTest, SpinArrowsShowInBothHalvesAndGreyWithTheValue) {
  MakePicker(DTS_UPDOWN | DTS_SHOWNONE);
  Format(u"yyyy-MM");
  RECT rc{};
  GetClientRect(picker, &rc);
  const int w = GetSystemMetrics(SM_CXVSCROLL), mid = rc.bottom / 2;
  // Inside each half, clear of the button's edges.
  const RECT halves[] = {{rc.right - w + 2, 2, rc.right - 2, mid - 2},
                         {rc.right - w + 2, mid + 2, rc.right - 2, rc.bottom - 2}};
  struct Row {
    const char* what;
    bool date, enabled;
  } rows[] = {{"enabled", true, true}, {"disabled", true, false}, {"no date", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.date)
      ASSERT_TRUE(Set(Date(2024, 3, 5)));
    else
      SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    EnableWindow(picker, row.enabled);
    wmtest::Pump();
    screentest::Compose();
    const bool live = row.date && row.enabled;
    for (const RECT& half : halves) {
      const int dark = screentest::ClientCount(picker, half, GetSysColor(COLOR_BTNTEXT));
      const int grey = screentest::ClientCount(picker, half, GetSysColor(COLOR_3DSHADOW));
      EXPECT_GT(live ? dark : grey, 2);
      if (!live) {
        EXPECT_EQ(dark, 0);
      }
    }
    const size_t changes = Of(DTN_DATETIMECHANGE).size();
    Click(picker, POINT{rc.right - w / 2, 3});
    EXPECT_EQ(Of(DTN_DATETIMECHANGE).size(), changes + (live ? 1 : 0));
    if (live) {
      EXPECT_EQ(u"2025-03", TextOf(picker));
    }
  }
}

TEST_F(DatePickerTest, Screenshot) {
  MakeParent();
  SendMessageW(parent, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  HWND date = MakePicker(DTS_SHORTDATEFORMAT | DTS_SHOWNONE, false, 150);
  HWND time = MakeControl(DATETIMEPICK_CLASSW, DTS_TIMEFORMAT, 200, 10, 110, 22, 1002);
  HWND longDate = MakeControl(DATETIMEPICK_CLASSW, DTS_LONGDATEFORMAT, 330, 10, 150, 22, 1003);
  HWND cal = MakeControl(MONTHCAL_CLASSW, MCS_WEEKNUMBERS, 330, 50, 240, 200, 1004);
  SYSTEMTIME t = Date(2024, 3, 5, 9, 30, 0);
  SendMessageW(time, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  SendMessageW(longDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  SetFocus(time);
  Key(VK_RIGHT);
  SetFocus(date);
  Key(VK_DOWN, true);
  HWND drop = reinterpret_cast<HWND>(SendMessageW(date, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(drop, nullptr);
  wmtest::Pump();
  UpdateWindow(cal);
  screentest::Compose();

  // Each calendar circles today in red and fills its selected day with the
  // title colour; the day beside it is not filled.
  for (HWND c : {cal, drop}) {
    SCOPED_TRACE(c == cal ? "calendar" : "drop-down");
    RECT client;
    GetClientRect(c, &client);
    EXPECT_GT(screentest::ClientCount(c, client, RGB(255, 0, 0)), 20);
    COLORREF title = static_cast<COLORREF>(SendMessageW(c, MCM_GETCOLOR, MCSC_TITLEBK, 0));
    SYSTEMTIME sel{};
    SendMessageW(c, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
    SYSTEMTIME next = sel;  // a neighbouring day of the same month
    next.wDay = static_cast<WORD>(sel.wDay > 1 ? sel.wDay - 1 : sel.wDay + 1);
    RECT selCell = DayCell(c, sel), nextCell = DayCell(c, next);
    ASSERT_FALSE(IsRectEmpty(&selCell));
    ASSERT_FALSE(IsRectEmpty(&nextCell));
    int area = (selCell.right - selCell.left) * (selCell.bottom - selCell.top);
    EXPECT_GT(screentest::ClientCount(c, selCell, title), area / 3);
    EXPECT_EQ(screentest::ClientCount(c, nextCell, title), 0);
  }
  // The pickers show their dates as text on the window colour, left of
  // their buttons (smoothed text: what differs from the fill).
  for (HWND p : {date, time, longDate}) {
    RECT text;
    GetClientRect(p, &text);
    text.right -= GetSystemMetrics(SM_CXVSCROLL);
    InflateRect(&text, -1, -1);
    EXPECT_GT(screentest::ClientCountOther(p, text, GetSysColor(COLOR_WINDOW)), 30);
    EXPECT_GT(screentest::ClientCount(p, text, GetSysColor(COLOR_WINDOW)), text.right * text.bottom / 2);
  }
  EXPECT_TRUE(platform::SaveScreenForInspection("datetime.png"));
}

}  // namespace
