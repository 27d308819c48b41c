// The modal menu loop shared by popup menus (TrackPopupMenu), the menu bar
// (SC_KEYMENU, SC_MOUSEMENU) and the system menu. A session holds the mouse
// capture for its owner and reads the thread's queue itself: each message
// goes through the WH_MSGFILTER hook (MSGF_MENU) first; mouse and keyboard
// input drive the menus; everything else is dispatched. The owner hears
// WM_ENTERMENULOOP, WM_SETCURSOR, WM_INITMENU, WM_INITMENUPOPUP as each
// popup opens, WM_MENUSELECT on each highlight, WM_MENUCHAR for unmatched
// characters, WM_ENTERIDLE whenever the queue runs dry, and at the end
// WM_MENUSELECT with 0xFFFF, WM_UNINITMENUPOPUP, WM_EXITMENULOOP and the
// posted command.
#include <algorithm>

#include "platform/kernel/replaceable.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menu_track.h"
#include "platform/user/menu_window.h"
#include "platform/user/menubar.h"

namespace platform::user::menu {
namespace {

// One open popup of a session. levels[0] hangs from the bar entry or the tracked point, each later
// level from an item of the one before it, and the last is the deepest. sel is -1 while nothing is
// highlighted. system is passed on from parent to submenu, so a choice made deep inside a system
// menu still ends as WM_SYSCOMMAND.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int sel = -1;
  bool system = false;
};

// A top-level choice of a bar session: the system menu or a bar item.
struct Entry {
  // Null for a bar item that is a plain command; such an entry can be highlighted but has no popup
  // to open.
  HMENU sub = nullptr;
  // A position in the bar menu, not in the entries list. The two differ once a system menu entry
  // comes first or a separator is left out.
  int barItem = -1;  // -1: the system menu
  RECT rect{};       // screen
};

// What lies under a screen point. A level with item -1 means the point is on a popup but not on a
// selectable item. entry is looked at when no popup contains the point, so level and entry are not
// both set.
struct Hit {
  int level = -1, item = -1, entry = -1;
};

// The whole state of one tracking run, kept on the stack of TrackBar or TrackPopup. Handlers don't
// leave the loop directly: they set done, and Loop stops at its next test. chosen separates a
// picked command from a cancelled session. An empty levels list with entrySel set means that the
// bar is active but no popup is open.
struct Session {
  HWND owner = nullptr;
  UINT flags = 0;
  bool popupMode = false;  // TrackPopupMenu or the system menu at a point
  bool notify = true;
  HMENU barMenu = nullptr;
  // Filled by BuildEntries before the session begins and not changed afterwards, so handlers may
  // hold references into it while messages are sent. It stays empty for popup sessions.
  std::vector<Entry> entries;
  int entrySel = -1;
  std::vector<Level> levels;
  // Set by each key press and cleared by a click on a bar entry. While it is set and no popup is
  // open, moving the mouse over the bar leaves the selection alone.
  bool keyboard = false;
  bool done = false;
  bool chosen = false;
  // The result, filled by Choose. The menu and position are kept beside the id because a menu with
  // MNS_NOTIFYBYPOS reports those instead of the id.
  UINT cmd = 0;
  HMENU cmdMenu = nullptr;
  int cmdPos = -1;
  bool cmdSystem = false;
  // Id of the thread timer that opens a submenu after hovering, 0 when none runs. timerLevel and
  // timerItem record what was hovered, so that a late tick can be recognised as stale.
  UINT_PTR timer = 0;
  size_t timerLevel = 0;
  int timerItem = -1;
  // True once Alt went down during the session. The release of the Alt press that started the menu
  // therefore doesn't end it.
  bool altDown = false;
  DWORD openedAt = 0;
  // The session this one interrupted, for menus nested through TPM_RECURSE. CancelTracking walks
  // this chain.
  Session* outer = nullptr;
};

// The innermost session of this thread. It points at a stack object, so Begin and Finish have to
// run as a pair.
thread_local Session* current = nullptr;

// Copies the item out under the lock, so the caller can send messages afterwards without holding
// it. An index of -1 or one past the end fails, which covers an owner that removed items during a
// message.
bool ItemOf(HMENU h, int i, Item* out) {
  Guard g(Lock());
  Menu* m = Peek(h);
  if (!m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return false;
  *out = m->items[static_cast<size_t>(i)];
  return true;
}

int CountOf(HMENU h) {
  Guard g(Lock());
  Menu* m = Peek(h);
  return m ? static_cast<int>(m->items.size()) : 0;
}

// Changes the state bit without painting; callers redraw the popup or the bar themselves. A menu
// or item that is gone by now is skipped.
void SetHilite(HMENU h, int i, bool on) {
  Guard g(Lock());
  Menu* m = Peek(h);
  if (!m || i < 0 || static_cast<size_t>(i) >= m->items.size()) return;
  if (on) m->items[static_cast<size_t>(i)].state |= MFS_HILITE;
  else m->items[static_cast<size_t>(i)].state &= ~static_cast<UINT>(MFS_HILITE);
}

void SetBarOpen(Session& s, bool open) {
  Guard g(Lock());
  if (Menu* m = Peek(s.barMenu)) m->barOpen = open;
}

// Grayed items count as selectable: they can be highlighted and reported, and Enabled is tested
// separately when one is to be executed. Only separators are passed over.
bool Selectable(const Item& it) { return !(it.type & MFT_SEPARATOR); }
bool Enabled(const Item& it) { return !(it.state & (MF_GRAYED | MF_DISABLED)); }

// The next selectable item from `from` in direction `step`, wrapping.
int NextSelectable(HMENU h, int from, int step) {
  // Tries n positions at most, ending with `from` itself, so a lone selectable item is found again
  // and a menu of separators gives -1.
  int n = CountOf(h);
  if (n <= 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    // A negative start enters at the near end: 0 going forward, n - 1 going back. Adding n keeps
    // the remainder from going negative: with 4 items, 0 stepping -1 gives (0 - 1 + 4) % 4 = 3,
    // and 3 stepping 1 gives 0.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    Item it;
    if (ItemOf(h, i, &it) && Selectable(it)) return i;
  }
  return -1;
}

RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Places a popup for TrackPopup in three steps: flip it to the other side of the point if it
// overflows right or bottom, clamp it into the work area, then move it off the excluded rectangle.
POINT FitOnWorkArea(POINT at, SIZE size, const RECT& avoid, bool haveAvoid, bool vertical) {
  RECT work = WorkAreaRect();
  // With a right edge of 1920, a 200 wide popup at 1800 would end at 2000, so it is flipped to
  // 1600 and ends at the point instead.
  if (at.x + size.cx > work.right) at.x = std::max<LONG>(work.left, at.x - size.cx);
  if (at.y + size.cy > work.bottom) at.y = std::max<LONG>(work.top, at.y - size.cy);
  // The inner max matters for a popup wider than the work area: the upper bound would otherwise
  // drop below the lower one, which std::clamp does not allow. Such a popup starts at the left
  // edge.
  at.x = std::clamp<LONG>(at.x, work.left, std::max<LONG>(work.left, work.right - size.cx));
  at.y = std::clamp<LONG>(at.y, work.top, std::max<LONG>(work.top, work.bottom - size.cy));
  if (haveAvoid) {
    RECT r{at.x, at.y, at.x + size.cx, at.y + size.cy}, x;
    if (IntersectRect(&x, &r, &avoid)) {
      // vertical moves the popup below the excluded rectangle or else above it; otherwise right of
      // it or else left. If neither side has room, the popup stays where it is and overlaps.
      if (vertical) {
        if (avoid.bottom + size.cy <= work.bottom) at.y = avoid.bottom;
        else if (avoid.top - size.cy >= work.top) at.y = avoid.top - size.cy;
      } else {
        if (avoid.right + size.cx <= work.right) at.x = avoid.right;
        else if (avoid.left - size.cx >= work.left) at.x = avoid.left - size.cx;
      }
    }
  }
  return at;
}

void SendSelect(Session& s, HMENU h, int i, bool system, bool mouse) {
  if (!s.notify) return;
  Item it;
  if (!ItemOf(h, i, &it)) return;
  UINT flags = (LegacyFlags(it) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (system ? MF_SYSMENU : 0)) & 0xFFFF;
  // WM_MENUSELECT carries a position for an item with a submenu and the command id for the others.
  UINT id = it.sub ? static_cast<UINT>(i) : it.id;
  SendW(s.owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(h));
}

void KillShowTimer(Session& s) {
  if (s.timer) KillTimer(nullptr, s.timer);
  s.timer = 0;
  s.timerItem = -1;
}

// Closes levels from the deepest up until n remain; 0 closes them all. The size is tested anew on
// each pass because the owner's code runs inside WM_UNINITMENUPOPUP.
void CloseFrom(Session& s, size_t n) {
  while (s.levels.size() > n) {
    Level l = s.levels.back();
    // Removed from the list before its window is hidden and the owner is told, so code running
    // from those calls no longer finds the closing level in the session.
    s.levels.pop_back();
    if (l.sel >= 0) SetHilite(l.menu, l.sel, false);
    HidePopupWindow(l.wnd);
    if (s.notify && IsWindow(s.owner))
      SendW(s.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), MAKELPARAM(0, l.system ? MF_SYSMENU : 0));
  }
  // A pending submenu timer dies with its level. One that belongs to a level still open, below n,
  // keeps running.
  if (s.timer && s.timerLevel >= n) KillShowTimer(s);
}

// Moves the highlight of level L to item i, or clears it with -1. Deeper popups close first
// because they hang from the old item. Selecting the current item again returns early, which keeps
// its open submenu in place.
void SelectItem(Session& s, size_t L, int i, bool mouse) {
  if (L >= s.levels.size() || s.levels[L].sel == i) return;
  CloseFrom(s, L + 1);
  Level& lv = s.levels[L];
  if (lv.sel >= 0) SetHilite(lv.menu, lv.sel, false);
  lv.sel = i;
  // Copied out because SendSelect runs the owner's code, which may change levels and leave lv
  // dangling.
  HMENU h = lv.menu;
  bool system = lv.system;
  HWND w = lv.wnd;
  if (i >= 0) SetHilite(h, i, true);
  RedrawPopupWindow(w);
  if (i >= 0) SendSelect(s, h, i, system, mouse);
}

// Opens `sub` as the next level; `anchor` is the screen rectangle of what
// it hangs from (a bar entry: below it; a popup item: beside it).
bool OpenLevel(Session& s, HMENU sub, int index, bool system, const RECT& anchor, bool fromBar, bool selectFirst) {
  // Before the owner is told, so that its WM_INITMENUPOPUP handler sees the refreshed system menu
  // and has the last word on it.
  if (system) UpdateSystemMenu(s.owner, sub);
  if (s.notify)
    SendW(s.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, system ? 1 : 0));
  // Tested after the message because the owner may fill, empty or destroy the menu there, or end
  // the session. Layout also has to wait for this, since it measures the final items.
  if (s.done || !IsMenu(sub) || CountOf(sub) == 0) return false;
  SIZE size = LayoutPopup(sub, s.owner);
  RECT work = WorkAreaRect();
  POINT at;
  if (fromBar) {
    at = POINT{anchor.left, anchor.bottom};
    // Flips above the entry if there isn't room below but there is above. With a work area from 0
    // to 1000, an entry from 900 to 920 and a popup 300 high, 1220 is too low and 600 fits, so it
    // opens at 600.
    if (at.y + size.cy > work.bottom && anchor.top - size.cy >= work.top) at.y = anchor.top - size.cy;
    if (at.x + size.cx > work.right) at.x = std::max<LONG>(work.left, work.right - size.cx);
  } else {
    // Overlaps the parent by the frame width and starts one frame higher, which lines the first
    // item up with the parent item. If the right side lacks room, the popup goes to the parent's
    // left with the same overlap.
    at = POINT{anchor.right - kPopupFrame, anchor.top - kPopupFrame};
    if (at.x + size.cx > work.right) at.x = std::max<LONG>(work.left, anchor.left - size.cx + kPopupFrame);
    if (at.y + size.cy > work.bottom) at.y = std::max<LONG>(work.top, work.bottom - size.cy);
  }
  HWND w = ShowPopupWindow(sub, s.owner, at, size, s.keyboard);
  if (!w) return false;
  // Has to be in the list before SelectItem, which addresses the popup by its level index.
  s.levels.push_back(Level{sub, w, -1, system});
  if (selectFirst) SelectItem(s, s.levels.size() - 1, NextSelectable(sub, -1, 1), false);
  return true;
}

