// Message boxes: a modal "#32770" dialog built from an in-memory template
// with the pinned system's Chinese button texts, and a hook through which
// tests answer message boxes without showing them.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/dialog.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

typedef void(CALLBACK* MSGBOXCALLBACK)(LPHELPINFO lpHelpInfo);
struct MSGBOXPARAMSA {
  UINT cbSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpszText;
  LPCSTR lpszCaption;
  DWORD dwStyle;
  LPCSTR lpszIcon;
  DWORD_PTR dwContextHelpId;
  MSGBOXCALLBACK lpfnMsgBoxCallback;
  DWORD dwLanguageId;
};
struct MSGBOXPARAMSW {
  UINT cbSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpszText;
  LPCWSTR lpszCaption;
  DWORD dwStyle;
  LPCWSTR lpszIcon;
  DWORD_PTR dwContextHelpId;
  MSGBOXCALLBACK lpfnMsgBoxCallback;
  DWORD dwLanguageId;
};
typedef MSGBOXPARAMSA MSGBOXPARAMS;
typedef MSGBOXPARAMSA* LPMSGBOXPARAMSA;
typedef MSGBOXPARAMSW* LPMSGBOXPARAMSW;
typedef MSGBOXPARAMS* LPMSGBOXPARAMS;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD languageId);
int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD languageId);
int MessageBoxIndirectA(const MSGBOXPARAMSA* params);
int MessageBoxIndirectW(const MSGBOXPARAMSW* params);
#define MessageBox MessageBoxA
#define MessageBoxEx MessageBoxExA
#define MessageBoxIndirect MessageBoxIndirectA

namespace platform {

// Answers every message box of the process instead of showing it: receives
// the owner, the text and caption in GBK (the caption as shown, so the
// default one when the caller gave none) and the type; returns the button id
// (IDOK, IDYES, ...). Null restores real message boxes. Returns the previous
// hook.
using MessageBoxHook = int (*)(HWND owner, const char* text, const char* caption, UINT type);
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Sees every message box that shows as a window (none while a hook answers
// them), before it shows: the owner, the text and caption in GBK and the
// type. The box then shows and is answered on the screen. Null stops it;
// returns the previous watcher.
using MessageBoxWatcher = void (*)(HWND owner, const char* text, const char* caption, UINT type);
MessageBoxWatcher SetMessageBoxWatcher(MessageBoxWatcher watcher);

// A recorder for tests: while alive it answers message boxes with the
// queued answers (then `fallback`) and keeps what each one asked. One at a
// time; it restores the previous hook when destroyed.
class MessageBoxRecorder {
 public:
  struct Call {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
  };
  explicit MessageBoxRecorder(int fallback = IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
  void QueueAnswer(int answer);
  const std::vector<Call>& Calls() const;
  void Clear();

 private:
  MessageBoxHook previous_;
};

// The default caption of a message box without one.
const char16_t* DefaultMessageBoxCaption();

}  // namespace platform
