// The face standing for 宋体 keeps every glyph inside its cell, as the real
// font does: text drawn at a point lies within the box its extent reports.
// Its metrics are those of the font it stands for; its glyphs are drawn to
// fit them, Latin letters on their baseline with a blank column between
// them, Han characters clear of the cell's last row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

namespace {

HFONT SongTi(int px, int weight) {
  return CreateFontA(-px, 0, 0, 0, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
}

// The box of the pixels that are no longer white (empty when none).
RECT Ink(const PixelSurface& s) {
  RECT r{s.w, s.h, 0, 0};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) != kWhite) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

std::string Box(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(CellFont, DescendersAndTallGlyphsStayInTheMeasuredBox) {
  // Descenders, brackets and Han characters whose stand-in glyphs reach
  // past the em cell.
  const char* texts[] = {"g", "gjpqy", "Q[|]$", "国器，。"};
  for (int px : {9, 12, 13, 14, 16, 20, 24, 32})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (const char* text : texts) {
        PixelSurface s(260, 60);
        HFONT f = SongTi(px, weight);
        HGDIOBJ old = SelectObject(s.dc, f);
        SetBkMode(s.dc, TRANSPARENT);
        const int n = (int)strlen(text);
        SIZE sz;
        ASSERT_TRUE(GetTextExtentPoint32A(s.dc, text, n, &sz));
        TEXTMETRICA tm;
        GetTextMetricsA(s.dc, &tm);
        EXPECT_EQ(tm.tmHeight, px) << "the cell is the em";
        ASSERT_TRUE(TextOutA(s.dc, 5, 7, text, n));
        RECT ink = Ink(s);
        RECT box{5, 7, 5 + sz.cx, 7 + sz.cy};
        EXPECT_TRUE(ink.top >= box.top && ink.bottom <= box.bottom)
            << text << " at " << px << "px weight " << weight << ": ink " << Box(ink) << " box " << Box(box);

        // DrawText at the rectangle it calculated, unclipped.
        s.Fill(kWhite);
        RECT calc{5, 7, 5, 7};
        DrawTextA(s.dc, text, n, &calc, DT_SINGLELINE | DT_CALCRECT);
        DrawTextA(s.dc, text, n, &calc, DT_SINGLELINE | DT_NOCLIP);
        ink = Ink(s);
        EXPECT_TRUE(ink.top >= calc.top && ink.bottom <= calc.bottom)
            << text << " at " << px << "px (DrawText): ink " << Box(ink) << " box " << Box(calc);
        SelectObject(s.dc, old);
        DeleteObject(f);
      }
}

TEST(CellFont, FittedDescenderStillReachesBelowTheBaseline) {
  PixelSurface s(40, 40);
  HFONT f = SongTi(16, FW_NORMAL);
  HGDIOBJ old = SelectObject(s.dc, f);
  TEXTMETRICA tm;
  GetTextMetricsA(s.dc, &tm);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 5, 5, "g", 1);
  RECT g = Ink(s);
  s.Fill(kWhite);
  TextOutA(s.dc, 5, 5, "a", 1);
  RECT a = Ink(s);
  const int baseline = 5 + tm.tmAscent;
  EXPECT_LE(a.bottom, baseline + 1) << "an 'a' sits on the baseline";
  EXPECT_GT(g.bottom, baseline + 1) << "the 'g' keeps its tail";
  EXPECT_LE(g.bottom, 5 + tm.tmHeight);
  SelectObject(s.dc, old);
  DeleteObject(f);
}

// Whether row y of the surface, or column x, holds ink.
bool RowInked(const PixelSurface& s, int y) {
  for (int x = 0; x < s.w; ++x)
    if (s.At(x, y) != kWhite) return true;
  return false;
}
bool ColumnInked(const PixelSurface& s, int x) {
  for (int y = 0; y < s.h; ++y)
    if (s.At(x, y) != kWhite) return true;
  return false;
}

// The rows of a surface, '#' where a row holds ink, for readable failures.
std::string InkRows(const PixelSurface& s) {
  std::string rows;
  for (int y = 0; y < s.h; ++y) rows += RowInked(s, y) ? '#' : '.';
  return rows;
}

TEST(CellFont, MetricsAreThoseOfTheFontItStandsFor) {
  // The em-high cell, the ascent of 220/256 of the em, half-em Latin letters
  // and em-wide Han characters: the layouts made for the real font rely on them.
  struct Case {
    int px, ascent, latin;
  } cases[] = {{9, 8, 5}, {12, 10, 6}, {14, 12, 7}, {16, 14, 8}, {20, 17, 10}, {24, 21, 12}};
  for (const Case& c : cases)
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      PixelSurface s(8, 8);
      HFONT f = SongTi(c.px, weight);
      HGDIOBJ old = SelectObject(s.dc, f);
      TEXTMETRICA tm;
      GetTextMetricsA(s.dc, &tm);
      EXPECT_EQ(tm.tmHeight, c.px);
      EXPECT_EQ(tm.tmAscent, c.ascent) << c.px << "px";
      EXPECT_EQ(tm.tmDescent, c.px - c.ascent) << c.px << "px";
      EXPECT_EQ(tm.tmExternalLeading, 0) << c.px << "px";
      EXPECT_EQ(tm.tmAveCharWidth, c.latin) << c.px << "px";
      SIZE latin, han, mixed;
      GetTextExtentPoint32A(s.dc, "Wiggly_@", 8, &latin);
      GetTextExtentPoint32A(s.dc, "国器，", 6, &han);
      GetTextExtentPoint32A(s.dc, "g国Q", 4, &mixed);
      EXPECT_EQ(latin.cx, 8 * c.latin) << c.px << "px";
      EXPECT_EQ(han.cx, 3 * c.px) << c.px << "px";
      EXPECT_EQ(mixed.cx, 2 * c.latin + c.px) << c.px << "px";
      EXPECT_EQ(latin.cy, c.px);
      SelectObject(s.dc, old);
      DeleteObject(f);
    }
}

