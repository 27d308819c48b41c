// Actions and the manager's sorted list of them.
#include "toolkit/commandbars/control_action.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/foundation/resource_manager.h"

// Keeps the shared state of commands and passes changes on to the controls linked to them.
// CKTControlActions holds the actions sorted by id, which FindAction relies on, and each action
// reaches the command bars through its list. Setters such as SetEnabled and SetCaption leave early
// when nothing changes; otherwise they notify the controls, store the value, notify again and then
// ask for a redraw or layout. Actions keep bare control pointers, so a control must be unlinked
// before it is destroyed.
IMPLEMENT_DYNAMIC(CKTControlAction, CCmdTarget)

namespace {

// The longest menu text read for an action.
constexpr int kMaxMenuText = 1024;

}  // namespace

// Missing parts come back empty. "Opens a file\nOpen" gives that description and the tooltip
// "Open", with no caption or keyboard tip; a text without a newline has no parts 2 and 3 either.
BOOL KTParsePrompt(LPCTSTR lpszPrompt, KTPrompt& prompt) {
  if (!lpszPrompt || !*lpszPrompt) return FALSE;
  const CString strPrompt(lpszPrompt);
  auto part = [&strPrompt](int nPart) {
    CString strPart;
    AfxExtractSubString(strPart, strPrompt, nPart, '\n');
    return strPart;
  };
  if (strPrompt.Find('\n') >= 0) {
    prompt.strDescription = part(0);
    prompt.strTooltip = part(1);
  } else {
    prompt.strDescription = prompt.strTooltip = strPrompt;
  }
  prompt.strCaption = part(2);
  prompt.strKeyboardTip = part(3);
  return TRUE;
}

CKTCommandBars* CKTControlAction::GetCommandBars() const {
  return m_pActions ? m_pActions->GetCommandBars() : nullptr;
}

BOOL CKTControlAction::GetEnabled() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  // The stored flag is not touched, so the real state shows again once customise mode ends.
  if (pCommandBars && pCommandBars->IsCustomizeMode()) return TRUE;
  return m_bEnabled;
}

void CKTControlAction::NotifyChanging(int nProperty) {
  for (int i = 0; i < GetControlCount(); ++i) m_arrControls[i]->OnActionChanging(nProperty);
}

void CKTControlAction::NotifyChanged(int nProperty) {
  for (int i = 0; i < GetControlCount(); ++i) m_arrControls[i]->OnActionChanged(nProperty);
}

void CKTControlAction::SetEnabled(BOOL bEnabled) {
  // Negating both sides compares truth rather than number, so passing 2 while the flag is 1 is no
  // change.
  if (!bEnabled == !m_bEnabled) return;
  NotifyChanging(ktActionEnabled);
  m_bEnabled = bEnabled;
  NotifyChanged(ktActionEnabled);
  RedrawControls();
}

void CKTControlAction::SetChecked(int nChecked) {
  if (nChecked == m_nChecked) return;
  m_nChecked = nChecked;
  RedrawControls();
}

void CKTControlAction::SetVisible(BOOL bVisible) {
  if (!bVisible == !m_bVisible) return;
  NotifyChanging(ktActionVisible);
  m_bVisible = bVisible;
  NotifyChanged(ktActionVisible);
  // Showing or hiding a control moves its neighbours, so a redraw would not be enough.
  for (int i = 0; i < GetControlCount(); ++i) m_arrControls[i]->DelayLayout();
}

void CKTControlAction::SetCaption(LPCTSTR lpszCaption) {
  CString strCaption(lpszCaption ? lpszCaption : "");
  int nTab = strCaption.Find('\t');
  // The cut comes before the comparison, so a new text that differs only after the tab notifies
  // nobody.
  if (nTab >= 0) strCaption = strCaption.Left(nTab);
  if (strCaption == m_strCaption) return;
  NotifyChanging(ktActionCaption);
  m_strCaption = strCaption;
  NotifyChanged(ktActionCaption);
  for (int i = 0; i < GetControlCount(); ++i) m_arrControls[i]->DelayLayout();
}

