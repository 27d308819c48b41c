// The edit control's input: keys and characters (a GBK character reaches
// an ANSI window as two WM_CHAR bytes and is inserted once complete), the
// mouse with capture and word selection, scroll bars, the clipboard and the
// context menu.
#include <cstring>

#include "platform/base/mbcs.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit_window.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/lost_characters.h"
#include "platform/user/menu.h"
#include "platform/user/scroll.h"

namespace platform::edit {

namespace {

// GetKeyState sets the high bit while a key is held, which makes the SHORT negative.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// The start of a line break ("\r\n") that ends just before pos, or -1.
int BreakBefore(const std::u16string& t, int pos) {
  // In "ab\r\n" position 4 answers 2, while position 3, between the two units, answers -1.
  return pos >= 2 && t[pos - 2] == u'\r' && t[pos - 1] == u'\n' ? pos - 2 : -1;
}

}  // namespace

// The common way in for typed text: a read-only box and a refused insertion both beep and answer
// false. Passing `user` as true lets ReplaceSel treat the change as typing.
bool EditWindow::Typed(std::u16string units) {
  if (!Editable()) {
    Beep();
    return false;
  }
  if (!ReplaceSel(std::move(units), true, true)) {
    Beep();
    return false;
  }
  return true;
}

LRESULT EditWindow::DlgCode(const MSG* msg) {
  // A query that carries a message comes from the dialog's keyboard handling, so it marks the
  // control as living in a dialog. DialogKey and the Enter and Tab cases of OnChar depend on this
  // flag.
  if (msg) inDialog_ = true;
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (Multi()) code |= DLGC_WANTALLKEYS;
  return code;
}

// A multi-line box asks for all keys in DlgCode, so the dialog manager leaves Tab, Escape and
// Enter to it, and the box performs their dialog actions here. True means the key is used up;
// false lets OnKeyDown go on with it.
bool EditWindow::DialogKey(UINT vk) {
  if (!Multi() || !inDialog_) return false;
  HWND dlg = GetParent(hwnd_);
  if (!dlg) return false;
  switch (vk) {
    case VK_TAB:
      // With lParam 0 the wParam is a direction: 1 goes to the previous control, 0 to the next.
      SendMessageW(dlg, WM_NEXTDLGCTL, Down(VK_SHIFT) ? 1 : 0, 0);
      return true;
    case VK_ESCAPE:
      // Posted rather than sent, so this key handler has returned before the dialog acts on the
      // close.
      PostMessageW(dlg, WM_CLOSE, 0, 0);
      return true;
    case VK_RETURN: {
      // The key is left to OnChar, which inserts the line break.
      if ((style_ & ES_WANTRETURN) || Down(VK_CONTROL)) return false;
      // The default button takes the key, as if it had been pressed there.
      LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
      HWND button = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dlg, LOWORD(def)) : nullptr;
      if (button) {
        // With lParam TRUE the wParam is the window that gets the focus, not a direction.
        SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
        PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
      }
      return true;
    }
    default:
      return false;
  }
}

