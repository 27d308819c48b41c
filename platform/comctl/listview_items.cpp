// The list view's items: their storage, states with notifications, search
// and sorting.
#include <algorithm>
#include <numeric>

#include "platform/base/crt.h"
#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/listview_internal.h"

namespace platform::listview {

// ---- Cells ----------------------------------------------------------------------

std::u16string_view Cells::Get(int i, bool* callback) const {
  // A row may hold fewer cells than there are columns, so an index past the end reads as empty
  // text that is not a callback.
  if (i < 0 || i >= Count()) {
    if (callback) *callback = false;
    return {};
  }
  uint32_t e = ends_[static_cast<size_t>(i)];
  if (callback) *callback = (e & kCallback) != 0;
  uint32_t b = Begin(i);
  e &= ~kCallback;
  // The view points into the row's own string, so any later change to this row's cells invalidates
  // it.
  return std::u16string_view(text_.data() + b, e - b);
}

// Missing cells up to i are first added as empty ones ending at the current text end. The new text
// then replaces the old in place and later offsets move by the difference in length. With "ab" and
// "cde" (ends 2, 5), setting cell 0 to "wxyz" gives "wxyzcde" with ends 4, 7.
void Cells::Set(int i, std::u16string_view s, bool callback) {
  if (i < 0) return;
  while (Count() <= i) ends_.push_back(static_cast<uint32_t>(text_.size()));
  uint32_t b = Begin(i);
  uint32_t e = ends_[static_cast<size_t>(i)] & ~kCallback;
  // A callback cell keeps no text of its own: it becomes a zero-length range whose end offset
  // carries the flag.
  if (callback) s = {};
  text_.replace(b, e - b, s.data(), s.size());
  int64_t delta = static_cast<int64_t>(s.size()) - static_cast<int64_t>(e - b);
  ends_[static_cast<size_t>(i)] = (b + static_cast<uint32_t>(s.size())) | (callback ? kCallback : 0);
  if (delta)
    for (size_t k = static_cast<size_t>(i) + 1; k < ends_.size(); ++k) {
      // The top bit of an end offset is the callback mark, so it is taken off before the
      // arithmetic and put back afterwards.
      uint32_t flag = ends_[k] & kCallback;
      ends_[k] = (static_cast<uint32_t>(static_cast<int64_t>(ends_[k] & ~kCallback) + delta)) | flag;
    }
}

// The new cell ends where it begins, so neither the text nor any other offset changes: ends 2, 5
// with a cell inserted at 1 become 2, 2, 5.
void Cells::InsertEmpty(int i) {
  if (i < 0 || i >= Count()) return;  // cells past the end are empty anyway
  ends_.insert(ends_.begin() + i, Begin(i));
}

void Cells::Erase(int i) {
  if (i < 0 || i >= Count()) return;
  // Emptying the cell first pulls the later offsets back, so its entry can go without disturbing
  // its neighbours. Erasing cell 1 from ends 2, 5, 6 gives 2, 2, 3 and then 2, 3.
  Set(i, {}, false);
  ends_.erase(ends_.begin() + i);
}

// ---- States -----------------------------------------------------------------------

UINT ListView::StateOf(int i) const {
  if (!Valid(i)) return 0;
  // The state array grows on demand and may be shorter than the item count; items beyond it have
  // no state bits.
  if (style & LVS_OWNERDATA) return i < static_cast<int>(odState.size()) ? odState[static_cast<size_t>(i)] : 0;
  return rows[static_cast<size_t>(i)].state;
}

// The caller must have checked i: neither branch tests it, and the owner-data branch grows the
// array just to the current count. The selection counter, the focus index and repainting are left
// to the caller.
void ListView::StoreState(int i, UINT s) {
  if (style & LVS_OWNERDATA) {
    if (i >= static_cast<int>(odState.size())) odState.resize(static_cast<size_t>(Count()), 0);
    odState[static_cast<size_t>(i)] = static_cast<uint16_t>(s);
  } else {
    rows[static_cast<size_t>(i)].state = s;
  }
}

bool ListView::SetState(int i, UINT state, UINT mask) {
  if (!Valid(i)) return false;
  if (style & LVS_SINGLESEL) {
    // One selected item at most: selecting this one deselects the others first.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && !(StateOf(i) & LVIS_SELECTED))
      for (int k = 0; k < Count() && selected > 0; ++k)
        if (k != i && (StateOf(k) & LVIS_SELECTED)) SetState(k, 0, LVIS_SELECTED);
  }
  UINT old = StateOf(i);
  // Bits outside the mask survive: a focused and selected item (3) with state 0 and mask
  // LVIS_SELECTED (2) becomes 1, still focused.
  UINT now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  LPARAM lp = (style & LVS_OWNERDATA) ? 0 : rows[static_cast<size_t>(i)].lParam;
  POINT none{0, 0};
  if (NotifyListView(LVN_ITEMCHANGING, i, 0, now, old, LVIF_STATE, none, lp)) return false;
  // The parent's handler ran in between and may have deleted items or changed this one, so the
  // index is checked and both states are worked out again.
  if (!Valid(i)) return false;
  old = StateOf(i);
  now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  // Focus belongs to one item.
  if ((now & LVIS_FOCUSED) && focus != i) {
    // The focus index moves before the previous item is cleared. The nested call then finds that
    // focus is no longer its own item and does not reset it to -1.
    int prev = focus;
    focus = i;
    if (Valid(prev) && (StateOf(prev) & LVIS_FOCUSED)) SetState(prev, 0, LVIS_FOCUSED);
  } else if (!(now & LVIS_FOCUSED) && focus == i) {
    focus = -1;
  }
  // The counter follows flips of the selected bit, so it must be updated in step with every stored
  // state; single selection and NextItem rely on it to stop early.
  if ((now ^ old) & LVIS_SELECTED) selected += (now & LVIS_SELECTED) ? 1 : -1;
  StoreState(i, now);
  InvalidateItem(i);
  NotifyListView(LVN_ITEMCHANGED, i, 0, now, old, LVIF_STATE, none, lp);
  return true;
}

void ListView::SetStateAll(UINT state, UINT mask) {
  if (style & LVS_OWNERDATA) {
    // Virtual lists learn of a change to every item at once.
    UINT oldAll = 0;
    POINT none{0, 0};
    // One question with item -1 stands for the whole list, and a nonzero answer leaves every state
    // as it was.
    if (NotifyListView(LVN_ITEMCHANGING, -1, 0, state & mask, oldAll, LVIF_STATE, none, 0)) return;
    odState.resize(static_cast<size_t>(Count()), 0);
    selected = 0;
    for (int k = 0; k < Count(); ++k) {
      UINT s = (odState[static_cast<size_t>(k)] & ~mask) | (state & mask);
      // Focus can rest on one item, so when it is given to all, the last one gets it: with 5
      // items, item 4. The focus index set after the loop agrees with this.
      if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && k != Count() - 1) s &= ~LVIS_FOCUSED;
      odState[static_cast<size_t>(k)] = static_cast<uint16_t>(s);
      if (s & LVIS_SELECTED) ++selected;
    }
    if (mask & LVIS_FOCUSED) focus = (state & LVIS_FOCUSED) && Count() ? Count() - 1 : -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyListView(LVN_ITEMCHANGED, -1, 0, state & mask, oldAll, LVIF_STATE, none, 0);
    return;
  }
  // Ordinary lists go item by item through SetState, so the parent can refuse each change, and
  // items already in the wanted state cause no notification.
  for (int k = 0; k < Count(); ++k) {
    UINT old = StateOf(k);
    if (((old & ~mask) | (state & mask)) != old) SetState(k, state, mask);
  }
}

