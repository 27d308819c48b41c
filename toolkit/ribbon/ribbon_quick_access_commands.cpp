// The commands of the ribbon's context menu. Its items notify the ribbon
// (message 0x2862, the popup's owner site); the target control of the add
// and remove items travels in the item's Tag. The position items come as
// WM_COMMAND, because the ribbon leaves the toolkit's own range unanswered.
// Commands of the application (items a site added to the menu) go on to
// the command bars' site as they would from any other menu.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/ribbon/ribbon_bar.h"

namespace {

// The toolkit's own commands: what the ribbon does not handle of them
// comes back to it as WM_COMMAND.
constexpr UINT kFirstToolkitCommand = 9000;
constexpr UINT kLastToolkitCommand = 10000;

// Message 0x2862 with the record to the window; WM_COMMAND when it does
// not answer.
void CommandTo(CWnd* pWnd, UINT nID, NMKTCONTROL* pRecord) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  const HWND hWnd = pWnd->GetSafeHwnd();
  if (::SendMessage(hWnd, WM_KT_CONTROLNOTIFY, nID, reinterpret_cast<LPARAM>(pRecord)) == 0 && ::IsWindow(hWnd))
    ::SendMessage(hWnd, WM_COMMAND, nID, 0);
}

}  // namespace

void CKTRibbonBar::OnQuickAccessPositionCommand(UINT nID) {
  CKTSelfReference hold(this);
  CKTCommandBars::ClosePopups(GetCommandBars());
  ShowQuickAccessBelowRibbon(nID == KT_ID_RIBBON_QUICKACCESS_BELOW);
}

LRESULT CKTRibbonBar::OnCustomizeCommand(WPARAM wParam, LPARAM lParam) {
  NMKTCONTROL* pRecord = reinterpret_cast<NMKTCONTROL*>(lParam);
  if (!pRecord) return 0;
  CKTSelfReference hold(this);
  const UINT nID = static_cast<UINT>(wParam);
  CKTControl* pItem = pRecord->pControl;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pRecord->hdr.code != static_cast<UINT>(KT_CONTROL_NOTIFY_EXECUTE)) {
    // Other notifications of a menu item are the site's to answer.
    CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
    return pSite && pSite->GetSafeHwnd() ? pSite->SendMessage(WM_KT_CONTROLNOTIFY, wParam, lParam) : 0;
  }
  CKTControl* pTarget = pItem ? reinterpret_cast<CKTControl*>(pItem->GetTag()) : nullptr;
  switch (nID) {
    case KT_ID_RIBBON_QUICKACCESS_ADD:
      CKTCommandBars::ClosePopups(pCommandBars);
      AddQuickAccessCopy(pTarget);
      return TRUE;
    case KT_ID_RIBBON_QUICKACCESS_REMOVE:
      if (pTarget && m_pQuickAccessControls->IndexOf(pTarget) != -1) m_pQuickAccessControls->Remove(pTarget);
      RecalcLayoutNow();
      return TRUE;
    case KT_ID_RIBBON_QUICKACCESS_CUSTOMIZE:
      CKTCommandBars::ClosePopups(pCommandBars);
      CommandTo(GetOwnerSite(), nID, pRecord);
      return TRUE;
    case KT_ID_RIBBON_MINIMIZE:
      SetMinimized(!m_bMinimized);
      return TRUE;
    default:
      break;
  }
  if (nID >= kFirstToolkitCommand && nID <= kLastToolkitCommand) return FALSE;
  if (CKTCommandBar* pItemBar = pItem ? pItem->GetParent() : nullptr)
    if (CKTCommandBar* pRoot = pItemBar->GetRootParent()) pRoot->SetTrackingMode(FALSE);
  CommandTo(pCommandBars ? pCommandBars->GetSite() : nullptr, nID, pRecord);
  return TRUE;
}
