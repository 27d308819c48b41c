// Classic menu layout and painting. Popup items stack in columns (a break
// item starts a new one); each row has a check-mark column, the text, the
// accelerator text after a tab aligned across the column, and the submenu
// arrow. Menu-bar items flow left to right and wrap to further rows; a
// right-justified item and those after it move to the row's right end.
#include <algorithm>

#include "platform/user/core.h"
#include "platform/user/menu_draw.h"

namespace platform::user::menu {
namespace {

// Works in two passes that meet in the item rectangles stored for the menu. LayoutPopup and
// LayoutBar take a local snapshot, measure each item by its kind (text, bitmap, separator or
// owner-drawn) and hand rectangles and total size to StoreLayout. PaintPopup and PaintBar take a
// fresh snapshot and draw into those rectangles, so layout must run before painting. The positions
// inside a popup row are not stored; the painter derives them again with the same arithmetic. Both
// passes cut the text at its tab with one helper, which keeps the measured and drawn strings
// equal.
struct Part {
  std::u16string left, right;  // before and after the tab
};

// Only the first tab cuts: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and a later tab stays in the
// right part. Text ending in a tab and text without one both leave right empty, so neither
// reserves accelerator width.
Part Split(const Item& it) {
  Part p;
  if (!it.hasText) return p;
  size_t tab = it.text.find(u'\t');
  if (tab == std::u16string::npos) {
    p.left = it.text;
  } else {
    p.left = it.text.substr(0, tab);
    p.right = it.text.substr(tab + 1);
  }
  return p;
}

// DT_CALCRECT makes DrawTextW grow the rectangle instead of drawing. Prefix handling stays on, as
// in painting, so the & of a mnemonic adds no width. The result depends on the font selected in
// dc, which the caller must choose first.
SIZE TextSize(HDC dc, const std::u16string& s) {
  if (s.empty()) return SIZE{0, 0};
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(s.c_str()), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The HBMMENU_ constants are small integers cast to bitmap handles, not GDI objects, so they must
// be told apart before a handle reaches GetObjectW or SelectObject.
bool IsSystemBitmap(HBITMAP b) {
  auto v = reinterpret_cast<LONG_PTR>(b);
  return v == -1 || (v >= 1 && v <= 11);
}

SIZE BitmapSize(HBITMAP b) {
  if (!b) return SIZE{0, 0};
  if (IsSystemBitmap(b)) return SIZE{GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
  BITMAP bm{};
  if (!GetObjectW(b, sizeof(bm), &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Asks the owner for an owner-drawn item's size.
SIZE Measure(HWND owner, const Item& it) {
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
  // Both size fields start at 0, so without an owner or an answer the result is 0 by 0, and
  // LayoutPopup then uses the normal row height.
  if (owner) SendW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  return SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
}

int ItemHeight(HDC dc) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The larger value wins: a 13-pixel font gives 18, and SM_CYMENU at 19 gives 17, so rows become
  // 18 high.
  return std::max<int>(tm.tmHeight + 5, GetSystemMetrics(SM_CYMENU) - 2);
}

// Draws a black-on-white glyph mask in `color`.
void Glyph(HDC dc, const RECT& r, UINT type, UINT state, COLORREF color) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  // Made to match dc, not mem: a fresh memory DC holds a monochrome bitmap, and a monochrome mask
  // would take its colours from dc's text and background colours during the blit.
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT g{0, 0, w, h};
  DrawFrameControl(mem, &g, type, state);
  HBRUSH br = CreateSolidBrush(color);
  HGDIOBJ oldBr = SelectObject(dc, br);
  // Pattern where the mask is black, the destination where it is white.
  BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, 0x00B8074A);
  // GDI objects must be deselected before they are deleted, so the old brush and bitmap go back
  // first.
  SelectObject(dc, oldBr);
  DeleteObject(br);
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// The small pictures of the system menu's items.
void SystemPicture(HDC dc, HBITMAP which, const RECT& r, COLORREF color) {
  auto v = reinterpret_cast<LONG_PTR>(which);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  auto line = [&](int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  };
  // LineTo leaves out its end point, so each side starts at the corner the side before it left
  // open. The top line is doubled to look like a small window's caption.
  auto box = [&](int l, int t, int rr, int b) {
    line(l, t, rr, t);
    line(l, t + 1, rr, t + 1);
    line(rr, t, rr, b);
    line(rr, b, l, b);
    line(l, b, l, t);
  };
  switch (v) {
    case 8:  // close
    case 5:
      // Two crossing diagonals of seven steps, each two pixels wide.
      for (int i = -3; i <= 3; ++i) {
        SetPixel(dc, cx + i, cy + i, color);
        SetPixel(dc, cx + i + 1, cy + i, color);
        SetPixel(dc, cx + i, cy - i, color);
        SetPixel(dc, cx + i + 1, cy - i, color);
      }
      break;
    case 9:  // restore
    case 2:
      box(cx - 2, cy - 4, cx + 4, cy + 1);
      box(cx - 4, cy - 1, cx + 2, cy + 4);
      break;
    case 10:  // maximize
      box(cx - 4, cy - 4, cx + 4, cy + 3);
      break;
    case 11:  // minimize
    case 3:
      line(cx - 3, cy + 3, cx + 3, cy + 3);
      line(cx - 3, cy + 2, cx + 3, cy + 2);
      break;
    default:
      break;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawBitmapAt(HDC dc, HBITMAP b, const RECT& r, COLORREF color) {
  if (!b) return;
  if (IsSystemBitmap(b)) {
    SystemPicture(dc, b, r, color);
    return;
  }
  SIZE s = BitmapSize(b);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b);
  // Centres the bitmap: one 16 wide in a 22-wide rectangle starts 3 pixels in. A bitmap larger
  // than the rectangle gets a negative offset and spreads past both sides.
  int x = r.left + (r.right - r.left - s.cx) / 2, y = r.top + (r.bottom - r.top - s.cy) / 2;
  BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it is released here for later use. It
  // is not deleted, since the menu item still refers to it.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Text(HDC dc, const std::u16string& s, RECT r, UINT fmt) {
  if (s.empty()) return;
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(s.c_str()), static_cast<int>(s.size()), &r, fmt);
}

// Text in the classic disabled look: a highlight copy below and right, then shadow.
void TextState(HDC dc, const std::u16string& s, RECT r, UINT fmt, bool grayed, bool selected, COLORREF normal) {
  if (grayed && !selected) {
    // The highlight copy has to come first, so that the shadow copy drawn at the end covers it
    // where the two overlap.
    RECT e = r;
    OffsetRect(&e, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    Text(dc, s, e, fmt);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else if (grayed) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(dc, normal);
  }
  Text(dc, s, r, fmt);
}

// MFS_GRAYED holds both the MF_GRAYED and the MF_DISABLED bit, so a state of 3 reports ODS_GRAYED
// and ODS_DISABLED together, while MF_DISABLED alone reports no graying.
UINT OwnerState(const Item& it, bool showAccel) {
  UINT s = 0;
  if (it.state & MFS_HILITE) s |= ODS_SELECTED;
  if (it.state & MF_GRAYED) s |= ODS_GRAYED;
  if (it.state & MF_DISABLED) s |= ODS_DISABLED;
  if (it.state & MFS_CHECKED) s |= ODS_CHECKED;
  if (it.state & MFS_DEFAULT) s |= ODS_DEFAULT;
  if (!showAccel) s |= ODS_NOACCEL;
  return s;
}

void OwnerDraw(HWND owner, HMENU h, HDC dc, const Item& it, bool showAccel) {
  if (!owner) return;
  // For a menu, hwndItem carries the menu handle in place of a window, hence the cast.
  DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, OwnerState(it, showAccel),
                     reinterpret_cast<HWND>(h), dc, it.rect, it.data};
  // The owner may select its own font, colours or clipping; restoring the DC keeps them away from
  // the items painted next.
  int saved = SaveDC(dc);
  SendW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

// A memory DC with the menu font selected, for measuring text without a window. Members are
// initialised in declaration order, so dc must stay declared before old, whose initialiser selects
// into it. The destructor puts the old font back because the menu font is shared and outlives the
// DC.
struct ScratchDc {
  HDC dc;
  HGDIOBJ old;
  ScratchDc() : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, MenuFont(false))) {}
  ~ScratchDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

}  // namespace

HFONT MenuFont(bool bold) {
  // The function-local static creates both fonts on the first call, and C++ guards that against
  // concurrent callers. The handles are shared, so no caller may delete them.
  static HFONT fonts[2] = {[] {
                             NONCLIENTMETRICSW m{};
                             m.cbSize = 500;
                             SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0);
                             return CreateFontIndirectW(&m.lfMenuFont);
                           }(),
                           [] {
                             NONCLIENTMETRICSW m{};
                             m.cbSize = 500;
                             SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0);
                             m.lfMenuFont.lfWeight = FW_BOLD;
                             return CreateFontIndirectW(&m.lfMenuFont);
                           }()};
  return fonts[bold ? 1 : 0];
}

// Finds the check-mark width common to the whole menu, splits the items into columns, then
// measures each column and places it to the right of the one before. rects keeps the order of the
// items, because StoreLayout receives no other link between them.
SIZE LayoutPopup(HMENU h, HWND owner) {
  Menu m;
  if (!Snapshot(h, &m)) return SIZE{0, 0};
  ScratchDc s;
  int itemH = ItemHeight(s.dc);
  int sepH = GetSystemMetrics(SM_CYMENU) / 2;
  int check = GetSystemMetrics(SM_CXMENUCHECK);
  int arrowCol = check + 4;
  // The check column widens for larger item bitmaps.
  int checkCol = check;
  for (const Item& it : m.items)
    if (!(it.type & MFT_BITMAP) && it.bitmap) checkCol = std::max<int>(checkCol, BitmapSize(it.bitmap).cx);
  // Without MNS_CHECKORBMP an ordinary item bitmap gets its own place beside the check mark.
  // PaintPopup repeats this test and the sums around it; if the two differed, text would no longer
  // fit the measured width.
  if ((m.style & MNS_CHECKORBMP) == 0 && std::any_of(m.items.begin(), m.items.end(), [](const Item& it) {
        return !(it.type & MFT_BITMAP) && it.bitmap && !IsSystemBitmap(it.bitmap);
      }))
    checkCol += check;
  checkCol += 6;
  if (m.style & MNS_NOCHECK) checkCol = 6;

  std::vector<RECT> rects(m.items.size());
  // Columns: [first, last) ranges.
  std::vector<std::pair<size_t, size_t>> cols;
  size_t start = 0;
  // A break flag on the first item has no effect, since i > start fails there; otherwise an empty
  // column would lead. Five items with a break at index 3 give [0, 3) and [3, 5).
  for (size_t i = 0; i < m.items.size(); ++i)
    if (i > start && (m.items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
      cols.emplace_back(start, i);
      start = i;
    }
  if (!m.items.empty()) cols.emplace_back(start, m.items.size());
  int x = kPopupFrame, height = 0;
  for (auto [a, b] : cols) {
    int leftW = 0, rightW = 0, y = kPopupFrame, ownerW = 0;
    std::vector<int> heights;
    for (size_t i = a; i < b; ++i) {
      const Item& it = m.items[i];
      int ih = itemH;
      if (it.type & MFT_SEPARATOR) {
        ih = sepH;
      } else if (it.type & MFT_OWNERDRAW) {
        SIZE sz = Measure(owner, it);
        ih = sz.cy ? sz.cy : itemH;
        // The owner's width leaves out the check-mark space, so one check width is added. The sum
        // competes with the full row width below, not with the text width.
        ownerW = std::max<int>(ownerW, sz.cx + check);
      } else if (it.type & MFT_BITMAP) {
        SIZE sz = BitmapSize(it.bitmap);
        ih = std::max<int>(sz.cy, 1);
        leftW = std::max<int>(leftW, sz.cx);
      } else {
        // Default items are painted bold, so they must be measured bold too.
        HGDIOBJ old = SelectObject(s.dc, MenuFont((it.state & MFS_DEFAULT) != 0));
        Part p = Split(it);
        leftW = std::max<int>(leftW, TextSize(s.dc, p.left).cx);
        rightW = std::max<int>(rightW, TextSize(s.dc, p.right).cx);
        SelectObject(s.dc, old);
      }
      // The column's width is unknown until its last item is measured, so right starts equal to
      // left and is set after the loop.
      rects[i] = RECT{x, y, x, y + ih};
      y += ih;
    }
    // With a check width of 13, texts 60 and 40 wide give 19 + 60 + 12 + 40 + 17 = 148. Without
    // accelerators the 12-pixel gap goes too.
    int width = std::max(checkCol + leftW + (rightW ? 12 + rightW : 0) + arrowCol, ownerW);
    for (size_t i = a; i < b; ++i) rects[i].right = x + width;
    x += width;
    if (b < m.items.size() && (m.items[b].type & MFT_MENUBARBREAK)) x += 2;  // room for the dividing line
    height = std::max(height, y);
  }
  // x and height already include the left and top frame, so one more frame is added on each axis:
  // a single column 148 wide gives 3 + 148 + 3 = 154.
  SIZE size{x + kPopupFrame, std::max(height, 2 * kPopupFrame + 2) + kPopupFrame};
  if (m.items.empty()) size = SIZE{2 * kPopupFrame + 20, 2 * kPopupFrame + 2};
  StoreLayout(h, rects, size);
  return size;
}

void PaintPopup(HMENU h, HWND owner, HDC dc, bool showAccel) {
  Menu m;
  if (!Snapshot(h, &m)) return;
  RECT all{0, 0, m.size.cx, m.size.cy};
  FillRect(dc, &all, m.background ? m.background : GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  // Opaque text would fill its background, wiping the selection colour and the highlight copy
  // under disabled text.
  SetBkMode(dc, TRANSPARENT);
  // These widths must follow the same formulas as LayoutPopup, which stores only the rectangles
  // and the window size.
  int check = GetSystemMetrics(SM_CXMENUCHECK);
  int arrowCol = check + 4;
  // The text column follows the widest check-mark column of the menu.
  int checkCol = check;
  for (const Item& it : m.items)
    if (!(it.type & MFT_BITMAP) && it.bitmap) checkCol = std::max<int>(checkCol, BitmapSize(it.bitmap).cx);
  bool separateBitmaps = (m.style & MNS_CHECKORBMP) == 0 && std::any_of(m.items.begin(), m.items.end(), [](const Item& it) {
                           return !(it.type & MFT_BITMAP) && it.bitmap && !IsSystemBitmap(it.bitmap);
                         });
  int textLeft = checkCol + (separateBitmaps ? check : 0) + 6;
  if (m.style & MNS_NOCHECK) textLeft = 6;
  // The accelerator texts line up per column.
  std::vector<int> tabRight(m.items.size());
  for (size_t i = 0; i < m.items.size(); ++i) tabRight[i] = m.items[i].rect.right - arrowCol;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const Item& it = m.items[i];
    RECT r = it.rect;
    if ((it.type & MFT_MENUBARBREAK) && i > 0) {
      // The line lies in the two pixels LayoutPopup left before this column and runs the full
      // inner height, whatever the column's own height.
      RECT line{r.left - 2, kPopupFrame, r.left, m.size.cy - kPopupFrame};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    if (it.type & MFT_SEPARATOR) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (it.type & MFT_OWNERDRAW) {
      OwnerDraw(owner, h, dc, it, showAccel);
      continue;
    }
    bool sel = (it.state & MFS_HILITE) != 0;
    bool grayed = (it.state & MF_GRAYED) != 0;
    COLORREF fg = GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // The selection fill covers the whole row, so it has to precede the mark, text and arrow.
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Check mark or its bitmaps, and the item's own bitmap.
    RECT checkRect{r.left, r.top, r.left + checkCol + 4, r.bottom};
    HBITMAP own = (it.state & MFS_CHECKED) ? it.checked : it.unchecked;
    if (own) {
      DrawBitmapAt(dc, own, checkRect, fg);
    } else if (it.state & MFS_CHECKED) {
      // Centres a square glyph: with check and checkCol at 13 the rectangle is 17 wide, so the
      // mark starts 2 pixels in.
      RECT g{checkRect.left + (checkRect.right - checkRect.left - check) / 2, r.top + (r.bottom - r.top - check) / 2, 0, 0};
      g.right = g.left + check;
      g.bottom = g.top + check;
      UINT glyph = (it.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK;
      if (grayed && !sel) {
        RECT e = g;
        OffsetRect(&e, 1, 1);
        Glyph(dc, e, DFC_MENU, glyph, GetSysColor(COLOR_3DHILIGHT));
        Glyph(dc, g, DFC_MENU, glyph, GetSysColor(COLOR_3DSHADOW));
      } else {
        Glyph(dc, g, DFC_MENU, glyph, grayed ? GetSysColor(COLOR_GRAYTEXT) : fg);
      }
    }
    // When mark and bitmap share one place, a checked item shows its mark instead of the bitmap.
    // With separate places both appear, the bitmap one check width further right.
    if (!(it.type & MFT_BITMAP) && it.bitmap && (!(it.state & MFS_CHECKED) || separateBitmaps)) {
      RECT b = checkRect;
      if (separateBitmaps) OffsetRect(&b, check, 0);
      DrawBitmapAt(dc, it.bitmap, b, grayed ? GetSysColor(COLOR_GRAYTEXT) : fg);
    }
    if (it.type & MFT_BITMAP) {
      RECT b{r.left + textLeft, r.top, r.right - arrowCol, r.bottom};
      DrawBitmapAt(dc, it.bitmap, b, fg);
    } else {
      HGDIOBJ old = SelectObject(dc, MenuFont((it.state & MFS_DEFAULT) != 0));
      Part p = Split(it);
      // DT_HIDEPREFIX hides only the mnemonic underline; the & itself is removed either way, so
      // the width stays as measured.
      UINT fmt = DT_SINGLELINE | DT_VCENTER | (showAccel ? 0 : DT_HIDEPREFIX);
      RECT tr{r.left + textLeft, r.top, r.right - arrowCol, r.bottom};
      TextState(dc, p.left, tr, fmt | DT_LEFT, grayed, sel, fg);
      if (!p.right.empty()) {
        // Right alignment against the edge before the arrow column lines up the accelerators,
        // since rows of one column share their right edge.
        RECT rr{r.left + textLeft, r.top, tabRight[i], r.bottom};
        TextState(dc, p.right, rr, fmt | DT_RIGHT, grayed, sel, fg);
      }
      SelectObject(dc, old);
    }
    if (it.sub) {
      // arrowCol is check + 4, so stopping 4 pixels before the row's end leaves a square exactly
      // check wide.
      RECT a{r.right - arrowCol, r.top + (r.bottom - r.top - check) / 2, r.right - 4, 0};
      a.bottom = a.top + check;
      Glyph(dc, a, DFC_MENU, DFCS_MENUARROW, grayed && !sel ? GetSysColor(COLOR_3DSHADOW) : fg);
    }
  }
}

int BarRowHeight() { return GetSystemMetrics(SM_CYMENU) - 1; }

int LayoutBar(HMENU h, HWND owner, int left, int top, int width) {
  Menu m;
  if (!Snapshot(h, &m)) return 0;
  ScratchDc s;
  int rowH = BarRowHeight();
  int right = left + width;
  std::vector<RECT> rects(m.items.size());
  int x = left, y = top, rows = 1;
  size_t rowStart = 0;
  auto justify = [&](size_t from, size_t to) {
    // Items from the first right-justified one move to the row's end.
    size_t j = from;
    while (j < to && !(m.items[j].type & MFT_RIGHTJUSTIFY)) ++j;
    if (j >= to) return;
    // The last item of the row decides the shift: with the bar ending at 400 and that item at 250,
    // the justified items all move 150, keeping their spacing. A full row does not move.
    int shift = right - rects[to - 1].right;
    if (shift <= 0) return;
    for (size_t k = j; k < to; ++k) OffsetRect(&rects[k], shift, 0);
  };
  for (size_t i = 0; i < m.items.size(); ++i) {
    const Item& it = m.items[i];
    int w;
    if (it.type & MFT_OWNERDRAW) {
      w = Measure(owner, it).cx;
    } else if (it.type & MFT_BITMAP) {
      SIZE sz = IsSystemBitmap(it.bitmap) ? SIZE{GetSystemMetrics(SM_CXMENUSIZE), rowH} : BitmapSize(it.bitmap);
      w = sz.cx + 2;
    } else if (it.type & MFT_SEPARATOR) {
      w = 6;
    } else {
      // The bar neither measures nor draws text after a tab. The 12 extra pixels become 6 on each
      // side, because PaintBar centres the text.
      w = TextSize(s.dc, Split(it).left).cx + 12;
    }
    // The first item of a row never wraps, even when wider than the bar; otherwise it would leave
    // an empty row behind.
    bool breakHere = i > rowStart && ((it.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) || x + w > right);
    if (breakHere) {
      justify(rowStart, i);
      rowStart = i;
      x = left;
      y += rowH;
      ++rows;
    }
    // An item too wide for the bar is cut at its right edge: 150 pixels from 0 in a bar of 100
    // ends at 100. The x + 1 keeps a pixel when the bar has no room at all.
    rects[i] = RECT{x, y, std::min(x + w, std::max(right, x + 1)), y + rowH};
    x += w;
  }
  // The loop justifies a row only when the next one begins, so the last row is handled here.
  if (!m.items.empty()) justify(rowStart, m.items.size());
  StoreLayout(h, rects, SIZE{width, rows * rowH});
  return rows;
}

namespace {

bool IsBarButton(HBITMAP b) {
  auto v = reinterpret_cast<LONG_PTR>(b);
  return v == 2 || v == 3 || v == 5 || v == 6 || v == 7;  // HBMMENU_MBAR_*
}

// The bar's pictures of a maximised MDI document: its icon (the window is
// the item's data) and its caption buttons.
bool PaintBarPicture(HDC dc, const Item& it, const RECT& r, bool pushed) {
  if (it.bitmap == HBMMENU_SYSTEM) {
    HWND win = reinterpret_cast<HWND>(it.data);
    HICON icon = nullptr;
    // The item data is only a number until checked, so the window must still exist before it is
    // asked for an icon. The small icons are tried before the class's large one, and the system's
    // application icon comes last.
    if (win && IsWindow(win)) {
      icon = reinterpret_cast<HICON>(SendMessageW(win, WM_GETICON, ICON_SMALL, 0));
      if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(win, GCLP_HICONSM));
      if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(win, GCLP_HICON));
    }
    if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    DrawIconEx(dc, (r.left + r.right - cx) / 2, (r.top + r.bottom - cy) / 2, icon, cx, cy, 0, nullptr, DI_NORMAL);
    return true;
  }
  if (!IsBarButton(it.bitmap)) return false;
  auto v = reinterpret_cast<LONG_PTR>(it.bitmap);
  UINT kind = v == 2 ? DFCS_CAPTIONRESTORE : (v == 3 || v == 7) ? DFCS_CAPTIONMIN : DFCS_CAPTIONCLOSE;
  // Values 6 and 7 are the disabled close and minimize pictures, drawn inactive whatever the
  // item's state.
  if (v == 6 || v == 7 || (it.state & MF_GRAYED)) kind |= DFCS_INACTIVE;
  if (pushed) kind |= DFCS_PUSHED;
  // A caption button's size, centred in the item.
  int bw = GetSystemMetrics(SM_CXMENUSIZE) - 2, bh = std::min<int>(GetSystemMetrics(SM_CYMENUSIZE) - 4, r.bottom - r.top - 2);
  RECT b{(r.left + r.right - bw) / 2, (r.top + r.bottom - bh) / 2, 0, 0};
  b.right = b.left + bw;
  b.bottom = b.top + bh;
  DrawFrameControl(dc, &b, DFC_CAPTION, kind);
  return true;
}

}  // namespace

void PaintBar(HMENU h, HWND owner, HDC dc, const RECT& area, bool open, bool showAccel) {
  Menu m;
  if (!Snapshot(h, &m)) return;
  RECT fill = area;
  // Rows are SM_CYMENU - 1 high, so the fill reaches one pixel further to cover the line below
  // them.
  fill.bottom += 1;
  FillRect(dc, &fill, m.background ? m.background : GetSysColorBrush(COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  // The font stays selected for the whole loop; OwnerDraw restores the DC, so an owner's font
  // cannot replace it.
  HGDIOBJ old = SelectObject(dc, MenuFont(false));
  for (const Item& it : m.items) {
    RECT r = it.rect;
    // An owner-drawn item measured as 0 wide gets an empty rectangle from LayoutBar and is skipped
    // here, without a message to its owner.
    if (r.right <= r.left) continue;
    if (it.type & MFT_OWNERDRAW) {
      OwnerDraw(owner, h, dc, it, showAccel);
      continue;
    }
    if (it.type & MFT_SEPARATOR) continue;
    bool sel = (it.state & MFS_HILITE) != 0;
    bool grayed = (it.state & MF_GRAYED) != 0;
    if ((it.type & MFT_BITMAP) && IsBarButton(it.bitmap)) {
      PaintBarPicture(dc, it, r, sel);  // pressed, not framed
      continue;
    }
    if (sel) {
      RECT e = r;
      DrawEdge(dc, &e, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    RECT tr = r;
    // Moving the content one pixel down and right goes with the sunken edge and makes the item
    // look pressed.
    if (sel && open) OffsetRect(&tr, 1, 1);
    if (it.type & MFT_BITMAP) {
      if (!PaintBarPicture(dc, it, tr, false)) DrawBitmapAt(dc, it.bitmap, tr, GetSysColor(COLOR_MENUTEXT));
      continue;
    }
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_CENTER | (showAccel ? 0 : DT_HIDEPREFIX);
    // Selection on the bar is an edge, not a filled background, so false is passed and disabled
    // text stays embossed even when selected.
    TextState(dc, Split(it).left, tr, fmt, grayed, false, GetSysColor(COLOR_MENUTEXT));
  }
  SelectObject(dc, old);
}

}  // namespace platform::user::menu