void EditWindow::OnKeyDown(UINT vk) {
  if (DialogKey(vk)) return;
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  // With Shift the anchor stays and the selection stretches to the new position; without it both
  // ends meet there.
  auto move = [&](int to) { shift ? SetSel(anchor_, to) : SetSel(to, to); };
  // The position on another line nearest to the caret's x.
  auto onLine = [&](int line) {
    // Only the x of this point is kept. The y is rebuilt from the current topLine_, the same one
    // PosFromPoint divides by, so lines outside the view are reached too and it does not matter
    // whether the caller has scrolled first.
    POINT p = PosToPoint(caret_);
    p.y = format_.top + (line - topLine_) * lineHeight_;
    const Line l = Lines()[line];
    int best = PosFromPoint(p);
    return std::clamp(best, l.start, l.end);
  };
  int line = LineFromPos(caret_);
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      bool back = vk == VK_LEFT || vk == VK_UP;
      if (Multi() && (vk == VK_UP || vk == VK_DOWN)) {
        int target = line + (back ? -1 : 1);
        // On the first or last line there is nowhere to go, but without Shift the key still
        // collapses the selection to the caret.
        if (target < 0 || target >= LineCount()) {
          if (!shift) move(caret_);
          break;
        }
        move(onLine(target));
        break;
      }
      // A plain arrow first collapses a selection to the edge in its direction and moves no
      // further. In a single-line box Up and Down come here as well, acting as Left and Right.
      if (!shift && SelMin() != SelMax() && !ctrl) {
        move(back ? SelMin() : SelMax());
        break;
      }
      if (ctrl) {
        move(back ? WordLeft(caret_) : WordRight(caret_));
      } else if (back) {
        // A "\r\n" is crossed in one step, so the arrows do not stop the caret between its two
        // units.
        int br = BreakBefore(text_, caret_);
        move(br >= 0 ? br : PrevChar(caret_));
      } else {
        bool crlf = caret_ + 1 < Length() && text_[caret_] == u'\r' && text_[caret_ + 1] == u'\n';
        move(crlf ? caret_ + 2 : NextChar(caret_));
      }
      break;
    }
    case VK_HOME:
      move(ctrl ? 0 : Lines()[line].start);
      break;
    case VK_END:
      move(ctrl ? Length() : Lines()[line].end);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (Multi()) {
        int step = VisibleLines();
        int target = std::clamp(line + (vk == VK_PRIOR ? -step : step), 0, LineCount() - 1);
        ScrollTo(topLine_ + (vk == VK_PRIOR ? -step : step), xOffset_);
        move(onLine(target));
      }
      break;
    case VK_DELETE:
      if (shift) {
        Cut();
        break;
      }
      if (!Editable()) {
        Beep();
        break;
      }
      if (SelMin() == SelMax()) {
        if (caret_ >= Length()) break;
        bool crlf = caret_ + 1 < Length() && text_[caret_] == u'\r' && text_[caret_ + 1] == u'\n';
        // With nothing selected, the anchor is moved past the next character or line break, so
        // that ReplaceSel below has exactly that to remove.
        anchor_ = crlf ? caret_ + 2 : NextChar(caret_);
      }
      ReplaceSel(u"", true, true);
      break;
    case VK_INSERT:
      if (ctrl) Copy();
      else if (shift) Paste();
      break;
    default:
      break;
  }
}

// An ANSI caller delivers a GBK character as two calls, with pendingLead_ or swallowTrail_
// carrying the state between them. Both are tested before IsGbkLead because a trail byte can lie
// in the lead range too: for C4 E3, the E3 must complete the character and not start another.
void EditWindow::OnChar(WCHAR ch, bool callerAnsi) {
  if (callerAnsi) {
    BYTE b = static_cast<BYTE>(ch);
    if (swallowTrail_) {
      swallowTrail_ = false;
      return;
    }
    if (pendingLead_) {
      char two[2] = {static_cast<char>(pendingLead_), static_cast<char>(b)};
      pendingLead_ = 0;
      Typed(FromAnsi(two, 2));
      return;
    }
    if (IsGbkLead(b)) {
      // A double-byte character can never be a digit; its trail byte
      // follows and is dropped with it.
      if (!Editable() || (style_ & ES_NUMBER)) {
        Beep();
        // The trail byte arrives as a call of its own; without this flag it would be taken for a
        // new character and could beep a second time.
        swallowTrail_ = true;
        return;
      }
      pendingLead_ = b;
      return;
    }
    ch = b;
  }
  // Control codes are handled before the read-only and digit tests below, so Ctrl+C works in a
  // read-only box and Backspace in a number field.
  switch (ch) {
    case 0x08: {  // Backspace
      if (!Editable()) {
        Beep();
        return;
      }
      if (SelMin() == SelMax()) {
        if (caret_ == 0) return;
        int br = BreakBefore(text_, caret_);
        // As with the Delete key, the selection is stretched over what goes: a whole line break or
        // one character.
        anchor_ = br >= 0 ? br : PrevChar(caret_);
      }
      ReplaceSel(u"", true, true);
      return;
    }
    case 0x03:  // Ctrl+C
      Copy();
      return;
    case 0x16:  // Ctrl+V
      Paste();
      return;
    case 0x18:  // Ctrl+X
      Cut();
      return;
    case 0x1A:  // Ctrl+Z
      if (!Undo()) Beep();
      return;
    case 0x0D:
      // In a dialog, Enter without ES_WANTRETURN went to the default button.
      if (Multi() && (!inDialog_ || (style_ & ES_WANTRETURN))) Typed(u"\r\n");
      return;
    case 0x0A:  // Ctrl+Enter
      if (Multi()) Typed(u"\r\n");
      return;
    case 0x09:
      // In a dialog, Tab moved to the next control.
      if (Multi() && !inDialog_) Typed(u"\t");
      return;
    default:
      if (ch < 0x20 || ch == 0x7F) return;
      break;
  }
  if (!Editable()) {
    Beep();
    return;
  }
  if ((style_ & ES_NUMBER) && !(ch >= u'0' && ch <= u'9')) {
    Beep();
    return;
  }
  if (callerAnsi) {
    char c = static_cast<char>(ch);
    Typed(FromAnsi(&c, 1));
  } else {
    Typed(FromWide(&ch, 1));
  }
}

