// The tree view's notifications in the parent's character set, and the
// caret, expansion and scrolling into view that send them.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/treeview_internal.h"

namespace platform::tree {

namespace {

// A null item leaves a zero handle and the other fields as the caller zeroed them. Images are
// passed as stored, so a callback mark goes out unanswered.
void Describe(Node* n, TVITEMW* it) {
  it->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it->hItem = ToHandle(n);
  if (!n) return;
  it->state = n->state;
  it->stateMask = 0xFFFF;
  it->lParam = n->lParam;
  it->iImage = n->image;
  it->iSelectedImage = n->selImage;
}

// Leaves pszText and cchTextMax alone, since the text needs converting; NotifyDispInfo supplies
// its own buffer for it.
void ToAnsi(const TVITEMW& w, TVITEMA* a) {
  a->mask = w.mask;
  a->hItem = w.hItem;
  a->state = w.state;
  a->stateMask = w.stateMask;
  a->iImage = w.iImage;
  a->iSelectedImage = w.iSelectedImage;
  a->cChildren = w.cChildren;
  a->lParam = w.lParam;
}

}  // namespace

// Builds the wide structure first and derives the ANSI one from it, so both kinds of parent get
// the same values. The result is the parent's answer, which the callers of the "-ing" codes treat
// as a refusal when it is not zero.
LRESULT Tree::NotifyTree(UINT codeA, UINT codeW, UINT action, Node* oldItem, Node* newItem, POINT pt) {
  NMTREEVIEWW w{};
  w.action = action;
  Describe(oldItem, &w.itemOld);
  Describe(newItem, &w.itemNew);
  w.ptDrag = pt;
  // For a deletion just the handle and lParam are marked as valid.
  if (codeW == TVN_DELETEITEMW) w.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
  if (unicodeParent) return cc::SendNotify(hwnd, notify, codeW, &w.hdr);
  NMTREEVIEWA a{};
  a.action = action;
  ToAnsi(w.itemOld, &a.itemOld);
  ToAnsi(w.itemNew, &a.itemNew);
  a.ptDrag = pt;
  return cc::SendNotify(hwnd, notify, codeA, &a.hdr);
}

LRESULT Tree::NotifyDispInfo(UINT codeA, UINT codeW, TVITEMW* item, std::u16string* textOut) {
  // The text goes out in `item->pszText` when given, and comes back (asked
  // for with TVIF_TEXT) in *textOut.
  constexpr int kMax = 260;
  if (unicodeParent) {
    NMTVDISPINFOW nm{};
    nm.item = *item;
    char16_t buf[kMax] = {};
    if (item->pszText) cc::CopyOutW(std::u16string_view(item->pszText), buf, kMax);
    if ((item->mask & TVIF_TEXT) || item->pszText) {
      nm.item.pszText = buf;
      nm.item.cchTextMax = kMax;
    }
    LRESULT r = cc::SendNotify(hwnd, notify, codeW, &nm.hdr);
    // The mask is the one the parent left behind, and the pointer may have been turned to the
    // parent's own string instead of buf, so the text is copied out before returning.
    if (textOut && (nm.item.mask & TVIF_TEXT)) {
      *textOut = (nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACKW) ? std::u16string(nm.item.pszText)
                                                                            : std::u16string();
    }
    // nm.item.pszText may point into buf, which ends with this call, so the caller's own pointer
    // is put back after the copy.
    LPWSTR keep = item->pszText;
    *item = nm.item;
    item->pszText = keep;
    return r;
  }
  NMTVDISPINFOA nm{};
  ToAnsi(*item, &nm.item);
  char buf[kMax * 2] = {};
  if (item->pszText) cc::CopyOutA(std::u16string_view(item->pszText), buf, static_cast<int>(sizeof buf));
  if ((item->mask & TVIF_TEXT) || item->pszText) {
    nm.item.pszText = buf;
    nm.item.cchTextMax = static_cast<int>(sizeof buf);
  }
  LRESULT r = cc::SendNotify(hwnd, notify, codeA, &nm.hdr);
  if (textOut && (nm.item.mask & TVIF_TEXT))
    *textOut = (nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACKA) ? cc::FromA(nm.item.pszText) : std::u16string();
  // Copied field by field so that item->pszText stays as it was. The mask must come back as well,
  // because HasChildren and Query look in it for TVIF_DI_SETITEM.
  item->mask = nm.item.mask;
  item->state = nm.item.state;
  item->iImage = nm.item.iImage;
  item->iSelectedImage = nm.item.iSelectedImage;
  item->cChildren = nm.item.cChildren;
  item->lParam = nm.item.lParam;
  return r;
}

// Returns false when the parent refuses or when the window or the new item is gone after asking.
// Choosing the present caret again sends nothing and just scrolls it into view. A null n clears
// the selection.
bool Tree::Select(Node* n, UINT action, bool singleExpand) {
  if (n == caret) {
    if (n) EnsureVisible(n);
    return true;
  }
  Node* old = caret;
  // Kept in a local so that the check after the notification does not have to read the tree, which
  // may not outlast its window.
  HWND self = hwnd;
  if (NotifyTree(TVN_SELCHANGINGA, TVN_SELCHANGINGW, action, old, n)) return false;
  if (!IsWindow(self) || (n && !live.count(n))) return false;
  if (old && live.count(old)) {
    old->state &= ~static_cast<UINT>(TVIS_SELECTED);
    InvalidateItem(old);
  }
  caret = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    EnsureVisible(n);
    InvalidateItem(n);
  }
  NotifyTree(TVN_SELCHANGEDA, TVN_SELCHANGEDW, action, old && live.count(old) ? old : nullptr, n);
  if (singleExpand && n && live.count(n) && (Style() & TVS_SINGLEEXPAND)) {
    // The old branch closes unless the new item lies inside it.
    if (old && live.count(old) && (old->state & TVIS_EXPANDED)) {
      bool ancestor = false;
      // Looks for the old caret among the new item's ancestors; collapsing it in that case would
      // hide the item just selected.
      for (Node* p = n->parent; p; p = p->parent) ancestor |= p == old;
      if (!ancestor) Expand(old, TVE_COLLAPSE, true);
    }
    if (live.count(n) && !(n->state & TVIS_EXPANDED)) Expand(n, TVE_EXPAND, true);
  }
  return true;
}

