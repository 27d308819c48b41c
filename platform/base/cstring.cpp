// CString / CStringW: reference-counted buffers with copy on write. The
// narrow string walks whole GBK characters in every search, case mapping and
// trim so a trail byte is never taken for an ASCII character.
#include "platform/base/cstring.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/format.h"
#include "platform/base/mbcs.h"

using platform::CStringData;

namespace {

// The shared empty string: never freed, never written.
struct NilString {
  CStringData h;
  // Storage behind the header that reads as a terminator in narrow and wide strings alike.
  char16_t zero[4];
};
NilString g_nil = {{0, 0, 0}, {0, 0, 0, 0}};

// Told by address, not by count. Release, SetLength and PrepareWrite test this so that the shared
// block is not freed, resized or written.
inline bool IsNil(const CStringData* h) { return h == &g_nil.h; }

template <typename X>
struct Traits;

template <>
struct Traits<char> {
  // Steps over a whole character and stays put on the terminator, so a loop cannot run past the
  // end.
  static const char* Next(const char* p) { return p + (*p ? platform::MbCharLen(p) : 0); }
  static bool IsSpace(unsigned c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
  static unsigned CharAt(const char* p) {
    size_t n = platform::MbCharLen(p);
    return n == 2 ? ((unsigned char)p[0] << 8 | (unsigned char)p[1]) : (unsigned char)p[0];
  }
  static const char* FindChar(const char* s, char c) { return (const char*)_mbschr((const unsigned char*)s, (unsigned char)c); }
  static const char* FindLastChar(const char* s, char c) { return (const char*)_mbsrchr((const unsigned char*)s, (unsigned char)c); }
  static const char* FindStr(const char* s, const char* sub) { return (const char*)_mbsstr((const unsigned char*)s, (const unsigned char*)sub); }
  static const char* Pbrk(const char* s, const char* set) { return (const char*)_mbspbrk((const unsigned char*)s, (const unsigned char*)set); }
  static size_t Spn(const char* s, const char* set) { return _mbsspn((const unsigned char*)s, (const unsigned char*)set); }
  static size_t CSpn(const char* s, const char* set) { return _mbscspn((const unsigned char*)s, (const unsigned char*)set); }
  static int Cmp(const char* a, const char* b) { return _mbscmp((const unsigned char*)a, (const unsigned char*)b); }
  static int ICmp(const char* a, const char* b) { return _mbsicmp((const unsigned char*)a, (const unsigned char*)b); }
  static void Upper(char* s) { _mbsupr((unsigned char*)s); }
  static void Lower(char* s) { _mbslwr((unsigned char*)s); }
  static void Reverse(char* s) { _mbsrev((unsigned char*)s); }
  // Counts bytes, so lengths and indices of the narrow string are byte positions, not characters.
  static size_t Len(const char* s) { return std::strlen(s); }
};

template <>
struct Traits<WCHAR> {
  static const WCHAR* Next(const WCHAR* p) { return p + (*p ? 1 : 0); }
  static bool IsSpace(unsigned c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x3000; }
  static unsigned CharAt(const WCHAR* p) { return *p; }
  static const WCHAR* FindChar(const WCHAR* s, WCHAR c) {
    for (; *s; ++s)
      if (*s == c) return s;
    // Looking for zero yields the terminator, as strchr does. Callers that want only real
    // characters therefore check what the result points at as well.
    return c == 0 ? s : nullptr;
  }
  static const WCHAR* FindLastChar(const WCHAR* s, WCHAR c) {
    const WCHAR* r = nullptr;
    for (; *s; ++s)
      if (*s == c) r = s;
    return c == 0 ? s : r;
  }
  static const WCHAR* FindStr(const WCHAR* s, const WCHAR* sub) {
    // An empty text matches at once, so a search that steps on by the length of the match needs
    // its own guard, as in the string form of Replace.
    if (!*sub) return s;
    for (; *s; ++s) {
      const WCHAR* a = s;
      const WCHAR* b = sub;
      while (*a && *a == *b) ++a, ++b;
      if (!*b) return s;
    }
    return nullptr;
  }
  static const WCHAR* Pbrk(const WCHAR* s, const WCHAR* set) {
    for (; *s; ++s)
      if (FindChar(set, *s) && *s) return s;
    return nullptr;
  }
  static size_t Spn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] && FindChar(set, s[n])) ++n;
    return n;
  }
  static size_t CSpn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] && !FindChar(set, s[n])) ++n;
    return n;
  }
  static int Cmp(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    return (int)*a - (int)*b;
  }
  // Folds ASCII letters only; Upper and Lower below use CharUpperW and CharLowerW instead, so the
  // comparison without case does not follow their mapping.
  static WCHAR Fold(WCHAR c) { return (c >= 'A' && c <= 'Z') ? (WCHAR)(c + 32) : c; }
  static int ICmp(const WCHAR* a, const WCHAR* b) {
    while (*a && Fold(*a) == Fold(*b)) ++a, ++b;
    return (int)Fold(*a) - (int)Fold(*b);
  }
  static void Upper(WCHAR* s) {
    // CharUpperW takes a single character in place of a pointer when the upper bits are zero, and
    // returns it mapped the same way. The string thus keeps its length.
    for (; *s; ++s) *s = (WCHAR)(uintptr_t)CharUpperW((LPWSTR)(uintptr_t)*s);
  }
  static void Lower(WCHAR* s) {
    for (; *s; ++s) *s = (WCHAR)(uintptr_t)CharLowerW((LPWSTR)(uintptr_t)*s);
  }
  static void Reverse(WCHAR* s) {
    size_t n = Len(s);
    for (size_t i = 0; i < n / 2; ++i) {
      WCHAR t = s[i];
      s[i] = s[n - 1 - i];
      s[n - 1 - i] = t;
    }
  }
  static size_t Len(const WCHAR* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
  }
};

