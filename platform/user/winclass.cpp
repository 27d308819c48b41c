// The class registry and the atom table of class names and registered
// messages.
#include "platform/user/winclass.h"

#include <algorithm>
#include <set>

#include "platform/base/codepage.h"
#include "platform/base/widestr.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"

namespace platform::user {
namespace {

// Keeps the window classes and the named atoms, and serves the calls that register, find, read,
// change and remove classes. The ANSI and plain forms are first turned into a wide WNDCLASSEXW,
// and RegisterCore then checks it and stores a WndClass record; lookups walk the same list by
// upper-case name. The class list and the system sets are used under UserLock, the two atom
// vectors under atomLock. Where both locks are needed, UserLock is taken first. Class records are
// not freed, even after unregistering.
struct Registry {
  std::vector<WndClass*> classes;
  std::vector<std::u16string> atoms;  // index = atom - 0xC000, upper case
  std::vector<std::u16string> atomText;
  std::set<WNDPROC> systemProcs;
  std::set<std::u16string> systemNames;  // upper case
  std::mutex atomLock;
};

// Created on first use and not deleted, so it stays usable while other static objects are torn
// down at exit.
Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}

// A pointer value below 0x10000 is an atom or resource number and not an address. Null passes this
// test too, so a caller that treats null differently has to check for it first.
bool IsAtomArg(const void* p) { return reinterpret_cast<ULONG_PTR>(p) >> 16 == 0; }

// The common end of all registrations. `menuA` carries the menu name of an ANSI caller, which the
// wide structure cannot hold, and `system` marks a class of the layer itself. Returns the class
// atom, or 0 with the last error set when the input is refused or the name is taken.
ATOM RegisterCore(const WNDCLASSEXW& wc, bool unicode, const char* menuA, bool system) {
  // The order matters: null is ruled out before the name is tested as an atom, and the atom test
  // comes before the name is read as a string. Extra sizes from 0 to 40000 are accepted.
  if (!wc.lpszClassName || (!IsAtomArg(wc.lpszClassName) && !*wc.lpszClassName) || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string name;
  if (IsAtomArg(wc.lpszClassName)) {
    // A class may be named by an atom that already exists. Atoms below 0xC000 and unknown ones
    // give an empty text and are refused.
    name = NamedAtomText(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(wc.lpszClassName)));
    if (name.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  } else {
    name = wc.lpszClassName;
  }
  UserGuard g(UserLock());
  // A null instance stands for the main module, so such a class clashes with one registered under
  // that module's real handle.
  HINSTANCE inst = wc.hInstance ? wc.hInstance : GetModuleHandleW(nullptr);
  std::u16string upper = UpperName(name);
  // System classes count as global whatever their style says.
  bool global = system || (wc.style & CS_GLOBALCLASS);
  for (WndClass* c : Reg().classes) {
    if (c->upper != upper) continue;
    // The same name may exist once per module, and once as a global class.
    if (c->inst == inst || (global && c->global && !c->system) || (c->system && system)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto* c = new WndClass;
  c->name = name;
  c->upper = upper;
  // Names that differ only in case get the same atom, so classes of one name in several modules
  // share it. The module has to be compared as well to tell them apart.
  c->atom = AddNamedAtom(name);
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->unicode = unicode;
  c->clsExtra = wc.cbClsExtra;
  c->wndExtra = wc.cbWndExtra;
  // The class's extra bytes start at zero. Their size is fixed from here on and is the bound for
  // the class long and class word calls.
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->inst = inst;
  c->icon = wc.hIcon;
  c->iconSm = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // A menu is kept either as a number in menuId or as text, and menuId 0 means there is no number.
  if (menuA) {
    if (IsAtomArg(menuA))
      c->menuId = reinterpret_cast<ULONG_PTR>(menuA);
    else
      c->menuA = menuA;
  } else if (wc.lpszMenuName) {
    if (IsAtomArg(wc.lpszMenuName))
      c->menuId = reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
    else
      c->menuW = wc.lpszMenuName;
  }
  // Both text forms are filled at registration, so later queries of either form can return a
  // pointer into the record without converting anything.
  if (!c->menuA.empty() && c->menuW.empty()) c->menuW = GbkToUtf16(c->menuA);
  if (!c->menuW.empty() && c->menuA.empty()) c->menuA = Utf16ToGbk(c->menuW);
  c->global = global;
  c->system = system;
  NoteProcKind(c->proc, unicode);
  // These two sets answer IsSystemWindowProc and IsSystemClassName without a walk over the
  // classes.
  if (system) {
    Reg().systemProcs.insert(c->proc);
    Reg().systemNames.insert(upper);
  }
  // Newest first, so a module's class hides an older global one.
  Reg().classes.insert(Reg().classes.begin(), c);
  return c->atom;
}

// The converted class name lives in the caller's `name`, and the result points into it, so `name`
// must outlive the returned structure. The menu name is not carried over; RegisterClassExA passes
// it on separately.
WNDCLASSEXW FromA(const WNDCLASSEXA& a, std::u16string& name) {
  WNDCLASSEXW w{};
  w.cbSize = a.cbSize;
  w.style = a.style;
  w.lpfnWndProc = a.lpfnWndProc;
  w.cbClsExtra = a.cbClsExtra;
  w.cbWndExtra = a.cbWndExtra;
  w.hInstance = a.hInstance;
  w.hIcon = a.hIcon;
  w.hCursor = a.hCursor;
  w.hbrBackground = a.hbrBackground;
  w.hIconSm = a.hIconSm;
  // An atom is the same number in both forms, so it is passed through and not read as text.
  if (!a.lpszClassName || IsAtomArg(a.lpszClassName)) {
    w.lpszClassName = reinterpret_cast<LPCWSTR>(a.lpszClassName);
  } else {
    name = GbkToUtf16(a.lpszClassName);
    w.lpszClassName = name.c_str();
  }
  return w;
}

// The plain structure has no small icon, so hIconSm stays null and a query for GCLP_HICONSM falls
// back to the large icon.
WNDCLASSEXW FromPlain(const WNDCLASSW& c) {
  WNDCLASSEXW w{};
  w.cbSize = 48;
  w.style = c.style;
  w.lpfnWndProc = c.lpfnWndProc;
  w.cbClsExtra = c.cbClsExtra;
  w.cbWndExtra = c.cbWndExtra;
  w.hInstance = c.hInstance;
  w.hIcon = c.hIcon;
  w.hCursor = c.hCursor;
  w.hbrBackground = c.hbrBackground;
  w.lpszMenuName = c.lpszMenuName;
  w.lpszClassName = c.lpszClassName;
  return w;
}

// Only the structure changes here. The strings stay ANSI, because RegisterClassExA does the
// conversion.
WNDCLASSEXA FromPlainA(const WNDCLASSA& c) {
  WNDCLASSEXA w{};
  w.cbSize = 48;
  w.style = c.style;
  w.lpfnWndProc = c.lpfnWndProc;
  w.cbClsExtra = c.cbClsExtra;
  w.cbWndExtra = c.cbWndExtra;
  w.hInstance = c.hInstance;
  w.hIcon = c.hIcon;
  w.hCursor = c.hCursor;
  w.hbrBackground = c.hbrBackground;
  w.lpszMenuName = c.lpszMenuName;
  w.lpszClassName = c.lpszClassName;
  return w;
}

}  // namespace

// Returns the atom of an equal name if there is one, otherwise adds it. The first spelling is
// kept: adding "Foo" and later "FOO" gives one atom whose text is "Foo".
ATOM AddNamedAtom(const std::u16string& name) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.atomLock);
  std::u16string upper = UpperName(name);
  for (size_t i = 0; i < r.atoms.size(); ++i)
    if (r.atoms[i] == upper) return static_cast<ATOM>(0xC000 + i);
  // The limit keeps atoms inside 16 bits: the last one given is 0xC000 + 0x3FFE = 0xFFFE. A full
  // table gives 0.
  if (r.atoms.size() >= 0x3FFF) return 0;
  // The two vectors grow together, as one index serves both. Entries are not removed, so an atom
  // keeps its meaning for the life of the process.
  r.atoms.push_back(upper);
  r.atomText.push_back(name);
  return static_cast<ATOM>(0xC000 + r.atoms.size() - 1);
}

// Looks up without adding; 0 means the name has no atom yet.
ATOM FindNamedAtom(const std::u16string& name) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.atomLock);
  std::u16string upper = UpperName(name);
  for (size_t i = 0; i < r.atoms.size(); ++i)
    if (r.atoms[i] == upper) return static_cast<ATOM>(0xC000 + i);
  return 0;
}