// ---- Reading ------------------------------------------------------------------------

void ListView::AskDispInfo(int i, int sub, UINT mask, ItemView* out) {
  if (dispText.capacity() < 1024) dispText.reserve(1024);
  LVITEMW item{};
  item.mask = mask;
  item.iItem = i;
  item.iSubItem = sub;
  item.stateMask = callbackMask;
  item.lParam = out->lParam;
  item.iImage = out->image;
  // The buffer is zeroed on each request, so a parent that leaves it untouched yields an empty
  // text rather than the previous answer.
  dispText.assign(1024, u'\0');
  item.pszText = dispText.data();
  item.cchTextMax = static_cast<int>(dispText.size());
  NotifyDispInfo(LVN_GETDISPINFOA, LVN_GETDISPINFOW, &item, true);
  if (mask & LVIF_TEXT) {
    if (item.pszText && item.pszText != LPSTR_TEXTCALLBACKW) {
      // The parent may answer by pointing pszText at a string of its own instead of filling the
      // buffer. That text is copied, cut to 1023 characters, so the result does not depend on how
      // long the parent keeps it.
      if (item.pszText != dispText.data()) {
        std::u16string_view from(item.pszText);
        dispText.assign(from.substr(0, std::min<size_t>(from.size(), 1023)));
      } else {
        dispText.resize(std::char_traits<char16_t>::length(dispText.data()));
      }
      // This view refers to the shared buffer and holds until the next request for display
      // information; callers that need the text longer must copy it.
      out->text = dispText;
    } else {
      out->text = {};
    }
  }
  if (mask & LVIF_IMAGE) out->image = item.iImage;
  // The parent supplies just the bits in callbackMask; the others stay as the list stored them.
  if (mask & LVIF_STATE) out->state = (out->state & ~callbackMask) | (item.state & callbackMask);
  if (mask & LVIF_INDENT) out->indent = item.iIndent;
  if (mask & LVIF_PARAM) out->lParam = item.lParam;
}