// Popup items are laid out relative to the popup, so the window's origin turns them into screen
// coordinates. A vanished item gives an empty rectangle.
RECT ItemScreenRect(const Level& lv, int i) {
  Item it;
  if (!ItemOf(lv.menu, i, &it)) return RECT{};
  RECT wr = WindowRectOf(lv.wnd);
  OffsetRect(&it.rect, wr.left, wr.top);
  return it.rect;
}

void OpenSubmenuOf(Session& s, size_t L, int i, bool selectFirst) {
  Item it;
  if (L >= s.levels.size() || !ItemOf(s.levels[L].menu, i, &it) || !it.sub) return;
  // The submenu is already showing, so it isn't reopened and the owner gets no second
  // WM_INITMENUPOPUP. A keyboard request still puts the highlight on its first item if it has
  // none.
  if (s.levels.size() > L + 1 && s.levels[L + 1].menu == it.sub) {
    if (selectFirst && s.levels[L + 1].sel < 0)
      SelectItem(s, L + 1, NextSelectable(it.sub, -1, 1), false);
    return;
  }
  CloseFrom(s, L + 1);
  OpenLevel(s, it.sub, i, s.levels[L].system, ItemScreenRect(s.levels[L], i), false, selectFirst);
}

// Records the choice and ends the loop. Nothing is sent here: Finish reports the command once the
// popups are closed and the capture is released.
void Choose(Session& s, HMENU h, int i, const Item& it, bool system) {
  s.chosen = true;
  s.cmd = it.id;
  s.cmdMenu = h;
  s.cmdPos = i;
  s.cmdSystem = system;
  s.done = true;
}

