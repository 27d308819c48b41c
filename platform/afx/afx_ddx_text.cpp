// Data exchange with the text of a control: strings, integers of every
// width, floating point and dates. Numbers are read as the library reads
// them: blanks around the digits are allowed, nothing else; a value that
// does not parse or does not fit its type shows the type's prompt.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/afx/afx_ddx.h"

namespace {

// Returns an empty string when the control has no text. The string is cut to the count really
// copied, because the reported length may be larger than the text.
CString WindowText(HWND hWnd) {
  CString s;
  int nLen = ::GetWindowTextLengthA(hWnd);
  if (nLen > 0) {
    LPSTR p = s.GetBuffer(nLen + 1);
    int n = ::GetWindowTextA(hWnd, p, nLen + 1);
    s.ReleaseBuffer(n > 0 ? n : 0);
  }
  return s;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Writes *out only on success. The limits are those of the target type, so the caller's narrowing
// cast cannot change the number.
bool ParseSigned(const char* text, long long minVal, long long maxVal, long long* out) {
  const char* p = SkipBlanks(text);
  char* end = nullptr;
  // strtoll reports overflow through errno but does not reset it; an ERANGE left by an earlier
  // call would reject a good number.
  errno = 0;
  long long v = strtoll(p, &end, 10);
  // An end that has not moved means no digits were found, as in an empty text or "abc".
  if (end == p || errno == ERANGE) return false;
  // Trailing blanks are fine, but "12a" and "1 2" are refused rather than read as 12 and 1.
  if (*SkipBlanks(end) != '\0') return false;
  if (v < minVal || v > maxVal) return false;
  *out = v;
  return true;
}

bool ParseUnsigned(const char* text, unsigned long long maxVal, unsigned long long* out) {
  const char* p = SkipBlanks(text);
  // The maxVal test would not catch every such case: -18446744073709551615 would come back as 1.
  if (*p == '-') return false;  // strtoull would wrap it round
  char* end = nullptr;
  errno = 0;
  unsigned long long v = strtoull(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  if (*SkipBlanks(end) != '\0') return false;
  if (v > maxVal) return false;
  *out = v;
  return true;
}

// Accepts an exponent, so "1.5e3" gives 1500. As with the integers, anything but blanks after the
// number is refused.
bool ParseReal(const char* text, double* out) {
  const char* p = SkipBlanks(text);
  char* end = nullptr;
  double d = strtod(p, &end);
  if (end == p) return false;
  if (*SkipBlanks(end) != '\0') return false;
  *out = d;
  return true;
}

// The message box comes first because it takes the focus itself; Fail then moves it to the
// control. As this does not return, the callers go on only with a parsed value.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt) {
  AfxMessageBox(nIDPrompt);
  pDX->Fail();
}

template <class T>
void SignedText(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, UINT nIDPrompt) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v;
    if (!ParseSigned(WindowText(hWndCtrl), minVal, maxVal, &v)) FailWith(pDX, nIDPrompt);
    // Reached only after parsing and range check, so a rejected entry leaves the member as it was.
    value = (T)v;
  } else {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and the terminator.
    char sz[32];
    snprintf(sz, sizeof sz, "%lld", (long long)value);
    AfxSetWindowText(hWndCtrl, sz);
  }
}

template <class T>
void UnsignedText(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxVal, UINT nIDPrompt) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v;
    if (!ParseUnsigned(WindowText(hWndCtrl), maxVal, &v)) FailWith(pDX, nIDPrompt);
    value = (T)v;
  } else {
    char sz[32];
    snprintf(sz, sizeof sz, "%llu", (unsigned long long)value);
    AfxSetWindowText(hWndCtrl, sz);
  }
}

template <class T>
void RealText(CDataExchange* pDX, int nIDC, T& value, int nDigits) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double d;
    if (!ParseReal(WindowText(hWndCtrl), &d)) FailWith(pDX, AFX_IDP_PARSE_REAL);
    value = (T)d;
  } else {
    char sz[64];
    snprintf(sz, sizeof sz, "%.*g", nDigits, (double)value);
    AfxSetWindowText(hWndCtrl, sz);
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = WindowText(hWndCtrl);
  else
    AfxSetWindowText(hWndCtrl, value);
}

// nMaxLen is the size of the buffer including the terminator: with 10, at most 9 characters are
// kept and the rest is cut without a prompt.
void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    ::GetWindowTextA(hWndCtrl, value, nMaxLen);
  else
    AfxSetWindowText(hWndCtrl, value);
}

// The program's integers are the 32-bit ones of its platform, whatever the
// width of long here (where long is also LONGLONG).
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  SignedText(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  UnsignedText(pDX, nIDC, value, UINT_MAX, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  // The int limits apply even where long is wider: 3000000000 is refused although it would fit.
  SignedText(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
  UnsignedText(pDX, nIDC, value, UINT_MAX, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  SignedText(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  // 255 is accepted; 256 brings the byte prompt, and so does a negative number.
  UnsignedText(pDX, nIDC, value, 255, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { RealText(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { RealText(pDX, nIDC, value, DBL_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Parses straight into the member, with no temporary as the numbers have, so after a failure
    // value holds whatever ParseDateTime left in it.
    if (!value.ParseDateTime(WindowText(hWndCtrl))) FailWith(pDX, AFX_IDP_PARSE_DATETIME);
  } else {
    AfxSetWindowText(hWndCtrl, value.Format());
  }
}
