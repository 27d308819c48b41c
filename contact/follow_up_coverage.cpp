/*
 * Searches the customers by whether a follow-up call was entered within a period. Either button
 * reads the period's bounds from the four pickers as text, builds its SQL statement from them and
 * hands it to Load, which fills the shared customer list g_pCustomerList. The statements depend on
 * nothing but the bounds passed to them, so they can be built without a window.
 */
#include "contact/follow_up_coverage.h"

#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "contact/follow_up_period.h"
#include "controls/list_helpers.h"
#include "platform/data/sqlquote.h"
#include "records/date_texts.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kStartOfDay = "0:00:00";
constexpr const char* kEndOfDay = "23:59:59";

CString TextOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_listcallfind, CDialog)
ON_BN_CLICKED(IDC_CALLFIND_CALLED, OnCalled)
ON_BN_CLICKED(IDC_CALLFIND_NOT_CALLED, OnNotCalled)
END_MESSAGE_MAP()

dlg_listcallfind::dlg_listcallfind(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_listcallfind::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALLFIND_TO_TIME, m_toTime);
  DDX_Control(pDX, IDC_CALLFIND_TO_DATE, m_toDate);
  DDX_Control(pDX, IDC_CALLFIND_FROM_TIME, m_fromTime);
  DDX_Control(pDX, IDC_CALLFIND_FROM_DATE, m_fromDate);
}

BOOL dlg_listcallfind::OnInitDialog() {
  CDialog::OnInitDialog();
  // The formats are set first because the end date's text is read back just below to work out the
  // start: 31 March leads to the last day of February.
  m_fromDate.SetFormat(kDateFormat);
  m_toDate.SetFormat(kDateFormat);
  // From the same day a month back (the month's last day when it is
  // shorter) at midnight to today at the day's last second.
  SetDateCtrlText(&m_fromDate, DateOneMonthBefore(TextOf(m_toDate).GetString()));
  SetTimeCtrlText(&m_fromTime, kStartOfDay);
  SetTimeCtrlText(&m_toTime, kEndOfDay);
  FitPeriodRow(m_hWnd);
  return TRUE;
}

// CDialog's own handlers would end the dialog, and the pane would vanish from its page.
void dlg_listcallfind::OnOK() {}
void dlg_listcallfind::OnCancel() {}

CString dlg_listcallfind::FromBound() { return TextOf(m_fromDate) + " " + TextOf(m_fromTime); }
CString dlg_listcallfind::ToBound() { return TextOf(m_toDate) + " " + TextOf(m_toTime); }

// Both sides go through cdate because the times are text. Compared as text, "0:00:00" sorts after
// "08:30:00", so a morning call on the first day would be missed. The join gives a customer with
// three calls in the period three rows.
std::string dlg_listcallfind::CalledQuery(const char* from, const char* to) {
  return "select list.* from list,电话回访 where list.ID=电话回访.客户ID and (cdate(电话回访.回访时间)>=cdate(" +
         platform::data::SqlQuote(from) + ")) and (cdate(电话回访.回访时间)<=cdate(" + platform::data::SqlQuote(to) +
         "))";
}

// Every customer without a follow-up inside the period.
std::string dlg_listcallfind::NotCalledQuery(const char* from, const char* to) {
  return "select * from list where ID not in (select 客户id from 电话回访 where (cdate(回访时间)>=cdate(" +
         platform::data::SqlQuote(from) + ")) and (cdate(回访时间)<=cdate(" + platform::data::SqlQuote(to) + ")))";
}

// Both statements select all fields of the customer table, so one loader with the customer columns
// serves them both.
void dlg_listcallfind::Load(const std::string& sql) {
  LoadQueryIntoList(sql.c_str(), g_ColCustomer, kColCustomerCount, g_pCustomerList, true);
}

void dlg_listcallfind::OnCalled() { Load(CalledQuery(FromBound().GetString(), ToBound().GetString())); }
void dlg_listcallfind::OnNotCalled() { Load(NotCalledQuery(FromBound().GetString(), ToBound().GetString())); }
