// The text syntaxes of attribute values: integers, numbers and number
// lists, thicknesses, colours; the system colour names; and the metadata
// converters of enumerations, lengths and cursors. Names are compared
// without regard to case and completely. Every reader stops at the text's
// end; numbers too large for their field wrap instead of overflowing.
#include <cstdint>
#include <cstring>

#include "platform/kernel/mathapi.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_values.h"

namespace {

// Turns attribute text into numbers, colours and value objects. Small scanners take a cursor by
// reference and move it past what they read, so the list and colour readers can call them one
// after another. Name tables map words to numbers for the enumeration converters. A text that does
// not fit mostly gives null or FALSE, but integers and lengths fall back to the leading number, or
// 0 when there is none.
bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The terminating zero gives -1 as well, which is what stops the digit loops at the end of the
// text.
int HexDigit(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Spaces as the scanning functions of the C run time skip them.
void SkipScanSpace(LPCWSTR& p) {
  while (*p == u' ' || (*p >= 9 && *p <= 13)) ++p;
}

// Accumulates in unsigned arithmetic, so that long digit strings wrap
// rather than overflow.
int WrapToInt(uint64_t nMagnitude, bool bNegative) {
  // Keeps the low 32 bits: 4294967297 becomes 1. Negating in unsigned arithmetic turns 5 into
  // 4294967291, which reads as -5 when converted.
  uint32_t n = (uint32_t)nMagnitude;
  if (bNegative) n = 0u - n;
  return (int)n;
}

// The "%i" conversion: spaces, a sign, then "0x" hexadecimal, "0" octal or
// decimal digits. FALSE when no digit was read.
bool ScanInteger(LPCWSTR& p, int* pValue) {
  // Works on a copy, so the caller's cursor stays where it was when no number is found.
  LPCWSTR q = p;
  SkipScanSpace(q);
  bool bNegative = false;
  if (*q == u'+' || *q == u'-') bNegative = *q++ == u'-';
  int nBase = 10;
  bool bDigits = false;
  // The prefix counts only if a hexadecimal digit follows it. "0x1F" gives 1 * 16 + 15 = 31, while
  // "0xg" is read as an octal 0 that ends at the x.
  if (q[0] == u'0' && (q[1] == u'x' || q[1] == u'X') && HexDigit(q[2]) >= 0) {
    nBase = 16;
    q += 2;
  } else if (q[0] == u'0') {
    nBase = 8;
    // The leading zero is a digit in its own right, so "0" alone succeeds. "010" gives 8, and "09"
    // gives 0 with the cursor left on the 9.
    bDigits = true;
    ++q;
  }
  uint64_t n = 0;
  for (;; ++q) {
    const int d = HexDigit(*q);
    // One test serves the three bases: the letter a is 10, which ends a decimal number but not a
    // hexadecimal one.
    if (d < 0 || d >= nBase) break;
    // The product may wrap at 64 bits, but the low 32 bits, which are what gets kept, stay
    // correct.
    n = n * nBase + d;
    bDigits = true;
  }
  if (!bDigits) return false;
  *pValue = WrapToInt(n, bNegative);
  p = q;
  return true;
}

// The "%2x" conversion: spaces, then up to two characters of sign and
// hexadecimal digits.
bool ScanHexByte(LPCWSTR& p, BYTE* pValue) {
  LPCWSTR q = p;
  SkipScanSpace(q);
  int nWidth = 2;
  bool bNegative = false;
  // The sign uses up one of the two characters, leaving room for one digit: "-1" gives -1, stored
  // as the byte 255.
  if (*q == u'+' || *q == u'-') {
    bNegative = *q++ == u'-';
    --nWidth;
  }
  int n = 0, nDigits = 0;
  for (; nWidth > 0 && HexDigit(*q) >= 0; --nWidth, ++q, ++nDigits) n = n * 16 + HexDigit(*q);
  if (!nDigits) return false;
  *pValue = (BYTE)(bNegative ? -n : n);
  p = q;
  return true;
}

// Digits with at most one decimal point, the fraction weighted by powers of
// ten; no exponent. FALSE when no digit was read (a lone point).
bool ReadDecimal(LPCWSTR& p, double* pValue) {
  // For "2.75" the whole part gives 2, then the weight falls to 0.1 and 0.01, adding 0.7 and 0.05.
  double dValue = 0, dWeight = 1;
  bool bPoint = false, bDigit = false;
  for (;; ++p) {
    if (IsAsciiDigit(*p)) {
      bDigit = true;
      if (bPoint)
        dValue += (dWeight /= 10) * (*p - u'0');
      else
        dValue = dValue * 10 + (*p - u'0');
    } else if (*p == u'.' && !bPoint) {
      // A second point ends the number, so "1.2.3" stops before ".3" and the callers reject it for
      // the character that follows.
      bPoint = true;
    } else {
      break;
    }
  }
  *pValue = dValue;
  // The cursor has moved even on failure, so callers pass a copy or give up.
  return bDigit;
}

using EnumName = KTMarkupEnumName;

constexpr EnumName kTextDecorations[] = {{u"Underline", 1}, {u"Strikethrough", 2}, {u"", 0}};
// Some weights have two names, such as SemiBold and DemiBold. The numbers are on the scale of
// LOGFONT's lfWeight.
constexpr EnumName kFontWeights[] = {
    {u"Thin", 100},      {u"ExtraLight", 200}, {u"Light", 300},    {u"Normal", 400},    {u"Regular", 400},
    {u"Medium", 500},    {u"SemiBold", 600},   {u"DemiBold", 600}, {u"Bold", 700},      {u"ExtraBold", 800},
    {u"UltraBold", 800}, {u"Black", 900},      {u"Heavy", 900},    {u"ExtraBlack", 950}};
constexpr EnumName kFontStyles[] = {{u"Normal", 0}, {u"Italic", 1}};
constexpr int kClearTypeQuality = 5;
constexpr EnumName kFontQualities[] = {{u"ClearType", kClearTypeQuality}};
constexpr EnumName kVerticalAlignments[] = {{u"Top", 0}, {u"Center", 1}, {u"Bottom", 2}, {u"Stretch", 3}};
constexpr EnumName kHorizontalAlignments[] = {{u"Left", 0}, {u"Center", 1}, {u"Right", 2}, {u"Stretch", 3}};
constexpr EnumName kTextWrappings[] = {{u"NoWrap", 0}, {u"Wrap", 1}, {u"WrapWithOverflow", 2}};
constexpr EnumName kTextTrimmings[] = {{u"None", 0}, {u"CharacterEllipsis", 1}, {u"WordEllipsis", 2}};
// Right is 1 and Center 2 here, the reverse of the horizontal alignments above, so the two sets of
// numbers cannot be exchanged.
constexpr EnumName kTextAlignments[] = {{u"Left", 0}, {u"Right", 1}, {u"Center", 2}, {u"Justify", 3}};
constexpr EnumName kOrientations[] = {{u"Horizontal", 0}, {u"Vertical", 1}};
constexpr EnumName kBaselineAlignments[] = {{u"Top", 0},       {u"Center", 1},     {u"Bottom", 2},
                                            {u"Baseline", 3},  {u"TextTop", 4},    {u"TextBottom", 5},
                                            {u"Subscript", 6}, {u"Superscript", 7}};
constexpr EnumName kVisibilities[] = {{u"Visible", 0}, {u"Hidden", 1}, {u"Collapsed", 2}};
constexpr EnumName kScrollBarVisibilities[] = {{u"Disabled", 0}, {u"Auto", 1}, {u"Visible", 2}};
constexpr EnumName kStretches[] = {{u"None", 0}, {u"Fill", 1}, {u"Uniform", 2}, {u"UniformToFill", 3}};
// The platform's standard cursor identifiers.
constexpr EnumName kCursors[] = {{u"None", 0},         {u"Arrow", 32512},      {u"IBeam", 32513},
                                 {u"Wait", 32514},     {u"Cross", 32515},      {u"UpArrow", 32516},
                                 {u"SizeNWSE", 32642}, {u"SizeNESW", 32643},   {u"SizeWE", 32644},
                                 {u"SizeNS", 32645},   {u"SizeAll", 32646},    {u"No", 32648},
                                 {u"Hand", 32649},     {u"AppStarting", 32650}};

// The system colour names with their colour indexes, in matching order.
constexpr EnumName kSystemColors[] = {{u"ActiveBorder", 10},
                                      {u"ActiveCaption", 2},
                                      {u"ActiveCaptionText", 9},
                                      {u"AppWorkspace", 12},
                                      {u"Control", 15},
                                      {u"ControlDark", 16},
                                      {u"ControlDarkDark", 21},
                                      {u"ControlLight", 22},
                                      {u"ControlLightLight", 20},
                                      {u"ControlText", 18},
                                      {u"Desktop", 1},
                                      {u"GradientActiveCaption", 27},
                                      {u"GradientInactiveCaption", 28},
                                      {u"GrayText", 17},
                                      {u"Highlight", 13},
                                      {u"HighlightText", 14},
                                      {u"HotTrack", 26},
                                      {u"InactiveBorder", 11},
                                      {u"InactiveCaption", 3},
                                      {u"InactiveCaptionText", 19},
                                      {u"Info", 24},
                                      {u"InfoText", 23},
                                      {u"Menu", 4},
                                      {u"MenuBar", 30},
                                      {u"MenuHighlight", 29},
                                      {u"MenuText", 7},
                                      {u"ScrollBar", 0},
                                      {u"Window", 5},
                                      {u"WindowFrame", 6},
                                      {u"WindowText", 8}};

// The units of lengths, by their last two characters.
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
// 96 pixels per inch divided by 2.54 centimetres per inch, rounded.
constexpr double kPixelsPerCentimetre = 37.79528;

int SaturateToInt(double d) {
  // Converting a double outside the range of int is undefined in C++, so both ends are caught
  // before the cast.
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return (-2147483647 - 1);
  return (int)d;
}

}  // namespace

bool KTMarkupNameEquals(LPCWSTR lpszText, LPCWSTR lpszName) {
  // Null on either side is no match, even when both are null.
  return lpszText && lpszName && _wcsicmp(lpszText, lpszName) == 0;
}

CKTMarkupObject* KTMarkupConvertEnumName(CKTMarkupObject* pValue, const KTMarkupEnumName* pTable,
                                         size_t nCount) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  // The first match wins. An unknown name gives null, so a caller can tell it from a name whose
  // value is 0.
  for (size_t i = 0; i < nCount; ++i)
    if (KTMarkupNameEquals(pString->GetText(), pTable[i].lpszName)) return CreateEnum(pTable[i].nValue);
  return nullptr;
}

