// The tokenizer of the markup language: a pull reader over one text, 8-bit
// or UTF-16, that answers one token per call and keeps the line and column
// for error messages. It knows nothing of types or properties; the builder
// (markup_builder.h) decides what the tokens mean.
//
// The language: start and end tags (with the empty-element form), attributes
// with quoted values, text and white-space runs, comments, CDATA sections and
// processing instructions (delivered in chunks), the entities lt, gt, amp,
// apos and quot and numeric character references. No DTD, no namespaces.
//
// Characters: UTF-16 input is read unit by unit. 8-bit input is read in the
// process's ANSI code page (a lead byte joined with the byte after it) until
// the builder switches it to UTF-8 on an encoding declaration; a UTF-8
// sequence of four bytes, a stray continuation byte or a sequence cut by the
// end of the text ends the input.
#pragma once

#include <string>

#include "platform/afx/afx_win.h"

class CKTMarkupParser {
 public:
  enum Token {
    tokenError = -1,  // the value text holds the message
    tokenEnd = 0,
    tokenStartTag = 1,   // the tag name
    tokenEndTag = 2,     // a closing tag, or "/>" (then the start tag's name)
    tokenAttribute = 3,  // the attribute name and the value text
    tokenText = 4,
    tokenWhiteSpace = 5,
    tokenSectionChunk = 6,  // up to 1023 characters of a section
    tokenCommentStart = 7,
    tokenCommentEnd = 8,
    tokenCDataStart = 9,
    tokenCDataEnd = 10,
    tokenProcessingStart = 11,
    tokenProcessingEnd = 12,
  };

  // Names longer than this are cut; the rest of the name is dropped.
  static constexpr int kMaxNameLength = 127;
  static constexpr int kMaxEntityLength = 31;
  static constexpr int kMaxSectionChunk = 1023;
  static constexpr int kMaxErrorLength = 1024;
  // Characters the value buffer starts with: most values are short, and a
  // buffer this small comes from the allocator's quick lists (a larger
  // first request makes it sort all its freed pieces at every parse).
  static constexpr int kInitialBufferSize = 240;

  CKTMarkupParser();
  CKTMarkupParser(const CKTMarkupParser&) = delete;
  CKTMarkupParser& operator=(const CKTMarkupParser&) = delete;
  virtual ~CKTMarkupParser();

  // A numeric character reference ("#65", "#x41"), or 0.
  virtual WCHAR ResolveEntity(LPCWSTR lpszName, int nLength);

  void SetInput(LPCSTR lpszBegin, LPCSTR lpszEnd);
  void SetInput(LPCWSTR lpszBegin, LPCWSTR lpszEnd);

  int NextToken();

  LPCWSTR GetTagName() const { return m_tagName.c_str(); }
  LPCWSTR GetAttributeName() const { return m_attributeName.c_str(); }
  LPCWSTR GetValueText() const { return m_value.c_str(); }
  int GetValueLength() const { return (int)m_value.size(); }
  // 0-based.
  int GetLine() const { return m_nLine; }
  int GetColumn() const { return m_nColumn; }
  // 0: the process's ANSI code page; CP_UTF8 after an encoding declaration.
  UINT GetCodePage() const { return m_nCodePage; }
  void SetCodePage(UINT nCodePage) { m_nCodePage = nCodePage; }
  BOOL IsWideInput() const { return m_bWide; }

  // Whether the first character after leading white space is '<', looking
  // at the raw input (a byte-order mark is no white space).
  BOOL StartsWithTag() const;

 private:
  enum State { stateText, stateInTag, stateComment, stateCData, stateProcessing };

  // The next character, 0 at the end of the input.
  WCHAR GetChar();
  WCHAR ReadChar();
  WCHAR ReadNarrowChar();
  void PushBack(WCHAR c) { m_chPushedBack = c; }

  int ReadText();
  int ReadTag();
  int ReadInsideTag();
  int ReadAttribute(WCHAR c);
  int ReadSection();
  // After '&': appends the resolved character or the literal text to the
  // value; FALSE at the end of the input.
  bool ReadEntity();
  int Error(LPCWSTR lpszMessage);

  const void* m_pCursor = nullptr;
  const void* m_pEnd = nullptr;
  BOOL m_bWide = FALSE;
  UINT m_nCodePage = 0;
  WCHAR m_chPushedBack = 0;
  int m_nLine = 0;
  int m_nColumn = 0;
  std::u16string m_value;
  std::u16string m_tagName;
  std::u16string m_attributeName;
  // The characters of a section chunk held back because they may begin the
  // end marker.
  std::u16string m_sectionCarry;
  bool m_bSectionEnd = false;
  State m_state = stateText;
};
