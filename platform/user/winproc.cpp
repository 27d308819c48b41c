// Calling window procedures: the A and W forms of the text-carrying
// messages (window text, creation, characters, and the string messages of
// the edit, list and combo boxes) converted between the caller and the
// procedure, the
// WH_CALLWNDPROC(RET) hooks around each call, and CallWindowProc.
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

// Maps a procedure's address to true when it takes wide text and false when it takes ANSI text.
// The three functions below that read or write the map hold the lock while they do so.
struct ProcKinds {
  std::mutex lock;
  std::unordered_map<void*, bool> map;
};

ProcKinds& Kinds() {
  // Allocated once and never deleted, so the map stays usable while other static objects are being
  // destroyed at process exit.
  static ProcKinds* k = new ProcKinds;
  return *k;
}

// 0x80 and 0xFF fall outside the lead range and so count as single bytes.
bool IsGbkLead(BYTE b) { return b >= 0x81 && b <= 0xFE; }

bool IsCharMessage(UINT msg) {
  return msg == WM_CHAR || msg == WM_DEADCHAR || msg == WM_SYSCHAR || msg == WM_SYSDEADCHAR || msg == WM_IME_CHAR;
}

// The text-carrying messages of the edit, list and combo boxes (the
// controls live above this layer; their numbers are fixed).
namespace ctl {
constexpr UINT EmReplaceSel = 0x00C2, EmGetLine = 0x00C4, EmSetPasswordChar = 0x00CC, EmGetPasswordChar = 0x00D2;
constexpr UINT LbAddString = 0x0180, LbInsertString = 0x0181, LbGetText = 0x0189, LbGetTextLen = 0x018A,
               LbSelectString = 0x018C, LbDir = 0x018D, LbFindString = 0x018F, LbAddFile = 0x0196,
               LbFindStringExact = 0x01A2;
constexpr UINT CbAddString = 0x0143, CbDir = 0x0145, CbGetLbText = 0x0148, CbGetLbTextLen = 0x0149,
               CbInsertString = 0x014A, CbFindString = 0x014C, CbSelectString = 0x014D,
               CbFindStringExact = 0x0158;
// The owner-draw mask covers two style bits, fixed and variable, and either one counts. The
// has-strings bit differs between the two controls, so a style can only be read once the kind of
// box is known.
constexpr DWORD LbsOwnerDraw = 0x0030, LbsHasStrings = 0x0040;
constexpr DWORD CbsOwnerDraw = 0x0030, CbsHasStrings = 0x0200;
}  // namespace ctl

// Item messages whose lParam is a string in, when the box holds strings.
bool IsItemStringIn(UINT msg) {
  switch (msg) {
    case ctl::LbAddString:
    case ctl::LbInsertString:
    case ctl::LbSelectString:
    case ctl::LbFindString:
    case ctl::LbFindStringExact:
    case ctl::CbAddString:
    case ctl::CbInsertString:
    case ctl::CbSelectString:
    case ctl::CbFindString:
    case ctl::CbFindStringExact:
      return true;
    default:
      return false;
  }
}

// A list or combo box holds strings unless it is owner-drawn without
// LBS_HASSTRINGS / CBS_HASSTRINGS: then item "strings" are the caller's data.
bool BoxHoldsStrings(HWND hwnd, UINT msg) {
  // The style is copied out under the lock, so the test below needs neither the lock nor the
  // window record.
  DWORD style;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    // With no window the answer is false, and the callers then pass the parameters through
    // untouched instead of reading them as text.
    if (!w) return false;
    style = w->style;
  }
  // The message number tells the kind of box: 0x0158 is a combo box message, while 0x0180 and
  // above belong to the list box.
  bool combo = msg >= 0x0140 && msg < 0x0180;
  DWORD ownerDraw = combo ? ctl::CbsOwnerDraw : ctl::LbsOwnerDraw;
  DWORD hasStrings = combo ? ctl::CbsHasStrings : ctl::LbsHasStrings;
  // For a list box, style 0x0010 gives false, because it is owner-drawn without strings. Style
  // 0x0050 gives true, because 0x0040 is also set. The same 0x0050 on a combo box gives false,
  // since its strings bit is 0x0200.
  return !(style & ownerDraw) || (style & hasStrings);
}

UINT TextLengthMessage(UINT getText) { return getText == ctl::LbGetText ? ctl::LbGetTextLen : ctl::CbGetLbTextLen; }

