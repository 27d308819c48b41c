// Keyboard navigation in dialogs: tab stops and groups (through nested
// control parents), the focus moves that keep the default push button's
// look right, and IsDialogMessage with its keys and mnemonics.
#include <algorithm>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/dialog_internal.h"
#include "platform/controls/static.h"
#include "platform/kernel/modules.h"

namespace platform::dlg {
namespace {

// Key messages enter through IsDialogMessageA or W and reach DialogMessage, which asks the control
// by WM_GETDLGCODE what it wants for itself. What the control leaves becomes a focus move, a click
// or a WM_COMMAND; the rest is translated and dispatched on the spot. Focus moves end in
// SetDlgFocus, which notes the control in the dialog's DlgInfo and has CheckDefPushButton settle
// the default look. The lists of controls and groups are built anew for each search, so none
// outlives a change of windows.
constexpr UINT kEmSetSel = 0x00B1;

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
DWORD ExStyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)); }

// Visible and enabled by their own styles: a dialog that is not shown yet
// still has controls to navigate.
bool Usable(HWND h) {
  DWORD s = StyleOf(h);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// The dialog's controls in navigation order: children in z-order, the
// children of a visible, enabled control parent in its place.
void Collect(HWND parent, std::vector<HWND>* out) {
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    // A control parent with children is never listed itself, and a hidden or disabled one takes
    // its whole subtree out of navigation. One without children counts as an ordinary control.
    if ((ExStyleOf(h) & WS_EX_CONTROLPARENT) && GetWindow(h, GW_CHILD)) {
      if (Usable(h)) Collect(h, out);
      continue;
    }
    out->push_back(h);
  }
}

std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> v;
  Collect(dlg, &v);
  return v;
}

// Either bit marks a push button: the first one wears the default look now, the second one could
// take it.
bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The extent of ctl's group among its siblings: from the item with WS_GROUP
// at or before it up to the next one.
std::vector<HWND> GroupOf(HWND ctl) {
  std::vector<HWND> sib;
  for (HWND h = GetWindow(GetParent(ctl), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) sib.push_back(h);
  auto it = std::find(sib.begin(), sib.end(), ctl);
  if (it == sib.end()) return {ctl};
  size_t i = static_cast<size_t>(it - sib.begin());
  // With five siblings and WS_GROUP on 0 and 3, a control at 1 gives 0 to 2 and one at 4 gives 3
  // to 4. The search for the end begins after `start`, or the group's own WS_GROUP would stop it
  // at once.
  size_t start = i;
  while (start > 0 && !(StyleOf(sib[start]) & WS_GROUP)) --start;
  size_t end = start + 1;
  while (end < sib.size() && !(StyleOf(sib[end]) & WS_GROUP)) ++end;
  return std::vector<HWND>(sib.begin() + static_cast<long>(start), sib.begin() + static_cast<long>(end));
}

// Tabbing into a radio group lands on its checked button.
HWND CheckedRadioOf(HWND ctl) {
  for (HWND h : GroupOf(ctl))
    if (Usable(h) && (DlgCode(h) & DLGC_RADIOBUTTON) && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) return h;
  return ctl;
}

// The first single ampersand decides and later ones are ignored; a double one is a literal
// character and is skipped, so "A && &B" answers to B. Case is folded for a to z alone.
bool HasMnemonic(const std::u16string& text, char16_t ch) {
  auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return up(text[i + 1]) == up(ch);
  }
  return false;
}

