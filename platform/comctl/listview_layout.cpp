// Where the list view's items are: row and cell rectangles, hit tests, the
// header's place, the scroll bars and scrolling, and what a style change
// does to them.
#include <algorithm>
#include <tuple>

#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/listview_internal.h"
#include "platform/user/scroll.h"

namespace platform::listview {

namespace {

// Division that rounds toward minus infinity, where C++ rounds toward zero. A point 1 pixel before
// the origin of 20-pixel cells gives -1, not 0, so it does not fall into the first cell. b must be
// positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Builds the two check box images in one strip two icons wide: image 0 is the empty box, image 1
// the ticked one. State image numbers count from 1, so state 1 shows the empty box. The caller
// owns the returned list; SetExStyle keeps it in checkImages.
HIMAGELIST MakeCheckImages() {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  HIMAGELIST il = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, cx * 2, cy);
  HGDIOBJ old = SelectObject(mem, bm);
  const COLORREF key = RGB(255, 0, 255);
  HBRUSH keyBrush = CreateSolidBrush(key);
  RECT all{0, 0, cx * 2, cy};
  FillRect(mem, &all, keyBrush);
  DeleteObject(keyBrush);
  for (int k = 0; k < 2; ++k) {
    // The box is a fixed 13 pixels, centred in its half of the strip: with 16-pixel icons the
    // boxes span 1 to 14 and 17 to 30.
    RECT box{k * cx + (cx - 13) / 2, (cy - 13) / 2, k * cx + (cx - 13) / 2 + 13, (cy - 13) / 2 + 13};
    DrawFrameControl(mem, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (k ? DFCS_CHECKED : 0));
  }
  // The bitmap has to leave the DC before it goes into the image list, since a bitmap selected
  // into a DC cannot be used there. The key colour around each box becomes the transparent part.
  SelectObject(mem, old);
  ImageList_AddMasked(il, bm, key);
  DeleteObject(bm);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return il;
}

// Marks the non-client part (the scroll bars) for repainting.
void InvalidateFrame(HWND hwnd) {
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // RedrawWindow takes its region in client coordinates, so the window rectangle is moved there.
  // With the window at x 100 and its client area at x 102, the left edge becomes -2.
  OffsetRect(&wr, -origin.x, -origin.y);
  if (EqualRect(&wr, &cr)) return;
  HRGN frame = CreateRectRgnIndirect(&wr);
  HRGN client = CreateRectRgnIndirect(&cr);
  CombineRgn(frame, frame, client, RGN_DIFF);
  RedrawWindow(hwnd, nullptr, frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  DeleteObject(client);
  DeleteObject(frame);
}

}  // namespace

// Zero in both directions without an image list, so callers can add the size into widths and
// heights without testing for one.
SIZE ListView::SmallIcon() const {
  SIZE s{0, 0};
  if (images[LVSIL_SMALL]) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images[LVSIL_SMALL], &cx, &cy);
    s = SIZE{cx, cy};
  }
  return s;
}

SIZE ListView::StateIcon() const {
  SIZE s{0, 0};
  if (images[LVSIL_STATE]) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images[LVSIL_STATE], &cx, &cy);
    s = SIZE{cx, cy};
  }
  return s;
}

