// Dialog data exchange: DDX_ functions move a value between a member and a
// control (toward the control when loading, back and checked when saving);
// DDV_ functions validate a saved value. A value that does not parse or is
// out of range shows the library's prompt, puts the focus back on the
// control (selecting an edit's text) and makes UpdateData fail.
#pragma once

#include "platform/afx/afx_misc.h"
#include "platform/afx/afx_oledatetime.h"
#include "platform/afx/afx_time.h"
#include "platform/afx/afx_wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;          // the window holding the controls
  int m_idLastControl = 0;  // the control the last DDX_ prepared
  BOOL m_bEditLastControl = FALSE;

  // The control nIDC (throws CNotSupportedException when missing) made the
  // one a failure points at.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  CWnd* PrepareOleCtrl(int nIDC);
  // Focuses the last prepared control and throws CUserException.
  [[noreturn]] void Fail();
};

// Runs exchange for pWnd as UpdateData does: control notifications from the
// window are held back meanwhile; a validation failure (the user was told)
// or any other library exception (reported) gives FALSE. Windows that keep
// data exchange of their own (dialogs, form views) call it.
template <class F>
BOOL AfxRunDataExchange(CWnd* pWnd, BOOL bSaveAndValidate, F&& exchange);
namespace platform {
BOOL AfxRunDataExchangeImpl(CWnd* pWnd, BOOL bSaveAndValidate, void (*pfn)(void*, CDataExchange*), void* ctx);
}
template <class F>
BOOL AfxRunDataExchange(CWnd* pWnd, BOOL bSaveAndValidate, F&& exchange) {
  return platform::AfxRunDataExchangeImpl(
      pWnd, bSaveAndValidate, [](void* ctx, CDataExchange* pDX) { (*static_cast<F*>(ctx))(pDX); },
      static_cast<void*>(&exchange));
}

// ---- Controls ----
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// ---- Text ----
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// long holds the 32-bit values of the program's platform (here it is also
// LONGLONG).
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, COleDateTime& value);

// ---- Buttons, lists, combos ----
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (WS_GROUP); value is the index
// of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// ---- Dates ----
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value);
void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);

// ---- Validation ----
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal);
void DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// On loading these set the date control's (or month calendar's) range;
// either bound may be null.
void DDV_MinMaxDateTime(CDataExchange* pDX, CTime& refValue, const CTime* pMinRange, const CTime* pMaxRange);
void DDV_MinMaxDateTime(CDataExchange* pDX, COleDateTime& refValue, const COleDateTime* pMinRange,
                        const COleDateTime* pMaxRange);
void DDV_MinMaxMonth(CDataExchange* pDX, CTime& refValue, const CTime* pMinRange, const CTime* pMaxRange);
void DDV_MinMaxMonth(CDataExchange* pDX, COleDateTime& refValue, const COleDateTime* pMinRange,
                     const COleDateTime* pMaxRange);
void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
