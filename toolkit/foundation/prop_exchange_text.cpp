/*
 * Turns setting values into text and back, with the type code choosing the form. KTPropValueToText
 * and KTPropTextToValue mirror each other case by case, so a change to one form needs the matching
 * change in the other. Dates and strings go through helper pairs that format and parse, or escape
 * and unescape. The process-wide date locale decides between the fixed date layout and the
 * locale's own, so dates must be read under the setting they were written with.
 */
#include "toolkit/foundation/prop_exchange_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stored texts carry two-digit exponents ("1.23457e+06").
CString FormatG(double v) {
  char buf[64];
  snprintf(buf, sizeof(buf), "%g", v);
  return CString(buf);
}

// Tells a date, a date with a time and a time alone apart by how many fields sscanf fills.
// "2024-15-03T10:30" fills five and gives 15 March 2024, 10:30:00. On failure dt stays unchanged.
BOOL ParseFixedDate(LPCSTR pszText, COleDateTime& dt) {
  unsigned short y = 0, d = 0, m = 0, hh = 0, mm = 0, ss = 0;
  int n = sscanf(pszText, "%hu-%hu-%huT%hu:%hu:%hu", &y, &d, &m, &hh, &mm, &ss);
  if (n == 3 || n == 5 || n == 6) {
    if (n == 3) hh = mm = ss = 0;
    if (n == 5) ss = 0;
    COleDateTime parsed;
    if (parsed.SetDateTime(y, m, d, hh, mm, ss) != 0) return FALSE;
    dt.m_dt = parsed.m_dt;
    dt.m_status = COleDateTime::valid;
    return TRUE;
  }
  hh = mm = ss = 0;
  n = sscanf(pszText, "%hu:%hu:%hu", &hh, &mm, &ss);
  if (n != 2 && n != 3) return FALSE;
  // A time alone becomes a fraction of day zero: 10:30 gives (0 + 1800 + 36000) / 86400 = 0.4375.
  dt.m_dt = (ss + 60.0 * mm + 3600.0 * hh) / 86400.0;
  dt.m_status = COleDateTime::valid;
  return TRUE;
}

}  // namespace

CString KTFormatPropDate(const COleDateTime& dt) {
  LCID lcid = CKTPropExchange::GetDateLocale();
  if (lcid != static_cast<LCID>(-1)) return dt.Format(0, lcid);
  // A whole part of zero means there is no date to keep: 0.4375 is written as "10:30:00", which
  // ParseFixedDate reads back as the same fraction.
  if (static_cast<long long>(dt.m_dt) == 0) return dt.Format("%H:%M:%S");
  if (dt.GetHour() || dt.GetMinute() || dt.GetSecond()) return dt.Format("%Y-%d-%mT%H:%M:%S");
  return dt.Format("%Y-%d-%m");
}

BOOL KTParsePropDate(LPCSTR pszText, COleDateTime& dt) {
  LCID lcid = CKTPropExchange::GetDateLocale();
  if (lcid != static_cast<LCID>(-1)) {
    // Parsing into a local leaves dt unchanged when the text is refused.
    COleDateTime parsed;
    if (!parsed.ParseDateTime(pszText, 0, lcid)) return FALSE;
    dt = parsed;
    return TRUE;
  }
  return ParseFixedDate(pszText, dt);
}

CString KTEscapePropText(LPCSTR pszText) {
  CString s(pszText ? pszText : "");
  // Backslashes are doubled first; done last, this step would also double the ones the other
  // replacements add.
  s.Replace("\\", "\\\\");
  s.Replace("\n", "\\n");
  s.Replace("\r", "\\r");
  s.Replace("\t", "\\t");
  return s;
}

void KTUnescapePropText(CString& s) {
  if (s.Find('\\') < 0) return;
  // Doubled backslashes are parked as a control pair so that the letter after them is not taken
  // for an escape. Otherwise the stored text C:\\new would come back with a line feed in place of
  // its second backslash and the n.
  s.Replace("\\\\", "\x01\x01");
  s.Replace("\\n", "\n");
  s.Replace("\\r", "\r");
  s.Replace("\\t", "\t");
  s.Replace("\x01\x01", "\\");
}

CStringW KTEscapePropText(LPCWSTR pszText) {
  CStringW s(pszText ? pszText : u"");
  s.Replace(u"\\", u"\\\\");
  s.Replace(u"\n", u"\\n");
  s.Replace(u"\r", u"\\r");
  s.Replace(u"\t", u"\\t");
  return s;
}

void KTUnescapePropText(CStringW& s) {
  if (s.Find(u'\\') < 0) return;
  // The narrow overload's order applies here too: park the doubled backslashes, resolve the other
  // escapes, then restore single backslashes.
  s.Replace(u"\\\\", u"\x01\x01");
  s.Replace(u"\\n", u"\n");
  s.Replace(u"\\r", u"\r");
  s.Replace(u"\\t", u"\t");
  s.Replace(u"\x01\x01", u"\\");
}

