// The tab control's window procedure: items, selection with its
// notifications, the mouse and keyboard, and the sizes and styles.
#include <algorithm>
#include <cstring>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/tabctrl_internal.h"
#include "platform/controls/dialog.h"
#include "platform/user/scroll.h"
#include "platform/user/winclass.h"

namespace platform::tab {

namespace {

// Turns window messages into changes of one Tab per window, made at WM_NCCREATE and deleted at
// WM_NCDESTROY. Changes that can move tabs go through Relayout, which repaints everything; changes
// of look only go through InvalidateTabs, which spares the display area. Clicks and arrow keys
// reach SelectByUser, which asks the parent first, while TCM_SETCURSEL selects without any
// notification. Notifications can destroy the window, so code that continues after one checks that
// it still exists. Indexes of the selected and focused tab are -1 for none and shift with
// insertions and deletions.
Tab* FromHwnd(HWND hwnd) { return reinterpret_cast<Tab*>(GetWindowLongPtrW(hwnd, 0)); }

void Relayout(Tab* t) {
  t->Layout();
  InvalidateRect(t->hwnd, nullptr, TRUE);
}

// Invalidates the tabs and the pane's border but not the display area: a
// change of focus, hot tab or selection leaves the pane's inside as it is,
// so that the pages a dialog lays over it (siblings below the control) are
// not painted over.
void InvalidateTabs(Tab* t) {
  RECT client, inside;
  GetClientRect(t->hwnd, &client);
  inside = client;
  t->AdjustRect(false, &inside);
  // With no display area left the four bands would not describe the control properly, so all of it
  // is repainted.
  if (inside.left >= inside.right || inside.top >= inside.bottom) {
    InvalidateRect(t->hwnd, nullptr, TRUE);
    return;
  }
  // For a client of 200 by 100 and an inside of 4, 24, 196, 96 these are the top 24 rows, the
  // bottom 4 rows, and 4 columns at each side between them.
  const RECT bands[] = {{client.left, client.top, client.right, inside.top},
                        {client.left, inside.bottom, client.right, client.bottom},
                        {client.left, inside.top, inside.left, inside.bottom},
                        {inside.right, inside.top, client.right, inside.bottom}};
  for (const RECT& band : bands)
    if (band.left < band.right && band.top < band.bottom) InvalidateRect(t->hwnd, &band, TRUE);
}

// Returns the parent's answer, which matters for TCN_SELCHANGING and NM_RCLICK.
LRESULT NotifyCode(Tab* t, UINT code) {
  NMHDR nm{};
  return cc::SendNotify(t->hwnd, t->notify, code, &nm);
}

// Brings item i into the scrolled single line.
void ScrollInto(Tab* t, int i) {
  // Multiline and vertical controls do not scroll, so firstVisible stays as it is for them.
  if (!t->Valid(i) || (t->Style() & (TCS_MULTILINE | TCS_VERTICAL))) return;
  RECT r, client;
  if (!t->ItemRect(i, &r)) return;
  GetClientRect(t->hwnd, &client);
  int limit = client.right;
  // Visible scroll arrows cover the end of the line, so a tab must end before them to count as in
  // view.
  if (t->arrows && IsWindowVisible(t->arrows)) {
    RECT ar;
    GetWindowRect(t->arrows, &ar);
    MapWindowPoints(nullptr, t->hwnd, reinterpret_cast<POINT*>(&ar), 2);
    limit = ar.left;
  }
  if (i < t->firstVisible) {
    t->firstVisible = i;
  } else {
    // Layout must run after each step because ItemRect reads the placed positions. With tabs 60
    // wide and a limit of 150, tab 3 ends at 240, then 180, then 120, so firstVisible stops at 2.
    // A tab wider than the view ends the loop by becoming first itself.
    while (t->firstVisible < i && t->ItemRect(i, &r) && r.right > limit) {
      ++t->firstVisible;
      t->Layout();
    }
  }
  t->Layout();
}

// Selects item i as the user does: TCN_SELCHANGING, which the parent may
// refuse, then TCN_SELCHANGE.
bool SelectByUser(Tab* t, int i) {
  if (!t->Valid(i) || i == t->cur) return false;
  // Copied because a handler may destroy the control and with it t; the handle can still be tested
  // afterwards.
  HWND self = t->hwnd;
  if (NotifyCode(t, TCN_SELCHANGING)) return false;
  // IsWindow has to come first, since t may be freed. The index is tested again because the
  // handler may have deleted tabs.
  if (!IsWindow(self) || !t->Valid(i)) return false;
  t->cur = i;
  t->focus = i;
  ScrollInto(t, i);
  t->Layout();
  InvalidateTabs(t);
  // Comes last: the handler may destroy the control, and nothing of t is touched after it.
  NotifyCode(t, TCN_SELCHANGE);
  return true;
}

// A TCM_INSERTITEM / TCM_SETITEM record read in either character set.
struct ItemIn {
  UINT mask = 0;
  DWORD state = 0, stateMask = 0;
  std::u16string text;
  int image = -1;
  // Points at the lParam field inside the caller's record, where the extra bytes begin, so it is
  // valid only while the message is handled.
  const BYTE* param = nullptr;
};

ItemIn ReadItem(LPARAM lp, bool ansi) {
  ItemIn in;
  if (ansi) {
    auto* a = reinterpret_cast<const TCITEMA*>(lp);
    in.mask = a->mask;
    in.state = a->dwState;
    in.stateMask = a->dwStateMask;
    // The text pointer is read only if the mask names it, as callers may leave it unset otherwise.
    if (a->mask & TCIF_TEXT) in.text = cc::FromA(a->pszText);
    in.image = a->iImage;
    in.param = reinterpret_cast<const BYTE*>(&a->lParam);
  } else {
    auto* w = reinterpret_cast<const TCITEMW*>(lp);
    in.mask = w->mask;
    in.state = w->dwState;
    in.stateMask = w->dwStateMask;
    if (w->mask & TCIF_TEXT) in.text = cc::FromW(w->pszText);
    in.image = w->iImage;
    in.param = reinterpret_cast<const BYTE*>(&w->lParam);
  }
  return in;
}

void Apply(Tab* t, Item& it, const ItemIn& in) {
  if (in.mask & TCIF_TEXT) it.text = in.text;
  if (in.mask & TCIF_IMAGE) it.image = in.image;
  // Only the bits in the mask change: state 1 given value 2 with mask 2 becomes 3.
  if (in.mask & TCIF_STATE) it.state = (it.state & ~in.stateMask) | (in.state & in.stateMask);
  // Copies as many bytes as the tab's extra block holds, beginning at lParam. A program that set a
  // larger size must pass a record extended to match.
  if (in.mask & TCIF_PARAM) std::memcpy(it.extra.data(), in.param, it.extra.size());
  (void)t;
}

LRESULT InsertItem(Tab* t, int index, LPARAM lp, bool ansi) {
  if (!lp || index < 0) return -1;
  ItemIn in = ReadItem(lp, ansi);
  Item it;
  // Must come before Apply, which takes the number of bytes to copy from this block's size.
  it.extra.assign(static_cast<size_t>(t->cbExtra), 0);
  Apply(t, it, in);
  // An index beyond the end appends, and the index really used is returned.
  index = std::min(index, t->Count());
  t->items.insert(t->items.begin() + index, std::move(it));
  // Keeps the same tab selected: with tab 2 selected, an insertion at 1 makes it 3. A selection of
  // -1 stays, because index is not negative.
  if (t->cur >= index) ++t->cur;
  if (t->focus >= index) ++t->focus;
  // The first tab of an empty control becomes selected and focused without a notification.
  if (t->Count() == 1) t->cur = t->focus = 0;
  Relayout(t);
  return index;
}

LRESULT GetItem(Tab* t, int index, LPARAM lp, bool ansi) {
  if (!t->Valid(index) || !lp) return FALSE;
  const Item& it = t->items[static_cast<size_t>(index)];
  // Both forms share the layout but for the text pointer's type.
  auto* w = reinterpret_cast<TCITEMW*>(lp);
  if (w->mask & TCIF_TEXT) {
    if (ansi) cc::CopyOutA(it.text, reinterpret_cast<TCITEMA*>(lp)->pszText, w->cchTextMax);
    else cc::CopyOutW(it.text, w->pszText, w->cchTextMax);
  }
  if (w->mask & TCIF_IMAGE) w->iImage = it.image;
  // Returns just the state bits the caller asked for in dwStateMask.
  if (w->mask & TCIF_STATE) w->dwState = it.state & w->dwStateMask;
  // Writes the whole extra block from lParam onward, so the caller's record needs room for the
  // size set with TCM_SETITEMEXTRA.
  if (w->mask & TCIF_PARAM) std::memcpy(&w->lParam, it.extra.data(), it.extra.size());
  return TRUE;
}

void OnKey(Tab* t, WPARAM vk, LPARAM lp) {
  NMTCKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(vk);
  nm.flags = HIWORD(lp);
  HWND self = t->hwnd;
  // The parent hears of every key before the control acts on it. Its handler may destroy the
  // window, hence the test before t is used again.
  cc::SendNotify(self, t->notify, TCN_KEYDOWN, &nm.hdr);
  if (!IsWindow(self) || t->Count() == 0) return;
  int step = 0;
  if (vk == VK_LEFT || vk == VK_UP) step = -1;
  if (vk == VK_RIGHT || vk == VK_DOWN) step = 1;
  if (!step) return;
  // Starts from the focused tab, else from the selected one, else from the first.
  int from = t->Valid(t->focus) ? t->focus : std::max(t->cur, 0);
  // Stops at both ends without wrapping: right on the last tab gives the same index, and nothing
  // happens.
  int to = std::clamp(from + step, 0, t->Count() - 1);
  if (to == from) return;
  // Arrow keys on buttons move the focus alone; on tabs they select at once, with the
  // notifications.
  if (t->Buttons()) {
    t->focus = to;
    InvalidateTabs(t);
  } else {
    SelectByUser(t, to);
  }
}

void OnButtonDown(Tab* t, LPARAM lp) {
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  DWORD style = t->Style();
  // Tabs take the focus on a click unless TCS_FOCUSNEVER is set. Buttons take it only with
  // TCS_FOCUSONBUTTONDOWN.
  bool takeFocus = !(style & TCS_FOCUSNEVER) && (!t->Buttons() || (style & TCS_FOCUSONBUTTONDOWN));
  if (takeFocus && GetFocus() != t->hwnd) SetFocus(t->hwnd);
  UINT flags = 0;
  int i = t->HitTest(pt, &flags);
  if (i < 0) return;
  // Ctrl with a click toggles one button's pressed state. The selection stays where it was and no
  // selection notification is sent.
  if (t->Buttons() && (style & TCS_MULTISELECT) && (GetKeyState(VK_CONTROL) & 0x8000)) {
    t->items[static_cast<size_t>(i)].state ^= TCIS_BUTTONPRESSED;
    InvalidateTabs(t);
    return;
  }
  SelectByUser(t, i);
}

// Only the tabs take the mouse: elsewhere (the display area, the strip
// beyond the last tab) the point goes on to the window below, such as the
// page laid over the display area, or the parent.
LRESULT OnNcHitTest(Tab* t, LPARAM lp) {
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  ScreenToClient(t->hwnd, &pt);
  // HTTRANSPARENT makes the system offer the point to the windows beneath that belong to the same
  // thread.
  if (t->HitTest(pt, nullptr) < 0) return HTTRANSPARENT;
  return DefWindowProcW(t->hwnd, WM_NCHITTEST, 0, lp);
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Tab* t = FromHwnd(hwnd);
  if (!t) {
    if (msg == WM_NCCREATE) {
      t = new Tab;
      t->hwnd = hwnd;
      t->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      t->unicodeParent = cc::AskParentUnicode(hwnd, t->notify);
      // Tips come from the tooltip control once that class is registered.
      if (t->Style() & TCS_TOOLTIPS) {
        t->tooltips = CreateWindowExW(0, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                                      nullptr);
        // Without the tooltip class the creation fails, and the control works on with no tips and
        // no notification.
        if (t->tooltips) {
          NMHDR nm{};
          cc::SendNotify(hwnd, t->notify, NM_TOOLTIPSCREATED, &nm);
        }
      }
      t->Layout();
      return 0;
    case WM_NCDESTROY:
      // An owned popup may have gone already with this window, hence the IsWindow test. A window
      // given by TCM_SETTOOLTIPS is destroyed here as well.
      if (t->tooltips && IsWindow(t->tooltips)) DestroyWindow(t->tooltips);
      SetWindowLongPtrW(hwnd, 0, 0);
      delete t;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      // A new font can change the tabs' sizes, so the layout is redone even when the caller asks
      // for no redraw.
      t->Layout();
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
      Relayout(t);
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased here; the painting is left to Paint, which avoids a flash between the
      // two.
      return 1;
    case WM_PAINT: {
      if (wp) {
        t->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      t->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      t->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      t->hasFocus = msg == WM_SETFOCUS;
      // On gaining the focus with no focused tab, the selected one takes that role, so the arrow
      // keys have a starting point.
      if (t->hasFocus && !t->Valid(t->focus)) t->focus = t->cur;
      InvalidateTabs(t);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      OnKey(t, wp, lp);
      return 0;
    case WM_NCHITTEST:
      return OnNcHitTest(t, lp);
    case WM_LBUTTONDOWN:
      OnButtonDown(t, lp);
      return 0;
    case WM_LBUTTONUP:
      NotifyCode(t, NM_CLICK);
      return 0;
    case WM_RBUTTONUP:
      // An answer of zero lets the default handling go on, which produces WM_CONTEXTMENU; any
      // other answer stops that.
      if (!NotifyCode(t, NM_RCLICK)) DefWindowProcW(hwnd, msg, wp, lp);
      return 0;
    case WM_MOUSEMOVE: {
      if (!(t->Style() & TCS_HOTTRACK)) return 0;
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      int hot = t->HitTest(pt, nullptr);
      // Repaints only when the mouse enters another tab, not on every move.
      if (hot != t->hot) {
        t->hot = hot;
        InvalidateTabs(t);
        // A request for WM_MOUSELEAVE is used up once it is delivered, so it is made again when
        // the hot tab changes. Without it the last hot tab would stay lit.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&tme);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (t->hot != -1) {
        t->hot = -1;
        InvalidateTabs(t);
      }
      return 0;
    case WM_HSCROLL:
      // Accepts only the final position from the control's own arrows, whose value is the index of
      // the first tab to show.
      if (reinterpret_cast<HWND>(lp) == t->arrows && t->arrows && LOWORD(wp) == SB_THUMBPOSITION) {
        t->firstVisible = static_cast<short>(HIWORD(wp));
        Relayout(t);
      }
      return 0;

    case TCM_GETITEMCOUNT:
      return t->Count();
    case TCM_INSERTITEMA:
    case TCM_INSERTITEMW:
      return InsertItem(t, static_cast<int>(wp), lp, msg == TCM_INSERTITEMA);
    case TCM_GETITEMA:
    case TCM_GETITEMW:
      return GetItem(t, static_cast<int>(wp), lp, msg == TCM_GETITEMA);
    case TCM_SETITEMA:
    case TCM_SETITEMW: {
      int i = static_cast<int>(wp);
      if (!t->Valid(i) || !lp) return FALSE;
      Apply(t, t->items[static_cast<size_t>(i)], ReadItem(lp, msg == TCM_SETITEMA));
      Relayout(t);
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wp);
      if (!t->Valid(i)) return FALSE;
      t->items.erase(t->items.begin() + i);
      // Deleting the selected tab leaves no selection, and the parent is not notified. Later tabs
      // move down one: with tab 3 selected, deleting 1 makes it 2.
      if (t->cur == i) t->cur = -1;
      else if (t->cur > i) --t->cur;
      if (t->focus == i) t->focus = -1;
      else if (t->focus > i) --t->focus;
      if (t->hot >= t->Count()) t->hot = -1;
      Relayout(t);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      t->items.clear();
      t->cur = t->focus = t->hot = -1;
      t->firstVisible = 0;
      Relayout(t);
      return TRUE;
    case TCM_GETITEMRECT:
      return lp && t->ItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
    case TCM_GETCURSEL:
      return t->cur;
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wp);
      // An invalid index leaves the selection alone. The same -1 is also returned when there was
      // no selection before.
      if (!t->Valid(i)) return -1;
      int old = t->cur;
      t->cur = t->focus = i;
      ScrollInto(t, i);
      t->Layout();
      InvalidateTabs(t);
      return old;
    }
    case TCM_GETCURFOCUS:
      return t->focus;
    case TCM_SETCURFOCUS: {
      int i = static_cast<int>(wp);
      if (!t->Valid(i)) return 0;
      // For buttons only the focus moves; for tabs this is a selection with its notifications,
      // which the parent can refuse.
      if (t->Buttons()) {
        t->focus = i;
        InvalidateTabs(t);
      } else if (i != t->cur) {
        SelectByUser(t, i);
      }
      return 0;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
      if (!info) return -1;
      return t->HitTest(info->pt, &info->flags);
    }
    case TCM_SETITEMEXTRA:
      // Allowed only while there are no tabs, because each tab's extra block gets its size when it
      // is inserted.
      if (t->Count() > 0 || static_cast<INT_PTR>(wp) < 0) return FALSE;
      t->cbExtra = static_cast<int>(wp);
      return TRUE;
    case TCM_ADJUSTRECT:
      if (lp) t->AdjustRect(wp != 0, reinterpret_cast<RECT*>(lp));
      return 0;
    case TCM_SETITEMSIZE: {
      // The old width is the one set earlier or, failing that, the first tab's present width. It
      // has to be read before Relayout places the tabs anew.
      int oldCx = t->itemSize.cx > 0 ? t->itemSize.cx : (t->Count() ? t->items[0].rc.right - t->items[0].rc.left : 0);
      int oldCy = t->itemHeight;
      t->itemSize.cx = static_cast<short>(LOWORD(lp));
      t->itemSize.cy = static_cast<short>(HIWORD(lp));
      Relayout(t);
      return MAKELRESULT(oldCx, oldCy);
    }
    case TCM_SETPADDING:
      t->padding.cx = static_cast<short>(LOWORD(lp));
      t->padding.cy = static_cast<short>(HIWORD(lp));
      Relayout(t);
      return 0;
    case TCM_GETROWCOUNT:
      return t->rows;
    case TCM_SETMINTABWIDTH: {
      int old = t->minTabWidth;
      t->minTabWidth = static_cast<int>(lp);
      Relayout(t);
      return old;
    }
    case TCM_HIGHLIGHTITEM: {
      int i = static_cast<int>(wp);
      if (!t->Valid(i)) return FALSE;
      DWORD& st = t->items[static_cast<size_t>(i)].state;
      st = LOWORD(lp) ? (st | TCIS_HIGHLIGHTED) : (st & ~static_cast<DWORD>(TCIS_HIGHLIGHTED));
      InvalidateTabs(t);
      return TRUE;
    }
    case TCM_DESELECTALL:
      for (int i = 0; i < t->Count(); ++i)
        if (!wp || i != t->focus) t->items[static_cast<size_t>(i)].state &= ~static_cast<DWORD>(TCIS_BUTTONPRESSED);
      InvalidateTabs(t);
      return 0;
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = t->images;
      t->images = reinterpret_cast<HIMAGELIST>(lp);
      Relayout(t);
      // The former list goes back to the caller and is not destroyed here.
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(t->images);
    case TCM_REMOVEIMAGE: {
      int img = static_cast<int>(wp);
      if (t->images) ImageList_Remove(t->images, img);
      for (Item& it : t->items) {
        // Removal shifts the later images down: after image 3 goes, a tab with 3 shows none and a
        // tab with 5 uses 4.
        if (it.image == img) it.image = -1;
        else if (it.image > img) --it.image;
      }
      Relayout(t);
      return 0;
    }
    case TCM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(t->tooltips);
    case TCM_SETTOOLTIPS:
      t->tooltips = reinterpret_cast<HWND>(wp);
      return 0;
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = t->exStyle;
      // A mask of zero means all bits, so lParam then replaces the whole style.
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      t->exStyle = (t->exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETEXTENDEDSTYLE:
      return t->exStyle;
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *t, &r)) return r;
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

}  // namespace platform::tab

namespace platform {

void RegisterTabClass() {
  // Registered once, on the first call. CS_HREDRAW and CS_VREDRAW repaint the whole control when
  // its size changes.
  static const bool done = cc::RegisterControlClass(WC_TABCONTROLW, &tab::TabProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  (void)done;
}

namespace {
// Registers nothing yet: it only ties RegisterTabClass to ICC_TAB_CLASSES during static
// initialisation.
const bool kTabInit = (AddCommonControlsInit(ICC_TAB_CLASSES, &RegisterTabClass), true);
}  // namespace

}  // namespace platform
