// String comparison, character classification and folding. The order is
// code page 936 order (for the common hanzi that is pinyin order) with
// letters compared without regard to case first and lower case before
// upper case only where nothing else differs, which is how a Chinese user
// expects a list of names to sort.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/crt.h"
#include "platform/base/error.h"
#include "platform/base/mbcs.h"
#include "platform/base/widestr.h"
#include "platform/kernel/modules.h"
#include "platform/locale/copyout.h"
#include "platform/locale/locale.h"

namespace {

using platform::locale::CopyOut;

// One character of a string as compared: its UTF-16 unit, or, for bytes of
// the narrow form that decode to nothing, the raw bytes.
struct Unit {
  char16_t wide;    // 0 when raw
  uint32_t raw;     // lead << 8 | trail, or byte << 8
};

// Splits narrow text into characters. The raw value is on the same scale as OrderKey, so bytes
// that decode to nothing still get a place in the order: a lone byte 0xFF has the key 0xFF00.
std::vector<Unit> UnitsOf(const char* s, int n) {
  std::vector<Unit> out;
  int i = 0;
  while (i < n) {
    unsigned char c = (unsigned char)s[i];
    // A lead byte at the very end counts as one byte, so the trail byte is not read past n.
    int len = (platform::IsGbkLead(c) && i + 1 < n) ? 2 : 1;
    WCHAR w = 0;
    // ASCII skips the conversion call. When the decoding fails, w becomes 0, which marks the unit
    // as raw.
    if (c < 0x80 || MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s + i, len, &w, 1) != 1) w = c < 0x80 ? c : 0;
    uint32_t raw = len == 2 ? (uint32_t)(c << 8 | (unsigned char)s[i + 1]) : (uint32_t)c << 8;
    out.push_back({w, raw});
    i += len;
  }
  return out;
}

// Surrogate halves become separate units, so a pair is compared half by half.
std::vector<Unit> UnitsOf(const char16_t* s, int n) {
  std::vector<Unit> out;
  out.reserve((size_t)n);
  for (int i = 0; i < n; ++i) out.push_back({s[i], 0});
  return out;
}

// Full-width ASCII lies at a fixed distance from the plain form: 0xFF21 - 0xFEE0 = 0x41, 'A'. The
// ideographic space is outside that range and is mapped by itself.
char16_t FoldWidth(char16_t w) {
  if (w >= 0xFF01 && w <= 0xFF5E) return (char16_t)(w - 0xFEE0);
  if (w == 0x3000) return u' ';
  return w;
}

// The position of a character in code page 936 order; characters the code
// page lacks come after all of it, in code order.
uint32_t OrderKey(char16_t w) {
  // Single bytes go in the high byte to share a scale with double-byte codes: 'a' gives 0x6100,
  // and a hanzi with the bytes B0 A1 gives 0xB0A1, after it.
  if (w < 0x80) return (uint32_t)w << 8;
  char buf[2];
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, &w, 1, buf, 2, nullptr, &usedDefault);
  // Without this test, all characters missing from the code page would share the key of the
  // default character and compare equal. From 0x10000 up, the keys lie beyond any two-byte code.
  if (usedDefault || n <= 0) return 0x10000u + w;
  if (n == 1) return (uint32_t)(unsigned char)buf[0] << 8;
  return (uint32_t)((unsigned char)buf[0] << 8 | (unsigned char)buf[1]);
}

WORD CharType1(char16_t w);

bool IsSymbol(char16_t w) { return (CharType1(w) & (C1_PUNCT | C1_SPACE | C1_CNTRL)) != 0; }

