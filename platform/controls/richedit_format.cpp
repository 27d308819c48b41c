// The rich edit character format records, their font, and text streams.
#include "platform/controls/richedit_format.h"

#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/mathapi.h"

namespace platform::richedit {

namespace {

// Translates between the one TextFormat of a control and what callers hand over: format records of
// four sizes, fonts, and byte streams. For records, the leading size picks the type, the base
// templates handle the fields shared by all, and the extra templates then handle the longer ones.
// Only fields named by a record's mask change the format, so a caller can set one property and
// keep the rest. Streams are gathered as bytes and converted to UTF-16 in one piece, with RTF
// first reduced to its text by a small parser.
template <class CF>
void ApplyBase(TextFormat& f, const CF& cf, bool wide) {
  DWORD m = cf.dwMask;
  DWORD effectMask = m & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK);
  // Only bits named in the mask are replaced. A mask of CFM_BOLD with effects of bold and italic
  // changes bold and leaves italic alone.
  f.effects = (f.effects & ~effectMask) | (cf.dwEffects & effectMask);
  // Bold is kept twice, as an effect and as a weight; the font is made from the weight, so it has
  // to follow.
  if (m & CFM_BOLD) f.weight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  if (m & CFM_COLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOCOLOR)) | (cf.dwEffects & CFE_AUTOCOLOR);
    f.color = cf.crTextColor;
  }
  // A height of zero or less is ignored, which keeps the font size positive.
  if ((m & CFM_SIZE) && cf.yHeight > 0) f.yHeight = cf.yHeight;
  if (m & CFM_OFFSET) f.yOffset = cf.yOffset;
  if (m & CFM_CHARSET) f.charSet = cf.bCharSet;
  if (m & CFM_FACE) {
    f.pitchAndFamily = cf.bPitchAndFamily;
    if (wide) {
      const WCHAR* w = reinterpret_cast<const WCHAR*>(cf.szFaceName);
      // The name may fill all 32 places without a terminator, so the scan is bounded by the array.
      size_t n = 0;
      while (n < LF_FACESIZE && w[n]) ++n;
      f.face.assign(w, n);
    } else {
      const char* a = reinterpret_cast<const char*>(cf.szFaceName);
      f.face = GbkToUtf16(std::string_view(a, strnlen(a, LF_FACESIZE)));
    }
  }
}

template <class CF2>
void ApplyExtra(TextFormat& f, const CF2& cf) {
  DWORD m = cf.dwMask;
  if (m & CFM_BACKCOLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOBACKCOLOR)) | (cf.dwEffects & CFE_AUTOBACKCOLOR);
    f.back = cf.crBackColor;
  }
  // Runs after ApplyBase, so an explicit weight replaces the 700 or 400 that the bold bit chose.
  // Zero means no preference and is skipped.
  if ((m & CFM_WEIGHT) && cf.wWeight) f.weight = cf.wWeight;
}

template <class CF>
void FillBase(const TextFormat& f, CF& cf, bool wide) {
  cf.dwMask = CFM_ALL;
  // The automatic background bit is held back because CFM_ALL does not declare it valid; FillExtra
  // adds both the bit and its mask.
  cf.dwEffects = f.effects & ~static_cast<DWORD>(CFE_AUTOBACKCOLOR);
  if (f.weight >= FW_SEMIBOLD) cf.dwEffects |= CFE_BOLD;
  cf.yHeight = f.yHeight;
  cf.yOffset = f.yOffset;
  cf.crTextColor = f.color;
  cf.bCharSet = f.charSet;
  cf.bPitchAndFamily = f.pitchAndFamily;
  // Clearing the whole field, then copying at most 31 places, leaves the name terminated.
  memset(cf.szFaceName, 0, sizeof(cf.szFaceName));
  if (wide) {
    size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
    memcpy(cf.szFaceName, f.face.data(), n * sizeof(WCHAR));
  } else {
    std::string a = Utf16ToGbk(f.face);
    memcpy(cf.szFaceName, a.data(), std::min<size_t>(a.size(), LF_FACESIZE - 1));
  }
}

