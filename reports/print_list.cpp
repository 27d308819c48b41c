/*
 * Keeps a list control whose rows are copied out of other list controls and handed to a modal
 * preview. AddSelectedRows stores the current widths, rebuilds the columns when the rows come from
 * another ColumnDef table, then inserts or refreshes one row per selected source row, keyed by the
 * zero-width ID column. Widths travel both ways: RebuildColumns reads nPrintWidth and
 * SaveColumnWidths writes it back, so saving has to come before the columns are deleted.
 * Cancelling empties the rows and hides the window, leaving the columns for the next batch.
 */
#include "reports/print_list.h"

#include <cstring>

#include "app/columns.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"
#include "reports/print_view.h"

dlg_printdata* g_pPrintDataDlg = nullptr;

namespace {

constexpr const char* kIdCaption = "ID";
// Captions are read into a buffer of this size.
constexpr int kCaptionBuffer = 256;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_printdata, CDialog)
ON_WM_SHOWWINDOW()
ON_NOTIFY(LVN_COLUMNCLICK, IDC_PRINTDATA_LIST, OnColumnClick)
ON_NOTIFY(NM_RCLICK, IDC_PRINTDATA_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_printdata::dlg_printdata(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_printdata::~dlg_printdata() {
  if (g_pPrintDataDlg == this) g_pPrintDataDlg = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_printdata::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PRINTDATA_LIST, m_list);
}

BOOL dlg_printdata::OnInitDialog() {
  CDialog::OnInitDialog();
  g_pPrintDataDlg = this;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

void dlg_printdata::OnOK() {
  // The base OnOK is not called, so the list stays open with its rows once the preview closes.
  PRINT_VIEW preview;
  preview.DoModal();
}

void dlg_printdata::OnCancel() {
  m_list.DeleteAllItems();
  ShowWindow(SW_HIDE);
}

// ---- columns ----

void dlg_printdata::RebuildColumns(ColumnDef* table, int count) {
  m_list.DeleteAllItems();
  // Columns go from last to first so that the remaining indexes do not shift: with 4 columns the
  // calls delete 3, 2, 1, 0.
  for (int c = m_list.GetHeaderCtrl() ? m_list.GetHeaderCtrl()->GetItemCount() : 0; c > 0; --c)
    m_list.DeleteColumn(c - 1);
  m_pColumns = table;
  m_nColumnCount = count;
  // Entry 0 is the ID entry: its column is the hidden key column.
  m_list.InsertColumn(0, kIdCaption, LVCFMT_LEFT, 0);
  // Counts shown entries only: if entry 2 is hidden, entries 1 and 3 become columns 1 and 2.
  // AddSelectedRows copies by column index, so the source list must have its shown columns in this
  // same order.
  int column = 1;
  for (int i = 1; i < count; ++i)
    if (table[i].bShown) m_list.InsertColumn(column++, table[i].szCaption, LVCFMT_LEFT, table[i].nPrintWidth);
  m_pShownColumns = table;
}

void dlg_printdata::SaveColumnWidths() {
  if (!m_pColumns || !m_list.GetSafeHwnd()) return;
  const int columns = m_list.GetHeaderCtrl() ? m_list.GetHeaderCtrl()->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) {
    char caption[kCaptionBuffer] = {};
    LVCOLUMN info{};
    info.mask = LVCF_TEXT;
    info.pszText = caption;
    info.cchTextMax = kCaptionBuffer;
    if (!m_list.GetColumn(c, &info)) continue;
    for (int i = 0; i < m_nColumnCount; ++i) {
      // Matched by caption, since list and table indexes differ once an entry is hidden.
      if (std::strcmp(m_pColumns[i].szCaption, caption) != 0) continue;
      m_pColumns[i].nPrintWidth = m_list.GetColumnWidth(c);
      break;
    }
  }
}

void dlg_printdata::DetachColumns() {
  SaveColumnWidths();
  m_pShownColumns = nullptr;
}

// ---- rows ----

int dlg_printdata::FindRow(const CString& id) const {
  for (int r = m_list.GetItemCount() - 1; r >= 0; --r)
    if (std::strcmp(m_list.GetItemText(r, 0).GetString(), id.GetString()) == 0) return r;
  return -1;
}

void dlg_printdata::AddSelectedRows(CListCtrl* list, ColumnDef* table, int count) {
  if (!m_list.GetSafeHwnd() || !table || count <= 0) return;
  SaveColumnWidths();
  if (table != m_pShownColumns) RebuildColumns(table, count);
  // Tested after the rebuild, so a call without a selection still switches the columns to the new
  // table.
  if (!list || !list->GetSafeHwnd() || list->GetSelectedCount() == 0) return;

  const int columns = m_list.GetHeaderCtrl() ? m_list.GetHeaderCtrl()->GetItemCount() : 1;
  m_list.ShowWindow(SW_HIDE);
  for (int source = list->GetNextItem(-1, LVNI_SELECTED); source >= 0;
       source = list->GetNextItem(source, LVNI_SELECTED)) {
    const CString id = list->GetItemText(source, 0);
    int row = FindRow(id);
    // Each new row goes in at 0, so selected rows A, B, C end up as C, B, A.
    if (row < 0) row = m_list.InsertItem(0, id.GetString());
    if (row >= 0)
      for (int c = 1; c < columns; ++c) m_list.SetItemText(row, c, list->GetItemText(source, c).GetString());
    DeselectRow(list, source);
    list->SetFocus();
  }
  m_list.ShowWindow(SW_SHOW);
}

void dlg_printdata::RemoveSelected() { RemoveSelectedRows(&m_list); }

void dlg_printdata::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const bool selection = m_list.GetSelectedCount() > 0;
  const UINT command = TrackListMenu(this, IDR_PRINT_LIST_MENU, 0, {{ID_LIST_REMOVE_SELECTED, selection}});
  if (command == ID_LIST_REMOVE_SELECTED && m_list.GetSelectedCount() > 0) RemoveSelected();
}

void dlg_printdata::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  SortListByColumn(&m_list, &m_bSortAscending, &m_nSortColumn, click->iSubItem, true);
  *pResult = 0;
}

// ---- showing and hiding ----

void dlg_printdata::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) {
    InvalidateMainPanel();
    return;
  }
  // Placed on the first showing only, so a later one keeps the position the user gave it.
  if (m_bPositioned) return;
  PlaceBesideRightEdge(this, GetParent());
  m_bPositioned = 1;
}