// Returns a copy, since a reference into the vector could be left dangling when another thread
// adds a name.
std::u16string NamedAtomText(ATOM atom) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> g(r.atomLock);
  // The range check comes before the subtraction is used as an index. With two names stored,
  // 0xC001 reads entry 1 and 0xC002 gives an empty text.
  if (atom < 0xC000 || atom - 0xC000u >= r.atoms.size()) return {};
  return r.atomText[atom - 0xC000];
}

// A nonzero atom takes precedence over `name`. The list is searched once, with the fallbacks
// remembered on the way.
WndClass* FindClass(const std::u16string& name, ATOM atom, HINSTANCE inst) {
  std::u16string upper = atom ? UpperName(NamedAtomText(atom)) : UpperName(name);
  // An empty name or an unknown atom matches nothing.
  if (upper.empty()) return nullptr;
  WndClass* global = nullptr;
  WndClass* any = nullptr;
  for (WndClass* c : Reg().classes) {
    if (c->upper != upper) continue;
    // The module's own class ends the search at once, even if a newer global class stood earlier
    // in the list.
    if (!c->global && c->inst == inst) return c;
    // The list runs from newest to oldest, so the first global match is the latest one registered.
    if (c->global && !global) global = c;
    if (!any) any = c;
  }
  if (global) return global;
  // A module's own class is found from another module too: the program has
  // one process image, and callers pass NULL or the resource module freely.
  return any;
}

