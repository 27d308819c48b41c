// The tokenizer: token sequences for entities, names, attributes, runs and
// sections; character reading of UTF-8 and GBK input; line counting.
#include "toolkit/markup/tests/markup_fixture.h"

namespace markuptest {
namespace {

using Seq = std::vector<std::string>;

// Each row holds one input and its complete token list, so a missing, extra or reordered token
// fails the row. The strings are the readable form that WideTokens gives: a kind such as start,
// text or attr, then the content.
struct TokenCase {
  const char* name;
  std::string text;  // UTF-8, read as UTF-16
  Seq tokens;
};

// These strings must stay above the table. Objects initialized at run time within one source file
// are built in order of definition, and the table concatenates them.
const std::string k40(40, 'x');
const std::string k130(130, 'A');
const std::string k127(127, 'A');

// A row's list ends in eof or in an error, never both, because an error is the last token. In the
// 31-character row the first 31 characters come back with a semicolon added, and the other nine
// follow as plain text with the input's own semicolon.
const TokenCase kTokenCases[] = {
    {"named entities around a letter give one run",
     "<a>&lt;b&gt;</a>",
     {"start:a", "text:<b>", "end:a", "eof"}},
    {"entity names are case-sensitive", "<a>&GT;</a>", {"start:a", "text:&GT;", "end:a", "eof"}},
    {"decimal and hexadecimal references", "<a>&#65;&#x41;</a>", {"start:a", "text:AA", "end:a", "eof"}},
    {"apostrophe, quote and ampersand", "<a>&apos;&quot;&amp;</a>", {"start:a", "text:'\"&", "end:a", "eof"}},
    {"an unknown name stays literal", "<a>&nbsp;</a>", {"start:a", "text:&nbsp;", "end:a", "eof"}},
    {"a name is cut at 31 characters, as if a semicolon followed",
     "<a>&" + k40 + ";</a>",
     {"start:a", "text:&" + std::string(31, 'x') + ";" + std::string(9, 'x') + ";", "end:a", "eof"}},
    {"a reference to a space starts a text run of its own",
     "<a> &#32;b</a>",
     {"start:a", "ws", "text: b", "end:a", "eof"}},
    {"white-space and text runs alternate",
     "<a> x  y\t</a>",
     {"start:a", "ws", "text:x", "ws", "text:y", "ws", "end:a", "eof"}},
    {"tag names are cut at 127 characters", "<" + k130 + "/>", {"start:" + k127, "end:" + k127, "eof"}},
    {"end tags are cut the same way",
     "<" + k130 + "></" + k130 + ">",
     {"start:" + k127, "end:" + k127, "eof"}},
    {"attributes with either quote, white space around the equals sign",
     "<a b = \"1\" c='say \"hi\"'/>",
     {"start:a", "attr:b=1", "attr:c=say \"hi\"", "end:a", "eof"}},
    {"values hold angle brackets, line breaks and entities",
     "<a b=\"x>y\nz&lt;\"/>",
     {"start:a", "attr:b=x>y\nz<", "end:a", "eof"}},
    {"an attribute without a value before the tag's end",
     "<a b>",
     {"start:a", "error:'>' is an unexpected token. The expected token is '='"}},
    {"an attribute name running into a tag",
     "<a b<",
     {"start:a", "error:'<' is an unexpected token. The expected token is '='"}},
    {"white space after a name, then no equals sign",
     "<a b c=\"1\">",
     {"start:a", "error:Unexpected token. The expected token is '='"}},
    {"a value without quotes",
     "<a b=1>",
     {"start:a", "error:Unexpected token. The expected token is '\"' or '''"}},
    {"a value cut by the end",
     "<a b=\"1",
     {"start:a", "error:Unexpected token. The expected token is '\"' or '''"}},
    {"a name cut by the end", "<abc", {"error:Unexpected end of file has occurred."}},
    {"an end tag with more after its name", "</a b>", {"error:Unexpected token. The expected token is '>'"}},
    {"a slash not closing the tag",
     "<a/ >",
     {"start:a", "error:Unexpected token. The expected token is '>'"}},
    {"the end inside a start tag", "<a ", {"start:a", "eof"}},
    {"a comment body with two hyphens is one chunk",
     "<a><!-- x -- y --></a>",
     {"start:a", "<!--", "chunk: x -- y ", "-->", "end:a", "eof"}},
    {"CDATA keeps markup characters",
     "<a><![CDATA[<b>&lt;]]></a>",
     {"start:a", "<![CDATA[", "chunk:<b>&lt;", "]]>", "end:a", "eof"}},
    {"processing instructions drop white space",
     "<?xml version = \"1.0\" ?><a/>",
     {"<?", "chunk:xmlversion=\"1.0\"", "?>", "start:a", "end:a", "eof"}},
    {"the end inside a comment", "<a><!-- open", {"start:a", "<!--", "eof"}},
};

TEST(MarkupParser, TokenSequences) {
  for (const TokenCase& c : kTokenCases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed name
    // tells which row it was.
    EXPECT_EQ(WideTokens(U16(c.text)), c.tokens) << c.name;
  }
}

TEST(MarkupParser, SectionsLongerThanAChunkArriveInPiecesAndKeepTheirEndMarker) {
  // The marker straddles the chunk boundary: 1022 characters, then "-->".
  const std::string body(1022, 'c');
  // Body and end marker make 1025 characters, more than the 1023 a chunk may hold. The body is
  // expected whole, then an empty chunk before the marker, so a reader of chunks must accept one
  // without characters.
  const Seq tokens = WideTokens(U16("<a><!--" + body + "--></a>"));
  // This is an ASSERT because the lines below index the list.
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[1], "<!--");
  EXPECT_EQ(tokens[2], "chunk:" + body);
  EXPECT_EQ(tokens[3], "chunk:");
  EXPECT_EQ(tokens[4], "-->");
  EXPECT_EQ(tokens[5], "end:a");

