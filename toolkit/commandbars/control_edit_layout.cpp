// Where the edit window goes: created at the first layout in a bar,
// recreated after a style change, a change of layout direction or of
// parent, and placed in the control's rectangle after the label, the icon
// and before the buttons. The button rectangles are the paint manager's too.
#include "platform/controls/richedit.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_edit_internal.h"
#include "toolkit/themes/paint_manager.h"

// Creates, recreates and places the edit window, while the two functions after it cut the button
// areas from the rectangle stored here. The text is read first, because a recreated window starts
// empty and gets it back once its font and colours are set. Placement is skipped when nothing
// relevant has changed, and the relayout flag is cleared only after a complete pass.
void CKTControlEdit::SetRect(CRect rcControl) {
  const CString strText = GetEditText();
  CKTControlEditCtrl* pEdit = EnsureEditCtrl();
  if (!pEdit) {
    m_rcControl = rcControl;
    return;
  }
  const HWND hWndBar = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
  if (pEdit->GetSafeHwnd()) {
    const BOOL bForeign = (pEdit->GetExStyle() & WS_EX_LAYOUTRTL) != 0 || ::GetParent(pEdit->m_hWnd) != hWndBar;
    if (m_bRecreate || bForeign) {
      pEdit->DestroyWindow();
      m_bRecreate = FALSE;
    }
  }
  const BOOL bPlace = rcControl != m_rcControl || !pEdit->GetSafeHwnd() || m_bRelayout ||
                      ::GetParent(pEdit->m_hWnd) != hWndBar;
  if (!bPlace) return;
  m_rcControl = rcControl;
  if (!hWndBar) return;

  if (!pEdit->GetSafeHwnd()) {
    if (!pEdit->CreateEdit(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, m_pParent)) return;
    // A new window knows nothing of what was set before it existed, so the state is applied here.
    if (!GetEnabled()) pEdit->EnableWindow(FALSE);
    ApplyShellAutoComplete();
    if (m_nTextLimit) pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nTextLimit));
  }
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager) pEdit->SetFont(pPaintManager->GetIconFont(), FALSE);
  pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  pEdit->UpdateCharFormat();
  // A focused window keeps what the user is typing.
  if (::GetFocus() != pEdit->m_hWnd) SetEditText(strText);
  pEdit->SetCaptionGlass(IsInRibbonCaption());
  pEdit->SendMessage(EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE);

  CRect rc = rcControl;
  rc.left += m_nLabelWidth + kKTEditLabelGap;
  rc.top += kKTEditInsetY;
  rc.bottom -= kKTEditInsetY;
  // With a right edge of 200 and both buttons shown, the box ends at 200 - (21 + 17) = 162, just
  // left of the buddy button at 164.
  rc.right -= (m_nBuddyButtonId > 0 ? kKTEditBuddyRoom : kKTEditInsetRight) + (m_bShowSpinButtons ? kKTEditSpinRoom : 0);
  if (pPaintManager && pPaintManager->GetEditHeight() > 0) rc.OffsetRect(0, 1);
  AdjustIconRect(rc);
  pEdit->MoveWindow(rc, TRUE);
  UpdateEditVisibility();
  m_bRelayout = FALSE;
}

CRect CKTControlEdit::GetSpinButtonsRect() const {
  if (!m_bShowSpinButtons) return CRect(0, 0, 0, 0);
  const CRect& r = m_rcControl;
  return CRect(r.right - kKTEditSpinWidth, r.top + 1, r.right - 1, r.bottom - 1);
}

CRect CKTControlEdit::GetBuddyButtonRect() const {
  if (m_nBuddyButtonId <= 0) return CRect(0, 0, 0, 0);
  const CRect& r = m_rcControl;
  CRect rc(r.right - kKTEditBuddyWidth, r.top + 1, r.right - 1, r.bottom - 1);
  // With a right edge of 200 the shift moves the button from 181..199 to 164..182, where the spin
  // buttons begin.
  if (m_bShowSpinButtons) rc.OffsetRect(-kKTEditBuddyShift, 0);
  return rc;
}