// Enter or a click on an item: a submenu opens, a command ends the session.
void Execute(Session& s, size_t L, int i, bool byKeyboard) {
  Item it;
  if (L >= s.levels.size() || !ItemOf(s.levels[L].menu, i, &it) || !Selectable(it)) return;
  if (it.sub) {
    OpenSubmenuOf(s, L, i, byKeyboard);
    return;
  }
  // Enter or a mnemonic on a disabled item closes the menu without a command, while a click on it
  // leaves the menu open.
  if (!Enabled(it)) {
    if (byKeyboard) s.done = true;
    return;
  }
  Choose(s, s.levels[L].menu, i, it, s.levels[L].system);
}

// Makes bar entry e the active one, or none with -1, and opens its popup if asked. Open popups are
// closed first even when e is already selected, so calling it again for the same entry reopens the
// popup.
void SelectEntry(Session& s, int e, bool open, bool selectFirst, bool mouse) {
  CloseFrom(s, 0);
  if (s.entrySel >= 0 && s.entrySel != e && s.entries[static_cast<size_t>(s.entrySel)].barItem >= 0)
    SetHilite(s.barMenu, s.entries[static_cast<size_t>(s.entrySel)].barItem, false);
  s.entrySel = e;
  SetBarOpen(s, false);
  if (e < 0) {
    RepaintMenuBar(s.owner);
    return;
  }
  const Entry en = s.entries[static_cast<size_t>(e)];
  if (en.barItem >= 0) {
    SetHilite(s.barMenu, en.barItem, true);
    SendSelect(s, s.barMenu, en.barItem, false, mouse);
  } else if (s.notify) {
    // The system menu is not an item of the bar, so SendSelect can't describe it and the message
    // is put together by hand.
    SendW(s.owner, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE | MF_SYSMENU | (mouse ? MF_MOUSESELECT : 0)),
          reinterpret_cast<LPARAM>(en.sub));
  }
  if (open && en.sub) {
    // Set and painted before OpenLevel so the bar already shows the entry as open while the owner
    // handles WM_INITMENUPOPUP. It is taken back if no popup appears, for example because the menu
    // is empty.
    SetBarOpen(s, true);
    RepaintMenuBar(s.owner);
    if (!OpenLevel(s, en.sub, en.barItem >= 0 ? en.barItem : 0, en.barItem < 0, en.rect, true, selectFirst))
      SetBarOpen(s, false);
  }
  RepaintMenuBar(s.owner);
}