bool Mnemonic(HWND dlg, HWND from, char16_t ch) {
  if (!ch) return false;
  std::vector<HWND> list = Controls(dlg);
  size_t n = list.size();
  if (!n) return false;
  auto at = std::find(list.begin(), list.end(), from);
  // The search starts after `from`, wraps, and tries `from` last: with four controls and `from` at
  // 1 the order is 2, 3, 0, 1. That lets a repeated key move on among controls sharing a letter.
  // An unlisted `from`, such as the dialog itself, starts the search at 0.
  size_t start = at == list.end() ? n - 1 : static_cast<size_t>(at - list.begin());
  for (size_t k = 1; k <= n; ++k) {
    size_t idx = (start + k) % n;
    HWND h = list[idx];
    if (!Usable(h)) continue;
    LRESULT code = DlgCode(h);
    WCHAR cls[16] = {};
    GetClassNameW(h, cls, 16);
    bool isStatic = std::u16string(cls) == u"Static";
    // The class is tested first because the same style bit has another meaning in other window
    // classes.
    if (isStatic && (StyleOf(h) & SS_NOPREFIX)) continue;
    if (!HasMnemonic(WindowTextW(h), ch)) continue;
    if (code & DLGC_STATIC) {
      // A label (or a group box) gives the focus to the control after it.
      for (size_t j = 1; j < n; ++j) {
        HWND next = list[(idx + j) % n];
        if (Usable(next) && !(DlgCode(next) & DLGC_STATIC)) {
          LRESULT nc = DlgCode(next);
          SetDlgFocus(dlg, (nc & DLGC_RADIOBUTTON) ? CheckedRadioOf(next) : next);
          return true;
        }
      }
      // The key counts as used even when no control can take the focus from the label.
      return true;
    }
    if (IsPushButton(code)) {
      SendMessageW(h, BM_CLICK, 0, 0);
      return true;
    }
    // Unlike a push button, the control gets the focus first; check boxes and radio buttons are
    // then clicked too.
    SetDlgFocus(dlg, h);
    if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) SendMessageW(h, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

// A focused, enabled push button wins over the default id. Otherwise the dialog's answer to
// DM_GETDEFID is used, or IDOK when it names none; the command goes out even if no control has
// that id, but a disabled one just beeps.
void Enter(HWND dlg, HWND ctl, LRESULT code) {
  if (ctl != dlg && IsPushButton(code) && IsWindowEnabled(ctl)) {
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
    return;
  }
  LRESULT d = SendMessageW(dlg, DM_GETDEFID, 0, 0);
  int id = HIWORD(d) == DC_HASDEFID ? LOWORD(d) : IDOK;
  HWND button = GetDlgItem(dlg, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void ShowFocusCues(HWND dlg) { SendMessageW(dlg, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0); }

// Answers a message for the dialog; false when it is not the dialog's.
bool DialogMessage(HWND dlg, LPMSG msg, bool ansi) {
  if (!dlg || !msg || !IsWindow(dlg)) return false;
  // False leaves the message to the caller's loop. True means it was dealt with or already
  // dispatched here, so the caller must not dispatch it again.
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return false;
  if (ansi ? CallMsgFilterA(msg, MSGF_DIALOGBOX) : CallMsgFilterW(msg, MSGF_DIALOGBOX)) return true;
  HWND ctl = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      LRESULT code = DlgCode(ctl, msg);
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB:
          // This leaves just the inner switch; the key then falls through to the dispatch at the
          // end and reaches the control.
          if (code & DLGC_WANTTAB) break;
          ShowFocusCues(dlg);
          // Sent as a message rather than called directly, so the dialog's own procedure can see
          // or replace the move.
          SendMessageW(dlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dlg, ctl == dlg ? nullptr : ctl, back);
          ShowFocusCues(dlg);
          if (next && next != ctl) {
            SetDlgFocus(dlg, next);
            // Arrow keys check radio buttons as they move; other controls merely get the focus.
            if (DlgCode(next) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
          }
          return true;
        }
        case VK_RETURN:
        case VK_EXECUTE:
          Enter(dlg, ctl, code);
          return true;
        case VK_ESCAPE:
        case VK_CANCEL:
          SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
          return true;
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = DlgCode(ctl, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      if (msg->wParam == u'\t' && (code & DLGC_WANTTAB)) break;
      // An ANSI byte from 0x80 up depends on the code page and is no UTF-16 unit, so it becomes 0
      // and matches no mnemonic.
      char16_t ch = ansi && msg->wParam >= 0x80 ? 0 : static_cast<char16_t>(msg->wParam);
      if (ch > u' ' && Mnemonic(dlg, ctl, ch)) return true;
      break;
    }
    case WM_SYSCHAR: {
      // The control's wish for characters is not asked here, so Alt with a letter works from
      // inside an edit too.
      char16_t ch = ansi && msg->wParam >= 0x80 ? 0 : static_cast<char16_t>(msg->wParam);
      if (ch > u' ' && Mnemonic(dlg, ctl, ch)) {
        SendMessageW(dlg, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
        return true;
      }
      break;
    }
    default:
      break;
  }
  TranslateMessage(msg);
  if (ansi)
    DispatchMessageA(msg);
  else
    DispatchMessageW(msg);
  return true;
}

}  // namespace

std::u16string WindowTextW(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return std::u16string();
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  int got = GetWindowTextW(hwnd, s.data(), n + 1);
  // The reported length may exceed the text actually copied, so the string is cut to what arrived,
  // which also drops the terminator.
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

LRESULT DlgCode(HWND ctl, const MSG* msg) {
  if (!ctl) return 0;
  return SendMessageW(ctl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void CheckDefPushButton(HWND dlg, HWND /*oldFocus*/, HWND newFocus) {
  HWND target = nullptr;
  if (newFocus && IsPushButton(DlgCode(newFocus))) {
    target = newFocus;
  } else {
    LRESULT d = SendMessageW(dlg, DM_GETDEFID, 0, 0);
    if (HIWORD(d) == DC_HASDEFID) {
      HWND h = GetDlgItem(dlg, LOWORD(d));
      if (h && IsPushButton(DlgCode(h))) target = h;
    }
  }
  // The old look is removed before the new one is given, so two buttons are not left as default.
  // With no target, every listed button loses it.
  for (HWND h : Controls(dlg)) {
    if (h == target) continue;
    if (DlgCode(h) & DLGC_DEFPUSHBUTTON) SendMessageW(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (target && !(DlgCode(target) & DLGC_DEFPUSHBUTTON)) SendMessageW(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void SetDlgFocus(HWND dlg, HWND ctl) {
  if (!ctl) return;
  HWND old = GetFocus();
  if (DlgCode(ctl) & DLGC_HASSETSEL) SendMessageW(ctl, kEmSetSel, 0, -1);
  // Recorded before SetFocus, whose messages run before it returns, so handlers reading the record
  // find the new control.
  if (DlgInfo* i = FindInfo(dlg)) i->focus = ctl;
  if (old != ctl) SetFocus(ctl);
  CheckDefPushButton(dlg, old, ctl);
}

HWND FirstTabItem(HWND dlg) { return GetNextDlgTabItem(dlg, nullptr, FALSE); }

LRESULT NextDlgCtl(HWND dlg, WPARAM wp, LPARAM lp) {
  HWND target;
  // A nonzero low word makes `wp` the window to focus; otherwise `wp` is the direction, nonzero
  // for backwards.
  if (LOWORD(lp)) {
    target = reinterpret_cast<HWND>(wp);
  } else {
    HWND cur = GetFocus();
    if (cur && !IsChild(dlg, cur)) cur = nullptr;
    target = GetNextDlgTabItem(dlg, cur, wp != 0);
    if (target && (DlgCode(target) & DLGC_RADIOBUTTON)) target = CheckedRadioOf(target);
  }
  if (target && IsChild(dlg, target)) SetDlgFocus(dlg, target);
  return 0;
}

LRESULT GetDefIdAnswer(HWND dlg) {
  DlgInfo* i = FindInfo(dlg);
  if (i && i->defId) return MAKELONG(i->defId, DC_HASDEFID);
  return 0;
}

void SetDefId(HWND dlg, int id) {
  // The record is made if absent, so a dialog of a custom class can hold a default id too.
  DlgInfo* i = FindInfo(dlg, true);
  if (!i) return;
  i->defId = id;
  HWND f = GetFocus();
  if (f && !IsChild(dlg, f)) f = nullptr;
  // A focused push button keeps the default look until the focus leaves it.
  CheckDefPushButton(dlg, nullptr, f);
}

}  // namespace platform::dlg

using platform::dlg::DlgCode;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  if (!dlg || !IsWindow(dlg)) return nullptr;
  std::vector<HWND> list = platform::dlg::Controls(dlg);
  size_t n = list.size();
  if (!n) return ctl;
  auto at = std::find(list.begin(), list.end(), ctl);
  bool known = ctl && at != list.end();
  // An unknown start sits just outside the list: -1 makes the first step forward land on 0, and n
  // makes the first step back land on n - 1.
  long pos = known ? static_cast<long>(at - list.begin()) : (previous ? static_cast<long>(n) : -1);
  long nl = static_cast<long>(n);
  for (long k = 1; k <= nl; ++k) {
    // The remainder of a negative number is negative, hence the added nl: one step back from 0
    // among five gives -1, then 4.
    long idx = ((pos + (previous ? -k : k)) % nl + nl) % nl;
    HWND h = list[static_cast<size_t>(idx)];
    if (h == ctl) break;
    if ((platform::dlg::StyleOf(h) & WS_TABSTOP) && platform::dlg::Usable(h)) return h;
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  if (!dlg || !IsWindow(dlg)) return nullptr;
  if (!ctl || !IsChild(dlg, ctl)) {
    std::vector<HWND> list = platform::dlg::Controls(dlg);
    if (list.empty()) return nullptr;
    ctl = list.front();
  }
  std::vector<HWND> group = platform::dlg::GroupOf(ctl);
  long n = static_cast<long>(group.size());
  long pos = static_cast<long>(std::find(group.begin(), group.end(), ctl) - group.begin());
  // Stops short of a full circle, so `ctl` comes back when no other member is usable. WS_TABSTOP
  // plays no part within a group.
  for (long k = 1; k < n; ++k) {
    long idx = ((pos + (previous ? -k : k)) % n + n) % n;
    HWND h = group[static_cast<size_t>(idx)];
    if (platform::dlg::Usable(h)) return h;
  }
  return ctl;
}

BOOL IsDialogMessageA(HWND dlg, LPMSG msg) { return platform::dlg::DialogMessage(dlg, msg, true); }
BOOL IsDialogMessageW(HWND dlg, LPMSG msg) { return platform::dlg::DialogMessage(dlg, msg, false); }

PLATFORM_EXPORT("USER32.dll", "GetNextDlgTabItem", &GetNextDlgTabItem);
PLATFORM_EXPORT("USER32.dll", "GetNextDlgGroupItem", &GetNextDlgGroupItem);
PLATFORM_EXPORT("USER32.dll", "IsDialogMessageA", &IsDialogMessageA);
PLATFORM_EXPORT("USER32.dll", "IsDialogMessageW", &IsDialogMessageW);
// The name without a suffix goes to the ANSI form.
PLATFORM_EXPORT("USER32.dll", "IsDialogMessage", &IsDialogMessageA);
