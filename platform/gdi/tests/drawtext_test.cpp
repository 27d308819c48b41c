// DrawText on the fixed-metric test face: half-width characters are 8
// pixels, full-width ones 16, lines 16 high, glyphs solid boxes inset by one
// pixel (so ink spans [x + 1, x + w - 1) of each cell).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

namespace {

class DrawTextTest : public ::testing::Test {
 protected:
  DrawTextTest() : s(200, 80) {
    font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "TamsTest");
    old = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
  }
  ~DrawTextTest() override {
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  // The rectangle DT_CALCRECT gives for a width (and its return value).
  RECT Calc(const char* text, int width, UINT fmt, int* height = nullptr) {
    RECT r{0, 0, width, 0};
    int h = DrawTextA(s.dc, text, -1, &r, fmt | DT_CALCRECT);
    if (height) *height = h;
    return r;
  }
  // Bounds of the black pixels, or an empty rectangle.
  RECT Ink() {
    RECT b{s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (s.At(x, y) == kBlack) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x);
          b.bottom = std::max<LONG>(b.bottom, y);
        }
    return b;
  }
  PixelSurface s;
  HFONT font;
  HGDIOBJ old;
};

TEST_F(DrawTextTest, CalcRectSizesLinesAsThePlatformDoes) {
  struct Case {
    const char* text;
    int width;
    UINT fmt;
    int right, height;
  } cases[] = {
      {"abc", 100, DT_SINGLELINE, 24, 16},          // narrowed to the text
      {"abcdef", 10, DT_SINGLELINE, 48, 16},        // widened to the text
      {"ab\ncd", 100, 0, 16, 32},                   // explicit line breaks
      {"ab\r\ncdef", 100, 0, 32, 32},
      {"ab\ncd", 100, DT_SINGLELINE, 40, 16},       // breaks are characters on one line
      {"aaa bbb ccc", 60, DT_WORDBREAK, 56, 32},    // "aaa bbb" / "ccc"
      {"abcdefghij", 40, DT_WORDBREAK, 80, 16},     // a word longer than the line stays whole
      {"abcdefghij", 40, DT_WORDBREAK | DT_EDITCONTROL, 40, 32},  // as an edit wraps: cut at the edge
      {"ab abcdefghij cd", 40, DT_WORDBREAK, 80, 48},  // "ab" / "abcdefghij" / "cd"
      {"中文字符串", 40, DT_WORDBREAK, 32, 48},      // each Chinese character may start a line
      {"中文，字", 40, DT_WORDBREAK, 32, 48},        // a comma never starts one: "中" / "文，" / "字"
      {"x 中文字", 40, DT_WORDBREAK, 32, 32},        // "x 中" / "文字"
      {"x 中文字", 40, DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK, 48, 32},  // "x" / "中文字": one word
      {"ab 中文", 40, DT_WORDBREAK, 40, 32},         // "ab 中" / "文"
      {"&File", 100, DT_SINGLELINE, 32, 16},        // the prefix mark takes no room
      {"A&&B", 100, DT_SINGLELINE, 24, 16},         // "&&" shows one "&"
      {"&File", 100, DT_SINGLELINE | DT_NOPREFIX, 40, 16},
      {"a\tb", 200, DT_SINGLELINE | DT_EXPANDTABS, 72, 16},  // tabs every eight average widths
      {"abcdefghij", 50, DT_SINGLELINE | DT_END_ELLIPSIS, 48, 16},  // "abc..."
      {"", 100, DT_SINGLELINE, 0, 16},              // one empty line (the multi-line forms below)
  };
  for (const Case& c : cases) {
    int h = 0;
    RECT r = Calc(c.text, c.width, c.fmt, &h);
    EXPECT_EQ(r.right, c.right) << c.text;
    EXPECT_EQ(r.bottom, c.height) << c.text;
    EXPECT_EQ(h, c.height) << c.text;
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
  }
}

