/*
 * Draws a month grid on an owner-draw button and lets the mouse pick a day. Changes to the month
 * only mark the layout stale; the next paint runs Layout, which finds the month's first Gregorian
 * date and fills one cell per day, and then draws everything through a memory DC. The mouse
 * handlers record a hover cell and a pending click and ask for a repaint. DrawCells resolves that
 * click, since only there is a grid position matched to a day, so painting can change the chosen
 * day as well as m_bNoDayShown.
 */
#include "controls/calendar_ctrl.h"

#include <algorithm>
#include <list>

#include "controls/lunar_calendar.h"
#include "platform/afx/afx_time.h"

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;  // the header and five week rows
// The leap-month box: its side, and the room kept between it and the last
// weekday name.
constexpr int kLeapBoxSize = 15;
constexpr int kLeapBoxGap = 2;

const char* const kWeekdaysSundayFirst[kColumns] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kWeekdaysMondayFirst[kColumns] = {"一", "二", "三", "四", "五", "六", "日"};

// 1900 is divisible by 100 but not by 400 and is no leap year; 2000 is one.
bool IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidYearMonth(int year, int month) { return year >= 1 && year <= 9999 && month >= 1 && month <= 12; }

// 0 = Sunday; day numbers count from 1970-01-01, a Thursday.
int WeekdayOf(LONGLONG dayNumber) { return static_cast<int>(((dayNumber % 7) + 7 + 4) % 7); }

SYSTEMTIME DateOf(LONGLONG dayNumber) {
  int y = 0, m = 0, d = 0;
  platform::CivilFromDays(dayNumber, &y, &m, &d);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wDayOfWeek = static_cast<WORD>(WeekdayOf(dayNumber));
  st.wSecond = 1;  // the day taken at 00:00:01
  return st;
}

// The caller owns the font and must keep it alive while it is selected; the pointer is returned so
// that the call can sit inside SelectObject.
CFont* MakeFont(CFont& font, int height, int weight, const char* face) {
  font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  return &font;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCalendarCtrl, CButton)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CCalendarCtrl::CCalendarCtrl() = default;

CCalendarCtrl::~CCalendarCtrl() { m_memDC.Release(); }

// Like the other setters, this checks nothing and does not repaint. Several can be called in a row
// at the cost of a single Layout on the next paint.
void CCalendarCtrl::SetYear(int year) {
  m_nYear = year;
  m_bLayoutStale = true;
}

void CCalendarCtrl::SetMonth(int month) {
  m_nMonth = month;
  m_bLayoutStale = true;
}

void CCalendarCtrl::SetDay(int day) {
  m_nDay = day;
  m_bLayoutStale = true;
}

void CCalendarCtrl::SetLunar(bool lunar) {
  m_bLunar = lunar;
  m_bLayoutStale = true;
}

void CCalendarCtrl::SetLeapMonth(bool leap) {
  m_bLeapMonth = leap;
  m_bLayoutStale = true;
}

