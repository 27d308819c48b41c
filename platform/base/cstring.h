// The class library's string: CString (multi-byte, GBK, lengths in bytes)
// and CStringW (UTF-16). One pointer wide, reference counted with copy on
// write, so copies are cheap and the object may be relocated with memcpy
// (collections move their elements that way). Narrow <-> wide conversions
// go through code page 936.
#pragma once

#include <cstdarg>
#include <type_traits>

#include "platform/base/wintypes.h"

#ifndef LoadString
#define LoadString LoadStringA
#endif

namespace platform {
// Shared header in front of every non-empty string's characters.
struct CStringData {
  long nRefs;         // < 0: locked by LockBuffer, never shared
  int nDataLength;    // characters, not counting the terminator
  int nAllocLength;   // characters that fit, not counting the terminator
  void* data() { return this + 1; }
};
}  // namespace platform

template <typename XCHAR>
class CStringT {
 public:
  using XCHAR_T = XCHAR;
  using YCHAR = std::conditional_t<std::is_same_v<XCHAR, char>, WCHAR, char>;
  using PXSTR = XCHAR*;
  using PCXSTR = const XCHAR*;
  using PYSTR = YCHAR*;
  using PCYSTR = const YCHAR*;

  CStringT() noexcept;
  CStringT(const CStringT& src) noexcept;
  CStringT(CStringT&& src) noexcept;
  CStringT(const XCHAR* psz);
  CStringT(const YCHAR* psz);
  CStringT(const unsigned char* psz);
  CStringT(const XCHAR* pch, int nLength);
  CStringT(const YCHAR* pch, int nLength);
  CStringT(XCHAR ch, int nRepeat = 1);
  CStringT(const CStringT<YCHAR>& src);
  ~CStringT();

  CStringT& operator=(const CStringT& src) noexcept;
  CStringT& operator=(CStringT&& src) noexcept;
  CStringT& operator=(const XCHAR* psz);
  CStringT& operator=(const YCHAR* psz);
  CStringT& operator=(const unsigned char* psz);
  CStringT& operator=(XCHAR ch);
  CStringT& operator=(const CStringT<YCHAR>& src);

  CStringT& operator+=(const CStringT& s);
  CStringT& operator+=(const XCHAR* psz);
  CStringT& operator+=(const YCHAR* psz);
  CStringT& operator+=(XCHAR ch);

  // Access
  int GetLength() const noexcept { return Header()->nDataLength; }
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  void Empty();
  XCHAR GetAt(int iChar) const;
  void SetAt(int iChar, XCHAR ch);
  XCHAR operator[](int iChar) const { return GetAt(iChar); }
  operator const XCHAR*() const noexcept { return m_pszData; }
  const XCHAR* GetString() const noexcept { return m_pszData; }
  int GetAllocLength() const noexcept { return Header()->nAllocLength; }
  void SetString(const XCHAR* psz);
  void SetString(const XCHAR* pch, int nLength);
  void Append(const XCHAR* psz);
  void Append(const XCHAR* pch, int nLength);
  void Append(const CStringT& s);
  void AppendChar(XCHAR ch);
  void Truncate(int nNewLength);

  // Comparison: ordinal, NoCase folds ASCII letters only. Collate uses the
  // same order: GBK byte order is the pinned locale's order for Chinese
  // text (pinyin for the common characters).
  int Compare(const XCHAR* psz) const;
  int CompareNoCase(const XCHAR* psz) const;
  int Collate(const XCHAR* psz) const;
  int CollateNoCase(const XCHAR* psz) const;

  // Search. Narrow forms are double-byte aware: a trail byte never matches.
  int Find(XCHAR ch, int iStart = 0) const;
  int Find(const XCHAR* pszSub, int iStart = 0) const;
  int ReverseFind(XCHAR ch) const;
  int FindOneOf(const XCHAR* pszCharSet) const;

  // Extraction
  CStringT Left(int nCount) const;
  CStringT Mid(int iFirst) const;
  CStringT Mid(int iFirst, int nCount) const;
  CStringT Right(int nCount) const;
  CStringT SpanIncluding(const XCHAR* pszCharSet) const;
  CStringT SpanExcluding(const XCHAR* pszCharSet) const;
  CStringT Tokenize(const XCHAR* pszTokens, int& iStart) const;

  // Modification
  CStringT& MakeUpper();
  CStringT& MakeLower();
  CStringT& MakeReverse();
  int Replace(XCHAR chOld, XCHAR chNew);
  int Replace(const XCHAR* pszOld, const XCHAR* pszNew);
  int Remove(XCHAR chRemove);
  int Insert(int iIndex, XCHAR ch);
  int Insert(int iIndex, const XCHAR* psz);
  int Delete(int iIndex, int nCount = 1);
  CStringT& Trim();
  CStringT& Trim(XCHAR chTarget);
  CStringT& Trim(const XCHAR* pszTargets);
  CStringT& TrimLeft();
  CStringT& TrimLeft(XCHAR chTarget);
  CStringT& TrimLeft(const XCHAR* pszTargets);
  CStringT& TrimRight();
  CStringT& TrimRight(XCHAR chTarget);
  CStringT& TrimRight(const XCHAR* pszTargets);

