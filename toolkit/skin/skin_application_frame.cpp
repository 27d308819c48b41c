// The application frame object: its life, the non-client calculation with
// the menu bar's room, system commands and the caption's context menu. The
// bar's layout, painting and hover are in skin_application_frame_bar.cpp.
#include "toolkit/skin/skin_application_frame.h"

#include <algorithm>

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_menu_tracking.h"
#include "toolkit/skin/skin_object_frame_internal.h"
#include "toolkit/skin/skin_popup_menu.h"

using namespace skin_menu;

// Keeps a skinned menu bar in the non-client area of a frame window. The bar's items sit in one
// menu level owned by the frame, and its rectangle is rebuilt while the window's frame is
// calculated, so layout must run before painting or hit testing can use it. Changes to the menu
// lay the bar out again and force a new frame calculation if its height differs. Mouse and
// keyboard menu commands build a short-lived tracking state around that same level. With the
// popup-menu option off, menu updates, painting and system commands fall through to the base
// frame.
CKTSkinObjectApplicationFrame::CKTSkinObjectApplicationFrame() : m_rcMenu(0, 0, 0, 0) {
  m_pMenuBar = new CKTSkinPopupMenu;
  m_pMenuBar->m_bMenuBar = TRUE;
  m_pMenuBar->m_pSkinObject = this;
}

CKTSkinObjectApplicationFrame::~CKTSkinObjectApplicationFrame() {
  // The back pointer goes first: the release drops only this object's reference, and a level kept
  // alive by another one must not point at a destroyed frame.
  m_pMenuBar->m_pSkinObject = nullptr;
  m_pMenuBar->InternalRelease();
}

BOOL CKTSkinObjectApplicationFrame::SkinsMenus() const {
  return skin_frame::FrameOption(this, KTSkinPopupMenus);
}

BOOL CKTSkinObjectApplicationFrame::HasClassicMenuBar() const {
  return SkinsMenus() ? FALSE : CKTSkinObjectFrame::HasClassicMenuBar();
}

BOOL CKTSkinObjectApplicationFrame::HasMenuBar() const {
  // A child window keeps a control identifier in its menu slot, so GetMenu would not return a
  // usable menu handle for it.
  if (!m_hWnd || (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)) return FALSE;
  HMENU menu = ::GetMenu(m_hWnd);
  return menu && ::GetMenuItemCount(menu) > 0;
}

void CKTSkinObjectApplicationFrame::UpdateMenuBar() {
  if (!SkinsMenus()) {
    CKTSkinObjectFrame::UpdateMenuBar();
    return;
  }
  // Taken before the relayout, which rewrites the rectangle. With 20-pixel rows, wrapping from one
  // row to two changes the height from 21 to 41.
  const int before = m_rcMenu.Height();
  if (HasMenuBar()) {
    RecalcMenuBar();
  } else {
    m_pMenuBar->m_hMenu = nullptr;
    m_pMenuBar->RemoveAllItems();
    m_rcMenu.SetRectEmpty();
  }
  // A bar that gained or lost a row moves the client area.
  if (m_rcMenu.Height() != before && ::IsWindow(m_hWnd))
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTSkinObjectApplicationFrame::DrawFrame(CDC* pDC) {
  if (m_nCalcCounter > 0) return;
  if (SkinsMenus() && !m_rcMenu.IsRectEmpty() && HasMenuBar()) DrawMenuBar(pDC);
  CKTSkinObjectFrame::DrawFrame(pDC);
}

// ---- Messages ----

BOOL CKTSkinObjectApplicationFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_NCCALCSIZE:
      *pResult = OnAppNcCalcSize(wParam, lParam);
      return TRUE;
    case WM_CONTEXTMENU:
      // A context menu request that names another window, such as a child control, goes to the
      // base class.
      if (!SkinsMenus() || (wParam && reinterpret_cast<HWND>(wParam) != m_hWnd)) break;
      *pResult = OnContextMenu(wParam, lParam);
      return TRUE;
    default:
      break;
  }
  return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CKTSkinObjectApplicationFrame::OnAppNcCalcSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnNcCalcSize(wParam, lParam);
  if (!lParam || !SkinsMenus() || !HasMenuBar() || !GetSchema()) {
    m_rcMenu.SetRectEmpty();
    return result;
  }
  RECT* rc = reinterpret_cast<RECT*>(lParam);
  const CRect& B = m_rcBorders;
  // Starts as a zero-height strip as wide as the client area; RecalcMenuBar wraps against its
  // right edge and then sets the bottom.
  m_rcMenu.SetRect(B.left, B.top, B.left + std::max<LONG>(0, rc->right - rc->left), B.top);
  RecalcMenuBar();
  rc->top += m_rcMenu.Height();
  // In a window too short for the bar the client height becomes zero instead of negative.
  if (rc->bottom < rc->top) rc->bottom = rc->top;
  return result;
}