// The calendar used comes from m_bLunar, not from an argument, so the mode must be set before
// asking for a length.
int CCalendarCtrl::DaysInMonth(int year, int month, bool leap) const {
  if (m_bLunar) {
    std::list<LunarDayEntry> ordinary, leapDays;
    ListLunarMonthDays(year, month, ordinary, leapDays);
    return static_cast<int>(leap ? leapDays.size() : ordinary.size());
  }
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsGregorianLeapYear(year) ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

void CCalendarCtrl::Layout() {
  // The month's first day as a Gregorian date; a lunar month that does not
  // exist falls back to the Gregorian month of the same numbers.
  bool firstValid = false;
  LONGLONG first = 0;
  // The range check comes before the narrowing to WORD, which would otherwise turn an out-of-range
  // year into a different one.
  if (m_bLunar && IsValidYearMonth(m_nYear, m_nMonth)) {
    SYSTEMTIME lunar{};
    lunar.wYear = static_cast<WORD>(m_nYear);
    lunar.wMonth = static_cast<WORD>(m_nMonth);
    lunar.wDay = 1;
    SYSTEMTIME solar{};
    if (LunarToSolar(lunar, &solar, m_bLeapMonth ? TRUE : FALSE)) {
      first = platform::DaysFromCivil(solar.wYear, solar.wMonth, solar.wDay);
      firstValid = true;
    }
  }
  if (!firstValid && IsValidYearMonth(m_nYear, m_nMonth)) {
    first = platform::DaysFromCivil(m_nYear, m_nMonth, 1);
    firstValid = true;
  }

  // The count follows the month asked for, even when the first day came from the Gregorian
  // fallback. A leap month the year does not have gives 0, hence no cells, and m_bNoDayShown stays
  // set after the paint.
  const int n = DaysInMonth(m_nYear, m_nMonth, m_bLeapMonth);
  // Asked with the leap flag fixed to true, so the box is offered while either of the two months
  // is shown.
  m_bHasLeapMonth = m_bLunar && DaysInMonth(m_nYear, m_nMonth, true) > 0;
  // Day number 0 gives (0 + 7 + 4) % 7 = 4, a Thursday. The added 7 keeps the result from going
  // negative before 1970: day -1 gives 10 % 7 = 3, a Wednesday.
  m_nFirstColumn = firstValid ? WeekdayOf(first) : 0;
  m_nStartRow = 1;

  m_cells.assign(static_cast<size_t>(n), DayCell{});
  for (int i = 0; i < n; ++i) {
    DayCell& cell = m_cells[static_cast<size_t>(i)];
    // Reached when the year is out of range but the month is not: year 0, month 4 in Gregorian
    // mode still yields 30 cells, each with day -1.
    if (!firstValid) {
      cell.day = m_bLunar ? 0 : -1;
      continue;
    }
    // Both modes step through consecutive Gregorian days; lunar mode converts each one back, so
    // the lunar day and label come from the conversion and not from the index.
    const SYSTEMTIME day = DateOf(first + i);
    if (m_bLunar) {
      SYSTEMTIME lunar{};
      BOOL leap = FALSE;
      // When the conversion fails the cell keeps its defaults, day 0 and an empty label.
      if (SolarToLunar(&day, &lunar, &leap)) {
        cell.day = lunar.wDay;
        FormatLunarDate(cell.label, &lunar, leap, FALSE);
      }
    } else {
      cell.day = day.wDay;
    }
  }
  m_bLayoutStale = false;
}

void CCalendarCtrl::CellAt(int x, int y, int* column, int* row) const {
  CRect rc;
  GetClientRect(&rc);
  const double cw = rc.Width() / static_cast<double>(kColumns);
  const double ch = rc.Height() / static_cast<double>(kRows);
  *column = cw > 0 ? static_cast<int>(x / cw) : 0;
  *row = ch > 0 ? static_cast<int>(y / ch) : 0;
}

void CCalendarCtrl::PaintTo(CDC* target) {
  // Must run before any drawing: the header's width depends on m_bHasLeapMonth and the grid on
  // m_cells.
  if (m_bLayoutStale) Layout();
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  const int h = rc.Height();
  // Leaving here keeps m_bNoDayShown as the last completed paint set it.
  if (w <= 0 || h <= 0 || !m_memDC.Create(target, w, h)) return;
  // Assumed until DrawCells meets a cell that carries the chosen day.
  m_bNoDayShown = true;
  const double cw = w / static_cast<double>(kColumns);
  const double ch = h / static_cast<double>(kRows);
  CDC& dc = m_memDC;

  const COLORREF oldText = dc.GetTextColor();
  CBrush* oldBrush = dc.GetCurrentBrush();
  HGDIOBJ oldBrushHandle = oldBrush ? oldBrush->GetSafeHandle() : nullptr;
  HGDIOBJ oldFont = dc.GetCurrentFont() ? dc.GetCurrentFont()->GetSafeHandle() : nullptr;

  dc.FillSolidRect(0, 0, w, h, m_crBackground);
  CBrush frame;
  frame.CreateSolidBrush(m_crFrame);
  dc.FrameRect(CRect(0, 0, w, h), &frame);
  {
    CPen line(PS_SOLID, 1, m_crFrame);
    CPen* oldPen = dc.SelectObject(&line);
    // The header fill that follows covers the rows above this one, so the line survives it.
    dc.MoveTo(0, static_cast<int>(ch));
    dc.LineTo(w, static_cast<int>(ch));
    dc.SelectObject(oldPen);
  }

  // Header row of weekday names.
  dc.FillSolidRect(0, 0, w, static_cast<int>(ch), m_crHeader);
  dc.SetTextColor(m_crHeaderText);
  dc.SetBkMode(TRANSPARENT);
  // With the leap-month box in the header's right corner, the last name is
  // centred in what the box leaves of its cell, and every name takes a
  // font small enough for that room.
  const int lastLeft = static_cast<int>((kColumns - 1) * cw);
  const int lastRight = m_bHasLeapMonth ? LeapBoxRect().left - kLeapBoxGap : w;
  CFont headerFont;
  // At 210 by 160 pixels, h / 8 is 20. With the box, the last cell runs from 180 to 192, so the
  // font shrinks to 12. The lower bound of 1 matters because CreateFont takes height 0 as a
  // request for a default size.
  dc.SelectObject(MakeFont(headerFont, std::max(1, std::min(h / 8, lastRight - lastLeft)), FW_BOLD, "宋体"));
  const char* const* names = m_bSundayFirst ? kWeekdaysSundayFirst : kWeekdaysMondayFirst;
  for (int i = 0; i < kColumns; ++i) {
    CRect cell(static_cast<int>(i * cw), 0, static_cast<int>((i + 1) * cw), static_cast<int>(ch));
    if (i == kColumns - 1) cell.right = lastRight;
    dc.DrawText(names[i], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  // Declared outside the block because the font stays selected until the day font replaces it.
  CFont boxFont;
  if (m_bHasLeapMonth) {
    dc.SelectObject(MakeFont(boxFont, 15, FW_NORMAL, "Arial Black"));
    DrawLeapBox(dc);
  }

  CFont dayFont;
  const int dayHeight = static_cast<int>(m_bLunar ? ch * 0.5 : ch * 0.5 + 2);
  dc.SelectObject(MakeFont(dayFont, dayHeight, FW_NORMAL, "Arial Black"));
  DrawCells(dc, cw, ch);

  dc.SetTextColor(oldText);
  if (oldBrushHandle) ::SelectObject(dc.m_hDC, oldBrushHandle);
  if (oldFont) ::SelectObject(dc.m_hDC, oldFont);
  target->BitBlt(0, 0, w, h, &dc, 0, 0, SRCCOPY);
  // The fonts above die with this frame; nothing of theirs stays selected.
  m_memDC.Release();
}

// For a client width of 210 the box spans x 194 to 209 and y 1 to 16, one pixel inside the frame.
CRect CCalendarCtrl::LeapBoxRect() const {
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  return CRect(w - 1 - kLeapBoxSize, 1, w - 1, 1 + kLeapBoxSize);
}

void CCalendarCtrl::DrawLeapBox(CDC& dc) {
  const CRect box = LeapBoxRect();
  // Kept for OnMouseMove, which tests against the box as last drawn; before the first such paint
  // the rectangle is empty and contains no point.
  m_rcLeapBox = box;
  dc.FillSolidRect(&box, RGB(200, 200, 200));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  // Pressed while the mouse is inside, raised otherwise.
  CPen* topLeft = m_bMouseInBox ? &black : &white;
  CPen* bottomRight = m_bMouseInBox ? &white : &black;
  CPen* oldPen = dc.SelectObject(topLeft);
  dc.MoveTo(box.left, box.bottom - 1);
  dc.LineTo(box.left, box.top);
  dc.LineTo(box.right - 1, box.top);
  // The second pen continues from where the first stopped, so the two strokes close the outline
  // without another MoveTo.
  dc.SelectObject(bottomRight);
  dc.LineTo(box.right - 1, box.bottom - 1);
  dc.LineTo(box.left, box.bottom - 1);
  dc.SelectObject(oldPen);
  dc.SetTextColor(RGB(200, 0, 0));
  // The text names the month the box switches to.
  CRect text = box;
  dc.DrawText(m_bLeapMonth ? "常" : "闰", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The loop counts columns with Sunday as 0 in both week orders and derives the shown position from
// that. The weekend colour is therefore chosen before the shift, when 0 and 6 are still Sunday and
// Saturday.
void CCalendarCtrl::DrawCells(CDC& dc, double cw, double ch) {
  int column = m_nFirstColumn;
  int row = m_nStartRow;
  for (const DayCell& cell : m_cells) {
    if (column >= kColumns) {
      column = 0;
      ++row;
    }
    COLORREF text = (column == 0 || column == 6) ? m_crWeekendText : m_crDayText;
    int showColumn = column;
    int showRow = row;
    // Starting on Monday moves each day one column left, and Sunday from column 0 to the end of
    // the row above.
    if (!m_bSundayFirst) {
      --showColumn;
      if (showColumn < 0) {
        showColumn = 6;
        --showRow;
      }
    }
    // The sixth week of a long month shares the first row's empty cells.
    if (showRow >= kRows) showRow = 1;
    // Only a month that begins on a Sunday gets here, in Monday-first order: day 1 would land in
    // the header, so it is shown at column 6 of row 1. Advancing row as well puts day 2, a Monday,
    // at column 0 of row 2.
    if (showRow < 1) {
      showRow = 1;
      ++row;
    }
    CRect rect(static_cast<int>(showColumn * cw), static_cast<int>(showRow * ch),
               static_cast<int>((showColumn + 1) * cw), static_cast<int>((showRow + 1) * ch));
    CString label;
    if (m_bLunar) {
      label = cell.label;
      if (cell.day == 1) text = m_crMonthStartText;
    } else {
      label.Format("%d", cell.day);
    }
    CRect inner = rect;
    // The fills stay one pixel inside the cell, which spares the outer frame and the line under
    // the header.
    inner.DeflateRect(1, 1);
    if (showColumn == m_nHoverColumn && showRow == m_nHoverRow) {
      text = m_crHoverText;
      dc.FillSolidRect(&inner, m_crHoverFill);
      // Until this paint GetDay still returns the earlier day. The test for the chosen day comes
      // afterwards, so the clicked cell gets the chosen colours in the same pass, over the hover
      // fill.
      if (m_bClickPending) {
        m_nDay = cell.day;
        m_bClickPending = false;
      }
    }
    if (cell.day == m_nDay) {
      text = m_crChosenText;
      dc.FillSolidRect(&inner, m_crChosenFill);
      m_bNoDayShown = false;
    }
    dc.SetTextColor(text);
    CRect textRect = rect;
    textRect.top = rect.top + (rect.bottom - rect.top) / 3;
    dc.DrawText(label, &textRect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ++column;
  }
  // A click on a cell without a day chooses nothing; it must not wait for
  // the next cell the mouse passes over.
  m_bClickPending = false;
}

// OnPaint draws the whole control, so the owner-draw callback has nothing to add.
void CCalendarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// The button type is a number in the low style bits, not a set of flags, so the old type is
// cleared before the new one is set.
void CCalendarCtrl::PreSubclassWindow() {
  // Templates declare a plain button; the control draws itself.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

void CCalendarCtrl::OnPaint() {
  CPaintDC dc(this);
  PaintTo(&dc);
}

// Paints the new size at once instead of waiting for WM_PAINT. PaintTo reads the client area
// itself, so cx and cy matter only to the base class.
void CCalendarCtrl::OnSize(UINT nType, int cx, int cy) {
  CButton::OnSize(nType, cx, cy);
  CClientDC dc(this);
  PaintTo(&dc);
}

void CCalendarCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  m_nMouseX = point.x;
  m_nMouseY = point.y;
  int column = 0, row = 0;
  CellAt(point.x, point.y, &column, &row);
  // The header row keeps the previous hover cell.
  if ((column != m_nHoverColumn || row != m_nHoverRow) && row > 0) {
    m_nHoverColumn = column;
    m_nHoverRow = row;
    Invalidate(FALSE);
  }
  if (m_bHasLeapMonth) {
    const bool inBox = ::PtInRect(&m_rcLeapBox, point) != FALSE;
    // Acts only on crossing the edge; without this test each move inside the box would switch the
    // month again.
    if (inBox != m_bMouseInBox) {
      m_bMouseInBox = inBox;
      // Entering the box switches months; no click is needed.
      if (inBox) {
        m_bLeapMonth = !m_bLeapMonth;
        m_bLayoutStale = true;
      }
      Invalidate(FALSE);
    }
  }
  CButton::OnMouseMove(nFlags, point);
}

void CCalendarCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  // Row 0, the header, takes no clicks. At a height of 160, y = 26 gives 156 / 160 = 0 and y = 27
  // gives 162 / 160 = 1. The height is tested first to avoid dividing by zero.
  if (rc.PtInRect(point) && rc.Height() > 0 && (point.y - rc.top) * kRows / rc.Height() != 0) {
    // The paint resolves the click on the hover cell: make it the cell
    // clicked, even when no mouse move announced it.
    m_nMouseX = point.x;
    m_nMouseY = point.y;
    CellAt(point.x, point.y, &m_nHoverColumn, &m_nHoverRow);
    m_bClickPending = true;
    Invalidate(FALSE);
  }
  CButton::OnLButtonDown(nFlags, point);
}

void CCalendarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // These records live on the stack, which works because SendMessage returns only after the parent
  // has handled the message; the parent must not keep the pointers. The message goes out for a
  // double click anywhere in the control, the header included.
  SYSTEMTIME first{}, second{};
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CALENDAR_DBLCLK, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&second));
  CButton::OnLButtonDblClk(nFlags, point);
}

// Handled without calling the base class, since the default processing would pass the message on
// to the parent window.
void CCalendarCtrl::OnContextMenu(CWnd*, CPoint) {}
