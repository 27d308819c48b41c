// The tree view's rows and scroll bars, its geometry and hit tests, and its
// classic drawing: dotted lines, plus/minus buttons, state images, images
// and labels, with custom draw at every item.
#include <algorithm>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/treeview_internal.h"
#include "platform/user/scroll.h"

namespace platform::tree {

namespace {

// Walks depth first, so an item's row number is the size of the list just before it is added, and
// its expanded children follow directly after it.
void AddRows(Node* parent, std::vector<Node*>* out) {
  for (Node* c = parent->first; c; c = c->next) {
    c->row = static_cast<int>(out->size());
    out->push_back(c);
    if (c->state & TVIS_EXPANDED) AddRows(c, out);
  }
}

// Resets items under collapsed parents too. AddRows does not reach those, and without this they
// would keep the row number from when they were last shown.
void ClearRows(Node* parent) {
  for (Node* c = parent->first; c; c = c->next) {
    c->row = -1;
    ClearRows(c);
  }
}

bool RootLines(DWORD style) {
  return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

// Tells whether there is an indent column to the left of the item for its lines and button.
// Top-level items have one just when RootLines holds, which is also when ItemLeft shifts
// everything by one indent.
bool HasColumn(DWORD style, const Node* n) { return n->level > 0 || RootLines(style); }

// The index sits in bits 12 to 15 of the state, so 0x2000 gives 2. Zero means the item has no
// state image and takes up no room for one.
int StateIndex(const Node* n) { return static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12); }

COLORREF Resolve(COLORREF c, int sys) { return (c == CLR_NONE || c == CLR_DEFAULT) ? GetSysColor(sys) : c; }

// Draws just the points where x + y is even, both ends included. Tying the pattern to the
// coordinates rather than to the start of the line makes pieces drawn row by row join without a
// break in the dots.
void DotLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF c) {
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      if (((x1 + y) & 1) == 0) SetPixelV(dc, x1, y, c);
  } else {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
      if (((x + y1) & 1) == 0) SetPixelV(dc, x, y1, c);
  }
}

}  // namespace

// Rebuilds on demand: code that changes the items or their expansion sets rowsDirty, and the
// readers of `rows` or Node::row call this first. Clearing has to come before numbering.
void Tree::BuildRows() {
  if (!rowsDirty) return;
  ClearRows(&root);
  rows.clear();
  AddRows(&root, &rows);
  rowsDirty = false;
}

// The bold font is made from the base font at first use and kept in boldFont. If it cannot be
// created, bold items are drawn in the base font.
HFONT Tree::FontFor(const Node* n) {
  HFONT base = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!(n->state & TVIS_BOLD)) return base;
  if (!boldFont) {
    LOGFONTW lf{};
    GetObjectW(base, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectW(&lf);
  }
  return boldFont ? boldFont : base;
}

// Can send a notification to the parent, because Query asks for callback texts.
int Tree::TextWidth(Node* n) {
  Shown s = Query(n, TVIF_TEXT);
  if (s.text.empty()) return 0;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(n));
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.text.c_str(), static_cast<int>(s.text.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return sz.cx;
}

// With lines at the root, an indent of 19 and scrollX of 10, an item at level 2 starts at (2 + 1)
// * 19 - 10 = 47. The result is negative when the item is scrolled out to the left.
int Tree::ItemLeft(const Node* n) const {
  return (n->level + (RootLines(Style()) ? 1 : 0)) * indent - scrollX;
}

