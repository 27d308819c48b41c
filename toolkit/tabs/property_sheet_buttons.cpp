// The property sheet's buttons and its side of the property-sheet protocol:
// OK, Cancel, Apply and Help, the notifications to the pages and their
// answers, the messages pages send, and ending the sheet.
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {
// The answer of a page to apply or reset that keeps the sheet where it is.
constexpr LRESULT kInvalidStay = PSNRET_INVALID_NOCHANGEPAGE;
}  // namespace

// A modeless sheet gets no buttons and still reports success. The calls fix the order in
// m_arrButtons, and LayoutButtons puts the last entry furthest right, so a sheet with all four
// shows OK, Cancel, Apply and Help from left to right.
BOOL CKTPropertySheet::CreateButtons() {
  if (m_bModeless) return TRUE;
  if (!AddButton(kSheetStringOk, IDOK) || !AddButton(kSheetStringCancel, IDCANCEL)) return FALSE;
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW) && !AddButton(kSheetStringApply, kSheetApplyId)) return FALSE;
  if ((m_psh.dwFlags & PSH_HASHELP) && !AddButton(kSheetStringHelp, kSheetHelpId)) return FALSE;
  return TRUE;
}

BOOL CKTPropertySheet::AddButton(UINT nIDString, UINT nID) {
  auto* pButton = new CButton();
  const CString strText = GetResourceManager()->LoadString(nIDString);
  // The rectangle is empty because LayoutButtons sizes the button from its caption later. A button
  // enters m_arrButtons only once its window exists; on failure it is deleted here.
  if (!pButton->Create(strText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, nID)) {
    delete pButton;
    return FALSE;
  }
  pButton->SetFont(&m_fntSheet);
  m_arrButtons.Add(pButton);
  return TRUE;
}

LRESULT CKTPropertySheet::SendPageNotify(CKTPropertyPage* pPage, int nCode, LPARAM lParam) {
  // A page without a window answers 0, which PressButton takes as consent, so pages that were not
  // created yet do not hold up OK or Apply.
  if (!pPage || !pPage->m_hWnd) return 0;
  PSHNOTIFY psn{};
  psn.hdr.hwndFrom = m_hWnd;
  psn.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  psn.hdr.code = (UINT)nCode;
  psn.lParam = lParam;
  return pPage->SendMessage(WM_NOTIFY, psn.hdr.idFrom, reinterpret_cast<LPARAM>(&psn));
}

BOOL CKTPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  auto hControl = reinterpret_cast<HWND>(lParam);
  // Check boxes and radio buttons send BN_CLICKED too, so the control's dialog code and style are
  // asked first, and only a push-button type puts its id into m_nModalResult.
  if (nCode == BN_CLICKED && hControl) {
    const UINT nDlgCode = (UINT)::SendMessageA(hControl, WM_GETDLGCODE, 0, 0);
    if (nDlgCode & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON)) {
      const DWORD dwType = (DWORD)::GetWindowLongA(hControl, GWL_STYLE) & BS_TYPEMASK;
      if (dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON || dwType == BS_USERBUTTON || dwType == BS_OWNERDRAW)
        m_nModalResult = (int)nID;
    }
  }
  // The ids below count as the sheet's own only when the sender is its direct child. A button
  // inside a page that happens to use IDOK falls through to the page instead.
  if (hControl && ::GetParent(hControl) == m_hWnd) {
    // A nonzero answer to PSN_QUERYCANCEL is a veto: the click is used up before PressButton can
    // send PSN_RESET.
    if ((nID == IDCANCEL || nID == kSheetCloseId) && SendPageNotify(m_pActivePage, (int)PSN_QUERYCANCEL)) return TRUE;
    if (nID == IDOK || nID == IDCANCEL || nID == kSheetCloseId || nID == kSheetApplyId) {
      PressButton((int)nID);
      return TRUE;
    }
    if (nID == kSheetHelpId) {
      SendPageNotify(m_pActivePage, (int)PSN_HELP);
      return TRUE;
    }
  }
  // The active page is offered the command before the sheet's own message map.
  if (m_pActivePage && m_pActivePage->m_hWnd && m_pActivePage->OnCmdMsg(nID, (int)nCode, nullptr, nullptr))
    return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CKTPropertySheet::PressButton(int nButton) {
  int nCode;
  LPARAM lParam;
  switch (nButton) {
    case IDOK:
    case kSheetApplyId:
      // Just the active page is asked, and before PSN_APPLY goes out, so a page that refuses to be
      // left stops the action with nothing applied.
      if (SendPageNotify(m_pActivePage, (int)PSN_KILLACTIVE)) return FALSE;
      nCode = (int)PSN_APPLY;
      // The pages get 1 for OK and 0 for Apply, which tells them whether the sheet is about to
      // end.
      lParam = nButton == IDOK;
      break;
    case IDCANCEL:
    case kSheetCloseId:
      nCode = (int)PSN_RESET;
      lParam = nButton == kSheetCloseId;
      break;
    default:
      return FALSE;
  }
  for (int i = 0; i < GetPageCount(); ++i) {
    CKTPropertyPage* pPage = m_arrPages[i];
    const LRESULT lResult = SendPageNotify(pPage, nCode, lParam);
    // The first refusal ends the round. If the second of three pages refuses, the first has
    // already applied and lost its modified flag, and the third is not told. An answer other than
    // kInvalidStay also brings the refusing page to the front.
    if (lResult != 0) {
      if (lResult != kInvalidStay) SetActivePage(pPage);
      return FALSE;
    }
    pPage->SetModifiedFlag(FALSE);
  }
  if (nButton == kSheetApplyId) {
    if (CWnd* pApply = GetDlgItem(kSheetApplyId)) pApply->EnableWindow(FALSE);
  } else {
    EndSheet(nButton);
  }
  return TRUE;
}

