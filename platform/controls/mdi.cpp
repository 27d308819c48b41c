// Compiled alone: file-local names it shares with another file of its folder.
// The MDI client window: creates, activates, maximises, restores, arranges
// and destroys the document windows, keeps their list in the frame's window
// menu, and tells the menu bar when a maximised child's controls belong there.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/crt.h"
#include "platform/controls/listbox_internal.h"
#include "platform/controls/mdi.h"
#include "platform/controls/mdi_internal.h"
#include "platform/user/menu.h"

namespace platform::controls {
namespace {

// A single hook serves the whole process, and the atomic lets one thread replace it while another
// loads it.
std::atomic<MdiMaximizedHook>& Hook() {
  static std::atomic<MdiMaximizedHook> h{nullptr};
  return h;
}

}  // namespace

// Hands back the hook that was in place, so a caller can restore it later. Passing null switches
// the calls off, since both call sites test the loaded pointer.
MdiMaximizedHook SetMdiMaximizedHook(MdiMaximizedHook hook) { return Hook().exchange(hook); }

// The class name is checked before slot 0 is read, because the extra bytes of another class would
// hold something else. A longer name cut to 15 characters cannot match by accident. The result is
// also null before WM_NCCREATE has filled the slot and after WM_NCDESTROY has cleared it.
MdiClient* MdiClientOf(HWND client) {
  if (!client) return nullptr;
  char cls[16] = {};
  GetClassNameA(client, cls, sizeof(cls));
  if (lstrcmpiA(cls, "MDIClient") != 0) return nullptr;
  return reinterpret_cast<MdiClient*>(GetWindowLongPtrA(client, 0));
}

MdiClient* MdiClientOfChild(HWND child) {
  if (!(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_MDICHILD)) return nullptr;
  return MdiClientOf(GetParent(child));
}

// Null means that no child is maximised any more. The early return keeps the hook and the title
// update to real changes, and the field is set first so that a hook looking back at this object
// sees the new state.
void MdiClient::SetMaximized(HWND child) {
  if (maximized == child) return;
  maximized = child;
  if (auto h = Hook().load()) h(frame, child);
  UpdateFrameTitle();
}

// Starts from frameTitle each time rather than from the frame's current text, so repeated updates
// do not pile up suffixes. With frameTitle "Editor" and a maximised child "a.txt" the result is
// "Editor - [a.txt]"; with an empty frameTitle it is "[a.txt]".
void MdiClient::UpdateFrameTitle() {
  if (!frame) return;
  std::string title = frameTitle;
  if (maximized) {
    char child[256] = {};
    GetWindowTextA(maximized, child, sizeof(child));
    if (child[0]) title += (title.empty() ? "" : " - ") + std::string("[") + child + "]";
  }
  // The frame's own text changes without passing through its procedure.
  settingTitle = true;
  DefWindowProcA(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
  settingTitle = false;
}

// Erasing first keeps each window in the list once. The list is in order of creation, not z-order,
// and RenumberIds derives the ids from it.
void MdiClient::Remember(HWND child) {
  children.erase(std::remove(children.begin(), children.end(), child), children.end());
  children.push_back(child);
}

// Takes the child out of the list before anything else, so neither the renumbering nor the menu
// can see it again. Reached from WM_MDIDESTROY and from WM_PARENTNOTIFY, each of which first
// checks that the child is listed.
void MdiClient::Forget(HWND child) {
  children.erase(std::remove(children.begin(), children.end(), child), children.end());
  if (maximized == child) SetMaximized(nullptr);
  if (active == child) {
    // The next document window in z-order takes over.
    HWND next = nullptr;
    // GetWindow walks from the top of the z-order down, and the search ends at the first visible
    // window that is in the list.
    for (HWND w = GetWindow(hwnd, GW_CHILD); w && !next; w = GetWindow(w, GW_HWNDNEXT))
      if (w != child && IsWindowVisible(w) && std::count(children.begin(), children.end(), w)) next = w;
    // The leaving window hears that it lost the activation while it can
    // still act on it (a frame drops its document's menu and view state).
    if (IsWindow(child)) {
      SendMessageA(child, WM_NCACTIVATE, FALSE, 0);
      SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), reinterpret_cast<LPARAM>(next));
    }
    // With active cleared, Activate finds no old window, so the leaving one is not told twice. If
    // there is no successor, active stays null.
    active = nullptr;
    if (next) Activate(next);
  }
  // The ids must be settled before the menu is rebuilt, because RefreshMenu reads them from the
  // windows.
  RenumberIds();
  RefreshMenu();
}

