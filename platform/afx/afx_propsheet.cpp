// CPropertyPage and CPropertySheet over the property-sheet engine. The
// sheet and each page are attached to their objects as the engine creates
// their windows (the creation hook is armed from the page callback), so
// their message maps see WM_INITDIALOG and the PSN_ notifications.
#include "platform/afx/afx_propsheet.h"

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_dialog_controls.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/resources/resources.h"

// Run-time class records, which DYNAMIC_DOWNCAST in GetParentSheet relies on to tell a property
// sheet from some other parent window.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The engine calls this with PSPCB_CREATE just before it creates a page's window, and a zero
// answer would stop the creation. lParam carries the CPropertyPage put there by BuildPropPageArray
// or AddPage, so the hook can attach that object to the window about to appear. The other messages
// need no answer and get 0.
UINT CALLBACK AfxPropPageCallback(HWND, UINT message, PROPSHEETPAGEA* pPropPage) {
  if (message == PSPCB_CREATE) {
    auto* pPage = reinterpret_cast<CPropertyPage*>(pPropPage->lParam);
    AfxRegisterPageControlClasses(pPropPage);
    AfxHookWindowCreate(pPage);
    return TRUE;
  }
  return 0;
}

}  // namespace

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0, PROPSHEETPAGEA_V2_SIZE); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize) {
  CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption, dwSize);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) {
  CommonConstruct(lpszTemplateName, nIDCaption, dwSize);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
  CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption, PROPSHEETPAGEA_V2_SIZE);
}

void CPropertyPage::Construct(LPCSTR lpszTemplateName, UINT nIDCaption) {
  CommonConstruct(lpszTemplateName, nIDCaption, PROPSHEETPAGEA_V2_SIZE);
}

// Rebuilds the page record from zero, so flags set on m_psp before a call to Construct are lost.
// With nIDCaption 0 the caption string is left as it was.
void CPropertyPage::CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) {
  memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = dwSize;
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.pszTemplate = lpszTemplateName;
  // A named template may sit in the resource module or in the program itself, so it is searched
  // for. Without a name there is nothing to search for and the resource module is taken.
  m_psp.hInstance = lpszTemplateName ? AfxFindResourceHandle(lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG))
                                     : AfxGetResourceHandle();
  m_lpszTemplateName = lpszTemplateName;
  // A template given by number also supplies the help id: MAKEINTRESOURCEA(130) gives 130. A null
  // name passes this test too and gives 0.
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
  if (nIDCaption != 0) {
    m_strCaption.LoadStringA(nIDCaption);
    m_psp.dwFlags |= PSP_USETITLE;
  }
  m_bFirstSetActive = TRUE;
}

CPropertySheet* CPropertyPage::GetParentSheet() const {
  // The permanent map yields only objects really attached to the parent, never a temporary
  // wrapper, so the result is null unless the parent is a live CPropertySheet.
  return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::CancelToClose() { ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0); }

