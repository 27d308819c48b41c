// The tree view under the mouse and the keyboard: clicks, double clicks,
// dragging, check boxes, the arrow keys and type-ahead, and label editing
// in an Edit child.
#include <algorithm>
#include <cwctype>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/treeview_internal.h"
#include "platform/controls/edit.h"
#include "platform/kernel/timeapi.h"
#include "platform/user/scroll.h"

namespace platform::tree {

namespace {

// In milliseconds, compared with GetTickCount differences in OnChar.
constexpr DWORD kSearchPause = 1000;
const char16_t kEditOwnerProp[] = u"tams.tree.owner";
const char16_t kEditProcProp[] = u"tams.tree.proc";

// The casts keep the sign, since a captured mouse can be left of or above the window: a low word
// of 0xFFFB is x = -5, not 65531.
POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

// Only ASCII letters are folded; other characters must match exactly.
char16_t Fold(char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c; }

bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  return true;
}

}  // namespace

// Subclass procedure of the label's edit window. The previous procedure and the owning tree are
// kept as window properties, and messages not handled here go on to that procedure.
LRESULT CALLBACK LabelEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kEditProcProp));
  Tree* t = FromHwnd(static_cast<HWND>(GetPropW(hwnd, kEditOwnerProp)));
  switch (msg) {
    case WM_GETDLGCODE:
      // Claiming all keys stops a dialog from taking Enter and Escape for its default and cancel
      // buttons.
      return DLGC_WANTALLKEYS | CallWindowProcW(old, hwnd, msg, wp, lp);
    case WM_KEYDOWN:
      if (t && (wp == VK_RETURN || wp == VK_ESCAPE)) {
        // Escape cancels and Enter commits. EndEdit destroys this window, so the message ends here
        // and is not passed on.
        t->EndEdit(wp == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == u'\r' || wp == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit control deals with the focus loss first, because EndEdit may destroy the window.
      // The test against t->edit skips a window that EndEdit has already let go of.
      LRESULT r = CallWindowProcW(old, hwnd, msg, wp, lp);
      if (t && t->edit == hwnd) t->EndEdit(false);
      return r;
    }
    case WM_NCDESTROY:
      // The subclassing is undone before the properties go; the local copy of the old procedure
      // still serves for the last call.
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemovePropW(hwnd, kEditProcProp);
      RemovePropW(hwnd, kEditOwnerProp);
      return CallWindowProcW(old, hwnd, msg, wp, lp);
    default:
      break;
  }
  return CallWindowProcW(old, hwnd, msg, wp, lp);
}

// Builds a strip of three 16-pixel images indexed by state image number: 0 stays blank, 1 is the
// empty box and 2 the checked one.
void Tree::MakeCheckImages() {
  if (stateImages) return;
  const int size = 16;
  HIMAGELIST il = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 3, 0);
  if (!il) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made compatible with the screen, because a new memory context holds a monochrome bitmap and
  // would give one too.
  HBITMAP bmp = CreateCompatibleBitmap(screen, size * 3, size);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, size * 3, size};
  HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(mem, &all, key);
  DeleteObject(key);
  for (int i = 1; i <= 2; ++i) {
    // The box is inset within its cell: image 1 spans x 17 to 30 and image 2 spans 33 to 46.
    RECT box{i * size + 1, 1, i * size + 14, 14};
    DrawFrameControl(mem, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 2 ? DFCS_CHECKED : 0));
  }
  // The bitmap has to be out of the device context before the image list can read it. Magenta
  // areas then become transparent.
  SelectObject(mem, old);
  ImageList_AddMasked(il, bmp, RGB(255, 0, 255));
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  stateImages = il;
  ownStateImages = true;
}