void Tree::UpdateScroll() {
  BuildRows();
  if (updatingScroll || (Style() & TVS_NOSCROLL)) return;
  // Setting a scroll bar can show or hide it and so resize the client area during the call. The
  // flag makes a nested call return early instead of recursing.
  updatingScroll = true;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = ItemHeight();
  int n = static_cast<int>(rows.size());
  int visible = std::max(1, static_cast<int>(rc.bottom / h));
  // With 30 rows of which 10 fit, the top row is held to 0..20. The range 0..29 with a page of 10
  // set below gives the scroll bar the same last position, 29 - 10 + 1 = 20.
  scrollTop = std::clamp(scrollTop, 0, std::max(0, n - visible));
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, n - 1), static_cast<UINT>(visible), scrollTop, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  if (!(Style() & TVS_NOHSCROLL)) {
    int widest = 0;
    for (Node* r : rows) {
      int stateW = 0, imgW = 0, cx = 0, cy = 0;
      if (stateImages && StateIndex(r) > 0 && ImageList_GetIconSize(stateImages, &cx, &cy)) stateW = cx;
      if (images && ImageList_GetIconSize(images, &cx, &cy)) imgW = cx + 1;
      // Adding scrollX undoes the shift inside ItemLeft, so the width does not depend on the
      // current scroll position. The 4 is the label's padding, as in ItemRect, HitTest and Paint.
      widest = std::max(widest, ItemLeft(r) + scrollX + stateW + imgW + TextWidth(r) + 4);
    }
    // Read again because the vertical bar may just have appeared or vanished, which changes the
    // width.
    GetClientRect(hwnd, &rc);
    int page = std::max(1, static_cast<int>(rc.right));
    scrollX = std::clamp(scrollX, 0, std::max(0, widest - page));
    SCROLLINFO hs{sizeof(hs), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, widest - 1), static_cast<UINT>(page), scrollX, 0};
    SetScrollInfo(hwnd, SB_HORZ, &hs, TRUE);
  }
  updatingScroll = false;
}

