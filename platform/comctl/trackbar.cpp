// The trackbar's window procedure: range, position, tics, selection,
// buddies, and the mouse and keyboard that move the thumb.
#include <algorithm>
#include <cstring>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/trackbar_internal.h"
#include "platform/controls/dialog.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/winclass.h"

namespace platform::trackbar {

namespace {

// Runs the trackbar around one Track per window, kept in the window's extra bytes from WM_NCCREATE
// to WM_NCDESTROY. A button press enters Drag or Page mode, mouse moves and the page timer act on
// that mode, and EndMode leaves it. Keys and paging change the position through Move, which
// reports to the parent by scroll messages, while positions set by TBM_SETPOS are not reported.
// Range messages pass through RangeChanged, so the position, selection, page size and automatic
// tics stay in step with the limits.
constexpr UINT_PTR kPageTimer = 0x5442;
// Holding the button on the channel pages at 0, 400, 500, 600 ms and so on, until the thumb
// reaches the pointer.
constexpr UINT kPageFirstDelay = 400;
constexpr UINT kPageRepeatDelay = 100;

// Null before WM_NCCREATE and after WM_NCDESTROY; TrackProc then falls back to the default
// procedure.
Track* FromHwnd(HWND hwnd) { return reinterpret_cast<Track*>(GetWindowLongPtrW(hwnd, 0)); }

// Keeps the LocalAlloc copy of the tics in step with the list.
void SyncTicArray(Track* t) {
  SIZE_T bytes = t->tics.size() * sizeof(DWORD);
  if (bytes == 0) {
    if (t->ticArray) LocalFree(t->ticArray);
    t->ticArray = nullptr;
    return;
  }
  // The new copy is allocated before the old one is freed, so on failure the old array stays
  // valid. On success a pointer got earlier from TBM_GETPTICS is dead.
  HLOCAL fresh = LocalAlloc(LMEM_FIXED, bytes);
  if (!fresh) return;
  if (t->ticArray) LocalFree(t->ticArray);
  t->ticArray = fresh;
  auto* out = static_cast<DWORD*>(t->ticArray);
  for (size_t i = 0; i < t->tics.size(); ++i) out[i] = static_cast<DWORD>(t->tics[i]);
}

void AutoTics(Track* t) {
  // Without the style the list is left alone, so tics set by TBM_SETTIC survive a range change.
  if (!(t->Style() & TBS_AUTOTICKS)) return;
  t->tics.clear();
  int freq = std::max(1, t->ticFreq);
  // Both ends are left out, as they are drawn and counted separately: 0..10 with a frequency of 5
  // gives only 5. The 64-bit counter keeps the last step from overflowing when max is near the int
  // limit.
  for (long long p = static_cast<long long>(t->min) + freq; p < t->max; p += freq) t->tics.push_back(static_cast<int>(p));
  SyncTicArray(t);
}

void Redraw(Track* t) { InvalidateRect(t->hwnd, nullptr, TRUE); }

void ClampAll(Track* t) {
  // Must come first, since std::clamp needs min <= max. A range of 50..10 becomes 50..50.
  if (t->max < t->min) t->max = t->min;
  t->pos = std::clamp(t->pos, t->min, t->max);
  t->selStart = std::clamp(t->selStart, t->min, t->max);
  t->selEnd = std::clamp(t->selEnd, t->min, t->max);
}

void RangeChanged(Track* t, bool redraw) {
  ClampAll(t);
  // A fifth of the range, at least 1: 0..100 gives 20 and 0..3 gives 1. This replaces a size set
  // by TBM_SETPAGESIZE, so callers set theirs after the range.
  t->pageSize = std::max(1, (t->max - t->min) / 5);
  AutoTics(t);
  if (redraw) Redraw(t);
}

// Puts the buddies against the two ends of the control and centres them across it. A trackbar from
// y = 10 to 40 with a buddy 20 high puts the buddy at (50 - 20) / 2 = 15.
void PlaceBuddies(Track* t) {
  HWND parent = GetParent(t->hwnd);
  RECT me;
  GetWindowRect(t->hwnd, &me);
  // SetWindowPos takes a child's position in its parent's coordinates, not the screen's.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&me), 2);
  auto place = [&](HWND b, bool before) {
    if (!b || !IsWindow(b)) return;
    RECT br;
    GetWindowRect(b, &br);
    int w = br.right - br.left, h = br.bottom - br.top;
    int x, y;
    if (t->Vertical()) {
      x = (me.left + me.right - w) / 2;
      y = before ? me.top - h : me.bottom;
    } else {
      x = before ? me.left - w : me.right;
      y = (me.top + me.bottom - h) / 2;
    }
    SetWindowPos(b, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(t->buddyLeft, true);
  place(t->buddyRight, false);
}

void Notify(Track* t, int code) {
  if (!t->notify) return;
  UINT msg = t->Vertical() ? WM_VSCROLL : WM_HSCROLL;
  // Only the two thumb codes carry the position, cut to the 16 bits of the high word. For other
  // codes, or a wider range, the parent has to ask with TBM_GETPOS.
  WPARAM wp = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? MAKEWPARAM(code, t->pos) : static_cast<WPARAM>(code);
  SendMessageW(t->notify, msg, wp, reinterpret_cast<LPARAM>(t->hwnd));
}

// Moves the position by a request (line, page, ends) and tells the parent.
void Move(Track* t, int code) {
  int p = t->pos;
  switch (code) {
    case TB_LINEUP: p -= t->lineSize; break;
    case TB_LINEDOWN: p += t->lineSize; break;
    case TB_PAGEUP: p -= t->pageSize; break;
    case TB_PAGEDOWN: p += t->pageSize; break;
    case TB_TOP: p = t->min; break;
    case TB_BOTTOM: p = t->max; break;
    default: break;
  }
  p = std::clamp(p, t->min, t->max);
  if (p != t->pos) {
    t->pos = p;
    Redraw(t);
  }
  // Sent even when the position was already at its limit and did not move.
  Notify(t, code);
}

// The casts are signed because, with the mouse captured, the pointer can be left of or above the
// window, where coordinates are negative.
int Along(const Track* t, LPARAM lp) {
  return t->Vertical() ? static_cast<short>(HIWORD(lp)) : static_cast<short>(LOWORD(lp));
}

// Asks for the cursor itself because a timer message carries no pointer position. pageDir stays as
// set at the press, so a thumb that passes the pointer does not page back.
void PageTowardPointer(Track* t) {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(t->hwnd, &pt);
  int at = t->Vertical() ? pt.y : pt.x;
  RECT th = t->ThumbRect();
  int lo = t->Vertical() ? th.top : th.left, hi = t->Vertical() ? th.bottom : th.right;
  // Paging stops once the thumb has reached the pointer.
  if (t->pageDir < 0 && at < lo) Move(t, TB_PAGEUP);
  if (t->pageDir > 0 && at >= hi) Move(t, TB_PAGEDOWN);
}

void EndMode(Track* t, bool notify) {
  Track::Mode was = t->mode;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
  // otherwise enter EndMode again and notify twice.
  t->mode = Track::Mode::None;
  KillTimer(t->hwnd, kPageTimer);
  if (GetCapture() == t->hwnd) ReleaseCapture();
  if (!notify || was == Track::Mode::None) return;
  // A drag ends with TB_THUMBPOSITION and then TB_ENDTRACK, paging with TB_ENDTRACK alone.
  if (was == Track::Mode::Drag) {
    Notify(t, TB_THUMBPOSITION);
    Redraw(t);
  }
  Notify(t, TB_ENDTRACK);
}

// TBS_DOWNISLEFT swaps only the up and down arrows. Other keys give -1, because 0 is already
// TB_LINEUP.
int KeyCode(const Track* t, WPARAM vk) {
  bool downIsLeft = (t->Style() & TBS_DOWNISLEFT) != 0;
  switch (vk) {
    case VK_LEFT: return TB_LINEUP;
    case VK_RIGHT: return TB_LINEDOWN;
    case VK_UP: return downIsLeft ? TB_LINEDOWN : TB_LINEUP;
    case VK_DOWN: return downIsLeft ? TB_LINEUP : TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return -1;
  }
}

LRESULT CALLBACK TrackProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Track* t = FromHwnd(hwnd);
  if (!t) {
    if (msg == WM_NCCREATE) {
      t = new Track;
      t->hwnd = hwnd;
      t->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      AutoTics(t);
      if (t->Style() & TBS_TOOLTIPS)
        t->tooltips = CreateWindowExW(0, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                                      nullptr);
      return 0;
    case WM_NCDESTROY:
      if (t->ticArray) LocalFree(t->ticArray);
      if (t->tooltips && IsWindow(t->tooltips)) DestroyWindow(t->tooltips);
      // Cleared before the delete, so that a later message finds null rather than a freed Track.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete t;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only flicker.
      return 1;
    case WM_PAINT: {
      // A caller may pass its own DC in wParam; BeginPaint is used only without one.
      if (wp) {
        t->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      t->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      t->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        auto* ss = reinterpret_cast<STYLESTRUCT*>(lp);
        // Only turning the style on rebuilds the list; turning it off keeps the tics already
        // there.
        if ((ss->styleNew & TBS_AUTOTICKS) && !(ss->styleOld & TBS_AUTOTICKS)) AutoTics(t);
      }
      Redraw(t);
      return 0;
    case WM_SIZE:
      PlaceBuddies(t);
      Redraw(t);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      t->hasFocus = msg == WM_SETFOCUS;
      Redraw(t);
      return 0;
    case WM_ENABLE:
      Redraw(t);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would take the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != hwnd && t->mode != Track::Mode::None) EndMode(t, true);
      return 0;
    case WM_CANCELMODE:
      EndMode(t, true);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click and
    // has to page or drag like the first.
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      SetFocus(hwnd);
      int at = Along(t, lp);
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      RECT th = t->ThumbRect();
      SetCapture(hwnd);
      if (!(t->Style() & TBS_NOTHUMB) && PtInRect(&th, pt)) {
        t->mode = Track::Mode::Drag;
        // Remembers where the thumb was grabbed, so it does not jump. With the centre at 50 and a
        // press at 53 the offset is 3, and a move to 63 puts the centre at 60.
        t->dragOffset = at - t->PosToPixel(t->pos);
        Redraw(t);
        return 0;
      }
      t->mode = Track::Mode::Page;
      t->pageDir = at < t->PosToPixel(t->pos) ? -1 : 1;
      PageTowardPointer(t);
      SetTimer(hwnd, kPageTimer, kPageFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (t->mode == Track::Mode::Drag) {
        int p = t->PixelToPos(Along(t, lp) - t->dragOffset);
        if (p != t->pos) {
          t->pos = p;
          Redraw(t);
          Notify(t, TB_THUMBTRACK);
        }
      }
      return 0;
    case WM_TIMER:
      if (wp == kPageTimer) {
        // A timer message already queued can still arrive after the mode has ended.
        if (t->mode != Track::Mode::Page) {
          KillTimer(hwnd, kPageTimer);
        } else {
          // Setting the same timer id again replaces the first long delay with the short one.
          SetTimer(hwnd, kPageTimer, kPageRepeatDelay, nullptr);
          PageTowardPointer(t);
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (t->mode != Track::Mode::None) EndMode(t, true);
      return 0;
    case WM_KEYDOWN: {
      int code = KeyCode(t, wp);
      if (code < 0) break;
      Move(t, code);
      return 0;
    }
    case WM_KEYUP:
      if (KeyCode(t, wp) >= 0) {
        // Auto-repeat may send many WM_KEYDOWN messages, but the parent gets one TB_ENDTRACK when
        // the key goes up.
        Notify(t, TB_ENDTRACK);
        return 0;
      }
      break;

    case TBM_GETPOS:
      return t->pos;
    case TBM_GETRANGEMIN:
      return t->min;
    case TBM_GETRANGEMAX:
      return t->max;
    case TBM_SETPOS:
      t->pos = std::clamp(static_cast<int>(lp), t->min, t->max);
      Redraw(t);
      return 0;
    case TBM_SETRANGE:
      // Both limits are signed 16-bit values here; wider ranges need TBM_SETRANGEMIN and
      // TBM_SETRANGEMAX.
      t->min = static_cast<short>(LOWORD(lp));
      t->max = static_cast<short>(HIWORD(lp));
      RangeChanged(t, wp != 0);
      return 0;
    case TBM_SETRANGEMIN:
      t->min = static_cast<int>(lp);
      // A minimum above the maximum pulls the maximum up: 150 on 0..100 gives 150..150, with the
      // position at 150.
      RangeChanged(t, wp != 0);
      return 0;
    case TBM_SETRANGEMAX:
      t->max = static_cast<int>(lp);
      RangeChanged(t, wp != 0);
      return 0;
    case TBM_SETTIC: {
      int p = static_cast<int>(lp);
      if ((t->Style() & TBS_NOTICKS) || p < t->min || p > t->max) return FALSE;
      // Inserting at the upper bound keeps the list sorted; a position set twice is kept twice.
      t->tics.insert(std::upper_bound(t->tics.begin(), t->tics.end(), p), p);
      SyncTicArray(t);
      Redraw(t);
      return TRUE;
    }
    case TBM_SETTICFREQ:
      t->ticFreq = std::max(1, static_cast<int>(wp));
      AutoTics(t);
      Redraw(t);
      return 0;
    case TBM_CLEARTICS:
      t->tics.clear();
      SyncTicArray(t);
      if (wp) Redraw(t);
      return 0;
    case TBM_GETNUMTICS:
      if (t->Style() & TBS_NOTICKS) return 0;
      // Adds the two ends, which are not in the list. TBM_GETTIC and TBM_GETTICPOS index the list
      // alone, so their index 0 is the first tic after the minimum.
      return static_cast<LRESULT>(t->tics.size() + 2);
    case TBM_GETTIC: {
      if (wp >= t->tics.size()) return -1;
      return t->tics[wp];
    }
    case TBM_GETTICPOS: {
      if (wp >= t->tics.size()) return -1;
      return t->PosToPixel(t->tics[wp]);
    }
    case TBM_GETPTICS:
      return reinterpret_cast<LRESULT>(t->ticArray);
    case TBM_SETSEL:
      t->selStart = static_cast<short>(LOWORD(lp));
      t->selEnd = static_cast<short>(HIWORD(lp));
      ClampAll(t);
      if (wp) Redraw(t);
      return 0;
    case TBM_SETSELSTART:
      t->selStart = static_cast<int>(lp);
      ClampAll(t);
      if (wp) Redraw(t);
      return 0;
    case TBM_SETSELEND:
      t->selEnd = static_cast<int>(lp);
      ClampAll(t);
      if (wp) Redraw(t);
      return 0;
    case TBM_GETSELSTART:
      return t->selStart;
    case TBM_GETSELEND:
      return t->selEnd;
    case TBM_CLEARSEL:
      // Equal ends mean no selection, since DrawChannel fills only when selEnd is greater than
      // selStart.
      t->selStart = t->selEnd = 0;
      if (wp) Redraw(t);
      return 0;
    case TBM_SETPAGESIZE: {
      int old = t->pageSize;
      t->pageSize = static_cast<int>(lp);
      return old;
    }
    case TBM_GETPAGESIZE:
      return t->pageSize;
    case TBM_SETLINESIZE: {
      int old = t->lineSize;
      t->lineSize = static_cast<int>(lp);
      return old;
    }
    case TBM_GETLINESIZE:
      return t->lineSize;
    case TBM_GETTHUMBRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = t->ThumbRect();
      return 0;
    case TBM_GETCHANNELRECT:
      if (lp) {
        RECT ch = t->ChannelRect();
        // The channel is reported in the horizontal frame whatever the
        // orientation, as callers of the platform expect.
        if (t->Vertical()) ch = RECT{ch.top, ch.left, ch.bottom, ch.right};
        *reinterpret_cast<RECT*>(lp) = ch;
      }
      return 0;
    case TBM_SETTHUMBLENGTH:
      if (t->Style() & TBS_FIXEDLENGTH) {
        t->thumbLength = std::max(1, static_cast<int>(wp));
        Redraw(t);
      }
      return 0;
    case TBM_GETTHUMBLENGTH:
      return t->ThumbLen();
    case TBM_SETTOOLTIPS:
      t->tooltips = reinterpret_cast<HWND>(wp);
      return 0;
    case TBM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(t->tooltips);
    case TBM_SETTIPSIDE: {
      int old = t->tipSide;
      t->tipSide = static_cast<int>(wp);
      return old;
    }
    case TBM_SETBUDDY: {
      // A nonzero wParam means the left or top buddy. The reference lets the old handle be read
      // and the new one stored in the same slot.
      HWND& slot = wp ? t->buddyLeft : t->buddyRight;
      HWND old = slot;
      slot = reinterpret_cast<HWND>(lp);
      PlaceBuddies(t);
      return reinterpret_cast<LRESULT>(old);
    }
    case TBM_GETBUDDY:
      return reinterpret_cast<LRESULT>(wp ? t->buddyLeft : t->buddyRight);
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

}  // namespace platform::trackbar

namespace platform {

void RegisterTrackbarClass() {
  static const bool done = cc::RegisterControlClass(TRACKBAR_CLASSW, &trackbar::TrackProc, CS_GLOBALCLASS | CS_DBLCLKS);
  (void)done;
}

namespace {
// The value is unused; its initialiser ties the class registration to ICC_BAR_CLASSES during
// static initialisation.
const bool kTrackbarInit = (AddCommonControlsInit(ICC_BAR_CLASSES, &RegisterTrackbarClass), true);
}  // namespace

}  // namespace platform
