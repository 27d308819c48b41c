// The customise sheet: construction with its pages, customise mode
// (DoModal), the buttons, command routing and the sheet's message box.
#include "toolkit/commandbars/customize_sheet.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/customize_commands_page.h"
#include "toolkit/commandbars/customize_sheet_internal.h"
#include "toolkit/commandbars/customize_toolbars_page.h"
#include "toolkit/commandbars/drag_tracker.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/page_navigator.h"

// Runs customise mode: a property sheet with its own modal loop, beside which the command bars
// stay usable as the things being edited. The constructor prepares the pages, the palette images
// and the context menu. DoModal then puts the bars into customise mode, installs the hooks,
// creates the window, runs the loop and undoes these steps. Customise commands and the sheet's
// buttons are handled here, while other commands go on to the site window. The command bars' drag
// control serves as the selection that the menu commands work on.
IMPLEMENT_DYNAMIC(CKTCustomizeSheet, CKTPropertySheet)

BEGIN_MESSAGE_MAP(CKTCustomizeSheet, CKTPropertySheet)
  ON_WM_SYSKEYDOWN()
  ON_MESSAGE(WM_KT_CUSTOMIZE_RESTOREFOCUS, OnRestoreFocus)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotifyMessage)
  ON_MESSAGE(WM_KT_POPUPBARSHOWING, OnPopupBarShowing)
  ON_COMMAND(KT_ID_CUSTOMIZE_RESET, OnResetControl)
  ON_COMMAND(KT_ID_CUSTOMIZE_DELETE, OnDeleteControl)
  ON_COMMAND(KT_ID_CUSTOMIZE_COPYIMAGE, OnCopyImage)
  ON_COMMAND(KT_ID_CUSTOMIZE_PASTEIMAGE, OnPasteImage)
  ON_COMMAND(KT_ID_CUSTOMIZE_RESETIMAGE, OnResetImage)
  ON_COMMAND(KT_ID_CUSTOMIZE_EDITIMAGE, OnEditImage)
  ON_COMMAND_RANGE(KT_ID_CUSTOMIZE_DEFAULTSTYLE, KT_ID_CUSTOMIZE_TEXTONLY, OnSetStyle)
  ON_COMMAND(KT_ID_CUSTOMIZE_BEGINGROUP, OnBeginGroup)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_RESET, OnUpdateReset)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_NAME, OnUpdateName)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_COPYIMAGE, OnUpdateCopyImage)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_PASTEIMAGE, OnUpdatePasteImage)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_RESETIMAGE, OnUpdateResetImage)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_EDITIMAGE, OnUpdateCopyImage)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_CHANGEIMAGE, OnUpdateCopyImage)
  ON_UPDATE_COMMAND_UI_RANGE(KT_ID_CUSTOMIZE_DEFAULTSTYLE, KT_ID_CUSTOMIZE_TEXTONLY, OnUpdateStyle)
  ON_UPDATE_COMMAND_UI(KT_ID_CUSTOMIZE_BEGINGROUP, OnUpdateBeginGroup)
END_MESSAGE_MAP()

namespace {

// The icons of the palette bitmap are 16 pixels wide.
constexpr int kPaletteIcon = 16;

}  // namespace

CKTCustomizeSheet::CKTCustomizeSheet(CKTCommandBars* pCommandBars, UINT nStartPage) {
  SetTitle(GetResourceManager()->LoadString(KT_IDS_CUSTOMIZE_TITLE));
  // Null command bars are accepted here; DoModal later refuses to run with them.
  m_pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  m_pParentWnd = m_pSite;
  m_psh.nStartPage = nStartPage;
  m_pCommandBars = pCommandBars;

  // The sheet owns both pages and deletes them in its destructor.
  m_pToolbarsPage = new CKTCustomizeToolbarsPage(this);
  AddSheetPage(m_pToolbarsPage, KT_IDD_CUSTOMIZE_TOOLBARS);
  m_pCommandsPage = new CKTCustomizeCommandsPage(this);
  AddSheetPage(m_pCommandsPage, KT_IDD_CUSTOMIZE_COMMANDS);

  // Must exist before CreateContextMenu, which hands it to the menu and to the image palette.
  m_pImageManager = new CKTImageManager;
  CBitmap bitmap;
  if (GetResourceManager()->LoadBitmap(&bitmap, KT_IDB_CUSTOMIZE_ICONS)) {
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    // The bitmap is a strip of icons side by side: 672 pixels give 42 icons with ids 1 to 42.
    // OnInitImagePalette counts on this numbering from 1.
    const int nCount = bm.bmWidth / kPaletteIcon;
    CArray<UINT, UINT> ids;
    for (int i = 0; i < nCount; ++i) ids.Add(static_cast<UINT>(i + 1));
    // A 32-bit bitmap is taken to carry an alpha channel.
    BOOL bAlpha = bm.bmBitsPixel == 32;
    if (nCount > 0)
      m_pImageManager->SetIconsFromBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()), ids.GetData(), nCount,
                                          CSize(kPaletteIcon, kPaletteIcon), 0, bAlpha);
  }
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CreateContextMenu();
}