// ---- Numbers

int ParseLeadingInt(LPCWSTR lpszText) {
  // Reads a sign and decimal digits and ignores the rest: "12pt" gives 12, and a text without a
  // leading number gives 0. There is no error result.
  if (!lpszText) return 0;
  LPCWSTR p = lpszText;
  SkipScanSpace(p);
  bool bNegative = false;
  if (*p == u'+' || *p == u'-') bNegative = *p++ == u'-';
  uint64_t n = 0;
  // Masking at each step keeps the sum within 32 bits, so a digit string of any length cannot
  // overflow the 64-bit variable.
  for (; IsAsciiDigit(*p); ++p) n = (n * 10 + (*p - u'0')) & 0xFFFFFFFFull;
  return WrapToInt(n, bNegative);
}

BOOL ParseNumber(LPCWSTR& lpszCursor, double* pValue, WCHAR chSeparator, BOOL bWhole) {
  // The caller's cursor and value are written on success alone, so after FALSE the text can be
  // tried in another way.
  LPCWSTR p = lpszCursor;
  while (*p == u' ') ++p;
  bool bNegative = false;
  if (*p == u'-' || *p == u'+') bNegative = *p++ == u'-';
  double dValue = 0;
  if (!ReadDecimal(p, &dValue)) return FALSE;
  // A number must end at a space, the separator or the end of the text: "12px" fails. A separator
  // of 0 means there is none.
  if (*p && *p != u' ' && !(chSeparator && *p == chSeparator)) return FALSE;
  while (*p == u' ') ++p;
  // At most one separator is passed over, along with the spaces around it. For "1, 2" with a comma
  // the result is 1 and the cursor rests on the 2, ready for the next call.
  if (chSeparator && *p == chSeparator) ++p;
  while (*p == u' ') ++p;
  // When the whole text must be one number, trailing spaces or one separator may follow, but "5 6"
  // fails.
  if (bWhole && *p) return FALSE;
  *pValue = bNegative ? -dValue : dValue;
  lpszCursor = p;
  return TRUE;
}