// Null is refused first because it would otherwise pass as atom 0.
WndClass* FindClassByArg(LPCWSTR nameOrAtom, HINSTANCE inst) {
  if (!nameOrAtom) return nullptr;
  if (IsAtomArg(nameOrAtom)) return FindClass({}, static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom)), inst);
  return FindClass(nameOrAtom, 0, inst);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace platform::original {

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Wide callers have their menu name in the structure already, so no ANSI menu is passed.
  return RegisterCore(*wc, true, nullptr, false);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Must stay alive until RegisterCore returns, as `w` points into it. RegisterCore copies the
  // text into the record.
  std::u16string name;
  WNDCLASSEXW w = FromA(*wc, name);
  return RegisterCore(w, false, wc->lpszMenuName ? wc->lpszMenuName : nullptr, false);
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXW w = FromPlain(*wc);
  return RegisterCore(w, true, nullptr, false);
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXA a = FromPlainA(*wc);
  // Qualified, so the call names the function of this namespace and not one of the same name
  // elsewhere.
  return platform::original::RegisterClassExA(&a);
}

}  // namespace platform::original

// In this module the four registration calls are the ones declared replaceable; their built-in
// bodies are those in platform::original.
PLATFORM_REPLACEABLE("user32.dll", ATOM, RegisterClassA, (const WNDCLASSA* wc), (wc))
PLATFORM_REPLACEABLE("user32.dll", ATOM, RegisterClassW, (const WNDCLASSW* wc), (wc))
PLATFORM_REPLACEABLE("user32.dll", ATOM, RegisterClassExA, (const WNDCLASSEXA* wc), (wc))
PLATFORM_REPLACEABLE("user32.dll", ATOM, RegisterClassExW, (const WNDCLASSEXW* wc), (wc))

