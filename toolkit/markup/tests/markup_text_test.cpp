// The text block in the fixed-metric test face (8 pixels per half-width
// character, 16 per full-width one, lines 16 high with a descent of 4):
// line building, wrapping, trimming, alignment, baselines, the inline
// formatting and the hyperlink's look.
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_text_block.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

class MarkupText : public MarkupLayoutTest {
 protected:
  CKTMarkupTextBlock* Block() const { return static_cast<CKTMarkupTextBlock*>(m_root.Get()); }
  // Each line as the texts of its pieces joined by '|' ("[ui]" for an
  // inline container).
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const MARKUP_TEXT_LINE& line : Block()->GetLines()) {
      std::string text;
      for (const MARKUP_TEXT_PIECE& piece : line.pieces) {
        if (!text.empty()) text += "|";
        const CKTMarkupRun* pRun = MarkupDynamicCast<CKTMarkupRun>(piece.inline_.Get());
        if (!pRun) {
          text += "[ui]";
          continue;
        }
        text += U8(std::u16string(pRun->GetText() + piece.nStart, piece.nEnd - piece.nStart).c_str());
      }
      out.push_back(text);
    }
    return out;
  }
  std::vector<std::string> PieceRects() const {
    std::vector<std::string> out;
    for (const MARKUP_TEXT_LINE& line : Block()->GetLines())
      for (const MARKUP_TEXT_PIECE& piece : line.pieces) out.push_back(RectText(piece.GetRect()));
    return out;
  }
  using Rows = std::vector<std::string>;
};

TEST_F(MarkupText, LinesAndHeightsAsTable) {
  struct Case {
    std::string markup;
    int cx;
    Rows lines;
    SIZE desired;
  } cases[] = {
      // No content: one line high; an empty Text: nothing.
      {"<TextBlock/>", 100, {""}, {0, 16}},
      {"<TextBlock Text=''/>", 100, {}, {0, 0}},
      {"<TextBlock Text='' Padding='1,2,3,4'/>", 100, {}, {4, 6}},
      // Wrap breaks a word too long by characters; WrapWithOverflow keeps it.
      {"<TextBlock TextWrapping='Wrap'>abcdefghijkl</TextBlock>", 40, {"abcde", "fghij", "kl"}, {40, 48}},
      {"<TextBlock TextWrapping='WrapWithOverflow'>abcdefghijkl</TextBlock>", 40, {"abcdefghijkl"}, {40, 16}},
      {"<TextBlock TextWrapping='Wrap'>ab</TextBlock>", 1, {"a", "b"}, {1, 32}},
      // Leading blanks go on every line but the first.
      {"<TextBlock TextWrapping='Wrap' Text='  aa bb cc'/>", 40, {"  aa", "bb cc"}, {40, 32}},
      // Trimming keeps the longest prefix that leaves room for the dots;
      // by words it cuts back before the last blank.
      {"<TextBlock TextTrimming='CharacterEllipsis'>abc defgh</TextBlock>", 64, {"abc d|..."}, {64, 16}},
      {"<TextBlock TextTrimming='WordEllipsis'>abc defgh</TextBlock>", 64, {"abc|..."}, {48, 16}},
      {"<TextBlock TextTrimming='WordEllipsis'>abcdefgh</TextBlock>", 40, {"ab|..."}, {40, 16}},
      // Full-width characters are never split, by wrapping or by trimming.
      {Utf8(u8"<TextBlock TextWrapping='Wrap'>中文字符测试</TextBlock>"), 40,
       {Utf8(u8"中文"), Utf8(u8"字符"), Utf8(u8"测试")}, {32, 48}},
      {Utf8(u8"<TextBlock TextTrimming='CharacterEllipsis'>中文字符测试</TextBlock>"), 60, {Utf8(u8"中文|...")},
       {56, 16}},
      {Utf8(u8"<TextBlock TextWrapping='Wrap'>a中文</TextBlock>"), 20, {"a", Utf8(u8"中"), Utf8(u8"文")}, {16, 48}},
      // An element inside the text is a word of its own.
      {"<TextBlock TextWrapping='Wrap'>aa<Border Width='10' Height='10'/>bb</TextBlock>", 30, {"aa|[ui]", "bb"},
       {26, 32}},
  };
  for (const Case& c : cases) {
    Load(c.markup);
    const SIZE size = Measure(c.cx, 100);
    EXPECT_EQ(Lines(), c.lines) << c.markup;
    EXPECT_EQ(size.cx, c.desired.cx) << c.markup;
    EXPECT_EQ(size.cy, c.desired.cy) << c.markup;
  }
}

