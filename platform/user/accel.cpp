// Accelerator tables: a handle table of entry lists, loading from
// RT_ACCELERATOR resources, and TranslateAccelerator. A matching key sends
// WM_COMMAND (high word 1) or, for a command of the window's system menu,
// WM_SYSCOMMAND; the menu holding the command first hears WM_INITMENU and
// WM_INITMENUPOPUP so it can update itself, and a disabled item there
// suppresses the command.
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_accelerators.h"
#include "platform/user/accel.h"
#include "platform/user/menu_object.h"

using namespace platform;

namespace {

// The process-wide handle table. A handle is a number taken from next, not an address, and both
// the map and next are touched only under the lock.
struct Tables {
  std::mutex lock;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  ULONG_PTR next = 0x00C00010;
};

Tables& T() {
  // Allocated on first use and never freed, so the tables can still be reached while other static
  // objects are being destroyed at exit.
  static Tables* t = new Tables;
  return *t;
}

HACCEL NewTable(std::vector<ACCEL> entries) {
  std::lock_guard<std::mutex> g(T().lock);
  HACCEL h;
  // Handles rise in steps of 4 (0x00C00010, 0x00C00014, ...) and start over once past 0x00CFFFF0.
  // After such a wrap a value may still belong to a live table, so values in use are skipped.
  do {
    h = reinterpret_cast<HACCEL>(T().next);
    T().next += 4;
    if (T().next > 0x00CFFFF0) T().next = 0x00C00010;
  } while (T().tables.count(h));
  T().tables[h] = std::move(entries);
  return h;
}

// Hands out a copy, so the caller works without the lock. Translate depends on this: the messages
// it sends may run handlers that create or destroy tables, and the mutex cannot be taken twice by
// one thread.
bool EntriesOf(HACCEL h, std::vector<ACCEL>* out) {
  std::lock_guard<std::mutex> g(T().lock);
  auto it = T().tables.find(h);
  if (it == T().tables.end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return false;
  }
  *out = it->second;
  return true;
}

HACCEL FromResource(HMODULE inst, HRSRC found) {
  // The last error stays as the failed resource lookup left it; only unreadable or malformed data
  // sets one here.
  if (!found) return nullptr;
  HGLOBAL data = LoadResource(inst, found);
  const void* p = data ? LockResource(data) : nullptr;
  std::vector<res::AcceleratorTemplate> parsed;
  if (!p || !res::ParseAcceleratorTable(p, SizeofResource(inst, found), &parsed)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::vector<ACCEL> entries;
  for (const auto& a : parsed) entries.push_back(ACCEL{a.flags, a.key, a.command});
  return NewTable(std::move(entries));
}

HACCEL Create(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> v(entries, entries + count);
  // Keeps the five known flag bits, so 0x8D is stored as 0x0D. The vector is a copy, and the
  // caller's array is not changed.
  for (ACCEL& a : v) a.fVirt &= FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
  return NewTable(std::move(v));
}

// Asking for 10 entries of a table of 3 copies and returns 3. An unknown handle gives 0, with the
// error set by EntriesOf.
int Copy(HACCEL h, LPACCEL dest, int count) {
  std::vector<ACCEL> v;
  if (!EntriesOf(h, &v)) return 0;
  if (!dest) return static_cast<int>(v.size());
  int n = std::min<int>(count, static_cast<int>(v.size()));
  for (int i = 0; i < n; ++i) dest[i] = v[static_cast<size_t>(i)];
  return n;
}

// The high bit of the key state means held down; the low bit is the toggle state and must be
// masked off.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Where a command lives in a menu: the popup holding it, its position in
// the top menu, and whether it is usable.
bool FindCommand(HMENU top, UINT cmd, HMENU* popup, int* topPos, bool* enabled) {
  using namespace platform::user::menu;
  Guard g(Lock());
  Menu* m = Peek(top);
  if (!m) return false;
  Menu* where;
  int idx;
  // A failed search returns before the results are written, so the caller's values survive;
  // Translate relies on that. On success, popup is null for an item directly in the top menu, and
  // topPos stays -1 when the popup is nested deeper than one level.
  if (!Locate(top, cmd, MF_BYCOMMAND, &where, &idx)) return false;
  *enabled = !(where->items[static_cast<size_t>(idx)].state & (MF_GRAYED | MF_DISABLED));
  *popup = where == m ? nullptr : where->handle;
  *topPos = -1;
  if (*popup)
    for (size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].sub == *popup) *topPos = static_cast<int>(i);
  return true;
}

// Returns 1 when an entry matched, even if its command is then suppressed, and 0 when the message
// should be handled as ordinary input.
int Translate(HWND hwnd, HACCEL h, LPMSG msg) {
  if (!msg || !hwnd) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !chr) return 0;
  std::vector<ACCEL> entries;
  if (!EntriesOf(h, &entries)) return 0;
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  // Bit 29 of a key message's lParam is set when Alt was held as the key was pressed, so it counts
  // even if the key state no longer shows Alt.
  bool alt = Down(VK_MENU) || ((msg->lParam >> 29) & 1);
  const ACCEL* hit = nullptr;
  for (const ACCEL& a : entries) {
    if (key && (a.fVirt & FVIRTKEY)) {
      if (a.key != (msg->wParam & 0xFFFF)) continue;
      // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. The
      // first matching entry wins, so table order matters.
      if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
          ((a.fVirt & FALT) != 0) != alt)
        continue;
      hit = &a;
      break;
    }
    if (chr && !(a.fVirt & FVIRTKEY)) {
      if (a.key != (msg->wParam & 0xFFFF)) continue;
      // Shift and Ctrl are not compared here, because the character code already reflects them.
      if (((a.fVirt & FALT) != 0) != alt) continue;
      hit = &a;
      break;
    }
  }
  if (!hit) return 0;
  UINT cmd = hit->cmd;
  // The focus may be in a child, while the menus and the enabled state belong to the root window.
  // The messages below still go to hwnd.
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top) top = hwnd;
  // A command of the system menu goes as a system command.
  HMENU sys = (GetWindowLongW(top, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(top, FALSE) : nullptr;
  HMENU popup = nullptr;
  int topPos = -1;
  bool enabled = true;
  // The system menu is searched first, so a command found in both menus is sent as a system
  // command.
  bool isSys = sys && FindCommand(sys, cmd, &popup, &topPos, &enabled);
  HMENU menu = isSys ? sys : GetMenu(top);
  bool inMenu = isSys || (menu && FindCommand(menu, cmd, &popup, &topPos, &enabled));
  // While the window is minimized or the mouse is captured, no menu messages are sent and the
  // state from the first lookup decides.
  if (inMenu && !IsIconic(top) && GetCapture() == nullptr) {
    // The menu brings itself up to date before its state is trusted.
    SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // For a command in the third popup of the menu bar, lParam carries position 2 and 0; for the
    // system menu it carries 0 and 1.
    if (popup)
      SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                   MAKELPARAM(isSys ? 0 : std::max(topPos, 0), isSys ? 1 : 0));
    HMENU again;
    int pos;
    // The handlers may just have enabled or grayed the item, so its state is read again. If they
    // removed it, the earlier state stands.
    FindCommand(menu, cmd, &again, &pos, &enabled);
  }
  if (inMenu && !enabled) return 1;
  // A disabled window, such as the owner of a modal dialog, swallows the key without a command;
  // system commands still pass.
  if (!IsWindowEnabled(top) && !isSys) return 1;
  if (isSys) SendMessageW(hwnd, WM_SYSCOMMAND, cmd, 0);
  else SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE inst, LPCWSTR name) {
  return FromResource(inst, FindResourceW(inst, name, reinterpret_cast<LPCWSTR>(RT_ACCELERATOR)));
}
HACCEL LoadAcceleratorsA(HINSTANCE inst, LPCSTR name) {
  return FromResource(inst, FindResourceA(inst, name, RT_ACCELERATOR));
}
// An entry holds no text, so the A and W forms share one implementation.
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) { return Create(entries, count); }
HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) { return Create(entries, count); }
int CopyAcceleratorTableA(HACCEL h, LPACCEL dest, int count) { return Copy(h, dest, count); }
int CopyAcceleratorTableW(HACCEL h, LPACCEL dest, int count) { return Copy(h, dest, count); }

