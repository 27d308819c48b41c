// The header control under the mouse: dragging dividers (which the owner
// may refuse), pressing items as buttons, and dragging items to reorder.
#include <algorithm>
#include <cstdlib>

#include "platform/comctl/headerctl_internal.h"

namespace platform::header {

namespace {

// The casts to short keep coordinates negative when a captured pointer is left of or above the
// window.
POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

HDITEMW WidthRecord(int width) {
  HDITEMW w{};
  w.mask = HDI_WIDTH;
  w.cxy = width;
  return w;
}

// The starting width plus the distance moved since the press: 100 pressed at x = 150 and now at
// 130 gives 80. The sum is made in 64 bits and then held to 0..32767.
int TrackWidth(const Header* h, POINT pt) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{h->trackStartWidth} + pt.x - h->downPt.x, 0, kMaxItemWidth));
}

// The position an item dragged to x would take.
int DropPosition(const Header* h, int x) {
  int left = 0;
  for (size_t p = 0; p < h->order.size(); ++p) {
    int w = h->items[static_cast<size_t>(h->order[p])].cxy;
    // The first item whose middle lies right of x gives the position. With three items of 100, x =
    // 120 is past 50 but before 150 and gives 1; past the last middle the last position is
    // returned.
    if (x < NextEdge(left, w / 2)) return static_cast<int>(p);
    left = NextEdge(left, w);
  }
  return std::max(0, h->Count() - 1);
}

// Finishes a divider drag. With `apply` false the width goes back to what it was at the start,
// which also undoes changes made live under HDS_FULLDRAG.
void EndTrack(Header* h, POINT pt, bool apply) {
  int item = h->modeItem;
  int width = apply ? TrackWidth(h, pt) : h->trackStartWidth;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise find the track still
  // active and cancel it a second time.
  h->mode = Header::Mode::None;
  h->modeItem = -1;
  if (GetCapture() == h->hwnd) ReleaseCapture();
  if (item < 0 || item >= h->Count()) return;
  HDITEMW w = WidthRecord(width);
  h->NotifyItem(HDN_ENDTRACKA, HDN_ENDTRACKW, item, 0, &w);
  // The count is checked again because the parent may have deleted items while it handled the
  // notification. An unchanged width sends no change notifications.
  if (item < h->Count() && h->items[static_cast<size_t>(item)].cxy != width) h->ChangeItem(item, w, true);
}

void TrackTo(Header* h, POINT pt) {
  int item = h->modeItem;
  HDITEMW w = WidthRecord(TrackWidth(h, pt));
  // A non-zero answer from the parent ends the track at the current width.
  if (h->NotifyItem(HDN_TRACKA, HDN_TRACKW, item, 0, &w)) {
    EndTrack(h, pt, true);
    return;
  }
  if (h->mode != Header::Mode::Track) return;  // the parent ended it
  // Without HDS_FULLDRAG the item keeps its old width until EndTrack.
  if ((h->Style() & HDS_FULLDRAG) && item < h->Count() && h->items[static_cast<size_t>(item)].cxy != w.cxy) {
    h->ChangeItem(item, w, true);
    // Paints at once, so that the columns keep up with the pointer.
    UpdateWindow(h->hwnd);
  }
}

void SetHot(Header* h, int item) {
  if (item == h->hotItem) return;
  h->hotItem = item;
  if (h->Style() & HDS_HOTTRACK) InvalidateRect(h->hwnd, nullptr, FALSE);
  if (item >= 0) {
    // A leave request is used up once it fires, so it is made anew whenever an item becomes hot.
    // The WM_MOUSELEAVE then resets the hot item to -1.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h->hwnd, 0};
    TrackMouseEvent(&tme);
  }
}

}  // namespace

// Drops whatever the mouse was doing. `notifyEnd` matters only for a divider track, where it sends
// HDN_ENDTRACK and restores the width.
void CancelMode(Header* h, bool notifyEnd) {
  switch (h->mode) {
    case Header::Mode::Track:
      if (notifyEnd) {
        // EndTrack clears the mode and the capture itself. The point has no effect here, since
        // `apply` is false.
        EndTrack(h, h->downPt, false);
        return;
      }
      break;
    case Header::Mode::Drag:
    case Header::Mode::Press:
      InvalidateRect(h->hwnd, nullptr, FALSE);
      break;
    case Header::Mode::None:
      break;
  }
  h->mode = Header::Mode::None;
  h->modeItem = -1;
  h->hotDivider = -1;
  if (GetCapture() == h->hwnd) ReleaseCapture();
}

bool OnSetCursor(Header* h) {
  // WM_SETCURSOR carries no coordinates, so the pointer's position is fetched and converted.
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(h->hwnd, &pt);
  int item;
  UINT flags = h->HitTest(pt, &item);
  if (h->mode == Header::Mode::Track || (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE)));
    return true;
  }
  return false;
}

