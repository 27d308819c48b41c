// Shared pieces of the markup tests: a fixture holding a markup context
// (whose construction registers every property), builds that keep the
// builder's error text, token dumps of the tokenizer, and UTF-16 helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_parser.h"
#include "toolkit/markup/markup_values.h"

namespace markuptest {

inline std::u16string U16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }
inline std::string U8(const char16_t* text) {
  return text ? platform::Utf16ToUtf8(text) : std::string("(null)");
}

// What a build gave: the root (owned by the result) and the error text.
struct Built {
  CKTMarkupAutoPtr<> root;
  std::string error;
  explicit operator bool() const { return root.Get() != nullptr; }
};

// A build of 8-bit (GBK unless it declares UTF-8) or UTF-16 text.
template <class Char>
Built BuildText(CKTMarkupContext* pContext, const std::basic_string<Char>& text) {
  CKTMarkupParser parser;
  parser.SetInput(text.data(), text.data() + text.size());
  CKTMarkupBuilder builder(pContext);
  Built built;
  built.root.Set(builder.Parse(&parser));
  built.error = builder.GetErrorText();
  return built;
}
inline Built BuildWide(CKTMarkupContext* pContext, const std::u16string& text) {
  return BuildText(pContext, text);
}
inline Built BuildNarrow(CKTMarkupContext* pContext, const std::string& text) {
  return BuildText(pContext, text);
}

// An error text without its position part.
inline std::string MessageOf(const std::string& error) {
  const size_t n = error.find(". Line ");
  return n == std::string::npos ? error : error.substr(0, n);
}

// One token with its texts, for table comparisons: "start:Grid",
// "attr:Margin=1", "text:Hello", "ws", "end:Grid", "chunk:...", "error:...".
inline std::string Describe(const CKTMarkupParser& parser, int nToken) {
  switch (nToken) {
    case CKTMarkupParser::tokenError:
      return "error:" + U8(parser.GetValueText());
    case CKTMarkupParser::tokenEnd:
      return "eof";
    case CKTMarkupParser::tokenStartTag:
      return "start:" + U8(parser.GetTagName());
    case CKTMarkupParser::tokenEndTag:
      return "end:" + U8(parser.GetTagName());
    case CKTMarkupParser::tokenAttribute:
      return "attr:" + U8(parser.GetAttributeName()) + "=" + U8(parser.GetValueText());
    case CKTMarkupParser::tokenText:
      return "text:" + U8(parser.GetValueText());
    case CKTMarkupParser::tokenWhiteSpace:
      return "ws";
    case CKTMarkupParser::tokenSectionChunk:
      return "chunk:" + U8(parser.GetValueText());
    case CKTMarkupParser::tokenCommentStart:
      return "<!--";
    case CKTMarkupParser::tokenCommentEnd:
      return "-->";
    case CKTMarkupParser::tokenCDataStart:
      return "<![CDATA[";
    case CKTMarkupParser::tokenCDataEnd:
      return "]]>";
    case CKTMarkupParser::tokenProcessingStart:
      return "<?";
    case CKTMarkupParser::tokenProcessingEnd:
      return "?>";
    default:
      return "?";
  }
}

// Every token up to the end of input or the first error.
inline std::vector<std::string> Tokens(CKTMarkupParser& parser) {
  std::vector<std::string> out;
  for (int i = 0; i < 10000; ++i) {
    const int nToken = parser.NextToken();
    out.push_back(Describe(parser, nToken));
    if (nToken <= 0) break;
  }
  return out;
}

inline std::vector<std::string> WideTokens(const std::u16string& text) {
  CKTMarkupParser parser;
  parser.SetInput(text.data(), text.data() + text.size());
  return Tokens(parser);
}

inline std::vector<std::string> NarrowTokens(const std::string& text) {
  CKTMarkupParser parser;
  parser.SetInput(text.data(), text.data() + text.size());
  return Tokens(parser);
}

// Every property registered before any test runs, as the first context of
// a process does.
class RegisteredTypes : public ::testing::Environment {
 public:
  void SetUp() override { CKTMarkupType::RegisterAll(); }
};
inline const bool kRegisteredTypes = (::testing::AddGlobalTestEnvironment(new RegisteredTypes), true);

// A fixture with a context of its own; the context's construction runs the
// property registration once per process.
class MarkupTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pContext = new CKTMarkupContext(nullptr); }
  void TearDown() override {
    if (m_pContext) m_pContext->Release();
  }
  Built Build(const std::string& utf8) { return BuildWide(m_pContext, U16(utf8)); }
  // The error text of a build that must fail.
  std::string ErrorOf(const std::string& utf8) {
    Built built = Build(utf8);
    EXPECT_FALSE(built) << utf8;
    return built.error;
  }

  CKTMarkupContext* m_pContext = nullptr;
};

}  // namespace markuptest
