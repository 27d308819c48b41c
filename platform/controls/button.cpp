// The button's behaviour: check states, clicks by mouse, Space and
// BM_CLICK, auto radio groups, notifications and the dialog code.
#include "platform/controls/button_internal.h"
#include "platform/controls/dialog.h"
#include "platform/kernel/modules.h"
#include "platform/user/originals.h"
#include "platform/user/winclass.h"

namespace platform::button {
namespace {

void Notify(HWND h, WORD code) {
  HWND parent = GetParent(h);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// BS_NOTIFY controls the focus notifications and widens double-click reporting; BN_CLICKED is sent
// without it.
bool Notifies(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & BS_NOTIFY) != 0; }

bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void SetCheck(HWND h, WPARAM value) {
  DWORD t = Type(h);
  if (!IsCheckType(t)) return;
  LONG_PTR v = static_cast<LONG_PTR>(value) & 3;
  // A button with two states cannot be indeterminate, so 2 sent to a BS_AUTOCHECKBOX is stored as
  // 1. The unused value 3 also becomes checked.
  if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
  if (v == 3) v = BST_CHECKED;
  LONG_PTR s = State(h);
  if ((s & 3) != v) {
    // Only the two check bits change; the pushed, focus, capture and Space bits share the same
    // word.
    SetState(h, (s & ~3) | v);
    Redraw(h, ODA_SELECT);
  }
  // Only the checked radio button of a group is a tab stop.
  if (IsRadio(t)) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    DWORD ns = v ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
    if (ns != style) SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(ns));
  }
}

