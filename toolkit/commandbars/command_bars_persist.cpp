// The manager's saved state: the options under "%s-Options", the bars and
// dock state under "%s-Bar%d", "%s-Summary", "%s-DockBar%d" and
// "%s-Controls", the context menus with the bars, and the lists of bars a
// save walks. Nothing is written or read yet: every entry point below does
// nothing, and the lists are neither written nor read (FALSE).
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/profile_exchange.h"

void CKTCommandBars::SaveOptions(LPCTSTR lpszProfileName) {
  CString strSection;
  strSection.Format("%s-Options", lpszProfileName);
  PropExchangePtr px(FALSE, strSection);
  px->ClearSection();
  m_pOptions->DoPropExchange(px.Get(), TRUE);
}

void CKTCommandBars::LoadOptions(LPCTSTR lpszProfileName) {
  CString strSection;
  strSection.Format("%s-Options", lpszProfileName);
  PropExchangePtr px(TRUE, strSection);
  m_pOptions->DoPropExchange(px.Get(), TRUE);
}
void CKTCommandBars::SaveBarState(LPCTSTR, BOOL) {}
void CKTCommandBars::LoadBarState(LPCTSTR, BOOL) {}

BOOL CKTCommandBars::SaveCommandBarList(CKTPropExchange*, CKTCommandBarList*) { return FALSE; }
BOOL CKTCommandBars::LoadCommandBarList(CKTPropExchange*, CKTCommandBarList*) { return FALSE; }
void CKTCommandBars::GenerateCommandBarList(CKTCommandBarList*, CKTCommandBarsExchangeParam*) {}
void CKTCommandBars::RestoreCommandBarList(CKTCommandBarList*, BOOL) {}

// Keyboard tips stay off in this program; the tips' windows come with the
// saved state's keyboard parts.
void CKTCommandBars::CreateKeyboardTips(CKTCommandBar*) {}
