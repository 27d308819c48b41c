// The keyboard in a tracking run: navigation keys, mnemonics, WM_MENUCHAR
// and the keyboard start from SC_KEYMENU.
#include <cctype>

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_menu_tracking.h"

using namespace skin_menu;

namespace {

// Folds ASCII letters only, whatever the locale; bytes above 127 and non-letters come back
// unchanged, so they match only themselves.
int FoldCase(int ch) { return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch; }

// 2 for a "&" mnemonic match, 1 for a match of the first character, else 0.
int MatchOf(const CString& caption, UINT ch) {
  const int wanted = FoldCase((int)(ch & 0xFF));
  const int amp = caption.Find('&');
  // Skips "&&", a literal ampersand, and tests only the first real mnemonic. For "Save && E&xit",
  // 'x' gives 2 and 's' falls through to the first-character test for 1. The bound leaves a
  // trailing "&" without a partner unread.
  for (int i = 0; i + 1 < caption.GetLength(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    if (FoldCase((unsigned char)caption[i + 1]) == wanted) return 2;
    break;
  }
  (void)amp;
  if (!caption.IsEmpty() && FoldCase((unsigned char)caption[0]) == wanted) return 1;
  return 0;
}

}  // namespace

// Steps away from start before testing, so -1 going forward begins at item 0 and the item count
// going backward begins at the last. Separators are passed over, but disabled items are returned.
// Returns -1 when nothing qualifies or, with noWrap, at the end.
int CKTSkinPopupMenuState::FindNextItem(CKTSkinPopupMenu* level, int start, BOOL forward, BOOL noWrap) {
  if (!level) return -1;
  const int count = level->GetItemCount();
  if (count <= 0) return -1;
  const bool skipMDI = level->m_bMenuBar && !level->m_bSysMenu;
  int i = start;
  for (int steps = 0; steps < count + 1; ++steps) {
    i += forward ? 1 : -1;
    if (i >= count || i < 0) {
      if (noWrap) return -1;
      i = forward ? 0 : count - 1;
    }
    // Back at start after a full circle. The steps test lets a one-item menu find its own item
    // again: from 0 the index wraps to 0 on the first step.
    if (i == start && steps > 0) return -1;
    CKTSkinPopupMenuItem* item = level->GetItem(i);
    if (item->IsSeparator()) continue;
    if (skipMDI && item->IsMDIButton()) continue;
    return i;
  }
  return -1;
}

void CKTSkinPopupMenuState::MoveOnBar(CKTSkinPopupMenu* level, BOOL forward, BOOL fromSubMenu) {
  // Read before anything is closed or switched, since it decides whether the new item's popup
  // opens too.
  const BOOL dropped = level->m_bDropDown || fromSubMenu;
  // With an alternate bar, wrapping is off so that running past an end yields -1 and moves on to
  // the other bar.
  int next = FindNextItem(level, level->m_nHot, forward, level->m_bSysMenu || m_pAlternate != nullptr);
  CKTSkinPopupMenu* target = level;
  if (next < 0 && m_pAlternate) {
    SwitchToAlternate();
    target = m_pRoot;
    // The search starts just outside the new root, so moving forward enters at its first item and
    // moving back at its last.
    next = FindNextItem(target, forward ? -1 : target->GetItemCount(), forward, TRUE);
  } else if (next < 0) {
    // A system-menu level with no alternate was searched without wrapping, so it now wraps within
    // itself.
    next = FindNextItem(level, level->m_nHot, forward, FALSE);
  }
  if (next < 0) return;
  CloseSubMenu(target);
  SelectItem(target, next);
  if (dropped) {
    target->m_bDropDown = TRUE;
    OpenSubMenu(target);
  }
}

void CKTSkinPopupMenuState::OnKeyDown(CKTSkinPopupMenu* level, UINT vk) {
  if (!level) return;
  // In a right-to-left window the items are mirrored, so the arrows swap to keep matching what the
  // user sees.
  if ((vk == VK_LEFT || vk == VK_RIGHT) && level->GetLevelWindow() &&
      (::GetWindowLongA(level->GetLevelWindow(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
    vk = vk == VK_LEFT ? VK_RIGHT : VK_LEFT;
  CKTSkinPopupMenuItem* hot = level->GetItem(level->m_nHot);
  switch (vk) {
    case VK_RETURN:
      if (!hot) return;
      // Enter on a disabled item ends the run without a command.
      if (!hot->IsEnabled()) {
        EndMenu(0, 0, 0);
      } else if (hot->GetSubMenu()) {
        OpenSubMenu(level);
      } else if (!hot->IsSeparator()) {
        ExecuteItem(level, level->m_nHot);
      }
      return;
    case VK_MENU:
    case VK_F10:
      EndMenu(0, 0, 0);
      return;
    case VK_ESCAPE:
      // Escape closes one level at a time; only a level without a parent ends the whole run.
      if (level->m_pParent) {
        level->m_pParent->m_bDropDown = FALSE;
        CloseSubMenu(level->m_pParent);
      } else {
        EndMenu(0, 0, 0);
      }
      return;
    case VK_RIGHT:
    case VK_LEFT: {
      const BOOL right = vk == VK_RIGHT;
      if (level->IsPopup()) {
        if (right && hot && hot->IsEnabled() && hot->GetSubMenu()) {
          OpenSubMenu(level);
          return;
        }
        // The level is handling the key while its child is open, so left closes that child before
        // anything moves further up.
        if (!right && level->m_pChild) {
          CloseSubMenu(level);
          return;
        }
        CKTSkinPopupMenu* parent = level->m_pParent;
        if (!parent) return;
        // A popup hanging from the bar passes the arrow to the bar, which opens the neighbour's
        // popup. Under another popup, left closes this level and right does nothing.
        if (parent->m_bMenuBar) {
          MoveOnBar(parent, right, TRUE);
        } else if (!right) {
          CloseSubMenu(parent);
        }
        return;
      }
      MoveOnBar(level, right, FALSE);
      return;
    }
    case VK_UP:
    case VK_DOWN:
      if (level->m_bMenuBar) {
        if (hot) OpenSubMenu(level);
        return;
      }
      {
        const int next = FindNextItem(level, level->m_nHot, vk == VK_DOWN, FALSE);
        if (next >= 0) SelectItem(level, next);
      }
      return;
    default:
      return;  // VK_CANCEL, VK_F1
  }
}

BOOL CKTSkinPopupMenuState::SelectByChar(CKTSkinPopupMenu* level, UINT ch, BOOL* ended) {
  *ended = FALSE;
  const int count = level->GetItemCount();
  if (count <= 0) return FALSE;
  // The best kind of match decides: "&" mnemonics before first letters.
  int kind = 0;
  // This pass also counts separators and disabled items, so a disabled "&" match still outranks an
  // enabled first-letter match.
  for (int i = 0; i < count; ++i) kind = std::max(kind, MatchOf(level->GetItem(i)->GetCaption(), ch));
  if (!kind) return FALSE;
  int first = -1, enabledCount = 0, matches = 0;
  for (int step = 1; step <= count; ++step) {
    // Starts after the hot item and comes round to it last, so repeating a letter cycles. With
    // "Copy" hot at 0 and "Cut" at 1, 'c' gives (0 + 1 + 2) % 2 = 1.
    const int i = ((level->m_nHot < 0 ? -1 : level->m_nHot) + step + count) % count;
    CKTSkinPopupMenuItem* item = level->GetItem(i);
    if (item->IsSeparator() || MatchOf(item->GetCaption(), ch) != kind) continue;
    ++matches;
    if (!item->IsEnabled()) continue;
    ++enabledCount;
    if (first < 0) first = i;
  }
  // Reached when the best match belonged only to separators.
  if (!matches) return FALSE;
  // Every match is disabled: the menu ends and the character counts as handled.
  if (first < 0) {
    EndMenu(0, 0, 0);
    *ended = TRUE;
    return TRUE;
  }
  SelectItem(level, first);
  // A unique enabled match acts like Enter, opening its submenu or executing it; several matches
  // only move the selection.
  if (enabledCount == 1) OnKeyDown(level, VK_RETURN);
  return TRUE;
}

// Tries the level's own captions first, then space as the way to the system menu, and last asks
// the owner through WM_MENUCHAR.
void CKTSkinPopupMenuState::OnChar(CKTSkinPopupMenu* level, UINT ch) {
  if (!level) return;
  BOOL ended = FALSE;
  if (SelectByChar(level, ch, &ended)) return;
  if (level->m_bMenuBar && ch == ' ') {
    if (level->m_bSysMenu && level == m_pRoot) {
      SelectItem(level, 0);
      OnKeyDown(level, VK_RETURN);
      return;
    }
    if (m_pAlternate) {
      SwitchToAlternate();
      // The switch replaces m_pRoot, so the retry and any WM_MENUCHAR after it must use the new
      // root.
      level = m_pRoot;
      if (SelectByChar(level, ch, &ended)) return;
    }
  }
  if (m_bNoNotify) return;
  const WORD high = (WORD)((level->m_bSysMenu ? MF_SYSMENU : 0) | (level->IsPopup() ? MF_POPUP : 0));
  const LRESULT answer = ::SendMessageA(m_hWndOwner, WM_MENUCHAR, MAKEWPARAM(ch & 0xFFFF, high), (LPARAM)level->m_hMenu);
  // The owner's answer carries the action in its high word and an item position in its low word.
  const UINT how = HIWORD(answer), position = LOWORD(answer);
  switch (how) {
    case MNC_CLOSE:
      EndMenu(0, 0, 0);
      return;
    case MNC_IGNORE:
      ::MessageBeep(0);
      if (level->m_bMenuBar) EndMenu(0, 0, 0);
      return;
    case MNC_EXECUTE:
    case MNC_SELECT:
      // The position comes from the owner, so it is checked against the item count before use.
      if ((int)position < level->GetItemCount()) {
        SelectItem(level, (int)position);
        if (how == MNC_EXECUTE) OnKeyDown(level, VK_RETURN);
      }
      return;
    default:
      return;
  }
}

void CKTSkinPopupMenuState::StartKeyboardMenu(UINT ch) {
  if (m_bPendingPress || !StartMenu(TRUE)) return;
  m_bTracking = TRUE;
  if (ch == 0) {
    // No character: the first item becomes hot but its popup stays closed.
    SelectItem(m_pRoot, FindNextItem(m_pRoot, -1, TRUE, FALSE));
  } else if (ch == ' ' || (ch == '-' && (::GetWindowLongA(m_hWndOwner, GWL_STYLE) & WS_CHILD))) {
    // Space, or '-' in a child window, asks for the system menu, so the run ends if neither the
    // root nor an alternate can supply one.
    if (!m_pAlternate && !m_pRoot->m_bSysMenu) {
      EndMenu(0, 0, 0);
    } else {
      CloseSubMenu(m_pRoot);
      if (!m_pRoot->m_bSysMenu) SwitchToAlternate();
      SelectItem(m_pRoot, 0);
      OpenSubMenu(m_pRoot);
    }
  } else {
    if (!IsSystemBarLevel(m_pRoot)) OnChar(m_pRoot, ch);
    // The character selected nothing, so there is no menu to track.
    if (m_pRoot->m_nHot < 0) EndMenu(0, 0, 0);
  }
  // Any branch above may already have ended the run, and then the modal loop must not start.
  if (!m_bEnded) RunMenuLoop(ch);
}