// The sheet enables its Apply button while a page is marked as changed. It knows the page by
// window handle, so the page must have been created already.
void CPropertyPage::SetModified(BOOL bChanged) {
  ::SendMessageA(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// The sheet passes the message to its created pages in turn until one answers non-zero, and that
// answer comes back here.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

// Later activations copy the members into the controls again, so changes made to them while
// another page was showing become visible.
BOOL CPropertyPage::OnSetActive() {
  // The first activation follows OnInitDialog, which loaded the data.
  if (m_bFirstSetActive)
    m_bFirstSetActive = FALSE;
  else
    UpdateData(FALSE);
  return TRUE;
}

// UpdateData returns FALSE when validation fails. OnNotify inverts that into a non-zero result,
// which keeps the user on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// The engine sends PSN_KILLACTIVE to the active page before PSN_APPLY, so the members already hold
// validated data when this runs.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// A page's data goes through OnKillActive; OK and Cancel belong to the sheet.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// Turns the sheet's notifications into virtual calls. The base class goes first, so a message-map
// handler for the same code wins. The virtuals answer TRUE for "go on" while the engine mostly
// expects 0 for that, hence the inversions below.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  // Controls on the page send WM_NOTIFY with their own handles. Only notifications from the sheet
  // or the page itself may be read as PSN_ codes.
  if (pNMHDR->hwndFrom != m_hWnd && pNMHDR->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  switch (pNMHDR->code) {
    case PSN_SETACTIVE:
      *pResult = OnSetActive() ? 0 : -1;
      break;
    case PSN_KILLACTIVE:
      *pResult = !OnKillActive();
      break;
    case PSN_APPLY:
      *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      break;
    case PSN_RESET:
      OnReset();
      break;
    case PSN_QUERYCANCEL:
      *pResult = !OnQueryCancel();
      break;
    // The wizard results go through unchanged: 0 moves to the neighbouring page, -1 stays, and
    // another value names the page to go to.
    case PSN_WIZNEXT:
      *pResult = OnWizardNext();
      break;
    case PSN_WIZBACK:
      *pResult = OnWizardBack();
      break;
    case PSN_WIZFINISH:
      *pResult = !OnWizardFinish();
      break;
    case PSN_HELP:
      SendMessage(WM_COMMAND, ID_HELP);
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

// CDialog's version is passed over. CPropertySheet::PreTranslateMessage offers the message to the
// engine with PSM_ISDIALOGMESSAGE instead.
BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
  // The sheet does the keyboard handling for its pages.
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- CPropertySheet ----

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption.LoadStringA(nIDCaption);
  CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption;
  CommonConstruct(pParentWnd, iSelectPage);
}

// The window is destroyed here because virtual calls made meanwhile still reach CPropertySheet's
// own overrides, which they no longer would from the base destructor. The pages are not deleted:
// m_pages holds plain pointers.
CPropertySheet::~CPropertySheet() {
  if (m_hWnd) DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption.LoadStringA(nIDCaption);
  CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption;
  CommonConstruct(pParentWnd, iSelectPage);
}

// Resets the engine header only. Pages already added stay in m_pages.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = PROPSHEETHEADERA_V2_SIZE;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

// Works on copies, so the callback, dialog procedure and object pointer never enter a page's own
// m_psp. The header and records point into m_records, m_strCaption and the pages' captions, so
// none of these may change while PropertySheetA reads them.
void CPropertySheet::BuildPropPageArray() {
  m_records.clear();
  for (CPropertyPage* pPage : m_pages) {
    PROPSHEETPAGEA psp = pPage->m_psp;
    psp.dwFlags |= PSP_USECALLBACK;
    psp.pfnCallback = &AfxPropPageCallback;
    psp.pfnDlgProc = &AfxDlgProc;
    psp.lParam = reinterpret_cast<LPARAM>(pPage);
    if (!pPage->m_strCaption.IsEmpty()) {
      psp.pszTitle = pPage->m_strCaption;
      psp.dwFlags |= PSP_USETITLE;
    }
    m_records.push_back(psp);
  }
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = (UINT)m_records.size();
  // Taken after the last push_back, since a growing vector moves its storage.
  m_psh.ppsp = m_records.data();
  m_psh.dwFlags |= PSH_PROPSHEETPAGE;
}

INT_PTR CPropertySheet::DoModal() {
  BuildPropPageArray();
  if (CWinApp* pApp = AfxGetApp()) pApp->EnableModeless(FALSE);
  HWND hWndTop = nullptr;
  HWND hWndParent = CWnd::GetSafeOwner_(platform::AfxHwndOf(m_pParentWnd), &hWndTop);
  m_psh.hwndParent = hWndParent;
  BOOL bEnableParent = FALSE;
  // A parent that was already disabled is left so afterwards; bEnableParent remembers only a
  // change made here.
  if (hWndParent && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  // The engine builds the sheet modeless; the library's loop makes it modal.
  m_nModalResult = 0;
  // Flag and result are set before the window is created because OnInitDialog runs inside
  // PropertySheetA. A sheet ended from there is then noticed by ContinueModal, and the loop is
  // skipped.
  m_nFlags |= WF_CONTINUEMODAL;
  AfxHookWindowCreate(this);
  m_psh.dwFlags |= PSH_MODELESS;
  // With PSH_MODELESS the call returns the window at once instead of waiting for the user; 0 or -1
  // means failure. The flag is taken off again so that the header keeps its modal form.
  HWND hWnd = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
  m_psh.dwFlags &= ~PSH_MODELESS;
  AfxUnhookWindowCreate();
  INT_PTR nResult = m_nModalResult;
  if (!hWnd || hWnd == reinterpret_cast<HWND>(-1)) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    nResult = m_nModalResult = -1;
  }
  if (ContinueModal()) {
    DWORD dwFlags = MLF_SHOWONIDLE;
    if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
    nResult = RunModalLoop(dwFlags);
  }
  // The order matters: hide the sheet, enable the parent, activate it, and only then destroy the
  // sheet. Were the sheet destroyed while the parent is disabled, Windows would activate some
  // other window.
  if (m_hWnd)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  if (m_hWnd) DestroyWindow();
  if (hWndTop) ::EnableWindow(hWndTop, TRUE);
  if (CWinApp* pApp = AfxGetApp()) pApp->EnableModeless(TRUE);
  return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  (void)dwStyle;
  (void)dwExStyle;
  BuildPropPageArray();
  m_bModeless = TRUE;
  m_psh.dwFlags |= PSH_MODELESS;
  m_psh.hwndParent = platform::AfxHwndOf(pParentWnd);
  AfxHookWindowCreate(this);
  HWND hWnd = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
  // If no window was attached, no WM_NCDESTROY will come, so the final cleanup is called by hand.
  // An override may delete the object there, which is why the return line uses only the local
  // handle.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hWnd && hWnd != reinterpret_cast<HWND>(-1);
}

// The base test is the loop flag. The second test catches an end brought about by the engine
// itself, after which DoModal returns the result noted by OnCommand or OnClose.
BOOL CPropertySheet::ContinueModal() {
  if (!CWnd::ContinueModal()) return FALSE;
  // The engine drops the current page when OK or Cancel ended the sheet.
  return SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// Default hands WM_INITDIALOG on to the engine's own dialog procedure, so an override has to call
// this version for the sheet to be set up.
BOOL CPropertySheet::OnInitDialog() { return (BOOL)Default(); }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // A click on a push button makes its id the modal result.
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  if (hWndCtrl && HIWORD(wParam) == BN_CLICKED &&
      (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON))) {
    // The low four bits hold the button kind; the rest are flags such as BS_MULTILINE. A check box
    // (2) is thus ignored, while a click on OK (a push button with id 1) stores IDOK. The method
    // still returns FALSE so that the engine acts on the click.
    LONG lStyle = ::GetWindowLongA(hWndCtrl, GWL_STYLE) & 0x0F;
    if (lStyle == BS_PUSHBUTTON || lStyle == BS_DEFPUSHBUTTON || lStyle == BS_USERBUTTON || lStyle == BS_OWNERDRAW)
      m_nModalResult = LOWORD(wParam);
  }
  return FALSE;
}

// A modeless sheet has no loop to end and destroys itself. A modal one lets the engine handle the
// close, and DoModal destroys the window later.
void CPropertySheet::OnClose() {
  m_nModalResult = IDCANCEL;
  if (m_bModeless)
    DestroyWindow();
  else
    Default();
}

void CPropertySheet::OnSysCommand(UINT nID, LPARAM lParam) {
  m_nModalResult = IDCANCEL;
  // Windows uses the low four bits of the command internally, so they are masked off: 0xF063
  // becomes 0xF060, SC_CLOSE.
  if ((nID & 0xFFF0) == SC_CLOSE && m_bModeless) {
    SendMessage(WM_CLOSE);
    return;
  }
  CWnd::OnSysCommand(nID, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg));
}

// Before the window exists the page is only listed, and BuildPropPageArray makes its record later.
// On a live sheet the same record is built here and handed over at once.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  m_pages.push_back(pPage);
  if (!m_hWnd) return;
  PROPSHEETPAGEA psp = pPage->m_psp;
  psp.dwFlags |= PSP_USECALLBACK;
  psp.pfnCallback = &AfxPropPageCallback;
  psp.pfnDlgProc = &AfxDlgProc;
  psp.lParam = reinterpret_cast<LPARAM>(pPage);
  if (!pPage->m_strCaption.IsEmpty()) {
    psp.pszTitle = pPage->m_strCaption;
    psp.dwFlags |= PSP_USETITLE;
  }
  HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&psp);
  // Once added, the page handle belongs to the sheet. If the sheet refuses it, the handle is freed
  // here and the list entry removed, so that m_pages keeps matching the tabs.
  if (!hPage || !SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage))) {
    if (hPage) ::DestroyPropertySheetPage(hPage);
    m_pages.pop_back();
  }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// The range check also absorbs the -1 that GetPageIndex gives for an unknown page. The page object
