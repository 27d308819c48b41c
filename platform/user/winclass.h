// Window classes: the registry behind RegisterClass(Ex), and the layer's
// list of built-in classes and procedures, so that code can ask whether a
// class or a procedure is a system one.
#pragma once

#include <string>
#include <vector>

#include "platform/user/userdefs.h"

namespace platform::user {

struct WndClass {
  ATOM atom = 0;
  std::u16string name;  // as registered
  std::u16string upper;
  UINT style = 0;
  WNDPROC proc = nullptr;
  bool unicode = false;
  // A built-in class with both forms: windows made by CreateWindowExA get
  // procA (ANSI windows), those made by CreateWindowExW procW. Both null for
  // a class with one procedure (proc).
  WNDPROC procA = nullptr, procW = nullptr;
  int clsExtra = 0, wndExtra = 0;
  HINSTANCE inst = nullptr;
  HICON icon = nullptr, iconSm = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuA;
  std::u16string menuW;
  ULONG_PTR menuId = 0;  // MAKEINTRESOURCE form, when not a string
  std::vector<BYTE> extra;
  bool global = false;
  bool system = false;
  int windows = 0;
};

// The class a window of `inst` gets for `name` (a string or MAKEINTATOM):
// the module's own class first, then global and system ones. Under UserLock.
WndClass* FindClass(const std::u16string& name, ATOM atom, HINSTANCE inst);
WndClass* FindClassByArg(LPCWSTR nameOrAtom, HINSTANCE inst);

// Atoms shared by class names, registered messages and clipboard formats
// (0xC000 and up); names compare without regard to case.
ATOM AddNamedAtom(const std::u16string& name);
ATOM FindNamedAtom(const std::u16string& name);
std::u16string NamedAtomText(ATOM atom);

}  // namespace platform::user

namespace platform {
// Registers a class of the layer's own (a control): global, listed as a
// system class, with its procedure listed as a system procedure.
ATOM RegisterSystemClass(const WNDCLASSEXW* wc);
// The same for a class that keeps an ANSI and a wide procedure (as "Edit"
// does): a window created with CreateWindowExA gets `ansiProc` and is an
// ANSI window, one created with CreateWindowExW gets `wideProc`. GetClassInfoA
// and GetClassInfoW report the procedure of their form. wc->lpfnWndProc is
// not used.
ATOM RegisterSystemClassAW(const WNDCLASSEXW* wc, WNDPROC ansiProc, WNDPROC wideProc);
// CreateWindowExW on behalf of a caller of the ANSI form whose strings are
// UTF-16 already (the dialog manager making an ANSI caller's controls from a
// template): a class with both procedures gives the window its ANSI one, as
// CreateWindowExA would. Otherwise the same as CreateWindowExW.
HWND CreateWindowExWForAnsi(DWORD exStyle, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int cx, int cy,
                            HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// Adds a procedure to the list of system procedures without a class (a
// dialog's default procedure, a subclassing procedure of the layer).
void RegisterSystemWindowProc(WNDPROC proc);
bool IsSystemWindowProc(WNDPROC proc);
bool IsSystemClassName(LPCWSTR name);
bool IsSystemClassNameA(LPCSTR name);
std::vector<std::u16string> SystemClassNames();
}  // namespace platform
