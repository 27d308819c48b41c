// The date picker's window procedure, its messages, its value and range,
// and the texts its fields show.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/datetime_days.h"
#include "platform/comctl/datetime_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/controls/dialog.h"
#include "platform/kernel/timeapi.h"
#include "platform/user/winclass.h"

namespace platform::dtp {

namespace {

// Works on a local copy, so a null pointer or an impossible date or time leaves *out untouched.
// The weekday is worked out afresh, which means a caller may leave wDayOfWeek unset or wrong.
bool ReadTime(LPARAM lp, SYSTEMTIME* out) {
  if (!lp) return false;
  SYSTEMTIME s = *reinterpret_cast<const SYSTEMTIME*>(lp);
  if (!dtcal::IsValidDate(s) || !dtcal::IsValidTime(s)) return false;
  dtcal::FixDayOfWeek(&s);
  *out = s;
  return true;
}

// The calendar window exists only while it is dropped down, so its colours live in mcColors and
// DropDown hands them over each time. The system colours are read once, at creation.
void DefaultCalendarColors(Picker* p) {
  p->mcColors[MCSC_BACKGROUND] = GetSysColor(COLOR_WINDOW);
  p->mcColors[MCSC_TEXT] = GetSysColor(COLOR_WINDOWTEXT);
  p->mcColors[MCSC_TITLEBK] = GetSysColor(COLOR_ACTIVECAPTION);
  p->mcColors[MCSC_TITLETEXT] = GetSysColor(COLOR_CAPTIONTEXT);
  p->mcColors[MCSC_MONTHBK] = GetSysColor(COLOR_WINDOW);
  p->mcColors[MCSC_TRAILINGTEXT] = GetSysColor(COLOR_GRAYTEXT);
}

// The style has to be stored first, because SetFormat(nullptr) picks the locale's format from it.
LRESULT OnCreate(Picker* p) {
  p->style = p->Style();
  GetLocalTime(&p->st);
  // Values are compared to the second, so the clock's milliseconds are dropped from the starting
  // value.
  p->st.wMilliseconds = 0;
  DefaultCalendarColors(p);
  p->unicodeParent = cc::AskParentUnicode(p->hwnd, p->notify);
  p->SetFormat(nullptr);
  p->SyncSpin();
  return 0;
}

// Setting the value by message sends no DTN_DATETIMECHANGE; that goes out through UserSet and
// UserCheck. GDT_NONE is refused unless ShowNone() holds, and lp is not read for it.
LRESULT SetSystemTime(Picker* p, WPARAM flag, LPARAM lp) {
  if (static_cast<DWORD>(flag) == GDT_NONE) {
    if (!p->ShowNone()) return FALSE;
    p->ClearPending();
    p->checked = false;
    p->SyncSpin();
    InvalidateRect(p->hwnd, nullptr, TRUE);
    return TRUE;
  }
  if (static_cast<DWORD>(flag) != GDT_VALID) return FALSE;
  SYSTEMTIME s;
  // An impossible or out-of-range date is refused; the old value stays.
  if (!ReadTime(lp, &s) || !p->InRange(s)) return FALSE;
  // The value it has already (an owner setting back what it read) leaves
  // the digits being typed alone.
  if (!p->checked || dtcal::CompareDateTime(s, p->st) != 0) p->ClearPending();
  // Stored even when the comparison found the two equal, since CompareDateTime ignores
  // milliseconds and they may still differ.
  p->st = s;
  p->checked = true;
  p->SyncSpin();
  InvalidateRect(p->hwnd, nullptr, TRUE);
  return TRUE;
}

// lp points to two SYSTEMTIMEs, the minimum and then the maximum, and only the ends named in flags
// are read. Both are checked before anything is stored, so a refused call leaves the old range
// whole. With neither flag set the range is lifted.
LRESULT SetRange(Picker* p, WPARAM flags, LPARAM lp) {
  if (!lp) return FALSE;
  const auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
  SYSTEMTIME lo{}, hi{};
  if ((flags & GDTR_MIN) && !ReadTime(lp, &lo)) return FALSE;
  if ((flags & GDTR_MAX) && !ReadTime(reinterpret_cast<LPARAM>(in + 1), &hi)) return FALSE;
  // Equal ends are allowed and leave a single permitted instant.
  if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && dtcal::CompareDateTime(lo, hi) > 0) return FALSE;
  p->rangeFlags = static_cast<DWORD>(flags & (GDTR_MIN | GDTR_MAX));
  p->rangeMin = lo;
  p->rangeMax = hi;
  // The current value is pulled into the new range at once, without a change notification. An open
  // calendar gets the same limits, so the two agree on what can be picked.
  p->st = p->Clamp(p->st);
  if (p->cal) SendMessageW(p->cal, MCM_SETRANGE, flags, lp);
  InvalidateRect(p->hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnMouseDown(Picker* p, LPARAM lp) {
  HWND hwnd = p->hwnd;
  // The casts through short keep the sign of the coordinates, which LOWORD and HIWORD alone would
  // lose.
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  if (GetFocus() != hwnd) {
    SetFocus(hwnd);
    // SetFocus sends focus notifications, and the owner may destroy the picker while handling
    // them. That deletes p, so the handle is tested before p is used again.
    if (!IsWindow(hwnd)) return 0;
  }
  RECT check = p->CheckRect(), button = p->ButtonRect();
  if (p->ShowNone() && PtInRect(&check, pt)) {
    p->UserCheck(!p->checked);
    return 0;
  }
  if (PtInRect(&button, pt)) {
    // Without spin arrows the button is a toggle: a press opens the calendar or closes the open
    // one without picking.
    if (!p->UpDown()) {
      if (p->cal)
        p->CloseUp(false);
      else
        p->DropDown();
      return 0;
    }
    if (!p->Editable()) return 0;
    // The upper half steps up and the lower half down. With a button from 0 to 20 the middle is
    // 10, so y = 9 gives 1 and y = 10 gives -1.
    p->spinPressed = pt.y < (button.top + button.bottom) / 2 ? 1 : -1;
    SetCapture(hwnd);
    p->StepField(p->spinPressed);
    // The first repeat comes after 500 ms; the WM_TIMER handler then sets the same timer to 100 ms
    // for as long as the button is held.
    SetTimer(hwnd, 1, 500, nullptr);
    InvalidateRect(hwnd, &button, FALSE);
    return 0;
  }
  int f = p->FieldAt(pt);
  if (f >= 0 && p->checked) p->SelectField(f);
  return 0;
}

// Ends a held press on the picker's own arrows; without one it does nothing. spinPressed is
// cleared first because ReleaseCapture sends WM_CAPTURECHANGED, whose handler calls this again and
// must find nothing left to do.
void EndSpin(Picker* p) {
  if (!p->spinPressed) return;
  p->spinPressed = 0;
  KillTimer(p->hwnd, 1);
  if (GetCapture() == p->hwnd) ReleaseCapture();
  InvalidateRect(p->hwnd, nullptr, FALSE);
}

}  // namespace

// The pointer sits in the window's extra bytes. It is null until WM_NCCREATE stores it and again
// once WM_NCDESTROY clears it, so a caller that may run outside that span has to test it.
Picker* FromHwnd(HWND hwnd) { return reinterpret_cast<Picker*>(GetWindowLongPtrW(hwnd, 0)); }

// A null picture means the locale's format for the current style. A new format is parsed into
// fields and the first editable one becomes current; cur stays -1 when there is none.
// callbackSizes is emptied even when the format is unchanged.
void Picker::SetFormat(const std::u16string* picture) {
  std::u16string next = picture ? *picture : LocaleFormat(style);
  const bool same = !fields.empty() && customFormat == (picture != nullptr) && next == format;
  customFormat = picture != nullptr;
  callbackSizes.clear();
  if (same) {
    // The format the picker shows already (an owner that sets it again on
    // every change): the selected field and the digits typed into it stay.
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  format = std::move(next);
  fields = ParseFormat(format);
  // Pending digits and cur both refer to a field of the old list, so neither may outlive it.
  ClearPending();
  cur = -1;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].Editable()) {
      cur = static_cast<int>(i);
      break;
    }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// A callback field has no text of its own: the owner is asked for it on each call, in UTF-16 or
// GBK according to unicodeParent. The other fields are formatted from st. The index must be below
// fields.size().
std::u16string Picker::Text(size_t i) {
  const Field& f = fields[i];
  if (f.kind == FieldKind::Callback) {
    if (unicodeParent) {
      NMDATETIMEFORMATW nm{};
      nm.pszFormat = f.text.c_str();
      nm.st = st;
      // The owner may write into szDisplay or point pszDisplay at a string of its own, so the
      // pointer starts at the built-in buffer.
      nm.pszDisplay = nm.szDisplay;
      cc::SendNotify(hwnd, notify, DTN_FORMATW, &nm.nmhdr);
      const WCHAR* s = nm.pszDisplay ? nm.pszDisplay : nm.szDisplay;
      // Index 63 is the last of the 64 places, which bounds a buffer the owner filled to the end.
      // A string of the owner's own has to bring its terminator.
      if (s == nm.szDisplay) nm.szDisplay[63] = 0;
      return std::u16string(s);
    }
    // The converted format stays in a local because nm only points at it while the notification
    // runs.
    std::string fmt = Utf16ToGbk(f.text);
    NMDATETIMEFORMATA nm{};
    nm.pszFormat = fmt.c_str();
    nm.st = st;
    nm.pszDisplay = nm.szDisplay;
    cc::SendNotify(hwnd, notify, DTN_FORMATA, &nm.nmhdr);
    const char* s = nm.pszDisplay ? nm.pszDisplay : nm.szDisplay;
    if (s == nm.szDisplay) nm.szDisplay[63] = 0;
    return GbkToUtf16(std::string_view(s));
  }
  // Digits being typed into the year show as they are.
  if (static_cast<int>(i) == cur && pendCount > 0 && f.kind == FieldKind::Year4) {
    // Digits are taken from the low end and put in front, exactly pendCount of them, so leading
    // zeros stay visible. A pendValue of 20 with pendCount 3 yields 0, then 2, then 0, and shows
    // "020".
    std::u16string s;
    int v = pendValue;
    for (int k = 0; k < pendCount; ++k) {
      s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
      v /= 10;
    }
    return s;
  }
  return FieldText(f, st);
}

// Every callback field costs a notification to the owner, so asking for the length and then for
// the text queries the owner twice.
std::u16string Picker::WholeText() {
  std::u16string s;
  for (size_t i = 0; i < fields.size(); ++i) s += Text(i);
  return s;
}

// Both ends are inclusive, compared to the second, and an end whose flag is missing sets no limit.
bool Picker::InRange(const SYSTEMTIME& s) const {
  if ((rangeFlags & GDTR_MIN) && dtcal::CompareDateTime(s, rangeMin) < 0) return false;
  if ((rangeFlags & GDTR_MAX) && dtcal::CompareDateTime(s, rangeMax) > 0) return false;
  return true;
}

// A value outside the range becomes the whole limit, time of day included. With a minimum of 10
// May 08:00, a value of 10 May 07:59 turns into 08:00 that day.
SYSTEMTIME Picker::Clamp(const SYSTEMTIME& s) const {
  if ((rangeFlags & GDTR_MIN) && dtcal::CompareDateTime(s, rangeMin) < 0) return rangeMin;
  if ((rangeFlags & GDTR_MAX) && dtcal::CompareDateTime(s, rangeMax) > 0) return rangeMax;
  return s;
}

// Without a date the flag is GDT_NONE and st stays all zero, so the owner has to look at dwFlags
// first.
void Picker::NotifyChange() {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = checked ? GDT_VALID : GDT_NONE;
  if (checked) nm.st = st;
  cc::SendNotify(hwnd, notify, DTN_DATETIMECHANGE, &nm.nmhdr);
}

// Takes a value from the user's side, such as a calendar pick or an accepted text. It also ticks
// the check box, and that alone counts as a change: an unticked picker notifies even if the date
// is the same. The owner is told last, when the picker already holds the new state.
void Picker::UserSet(const SYSTEMTIME& s0) {
  SYSTEMTIME s = Clamp(s0);
  // Callers may have replaced the year, month or day without touching the weekday.
  dtcal::FixDayOfWeek(&s);
  InvalidateRect(hwnd, nullptr, FALSE);
  bool wasChecked = checked;
  checked = true;
  if (!wasChecked) SyncSpin();
  if (wasChecked && dtcal::CompareDateTime(s, st) == 0) return;
  st = s;
  NotifyChange();
}

// Does nothing without a check box or when the state is already the wanted one, so the owner hears
// only of real changes.
void Picker::UserCheck(bool on) {
  if (!ShowNone() || checked == on) return;
  ClearPending();
  checked = on;
  SyncSpin();
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyChange();
}

// Brings the up-down child in line with the style, the button rectangle and Editable(): it is
// created, moved, enabled or destroyed as needed. It can be called repeatedly, and has to be after
// a change to one of those.
void Picker::SyncSpin() {
  if (!UpDown()) {
    if (spin) {
      // The member is cleared before DestroyWindow, so messages sent during the destruction no
      // longer find the old handle.
      HWND s = spin;
      spin = nullptr;
      DestroyWindow(s);
    }
    return;
  }
  const RECT b = ButtonRect();
  if (!spin) {
    // The up-down class must exist before a window of it can be created, and nothing here says the
    // application asked for it.
    RegisterUpDownClass();
    spin = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, b.left, b.top, b.right - b.left,
                           b.bottom - b.top, hwnd, nullptr, nullptr, nullptr);
    if (!spin) return;  // the picker's own arrows stand in
    // The arrows only say which way: the picker steps its selected field
    // by one and the control keeps no position of its own.
    SendMessageW(spin, UDM_SETRANGE32, 0, 1);
    // A single entry with step 1 from second 0 replaces the control's own acceleration, so a held
    // arrow keeps moving by one.
    UDACCEL one{0, 1};
    SendMessageW(spin, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&one));
  } else {
    SetWindowPos(spin, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const bool can = Editable();
  // EnableWindow is called only when the state really differs.
  if ((IsWindowEnabled(spin) != FALSE) != can) EnableWindow(spin, can);
}

// Only the sign of iDelta counts. Each path returns true, which reaches the up-down control as 1
// and cancels its own move.
bool Picker::OnSpinDelta(const NMUPDOWN* nm) {
  if (!Editable() || !nm->iDelta) return true;
  if (GetFocus() != hwnd) {
    SetFocus(hwnd);
    // The window test has to come before Editable(), because the focus change may have destroyed
    // the picker along with its members.
    if (!IsWindow(hwnd) || !Editable()) return true;
  }
  StepField(nm->iDelta > 0 ? 1 : -1);
  return true;  // the control's position stays where it is
}

// The Picker is created in WM_NCCREATE and deleted in WM_NCDESTROY. Messages outside that span
// find no Picker and go straight to DefWindowProcW.
LRESULT CALLBACK DateTimeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Picker* p = FromHwnd(hwnd);
  if (!p) {
    if (msg == WM_NCCREATE) {
      p = new Picker;
      p->hwnd = hwnd;
      p->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(p));
      // The picker wears the sunken edge of an edit box.
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      return OnCreate(p);
    case WM_DESTROY:
      // The calendar is a popup, not a child, so it is taken down explicitly. Clearing cal first
      // makes any CloseUp on the way a no-op, and no DTN_CLOSEUP is sent from here.
      if (p->cal) {
        HWND c = p->cal;
        p->cal = nullptr;
        DestroyWindow(c);
      }
      p->spin = nullptr;  // a child: destroyed with the picker
      return 0;
    case WM_NCDESTROY:
      // The slot is emptied before the delete, so FromHwnd gives null instead of a dead pointer.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete p;
      return DefWindowProcW(hwnd, msg, wp, lp);

    case DTM_GETSYSTEMTIME:
      // The buffer is written only for GDT_VALID; with the box unticked the caller's SYSTEMTIME
      // stays as it was.
      if (!lp) return GDT_ERROR;
      if (!p->checked) return GDT_NONE;
      *reinterpret_cast<SYSTEMTIME*>(lp) = p->st;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME:
      return SetSystemTime(p, wp, lp);
    case DTM_GETRANGE: {
      if (lp) {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
        // An end that is not set comes back as all zeros, and the returned flags tell which ends
        // count. A null lp asks for the flags alone.
        out[0] = (p->rangeFlags & GDTR_MIN) ? p->rangeMin : SYSTEMTIME{};
        out[1] = (p->rangeFlags & GDTR_MAX) ? p->rangeMax : SYSTEMTIME{};
      }
      return p->rangeFlags;
    }
    case DTM_SETRANGE:
      return SetRange(p, wp, lp);
    case DTM_SETFORMATA:
    case DTM_SETFORMATW: {
      if (!lp) {
        p->SetFormat(nullptr);
        return TRUE;
      }
      std::u16string f = msg == DTM_SETFORMATA ? cc::FromA(reinterpret_cast<LPCSTR>(lp))
                                                : cc::FromW(reinterpret_cast<LPCWSTR>(lp));
      p->SetFormat(&f);
      return TRUE;
    }
    case DTM_SETMCCOLOR: {
      // wp is unsigned, so a negative index turns into a huge one and is refused here too.
      if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      COLORREF old = p->mcColors[wp];
      p->mcColors[wp] = static_cast<COLORREF>(lp);
      // The stored colour serves the next calendar; one that is already open has to be told.
      if (p->cal) SendMessageW(p->cal, MCM_SETCOLOR, wp, lp);
      return old;
    }
    case DTM_GETMCCOLOR:
      if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      return p->mcColors[wp];
    case DTM_GETMONTHCAL:
      return reinterpret_cast<LRESULT>(p->cal);
    case DTM_SETMCFONT:
      p->mcFont = reinterpret_cast<HFONT>(wp);
      if (p->cal) SendMessageW(p->cal, WM_SETFONT, wp, lp);
      return 0;
    case DTM_GETMCFONT:
      return reinterpret_cast<LRESULT>(p->mcFont);

    case WM_GETTEXT: {
      std::u16string s = p->WholeText();
      return cc::CopyOutW(s, reinterpret_cast<LPWSTR>(lp), static_cast<int>(wp));
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(p->WholeText().size());
    case WM_SETTEXT:
      // The text is always built from the value and the format, so it cannot be set.
      return FALSE;
    case WM_SETFONT:
      return cc::StoreFont(hwnd, *p, wp, lp);
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        DWORD old = p->style;
        p->style = reinterpret_cast<STYLESTRUCT*>(lp)->styleNew;
        // Without a check box there is no way to show "no date", so the picker has to hold one.
        if (!p->ShowNone()) p->checked = true;
        // Only a change in the format bits reloads the locale's format, and a custom format
        // survives it. Going from 0x0000 to 0x0009 changes bit 0x0008 and reloads; toggling 0x0001
        // alone does not.
        if (!p->customFormat && ((old ^ p->style) & 0x000C)) p->SetFormat(nullptr);
        p->SyncSpin();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      p->SyncSpin();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      if (!wp) {
        p->CloseUp(false);
        // A disabled window gets no button release, so a held arrow would otherwise go on
        // repeating.
        EndSpin(p);
      }
      p->SyncSpin();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // A DC in wParam comes from the sender, so it is drawn on directly, without BeginPaint and
      // EndPaint.
      if (wp) {
        p->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      p->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      p->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_GETDLGCODE:
      // While the calendar is down, Enter and Esc are the calendar's.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (p->cal ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: {
      p->hasFocus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      NMHDR nm{};
      cc::SendNotify(hwnd, p->notify, NM_SETFOCUS, &nm);
      return 0;
    }
    case WM_KILLFOCUS: {
      // Runs before the owner hears NM_KILLFOCUS, so typed digits are dealt with by then.
      p->FinishPending();
      p->hasFocus = false;
      // Focus moving into the calendar itself must not close it.
      if (p->cal && reinterpret_cast<HWND>(wp) != p->cal) p->CloseUp(false);
      InvalidateRect(hwnd, nullptr, FALSE);
      NMHDR nm{};
      cc::SendNotify(hwnd, p->notify, NM_KILLFOCUS, &nm);
      return 0;
    }
    case WM_KEYDOWN:
      if (p->OnKeyDown(static_cast<UINT>(wp))) return 0;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SYSKEYDOWN:
      // Alt+Down drops the calendar, Alt+Up closes it.
      if (wp == VK_DOWN && !p->UpDown()) {
        if (!p->cal) p->DropDown();
        return 0;
      }
      if (wp == VK_UP && p->cal) {
        // Unlike closing from outside, Alt+Up takes the day selected in the calendar.
        p->CloseUp(true);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CHAR:
      if (p->OnChar(static_cast<WCHAR>(wp))) return 0;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnMouseDown(p, lp);
    case WM_LBUTTONUP:
      EndSpin(p);
      return 0;
    case WM_TIMER:
      // A WM_TIMER already queued can still arrive after KillTimer, hence the test of spinPressed.
      if (wp == 1 && p->spinPressed) {
        SetTimer(hwnd, 1, 100, nullptr);
        p->StepField(p->spinPressed);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != hwnd) EndSpin(p);
      return 0;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      if (nm && p->cal && nm->hwndFrom == p->cal) p->OnCalendarNotify(nm);
      if (nm && p->spin && nm->hwndFrom == p->spin && nm->code == (UINT)UDN_DELTAPOS)
        return p->OnSpinDelta(reinterpret_cast<const NMUPDOWN*>(nm)) ? 1 : 0;
      return 0;
    }
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *p, &r)) return r;
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace platform::dtp

namespace platform {

// The static initialiser makes repeated calls harmless. The month calendar is registered as well
// because DropDown creates a window of that class. CS_DBLCLKS turns the second of two quick clicks
// into WM_LBUTTONDBLCLK, which the procedure treats as another press.
void RegisterDateTimePickClass() {
  static const bool done = [] {
    RegisterMonthCalClass();
    cc::RegisterControlClass(DATETIMEPICK_CLASSW, &dtp::DateTimeProc, CS_GLOBALCLASS | CS_DBLCLKS);
    return true;
  }();
  (void)done;
}

namespace {
// The constant exists for its initialiser, which enrols the function at program start; the class
// itself is registered when ICC_DATE_CLASSES is first asked for.
const bool kDateTimeInit = (AddCommonControlsInit(ICC_DATE_CLASSES, &RegisterDateTimePickClass), true);
}  // namespace

}  // namespace platform
