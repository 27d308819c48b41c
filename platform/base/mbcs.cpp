// Double-byte walking and ASCII-only case mapping for code page 936.
#include "platform/base/mbcs.h"

#include <cstdlib>
#include <cstring>

using platform::IsGbkLead;
using platform::MbCharLen;

namespace {
typedef unsigned char uchar;

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }

// The character value at p: lead << 8 | trail, or the byte.
inline unsigned CharValue(const uchar* p) {
  // A lead byte sitting right before the terminator has length 1 here, so it yields its own byte
  // value. Bytes B0 A1 give 0xB0A1, while a lone B0 gives 0xB0, and the terminator gives 0.
  return MbCharLen((const char*)p) == 2 ? (unsigned)(p[0] << 8 | p[1]) : p[0];
}

// Whether character value c occurs in set (whole characters only).
bool InSet(unsigned c, const uchar* set) {
  // Stepping the set by whole characters keeps a trail byte that looks like ASCII from matching: a
  // set holding 81 5C does not contain a backslash (0x5C).
  for (const uchar* s = set; *s; s += MbCharLen((const char*)s))
    if (CharValue(s) == c) return true;
  return false;
}

// Only single-byte values are folded, so a double-byte value whose low byte falls in the letter
// range stays distinct. The unsigned char cast keeps bytes from 0x80 up from turning into huge
// values by sign extension.
inline unsigned FoldValue(unsigned c) { return c < 0x100 ? (unsigned char)AsciiLower((char)c) : c; }

// Case-insensitive (ASCII) comparison of whole characters; `limit` counts
// characters (byChars) or bytes.
int CompareMb(const uchar* a, const uchar* b, size_t limit, bool fold, bool byChars) {
  // Counts characters or bytes of a, depending on byChars. Both strings advance in step because
  // the loop only goes on after equal values, and equal values have equal lengths.
  size_t used = 0;
  while (used < limit) {
    unsigned ca = CharValue(a), cb = CharValue(b);
    size_t la = MbCharLen((const char*)a);
    // In byte mode the limit may fall inside a double-byte character. With limit 2 and text 41 B0
    // A1, used is 1 after the first character and 1 + 2 > 2, so B0 alone decides the result.
    if (!byChars && used + la > limit && la == 2) {
      // Only the lead byte is inside the limit: compare that byte alone.
      ca = a[0], cb = b[0];
      if (ca != cb) return ca < cb ? -1 : 1;
      return 0;
    }
    if (fold) ca = FoldValue(ca), cb = FoldValue(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    // The values are equal at this point, so a zero means both strings ended together. Without
    // this test the walk would never advance, since the length of the terminator is 0.
    if (ca == 0) return 0;
    used += byChars ? 1 : la;
    a += la;
    b += MbCharLen((const char*)b);
  }
  return 0;
}

// Maps in place and leaves double-byte characters whole. In B0 61 the trail byte equals 'a', and
// changing it to 41 would produce a different character. The length never changes, so the buffer
// needs no spare room.
uchar* CaseMap(uchar* str, bool upper) {
  if (!str) return str;
  for (uchar* p = str; *p;) {
    size_t n = MbCharLen((const char*)p);
    if (n == 1) *p = (uchar)(upper ? AsciiUpper((char)*p) : AsciiLower((char)*p));
    p += n;
  }
  return str;
}

// Works on a counted buffer, not a terminated string: NUL bytes are passed over and the full n is
// processed. A lead byte in the last position has no partner inside the buffer, so it goes through
// the ASCII mapping, which leaves it unchanged.
DWORD CaseMapBuff(LPSTR s, DWORD n, bool upper) {
  if (!s) return 0;
  for (DWORD i = 0; i < n;) {
    if (IsGbkLead((uchar)s[i]) && i + 1 < n) {
      i += 2;
      continue;
    }
    s[i] = upper ? AsciiUpper(s[i]) : AsciiLower(s[i]);
    ++i;
  }
  return n;
}

// Latin-1, Latin Extended-A pairs, Greek, Cyrillic and full-width letters:
// enough for the names the program meets.
WCHAR WideUpper(WCHAR c) {
  // The ranges are tested from low to high, and a unit that fits none comes back unchanged. 0xF7
  // is left out of the Latin-1 range because it is the division sign, and 0xFF needs its own line
  // because its capital lies at 0x178, outside that block.
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? (WCHAR)(c - 32) : c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return (WCHAR)(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A stores capital and small letters next to each other, but the parity flips
    // in two stretches. 0x101 is odd and maps to 0x100, whereas 0x13A lies in a flipped stretch,
    // is even and maps to 0x139. The code points excluded above do not belong to such a pair.
    bool evenIsUpper = !((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E));
    if (evenIsUpper ? (c & 1) : !(c & 1)) return (WCHAR)(c - 1);
    return c;
  }
  // 0x3C2 is the final sigma. Subtracting 32 would give 0x3A2, which is not an assigned letter, so
  // it stays as it is.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return (WCHAR)(c - 32);
  if (c >= 0x430 && c <= 0x44F) return (WCHAR)(c - 32);
  if (c >= 0x450 && c <= 0x45F) return (WCHAR)(c - 80);
  if (c >= 0xFF41 && c <= 0xFF5A) return (WCHAR)(c - 32);
  return c;
}

// Mirrors WideUpper, with the same excluded code points and the same parity split, so a change to
// one table needs the matching change in the other. 0x178 must be tested before the paired range,
// which would otherwise claim it.
WCHAR WideLower(WCHAR c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? (WCHAR)(c + 32) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return (WCHAR)(c + 32);
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool evenIsUpper = !((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E));
    if (evenIsUpper ? !(c & 1) : (c & 1)) return (WCHAR)(c + 1);
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return (WCHAR)(c + 32);
  if (c >= 0x410 && c <= 0x42F) return (WCHAR)(c + 32);
  if (c >= 0x400 && c <= 0x40F) return (WCHAR)(c + 80);
  if (c >= 0xFF21 && c <= 0xFF3A) return (WCHAR)(c + 32);
  return c;
}

// Where the next _mbstok call with a null string resumes, or null when no text is left. It is kept
// per thread and points into the caller's buffer, so that buffer must outlive the whole tokenizing
// run.
thread_local uchar* t_mbstokNext = nullptr;
}  // namespace

