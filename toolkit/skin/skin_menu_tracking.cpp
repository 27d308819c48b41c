// The tracking run: start, the modal loop, the mouse, the open and close
// timers, opening and closing submenus, notifications and the command.
// Keys and mnemonics are in skin_menu_tracking_keys.cpp.
#include "toolkit/skin/skin_menu_tracking.h"

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_schema.h"

using namespace skin_menu;

// Both flags are needed: a popup opened from the system menu also has m_bSysMenu set, but it is
// not part of a bar.
bool skin_menu::IsSystemBarLevel(const CKTSkinPopupMenu* level) {
  return level && level->m_bMenuBar && level->m_bSysMenu;
}

namespace {

// Double clicks are left out, so the loop takes them off the queue at once like other input and
// they are not forwarded when they end the menu.
bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
         message == WM_NCRBUTTONDOWN;
}

}  // namespace

CKTSkinPopupMenuState::CKTSkinPopupMenuState(CKTSkinPopupMenu* root, HWND owner)
    : m_pRoot(root), m_hWndOwner(owner) {
  // The state holds its own reference on the root, so the creator may drop the first one. The back
  // pointer is cleared again in the destructor.
  if (m_pRoot) {
    m_pRoot->InternalAddRef();
    m_pRoot->m_pState = this;
  }
  CKTSkinManager* manager = KTSkinManagerIfAny();
  m_pOwnerObject = manager && owner ? manager->Lookup(owner) : nullptr;
  // This reference keeps the owner's object valid for the whole run, even if the manager removes
  // it from its map meanwhile.
  if (m_pOwnerObject) m_pOwnerObject->InternalAddRef();
  UINT delay = 0;
  // If the system setting cannot be read, the delay keeps its initial value.
  if (::SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0)) m_nShowDelay = delay;
}

CKTSkinPopupMenuState::~CKTSkinPopupMenuState() {
  // SwitchToAlternate may have exchanged the two levels, so both get the same treatment. Submenus
  // are closed while the level still points to this state.
  if (m_pRoot) {
    CloseSubMenu(m_pRoot);
    m_pRoot->m_pState = nullptr;
    m_pRoot->InternalRelease();
  }
  if (m_pAlternate) {
    CloseSubMenu(m_pAlternate);
    m_pAlternate->m_pState = nullptr;
    m_pAlternate->InternalRelease();
  }
  if (m_pOwnerObject) m_pOwnerObject->InternalRelease();
}

CKTSkinManagerMetrics* CKTSkinPopupMenuState::GetMetrics() const {
  // The owner's object comes first, then the manager's metrics; without a manager the result is
  // null and callers must allow for that.
  if (m_pOwnerObject) return m_pOwnerObject->GetMetrics();
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager ? manager->GetMetrics() : nullptr;
}

CKTSkinManagerClass* CKTSkinPopupMenuState::GetMenuClass() const {
  CKTSkinManager* manager = KTSkinManagerIfAny();
  return manager ? manager->GetSkinClass(m_pOwnerObject, CString("MENU")) : nullptr;
}

void CKTSkinPopupMenuState::PlaySound(int sound) {
  if (CKTMenuSoundPlayer* player = GetMenuSoundPlayer()) player->PlaySystemSound(sound);
}

// ---- Start and loop ----

BOOL CKTSkinPopupMenuState::StartMenu(BOOL keyboard) {
  if (!m_pRoot || !m_hWndOwner || !::IsWindow(m_hWndOwner)) return FALSE;
  m_bKeyboard = keyboard;
  m_bStarted = TRUE;
  m_pRoot->m_bPendingToggle = FALSE;
  m_pRoot->m_bClosePending = FALSE;
  ::SetCapture(m_hWndOwner);
  // The capture taken just above is also the loop's life line: RunMenuLoop stops as soon as
  // GetCapture names another window.
  m_hWndCapture = m_hWndOwner;
  ::SendMessageA(m_hWndOwner, WM_SETCURSOR, (WPARAM)m_hWndOwner, HTCAPTION);
  // A menu bar gets a second level for the window's system menu, so that the mouse can cross from
  // one to the other. Popups and windows without a system menu have none.
  if (m_pRoot->m_bMenuBar && !m_pRoot->m_bSysMenu && !m_pAlternate && ::GetSystemMenu(m_hWndOwner, FALSE)) {
    m_pAlternate = new CKTSkinPopupMenu;
    m_pAlternate->m_pState = this;
    m_pAlternate->SetSystemMenuLevel(m_hWndOwner);
  }
  // The style is read from the root menu and later decides between WM_MENUCOMMAND and WM_COMMAND.
  // If GetMenuInfo is not exported or fails, the flag stays FALSE.
  m_bNotifyByPos = FALSE;
  using GetMenuInfoFn = BOOL(WINAPI*)(HMENU, LPMENUINFO);
  HMODULE user = ::GetModuleHandleA("USER32.DLL");
  auto getMenuInfo = user ? reinterpret_cast<GetMenuInfoFn>(reinterpret_cast<void*>(::GetProcAddress(user, "GetMenuInfo"))) : nullptr;
  if (getMenuInfo && m_pRoot->m_hMenu) {
    MENUINFO mi = {};
    mi.cbSize = sizeof mi;
    mi.fMask = MIM_STYLE;
    if (getMenuInfo(m_pRoot->m_hMenu, &mi)) m_bNotifyByPos = (mi.dwStyle & MNS_NOTIFYBYPOS) != 0;
  }
  if (!m_bNoNotify) ::SendMessageA(m_hWndOwner, WM_INITMENU, (WPARAM)m_pRoot->m_hMenu, 0);
  return TRUE;
}

