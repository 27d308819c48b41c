// The rebar's window procedure and its band records.
#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/rebar_internal.h"
#include "platform/user/winclass.h"

namespace platform::rebar {

namespace {

// Which fields a record of `cbSize` bytes carries (32-bit sizes).
constexpr UINT kHasId = REBARBANDINFO_V3_SIZE;
// This size gates RBBIM_IDEALSIZE and RBBIM_LPARAM through the mask, and also cyChild, cyMaxChild
// and cyIntegral, which Apply and GetBand check for separately.
constexpr UINT kHasIe4 = REBARBANDINFO_IE4_SIZE;
constexpr UINT kHasHeader = REBARBANDINFO_V6_SIZE;

// Drops the mask bits whose fields lie past the end of a record of cbSize bytes. Apply and GetBand
// both go through here, so that a caller built with a shorter record has nothing read or written
// beyond its own memory.
UINT UsableMask(UINT cbSize, UINT mask) {
  if (cbSize < kHasId) mask &= ~static_cast<UINT>(RBBIM_ID);
  if (cbSize < kHasIe4) mask &= ~static_cast<UINT>(RBBIM_IDEALSIZE | RBBIM_LPARAM);
  if (cbSize < kHasHeader) mask &= ~static_cast<UINT>(RBBIM_HEADERSIZE);
  return mask;
}

// Copies the fields named by the mask into the band and leaves the rest alone. A null or too short
// record fails before anything has changed. Nothing is laid out here: InsertBand and
// RB_SETBANDINFO call Layout afterwards.
bool Apply(Rebar* rb, Band& b, LPARAM lp, bool ansi) {
  // Both forms share the layout but for the text pointer's type.
  auto* w = reinterpret_cast<const REBARBANDINFOW*>(lp);
  if (!w || w->cbSize < REBARBANDINFO_IE3_SIZE) return false;
  UINT mask = UsableMask(w->cbSize, w->fMask);
  if (mask & RBBIM_STYLE) b.style = w->fStyle;
  if (mask & RBBIM_COLORS) {
    b.fore = w->clrFore;
    b.back = w->clrBack;
  }
  if (mask & RBBIM_TEXT) {
    b.text = ansi ? cc::FromA(reinterpret_cast<const REBARBANDINFOA*>(lp)->lpText) : cc::FromW(w->lpText);
  }
  if (mask & RBBIM_IMAGE) b.image = w->iImage;
  if (mask & RBBIM_CHILD) {
    // A replaced child is hidden, not destroyed, and it keeps the rebar as its parent.
    if (b.child && b.child != w->hwndChild && IsWindow(b.child)) ShowWindow(b.child, SW_HIDE);
    b.child = w->hwndChild;
    if (b.child && IsWindow(b.child)) {
      // The child lives in the rebar from now on.
      if (GetParent(b.child) != rb->hwnd) SetParent(b.child, rb->hwnd);
      // The style was taken over further up, so RBBS_HIDDEN arriving in the same record already
      // counts here.
      ShowWindow(b.child, b.Visible() ? SW_SHOWNA : SW_HIDE);
    }
  }
  if (mask & RBBIM_CHILDSIZE) {
    b.cxMinChild = w->cxMinChild;
    b.cyMinChild = w->cyMinChild;
    // RBBIM_CHILDSIZE is valid for short records too, but these three fields came later. The mask
    // cannot tell the two apart, so the size is checked.
    if (w->cbSize >= kHasIe4) {
      b.cyChild = w->cyChild;
      b.cyMaxChild = w->cyMaxChild;
      b.cyIntegral = w->cyIntegral;
    }
  }
  if (mask & RBBIM_SIZE) b.cx = w->cx;
  if (mask & RBBIM_BACKGROUND) b.bitmap = w->hbmBack;
  if (mask & RBBIM_ID) b.id = w->wID;
  if (mask & RBBIM_IDEALSIZE) b.cxIdeal = w->cxIdeal;
  if (mask & RBBIM_LPARAM) b.lParam = w->lParam;
  if (mask & RBBIM_HEADERSIZE) {
    b.cxHeader = w->cxHeader;
    // From now on HeaderWidth returns cxHeader instead of measuring, even when the value is 0.
    b.headerSet = true;
  }
  return true;
}

// The reverse of Apply: writes the fields asked for into the caller's record. Some come back
// resolved rather than as stored, namely the colours, the length and the header width.
LRESULT GetBand(Rebar* rb, int index, LPARAM lp, bool ansi) {
  auto* w = reinterpret_cast<REBARBANDINFOW*>(lp);
  if (!rb->Valid(index) || !w || w->cbSize < REBARBANDINFO_IE3_SIZE) return FALSE;
  const Band& b = rb->bands[static_cast<size_t>(index)];
  UINT mask = UsableMask(w->cbSize, w->fMask);
  if (mask & RBBIM_STYLE) w->fStyle = b.style;
  if (mask & RBBIM_COLORS) {
    // CLR_DEFAULT is resolved to the bar's colour, which itself falls back to the system colour.
    w->clrFore = b.fore == CLR_DEFAULT ? rb->TextColor() : b.fore;
    w->clrBack = b.back == CLR_DEFAULT ? rb->BkColor() : b.back;
  }
  if (mask & RBBIM_TEXT) {
    if (ansi) {
      auto* a = reinterpret_cast<REBARBANDINFOA*>(lp);
      cc::CopyOutA(b.text, a->lpText, static_cast<int>(a->cch));
    } else {
      cc::CopyOutW(b.text, w->lpText, static_cast<int>(w->cch));
    }
  }
  if (mask & RBBIM_IMAGE) w->iImage = b.image;
  if (mask & RBBIM_CHILD) w->hwndChild = b.child;
  if (mask & RBBIM_CHILDSIZE) {
    w->cxMinChild = b.cxMinChild;
    w->cyMinChild = b.cyMinChild;
    if (w->cbSize >= kHasIe4) {
      w->cyChild = b.cyChild;
      w->cyMaxChild = b.cyMaxChild;
      w->cyIntegral = b.cyIntegral;
    }
  }
  // The laid-out width wins over the requested one. A band that asked for 100 but was stretched to
  // 298 reports 298. A hidden band has an empty rectangle and so reports the stored cx.
  if (mask & RBBIM_SIZE) w->cx = b.rc.right > b.rc.left ? static_cast<UINT>(b.rc.right - b.rc.left) : b.cx;
  if (mask & RBBIM_BACKGROUND) w->hbmBack = b.bitmap;
  if (mask & RBBIM_ID) w->wID = b.id;
  if (mask & RBBIM_IDEALSIZE) w->cxIdeal = b.cxIdeal;
  if (mask & RBBIM_LPARAM) w->lParam = b.lParam;
  if (mask & RBBIM_HEADERSIZE) w->cxHeader = static_cast<UINT>(rb->HeaderWidth(b));
  return TRUE;
}

// The band is filled in as a local first, so a bad record leaves the list untouched.
LRESULT InsertBand(Rebar* rb, int index, LPARAM lp, bool ansi) {
  Band b;
  if (!Apply(rb, b, lp, ansi)) return FALSE;
  // Any index outside the list appends: with three bands, both -1 and 7 become 3. An index equal
  // to the count is already a valid insert position.
  if (index < 0 || index > rb->Count()) index = rb->Count();
  rb->bands.insert(rb->bands.begin() + index, std::move(b));
  rb->Layout();
  InvalidateRect(rb->hwnd, nullptr, TRUE);
  return TRUE;
}

// Tells the owner before and after the removal, then closes the gap. The child window is hidden
// but stays alive.
LRESULT DeleteBand(Rebar* rb, int index) {
  if (!rb->Valid(index)) return FALSE;
  // The drag state refers to bands by index, and erasing shifts the indexes, so a running drag
  // ends first.
  if (rb->dragBand >= 0) rb->EndDrag();
  rb->NotifyBand(RBN_DELETINGBAND, index);
  // The owner ran code during the notification and may have changed the bands, so the index is
  // checked again.
  if (!rb->Valid(index)) return FALSE;
  // A copy, because RBN_DELETEDBAND still has to report the style, id and lParam after the record
  // is erased.
  Band gone = rb->bands[static_cast<size_t>(index)];
  rb->bands.erase(rb->bands.begin() + index);
  if (gone.child && IsWindow(gone.child)) ShowWindow(gone.child, SW_HIDE);
  // NotifyBand cannot be used here: it looks the band up by index, and that index now belongs to
  // the following band or to none.
  NMREBAR nm{};
  nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
  nm.uBand = static_cast<UINT>(index);
  nm.fStyle = gone.style;
  nm.wID = gone.id;
  nm.lParam = gone.lParam;
  rb->Notify(RBN_DELETEDBAND, &nm.hdr);
  rb->Layout();
  InvalidateRect(rb->hwnd, nullptr, TRUE);
  return TRUE;
}

// The casts to short keep the sign. With the mouse captured, the pointer can be left of or above
// the window: a low word of 0xFFF6 must become -10, not 65526.
POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

// Handles the left button and mouse moves. True means the message is finished with and RebarProc
// returns 0; false passes it on to DefWindowProcW.
bool OnMouse(Rebar* rb, UINT msg, LPARAM lp) {
  POINT pt = PointOf(lp);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      int band = -1;
      UINT where = rb->HitTest(pt, &band);
      if ((where == RBHT_GRABBER || where == RBHT_CAPTION) && rb->Valid(band) &&
          !(rb->bands[static_cast<size_t>(band)].style & RBBS_FIXEDSIZE))
        rb->BeginDrag(band, pt);
      return true;
    }
    case WM_LBUTTONDBLCLK: {
      int band = -1;
      UINT where = rb->HitTest(pt, &band);
      if ((where == RBHT_GRABBER || where == RBHT_CAPTION) && rb->Valid(band) && (rb->Style() & RBS_DBLCLKTOGGLE)) {
        const Band& b = rb->bands[static_cast<size_t>(band)];
        // A band at its minimum width, or below it, grows up to its ideal width; a wider one
        // shrinks to the minimum.
        if (b.rc.right - b.rc.left <= rb->MinWidth(b)) {
          rb->Maximize(band, true);
        } else {
          rb->Minimize(band);
        }
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (rb->dragBand >= 0) rb->DragMove(pt);
      return true;
    case WM_LBUTTONUP:
      if (rb->dragBand >= 0) {
        // EndDrag resets dragBand and notifies the owner, so index and moved flag are saved first
        // and the index is checked again before the toggle.
        int band = rb->dragBand;
        bool moved = rb->dragMoved;
        rb->EndDrag();
        // Without RBS_DBLCLKTOGGLE a click on the gripper toggles the band.
        if (!moved && !(rb->Style() & RBS_DBLCLKTOGGLE) && rb->Valid(band)) {
          const Band& b = rb->bands[static_cast<size_t>(band)];
          if (b.rc.right - b.rc.left <= rb->MinWidth(b)) {
            rb->Maximize(band, true);
          } else {
            rb->Minimize(band);
          }
        }
      }
      return true;
    default:
      return false;
  }
}

// Messages that change bands, font or styles follow one pattern: update the record, call Layout,
// then invalidate. Layout comes first because painting works from the rectangles it stores.
LRESULT CALLBACK RebarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Rebar* rb = FromHwnd(hwnd);
  // Without a record only WM_NCCREATE matters. Messages that come before it, or after
  // WM_NCDESTROY, get default handling.
  if (!rb) {
    if (msg == WM_NCCREATE) {
      rb = new Rebar;
      rb->hwnd = hwnd;
      // The window owns the record from here until WM_NCDESTROY deletes it.
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(rb));
      rb->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      // The owner's text format is settled before the Layout call below, since Layout can already
      // send notifications.
      rb->unicodeParent = cc::AskParentUnicode(hwnd, rb->notify);
      if (rb->Style() & RBS_TOOLTIPS) {
        rb->tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, nullptr, nullptr);
        // Marks the tooltip as the rebar's own, so that WM_DESTROY destroys it but leaves alone
        // one handed in through RB_SETTOOLTIPS.
        rb->ownTooltip = rb->tooltip != nullptr;
      }
      rb->Layout();
      return 0;
    case WM_DESTROY:
      if (rb->ownTooltip && IsWindow(rb->tooltip)) DestroyWindow(rb->tooltip);
      rb->tooltip = nullptr;
      return 0;
    case WM_NCDESTROY:
      // The pointer is cleared before the delete, so a later message finds no record instead of a
      // freed one.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete rb;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_NOTIFYFORMAT:
      // NF_REQUERY means that the parent's format may have changed, so it is asked again rather
      // than answered from the stored flag.
      if (lp == NF_REQUERY) {
        rb->unicodeParent = cc::AskParentUnicode(hwnd, rb->notify);
        return rb->unicodeParent ? NFR_UNICODE : NFR_ANSI;
      }
      // A child asks: answer as the rebar's own parent would.
      return rb->unicodeParent ? NFR_UNICODE : NFR_ANSI;
    case WM_NOTIFY:
    case WM_COMMAND:
      // The children's notifications belong to the rebar's owner.
      if (!rb->notify) return 0;
      return rb->unicodeParent ? SendMessageW(rb->notify, msg, wp, lp) : SendMessageA(rb->notify, msg, wp, lp);
    case CCM_SETWINDOWTHEME:
    case CCM_SETCOLORSCHEME:
      return 0;
    case CCM_GETCOLORSCHEME:
      return FALSE;
    case CCM_SETNOTIFYWINDOW:
    case RB_SETPARENT: {
      // Both messages return the previous window, so the caller can restore it.
      HWND old = rb->notify;
      rb->notify = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETFONT:
      rb->font = reinterpret_cast<HFONT>(wp);
      rb->Layout();
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SIZE:
      // Layout resizes the window itself, and RB_SIZETORECT does so with the flag set. Those
      // WM_SIZE messages are skipped, because whoever set the flag completes the layout.
      if (!rb->inLayout) {
        rb->Layout();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so the system does not clear it ahead of WM_PAINT.
      return 1;
    case WM_PAINT: {
      // A device context in wParam means the caller wants the bar drawn there, without BeginPaint
      // and its update region.
      if (wp) {
        rb->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      rb->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      rb->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_STYLECHANGED:
      // Styles such as RBS_VARHEIGHT and RBS_BANDBORDERS are read afresh by each layout, so a new
      // one is all that a change needs.
      rb->Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETCURSOR:
      // Children pass this message up as well, so wParam is compared to act only when the pointer
      // is over the rebar itself. The message carries no position, hence GetCursorPos.
      if (reinterpret_cast<HWND>(wp) == hwnd && LOWORD(lp) == HTCLIENT) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        int band = -1;
        if (rb->HitTest(pt, &band) == RBHT_GRABBER) {
          SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE)));
          return TRUE;
        }
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CANCELMODE:
      if (rb->dragBand >= 0) rb->EndDrag();
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture. If another one takes it, no button-up would
      // arrive here, so the drag ends now.
      if (reinterpret_cast<HWND>(lp) != hwnd && rb->dragBand >= 0) rb->EndDrag();
      return 0;

    case RB_INSERTBANDA:
    case RB_INSERTBANDW:
      return InsertBand(rb, static_cast<int>(wp), lp, msg == RB_INSERTBANDA);
    case RB_DELETEBAND:
      return DeleteBand(rb, static_cast<int>(wp));
    case RB_GETBANDCOUNT:
      return rb->Count();
    case RB_GETBANDINFOA:
    case RB_GETBANDINFOW:
      return GetBand(rb, static_cast<int>(wp), lp, msg == RB_GETBANDINFOA);
    case RB_SETBANDINFOA:
    case RB_SETBANDINFOW: {
      int index = static_cast<int>(wp);
      if (!rb->Valid(index)) return FALSE;
      // Works on the live band, so fields outside the mask keep their values.
      if (!Apply(rb, rb->bands[static_cast<size_t>(index)], lp, msg == RB_SETBANDINFOA)) return FALSE;
      rb->Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case RB_IDTOINDEX:
      // With duplicate ids the lowest index wins; -1 means that no band has the id.
      for (int i = 0; i < rb->Count(); ++i)
        if (rb->bands[static_cast<size_t>(i)].id == static_cast<UINT>(wp)) return i;
      return -1;
    case RB_MOVEBAND: {
      int from = static_cast<int>(wp), to = static_cast<int>(lp);
      if (!rb->Valid(from) || !rb->Valid(to)) return FALSE;
      // The target is the band's index after the move. Moving 0 to 2 in A B C D first leaves B C
      // D, then gives B C A D. The last index stays valid, since it equals the end of the
      // shortened list.
      Band b = std::move(rb->bands[static_cast<size_t>(from)]);
      rb->bands.erase(rb->bands.begin() + from);
      rb->bands.insert(rb->bands.begin() + to, std::move(b));
      rb->Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case RB_SHOWBAND: {
      int index = static_cast<int>(wp);
      if (!rb->Valid(index)) return FALSE;
      Band& b = rb->bands[static_cast<size_t>(index)];
      if (lp) {
        b.style &= ~static_cast<UINT>(RBBS_HIDDEN);
      } else {
        b.style |= RBBS_HIDDEN;
      }
      if (b.child && IsWindow(b.child)) ShowWindow(b.child, lp ? SW_SHOWNA : SW_HIDE);
      rb->Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case RB_GETROWCOUNT:
      return static_cast<LRESULT>(rb->rowHeights.size());
    case RB_GETROWHEIGHT: {
      int index = static_cast<int>(wp);
      // wParam names a band, not a row; the answer is the height of the row holding it. A hidden
      // band has row -1 and yields 0.
      if (!rb->Valid(index)) return 0;
      int row = rb->bands[static_cast<size_t>(index)].row;
      return (row >= 0 && row < static_cast<int>(rb->rowHeights.size())) ? rb->rowHeights[static_cast<size_t>(row)] : 0;
    }
    case RB_GETBARHEIGHT:
      return rb->barHeight;
    case RB_GETRECT: {
      int index = static_cast<int>(wp);
      if (!rb->Valid(index) || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = rb->bands[static_cast<size_t>(index)].rc;
      return TRUE;
    }
    case RB_GETBANDBORDERS: {
      int index = static_cast<int>(wp);
      if (!rb->Valid(index) || !lp) return 0;
      const Band& b = rb->bands[static_cast<size_t>(index)];
      auto* rc = reinterpret_cast<RECT*>(lp);
      int edge = (b.style & RBBS_CHILDEDGE) ? 2 : 0;
      if (rb->Style() & RBS_BANDBORDERS) {
        *rc = RECT{rb->HeaderWidth(b), edge, 0, edge};
      } else {
        *rc = RECT{rb->HeaderWidth(b), edge, 0, edge};
      }
      return 0;
    }
    case RB_MAXIMIZEBAND:
      // A nonzero lParam limits the growth to the band's ideal width.
      if (rb->Valid(static_cast<int>(wp))) rb->Maximize(static_cast<int>(wp), lp != 0);
      return 0;
    case RB_MINIMIZEBAND:
      if (rb->Valid(static_cast<int>(wp))) rb->Minimize(static_cast<int>(wp));
      return 0;
    case RB_SIZETORECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      RECT before;
      GetClientRect(hwnd, &before);
      std::vector<RECT> old;
      // The old rectangles are kept to tell the caller whether any band moved or changed size.
      for (const Band& b : rb->bands) old.push_back(b.rc);
      rb->inLayout = true;
      SetWindowPos(hwnd, nullptr, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // The flag must be cleared before the next line, as Layout returns at once while it is set.
      rb->inLayout = false;
      rb->Layout();
      bool changed = false;
      for (size_t i = 0; i < old.size(); ++i) changed |= !EqualRect(&old[i], &rb->bands[i].rc);
      InvalidateRect(hwnd, nullptr, TRUE);
      return changed;
    }
    case RB_HITTEST: {
      auto* info = reinterpret_cast<RBHITTESTINFO*>(lp);
      if (!info) return -1;
      // iBand becomes -1 when the point is on no band, and that is then the result too.
      info->flags = rb->HitTest(info->pt, &info->iBand);
      return info->iBand;
    }
    case RB_SETBARINFO: {
      auto* info = reinterpret_cast<const REBARINFO*>(lp);
      if (!info || info->cbSize < 12) return FALSE;
      // Band images are indexes into this list and their width is part of the header, so a new
      // list calls for a new layout.
      if (info->fMask & RBIM_IMAGELIST) rb->images = info->himl;
      rb->Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case RB_GETBARINFO: {
      auto* info = reinterpret_cast<REBARINFO*>(lp);
      if (!info || info->cbSize < 12) return FALSE;
      if (info->fMask & RBIM_IMAGELIST) info->himl = rb->images;
      return TRUE;
    }
    case RB_SETBKCOLOR: {
      // The old colour is returned resolved, so it is a real colour even if CLR_DEFAULT was
      // stored. Setting CLR_DEFAULT goes back to the system colour.
      COLORREF old = rb->BkColor();
      rb->bk = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case RB_GETBKCOLOR:
      return rb->BkColor();
    case RB_SETTEXTCOLOR: {
      COLORREF old = rb->TextColor();
      rb->fg = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case RB_GETTEXTCOLOR:
      return rb->TextColor();
    case RB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(rb->tooltip);
    case RB_SETTOOLTIPS:
      if (rb->ownTooltip && rb->tooltip && rb->tooltip != reinterpret_cast<HWND>(wp)) rb->ownTooltip = false;
      rb->tooltip = reinterpret_cast<HWND>(wp);
      return 0;
    case RB_BEGINDRAG: {
      POINT pt;
      // An lParam of -1 stands for the current pointer position; otherwise it holds packed client
      // coordinates.
      if (static_cast<DWORD>(lp) == static_cast<DWORD>(-1)) {
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
      } else {
        pt = PointOf(lp);
      }
      if (rb->Valid(static_cast<int>(wp))) rb->BeginDrag(static_cast<int>(wp), pt);
      return 0;
    }
    case RB_DRAGMOVE: {
      POINT pt;
      if (static_cast<DWORD>(lp) == static_cast<DWORD>(-1)) {
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
      } else {
        pt = PointOf(lp);
      }
      if (rb->dragBand >= 0) rb->DragMove(pt);
      return 0;
    }
    case RB_ENDDRAG:
      if (rb->dragBand >= 0) rb->EndDrag();
      return 0;
    // Only reports to the owner, with the band's rectangle so that a menu can be placed at it. The
    // caller's lParam is handed through in lParamNM.
    case RB_PUSHCHEVRON: {
      int index = static_cast<int>(wp);
      if (!rb->Valid(index)) return 0;
      NMREBARCHEVRON nm{};
      nm.uBand = static_cast<UINT>(index);
      nm.wID = rb->bands[static_cast<size_t>(index)].id;
      nm.lParam = rb->bands[static_cast<size_t>(index)].lParam;
      nm.rc = rb->bands[static_cast<size_t>(index)].rc;
      nm.lParamNM = lp;
      rb->Notify(RBN_CHEVRONPUSHED, &nm.hdr);
      return 0;
    }
    case RB_GETBANDMARGINS:
    case RB_SETPALETTE:
    case RB_GETPALETTE:
    case RB_GETDROPTARGET:
      return 0;
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *rb, &r)) return r;
      break;
  }
  // Reached by messages that the switch did not answer. Mouse messages OnMouse does not know, such
  // as the wheel, go on to the default handling.
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && OnMouse(rb, msg, lp)) return 0;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Null before WM_NCCREATE and after WM_NCDESTROY. The window must be a rebar, as the value at
// offset 0 is taken for a Rebar pointer unchecked.
Rebar* FromHwnd(HWND hwnd) { return reinterpret_cast<Rebar*>(GetWindowLongPtrW(hwnd, 0)); }

LRESULT Rebar::Notify(UINT code, NMHDR* nm) { return cc::SendNotify(hwnd, notify, code, nm); }

// Returns the owner's answer, which BeginDrag reads as a refusal when nonzero. For an index that
// is not valid, just uBand is filled in and the other band fields stay zero.
LRESULT Rebar::NotifyBand(UINT code, int index) {
  NMREBAR nm{};
  nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
  nm.uBand = static_cast<UINT>(index);
  if (Valid(index)) {
    nm.fStyle = bands[static_cast<size_t>(index)].style;
    nm.wID = bands[static_cast<size_t>(index)].id;
    nm.lParam = bands[static_cast<size_t>(index)].lParam;
  }
  return Notify(code, &nm.hdr);
}

}  // namespace platform::rebar

namespace platform {

void RegisterRebarClass() {
  // The static initializer runs once, so repeated calls register nothing twice. The tooltip class
  // comes first because WM_CREATE may create such a window, and CS_DBLCLKS is what lets
  // WM_LBUTTONDBLCLK arrive at all.
  static const bool done = [] {
    RegisterToolTipClass();
    cc::RegisterControlClass(REBARCLASSNAMEW, &rebar::RebarProc, CS_DBLCLKS | CS_GLOBALCLASS);
    return true;
  }();
  (void)done;
}

namespace {
// Runs during static initialization and only hands over the registration function for
// ICC_COOL_CLASSES; the comma expression supplies the value for the constant.
const bool kRebarInit = (AddCommonControlsInit(ICC_COOL_CLASSES, &RegisterRebarClass), true);
}  // namespace

}  // namespace platform