// A character as the ANSI form carries it in one parameter: a single byte,
// or a double-byte character with its lead byte in the high byte (as
// WM_IME_CHAR does).
WPARAM AnsiCharParam(WCHAR ch) {
  if (ch < 0x80) return ch;
  // U+4E2D converts to the bytes D6 D0 and is returned as 0xD6D0.
  std::string a = Utf16ToGbk(std::u16string(1, ch));
  // The cast to BYTE keeps a byte of 0x80 or more from being sign-extended into a huge parameter.
  if (a.size() == 1) return static_cast<BYTE>(a[0]);
  if (a.size() == 2) return (static_cast<WPARAM>(static_cast<BYTE>(a[0])) << 8) | static_cast<BYTE>(a[1]);
  return '?';
}

// The reverse of AnsiCharParam: 0xD6D0 is split into D6 and D0 and becomes U+4E2D, while a value
// up to 0xFF is converted as one byte. If the conversion yields nothing, the low byte itself
// serves as the character.
WCHAR WideCharParam(WPARAM wp) {
  if (wp < 0x80) return static_cast<WCHAR>(wp);
  char bytes[2];
  size_t n = 0;
  if (wp > 0xFF) bytes[n++] = static_cast<char>((wp >> 8) & 0xFF);
  bytes[n++] = static_cast<char>(wp & 0xFF);
  std::u16string w = GbkToUtf16(std::string_view(bytes, n));
  return w.empty() ? static_cast<WCHAR>(wp & 0xFF) : w[0];
}

// Copies whole GBK characters of `a` into a byte buffer of `cap` bytes;
// returns the bytes copied.
size_t CopyWholeGbk(const std::string& a, char* out, size_t cap) {
  // No terminator is written; the caller adds one if there is room. For the bytes D6 D0 41, a cap
  // of 1 copies nothing, a cap of 2 copies the first character and a cap of 3 copies everything.
  size_t i = 0;
  while (i < a.size()) {
    // A lead byte at the very end of the string counts as one byte, so the index can't step past
    // the end.
    size_t step = IsGbkLead(static_cast<BYTE>(a[i])) && i + 1 < a.size() ? 2 : 1;
    if (i + step > cap) break;
    i += step;
  }
  memcpy(out, a.data(), i);
  return i;
}

// The CREATESTRUCT of WM_NCCREATE/WM_CREATE in the other form.
template <class To, class From>
struct CsConv {
  To cs;
  std::u16string w1, w2;
  std::string a1, a2;
};

