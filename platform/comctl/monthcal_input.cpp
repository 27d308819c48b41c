// The month calendar's mouse and keyboard: picking and dragging over days,
// the arrow buttons with auto-repeat, the today link, and moving the
// selection with the keys.
#include <algorithm>

#include "platform/comctl/datetime_days.h"
#include "platform/comctl/monthcal_internal.h"
#include "platform/locale/locale.h"
#include "platform/user/menu.h"

namespace platform::monthcal {

namespace {

// Turns button, timer and key events into scrolling and selection changes. A button press
// hit-tests the point and sets `track`; mouse moves and timer ticks read it to carry on a day drag
// or an arrow repeat, and the button's release clears it. Mouse and keys share `anchor`, the fixed
// end that drags and Shift extend from, so a fresh selection sets it along with the selected day.
constexpr UINT_PTR kRepeatTimer = 1;
// Milliseconds. The first wait is longer, so a short click on an arrow scrolls just once.
constexpr UINT kFirstRepeat = 500, kNextRepeat = 150;

// GetKeyState sets the high bit while the key is down, which makes the returned SHORT negative.
bool Shift() { return GetKeyState(VK_SHIFT) < 0; }
bool Ctrl() { return GetKeyState(VK_CONTROL) < 0; }

long DayNo(const SYSTEMTIME& d) { return dtcal::DayNumber(d.wYear, d.wMonth, d.wDay); }

// Scrolls by whole months; a single selection moves with the page.
void ScrollBy(MonthCal* mc, int months) {
  // ScrollTo clamps to the range, so the selection shifts by the distance really moved, not by
  // `months`. Asked for -12 with only 3 months left, firstMonth drops by 3 and so does the
  // selected date's month.
  int before = mc->firstMonth;
  if (!mc->ScrollTo(mc->firstMonth + months)) return;
  if (!mc->Multi()) {
    SYSTEMTIME s = dtcal::AddMonths(mc->selStart, mc->firstMonth - before);
    mc->anchor = s;
    mc->UserSelect(s, s);
  }
}

// The selection a multiple-selection drag or Shift key gives: from the
// anchor towards `to`, no longer than the maximum count.
void ExtendTo(MonthCal* mc, const SYSTEMTIME& to) {
  SYSTEMTIME a = mc->anchor, b = to;
  long span = DayNo(b) - DayNo(a);
  // Both ends count as selected, hence the minus one. With maxSel 7 and the anchor on the 10th, a
  // drag to the 20th has span 10, over the limit of 6, and stops at the 16th: seven days.
  // Backwards it stops at the 4th.
  long limit = mc->maxSel - 1;
  if (span > limit) b = dtcal::AddDays(a, limit);
  if (span < -limit) b = dtcal::AddDays(a, -limit);
  mc->UserSelect(a, b);
}

// A day outside the range changes neither anchor nor selection. In single selection `extend` has
// no effect.
void PickDate(MonthCal* mc, const SYSTEMTIME& d, bool extend) {
  if (!mc->InRange(d)) return;
  if (mc->Multi() && extend) {
    ExtendTo(mc, d);
  } else {
    mc->anchor = d;
    mc->UserSelect(d, d);
  }
}

// The month menu under the title's month name: picking one scrolls the
// first month shown to it.
void MonthMenu(MonthCal* mc, int i) {
  HMENU menu = CreatePopupMenu();
  for (int m = 1; m <= 12; ++m) {
    WCHAR name[32] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + m - 1), name, 32);
    // Ids run from 1 to 12 because TrackPopupMenu returns 0 when the menu is cancelled.
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(m), name);
  }
  HDC dc = GetDC(nullptr);
  // TitleParts measures with the font selected in the DC, and the title is painted bold; another
  // font would put the menu beside the month name.
  HGDIOBJ old = SelectObject(dc, mc->boldFont);
  RECT yr, mr;
  mc->TitleParts(dc, i, &yr, &mr, nullptr, nullptr);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  POINT at{mr.left, mr.bottom};
  ClientToScreen(mc->hwnd, &at);
  // The menu runs its own message loop, in which the window can be destroyed. The handle is kept
  // apart from `mc` so that IsWindow can be asked before `mc` is touched again.
  HWND hwnd = mc->hwnd;
  mc->inMenu = true;
  int pick = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                             at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (!IsWindow(hwnd)) return;
  mc->inMenu = false;
  // The menu takes the capture for itself, and a drop-down needs it back to notice clicks outside.
  if (mc->dropMode) SetCapture(hwnd);
  if (pick >= 1 && pick <= 12) {
    int shownMonth = dtcal::MonthOfIndex(mc->firstMonth + i);
    // The difference keeps the year and puts the picked month under the clicked title: with March
    // shown there, picking January scrolls by -2.
    ScrollBy(mc, pick - shownMonth);
  }
}