void CKTSkinPopupMenuState::RunMenuLoop(LPARAM lParam) {
  m_bTracking = TRUE;
  // Clearing the flag lets EndMenu work once more for this run.
  m_bEnded = FALSE;
  // KTSkinTrackPopupMenu has already called StartMenu by now. A run that begins here starts itself
  // and, for a menu bar, replays the press that opened it.
  if (!m_bStarted) {
    if (!StartMenu(FALSE)) {
      EndMenu(0, 0, 0);
      return;
    }
    if (m_pRoot->m_bMenuBar) {
      MSG synthetic = {m_hWndOwner, WM_LBUTTONDOWN, 1, lParam, 0, {}};
      // The cast to short keeps the sign of screen coordinates left of or above the primary
      // monitor: a low word of 0xFFF6 becomes -10, not 65526.
      synthetic.pt.x = (short)LOWORD(lParam);
      synthetic.pt.y = (short)HIWORD(lParam);
      // While this is set, TranslateMenuMessage uses the message's point; the real cursor may have
      // moved on since the press.
      m_bSyntheticPress = TRUE;
      TranslateMenuMessage(synthetic);
      m_bSyntheticPress = FALSE;
    }
  }
  // The owner gets WM_ENTERIDLE once each time the queue runs dry. Timer and paint messages do not
  // renew it, or a running timer would cause an endless series.
  BOOL idleOwed = TRUE;
  while (m_bTracking && m_pRoot && ::GetCapture() == m_hWndOwner && m_hWndOwner) {
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (idleOwed && !m_bNoNotify && ::IsWindow(m_hWndOwner)) {
        CKTSkinPopupMenu* deepest = GetDeepestLevel();
        ::SendMessageA(m_hWndOwner, WM_ENTERIDLE, MSGF_MENU, (LPARAM)(deepest ? deepest->m_hWnd : nullptr));
        idleOwed = FALSE;
        continue;  // the idle handler may have posted input
      }
      ::WaitMessage();
      continue;
    }
    // The message was looked at but not removed, so WM_QUIT stays queued for the outer message
    // loop.
    if (msg.message == WM_QUIT) break;
    // A button-down message stays queued while it is examined, so that a
    // press that ends the menu still reaches the window under the cursor.
    if (!IsButtonDown(msg.message)) ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    if (msg.message != WM_TIMER && msg.message != WM_PAINT) idleOwed = TRUE;
    const BOOL consumed = TranslateMenuMessage(msg);
    if (IsButtonDown(msg.message) && !consumed && !m_bTracking) {
      // The press ended the menu: it goes on to the window under the cursor.
      MSG taken;
      // The press is taken off the queue before it is passed on; left there, it would be delivered
      // a second time.
      if (::PeekMessageA(&taken, msg.hwnd, msg.message, msg.message, PM_REMOVE)) ForwardPress(taken);
      break;
    }
    if (IsButtonDown(msg.message) && (consumed || m_bTracking)) {
      // Handled here, or passed on: either way it is taken now.
      MSG taken;
      ::PeekMessageA(&taken, msg.hwnd, msg.message, msg.message, PM_REMOVE);
      // A press the menu has consumed may have an exact twin queued behind it, which would count
      // as a second click.
      if (consumed) DropIdenticalFollower(taken);
      if (!consumed) {
        ::TranslateMessage(&taken);
        ::DispatchMessageA(&taken);
      }
      continue;
    }
    if (!consumed && !IsButtonDown(msg.message)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  m_bTracking = FALSE;
  m_hWndCapture = nullptr;
  // This covers the exits by lost capture and WM_QUIT. If the menu has already ended, the call
  // returns at once and the chosen result stands.
  EndMenu(0, 0, 0);
  if (::GetCapture() == m_hWndOwner) ::ReleaseCapture();
}

void CKTSkinPopupMenuState::ForwardPress(const MSG& msg) {
  const CPoint pt = msg.pt;
  HWND target = ::WindowFromPoint(pt);
  if (!target) return;
  const bool right = msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
  // The press was queued for the capture window, so its hit code and coordinates do not fit the
  // target. The target is asked again, and the press is posted in client or screen coordinates
  // according to the answer.
  const LRESULT hit = ::SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  if (hit == HTCLIENT) {
    CPoint client = pt;
    ::ScreenToClient(target, &client);
    ::PostMessageA(target, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                   MAKELPARAM(client.x, client.y));
  } else if (hit != HTNOWHERE && hit != HTERROR && hit != HTTRANSPARENT) {
    ::PostMessageA(target, right ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN, (WPARAM)hit, MAKELPARAM(pt.x, pt.y));
  }
}

void CKTSkinPopupMenuState::DropIdenticalFollower(const MSG& msg) {
  MSG next;
  // Both parameters must match, so a real second press at another point stays in the queue.
  if (::PeekMessageA(&next, msg.hwnd, msg.message, msg.message, PM_NOREMOVE) && next.lParam == msg.lParam &&
      next.wParam == msg.wParam)
    ::PeekMessageA(&next, msg.hwnd, msg.message, msg.message, PM_REMOVE);
}

CKTSkinPopupMenu* CKTSkinPopupMenuState::GetDeepestLevel() const {
  CKTSkinPopupMenu* level = m_pRoot;
  while (level && level->m_pChild) level = level->m_pChild;
  return level;
}

// TRUE means the message is used up and the loop does not dispatch it. FALSE on a button press
// together with EndMenu makes the loop forward the press to the window under the cursor.
BOOL CKTSkinPopupMenuState::TranslateMenuMessage(MSG& msg) {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      OnMouseMove(cursor);
      return TRUE;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      // Without TPM_RIGHTBUTTON a right press inside the menu is swallowed and does nothing;
      // outside it dismisses the menu.
      if (!m_bRightButton) {
        m_bKeyboard = FALSE;
        int index = -1;
        if (!PopupFromPoint(cursor, &index)) {
          EndMenu(0, 0, 0);
          return FALSE;  // the press reaches the window under the cursor
        }
        return TRUE;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
      // A right press on a level acts at once through ExecuteDefaultItem, as a double click does,
      // and does not wait for the release.
      if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) {
        int index = -1;
        CKTSkinPopupMenu* level = PopupFromPoint(cursor, &index);
        if (!level) {
          EndMenu(0, 0, 0);
          return FALSE;
        }
        ExecuteDefaultItem(level, index);
        return TRUE;
      }
      m_bKeyboard = FALSE;
      if (m_bSyntheticPress) cursor = msg.pt;  // the loop's starting press, at its own point
      int index = -1;
      CKTSkinPopupMenu* level = PopupFromPoint(cursor, &index);
      if (!level) {
        EndMenu(0, 0, 0);
        return FALSE;
      }
      // The switch comes first, so that the level is the root by the time its item is pressed and
      // its submenu opened.
      if (level == m_pAlternate) SwitchToAlternate();
      OnButtonDown(level, index, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: {
      int index = -1;
      CKTSkinPopupMenu* level = PopupFromPoint(cursor, &index);
      if (!level) {
        EndMenu(0, 0, 0);
        // Unlike a single press, a double click outside is consumed and does not reach the window
        // below.
        return TRUE;
      }
      ExecuteDefaultItem(level, index);
      return TRUE;
    }
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      if (!m_bRightButton) return TRUE;
      [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
      if (!m_bPendingPress) return TRUE;
      int index = -1;
      CKTSkinPopupMenu* level = PopupFromPoint(cursor, &index);
      if (!level) {
        // This is the release of the press that opened the popup, made before the mouse came over
        // it. The menu stays open and both flags are spent; on a menu bar a release outside ends
        // the run.
        if (!m_pRoot->m_bMenuBar && m_bButtonAtStart) {
          m_bButtonAtStart = FALSE;
          m_bPendingPress = FALSE;
        } else {
          EndMenu(0, 0, 0);
        }
        return TRUE;
      }
      if (!m_pRoot->m_bMenuBar) m_bButtonAtStart = FALSE;
      OnButtonUp(level, index);
      m_bPendingPress = FALSE;
      return TRUE;
    }
    case WM_SYSKEYUP:
      return TRUE;
    case WM_KEYUP:
      ::TranslateMessage(&msg);
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Keys are swallowed while a mouse press is pending, so the two cannot change the selection
      // at the same time.
      if (m_bPendingPress) return TRUE;
      m_bKeyboard = TRUE;
      const UINT vk = (UINT)msg.wParam;
      switch (vk) {
        case VK_CANCEL: case VK_RETURN: case VK_MENU: case VK_ESCAPE:
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_F1: case VK_F10:
          OnKeyDown(GetDeepestLevel(), vk);
          return TRUE;
        case VK_TAB:
          // Tab leaves a menu bar that has nothing open. In other cases it is translated like an
          // ordinary key, and the character message that results comes back through the loop to
          // OnChar.
          if (m_pRoot->m_bMenuBar && !m_pRoot->m_pChild) {
            EndMenu(0, 0, 0);
            return TRUE;
          }
          break;
        default:
          break;
      }
      ::TranslateMessage(&msg);
      return TRUE;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      OnChar(GetDeepestLevel(), (UINT)msg.wParam);
      return TRUE;
    case WM_TIMER: {
      // A tick is matched by window and by the recorded timer id. KillTimer does not remove a tick
      // already queued, so one whose timer was stopped is swallowed here. Ticks of foreign windows
      // return FALSE and are dispatched.
      for (CKTSkinPopupMenu* level = m_pRoot; level; level = level->m_pChild) {
        if (!level->m_hWnd || level->m_hWnd != msg.hwnd) continue;
        if (msg.wParam == kSkinMenuOpenTimer && level->m_nOpenTimer == kSkinMenuOpenTimer) {
          OpenSubMenu(level);
        } else if (msg.wParam == kSkinMenuCloseTimer && level->m_nCloseTimer == kSkinMenuCloseTimer) {
          StopLevelTimer(level, kSkinMenuCloseTimer);
          if (level->m_pChild) level->m_pChild->m_bClosePending = TRUE;
          CloseSubMenu(level);
        }
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// ---- Finding levels ----

CKTSkinPopupMenu* CKTSkinPopupMenuState::PopupFromPoint(CPoint pt, int* index) {
  *index = -1;
  auto itemAt = [&](CKTSkinPopupMenu* level) {
    const int count = level->GetItemCount();
    for (int i = 0; i < count; ++i)
      if (level->GetItem(i)->GetScreenRect().PtInRect(pt)) return i;
    return -1;
  };
  // Gives 0 for a hit and -1 otherwise. The level counts only if its window has an icon and a
  // system menu; when minimized, the entire window is the target.
  auto systemLevelHit = [&](CKTSkinPopupMenu* level) -> int {
    HWND frame = level->GetLevelWindow();
    if (!frame || !CKTSkinManagerSchema::GetWindowIcon(frame, TRUE) || !::GetSystemMenu(frame, FALSE)) return -1;
    CRect wr;
    ::GetWindowRect(frame, &wr);
    if (::IsIconic(frame)) return wr.PtInRect(pt) ? 0 : -1;
    level->GetItemCount();
    return level->GetItem(0)->GetScreenRect().PtInRect(pt) ? 0 : -1;
  };
  CKTSkinPopupMenu* deepest = GetDeepestLevel();
  // The search goes from the deepest level up, because a submenu overlaps its parent and must win
  // where both contain the point.
  for (CKTSkinPopupMenu* level = deepest; level; level = level->m_pParent) {
    if (level->IsPopup()) {
      CRect wr;
      ::GetWindowRect(level->m_hWnd, &wr);
      if (wr.PtInRect(pt)) {
        *index = itemAt(level);
        // A popup claims the point even with index -1, for instance on its margin, so that a press
        // there is not taken for one outside the menu.
        return level;
      }
    } else if (level->m_bSysMenu) {
      if ((*index = systemLevelHit(level)) >= 0) return level;
    } else if (!::IsIconic(level->GetLevelWindow())) {
      const int hit = itemAt(level);
      if (hit >= 0) {
        *index = hit;
        return level;
      }
    }
  }
  // The level not in use is tried last, in its own way: it is the system menu at first and the bar
  // after a switch.
  if (m_pAlternate) {
    CKTSkinPopupMenu* alt = m_pAlternate;
    if (alt->m_bSysMenu && alt->m_bMenuBar) {
      if ((*index = systemLevelHit(alt)) >= 0) return alt;
    } else if (!::IsIconic(alt->GetLevelWindow())) {
      if ((*index = itemAt(alt)) >= 0) return alt;
    }
  }
  *index = -1;
  return nullptr;
}

void CKTSkinPopupMenuState::SwitchToAlternate() {
  if (!m_pAlternate) return;
  CloseSubMenu(m_pRoot);
  // The selection is cleared and repainted before the swap, since the old root drops out of the
  // open chain and would stay highlighted.
  if (m_pRoot->m_nHot >= 0) {
    m_pRoot->m_nHot = -1;
    Repaint(m_pRoot);
  }
  // The pointers change places but the references do not, so the destructor still releases each
  // level once.
  std::swap(m_pRoot, m_pAlternate);
}

// ---- The mouse ----

void CKTSkinPopupMenuState::OnMouseMove(CPoint pt) {
  // Move messages also arrive when the mouse stands still, for example as a popup appears beneath
  // it. Without this test they would override a selection made with the keyboard.
  if (pt == m_ptLast) return;
  m_ptLast = pt;
  int index = -1;
  CKTSkinPopupMenu* level = PopupFromPoint(pt, &index);
  if (m_bKeyboard) {
    // In keyboard mode the mouse takes over once it is on a level; movement outside leaves the
    // selection alone.
    if (!level) return;
    m_bKeyboard = FALSE;
  }
  if (level && level == m_pAlternate) {
    // Merely passing over the other level clears the selection, while dragging onto it with the
    // button held switches to it.
    if (!m_bPendingPress) {
      SelectItem(GetDeepestLevel(), -1);
      return;
    }
    SwitchToAlternate();
  }
  if (!level) {
    CKTSkinPopupMenu* deepest = GetDeepestLevel();
    // Leaving the menu unselects in an open popup; a bar with nothing open keeps its selected
    // item.
    if (deepest && deepest->IsPopup()) SelectItem(deepest, -1);
    return;
  }
  if (level->m_bMenuBar) {
    // On a bar a hover takes the path of a press without the click, which opens a submenu only if
    // the bar is already in drop-down mode.
    OnButtonDown(level, index, FALSE);
    return;
  }
  SelectItem(level, index);
  CKTSkinPopupMenuItem* item = level->GetItem(index);
  if (item && item->IsEnabled() && item->GetSubMenu() && level->m_nOpened != index) {
    if (!StartLevelTimer(level, kSkinMenuOpenTimer) && level->m_pChild) CloseSubMenu(level->m_pChild);
  }
}

void CKTSkinPopupMenuState::OnButtonDown(CKTSkinPopupMenu* level, int index, BOOL click) {
  if (!level) return;
  // The hot item was pressed again. If its submenu is open it stays, but deeper levels close and
  // its selection is cleared. The toggle flag then lets the release end the menu, so the first
  // click opens and the second closes.
  if (index == level->m_nHot && index >= 0) {
    if (click) level->m_bPendingToggle = TRUE;
    if (level->m_pChild) {
      CloseSubMenu(level->m_pChild);
      SelectItem(level->m_pChild, -1);
    } else if (click) {
      if (OpenSubMenu(level)) level->m_bPendingToggle = FALSE;
    }
  } else {
    // OpenSubMenu sets this flag on a bar after its first drop-down; from then on hovering over
    // the next item opens that one without a click.
    BOOL open = level->m_bDropDown;
    if (click) {
      open = TRUE;
      level->m_bPendingToggle = FALSE;
    }
    SelectItem(level, index);
    if (open && index >= 0) {
      CKTSkinPopupMenuItem* item = level->GetItem(index);
      // If the submenu cannot be opened, the press is not recorded as pending, so its release is
      // ignored.
      if (item && item->GetSubMenu() && !OpenSubMenu(level)) return;
    }
  }
  if (click) m_bPendingPress = TRUE;
}

void CKTSkinPopupMenuState::OnButtonUp(CKTSkinPopupMenu* level, int index) {
  // A release counts only on the item that is still selected, so pressing one item and letting go
  // over another runs nothing.
  if (!m_bPendingPress || index < 0 || index != level->m_nHot) return;
  if (level->m_bMenuBar && level->m_pChild) {
    // A second click on the open item closes the menu.
    if (level->m_bPendingToggle) {
      level->m_bPendingToggle = FALSE;
      EndMenu(0, 0, 0);
    }
    return;
  }
  // The item is still waiting out its hover delay; the release opens the submenu at once.
  if (level->m_nOpenTimer) {
    OpenSubMenu(level);
    return;
  }
  CKTSkinPopupMenuItem* item = level->GetItem(index);
  if (item && item->IsEnabled() && !item->IsSeparator() && !item->GetSubMenu()) ExecuteItem(level, index);
}

void CKTSkinPopupMenuState::ExecuteDefaultItem(CKTSkinPopupMenu* level, int index) {
  CKTSkinPopupMenuItem* item = level ? level->GetItem(index) : nullptr;
  if (!item || !item->IsEnabled()) return;
  if (HMENU sub = item->GetSubMenu()) {
    const UINT pos = ::GetMenuDefaultItem(sub, TRUE, 0);
    // A submenu without a default item has nothing to run, and the menu stays open.
    if (pos == (UINT)-1) return;
    // A temporary level without a window carries the submenu's handle and the system flag to
    // ExecuteItem, which needs both to pick the message. It is not linked into the chain, so
    // EndMenu does not close it.
    CKTSkinPopupMenu* holder = new CKTSkinPopupMenu;
    holder->m_hMenu = sub;
    holder->m_bSysMenu = level->m_bSysMenu;
    holder->m_pState = this;
    holder->GetItemCount();
    ExecuteItem(holder, (int)pos);
    holder->m_pState = nullptr;
    holder->InternalRelease();
    return;
  }
  if (!item->IsSeparator()) ExecuteItem(level, index);
}

// ---- Selection ----

void CKTSkinPopupMenuState::Repaint(CKTSkinPopupMenu* level) {
  // The bar is drawn in the non-client area of its window, so it is repainted through WM_NCPAINT,
  // where 1 asks for the whole frame.
  if (level->m_bMenuBar) {
    ::SendMessageA(level->GetLevelWindow(), WM_NCPAINT, 1, 0);
  } else if (level->m_hWnd) {
    ::InvalidateRect(level->m_hWnd, nullptr, FALSE);
  }
}

void CKTSkinPopupMenuState::SelectItem(CKTSkinPopupMenu* level, int index) {
  if (!level || index == level->m_nHot) return;
  StopLevelTimer(level, kSkinMenuOpenTimer);
  // The mouse has reached a submenu that was due to close. Say the parent had item 2 open and the
  // pointer crossed item 4 on the way: both parent timers stop, and its selection goes from 4 back
  // to 2.
  if (level->m_bClosePending && level->m_pParent) {
    CKTSkinPopupMenu* parent = level->m_pParent;
    StopLevelTimer(parent, kSkinMenuOpenTimer);
    StopLevelTimer(parent, kSkinMenuCloseTimer);
    if (parent->m_nHot != parent->m_nOpened) {
      parent->m_nHot = parent->m_nOpened;
      Repaint(parent);
      SendMenuSelect(parent);
    }
    level->m_bClosePending = FALSE;
  }
  if (level->m_nHot >= 0 && level->m_pChild) {
    // A bar closes the old submenu at once. A popup waits for the close timer, which gives the
    // pointer time to cut across other items into the submenu.
    if (level->m_bMenuBar) {
      CloseSubMenu(level);
    } else {
      level->m_pChild->m_bClosePending = TRUE;
      StartLevelTimer(level, kSkinMenuCloseTimer);
    }
  }
  // The new index must be stored first, because both the repaint and the notification read it from
  // the level.
  level->m_nHot = index;
  Repaint(level);
  SendMenuSelect(level);
}

void CKTSkinPopupMenuState::SendMenuSelect(CKTSkinPopupMenu* level) {
  if (!level || !::IsWindow(m_hWndOwner)) return;
  CKTSkinPopupMenuItem* item = level->GetItem(level->m_nHot);
  if (!item) {
    ::SendMessageA(m_hWndOwner, WM_MENUSELECT, 0, 0);
    return;
  }
  UINT flags = (item->GetState() | item->GetType()) & 0xFFFF;
  const BOOL sub = item->GetSubMenu() != nullptr;
  if (sub) flags |= MF_POPUP;
  if (!m_bKeyboard) flags |= MF_MOUSESELECT;
  if (level->m_bSysMenu) flags |= MF_SYSMENU;
  // WM_MENUSELECT wants the position for an item with a submenu and the command id for a plain
  // item.
  const UINT low = sub ? (UINT)item->m_nPosition : item->GetID();
  ::SendMessageA(m_hWndOwner, WM_MENUSELECT, MAKEWPARAM(low, flags), (LPARAM)level->m_hMenu);
}

// ---- Timers ----

BOOL CKTSkinPopupMenuState::StartLevelTimer(CKTSkinPopupMenu* level, UINT_PTR id) {
  if (!level || !level->m_hWnd) return FALSE;
  UINT_PTR& slot = id == kSkinMenuOpenTimer ? level->m_nOpenTimer : level->m_nCloseTimer;
  // A running timer counts as success and is not restarted, so the delay runs from the first call.
  if (slot) return TRUE;
  if (id == kSkinMenuOpenTimer && level->m_nHot == level->m_nOpened) return FALSE;
  if (!::SetTimer(level->m_hWnd, id, m_nShowDelay, nullptr)) return FALSE;
  // The slot is filled after SetTimer has succeeded. A nonzero slot therefore means a running
  // timer, which StopLevelTimer and the tick handler rely on.
  slot = id;
  return TRUE;
}

void CKTSkinPopupMenuState::StopLevelTimer(CKTSkinPopupMenu* level, UINT_PTR id) {
  if (!level) return;
  UINT_PTR& slot = id == kSkinMenuOpenTimer ? level->m_nOpenTimer : level->m_nCloseTimer;
  if (!slot) return;
  if (level->m_hWnd) ::KillTimer(level->m_hWnd, id);
  slot = 0;
}

// ---- Submenus ----

namespace {

// The system menu's commands enabled by the window's state, as the
// platform's own menus show them.
void UpdateSystemMenuStates(HWND hwnd, HMENU menu) {
  // Only the window's own system menu is adjusted; another menu shown with the system flag keeps
  // its states.
  if (!hwnd || menu != ::GetSystemMenu(hwnd, FALSE)) return;
  // A maximized window with all the frame styles ends up with Restore and Minimize enabled, and
  // Move, Size and Maximize greyed.
  const DWORD style = (DWORD)::GetWindowLongA(hwnd, GWL_STYLE);
  const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  auto set = [menu](UINT id, bool on) { ::EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, minimized || maximized);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

}  // namespace

void CKTSkinPopupMenuState::SendInitPopup(CKTSkinPopupMenu* level, HMENU menu, int position) {
  // The states are set before the notification, so the owner's handler can still change them, and
  // they are set even when notifications are off.
  if (level->m_bSysMenu) UpdateSystemMenuStates(m_hWndOwner, menu);
  if (m_bNoNotify) return;
  ::SendMessageA(m_hWndOwner, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(position, level->m_bSysMenu ? 1 : 0));
}

void CKTSkinPopupMenuState::SendUninitPopup(CKTSkinPopupMenu* level) {
  if (m_bNoNotify || !::IsWindow(m_hWndOwner)) return;
  ::SendMessageA(m_hWndOwner, WM_UNINITMENUPOPUP, (WPARAM)level->m_hMenu,
                 MAKELPARAM(0, level->m_bSysMenu ? MF_SYSMENU : 0));
}

HWND CKTSkinPopupMenuState::OpenSubMenu(CKTSkinPopupMenu* level) {
  CKTSkinPopupMenuItem* item = level ? level->GetItem(level->m_nHot) : nullptr;
  if (!item) return nullptr;
  if (level->m_pChild) {
    // An open submenu that is not waiting to close is left as it is, and the result is null
    // although a submenu is showing. One that is waiting is closed now to make room.
    if (!level->m_nCloseTimer) return nullptr;
    CloseSubMenu(level);
  }
  StopLevelTimer(level, kSkinMenuOpenTimer);
  HMENU sub = item->GetSubMenu();
  if (!sub) return nullptr;
  // These values are read before the owner is notified, since its handler may change the menu and
  // with it the items.
  const int position = item->m_nPosition;
  const BOOL enabled = item->IsEnabled();
  const CRect itemRect = item->GetScreenRect();
  SendInitPopup(level, sub, IsSystemBarLevel(level) ? 0 : position);
  CKTSkinPopupMenu* child = nullptr;
  // The owner has already been told that the popup is opening, so each failure from here on must
  // send the matching closing message. A temporary level supplies the handle and the flag for it.
  auto fail = [&]() -> HWND {
    if (child) {
      child->m_pState = nullptr;
      child->InternalRelease();
    }
    CKTSkinPopupMenu tmp;
    tmp.m_hMenu = sub;
    tmp.m_bSysMenu = level->m_bSysMenu;
    SendUninitPopup(&tmp);
    return nullptr;
  };
  // These tests follow the notification on purpose: a handler often fills an empty menu at that
  // moment, and it may also have ended the run.
  if (!m_bTracking || !enabled || ::GetMenuItemCount(sub) <= 0) return fail();
  child = new CKTSkinPopupMenu;
  child->m_pState = this;
  child->m_hMenu = sub;
  child->m_bSysMenu = level->m_bSysMenu;
  if (!child->Create(m_hWndOwner)) return fail();
  // The child is linked into the chain after its window exists, so a failure before this needs no
  // unlinking.
  child->m_pParent = level;
  level->m_pChild = child;
  child->m_bInitSent = TRUE;
  if (level->m_bMenuBar) level->m_bDropDown = TRUE;
  ::UpdateWindow(m_hWndOwner);
  const CSize size = child->RecalcLayout();
  const CPoint pos = child->PlaceSubMenu(itemRect, size, level->m_bMenuBar, level->m_bLeftward);
  PlaySound(KT_MENU_SOUND_POPUP);
  ::SetWindowPos(child->m_hWnd, HWND_TOPMOST, pos.x, pos.y, size.cx, size.cy,
                 SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Opened by keyboard, the submenu starts with an item selected; opened by mouse, it starts with
  // none.
  if (m_bKeyboard) SelectItem(child, FindNextItem(child, -1, TRUE, FALSE));
  level->m_nOpened = level->m_nHot;
  ::UpdateWindow(child->m_hWnd);
  return child->m_hWnd;
}

void CKTSkinPopupMenuState::CloseSubMenu(CKTSkinPopupMenu* level) {
  if (!level) return;
  StopLevelTimer(level, kSkinMenuCloseTimer);
  if (CKTSkinPopupMenu* child = level->m_pChild) {
    // Deeper levels close first, so the owner receives the closing notifications from the
    // innermost popup outwards.
    CloseSubMenu(child);
    StopLevelTimer(child, kSkinMenuOpenTimer);
    if (child->m_bInitSent) {
      // The flag is cleared before the message goes out, so a handler that leads back here cannot
      // cause a second one.
      child->m_bInitSent = FALSE;
      SendUninitPopup(child);
    }
    // The links are cut before the window is destroyed, so code that runs during the destruction
    // no longer finds the child through the chain. The release then gives up the reference from
    // its creation.
    level->m_pChild = nullptr;
    child->m_pParent = nullptr;
    child->m_pState = nullptr;
    if (child->m_hWnd) child->DestroyWindow();
    child->InternalRelease();
    level->m_nOpened = -1;
    // The selection is back with this level, so the owner is told its item again, but not while
    // the whole menu is ending.
    if (level->m_nHot >= 0 && m_bTracking) SendMenuSelect(level);
  }
  level->m_nOpened = -1;
}

// ---- Commands and the end ----

void CKTSkinPopupMenuState::ExecuteItem(CKTSkinPopupMenu* level, int position) {
  if (!level || !level->m_hMenu) return;
  if (position < 0 || position >= ::GetMenuItemCount(level->m_hMenu)) return;
  const UINT id = ::GetMenuItemID(level->m_hMenu, position);
  // The system flag takes precedence over notification by position, so system commands keep their
  // id even when the root menu asks for WM_MENUCOMMAND.
  if (level->m_bSysMenu)
    EndMenu(WM_SYSCOMMAND, id, 0);
  else if (m_bNotifyByPos)
    EndMenu(WM_MENUCOMMAND, (WPARAM)position, (LPARAM)level->m_hMenu);
  else
    EndMenu(WM_COMMAND, id, 0);
}

void CKTSkinPopupMenuState::EndMenu(UINT message, WPARAM wParam, LPARAM lParam) {
  // The first call of a run decides the result. The loop's closing EndMenu(0, 0, 0) therefore
  // cannot wipe out a command already chosen.
  if (m_bEnded) return;
  m_bEnded = TRUE;
  // Tracking goes off before the submenus close; CloseSubMenu tests it and then sends no further
  // selection messages.
  m_bTracking = FALSE;
  m_bPendingPress = FALSE;
  if (m_pRoot) {
    CloseSubMenu(m_pRoot);
    StopLevelTimer(m_pRoot, kSkinMenuOpenTimer);
    if (m_pRoot->m_nHot >= 0) {
      m_pRoot->m_nHot = -1;
      if (::IsWindow(m_pRoot->GetLevelWindow())) Repaint(m_pRoot);
    }
  }
  if (::GetCapture() == m_hWndOwner && m_hWndOwner) ::ReleaseCapture();
  if (m_hWndOwner && ::IsWindow(m_hWndOwner)) {
    if (m_pRoot && m_pRoot->IsPopup() && m_pRoot->m_hWnd) {
      // Clearing the flag here also keeps KTSkinTrackPopupMenu from sending the same notification
      // again after the loop.
      if (m_pRoot->m_bInitSent) {
        m_pRoot->m_bInitSent = FALSE;
        SendUninitPopup(m_pRoot);
      }
      m_pRoot->DestroyWindow();
    }
    ::SendMessageA(m_hWndOwner, WM_MENUSELECT, 0xFFFF0000, 0);
    if (!m_bNoNotify) ::SendMessageA(m_hWndOwner, WM_EXITMENULOOP, 0, 0);
  }
  m_nResult = wParam;
  // A message of zero is a plain dismissal, with no command sound and nothing sent.
  if (!message) return;
  PlaySound(KT_MENU_SOUND_COMMAND);
  // The caller asked for the command as a return value and finds it in m_nResult, so the owner
  // gets no message.
  if (m_bReturnCommand || !m_hWndOwner || !::IsWindow(m_hWndOwner)) return;
  // WM_COMMAND is posted and so runs after the menu code has unwound; the other two messages are
  // sent and handled before this returns.
  if (message == WM_COMMAND) {
    ::PostMessageA(m_hWndOwner, WM_COMMAND, wParam, lParam);
    return;
  }
  ::SendMessageA(m_hWndOwner, message, wParam, lParam);
  // A system command such as Close may have destroyed the window, hence the second check before
  // its frame is repainted.
  if (message == WM_SYSCOMMAND && ::IsWindow(m_hWndOwner)) ::SendMessageA(m_hWndOwner, WM_NCPAINT, 1, 0);
}
