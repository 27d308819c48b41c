/*
 * Implements a string object whose copies share one reference-counted block holding the BSTR and a
 * GBK version made on first request. Copying only raises the count; concatenation and assignment
 * of new text move the object to another block, so the other sharers keep theirs. The last holder
 * to let go deletes the block and both texts. Allocation failures are reported through
 * _com_issue_error.
 */
#include "platform/com/bstr_t.h"

#include <cstring>

#include "platform/com/com_error.h"
#include "platform/com/variant_t.h"

namespace _com_util {

BSTR ConvertStringToBSTR(const char* pSrc) {
  if (!pSrc) return nullptr;
  BSTR b = platform::com::BstrFromGbk(pSrc);
  // Null input was handled above, so a null result here can only mean a failed allocation.
  if (!b) _com_issue_error(E_OUTOFMEMORY);
  return b;
}

char* ConvertBSTRToString(BSTR pSrc) {
  if (!pSrc) return nullptr;
  std::string s = platform::com::GbkFromBstr(pSrc);
  // The caller owns the result and must free it with delete[]. The extra byte is for the
  // terminator.
  char* out = new char[s.size() + 1];
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace _com_util

_bstr_t::Data_t::~Data_t() {
  SysFreeString(wstr);
  // The narrow text comes from new char[], so it needs delete[], whereas the wide one belongs to
  // the BSTR allocator.
  delete[] str.load();
}

namespace {
BSTR copyOf(BSTR s) {
  if (!s) return nullptr;
  BSTR n = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s));
  if (!n) _com_issue_error(E_OUTOFMEMORY);
  return n;
}
}  // namespace

_bstr_t::_bstr_t(const _bstr_t& s) noexcept : m_Data(s.m_Data) {
  if (m_Data) ++m_Data->refs;
}

_bstr_t::_bstr_t(const char* s) : m_Data(new Data_t) { m_Data->wstr = _com_util::ConvertStringToBSTR(s); }

_bstr_t::_bstr_t(const WCHAR* s) : m_Data(new Data_t) {
  if (s) {
    m_Data->wstr = SysAllocString(s);
    if (!m_Data->wstr) {
      // The destructor does not run for an object whose constructor throws, so the block has to be
      // freed here.
      delete m_Data;
      _com_issue_error(E_OUTOFMEMORY);
    }
  }
}

_bstr_t::_bstr_t(const _variant_t& var) : m_Data(nullptr) {
  if (var.vt == VT_BSTR) {
    *this = _bstr_t(var.bstrVal, true);
    return;
  }
  _variant_t tmp;
  tmp.ChangeType(VT_BSTR, &var);
  m_Data = new Data_t;
  m_Data->wstr = tmp.bstrVal;
  // The string now belongs to m_Data; marking tmp empty keeps its destructor from freeing it.
  tmp.vt = VT_EMPTY;
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) : m_Data(new Data_t) { m_Data->wstr = fCopy ? copyOf(bstr) : bstr; }

// Gives up this object's share and leaves it empty; the block survives as long as another object
// counts on it.
void _bstr_t::_Free() noexcept {
  if (m_Data && --m_Data->refs == 0) delete m_Data;
  m_Data = nullptr;
}

_bstr_t& _bstr_t::operator=(const _bstr_t& s) noexcept {
  // Objects that already share a block need no change to the count.
  if (m_Data != s.m_Data) {
    if (s.m_Data) ++s.m_Data->refs;
    _Free();
    m_Data = s.m_Data;
  }
  return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& s) noexcept {
  // Without this test a self-move would free the block and then lose the pointer to it.
  if (this != &s) {
    _Free();
    m_Data = s.m_Data;
    s.m_Data = nullptr;
  }
  return *this;
}

