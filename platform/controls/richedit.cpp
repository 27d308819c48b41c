// The rich edit windows: the edit control with one character format for
// the whole text, a background colour, the event mask that gates the change
// notifications, size requests and plain-text streams.
#include "platform/controls/richedit.h"

#include <cstring>

#include "platform/controls/edit_window.h"
#include "platform/controls/listbox_internal.h"
#include "platform/controls/richedit_format.h"
#include "platform/kernel/modules.h"
#include "platform/user/winclass.h"

namespace platform::richedit {

namespace {

using edit::EditWindow;

// Adds the rich edit messages on top of EditWindow, which holds the text and selection and
// receives every message that Handle does not answer itself. Messages enter through the two window
// procedures at the end, which hand EditProc the MakeRich function that creates the window object.
// Changes to the font meet in ApplyFormat, which rebuilds the font from charFormat_ and lays the
// text out again, while mask_ decides which notices go on to the parent. Both window classes are
// registered during static initialisation, so no caller has to do it.
class RichEditWindow : public EditWindow {
 public:
  RichEditWindow(HWND hwnd, bool ansi, DWORD style) : EditWindow(hwnd, ansi, style) {
    // The base constructor has already run, so this value replaces whatever limit it set.
    limit_ = kRichEditDefaultLimit;
    ApplyFormat();
  }
  ~RichEditWindow() override {
    // Takes own_ away from the base before it is deleted; the base destructor runs after this body
    // and must not find a deleted font.
    SetFont(nullptr, false);
    if (own_) DeleteObject(own_);
    if (brush_) DeleteObject(brush_);
  }

  void Notify(WORD code) override {
    // Codes outside these four get need 0 and pass whatever the mask holds. With mask_ at its
    // initial 0 an EN_CHANGE stops here; once ENM_CHANGE is set it goes on to the base.
    DWORD need = code == EN_CHANGE                            ? ENM_CHANGE
                 : code == EN_UPDATE                          ? ENM_UPDATE
                 : (code == EN_HSCROLL || code == EN_VSCROLL) ? ENM_SCROLL
                                                              : 0;
    if (!need || (mask_ & need)) EditWindow::Notify(code);
    // The size request has its own mask bit, so a window with ENM_REQUESTRESIZE but not ENM_CHANGE
    // still reports its new size after an edit.
    if (code == EN_CHANGE) RequestResize();
  }

