// The date picker's drop-down month calendar (a popup that never takes
// the activation, closing on a pick, Enter, Esc or a click elsewhere) and
// the free-text entry of DTS_APPCANPARSE.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/comctl/datetime_days.h"
#include "platform/comctl/datetime_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/comctl/monthcal_internal.h"

namespace platform::dtp {

namespace {

// The calendar's drop mode calls this with the picker's handle. The lookup allows for a picker
// that is already gone, and nothing is picked.
void CloseFromOutside(HWND owner) {
  if (Picker* p = FromHwnd(owner)) p->CloseUp(false);
}

// The free-text box: Enter takes the text, Esc drops it, so does leaving it
// (taking it).
LRESULT CALLBACK UserStringProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // BeginUserString put the edit box's own procedure here before installing this one.
  auto orig = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  HWND owner = GetParent(hwnd);
  switch (msg) {
    case WM_GETDLGCODE:
      // Claims every key, so that a dialog does not use Enter and Esc for its default and cancel
      // buttons.
      return CallWindowProcW(orig, hwnd, msg, wp, lp) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wp == VK_RETURN || wp == VK_ESCAPE) {
        // EndUserString destroys this very window, so the message must not be passed on
        // afterwards.
        if (Picker* p = FromHwnd(owner)) p->EndUserString(wp == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters that go with those two keys are swallowed as well.
      if (wp == u'\r' || wp == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit box handles the loss of focus first, while its window still exists. The check on
      // edit below skips the case where EndUserString itself is moving the focus.
      LRESULT r = CallWindowProcW(orig, hwnd, msg, wp, lp);
      if (Picker* p = FromHwnd(owner))
        if (p->edit == hwnd) p->EndUserString(true);
      return r;
    }
    default:
      break;
  }
  return CallWindowProcW(orig, hwnd, msg, wp, lp);
}

}  // namespace

// Opens a new calendar each time and replays the stored font, colours, range and date into it.
// Does nothing if one is open, with spin buttons, or while disabled.
void Picker::DropDown() {
  if (cal || UpDown() || !IsWindowEnabled(hwnd)) return;
  FinishPending();
  HWND c = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASSW, u"", WS_POPUP | WS_BORDER, 0, 0, 10,
                           10, hwnd, nullptr, nullptr, nullptr);
  if (!c) return;
  cal = c;
  if (mcFont) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(mcFont), FALSE);
  for (int i = MCSC_BACKGROUND; i <= MCSC_TRAILINGTEXT; ++i)
    SendMessageW(c, MCM_SETCOLOR, static_cast<WPARAM>(i), static_cast<LPARAM>(mcColors[i]));
  if (rangeFlags) {
    SYSTEMTIME r[2] = {rangeMin, rangeMax};
    SendMessageW(c, MCM_SETRANGE, rangeFlags, reinterpret_cast<LPARAM>(r));
  }
  if (checked) SendMessageW(c, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));

  // Below the picker (above it when the screen ends), left-aligned or, with
  // DTS_RIGHTALIGN, right-aligned.
  RECT need{};
  SendMessageW(c, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  // The calendar reports the client size it needs; the styles here must match those it was created
  // with for the border to come out right.
  AdjustWindowRectEx(&need, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  int w = need.right - need.left, h = need.bottom - need.top;
  RECT me{};
  GetWindowRect(hwnd, &me);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = (style & DTS_RIGHTALIGN) ? me.right - w : me.left;
  int y = me.bottom;
  // It flips only if there is room above. With a work area from 0 to 1000, a picker from 900 to
  // 925 and h = 160, 1085 is too low, so y becomes 740.
  if (y + h > work.bottom && me.top - h >= work.top) y = me.top - h;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires, when the calendar is wider than the work area.
  x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - w));
  SetWindowPos(c, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE);

  NMHDR nm{};
  cc::SendNotify(hwnd, notify, DTN_DROPDOWN, &nm);
  if (cal != c || !IsWindow(c)) return;  // the owner closed it again
  ShowWindow(c, SW_SHOWNA);
  monthcal::BeginDropMode(c, hwnd, &CloseFromOutside);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// pick takes over the calendar's selected day before closing; otherwise the value stays.
