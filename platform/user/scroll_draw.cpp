// Scroll-bar geometry and the classic look: square arrow buttons at both
// ends, the page areas in the face/highlight checker, and the thumb as a
// raised button whose length follows the page.
#include <algorithm>

#include "platform/user/core.h"
#include "platform/user/nonclient.h"
#include "platform/user/scroll_internal.h"

namespace platform::user {
namespace {

// Below this the thumb could not be grabbed.
constexpr int kMinThumb = 8;

// The last position the thumb can reach. Pages of 0 and 1 both leave it at `max`; 0..100 with a
// page of 10 gives 100 - 9 = 91.
int MaxPos(const ScrollBarState& s) { return s.max - std::max<int>(static_cast<int>(s.page) - 1, 0); }

// Right and bottom edges are outside, so a point on the border of two touching rectangles belongs
// to just one.
bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The part of `bar` between two offsets along its length.
RECT Slice(const RECT& bar, bool vertical, int from, int to) {
  // Starts from a copy so that the two sides across the bar's length keep their values.
  RECT r = bar;
  if (vertical) {
    r.top = bar.top + from;
    r.bottom = bar.top + to;
  } else {
    r.left = bar.left + from;
    r.right = bar.left + to;
  }
  return r;
}

}  // namespace

// Every early return leaves `thumbLen` at 0, which hit testing and painting read as "no thumb".
// Example: a vertical bar 17 wide and 200 long, 0..100, page 10, position 45. The arrows take 17
// each and the track 166; the thumb is 166 * 10 / 101 = 16 long, and its top is 17 + (150 * 45 +
// 45) / 91 = 91.
ScrollGeometry ComputeScrollGeometry(const RECT& bar, bool vertical, const ScrollBarState& s) {
  ScrollGeometry g;
  g.vertical = vertical;
  g.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // In a bar too short for two square buttons they share the length: 20 long and 17 thick gives 10
  // each and no track.
  g.arrow = std::min(thickness, g.length / 2);
  if (g.length <= 0) return g;
  int track = g.length - 2 * g.arrow;
  // 64-bit, because a range spread over most of the int values does not fit in an int once
  // subtracted.
  long long span = static_cast<long long>(s.max) - s.min + 1;
  // Also what makes the rest valid: with MaxPos above `min`, `span` and `range` are positive
  // divisors and the clamp below has ordered bounds.
  bool scrollable = MaxPos(s) > s.min && (s.disabled & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH;
  if (!scrollable || track <= 0) return g;
  int len = s.page ? static_cast<int>(static_cast<long long>(track) * s.page / span)
                   : Metric(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  // A huge range would shrink the thumb to nothing; it keeps 8 pixels, or the bar's thickness if
  // that is less.
  len = std::max(len, std::min(kMinThumb, thickness));
  // A thumb that fills the track could not move, so none is shown.
  if (len >= track) return g;
  long long range = static_cast<long long>(MaxPos(s)) - s.min;
  // During a drag the thumb follows `trackPos`, while `pos` keeps the value last set for the bar.
  int pos = std::clamp(s.tracking ? s.trackPos : s.pos, s.min, MaxPos(s));
  g.thumbLen = len;
  // Adding half the divisor rounds to the nearest pixel instead of always towards the start.
  g.thumbTop = g.arrow + static_cast<int>((static_cast<long long>(track - len) * (pos - s.min) + range / 2) / range);
  return g;
}

ScrollPart ScrollHitTest(const ScrollGeometry& g, const RECT& bar, POINT pt) {
  if (!In(bar, pt)) return kPartNone;
  int at = g.vertical ? pt.y - bar.top : pt.x - bar.left;
  if (at < g.arrow) return kPartArrowStart;
  if (at >= g.length - g.arrow) return kPartArrowEnd;
  // Without a thumb there is nothing to page towards, so the whole track is dead while the arrows
  // still answer.
  if (!g.thumbLen) return kPartNone;
  if (at < g.thumbTop) return kPartPageStart;
  if (at < g.thumbTop + g.thumbLen) return kPartThumb;
  return kPartPageEnd;
}

// The inverse of the thumb placement in ComputeScrollGeometry. In the example there, a top of 91
// is 74 pixels into 150 free ones: (74 * 91 + 75) / 150 = 45, the position it came from. When the
// range is larger than the free pixels, a drag skips positions.
int ScrollPosFromThumb(const ScrollGeometry& g, const ScrollBarState& s, int thumbTop) {
  int track = g.length - 2 * g.arrow - g.thumbLen;
  // No room to move, or no track at all; this also keeps the division below from dividing by zero.
  if (track <= 0) return s.min;
  long long range = static_cast<long long>(MaxPos(s)) - s.min;
  // The mouse may be far beyond the bar; the thumb then stops at the nearer end.
  int at = std::clamp(thumbTop - g.arrow, 0, track);
  return s.min + static_cast<int>((at * range + track / 2) / track);
}

void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool windowEnabled,
                    HBRUSH brush) {
  ScrollGeometry g = ComputeScrollGeometry(bar, vertical, s);
  if (g.length <= 0) return;
  bool allOff = !windowEnabled || (s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
  RECT start = Slice(bar, vertical, 0, g.arrow);
  RECT end = Slice(bar, vertical, g.length - g.arrow, g.length);
  RECT track = Slice(bar, vertical, g.arrow, g.length - g.arrow);
  bool pressed = s.tracking;
  // The page areas.
  if (track.right > track.left && track.bottom > track.top) {
    WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP pat = nullptr;
    HBRUSH fill = brush;
    if (!fill) {
      pat = CreateBitmap(8, 8, 1, 1, bits);
      fill = CreatePatternBrush(pat);
    }
    // A monochrome pattern brush has no colours of its own and takes the DC's text and background
    // colours, so they are set around the fill and then put back.
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &track, fill);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    // Only a brush made here is deleted; one passed in stays the caller's.
    if (pat) {
      DeleteObject(fill);
      DeleteObject(pat);
    }
    // A held page area shows dark.
    if (pressed && g.thumbLen && (s.pressed == kPartPageStart || s.pressed == kPartPageEnd)) {
      RECT held = s.pressed == kPartPageStart ? Slice(bar, vertical, g.arrow, g.thumbTop)
                                              : Slice(bar, vertical, g.thumbTop + g.thumbLen, g.length - g.arrow);
      FillRect(dc, &held, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
  }
  // Each arrow can be greyed alone; a disabled window or both bits set greys the two together.
  UINT startState = (allOff || (s.disabled & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0;
  UINT endState = (allOff || (s.disabled & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0;
  if (pressed && s.pressed == kPartArrowStart) startState |= DFCS_PUSHED | DFCS_FLAT;
  if (pressed && s.pressed == kPartArrowEnd) endState |= DFCS_PUSHED | DFCS_FLAT;
  if (g.arrow > 0) {
    DrawFrameControl(dc, &start, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | startState);
    DrawFrameControl(dc, &end, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | endState);
  }
  // The geometry does not know about a disabled window and may still report a thumb, so it is
  // suppressed here.
  if (g.thumbLen && windowEnabled) {
    RECT thumb = Slice(bar, vertical, g.thumbTop, g.thumbTop + g.thumbLen);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

namespace {

struct FrameInfo {
  DWORD style = 0, exStyle = 0;
  RECT wr{};
  bool hasMenu = false;
  bool enabled = true;
};

// Copies what the layout needs while holding the user lock, so that layout and painting run
// without it. False means the window is gone.
bool ReadFrame(HWND hwnd, FrameInfo* f) {
  UserGuard g(UserLock());
  Wnd* w = PeekWnd(hwnd);
  if (!w) return false;
  f->style = w->style;
  f->exStyle = w->exStyle;
  f->wr = ScreenWindowRect(w);
  // The `id` field is taken as a menu only for windows that are not children.
  f->hasMenu = !w->IsChild() && w->id != 0;
  f->enabled = !(w->style & WS_DISABLED);
  return true;
}

}  // namespace

void PaintWindowScrollBars(HWND hwnd, HDC dc) {
  FrameInfo f;
  if (!ReadFrame(hwnd, &f)) return;
  // Computed from the size alone, so the rectangles count from the window's corner, as the window
  // DC does. A bar the window lacks comes out empty and is skipped.
  NcLayout l = ComputeNcLayout(f.style, f.exStyle, f.wr.right - f.wr.left, f.wr.bottom - f.wr.top, f.hasMenu);
  if (l.vscroll.right > l.vscroll.left)
    PaintScrollBar(dc, l.vscroll, true, GetScrollState(hwnd, SB_VERT), f.enabled);
  if (l.hscroll.right > l.hscroll.left)
    PaintScrollBar(dc, l.hscroll, false, GetScrollState(hwnd, SB_HORZ), f.enabled);
}

// A false result does not mean untouched outputs: `rc` is cleared first, and a hidden control
// still gets its rectangle and direction.
bool ScrollBarScreenRect(HWND hwnd, int bar, RECT* rc, bool* vertical) {
  *rc = RECT{};
  if (bar == SB_CTL) {
    RECT c;
    if (!GetClientRect(hwnd, &c)) return false;
    // The rectangle is converted as two points, its top-left and bottom-right corners.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    *rc = c;
    *vertical = (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return IsWindowVisible(hwnd) != FALSE;
  }
  FrameInfo f;
  if (!ReadFrame(hwnd, &f)) return false;
  NcLayout l = ComputeNcLayout(f.style, f.exStyle, f.wr.right - f.wr.left, f.wr.bottom - f.wr.top, f.hasMenu);
  // Any value other than SB_VERT is treated as the horizontal bar.
  RECT r = bar == SB_VERT ? l.vscroll : l.hscroll;
  *vertical = bar == SB_VERT;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  // From the window's corner to the screen.
  OffsetRect(&r, f.wr.left, f.wr.top);
  *rc = r;
  return true;
}

}  // namespace platform::user
