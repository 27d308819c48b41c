// The bar's update passes over its controls: document-template visibility,
// the update-command-UI pass and the automatic shortcut texts.
//
// The command-UI pass, per control (visible when hide flags 0x01, 0x08 and
// 0x20 are ignored): its own idle hook; nothing more on the root of a popup
// menu shown without notifications, nor for a control updated by hand
// (flag 0x08); then the bar's reflected update (a bar subclass updating all
// its controls), else the bar's own update handler for the id, else, in
// customise mode, controls not linked to an action's state are enabled,
// and otherwise the owner site's command routing decides (with the options'
// disable-if-no-handler switch; off without a manager). Child windows of the
// bar (edit boxes) are updated last.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/shortcut_manager.h"

namespace {

// The hide flags the command-UI pass looks through: hidden, scrolled out,
// rarely used.
constexpr DWORD kUpdateSkipHideFlags = KT_HIDE_HIDDEN | KT_HIDE_SCROLL | KT_HIDE_RARELY_USED;

}  // namespace

// ---- The command-UI object

void CKTCommandBar::CCommandBarCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  if (!m_pControl) return;
  if (m_pControl->GetAction()) {
    m_pControl->SetEnabled(bOn ? -1 : FALSE);
    return;
  }
  m_pControl->SetEnabled(bOn);
  if (!bOn && !m_bCheckChanged) m_pControl->SetChecked(FALSE);
}

void CKTCommandBar::CCommandBarCmdUI::SetCheck(int nCheck) {
  m_bCheckChanged = TRUE;
  if (m_pControl) m_pControl->SetChecked(nCheck);
}

void CKTCommandBar::CCommandBarCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pControl) m_pControl->SetCaption(lpszText);
}

// ---- The passes

void CKTCommandBar::UpdateDocTemplateControls() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  const UINT nKey = pCommandBars ? pCommandBars->GetActiveMenuResourceId() : 0;
  if (nKey == 0) return;
  BOOL bChanged = FALSE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() != this) continue;
    DWORD dwFlags = pControl->GetHideFlags();
    BOOL bValue;
    CKTControl::CDocTemplateMap& assigned = pControl->GetDocTemplatesAssigned();
    CKTControl::CDocTemplateMap& excluded = pControl->GetDocTemplatesExcluded();
    if (!assigned.IsEmpty()) {
      if (assigned.Lookup(nKey, bValue))
        dwFlags &= ~static_cast<DWORD>(KT_HIDE_DOCTEMPLATE);
      else
        dwFlags |= KT_HIDE_DOCTEMPLATE;
    }
    if (!excluded.IsEmpty()) {
      if (excluded.Lookup(nKey, bValue))
        dwFlags |= KT_HIDE_DOCTEMPLATE;
      else
        dwFlags &= ~static_cast<DWORD>(KT_HIDE_DOCTEMPLATE);
    }
    if (dwFlags == pControl->GetHideFlags()) continue;
    pControl->SetHideFlags(dwFlags);
    bChanged = TRUE;
  }
  if (bChanged) DelayLayout();
}

void CKTCommandBar::OnUpdateCmdUI() {
  if (!m_hWnd) return;
  CKTSelfReference hold(this);
  CWnd* pTarget = GetOwnerSite();
  CKTCommandBars* pCommandBars = GetCommandBars();
  const BOOL bDisableIfNoHandler =
      pCommandBars ? pCommandBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler : FALSE;
  const BOOL bNoNotify = GetRootParent()->m_bNoNotify;
  CCommandBarCmdUI state;
  state.m_pOther = this;
  // Handlers may add or remove controls: the count is read at every step.
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (!pControl->IsVisible(kUpdateSkipHideFlags)) continue;
    CKTSelfReference holdControl(pControl);
    pControl->OnIdleUpdate();
    if (bNoNotify || (pControl->GetFlags() & KT_CONTROLFLAG_MANUAL_UPDATE)) continue;
    state.m_pControl = pControl;
    state.m_nID = static_cast<UINT>(pControl->GetID());
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(GetControlCount());
    state.m_bEnableChanged = FALSE;
    state.m_bCheckChanged = FALSE;
    if (OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr)) continue;
    if (OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    if (IsCustomizeMode()) {
      if (pControl->GetOwnEnabled() != -1) pControl->SetEnabled(TRUE);
    } else if (pTarget && pTarget->GetSafeHwnd()) {
      state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
  }
  state.m_pControl = nullptr;
  if (pTarget && pTarget->GetSafeHwnd() && m_hWnd) UpdateDialogControls(pTarget, bDisableIfNoHandler);
}

void CKTCommandBar::UpdateShortcuts() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pCommandBars->GetCommandBarsOptions()->bAutoUpdateShortcuts) return;
  // The controls of a context menu (a popup bar at the root of its chain)
  // show no automatic shortcuts unless the options let them.
  const BOOL bContextMenu =
      GetRootParent()->IsPopupBar() && pCommandBars->GetCommandBarsOptions()->bContextMenuShortcuts == 0;
  CKTShortcutManager* pShortcuts = pCommandBars->GetShortcutManager();
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (pControl->GetParent() != this || !pControl->IsVisible()) continue;
    if (bContextMenu) {
      pControl->SetShortcutTextAuto("");
      continue;
    }
    if (pControl->GetID() == 0 || !pShortcuts) continue;
    CString strShortcut = pControl->GetShortcutTextAuto();
    // A command without a shortcut loses the text its menu item carried.
    if (!pShortcuts->FindDefaultAccelerator(static_cast<UINT>(pControl->GetID()), strShortcut)) strShortcut.Empty();
    pControl->SetShortcutTextAuto(strShortcut);
  }
}
