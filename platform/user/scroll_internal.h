// The layer's side of scroll bars: the per-bar state, the geometry of arrows,
// track and thumb, painting in the classic look and the tracking loop. The
// scroll-bar control (in the controls library) is built on these.
#pragma once

#include "platform/user/scroll.h"

namespace platform::user {

struct ScrollBarState {
  int min = 0, max = 0;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;
  UINT disabled = 0;  // ESB_DISABLE_ bits
  int pressed = 0;    // the ScrollPart held down while tracking
};

// The parts of a bar from its start (top or left).
enum ScrollPart { kPartNone = 0, kPartArrowStart, kPartPageStart, kPartThumb, kPartPageEnd, kPartArrowEnd };

// A bar's geometry along its length, in pixels from the bar's start.
struct ScrollGeometry {
  bool vertical = true;
  int length = 0;    // the whole bar
  int arrow = 0;     // each arrow button
  int thumbTop = 0;  // 0 with thumbLen 0 when there is no thumb
  int thumbLen = 0;
};

// The state of a bar; window bars start at 0..100 as the platform's do, the
// control's at 0..0.
ScrollBarState GetScrollState(HWND hwnd, int bar);
// Applies a SCROLLINFO to a bar (window bars and controls alike) and returns
// the position after clamping. `flags` gets SIF_ bits of what changed.
int SetScrollInfoCore(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
BOOL GetScrollInfoCore(HWND hwnd, int bar, SCROLLINFO* info);
BOOL EnableScrollBarCore(HWND hwnd, int bar, UINT arrows);

ScrollGeometry ComputeScrollGeometry(const RECT& bar, bool vertical, const ScrollBarState& s);
ScrollPart ScrollHitTest(const ScrollGeometry& g, const RECT& bar, POINT pt);
// The position a thumb whose top is at `thumbTop` (pixels from the bar's
// start) stands for.
int ScrollPosFromThumb(const ScrollGeometry& g, const ScrollBarState& s, int thumbTop);
// Paints a bar (arrows, page areas with the classic pattern, the thumb as a
// raised button) into `dc` at `bar`. `brush` fills the page areas (null:
// the checker pattern of face and highlight).
void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool windowEnabled,
                    HBRUSH brush = nullptr);
// Paints the window's frame bars into a window DC (window coordinates).
void PaintWindowScrollBars(HWND hwnd, HDC dc);
// The bar's rectangle in screen coordinates; false when the window lacks it.
bool ScrollBarScreenRect(HWND hwnd, int bar, RECT* rc, bool* vertical);
// Presses the bar at `screenPt` and follows the mouse until the button comes
// up, sending WM_HSCROLL/WM_VSCROLL (to the window, or to a control's parent
// with the control in lParam).
void TrackScrollBar(HWND hwnd, int bar, POINT screenPt);
// Marks a bar as tracked (with the held part and the thumb's position) or not.
void StoreScrollTracking(HWND hwnd, int bar, bool tracking, int part, int trackPos);
// Redraws a bar after a change.
void RedrawScrollBar(HWND hwnd, int bar);

}  // namespace platform::user