// One block holds the header and the text. It starts as an empty string with one reference and a
// capacity in characters that excludes the terminator: a request for 5 gets 8, a request for 8
// gets 16.
template <typename X>
CStringData* Alloc(int nLength) {
  if (nLength < 0) nLength = 0;
  // Round up so that appending a few characters does not reallocate.
  int nAlloc = (nLength + 8) & ~7;
  if (nAlloc < nLength) nAlloc = nLength;
  auto* h = (CStringData*)std::malloc(sizeof(CStringData) + ((size_t)nAlloc + 1) * sizeof(X));
  if (!h) std::abort();
  h->nRefs = 1;
  h->nDataLength = 0;
  h->nAllocLength = nAlloc;
  ((X*)h->data())[0] = 0;
  return h;
}

inline int ClampLen(size_t n) { return n > (size_t)(INT_MAX / 4) ? INT_MAX / 4 : (int)n; }

}  // namespace

#define TPL template <typename XCHAR>
#define CS CStringT<XCHAR>

// ---- storage --------------------------------------------------------------

TPL int CS::SafeLen(const XCHAR* psz) noexcept { return psz ? ClampLen(Traits<XCHAR>::Len(psz)) : 0; }

// Takes over the reference p already carries, without counting it and without releasing the old
// block. A string that still owns a block must call Release first or hand its reference on.
TPL void CS::Attach(CStringData* p) noexcept { m_pszData = (XCHAR*)p->data(); }

// Leaves m_pszData pointing at a block that may be gone, so the caller points it elsewhere next or
// is being destroyed.
TPL void CS::Release() noexcept {
  CStringData* h = Header();
  if (IsNil(h)) return;
  // A negative count marks a locked block, which has one owner and is freed directly. The acquire
  // and release order makes the last accesses of other owners finish before the free.
  if (h->nRefs < 0 || __atomic_sub_fetch(&h->nRefs, 1, __ATOMIC_ACQ_REL) == 0) std::free(h);
}

// Gives the caller a buffer that belongs to this string alone and holds at least nLength
// characters plus the terminator. When the block is replaced, the text survives up to nLength but
// pointers into the old block do not. The recorded length is not raised, so callers that add text
// finish with SetLength.
TPL XCHAR* CS::PrepareWrite(int nLength) {
  if (nLength < 0) nLength = 0;
  CStringData* h = Header();
  bool shared = !IsNil(h) && h->nRefs > 1;
  // The shared empty block fails whatever the size, so even a request for 0 characters gets a
  // block of its own.
  if (IsNil(h) || shared || h->nAllocLength < nLength) {
    int want = nLength;
    if (!IsNil(h) && !shared && h->nAllocLength < nLength) {
      // Growing an owned buffer: leave headroom for repeated appends.
      int grown = h->nAllocLength + h->nAllocLength / 2;
      // A block of 16 asked for 17 grows to 24, which Alloc rounds to 32.
      if (grown > want) want = grown;
    }
    CStringData* n = Alloc<XCHAR>(want);
    // A shared block can hold more text than the request; the copy is then cut to nLength.
    int keep = h->nDataLength < nLength ? h->nDataLength : nLength;
    std::memcpy(n->data(), m_pszData, (size_t)keep * sizeof(XCHAR));
    n->nDataLength = keep;
    ((XCHAR*)n->data())[keep] = 0;
    if (h->nRefs < 0 && !IsNil(h)) n->nRefs = -1;  // still locked
    // Comes last, because it may free h and the text that were read above.
    Release();
    Attach(n);
  }
  return m_pszData;
}