// Starts from what the list stores and asks the parent only for requested parts that are
// callbacks. The returned text points into either the row or the shared buffer, so it must be used
// before the row changes or another text is asked for.
ItemView ListView::View(int i, int sub, UINT mask) {
  ItemView v;
  if (!Valid(i)) return v;
  v.state = StateOf(i);
  if (style & LVS_OWNERDATA) {
    // An owner-data list stores no texts, images, indents or parameters, so whichever of these is
    // requested goes to the parent.
    UINT ask = mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT | LVIF_PARAM);
    if (callbackMask && (mask & LVIF_STATE)) ask |= LVIF_STATE;
    if (ask) AskDispInfo(i, sub, ask, &v);
    return v;
  }
  const Row& r = rows[static_cast<size_t>(i)];
  v.lParam = r.lParam;
  v.indent = r.indent;
  if (sub == 0) {
    v.image = r.image;
  } else if (sub - 1 < static_cast<int>(r.subImages.size())) {
    v.image = r.subImages[static_cast<size_t>(sub - 1)];
  }
  bool callback = false;
  v.text = r.cells.Get(sub, &callback);
  UINT ask = 0;
  if ((mask & LVIF_TEXT) && callback) ask |= LVIF_TEXT;
  if ((mask & LVIF_IMAGE) && v.image == I_IMAGECALLBACK) ask |= LVIF_IMAGE;
  if ((mask & LVIF_STATE) && callbackMask) ask |= LVIF_STATE;
  if (ask) AskDispInfo(i, sub, ask, &v);
  return v;
}

// ---- Changing ------------------------------------------------------------------------

int ListView::SortedPosition(std::u16string_view text) {
  // Both strings are copied because lstrcmpiW needs a terminator, which a view into the packed row
  // text does not have.
  std::u16string key(text);
  bool desc = (style & LVS_SORTDESCENDING) != 0;
  auto less = [&](const Row& r) {
    std::u16string other(r.cells.Get(0, nullptr));
    int c = lstrcmpiW(reinterpret_cast<LPCWSTR>(other.c_str()), reinterpret_cast<LPCWSTR>(key.c_str()));
    // Equality counts as "before" in both directions, so a new row lands after its equals: adding
    // "c" to "a", "c", "c", "e" gives position 3. The binary search relies on the rows already
    // being in this order.
    return desc ? c >= 0 : c <= 0;
  };
  auto it = std::partition_point(rows.begin(), rows.end(), less);
  return static_cast<int>(it - rows.begin());
}