CKTCustomizeSheet::~CKTCustomizeSheet() {
  delete m_pToolbarsPage;
  delete m_pCommandsPage;
  // The menu took its own reference to the image manager, so the sheet's can be released after it.
  if (m_pContextMenu) m_pContextMenu->InternalRelease();
  if (m_pImageManager) m_pImageManager->InternalRelease();
}

void CKTCustomizeSheet::AddSheetPage(CKTPropertyPage* pPage, UINT nTemplate) {
  CKTPropertySheet::AddPage(pPage);
  if (LPCVOID pTemplate = GetResourceManager()->LoadDialogTemplate(nTemplate)) pPage->SetTemplate(pTemplate, 0);
}

// The current hook state doubles as the flag for the mode, which is how a second sheet finds out
// that one is already running.
BOOL CKTCustomizeSheet::IsCustomizeModeRunning() { return ktcustomize::CurrentHookState() != nullptr; }

INT_PTR CKTCustomizeSheet::DoModal() {
  // A second sheet ends at once as if cancelled, while missing command bars give -1.
  if (IsCustomizeModeRunning()) return IDCANCEL;
  if (!m_pCommandBars) return -1;
  CKTCommandBars* pCommandBars = m_pCommandBars;
  // Commands run inside the loop and may release the bars, yet the clean-up below still needs
  // them. The reference is dropped after the last use.
  pCommandBars->InternalAddRef();
  pCommandBars->SetCustomizeMode(TRUE);
  pCommandBars->GetDragTracker()->SetCustomizeWindow(this);
  CWinApp* pApp = AfxGetApp();
  if (pApp) pApp->EnableModeless(FALSE);

  // The hooks work with this local state, so they must be removed and the state cleared before the
  // method returns.
  ktcustomize::CustomizeHookState state;
  ktcustomize::InstallHooks(state, this, m_pSite && m_pSite->GetSafeHwnd());

  // A window holding the mouse, such as one in the middle of a drag, is made to let go before the
  // sheet appears.
  if (HWND hWndCapture = ::GetCapture()) ::SendMessage(hWndCapture, WM_CANCELMODE, 0, 0);

  // Set before Create, so that a page ending the sheet while it is being initialised can clear it
  // again. The loop below is then skipped and m_nModalResult is returned.
  m_nFlags |= WF_CONTINUEMODAL;
  m_nModalResult = 0;
  if (!Create(m_pSite)) m_nFlags &= ~WF_CONTINUEMODAL;
  if (m_hWnd && pCommandBars->IsLayoutRTL()) {
    // WS_EX_NOINHERITLAYOUT keeps the children from being mirrored along with the sheet, so the
    // navigator is mirrored on its own below.
    ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, SWP_FRAMECHANGED);
    if (m_pNavigator && m_pNavigator->GetSafeHwnd()) {
      CWnd::FromHandle(m_pNavigator->GetSafeHwnd())->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
      ::InvalidateRect(m_pNavigator->GetSafeHwnd(), nullptr, TRUE);
    }
  }
  INT_PTR nResult = m_nModalResult;
  if (m_hWnd && (m_nFlags & WF_CONTINUEMODAL)) {
    const DWORD dwFlags = (GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : MLF_SHOWONIDLE;
    nResult = RunModalLoop(dwFlags);
  }
  if (m_hWnd) {
    // Hidden first, without changing activation or order, so the window does not linger on screen
    // while the mode is wound up.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  ktcustomize::RemoveHooks(state);
  if (m_hWnd) {
    // Has to be asked before the window is destroyed. The site is activated only if the sheet was
    // active, so focus is not taken from another window.
    const BOOL bActive = ::GetActiveWindow() == m_hWnd;
    DestroyWindow();
    if (bActive && m_pSite && m_pSite->GetSafeHwnd()) m_pSite->SetActiveWindow();
  }
  if (pApp) pApp->EnableModeless(TRUE);

  pCommandBars->SetCustomizeMode(FALSE);
  pCommandBars->GetDragTracker()->SetCustomizeWindow(nullptr);
  pCommandBars->ClosePopups();
  ktcustomize::ClearHookState(state);
  pCommandBars->InternalRelease();
  return nResult;
}

BOOL CKTCustomizeSheet::CreateClient() {
  // Created as a modeless window, the sheet still wants its buttons and
  // ends through its modal loop.
  m_bModeless = FALSE;
  return CKTPropertySheet::CreateClient();
}

BOOL CKTCustomizeSheet::OnInitDialog() {
  const BOOL bResult = CKTPropertySheet::OnInitDialog();
  // Changes apply at once, so there is no OK; the Cancel button remains and is relabelled to close
  // the sheet.
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->ShowWindow(SW_HIDE);
  if (CWnd* pCancel = GetDlgItem(IDCANCEL))
    pCancel->SetWindowText(GetResourceManager()->LoadString(KT_IDS_CUSTOMIZE_CLOSE));
  return bResult;
}

BOOL CKTCustomizeSheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Customise ids count as the sheet's own for every notification code, so their state updates
  // stay here too. IDOK, IDCANCEL and help do so only as commands.
  const BOOL bOwn = (nID >= KT_ID_CUSTOMIZE_RESET && nID <= KT_ID_CUSTOMIZE_BEGINGROUP) ||
                    (nCode == CN_COMMAND && (nID == IDOK || nID == IDCANCEL || nID == kSheetHelpId));
  if (bOwn) return CKTPropertySheet::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  // The frame's commands and their states keep working for the bars.
  if (m_pSite && m_pSite->GetSafeHwnd()) return m_pSite->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  return FALSE;
}

