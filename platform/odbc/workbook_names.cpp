// Names and texts of the workbook driver: comparing sheet and column names,
// counting characters and the rules a new sheet's name keeps.
#include <cstring>

#include "platform/base/mbcs.h"
#include "platform/odbc/workbook_internal.h"

namespace platform::odbc::workbook {
namespace {

// Holds stateless helpers for sheet and column names, and for the "_xHHHH_" escapes in workbook
// texts. The name functions take GBK and step over a lead byte and its follower together. The
// escape functions take UTF-8 and share EscapeAt, so what EscapeUnderscores guards is what
// DecodeEscapes would otherwise turn into a character.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters a sheet's name may not hold.
constexpr char kSheetNameForbidden[] = "[]:*?/\\";

// The escape form "_xHHHH_" at s[i]; *code its value.
constexpr size_t kEscapeLength = 7;
bool EscapeAt(std::string_view s, size_t i, unsigned* code) {
  // The length test comes first, so the reads up to s[i + 6] stay inside the view. "_x000D_" gives
  // 13; *code is left untouched on false.
  if (i + kEscapeLength > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
  unsigned v = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    char c = s[k];
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *code = v;
  return true;
}

void AppendUtf8(std::string& out, unsigned code) {
  // Four hex digits reach at most 0xFFFF, so three bytes are enough: 0x4E2D becomes E4 B8 AD.
  if (code >= 0xD800 && code <= 0xDFFF) {
    out += '?';  // half of a pair: no character of its own
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsGbkLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      // A two-byte character must match exactly: its second byte can equal an ASCII letter, and
      // folding it would make different characters equal.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

size_t CharCount(std::string_view gbk) {
  size_t n = 0;
  for (size_t i = 0; i < gbk.size(); ++i, ++n)
    if (IsGbkLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) ++i;
  return n;
}

bool ValidSheetName(std::string_view gbk, std::string* why) {
  if (gbk.empty()) {
    *why = "a sheet's name may not be empty";
    return false;
  }
  if (CharCount(gbk) > kMaxSheetNameChars) {
    *why = "a sheet's name has at most 31 characters";
    return false;
  }
  if (gbk.front() == '\'' || gbk.back() == '\'') {
    *why = "a sheet's name may not begin or end with an apostrophe";
    return false;
  }
  // Second bytes are skipped because in GBK they can have the values of '[', '\\' or ']'.
  for (size_t i = 0; i < gbk.size(); ++i) {
    auto c = static_cast<unsigned char>(gbk[i]);
    if (IsGbkLead(c) && i + 1 < gbk.size()) {
      ++i;
      continue;
    }
    // The control test must come first: strchr would find a zero byte at the list's terminator.
    if (c < 0x20 || std::strchr(kSheetNameForbidden, c)) {
      *why = "a sheet's name may not hold [ ] : * ? / \\ or control characters";
      return false;
    }
  }
  return true;
}

std::string EscapeUnderscores(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  unsigned code = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Only the underscore is replaced and the rest is copied after it: "_x0041_" becomes
    // "_x005F_x0041_", which decodes to "_x0041_" again.
    if (EscapeAt(utf8, i, &code))
      out += "_x005F_";
    else
      out += utf8[i];
  }
  return out;
}

std::string DecodeEscapes(std::string_view utf8) {
  if (utf8.find("_x") == std::string_view::npos) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  unsigned code = 0;
  for (size_t i = 0; i < utf8.size();) {
    if (EscapeAt(utf8, i, &code)) {
      AppendUtf8(out, code);
      // Jumping over the whole escape keeps a decoded underscore from starting another one.
      i += kEscapeLength;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace platform::odbc::workbook