TEST_F(DrawTextTest, DrawnInkMatchesTheCalculatedRectangle) {
  const UINT formats[] = {DT_WORDBREAK, DT_WORDBREAK | DT_CENTER, DT_WORDBREAK | DT_RIGHT, DT_SINGLELINE};
  for (UINT fmt : formats) {
    s.Fill(kWhite);
    const char* text = (fmt & DT_SINGLELINE) ? "会员 cards" : "会员 cards 积分与回访 records";
    RECT calc = Calc(text, 120, fmt);
    RECT draw{0, 0, 120, 80};
    if (fmt & (DT_CENTER | DT_RIGHT)) draw.right = calc.right;  // the rectangle the text was measured in
    DrawTextA(s.dc, text, -1, &draw, fmt | DT_NOCLIP);
    RECT ink = Ink();
    EXPECT_EQ(ink.left, 1) << fmt;
    EXPECT_EQ(ink.top, 1) << fmt;
    EXPECT_EQ(ink.right, calc.right - 2) << fmt;
    EXPECT_EQ(ink.bottom, calc.bottom - 2) << fmt;
  }
}

TEST_F(DrawTextTest, AlignsWithinTheRectangle) {
  struct Case {
    UINT fmt;
    int inkLeft, inkTop, ret;
  } cases[] = {
      {DT_SINGLELINE, 11, 5, 16},
      {DT_SINGLELINE | DT_CENTER, 10 + 42 + 1, 5, 16},
      {DT_SINGLELINE | DT_RIGHT, 10 + 84 + 1, 5, 16},
      {DT_SINGLELINE | DT_VCENTER, 11, 4 + 12 + 1, 12 + 16},  // the offset to the text's bottom
      {DT_SINGLELINE | DT_BOTTOM, 11, 4 + 24 + 1, 40},
      {DT_VCENTER, 11, 5, 16},  // only single lines are centred vertically
  };
  for (const Case& c : cases) {
    s.Fill(kWhite);
    RECT r{10, 4, 110, 44};
    EXPECT_EQ(DrawTextA(s.dc, "ab", -1, &r, c.fmt), c.ret) << c.fmt;
    RECT ink = Ink();
    EXPECT_EQ(ink.left, c.inkLeft) << c.fmt;
    EXPECT_EQ(ink.top, c.inkTop) << c.fmt;
  }
}