namespace platform {

// Goes through the same checks as a program's class, so registering a system name twice returns 0.
ATOM RegisterSystemClass(const WNDCLASSEXW* wc) {
  if (!wc) return 0;
  return RegisterCore(*wc, true, nullptr, true);
}

// Registers the class with its wide procedure first and then adds the pair to the finished record,
// because RegisterCore knows one procedure only.
ATOM RegisterSystemClassAW(const WNDCLASSEXW* wc, WNDPROC ansiProc, WNDPROC wideProc) {
  if (!wc || !ansiProc || !wideProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A copy is changed, so the caller's structure keeps its own procedure.
  WNDCLASSEXW w = *wc;
  w.lpfnWndProc = wideProc;
  ATOM atom = RegisterCore(w, true, nullptr, true);
  if (!atom) return 0;
  UserGuard g(UserLock());
  for (WndClass* c : Reg().classes) {
    // The atom alone is not enough, since a program's class of the same name has the same atom.
    // The system flag picks out the right record.
    if (c->atom != atom || !c->system) continue;
    c->procA = ansiProc;
    c->procW = wideProc;
    break;
  }
  NoteProcKind(ansiProc, false);
  // RegisterCore listed the wide procedure only, so the ANSI one is added here; otherwise
  // IsSystemWindowProc would not recognise it.
  Reg().systemProcs.insert(ansiProc);
  return atom;
}

// Adding the same procedure again changes nothing, because the list is a set.
void RegisterSystemWindowProc(WNDPROC proc) {
  UserGuard g(UserLock());
  Reg().systemProcs.insert(proc);
}

bool IsSystemWindowProc(WNDPROC proc) {
  UserGuard g(UserLock());
  return Reg().systemProcs.count(proc) != 0;
}

// Tells whether the layer has a class of this name. It does not tell which class a window of that
// name really uses, since a module may have its own.
bool IsSystemClassName(LPCWSTR name) {
  if (!name) return false;
  UserGuard g(UserLock());
  // The names are stored in upper case, so the argument is brought to the same form, by way of its
  // text if it is an atom.
  std::u16string upper = IsAtomArg(name) ? UpperName(NamedAtomText(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))))
                                         : UpperName(name);
  return Reg().systemNames.count(upper) != 0;
}

bool IsSystemClassNameA(LPCSTR name) {
  if (!name) return false;
  // Atoms have no ANSI form, so the value goes to the wide version as it is.
  if (IsAtomArg(name)) return IsSystemClassName(reinterpret_cast<LPCWSTR>(name));
  std::u16string w = GbkToUtf16(name);
  return IsSystemClassName(w.c_str());
}

// Returns copies in registry order, newest first, with the spelling used at registration.
std::vector<std::u16string> SystemClassNames() {
  UserGuard g(UserLock());
  std::vector<std::u16string> out;
  for (WndClass* c : Reg().classes)
    if (c->system) out.push_back(c->name);
  return out;
}

}  // namespace platform

