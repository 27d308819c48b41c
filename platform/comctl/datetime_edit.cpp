// Editing the date picker's fields from the keyboard: moving between
// fields, stepping a field with wrap-around, typing digits into it, and the
// owner's callback fields.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/comctl/datetime_days.h"
#include "platform/comctl/datetime_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/monthcal_internal.h"
#include "platform/locale/locale.h"

namespace platform::dtp {

namespace {

// A year typed as one or two digits (or with leading zeros, "0026") lies in
// the regional window of two-digit years, 1930-2029.
constexpr int kTwoDigitYearMax = 2029;
// Expects 0 to 99: 29 gives 2029, 30 gives 1930.
int TwoDigitYear(int v) { return v <= kTwoDigitYearMax % 100 ? 2000 + v : 1900 + v; }
// Three and four typed digits stand as they are, so 1985 stays 1985 while 26 becomes 2026. SetYear
// then drops years outside the supported span.
int TypedYear(int v) { return v < 100 ? TwoDigitYear(v) : v; }

bool IsYear(FieldKind k) { return k == FieldKind::Year1 || k == FieldKind::Year2 || k == FieldKind::Year4; }

// Hands a key in a callback field to the owner, which may change the date.
void CallbackKey(Picker* p, const Field& f, UINT vk) {
  // The structure carries the date both ways: it goes out with the current value, and whatever the
  // owner left in it is read back after the call.
  SYSTEMTIME s = p->st;
  if (p->unicodeParent) {
    NMDATETIMEWMKEYDOWNW nm{};
    nm.nVirtKey = static_cast<int>(vk);
    nm.pszFormat = f.text.c_str();
    nm.st = p->st;
    cc::SendNotify(p->hwnd, p->notify, DTN_WMKEYDOWNW, &nm.nmhdr);
    s = nm.st;
  } else {
    // The converted picture needs a named variable because the structure holds only a pointer into
    // it, which must stay valid until SendNotify returns.
    std::string fmt = Utf16ToGbk(f.text);
    NMDATETIMEWMKEYDOWNA nm{};
    nm.nVirtKey = static_cast<int>(vk);
    nm.pszFormat = fmt.c_str();
    nm.st = p->st;
    cc::SendNotify(p->hwnd, p->notify, DTN_WMKEYDOWNA, &nm.nmhdr);
    s = nm.st;
  }
  // The owner can write anything into the structure, so an impossible date or time is dropped and
  // the old value stays.
  if (dtcal::IsValidDate(s) && dtcal::IsValidTime(s)) p->UserSet(s);
}

// Sets one field through a copy of the date, so a refused value leaves the picker unchanged.
// Fields without a numeric range are ignored. Typing 31 in April gives hi = 30, and the day
// becomes 30 instead of being refused.
void Apply(Picker* p, const Field& f, int v) {
  int lo = 0, hi = 0;
  if (!FieldRange(f, p->st, &lo, &hi)) return;
  // A day past the month's end ends up on its last day.
  if (f.kind == FieldKind::Day && v > hi && v <= 31) v = hi;
  SYSTEMTIME s = p->st;
  if (SetFieldValue(f, &s, v)) p->UserSet(s);
}

// Every year edit, typed or stepped, ends here whatever the year field's width, apart from the
// single-digit form. It goes through a temporary four-digit field, so the whole year is replaced;
// 29 February moves to the 28th in a common year.
void SetYear(Picker* p, int year) {
  if (year < dtcal::kMinYear || year > dtcal::kMaxYear) return;
  Field y;
  y.kind = FieldKind::Year4;
  SYSTEMTIME s = p->st;
  if (SetFieldValue(y, &s, year)) p->UserSet(s);
}

// Feeds one digit to the field. Year fields of two or four digits wait until they are full; the
// other two-digit fields apply the first digit at once and may replace it with the pair. For a
// month, 1 sets January and a following 2 makes it December.
void TypeDigit(Picker* p, const Field& f, int d) {
  const int digits = FieldDigits(f);
  if (digits == 0) return;
  if (f.kind == FieldKind::Year4) {
    p->pendValue = p->pendValue * 10 + d;
    if (++p->pendCount == 4) {
      int v = p->pendValue;
      // The pending digits are cleared before the year is set, since setting it can notify the
      // owner.
      p->pendCount = p->pendValue = 0;
      SetYear(p, TypedYear(v));
    }
    InvalidateRect(p->hwnd, nullptr, FALSE);
    return;
  }
  if (f.kind == FieldKind::Year1) {
    Apply(p, f, d);
    return;
  }
  // This goes through SetYear and not Apply, because SetFieldValue would keep the current century:
  // typing 85 in 2026 gives 1985, not 2085.
  if (f.kind == FieldKind::Year2) {
    p->pendValue = p->pendValue * 10 + d;
    if (++p->pendCount == 2) {
      int v = p->pendValue;
      p->pendCount = p->pendValue = 0;
      SetYear(p, TwoDigitYear(v));
    }
    return;
  }
  int lo = 0, hi = 0;
  // The result needs no check: every kind with a digit count also has a range.
  FieldRange(f, p->st, &lo, &hi);
  if (f.kind == FieldKind::Day) hi = 31;  // clamped to the month when applied
  if (p->pendCount == 1) {
    int v = p->pendValue * 10 + d;
    p->pendCount = p->pendValue = 0;
    // A pair below the minimum, such as 00 for a month, is swallowed without a change. 07 works
    // because the leading 0 was kept as pending.
    if (v <= hi) {
      if (v >= lo) Apply(p, f, v);
      return;
    }
    // Too large with the digit before it: the digit starts afresh.
  }
  // For a month, 5 gives 50 > 12 and is final, while 1 gives 10 and waits. After 1 then 5, the
  // pair 15 is too large and 5 is taken alone here.
  if (d * 10 > hi) {
    // No second digit could follow.
    if (d >= lo) Apply(p, f, d);
    return;
  }
  p->pendValue = d;
  p->pendCount = 1;
  if (d >= lo) Apply(p, f, d);
}

}  // namespace

// Settles half-typed digits before the selection or value changes. Only the longer year fields
// have anything to apply, so 85 in a four-digit year becomes 1985; other fields already took their
// first digit when it was typed.
void Picker::FinishPending() {
  if (pendCount == 0 || cur < 0) {
    pendCount = pendValue = 0;
    return;
  }
  const Field& f = fields[static_cast<size_t>(cur)];
  int v = pendValue;
  pendCount = pendValue = 0;
  if (f.kind == FieldKind::Year4) {
    SetYear(this, TypedYear(v));
  } else if (f.kind == FieldKind::Year2) {
    SetYear(this, TwoDigitYear(v));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Picker::SelectField(int index) {
  if (index < 0 || index >= static_cast<int>(fields.size()) || !fields[static_cast<size_t>(index)].Editable())
    return;
  // This must run before cur changes, because FinishPending looks up the field the digits belong
  // to through cur.
  if (index != cur) FinishPending();
  cur = index;
  pendCount = pendValue = 0;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Goes to the next editable field in the direction of dir (+1 or -1), skipping literals: in
// "yyyy-MM-dd" a move right from index 0 lands on 2. It doesn't wrap; at either end the selection
// stays and pending digits are settled.
void Picker::MoveField(int dir) {
  for (int i = cur + dir; i >= 0 && i < static_cast<int>(fields.size()); i += dir) {
    if (fields[static_cast<size_t>(i)].Editable()) {
      SelectField(i);
      return;
    }
  }
  FinishPending();
}

// Pending digits are settled first, so the step starts from the year just typed.
void Picker::StepField(int delta) {
  FinishPending();
  if (cur < 0 || !Editable()) return;
  const Field& f = fields[static_cast<size_t>(cur)];
  if (f.kind == FieldKind::Callback) {
    CallbackKey(this, f, delta > 0 ? VK_UP : VK_DOWN);
    return;
  }
  // The day name has no range of its own; stepping it moves the whole date by days, across month
  // ends too.
  if (f.kind == FieldKind::DayName) {
    UserSet(dtcal::AddDays(st, delta));
    return;
  }
  // Years don't wrap; a step past the supported span is ignored by SetYear.
  if (IsYear(f.kind)) {
    SetYear(this, st.wYear + delta);
    return;
  }
  int lo = 0, hi = 0;
  if (!FieldRange(f, st, &lo, &hi)) return;
  // Wrapping stays inside the field and carries nothing over: minute 59 plus 1 gives 60, which
  // becomes 0 with the hour unchanged.
  int v = FieldValue(f, st) + delta;
  if (v > hi) v = lo;
  if (v < lo) v = hi;
  Apply(this, f, v);
}

// Returns true when the key was used. The order of the tests matters: an open edit box or calendar
// comes first, then keys that work without a date, then those that need a selected field.
bool Picker::OnKeyDown(UINT vk) {
  if (edit) return false;
  if (cal) {
    switch (vk) {
      case VK_ESCAPE:
        CloseUp(false);
        return true;
      case VK_RETURN:
      case VK_F4:
        CloseUp(true);
        return true;
      default:
        return monthcal::ForwardKey(cal, vk);
    }
  }
  if (vk == VK_F4 && !UpDown()) {
    DropDown();
    return true;
  }
  // This comes before the Editable test, which fails while the box is unchecked; otherwise Space
  // could never check it again.
  if (vk == VK_SPACE && ShowNone()) {
    UserCheck(!checked);
    return true;
  }
  if (vk == VK_F2 && (style & DTS_APPCANPARSE) && IsWindowEnabled(hwnd)) {
    BeginUserString(0);
    return true;
  }
  if (!Editable() || cur < 0) return false;
  const Field& f = fields[static_cast<size_t>(cur)];
  // Left and right are handled before the callback test, so the owner never gets them and the user
  // can still leave a callback field.
  switch (vk) {
    case VK_LEFT:
      MoveField(-1);
      return true;
    case VK_RIGHT:
      MoveField(1);
      return true;
    default:
      break;
  }
  if (f.kind == FieldKind::Callback) {
    if (vk != VK_TAB && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) CallbackKey(this, f, vk);
    return true;
  }
  switch (vk) {
    case VK_UP:
    case VK_ADD:
      StepField(1);
      return true;
    case VK_DOWN:
    case VK_SUBTRACT:
      StepField(-1);
      return true;
    case VK_HOME:
    case VK_END: {
      FinishPending();
      const bool end = vk == VK_END;
      if (IsYear(f.kind)) {
        // A year has an end to jump to only if the owner set that limit; without one the key is
        // used up with no effect.
        DWORD limit = end ? GDTR_MAX : GDTR_MIN;
        if (rangeFlags & limit) SetYear(this, (end ? rangeMax : rangeMin).wYear);
        return true;
      }
      if (f.kind == FieldKind::DayName) {
        int dow = (dtcal::DayOfWeek(st.wYear, st.wMonth, st.wDay) + 6) % 7;  // Monday = 0
        // Goes to Monday or Sunday of the same week. On a Wednesday dow is 2, so Home moves back 2
        // days and End forward 4.
        UserSet(dtcal::AddDays(st, end ? 6 - dow : -dow));
        return true;
      }
      int lo = 0, hi = 0;
      if (FieldRange(f, st, &lo, &hi)) Apply(this, f, end ? hi : lo);
      return true;
    }
    default:
      return false;
  }
}

bool Picker::OnChar(WCHAR ch) {
  if (edit || cal || !IsWindowEnabled(hwnd)) return false;
  // OnKeyDown has already toggled the check box for this key, so the character is only swallowed.
  if (ch == u' ') return ShowNone();
  if (!Editable() || cur < 0) return false;
  const Field& f = fields[static_cast<size_t>(cur)];
  if (f.kind == FieldKind::Callback) return true;  // its keys went to the owner
  if (ch >= u'0' && ch <= u'9') {
    TypeDigit(this, f, ch - u'0');
    return true;
  }
  if (f.kind == FieldKind::AmPm) {
    WCHAR am[16] = {}, pm[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S1159, am, 16);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S2359, pm, 16);
    WCHAR lc = (ch >= u'A' && ch <= u'Z') ? static_cast<WCHAR>(ch + 32) : ch;
    // The letters a and p work in every locale, beside the first character of the locale's own AM
    // and PM texts.
    if (lc == u'a' || (am[0] && ch == am[0])) Apply(this, f, 0);
    if (lc == u'p' || (pm[0] && ch == pm[0])) Apply(this, f, 1);
    return true;
  }
  // The separator after the field moves on to the next one.
  size_t next = static_cast<size_t>(cur) + 1;
  if (next < fields.size() && fields[next].kind == FieldKind::Literal && !fields[next].text.empty() &&
      fields[next].text[0] == ch) {
    MoveField(1);
    return true;
  }
  // Control characters are kept out; any other unused character opens the text entry and becomes
  // its first character.
  if ((style & DTS_APPCANPARSE) && ch >= 0x20) {
    BeginUserString(ch);
    return true;
  }
  return false;
}

}  // namespace platform::dtp
