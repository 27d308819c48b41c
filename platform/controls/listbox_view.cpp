// The list box's painting, mouse and keyboard, and its message interface:
// owner-drawn items through WM_DRAWITEM, Shift/Ctrl extension of an
// extended selection, type-ahead by the typed prefix, WM_VKEYTOITEM and
// WM_CHARTOITEM for lists that want the keyboard, and the LB_ messages.
#include <algorithm>
#include <cstring>

#include "platform/base/mbcs.h"
#include "platform/controls/listbox_impl.h"
#include "platform/controls/listbox_internal.h"

#ifndef DLGC_WANTARROWS
// Turns window messages into changes of the list and reports them to the owner. The window
// procedure keeps the list object in the window's extra bytes, passes messages to Handle and lets
// DefWindowProcA take what Handle declines. Mouse and keyboard code finds an item index, then
// updates selection, caret and anchor, scrolls the item into view, requests a repaint and notifies
// last. The anchor and its remembered state carry over from one click or key to the next, which is
// how Shift extensions work. The "ListBox" class is registered during static initialization.
#define DLGC_WANTARROWS 0x0001
#endif
#ifndef DLGC_WANTCHARS
#define DLGC_WANTCHARS 0x0080
#endif

namespace platform::controls {
namespace {

// Typed characters within this time form one prefix.
constexpr LONG kTypeAheadMs = 1000;

// The key state as of the message being handled, not the present moment, so a modifier released
// since still counts.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Measures on the screen DC, so it works before the window has painted. Both results are at least
// 1 because they end up in divisions and sizes.
int TextHeight(HFONT font, int* aveWidth) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (aveWidth) *aveWidth = std::max<int>(1, tm.tmAveCharWidth);
  return std::max<int>(1, tm.tmHeight);
}

}  // namespace

// ---- Painting ----------------------------------------------------------------------------

