// The manager's look at queued messages after the site's own
// pre-translation, and the mnemonic underlines (keyboard cues).
//
// PreTranslateFrameMessage, in this order:
//   1. Alt alone and Alt+key (cues, menu-bar tracking, mnemonics);
//   2. a key released while the cues are automatic and shown, and no bar is
//      tracked, hides them;
//   3. the context-menu key and WM_SYSKEYUP while a bar is tracked go to the
//      keyboard hook's listeners;
//   4. the mouse wheel (the hook's listeners, or the ribbon's tabs);
//   5. key messages become shortcuts through the shortcut manager.
// Steps 1, 3 and 4 need the menu bar and popup bars and join with them.
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// The key messages the shortcut manager is offered.
constexpr UINT kLastShortcutMessage = 0x108;

}  // namespace

BOOL CKTCommandBars::PreTranslateFrameMessage(MSG* pMsg) {
  if (!pMsg) return FALSE;
  CKTSelfReference hold(this);
  if ((pMsg->message == WM_SYSKEYUP || pMsg->message == WM_KEYUP) && m_bKeyboardCuesAuto && m_bKeyboardCuesVisible &&
      GetMouseManager()->GetTrackedBars().GetSize() == 0)
    ShowKeyboardCues(FALSE);
  if (pMsg->message >= WM_KEYDOWN && pMsg->message <= kLastShortcutMessage && TranslateShortcut(pMsg)) return TRUE;
  return FALSE;
}

BOOL CKTCommandBars::TranslateShortcut(MSG* pMsg) {
  return m_pShortcutManager && m_pShortcutManager->TranslateAccelerator(pMsg);
}

void CKTCommandBars::ShowKeyboardCues(BOOL bShow) {
  if (m_bCustomizeMode) bShow = TRUE;
  // With cues not automatic the underlines always show.
  if (!m_bKeyboardCuesAuto || !bShow == !m_bKeyboardCuesVisible) return;
  m_bKeyboardCuesVisible = bShow;
  // bars: Redraw(NULL, TRUE) of every visible bar that has a window.
}
