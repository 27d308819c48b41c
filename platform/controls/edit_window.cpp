// The edit control's message procedure and its class.
#include "platform/controls/edit_window.h"

#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/controls/listbox_internal.h"
#include "platform/controls/msgbox.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/scroll.h"
#include "platform/user/winclass.h"

namespace platform::edit {

namespace {

DWORD AdjustStyle(DWORD style) {
  if (style & ES_MULTILINE) {
    // A horizontal bar means long lines scroll instead of wrapping.
    if (style & WS_HSCROLL) style |= ES_AUTOHSCROLL;
    if (style & WS_VSCROLL) style |= ES_AUTOVSCROLL;
    // Password masking is kept to single-line controls; EM_SETPASSWORDCHAR refuses multi-line ones
    // as well.
    style &= ~static_cast<DWORD>(ES_PASSWORD);
  }
  return style;
}

// Going through SHORT keeps the low 16 bits of negative coordinates, so -5 is packed as 0xFFFB and
// the receiver can sign-extend it again.
LRESULT PackPos(POINT p) { return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y))); }

}  // namespace

// The object pointer sits in the window's extra bytes at offset 0. It is null until WM_NCCREATE
// stores it and again once WM_NCDESTROY clears it, so the result must be checked.
EditWindow* FromHwnd(HWND hwnd) { return reinterpret_cast<EditWindow*>(GetWindowLongPtrW(hwnd, 0)); }

EditWindow::~EditWindow() {
  // The control owns handle_, whether EM_GETHANDLE allocated it or EM_SETHANDLE handed it over.
  if (handle_) LocalFree(handle_);
}

