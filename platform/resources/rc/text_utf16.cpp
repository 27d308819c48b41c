// tams_text_utf16 in.txt out.txt
//
// Turns a UTF-8 text into the form the skin package reader takes from a
// "TEXTFILE" resource: UTF-16 little-endian with a byte-order mark, and a
// carriage return and line feed after every line, the last one included
// (the reader never returns a line that no carriage return ends). A UTF-8
// byte-order mark at the start of the input is dropped; lines may end in
// LF, CR LF or CR. Input that is not UTF-8 is refused.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// The code points of a UTF-8 text; false at the first invalid sequence.
bool DecodeUtf8(const std::string& in, std::u32string& out, size_t* bad) {
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = (unsigned char)in[i];
    int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > in.size()) {
      *bad = i;
      return false;
    }
    char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < length; ++k) {
      const unsigned char t = (unsigned char)in[i + k];
      if ((t & 0xC0) != 0x80) {
        *bad = i;
        return false;
      }
      cp = (cp << 6) | (t & 0x3F);
    }
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *bad = i;
      return false;
    }
    out += cp;
    i += (size_t)length;
  }
  return true;
}

void Put(std::string& out, char16_t u) {
  out += (char)(u & 0xFF);
  out += (char)(u >> 8);
}

void PutCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x10000) {
    Put(out, (char16_t)cp);
    return;
  }
  cp -= 0x10000;
  Put(out, (char16_t)(0xD800 + (cp >> 10)));
  Put(out, (char16_t)(0xDC00 + (cp & 0x3FF)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tams_text_utf16 in.txt out.txt\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": error: cannot read\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::u32string codes;
  size_t bad = 0;
  if (!DecodeUtf8(text, codes, &bad)) {
    std::cerr << argv[1] << ": error: not UTF-8 at byte " << bad << "\n";
    return 1;
  }
  std::string out;
  Put(out, 0xFEFF);
  bool lineOpen = false;
  for (size_t i = 0; i < codes.size(); ++i) {
    const char32_t c = codes[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < codes.size() && codes[i + 1] == U'\n') ++i;
      Put(out, u'\r');
      Put(out, u'\n');
      lineOpen = false;
      continue;
    }
    PutCodePoint(out, c);
    lineOpen = true;
  }
  if (lineOpen) {
    Put(out, u'\r');
    Put(out, u'\n');
  }
  // Written under a temporary name and renamed, so a failed run leaves no
  // output the build would take as up to date.
  const std::string target = argv[2], temporary = target + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(out.data(), (std::streamsize)out.size());
    if (!file) {
      std::cerr << target << ": error: cannot write\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::cerr << target << ": error: cannot write\n";
    return 1;
  }
  return 0;
}
