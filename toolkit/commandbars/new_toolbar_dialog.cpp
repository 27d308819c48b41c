/*
 * Runs one modal dialog for two jobs, chosen by whether a bar was passed in. OnInitDialog puts a
 * starting name in m_strToolbarName, data exchange carries it to the edit box, and OnOK brings it
 * back and checks it. Nothing is created or renamed here: after IDOK the caller reads
 * m_strToolbarName and, for a new toolbar, m_nNewID.
 */
#include "toolkit/commandbars/new_toolbar_dialog.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

constexpr int kMaxNameLength = 255;

}  // namespace

CKTNewToolbarDlg::CKTNewToolbarDlg(CWnd* pParent, CKTCommandBars* pCommandBars, CKTCommandBar* pBar)
    : CDialog(KT_IDD_NEWTOOLBAR, pParent), m_pBar(pBar), m_pCommandBars(pCommandBars) {}

INT_PTR CKTNewToolbarDlg::DoModal() {
  LPCVOID pTemplate = GetResourceManager()->LoadDialogTemplate(KT_IDD_NEWTOOLBAR);
  if (!pTemplate) return -1;
  InitModalIndirect(static_cast<LPCDLGTEMPLATE>(pTemplate), m_pParentWnd);
  return CDialog::DoModal();
}

void CKTNewToolbarDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, KT_IDC_TOOLBAR_NAME, m_strToolbarName);
}

BOOL CKTNewToolbarDlg::IsTitleTaken(const CString& strTitle) const {
  if (!m_pCommandBars) return FALSE;
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    CKTToolBar* pBar = m_pCommandBars->GetAt(i);
    // The bar being renamed is skipped, so OK with an unchanged title is accepted; for a new
    // toolbar m_pBar is null and excludes nothing.
    if (pBar && pBar != m_pBar && pBar->GetTitle() == strTitle) return TRUE;
  }
  return FALSE;
}

BOOL CKTNewToolbarDlg::IsBarIdTaken(UINT nBarId) const {
  if (!m_pCommandBars) return FALSE;
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    CKTToolBar* pBar = m_pCommandBars->GetAt(i);
    if (pBar && pBar->GetBarID() == nBarId) return TRUE;
  }
  return FALSE;
}

// With four bars, two of them holding numbers 1 and 2, this returns the name with 3; 5 is the last
// number it could try.
CString CKTNewToolbarDlg::MakeDefaultName() const {
  const CString strFormat = GetResourceManager()->LoadString(KT_IDS_NEWTOOLBAR_NAME);
  const int nBarCount = m_pCommandBars ? m_pCommandBars->GetCount() : 0;
  CString strName;
  // Every bar can take one number at most, so one more than the bars ends it.
  for (int nNumber = 1; nNumber <= nBarCount + 1; ++nNumber) {
    strName.Format(strFormat, nNumber);
    if (!IsTitleTaken(strName)) break;
  }
  return strName;
}

BOOL CKTNewToolbarDlg::OnInitDialog() {
  // The name must be set before the base call, whose UpdateData(FALSE) fills the edit box from it.
  if (m_pBar) {
    m_strToolbarName = m_pBar->GetTitle();
  } else {
    m_strToolbarName = MakeDefaultName();
  }
  CDialog::OnInitDialog();
  if (m_pBar) SetWindowText(GetResourceManager()->LoadString(KT_IDS_RENAME_TOOLBAR));
  SendDlgItemMessage(KT_IDC_TOOLBAR_NAME, EM_LIMITTEXT, kMaxNameLength, 0);
  return TRUE;
}

void CKTNewToolbarDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CKTResourceManager* pResources = GetResourceManager();
  if (m_strToolbarName.IsEmpty()) {
    pResources->ShowMessageBox(KT_IDS_TOOLBAR_NAME_EMPTY, MB_OK | MB_ICONSTOP);
    return;
  }
  if (!m_pBar) {
    // The search restarts on each OK. With the first two ids in use it stops at the third;
    // reaching the limit means even the last id is taken, and another name would not help, so the
    // dialog cancels.
    m_nNewID = KT_FIRST_USER_TOOLBAR_ID;
    while (m_nNewID < KT_USER_TOOLBAR_ID_LIMIT && IsBarIdTaken(m_nNewID)) ++m_nNewID;
    if (m_nNewID >= KT_USER_TOOLBAR_ID_LIMIT) {
      pResources->ShowMessageBox(KT_IDS_TOOLBAR_IDS_USED, MB_OK | MB_ICONSTOP);
      EndDialog(IDCANCEL);
      return;
    }
  }
  if (IsTitleTaken(m_strToolbarName)) {
    CString strMessage;
    strMessage.Format(pResources->LoadString(KT_IDS_TOOLBAR_NAME_TAKEN), static_cast<LPCTSTR>(m_strToolbarName));
    pResources->ShowMessageBox(strMessage, MB_OK | MB_ICONSTOP);
    // Returning without EndDialog keeps the dialog open for another name.
    return;
  }
  EndDialog(IDOK);
}