// DTN_CLOSEUP goes out last, after the window is gone.
void Picker::CloseUp(bool pick) {
  if (!cal) return;
  HWND c = cal;
  if (pick) {
    SYSTEMTIME d{};
    if (SendMessageW(c, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&d))) {
      // The calendar picks the day; the time of day stays.
      SYSTEMTIME s = st;
      s.wYear = d.wYear;
      s.wMonth = d.wMonth;
      s.wDay = d.wDay;
      ClearPending();
      UserSet(s);
    }
  }
  // UserSet notifies the owner, who may have closed the calendar in the meantime.
  if (cal != c) return;
  // Cleared before the teardown, so a nested CloseUp returns at its first line.
  cal = nullptr;
  monthcal::EndDropMode(c);
  DestroyWindow(c);
  InvalidateRect(hwnd, nullptr, FALSE);
  NMHDR nm{};
  cc::SendNotify(hwnd, notify, DTN_CLOSEUP, &nm);
}

// Only a definite pick closes the calendar; other notifications from it are ignored.
void Picker::OnCalendarNotify(NMHDR* nm) {
  if (nm->code == MCN_SELECT) CloseUp(true);
}

// A typed character starts a fresh text with the caret behind it; with 0 the whole current text is
// offered, selected.
void Picker::BeginUserString(WCHAR first) {
  if (edit || !IsWindowEnabled(hwnd)) return;
  FinishPending();
  RECT a = TextArea();
  std::u16string init = first ? std::u16string(1, first) : WholeText();
  HWND e = CreateWindowExW(0, u"Edit", reinterpret_cast<LPCWSTR>(init.c_str()), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                           a.left, a.top, a.right - a.left, a.bottom - a.top, hwnd, nullptr, nullptr, nullptr);
  if (!e) return;
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The old procedure must be saved before the new one goes in, since UserStringProc reads it on
  // its first message.
  SetWindowLongPtrW(e, GWLP_USERDATA, GetWindowLongPtrW(e, GWLP_WNDPROC));
  SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UserStringProc));
  edit = e;
  if (first)
    SendMessageW(e, EM_SETSEL, init.size(), static_cast<LPARAM>(init.size()));
  else
    SendMessageW(e, EM_SETSEL, 0, -1);
  SetFocus(e);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// edit is cleared at once, so the focus change further down cannot end the same entry twice.
void Picker::EndUserString(bool accept) {
  HWND e = edit, self = hwnd;
  if (!e) return;
  edit = nullptr;
  int n = GetWindowTextLengthW(e);
  // One extra place for the terminator GetWindowTextW writes: a text of 5 needs 6, and the resize
  // takes it off again.
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  GetWindowTextW(e, text.data(), n + 1);
  text.resize(static_cast<size_t>(std::max(0, n)));
  if (GetFocus() == e) SetFocus(hwnd);
  DestroyWindow(e);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!accept) return;
  // The owner reads the text and answers with the date it means.
  SYSTEMTIME s = st;
  // The current state goes out as the default answer, so an owner that ignores the notification
  // changes nothing.
  DWORD flags = checked ? GDT_VALID : GDT_NONE;
  if (unicodeParent) {
    NMDATETIMESTRINGW nm{};
    nm.pszUserString = text.c_str();
    nm.st = st;
    nm.dwFlags = flags;
    cc::SendNotify(hwnd, notify, DTN_USERSTRINGW, &nm.nmhdr);
    s = nm.st;
    flags = nm.dwFlags;
  } else {
    std::string g = Utf16ToGbk(text);
    NMDATETIMESTRINGA nm{};
    nm.pszUserString = g.c_str();
    nm.st = st;
    nm.dwFlags = flags;
    cc::SendNotify(hwnd, notify, DTN_USERSTRINGA, &nm.nmhdr);
    s = nm.st;
    flags = nm.dwFlags;
  }
  // self is a local copy because the owner may have destroyed the picker, and its members with it.
  if (!IsWindow(self)) return;
  // GDT_NONE unticks the box, if there is one. An impossible date or another flag leaves the old
  // value in place.
  if (flags == GDT_NONE) {
    UserCheck(false);
  } else if (flags == GDT_VALID && dtcal::IsValidDate(s) && dtcal::IsValidTime(s)) {
    UserSet(s);
  }
}

}  // namespace platform::dtp
