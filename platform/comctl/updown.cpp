// The up-down control's window procedure: range and position, the buddy
// window and its text, the arrows under the mouse and the keyboard, and the
// acceleration of a held arrow.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/timeapi.h"
#include "platform/controls/dialog.h"
#include "platform/user/scroll.h"
#include "platform/locale/locale.h"
#include "platform/user/winclass.h"

namespace platform::updown {

namespace {

// The timer id only has to differ from other timers on this same window. A held arrow waits 500 ms
// before its second step, then repeats every 100 ms.
constexpr UINT_PTR kRepeatTimer = 0x5544;
constexpr UINT kFirstDelay = 500;
constexpr UINT kRepeatDelay = 100;
// These two window properties live on the buddy: the owner's handle, and the window procedure that
// BuddyProc replaced and still forwards to.
const char16_t kBuddyProp[] = u"tams.updown.owner";
const char16_t kBuddyProcProp[] = u"tams.updown.proc";

// One up-down control.
struct UpDown {
  HWND hwnd = nullptr;
  HWND notify = nullptr;
  HWND buddy = nullptr;
  // The default range is reversed, so until a range is set the up arrow counts from 100 toward 0.
  // Code that needs ordered bounds takes the min and max of the two.
  int low = 100, high = 0;  // "lower" and "upper": the up arrow moves toward `high`
  int pos = 0;
  int base = 10;
  // Seconds held and step size. Increment takes the last entry that has been reached, so entries
  // must stand in rising order of seconds.
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) one
  int hot = 0;
  // When the current hold began, for the mouse and the keyboard alike; Increment measures the
  // acceleration from it.
  DWORD pressTick = 0;
  // Set by KeyStep and cleared on key up, so a key up ends a scroll only if a key step came before
  // it.
  bool keyHeld = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }
};

// The state pointer sits in the window's extra bytes at offset 0. It is null before WM_NCCREATE
// and again once WM_NCDESTROY has cleared it.
UpDown* FromHwnd(HWND hwnd) { return reinterpret_cast<UpDown*>(GetWindowLongPtrW(hwnd, 0)); }

// Takes a long long because ParseBuddy can return values up to 0xFFFFFFFF, which would wrap if
// narrowed to int before the test.
bool InRange(const UpDown* u, long long v) {
  return v >= std::min(u->low, u->high) && v <= std::max(u->low, u->high);
}

// Falls back to a comma only when the locale call fails. A locale may also have an empty
// separator, which callers must cope with.
std::u16string Thousands() {
  char16_t buf[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, 8) <= 0) return u",";
  return buf;
}

std::u16string FormatPos(const UpDown* u) {
  char tmp[32];
  // Hexadecimal shows at least four digits and never gets separators: 255 becomes 0x00FF.
  if (u->base == 16) {
    std::snprintf(tmp, sizeof tmp, "0x%04X", static_cast<unsigned>(u->pos));
    return std::u16string(tmp, tmp + std::char_traits<char>::length(tmp));
  }
  std::snprintf(tmp, sizeof tmp, "%d", u->pos);
  std::string digits(tmp);
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::u16string out(digits.begin(), digits.end());
  if (!(u->Style() & UDS_NOTHOUSANDS)) {
    std::u16string sep = Thousands();
    // Works from the right so that the positions still to be visited do not shift. For 1234567 it
    // inserts at 4, then at 1, giving 1,234,567. The sign was taken off first so that it is not
    // counted as a digit.
    for (int i = static_cast<int>(out.size()) - 3; i > 0; i -= 3) out.insert(static_cast<size_t>(i), sep);
  }
  if (negative) out.insert(out.begin(), u'-');
  return out;
}

