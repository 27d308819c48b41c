// The user management dialog: a user with the right to manage logins adds
// and deletes login accounts of table admin, changes their passwords and
// grants the five rights of the rights word. Every change is written at
// once; the rights take effect at the user's next login. The logged-in user
// never changes or deletes their own rights or account here, but may change
// their own password. A list that cannot be read is said so, and the
// dialog closes: an empty list would be no list of the accounts.
#pragma once

#include <list>

#include "app/res/frame_ids.h"
#include "app/row_as_read.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

struct InputRequest;

// One row of table admin, with the rights word split into its five flags.
struct UserEntry {
  CString strName;
  int bEditCustomers = 0;
  int bExportCustomers = 0;
  int bEditCards = 0;
  int bExportCards = 0;
  int bManageLogins = 0;
  // The stored texts of 权限 and pass as the dialog last read or wrote
  // them: a change is written only over these.
  CString strRightsAsRead;
  CString strPasswordAsRead;
};


// The five flags packed into a rights word: bits 0 to 4 only.
DWORD RightsFromEntry(const UserEntry& entry);
// The five flags of a stored rights word; other bits are ignored.
UserEntry EntryFromRights(const CString& name, DWORD rights);

class dlg_userm : public CDialog {
 public:
  enum { IDD = IDD_DLG_USERM };
  explicit dlg_userm(CWnd* pParent = nullptr);

  // Deletes and re-adds every row, the last entry on top, then updates the
  // buttons and boxes.
  void RefreshList();
  // Enables the buttons and check boxes for the logged-in user's rights and
  // the selected row, and shows that row's flags.
  void UpdateControls();
  // Writes the entry's rights word over the rights as read, which then
  // take the written word; false when nothing was written: *check tells
  // whether another program changed or deleted the account meanwhile.
  bool SaveRights(UserEntry& entry, RowCheck* check);

  CListCtrl m_list;
  std::list<UserEntry> m_users;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Button 1 "(&N)新管理员": adds an account.
  void OnOK() override;
  // Runs the shared input dialog on `request`; true after OK, with the
  // texts in the request's prompt slots.
  virtual bool RunInput(InputRequest& request);

  afx_msg void OnPaint();
  afx_msg void OnChangePassword();
  afx_msg void OnDeleteUser();
  afx_msg void OnToggleRight(UINT id);
  afx_msg void OnListNotify(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  UserEntry* FindEntry(const CString& name);
  // The selected row's index, or -1 without a selection mark or selection.
  int SelectedRow() const;
  // Reads every account; false when the table could not be read.
  bool LoadUsers();
  void ShowFlags(const UserEntry* entry);
  void SetRowFlags(int row, const UserEntry& entry);
  // Writes `setClause` into the account, in one transaction, only while
  // the field `row` holds (as read) is as stored or stored as `value`;
  // false when nothing was written (*check tells why).
  bool WriteAccountField(const CString& name, const RowAsRead& row, const CString& value, const CString& setClause,
                         RowCheck* check);
  // Adds the account with the rights of a new one, in one transaction with
  // the check that no stored account has the name; false when nothing was
  // stored, *taken telling whether the name was the reason.
  bool AddAccount(const CString& name, const CString& password, bool* taken);
  // The account another program deleted leaves the list.
  void RemoveEntry(CString name, int row);

  bool m_bFilled = false;
};