void CKTPropertySheet::EndSheet(int nID) {
  m_nModalResult = nID;
  if (m_bModeless) {
    DestroyWindow();
    return;
  }
  EndDialog(nID);
  PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

void CKTPropertySheet::OnPageModified(CKTPropertyPage* pPage, BOOL bModified) {
  if (pPage) pPage->SetModifiedFlag(bModified);
  CWnd* pApply = m_hWnd ? GetDlgItem(kSheetApplyId) : nullptr;
  // pApply is null for a sheet without an Apply button or without a window; the page's flag has
  // been updated by then all the same.
  if (!m_bApplyFollowsModified || !pApply) return;
  BOOL bAny = FALSE;
  for (int i = 0; i < GetPageCount() && !bAny; ++i) bAny = m_arrPages[i]->IsModified();
  pApply->EnableWindow(bAny);
}

LRESULT CKTPropertySheet::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < GetPageCount(); ++i) {
    if (!m_arrPages[i]->m_hWnd) continue;
    // The first nonzero answer ends the round, so page order decides who replies.
    if (LRESULT lResult = m_arrPages[i]->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return lResult;
  }
  return 0;
}

LRESULT CKTPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      CKTPropertyPage* pPage = nullptr;
      for (int i = 0; i < GetPageCount(); ++i)
        if (m_arrPages[i]->m_hWnd == reinterpret_cast<HWND>(wParam)) pPage = m_arrPages[i];
      // A handle that matches no page leaves pPage null; no flag changes then, but the Apply
      // button is still brought up to date.
      OnPageModified(pPage, message == PSM_CHANGED);
      return 0;
    }
    case PSM_QUERYSIBLINGS:
      return QuerySiblings(wParam, lParam);
    case PSM_APPLY:
      return PressButton(kSheetApplyId);
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

// ---- Closing and idle ----

void CKTPropertySheet::OnSysCommand(UINT nID, LPARAM lParam) {
  m_nModalResult = IDCANCEL;
  // The system uses the low four bits of nID itself, so they are masked off before comparing:
  // 0xF063 becomes 0xF060, which is SC_CLOSE.
  if (m_bModeless && (nID & 0xFFF0) == SC_CLOSE) {
    SendMessage(WM_CLOSE);
    return;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CKTPropertySheet::OnClose() {
  m_nModalResult = IDCANCEL;
  if (m_bModeless)
    DestroyWindow();
  else
    CDialog::OnClose();
}

LRESULT CKTPropertySheet::OnKickIdle(WPARAM wParam, LPARAM lParam) {
  if (m_pActivePage && m_pActivePage->m_hWnd) return m_pActivePage->SendMessage(WM_KICKIDLE, wParam, lParam);
  return 0;
}

// The sheet draws nothing itself.
void CKTPropertySheet::OnPaint() { CPaintDC dc(this); }