// Records the length and writes the terminator straight into the block, so the block must not be
// shared: call PrepareWrite first. Lengths beyond the capacity are cut to it.
TPL void CS::SetLength(int nLength) {
  CStringData* h = Header();
  if (IsNil(h)) return;
  if (nLength < 0) nLength = 0;
  if (nLength > h->nAllocLength) nLength = h->nAllocLength;
  h->nDataLength = nLength;
  m_pszData[nLength] = 0;
}

// ---- construction -----------------------------------------------------------

TPL CS::CStringT() noexcept { Attach(&g_nil.h); }

// Copying an ordinary string only adds a reference. A locked one is copied in full, since its
// buffer must keep a single owner.
TPL CS::CStringT(const CStringT& src) noexcept {
  CStringData* h = src.Header();
  if (IsNil(h)) {
    Attach(&g_nil.h);
  } else if (h->nRefs < 0) {
    Attach(&g_nil.h);
    SetString(src.m_pszData, h->nDataLength);
  } else {
    __atomic_add_fetch(&h->nRefs, 1, __ATOMIC_RELAXED);
    m_pszData = src.m_pszData;
  }
}

TPL CS::CStringT(CStringT&& src) noexcept {
  m_pszData = src.m_pszData;
  src.Attach(&g_nil.h);
}

TPL CS::CStringT(const XCHAR* psz) {
  Attach(&g_nil.h);
  // Small integers are string-table ids on the platform; they carry no text here.
  if ((uintptr_t)psz < 0x10000) return;
  SetString(psz, SafeLen(psz));
}

TPL CS::CStringT(const YCHAR* psz) {
  // The empty block goes in first because the assignment below swaps and then releases whatever
  // m_pszData holds.
  Attach(&g_nil.h);
  if ((uintptr_t)psz < 0x10000) return;
  *this = psz;
}

TPL CS::CStringT(const unsigned char* psz) {
  Attach(&g_nil.h);
  *this = psz;
}

TPL CS::CStringT(const XCHAR* pch, int nLength) {
  Attach(&g_nil.h);
  if (pch) SetString(pch, nLength);
}

// Converts through the ANSI code page in two passes, the first of which only asks for the size.
// With an explicit length no terminator is added by the conversion, so SetLength has to write it.
TPL CS::CStringT(const YCHAR* pch, int nLength) {
  Attach(&g_nil.h);
  if (!pch || nLength <= 0) return;
  if constexpr (std::is_same_v<XCHAR, char>) {
    int n = WideCharToMultiByte(CP_ACP, 0, pch, nLength, nullptr, 0, nullptr, nullptr);
    char* p = PrepareWrite(n);
    WideCharToMultiByte(CP_ACP, 0, pch, nLength, p, n, nullptr, nullptr);
    SetLength(n);
  } else {
    int n = MultiByteToWideChar(CP_ACP, 0, pch, nLength, nullptr, 0);
    WCHAR* p = PrepareWrite(n);
    MultiByteToWideChar(CP_ACP, 0, pch, nLength, p, n);
    SetLength(n);
  }
  // Embedded terminators in the source end the text, as on the platform.
  SetLength(SafeLen(m_pszData));
}

TPL CS::CStringT(XCHAR ch, int nRepeat) {
  Attach(&g_nil.h);
  if (nRepeat <= 0) return;
  XCHAR* p = PrepareWrite(nRepeat);
  for (int i = 0; i < nRepeat; ++i) p[i] = ch;
  SetLength(nRepeat);
}

TPL CS::CStringT(const CStringT<YCHAR>& src) : CStringT(src.GetString(), src.GetLength()) {}

TPL CS::~CStringT() { Release(); }

// ---- assignment ---------------------------------------------------------------

TPL CS& CS::operator=(const CStringT& src) noexcept {
  if (m_pszData != src.m_pszData) {
    CStringT tmp(src);
    std::swap(m_pszData, tmp.m_pszData);
  }
  return *this;
}

TPL CS& CS::operator=(CStringT&& src) noexcept {
  // Without this test a self-move would release the block it is about to take.
  if (this != &src) {
    Release();
    m_pszData = src.m_pszData;
    src.Attach(&g_nil.h);
  }
  return *this;
}