// Runs the mouse states: a press on a divider starts Track, a press on an item starts Press, and
// Press turns into Drag once the pointer has moved far enough. The button's release returns each
// of them to None.
bool OnMouse(Header* h, UINT msg, WPARAM, LPARAM lp) {
  POINT pt = PointOf(lp);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      int item;
      UINT flags = h->HitTest(pt, &item);
      if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        HDITEMW w = WidthRecord(h->items[static_cast<size_t>(item)].cxy);
        if (h->NotifyItem(HDN_BEGINTRACKA, HDN_BEGINTRACKW, item, 0, &w)) return true;  // refused
        if (item >= h->Count()) return true;
        h->mode = Header::Mode::Track;
        h->modeItem = item;
        h->downPt = pt;
        // Read after the notification, because the parent may have changed the width while
        // handling it.
        h->trackStartWidth = h->items[static_cast<size_t>(item)].cxy;
        SetCapture(h->hwnd);
        return true;
      }
      if ((flags & HHT_ONHEADER) && (h->Style() & (HDS_BUTTONS | HDS_DRAGDROP))) {
        h->mode = Header::Mode::Press;
        h->modeItem = item;
        h->downPt = pt;
        h->pressedInside = true;
        SetCapture(h->hwnd);
        InvalidateRect(h->hwnd, nullptr, FALSE);
      }
      return true;
    }
    case WM_MOUSEMOVE: {
      if (h->mode == Header::Mode::Track) {
        TrackTo(h, pt);
        return true;
      }
      if (h->mode == Header::Mode::Press) {
        // Only sideways movement counts, and it must exceed the system's drag distance: with 4,
        // the fifth pixel starts the drag.
        if ((h->Style() & HDS_DRAGDROP) && (std::abs(pt.x - h->downPt.x) > GetSystemMetrics(SM_CXDRAG))) {
          // If the parent refuses, the state stays Press and the next move beyond the distance
          // asks again.
          if (!h->NotifyItem(HDN_BEGINDRAG, HDN_BEGINDRAG, h->modeItem, 0, nullptr)) {
            h->mode = Header::Mode::Drag;
            h->dragX = pt.x;
            InvalidateRect(h->hwnd, nullptr, FALSE);
            return true;
          }
        }
        RECT rc;
        // ItemRect fails if the item is gone, and `rc` is then not read.
        bool inside = h->ItemRect(h->modeItem, &rc) && PtInRect(&rc, pt);
        if (inside != h->pressedInside) {
          h->pressedInside = inside;
          InvalidateRect(h->hwnd, nullptr, FALSE);
        }
        return true;
      }
      if (h->mode == Header::Mode::Drag) {
        h->dragX = pt.x;
        int pos = DropPosition(h, pt.x);
        if (pos != h->hotDivider) {
          h->hotDivider = pos;
        }
        InvalidateRect(h->hwnd, nullptr, FALSE);
        return true;
      }
      int item;
      UINT flags = h->HitTest(pt, &item);
      // Over a divider or empty space no item is hot.
      SetHot(h, (flags & HHT_ONHEADER) ? item : -1);
      return true;
    }
    case WM_MOUSELEAVE:
      SetHot(h, -1);
      return true;
    case WM_LBUTTONUP: {
      if (h->mode == Header::Mode::Track) {
        EndTrack(h, pt, true);
        return true;
      }
      if (h->mode == Header::Mode::Drag) {
        int item = h->modeItem;
        int pos = DropPosition(h, pt.x);
        // The state is cleared before the capture is released and the parent is told, so messages
        // sent meanwhile find no drag in progress.
        h->mode = Header::Mode::None;
        h->modeItem = -1;
        h->hotDivider = -1;
        if (GetCapture() == h->hwnd) ReleaseCapture();
        HDITEMW w{};
        w.mask = HDI_ORDER;
        w.iOrder = pos;
        // Zero lets the header make the move itself; any other answer leaves the order as it is.
        if (!h->NotifyItem(HDN_ENDDRAG, HDN_ENDDRAG, item, 0, &w) && item < h->Count()) h->MoveToPosition(item, pos);
        InvalidateRect(h->hwnd, nullptr, FALSE);
        return true;
      }
      if (h->mode == Header::Mode::Press) {
        int item = h->modeItem;
        bool inside = h->pressedInside;
        h->mode = Header::Mode::None;
        h->modeItem = -1;
        if (GetCapture() == h->hwnd) ReleaseCapture();
        InvalidateRect(h->hwnd, nullptr, FALSE);
        // Letting go outside the pressed item cancels the click.
        if (inside && (h->Style() & HDS_BUTTONS)) h->NotifyItem(HDN_ITEMCLICKA, HDN_ITEMCLICKW, item, 0, nullptr);
      }
      return true;
    }
    case WM_LBUTTONDBLCLK: {
      int item;
      UINT flags = h->HitTest(pt, &item);
      if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))
        h->NotifyItem(HDN_DIVIDERDBLCLICKA, HDN_DIVIDERDBLCLICKW, item, 0, nullptr);
      else if (flags & HHT_ONHEADER)
        h->NotifyItem(HDN_ITEMDBLCLICKA, HDN_ITEMDBLCLICKW, item, 0, nullptr);
      return true;
    }
    case WM_RBUTTONUP: {
      // A non-zero answer stops the default handling, and so no WM_CONTEXTMENU follows.
      if (h->NotifySimple(NM_RCLICK)) return true;
      return false;  // on to the default: WM_CONTEXTMENU
    }
    default:
      return false;
  }
}

}  // namespace platform::header
