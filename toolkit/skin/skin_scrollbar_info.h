// The records of a skinned scroll bar: its layout (SCROLLBARPOSINFO), the
// state of a press being tracked on it (SCROLLBARTRACKINFO), and what the
// schema's scroll-bar drawing needs to know of the window it draws for.
// The skin objects lay bars out and track them; the schema draws them.
#pragma once

#include "platform/base/wintypes.h"

class CKTSkinManagerClass;

// Parts of a scroll bar as a hit test names them.
enum KTSkinScrollBarHit {
  ktSkinScrollHitNone = 0,
  ktSkinScrollHitFirstArrow = 60,
  ktSkinScrollHitSecondArrow = 61,
  ktSkinScrollHitTrackBefore = 62,
  ktSkinScrollHitTrackAfter = 63,
  ktSkinScrollHitThumb = 64,
};

// One scroll bar laid out. Pixels are in the bar window's coordinates; for
// a vertical bar "top" and "bottom" run along it, "left" and "right"
// across it, and the other way round for a horizontal bar.
struct SCROLLBARPOSINFO {
  int posMin;
  int posMax;
  int page;
  int pos;
  int pxTop;         // the bar's extent along its axis
  int pxBottom;
  int pxLeft;        // and across it
  int pxRight;
  int cpxThumb;      // thumb length
  int pxUpArrow;     // end of the first arrow
  int pxDownArrow;   // start of the second arrow
  int pxStart;       // thumb position when a drag began
  int pxThumbBottom;
  int pxThumbTop;
  int cpx;           // track length left for the thumb to move in
  int pxMin;         // start of the track
  RECT rcBar;
  int hotPart;       // KTSkinScrollBarHit
  BOOL vertical;
  int barKind;       // SB_HORZ, SB_VERT or SB_CTL
  BOOL visible;
};

// A press being tracked on a scroll bar (exists only while it lasts).
struct SCROLLBARTRACKINFO {
  BOOL hitInside;      // the cursor was inside the tracking rectangle
  BOOL vertical;
  int command;         // SB_LINEUP .. SB_PAGEDOWN, 4 while dragging, -1 before the first
  UINT_PTR repeatTimer;
  int thumbOffset;
  int thumbPixel;
  int oldPos;
  int newPos;
  BOOL draggingThumb;
  HWND scrollBarWindow;  // the control (lParam of the scroll messages), or none
  HWND notifyWindow;
  int barKind;
  BOOL windowCoordinates;
  RECT trackRect;
  SCROLLBARPOSINFO* bar;
};

// What the schema's scroll-bar drawing takes from the window: which part is
// pressed or hot, whether the cursor is over the bar, the brush behind the
// bar, and whether the window (a scroll-bar control) is disabled.
struct KTSkinScrollBarDrawState {
  int pressedPart = ktSkinScrollHitNone;
  int hotPart = ktSkinScrollHitNone;
  BOOL hovered = FALSE;
  HBRUSH background = nullptr;
  BOOL windowDisabled = FALSE;
  CKTSkinManagerClass* scrollBarClass = nullptr;
};

// The pressed and hot parts of a bar: while `tracking` is a press on this
// bar, its part is pressed as long as the cursor stays inside or the thumb
// is dragged, nothing is hot and the bar counts as hovered; otherwise the
// bar's own hot part is hot and the bar is hovered when it has one.
KTSkinScrollBarDrawState KTSkinScrollBarStateOf(const SCROLLBARPOSINFO& bar, const SCROLLBARTRACKINFO* tracking);