TEST(CellFont, LatinLettersSitOnTheBaselineWithTheirDescendersBelowIt) {
  // Letters used to be lifted a row when their descender reached past the
  // cell, so "gjpqy" stood above the letters beside them.
  for (int px : {12, 13, 14, 16, 20, 24})
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      PixelSurface s(60, 60);
      HFONT f = SongTi(px, weight);
      HGDIOBJ old = SelectObject(s.dc, f);
      SetBkMode(s.dc, TRANSPARENT);
      TEXTMETRICA tm;
      GetTextMetricsA(s.dc, &tm);
      const int top = 5, baseline = top + tm.tmAscent;  // baseline: the first row below the letters' feet
      TextOutA(s.dc, 5, top, "x", 1);
      const RECT x = Ink(s);
      EXPECT_EQ(x.bottom, baseline) << px << "px: an 'x' stands on the baseline";
      for (char letter : std::string("gpqy")) {
        s.Fill(kWhite);
        TextOutA(s.dc, 5, top, &letter, 1);
        const RECT ink = Ink(s);
        EXPECT_EQ(ink.top, x.top) << px << "px '" << letter << "' is as high as an 'x': " << InkRows(s);
        EXPECT_GT(ink.bottom, baseline) << px << "px '" << letter << "' reaches below the baseline: " << InkRows(s);
        EXPECT_LE(ink.bottom, top + tm.tmHeight) << px << "px '" << letter << "' stays in the cell: " << InkRows(s);
        int darkest = 255;
        for (int y = 0; y < s.h; ++y)
          for (int x = 0; x < s.w; ++x) darkest = std::min<int>(darkest, GetRValue(s.At(x, y)));
        EXPECT_LE(darkest, 32) << px << "px '" << letter << "': its strokes are nearly as dark as the text";
      }
      SelectObject(s.dc, old);
      DeleteObject(f);
    }
}

TEST(CellFont, NeighbouringLettersAndCharactersDoNotTouch) {
  // Each letter's ink is one run of columns; with a blank column between
  // neighbours there are as many runs as letters. Latin letters used to be
  // drawn wider than their half-em cell and ran together.
  const char* texts[] = {"WMmHW", "mwmwm", "国器量黑鼎", "HW国M器m"};
  for (int px : {12, 14, 16, 20})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (const char* text : texts) {
        PixelSurface s(200, 40);
        HFONT f = SongTi(px, weight);
        HGDIOBJ old = SelectObject(s.dc, f);
        SetBkMode(s.dc, TRANSPARENT);
        TextOutA(s.dc, 5, 5, text, (int)strlen(text));
        int runs = 0;
        std::string columns;
        for (int x = 0; x < s.w; ++x) {
          const bool inked = ColumnInked(s, x);
          runs += inked && !(x > 0 && ColumnInked(s, x - 1));
          columns += inked ? '#' : '.';
        }
        int letters = 0;
        for (const char* p = text; *p; p += (unsigned char)*p >= 0x80 ? 2 : 1) ++letters;
        EXPECT_EQ(runs, letters) << text << " at " << px << "px weight " << weight << ": " << columns;
        SelectObject(s.dc, old);
        DeleteObject(f);
      }
}

