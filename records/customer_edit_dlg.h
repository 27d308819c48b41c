// The customer-record edit dialog: one couple's record of table list,
// created or changed. Entry 0 of g_ColCustomer holds the record's ID when
// the dialog opens (empty for a new record); after IDOK the current values
// of all 60 entries hold the record as saved, in display form.
#pragma once

#include "app/columns.h"
#include "app/res/records_ids.h"
#include "controls/control_list_view.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "records/customer_save.h"
#include "records/string_pair_list.h"

// Posted by the save with a heap text (new[]) that the dialog shows and frees.
constexpr UINT kMsgShowPostedText = WM_USER + 107;

class dlg_editlist : public CDialog {
 public:
  enum { IDD = IDD_DLG_EDITLIST };
  explicit dlg_editlist(CWnd* pParent = nullptr);

  // The control id showing each column, 0 for none.
  int m_nColumnControl[kColCustomerCount] = {};
  CListCtrl m_sources;
  CListCtrl m_services;
  int m_bNewRecord = 1;
  BYTE m_bSaved = 0;
  int m_nPaidBefore = 0;
  CString m_strReferrerName;
  CString m_strSavedGrid;
  PackageRows m_gridRows;     // the package's lines and their states
  CListCtrl m_costumes;
  ControlListView m_grid;
  StringPairList m_cardPairs;
  BYTE m_bTimerGuard = 0;
  // The stored record as the dialog read it (edit mode): the fields the
  // save writes, by the names the dialog shows them.
  RowAsRead m_rowAsRead;
  // After IDOK: the record as the save left it stored, every column.
  RowDigest m_storedRow;

  // The package combo's choice: its lines from the store, the record's own
  // stored rows for its "*" entry, else no rows.
  void OnPackageChanged();
  void OnTotalOnlyToggled();
  void OnLaterKindChanged();
  void OnAmountsChanged();
  void OnPaymentChanged();
  void OnWeddingCostumeFlagChanged();
  // The grid's menu: add, edit, delete; deleting keeps the photo row.
  void OnGridMenu();
  void DeleteSelectedGridRows();
  // A new product row at the end, from the package-line editor.
  void AddProductRow();
  // The one selected row's product name and quantity in the package-line
  // editor (the photo row keeps its name); status and date stay.
  void EditSelectedGridRow();
  // The costume list's menu and its commands.
  void OnCostumeListMenu();
  void AddCostume();
  void EditSelectedCostume();
  void DeleteSelectedCostumes();
  // 婚期服装 from the costume picker.
  void OnWeddingCostume();
  // Ends the pause of the main panel's card poll.
  static void ReleaseReaderPause();
  // The dialog's values as the save takes them.
  CustomerForm CollectForm();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnShowPostedText(WPARAM wParam, LPARAM lParam);
  // Reads a presented card into 卡号, or 推荐人卡号 for a referrer card.
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // The date buttons ask for a date, the birthday buttons for a solar or
  // lunar birthday.
  void OnDateOrBirthdayButton(UINT id);
  void BirthdayInput(const CString& title, int buttonId, int kindId);
  DECLARE_MESSAGE_MAP()

 private:
  void InitCheckList(CListCtrl& list, int staffList, const char* header);
  // Fits the birthday row, the costume flag, the wedding costume and the
  // package, and the scenic spot to their texts (customer_edit_layout.cpp):
  // when the dialog opens and whenever texts of the record come in.
  void FitControlsToTexts();
  void FitCostumeAndPackageRow();
  void FitScenicSpots();
  // The check list's names column fills the list beside its check boxes.
  void FitCheckListColumn(CListCtrl& list);
  void InitStaffCombos();
  enum class LoadResult { Loaded, Gone, Failed };
  // Reads the record into the controls and the row as read: Gone when
  // another program deleted it, Failed when the query failed.
  LoadResult LoadRecord();
  // Shows a stored text of column `column` in its control.
  void ShowColumnValue(int column, CString value);
  // The other program's texts of the fields it changed go into the
  // controls.
  void LoadOtherChange(const RowCheck& check);
  // Saves the form; an edit asks about another program's change as often
  // as the user saves over one. The last save's outcome.
  SaveOutcome SaveForm(CustomerForm& form);
  void LoadCostumes(const CString& text);
  // The grid shows m_gridRows: a status combo per row, the product, and an
  // arrival-date button on the product rows.
  void ShowGridRows();
  // m_gridRows as the grid's controls now hold them.
  void ReadGridRows();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The grid's right-button menu arrives here (forwarded with its id).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPrintOrder();
  void OnPrintVoucher();
  afx_msg void OnCostumeListRClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCostumeListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  // The row of the costume list whose number is `number`, other than
  // `except`; -1 when none.
  int FindCostumeNumber(const CString& number, int except);
  CString SerializeCostumes();
  void SetCheckListText(CListCtrl& list, const CString& text);
  CString CheckListText(CListCtrl& list);
  CString ControlText(int id);
  void SetControlText(int id, const CString& text);
  void PostText(const CString& text);
};
