// Scroll-bar state and its public functions. Window bars keep their state
// here, keyed by window and bar; SB_CTL requests go to the control as SBM_
// messages so that a subclassed control sees them, and the control keeps its
// state here too. A window bar whose range no longer needs scrolling is
// hidden, or disabled when the caller asked with SIF_DISABLENOSCROLL.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"
#include "platform/user/scroll_internal.h"

#ifndef ERROR_NO_SCROLLBARS
#define ERROR_NO_SCROLLBARS 1447L
#endif

namespace platform::user {
namespace {

// One mutex guards both the map and the prune threshold. Entries are handed out as copies, so no
// caller holds a reference into the map after the lock is released.
struct Store {
  std::mutex lock;
  std::map<std::pair<HWND, int>, ScrollBarState> bars;
  size_t pruneAt = 64;
};

// Allocated once and never deleted, so the state stays usable while other static objects are
// destroyed at exit.
Store& Bars() {
  static Store* s = new Store;
  return *s;
}

// Drops the state of windows that are gone, now and then.
void Prune(Store& s) {
  if (s.bars.size() < s.pruneAt) return;
  for (auto it = s.bars.begin(); it != s.bars.end();)
    it = IsWindow(it->first.first) ? std::next(it) : s.bars.erase(it);
  // The next sweep waits until the map has doubled: 50 survivors put it at 100 entries, 20
  // survivors at the floor of 64. This keeps the cost of a sweep spread over many updates.
  s.pruneAt = std::max<size_t>(64, s.bars.size() * 2);
}

// HasFrameState compares against these defaults to tell an untouched frame bar, so a change here
// must be made there too.
ScrollBarState DefaultState(int bar) {
  ScrollBarState s;
  if (bar != SB_CTL) s.max = 100;
  return s;
}

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// The last position that still shows a full page: range 0..99 with page 10 gives 90. Pages of 0
// and 1 both leave max itself reachable.
int MaxPos(const ScrollBarState& s) {
  return s.max - std::max<int>(static_cast<int>(s.page) - 1, 0);
}

// The order matters: the range is repaired first, then the page is limited to it, then the
// position to what the page leaves. Range 0..9 with page 20 and position 5 ends as page 10 and
// position 0. The span is computed in 64 bits because max - min + 1 can exceed an int.
void Clamp(ScrollBarState& s) {
  if (s.max < s.min) s.max = s.min;
  long long span = static_cast<long long>(s.max) - s.min + 1;
  if (static_cast<long long>(s.page) > span) s.page = static_cast<UINT>(span);
  s.pos = std::clamp(s.pos, s.min, std::max(s.min, MaxPos(s)));
}

// Sets or clears a frame bar's style bit and recomputes the frame.
void ShowFrameBar(HWND hwnd, DWORD bits, bool show) {
  bool changed = false;
  {
    // Only the style is changed under the lock. SetWindowPos runs after it is released, because a
    // frame change sends messages to the window procedure.
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool WindowHasBar(HWND hwnd, int bar) {
  return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & StyleBit(bar)) != 0;
}

}  // namespace

// Returns a snapshot. A bar without an entry yields the defaults, and reading it does not create
// one.
ScrollBarState GetScrollState(HWND hwnd, int bar) {
  Store& s = Bars();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.bars.find({hwnd, bar});
  return it == s.bars.end() ? DefaultState(bar) : it->second;
}

namespace {
// Applies fn to the bar's entry, creating it from the defaults if needed, and returns a copy of
// the result. fn runs with the store's mutex held, so it must not call GetScrollState or Update,
// which would lock the same mutex again.
template <class Fn>
ScrollBarState Update(HWND hwnd, int bar, Fn fn) {
  Store& s = Bars();
  std::lock_guard<std::mutex> g(s.lock);
  // Pruning comes before the lookup, since it may erase entries and invalidate an iterator found
  // earlier.
  Prune(s);
  auto it = s.bars.find({hwnd, bar});
  if (it == s.bars.end()) it = s.bars.emplace(std::make_pair(hwnd, bar), DefaultState(bar)).first;
  fn(it->second);
  return it->second;
}
}  // namespace

void RedrawScrollBar(HWND hwnd, int bar) {
  if (!IsWindowVisible(hwnd)) return;
  // A control is a window of its own and repaints through WM_PAINT, at once because of
  // UpdateWindow. Frame bars lie outside the client area, so they are drawn directly through a
  // window DC.
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return;
  }
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE);
  if (!dc) return;
  PaintWindowScrollBars(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Stores the fields fMask selects, clamps them, then shows, hides or disables a frame bar to suit,
// and returns the resulting position rather than the old one. Redrawing is skipped when the state
// ends up as it began.
int SetScrollInfoCore(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
  if (!(info.fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL))) return GetScrollState(hwnd, bar).pos;
  ScrollBarState before = GetScrollState(hwnd, bar);
  ScrollBarState now = Update(hwnd, bar, [&](ScrollBarState& s) {
    if (info.fMask & SIF_RANGE) {
      s.min = info.nMin;
      s.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) s.page = info.nPage;
    if (info.fMask & SIF_POS) s.pos = info.nPos;
    Clamp(s);
  });
  if (bar != SB_CTL && (info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL))) {
    // With a page, the bar is needed only while the page is smaller than the span: range 0..99
    // needs it at page 99 but not at page 100. Without a page, any range longer than one position
    // needs it.
    bool needed = now.page ? static_cast<long long>(now.page) <= static_cast<long long>(now.max) - now.min
                           : now.max > now.min;
    if (info.fMask & SIF_DISABLENOSCROLL) {
      // This overwrites both arrow flags, including those stored earlier by EnableScrollBarCore.
      Update(hwnd, bar, [&](ScrollBarState& s) { s.disabled = needed ? 0 : ESB_DISABLE_BOTH; });
      // A bar that is not needed keeps its place if it is already there, but is not brought up
      // just to be shown disabled.
      if (needed || WindowHasBar(hwnd, bar)) ShowFrameBar(hwnd, StyleBit(bar), true);
    } else {
      ShowFrameBar(hwnd, StyleBit(bar), needed);
    }
  }
  // Read again because the disabled flags may have been updated since `now` was taken, and the
  // frame change may have run window code that set the bar as well.
  ScrollBarState after = GetScrollState(hwnd, bar);
  bool changed = after.min != before.min || after.max != before.max || after.page != before.page ||
                 after.pos != before.pos || after.disabled != before.disabled;
  if (redraw && changed) RedrawScrollBar(hwnd, bar);
  return after.pos;
}