Hit HitTest(Session& s, POINT pt) {
  Hit h;
  // Searches from the deepest level, since a submenu overlaps its parent. A popup that contains
  // the point ends the search even between items, so what it covers isn't hit.
  for (int L = static_cast<int>(s.levels.size()) - 1; L >= 0; --L) {
    RECT wr = WindowRectOf(s.levels[static_cast<size_t>(L)].wnd);
    if (!PtInRect(&wr, pt)) continue;
    h.level = L;
    Menu m;
    if (Snapshot(s.levels[static_cast<size_t>(L)].menu, &m)) {
      POINT c{pt.x - wr.left, pt.y - wr.top};
      for (size_t i = 0; i < m.items.size(); ++i)
        if (PtInRect(&m.items[i].rect, c) && Selectable(m.items[i])) h.item = static_cast<int>(i);
    }
    return h;
  }
  for (size_t e = 0; e < s.entries.size(); ++e)
    if (PtInRect(&s.entries[e].rect, pt)) h.entry = static_cast<int>(e);
  return h;
}

// Moving over a new item selects it at once, but its submenu waits for the timer. Moving over
// another bar entry switches popups directly if one is open.
void OnMouseMove(Session& s, POINT pt) {
  Hit h = HitTest(s, pt);
  if (h.level >= 0) {
    size_t L = static_cast<size_t>(h.level);
    if (h.item >= 0 && h.item != s.levels[L].sel) {
      SelectItem(s, L, h.item, true);
      Item it;
      if (ItemOf(s.levels[L].menu, h.item, &it) && it.sub) {
        KillShowTimer(s);
        // Stays in force if the system setting can't be read. Below, a delay of 0 is raised to 1
        // for the timer.
        UINT delay = 400;
        SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        s.timer = SetTimer(nullptr, 0, std::max<UINT>(delay, 1), nullptr);
        s.timerLevel = L;
        s.timerItem = h.item;
      }
    } else if (h.item < 0 && s.levels.size() == L + 1) {
      SelectItem(s, L, -1, true);
    }
    return;
  }
  if (h.entry >= 0) {
    if (h.entry != s.entrySel && (!s.levels.empty() || !s.keyboard)) SelectEntry(s, h.entry, !s.levels.empty(), false, true);
    return;
  }
  // Outside everything, a plain item loses its highlight, but an item with a submenu keeps it so
  // that the pointer can travel across to the popup.
  if (!s.levels.empty() && s.levels.back().sel >= 0) {
    Item it;
    if (ItemOf(s.levels.back().menu, s.levels.back().sel, &it) && !it.sub) SelectItem(s, s.levels.size() - 1, -1, true);
  }
}

// Pressing on an item with a submenu opens it without waiting for the timer. A press on a plain
// item does nothing yet: the command runs on release, in OnButtonUp.
void OnButtonDown(Session& s, POINT pt, UINT msg) {
  Hit h = HitTest(s, pt);
  if (h.level >= 0) {
    Item it;
    if (h.item >= 0 && ItemOf(s.levels[static_cast<size_t>(h.level)].menu, h.item, &it) && it.sub) {
      SelectItem(s, static_cast<size_t>(h.level), h.item, true);
      OpenSubmenuOf(s, static_cast<size_t>(h.level), h.item, false);
    }
    return;
  }
  if (h.entry >= 0) {
    const Entry& en = s.entries[static_cast<size_t>(h.entry)];
    if (h.entry == s.entrySel && !s.levels.empty()) {
      // A second click on the open system menu's icon is a double click: close.
      if (en.barItem < 0 && msg == WM_LBUTTONDOWN && MessageTime() - s.openedAt <= GetDoubleClickTime()) {
        Item close;
        int pos = -1;
        for (int i = 0, n = CountOf(en.sub); i < n; ++i)
          if (ItemOf(en.sub, i, &close) && close.id == SC_CLOSE) pos = i;
        if (pos >= 0 && Enabled(close)) {
          Choose(s, en.sub, pos, close, true);
          return;
        }
      }
      // Pressing an entry whose popup is already open closes the menu.
      s.done = true;
      return;
    }
    // Cleared before SelectEntry because OpenLevel hands the flag on to the popup window.
    s.keyboard = false;
    SelectEntry(s, h.entry, true, false, true);
    return;
  }
  // A click anywhere else ends the session; the click itself is used up.
  s.done = true;
}

void OnButtonUp(Session& s, POINT pt, UINT msg) {
  // A popup menu takes right button releases only with TPM_RIGHTBUTTON. Without this test, the
  // release of the right click that opened a context menu could pick an item.
  if (msg == WM_RBUTTONUP && s.popupMode && !(s.flags & TPM_RIGHTBUTTON)) return;
  if (msg != WM_LBUTTONUP && msg != WM_RBUTTONUP) return;
  Hit h = HitTest(s, pt);
  if (h.level >= 0 && h.item >= 0) {
    Execute(s, static_cast<size_t>(h.level), h.item, false);
    return;
  }
  // A bar item without a submenu is a command of its own and runs when the button is released on
  // it while it is selected.
  if (h.entry >= 0 && h.entry == s.entrySel) {
    const Entry& en = s.entries[static_cast<size_t>(h.entry)];
    Item it;
    if (!en.sub && en.barItem >= 0 && ItemOf(s.barMenu, en.barItem, &it) && Enabled(it))
      Choose(s, s.barMenu, en.barItem, it, false);
  }
}

void MoveAcrossBar(Session& s, int step) {
  if (s.entries.empty()) return;
  // Read before SelectEntry closes the popups: moving along the bar opens the neighbour's popup
  // only if one was open.
  bool wasOpen = !s.levels.empty();
  int n = static_cast<int>(s.entries.size());
  // Wraps at both ends: with 5 entries, going left from 0 gives (0 - 1 + 5) % 5 = 4.
  int e = s.entrySel < 0 ? 0 : (s.entrySel + step + n) % n;
  SelectEntry(s, e, wasOpen, true, false);
}