  // Keeps one brush and replaces it only when the wanted colour differs. The colour is worked out
  // on each call, so a changed system colour takes effect at the next paint. The window keeps
  // ownership of the returned brush, and callers must not delete it.
  HBRUSH Background(HDC hdc) override {
    COLORREF bk = sysBack_ ? GetSysColor(COLOR_WINDOW) : back_;
    if (!brush_ || brushColor_ != bk) {
      if (brush_) DeleteObject(brush_);
      brush_ = CreateSolidBrush(bk);
      brushColor_ = bk;
    }
    SetBkColor(hdc, bk);
    // The automatic flag wins over charFormat_.color, which may still hold an older explicit
    // colour.
    SetTextColor(hdc, (charFormat_.effects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : charFormat_.color);
    return brush_;
  }

  // Call this after each change to charFormat_. The new font is set before the old one is deleted,
  // so the base never holds a handle to a deleted font.
  void ApplyFormat() {
    HFONT f = CreateFormatFont(charFormat_, 96);
    SetFont(f, false);
    if (own_) DeleteObject(own_);
    own_ = f;
    RecomputeFormat();
    ScrollCaretIntoView();
    // The caret's height is the line height, so a new font needs a new caret. CreateCaret leaves
    // it hidden, hence ShowCaret; without the focus the caret belongs to another window and must
    // be left alone.
    if (focused_) {
      CreateCaret(hwnd_, nullptr, 1, lineHeight_);
      UpdateCaret();
      ShowCaret(hwnd_);
    }
    Invalidate();
  }

  void RequestResize() {
    if (!(mask_ & ENM_REQUESTRESIZE) || !hwnd_) return;
    HWND parent = GetParent(hwnd_);
    if (!parent) return;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // The inset is the space above and below the text area. With a client top of 0 and bottom of
    // 100, and a text area from 2 to 97, it is 2 + 3 = 5; three lines of 16 then ask for a bottom
    // of 0 + 5 + 48 = 53.
    int inset = (format_.top - rc.top) + std::max(0, static_cast<int>(rc.bottom - format_.bottom));
    // A single-line control counts only the space above the text.
    if (!Multi()) inset = static_cast<int>(format_.top - rc.top);
    REQRESIZE r{};
    r.nmhdr.hwndFrom = hwnd_;
    r.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    r.nmhdr.code = EN_REQUESTRESIZE;
    r.rc = RECT{rc.left, rc.top, rc.right, rc.top + inset + LineCount() * lineHeight_};
    // The record lives on the stack; that works because SendMessageW returns only after the parent
    // has handled it.
    SendMessageW(parent, WM_NOTIFY, r.nmhdr.idFrom, reinterpret_cast<LPARAM>(&r));
  }

  // Copies the range and its terminator, and answers the length without the terminator: bytes for
  // an ANSI caller, UTF-16 units otherwise. No buffer size is passed, so the caller must provide
  // room for the whole range plus one.
  LRESULT CopyOut(int a, int b, LPARAM buffer, bool callerAnsi) {
    if (!buffer) return 0;
    if (callerAnsi) {
      std::string s = ToAnsi(a, b);
      memcpy(reinterpret_cast<char*>(buffer), s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    std::u16string s = ToWide(a, b);
    memcpy(reinterpret_cast<WCHAR*>(buffer), s.c_str(), (s.size() + 1) * sizeof(WCHAR));
    return static_cast<LRESULT>(s.size());
  }

  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp, bool a) override {
    switch (msg) {
      // The caller's font is only read for its properties; the window draws with a font of its own
      // made from them. WM_GETFONT therefore answers own_, not the handle passed here. A null font
      // leaves the format as it was.
      case WM_SETFONT:
        FormatFromFont(charFormat_, reinterpret_cast<HFONT>(wp));
        ApplyFormat();
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(own_);
      case EM_SETCHARFORMAT:
        // A null record or one of unknown size leaves the format unchanged, so nothing is rebuilt.
        if (!ApplyCharFormat(charFormat_, reinterpret_cast<const void*>(lp))) return FALSE;
        ApplyFormat();
        RequestResize();
        return TRUE;
      case EM_GETCHARFORMAT:
        return FillCharFormat(charFormat_, reinterpret_cast<void*>(lp));
      case EM_SETPARAFORMAT:
        // Nothing is stored, because the alignment reported below comes from the window style.
        return lp ? TRUE : FALSE;
      case EM_GETPARAFORMAT: {
        if (!lp) return 0;
        auto* pf = reinterpret_cast<PARAFORMAT*>(lp);
        // PARAFORMAT2 starts with a PARAFORMAT, so one pointer serves both sizes; only fields of
        // the shared part are written.
        if (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2)) return 0;
        pf->dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
        pf->wAlignment = (style_ & ES_RIGHT) ? PFA_RIGHT : (style_ & ES_CENTER) ? PFA_CENTER : PFA_LEFT;
        pf->dxStartIndent = pf->dxRightIndent = pf->dxOffset = 0;
        return pf->dwMask;
      }
      case EM_SETBKGNDCOLOR: {
        // Worked out before the members change, since the answer is the colour in use until now.
        COLORREF old = sysBack_ ? GetSysColor(COLOR_WINDOW) : back_;
        sysBack_ = wp != 0;
        back_ = static_cast<COLORREF>(lp);
        Invalidate();
        return old;
      }
      case EM_SETEVENTMASK: {
        DWORD old = mask_;
        mask_ = static_cast<DWORD>(lp);
        return old;
      }
      case EM_GETEVENTMASK:
        return mask_;
      case EM_SETTEXTMODE:
        // Only an empty control changes its mode; every mode is plain here.
        return Length() == 0 ? 0 : 1;
      case EM_GETTEXTMODE:
        return TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_SINGLECODEPAGE;
      case EM_EXLIMITTEXT:
        // Zero or a negative value does not mean "no text": it sets 65536.
        SetLimit(lp > 0 ? static_cast<UINT>(lp) : 65536u);
        return 0;
      case EM_EXGETSEL:
        if (lp) *reinterpret_cast<CHARRANGE*>(lp) = CHARRANGE{SelMin(), SelMax()};
        return 0;
      case EM_EXSETSEL: {
        if (!lp) return SelMax();
        CHARRANGE r = *reinterpret_cast<const CHARRANGE*>(lp);
        // A negative start drops the selection at the caret. A negative end means the end of the
        // text, so 0 and -1 select everything.
        if (r.cpMin < 0) SetSel(caret_, caret_);
        else SetSel(r.cpMin, r.cpMax < 0 ? Length() : r.cpMax);
        return SelMax();
      }
      case EM_EXLINEFROMCHAR:
        return LineFromPos(static_cast<int>(lp));
      case EM_GETSELTEXT:
        return CopyOut(SelMin(), SelMax(), lp, a);
      case EM_GETTEXTRANGE: {
        if (!lp) return 0;
        // Both forms share the layout: the range, then the buffer.
        const auto* tr = reinterpret_cast<const TEXTRANGEA*>(lp);
        int from = std::clamp(static_cast<int>(tr->chrg.cpMin), 0, Length());
        // The end is never before the start. In a text of 10, the range 4 to 2 becomes 4 to 4 and
        // copies an empty string, while 4 to -1 becomes 4 to 10.
        int to = tr->chrg.cpMax < 0 ? Length() : std::clamp(static_cast<int>(tr->chrg.cpMax), from, Length());
        return CopyOut(CharStart(from), CharStart(to), reinterpret_cast<LPARAM>(tr->lpstrText), a);
      }
      case EM_GETTEXTLENGTHEX: {
        const auto* g = reinterpret_cast<const GETTEXTLENGTHEX*>(wp);
        // Code page 1200 is UTF-16; a missing record or another code page gets the ANSI byte
        // count.
        bool wide = g && g->codepage == 1200;
        return wide ? static_cast<LRESULT>(ToWide(0, Length()).size()) : static_cast<LRESULT>(ToAnsi(0, Length()).size());
      }
      case EM_HIDESELECTION:
        return 0;
      case EM_REQUESTRESIZE:
        RequestResize();
        return 0;
      case EM_SETOPTIONS: {
        DWORD v = static_cast<DWORD>(lp);
        switch (wp) {
          case ECOOP_SET: options_ = v; break;
          case ECOOP_OR: options_ |= v; break;
          case ECOOP_AND: options_ &= v; break;
          case ECOOP_XOR: options_ ^= v; break;
          default: break;
        }
        // The switch has no case for this message, so it reaches EditWindow::Handle. With options_
        // at 0x840, an ECOOP_AND of 0x040 leaves 0x040 and so turns read-only off.
        Handle(EM_SETREADONLY, (options_ & ECO_READONLY) ? TRUE : FALSE, 0, a);
        return options_;
      }
      case EM_GETOPTIONS:
        return options_ | ((style_ & ES_READONLY) ? ECO_READONLY : 0);
      case EM_AUTOURLDETECT:
        return 0;
      case EM_GETAUTOURLDETECT:
        return FALSE;
      case EM_STREAMIN: {
        auto* es = reinterpret_cast<EDITSTREAM*>(lp);
        auto text = StreamIn(es, wp);
        // No text means a missing callback or bytes that are not RTF; the control's text stays
        // untouched.
        if (!text) return 0;
        std::u16string units = FromWide(text->data(), text->size());
        if (wp & SFF_SELECTION) {
          ReplaceSel(units, false, false);
        } else {
          SetText(units, true);
        }
        return static_cast<LRESULT>(text->size());
      }
      case EM_STREAMOUT: {
        auto* es = reinterpret_cast<EDITSTREAM*>(lp);
        bool sel = (wp & SFF_SELECTION) != 0;
        return StreamOut(es, wp, ToWide(sel ? SelMin() : 0, sel ? SelMax() : Length()));
      }
      case EM_CANPASTE:
        return IsClipboardFormatAvailable(CF_TEXT) ? TRUE : FALSE;
      case EM_SETUNDOLIMIT:
        return wp ? 1 : 0;
      case EM_REDO:
      case EM_CANREDO:
        return FALSE;
      case EM_STOPGROUPTYPING:
        typing_ = false;
        return 0;
      case EM_SELECTIONTYPE:
        return SelMin() == SelMax() ? 0 : 1;
      case EM_SETTARGETDEVICE:
      case EM_SETOLECALLBACK:
        return TRUE;
      case EM_GETOLEINTERFACE:
      case EM_SETLANGOPTIONS:
      case EM_GETLANGOPTIONS:
      case EM_SETEDITSTYLE:
      case EM_GETEDITSTYLE:
      case EM_SHOWSCROLLBAR:
      case EM_GETZOOM:
      case EM_SETZOOM:
        return 0;
      default:
        return EditWindow::Handle(msg, wp, lp, a);
    }
  }

 private:
  TextFormat charFormat_;
  HFONT own_ = nullptr;
  HBRUSH brush_ = nullptr;
  // Has a meaning only while brush_ is not null, since 0 is also the value of black.
  COLORREF brushColor_ = 0;
  bool sysBack_ = true;
  COLORREF back_ = 0xFFFFFF;
  DWORD mask_ = 0;
  DWORD options_ = 0;
};

// The object comes from new and is handed over as a raw pointer, so the receiver owns it.
EditWindow* MakeRich(HWND hwnd, bool ansi, DWORD style) { return new RichEditWindow(hwnd, ansi, style); }

bool RegisterRichEditClasses() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.lpfnWndProc = &RichEditWndProcA;
  wc.lpszClassName = u"RichEdit20A";
  bool ok = platform::controls::RegisterAnsiSystemClass(wc, &RichEditWndProcW) != 0;
  wc.lpfnWndProc = &RichEditWndProcW;
  wc.lpszClassName = RICHEDIT_CLASSW;
  // The registration stands before "&& ok" so that the wide class is registered even when the ANSI
  // one failed.
  ok = RegisterSystemClass(&wc) != 0 && ok;
  return ok;
}

// Its initialiser does the work; the value itself is not read.
[[maybe_unused]] const bool kRegistered = RegisterRichEditClasses();

}  // namespace

}  // namespace platform::richedit

namespace platform {

LRESULT CALLBACK RichEditWndProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return edit::EditProc(hwnd, msg, wParam, lParam, true, &richedit::MakeRich);
}

LRESULT CALLBACK RichEditWndProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return edit::EditProc(hwnd, msg, wParam, lParam, false, &richedit::MakeRich);
}

}  // namespace platform

PLATFORM_EXPORT("RICHED20.DLL", "RichEditANSIWndProc", &platform::RichEditWndProcA);
