// The list view's columns: kept in the header control (captions, widths,
// order), with the list view's own format and sub-item per column.
#include <algorithm>
#include <cstdint>

#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/listview_internal.h"

namespace platform::listview {

namespace {

// The justification bits have the same values in both flag sets, so they pass through the mask
// unchanged; the image and bitmap bits are translated one by one. LVCFMT_RIGHT | LVCFMT_IMAGE
// gives HDF_STRING | HDF_RIGHT | HDF_IMAGE.
int HeaderFormat(int lvfmt) {
  int f = HDF_STRING | (lvfmt & LVCFMT_JUSTIFYMASK);
  if (lvfmt & LVCFMT_IMAGE) f |= HDF_IMAGE;
  if (lvfmt & LVCFMT_BITMAP_ON_RIGHT) f |= HDF_BITMAP_ON_RIGHT;
  return f;
}

int TextWidth(HDC dc, std::u16string_view s) {
  if (s.empty()) return 0;
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.data(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

}  // namespace

header::Header* ListView::Hdr() const { return header ? header::FromHwnd(header) : nullptr; }

int ListView::ColumnWidth(int c) const {
  header::Header* h = Hdr();
  if (!h || c < 0 || c >= h->Count()) return 0;
  return h->items[static_cast<size_t>(c)].cxy;
}

std::vector<int> ListView::ColumnOrder() const {
  header::Header* h = Hdr();
  if (!h) return {};
  return h->order;
}

namespace {
// Column widths are added in 64 bits and the sum kept within 2^30 - 1, so
// that what the layout adds to or takes from it stays in an int however
// wide the columns were set.
constexpr int64_t kColumnExtentMax = (int64_t(1) << 30) - 1;
int ClampExtent(int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, 0, kColumnExtentMax)); }
}  // namespace

int ListView::TotalWidth() const {
  header::Header* h = Hdr();
  if (!h) return 0;
  int64_t w = 0;
  for (const auto& it : h->items) w += std::max(0, it.cxy);
  return ClampExtent(w);
}

// Adds widths in display order until `c` is met. With widths 50, 60, 70 and order {2, 0, 1},
// column 1 starts at 70 + 50 = 120. A column that is not in the order gets the full width.
int ListView::ColumnLeft(int c) const {
  header::Header* h = Hdr();
  if (!h) return 0;
  int64_t x = 0;
  for (int idx : h->order) {
    if (idx == c) return ClampExtent(x);
    x += std::max(0, h->items[static_cast<size_t>(idx)].cxy);
  }
  return ClampExtent(x);
}

// The header takes the item first, and the index it returns places the entry in `columns` and in
// the rows, which keeps the three in step. A missing header, a negative index or a refused insert
// returns -1 with nothing changed here; an index past the end appends.
int ListView::InsertColumn(int at, const LVCOLUMNW& col, std::u16string_view text) {
  if (!header || at < 0) return -1;
  at = std::min(at, ColumnCount());
  HDITEMW hi{};
  hi.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT | HDI_LPARAM;
  Column c;
  if (col.mask & LVCF_FMT) c.fmt = col.fmt;
  // The first column is always left-aligned.
  if (at == 0) c.fmt &= ~LVCFMT_JUSTIFYMASK;
  if (col.mask & LVCF_IMAGE) c.image = col.iImage;
  c.subItem = (col.mask & LVCF_SUBITEM) ? col.iSubItem : at;
  hi.fmt = HeaderFormat(c.fmt);
  hi.cxy = (col.mask & LVCF_WIDTH) ? std::max(0, col.cx) : 0;
  // The header item wants a writable, null-terminated string, which a view doesn't promise; the
  // copy lives until the message has been handled.
  std::u16string t(text);
  hi.pszText = t.data();
  if (col.mask & LVCF_IMAGE) {
    hi.mask |= HDI_IMAGE;
    hi.iImage = col.iImage;
  }
  if (col.mask & LVCF_ORDER) {
    hi.mask |= HDI_ORDER;
    hi.iOrder = col.iOrder;
  }
  int idx = static_cast<int>(SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hi)));
  if (idx < 0) return -1;
  columns.insert(columns.begin() + idx, c);
  // Sub-item texts follow their columns.
  if (idx > 0 && !(style & LVS_OWNERDATA))
    for (Row& r : rows) {
      r.cells.InsertEmpty(idx);
      // `subImages` has no entry for column 0, so column idx sits at idx - 1. The vector may be
      // shorter than the column count: for idx 2, a size of 2 gets an entry at 1, while a size of
      // 1 has nothing to shift.
      if (static_cast<int>(r.subImages.size()) >= idx) r.subImages.insert(r.subImages.begin() + (idx - 1), I_IMAGENONE);
    }
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  return idx;
}