TPL CS& CS::operator=(const XCHAR* psz) {
  SetString(psz);
  return *this;
}

TPL CS& CS::operator=(const YCHAR* psz) {
  if ((uintptr_t)psz < 0x10000) {
    Empty();
    return *this;
  }
  int n = 0;
  while (psz[n]) ++n;
  CStringT tmp(psz, n);
  std::swap(m_pszData, tmp.m_pszData);
  return *this;
}

TPL CS& CS::operator=(const unsigned char* psz) {
  // The two branches look alike but pick different overloads: for the narrow string a plain copy,
  // for the wide one a conversion from the ANSI code page.
  if constexpr (std::is_same_v<XCHAR, char>)
    return *this = (const char*)psz;
  else
    return *this = (const char*)psz;
}

TPL CS& CS::operator=(XCHAR ch) {
  SetString(&ch, 1);
  return *this;
}

TPL CS& CS::operator=(const CStringT<YCHAR>& src) {
  CStringT tmp(src);
  std::swap(m_pszData, tmp.m_pszData);
  return *this;
}

TPL CS& CS::operator+=(const CStringT& s) {
  Append(s.m_pszData, s.GetLength());
  return *this;
}

TPL CS& CS::operator+=(const XCHAR* psz) {
  Append(psz);
  return *this;
}

TPL CS& CS::operator+=(const YCHAR* psz) {
  CStringT tmp(psz);
  Append(tmp);
  return *this;
}

TPL CS& CS::operator+=(XCHAR ch) {
  AppendChar(ch);
  return *this;
}

// ---- access -------------------------------------------------------------------

TPL void CS::Empty() {
  Release();
  Attach(&g_nil.h);
}

TPL XCHAR CS::GetAt(int iChar) const {
  // An index equal to the length is allowed and returns the terminator; SetAt refuses it, so the
  // terminator cannot be overwritten there.
  if (iChar < 0 || iChar > GetLength()) return 0;
  return m_pszData[iChar];
}

TPL void CS::SetAt(int iChar, XCHAR ch) {
  if (iChar < 0 || iChar >= GetLength()) return;
  int n = GetLength();
  // Separates the string from other holders of the same block, which keep the old character.
  PrepareWrite(n)[iChar] = ch;
}

TPL void CS::SetString(const XCHAR* psz) {
  if ((uintptr_t)psz < 0x10000) {
    Empty();
    return;
  }
  SetString(psz, SafeLen(psz));
}

TPL void CS::SetString(const XCHAR* pch, int nLength) {
  if (!pch || nLength <= 0) {
    Empty();
    return;
  }
  CStringData* h = Header();
  // Reuse needs sole ownership and enough room. The copy is a memmove, as pch may lie in this same
  // buffer.
  if (!IsNil(h) && h->nRefs == 1 && h->nAllocLength >= nLength) {
    std::memmove(m_pszData, pch, (size_t)nLength * sizeof(XCHAR));
    SetLength(nLength);
    return;
  }
  // Copy before releasing: pch may point into the old buffer.
  CStringData* n = Alloc<XCHAR>(nLength);
  std::memcpy(n->data(), pch, (size_t)nLength * sizeof(XCHAR));
  Release();
  Attach(n);
  SetLength(nLength);
}

TPL void CS::Append(const XCHAR* psz) {
  if ((uintptr_t)psz < 0x10000) return;
  Append(psz, SafeLen(psz));
}

TPL void CS::Append(const XCHAR* pch, int nLength) {
  if (!pch || nLength <= 0) return;
  int old = GetLength();
  // pch may point into our own buffer, which PrepareWrite may move.
  ptrdiff_t off = pch - m_pszData;
  bool inside = off >= 0 && off <= old;
  XCHAR* p = PrepareWrite(old + nLength);
  // The text was copied to the same positions, so the offset still holds: appending the "cd" of
  // "abcd" to itself reads from p + 2.
  if (inside) pch = p + off;
  std::memmove(p + old, pch, (size_t)nLength * sizeof(XCHAR));
  SetLength(old + nLength);
}

TPL void CS::Append(const CStringT& s) { Append(s.m_pszData, s.GetLength()); }

TPL void CS::AppendChar(XCHAR ch) { Append(&ch, 1); }

TPL void CS::Truncate(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  if (nNewLength >= GetLength()) return;
  // Unshares at full length before SetLength writes the terminator, which would otherwise shorten
  // the text of other holders.
  PrepareWrite(GetLength());
  SetLength(nNewLength);
}

