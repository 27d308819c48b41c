// Caption buttons of the frame skin object: which buttons a window shows,
// which one a point hits, hover tracking with timer 2763, and the press
// loop that sends a button's system command. Also the Alt key and the
// system commands the object takes.
#include "platform/user/user.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_object_frame_internal.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

using namespace skin_frame;

namespace {

// The system menu's item is usable.
bool SystemCloseEnabled(HWND hwnd) {
  // Passing FALSE gets the window's own system menu without resetting it. A missing menu, or one
  // without an SC_CLOSE item (state -1), counts as usable; only a grayed or disabled item turns
  // the button off.
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  if (!menu) return true;
  const UINT state = ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
  return state == (UINT)-1 || !(state & (MF_GRAYED | MF_DISABLED));
}

// The repeat bit of a key message.
constexpr LPARAM kKeyRepeat = 1 << 30;

}  // namespace

// The two style words are the cache key: while neither changes, the list and its rectangles stay.
// Close is pushed first, and every other button also needs WS_SYSMENU, so index 0 is the close
// button whenever the list isn't empty.
void CKTSkinObjectFrame::UpdateCaptionButtons() {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  if (style == m_dwCaptionStyle && ex == m_dwCaptionExStyle) return;
  m_dwCaptionStyle = style;
  m_dwCaptionExStyle = ex;
  // Both pointers refer to objects the vector owns, so they are cleared before those are
  // destroyed.
  m_pButtonHot = m_pButtonPressed = nullptr;
  m_arrButtons.clear();
  if (!HasCaption(style)) return;
  const bool tool = (ex & WS_EX_TOOLWINDOW) != 0;
  const bool sysMenu = (style & WS_SYSMENU) != 0;
  const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  // Either box style brings both buttons, the missing one disabled: with WS_MINIMIZEBOX alone,
  // maximize is added but can't be hit.
  const bool minMax = sysMenu && !tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  auto add = [this](int hit, int part, UINT command, bool enabled) {
    m_arrButtons.push_back(std::make_unique<CCaptionButton>(this, hit, part, command, enabled));
  };
  if (sysMenu) {
    const bool checked = !tool && !(ex & WS_EX_MDICHILD);
    add(HTCLOSE, tool ? WP_SMALLCLOSEBUTTON : WP_CLOSEBUTTON, SC_CLOSE, !checked || SystemCloseEnabled(m_hWnd));
  }
  if (minMax && !maximized) add(HTMAXBUTTON, WP_MAXBUTTON, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) != 0);
  // With both WS_MINIMIZE and WS_MAXIMIZE set, neither this line nor the one above adds a button;
  // the minimize slot then carries the only restore button.
  if (minMax && !minimized && maximized) add(HTMAXBUTTON, WP_RESTOREBUTTON, SC_RESTORE, (style & WS_MAXIMIZEBOX) != 0);
  if (minMax)
    add(HTMINBUTTON, minimized ? WP_RESTOREBUTTON : WP_MINBUTTON, minimized ? SC_RESTORE : SC_MINIMIZE,
        (style & WS_MINIMIZEBOX) != 0);
  if ((ex & WS_EX_CONTEXTHELP) && sysMenu && !tool) add(HTHELP, WP_HELPBUTTON, SC_CONTEXTHELP, true);
}

// Takes window coordinates and skips disabled buttons, so they never become hot or pressed.
CKTSkinObjectFrame::CCaptionButton* CKTSkinObjectFrame::CaptionButtonFromPoint(CPoint pt) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const bool maximizedTop = (style & WS_MAXIMIZE) && !(style & WS_CHILD);
  for (size_t i = 0; i < m_arrButtons.size(); ++i) {
    CCaptionButton* button = m_arrButtons[i].get();
    if (!button->m_bEnabled) continue;
    CRect rc = button->m_rc;
    // On a maximized top-level window the hit areas reach further up, and the close button's also
    // to the right, so a pointer pushed towards the corner still hits.
    if (maximizedTop) {
      rc.top -= kMaximizedButtonReach;
      if (i == 0) rc.right += kMaximizedButtonReach;
    }
    if (rc.PtInRect(pt)) return button;
  }
  return nullptr;
}