LRESULT CallAnsiFromWide(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWideFromAnsi(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// A caller in the wide form, an ANSI procedure.
LRESULT CallAnsiFromWide(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_SETTINGCHANGE: {
      if (!lp) break;
      std::string a = Utf16ToGbk(reinterpret_cast<LPCWSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(a.c_str()));
    }
    case WM_GETTEXT: {
      // Without a buffer or any capacity there is nothing to convert, so the procedure answers
      // directly.
      if (!lp || !wp) return proc(hwnd, msg, wp, lp);
      // The capacity counts wide characters including the terminator, and each may need two GBK
      // bytes. For wp = 10 the procedure gets 22 bytes, and at most 9 characters plus the
      // terminator go back to the caller.
      std::string buf(static_cast<size_t>(wp) * 2 + 2, '\0');
      LRESULT n = proc(hwnd, msg, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(buf.data()));
      if (n < 0) n = 0;
      // The length is measured in the zero-filled buffer rather than taken from the procedure's
      // result, so a procedure that writes nothing yields an empty string.
      std::u16string w = GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size())));
      LPWSTR out = reinterpret_cast<LPWSTR>(lp);
      size_t len = std::min(w.size(), static_cast<size_t>(wp) - 1);
      memcpy(out, w.data(), len * sizeof(WCHAR));
      out[len] = 0;
      return static_cast<LRESULT>(len);
    }
    case WM_GETTEXTLENGTH: {
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      // The ANSI procedure counts bytes but the caller wants wide characters, and only the text
      // itself can tell. The bytes D6 D0 41 have length 3 and give 2. The returned length must
      // therefore be enough for the procedure's own WM_GETTEXT.
      std::string buf(static_cast<size_t>(n) + 1, '\0');
      proc(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
      return static_cast<LRESULT>(GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size()))).size());
    }
    case WM_NCCREATE:
    case WM_CREATE: {
      if (!lp) break;
      auto* w = reinterpret_cast<CREATESTRUCTW*>(lp);
      CREATESTRUCTA a;
      // Both forms of the structure have the same layout and differ only in the type of the two
      // string pointers, so a whole copy is valid and just those pointers need replacing.
      memcpy(&a, w, sizeof(a));
      std::string name, cls;
      // A value that fits in 16 bits is an atom or a resource number, not a pointer. It must not
      // be dereferenced and stays as copied.
      if (w->lpszName && reinterpret_cast<ULONG_PTR>(w->lpszName) >> 16) {
        name = Utf16ToGbk(w->lpszName);
        a.lpszName = name.c_str();
      }
      if (w->lpszClass && reinterpret_cast<ULONG_PTR>(w->lpszClass) >> 16) {
        cls = Utf16ToGbk(w->lpszClass);
        a.lpszClass = cls.c_str();
      }
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&a));
      // The procedure may have changed the size or style it was given.
      w->x = a.x;
      w->y = a.y;
      w->cx = a.cx;
      w->cy = a.cy;
      w->style = a.style;
      w->dwExStyle = a.dwExStyle;
      // The name and class pointers are not copied back: in the local structure they may point to
      // strings that are destroyed on return.
      return r;
    }
    // These strings are text whatever the style of the box, so BoxHoldsStrings is not asked.
    case ctl::EmReplaceSel:
    case ctl::LbDir:
    case ctl::LbAddFile:
    case ctl::CbDir: {
      if (!lp) break;
      std::string a = Utf16ToGbk(reinterpret_cast<LPCWSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(a.c_str()));
    }
    case ctl::EmGetLine: {
      if (!lp) break;
      WORD cap;
      // On input the first WORD of the buffer holds its capacity. It has to be read before the
      // reply overwrites it.
      memcpy(&cap, reinterpret_cast<void*>(lp), sizeof(cap));  // in the caller's characters
      if (!cap) return 0;
      // Every wide character is at most two GBK bytes.
      std::string buf(static_cast<size_t>(cap) * 2 + 2, '\0');
      // The capacity passed on must itself fit in a WORD: 40000 characters would need 80000 bytes,
      // so 65535 is given instead.
      WORD bytes = static_cast<WORD>(std::min<size_t>(static_cast<size_t>(cap) * 2, 0xFFFF));
      memcpy(buf.data(), &bytes, sizeof(bytes));
      LRESULT n = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(buf.data()));
      if (n <= 0) return n;
      std::u16string w = GbkToUtf16(std::string_view(buf.data(), std::min<size_t>(static_cast<size_t>(n), bytes)));
      size_t len = std::min<size_t>(w.size(), cap);
      LPWSTR out = reinterpret_cast<LPWSTR>(lp);
      memcpy(out, w.data(), len * sizeof(WCHAR));
      // The capacity does not reserve room for a terminator. A line that fills the buffer exactly
      // is returned without one, and the caller must rely on the returned length.
      if (len < cap) out[len] = 0;
      return static_cast<LRESULT>(len);
    }
    case ctl::EmSetPasswordChar:
      return proc(hwnd, msg, AnsiCharParam(static_cast<WCHAR>(wp)), lp);
    case ctl::EmGetPasswordChar: {
      LRESULT r = proc(hwnd, msg, wp, lp);
      // Zero, meaning no password character, passes through unchanged.
      return r <= 0 ? r : static_cast<LRESULT>(WideCharParam(static_cast<WPARAM>(r)));
    }
    case ctl::LbGetText:
    case ctl::CbGetLbText: {
      if (!lp || !BoxHoldsStrings(hwnd, msg)) break;
      // The item text messages carry no buffer size, so the length is asked first to size the
      // temporary buffer. A negative answer is an error and is returned with the caller's buffer
      // untouched.
      LRESULT n = proc(hwnd, TextLengthMessage(msg), wp, 0);
      if (n < 0) return n;
      std::string buf(static_cast<size_t>(n) + 2, '\0');
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(buf.data()));
      if (r < 0) return r;
      std::u16string w = GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size())));
      LPWSTR out = reinterpret_cast<LPWSTR>(lp);
      // The caller's buffer must hold the whole item and its terminator, since the message gives
      // no size to limit the copy. The text length case below reports the length in wide
      // characters for that purpose.
      memcpy(out, w.data(), w.size() * sizeof(WCHAR));
      out[w.size()] = 0;
      return static_cast<LRESULT>(w.size());
    }
    case ctl::LbGetTextLen:
    case ctl::CbGetLbTextLen: {
      if (!BoxHoldsStrings(hwnd, msg)) break;
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      std::string buf(static_cast<size_t>(n) + 2, '\0');
      UINT get = msg == ctl::LbGetTextLen ? ctl::LbGetText : ctl::CbGetLbText;
      // If the text can't be fetched, the procedure's own count in bytes is returned.
      if (proc(hwnd, get, wp, reinterpret_cast<LPARAM>(buf.data())) < 0) return n;
      return static_cast<LRESULT>(GbkToUtf16(std::string_view(buf.data(), strnlen(buf.data(), buf.size()))).size());
    }
    default:
      if (IsItemStringIn(msg) && lp && BoxHoldsStrings(hwnd, msg)) {
        std::string a = Utf16ToGbk(reinterpret_cast<LPCWSTR>(lp));
        return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(a.c_str()));
      }
      if (IsCharMessage(msg)) {
        WCHAR ch = static_cast<WCHAR>(wp);
        if (ch < 0x80) return proc(hwnd, msg, wp, lp);
        std::string a = Utf16ToGbk(std::u16string(1, ch));
        // WM_IME_CHAR carries both bytes in one parameter, lead byte high, so it stays a single
        // message.
        if (a.size() == 2 && msg == WM_IME_CHAR)
          return proc(hwnd, msg, (static_cast<BYTE>(a[0]) << 8) | static_cast<BYTE>(a[1]), lp);
        LRESULT r = 0;
        // Other character messages carry one byte each, so U+4E2D becomes two calls, first with
        // 0xD6 and then with 0xD0. The result is that of the last call.
        for (char c : a) r = proc(hwnd, msg, static_cast<BYTE>(c), lp);
        return r;
      }
      break;
  }
  return proc(hwnd, msg, wp, lp);
}