// DrawText places its lines itself: whatever text alignment the DC has,
// even one that moves the current position, the same pixels are drawn, and
// the DC keeps its alignment and current position.
TEST_F(DrawTextTest, TheDcsTextAlignmentNeitherMovesNorChangesTheLines) {
  // Centred lines, an underline and a tab stop: each line measured, drawn
  // in pieces and underlined.
  const char* text = "a&bc\nd\tef";
  const UINT fmt = DT_CENTER | DT_EXPANDTABS;
  RECT r{10, 4, 190, 60};
  s.Fill(kWhite);
  DrawTextA(s.dc, text, -1, &r, fmt);
  const std::string expected = s.Picture(kBlack);
  ASSERT_NE(expected.find('#'), std::string::npos);
  const UINT aligns[] = {TA_UPDATECP, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BASELINE | TA_UPDATECP, TA_RTLREADING};
  for (UINT align : aligns) {
    SCOPED_TRACE(align);
    s.Fill(kWhite);
    SetTextAlign(s.dc, align);
    MoveToEx(s.dc, 7, 9, nullptr);
    DrawTextA(s.dc, text, -1, &r, fmt);
    EXPECT_EQ(s.Picture(kBlack), expected);
    EXPECT_EQ(GetTextAlign(s.dc), align);
    POINT cur{};
    GetCurrentPositionEx(s.dc, &cur);
    EXPECT_EQ(cur.x, 7);
    EXPECT_EQ(cur.y, 9);
  }
  SetTextAlign(s.dc, TA_LEFT | TA_TOP);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
  // The underline runs one pixel below the baseline across the whole cell,
  // so its ends stick out of the glyph box.
  RECT r{0, 0, 200, 16};
  DrawTextA(s.dc, "a&bc", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(s.At(8, 13), kBlack);
  EXPECT_EQ(s.At(15, 13), kBlack);
  EXPECT_EQ(s.At(18, 13), kBlack);  // the box of "c"
  EXPECT_EQ(s.At(16, 15), kWhite);

  s.Fill(kWhite);
  DrawTextA(s.dc, "a&bc", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(s.At(8, 13), kWhite);
  EXPECT_EQ(s.At(10, 13), kBlack);

  s.Fill(kWhite);
  DrawTextA(s.dc, "a&bc", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
  EXPECT_EQ(Ink().left, 8);
  EXPECT_EQ(Ink().right, 15);
  EXPECT_EQ(Ink().top, 13);
  EXPECT_EQ(Ink().bottom, 13);

  s.Fill(kWhite);
  DrawTextA(s.dc, "a&&b", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(s.At(10, 13), kBlack);  // "&" drawn as a box, not underlined
  EXPECT_EQ(s.At(8, 13), kWhite);
}

TEST_F(DrawTextTest, EllipsesKeepWholeCharactersAndModifyTheString) {
  struct Case {
    const char* text;
    int width;
    UINT fmt;
    const char* shown;
  } cases[] = {
      {"abcdefghij", 50, DT_END_ELLIPSIS, "abc..."},
      {"abcdefghij", 200, DT_END_ELLIPSIS, nullptr},  // fits: left alone
      {"中文字符串", 60, DT_END_ELLIPSIS, "中文..."},
      {"中文字符串", 55, DT_END_ELLIPSIS, "中..."},   // never half a character
      {"abc defghij", 60, DT_WORD_ELLIPSIS, "abc ..."},
      // The last element stays whole, the start of the path is kept.
      {"C:\\abcdefgh\\name.txt", 130, DT_PATH_ELLIPSIS, "C:\\a...\\name.txt"},
      // "砛" ends in the byte 0x5C, which is not a separator inside a character.
      {"C:\\abcdefgh\\砛名.txt", 120, DT_PATH_ELLIPSIS, "C:\\...\\砛名.txt"},
  };
  for (const Case& c : cases) {
    char buf[64];
    strcpy(buf, c.text);
    RECT r{0, 0, c.width, 16};
    DrawTextExA(s.dc, buf, -1, &r, DT_SINGLELINE | DT_MODIFYSTRING | c.fmt, nullptr);
    EXPECT_STREQ(buf, c.shown ? c.shown : c.text) << c.text;
  }
}

TEST_F(DrawTextTest, ParametersGiveMarginsTabsAndLength) {
  DRAWTEXTPARAMS p{sizeof(DRAWTEXTPARAMS), 2, 5, 7, 0};
  char text[] = "a\tbc\nde";
  RECT r{0, 0, 200, 0};
  int h = DrawTextExA(s.dc, text, -1, &r, DT_CALCRECT | DT_EXPANDTABS, &p);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(r.right, 5 + 32 + 7);  // "a" to the tab at 16, then "bc"
  EXPECT_EQ(p.uiLengthDrawn, strlen(text));

  // With DT_TABSTOP the high byte holds the tab size in characters (and so
  // cannot be combined with DT_CALCRECT).
  RECT t{0, 0, 200, 16};
  DrawTextA(s.dc, "a\tb", -1, &t, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
  EXPECT_EQ(s.At(33, 5), kBlack);
  EXPECT_EQ(s.At(30, 5), kWhite);
  s.Fill(kWhite);

  // Drawing: the first glyph starts after the left margin.
  RECT d{0, 0, 200, 40};
  DrawTextExA(s.dc, text, -1, &d, DT_EXPANDTABS, &p);
  EXPECT_EQ(Ink().left, 6);
  EXPECT_EQ(p.uiLengthDrawn, strlen(text));
}

TEST_F(DrawTextTest, ClippingAndPartialLines) {
  // Without DT_NOCLIP the text stays inside the rectangle.
  RECT r{0, 0, 20, 16};
  DrawTextA(s.dc, "abcdef", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(Ink().right, 19);
  s.Fill(kWhite);
  DrawTextA(s.dc, "abcdef", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(Ink().right, 46);

  // A multi-line edit control does not show a partly visible last line.
  RECT two{0, 0, 100, 24};
  s.Fill(kWhite);
  DrawTextA(s.dc, "ab\ncd", -1, &two, 0);
  EXPECT_EQ(Ink().bottom, 23);
  s.Fill(kWhite);
  DrawTextA(s.dc, "ab\ncd", -1, &two, DT_EDITCONTROL);
  EXPECT_EQ(Ink().bottom, 14);
}

TEST_F(DrawTextTest, WideFormsMeasureTheSame) {
  RECT a{0, 0, 40, 0}, w{0, 0, 40, 0};
  DrawTextA(s.dc, "中文字符串", -1, &a, DT_CALCRECT | DT_WORDBREAK);
  DrawTextW(s.dc, u"中文字符串", -1, &w, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(a.right, w.right);
  EXPECT_EQ(a.bottom, w.bottom);
  // A null text with a length fails; an empty one is a line of nothing.
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextA(s.dc, nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawTextA(s.dc, "", -1, &r, 0), 16);
  EXPECT_EQ(DrawTextW(s.dc, u"", -1, &r, 0), 16);
}

// What a count of 0 and an empty string give: the count leaves the
// rectangle alone, the empty string is one line of nothing.
TEST_F(DrawTextTest, CountZeroAndEmptyStrings) {
  struct Case {
    const char* text;
    int count;
    UINT fmt;
    int result;
    RECT after;
  } cases[] = {
      {"abc", 0, DT_CALCRECT, 0, {10, 10, 100, 100}},
      {"", 0, DT_CALCRECT, 0, {10, 10, 100, 100}},
      {"abc", 0, 0, 0, {10, 10, 100, 100}},
      {"", -1, DT_CALCRECT, 16, {10, 10, 10, 10}},  // an empty rectangle, a line's height returned
      {"", -1, DT_CALCRECT | DT_SINGLELINE, 16, {10, 10, 10, 26}},
      {"", -1, DT_CALCRECT | DT_WORDBREAK, 16, {10, 10, 10, 10}},
      {"", -1, 0, 16, {10, 10, 100, 100}},
  };
  for (const Case& c : cases) {
    s.Fill(kWhite);
    RECT r{10, 10, 100, 100};
    EXPECT_EQ(DrawTextA(s.dc, c.text, c.count, &r, c.fmt), c.result) << c.text << "/" << c.count << "/" << c.fmt;
    EXPECT_TRUE(SameRect(r, c.after)) << c.text << "/" << c.count << "/" << c.fmt << ": " << r.left << ","
                                         << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(s.Count(kBlack), 0);
    RECT w{10, 10, 100, 100};
    std::u16string wide = c.text[0] ? u"abc" : u"";
    EXPECT_EQ(DrawTextW(s.dc, wide.c_str(), c.count, &w, c.fmt), c.result);
    EXPECT_TRUE(SameRect(w, c.after));
  }
}

// DT_WORDBREAK alone never cuts a Latin word: it overflows the line and is
// drawn whole (clipped at the rectangle); an edit-control layout cuts it.
TEST_F(DrawTextTest, LongWordsOverflowUnlessAnEditControlWraps) {
  RECT r{0, 0, 40, 80};
  DrawTextA(s.dc, "abcdefghij", -1, &r, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_EQ(Ink().right, 78);  // ten cells on one line
  EXPECT_EQ(Ink().bottom, 14);
  s.Fill(kWhite);
  DrawTextA(s.dc, "abcdefghij", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
  EXPECT_EQ(Ink().right, 38);  // five per line, two lines
  EXPECT_EQ(Ink().bottom, 30);
}

// Wrapping into rectangles narrower than a word: every word too wide gets
// a line of its own and the layout always moves on (a word after a space
// used to give empty lines for ever). Width 0 and 1 are narrower than any
// character of the test face.
TEST_F(DrawTextTest, NarrowRectanglesPutEachWideWordOnItsOwnLine) {
  struct Case {
    const char* text;
    int width;
    int lines;  // lines measured
    int right;  // widest line
  } cases[] = {
      {"word", 0, 1, 32},            // one word
      {"word", 1, 1, 32},
      {"a bb ccc", 0, 3, 24},        // many words, one per line
      {"a bb ccc", 1, 3, 24},
      {"a bbbbbbbb", 20, 2, 64},     // the second word wider than the line
      {"ab   cd", 0, 2, 16},         // runs of spaces between words
      {"    ", 0, 1, 32},            // spaces only
      {"    ", 1, 1, 32},
      {" word", 0, 2, 32},           // a leading space
      {"中文字", 0, 3, 16},          // each CJK character may stand alone
      {"中文字", 1, 3, 16},
      {"ab 中文 cd", 0, 4, 16},      // mixed
      {"ab中文cd", 1, 4, 16},
  };
  const UINT forms[] = {DT_WORDBREAK, DT_WORDBREAK | DT_EDITCONTROL, DT_WORDBREAK | DT_END_ELLIPSIS,
                        DT_WORDBREAK | DT_WORD_ELLIPSIS};
  for (const Case& c : cases) {
    int h = 0;
    RECT r = Calc(c.text, c.width, DT_WORDBREAK, &h);
    EXPECT_EQ(h, 16 * c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(r.right, c.right) << c.text << " in " << c.width;
    for (UINT fmt : forms) {
      // Measured and drawn, each form ends with no more lines than units.
      int units = (int)strlen(c.text);
      RECT m = Calc(c.text, c.width, fmt, &h);
      EXPECT_GE(h, 16) << c.text << "/" << fmt;
      EXPECT_LE(h, 16 * units) << c.text << "/" << fmt;
      EXPECT_LE(m.right, std::max(c.right, 24)) << c.text << "/" << fmt;
      RECT d{0, 0, c.width, 80};
      EXPECT_EQ(DrawTextA(s.dc, c.text, -1, &d, fmt), h) << c.text << "/" << fmt;
      std::u16string wide;
      for (const char* p = c.text; *p;) {
        // The cases hold ASCII and the GBK units of full-width characters.
        if ((unsigned char)*p < 0x80) {
          wide += (char16_t)*p++;
        } else {
          wide += u'中';
          p += 2;
        }
      }
      RECT w{0, 0, c.width, 0};
      EXPECT_EQ(DrawTextW(s.dc, wide.c_str(), -1, &w, fmt | DT_CALCRECT), h) << c.text << "/" << fmt;
    }
  }
  // The word of its own line is ellipsed when asked, cut otherwise.
  RECT r = Calc("a bbbbbbbb", 20, DT_WORDBREAK | DT_WORD_ELLIPSIS);
  EXPECT_EQ(r.bottom, 32);
  EXPECT_EQ(r.right, 24);  // "..." alone: nothing of the word fits beside it
  RECT e{0, 0, 20, 0};
  EXPECT_EQ(DrawTextA(s.dc, "a bbbbbbbb", -1, &e, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT), 16 * 5);
}

TEST_F(DrawTextTest, TabbedTextUsesTheCallersStops) {
  const INT one[] = {40};
  DWORD e = GetTabbedTextExtentA(s.dc, "a\tb", 3, 1, one);
  EXPECT_EQ(LOWORD(e), 48);
  EXPECT_EQ(HIWORD(e), 16);
  const INT two[] = {20, 50};
  EXPECT_EQ(LOWORD(GetTabbedTextExtentA(s.dc, "a\tb\tc", 5, 2, two)), 58);
  EXPECT_EQ(LOWORD(GetTabbedTextExtentA(s.dc, "a\tb", 3, 0, nullptr)), 72);
  // Nothing to measure has no extent at all, not even a height.
  EXPECT_EQ(GetTabbedTextExtentA(s.dc, "a\tb", 0, 1, one), 0u);
  EXPECT_EQ(GetTabbedTextExtentW(s.dc, u"a\tb", 0, 1, one), 0u);
  // Drawing puts "b" at the stop measured from the tab origin.
  LONG drawn = TabbedTextOutA(s.dc, 10, 0, "a\tb", 3, 1, one, 10);
  EXPECT_EQ(LOWORD(drawn), 48);
  EXPECT_EQ(s.At(51, 5), kBlack);
  EXPECT_EQ(s.At(49, 5), kWhite);
}

}  // namespace
