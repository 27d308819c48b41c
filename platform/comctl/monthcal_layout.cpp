// Where the month calendar's parts lie: cell sizes from the font, how many
// months fit the client area, the grid of each month, and hit testing.
#include <algorithm>

#include "platform/comctl/datetime_days.h"
#include "platform/comctl/datetime_format.h"
#include "platform/comctl/monthcal_internal.h"
#include "platform/locale/locale.h"

namespace platform::monthcal {

namespace {

// Places the calendar's parts and maps points back to them. ComputeLayout turns the fonts, style
// and client size into the numbers in `lay`, and the rectangle methods add those up, so it has to
// run again when any of these change. LeadDays fixes where a month starts in its grid; CellDate
// and DateCell convert between cells and dates from it. HitTest uses the same rectangles as
// painting, so a click finds what is drawn there.
constexpr int kInner = 4;  // between a month's edge and its grid
constexpr int kMaxMonths = 12;

// The width depends on the font selected in `dc`, so callers select the one the text is drawn in
// first.
int TextWidth(HDC dc, const std::u16string& s) {
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

// Right and bottom edges are excluded, so a point on the border of two adjoining cells belongs to
// just one.
bool In(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

std::u16string YearMonthPicture() {
  WCHAR buf[64] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SYEARMONTH, buf, 64);
  // An empty buffer means the locale gave no picture; the fallback still has a year and a month
  // field for TitleParts to find.
  return buf[0] ? std::u16string(buf) : std::u16string(u"yyyy-MM");
}

}  // namespace

void MonthCal::ComputeLayout() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // A height of 12 stands in when the metrics could not be read, so that cells do not collapse.
  const int fh = tm.tmHeight > 0 ? tm.tmHeight : 12;
  // A cell must hold a two-digit day as well as the widest weekday name.
  int maxW = TextWidth(dc, u"00");
  for (int d = 0; d < 7; ++d) maxW = std::max(maxW, TextWidth(dc, NarrowDayName(d)));
  Layout& l = lay;
  l.cellW = maxW + 10;
  l.cellH = fh + 4;
  l.titleH = fh + 10;
  // The 3 extra pixels hold the rule that is painted between the weekday names and the first row.
  l.namesH = l.cellH + 3;
  l.weekW = (style & MCS_WEEKNUMBERS) ? l.cellW : 0;
  l.monthW = l.weekW + 7 * l.cellW + 2 * kInner;
  // These terms repeat the vertical offsets in CellRect, so a change to either must be made in
  // both. Six rows always suffice: at most 6 leading cells plus 31 days is 37 of the 42.
  l.monthH = l.titleH + 2 + l.namesH + 6 * l.cellH + kInner;
  l.todayH = (style & MCS_NOTODAY) ? 0 : l.cellH + 4;
  l.gap = 6;
  // The title must fit between its buttons.
  SelectObject(dc, boldFont ? static_cast<HGDIOBJ>(boldFont) : GetStockObject(DEFAULT_GUI_FONT));
  // An arrow button with its margin takes titleH + 2 pixels, so titleH + 6 on each side leaves 4
  // more between button and title.
  const int titleNeed = TextWidth(dc, u"0000年12月") + 2 * (l.titleH + 6);
  l.monthW = std::max(l.monthW, titleNeed);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);

  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int cw = rc.right, ch = rc.bottom;
  // n months need n widths but only n - 1 gaps; adding one gap to the client width makes the
  // division exact. With monthW 200 and gap 6, a width of 406 gives 412 / 206 = 2 columns, and 405
  // gives 1. At least one month is laid out even when it does not fit.
  l.cols = std::clamp((cw + l.gap) / (l.monthW + l.gap), 1, kMaxMonths);
  l.rows = std::clamp((ch - l.todayH + l.gap) / (l.monthH + l.gap), 1, kMaxMonths);
  while (l.cols * l.rows > kMaxMonths) --l.rows;
  const int totalW = l.cols * l.monthW + (l.cols - 1) * l.gap;
  const int totalH = l.rows * l.monthH + (l.rows - 1) * l.gap + l.todayH;
  // The months are centred; in a client area that is too small they start at 0 and are cut off at
  // the right and bottom.
  l.originX = std::max(0, (cw - totalW) / 2);
  l.originY = std::max(0, (ch - totalH) / 2);
}

SIZE MonthCal::MinSize() const {
  SIZE s{lay.monthW, lay.monthH + lay.todayH};
  if (!(style & MCS_NOTODAY)) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, boldFont);
    // The sample date has a two-digit month and day, for a long line. The cell width plus 4 is the
    // room for the circle before the text, and kInner is the inset on both sides in TodayRect.
    int w = TextWidth(dc, TodayLineText(dtcal::MakeDate(2000, 12, 28))) + lay.cellW + 4 + 2 * kInner;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    s.cx = std::max<LONG>(s.cx, w);
  }
  return s;
}