BOOL KTPropValueToText(WORD vtProp, const void* pvProp, CString& strText) {
  if (!pvProp) return FALSE;
  switch (vtProp) {
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_UI1: {
      DWORD v = 0;
      // The bytes land in a zeroed DWORD, so a VT_I2 of -1 is written as "65535".
      // KTPropTextToValue copies the low two bytes back, which gives -1 again.
      memcpy(&v, pvProp, CKTPropExchange::ValueSize(vtProp));
      strText.Format("%i", static_cast<int>(v));
      return TRUE;
    }
    case VT_R4:
      strText = FormatG(static_cast<double>(*static_cast<const float*>(pvProp)));
      return TRUE;
    case VT_R8:
      strText = FormatG(*static_cast<const double*>(pvProp));
      return TRUE;
    case VT_DATE:
      strText = KTFormatPropDate(*static_cast<const COleDateTime*>(pvProp));
      return TRUE;
    case VT_VARIANT: {
      const VARIANT* pv = static_cast<const VARIANT*>(pvProp);
      LCID lcid = CKTPropExchange::GetDateLocale();
      if (lcid == static_cast<LCID>(-1) && pv->vt == VT_DATE) {
        strText = KTFormatPropDate(COleDateTime(pv->date));
        return TRUE;
      }
      VARIANT text;
      VariantInit(&text);
      if (FAILED(VariantChangeTypeEx(&text, pv, lcid == static_cast<LCID>(-1) ? 0 : lcid, 0, VT_BSTR)))
        return FALSE;
      strText = platform::com::GbkFromBstr(text.bstrVal).c_str();
      VariantClear(&text);
      return TRUE;
    }
    case VT_LPSTR:
      strText = KTEscapePropText(*static_cast<const CString*>(pvProp));
      return TRUE;
    case VT_KT_RECT: {
      const RECT* rc = static_cast<const RECT*>(pvProp);
      strText.Format("%i, %i, %i, %i", static_cast<int>(rc->left), static_cast<int>(rc->top),
                     static_cast<int>(rc->right), static_cast<int>(rc->bottom));
      return TRUE;
    }
    case VT_KT_SIZE: {
      const SIZE* sz = static_cast<const SIZE*>(pvProp);
      strText.Format("%i, %i", static_cast<int>(sz->cx), static_cast<int>(sz->cy));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL KTPropTextToValue(WORD vtProp, LPCSTR pszText, void* pvProp, const void* pvDefault) {
  if (!pszText || !pvProp) return FALSE;
  switch (vtProp) {
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_UI1: {
      int v = atoi(pszText);
      memcpy(pvProp, &v, CKTPropExchange::ValueSize(vtProp));
      return TRUE;
    }
    case VT_R4:
      *static_cast<float*>(pvProp) = static_cast<float>(strtod(pszText, nullptr));
      return TRUE;
    case VT_R8:
      *static_cast<double*>(pvProp) = strtod(pszText, nullptr);
      return TRUE;
    case VT_DATE:
      return KTParsePropDate(pszText, *static_cast<COleDateTime*>(pvProp));
    case VT_VARIANT: {
      _variant_t v(pszText);
      COleDateTime dt;
      // No type is kept with the text, so what reads as a fixed date or time becomes a date and
      // other text stays a string: a number 5 comes back as the string "5".
      if (CKTPropExchange::GetDateLocale() == static_cast<LCID>(-1) && ParseFixedDate(pszText, dt))
        v = _variant_t(dt.m_dt, VT_DATE);
      return SUCCEEDED(VariantCopy(static_cast<VARIANT*>(pvProp), &v));
    }
    case VT_LPSTR: {
      CString s(pszText);
      KTUnescapePropText(s);
      *static_cast<CString*>(pvProp) = s;
      return TRUE;
    }
    case VT_KT_RECT: {
      int l, t, r, b;
      if (sscanf(pszText, "%i, %i, %i, %i", &l, &t, &r, &b) != 4)
        return CKTPropExchange::CopyValue(vtProp, pvProp, pvDefault);
      *static_cast<RECT*>(pvProp) = RECT{l, t, r, b};
      return TRUE;
    }
    case VT_KT_SIZE: {
      int cx, cy;
      if (sscanf(pszText, "%i, %i", &cx, &cy) != 2) return CKTPropExchange::CopyValue(vtProp, pvProp, pvDefault);
      *static_cast<SIZE*>(pvProp) = SIZE{cx, cy};
      return TRUE;
    }
    default:
      return FALSE;
  }
}