template <class CF2>
void FillExtra(const TextFormat& f, CF2& cf) {
  cf.dwMask |= CFM_BACKCOLOR | CFM_WEIGHT;
  cf.dwEffects |= f.effects & CFE_AUTOBACKCOLOR;
  cf.crBackColor = f.back;
  cf.wWeight = f.weight;
}

}  // namespace

// Reads the size on its own first, because the record's type is not known until then. The sizes
// 60, 84, 92 and 116 each stand for one type, and that also settles whether the name is GBK or
// UTF-16. On false the format has not been touched.
bool ApplyCharFormat(TextFormat& f, const void* record) {
  if (!record) return false;
  UINT size;
  memcpy(&size, record, sizeof(size));
  switch (size) {
    case sizeof(CHARFORMATA):
      ApplyBase(f, *static_cast<const CHARFORMATA*>(record), false);
      return true;
    case sizeof(CHARFORMAT2A):
      ApplyBase(f, *static_cast<const CHARFORMAT2A*>(record), false);
      ApplyExtra(f, *static_cast<const CHARFORMAT2A*>(record));
      return true;
    case sizeof(CHARFORMATW):
      ApplyBase(f, *static_cast<const CHARFORMATW*>(record), true);
      return true;
    case sizeof(CHARFORMAT2W):
      ApplyBase(f, *static_cast<const CHARFORMAT2W*>(record), true);
      ApplyExtra(f, *static_cast<const CHARFORMAT2W*>(record));
      return true;
    default:
      return false;
  }
}

// The caller must set cbSize beforehand; no more than that many bytes are written, and nothing at
// all for an unknown size.
DWORD FillCharFormat(const TextFormat& f, void* record) {
  if (!record) return 0;
  UINT size;
  memcpy(&size, record, sizeof(size));
  switch (size) {
    case sizeof(CHARFORMATA): {
      auto* cf = static_cast<CHARFORMATA*>(record);
      FillBase(f, *cf, false);
      return cf->dwMask;
    }
    case sizeof(CHARFORMAT2A): {
      auto* cf = static_cast<CHARFORMAT2A*>(record);
      FillBase(f, *cf, false);
      FillExtra(f, *cf);
      return cf->dwMask;
    }
    case sizeof(CHARFORMATW): {
      auto* cf = static_cast<CHARFORMATW*>(record);
      FillBase(f, *cf, true);
      return cf->dwMask;
    }
    case sizeof(CHARFORMAT2W): {
      auto* cf = static_cast<CHARFORMAT2W*>(record);
      FillBase(f, *cf, true);
      FillExtra(f, *cf);
      return cf->dwMask;
    }
    default:
      return 0;
  }
}