RECT MonthCal::MonthRect(int i) const {
  // Months fill a row before the next begins: with 3 columns, month 4 lies in row 1, column 1.
  int r = i / lay.cols, c = i % lay.cols;
  int x = lay.originX + c * (lay.monthW + lay.gap);
  int y = lay.originY + r * (lay.monthH + lay.gap);
  return RECT{x, y, x + lay.monthW, y + lay.monthH};
}

RECT MonthCal::TitleRect(int i) const {
  RECT m = MonthRect(i);
  return RECT{m.left, m.top, m.right, m.top + lay.titleH};
}

RECT MonthCal::PrevButton() const {
  RECT t = TitleRect(0);
  int h = lay.titleH - 6;
  int w = h + 4;
  return RECT{t.left + 4, t.top + 3, t.left + 4 + w, t.top + 3 + h};
}

RECT MonthCal::NextButton() const {
  // The last month of the top row, not the last one shown, carries this button.
  RECT t = TitleRect(lay.cols - 1);
  int h = lay.titleH - 6;
  int w = h + 4;
  return RECT{t.right - 4 - w, t.top + 3, t.right - 4, t.top + 3 + h};
}

RECT MonthCal::TodayRect() const {
  int y = lay.originY + lay.rows * lay.monthH + (lay.rows - 1) * lay.gap;
  int x = lay.originX + kInner;
  int totalW = lay.cols * lay.monthW + (lay.cols - 1) * lay.gap;
  return RECT{x, y, lay.originX + totalW - kInner, y + lay.todayH};
}

int MonthCal::LeadDays(int mi) const {
  int dow = dtcal::DayOfWeek(dtcal::YearOfIndex(mi), dtcal::MonthOfIndex(mi), 1);
  // Adding 7 keeps the remainder from going negative. If the 1st is a Sunday (0) and weeks start
  // on Monday (1), (0 - 1 + 7) % 7 gives 6 leading cells.
  return (dow - FirstDaySundayBased() + 7) % 7;
}

SYSTEMTIME MonthCal::CellDate(int i, int row, int col) const {
  int mi = firstMonth + i;
  // Counting in day numbers lets cells before the 1st or after the month's end run into the
  // neighbouring months without special cases.
  long n = dtcal::DayNumber(dtcal::YearOfIndex(mi), dtcal::MonthOfIndex(mi), 1) - LeadDays(mi) + row * 7 + col;
  int y, m, d;
  dtcal::FromDayNumber(n, &y, &m, &d);
  return dtcal::MakeDate(y, m, d);
}

RECT MonthCal::CellRect(int i, int row, int col) const {
  RECT m = MonthRect(i);
  int x = m.left + kInner + lay.weekW + col * lay.cellW;
  int y = m.top + lay.titleH + 2 + lay.namesH + row * lay.cellH;
  return RECT{x, y, x + lay.cellW, y + lay.cellH};
}

bool MonthCal::DateCell(const SYSTEMTIME& d, int* i, int* row, int* col) const {
  int mi = dtcal::MonthIndex(d.wYear, d.wMonth);
  int k = mi - firstMonth;
  if (k < 0 || k >= Shown()) return false;
  // With 6 leading cells the 1st has index 6, which is row 0, column 6, and the 2nd has index 7,
  // the start of row 1.
  int idx = LeadDays(mi) + d.wDay - 1;
  *i = k;
  *row = idx / 7;
  *col = idx % 7;
  return true;
}

// Splits the title into fields by the locale's picture, so year and month are found in whichever
// order it puts them. `dc` must already hold the title's font. `year` and `month` must be valid
// pointers and stay empty rectangles if the picture lacks the field; `text` and `textRc` may be
// null.
void MonthCal::TitleParts(HDC dc, int i, RECT* year, RECT* month, std::u16string* text, RECT* textRc) const {
  int mi = firstMonth + i;
  SYSTEMTIME st = dtcal::MakeDate(dtcal::YearOfIndex(mi), dtcal::MonthOfIndex(mi), 1);
  std::vector<dtp::Field> fields = dtp::ParseFormat(YearMonthPicture());
  std::vector<std::u16string> parts;
  std::u16string all;
  for (const dtp::Field& f : fields) {
    parts.push_back(dtp::FieldText(f, st));
    all += parts.back();
  }
  RECT t = TitleRect(i);
  int x = (t.left + t.right - TextWidth(dc, all)) / 2;
  if (text) *text = all;
  if (textRc) *textRc = RECT{x, t.top, x + TextWidth(dc, all), t.bottom};
  *year = RECT{0, 0, 0, 0};
  *month = RECT{0, 0, 0, 0};
  RECT* last = nullptr;  // a literal after a field belongs to it ("年", "月")
  for (size_t k = 0; k < fields.size(); ++k) {
    int w = TextWidth(dc, parts[k]);
    RECT r{x, t.top + 2, x + w, t.bottom - 2};
    switch (fields[k].kind) {
      case dtp::FieldKind::Year1:
      case dtp::FieldKind::Year2:
      case dtp::FieldKind::Year4:
        *year = r;
        last = year;
        break;
      case dtp::FieldKind::Month:
      case dtp::FieldKind::MonthName:
        *month = r;
        last = month;
        break;
      default:
        // In a picture such as yyyy年M月 the year's rectangle grows over 年, making the suffix
        // clickable too. A lone space or hyphen is a separator and stays outside.
        if (last && fields[k].kind == dtp::FieldKind::Literal && parts[k] != u" " && parts[k] != u"-") {
          last->right = r.right;
        }
        last = nullptr;
        break;
    }
    x += w;
  }
}