void Tree::ToggleCheck(Node* n) {
  if (!n || !(Style() & TVS_CHECKBOXES)) return;
  // The state image index is in bits 12 to 15. A state of 0x2000 gives 2 and turns into 0x1000;
  // any index other than 2 becomes 2, checked.
  int idx = static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12);
  int next = idx == 2 ? 1 : 2;
  n->state = (n->state & ~static_cast<UINT>(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(static_cast<UINT>(next));
  InvalidateItem(n);
}

void Tree::OnButtonDown(UINT msg, WPARAM wp, LPARAM lp) {
  (void)wp;
  POINT pt = PointOf(lp);
  // Committing an open edit notifies the parent, which may change the items, so this comes before
  // the hit test.
  if (edit) EndEdit(false);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  UINT flags = 0;
  Node* n = HitTest(pt, &flags);
  if (msg == WM_LBUTTONDBLCLK) {
    NMHDR nm{};
    // The parent may destroy the control while handling the notification. The handle is copied
    // because the Tree's members can't be read after that.
    HWND self = hwnd;
    if (cc::SendNotify(hwnd, notify, NM_DBLCLK, &nm)) return;
    if (!IsWindow(self)) return;
    if (n && live.count(n) && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMBUTTON)))
      Expand(n, TVE_TOGGLE, true);
    return;
  }
  // The expand button acts on the press and leaves pressing unset, so the release sends no click.
  if (n && (flags & TVHT_ONITEMBUTTON)) {
    Expand(n, TVE_TOGGLE, true);
    return;
  }
  bool fullRow = (Style() & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT));
  pressing = true;
  // A press on empty space leaves the item null but still counts as a press, so the parent gets
  // its click on release.
  pressItem = (n && ((flags & (TVHT_ONITEM | TVHT_ONITEMSTATEICON)) || fullRow)) ? n : nullptr;
  pressFlags = flags;
  pressPt = pt;
  pressWasCaret = pressItem && pressItem == caret;
  SetCapture(hwnd);
  (void)msg;
}

void Tree::OnMouseMove(WPARAM wp, LPARAM lp) {
  POINT pt = PointOf(lp);
  if (pressing && pressItem && (wp & (MK_LBUTTON | MK_RBUTTON))) {
    int dx = std::abs(pt.x - pressPt.x), dy = std::abs(pt.y - pressPt.y);
    // The movement must exceed the system's drag distance: with a limit of 4, moving 4 pixels is
    // still a click and 5 is a drag.
    if (dx > GetSystemMetrics(SM_CXDRAG) || dy > GetSystemMetrics(SM_CYDRAG)) {
      Node* n = pressItem;
      bool right = (wp & MK_RBUTTON) != 0;
      // The press is cleared before the parent is told, so the button release after a drag is not
      // reported as a click.
      pressing = false;
      pressItem = nullptr;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (!(Style() & TVS_DISABLEDRAGDROP) && live.count(n))
        NotifyTree(right ? TVN_BEGINRDRAGA : TVN_BEGINDRAGA, right ? TVN_BEGINRDRAGW : TVN_BEGINDRAGW, TVC_BYMOUSE,
                   nullptr, n, pressPt);
      return;
    }
  }
  if (Style() & TVS_TRACKSELECT) {
    UINT flags = 0;
    Node* n = HitTest(pt, &flags);
    if (!(flags & TVHT_ONITEM)) n = nullptr;
    if (n != hot) {
      InvalidateItem(hot);
      hot = n;
      InvalidateItem(hot);
      // A leave request is used up once it fires, so it is renewed whenever the hot item changes.
      // WM_MOUSELEAVE then clears the highlight.
      TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&tme);
    }
  }
}

void Tree::OnButtonUp(UINT msg, WPARAM wp, LPARAM lp) {
  (void)wp;
  bool right = msg == WM_RBUTTONUP;
  bool wasPressing = pressing;
  Node* n = pressItem;
  UINT flags = pressFlags;
  // The press is copied and cleared before capture is released and the parent notified, so nested
  // messages find no press in progress.
  pressing = false;
  pressItem = nullptr;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!wasPressing) return;
  HWND self = hwnd;
  NMHDR nm{};
  // The parent hears of the click before the caret moves.
  LRESULT handled = cc::SendNotify(hwnd, notify, right ? NM_RCLICK : NM_CLICK, &nm);
  if (!IsWindow(self)) return;
  if (right) {
    if (!handled) {
      POINT pt = PointOf(lp);
      ClientToScreen(hwnd, &pt);
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
    }
    return;
  }
  // The parent can suppress the default action with a nonzero result, or may have deleted the item
  // in its handler.
  if (handled || !n || !live.count(n)) return;
  if (flags & TVHT_ONITEMSTATEICON) {
    ToggleCheck(n);
    return;
  }
  // Editing needs the item to have been the caret already at the press, so the click that selects
  // an item does not also edit it. It must be read before Select moves the caret.
  bool wasCaret = pressWasCaret && n == caret;
  Select(n, TVC_BYMOUSE);
  if (wasCaret && (Style() & TVS_EDITLABELS) && (flags & TVHT_ONITEMLABEL))
    SetTimer(hwnd, 0x5445, GetDoubleClickTime(), nullptr);
}