bool ListView::SetColumn(int c, const LVCOLUMNW& col, std::u16string_view text) {
  if (c < 0 || c >= ColumnCount()) return false;
  Column& mine = columns[static_cast<size_t>(c)];
  HDITEMW hi{};
  std::u16string t(text);
  if (col.mask & LVCF_FMT) {
    mine.fmt = col.fmt;
    if (c == 0) mine.fmt &= ~LVCFMT_JUSTIFYMASK;
    hi.mask |= HDI_FORMAT;
    // Keep the sort arrows and bitmaps an owner put on the header item.
    HDITEMW cur{};
    cur.mask = HDI_FORMAT;
    // Setting HDI_FORMAT replaces the whole format, so the current bits are read back first; the
    // zeroed `cur` adds none if the read fails.
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&cur));
    hi.fmt = HeaderFormat(mine.fmt) | (cur.fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP | HDF_OWNERDRAW));
  }
  if (col.mask & LVCF_WIDTH) {
    hi.mask |= HDI_WIDTH;
    hi.cxy = std::max(0, col.cx);
  }
  if (col.mask & LVCF_TEXT) {
    hi.mask |= HDI_TEXT;
    hi.pszText = t.data();
  }
  if (col.mask & LVCF_IMAGE) {
    mine.image = col.iImage;
    hi.mask |= HDI_IMAGE;
    hi.iImage = col.iImage;
  }
  if (col.mask & LVCF_ORDER) {
    hi.mask |= HDI_ORDER;
    hi.iOrder = col.iOrder;
  }
  if (col.mask & LVCF_SUBITEM) mine.subItem = col.iSubItem;
  if (hi.mask) SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hi));
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool ListView::DeleteColumn(int c) {
  if (c < 0 || c >= ColumnCount()) return false;
  if (edit) EndEdit(this, true);
  SendMessageW(header, HDM_DELETEITEM, static_cast<WPARAM>(c), 0);
  columns.erase(columns.begin() + c);
  if (!(style & LVS_OWNERDATA))
    for (Row& r : rows) {
      // The count is taken after the removal: when the one remaining column goes, the rows keep
      // their first cell, the item's own text. With columns left, deleting column 0 makes the next
      // cell the first.
      if (c > 0 || ColumnCount() > 0) r.cells.Erase(c);
      if (c > 0 && static_cast<int>(r.subImages.size()) >= c) r.subImages.erase(r.subImages.begin() + (c - 1));
    }
  if (selectedColumn == c) selectedColumn = -1;
  // Fewer columns may leave the view scrolled past the end: total 500, client 300 and scrollX 250
  // give 200, and 0 once the columns fit.
  scrollX = std::max(0, std::min(scrollX, TotalWidth() - (Client().right - Client().left)));
  UpdateScroll();
  Layout();
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Asks for the text of each row, so the cost grows with the row count. `useHeader` also makes room
// for the caption and, for the last displayed column, the rest of the client width.
int ListView::AutoWidth(int c, bool useHeader) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  int w = 0;
  for (int k = 0; k < Count(); ++k) w = std::max(w, TextWidth(dc, View(k, c, LVIF_TEXT).text));
  // Cells leave a margin either side of their text; the first column also
  // holds the icons.
  w += 12;
  if (c == 0) {
    // Column 0 trades the 12 for 4 + 4: text 100 wide gives 108, and 126 with 16-pixel small
    // icons.
    w = w - 12 + 4 + 4;
    if (images[LVSIL_SMALL]) w += SmallIcon().cx + 2;
    if (images[LVSIL_STATE] || (exStyle & LVS_EX_CHECKBOXES)) w += StateIcon().cx;
  }
  if (useHeader) {
    header::Header* h = Hdr();
    if (h && c < h->Count()) {
      const auto& it = h->items[static_cast<size_t>(c)];
      int hw = TextWidth(dc, it.text) + 2 * std::max(0, h->bitmapMargin) + 6;
      if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) hw += 16;
      if ((it.fmt & HDF_IMAGE) && h->images) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(h->images, &cx, &cy);
        hw += cx + h->bitmapMargin;
      }
      w = std::max(w, hw);
    }
    // The last column reaches the right edge of the client area.
    std::vector<int> ord = ColumnOrder();
    if (!ord.empty() && ord.back() == c) {
      RECT rc = Client();
      // A client 400 wide with the column starting at 250 gives at least 150. A negative rest
      // loses to the width already found.
      int rest = (rc.right - rc.left) - ColumnLeft(c);
      w = std::max(w, rest);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return w;
}

// List view has one shared width, set through column 0 and required to be positive; report view
// hands the width to the header.
bool ListView::SetColumnWidth(int c, int cx) {
  if (View() == LVS_LIST) {
    if (c != 0 || cx <= 0) return false;
    listColumnWidth = cx;
    UpdateScroll();
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
  }
  if (!Report() || c < 0 || c >= ColumnCount()) return false;
  if (cx == LVSCW_AUTOSIZE)
    cx = AutoWidth(c, false);
  else if (cx == LVSCW_AUTOSIZE_USEHEADER)
    cx = AutoWidth(c, true);
  // The two autosize requests are negative numbers themselves, so this test comes after they are
  // replaced; other negative widths are refused.
  if (cx < 0) return false;
  HDITEMW hi{};
  hi.mask = HDI_WIDTH;
  hi.cxy = cx;
  SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hi));
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

}  // namespace platform::listview
