// The tab control's layout: tab sizes, rows (one, scrolled by arrows, or
// several with the selected row next to the pane), rectangles and hit
// tests, and the display area. Everything is laid out in a "frame" where the
// tabs sit at the top, then turned to the bottom, left or right.
#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/tabctrl_internal.h"

namespace platform::tab {

namespace {

// Painting inflates the selected tab by 2 pixels on each side (Grown in tabctrl_paint.cpp), so
// both values must be at least 2 or the first tab loses its outer edges at the client's border.
constexpr int kTabStart = 2;   // room for the selected tab to grow sideways
constexpr int kTabTop = 2;     // and upward
constexpr int kPaneInset = 4;  // the pane's border and margin
constexpr int kButtonGap = 3;
constexpr int kFlatButtonGap = 10;

enum class Side { Top, Bottom, Left, Right };

// TCS_BOTTOM and TCS_RIGHT share one bit value, so TCS_VERTICAL has to be tested first to tell
// which of the two is meant.
Side SideOf(DWORD style) {
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? Side::Right : Side::Left;
  return (style & TCS_BOTTOM) ? Side::Bottom : Side::Top;
}

// The frame's size for a client rectangle.
SIZE FrameSize(DWORD style, const RECT& client) {
  // Vertical tabs run along the client's height, so the axes swap: a client 100 wide and 300 high
  // gives a frame 300 wide and 100 high.
  int w = client.right - client.left, h = client.bottom - client.top;
  return (style & TCS_VERTICAL) ? SIZE{h, w} : SIZE{w, h};
}

// Turns a frame rectangle to the control's real side. In a client 200 high, a frame band from 2 to
// 22 becomes 178 to 198 for bottom tabs; left tabs swap x and y, and right tabs also mirror the
// result across the width. No origin is added, so client must start at 0,0 as GetClientRect
// delivers it.
RECT ToClient(DWORD style, const RECT& client, const RECT& f) {
  int cw = client.right - client.left, ch = client.bottom - client.top;
  switch (SideOf(style)) {
    case Side::Top: return f;
    case Side::Bottom: return RECT{f.left, ch - f.bottom, f.right, ch - f.top};
    case Side::Left: return RECT{f.top, f.left, f.bottom, f.right};
    case Side::Right: return RECT{cw - f.bottom, f.left, cw - f.top, f.right};
  }
  return f;
}

// Measures on the screen DC, so layout needs no paint in progress. The font choice, with its
// fallback, must match the one in Tab::Paint, or texts no longer fit the widths computed here.
int TextWidth(HFONT font, const std::u16string& s) {
  if (s.empty()) return 0;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return sz.cx;
}

}  // namespace

// Uses rows and itemHeight from the last Layout, so it is meaningful only after one. With two rows
// of 20 it gives 46 for buttons, where a gap follows the last row too, and 42 for tabs.
int Tab::RowsExtent() const {
  if (Buttons()) return rows * (itemHeight + kButtonGap);
  return kTabTop + rows * itemHeight;
}

// Rebuilds every item's row and frame rectangle from scratch: widths, then rows, stretching,
// scrolling, tops and finally the arrows. Each stage reads what the one before it stored, so the
// order matters. The laying flag makes a nested call return at once, which keeps the items from
// being rearranged while the outer pass walks them.
void Tab::Layout() {
  if (laying) return;
  laying = true;
  DWORD style = Style();
  RECT client;
  GetClientRect(hwnd, &client);
  SIZE frame = FrameSize(style, client);
  int imgCx = 0, imgCy = 0;
  if (images) ImageList_GetIconSize(images, &imgCx, &imgCy);
  int fontH = cc::FontHeight(font);
  // Without a set height the taller of font and image decides: font 13, image 16 and padding 3
  // give 16 + 6 + 1 = 23.
  itemHeight = itemSize.cy > 0 ? itemSize.cy : std::max(fontH, imgCy) + 2 * padding.cy + 1;
  bool buttons = Buttons();
  int gap = buttons ? ((style & TCS_FLATBUTTONS) ? kFlatButtonGap : kButtonGap) : 0;
  int start = buttons ? 0 : kTabStart;

  std::vector<int> widths;
  for (const Item& it : items) {
    int w;
    if (style & TCS_FIXEDWIDTH) {
      w = itemSize.cx > 0 ? itemSize.cx : 96;
    } else {
      // One padding at each end and one more between image and text: text 40, image 16 and padding
      // 6 give 40 + 12 + 22 = 74. DrawContent spaces its parts the same way.
      w = TextWidth(font, it.text) + 2 * padding.cx;
      if (images && it.image >= 0) w += imgCx + padding.cx;
      if (itemSize.cx > 0 && (style & TCS_OWNERDRAWFIXED)) w = itemSize.cx;
    }
    // Applied last, so the minimum also raises fixed and owner-draw widths; zero or the initial -1
    // means no minimum.
    if (minTabWidth > 0) w = std::max(w, minTabWidth);
    widths.push_back(w);
  }

  bool multi = (style & TCS_MULTILINE) || (style & TCS_VERTICAL);
  rows = 1;
  int x = start;
  for (size_t i = 0; i < items.size(); ++i) {
    int w = widths[i];
    // The test x > start lets a tab wider than the frame stay alone on its row instead of leaving
    // an empty row before it. With tabs, a frame of 200 and widths of 80, the third would end at
    // 242, past 198, and so begins row 1.
    if (multi && x > start && x + w > frame.cx - start) {
      ++rows;
      x = start;
    }
    items[i].row = rows - 1;
    items[i].rc.left = x;
    items[i].rc.right = x + w;
    x += w + gap;
  }

  if (multi && rows > 1 && !(style & TCS_RAGGEDRIGHT)) {
    // Each row is stretched to the full width.
    for (int r = 0; r < rows; ++r) {
      std::vector<size_t> in;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].row == r) in.push_back(i);
      if (in.empty()) continue;
      // Taken from the last right edge, so the gaps between buttons count as used space and are
      // not stretched.
      int used = items[in.back()].rc.right - start;
      int extra = std::max(0, static_cast<int>(frame.cx) - 2 * start - used);
      int n = static_cast<int>(in.size());
      int shift = 0;
      for (int k = 0; k < n; ++k) {
        Item& it = items[in[static_cast<size_t>(k)]];
        // The remainder goes to the first tabs, one pixel each: 10 spare pixels over 3 tabs are
        // shared as 4, 3, 3. The lefts then move by 0, 4, 7 and the rights by 4, 7, 10, so the
        // tabs keep their spacing.
        int add = extra / n + (k < extra % n ? 1 : 0);
        it.rc.left += shift;
        shift += add;
        it.rc.right += shift;
      }
    }
  }

  // A single line too long for the control scrolls under a pair of arrows.
  bool needArrows = false;
  if (!multi && !items.empty()) {
    // The item count may have shrunk since the last pass, and firstVisible is used as an index
    // just below.
    firstVisible = std::clamp(firstVisible, 0, Count() - 1);
    needArrows = items.back().rc.right > frame.cx - start || firstVisible > 0;
    if (!needArrows) firstVisible = 0;
    // Moves the first visible tab to the start and those before it to the left of it. With tabs 80
    // wide and firstVisible 2, the offset is 160 and tab 0 lands at -158. Offsets don't add up
    // over passes, because the positions were rebuilt above.
    int offset = items[static_cast<size_t>(firstVisible)].rc.left - start;
    for (Item& it : items) {
      it.rc.left -= offset;
      it.rc.right -= offset;
    }
  } else {
    firstVisible = 0;
  }

  // With no valid selection the last row takes the place beside the pane.
  int selRow = Valid(cur) ? items[static_cast<size_t>(cur)].row : rows - 1;
  for (Item& it : items) {
    int top;
    if (buttons) {
      top = it.row * (itemHeight + kButtonGap);
    } else {
      // d counts rows away from the pane, starting at the selected row and wrapping round. With
      // three rows and row 1 selected, rows 1, 2, 0 get d = 0, 1, 2, so row 0 is outermost. Adding
      // rows before the second % is needed because C++ keeps the sign of a negative remainder.
      // Button rows above stay in their order.
      int d = (style & TCS_MULTILINE) || (style & TCS_VERTICAL) ? ((it.row - selRow) % rows + rows) % rows
                                                               : 0;
      top = kTabTop + (rows - 1 - d) * itemHeight;
    }
    it.rc.top = top;
    it.rc.bottom = top + itemHeight;
  }

  if (needArrows) {
    int aw = 2 * GetSystemMetrics(SM_CXVSCROLL);
    int ah = std::max(4, itemHeight - 2);
    // Sits at the far end of the line, against the pane side. Arrows occur only for a single
    // horizontal line, so ToClient either leaves this rectangle alone or flips it to the bottom.
    RECT f{frame.cx - aw, RowsExtent() - ah - (buttons ? kButtonGap : 2), frame.cx, RowsExtent() - (buttons ? kButtonGap : 2)};
    RECT c = ToClient(style, client, f);
    // Created on first need, hidden when not needed and reused later. It starts without
    // WS_VISIBLE; the SetWindowPos below places and shows it in one step.
    if (!arrows) {
      RegisterUpDownClass();
      arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | UDS_HORZ, c.left, c.top, c.right - c.left,
                               c.bottom - c.top, hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    }
    if (arrows) {
      SetWindowPos(arrows, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      // The range goes first, because an up-down limits a new position to its current range. Its
      // position is the index of the first visible tab.
      SendMessageW(arrows, UDM_SETRANGE32, 0, Count() - 1);
      SendMessageW(arrows, UDM_SETPOS32, 0, firstVisible);
    }
  } else if (arrows && IsWindowVisible(arrows)) {
    ShowWindow(arrows, SW_HIDE);
  }
  laying = false;
}

