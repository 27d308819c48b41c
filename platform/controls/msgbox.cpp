// Message boxes: a modal "#32770" dialog laid out around its text (measured
// with DrawText, word-wrapped), the icon and the button set, centred on the
// owner or the screen; Escape answers only through a Cancel button (or OK
// when OK is the only button). A hook answers instead when tests install one.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog_internal.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/static.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/thread.h"

namespace platform {
namespace {

// Shows message boxes, or lets an installed hook answer them. The MessageBox functions pack their
// arguments into a Request and pass it to Show, which tries the hook, tells the watcher, and
// otherwise runs a modal dialog from an empty in-memory template. MsgBoxProc has Layout fill that
// dialog on WM_INITDIALOG, then ends it with the id of the chosen button, which Show returns. The
// hook and watcher are process-wide and swapped under HookLock. MessageBoxRecorder is built on the
// hook and keeps its calls and answers in a separate shared record with its own mutex.
std::mutex& HookLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// Returns the slot itself, so callers hold HookLock while reading or changing it.
MessageBoxWatcher& Watcher() {
  static MessageBoxWatcher w = nullptr;
  return w;
}

MessageBoxHook& Hook() {
  static MessageBoxHook h = nullptr;
  return h;
}

// Text and caption are owned copies, but userIcon is only borrowed: the caller's string must last
// until Show returns.
struct Request {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
  HINSTANCE inst;
  LPCWSTR userIcon;  // MB_USERICON
};

struct ButtonDef {
  int id;
  const char16_t* text;
};

// The order is the order on screen from left to right, and the MB_DEFBUTTON bits count along it.
// An unknown type gets a single OK button.
std::vector<ButtonDef> ButtonsOf(UINT type) {
  static const ButtonDef ok{IDOK, u"确定"}, cancel{IDCANCEL, u"取消"}, abort{IDABORT, u"中止(&A)"},
      retry{IDRETRY, u"重试(&R)"}, ignore{IDIGNORE, u"忽略(&I)"}, yes{IDYES, u"是(&Y)"}, no{IDNO, u"否(&N)"},
      tryAgain{IDTRYAGAIN, u"重试(&T)"}, cont{IDCONTINUE, u"继续(&C)"}, help{IDHELP, u"帮助"};
  std::vector<ButtonDef> v;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: v = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: v = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: v = {yes, no, cancel}; break;
    case MB_YESNO: v = {yes, no}; break;
    case MB_RETRYCANCEL: v = {retry, cancel}; break;
    case MB_CANCELTRYCONTINUE: v = {cancel, tryAgain, cont}; break;
    default: v = {ok}; break;
  }
  // Help comes last and so leaves the other positions alone: MB_YESNO with MB_HELP gives yes, no,
  // help, and MB_DEFBUTTON3 then selects help.
  if (type & MB_HELP) v.push_back(help);
  return v;
}

// Null means no icon, and Layout then gives the icon's column to the text.
HICON IconOf(const Request& r) {
  switch (r.type & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
    case MB_ICONQUESTION: return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
    case MB_ICONEXCLAMATION: return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION));
    case MB_ICONASTERISK: return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ASTERISK));
    case MB_USERICON: return r.userIcon ? LoadIconW(r.inst, r.userIcon) : nullptr;
    default: return nullptr;
  }
}

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 6;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

