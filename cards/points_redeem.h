// A redemption of a card's points against cash or goods (dlg_huikuiedit).
// It offers the card's points as stored when it opens. On OK the history
// row (kind '2', negative change) and the card's 积分 and 已回馈积分 are
// stored together; the stored row is left in the current values of
// g_ColPointsDetail. Nothing is recomputed afterwards. A card that another
// program emptied since the dialog opened is refused with what it holds
// now, and the dialog stays open.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

class dlg_huikuiedit : public CDialog {
 public:
  enum { IDD = IDD_DLG_HUIKUIEDIT };
  // Items of the payout combo.
  enum Payout { kCash = 0, kGoods = 1 };
  explicit dlg_huikuiedit(CWnd* pParent = nullptr);

  CString m_strCardNumber;     // set by the opener
  CString m_strCurrentPoints;  // set by the opener; the stored figure replaces it
  // Set when an OK was refused because another program changed or deleted
  // the card: the opener reads the card again.
  bool m_bCardChanged = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Shows the cash or the goods controls by the chosen payout.
  afx_msg void OnPayoutChanged();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboPayout;
  MyEdit m_editCard;
  MyEdit m_editOperator;
  MyEdit m_editDate;
  MyEdit m_editCurrent;
  MyEdit m_editPoints;
  MyEdit m_editCash;
  MyEdit m_editGoods;
  CStatic m_groupGoods;
  CStatic m_labelCash;
};
