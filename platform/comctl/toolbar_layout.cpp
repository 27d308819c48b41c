// Where the toolbar's buttons go: the common button size from the images, the
// texts and the padding, each button's width, rows (wrapping), the bar's own
// size, hit tests, and the tooltip rectangles that follow the buttons.
#include <algorithm>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/toolbar_internal.h"

namespace platform::toolbar {

namespace {

// Separators carry their own width in the image field. This is the width they get when that field
// is zero or negative, both in Layout and in the estimate SetRows makes.
constexpr int kSeparator = 8;

// DT_CALCRECT draws nothing and only grows the rectangle to fit. The caller must already have
// selected the bar's font into the DC. BTNS_NOPREFIX matters for the width: without it an
// ampersand marks the next letter and takes no room of its own.
int TextWidth(const Toolbar* tb, HDC dc, const Button& b) {
  std::u16string t = tb->TextOf(b);
  if (t.empty()) return 0;
  RECT rc{0, 0, 0, 0};
  UINT f = DT_SINGLELINE | DT_CALCRECT | ((b.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
  DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &rc, f);
  return rc.right - rc.left;
}

// With no button showing text all three keep their initial values, and Layout then reserves
// neither the gap nor the height for a text.
struct Metrics {
  int textH = 0;
  int textW = 0;  // the widest text of the buttons sized alike
  bool anyText = false;
};

// Fills `widths` with one entry per button, in the same order, 0 where no text is shown. Layout
// indexes it with the button's own index, so the buttons must not change between the two.
Metrics Measure(const Toolbar* tb, std::vector<int>* widths) {
  Metrics m;
  HDC dc = GetDC(tb->hwnd);
  HGDIOBJ old = SelectObject(dc, tb->Font());
  widths->assign(tb->buttons.size(), 0);
  for (size_t i = 0; i < tb->buttons.size(); ++i) {
    const Button& b = tb->buttons[i];
    if (!tb->ShowsText(b)) continue;
    int w = TextWidth(tb, dc, b);
    (*widths)[i] = w;
    m.anyText = true;
    // An autosized button keeps its own width, so its long text must not widen the buttons that
    // share the common size.
    if (!(b.style & BTNS_AUTOSIZE)) m.textW = std::max(m.textW, w);
  }
  if (m.anyText) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // At least one line is reserved even when maxTextRows is 0; a 13 pixel font with 2 rows gives
    // 26.
    m.textH = tm.tmHeight * std::max(1, tb->maxTextRows);
  }
  // The font goes back out before the DC is released, since the DC must not be returned with the
  // bar's font still selected.
  SelectObject(dc, old);
  ReleaseDC(tb->hwnd, dc);
  return m;
}

}  // namespace

// The 2 pixels hold the etched divider line that EraseBackground draws across the top unless
// CCS_NODIVIDER is set.
int Toolbar::TopMargin() const { return ((Style() & CCS_NODIVIDER) ? 0 : 2) + cyBarPad; }

// Finds the common button size first, then walks the buttons from left to right and assigns each
// rectangle in client coordinates. Painting, hit tests and tooltips all read these rectangles, so
// a change to texts, images, styles or the window's width shows only after another pass.
void Toolbar::Layout() {
  if (!hwnd) return;
  std::vector<int> textW;
  Metrics m = Measure(this, &textW);
  bool list = (Style() & TBSTYLE_LIST) != 0;
  SIZE sz;
  if (list) {
    // In list style the text stands beside the image, so widths add up: bitmap 16, gap 4, widest
    // text 40 and padding 7 give 67.
    sz.cx = bitmap.cx + (m.anyText ? listGap + m.textW : 0) + padding.cx;
    sz.cy = std::max(static_cast<int>(bitmap.cy), m.textH) + padding.cy;
  } else {
    // Otherwise the text stands below the image, so the wider of the two counts: bitmap 16, text
    // 40 and padding 7 give 47. The heights add up instead, with one pixel between image and text.
    sz.cx = std::max(static_cast<int>(bitmap.cx), m.textW) + padding.cx;
    sz.cy = bitmap.cy + padding.cy + (m.anyText ? m.textH + 1 : 0);
  }
  // A size set explicitly replaces the measured one, and the limits apply after it. The maximum
  // comes last and wins a conflict: a set width of 30 with minimum 50 and maximum 40 ends at 40.
  if (buttonSet.cx > 0) sz.cx = buttonSet.cx;
  if (buttonSet.cy > 0) sz.cy = buttonSet.cy;
  if (minWidth > 0) sz.cx = std::max(static_cast<int>(sz.cx), minWidth);
  if (maxWidth > 0) sz.cx = std::min(static_cast<int>(sz.cx), maxWidth);
  button = sz;

  RECT client;
  GetClientRect(hwnd, &client);
  bool wrapable = (Style() & TBSTYLE_WRAPABLE) != 0;
  int left = indent + cxBarPad;
  int x = left;
  int y = TopMargin();
  rows = 1;
  bool rowHasButton = false;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button& b = buttons[i];
    // In a wrapable bar the wrap marks are a result of this pass, so old ones are cleared. In
    // other bars they are input and must survive.
    if (wrapable) b.state &= static_cast<BYTE>(~TBSTATE_WRAP);
    if (!b.Visible()) {
      b.rc = RECT{0, 0, 0, 0};
      continue;
    }
    int w;
    if (b.IsSep()) {
      w = b.image > 0 ? b.image : kSeparator;
    } else if (b.cx > 0) {
      // A button's own width beats autosizing, and autosizing beats the common width.
      w = b.cx;
    } else if ((b.style & BTNS_AUTOSIZE) || ((exStyle & TBSTYLE_EX_MIXEDBUTTONS) && list)) {
      bool text = ShowsText(b);
      w = list ? bitmap.cx + (text ? listGap + textW[i] : 0) + padding.cx
               : std::max(static_cast<int>(bitmap.cx), text ? textW[i] : 0) + padding.cx;
    } else {
      w = sz.cx;
    }
    if (!b.IsSep()) {
      if (b.style & BTNS_WHOLEDROPDOWN) {
        // The arrow's room is added even to an explicitly set width. The split arrow needs the
        // same style bits here as in OnDropArrow and Place, or the drawn arrow and the clickable
        // part would not match the room.
        w += kWholeArrow;
      } else if ((b.style & BTNS_DROPDOWN) && (exStyle & TBSTYLE_EX_DRAWDDARROWS)) {
        w += kSplitArrow;
      }
    }
    // A button that ends exactly at the client edge still fits: at x 60 in a bar 100 wide, a width
    // of 40 stays and 41 wraps. rowHasButton lets a button wider than the whole bar stay on its
    // row instead of leaving an empty row before it.
    if (wrapable && rowHasButton && x + w > client.right && i > 0) {
      // The previous visible button ends its row.
      for (size_t j = i; j-- > 0;)
        if (buttons[j].Visible()) {
          buttons[j].state |= TBSTATE_WRAP;
          break;
        }
      x = left;
      y += sz.cy + cySpacing;
      ++rows;
      rowHasButton = false;
      if (b.IsSep()) {
        // A separator at the start of a row takes no room.
        b.rc = RECT{x, y, x, y + sz.cy};
        // rowHasButton stays false here, so the next button starts at the left edge as if the
        // separator were not there.
        continue;
      }
    }
    b.rc = RECT{x, y, x + w, y + sz.cy};
    x += w + (b.IsSep() ? 0 : cxSpacing);
    rowHasButton = true;
    // Without the wrapable style a row ends where a mark says so. A mark on the last button is
    // ignored, since it would count a row with nothing in it.
    if ((b.state & TBSTATE_WRAP) && !wrapable && i + 1 < buttons.size()) {
      x = left;
      y += sz.cy + cySpacing;
      ++rows;
      rowHasButton = false;
    }
  }
  // Buttons clipped by the bar's edge may be hidden.
  if (exStyle & TBSTYLE_EX_HIDECLIPPEDBUTTONS) {
    // Only the rectangle is emptied, not the hidden state, so the button comes back with the next
    // layout in a larger window. Painting, hit tests and MaxSize skip empty rectangles.
    for (Button& b : buttons)
      if (b.Visible() && (b.rc.right > client.right || b.rc.bottom > client.bottom)) b.rc = RECT{0, 0, 0, 0};
  }
  PlaceToolRects();
}