// Holds `top` to the valid range but x just to zero or more; the upper limit for x is applied by
// UpdateScroll, which knows the widest row.
void Tree::ScrollTo(int top, int x) {
  BuildRows();
  RECT rc;
  GetClientRect(hwnd, &rc);
  int visible = std::max(1, static_cast<int>(rc.bottom / ItemHeight()));
  top = std::clamp(top, 0, std::max(0, static_cast<int>(rows.size()) - visible));
  x = std::max(0, x);
  if (top == scrollTop && x == scrollX) return;
  scrollTop = top;
  scrollX = x;
  if (edit) EndEdit(false);
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Fails for null and for items under a collapsed parent. An item scrolled out of the window still
// succeeds, with a rectangle above or below the client area: row 8 with scrollTop 10 and height 18
// gives y = -36.
bool Tree::ItemRect(Node* n, bool textOnly, RECT* rc) {
  BuildRows();
  if (!n || n->row < 0) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  int h = ItemHeight();
  int y = (n->row - scrollTop) * h;
  if (!textOnly) {
    *rc = RECT{0, y, client.right, y + h};
    return true;
  }
  int left = ItemLeft(n);
  int cx = 0, cy = 0;
  if (stateImages && StateIndex(n) > 0 && ImageList_GetIconSize(stateImages, &cx, &cy)) left += cx;
  if (images && ImageList_GetIconSize(images, &cx, &cy)) left += cx + 1;
  *rc = RECT{left, y, left + TextWidth(n) + 4, y + h};
  return true;
}

// Takes the parts of a row from left to right, moving x past the state image and the image by the
// same widths that ItemRect and Paint use. These three must be changed together, or clicks will
// miss what is drawn.
Node* Tree::HitTest(POINT pt, UINT* flags) {
  BuildRows();
  RECT client;
  GetClientRect(hwnd, &client);
  UINT out = 0;
  // The flags combine, so a point beyond a corner reports two sides.
  if (pt.x < client.left) out |= TVHT_TOLEFT;
  if (pt.x >= client.right) out |= TVHT_TORIGHT;
  if (pt.y < client.top) out |= TVHT_ABOVE;
  if (pt.y >= client.bottom) out |= TVHT_BELOW;
  if (out) {
    *flags = out;
    return nullptr;
  }
  int h = ItemHeight();
  int row = scrollTop + pt.y / h;
  if (row >= static_cast<int>(rows.size())) {
    *flags = TVHT_NOWHERE;
    return nullptr;
  }
  Node* n = rows[static_cast<size_t>(row)];
  int x = ItemLeft(n);
  DWORD style = Style();
  if (pt.x < x) {
    // The button's zone is the whole indent column next to the item: with x at 38 and an indent of
    // 19 it covers 19 to 37. HasChildren comes last because it may have to ask the parent.
    bool onButton = (style & TVS_HASBUTTONS) && HasColumn(style, n) && pt.x >= x - indent && HasChildren(n);
    *flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    return n;
  }
  int cx = 0, cy = 0;
  if (stateImages && StateIndex(n) > 0 && ImageList_GetIconSize(stateImages, &cx, &cy)) {
    if (pt.x < x + cx) {
      *flags = TVHT_ONITEMSTATEICON;
      return n;
    }
    x += cx;
  }
  if (images && ImageList_GetIconSize(images, &cx, &cy)) {
    if (pt.x < x + cx + 1) {
      *flags = TVHT_ONITEMICON;
      return n;
    }
    x += cx + 1;
  }
  *flags = pt.x < x + TextWidth(n) + 4 ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
  return n;
}

void Tree::InvalidateItem(Node* n) {
  RECT rc;
  if (n && ItemRect(n, false, &rc)) InvalidateRect(hwnd, &rc, TRUE);
}

// Draws from scrollTop down to the last row that is at least partly inside the client area. The
// parent can take over the whole control or single items through what it returns from the custom
// draw notifications.
void Tree::Paint(HDC dc) {
  BuildRows();
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD style = Style();
  COLORREF bk = Resolve(bkColor, COLOR_WINDOW);
  COLORREF fg = Resolve(textColor, COLOR_WINDOWTEXT);
  COLORREF lines = Resolve(lineColor, COLOR_GRAYTEXT);
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  LRESULT want = cc::SendNotify(hwnd, notify, NM_CUSTOMDRAW, &cd.nmcd.hdr);
  if (want & CDRF_SKIPDEFAULT) return;
  HBRUSH bkBrush = CreateSolidBrush(bk);
  FillRect(dc, &client, bkBrush);
  DeleteObject(bkBrush);

  int h = ItemHeight();
  int imgCx = 0, imgCy = 0, stCx = 0, stCy = 0;
  if (images) ImageList_GetIconSize(images, &imgCx, &imgCy);
  if (stateImages) ImageList_GetIconSize(stateImages, &stCx, &stCy);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  for (int r = scrollTop; r < static_cast<int>(rows.size()); ++r) {
    int y = (r - scrollTop) * h;
    if (y >= client.bottom) break;
    Node* n = rows[static_cast<size_t>(r)];
    int mid = y + h / 2;
    int base = ItemLeft(n);
    bool selected = (n->state & TVIS_SELECTED) != 0;
    // While there is a drop highlight, the selected item loses its own, so that just the drop
    // target stands out.
    bool hilite = (n->state & TVIS_DROPHILITED) || (selected && hasFocus && !dropHilite);
    bool dim = selected && !hilite && (style & TVS_SHOWSELALWAYS) && !dropHilite;

    NMTVCUSTOMDRAW icd{};
    icd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    icd.nmcd.hdc = dc;
    icd.nmcd.rc = RECT{0, y, client.right, y + h};
    icd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(n);
    icd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (n == caret && hasFocus ? CDIS_FOCUS : 0) |
                          (n == hot ? CDIS_HOT : 0) | (enabled ? 0 : CDIS_DISABLED);
    icd.nmcd.lItemlParam = n->lParam;
    // Colours are filled in before the notification and read back from icd afterwards, so the
    // parent can change them by writing to the structure.
    icd.clrText = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                  : hilite  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                  : (n == hot && (style & TVS_TRACKSELECT)) ? GetSysColor(COLOR_HOTLIGHT)
                            : fg;
    icd.clrTextBk = hilite ? GetSysColor(COLOR_HIGHLIGHT) : dim ? GetSysColor(COLOR_BTNFACE) : bk;
    icd.iLevel = n->level;
    // Selected before the notification, so a font the parent puts into the DC in its handler stays
    // in force for measuring and drawing the label.
    HGDIOBJ oldFont = SelectObject(dc, FontFor(n));
    LRESULT item = CDRF_DODEFAULT;
    if (want & CDRF_NOTIFYITEMDRAW) {
      item = cc::SendNotify(hwnd, notify, NM_CUSTOMDRAW, &icd.nmcd.hdr);
      // The parent can destroy the window or delete this item in its handler, so both are checked
      // before n is used again.
      if (!IsWindow(hwnd) || !live.count(n)) return;
    }
    if (!(item & CDRF_SKIPDEFAULT)) {
      // Lines: through the columns of ancestors that have later siblings,
      // then this item's own branch.
      if ((style & TVS_HASLINES) && HasColumn(style, n)) {
        // The middle of the item's column: with base 38 and indent 19 it is 29, and the branch
        // runs from there to 37.
        int cx = base - indent / 2;
        DotLine(dc, cx, mid, base - 1, mid, lines);
        bool firstRoot = n->parent == &root && !n->prev;
        // The vertical line starts at the middle for the very first item, which has nothing above
        // it, and ends at the middle for a last sibling, which has nothing below it.
        DotLine(dc, cx, firstRoot ? mid : y, cx, n->next ? y + h - 1 : mid, lines);
        // Steps one column left for each ancestor. A line passes through this row where that
        // ancestor has a later sibling still to be reached further down.
        int ax = cx - indent;
        for (Node* a = n->parent; a && a != &root && HasColumn(style, a); a = a->parent, ax -= indent)
          if (a->next) DotLine(dc, ax, y, ax, y + h - 1, lines);
      }
      if ((style & TVS_HASBUTTONS) && HasColumn(style, n) && HasChildren(n)) {
        int cx = base - indent / 2;
        // FillRect and FrameRect leave out the right and bottom edges, so this is a 9 by 9 box
        // centred on (cx, mid).
        RECT box{cx - 4, mid - 4, cx + 5, mid + 5};
        HBRUSH white = CreateSolidBrush(bk);
        FillRect(dc, &box, white);
        DeleteObject(white);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        FrameRect(dc, &box, frame);
        DeleteObject(frame);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ op = SelectObject(dc, pen);
        MoveToEx(dc, cx - 2, mid, nullptr);
        // LineTo does not draw its end point, so the stroke covers the five pixels from cx - 2 to
        // cx + 2. The upright stroke below turns the minus into a plus for a collapsed item.
        LineTo(dc, cx + 3, mid);
        if (!(n->state & TVIS_EXPANDED)) {
          MoveToEx(dc, cx, mid - 2, nullptr);
          LineTo(dc, cx, mid + 3);
        }
        SelectObject(dc, op);
        DeleteObject(pen);
      }
      int x = base;
      if (stateImages && StateIndex(n) > 0) {
        ImageList_Draw(stateImages, StateIndex(n), dc, x, y + (h - stCy) / 2, ILD_TRANSPARENT);
        x += stCx;
      }
      Shown s = Query(n, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE);
      if (!live.count(n)) return;
      if (images) {
        if (!(item & TVCDRF_NOIMAGES)) {
          int idx = selected ? s.selImage : s.image;
          // The overlay index has the same bit position in the item state as in the draw flags, so
          // it is passed on without shifting.
          UINT flags = ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK);
          if (n->state & TVIS_CUT) flags |= ILD_BLEND50;
          if (idx >= 0) ImageList_Draw(images, idx, dc, x, y + (h - imgCy) / 2, flags);
        }
        // The room is kept even when no image is drawn, so labels stay lined up with HitTest and
        // ItemRect.
        x += imgCx + 1;
      }
      SIZE sz{};
      GetTextExtentPoint32W(dc, s.text.c_str(), static_cast<int>(s.text.size()), &sz);
      RECT label{x, y, x + sz.cx + 4, y + h};
      // Full-row selection is ignored when the tree has lines.
      if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES)) label.right = client.right;
      // The background is already painted, so the label is filled just when its colour differs or
      // the item is highlighted.
      if (icd.clrTextBk != bk || hilite || dim) {
        HBRUSH b = CreateSolidBrush(icd.clrTextBk);
        FillRect(dc, &label, b);
        DeleteObject(b);
      }
      COLORREF oldText = SetTextColor(dc, icd.clrText);
      TextOutW(dc, x + 2, y + (h - sz.cy) / 2, s.text.c_str(), static_cast<int>(s.text.size()));
      SetTextColor(dc, oldText);
      if (n == caret && hasFocus) {
        RECT f = label;
        DrawFocusRect(dc, &f);
      }
    }
    if (item & CDRF_NOTIFYPOSTPAINT) {
      icd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      cc::SendNotify(hwnd, notify, NM_CUSTOMDRAW, &icd.nmcd.hdr);
    }
    SelectObject(dc, oldFont);
  }
  SetBkMode(dc, oldMode);
  if (want & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    cc::SendNotify(hwnd, notify, NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }
}

}  // namespace platform::tree
