// The header control's window procedure and its item messages.
#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/user/winclass.h"

namespace platform::header {

namespace {

// Keeps what an HDM_INSERTITEM/SETITEM record carries in the layer's own form.
struct ItemIn {
  HDITEMW w{};
  std::u16string text;
};

// Brings both record forms to HDITEMW, so that Apply and ChangeItem deal with UTF-16 only. The
// ANSI form is copied field by field because its text has to be converted.
ItemIn ReadItem(LPARAM lp, bool ansi) {
  ItemIn in;
  if (ansi) {
    auto* a = reinterpret_cast<const HDITEMA*>(lp);
    in.w.mask = a->mask;
    in.w.cxy = a->cxy;
    in.w.hbm = a->hbm;
    in.w.cchTextMax = a->cchTextMax;
    in.w.fmt = a->fmt;
    in.w.lParam = a->lParam;
    in.w.iImage = a->iImage;
    in.w.iOrder = a->iOrder;
    in.w.type = a->type;
    // The callback value is a marker and not a string address, so it is swapped for its wide
    // counterpart before anything tries to read characters through it.
    if ((a->mask & HDI_TEXT) && a->pszText == LPSTR_TEXTCALLBACKA) {
      in.w.pszText = LPSTR_TEXTCALLBACKW;
    } else if (a->mask & HDI_TEXT) {
      in.text = cc::FromA(a->pszText);
      in.w.pszText = in.text.data();
    }
  } else {
    in.w = *reinterpret_cast<const HDITEMW*>(lp);
    if ((in.w.mask & HDI_TEXT) && in.w.pszText != LPSTR_TEXTCALLBACKW) {
      in.text = cc::FromW(in.w.pszText);
      in.w.pszText = in.text.data();
    }
  }
  return in;
}

// Copies just the fields whose mask bits are set and leaves the rest of the item as it was.
// HDI_ORDER is not handled here, since the position lives in Header::order: InsertItem and
// ChangeItem see to it themselves.
void Apply(Item& it, const HDITEMW& w) {
  // The width is held to 0..32767 whichever message brought it, so 40000 is stored as 32767.
  if (w.mask & HDI_WIDTH) it.cxy = BoundedWidth(w.cxy);
  if (w.mask & HDI_TEXT) {
    // A callback item keeps the flag and an empty text; setting a real string later clears the
    // flag again.
    it.textCallback = w.pszText == LPSTR_TEXTCALLBACKW;
    it.text = it.textCallback ? std::u16string() : cc::FromW(w.pszText);
  }
  if (w.mask & HDI_FORMAT) it.fmt = w.fmt;
  if (w.mask & HDI_LPARAM) it.lParam = w.lParam;
  if (w.mask & HDI_IMAGE) it.image = w.iImage;
  if (w.mask & HDI_BITMAP) it.bitmap = w.hbm;
  if (w.mask & HDI_FILTER) it.type = w.type;
}

// Fills in the fields the caller's mask asks for and leaves the others untouched. A bad index or a
// null record gives FALSE with nothing written.
LRESULT GetItem(Header* h, int index, LPARAM lp, bool ansi) {
  if (index < 0 || index >= h->Count() || !lp) return FALSE;
  const Item& it = h->items[static_cast<size_t>(index)];
  // Both record forms share their layout but for the text pointer's type.
  auto* w = reinterpret_cast<HDITEMW*>(lp);
  UINT mask = w->mask;
  if (mask & HDI_WIDTH) w->cxy = it.cxy;
  if (mask & HDI_FORMAT) w->fmt = it.fmt;
  if (mask & HDI_LPARAM) w->lParam = it.lParam;
  if (mask & HDI_IMAGE) w->iImage = it.image;
  if (mask & HDI_BITMAP) w->hbm = it.bitmap;
  // The position is not stored in the item; it is looked up in the order array on each request.
  if (mask & HDI_ORDER) w->iOrder = h->PositionOf(index);
  if (mask & HDI_FILTER) w->type = it.type;
  if (mask & HDI_TEXT) {
    if (ansi) {
      auto* a = reinterpret_cast<HDITEMA*>(lp);
      cc::CopyOutA(it.text, a->pszText, a->cchTextMax);
    } else {
      cc::CopyOutW(it.text, w->pszText, w->cchTextMax);
    }
  }
  return TRUE;
}

// Adds the item to `items` and its index to `order`, which must stay a permutation of
// 0..Count()-1. Returns the index really used, or -1 for a null record.
LRESULT InsertItem(Header* h, int index, LPARAM lp, bool ansi) {
  if (!lp) return -1;
  ItemIn in = ReadItem(lp, ansi);
  if ((in.w.mask & HDI_WIDTH) && in.w.cxy < 0) in.w.cxy = 0;
  // An index past the end appends and a negative one inserts at the front, so a caller may pass a
  // huge index to mean "last".
  index = std::clamp(index, 0, h->Count());
  Item it;
  Apply(it, in.w);
  h->items.insert(h->items.begin() + index, std::move(it));
  // Items at or after the new one have moved up by one, so their entries in `order` must follow
  // before the new index goes in. With order {1, 0} and an insert at 1, this gives {2, 0}, and the
  // insert at position 1 below makes it {2, 1, 0}.
  for (int& o : h->order)
    if (o >= index) ++o;
  int pos = (in.w.mask & HDI_ORDER) ? in.w.iOrder : index;
  // `order` does not hold the new entry yet, so its size is a valid position and means the far
  // right.
  pos = std::clamp(pos, 0, static_cast<int>(h->order.size()));
  h->order.insert(h->order.begin() + pos, index);
  if (h->hotDivider >= h->Count()) h->hotDivider = -1;
  InvalidateRect(h->hwnd, nullptr, TRUE);
  return index;
}

// Removes the item from `items` and from `order`, then closes the gap in the numbering.
LRESULT DeleteItem(Header* h, int index) {
  if (index < 0 || index >= h->Count()) return FALSE;
  // A press, drag or divider track remembers its item by index, which would name another item
  // after the erase. It is dropped without an end notification.
  if (h->mode != Header::Mode::None) CancelMode(h, false);
  h->items.erase(h->items.begin() + index);
  // The find cannot miss, because `order` holds each valid index once.
  h->order.erase(std::find(h->order.begin(), h->order.end(), index));
  // Indices above the deleted one drop by one: deleting item 0 from {2, 0, 1} leaves {2, 1}, which
  // becomes {1, 0}.
  for (int& o : h->order)
    if (o > index) --o;
  InvalidateRect(h->hwnd, nullptr, TRUE);
  return TRUE;
}

// Tells the parent where to put the header and shrinks its rectangle to what remains below. For a
// rectangle of 0,0..300,200 and a height of 23, the window gets 300 x 23 at the top and prc->top
// becomes 23.
LRESULT Layout(Header* h, HDLAYOUT* l) {
  if (!l || !l->prc || !l->pwpos) return FALSE;
  // A hidden header takes no room, so the parent's rectangle stays as it was.
  int height = (h->Style() & HDS_HIDDEN) ? 0 : h->Height();
  RECT* rc = l->prc;
  WINDOWPOS* wp = l->pwpos;
  wp->hwnd = h->hwnd;
  wp->hwndInsertAfter = nullptr;
  wp->x = rc->left;
  wp->y = rc->top;
  wp->cx = rc->right - rc->left;
  wp->cy = height;
  wp->flags = (h->Style() & HDS_HIDDEN) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
  rc->top += height;
  return TRUE;
}

LRESULT HitTestMsg(Header* h, HDHITTESTINFO* info) {
  if (!info) return -1;
  info->flags = h->HitTest(info->pt, &info->iItem);
  return info->iItem;
}

// Accepts the array only when it is a permutation of all the indices, since drawing and hit
// testing index `items` with these values unchecked.
LRESULT SetOrder(Header* h, int count, const int* arr) {
  if (!arr || count != h->Count()) return FALSE;
  std::vector<int> seen(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    // For three items {2, 0, 1} passes, while {2, 0, 0} fails at the second 0. The check finishes
    // before the assignment below, so a refused array leaves the old order in place.
    if (arr[i] < 0 || arr[i] >= count || seen[static_cast<size_t>(arr[i])]) return FALSE;
    seen[static_cast<size_t>(arr[i])] = 1;
  }
  h->order.assign(arr, arr + count);
  InvalidateRect(h->hwnd, nullptr, TRUE);
  return TRUE;
}

// Owns the Header from WM_NCCREATE to WM_NCDESTROY. Item messages are answered in the switch,
// mouse messages go on to OnMouse, and what neither takes ends in DefWindowProcW.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Header* h = FromHwnd(hwnd);
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get the default
  // handling.
  if (!h) {
    if (msg == WM_NCCREATE) {
      h = new Header;
      h->hwnd = hwnd;
      h->bitmapMargin = 3 * GetSystemMetrics(SM_CXEDGE);
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(h));
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      // Notifications go to the creating parent until CCM_SETNOTIFYWINDOW names another window.
      // This must be set before WM_CREATE, which asks that window for its character set.
      h->notify = cs->hwndParent;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      h->unicodeParent = cc::AskParentUnicode(hwnd, h->notify);
      return 0;
    case WM_NCDESTROY:
      // The slot is cleared before the delete, so that a later message finds null and not a freed
      // Header.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete h;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case CCM_SETNOTIFYWINDOW: {
      HWND old = h->notify;
      h->notify = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETFONT:
      return cc::StoreFont(hwnd, *h, wp, lp);
    case WM_ERASEBKGND:
      // Claims the background as done, so the system does not erase it before painting.
      return 1;
    case WM_PAINT: {
      // A non-zero wParam is taken as a device context from the sender: the whole header is drawn
      // into it, without BeginPaint or a clip rectangle.
      if (wp) {
        h->Paint(reinterpret_cast<HDC>(wp), nullptr);
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      h->Paint(dc, &ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      h->Paint(reinterpret_cast<HDC>(wp), nullptr);
      return 0;
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wp) == hwnd && LOWORD(lp) == HTCLIENT && OnSetCursor(h)) return TRUE;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CANCELMODE:
      CancelMode(h, true);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. The header's own endings set the mode to None
      // before they call ReleaseCapture, so this acts only when the capture was taken away from
      // outside.
      if (reinterpret_cast<HWND>(lp) != hwnd && h->mode != Header::Mode::None) CancelMode(h, true);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE && h->mode != Header::Mode::None) {
        CancelMode(h, true);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_GETDLGCODE:
      return 0;

    case HDM_GETITEMCOUNT:
      return h->Count();
    case HDM_INSERTITEMA:
    case HDM_INSERTITEMW:
      return InsertItem(h, static_cast<int>(wp), lp, msg == HDM_INSERTITEMA);
    case HDM_DELETEITEM:
      return DeleteItem(h, static_cast<int>(wp));
    case HDM_GETITEMA:
    case HDM_GETITEMW:
      return GetItem(h, static_cast<int>(wp), lp, msg == HDM_GETITEMA);
    case HDM_SETITEMA:
    case HDM_SETITEMW: {
      int index = static_cast<int>(wp);
      // Checked here as well as in ChangeItem, which notifies the parent first: without this the
      // parent would be asked about an item that does not exist.
      if (index < 0 || index >= h->Count() || !lp) return FALSE;
      ItemIn in = ReadItem(lp, msg == HDM_SETITEMA);
      return h->ChangeItem(index, in.w, true);
    }
    case HDM_LAYOUT:
      return Layout(h, reinterpret_cast<HDLAYOUT*>(lp));
    case HDM_HITTEST:
      return HitTestMsg(h, reinterpret_cast<HDHITTESTINFO*>(lp));
    case HDM_GETITEMRECT:
      return lp && h->ItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = h->images;
      h->images = reinterpret_cast<HIMAGELIST>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(h->images);
    case HDM_ORDERTOINDEX: {
      int pos = static_cast<int>(wp);
      // A position out of range comes back unchanged.
      if (pos < 0 || pos >= h->Count()) return pos;
      return h->order[static_cast<size_t>(pos)];
    }
    case HDM_GETORDERARRAY: {
      int count = static_cast<int>(wp);
      auto* arr = reinterpret_cast<int*>(lp);
      // The caller's count must match exactly, because the copy below writes Count() integers
      // whatever the size of the array.
      if (!arr || count != h->Count()) return FALSE;
      std::copy(h->order.begin(), h->order.end(), arr);
      return TRUE;
    }
    case HDM_SETORDERARRAY:
      return SetOrder(h, static_cast<int>(wp), reinterpret_cast<const int*>(lp));
    // With a non-zero wParam, lParam is a point and the divider nearest to it is worked out;
    // otherwise lParam is the divider itself. Either way the divider is returned, and the header
    // repaints only when it changed.
    case HDM_SETHOTDIVIDER: {
      int div;
      if (wp) {
        // The casts to short keep the sign of coordinates left of or above the client area.
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        int item = -1;
        h->HitTest(pt, &item);
        // Dividers are counted by position, not by item index; a point on no item gives Count().
        div = item < 0 ? h->Count() : h->PositionOf(item);
        RECT rc;
        // In the right half of an item the divider after it is meant. For the item at position 1
        // spanning 100..200, x = 160 lies past the middle at 150 and gives 2, while x = 120 gives
        // 1.
        if (item >= 0 && h->ItemRect(item, &rc) && pt.x > (rc.left + rc.right) / 2) ++div;
      } else {
        div = static_cast<int>(lp);
      }
      if (div != h->hotDivider) {
        h->hotDivider = div;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return div;
    }
    case HDM_SETBITMAPMARGIN: {
      int old = h->bitmapMargin;
      h->bitmapMargin = static_cast<int>(wp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case HDM_GETBITMAPMARGIN:
      return h->bitmapMargin;
    case HDM_SETFILTERCHANGETIMEOUT:
      return 1000;
    case HDM_EDITFILTER:
    case HDM_CLEARFILTER:
      return TRUE;
    case HDM_CREATEDRAGIMAGE:
      return 0;
    default:
      // `r` is read only when the shared handler reports that it took the message.
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *h, &r)) return r;
      break;
  }
  // When OnMouse returns false the message goes on to DefWindowProcW, which for a right button
  // release produces WM_CONTEXTMENU.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && OnMouse(h, msg, wp, lp)) return 0;
  // WM_MOUSELEAVE has a number outside the WM_MOUSEFIRST..WM_MOUSELAST range, so it needs its own
  // test.
  if (msg == WM_MOUSELEAVE) {
    OnMouse(h, msg, wp, lp);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// The Header pointer sits in the window's extra bytes at offset 0; null means that there is no
// state.
Header* FromHwnd(HWND hwnd) { return reinterpret_cast<Header*>(GetWindowLongPtrW(hwnd, 0)); }

int Header::PositionOf(int index) const {
  for (size_t p = 0; p < order.size(); ++p)
    if (order[p] == index) return static_cast<int>(p);
  return -1;
}

// Adds up widths from the left in display order until it meets the item. With order {1, 0} and
// widths of 50 for item 0 and 80 for item 1, item 0 spans 80..130.
bool Header::ItemRect(int index, RECT* rc) const {
  if (index < 0 || index >= Count()) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  int x = 0;
  for (int idx : order) {
    const int right = NextEdge(x, items[static_cast<size_t>(idx)].cxy);
    if (idx == index) {
      *rc = RECT{x, 0, right, client.bottom};
      return true;
    }
    x = right;
  }
  return false;
}

// Reports points outside the client area first, then dividers, then item bodies. `*item` is -1
// unless a divider or a body was hit.
UINT Header::HitTest(POINT pt, int* item) const {
  *item = -1;
  RECT client;
  GetClientRect(hwnd, &client);
  UINT out = 0;
  // One horizontal and one vertical flag may be set together, as for a point beyond a corner.
  if (pt.x < client.left) out |= HHT_TOLEFT;
  if (pt.x >= client.right) out |= HHT_TORIGHT;
  if (pt.y < client.top) out |= HHT_ABOVE;
  if (pt.y >= client.bottom) out |= HHT_BELOW;
  if (out) return out;
  // Dividers first: the grip reaches a few pixels either side of each
  // item's right edge, the later items' grips winning over earlier ones.
  const int grip = 4;
  int x = 0;
  int found = -1;
  UINT foundFlags = 0;
  for (size_t p = 0; p < order.size(); ++p) {
    int idx = order[p];
    int right = NextEdge(x, items[static_cast<size_t>(idx)].cxy);
    // An edge at 50 takes x from 46 to 53. The loop does not stop at a match, which is what lets a
    // later item win when two grips overlap.
    if (pt.x >= right - grip && pt.x < right + grip) {
      found = idx;
      foundFlags = HHT_ONDIVIDER;
      // A zero-width item right of the edge opens from its right half.
      if (pt.x >= right && p + 1 < order.size() && items[static_cast<size_t>(order[p + 1])].cxy == 0) {
        found = order[p + 1];
        foundFlags = HHT_ONDIVOPEN;
      }
    }
    x = right;
  }
  if (found >= 0) {
    *item = found;
    return foundFlags;
  }
  // The second pass starts again from the left. Spans include their left edge and exclude their
  // right one, so a pixel belongs to one item at most.
  x = 0;
  for (int idx : order) {
    int right = NextEdge(x, items[static_cast<size_t>(idx)].cxy);
    if (pt.x >= x && pt.x < right) {
      *item = idx;
      return HHT_ONHEADER;
    }
    x = right;
  }
  // Inside the client area but to the right of the last item.
  return HHT_NOWHERE;
}

// The larger of the text's and the image's need: a 16 pixel font gives 23, and 32 pixel images
// raise that to 38.
int Header::Height() const {
  int h = cc::FontHeight(font) + 7;
  if (images) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    h = std::max(h, cy + 6);
  }
  return h;
}

// Sends one notification in the form the parent chose and returns the parent's answer. The record
// passed is a local copy, so what the parent writes into its fields does not reach the caller.
LRESULT Header::NotifyItem(UINT codeA, UINT codeW, int index, int button, const HDITEMW* item) {
  if (unicodeParent) {
    NMHEADERW nm{};
    HDITEMW copy{};
    if (item) copy = *item;
    nm.iItem = index;
    nm.iButton = button;
    nm.pitem = item ? &copy : nullptr;
    return cc::SendNotify(hwnd, notify, codeW, &nm.hdr);
  }
  NMHEADERA nm{};
  HDITEMA a{};
  std::string text;
  if (item) {
    a.mask = item->mask;
    a.cxy = item->cxy;
    a.hbm = item->hbm;
    a.fmt = item->fmt;
    a.lParam = item->lParam;
    a.iImage = item->iImage;
    a.iOrder = item->iOrder;
    a.type = item->type;
    if ((item->mask & HDI_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKW) {
      // A UTF-16 unit takes at most two bytes in GBK, plus one for the terminator: 5 units need 11
      // bytes.
      text.resize(static_cast<size_t>(std::char_traits<char16_t>::length(item->pszText)) * 2 + 1);
      a.cchTextMax = cc::CopyOutA(item->pszText, text.data(), static_cast<int>(text.size()));
      a.pszText = text.data();
    }
  }
  nm.iItem = index;
  nm.iButton = button;
  nm.pitem = item ? &a : nullptr;
  return cc::SendNotify(hwnd, notify, codeA, &nm.hdr);
}

LRESULT Header::NotifySimple(UINT code) {
  NMHDR nm{};
  return cc::SendNotify(hwnd, notify, code, &nm);
}

bool Header::ChangeItem(int index, const HDITEMW& change, bool notifyParent) {
  // A non-zero answer is the parent's veto, and nothing has been changed at that point.
  if (notifyParent && NotifyItem(HDN_ITEMCHANGINGA, HDN_ITEMCHANGINGW, index, 0, &change)) return false;
  if (index < 0 || index >= Count()) return false;  // the parent deleted it meanwhile
  Apply(items[static_cast<size_t>(index)], change);
  // Apply ignores the position, so a change of order is carried out separately.
  if (change.mask & HDI_ORDER) MoveToPosition(index, change.iOrder);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notifyParent) NotifyItem(HDN_ITEMCHANGEDA, HDN_ITEMCHANGEDW, index, 0, &change);
  return true;
}

// Takes the index out and puts it back, so `position` is the place it ends up in. Moving item 0 of
// {0, 1, 2} to 2 leaves {1, 2} and then gives {1, 2, 0}.
void Header::MoveToPosition(int index, int position) {
  int from = PositionOf(index);
  if (from < 0) return;
  // After the erase the array holds Count() - 1 entries, which makes this the last valid insertion
  // point.
  position = std::clamp(position, 0, Count() - 1);
  order.erase(order.begin() + from);
  order.insert(order.begin() + position, index);
}

}  // namespace platform::header

namespace platform {

void RegisterHeaderClass() {
  // The static makes repeated calls register the class once. CS_DBLCLKS is needed for
  // WM_LBUTTONDBLCLK to arrive at all.
  static const bool done = cc::RegisterControlClass(WC_HEADERW, &header::HeaderProc, CS_DBLCLKS | CS_GLOBALCLASS);
  (void)done;
}

namespace {
// Runs during static initialisation and hands the registration function over for later; the comma
// expression only gives the constant a value.
const bool kHeaderInit = (AddCommonControlsInit(ICC_LISTVIEW_CLASSES, &RegisterHeaderClass), true);
}  // namespace

}  // namespace platform
