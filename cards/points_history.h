// A card's points history (dlg_ka_zengjian_jifen): its rows of
// 会员卡积分详情, newest first and coloured by kind, the card's current
// points, and the three operations add, deduct and redeem. Each operation
// done puts its row on top and updates the points shown here and in the
// opener's card list.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/color_list_ctrl.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

// The history list: each row's background follows its kind (sub-item 1):
// added green, deducted red, redeemed yellow, anything else black.
class JiFenList : public ColorCListCtrlCl {
 public:
  Gdiplus::Color GetRowColor(int nRow) override;
};

// The background of a history row of the given kind (ARGB).
Gdiplus::Color PointsKindColor(int kind);

class dlg_ka_zengjian_jifen : public CDialog {
 public:
  enum { IDD = IDD_DLG_KA_ZENGJIAN_JIFEN };
  explicit dlg_ka_zengjian_jifen(CWnd* pParent = nullptr);

  CListCtrl* m_pCardList = nullptr;  // the opener's list, one row selected

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAddPoints();
  afx_msg void OnDeductPoints();
  afx_msg void OnRedeemPoints();
  DECLARE_MESSAGE_MAP()

  void Adjust(int mode);
  // Puts the stored row on top and moves the shown points by its change;
  // withTotal moves the list's total points too.
  void ShowStoredEntry(bool withTotal);

  MyEdit m_editPoints;
  JiFenList m_list;
  MyEdit m_editHusband;
  MyEdit m_editWife;
  MyEdit m_editCard;
};
