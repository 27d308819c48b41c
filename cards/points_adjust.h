// One manual points adjustment of a card (dlg_ka_add_jifen): an amount
// added or deducted with a reason. On OK the history row and the card's
// figures are stored together, and the card's points follow the points
// rule again; the stored row is left in the current values of
// g_ColPointsDetail. A deduction is checked against the card's stored
// points, when OK is pressed and again as it is written.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

class dlg_ka_add_jifen : public CDialog {
 public:
  enum { IDD = IDD_DLG_KA_ADD_JIFEN };
  enum Mode { kAdd = 0, kDeduct = 1 };
  explicit dlg_ka_add_jifen(int mode, CWnd* pParent = nullptr);

  int m_nMode;
  CString m_strCardNumber;  // set by the opener
  CString m_strLevelName;   // set by the opener
  // Set when an OK was refused because another program changed or deleted
  // the card: the opener reads the card again.
  bool m_bCardChanged = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  MyEdit m_editDate;
  MyEdit m_editReason;
  MyEdit m_editAmount;
  MyEdit m_editOperator;
  CString m_strReason;
  CString m_strAmount;
};