// ownerRowHeight holds the progress of the question: negative is not asked yet, 0 is being asked,
// positive is the answer. While it is 0, RowHeight falls through to its own computed height, so a
// call from inside the owner's handler still gets a usable number.
void ListView::EnsureMeasured() {
  if (!OwnerDraw() || ownerRowHeight >= 0) return;
  ownerRowHeight = 0;  // asked once, even if the owner re-enters
  int natural = std::max<int>(fontHeight + 2, std::max(SmallIcon().cy, StateIcon().cy) + 1);
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_LISTVIEW;
  mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // The natural height goes out as the proposal, so an owner that leaves the field alone gets
  // ordinary rows.
  mis.itemHeight = static_cast<UINT>(natural);
  SendMessageW(notify, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // At least 1, because row heights are divisors in the hit test, paging and painting.
  ownerRowHeight = std::max(1, static_cast<int>(mis.itemHeight));
}

// The tallest of the text with 2 pixels of air and the images with 1. A 13-pixel font with
// 16-pixel icons gives max(15, 17) = 17, or 18 in a report with grid lines, whose extra pixel is
// the one GridLines draws on.
int ListView::RowHeight() {
  if (OwnerDraw()) {
    EnsureMeasured();
    if (ownerRowHeight > 0) return ownerRowHeight;
  }
  int h = std::max<int>(fontHeight + 2, std::max(SmallIcon().cy, StateIcon().cy) + 1);
  if (Report() && (exStyle & LVS_EX_GRIDLINES)) ++h;
  return h;
}

// Width and height fall back to the system spacing separately, so a caller may have set just one
// of them.
SIZE ListView::Spacing() {
  SIZE s = iconSpacing;
  if (s.cx <= 0) s.cx = GetSystemMetrics(SM_CXICONSPACING);
  if (s.cy <= 0) s.cy = GetSystemMetrics(SM_CYICONSPACING);
  return s;
}

// A width that was set wins. Otherwise it is estimated from the images and eight font heights:
// 16-pixel small icons, no state images and a 13-pixel font give 16 + 0 + 104 = 120.
int ListView::ListColumnWidth() {
  if (listColumnWidth > 0) return listColumnWidth;
  return std::max(40, SmallIcon().cx + StateIcon().cx + 8 * fontHeight);
}

RECT ListView::Client() const {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc;
}

// How many items fit whole. A report 300 high with a 20-pixel header and 17-pixel rows holds 280 /
// 17 = 16, and the cut-off seventeenth does not count. It can be 0 when the header fills the
// client area. The icon views answer Count(), which makes the largest top in ScrollTo 0 there.
int ListView::PerPage() {
  RECT rc = Client();
  int rh = RowHeight();
  switch (View()) {
    case LVS_REPORT:
      return std::max(0, (rc.bottom - headerHeight) / rh);
    case LVS_LIST:
      return ItemsPerListColumn() * std::max(1, (rc.right - rc.left) / ListColumnWidth());
    default:
      return Count();
  }
}

// Never below 1, even in a window lower than one row, because ItemRect and the scroll range divide
// by it.
int ListView::ItemsPerListColumn() {
  RECT rc = Client();
  return std::max(1, rc.bottom / RowHeight());
}

// Cells across the client width, at least 1 for the same reason: the item index is split into row
// and column by this number.
int ListView::IconColumns() {
  RECT rc = Client();
  int cell = View() == LVS_ICON ? Spacing().cx : ListColumnWidth();
  return std::max(1, (rc.right - rc.left) / std::max(1, cell));
}

// Column 0 is left to ItemRect, which knows about state images and indent; its bounds are the
// whole row, not the cell. The other columns are plain cells, with room for an image set aside
// only when subitem images are on and a small image list exists. On false, rc is not written.
bool ListView::SubItemRect(int i, int sub, int part, RECT* rc) {
  if (!Valid(i) || !Report()) return false;
  if (sub < 0 || (sub > 0 && sub >= ColumnCount())) return false;
  if (sub == 0 && part == LVIR_BOUNDS) return ItemRect(i, LVIR_BOUNDS, rc);
  if (sub == 0) return ItemRect(i, part == LVIR_ICON ? LVIR_ICON : LVIR_LABEL, rc);
  int rh = RowHeight();
  // Counted from the top row, so a row scrolled off above gets a smaller y than the header's
  // bottom: row 3 with top 5, a 20-pixel header and 17-pixel rows lies at -14. Nothing here checks
  // that the row is in view.
  int y = headerHeight + (i - top) * rh;
  int x = ColumnLeft(sub) - scrollX;
  RECT cell{x, y, x + ColumnWidth(sub), y + rh};
  bool hasImage = (exStyle & LVS_EX_SUBITEMIMAGES) && images[LVSIL_SMALL];
  int iconW = hasImage ? SmallIcon().cx : 0;
  switch (part) {
    case LVIR_ICON:
      *rc = RECT{cell.left, cell.top, std::min(cell.right, cell.left + iconW), cell.bottom};
      return true;
    case LVIR_LABEL:
      *rc = RECT{std::min(cell.right, cell.left + iconW), cell.top, cell.right, cell.bottom};
      return true;
    default:
      *rc = cell;
      return true;
  }
}

// The one source of item geometry for hit tests, painting and invalidation. Rectangles are in
// client coordinates with scrolling already taken off, so they can lie partly or wholly outside
// the window. An invalid index returns false and leaves rc untouched.
bool ListView::ItemRect(int i, int part, RECT* rc) {
  if (!Valid(i)) return false;
  int rh = RowHeight();
  SIZE st = StateIcon(), sm = SmallIcon();
  switch (View()) {
    case LVS_REPORT: {
      int y = headerHeight + (i - top) * rh;
      int x0 = ColumnLeft(0) - scrollX;
      int w0 = ColumnCount() ? ColumnWidth(0) : 0;
      if (part == LVIR_BOUNDS) {
        *rc = RECT{-scrollX, y, -scrollX + TotalWidth(), y + rh};
        return true;
      }
      int x = x0 + st.cx;
      // With LVS_OWNERDATA the rows vector is not consulted, here or in the other places that read
      // a row's fields.
      int indent = (style & LVS_OWNERDATA) ? 0 : rows[static_cast<size_t>(i)].indent;
      // One indent step is a small icon's width, or 16 without images. With 16-pixel state and
      // small images and indent 2, the icon starts at 16 + 32 = 48 and the label at 64.
      x += indent * (sm.cx ? sm.cx : 16);
      RECT icon{x, y, x + sm.cx, y + rh};
      // In a column too narrow for its images the label becomes empty instead of having its right
      // edge left of its left edge.
      RECT label{icon.right, y, std::max<int>(icon.right, x0 + w0), y + rh};
      if (part == LVIR_ICON) {
        *rc = icon;
      } else if (part == LVIR_LABEL) {
        *rc = label;
      } else {  // LVIR_SELECTBOUNDS
        if (exStyle & LVS_EX_FULLROWSELECT)
          *rc = RECT{-scrollX, y, -scrollX + TotalWidth(), y + rh};
        else
          UnionRect(rc, &icon, &label);
      }
      return true;
    }
    case LVS_LIST:
    case LVS_SMALLICON: {
      int colW = ListColumnWidth();
      int x, y;
      if (View() == LVS_LIST) {
        // The list view fills columns downwards: with 10 items to a column, item 25 is in column 2
        // at row 5. It scrolls sideways only.
        int per = ItemsPerListColumn();
        x = (i / per) * colW - scrollX;
        y = (i % per) * rh;
      } else {
        // Small icons fill rows from left to right and scroll vertically, so the quotient is the
        // row and the remainder the column, the other way round from the list view.
        int cols = IconColumns();
        x = (i % cols) * colW;
        y = (i / cols) * rh - scrollY;
      }
      RECT stateRc{x, y, x + st.cx, y + rh};
      RECT icon{stateRc.right, y, stateRc.right + sm.cx, y + rh};
      RECT label{icon.right, y, x + colW, y + rh};
      if (part == LVIR_ICON)
        *rc = icon;
      else if (part == LVIR_LABEL)
        *rc = label;
      else
        *rc = RECT{x, y, x + colW, y + rh};
      return true;
    }
    default: {  // LVS_ICON
      SIZE sp = Spacing();
      int cols = IconColumns();
      int x = (i % cols) * sp.cx, y = (i / cols) * sp.cy - scrollY;
      // The system icon size stands in when there is no normal image list, so labels keep their
      // place below an absent icon.
      int icx = GetSystemMetrics(SM_CXICON), icy = GetSystemMetrics(SM_CYICON);
      if (images[LVSIL_NORMAL]) ImageList_GetIconSize(images[LVSIL_NORMAL], &icx, &icy);
      // Centred in the cell, 2 pixels down: in a 75-pixel cell a 32-pixel icon starts 21 pixels in
      // and ends at y + 34.
      RECT icon{x + (sp.cx - icx) / 2, y + 2, x + (sp.cx - icx) / 2 + icx, y + 2 + icy};
      // The label has room for at least one line, even if a tall icon pushes it below the cell.
      // The bounds follow the label's bottom, so they may be taller or shorter than the spacing.
      RECT label{x + 1, icon.bottom + 2, x + sp.cx - 1, std::max<int>(icon.bottom + 2 + fontHeight + 2, y + sp.cy - 2)};
      if (part == LVIR_ICON)
        *rc = icon;
      else if (part == LVIR_LABEL)
        *rc = label;
      else
        *rc = RECT{x, y, x + sp.cx, label.bottom};
      return true;
    }
  }
}

// First finds the item from the arithmetic of the view, then asks ItemRect which part the point is
// on. Points outside the client area return -1 with direction flags, and a corner sets two of
// them. Whether sub is given changes the answer in a report: without it, cells beyond column 0
// count only with full-row select.
int ListView::HitTest(POINT pt, UINT* flags, int* sub) {
  *flags = 0;
  if (sub) *sub = -1;
  RECT rc = Client();
  if (pt.x < rc.left) *flags |= LVHT_TOLEFT;
  if (pt.x >= rc.right) *flags |= LVHT_TORIGHT;
  if (pt.y < rc.top) *flags |= LVHT_ABOVE;
  if (pt.y >= rc.bottom) *flags |= LVHT_BELOW;
  if (*flags) return -1;
  int rh = RowHeight();
  int i = -1;
  switch (View()) {
    case LVS_REPORT:
      if (pt.y < headerHeight) {
        *flags = LVHT_NOWHERE;
        return -1;
      }
      i = top + FloorDiv(pt.y - headerHeight, rh);
      break;
    case LVS_LIST: {
      int col = FloorDiv(pt.x + scrollX, ListColumnWidth());
      int row = pt.y / rh;
      // The strip below the last whole row belongs to no item. In a client 100 high with 17-pixel
      // rows, y 90 gives row 5 of 5; without the test it would be taken for the first item of the
      // next column.
      if (row < ItemsPerListColumn()) i = col * ItemsPerListColumn() + row;
      break;
    }
    case LVS_SMALLICON: {
      int col = pt.x / ListColumnWidth();
      // Likewise to the right of the last whole column, where the column number would otherwise
      // run on into the next row.
      if (col < IconColumns()) i = FloorDiv(pt.y + scrollY, rh) * IconColumns() + col;
      break;
    }
    default: {
      SIZE sp = Spacing();
      int col = pt.x / sp.cx;
      if (col < IconColumns()) i = FloorDiv(pt.y + scrollY, sp.cy) * IconColumns() + col;
      break;
    }
  }
  // Catches both the -1 left by the cases above and a place past the last item.
  if (!Valid(i)) {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  RECT stateRc, icon, label;
  ItemRect(i, LVIR_ICON, &icon);
  ItemRect(i, LVIR_LABEL, &label);
  // The state image is measured back from the icon, which is also where painting puts it, so in a
  // report the clickable box moves with the indent.
  stateRc = RECT{icon.left - StateIcon().cx, icon.top, icon.left, icon.bottom};
  if (Report()) {
    int col = -1;
    // Columns are tested by their position on screen, as they may be shown in another order than
    // their numbers. One of zero width can never match.
    for (int c = 0; c < ColumnCount(); ++c) {
      int x = ColumnLeft(c) - scrollX;
      if (pt.x >= x && pt.x < x + ColumnWidth(c)) col = c;
    }
    if (sub) *sub = col;
    // Right of the last column a subitem test still learns the row, although the flags say
    // nowhere; a plain hit test gets -1.
    if (col < 0) {
      *flags = LVHT_NOWHERE;
      return sub ? i : -1;
    }
    if (col == 0 || !sub) {
      if (col == 0 && PtInRect(&stateRc, pt) && images[LVSIL_STATE])
        *flags = LVHT_ONITEMSTATEICON;
      else if (col == 0 && PtInRect(&icon, pt))
        *flags = LVHT_ONITEMICON;
      else if (col == 0 || (exStyle & LVS_EX_FULLROWSELECT))
        *flags = LVHT_ONITEMLABEL;
      else
        *flags = LVHT_NOWHERE;
      if (*flags == LVHT_NOWHERE && !sub) return -1;
      return i;
    }
    *flags = LVHT_ONITEMLABEL;
    return i;
  }
  if (PtInRect(&stateRc, pt) && images[LVSIL_STATE]) {
    *flags = LVHT_ONITEMSTATEICON;
  } else if (PtInRect(&icon, pt)) {
    *flags = LVHT_ONITEMICON;
  } else if (PtInRect(&label, pt)) {
    *flags = LVHT_ONITEMLABEL;
  } else {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  if (sub) *sub = 0;
  return i;
}

// Sets headerHeight, which all report geometry starts from, and places the header window. Without
// a visible header the height must go to 0, or rows would start below an empty strip.
void ListView::Layout() {
  if (!header) return;
  bool show = Report() && !(style & LVS_NOCOLUMNHEADER);
  if (!show) {
    if (IsWindowVisible(header)) ShowWindow(header, SW_HIDE);
    headerHeight = 0;
    return;
  }
  RECT rc = Client();
  WINDOWPOS wp{};
  HDLAYOUT hl{&rc, &wp};
  // The header fills wp with the place it wants inside rc, and its height is taken from there.
  SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl));
  headerHeight = wp.cy;
  // The header scrolls by being moved left and made wider by the same amount: at scrollX 50 in a
  // 300-pixel client it runs from -50 for 350 pixels and still ends at 300.
  SetWindowPos(header, nullptr, wp.x - scrollX, wp.y, wp.cx + scrollX, wp.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (wp.cy > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void ListView::UpdateScroll() {
  // While redrawing is off the bars wait: turning it on updates them once.
  if (inScrollUpdate || (style & LVS_NOSCROLL) || !redraw) return;
  // Setting a bar can show or hide it and so resize the client area from inside this call; a
  // nested call returns at once while this is set.
  inScrollUpdate = true;
  // A bar that appears takes room from the other direction and may make the second bar necessary,
  // so the sums are done again with the new client size. Two passes are the limit, which keeps a
  // borderline size from switching bars on and off forever.
  for (int pass = 0; pass < 2; ++pass) {
    RECT before = Client();
    RECT rc = before;
    int width = rc.right - rc.left;
    SCROLLINFO v{sizeof(v), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    SCROLLINFO h{sizeof(h), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    switch (View()) {
      case LVS_REPORT: {
        int per = PerPage();
        // Pulls the position back after rows are removed or the window grows: 100 rows with 16 to
        // a page allow a top of at most 84.
        top = std::max(0, std::min(top, Count() - per));
        v.nMax = Count() > 0 ? Count() - 1 : 0;
        // A page larger than the range is how a bar is hidden. Five rows where 16 fit give a range
        // of 0 to 4 and a page of 6.
        v.nPage = static_cast<UINT>(Count() > per ? per : Count() + 1);
        v.nPos = top;
        int total = TotalWidth();
        scrollX = std::max(0, std::min(scrollX, total - width));
        h.nMax = total > 0 ? total - 1 : 0;
        h.nPage = static_cast<UINT>(total > width ? width : total + 1);
        h.nPos = scrollX;
        break;
      }
      case LVS_LIST: {
        int per = ItemsPerListColumn();
        int colW = ListColumnWidth();
        // Rounded up to whole columns, so 25 items at 10 to a column need 3.
        int total = ((Count() + per - 1) / per) * colW;
        scrollX = std::max(0, std::min(scrollX, total - width));
        h.nMax = total > 0 ? total - 1 : 0;
        h.nPage = static_cast<UINT>(total > width ? width : total + 1);
        h.nPos = scrollX;
        // Range 0 to 0 with a page of 1 keeps the unused vertical bar hidden; the icon views do
        // the same with the horizontal one.
        v.nPage = 1;
        break;
      }
      default: {
        int cols = IconColumns();
        int cellH = View() == LVS_ICON ? Spacing().cy : RowHeight();
        int total = ((Count() + cols - 1) / cols) * cellH;
        int height = rc.bottom - rc.top;
        scrollY = std::max(0, std::min(scrollY, total - height));
        v.nMax = total > 0 ? total - 1 : 0;
        v.nPage = static_cast<UINT>(total > height ? height : total + 1);
        v.nPos = scrollY;
        h.nPage = 1;
        break;
      }
    }
    // The bars are repainted with the next paint, not at once: a fill of
    // thousands of rows changes them thousands of times.
    bool changed = false;
    for (auto [bar, si, last] : {std::tuple{SB_VERT, &v, &lastV}, std::tuple{SB_HORZ, &h, &lastH}}) {
      if (si->nMin == last->nMin && si->nMax == last->nMax && si->nPage == last->nPage && si->nPos == last->nPos) continue;
      *last = *si;
      // FALSE leaves the drawing to InvalidateFrame below.
      SetScrollInfo(hwnd, bar, si, FALSE);
      changed = true;
    }
    if (changed && redraw) InvalidateFrame(hwnd);
    RECT after = Client();
    // Same client size, so the second pass would find the same numbers. Otherwise the header is
    // fitted to the new width first.
    if (EqualRect(&before, &after)) break;
    Layout();
  }
  inScrollUpdate = false;
}

void ListView::ScrollTo(int newTop, int newX, int newY) {
  RECT rc = Client();
  int width = rc.right - rc.left;
  newTop = std::max(0, std::min(newTop, Count() - PerPage()));
  newX = std::max(0, std::min(newX, (Report() ? TotalWidth() : newX) - width));
  if (View() == LVS_LIST) {
    int per = ItemsPerListColumn(), colW = ListColumnWidth();
    int total = ((Count() + per - 1) / per) * colW;
    newX = std::max(0, std::min(newX, total - width));
  }
  newY = std::max(0, newY);
  if (newTop == top && newX == scrollX && newY == scrollY) return;
  // The edit is ended before the rows move away from under it.
  if (edit) EndEdit(this, false);
  // How far what is shown moves.
  int dx = 0, dy = 0;
  switch (View()) {
    case LVS_REPORT:
      // Offsets are old minus new, so content moves against the scroll: going from top 10 to 13
      // with 17-pixel rows gives dy = -51, upwards.
      dx = scrollX - newX;
      dy = (top - newTop) * RowHeight();
      break;
    case LVS_LIST:
      dx = scrollX - newX;
      break;
    default:
      dy = scrollY - newY;
      break;
  }
  // Has to be worked out before scrollX takes the new value.
  bool moveHeader = newX != scrollX && Report();
  top = newTop;
  scrollX = newX;
  scrollY = newY;
  if (moveHeader) Layout();
  UpdateScroll();
  if (redraw) ScrollShown(dx, dy);
}

void ListView::ScrollShown(int dx, int dy) {
  if (!IsWindowVisible(hwnd)) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // The rows move under the header, which stays (a move sideways has
  // moved it already); only what the move uncovers is painted, at once,
  // so that each step shows whole.
  RECT area = Client();
  // The minimum keeps the area from turning upside down when the header is taller than the client.
  if (Report()) area.top = std::min<int>(area.bottom, headerHeight);
  ScrollWindowEx(hwnd, dx, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  UpdateWindow(hwnd);
}

bool ListView::EnsureVisible(int i, bool partialOk) {
  if (!Valid(i)) return false;
  RECT rc = Client();
  switch (View()) {
    case LVS_REPORT: {
      // With a page of 0 the sum below would give i + 1 as the top and push the wanted row out of
      // view.
      int per = std::max(1, PerPage());
      // Moves no further than needed. With top 10 and 16 rows to a page, row 30 gives top 15 and
      // becomes the last whole row. partialOk makes no difference in a report.
      int t = top;
      if (i < t) t = i;
      else if (i >= t + per) t = i - per + 1;
      (void)partialOk;
      ScrollTo(t, scrollX, scrollY);
      return true;
    }
    case LVS_LIST: {
      RECT b;
      ItemRect(i, LVIR_BOUNDS, &b);
      int x = scrollX;
      if (b.left < 0) x += b.left;
      else if (b.right > rc.right && !(partialOk && b.left < rc.right)) x += std::min<int>(b.left, b.right - rc.right);
      ScrollTo(top, x, scrollY);
      return true;
    }
    default: {
      RECT b;
      ItemRect(i, LVIR_BOUNDS, &b);
      int y = scrollY;
      // The bounds already have scrolling taken off, so an overhang is the distance to add: a top
      // of -30 at scrollY 200 gives 170.
      if (b.top < 0) y += b.top;
      else if (b.bottom > rc.bottom && !(partialOk && b.top < rc.bottom)) y += b.bottom - rc.bottom;
      ScrollTo(top, scrollX, y);
      return true;
    }
  }
}

// Saves repeated invalidations during bulk changes by remembering one large rectangle and skipping
// requests inside it that are still waiting to be painted.
void ListView::InvalidateArea(const RECT& rc, bool erase) {
  PendingInvalid& p = pendingInvalid;
  // The remembered rectangle is in client coordinates, so it means other rows once any scroll
  // position has changed.
  const bool sameScroll = p.valid && p.top == top && p.scrollX == scrollX && p.scrollY == scrollY;
  auto holds = [](const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  };
  if (sameScroll && (p.erase || !erase) && holds(p.rc, rc)) {
    // Painted since (the update rectangle no longer holds it): invalidated
    // again below.
    RECT update;
    if (GetUpdateRect(hwnd, &update, FALSE) && holds(update, rc)) return;
  }
  InvalidateRect(hwnd, &rc, erase);
  auto area = [](const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); };
  // At the same scroll position a smaller rectangle does not replace a larger one, which goes on
  // absorbing the requests inside it.
  if (!sameScroll || area(rc) > area(p.rc)) p = PendingInvalid{true, erase, rc, top, scrollX, scrollY};
}

void ListView::InvalidateItem(int i) {
  // A hidden list is drawn whole when it shows.
  if (!redraw || !Valid(i) || !IsWindowVisible(hwnd)) return;
  RECT rc;
  if (!ItemRect(i, LVIR_BOUNDS, &rc)) return;
  RECT client = Client();
  if (Report()) {
    // Widened to the full client width, so the space right of the last column is repainted too.
    rc.left = client.left;
    rc.right = client.right;
  }
  RECT vis;
  if (IntersectRect(&vis, &rc, &client)) InvalidateArea(vis, false);
}

// Repaints row i and everything below it. A row above top is clamped to the header's bottom, and
// one below the client area needs nothing. Outside a report the whole window is marked.
void ListView::InvalidateFrom(int i) {
  if (!redraw || !IsWindowVisible(hwnd)) return;
  RECT client = Client();
  if (!Report()) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  int y = headerHeight + (i - top) * RowHeight();
  if (y >= client.bottom) return;
  RECT rc{client.left, std::max<int>(y, headerHeight), client.right, client.bottom};
  InvalidateArea(rc, false);
}

// Expects style to hold the new value already; the exclusive or leaves just the bits that changed.
void ListView::StyleChanged(DWORD oldStyle) {
  DWORD diff = oldStyle ^ style;
  // Makes EnsureMeasured ask the owner again at the next use.
  if (diff & LVS_OWNERDRAWFIXED) ownerRowHeight = -1;
  if (diff & LVS_TYPEMASK) {
    // Positions do not carry over between views: top counts rows, while scrollX and scrollY count
    // pixels of another arrangement.
    top = 0;
    scrollX = scrollY = 0;
    if (edit) EndEdit(this, true);
  }
  if (header && (diff & LVS_NOSORTHEADER)) {
    LONG hs = GetWindowLongW(header, GWL_STYLE);
    hs = (style & LVS_NOSORTHEADER) ? (hs & ~HDS_BUTTONS) : (hs | HDS_BUTTONS);
    SetWindowLongW(header, GWL_STYLE, hs);
  }
  // In this order, because the scroll ranges are computed from the headerHeight that Layout sets.
  Layout();
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ListView::SetExStyle(DWORD mask, DWORD value) {
  // A mask of 0 means all bits, so value then replaces the whole extended style. Otherwise bits
  // outside the mask keep their old setting.
  if (mask == 0) mask = 0xFFFFFFFF;
  DWORD old = exStyle;
  exStyle = (exStyle & ~mask) | (value & mask);
  DWORD diff = old ^ exStyle;
  if (diff & LVS_EX_CHECKBOXES) {
    if (exStyle & LVS_EX_CHECKBOXES) {
      // Made once and kept, so turning check boxes off and on again reuses the same list.
      if (!checkImages) checkImages = MakeCheckImages();
      if (!images[LVSIL_STATE]) images[LVSIL_STATE] = checkImages;
      // Items without a state image start with number 1, the empty box; those that have one keep
      // it.
      for (int k = 0; k < Count(); ++k)
        if (!(StateOf(k) & LVIS_STATEIMAGEMASK)) StoreState(k, StateOf(k) | INDEXTOSTATEIMAGEMASK(1));
    } else if (images[LVSIL_STATE] == checkImages) {
      // Just the built-in list is taken away; a state list supplied by someone else stays in use.
      images[LVSIL_STATE] = nullptr;
    }
  }
  if (header && (diff & LVS_EX_HEADERDRAGDROP)) {
    LONG hs = GetWindowLongW(header, GWL_STYLE);
    hs = (exStyle & LVS_EX_HEADERDRAGDROP) ? (hs | HDS_DRAGDROP) : (hs & ~HDS_DRAGDROP);
    SetWindowLongW(header, GWL_STYLE, hs);
  }
  if (diff) {
    // Grid lines change the row height and with it the scroll range.
    UpdateScroll();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

}  // namespace platform::listview