LRESULT CKTSkinObjectApplicationFrame::OnContextMenu(WPARAM wParam, LPARAM lParam) {
  const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
  // The click is classified by asking the window itself, so an overridden hit test decides here
  // too.
  const LRESULT hit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, lParam);
  switch (hit) {
    case HTCAPTION:
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE: {
      HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
      if (!menu) return 0;
      UINT defaultItem = SC_MAXIMIZE;
      // The bold default follows what a double click does at that spot: close on the icon,
      // otherwise restore or maximize by the window's current state.
      if (hit == HTSYSMENU)
        defaultItem = SC_CLOSE;
      else if (::IsIconic(m_hWnd) || ::IsZoomed(m_hWnd))
        defaultItem = SC_RESTORE;
      ::SetMenuDefaultItem(menu, defaultItem, FALSE);
      KTSkinTrackPopupMenu(menu, kTrackCaptionMenu, pt.x, pt.y, m_hWnd, nullptr);
      return 0;
    }
    case HTMENU:
      return 0;
    default:
      return DefWindowProc(WM_CONTEXTMENU, wParam, lParam);
  }
}

// ---- System commands ----

CKTSkinPopupMenuState* CKTSkinObjectApplicationFrame::CreateMenuState() {
  CKTSkinPopupMenu* bar = m_pMenuBar;
  bar->m_hWndFrame = m_hWnd;
  bar->m_hWndOwner = m_hWnd;
  bar->m_nHot = bar->m_nOpened = -1;
  bar->m_bDropDown = FALSE;
  bar->m_bLeftward = FALSE;
  if (HasMenuBar()) {
    // An earlier run may have turned the level into the system menu, or the window may have a new
    // menu; both need the bar's items rebuilt.
    if (bar->m_bSysMenu || bar->m_hMenu != ::GetMenu(m_hWnd)) RecalcMenuBar();
  } else {
    if (!::GetSystemMenu(m_hWnd, FALSE)) return nullptr;
    bar->SetSystemMenuLevel(m_hWnd);
  }
  return new CKTSkinPopupMenuState(bar, m_hWnd);
}

BOOL CKTSkinObjectApplicationFrame::HandleSysCommand(UINT command, LPARAM lParam) {
  if (!SkinsMenus()) return CKTSkinObjectFrame::HandleSysCommand(command, lParam);
  switch (command) {
    case SC_DEFAULT:
      return TRUE;
    case SC_MOUSEMENU: {
      CKTSkinPopupMenuState* state = CreateMenuState();
      if (!state) return TRUE;
      state->RunMenuLoop(lParam);
      delete state;
      return TRUE;
    }
    case SC_KEYMENU: {
      CKTSkinPopupMenuState* state = CreateMenuState();
      // Without a bar or a system menu there is nothing to track, so the base class gets the key
      // command.
      if (!state) return CKTSkinObjectFrame::HandleSysCommand(command, lParam);
      state->StartKeyboardMenu((UINT)lParam);
      delete state;
      return TRUE;
    }
    default:
      return FALSE;
  }
}
