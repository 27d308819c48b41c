// The order print list "预打印的数据": a small window that collects rows of
// the program's lists (customers, cards, referrer cards, follow-ups) to be
// printed as a table. The user sends the selected rows of a list here,
// removes some, and opens the print preview. One window for the whole run,
// created hidden by the main panel; the preview reads it through
// g_pPrintDataDlg.
//
// Here: gathering and removing rows, the columns and their widths, placing
// and hiding the window. Button 1 "(&P)打印预览" opens the print preview
// (reports/print_view.h).
#pragma once

#include "app/res/reports_ids.h"
#include "app/singleton.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

struct ColumnDef;

class dlg_printdata : public CDialog, public ZV_Common::Singleton<dlg_printdata> {
 public:
  enum { IDD = IDD_DLG_PRINTDATA };
  explicit dlg_printdata(CWnd* pParent = nullptr);
  ~dlg_printdata() override;

  // Copies the selected rows of `list` here, new rows on top, a row whose
  // ID is listed already refreshed in place, and deselects them in `list`.
  // Rows of another column table first replace the columns (and drop the
  // rows held). The caller shows the window.
  void AddSelectedRows(CListCtrl* list, ColumnDef* table, int count);
  // Writes each column's width into the print width of the table entry
  // with the same caption.
  void SaveColumnWidths();
  // SaveColumnWidths, then forgets the shown table, so that the next rows
  // rebuild the columns from the shown flags.
  void DetachColumns();
  // Removes the selected rows.
  void RemoveSelected();

  ColumnDef* m_pColumns = nullptr;         // the table of the rows held
  ColumnDef* m_pShownColumns = nullptr;    // the table the columns were built from
  int m_nColumnCount = 0;
  BYTE m_bPositioned = 0;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  CListCtrl m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Opens the print preview, modal, without a parent.
  void OnOK() override;
  // Esc and the close box: empties the rows (the columns stay) and hides.
  void OnCancel() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void RebuildColumns(ColumnDef* table, int count);
  // The row whose ID (column 0) is `id`, searched from the last row; -1.
  int FindRow(const CString& id) const;
};

// The one print list, set by its initialisation; null before.
extern dlg_printdata* g_pPrintDataDlg;