CKTMarkupObject* CKTMarkupDoubleCollection::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/,
                                                        CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  // Owned by the auto pointer, so a bad number halfway releases the partly filled list.
  CKTMarkupAutoPtr<CKTMarkupDoubleCollection> list(new CKTMarkupDoubleCollection);
  LPCWSTR p = pString->GetText();
  while (*p == u' ') ++p;
  while (*p) {
    bool bNegative = false;
    if (*p == u'-') {
      bNegative = true;
      ++p;
    }
    double dValue = 0;
    // Spaces and commas both separate, so "1 2,-3" gives 1, 2 and -3. A comma has to follow its
    // number directly: in "1 , 2" the next pass starts at the comma, finds no digit and the whole
    // list is refused. A plus sign is refused too.
    if (!ReadDecimal(p, &dValue) || (*p && *p != u' ' && *p != u',')) return nullptr;
    if (*p == u',') ++p;
    while (*p == u' ') ++p;
    list->Add((float)(bNegative ? -dValue : dValue));
  }
  return list.Detach();
}

// ---- Thickness

CKTMarkupObject* CKTMarkupThickness::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  LPCWSTR p = pString->GetText();
  // Without a comma one number serves for the four sides: "4" gives 4, 4, 4, 4.
  if (!wcschr(p, u',')) {
    const int n = ParseLeadingInt(p);
    return new CKTMarkupThickness(n, n, n, n);
  }
  // "%i, %i, %i, %i": the blank after each comma matches any white space.
  int values[4];
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The comma must come right after the number, and four numbers are required: "1,2" fails at
      // the third. Text after the fourth is ignored.
      if (*p != u',') return nullptr;
      ++p;
      SkipScanSpace(p);
    }
    // This reader knows octal and hexadecimal, which the single-number form does not: "010" alone
    // is 10, but in a list of four it is 8.
    if (!ScanInteger(p, &values[i])) return nullptr;
  }
  return new CKTMarkupThickness(values[0], values[1], values[2], values[3]);
}