// A caller in the ANSI form, a wide procedure.
LRESULT CallWideFromAnsi(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT:
    case WM_SETTINGCHANGE: {
      if (!lp) break;
      std::u16string w = GbkToUtf16(reinterpret_cast<LPCSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(w.c_str()));
    }
    case WM_GETTEXT: {
      if (!lp || !wp) return proc(hwnd, msg, wp, lp);
      std::u16string buf(static_cast<size_t>(wp) + 1, u'\0');
      proc(hwnd, msg, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      std::string a = Utf16ToGbk(buf);
      LPSTR out = reinterpret_cast<LPSTR>(lp);
      size_t len = std::min(a.size(), static_cast<size_t>(wp) - 1);
      // Keep whole characters only.
      size_t i = 0;
      // With wp = 4 and two double-byte characters, len is 3. The second character would end at
      // byte 4, so only 2 bytes are copied, the terminator goes in out[2] and 2 is returned.
      while (i < len) {
        size_t step = IsGbkLead(static_cast<BYTE>(a[i])) && i + 1 < a.size() ? 2 : 1;
        if (i + step > len) break;
        i += step;
      }
      memcpy(out, a.data(), i);
      out[i] = 0;
      return static_cast<LRESULT>(i);
    }
    case WM_GETTEXTLENGTH: {
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      // The count changes with the form here too: U+4E2D followed by a letter is 2 wide characters
      // but 3 GBK bytes, so the text is fetched and converted to measure it.
      std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
      proc(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      return static_cast<LRESULT>(Utf16ToGbk(buf).size());
    }
    case WM_NCCREATE:
    case WM_CREATE: {
      if (!lp) break;
      auto* a = reinterpret_cast<CREATESTRUCTA*>(lp);
      CREATESTRUCTW w;
      memcpy(&w, a, sizeof(w));
      std::u16string name, cls;
      if (a->lpszName && reinterpret_cast<ULONG_PTR>(a->lpszName) >> 16) {
        name = GbkToUtf16(a->lpszName);
        w.lpszName = name.c_str();
      }
      if (a->lpszClass && reinterpret_cast<ULONG_PTR>(a->lpszClass) >> 16) {
        cls = GbkToUtf16(a->lpszClass);
        w.lpszClass = cls.c_str();
      }
      // The wide strings must outlive this call. Afterwards only position, size and styles go
      // back, so the caller's structure keeps its own name and class pointers.
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&w));
      a->x = w.x;
      a->y = w.y;
      a->cx = w.cx;
      a->cy = w.cy;
      a->style = w.style;
      a->dwExStyle = w.dwExStyle;
      return r;
    }
    case ctl::EmReplaceSel:
    case ctl::LbDir:
    case ctl::LbAddFile:
    case ctl::CbDir: {
      if (!lp) break;
      std::u16string w = GbkToUtf16(reinterpret_cast<LPCSTR>(lp));
      return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(w.c_str()));
    }
    case ctl::EmGetLine: {
      if (!lp) break;
      WORD cap;
      memcpy(&cap, reinterpret_cast<void*>(lp), sizeof(cap));  // bytes
      if (!cap) return 0;
      // Every GBK byte is at most one wide character.
      std::u16string buf(static_cast<size_t>(cap) + 1, u'\0');
      // One wide element is exactly the WORD in which the procedure expects to find its capacity.
      buf[0] = cap;
      LRESULT n = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(buf.data()));
      if (n <= 0) return n;
      std::string a = Utf16ToGbk(std::u16string_view(buf.data(), std::min<size_t>(static_cast<size_t>(n), cap)));
      char* out = reinterpret_cast<char*>(lp);
      // If cap is 3 and the line is two double-byte characters, 2 bytes are copied and out[2] gets
      // the terminator. A full buffer gets none.
      size_t len = CopyWholeGbk(a, out, cap);
      if (len < cap) out[len] = 0;
      return static_cast<LRESULT>(len);
    }
    case ctl::EmSetPasswordChar:
      return proc(hwnd, msg, WideCharParam(wp), lp);
    case ctl::EmGetPasswordChar: {
      LRESULT r = proc(hwnd, msg, wp, lp);
      return r <= 0 ? r : static_cast<LRESULT>(AnsiCharParam(static_cast<WCHAR>(r)));
    }
    case ctl::LbGetText:
    case ctl::CbGetLbText: {
      if (!lp || !BoxHoldsStrings(hwnd, msg)) break;
      LRESULT n = proc(hwnd, TextLengthMessage(msg), wp, 0);
      if (n < 0) return n;
      std::u16string buf(static_cast<size_t>(n) + 2, u'\0');
      LRESULT r = proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(buf.data()));
      if (r < 0) return r;
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      std::string a = Utf16ToGbk(buf);
      char* out = reinterpret_cast<char*>(lp);
      // An item of n wide characters can take up to 2n bytes plus the terminator. The caller's
      // buffer must be sized from the converted text length, not from a count of characters.
      memcpy(out, a.data(), a.size());
      out[a.size()] = 0;
      return static_cast<LRESULT>(a.size());
    }
    case ctl::LbGetTextLen:
    case ctl::CbGetLbTextLen: {
      if (!BoxHoldsStrings(hwnd, msg)) break;
      LRESULT n = proc(hwnd, msg, wp, lp);
      if (n <= 0) return n;
      std::u16string buf(static_cast<size_t>(n) + 2, u'\0');
      UINT get = msg == ctl::LbGetTextLen ? ctl::LbGetText : ctl::CbGetLbText;
      if (proc(hwnd, get, wp, reinterpret_cast<LPARAM>(buf.data())) < 0) return n;
      buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
      return static_cast<LRESULT>(Utf16ToGbk(buf).size());
    }
    default:
      if (IsItemStringIn(msg) && lp && BoxHoldsStrings(hwnd, msg)) {
        std::u16string w = GbkToUtf16(reinterpret_cast<LPCSTR>(lp));
        return proc(hwnd, msg, wp, reinterpret_cast<LPARAM>(w.c_str()));
      }
      if (IsCharMessage(msg)) {
        BYTE b = static_cast<BYTE>(wp);
        // A nonzero high byte means that the whole double-byte character is in this parameter, so
        // the thread's pending lead byte plays no part.
        if (msg == WM_IME_CHAR && (wp & 0xFF00)) {
          char two[2] = {static_cast<char>(wp >> 8), static_cast<char>(wp & 0xFF)};
          std::u16string w = GbkToUtf16(std::string_view(two, 2));
          return proc(hwnd, msg, w.empty() ? 0 : w[0], lp);
        }
        if (b < 0x80) return proc(hwnd, msg, b, lp);
        ThreadInfo* ti = CurrentThread();
        // This test has to come before the lead byte test, because a trail byte can lie in the
        // lead range too. For D6 then D0, the first call stores D6 and returns 0, and the second
        // joins them into U+4E2D.
        if (ti->pendingLead) {
          char two[2] = {static_cast<char>(ti->pendingLead), static_cast<char>(b)};
          // Cleared before the procedure runs, because the procedure may itself cause more
          // character messages on this thread, and they must not see the old lead byte.
          ti->pendingLead = 0;
          std::u16string w = GbkToUtf16(std::string_view(two, 2));
          return proc(hwnd, msg, w.empty() ? u'?' : w[0], lp);
        }
        if (IsGbkLead(b)) {
          ti->pendingLead = b;  // the trail byte completes the character
          return 0;
        }
        std::u16string w = GbkToUtf16(std::string_view(reinterpret_cast<const char*>(&b), 1));
        return proc(hwnd, msg, w.empty() ? b : w[0], lp);
      }
      break;
  }
  return proc(hwnd, msg, wp, lp);
}

}  // namespace