// Measures first, then creates the controls, and only then sizes and places the window, because
// each step needs the numbers of the one before. It runs once for a box, from WM_INITDIALOG.
void Layout(HWND dlg, const Request& r) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
  SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Freed by the message box itself when it goes (WM_DESTROY).
  SetPropW(dlg, u"MsgBoxFont", font);
  SIZE base = FontBaseUnits(font);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

  HICON icon = IconOf(r);
  // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
  int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  // The box may take about five eighths of the work area's width before text wraps: at 1920 pixels
  // with an icon this leaves 1200 - 56 - 12 = 1132 for the text.
  int maxText = (work.right - work.left) * 5 / 8 - textLeft - kMargin;
  UINT fmt = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | ((r.type & MB_RIGHT) ? DT_RIGHT : DT_LEFT) |
             ((r.type & MB_RTLREADING) ? DT_RTLREADING : 0);
  HDC dc = GetDC(dlg);
  HGDIOBJ old = SelectObject(dc, font);
  RECT tr{0, 0, maxText, 0};
  // DT_CALCRECT draws nothing; it sets tr to the size the wrapped text needs.
  DrawTextW(dc, r.text.c_str(), static_cast<int>(r.text.size()), &tr, fmt | DT_CALCRECT);
  SIZE cap{};
  GetTextExtentPoint32W(dc, r.caption.c_str(), static_cast<int>(r.caption.size()), &cap);
  SelectObject(dc, old);
  ReleaseDC(dlg, dc);
  // Empty text still gets the height of one line.
  int tw = tr.right - tr.left, th = std::max<int>(tr.bottom - tr.top, base.cy);

  std::vector<ButtonDef> buttons = ButtonsOf(r.type);
  // Converts 50 by 14 dialog units to pixels, so the buttons grow with the font: base units of 8
  // by 16 give 100 by 28.
  int bw = MulDiv(50, base.cx, 4), bh = MulDiv(14, base.cy, 8);
  int rowWidth = static_cast<int>(buttons.size()) * bw + static_cast<int>(buttons.size() - 1) * kButtonGap;

  int contentH = icon ? std::max(kIconSize, th) : th;
  // The widest of text, button row and caption decides. Without an icon, 150 pixels of text need
  // 174, two 100 pixel buttons need 206 + 24 = 230 and an 80 pixel caption needs 140, so the
  // client is 230 wide.
  int clientW = std::max({textLeft + tw + kMargin, rowWidth + 2 * kMargin, static_cast<int>(cap.cx) + 60});
  // The shorter of icon and text is centred against the taller: a 16 pixel line beside the icon
  // starts at 12 + (32 - 16) / 2 = 20.
  int textTop = kMargin + (contentH - th) / 2;
  int rowTop = kMargin + contentH + kMargin;
  int clientH = rowTop + bh + kMargin - 2;

  if (icon) {
    HWND ic = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin,
                              kMargin + (contentH - kIconSize) / 2, kIconSize, kIconSize, dlg,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kIconId)), nullptr, nullptr);
    SendMessageW(ic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  }
  // The control takes all the width left up to the margin, so right-aligned text reaches the right
  // edge even when the buttons made the box wider.
  HWND text = CreateWindowExW(0, u"Static", r.text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | ((r.type & MB_RIGHT) ? SS_RIGHT : SS_LEFT),
                              textLeft, textTop, std::max(tw, clientW - textLeft - kMargin), th, dlg,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kTextId)), nullptr, nullptr);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  size_t def = ((r.type & MB_DEFMASK) >> 8);
  // MB_DEFBUTTON2 gives index 1. An index past the row, such as MB_DEFBUTTON3 with only OK and
  // Cancel, falls back to the first button, which also keeps buttons[def] below in range.
  if (def >= buttons.size()) def = 0;
  int x = (clientW - rowWidth) / 2;
  HWND defButton = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Only the first button opens a group, so the arrow keys move within the button row.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b = CreateWindowExW(0, u"Button", buttons[i].text, style, x, rowTop, bw, bh, dlg,
                             reinterpret_cast<HMENU>(static_cast<LONG_PTR>(buttons[i].id)), nullptr, nullptr);
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == def) defButton = b;
    x += bw + kButtonGap;
  }
  SendMessageW(dlg, DM_SETDEFID, static_cast<WPARAM>(buttons[def].id), 0);

  // Centred on the owner, or on the screen, and kept on the work area.
  DWORD style = static_cast<DWORD>(GetWindowLongW(dlg, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLongW(dlg, GWL_EXSTYLE));
  RECT wr{0, 0, clientW, clientH};
  // Turns the wanted client size into the outer window size; wr may start at negative coordinates,
  // so only its differences are used.
  AdjustWindowRectEx(&wr, style, FALSE, ex);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  RECT over = work;
  // A hidden or minimised owner has no useful place on screen, so the box is then centred on the
  // work area.
  if (r.owner && IsWindowVisible(r.owner) && !IsIconic(r.owner)) GetWindowRect(r.owner, &over);
  int px = over.left + (over.right - over.left - w) / 2, py = over.top + (over.bottom - over.top - h) / 2;
  // The right and bottom limits come first and the left and top last, so a box larger than the
  // work area still shows its top left corner.
  px = std::max<int>(work.left, std::min<int>(px, work.right - w));
  py = std::max<int>(work.top, std::min<int>(py, work.bottom - h));
  SetWindowPos(dlg, (r.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? HWND_TOPMOST : nullptr, px, py, w, h,
               SWP_NOACTIVATE | ((r.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? 0 : SWP_NOZORDER));
  // The nonzero lParam says that wParam is a window handle; this moves the focus to the default
  // button.
  if (defButton) SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(defButton), TRUE);
}

// Rebuilds the row from the type, so it agrees with what Layout created.
bool HasButton(UINT type, int id) {
  for (const ButtonDef& b : ButtonsOf(type))
    if (b.id == id) return true;
  return false;
}

INT_PTR CALLBACK MsgBoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* r = reinterpret_cast<Request*>(lp);
      // Later messages don't carry the Request, so the type and owner are kept as window
      // properties until WM_DESTROY removes them.
      SetPropW(dlg, u"MsgBoxType", reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(r->type)));
      SetPropW(dlg, u"MsgBoxOwner", r->owner);
      // A key typed while the program was busy never answers a box the
      // user has not seen.
      if (dlg::DlgInfo* info = dlg::FindInfo(dlg)) info->keysOnceShown = true;
      Layout(dlg, *r);
      if (r->type & MB_SETFOREGROUND) SetForegroundWindow(dlg);
      MessageBeep(r->type & MB_ICONMASK);
      return FALSE;  // the default button has the focus already
    }
    case WM_COMMAND: {
      UINT type = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(GetPropW(dlg, u"MsgBoxType")));
      int id = LOWORD(wp);
      // Help does not end the box: it sends WM_HELP to the owner, if there is one, and the box
      // goes on waiting.
      if (id == IDHELP) {
        HWND owner = static_cast<HWND>(GetPropW(dlg, u"MsgBoxOwner"));
        HELPINFO hi{};
        hi.cbSize = sizeof(hi);
        hi.iContextType = HELPINFO_WINDOW;
        hi.hItemHandle = dlg;
        GetCursorPos(&hi.MousePos);
        if (owner) SendMessageW(owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
        return TRUE;
      }
      // The dialog manager sends IDCANCEL for Escape even when no such button exists. With
      // MB_YESNO it is swallowed and the box stays open.
      if (id == IDCANCEL && !HasButton(type, IDCANCEL)) {
        // Escape or the close box: only a lone OK button answers for them.
        if ((type & MB_TYPEMASK) == MB_OK) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (HasButton(type, id)) EndDialog(dlg, id);
      return TRUE;
    }
    case WM_DESTROY: {
      HFONT f = static_cast<HFONT>(RemovePropW(dlg, u"MsgBoxFont"));
      RemovePropW(dlg, u"MsgBoxType");
      RemovePropW(dlg, u"MsgBoxOwner");
      // The dialog is told to drop the font before the font is deleted.
      SendMessageW(dlg, WM_SETFONT, 0, FALSE);
      if (f) DeleteObject(f);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The empty template: the dialog manager makes the window and the message
// box fills it in WM_INITDIALOG.
std::vector<WORD> Template(const Request& r) {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD ex = WS_EX_DLGMODALFRAME;
  if (r.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ex |= WS_EX_TOPMOST;
  if (r.type & MB_RTLREADING) ex |= WS_EX_RTLREADING;
  std::vector<WORD> t;
  // A template is a run of 16-bit words, with the low half of each 32-bit value first.
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  dword(style);
  dword(ex);
  t.push_back(0);  // no items
  // Position and size stay zero, as Layout sets the real ones once the text is measured.
  for (int i = 0; i < 4; ++i) t.push_back(0);
  t.push_back(0);  // no menu
  t.push_back(0);  // the dialog class
  for (char16_t c : r.caption) t.push_back(c);
  // The title's terminator ends the template: without DS_SETFONT in the style, no font data
  // follows.
  t.push_back(0);
  return t;
}

// Disables the thread's other top-level windows of a task-modal box without
// an owner; returns those it disabled.
std::vector<HWND> DisableThreadWindows() {
  std::vector<HWND> list;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM lp) -> BOOL {
        // Windows that are already disabled are left out, so Show does not enable them by mistake
        // afterwards.
        if (IsWindowEnabled(h) && IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  for (HWND h : list) EnableWindow(h, FALSE);
  return list;
}

// Takes the request by value because it fills in the caption and may clear the owner. An empty
// caption gets the default before the hook or watcher sees it.
int Show(Request r) {
  if (r.caption.empty()) r.caption = DefaultMessageBoxCaption();
  MessageBoxHook hook;
  MessageBoxWatcher watcher;
  {
    // The pointers are copied under the lock and called after it is released, so a hook may show
    // another box or replace itself without deadlocking.
    std::lock_guard<std::mutex> g(HookLock());
    hook = Hook();
    watcher = Watcher();
  }
  if (hook || watcher) {
    std::string text = Utf16ToGbk(r.text), caption = Utf16ToGbk(r.caption);
    // A hook settles the call here, so the watcher is not told and no window is made.
    if (hook) return hook(r.owner, text.c_str(), caption.c_str(), r.type);
    watcher(r.owner, text.c_str(), caption.c_str(), r.type);
  }
  // A handle that is no longer a window counts as no owner, which also lets MB_TASKMODAL take
  // effect below.
  if (r.owner && !IsWindow(r.owner)) r.owner = nullptr;
  std::vector<HWND> disabled;
  if (!r.owner && (r.type & MB_TASKMODAL)) disabled = DisableThreadWindows();
  std::vector<WORD> t = Template(r);
  INT_PTR res = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), r.owner, MsgBoxProc,
                                        reinterpret_cast<LPARAM>(&r));
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // A failed dialog gives 0 or -1; both reach the caller as 0.
  return res <= 0 ? 0 : static_cast<int>(res);
}

// Null becomes an empty string, so a null caption and an empty one both end up as the default
// caption.
std::u16string Wide(LPCSTR s) { return s ? GbkToUtf16(s) : std::u16string(); }
std::u16string Wide(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// The recorder's state: one recorder at a time answers through a plain hook.
struct Recording {
  std::mutex mu;
  std::vector<MessageBoxRecorder::Call> calls;
  std::vector<int> answers;
  int fallback = IDOK;
};
Recording& Rec() {
  // Allocated once and never freed, so it is still there for boxes shown while the process shuts
  // down.
  static Recording* r = new Recording;
  return *r;
}

int RecorderHook(HWND owner, const char* text, const char* caption, UINT type) {
  Recording& r = Rec();
  std::lock_guard<std::mutex> g(r.mu);
  r.calls.push_back({owner, text, caption, type});
  // Answers are used in the order they were queued: with IDYES and IDNO queued and IDOK as
  // fallback, three boxes return IDYES, IDNO and IDOK.
  if (r.answers.empty()) return r.fallback;
  int a = r.answers.front();
  r.answers.erase(r.answers.begin());
  return a;
}

}  // namespace

// The swap is one step under the lock, so the returned hook is the one that was replaced, ready to
// be put back later.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> g(HookLock());
  MessageBoxHook old = Hook();
  Hook() = hook;
  return old;
}

MessageBoxWatcher SetMessageBoxWatcher(MessageBoxWatcher watcher) {
  std::lock_guard<std::mutex> g(HookLock());
  MessageBoxWatcher old = Watcher();
  Watcher() = watcher;
  return old;
}

const char16_t* DefaultMessageBoxCaption() { return u"错误"; }

MessageBoxRecorder::MessageBoxRecorder(int fallback) {
  {
    // Leftovers from an earlier recorder are cleared before the hook goes in, so the first box
    // already meets the new state.
    std::lock_guard<std::mutex> g(Rec().mu);
    Rec().calls.clear();
    Rec().answers.clear();
    Rec().fallback = fallback;
  }
  previous_ = SetMessageBoxHook(&RecorderHook);
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(previous_); }

void MessageBoxRecorder::QueueAnswer(int answer) {
  std::lock_guard<std::mutex> g(Rec().mu);
  Rec().answers.push_back(answer);
}

// This is the live shared list, not a copy: later boxes add to it and Clear empties it.
const std::vector<MessageBoxRecorder::Call>& MessageBoxRecorder::Calls() const { return Rec().calls; }

// Forgets the recorded calls only; queued answers and the fallback stay.
void MessageBoxRecorder::Clear() {
  std::lock_guard<std::mutex> g(Rec().mu);
  Rec().calls.clear();
}

}  // namespace platform

