// The bar's delayed work and sizes. Layout and redraw may be asked for at
// any time; they are carried out by the next idle update while the bar's
// window is shown. The base bar lays nothing out: the menu bar, toolbars
// and popup bars do, through their controls collection.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The icon size of a bar without a manager.
const CSize kDefaultIconSize(16, 16);
// A button is its icon plus this much each way.
const CSize kButtonPadding(6, 6);

BOOL IsSet(const CSize& size) { return size.cx != 0 || size.cy != 0; }

}  // namespace

void CKTCommandBar::DelayRedraw() { m_dwDelayed |= delayRedraw; }

LRESULT CKTCommandBar::OnIdleUpdate(WPARAM, LPARAM) {
  if (!m_hWnd || !(GetStyle() & WS_VISIBLE)) return 0;
  // An update handler may remove the bar from its manager.
  CKTSelfReference hold(this);
  UpdateDocTemplateControls();
  OnUpdateCmdUI();
  if (m_dwDelayed & delayRedraw) Redraw(nullptr, TRUE);
  if (m_dwDelayed & delayLayout) {
    OnRecalcLayout();
    m_dwDelayed &= ~static_cast<DWORD>(delayLayout);
  }
  return 0;
}

void CKTCommandBar::OnRecalcLayout() {}

CSize CKTCommandBar::CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }

CSize CKTCommandBar::GetIconSize() const {
  if (IsSet(m_szIcons)) return m_szIcons;
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return kDefaultIconSize;
  const CKTCommandBarsOptions* pOptions = pCommandBars->GetCommandBarsOptions();
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (m_nType == ktBarTypePopup)
    return IsSet(pOptions->PopupIconsSize) ? pOptions->PopupIconsSize : pPaintManager->GetAutoIconSize(FALSE);
  if (pOptions->LargeIcons && !IsSet(m_szButtons)) return GetLargeIconSize();
  return IsSet(pOptions->IconsSize) ? pOptions->IconsSize : pPaintManager->GetAutoIconSize(FALSE);
}

CSize CKTCommandBar::GetLargeIconSize() const {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && IsSet(pCommandBars->GetCommandBarsOptions()->LargeIconsSize))
    return pCommandBars->GetCommandBarsOptions()->LargeIconsSize;
  return GetPaintManager()->GetAutoIconSize(TRUE);
}

CSize CKTCommandBar::GetButtonSize() const {
  return IsSet(m_szButtons) ? m_szButtons : GetIconSize() + kButtonPadding;
}

BOOL CKTCommandBar::IsTextBelowIcons() const {
  if (m_nShowTextBelowIcons != 2) return m_nShowTextBelowIcons;
  CKTCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars && pCommandBars->GetCommandBarsOptions()->ShowTextBelowIcons;
}
