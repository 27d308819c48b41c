// The login: a small dialog that fades in with the initial account filled
// in, looks the typed name and password up in table admin and records the
// user's rights. The program goes on only after a successful login.
#pragma once

#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

inline constexpr const char* kInitialUser = "admin";
inline constexpr const char* kInitialPassword = "ptkq5140";
inline constexpr const char* kMsgEnterNameAndPassword = "请输入用户名和密码！";
inline constexpr const char* kMsgWrongNameOrPassword = "错误的用户名或密码！";
// The login's check could not run (another program held the database):
// said after kDbBusyText, with its advice.
inline constexpr const char* kMsgLoginNotChecked = "登录失败!";

// 0 when no admin row has that user and password; otherwise the row's 权限
// with the logged-in bit added.
int LoginQuery(const char* user, const char* password);

class dlg_login : public CDialog {
 public:
  enum { IDD = 131 };
  explicit dlg_login(CWnd* parent = nullptr);

  BYTE m_nAlpha = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  MyEdit m_editUser;
  MyEdit m_editPassword;
  HICON m_hIcon = nullptr;
};