// The items (or bar entries) a character picks; exact one is chosen, several
// are stepped through.
void OnChar(Session& s, WCHAR ch) {
  if (ch < 0x20) return;
  char16_t key = UpperChar(ch);
  bool inBar = s.levels.empty();
  if (inBar && s.entries.empty()) return;
  std::vector<int> matches;
  if (inBar) {
    for (size_t e = 0; e < s.entries.size(); ++e) {
      const Entry& en = s.entries[e];
      Item it;
      if (en.barItem < 0) {
        // The system menu has no text to hold a mnemonic, so the space character stands for it.
        if (key == u' ') matches.push_back(static_cast<int>(e));
      } else if (ItemOf(s.barMenu, en.barItem, &it) && it.hasText && Mnemonic(it.text) == key) {
        matches.push_back(static_cast<int>(e));
      }
    }
  } else {
    HMENU h = s.levels.back().menu;
    for (int i = 0, n = CountOf(h); i < n; ++i) {
      Item it;
      if (ItemOf(h, i, &it) && Selectable(it) && it.hasText && !(it.type & MFT_OWNERDRAW) && Mnemonic(it.text) == key)
        matches.push_back(i);
    }
  }
  int sel = inBar ? s.entrySel : s.levels.back().sel;
  if (matches.size() == 1) {
    if (inBar) {
      SelectEntry(s, matches[0], true, true, false);
      const Entry& en = s.entries[static_cast<size_t>(matches[0])];
      Item it;
      if (!en.sub && ItemOf(s.barMenu, en.barItem, &it) && Enabled(it)) Choose(s, s.barMenu, en.barItem, it, false);
    } else {
      SelectItem(s, s.levels.size() - 1, matches[0], false);
      Execute(s, s.levels.size() - 1, matches[0], true);
    }
    return;
  }
  if (matches.size() > 1) {
    // matches is in ascending order, so this finds the first match after the selection and wraps
    // to the start. For matches 1, 4, 6, a selection of 4 goes to 6, and both 6 and -1 go to 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), sel);
    int pick = next == matches.end() ? matches[0] : *next;
    if (inBar) SelectEntry(s, pick, false, false, false);
    else SelectItem(s, s.levels.size() - 1, pick, false);
    return;
  }
  HMENU h = inBar ? s.barMenu : s.levels.back().menu;
  bool system = inBar ? false : s.levels.back().system;
  UINT kind = (inBar ? 0 : MF_POPUP) | (system ? MF_SYSMENU : 0);
  // No match, so the owner decides. Its answer has the action in the high word and an item
  // position in the low word, read as signed.
  LRESULT r = SendW(s.owner, WM_MENUCHAR, MAKEWPARAM(ch, kind), reinterpret_cast<LPARAM>(h));
  int item = static_cast<short>(LOWORD(r));
  switch (HIWORD(r)) {
    case MNC_CLOSE:
      s.done = true;
      break;
    case MNC_EXECUTE:
    case MNC_SELECT:
      if (inBar) {
        // The owner answers with a bar position, which has to be looked up: behind a system menu
        // entry, bar item 2 is entry 3 if no separator comes before it.
        for (size_t e = 0; e < s.entries.size(); ++e)
          if (s.entries[e].barItem == item) SelectEntry(s, static_cast<int>(e), HIWORD(r) == MNC_EXECUTE, true, false);
      } else if (item >= 0 && item < CountOf(h)) {
        SelectItem(s, s.levels.size() - 1, item, false);
        if (HIWORD(r) == MNC_EXECUTE) Execute(s, s.levels.size() - 1, item, true);
      }
      break;
    default:
      MessageBeep(0);
      break;
  }
}

// Keys the loop handles itself; false for those left to translation.
bool OnKey(Session& s, UINT vk) {
  // Any key puts the session in keyboard mode, including those this function leaves to
  // translation.
  s.keyboard = true;
  bool inBar = s.levels.empty();
  switch (vk) {
    case VK_ESCAPE:
      if (inBar) {
        s.done = true;
      } else if (s.levels.size() == 1 && s.popupMode) {
        s.done = true;
      } else {
        // Steps back one level. When the last popup of a bar session closes, its entry stays
        // highlighted and a further Escape ends the session.
        CloseFrom(s, s.levels.size() - 1);
        if (s.levels.empty()) {
          SetBarOpen(s, false);
          RepaintMenuBar(s.owner);
        }
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      if (inBar) {
        if (s.entrySel >= 0) SelectEntry(s, s.entrySel, true, true, false);
      } else {
        Level& lv = s.levels.back();
        SelectItem(s, s.levels.size() - 1, NextSelectable(lv.menu, lv.sel, vk == VK_DOWN ? 1 : -1), false);
      }
      return true;
    case VK_HOME:
    case VK_END:
      if (!inBar)
        SelectItem(s, s.levels.size() - 1, NextSelectable(s.levels.back().menu, -1, vk == VK_HOME ? 1 : -1), false);
      return true;
    case VK_LEFT:
      // Left closes a submenu first. From the first popup it moves to the previous bar entry, and
      // in a popup session it does nothing there.
      if (s.levels.size() > 1) {
        CloseFrom(s, s.levels.size() - 1);
      } else if (!s.popupMode) {
        MoveAcrossBar(s, -1);
      }
      return true;
    case VK_RIGHT: {
      if (!inBar) {
        Level& lv = s.levels.back();
        Item it;
        if (lv.sel >= 0 && ItemOf(lv.menu, lv.sel, &it) && it.sub && Enabled(it)) {
          OpenSubmenuOf(s, s.levels.size() - 1, lv.sel, true);
          return true;
        }
      }
      // Reached when the selected item has no enabled submenu. Even from a nested submenu this
      // leaves for the next bar entry.
      if (!s.popupMode) MoveAcrossBar(s, 1);
      return true;
    }
    case VK_RETURN:
      if (inBar) {
        if (s.entrySel >= 0) {
          const Entry& en = s.entries[static_cast<size_t>(s.entrySel)];
          Item it;
          if (en.sub) SelectEntry(s, s.entrySel, true, true, false);
          else if (ItemOf(s.barMenu, en.barItem, &it) && Enabled(it)) Choose(s, s.barMenu, en.barItem, it, false);
          else s.done = true;
        }
      } else if (s.levels.back().sel >= 0) {
        Execute(s, s.levels.size() - 1, s.levels.back().sel, true);
      } else if (s.popupMode) {
        s.done = true;
      }
      return true;
    case VK_MENU:
      s.altDown = true;
      return true;
    case VK_F10:
      s.done = true;
      return true;
    default:
      return false;
  }
}

// Window timers repeat, so this one is killed on its first tick. level and item are read
// beforehand because KillShowTimer resets the item.
void OnShowTimer(Session& s) {
  size_t L = s.timerLevel;
  int item = s.timerItem;
  KillShowTimer(s);
  // Opens the submenu only if the hovered item is still selected and nothing deeper has opened
  // since.
  if (L < s.levels.size() && s.levels[L].sel == item && s.levels.size() == L + 1) OpenSubmenuOf(s, L, item, false);
}

bool IsMouseDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_XBUTTONDOWN || m == WM_XBUTTONDBLCLK;
}