HFONT CreateFormatFont(const TextFormat& f, int dpiY) {
  LOGFONTW lf{};
  // A twip is 1/1440 inch, so 180 twips at 96 dpi give 180 * 96 / 1440 = 12 pixels. The minus sign
  // asks for a character height rather than a cell height.
  lf.lfHeight = -MulDiv(f.yHeight, dpiY > 0 ? dpiY : 96, 1440);
  lf.lfWeight = f.weight;
  lf.lfItalic = (f.effects & CFE_ITALIC) ? 1 : 0;
  lf.lfUnderline = (f.effects & CFE_UNDERLINE) ? 1 : 0;
  lf.lfStrikeOut = (f.effects & CFE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = f.charSet;
  lf.lfPitchAndFamily = f.pitchAndFamily;
  size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
  memcpy(lf.lfFaceName, f.face.data(), n * sizeof(WCHAR));
  return CreateFontIndirectW(&lf);
}

void FormatFromFont(TextFormat& f, HFONT font) {
  LOGFONTW lf{};
  if (!font || !GetObjectW(font, sizeof(lf), &lf)) return;
  // The reverse of CreateFormatFont at 96 dpi: 12 pixels become 180 twips. A height of 0 asks for
  // the default size and keeps the old one.
  if (lf.lfHeight) f.yHeight = MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 1440, 96);
  f.weight = lf.lfWeight ? static_cast<WORD>(lf.lfWeight) : FW_NORMAL;
  // Clears only what a font can express; the colour flags, protection and link bits stay.
  f.effects &= ~static_cast<DWORD>(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
  if (lf.lfWeight >= FW_SEMIBOLD) f.effects |= CFE_BOLD;
  if (lf.lfItalic) f.effects |= CFE_ITALIC;
  if (lf.lfUnderline) f.effects |= CFE_UNDERLINE;
  if (lf.lfStrikeOut) f.effects |= CFE_STRIKEOUT;
  f.charSet = lf.lfCharSet;
  f.pitchAndFamily = lf.lfPitchAndFamily;
  size_t n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  f.face.assign(lf.lfFaceName, n);
}

std::optional<std::u16string> StreamIn(EDITSTREAM* es, WPARAM format) {
  if (!es || !es->pfnCallback) return std::nullopt;
  std::string bytes;
  BYTE buf[4096];
  for (;;) {
    LONG got = 0;
    DWORD err = es->pfnCallback(es->dwCookie, buf, sizeof(buf), &got);
    // An error ends the reading but keeps the bytes received so far, which are still converted;
    // the caller learns of it from dwError.
    if (err) {
      es->dwError = err;
      break;
    }
    if (got <= 0) break;
    // The count comes from the callback, so it is capped at the buffer size before any bytes are
    // copied.
    bytes.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(std::min<LONG>(got, sizeof(buf))));
  }
  // Drops the selection and Unicode flags, then compares the whole value. RTF is tested first,
  // since its bytes are not UTF-16 even when SF_UNICODE is set.
  if ((format & 0xFF & ~SF_UNICODE) == SF_RTF || (format & 0xFF & ~SF_UNICODE) == SF_RTFNOOBJS) {
    return RtfText(bytes);
  }
  if (format & SF_UNICODE) {
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::u16string w(bytes.size() / 2, u'\0');
    memcpy(w.data(), bytes.data(), w.size() * 2);
    return w;
  }
  return GbkToUtf16(bytes);
}

LONG StreamOut(EDITSTREAM* es, WPARAM format, const std::u16string& text) {
  if (!es || !es->pfnCallback) return 0;
  std::string bytes;
  if (format & SF_UNICODE) {
    bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  } else {
    bytes = Utf16ToGbk(text);
  }
  size_t off = 0;
  // Offers at most 4096 bytes at a time, so 10000 bytes go out as 4096, 4096 and 1808. When the
  // callback takes fewer, the next call starts with the first byte not taken. An empty text makes
  // no call.
  while (off < bytes.size()) {
    LONG chunk = static_cast<LONG>(std::min<size_t>(bytes.size() - off, 4096));
    LONG done = 0;
    DWORD err = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(bytes.data() + off), chunk, &done);
    if (err) {
      es->dwError = err;
      break;
    }
    if (done <= 0) break;
    off += static_cast<size_t>(std::min(done, chunk));
  }
  return static_cast<LONG>(text.size());
}