// ---- Colours

BOOL ParseColor(LPCWSTR lpszText, DWORD* pColor) {
  if (!lpszText || !pColor) return FALSE;
  if (lpszText[0] == u'#') {
    const size_t nLength = wcslen(lpszText);
    // The length with the # decides the form: 7 has no alpha and stays opaque at 255, 9 starts
    // with alpha. "#80FF0000" gives alpha 128 and red 255.
    if (nLength != 7 && nLength != 9) return FALSE;
    LPCWSTR p = lpszText + 1;
    BYTE a = 255, r = 0, g = 0, b = 0;
    if (nLength == 9 && !ScanHexByte(p, &a)) return FALSE;
    // Each call moves the cursor to the next pair, and || evaluates from left to right, so the
    // order of the calls is the order of the channels.
    if (!ScanHexByte(p, &r) || !ScanHexByte(p, &g) || !ScanHexByte(p, &b)) return FALSE;
    *pColor = KT_MARKUP_ARGB(a, RGB(r, g, b));
    return TRUE;
  }
  const WCHAR c = lpszText[0];
  if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return FALSE;
  return LookupColorName(lpszText, pColor);
}

int FindSystemColorName(LPCWSTR lpszName, size_t nChars) {
  if (!lpszName) return -1;
  // Compares with case and over nChars characters, so the name need not end there. A short name
  // has to stand before longer ones that begin with it: with 7 characters "Control" finds 15, not
  // the 16 of ControlDark.
  for (const EnumName& entry : kSystemColors)
    if (wcsncmp(entry.lpszName, lpszName, nChars) == 0) return entry.nValue;
  return -1;
}

