// CDialog: construction, template loading and creation, the modal run,
// initialisation and the default buttons.
#include "platform/afx/afx_dialog.h"

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_dialog_controls.h"
#include "platform/controls/dialog_sized.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_dlginit.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

// The bytes of DLGINIT data given by pointer alone: records run until a
// zero control id.
size_t DlgInitSize(const BYTE* p) {
  const BYTE* start = p;
  for (;;) {
    WORD id = (WORD)(p[0] | (p[1] << 8));
    if (id == 0) return (size_t)(p - start) + 2;
    DWORD len = (DWORD)p[4] | ((DWORD)p[5] << 8) | ((DWORD)p[6] << 16) | ((DWORD)p[7] << 24);
    p += 8 + len;
  }
}

}  // namespace

BOOL AfxHelpEnabled() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return FALSE;
  // Help is on when the main window or the application handles ID_HELP.
  AFX_CMDHANDLERINFO info;
  CWnd* pWnd = AfxGetMainWnd();
  if (pWnd && pWnd->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info)) return TRUE;
  return pApp->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return pDlg ? pDlg->OnInitDialog() : TRUE;
  }
  return FALSE;
}

CDialog::CDialog() = default;

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate) {}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  m_lpDialogInit = lpDialogInit;
  return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
  m_hDialogTemplate = hDialogTemplate;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

// ---- Creation ----

namespace {
// The size of the resource template a dialog of this thread is being
// created from (Create and DoModal by name know it), 0 for a template given
// by pointer alone.
thread_local DWORD t_dwTemplateSize = 0;

class TemplateSizeScope {
 public:
  explicit TemplateSizeScope(DWORD dwSize) : m_dwSaved(t_dwTemplateSize) { t_dwTemplateSize = dwSize; }
  ~TemplateSizeScope() { t_dwTemplateSize = m_dwSaved; }
  TemplateSizeScope(const TemplateSizeScope&) = delete;
  TemplateSizeScope& operator=(const TemplateSizeScope&) = delete;

 private:
  DWORD m_dwSaved;
};
}  // namespace

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (!lpDialogTemplate) return FALSE;
  if (!hInst) hInst = AfxGetResourceHandle();
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  // A resource's template is read within its size; one given by pointer
  // alone is trusted to be whole.
  const DWORD dwSize = t_dwTemplateSize;
  t_dwTemplateSize = 0;  // not for the dialogs this one creates
  AfxRegisterTemplateControlClasses(lpDialogTemplate, dwSize);
  AfxHookWindowCreate(this);
  HWND hWndParent = platform::AfxHwndOf(pParentWnd);
  HWND hWnd = dwSize ? platform::CreateDialogIndirectSized(hInst, lpDialogTemplate, dwSize, hWndParent, &AfxDlgProc,
                                                           0, true)
                     : ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, hWndParent, &AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the hook never fired
  // EndDialog during WM_INITDIALOG: the dialog is over before it started.
  if (hWnd && !(m_nFlags & WF_CONTINUEMODAL)) {
    ::DestroyWindow(hWnd);
    hWnd = nullptr;
  }
  if (!hWnd) {
    if (m_hWnd) Detach();
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
  HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
  if (!hResource) return FALSE;
  HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
  const DWORD dwSize = ::SizeofResource(hInst, hResource);
  BOOL bResult = FALSE;
  if (hTemplate && dwSize) {
    TemplateSizeScope size(dwSize);
    bResult = CreateIndirect(hTemplate, pParentWnd, hInst);
  }
  ::FreeResource(hTemplate);
  return bResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                             HINSTANCE hInst) {
  m_lpDialogInit = lpDialogInit;
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (!hDialogTemplate) return FALSE;
  auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  return CreateIndirect(lpTemplate, pParentWnd, nullptr, hInst);
}

// ---- Modal ----

HWND CDialog::PreModal() {
  if (CWinApp* pApp = AfxGetApp()) pApp->EnableModeless(FALSE);
  HWND hWnd = CWnd::GetSafeOwner_(platform::AfxHwndOf(m_pParentWnd), &m_hWndTop);
  AfxHookWindowCreate(this);
  return hWnd;
}

