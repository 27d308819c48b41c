// KTSkinTrackPopupMenu: a skinned popup menu at a point, tracked until a
// command is chosen or the menu is dismissed.
#include <memory>

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_menu_tracking.h"

using namespace skin_menu;

// Runs the whole menu before returning. With TPM_RETURNCMD the result is the chosen command, or 0
// after a dismissal; otherwise it is 1. Bad arguments, an empty menu or a failed start give 0.
BOOL KTSkinTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, const RECT* prcExclude) {
  if (!hWndOwner || !::IsWindow(hWndOwner) || !hMenu || ::GetMenuItemCount(hMenu) <= 0) return 0;
  const int button = (nFlags & TPM_RIGHTBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  // Sampled before any window is created or message sent. It marks the press that opened the menu,
  // whose release outside the popup must not close it.
  const BOOL buttonDown = (::GetKeyState(button) & 0x8000) != 0;

  CKTSkinPopupMenu* root = new CKTSkinPopupMenu;
  root->m_hMenu = hMenu;
  root->m_bSysMenu = (nFlags & kTrackSysMenu) != 0;
  if (!root->Create(hWndOwner)) {
    root->InternalRelease();
    return 0;
  }
  auto state = std::make_unique<CKTSkinPopupMenuState>(root, hWndOwner);
  root->InternalRelease();  // the state holds it now
  state->m_bReturnCommand = (nFlags & TPM_RETURNCMD) != 0;
  state->m_bRightButton = (nFlags & TPM_RIGHTBUTTON) != 0;
  state->m_bNoNotify = (nFlags & TPM_NONOTIFY) != 0;

  state->m_bPendingPress = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  state->m_bTracking = TRUE;
  if (!state->m_bNoNotify) ::SendMessageA(hWndOwner, WM_ENTERMENULOOP, 0, 0);
  if (!state->StartMenu(FALSE)) {
    state->EndMenu(0, 0, 0);
    return 0;
  }
  state->m_bButtonAtStart = buttonDown;
  state->SendInitPopup(root, hMenu, 0);
  root->m_bInitSent = TRUE;

  CSize size = root->RecalcLayout();
  UINT flags = nFlags;
  // For a right-to-left owner the flag is flipped, so left alignment becomes right and right
  // becomes left; centring is unaffected.
  if ((::GetWindowLongA(hWndOwner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) && !(flags & TPM_CENTERALIGN))
    flags ^= TPM_RIGHTALIGN;
  if (flags & TPM_RIGHTALIGN) {
    // With x = 300 and a width of 120 the popup starts at 180, its right edge on the requested
    // point.
    x -= size.cx;
    root->m_bLeftward = TRUE;
  } else if (flags & TPM_CENTERALIGN) {
    x -= size.cx / 2;
  }
  if (flags & TPM_BOTTOMALIGN)
    y -= size.cy;
  else if (flags & TPM_VCENTERALIGN)
    y -= size.cy / 2;
  CRect exclude;
  if (prcExclude) exclude = *prcExclude;
  const CPoint pos = root->PlaceRoot(CPoint(x, y), size, flags, prcExclude ? &exclude : nullptr);
  state->PlaySound(KT_MENU_SOUND_POPUP);
  if (::IsWindow(root->m_hWnd))
    ::SetWindowPos(root->m_hWnd, HWND_TOPMOST, pos.x, pos.y, size.cx, size.cy,
                   SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);

  state->m_bPendingPress = buttonDown;
  // The owner's handler for the init message may already have ended the menu. RunMenuLoop would
  // switch tracking back on, so it is skipped then.
  if (state->m_bTracking) state->RunMenuLoop(0);
  state->CloseSubMenu(root);
  // EndMenu clears this flag when it sends the closing notification itself, so the owner gets it
  // once.
  if (root->m_bInitSent) {
    root->m_bInitSent = FALSE;
    state->SendUninitPopup(root);
  }
  if (root->m_hWnd) root->DestroyWindow();
  // Both values are copied out because the state is destroyed before the return.
  const BOOL returnCommand = state->m_bReturnCommand;
  const WPARAM result = state->m_nResult;
  state.reset();
  return returnCommand ? (BOOL)result : 1;
}