namespace platform {
// For bytes B0 A1 41, pos 1 gives 0 because the first character covers bytes 0 and 1, and pos 2
// gives 2. A pos beyond the text gives the index of the terminator.
size_t MbCharStart(const char* s, size_t pos) noexcept {
  size_t i = 0;
  while (i < pos) {
    size_t n = MbCharLen(s + i);
    if (n == 0) return i;
    if (i + n > pos) return i;
    i += n;
  }
  return i;
}
WCHAR WideToUpper(WCHAR c) { return WideUpper(c); }
WCHAR WideToLower(WCHAR c) { return WideLower(c); }
}  // namespace platform

BOOL IsDBCSLeadByte(BYTE TestChar) { return IsGbkLead(TestChar) ? TRUE : FALSE; }

// Code pages 0, 1 and 3 are treated the same as 936. Every other code page is handled as having no
// lead bytes.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  if (CodePage == 0 || CodePage == 1 || CodePage == 3 || CodePage == 936) return IsDBCSLeadByte(TestChar);
  return FALSE;
}

// At the terminator the length is 0, so the same pointer comes back and a loop that calls this
// repeatedly cannot leave the string.
LPSTR CharNextA(LPCSTR lpsz) {
  if (!lpsz) return nullptr;
  return (LPSTR)(lpsz + MbCharLen(lpsz));
}

LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  if (!lpszStart || !lpszCurrent) return (LPSTR)lpszCurrent;
  if (lpszCurrent <= lpszStart) return (LPSTR)lpszStart;
  // Walk from the start: a byte before `current` may be a trail or a lead,
  // which only the run from a known boundary can tell.
  const char* p = lpszStart;
  // prev trails p by one character, so when p reaches or passes lpszCurrent it holds the last
  // start before it. If lpszCurrent points at a trail byte, the result is the lead byte of that
  // same character. The cost grows with the distance from lpszStart.
  const char* prev = lpszStart;
  while (p < lpszCurrent) {
    prev = p;
    size_t n = MbCharLen(p);
    p += n ? n : 1;
  }
  return (LPSTR)prev;
}

LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags) {
  (void)dwFlags;
  if (!lpCurrentChar || !*lpCurrentChar) return (LPSTR)lpCurrentChar;
  if (!IsDBCSLeadByteEx(CodePage, (BYTE)*lpCurrentChar)) return (LPSTR)(lpCurrentChar + 1);
  return CharNextA(lpCurrentChar);
}

LPSTR CharPrevExA(WORD CodePage, LPCSTR lpStart, LPCSTR lpCurrentChar, DWORD dwFlags) {
  (void)dwFlags;
  if (CodePage == 0 || CodePage == 1 || CodePage == 3 || CodePage == 936) return CharPrevA(lpStart, lpCurrentChar);
  if (!lpStart || !lpCurrentChar || lpCurrentChar <= lpStart) return (LPSTR)lpStart;
  return (LPSTR)(lpCurrentChar - 1);
}

LPWSTR CharNextW(LPCWSTR lpsz) {
  if (!lpsz) return nullptr;
  return (LPWSTR)(*lpsz ? lpsz + 1 : lpsz);
}

LPWSTR CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent) {
  if (!lpszCurrent || lpszCurrent <= lpszStart) return (LPWSTR)lpszStart;
  return (LPWSTR)(lpszCurrent - 1);
}

LPSTR CharUpperA(LPSTR lpsz) {
  // A value below 0x10000 is a character, not an address, and must not be dereferenced. Only its
  // low byte is mapped, and the uchar cast stops a byte of 0x80 or more from being sign-extended
  // into the returned pointer.
  if ((uintptr_t)lpsz < 0x10000) return (LPSTR)(uintptr_t)(uchar)AsciiUpper((char)(uintptr_t)lpsz);
  return (LPSTR)CaseMap((uchar*)lpsz, true);
}

LPSTR CharLowerA(LPSTR lpsz) {
  if ((uintptr_t)lpsz < 0x10000) return (LPSTR)(uintptr_t)(uchar)AsciiLower((char)(uintptr_t)lpsz);
  return (LPSTR)CaseMap((uchar*)lpsz, false);
}

DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength) { return CaseMapBuff(lpsz, cchLength, true); }
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength) { return CaseMapBuff(lpsz, cchLength, false); }

LPWSTR CharUpperW(LPWSTR lpsz) {
  if ((uintptr_t)lpsz < 0x10000) return (LPWSTR)(uintptr_t)WideUpper((WCHAR)(uintptr_t)lpsz);
  for (WCHAR* p = lpsz; *p; ++p) *p = WideUpper(*p);
  return lpsz;
}

LPWSTR CharLowerW(LPWSTR lpsz) {
  if ((uintptr_t)lpsz < 0x10000) return (LPWSTR)(uintptr_t)WideLower((WCHAR)(uintptr_t)lpsz);
  for (WCHAR* p = lpsz; *p; ++p) *p = WideLower(*p);
  return lpsz;
}

// Processes exactly cchLength units and does not stop at a NUL, unlike CharUpperW.
DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
  if (!lpsz) return 0;
  for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = WideUpper(lpsz[i]);
  return cchLength;
}

DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) {
  if (!lpsz) return 0;
  for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = WideLower(lpsz[i]);
  return cchLength;
}

