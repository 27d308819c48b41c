// The tokenizer: character reading (UTF-16, ANSI with lead bytes, UTF-8),
// entities, and one reader per state (text, tag, inside a start tag,
// sections). Messages are the language's own English texts; the builder
// adds the line and position.
#include "toolkit/markup/markup_parser.h"

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/markup/markup_internal.h"

namespace {

// Splits markup text into tokens, one for each NextToken call. SetInput only stores pointers into
// the caller's buffer, which must stay alive while tokens are read. NextToken picks a reader by
// m_state, and the readers take characters from GetChar, which hides the encoding and can return
// one pushed-back character; a 0 means the end of the input to them. Names and text are left in
// m_tagName, m_attributeName and m_value, and later calls overwrite these, so a caller has to use
// them before asking for the next token. After an error m_value holds the message instead.
constexpr WCHAR kUnexpectedEndOfFile[] = u"Unexpected end of file has occurred.";
constexpr WCHAR kExpectedGreaterThan[] = u"Unexpected token. The expected token is '>'";
constexpr WCHAR kUnexpectedGreaterThan[] = u"'>' is an unexpected token. The expected token is '='";
constexpr WCHAR kUnexpectedLessThan[] = u"'<' is an unexpected token. The expected token is '='";
constexpr WCHAR kExpectedEquals[] = u"Unexpected token. The expected token is '='";
constexpr WCHAR kExpectedQuote[] = u"Unexpected token. The expected token is '\"' or '''";

// Where a character stands for itself when its conversion gives nothing.
constexpr WCHAR kUnconvertible = u'?';

// Serves all bases up to 16: ScanNumber compares the result with its own base, so 'a' (10) ends a
// decimal number, and -1 ends a number in any base.
int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "%x" and "%i" as the C run time reads them, over a name that ends at its
// length: white space, a sign, digits (for "%i" also "0x" hexadecimal and "0"
// octal). FALSE when no digit was converted.
bool ScanNumber(LPCWSTR p, LPCWSTR end, bool bHexOnly, unsigned* pValue) {
  while (p < end && KTMarkupIsWhiteSpace(*p)) ++p;
  bool bNegative = false;
  if (p < end && (*p == u'+' || *p == u'-')) bNegative = *p++ == u'-';
  int nBase = bHexOnly ? 16 : 10;
  // The prefix counts only when a hexadecimal digit follows it. Otherwise "0xg" reads as the
  // number 0 and stops at the x.
  if (end - p >= 3 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && HexValue(p[2]) >= 0) {
    nBase = 16;
    p += 2;
  } else if (!bHexOnly && p < end && p[0] == u'0') {
    // The leading zero is not skipped, so "0" alone still has a digit and gives 0, while "010"
    // gives 8.
    nBase = 8;
  }
  bool bDigits = false;
  unsigned n = 0;
  for (; p < end; ++p) {
    const int d = HexValue(*p);
    // Whatever follows the digits is ignored: "65abc" in base 10 gives 65.
    if (d < 0 || d >= nBase) break;
    n = n * nBase + d;
    bDigits = true;
  }
  if (!bDigits) return false;
  *pValue = bNegative ? 0u - n : n;
  return true;
}

}  // namespace

CKTMarkupParser::CKTMarkupParser() { m_value.reserve(kInitialBufferSize); }

CKTMarkupParser::~CKTMarkupParser() = default;

void CKTMarkupParser::SetInput(LPCSTR lpszBegin, LPCSTR lpszEnd) {
  m_pCursor = lpszBegin;
  m_pEnd = lpszEnd;
  // The cursor and end pointers carry no character type, so this flag decides how they are read
  // and must always match the text they point to.
  m_bWide = FALSE;
}

void CKTMarkupParser::SetInput(LPCWSTR lpszBegin, LPCWSTR lpszEnd) {
  m_pCursor = lpszBegin;
  m_pEnd = lpszEnd;
  m_bWide = TRUE;
}

// Scans with a pointer of its own and leaves the cursor alone, so the white space skipped here is
// still delivered by NextToken.
BOOL CKTMarkupParser::StartsWithTag() const {
  if (m_bWide) {
    LPCWSTR p = (LPCWSTR)m_pCursor;
    while (p < (LPCWSTR)m_pEnd && KTMarkupIsWhiteSpace(*p)) ++p;
    return p < (LPCWSTR)m_pEnd && *p == u'<';
  }
  const BYTE* p = (const BYTE*)m_pCursor;
  while (p < (const BYTE*)m_pEnd && KTMarkupIsWhiteSpace(*p)) ++p;
  return p < (const BYTE*)m_pEnd && *p == '<';
}