int ListView::Insert(const LVITEMW& item, std::u16string_view text, bool textCallback) {
  if (item.iSubItem != 0 || item.iItem < 0) return -1;
  if (style & LVS_OWNERDATA) return -1;
  // A position past the end appends; in a sorted list the position from the text replaces it,
  // unless the text is a callback and cannot be compared yet.
  int at = std::min(item.iItem, Count());
  if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !textCallback) at = SortedPosition(text);
  Row r;
  if (item.mask & LVIF_TEXT) r.cells.Set(0, text, textCallback);
  if (item.mask & LVIF_IMAGE) r.image = item.iImage;
  if (item.mask & LVIF_PARAM) r.lParam = item.lParam;
  if (item.mask & LVIF_INDENT) r.indent = item.iIndent;
  UINT state = (item.mask & LVIF_STATE) ? (item.state & item.stateMask) : 0;
  // With check boxes on, a row that brings no state image starts with image 1, the unchecked box.
  if ((exStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  // Focus and selection are held back here, since storing them directly would bypass the selection
  // counter and the single-focus rule.
  r.state = state & ~(LVIS_FOCUSED | LVIS_SELECTED);
  rows.insert(rows.begin() + at, std::move(r));
  RowsMoved(at);
  // Indices at or after the new row move down by one: focus 3 becomes 4 when inserting at 3, but
  // stays when inserting at 4. An unset index of -1 is below any position and stays.
  if (focus >= at) ++focus;
  if (mark >= at) ++mark;
  if (hot >= at) ++hot;
  if (editItem >= at) ++editItem;
  UpdateScroll();
  InvalidateFrom(at);
  POINT none{0, 0};
  NotifyListView(LVN_INSERTITEM, at, 0, 0, 0, 0, none, rows[static_cast<size_t>(at)].lParam);
  // Selection and focus given on insertion go through the usual path.
  if (Valid(at) && (state & (LVIS_FOCUSED | LVIS_SELECTED))) SetState(at, state, LVIS_FOCUSED | LVIS_SELECTED);
  return at;
}

bool ListView::SetItem(const LVITEMW& item, std::u16string_view text, bool textCallback, bool notifyParent) {
  int i = item.iItem;
  if (!Valid(i)) return false;
  if (style & LVS_OWNERDATA) {
    // An owner-data list can take a new state, but its other contents belong to the parent, so
    // requests to set those fail.
    if (item.iSubItem == 0 && (item.mask & LVIF_STATE)) return SetState(i, item.state, item.stateMask);
    return (item.mask & ~LVIF_STATE) == 0 ? TRUE : FALSE;
  }
  // Sub-item 0 is accepted even without columns; higher sub-items need an existing column.
  if (item.iSubItem < 0 || (item.iSubItem > 0 && item.iSubItem >= std::max(1, ColumnCount()))) return false;
  Row* r = &rows[static_cast<size_t>(i)];
  UINT changed = item.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  POINT none{0, 0};
  if (item.iSubItem == 0 && changed && notifyParent &&
      NotifyListView(LVN_ITEMCHANGING, i, 0, 0, 0, changed, none, r->lParam))
    return false;
  if (!Valid(i)) return false;
  // The row is looked up again because the handler may have inserted or erased rows, which
  // invalidates pointers into the deque.
  r = &rows[static_cast<size_t>(i)];
  if (item.mask & LVIF_TEXT) r->cells.Set(item.iSubItem, text, textCallback);
  if (item.mask & LVIF_IMAGE) {
    if (item.iSubItem == 0) {
      r->image = item.iImage;
    } else {
      size_t k = static_cast<size_t>(item.iSubItem - 1);
      // Sub-items skipped over get no image: setting sub-item 3 on an empty vector makes three
      // entries, the first two I_IMAGENONE.
      if (r->subImages.size() <= k) r->subImages.resize(k + 1, I_IMAGENONE);
      r->subImages[k] = item.iImage;
    }
  }
  if (item.iSubItem == 0) {
    if (item.mask & LVIF_PARAM) r->lParam = item.lParam;
    if (item.mask & LVIF_INDENT) r->indent = item.iIndent;
  }
  if (changed) InvalidateItem(i);
  if (item.iSubItem == 0 && changed && notifyParent)
    NotifyListView(LVN_ITEMCHANGED, i, 0, 0, 0, changed, none, rows[static_cast<size_t>(i)].lParam);
  // State goes last and through SetState, with its own notifications, so a refusal there returns
  // false although the other fields are already changed.
  if ((item.mask & LVIF_STATE) && item.iSubItem == 0 && Valid(i)) return SetState(i, item.state, item.stateMask);
  return true;
}

bool ListView::Delete(int i) {
  if (!Valid(i)) return false;
  // The edit is cancelled while the row still exists and its index still refers to it.
  if (editItem == i) EndEdit(this, true);
  POINT none{0, 0};
  LPARAM lp = (style & LVS_OWNERDATA) ? 0 : rows[static_cast<size_t>(i)].lParam;
  NotifyListView(LVN_DELETEITEM, i, 0, 0, 0, 0, none, lp);
  if (!Valid(i)) return false;
  UINT state = StateOf(i);
  if (state & LVIS_SELECTED) --selected;
  if (style & LVS_OWNERDATA) {
    if (i < static_cast<int>(odState.size())) odState.erase(odState.begin() + i);
    --odCount;
  } else {
    rows.erase(rows.begin() + i);
  }
  RowsMoved(i);
  // An index on the deleted row becomes -1 and a later one drops by one: deleting row 2 turns 5
  // into 4.
  auto shift = [i](int& k) {
    if (k == i)
      k = -1;
    else if (k > i)
      --k;
  };
  shift(focus);
  shift(hot);
  shift(editItem);
  if (mark == i)
    mark = -1;
  else if (mark > i)
    --mark;
  // Keeps the last page filled: in report view with 10 rows left and 4 per page, a top of 7
  // becomes 6. The outer max handles lists shorter than a page.
  top = std::max(0, std::min(top, Count() - PerPage()));
  UpdateScroll();
  InvalidateFrom(i);
  return true;
}

bool ListView::DeleteAll() {
  if (edit) EndEdit(this, true);
  POINT none{0, 0};
  // A nonzero answer to LVN_DELETEALLITEMS means the parent wants no LVN_DELETEITEM for each row;
  // the rows are removed either way.
  bool quiet = Count() > 0 && NotifyListView(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, none, 0) != 0;
  if (!(style & LVS_OWNERDATA) && !quiet) {
    for (int k = 0; k < Count(); ++k)
      NotifyListView(LVN_DELETEITEM, k, 0, 0, 0, 0, none, rows[static_cast<size_t>(k)].lParam);
  }
  rows.clear();
  odState.clear();
  odCount = 0;
  RowsMoved(0);
  focus = mark = hot = -1;
  selected = 0;
  top = 0;
  scrollY = 0;
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// ---- Searching --------------------------------------------------------------------

int ListView::NextItem(int start, UINT flags) {
  UINT want = 0;
  if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
  if (flags & LVNI_CUT) want |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) want |= LVIS_DROPHILITED;
  auto matches = [&](int k) { return (StateOf(k) & want) == want; };
  // The mask 0xF00 covers the four direction flags; with one of them set, the focused item must be
  // reached by stepping instead.
  if (want == LVIS_FOCUSED && !(flags & 0xF00)) {
    // The focused item is known without a search.
    return (Valid(focus) && focus > start) ? focus : -1;
  }
  if (want == LVIS_SELECTED && selected == 0) return -1;
  int step = 1;
  if (flags & (LVNI_ABOVE | LVNI_TOLEFT)) step = -1;
  // A direction becomes a fixed index step. In an icon view with 5 columns, LVNI_ABOVE steps by
  // -5, so from item 12 it tries 7 and then 2. In list view, left and right step by a whole column
  // of items.
  if ((flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) && View() == LVS_ICON) {
    int cols = std::max(1, IconColumns());
    if (flags & (LVNI_ABOVE | LVNI_BELOW)) step *= cols;
  } else if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) && View() == LVS_LIST) {
    step *= std::max(1, ItemsPerListColumn());
  } else if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) && Report()) {
    return -1;
  }
  if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
    // A direction needs a real item to start from, unlike the plain search below, which accepts
    // -1.
    if (!Valid(start)) return -1;
    for (int k = start + step; Valid(k); k += step)
      if (matches(k)) return k;
    return -1;
  }
  for (int k = std::max(0, start + 1); k < Count(); ++k)
    if (matches(k)) return k;
  return -1;
}