// ---- comparison ---------------------------------------------------------------

namespace {
template <typename X>
const X* OrEmpty(const X* p) {
  static const X empty[1] = {0};
  return p ? p : empty;
}
}  // namespace

TPL int CS::Compare(const XCHAR* psz) const { return Traits<XCHAR>::Cmp(m_pszData, OrEmpty(psz)); }
TPL int CS::CompareNoCase(const XCHAR* psz) const { return Traits<XCHAR>::ICmp(m_pszData, OrEmpty(psz)); }
TPL int CS::Collate(const XCHAR* psz) const { return Compare(psz); }
TPL int CS::CollateNoCase(const XCHAR* psz) const { return CompareNoCase(psz); }

// ---- search -------------------------------------------------------------------

TPL int CS::Find(XCHAR ch, int iStart) const {
  // In narrow text iStart must lie on a character boundary, or the walk pairs the wrong bytes. The
  // result counts from the front of the string, not from iStart.
  if (iStart < 0 || iStart >= GetLength()) return -1;
  const XCHAR* p = Traits<XCHAR>::FindChar(m_pszData + iStart, ch);
  // A zero ch would match the terminator; that counts as not found.
  return p && *p ? (int)(p - m_pszData) : -1;
}

TPL int CS::Find(const XCHAR* pszSub, int iStart) const {
  if (!pszSub || iStart < 0 || iStart > GetLength()) return -1;
  const XCHAR* p = Traits<XCHAR>::FindStr(m_pszData + iStart, pszSub);
  return p ? (int)(p - m_pszData) : -1;
}

TPL int CS::ReverseFind(XCHAR ch) const {
  const XCHAR* p = Traits<XCHAR>::FindLastChar(m_pszData, ch);
  return p && *p ? (int)(p - m_pszData) : -1;
}

TPL int CS::FindOneOf(const XCHAR* pszCharSet) const {
  if (!pszCharSet) return -1;
  const XCHAR* p = Traits<XCHAR>::Pbrk(m_pszData, pszCharSet);
  return p ? (int)(p - m_pszData) : -1;
}

// ---- extraction -----------------------------------------------------------------

TPL CS CS::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  // Asking for the whole string shares the block instead of copying, unless the block is locked.
  if (nCount >= GetLength()) return *this;
  return CStringT(m_pszData, nCount);
}

// With a start past the end the count turns negative, and the other overload makes it 0: start 7
// in 5 characters gives -2 and an empty result.
TPL CS CS::Mid(int iFirst) const { return Mid(iFirst, GetLength() - (iFirst < 0 ? 0 : iFirst)); }

TPL CS CS::Mid(int iFirst, int nCount) const {
  if (iFirst < 0) iFirst = 0;
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (iFirst > len) iFirst = len;
  if (nCount > len - iFirst) nCount = len - iFirst;
  if (iFirst == 0 && nCount == len) return *this;
  return CStringT(m_pszData + iFirst, nCount);
}

TPL CS CS::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (nCount >= len) return *this;
  return CStringT(m_pszData + len - nCount, nCount);
}

TPL CS CS::SpanIncluding(const XCHAR* pszCharSet) const {
  return Left((int)Traits<XCHAR>::Spn(m_pszData, OrEmpty(pszCharSet)));
}

TPL CS CS::SpanExcluding(const XCHAR* pszCharSet) const {
  return Left((int)Traits<XCHAR>::CSpn(m_pszData, OrEmpty(pszCharSet)));
}

// iStart is the cursor of the walk: start at 0 and call until it comes back as -1. In "a,,b" split
// at ",", the calls give "a" with iStart 2, "b" with iStart 5, then an empty string with -1. Runs
// of delimiters thus yield no empty tokens.
TPL CS CS::Tokenize(const XCHAR* pszTokens, int& iStart) const {
  int len = GetLength();
  if (iStart >= 0 && iStart < len) {
    if (!pszTokens || !*pszTokens) {
      // No delimiters: the rest is one token, and the walk ends after it.
      CStringT r(m_pszData + iStart, len - iStart);
      iStart = len + 1;
      return r;
    }
    const XCHAR* place = m_pszData + iStart;
    int nIncluding = (int)Traits<XCHAR>::Spn(place, pszTokens);
    if (iStart + nIncluding < len) {
      int iFrom = iStart + nIncluding;
      int nUntil = (int)Traits<XCHAR>::CSpn(m_pszData + iFrom, pszTokens);
      iStart = iFrom + nUntil + 1;
      return Mid(iFrom, nUntil);
    }
  }
  iStart = -1;
  return CStringT();
}

