// The entry of one phone follow-up ("录入电话回访信息"), run from the customer
// page's menu for the customer at its list's selection mark: both partners'
// names and the logged-in user are shown read-only; the user writes what was
// said, the customer's opinion and a remark. "(&A)添加" (also Enter in any
// of the three texts) stores the call, stamped with the time of entry, and
// puts it on top of the follow-up page's list; a call the database did not
// store is reported and the dialog stays open. The call belongs to the
// customer the dialog opened for: it carries the couple's names as stored
// when the call is stored (another program may have changed them since the
// list read them), and a customer another program deleted meanwhile gets
// no call (the user is told).
#pragma once

#include "app/columns.h"
#include "app/res/contact_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

class dlg_dianhuahuifanginput : public CDialog {
 public:
  enum { IDD = IDD_DLG_DIANHUAHUIFANGINPUT };
  explicit dlg_dianhuahuifanginput(CWnd* pParent = nullptr);

  // The editor of each follow-up column, null where the column has none
  // (ID, 回访时间).
  CEdit* m_pEditors[kColFollowUpCount] = {};
  MyEdit m_wife;      // 1057
  MyEdit m_husband;   // 1099
  MyEdit m_opinion;   // 1097
  MyEdit m_content;   // 1096
  MyEdit m_caller;    // 1088
  MyEdit m_remark;    // 1098

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  enum class StoreResult { Stored, CustomerGone, Failed };
  // Reads the customer's names as stored into the two name edits.
  StoreResult ReadCustomerNames();
  // Stores the call in one transaction with the check that its customer is
  // there; the stored row's texts into g_ColFollowUp's values.
  StoreResult StoreCall();
  // The stored call (the values of g_ColFollowUp) on top of the follow-up
  // list.
  static void ShowStoredCall();

  // The ID of the customer the call is for (the customer list's row at its
  // selection mark when the dialog opened), empty when there was none.
  CString m_strCustomerId;
};
