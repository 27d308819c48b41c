// Controls made wide enough for their texts in the font they draw with.
// The dialog templates were laid out for another system's font metrics; in
// ours a caption may be wider than the rectangle the template gives. These
// helpers keep every control's top edge and height, and its left edge as
// far as they can; they only ever grow a control whose text does not fit.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The room a push button keeps clear on either side of its caption, inside
// the face's edge.
inline constexpr int kButtonCaptionRoom = 8;

// The extent of `text` (GBK, one line) in the font the control draws with
// (WM_GETFONT; the default GUI font when it has none).
SIZE TextExtentIn(HWND control, const char* text);

// The width the control needs to show `text` (its own caption when null)
// with `room` pixels on either side inside its client area, its own
// borders included. A "&" that marks a mnemonic takes no room.
int WidthForText(HWND control, const char* text, int room);

// Widens the control, its left edge kept, so that `text` (its own caption
// when null) fits with `room` pixels on either side. True when it was
// widened.
bool WidenToText(HWND control, const char* text, int room);

// Widens the control, its left edge kept, to at least `width` pixels. True
// when it was widened.
bool WidenToWidth(HWND control, int width);

// Gives the control the top edge and height of `neighbour` beside it in
// the same row (a picker beside a drop-down list), its left edge and width
// kept. True when it moved or changed its height.
bool ShareRowWith(HWND control, HWND neighbour);

// ---- Controls side by side ----

// A column of controls that share their left edge and width (a single
// control, or buttons stacked in a grid), its place along the row.
struct ColumnSpan {
  int left = 0;
  int width = 0;
};

// New places for the columns of a row whose columns need `needs` pixels:
// a column narrower than its need grows, and the columns right of it move
// along, the gaps between them kept; columns wider than their needs give
// their spare width to the growth, the rightmost first, so that the row
// keeps its span where it can. The first column's left edge stays. When
// nothing needs to grow the columns stay as given.
std::vector<ColumnSpan> SpreadColumns(const std::vector<ColumnSpan>& given, const std::vector<int>& needs);

// One control of a column and the widest text it shows (its caption when
// null), or the width it needs when that is not its text's (a picker's).
struct FitCell {
  HWND control = nullptr;
  const char* text = nullptr;
  int need = 0;  // when above 0, the width the control needs
};

// The text with every digit the widest digit of the control's font: the
// widest of the texts of that form (dates, times, counts) it may show.
CString WidestDigits(HWND control, const char* text);

// The width a control with a button at its right end (a date and time
// picker, a drop-down list) needs to show `text` whole beside the button:
// its borders, the text's left margin, the text with every digit the
// font's widest one, a gap, and the button (a scroll bar's width).
int WidthBesideButton(HWND control, const char* text);

// The child window of `parent` that shows `text` (a label without an id of
// its own), or null.
HWND ChildWithText(HWND parent, const char* text);

// Lays out the columns (left to right, each given as its controls) by
// SpreadColumns, each needing the widest of its texts with `room` pixels
// on either side. True when anything moved or grew.
bool FitColumnsToTexts(const std::vector<std::vector<FitCell>>& columns, int room);

// FitColumnsToTexts for a row inside a group box: where the row then
// reaches further right, the group's right edge moves along so that the
// margin the template left between them stays.
bool FitRowInGroup(HWND group, const std::vector<std::vector<FitCell>>& columns, int room);