int ListView::Find(int start, const LVFINDINFOW& info) {
  int n = Count();
  if (n == 0) return -1;
  if (style & LVS_OWNERDATA) {
    NMLVFINDITEMW nm{};
    nm.iStart = start;
    nm.lvfi = info;
    // The parent holds the items of an owner-data list, so it does the search and its answer is
    // returned unchanged. A parent that is not Unicode gets the same request with the string
    // converted.
    if (unicodeParent) return static_cast<int>(Notify(LVN_ODFINDITEMW, &nm.hdr));
    NMLVFINDITEMA a{};
    a.iStart = start;
    a.lvfi.flags = info.flags;
    a.lvfi.lParam = info.lParam;
    a.lvfi.pt = info.pt;
    a.lvfi.vkDirection = info.vkDirection;
    std::string text;
    if (info.psz) {
      // Leaves room for two bytes per UTF-16 unit and the terminator. The string must outlive the
      // notification, which carries a pointer to it.
      text.resize(std::char_traits<char16_t>::length(info.psz) * 2 + 1);
      cc::CopyOutA(info.psz, text.data(), static_cast<int>(text.size()));
      a.lvfi.psz = text.c_str();
    }
    return static_cast<int>(Notify(LVN_ODFINDITEMA, &a.hdr));
  }
  std::u16string want = (info.flags & (LVFI_STRING | LVFI_PARTIAL)) && info.psz ? std::u16string(info.psz) : u"";
  std::u16string buf;
  auto hit = [&](int k) {
    // A search by parameter takes precedence over any text flags.
    if (info.flags & LVFI_PARAM) return rows[static_cast<size_t>(k)].lParam == info.lParam;
    if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL))) return false;
    std::u16string_view t = View(k, 0, LVIF_TEXT).text;
    if (info.flags & LVFI_PARTIAL) {
      if (t.size() < want.size()) return false;
      // Cutting the item's text to the length sought turns the prefix test into a whole,
      // case-insensitive comparison: "Rep" finds "report 1".
      buf.assign(t.substr(0, want.size()));
    } else {
      buf.assign(t);
    }
    return lstrcmpiW(reinterpret_cast<LPCWSTR>(buf.c_str()), reinterpret_cast<LPCWSTR>(want.c_str())) == 0;
  };
  // The start item itself is skipped at first and, with LVFI_WRAP, tried last: from 4 in a list of
  // 10 the order is 5 to 9, then 0 to 4.
  int from = start < 0 ? 0 : start + 1;
  for (int k = from; k < n; ++k)
    if (hit(k)) return k;
  if (info.flags & LVFI_WRAP)
    for (int k = 0; k < std::min(from, n); ++k)
      if (hit(k)) return k;
  return -1;
}

