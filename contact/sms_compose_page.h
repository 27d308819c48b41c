// The compose page "短信发送": a floating window in which the user gathers
// the recipients of one short message, one row per receiving number. The
// customer, card and prospect pages add the partners of the records the
// user picked; the page never talks to the gateway and writes nothing to the
// database. Created once by the main panel, hidden, and kept to the end;
// reached through g_pSmsComposePage.
//
// "(&S)发送全部" runs the message composer and queues its text once per
// listed recipient in the SMS queue window; a row leaves the list only once
// it was queued.
#pragma once

#include "app/res/contact_ids.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class dlg_ShortMsgDengDai;

class dlg_msgsend : public CDialog {
 public:
  enum { IDD = IDD_DLG_MSGSEND };
  explicit dlg_msgsend(CWnd* pParent = nullptr);
  ~dlg_msgsend() override;

  // Adds the partners' numbers by `receiver` (the record's 接收短信):
  // "都接收" both, "小姐电话" the wife's, "先生电话" the husband's, anything
  // else nobody. The numbers are trimmed in the caller's strings; a number
  // already listed is skipped; each new row goes to the top. A hidden page
  // drops its rows first. Shows the page.
  void AddRecipients(const CString& husbandName, const CString& wifeName, CString& husbandPhone,
                     CString& wifePhone, const CString& receiver);
  // Removes the selected rows; "没有选定记录!" when none is selected.
  void RemoveSelected();

  BYTE m_bPlaced = 0;
  CListCtrl m_list;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Runs the composer; on OK queues its text for every row from the top.
  void OnOK() override;
  // The composer, run modally in send mode: IDOK with the trimmed text in
  // *text, else the rows stay.
  virtual INT_PTR RunComposer(CString* text);
  // The main panel's queue window, null before it exists.
  virtual dlg_ShortMsgDengDai* QueueWindow();
  // Recounts the reminders, whose summary counts the queue.
  virtual void RefreshReminders();
  // The close box hides the page; its rows stay until the next addition.
  void OnCancel() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnRemoveClicked();
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // Row index of the number, -1 when it is not listed.
  int FindNumber(const CString& number) const;
  void AddRow(const CString& husbandName, const CString& wifeName, const CString& number);
};
