#include "contact/sms_send_speed_dlg.h"

#include <climits>
#include <cstdlib>

#include "app/db_manager.h"
#include "app/startup_data.h"
#include "contact/sms_queue_window.h"
#include "platform/afx/afx_ddx.h"

BEGIN_MESSAGE_MAP(dlg_msgsendspeedset, CDialog)
ON_BN_CLICKED(IDC_SPEED_OK, OnSave)
END_MESSAGE_MAP()

namespace {

// The leading number of the text as atoi reads it, 0 without digits, held
// to the range of an int.
int LeadingSeconds(const CString& text) {
  long long value = std::strtoll(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

dlg_msgsendspeedset::dlg_msgsendspeedset(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_msgsendspeedset::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPEED_SECONDS, m_editSeconds);
  DDX_Text(pDX, IDC_SPEED_SECONDS, m_strSeconds);
  DDV_MaxChars(pDX, m_strSeconds, kSmsIntervalMaxChars);
}

BOOL dlg_msgsendspeedset::OnInitDialog() {
  CDialog::OnInitDialog();
  CString seconds;
  seconds.Format("%d", g_nSmsInterval);
  m_editSeconds.SetWindowText(seconds);
  return TRUE;
}

void dlg_msgsendspeedset::OnSave() {
  CString text;
  m_editSeconds.GetWindowText(text);
  int seconds = LeadingSeconds(text);
  if (seconds < kMinSmsIntervalSeconds) {
    AfxMessageBox(kMsgSmsIntervalTooShort, MB_OK);
    return;
  }
  char sql[128];
  if (g_pDb && FormatSqlInto(sql, sizeof sql, kSqlSaveSmsInterval, seconds)) g_pDb->Execute(sql);
  g_nSmsInterval = seconds;
  CDialog::OnOK();
}
