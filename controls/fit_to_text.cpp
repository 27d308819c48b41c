/*
 * Measures texts in a control's own font and resizes or moves windows so that the texts fit.
 * WidthForText and WidthBesideButton turn a text into a window width; WidenToWidth applies one to
 * a single control, and FitColumnsToTexts applies them to a row of columns, with SpreadColumns
 * doing the arithmetic without touching a window. Moves are worked out in the parent's client
 * coordinates. The functions that resize return whether they changed anything.
 */
#include "controls/fit_to_text.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/afx_win.h"

namespace {

// The text beside a button starts this far in, and keeps this far from the
// button.
constexpr int kTextLeft = 2;
constexpr int kTextGap = 3;

// A control's caption, for a cell that names no text of its own.
CString CaptionOf(HWND control) {
  // A longer caption is cut to 255 bytes, so ChildWithText cannot find a longer text.
  char caption[256] = {};
  ::GetWindowTextA(control, caption, static_cast<int>(sizeof caption));
  return CString(caption);
}

// The text as a button or label shows it: "&" marks the next character
// (underlined), "&&" shows one "&".
CString WithoutPrefix(const char* text) {
  CString shown;
  for (const char* p = text; *p; ++p) {
    if (*p == '&') {
      // At the last character p[1] is the terminating zero, so a lone "&" at the end is dropped.
      // "Save && &Exit" becomes "Save & Exit".
      if (p[1] != '&') continue;
      ++p;
    }
    shown += *p;
  }
  return shown;
}

// The control's rectangle in its parent's client coordinates.
RECT RectInParent(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  HWND parent = ::GetParent(control);
  // The two points are the rectangle's corners. A window without a parent keeps screen
  // coordinates.
  if (parent) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

SIZE TextExtentIn(HWND control, const char* text) {
  SIZE extent{0, 0};
  if (!control || !text) return extent;
  HDC dc = ::GetDC(control);
  if (!dc) return extent;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
  // The previous font is kept so that it can be selected again before the DC is released.
  HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return extent;
}

int WidthForText(HWND control, const char* text, int room) {
  if (!control || !::IsWindow(control)) return 0;
  RECT window{}, client{};
  ::GetWindowRect(control, &window);
  ::GetClientRect(control, &client);
  // The frame on both sides, which the text cannot use. A window 104 wide with a client area of
  // 100, a text of 60 and a room of 5 needs 4 + 60 + 10 = 74.
  const int borders = (window.right - window.left) - (client.right - client.left);
  const CString shown = WithoutPrefix(text ? text : CaptionOf(control).GetString());
  return borders + TextExtentIn(control, shown.GetString()).cx + 2 * room;
}

bool WidenToText(HWND control, const char* text, int room) {
  return WidenToWidth(control, WidthForText(control, text, room));
}

bool WidenToWidth(HWND control, int width) {
  if (!control || !::IsWindow(control)) return false;
  RECT window{};
  ::GetWindowRect(control, &window);
  // Never narrows a control. The 0 that WidthForText returns for a missing window also ends here
  // at the latest.
  if (width <= window.right - window.left) return false;
  ::SetWindowPos(control, nullptr, 0, 0, width, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Makes a width hold for any number of the same length: where 8 is the widest digit, "2024-01" is
// measured as "8888-88". On a tie the lowest digit stays.
CString WidestDigits(HWND control, const char* text) {
  CString shown(text ? text : "");
  char widest = '0';
  int widestWidth = TextExtentIn(control, "0").cx;
  for (char d = '1'; d <= '9'; ++d) {
    const char one[2] = {d, 0};
    const int w = TextExtentIn(control, one).cx;
    if (w > widestWidth) {
      widest = d;
      widestWidth = w;
    }
  }
  for (int i = 0; i < shown.GetLength(); ++i)
    if (shown[i] >= '0' && shown[i] <= '9') shown.SetAt(i, widest);
  return shown;
}

bool ShareRowWith(HWND control, HWND neighbour) {
  if (!control || !::IsWindow(control) || !neighbour || !::IsWindow(neighbour)) return false;
  const RECT mine = RectInParent(control), theirs = RectInParent(neighbour);
  // Only top and height are compared and taken over; the control keeps its own left edge and
  // width.
  if (mine.top == theirs.top && mine.bottom - mine.top == theirs.bottom - theirs.top) return false;
  ::SetWindowPos(control, nullptr, mine.left, theirs.top, mine.right - mine.left, theirs.bottom - theirs.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

int WidthBesideButton(HWND control, const char* text) {
  if (!control || !::IsWindow(control) || !text) return 0;
  RECT window{}, client{};
  ::GetWindowRect(control, &window);
  ::GetClientRect(control, &client);
  const int extent = TextExtentIn(control, WidestDigits(control, text).GetString()).cx;
  // A combo box draws its edge inside its client area and shows its text
  // in its field: all of the box but the field, and the field's own
  // margins (its edit's, or the pixel a list's choice starts in).
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  // The call fails for a control that is no combo box, which then takes the plain sum at the end.
  if (::GetComboBoxInfo(control, &combo)) {
    // With a window 120 wide and a field of 97 the chrome is 23; a list-only box with a text of 60
    // then needs 23 + 4 + 60 = 87.
    const int chrome = (window.right - window.left) - (combo.rcItem.right - combo.rcItem.left);
    int margins = 1 + kTextGap;
    if (combo.hwndItem && combo.hwndItem != control) {
      const DWORD edit = static_cast<DWORD>(::SendMessage(combo.hwndItem, EM_GETMARGINS, 0, 0));
      margins = LOWORD(edit) + HIWORD(edit) + 1;  // and the caret after the text
    }
    return chrome + margins + extent;
  }
  const int borders = (window.right - window.left) - (client.right - client.left);
  // The button is taken to be as wide as a vertical scroll bar.
  return borders + kTextLeft + extent + kTextGap + ::GetSystemMetrics(SM_CXVSCROLL);
}

HWND ChildWithText(HWND parent, const char* text) {
  // Looks at direct children only; of several with the same caption the first in Z order wins.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (CaptionOf(child) == text) return child;
  return nullptr;
}

std::vector<ColumnSpan> SpreadColumns(const std::vector<ColumnSpan>& given, const std::vector<int>& needs) {
  const size_t n = std::min(given.size(), needs.size());
  std::vector<int> widths(n);
  int growth = 0;
  for (size_t i = 0; i < n; ++i) {
    widths[i] = std::max(given[i].width, needs[i]);
    growth += widths[i] - given[i].width;
  }
  // Spare room alone moves nothing: without a column that is too narrow the layout stays as given.
  if (growth == 0) return given;
  // Columns with spare width pay for the growth, the rightmost first. Given (0, 50) and (60, 80)
  // as left and width, with needs 70 and 40, the first grows by 20 and the second gives 20: (0,
  // 70) and (80, 60), still ending at 140. Growth that nobody can pay for pushes the right edge
  // out.
  for (size_t i = n; i-- > 0 && growth > 0;) {
    const int spare = given[i].width - needs[i];
    if (spare <= 0) continue;
    const int take = std::min(spare, growth);
    widths[i] -= take;
    growth -= take;
  }
  // Starting from a copy leaves columns that have no need listed where they were.
  std::vector<ColumnSpan> spread(given);
  int x = n ? given[0].left : 0;
  for (size_t i = 0; i < n; ++i) {
    spread[i] = ColumnSpan{x, widths[i]};
    // Keeps the original gap between neighbours.
    if (i + 1 < n) x += widths[i] + (given[i + 1].left - (given[i].left + given[i].width));
  }
  return spread;
}

bool FitColumnsToTexts(const std::vector<std::vector<FitCell>>& columns, int room) {
  std::vector<ColumnSpan> given;
  std::vector<int> needs;
  for (const std::vector<FitCell>& column : columns) {
    // Every column is checked before the first window moves, so this return leaves the row
    // untouched. The first cell stands for the whole column's place.
    if (column.empty() || !::IsWindow(column.front().control)) return false;
    const RECT r = RectInParent(column.front().control);
    given.push_back(ColumnSpan{static_cast<int>(r.left), static_cast<int>(r.right - r.left)});
    int need = 0;
    // A positive need set by the caller replaces the measured width.
    for (const FitCell& cell : column)
      need = std::max(need, cell.need > 0 ? cell.need : WidthForText(cell.control, cell.text, room));
    needs.push_back(need);
  }
  const std::vector<ColumnSpan> spread = SpreadColumns(given, needs);
  bool changed = false;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (spread[i].left == given[i].left && spread[i].width == given[i].width) continue;
    changed = true;
    for (const FitCell& cell : columns[i]) {
      // Only the first cell of each column was checked above.
      if (!::IsWindow(cell.control)) continue;
      const RECT r = RectInParent(cell.control);
      ::SetWindowPos(cell.control, nullptr, spread[i].left, r.top, spread[i].width, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return changed;
}

namespace {

// The right edge of the rightmost control of the columns.
int RightOf(const std::vector<std::vector<FitCell>>& columns) {
  int right = 0;
  for (const std::vector<FitCell>& column : columns)
    for (const FitCell& cell : column)
      if (::IsWindow(cell.control)) right = std::max<int>(right, RectInParent(cell.control).right);
  return right;
}

}  // namespace

bool FitRowInGroup(HWND group, const std::vector<std::vector<FitCell>>& columns, int room) {
  if (!::IsWindow(group)) return FitColumnsToTexts(columns, room);
  const RECT frame = RectInParent(group);
  // Taken before the columns move, as it is the distance to restore. With the frame ending at 300
  // and the controls at 290 it is 10; if the controls then reach 315, the frame is widened to end
  // at 325.
  const int margin = frame.right - RightOf(columns);
  if (!FitColumnsToTexts(columns, room)) return false;
  const int right = RightOf(columns) + margin;
  // The group only grows; a row that stays within the old margin leaves it alone.
  if (right > frame.right)
    ::SetWindowPos(group, nullptr, 0, 0, right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}