// Returns true for an item that is already expanded, but false for collapsing one that is already
// collapsed, unless TVE_COLLAPSERESET is given to drop its children. A refusal by the parent also
// gives false.
bool Tree::Expand(Node* n, UINT code, bool byUser) {
  if (!n || !live.count(n)) return false;
  // The low two bits hold the action; flags such as TVE_COLLAPSERESET lie above them and are
  // tested in `code` itself.
  UINT op = code & 3;
  bool expanded = (n->state & TVIS_EXPANDED) != 0;
  if (op == TVE_TOGGLE) op = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (op == TVE_EXPAND) {
    if (expanded) return true;
    if (!HasChildren(n)) return false;
  } else if (op == TVE_COLLAPSE) {
    if (!expanded) {
      if (code & TVE_COLLAPSERESET) {
        DeleteChildren(n);
        n->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
        return true;
      }
      return false;
    }
  } else {
    return false;
  }
  // Once an item has been expanded, the caller's own TVM_EXPAND no longer
  // tells the parent; the user's clicks and keys always do.
  bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE) || (code & TVE_COLLAPSERESET);
  HWND self = hwnd;
  if (tell && NotifyTree(TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDINGW, op, nullptr, n)) return false;
  // The parent often adds or removes items in this notification, so n may no longer exist.
  if (!IsWindow(self) || !live.count(n)) return false;
  if (op == TVE_EXPAND) {
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    n->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    bool caretInside = false;
    for (Node* p = caret ? caret->parent : nullptr; p; p = p->parent) caretInside |= p == n;
    // The caret may not stay on a hidden item, so it moves up to n. Passing false keeps
    // TVS_SINGLEEXPAND from opening n again while it is being collapsed.
    if (caretInside) Select(n, TVC_UNKNOWN, false);
    if (code & TVE_COLLAPSERESET) {
      DeleteChildren(n);
      // With the children gone, the next expansion has to tell the parent again, so that it can
      // refill the item.
      n->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
    }
  }
  rowsDirty = true;
  UpdateScroll();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (tell && live.count(n)) NotifyTree(TVN_ITEMEXPANDEDA, TVN_ITEMEXPANDEDW, op, nullptr, n);
  return true;
}

// Goes by HasChildren, so an item that merely declares children is expanded too. Its child list is
// read after Expand, which means children the parent adds while being told are walked as well.
void Tree::ExpandAll(Node* n) {
  if (!n || !live.count(n)) return;
  if (!HasChildren(n)) return;
  Expand(n, TVE_EXPAND, true);
  for (Node* c = n->first; c; c = c->next) ExpandAll(c);
}

// Returns true just when the view had to scroll, not when the item is visible. Collapsed ancestors
// are opened on the way, starting with the nearest.
bool Tree::EnsureVisible(Node* n) {
  if (!n || !live.count(n)) return false;
  for (Node* p = n->parent; p && p != &root; p = p->parent)
    if (!(p->state & TVIS_EXPANDED)) Expand(p, TVE_EXPAND, false);
  BuildRows();
  // Still hidden if the parent refused to let an ancestor expand.
  if (n->row < 0) return false;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = ItemHeight();
  int visible = std::max(1, static_cast<int>(rc.bottom / h));
  int top = scrollTop;
  // Scrolls no further than needed: an item above becomes the top row, one below the last full
  // row. With 10 rows fitting and top at 5, row 20 gives a new top of 20 - 10 + 1 = 11.
  if (n->row < top) top = n->row;
  else if (n->row >= top + visible) top = n->row - visible + 1;
  if (top != scrollTop) {
    ScrollTo(top, scrollX);
    return true;
  }
  return false;
}

}  // namespace platform::tree