// Goes straight to the default window procedure and so bypasses the base sheet's handling of
// system keys.
void CKTCustomizeSheet::OnSysKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }

LRESULT CKTCustomizeSheet::OnRestoreFocus(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  SetFocus();
  return 0;
}

LRESULT CKTCustomizeSheet::OnControlNotifyMessage(WPARAM wParam, LPARAM lParam) {
  return OnControlNotify(wParam, lParam);
}

LRESULT CKTCustomizeSheet::OnPopupBarShowing(WPARAM wParam, LPARAM lParam) {
  return OnInitImagePalette(wParam, lParam);
}

void CKTCustomizeSheet::TrackContextMenu(int x, int y) {
  if (!m_pContextMenu || !m_pCommandBars) return;
  // TPM_RECURSE lets the menu open even while another menu is being tracked.
  UINT nFlags = TPM_RECURSE;
  if (m_pCommandBars->IsLayoutRTL()) nFlags |= TPM_RIGHTALIGN;
  CKTCommandBars::TrackPopupMenu(m_pContextMenu, nFlags, x, y, m_pSite, nullptr, this);
}

int CKTCustomizeSheet::MessageBox(LPCTSTR lpszText, UINT nType) {
  // The focus is noted before the windows are disabled, since disabling them can take it away.
  HWND hWndFocus = ::GetFocus();
  CWinApp* pApp = AfxGetApp();
  if (pApp) pApp->EnableModeless(FALSE);
  const HWND hWndSheet = m_hWnd;
  if (hWndSheet) ::EnableWindow(hWndSheet, FALSE);
  const HWND hWndSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  // True only if the site was enabled on entry. A site that something else had disabled is
  // therefore not enabled by mistake afterwards.
  const BOOL bSiteDisabled = hWndSite && ::IsWindowEnabled(hWndSite);
  if (bSiteDisabled) ::EnableWindow(hWndSite, FALSE);
  if (hWndSheet && (::GetWindowLongA(hWndSheet, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) nType |= MB_RTLREADING;
  const int nResult = ::MessageBoxA(hWndSheet, lpszText, AfxGetAppName(), nType);
  // The box runs its own message loop, in which these windows may be destroyed, so each handle is
  // tested again. Enabling comes before the focus is restored because a disabled window cannot
  // take it.
  if (bSiteDisabled && ::IsWindow(hWndSite)) ::EnableWindow(hWndSite, TRUE);
  if (hWndSheet && ::IsWindow(hWndSheet)) ::EnableWindow(hWndSheet, TRUE);
  if (pApp) pApp->EnableModeless(TRUE);
  if (hWndFocus && ::IsWindow(hWndFocus)) ::SetFocus(hWndFocus);
  return nResult;
}

CKTControl* CKTCustomizeSheet::GetSelectedControl() const {
  // Yields null without command bars and also when the dragged object is not a control, so callers
  // must test the result.
  return m_pCommandBars ? DYNAMIC_DOWNCAST(CKTControl, m_pCommandBars->GetDragControl()) : nullptr;
}