RECT MonthCal::YearSpinRect() const {
  HDC dc = GetDC(nullptr);
  // The spin is placed from the title's measured right edge, so the measuring font must be the
  // bold one used for painting.
  HGDIOBJ old = SelectObject(dc, boldFont);
  RECT yr, mr, tr;
  TitleParts(dc, spinMonth, &yr, &mr, nullptr, &tr);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  RECT t = TitleRect(spinMonth);
  return RECT{tr.right + 3, t.top + 3, tr.right + 3 + 13, t.bottom - 3};
}

int MonthCal::WeekNumber(const SYSTEMTIME& s) const {
  // The week takes its number from the year of its last day, so a week reaching into January is
  // week 1 of the new year. If 1 January is a Wednesday and weeks start on Monday, week 1 starts 2
  // days earlier, and a row starting there gives 0 / 7 + 1 = 1.
  SYSTEMTIME e = dtcal::AddDays(s, 6);
  int y = e.wYear;
  long j1 = dtcal::DayNumber(y, 1, 1);
  long ws = j1 - (dtcal::DayOfWeek(y, 1, 1) - FirstDaySundayBased() + 7) % 7;
  long sn = dtcal::DayNumber(s.wYear, s.wMonth, s.wDay);
  return static_cast<int>((sn - ws) / 7 + 1);
}

// On a month, `st` starts as its 1st, which title hits rely on to tell which month was clicked;
// day and week-number hits replace it. Outside the months and the today line it is left untouched.
UINT MonthCal::HitTest(POINT pt, SYSTEMTIME* st) const {
  if (!(style & MCS_NOTODAY) && In(TodayRect(), pt)) {
    *st = Today();
    return MCHT_TODAYLINK;
  }
  for (int i = 0; i < Shown(); ++i) {
    RECT m = MonthRect(i);
    if (!In(m, pt)) continue;
    int mi = firstMonth + i;
    *st = dtcal::MakeDate(dtcal::YearOfIndex(mi), dtcal::MonthOfIndex(mi), 1);
    if (In(TitleRect(i), pt)) {
      // The buttons are tested before the texts, and only for the months whose title bands carry
      // them.
      if (i == 0 && In(PrevButton(), pt)) return MCHT_TITLEBTNPREV;
      if (i == lay.cols - 1 && In(NextButton(), pt)) return MCHT_TITLEBTNNEXT;
      HDC dc = GetDC(nullptr);
      HGDIOBJ old = SelectObject(dc, boldFont);
      RECT yr, mr;
      TitleParts(dc, i, &yr, &mr, nullptr, nullptr);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
      if (In(yr, pt)) return MCHT_TITLEYEAR;
      if (In(mr, pt)) return MCHT_TITLEMONTH;
      return MCHT_TITLEBK;
    }
    RECT first = CellRect(i, 0, 0);
    int namesTop = first.top - lay.namesH;
    int gridLeft = first.left;
    int gridRight = gridLeft + 7 * lay.cellW;
    if (pt.y >= namesTop && pt.y < first.top && pt.x >= gridLeft && pt.x < gridRight) {
      int col = (pt.x - gridLeft) / lay.cellW;
      // Only the weekday changes here; the rest of `st` remains the 1st of the month.
      st->wDayOfWeek = static_cast<WORD>((FirstDaySundayBased() + col) % 7);
      return MCHT_CALENDARDAY;
    }
    if (pt.y >= first.top && pt.y < first.top + 6 * lay.cellH) {
      int row = (pt.y - first.top) / lay.cellH;
      if (lay.weekW > 0 && pt.x >= gridLeft - lay.weekW && pt.x < gridLeft) {
        *st = CellDate(i, row, 0);
        return MCHT_CALENDARWEEKNUM;
      }
      if (pt.x >= gridLeft && pt.x < gridRight) {
        int col = (pt.x - gridLeft) / lay.cellW;
        SYSTEMTIME d = CellDate(i, row, col);
        int dmi = dtcal::MonthIndex(d.wYear, d.wMonth);
        if (dmi == mi) {
          *st = d;
          return MCHT_CALENDARDATE;
        }
        // Days of the neighbouring months show only before the first month
        // and after the last.
        if (dmi < mi && i == 0) {
          *st = d;
          return MCHT_CALENDARDATEPREV;
        }
        // With three months shown, a blank cell after the middle month's last day matches neither
        // test and counts as background.
        if (dmi > mi && i == Shown() - 1) {
          *st = d;
          return MCHT_CALENDARDATENEXT;
        }
      }
    }
    return MCHT_CALENDARBK;
  }
  return MCHT_NOWHERE;
}

}  // namespace platform::monthcal