// The height comes from the row count and button size of the latest Layout, so one must have run
// before. With a divider, 2 rows of 22 and no spacing or bar padding, it is 2 + 44 + 2 = 48.
void Toolbar::AutoSize() {
  DWORD style = Style();
  if (style & CCS_NORESIZE) return;
  HWND parent = GetParent(hwnd);
  int height = TopMargin() + rows * button.cy + (rows - 1) * cySpacing + cyBarPad + ((style & CCS_NODIVIDER) ? 0 : 2);
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // SetWindowPos expects a child's position in its parent's client coordinates, while
  // GetWindowRect answers in screen coordinates.
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
  // The window's frame, if any, adds to the client height we need.
  RECT client;
  GetClientRect(hwnd, &client);
  int frameH = (wr.bottom - wr.top) - client.bottom;
  int frameW = (wr.right - wr.left) - client.right;
  int x = wr.left, y = wr.top, cx = wr.right - wr.left, cy = height + frameH;
  if (!(style & CCS_NOPARENTALIGN) && parent) {
    RECT pc;
    GetClientRect(parent, &pc);
    x = 0;
    cx = pc.right;
    // CCS_BOTTOM is made of two bits, one of them CCS_NOMOVEY. The whole value must be compared,
    // and before the CCS_NOMOVEY test, or a bottom bar would be taken for one that keeps its
    // place.
    if ((style & CCS_BOTTOM) == CCS_BOTTOM) {
      y = pc.bottom - cy;
    } else if (!(style & CCS_NOMOVEY)) {
      y = 0;
    }
  }
  (void)frameW;
  // The flag is up only while SetWindowPos sends its size messages, so code reached from them can
  // tell this resize from one made by others.
  inAutoSize = true;
  SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  inAutoSize = false;
  Layout();
}