// ---- modification -------------------------------------------------------------

TPL CS& CS::MakeUpper() {
  if (!IsEmpty()) Traits<XCHAR>::Upper(PrepareWrite(GetLength()));
  return *this;
}

TPL CS& CS::MakeLower() {
  if (!IsEmpty()) Traits<XCHAR>::Lower(PrepareWrite(GetLength()));
  return *this;
}

TPL CS& CS::MakeReverse() {
  if (!IsEmpty()) Traits<XCHAR>::Reverse(PrepareWrite(GetLength()));
  return *this;
}

TPL int CS::Replace(XCHAR chOld, XCHAR chNew) {
  if (chOld == chNew || IsEmpty()) return 0;
  int count = 0;
  for (const XCHAR* p = m_pszData; *p; p = Traits<XCHAR>::Next(p)) {
    // Only a character one unit wide can match, so a trail byte equal to chOld is passed over with
    // its lead byte.
    if (Traits<XCHAR>::Next(p) == p + 1 && *p == chOld) ++count;
  }
  if (!count) return 0;
  XCHAR* s = PrepareWrite(GetLength());
  for (XCHAR* p = s; *p; p = (XCHAR*)Traits<XCHAR>::Next(p)) {
    if (Traits<XCHAR>::Next(p) == p + 1 && *p == chOld) *p = chNew;
  }
  // Replacing with a terminator ends the string there, as on the platform.
  if (chNew == 0) SetLength(SafeLen(s));
  return count;
}

TPL int CS::Replace(const XCHAR* pszOld, const XCHAR* pszNew) {
  int nOld = SafeLen(pszOld);
  // An empty search text would match at the same place for ever.
  if (nOld == 0 || IsEmpty()) return 0;
  int nNew = SafeLen(pszNew);
  int count = 0;
  for (const XCHAR* p = Traits<XCHAR>::FindStr(m_pszData, pszOld); p; p = Traits<XCHAR>::FindStr(p + nOld, pszOld)) ++count;
  if (!count) return 0;
  int len = GetLength();
  CStringT out;
  // The exact size is known from the count: "a.b.c" with "." replaced by "--" needs 5 + 2 * (2 -
  // 1) = 7. Building in a second string keeps pszOld and pszNew readable even if they point into
  // this one.
  XCHAR* d = out.PrepareWrite(len + count * (nNew - nOld));
  const XCHAR* src = m_pszData;
  for (const XCHAR* p = Traits<XCHAR>::FindStr(src, pszOld); p; p = Traits<XCHAR>::FindStr(src, pszOld)) {
    std::memcpy(d, src, (size_t)(p - src) * sizeof(XCHAR));
    d += p - src;
    if (nNew) std::memcpy(d, pszNew, (size_t)nNew * sizeof(XCHAR));
    d += nNew;
    src = p + nOld;
  }
  size_t rest = (size_t)(m_pszData + len - src);
  std::memcpy(d, src, rest * sizeof(XCHAR));
  out.SetLength(len + count * (nNew - nOld));
  std::swap(m_pszData, out.m_pszData);
  return count;
}

TPL int CS::Remove(XCHAR chRemove) {
  if (IsEmpty()) return 0;
  XCHAR* s = PrepareWrite(GetLength());
  // d trails p or equals it, so the text can be closed up in place. Double-byte characters move as
  // a unit.
  XCHAR* d = s;
  int count = 0;
  for (XCHAR* p = s; *p;) {
    XCHAR* next = (XCHAR*)Traits<XCHAR>::Next(p);
    if (next == p + 1 && *p == chRemove) {
      ++count;
    } else {
      while (p < next) *d++ = *p++;
    }
    p = next;
  }
  SetLength((int)(d - s));
  return count;
}

TPL int CS::Insert(int iIndex, XCHAR ch) { return Insert(iIndex, CStringT(ch, 1)); }

TPL int CS::Insert(int iIndex, const XCHAR* psz) {
  int n = SafeLen(psz);
  int len = GetLength();
  if (iIndex < 0) iIndex = 0;
  if (iIndex > len) iIndex = len;
  if (n == 0) return len;
  CStringT ins(psz, n);  // psz may point into this string
  XCHAR* p = PrepareWrite(len + n);
  // Opens a gap of n characters; the terminator is not moved, as SetLength writes it at the new
  // end.
  std::memmove(p + iIndex + n, p + iIndex, (size_t)(len - iIndex) * sizeof(XCHAR));
  std::memcpy(p + iIndex, ins.m_pszData, (size_t)n * sizeof(XCHAR));
  SetLength(len + n);
  return len + n;
}