TEST(CellFont, LinesOfHanCharactersAreWholeAndABlankRowApart) {
  // Lines drawn one line height apart, as a list or a multi-line label draws
  // them: each line's last row is blank, and every row of the characters is
  // drawn (none cut off by the line below).
  for (int px : {12, 13, 14, 16, 20})
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      PixelSurface s(160, 100);
      HFONT f = SongTi(px, weight);
      HGDIOBJ old = SelectObject(s.dc, f);
      SetBkMode(s.dc, TRANSPARENT);
      TEXTMETRICA tm;
      GetTextMetricsA(s.dc, &tm);
      const char line[] = "黑鼎疆量国器字";
      // One line alone, for the rows its characters take.
      TextOutA(s.dc, 4, 2, line, (int)strlen(line));
      const RECT alone = Ink(s);
      const std::string aloneRows = InkRows(s);
      EXPECT_GE(alone.top, 2) << px << "px";
      EXPECT_LT(alone.bottom, 2 + tm.tmHeight) << px << "px: the cell's last row is blank: " << InkRows(s);
      s.Fill(kWhite);
      RECT rc{4, 2, 156, 98};
      const std::string text = std::string(line) + "\n" + line + "\n" + line;
      DrawTextA(s.dc, text.c_str(), -1, &rc, DT_LEFT | DT_TOP | DT_NOPREFIX);
      const std::string rows = InkRows(s);
      for (int k = 0; k < 3; ++k) {
        const int cell = 2 + k * tm.tmHeight;
        EXPECT_EQ(rows.substr(cell, tm.tmHeight), aloneRows.substr(2, tm.tmHeight))
            << px << "px line " << k << " is drawn as the line alone: " << rows;
        EXPECT_EQ(rows[cell + tm.tmHeight - 1], '.') << px << "px line " << k << ": " << rows;
      }
      SelectObject(s.dc, old);
      DeleteObject(f);
    }
}

// ---- Bold Han characters at small sizes

// The pixels of one character drawn black on white at a weight, quality and
// turn, as rows of the ink's box: '#' black, '+' any grey, '.' white.
std::vector<std::string> GlyphRows(const char* ch, int px, int weight, int quality, int turn) {
  PixelSurface s(80, 80);
  HFONT f = CreateFontA(-px, 0, turn, turn, weight, 0, 0, 0, GB2312_CHARSET, 0, 0, quality, 0, "宋体");
  HGDIOBJ old = SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 40, 40, ch, (int)strlen(ch));
  SelectObject(s.dc, old);
  DeleteObject(f);
  const RECT r = Ink(s);
  std::vector<std::string> rows;
  for (int y = r.top; y < r.bottom; ++y) {
    std::string row;
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = s.At(x, y);
      row += c == kBlack ? '#' : c == kWhite ? '.' : '+';
    }
    rows.push_back(row);
  }
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

// Rows turned back by a quarter anticlockwise: what text turned to run
// downwards shows when read upright again.
std::vector<std::string> TurnedBack(const std::vector<std::string>& rows) {
  if (rows.empty()) return rows;
  const int h = (int)rows.size(), w = (int)rows[0].size();
  std::vector<std::string> out(w, std::string(h, '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[w - 1 - x][y] = rows[y][x];
  return out;
}

TEST(CellFont, BoldHanCharactersAreTheRegularGlyphStruckAgainOnePixelOn) {
  constexpr int kTurnedPixelsMoved = 4;
  // At the sizes of captions and tabs a bold character keeps the regular
  // glyph's size and strokes, in whole pixels, each stroke across the line
  // one pixel thicker; turned by a quarter, the same pixels turned.
  for (int px : {12, 14, 16})
    for (const char* ch : {"客", "查", "提", "醒", "程"}) {
      const std::vector<std::string> regular = GlyphRows(ch, px, FW_NORMAL, NONANTIALIASED_QUALITY, 0);
      std::vector<std::string> struck = regular;
      for (std::string& row : struck) {
        row += '.';
        for (size_t x = row.size() - 1; x > 0; --x)
          if (row[x - 1] == '#') row[x] = '#';
      }
      const std::vector<std::string> bold = GlyphRows(ch, px, FW_BOLD, DEFAULT_QUALITY, 0);
      EXPECT_EQ(Joined(bold), Joined(struck)) << ch << " at " << px << "px";
      // Turned, the outline is hinted across the other way, which may move
      // a stroke's second pixel; the box and the strokes stay.
      const std::vector<std::string> back = TurnedBack(GlyphRows(ch, px, FW_BOLD, DEFAULT_QUALITY, 2700));
      ASSERT_EQ(back.size(), bold.size()) << ch << " at " << px << "px, turned: " << Joined(back);
      ASSERT_EQ(back[0].size(), bold[0].size()) << ch << " at " << px << "px, turned: " << Joined(back);
      int differ = 0;
      for (size_t y = 0; y < bold.size(); ++y)
        for (size_t x = 0; x < bold[y].size(); ++x) differ += back[y][x] != bold[y][x];
      EXPECT_EQ(Joined(back).find('+'), std::string::npos) << ch << " at " << px << "px, turned: " << Joined(back);
      EXPECT_LE(differ, kTurnedPixelsMoved) << ch << " at " << px << "px, turned: " << Joined(back);
    }
}

// The pixels of `text` drawn with a font made from `lf`, at a fixed point.
std::string DrawnPixels(const LOGFONTA& lf, const char* text) {
  PixelSurface s(120, 40);
  HFONT f = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 4, 4, text, (int)strlen(text));
  SelectObject(s.dc, old);
  DeleteObject(f);
  std::string pixels;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) pixels += s.At(x, y) == kWhite ? '.' : '#';
  return pixels;
}