// Walks both strings in step and returns a CSTR_ value. For "Aa" and "ab" the first pair sets
// caseOrder to greater, but the second pair differs in its key, so the result is CSTR_LESS_THAN.
int Compare(const std::vector<Unit>& a, const std::vector<Unit>& b, DWORD flags) {
  bool ignoreSymbols = flags & NORM_IGNORESYMBOLS;
  auto primary = [&](const Unit& u) -> uint32_t {
    if (!u.wide) return u.raw;
    char16_t w = u.wide;
    // Width is folded before case, so a full-width 'A' ends up with the key of a plain 'a'.
    if (flags & NORM_IGNOREWIDTH) w = FoldWidth(w);
    return OrderKey(platform::WideToLower(w));
  };
  size_t i = 0, j = 0;
  // The first difference between case-folded characters decides; the first
  // case difference is kept for a tie.
  int caseOrder = 0;
  for (;;) {
    // Symbols are skipped before the end test, so trailing ones do not count as left-over text:
    // "ab!" equals "ab". Raw units are not skipped.
    if (ignoreSymbols) {
      while (i < a.size() && a[i].wide && IsSymbol(a[i].wide)) ++i;
      while (j < b.size() && b[j].wide && IsSymbol(b[j].wide)) ++j;
    }
    if (i == a.size() || j == b.size()) break;
    uint32_t ka = primary(a[i]), kb = primary(b[j]);
    if (ka != kb) return ka < kb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    // With NORM_IGNOREWIDTH two units can differ in width alone; then both are lower or both
    // upper, and caseOrder stays unset.
    if (!caseOrder && !(flags & NORM_IGNORECASE) && a[i].wide != b[j].wide) {
      // Lower case sorts before upper case.
      bool aLower = platform::WideToLower(a[i].wide) == a[i].wide;
      bool bLower = platform::WideToLower(b[j].wide) == b[j].wide;
      if (aLower != bLower) caseOrder = aLower ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    ++i, ++j;
  }
  // A string that is a prefix of the other sorts first, and this outranks case: "Ab" comes before
  // "abc".
  bool aLeft = i < a.size(), bLeft = j < b.size();
  if (aLeft != bLeft) return aLeft ? CSTR_GREATER_THAN : CSTR_LESS_THAN;
  return caseOrder ? caseOrder : CSTR_EQUAL;
}

// Any bit outside this set makes CompareImpl fail with ERROR_INVALID_FLAGS.
constexpr DWORD kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE |
                                NORM_IGNOREWIDTH | SORT_STRINGSORT | LOCALE_USE_CP_ACP;

template <class C>
int Length(const C* s, int n) {
  // A negative count means the text is zero-terminated; the length returned leaves the terminator
  // out.
  if (n < 0) {
    n = 0;
    while (s[n]) ++n;
    return n;
  }
  // A counted string still ends at a terminator inside the count.
  for (int i = 0; i < n; ++i)
    if (!s[i]) return i;
  return n;
}

template <class C>
int CompareImpl(DWORD flags, const C* s1, int n1, const C* s2, int n2) {
  // Failure returns 0, which differs from all three CSTR_ results. A null string fails even with a
  // count of 0.
  if (!s1 || !s2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~kCompareFlags) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  return Compare(UnitsOf(s1, Length(s1, n1)), UnitsOf(s2, Length(s2, n2)), flags);
}

// Builds the C1_ bits of one UTF-16 unit. ASCII can collect several classes, for example a tab is
// control, space and blank; beyond ASCII the first matching range decides, so the order of the
// tests matters.
WORD CharType1(char16_t w) {
  WORD t = C1_DEFINED;
  if (w < 0x80) {
    if (w < 0x20 || w == 0x7F) t |= C1_CNTRL;
    if ((w >= 0x09 && w <= 0x0D) || w == 0x20) t |= C1_SPACE;
    if (w == 0x09 || w == 0x20) t |= C1_BLANK;
    if (w >= u'0' && w <= u'9') t |= C1_DIGIT | C1_XDIGIT;
    if (w >= u'A' && w <= u'Z') t |= C1_UPPER | C1_ALPHA;
    if (w >= u'a' && w <= u'z') t |= C1_LOWER | C1_ALPHA;
    if ((w >= u'A' && w <= u'F') || (w >= u'a' && w <= u'f')) t |= C1_XDIGIT;
    // Must come after the digit and letter tests, because it gives punctuation to the printable
    // characters they left over.
    if (w > 0x20 && w < 0x7F && !(t & (C1_DIGIT | C1_ALPHA))) t |= C1_PUNCT;
    return t;
  }
  if (w < 0xA0) return t | C1_CNTRL;
  if (w == 0xA0 || w == 0x3000 || (w >= 0x2000 && w <= 0x200B)) return t | C1_SPACE | C1_BLANK;
  // Full-width digits are digits but do not get C1_XDIGIT.
  if (w >= 0xFF10 && w <= 0xFF19) return t | C1_DIGIT;
  if ((w >= 0x4E00 && w <= 0x9FFF) || (w >= 0x3400 && w <= 0x4DBF) || (w >= 0xF900 && w <= 0xFAFF) ||
      (w >= 0x3040 && w <= 0x30FF) || (w >= 0xAC00 && w <= 0xD7AF) || w == 0x3005 || w == 0x3007)
    return t | C1_ALPHA;
  // Half of a surrogate pair does not tell which character it belongs to, so it gets C1_DEFINED
  // alone.
  if (w >= 0xD800 && w <= 0xDFFF) return t;
  char16_t lower = platform::WideToLower(w), upper = platform::WideToUpper(w);
  // A character whose two case mappings differ is a letter; it is upper case if it equals its own
  // upper mapping.
  if (lower != upper) return t | C1_ALPHA | (w == upper ? C1_UPPER : C1_LOWER);
  if (platform::IsWideAlpha(w) || w == 0xDF || w == 0xFF) return t | C1_ALPHA | C1_LOWER;
  return t | C1_PUNCT;
}

bool TypesOf(DWORD infoType, const char16_t* s, int n, LPWORD out) {
  if (!s || !out || n == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (infoType != CT_CTYPE1) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  // The terminator gets an entry as well, so out needs room for the length plus one. A positive
  // count is taken as it is and does not stop at a zero, unlike in the comparison.
  if (n < 0) n = Length(s, -1) + 1;
  for (int i = 0; i < n; ++i) out[i] = CharType1(s[i]);
  return true;
}

BOOL StringTypeA(DWORD infoType, LPCSTR s, int n, LPWORD out) {
  if (!s || !out || n == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (infoType != CT_CTYPE1) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  if (n < 0) n = Length(s, -1) + 1;
  // One entry per byte; both bytes of a double-byte character get its type.
  int i = 0;
  while (i < n) {
    unsigned char c = (unsigned char)s[i];
    int len = (platform::IsGbkLead(c) && i + 1 < n) ? 2 : 1;
    WCHAR w = 0;
    WORD t;
    if (c < 0x80) {
      t = CharType1(c);
    } else if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s + i, len, &w, 1) == 1) {
      t = CharType1(w);
    } else {
      // Bytes that do not decode get no bits at all, not even C1_DEFINED.
      t = 0;
    }
    for (int k = 0; k < len; ++k) out[i + k] = t;
    i += len;
  }
  return TRUE;
}

// Replaces unit for unit, so the length in UTF-16 stays the same. MAP_FOLDDIGITS alone touches
// only the full-width digits, turning 0xFF15 into '5'; MAP_FOLDCZONE folds whatever FoldWidth
// knows.
std::u16string Fold(DWORD flags, std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if ((flags & MAP_FOLDCZONE) || ((flags & MAP_FOLDDIGITS) && c >= 0xFF10 && c <= 0xFF19)) c = FoldWidth(c);
  }
  return out;
}