  // Formatting through the platform's printf engine (Win32 conventions:
  // %s is XCHAR text, %S the other width, %ld is 32 bits).
  void Format(const XCHAR* pszFormat, ...);
  void FormatV(const XCHAR* pszFormat, va_list args);
  void AppendFormat(const XCHAR* pszFormat, ...);
  void AppendFormatV(const XCHAR* pszFormat, va_list args);
  // Format with a string-table id; the string comes from LoadString, which
  // the resources library provides (only code that uses it links it).
  template <typename ID, typename = std::enable_if_t<(std::is_integral_v<ID> || std::is_enum_v<ID>) && !std::is_same_v<ID, XCHAR>>>
  void Format(ID nFormatID, ...) {
    CStringT fmt;
    fmt.LoadStringA((UINT)nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(fmt, args);
    va_end(args);
  }

  // Buffer access
  XCHAR* GetBuffer();
  XCHAR* GetBuffer(int nMinBufferLength);
  XCHAR* GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);
  XCHAR* LockBuffer();
  void UnlockBuffer();
  void Preallocate(int nLength);
  void FreeExtra();

  // Defined by the resources library (string tables). The neutral name
  // LoadString is a macro for this member.
  BOOL LoadStringA(UINT nID);

  // Hidden friends: concatenation and comparison with XCHAR text.
  friend CStringT operator+(const CStringT& a, const CStringT& b) { return Concat(a.m_pszData, a.GetLength(), b.m_pszData, b.GetLength()); }
  friend CStringT operator+(const CStringT& a, const XCHAR* b) { return Concat(a.m_pszData, a.GetLength(), b, SafeLen(b)); }
  friend CStringT operator+(const XCHAR* a, const CStringT& b) { return Concat(a, SafeLen(a), b.m_pszData, b.GetLength()); }
  friend CStringT operator+(const CStringT& a, XCHAR b) { return Concat(a.m_pszData, a.GetLength(), &b, 1); }
  friend CStringT operator+(XCHAR a, const CStringT& b) { return Concat(&a, 1, b.m_pszData, b.GetLength()); }

  friend bool operator==(const CStringT& a, const CStringT& b) { return a.GetLength() == b.GetLength() && a.Compare(b) == 0; }
  friend bool operator==(const CStringT& a, const XCHAR* b) { return a.Compare(b) == 0; }
  friend bool operator==(const XCHAR* a, const CStringT& b) { return b.Compare(a) == 0; }
  friend bool operator==(const CStringT& a, XCHAR b) { return a.GetLength() == 1 && a.m_pszData[0] == b; }
  friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
  friend bool operator!=(const CStringT& a, const XCHAR* b) { return a.Compare(b) != 0; }
  friend bool operator!=(const XCHAR* a, const CStringT& b) { return b.Compare(a) != 0; }
  friend bool operator!=(const CStringT& a, XCHAR b) { return !(a == b); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
  friend bool operator<(const CStringT& a, const XCHAR* b) { return a.Compare(b) < 0; }
  friend bool operator<(const XCHAR* a, const CStringT& b) { return b.Compare(a) > 0; }
  friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
  friend bool operator>(const CStringT& a, const XCHAR* b) { return a.Compare(b) > 0; }
  friend bool operator>(const XCHAR* a, const CStringT& b) { return b.Compare(a) < 0; }
  friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
  friend bool operator<=(const CStringT& a, const XCHAR* b) { return a.Compare(b) <= 0; }
  friend bool operator<=(const XCHAR* a, const CStringT& b) { return b.Compare(a) >= 0; }
  friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }
  friend bool operator>=(const CStringT& a, const XCHAR* b) { return a.Compare(b) >= 0; }
  friend bool operator>=(const XCHAR* a, const CStringT& b) { return b.Compare(a) <= 0; }

 private:
  platform::CStringData* Header() const noexcept { return reinterpret_cast<platform::CStringData*>(m_pszData) - 1; }
  static int SafeLen(const XCHAR* psz) noexcept;
  static CStringT Concat(const XCHAR* a, int na, const XCHAR* b, int nb);
  void Release() noexcept;
  void Attach(platform::CStringData* p) noexcept;
  // Makes the buffer unshared with room for nLength characters, keeping the
  // current contents (truncated to nLength); returns the characters.
  XCHAR* PrepareWrite(int nLength);
  void SetLength(int nLength);

  XCHAR* m_pszData;
};

typedef CStringT<char> CString;
typedef CString CStringA;
typedef CStringT<WCHAR> CStringW;

extern template class CStringT<char>;
extern template class CStringT<WCHAR>;

static_assert(sizeof(CString) == sizeof(void*));
