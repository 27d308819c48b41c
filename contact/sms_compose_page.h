// The compose page "短信发送": a floating window in which the user gathers
// the recipients of one short message, one row per receiving number. The
// customer, card and prospect pages add the partners of the records the
// user picked; the page never talks to the gateway and writes nothing to the
// database. Created once by the main panel, hidden, and kept to the end;
// reached through g_pSmsComposePage.
//
// "(&S)发送全部" runs the message composer and queues its text for every
// listed recipient in the SMS queue window, all in one write: either every
// recipient is queued and the list empties, or none is, the rows stay and
// the user is told why.
//
// The page keeps the numbers it lists in a set, so that a number is found
// at once however long the list is; the list's own deletion notices keep
// the set, whichever way rows leave (removing the selected ones, a new
// list, a send).
#pragma once

#include <string>
#include <unordered_set>

#include "app/res/contact_ids.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class dlg_ShortMsgDengDai;

// Where a page's records keep the couple's numbers (先生姓名 and 小姐姓名
// are named so in every table).
struct SmsPartnerFields {
  const char* table;
  const char* husbandPhone;
  const char* wifePhone;
  // The record's choice of who receives (接收短信); null when both do.
  const char* receiver;
};

// The SMS hand-off of the customer, card and prospect pages: the records
// of the list's selected rows (their IDs in column `idColumn`) are read a
// statement's worth of IDs at a time, and for each row in turn, from the
// top, its couple goes to the compose page (dlg_msgsend::AddRecipients,
// the numbers trimmed) and the row is deselected; then the list has the
// focus. A row whose record is not found adds nobody. All or none: when
// the database refuses any of the reads, nobody is added, the rows stay
// selected, the user is told, and the result is false.
bool AddSelectedToSmsPage(CListCtrl* list, int idColumn, const SmsPartnerFields& fields);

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
  // Whether the number is listed (trimmed, byte for byte).
  bool Lists(const CString& number) const { return m_numbers.count(number.GetString()) != 0; }

  BYTE m_bPlaced = 0;
  CListCtrl m_list;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Runs the composer; on OK queues its text for every row from the top,
  // all or none. The page takes no input while the rows are stored; the
  // send is a running work (controls/running_work.h) until its outcome is
  // told: a second send let in meanwhile is refused with a word, the
  // program's close waits for it.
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
  // A row leaves the list: its number leaves the set.
  afx_msg void OnListDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
  // Every row leaves at once: the set empties, and the list need not tell
  // each row.
  afx_msg void OnListDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void AddRow(const CString& husbandName, const CString& wifeName, const CString& number);
  // The composer, the store and the outcome told (OnOK).
  void SendToEveryRow();

  // The numbers of column 2, one per row.
  std::unordered_set<std::string> m_numbers;
  // A send is under way: its composer, its store or its outcome's box.
  bool m_bSending = false;
};