void EditWindow::OnMouse(UINT msg, WPARAM wp, LPARAM lp) {
  // The coordinates are signed, since a captured mouse may be left of or above the window: a low
  // word of 0xFFFB is -5, not 65531.
  POINT pt{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
  switch (msg) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd_) SetFocus(hwnd_);
      int pos = PosFromPoint(pt);
      if (wp & MK_SHIFT) SetSel(anchor_, pos);
      else SetSel(pos, pos);
      // Capture keeps the moves and the button release coming while the pointer is outside the
      // window, and tracking_ ties later moves to this press.
      SetCapture(hwnd_);
      tracking_ = true;
      break;
    }
    case WM_LBUTTONDBLCLK: {
      int a = 0, b = 0;
      WordAt(PosFromPoint(pt), &a, &b);
      SetSel(a, b);
      break;
    }
    case WM_MOUSEMOVE:
      if (tracking_ && (wp & MK_LBUTTON)) SetSel(anchor_, PosFromPoint(pt));
      break;
    case WM_LBUTTONUP:
      if (tracking_) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
        tracking_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      break;
    default:
      break;
  }
}

// The cases compute a raw target, which may run past either end; ScrollTo limits it. The
// notification goes out before the scroll, and also when the position turns out not to change.
void EditWindow::OnScroll(bool vertical, WORD code, int thumb) {
  if (vertical) {
    if (!Multi()) return;
    int vis = VisibleLines(), top = topLine_;
    switch (code) {
      case SB_LINEUP: top -= 1; break;
      case SB_LINEDOWN: top += 1; break;
      case SB_PAGEUP: top -= vis; break;
      case SB_PAGEDOWN: top += vis; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: top = thumb; break;
      case SB_TOP: top = 0; break;
      case SB_BOTTOM: top = LineCount() - 1; break;
      default: return;
    }
    Notify(EN_VSCROLL);
    ScrollTo(top, xOffset_);
    return;
  }
  int page = std::max(1, static_cast<int>(format_.right - format_.left)), x = xOffset_;
  switch (code) {
    case SB_LINELEFT: x -= aveChar_; break;
    case SB_LINERIGHT: x += aveChar_; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = thumb; break;
    case SB_LEFT: x = 0; break;
    // The far right shows the last page: a widest line of 500 in a rectangle 200 wide gives 300.
    case SB_RIGHT: x = std::max(0, MaxLineWidth() - page); break;
    default: return;
  }
  Notify(EN_HSCROLL);
  ScrollTo(topLine_, std::min(x, std::max(0, MaxLineWidth())));
}

// ---- Clipboard --------------------------------------------------------------------

void EditWindow::Copy() {
  // Hidden text must not reach the clipboard. Returning before EmptyClipboard also keeps what is
  // there when nothing is selected.
  if (PasswordChar() || SelMin() == SelMax()) return;
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  HGLOBAL h;
  if (ansi_) {
    std::string s = ToAnsi(SelMin(), SelMax());
    // The clipboard needs a movable block with a terminating null, hence the extra byte. Once
    // SetClipboardData has accepted the block the system owns it, so it is not freed here.
    h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    if (void* p = h ? GlobalLock(h) : nullptr) {
      memcpy(p, s.c_str(), s.size() + 1);
      GlobalUnlock(h);
    }
    if (h) SetClipboardData(CF_TEXT, h);
  } else {
    std::u16string s = ToWide(SelMin(), SelMax());
    h = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(WCHAR));
    if (void* p = h ? GlobalLock(h) : nullptr) {
      memcpy(p, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
      GlobalUnlock(h);
    }
    if (h) SetClipboardData(CF_UNICODETEXT, h);
  }
  CloseClipboard();
}