LOGFONTA StandIn(int height, int weight, const char* face = "宋体") {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = GB2312_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

TEST(CellFont, FontsThatDrawAlikeShareTheirGlyphsAndOnlyThose) {
  // The stand-in's glyphs are made once for every font that draws them
  // alike: another name of a face that is not installed, a positive height
  // for the same em. A font that draws otherwise (bolder, slanted, larger,
  // without antialiasing) never gets another's glyphs, whichever was drawn
  // first. Each row draws text no case drew before, so that its first font
  // makes the glyphs.
  struct Pair {
    LOGFONTA first, second;
    bool alike;
    const char* text;
  };
  LOGFONTA italic = StandIn(-15, FW_NORMAL);
  italic.lfItalic = TRUE;
  LOGFONTA mono = StandIn(-15, FW_NORMAL);
  mono.lfQuality = NONANTIALIASED_QUALITY;
  const Pair pairs[] = {
      {StandIn(-15, FW_NORMAL), StandIn(-15, FW_NORMAL, "NoSuchFace"), true, "珍h"},
      {StandIn(-17, FW_NORMAL), StandIn(17, FW_NORMAL), true, "博k"},
      {StandIn(-15, FW_NORMAL), StandIn(-15, FW_BOLD), false, "龙f"},
      {StandIn(-15, FW_NORMAL), italic, false, "化t"},
      {StandIn(-15, FW_NORMAL), mono, false, "民w"},
      {StandIn(-15, FW_NORMAL), StandIn(-16, FW_NORMAL), false, "体x"},
  };
  for (const Pair& pair : pairs) {
    const std::string first = DrawnPixels(pair.first, pair.text);
    const std::string second = DrawnPixels(pair.second, pair.text);
    EXPECT_EQ(first == second, pair.alike) << pair.first.lfFaceName << " " << pair.first.lfHeight << " / "
                                           << pair.second.lfFaceName << " " << pair.second.lfHeight;
  }
}

TEST(CellFont, TextMeasuredBeforeItIsDrawnMeasuresAsDrawn) {
  // Measuring the stand-in's text takes each character's cell without
  // drawing its glyph; the extent is the one the drawn glyphs give.
  const char* texts[] = {"一二", "Wm1.", "。a，"};
  for (int px : {11, 19})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (const char* text : texts) {
        PixelSurface s(200, 40);
        HFONT f = SongTi(px, weight);
        HGDIOBJ old = SelectObject(s.dc, f);
        const int n = (int)strlen(text);
        SIZE measured{}, drawn{};
        ASSERT_TRUE(GetTextExtentPoint32A(s.dc, text, n, &measured));
        ASSERT_TRUE(TextOutA(s.dc, 2, 2, text, n));
        ASSERT_TRUE(GetTextExtentPoint32A(s.dc, text, n, &drawn));
        EXPECT_EQ(measured.cx, drawn.cx) << text << " at " << px << "px weight " << weight;
        ABC abc{};
        ASSERT_TRUE(GetCharABCWidthsA(s.dc, 'W', 'W', &abc));
        SIZE w{};
        ASSERT_TRUE(GetTextExtentPoint32A(s.dc, "W", 1, &w));
        EXPECT_EQ(w.cx, abc.abcA + (int)abc.abcB + abc.abcC) << px << "px weight " << weight;
        SelectObject(s.dc, old);
        DeleteObject(f);
      }
}

}  // namespace