// A translation already under way is unaffected, since it works on its own copy of the entries.
BOOL DestroyAcceleratorTable(HACCEL h) {
  std::lock_guard<std::mutex> g(T().lock);
  if (!T().tables.erase(h)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL h, LPMSG msg) { return Translate(hwnd, h, msg); }
int TranslateAcceleratorW(HWND hwnd, HACCEL h, LPMSG msg) { return Translate(hwnd, h, msg); }

// Both forms are listed because the plain names are only macros in the header.
PLATFORM_EXPORT("USER32.dll", "LoadAcceleratorsA", &LoadAcceleratorsA);
PLATFORM_EXPORT("USER32.dll", "LoadAcceleratorsW", &LoadAcceleratorsW);
PLATFORM_EXPORT("USER32.dll", "CreateAcceleratorTableA", &CreateAcceleratorTableA);
PLATFORM_EXPORT("USER32.dll", "CreateAcceleratorTableW", &CreateAcceleratorTableW);
PLATFORM_EXPORT("USER32.dll", "CopyAcceleratorTableA", &CopyAcceleratorTableA);
PLATFORM_EXPORT("USER32.dll", "CopyAcceleratorTableW", &CopyAcceleratorTableW);
PLATFORM_EXPORT("USER32.dll", "DestroyAcceleratorTable", &DestroyAcceleratorTable);
PLATFORM_EXPORT("USER32.dll", "TranslateAcceleratorA", &TranslateAcceleratorA);
PLATFORM_EXPORT("USER32.dll", "TranslateAcceleratorW", &TranslateAcceleratorW);