// Maps non-client mouse messages to their client counterparts, which follow in the same order:
// WM_NCLBUTTONDOWN, 0x00A1, becomes 0x00A1 - 0x00A0 + 0x0200 = 0x0201, WM_LBUTTONDOWN. Other
// messages pass unchanged.
UINT ClientForm(UINT m) {
  if (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) return m - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  if (m >= WM_NCXBUTTONDOWN && m <= WM_NCXBUTTONDBLCLK) return m - WM_NCXBUTTONDOWN + WM_XBUTTONDOWN;
  return m;
}

// Mouse input is read from m.pt, which is in screen coordinates, so it doesn't matter which window
// the message was for. Mouse, key and character messages end here and don't reach a window
// procedure, apart from the wheel, which is dispatched.
void Handle(Session& s, MSG& m) {
  UINT msg = ClientForm(m.message);
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL) {
    if (msg == WM_MOUSEMOVE) OnMouseMove(s, m.pt);
    else if (IsMouseDown(msg)) OnButtonDown(s, m.pt, msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg);
    else OnButtonUp(s, m.pt, msg);
    return;
  }
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Translation posts a character message, which comes back through the loop and reaches
      // OnChar. Keys that OnKey handled are not translated and so don't arrive a second time as
      // characters.
      if (!OnKey(s, static_cast<UINT>(m.wParam))) TranslateMessage(&m);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (m.wParam == VK_MENU && s.altDown) s.done = true;
      return;
    case WM_CHAR:
    case WM_SYSCHAR:
      OnChar(s, static_cast<WCHAR>(m.wParam));
      return;
    case WM_TIMER:
      // Only the session's own thread timer is taken; other timers are dispatched so the
      // application keeps running behind the menu.
      if (!m.hwnd && s.timer && m.wParam == s.timer) {
        OnShowTimer(s);
        return;
      }
      break;
    case WM_CANCELMODE:
      if (m.hwnd == s.owner) s.done = true;
      break;
    default:
      break;
  }
  DispatchMessageW(&m);
}

void Loop(Session& s) {
  while (!s.done) {
    // Losing the capture ends the session just as a destroyed owner does, for instance when
    // another window takes it during a dispatched message.
    if (!IsWindow(s.owner) || GetCapture() != s.owner) break;
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      HWND top = s.levels.empty() ? s.owner : s.levels.back().wnd;
      SendW(s.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(top));
      if (s.done) break;
      // Looks again because the WM_ENTERIDLE handler may have posted something or ended the
      // session. WaitMessage sleeps until new input comes.
      if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      // Posted again so that the application's own message loop, outside this one, still receives
      // the quit request and its exit code.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // A hook that returns nonzero has consumed the message.
    if (CallMsgFilterW(&m, MSGF_MENU)) continue;
    Handle(s, m);
  }
}

