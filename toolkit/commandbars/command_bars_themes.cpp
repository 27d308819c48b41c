// The manager's paint manager (its own, else the process-wide current one)
// and its actions.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

// ---- Paint manager

CKTPaintManager* CKTCommandBars::GetPaintManager() const {
  return m_pPaintManager ? m_pPaintManager : CKTPaintManager::GetCurrent();
}

// Takes over the caller's reference: the old paint manager is released here, while the new one is
// stored without a reference being added. Null drops back to the process-wide one. Passing the one
// already set releases nothing but still runs the whole refresh.
void CKTCommandBars::SetPaintManager(CKTPaintManager* pPaintManager) {
  CKTSelfReference hold(this);
  if (m_pPaintManager && m_pPaintManager != pPaintManager) m_pPaintManager->InternalRelease();
  m_pPaintManager = pPaintManager;
  if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
  // The new pointer is stored and its metrics are refreshed before this loop, so a bar that calls
  // GetPaintManager in its handler already gets the new one.
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->OnPaintManagerChanged();
  GetImageManager()->RefreshAll();
  RedrawCommandBars();
}

void CKTCommandBars::SetTheme(int nTheme) { SetPaintManager(CKTPaintManager::CreateTheme(nTheme)); }

void CKTCommandBars::RedrawBarControls(CKTCommandBar* pBar) {
  if (!pBar) return;
  for (int i = 0; i < pBar->GetControlCount(); ++i) pBar->GetControl(i)->OnThemeChanged();
  // Each control hears of the theme even on a hidden bar; just the layout is left out there.
  if (pBar->IsVisible()) pBar->OnRecalcLayout();
}

// ---- Actions

CKTControlAction* CKTCommandBars::CreateAction(UINT nId) { return m_pActions->CreateAction(static_cast<int>(nId)); }

CKTControlAction* CKTCommandBars::GetAction(UINT nId) const {
  return m_pActions->FindAction(static_cast<int>(nId));
}

CKTControlAction* CKTCommandBars::GetAction(const CKTCommandBars* pCommandBars, UINT nId) {
  return pCommandBars ? pCommandBars->GetAction(nId) : nullptr;
}