TPL int CS::Delete(int iIndex, int nCount) {
  int len = GetLength();
  if (iIndex < 0) iIndex = 0;
  if (nCount < 0) nCount = 0;
  if (iIndex >= len) return len;
  if (nCount > len - iIndex) nCount = len - iIndex;
  if (nCount == 0) return len;
  XCHAR* p = PrepareWrite(len);
  // "abcdef" with index 1 and count 2 moves the 3 characters "def" down to index 1 and ends as
  // "adef".
  std::memmove(p + iIndex, p + iIndex + nCount, (size_t)(len - iIndex - nCount) * sizeof(XCHAR));
  SetLength(len - nCount);
  return len - nCount;
}

namespace {
// Whether the character at p is one of the targets (whitespace when set is
// null). Multi-byte characters match only as a whole.
template <typename X>
bool IsTarget(const X* p, const X* set, X single, int mode) {
  const X* next = Traits<X>::Next(p);
  // Mode 0 tests for white space, 1 for one character and 2 for a set. The unsigned conversion
  // keeps bytes above 0x7F from being sign-extended.
  if (mode == 0) return next == p + 1 && Traits<X>::IsSpace((std::make_unsigned_t<X>)*p);
  if (mode == 1) return next == p + 1 && *p == single;
  if (next == p + 1) {
    const X* f = Traits<X>::FindChar(set, *p);
    return f && *f;
  }
  for (const X* s = set; *s; s = Traits<X>::Next(s)) {
    if (Traits<X>::Next(s) == s + 2 && s[0] == p[0] && s[1] == p[1]) return true;
  }
  return false;
}
}  // namespace

// One body for nine overloads. The right end is found by walking forward and remembering where the
// last kept character ends, because read backwards a trail byte could pass for a single character.
// For " ab c " begin is at 1 and end at 5, so 4 characters move to the front. A string with
// nothing to trim returns before PrepareWrite and keeps sharing its block.
#define TRIM_IMPL(NAME, ARGDECL, SET, SINGLE, MODE, LEFT, RIGHT)                      \
  TPL CS& CS::NAME(ARGDECL) {                                                         \
    int len = GetLength();                                                            \
    if (len == 0) return *this;                                                       \
    const XCHAR* s = m_pszData;                                                       \
    const XCHAR* begin = s;                                                           \
    if (LEFT)                                                                         \
      while (*begin && IsTarget<XCHAR>(begin, SET, SINGLE, MODE)) begin = Traits<XCHAR>::Next(begin); \
    const XCHAR* end = begin;                                                         \
    if (RIGHT) {                                                                      \
      for (const XCHAR* p = begin; *p; p = Traits<XCHAR>::Next(p))                    \
        if (!IsTarget<XCHAR>(p, SET, SINGLE, MODE)) end = Traits<XCHAR>::Next(p);     \
    } else {                                                                          \
      end = s + len;                                                                  \
    }                                                                                 \
    int nb = (int)(begin - s), ne = (int)(end - s);                                   \
    if (nb == 0 && ne == len) return *this;                                           \
    XCHAR* w = PrepareWrite(len);                                                     \
    std::memmove(w, w + nb, (size_t)(ne - nb) * sizeof(XCHAR));                       \
    SetLength(ne - nb);                                                               \
    return *this;                                                                     \
  }

TRIM_IMPL(Trim, , nullptr, XCHAR(0), 0, true, true)
TRIM_IMPL(Trim, XCHAR chTarget, nullptr, chTarget, 1, true, true)
TRIM_IMPL(Trim, const XCHAR* pszTargets, OrEmpty(pszTargets), XCHAR(0), 2, true, true)
TRIM_IMPL(TrimLeft, , nullptr, XCHAR(0), 0, true, false)
TRIM_IMPL(TrimLeft, XCHAR chTarget, nullptr, chTarget, 1, true, false)
TRIM_IMPL(TrimLeft, const XCHAR* pszTargets, OrEmpty(pszTargets), XCHAR(0), 2, true, false)
TRIM_IMPL(TrimRight, , nullptr, XCHAR(0), 0, false, true)
TRIM_IMPL(TrimRight, XCHAR chTarget, nullptr, chTarget, 1, false, true)
TRIM_IMPL(TrimRight, const XCHAR* pszTargets, OrEmpty(pszTargets), XCHAR(0), 2, false, true)
#undef TRIM_IMPL

