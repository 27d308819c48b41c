// Report lists: reading their marks by row key, putting them back after a
// refill, and holding a list for the length of one.
#include "controls/list_marks.h"

#include <algorithm>

std::string TurnKey(std::string text, std::unordered_map<std::string, int>& seen) {
  const int turn = seen[text]++;
  if (turn > 0) text += '\x1f' + std::to_string(turn);
  return text;
}

namespace {

bool Live(const CWnd& wnd) { return wnd.GetSafeHwnd() && ::IsWindow(wnd.GetSafeHwnd()); }

// How far a report list is scrolled to the right, in pixels (its rows'
// bounds begin left of the client area by as much).
int ScrolledRight(const CListCtrl& list) {
  CRect r;
  return list.GetItemCount() > 0 && list.GetItemRect(0, &r, LVIR_BOUNDS) ? -r.left : 0;
}

// Scrolls a report list so that row `row` comes first in view (as far as
// the rows below it allow).
void ScrollRowToTop(CListCtrl& list, int row) {
  const int top = list.GetTopIndex();
  if (row == top || list.GetItemCount() == 0) return;
  CRect r;
  if (!list.GetItemRect(0, &r, LVIR_BOUNDS) || r.Height() <= 0) return;
  list.Scroll(CSize(0, (row - top) * r.Height()));
}

}  // namespace

// ---- report lists ----

std::vector<std::string> ReportListMarks::Keys(const CListCtrl& list, int keyColumn) {
  std::vector<std::string> keys;
  const int n = list.GetItemCount();
  keys.reserve(static_cast<size_t>(std::max(n, 0)));
  std::unordered_map<std::string, int> seen;
  for (int i = 0; i < n; ++i) keys.push_back(TurnKey(list.GetItemText(i, keyColumn).GetString(), seen));
  return keys;
}

ReportListMarks ReportListMarks::Read(const CListCtrl& list, int keyColumn) {
  ReportListMarks marks;
  marks.keyColumn_ = keyColumn;
  if (!Live(list)) return marks;
  std::vector<std::string> keys = Keys(list, keyColumn);
  const int n = static_cast<int>(keys.size());
  MarkPlaces at;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0 && i < n; i = list.GetNextItem(i, LVNI_SELECTED))
    at.chosen.push_back(i);
  at.focus = list.GetNextItem(-1, LVNI_FOCUSED);
  at.mark = list.GetSelectionMark();
  at.top = list.GetTopIndex();
  marks.marks_ = RowMarks<std::string>(std::move(keys), at);
  marks.scrollX_ = ScrolledRight(list);
  return marks;
}

void ReportListMarks::PutBack(CListCtrl& list, RefillView view) const {
  if (!Live(list)) return;
  // Rows the refill kept may still carry states of their own.
  if (list.GetSelectedCount() > 0 || list.GetNextItem(-1, LVNI_FOCUSED) >= 0)
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (view == RefillView::kNewRows) {
    list.SetSelectionMark(-1);
    ScrollRowToTop(list, 0);
    return;
  }
  const MarkPlaces at = marks_.PlaceAmong(PlacesOf(Keys(list, keyColumn_)));
  for (int row : at.chosen) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  if (at.focus >= 0) list.SetItemState(at.focus, LVIS_FOCUSED, LVIS_FOCUSED);
  list.SetSelectionMark(at.mark);
  if (view == RefillView::kSameRows) {
    if (!marks_.Empty()) ScrollRowToTop(list, at.top);
    if (const int dx = scrollX_ - ScrolledRight(list)) list.Scroll(CSize(dx, 0));
  }
}

// ---- a report list's refill ----

ReportListRefill::ReportListRefill(CListCtrl& list, RefillView view, bool holdInput, int keyColumn)
    : list_(list), hwnd_(list.GetSafeHwnd()), view_(view) {
  if (!hwnd_ || !::IsWindow(hwnd_)) {
    ended_ = true;
    return;
  }
  marks_ = ReportListMarks::Read(list, keyColumn);
  // A list drawn while its rows go in would show them half read; one hidden
  // would give up the keyboard focus. Drawing held off, it keeps what it
  // showed and the mouse passes it by (a hidden list is left as it is).
  if (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) {
    list.SetRedraw(FALSE);
    drawingHeld_ = true;
  }
  if (holdInput && ::IsWindowEnabled(hwnd_)) {
    const HWND focus = ::GetFocus();
    hadFocus_ = focus && (focus == hwnd_ || ::IsChild(hwnd_, focus));
    ::EnableWindow(hwnd_, FALSE);
    inputHeld_ = true;
  }
}

namespace {

// Whether the keyboard focus went nowhere the user chose: to no window, or
// to a window around the list (where the focus goes when a child gives it
// up, or an activation brings it).
bool FocusLeftAround(HWND list) {
  const HWND focus = ::GetFocus();
  return !focus || ::IsChild(focus, list);
}

}  // namespace

ReportListRefill::~ReportListRefill() {
  End();
  if (hadFocus_ && ::IsWindow(hwnd_) && FocusLeftAround(hwnd_)) ::SetFocus(hwnd_);
}

void ReportListRefill::End() {
  if (ended_) return;
  ended_ = true;
  // A handler that ran meanwhile may have closed the list.
  if (!::IsWindow(hwnd_) || list_.GetSafeHwnd() != hwnd_) return;
  marks_.PutBack(list_, view_);
  if (inputHeld_) {
    ::EnableWindow(hwnd_, TRUE);
    if (hadFocus_ && FocusLeftAround(hwnd_)) ::SetFocus(hwnd_);
  }
  if (drawingHeld_) {
    list_.SetRedraw(TRUE);
    list_.Invalidate();
  }
}
