// The points rate (dlg_setduihuan): the package amount in yuan that earns
// one point. Changing it stores the rate, recomputes every card's points and
// reloads the card page.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

class dlg_setduihuan : public CDialog {
 public:
  enum { IDD = IDD_DLG_SETDUIHUAN };
  explicit dlg_setduihuan(CWnd* pParent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  MyEdit m_editRate;
  CString m_strRate;
};
