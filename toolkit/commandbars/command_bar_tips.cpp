// The bar's side of the keyboard tips: one tip per captioned control (and,
// for a top-level bar, one per other visible toolbar), what a chosen tip
// does, and typing that narrows the tips.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// A control's tip stands this far into the control from its bottom-left.
constexpr int kTipOffsetX = 12;
constexpr int kTipOffsetY = 11;
// The control flag that keeps a control without a tip.
constexpr DWORD kFlagNoKeyboardTip = 2;

}  // namespace

// AddKeyboardTip hands each tip to the manager, which owns it from then on, so nothing here
// deletes one.
void CKTCommandBar::CreateKeyboardTips() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTControl* pControl = GetControl(i);
    if (!pControl->IsVisible() || pControl->GetCaption().IsEmpty() || (pControl->GetFlags() & kFlagNoKeyboardTip) ||
        pControl->GetType() == ktControlGallery)
      continue;
    // For a rectangle with left 100 and bottom 40 the tip's point is (112, 29): in from the left
    // edge, up from the bottom.
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTCommandBarKeyboardTip(pCommandBars, pControl, pControl->GetCaption(),
                                              CPoint(rc.left + kTipOffsetX, rc.bottom - kTipOffsetY), 0,
                                              pControl->GetEnabled());
    pTip->m_strTip = pControl->GetKeyboardTip();
    pCommandBars->AddKeyboardTip(pTip);
  }
  // A bar with a parent offers only its own controls; tips for the other toolbars come from the
  // top of the chain.
  if (GetParentCommandBar()) return;
  for (int i = 0; i < pCommandBars->GetCount(); ++i) {
    CKTToolBar* pBar = pCommandBars->GetAt(i);
    if (pBar == this || !pBar->GetSafeHwnd() || !pBar->IsWindowVisible()) continue;
    CRect rc;
    pBar->GetWindowRect(&rc);
    pCommandBars->AddKeyboardTip(
        new CKTCommandBarKeyboardTip(pCommandBars, pBar, pBar->GetTitle(), rc.TopLeft(), 0, TRUE));
  }
}

void CKTCommandBar::OnKeyboardTip(CKTCommandBarKeyboardTip* pTip) {
  if (!pTip || !pTip->m_pOwner) return;
  // The owner is copied out first because HideKeyboardTips below destroys the tips, pTip among
  // them; pTip must not be read after that call.
  CCmdTarget* pOwner = pTip->m_pOwner;
  if (pOwner->IsKindOf(RUNTIME_CLASS(CKTControl))) {
    static_cast<CKTControl*>(pOwner)->OnUnderlineActivate();
  } else if (pOwner->IsKindOf(RUNTIME_CLASS(CKTToolBar))) {
    if (CKTCommandBars* pCommandBars = GetCommandBars()) {
      pCommandBars->HideKeyboardTips();
      pCommandBars->SetToolBarFocus(static_cast<CKTToolBar*>(pOwner));
    }
  }
}

// Compares the key with the character each tip has at the position reached so far. With tips F, AB
// and AC, typing A removes F and moves the position to 1, and nothing runs; typing C then leaves
// AC, now typed in full, and activates it.
void CKTCommandBar::ProcessKeyboardTipsKey(UINT nChar) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  const BOOL bQuietKey = nChar == VK_SHIFT || nChar == VK_CONTROL;
  if (!pCommandBars || pCommandBars->GetKeyboardTipsBar() != this) {
    if (!bQuietKey) ::MessageBeep(0);
    return;
  }
  const int nAt = pCommandBars->GetKeyboardTipsCount();
  // This pass only looks, so a key that fits no tip leaves the tips and the typed count as they
  // were.
  BOOL bAnyMatch = FALSE;
  for (int i = 0; i < pCommandBars->GetKeyboardTipCount(); ++i) {
    const CString& strTip = pCommandBars->GetKeyboardTip(i)->m_strTip;
    if (nAt < strTip.GetLength() && MatchMnemonicKey(strTip[nAt], nChar)) bAnyMatch = TRUE;
  }
  if (!bAnyMatch) {
    if (!bQuietKey) ::MessageBeep(0);
    return;
  }
  // Runs backwards because removing a tip shifts the ones after it down by one index.
  for (int i = pCommandBars->GetKeyboardTipCount() - 1; i >= 0; --i) {
    const CString& strTip = pCommandBars->GetKeyboardTip(i)->m_strTip;
    if (!(nAt < strTip.GetLength() && MatchMnemonicKey(strTip[nAt], nChar))) pCommandBars->RemoveKeyboardTip(i);
  }
  pCommandBars->SetKeyboardTipsCount(nAt + 1);
  for (int i = 0; i < pCommandBars->GetKeyboardTipCount(); ++i) {
    CKTCommandBarKeyboardTip* pTip = pCommandBars->GetKeyboardTip(i);
    // The tips left are at least nAt + 1 characters long, so an equal length means typed in full;
    // a longer one waits for more keys.
    if (pTip->m_strTip.GetLength() != nAt + 1) continue;
    if (!pTip->m_bEnabled) {
      ::MessageBeep(0);
      return;
    }
    // Activating the tip can run code that lets go of this bar; the reference keeps it alive until
    // the call has returned.
    CKTSelfReference hold(this);
    OnKeyboardTip(pTip);
    return;
  }
}

// Shows the tips only while none are up and this bar is the top tracked one, so a timer that fires
// after another bar has opened above does nothing.
void CKTCommandBar::OnKeyboardTipsTimer() {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || pCommandBars->GetKeyboardTipCount() > 0) return;
  CKTTrackedBar* pTop = CKTCommandBars::GetMouseManager(pCommandBars)->GetTopTracked();
  if (pTop != static_cast<CKTTrackedBar*>(this)) return;
  pCommandBars->ShowKeyboardTips(this, 1);
}
