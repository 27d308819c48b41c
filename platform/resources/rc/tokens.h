// Tokens of a preprocessed resource script, and the code-page conversions the
// compiler needs (through iconv).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rc {

enum class Tok { Ident, Number, String, WString, Punct };

struct Token {
  Tok kind = Tok::Punct;
  std::string text;        // Ident/Punct: the spelling; String: bytes in codePage
  std::u16string wide;     // WString: the UTF-16 text
  uint32_t number = 0;     // Number
  bool isLong = false;     // Number with an L suffix: 32-bit in data blocks
  int codePage = 936;      // String: code page of its bytes
  std::string file;
  int line = 0;
  int lineId = 0;          // one per physical line, for "rest of the line"
  size_t col = 0;          // byte offset of the token in its line
  std::shared_ptr<const std::string> lineText;
};

// Converts text in a code page (936 or 65001) to UTF-16; false when the
// bytes are not valid in it.
bool ToUtf16(const std::string& bytes, int codePage, std::u16string& out);
// UTF-16 to the program's narrow code page (GBK); unconvertible -> '?'.
std::string ToGbk(const std::u16string& text);

inline bool IsLeadByte(unsigned char c, int codePage) { return codePage == 936 && c >= 0x81 && c <= 0xFE; }

}  // namespace rc
