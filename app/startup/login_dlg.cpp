#include "app/startup/login_dlg.h"

#include <cstring>
#include <string>

#include "app/db_manager.h"
#include "app/app_api.h"
#include "app/user_rights.h"
#include "platform/data/sqlquote.h"

namespace {

constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT kFadeMs = 100;
// The first fade step comes as soon as the dialog and its controls have
// painted (a timer falls due only when nothing waits to be painted), the
// others every kFadeMs.
constexpr UINT kFirstFadeMs = 1;
constexpr UINT kAppIcon = 128;
constexpr int kEditUser = 1002;
constexpr int kEditPassword = 1003;
constexpr int kStaticHint = 1048;
constexpr int kPicture = 1133;
// What the dialog reads of each field (the rest of a longer entry is cut).
constexpr int kFieldBytes = 49;

}  // namespace

int LoginQuery(const char* user, const char* password) {
  if (!g_pDb || !g_szSql) return 0;
  std::string u = platform::data::SqlEscape(user ? user : "");
  std::string p = platform::data::SqlEscape(password ? password : "");
  g_szSql[0] = '\0';
  if (!FormatSql("select * from admin where user='%s' and pass='%s'", u.c_str(), p.c_str())) return 0;
  g_pDb->Query(g_szSql);
  if (g_pDb->GetRecordCount() < 1) return 0;
  return g_pDb->GetFieldInt("权限") | kRightLoggedIn;
}

BEGIN_MESSAGE_MAP(dlg_login, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
END_MESSAGE_MAP()

dlg_login::dlg_login(CWnd* parent) : CDialog(IDD, parent) {
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(kAppIcon) : nullptr;
}

void dlg_login::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kEditUser, m_editUser);
  DDX_Control(pDX, kEditPassword, m_editPassword);
}

BOOL dlg_login::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // Layered and not yet given an alpha: invisible until the first fade step.
  ModifyStyleEx(0, WS_EX_LAYERED);
  SetTimer(kFadeTimer, kFirstFadeMs, nullptr);

  SetDlgItemText(kEditUser, kInitialUser);
  SetDlgItemText(kEditPassword, kInitialPassword);
  CString hint = "初始密码: ";
  hint += kInitialPassword;
  SetDlgItemText(kStaticHint, hint);

  if (CWnd* picture = GetDlgItem(kPicture)) {
    CRect pictureRect;
    picture->GetWindowRect(&pictureRect);
    picture->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    int width = window.Width() + pictureRect.Width() - client.Width();
    SetWindowPos(nullptr, 0, 0, width, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
  }
  return TRUE;
}

void dlg_login::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFadeTimer) {
    const bool first = m_nAlpha == 0;
    FadeInStep(m_hWnd, &m_nAlpha);
    if (m_nAlpha >= 255) KillTimer(kFadeTimer);
    else if (first) SetTimer(kFadeTimer, kFadeMs, nullptr);
  }
  CDialog::OnTimer(nIDEvent);
}

// The controls and the picture draw themselves; painting only validates.
void dlg_login::OnPaint() { CPaintDC dc(this); }

void dlg_login::OnOK() {
  char user[kFieldBytes + 1] = {};
  char password[kFieldBytes + 1] = {};
  GetDlgItemText(kEditUser, user, sizeof user);
  GetDlgItemText(kEditPassword, password, sizeof password);
  if (!user[0] || !password[0]) {
    AfxMessageBox(kMsgEnterNameAndPassword);
    return;
  }
  // A name longer than the field would be stored cut short: it cannot be
  // an account, so it is refused like a wrong one.
  if (std::strlen(user) > static_cast<size_t>(kMaxUserNameBytes)) {
    g_dwRights = 0;
    AfxMessageBox(kMsgWrongNameOrPassword);
    return;
  }
  g_dwRights = static_cast<DWORD>(LoginQuery(user, password));
  std::memcpy(g_szUserName, user, std::strlen(user) + 1);
  if (g_dwRights) {
    EndDialog(IDOK);
    return;
  }
  // A name and password that could not be checked are not called wrong.
  const bool busy = g_pDb && g_pDb->LastFailure() == DbFailure::Locked;
  AfxMessageBox(busy ? DbFailureMessage(g_pDb, kMsgLoginNotChecked) : CString(kMsgWrongNameOrPassword));
}

void dlg_login::OnCancel() { EndDialog(IDCANCEL); }