// Overwrites any earlier record, unlike KeepProcKind, so the latest call decides how the procedure
// is treated.
void NoteProcKind(WNDPROC proc, bool unicode) {
  if (!proc) return;
  std::lock_guard<std::mutex> g(Kinds().lock);
  Kinds().map[reinterpret_cast<void*>(proc)] = unicode;
}

bool KeepProcKind(WNDPROC proc, bool unicode) {
  if (!proc) return unicode;
  std::lock_guard<std::mutex> g(Kinds().lock);
  // emplace leaves an existing entry alone, so the first recorded kind wins. The result is the
  // kind in force, which may differ from the one passed in.
  return Kinds().map.emplace(reinterpret_cast<void*>(proc), unicode).first->second;
}

bool ProcIsUnicode(WNDPROC proc, bool fallback) {
  std::lock_guard<std::mutex> g(Kinds().lock);
  auto it = Kinds().map.find(reinterpret_cast<void*>(proc));
  // An unrecorded procedure takes the caller's fallback, and the lookup adds no entry.
  return it == Kinds().map.end() ? fallback : it->second;
}

LRESULT CallProcConverted(WNDPROC proc, bool procUnicode, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  if (!proc) return 0;
  // When the caller and the procedure use the same form, the parameters go through untouched, with
  // no temporary buffers.
  if (procUnicode == !ansi) return proc(hwnd, msg, wp, lp);
  return ansi ? CallWideFromAnsi(proc, hwnd, msg, wp, lp) : CallAnsiFromWide(proc, hwnd, msg, wp, lp);
}

