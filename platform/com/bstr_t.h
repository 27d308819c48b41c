// _bstr_t: a reference-counted BSTR wrapper. Copies share one string; the
// multi-byte (GBK) form is converted on first request and kept with it.
#pragma once

#include <atomic>

#include "platform/com/bstr.h"

class _variant_t;

namespace _com_util {
BSTR ConvertStringToBSTR(const char* pSrc);  // GBK -> new BSTR
char* ConvertBSTRToString(BSTR pSrc);        // new[]'d GBK text; delete[] it
}  // namespace _com_util

class _bstr_t {
 public:
  _bstr_t() noexcept : m_Data(nullptr) {}
  _bstr_t(const _bstr_t& s) noexcept;
  _bstr_t(_bstr_t&& s) noexcept : m_Data(s.m_Data) { s.m_Data = nullptr; }
  _bstr_t(const char* s);
  _bstr_t(const WCHAR* s);
  _bstr_t(const _variant_t& var);
  _bstr_t(BSTR bstr, bool fCopy);
  ~_bstr_t() { _Free(); }

  _bstr_t& operator=(const _bstr_t& s) noexcept;
  _bstr_t& operator=(_bstr_t&& s) noexcept;
  _bstr_t& operator=(const char* s);
  _bstr_t& operator=(const WCHAR* s);
  _bstr_t& operator=(const _variant_t& var);

  _bstr_t& operator+=(const _bstr_t& s);
  _bstr_t operator+(const _bstr_t& s) const;
  friend _bstr_t operator+(const char* s1, const _bstr_t& s2);
  friend _bstr_t operator+(const WCHAR* s1, const _bstr_t& s2);

  operator const WCHAR*() const noexcept;
  operator WCHAR*() const noexcept;
  operator const char*() const;
  operator char*() const;

  bool operator!() const noexcept;
  // Null and empty compare equal, as both have no characters.
  int compare(const _bstr_t& s) const noexcept;
  bool operator==(const _bstr_t& s) const noexcept { return compare(s) == 0; }
  bool operator!=(const _bstr_t& s) const noexcept { return compare(s) != 0; }
  bool operator<(const _bstr_t& s) const noexcept { return compare(s) < 0; }
  bool operator>(const _bstr_t& s) const noexcept { return compare(s) > 0; }
  bool operator<=(const _bstr_t& s) const noexcept { return compare(s) <= 0; }
  bool operator>=(const _bstr_t& s) const noexcept { return compare(s) >= 0; }
  bool operator==(const char* s) const { return compare(_bstr_t(s)) == 0; }
  bool operator!=(const char* s) const { return compare(_bstr_t(s)) != 0; }
  bool operator==(const WCHAR* s) const { return compare(_bstr_t(s)) == 0; }
  bool operator!=(const WCHAR* s) const { return compare(_bstr_t(s)) != 0; }
  bool operator==(std::nullptr_t) const noexcept { return length() == 0; }
  bool operator!=(std::nullptr_t) const noexcept { return length() != 0; }

  // Characters, not counting the terminator.
  unsigned int length() const noexcept;
  // A new BSTR the caller owns (fCopy), or the wrapped one itself.
  BSTR copy(bool fCopy = true) const;
  void Assign(BSTR s);
  // The wrapped BSTR; an empty wrapper gets a null one to fill in.
  BSTR& GetBSTR();
  // Drops the current text and answers where to store a new BSTR.
  BSTR* GetAddress();
  void Attach(BSTR s);
  BSTR Detach();
  // How many _bstr_t share the text (0 when null).
  unsigned long RefCount() const noexcept;

 private:
  struct Data_t {
    std::atomic<unsigned long> refs{1};
    BSTR wstr = nullptr;
    mutable std::atomic<char*> str{nullptr};
    ~Data_t();
  };
  void _Free() noexcept;
  Data_t* m_Data;
};

inline bool operator==(const char* a, const _bstr_t& b) { return b == a; }
inline bool operator!=(const char* a, const _bstr_t& b) { return b != a; }
inline bool operator==(const WCHAR* a, const _bstr_t& b) { return b == a; }
inline bool operator!=(const WCHAR* a, const _bstr_t& b) { return b != a; }
