// The editor of one staff or lookup list: its names in a sorted list box,
// add and delete. A child dialog hosted by the staff tabs or by the
// lookup-list dialog. Each change goes to the list's table and its
// in-memory record (g_pStaffLists) together.
#pragma once

#include "app/res/records_ids.h"
#include "platform/afx/afx_win.h"
#include "records/staff_lists.h"

// A name is at least this many bytes (GBK) long, and at most ...
constexpr int kMinStaffNameBytes = 2;
constexpr int kMaxStaffNameBytes = 10;

class dlg_menshi : public CDialog {
 public:
  enum { IDD = IDD_DLG_MENSHI };
  explicit dlg_menshi(CWnd* pParent = nullptr);

  int m_nList = 0;  // index into g_pStaffLists, set before Create
  CButton m_group;
  CButton m_delete;
  CListBox m_names;
  CButton m_add;

  // The refusal for an entered name against the record, or null: '|',
  // length, then a name already there.
  static const char* CheckName(const CString& name, const StaffList& list);

  afx_msg void OnAdd();
  afx_msg void OnDelete();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter adds. Esc is the host's: it ends the dialog holding the editor
  // as the host's own Cancel (its close box) does.
  void OnOK() override { OnAdd(); }
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  StaffList* List();
  void Activate();
  // Reads the list again and shows it: another program filled its table.
  void ShowListAgain();
  // Widens the add and delete buttons alike, their left edges kept, when a
  // caption would not fit, and the editor with them when they would pass
  // its right margin.
  void FitButtonsToCaptions();
};
