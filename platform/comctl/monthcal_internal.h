// The month calendar's state and layout, shared by its messages, mouse and
// keyboard handling and painting, and the hooks the date picker uses to run
// one as its drop-down.
#pragma once

#include <string>
#include <vector>

#include "platform/comctl/monthcal.h"

namespace platform::monthcal {

// Where the parts of the calendar lie, from the font and the client size.
struct Layout {
  int cellW = 0, cellH = 0;
  int titleH = 0, namesH = 0;
  int weekW = 0;            // the week-number column (0 without it)
  int monthW = 0, monthH = 0;
  int todayH = 0;           // the "today" line (0 with MCS_NOTODAY)
  int gap = 0;              // between months
  int cols = 1, rows = 1;
  int originX = 0, originY = 0;
};

struct MonthCal {
  HWND hwnd = nullptr;
  HWND notify = nullptr;
  DWORD style = 0;
  HFONT font = nullptr;
  HFONT boldFont = nullptr;  // made from `font` for bold days and the today line
  COLORREF colors[6] = {};

  SYSTEMTIME selStart{}, selEnd{};  // equal in single selection
  SYSTEMTIME anchor{};              // where a multiple selection grows from
  int firstMonth = 0;               // dtcal::MonthIndex of the first month shown
  SYSTEMTIME today{};
  bool todaySet = false;
  int firstDay = 0;  // 0 = Monday ... 6 = Sunday, as the locale counts
  bool firstDaySet = false;
  DWORD rangeFlags = 0;
  SYSTEMTIME rangeMin{}, rangeMax{};
  int maxSel = 7;
  int monthDelta = 0;  // 0: the number of months shown
  std::vector<MONTHDAYSTATE> dayState;
  int dayStateFirst = 0;  // month index of dayState[0]

  Layout lay;
  bool hasFocus = false;

  // Mouse tracking.
  enum class Track { None, Days, Prev, Next } track = Track::None;
  bool pressedInside = false;
  bool selChangedInTrack = false;

  // The title's year spin (shown after a click on the year) and the month
  // menu (open while a click on the month runs it).
  bool yearSpin = false;
  int spinMonth = 0;
  bool inMenu = false;

  // Drop-down use: owned by a date picker, never activated, holding the
  // capture, closing on a click outside.
  bool dropMode = false;
  void (*onOutsideClick)(HWND owner) = nullptr;
  HWND dropOwner = nullptr;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool Multi() const { return (style & MCS_MULTISELECT) != 0; }
  int Shown() const { return lay.cols * lay.rows; }
  int Delta() const { return monthDelta > 0 ? monthDelta : Shown(); }

  SYSTEMTIME Today() const;
  int FirstDaySundayBased() const { return (firstDay + 1) % 7; }

  // Layout and hit testing (monthcal_layout.cpp).
  void ComputeLayout();
  SIZE MinSize() const;
  RECT MonthRect(int i) const;  // the i-th month shown, title included
  RECT TitleRect(int i) const;
  RECT PrevButton() const;
  RECT NextButton() const;
  RECT TodayRect() const;
  // Leading cells before the 1st of a month in its grid.
  int LeadDays(int monthIndex) const;
  // The date in a grid cell of month i (row 0..5, col 0..6); which month
  // it falls in tells trailing days apart.
  SYSTEMTIME CellDate(int i, int row, int col) const;
  RECT CellRect(int i, int row, int col) const;
  bool DateCell(const SYSTEMTIME& d, int* i, int* row, int* col) const;
  UINT HitTest(POINT pt, SYSTEMTIME* st) const;
  // The title's year and month spans (client coordinates) of month i.
  void TitleParts(HDC dc, int i, RECT* year, RECT* month, std::u16string* text, RECT* textRc) const;
  int WeekNumber(const SYSTEMTIME& rowStart) const;
  RECT YearSpinRect() const;

  // Range and selection (monthcal.cpp).
  bool InRange(const SYSTEMTIME& d) const;
  SYSTEMTIME ClampToRange(const SYSTEMTIME& d) const;
  int FirstAllowedMonth() const;
  int LastAllowedFirstMonth() const;
  // Scrolls so that month index `first` is the first shown (clamped to the
  // range); asks for day states. True when it moved.
  bool ScrollTo(int first);
  void EnsureVisible(const SYSTEMTIME& d);
  // Sets the selection from user action; MCN_SELCHANGE when it changed.
  bool UserSelect(const SYSTEMTIME& a, const SYSTEMTIME& b);
  void NotifySel(UINT code);
  void AskDayState();
  bool IsBold(const SYSTEMTIME& d) const;
  // The day-state range: the first month with a day shown and their count.
  int DayStateRange(int* first) const;

  void UpdateFonts();
  void Paint(HDC dc);
};

MonthCal* FromHwnd(HWND hwnd);

// Mouse and keyboard (monthcal_input.cpp). True when handled.
LRESULT OnMouse(MonthCal* mc, UINT msg, WPARAM wp, LPARAM lp);
bool OnKey(MonthCal* mc, UINT vk);
void OnTimer(MonthCal* mc, UINT_PTR id);

// The narrow weekday names the grid heads its columns with, Monday first.
std::u16string NarrowDayName(int mondayBased);
// "今天: 2024-3-5" for the line under the months.
std::u16string TodayLineText(const SYSTEMTIME& today);

// For the date picker: run `hwnd` as a drop-down for `owner`; a click outside
// it calls `outside(owner)`. Holding the capture ends with EndDropMode.
void BeginDropMode(HWND hwnd, HWND owner, void (*outside)(HWND owner));
void EndDropMode(HWND hwnd);
// Keys the date picker forwards while its calendar is down.
bool ForwardKey(HWND hwnd, UINT vk);

}  // namespace platform::monthcal
