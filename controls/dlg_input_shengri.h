// The birthday input: a solar or lunar kind, a year and month picker and the
// calendar grid in which the day is clicked. After IDOK the result date is
// a zero-padded year-month-day text (lunar numbers for a lunar birthday,
// without a leap mark) or "未填写", and the result kind "公历" or "农历".
#pragma once

#include "controls/res/input_ids.h"
#include "controls/calendar_ctrl.h"
#include "controls/dlg_dateinput.h"
#include "platform/afx/afx_win.h"

class dlg_input_shengri : public CDialog {
 public:
  enum { IDD = IDD_INPUT_SHENGRI };
  // Years the picker may show; the lunar table ends with 2099.
  static constexpr int kFirstYear = 1941;
  static constexpr int kLastYear = 2099;

  dlg_input_shengri(CString title, int year, int month, int day, bool lunar, CWnd* pParent = nullptr);

  CString m_strTitle;
  int m_nYear;
  int m_nMonth;
  int m_nDay;
  bool m_bLunar;
  CString m_strResultDate;
  CString m_strResultKind;

  CComboBox m_comboKind;
  CDateTimeCtrl m_picker;
  CCalendarCtrl m_calendar;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnNotFilled();
  afx_msg void OnKindChange();
  afx_msg void OnDateChange(NMHDR* pNMHDR, LRESULT* pResult);

  // Shows the picker's year and month, in the combo's kind, in the calendar.
  void Synchronise();
  CString KindText() const;

  DECLARE_MESSAGE_MAP()
};
