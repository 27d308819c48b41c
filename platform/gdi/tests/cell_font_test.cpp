// The face standing for 宋体 keeps every glyph inside its line, as the real
// font does: text drawn at a point lies within the box its extent reports.
// Each glyph keeps its own advance and baseline, and the line is the face's
// ascent plus descent, so lines of text do not touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/surface.h"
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
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GT(tm.tmHeight, px) << "the line has room beyond the em";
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

// The rows of a surface that hold ink, as a string of '#' and '.' from the top.
std::string InkRows(const PixelSurface& s) {
  std::string rows;
  for (int y = 0; y < s.h; ++y) {
    bool ink = false;
    for (int x = 0; x < s.w && !ink; ++x) ink = s.At(x, y) != kWhite;
    rows += ink ? '#' : '.';
  }
  return rows;
}

TEST(CellFont, LatinLettersKeepTheirAdvanceAndDescendersTheirLength) {
  // The face's own advance of its Latin letters, which used to be squeezed
  // into half the em (6 pixels at 12), and the depth of its descenders below
  // the baseline, which used to be lifted into a descent of two rows.
  struct Case {
    int px, latin, depth;
  } cases[] = {{12, 7, 3}, {14, 8, 4}, {16, 10, 4}};
  for (const Case& c : cases) {
    PixelSurface s(200, 60);
    HFONT f = SongTi(c.px, FW_NORMAL);
    HGDIOBJ old = SelectObject(s.dc, f);
    SetBkMode(s.dc, TRANSPARENT);
    TEXTMETRICA tm;
    GetTextMetricsA(s.dc, &tm);
    SIZE latin, han;
    GetTextExtentPoint32A(s.dc, "Wiggly", 6, &latin);
    GetTextExtentPoint32A(s.dc, "国器", 4, &han);
    EXPECT_EQ(latin.cx, 6 * c.latin) << c.px << "px";
    EXPECT_EQ(han.cx, 2 * c.px) << c.px << "px: full-width characters fill the em";
    EXPECT_EQ(tm.tmAveCharWidth, c.latin);
    const int baseline = 5 + tm.tmAscent;  // the first row below the baseline
    TextOutA(s.dc, 5, 5, "a", 1);
    EXPECT_EQ(Ink(s).bottom, baseline) << c.px << "px: an 'a' sits on the baseline";
    for (char letter : std::string("gjpqy")) {
      s.Fill(kWhite);
      TextOutA(s.dc, 5, 5, &letter, 1);
      EXPECT_EQ(Ink(s).bottom - baseline, c.depth) << c.px << "px '" << letter << "': " << InkRows(s);
    }
    SelectObject(s.dc, old);
    DeleteObject(f);
  }
}

TEST(CellFont, LinesOfHanCharactersAreApartAndBottomRowsWhole) {
  for (int px : {12, 14, 16}) {
    PixelSurface s(120, 80);
    HFONT f = SongTi(px, FW_NORMAL);
    HGDIOBJ old = SelectObject(s.dc, f);
    SetBkMode(s.dc, TRANSPARENT);
    TEXTMETRICA tm;
    GetTextMetricsA(s.dc, &tm);
    // Three lines as a list or a multi-line label draws them, one line
    // height apart.
    RECT rc{4, 2, 116, 78};
    const char text[] = "国器量\n黑鼎疆\ngjpqyQ";
    const int lines = DrawTextA(s.dc, text, -1, &rc, DT_LEFT | DT_TOP | DT_NOPREFIX) / tm.tmHeight;
    EXPECT_EQ(lines, 3);
    const std::string rows = InkRows(s);
    if (const char* dir = std::getenv("TAMS_SCREENSHOT_DIR"))
      EXPECT_TRUE(platform::SaveSurfacePng(s.bmp, (std::string(dir) + "/song_ti_lines_" + std::to_string(px) + ".png").c_str()));
    for (int line = 0; line < 2; ++line) {
      // The row between two lines' cells and the rows around it.
      const int border = 2 + (line + 1) * tm.tmHeight;
      EXPECT_EQ(rows[border - 1], '.') << px << "px, below line " << line << ": " << rows;
      EXPECT_EQ(rows[border], '.') << px << "px, above line " << line + 1 << ": " << rows;
    }
    // The descenders of the last line end inside its cell, whole.
    const int lastBottom = 2 + 3 * tm.tmHeight;
    EXPECT_EQ(rows.find_last_of('#') + 1 <= (size_t)lastBottom, true) << rows;
    EXPECT_GE((int)rows.find_last_of('#') + 1, lastBottom - tm.tmDescent + 2) << "descenders reach down: " << rows;
    SelectObject(s.dc, old);
    DeleteObject(f);
  }
}

}  // namespace