// ---- Metadata converters

CKTMarkupObject* KTConvertTextDecorations(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kTextDecorations);
}
CKTMarkupObject* KTConvertFontWeight(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kFontWeights);
}
CKTMarkupObject* KTConvertFontStyle(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kFontStyles);
}
CKTMarkupObject* KTConvertFontQuality(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kFontQualities);
}
CKTMarkupObject* KTConvertVerticalAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kVerticalAlignments);
}
CKTMarkupObject* KTConvertHorizontalAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kHorizontalAlignments);
}
CKTMarkupObject* KTConvertTextWrapping(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kTextWrappings);
}
CKTMarkupObject* KTConvertTextTrimming(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kTextTrimmings);
}
CKTMarkupObject* KTConvertTextAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kTextAlignments);
}
CKTMarkupObject* KTConvertOrientation(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kOrientations);
}
CKTMarkupObject* KTConvertBaselineAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kBaselineAlignments);
}
CKTMarkupObject* KTConvertVisibility(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kVisibilities);
}
CKTMarkupObject* KTConvertScrollBarVisibility(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kScrollBarVisibilities);
}
CKTMarkupObject* KTConvertStretch(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  return KTMarkupConvertEnumName(pValue, kStretches);
}

// Gives a plain integer object, not an enumeration value as the converters above do: the number is
// a cursor identifier, or 0 for None.
CKTMarkupObject* KTConvertCursor(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  for (const EnumName& entry : kCursors)
    if (KTMarkupNameEquals(pString->GetText(), entry.lpszName)) return new CKTMarkupInt(entry.nValue);
  return nullptr;
}

CKTMarkupObject* KTConvertLength(CKTMarkupBuilder*, CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  if (!pString) return nullptr;
  LPCWSTR lpszText = pString->GetText();
  // Tested before any number is read, as the word has no digits and would otherwise come out as 0.
  if (KTMarkupNameEquals(lpszText, u"Auto")) return new CKTMarkupInt(kKTMarkupUnbounded);
  const int n = ParseLeadingInt(lpszText);
  // Zero is the same in every unit. Text without a leading number ends here as well.
  if (n == 0) return new CKTMarkupInt(0);
  const int nLength = pString->GetLength();
  // At least one character must stand before the unit. With 96 pixels per inch, "12pt" gives 12 *
  // 96 / 72 = 16 and "2in" gives 192; "1cm" gives 37, as the fraction is cut off.
  if (nLength > 2) {
    LPCWSTR lpszUnit = lpszText + nLength - 2;
    if (KTMarkupNameEquals(lpszUnit, u"pt"))
      return new CKTMarkupInt(::MulDiv(n, kPixelsPerInch, kPointsPerInch));
    if (KTMarkupNameEquals(lpszUnit, u"in"))
      return new CKTMarkupInt(SaturateToInt((double)n * kPixelsPerInch));
    if (KTMarkupNameEquals(lpszUnit, u"cm")) return new CKTMarkupInt(SaturateToInt(n * kPixelsPerCentimetre));
  }
  // Any other ending is ignored and the number taken as it is: "12px" and "12" both give 12.
  return new CKTMarkupInt(n);
}
