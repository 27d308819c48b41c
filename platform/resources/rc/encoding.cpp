/*
 * Converts script text between code pages and UTF-16 through iconv. ToUtf16 decodes strictly and
 * returns false on a bad sequence, leaving its output as it was, while ToGbk reports nothing and
 * puts '?' where GBK has no match. Both go through Convert, which opens and closes its own iconv
 * handle on each call, so no state is shared.
 */
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/resources/rc/tokens.h"

namespace rc {
namespace {

const char* CharsetOf(int codePage) { return codePage == 65001 ? "UTF-8" : "GBK"; }

// One iconv pass; false on an invalid or incomplete sequence when strict,
// else such bytes become '?' (or U+FFFD) and the pass continues.
bool Convert(const char* from, const char* to, const char* in, size_t inLen, std::string& out, bool strict,
             const char* replacement, size_t replacementLen, size_t unit) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  out.clear();
  char buf[4096];
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  bool ok = true;
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, (size_t)(dst - buf));
    if (r == (size_t)-1) {
      // A full buffer is not an error: iconv has already moved src and left, so the loop goes on
      // from there.
      if (errno == E2BIG) continue;
      if (strict) {
        ok = false;
        break;
      }
      out.append(replacement, replacementLen);
      // unit keeps the skip on a boundary, 1 byte for code page input and 2 for UTF-16; the cap
      // stops left from wrapping below zero.
      size_t skip = unit < left ? unit : left;
      src += skip;
      left -= skip;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool ToUtf16(const std::string& bytes, int codePage, std::u16string& out) {
  std::string raw;
  if (!Convert(CharsetOf(codePage), "UTF-16LE", bytes.data(), bytes.size(), raw, true, nullptr, 0, 1)) return false;
  out.resize(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = (char16_t)((unsigned char)raw[2 * i] | ((unsigned char)raw[2 * i + 1] << 8));
  return true;
}

std::string ToGbk(const std::u16string& text) {
  std::string raw;
  raw.reserve(text.size() * 2);
  for (char16_t c : text) {
    raw.push_back((char)(c & 0xFF));
    raw.push_back((char)(c >> 8));
  }
  std::string out;
  Convert("UTF-16LE", "GBK", raw.data(), raw.size(), out, false, "?", 1, 2);
  return out;
}

}  // namespace rc
