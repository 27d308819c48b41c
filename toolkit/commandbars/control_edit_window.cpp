// The edit control's window: a child of the bar that tells its control of
// focus, changes and keys, keeps the bar's hot tracking going under the
// mouse, and shows the control's colours through the rich-edit character
// format.
#include "platform/controls/richedit.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_edit_internal.h"
#include "toolkit/foundation/toolkit_messages.h"

IMPLEMENT_DYNAMIC(CKTControlEditCtrl, CKTCommandBarEditCtrl)

BEGIN_MESSAGE_MAP(CKTControlEditCtrl, CKTCommandBarEditCtrl)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_KT_TOOLTIPPARENT, OnToolTipParent)
  ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnStartComposition)
  ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnEndComposition)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChangeReflect)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The size of the character format the rich-edit library (version 2 and
// later) takes; older libraries take the shorter form.
constexpr UINT kCharFormat2Size = sizeof(CHARFORMAT2A);
static_assert(kCharFormat2Size == 84);
}  // namespace

BOOL CKTControlEditCtrl::CreateEdit(DWORD dwStyle, CWnd* pParentWnd) {
  const CRect rc(0, 0, 0, 0);
  if (CWnd::CreateEx(0, RICHEDIT_CLASSA, "", dwStyle, rc, pParentWnd, 0)) {
    // A rich-edit window reports changes only when asked.
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    return TRUE;
  }
  return CWnd::CreateEx(0, "EDIT", "", dwStyle, rc, pParentWnd, 0);
}

void CKTControlEditCtrl::SetEditText(const CString& strText) {
  m_bSettingText = TRUE;
  SetWindowText(strText);
  m_bSettingText = FALSE;
}

BOOL CKTControlEditCtrl::ProcessEditKey(UINT) {
  // Editing keys reach the window as they are.
  return FALSE;
}

void CKTControlEditCtrl::UpdateCharFormat() {
  if (!m_pControl || !m_hWnd) return;
  CHARFORMAT2A format;
  m_pControl->GetCharFormat(&format);
  format.cbSize = kCharFormat2Size;
  SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(format.crBackColor));
}

BOOL CKTControlEditCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (m_pControl && m_pControl->GetParent()) m_pControl->GetParent()->FilterToolTipMessage(message, wParam, lParam);
  return CKTCommandBarEditCtrl::OnWndMsg(message, wParam, lParam, pResult);
}

void CKTControlEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  if (!m_pControl || m_pControl->IsCustomizeMode()) return;
  m_pControl->OnEditSetFocus(pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr);
  if (!m_hWnd) return;
  Default();
  SendMessage(EM_SETSEL, 0, 0);
  SendMessage(EM_SCROLLCARET);
  PostMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void CKTControlEditCtrl::OnKillFocus(CWnd*) {
  Default();
  m_bComposing = FALSE;
  if (m_pControl) m_pControl->OnEditKillFocus();
}

void CKTControlEditCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  CKTCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd() || !m_hWnd) return;
  MapWindowPoints(pBar, &point, 1);
  pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CKTControlEditCtrl::OnLButtonDown(UINT, CPoint point) {
  if (m_pControl && m_pControl->IsCustomizeMode()) {
    if (m_pControl->IsCustomizeMovable()) {
      CKTCommandBar* pBar = m_pControl->GetParent();
      if (pBar) MapWindowPoints(pBar, &point, 1);
      m_pControl->OnClick(FALSE, point);
    }
    return;
  }
  Default();
}

void CKTControlEditCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTCommandBar* pBar = m_pControl ? m_pControl->GetParent() : nullptr;
  if (m_pControl && m_pControl->IsCustomizeMode() && pBar && pBar->GetSafeHwnd()) {
    MapWindowPoints(pBar, &point, 1);
    pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    return;
  }
  if (m_pControl) m_pControl->SetFocused(TRUE);
  // The edit window's own context menu comes with the combo box's edit;
  // until then the default processing.
  if (m_hWnd) Default();
}

// Context menus come through the right button.
void CKTControlEditCtrl::OnContextMenu(CWnd*, CPoint) {}

void CKTControlEditCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_RETURN && ::GetFocus() == m_hWnd && m_pControl) {
    m_pControl->OnExecute();
    return;
  }
  Default();
}

LRESULT CKTControlEditCtrl::OnToolTipParent(WPARAM, LPARAM) { return 1; }

LRESULT CKTControlEditCtrl::OnStartComposition(WPARAM, LPARAM) {
  m_bComposing = TRUE;
  return Default();
}

LRESULT CKTControlEditCtrl::OnEndComposition(WPARAM, LPARAM) {
  m_bComposing = FALSE;
  return Default();
}

BOOL CKTControlEditCtrl::OnChangeReflect() {
  if (!m_pControl) return TRUE;
  m_pControl->m_bTextDirty = TRUE;
  if (::GetFocus() == m_hWnd && !m_bSettingText) m_pControl->OnEditChanged();
  if (!m_hWnd) return TRUE;
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  UpdateCharFormat();
  // Taken here: the bar does not see it as a command.
  return TRUE;
}

void CKTControlEditCtrl::OnDestroy() {
  if (m_pControl) {
    GetWindowText(m_pControl->m_strTextCache);
    m_pControl->m_bTextDirty = FALSE;
  }
  Default();
}
