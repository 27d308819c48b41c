// Small string helpers shared by the program: joining and splitting of
// standard strings and of class-library strings, decimal text, conversions
// between the ANSI code page (GBK), UTF-8 and UTF-16, and the form
// URL-encoding of values posted to the SMS gateway.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/cstring.h"

// Appends the pieces of `text` between occurrences of `separator` to `out`
// (not cleared first); empty pieces count, except a trailing one.
void SplitString(CString text, CString separator, std::list<CString>& out);
// `out` becomes the items joined by `separator`; an empty list leaves it.
void JoinStrings(const std::list<CString>& items, CString separator, CString& out);

// Appends the parts to `out`, each after `separator` unless `out` is still
// empty at that point.
void JoinStdStrings(std::string& out, const std::vector<std::string>& parts, char separator);
void JoinStdStringPairs(std::string& firsts, std::string& seconds,
                        const std::vector<std::pair<std::string, std::string>>& pairs, char separator);
// Clears `out`, then fills it with the fields between separators: empty
// fields count, except a trailing one.
void SplitStdString(const std::string& text, std::vector<std::string>& out, char separator);

std::string IntToStdString(int value);

// Conversions through UTF-16; characters the target cannot hold become the
// platform's replacement.
std::string AnsiToUtf8(const char* text);
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const char* text);
std::string Utf8ToAnsi(const std::string& text);
// Wide strings are UTF-16 here, as the platform's WCHAR.
std::u16string AnsiToWide(const char* text);
std::u16string AnsiToWide(const std::string& text);

// '0'..'9', 'A'..'F' for 0..15.
char HexDigitUpper(int value);
// Form encoding: ASCII letters and digits stay, white space becomes '+',
// every other byte %XX (upper-case hex). Stops at an embedded NUL.
std::string UrlEncode(std::string text);

// An owned heap copy of a NUL-terminated text, or no text at all.
class CHeapString {
 public:
  CHeapString() = default;
  CHeapString(const char* text);
  CHeapString(const CHeapString& other);
  ~CHeapString();
  CHeapString& operator=(const char* text);
  CHeapString& operator=(const CHeapString& other);

  int Length() const;  // bytes, -1 when there is no text
  const char* Get() const { return m_psz; }
  bool Equals(const char* text) const;
  void Append(const char* text);
  void Append(const CHeapString& other) { Append(other.m_psz); }
  void TrimRight(char c);
  void TrimLeft(char c);
  void CutAt(char c);
  void Free();

 private:
  char* m_psz = nullptr;
};