// The first test accepts the PREV and NEXT variants, which add a high flag to MCHT_CALENDARDATE.
// The week-number code contains the same bits, so the low word must also be exactly 1.
bool IsDateHit(UINT hit) { return (hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && (hit & 0xFFFF) == 1; }

}  // namespace

LRESULT OnMouse(MonthCal* mc, UINT msg, WPARAM, LPARAM lp) {
  HWND hwnd = mc->hwnd;
  // The cast to short keeps the sign: under capture the pointer can be left of or above the client
  // area, and 0xFFFF must read as -1.
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  if (!IsWindowEnabled(hwnd)) return 0;
  SYSTEMTIME st{};
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (mc->dropMode) {
        // As a drop-down holding the capture: a click outside closes it.
        POINT sp = pt;
        ClientToScreen(hwnd, &sp);
        RECT wr{};
        GetWindowRect(hwnd, &wr);
        if (!PtInRect(&wr, sp)) {
          if (mc->onOutsideClick) {
            auto fn = mc->onOutsideClick;
            // Cleared before the call, so that another click arriving while the callback runs
            // cannot fire it twice.
            mc->onOutsideClick = nullptr;
            fn(mc->dropOwner);
          }
          return 0;
        }
      } else if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // SetFocus sends messages whose handlers may destroy the window, and `mc` with it.
        if (!IsWindow(hwnd)) return 0;
      }
      if (mc->yearSpin) {
        RECT sp = mc->YearSpinRect();
        if (PtInRect(&sp, pt)) {
          // The upper half goes a year forward and the lower half a year back, split at the same
          // middle as the painted arrows.
          ScrollBy(mc, pt.y < (sp.top + sp.bottom) / 2 ? 12 : -12);
          return 0;
        }
        // A click elsewhere closes the spin and then still does its normal work below.
        mc->yearSpin = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      UINT hit = mc->HitTest(pt, &st);
      if (hit == MCHT_TITLEYEAR) {
        mc->yearSpin = true;
        // Kept as an offset from firstMonth, so the spin stays at the same title while the years
        // scroll under it.
        mc->spinMonth = static_cast<int>(dtcal::MonthIndex(st.wYear, st.wMonth) - mc->firstMonth);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      }
      if (hit == MCHT_TITLEMONTH) {
        MonthMenu(mc, static_cast<int>(dtcal::MonthIndex(st.wYear, st.wMonth) - mc->firstMonth));
        return 0;
      }
      if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
        mc->track = hit == MCHT_TITLEBTNPREV ? MonthCal::Track::Prev : MonthCal::Track::Next;
        mc->pressedInside = true;
        SetCapture(hwnd);
        // The first step happens at once; the timer adds the repeats.
        ScrollBy(mc, mc->track == MonthCal::Track::Prev ? -mc->Delta() : mc->Delta());
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      }
      if (hit == MCHT_TODAYLINK) {
        SYSTEMTIME t = mc->Today();
        if (mc->InRange(t)) {
          mc->anchor = t;
          mc->UserSelect(t, t);
          mc->EnsureVisible(t);
          // The link starts no tracking, so the button's release sends nothing and the final
          // notification is sent here.
          mc->NotifySel(MCN_SELECT);
        }
        return 0;
      }
      if (IsDateHit(hit) && mc->InRange(st)) {
        mc->track = MonthCal::Track::Days;
        SetCapture(hwnd);
        PickDate(mc, st, Shift());
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (mc->track == MonthCal::Track::Days) {
        UINT hit = mc->HitTest(pt, &st);
        if (IsDateHit(hit) && mc->InRange(st)) {
          if (mc->Multi())
            ExtendTo(mc, st);
          else
            mc->UserSelect(st, st);
        }
      } else if (mc->track == MonthCal::Track::Prev || mc->track == MonthCal::Track::Next) {
        RECT b = mc->track == MonthCal::Track::Prev ? mc->PrevButton() : mc->NextButton();
        // Leaving the button only lifts it; the timer keeps running, so scrolling resumes when the
        // pointer returns.
        bool inside = PtInRect(&b, pt) != FALSE;
        if (inside != mc->pressedInside) {
          mc->pressedInside = inside;
          InvalidateRect(hwnd, &b, FALSE);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      MonthCal::Track was = mc->track;
      mc->track = MonthCal::Track::None;
      KillTimer(hwnd, kRepeatTimer);
      // A drop-down keeps the capture after the release, since it still has to see clicks outside.
      if (!mc->dropMode && GetCapture() == hwnd) ReleaseCapture();
      if (was == MonthCal::Track::Days) {
        // A day of a neighbouring month brings that month into view.
        mc->EnsureVisible(mc->Multi() ? mc->selEnd : mc->selStart);
        mc->NotifySel(MCN_SELECT);
      } else if (was != MonthCal::Track::None) {
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    default:
      return 0;
  }
}

void OnTimer(MonthCal* mc, UINT_PTR id) {
  if (id != kRepeatTimer) return;
  if (mc->track != MonthCal::Track::Prev && mc->track != MonthCal::Track::Next) {
    KillTimer(mc->hwnd, kRepeatTimer);
    return;
  }
  // Setting a timer with the same id replaces the running one, which changes the first long wait
  // to the short interval.
  SetTimer(mc->hwnd, kRepeatTimer, kNextRepeat, nullptr);
  if (mc->pressedInside) ScrollBy(mc, mc->track == MonthCal::Track::Prev ? -mc->Delta() : mc->Delta());
}

bool OnKey(MonthCal* mc, UINT vk) {
  const bool multi = mc->Multi();
  // The end of the selection the keys move.
  SYSTEMTIME cur = mc->selStart;
  // The end opposite the anchor moves. With the anchor on the 10th and 10 to 14 selected,
  // Shift+Right starts from the 14th and gives 10 to 15; with 6 to 10 selected, it starts from the
  // 6th.
  if (multi && dtcal::CompareDate(mc->anchor, mc->selStart) == 0) cur = mc->selEnd;
  SYSTEMTIME next = cur;
  switch (vk) {
    case VK_LEFT:
      next = dtcal::AddDays(cur, -1);
      break;
    case VK_RIGHT:
      next = dtcal::AddDays(cur, 1);
      break;
    case VK_UP:
      next = dtcal::AddDays(cur, -7);
      break;
    case VK_DOWN:
      next = dtcal::AddDays(cur, 7);
      break;
    case VK_PRIOR:
      next = dtcal::AddMonths(cur, Ctrl() ? -12 : -1);
      break;
    case VK_NEXT:
      next = dtcal::AddMonths(cur, Ctrl() ? 12 : 1);
      break;
    case VK_HOME:
      next = dtcal::MakeDate(cur.wYear, cur.wMonth, 1);
      break;
    case VK_END:
      next = dtcal::MakeDate(cur.wYear, cur.wMonth, dtcal::DaysInMonth(cur.wYear, cur.wMonth));
      break;
    default:
      return false;
  }
  // A step past the supported years changes nothing, but the key still counts as handled.
  if (next.wYear < dtcal::kMinYear || next.wYear > dtcal::kMaxYear) return true;
  next = mc->ClampToRange(next);
  if (multi && Shift()) {
    ExtendTo(mc, next);
  } else {
    mc->anchor = next;
    mc->UserSelect(next, next);
  }
  mc->EnsureVisible(next);
  return true;
}

}  // namespace platform::monthcal