// The session is linked in before the first message goes out, so an owner that calls EndMenu from
// one of these handlers reaches it. Callers therefore test done before they open a popup.
void Begin(Session& s, HMENU first) {
  s.outer = current;
  current = &s;
  s.openedAt = MessageTime();
  CurrentThread()->menuMode = 1;
  SetCapture(s.owner);
  SendW(s.owner, WM_ENTERMENULOOP, s.popupMode ? TRUE : FALSE, 0);
  SendW(s.owner, WM_SETCURSOR, reinterpret_cast<WPARAM>(s.owner), MAKELPARAM(HTCAPTION, 0));
  if (s.notify) SendW(s.owner, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
}

// Ends the session and returns the chosen command (0 when none).
UINT Finish(Session& s) {
  KillShowTimer(s);
  bool alive = IsWindow(s.owner) != FALSE;
  if (s.notify && alive) SendW(s.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  CloseFrom(s, 0);
  if (s.entrySel >= 0 && s.entries[static_cast<size_t>(s.entrySel)].barItem >= 0)
    SetHilite(s.barMenu, s.entries[static_cast<size_t>(s.entrySel)].barItem, false);
  SetBarOpen(s, false);
  if (alive && s.barMenu) RepaintMenuBar(s.owner);
  if (GetCapture() == s.owner) ReleaseCapture();
  // Unlinked before WM_EXITMENULOOP, so the owner may start a new menu from that handler. menuMode
  // stays 1 while an outer session is still running.
  current = s.outer;
  CurrentThread()->menuMode = current ? 1 : 0;
  if (alive) SendW(s.owner, WM_EXITMENULOOP, s.popupMode ? TRUE : FALSE, 0);
  if (!s.chosen || !alive) return 0;
  // The caller gets the id as the return value and no command message is posted.
  if (s.flags & TPM_RETURNCMD) return s.cmd;
  if (s.cmdSystem) {
    // Posted rather than sent, so the command runs after tracking has been wound up and the call
    // has returned to the owner's message loop.
    PostMessageW(s.owner, WM_SYSCOMMAND, s.cmd, 0);
  } else {
    DWORD style = 0;
    {
      Guard g(Lock());
      if (Menu* m = Peek(s.cmdMenu)) style = m->style;
    }
    if (style & MNS_NOTIFYBYPOS)
      PostMessageW(s.owner, WM_MENUCOMMAND, static_cast<WPARAM>(s.cmdPos), reinterpret_cast<LPARAM>(s.cmdMenu));
    else
      PostMessageW(s.owner, WM_COMMAND, MAKEWPARAM(s.cmd, 0), 0);
  }
  return s.cmd;
}

// Lists what the bar session can move between: the system menu first, if the window has one, then
// the bar items without separators. False means there is nothing to track.
bool BuildEntries(Session& s, HWND hwnd) {
  s.barMenu = BarMenuOf(hwnd);
  if (s.barMenu && !IsMenu(s.barMenu)) s.barMenu = nullptr;
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  RECT bar{}, icon{};
  BarGeometry(hwnd, &bar, &icon);
  // WS_CAPTION consists of two bits, one of which is WS_BORDER, so it has to be compared in full;
  // a plain bordered window would pass a simple bit test.
  if ((style & WS_SYSMENU) && (style & WS_CAPTION) == WS_CAPTION) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (sys) s.entries.push_back(Entry{sys, -1, icon});
  }
  if (s.barMenu) {
    Menu m;
    if (Snapshot(s.barMenu, &m)) {
      RECT wr = WindowRectOf(hwnd);
      for (size_t i = 0; i < m.items.size(); ++i) {
        RECT r = m.items[i].rect;
        OffsetRect(&r, wr.left, wr.top);
        if (!(m.items[i].type & MFT_SEPARATOR)) s.entries.push_back(Entry{m.items[i].sub, static_cast<int>(i), r});
      }
    }
  }
  return !s.entries.empty();
}

}  // namespace

// Runs a complete bar session and returns when it is over. It does nothing if this thread is
// already tracking a menu or if the requested item has no entry, as with a separator. The command
// itself goes out through Finish.
void TrackBar(HWND hwnd, int barItem, bool system, bool open, bool selectFirst, bool keyboard) {
  if (current) return;
  Session s;
  s.owner = hwnd;
  s.keyboard = keyboard;
  if (!BuildEntries(s, hwnd)) return;
  int e = -1;
  for (size_t i = 0; i < s.entries.size(); ++i)
    if (system ? s.entries[i].barItem < 0 : s.entries[i].barItem == barItem) e = static_cast<int>(i);
  if (e < 0) return;
  Begin(s, s.barMenu ? s.barMenu : s.entries[0].sub);
  if (!s.done) SelectEntry(s, e, open, selectFirst, !keyboard);
  Loop(s);
  Finish(s);
}

// Validates, opens the first popup at a point and runs the loop. ok tells whether a popup was
// shown, so a menu the user cancelled gives true with a command of 0. The three early failures
// leave ok false and set the last error.
UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude, bool system, bool* ok) {
  *ok = false;
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return 0;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (current && !(flags & TPM_RECURSE)) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return 0;
  }
  Session s;
  s.owner = owner;
  s.flags = flags;
  s.popupMode = true;
  s.notify = !(flags & TPM_NONOTIFY);
  Begin(s, menu);
  bool opened = false;
  if (!s.done) {
    if (system) UpdateSystemMenu(owner, menu);
    if (s.notify) SendW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, system ? 1 : 0));
    if (!s.done && IsMenu(menu) && CountOf(menu) > 0) {
      SIZE size = LayoutPopup(menu, owner);
      POINT at{x, y};
      // Alignment shifts the point before it is fitted: for x 500 and a width of 120, centering
      // gives 440 and right alignment 380.
      if (flags & TPM_CENTERALIGN) at.x -= size.cx / 2;
      else if (flags & TPM_RIGHTALIGN) at.x -= size.cx;
      if (flags & TPM_VCENTERALIGN) at.y -= size.cy / 2;
      else if (flags & TPM_BOTTOMALIGN) at.y -= size.cy;
      at = FitOnWorkArea(at, size, exclude ? *exclude : RECT{}, exclude != nullptr, (flags & TPM_VERTICAL) != 0);
      HWND w = ShowPopupWindow(menu, owner, at, size, false);
      if (w) {
        s.levels.push_back(Level{menu, w, -1, system});
        opened = true;
      }
    }
  }
  // An empty menu or a failed popup skips the loop, but Finish still has to undo what Begin set
  // up.
  if (opened) Loop(s);
  if (system) s.cmdSystem = s.chosen;
  UINT cmd = Finish(s);
  *ok = opened;
  return cmd;
}

// Marks the sessions of the calling thread for this owner, or all of them for null. Popups aren't
// closed here; that happens in Finish when the loop sees done.
void CancelTracking(HWND owner) {
  for (Session* s = current; s; s = s->outer)
    if (!owner || s->owner == owner) s->done = true;
  // An empty message that wakes the loop from WaitMessage so it notices done at once.
  if (current && IsWindow(current->owner)) PostMessageW(current->owner, WM_NULL, 0, 0);
}

}  // namespace platform::user::menu

