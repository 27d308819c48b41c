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
  if (!StoreInterval(seconds)) {
    // Nothing changed: the interval stays as it was, and the dialog open
    // for another try.
    AfxMessageBox(DbFailureMessage(g_pDb), MB_OK);
    return;
  }
  g_nSmsInterval = seconds;
  CDialog::OnOK();
}

bool dlg_msgsendspeedset::StoreInterval(int seconds) {
  if (!g_pDb) return false;
  char update[128], insert[128];
  if (!FormatSqlInto(update, sizeof update, kSqlSaveSmsInterval, seconds) ||
      !FormatSqlInto(insert, sizeof insert, kSqlAddSmsInterval, seconds))
    return false;
  // A setting whose row start-up could not add is added here, so that the
  // interval is stored whichever way.
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return false;
  const long changed = g_pDb->ExecuteCounted(update);
  if (changed < 0) return false;
  if (changed == 0) {
    g_pDb->Execute(insert);
    if (!g_pDb->LastSucceeded()) return false;
  }
  return transaction.Commit();
}
