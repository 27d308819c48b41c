/*
 * Picks a birthday from three linked controls: the picker supplies the year and month, the combo
 * the kind and the calendar the day. A change of picker or kind goes through Synchronise, which
 * hands both to the calendar and has it repainted. OnOK then joins the picker's month with the
 * calendar's day.
 */
#include "controls/dlg_input_shengri.h"

#include <cstdio>

#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "platform/comctl/commctrl.h"

namespace {

// Has to equal the combo's entry to the byte, since Synchronise recognises the kind by its text
// and not by its index.
const char kLunarKind[] = "农历";

void SetPickerDate(CDateTimeCtrl* picker, int year, int month, int day) {
  CString text;
  text.Format("%d-%d-%d", year, month, day);
  SetDateCtrlText(picker, text);
}

}  // namespace

dlg_input_shengri::dlg_input_shengri(CString title, int year, int month, int day, bool lunar, CWnd* pParent)
    : CDialog(IDD, pParent), m_strTitle(title), m_nYear(year), m_nMonth(month), m_nDay(day), m_bLunar(lunar) {
  EnsureDatePickerClass();
}

BEGIN_MESSAGE_MAP(dlg_input_shengri, CDialog)
  ON_BN_CLICKED(IDC_SHENGRI_NOT_FILLED, OnNotFilled)
  ON_CBN_SELCHANGE(IDC_SHENGRI_KIND, OnKindChange)
  ON_NOTIFY(DTN_DATETIMECHANGE, IDC_SHENGRI_PICKER, OnDateChange)
END_MESSAGE_MAP()

void dlg_input_shengri::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SHENGRI_KIND, m_comboKind);
  DDX_Control(pDX, IDC_SHENGRI_PICKER, m_picker);
  DDX_Control(pDX, IDC_SHENGRI_CALENDAR, m_calendar);
}

BOOL dlg_input_shengri::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the three controls used below.
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  // Relies on the list holding the solar kind first and the lunar kind second.
  m_comboKind.SetCurSel(m_bLunar ? 1 : 0);
  m_picker.SetFormat("yyyy-MM");
  SetPickerDate(&m_picker, m_nYear, m_nMonth, m_nDay);
  // The picker and the kind's list share their row.
  ShareRowWith(m_picker.m_hWnd, m_comboKind.m_hWnd);
  // The day goes straight to the calendar, because Synchronise passes on only year, month and
  // kind.
  m_calendar.m_nDay = m_nDay;
  m_calendar.m_bLayoutStale = true;
  Synchronise();
  return TRUE;
}

CString dlg_input_shengri::KindText() const {
  CString kind;
  const int sel = m_comboKind.GetCurSel();
  if (sel >= 0)
    m_comboKind.GetLBText(sel, kind);
  else
    m_comboKind.GetWindowText(kind);
  return kind;
}

void dlg_input_shengri::Synchronise() {
  char text[50] = {};
  m_picker.GetWindowText(text, static_cast<int>(sizeof text));
  int year = 0, month = 0;
  std::sscanf(text, "%d-%d", &year, &month);
  // The month survives the clamp: 1935-07 becomes 1941-07 and 2105-07 becomes 2099-07. Day 1 is
  // used because it exists in every month.
  if (year < kFirstYear || year > kLastYear) {
    year = year < kFirstYear ? kFirstYear : kLastYear;
    SetPickerDate(&m_picker, year, month, 1);
  }
  const CString kind = KindText();
  m_calendar.m_bLeapMonth = false;
  m_calendar.m_nYear = year;
  m_calendar.m_nMonth = month;
  m_calendar.m_bLunar = kind == kLunarKind;
  m_calendar.m_bLayoutStale = true;
  m_calendar.Invalidate(FALSE);
}

void dlg_input_shengri::OnOK() {
  // The flag comes from the last paint; bring it up to date with the month
  // the calendar shows now.
  m_calendar.UpdateWindow();
  if (m_calendar.m_bNoDayShown) {
    MessageBox("请选择日期!");
    return;
  }
  char text[50] = {};
  m_picker.GetWindowText(text, static_cast<int>(sizeof text));
  int year = 0, month = 0;
  std::sscanf(text, "%d-%d", &year, &month);
  // The day comes from the calendar, as the picker's text has none: 1990-04 with day 7 gives
  // "1990-04-07".
  m_strResultDate.Format("%.2d-%.2d-%.2d", year, month, m_calendar.GetDay());
  m_strResultKind = KindText();
  EndDialog(IDOK);
}

void dlg_input_shengri::OnNotFilled() {
  m_strResultDate = "未填写";
  // The kind is reported even without a date.
  m_strResultKind = KindText();
  EndDialog(IDOK);
}

void dlg_input_shengri::OnKindChange() { Synchronise(); }

void dlg_input_shengri::OnDateChange(NMHDR*, LRESULT* pResult) {
  Synchronise();
  *pResult = 0;
}