// Unchecks the other auto radio buttons of h's group.
void UncheckGroup(HWND h) {
  HWND parent = GetParent(h);
  if (!parent) return;
  HWND start = h;
  // Back to the group's first item.
  while (!(GetWindowLongW(start, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(start, GW_HWNDPREV);
    if (!prev) break;
    start = prev;
  }
  for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The next WS_GROUP window opens another group. The start is exempt because it normally
    // carries that style itself.
    if (c != start && (GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
    if (c == h) continue;
    // Goes by the dialog code, not the class, so plain BS_RADIOBUTTON buttons are cleared too. In
    // SetCheck, the message also takes away their tab stop.
    if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND h) {
  DWORD t = Type(h);
  LONG_PTR check = State(h) & 3;
  switch (t) {
    case BS_AUTOCHECKBOX:
      SetCheck(h, check ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and (2 + 1) % 3 back to 0.
      SetCheck(h, (check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(h, BST_CHECKED);
      UncheckGroup(h);
      break;
    // The types without "AUTO" leave their check state to the parent, which changes it on
    // BN_CLICKED.
    default:
      break;
  }
  // Sent last, so the parent reads the new check state. Its handler may destroy the button, so
  // nothing here may use h afterwards.
  Notify(h, BN_CLICKED);
}

void SetPushed(HWND h, bool pushed) {
  LONG_PTR s = State(h);
  bool was = (s & BST_PUSHED) != 0;
  // WM_MOUSEMOVE calls this for each move while captured; leaving early avoids repainting when
  // nothing changed.
  if (was == pushed) return;
  SetState(h, pushed ? (s | BST_PUSHED) : (s & ~static_cast<LONG_PTR>(BST_PUSHED)));
  Redraw(h, ODA_SELECT);
}

bool InClient(HWND h, LPARAM lp) {
  RECT rc;
  GetClientRect(h, &rc);
  // Under capture the mouse can be left of or above the button, so the coordinates must be read as
  // signed.
  POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  return PtInRect(&rc, p);
}

LRESULT DlgCodeOf(HWND h) {
  switch (Type(h)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      // UncheckGroup recognises the members of a group by this flag.
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD t = Type(h);
  switch (msg) {
    case WM_GETDLGCODE:
      return DlgCodeOf(h);
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that a group box surrounds.
      if (t == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      if (wp) {
        Paint(h, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(h, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETFONT:
      // Only the handle is stored; the button does not free the font.
      SetWindowLongPtrW(h, kFontOffset, static_cast<LONG_PTR>(wp));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(h, kFontOffset);
    case WM_SETTEXT: {
      LRESULT r = platform::original::DefWindowProcW(h, msg, wp, lp);
      if (t == BS_GROUPBOX) {
        // The old caption may have been wider: the parent repaints behind it.
        RECT rc;
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
        InvalidateRect(GetParent(h), &rc, TRUE);
      }
      Redraw(h);
      return r;
    }
    case WM_ENABLE:
    case WM_UPDATEUISTATE: {
      LRESULT r = platform::original::DefWindowProcW(h, msg, wp, lp);
      Redraw(h);
      return r;
    }
    case WM_SETFOCUS:
      SetState(h, State(h) | BST_FOCUS);
      Redraw(h, ODA_FOCUS);
      if (Notifies(h)) Notify(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      // Losing the focus cancels a held Space, so its later key up does not click.
      LONG_PTR s = State(h) & ~static_cast<LONG_PTR>(BST_FOCUS | kSpaceDown);
      SetState(h, s);
      // Releasing sends WM_CAPTURECHANGED, which clears kCaptured and thus drops the click in
      // progress.
      if (GetCapture() == h) ReleaseCapture();
      SetPushed(h, false);
      Redraw(h, ODA_FOCUS);
      if (Notifies(h)) Notify(h, BN_KILLFOCUS);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // Radio buttons, owner-drawn buttons and BS_NOTIFY buttons report the
      // double click; the others take it as a second click.
      if (IsRadio(t) || t == BS_OWNERDRAW || Notifies(h)) {
        Notify(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (t == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      SetCapture(h);
      SetState(h, State(h) | kCaptured);
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button pops it up and dragging back pushes it again, as long as the press
      // began here.
      if (State(h) & kCaptured) SetPushed(h, InClient(h, lp));
      return 0;
    case WM_LBUTTONUP: {
      LONG_PTR s = State(h);
      if (!(s & kCaptured)) return 0;
      bool pushed = (s & BST_PUSHED) != 0;
      // kCaptured is cleared before the release, so the WM_CAPTURECHANGED it causes finds nothing
      // to cancel. The pushed state was saved above because SetPushed resets it.
      SetState(h, s & ~kCaptured);
      ReleaseCapture();
      SetPushed(h, false);
      // Needs the release inside and the button still pushed. The window is tested again because
      // the calls above can run other code.
      if (pushed && InClient(h, lp) && IsWindow(h)) Click(h);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Capture taken away in mid-press cancels it without a click.
      if (State(h) & kCaptured) {
        SetState(h, State(h) & ~kCaptured);
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Bit 30 of lp marks an auto-repeat, which is left to default handling.
      if (wp == VK_SPACE && !(lp & (1L << 30)) && t != BS_GROUPBOX) {
        SetState(h, State(h) | kSpaceDown);
        SetPushed(h, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      // A Space that went down in another window does not click here.
      if (wp == VK_SPACE && (State(h) & kSpaceDown)) {
        SetState(h, State(h) & ~kSpaceDown);
        SetPushed(h, false);
        Click(h);
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      // A key released while Alt is down cancels the pending Space click instead of completing it.
      if (State(h) & kSpaceDown) {
        SetState(h, State(h) & ~kSpaceDown);
        SetPushed(h, false);
      }
      break;
    case BM_GETCHECK:
      return IsCheckType(t) ? (State(h) & 3) : 0;
    case BM_SETCHECK:
      SetCheck(h, wp);
      return 0;
    case BM_GETSTATE:
      // The private capture and Space bits are masked out of the answer.
      return State(h) & (3 | BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE:
      SetPushed(h, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
      // Only the type bits are replaced; the other styles sent in wp are ignored.
      DWORD ns = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
      if (ns != style) SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(ns));
      if (lp) Redraw(h);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(h) && t != BS_GROUPBOX) {
        // Pushing and releasing draws the button down and up once, as a real click would.
        SetPushed(h, true);
        SetPushed(h, false);
        Click(h);
      }
      return 0;
    case BM_SETIMAGE: {
      if (wp != IMAGE_BITMAP && wp != IMAGE_ICON) return 0;
      LONG_PTR old = GetWindowLongPtrW(h, kImageOffset);
      SetWindowLongPtrW(h, kImageOffset, lp);
      Redraw(h);
      // The previous image is handed back and not destroyed, so it remains the caller's to free.
      return old;
    }
    case BM_GETIMAGE: {
      DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
      // One slot holds either kind of image, so the style decides whether the stored handle is of
      // the kind asked for.
      bool want = (wp == IMAGE_BITMAP && (style & BS_BITMAP)) || (wp == IMAGE_ICON && (style & BS_ICON));
      return want ? GetWindowLongPtrW(h, kImageOffset) : 0;
    }
    case WM_STYLECHANGED:
      InvalidateRect(h, nullptr, TRUE);
      break;
    default:
      break;
  }
  return platform::original::DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

bool IsCheckType(DWORD type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::button

namespace platform {

void RegisterButtonClass() {
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK at all.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &button::ButtonProc;
    // The extra bytes start as zero, so a new button is unchecked, not pushed, and has no font or
    // image.
    wc.cbWndExtra = button::kExtraBytes;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = u"Button";
    RegisterSystemClass(&wc);
    return true;
  }();
  (void)done;
}

namespace {
// Registers the class during static initialization; later explicit calls do nothing.
const bool kRegistered = (RegisterButtonClass(), true);
}  // namespace

}  // namespace platform
