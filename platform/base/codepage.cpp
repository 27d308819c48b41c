// Code page 936 through tables built once from iconv's CP936 (the form of
// GBK that includes the euro sign at 0x80); UTF-8 <-> UTF-16 by hand. Tables
// make the hot paths (database text, file names) a lookup per character with
// no per-call descriptor or allocation beyond the result.
#include "platform/base/codepage.h"

#include <iconv.h>

#include <cstring>

#include "platform/base/error.h"
#include "platform/base/gbk_units.h"
#include "platform/base/mbcs.h"

namespace {

// A double-byte code is at least 0x8140, so a value below 0x100 in enc can only be a single byte.
// Zero also stands at enc[0], which is why the encoders test for U+0000 before they take 0 as
// unmapped.
struct GbkTables {
  // Double-byte decode: [lead - 0x81][trail - 0x40]; 0 = unmapped.
  char16_t dec[126][192];
  // Encode: 0 = unmapped; < 0x100 one byte; otherwise lead << 8 | trail.
  uint16_t enc[65536];
};

GbkTables* BuildTables() {
  auto* t = new GbkTables;
  std::memset(t, 0, sizeof(*t));
  for (int c = 1; c < 0x80; ++c) t->enc[c] = (uint16_t)c;
  // Set before the loop below, which fills only empty enc slots, so the euro sign keeps its
  // one-byte form even if a byte pair decodes to it as well.
  t->enc[0x20AC] = 0x80;
  // If neither name can be opened, the tables hold only ASCII and the euro sign for encoding, and
  // every byte pair decodes as invalid; nothing is reported.
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  if (cd == (iconv_t)-1) cd = iconv_open("UTF-16LE", "GBK");
  if (cd != (iconv_t)-1) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {(char)lead, (char)trail};
        unsigned char out[8];
        char* pin = in;
        char* pout = (char*)out;
        size_t nin = 2, nout = sizeof(out);
        // Returns the descriptor to its initial state, so a pair that failed cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Accepts a pair only if iconv used both bytes and gave exactly one UTF-16 unit, since a
        // dec slot holds no more.
        if (iconv(cd, &pin, &nin, &pout, &nout) == (size_t)-1 || nin != 0 || sizeof(out) - nout != 2) continue;
        char16_t u = (char16_t)(out[0] | (out[1] << 8));
        if (u == 0 || (u >= 0xD800 && u <= 0xDFFF)) continue;
        t->dec[lead - 0x81][trail - 0x40] = u;
        // Decoding keeps every pair, but encoding keeps the first one found. Where two pairs give
        // the same character, the lower code is written back, so such text may not return to its
        // original bytes. For example, B0 A1 fills dec[47][97] with U+554A, and enc[0x554A]
        // becomes 0xB0A1.
        if (t->enc[u] == 0) t->enc[u] = (uint16_t)(lead << 8 | trail);
      }
    }
    iconv_close(cd);
  }
  return t;
}

const GbkTables& Tables() {
  // Built on first use; the language makes this initialisation happen once even with several
  // threads. The tables are not freed, so they can still be used while static objects are
  // destroyed.
  static const GbkTables* t = BuildTables();
  return *t;
}

constexpr char16_t kBadWide = u'?';

// Decodes one GBK character at s[i] (n bytes available). Returns the bytes
// consumed and sets *u (0 when invalid; the caller substitutes).
inline int DecodeGbk(const GbkTables& t, const unsigned char* s, size_t i, size_t n, char16_t* u) {
  unsigned char c = s[i];
  if (c < 0x80) {
    *u = c;
    return 1;
  }
  if (c == 0x80) {
    *u = 0x20AC;
    return 1;
  }
  // 0xFF is no lead byte, and c - 0x81 would be 126, one past the last row of dec.
  if (c == 0xFF) {
    *u = 0;
    return 1;
  }
  if (i + 1 >= n) {
    *u = 0;
    return 1;
  }
  unsigned char d = s[i + 1];
  // Only the lead is consumed, so 81 31 gives one invalid character and then the digit 1. The
  // check also keeps d - 0x40 from going negative.
  if (d < 0x40 || d == 0x7F || d == 0xFF) {
    *u = 0;  // the trail byte is a character of its own
    return 1;
  }
  *u = t.dec[c - 0x81][d - 0x40];
  // A well-formed pair without a mapping is consumed whole and gives 0, so it costs one substitute
  // and not two.
  return 2;
}