namespace platform::user {

using namespace platform::user::menu;

namespace {

// Climbs from the focus window through its parents and returns the first MDI child; null if the
// frame or the top is reached first.
HWND MdiChildWithFocus(HWND frame) {
  for (HWND h = GetFocus(); h && h != frame; h = GetAncestor(h, GA_PARENT))
    if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD) return h;
  return nullptr;
}

}  // namespace

void MenuSysCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
  // The low four bits of a WM_SYSCOMMAND parameter are not part of the command. With SC_MOUSEMENU
  // they hold the hit-test code, tested next.
  UINT sc = static_cast<UINT>(wp & 0xFFF0);
  if (sc == SC_MOUSEMENU) {
    if ((wp & 0x000F) == HTSYSMENU) {
      TrackBar(hwnd, -1, true, true, false, false);
      return;
    }
    // Screen coordinates can be negative on a monitor left of or above the primary one, hence the
    // signed casts: 0xFFF6 reads as -10.
    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    HMENU bar = BarMenuOf(hwnd);
    RECT barRect, icon;
    if (!bar || !BarGeometry(hwnd, &barRect, &icon)) return;
    Menu m;
    if (!Snapshot(bar, &m)) return;
    RECT wr = WindowRectOf(hwnd);
    for (size_t i = 0; i < m.items.size(); ++i) {
      RECT r = m.items[i].rect;
      OffsetRect(&r, wr.left, wr.top);
      if (PtInRect(&r, pt)) {
        TrackBar(hwnd, static_cast<int>(i), false, true, false, false);
        return;
      }
    }
    return;
  }
  if (sc != SC_KEYMENU) return;
  WCHAR ch = static_cast<WCHAR>(lp);
  HMENU bar = BarMenuOf(hwnd);
  if (bar && !IsMenu(bar)) bar = nullptr;
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  bool sys = (style & WS_SYSMENU) && (style & WS_CAPTION) == WS_CAPTION;
  if (ch == 0) {
    // Alt alone or F10: the first item of the bar, or the system menu.
    if (bar && GetMenuItemCount(bar) > 0) TrackBar(hwnd, 0, false, false, false, true);
    else if (sys) TrackBar(hwnd, -1, true, false, false, true);
    return;
  }
  // Space opens the system menu with its first item selected. A window without one just beeps.
  if (ch == u' ') {
    if (sys) TrackBar(hwnd, -1, true, true, true, true);
    else MessageBeep(0);
    return;
  }
  if (ch == u'-') {
    HWND child = MdiChildWithFocus(hwnd);
    if (child) {
      RECT bar2, icon;
      BarGeometry(child, &bar2, &icon);
      bool ok;
      // The child's own system menu is tracked as a popup below its icon, with the child as owner,
      // so the commands go to the child and not to the frame.
      HMENU cs = GetSystemMenu(child, FALSE);
      if (cs) TrackPopup(cs, TPM_LEFTALIGN | TPM_TOPALIGN, icon.left, icon.bottom, child, nullptr, true, &ok);
    } else {
      MessageBeep(0);
    }
    return;
  }
  char16_t key = UpperChar(ch);
  // Without a bar the count is 0 and the loop is skipped, which leaves the character to the
  // WM_MENUCHAR question below.
  for (int i = 0, n = bar ? GetMenuItemCount(bar) : 0; i < n; ++i) {
    Item it;
    if (ItemOf(bar, i, &it) && it.hasText && !(it.type & MFT_SEPARATOR) && Mnemonic(it.text) == key) {
      TrackBar(hwnd, i, false, true, true, true);
      return;
    }
  }
  LRESULT r = SendW(hwnd, WM_MENUCHAR, MAKEWPARAM(ch, 0), reinterpret_cast<LPARAM>(bar));
  if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
    int item = static_cast<short>(LOWORD(r));
    if (bar && item >= 0 && item < GetMenuItemCount(bar)) TrackBar(hwnd, item, false, true, true, true);
  } else if (HIWORD(r) != MNC_CLOSE) {
    MessageBeep(0);
  }
}

void PopupSystemMenuAt(HWND hwnd, LPARAM lp) {
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  if (!sys) return;
  bool ok;
  // TPM_RIGHTBUTTON lets a right button release choose an item, which suits a menu opened by a
  // right click.
  TrackPopup(sys, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lp)),
             static_cast<short>(HIWORD(lp)), hwnd, nullptr, true, &ok);
}

}  // namespace platform::user

namespace platform::original {

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params) {
  // 20 bytes are the four of cbSize and the sixteen of the rectangle; a smaller structure is
  // treated as having no exclusion.
  const RECT* exclude = params && params->cbSize >= 20 ? &params->rcExclude : nullptr;
  bool ok;
  UINT cmd = platform::user::menu::TrackPopup(menu, flags, x, y, hwnd, exclude, false, &ok);
  // With TPM_RETURNCMD, 0 means that nothing was chosen or that the call failed. Without it, the
  // result tells whether the popup was shown, so cancelling still returns TRUE.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
  return ok ? TRUE : FALSE;
}

// The reserved argument and the rectangle are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  return platform::original::TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("USER32.dll", BOOL, TrackPopupMenu,
                     (HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rc),
                     (menu, flags, x, y, reserved, hwnd, rc))
PLATFORM_REPLACEABLE("USER32.dll", BOOL, TrackPopupMenuEx,
                     (HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params),
                     (menu, flags, x, y, hwnd, params))

BOOL EndMenu() {
  // A null owner matches each session of the calling thread, nested ones included.
  platform::user::menu::CancelTracking(nullptr);
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "TrackPopupMenu", &TrackPopupMenu);
PLATFORM_EXPORT("USER32.dll", "TrackPopupMenuEx", &TrackPopupMenuEx);
PLATFORM_EXPORT("USER32.dll", "EndMenu", &EndMenu);
