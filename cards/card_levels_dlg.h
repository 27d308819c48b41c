// Managing the card levels and their upgrade rules: dlg_kaleixing lists the
// rules and adds, edits and deletes them; dlg_editup enters one rule. The
// level table stores each change at once, checked against the levels as
// stored then. An edit of one level is written only over the level as the
// list read it, as every dialog that edits a stored row is: a field another
// program changed meanwhile is asked about (load theirs, save over, or go
// back), a level it deleted is told. A delete, which takes the level's
// cards with it, is refused for a level another program changed or deleted
// since it was listed, and the list shows the stored levels. Closing a
// dialog in which anything changed recomputes every card's points and
// reloads the card page.
#pragma once

#include "app/card_levels.h"
#include "app/res/cards_ids.h"
#include "app/row_as_read.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

class dlg_editup : public CDialog {
 public:
  enum { IDD = IDD_DLG_EDITUP };
  explicit dlg_editup(CWnd* pParent = nullptr);

  // Set by the opener (nId 0 adds a rule); on IDOK what was stored.
  CardLevelRule m_rule;
  // An edit: the level as the opener's list read it, then as last stored
  // or accepted.
  RowAsRead m_rowAsRead;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CButton m_btnOK;
  MyEdit m_editName;
  MyEdit m_editPoints;
  MyEdit m_editReferrals;
  MyEdit m_editSingleSpend;
  CString m_strName;
  CString m_strPoints;
  CString m_strReferrals;
  CString m_strSingleSpend;
};

class dlg_kaleixing : public CDialog {
 public:
  enum { IDD = IDD_DLG_KALEIXING };
  explicit dlg_kaleixing(CWnd* pParent = nullptr);

  // The commands of the buttons and the list's menu.
  void AddRule();
  void EditSelectedRule();
  void DeleteSelectedRules();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // Recomputes the cards when anything changed.
  void Finish();
  // Lists the levels held (reverse table order); after each operation they
  // are the stored ones, another program's changes included.
  void FillList();
  void ShowRule(int row, const CardLevelRule& rule);

  BYTE m_bChanged = 0;
  CListCtrl m_list;
};