// itself is not deleted.
void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= (int)m_pages.size()) return;
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, nPage);
  m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < (int)m_pages.size() ? m_pages[(size_t)nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == pPage) return (int)i;
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  if (!m_hWnd) return GetPage((int)m_psh.nStartPage);
  HWND hPage = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  // Pages not shown yet have no window, so a null current handle must not match them.
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd && p->m_hWnd == hPage) return p;
  return nullptr;
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return (int)m_psh.nStartPage;
  CPropertyPage* pPage = GetActivePage();
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == pPage) return (int)i;
  return -1;
}

// Without a window the index is only stored, as the page to start with.
BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!m_hWnd) {
    m_psh.nStartPage = (UINT)nPage;
    return TRUE;
  }
  return (BOOL)SendMessage(PSM_SETCURSEL, nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
  int n = GetPageIndex(pPage);
  return n >= 0 && SetActivePage(n);
}

// Only the PSH_PROPTITLE bit is taken from nStyle; the other header flags are kept. The stored
// caption serves a sheet created later.
void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle) {
  m_strCaption = lpszText;
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
  if (m_hWnd) SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(lpszText));
}

// The pointer may be a temporary wrapper, which AfxDeleteAllTempMaps frees, so callers should not
// keep it.
CTabCtrl* CPropertySheet::GetTabControl() const {
  return reinterpret_cast<CTabCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL))));
}

// A modal sheet is not destroyed here: its loop stops, and DoModal cleans up.
void CPropertySheet::EndDialog(int nEndID) {
  CWnd::EndModalLoop(nEndID);
  if (m_bModeless)
    DestroyWindow();
  else
    PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

// Posted, so the button acts after this returns; the result tells only whether the message was
// queued.
BOOL CPropertySheet::PressButton(int nButton) {
  return PostMessage(PSM_PRESSBUTTON, nButton);
}
