// Validation of exchanged values: lengths and ranges, with the library's
// prompts naming the limits.
#include <cfloat>
#include <cstdio>

#include "platform/afx/afx_ddx.h"

namespace {

// Out-of-range data while loading is the program's business, not the
// user's: nothing is shown then.
[[noreturn]] void FailRange(CDataExchange* pDX, const char* szMin, const char* szMax, UINT nIDPrompt) {
  CString prompt;
  AfxFormatString2(prompt, nIDPrompt, szMin, szMax);
  AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
  // The attribute [[noreturn]] holds only if Fail leaves by an exception, so the message has to be
  // shown before this call.
  pDX->Fail();
}

// Returns normally while loading, so the caller carries on with the out-of-range value; while
// saving it does not return. Limits of the narrower signed types widen to long long without
// change, and the longest text, -9223372036854775808, takes 21 of the 32 bytes with its
// terminator.
void FailSigned(CDataExchange* pDX, long long minVal, long long maxVal) {
  if (!pDX->m_bSaveAndValidate) return;
  char szMin[32], szMax[32];
  snprintf(szMin, sizeof szMin, "%lld", minVal);
  snprintf(szMax, sizeof szMax, "%lld", maxVal);
  FailRange(pDX, szMin, szMax, AFX_IDP_PARSE_INT_RANGE);
}

// Kept apart from the signed form because a limit of 18446744073709551615 would print as -1
// through %lld.
void FailUnsigned(CDataExchange* pDX, unsigned long long minVal, unsigned long long maxVal) {
  if (!pDX->m_bSaveAndValidate) return;
  char szMin[32], szMax[32];
  snprintf(szMin, sizeof szMin, "%llu", minVal);
  snprintf(szMax, sizeof szMax, "%llu", maxVal);
  FailRange(pDX, szMin, szMax, AFX_IDP_PARSE_INT_RANGE);
}

// nPrecision counts significant digits, not decimals: with 6, a limit of 2.5 prints as 2.5 and
// 1234567 as 1.23457e+06.
void FailReal(CDataExchange* pDX, double minVal, double maxVal, int nPrecision) {
  if (!pDX->m_bSaveAndValidate) return;
  char szMin[64], szMax[64];
  snprintf(szMin, sizeof szMin, "%.*g", nPrecision, minVal);
  snprintf(szMax, sizeof szMax, "%.*g", nPrecision, maxVal);
  FailRange(pDX, szMin, szMax, AFX_IDP_PARSE_REAL_RANGE);
}

}  // namespace

// A length equal to nChars passes. The second branch runs on loading and also on saving when the
// text fits, and it acts on whichever control pDX recorded last, so this call belongs directly
// after that control's exchange.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    char szT[32];
    snprintf(szT, sizeof szT, "%d", nChars);
    CString prompt;
    LPCSTR rglpsz[1] = {szT};
    AfxFormatStrings(prompt, AFX_IDP_PARSE_STRING_SIZE, rglpsz, 1);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
  } else if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
    // The edit itself then refuses longer input.
    HWND hWndLastControl = nullptr;
    pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl, &hWndLastControl);
    // EM_LIMITTEXT restrains typing only; text already in the control is not cut, which is why the
    // length is still checked on saving.
    if (hWndLastControl) ::SendMessageA(hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
  }
}

// Both limits are inclusive: with 0 and 100, a value of 100 passes, while 101 on saving brings up
// the prompt with "0" and "100".
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (value < minVal || value > maxVal) FailSigned(pDX, minVal, maxVal);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  if (value < minVal || value > maxVal) FailSigned(pDX, minVal, maxVal);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  if (value < minVal || value > maxVal) FailSigned(pDX, minVal, maxVal);
}
void DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal) {
  if (value < minVal || value > maxVal) FailSigned(pDX, minVal, maxVal);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (value < minVal || value > maxVal) FailUnsigned(pDX, minVal, maxVal);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  if (value < minVal || value > maxVal) FailUnsigned(pDX, minVal, maxVal);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  if (value < minVal || value > maxVal) FailUnsigned(pDX, minVal, maxVal);
}
void DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal) {
  if (value < minVal || value > maxVal) FailUnsigned(pDX, minVal, maxVal);
}
// The limits widen to double on the way to the prompt; FLT_DIG keeps 0.1f reading as 0.1, where 15
// digits would give 0.100000001490116.
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  if (value < minVal || value > maxVal) FailReal(pDX, minVal, maxVal, FLT_DIG);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  if (value < minVal || value > maxVal) FailReal(pDX, minVal, maxVal, DBL_DIG);
}
