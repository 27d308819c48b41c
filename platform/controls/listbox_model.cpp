// The list box's items, selection and geometry: sorted inserts in the
// locale's case-insensitive order (or the owner's WM_COMPAREITEM), owner-draw
// measuring, the top index and the window scroll bars.
#include <algorithm>
#include <cstring>

#include "platform/base/crt.h"
#include "platform/controls/listbox_impl.h"
#include "platform/controls/listbox_internal.h"

namespace platform::controls {

// Keeps a list's items together with its selection, caret, anchor and scroll position, and works
// out where items lie in the window. Inserts and deletes shift the stored indexes along with the
// items, then refresh the scroll bars and request a repaint. Geometry is derived afresh from the
// client area, the item heights and top_, so a change to one of these must be followed by an
// update of the bars. Sorting and measuring may send messages to the owner in the middle of an
// operation. The constructor first settles conflicting styles, and later code relies on the
// reduced style_.
ListBoxImpl::ListBoxImpl(HWND hwnd, DWORD style, HWND combo) : hwnd_(hwnd), combo_(combo), style_(style) {
  // Variable heights cannot be laid out in columns.
  if (style_ & LBS_OWNERDRAWVARIABLE) style_ &= ~static_cast<DWORD>(LBS_MULTICOLUMN);
  // Multiple selection wins over extended selection, and no-selection beats both, so at most one
  // of these modes is left and later tests may check them in any order.
  if (style_ & LBS_MULTIPLESEL) style_ &= ~static_cast<DWORD>(LBS_EXTENDEDSEL);
  if (style_ & LBS_NOSEL) style_ &= ~static_cast<DWORD>(LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
  wantV_ = (style_ & WS_VSCROLL) != 0;
  wantH_ = (style_ & WS_HSCROLL) != 0;
  redrawOff_ = (style_ & LBS_NOREDRAW) != 0;
}

ListBoxImpl::~ListBoxImpl() = default;

// Owner-draw lists without LBS_HASSTRINGS keep only the caller's value in data; their text stays
// empty, and adding, finding and comparing all branch on this.
bool ListBoxImpl::HasStrings() const { return !OwnerDraw() || (style_ & LBS_HASSTRINGS); }

// For a combo's list the owner is the combo's parent, and the control type, id and window in the
// owner-draw structures are the combo's, so the owner deals with the combo and not with its inner
// list.
HWND ListBoxImpl::Owner() const { return combo_ ? GetParent(combo_) : GetParent(hwnd_); }
UINT ListBoxImpl::CtlType() const { return combo_ ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT ListBoxImpl::CtlId() const { return static_cast<UINT>(GetDlgCtrlID(combo_ ? combo_ : hwnd_)); }
HWND ListBoxImpl::ItemWindow() const { return combo_ ? combo_ : hwnd_; }

void ListBoxImpl::Notify(UINT code) {
  if (combo_) {
    // The combo box hears every notification of its list.
    SendMessageA(combo_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
    return;
  }
  // Without LBS_NOTIFY the parent hears nothing except the out-of-space code.
  if (!(style_ & LBS_NOTIFY) && code != static_cast<UINT>(LBN_ERRSPACE)) return;
  NotifyParent(hwnd_, code);
}

// ---- Items -----------------------------------------------------------------------

int ListBoxImpl::Compare(const LbItem& a, const LbItem& b) const {
  // Negative, zero or positive as a orders before, with or after b. Lists without strings have
  // nothing to compare themselves, so the owner decides from the two data values.
  if (HasStrings()) return lstrcmpiA(a.text.c_str(), b.text.c_str());
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = CtlType();
  cis.CtlID = CtlId();
  cis.hwndItem = ItemWindow();
  // Both ids are -1 because the item being placed has no index yet; the owner has to go by the
  // item data.
  cis.itemID1 = static_cast<UINT>(-1);
  cis.itemData1 = a.data;
  cis.itemID2 = static_cast<UINT>(-1);
  cis.itemData2 = b.data;
  // The same locale id that LB_GETLOCALE reports.
  cis.dwLocaleId = 0x0804;
  return static_cast<int>(SendMessageA(Owner(), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

int ListBoxImpl::SortedPosition(const LbItem& item) const {
  // After the last item that does not compare greater, by bisection.
  int lo = 0, hi = Count();
  // Equal items keep their order of arrival. With a, b, b, c and a new B: mid 2 is not greater, so
  // lo is 3; mid 3 is greater, so hi is 3, and B goes in at 3. The search presumes the list is
  // already in order, while Insert puts items wherever the caller says.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (Compare(items_[static_cast<size_t>(mid)], item) <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The index must lie in 0..Count(); Add and Insert see to that. Stored indexes at or after it move
// up by one so they stay on the same items, and an index of -1 is never touched.
int ListBoxImpl::InsertItem(int index, LbItem item) {
  items_.insert(items_.begin() + index, std::move(item));
  if (sel_ >= index) ++sel_;
  if (caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  // Must follow the insert, since measuring reads the item at this index and stores the height in
  // it.
  if (style_ & LBS_OWNERDRAWVARIABLE) Measure(index);
  // A multiple-selection list gets its caret with the first item; a single-selection list leaves
  // it unset until something is chosen or the focus arrives.
  if (caret_ < 0 && MultiSel()) caret_ = 0;
  UpdateScrollBars();
  Redraw();
  return index;
}

int ListBoxImpl::Add(LPARAM value) {
  LbItem item;
  // A null pointer is stored as an empty text. In a string list the item data starts at 0 and is
  // set later by LB_SETITEMDATA.
  if (HasStrings()) item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
  else item.data = static_cast<ULONG_PTR>(value);
  int at = (style_ & LBS_SORT) ? SortedPosition(item) : Count();
  return InsertItem(at, std::move(item));
}

// Index -1 appends and Count() is still valid. LBS_SORT is ignored here, unlike in Add.
int ListBoxImpl::Insert(int index, LPARAM value) {
  if (index < -1 || index > Count()) return LB_ERR;
  LbItem item;
  if (HasStrings()) item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
  else item.data = static_cast<ULONG_PTR>(value);
  return InsertItem(index == -1 ? Count() : index, std::move(item));
}

int ListBoxImpl::Delete(int index) {
  if (index < 0 || index >= Count()) return LB_ERR;
  // Read before the erase, because the message below still has to carry it.
  ULONG_PTR data = items_[static_cast<size_t>(index)].data;
  items_.erase(items_.begin() + index);
  // Owners of plain string lists are told as well when the item carries data, so they can release
  // what it refers to. The item is already gone from items_ when the message arrives.
  if (OwnerDraw() || data) {
    DELETEITEMSTRUCT dis{CtlType(), CtlId(), static_cast<UINT>(index), ItemWindow(), data};
    SendMessageA(Owner(), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  // An index on the deleted item becomes -1, and one beyond it moves down by one.
  auto fix = [&](int& v) {
    if (v == index) v = -1;
    else if (v > index) --v;
  };
  fix(sel_);
  // Unlike the selection, the caret survives the deletion of its item: it stays at the index and
  // so lands on the next item, or steps back when the last one went. With caret 4 of five items,
  // deleting 4 leaves it at 3; deleting the only item gives -1.
  if (caret_ > index || (caret_ == index && caret_ >= Count())) --caret_;
  if (caret_ >= Count()) caret_ = Count() - 1;
  fix(anchor_);
  if (top_ > 0 && top_ >= Count()) top_ = std::max(0, Count() - 1);
  UpdateScrollBars();
  Redraw();
  return Count();
}

void ListBoxImpl::Reset() {
  std::vector<LbItem> old;
  // The items are moved out first, so an owner that queries the list from WM_DELETEITEM finds it
  // empty and cannot disturb the loop.
  old.swap(items_);
  for (size_t i = 0; i < old.size(); ++i)
    if (OwnerDraw() || old[i].data) {
      DELETEITEMSTRUCT dis{CtlType(), CtlId(), static_cast<UINT>(i), ItemWindow(), old[i].data};
      SendMessageA(Owner(), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
  sel_ = caret_ = anchor_ = -1;
  top_ = 0;
  hPos_ = 0;
  UpdateScrollBars();
  Redraw();
}

int ListBoxImpl::Find(int start, LPCSTR text, bool exact) const {
  int n = Count();
  if (!n) return LB_ERR;
  // An invalid start searches from the top, as -1 does.
  if (start < -1 || start >= n) start = -1;
  // Without strings the argument is item data, never text to read.
  std::string key = HasStrings() && text ? text : "";
  // Begins after start, wraps round and tests start itself last. With 5 items and start 3 the
  // order is 4, 0, 1, 2, 3; with start -1 it is 0 to 4.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const LbItem& it = items_[static_cast<size_t>(i)];
    if (!HasStrings()) {
      if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
      continue;
    }
    if (exact) {
      if (lstrcmpiA(it.text.c_str(), key.c_str()) == 0) return i;
    } else if (it.text.size() >= key.size()) {
      // Prefix match: the first key.size() bytes of the item are compared without regard to case.
      // Shorter items were ruled out by the size test.
      std::string head = it.text.substr(0, key.size());
      if (lstrcmpiA(head.c_str(), key.c_str()) == 0) return i;
    }
  }
  return LB_ERR;
}

// Asks the owner for the height of one item, or with index -1 for the height common to the list.
// The current common height is filled in beforehand, so an owner that leaves the field alone
// changes nothing.
void ListBoxImpl::Measure(int index) {
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = CtlType();
  mis.CtlID = CtlId();
  mis.itemID = static_cast<UINT>(index);
  mis.itemHeight = static_cast<UINT>(itemHeight_);
  RECT rc;
  GetClientRect(hwnd_, &rc);
  mis.itemWidth = static_cast<UINT>(rc.right);
  if (index >= 0 && index < Count()) {
    const LbItem& it = items_[static_cast<size_t>(index)];
    // In a string list the owner gets a pointer into the item's own text, which holds only as long
    // as that item is unchanged.
    mis.itemData = HasStrings() ? reinterpret_cast<ULONG_PTR>(it.text.c_str()) : it.data;
  }
  SendMessageA(Owner(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // Kept within 1..255, the same limits LB_SETITEMHEIGHT enforces. The index is tested again below
  // because the owner's handler may have changed the list meanwhile.
  int h = std::clamp<int>(static_cast<int>(mis.itemHeight), 1, 255);
  if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)].height = h;
  else itemHeight_ = h;
}

// ---- Selection ----------------------------------------------------------------------

int ListBoxImpl::CurSel() const {
  if (style_ & LBS_NOSEL) return LB_ERR;
  // For multiple selection this is the caret item, whether or not it is selected.
  if (MultiSel()) return caret_ >= 0 && caret_ < Count() ? caret_ : LB_ERR;
  return sel_;
}

bool ListBoxImpl::IsSelected(int i) const {
  if (i < 0 || i >= Count()) return false;
  // Multiple selection lives in the items' flags, single selection in sel_ alone; the two are not
  // kept in step.
  return MultiSel() ? items_[static_cast<size_t>(i)].selected : i == sel_;
}

// Sends no notification. Clearing with -1 also returns LB_ERR, as does an index out of range,
// which clears too. The caret stays where it was when the selection is cleared.
int ListBoxImpl::SetCurSel(int index) {
  if (MultiSel() || (style_ & LBS_NOSEL)) return LB_ERR;
  if (index < -1 || index >= Count()) index = -1;
  sel_ = index;
  if (index >= 0) {
    caret_ = index;
    EnsureVisible(index);
  }
  Redraw();
  return index >= 0 ? index : LB_ERR;
}

void ListBoxImpl::SetCaret(int index, bool scroll) {
  if (index < 0 || index >= Count()) return;
  caret_ = index;
  if (scroll) EnsureVisible(index);
  Redraw();
}

void ListBoxImpl::ClearAll() {
  for (LbItem& it : items_) it.selected = false;
}

// Takes the ends in either order and trims them to the list; on an empty list the loop does not
// run. Items outside the range keep their state, so a caller that wants to replace the selection
// calls ClearAll first.
void ListBoxImpl::SelectRange(int from, int to, bool select) {
  if (from > to) std::swap(from, to);
  from = std::max(from, 0);
  to = std::min(to, Count() - 1);
  for (int i = from; i <= to; ++i) items_[static_cast<size_t>(i)].selected = select;
}

void ListBoxImpl::SelectByUser(int index, bool notify) {
  if (index < 0 || index >= Count() || (style_ & LBS_NOSEL)) return;
  int old = sel_;
  sel_ = index;
  caret_ = index;
  EnsureVisible(index);
  Redraw();
  if (notify && old != index) Notify(LBN_SELCHANGE);
}

// ---- Geometry --------------------------------------------------------------------------

int ListBoxImpl::ItemHeight(int i) const {
  if ((style_ & LBS_OWNERDRAWVARIABLE) && i >= 0 && i < Count()) {
    // A height of 0 means the item was never measured, so the common height stands in.
    int h = items_[static_cast<size_t>(i)].height;
    return h > 0 ? h : itemHeight_;
  }
  return itemHeight_;
}

int ListBoxImpl::PerColumn() const {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  // Whole items only: 100 pixels at 16 each give 6. Never less than 1, because callers divide by
  // it.
  return std::max(1, static_cast<int>(rc.bottom) / std::max(1, itemHeight_));
}

int ListBoxImpl::ColumnWidth() const {
  if (columnWidth_ > 0) return columnWidth_;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  // Without a width set by LB_SETCOLUMNWIDTH one column fills the client area. The minimum of 1
  // keeps it usable as a divisor.
  return std::max<int>(1, static_cast<int>(rc.right));
}

bool ListBoxImpl::ItemRect(int i, RECT* rc) const {
  // Index 0 of an empty list is accepted and yields the place the first item would take.
  if (i < 0 || (i >= Count() && !(i == 0 && Count() == 0))) return false;
  RECT client;
  GetClientRect(hwnd_, &client);
  if (style_ & LBS_MULTICOLUMN) {
    int per = PerColumn();
    // With 6 items per column and top_ 6, item 14 is in column 14/6 - 6/6 = 1, row 14 % 6 = 2.
    // Columns left of the view come out negative.
    int col = (i / per) - (top_ / per);
    int row = i % per;
    int w = ColumnWidth();
    *rc = RECT{col * w, row * itemHeight_, col * w + w, row * itemHeight_ + itemHeight_};
    return true;
  }
  int y = 0;
  if (i >= top_) {
    for (int k = top_; k < i; ++k) y += ItemHeight(k);
  } else {
    // Items above the view get negative positions: with top_ 3 and 16-pixel items, item 1 starts
    // at -32.
    for (int k = i; k < top_; ++k) y -= ItemHeight(k);
  }
  int width = std::max<int>(client.right, hExtent_);
  *rc = RECT{-hPos_, y, -hPos_ + width, y + ItemHeight(i)};
  return true;
}

int ListBoxImpl::ItemFromPoint(POINT pt, bool* outside) const {
  RECT client;
  GetClientRect(hwnd_, &client);
  *outside = !PtInRect(&client, pt);
  int n = Count();
  if (!n) {
    *outside = true;
    return 0;
  }
  if (style_ & LBS_MULTICOLUMN) {
    int per = PerColumn();
    int w = ColumnWidth();
    int col = pt.x < 0 ? -1 : pt.x / w;
    int row = std::clamp<int>(pt.y / std::max(1, itemHeight_), 0, per - 1);
    if (pt.y < 0) row = 0;
    // Counts columns from the one at the left edge; a point left of the window falls into that
    // first column.
    int i = (top_ / per + std::max(col, 0)) * per + row;
    if (i >= n) {
      *outside = true;
      i = n - 1;
    }
    return i;
  }
  if (pt.y < 0) {
    *outside = true;
    // Even for a point outside the list a usable index comes back, here the first visible item, so
    // dragging code can go on with the nearest one.
    return std::min(top_, n - 1);
  }
  int y = 0;
  for (int i = top_; i < n; ++i) {
    int h = ItemHeight(i);
    if (pt.y < y + h) return i;
    y += h;
  }
  *outside = true;
  return n - 1;
}

int ListBoxImpl::VisibleCount() const {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  if (style_ & LBS_MULTICOLUMN) return PerColumn() * std::max<int>(1, rc.right / ColumnWidth());
  int y = 0, n = 0;
  for (int i = top_; i < Count(); ++i) {
    y += ItemHeight(i);
    if (y > rc.bottom) break;
    ++n;
  }
  // Fixed heights count the rows that would fit even where the list ends early: 3 items of 16
  // pixels in 160 still give 10, which keeps page steps steady.
  if (!(style_ & LBS_OWNERDRAWVARIABLE)) n = std::max(n, static_cast<int>(rc.bottom) / std::max(1, itemHeight_));
  return std::max(n, 1);
}

int ListBoxImpl::HeightForRows(int rows) const {
  int h = 0;
  // Fewer items than rows make a shorter list, and an empty one keeps the height of one row.
  for (int i = 0; i < std::min(rows, Count()); ++i) h += ItemHeight(i);
  if (Count() == 0) h = itemHeight_;
  return h;
}

void ListBoxImpl::SetTopIndex(int index) {
  int n = Count();
  if (style_ & LBS_MULTICOLUMN) {
    int per = PerColumn();
    index = std::clamp(index, 0, std::max(0, n - 1));
    // The top index always starts a column, which the column arithmetic elsewhere depends on.
    index -= index % per;
  } else {
    // The last page stays full.
    int lastTop = n;
    int y = 0;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Walks back from the end while whole items still fit. With 20 items of 16 pixels in 100, six
    // fit (96), so the highest top index is 14.
    while (lastTop > 0 && y + ItemHeight(lastTop - 1) <= rc.bottom) {
      y += ItemHeight(lastTop - 1);
      --lastTop;
    }
    index = std::clamp(index, 0, std::max(0, lastTop));
  }
  // Nothing is redrawn when the position stays the same; callers that need it regardless, such as
  // WM_SIZE, do it themselves.
  if (index == top_) return;
  top_ = index;
  UpdateScrollBars();
  Redraw();
}

void ListBoxImpl::EnsureVisible(int index) {
  if (index < 0 || index >= Count()) return;
  if (style_ & LBS_MULTICOLUMN) {
    int per = PerColumn();
    RECT rc;
    GetClientRect(hwnd_, &rc);
    int cols = std::max<int>(1, rc.right / ColumnWidth());
    int col = index / per, first = top_ / per;
    // Scrolls just far enough: with 3 visible columns from column 0, reaching column 4 makes 4 - 3
    // + 1 = 2 the first.
    if (col < first) SetTopIndex(col * per);
    else if (col >= first + cols) SetTopIndex((col - cols + 1) * per);
    return;
  }
  if (index < top_) {
    SetTopIndex(index);
    return;
  }
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int y = 0;
  for (int i = top_; i <= index; ++i) y += ItemHeight(i);
  if (y <= rc.bottom) return;
  int t = top_;
  // Drops items off the top until the wanted one fits. Ten 16-pixel items (0 to 9) make 160 in a
  // client of 100; after four drops 96 is left, so the top is 4. An item taller than the window
  // ends up as the top one.
  while (t < index && y > rc.bottom) {
    y -= ItemHeight(t);
    ++t;
  }
  SetTopIndex(t);
}

void ListBoxImpl::UpdateScrollBars() {
  // Showing or hiding a bar can change the client size, and the WM_SIZE that follows leads back
  // here; the flag stops that recursion.
  if (inScroll_) return;
  inScroll_ = true;
  UINT noScroll = (style_ & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  if (style_ & LBS_MULTICOLUMN) {
    if (wantH_ || wantV_) {
      int per = PerColumn();
      // Rounded up, so 14 items at 6 per column make 3. The bar of a multi-column list counts
      // columns, and Scroll turns the thumb position back into an item index.
      int cols = (Count() + per - 1) / per;
      int visible = std::max<int>(1, rc.right / ColumnWidth());
      SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, cols - 1),
                    static_cast<UINT>(visible), top_ / per, 0};
      SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
  } else {
    if (wantV_) {
      int page = 0, y = 0;
      for (int i = top_; i < Count(); ++i) {
        y += ItemHeight(i);
        if (y > rc.bottom) break;
        ++page;
      }
      // With fixed heights the page comes from the window, not from the items left below top_, so
      // the thumb keeps its size near the end.
      if (!(style_ & LBS_OWNERDRAWVARIABLE)) page = std::max<int>(1, rc.bottom / std::max(1, itemHeight_));
      SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, Count() - 1),
                    static_cast<UINT>(std::max(page, 1)), top_, 0};
      SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if (wantH_) {
      SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, hExtent_ - 1),
                    static_cast<UINT>(std::max<LONG>(rc.right, 1)), hPos_, 0};
      SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
  }
  inScroll_ = false;
}

void ListBoxImpl::Scroll(bool vertical, WORD code, int thumb) {
  // A one-column list scrolls sideways in pixels. With an extent of 300 and a client width of 200
  // the position runs from 0 to 100, and a page right from 0 is cut back to 100.
  if (!vertical && !(style_ & LBS_MULTICOLUMN)) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    int pos = hPos_;
    int maxPos = std::max<int>(0, hExtent_ - rc.right);
    switch (code) {
      case SB_LINELEFT: pos -= 8; break;
      case SB_LINERIGHT: pos += 8; break;
      case SB_PAGELEFT: pos -= rc.right; break;
      case SB_PAGERIGHT: pos += rc.right; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: pos = thumb; break;
      case SB_LEFT: pos = 0; break;
      case SB_RIGHT: pos = maxPos; break;
      default: return;
    }
    pos = std::clamp(pos, 0, maxPos);
    if (pos != hPos_) {
      hPos_ = pos;
      UpdateScrollBars();
      Redraw();
    }
    return;
  }
  int unit = (style_ & LBS_MULTICOLUMN) ? PerColumn() : 1;
  int page = (style_ & LBS_MULTICOLUMN) ? VisibleCount() : std::max(1, VisibleCount() - 0);
  int t = top_;
  switch (code) {
    case SB_LINEUP: t -= unit; break;
    case SB_LINEDOWN: t += unit; break;
    case SB_PAGEUP: t -= page; break;
    case SB_PAGEDOWN: t += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: t = thumb * unit; break;
    case SB_TOP: t = 0; break;
    // Past the end on purpose: SetTopIndex brings it back to the last full page.
    case SB_BOTTOM: t = Count(); break;
    default: return;
  }
  SetTopIndex(std::max(0, t));
}

void ListBoxImpl::FitIntegralHeight() {
  if (style_ & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE | LBS_MULTICOLUMN)) return;
  if (combo_) return;  // the combo box sizes its list
  RECT client, wr;
  GetClientRect(hwnd_, &client);
  // Shortens the window by the partial item at the bottom: a client height of 100 with 16-pixel
  // items loses 4. A window lower than one item is left alone.
  int extra = client.bottom % std::max(1, itemHeight_);
  if (!extra || client.bottom < itemHeight_) return;
  GetWindowRect(hwnd_, &wr);
  SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListBoxImpl::Redraw() {
  // While redrawing is off, changes pile up unseen; WM_SETREDRAW invalidates the whole window when
  // it is switched on again.
  if (redrawOff_ || !IsWindowVisible(hwnd_)) return;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace platform::controls