// ---- formatting ---------------------------------------------------------------

TPL void CS::FormatV(const XCHAR* pszFormat, va_list args) {
  // Builds the result aside, so an argument may point to this string's present text. An empty or
  // refused result leaves the string empty.
  CStringT tmp;
  tmp.AppendFormatV(pszFormat, args);
  std::swap(m_pszData, tmp.m_pszData);
}

TPL void CS::Format(const XCHAR* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

TPL void CS::AppendFormat(const XCHAR* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
}

TPL void CS::AppendFormatV(const XCHAR* pszFormat, va_list args) {
  if (!pszFormat) return;
  XCHAR stack[512];
  va_list copy;
  // VFormat consumes the list, and long output needs a second pass over it.
  va_copy(copy, args);
  int n = platform::VFormat(stack, 512, pszFormat, copy);
  va_end(copy);
  if (n <= 0) return;  // empty, or a refused directive
  // Relies on n being the full length even when the text was cut: 511 characters fit the stack
  // buffer with their terminator, 512 do not.
  if (n < 512) {
    Append(stack, n);
    return;
  }
  // Long output: format again straight into a buffer of the right size
  // (not our own: an argument may point into this string).
  CStringT big;
  XCHAR* p = big.PrepareWrite(n);
  va_copy(copy, args);
  platform::VFormat(p, (size_t)n + 1, pszFormat, copy);
  va_end(copy);
  big.SetLength(n);
  Append(big);
}

// ---- buffers ------------------------------------------------------------------

TPL XCHAR* CS::GetBuffer() { return PrepareWrite(GetLength()); }

// Asks for at least the present length so that the text is kept. The caller writes through the
// pointer and then calls ReleaseBuffer, since such writes do not update the stored length.
TPL XCHAR* CS::GetBuffer(int nMinBufferLength) {
  int len = GetLength();
  return PrepareWrite(nMinBufferLength > len ? nMinBufferLength : len);
}

// The new length counts at once, but characters beyond the old text have no defined content until
// the caller writes them.
TPL XCHAR* CS::GetBufferSetLength(int nLength) {
  if (nLength < 0) nLength = 0;
  XCHAR* p = PrepareWrite(nLength);
  SetLength(nLength);
  return p;
}

TPL void CS::ReleaseBuffer(int nNewLength) {
  CStringData* h = Header();
  if (IsNil(h)) return;
  if (nNewLength < 0) {
    // The scan stops at the capacity, so a buffer filled to the brim without a terminator still
    // gets a valid length.
    int n = 0;
    while (n < h->nAllocLength && m_pszData[n]) ++n;
    nNewLength = n;
  }
  SetLength(nNewLength);
}

TPL void CS::ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }

TPL XCHAR* CS::LockBuffer() {
  XCHAR* p = PrepareWrite(GetLength());
  // Copies made from now on duplicate the text, and PrepareWrite carries the mark over to a new
  // block. The call above made sure that this is not the shared empty block.
  Header()->nRefs = -1;
  return p;
}

TPL void CS::UnlockBuffer() {
  CStringData* h = Header();
  if (!IsNil(h) && h->nRefs < 0) h->nRefs = 1;
}

TPL void CS::Preallocate(int nLength) {
  int len = GetLength();
  PrepareWrite(nLength > len ? nLength : len);
}

TPL void CS::FreeExtra() {
  CStringData* h = Header();
  // Shared and locked blocks are left alone, as are those with under 16 spare characters.
  if (IsNil(h) || h->nRefs != 1 || h->nAllocLength - h->nDataLength < 16) return;
  if (h->nDataLength == 0) {
    Empty();
    return;
  }
  CStringT tmp(m_pszData, h->nDataLength);
  std::swap(m_pszData, tmp.m_pszData);
}

TPL CS CS::Concat(const XCHAR* a, int na, const XCHAR* b, int nb) {
  CStringT r;
  if (na + nb == 0) return r;
  XCHAR* p = r.PrepareWrite(na + nb);
  if (na) std::memcpy(p, a, (size_t)na * sizeof(XCHAR));
  if (nb) std::memcpy(p + na, b, (size_t)nb * sizeof(XCHAR));
  r.SetLength(na + nb);
  return r;
}

// The member bodies live here and not in the header, so the two instances that other code links to
// have to be created here.
template class CStringT<char>;
template class CStringT<WCHAR>;
