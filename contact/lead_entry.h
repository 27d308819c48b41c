// The entry of one prospective couple ("添加准顾客" / "编辑准顾客"): both
// names and both mobiles. The prospect columns' current values are the
// record it shows and gives back; an empty ID means a new prospect, whose ID
// the values hold after OK. An edit shows the prospect as stored, and its
// save is not written over another program's change without asking. A
// prospect the database did not store is reported and the dialog stays
// open.
#pragma once

#include "app/columns.h"
#include "app/res/contact_ids.h"
#include "app/row_as_read.h"
#include "platform/afx/afx_dialog.h"
#include "platform/afx/afx_win.h"

class dlg_zhun_gu_ke_input : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_ZHUN_GU_KE_INPUT };
  explicit dlg_zhun_gu_ke_input(CWnd* pParent = nullptr);

  // The editor of each prospect column, null for the ID.
  CEdit* m_pEditors[kColProspectCount] = {};
  CEdit m_editHusband;        // 1019
  CEdit m_editWife;           // 1015
  CEdit m_editHusbandMobile;  // 1089
  CEdit m_editWifeMobile;     // 1090
  CButton m_btnOk;            // 1
  // The stored prospect as the dialog read it (edit mode).
  RowAsRead m_rowAsRead;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSave();
  afx_msg void OnCloseBox();
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the stored prospect into the values and the row as read; false
  // after telling the user why it could not be edited.
  bool ReadStored();
  // Writes the current values in one transaction; false when the database
  // did not take them, or, with check->state Changed or Deleted, when
  // another program changed or deleted the prospect since it was read.
  bool Store(RowCheck* check);
};
