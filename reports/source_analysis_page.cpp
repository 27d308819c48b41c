#include "reports/source_analysis_page.h"

dlg_laiyuanfenxi::dlg_laiyuanfenxi(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_laiyuanfenxi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE, m_date);
  DDX_Control(pDX, IDC_STATS_DATE_LABEL, m_dateLabel);
  DDX_Control(pDX, IDC_STATS_CHART, m_chart);
}

// Enter and Esc do not close the page.
void dlg_laiyuanfenxi::OnOK() {}
void dlg_laiyuanfenxi::OnCancel() {}

// Counting and drawing come with the statistics.
void dlg_laiyuanfenxi::CountSources() {}
void dlg_laiyuanfenxi::UpdateCharts() {}