bool FoldFlagsOk(DWORD flags) {
  const DWORD known = MAP_FOLDCZONE | MAP_PRECOMPOSED | MAP_COMPOSITE | MAP_FOLDDIGITS;
  // At least one known flag is needed, and the precomposed and composite forms exclude each other.
  if (flags == 0 || (flags & ~known) || ((flags & MAP_PRECOMPOSED) && (flags & MAP_COMPOSITE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  return true;
}

}  // namespace

int CompareStringA(LCID, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2, int cchCount2) {
  return CompareImpl(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}

int CompareStringW(LCID, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2) {
  return CompareImpl(dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2);
}

BOOL GetStringTypeW(DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
  return TypesOf(dwInfoType, lpSrcStr, cchSrc, lpCharType) ? TRUE : FALSE;
}

BOOL GetStringTypeExW(LCID, DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
  return GetStringTypeW(dwInfoType, lpSrcStr, cchSrc, lpCharType);
}

BOOL GetStringTypeA(LCID, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
  return StringTypeA(dwInfoType, lpSrcStr, cchSrc, lpCharType);
}

BOOL GetStringTypeExA(LCID, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
  return StringTypeA(dwInfoType, lpSrcStr, cchSrc, lpCharType);
}

int FoldStringW(DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest) {
  if (!lpSrcStr || cchSrc == 0 || platform::locale::BadBuffer(lpDestStr, cchDest)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!FoldFlagsOk(dwMapFlags)) return 0;
  bool terminated = cchSrc < 0;
  // A counted source is used in full, including zeros inside it.
  std::u16string out = Fold(dwMapFlags, std::u16string_view(lpSrcStr, terminated ? Length(lpSrcStr, -1) : cchSrc));
  if (terminated) return CopyOut(out, lpDestStr, cchDest);
  // A counted source gives a counted result, without a terminator.
  if (cchDest == 0) return (int)out.size();
  if (cchDest < (int)out.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(out.begin(), out.end(), lpDestStr);
  return (int)out.size();
}

int FoldStringA(DWORD dwMapFlags, LPCSTR lpSrcStr, int cchSrc, LPSTR lpDestStr, int cchDest) {
  if (!lpSrcStr || cchSrc == 0 || platform::locale::BadBuffer(lpDestStr, cchDest)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!FoldFlagsOk(dwMapFlags)) return 0;
  bool terminated = cchSrc < 0;
  std::string src(lpSrcStr, terminated ? (size_t)Length(lpSrcStr, -1) : (size_t)cchSrc);
  // Folds by way of UTF-16. The byte count can shrink, as a full-width letter takes two bytes and
  // its plain form one, so even a size query has to do the whole fold.
  std::string out = platform::Utf16ToGbk(Fold(dwMapFlags, platform::GbkToUtf16(src)));
  if (terminated) return CopyOut(out, lpDestStr, cchDest);
  if (cchDest == 0) return (int)out.size();
  if (cchDest < (int)out.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(out.begin(), out.end(), lpDestStr);
  return (int)out.size();
}

PLATFORM_EXPORT("KERNEL32.dll", "CompareStringA", &CompareStringA);

// lstrcmp(i) compare as CompareString does for the thread's locale.
namespace {
int LstrCompareA(LPCSTR a, LPCSTR b, bool ignoreCase) {
  // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so subtracting 2 gives -1, 0
  // or 1. Null is replaced by an empty string, since CompareStringA would fail on it and the
  // result would be -2.
  return CompareStringA(GetThreadLocale(), ignoreCase ? NORM_IGNORECASE : 0, a ? a : "", -1, b ? b : "", -1) - 2;
}
int LstrCompareW(LPCWSTR a, LPCWSTR b, bool ignoreCase) {
  return CompareStringW(GetThreadLocale(), ignoreCase ? NORM_IGNORECASE : 0, a ? a : u"", -1, b ? b : u"", -1) - 2;
}
// The variable exists for its initializer, which registers both functions during static
// initialization; the comma operator then yields true.
const bool g_lstrCompareInstalled = (platform::SetStringCompare(&LstrCompareA, &LstrCompareW), true);
}  // namespace
PLATFORM_EXPORT("KERNEL32.dll", "CompareStringW", &CompareStringW);
PLATFORM_EXPORT("KERNEL32.dll", "GetStringTypeA", &GetStringTypeA);
PLATFORM_EXPORT("KERNEL32.dll", "GetStringTypeW", &GetStringTypeW);
PLATFORM_EXPORT("KERNEL32.dll", "GetStringTypeExA", &GetStringTypeExA);
PLATFORM_EXPORT("KERNEL32.dll", "GetStringTypeExW", &GetStringTypeExW);
PLATFORM_EXPORT("KERNEL32.dll", "FoldStringA", &FoldStringA);
PLATFORM_EXPORT("KERNEL32.dll", "FoldStringW", &FoldStringW);