bool Tab::ItemRect(int i, RECT* rc) const {
  if (!Valid(i)) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  *rc = ToClient(Style(), client, items[static_cast<size_t>(i)].rc);
  return true;
}

int Tab::HitTest(POINT pt, UINT* flags) const {
  if (flags) *flags = TCHT_NOWHERE;
  RECT client;
  GetClientRect(hwnd, &client);
  // Tabs run on beneath the arrows, so the arrows are tested first and win. A hidden pair still
  // has its old rectangle, hence the visibility check.
  if (arrows && IsWindowVisible(arrows)) {
    RECT ar;
    GetWindowRect(arrows, &ar);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&ar), 2);
    if (PtInRect(&ar, pt)) return -1;
  }
  for (int i = 0; i < Count(); ++i) {
    RECT r;
    ItemRect(i, &r);
    if (!PtInRect(&r, pt)) continue;
    if (flags) {
      *flags = TCHT_ONITEMLABEL;
      int cx = 0, cy = 0;
      if (images && items[static_cast<size_t>(i)].image >= 0 && ImageList_GetIconSize(images, &cx, &cy)) {
        int along = Vertical() ? pt.y - r.top : pt.x - r.left;
        if (along >= padding.cx && along < padding.cx + cx) *flags = TCHT_ONITEMICON;
      }
    }
    return i;
  }
  return -1;
}

RECT Tab::PaneRect() const {
  RECT client;
  GetClientRect(hwnd, &client);
  SIZE frame = FrameSize(Style(), client);
  return ToClient(Style(), client, RECT{0, RowsExtent(), frame.cx, frame.cy});
}

// Shrinks a window rectangle to the display area, or with larger set does the exact reverse. For
// one row of top tabs 20 high, RowsExtent is 22, so lead is 26 and the other sides 4: {0, 0, 200,
// 150} becomes {4, 26, 196, 146}. The row count is the one from the last Layout, whatever the
// width of rc.
void Tab::AdjustRect(bool larger, RECT* rc) const {
  int lead = RowsExtent() + (Buttons() ? 0 : kPaneInset);
  int other = Buttons() ? 0 : kPaneInset;
  int s = larger ? -1 : 1;
  int l = other, t = other, r = other, b = other;
  switch (SideOf(Style())) {
    case Side::Top: t = lead; break;
    case Side::Bottom: b = lead; break;
    case Side::Left: l = lead; break;
    case Side::Right: r = lead; break;
  }
  rc->left += s * l;
  rc->top += s * t;
  rc->right -= s * r;
  rc->bottom -= s * b;
}

}  // namespace platform::tab