// Setting bit 32 folds capitals onto small letters, so one range test covers both cases: 'A'
// (0x41) becomes 0x61.
BOOL IsCharAlphaA(CHAR ch) { return ((ch | 32) >= 'a' && (ch | 32) <= 'z') ? TRUE : FALSE; }
BOOL IsCharAlphaNumericA(CHAR ch) { return (IsCharAlphaA(ch) || (ch >= '0' && ch <= '9')) ? TRUE : FALSE; }
BOOL IsCharUpperA(CHAR ch) { return (ch >= 'A' && ch <= 'Z') ? TRUE : FALSE; }
BOOL IsCharLowerA(CHAR ch) { return (ch >= 'a' && ch <= 'z') ? TRUE : FALSE; }
// A unit counts as upper case when WideLower would change it, so the answer follows the mapping
// tables. Digits, ideographs and letters without a mapping are neither upper nor lower.
BOOL IsCharUpperW(WCHAR ch) { return WideLower(ch) != ch ? TRUE : FALSE; }
BOOL IsCharLowerW(WCHAR ch) { return WideUpper(ch) != ch ? TRUE : FALSE; }
// Ideographs count as letters on the platform (C1_ALPHA).
BOOL IsCharAlphaW(WCHAR ch) {
  // 0xDF has no partner in the case tables, so both case tests reject it and it has to be named
  // here.
  return (IsCharUpperW(ch) || IsCharLowerW(ch) || (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF) ||
          ch == 0xDF)
             ? TRUE
             : FALSE;
}
BOOL IsCharAlphaNumericW(WCHAR ch) { return (IsCharAlphaW(ch) || (ch >= '0' && ch <= '9')) ? TRUE : FALSE; }

// ---- C run time ----------------------------------------------------------------

int _ismbblead(unsigned int c) { return IsGbkLead((uchar)c) && c < 0x100 ? 1 : 0; }
// The cast looks only at the low byte, so the range check is what rejects a whole character value
// such as 0xB0A1.
int _ismbbtrail(unsigned int c) { return platform::IsGbkTrail((uchar)c) && c < 0x100 ? 1 : 0; }

int _ismbslead(const unsigned char* str, const unsigned char* current) {
  if (!str || !current || current < str) return 0;
  // The walk must begin at str, because a byte in the lead range may just as well be a trail.
  // current is a lead only if a character starts exactly there and has two bytes, so a lead byte
  // before the terminator gives 0.
  size_t start = platform::MbCharStart((const char*)str, (size_t)(current - str));
  return (str + start == current && MbCharLen((const char*)current) == 2) ? -1 : 0;
}

int _ismbstrail(const unsigned char* str, const unsigned char* current) {
  if (!str || !current || current <= str) return 0;
  size_t start = platform::MbCharStart((const char*)str, (size_t)(current - str));
  return (str + start + 1 == current && MbCharLen((const char*)str + start) == 2) ? -1 : 0;
}

// Gives 1 for a null pointer and for the terminator, where MbCharLen gives 0. A loop stepping by
// this value must test for the end itself.
size_t _mbclen(const unsigned char* c) { return (c && IsGbkLead(*c) && c[1]) ? 2 : 1; }

unsigned int _mbsnextc(const unsigned char* str) { return str ? CharValue(str) : 0; }

void _mbccpy(unsigned char* dest, const unsigned char* src) {
  if (!dest || !src) return;
  dest[0] = src[0];
  // Writes one or two bytes and adds no terminator. The second byte is copied only when it is not
  // the terminator.
  if (IsGbkLead(src[0]) && src[1]) dest[1] = src[1];
}

unsigned char* _mbsinc(const unsigned char* current) {
  if (!current) return nullptr;
  // The run time steps over a lead byte even at the end of the text; only
  // a terminator right after a lead stops it, so nothing walks past the end.
  return (unsigned char*)(current + (IsGbkLead(*current) && current[1] ? 2 : 1));
}

unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current) {
  if (!start || !current || current <= start) return nullptr;
  return (unsigned char*)CharPrevA((LPCSTR)start, (LPCSTR)current);
}

unsigned char* _mbsninc(const unsigned char* str, size_t count) {
  if (!str) return nullptr;
  const uchar* p = str;
  while (count-- && *p) p += MbCharLen((const char*)p);
  return (unsigned char*)p;
}

size_t _mbslen(const unsigned char* str) {
  size_t n = 0;
  for (const uchar* p = str; p && *p; p += MbCharLen((const char*)p)) ++n;
  return n;
}

// Converts a count of characters into a count of bytes: for B0 A1 41 a count of 2 gives 3. It
// stops early at the terminator.
size_t _mbsnbcnt(const unsigned char* str, size_t count) {
  const uchar* p = str;
  while (count-- && p && *p) p += MbCharLen((const char*)p);
  return (size_t)(p - str);
}

