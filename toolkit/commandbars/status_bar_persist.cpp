// The status bar's saved state and its customisation popup.
//
// Profile values (section given by the caller): "StatusBar", an integer
// written as 0 only for a bar that has a window and is hidden (else the
// value is deleted; missing reads as 1); "StatusBarPanes", the pane list of
// a customisable bar (deleted otherwise, and then ignored). The settings
// exchange keeps "Visible" and "Panes" the same way.
//
// The pane list has one item "id=shown" per pane in pane order, joined by
// ";" (0=1;100=0;200=1). Reading skips items that do not scan as two
// numbers, id 0 and ids without a pane; from the profile, newlines separate
// items too.
#include <cstdio>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/resource_manager.h"
#include "platform/kernel/registry.h"

namespace {

constexpr char kStatusBarKey[] = "StatusBar";
constexpr char kPanesKey[] = "StatusBarPanes";

// Whether an item is exactly two integers around "=" (blanks allowed around
// the numbers, nothing else).
BOOL ScanItem(const CString& strItem, int& nId, int& nShown) {
  int nUsed = 0;
  if (std::sscanf(strItem, " %i = %i %n", &nId, &nShown, &nUsed) != 2) return FALSE;
  return nUsed == strItem.GetLength();
}

}  // namespace

CString CKTStatusBar::GetPaneListText() const {
  CString strList;
  for (int i = 0; i < GetPaneCount(); ++i) {
    const CKTStatusBarPane* pPane = m_arrPanes[i];
    CString strItem;
    strItem.Format("%i=%i", static_cast<int>(pPane->GetID()), pPane->IsCustomizationVisible() ? 1 : 0);
    if (i > 0) strList += ';';
    strList += strItem;
  }
  return strList;
}

void CKTStatusBar::ApplyPaneListText(const CString& strList, BOOL bNewlines) {
  CString strText = strList;
  if (bNewlines) {
    strText.Replace("\r\n", ";");
    strText.Replace('\n', ';');
    strText.Replace('\r', ';');
  }
  int nStart = 0;
  while (nStart <= strText.GetLength()) {
    int nEnd = strText.Find(';', nStart);
    if (nEnd < 0) nEnd = strText.GetLength();
    const CString strItem = strText.Mid(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    int nId = 0, nShown = 0;
    if (!ScanItem(strItem, nId, nShown) || nId == 0) continue;
    if (CKTStatusBarPane* pPane = FindPane(static_cast<UINT>(nId))) pPane->SetCustomizationVisible(nShown != 0);
  }
}

// ---- The profile

void CKTStatusBar::SaveState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  platform::RegistryWriteBatch batch;
  if (GetSafeHwnd() && !IsWindowVisible())
    pApp->WriteProfileInt(lpszProfileName, kStatusBarKey, 0);
  else
    pApp->WriteProfileString(lpszProfileName, kStatusBarKey, nullptr);
  if (!m_bCustomizable) {
    pApp->WriteProfileString(lpszProfileName, kPanesKey, nullptr);
    return;
  }
  const CString strList = GetPaneListText();
  pApp->WriteProfileString(lpszProfileName, kPanesKey, strList.IsEmpty() ? nullptr : static_cast<LPCSTR>(strList));
}

void CKTStatusBar::LoadState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !lpszProfileName) return;
  if (pApp->GetProfileInt(lpszProfileName, kStatusBarKey, 1) == 0) HideBar();
  if (!m_bCustomizable) return;
  ApplyPaneListText(pApp->GetProfileString(lpszProfileName, kPanesKey, ""), TRUE);
}

// ---- The settings exchange

void CKTStatusBar::DoPropExchange(CKTPropExchange* pPX) {
  BOOL bVisible = !GetSafeHwnd() || IsWindowVisible();
  CString strPanes = m_bCustomizable ? GetPaneListText() : CString();
  PX_Bool(pPX, "Visible", bVisible, TRUE);
  PX_String(pPX, "Panes", strPanes, "");
  if (!pPX->IsLoading()) return;
  if (!bVisible)
    HideBar();
  else if (GetSafeHwnd() && !IsWindowVisible())
    DelayShow(TRUE);
  if (m_bCustomizable) ApplyPaneListText(strPanes, FALSE);
}

// ---- The customisation popup

void CKTStatusBar::OnRButtonUp(UINT, CPoint point) {
  if (!m_bCustomizable) return;
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  UpdateHotPane(-1, -1);
  CKTPopupBar* pPopup = CreateCustomizationPopup();
  if (!pPopup) return;
  if (pPopup->GetControls()->GetCount() > 0)
    CKTCommandBars::TrackPopupMenu(pPopup, 0, ptScreen.x, ptScreen.y, this);
  pPopup->InternalRelease();
}

CKTPopupBar* CKTStatusBar::CreateCustomizationPopup() {
  CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(m_pCommandBars);
  CKTPopupBar* pPopup = DYNAMIC_DOWNCAST(CKTPopupBar, pBar);
  if (!pPopup) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  CKTControls* pControls = pPopup->GetControls();
  if (CKTControl* pLabel = pControls->AddByType(ktControlLabel, KT_IDS_STATUSBAR_CUSTOMIZE)) {
    pLabel->SetDefaultItem(TRUE);
    pLabel->SetDescription("");
    CString strTitle;
    GetResourceManager()->LoadString(&strTitle, KT_IDS_STATUSBAR_CUSTOMIZE);
    pLabel->SetCaption(strTitle);
  }
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    if (pPane->GetID() == 0 || !pPane->IsCustomizable()) continue;
    CControlCustomization* pEntry = new CControlCustomization;
    pEntry->m_pPane = pPane;
    // The entry stands for the pane, not for a command: the command-UI pass
    // must not grey it out because no window handles the pane's id.
    pEntry->SetFlags(pEntry->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
    pControls->AddControl(pEntry, static_cast<int>(pPane->GetID()));
    pEntry->SetCaption(pPane->GetCaption().IsEmpty() ? pPane->GetText() : pPane->GetCaption());
    pEntry->SetShortcutText(pPane->GetValueText());
    pEntry->SetBeginGroup(i > 0 && pPane->IsBeginGroup());
    pEntry->SetChecked(pPane->IsCustomizationVisible());
  }
  return pPopup;
}

void CKTStatusBar::CControlCustomization::OnExecute() {
  if (!m_pPane) return;
  m_pPane->SetCustomizationVisible(!m_pPane->IsCustomizationVisible());
  SetChecked(!GetChecked());
}
