// The list view under the mouse and the keyboard: selection by click,
// Ctrl+click and Shift+click from the selection mark, arrows and paging,
// check boxes, type-ahead, hot tracking, drags, and scrolling.
//
// A click is aimed at what was on the screen when it was made. When the
// program moves rows under the mouse after a button press was queued (a
// list read again, a row inserted above), the press acts on nothing: no
// selection changes, no click is told, and its release goes with it; a
// press under way when rows move loses its row (its release selects
// nothing, no drag begins). Whether the press was queued before the move
// is told by its order among the thread's input, not by its time (a fast
// machine queues the press and moves the rows in one millisecond); a press
// a program sends itself acts on the rows there now.
#include <algorithm>
#include <cstdlib>

#include "platform/comctl/listview_internal.h"
#include "platform/kernel/timeapi.h"
#include "platform/user/queued_input.h"
#include "platform/user/scroll.h"

namespace platform::listview {

namespace {

// The casts keep the sign: with the mouse captured, a point left of the client area arrives as
// 0xFFFB and must read as -5.
POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

UINT KeyFlags() {
  UINT k = 0;
  if (GetKeyState(VK_MENU) < 0) k |= LVKF_ALT;
  if (GetKeyState(VK_CONTROL) < 0) k |= LVKF_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) k |= LVKF_SHIFT;
  return k;
}

void Activate(ListView* lv, int item, int sub, POINT pt) {
  if (lv->Valid(item)) lv->NotifyActivate(LVN_ITEMACTIVATE, item, sub, pt, KeyFlags());
}

// Selection by a button going down on `item` with the keys in `wp`.
void ClickSelect(ListView* lv, int item, WPARAM wp, bool* deferred) {
  bool multi = !(lv->style & LVS_SINGLESEL);
  bool ctrl = multi && (wp & MK_CONTROL);
  bool shift = multi && (wp & MK_SHIFT);
  *deferred = false;
  if (shift) {
    // The mark stays put, so later Shift+clicks turn about it: mark 3 and a click on 6 select 3 to
    // 6, then a click on 1 selects 1 to 3. With Ctrl held too, rows outside the range stay
    // selected.
    int from = lv->Valid(lv->mark) ? lv->mark : item;
    lv->SelectRange(from, item, ctrl);
    if (!lv->Valid(lv->mark)) lv->mark = item;
  } else if (ctrl) {
    UINT now = lv->StateOf(item) & LVIS_SELECTED;
    lv->SetState(item, now ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    lv->MoveFocus(item);
    lv->mark = item;
  } else if ((lv->StateOf(item) & LVIS_SELECTED) && lv->selected > 1) {
    // Other selected items stay until the button comes up without a drag,
    // so a selection can be dragged as a whole.
    lv->MoveFocus(item);
    lv->mark = item;
    *deferred = true;
  } else {
    lv->SelectOnly(item);
    lv->mark = item;
  }
}

// Whether the button press being handled, on `item` (-1: below the rows),
// was queued before the program moved that row.
bool AimedAtMovedRows(ListView* lv, UINT msg, WPARAM wp, LPARAM lp, int item) {
  const uint64_t order = platform::user::HandledInputOrder(lv->hwnd, msg, wp, lp);
  if (order == 0) return false;  // sent by a program: the rows there now
  auto& moves = lv->moves;
  // Moves made before this press was queued: no later press waited for them.
  while (!moves.empty() && moves.front().inputMark < order) moves.pop_front();
  if (moves.empty()) return false;
  int first = moves.front().from;
  for (const auto& m : moves) first = std::min(first, m.from);
  // A move is taken to shift the rows from `first` down: with first 5, a press on row 3 stands and
  // one on row 7 is void. A press below the rows counts as the row after the last.
  const int row = item >= 0 ? item : lv->Count();
  return row >= first;
}

void DeselectAll(ListView* lv) {
  for (int k = 0; k < lv->Count() && lv->selected > 0; ++k)
    if (lv->StateOf(k) & LVIS_SELECTED) lv->SetState(k, 0, LVIS_SELECTED);
}

void KeyMove(ListView* lv, int target) {
  if (lv->Count() == 0) return;
  target = std::clamp(target, 0, lv->Count() - 1);
  bool multi = !(lv->style & LVS_SINGLESEL);
  bool ctrl = multi && GetKeyState(VK_CONTROL) < 0;
  bool shift = multi && GetKeyState(VK_SHIFT) < 0;
  if (shift) {
    // The fixed end of a Shift range is the mark, else the focused row, else the target itself,
    // and it becomes the mark if there was none.
    int from = lv->Valid(lv->mark) ? lv->mark : (lv->Valid(lv->focus) ? lv->focus : target);
    lv->SelectRange(from, target, ctrl);
    if (!lv->Valid(lv->mark)) lv->mark = from;
  } else if (ctrl) {
    // Focus alone moves, so Ctrl+Space can then toggle a row without losing the others.
    lv->MoveFocus(target);
  } else {
    lv->SelectOnly(target);
    lv->mark = target;
  }
  lv->EnsureVisible(target, false);
}

void TypeAhead(ListView* lv, WCHAR ch) {
  DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps. A pause of more than 1000 ms
  // starts a new string.
  if (now - lv->searchTime > 1000) lv->search.clear();
  lv->searchTime = now;
  lv->search.push_back(ch);
  // One letter typed again and again steps through its matches: "bbb" searches for "b", while "ba"
  // is searched whole.
  bool repeated = std::all_of(lv->search.begin(), lv->search.end(), [&](char16_t c) { return c == lv->search[0]; });
  std::u16string key = repeated ? std::u16string(1, lv->search[0]) : lv->search;
  LVFINDINFOW fi{};
  fi.flags = LVFI_PARTIAL | LVFI_WRAP;
  fi.psz = reinterpret_cast<LPCWSTR>(key.c_str());
  // A new letter starts after the focused item; a longer string may stay on it.
  int start = lv->focus;
  if (!repeated || lv->search.size() == 1) {
    // One back, so the focused item is tried first: with focus 4, "ba" starts from 3 and may stay
    // on 4.
    if (lv->search.size() > 1) start = lv->focus - 1;
  }
  int found = lv->Find(start, fi);
  if (found < 0) {
    MessageBeep(0);
    return;
  }
  lv->SelectOnly(found);
  lv->mark = found;
  lv->EnsureVisible(found, false);
}

}  // namespace

// Notes that rows from `from` on have moved, stamped with the input queued so far, for
// AimedAtMovedRows to compare with a later press.
void ListView::RowsMoved(int from) {
  const uint64_t mark = platform::user::InputQueuedSoFar();
  if (!moves.empty() && moves.back().inputMark == mark) {
    moves.back().from = std::min(moves.back().from, from);
  } else {
    moves.push_back(MoveUnderInput{mark, from});
    if (moves.size() > kMovesKept) {
      // The oldest two merged, on the safe side: a press queued before the
      // first counts as aimed at the rows either moved.
      moves[1].from = std::min(moves[0].from, moves[1].from);
      moves.pop_front();
    }
  }
  // `active` stays set, so the release still gives up the capture and reports a click, with item
  // -1.
  if (press.active) {
    press.item = -1;
    press.deferred = false;
    press.onLabel = false;
    press.wasSelectedFocused = false;
  }
}

void ListView::SelectOnly(int i) {
  for (int k = 0; k < Count(); ++k) {
    if (k == i) continue;
    // The focus bit is cleared just on the row that has it. With an invalid `i` the loop still
    // clears the rows, and nothing is set after it.
    UINT mask = LVIS_SELECTED | (k == focus ? LVIS_FOCUSED : 0);
    if (StateOf(k) & mask) SetState(k, 0, mask);
  }
  if (Valid(i)) SetState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Either end may be the larger: 5 to 2 covers 2 to 5. The focus ends on `to`, which must be a
// valid row; it is left out of the loop because the last call sets its selection and focus
// together.
void ListView::SelectRange(int from, int to, bool keepOthers) {
  int lo = std::min(from, to), hi = std::max(from, to);
  if (Valid(focus) && focus != to) SetState(focus, 0, LVIS_FOCUSED);
  if (!keepOthers)
    for (int k = 0; k < Count() && selected > 0; ++k)
      if ((k < lo || k > hi) && (StateOf(k) & LVIS_SELECTED)) SetState(k, 0, LVIS_SELECTED);
  for (int k = lo; k <= hi && k < Count(); ++k)
    if (k != to && !(StateOf(k) & LVIS_SELECTED)) SetState(k, LVIS_SELECTED, LVIS_SELECTED);
  SetState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListView::MoveFocus(int i) {
  if (Valid(focus) && focus != i) SetState(focus, 0, LVIS_FOCUSED);
  if (Valid(i)) SetState(i, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListView::ToggleCheck(int i) {
  if (!Valid(i)) return;
  // The state image number sits in bits 12 to 15: 1 is unchecked, 2 checked. 0x2000 gives 2 and
  // becomes 1; 1 or no image becomes 2.
  UINT n = (StateOf(i) & LVIS_STATEIMAGEMASK) >> 12;
  SetState(i, INDEXTOSTATEIMAGEMASK(n == 2 ? 1u : 2u), LVIS_STATEIMAGEMASK);
}

bool OnMouse(ListView* lv, UINT msg, WPARAM wp, LPARAM lp) {
  POINT pt = PointOf(lp);
  HWND hwnd = lv->hwnd;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
      // The second press of a double click whose first one was voided is
      // a first press itself.
      bool dbl = (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK) && !lv->lastPressVoided;
      KillTimer(hwnd, kEditTimer);
      // Ending the edit and taking the focus can run the owner's code, so both come before the hit
      // test, which then sees the rows as they are.
      if (lv->edit) EndEdit(lv, false);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return true;
      UINT flags = 0;
      int sub = 0;
      int item = lv->HitTest(pt, &flags, nullptr);
      if (lv->Report() && item >= 0) lv->HitTest(pt, &flags, &sub);
      if (sub < 0) sub = 0;
      lv->press = ListView::Press{};
      lv->lastPressVoided = AimedAtMovedRows(lv, msg, wp, lp, item);
      if (lv->lastPressVoided) {
        // Without `active` or a capture, moves start no drag, and the matching release is
        // swallowed by the `voided` test.
        lv->press.voided = true;
        lv->press.right = right;
        return true;
      }
      if (item >= 0 && (flags & LVHT_ONITEMSTATEICON) && (lv->exStyle & LVS_EX_CHECKBOXES) && !right) {
        lv->ToggleCheck(item);
      } else if (item >= 0) {
        // Read before the click changes the selection: the release starts the label-edit timer
        // just for a row that was already selected and focused.
        lv->press.wasSelectedFocused = (lv->StateOf(item) & LVIS_SELECTED) && lv->focus == item;
        if (right) {
          // A right press on a selected row keeps the whole selection, for the menu that may
          // follow.
          if (!(lv->StateOf(item) & LVIS_SELECTED)) {
            lv->SelectOnly(item);
            lv->mark = item;
          } else {
            lv->MoveFocus(item);
          }
        } else {
          // With Ctrl kept, the second press of a double click would toggle back the row the first
          // one toggled.
          ClickSelect(lv, item, dbl ? (wp & ~(MK_CONTROL | MK_SHIFT)) : wp, &lv->press.deferred);
        }
      } else if (!(wp & (MK_CONTROL | MK_SHIFT)) || (lv->style & LVS_SINGLESEL)) {
        DeselectAll(lv);
      }
      if (!IsWindow(hwnd)) return true;
      // A double press returns before `active` is set, so its release makes no click. With
      // one-click activation the first release has already activated the item.
      if (dbl) {
        lv->NotifyActivate(right ? NM_RDBLCLK : NM_DBLCLK, item, sub, pt, KeyFlags());
        if (!right && IsWindow(hwnd) && !(lv->exStyle & LVS_EX_ONECLICKACTIVATE)) Activate(lv, item, sub, pt);
        return true;
      }
      lv->press.active = true;
      lv->press.right = right;
      lv->press.item = item;
      lv->press.subItem = sub;
      lv->press.pt = pt;
      lv->press.keys = static_cast<UINT>(wp);
      lv->press.onLabel = item >= 0 && (flags & LVHT_ONITEMLABEL);
      SetCapture(hwnd);
      return true;
    }
    case WM_MOUSEMOVE: {
      if (lv->press.active) {
        // The distance must exceed the system limit: with 4, a shift of 5 begins a drag. A press
        // whose row was lost has item -1 and can't.
        if (lv->press.item >= 0 && (std::abs(pt.x - lv->press.pt.x) > GetSystemMetrics(SM_CXDRAG) ||
                                    std::abs(pt.y - lv->press.pt.y) > GetSystemMetrics(SM_CYDRAG))) {
          int item = lv->press.item;
          bool right = lv->press.right;
          // Cleared before the owner is told, so later moves start no second drag and the release
          // is no click.
          lv->press.active = false;
          if (GetCapture() == hwnd) ReleaseCapture();
          lv->NotifyListView(right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, item, 0, 0, 0, 0, lv->press.pt, 0);
        }
        return true;
      }
      if (lv->exStyle & (LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE)) {
        UINT flags = 0;
        int item = lv->HitTest(pt, &flags, nullptr);
        if (item != lv->hot) {
          NMLISTVIEW nm{};
          nm.iItem = item;
          nm.ptAction = pt;
          if (!lv->Notify(LVN_HOTTRACK, &nm.hdr)) {
            int old = lv->hot;
            lv->hot = item;
            lv->InvalidateItem(old);
            lv->InvalidateItem(item);
          }
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | ((lv->exStyle & LVS_EX_TRACKSELECT) ? TME_HOVER : 0u), hwnd,
                              lv->hoverTime};
          TrackMouseEvent(&tme);
        }
      }
      return true;
    }
    case WM_MOUSEHOVER: {
      if ((lv->exStyle & LVS_EX_TRACKSELECT) && lv->Valid(lv->hot)) {
        NMHDR nm{};
        if (!lv->Notify(NM_HOVER, &nm) && IsWindow(hwnd) && lv->Valid(lv->hot)) {
          lv->SelectOnly(lv->hot);
          lv->mark = lv->hot;
        }
      }
      return true;
    }
    case WM_MOUSELEAVE: {
      int old = lv->hot;
      lv->hot = -1;
      lv->InvalidateItem(old);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      bool right = msg == WM_RBUTTONUP;
      if (lv->press.voided && lv->press.right == right) {
        lv->press.voided = false;
        return true;
      }
      if (!lv->press.active || lv->press.right != right) return right ? false : true;
      // Copied, as the calls below can run owner code that changes `press`.
      ListView::Press p = lv->press;
      lv->press.active = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (p.deferred && lv->Valid(p.item)) {
        lv->SelectOnly(p.item);
      }
      if (!IsWindow(hwnd)) return true;
      if (right) {
        // A nonzero answer suppresses the context menu. The menu gets the release point in screen
        // coordinates, the notification the point of the press.
        if (!lv->NotifyActivate(NM_RCLICK, p.item, p.subItem, p.pt, KeyFlags()) && IsWindow(hwnd)) {
          POINT screen = pt;
          ClientToScreen(hwnd, &screen);
          SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        }
        return true;
      }
      lv->NotifyActivate(NM_CLICK, p.item, p.subItem, p.pt, KeyFlags());
      if (!IsWindow(hwnd)) return true;
      if (lv->exStyle & LVS_EX_ONECLICKACTIVATE) Activate(lv, p.item, p.subItem, p.pt);
      if ((lv->style & LVS_EDITLABELS) && p.wasSelectedFocused && p.onLabel && !(p.keys & (MK_CONTROL | MK_SHIFT)) &&
          IsWindow(hwnd)) {
        lv->editItem = -1;
        // Waits for the double-click time, so a second press can still stop the timer and make a
        // double click.
        SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
      }
      return true;
    }
    default:
      return false;
  }
}

bool OnKey(ListView* lv, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = lv->hwnd;
  if (msg == WM_CHAR) {
    WCHAR ch = static_cast<WCHAR>(wp);
    // Control characters and letters typed with Ctrl start no search; of these, Enter and space
    // still count as handled.
    if (ch < 0x20 || GetKeyState(VK_CONTROL) < 0) return ch == 0x20 || ch == '\r';
    TypeAhead(lv, ch);
    return true;
  }
  if (msg != WM_KEYDOWN) return false;
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(wp);
  kd.flags = 0;
  (void)lp;
  // The owner's answer isn't used, but it may destroy the window or change the rows; count and
  // focus are read after it.
  lv->Notify(LVN_KEYDOWN, &kd.hdr);
  if (!IsWindow(hwnd)) return true;
  int n = lv->Count();
  int f = lv->focus;
  int view = lv->View();
  int per = std::max(1, lv->PerPage());
  // Up and Down move by a whole row of icons: with 5 columns, Up from 7 goes to 2.
  int cols = (view == LVS_ICON || view == LVS_SMALLICON) ? lv->IconColumns() : 1;
  int perCol = view == LVS_LIST ? lv->ItemsPerListColumn() : 1;
  switch (wp) {
    case VK_UP:
      KeyMove(lv, f < 0 ? 0 : f - cols);
      return true;
    case VK_DOWN:
      KeyMove(lv, f < 0 ? 0 : f + cols);
      return true;
    case VK_LEFT:
    case VK_RIGHT: {
      int dir = wp == VK_LEFT ? -1 : 1;
      if (view == LVS_REPORT) {
        lv->ScrollTo(lv->top, lv->scrollX + dir * 10, lv->scrollY);
        return true;
      }
      int step = view == LVS_LIST ? perCol : 1;
      KeyMove(lv, f < 0 ? 0 : f + dir * step);
      return true;
    }
    case VK_HOME:
      KeyMove(lv, 0);
      return true;
    case VK_END:
      KeyMove(lv, n - 1);
      return true;
    case VK_PRIOR:
      if (view == LVS_REPORT) {
        // First to the top row, then back a page less one: with top 20 and 10 per page, 25 goes to
        // 20, then to 11.
        KeyMove(lv, f != lv->top ? lv->top : f - (per - 1));
      } else {
        KeyMove(lv, f - std::max(1, per / 2));
      }
      return true;
    case VK_NEXT:
      if (view == LVS_REPORT) {
        int last = std::min(n - 1, lv->top + per - 1);
        KeyMove(lv, f != last ? last : f + (per - 1));
      } else {
        KeyMove(lv, f + std::max(1, per / 2));
      }
      return true;
    case VK_SPACE:
      if (!lv->Valid(f)) return true;
      if (GetKeyState(VK_CONTROL) < 0 && !(lv->style & LVS_SINGLESEL)) {
        lv->SetState(f, (lv->StateOf(f) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        lv->mark = f;
      } else if (lv->exStyle & LVS_EX_CHECKBOXES) {
        lv->ToggleCheck(f);
      } else if (!(lv->StateOf(f) & LVIS_SELECTED)) {
        lv->SelectOnly(f);
        lv->mark = f;
      }
      return true;
    case VK_RETURN: {
      NMHDR nm{};
      lv->Notify(NM_RETURN, &nm);
      if (IsWindow(hwnd) && lv->Valid(lv->focus)) Activate(lv, lv->focus, 0, POINT{0, 0});
      return true;
    }
    case VK_F2:
      if ((lv->style & LVS_EDITLABELS) && lv->Valid(f)) BeginEdit(lv, f);
      return true;
    default:
      return false;
  }
}

void OnScroll(ListView* lv, UINT msg, WPARAM wp) {
  bool vert = msg == WM_VSCROLL;
  int code = LOWORD(wp);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(lv->hwnd, vert ? SB_VERT : SB_HORZ, &si);
  RECT rc = lv->Client();
  int view = lv->View();
  // Report rows scroll by rows; everything else by pixels.
  int line = vert ? (view == LVS_REPORT ? 1 : lv->RowHeight()) : (view == LVS_LIST ? lv->ListColumnWidth() : 10);
  // A list-view page is the whole columns that fit, at least one: columns of 120 in a client of
  // 400 give 3 * 120 = 360.
  int page = vert ? (view == LVS_REPORT ? std::max(1, lv->PerPage()) : rc.bottom)
                  : (view == LVS_LIST ? std::max(lv->ListColumnWidth(), (rc.right / std::max(1, lv->ListColumnWidth())) * lv->ListColumnWidth()) : rc.right);
  int pos = si.nPos;
  // The horizontal codes share these values (SB_LINELEFT is SB_LINEUP), so one switch serves both
  // bars.
  switch (code) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The 32-bit track position; the one in `wp` has 16 bits.
      pos = si.nTrackPos;
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      pos = si.nMax;
      break;
    default:
      return;
  }
  if (vert) {
    // Pixel positions are held to nMax - nPage + 1: nMax 999 and a page of 200 allow 800, which is
    // also where SB_BOTTOM ends up.
    if (view == LVS_REPORT)
      lv->ScrollTo(pos, lv->scrollX, lv->scrollY);
    else
      lv->ScrollTo(lv->top, lv->scrollX, std::min(pos, std::max(0, si.nMax - static_cast<int>(si.nPage) + 1)));
  } else {
    lv->ScrollTo(lv->top, pos, lv->scrollY);
  }
}

void OnWheel(ListView* lv, int delta) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Whole notches count: a delta of 60 gives 0 and doesn't scroll. A positive delta, away from the
  // user, makes `rows` negative: 120 with 3 lines gives -3.
  int notches = delta / WHEEL_DELTA;
  if (notches == 0) return;
  int rows = -notches * static_cast<int>(lines);
  // List view moves one column per notch whatever the line setting.
  if (lv->Report())
    lv->ScrollTo(lv->top + rows, lv->scrollX, lv->scrollY);
  else if (lv->View() == LVS_LIST)
    lv->ScrollTo(lv->top, lv->scrollX - notches * lv->ListColumnWidth(), lv->scrollY);
  else
    lv->ScrollTo(lv->top, lv->scrollX, lv->scrollY + rows * lv->RowHeight());
}

}  // namespace platform::listview