void CKTControlAction::SetCaptionFromResource(UINT nIDString) {
  CString strCaption;
  if (GetResourceManager()->LoadString(&strCaption, nIDString)) SetCaption(strCaption);
}

void CKTControlAction::SetEditHint(LPCTSTR lpszEditHint) {
  CString strHint(lpszEditHint ? lpszEditHint : "");
  if (strHint == m_strEditHint) return;
  NotifyChanging(ktActionEditHint);
  m_strEditHint = strHint;
  NotifyChanged(ktActionEditHint);
}

void CKTControlAction::SetPrompt(LPCTSTR lpszPrompt) {
  KTPrompt prompt;
  if (!KTParsePrompt(lpszPrompt, prompt)) return;
  m_strTooltipText = prompt.strTooltip;
  m_strDescriptionText = prompt.strDescription;
  // The tooltip and description are replaced, but a caption or keyboard tip already set wins over
  // the prompt.
  if (m_strCaption.IsEmpty()) m_strCaption = prompt.strCaption;
  if (m_strKeyboardTip.IsEmpty()) m_strKeyboardTip = prompt.strKeyboardTip;
}

int CKTControlAction::AddControl(CKTControl* pControl) {
  // Linking the same control again returns its old index and leaves its own values alone.
  for (int i = 0; i < GetControlCount(); ++i)
    if (m_arrControls[i] == pControl) return i;
  const int nIndex = static_cast<int>(m_arrControls.Add(pControl));
  pControl->m_bEnabled = -1;
  pControl->m_nChecked = -1;
  pControl->m_nId = m_nId;
  pControl->m_strCaption.Empty();
  pControl->m_strTooltipText.Empty();
  pControl->m_strDescriptionText.Empty();
  pControl->m_strCategory.Empty();
  pControl->m_strShortcutText.Empty();
  pControl->m_strKeyboardTip.Empty();
  return nIndex;
}

void CKTControlAction::RemoveControl(CKTControl* pControl) {
  for (int i = 0; i < GetControlCount(); ++i) {
    if (m_arrControls[i] != pControl) continue;
    m_arrControls.RemoveAt(i);
    // The -1 states set by AddControl only make sense with an action behind them, so plain values
    // return here. The id stays the action's.
    pControl->m_bEnabled = TRUE;
    pControl->m_nChecked = FALSE;
    return;
  }
}

// The loop ends only because SetAction(nullptr) leads back to RemoveControl, which shortens the
// array. Taking index 0 each time keeps the position valid as entries go.
void CKTControlAction::RemoveAllControls() {
  while (GetControlCount() > 0) m_arrControls[0]->SetAction(nullptr);
}

CKTControlAction::~CKTControlAction() {
  if (CKTControlGalleryItems* pItems = m_pGalleryItems) {
    // Cleared first, so that anything reaching this action during the detach or release no longer
    // finds the items.
    m_pGalleryItems = nullptr;
    pItems->DetachAction();
    pItems->InternalRelease();
  }
}

CKTControl* CKTControlAction::GetControl(int nIndex) const {
  return nIndex >= 0 && nIndex < GetControlCount() ? m_arrControls[nIndex] : nullptr;
}

void CKTControlAction::RedrawControls() {
  for (int i = 0; i < GetControlCount(); ++i) m_arrControls[i]->RedrawParent(TRUE);
}

// ---- The list

CKTControlActions::~CKTControlActions() { RemoveAll(); }

CKTControlAction* CKTControlActions::CreateAction(int nId) {
  if (CKTControlAction* pAction = FindAction(nId)) return pAction;
  // The new action's first reference passes to the list, which releases it in Remove or RemoveAll.
  return Add(nId, new CKTControlAction(this));
}