// One pass over the bytes with a stack of groups. Text gathers in pending and is converted by
// flush, so the two bytes of a GBK character are decoded together even when each came from its own
// escape.
std::optional<std::u16string> RtfText(std::string_view rtf) {
  if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
  std::u16string out;
  std::string pending;  // GBK bytes waiting for conversion
  auto flush = [&] {
    if (!pending.empty()) out += GbkToUtf16(pending);
    pending.clear();
  };
  // Groups whose text is not part of the document.
  struct Group {
    bool skip;
    int uc;
  };
  std::vector<Group> groups{{false, 1}};
  int skipFallback = 0;
  size_t i = 0, n = rtf.size();
  auto emit = [&](char c) {
    if (groups.back().skip) return;
    if (skipFallback > 0) {
      --skipFallback;
      return;
    }
    pending += c;
  };
  while (i < n) {
    char c = rtf[i];
    if (c == '{') {
      // A new group starts with its parent's state, so everything nested in a skipped group is
      // skipped as well.
      groups.push_back(groups.back());
      ++i;
      continue;
    }
    if (c == '}') {
      // The bottom entry stays, so surplus closing braces cannot empty the stack that back()
      // reads.
      if (groups.size() > 1) groups.pop_back();
      ++i;
      continue;
    }
    // Line breaks in the source only wrap it; those in the text come from \par and \line.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      emit(c);
      ++i;
      continue;
    }
    // A control symbol or word.
    ++i;
    if (i >= n) break;
    char s = rtf[i];
    if (s == '\\' || s == '{' || s == '}') {
      emit(s);
      ++i;
      continue;
    }
    if (s == '\'') {
      int v = 0;
      size_t j = i + 1;
      // Takes at most two hex digits. OR with 0x20 makes letters lower case, so "B9" gives 11 * 16
      // + 9 = 185.
      for (int k = 0; k < 2 && j < n && isxdigit(static_cast<unsigned char>(rtf[j])); ++k, ++j)
        v = v * 16 + (isdigit(static_cast<unsigned char>(rtf[j])) ? rtf[j] - '0' : (rtf[j] | 0x20) - 'a' + 10);
      emit(static_cast<char>(v));
      i = j;
      continue;
    }
    if (s == '*') {
      // \* marks a destination that readers may ignore, so the rest of the group is dropped.
      groups.back().skip = true;
      ++i;
      continue;
    }
    if (s == '~') {
      emit(' ');
      ++i;
      continue;
    }
    if (!isalpha(static_cast<unsigned char>(s))) {
      ++i;
      continue;
    }
    std::string word;
    while (i < n && isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
    bool hasParam = false;
    long param = 0;
    bool neg = false;
    if (i < n && rtf[i] == '-') {
      neg = true;
      ++i;
    }
    while (i < n && isdigit(static_cast<unsigned char>(rtf[i]))) {
      hasParam = true;
      param = param * 10 + (rtf[i++] - '0');
      // The cap keeps a long run of digits from overflowing param.
      if (param > 1000000) param = 1000000;
    }
    if (neg) param = -param;
    // One space after a control word is its delimiter, not text; a second one is kept.
    if (i < n && rtf[i] == ' ') ++i;
    static const char* const kDestinations[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                                "header", "footer", "listtable", "listoverridetable",
                                                "themedata", "datastore", "xmlnstbl", "generator"};
    bool dest = false;
    // The whole word has to match, as for \par below, so \pard does not start a new line.
    for (const char* d : kDestinations) dest = dest || word == d;
    if (dest) {
      groups.back().skip = true;
    } else if (word == "par" || word == "line") {
      if (!groups.back().skip) {
        // Earlier bytes must be converted before anything is added to out directly, or the text
        // would change its order.
        flush();
        out += u"\r\n";
      }
    } else if (word == "tab") {
      emit('\t');
    } else if (word == "uc" && hasParam) {
      groups.back().uc = static_cast<int>(std::max(0L, param));
    } else if (word == "u" && hasParam) {
      if (!groups.back().skip) {
        flush();
        // The parameter is a signed 16-bit number, so values above 32767 arrive negative: -3
        // becomes 65533.
        out += static_cast<char16_t>(param < 0 ? param + 65536 : param);
        skipFallback = groups.back().uc;
      }
    }
  }
  flush();
  // A final paragraph mark ends the document, not a line of its own.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, u"\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

}  // namespace platform::richedit