// Decodes one UTF-8 sequence. Returns bytes consumed and the code point, or
// -1 as the code point for an invalid sequence (one byte consumed).
inline int DecodeUtf8(const unsigned char* s, size_t i, size_t n, int32_t* cp) {
  unsigned char c = s[i];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  int len;
  int32_t v;
  int32_t min;
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
  // none of them may lead.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, v = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, v = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, v = c & 0x07, min = 0x10000;
  } else {
    *cp = -1;
    return 1;
  }
  // A sequence cut off by the end gives up one byte at a time: E4 BD at the end becomes two
  // invalid characters.
  if (i + len > n) {
    *cp = -1;
    return 1;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) {
      *cp = -1;
      return 1;
    }
    // Each continuation byte adds six bits: E4 BD A0 goes from 4 to 0x13D to 0x4F60.
    v = (v << 6) | (d & 0x3F);
  }
  // The minimum rejects overlong forms such as E0 80 80, which would otherwise decode to 0. F4 90
  // 80 80 passes the lead test but gives 0x110000, beyond the last code point.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    *cp = -1;
    return 1;
  }
  *cp = v;
  return len;
}

// Decodes one UTF-16 code point; a lone surrogate gives -1.
inline int DecodeUtf16(const char16_t* s, size_t i, size_t n, int32_t* cp) {
  char16_t c = s[i];
  if (c < 0xD800 || c > 0xDFFF) {
    *cp = c;
    return 1;
  }
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate without its partner
  // consumes one unit, so the unit after it is still decoded by itself.
  if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
    *cp = 0x10000 + (((int32_t)c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    return 2;
  }
  *cp = -1;
  return 1;
}

// The caller provides room for up to four bytes and replaces -1 beforehand, because a negative
// value would take the one-byte branch. For example, 0x20AC is written as E2 82 AC.
inline size_t PutUtf8(char* out, int32_t cp) {
  if (cp < 0x80) {
    out[0] = (char)cp;
    return 1;
  }
  if (cp < 0x800) {
    out[0] = (char)(0xC0 | (cp >> 6));
    out[1] = (char)(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = (char)(0xE0 | (cp >> 12));
    out[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[2] = (char)(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = (char)(0xF0 | (cp >> 18));
  out[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
  out[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
  out[3] = (char)(0x80 | (cp & 0x3F));
  return 4;
}

inline bool IsAnsiPage(UINT cp) { return cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == 936; }

// Output that counts when there is no buffer and fails when it is full.
template <typename T>
struct Out {
  T* buf;
  size_t cap;
  size_t n = 0;
  bool overflow = false;
  void Put(T c) {
    if (buf) {
      // What was already stored stays in the buffer, possibly ending in half of a two-unit
      // character, so the contents are of no use after an overflow.
      if (n >= cap) {
        overflow = true;
        return;
      }
      buf[n] = c;
    }
    ++n;
  }
};

int FinishOut(size_t n, bool overflow) {
  if (overflow) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return (int)n;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) ||
      (cchWideChar > 0 && (const void*)lpMultiByteStr == (const void*)lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool utf8 = CodePage == CP_UTF8;
  if (!utf8 && !IsAnsiPage(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* s = (const unsigned char*)lpMultiByteStr;
  // With -1 the terminator is converted and counted: "ab" gives n = 3. With an explicit length, no
  // terminator is added to the output.
  size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : (size_t)cbMultiByte;
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  Out<WCHAR> out{lpWideCharStr, (size_t)cchWideChar};
  if (utf8) {
    for (size_t i = 0; i < n && !out.overflow;) {
      int32_t cp;
      i += DecodeUtf8(s, i, n, &cp);
      if (cp < 0) {
        if (strict) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        out.Put(kBadWide);
      } else if (cp >= 0x10000) {
        out.Put((WCHAR)(0xD800 + ((cp - 0x10000) >> 10)));
        out.Put((WCHAR)(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      } else {
        out.Put((WCHAR)cp);
      }
    }
  } else {
    const GbkTables& t = Tables();
    for (size_t i = 0; i < n && !out.overflow;) {
      char16_t u;
      i += DecodeGbk(t, s, i, n, &u);
      // DecodeGbk gives 0 both for a real NUL and for invalid input. The last byte consumed tells
      // them apart, since an invalid lead or trail is never 0.
      if (u == 0 && s[i - 1] != 0) {
        if (strict) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        u = kBadWide;
      }
      out.Put(u);
    }
  }
  return FinishOut(out.n, out.overflow);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  (void)dwFlags;
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) ||
      (cbMultiByte > 0 && (const void*)lpMultiByteStr == (const void*)lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool utf8 = CodePage == CP_UTF8;
  // A default character has no meaning for UTF-8, which can encode every code point, so both
  // arguments must be null there.
  if (utf8 && (lpDefaultChar || lpUsedDefaultChar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!utf8 && !IsAnsiPage(CodePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n]) ++n;
    ++n;
  } else {
    n = (size_t)cchWideChar;
  }
  Out<char> out{lpMultiByteStr, (size_t)cbMultiByte};
  if (utf8) {
    for (size_t i = 0; i < n && !out.overflow;) {
      int32_t cp;
      i += DecodeUtf16((const char16_t*)lpWideCharStr, i, n, &cp);
      // A lone surrogate becomes U+FFFD here, while platform::Utf16ToUtf8 writes '?' for it.
      if (cp < 0) cp = 0xFFFD;
      char tmp[4];
      size_t k = PutUtf8(tmp, cp);
      // Goes through Put byte by byte, so that counting without a buffer and the capacity check
      // work as for the other code pages.
      for (size_t j = 0; j < k; ++j) out.Put(tmp[j]);
    }
  } else {
    const GbkTables& t = Tables();
    BOOL usedDefault = FALSE;
    // The default may be a single or a double-byte character.
    char def[2] = {'?', 0};
    size_t defLen = 1;
    if (lpDefaultChar && lpDefaultChar[0]) {
      def[0] = lpDefaultChar[0];
      // The second byte is taken only after a GBK lead; any further characters in the default
      // string are ignored.
      if (platform::IsGbkLead((unsigned char)def[0]) && lpDefaultChar[1]) def[1] = lpDefaultChar[1], defLen = 2;
    }
    // Works on units, not code points: enc holds nothing for surrogates, so a surrogate pair
    // produces the default character twice.
    for (size_t i = 0; i < n && !out.overflow; ++i) {
      char16_t u = lpWideCharStr[i];
      uint16_t e = u == 0 ? 0 : t.enc[u];
      if (u == 0) {
        out.Put(0);
      } else if (e == 0) {
        usedDefault = TRUE;
        for (size_t j = 0; j < defLen; ++j) out.Put(def[j]);
      } else if (e < 0x100) {
        out.Put((char)e);
      } else {
        out.Put((char)(e >> 8));
        out.Put((char)(e & 0xFF));
      }
    }
    // Also set when the output overflowed, and then it covers only the units reached by that
    // point.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault;
  }
  return FinishOut(out.n, out.overflow);
}

UINT GetACP() { return 936; }
UINT GetOEMCP() { return 936; }

// Not the list the converters use: they refuse 20127 and 1252, and they accept aliases such as
// CP_ACP, which are not valid here.
BOOL IsValidCodePage(UINT CodePage) { return CodePage == 936 || CodePage == CP_UTF8 || CodePage == 20127 || CodePage == 1252 ? TRUE : FALSE; }

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  if (!lpCPInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The zeros left after the first LeadByte pair end the list of lead-byte ranges; for the other
  // code pages the list stays empty.
  std::memset(lpCPInfo, 0, sizeof(*lpCPInfo));
  lpCPInfo->DefaultChar[0] = '?';
  if (IsAnsiPage(CodePage)) {
    lpCPInfo->MaxCharSize = 2;
    lpCPInfo->LeadByte[0] = 0x81;
    lpCPInfo->LeadByte[1] = 0xFE;
    return TRUE;
  }
  if (CodePage == CP_UTF8) {
    lpCPInfo->MaxCharSize = 4;
    return TRUE;
  }
  if (CodePage == 20127 || CodePage == 1252) {
    lpCPInfo->MaxCharSize = 1;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

namespace platform {

namespace {
// Grows `out` by `extra` bytes for a conversion to write into, returning the
// write position; the caller trims with resize afterwards.
template <typename S>
typename S::value_type* Grow(S& out, size_t extra) {
  size_t old = out.size();
  out.resize(old + extra);
  // Taken after the resize, which may move the storage; for the same reason the source view must
  // not point into `out`.
  return out.data() + old;
}
}  // namespace

void AppendGbkToUtf8(std::string& out, std::string_view gbk) {
  const GbkTables& t = Tables();
  const auto* s = (const unsigned char*)gbk.data();
  size_t n = gbk.size();
  size_t base = out.size();
  // Three bytes per input byte is the worst case: a lone 0x80 becomes E2 82 AC, while a pair needs
  // at most three bytes for its two.
  char* p = Grow(out, n * 3);
  char* start = p;
  for (size_t i = 0; i < n;) {
    // NUL takes this path too, so a 0 from DecodeGbk below can only mean invalid input.
    if (s[i] < 0x80) {
      *p++ = (char)s[i++];
      continue;
    }
    char16_t u;
    i += DecodeGbk(t, s, i, n, &u);
    p += PutUtf8(p, u ? u : '?');
  }
  out.resize(base + (size_t)(p - start));
}

void AppendUtf8ToGbk(std::string& out, std::string_view utf8) {
  const GbkTables& t = Tables();
  const auto* s = (const unsigned char*)utf8.data();
  size_t n = utf8.size();
  size_t base = out.size();
  char* p = Grow(out, n);  // GBK never needs more bytes than UTF-8
  char* start = p;
  for (size_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      *p++ = (char)s[i++];
      continue;
    }
    int32_t cp;
    i += DecodeUtf8(s, i, n, &cp);
    // The range test keeps the index inside enc: -1 and code points from 0x10000 up, which have no
    // GBK form in the table, become a single '?'.
    uint16_t e = (cp > 0 && cp < 0x10000) ? t.enc[cp] : 0;
    if (e == 0) {
      *p++ = '?';
    } else if (e < 0x100) {
      *p++ = (char)e;
    } else {
      *p++ = (char)(e >> 8);
      *p++ = (char)(e & 0xFF);
    }
  }
  out.resize(base + (size_t)(p - start));
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  AppendGbkToUtf8(out, gbk);
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  AppendUtf8ToGbk(out, utf8);
  return out;
}

// `out` must have room for one unit per input byte; no terminator is written, and the number of
// units is returned.
size_t GbkToUtf16(std::string_view gbk, char16_t* out) {
  const GbkTables& t = Tables();
  const auto* s = (const unsigned char*)gbk.data();
  size_t n = gbk.size();
  size_t k = 0;
  for (size_t i = 0; i < n;) {
    char16_t u;
    i += DecodeGbk(t, s, i, n, &u);
    out[k++] = (u || s[i - 1] == 0) ? u : kBadWide;
  }
  return k;
}

std::u16string GbkToUtf16(std::string_view gbk) {
  std::u16string out(gbk.size(), u'\0');
  out.resize(GbkToUtf16(gbk, out.data()));
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  const GbkTables& t = Tables();
  std::string out(utf16.size() * 2, '\0');
  size_t k = 0;
  for (char16_t u : utf16) {
    uint16_t e = u == 0 ? 0 : t.enc[u];
    if (u == 0) {
      out[k++] = 0;
    } else if (e == 0) {
      out[k++] = '?';
    } else if (e < 0x100) {
      out[k++] = (char)e;
    } else {
      out[k++] = (char)(e >> 8);
      out[k++] = (char)(e & 0xFF);
    }
  }
  out.resize(k);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // A unit needs at most three bytes; a surrogate pair takes four for its two units, within the
  // six reserved.
  std::string out(utf16.size() * 3, '\0');
  size_t k = 0;
  for (size_t i = 0; i < utf16.size();) {
    int32_t cp;
    i += DecodeUtf16(utf16.data(), i, utf16.size(), &cp);
    k += PutUtf8(&out[k], cp < 0 ? '?' : cp);
  }
  out.resize(k);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  const auto* s = (const unsigned char*)utf8.data();
  size_t n = utf8.size();
  // One unit per byte is enough: the longest sequence, four bytes, gives two units, and an invalid
  // byte gives one.
  std::u16string out(n, u'\0');
  size_t k = 0;
  for (size_t i = 0; i < n;) {
    int32_t cp;
    i += DecodeUtf8(s, i, n, &cp);
    if (cp < 0) {
      out[k++] = kBadWide;
    } else if (cp >= 0x10000) {
      out[k++] = (char16_t)(0xD800 + ((cp - 0x10000) >> 10));
      out[k++] = (char16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out[k++] = (char16_t)cp;
    }
  }
  out.resize(k);
  return out;
}

}  // namespace platform