size_t _mbsnccnt(const unsigned char* str, size_t nbytes) {
  size_t n = 0, i = 0;
  while (str && i < nbytes && str[i]) {
    i += MbCharLen((const char*)str + i);
    ++n;
  }
  return n;
}

unsigned char* _mbschr(const unsigned char* str, unsigned int c) {
  if (!str) return nullptr;
  for (const uchar* p = str;; p += MbCharLen((const char*)p)) {
    // Comparing before testing for the end lets a search for 0 find the terminator, as strchr
    // does. _mbsrchr keeps the same order for the same reason.
    if (CharValue(p) == c) return (unsigned char*)p;
    if (!*p) return nullptr;
  }
}

unsigned char* _mbsrchr(const unsigned char* str, unsigned int c) {
  if (!str) return nullptr;
  const uchar* r = nullptr;
  for (const uchar* p = str;; p += MbCharLen((const char*)p)) {
    if (CharValue(p) == c) r = p;
    if (!*p) return (unsigned char*)r;
  }
}

unsigned char* _mbsstr(const unsigned char* str, const unsigned char* sub) {
  if (!str || !sub) return nullptr;
  if (!*sub) return (unsigned char*)str;
  // The length is in bytes because strncmp compares bytes, and it stops at a terminator in str, so
  // a short remainder is not overrun.
  size_t n = std::strlen((const char*)sub);
  // Candidates start on character boundaries only.
  for (const uchar* p = str; *p; p += MbCharLen((const char*)p))
    if (std::strncmp((const char*)p, (const char*)sub, n) == 0) return (unsigned char*)p;
  return nullptr;
}

unsigned char* _mbspbrk(const unsigned char* str, const unsigned char* set) {
  if (!str || !set) return nullptr;
  for (const uchar* p = str; *p; p += MbCharLen((const char*)p))
    if (InSet(CharValue(p), set)) return (unsigned char*)p;
  return nullptr;
}

size_t _mbsspn(const unsigned char* str, const unsigned char* set) {
  if (!str || !set) return 0;
  const uchar* p = str;
  while (*p && InSet(CharValue(p), set)) p += MbCharLen((const char*)p);
  return (size_t)(p - str);
}

size_t _mbscspn(const unsigned char* str, const unsigned char* set) {
  if (!str) return 0;
  const uchar* p = str;
  while (*p && !(set && InSet(CharValue(p), set))) p += MbCharLen((const char*)p);
  return (size_t)(p - str);
}

unsigned char* _mbstok(unsigned char* str, const unsigned char* delim) {
  // A non-null str starts a new run and drops any earlier position on this thread, so two
  // tokenizing runs on one thread cannot be interleaved.
  uchar* p = str ? str : t_mbstokNext;
  if (!p || !delim) return nullptr;
  p += _mbsspn(p, delim);
  if (!*p) {
    t_mbstokNext = nullptr;
    return nullptr;
  }
  uchar* end = p + _mbscspn(p, delim);
  if (*end) {
    size_t n = MbCharLen((const char*)end);
    // A double-byte delimiter is cleared in full, so no stray trail byte is left behind. The next
    // call resumes after it, and _mbsspn then skips any further delimiters, so empty tokens are
    // never returned.
    for (size_t i = 0; i < n; ++i) end[i] = 0;
    t_mbstokNext = end + n;
  } else {
    // The last token ends at the terminator. The next call finds no text there, resets the
    // position and returns null.
    t_mbstokNext = end;
  }
  return p;
}

// With the largest size_t as the limit, only a difference or the terminator ends the comparison.
// The variants below differ in whether ASCII case is folded and whether count means characters or
// bytes.
int _mbscmp(const unsigned char* a, const unsigned char* b) { return CompareMb(a, b, (size_t)-1, false, true); }
int _mbsicmp(const unsigned char* a, const unsigned char* b) { return CompareMb(a, b, (size_t)-1, true, true); }
int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t count) { return CompareMb(a, b, count, false, true); }
int _mbsnicmp(const unsigned char* a, const unsigned char* b, size_t count) { return CompareMb(a, b, count, true, true); }
int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count) { return CompareMb(a, b, count, false, false); }
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count) { return CompareMb(a, b, count, true, false); }

