// The SMS send interval: how many seconds pass between two ticks of the
// send cycle (at most one batch goes out per tick). The value lives in dbset
// under 短信发送速度 and, while the program runs, in g_nSmsInterval; the send
// cycle takes a new value at its next re-arming. Only the button saves: Enter
// closes the dialog and keeps the old interval. A save the database refused
// (busy, held by another program) is said, changes neither the stored nor
// the running interval, and leaves the dialog open.
#pragma once

#include "app/res/contact_ids.h"
#include "platform/afx/afx_ctrl_std.h"
#include "platform/afx/afx_dialog.h"

class dlg_msgsendspeedset : public CDialog {
 public:
  enum { IDD = IDD_DLG_MSGSENDSPEEDSET };

  explicit dlg_msgsendspeedset(CWnd* pParent = nullptr);

  CEdit m_editSeconds;
  CString m_strSeconds;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  // Stores the interval in one transaction; false when nothing was stored.
  static bool StoreInterval(int seconds);
};

// The most characters the interval's box takes (999 seconds at most).
constexpr int kSmsIntervalMaxChars = 3;
inline constexpr const char* kMsgSmsIntervalTooShort = "速度过快，必须大于等于5秒";
inline constexpr const char* kSqlSaveSmsInterval = "UPDATE dbset SET 值='%d' WHERE 变量名='短信发送速度'";
inline constexpr const char* kSqlAddSmsInterval = "INSERT INTO dbset (变量名,值) VALUES('短信发送速度','%d')";