void ListBoxImpl::DrawItem(HDC dc, int i, const RECT& rc, UINT action) {
  // A combo's list also looks disabled when the combo itself is.
  bool enabled = IsWindowEnabled(hwnd_) && (!combo_ || IsWindowEnabled(combo_));
  bool selected = IsSelected(i);
  bool focusHidden = (SendMessageA(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
  // The list of a combo never shows a focus rectangle of its own.
  bool focus = focused_ && i == caret_ && !combo_;
  // The owner paints the whole item, highlight and focus included; nothing below runs for
  // owner-draw lists.
  if (OwnerDraw()) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = CtlType();
    dis.CtlID = CtlId();
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED) |
                    (focusHidden ? ODS_NOFOCUSRECT : 0);
    dis.hwndItem = ItemWindow();
    dis.hDC = dc;
    dis.rcItem = rc;
    // This is the raw item data even in a list with strings, whereas Measure passes the text
    // pointer there.
    dis.itemData = i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].data : 0;
    SendMessageA(Owner(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (i < 0 || i >= Count()) return;
  const std::string& text = items_[static_cast<size_t>(i)].text;
  // All three branches record the colours in force, so the restore below is right for each, and
  // one item's colours do not leak into the next.
  COLORREF oldText = 0, oldBk = 0;
  if (selected) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
    oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    oldBk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  } else if (!enabled) {
    oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    oldBk = GetBkColor(dc);
  } else {
    oldText = GetTextColor(dc);
    oldBk = GetBkColor(dc);
  }
  // Lets the text sit on the highlight or on the brush Paint has already filled in.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (style_ & LBS_USETABSTOPS) {
    // Tab stops are counted from the item's left edge, so they move along when the list is
    // scrolled sideways. With no stops set, the system's default spacing applies.
    TabbedTextOutA(dc, rc.left + 1, rc.top, text.c_str(), static_cast<int>(text.size()),
                   static_cast<int>(tabs_.size()), tabs_.empty() ? nullptr : tabs_.data(), rc.left + 1);
  } else {
    RECT clip = rc;
    ExtTextOutA(dc, rc.left + 1, rc.top, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  if (focus && !focusHidden) DrawFocusRect(dc, &rc);
}

void ListBoxImpl::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  HWND owner = Owner();
  // The owner may set text and background colours on the DC while choosing the brush; DrawItem
  // uses them for items that are neither selected nor disabled. Without an owner or an answer the
  // system default applies.
  HBRUSH brush = nullptr;
  if (owner)
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(owner, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProcA(hwnd_, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  FillRect(dc, &client, brush);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(font_));
  int first = top_;
  for (int i = first; i < Count(); ++i) {
    RECT rc;
    ItemRect(i, &rc);
    if (rc.top >= client.bottom || rc.left >= client.right) {
      // In one column all later items lie further down, so the loop can stop; with several columns
      // the item is just skipped.
      if (!(style_ & LBS_MULTICOLUMN)) break;
      continue;
    }
    if (!OwnerDraw() && !(style_ & LBS_MULTICOLUMN)) rc.right = std::max(rc.right, client.right);
    DrawItem(dc, i, rc, ODA_DRAWENTIRE);
  }
  // An empty list with the focus still shows where the caret is.
  if (Count() == 0 && focused_ && !combo_ && !(SendMessageA(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT rc{0, 0, client.right, itemHeight_};
    DrawFocusRect(dc, &rc);
  }
  SelectObject(dc, oldFont);
}

// ---- Mouse ----------------------------------------------------------------------------

void ListBoxImpl::ExtendedClick(int index, bool shift, bool ctrl) {
  // Shift selects from the anchor to the item and leaves the anchor alone, so a further Shift
  // click extends from the same place. With Ctrl as well, other items keep their state and the
  // range takes the anchor's: if a Ctrl click deselected item 2, Ctrl+Shift on 5 deselects 2 to 5.
  if (shift) {
    if (anchor_ < 0) anchor_ = index;
    if (!ctrl) ClearAll();
    SelectRange(anchor_, index, ctrl ? anchorSelect_ : true);
  } else if (ctrl) {
    LbItem& it = items_[static_cast<size_t>(index)];
    // Ctrl alone toggles one item and remembers the result as the state for later extensions.
    it.selected = !it.selected;
    anchor_ = index;
    anchorSelect_ = it.selected;
  } else {
    ClearAll();
    items_[static_cast<size_t>(index)].selected = true;
    anchor_ = index;
    anchorSelect_ = true;
  }
  caret_ = index;
}

void ListBoxImpl::OnMouseDown(POINT pt, bool dbl) {
  // A combo's list leaves the focus where it is.
  if (!combo_ && GetFocus() != hwnd_) SetFocus(hwnd_);
  bool outside = false;
  int index = ItemFromPoint(pt, &outside);
  // The first press of the pair has already made the selection, so the second one only reports,
  // and only on an item.
  if (dbl) {
    if (!outside && Count()) Notify(LBN_DBLCLK);
    return;
  }
  if (!Count()) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!PtInRect(&client, pt)) return;
  // Capture keeps mouse moves coming when the pointer leaves the window, so a drag can go on;
  // captured_ marks the drag for OnMouseMove.
  SetCapture(hwnd_);
  captured_ = true;
  if (style_ & LBS_NOSEL) {
    SetCaret(index, true);
    return;
  }
  if (outside && !(style_ & LBS_MULTICOLUMN)) index = Count() - 1;
  if (style_ & LBS_MULTIPLESEL) {
    LbItem& it = items_[static_cast<size_t>(index)];
    it.selected = !it.selected;
    caret_ = anchor_ = index;
    EnsureVisible(index);
    Redraw();
    Notify(LBN_SELCHANGE);
  } else if (style_ & LBS_EXTENDEDSEL) {
    ExtendedClick(index, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
    EnsureVisible(index);
    Redraw();
    Notify(LBN_SELCHANGE);
  } else {
    int old = sel_;
    SelectByUser(index, false);
    // A combo hears of every such click, even on the item already selected; a plain list reports
    // only a change.
    if (old != sel_ || combo_) Notify(LBN_SELCHANGE);
  }
}

void ListBoxImpl::OnMouseMove(POINT pt) {
  // Dragging selects only in single and extended mode; in multiple mode each click toggles one
  // item.
  if (!captured_ || !Count() || (style_ & (LBS_NOSEL | LBS_MULTIPLESEL))) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  bool outside = false;
  // Clamping x keeps the row when the pointer strays sideways. y is left as it is, so a point
  // below the window finds items further down, which then scroll into view.
  POINT in{std::clamp<LONG>(pt.x, 0, std::max<LONG>(0, client.right - 1)), pt.y};
  int index = ItemFromPoint(in, &outside);
  // Above the window the item before the top one is taken, so the list scrolls up by one item per
  // mouse move.
  if (pt.y < 0) index = std::max(0, top_ - 1);
  if (style_ & LBS_EXTENDEDSEL) {
    if (index == caret_) return;
    // The range is rebuilt from the anchor at each step, so dragging back shrinks it. With Ctrl
    // held nothing is cleared first.
    if (!KeyDown(VK_CONTROL)) ClearAll();
    if (anchor_ < 0) anchor_ = index;
    SelectRange(anchor_, index, anchorSelect_);
    caret_ = index;
    EnsureVisible(index);
    Redraw();
    Notify(LBN_SELCHANGE);
    return;
  }
  if (index == sel_) return;
  SelectByUser(index, false);
  Notify(LBN_SELCHANGE);
}

// Moves selection and caret with the pointer but sends no notification and does not scroll; a
// point on no item leaves both alone.
void ListBoxImpl::TrackHover(POINT pt) {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!PtInRect(&client, pt) || !Count()) return;
  bool outside = false;
  int index = ItemFromPoint(pt, &outside);
  if (outside || index == sel_) return;
  sel_ = caret_ = index;
  Redraw();
}

// ---- Keyboard ---------------------------------------------------------------------------

void ListBoxImpl::MoveCaretByKey(int to, bool shift, bool ctrl) {
  if (!Count()) return;
  to = std::clamp(to, 0, Count() - 1);
  if (style_ & LBS_NOSEL) {
    SetCaret(to, true);
    return;
  }
  // Moving in a multiple-selection list changes only the caret; Space does the selecting, in
  // OnKey.
  if (style_ & LBS_MULTIPLESEL) {
    SetCaret(to, true);
    return;
  }
  if (style_ & LBS_EXTENDEDSEL) {
    if (shift) {
      // Without an anchor the extension starts where the caret was before this key.
      if (anchor_ < 0) anchor_ = caret_ >= 0 ? caret_ : to;
      if (!ctrl) ClearAll();
      SelectRange(anchor_, to, true);
    } else if (ctrl) {
      // Ctrl with a movement key walks the caret through the items without touching the selection,
      // so Ctrl+Space can then toggle one.
      SetCaret(to, true);
      return;
    } else {
      ClearAll();
      items_[static_cast<size_t>(to)].selected = true;
      anchor_ = to;
      anchorSelect_ = true;
    }
    caret_ = to;
    EnsureVisible(to);
    Redraw();
    Notify(LBN_SELCHANGE);
    return;
  }
  int old = sel_;
  SelectByUser(to, false);
  if (old != sel_) Notify(LBN_SELCHANGE);
}

void ListBoxImpl::OnKey(WPARAM vk) {
  int caret = caret_;
  if (style_ & LBS_WANTKEYBOARDINPUT) {
    LRESULT r = SendMessageA(Owner(), WM_VKEYTOITEM, MAKEWPARAM(vk, std::max(caret, 0)),
                             reinterpret_cast<LPARAM>(hwnd_));
    // The owner's answer decides: -2 means it did everything itself, 0 or more names the item to
    // move to, and any other negative value leaves the key to the normal handling below.
    if (r == -2) return;
    if (r >= 0) {
      MoveCaretByKey(static_cast<int>(r), false, false);
      return;
    }
  }
  if (!Count()) return;
  // With no caret yet, movement counts from the selected item, or from the first one.
  int from = caret < 0 ? (MultiSel() ? 0 : std::max(sel_, 0)) : caret;
  // One item less than a full page, so an item of the old view stays in sight.
  int page = std::max(1, VisibleCount() - 1);
  // Left and Right move by a whole column: with 6 per column, Right goes from item 3 to 9. In one
  // column they act like Up and Down.
  int per = (style_ & LBS_MULTICOLUMN) ? PerColumn() : 1;
  int to;
  switch (vk) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_LEFT: to = from - per; break;
    case VK_RIGHT: to = from + per; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    case VK_SPACE:
      // Space toggles in multiple mode, and in extended mode only with Ctrl. In other cases it
      // does nothing.
      if ((style_ & LBS_MULTIPLESEL) || ((style_ & LBS_EXTENDEDSEL) && KeyDown(VK_CONTROL))) {
        if (from < 0 || from >= Count()) return;
        LbItem& it = items_[static_cast<size_t>(from)];
        it.selected = !it.selected;
        anchor_ = from;
        anchorSelect_ = it.selected;
        Redraw();
        Notify(LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
  // A list whose caret is nowhere starts at the first item.
  if (caret < 0 && sel_ < 0 && !MultiSel()) to = 0;
  MoveCaretByKey(to, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
}

void ListBoxImpl::OnChar(WPARAM ch) {
  if (style_ & LBS_WANTKEYBOARDINPUT) {
    // The same answers as for WM_VKEYTOITEM: -2 done, 0 or more an item to select, otherwise go on
    // with the type-ahead.
    LRESULT r = SendMessageA(Owner(), WM_CHARTOITEM, MAKEWPARAM(ch, std::max(caret_, 0)),
                             reinterpret_cast<LPARAM>(hwnd_));
    if (r == -2) return;
    if (r >= 0) {
      MoveCaretByKey(static_cast<int>(r), false, false);
      return;
    }
  }
  // Control characters and the space never become part of the prefix; Space is handled as a key in
  // OnKey.
  if (!HasStrings() || ch < 0x20 || ch == ' ') return;
  LONG now = GetMessageTime();
  bool lead = !typed_.empty() && platform::IsGbkLead(static_cast<BYTE>(typed_.back())) &&
              (typed_.size() == 1 || !platform::IsGbkLead(static_cast<BYTE>(typed_[typed_.size() - 2])));
  // A pause starts a new prefix: characters at 5000 and 6200 ms are 1200 apart, over the limit of
  // 1000. A message time that ran backwards does so too. A byte taken as a trail byte is kept
  // whatever the time, so the character is not split.
  if (!lead && (now - typedTime_ > kTypeAheadMs || now < typedTime_)) typed_.clear();
  typedTime_ = now;
  typed_.push_back(static_cast<char>(ch));
  // Half a double-byte character waits for its trail byte.
  if (platform::IsGbkLead(static_cast<BYTE>(ch)) && !lead) return;
  // A single character steps to the next match; a longer prefix stays put if it still matches.
  bool single = typed_.size() == 1 || (typed_.size() == 2 && platform::IsGbkLead(static_cast<BYTE>(typed_[0])));
  int cur = MultiSel() ? caret_ : (sel_ >= 0 ? sel_ : caret_);
  // Find looks first at the item after start. From current item 4, a single character therefore
  // begins at 5, while a longer prefix passes 3 and tests item 4 again first.
  int start = single ? cur : cur - 1;
  int found = Find(start, typed_.c_str(), false);
  if (found == LB_ERR) return;
  // Without modifiers, so a match replaces the selection even if Shift was held to type the
  // character.
  MoveCaretByKey(found, false, false);
}

// ---- Messages --------------------------------------------------------------------------

LRESULT ListBoxImpl::Handle(UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_CREATE: {
      // The item height has to be known before the window is fitted and the bars are set, since
      // both divide by it. Owner-draw lists start from the font height and let the owner change
      // it.
      itemHeight_ = TextHeight(font_, nullptr);
      if (style_ & LBS_OWNERDRAWFIXED) Measure(-1);
      else if (style_ & LBS_OWNERDRAWVARIABLE) Measure(-1);
      FitIntegralHeight();
      UpdateScrollBars();
      return 0;
    }
    case WM_DESTROY:
      // Done while the window still exists, so the owner receives WM_DELETEITEM with a valid
      // window. The message then goes on to the default handling.
      Reset();
      *handled = false;
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      // Owner-draw lists keep the height the owner gave them.
      if (!OwnerDraw()) itemHeight_ = TextHeight(font_, nullptr);
      FitIntegralHeight();
      UpdateScrollBars();
      if (LOWORD(lp)) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      // A taller window may show space after the last item; setting the same top index again pulls
      // it back to a full last page. That call does nothing when the index holds, hence the
      // explicit updates after it.
      SetTopIndex(top_);
      UpdateScrollBars();
      Redraw();
      return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      // A DC passed in wp is drawn on directly, and BeginPaint and EndPaint are left out together.
      HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(hwnd_, &ps);
      if (dc) Paint(dc);
      if (!wp) EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing beforehand would only cause flicker.
      return 1;
    case WM_SETREDRAW:
      redrawOff_ = !wp;
      if (wp) {
        UpdateScrollBars();
        InvalidateRect(hwnd_, nullptr, TRUE);
      }
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      // Gives the arrow keys and the focus rectangle an item to start from: the selected one, or
      // the first.
      if (caret_ < 0 && Count() && !MultiSel()) caret_ = std::max(sel_, 0);
      Redraw();
      Notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      Redraw();
      Notify(LBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The coordinates are signed; under capture the pointer may be left of or above the window.
      OnMouseDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_LBUTTONUP:
      if (captured_) {
        // Cleared before the release, which itself sends WM_CAPTURECHANGED to this window.
        captured_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      captured_ = false;
      return 0;
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      // Whole notches, positive away from the user: a delta of -240 gives -2, which at 3 lines
      // moves the top index down by 6. Multi-column lists move by columns.
      int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      if (lines == WHEEL_PAGESCROLL) SetTopIndex(top_ - notches * VisibleCount());
      else SetTopIndex(top_ - notches * static_cast<int>(lines) * ((style_ & LBS_MULTICOLUMN) ? PerColumn() : 1));
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A nonzero lp means the message came from a scroll-bar control and not from the window's
      // own bars.
      if (lp) {
        *handled = false;
        return 0;
      }
      {
        // The message itself has just 16 bits for the thumb position, so the full value is fetched
        // from the bar.
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd_, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
        Scroll(msg == WM_VSCROLL, LOWORD(wp), si.nTrackPos);
      }
      return 0;
    case WM_KEYDOWN:
      OnKey(wp);
      return 0;
    case WM_CHAR:
      OnChar(wp);
      return 0;

    // ---- LB_ messages ----
    case LB_ADDSTRING:
      return Add(lp);
    case LB_INSERTSTRING:
      // The sign matters: -1 asks for the item to be appended.
      return Insert(static_cast<int>(static_cast<INT_PTR>(wp)), lp);
    case LB_DELETESTRING:
      return Delete(static_cast<int>(wp));
    case LB_RESETCONTENT:
      Reset();
      return 0;
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXT: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count() || !lp) return LB_ERR;
      if (!HasStrings()) {
        ULONG_PTR d = items_[static_cast<size_t>(i)].data;
        // Lists without strings hand out the item data itself, and its size counts as the length.
        memcpy(reinterpret_cast<void*>(lp), &d, sizeof(d));
        return sizeof(d);
      }
      const std::string& t = items_[static_cast<size_t>(i)].text;
      // The terminator is copied but not counted in the result, so the caller's buffer needs
      // LB_GETTEXTLEN plus one byte.
      memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count()) return LB_ERR;
      return HasStrings() ? static_cast<LRESULT>(items_[static_cast<size_t>(i)].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_SETCURSEL:
      return SetCurSel(static_cast<int>(static_cast<INT_PTR>(wp)));
    case LB_GETCURSEL:
      return CurSel();
    case LB_SETSEL: {
      if (!MultiSel()) return LB_ERR;
      int i = static_cast<int>(lp);
      if (i == -1) {
        // Index -1 sets or clears all items and leaves caret and anchor where they are.
        for (LbItem& it : items_) it.selected = wp != 0;
      } else {
        if (i < 0 || i >= Count()) return LB_ERR;
        items_[static_cast<size_t>(i)].selected = wp != 0;
        caret_ = i;
        // Deselecting an item moves the caret but not the anchor.
        if (wp) anchor_ = i;
      }
      Redraw();
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count()) return LB_ERR;
      return IsSelected(i) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
      if (!MultiSel()) return LB_ERR;
      return std::count_if(items_.begin(), items_.end(), [](const LbItem& it) { return it.selected; });
    case LB_GETSELITEMS: {
      if (!MultiSel()) return LB_ERR;
      auto* out = reinterpret_cast<INT*>(lp);
      int max = static_cast<int>(wp), n = 0;
      // Writes at most wp indexes, in ascending order; a null buffer yields 0.
      for (int i = 0; i < Count() && n < max && out; ++i)
        if (items_[static_cast<size_t>(i)].selected) out[n++] = i;
      return n;
    }
    case LB_SELITEMRANGE:
      if (!MultiSel()) return LB_ERR;
      // Both ends are 16-bit here; LB_SELITEMRANGEEX below takes full integers.
      if (Count()) SelectRange(LOWORD(lp), HIWORD(lp), wp != 0);
      Redraw();
      return 0;
    case LB_SELITEMRANGEEX: {
      if (!MultiSel()) return LB_ERR;
      int first = static_cast<int>(wp), last = static_cast<int>(lp);
      if (Count()) {
        // The order of the ends carries the choice: 2 to 5 selects those items, 5 to 2 deselects
        // them.
        if (first <= last) SelectRange(first, last, true);
        else SelectRange(last, first, false);
      }
      Redraw();
      return 0;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wp);
      if (i == -1) {
        for (LbItem& it : items_) it.data = static_cast<ULONG_PTR>(lp);
        return TRUE;
      }
      if (i < 0 || i >= Count()) return LB_ERR;
      items_[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count()) return LB_ERR;
      return static_cast<LRESULT>(items_[static_cast<size_t>(i)].data);
    }
    case LB_SETITEMHEIGHT: {
      int h = static_cast<int>(LOWORD(lp));
      if (h <= 0 || h > 255) return LB_ERR;
      if (style_ & LBS_OWNERDRAWVARIABLE) {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= Count()) return LB_ERR;
        items_[static_cast<size_t>(i)].height = h;
      } else {
        itemHeight_ = h;
      }
      UpdateScrollBars();
      Redraw();
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      int i = static_cast<int>(wp);
      // An empty list with variable heights still reports the common height.
      if ((style_ & LBS_OWNERDRAWVARIABLE) && (i < 0 || i >= Count())) return Count() ? LB_ERR : itemHeight_;
      return ItemHeight(i);
    }
    case LB_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc || !ItemRect(static_cast<int>(wp), rc)) return LB_ERR;
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      int i = ItemFromPoint(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, &outside);
      // The index goes in the low word and the outside flag in the high word.
      return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(static_cast<int>(static_cast<INT_PTR>(wp)), reinterpret_cast<LPCSTR>(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = Find(static_cast<int>(static_cast<INT_PTR>(wp)), reinterpret_cast<LPCSTR>(lp), false);
      if (i == LB_ERR) return LB_ERR;
      // Extended mode replaces the selection with the match; multiple mode only moves the caret
      // there.
      if (MultiSel()) {
        if (style_ & LBS_EXTENDEDSEL) {
          ClearAll();
          items_[static_cast<size_t>(i)].selected = true;
          anchor_ = i;
        }
        SetCaret(i, true);
      } else {
        SetCurSel(i);
      }
      return i;
    }
    case LB_SETTOPINDEX: {
      int i = static_cast<int>(wp);
      // An empty list accepts any index from 0 up, and SetTopIndex brings it back into range.
      if (i < 0 || (i >= Count() && Count())) return LB_ERR;
      SetTopIndex(i);
      return 0;
    }
    case LB_GETTOPINDEX:
      return top_;
    case LB_SETHORIZONTALEXTENT:
      hExtent_ = static_cast<int>(wp);
      if (!(style_ & LBS_MULTICOLUMN)) {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        // A smaller extent may leave the view scrolled too far: at position 100 with a client
        // width of 200, an extent of 240 pulls it back to 40.
        hPos_ = std::clamp<int>(hPos_, 0, std::max<int>(0, hExtent_ - rc.right));
        UpdateScrollBars();
        Redraw();
      }
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return hExtent_;
    case LB_SETCOLUMNWIDTH:
      columnWidth_ = static_cast<int>(wp);
      UpdateScrollBars();
      Redraw();
      return 0;
    case LB_SETTABSTOPS: {
      if (!(style_ & LBS_USETABSTOPS)) return FALSE;
      // Stops are stored in pixels of the current font: with an average width of 8, a stop at 32
      // units becomes 32 * 8 / 4 = 64. A font set later does not convert them again.
      int ave = 0;
      TextHeight(font_, &ave);
      tabs_.clear();
      int n = static_cast<int>(wp);
      auto* in = reinterpret_cast<const INT*>(lp);
      // Tab stops come in dialog-template units, a quarter of an average character.
      if (n == 0 || !in) tabs_.push_back(32 * ave / 4);
      else
        for (int k = 0; k < n; ++k) tabs_.push_back(in[k] * ave / 4);
      Redraw();
      return TRUE;
    }
    case LB_SETANCHORINDEX: {
      int i = static_cast<int>(wp);
      if (i < -1 || i >= Count()) return LB_ERR;
      anchor_ = i;
      return 0;
    }
    case LB_GETANCHORINDEX:
      return anchor_;
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count()) return LB_ERR;
      SetCaret(i, true);
      return 0;
    }
    case LB_GETCARETINDEX:
      // A single-selection list without a caret reports its selected item.
      return MultiSel() ? caret_ : (caret_ >= 0 ? caret_ : sel_);
    case LB_INITSTORAGE: {
      // Reserves room beyond the present items to save reallocations; the count does not change,
      // and the result is the capacity reached.
      size_t want = items_.size() + static_cast<size_t>(wp);
      if (want > items_.capacity()) items_.reserve(want);
      return static_cast<LRESULT>(items_.capacity());
    }
    case LB_GETLOCALE:
      return 0x0804;
    case LB_SETLOCALE:
      // The locale is fixed, so the request changes nothing and the usual id is returned.
      return 0x0804;
    case LB_GETLISTBOXINFO:
      return (style_ & LBS_MULTICOLUMN) ? PerColumn() : 0;
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE:
      return LB_ERR;
  }
  *handled = false;
  return 0;
}

// ---- The class ---------------------------------------------------------------------------

ListBoxImpl* ListBoxOf(HWND hwnd) { return reinterpret_cast<ListBoxImpl*>(GetWindowLongPtrA(hwnd, 0)); }

LRESULT ListBoxCommonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ListBoxImpl* lb = ListBoxOf(hwnd);
  // An object already stored in the window is kept; one made here serves no combo. Messages that
  // arrive earlier find no object and get the default handling.
  if (msg == WM_NCCREATE && !lb) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    lb = new ListBoxImpl(hwnd, cs ? static_cast<DWORD>(cs->style) : 0, nullptr);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(lb));
  }
  if (msg == WM_NCDESTROY) {
    // The pointer is cleared before the delete, so a message arriving afterwards cannot reach a
    // freed object.
    SetWindowLongPtrA(hwnd, 0, 0);
    delete lb;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (lb) {
    bool handled = false;
    LRESULT r = lb->Handle(msg, wp, lp, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

namespace {
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return ListBoxCommonProc(hwnd, msg, wp, lp);
}
}  // namespace

void EnsureListBoxClasses() {
  // The static initializer runs once however often this is called, so the class is not registered
  // twice.
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, on which LBN_DBLCLK depends.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = ListBoxProc;
    // Room for the object pointer that the shared procedure keeps at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = u"ListBox";
    return RegisterAnsiSystemClass(wc) != 0;
  }();
  (void)done;
}

namespace {
// Its value is never read; initializing it registers the class without an explicit call.
[[maybe_unused]] const bool kRegistered = (EnsureListBoxClasses(), true);
}

}  // namespace platform::controls