// ---- Characters

WCHAR CKTMarkupParser::ReadNarrowChar() {
  const BYTE* p = (const BYTE*)m_pCursor;
  const BYTE* end = (const BYTE*)m_pEnd;
  // Reads without a bounds check; ReadChar has already made sure that at least one byte is left.
  const BYTE b = *p;
  if (m_nCodePage == CP_UTF8) {
    if (b < 0x80) {
      m_pCursor = p + 1;
      return b;
    }
    if (b >= 0xC0 && b <= 0xDF && end - p >= 2) {
      m_pCursor = p + 2;
      // Five bits of the lead byte and six of the next one: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      return (WCHAR)(((b & 0x1F) << 6) | (p[1] & 0x3F));
    }
    if (b >= 0xE0 && b <= 0xEF && end - p >= 3) {
      m_pCursor = p + 3;
      // Four, six and six bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      return (WCHAR)(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    }
    return 0;  // a continuation byte, a four-byte lead or a cut sequence
  }
  if (b >= 1 && b <= 127) {  // never a lead byte
    m_pCursor = p + 1;
    return b;
  }
  int nBytes = 1;
  if (GetOemMaxCharSize() > 1 && ::IsDBCSLeadByteEx(m_nCodePage, b)) {
    if (end - p < 2) return 0;  // a lead byte cut off by the end
    nBytes = 2;
  }
  WCHAR wide[2] = {};
  const int nConverted = ::MultiByteToWideChar(m_nCodePage, 0, (LPCSTR)p, nBytes, wide, 2);
  // Advances even when the conversion failed, so the character is replaced by '?' and reading goes
  // on behind it.
  m_pCursor = p + nBytes;
  // A zero byte converts to 0, which every reader takes as the end.
  return nConverted > 0 ? wide[0] : kUnconvertible;
}

WCHAR CKTMarkupParser::ReadChar() {
  if (m_pCursor >= m_pEnd) return 0;
  if (m_bWide) {
    LPCWSTR p = (LPCWSTR)m_pCursor;
    m_pCursor = p + 1;
    return *p;
  }
  return ReadNarrowChar();
}

WCHAR CKTMarkupParser::GetChar() {
  // A pushed-back character was counted when it was first read, so it returns without touching the
  // line and column. There is a single slot, and 0 marks it as empty.
  if (m_chPushedBack) return std::exchange(m_chPushedBack, 0);
  const WCHAR c = ReadChar();
  if (!c) return 0;
  // Counts characters, not bytes, so a double-byte character moves the column by one. The end of
  // the input leaves the position unchanged.
  ++m_nColumn;
  if (c == 13 || c == 10) {
    ++m_nLine;
    m_nColumn = 0;
  }
  return c;
}

int CKTMarkupParser::Error(LPCWSTR lpszMessage) {
  // The message takes the place of the token's value, cut to kMaxErrorLength, and returning the
  // token lets a reader leave with a single statement.
  m_value.assign(lpszMessage, std::min<size_t>(wcslen(lpszMessage), kMaxErrorLength));
  return tokenError;
}

// ---- Entities

WCHAR CKTMarkupParser::ResolveEntity(LPCWSTR lpszName, int nLength) {
  // Handles numeric references only; 0 means unresolved, and ReadEntity then keeps the reference
  // as text.
  if (nLength < 1 || lpszName[0] != u'#') return 0;
  unsigned nValue = 0;
  // "#x41" and "#65" both give 'A'. The length test sends a bare "#x" down the decimal path, where
  // it has no digit and stays unresolved.
  const bool bHex = nLength > 2 && lpszName[1] == u'x';
  LPCWSTR p = lpszName + (bHex ? 2 : 1);
  if (!ScanNumber(p, lpszName + nLength, bHex, &nValue)) return 0;
  return (WCHAR)nValue;
}

bool CKTMarkupParser::ReadEntity() {
  WCHAR name[kMaxEntityLength + 1];
  int nLength = 0;
  for (;;) {
    const WCHAR c = GetChar();
    // The only failure is the end of the input within a reference; the part of the name read so
    // far is not added to m_value.
    if (!c) return false;
    if (c == u';') break;
    name[nLength++] = c;
    // Keeps the name within its buffer; the characters after the cut are read as ordinary text.
    if (nLength == kMaxEntityLength) break;  // cut: as if a semicolon followed
  }
  name[nLength] = 0;
  const std::u16string_view entity(name, nLength);
  WCHAR resolved = 0;
  if (entity == u"gt")
    resolved = u'>';
  else if (entity == u"lt")
    resolved = u'<';
  else if (entity == u"amp")
    resolved = u'&';
  else if (entity == u"apos")
    resolved = u'\'';
  else if (entity == u"quot")
    resolved = u'"';
  else
    resolved = ResolveEntity(name, nLength);
  if (resolved) {
    m_value += resolved;
  } else {
    // An unknown reference is not an error: "&foo;" ends up in the value just as it was written.
    m_value += u'&';
    m_value += entity;
    m_value += u';';
  }
  return true;
}

// ---- Readers

int CKTMarkupParser::NextToken() {
  switch (m_state) {
    case stateInTag:
      return ReadInsideTag();
    case stateComment:
    case stateCData:
    case stateProcessing:
      return ReadSection();
    default:
      return ReadText();
  }
}

int CKTMarkupParser::ReadText() {
  // Set here because ReadInsideTag calls this reader directly after '>', while the state is still
  // stateInTag.
  m_state = stateText;
  WCHAR c = GetChar();
  if (!c) return tokenEnd;
  if (c == u'<') return ReadTag();
  m_value.clear();
  bool bText = true;
  if (c == u'&') {
    if (!ReadEntity()) return m_value.empty() ? tokenEnd : tokenText;
  } else {
    // The first character fixes the kind of the run, which ends where the kind changes: "a b"
    // comes out as the text "a", white space, and the text "b".
    bText = !KTMarkupIsWhiteSpace(c);
    m_value += c;
  }
  for (;;) {
    c = GetChar();
    if (!c) break;
    if (c == u'<') {
      // Put back so that the next call starts at '<' and goes on to ReadTag.
      PushBack(c);
      break;
    }
    if (c == u'&') {
      // A reference continues a text run; it ends a white-space run, so a
      // reference to a space starts a text run of its own.
      if (!bText) {
        PushBack(c);
        break;
      }
      if (!ReadEntity()) break;
      continue;
    }
    if (KTMarkupIsWhiteSpace(c) == bText) {
      PushBack(c);
      break;
    }
    m_value += c;
  }
  return bText ? tokenText : tokenWhiteSpace;
}

int CKTMarkupParser::ReadTag() {
  m_tagName.clear();
  WCHAR c = GetChar();
  if (c == u'?') {
    m_state = stateProcessing;
    m_bSectionEnd = false;
    m_sectionCarry.clear();
    return tokenProcessingStart;
  }
  const bool bEndTag = c == u'/';
  if (bEndTag) c = GetChar();
  for (;;) {
    if (!c) return Error(kUnexpectedEndOfFile);
    if (KTMarkupIsWhiteSpace(c)) {
      // The next character after the white space ends the name.
      do c = GetChar();
      while (KTMarkupIsWhiteSpace(c));
      break;
    }
    if (c == u'/' || c == u'>') break;
    // A longer name is still read to its end but stored only up to the limit.
    if ((int)m_tagName.size() < kMaxNameLength) m_tagName += c;
    // Tested after each character because nothing has to separate these openings from their
    // content: in "<!--a-->" the comment starts right after "!--" and the 'a' is left for
    // ReadSection.
    if (!bEndTag && (m_tagName == u"!--" || m_tagName == u"![CDATA[")) {
      const bool bComment = m_tagName[1] == u'-';
      m_state = bComment ? stateComment : stateCData;
      m_bSectionEnd = false;
      m_sectionCarry.clear();
      return bComment ? tokenCommentStart : tokenCDataStart;
    }
    c = GetChar();
  }
  if (bEndTag) {
    while (KTMarkupIsWhiteSpace(c)) c = GetChar();
    if (c != u'>') return Error(kExpectedGreaterThan);
    m_state = stateText;
    return tokenEndTag;
  }
  // c is the character that ended the name, and ReadInsideTag needs it: "<a/>" gives a start tag
  // here, then an end tag from the "/". If the input ended after white space, c is 0, the slot
  // stays empty and the next call reports the end.
  PushBack(c);
  m_state = stateInTag;
  return tokenStartTag;
}

int CKTMarkupParser::ReadInsideTag() {
  WCHAR c = GetChar();
  while (KTMarkupIsWhiteSpace(c)) c = GetChar();
  // The '>' of a start tag gives no token of its own; the call goes straight on to the content
  // behind it.
  if (c == u'>') return ReadText();
  // A self-closing tag ends with the same token as "</a>", and m_tagName still holds the name from
  // the start tag.
  if (c == u'/') {
    if (GetChar() != u'>') return Error(kExpectedGreaterThan);
    m_state = stateText;
    return tokenEndTag;
  }
  if (!c) return tokenEnd;
  return ReadAttribute(c);
}

int CKTMarkupParser::ReadAttribute(WCHAR c) {
  m_attributeName.clear();
  // The caller has already read the first character of the name, so the loop uses c before
  // fetching another.
  for (;; c = GetChar()) {
    if (!c) return tokenEnd;
    if (c == u'=') break;
    if (c == u'>') return Error(kUnexpectedGreaterThan);
    if (c == u'<') return Error(kUnexpectedLessThan);
    if (KTMarkupIsWhiteSpace(c)) {
      // White space is allowed between the name and '=', but a second word there is an error, as
      // in "a b='1'".
      do c = GetChar();
      while (KTMarkupIsWhiteSpace(c));
      if (c == u'=') break;
      if (!c) return tokenEnd;
      return Error(kExpectedEquals);
    }
    if ((int)m_attributeName.size() < kMaxNameLength) m_attributeName += c;
  }
  c = GetChar();
  while (KTMarkupIsWhiteSpace(c)) c = GetChar();
  if (c != u'"' && c != u'\'') return Error(kExpectedQuote);
  // Only the same quote ends the value, so the other kind can stand inside it unescaped.
  const WCHAR quote = c;
  m_value.clear();
  for (;;) {
    c = GetChar();
    if (!c) return Error(kExpectedQuote);
    if (c == quote) break;
    if (c == u'&') {
      if (!ReadEntity()) return Error(kExpectedQuote);
      continue;
    }
    m_value += c;
  }
  m_state = stateInTag;
  return tokenAttribute;
}

int CKTMarkupParser::ReadSection() {
  // Copied because m_state is reset to text before the matching end token is chosen.
  const State state = m_state;
  // The end marker is found together with the last chunk but reported by the call after it:
  // "<!--a-->" gives a start, the chunk "a" and an end. An empty comment still delivers one empty
  // chunk.
  if (m_bSectionEnd) {
    m_bSectionEnd = false;
    m_state = stateText;
    return state == stateComment ? tokenCommentEnd : state == stateCData ? tokenCDataEnd : tokenProcessingEnd;
  }
  // The end marker: "-->", "]]>" or "?>".
  const std::u16string_view marker = state == stateComment ? u"-->" : state == stateCData ? u"]]>" : u"?>";
  // Begins with the tail held back from the previous chunk, so a marker split between two chunks
  // is still recognized.
  m_value = m_sectionCarry;
  m_sectionCarry.clear();
  for (;;) {
    const WCHAR c = GetChar();
    if (!c) return tokenEnd;
    // White space is left out of processing instructions, so "a b" arrives as "ab".
    if (state == stateProcessing && KTMarkupIsWhiteSpace(c)) continue;
    m_value += c;
    // Taken after the append, which may move the string's buffer and would leave an earlier view
    // dangling.
    const std::u16string_view value(m_value);
    if (c == u'>' && value.size() >= marker.size() && value.substr(value.size() - marker.size()) == marker) {
      m_value.resize(m_value.size() - marker.size());
      m_bSectionEnd = true;
      return tokenSectionChunk;
    }
    if ((int)m_value.size() >= kMaxSectionChunk) {
      // Hold back a tail that may begin the marker for the next chunk.
      for (size_t n = marker.size() - 1; n > 0; --n) {
        if (value.substr(value.size() - n) == marker.substr(0, n)) {
          m_sectionCarry = m_value.substr(m_value.size() - n);
          m_value.resize(m_value.size() - n);
          break;
        }
      }
      return tokenSectionChunk;
    }
  }
}