// Returns the index of a button that was hit and a negative number for everything else: -(i + 1)
// for separator i, or for the nearest item when the point is in none. A hit on separator 2 gives
// -3, and an empty bar gives -1, the same as a miss nearest to item 0.
int Toolbar::HitTest(POINT pt) const {
  int nearest = -1;
  long best = 0x7fffffff;
  for (int i = 0; i < Count(); ++i) {
    const Button& b = buttons[static_cast<size_t>(i)];
    if (!b.Visible() || IsRectEmpty(&b.rc)) continue;
    if (PtInRect(&b.rc, pt)) return b.IsSep() ? -(i + 1) : i;
    // The right and bottom edges lie outside the rectangle, hence the + 1: with right at 50, a
    // point at x 50 is 1 away. On equal distances the earlier item stays.
    long dx = pt.x < b.rc.left ? b.rc.left - pt.x : (pt.x >= b.rc.right ? pt.x - b.rc.right + 1 : 0);
    long dy = pt.y < b.rc.top ? b.rc.top - pt.y : (pt.y >= b.rc.bottom ? pt.y - b.rc.bottom + 1 : 0);
    if (dx + dy < best) {
      best = dx + dy;
      nearest = i;
    }
  }
  return nearest < 0 ? -1 : -(nearest + 1);
}

// Looks only at the x coordinate, so the caller must already know that the point is in the button.
bool Toolbar::OnDropArrow(int index, POINT pt) const {
  if (!Valid(index)) return false;
  const Button& b = buttons[static_cast<size_t>(index)];
  if (!(b.style & BTNS_DROPDOWN) || (b.style & BTNS_WHOLEDROPDOWN)) return false;
  if (!(exStyle & TBSTYLE_EX_DRAWDDARROWS)) return false;
  return pt.x >= b.rc.right - kSplitArrow;
}

// Measured from the client origin, so the left indent and the top margin are included.
SIZE Toolbar::MaxSize() const {
  SIZE s{0, 0};
  for (const Button& b : buttons) {
    if (!b.Visible() || IsRectEmpty(&b.rc)) continue;
    s.cx = std::max(s.cx, b.rc.right);
    s.cy = std::max(s.cy, b.rc.bottom);
  }
  return s;
}

// The tooltip's tools follow the buttons: every layout pass moves them.
void Toolbar::PlaceToolRects() {
  if (!tooltip) return;
  for (const Button& b : buttons) {
    if (b.IsSep()) continue;
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = hwnd;
    // The id goes through UINT so that a negative one is not sign-extended to 64 bits.
    ti.uId = static_cast<UINT_PTR>(static_cast<UINT>(b.id));
    ti.rect = b.Visible() ? b.rc : RECT{0, 0, 0, 0};
    SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

void Toolbar::SetRows(int want, bool larger, RECT* out) {
  // The narrowest bar that holds the buttons in `want` rows (more rows only
  // when the buttons cannot make that few and `larger` allows it).
  DWORD style = Style();
  // The style is changed only for the trial layouts below and put back from this value afterwards.
  LONG saved = GetWindowLongW(hwnd, GWL_STYLE);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style | TBSTYLE_WRAPABLE));
  RECT wr;
  GetWindowRect(hwnd, &wr);
  HWND parent = GetParent(hwnd);
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
  int total = 0;
  for (const Button& b : buttons)
    if (b.Visible()) total += (b.IsSep() ? (b.image > 0 ? b.image : kSeparator) : button.cx) + cxSpacing;
  int best = total + indent + cxBarPad;
  // Starts at the width of a single button and widens by one pixel, with a full Layout at each
  // step, so the first width that fits is also the narrowest. If none fits, `best` keeps the width
  // of one long row.
  for (int w = button.cx + indent + cxBarPad; w <= total + indent + cxBarPad; w += 1) {
    inAutoSize = true;
    SetWindowPos(hwnd, nullptr, 0, 0, w, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    inAutoSize = false;
    Layout();
    if (rows <= want || (larger && rows == want + 1 && w == total)) {
      best = w;
      break;
    }
  }
  inAutoSize = true;
  SetWindowPos(hwnd, nullptr, 0, 0, best, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  inAutoSize = false;
  Layout();  // marks the wraps
  // The wrap marks outlive the restored style. If the bar was not wrapable, the Layout further
  // down reads them as input and so keeps the rows found here.
  SetWindowLongW(hwnd, GWL_STYLE, saved);
  SIZE m = MaxSize();
  int height = m.cy + ((style & CCS_NODIVIDER) ? 0 : 2);
  inAutoSize = true;
  SetWindowPos(hwnd, nullptr, 0, 0, std::max(best, static_cast<int>(m.cx)), height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  inAutoSize = false;
  if (!(saved & TBSTYLE_WRAPABLE)) Layout();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (out) *out = RECT{0, 0, m.cx, height};
}

}  // namespace platform::toolbar