void EditWindow::Clear() {
  if (!Editable() || SelMin() == SelMax()) return;
  ReplaceSel(u"", true, false);
}

void EditWindow::Cut() {
  // The password test is repeated here because Copy would do nothing and Clear would still delete
  // the text.
  if (!Editable() || PasswordChar() || SelMin() == SelMax()) return;
  Copy();
  Clear();
}

void EditWindow::Paste() {
  if (!Editable()) return;
  if (!OpenClipboard(hwnd_)) return;
  std::u16string units;
  bool have = false;
  // The text in the code page drops what it cannot hold: the edit keeps a
  // mark of it.
  if (ansi_) {
    // The wide form is read only to find characters the code page cannot hold; the text inserted
    // comes from CF_TEXT below.
    if (HANDLE wide = GetClipboardData(CF_UNICODETEXT)) {
      size_t size = GlobalSize(wide);
      if (const WCHAR* w = static_cast<const WCHAR*>(GlobalLock(wide))) {
        // The count stops at the block's size as well as at a null, so a block without a
        // terminator is not read past its end.
        size_t n = 0;
        while (n < size / sizeof(WCHAR) && w[n]) ++n;
        if (platform::LosesInAnsi(w, static_cast<int>(n))) platform::MarkLostCharacters(hwnd_);
        GlobalUnlock(wide);
      }
    }
  }
  HANDLE h = GetClipboardData(ansi_ ? CF_TEXT : CF_UNICODETEXT);
  if (h) {
    size_t size = GlobalSize(h);
    if (const void* p = GlobalLock(h)) {
      if (ansi_) {
        units = FromAnsi(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), size));
      } else {
        const WCHAR* w = static_cast<const WCHAR*>(p);
        size_t n = 0;
        while (n < size / sizeof(WCHAR) && w[n]) ++n;
        units = FromWide(w, n);
      }
      have = true;
      GlobalUnlock(h);
    }
  }
  // units already holds a copy, so the clipboard is released before the text changes and the
  // parent is notified.
  CloseClipboard();
  if (!have) return;
  // A number field takes digits only, typed or pasted.
  if (style_ & ES_NUMBER) {
    // One other character refuses the whole paste: "12a" inserts nothing, and so does "12"
    // followed by a line break.
    for (char16_t c : units)
      if (c < u'0' || c > u'9') {
        Beep();
        return;
      }
  }
  if (!ReplaceSel(std::move(units), true, true)) Beep();
}

// ---- Context menu -------------------------------------------------------------------

void EditWindow::OnContextMenu(LPARAM lp) {
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  POINT pt{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
  if (pt.x == -1 && pt.y == -1) {
    // From the keyboard: at the caret.
    pt = PosToPoint(caret_);
    // One line lower, so the menu does not cover the caret's line. The point is in client
    // coordinates until ClientToScreen; a mouse message brings screen coordinates already.
    pt.y += lineHeight_;
    ClientToScreen(hwnd_, &pt);
  }
  bool sel = SelMin() != SelMax(), ro = !Editable(), pw = PasswordChar() != 0;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  auto add = [&](UINT id, const char16_t* text, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), id, text);
  };
  // The message numbers serve as menu ids. TPM_RETURNCMD hands the chosen one back to the switch
  // below, and a dismissed menu gives 0, which falls to the default.
  add(WM_UNDO, u"撤消(&U)", CanUndo() && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(WM_CUT, u"剪切(&T)", sel && !ro && !pw);
  add(WM_COPY, u"复制(&C)", sel && !pw);
  add(WM_PASTE, u"粘贴(&P)", !ro && IsClipboardFormatAvailable(ansi_ ? CF_TEXT : CF_UNICODETEXT));
  add(WM_CLEAR, u"删除(&D)", sel && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(EM_SETSEL, u"全选(&A)", Length() > 0 && !(SelMin() == 0 && SelMax() == Length()));
  UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0,
                                              hwnd_, nullptr));
  DestroyMenu(menu);
  switch (cmd) {
    case WM_UNDO:
      Undo();
      break;
    case WM_CUT:
      Cut();
      break;
    case WM_COPY:
      Copy();
      break;
    case WM_PASTE:
      Paste();
      break;
    case WM_CLEAR:
      Clear();
      break;
    case EM_SETSEL:
      SetSel(0, Length());
      break;
    default:
      break;
  }
}

}  // namespace platform::edit