using platform::Wide;

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD) {
  // The language id is not used. The type goes through unchanged, and a null text shows as empty.
  return platform::Show({owner, Wide(text), Wide(caption), type, nullptr, nullptr});
}

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  return platform::Show({owner, Wide(text), Wide(caption), type, nullptr, nullptr});
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxExW(owner, text, caption, type, 0);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxExA(owner, text, caption, type, 0);
}

int MessageBoxIndirectW(const MSGBOXPARAMSW* p) {
  if (!p) return 0;
  LPCWSTR icon = p->lpszIcon;
  return platform::Show({p->hwndOwner, Wide(p->lpszText), Wide(p->lpszCaption), p->dwStyle, p->hInstance, icon});
}

int MessageBoxIndirectA(const MSGBOXPARAMSA* p) {
  if (!p) return 0;
  // Declared outside the branch because iconArg may point into it until Show returns.
  std::u16string icon;
  LPCWSTR iconArg = nullptr;
  if (p->lpszIcon) {
    if (IS_INTRESOURCE(p->lpszIcon)) {
      // An icon given by resource number is not a string, so it is passed on without conversion.
      iconArg = reinterpret_cast<LPCWSTR>(p->lpszIcon);
    } else {
      icon = platform::GbkToUtf16(p->lpszIcon);
      iconArg = icon.c_str();
    }
  }
  return platform::Show({p->hwndOwner, Wide(p->lpszText), Wide(p->lpszCaption), p->dwStyle, p->hInstance, iconArg});
}

PLATFORM_EXPORT("USER32.dll", "MessageBoxA", &MessageBoxA);
PLATFORM_EXPORT("USER32.dll", "MessageBoxW", &MessageBoxW);
PLATFORM_EXPORT("USER32.dll", "MessageBoxExA", &MessageBoxExA);
PLATFORM_EXPORT("USER32.dll", "MessageBoxExW", &MessageBoxExW);
PLATFORM_EXPORT("USER32.dll", "MessageBoxIndirectA", &MessageBoxIndirectA);
PLATFORM_EXPORT("USER32.dll", "MessageBoxIndirectW", &MessageBoxIndirectW);
