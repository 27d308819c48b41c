#include "reports/individual_results_page.h"

dlg_YingLouYeJi::dlg_YingLouYeJi(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_YingLouYeJi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE, m_date);
  DDX_Control(pDX, IDC_STATS_YEAR_LABEL, m_yearLabel);
  DDX_Control(pDX, IDC_STATS_STAFF_LABEL, m_staffLabel);
  DDX_Control(pDX, IDC_STATS_STAFF, m_staff);
  DDX_Control(pDX, IDC_STATS_CHART, m_chart);
}

// Enter and Esc do not close the page.
void dlg_YingLouYeJi::OnOK() {}
void dlg_YingLouYeJi::OnCancel() {}

// Counting and drawing come with the statistics.
void dlg_YingLouYeJi::CountOrders() {}
void dlg_YingLouYeJi::UpdateChart() {}
