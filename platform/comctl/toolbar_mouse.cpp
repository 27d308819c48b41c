// The toolbar under the mouse: hot tracking, pressing and releasing buttons
// (checks, check groups, WM_COMMAND), drop-down buttons, right clicks, and
// the texts its tooltip asks for.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/toolbar_internal.h"
#include "platform/resources/resources.h"

namespace platform::toolbar {

namespace {

// The casts to short keep the sign: under mouse capture a point left of or above the bar is
// negative, and 0xFFFB must become -5, not 65531.
POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

bool Enabled(const Button& b) { return (b.state & TBSTATE_ENABLED) != 0; }

// A leave request is good for one WM_MOUSELEAVE, whose handler clears the flag so that the next
// move asks again. A failed request leaves the flag false and is retried on the next move.
void TrackLeave(Toolbar* tb) {
  if (tb->trackingLeave) return;
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = tb->hwnd;
  tb->trackingLeave = TrackMouseEvent(&tme) != FALSE;
}

void Toggle(Toolbar* tb, int index) {
  Button& b = tb->buttons[static_cast<size_t>(index)];
  // BTNS_CHECKGROUP combines the check and the group bit, so the whole value is compared, and
  // before the plain BTNS_CHECK test that it would also pass.
  if ((b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
    if (b.state & TBSTATE_CHECKED) return;  // a checked group button stays checked
    // A group is a run of neighbouring check-group buttons, ended by a separator or any other
    // button. With A, B, separator, C, clicking B unchecks A and leaves C alone.
    auto inGroup = [&](int i) {
      const Button& o = tb->buttons[static_cast<size_t>(i)];
      return !o.IsSep() && (o.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    for (int i = index - 1; i >= 0 && inGroup(i); --i) {
      tb->buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
      tb->InvalidateButton(i);
    }
    for (int i = index + 1; i < tb->Count() && inGroup(i); ++i) {
      tb->buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
      tb->InvalidateButton(i);
    }
    b.state |= TBSTATE_CHECKED;
  } else if (b.style & BTNS_CHECK) {
    b.state ^= TBSTATE_CHECKED;
  }
  tb->InvalidateButton(index);
}

// An invalid index reports the item as -1 with no data, which tells the owner that the click was
// on no button.
void SendClick(Toolbar* tb, UINT code, int index, POINT pt) {
  NMMOUSE nm{};
  nm.dwItemSpec = tb->Valid(index) ? static_cast<DWORD_PTR>(static_cast<UINT>(tb->buttons[static_cast<size_t>(index)].id))
                                   : static_cast<DWORD_PTR>(-1);
  nm.dwItemData = tb->Valid(index) ? tb->buttons[static_cast<size_t>(index)].data : 0;
  nm.pt = pt;
  tb->Notify(code, &nm.hdr);
}

// Opens the drop-down of button `index`; true when the owner handled it.
bool DropDown(Toolbar* tb, int index, bool wholeButton) {
  tb->dropPressed = index;
  tb->InvalidateButton(index);
  // The owner may run a menu inside the notification and return only when it closes, so the
  // pressed look has to be painted now.
  UpdateWindow(tb->hwnd);
  int id = tb->buttons[static_cast<size_t>(index)].id;
  LRESULT r = tb->NotifyToolbar(TBN_DROPDOWN, TBN_DROPDOWN, index, id);
  // The owner may add or delete buttons while it is notified. The id is looked up again because
  // the old index may now mean another button.
  index = tb->IndexOf(id);
  tb->dropPressed = -1;
  tb->InvalidateButton(index);
  // A deleted button counts as handled, so that OnMouse does not go on to press it.
  if (index < 0) return true;
  // False lets OnMouse continue with an ordinary press. TBDDRET_NODEFAULT does so only when the
  // whole button opens the drop-down; on a split arrow it ends the click.
  if (r == TBDDRET_TREATPRESSED) return false;
  if (r == TBDDRET_NODEFAULT) return !wholeButton;
  return true;
}

// Starts a press that Release or CancelPress ends. The capture makes the button-up arrive here
// even when the mouse has left the bar.
void Press(Toolbar* tb, int index) {
  Button& b = tb->buttons[static_cast<size_t>(index)];
  tb->pressed = index;
  tb->pressedInside = true;
  b.state |= TBSTATE_PRESSED;
  tb->InvalidateButton(index);
  SetCapture(tb->hwnd);
  // Sent last, because the owner may change the buttons in its handler and `b` could then refer to
  // nothing.
  tb->NotifyToolbar(TBN_BEGINDRAG, TBN_BEGINDRAG, index, b.id);
}

void Release(Toolbar* tb, POINT pt) {
  int index = tb->pressed;
  // Cleared before the capture is released and the owner notified, so messages arriving during
  // those calls find no press under way.
  tb->pressed = -1;
  if (!tb->Valid(index)) {
    if (GetCapture() == tb->hwnd) ReleaseCapture();
    return;
  }
  Button& b = tb->buttons[static_cast<size_t>(index)];
  // Tested before the owner hears of the release, against the rectangle the user saw.
  bool inside = PtInRect(&b.rc, pt) != FALSE;
  b.state &= static_cast<BYTE>(~TBSTATE_PRESSED);
  tb->InvalidateButton(index);
  if (GetCapture() == tb->hwnd) ReleaseCapture();
  int id = b.id;
  tb->NotifyToolbar(TBN_ENDDRAG, TBN_ENDDRAG, index, id);
  index = tb->IndexOf(id);
  // Releasing outside the button cancels the click, and so does a button that the owner deleted or
  // disabled during TBN_ENDDRAG.
  if (!inside || index < 0 || !Enabled(tb->buttons[static_cast<size_t>(index)])) return;
  // The check state changes before NM_CLICK and the command, so an owner that reads it in either
  // handler sees the new state. The id is looked up once more between the two, since NM_CLICK may
  // also change the buttons.
  Toggle(tb, index);
  SendClick(tb, NM_CLICK, index, pt);
  index = tb->IndexOf(id);
  if (index >= 0) tb->Command(index);
}

}  // namespace

// Ends a press without toggling, clicking or sending a command. A second call finds nothing
// pressed and changes no button.
void CancelPress(Toolbar* tb) {
  int index = tb->pressed;
  tb->pressed = -1;
  if (tb->Valid(index)) {
    tb->buttons[static_cast<size_t>(index)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
    tb->InvalidateButton(index);
  }
  if (GetCapture() == tb->hwnd) ReleaseCapture();
}

// Returns true when the message is dealt with and false for messages it does not know.
bool OnMouse(Toolbar* tb, UINT msg, WPARAM, LPARAM lp) {
  POINT pt = PointOf(lp);
  switch (msg) {
    case WM_MOUSEMOVE: {
      if (tb->pressed >= 0) {
        Button& b = tb->buttons[static_cast<size_t>(tb->pressed)];
        bool inside = PtInRect(&b.rc, pt) != FALSE;
        // During a press only the pressed button reacts: it pops up when the mouse leaves it and
        // sinks again on return. It is redrawn only on crossing the edge, not on every move.
        if (inside != tb->pressedInside) {
          tb->pressedInside = inside;
          b.state = inside ? static_cast<BYTE>(b.state | TBSTATE_PRESSED) : static_cast<BYTE>(b.state & ~TBSTATE_PRESSED);
          tb->InvalidateButton(tb->pressed);
        }
        return true;
      }
      if (tb->HotTracking()) {
        int index = tb->HitTest(pt);
        if (index >= 0 && !Enabled(tb->buttons[static_cast<size_t>(index)])) index = -1;
        tb->SetHot(index, HICF_MOUSE);
        TrackLeave(tb);
      }
      return true;
    }
    case WM_MOUSELEAVE:
      tb->trackingLeave = false;
      // The hot button stays hot during a press or an open drop-down, when the mouse may well be
      // outside the bar.
      if (tb->pressed < 0 && tb->dropPressed < 0) tb->SetHot(-1, HICF_MOUSE);
      return true;
    case WM_LBUTTONDOWN:
    // The second press of a quick double click arrives as a double-click message; treating it
    // alike keeps fast clicking from losing every other press.
    case WM_LBUTTONDBLCLK: {
      int index = tb->HitTest(pt);
      if (index < 0 || !Enabled(tb->buttons[static_cast<size_t>(index)])) return true;
      const Button& b = tb->buttons[static_cast<size_t>(index)];
      bool split = tb->OnDropArrow(index, pt);
      // A BTNS_DROPDOWN button without drawn arrows has no separate part to click, so all of it
      // opens the drop-down.
      bool whole = (b.style & BTNS_WHOLEDROPDOWN) ||
                   ((b.style & BTNS_DROPDOWN) && !(tb->exStyle & TBSTYLE_EX_DRAWDDARROWS));
      if (split || whole) {
        if (DropDown(tb, index, whole)) return true;
        index = tb->Valid(index) ? index : -1;
        if (index < 0) return true;
      }
      Press(tb, index);
      return true;
    }
    case WM_LBUTTONUP:
      // A button-up without a press under way, as after a handled drop-down, does nothing.
      if (tb->pressed >= 0) Release(tb, pt);
      return true;
    case WM_RBUTTONUP: {
      int index = tb->HitTest(pt);
      // HitTest's negative answers also encode separators and near misses; they are all reduced to
      // -1 here.
      SendClick(tb, NM_RCLICK, index >= 0 ? index : -1, pt);
      return true;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// Tries up to three sources and keeps the first that gives a text. The result is stored in the
// toolbar, because the tooltip reads it through a pointer after this function has returned.
LRESULT OnToolTipNotify(Toolbar* tb, NMHDR* nm) {
  int id = static_cast<int>(nm->idFrom);
  int index = tb->IndexOf(id);
  std::u16string text;
  // First the owner's info tip, then the tooltip's own request passed on.
  if (index >= 0) {
    if (tb->unicodeParent) {
      WCHAR buf[1024] = {};
      NMTBGETINFOTIPW it{};
      it.pszText = buf;
      it.cchTextMax = 1024;
      it.iItem = id;
      it.lParam = static_cast<LPARAM>(tb->buttons[static_cast<size_t>(index)].data);
      tb->Notify(TBN_GETINFOTIPW, &it.hdr);
      // The owner may have filled the whole buffer without a terminator. It may also have pointed
      // pszText at a string of its own, which is why the text is read through that pointer and not
      // from `buf`.
      buf[1023] = 0;
      if (it.pszText) text = it.pszText;
    } else {
      char buf[1024] = {};
      NMTBGETINFOTIPA it{};
      it.pszText = buf;
      it.cchTextMax = 1024;
      it.iItem = id;
      it.lParam = static_cast<LPARAM>(tb->buttons[static_cast<size_t>(index)].data);
      tb->Notify(TBN_GETINFOTIPA, &it.hdr);
      buf[1023] = 0;
      if (it.pszText) text = cc::FromA(it.pszText);
    }
  }
  // A pointer whose value fits in 16 bits is a string resource id. Null passes this test too, so
  // it is ruled out first at each use.
  auto isRes = [](const void* p) { return reinterpret_cast<UINT_PTR>(p) >> 16 == 0; };
  if (text.empty() && tb->notify) {
    // The fields after szText lie at different offsets in the two structures, whose 80 characters
    // differ in size, so the incoming code decides which one to read.
    UINT flags = nm->code == TTN_GETDISPINFOW ? reinterpret_cast<NMTTDISPINFOW*>(nm)->uFlags
                                              : reinterpret_cast<NMTTDISPINFOA*>(nm)->uFlags;
    LPARAM lParam = nm->code == TTN_GETDISPINFOW ? reinterpret_cast<NMTTDISPINFOW*>(nm)->lParam
                                                 : reinterpret_cast<NMTTDISPINFOA*>(nm)->lParam;
    if (tb->unicodeParent) {
      NMTTDISPINFOW fw{};
      // The request keeps the tooltip's window and id, but its code follows the kind of parent,
      // not the code that came in: a Unicode tooltip may be asking for an ANSI owner.
      fw.hdr = NMHDR{nm->hwndFrom, nm->idFrom, TTN_GETDISPINFOW};
      fw.lpszText = fw.szText;
      fw.uFlags = flags;
      fw.lParam = lParam;
      SendMessageW(tb->notify, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(&fw));
      fw.szText[79] = 0;
      if (fw.lpszText && isRes(fw.lpszText)) {
        WCHAR buf[1024];
        int n = LoadStringW(fw.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(fw.lpszText)), buf, 1024);
        // A failed load gives 0 characters and so an empty text, which leaves the button's own
        // text as the last resort.
        text.assign(buf, static_cast<size_t>(std::max(0, n)));
      } else if (fw.lpszText && fw.lpszText != LPSTR_TEXTCALLBACKW) {
        text = fw.lpszText;
      }
    } else {
      NMTTDISPINFOA fa{};
      fa.hdr = NMHDR{nm->hwndFrom, nm->idFrom, TTN_GETDISPINFOA};
      fa.lpszText = fa.szText;
      fa.uFlags = flags;
      fa.lParam = lParam;
      SendMessageA(tb->notify, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(&fa));
      fa.szText[79] = 0;
      if (fa.lpszText && isRes(fa.lpszText)) {
        WCHAR buf[1024];
        int n = LoadStringW(fa.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(fa.lpszText)), buf, 1024);
        text.assign(buf, static_cast<size_t>(std::max(0, n)));
      } else if (fa.lpszText && fa.lpszText != LPSTR_TEXTCALLBACKA) {
        text = cc::FromA(fa.lpszText);
      }
    }
  }
  // Both notifications may have changed the buttons, so the index is looked up again.
  index = tb->IndexOf(id);
  // Ampersands are dropped, so "&Save" becomes "Save". A button that already shows its text gets
  // no tip from here, as it would only repeat what is visible.
  if (text.empty() && index >= 0 && !tb->ShowsText(tb->buttons[static_cast<size_t>(index)])) {
    // A button whose text is not shown offers it as its tip.
    for (char16_t c : tb->TextOf(tb->buttons[static_cast<size_t>(index)]))
      if (c != u'&') text += c;
  }
  tb->tipText = text;
  if (nm->code == TTN_GETDISPINFOW) {
    auto* w = reinterpret_cast<NMTTDISPINFOW*>(nm);
    // A null instance tells the tooltip that lpszText is a real string and not a resource id.
    w->hinst = nullptr;
    w->lpszText = tb->tipText.data();
  } else {
    auto* a = reinterpret_cast<NMTTDISPINFOA*>(nm);
    tb->tipTextA = Utf16ToGbk(tb->tipText);
    a->hinst = nullptr;
    a->lpszText = tb->tipTextA.data();
  }
  return 0;
}

}  // namespace platform::toolbar
