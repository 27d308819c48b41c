/*
 * Lets the user change the points rate held by g_CardLevels. The dialog opens with the current
 * rate, and OK passes a whole number of at least 1 to SetRate.
 */
#include "cards/points_rate.h"

#include <stdlib.h>

#include "app/card_levels.h"

namespace {

// Nine digits make at most 999999999, which fits in an int.
constexpr int kRateLimit = 9;       // characters typed
constexpr int kRateReadLimit = 11;  // characters read back

}  // namespace

dlg_setduihuan::dlg_setduihuan(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_setduihuan::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SETDUIHUAN_RATE, m_editRate);
  DDX_Text(pDX, IDC_SETDUIHUAN_RATE, m_strRate);
  DDV_MaxChars(pDX, m_strRate, kRateLimit);
}

BOOL dlg_setduihuan::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editRate.LimitText(kRateLimit);
  // The rate as stored: another program may have set it since.
  g_CardLevels.Follow();
  CString rate;
  rate.Format("%d", g_CardLevels.GetRate());
  m_editRate.SetWindowText(rate);
  return TRUE;
}

void dlg_setduihuan::OnOK() {
  CString text;
  m_editRate.GetWindowText(text);
  if (text.GetLength() > kRateReadLimit) text = text.Left(kRateReadLimit);
  const int rate = atoi(text.GetString());
  // Empty or non-numeric text reads as 0 and is refused here.
  if (rate < 1) {
    MessageBox("必须大于0");
    return;
  }
  EndDialog(IDOK);
  if (!g_CardLevels.SetRate(rate)) MessageBox("保存失败!");
}