int CKTSkinObjectFrame::HitTest(int x, int y) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE), ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
  const CPoint pt = ScreenToWindowPoint(CPoint(x, y));
  if ((style & WS_VSCROLL) && m_spi[SB_VERT].visible && CRect(m_spi[SB_VERT].rcBar).PtInRect(pt)) return HTVSCROLL;
  if ((style & WS_HSCROLL) && m_spi[SB_HORZ].visible && CRect(m_spi[SB_HORZ].rcBar).PtInRect(pt)) return HTHSCROLL;
  if (m_spi[SB_VERT].visible && m_spi[SB_HORZ].visible && IsSizeGripVisible()) {
    const RECT& v = m_spi[SB_VERT].rcBar;
    const RECT& h = m_spi[SB_HORZ].rcBar;
    // The box fills the corner between the bars. With a vertical bar (183,20,200,183) and a
    // horizontal bar (4,183,183,200) it is (183,183,200,200).
    const CRect box = (ex & WS_EX_LEFTSCROLLBAR) ? CRect(v.left, h.top, h.left, h.bottom)
                                                 : CRect(h.right, v.bottom, v.right, h.bottom);
    if (box.PtInRect(pt)) return (ex & WS_EX_LEFTSCROLLBAR) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
  }
  CCaptionButton* button = CaptionButtonFromPoint(pt);
  return button ? button->m_nHit : 0;
}

BOOL CKTSkinObjectFrame::HandleNcMouseMove(int x, int y) {
  CCaptionButton* under = nullptr;
  if (x != -1 || y != -1) under = CaptionButtonFromPoint(ScreenToWindowPoint(CPoint(x, y)));
  BOOL handled = FALSE;
  if (under != m_pButtonHot) {
    // The timer stops only when no button is under the pointer; between two buttons, SetTimer
    // below replaces the timer of the same id.
    if (m_pButtonHot && !under) ::KillTimer(m_hWnd, kSkinHoverTimer);
    m_pButtonHot = under;
    RedrawFrame();
    if (under) {
      ::SetTimer(m_hWnd, kSkinHoverTimer, kSkinHoverPeriod, &OnTimerProc);
      handled = TRUE;
    }
  }
  if (m_pSBTrack) return TRUE;
  // The part of a bar under the point is hot.
  const bool left = x == -1 && y == -1;
  const CPoint pt = left ? CPoint(-1, -1) : ScreenToWindowPoint(CPoint(x, y));
  for (int kind : {SB_HORZ, SB_VERT}) {
    SCROLLBARPOSINFO& bar = m_spi[kind];
    const int part = left ? ktSkinScrollHitNone : HitTestScrollBar(&bar, pt);
    if (part != bar.hotPart && bar.visible) {
      // The button and both bars share one timer, so it is kept if something earlier in this call
      // has armed it. Going from the horizontal to the vertical bar stops it here, and the second
      // pass starts it again.
      if (bar.hotPart && !part && !handled) ::KillTimer(m_hWnd, kSkinHoverTimer);
      bar.hotPart = part;
      RedrawScrollBar(&bar);
    }
    if (part) {
      ::SetTimer(m_hWnd, kSkinHoverTimer, kSkinHoverPeriod, &OnTimerProc);
      handled = TRUE;
    }
  }
  return handled;
}