namespace {

// Removes the first class that fits. The module must match unless the class is global, and a null
// instance again means the main module.
BOOL UnregisterCore(const std::u16string& name, ATOM atom, HINSTANCE inst) {
  UserGuard g(UserLock());
  if (!inst) inst = GetModuleHandleW(nullptr);
  auto& list = Reg().classes;
  std::u16string upper = atom ? UpperName(NamedAtomText(atom)) : UpperName(name);
  for (auto it = list.begin(); it != list.end(); ++it) {
    WndClass* c = *it;
    // System classes are passed over, so naming one ends in ERROR_CLASS_DOES_NOT_EXIST and leaves
    // it in place.
    if (c->upper != upper || c->system) continue;
    if (c->inst != inst && !c->global) continue;
    // A class still in use stays registered. The search stops here and does not go on to an older
    // class of the same name.
    if (c->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    list.erase(it);  // the record stays allocated: stale pointers stay harmless
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

// The procedure a caller of the A (ansi) or W form sees for the class.
WNDPROC ProcFor(const WndClass* c, bool ansi) {
  // The pair counts only when both are set. After a new procedure is set through GCLP_WNDPROC both
  // are null, and either form then sees `proc`.
  if (c->procA && c->procW) return ansi ? c->procA : c->procW;
  return c->proc;
}

// Fills the fields that the four info structures have in common. The menu name, class name and
// small icon differ between them and are left to the callers.
template <class WC>
void FillInfo(const WndClass* c, WC* out, bool ansi) {
  out->style = c->style;
  out->lpfnWndProc = ProcFor(c, ansi);
  out->cbClsExtra = c->clsExtra;
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->inst;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
}

// Serves the class long calls, reading and writing. `ptr` selects pointer width over 32 bits, and
// `ansi` selects the form for procedures and menu text. Returns the value from before the change,
// and 0 on failure. Since the record belongs to the class, a change is seen by all its windows.
ULONG_PTR ClassLongCore(HWND hwnd, int index, bool ptr, bool set, LONG_PTR value, bool ansi) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w) return 0;
  WndClass* c = w->cls;
  // Indexes from 0 up are byte offsets into the class's extra bytes, and negative ones name a
  // field of the record.
  if (index >= 0) {
    size_t size = ptr ? sizeof(LONG_PTR) : sizeof(LONG);
    // The whole value must fit: with 8 extra bytes a 32-bit value may start at offset 4 but not at
    // 5.
    if (static_cast<size_t>(index) + size > c->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR old = 0;
    // Copied bytewise because an offset need not be aligned for the type. `old` starts at zero, so
    // a 32-bit read leaves no stray upper half.
    memcpy(&old, &c->extra[index], size);
    if (set) memcpy(&c->extra[index], &value, size);
    return ptr ? old : static_cast<ULONG_PTR>(static_cast<DWORD>(old));
  }
  ULONG_PTR old = 0;
  switch (index) {
    case GCL_STYLE:
      old = c->style;
      if (set) c->style = static_cast<UINT>(value);
      break;
    // The old value is the procedure the caller's form would see, not always `proc` itself.
    case GCLP_WNDPROC:
      old = reinterpret_cast<ULONG_PTR>(ProcFor(c, ansi));
      if (set) {
        // One procedure from now on, of the caller's form.
        c->procA = c->procW = nullptr;
        c->proc = reinterpret_cast<WNDPROC>(value);
        c->unicode = KeepProcKind(c->proc, !ansi);
      }
      break;
    // Changes the number in the record only. The extra bytes of windows that already exist are not
    // resized here.
    case GCL_CBWNDEXTRA:
      old = static_cast<ULONG_PTR>(c->wndExtra);
      if (set) c->wndExtra = static_cast<int>(value);
      break;
    // A write is ignored and the old size returned, because the storage was sized at registration.
    case GCL_CBCLSEXTRA:
      old = static_cast<ULONG_PTR>(c->clsExtra);
      break;
    case GCLP_HMODULE:
      old = reinterpret_cast<ULONG_PTR>(c->inst);
      if (set) c->inst = reinterpret_cast<HINSTANCE>(value);
      break;
    case GCLP_HICON:
      old = reinterpret_cast<ULONG_PTR>(c->icon);
      if (set) c->icon = reinterpret_cast<HICON>(value);
      break;
    // Without a small icon the large one is reported, so a caller cannot tell from this value
    // whether a small one was set.
    case GCLP_HICONSM:
      old = reinterpret_cast<ULONG_PTR>(c->iconSm ? c->iconSm : c->icon);
      if (set) c->iconSm = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HCURSOR:
      old = reinterpret_cast<ULONG_PTR>(c->cursor);
      if (set) c->cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<ULONG_PTR>(c->background);
      if (set) c->background = reinterpret_cast<HBRUSH>(value);
      break;
    // Read only. The text result points into the class record and must not be freed by the caller.
    case GCLP_MENUNAME:
      if (c->menuId)
        old = c->menuId;
      else
        old = ansi ? reinterpret_cast<ULONG_PTR>(c->menuA.c_str()) : reinterpret_cast<ULONG_PTR>(c->menuW.c_str());
      break;
    case GCW_ATOM:
      old = c->atom;
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  // The 32-bit calls keep the low half only, so a pointer-sized field needs the Ptr form in a
  // 64-bit process.
  return ptr ? old : static_cast<ULONG_PTR>(static_cast<DWORD>(old));
}

}  // namespace

// A null name is refused here, before it could be taken for atom 0.
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE inst) {
  if (!name) return FALSE;
  if (IsAtomArg(name)) return UnregisterCore({}, static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), inst);
  return UnregisterCore(name, 0, inst);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE inst) {
  if (!name) return FALSE;
  if (IsAtomArg(name)) return UnregisterClassW(reinterpret_cast<LPCWSTR>(name), inst);
  return UnregisterCore(platform::GbkToUtf16(name), 0, inst);
}

// The returned menu name points into the class record, while the class name is the caller's own
// pointer handed back, atom or string. cbSize is not written.
BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSEXW wc) {
  UserGuard g(UserLock());
  // UserLock is held from the lookup to the last copied field, so the class cannot be changed in
  // between by code that takes the lock.
  WndClass* c = FindClassByArg(name, inst ? inst : GetModuleHandleW(nullptr));
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillInfo(c, wc, false);
  wc->hIconSm = c->iconSm;
  wc->lpszMenuName = c->menuId ? reinterpret_cast<LPCWSTR>(c->menuId) : (c->menuW.empty() ? nullptr : c->menuW.c_str());
  wc->lpszClassName = name;
  // The atom serves as the true result, so success is a nonzero value and not necessarily TRUE.
  return c->atom;
}