// Reads the buddy's text as a number; false when it is not one.
bool ParseBuddy(const UpDown* u, long long* value) {
  char16_t buf[64] = {};
  GetWindowTextW(u->buddy, buf, 64);
  std::u16string s(buf);
  if (u->base == 10 && !(u->Style() & UDS_NOTHOUSANDS)) {
    std::u16string sep = Thousands();
    // Searching for an empty string always succeeds at 0, so without this test the loop would
    // never end.
    if (!sep.empty())
      for (size_t at; (at = s.find(sep)) != std::u16string::npos;) s.erase(at, sep.size());
  }
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  // A sign is accepted in base 10 only; the index moves past it whether it is plus or minus.
  if (u->base == 10 && i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  // The prefix is optional: both 0x1F and 1F read as 31.
  if (u->base == 16 && i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) i += 2;
  long long v = 0;
  size_t digits = 0;
  for (; i < s.size(); ++i, ++digits) {
    char16_t c = s[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (u->base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (u->base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else break;
    v = v * u->base + d;
    // Checked after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow a long long.
    if (v > 0xFFFFFFFFLL) return false;
  }
  while (i < s.size() && s[i] == u' ') ++i;
  // Rejects empty text, a lone sign or prefix, and anything left after the number: "12a" in base
  // 10 stops at index 2 of 3. The caller's value is untouched on failure.
  if (digits == 0 || i != s.size()) return false;
  *value = negative ? -v : v;
  return true;
}

void UpdateBuddy(UpDown* u) {
  // Without UDS_SETBUDDYINT the buddy's text belongs to the application and is neither written
  // here nor read by SyncFromBuddy.
  if (!u->buddy || !(u->Style() & UDS_SETBUDDYINT) || !IsWindow(u->buddy)) return;
  std::u16string text = FormatPos(u);
  SetWindowTextW(u->buddy, text.c_str());
}

// Takes the buddy's number as the position; false (position kept) when its
// text is not a number within the range.
bool SyncFromBuddy(UpDown* u) {
  // Having no buddy text to read counts as success, so UDM_GETPOS reports no error for a control
  // that stands alone.
  if (!u->buddy || !(u->Style() & UDS_SETBUDDYINT) || !IsWindow(u->buddy)) return true;
  long long v = 0;
  // A number outside the range is refused, not clamped: with a range of 0 to 100, a typed 150
  // leaves the position as it was.
  if (!ParseBuddy(u, &v) || !InRange(u, v)) return false;
  u->pos = static_cast<int>(v);
  return true;
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

void Unsubclass(HWND buddy) {
  if (!buddy || !IsWindow(buddy)) return;
  auto old = reinterpret_cast<WNDPROC>(GetPropW(buddy, kBuddyProcProp));
  // The old procedure goes back only while BuddyProc is still the outermost one. If something else
  // subclassed the buddy later, writing here would cut that procedure out of the chain.
  if (old && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)) == &BuddyProc)
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  RemovePropW(buddy, kBuddyProcProp);
  RemovePropW(buddy, kBuddyProp);
}

void Subclass(UpDown* u) {
  // The stored procedure doubles as the "already subclassed" mark. A second pass would save
  // BuddyProc as its own predecessor, and forwarding would then recurse without end.
  if (!u->buddy || GetPropW(u->buddy, kBuddyProcProp)) return;
  SetPropW(u->buddy, kBuddyProp, u->hwnd);
  LONG_PTR old = SetWindowLongPtrW(u->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
  SetPropW(u->buddy, kBuddyProcProp, reinterpret_cast<HANDLE>(old));
}

// Places the control beside its buddy and narrows the buddy to make room.
void Align(UpDown* u) {
  DWORD style = u->Style();
  if (!u->buddy || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
  RECT br, mine;
  GetWindowRect(u->buddy, &br);
  GetWindowRect(u->hwnd, &mine);
  HWND parent = GetParent(u->hwnd);
  // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect answers in
  // screen coordinates. The rectangle is converted as two points.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
  int width = mine.right - mine.left;
  if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
  // The arrows overlap the buddy's border.
  const int overlap = 2;
  // Example: a buddy from x = 10 to 110 and a control 17 wide leave the buddy 100 - 15 = 85.
  // Right-aligned, the control starts at 10 + 85 - 2 = 93 and ends at 110, so the pair fills the
  // space the buddy had alone.
  int buddyWidth = std::max(0, static_cast<int>(br.right - br.left) - (width - overlap));
  int x;
  if (style & UDS_ALIGNRIGHT) {
    SetWindowPos(u->buddy, nullptr, br.left, br.top, buddyWidth, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
    x = br.left + buddyWidth - overlap;
  } else {
    SetWindowPos(u->buddy, nullptr, br.right - buddyWidth, br.top, buddyWidth, br.bottom - br.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    x = br.left;
  }
  SetWindowPos(u->hwnd, nullptr, x, br.top, width, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND SetBuddy(UpDown* u, HWND buddy) {
  HWND old = u->buddy;
  // The previous buddy gets its own procedure back before the pointer to it is replaced.
  if (old && old != buddy) Unsubclass(old);
  // A handle that is not a window is treated like null: the control is left without a buddy. The
  // previous buddy is returned in either case.
  u->buddy = (buddy && IsWindow(buddy)) ? buddy : nullptr;
  if (!u->buddy) return old;
  if (u->Style() & UDS_ARROWKEYS) Subclass(u);
  Align(u);
  UpdateBuddy(u);
  return old;
}

int Increment(const UpDown* u) {
  // The subtraction is unsigned, so it stays correct when the tick count wraps around.
  DWORD held = (GetTickCount() - u->pressTick) / 1000;
  int inc = 1;
  // No early exit, because the last entry reached wins. With the default table, 3 seconds held
  // gives 5 and 6 seconds gives 20.
  for (const UDACCEL& a : u->accel)
    if (a.nSec <= held) inc = static_cast<int>(a.nInc);
  if (u->base == 16) inc = std::max(1, inc);
  return inc;
}

// One step in `dir` (+1 up, -1 down): UDN_DELTAPOS, which the parent may
// refuse, then the new position and the scroll message.
void Step(UpDown* u, int dir) {
  // Steps from what the user has typed. If that text is no valid number, the step starts from the
  // last good position.
  SyncFromBuddy(u);
  int delta = dir * Increment(u);
  if (u->high < u->low) delta = -delta;  // a reversed range counts down as the up arrow goes
  NMUPDOWN nm{};
  nm.iPos = u->pos;
  nm.iDelta = delta;
  HWND self = u->hwnd;
  if (cc::SendNotify(self, u->notify, UDN_DELTAPOS, &nm.hdr)) return;
  // The parent's handler may have destroyed the control, and u with it. That is why the handle was
  // copied to a local, and why u is not touched before this test.
  if (!IsWindow(self)) return;
  // The handler may have changed the step through the structure, so it is read back. The range is
  // also read only now, so a range set by the handler applies.
  delta = nm.iDelta;
  int lo = std::min(u->low, u->high), hi = std::max(u->low, u->high);
  // Added as long long so that a position near the limits of int cannot overflow.
  long long next = static_cast<long long>(u->pos) + delta;
  if (next > hi || next < lo) {
    // Wrapping lands on the opposite end and does not carry the remainder: in 0 to 100, a step of
    // 5 from 98 goes to 0, not to 3.
    if (u->Style() & UDS_WRAP)
      next = next > hi ? lo : hi;
    else
      next = std::clamp<long long>(next, lo, hi);
  }
  if (next != u->pos) {
    u->pos = static_cast<int>(next);
    UpdateBuddy(u);
  }
  UINT msg = u->Horizontal() ? WM_HSCROLL : WM_VSCROLL;
  // Sent even if the position did not change, for instance at the end of the range. The message
  // carries only the low 16 bits of the position; UDM_GETPOS32 returns it whole.
  if (u->notify)
    SendMessageW(u->notify, msg, MAKEWPARAM(SB_THUMBPOSITION, u->pos), reinterpret_cast<LPARAM>(self));
}

void EndScroll(UpDown* u) {
  UINT msg = u->Horizontal() ? WM_HSCROLL : WM_VSCROLL;
  if (u->notify)
    SendMessageW(u->notify, msg, MAKEWPARAM(SB_ENDSCROLL, u->pos), reinterpret_cast<LPARAM>(u->hwnd));
}

// Which arrow `pt` is on: +1 up/right, -1 down/left.
int ArrowAt(const UpDown* u, POINT pt) {
  RECT rc;
  GetClientRect(u->hwnd, &rc);
  // A point outside the control still yields an arrow, so callers that care test the rectangle
  // first.
  if (u->Horizontal()) return pt.x >= (rc.left + rc.right) / 2 ? 1 : -1;
  return pt.y < (rc.top + rc.bottom) / 2 ? 1 : -1;
}

void Paint(UpDown* u, HDC dc) {
  RECT rc;
  GetClientRect(u->hwnd, &rc);
  bool horz = u->Horizontal();
  RECT a = rc, b = rc;  // a: up or left, b: down or right
  if (horz) {
    a.right = b.left = (rc.left + rc.right) / 2;
  } else {
    a.bottom = b.top = (rc.top + rc.bottom) / 2;
  }
  UINT inactive = IsWindowEnabled(u->hwnd) ? 0 : DFCS_INACTIVE;
  auto state = [&](int dir) {
    UINT s = inactive;
    if (u->pressed == dir) s |= DFCS_PUSHED;
    // The hot arrow is tracked whatever the style is, but shown only with UDS_HOTTRACK.
    if ((u->Style() & UDS_HOTTRACK) && u->hot == dir) s |= DFCS_HOT;
    return s;
  };
  // The first half means -1 when horizontal but +1 when vertical, matching ArrowAt.
  if (horz) {
    DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLLEFT | state(-1));
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLRIGHT | state(1));
  } else {
    DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLUP | state(1));
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLDOWN | state(-1));
  }
}

void KeyStep(UpDown* u, UINT vk, bool repeat) {
  int dir = 0;
  if (vk == VK_UP || (u->Horizontal() && vk == VK_RIGHT)) dir = 1;
  if (vk == VK_DOWN || (u->Horizontal() && vk == VK_LEFT)) dir = -1;
  if (!dir) return;
  // Auto-repeat keeps the start time so that the step can grow. A repeat with no hold on record,
  // such as when the key was already down as focus arrived, starts the clock too.
  if (!repeat || !u->keyHeld) u->pressTick = GetTickCount();
  // Set before Step, whose notifications may destroy the control.
  u->keyHeld = true;
  Step(u, dir);
}

// Must accept the same keys that KeyStep turns into a direction, since the callers swallow every
// key accepted here.
bool IsArrowKey(const UpDown* u, WPARAM vk) {
  return vk == VK_UP || vk == VK_DOWN || (u->Horizontal() && (vk == VK_LEFT || vk == VK_RIGHT));
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Fetched first, because Unsubclass removes the property during WM_NCDESTROY and the message
  // must still be forwarded.
  auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kBuddyProcProp));
  HWND owner = static_cast<HWND>(GetPropW(hwnd, kBuddyProp));
  UpDown* u = owner && IsWindow(owner) ? FromHwnd(owner) : nullptr;
  // The style is tested on each message, so turning UDS_ARROWKEYS off takes effect without
  // removing the subclass.
  if (u && (u->Style() & UDS_ARROWKEYS)) {
    if (msg == WM_KEYDOWN && IsArrowKey(u, wp)) {
      // Bit 30 of lp says the key was already down, which marks an auto-repeat.
      KeyStep(u, static_cast<UINT>(wp), (lp & 0x40000000) != 0);
      return 0;
    }
    if (msg == WM_KEYUP && IsArrowKey(u, wp) && u->keyHeld) {
      u->keyHeld = false;
      EndScroll(u);
      return 0;
    }
  }
  if (msg == WM_NCDESTROY) {
    if (u && u->buddy == hwnd) u->buddy = nullptr;
    Unsubclass(hwnd);
  }
  if (!old) return DefWindowProcW(hwnd, msg, wp, lp);
  return CallWindowProcW(old, hwnd, msg, wp, lp);
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  UpDown* u = FromHwnd(hwnd);
  if (!u) {
    if (msg == WM_NCCREATE) {
      // The state is created with the window's first use of WM_NCCREATE; messages that arrive
      // before it get default handling.
      u = new UpDown;
      u->hwnd = hwnd;
      u->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(u));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      // The automatic buddy is the sibling just before the control in Z order.
      if (u->Style() & UDS_AUTOBUDDY) SetBuddy(u, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      if (u->buddy) Unsubclass(u->buddy);
      u->buddy = nullptr;
      return 0;
    case WM_NCDESTROY:
      KillTimer(hwnd, kRepeatTimer);
      // The slot is cleared before the state is freed, so a later message finds null instead of a
      // dead pointer.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete u;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_ERASEBKGND:
      // The two arrows cover the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_PAINT: {
      // A nonzero wp is a device context supplied by the sender, which needs no BeginPaint.
      if (wp) {
        Paint(u, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(u, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(u, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
      // Covers a style turned on after the buddy was attached; Subclass ignores a buddy that is
      // already done.
      if (msg == WM_STYLECHANGED && u->buddy && (u->Style() & UDS_ARROWKEYS)) Subclass(u);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (u->buddy && IsWindow(u->buddy)) SetFocus(u->buddy);
      SetCapture(hwnd);
      u->pressed = ArrowAt(u, pt);
      u->pressTick = GetTickCount();
      InvalidateRect(hwnd, nullptr, FALSE);
      Step(u, u->pressed);
      // Step may have destroyed the window. If it merely ended the press, the first WM_TIMER finds
      // no pressed arrow and stops the timer.
      if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wp == kRepeatTimer) {
        if (!u->pressed) {
          KillTimer(hwnd, kRepeatTimer);
          return 0;
        }
        // The same id replaces the running timer, which moves it from the first delay to the
        // shorter one. This comes before Step because u may be gone afterwards.
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Off the pressed arrow the stepping pauses but the press goes on, so returning to the
        // arrow resumes it.
        if (PtInRect(&rc, pt) && ArrowAt(u, pt) == u->pressed) Step(u, u->pressed);
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      RECT rc;
      GetClientRect(hwnd, &rc);
      int hot = PtInRect(&rc, pt) ? ArrowAt(u, pt) : 0;
      if (hot != u->hot) {
        u->hot = hot;
        if (u->Style() & UDS_HOTTRACK) InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (u->pressed) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here. The nested
        // message finds nothing pressed, so the end of the scroll is reported once.
        u->pressed = 0;
        KillTimer(hwnd, kRepeatTimer);
        if (msg == WM_LBUTTONUP) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        EndScroll(u);
      }
      return 0;
    case WM_KEYDOWN:
      if ((u->Style() & UDS_ARROWKEYS) && IsArrowKey(u, wp)) {
        KeyStep(u, static_cast<UINT>(wp), (lp & 0x40000000) != 0);
        return 0;
      }
      break;
    case WM_KEYUP:
      if ((u->Style() & UDS_ARROWKEYS) && IsArrowKey(u, wp) && u->keyHeld) {
        u->keyHeld = false;
        EndScroll(u);
        return 0;
      }
      break;

    case UDM_SETRANGE:
      // The upper limit is in the low word and the lower one in the high word, both signed 16-bit.
      // The position is not adjusted here.
      u->high = static_cast<short>(LOWORD(lp));
      u->low = static_cast<short>(HIWORD(lp));
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(u->high, u->low);
    case UDM_SETRANGE32:
      u->low = static_cast<int>(wp);
      u->high = static_cast<int>(lp);
      return 0;
    case UDM_GETRANGE32:
      if (wp) *reinterpret_cast<int*>(wp) = u->low;
      if (lp) *reinterpret_cast<int*>(lp) = u->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      SyncFromBuddy(u);  // a number typed into the buddy counts as the old position
      int old = u->pos;
      int want = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
      // The range may be reversed, and std::clamp needs its bounds in order.
      u->pos = std::clamp(want, std::min(u->low, u->high), std::max(u->low, u->high));
      UpdateBuddy(u);
      return old;
    }
    case UDM_GETPOS: {
      bool ok = SyncFromBuddy(u);
      // A high word of 1 says the buddy's text was not a valid number; the low word then holds the
      // last good position.
      return MAKELRESULT(u->pos, ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      bool ok = SyncFromBuddy(u);
      if (lp) *reinterpret_cast<BOOL*>(lp) = ok ? FALSE : TRUE;
      return u->pos;
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(u, reinterpret_cast<HWND>(wp)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(u->buddy);
    case UDM_SETACCEL: {
      auto* a = reinterpret_cast<const UDACCEL*>(lp);
      if (!a || wp == 0) return FALSE;
      // The entries are copied, so the caller's array need not outlive the call. Their order is
      // kept as given.
      u->accel.assign(a, a + wp);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* a = reinterpret_cast<UDACCEL*>(lp);
      size_t n = std::min<size_t>(wp, u->accel.size());
      if (a)
        for (size_t i = 0; i < n; ++i) a[i] = u->accel[i];
      // Returns the full count even if fewer entries were copied, so a null array can be used to
      // ask for the size.
      return static_cast<LRESULT>(u->accel.size());
    }
    case UDM_SETBASE: {
      if (wp != 10 && wp != 16) return 0;
      int old = u->base;
      u->base = static_cast<int>(wp);
      // The text must follow the base at once: a leftover "10" would otherwise be read back as 16.
      UpdateBuddy(u);
      return old;
    }
    case UDM_GETBASE:
      return u->base;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      return TRUE;
    case CCM_SETVERSION:
    case CCM_GETVERSION:
      return 6;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

}  // namespace platform::updown

namespace platform {

void RegisterUpDownClass() {
  // The static initializer runs once, however often the startup hook and CreateUpDownControl call
  // this.
  static const bool done = [] {
    cc::RegisterControlClass(UPDOWN_CLASSW, &updown::UpDownProc, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
    RegisterSystemWindowProc(&updown::BuddyProc);
    return true;
  }();
  (void)done;
}

namespace {
const bool kUpDownInit = (AddCommonControlsInit(ICC_UPDOWN_CLASS, &RegisterUpDownClass), true);
}  // namespace

}  // namespace platform

HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos) {
  platform::RegisterUpDownClass();
  HWND h = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, dwStyle, x, y, cx, cy, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), hInst, nullptr);
  if (!h) return nullptr;
  if (hBuddy) SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBuddy), 0);
  // The range goes before the position, because UDM_SETPOS clamps. In the other order, 500 meant
  // for a range of 0 to 1000 would be cut to 100 by the default range.
  SendMessageW(h, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
  SendMessageW(h, UDM_SETPOS, 0, MAKELPARAM(nPos, 0));
  return h;
}

PLATFORM_EXPORT("COMCTL32.dll", "CreateUpDownControl", &CreateUpDownControl);
