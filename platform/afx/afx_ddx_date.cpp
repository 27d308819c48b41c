// Data exchange with the date and time picker, the month calendar and the
// slider.
#include "platform/afx/afx_ddx.h"
#include "platform/comctl/commctrl.h"

namespace {

bool ToSystemTime(const CTime& t, SYSTEMTIME* st) { return t.GetAsSystemTime(*st) != FALSE; }
// A null or invalid date counts as no date, so callers take their "none" branch without looking at
// the status themselves.
bool ToSystemTime(const COleDateTime& t, SYSTEMTIME* st) {
  return t.GetStatus() == COleDateTime::valid && t.GetAsSystemTime(*st);
}

// Serves pickers and month calendars alike, as both range messages take the GDTR_ flags and a pair
// of times, minimum first. A bound that is null or does not convert leaves its flag out, and that
// side is then unlimited: with pMin alone, flags is GDTR_MIN and st[1] is ignored.
template <class T>
void SetPickerRange(HWND hWnd, UINT msg, const T* pMin, const T* pMax) {
  SYSTEMTIME st[2] = {};
  WPARAM flags = 0;
  if (pMin && ToSystemTime(*pMin, &st[0])) flags |= GDTR_MIN;
  if (pMax && ToSystemTime(*pMax, &st[1])) flags |= GDTR_MAX;
  ::SendMessageA(hWnd, msg, flags, reinterpret_cast<LPARAM>(st));
}

}  // namespace

// Time 0 stands for "no date" both ways: an empty picker saves as 0, and 0 loads as an empty
// picker. The moment 0 itself can therefore not be shown as a date.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessageA(hWndCtrl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
      value = CTime(st);
    else
      value = CTime(0);  // the picker shows no date
  } else if (value.GetTime() != 0 && ToSystemTime(value, &st)) {
    ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    LRESULT r = ::SendMessageA(hWndCtrl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (r == GDT_VALID) {
      value = COleDateTime(st);
    } else {
      // The value is reset first so that no earlier date survives behind the new status. An
      // unticked picker gives null; any other answer, such as GDT_ERROR, gives invalid, so callers
      // can tell the two apart.
      value = COleDateTime();
      value.SetStatus(r == GDT_NONE ? COleDateTime::null : COleDateTime::invalid);
    }
  } else if (ToSystemTime(value, &st)) {
    ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  }
}

// Exchanges the picker's text as displayed, without converting it to a date. An empty text needs
// no special case: the buffer is then one byte, for the terminator.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int nLen = ::GetWindowTextLengthA(hWndCtrl);
    LPSTR p = value.GetBuffer(nLen + 1);
    int n = ::GetWindowTextA(hWndCtrl, p, nLen + 1);
    value.ReleaseBuffer(n > 0 ? n : 0);
  } else {
    ::SetWindowTextA(hWndCtrl, value);
  }
}

void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    // The query fails on a calendar that allows multiple selection; value then keeps what it held.
    if (::SendMessageA(hWndCtrl, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) {
      // The user picks a day, not a time, so the result is midnight of that day and two saves of
      // the same day compare equal.
      st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
      value = CTime(st);
    }
  } else if (ToSystemTime(value, &st)) {
    ::SendMessageA(hWndCtrl, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  }
}

void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessageA(hWndCtrl, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) {
      st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
      value = COleDateTime(st);
    } else {
      // COleDateTime has a status to record the failed query in, which the CTime overload lacks.
      value.SetStatus(COleDateTime::invalid);
    }
  } else if (ToSystemTime(value, &st)) {
    ::SendMessageA(hWndCtrl, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  }
}

// Saving cannot fail here; the limits are left to DDV_MinMaxSlider. TBM_SETPOS takes the redraw
// flag first and the position second.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = (int)::SendMessageA(hWndCtrl, TBM_GETPOS, 0, 0);
  else
    ::SendMessageA(hWndCtrl, TBM_SETPOS, TRUE, value);
}

// The controls keep dates in range themselves; these tell them the range
// when the dialog loads.
void DDV_MinMaxDateTime(CDataExchange* pDX, CTime&, const CTime* pMinRange, const CTime* pMaxRange) {
  // The target is the last prepared control, so the call must come directly after the
  // DDX_DateTimeCtrl it belongs to. With no control prepared there is nothing to address.
  if (pDX->m_bSaveAndValidate || !pDX->m_idLastControl) return;
  HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
  SetPickerRange(hWnd, DTM_SETRANGE, pMinRange, pMaxRange);
}

void DDV_MinMaxDateTime(CDataExchange* pDX, COleDateTime&, const COleDateTime* pMinRange,
                        const COleDateTime* pMaxRange) {
  // As for CTime, except that a bound whose status is not valid also counts as absent.
  if (pDX->m_bSaveAndValidate || !pDX->m_idLastControl) return;
  HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
  SetPickerRange(hWnd, DTM_SETRANGE, pMinRange, pMaxRange);
}

void DDV_MinMaxMonth(CDataExchange* pDX, CTime&, const CTime* pMinRange, const CTime* pMaxRange) {
  // The message is the month calendar's own, so the control prepared just before must be one; a
  // picker would not understand it.
  if (pDX->m_bSaveAndValidate || !pDX->m_idLastControl) return;
  HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
  SetPickerRange(hWnd, MCM_SETRANGE, pMinRange, pMaxRange);
}

void DDV_MinMaxMonth(CDataExchange* pDX, COleDateTime&, const COleDateTime* pMinRange,
                     const COleDateTime* pMaxRange) {
  // Works only while loading, so a range changed later takes effect at the next UpdateData(FALSE).
  if (pDX->m_bSaveAndValidate || !pDX->m_idLastControl) return;
  HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
  SetPickerRange(hWnd, MCM_SETRANGE, pMinRange, pMaxRange);
}

void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  if (pDX->m_bSaveAndValidate) {
    // Both limits are allowed values: with 10 to 50, 50 passes and 51 goes on to DDV_MinMaxDWord.
    // A negative slider position arrives here as a large unsigned number: -1 is 4294967295 and
    // fails any smaller maximum.
    if (value < minVal || value > maxVal) DDV_MinMaxDWord(pDX, value, minVal, maxVal);
    return;
  }
  if (pDX->m_idLastControl) {
    // The minimum is set without redrawing and the maximum with it, so the slider is painted once,
    // with both limits in place.
    HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    ::SendMessageA(hWnd, TBM_SETRANGEMIN, FALSE, (LPARAM)minVal);
    ::SendMessageA(hWnd, TBM_SETRANGEMAX, TRUE, (LPARAM)maxVal);
  }
}
