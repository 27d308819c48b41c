// Type 1 fonts written by a test, for faces the tests' own font set has not
// got (cmake/test_fonts.conf): a family whose one glyph is a square, either
// at 'A' through the standard encoding, as a font of letters has it, or
// through an encoding of its own, as a dingbat font maps its pictures to
// the Latin codes. Written as PostScript text with the font's private part
// and glyphs enciphered as the format has them: the private part with key
// 55665, each glyph program with key 4330 after four leading bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace type1font {

// A number of a glyph program, in the format's shortest form (-1131..1131).
inline void PutNumber(std::vector<uint8_t>& out, int v) {
  if (v >= -107 && v <= 107) {
    out.push_back((uint8_t)(v + 139));
  } else if (v >= 108) {
    v -= 108;
    out.insert(out.end(), {(uint8_t)(v / 256 + 247), (uint8_t)(v % 256)});
  } else {
    v = -v - 108;
    out.insert(out.end(), {(uint8_t)(v / 256 + 251), (uint8_t)(v % 256)});
  }
}

inline std::vector<uint8_t> Encipher(const std::vector<uint8_t>& plain, uint16_t key) {
  std::vector<uint8_t> out;
  for (uint8_t p : plain) {
    const uint8_t c = (uint8_t)(p ^ (key >> 8));
    key = (uint16_t)((c + key) * 52845u + 22719u);
    out.push_back(c);
  }
  return out;
}

// A glyph 500 units wide: a square of 400, or nothing.
inline std::vector<uint8_t> GlyphProgram(bool square) {
  enum : uint8_t { kHsbw = 13, kRmoveto = 21, kHlineto = 6, kVlineto = 7, kClosepath = 9, kEndchar = 14 };
  std::vector<uint8_t> p = {0, 0, 0, 0};  // the four leading bytes
  PutNumber(p, 0), PutNumber(p, 500), p.push_back(kHsbw);
  if (square) {
    PutNumber(p, 50), PutNumber(p, 0), p.push_back(kRmoveto);
    PutNumber(p, 400), p.push_back(kHlineto);
    PutNumber(p, 400), p.push_back(kVlineto);
    PutNumber(p, -400), p.push_back(kHlineto);
    p.push_back(kClosepath);
  }
  p.push_back(kEndchar);
  return Encipher(p, 4330);
}

// The font file's text: the family `family`, its square at 'A' under the
// standard encoding (pictures false) or under an encoding of its own.
inline std::string Font(const std::string& family, bool pictures) {
  std::string name;
  for (char c : family)
    if (c != ' ') name += c;
  const std::string glyph = pictures ? "square" : "A";
  std::string text =
      "%!PS-AdobeFont-1.0: " + name + " 001.000\n11 dict begin\n/FontInfo 3 dict dup begin\n" +
      "/FullName (" + family + ") readonly def\n/FamilyName (" + family +
      ") readonly def\n/Weight (Regular) readonly def\nend readonly def\n/FontName /" + name +
      " def\n/PaintType 0 def\n/FontType 1 def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n";
  text +=
      pictures
          ? "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 65 /square put\nreadonly def\n"
          : "/Encoding StandardEncoding def\n";
  text += "/FontBBox {0 0 500 400} readonly def\ncurrentdict end\ncurrentfile eexec\n";
  const std::string privateHead =
      "    dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n"
      "/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n/lenIV 4 def\n/BlueValues [] def\n"
      "/password 5839 def\n/MinFeature {16 16} def\n2 index /CharStrings 2 dict dup begin\n";
  std::vector<uint8_t> body(privateHead.begin(), privateHead.end());
  for (const auto& [glyphName, square] : {std::pair<std::string, bool>{".notdef", false}, {glyph, true}}) {
    const std::vector<uint8_t> program = GlyphProgram(square);
    const std::string head = "/" + glyphName + " " + std::to_string(program.size()) + " RD ";
    body.insert(body.end(), head.begin(), head.end());
    body.insert(body.end(), program.begin(), program.end());
    body.insert(body.end(), {' ', 'N', 'D', '\n'});
  }
  const std::string privateTail =
      "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile "
      "closefile\n";
  body.insert(body.end(), privateTail.begin(), privateTail.end());
  static const char kHex[] = "0123456789abcdef";
  const std::vector<uint8_t> enciphered = Encipher(body, 55665);
  for (size_t i = 0; i < enciphered.size(); ++i) {
    text += kHex[enciphered[i] >> 4];
    text += kHex[enciphered[i] & 15];
    if (i % 32 == 31) text += '\n';
  }
  text += '\n';
  for (int i = 0; i < 8; ++i) text += std::string(64, '0') + "\n";
  return text + "cleartomark\n";
}

}  // namespace type1font
