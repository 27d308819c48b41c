// Formatting of the library's prompts.
#include "platform/afx/afx_misc.h"


void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString) {
  CString result;
  for (LPCSTR p = lpszFormat ? lpszFormat : ""; *p; ++p) {
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      int i = p[1] - '1';
      if (i < nString && rglpsz[i]) {
        result += rglpsz[i];
        ++p;
        continue;
      }
    }
    // Lead bytes carry their trail byte along, so a trail byte that looks
    // like '%' is never taken for a marker.
    if ((unsigned char)*p >= 0x81 && p[1]) {
      result += *p++;
    }
    result += *p;
  }
  rString = result;
}

void AfxFormatStrings(CString& rString, UINT nIDS, LPCSTR const* rglpsz, int nString) {
  CString format;
  format.LoadStringA(nIDS);
  AfxFormatStrings(rString, format.GetString(), rglpsz, nString);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
  LPCSTR rglpsz[2] = {lpsz1, lpsz2};
  AfxFormatStrings(rString, nIDS, rglpsz, 2);
}
