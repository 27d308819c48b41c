// The tree view's window procedure and its item, navigation, image-list,
// colour and size messages.
#include <algorithm>
#include <cstring>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/treeview_internal.h"
#include "platform/controls/dialog.h"
#include "platform/user/scroll.h"
#include "platform/user/winclass.h"

namespace platform::tree {

// Declared ahead because RegisterTreeViewClass below needs its address, while the body sits with
// the label editing code.
LRESULT CALLBACK LabelEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The Tree pointer lives in the window's extra bytes at offset 0. It is null before WM_NCCREATE
// stores it and again after WM_NCDESTROY clears it, so callers must test the result. A null handle
// also gives null, which lets LabelEditProc pass a missing window property straight in.
Tree* FromHwnd(HWND hwnd) { return hwnd ? reinterpret_cast<Tree*>(GetWindowLongPtrW(hwnd, 0)) : nullptr; }

namespace {

// Must stay equal to the literal id that Tree::OnButtonUp passes to SetTimer, or the delayed label
// edit would not be recognised in WM_TIMER.
constexpr UINT_PTR kEditTimer = 0x5445;

// A TVITEM(EX) record read in either character set.
struct ItemIn {
  TVITEMEXW w{};
  // An owned UTF-16 copy, so the ANSI and wide paths look the same to Apply and the caller's
  // buffer is not needed after ReadItem.
  std::u16string text;
  bool textCallback = false;
};

// The ex flag says whether the caller's record reaches as far as iIntegral. Both callers derive it
// from TVIF_INTEGRAL in the mask, because a plain TVITEM ends earlier and reading on would run
// past the caller's memory.
ItemIn ReadItem(const void* p, bool ansi, bool ex) {
  ItemIn in;
  if (ansi) {
    auto* a = static_cast<const TVITEMEXA*>(p);
    in.w.mask = a->mask;
    in.w.hItem = a->hItem;
    in.w.state = a->state;
    in.w.stateMask = a->stateMask;
    in.w.iImage = a->iImage;
    in.w.iSelectedImage = a->iSelectedImage;
    in.w.cChildren = a->cChildren;
    in.w.lParam = a->lParam;
    if (ex) in.w.iIntegral = a->iIntegral;
    if (a->mask & TVIF_TEXT) {
      // The callback marker is a special pointer value and not an address, so it has to be
      // recognised before any conversion tries to read a string through it.
      in.textCallback = a->pszText == LPSTR_TEXTCALLBACKA;
      if (!in.textCallback) in.text = cc::FromA(a->pszText);
    }
  } else {
    auto* w = static_cast<const TVITEMEXW*>(p);
    // The plain TVITEMW is a leading part of TVITEMEXW, so the shorter copy fills the common
    // fields and leaves the rest at zero.
    std::memcpy(&in.w, w, ex ? sizeof(TVITEMEXW) : sizeof(TVITEMW));
    if (w->mask & TVIF_TEXT) {
      in.textCallback = w->pszText == LPSTR_TEXTCALLBACKW;
      if (!in.textCallback) in.text = cc::FromW(w->pszText);
    }
  }
  return in;
}

// Shared by insertion and TVM_SETITEM. Fields whose mask bit is absent keep their value in the
// node. It neither scrolls nor repaints, so both callers do that afterwards.
void Apply(Tree* t, Node* n, const ItemIn& in) {
  const TVITEMEXW& w = in.w;
  if (w.mask & TVIF_TEXT) {
    n->textCallback = in.textCallback;
    n->text = in.textCallback ? std::u16string() : in.text;
  }
  if (w.mask & TVIF_IMAGE) n->image = w.iImage;
  if (w.mask & TVIF_SELECTEDIMAGE) n->selImage = w.iSelectedImage;
  if (w.mask & TVIF_PARAM) n->lParam = w.lParam;
  if (w.mask & TVIF_CHILDREN) {
    n->children = w.cChildren;
    // Records that the caller stated a child count, so that GetItem can tell an explicit value
    // from one that was not given.
    n->childrenSet = true;
  }
  // An item is at least one row unit high, so zero and negative heights become 1.
  if (w.mask & TVIF_INTEGRAL) n->integral = std::max(1, w.iIntegral);
  if (w.mask & TVIF_STATE) {
    // The caret and expansion stay the control's own business.
    UINT mask = w.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
    UINT before = n->state;
    // Bits outside the mask survive. With state 0x20, incoming state 0x10 and stateMask 0x12, the
    // mask loses TVIS_SELECTED (0x02) and becomes 0x10, and the result is 0x30.
    n->state = (n->state & ~mask) | (w.state & mask);
    // TVIS_EXPANDED does pass the mask, and flipping it changes which items have a row, so the row
    // list is marked for rebuilding. Changes to other bits leave the rows as they are.
    if ((before ^ n->state) & TVIS_EXPANDED) t->rowsDirty = true;
  }
}

LRESULT InsertItem(Tree* t, LPARAM lp, bool ansi) {
  if (!lp) return 0;
  auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
  // The parent and insert-after handles come before the item record and have the same layout in
  // both character sets, so the wide view serves for either. A null parent and TVI_ROOT both mean
  // the hidden root node, and an unknown handle makes the insertion fail with 0.
  Node* parent = (!ins->hParent || ins->hParent == TVI_ROOT) ? &t->root : t->Get(ins->hParent);
  if (!parent) return 0;
  const void* rec = ansi ? static_cast<const void*>(&reinterpret_cast<const TVINSERTSTRUCTA*>(lp)->itemex)
                         : static_cast<const void*>(&ins->itemex);
  bool ex = (ansi ? reinterpret_cast<const TVINSERTSTRUCTA*>(lp)->itemex.mask : ins->itemex.mask) & TVIF_INTEGRAL;
  ItemIn in = ReadItem(rec, ansi, ex);
  auto* n = new Node;
  // The node is filled before it is linked in, so Insert already sees its text and state.
  Apply(t, n, in);
  n->state &= ~static_cast<UINT>(TVIS_SELECTED);
  // With check boxes on, an item that names no state image starts at index 1, the empty box. An
  // index supplied by the caller is kept.
  if ((t->Style() & TVS_CHECKBOXES) && !(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1u);
  t->Insert(parent, ins->hInsertAfter, n);
  t->UpdateScroll();
  InvalidateRect(t->hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(n);
}

LRESULT GetItem(Tree* t, LPARAM lp, bool ansi) {
  if (!lp) return FALSE;
  auto* w = reinterpret_cast<TVITEMEXW*>(lp);
  Node* n = t->Get(w->hItem);
  if (!n) return FALSE;
  UINT mask = w->mask;
  // Query is asked just for the parts that the mask requests and that may have to be computed; the
  // remaining fields are read from the node below.
  Shown s = t->Query(n, mask & (TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE));
  // The item can be gone once Query returns, so the node is looked up in the live set again before
  // it is dereferenced.
  if (!t->live.count(n)) return FALSE;
  if (mask & TVIF_IMAGE) w->iImage = s.image;
  if (mask & TVIF_SELECTEDIMAGE) w->iSelectedImage = s.selImage;
  if (mask & TVIF_PARAM) w->lParam = n->lParam;
  if (mask & TVIF_STATE) w->state = n->state & w->stateMask;
  // Real children outrank the stated count: an item set to 0 that has a child reports 1. Without
  // children the stated value is returned, or 0 if none was given.
  if (mask & TVIF_CHILDREN) w->cChildren = n->first ? 1 : (n->childrenSet ? n->children : 0);
  if (mask & TVIF_INTEGRAL) w->iIntegral = n->integral;
  if (mask & TVIF_TEXT) {
    // The text pointer and its size sit at the same offsets in both record types; the character
    // set just decides how the text is written to the caller's buffer.
    if (ansi) cc::CopyOutA(s.text, reinterpret_cast<TVITEMEXA*>(lp)->pszText, w->cchTextMax);
    else cc::CopyOutW(s.text, w->pszText, w->cchTextMax);
  }
  return TRUE;
}

LRESULT SetItem(Tree* t, LPARAM lp, bool ansi) {
  if (!lp) return FALSE;
  auto* w = reinterpret_cast<const TVITEMEXW*>(lp);
  Node* n = t->Get(w->hItem);
  if (!n) return FALSE;
  Apply(t, n, ReadItem(reinterpret_cast<const void*>(lp), ansi, (w->mask & TVIF_INTEGRAL) != 0));
  t->UpdateScroll();
  InvalidateRect(t->hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT SelectItem(Tree* t, WPARAM code, LPARAM lp) {
  Node* n = t->Get(reinterpret_cast<HTREEITEM>(lp));
  // A null handle is a valid request to clear the caret or the drop highlight. A handle that is
  // not null but does not resolve is an error.
  if (lp && !n) return FALSE;
  // TVSI_NOSINGLEEXPAND is a flag added to the code, so it is stripped before the comparison:
  // 0x8009 becomes 9, TVGN_CARET.
  switch (code & ~static_cast<WPARAM>(TVSI_NOSINGLEEXPAND)) {
    case TVGN_CARET:
      return t->Select(n, TVC_UNKNOWN, !(code & TVSI_NOSINGLEEXPAND));
    case TVGN_DROPHILITE:
      // The previously highlighted item may have been deleted since, so its state is touched only
      // if it is still live.
      if (t->dropHilite && t->live.count(t->dropHilite)) {
        t->dropHilite->state &= ~static_cast<UINT>(TVIS_DROPHILITED);
        t->InvalidateItem(t->dropHilite);
      }
      t->dropHilite = n;
      if (n) {
        n->state |= TVIS_DROPHILITED;
        t->InvalidateItem(n);
      }
      InvalidateRect(t->hwnd, nullptr, TRUE);
      return TRUE;
    case TVGN_FIRSTVISIBLE:
      if (!n) return FALSE;
      t->EnsureVisible(n);
      // EnsureVisible may change which rows exist, so the list is brought up to date before n->row
      // is used as a scroll position.
      t->BuildRows();
      t->ScrollTo(n->row, t->scrollX);
      return TRUE;
    default:
      return FALSE;
  }
}

// Runs at creation and after each style change. Once state images exist it does nothing, so a list
// the application set is kept and existing check marks are not reset.
void SetStyleState(Tree* t) {
  if ((t->Style() & TVS_CHECKBOXES) && !t->stateImages) {
    t->MakeCheckImages();
    for (Node* n : t->live)
      if (!(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1u);
  }
}

void OnScroll(Tree* t, int bar, WPARAM wp) {
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(t->hwnd, bar, &si);
  int pos = bar == SB_VERT ? t->scrollTop : t->scrollX;
  int line = bar == SB_VERT ? 1 : 8;
  // A vertical page keeps one row of the old view in sight: with nPage 10 it moves 9 rows. The
  // lower limit of 1 keeps paging working in a window that is barely one row high.
  int page = std::max(1, static_cast<int>(si.nPage) - (bar == SB_VERT ? 1 : 0));
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // The thumb position comes from the scroll info because the one packed into wParam has just 16
    // bits.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  if (bar == SB_VERT) t->ScrollTo(pos, t->scrollX);
  else t->ScrollTo(t->scrollTop, pos);
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Tree* t = FromHwnd(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no Tree and get default
  // handling.
  if (!t) {
    if (msg == WM_NCCREATE) {
      t = new Tree;
      t->hwnd = hwnd;
      t->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      // The hidden root is at level -1, one step above the top-level items.
      t->root.level = -1;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      t->unicodeParent = cc::AskParentUnicode(hwnd, t->notify);
      SetStyleState(t);
      if (!(t->Style() & TVS_NOTOOLTIPS))
        t->tooltips = CreateWindowExW(0, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr,
                                      nullptr);
      return 0;
    case WM_DESTROY:
      // Editing is cancelled first, while the edited item still exists and the parent can be told
      // of it.
      if (t->edit) t->EndEdit(true);
      t->inDelete = true;
      // Items are told of their deletion, but a dying control moves no caret.
      if (t->caret) t->caret->state &= ~static_cast<UINT>(TVIS_SELECTED);
      t->caret = nullptr;
      while (t->root.first) t->Delete(t->root.first);
      return 0;
    case WM_NCDESTROY:
      if (t->ownStateImages && t->stateImages) ImageList_Destroy(t->stateImages);
      if (t->boldFont) DeleteObject(t->boldFont);
      if (t->tooltips && IsWindow(t->tooltips)) DestroyWindow(t->tooltips);
      // The pointer is cleared before the delete, so a later message cannot reach the freed Tree.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete t;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      // The bold font belongs to the control and derives from the old font, so it is dropped here.
      // The font in wParam stays the caller's and is not deleted anywhere in this procedure.
      if (t->boldFont) DeleteObject(t->boldFont);
      t->boldFont = nullptr;
      t->UpdateScroll();
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_STYLECHANGED:
      SetStyleState(t);
      t->rowsDirty = true;
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SIZE:
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a flash before painting and leaves Paint to
      // cover the whole area.
      return 1;
    case WM_PAINT: {
      // A device context in wParam means that the caller wants the drawing there, so BeginPaint is
      // not used.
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
    case WM_KILLFOCUS: {
      t->hasFocus = msg == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR nm{};
      cc::SendNotify(hwnd, t->notify, t->hasFocus ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      t->OnKeyDown(wp, lp);
      return 0;
    case WM_CHAR:
      t->OnChar(wp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      // The right button is handled as a left press. OnButtonUp and OnMouseMove tell the buttons
      // apart by their own arguments.
      t->OnButtonDown(msg == WM_RBUTTONDOWN ? WM_LBUTTONDOWN : msg, wp, lp);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      t->OnButtonUp(msg, wp, lp);
      return 0;
    case WM_MOUSEMOVE:
      t->OnMouseMove(wp, lp);
      return 0;
    case WM_MOUSELEAVE:
      if (t->hot) {
        t->InvalidateItem(t->hot);
        t->hot = nullptr;
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window abandons the press, so a later button release is not
      // taken for a click.
      if (reinterpret_cast<HWND>(lp) != hwnd) {
        t->pressing = false;
        t->pressItem = nullptr;
      }
      return 0;
    case WM_TIMER:
      if (wp == kEditTimer) {
        // SetTimer repeats, so the timer is stopped first. The edit starts only if there is still
        // a caret and the tree still has the focus.
        KillTimer(hwnd, kEditTimer);
        if (t->caret && GetFocus() == hwnd) t->EditLabel(t->caret);
        return 0;
      }
      break;
    case WM_VSCROLL:
      OnScroll(t, SB_VERT, wp);
      return 0;
    case WM_HSCROLL:
      OnScroll(t, SB_HORZ, wp);
      return 0;
    case WM_MOUSEWHEEL: {
      int delta = static_cast<short>(HIWORD(wp));
      // One wheel notch moves three rows: a delta of 120 gives 120 / 120 * 3 = 3 rows up, and -240
      // gives 6 rows down.
      t->ScrollTo(t->scrollTop - delta / WHEEL_DELTA * 3, t->scrollX);
      return 0;
    }
    case WM_COMMAND:
      return 0;

    case TVM_INSERTITEMA:
    case TVM_INSERTITEMW:
      return InsertItem(t, lp, msg == TVM_INSERTITEMA);
    case TVM_DELETEITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
      if (!h || h == TVI_ROOT) {
        while (t->root.first) t->Delete(t->root.first);
        t->scrollTop = t->scrollX = 0;
      } else {
        Node* n = t->Get(h);
        if (!n) return FALSE;
        t->Delete(n);
      }
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_EXPAND:
      return t->Expand(t->Get(reinterpret_cast<HTREEITEM>(lp)), static_cast<UINT>(wp), false);
    case TVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      // On input the rectangle's first bytes hold the item handle, so it must be read before
      // ItemRect overwrites them.
      Node* n = t->Get(*reinterpret_cast<HTREEITEM*>(lp));
      return n && t->ItemRect(n, wp != 0, rc);
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(t->count);
    case TVM_GETINDENT:
      return t->indent;
    case TVM_SETINDENT:
      t->indent = std::max(static_cast<int>(wp), 5);
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? t->stateImages : wp == TVSIL_NORMAL ? t->images : nullptr);
    case TVM_SETIMAGELIST: {
      auto il = reinterpret_cast<HIMAGELIST>(lp);
      HIMAGELIST old;
      if (wp == TVSIL_NORMAL) {
        old = t->images;
        t->images = il;
      } else if (wp == TVSIL_STATE) {
        old = t->stateImages;
        // The control's own check images are not handed to the caller as a previous list; null is
        // returned instead.
        if (t->ownStateImages && t->stateImages && t->stateImages != il) old = nullptr;
        t->stateImages = il;
        // The new list belongs to the caller, so WM_NCDESTROY must not destroy it.
        t->ownStateImages = false;
      } else {
        return 0;
      }
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: {
      Node* n = t->Get(reinterpret_cast<HTREEITEM>(lp));
      bool needsItem = wp == TVGN_NEXT || wp == TVGN_PREVIOUS || wp == TVGN_PARENT || wp == TVGN_NEXTVISIBLE ||
                       wp == TVGN_PREVIOUSVISIBLE;
      // Relative moves need a starting item. Other codes, such as the root or the caret, go on to
      // NextItem with a null node.
      if (needsItem && !n) return 0;
      if (wp == TVGN_CHILD && lp && reinterpret_cast<HTREEITEM>(lp) != TVI_ROOT && !n) return 0;
      return reinterpret_cast<LRESULT>(t->NextItem(n, static_cast<UINT>(wp)));
    }
    case TVM_SELECTITEM:
      return SelectItem(t, wp, lp);
    case TVM_GETITEMA:
    case TVM_GETITEMW:
      return GetItem(t, lp, msg == TVM_GETITEMA);
    case TVM_SETITEMA:
    case TVM_SETITEMW:
      return SetItem(t, lp, msg == TVM_SETITEMA);
    case TVM_EDITLABELA:
    case TVM_EDITLABELW:
      return reinterpret_cast<LRESULT>(t->EditLabel(t->Get(reinterpret_cast<HTREEITEM>(lp))));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(t->edit);
    case TVM_ENDEDITLABELNOW:
      if (!t->edit) return FALSE;
      t->EndEdit(wp != 0);
      return TRUE;
    case TVM_GETVISIBLECOUNT: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Counts whole rows only: a client height of 100 with rows of 16 gives 6.
      return rc.bottom / t->ItemHeight();
    }
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!info) return 0;
      info->hItem = ToHandle(t->HitTest(info->pt, &info->flags));
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_CREATEDRAGIMAGE:
      return 0;
    case TVM_SORTCHILDREN: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
      Node* n = (!h || h == TVI_ROOT) ? &t->root : t->Get(h);
      if (!n) return FALSE;
      t->Sort(n, wp != 0, nullptr, 0);
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      auto* cb = reinterpret_cast<const TVSORTCB*>(lp);
      if (!cb || !cb->lpfnCompare) return FALSE;
      Node* n = (!cb->hParent || cb->hParent == TVI_ROOT) ? &t->root : t->Get(cb->hParent);
      if (!n) return FALSE;
      t->Sort(n, wp != 0, cb->lpfnCompare, cb->lParam);
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE:
      return t->EnsureVisible(t->Get(reinterpret_cast<HTREEITEM>(lp)));
    case TVM_GETISEARCHSTRINGA:
      // An ANSI character can take two bytes, so the limit is twice the length plus the
      // terminator: 5 bytes for a two-letter search. The caller's buffer must be that large.
      if (lp) cc::CopyOutA(t->search, reinterpret_cast<LPSTR>(lp), static_cast<int>(t->search.size() * 2 + 1));
      return static_cast<LRESULT>(t->search.size());
    case TVM_GETISEARCHSTRINGW:
      if (lp) cc::CopyOutW(t->search, reinterpret_cast<LPWSTR>(lp), static_cast<int>(t->search.size() + 1));
      return static_cast<LRESULT>(t->search.size());
    case TVM_SETTOOLTIPS: {
      HWND old = t->tooltips;
      t->tooltips = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(t->tooltips);
    case TVM_SETINSERTMARK:
      return TRUE;
    case TVM_SETITEMHEIGHT: {
      int old = t->ItemHeight();
      // The sign is restored from the low word, so 0xFFFF reads as -1 and returns to the default
      // height. Zero and other negative values change nothing.
      int h = static_cast<int>(static_cast<short>(LOWORD(wp)));
      if (h == -1) {
        t->customHeight = -1;
      } else if (h > 0) {
        // Heights are rounded down to even unless the style allows odd ones: 17 becomes 16. A
        // height of 1 would become 0, which the next line raises back to 1.
        if (!(t->Style() & TVS_NONEVENHEIGHT)) h &= ~1;
        t->customHeight = std::max(h, 1);
      }
      t->UpdateScroll();
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return t->ItemHeight();
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_SETLINECOLOR:
    case TVM_SETINSERTMARKCOLOR: {
      COLORREF& slot = msg == TVM_SETBKCOLOR     ? t->bkColor
                       : msg == TVM_SETTEXTCOLOR ? t->textColor
                       : msg == TVM_SETLINECOLOR ? t->lineColor
                                                 : t->insertMarkColor;
      COLORREF old = slot;
      slot = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      // Going through LONG sign-extends the colour, so a stored 0xFFFFFFFF comes back as -1 on
      // 64-bit builds too, and not as 4294967295.
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(t->bkColor));
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(t->textColor));
    case TVM_GETLINECOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(t->lineColor));
    case TVM_GETINSERTMARKCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(t->insertMarkColor));
    case TVM_SETSCROLLTIME: {
      UINT old = t->scrollTime;
      t->scrollTime = static_cast<UINT>(wp);
      return old;
    }
    case TVM_GETSCROLLTIME:
      return t->scrollTime;
    case TVM_GETITEMSTATE: {
      Node* n = t->Get(reinterpret_cast<HTREEITEM>(wp));
      return n ? (n->state & static_cast<UINT>(lp)) : 0;
    }
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *t, &r)) return r;
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

}  // namespace platform::tree

namespace platform {

void RegisterTreeViewClass() {
  // The static initialiser registers the class once, however often this function is called.
  static const bool done = [] {
    cc::RegisterControlClass(WC_TREEVIEWW, &tree::TreeProc, CS_GLOBALCLASS | CS_DBLCLKS);
    RegisterSystemWindowProc(&tree::LabelEditProc);
    return true;
  }();
  (void)done;
}

namespace {
// Evaluated during static initialisation to hook the registration up. The comma operator drops the
// call's result and leaves true, so the constant exists just for its side effect.
const bool kTreeInit = (AddCommonControlsInit(ICC_TREEVIEW_CLASSES, &RegisterTreeViewClass), true);
}  // namespace

}  // namespace platform
