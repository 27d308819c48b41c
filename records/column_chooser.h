// The column chooser "显示列和打印列控制": one check box per customer column
// 4 to 59 (the key, 客户编号 and both names are always shown), with buttons
// that tick the early-stage columns, the later-stage ones or all. OK stores
// the ticks as the columns' shown flags, which the customer list and the
// order print list follow from their next build; Cancel (the close box)
// stores nothing.
#pragma once

#include "app/columns.h"
#include "app/res/records_ids.h"
#include "platform/afx/afx_win.h"

// The first customer column offered, and the id of its check box: the box
// of entry i is kShowSetBoxIdBase + i.
constexpr int kShowSetFirstEntry = 4;
constexpr int kShowSetBoxIdBase = 3000;

class dlg_showset : public CDialog {
 public:
  enum { IDD = IDD_DLG_SHOWSET };
  explicit dlg_showset(CWnd* pParent = nullptr);
  ~dlg_showset() override;

  // Where the box of entry `entry` (4..59) lies in the dialog's client
  // area: four boxes 100 by 15 to a row, 110 apart, rows 25 apart.
  static CRect BoxRect(int entry);

  // By entry index; null for 0 to 3 and before creation.
  CButton* m_pBoxes[kColCustomerCount] = {};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnEarlyOnly();
  afx_msg void OnLaterOnly();
  afx_msg void OnAll();
  DECLARE_MESSAGE_MAP()

 private:
  // Ticks each box by `tick(entry)`.
  template <typename Rule>
  void TickBoxes(Rule tick);
};

// Runs the chooser modally; true when the user confirmed with OK.
bool RunColumnChooser();
// The menu's "设置显示列和打印列": the chooser, then the customer page's
// newest records with the columns now chosen, whatever the answer.
void ChooseCustomerColumns();
