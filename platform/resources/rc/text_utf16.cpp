// tams_text_utf16 in.txt out.txt
//
// Turns a UTF-8 text into the form the skin package reader takes from a
// "TEXTFILE" resource: UTF-16 little-endian with a byte-order mark, and a
// carriage return and line feed after every line, the last one included
// (the reader never returns a line that no carriage return ends). A UTF-8
// byte-order mark at the start of the input is dropped; lines may end in
// LF, CR LF or CR. Input that is not UTF-8 is refused.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/resources/rc/tokens.h"

namespace {

void Put(std::string& out, char16_t u) {
  out += (char)(u & 0xFF);
  out += (char)(u >> 8);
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
  std::u16string codes;
  if (!rc::ToUtf16(text, 65001, codes)) {
    std::cerr << argv[1] << ": error: not UTF-8\n";
    return 1;
  }
  std::string out;
  Put(out, 0xFEFF);
  bool lineOpen = false;
  for (size_t i = 0; i < codes.size(); ++i) {
    const char16_t c = codes[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < codes.size() && codes[i + 1] == u'\n') ++i;
      Put(out, u'\r');
      Put(out, u'\n');
      lineOpen = false;
      continue;
    }
    Put(out, c);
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
