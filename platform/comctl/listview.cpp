// The list view's window procedure: creation, the LVM_ messages, and the
// window messages it answers itself.
#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/base/codepage.h"
#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/listview_internal.h"
#include "platform/controls/edit.h"
#include "platform/user/winclass.h"

namespace platform::listview {

namespace {

// An LVITEM received in either form, with its text in the layer's form.
struct ItemIn {
  // For an ANSI caller pszText stays null here, so the text has to be taken from the member below.
  LVITEMW w{};
  std::u16string text;
  // Set when the caller passed the LPSTR_TEXTCALLBACK marker instead of a string; text is then
  // empty.
  bool callback = false;
};

// Numeric fields are copied whatever the mask says, so users of the result must still look at
// w.mask. textAlways serves LVM_SETITEMTEXT, whose callers need not set LVIF_TEXT.
ItemIn ReadItem(LPARAM lp, bool ansi, bool textAlways = false) {
  ItemIn in;
  if (ansi) {
    const auto* a = reinterpret_cast<const LVITEMA*>(lp);
    in.w.mask = a->mask;
    in.w.iItem = a->iItem;
    in.w.iSubItem = a->iSubItem;
    in.w.state = a->state;
    in.w.stateMask = a->stateMask;
    in.w.cchTextMax = a->cchTextMax;
    in.w.iImage = a->iImage;
    in.w.lParam = a->lParam;
    in.w.iIndent = a->iIndent;
    if ((a->mask & LVIF_TEXT) || textAlways) {
      // The marker is compared before any conversion because it is not a readable address.
      in.callback = a->pszText == LPSTR_TEXTCALLBACKA;
      if (!in.callback) in.text = cc::FromA(a->pszText);
    }
  } else {
    in.w = *reinterpret_cast<const LVITEMW*>(lp);
    if ((in.w.mask & LVIF_TEXT) || textAlways) {
      in.callback = in.w.pszText == LPSTR_TEXTCALLBACKW;
      if (!in.callback) in.text = cc::FromW(in.w.pszText);
    }
  }
  return in;
}

struct ColumnIn {
  LVCOLUMNW w{};
  std::u16string text;
};

ColumnIn ReadColumn(LPARAM lp, bool ansi) {
  ColumnIn in;
  if (ansi) {
    const auto* a = reinterpret_cast<const LVCOLUMNA*>(lp);
    in.w.mask = a->mask;
    in.w.fmt = a->fmt;
    in.w.cx = a->cx;
    in.w.iSubItem = a->iSubItem;
    in.w.iImage = a->iImage;
    in.w.iOrder = a->iOrder;
    // The text pointer means something only with LVCF_TEXT set, so it is not read otherwise.
    if (a->mask & LVCF_TEXT) in.text = cc::FromA(a->pszText);
  } else {
    in.w = *reinterpret_cast<const LVCOLUMNW*>(lp);
    if (in.w.mask & LVCF_TEXT) in.text = cc::FromW(in.w.pszText);
  }
  return in;
}

int CopyText(std::u16string_view s, LPARAM lp, bool ansi) {
  if (ansi) {
    auto* a = reinterpret_cast<LVITEMA*>(lp);
    return cc::CopyOutA(s, a->pszText, a->cchTextMax);
  }
  auto* w = reinterpret_cast<LVITEMW*>(lp);
  return cc::CopyOutW(s, w->pszText, w->cchTextMax);
}

LRESULT GetItem(ListView* lv, LPARAM lp, bool ansi) {
  if (!lp) return FALSE;
  auto* w = reinterpret_cast<LVITEMW*>(lp);  // both forms share the layout
  int i = w->iItem;
  if (!lv->Valid(i) || w->iSubItem < 0) return FALSE;
  // One View call gathers all that the mask asks for, and the lines below copy out only those
  // fields, so the caller's other members stay as they were.
  ItemView v = lv->View(i, w->iSubItem, w->mask);
  if (w->mask & LVIF_TEXT) CopyText(v.text, lp, ansi);
  if (w->mask & LVIF_IMAGE) w->iImage = v.image;
  if (w->mask & LVIF_PARAM) w->lParam = v.lParam;
  // Only the state bits named in stateMask are reported.
  if (w->mask & LVIF_STATE) w->state = v.state & w->stateMask;
  if (w->mask & LVIF_INDENT) w->iIndent = v.indent;
  return TRUE;
}

LRESULT GetColumn(ListView* lv, int c, LPARAM lp, bool ansi) {
  if (!lp || c < 0 || c >= lv->ColumnCount()) return FALSE;
  auto* w = reinterpret_cast<LVCOLUMNW*>(lp);
  const Column& col = lv->columns[static_cast<size_t>(c)];
  header::Header* h = lv->Hdr();
  if (w->mask & LVCF_FMT) w->fmt = col.fmt;
  if (w->mask & LVCF_WIDTH) w->cx = lv->ColumnWidth(c);
  if (w->mask & LVCF_SUBITEM) w->iSubItem = col.subItem;
  if (w->mask & LVCF_IMAGE) w->iImage = col.image;
  if (w->mask & LVCF_ORDER) w->iOrder = h ? h->PositionOf(c) : c;
  // Column texts are kept by the header, not in lv->columns, so both must hold the same columns in
  // the same index order. Without a header the text is left untouched and the order above falls
  // back to the column's own index.
  if ((w->mask & LVCF_TEXT) && h) {
    const std::u16string& t = h->items[static_cast<size_t>(c)].text;
    if (ansi)
      cc::CopyOutA(t, reinterpret_cast<LVCOLUMNA*>(lp)->pszText, w->cchTextMax);
    else
      cc::CopyOutW(t, w->pszText, w->cchTextMax);
  }
  return TRUE;
}

LRESULT FindItem(ListView* lv, int start, LPARAM lp, bool ansi) {
  if (!lp) return -1;
  LVFINDINFOW fi{};
  std::u16string text;
  if (ansi) {
    const auto* a = reinterpret_cast<const LVFINDINFOA*>(lp);
    fi.flags = a->flags;
    fi.lParam = a->lParam;
    fi.pt = a->pt;
    fi.vkDirection = a->vkDirection;
    text = cc::FromA(a->psz);
  } else {
    fi = *reinterpret_cast<const LVFINDINFOW*>(lp);
    text = cc::FromW(fi.psz);
  }
  // Points into the local string, so the pointer is good only until this function returns.
  fi.psz = reinterpret_cast<LPCWSTR>(text.c_str());
  return lv->Find(start, fi);
}

LRESULT StringWidth(ListView* lv, std::u16string_view s) {
  HDC dc = GetDC(lv->hwnd);
  // The width depends on the selected font, so the list's own is used, or the default GUI font
  // when none was set. It is swapped out again before the DC is released.
  HGDIOBJ old = SelectObject(dc, lv->font ? static_cast<HGDIOBJ>(lv->font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz{};
  if (!s.empty()) GetTextExtentPoint32W(dc, s.data(), static_cast<int>(s.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(lv->hwnd, dc);
  return sz.cx;
}

void SetFont(ListView* lv, HFONT f, bool redraw) {
  lv->font = f;
  lv->fontHeight = cc::FontHeight(f);
  // The stored row height belonged to the old font; LVM_SETIMAGELIST resets it in the same way.
  if (lv->OwnerDraw()) lv->ownerRowHeight = -1;
  // The header gets the font before Layout, so the layout is worked out with both windows already
  // changed.
  if (lv->header) SendMessageW(lv->header, WM_SETFONT, reinterpret_cast<WPARAM>(f), redraw);
  lv->Layout();
  lv->UpdateScroll();
  if (redraw) InvalidateRect(lv->hwnd, nullptr, TRUE);
}

LRESULT OnCreate(ListView* lv) {
  HWND hwnd = lv->hwnd;
  // A cached copy of the window style; WM_STYLECHANGED keeps it up to date afterwards.
  lv->style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  lv->unicodeParent = cc::AskParentUnicode(hwnd, lv->notify);
  lv->bkColor = GetSysColor(COLOR_WINDOW);
  lv->textColor = GetSysColor(COLOR_WINDOWTEXT);
  lv->textBkColor = GetSysColor(COLOR_WINDOW);
  lv->fontHeight = cc::FontHeight(nullptr);
  // The header's items act as buttons unless LVS_NOSORTHEADER is given.
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((lv->style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  // Made with no size and without WS_VISIBLE; Layout is called right after it exists.
  lv->header = CreateWindowExW(0, WC_HEADERW, u"", hs, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
  lv->Layout();
  lv->UpdateScroll();
  return 0;
}

void OnHeaderNotify(ListView* lv, NMHDR* nm, LRESULT* result) {
  auto* nh = reinterpret_cast<NMHEADERW*>(nm);
  UINT code = nm->code;
  // The header talks to us in UTF-16; both forms are accepted all the same.
  auto is = [code](UINT a, UINT w) { return code == a || code == w; };
  // These are sent before something happens, and the parent's answer travels back to the header as
  // the result, where a non-zero value refuses the action.
  if (is(HDN_ITEMCHANGINGA, HDN_ITEMCHANGINGW) || is(HDN_BEGINTRACKA, HDN_BEGINTRACKW) ||
      is(HDN_TRACKA, HDN_TRACKW) || code == HDN_BEGINDRAG) {
    *result = lv->ForwardHeaderNotify(nm);
    // Only when the parent lets the tracking begin is an open label edit ended.
    if (is(HDN_BEGINTRACKA, HDN_BEGINTRACKW) && !*result && lv->edit) EndEdit(lv, false);
    return;
  }
  if (is(HDN_ITEMCHANGEDA, HDN_ITEMCHANGEDW)) {
    *result = lv->ForwardHeaderNotify(nm);
    // Only a new width or order moves the cells; a change of text, for example, needs no new
    // scroll range here.
    if (nh->pitem && (nh->pitem->mask & (HDI_WIDTH | HDI_ORDER))) {
      lv->UpdateScroll();
      InvalidateRect(lv->hwnd, nullptr, TRUE);
    }
    return;
  }
  if (is(HDN_ITEMCLICKA, HDN_ITEMCLICKW)) {
    *result = lv->ForwardHeaderNotify(nm);
    // The parent may destroy the list view while it handles the forwarded message, and
    // WM_NCDESTROY deletes lv, so the window is tested before lv is used again.
    if (IsWindow(lv->hwnd)) lv->NotifyListView(LVN_COLUMNCLICK, -1, nh->iItem, 0, 0, 0, POINT{0, 0}, 0);
    return;
  }
  if (is(HDN_DIVIDERDBLCLICKA, HDN_DIVIDERDBLCLICKW)) {
    *result = lv->ForwardHeaderNotify(nm);
    // A non-zero answer from the parent suppresses the automatic sizing.
    if (!*result && IsWindow(lv->hwnd)) lv->SetColumnWidth(nh->iItem, LVSCW_AUTOSIZE_USEHEADER);
    return;
  }
  if (code == HDN_ENDDRAG) {
    *result = lv->ForwardHeaderNotify(nm);
    // The header applies the new order after this returns.
    InvalidateRect(lv->hwnd, nullptr, TRUE);
    return;
  }
  // The header's other HDN_ codes go on to the parent; its NM_ codes (custom
  // draw, right click) are for the list view alone.
  if (code <= HDN_FIRST && code >= HDN_LAST) *result = lv->ForwardHeaderNotify(nm);
}

// Most cases return directly. Those that break out of the switch reach the mouse handling at the
// end and then DefWindowProcW. lv is valid only between WM_NCCREATE and WM_NCDESTROY, and a case
// that notifies the parent must check the window before it touches lv again.
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ListView* lv = FromHwnd(hwnd);
  // Some messages arrive before WM_NCCREATE and may arrive after WM_NCDESTROY; with no object to
  // serve them they get the default processing.
  if (!lv) {
    if (msg == WM_NCCREATE) {
      lv = new ListView;
      lv->hwnd = hwnd;
      lv->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      // From here on FromHwnd finds the object, which the window owns until WM_NCDESTROY.
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(lv));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  const bool ansi = false;
  (void)ansi;
  switch (msg) {
    case WM_CREATE:
      return OnCreate(lv);
    case WM_NCDESTROY: {
      // The check box images belong to the control and go whatever the style. They can also stand
      // in lv->images, so the loop below skips them to avoid destroying them twice.
      if (lv->checkImages) ImageList_Destroy(lv->checkImages);
      if (!(lv->style & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST& il : lv->images)
          if (il && il != lv->checkImages) ImageList_Destroy(il);
      // Cleared before the delete, so that a later message finds null and not a dead object.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete lv;
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    case WM_DESTROY:
      // Done here and not in WM_NCDESTROY, while the window and its object are both still whole.
      // With LVS_OWNERDATA the rows belong to the owner and there is nothing to delete.
      if (lv->Count() > 0 && !(lv->style & LVS_OWNERDATA)) lv->DeleteAll();
      return 0;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      if (nm && nm->hwndFrom == lv->header) {
        LRESULT r = 0;
        OnHeaderNotify(lv, nm, &r);
        return r;
      }
      return 0;
    }
    case WM_SETFONT:
      SetFont(lv, reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
      return 0;
    case WM_SETREDRAW: {
      lv->redraw = wp != 0;
      // The default processing makes the window visible again first: an
      // invalidation before it would fall on a window that shows nothing.
      const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      if (lv->redraw) {
        lv->UpdateScroll();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return r;
    }
    case WM_STYLECHANGED:
      // The message is also sent for extended styles, which are not cached here.
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        DWORD old = lv->style;
        lv->style = reinterpret_cast<STYLESTRUCT*>(lp)->styleNew;
        // Needs the old style as an argument because lv->style already holds the new one.
        lv->StyleChanged(old);
      }
      return 0;
    case WM_SIZE:
      lv->Layout();
      lv->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND: {
      if (lv->bkColor == CLR_NONE) return DefWindowProcW(hwnd, msg, wp, lp);
      // Non-zero tells the system that the background needs no erasing, which avoids flicker.
      return 1;  // painting covers the background
    }
    case WM_PAINT: {
      // A caller may pass its own DC in wp. Everything is then painted into it, without
      // BeginPaint, so the window's update region stays as it is.
      if (wp) {
        lv->Paint(reinterpret_cast<HDC>(wp), nullptr);
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      lv->pendingInvalid.valid = false;  // nothing waits any more
      lv->Paint(dc, &ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      lv->Paint(reinterpret_cast<HDC>(wp), nullptr);
      return 0;
    case WM_SETFOCUS: {
      lv->hasFocus = true;
      NMHDR nm{};
      lv->Notify(NM_SETFOCUS, &nm);
      // The parent may have destroyed the window while handling the notification.
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KILLFOCUS: {
      lv->hasFocus = false;
      NMHDR nm{};
      lv->Notify(NM_KILLFOCUS, &nm);
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_UPDATEUISTATE: {
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (OnKey(lv, msg, wp, lp)) return 0;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A non-zero lp names a scroll bar control; only the window's own scroll bars, which send
      // zero, are followed.
      if (!lp) OnScroll(lv, msg, wp);
      return 0;
    case WM_MOUSEWHEEL:
      // The distance is signed, hence the cast: 0xFF88 is -120, a turn towards the user.
      OnWheel(lv, static_cast<short>(HIWORD(wp)));
      return 0;
    case WM_TIMER:
      if (wp == kEditTimer) {
        // Window timers repeat, so it is stopped at once to fire a single time. The focused item
        // or the keyboard focus may have changed while it ran, so both are checked before editing
        // begins.
        KillTimer(hwnd, kEditTimer);
        if (lv->Valid(lv->focus) && GetFocus() == hwnd) BeginEdit(lv, lv->focus);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // lp is the window that gains the capture, so a change in which this window keeps it does
      // not end the press.
      if (msg == WM_CANCELMODE || reinterpret_cast<HWND>(lp) != hwnd) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back into this
        // procedure.
        lv->press.active = false;
        if (msg == WM_CANCELMODE && GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
      OnMouse(lv, msg, wp, lp);
      return 0;

    // ---- Items ----
    case LVM_GETITEMCOUNT:
      return lv->Count();
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW: {
      if (!lp) return -1;
      ItemIn in = ReadItem(lp, msg == LVM_INSERTITEMA);
      return lv->Insert(in.w, in.text, in.callback);
    }
    case LVM_SETITEMA:
    case LVM_SETITEMW: {
      if (!lp) return FALSE;
      ItemIn in = ReadItem(lp, msg == LVM_SETITEMA);
      return lv->SetItem(in.w, in.text, in.callback, true);
    }
    case LVM_GETITEMA:
    case LVM_GETITEMW:
      return GetItem(lv, lp, msg == LVM_GETITEMA);
    case LVM_SETITEMTEXTA:
    case LVM_SETITEMTEXTW: {
      if (!lp) return FALSE;
      ItemIn in = ReadItem(lp, msg == LVM_SETITEMTEXTA, true);
      // For this message the item comes in wp and only the text counts, so whatever mask and index
      // the caller left in the structure are replaced.
      in.w.mask = LVIF_TEXT;
      in.w.iItem = static_cast<int>(wp);
      return lv->SetItem(in.w, in.text, in.callback, true);
    }
    case LVM_GETITEMTEXTA:
    case LVM_GETITEMTEXTW: {
      if (!lp) return 0;
      auto* w = reinterpret_cast<LVITEMW*>(lp);
      if (!lv->Valid(static_cast<int>(wp))) {
        // A bad index still leaves the caller with an empty string instead of whatever the buffer
        // held.
        if (w->pszText && w->cchTextMax > 0) CopyText(u"", lp, msg == LVM_GETITEMTEXTA);
        return 0;
      }
      ItemView v = lv->View(static_cast<int>(wp), w->iSubItem, LVIF_TEXT);
      return CopyText(v.text, lp, msg == LVM_GETITEMTEXTA);
    }
    case LVM_DELETEITEM:
      return lv->Delete(static_cast<int>(wp));
    case LVM_DELETEALLITEMS:
      return lv->DeleteAll();
    case LVM_SETITEMCOUNT: {
      int n = std::max(0, static_cast<int>(wp));
      if (lv->style & LVS_OWNERDATA) {
        // The owner's rows may stand anywhere now.
        lv->RowsMoved(0);
        lv->odCount = n;
        // Rows that remain keep their state and new ones start with none.
        lv->odState.resize(static_cast<size_t>(n), 0);
        // Counted afresh because shrinking may drop selected rows: with rows 0 and 4 of 5
        // selected, a new count of 3 leaves one selected.
        lv->selected = 0;
        for (uint16_t s : lv->odState)
          if (s & LVIS_SELECTED) ++lv->selected;
        // Focus and selection mark must not point past the new end.
        if (lv->focus >= n) lv->focus = -1;
        if (lv->mark >= n) lv->mark = -1;
        lv->UpdateScroll();
        if (!(lp & LVSICF_NOINVALIDATEALL)) InvalidateRect(hwnd, nullptr, TRUE);
      }
      // Otherwise only a hint: the row store grows in blocks and needs none.
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      if (!lp) return FALSE;
      const auto* w = reinterpret_cast<const LVITEMW*>(lp);
      int i = static_cast<int>(static_cast<INT_PTR>(wp));
      // An index of -1 applies the change to all items at once.
      if (i == -1) {
        lv->SetStateAll(w->state, w->stateMask);
        return TRUE;
      }
      if (!lv->Valid(i)) return FALSE;
      lv->SetState(i, w->state, w->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      int i = static_cast<int>(wp);
      if (!lv->Valid(i)) return 0;
      UINT mask = static_cast<UINT>(lp);
      // State bits in callbackMask are not kept by the list, so if one of them is wanted the state
      // is fetched through View.
      if (lv->callbackMask & mask) return lv->View(i, 0, LVIF_STATE).state & mask;
      return lv->StateOf(i) & mask;
    }
    case LVM_GETNEXTITEM:
      return lv->NextItem(static_cast<int>(static_cast<INT_PTR>(wp)), LOWORD(lp));
    case LVM_GETSELECTEDCOUNT:
      return lv->selected;
    case LVM_GETSELECTIONMARK:
      return lv->mark;
    case LVM_SETSELECTIONMARK: {
      int old = lv->mark;
      lv->mark = static_cast<int>(lp);
      return old;
    }
    case LVM_GETCALLBACKMASK:
      return lv->callbackMask;
    case LVM_SETCALLBACKMASK:
      lv->callbackMask = static_cast<UINT>(wp);
      return TRUE;
    case LVM_FINDITEMA:
    case LVM_FINDITEMW:
      return FindItem(lv, static_cast<int>(static_cast<INT_PTR>(wp)), lp, msg == LVM_FINDITEMA);
    case LVM_SORTITEMS:
      // wp is the value handed on to the comparison function. The last argument marks the EX form,
      // whose function is given item indexes instead of the items' lParam values.
      return lv->Sort(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), false);
    case LVM_SORTITEMSEX:
      return lv->Sort(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), true);
    case LVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      // On entry rc->left holds the LVIR_ code for the part wanted. It is passed by value, so the
      // result can overwrite it.
      return lv->ItemRect(static_cast<int>(wp), rc->left, rc);
    }
    case LVM_GETSUBITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      // Here the rectangle brings two inputs: the sub-item in top and the LVIR_ code in left.
      return lv->SubItemRect(static_cast<int>(wp), rc->top, rc->left, rc);
    }
    case LVM_GETITEMPOSITION: {
      auto* pt = reinterpret_cast<POINT*>(lp);
      RECT rc;
      if (!pt || !lv->ItemRect(static_cast<int>(wp), LVIR_BOUNDS, &rc)) return FALSE;
      *pt = POINT{rc.left, rc.top};
      return TRUE;
    }
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32:
      return lv->Valid(static_cast<int>(wp)) && !lv->Report();
    case LVM_HITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(lp);
      if (!hi) return -1;
      hi->iItem = lv->HitTest(hi->pt, &hi->flags, nullptr);
      hi->iSubItem = 0;
      return hi->iItem;
    }
    case LVM_SUBITEMHITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(lp);
      if (!hi) return -1;
      int sub = 0;
      hi->iItem = lv->HitTest(hi->pt, &hi->flags, &sub);
      // A hit that yields no column is reported as sub-item 0.
      hi->iSubItem = std::max(0, sub);
      if (hi->flags == LVHT_NOWHERE) hi->iItem = -1;
      return hi->iItem;
    }
    case LVM_ENSUREVISIBLE: {
      const int top = lv->top, x = lv->scrollX, y = lv->scrollY;
      const BOOL shown = lv->EnsureVisible(static_cast<int>(wp), lp != 0);
      // RowsMoved is called only if the position really changed, not when the item was in view
      // already.
      if (top != lv->top || x != lv->scrollX || y != lv->scrollY) lv->RowsMoved(0);
      return shown;
    }
    case LVM_SCROLL: {
      const int top = lv->top, x = lv->scrollX, y = lv->scrollY;
      int dx = static_cast<int>(wp), dy = static_cast<int>(lp);
      if (lv->Report()) {
        int rh = lv->RowHeight();
        // Report view scrolls by whole rows. With rows of 17 pixels, dy = 40 moves 2 rows; dy = 5
        // would give 0 and is raised to 1, and -5 becomes -1, so a small non-zero distance still
        // moves the list.
        int rows = dy / rh;
        if (dy != 0 && rows == 0) rows = dy > 0 ? 1 : -1;
        lv->ScrollTo(lv->top + rows, lv->scrollX + dx, lv->scrollY);
      } else {
        lv->ScrollTo(lv->top, lv->scrollX + dx, lv->scrollY + dy);
      }
      if (top != lv->top || x != lv->scrollX || y != lv->scrollY) lv->RowsMoved(0);
      return TRUE;
    }
    case LVM_GETTOPINDEX:
      if (lv->Report()) return lv->top;
      // List view scrolls sideways by columns: with scrollX 400, columns 200 wide and 10 items in
      // each, the top index is 20. The lower bound of 1 prevents a division by zero.
      if (lv->View() == LVS_LIST) return (lv->scrollX / std::max(1, lv->ListColumnWidth())) * lv->ItemsPerListColumn();
      return 0;
    case LVM_GETCOUNTPERPAGE:
      return lv->PerPage();
    case LVM_REDRAWITEMS: {
      // The range is cut to the existing items; if the first lies past the last, nothing is
      // redrawn.
      int first = std::max(0, static_cast<int>(wp)), last = std::min(lv->Count() - 1, static_cast<int>(lp));
      for (int i = first; i <= last; ++i) lv->InvalidateItem(i);
      return TRUE;
    }
    case LVM_UPDATE:
      lv->UpdateScroll();
      lv->InvalidateItem(static_cast<int>(wp));
      return TRUE;
    case LVM_ARRANGE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETSTRINGWIDTHA:
      return lp ? StringWidth(lv, cc::FromA(reinterpret_cast<LPCSTR>(lp))) : 0;
    case LVM_GETSTRINGWIDTHW:
      return lp ? StringWidth(lv, reinterpret_cast<LPCWSTR>(lp)) : 0;
    case LVM_GETITEMSPACING: {
      if (wp || lv->View() != LVS_ICON) {
        int cx = lv->View() == LVS_REPORT ? lv->SmallIcon().cx + lv->StateIcon().cx + 4 : lv->ListColumnWidth();
        if (wp) cx = std::max(cx, lv->SmallIcon().cx + 4);
        return MAKELONG(cx, lv->RowHeight());
      }
      SIZE s = lv->Spacing();
      return MAKELONG(s.cx, s.cy);
    }
    case LVM_SETICONSPACING: {
      SIZE old = lv->Spacing();
      if (lp == -1) {
        lv->iconSpacing = SIZE{0, 0};
      } else {
        int cx = static_cast<short>(LOWORD(lp)), cy = static_cast<short>(HIWORD(lp));
        // A zero or negative part is stored as 0, the value that lp == -1 stores for both.
        lv->iconSpacing = SIZE{cx > 0 ? cx : 0, cy > 0 ? cy : 0};
      }
      if (lv->View() == LVS_ICON) {
        lv->UpdateScroll();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return MAKELONG(old.cx, old.cy);
    }
    case LVM_APPROXIMATEVIEWRECT: {
      int n = static_cast<int>(static_cast<INT_PTR>(wp));
      // A negative count asks about the items the list holds now.
      if (n < 0) n = lv->Count();
      int w = 0, h = 0;
      switch (lv->View()) {
        case LVS_REPORT:
          w = lv->TotalWidth();
          h = lv->headerHeight + n * lv->RowHeight();
          break;
        case LVS_LIST: {
          int per = lv->ItemsPerListColumn();
          // Rounds up to whole columns: 25 items at 10 per column take 3 columns, and the height
          // below is that of min(25, 10) = 10 rows.
          w = ((n + per - 1) / per) * lv->ListColumnWidth();
          h = std::min(n, per) * lv->RowHeight();
          break;
        }
        default: {
          SIZE s = lv->View() == LVS_ICON ? lv->Spacing() : SIZE{lv->ListColumnWidth(), lv->RowHeight()};
          // The width offered by the caller sets the columns, and without a positive one the
          // present number is used. At 400 wide and a spacing of 75 there are 5 columns, so 12
          // items need 375 across and 3 rows. At least one column is kept because the next lines
          // divide by it.
          int cols = std::max(1, static_cast<short>(LOWORD(lp)) > 0 ? static_cast<short>(LOWORD(lp)) / s.cx : lv->IconColumns());
          w = std::min(n, cols) * s.cx;
          h = ((n + cols - 1) / cols) * s.cy;
          break;
        }
      }
      return MAKELONG(w, h);
    }
    case LVM_GETVIEWRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      *rc = RECT{0, 0, 0, 0};
      for (int i = 0; i < lv->Count(); ++i) {
        RECT b;
        lv->ItemRect(i, LVIR_BOUNDS, &b);
        if (i == 0)
          *rc = b;
        else
          UnionRect(rc, rc, &b);
        // In report view the rows lie in one vertical stack, so first and last together span all
        // of them and the loop can stop after one round.
        if (lv->Report()) {
          RECT last;
          lv->ItemRect(lv->Count() - 1, LVIR_BOUNDS, &last);
          UnionRect(rc, rc, &last);
          break;
        }
      }
      return TRUE;
    }
    case LVM_GETORIGIN: {
      auto* pt = reinterpret_cast<POINT*>(lp);
      if (!pt) return FALSE;
      // Only the icon views have an origin that scrolls; the other two report zero and FALSE.
      if (lv->Report() || lv->View() == LVS_LIST) {
        *pt = POINT{0, 0};
        return FALSE;
      }
      *pt = POINT{lv->scrollX, lv->scrollY};
      return TRUE;
    }

    // ---- Columns ----
    case LVM_INSERTCOLUMNA:
    case LVM_INSERTCOLUMNW: {
      if (!lp) return -1;
      ColumnIn in = ReadColumn(lp, msg == LVM_INSERTCOLUMNA);
      return lv->InsertColumn(static_cast<int>(wp), in.w, in.text);
    }
    case LVM_SETCOLUMNA:
    case LVM_SETCOLUMNW: {
      if (!lp) return FALSE;
      ColumnIn in = ReadColumn(lp, msg == LVM_SETCOLUMNA);
      return lv->SetColumn(static_cast<int>(wp), in.w, in.text);
    }
    case LVM_GETCOLUMNA:
    case LVM_GETCOLUMNW:
      return GetColumn(lv, static_cast<int>(wp), lp, msg == LVM_GETCOLUMNA);
    case LVM_DELETECOLUMN:
      return lv->DeleteColumn(static_cast<int>(wp));
    case LVM_GETCOLUMNWIDTH:
      if (lv->View() == LVS_LIST) return lv->ListColumnWidth();
      return lv->Report() ? lv->ColumnWidth(static_cast<int>(wp)) : 0;
    case LVM_SETCOLUMNWIDTH:
      // The cast to short keeps the negative LVSCW_ codes: 0xFFFF becomes -1, LVSCW_AUTOSIZE.
      return lv->SetColumnWidth(static_cast<int>(wp), static_cast<short>(LOWORD(lp)));
    case LVM_GETCOLUMNORDERARRAY: {
      auto* arr = reinterpret_cast<int*>(lp);
      std::vector<int> ord = lv->ColumnOrder();
      // The caller's array must have exactly one element per column, or nothing is written.
      if (!arr || static_cast<int>(wp) != static_cast<int>(ord.size())) return FALSE;
      std::copy(ord.begin(), ord.end(), arr);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      // The header holds the column order, so it is asked to make the change, and the list
      // repaints only if that succeeded.
      LRESULT r = lv->header ? SendMessageW(lv->header, HDM_SETORDERARRAY, wp, lp) : FALSE;
      if (r) InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(lv->header);
    case LVM_SETSELECTEDCOLUMN:
      lv->selectedColumn = static_cast<int>(wp);
      return TRUE;
    case LVM_GETSELECTEDCOLUMN:
      return lv->selectedColumn;

    // ---- Look ----
    case LVM_GETBKCOLOR:
      return lv->bkColor;
    case LVM_SETBKCOLOR:
    case CCM_SETBKCOLOR:
      lv->bkColor = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return lv->textColor;
    case LVM_SETTEXTCOLOR:
      lv->textColor = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return lv->textBkColor;
    case LVM_SETTEXTBKCOLOR:
      lv->textBkColor = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return (wp <= LVSIL_STATE) ? reinterpret_cast<LRESULT>(lv->images[wp]) : 0;
    case LVM_SETIMAGELIST: {
      if (wp > LVSIL_STATE) return 0;
      HIMAGELIST old = lv->images[wp];
      lv->images[wp] = reinterpret_cast<HIMAGELIST>(lp);
      // Removing the state images while check boxes are on brings back the control's own check
      // images.
      if (wp == LVSIL_STATE && !lp && (lv->exStyle & LVS_EX_CHECKBOXES)) lv->images[wp] = lv->checkImages;
      if (lv->OwnerDraw()) lv->ownerRowHeight = -1;
      lv->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      // The control's own check images are not handed out, since a caller may destroy the list it
      // gets back.
      return reinterpret_cast<LRESULT>(old == lv->checkImages ? nullptr : old);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = lv->exStyle;
      lv->SetExStyle(static_cast<DWORD>(wp), static_cast<DWORD>(lp));
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return lv->exStyle;
    case LVM_SETVIEW: {
      // The four views up to LV_VIEW_LIST have the same numbers as the LVS_ type bits, so wp can
      // go straight into the style. Others, such as LV_VIEW_TILE, are refused.
      if (wp > LV_VIEW_LIST) return -1;
      DWORD st = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      // Goes through the window style so that WM_STYLECHANGED updates lv->style and calls
      // StyleChanged, just as when a program sets the style itself.
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((st & ~LVS_TYPEMASK) | static_cast<DWORD>(wp)));
      return 1;
    }
    case LVM_GETVIEW:
      return lv->View();
    case LVM_SETHOTITEM: {
      int old = lv->hot;
      lv->hot = static_cast<int>(wp);
      // Both items are redrawn, as one loses the hot look and the other gains it.
      lv->InvalidateItem(old);
      lv->InvalidateItem(lv->hot);
      return old;
    }
    case LVM_GETHOTITEM:
      return lv->hot;
    case LVM_SETHOTCURSOR:
    case LVM_GETHOTCURSOR:
      return 0;
    case LVM_SETHOVERTIME: {
      DWORD old = lv->hoverTime;
      lv->hoverTime = static_cast<DWORD>(lp);
      return old;
    }
    case LVM_GETHOVERTIME:
      return lv->hoverTime;
    case LVM_SETTOOLTIPS: {
      HWND old = lv->tooltips;
      lv->tooltips = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(lv->tooltips);
    case LVM_GETNUMBEROFWORKAREAS:
      if (lp) *reinterpret_cast<UINT*>(lp) = 0;
      return 0;
    case LVM_SETWORKAREAS:
    case LVM_GETWORKAREAS:
    case LVM_CREATEDRAGIMAGE:
    case LVM_SETBKIMAGEA:
    case LVM_SETBKIMAGEW:
    case LVM_GETBKIMAGEA:
    case LVM_GETBKIMAGEW:
      return 0;

    // ---- Editing ----
    case LVM_EDITLABELA:
    case LVM_EDITLABELW: {
      int i = static_cast<int>(static_cast<INT_PTR>(wp));
      // A negative index starts nothing but ends an edit that is open.
      if (i < 0) {
        EndEdit(lv, true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(BeginEdit(lv, i));
    }
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(lv->edit);
    case LVM_GETISEARCHSTRINGA:
      // The message carries no buffer size, so the limit comes from the string: at most two GBK
      // bytes for each UTF-16 unit, and one for the terminator. A caller can pass a null lp first
      // to learn the length.
      if (lp) cc::CopyOutA(lv->search, reinterpret_cast<LPSTR>(lp), static_cast<int>(lv->search.size()) * 2 + 1);
      return static_cast<LRESULT>(platform::Utf16ToGbk(lv->search).size());
    case LVM_GETISEARCHSTRINGW:
      if (lp) cc::CopyOutW(lv->search, reinterpret_cast<LPWSTR>(lp), static_cast<int>(lv->search.size()) + 1);
      return static_cast<LRESULT>(lv->search.size());
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *lv, &r)) return r;
      break;
  }
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && OnMouse(lv, msg, wp, lp)) return 0;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Null before WM_NCCREATE and after WM_NCDESTROY. Meant only for list view windows, as another
// class may keep something else in these bytes.
ListView* FromHwnd(HWND hwnd) { return reinterpret_cast<ListView*>(GetWindowLongPtrW(hwnd, 0)); }

}  // namespace platform::listview

namespace platform {

void RegisterListViewClass() {
  // A local static runs its initialiser once, even with several threads calling. The header class
  // is registered first because OnCreate creates a header window.
  static const bool done = [] {
    RegisterHeaderClass();
    cc::RegisterControlClass(WC_LISTVIEWW, &listview::ListViewProc, CS_DBLCLKS | CS_GLOBALCLASS);
    return true;
  }();
  (void)done;
}

namespace {
// Runs during static initialisation and only enters the function in the table; the class itself is
// registered once a program asks for ICC_LISTVIEW_CLASSES. The table is created on first use, so
// the order in which files are initialised does not matter.
const bool kListViewInit = (AddCommonControlsInit(ICC_LISTVIEW_CLASSES, &RegisterListViewClass), true);
}  // namespace

}  // namespace platform
