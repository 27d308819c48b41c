// The card issuing wizard "会员卡生成向导": while it is open, every card the
// supplier formatted that is laid on the reader receives the wizard's card
// number, keeping its kind (member or referrer card). One member thus gets
// his member card and any number of referrer cards carrying his number.
// The card edit dialog opens it after saving the card.
//
// The wizard owns the reader while it is open: the main panel's poll rests
// (g_bCardIssuing), and the reader's last serial is reset to 1 when the
// wizard opens, so that a card already lying there counts, and again when
// it closes, however it closes.
#pragma once

#include "app/res/cards_ids.h"
#include "platform/afx/afx_win.h"

class dlg_CreateICCard : public CDialog {
 public:
  enum { IDD = IDD_DLG_CREATEICCARD };
  // Poll period of the reader while the wizard is open.
  static constexpr UINT kPollMs = 50;
  static constexpr UINT_PTR kPollTimerId = 0;

  explicit dlg_CreateICCard(CWnd* pParent = nullptr);
  ~dlg_CreateICCard() override;

  int m_nMemberCards = 0;    // member cards written in this opening
  int m_nReferrerCards = 0;  // referrer cards written in this opening
  // Set inside one poll: a tick that arrives while a message box of the
  // poll is open starts no second read.
  BYTE m_bBusy = 0;
  // Set by the opener before DoModal.
  CString m_strCardNumber;
  CString m_strHusband;
  CString m_strWife;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // One read and, for a card read, one write.
  void IssueToCardOnReader();
  void ShowCounts();
  // Lets the main panel's poll have the reader again.
  static void GiveReaderBack();
};