void CDialog::PostModal() {
  AfxUnhookWindowCreate();
  Detach();
  if (m_hWndTop && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
  if (CWinApp* pApp = AfxGetApp()) pApp->EnableModeless(TRUE);
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
  HGLOBAL hDialogTemplate = m_hDialogTemplate;
  DWORD dwTemplateSize = 0;  // known for a resource's template
  HINSTANCE hInst = AfxGetResourceHandle();
  if (m_lpszTemplateName) {
    hInst = AfxFindResourceHandle(m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    hDialogTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    dwTemplateSize = hResource ? ::SizeofResource(hInst, hResource) : 0;
    if (!dwTemplateSize) hDialogTemplate = nullptr;
  }
  if (hDialogTemplate) lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  if (!lpDialogTemplate) return -1;

  HWND hWndParent = PreModal();
  AfxUnhookWindowCreate();
  BOOL bEnableParent = FALSE;
  if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }

  try {
    BOOL bCreated;
    {
      TemplateSizeScope size(dwTemplateSize);
      bCreated = CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst);
    }
    if (bCreated) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
      }
      if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }

  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  // The parent, enabled again, takes the activation back (and with it its
  // focus) from the dialog, or when the dialog's hiding left none active.
  if (hWndParent && (::GetActiveWindow() == m_hWnd || !::GetActiveWindow())) ::SetActiveWindow(hWndParent);

  DestroyWindow();
  PostModal();
  if (m_lpszTemplateName && hDialogTemplate) ::FreeResource(hDialogTemplate);
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

// ---- Initialisation ----

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  // The dialog manager calls the dialog procedure, which runs OnInitDialog.
  return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::ExecuteDlgInit() {
  std::vector<platform::res::DlgInitRecord> records;
  if (m_lpDialogInit) {
    auto p = static_cast<const BYTE*>(m_lpDialogInit);
    if (!platform::res::ParseDlgInit(p, DlgInitSize(p), &records)) return FALSE;
  } else if (m_lpszTemplateName) {
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DLGINIT));
    if (!platform::res::FindDlgInit(hInst, m_lpszTemplateName, &records)) return FALSE;
  }
  if (records.empty()) return TRUE;
  return platform::ApplyDlgInit(m_hWnd, records) ? TRUE : FALSE;
}

BOOL CDialog::OnInitDialog() {
  if (!ExecuteDlgInit()) {
    EndDialog(-1);
    return FALSE;
  }
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  // The help button is shown only when the program offers help.
  if (CWnd* pHelpButton = GetDlgItem(ID_HELP)) {
    pHelpButton->ShowWindow(AfxHelpEnabled() ? SW_SHOW : SW_HIDE);
  }
  return TRUE;  // the dialog manager focuses the first control
}

BOOL CDialog::CheckAutoCenter() {
  // Templates that place themselves (DS_CENTER, an explicit position) are
  // left alone by the library's centring.
  return !(GetStyle() & DS_CENTER);
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the user was told; the dialog stays
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// ---- Data exchange ----

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  return AfxRunDataExchange(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CDialog::DoDataExchange(CDataExchange*) {}

// ---- Keyboard and commands ----

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl && pWndCtrl->m_hWnd)
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Escape in a multi-line edit would otherwise be eaten by the edit: it
  // cancels the dialog unless the Cancel button is disabled.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      (::GetWindowLongA(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE) && AfxIsWindowOfClass(pMsg->hwnd, "Edit")) {
    HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (!hItem || ::IsWindowEnabled(hItem)) {
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
  }
  // Only input goes through the dialog's keyboard handling.
  if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
      (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
    return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Menu commands of a dialog go on to the thread and the application.
  if ((nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || !(nID & 0x8000) || nID >= 0xF000)
    return FALSE;
  CWinThread* pThread = AfxGetThread();
  if (pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp != pThread && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0 && m_nIDHelp != 0) lParam = 0x20000 + m_nIDHelp;  // HID_BASE_RESOURCE
  if (lParam != 0) {
    if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp((DWORD_PTR)lParam);
    return TRUE;
  }
  return FALSE;
}

LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM) {
  return m_nIDHelp != 0 ? 0x20000 + m_nIDHelp : 0;
}
