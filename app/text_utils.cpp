// String helpers: joining, splitting, conversions and URL encoding.
#include "app/text_utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"

// Each search starts at `pos`, just past the previous separator, so "a,,b," split at "," gives
// "a", "" and "b"; the final length test is what drops the empty tail.
void SplitString(CString text, CString separator, std::list<CString>& out) {
  int sepLen = separator.GetLength();
  if (sepLen == 0) {
    // No separator to split at: the text is one piece.
    if (!text.IsEmpty()) out.push_back(text);
    return;
  }
  int pos = 0;
  for (;;) {
    int at = text.Find(separator, pos);
    if (at < 0) break;
    out.push_back(text.Mid(pos, at - pos));
    // Stepping over the whole separator keeps matches from overlapping: "aaa" split at "aa" gives
    // "" and then "a".
    pos = at + sepLen;
  }
  if (pos < text.GetLength()) out.push_back(text.Mid(pos));
}

void JoinStrings(const std::list<CString>& items, CString separator, CString& out) {
  if (items.empty()) return;
  auto it = items.begin();
  // The result grows in a local, so `out` may itself be one of the items.
  CString joined = *it;
  for (++it; it != items.end(); ++it) {
    joined += separator;
    joined += *it;
  }
  out = joined;
}

// The test looks at `out`, not at the position in the list: with ',' the parts "a", "" give "a,",
// but "", "a" give just "a".
void JoinStdStrings(std::string& out, const std::vector<std::string>& parts, char separator) {
  for (const auto& p : parts) {
    if (!out.empty()) out += separator;
    out += p;
  }
}

// Each string decides on its own separator, so ("", "x"), ("a", "y") give "a" and "x,y": fields
// line up by position only when neither list begins with an empty value.
void JoinStdStringPairs(std::string& firsts, std::string& seconds,
                        const std::vector<std::pair<std::string, std::string>>& pairs, char separator) {
  for (const auto& [a, b] : pairs) {
    if (!firsts.empty()) firsts += separator;
    firsts += a;
    if (!seconds.empty()) seconds += separator;
    seconds += b;
  }
}

void SplitStdString(const std::string& text, std::vector<std::string>& out, char separator) {
  out.clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < text.size()) out.push_back(text.substr(start));
}

std::string IntToStdString(int value) {
  char buf[50];
  std::snprintf(buf, sizeof(buf), "%d", value);
  return buf;
}

namespace {

std::u16string ToWide(UINT codePage, const char* text) {
  if (!text) return {};
  // With length -1 the count includes the terminator: 0 means failure and 1 an empty text, and
  // both end as an empty string.
  int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (n <= 1) return {};
  std::u16string w(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, 0, text, -1, w.data(), n);
  // The call wrote a terminator too, and it must not count as text: "AB" gives n = 3 and a string
  // of size 2.
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

std::string ToNarrow(UINT codePage, const std::u16string& wide) {
  if (wide.empty()) return {};
  // Length -1 makes the conversion stop at the first NUL in `wide`.
  int n = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.c_str(), -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

}  // namespace

std::string AnsiToUtf8(const char* text) { return ToNarrow(CP_UTF8, ToWide(CP_ACP, text)); }
std::string AnsiToUtf8(const std::string& text) { return AnsiToUtf8(text.c_str()); }
std::string Utf8ToAnsi(const char* text) { return ToNarrow(CP_ACP, ToWide(CP_UTF8, text)); }
std::string Utf8ToAnsi(const std::string& text) { return Utf8ToAnsi(text.c_str()); }
std::u16string AnsiToWide(const char* text) { return ToWide(CP_ACP, text); }
std::u16string AnsiToWide(const std::string& text) { return AnsiToWide(text.c_str()); }

char HexDigitUpper(int value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10));
}

std::string UrlEncode(std::string text) {
  std::string out;
  // A byte becomes at most three characters, so the loop never has to reallocate.
  out.reserve(3 * text.size() + 3);
  for (char ch : text) {
    // Without the unsigned type a byte such as 0xD6 could be negative, and the shift below would
    // not yield the digits D and 6.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    // The C locale's classes, spelled out so no locale setting changes them.
    bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool space = c == ' ' || (c >= '\t' && c <= '\r');
    if (alnum) {
      out += static_cast<char>(c);
    } else if (space) {
      out += '+';
    } else {
      out += '%';
      out += HexDigitUpper(c >> 4);
      out += HexDigitUpper(c & 0x0F);
    }
  }
  return out;
}

namespace {
// Null stays null and also reports a failed allocation; the memory comes from malloc, so it must
// go back through free.
char* HeapCopy(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* p = static_cast<char*>(std::malloc(n));
  if (p) std::memcpy(p, text, n);
  return p;
}
}  // namespace

CHeapString::CHeapString(const char* text) : m_psz(HeapCopy(text)) {}
CHeapString::CHeapString(const CHeapString& other) : m_psz(HeapCopy(other.m_psz)) {}
CHeapString::~CHeapString() { std::free(m_psz); }

CHeapString& CHeapString::operator=(const char* text) {
  if (text == m_psz) return *this;
  // Copy first: the text may lie inside the buffer being replaced.
  char* copy = HeapCopy(text);
  std::free(m_psz);
  m_psz = copy;
  return *this;
}

CHeapString& CHeapString::operator=(const CHeapString& other) {
  if (this != &other) *this = other.m_psz;
  return *this;
}

int CHeapString::Length() const { return m_psz ? static_cast<int>(std::strlen(m_psz)) : -1; }

// No text equals only no text; it differs from an empty one.
bool CHeapString::Equals(const char* text) const {
  if (!m_psz || !text) return !m_psz && !text;
  return std::strcmp(m_psz, text) == 0;
}

void CHeapString::Append(const char* text) {
  if (!text) return;
  if (!m_psz) {
    m_psz = HeapCopy(text);
    return;
  }
  size_t a = std::strlen(m_psz), b = std::strlen(text);
  char* p = static_cast<char*>(std::malloc(a + b + 1));
  if (!p) return;
  // The old buffer is freed only after both copies, so `text` may point into it; the b + 1 bytes
  // bring the terminator along.
  std::memcpy(p, m_psz, a);
  std::memcpy(p + a, text, b + 1);
  std::free(m_psz);
  m_psz = p;
}

void CHeapString::TrimRight(char c) {
  if (!m_psz) return;
  size_t n = std::strlen(m_psz);
  while (n > 0 && m_psz[n - 1] == c) m_psz[--n] = '\0';
}

void CHeapString::TrimLeft(char c) {
  // A NUL to trim would match the terminator and send the scan past the end of the buffer.
  if (!m_psz || c == '\0') return;
  const char* p = m_psz;
  while (*p == c) ++p;
  // `p` points into the current buffer, which works because the assignment copies before it frees.
  if (p != m_psz) *this = p;
}

void CHeapString::CutAt(char c) {
  if (!m_psz) return;
  if (char* p = std::strchr(m_psz, c)) *p = '\0';
}

void CHeapString::Free() {
  std::free(m_psz);
  // The destructor frees this pointer again, so it must be null by then.
  m_psz = nullptr;
}