void Tree::OnKeyDown(WPARAM vk, LPARAM lp) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  kd.flags = static_cast<UINT>(lp);
  HWND self = hwnd;
  // Remembered for OnChar, which ignores the character of a key the parent has consumed.
  lastKeyConsumed = cc::SendNotify(hwnd, notify, TVN_KEYDOWN, &kd.hdr) != 0;
  if (!IsWindow(self)) return;
  // The handler may have changed the tree, so rows and caret are read after the notification.
  BuildRows();
  Node* c = caret;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int page = std::max(1, static_cast<int>(rc.bottom / ItemHeight()));
  auto go = [&](Node* n) {
    if (n) Select(n, TVC_BYKEYBOARD);
  };
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (vk) {
    case VK_UP:
      if (ctrl) ScrollTo(scrollTop - 1, scrollX);
      else if (!c) go(rows.empty() ? nullptr : rows.front());
      else go(NextItem(c, TVGN_PREVIOUSVISIBLE));
      break;
    case VK_DOWN:
      if (ctrl) ScrollTo(scrollTop + 1, scrollX);
      else if (!c) go(rows.empty() ? nullptr : rows.front());
      else go(NextItem(c, TVGN_NEXTVISIBLE));
      break;
    case VK_HOME:
      go(rows.empty() ? nullptr : rows.front());
      break;
    case VK_END:
      go(rows.empty() ? nullptr : rows.back());
      break;
    case VK_PRIOR:
      // A page moves one row less than fits: with 6 visible rows, row 10 goes up to 5 or down to
      // 15, limited to the first and last row.
      if (c && !rows.empty()) go(rows[static_cast<size_t>(std::max(0, c->row - (page - 1)))]);
      break;
    case VK_NEXT:
      if (c && !rows.empty())
        go(rows[static_cast<size_t>(std::min(static_cast<int>(rows.size()) - 1, c->row + (page - 1)))]);
      break;
    case VK_LEFT:
      if (!c) break;
      // Left first closes an open item and on the next press goes to its parent. Right mirrors
      // this: it opens, then enters the first child.
      if ((c->state & TVIS_EXPANDED) && c->first) Expand(c, TVE_COLLAPSE, true);
      else if (c->parent != &root) go(c->parent);
      break;
    case VK_RIGHT:
      if (!c) break;
      if (!(c->state & TVIS_EXPANDED) && HasChildren(c)) Expand(c, TVE_EXPAND, true);
      else if (c->first) go(c->first);
      break;
    case VK_BACK:
      if (c && c->parent != &root) go(c->parent);
      break;
    case VK_ADD:
      if (c) Expand(c, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      if (c) Expand(c, TVE_COLLAPSE, true);
      break;
    case VK_MULTIPLY:
      if (c) ExpandAll(c);
      break;
    case VK_SPACE:
      if (c && (Style() & TVS_CHECKBOXES)) ToggleCheck(c);
      break;
    case VK_RETURN: {
      NMHDR nm{};
      cc::SendNotify(hwnd, notify, NM_RETURN, &nm);
      break;
    }
    case VK_F2:
      if (c && (Style() & TVS_EDITLABELS)) EditLabel(c);
      break;
    default:
      break;
  }
}