CKTControlAction* CKTControlActions::Add(int nId, CKTControlAction* pAction) {
  if (!pAction) return nullptr;
  pAction->m_nId = nId;
  pAction->m_pActions = this;
  CString strPrompt;
  if (nId > 0 && GetResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId))) pAction->SetPrompt(strPrompt);
  // Stays at the end unless a larger id is found. Adding 7 to 5 and 9 inserts at index 1; adding
  // another 9 goes after the first.
  int nInsert = GetCount();
  for (int i = 0; i < GetCount(); ++i) {
    if (m_arrActions[i]->m_nId > nId) {
      nInsert = i;
      break;
    }
  }
  m_arrActions.InsertAt(nInsert, pAction);
  return pAction;
}

CKTControlAction* CKTControlActions::FindAction(int nId) const {
  if (!KTIsActionId(nId)) return nullptr;
  int nLow = 0, nHigh = GetCount() - 1;
  // Halves the range each time. In 3, 5, 9 a search for 9 meets 5 at index 1, moves the low end to
  // 2 and finds it there.
  while (nLow <= nHigh) {
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    const int nMiddleId = m_arrActions[nMiddle]->m_nId;
    if (nMiddleId == nId) return m_arrActions[nMiddle];
    if (nMiddleId < nId)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle - 1;
  }
  return nullptr;
}

CKTControlAction* CKTControlActions::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_arrActions[nIndex] : nullptr;
}

void CKTControlActions::Remove(int nId) {
  for (int i = 0; i < GetCount(); ++i) {
    CKTControlAction* pAction = m_arrActions[i];
    if (pAction->m_nId != nId) continue;
    // The action leaves the list before its controls are unlinked, so a lookup made meanwhile
    // cannot return it. The release comes last because unlinking still uses the action.
    m_arrActions.RemoveAt(i);
    pAction->RemoveAllControls();
    pAction->InternalRelease();
    return;
  }
}

void CKTControlActions::RemoveAll() {
  CArray<CKTControlAction*, CKTControlAction*> arrActions;
  // Works on a copy, so code run while controls unlink sees an empty list and cannot disturb this
  // loop.
  arrActions.Copy(m_arrActions);
  m_arrActions.RemoveAll();
  for (INT_PTR i = 0; i < arrActions.GetSize(); ++i) {
    arrActions[i]->RemoveAllControls();
    arrActions[i]->InternalRelease();
  }
}

void CKTControlActions::LoadMenu(CMenu* pMenu) {
  if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return;
  const int nCount = static_cast<int>(pMenu->GetMenuItemCount());
  for (int i = 0; i < nCount; ++i) {
    MENUITEMINFO info{};
    // GetMenuItemInfo needs the structure size set beforehand, or it fails.
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    if (!pMenu->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE)) continue;
    if (info.fType & MFT_SEPARATOR) continue;
    if (info.wID == 0 && !info.hSubMenu) continue;
    CString strText;
    GetResourceManager()->GetMenuString(pMenu, static_cast<UINT>(i), strText, MF_BYPOSITION);
    if (strText.GetLength() > kMaxMenuText) strText = strText.Left(kMaxMenuText);
    // A sub-menu item takes its id from the number after the tab in its text: "Tools\t1200" gives
    // 1200. Without a number the id stays 0 and no action is made. For a plain item the tab part
    // is just dropped.
    int nId = info.hSubMenu ? 0 : static_cast<int>(info.wID);
    const int nTab = strText.Find('\t');
    if (nTab >= 0) {
      if (info.hSubMenu) nId = atoi(strText.Mid(nTab + 1));
      strText = strText.Left(nTab);
    }
    if (nId > 0) {
      CKTControlAction* pAction = CreateAction(nId);
      pAction->SetCaption(strText);
      CString strPrompt;
      // Add has already read the prompt for a new action; this also refreshes one that existed
      // before. The menu's caption, set just above, survives it unless empty.
      if (GetResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId))) pAction->SetPrompt(strPrompt);
    }
    // Sub-menus are walked even when their own item has no id.
    if (info.hSubMenu) LoadMenu(CMenu::FromHandle(info.hSubMenu));
  }
}