// Differs from the wide form in the procedure and menu text it reports. The name is converted
// before the lock is taken.
BOOL GetClassInfoExA(HINSTANCE inst, LPCSTR name, LPWNDCLASSEXA wc) {
  std::u16string w = IsAtomArg(name) ? std::u16string() : platform::GbkToUtf16(name ? name : "");
  UserGuard g(UserLock());
  WndClass* c = FindClassByArg(IsAtomArg(name) ? reinterpret_cast<LPCWSTR>(name) : w.c_str(),
                               inst ? inst : GetModuleHandleW(nullptr));
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillInfo(c, wc, true);
  wc->hIconSm = c->iconSm;
  wc->lpszMenuName = c->menuId ? reinterpret_cast<LPCSTR>(c->menuId) : (c->menuA.empty() ? nullptr : c->menuA.c_str());
  wc->lpszClassName = name;
  return c->atom;
}

// The extended query decides whether the class exists and supplies the menu name. Unlike it, this
// one returns plain TRUE.
BOOL GetClassInfoW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSW wc) {
  WNDCLASSEXW ex{};
  if (!wc || !GetClassInfoExW(inst, name, &ex)) return FALSE;
  FillInfo(FindClassByArg(name, inst ? inst : GetModuleHandleW(nullptr)), wc, false);
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = name;
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE inst, LPCSTR name, LPWNDCLASSA wc) {
  WNDCLASSEXA ex{};
  if (!wc || !GetClassInfoExA(inst, name, &ex)) return FALSE;
  // Copied from the extended result, so lpfnWndProc is already the one for ANSI callers.
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = name;
  return TRUE;
}

// `max` counts the terminator: with max 5, "Button" is stored as "Butt" and 4 is returned. The
// name is spelled as it was registered.
int GetClassNameW(HWND hwnd, LPWSTR name, int max) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || !name || max <= 0) return 0;
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), max - 1);
  memcpy(name, w->cls->name.data(), n * sizeof(WCHAR));
  name[n] = 0;
  return n;
}

int GetClassNameA(HWND hwnd, LPSTR name, int max) {
  // The name is copied out under the lock and converted after it is released.
  std::u16string w;
  {
    UserGuard g(UserLock());
    Wnd* wnd = FindWnd(hwnd);
    if (!wnd || !name || max <= 0) return 0;
    w = wnd->cls->name;
  }
  std::string a = platform::Utf16ToGbk(w);
  int n = std::min<int>(static_cast<int>(a.size()), max - 1);
  memcpy(name, a.data(), n);
  name[n] = 0;
  return n;
}

