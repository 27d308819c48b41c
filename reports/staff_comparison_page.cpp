#include "reports/staff_comparison_page.h"

Dlg_YuanGongYeJi::Dlg_YuanGongYeJi(CWnd* pParent) : CDialog(IDD, pParent) {}

void Dlg_YuanGongYeJi::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE, m_date);
  DDX_Control(pDX, IDC_STATS_DATE_LABEL, m_dateLabel);
  DDX_Control(pDX, IDC_STATS_ROLE_LABEL, m_roleLabel);
  DDX_Control(pDX, IDC_STATS_ROLE, m_role);
  DDX_Control(pDX, IDC_STATS_CHART, m_chart);
}

// Enter and Esc do not close the page.
void Dlg_YuanGongYeJi::OnOK() {}
void Dlg_YuanGongYeJi::OnCancel() {}

// Counting and drawing come with the statistics.
void Dlg_YuanGongYeJi::CountStaffOrders() {}
void Dlg_YuanGongYeJi::UpdateCharts() {}