bool ListView::Sort(PFNLVCOMPARE fn, LPARAM param, bool byIndex) {
  if (!fn || (style & LVS_OWNERDATA)) return false;
  if (edit) EndEdit(this, true);
  // Items stay in place while the callback runs, so it may read them by
  // index; the new order is applied afterwards.
  std::vector<int> perm(rows.size());
  std::iota(perm.begin(), perm.end(), 0);
  std::vector<LPARAM> keys(rows.size());
  // The comparison function gets either the rows' parameters or their indices from before the
  // sort. Taking them all beforehand keeps the keys fixed while it runs.
  for (size_t k = 0; k < rows.size(); ++k) keys[k] = byIndex ? static_cast<LPARAM>(k) : rows[k].lParam;
  // The sort is stable, so rows the callback calls equal keep their order.
  std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
    return fn(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)], param) < 0;
  });
  if (perm.size() != rows.size()) return false;  // the callback changed the list
  std::deque<Row> sorted;
  // Each entry of perm names the old row for the next new position: 2, 0, 1 puts old row 2 first.
  for (int k : perm) sorted.push_back(std::move(rows[static_cast<size_t>(k)]));
  rows.swap(sorted);
  RowsMoved(0);
  // The state bits travelled with the rows, so the focus index is found again from them; the
  // selection count does not change.
  focus = -1;
  for (int k = 0; k < Count(); ++k)
    if (rows[static_cast<size_t>(k)].state & LVIS_FOCUSED) focus = k;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

}  // namespace platform::listview