BOOL GetScrollInfoCore(HWND hwnd, int bar, SCROLLINFO* info) {
  if (!info) return FALSE;
  ScrollBarState s = GetScrollState(hwnd, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  // The drag position exists only during tracking; at other times the settled position is reported
  // in its place.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.tracking ? s.trackPos : s.pos;
  return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

// Records the drag state without repainting. The part number is later used by GetScrollBarInfo as
// an index into rgstate, with 0 meaning that no part is pressed.
void StoreScrollTracking(HWND hwnd, int bar, bool tracking, int part, int trackPos) {
  Update(hwnd, bar, [&](ScrollBarState& s) {
    s.tracking = tracking;
    s.pressed = part;
    s.trackPos = trackPos;
  });
}

BOOL EnableScrollBarCore(HWND hwnd, int bar, UINT arrows) {
  // Other bits are masked off first, so they can neither be stored nor make an unchanged state
  // look changed.
  arrows &= ESB_DISABLE_BOTH;
  bool changed = false;
  Update(hwnd, bar, [&](ScrollBarState& s) {
    changed = s.disabled != arrows;
    s.disabled = arrows;
  });
  if (changed) RedrawScrollBar(hwnd, bar);
  // FALSE tells the caller nothing changed.
  return changed ? TRUE : FALSE;
}

}  // namespace platform::user

using namespace platform::user;

namespace {

bool ValidBar(HWND hwnd, int bar) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // SB_BOTH is refused here, so functions that accept it must deal with it before calling.
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// A frame bar has state once its style bit was set or a caller set it up.
bool HasFrameState(HWND hwnd, int bar) {
  if (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) return true;
  ScrollBarState s = GetScrollState(hwnd, bar);
  // A bar hidden because it needs no scrolling stays readable: setting range 0..10 with page 20
  // removes the style bit, but max is no longer 100.
  return s.max != 100 || s.min != 0 || s.page != 0 || s.pos != 0 || s.disabled != 0;
}

}  // namespace

namespace platform::original {

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info || !ValidBar(hwnd, bar)) return 0;
  if (bar == SB_CTL)
    return static_cast<int>(SendW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  return SetScrollInfoCore(hwnd, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info || !ValidBar(hwnd, bar)) return FALSE;
  if (bar == SB_CTL) return SendW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  if (!HasFrameState(hwnd, bar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  return GetScrollInfoCore(hwnd, bar, info);
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  // Read before the update, because SetScrollInfoCore returns the new position and this function
  // owes the caller the previous one.
  int old = GetScrollState(hwnd, bar).pos;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfoCore(hwnd, bar, si, redraw != FALSE);
  return old;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == SB_BOTH) {
    // Checking the window with one bar is enough for both. Each bar is then updated in its own
    // statement, so a change to the horizontal one cannot short-circuit the vertical one.
    if (!ValidBar(hwnd, SB_HORZ)) return FALSE;
    BOOL a = EnableScrollBarCore(hwnd, SB_HORZ, arrows);
    BOOL b = EnableScrollBarCore(hwnd, SB_VERT, arrows);
    return a || b;
  }
  if (!ValidBar(hwnd, static_cast<int>(bar))) return FALSE;
  if (bar == SB_CTL) return SendW(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
  return EnableScrollBarCore(hwnd, static_cast<int>(bar), arrows);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("USER32.dll", int, SetScrollInfo, (HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw),
                     (hwnd, bar, info, redraw))
PLATFORM_REPLACEABLE("USER32.dll", BOOL, GetScrollInfo, (HWND hwnd, int bar, LPSCROLLINFO info), (hwnd, bar, info))
PLATFORM_REPLACEABLE("USER32.dll", int, SetScrollPos, (HWND hwnd, int bar, int pos, BOOL redraw),
                     (hwnd, bar, pos, redraw))
PLATFORM_REPLACEABLE("USER32.dll", BOOL, EnableScrollBar, (HWND hwnd, UINT bar, UINT arrows), (hwnd, bar, arrows))

int GetScrollPos(HWND hwnd, int bar) {
  if (!ValidBar(hwnd, bar)) return 0;
  if (bar == SB_CTL) return static_cast<int>(SendW(hwnd, SBM_GETPOS));
  // A return of 0 may also be a real position; the last error tells the two apart.
  if (!HasFrameState(hwnd, bar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return 0;
  }
  return GetScrollState(hwnd, bar).pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return FALSE;
  if (bar == SB_CTL) {
    SendW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return TRUE;
  }
  // Only the range is given, but the stored page and position are clamped to it: position 80
  // becomes 50 when the range shrinks from 0..100 to 0..50.
  SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfoCore(hwnd, bar, si, redraw != FALSE);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  if (!minPos || !maxPos || !ValidBar(hwnd, bar)) return FALSE;
  if (bar == SB_CTL) {
    SendW(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
  }
  // Unlike GetScrollPos, a bar without state is no failure here: the range reads as 0..0 and the
  // call succeeds.
  if (!HasFrameState(hwnd, bar)) {
    *minPos = *maxPos = 0;
    return TRUE;
  }
  ScrollBarState s = GetScrollState(hwnd, bar);
  *minPos = s.min;
  *maxPos = s.max;
  return TRUE;
}

// For frame bars only the style bits change; the stored range, page and position survive hiding
// and apply again when the bar is shown.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD bits = 0;
  switch (bar) {
    case SB_CTL:
      ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
      return TRUE;
    case SB_HORZ:
      bits = WS_HSCROLL;
      break;
    case SB_VERT:
      bits = WS_VSCROLL;
      break;
    case SB_BOTH:
      bits = WS_HSCROLL | WS_VSCROLL;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  bool changed = false;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    // The window may have been destroyed between the IsWindow check and taking the lock, so it is
    // looked up again.
    if (!w) return FALSE;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO info) {
  if (!info || !IsWindow(hwnd)) return FALSE;
  int bar = idObject == OBJID_HSCROLL ? SB_HORZ : idObject == OBJID_VSCROLL ? SB_VERT : idObject == OBJID_CLIENT ? SB_CTL : -1;
  if (bar < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // For SB_CTL the bar number does not tell the orientation, so ScrollBarScreenRect is given a
  // pointer to `vertical` as well as to the rectangle.
  RECT rc{};
  bool vertical = bar == SB_VERT;
  bool present = ScrollBarScreenRect(hwnd, bar, &rc, &vertical);
  ScrollBarState s = GetScrollState(hwnd, bar);
  info->rcScrollBar = rc;
  // The geometry is computed from a rectangle moved to the origin, so the thumb's ends are offsets
  // within the bar, while rcScrollBar keeps the position ScrollBarScreenRect gave.
  RECT local{0, 0, rc.right - rc.left, rc.bottom - rc.top};
  ScrollGeometry g = ComputeScrollGeometry(local, vertical, s);
  info->dxyLineButton = g.arrow;
  info->xyThumbTop = g.thumbTop;
  info->xyThumbBottom = g.thumbTop + g.thumbLen;
  info->reserved = 0;
  // Slot 0 describes the whole bar, 1 the top or left arrow, 3 the thumb and 5 the bottom or right
  // arrow. All are cleared first because the flags below are only ORed in.
  for (DWORD& st : info->rgstate) st = 0;
  if (!present) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  bool off = (s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || !IsWindowEnabled(hwnd);
  if (off) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.disabled & ESB_DISABLE_LTUP) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
  if (!g.thumbLen) info->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
  if (s.disabled & ESB_DISABLE_RTDN) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
  // `pressed` must stay within rgstate's bounds, since it is used as the index unchecked.
  if (s.tracking && s.pressed) info->rgstate[s.pressed] |= STATE_SYSTEM_PRESSED;
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "SetScrollInfo", &SetScrollInfo);
PLATFORM_EXPORT("USER32.dll", "GetScrollInfo", &GetScrollInfo);
PLATFORM_EXPORT("USER32.dll", "SetScrollPos", &SetScrollPos);
PLATFORM_EXPORT("USER32.dll", "GetScrollPos", &GetScrollPos);
PLATFORM_EXPORT("USER32.dll", "SetScrollRange", &SetScrollRange);
PLATFORM_EXPORT("USER32.dll", "GetScrollRange", &GetScrollRange);
PLATFORM_EXPORT("USER32.dll", "ShowScrollBar", &ShowScrollBar);
PLATFORM_EXPORT("USER32.dll", "EnableScrollBar", &EnableScrollBar);
PLATFORM_EXPORT("USER32.dll", "GetScrollBarInfo", &GetScrollBarInfo);