_bstr_t& _bstr_t::operator=(const char* s) { return *this = _bstr_t(s); }
_bstr_t& _bstr_t::operator=(const WCHAR* s) { return *this = _bstr_t(s); }
_bstr_t& _bstr_t::operator=(const _variant_t& var) { return *this = _bstr_t(var); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& s) { return *this = *this + s; }

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
  UINT a = length(), b = s.length();
  // Lengths come from the byte prefix, so embedded zeros survive. Two empty operands give an
  // empty, non-null string.
  BSTR n = SysAllocStringLen(nullptr, a + b);
  if (!n) _com_issue_error(E_OUTOFMEMORY);
  // A length of zero may mean that there is no block at all, so m_Data is not touched then.
  if (a) std::memcpy(n, m_Data->wstr, a * sizeof(WCHAR));
  if (b) std::memcpy(n + a, s.m_Data->wstr, b * sizeof(WCHAR));
  return _bstr_t(n, false);
}

_bstr_t operator+(const char* s1, const _bstr_t& s2) { return _bstr_t(s1) + s2; }
_bstr_t operator+(const WCHAR* s1, const _bstr_t& s2) { return _bstr_t(s1) + s2; }

_bstr_t::operator const WCHAR*() const noexcept { return m_Data ? m_Data->wstr : nullptr; }
_bstr_t::operator WCHAR*() const noexcept { return m_Data ? m_Data->wstr : nullptr; }

// Converts on first use and stores the result in the shared block, so later calls on any sharer
// return the same pointer. That pointer belongs to the block and must not be freed by the caller.
_bstr_t::operator const char*() const {
  if (!m_Data) return nullptr;
  char* s = m_Data->str.load();
  if (s || !m_Data->wstr) return s;
  char* made = _com_util::ConvertBSTRToString(m_Data->wstr);
  // Another thread may have converted the same shared text meanwhile.
  if (!m_Data->str.compare_exchange_strong(s, made)) {
    // The failed exchange has loaded the winner's pointer into s, so this thread drops its own
    // buffer and returns the stored one.
    delete[] made;
    return s;
  }
  return made;
}

_bstr_t::operator char*() const { return const_cast<char*>(static_cast<const char*>(*this)); }

bool _bstr_t::operator!() const noexcept { return !m_Data || !m_Data->wstr; }

// Orders by UTF-16 code unit, without regard to language or case. When one text begins the other,
// the shorter comes first: "ab" against "abc" gives -1. Null and empty compare equal.
int _bstr_t::compare(const _bstr_t& s) const noexcept {
  UINT a = length(), b = s.length();
  const WCHAR* x = a ? m_Data->wstr : nullptr;
  const WCHAR* y = b ? s.m_Data->wstr : nullptr;
  UINT n = a < b ? a : b;
  for (UINT i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

unsigned int _bstr_t::length() const noexcept { return m_Data ? SysStringLen(m_Data->wstr) : 0; }

BSTR _bstr_t::copy(bool fCopy) const {
  if (!m_Data) return nullptr;
  // Without fCopy the caller only borrows the string and must not free it.
  return fCopy ? copyOf(m_Data->wstr) : m_Data->wstr;
}

void _bstr_t::Assign(BSTR s) {
  if (m_Data && m_Data->wstr == s) return;
  *this = _bstr_t(s, true);
}

BSTR& _bstr_t::GetBSTR() {
  if (!m_Data) m_Data = new Data_t;
  return m_Data->wstr;
}

BSTR* _bstr_t::GetAddress() {
  // Moving to a fresh block means that a callee writing through the address cannot overwrite text
  // other objects share.
  _Free();
  m_Data = new Data_t;
  return &m_Data->wstr;
}

void _bstr_t::Attach(BSTR s) {
  _Free();
  m_Data = new Data_t;
  m_Data->wstr = s;
}

BSTR _bstr_t::Detach() {
  if (!m_Data) return nullptr;
  BSTR s;
  // A sole owner can hand its string over without copying. In both cases the caller receives a
  // string it must release with SysFreeString, and this object ends up empty.
  if (m_Data->refs == 1) {
    s = m_Data->wstr;
    m_Data->wstr = nullptr;
  } else {
    s = copyOf(m_Data->wstr);  // others still share the text
  }
  _Free();
  return s;
}

unsigned long _bstr_t::RefCount() const noexcept { return m_Data ? m_Data->refs.load() : 0; }