// These eight calls differ only in the flags they pass on: pointer width, write or read, the new
// value, and the ANSI form.
DWORD GetClassLongA(HWND h, int i) { return static_cast<DWORD>(ClassLongCore(h, i, false, false, 0, true)); }
DWORD GetClassLongW(HWND h, int i) { return static_cast<DWORD>(ClassLongCore(h, i, false, false, 0, false)); }
DWORD SetClassLongA(HWND h, int i, LONG v) { return static_cast<DWORD>(ClassLongCore(h, i, false, true, v, true)); }
DWORD SetClassLongW(HWND h, int i, LONG v) { return static_cast<DWORD>(ClassLongCore(h, i, false, true, v, false)); }
ULONG_PTR GetClassLongPtrA(HWND h, int i) { return ClassLongCore(h, i, true, false, 0, true); }
ULONG_PTR GetClassLongPtrW(HWND h, int i) { return ClassLongCore(h, i, true, false, 0, false); }
ULONG_PTR SetClassLongPtrA(HWND h, int i, LONG_PTR v) { return ClassLongCore(h, i, true, true, v, true); }
ULONG_PTR SetClassLongPtrW(HWND h, int i, LONG_PTR v) { return ClassLongCore(h, i, true, true, v, false); }

// The atom is the one negative index handled here; other indexes must leave room for two bytes
// inside the extra bytes.
WORD GetClassWord(HWND hwnd, int index) {
  if (index == GCW_ATOM) return static_cast<WORD>(ClassLongCore(hwnd, index, false, false, 0, true));
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || index < 0 || static_cast<size_t>(index) + 2 > w->cls->extra.size()) return 0;
  WORD v;
  memcpy(&v, &w->cls->extra[index], 2);
  return v;
}

// Writes extra bytes only, so GCW_ATOM and other negative indexes are refused. With 4 extra bytes
// the last usable offset is 2.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
  UserGuard g(UserLock());
  Wnd* w = FindWnd(hwnd);
  if (!w || index < 0 || static_cast<size_t>(index) + 2 > w->cls->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // The old value is read before the new one overwrites it.
  WORD v;
  memcpy(&v, &w->cls->extra[index], 2);
  memcpy(&w->cls->extra[index], &value, 2);
  return v;
}

// The ANSI and wide forms are exported under separate names. A new call needs its own line to be
// found by name.
PLATFORM_EXPORT("USER32.dll", "RegisterClassA", &RegisterClassA);
PLATFORM_EXPORT("USER32.dll", "RegisterClassW", &RegisterClassW);
PLATFORM_EXPORT("USER32.dll", "RegisterClassExA", &RegisterClassExA);
PLATFORM_EXPORT("USER32.dll", "RegisterClassExW", &RegisterClassExW);
PLATFORM_EXPORT("USER32.dll", "UnregisterClassA", &UnregisterClassA);
PLATFORM_EXPORT("USER32.dll", "UnregisterClassW", &UnregisterClassW);
PLATFORM_EXPORT("USER32.dll", "GetClassInfoA", &GetClassInfoA);
PLATFORM_EXPORT("USER32.dll", "GetClassInfoW", &GetClassInfoW);
PLATFORM_EXPORT("USER32.dll", "GetClassInfoExA", &GetClassInfoExA);
PLATFORM_EXPORT("USER32.dll", "GetClassInfoExW", &GetClassInfoExW);
PLATFORM_EXPORT("USER32.dll", "GetClassNameA", &GetClassNameA);
PLATFORM_EXPORT("USER32.dll", "GetClassNameW", &GetClassNameW);
PLATFORM_EXPORT("USER32.dll", "GetClassLongA", &GetClassLongA);
PLATFORM_EXPORT("USER32.dll", "GetClassLongW", &GetClassLongW);
PLATFORM_EXPORT("USER32.dll", "SetClassLongA", &SetClassLongA);
PLATFORM_EXPORT("USER32.dll", "SetClassLongW", &SetClassLongW);
PLATFORM_EXPORT("USER32.dll", "GetClassWord", &GetClassWord);
PLATFORM_EXPORT("USER32.dll", "SetClassWord", &SetClassWord);