// Keeps the ids consecutive from firstId. When the second of three children goes, the third moves
// from firstId + 2 to firstId + 1.
void MdiClient::RenumberIds() {
  for (size_t i = 0; i < children.size(); ++i)
    SetWindowLongPtrA(children[i], GWLP_ID, static_cast<LONG_PTR>(firstId + i));
}

void MdiClient::Activate(HWND child) {
  // Activating the active child again sends no messages and only brings the focus back. That
  // happens only while the client's top-level window is the active one, so focus is not pulled
  // from another window.
  if (child == active) {
    if (child && GetFocus() != child && !IsChild(child, GetFocus()) && GetActiveWindow() == GetAncestor(hwnd, GA_ROOT))
      SetFocus(child);
    return;
  }
  HWND old = active;
  // A maximised document window hands its state to the next.
  bool wasMax = maximized && maximized == old;
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  // Changes between the two notifications: a query during the old window's handlers still gets the
  // old one, and during the new window's handlers the new one.
  active = child;
  if (!child) {
    RefreshMenu();
    return;
  }
  if (wasMax && child && !IsZoomed(child)) {
    ShowWindow(child, SW_MAXIMIZE);
    // The old window may have been destroyed by its own handler, hence the IsWindow test.
    if (IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_RESTORE);
  }
  // Raising the child matters beyond its looks: Forget and WM_MDINEXT pick their next window by
  // z-order.
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  HWND root = GetAncestor(hwnd, GA_ROOT);
  // Skipped when the focus is already inside the child, for instance because its WM_MDIACTIVATE
  // handler chose a control.
  if (GetActiveWindow() == root && !IsChild(child, GetFocus())) SetFocus(child);
  RefreshMenu();
}