void Tree::OnChar(WPARAM ch) {
  if (lastKeyConsumed || ch < 0x20 || (ch == u' ' && (Style() & TVS_CHECKBOXES))) return;
  BuildRows();
  if (rows.empty()) return;
  DWORD now = GetTickCount();
  // The unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x100 is 512 ms,
  // so the search goes on.
  if (now - searchTick > kSearchPause) search.clear();
  searchTick = now;
  char16_t c = static_cast<char16_t>(ch);
  // Repeating one letter steps through the items that start with it.
  bool repeat = search.size() == 1 && Fold(search[0]) == Fold(c);
  if (!repeat) search.push_back(c);
  size_t n = rows.size();
  size_t start = caret && caret->row >= 0 ? static_cast<size_t>(caret->row) : 0;
  // A single letter starts after the caret so that it moves on, while a longer prefix starts at
  // the caret so that an item still matching keeps it. With 5 rows and the caret on row 4, one
  // letter tries 0, 1, 2, 3, 4.
  size_t from = (repeat || search.size() == 1) ? start + 1 : start;
  for (size_t k = 0; k < n; ++k) {
    Node* cand = rows[(from + k) % n];
    if (StartsWith(Query(cand, TVIF_TEXT).text, search)) {
      Select(cand, TVC_BYKEYBOARD);
      return;
    }
  }
}

HWND Tree::EditLabel(Node* n) {
  if (!n || !live.count(n)) return nullptr;
  if (edit) EndEdit(false);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Select(n, TVC_UNKNOWN);
  // Selecting notifies the parent, which may delete the item, so it is checked here and again
  // after the begin-edit notification.
  if (!live.count(n)) return nullptr;
  std::u16string text = Query(n, TVIF_TEXT).text;
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT;
  it.hItem = ToHandle(n);
  it.state = n->state;
  it.lParam = n->lParam;
  it.pszText = text.data();
  // A nonzero answer from the parent forbids the edit.
  if (NotifyDispInfo(TVN_BEGINLABELEDITA, TVN_BEGINLABELEDITW, &it, nullptr)) return nullptr;
  if (!live.count(n)) return nullptr;
  RECT rc;
  ItemRect(n, true, &rc);
  RECT client;
  GetClientRect(hwnd, &client);
  int width = std::max(static_cast<int>(rc.right - rc.left) + 24, 60);
  // The field gets 24 pixels beyond the label, at least 60, but stops at the client edge unless
  // that leaves under 20. A 100-pixel label at x = 50 in a client 150 wide wants 124 and gets 100.
  width = std::min(width, std::max(20, static_cast<int>(client.right - rc.left)));
  edit = CreateWindowExW(0, WC_EDITW, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rc.left - 1,
                         rc.top, width, rc.bottom - rc.top, hwnd, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  editItem = n;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(n)), FALSE);
  SetPropW(edit, kEditOwnerProp, hwnd);
  SetPropW(edit, kEditProcProp,
           reinterpret_cast<HANDLE>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc))));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  return edit;
}

void Tree::EndEdit(bool cancel) {
  // The ending flag blocks re-entry, for instance when the parent's handler takes the focus and
  // the edit's WM_KILLFOCUS calls back here.
  if (!edit || ending) return;
  ending = true;
  HWND e = edit;
  Node* n = editItem;
  int len = GetWindowTextLengthW(e);
  // One extra character makes room for the terminator that GetWindowTextW writes; the resize below
  // removes it.
  std::u16string text(static_cast<size_t>(len) + 1, u'\0');
  GetWindowTextW(e, text.data(), len + 1);
  text.resize(static_cast<size_t>(len));
  if (n && live.count(n)) {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | (cancel ? 0 : TVIF_TEXT);
    it.hItem = ToHandle(n);
    it.state = n->state;
    it.lParam = n->lParam;
    // A null text pointer tells the parent that the edit was cancelled.
    it.pszText = cancel ? nullptr : text.data();
    LRESULT keep = NotifyDispInfo(TVN_ENDLABELEDITA, TVN_ENDLABELEDITW, &it, nullptr);
    if (!cancel && keep && live.count(n)) {
      // An item with callback text stores none of its own, so the parent is given the new text to
      // keep.
      if (n->textCallback) {
        TVITEMW set{};
        set.mask = TVIF_TEXT;
        set.hItem = ToHandle(n);
        set.lParam = n->lParam;
        set.pszText = text.data();
        NotifyDispInfo(TVN_SETDISPINFOA, TVN_SETDISPINFOW, &set, nullptr);
      } else {
        n->text = text;
      }
      rowsDirty = true;
      InvalidateItem(n);
    }
  }
  // Cleared before DestroyWindow, so the focus loss it causes no longer matches t->edit.
  edit = nullptr;
  editItem = nullptr;
  if (IsWindow(e)) DestroyWindow(e);
  ending = false;
}

}  // namespace platform::tree
