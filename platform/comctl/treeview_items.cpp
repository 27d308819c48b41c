// The tree view's items: linking them in and out, callbacks for texts,
// images and children, sorting, and the TVGN_ walk.
#include <algorithm>
#include <vector>

#include "platform/base/crt.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/treeview_internal.h"

namespace platform::tree {

namespace {

// Bridges the gap between the neighbours, or moves the parent's first-child link when n leads the
// list. n->parent stays set, but the sibling links are cleared, so a caller that needs a neighbour
// has to read it beforehand, as Delete does.
void Unlink(Node* n) {
  if (n->prev) n->prev->next = n->next;
  else if (n->parent) n->parent->first = n->next;
  if (n->next) n->next->prev = n->prev;
  n->prev = n->next = nullptr;
}

// A null `after` puts n at the front; otherwise `after` must already be a child of this parent,
// because its next link is spliced without a check.
void LinkAfter(Node* parent, Node* after, Node* n) {
  n->parent = parent;
  if (!after) {
    n->next = parent->first;
    if (parent->first) parent->first->prev = n;
    parent->first = n;
    n->prev = nullptr;
    return;
  }
  n->prev = after;
  n->next = after->next;
  if (after->next) after->next->prev = n;
  after->next = n;
}

// Gives null for a parent without children, which LinkAfter then takes as "put it first", so
// appending to an empty list needs no special case.
Node* LastChild(Node* parent) {
  Node* c = parent->first;
  while (c && c->next) c = c->next;
  return c;
}

void SetLevels(Node* n, int level) {
  n->level = level;
  for (Node* c = n->first; c; c = c->next) SetLevels(c, level + 1);
}

// Walks up from the parent and stops before the root, which has no parent and whose expanded bit
// is therefore not tested. A top-level item passes at once.
bool Visible(const Node* n) {
  for (const Node* p = n->parent; p && p->parent; p = p->parent)
    if (!(p->state & TVIS_EXPANDED)) return false;
  return true;
}

}  // namespace

// Takes the tallest of font, images and state images, then rounds up to an even number unless
// TVS_NONEVENHEIGHT is set. A font height of 13 gives 17, 16-pixel images also ask for 17, and the
// result is 18.
int Tree::DefaultItemHeight() const {
  int h = cc::FontHeight(font) + 4;
  int cx = 0, cy = 0;
  if (images && ImageList_GetIconSize(images, &cx, &cy)) h = std::max(h, cy + 1);
  if (stateImages && ImageList_GetIconSize(stateImages, &cx, &cy)) h = std::max(h, cy + 1);
  if (!(Style() & TVS_NONEVENHEIGHT)) h += h & 1;
  return h;
}

int Tree::ItemHeight() const { return customHeight > 0 ? customHeight : DefaultItemHeight(); }

Node* Tree::Insert(Node* parent, HTREEITEM after, Node* node) {
  Node* prev = nullptr;
  if (after == TVI_FIRST) {
    prev = nullptr;
  } else if (after == TVI_SORT) {
    // After the last sibling whose text sorts before (or equal to) the new one.
    for (Node* c = parent->first; c; c = c->next) {
      if (lstrcmpiW(c->text.c_str(), node->text.c_str()) > 0) break;
      prev = c;
    }
  } else if (after == TVI_LAST || after == nullptr || after == TVI_ROOT) {
    prev = LastChild(parent);
  } else {
    // Get answers null for a handle that is not in `live`, so a stale handle is not dereferenced
    // here.
    Node* a = Get(after);
    // An item that is not a child of the parent puts the new one last.
    prev = (a && a->parent == parent) ? a : LastChild(parent);
  }
  LinkAfter(parent, prev, node);
  // The hidden root has level 0 itself, as its children do, so top-level items are set to 0
  // explicitly instead of parent level plus one.
  SetLevels(node, parent == &root ? 0 : parent->level + 1);
  live.insert(node);
  ++count;
  rowsDirty = true;
  return node;
}

void Tree::DeleteChildren(Node* n) {
  while (n->first) Delete(n->first);
}

// Tells the parent about n first and about its children afterwards, while n is still linked. Edit
// box, caret, drop highlight, hot item and pressed item are all taken off n before its memory is
// freed.
void Tree::Delete(Node* n) {
  if (!live.count(n)) return;
  if (edit && editItem == n) EndEdit(true);
  NotifyTree(TVN_DELETEITEMA, TVN_DELETEITEMW, TVC_UNKNOWN, n, nullptr);
  if (!live.count(n)) return;  // the parent deleted it meanwhile
  DeleteChildren(n);
  // The caret moves to a neighbour, as the user would see it move.
  if (caret == n) {
    // The choice falls on the next sibling, then the previous one, then the parent, but not on the
    // hidden root. It must be made before Unlink clears the sibling links.
    Node* next = n->next ? n->next : n->prev ? n->prev : (n->parent != &root ? n->parent : nullptr);
    Unlink(n);  // so the new caret is never the item itself
    // The answer is ignored: the item is going away, so the parent cannot refuse this change of
    // caret.
    NotifyTree(TVN_SELCHANGINGA, TVN_SELCHANGINGW, TVC_UNKNOWN, n, next);
    // The parent may have moved the caret itself during the notification; its choice then stands.
    if (caret == n) {
      caret = next;
      if (next) next->state |= TVIS_SELECTED;
      NotifyTree(TVN_SELCHANGEDA, TVN_SELCHANGEDW, TVC_UNKNOWN, nullptr, next);
    }
  } else {
    Unlink(n);
  }
  if (dropHilite == n) dropHilite = nullptr;
  if (hot == n) hot = nullptr;
  if (pressItem == n) pressItem = nullptr;
  live.erase(n);
  --count;
  rowsDirty = true;
  delete n;
}

// Linked children settle the matter without asking. Otherwise the declared count is used, and with
// I_CHILDRENCALLBACK the parent is asked on each call until it answers with TVIF_DI_SETITEM.
bool Tree::HasChildren(Node* n) {
  if (n->first) return true;
  if (!n->childrenSet) return false;
  if (n->children == I_CHILDRENCALLBACK) {
    TVITEMW it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = ToHandle(n);
    it.state = n->state;
    it.lParam = n->lParam;
    NotifyDispInfo(TVN_GETDISPINFOA, TVN_GETDISPINFOW, &it, nullptr);
    // The parent may have deleted the item while answering, so n is looked up again before the
    // answer is stored in it.
    if (live.count(n) && (it.mask & TVIF_DI_SETITEM)) {
      n->children = it.cChildren;
    }
    return it.cChildren != 0;
  }
  return n->children != 0;
}

// Starts from a copy of the stored values and asks the parent just for the requested fields that
// are marked as callbacks. As the result is a copy, it stays usable even if the item is deleted
// during the notification.
Shown Tree::Query(Node* n, UINT mask) {
  Shown s{n->text, n->image, n->selImage};
  UINT ask = 0;
  if ((mask & TVIF_TEXT) && n->textCallback) ask |= TVIF_TEXT;
  if ((mask & TVIF_IMAGE) && n->image == I_IMAGECALLBACK) ask |= TVIF_IMAGE;
  if ((mask & TVIF_SELECTEDIMAGE) && n->selImage == I_IMAGECALLBACK) ask |= TVIF_SELECTEDIMAGE;
  if (!ask) return s;
  TVITEMW it{};
  it.mask = ask;
  it.hItem = ToHandle(n);
  it.state = n->state;
  it.lParam = n->lParam;
  std::u16string text;
  NotifyDispInfo(TVN_GETDISPINFOA, TVN_GETDISPINFOW, &it, &text);
  if (ask & TVIF_TEXT) s.text = text;
  if (ask & TVIF_IMAGE) s.image = it.iImage;
  if (ask & TVIF_SELECTEDIMAGE) s.selImage = it.iSelectedImage;
  // With TVIF_DI_SETITEM the answer replaces the callback marks, so later queries for these fields
  // are met from the node.
  if (live.count(n) && (it.mask & TVIF_DI_SETITEM)) {
    if (ask & TVIF_TEXT) {
      n->text = text;
      n->textCallback = false;
    }
    if (ask & TVIF_IMAGE) n->image = it.iImage;
    if (ask & TVIF_SELECTEDIMAGE) n->selImage = it.iSelectedImage;
  }
  return s;
}

// Sorts a copy of the child list and then rebuilds the sibling links from it. The sort is stable,
// so children that compare equal keep their order. Parents and levels do not change.
void Tree::Sort(Node* parent, bool recurse, PFNTVCOMPARE cmp, LPARAM lp) {
  std::vector<Node*> kids;
  for (Node* c = parent->first; c; c = c->next) kids.push_back(c);
  if (cmp) {
    // The caller's function is given the two items' lParam values, not their handles.
    std::stable_sort(kids.begin(), kids.end(), [&](Node* a, Node* b) { return cmp(a->lParam, b->lParam, lp) < 0; });
  } else {
    std::vector<std::u16string> texts;
    std::stable_sort(kids.begin(), kids.end(), [&](Node* a, Node* b) {
      return lstrcmpiW(Query(a, TVIF_TEXT).text.c_str(), Query(b, TVIF_TEXT).text.c_str()) < 0;
    });
  }
  parent->first = nullptr;
  Node* prev = nullptr;
  for (Node* k : kids) {
    k->prev = prev;
    k->next = nullptr;
    if (prev) prev->next = k;
    else parent->first = k;
    prev = k;
  }
  if (recurse)
    for (Node* k : kids) Sort(k, true, cmp, lp);
  rowsDirty = true;
}

Node* Tree::NextItem(Node* n, UINT code) {
  // Brings the row numbers up to date first, since the visible-row cases index `rows` through
  // n->row and scrollTop.
  BuildRows();
  switch (code) {
    case TVGN_ROOT:
      return root.first;
    case TVGN_NEXT:
      return n ? n->next : nullptr;
    case TVGN_PREVIOUS:
      return n ? n->prev : nullptr;
    case TVGN_PARENT:
      return n && n->parent != &root ? n->parent : nullptr;
    case TVGN_CHILD:
      return n ? n->first : root.first;
    case TVGN_FIRSTVISIBLE:
      return scrollTop < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(scrollTop)] : nullptr;
    case TVGN_NEXTVISIBLE:
      if (!n || n->row < 0 || !Visible(n)) return nullptr;
      return n->row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n->row + 1)] : nullptr;
    case TVGN_PREVIOUSVISIBLE:
      if (!n || n->row <= 0 || !Visible(n)) return nullptr;
      return rows[static_cast<size_t>(n->row - 1)];
    case TVGN_DROPHILITE:
      return dropHilite;
    case TVGN_CARET:
      return caret;
    // This is the last row of the whole expanded tree, even if it is scrolled out below the
    // window.
    case TVGN_LASTVISIBLE:
      return rows.empty() ? nullptr : rows.back();
    default:
      return nullptr;
  }
}

}  // namespace platform::tree
