// The printing-progress dialog and the user's cancel flag it sets, the
// printer's abort procedure that reads that flag, the process's holder of
// the flag (freed at exit through its slot), and the menu of format codes.
#include <mutex>

#include "toolkit/foundation/print_options.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/toolkit_exit.h"

namespace {

const UINT kFormatCodesMenu = 9977;

struct FormatCode {
  UINT command;
  const char* code;
};
// A command without a row here, including 0 for a dismissed menu, inserts nothing.
const FormatCode kFormatCodes[] = {
    {101, "&d"}, {102, "&D"}, {103, "&t"}, {104, "&T"}, {105, "&p"},
    {106, "&P"}, {108, "&b"}, {109, "&w"}, {110, "&&"}, {111, "\\n"},
};

// Guards the making and freeing of g_pState.
std::mutex g_stateLock;
KT_PRINT_STATE* g_pState = nullptr;

void FreePrintState() {
  std::lock_guard<std::mutex> g(g_stateLock);
  delete g_pState;
  // Cleared so that a later KTGetPrintState makes a new state instead of returning the freed one.
  g_pState = nullptr;
}

// The variable exists only so that its initialiser registers the exit handler during static
// initialisation.
[[maybe_unused]] const bool g_exitRegistered = (KTSetExitSlotHandler(KTExitPrintState, &FreePrintState), true);

}  // namespace

KT_PRINT_STATE* KTGetPrintState() {
  std::lock_guard<std::mutex> g(g_stateLock);
  if (!g_pState) g_pState = new KT_PRINT_STATE;
  return g_pState;
}

// ---- the progress dialog ----

CKTPrintingDialog::CKTPrintingDialog(CWnd* pParent) {
  // Reset before the window appears, so a cancel from an earlier job does not stop this one.
  KTGetPrintState()->m_bUserCancelled = FALSE;
  Create(IDD, pParent);
}

CKTPrintingDialog::~CKTPrintingDialog() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CKTPrintingDialog::OnInitDialog() {
  CenterWindow();
  return CDialog::OnInitDialog();
}

// Does not stop the job itself: PrintAbortProc sees the flag and returns FALSE.
void CKTPrintingDialog::OnCancel() {
  KTGetPrintState()->m_bUserCancelled = TRUE;
  CDialog::OnCancel();
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
  KT_PRINT_STATE* state = KTGetPrintState();
  MSG msg;
  // PM_NOREMOVE only looks; AfxPumpMessage then takes the message out and dispatches it. A click
  // on Cancel handled there sets the flag and ends the loop.
  while (!state->m_bUserCancelled && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    // The pump returns FALSE on WM_QUIT, which also aborts the job.
    if (!AfxPumpMessage()) return FALSE;
  }
  return !state->m_bUserCancelled;
}

// ---- the format codes' menu ----

void InsertPrintFormatCode(CWnd* pParent, CWnd* pEdit, CWnd* pButton) {
  if (!pEdit || !pButton) return;
  CMenu menu;
  if (!GetResourceManager()->LoadMenu(&menu, kFormatCodesMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CRect button;
  pButton->GetWindowRect(&button);
  // TPM_RETURNCMD hands the choice back here instead of sending a command message to pParent.
  const UINT command =
      popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, button.left, button.bottom + 1, pParent);
  pEdit->SetFocus();
  for (const FormatCode& code : kFormatCodes)
    if (code.command == command) {
      pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(code.code));
      break;
    }
}