// Runs a modal message loop until the button is released or the capture is lost; only a release
// over the pressed button is a click.
void CKTSkinObjectFrame::TrackCaptionButton() {
  if (!m_pButtonHot) return;
  ::SetCapture(m_hWnd);
  m_pButtonPressed = m_pButtonHot;
  RedrawFrame();
  bool click = false;
  while (::GetCapture() == m_hWnd) {
    MSG msg;
    // WM_QUIT is posted again so that the outer message loop sees it too.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      // Dispatched messages may rebuild the buttons and null both pointers, hence the test before
      // comparing them.
      click = m_pButtonPressed && m_pButtonHot == m_pButtonPressed;
      break;
    }
    if (msg.message == WM_NCMOUSELEAVE) continue;
    if (msg.message == WM_MOUSEMOVE) {
      POINT pt;
      ::GetCursorPos(&pt);
      CCaptionButton* over = CaptionButtonFromPoint(ScreenToWindowPoint(pt));
      // Only the pressed button can be hot during the press; sliding onto another one shows none
      // as hot.
      CCaptionButton* hot = over == m_pButtonPressed ? m_pButtonPressed : nullptr;
      if (hot != m_pButtonHot) {
        m_pButtonHot = hot;
        RedrawFrame();
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // The command is copied before the pointers are cleared, and sent last because SC_CLOSE may
  // destroy the window and this object with it.
  const UINT command = click ? m_pButtonPressed->m_nCommand : 0;
  m_pButtonHot = m_pButtonPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  RedrawFrame();
  if (click) ::SendMessageA(m_hWnd, WM_SYSCOMMAND, command, 0);
}

// TRUE means the command is swallowed, FALSE leaves it to the caller's default handling.
BOOL CKTSkinObjectFrame::HandleSysCommand(UINT command, LPARAM lParam) {
  if (!FrameOption(this, KTSkinPopupMenus)) return FALSE;
  if (command != SC_MOUSEMENU && command != SC_KEYMENU) return FALSE;
  // Until the skinned menus exist, a classic menu bar is the platform's and
  // so is its menu loop.
  if (HasClassicMenuBar()) return FALSE;
  if (command == SC_MOUSEMENU) return TRUE;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  if (!(style & WS_CHILD)) return TRUE;
  HWND hwnd = m_hWnd;
  // Climbs from a child to the nearest window that is not a child or has a system menu; that one
  // answers the key.
  while (hwnd) {
    const DWORD s = (DWORD)::GetWindowLongA(hwnd, GWL_STYLE);
    if (!(s & WS_CHILD) || (s & WS_SYSMENU)) break;
    hwnd = ::GetParent(hwnd);
  }
  // The walk ended at this window itself (a child with a system menu):
  // forwarding would come back here for ever, so the key is swallowed as
  // for a top-level window.
  if (hwnd == m_hWnd) return TRUE;
  const DWORD s = hwnd ? (DWORD)::GetWindowLongA(hwnd, GWL_STYLE) : 0;
  CKTSkinObject* object = hwnd && m_pManager ? m_pManager->Lookup(hwnd) : nullptr;
  if (object && object->AsFrame() && (::GetMenu(hwnd) || (s & WS_SYSMENU)))
    return object->AsFrame()->HandleSysCommand(command, lParam);
  return TRUE;
}

LRESULT CKTSkinObjectFrame::OnSysKeyDown(WPARAM wParam, LPARAM lParam) {
  // Only the first press counts, as auto-repeat sets bit 30, and only if the root window has a
  // menu.
  if (wParam == VK_MENU && !(lParam & kKeyRepeat) && ::GetMenu(::GetAncestor(m_hWnd, GA_ROOT))) {
    AltPressed() = TRUE;
    return 0;
  }
  return DefWindowProc(WM_SYSKEYDOWN, wParam, lParam);
}

LRESULT CKTSkinObjectFrame::OnSysKeyUp(WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_MENU && AltPressed()) {
    // The flag is cleared before the send, which may not return until a menu loop ends. Returning
    // 0 keeps the default procedure from opening the menu a second time.
    AltPressed() = FALSE;
    ::SendMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
  }
  return DefWindowProc(WM_SYSKEYUP, wParam, lParam);
}
