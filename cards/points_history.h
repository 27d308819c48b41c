// A card's points history (dlg_ka_zengjian_jifen): its rows of
// 会员卡积分详情, newest first and coloured by kind, the card's current
// points, and the three operations add, deduct and redeem. The points shown
// are the card's stored ones, read when the dialog opens and after each
// operation, and the opener's card row takes them too. Each operation done
// puts its row on top; one refused because another program changed the
// card reads its history again.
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
  // The card's history rows, newest first.
  void FillHistory();
  // Shows the card's stored points, and puts them and its total into the
  // opener's row; false (nothing changed) when the card cannot be read.
  bool ShowStoredFigures();
  // After an operation's dialog: its row on top when stored, the history
  // read again when the card changed under it, the stored figures shown.
  void AfterOperation(bool stored, bool withTotal, bool cardChanged);
  // Puts the stored row on top and moves the shown points by its change;
  // withTotal moves the list's total points too.
  void ShowStoredEntry(bool withTotal);

  MyEdit m_editPoints;
  JiFenList m_list;
  MyEdit m_editHusband;
  MyEdit m_editWife;
  MyEdit m_editCard;
};
