// The month calendar's window procedure, its messages, and the rules of its
// selection and range.
#include <algorithm>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/datetime_days.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/controls/dialog.h"
#include "platform/comctl/monthcal_internal.h"
#include "platform/locale/locale.h"
#include "platform/user/winclass.h"

namespace platform::monthcal {

namespace {

constexpr UINT kHitInfoSize = 32;  // the record's size on the pinned system

// Returns the locale's first weekday with Monday as 0 and Sunday as 6. If the call fails, buf
// stays zeroed, the subtraction gives -48 and the result falls back to 0.
int LocaleFirstDay() {
  WCHAR buf[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, buf, 8);
  int d = buf[0] - u'0';
  return d >= 0 && d <= 6 ? d : 0;
}

SYSTEMTIME DateOnly(const SYSTEMTIME& st) { return dtcal::MakeDate(st.wYear, st.wMonth, st.wDay); }

// A date from a caller, keeping its time of day, with its weekday fixed.
bool ReadDate(LPARAM lp, SYSTEMTIME* out) {
  // Each refusal returns before out is written, so a caller must not use its SYSTEMTIME after a
  // false result.
  if (!lp) return false;
  SYSTEMTIME st = *reinterpret_cast<const SYSTEMTIME*>(lp);
  if (!dtcal::IsValidDate(st)) return false;
  dtcal::FixDayOfWeek(&st);
  *out = st;
  return true;
}

void DefaultColors(MonthCal* mc) {
  mc->colors[MCSC_BACKGROUND] = GetSysColor(COLOR_WINDOW);
  mc->colors[MCSC_TEXT] = GetSysColor(COLOR_WINDOWTEXT);
  mc->colors[MCSC_TITLEBK] = GetSysColor(COLOR_ACTIVECAPTION);
  mc->colors[MCSC_TITLETEXT] = GetSysColor(COLOR_CAPTIONTEXT);
  mc->colors[MCSC_MONTHBK] = GetSysColor(COLOR_WINDOW);
  mc->colors[MCSC_TRAILINGTEXT] = GetSysColor(COLOR_GRAYTEXT);
}

void Relayout(MonthCal* mc) {
  mc->ComputeLayout();
  // Passing the current month back makes ScrollTo clamp it again, because its upper limit depends
  // on Shown().
  mc->ScrollTo(mc->firstMonth);
  InvalidateRect(mc->hwnd, nullptr, TRUE);
}

LRESULT OnCreate(MonthCal* mc) {
  // AskDayState tests this cached style, so it has to be filled in before the call at the end.
  mc->style = mc->Style();
  DefaultColors(mc);
  mc->firstDay = LocaleFirstDay();
  SYSTEMTIME t = mc->Today();
  mc->selStart = mc->selEnd = mc->anchor = t;
  // Set directly, not through ScrollTo, so the day states have to be asked for explicitly below.
  mc->firstMonth = dtcal::MonthIndex(t.wYear, t.wMonth);
  mc->UpdateFonts();
  mc->ComputeLayout();
  mc->AskDayState();
  return 0;
}

// Returns the number of months and, if lp is given, writes the first and last date. With two
// months shown from January 2024, the visible form gives 1 January to 29 February and returns 2.
LRESULT GetMonthRange(MonthCal* mc, WPARAM which, LPARAM lp) {
  auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
  const int shown = mc->Shown();
  if (which == GMR_DAYSTATE) {
    int first = 0;
    int n = mc->DayStateRange(&first);
    if (out) {
      out[0] = mc->CellDate(0, 0, 0);
      // Row 5, column 6 is the last cell of a six-row, seven-column grid, so this date lies in the
      // month after the last one shown.
      out[1] = mc->CellDate(shown - 1, 5, 6);
    }
    return n;
  }
  if (out) {
    int last = mc->firstMonth + shown - 1;
    out[0] = dtcal::MakeDate(dtcal::YearOfIndex(mc->firstMonth), dtcal::MonthOfIndex(mc->firstMonth), 1);
    int ly = dtcal::YearOfIndex(last), lm = dtcal::MonthOfIndex(last);
    out[1] = dtcal::MakeDate(ly, lm, dtcal::DaysInMonth(ly, lm));
  }
  return shown;
}

// All checks come before the first write to mc, so a refused call leaves the old range in force.
// Only the entries named by flags are read, and flags without either bit remove both limits. The
// owner gets no MCN_SELCHANGE even if the selection moves.
LRESULT SetRange(MonthCal* mc, WPARAM flags, LPARAM lp) {
  if (!lp) return FALSE;
  const auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
  SYSTEMTIME lo{}, hi{};
  if ((flags & GDTR_MIN) && !dtcal::IsValidDate(in[0])) return FALSE;
  if ((flags & GDTR_MAX) && !dtcal::IsValidDate(in[1])) return FALSE;
  if (flags & GDTR_MIN) lo = DateOnly(in[0]);
  if (flags & GDTR_MAX) hi = DateOnly(in[1]);
  if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && dtcal::CompareDate(lo, hi) > 0) return FALSE;
  // ClampToRange and ScrollTo read these three fields, so they must be stored before the selection
  // is clamped.
  mc->rangeFlags = static_cast<DWORD>(flags & (GDTR_MIN | GDTR_MAX));
  mc->rangeMin = lo;
  mc->rangeMax = hi;
  // A selection outside the new range is pulled into it.
  mc->selStart = mc->ClampToRange(mc->selStart);
  mc->selEnd = mc->ClampToRange(mc->selEnd);
  mc->anchor = mc->ClampToRange(mc->anchor);
  mc->ScrollTo(mc->firstMonth);
  InvalidateRect(mc->hwnd, nullptr, TRUE);
  return TRUE;
}

// Takes the two dates in either order, but refuses a range that is too long or leaves the limits,
// where UserSelect would clamp it. No MCN_SELCHANGE is sent.
LRESULT SetSelRange(MonthCal* mc, LPARAM lp) {
  if (!mc->Multi() || !lp) return FALSE;
  const auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
  SYSTEMTIME a, b;
  if (!ReadDate(lp, &a) || !ReadDate(reinterpret_cast<LPARAM>(in + 1), &b)) return FALSE;
  if (dtcal::CompareDate(a, b) > 0) std::swap(a, b);
  // Both ends count: 10 March to 12 March is a span of 3, which needs maxSel of at least 3.
  long span = dtcal::DayNumber(b.wYear, b.wMonth, b.wDay) - dtcal::DayNumber(a.wYear, a.wMonth, a.wDay) + 1;
  if (span > mc->maxSel) return FALSE;
  if (!mc->InRange(a) || !mc->InRange(b)) return FALSE;
  mc->selStart = mc->anchor = a;
  mc->selEnd = b;
  mc->EnsureVisible(a);
  InvalidateRect(mc->hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT HitTestMsg(MonthCal* mc, LPARAM lp) {
  auto* info = reinterpret_cast<MCHITTESTINFO*>(lp);
  // cbSize is checked before the other fields are touched, because a shorter record would not have
  // room for st at its end.
  if (!info || info->cbSize < kHitInfoSize) return static_cast<LRESULT>(-1);
  SYSTEMTIME st{};
  info->uHit = mc->HitTest(info->pt, &st);
  // Outside these areas the caller's st is left as it was.
  if (info->uHit & (MCHT_CALENDAR | MCHT_TITLE | MCHT_TODAYLINK)) info->st = st;
  return info->uHit;
}

// Returns the previous setting: the day in the low word, and 1 in the high word if it differs from
// the locale's. With a locale day of 0 and a current day of 6 that is 0x00010006. -1 goes back to
// the locale's day; other values outside 0 to 6 change nothing.
LRESULT SetFirstDay(MonthCal* mc, LPARAM lp) {
  const int locale = LocaleFirstDay();
  LRESULT old = MAKELONG(mc->firstDay, mc->firstDay != locale);
  int d = static_cast<int>(lp);
  if (d == -1) {
    mc->firstDay = locale;
    mc->firstDaySet = false;
  } else if (d >= 0 && d <= 6) {
    mc->firstDay = d;
    mc->firstDaySet = true;
  }
  // The first weekday decides how many cells precede the 1st, and so whether DayStateRange
  // includes the month before.
  mc->AskDayState();
  InvalidateRect(mc->hwnd, nullptr, TRUE);
  return old;
}

// Shared by TodayLineText and MCM_GETMAXTODAYWIDTH, so the measured text has the same form as the
// supplied one. If formatting fails, only the prefix is returned.
std::u16string TodayText(const SYSTEMTIME& t) {
  WCHAR buf[64] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buf, 64);
  return std::u16string(u"今天: ") + buf;
}

}  // namespace

// The object pointer lives in the window's extra bytes. It is null until WM_NCCREATE stores it and
// again once WM_NCDESTROY clears it.
MonthCal* FromHwnd(HWND hwnd) { return reinterpret_cast<MonthCal*>(GetWindowLongPtrW(hwnd, 0)); }

// A date set by MCM_SETTODAY stays fixed; otherwise the clock is read at each call, so the result
// moves on at midnight.
SYSTEMTIME MonthCal::Today() const {
  if (todaySet) return today;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return DateOnly(now);
}

// Both limits are inclusive and compared by date. The calendar's own year limits apply even when
// no range is set.
bool MonthCal::InRange(const SYSTEMTIME& d) const {
  if ((rangeFlags & GDTR_MIN) && dtcal::CompareDate(d, rangeMin) < 0) return false;
  if ((rangeFlags & GDTR_MAX) && dtcal::CompareDate(d, rangeMax) > 0) return false;
  return d.wYear >= dtcal::kMinYear && d.wYear <= dtcal::kMaxYear;
}

// Moves a date to the nearer limit but keeps its time of day: with a minimum of 10 March, 3 March
// 14:30 becomes 10 March 14:30. SetRange keeps the minimum at or below the maximum, so at most one
// of the two tests can apply.
SYSTEMTIME MonthCal::ClampToRange(const SYSTEMTIME& d) const {
  SYSTEMTIME r = d;
  auto keepTime = [&](const SYSTEMTIME& lim) {
    SYSTEMTIME x = lim;
    x.wHour = d.wHour;
    x.wMinute = d.wMinute;
    x.wSecond = d.wSecond;
    x.wMilliseconds = d.wMilliseconds;
    return x;
  };
  if ((rangeFlags & GDTR_MIN) && dtcal::CompareDate(d, rangeMin) < 0) r = keepTime(rangeMin);
  if ((rangeFlags & GDTR_MAX) && dtcal::CompareDate(d, rangeMax) > 0) r = keepTime(rangeMax);
  return r;
}

int MonthCal::FirstAllowedMonth() const {
  return (rangeFlags & GDTR_MIN) ? dtcal::MonthIndex(rangeMin.wYear, rangeMin.wMonth)
                                 : dtcal::MonthIndex(dtcal::kMinYear, 1);
}

// The largest first month that still puts the range's last month in the last place: a maximum in
// December with three months shown gives October.
int MonthCal::LastAllowedFirstMonth() const {
  int last = (rangeFlags & GDTR_MAX) ? dtcal::MonthIndex(rangeMax.wYear, rangeMax.wMonth)
                                     : dtcal::MonthIndex(dtcal::kMaxYear, 12);
  // A range shorter than the months shown would give a value below the first allowed month. The
  // max prevents that, since std::clamp in ScrollTo needs its low bound not above its high one.
  return std::max(FirstAllowedMonth(), last - Shown() + 1);
}

// Clamps the request and returns whether the view moved. An unchanged month sends no notification
// and causes no repaint.
bool MonthCal::ScrollTo(int first) {
  first = std::clamp(first, FirstAllowedMonth(), LastAllowedFirstMonth());
  if (first == firstMonth) return false;
  firstMonth = first;
  // Must follow the assignment, because the months asked for are worked out from firstMonth.
  AskDayState();
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Scrolls no further than needed. With March and April shown, a date in June makes May the first
// month, so June comes last; a date in January makes January the first.
void MonthCal::EnsureVisible(const SYSTEMTIME& d) {
  int mi = dtcal::MonthIndex(d.wYear, d.wMonth);
  if (mi < firstMonth)
    ScrollTo(mi);
  else if (mi > firstMonth + Shown() - 1)
    ScrollTo(mi - Shown() + 1);
}

// Selection path that tells the owner: clamps both ends, puts them in order and sends
// MCN_SELCHANGE. It neither moves anchor nor applies maxSel, so both are up to the caller.
bool MonthCal::UserSelect(const SYSTEMTIME& a0, const SYSTEMTIME& b0) {
  SYSTEMTIME a = ClampToRange(a0), b = ClampToRange(b0);
  if (dtcal::CompareDate(a, b) > 0) std::swap(a, b);
  // The time of day of the old selection stays with the new one.
  for (SYSTEMTIME* s : {&a, &b}) {
    s->wHour = selStart.wHour;
    s->wMinute = selStart.wMinute;
    s->wSecond = selStart.wSecond;
    s->wMilliseconds = selStart.wMilliseconds;
    dtcal::FixDayOfWeek(s);
  }
  // Compares dates only, so choosing the same days again sends no second notification.
  if (dtcal::CompareDate(a, selStart) == 0 && dtcal::CompareDate(b, selEnd) == 0) return false;
  selStart = a;
  selEnd = b;
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifySel(MCN_SELCHANGE);
  return true;
}

// Reports the stored selection, so selStart and selEnd must be updated before the call.
void MonthCal::NotifySel(UINT code) {
  NMSELCHANGE nm{};
  nm.stSelStart = selStart;
  nm.stSelEnd = selEnd;
  cc::SendNotify(hwnd, notify, code, &nm.nmhdr);
}

// Counts the months that have at least one cell on show and sets first to the earliest. With only
// March shown, the result is 3 from February if days lead in, or 2 from March if the 1st opens the
// grid.
int MonthCal::DayStateRange(int* first) const {
  int f = firstMonth, n = Shown();
  if (LeadDays(firstMonth) > 0) {
    --f;
    ++n;
  }
  // At most 6 leading cells plus 31 days fill 37 of the 42 cells, so some always remain for the
  // next month.
  ++n;  // six rows always reach into the month after the last one shown
  *first = f;
  return n;
}

// Asks the owner for the bold days of every month on show. The buffer starts at zero, so months
// the owner leaves alone have no bold days.
void MonthCal::AskDayState() {
  if (!(style & MCS_DAYSTATE) || !hwnd) return;
  int first = 0;
  int n = DayStateRange(&first);
  std::vector<MONTHDAYSTATE> buf(static_cast<size_t>(n), 0);
  NMDAYSTATE nm{};
  nm.stStart = dtcal::MakeDate(dtcal::YearOfIndex(first), dtcal::MonthOfIndex(first), 1);
  nm.cDayState = n;
  nm.prgDayState = buf.data();
  cc::SendNotify(hwnd, notify, MCN_GETDAYSTATE, &nm.nmhdr);
  dayState = std::move(buf);
  // Kept with the array because IsBold finds a month's entry by its distance from this index.
  dayStateFirst = first;
}

bool MonthCal::IsBold(const SYSTEMTIME& d) const {
  if (!(style & MCS_DAYSTATE)) return false;
  int i = dtcal::MonthIndex(d.wYear, d.wMonth) - dayStateFirst;
  // The day limit keeps the shift below within 0 to 31, the width of a MONTHDAYSTATE. The 5th, for
  // example, tests bit 4.
  if (i < 0 || i >= static_cast<int>(dayState.size()) || d.wDay < 1 || d.wDay > 32) return false;
  return (dayState[static_cast<size_t>(i)] >> (d.wDay - 1)) & 1;
}

// Derives the bold font from the current one, or from the stock GUI font if none is set. boldFont
// belongs to this object and is deleted here and in WM_NCDESTROY; font belongs to whoever sent
// WM_SETFONT and is never deleted.
void MonthCal::UpdateFonts() {
  if (boldFont) DeleteObject(boldFont);
  LOGFONTW lf{};
  GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = FW_BOLD;
  boldFont = CreateFontIndirectW(&lf);
}

std::u16string NarrowDayName(int mondayBased) {
  WCHAR buf[32] = {};
  // The seven day-name constants are consecutive and start at Monday, so mondayBased must be 0 to
  // 6.
  GetLocaleInfoW(LOCALE_USER_DEFAULT, static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + mondayBased), buf, 32);
  std::u16string s(buf);
  if (s.empty()) return s;
  // "星期一" heads its column as "一"; a Latin name by its first letter.
  if (s[0] < 0x80) return s.substr(0, 1);
  return s.substr(s.size() - 1);
}

void BeginDropMode(HWND hwnd, HWND owner, void (*outside)(HWND)) {
  MonthCal* mc = FromHwnd(hwnd);
  if (!mc) return;
  mc->dropMode = true;
  mc->dropOwner = owner;
  mc->onOutsideClick = outside;
  // With the capture held, clicks outside the window reach this procedure too. The drop fields are
  // set first so that they are in place for the first such message.
  SetCapture(hwnd);
}

void EndDropMode(HWND hwnd) {
  MonthCal* mc = FromHwnd(hwnd);
  if (!mc) return;
  // dropMode and the callback are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at
  // once; that handler would otherwise call the callback during a normal close.
  mc->dropMode = false;
  mc->onOutsideClick = nullptr;
  mc->track = MonthCal::Track::None;
  KillTimer(hwnd, 1);
  if (GetCapture() == hwnd) ReleaseCapture();
}

// Lets another window that holds the focus pass keys on to the calendar. The result is false if
// the key was not used or the window has no object.
bool ForwardKey(HWND hwnd, UINT vk) {
  MonthCal* mc = FromHwnd(hwnd);
  return mc && OnKey(mc, vk);
}

LRESULT CALLBACK MonthCalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MonthCal* mc = FromHwnd(hwnd);
  // Some messages arrive before WM_NCCREATE, and any after WM_NCDESTROY find the pointer cleared;
  // these get default handling.
  if (!mc) {
    if (msg == WM_NCCREATE) {
      mc = new MonthCal;
      mc->hwnd = hwnd;
      // Notifications go to the parent given at creation.
      mc->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(mc));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      return OnCreate(mc);
    case WM_NCDESTROY:
      if (mc->boldFont) DeleteObject(mc->boldFont);
      // The pointer is cleared before the delete so that FromHwnd cannot return a freed object.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete mc;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case MCM_GETCURSEL:
      if (mc->Multi() || !lp) return FALSE;
      *reinterpret_cast<SYSTEMTIME*>(lp) = mc->selStart;
      return TRUE;
    case MCM_SETCURSEL: {
      SYSTEMTIME st;
      // A date outside the range is refused, not clamped, and the owner is not notified of a
      // change it made itself.
      if (mc->Multi() || !ReadDate(lp, &st) || !mc->InRange(st)) return FALSE;
      mc->selStart = mc->selEnd = mc->anchor = st;
      mc->EnsureVisible(st);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
      return mc->maxSel;
    case MCM_SETMAXSELCOUNT:
      // The cast turns a negative count passed as WPARAM back into a negative int, so it is
      // refused along with 0.
      if (!mc->Multi() || static_cast<int>(wp) < 1) return FALSE;
      mc->maxSel = static_cast<int>(wp);
      return TRUE;
    case MCM_GETSELRANGE: {
      if (!mc->Multi() || !lp) return FALSE;
      auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
      out[0] = mc->selStart;
      out[1] = mc->selEnd;
      return TRUE;
    }
    case MCM_SETSELRANGE:
      return SetSelRange(mc, lp);
    case MCM_GETMONTHRANGE:
      return GetMonthRange(mc, wp, lp);
    case MCM_SETDAYSTATE: {
      int n = static_cast<int>(wp);
      if (n < 0 || (n > 0 && !lp)) return FALSE;
      int first = 0;
      // The caller's first entry is taken to be the first month of this range, the one
      // GMR_DAYSTATE counts from. Months beyond a short array are simply not bold.
      mc->DayStateRange(&first);
      const auto* in = reinterpret_cast<const MONTHDAYSTATE*>(lp);
      mc->dayState.assign(in, in + n);
      mc->dayStateFirst = first;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETMINREQRECT: {
      if (!lp) return FALSE;
      SIZE s = mc->MinSize();
      *reinterpret_cast<RECT*>(lp) = RECT{0, 0, s.cx, s.cy};
      return TRUE;
    }
    case MCM_SETCOLOR: {
      // wp is unsigned, so this one test keeps the index within slots 0 to 5.
      if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      COLORREF old = mc->colors[wp];
      mc->colors[wp] = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case MCM_GETCOLOR:
      if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      return mc->colors[wp];
    case MCM_SETTODAY: {
      SYSTEMTIME st;
      // Null returns to the clock's date. An invalid date keeps the present setting.
      if (!lp) {
        mc->todaySet = false;
      } else if (ReadDate(lp, &st)) {
        mc->today = DateOnly(st);
        mc->todaySet = true;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case MCM_GETTODAY:
      if (!lp) return FALSE;
      *reinterpret_cast<SYSTEMTIME*>(lp) = mc->Today();
      return TRUE;
    case MCM_HITTEST:
      return HitTestMsg(mc, lp);
    case MCM_SETFIRSTDAYOFWEEK:
      return SetFirstDay(mc, lp);
    case MCM_GETFIRSTDAYOFWEEK:
      return MAKELONG(mc->firstDay, mc->firstDay != LocaleFirstDay());
    case MCM_GETRANGE: {
      if (lp) {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
        out[0] = (mc->rangeFlags & GDTR_MIN) ? mc->rangeMin : SYSTEMTIME{};
        out[1] = (mc->rangeFlags & GDTR_MAX) ? mc->rangeMax : SYSTEMTIME{};
      }
      // The flags are returned even without a buffer, and a limit that is not set is written as an
      // all-zero date.
      return mc->rangeFlags;
    }
    case MCM_SETRANGE:
      return SetRange(mc, wp, lp);
    case MCM_GETMONTHDELTA:
      return mc->Delta();
    case MCM_SETMONTHDELTA: {
      int old = mc->Delta();
      mc->monthDelta = std::max(0, static_cast<int>(wp));
      return old;
    }
    case MCM_GETMAXTODAYWIDTH: {
      HDC dc = GetDC(nullptr);
      HGDIOBJ old = SelectObject(dc, mc->boldFont);
      SIZE s{};
      // A sample date with a two-digit month and day, so the short form is measured near its
      // widest.
      std::u16string t = TodayText(dtcal::MakeDate(2000, 12, 28));
      GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &s);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
      return s.cx + mc->lay.cellW + 4;
    }

    case WM_SETFONT:
      mc->font = reinterpret_cast<HFONT>(wp);
      mc->UpdateFonts();
      mc->ComputeLayout();
      mc->ScrollTo(mc->firstMonth);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(mc->font);
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        DWORD old = mc->style;
        mc->style = reinterpret_cast<STYLESTRUCT*>(lp)->styleNew;
        // Without multiple selection the two ends must be the same day, so the range shrinks to
        // its start.
        if ((old & MCS_MULTISELECT) && !(mc->style & MCS_MULTISELECT)) mc->selEnd = mc->selStart;
        Relayout(mc);
        // Relayout asks for day states only if the first month moves, so switching the style on
        // needs its own request.
        if ((mc->style & MCS_DAYSTATE) && !(old & MCS_DAYSTATE)) mc->AskDayState();
      }
      return 0;
    case WM_SIZE:
      Relayout(mc);
      return 0;
    case WM_ERASEBKGND:
      // Says the background is dealt with, which leaves Paint to fill it and avoids flicker.
      return 1;
    case WM_PAINT: {
      // A sender may pass its own device context in wp; drawing then goes there without
      // BeginPaint.
      if (wp) {
        mc->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      mc->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      mc->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Without this, a dialog would use the arrow keys to move between controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      mc->hasFocus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      mc->hasFocus = false;
      mc->yearSpin = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (OnKey(mc, static_cast<UINT>(wp))) return 0;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_MOUSEACTIVATE:
      // Clicking a drop-down or popup calendar must not take activation from the window it serves.
      if (mc->dropMode || (GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP)) return MA_NOACTIVATE;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
      return OnMouse(mc, msg, wp, lp);
    case WM_TIMER:
      OnTimer(mc, wp);
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window gaining the capture. While inMenu is set the loss is expected, so
      // tracking and the drop-down are left alone.
      if (reinterpret_cast<HWND>(lp) != hwnd && !mc->inMenu) {
        KillTimer(hwnd, 1);
        mc->track = MonthCal::Track::None;
        if (mc->dropMode && mc->onOutsideClick) {
          // Something else took the mouse: the drop-down closes.
          auto fn = mc->onOutsideClick;
          // Cleared before the call, because closing can change the capture again and would run
          // the callback twice. After the call only hwnd is used, not mc.
          mc->onOutsideClick = nullptr;
          fn(mc->dropOwner);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_CANCELMODE:
      // Releasing leads to WM_CAPTURECHANGED, which stops the timer and the tracking. A drop-down
      // keeps its capture here.
      if (!mc->dropMode && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    default:
      if (LRESULT r; cc::HandleUnicodeOnlyMessage(msg, &r)) return r;
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

std::u16string TodayLineText(const SYSTEMTIME& t) { return TodayText(t); }

}  // namespace platform::monthcal

namespace platform {

void RegisterMonthCalClass() {
  // The static is initialised once, so repeated calls register the class only the first time.
  static const bool done = cc::RegisterControlClass(MONTHCAL_CLASSW, &monthcal::MonthCalProc, CS_GLOBALCLASS);
  (void)done;
}

namespace {
// Runs at program start and ties the registration to ICC_DATE_CLASSES; the comma expression just
// gives the constant a value.
const bool kMonthCalInit = (AddCommonControlsInit(ICC_DATE_CLASSES, &RegisterMonthCalClass), true);
}  // namespace

}  // namespace platform