LRESULT EditWindow::Default(UINT msg, WPARAM wp, LPARAM lp, bool callerAnsi) {
  return callerAnsi ? DefWindowProcA(hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

void EditWindow::Beep() { MessageBeep(MB_OK); }

void EditWindow::UpdateCaret() {
  // The system caret is shared by the windows of a thread, so it may be moved only while this
  // control has the focus.
  if (!focused_) return;
  POINT p = PosToPoint(caret_);
  SetCaretPos(p.x, p.y);
}

void EditWindow::Focus(bool on) {
  // focused_ must be set before UpdateCaret(), which returns at once when it is false.
  focused_ = on;
  if (on) {
    CreateCaret(hwnd_, nullptr, 1, lineHeight_);
    UpdateCaret();
    ShowCaret(hwnd_);
  } else {
    DestroyCaret();
  }
  // Without ES_NOHIDESEL the highlight is drawn only while focused, so a focus change needs a
  // repaint just when something is selected.
  if (SelMin() != SelMax() && !(style_ & ES_NOHIDESEL)) Invalidate();
  Notify(on ? EN_SETFOCUS : EN_KILLFOCUS);
}

HBRUSH EditWindow::Background(HDC hdc) {
  // Read-only and disabled controls ask for their colours as a static control does.
  bool grey = (style_ & ES_READONLY) || !IsWindowEnabled(hwnd_);
  return platform::controls::ControlColorBrush(hwnd_, hdc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
}

void EditWindow::Paint(HDC hdc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int saved = SaveDC(hdc);
  HBRUSH br = Background(hdc);
  if (!br) br = GetSysColorBrush(COLOR_WINDOW);
  FillRect(hdc, &rc, br);
  // Set after Background(), so that grey wins over a text colour chosen on hdc during that call.
  // RestoreDC then undoes both for a DC that belongs to someone else.
  if (!IsWindowEnabled(hwnd_)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(hdc, focused_ || (style_ & ES_NOHIDESEL));
  RestoreDC(hdc, saved);
}

// The last parameter is the form of this one message's strings and may differ from ansi_, the form
// in which text_ is stored. EditProc counts the call in busy, so the object survives even if the
// window is destroyed while a message is being handled.
LRESULT EditWindow::Handle(UINT msg, WPARAM wp, LPARAM lp, bool a) {
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(hwnd_, &rc);
      SetClientRect(rc);
      UpdateScrollBars();
      return 0;
    }
    case WM_SIZE: {
      RECT rc;
      GetClientRect(hwnd_, &rc);
      SetClientRect(rc);
      // The new rectangle must be in place before the caret is scrolled into view, and the system
      // caret is moved last, once the scroll position is settled.
      ScrollCaretIntoView();
      UpdateScrollBars();
      Invalidate();
      UpdateCaret();
      return 0;
    }
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE) && lp) {
        DWORD s = reinterpret_cast<const STYLESTRUCT*>(lp)->styleNew;
        // ES_MULTILINE keeps the value it had at creation; a later style change cannot switch the
        // control between single and multi-line.
        s = (s & ~static_cast<DWORD>(ES_MULTILINE)) | (style_ & ES_MULTILINE);
        SetStyle(AdjustStyle(s));
        RecomputeFormat();
        Invalidate();
      }
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp), false);
      RecomputeFormat();
      ScrollCaretIntoView();
      // The caret is as tall as a line, so a new font needs a new one. CreateCaret replaces the
      // old caret and leaves the new one hidden until ShowCaret.
      if (focused_) {
        CreateCaret(hwnd_, nullptr, 1, lineHeight_);
        UpdateCaret();
        ShowCaret(hwnd_);
      }
      UpdateScrollBars();
      if (LOWORD(lp)) Invalidate();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT:
      // Only a single-line control passes notify as true here.
      SetText(FromCaller(lp, a), !Multi());
      return TRUE;
    case WM_GETTEXT: {
      if (!lp || !wp) return 0;
      // One unit is reserved for the terminator. With wp 4 and two double-byte characters, cap is
      // 3, so the loop keeps the first character and returns 2 rather than cutting the second in
      // half.
      size_t cap = static_cast<size_t>(wp) - 1;
      if (a) {
        std::string s = ToAnsi(0, Length());
        size_t n = 0;
        while (n < s.size()) {
          size_t step = IsGbkLead(static_cast<unsigned char>(s[n])) && n + 1 < s.size() ? 2 : 1;
          if (n + step > cap) break;
          n += step;
        }
        memcpy(reinterpret_cast<char*>(lp), s.data(), n);
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
      }
      std::u16string s = ToWide(0, Length());
      size_t n = std::min(s.size(), cap);
      // A cut right after a high surrogate would leave half a pair, so that unit is dropped too.
      if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
      memcpy(reinterpret_cast<WCHAR*>(lp), s.data(), n * sizeof(WCHAR));
      reinterpret_cast<WCHAR*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // The length is counted in the caller's form: a Chinese character is 2 for an ANSI caller
      // and 1 for a wide one.
      return a ? static_cast<LRESULT>(ToAnsi(0, Length()).size()) : static_cast<LRESULT>(ToWide(0, Length()).size());
    case WM_PAINT: {
      // A DC passed in wParam is painted on directly, without BeginPaint and EndPaint.
      if (wp) {
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (wp) Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the background with the WM_CTLCOLOR* brush
    case WM_ENABLE:
      Invalidate();
      return 0;
    case WM_SETFOCUS:
      Focus(true);
      return 0;
    case WM_KILLFOCUS:
      Focus(false);
      return 0;
    case WM_GETDLGCODE:
      return DlgCode(reinterpret_cast<const MSG*>(lp));
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wp));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<WCHAR>(wp), a);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(msg, wp, lp);
      return 0;
    case WM_CAPTURECHANGED:
      tracking_ = false;
      return 0;
    case WM_SETCURSOR:
      // Over the borders and scroll bars the default procedure picks the cursor.
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd_) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)));
        return TRUE;
      }
      return Default(msg, wp, lp, a);
    case WM_CONTEXTMENU:
      OnContextMenu(lp);
      return 0;
    case WM_MOUSEWHEEL:
      if (Multi()) {
        // A delta of -240 is -2 notches and moves the view down 6 lines. The SHORT cast is what
        // preserves the sign.
        int notches = static_cast<SHORT>(HIWORD(wp)) / WHEEL_DELTA;
        if (notches) ScrollTo(topLine_ - notches * 3, xOffset_);
      }
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(msg == WM_VSCROLL, LOWORD(wp), static_cast<SHORT>(HIWORD(wp)));
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      // A single-line control answers TRUE even when there was nothing to undo.
      return Undo() || !Multi() ? TRUE : FALSE;

    // ---- Selection ----
    case EM_GETSEL: {
      DWORD s = static_cast<DWORD>(SelMin()), e = static_cast<DWORD>(SelMax());
      if (wp) *reinterpret_cast<DWORD*>(wp) = s;
      if (lp) *reinterpret_cast<DWORD*>(lp) = e;
      // The pointers receive full 32-bit positions; the packed result has only 16 bits for each,
      // so larger ones are reported as -1.
      if (s > 0xFFFF || e > 0xFFFF) return -1;
      return MAKELRESULT(s, e);
    }
    case EM_SETSEL: {
      int s = static_cast<int>(wp), e = static_cast<int>(lp);
      // A negative start drops the selection at the caret, and a negative end means the end of the
      // text, so 0 and -1 select everything.
      if (s < 0) {
        SetSel(caret_, caret_);
        return 0;
      }
      if (e < 0) e = Length();
      SetSel(s, e);
      return 0;
    }
    case EM_REPLACESEL:
      // This is not user input, so the text may outgrow the window even without automatic
      // scrolling, though the limit still applies. With wParam 0 the undo record is discarded.
      ReplaceSel(FromCaller(lp, a), wp != 0, false);
      return 0;
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      return TRUE;

    // ---- Limits, state ----
    case EM_LIMITTEXT:
      // Zero selects the default maximum for the kind of control.
      SetLimit(wp ? static_cast<UINT>(wp) : Multi() ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_GETMODIFY:
      return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
      modified_ = wp != 0;
      return 0;
    case EM_CANUNDO:
      return CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      EmptyUndo();
      return 0;
    case EM_SETREADONLY: {
      // The read-only bit is kept twice, in the window's style and in style_. Both are changed
      // together, because Undo() and Background() read style_ while callers look at the window.
      DWORD ws = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
      ws = wp ? (ws | ES_READONLY) : (ws & ~static_cast<DWORD>(ES_READONLY));
      SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(ws));
      SetStyle(wp ? (style_ | ES_READONLY) : (style_ & ~static_cast<DWORD>(ES_READONLY)));
      Invalidate();
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (Multi()) return 0;
      WCHAR c = 0;
      if (wp) {
        if (a) {
          // An ANSI caller supplies one byte; if it converts to nothing, an asterisk is used. Zero
          // turns masking off and clears ES_PASSWORD below.
          char b = static_cast<char>(wp);
          std::u16string w = GbkToUtf16(std::string_view(&b, 1));
          c = w.empty() ? u'*' : w[0];
        } else {
          c = static_cast<WCHAR>(wp);
        }
      }
      SetPasswordChar(c);
      DWORD ws = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
      ws = c ? (ws | ES_PASSWORD) : (ws & ~static_cast<DWORD>(ES_PASSWORD));
      SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(ws));
      UpdateCaret();
      return 0;
    }
    case EM_GETPASSWORDCHAR: {
      WCHAR c = PasswordChar();
      if (!c || !a) return c;
      std::string g = Utf16ToGbk(std::u16string(1, c));
      // A mask character that takes two GBK bytes does not fit the ANSI result, so an asterisk is
      // reported.
      return g.size() == 1 ? static_cast<BYTE>(g[0]) : '*';
    }
    case EM_SETHANDLE: {
      HLOCAL h = reinterpret_cast<HLOCAL>(wp);
      if (!Multi() || !h) return 0;
      const void* p = LocalLock(h);
      size_t size = LocalSize(h);
      std::u16string units;
      if (p) {
        // The block is read in the control's own form, not the form of the procedure that received
        // the message.
        if (ansi_) units = FromAnsi(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), size));
        else units = FromWide(static_cast<const WCHAR*>(p),
                              std::min(size / sizeof(WCHAR), std::char_traits<char16_t>::length(static_cast<const WCHAR*>(p))));
      }
      LocalUnlock(h);
      // The old handle goes back to the caller, who frees it.
      handle_ = h;
      // The text is copied out of the block, so later edits change text_ only. The block catches
      // up when EM_GETHANDLE is sent.
      SetText(std::move(units), false);
      return 0;
    }
    case EM_GETHANDLE: {
      // A copy of the text in local memory, in the window's own form.
      size_t bytes = ansi_ ? static_cast<size_t>(Length()) + 1 : (static_cast<size_t>(Length()) + 1) * sizeof(WCHAR);
      HLOCAL h = handle_ ? LocalReAlloc(handle_, bytes, LMEM_MOVEABLE) : LocalAlloc(LMEM_MOVEABLE, bytes);
      // handle_ is replaced only after success: when LocalReAlloc fails, the old block is still
      // valid and still owned here.
      if (!h) {
        Notify(EN_ERRSPACE);
        return 0;
      }
      handle_ = h;
      void* p = LocalLock(h);
      if (p) {
        if (ansi_) {
          std::string s = ToAnsi(0, Length());
          memcpy(p, s.c_str(), s.size() + 1);
        } else {
          memcpy(p, text_.c_str(), (text_.size() + 1) * sizeof(WCHAR));
        }
      }
      LocalUnlock(h);
      return reinterpret_cast<LRESULT>(h);
    }

    // ---- Lines ----
    case EM_GETLINECOUNT:
      return Multi() ? LineCount() : 1;
    case EM_LINEINDEX: {
      int line = static_cast<int>(wp);
      if (line < 0) line = LineFromPos(caret_);
      // A negative line was already turned into the caret's line above; a line past the last gives
      // -1.
      if (line >= LineCount()) return -1;
      return Lines()[line].start;
    }
    case EM_LINELENGTH: {
      int idx = static_cast<int>(wp);
      if (idx < 0) {
        if (SelMin() == SelMax()) return 0;
        int la = LineFromPos(SelMin()), lb = LineFromPos(SelMax());
        // Counts the unselected units before and after the selection on the lines it touches. With
        // "hello world" and 2 to 5 selected this is 2 + 6 = 8. The min gives 0 for the tail when
        // the selection ends beyond the line's text.
        return (SelMin() - Lines()[la].start) + (Lines()[lb].end - std::min(SelMax(), Lines()[lb].end));
      }
      // wParam is a character position, not a line number.
      int line = LineFromPos(idx);
      return Lines()[line].end - Lines()[line].start;
    }
    case EM_LINEFROMCHAR: {
      if (!Multi()) return 0;
      int idx = static_cast<int>(wp);
      if (idx < 0) idx = SelMin() != SelMax() ? SelMin() : caret_;
      return LineFromPos(idx);
    }
    case EM_GETLINE: {
      if (!lp) return 0;
      int line = Multi() ? static_cast<int>(wp) : 0;
      if (line < 0 || line >= LineCount()) return 0;
      // The caller puts the capacity in the first WORD of the buffer, so it has to be read before
      // the line is copied over it. A terminator is added only if a unit is left over.
      size_t cap = *reinterpret_cast<WORD*>(lp);
      const Line l = Lines()[line];
      if (a) {
        std::string s = ToAnsi(l.start, l.end);
        size_t n = 0;
        while (n < s.size()) {
          size_t step = IsGbkLead(static_cast<unsigned char>(s[n])) && n + 1 < s.size() ? 2 : 1;
          if (n + step > cap) break;
          n += step;
        }
        memcpy(reinterpret_cast<char*>(lp), s.data(), n);
        if (n < cap) reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
      }
      std::u16string s = ToWide(l.start, l.end);
      size_t n = std::min(s.size(), cap);
      memcpy(reinterpret_cast<WCHAR*>(lp), s.data(), n * sizeof(WCHAR));
      if (n < cap) reinterpret_cast<WCHAR*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      if (Multi()) return topLine_;
      // For a single line the answer is the first visible character, not a line.
      return PosFromPoint(POINT{format_.left, format_.top});
    case EM_GETTHUMB:
      return Multi() ? topLine_ : 0;
    case EM_SCROLL: {
      if (!Multi()) return FALSE;
      int before = topLine_, vis = VisibleLines();
      switch (wp) {
        case SB_LINEUP: ScrollTo(topLine_ - 1, xOffset_); break;
        case SB_LINEDOWN: ScrollTo(topLine_ + 1, xOffset_); break;
        case SB_PAGEUP: ScrollTo(topLine_ - vis, xOffset_); break;
        case SB_PAGEDOWN: ScrollTo(topLine_ + vis, xOffset_); break;
        default: return FALSE;
      }
      // Reports how far topLine_ really moved, negative for upwards, which can be less than was
      // asked for.
      return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(topLine_ - before)), TRUE);
    }
    case EM_LINESCROLL:
      if (!Multi()) return FALSE;
      // wParam counts characters, so it is scaled by aveChar_ before being added to xOffset_.
      ScrollTo(topLine_ + static_cast<int>(lp), xOffset_ + static_cast<int>(wp) * aveChar_);
      return TRUE;

    // ---- Geometry ----
    case EM_SETMARGINS:
      if (wp == EC_USEFONTINFO) {
        SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);
      } else {
        SetMargins(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
      }
      ScrollCaretIntoView();
      Invalidate();
      UpdateCaret();
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(leftMargin_, rightMargin_);
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = format_;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      SetFormatRect(reinterpret_cast<const RECT*>(lp), msg == EM_SETRECT);
      UpdateScrollBars();
      return 0;
    case EM_POSFROMCHAR: {
      int idx = static_cast<int>(wp);
      if (idx < 0 || idx >= Length()) return -1;
      // A position inside a double-byte character or surrogate pair gives the point of its first
      // unit. The end of the text is not a character and has already returned -1.
      return PackPos(PosToPoint(CharStart(idx)));
    }
    case EM_CHARFROMPOS: {
      // The coordinates are signed, since a point may lie left of or above the client area.
      POINT pt{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
      int line = 0;
      int pos = PosFromPoint(pt, &line);
      return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }

    // ---- Accepted without effect on drawing ----
    case EM_FMTLINES:
      return wp;
    case EM_SETTABSTOPS:
      return Multi() ? TRUE : FALSE;
    case EM_SETWORDBREAKPROC:
      wordBreak_ = reinterpret_cast<EDITWORDBREAKPROCA>(lp);
      return 0;
    case EM_GETWORDBREAKPROC:
      return reinterpret_cast<LRESULT>(wordBreak_);
    case EM_SETIMESTATUS:
    case EM_GETIMESTATUS:
      return 0;
    default:
      return Default(msg, wp, lp, a);
  }
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool callerAnsi, EditFactory make) {
  if (msg == WM_NCCREATE) {
    DWORD style;
    LPARAM name = 0;
    if (callerAnsi) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      style = static_cast<DWORD>(cs->style);
      // The name can be a resource ordinal instead of a pointer; reading it as a string would
      // fault, so name stays 0 and FromCaller returns empty text.
      if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) name = reinterpret_cast<LPARAM>(cs->lpszName);
    } else {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      style = static_cast<DWORD>(cs->style);
      if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) name = reinterpret_cast<LPARAM>(cs->lpszName);
    }
    EditWindow* e = make(hwnd, callerAnsi, AdjustStyle(style));
    // Stored before the default procedure runs, so that any message sent from inside it already
    // finds the object.
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(e));
    LRESULT ok = callerAnsi ? DefWindowProcA(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
    if (!ok) return FALSE;
    e->SetText(e->FromCaller(name, callerAnsi), false);
    return TRUE;
  }
  EditWindow* e = FromHwnd(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no object and get the
  // default handling.
  if (!e) return callerAnsi ? DefWindowProcA(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    // Destruction can happen inside Handle(), for example when the parent destroys the window
    // during a notification. Then the object is only marked, and the outermost call deletes it
    // when busy falls back to 0.
    if (e->busy) e->dead = true;
    else delete e;
    return callerAnsi ? DefWindowProcA(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
  }
  ++e->busy;
  // The result is held in a local because the object may be deleted before the return.
  LRESULT r = e->Handle(msg, wp, lp, callerAnsi);
  if (--e->busy == 0 && e->dead) delete e;
  return r;
}

namespace {

// EditProc stores the returned object in the window and deletes it after WM_NCDESTROY.
EditWindow* MakeEdit(HWND hwnd, bool ansi, DWORD style) {
  auto* edit = new EditWindow(hwnd, ansi, style);
  edit->InsetMultiLineText();
  return edit;
}

bool RegisterEditClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &EditWndProcA;
  // Room for the pointer that EditProc stores at offset 0 and FromHwnd reads.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.lpszClassName = WC_EDITW;
  return platform::controls::RegisterAnsiSystemClass(wc, &EditWndProcW) != 0;
}

// The initializer registers the class during static initialization, before main. Its order
// relative to other source files is not fixed.
[[maybe_unused]] const bool kRegistered = RegisterEditClass();

}  // namespace

}  // namespace platform::edit

namespace platform {

// The two entry points differ only in the form they report. The one that receives WM_NCCREATE also
// fixes the form in which the control stores its text.
LRESULT CALLBACK EditWndProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return edit::EditProc(hwnd, msg, wParam, lParam, true, &edit::MakeEdit);
}

LRESULT CALLBACK EditWndProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return edit::EditProc(hwnd, msg, wParam, lParam, false, &edit::MakeEdit);
}

}  // namespace platform