unsigned char* _mbsupr(unsigned char* str) { return CaseMap(str, true); }
unsigned char* _mbslwr(unsigned char* str) { return CaseMap(str, false); }

unsigned char* _mbsrev(unsigned char* str) {
  if (!str) return str;
  size_t n = std::strlen((char*)str);
  uchar small[256];
  // Strings shorter than 256 bytes use the stack buffer. If the allocation for a longer one fails,
  // the string is returned unreversed.
  uchar* tmp = n < sizeof(small) ? small : (uchar*)std::malloc(n + 1);
  if (!tmp) return str;
  std::memcpy(tmp, str, n + 1);
  // Characters in reverse order, each double-byte character kept intact.
  for (size_t i = 0; i < n;) {
    size_t len = MbCharLen((const char*)tmp + i);
    // A character at offset i with length len ends up at n - i - len. For 41 B0 A1, n is 3: 41
    // goes to offset 2 and B0 A1 to offset 0, giving B0 A1 41.
    std::memcpy(str + n - i - len, tmp + i, len);
    i += len;
  }
  if (tmp != small) std::free(tmp);
  return str;
}

unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* src, size_t count) {
  if (!dest || !src) return dest;
  size_t i = 0;
  while (i < count && src[i]) {
    size_t n = MbCharLen((const char*)src + i);
    if (i + n > count) break;  // never copy half a character
    for (size_t k = 0; k < n; ++k) dest[i + k] = src[i + k];
    i += n;
  }
  // With count 3 and source B0 A1 B0 A2, two bytes are copied and the third is padded with 0. When
  // the copied characters fill count exactly, no terminator is written.
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

unsigned char* _mbsnbcat(unsigned char* dest, const unsigned char* src, size_t count) {
  if (!dest || !src) return dest;
  uchar* d = dest + std::strlen((char*)dest);
  size_t i = 0;
  while (i < count && src[i]) {
    size_t n = MbCharLen((const char*)src + i);
    if (i + n > count) break;
    for (size_t k = 0; k < n; ++k) d[i + k] = src[i + k];
    i += n;
  }
  // The terminator is written in addition to the count bytes, so dest needs room for its own text,
  // up to count bytes more, and one for the NUL.
  d[i] = 0;
  return dest;
}

unsigned char* _mbsncpy(unsigned char* dest, const unsigned char* src, size_t count) {
  if (!dest || !src) return dest;
  size_t i = 0, chars = 0;
  while (chars < count && src[i]) {
    size_t n = MbCharLen((const char*)src + i);
    // count is in characters, so dest may need up to twice that many bytes. No terminator is added
    // when src has count characters or more.
    for (size_t k = 0; k < n; ++k) dest[i + k] = src[i + k];
    i += n;
    ++chars;
  }
  // Pad with terminators for the characters not copied, as strncpy does.
  for (; chars < count; ++chars) dest[i++] = 0;
  return dest;
}

unsigned char* _mbscpy(unsigned char* dest, const unsigned char* src) {
  // Plain byte copying is enough here, since a zero byte is never taken as a trail byte and so
  // always ends the text.
  return (unsigned char*)std::strcpy((char*)dest, (const char*)src);
}
unsigned char* _mbscat(unsigned char* dest, const unsigned char* src) {
  return (unsigned char*)std::strcat((char*)dest, (const char*)src);
}
// The copy comes from strdup, so the caller owns it and releases it with free.
unsigned char* _mbsdup(const unsigned char* str) { return str ? (unsigned char*)strdup((const char*)str) : nullptr; }

// Double-byte values pass through unchanged, including those for full-width letters, which
// WideToUpper does map.
unsigned int _mbctoupper(unsigned int c) { return c < 0x100 ? (uchar)AsciiUpper((char)c) : c; }
unsigned int _mbctolower(unsigned int c) { return c < 0x100 ? (uchar)AsciiLower((char)c) : c; }
int _ismbcspace(unsigned int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA1A1 ? 1 : 0; }
int _ismbcdigit(unsigned int c) { return (c >= '0' && c <= '9') ? 1 : 0; }
int _ismbcalpha(unsigned int c) { return (c < 0x100 && IsCharAlphaA((CHAR)c)) ? 1 : 0; }