TEST_F(MarkupText, LineFeedsMakeFullHeightLinesAndDropTheNextLinesBlanks) {
  Load("<TextBlock/>");
  Block()->SetText(u"a\n\nb");
  EXPECT_EQ(Measure(100, 100).cy, 48);
  EXPECT_EQ(Lines(), Rows({"a", "", "b"}));
  Block()->SetText(u"aa\r\n  bb");
  Measure(100, 100);
  EXPECT_EQ(Lines(), Rows({"aa", "bb"}));
  // A surrogate pair is one character to wrapping.
  Block()->SetText(u"\U00020000\U00020000");
  Block()->SetValue(CKTMarkupTextBlock::m_pTextWrappingProperty, CreateEnum(kTextWrap));
  Measure(4, 100);
  ASSERT_EQ(Block()->GetLines().size(), 2u);
  for (const MARKUP_TEXT_LINE& line : Block()->GetLines())
    EXPECT_EQ(line.pieces[0].nEnd - line.pieces[0].nStart, 2);
}

TEST_F(MarkupText, JustifySpreadsOnlyWrappedLinesAndBaselinesAlign) {
  Load("<TextBlock TextWrapping='Wrap' TextAlignment='Justify'>aa bb cc dd</TextBlock>");
  Layout(80, 100);
  EXPECT_EQ(Lines(), Rows({"aa| bb| cc", "dd"}));
  EXPECT_EQ(PieceRects(), Rows({"0,0,16,16", "24,0,48,16", "56,0,80,16", "0,16,16,32"}));

  Load("<TextBlock TextAlignment='Right'>a<Bold>b</Bold><Run FontSize='32'>C</Run></TextBlock>");
  Layout(100, 100);
  // Line height: the larger ascent (24) plus the larger descent (8); all
  // baselines at 24.
  EXPECT_EQ(PieceRects(), Rows({"68,12,76,28", "76,12,84,28", "84,0,100,32"}));
}

TEST_F(MarkupText, BaselineAlignmentsPlaceSmallTextOnATallLine) {
  // A 32-pixel run (descent 8) makes the line 32 high; the small run is 16
  // high with a descent of 4.
  struct Case {
    const char* alignment;
    int y;
  } cases[] = {
      {"Baseline", 12}, {"Top", 0},       {"TextTop", 0},     {"Center", 8},
      {"Bottom", 16},   {"TextBottom", 16}, {"Subscript", 16}, {"Superscript", 0},
  };
  for (const Case& c : cases) {
    Load(std::string("<TextBlock><Run BaselineAlignment='") + c.alignment + "'>a</Run><Run FontSize='32'>B</Run>"
         "</TextBlock>");
    Layout(100, 100);
    EXPECT_EQ(Block()->GetLines()[0].pieces[0].GetRect().top, c.y) << c.alignment;
  }
}

TEST_F(MarkupText, InlinesFormatTheirRuns) {
  Load("<TextBlock><Italic><Bold><Run x:Name='r'>x</Run></Bold></Italic><Span/><Run x:Name='plain'>y</Run>"
       "</TextBlock>");
  LOGFONT lf;
  Find<CKTMarkupRun>(u"r")->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_STREQ(lf.lfFaceName, "TamsTest");
  Find<CKTMarkupRun>(u"plain")->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  Measure(100, 100);
  EXPECT_EQ(Lines(), Rows({"x|y"}));  // the empty span yields nothing

  EXPECT_EQ(MessageOf(BuildWide(m_pContext, u"<TextBlock><SolidColorBrush/></TextBlock>").error),
            "'CKTMarkupSolidColorBrush' object cannot be added to 'CKTMarkupInlineCollection'. Object cannot be "
            "converted to type 'CKTMarkupInline'");
}

TEST_F(MarkupText, AHyperlinkIsBlueUnderlinedWithTheHandAndRedUnderTheMouse) {
  Load("<TextBlock>a<Hyperlink x:Name='link'>bc</Hyperlink></TextBlock>");
  CKTMarkupHyperlink* pLink = Find<CKTMarkupHyperlink>(u"link");
  EXPECT_EQ(pLink->GetCursor(), 32649);
  EXPECT_EQ(Render(100, 16, true), Rows({"color #000000", "text 0,0,8,16 a", "color #0000FF", "text 8,0,24,16 bc",
                                         "fill 8,13,24,14 #0000FF", "color none"}));
  pLink->SetIsMouseOver(TRUE);
  EXPECT_EQ(Render(100, 16, true), Rows({"color #000000", "text 0,0,8,16 a", "color #FF0000", "text 8,0,24,16 bc",
                                         "fill 8,13,24,14 #FF0000", "color none"}));
}

}  // namespace
}  // namespace markuptest
