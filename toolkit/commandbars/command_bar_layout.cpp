// The bar's delayed work and sizes. Layout and redraw may be asked for at
// any time; they are carried out by the next idle update while the bar's
// window is shown.
#include "toolkit/commandbars/command_bar_internal.h"

namespace {

// The icon size of a bar that sets none, until the options and the paint
// manager give theirs.
const CSize kDefaultIconSize(16, 16);
// A button is its icon plus this much each way.
const CSize kButtonPadding(6, 6);

}  // namespace

void CKTCommandBar::DelayRedraw() { m_dwDelayed |= delayRedraw; }

LRESULT CKTCommandBar::OnIdleUpdate(WPARAM, LPARAM) {
  if (!m_hWnd || !(GetStyle() & WS_VISIBLE)) return 0;
  UpdateDocTemplateControls();
  OnUpdateCmdUI();
  if (m_dwDelayed & delayRedraw) Redraw(nullptr, TRUE);
  if (m_dwDelayed & delayLayout) {
    OnRecalcLayout();
    m_dwDelayed &= ~static_cast<DWORD>(delayLayout);
  }
  return 0;
}

// Both passes walk the controls: a bar without controls has nothing to
// update.
void CKTCommandBar::UpdateDocTemplateControls() {}
void CKTCommandBar::OnUpdateCmdUI() {}

void CKTCommandBar::OnRecalcLayout() {}

CSize CKTCommandBar::CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }

CSize CKTCommandBar::GetIconSize() const { return m_szIcons != CSize(0, 0) ? m_szIcons : kDefaultIconSize; }

CSize CKTCommandBar::GetButtonSize() const {
  return m_szButtons != CSize(0, 0) ? m_szButtons : GetIconSize() + kButtonPadding;
}