LRESULT CallWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  WNDPROC proc;
  bool uni;
  {
    // The procedure and its kind are read together under the lock, so they match. The guard ends
    // before any hook or procedure runs, and a hook that replaces the window's procedure does not
    // affect this call.
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return 0;
    proc = w->proc;
    uni = w->unicode;
  }
  ThreadInfo* ti = CurrentThread();
  // An empty stack, or a null entry on top, makes the hooks receive 1 as their wParam; otherwise
  // they receive 0. The value is taken once, before the procedure runs, so both hooks report the
  // same.
  bool fromThisThread = ti->receiving.empty() || ti->receiving.back() == nullptr;
  if (HooksInstalled(WH_CALLWNDPROC)) {
    // The hook sees the parameters in the caller's form, before conversion. The structure is a
    // copy, so changes a hook makes to its fields don't alter what the procedure receives.
    CWPSTRUCT cwp{lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
  }
  LRESULT r = CallProcConverted(proc, uni, hwnd, msg, wp, lp, ansi);
  if (HooksInstalled(WH_CALLWNDPROCRET)) {
    // The hook runs after the procedure and sees its result, but r is returned as it was, whatever
    // the hook writes into the structure.
    CWPRETSTRUCT ret{r, lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

}  // namespace platform::user

namespace platform::original {

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  // A procedure with no recorded kind is taken to be ANSI like this entry point, so its parameters
  // pass unconverted. The WH_CALLWNDPROC and WH_CALLWNDPROCRET hooks are not run on this path, as
  // they belong to CallWndProc.
  return platform::user::CallProcConverted(proc, platform::user::ProcIsUnicode(proc, false), hwnd, msg, wp, lp,
                                           true);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  // Here the fallback is wide, so only a procedure recorded as ANSI has its messages converted.
  return platform::user::CallProcConverted(proc, platform::user::ProcIsUnicode(proc, true), hwnd, msg, wp, lp,
                                           false);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("user32.dll", LRESULT, CallWindowProcA,
                     (WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (proc, hwnd, msg, wParam, lParam))
PLATFORM_REPLACEABLE("user32.dll", LRESULT, CallWindowProcW,
                     (WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam),
                     (proc, hwnd, msg, wParam, lParam))

PLATFORM_EXPORT("USER32.dll", "CallWindowProcA", &CallWindowProcA);
PLATFORM_EXPORT("USER32.dll", "CallWindowProcW", &CallWindowProcW);
