// The keyboard tips of the manager: building them for a bar, labelling,
// measuring and placing their windows, and dropping them.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// How the tips are shown once placed: SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
// SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE.
constexpr UINT kShowTipFlags = 0x257;

}  // namespace

void CKTCommandBars::CreateKeyboardTips(CKTCommandBar* pCommandBar) {
  if (pCommandBar) pCommandBar->CreateKeyboardTips();
}

// Takes ownership: HideKeyboardTips and RemoveKeyboardTip delete the tip, so it must come from new
// and the caller must not delete it.
void CKTCommandBars::AddKeyboardTip(CKTCommandBarKeyboardTip* pTip) {
  if (pTip) m_arrKeyboardTips.Add(pTip);
}

void CKTCommandBars::ShowKeyboardTips(CKTCommandBar* pCommandBar, int nLevel) {
  // Runs before the checks below, so earlier tips go away even when the option is off or the bar
  // has no window.
  HideKeyboardTips();
  if (!m_pOptions->bShowKeyboardTips || !pCommandBar || !pCommandBar->GetSafeHwnd()) return;
  if (m_pToolTipContext) m_pToolTipContext->CancelToolTips();
  pCommandBar->UpdateWindow();
  m_nKeyboardTipsLevel = nLevel;
  m_pKeyboardTipsBar = pCommandBar;
  m_nKeyboardTipsCount = 0;
  CreateKeyboardTips(pCommandBar);
  if (m_arrKeyboardTips.GetSize() == 0) {
    // HideKeyboardTips returns at once on an empty list and would never clear this pointer, so it
    // is cleared here.
    m_pKeyboardTipsBar = nullptr;
    return;
  }
  // Labelling comes before the windows are made, because each window is sized from its tip's text.
  KTLabelKeyboardTips(m_arrKeyboardTips);
  CreateKeyboardTipWindows(pCommandBar);
  for (INT_PTR i = 0; i < m_arrKeyboardTips.GetSize(); ++i) {
    CKTCommandBarKeyboardTip* pTip = m_arrKeyboardTips[i];
    if (pTip->m_bVisible && pTip->GetSafeHwnd()) pTip->SetWindowPos(nullptr, 0, 0, 0, 0, kShowTipFlags);
  }
}

void CKTCommandBars::CreateKeyboardTipWindows(CKTCommandBar* pCommandBar) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  CClientDC dc(pCommandBar);
  CFont* pOldFont = dc.SelectObject(pPaintManager->GetStatusFont());
  const BOOL bLayered = pPaintManager->HasLayeredWindows();
  for (INT_PTR i = 0; i < m_arrKeyboardTips.GetSize(); ++i) {
    CKTCommandBarKeyboardTip* pTip = m_arrKeyboardTips[i];
    if (!pTip->m_bVisible) continue;
    const CSize size = KTKeyboardTipSize(dc.GetTextExtent(pTip->m_strTip));
    CPoint pt = pTip->m_pt;
    // A tip owned by a control gives its point in the bar's client coordinates; the point of any
    // other tip is used as a screen position.
    if (pTip->m_pOwner && pTip->m_pOwner->IsKindOf(RUNTIME_CLASS(CKTControl))) pCommandBar->ClientToScreen(&pt);
    const CPoint ptOrigin = KTKeyboardTipOrigin(pt, size, pTip->m_dwAlign, IsLayoutRTL());
    pTip->CreateTip(pCommandBar, CRect(ptOrigin, size), !pTip->m_bEnabled && bLayered);
  }
  // The font belongs to the paint manager, so it must be out of the device context before that is
  // destroyed.
  dc.SelectObject(pOldFont);
}

void CKTCommandBars::HideKeyboardTips() {
  if (m_arrKeyboardTips.GetSize() == 0) return;
  // The list is moved to a local copy and emptied before any window is destroyed. Code that comes
  // back here during DestroyWindow finds no tips, so none is deleted twice.
  CTypedPtrArray<CPtrArray, CKTCommandBarKeyboardTip*> arrTips;
  arrTips.Copy(m_arrKeyboardTips);
  m_arrKeyboardTips.RemoveAll();
  for (INT_PTR i = 0; i < arrTips.GetSize(); ++i) {
    if (arrTips[i]->GetSafeHwnd()) arrTips[i]->DestroyWindow();
    delete arrTips[i];
  }
  m_pKeyboardTipsBar = nullptr;
  m_nKeyboardTipsLevel = 0;
  m_nKeyboardTipsCount = 0;
}

// An index out of range is ignored. Later tips move down by one, so a loop that removes several
// should run from the end.
void CKTCommandBars::RemoveKeyboardTip(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arrKeyboardTips.GetSize()) return;
  CKTCommandBarKeyboardTip* pTip = m_arrKeyboardTips[nIndex];
  m_arrKeyboardTips.RemoveAt(nIndex);
  if (pTip->GetSafeHwnd()) pTip->DestroyWindow();
  delete pTip;
}
