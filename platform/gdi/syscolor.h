// System colours (user32): the Windows Classic scheme of the pinned system,
// the brushes that stand for each colour, and the "colour index + 1" values
// accepted wherever a brush is expected (FillRect, class backgrounds).
#pragma once

#include <memory>

#include "platform/gdi/gdidefs.h"

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors);

namespace platform {

constexpr int kSysColorCount = 31;

namespace original {
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
}  // namespace original

// The brush a caller passed where a brush is expected: a real brush, or a
// system colour given as index + 1 (1 .. 31). Null for anything else.
struct BrushObj;
std::shared_ptr<BrushObj> ResolveBrush(HBRUSH hbr);

// Called after SetSysColors changed colours; the window manager installs the
// broadcast of the change to its top-level windows.
void SetSysColorChangeHook(void (*hook)());

// Puts the classic scheme back (tests, and a new desktop session).
void ResetSysColors();

}  // namespace platform