  const std::string longBody(2500, 'd');
  // At 1023 characters at most, a body of 2500 needs at least three chunks. Only the limit and the
  // joined text are checked, so the places of the cuts are free to move.
  const Seq more = WideTokens(U16("<a><!--" + longBody + "--></a>"));
  std::string joined;
  for (const std::string& token : more)
    if (token.rfind("chunk:", 0) == 0) {
      // The 6 is the length of the "chunk:" prefix, which is not part of the content.
      EXPECT_LE(token.size() - 6, 1023u);
      joined += token.substr(6);
    }
  EXPECT_EQ(joined, longBody);
}

TEST(MarkupParser, Utf8InputDecodesTwoAndThreeByteSequencesAndEndsAtAFourByteOne) {
  CKTMarkupParser parser;
  const std::string text = "<a>\xC3\xA9\xE4\xB8\xAD|\xF0\x9F\x98\x80tail</a>";
  parser.SetInput(text.data(), text.data() + text.size());
  parser.SetCodePage(CP_UTF8);
  // The four-byte sequence acts as the end of the input: "tail" and the end tag never arrive, and
  // no error is reported. The parentheses around the list keep the macro from splitting it at its
  // commas.
  EXPECT_EQ(Tokens(parser), (Seq{"start:a", "text:\xC3\xA9\xE4\xB8\xAD|", "eof"}));

  // A sequence cut by the end of the text ends the input too.
  CKTMarkupParser cut;
  // 0xE4 announces three bytes but only two are left. The x before it must still come out as text.
  const std::string cutText = "<a>x\xE4\xB8";
  cut.SetInput(cutText.data(), cutText.data() + cutText.size());
  cut.SetCodePage(CP_UTF8);
  EXPECT_EQ(Tokens(cut), (Seq{"start:a", "text:x", "eof"}));
}

TEST(MarkupParser, GbkInputJoinsLeadBytesWithTheByteAfterThem) {
  // 中 in GBK; then a lead byte whose second byte is '<': still one
  // character, so no tag starts there.
  EXPECT_EQ(NarrowTokens("<a>\xD6\xD0</a>"), (Seq{"start:a", "text:\xE4\xB8\xAD", "end:a", "eof"}));
  const Seq joined = NarrowTokens("<a>\x81<b</a>");
  ASSERT_EQ(joined.size(), 4u);
  EXPECT_EQ(joined[1].substr(0, 5), "text:");
  // The two UTF-16 units are the joined character and the b after it. Which character the pair
  // decodes to is left open.
  EXPECT_EQ(U16(joined[1].substr(5)).size(), 2u) << joined[1];
  EXPECT_EQ(joined[2], "end:a");
}

TEST(MarkupParser, CarriageReturnAndLineFeedCountAsTwoLines) {
  CKTMarkupParser parser;
  const std::string text = "<a>\r\n<b>\r\n<c d>";
  parser.SetInput(text.data(), text.data() + text.size());
  int nToken;
  // The loop leaves on the first token that is not positive. The input ends in an attribute
  // without a value so that the parser stops with an error at a known character.
  while ((nToken = parser.NextToken()) > 0) {
  }
  EXPECT_EQ(nToken, CKTMarkupParser::tokenError);
  // Two carriage returns and two line feeds take a count that starts at 0 to 4.
  EXPECT_EQ(parser.GetLine(), 4);  // the third physical line
  // The error falls on the '>', the fifth character of "<c d>".
  EXPECT_EQ(parser.GetColumn(), 5);
}

TEST(MarkupParser, StartsWithTagLooksPastWhiteSpaceButNotPastAByteOrderMark) {
  struct {
    std::string text;
    bool bTag;
  } const cases[] = {{"<a/>", true}, {" \r\n\t<a/>", true}, {"", false},
                     {"  ", false},  {"x<a/>", false},      {"\xEF\xBB\xBF<a/>", false}};
  for (const auto& c : cases) {
    CKTMarkupParser parser;
    parser.SetInput(c.text.data(), c.text.data() + c.text.size());
    EXPECT_EQ(parser.StartsWithTag() != FALSE, c.bTag) << c.text;
  }
  // In UTF-16 the mark is one unit instead of three bytes, so wide input needs a check of its own.
  const std::u16string bom = u"\uFEFF<a/>";
  CKTMarkupParser wide;
  wide.SetInput(bom.data(), bom.data() + bom.size());
  EXPECT_FALSE(wide.StartsWithTag());
}

}  // namespace
}  // namespace markuptest