void MdiClient::RefreshMenu() {
  if (!windowMenu || !IsMenu(windowMenu)) return;
  // Drop what was listed before, with the separator that opened the list.
  int n = GetMenuItemCount(windowMenu);
  // Runs backwards, so a deletion does not shift the positions still to be visited. Ids from
  // firstId up to firstId + 0xFFF count as list entries.
  for (int i = n - 1; i >= 0; --i) {
    UINT id = GetMenuItemID(windowMenu, i);
    if (id >= firstId && id < firstId + 0x1000) DeleteMenu(windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  n = GetMenuItemCount(windowMenu);
  // The flag tells a separator added here from one the application put at the end of its own menu,
  // which has to stay.
  if (n > 0 && listedSeparator && (GetMenuState(windowMenu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(windowMenu, static_cast<UINT>(n - 1), MF_BYPOSITION);
  listedSeparator = false;
  std::vector<HWND> shown;
  for (HWND c : children)
    if (IsWindowVisible(c)) shown.push_back(c);
  if (shown.empty()) return;
  if (GetMenuItemCount(windowMenu) > 0) {
    AppendMenuA(windowMenu, MF_SEPARATOR, 0, nullptr);
    listedSeparator = true;
  }
  // Lists the first nine visible children in creation order, with the digit as access key. The
  // digit need not match the id: if the first child is hidden, item 1 carries firstId + 1.
  for (size_t i = 0; i < shown.size() && i < 9; ++i) {
    char title[200] = {};
    GetWindowTextA(shown[i], title, sizeof(title));
    char item[256];
    snprintf(item, sizeof(item), "&%d %s", static_cast<int>(i + 1), title);
    UINT id = static_cast<UINT>(GetDlgCtrlID(shown[i]));
    AppendMenuA(windowMenu, MF_STRING | (shown[i] == active ? MF_CHECKED : 0), id, item);
  }
}

HWND MdiClient::Create(const MDICREATESTRUCTA& mcs) {
  DWORD style = mcs.style;
  DWORD clientStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (!(clientStyle & MDIS_ALLCHILDSTYLES))
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  style &= ~static_cast<DWORD>(WS_POPUP);
  bool show = !(style & WS_DISABLED) || true;
  // A new document opens maximised when another one already is, even if its own style does not ask
  // for it.
  bool maximizeNew = maximized != nullptr || (style & WS_MAXIMIZE);
  // Created hidden and unmaximised, so the child is in the list and has its id before it is shown.
  style &= ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);
  RECT rc;
  GetClientRect(hwnd, &rc);
  int x = mcs.x, y = mcs.y, cx = mcs.cx, cy = mcs.cy;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // Default positions step down a diagonal of eight places and then start over. With a step of 27,
  // the third child goes to 54,54 and the ninth back to 0,0. A default x also replaces whatever y
  // was given.
  int slot = static_cast<int>(children.size() % 8);
  if (x == CW_USEDEFAULT) {
    x = slot * step;
    y = slot * step;
  }
  // Three quarters of the client with a lower limit: a client of 800 by 600 gives 600 by 450, and
  // one 100 wide still gives 100.
  if (cx == CW_USEDEFAULT) cx = std::max<int>(rc.right * 3 / 4, 100);
  if (cy == CW_USEDEFAULT) cy = std::max<int>(rc.bottom * 3 / 4, 80);
  UINT id = firstId + static_cast<UINT>(children.size());
  // The child finds this structure through lpCreateParams in its CREATESTRUCT. It is a local, so
  // the pointer holds only until CreateWindowExA returns.
  MDICREATESTRUCTA copy = mcs;
  HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style, x, y, cx, cy, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               reinterpret_cast<HINSTANCE>(mcs.hOwner), &copy);
  if (!child) return nullptr;
  Remember(child);
  RenumberIds();
  if (show) ShowWindow(child, maximizeNew ? SW_SHOWMAXIMIZED : SW_SHOW);
  Activate(child);
  return child;
}

// Works on visible document windows that are not minimised, collected from the top of the z-order
// down.
void MdiClient::Arrange(UINT msg, UINT flags) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  std::vector<HWND> list;
  for (HWND w = GetWindow(hwnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!std::count(children.begin(), children.end(), w) || !IsWindowVisible(w) || IsIconic(w)) continue;
    if ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(w)) continue;
    list.push_back(w);
  }
  if (list.empty()) return;
  if (maximized) ShowWindow(maximized, SW_RESTORE);
  if (msg == WM_MDICASCADE) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int cx = std::max<int>(rc.right * 3 / 4, 100), cy = std::max<int>(rc.bottom * 3 / 4, 80);
    int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
      HWND w = list[static_cast<size_t>(n - 1 - i)];  // the top window lands last, in front
      SetWindowPos(w, HWND_TOP, i * step, i * step, cx, cy, SWP_NOACTIVATE);
    }
    return;
  }
  int n = static_cast<int>(list.size());
  // Finds the smallest square grid that holds n windows, then drops the rows not needed. Five
  // windows give 3 columns and 2 rows; the horizontal flag swaps that to 2 columns and 3 rows.
  int cols = 1;
  while (cols * cols < n) ++cols;
  int rows = (n + cols - 1) / cols;
  bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
  if (horizontal) std::swap(cols, rows);
  for (int i = 0; i < n; ++i) {
    // Horizontal tiling fills column by column, the other kind row by row. Of two windows, the
    // first kind stacks them and the second sets them side by side.
    int c = horizontal ? i / rows : i % cols;
    int r = horizontal ? i % rows : i / cols;
    int w = rc.right / cols, h = rc.bottom / rows;
    SetWindowPos(list[static_cast<size_t>(i)], nullptr, c * w, r * h, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

namespace {

// The MdiClient lives from WM_NCCREATE to WM_NCDESTROY, with its pointer in slot 0. Messages
// outside that span find null there, hence the tests of mc.
LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MdiClient* mc = reinterpret_cast<MdiClient*>(GetWindowLongPtrA(hwnd, 0));
  switch (msg) {
    case WM_NCCREATE: {
      mc = new MdiClient;
      mc->hwnd = hwnd;
      SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(mc));
      // Falls through to DefWindowProcA, whose nonzero answer lets the creation go on.
      break;
    }
    case WM_NCDESTROY:
      // Cleared before the delete, so that a later lookup gets null and not a dangling pointer.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete mc;
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      mc->frame = GetParent(hwnd);
      auto* ccs = cs ? reinterpret_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      if (ccs) {
        mc->windowMenu = reinterpret_cast<HMENU>(ccs->hWindowMenu);
        mc->firstId = ccs->idFirstChild;
      }
      char title[256] = {};
      if (mc->frame) GetWindowTextA(mc->frame, title, sizeof(title));
      // The frame's text at this moment becomes the base that UpdateFrameTitle builds on.
      mc->frameTitle = title;
      return 0;
    }
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCTA*>(lp);
      if (!mcs || !mc) return 0;
      return reinterpret_cast<LRESULT>(mc->Create(*mcs));
    }
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (!mc || !std::count(mc->children.begin(), mc->children.end(), child)) return 0;
      // Comes before DestroyWindow so the child gets its deactivation messages while alive. The
      // WM_PARENTNOTIFY that follows then finds it unlisted and does nothing.
      mc->Forget(child);
      DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wp);
      if (mc && std::count(mc->children.begin(), mc->children.end(), child)) mc->Activate(child);
      return 0;
    }
    case WM_MDIGETACTIVE:
      if (lp) *reinterpret_cast<BOOL*>(lp) = mc && mc->maximized && mc->maximized == mc->active;
      return reinterpret_cast<LRESULT>(mc ? mc->active : nullptr);
    // Steps through the visible, enabled documents in z-order. With A active in the order A, B, C,
    // a zero lp raises B and sinks A, giving B, C, A, so the next step reaches C. A nonzero lp
    // raises C instead, giving C, A, B.
    case WM_MDINEXT: {
      if (!mc || mc->children.empty()) return 0;
      HWND from = wp ? reinterpret_cast<HWND>(wp) : mc->active;
      std::vector<HWND> order;
      for (HWND w = GetWindow(hwnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (std::count(mc->children.begin(), mc->children.end(), w) && IsWindowVisible(w) && IsWindowEnabled(w))
          order.push_back(w);
      if (order.size() < 2) return 0;
      auto it = std::find(order.begin(), order.end(), from);
      if (it == order.end()) return 0;
      HWND target;
      if (lp) {
        target = order.back();  // the window at the bottom comes up
      } else {
        target = (it + 1 == order.end()) ? order.front() : *(it + 1);
      }
      mc->Activate(target);
      // The one left behind goes to the bottom, so the next step reaches a new one.
      if (!lp && from != target) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MDIMAXIMIZE:
      if (wp) ShowWindow(reinterpret_cast<HWND>(wp), SW_MAXIMIZE);
      return 0;
    case WM_MDIRESTORE:
      if (wp) ShowWindow(reinterpret_cast<HWND>(wp), SW_RESTORE);
      return 0;
    case WM_MDITILE:
    case WM_MDICASCADE:
      if (mc) mc->Arrange(msg, static_cast<UINT>(wp));
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIconicWindows(hwnd);
      return 0;
    case WM_MDISETMENU: {
      if (!mc) return 0;
      HMENU old = mc->frame ? GetMenu(mc->frame) : nullptr;
      HMENU frameMenu = reinterpret_cast<HMENU>(wp);
      HMENU windowMenu = reinterpret_cast<HMENU>(lp);
      if (windowMenu && windowMenu != mc->windowMenu) {
        HMENU keep = mc->windowMenu;
        // The old menu loses the list of windows.
        std::vector<HWND> saved;
        // With the children swapped out, RefreshMenu finds nothing to show and only removes its
        // entries and separator from the old menu.
        saved.swap(mc->children);
        mc->RefreshMenu();
        mc->children.swap(saved);
        (void)keep;
        mc->windowMenu = windowMenu;
        // The flag described the old menu; nothing has been added to the new one yet.
        mc->listedSeparator = false;
      }
      if (frameMenu && mc->frame) SetMenu(mc->frame, frameMenu);
      mc->RefreshMenu();
      // The hook is called directly because SetMaximized returns early for an unchanged child,
      // while the new menu bar still has to learn of it.
      if (mc->maximized)
        if (auto h = Hook().load()) h(mc->frame, mc->maximized);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
      if (mc) {
        mc->RefreshMenu();
        if (mc->frame) DrawMenuBar(mc->frame);
      }
      return reinterpret_cast<LRESULT>(mc && mc->frame ? GetMenu(mc->frame) : nullptr);
    case WM_PARENTNOTIFY:
      // Catches children destroyed by other ways than WM_MDIDESTROY. The notice arrives while the
      // window still exists, so Forget can still send it messages.
      if (mc && LOWORD(wp) == WM_DESTROY) {
        HWND child = reinterpret_cast<HWND>(lp);
        if (std::count(mc->children.begin(), mc->children.end(), child)) mc->Forget(child);
      }
      return 0;
    case WM_SETFOCUS:
      if (mc && mc->active && IsWindow(mc->active)) SetFocus(mc->active);
      return 0;
    case WM_SIZE:
      if (mc && mc->maximized && IsWindow(mc->maximized)) {
        // The maximised window keeps covering the client.
        RECT r{0, 0, LOWORD(lp), HIWORD(lp)};
        // Grows the rectangle outwards so that the child's client area, not its frame, fills the
        // MDI client. With 4 pixel borders and a 19 pixel caption, the child's corner lands at
        // -4,-23, outside the visible area.
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(mc->maximized, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(mc->maximized, GWL_EXSTYLE)));
        SetWindowPos(mc->maximized, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_APPWORKSPACE));
      // Nonzero says the background is done, so it is not erased again.
      return 1;
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void EnsureMdiClientClass() {
  // The static's initialiser runs once, even with several threads, so repeated calls register
  // nothing further.
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MdiClientProc;
    // Room for the one pointer kept at offset 0, which MdiClientOf and the window procedure read.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = u"MDIClient";
    return RegisterAnsiSystemClass(wc) != 0;
  }();
  (void)done;
}

namespace {
// Registers the class during static initialisation. Code in another file's initialisers may run
// earlier and has to call EnsureMdiClientClass itself.
[[maybe_unused]] const bool kRegistered = (EnsureMdiClientClass(), true);
}

}  // namespace platform::controls
